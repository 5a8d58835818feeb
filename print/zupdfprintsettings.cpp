/*
 * Holds the choices of a print, moves them to and from the settings store, and turns them into the
 * list of pages to print. A range text is split into tokens, read by a small state machine into
 * 0-based inclusive ranges, and written back in normal form by customPageRangesText; the validator
 * chains the two to tidy what the user typed. pageNumbers then works in fixed stages: choose the
 * pages, thin them to a subset, reverse them.
 */
#include "print/zupdfprintsettings.h"

#include <QStringList>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "print/zupdfprintsource.h"
#include "services/zusettings.h"

namespace {

enum TokenKind { Blank = -1, Number = 0, Comma = 1, Dash = 2 };

struct Token {
  int kind;
  QString text;
};

// Characters of no known kind are dropped without ending a number, so "1x2" reads as 12. A blank
// does end it, so "1 2" gives two numbers; that is why blanks become tokens first and are filtered
// out only afterwards.
QList<Token> tokenize(const QString& p_text) {
  QList<Token> tokens;
  for (const QChar c : p_text) {
    if (c.isDigit()) {
      if (!tokens.isEmpty() && tokens.last().kind == Number)
        tokens.last().text.append(c);
      else
        tokens.append({Number, QString(c)});
    } else if (c == QLatin1Char(',')) {
      tokens.append({Comma, QString(c)});
    } else if (c == QLatin1Char('-')) {
      tokens.append({Dash, QString(c)});
    } else if (c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
               c == QLatin1Char('r')) {
      if (!tokens.isEmpty() && tokens.last().kind != Blank)
        tokens.append({Blank, QString(c)});
    }
  }
  QList<Token> result;
  for (const Token& token : tokens) {
    if (token.kind != Blank)
      result.append(token);
  }
  return result;
}

bool isRangeCharacter(QChar p_c) {
  return p_c.isDigit() || p_c == QLatin1Char(',') || p_c == QLatin1Char('-') ||
         p_c == QLatin1Char(' ') || p_c == QLatin1Char('\n') || p_c == QLatin1Char('r') ||
         p_c == QLatin1Char('\t');
}

}  // namespace

void ZuPDFPrintSettings::loadFromSettings(const ZuSettings* p_settings, const int* p_pageCount) {
  if (!p_settings)
    return;
  const auto value = [p_settings](const char* p_key) {
    return p_settings->value(QString::fromLatin1(p_key));
  };
  m_pageRangeType = value("print/page_range_type").toInt();
  parsePageRanges(value("print/custom_page_ranges").toString(), p_pageCount);
  m_pageSubset = value("print/page_range_subset").toInt();
  m_pageOrderReversed = value("print/page_order_reversed").toBool();
  m_orientationMode = value("print/page_orientation_mode").toInt();
  m_duplexMode = value("print/duplex_mode").toInt();
  m_contents = value("print/contents").toInt();
  m_autoCenter = value("print/auto_center").toBool();
  m_autoRotate = value("print/auto_rotate").toBool();
  m_area = value("print/area").toInt();
  m_margins =
      QMarginsF(value("print/marging_left").toDouble(), value("print/marging_top").toDouble(),
                value("print/marging_right").toDouble(), value("print/marging_bottom").toDouble());
  m_scaleMode = value("print/scale_mode").toInt();
  m_userScale = value("print/user_scale").toDouble();
  m_copiesInterleaved = value("print/copies_interleaved").toBool();
}

void ZuPDFPrintSettings::saveToSettings(ZuSettings* p_settings) const {
  if (!p_settings)
    return;
  const auto set = [p_settings](const char* p_key, const QVariant& p_value) {
    p_settings->setValue(QString::fromLatin1(p_key), p_value);
  };
  set("print/page_range_type", m_pageRangeType);
  set("print/custom_page_ranges", customPageRangesText());
  set("print/page_range_subset", m_pageSubset);
  set("print/page_order_reversed", m_pageOrderReversed);
  set("print/page_orientation_mode", m_orientationMode);
  set("print/duplex_mode", m_duplexMode);
  set("print/contents", m_contents);
  set("print/auto_center", m_autoCenter);
  set("print/auto_rotate", m_autoRotate);
  set("print/area", m_area);
  set("print/marging_left", m_margins.left());
  set("print/marging_right", m_margins.right());
  set("print/marging_top", m_margins.top());
  set("print/marging_bottom", m_margins.bottom());
  set("print/scale_mode", m_scaleMode);
  set("print/user_scale", m_userScale);
  set("print/copies_interleaved", m_copiesInterleaved);
}

// A range is open once its first number is read, and closed once a number after a dash has set its
// end. Numbers that fit neither place are ignored: "1 3" gives page 1, and "1-3-5" gives pages 1
// to 3.
void ZuPDFPrintSettings::parsePageRanges(const QString& p_text, const int* p_pageCount) {
  m_customPageRanges.clear();
  const QList<Token> tokens = tokenize(p_text);
  bool open = false;
  bool dash = false;
  bool closed = false;
  int from = 0;
  int to = 0;
  for (const Token& token : tokens) {
    if (token.kind == Number) {
      bool ok = false;
      int n = token.text.toInt(&ok);
      if (!ok)
        n = 0;
      if (!open) {
        // Typed pages count from 1, stored ones from 0. A typed 0, or a number too large for an
        // int, ends up as the first page.
        from = to = qMax(0, n - 1);
        if (p_pageCount) {
          from = qMin(from, *p_pageCount - 1);
          to = qMin(to, *p_pageCount - 1);
        }
        open = true;
        dash = false;
        closed = false;
      } else if (dash && !closed) {
        // The end cannot fall before the start: "5-3" gives from = 4 and to = max(4, 2) = 4, which
        // is page 5 alone.
        to = qMax(from, n - 1);
        if (p_pageCount)
          to = qMin(to, *p_pageCount - 1);
        closed = true;
      }
    } else if (token.kind == Dash) {
      if (open && !dash)
        dash = true;
    } else if (token.kind == Comma) {
      // With no open range, as in ",,", a comma adds nothing.
      if (open) {
        m_customPageRanges.append(PageRange(from, to));
        open = false;
      }
    }
  }
  // The last range has no comma after it to store it.
  if (open)
    m_customPageRanges.append(PageRange(from, to));
}

