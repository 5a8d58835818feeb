/*
 * Tests how the program starts and ends. The small tests feed helpers with tables of input and
 * expected output, or give a ZuApplication a settings file in a temporary folder. The large one
 * registers hooks and a main widget factory, runs init, opens the main window, receives command
 * lines through the hand-over block, then shuts down with work in flight. Default locale, working
 * directory, program folder, hooks and factory belong to the whole process, so tests that change
 * them put them back at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutexLocker>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include "shell/zusharedblock.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "services/zuappfolders.h"
#include "services/zuasynctask.h"
#include "services/zuguiutils.h"
#include "services/zuhandoverblock.h"
#include "services/zuownprograms.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "shell/zusplashscreen.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/shell/shelltesthelpers.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// The vector's storage serves as argv without a closing null pointer, so the called function has
// to go by the count. It must not write to the literals behind the const_cast either.
std::vector<QByteArray> qtArgs(std::vector<const char*> p_argv) {
  return ZuMain::qtArguments(int(p_argv.size()), const_cast<char**>(p_argv.data()));
}

// A main widget as the start sees it, holding documents and working on them as the real one
// does: a render thread over the first document and an outside task.
class TestMainWidget : public QWidget, public ZuMainWidgetInterface {
 public:
  QWidget* widget() override { return this; }
  void buildTitleBarQuickAccess(ZuCustomTitlebarWindow* p_window) override {
    titlebarWindow = p_window;
  }
  void onCustomTitlebarWindowWindowClosing(bool& p_preventClose) override {
    ++closingCount;
    p_preventClose = vetoClose;
  }
  void openCommandLineFiles(const QStringList& p_arguments) override { commandLine = p_arguments; }
  // Recorded before the wait, so the list shows the order of arrival even if the next hand-over is
  // delivered from inside the nested loop.
  void openFilesFromOtherInstance(const QStringList& p_arguments, bool p_bringToFront) override {
    handOvers << p_arguments;
    broughtToFront = p_bringToFront;
    if (!secondHandOverWhileOpening)
      return;
    // Opening waits in a nested event loop (as in a message box) while another start hands
    // its command line over: that start must not wait for the user; its files come next.
    // The other start is another process: here a thread, which waits until the block is read.
    secondHandOverWhileOpening = false;
    // The flag is cleared before this, since a nested call that came here again would assign to a
    // thread that is still joinable, which ends the process through std::terminate.
    secondStart = std::thread([]() {
      ZuHandOverCommandLine(nullptr, {"/x/PDFQuillmark2", "c.pdf"});
    });
    QEventLoop loop;
    // With the hand-over timer ticking each 100 ms, 400 ms leave room for about four ticks while
    // the first call has not returned.
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    nestedLoopDone = true;
  }

  // Threads are joined before anything they use goes away: destroying a joinable std::thread
  // terminates the process, and the renderer reads documents until it has ended. Without
  // stopRendering set first, its join would wait forever.
  ~TestMainWidget() override {
    if (secondStart.joinable())
      secondStart.join();
    stopRendering = true;
    if (renderer.joinable())
      renderer.join();
    task.reset();
    documents.clear();
  }

  void open(const QString& p_path) {
    documents.push_back(std::make_unique<ZuPDFDocument>(p_path, QString()));
  }
  // Needs at least one open document. The vector is read without a lock, so no document may be
  // added or removed until the thread has been joined. A round counts when a page came and its
  // image is not null.
  void startRendering() {
    renderer = std::thread([this]() {
      while (!stopRendering) {
        QSharedPointer<ZuPDFPage> page = documents.front()->page(0);
        if (page && !page->render(2.0, 0, nullptr, true, false, false).isNull())
          ++renders;
      }
    });
  }

  ZuCustomTitlebarWindow* titlebarWindow = nullptr;
  int closingCount = 0;
  bool vetoClose = false;
  QStringList commandLine;
  QList<QStringList> handOvers;
  bool broughtToFront = false;
  bool secondHandOverWhileOpening = true;
  bool nestedLoopDone = false;
  std::thread secondStart;
  std::vector<std::unique_ptr<ZuPDFDocument>> documents;
  std::unique_ptr<ZuAsyncTask> task;
  std::thread renderer;
  // Atomic because the render thread shares these two with the test's thread.
  std::atomic<bool> stopRendering{false};
  std::atomic<int> renders{0};
};

}  // namespace

// Arguments that begin with a dash are dropped wherever they stand, so Qt cannot take the trailing
// -platform as an option of its own. Six go in, three come out.
TEST(StartUpTest, ArgumentsThatReachQt) {
  const auto args = qtArgs({"/opt/q/PDFQuillmark2", "-x", "a.pdf", "-y", "b c.pdf", "-platform"});
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[0], QByteArray("/opt/q/PDFQuillmark2"));
  EXPECT_EQ(args[1], QByteArray("a.pdf"));
  EXPECT_EQ(args[2], QByteArray("b c.pdf"));
  EXPECT_EQ(qtArgs({"/p"}).size(), 1u);
}

TEST(StartUpTest, MainWindowGeometryFromTheRatios) {
  const QRect area(0, 40, 1280, 760);
  // The ratios are limited to the whole area above and to 100 pixels below, and the result is
  // centred on (640, 420), the middle of the area. For 0.05 x 0.5 the width 64 rises to 100 and
  // the height is 380, so the corner is (590, 230).
  const struct {
    double width, height;
    QRect expected;
  } cases[] = {
      {0.7, 0.7, QRect(640 - 448, 420 - 266, 896, 532)},
      {1.5, 1.0, QRect(0, 40, 1280, 760)},
      {-0.2, 0.0, QRect(640 - 50, 420 - 50, 100, 100)},
      {0.05, 0.5, QRect(640 - 50, 420 - 190, 100, 380)},
      {0.5001, 0.3333, QRect(640 - 320, 420 - 126, 640, 253)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    EXPECT_EQ(ZuMain::mainWindowGeometry(area, c.width, c.height), c.expected);
  }
}

TEST(StartUpTest, ScreenFactorsAndLanguageChoice) {
  EXPECT_EQ(ZuApplication::clampedDpi(40), 72.0);
  EXPECT_EQ(ZuApplication::clampedDpi(600), 500.0);
  EXPECT_EQ(ZuApplication::clampedDpi(96), 96.0);

  // The setting wins if that language is available, then the system's language. With neither, de
  // is taken although en stands before it, and without de the first entry. An empty list gives an
  // empty string.
  const struct {
    QStringList available;
    const char* setting;
    const char* system;
    const char* chosen;
  } cases[] = {
      {{"en", "de", "fr"}, "fr", "de", "fr"}, {{"en", "de", "fr"}, "", "fr", "fr"},
      {{"en", "de"}, "it", "es", "de"},       {{"en"}, "it", "es", "en"},
      {{"fr", "pl"}, "", "es", "fr"},         {{}, "de", "de", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(ZuApplication::chooseLanguage(c.available, c.setting, c.system),
              QLatin1String(c.chosen));
  }
}

// The locale numbers are shown in: the system's while it speaks the chosen language (its
// country's conventions stay), else the language the user set.
TEST(StartUpTest, NumberLocaleFollowsTheSystemOrTheChosenLanguage) {
  const QLocale swiss(QLocale::German, QLocale::Switzerland);
  const QLocale american(QLocale::English, QLocale::UnitedStates);
  // Swiss German writes a decimal point and plain German a comma, so the last column tells which
  // locale came back. The unknown code xx counts as no choice and leaves the system's locale.
  const struct {
    const char* setting;
    QLocale system;
    QLocale::Language language;
    QChar point;
  } cases[] = {
      {"", american, QLocale::English, '.'},
      {"", swiss, QLocale::German, '.'},
      {"de", swiss, QLocale::German, '.'},
      {"de", american, QLocale::German, ','},
      {"en", QLocale(QLocale::German), QLocale::English, '.'},
      {"xx", QLocale(QLocale::German), QLocale::German, ','},
      {"", QLocale::c(), QLocale::C, '.'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " on " + c.system.name().toStdString());
    const QLocale chosen = ZuApplication::numberLocale(QLatin1String(c.setting), c.system);
    EXPECT_EQ(chosen.language(), c.language);
    EXPECT_EQ(chosen.decimalPoint(), c.point);
  }
}

// Reading the translations sets the locale every number is shown in.
TEST(StartUpTest, TheLanguageSettingSetsTheProgramsLocale) {
  // loadTranslations changes the default locale of the whole process, so a copy is kept for the
  // end. The checks between are EXPECTs, which let the test reach that line after a failure.
  const QLocale before;
  ZuApplication app;
  QTemporaryDir dir;
  app.adoptSettings(new ZuSettings(dir.filePath("settings.json")));
  app.settings()->setValue(QStringLiteral("language/code"), QStringLiteral("de"));
  app.loadTranslations();
  EXPECT_EQ(QLocale().language(), QLocale::German);
  EXPECT_EQ(ZuGuiUtils::formatShownNumber(2.5, 'h', 4), QStringLiteral("2,5000"));
  app.settings()->setValue(QStringLiteral("language/code"), QStringLiteral("en"));
  app.loadTranslations();
  EXPECT_EQ(QLocale().language(), QLocale::English);
  EXPECT_EQ(ZuGuiUtils::formatShownNumber(2.5, 'h', 4), QStringLiteral("2.5000"));
  QLocale::setDefault(before);
}

TEST(StartUpTest, UndoBudgetFromInstalledMemory) {
  ZuApplication app;
  QTemporaryDir dir;
  app.adoptSettings(new ZuSettings(dir.filePath("settings.json")));
  const double installed = double(ZuGuiUtils::installedMemoryBytes());
  // Percentages are held between 1 and 100: 0 and -3 count as 1, 250 counts as 100. With 16 GiB
  // installed, 25 percent would be 4294967296 bytes.
  const struct {
    int percent;
    double share;
  } cases[] = {{0, 0.01}, {1, 0.01}, {25, 0.25}, {100, 1.0}, {250, 1.0}, {-3, 0.01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    app.settings()->setValue("undo_redo/global_max_mem_rel_to_ram", c.percent);
    app.recomputeUndoMemoryBudget();
    EXPECT_EQ(app.undoRedoGlobalLimiter()->maxMemory, qint64(c.share * installed));
  }
}

TEST(StartUpTest, RecentFiles) {
  ZuApplication app;
  QTemporaryDir dir;
  app.adoptSettings(new ZuSettings(dir.filePath("settings.json")));
  // One string holds the list, with | between the paths. Reading skips the empty parts but keeps
  // the double /a.pdf; adding a file removes doubles and puts its path in front.
  app.settings()->setValue("doc_history/list", "/a.pdf||/b.pdf|/a.pdf|/c.pdf|");
  EXPECT_EQ(app.recentFiles(), (QStringList{"/a.pdf", "/b.pdf", "/a.pdf", "/c.pdf"}));
  app.addRecentFile("/c.pdf");
  EXPECT_EQ(app.settings()->value("doc_history/list").toString(),
            QStringLiteral("/c.pdf|/a.pdf|/b.pdf"));
  app.removeRecentFile("/A.pdf");
  EXPECT_EQ(app.recentFiles(), (QStringList{"/c.pdf", "/a.pdf", "/b.pdf"})) << "case-sensitive";
  app.removeRecentFile("/a.pdf");
  EXPECT_EQ(app.recentFiles(), (QStringList{"/c.pdf", "/b.pdf"}));
  // The newest path comes first and the list is cut at its end. With f24 first and f5 last, 20
  // entries remain, so f0 to f4 and the older paths have dropped out.
  for (int i = 0; i < 25; ++i)
    app.addRecentFile(QStringLiteral("/f%1.pdf").arg(i));
  EXPECT_EQ(app.recentFiles().size(), ZuApplication::MaxRecentFiles);
  EXPECT_EQ(app.recentFiles().first(), QStringLiteral("/f24.pdf"));
  EXPECT_EQ(app.recentFiles().last(), QStringLiteral("/f5.pdf"));
  app.clearRecentFiles();
  EXPECT_TRUE(app.recentFiles().isEmpty());
  EXPECT_EQ(app.settings()->value("doc_history/list").toString(), QString());
}

TEST(StartUpTest, SplashMessagesOfTheFontStep) {
  struct Probe : ZuApplication::SplashProgressReporting {
    using SplashProgressReporting::report;
    using SplashProgressReporting::SplashProgressReporting;
  };
  ZuSplashScreen splash;
  Probe progress(&splash, "Loading fonts");
  EXPECT_TRUE(progress.isLazy());
  QStringList messages;
  // The dots run in a cycle of five, from none to four, and the first report shows four. Seven
  // reports show the wrap: the sixth message equals the first.
  for (int i = 0; i < 7; ++i) {
    progress.report();
    messages << splash.splashWidget()->message();
  }
  EXPECT_EQ(messages, (QStringList{"Loading fonts ....", "Loading fonts ", "Loading fonts .",
                                   "Loading fonts ..", "Loading fonts ...", "Loading fonts ....",
                                   "Loading fonts "}));
  Probe silent(nullptr, "Loading fonts");
  silent.report();
  EXPECT_TRUE(silent.lastMessage().isEmpty());
}

TEST(StartUpTest, WindowStateWrittenBack) {
  ZuApplication app;
  QTemporaryDir dir;
  app.adoptSettings(new ZuSettings(dir.filePath("settings.json")));
  ZuCustomTitlebarWindow window;
  const QRect area = window.availableScreenGeometry();
  // Sizes are stored as shares of the available screen area, so half the width comes back as about
  // 0.5. The tolerance takes up the whole-pixel division.
  window.setGeometry(area.x(), area.y(), area.width() / 2, area.height() / 4);
  window.show();
  ZuMain::storeWindowState(&app, &window);
  EXPECT_FALSE(app.settings()->value("window/maximized").toBool());
  EXPECT_NEAR(app.settings()->value("window/rel_width").toDouble(), 0.5, 0.01);
  EXPECT_NEAR(app.settings()->value("window/rel_height").toDouble(), 0.25, 0.01);

  // A maximized window stores the fixed ratios 0.7 x 0.7 in place of its own size, which nearly
  // fills the screen.
  window.showCustomMaximized();
  ZuMain::storeWindowState(&app, &window);
  EXPECT_TRUE(app.settings()->value("window/maximized").toBool());
  EXPECT_EQ(app.settings()->value("window/rel_width").toDouble(), 0.7);
  EXPECT_EQ(app.settings()->value("window/rel_height").toDouble(), 0.7);
}

// The whole start and shut-down in this process: every step in its order, the main window
// from the registered main widget, and a shut-down while documents are open, a page renders
// on another thread and an outside program runs.
TEST(StartUpTest, StartAndShutDownInOrder) {
  QTemporaryDir work;
  const QString previous = QDir::currentPath();
  QDir::setCurrent(work.path());
  ZuOwnPrograms::setProgramFolder(work.path());
  // Exit code 21 offers an update, so a check that ran in spite of its setting would show in the
  // recorded calls.
  installTestUpdater(work.path(), 21);

  QStringList steps;
  ZuSplashScreen* splash = new ZuSplashScreen();
  // The hooks refer to locals of this test, so they have to be replaced before it returns. Two of
  // them also note the splash message, which proves that the text is set before the step runs.
  ZuStartupHooks hooks;
  hooks.initFontLibrary = [&](ZuProgressReportInterface* p_progress) {
    steps << "fonts";
    EXPECT_NE(p_progress, nullptr);
    EXPECT_TRUE(ZuPDFLibrary::instance()->isStarted());
  };
  hooks.initScannerInterface = [&]() { steps << "scanner:" + splash->splashWidget()->message(); };
  hooks.loadViewDatabase = [&]() { steps << "load views:" + splash->splashWidget()->message(); };
  hooks.saveViewDatabase = [&]() { steps << "save views"; };
  hooks.closeScannerSession = [&]() { steps << "close scanner"; };
  // The font library is released while the PDF library still runs, the mirror of the start, where
  // the PDF library is up before the fonts load.
  hooks.releaseFontLibrary = [&]() {
    steps << "release fonts";
    EXPECT_TRUE(ZuPDFLibrary::instance()->isStarted());
  };
  ZuApplication::setStartupHooks(hooks);
  TestMainWidget* mainWidget = nullptr;
  ZuApplication::setMainWidgetFactory([&](QWidget*) { return mainWidget = new TestMainWidget; });

  // A settings file of an earlier run, with the update check switched off.
  const QString dataFolder = ZuAppFolders::locate().appData;
  QDir().mkpath(dataFolder);
  {
    // init reads this file, so it has to be on disk before. Its 10 percent shows up in the undo
    // budget, its 0.5 in the window's size.
    QFile file(dataFolder + "/settings.json");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"app/check_for_updates_on_start": false, "window/maximized": false,
                   "window/rel_width": 0.5, "window/rel_height": 0.5,
                   "undo_redo/global_max_mem_rel_to_ram": 10})");
  }

  auto app = std::make_unique<ZuApplication>();
  ASSERT_TRUE(app->init(splash));
  EXPECT_TRUE(app->startupProblems().isEmpty()) << app->startupProblems().join("\n").toStdString();
  EXPECT_EQ(steps, (QStringList{"fonts", "scanner:Loading scanner interface ...",
                                "load views:Loading view database ..."}));
  EXPECT_TRUE(testUpdaterCalls(work.path()).isEmpty()) << "the check is switched off";
  EXPECT_EQ(app->settings()->filePath(), dataFolder + "/settings.json");
  EXPECT_EQ(app->undoRedoGlobalLimiter()->maxMemory,
            qint64(0.1 * double(ZuGuiUtils::installedMemoryBytes())));
  ASSERT_NE(app->handOverBlock(), nullptr);
  EXPECT_EQ(app->handOverBlock()->size(), ZuHandOverBlock::Size);
  EXPECT_TRUE(app->handOverTimer()->isActive());
  EXPECT_EQ(app->handOverTimer()->interval(), 100);
  for (const QString& folder : {app->documentsFolder(), app->tempFolder()})
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();

  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  ASSERT_TRUE(window);
  ASSERT_NE(mainWidget, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("PDF Quillmark Plus 2"));
  EXPECT_EQ(window->centralWidget(), mainWidget);
  EXPECT_EQ(mainWidget->titlebarWindow, window.get());
  const QRect area = window->availableScreenGeometry();
  EXPECT_EQ(window->size(), ZuMain::mainWindowGeometry(area, 0.5, 0.5).size());

  // A hand-over in the block reaches the main widget at the timer's next tick.
  // The second start is another process, here a thread: it ends once the block was read.
  std::atomic<bool> handedOver{false};
  std::thread second([&handedOver]() {
    handedOver = ZuHandOverCommandLine(nullptr, {"/x/PDFQuillmark2", "a.pdf", "", "b.pdf"});
  });
  // The result is kept and asserted after both joins: a failed ASSERT returns at once, and leaving
  // with a joinable thread would terminate the process.
  const bool bothCame =
      waitFor([&]() { return mainWidget->nestedLoopDone && mainWidget->handOvers.size() == 2; });
  second.join();
  if (mainWidget->secondStart.joinable())
    mainWidget->secondStart.join();
  ASSERT_TRUE(bothCame);
  EXPECT_TRUE(handedOver) << "read by the running instance: the second start ends";
  EXPECT_EQ(mainWidget->handOvers[0], (QStringList{"/x/PDFQuillmark2", "a.pdf", "b.pdf"}));
  EXPECT_EQ(mainWidget->handOvers[1], (QStringList{"/x/PDFQuillmark2", "c.pdf"}));
  EXPECT_TRUE(mainWidget->broughtToFront);
  // The whole block is zero again once it has been read.
  const char* data = static_cast<const char*>(app->handOverBlock()->constData());
  EXPECT_EQ(std::count(data, data + ZuHandOverBlock::Size, 0), ZuHandOverBlock::Size);

  // Work in flight at the end: two documents, a render thread and a running outside program.
  const std::string pdf = testpdf::SimpleDocument(3);
  for (const char* name : {"one.pdf", "two.pdf"}) {
    testpdf::WriteFile(work.filePath(name).toStdString(), pdf);
    mainWidget->open(work.filePath(name));
    ASSERT_EQ(mainWidget->documents.back()->status(), ZuPDFDocument::Loaded);
  }
  mainWidget->startRendering();
  mainWidget->task = std::make_unique<ZuAsyncTask>(ZU_TEST_CHILD, QStringList{"ticks", "20"});
  mainWidget->task->start();
  ASSERT_TRUE(waitFor([&]() { return mainWidget->task->stdoutText().contains('\n'); }));
  // The second word of the child's first line is its process id. Text that is no number becomes 0,
  // and that must stop the test, as kill with process id 0 addresses the test's own process group.
  const qint64 childPid =
      mainWidget->task->stdoutText().section('\n', 0, 0).section(' ', 1, 1).toLongLong();
  ASSERT_GT(childPid, 0);
  ASSERT_TRUE(waitFor([&]() { return mainWidget->renders > 2; }));

  // The window closes as the user closes it, once the main widget lets it.
  mainWidget->vetoClose = true;
  window->close();
  EXPECT_TRUE(window->isVisible());
  mainWidget->vetoClose = false;
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(mainWidget->closingCount, 2);

  // The order counts: the state goes from the window to the settings, so both must still exist.
  // The window is destroyed before shutdown stops the PDF library, and then the application's
  // pointers to it are cleared.
  ZuMain::storeWindowState(app.get(), window.get());
  window.reset();
  app->setMainWindow(nullptr, nullptr);
  app->shutdown();
  EXPECT_EQ(steps.mid(3), (QStringList{"save views", "close scanner", "release fonts"}));
  EXPECT_FALSE(ZuPDFLibrary::instance()->isStarted());
  EXPECT_EQ(app->settings(), nullptr);
  EXPECT_EQ(app->handOverBlock(), nullptr);
  // Signal 0 sends nothing and just asks whether the process exists. An ended child that was not
  // waited for still exists, so this also proves that it was collected.
  EXPECT_TRUE(waitFor([&]() { return ::kill(pid_t(childPid), 0) != 0; }))
      << "the outside program still runs";

  QFile file(dataFolder + "/settings.json");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
  // The defaults are true, so a missing key fails here instead of passing as false.
  EXPECT_FALSE(stored.value("app/check_for_updates_on_start").toBool(true));
  EXPECT_FALSE(stored.value("window/maximized").toBool(true));
  EXPECT_NEAR(stored.value("window/rel_width").toDouble(), 0.5, 0.01);

  // A second shut-down finds nothing left to release.
  app->shutdown();
  EXPECT_EQ(steps.size(), 6);
  app.reset();
  delete splash;
  ZuApplication::setStartupHooks(ZuStartupHooks());
  ZuApplication::setMainWidgetFactory(nullptr);
  ZuOwnPrograms::setProgramFolder(QString());
  QDir::setCurrent(previous);
}

TEST(StartUpTest, TheSoundsAreCompiledInAndPlayingStaysSilentWithoutAudioOutput) {
  ZuApplication app;
  for (const char* path :
       {":sound/beeps/default.wav", ":sound/beeps/error.wav", ":sound/beeps/fail.wav",
        ":sound/beeps/warning.wav", ":sound/beeps/info.wav", ":sound/beeps/question.wav",
        ":sound/snapshot.wav"}) {
    SCOPED_TRACE(path);
    QFile file(QString::fromLatin1(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A WAVE file begins with RIFF, four bytes of size and WAVE, twelve bytes in all; the size is
    // not checked.
    const QByteArray head = file.read(12);
    EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE"));
  }
  // A test machine has no sound card: every index, and one out of range, returns quietly.
  for (int index = -1; index <= 7; ++index)
    app.playSound(index);
}
