// Not a test: a table of contents for 2,000 headlines (collecting, laying out and inserting
// it in slices with the progress window, as the ribbon's command does), the longest time the
// GUI thread went without handling its events meanwhile, and beside it the time the engine
// alone needs to make the same pages (text objects of the same entries and link annotations).
//   bench_toc

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <string>
#include <vector>

#include "fpdf_annot.h"
#include "fpdf_edit.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "templates/zupdftableofcontentsgenerator.h"
#include "tests/common/text_pdf.h"
#include "tests/interaction/interaction_test_util.h"
#include "tests/pdf/common/test_pdf.h"
#include "text/zuftlibrary.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

namespace {

// The 2,000 headlines come from 400 pages of 5, and because every page holds the same number,
// entry e (from 0) stands on page e / kPerPage, which rawEngine relies on for its page numbers.
constexpr int kPages = 400;
constexpr int kPerPage = 5;

// Each page gets headlines of level 1, 2, 3, 2, 3 at y 700, 580, 460, 340 and 220. The group
// number runs on across pages, so no two headlines share a number or a text.
std::string headlineDocument() {
  std::vector<std::string> contents(kPages);
  int group = 0;
  for (std::string& content : contents)
    for (int h = 0; h < kPerPage; ++h) {
      ++group;
      content +=
          texttest::MarkedHeadline(h == 0 ? 1 : (h % 2 ? 2 : 3), group, 40, 700 - 120 * h,
                                   "Headline " + std::to_string(group) + " of the long document");
    }
  return texttest::TextDocument(contents);
}

// The raw engine's pages: one text object per entry and per page number, a link annotation per
// entry, content generated; in milliseconds.
double rawEngine(const std::vector<QString>& p_texts, int p_pagesNeeded) {
  // The lock is taken before the clock starts, so waiting for it is not counted.
  const ZuEngineLock locker;
  QElapsedTimer clock;
  clock.start();
  FPDF_DOCUMENT document = FPDF_CreateNewDocument();
  FPDF_FONT font = FPDFText_LoadStandardFont(document, "Helvetica");
  // Rounded up so that the last entries still find a page: 2,000 entries on 45 pages give (2000 +
  // 44) / 45 = 45 per page. The page count is the divisor and must be at least 1.
  const int perPage = (int(p_texts.size()) + p_pagesNeeded - 1) / p_pagesNeeded;
  for (int p = 0; p < p_pagesNeeded; ++p) {
    FPDF_PAGE page = FPDFPage_New(document, p, 595.2756, 841.8898);
    // The upper bound is cut to the list's size because the last page may be only partly filled.
    for (int e = p * perPage; e < std::min<int>(p_texts.size(), (p + 1) * perPage); ++e) {
      const double y = 780 - 14 * (e - p * perPage);
      // The second text is the page number: entries 0 to 4 give 2, entry 5 gives 3.
      for (const QString& text : {p_texts[e], QString::number(e / kPerPage + 2)}) {
        FPDF_PAGEOBJECT object = FPDFPageObj_CreateTextObj(document, font, 12);
        FPDFText_SetText(object, reinterpret_cast<FPDF_WIDESTRING>(text.utf16()));
        // The length tells the two texts apart: a page number has fewer than 6 characters and goes
        // to the right at x 520, a headline is longer and starts at x 57.
        FPDFPageObj_Transform(object, 1, 0, 0, 1, text.size() < 6 ? 520 : 57, y);
        FPDFPage_InsertObject(page, object, 0);
      }
      FPDF_ANNOTATION link = FPDFPage_CreateAnnot(page, FPDF_ANNOT_LINK);
      // FS_RECTF takes left, top, right, bottom. The link is 14 points high, the same as the line
      // step, so neighbouring links touch without overlapping.
      const FS_RECTF rect{57, float(y + 12), 538, float(y - 2)};
      FPDFAnnot_SetRect(link, &rect);
      FPDFPage_CloseAnnot(link);
    }
    FPDFPage_GenerateContent(page, 0);
    FPDF_ClosePage(page);
  }
  FPDFFont_Close(font);
  // Read before the document is closed, so tearing it down is not part of the time.
  const double ms = clock.nsecsElapsed() / 1e6;
  FPDF_CloseDocument(document);
  return ms;
}

}  // namespace

