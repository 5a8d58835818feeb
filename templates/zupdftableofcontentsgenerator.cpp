/*
 * Builds a table of contents from a document's tagged headlines and inserts it as new pages with
 * text, leader lines and links. Work runs in three phases that feed each other: Collect fills
 * m_headlines, Layout turns them into positioned m_items, and Generate writes those items onto
 * pages; renderPage draws the same items as a preview. Each phase goes begin(), then step() until
 * it returns true, then finish() for the result, either in a tight loop or in timed slices under
 * runWithProgress(). The phases share the cursor m_index, m_stage and the progress counters, so
 * one phase runs at a time. Positions are in points with y growing upwards.
 */
#include "templates/zupdftableofcontentsgenerator.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QPen>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "commands/undocmds/zupdftableofcontentcreateundoredocmd.h"
#include "fpdf_edit.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zusettings.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextdocument.h"
#include "text/zutextline.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

namespace {

// The page target the view hands its page commands; null without a view.
std::unique_ptr<ZuPDFPageUndoRedoTarget> pageTargetOf(ZuPDFDocumentView* p_view) {
  ZuUndoRedoTargets* targets = p_view ? p_view->undoRedoContext().targets() : nullptr;
  return targets ? targets->pageTarget() : nullptr;
}

// The face of a font-database key, opened in the library's cache; null when there is none.
ZuFTFace* faceOfKey(const QByteArray& p_key) {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library->database();
  const ZuFTFontDBFace* dbFace = database ? database->faceByKey(p_key) : nullptr;
  return dbFace ? library->face(dbFace, true) : nullptr;
}

// The code point is tested for a negative value first, because the cast to uint would otherwise
// turn it into a huge number before QChar::isSpace sees it.
bool isBlank(const ZuFTLaidOutGlyph& p_glyph) {
  return p_glyph.index.kind == ZuFTGlyphKind::Space || p_glyph.index.kind == ZuFTGlyphKind::Tab ||
         (p_glyph.index.codePoint >= 0 && QChar::isSpace(uint(p_glyph.index.codePoint)));
}

// The glyphs of one laid-out line in visual order, each with the run it belongs to.
struct LineGlyph {
  // Both pointers refer to data owned by the laid-out line, so an entry is valid until its
  // document is laid out again or deleted.
  const ZuTextLine::Run* run;
  const ZuFTLaidOutGlyph* glyph;
};

// Runs without a glyph run contribute nothing, so the result can be empty even when the line has
// runs. The callers below rely on that to tell lines with glyphs from empty ones.
QList<LineGlyph> lineGlyphs(const ZuTextLine* p_line) {
  QList<LineGlyph> glyphs;
  for (const ZuTextLine::Run* run : p_line->runs()) {
    if (!run->glyphRun)
      continue;
    for (const ZuFTLaidOutGlyph& glyph : run->glyphRun->glyphs())
      glyphs.append({run, &glyph});
  }
  return glyphs;
}

// Searches backwards and skips lines without glyphs, so a trailing empty line does not count as
// the end of the text. A returned line has at least one glyph, which textEndPoint needs when it
// indexes the list.
const ZuTextLine* lastLine(const ZuTextDocument* p_document) {
  const QList<ZuTextBlock*>& blocks = p_document->blocks();
  for (int b = blocks.size() - 1; b >= 0; --b) {
    const QList<ZuTextLine*>& lines = blocks.at(b)->lines();
    for (int l = lines.size() - 1; l >= 0; --l) {
      if (!lineGlyphs(lines.at(l)).isEmpty())
        return lines.at(l);
    }
  }
  return nullptr;
}

// The counterpart of lastLine: the first line that has at least one glyph, or null when the
// document shows nothing.
const ZuTextLine* firstLine(const ZuTextDocument* p_document) {
  for (const ZuTextBlock* block : p_document->blocks()) {
    for (const ZuTextLine* line : block->lines()) {
      if (!lineGlyphs(line).isEmpty())
        return line;
    }
  }
  return nullptr;
}

QString userName() {
  return ZuSettings::application()->userName();
}

// Zero counts as one digit: 0 and 9 give 1, 10 gives 2, 250 gives 3.
int decimalDigits(int p_value) {
  int digits = 1;
  for (int v = qAbs(p_value); v >= 10; v /= 10)
    ++digits;
  return digits;
}

}  // namespace

// The item owns its three text documents. Any of them may be null, as when a level shows no page
// number or the text column has no width.
ZuPDFTOCLayoutItem::~ZuPDFTOCLayoutItem() {
  delete textDoc;
  delete pageNrDoc;
  delete numberingDoc;
}

ZuPDFTableOfContentsGenerator::ZuPDFTableOfContentsGenerator(ZuPDFDocumentView* p_view,
                                                             ZuPDFDocument* p_document,
                                                             const ZuPDFTOCOptions& p_options)
    : m_view(p_view), m_document(p_document), m_options(p_options) {}

ZuPDFTableOfContentsGenerator::~ZuPDFTableOfContentsGenerator() {
  clearItems();
}

// m_items owns its entries, so they are deleted before the list is emptied. Collect and Layout
// both start with this, since old positions no longer match new headlines or options.
void ZuPDFTableOfContentsGenerator::clearItems() {
  qDeleteAll(m_items);
  m_items.clear();
}

// ---- Running the phases ----

bool ZuPDFTableOfContentsGenerator::prepare() {
  if (!begin(Collect))
    return finish();
  // The budget limits one step, not the whole phase; the loop keeps stepping until the phase
  // reports that it is done.
  while (!step(1000))
    ;
  return finish();
}

bool ZuPDFTableOfContentsGenerator::layout() {
  if (!begin(Layout))
    return finish();
  while (!step(1000))
    ;
  return finish();
}

bool ZuPDFTableOfContentsGenerator::generate() {
  if (!begin(Generate))
    return finish();
  while (!step(1000))
    ;
  return finish();
}

