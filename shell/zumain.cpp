#include "shell/zumain.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>
#include <clocale>
#include <csignal>
#include <cstring>
#include <memory>

#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zuguiutils.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zusplashscreen.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

Q_LOGGING_CATEGORY(zuStartup, "zu.startup", QtWarningMsg)

namespace {

int s_signalFds[2] = {-1, -1};
// The end asks the window again every 100 ms, 50 times. A nested loop without the engine lock
// gets the first 10 tries to end before the window closes from inside it; once 30 tries are
// left (after 2 s) a nested loop under the lock that is still open is told to end.
constexpr int TerminationTries = 50;
constexpr int TerminationRetryMs = 100;
constexpr int NestedLoopTries = 10;
constexpr int TerminationLoopTries = 30;

void onTerminationSignal(int) {
  const char byte = 1;
  if (s_signalFds[0] >= 0)
    (void)!::write(s_signalFds[0], &byte, 1);
}

}  // namespace

ZuMain::ZuMain() : QObject(nullptr) {}

ZuMain::~ZuMain() = default;

std::vector<QByteArray> ZuMain::qtArguments(int p_argc, char** p_argv) {
  std::vector<QByteArray> arguments;
  for (int i = 0; i < p_argc; ++i) {
    if (i > 0 && p_argv[i][0] == '-')
      continue;
    arguments.emplace_back(p_argv[i]);
  }
  return arguments;
}

QRect ZuMain::mainWindowGeometry(const QRect& p_available, double p_relWidth, double p_relHeight) {
  const double relWidth = qBound(0.0, p_relWidth, 1.0);
  const double relHeight = qBound(0.0, p_relHeight, 1.0);
  const int width = int(qMax(100.0, p_available.width() * relWidth));
  const int height = int(qMax(100.0, p_available.height() * relHeight));
  // The exact centre: QRect::center() lies half a pixel up and left of it.
  const int centerX = p_available.x() + p_available.width() / 2;
  const int centerY = p_available.y() + p_available.height() / 2;
  return QRect(centerX - width / 2, centerY - height / 2, width, height);
}

void ZuMain::storeWindowState(ZuApplication* p_app, ZuCustomTitlebarWindow* p_window) {
  if (!p_app || !p_app->settings() || !p_window)
    return;
  const QRect geometry = p_window->geometry();
  const QRect available = p_window->availableScreenGeometry();
  const bool maximized =
      (p_window->customWindowState() & ZuResizeableTitlebarlessWindow::Maximized) != 0;
  ZuSettings* settings = p_app->settings();
  settings->setValue(QStringLiteral("window/maximized"), maximized);
  double relWidth = 0.7;
  double relHeight = 0.7;
  if (!maximized) {
    relWidth = available.width() > 0
                   ? qBound(0.0, double(geometry.width()) / available.width(), 1.0)
                   : 0.7;
    relHeight = available.height() > 0
                    ? qBound(0.0, double(geometry.height()) / available.height(), 1.0)
                    : 0.7;
  }
  settings->setValue(QStringLiteral("window/rel_width"), relWidth);
  settings->setValue(QStringLiteral("window/rel_height"), relHeight);
}

ZuCustomTitlebarWindow* ZuMain::createMainWindow(ZuApplication* p_app) {
  const ZuMainWidgetFactory factory = ZuApplication::mainWidgetFactory();
  if (!p_app || !factory)
    return nullptr;
  // The window's hidden tabs, menus and side panels are styled when they first show.
  ZuWidgetServices::polishHiddenWidgetsWhenShown();
  auto* window = new ZuCustomTitlebarWindow(nullptr);
  window->setObjectName(QStringLiteral("mainWindow"));
  ZuMainWidgetInterface* mainWidget = factory(window);
  if (!mainWidget) {
    delete window;
    return nullptr;
  }
  const QRect area = window->availableScreenGeometry();
  ZuSettings* settings = p_app->settings();
  const QRect geometry =
      mainWindowGeometry(area, settings->value(QStringLiteral("window/rel_width")).toDouble(),
                         settings->value(QStringLiteral("window/rel_height")).toDouble());
  window->resize(geometry.size());
  window->move(geometry.topLeft());
  window->setWindowTitle(QStringLiteral("PDF Quillmark Plus 2"));
  window->setCentralWidget(mainWidget->widget());
  mainWidget->buildTitleBarQuickAccess(window);
  QObject::connect(window, &ZuResizeableTitlebarlessWindow::sClosing, window,
                   [mainWidget](bool& p_preventClose) {
                     mainWidget->onCustomTitlebarWindowWindowClosing(p_preventClose);
                   });
  p_app->setMainWindow(window, mainWidget);
  window->show();
  if (settings->value(QStringLiteral("window/maximized")).toBool())
    window->showCustomMaximized(QRect());
  return window;
}

void ZuMain::reportStartupProblems(ZuApplication* p_app, ZuCustomTitlebarWindow* p_window) {
  if (!p_app || p_app->startupProblems().isEmpty())
    return;
  const QStringList problems = p_app->startupProblems();
  for (const QString& problem : problems)
    qWarning().noquote() << "[ZuMain::reportStartupProblems]"
                         << QString(problem).replace('\n', ' ');
  ZuMessageBox* box = ZuMessageBox::showMessageNonBlocking(
      p_window, QStringLiteral("PDF Quillmark Plus 2"), problems.join(QStringLiteral("\n\n")),
      ZuMessageBox::Ok, ZuMessageBox::Warning);
  if (box) {
    QObject::connect(box, &ZuMessageBox::sClosing, box, [box](bool&) { box->deleteLater(); });
  }
}

