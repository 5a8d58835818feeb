/*
 * Tests the update check, its dialog and the news against a test updater in a temporary program
 * folder, which ends with a chosen exit code and leaves a record of its calls. ZuUpdateHelper
 * builds the command lines and turns exit codes into questions and results, ZuUpdateWidget shows
 * them as a status and a button, and ZuUpdateNewsHelper fetches, filters and sorts the news.
 * Dialogs and message boxes block their caller, so the answerer or timer that operates them has to
 * be in place before the call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "services/zuownprograms.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zuupdatehelper.h"
#include "shell/zuupdatenewshelper.h"
#include "shell/zuupdatewidget.h"
#include "tests/shell/shelltesthelpers.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// An application with a store of its own and a program folder the updater is looked up in.
class UpdateTest : public ::testing::Test {
 protected:
  // The working directory is noted before the change, as TearDown returns to it. The program
  // folder is process-wide too and is reset there.
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_previous = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    ZuOwnPrograms::setProgramFolder(m_dir.path());
    m_app.locateFolders();
    m_app.adoptSettings(new ZuSettings(m_dir.filePath("settings.json")));
  }
  void TearDown() override {
    ZuOwnPrograms::setProgramFolder(QString());
    QDir::setCurrent(m_previous);
  }

  QString folder() const { return m_dir.path(); }
  ZuUpdateHelper* helper() { return ZuUpdateHelper::instance(); }

  // Members are destroyed in reverse order, so the application goes first and the folder with its
  // settings file after it.
  QTemporaryDir m_dir;
  QString m_previous;
  ZuApplication m_app;
};

// The five flags arrive as the last five arguments, here 0 1 1 0 0.
QStringList checkModeArguments() {
  return ZuUpdateHelper::instance()->updaterArguments(false, true, true, false, false);
}

// An entry counts if it is html and has a numeric version, a language and a text, also inside a
// group; the refused ones each miss one of these points. English leaves 2.11, 2.10.008 and 2.9,
// German leaves 2.12.
const char kNews[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ALL_NEWS>
  <NEWS for-version="2.9" format="html" lang="en-EN">old fixes</NEWS>
  <GROUP>
    <NEWS for-version="2.11" format="html" lang="en-EN">newer things</NEWS>
  </GROUP>
  <NEWS for-version="2.10.008" format="html" lang="en-EN">this version</NEWS>
  <NEWS for-version="2.12" format="html" lang="de-DE">deutsche Hinweise</NEWS>
  <NEWS for-version="2.13" format="text" lang="en-EN">plain text</NEWS>
  <NEWS for-version="2.x" format="html" lang="en-EN">bad version</NEWS>
  <NEWS for-version="" format="html" lang="en-EN">empty version</NEWS>
  <NEWS format="html" lang="en-EN">no version</NEWS>
  <NEWS for-version="2.14" lang="en-EN">no format</NEWS>
  <NEWS for-version="2.15" format="html">no language</NEWS>
  <NEWS for-version="2.16" format="html" lang="en-EN"></NEWS>
</ALL_NEWS>
)";

}  // namespace

TEST_F(UpdateTest, CommandLinesOfTheUpdater) {
  const QStringList check = checkModeArguments();
  ASSERT_EQ(check.size(), 9);
  EXPECT_EQ(check[0], QStringLiteral("PDF Quillmark Plus 2"));
  EXPECT_EQ(check[1], QCoreApplication::applicationDirPath());
  EXPECT_EQ(check[2], QStringLiteral("test_shell"));
  EXPECT_EQ(check[3],
            QStringLiteral("https://update.zu-software.example/quillmark2/updateHistory.zuhist"));
  EXPECT_EQ(check.mid(4), (QStringList{"0", "1", "1", "0", "0"}));
  EXPECT_EQ(helper()->newsUrl(),
            QStringLiteral("https://update.zu-software.example/quillmark2/updateNews.xml"));

  const bool flags[6] = {true, true, true, false, true, false};
  EXPECT_EQ(ZuUpdateHelper::downloadArguments("https://a/b.xml", "/tmp/b.xml", flags),
            (QStringList{"--download-file", "https://a/b.xml", "/tmp/b.xml", "1", "1", "1", "0",
                         "1", "0"}));

  // The updater is looked up under the program's folder.
  EXPECT_TRUE(helper()->updaterPath().isEmpty());
  // The empty result above must not be remembered, or the updater installed now would stay
  // unfound.
  const QString path = installTestUpdater(folder(), 19);
  EXPECT_EQ(helper()->updaterPath(), path);
  EXPECT_EQ(helper()->checkForUpdates(), 19);
  ASSERT_EQ(testUpdaterCalls(folder()).size(), 1);
  EXPECT_EQ(testUpdaterCalls(folder())[0], checkModeArguments());
}

// Each exit code of the check at start-up gives its question or nothing.
TEST_F(UpdateTest, CheckAtStartByExitCode) {
  // Codes 21 to 23 raise the question, and Yes is the one answer in the table that hands over to
  // the updater and sets quit. No, Cancel and the answer 0 count as declined. Other codes come
  // back as they are, even 99.
  const struct {
    int exitCode;
    int answer;  // button pressed when a question comes
    bool asks;
    int result;
    bool quit;
  } cases[] = {
      {1, 0, false, 1, false},
      {19, 0, false, 19, false},
      {20, 0, false, 20, false},
      {21, ZuMessageBox::No, true, ZuUpdateHelper::Declined, false},
      {22, ZuMessageBox::Cancel, true, ZuUpdateHelper::Declined, false},
      {22, 0, true, ZuUpdateHelper::Declined, false},
      {23, ZuMessageBox::Yes, true, ZuUpdateHelper::TakenOver, true},
      {99, 0, false, 99, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exitCode);
    // The record of the round before has to go, or its calls would be counted in this one.
    QFile::remove(folder() + "/tools/updater/calls.txt");
    installTestUpdater(folder(), c.exitCode);
    MessageBoxAnswerer answerer(c.answer);
    // Starts as true, so the false cases prove that the function writes the flag itself.
    bool quit = true;
    EXPECT_EQ(helper()->checkForUpdatesAtStart(&quit, nullptr), c.result);
    EXPECT_EQ(quit, c.quit);
    ASSERT_EQ(answerer.count(), c.asks ? 1 : 0);
    if (c.asks) {
      EXPECT_EQ(answerer.titles()[0], QStringLiteral("PDF Quillmark Plus 2"));
      EXPECT_TRUE(
          answerer.texts()[0].startsWith("A newer version of the application is available."));
    }
    // The install run is left running: its call arrives a little later.
    const int expectedCalls = c.result == ZuUpdateHelper::TakenOver ? 2 : 1;
    ASSERT_TRUE(waitFor([&]() { return testUpdaterCalls(folder()).size() == expectedCalls; }));
    EXPECT_EQ(testUpdaterCalls(folder())[0], checkModeArguments());
    if (expectedCalls == 2) {
      // The install run has just the last flag set, the check run the second and third.
      EXPECT_EQ(testUpdaterCalls(folder())[1],
                helper()->updaterArguments(false, false, false, false, true));
    }
  }
}

TEST_F(UpdateTest, MissingUpdaterAsksNothing) {
  MessageBoxAnswerer answerer(ZuMessageBox::Yes);
  bool quit = true;
  EXPECT_EQ(helper()->checkForUpdatesAtStart(&quit, nullptr), ZuUpdateHelper::NoUpdater);
  EXPECT_FALSE(quit);
  // Quit must stay false although Yes was pressed: with no updater to take over, the program would
  // end for nothing.
  EXPECT_EQ(helper()->installUpdate(&quit, nullptr), ZuUpdateHelper::NoUpdater);
  EXPECT_EQ(answerer.count(), 1);  // the install question itself; Yes finds no updater
  EXPECT_FALSE(quit);
}

// The update dialog's status for each result, and its install button.
TEST_F(UpdateTest, DialogStatusByExitCode) {
  // Code 20 reports a newer version but keeps the button on checking, as that version cannot come
  // through the updater. Code 5 and a missing updater look the same to the user.
  const struct {
    int exitCode;  // -1: no updater
    const char* status;
    bool install;
  } cases[] = {
      {19, "No updates available. The program is up to date.", false},
      {20,
       "A newer version of the program is available. However, this must be installed and is not "
       "available via the automatic update.",
       false},
      {21, "An update to a newer version of the program is available.", true},
      {23, "An update to a newer version of the program is available.", true},
      {1, "Checking for updates canceled.", false},
      {5, "Checking for updates failed.", false},
      {-1, "Checking for updates failed.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exitCode);
    // The rounds share one program folder, so a missing updater has to be made by deleting what
    // earlier rounds installed.
    if (c.exitCode >= 0)
      installTestUpdater(folder(), c.exitCode);
    else
      QDir(folder() + "/tools").removeRecursively();
    ZuUpdateWidget widget;
    widget.checkForUpdates();
    EXPECT_EQ(widget.statusLabel()->text(), QString::fromLatin1(c.status));
    EXPECT_EQ(widget.actionButton()->property("install").toBool(), c.install);
    EXPECT_EQ(widget.actionButton()->text(), c.install ? QStringLiteral("Install update")
                                                       : QStringLiteral("Check for updates again"));
  }
}

TEST_F(UpdateTest, DialogInstallsAndEnds) {
  installTestUpdater(folder(), 22);
  bool installStarted = false;
  bool sawStatus = false;
  MessageBoxAnswerer answerer([](ZuMessageBox*) { return int(ZuMessageBox::Yes); });
  // Once the dialog has checked, its install button is pressed.
  QTimer press;
  // execDialog blocks until the dialog ends, so a timer works the dialog from within its event
  // loop. It polls because the moment at which the check is done is not known.
  press.setInterval(30);
  QObject::connect(&press, &QTimer::timeout, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* widget = top->findChild<ZuUpdateWidget*>();
      if (!widget || !widget->isVisible() || !widget->actionButton()->property("install").toBool())
        continue;
      sawStatus = widget->statusLabel()->text().startsWith("An update");
      // Stopped before the click: the click opens a message box with an event loop of its own, in
      // which a running timer would come here and click again.
      press.stop();
      widget->actionButton()->click();
    }
  });
  press.start();
  ZuUpdateWidget::execDialog(nullptr, &installStarted);
  EXPECT_TRUE(sawStatus);
  EXPECT_TRUE(installStarted);
  ASSERT_EQ(answerer.count(), 1);
  EXPECT_EQ(answerer.texts()[0],
            QStringLiteral(
                "The application will be closed in order to install the update.\n\nContinue?"));
  // The first recorded call is the check, the second the install run, which may be recorded after
  // the dialog has returned.
  ASSERT_TRUE(waitFor([&]() { return testUpdaterCalls(folder()).size() == 2; }));
  EXPECT_EQ(testUpdaterCalls(folder())[1].mid(4), (QStringList{"0", "0", "0", "0", "1"}));
}

TEST_F(UpdateTest, DialogCheckBoxWritesAtOnce) {
  installTestUpdater(folder(), 19);
  ZuSettings* settings = m_app.settings();
  settings->setValue("app/check_for_updates_on_start", true);
  // The box takes its state from the settings when the dialog is built, so the value is set first.
  // Each click must reach the settings while the dialog is still open.
  ZuUpdateWidget widget;
  EXPECT_TRUE(widget.checkOnStartCheckBox()->isChecked());
  widget.checkOnStartCheckBox()->click();
  EXPECT_FALSE(settings->value("app/check_for_updates_on_start").toBool());
  widget.checkOnStartCheckBox()->click();
  EXPECT_TRUE(settings->value("app/check_for_updates_on_start").toBool());
}

TEST(UpdateNewsTest, EntriesAcceptedAndSorted) {
  const auto english = ZuUpdateNewsHelper::parseNews(QString::fromUtf8(kNews), "en-EN");
  QStringList bodies;
  for (const auto& item : english)
    bodies << item->body;
  // Newest first, with the parts of a version compared as numbers: a comparison as text would put
  // 2.9 on top.
  EXPECT_EQ(bodies, (QStringList{"newer things", "this version", "old fixes"}));
  ASSERT_FALSE(english.isEmpty());
  EXPECT_EQ(english[0]->header,
            QStringLiteral("<P STYLE=\"background-color:#CED7E2;color:#000036;padding:5px;\"><B>"
                           "Version&nbsp;2.11</B></P>"));
  const auto german = ZuUpdateNewsHelper::parseNews(QString::fromUtf8(kNews), "de-DE");
  ASSERT_EQ(german.size(), 1);
  EXPECT_EQ(german[0]->body, QStringLiteral("deutsche Hinweise"));
  EXPECT_EQ(ZuUpdateNewsHelper::languageTag("de"), QStringLiteral("de-DE"));
  EXPECT_EQ(ZuUpdateNewsHelper::languageTag("fr"), QStringLiteral("en-EN"));
  // The entry itself is complete; it is refused because the root element is not ALL_NEWS.
  EXPECT_TRUE(ZuUpdateNewsHelper::parseNews("<OTHER><NEWS for-version=\"3\" format=\"html\" "
                                            "lang=\"en-EN\">x</NEWS></OTHER>",
                                            "en-EN")
                  .isEmpty());
  EXPECT_TRUE(ZuUpdateNewsHelper::parseNews("not xml", "en-EN").isEmpty());
}

// The news come through the updater from the update server (here one on 127.0.0.1).
TEST_F(UpdateTest, NewsDownloadedAndShownFoldedForTheRunningVersion) {
  installTestUpdater(folder(), 19);
  LocalHttpServer server("/quillmark2/updateNews.xml", QByteArray(kNews));
  // The updater is a process of its own and inherits the environment at its start, so the address
  // has to be set before readNews. The recorded call still names the regular news address.
  qputenv("ZU_STANDIN_SERVER", server.address().toUtf8());

  QList<QSharedPointer<ZuUpdateNewsHelper::News>> news;
  ZuUpdateNewsHelper::instance()->readNews(news, "en-EN");
  ASSERT_EQ(news.size(), 3);
  EXPECT_EQ(server.requestedPaths(), QStringList{"/quillmark2/updateNews.xml"});
  const QList<QStringList> calls = testUpdaterCalls(folder());
  ASSERT_EQ(calls.size(), 1);
  EXPECT_EQ(calls[0],
            (QStringList{"--download-file", ZuUpdateHelper::instance()->newsUrl(),
                         m_app.appDataFilePath("updateNews.xml"), "1", "1", "1", "0", "1", "0"}));

  QString newText, oldText, foldBefore, foldAfter;
  bool oldHiddenFirst = false, oldShownAfter = false;
  QString title;
  // showNewsForCurrentVersion blocks until its window closes. The zero timer fires once an event
  // loop runs; the lambda then reads the labels, unfolds the old part and presses the close
  // button, and the results are checked after the call has returned.
  QTimer::singleShot(0, [&]() {
    waitFor([&]() {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* widget = top->findChild<ZuUpdateNewsWidget*>();
        if (!widget || !top->isVisible())
          continue;
        title = top->windowTitle();
        newText = widget->newTextLabel()->text();
        oldText = widget->oldTextLabel() ? widget->oldTextLabel()->text() : QString();
        oldHiddenFirst = widget->oldTextLabel() && !widget->oldTextLabel()->isVisible();
        foldBefore = widget->foldLinkLabel()->text();
        emit widget->foldLinkLabel()->linkActivated("fold-unfold");
        foldAfter = widget->foldLinkLabel()->text();
        oldShownAfter = widget->oldTextLabel()->isVisible();
        widget->findChild<QPushButton*>("closeButton")->click();
        return true;
      }
      return false;
    });
  });
  ZuUpdateNewsHelper::instance()->showNewsForCurrentVersion(nullptr);
  EXPECT_EQ(title, QStringLiteral("Hints on changes - PDF Quillmark Plus 2"));
  // The split is at the running version: 2.11 is above it and new, while 2.10.008 itself counts as
  // old together with 2.9.
  EXPECT_TRUE(newText.contains("newer things"));
  EXPECT_FALSE(newText.contains("this version"));
  EXPECT_LT(oldText.indexOf("this version"), oldText.indexOf("old fixes"));
  // indexOf gives -1 for a missing text, which could pass the comparison above, so its presence is
  // checked too.
  EXPECT_GE(oldText.indexOf("this version"), 0);
  EXPECT_TRUE(oldHiddenFirst);
  EXPECT_TRUE(oldShownAfter);
  EXPECT_TRUE(foldBefore.contains("Show all hints on changes"));
  EXPECT_TRUE(foldAfter.contains("Show only new hints on changes"));
  qunsetenv("ZU_STANDIN_SERVER");

  // No news file: nothing is shown and nothing waits.
  QFile::remove(m_app.appDataFilePath("updateNews.xml"));
  // This call has to return by itself, as no timer is set that would close a window.
  ZuUpdateNewsHelper::instance()->showAllNews(nullptr);
}

// The Updates window opens over the main window, not at a corner of the screen; a main
// window at the screen's edge keeps the Updates window wholly on the screen.
TEST(UpdateWindowTest, OpensOverTheMainWindow) {
  // The second window hangs over the upper left edge: its centre is near (-50, 0), so a 300 x 200
  // window centred there would begin near (-200, -100) and has to be pushed onto the screen. The
  // real screen decides which check applies, since a small one cannot hold the first window
  // either.
  for (const QRect& main : {QRect(200, 150, 800, 500), QRect(-300, -200, 500, 400)}) {
    QWidget mainWindow;
    mainWindow.setGeometry(main);
    mainWindow.show();
    // Declared after its parent, so it is destroyed first; the parent would otherwise delete a
    // child that lives on the stack.
    QWidget updates(&mainWindow, Qt::Window);
    updates.resize(300, 200);
    updates.show();
    ZuUpdateWidget::placeOverParent(&updates, &mainWindow);
    const QRect area = mainWindow.screen()->availableGeometry();
    if (area.contains(mainWindow.frameGeometry())) {
      EXPECT_LE((updates.frameGeometry().center() - mainWindow.frameGeometry().center())
                    .manhattanLength(),
                2);
    } else {
      EXPECT_TRUE(area.contains(updates.frameGeometry()));
    }
  }
}

// The Updates window as the program opens it, a title-bar window of its own, over the
// program's title-bar main window: centred over it.
TEST_F(UpdateTest, DialogOpensCentredOverTheProgramsWindow) {
  installTestUpdater(folder(), 19);
  ZuCustomTitlebarWindow mainWindow;
  mainWindow.setCentralWidget(new QWidget(&mainWindow));
  mainWindow.setGeometry(QRect(60, 50, 640, 480));
  mainWindow.show();
  // The main window has to be on the screen first, or the dialog might be centred over a position
  // that still changes.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
  QRect seen;
  int checks = 0;
  QTimer look;
  // Each 30 ms the timer looks for the window by its object name. Four sightings are let pass and
  // the fifth, some 120 ms after the first, is measured.
  look.setInterval(30);
  QObject::connect(&look, &QTimer::timeout, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top->objectName() != QLatin1String("updateWindow") || !top->isVisible())
        continue;
      // Looked at after the window has settled, as the user sees it.
      if (++checks < 5)
        return;
      seen = top->frameGeometry();
      look.stop();
      top->close();
    }
  });
  look.start();
  ZuUpdateWidget::execDialog(&mainWindow, nullptr);
  ASSERT_TRUE(seen.isValid()) << "the Updates window was shown";
  EXPECT_LE((seen.center() - mainWindow.frameGeometry().center()).manhattanLength(), 2)
      << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height() << " over "
      << mainWindow.frameGeometry().x() << "," << mainWindow.frameGeometry().y() << " "
      << mainWindow.frameGeometry().width() << "x" << mainWindow.frameGeometry().height();
}