// Resets the state the phases share and runs the chosen phase's own checks. When those fail,
// m_running stays false and m_result is false, so a following finish() reports failure. m_total is
// set by the beginX() method, so it is valid as soon as this returns true.
bool ZuPDFTableOfContentsGenerator::begin(Phase p_phase) {
  // A phase still under way is ended first, because the lines below overwrite the cursor and stage
  // it depends on.
  abort();
  m_phase = p_phase;
  m_stage = p_phase == Generate ? Stage::WriteItems : Stage::NumberingWidths;
  m_index = 0;
  m_progress = 0;
  m_total = 0;
  m_result = false;
  bool started = false;
  switch (p_phase) {
    case Collect:
      started = beginCollect();
      break;
    case Layout:
      started = beginLayout();
      break;
    case Generate:
      started = beginGenerate();
      break;
  }
  m_running = started;
  return started;
}

// Does one slice of the running phase and returns true when nothing is left. Without a running
// phase it also returns true, so the loops that wait for the end cannot hang. The stepX() methods
// look at the clock after a unit of work, so even a tiny budget makes progress, and a slice can
// exceed its budget by the length of one unit.
bool ZuPDFTableOfContentsGenerator::step(double p_budgetMs) {
  if (!m_running)
    return true;
  bool done = true;
  switch (m_phase) {
    case Collect:
      done = stepCollect(p_budgetMs);
      break;
    case Layout:
      done = stepLayout(p_budgetMs);
      break;
    case Generate:
      done = stepGenerate(p_budgetMs);
      break;
  }
  // The closing work runs once, in the step that completes the phase. Layout has none, so reaching
  // its end is already success; the other two set m_result themselves.
  if (done) {
    m_running = false;
    switch (m_phase) {
      case Collect:
        finishCollect();
        break;
      case Layout:
        m_result = true;
        break;
      case Generate:
        finishGenerate();
        break;
    }
  }
  return done;
}

// Returns false while the phase still runs, so it is meant to be called after step() has returned
// true or after abort().
bool ZuPDFTableOfContentsGenerator::finish() {
  if (m_running)
    return false;
  return m_result;
}

void ZuPDFTableOfContentsGenerator::abort() {
  if (!m_running)
    return;
  // Cleared before the remaining work, so that a nested abort() or step() reached from the view's
  // reports returns at once instead of entering the generation a second time.
  m_running = false;
  m_result = false;
  // A generation stopped half way ends as a whole one would, so that the pages it inserted
  // stay undoable.
  if (m_phase == Generate) {
    // Each call continues from the saved stage and index, so items already written are not written
    // again. finishGenerate() then sets m_result to true, and an aborted generation counts as a
    // successful one, while an aborted Collect or Layout leaves it false.
    while (!stepGenerate(1000))
      ;
    finishGenerate();
  }
}

bool ZuPDFTableOfContentsGenerator::runWithProgress(Phase p_phase,
                                                    QWidget* p_parent,
                                                    double p_sliceMs) {
  // Records the longest single slice in milliseconds, which shows how long the event loop was
  // blocked at worst during this run.
  m_longestSliceMs = 0;
  QElapsedTimer clock;
  clock.start();
  if (!begin(p_phase))
    return finish();
  // Indexed by the phase's value, so the texts must stay in the order of the Phase enumeration.
  // QT_TRANSLATE_NOOP marks them for translation; the lookup happens in the tr() call below.
  static const char* const kTexts[] = {
      QT_TRANSLATE_NOOP("ZuPDFTableOfContentsGenerator", "Collecting headlines ..."),
      QT_TRANSLATE_NOOP("ZuPDFTableOfContentsGenerator", "Laying out the table of contents ..."),
      QT_TRANSLATE_NOOP("ZuPDFTableOfContentsGenerator", "Creating the table of contents ...")};
  // The window shows when the work takes longer than a moment.
  ZuGeneralProgressReporter progress(p_parent, tr(kTexts[p_phase]), qMax(1, m_total), 300,
                                     Qt::AlignCenter, true, tr("Table of contents"));
  // The loop is the context object of both connections. They therefore end when it is destroyed on
  // return, which matters because the lambdas capture local variables by reference.
  QEventLoop loop;
  QTimer timer;
  // A zero interval fires whenever the event loop has handled its pending events, so painting and
  // input get their turn between two slices.
  timer.setInterval(0);
  // The work is its document's: when the document is closed meanwhile it stops at once, and
  // nothing of it reaches the view or the document that go.
  if (m_view)
    QObject::connect(m_view, &ZuDocumentView::sClosed, &loop, [&]() {
      timer.stop();
      abort();
      loop.quit();
    });
  QObject::connect(&timer, &QTimer::timeout, &loop, [&]() {
    QElapsedTimer slice;
    slice.start();
    const bool done = step(p_sliceMs);
    m_longestSliceMs = qMax(m_longestSliceMs, slice.nsecsElapsed() / 1e6);
    // Clamped to the same maximum the reporter was given, including the 1 that stands in for an
    // empty total.
    progress.setProgress(qMin(m_progress, qMax(1, m_total)));
    if (done) {
      timer.stop();
      loop.quit();
    }
  });
  timer.start();
  loop.exec();
  return finish();
}

// ---- Collecting and numbering the headlines ----

bool ZuPDFTableOfContentsGenerator::beginCollect() {
  // Headlines and items are left as they are when this check fails; they are dropped after it.
  if (!m_view || !m_document)
    return false;
  m_headlines.clear();
  clearItems();
  m_total = m_document->pageCount();
  return true;
}

