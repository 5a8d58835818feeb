/*
 * Turns a typed page selection into runs of page indices, or into plain page numbers for qpdf.
 * Parsing keeps both ends as written, even those counted from the end, and expand resolves them
 * once the page count is known. The string methods go through expand too, so text and runs agree.
 * Lists are handled item by item and keep the order and the duplicates that were typed. The last
 * part builds the translated HTML that explains the syntax.
 */
#include "qpdf/zupdfpagerange.h"

#include <QStringList>

#include <algorithm>

namespace {

// A positive decimal number; false for anything else.
bool readPositive(const QString& p_text, int* p_value) {
  if (p_text.isEmpty())
    return false;
  bool ok = false;
  // toInt also fails for a number too large for an int, so an overflowing page, step or count
  // makes the item invalid.
  const int value = p_text.toInt(&ok, 10);
  if (!ok || value < 1)
    return false;
  *p_value = value;
  return true;
}

// One end of a run: a page number or "e", with an optional "r" counting from the end.
bool readPage(QString p_text, int* p_page, bool* p_fromEnd) {
  *p_fromEnd = false;
  // The "r" is cut off before the rest is read: "r3" gives page 3 with p_fromEnd set, and a lone
  // "r" names no page.
  if (p_text.startsWith(QLatin1Char('r'))) {
    if (p_text.size() < 2)
      return false;
    *p_fromEnd = true;
    p_text.remove(0, 1);
  }
  // The marker -1 can't collide with a typed number, since readPositive accepts nothing below 1.
  if (p_text == QLatin1String("e")) {
    *p_page = -1;
    return true;
  }
  return readPositive(p_text, p_page);
}

// The 0-based index of one end of a run.
int indexOf(int p_page, bool p_fromEnd, int p_pageCount) {
  // "e" is tested first, so "re" means the last page as well. With 10 pages, "3" gives 2, "r3"
  // gives 7 and "r12" gives -2: the index may lie outside the document, and expand has to deal
  // with that.
  if (p_page == -1)
    return p_pageCount - 1;
  return p_fromEnd ? p_pageCount - p_page : p_page - 1;
}

}  // namespace

// Takes the item apart from its right end and sets valid last, so every early return hands back an
// invalid item. "2-8:3*2" gives count 2, then step 3, then the ends 2 and 8.
ZuPDFPageRange ZuPDFPageRange::parse(const QString& p_text) {
  ZuPDFPageRange range;
  QString rest;
  rest.reserve(p_text.size());
  for (const QChar c : p_text) {
    if (!c.isSpace())
      rest.append(c);
  }

  // The count has to be cut off before the step is read: in "1-7:2*3" the step's text would
  // otherwise be "2*3" and fail. The reverse order, "1-7*3:2", is invalid because "3:2" is no
  // number.
  const int star = rest.indexOf(QLatin1Char('*'));
  if (star >= 0) {
    if (!readPositive(rest.mid(star + 1), &range.count))
      return range;
    rest.truncate(star);
  }
  const int colon = rest.indexOf(QLatin1Char(':'));
  if (colon >= 0) {
    if (!readPositive(rest.mid(colon + 1), &range.step))
      return range;
    rest.truncate(colon);
  }

  // Without a dash both ends read the same text, so "4" becomes a run from 4 to 4.
  QString startText = rest;
  QString endText = rest;
  const int dash = rest.indexOf(QLatin1Char('-'));
  if (dash >= 0) {
    startText = rest.left(dash);
    endText = rest.mid(dash + 1);
    if (endText.isEmpty())
      return range;
  }
  if (!readPage(startText, &range.start, &range.startFromEnd))
    return range;
  if (!readPage(endText, &range.end, &range.endFromEnd))
    return range;
  range.valid = true;
  return range;
}

bool ZuPDFPageRange::parseList(const QString& p_text,
                               QVector<ZuPDFPageRange>& p_ranges,
                               int p_pageCount) {
  p_ranges.clear();
  // Empty parts are dropped, so "1,,3" gives two items, but a part made of spaces stays and fails
  // in parse. When an item fails, p_ranges still holds the ones before it.
  const QStringList parts = p_text.split(QLatin1Char(','), Qt::SkipEmptyParts);
  if (parts.isEmpty())
    return false;
  for (const QString& part : parts) {
    const ZuPDFPageRange range = parse(part);
    if (!range.valid || (p_pageCount >= 0 && !range.fitsPageCount(p_pageCount)))
      return false;
      // GCC 12 sees a write past QVector's header in the inlined append, which grows the vector
      // first: a known false positive of -Wstringop-overflow.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
    p_ranges.append(range);
#pragma GCC diagnostic pop
  }
  return true;
}

bool ZuPDFPageRange::fitsPageCount(int p_pageCount) const {
  // The floor of 1 lets an item without "*count" fit even a page count of 0.
  return count <= qMax(p_pageCount, 1);
}

