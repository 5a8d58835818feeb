// Reading positions as a user meets them: a document opened from the command line or handed
// over by a second start, read to its end, the program quit with Ctrl+Q and started again with
// the same file, the positions going through the file the program keeps them in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <string>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "shell/zuapplication.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewstatestore.h"

namespace {

constexpr int kPages = 40;

// A document that, like most typeset manuals, opens at its first page by its own open action.
std::string manualWithOpenAction() {
  testpdf::Builder builder;
  std::string kids;
  for (int i = 0; i < kPages; ++i)
    kids += std::to_string(3 + i) + " 0 R ";
  builder.Object(1, "<< /Type /Catalog /Pages 2 0 R /OpenAction << /S /GoTo /D [3 0 R /Fit] >> >>");
  builder.Object(2,
                 "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
  for (int i = 0; i < kPages; ++i) {
    builder.Object(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                              std::to_string(3 + kPages + i) + " 0 R >>");
    builder.Stream(3 + kPages + i, "", "0 0 1 rg 72 72 " + std::to_string(10 + i) + " 72 re f");
  }
  return builder.Build();
}

class ReadingPositionWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    path = dir.File("manual.pdf");
    ASSERT_TRUE(testpdf::WriteFile(path, manualWithOpenAction()));
    QFile::remove(viewDatabasePath());
    ZuPDFViewStateStore::instance().clear();
  }

  void TearDown() override {
    ZuMainWidgetServices::instance().rawCommandLineArguments = m_programCommandLine;
    if (app)
      MainWindowTest::TearDown();
    ZuPDFViewStateStore::instance().clear();
    QFile::remove(viewDatabasePath());
  }

  enum Start { CommandLine, RelativeCommandLine, HandOver };

  // Starts the program as a user does: the file on its command line (by its whole path, or by
  // its name in the current folder), or the program without files and the file handed over
  // by a second start. The positions come from their file.
  void start(Start p_start) {
    ZuPDFViewStateStore::instance().clear();
    ZuApplication::startupHooks().loadViewDatabase();
    const bool handOver = p_start == HandOver;
    const QString file = QString::fromStdString(path);
    const QString named = p_start == RelativeCommandLine ? QStringLiteral("manual.pdf") : file;
    QDir::setCurrent(QString::fromStdString(dir.path()));
    ZuMainWidgetServices::instance().rawCommandLineArguments = [handOver, named]() {
      return handOver ? QStringList{QStringLiteral("PDFQuillmark2")}
                      : QStringList{QStringLiteral("PDFQuillmark2"), named};
    };
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 760)));
    if (handOver) {
      window->activateWindow();
      app->queueHandOver({QStringLiteral("PDFQuillmark2"), file});
    }
    view = nullptr;
    for (int i = 0; i < 200 && !(view = mainWidget->activePDFDocumentView()); ++i)
      QTest::qWait(10);
    ASSERT_NE(view, nullptr);
    single = view->activeSingleView();
    ASSERT_NE(single, nullptr);
    QTest::qWait(50);
  }

  // Ctrl+Q, as the window has it; what the closing left goes, then the positions are written
  // to their file as the program's end writes them.
  void quit() {
    window->activateWindow();
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : window.get(), Qt::Key_Q, Qt::ControlModifier);
    for (int i = 0; i < 200 && window->isVisible(); ++i)
      QTest::qWait(10);
    ASSERT_FALSE(window->isVisible()) << "Ctrl+Q ends the program";
    mainWidget = nullptr;
    view = nullptr;
    single = nullptr;
    app->setMainWindow(nullptr, nullptr);
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZuApplication::startupHooks().saveViewDatabase();
    app.reset();
  }

  void press(Qt::Key p_key) {
    window->activateWindow();
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : single, p_key);
    QTest::qWait(20);
  }

  std::function<QStringList()> m_programCommandLine =
      ZuMainWidgetServices::instance().rawCommandLineArguments;
};

}  // namespace

// End, quit, start again: the view stands at the last page, at the zoom it had, whether the
// file came on the command line or from a second start, and whether the rulers were shown
// while reading. The document's own open action (first page) does not win over the place the
// reader left.
TEST_F(ReadingPositionWiring, EndQuitStartComesBackAtTheLastPageAndZoom) {
  struct Case {
    const char* name;
    Start first;  // the start that reads to the end
    Start again;  // the starts after it
    bool rulers;
  };
  const Case cases[] = {
      {"command line", CommandLine, CommandLine, false},
      {"command line, rulers", CommandLine, CommandLine, true},
      {"hand-over", HandOver, HandOver, false},
      {"hand-over, rulers", HandOver, HandOver, true},
      // The name in the current folder is the file's whole path to the store.
      {"name on the command line, then hand-over", RelativeCommandLine, HandOver, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(viewDatabasePath());
    ASSERT_NO_FATAL_FAILURE(start(c.first));
    EXPECT_EQ(single->viewState().actualPage, 0) << "a first opening follows the open action";
    if (c.rulers)
      mainWidget->commandManager()->executeCommand(ZuCommandIds::RulersVisible);
    single->changeZoom(1, 1.5, nullptr, false);
    press(Qt::Key_End);
    const ZuPDFViewState left = single->viewState();
    ASSERT_EQ(left.actualPage, kPages - 1) << "End goes to the last page";
    ASSERT_DOUBLE_EQ(left.zoom, 1.5);
    ASSERT_NO_FATAL_FAILURE(quit());
    const ZuPDFViewState* stored =
        ZuPDFViewStateStore::instance().find(QString::fromStdString(path));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->actualPage, kPages - 1);

    ASSERT_NO_FATAL_FAILURE(start(c.again));
    const ZuPDFViewState back = single->viewState();
    EXPECT_EQ(back.actualPage, kPages - 1);
    EXPECT_DOUBLE_EQ(back.zoom, 1.5);
    // Nothing moves it once the window has painted either, and the next end stores it again.
    QTest::qWait(200);
    EXPECT_EQ(single->viewState().actualPage, kPages - 1);
    ASSERT_NO_FATAL_FAILURE(quit());
    stored = ZuPDFViewStateStore::instance().find(QString::fromStdString(path));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->actualPage, kPages - 1);
    ASSERT_NO_FATAL_FAILURE(start(c.again));
    EXPECT_EQ(single->viewState().actualPage, kPages - 1);
    ASSERT_NO_FATAL_FAILURE(quit());
  }
}