bool ZuPDFTableOfContentsGenerator::stepCollect(double p_budgetMs) {
  QElapsedTimer clock;
  clock.start();
  // Read anew in each slice. The cursor m_index moves on before the page is examined, so a page
  // that can't be loaded or has no text is passed over and not tried again.
  const int pageCount = m_document->pageCount();
  while (m_index < pageCount) {
    const int i = m_index++;
    m_progress = m_index;
    const QSharedPointer<ZuPDFPage> page = m_document->page(i, true);
    ZuPDFPageText* text = page ? page->pageText() : nullptr;
    if (text) {
      const double w = page->width(), h = page->height();
      // Brings the quarter turns into 0 to 3 even for negative values: -1 % 4 is -1 in C++, plus 4
      // is 3, and the last modulo keeps it at 3.
      const int rotation = ((page->rotation() % 4) + 4) % 4;
      // The polygons are in unrotated page coordinates, so for odd quarter turns width and height
      // are swapped back before they are used below.
      const double w0 = rotation % 2 ? h : w;
      const double h0 = rotation % 2 ? w : h;
      for (const ZuPDFPageText::TagGroup& group : text->textTagGroups()) {
        if (group.runs.isEmpty())
          continue;
        ZuPDFTOCHeadline headline;
        headline.pageIndex = i;
        headline.level = group.tag;
        headline.groupId = group.group;
        for (const ZuPDFPageText::Run& run : group.runs) {
          ZuPDFTOCHeadline::Run entry;
          entry.run = run;
          // A run takes the smallest key of its points, that is its highest point. Starting from
          // the largest double puts a run without any points after all others.
          entry.topKey = std::numeric_limits<double>::max();
          for (const QPointF& point : run.polygon) {
            double key = 0;
            // The key is the distance from the edge that is at the top once the page is turned, so
            // a smaller key means higher on the displayed page. Unturned, with a height of 842, a
            // point at y 800 gives 42; after one quarter turn the left edge is on top and x itself
            // is the distance.
            switch (rotation) {
              case 0:
                key = h0 - point.y();
                break;
              case 1:
                key = point.x();
                break;
              case 2:
                key = point.y();
                break;
              default:
                key = w0 - point.x();
                break;
            }
            entry.topKey = std::min(entry.topKey, key);
          }
          headline.runs.append(entry);
        }
        // Text pieces of one headline are joined from top to bottom as displayed. The stable sort
        // keeps runs at the same height in the order the page text gave them.
        std::stable_sort(headline.runs.begin(), headline.runs.end(),
                         [](const ZuPDFTOCHeadline::Run& a, const ZuPDFTOCHeadline::Run& b) {
                           return a.topKey < b.topKey;
                         });
        // These pointers refer to elements of headline.runs, so they are gathered after the sort
        // and the list is not changed while they are in use.
        QList<ZuPDFPageText::Run*> runs;
        for (ZuPDFTOCHeadline::Run& run : headline.runs)
          runs.append(&run.run);
        QByteArray bytes;
        text->textOfRuns(runs, &bytes);
        if (bytes.isEmpty())
          continue;
        // The bytes hold UTF-16, two per code unit, hence the halved size. fromUtf16 copies them,
        // so the text outlives the local buffer.
        headline.text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                           bytes.size() / 2);
        m_headlines.append(headline);
      }
    }
    if (clock.nsecsElapsed() / 1e6 >= p_budgetMs)
      break;
  }
  return m_index >= pageCount;
}

// Puts the headlines in reading order, by page and then by height on the page, and gives each its
// counters. Taking the first run is allowed because stepCollect skips groups without runs, and it
// is the highest run since they were sorted.
void ZuPDFTableOfContentsGenerator::finishCollect() {
  std::stable_sort(m_headlines.begin(), m_headlines.end(),
                   [](const ZuPDFTOCHeadline& a, const ZuPDFTOCHeadline& b) {
                     if (a.pageIndex != b.pageIndex)
                       return a.pageIndex < b.pageIndex;
                     return a.runs.first().topKey < b.runs.first().topKey;
                   });
  // The stack has one zero-based counter per open level. Levels 1, 2, 2, 1 give [0], [0,0], [0,1],
  // [1]. Opening a level appends -1, which the increment below turns into 0; going back up drops
  // the deeper counters, so they restart next time.
  QVector<int> stack;
  int previous = -1;
  for (ZuPDFTOCHeadline& headline : m_headlines) {
    const int d = headline.level - 1;
    // Levels outside 1 to 6 get no number. The stack and previous stay as they were, so the next
    // valid headline continues the count as if this one were absent.
    if (d < 0 || d > 5) {
      headline.numbers.clear();
      continue;
    }
    if (previous == -1) {
      for (int i = 0; i < d + 1; ++i)
        stack.append(-1);
    } else if (d > previous) {
      // A jump over levels leaves -1 for those in between: level 1 followed by level 3 gives
      // [0,-1,0], which decimal numbering shows as 1, 0 and 1.
      for (int i = 0; i < d - previous; ++i)
        stack.append(-1);
    } else if (d < previous) {
      for (int i = 0; i < previous - d; ++i)
        stack.removeLast();
    }
    stack.last() += 1;
    headline.numbers = stack;
    previous = d;
  }
  m_result = !m_headlines.isEmpty();
}

// Turns a zero-based counter into its label: 0 becomes "1", "A" or "a". Letters start again after
// 26, so counter 26 gives "A" once more. An unknown type gives no label.
QString ZuPDFTableOfContentsGenerator::formatNumber(int p_counter, int p_numberingType) {
  switch (p_numberingType) {
    case 0:
      return QString::number(p_counter + 1);
    case 1:
      return QString(QChar(65 + p_counter % 26));
    case 2:
      return QString(QChar(97 + p_counter % 26));
    default:
      return QString();
  }
}

QString ZuPDFTableOfContentsGenerator::numberingText(
    const QVector<int>& p_numbers,
    const std::array<ZuPDFTOCHeadlineStyle, ZuPDFTOCOptions::LevelCount>& p_styles) {
  // The number of counters equals the headline's level, so k - 1 is the index of its style.
  // Headlines without counters and levels with numbering switched off get an empty text, without
  // prefix or postfix.
  const int k = p_numbers.size();
  if (k == 0 || k > 6 || !p_styles[k - 1].numberingEnabled)
    return QString();
  const ZuPDFTOCHeadlineStyle& s = p_styles[k - 1];
  QString text = s.numberingPrefix;
  // Decides how many levels are shown. For counters [0,1,2] with decimal numbering and "." as
  // delimiter, type 0 gives "3", type 1 "2.3" and type 2 "1.2.3". Each number is formatted with
  // the type of its own level, so parents may be letters while the last one is a digit.
  switch (s.numberingParentType) {
    case 0:
      text += formatNumber(p_numbers[k - 1], s.numberingType);
      break;
    case 1:
      if (k >= 2) {
        text += formatNumber(p_numbers[k - 2], p_styles[k - 2].numberingType);
        text += s.numberingDelim;
      }
      text += formatNumber(p_numbers[k - 1], s.numberingType);
      break;
    case 2:
      for (int j = 0; j < k && j < 6; ++j) {
        if (j > 0)
          text += p_styles[j].numberingDelim;
        text += formatNumber(p_numbers[j], p_styles[j].numberingType);
      }
      break;
    default:
      break;
  }
  text += s.numberingPostfix;
  return text;
}

