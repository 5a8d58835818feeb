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
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <string>
#include <vector>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "fpdfview.h"
#include "interaction/zupdfdocumentwidetextinteractables.h"
#include "interaction/zupdfinteractionmanager.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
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
#include "widgets/ribbonitems/zusearchtextitem.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

namespace {

double residentMb() {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024.0;
  return -1;
}

// What the allocator hands out and has not got back.
double allocatedMb() {
#ifdef __GLIBC__
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
  return -1;
#endif
}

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

void settle(int p_ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < p_ms) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
  }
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
  const int rounds = std::max(1, qEnvironmentVariableIntValue("PDFQ_BENCH_ROUNDS") > 0
                                     ? qEnvironmentVariableIntValue("PDFQ_BENCH_ROUNDS")
                                     : 20);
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
  settle(1000);
  const double start = residentMb();

  const auto open = [&]() -> ZuPDFDocumentView* {
    app->queueHandOver({QStringLiteral("PDFQuillmark2"), file});
    ZuPDFDocumentView* view = nullptr;
    for (int i = 0; i < 1000 && !(view = mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
      QTest::qWait(20);
    for (int i = 0; i < 200 && view && !view->activeSingleView(); ++i)
      QTest::qWait(20);
    return view && view->pdfDocument() && view->activeSingleView() ? view : nullptr;
  };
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
  view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(3));
  settle(200);
  if (auto* box = selectedBox<ZuPDFHeaderFooterTextEditInteractable>(view)) {
    view->activeSingleView()->repaint();
    settle(200);
    if (box->editor())
      QTest::keyClicks(view->activeSingleView(), QStringLiteral("Page {n} of {N}"));
    settle(200);
  }
  view->interactionManager()->clearSelection();
  settle(300);
  view->setActiveTool(ZuPDFToolId::TextSelect);
  view->commandManager()->executeCommand(ZuCommandIds::SelectAllText);
  view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(1));
  settle(300);
  view->undo();
  view->undo();
  view->redo();
  view->redo();
  settle(300);
  ZuSaveDocumentViewArguments arguments;
  arguments.view = view;
  arguments.path = home.filePath(QStringLiteral("saved.pdf"));
  mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(1), &arguments);
  settle(300);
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

  mainWidget->closeWithoutQuestions();
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  ZuFTStartup::stopFontLibrary();
  ZuPDFLibrary::instance()->stop();
  return worst - start <= 50 ? 0 : 1;
}
