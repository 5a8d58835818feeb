// Screenshot of the main window with two document groups and their tabs, under a real X server.
//   zu_capture_mainwindow --write-fixtures <folder>      writes the sample PDF files
//   zu_capture_mainwindow <output.png> <pdf>... [--hand-over <pdf>]
// The PDF paths reach the window as its own command line (opened 200 ms after the first show);
// the one after --hand-over arrives as a second start hands it over. The current document then
// moves to a second group, one more follows it by a tab transfer, and the window is captured.
// The exit code is 0 when both groups hold the expected tabs.

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zudocument.h"
#include "model/zupdflibrary.h"
#include "tests/pdf/common/test_pdf.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zudocumenttabbar.h"

namespace {

int writeFixtures(const QString& p_folder) {
  QDir().mkpath(p_folder);
  const struct {
    const char* name;
    int pages;
  } files[] = {{"Quarterly financial report of the northern region 2024.pdf", 12},
               {"Invoice 0815.pdf", 1},
               {"Meeting notes.pdf", 3},
               {"Handbook.pdf", 40}};
  for (const auto& file : files) {
    const QString path = QDir(p_folder).filePath(QString::fromUtf8(file.name));
    if (!testpdf::WriteFile(path.toStdString(), testpdf::SimpleDocument(file.pages)))
      return 1;
  }
  return 0;
}

QStringList tabTitles(ZuDocumentGroupView* p_group) {
  QStringList titles;
  for (ZuDocumentTabButton* tab : p_group->tabBar()->tabs())
    titles << tab->titleWithSuffix();
  return titles;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && QByteArray(argv[1]) == "--write-fixtures")
    return writeFixtures(QString::fromLocal8Bit(argv[2]));
  QApplication app(argc, argv);
  QStringList args = app.arguments();
  if (args.size() < 3)
    return 2;
  QTextStream out(stdout);
  const QString output = args[1];
  QStringList commandLine{args[0]};
  QString handOver;
  for (int i = 2; i < args.size(); ++i) {
    if (args[i] == QLatin1String("--hand-over") && i + 1 < args.size())
      handOver = args[++i];
    else
      commandLine << args[i];
  }
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  ZuMainWidgetServices::instance().rawCommandLineArguments = [commandLine] { return commandLine; };

  int rc = 0;
  {
    ZuCustomTitlebarWindow window;
    auto* mainWidget = new ZuMainWidget();
    window.setCentralWidget(mainWidget);
    QObject::connect(&window, &ZuResizeableTitlebarlessWindow::sClosing, mainWidget,
                     &ZuMainWidget::onCustomTitlebarWindowWindowClosing);
    mainWidget->buildTitleBarQuickAccess();
    window.setGeometry(0, 0, 1200, 760);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
      out << "window not exposed\n";
    QTest::qWait(600);  // the command line opens 200 ms after the first show

    if (!handOver.isEmpty()) {
      mainWidget->openFilesFromOtherInstance({args[0], handOver}, true);
      QTest::qWait(200);
    }
    // The current document goes into a second group; one more follows it by a tab transfer.
    mainWidget->setSplitMode(true);
    ZuDocumentGroupView* first = mainWidget->firstDocumentGroupView();
    QList<ZuDocumentGroupView*> groups = mainWidget->documentGroupViews();
    if (groups.size() == 2 && first->tabCount() > 2) {
      ZuDocumentView* moving = first->documentViews().value(2);
      first->activateView(moving);
      mainWidget->onDocumentGroupViewTabTransferRequest(moving, nullptr, first, groups[1]);
    }
    if (ZuDocumentView* view = first->documentViews().value(1)) {
      first->activateView(view);
      if (view->document())
        view->document()->setModified(true);
    }
    QTest::qWait(400);

    QScreen* screen = window.screen();
    QImage image =
        screen->grabWindow(0, window.x(), window.y(), window.width(), window.height()).toImage();
    if (image.isNull() || image.size() != window.size())
      image = window.grab().toImage();
    image.save(output);

    groups = mainWidget->documentGroupViews();
    out << output << " " << image.width() << "x" << image.height() << "\n";
    out << "title: " << window.windowTitle() << "\n";
    for (int i = 0; i < groups.size(); ++i)
      out << "group " << i + 1 << ": " << tabTitles(groups[i]).join(QStringLiteral(" | ")) << "\n";
    if (groups.size() != 2 || groups[0]->tabCount() != 2 || groups[1]->tabCount() != 2)
      rc = 1;
    mainWidget->quit(true);
  }
  ZuPDFLibrary::instance()->stop();
  return rc;
}