// ---- Layout ----

ZuTextDocument* ZuPDFTableOfContentsGenerator::makeTextDocument(
    const ZuPDFTOCHeadlineStyle& p_style,
    const QString& p_text,
    int p_horizontalAlignment,
    int p_verticalAlignment,
    double p_width,
    double p_height) {
  // An exact zero means there is no room and gives no document. Negative values are requests
  // instead: a negative width fits the document to its text, a negative height with a positive
  // width lets it grow to the wrapped text. The caller owns the returned document.
  if (p_width == 0 || p_height == 0)
    return nullptr;
  auto* document = new ZuTextDocument();
  const bool fit = p_width <= 0;
  document->setSizeMode(fit ? 1 : 0);
  document->setSizePt(QSizeF(p_width > 0 ? p_width : 1.0, p_height > 0 ? p_height : 1.0));
  document->setClipMode(0);
  document->setVerticalTextAlignment(p_verticalAlignment);
  ZuTextCharFormat format = document->defaultCharFormat();
  // Without a matching face the document's default face stays in place and the text is still laid
  // out.
  if (ZuFTFace* face = faceOfKey(p_style.fontKey))
    format.setFontFace(face);
  format.setSize(p_style.fontSize);
  format.setColor(p_style.color);
  document->setDefaultCharFormat(format);
  document->setPlainText(p_text);
  // The format is set as the default before the text goes in and applied to the whole text
  // afterwards; the layout below depends on both face and size being in place.
  document->setCharFormatForAll(format);
  ZuTextBlockFormat block;
  block.setAlignment(p_horizontalAlignment);
  document->setBlockFormatForAll(block);
  document->layout(true);
  // The height is known only after wrapping at the given width, so the first layout runs with a
  // height of 1. The box then gets the occupied height plus one point, 14.2 becoming 15.2, and is
  // laid out again at that size.
  if (!fit && p_height <= 0) {
    document->setSizePt(QSizeF(p_width, document->occupiedSizePt().height() + 1));
    document->layout(true);
  }
  // Freezes the measured size: the document leaves the fitting mode and keeps the size it found,
  // which the column probes read through sizePt().
  if (fit) {
    const QSizeF size = document->sizePt();
    document->setSizeMode(0);
    document->setSizePt(size);
  }
  return document;
}

// Gives the right edge of the last visible glyph and its baseline, measured downwards from the
// document's top. Callers subtract that y from a page position. Without glyphs the point is at the
// left edge and the document's bottom, or at (0, 0) for a null document.
QPointF ZuPDFTableOfContentsGenerator::textEndPoint(const ZuTextDocument* p_document) {
  const ZuTextLine* line = p_document ? lastLine(p_document) : nullptr;
  if (!line)
    return QPointF(0, p_document ? p_document->sizePt().height() : 0);
  const QList<LineGlyph> glyphs = lineGlyphs(line);
  int last = glyphs.size() - 1;
  // Trailing blanks are passed over so that the leader line begins at visible ink. The search
  // stops at index 0, so a line made of blanks still yields a glyph.
  while (last > 0 && isBlank(*glyphs.at(last).glyph))
    --last;
  const LineGlyph& g = glyphs.at(last);
  return QPointF(g.run->originX + g.glyph->pen.x() + g.glyph->box.right(),
                 g.run->baselineY + p_document->verticalOffset());
}

QPointF ZuPDFTableOfContentsGenerator::textStartPoint(const ZuTextDocument* p_document) {
  const ZuTextLine* line = p_document ? firstLine(p_document) : nullptr;
  if (!line)
    return QPointF(0, p_document ? p_document->sizePt().height() : 0);
  const QList<LineGlyph> glyphs = lineGlyphs(line);
  int first = 0;
  while (first < glyphs.size() - 1 && isBlank(*glyphs.at(first).glyph))
    ++first;
  const LineGlyph& g = glyphs.at(first);
  return QPointF(g.run->originX + g.glyph->pen.x() + g.glyph->box.left(),
                 g.run->baselineY + p_document->verticalOffset());
}