// The exit code names the step that failed: 3 for the libraries, 4 for the test document, 5 to 7
// for collecting, laying out and generating.
int main(int argc, char** argv) {
  // Has to come before the QApplication, which chooses its platform plugin when it is constructed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start() || !ZuFTLibrary::instance()->init(nullptr, true))
    return 3;
  ZuPDFViewServices::setPixelsPerPoint(1.0);
  QTextStream out(stdout);
  testpdf::TempDir dir;
  const std::string path = dir.File("headlines.pdf");
  testpdf::WriteFile(path, headlineDocument());
  interactiontest::Tab tab(0, QString::fromStdString(path));
  if (!tab.document() || tab.document()->pageCount() != kPages)
    return 4;

  // The GUI thread's heartbeat: the longest gap between two timer events while the work runs.
  QElapsedTimer beat;
  double longestGap = 0;
  QTimer heartbeat;
  heartbeat.setInterval(1);
  // A timer event is delivered only when the GUI thread returns to its event loop, so the time
  // between two of them shows how long a slice or anything else held the thread.
  QObject::connect(&heartbeat, &QTimer::timeout, [&]() {
    if (beat.isValid())
      longestGap = qMax(longestGap, beat.nsecsElapsed() / 1e6);
    beat.restart();
  });

  ZuPDFTableOfContentsGenerator generator(tab.view(), tab.document(), ZuPDFTOCOptions());
  generator.options().mainHeadlineTitle = QStringLiteral("Table of contents");
  const char* names[] = {"collect", "layout", "generate"};
  double phaseMs[3] = {0, 0, 0};
  double phaseSlice[3] = {0, 0, 0};
  double longestSlice = 0;
  QElapsedTimer total;
  heartbeat.start();
  beat.start();
  total.start();
  for (int phase = 0; phase < 3; ++phase) {
    QElapsedTimer clock;
    clock.start();
    // The phases build on one another in the same generator, so a failed one ends the run.
    if (!generator.runWithProgress(ZuPDFTableOfContentsGenerator::Phase(phase), tab.view()))
      return 5 + phase;
    phaseMs[phase] = clock.nsecsElapsed() / 1e6;
    // Read after each phase, so the table can show a value per phase beside the overall maximum.
    phaseSlice[phase] = generator.longestSliceMs();
    longestSlice = qMax(longestSlice, generator.longestSliceMs());
  }
  const double ours = total.nsecsElapsed() / 1e6;
  heartbeat.stop();
  const int headlines = generator.headlines().size();
  // The generator inserts its pages into the open document, so the growth of the page count is the
  // length of the table. The raw engine is then given the same number of pages.
  const int tocPages = tab.document()->pageCount() - kPages;

  std::vector<QString> texts;
  for (const ZuPDFTOCHeadline& headline : generator.headlines())
    texts.push_back(headline.text);
  const double raw = rawEngine(texts, tocPages);

  out << "table of contents for " << headlines << " headlines, " << tocPages << " pages\n";
  for (int phase = 0; phase < 3; ++phase)
    out << "  " << names[phase] << ": " << QString::number(phaseMs[phase], 'f', 1)
        << " ms, longest slice " << QString::number(phaseSlice[phase], 'f', 1) << " ms\n";
  out << "ours (sliced, with progress window): " << QString::number(ours, 'f', 1)
      << " ms (goal < 2000 ms)\n";
  out << "longest slice on the GUI thread: " << QString::number(longestSlice, 'f', 1) << " ms\n";
  out << "longest gap between GUI events: " << QString::number(longestGap, 'f', 1)
      << " ms (goal <= 16 ms)\n";
  out << "raw engine, same pages (text objects and links): " << QString::number(raw, 'f', 1)
      << " ms\n";
  return 0;
}
