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

template <typename Box>
Box* selectedBox(ZuPDFDocumentView* p_view) {
  auto* manager = qobject_cast<ZuPDFInteractionManager*>(p_view->interactionManager());
  if (!manager)
    return nullptr;
  for (ZuPDFInteractable* selected : manager->selectedInteractables())
    if (auto* box = qobject_cast<Box*>(selected))
      return box;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::offscreenUnlessAsked();
  QApplication qapp(argc, argv);
  QTemporaryDir home;
  QString file = qEnvironmentVariable("PDFQ_BENCH_PDF");
  if (file.isEmpty()) {
    file = home.filePath(QStringLiteral("thousand.pdf"));
    benchgui::writeSheets(file, 1000);
  }
  if (!QFileInfo::exists(file)) {
    std::printf("no %s\n", qPrintable(file));
    return 2;
  }
  if (!ZuPDFLibrary::instance()->start() || !ZuFTStartup::startFontLibrary(nullptr))
    return 2;
  const double raw = rawEngineRun(file);

  ZuMainWidgetAdapter::registerServices();
  const benchgui::MessageBoxesToOutput boxes;
  auto app = std::make_unique<ZuApplication>();
  app->adoptSettings(new ZuSettings(home.filePath(QStringLiteral("settings.json"))));
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  ZuMainWidget* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1200, 900);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()))
    qWarning("the window was not shown");
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), file});
  ZuPDFDocumentView* view = nullptr;
  for (int i = 0; i < 1000 && !(view = mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
    QTest::qWait(20);
  for (int i = 0; i < 200 && view && !view->activeSingleView(); ++i)
    QTest::qWait(20);
  if (!view || !view->pdfDocument() || !view->activeSingleView()) {
    std::printf("%s did not open\n", qPrintable(file));
    return 3;
  }
  QTest::qWait(500);
  const int pages = view->pdfDocument()->pageCount();
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(3));
  QTest::qWait(200);
  auto* box = selectedBox<ZuPDFHeaderFooterTextEditInteractable>(view);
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

  mainWidget->closeWithoutQuestions();
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  ZuFTStartup::stopFontLibrary();
  ZuPDFLibrary::instance()->stop();
  return footed == pages ? 0 : 1;
}