QString ZuPDFPrintSettings::customPageRangesText() const {
  QStringList parts;
  for (const PageRange& range : m_customPageRanges) {
    if (range.first == range.second)
      parts.append(QString::number(range.first + 1));
    else
      parts.append(QStringLiteral("%1-%2").arg(range.first + 1).arg(range.second + 1));
  }
  return parts.join(QLatin1Char(','));
}

QList<int> ZuPDFPrintSettings::pageNumbers(const ZuPDFPrintSource* p_source) const {
  QList<int> pages;
  ZuPDFDocument* document = p_source ? p_source->pdfDocument() : nullptr;
  if (!document)
    return pages;
  const int count = document->pageCount();
  if (m_pageRangeType == AllPages) {
    for (int i = 0; i < count; ++i)
      pages.append(i);
  } else if (m_pageRangeType == CurrentPage) {
    const int current = p_source->actualPageNr();
    if (current >= 0 && current < count)
      pages.append(current);
  } else if (m_pageRangeType == CustomPages) {
    for (const PageRange& range : m_customPageRanges) {
      for (int i = range.first; i <= range.second; ++i) {
        // Ranges may have been parsed without a page count, so indices beyond the document are
        // dropped here. Overlapping ranges keep their duplicates: "1,1" lists the first page
        // twice.
        if (i >= 0 && i < count)
          pages.append(i);
      }
    }
  }
  // The subset goes by position in the list, not by page number: of the chosen pages 4, 5, 6,
  // OddPages removes position 1 and keeps 4 and 6. Walking backwards keeps a removal from shifting
  // the positions still to be tested.
  if (m_pageSubset == EvenPages || m_pageSubset == OddPages) {
    const int removed = m_pageSubset == EvenPages ? 0 : 1;
    for (int i = pages.size() - 1; i >= 0; --i) {
      if (i % 2 == removed)
        pages.removeAt(i);
    }
  }
  // Reversing has to follow the subset: with four pages, reversing first would make OddPages pick
  // 4 and 2 instead of 3 and 1.
  if (m_pageOrderReversed)
    std::reverse(pages.begin(), pages.end());
  return pages;
}

bool ZuPDFPrintSettings::isLandscapeForPage(ZuPDFDocument* p_document, int p_pageIndex) const {
  if (m_orientationMode == Portrait)
    return false;
  // The page is fetched only for automatic orientation; the fixed modes do not depend on it.
  if (m_orientationMode != AutoOrientation)
    return true;
  const QSharedPointer<ZuPDFPage> page =
      p_document ? p_document->page(p_pageIndex, true) : QSharedPointer<ZuPDFPage>();
  return isLandscapeForPage(page.data());
}

bool ZuPDFPrintSettings::isLandscapeForPage(const ZuPDFPage* p_page) const {
  if (m_orientationMode == Portrait)
    return false;
  if (m_orientationMode != AutoOrientation)
    return true;
  // A square page, or no page at all, counts as portrait.
  return p_page && p_page->width() > p_page->height();
}

bool ZuPDFPrintSettings::operator==(const ZuPDFPrintSettings& p_other) const {
  return m_pageRangeType == p_other.m_pageRangeType &&
         m_customPageRanges == p_other.m_customPageRanges && m_pageSubset == p_other.m_pageSubset &&
         m_pageOrderReversed == p_other.m_pageOrderReversed &&
         m_orientationMode == p_other.m_orientationMode && m_duplexMode == p_other.m_duplexMode &&
         m_contents == p_other.m_contents && m_autoCenter == p_other.m_autoCenter &&
         m_autoRotate == p_other.m_autoRotate && m_area == p_other.m_area &&
         m_margins == p_other.m_margins && m_scaleMode == p_other.m_scaleMode &&
         qFuzzyCompare(m_userScale, p_other.m_userScale) &&
         m_copiesInterleaved == p_other.m_copiesInterleaved;
}

ZuCustomPageRangeValidator::ZuCustomPageRangeValidator(QObject* p_parent, int p_pageCount)
    : QValidator(p_parent), m_pageCount(p_pageCount) {}

QValidator::State ZuCustomPageRangeValidator::validate(QString& p_text, int& p_pos) const {
  Q_UNUSED(p_pos);
  // Only the characters are checked, so an odd text such as "3-,," can be typed; fixup gives it
  // its proper form.
  for (const QChar c : p_text) {
    if (!isRangeCharacter(c))
      return Invalid;
  }
  return Acceptable;
}

void ZuCustomPageRangeValidator::fixup(QString& p_text) const {
  ZuPDFPrintSettings settings;
  const int count = m_pageCount;
  // A negative page count means the count is unknown and nothing is clamped. With 10 pages
  // "3-20,,5" becomes "3-10,5".
  settings.parsePageRanges(p_text, count >= 0 ? &count : nullptr);
  p_text = settings.customPageRangesText();
}