// Needs the headlines of a finished Collect and usable page options. It fixes the content area,
// the shared page-number column and the insertion page before any entry is placed, since entry
// widths depend on them.
bool ZuPDFTableOfContentsGenerator::beginLayout() {
  if (!m_view || !m_document || m_headlines.isEmpty())
    return false;
  clearItems();
  ZuFTLibrary* library = ZuFTLibrary::instance();
  if (!library->database() || !library->cache())
    return false;
  const double w = m_options.pageWidth, h = m_options.pageHeight;
  if (w <= 0 || h <= 0)
    return false;
  // Each margin is limited to half the page. When two opposite margins both take their full half,
  // the content area is empty and the layout fails at the check below.
  auto limit = [](double p_margin, double p_max) { return qBound(0.0, p_margin, p_max); };
  const double left = limit(m_options.pageMarginLeft, w / 2),
               right = limit(m_options.pageMarginRight, w / 2);
  const double top = limit(m_options.pageMarginTop, h / 2),
               bottom = limit(m_options.pageMarginBottom, h / 2);
  // With y growing upwards, QRectF's names are reversed: top() is the lower edge and bottom() the
  // upper one. On a page 842 high with margins of 50, top() is 50 and bottom() is 792.
  m_content = QRectF(left, bottom, w - left - right, h - top - bottom);
  if (m_content.isNull() || m_content.isEmpty() || !m_content.isValid())
    return false;

  const auto& styles = m_options.headlineStyles;
  // The page-number column: as many nines as the largest page index has digits.
  int highest = 0;
  int largestPage = 0;
  for (const ZuPDFTOCHeadline& headline : qAsConst(m_headlines)) {
    const int d = headline.level - 1;
    if (d >= 0 && d <= 5 && styles[d].fontSize > 0)
      highest = qMax(highest, d);
    largestPage = qMax(largestPage, headline.pageIndex);
  }
  const QString nines(decimalDigits(largestPage), QLatin1Char('9'));
  m_pageNrWidth = 0;
  // One column width serves all levels, so the page numbers line up. Levels down to the deepest
  // one in use are measured, and the widest result including its spacing wins.
  for (int i = 0; i <= highest; ++i) {
    if (!styles[i].pageNrEnabled)
      continue;
    std::unique_ptr<ZuTextDocument> probe(makeTextDocument(styles[i], nines, 0, 0, -1, -1));
    if (probe)
      m_pageNrWidth =
          qMax(m_pageNrWidth, probe->sizePt().width() + qMax(0.0, styles[i].pageNrSpacing));
  }
  m_numberingWidth.fill(0);
  // The page count itself is a valid value and appends the table after the last page.
  m_firstPage = qBound(0, m_options.insertAtPageIndex, m_document->pageCount());
  m_currentPage = m_firstPage;
  m_y = m_content.bottom();
  m_generatedPages = 0;
  // Stages: 0 numbering widths, 1 title and entries, 2 page numbers and leader lines.
  m_total = m_headlines.size() * 3;
  return true;
}

bool ZuPDFTableOfContentsGenerator::stepLayout(double p_budgetMs) {
  QElapsedTimer clock;
  clock.start();
  const auto& styles = m_options.headlineStyles;
  const double lower = m_content.top(), upper = m_content.bottom();
  const double L = m_content.left();
  auto outOfTime = [&]() { return clock.nsecsElapsed() / 1e6 >= p_budgetMs; };

  while (m_stage == Stage::NumberingWidths) {
    // All numbering widths are known now, so placing can start. The title comes first, because it
    // takes its height from the top of the first page.
    if (m_index >= m_headlines.size()) {
      m_stage = Stage::Headlines;
      m_index = 0;
      // The title.
      if (m_options.mainHeadlineEnabled && !m_options.mainHeadlineTitle.isEmpty() &&
          m_options.mainHeadlineFontSize > 0) {
        ZuPDFTOCHeadlineStyle titleStyle;
        titleStyle.fontKey = m_options.mainHeadlineFontKey;
        titleStyle.fontSize = m_options.mainHeadlineFontSize;
        titleStyle.color = m_options.mainHeadlineColor;
        auto* item = new ZuPDFTOCLayoutItem();
        item->textDoc = makeTextDocument(titleStyle, m_options.mainHeadlineTitle,
                                         m_options.mainHeadlineAlignment, 0, m_content.width(), -1);
        // Takes off the extra point that makeTextDocument adds, so the fit test uses the bare text
        // height. The rectangle and the advance add it back: a text 24 high has a box of 25, is
        // tested with 24 and moves m_y down by 25 plus the spacing.
        const double o = item->textDoc ? item->textDoc->sizePt().height() - 1 : 0;
        if (m_y - o < lower) {
          ++m_currentPage;
          m_y = upper;
        }
        item->textPos = QPointF(L, m_y);
        item->rect = QRectF(L, m_y - (o + 1), m_content.width(), o + 1);
        item->pageIndex = m_currentPage;
        item->isTitle = true;
        m_items.append(item);
        m_y -= o + 1 + qMax(0.0, m_options.mainHeadlineSpacing);
      }
      break;
    }
    const ZuPDFTOCHeadline& headline = m_headlines.at(m_index++);
    ++m_progress;
    const int d = headline.level - 1;
    if (d < 0 || d > 5 || !styles[d].numberingEnabled || styles[d].fontSize <= 0)
      continue;
    const QString numbering = numberingText(headline.numbers, styles);
    std::unique_ptr<ZuTextDocument> probe(makeTextDocument(styles[d], numbering, 0, 0, -1, -1));
    // The column of a level is as wide as its widest number plus spacing, so the texts of that
    // level start at the same x. An empty number leaves the column at zero.
    if (probe && !numbering.isEmpty())
      m_numberingWidth[d] = qMax(m_numberingWidth[d],
                                 probe->sizePt().width() + qMax(0.0, styles[d].numberingSpacing));
    if (outOfTime())
      return false;
  }

  while (m_stage == Stage::Headlines) {
    if (m_index >= m_headlines.size()) {
      // Counted once all entries are placed. The page numbers need this total, which is why they
      // are filled in by a separate stage.
      m_generatedPages = m_currentPage - m_firstPage + 1;
      m_stage = Stage::PageNumbers;
      m_index = 0;
      break;
    }
    const ZuPDFTOCHeadline& headline = m_headlines.at(m_index++);
    ++m_progress;
    const int i = headline.level - 1;
    if (headline.text.isEmpty() || i < 0 || i > 5 || styles[i].fontSize <= 0)
      continue;
    const ZuPDFTOCHeadlineStyle& s = styles[i];
    auto* item = new ZuPDFTOCLayoutItem();
    // What is left after indentation, page-number column and numbering column: 500 - 20 - 30 - 25
    // leaves 425. The page-number column is taken off even for levels that show none, so long
    // texts wrap at the same right edge.
    const double textWidth =
        m_content.width() - s.indentation - m_pageNrWidth - m_numberingWidth[i];
    double h = 0;
    if (textWidth > 0) {
      item->textDoc = makeTextDocument(s, headline.text, 0, 0, textWidth, -1);
      h = item->textDoc ? item->textDoc->sizePt().height() : 0;
    } else {
      // Without room for text the row still gets the height of one font line, so that its number
      // and page number have a place.
      ZuFTFace* face = faceOfKey(s.fontKey);
      h = face ? ZuFTFaceMetrics(face, s.fontSize).height() : 0;
    }
    h = qMax(0.0, h);
    // An entry is moved whole, never split. With m_y at 60, a height of 15 and the lower edge at
    // 50 it would end at 45, so it starts at the top of the next page.
    if (m_y - h < lower) {
      ++m_currentPage;
      m_y = upper;
    }
    item->textPos = QPointF(L + s.indentation + m_numberingWidth[i], m_y);
    if (s.numberingEnabled && m_numberingWidth[i] > 0) {
      item->numberingDoc = makeTextDocument(s, numberingText(headline.numbers, styles), 0, 0,
                                            m_numberingWidth[i], h);
      item->numberingPos = QPointF(L + s.indentation, m_y);
    }
    // This rectangle becomes the clickable area of the link. It reaches over the page-number
    // column when the level shows a page number and ends before it otherwise.
    double width = m_content.width() - s.indentation;
    if (!s.pageNrEnabled)
      width -= m_pageNrWidth;
    item->rect = QRectF(L + s.indentation, m_y - h, width, h);
    item->pageIndex = m_currentPage;
    item->targetPageIndex = headline.pageIndex;
    item->shownTargetPageIndex = headline.pageIndex;
    // The link's destination is the upper left corner of the headline's highest run. Taking
    // minimum and maximum makes it independent of which way round the rectangle stores its edges.
    const QRectF bounds = headline.runs.first().run.bounds;
    item->destPoint =
        QPointF(qMin(bounds.left(), bounds.right()), qMax(bounds.top(), bounds.bottom()));
    item->styleIndex = i;
    m_items.append(item);
    m_y -= h + qMax(0.0, s.spacing);
    if (outOfTime())
      return false;
  }

  while (m_stage == Stage::PageNumbers) {
    if (m_index >= m_items.size())
      return true;
    ZuPDFTOCLayoutItem* item = m_items.at(m_index++);
    // Starts at two thirds, since the two earlier stages count each headline once. The title can
    // make the items one more than the headlines, so the last third is capped to stay within
    // m_total.
    m_progress = m_headlines.size() * 2 + qMin(m_index, m_headlines.size());
    if (!item->isTitle)
      finishLayoutPageNumbers(item);
    if (outOfTime())
      return false;
  }
  return true;
}