void ZuPDFPageRange::expand(int p_pageCount, QVector<Run>& p_runs, bool p_append) const {
  if (!p_append)
    p_runs.clear();
  if (!valid || p_pageCount <= 0 || !fitsPageCount(p_pageCount))
    return;
  const int last = p_pageCount - 1;
  for (int repetition = 0; repetition < count; ++repetition) {
    int first = indexOf(start, startFromEnd, p_pageCount);
    int lastIndex = indexOf(end, endFromEnd, p_pageCount);
    // Tested before clamping, which would hide it: with 10 pages "8-20" is cut to indices 7 to 9,
    // while "12-20" starts past the last page and yields nothing.
    if (first > last || lastIndex < 0)
      continue;
    first = std::clamp(first, 0, last);
    lastIndex = std::clamp(lastIndex, 0, last);
    // Without a step the whole stretch stays one run, forwards or backwards; a larger step needs a
    // run for each page.
    if (step <= 1) {
      p_runs.append(Run(first, lastIndex));
      continue;
    }
    // A step past the range's end ends the range: the distance left is compared before the
    // step is taken, so a step near the largest integer never wraps around.
    if (first <= lastIndex) {
      // For "1-7:2" the indices are 0, 2, 4 and 6; at 6 the distance left is 0, less than the
      // step, and the loop ends.
      for (int page = first;; page += step) {
        p_runs.append(Run(page, page));
        if (lastIndex - page < step)
          break;
      }
    } else {
      for (int page = first;; page -= step) {
        p_runs.append(Run(page, page));
        if (page - lastIndex < step)
          break;
      }
    }
  }
}

void ZuPDFPageRange::expandList(const QVector<ZuPDFPageRange>& p_ranges,
                                int p_pageCount,
                                QVector<Run>& p_runs) {
  p_runs.clear();
  // Each call appends, because clearing inside expand would leave only the last item's runs.
  for (const ZuPDFPageRange& range : p_ranges) {
    if (range.valid)
      range.expand(p_pageCount, p_runs, true);
  }
}

// Goes back from indices to 1-based numbers: with 5 pages "e-1" becomes "5-1", and "1-5:2" becomes
// "1,3,5".
QString ZuPDFPageRange::toResolvedString(int p_pageCount) const {
  if (!valid || p_pageCount <= 0)
    return QString();
  QVector<Run> runs;
  expand(p_pageCount, runs, false);
  QStringList parts;
  for (const Run& run : runs) {
    if (run.first == run.second)
      parts.append(QString::number(run.first + 1));
    else
      parts.append(QStringLiteral("%1-%2").arg(run.first + 1).arg(run.second + 1));
  }
  return parts.join(QLatin1Char(','));
}

QString ZuPDFPageRange::listToResolvedString(const QVector<ZuPDFPageRange>& p_ranges,
                                             int p_pageCount) {
  if (p_pageCount <= 0)
    return QString();
  QStringList parts;
  for (const ZuPDFPageRange& range : p_ranges) {
    const QString text = range.toResolvedString(p_pageCount);
    // An item that yields no page is left out, so no stray comma gets into the list.
    if (!text.isEmpty())
      parts.append(text);
  }
  return parts.join(QLatin1Char(','));
}

namespace {

struct HelpRow {
  const char* example;
  const char* description;
};

QString helpRows(const HelpRow* p_rows, int p_count) {
  QString rows;
  for (int i = 0; i < p_count; ++i) {
    // The two-argument form of arg fills both places in one pass, so a "%1" inside a text would
    // not be replaced again.
    rows += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                .arg(QString::fromLatin1(p_rows[i].example),
                     ZuPDFPageRangeHelp::tr(p_rows[i].description));
  }
  return QStringLiteral("<table>") + rows + QStringLiteral("</table>");
}

}  // namespace

QString ZuPDFPageRangeHelp::helpText() {
  // QT_TR_NOOP only marks the texts for translation. The static table keeps the source texts, and
  // helpRows translates them at each call, so a change of language takes effect.
  static const HelpRow rows[] = {
      {"2", QT_TR_NOOP("Only select page 2 of the PDF.")},
      {"1,3,7", QT_TR_NOOP("Select page 1,3 and 7.")},
      {"2,2,2", QT_TR_NOOP("Select page 2 and add it three times.")},
      {"4*10", QT_TR_NOOP("Select page 4 and add it 10 times.")},
      {"3-10", QT_TR_NOOP("Select all starting at page 3 up to page 10.")},
      {"15-10",
       QT_TR_NOOP("Select all starting at page 15 down to page 10. Note the reversed order.")},
      {"1-e", QT_TR_NOOP("All pages from 1 to the end of the PDF.")},
      {"e-1", QT_TR_NOOP("All pages from the end to the beginning of the PDF in reverse order.")},
      {"2-6*3",
       QT_TR_NOOP("Select pages between 2 and 6 and add them 3 times. Same as 2-6,2-6,2-6.")},
      {"r1", QT_TR_NOOP("The last page of the PDF.")},
      {"r1-r5", QT_TR_NOOP("The last 5 pages of the PDF.")},
      {"2-r2", QT_TR_NOOP("All pages except page 1 and the last page of the PDF.")},
      {"1-7:2",
       QT_TR_NOOP("Pages between 1 and 7, but only take every second page. Same as 1,3,5,7.")},
      {"1-100:20", QT_TR_NOOP("Pages between 1 and 100, but only take every twentieth page. "
                              "Same as 1,21,41,61,81.")},
  };
  return QStringLiteral(
             "<strong>Format of page ranges:</strong><br/>"
             "start_page[-end_page][:step][*count][,...]<br/><br/>Examples:") +
         helpRows(rows, int(sizeof(rows) / sizeof(rows[0])));
}

QString ZuPDFPageRangeHelp::toolTipText() {
  static const HelpRow rows[] = {
      {"1,3,7", QT_TR_NOOP("Select page 1,3 and 7.")},
      {"3-10", QT_TR_NOOP("Select pages between 3 and 10.")},
      {"1-e", QT_TR_NOOP("All pages.")},
  };
  return QStringLiteral("<strong>") + tr("Range of pages to select.") +
         QStringLiteral("</strong><br/><br/>Examples:") +
         helpRows(rows, int(sizeof(rows) / sizeof(rows[0])));
}
