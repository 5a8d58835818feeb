#pragma once

#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <vector>

class ZuApplication;
class ZuCustomTitlebarWindow;

// The whole life of the program: the application objects, the splash, the start-up, the main
// window, the one event loop, the state written back and the release of everything.
class ZuMain : public QObject {
 public:
  ZuMain();
  ~ZuMain() override;

  int exec(int p_argc, char** p_argv);

  // The arguments that reach Qt: the program path and every argument that doesn't begin
  // with '-'.
  static std::vector<QByteArray> qtArguments(int p_argc, char** p_argv);
  // The main window's size and top-left corner in the available area for the size ratios.
  static QRect mainWindowGeometry(const QRect& p_available, double p_relWidth, double p_relHeight);
  // Writes the window's state and size ratios back into the application's settings.
  static void storeWindowState(ZuApplication* p_app, ZuCustomTitlebarWindow* p_window);
  // Makes the main window from the registered main widget and shows it; null without a
  // registered main widget.
  static ZuCustomTitlebarWindow* createMainWindow(ZuApplication* p_app);
  // Shows what went wrong at the start over the main window, once.
  static void reportStartupProblems(ZuApplication* p_app, ZuCustomTitlebarWindow* p_window);
  // From now on SIGTERM, SIGINT and SIGHUP close the main window as the user would, so the
  // program shuts down the ordinary way.
  static void closeOnTerminationSignals(ZuCustomTitlebarWindow* p_window);
};