void ZuPDFTableOfContentsGenerator::finishLayoutPageNumbers(ZuPDFTOCLayoutItem* p_item) {
  const ZuPDFTOCHeadlineStyle& s = m_options.headlineStyles[p_item->styleIndex];
  const int i = p_item->styleIndex;
  const double L = m_content.left();
  if (m_pageNrWidth > 0 && s.pageNrEnabled) {
    // Targets behind the insertion point move by the number of inserted pages. Inserting 3 pages
    // at index 2 leaves target 1 alone, printed as "2", and turns target 5 into 8, printed as "9".
    p_item->shownTargetPageIndex = p_item->targetPageIndex < m_options.insertAtPageIndex
                                       ? p_item->targetPageIndex
                                       : p_item->targetPageIndex + m_generatedPages;
    p_item->pageNrDoc = makeTextDocument(s, QString::number(p_item->shownTargetPageIndex + 1), 2, 2,
                                         m_pageNrWidth, p_item->rect.height());
    p_item->pageNrPos = QPointF(m_content.right() - m_pageNrWidth, p_item->rect.bottom());
  }
  if (s.lineEnabled) {
    // These are the ends for an entry without documents: from the text column to the right edge of
    // the content. Existing documents replace them with the edges of their visible glyphs, less
    // the gap.
    double x1 = L + s.indentation + m_numberingWidth[i];
    double x2 = m_content.right();
    double y0 = p_item->rect.top();
    if (p_item->pageNrDoc) {
      const QPointF start = textStartPoint(p_item->pageNrDoc);
      x2 = p_item->pageNrPos.x() + start.x() - s.lineGap;
      y0 = p_item->pageNrPos.y() - start.y();
    }
    if (p_item->textDoc) {
      const QPointF end = textEndPoint(p_item->textDoc);
      x1 = p_item->textPos.x() + end.x() + s.lineGap;
      // Set after the page number's value and so takes precedence: the line follows the baseline
      // of the text's last line, which for a wrapped headline is where the text ends.
      y0 = p_item->textPos.y() - end.y();
    }
    p_item->leaderLine = QLineF(x1, y0, x2, y0);
  }
}

// ---- Preview ----