namespace {

// Closes the boxes and dialogs in front (they end their own loops), keeps the changes of
// every modified document as a copy in the data folder, then closes the window without
// questions. No document script or action runs from now on: the page and document close
// actions would run, and ask, while the tabs close. A window that can't close yet (work under
// way in a nested loop) is asked again a little later.
//
// Asked from inside a nested loop (a script's box, whose script holds the engine lock further
// up this thread, or work's loop), the documents are not closed there: the code up the stack
// still uses them, and closing them would wait for render threads that wait for that lock.
// The loops end once their boxes are closed; the copies are written and the window closes
// when this thread is back out. A loop that a holder of the lock keeps open for longer is told
// to end; the copies are then written once the main loop has returned.
void closeForTermination(QPointer<ZuCustomTitlebarWindow> p_window, int p_triesLeft) {
  if (!p_window)
    return;
  ZuPDFLibrary::instance()->stopDocumentScripts();
  // A document's file being written by the engine's thread is waited for: the copies would
  // wait for its lock, and its document can't close under it.
  if (ZuPDFDocument::isAnyWriting()) {
    QTimer::singleShot(TerminationRetryMs,
                       [p_window, p_triesLeft]() { closeForTermination(p_window, p_triesLeft); });
    return;
  }
  for (int i = 0; i < 16; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == p_window || !modal->close())
      break;
  }
  ZuApplication* app = ZuApplication::instance();
  ZuMainWidgetInterface* mainWidget = app ? app->mainWidget() : nullptr;
  const bool underLock = ZuEngineMutex::isHeldByThisThread();
  const bool nested = QThread::currentThread()->loopLevel() > 1;
  // Under the lock the copies are left for later (a save can't let go of a caller's lock).
  if (app)
    app->saveUnsavedCopies();
  if (underLock && p_triesLeft <= 0)
    return;
  if (underLock || (nested && p_triesLeft > TerminationTries - NestedLoopTries)) {
    if (underLock && p_triesLeft <= TerminationLoopTries) {
      if (p_triesLeft == TerminationLoopTries)
        qWarning(
            "[closeForTermination] A nested loop under the engine lock did not end; all "
            "loops are told to end.");
      QCoreApplication::exit(0);
    }
    QTimer::singleShot(TerminationRetryMs, [p_window, p_triesLeft]() {
      closeForTermination(p_window, p_triesLeft - 1);
    });
    return;
  }
  if (mainWidget)
    mainWidget->closeWithoutQuestions();
  else
    p_window->close();
  if (!p_window || p_triesLeft <= 0)
    return;
  if (!p_window->isVisible()) {
    // Closed, maybe from inside work in a nested loop that quitting alone does not end: the
    // main loop is told again once it runs.
    QCoreApplication::quit();
    QTimer::singleShot(100, []() { QCoreApplication::quit(); });
    return;
  }
  QTimer::singleShot(TerminationRetryMs,
                     [p_window, p_triesLeft]() { closeForTermination(p_window, p_triesLeft - 1); });
}

}  // namespace

void ZuMain::closeOnTerminationSignals(ZuCustomTitlebarWindow* p_window) {
  if (s_signalFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, s_signalFds) != 0)
    return;
  auto* notifier = new QSocketNotifier(s_signalFds[1], QSocketNotifier::Read, p_window);
  QObject::connect(notifier, &QSocketNotifier::activated, p_window, [p_window]() {
    char byte = 0;
    (void)!::read(s_signalFds[1], &byte, 1);
    closeForTermination(p_window, TerminationTries);
  });
  struct sigaction action = {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    ::sigaction(signal, &action, nullptr);
}

int ZuMain::exec(int p_argc, char** p_argv) {
  // The copies live until the application object is gone.
  std::vector<QByteArray> arguments = qtArguments(p_argc, p_argv);
  std::vector<char*> vector;
  for (QByteArray& argument : arguments)
    vector.push_back(argument.data());
  vector.push_back(nullptr);
  int count = int(arguments.size());

  int exitCode = 0;
  // No window of the program draws with OpenGL: without the X server's GL integration the
  // start doesn't load the GL driver for the splash window.
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
    qputenv("QT_XCB_GL_INTEGRATION", "none");
  {
    QApplication application(count, vector.data());
    // Qt sets the C library's locale from the environment; the engine's and our own numbers
    // written with printf-like calls into documents and files keep the C locale's point.
    setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("PDFQuillmark2"));
    QApplication::setOrganizationName(QStringLiteral("ZuSoftware"));
    ZuApplication app;
    auto* splash = new ZuSplashScreen();
    const bool started = app.init(splash);
    if (started) {
      std::unique_ptr<ZuCustomTitlebarWindow> window(createMainWindow(&app));
      if (window && window->isVisible()) {
        closeOnTerminationSignals(window.get());
        qCInfo(zuStartup, "main window shown");
        splash->close();
        reportStartupProblems(&app, window.get());
        if (ZuMainWidgetInterface* mainWidget = app.mainWidget())
          mainWidget->openCommandLineFiles(ZuGuiUtils::rawCommandLineArguments());
        exitCode = QApplication::exec();
        // Ended from outside (the signal, the session) while the lock was held to the last:
        // the copies not written yet are written now, with the lock free.
        app.saveUnsavedCopiesLeft();
      } else {
        splash->close();
        exitCode = 0;
      }
      storeWindowState(&app, window.get());
      window.reset();
      app.setMainWindow(nullptr, nullptr);
    } else {
      exitCode = -1;
    }
    app.shutdown();
    delete splash;
  }
  for (int signal : {SIGTERM, SIGINT, SIGHUP})
    std::signal(signal, SIG_DFL);
  return exitCode;
}
