// Not a test: the resident memory the program keeps once every document is closed, over a
// working session: ten rounds of opening the same document of 1,000 generated pages (or a
// given file), writing a header on every page, highlighting its text, saving it under
// another name and closing it. The resident memory with no document open is printed after
// each round beside the figure before the first open. Goal: after round 10 at most 10 MB above
// its value after round 1 (no growth from round to round).
//   [PDFQ_BENCH_PDF=file.pdf] [PDFQ_BENCH_ROUNDS=n] bench_session_memory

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
  const int rounds = std::max(2, qEnvironmentVariableIntValue("PDFQ_BENCH_ROUNDS") > 0
                                     ? qEnvironmentVariableIntValue("PDFQ_BENCH_ROUNDS")
                                     : 10);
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
  auto app = std::make_unique<ZuApplication>();
  app->adoptSettings(new ZuSettings(home.filePath(QStringLiteral("settings.json"))));
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  ZuMainWidget* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1200, 900);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()))
    qWarning("the window was not shown");
  settle(1000);
  const double idle = residentMb();

  const auto open = [&]() -> ZuPDFDocumentView* {
    app->queueHandOver({QStringLiteral("PDFQuillmark2"), file});
    ZuPDFDocumentView* view = nullptr;
    for (int i = 0; i < 1000 && !(view = mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
      QTest::qWait(20);
    for (int i = 0; i < 200 && view && !view->activeSingleView(); ++i)
      QTest::qWait(20);
    return view && view->pdfDocument() && view->activeSingleView() ? view : nullptr;
  };

  std::printf("%s, %d rounds of open, header, highlight, save, close\n",
              qPrintable(QFileInfo(file).fileName()), rounds);
  std::printf("%-36s %9.1f MB, allocated %.1f MB\n", "idle, before the first open", idle,
              allocatedMb());
  double afterFirst = 0;
  double afterLast = 0;
  for (int round = 1; round <= rounds; ++round) {
    ZuPDFDocumentView* view = open();
    if (!view) {
      std::printf("%s did not open\n", qPrintable(file));
      return 3;
    }
    view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(0));
    settle(200);
    if (auto* box = selectedBox<ZuPDFHeaderFooterTextEditInteractable>(view)) {
      view->activeSingleView()->repaint();
      settle(200);
      if (box->editor())
        QTest::keyClicks(view->activeSingleView(), QStringLiteral("Session header {n}"));
      settle(200);
    }
    view->interactionManager()->clearSelection();
    settle(300);
    view->setActiveTool(ZuPDFToolId::TextSelect);
    view->commandManager()->executeCommand(ZuCommandIds::SelectAllText);
    view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(1));
    settle(300);
    ZuSaveDocumentViewArguments arguments;
    arguments.view = view;
    arguments.path = home.filePath(QStringLiteral("saved.pdf"));
    mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(1), &arguments);
    settle(300);
    mainWidget->commandManager()->executeCommand(ZuCommandIds::CloseCurrentDocument);
    settle(700);
    const double now = residentMb();
    if (round == 1)
      afterFirst = now;
    afterLast = now;
    std::printf("%-36s %9.1f MB (idle %+.1f, round 1 %+.1f), allocated %.1f MB\n",
                qPrintable(QStringLiteral("all closed after round %1").arg(round)), now, now - idle,
                now - afterFirst, allocatedMb());
  }
  std::printf("after round %d: %+.1f MB over round 1 (goal <= 10), %+.1f MB over idle\n", rounds,
              afterLast - afterFirst, afterLast - idle);

  mainWidget->closeWithoutQuestions();
  app->setMainWindow(nullptr, nullptr);
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  ZuFTStartup::stopFontLibrary();
  ZuPDFLibrary::instance()->stop();
  return afterLast - afterFirst <= 10 ? 0 : 1;
}