QImage ZuPDFTableOfContentsGenerator::renderPage(int p_pageIndex, double p_scale) const {
  // Draws from the layout alone and changes nothing in the document. The page index counts as if
  // the table were already inserted, and pages outside the laid-out range give a null image.
  if (m_headlines.isEmpty() || m_items.isEmpty() || p_scale <= 0)
    return QImage();
  int first = std::numeric_limits<int>::max(), last = -1;
  for (const ZuPDFTOCLayoutItem* item : m_items) {
    first = qMin(first, item->pageIndex);
    last = qMax(last, item->pageIndex);
  }
  if (p_pageIndex < first || p_pageIndex > last)
    return QImage();
  const double scale = p_scale * ZuPDFViewServices::pixelsPerPoint();
  const double w = m_options.pageWidth, h = m_options.pageHeight;
  QImage image(int(scale * w), int(scale * h), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    return QImage();
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  auto paintDocument = [&](ZuTextDocument* p_document, const QPointF& p_pos) {
    if (!p_document)
      return;
    // The translation acts on the document's points first and the scale turns them into pixels.
    // Page positions have y upwards while the image has it downwards, hence the height minus y.
    QTransform transform;
    // The calls read in the opposite order of their effect: QTransform applies the operation added
    // last to a point first.
    transform.scale(scale, scale);
    transform.translate(p_pos.x(), h - p_pos.y());
    p_document->paint(&painter, transform);
  };
  for (const ZuPDFTOCLayoutItem* item : m_items) {
    if (item->pageIndex != p_pageIndex)
      continue;
    paintDocument(item->textDoc, item->textPos);
    paintDocument(item->pageNrDoc, item->pageNrPos);
    paintDocument(item->numberingDoc, item->numberingPos);
    if (!item->leaderLine.isNull() && item->styleIndex >= 0) {
      const ZuPDFTOCHeadlineStyle& s = m_options.headlineStyles[item->styleIndex];
      QPen pen(s.lineColor, scale * s.lineStrokeWidth);
      if (s.lineDashPattern.size() >= 2) {
        QVector<qreal> dashes;
        // Qt counts dashes in pen widths.
        const double unit = qMax(1e-6, scale * s.lineStrokeWidth);
        // A dash of 4 points with a stroke of 2 becomes 2 pen widths, at any zoom, since the scale
        // cancels out. The lower bound on the unit avoids a division by zero for a line without
        // width.
        for (float dash : s.lineDashPattern)
          dashes.append(dash * scale / unit);
        pen.setDashPattern(dashes);
        pen.setDashOffset(s.lineDashPhase * scale / unit);
      }
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      painter.setPen(pen);
      const QLineF& line = item->leaderLine;
      painter.drawLine(QPointF(int(line.x1() * scale), int((h - line.y1()) * scale)),
                       QPointF(int(line.x2() * scale), int((h - line.y2()) * scale)));
    }
  }
  painter.end();
  return image;
}

// ---- Generation ----

FPDF_ZU_ANNOTATION ZuPDFTableOfContentsGenerator::createLink(const QRectF& p_area,
                                                             int p_pageIndex,
                                                             int p_targetPageIndex,
                                                             const QPointF& p_destPoint) {
  if (!m_document || !m_document->handle())
    return nullptr;
  const ZuEngineLock locker;
  // After normalizing, top() is the smaller y and so the lower edge on the page. The PDF rectangle
  // wants the larger y as its top, and the quad lists upper left, upper right, lower left, lower
  // right.
  const QRectF area = p_area.normalized();
  const float left = float(area.left()), right = float(area.right());
  const float low = float(area.top()), high = float(area.bottom());
  const FS_RECTF rect{left, high, right, low};
  const FS_QUADPOINTSF quad{left, high, right, high, left, low, right, low};
  FPDF_ZU_ANNOTATION link =
      ZuPDFAnnotationHelper::createLink(m_document->handle(), p_pageIndex, QUuid::createUuid(),
                                        userName(), QDateTime::currentDateTime(), rect, {quad});
  if (!link)
    return nullptr;
  ZuPDFDestination destination;
  destination.valid = true;
  destination.pageIndex = p_targetPageIndex;
  destination.viewType = ZuPDFDestination::XYZ;
  destination.left = p_destPoint.x();
  destination.hasLeft = true;
  destination.top = p_destPoint.y();
  destination.hasTop = true;
  // The bookmark helper is reused for the link: its dictionary is passed through the cast as if it
  // were a bookmark, and the helper writes the destination into it.
  ZuPDFBookmarkHelper::setDestination(m_document->handle(),
                                      reinterpret_cast<FPDF_BOOKMARK>(FPDFAnnotDict_GetLink(link)),
                                      destination);
  return link;
}

bool ZuPDFTableOfContentsGenerator::beginGenerate() {
  m_links.clear();
  if (!m_view || !m_document || m_headlines.isEmpty() || m_items.isEmpty())
    return false;
  // The range of pages comes from the items and not from the options, so the pages inserted match
  // the indexes that writeItem will look up.
  int first = std::numeric_limits<int>::max(), last = -1;
  for (const ZuPDFTOCLayoutItem* item : qAsConst(m_items)) {
    first = qMin(first, item->pageIndex);
    last = qMax(last, item->pageIndex);
  }
  const int count = last - first + 1;
  if (count <= 0)
    return false;
  const ZuEngineLock locker;
  m_genFirst = first;
  m_genCount = count;
  m_oldPageCount = m_document->pageCount();
  // Taken before the first page is inserted. finishGenerate reads the number again, and the two
  // values bound the objects the undo command is told were added.
  m_lastObjectBefore = FPDF_GetLastIndirectObjectNumber(m_document->handle());
  m_document->invalidatePageTexts();
  if (std::unique_ptr<ZuPDFPageUndoRedoTarget> target = pageTargetOf(m_view))
    target->prepareForPageChange();
  // The new pages stay loaded until their content is written: the objects put on a page live
  // in the loaded page only.
  m_heldPages.clear();
  // Inserted in ascending order, so each page lands at its final index and directly follows the
  // one before it.
  for (int index = first; index <= last; ++index) {
    m_document->insertPage(index, m_options.pageWidth, m_options.pageHeight);
    m_heldPages.append(m_document->page(index, true));
  }
  // Stages: 0 the items, 1 the new pages' content, 2 the reports of the new links.
  m_total = m_items.size() + 2 * count;
  return true;
}

void ZuPDFTableOfContentsGenerator::writeItem(ZuPDFTOCLayoutItem* p_item) {
  const QSharedPointer<ZuPDFPage> page = m_document->page(p_item->pageIndex, true);
  if (!page || !page->handle())
    return;
  // Plain text: no mark, so that the table's text is ordinary page content.
  ZuPDFTextDocumentWriter writer;
  writer.setMarkNames(QString(), QString());
  auto write = [&](ZuTextDocument* p_document, const QPointF& p_pos) {
    if (p_document)
      writer.writeTextDocument(page.data(), 0, p_document, p_pos, 0, false, p_document->sizePt(),
                               false, nullptr, false, false, nullptr);
  };

  write(p_item->textDoc, p_item->textPos);
  // A title has no level style, so it must leave before headlineStyles is indexed with its
  // styleIndex.
  if (p_item->isTitle)
    return;
  write(p_item->pageNrDoc, p_item->pageNrPos);
  write(p_item->numberingDoc, p_item->numberingPos);
  const ZuPDFTOCHeadlineStyle& s = m_options.headlineStyles[p_item->styleIndex];
  if (!p_item->leaderLine.isNull()) {
    const QLineF& line = p_item->leaderLine;
    FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(float(line.x1()), float(line.y1()));
    if (path) {
      // The leader line is horizontal, both its ends having been given the same y, so y1 serves
      // for the second point too.
      FPDFPath_LineTo(path, float(line.x2()), float(line.y1()));
      FPDFPageObj_SetStrokeColor(path, s.lineColor.red(), s.lineColor.green(), s.lineColor.blue(),
                                 s.lineColor.alpha());
      // The path is stroked and not filled; join and cap 1 are the round forms in PDF, as the
      // preview's pen uses them.
      FPDFPageObj_SetFillColor(path, 0, 0, 0, 0);
      FPDFPageObj_SetStrokeWidth(path, float(s.lineStrokeWidth));
      FPDFPageObj_SetLineJoin(path, 1);
      FPDFPageObj_SetLineCap(path, 1);
      FPDFPath_SetDrawMode(path, 0, 1);
      // Dashes are given in points here, unlike in the preview, where they are converted to pen
      // widths.
      if (!s.lineDashPattern.isEmpty())
        FPDFPageObj_SetDashArray(path, s.lineDashPattern.constData(),
                                 size_t(s.lineDashPattern.size()), s.lineDashPhase);
      // The page takes over ownership of the path, so it is not destroyed here.
      FPDFPage_InsertObject(page->handle(), path, 0);
    }
  }
  if (s.addLink && !p_item->rect.isNull() && !p_item->rect.isEmpty() && p_item->rect.isValid()) {
    if (FPDF_ZU_ANNOTATION link = createLink(p_item->rect, p_item->pageIndex,
                                             p_item->shownTargetPageIndex, p_item->destPoint))
      m_links.append({p_item->pageIndex, link});
  }
}

bool ZuPDFTableOfContentsGenerator::stepGenerate(double p_budgetMs) {
  QElapsedTimer clock;
  clock.start();
  // Held for the whole slice, so the engine is free for others between two slices but not within
  // one.
  const ZuEngineLock locker;
  auto outOfTime = [&]() { return clock.nsecsElapsed() / 1e6 >= p_budgetMs; };
  while (m_stage == Stage::WriteItems) {
    if (m_index >= m_items.size()) {
      m_stage = Stage::PageContents;
      m_index = 0;
      break;
    }
    writeItem(m_items.at(m_index++));
    ++m_progress;
    if (outOfTime())
      return false;
  }
  while (m_stage == Stage::PageContents) {
    if (m_index >= m_genCount) {
      m_stage = Stage::ReportLinks;
      m_index = 0;
      // The document-wide texts of the new pages and the numbering behind them.
      const int newLast = m_oldPageCount + m_genCount - 1;
      if (std::unique_ptr<ZuPDFPageUndoRedoTarget> target = pageTargetOf(m_view)) {
        target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::pageLocal(), m_genFirst,
                                      m_genFirst + m_genCount - 1);
        target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::pageNumbering(), m_genFirst,
                                      newLast);
      }
      if (outOfTime())
        return false;
      break;
    }
    // Content is generated once per page, after all items have been put on the pages, and not once
    // per item. The page's text is reset afterwards because it was read, if at all, before the new
    // objects counted.
    const int index = m_genFirst + m_index++;
    ++m_progress;
    if (const QSharedPointer<ZuPDFPage> page = m_document->page(index, true)) {
      if (page->handle())
        FPDFPage_GenerateContent(page->handle(), 1);
      page->resetText();
    }
    if (outOfTime())
      return false;
  }
  // The new links are reported page by page, so that the views take them in small steps.
  while (m_stage == Stage::ReportLinks) {
    // Without a view there is nobody to report to, and the stage ends early.
    if (m_index >= m_genCount || !m_view)
      return true;
    const int index = m_genFirst + m_index++;
    ++m_progress;
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::TableOfContents, -1),
                          ZuReportChangeNew, ZuReportCategoryAnnotation);
    // Each page picks out its own links from the full list; a page without links sends no report.
    for (const auto& link : qAsConst(m_links)) {
      if (link.first == index)
        report.addEntity(new ZuFPDFZuAnnotationReportEntity(link.second, link.first));
    }
    if (!report.entities().isEmpty())
      m_view->processChangeReport(&report);
    if (outOfTime())
      return false;
  }
  return true;
}

