// Not a test: a page dragged far in the pages panel of the running program, then undone and
// redone, on a large manual: the time each step takes and the longest stretch in which the
// window's event loop did not run, from the step until everything it set off has settled.
//   bench_pagemove [manual.pdf] [page] [before]
// The defaults drag page 2,335 of R's refman.pdf (benchutil::manualPath) before page 2,188; a
// manual named without a folder that is not in the current one is looked for there too. Only
// the arguments are read: the program is not given them as files to open.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "commands/undo/zucmdbasedundoredohistory.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/common/bench_util.h"
#include "tests/program/bench_gui_figures.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

using benchgui::Figures;
using benchgui::measured;

namespace {

QString manualNamed(const QString& p_argument) {
  if (QFileInfo::exists(p_argument) || p_argument.contains(QLatin1Char('/')))
    return p_argument;
  const QString known = benchutil::manualPath(p_argument);
  return known.isEmpty() ? p_argument : known;
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::offscreenUnlessAsked();
  const QString manual =
      manualNamed(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("refman.pdf"));
  const int page = argc > 2 ? atoi(argv[2]) : 2335;
  const int before = argc > 3 ? atoi(argv[3]) : 2188;
  if (!QFileInfo::exists(manual)) {
    std::printf("no %s (the r-doc-pdf package installs refman.pdf)\n", qPrintable(manual));
    return 2;
  }
  QApplication qapp(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  QTemporaryDir home;
  ZuMainWidgetAdapter::registerServices();
  benchgui::commandLineWithoutFiles();
  const benchgui::MessageBoxesToOutput boxes;
  auto app = std::make_unique<ZuApplication>();
  auto* settings = new ZuSettings(home.filePath(QStringLiteral("settings.json")));
  app->adoptSettings(settings);
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  ZuMainWidget* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1400, 1000);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()))
    std::printf("the window was not exposed\n");
  ZuPDFDocumentView* view = benchgui::openHandedOver(app.get(), mainWidget, manual);
  if (!view) {
    std::printf("the manual did not open\n");
    return 3;
  }
  QTest::qWait(1000);
  const int count = view->pdfDocument()->pageCount();
  if (page < 1 || page > count || before < 1 || before > count) {
    std::printf("%d pages: no page %d or %d\n", count, page, before);
    return 4;
  }
  view->leftSideMenu()->setTabOpen(QStringLiteral("pages"), true);
  QTest::qWait(500);
  auto* panel = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
  if (!panel)
    panel = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(true, QStringLiteral("pages")));
  if (!panel || !panel->pagesView()->pagesScene()) {
    std::printf("no pages panel\n");
    return 5;
  }
  panel->editAction()->trigger();
  QTest::qWait(500);
  ZuPDFPagesScene* scene = panel->pagesView()->pagesScene();
  const int entries = view->undoRedoHistory()->entryCount();

  // What the scene sends when the dragged thumbnail is let go.
  const Figures drop = measured([&]() { emit scene->sPagesDropped({page - 1}, before - 1); });
  const int steps = view->undoRedoHistory()->entryCount() - entries;
  const Figures undo = measured([&]() { view->undo(); });
  const Figures redo = measured([&]() { view->redo(); });
  std::printf("%s, %d pages: page %d dragged before page %d (%d undo step%s)\n",
              qPrintable(QFileInfo(manual).fileName()), count, page, before, steps,
              steps == 1 ? "" : "s");
  std::printf("%-6s %10s %22s\n", "", "step ms", "longest block ms");
  std::printf("%-6s %10.1f %22.1f\n", "drop", drop.stepMs, drop.longestBlockMs);
  std::printf("%-6s %10.1f %22.1f\n", "undo", undo.stepMs, undo.longestBlockMs);
  std::printf("%-6s %10.1f %22.1f\n", "redo", redo.stepMs, redo.longestBlockMs);

  mainWidget->closeWithoutQuestions();
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  return 0;
}
