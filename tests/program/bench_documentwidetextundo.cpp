// Not a test: a footer "Page {n} of {N}" typed into its box in the running program and
// written on every page when the box closes, then its undo and redo steps, on a generated
// document of 1,000 pages of thirty lines (or a given file): the time each step takes and the
// longest stretch in which the window's event loop did not run, beside the raw engine's loop
// over the same file that adds one text object to every page and regenerates its content.
//   [PDFQ_BENCH_PDF=file.pdf] bench_documentwidetextundo
// (no arguments: the program reads its own command line as files to open)

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "interaction/zupdfdocumentwidetextinteractables.h"
#include "interaction/zupdfinteractionmanager.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/common/bench_util.h"
#include "tests/common/text_pdf.h"
#include "tests/program/bench_gui_figures.h"
#include "tests/program/bench_program.h"
#include "text/zuftstartup.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using benchgui::Figures;
using benchgui::measured;

namespace {

// The engine alone: load, one text object, regenerate, close, for every page.
double rawEngineRun(const QString& p_path) {
  const ZuEngineLock locker;
  FPDF_DOCUMENT document = FPDF_LoadDocument(p_path.toUtf8().constData(), nullptr);
  if (!document)
    return -1;
  const int count = FPDF_GetPageCount(document);
  QElapsedTimer clock;
  clock.start();
  for (int i = 0; i < count; ++i) {
    FPDF_PAGE page = FPDF_LoadPage(document, i);
    if (!page)
      continue;
    FPDF_PAGEOBJECT text = FPDFPageObj_NewTextObj(document, "Helvetica", 10);
    const QString label = QStringLiteral("Page %1 of %2").arg(i + 1).arg(count);
    FPDFText_SetText(text, reinterpret_cast<FPDF_WIDESTRING>(label.utf16()));
    FPDFPageObj_Transform(text, 1, 0, 0, 1, 28.35, 28.35);
    FPDFPage_InsertObject(page, text, 0);
    FPDFPage_GenerateContent(page, 1);
    FPDF_ClosePage(page);
  }
  const double ms = clock.nsecsElapsed() / 1e6;
  FPDF_CloseDocument(document);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::offscreenUnlessAsked();
  QApplication qapp(argc, argv);
  QTemporaryDir home;
  const QString file = benchprogram::documentToOpen(home);
  if (file.isEmpty())
    return 2;
  if (!benchprogram::startEngine())
    return 2;
  const double raw = rawEngineRun(file);

  const benchgui::MessageBoxesToOutput boxes;
  benchprogram::Program program(home);
  ZuPDFDocumentView* view = program.open(file);
  if (!view) {
    std::printf("%s did not open\n", qPrintable(file));
    return 3;
  }
  QTest::qWait(500);
  const int pages = view->pdfDocument()->pageCount();
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(3));
  QTest::qWait(200);
  auto* box = benchprogram::selectedBox<ZuPDFHeaderFooterTextEditInteractable>(view);
  single->repaint();
  QTest::qWait(200);
  if (!box || !box->editor()) {
    std::printf("the footer box did not open\n");
    return 4;
  }
  QTest::keyClicks(single, QStringLiteral("Page {n} of {N}"));
  QTest::qWait(200);

  const Figures apply = measured([&]() {
    view->interactionManager()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  });
  // The footer's text, then its making.
  const Figures undoText = measured([&]() { view->undo(); });
  const Figures undoMaking = measured([&]() { view->undo(); });
  const Figures redoMaking = measured([&]() { view->redo(); });
  const Figures redoText = measured([&]() { view->redo(); });
  int footed = 0;
  for (int i = 0; i < pages; ++i) {
    const QSharedPointer<ZuPDFPage> page = view->pdfDocument()->page(i, true);
    if (!page)
      continue;
    const ZuEngineLock locker;
    FPDF_TEXTPAGE text = FPDFText_LoadPage(page->handle());
    const int count = FPDFText_CountChars(text);
    std::vector<unsigned short> units(count + 1, 0);
    FPDFText_GetText(text, 0, count, units.data());
    FPDFText_ClosePage(text);
    footed += QString::fromUtf16(reinterpret_cast<const char16_t*>(units.data()))
                      .contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages))
                  ? 1
                  : 0;
  }

  std::printf("%s, %d pages; the footer on %d pages after redo\n",
              qPrintable(QFileInfo(file).fileName()), pages, footed);
  std::printf("%-34s %10s %18s\n", "", "step ms", "longest block ms");
  std::printf("%-34s %10.1f %18s\n", "raw engine: a text object a page", raw, "-");
  std::printf("%-34s %10.1f %18.1f\n", "footer box closed (apply)", apply.stepMs,
              apply.longestBlockMs);
  std::printf("%-34s %10.1f %18.1f\n", "undo of the text", undoText.stepMs,
              undoText.longestBlockMs);
  std::printf("%-34s %10.1f %18.1f\n", "undo of the footer's making", undoMaking.stepMs,
              undoMaking.longestBlockMs);
  std::printf("%-34s %10.1f %18.1f\n", "redo of the footer's making", redoMaking.stepMs,
              redoMaking.longestBlockMs);
  std::printf("%-34s %10.1f %18.1f\n", "redo of the text", redoText.stepMs,
              redoText.longestBlockMs);

  program.quit();
  benchprogram::stopEngine();
  return footed == pages ? 0 : 1;
}
