// Not a test: the resident memory the running program keeps once every document is closed.
// The same document of 1,000 generated pages (or a given file) is opened, paged through and
// closed 20 times, then once more with the features used (the pages panel, search, a footer
// written on every page, a highlight, save, undo and redo); the resident memory with no
// document open is printed after each close beside the figure before the first open, and
// beside the raw engine opening, rendering and closing the same file in this process.
// Goal: within 50 MB of the start.
//   [PDFQ_BENCH_PDF=file.pdf] [PDFQ_BENCH_ROUNDS=n] bench_closed_memory
// (no arguments: the program reads its own command line as files to open)

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "fpdfview.h"
#include "tests/common/bench_util.h"
#include "tests/program/bench_program.h"
#include "widgets/ribbonitems/zusearchtextitem.h"
#include "widgets/window/zusidemenu.h"

using benchprogram::allocatedMb;
using benchprogram::residentMb;
using benchprogram::settle;

namespace {

// The raw engine: open, render every tenth page at 100 %, close; the resident memory grown
// by it once the document is closed.
double rawEngineKept(const QString& p_path, double* p_peak) {
  const double before = residentMb();
  *p_peak = before;
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT document = FPDF_LoadDocument(p_path.toUtf8().constData(), nullptr);
    if (!document)
      return -1;
    const int count = FPDF_GetPageCount(document);
    for (int i = 0; i < count; ++i) {
      FPDF_PAGE page = FPDF_LoadPage(document, i);
      if (page && i % 10 == 0) {
        const int w = int(FPDF_GetPageWidthF(page) * 96 / 72);
        const int h = int(FPDF_GetPageHeightF(page) * 96 / 72);
        FPDF_BITMAP bitmap = FPDFBitmap_Create(w, h, 0);
        FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
        FPDF_RenderPageBitmap(bitmap, page, 0, 0, w, h, 0, FPDF_ANNOT);
        FPDFBitmap_Destroy(bitmap);
      }
      if (page)
        FPDF_ClosePage(page);
    }
    *p_peak = std::max(*p_peak, residentMb());
    FPDF_CloseDocument(document);
  }
  return residentMb() - before;
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::offscreenUnlessAsked();
  QApplication qapp(argc, argv);
  QTemporaryDir home;
  const QString file = benchprogram::documentToOpen(home);
  const int rounds = benchprogram::rounds(1, 20);
  if (file.isEmpty())
    return 2;
  if (!benchprogram::startEngine())
    return 2;

  const benchgui::MessageBoxesToOutput boxes;
  benchprogram::Program program(home);
  ZuMainWidget* mainWidget = program.mainWidget();
  settle(1000);
  const double start = residentMb();

  const auto open = [&]() { return program.open(file); };
  // A few pages far apart, each drawn.
  const auto page = [&](ZuPDFDocumentView* p_view) {
    const int count = p_view->pdfDocument()->pageCount();
    for (int i = 0; i < 10; ++i) {
      p_view->activeSingleView()->goToPage(i * (count - 1) / 9, 0, true, false, false);
      settle(60);
    }
  };
  const auto close = [&]() {
    mainWidget->commandManager()->executeCommand(ZuCommandIds::CloseCurrentDocument);
    settle(700);
  };

  std::printf("%s\n", qPrintable(QFileInfo(file).fileName()));
  std::printf("%-44s %9.1f MB, allocated %.1f MB\n", "resident before the first open", start,
              allocatedMb());
  double worst = start;
  for (int round = 1; round <= rounds; ++round) {
    ZuPDFDocumentView* view = open();
    if (!view) {
      std::printf("%s did not open\n", qPrintable(file));
      return 3;
    }
    page(view);
    close();
    const double now = residentMb();
    worst = std::max(worst, now);
    if (round == 1 || round % 5 == 0 || round == rounds)
      std::printf("%-44s %9.1f MB (%+.1f), allocated %.1f MB\n",
                  qPrintable(QStringLiteral("all closed after %1 rounds").arg(round)), now,
                  now - start, allocatedMb());
  }

  // Once with the features used.
  ZuPDFDocumentView* view = open();
  if (!view)
    return 3;
  view->leftSideMenu()->setTabOpen(QStringLiteral("pages"), true);
  page(view);
  if (auto* search = mainWidget->findChild<ZuSearchTextCustomRibbonToolButton*>())
    if (QLineEdit* edit = search->findChild<QLineEdit*>())
      edit->setText(QStringLiteral("fox"));
  for (int i = 0; i < 5; ++i)
    view->commandManager()->executeCommand(ZuCommandIds::searchText(1));
  benchprogram::writeDocumentWideText(view, 3, QStringLiteral("Page {n} of {N}"));
  benchprogram::highlightAllText(view);
  view->undo();
  view->undo();
  view->redo();
  view->redo();
  settle(300);
  benchprogram::saveAs(mainWidget, view, home.filePath(QStringLiteral("saved.pdf")));
  const double used = residentMb();
  close();
  const double featured = residentMb();
  worst = std::max(worst, featured);
  std::printf("%-44s %9.1f MB\n", "resident with the features used", used);
  std::printf("%-44s %9.1f MB (%+.1f), allocated %.1f MB\n", "all closed after it", featured,
              featured - start, allocatedMb());

  double rawPeak = 0;
  const double raw = rawEngineKept(file, &rawPeak);
  std::printf("%-44s %+9.1f MB (peak %.1f MB)\n", "raw engine: kept after its close", raw, rawPeak);
  std::printf("worst with no document open: %+.1f MB over the start (goal <= 50)\n", worst - start);

  program.quit();
  benchprogram::stopEngine();
  return worst - start <= 50 ? 0 : 1;
}