void ZuPDFTableOfContentsGenerator::finishGenerate() {
  const ZuEngineLock locker;
  // The pages' content has been generated by now, so they no longer need to be kept loaded.
  m_heldPages.clear();
  const int first = m_genFirst;
  // Every page from the first new one to the new end of the document is reported as changed,
  // because the pages behind the table have moved. With 10 old pages and 3 inserted at index 2,
  // that is 2 to 12.
  const int newLast = m_oldPageCount + m_genCount - 1;
  std::unique_ptr<ZuPDFPageUndoRedoTarget> target = pageTargetOf(m_view);
  if (m_view) {
    const ZuChangeReportOrigin origin(ZuChangeReportOrigin::TableOfContents, -1);
    {
      ZuChangeReport report(origin, ZuReportChangeChanged, ZuReportCategoryPageObject);
      for (int index = first; index <= newLast; ++index)
        report.addEntity(new ZuPageAssociatedReportEntity(index));
      m_view->processChangeReport(&report);
    }
    {
      ZuChangeReport report(origin, ZuReportChangePages, ZuReportCategoryPages);
      m_view->processChangeReport(&report);
    }
    if (target) {
      target->relayoutViews();
      target->updateViews(true, true);
    }
  }
  // The undo command gets the page range and the object numbers from before and after. It is
  // pushed last, when the document has its final state, and left out when recording is switched
  // off.
  if (m_view && ZuPDFEditRecording::isUndoRecordingEnabled()) {
    auto* command = new ZuPDFTableOfContentCreateUndoRedoCmd(first, m_genCount);
    command->setAddedObjects(m_lastObjectBefore,
                             FPDF_GetLastIndirectObjectNumber(m_document->handle()));
    ZuPDFEditRecording::push(m_view, command);
  }
  m_result = true;
}
