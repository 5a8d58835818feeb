#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "services/zuprogressreportinterface.h"

class QElapsedTimer;
class QLabel;
class QProgressBar;
class QWidget;
class QWindow;

// The progress window: a label, a bar and, on request, a Cancel button. Shown only once the
// show delay has passed since it was made.
class ZuGeneralProgress : public QObject {
  Q_OBJECT

 public:
  static constexpr int BarMaximum = 100000;

  ZuGeneralProgress(QWidget* p_parentWidget,
                    double p_showDelayMs,
                    int p_alignment,
                    bool p_titlebarWindow);
  ~ZuGeneralProgress() override;

  void setCancelButtonVisible(bool p_visible);
  bool isCancelButtonVisible() const { return m_cancelButtonVisible; }
  double showDelayMs() const { return m_showDelayMs; }

  // Makes the (hidden) window; its show delay counts from |p_elapsedMs| ago.
  void createWindow(const QString& p_text, const QString& p_title, qint64 p_elapsedMs = 0);
  void destroyWindow();
  void updateVisibility();

  QWidget* window() const { return m_window; }
  // Whether |p_window| is the window of a progress that lives, as a widget or as the window
  // system's window of that widget.
  static bool isProgressWindow(const QWidget* p_window);
  static bool isProgressWindow(const QWindow* p_window);
  // Raises the progress windows that show and gives the newest the keyboard.
  static void bringToFront();
  // The newest progress window that shows, or null.
  static QWidget* frontWindow();
  // The application says which top-level windows it keeps the user's input from while work
  // runs (refusing the clicks, keeping the keys for the work's end). A progress window over
  // such a window does not block it: a key the window system gives it (after a click gave it
  // the keyboard) would be dropped unseen. Over any other window it is window-modal.
  static void setInputKeeper(const std::function<bool(const QWidget* p_topLevel)>& p_keeper);
  QLabel* label() const { return m_label; }
  QProgressBar* progressBar() const { return m_progressBar; }

 signals:
  void sCancelRequested();

 private:
  QWidget* m_parentWidget;
  QElapsedTimer* m_clock = nullptr;
  qint64 m_clockOffsetMs = 0;
  QWidget* m_window = nullptr;
  QWidget* m_content = nullptr;
  QLabel* m_label = nullptr;
  QProgressBar* m_progressBar = nullptr;
  double m_showDelayMs;
  int m_alignment;
  bool m_titlebarWindow;
  bool m_cancelButtonVisible = false;
};

// A progress report shown in a ZuGeneralProgress window.
class ZuGeneralProgressReporter : public ZuProgressReportInterface {
 public:
  ZuGeneralProgressReporter(QWidget* p_parentWidget,
                            const QString& p_text,
                            int p_total,
                            double p_showDelayMs,
                            int p_alignment,
                            bool p_titlebarWindow,
                            const QString& p_title);
  ~ZuGeneralProgressReporter() override;

  ZuGeneralProgress* generalProgress() { return &m_generalProgress; }
  // Shows a Cancel button; its click (seen when the run asks, which lets pending events through
  // at most every 50 ms) stops the run.
  void setCancellable(bool p_cancellable);
  // Without a Cancel button too, each question whether to cancel lets pending events through
  // at most every 50 ms from the start of the work, before its window shows too (the input
  // meant for the windows below waits for the work's end).
  void setLettingEventsThrough(bool p_on) { m_lettingEventsThrough = p_on; }
  // Work that leaves the document as it is (a copy of its text, a save) leaves the view to the
  // reader: the keys that only move the view reach it while the work runs, the others wait.
  void setLettingViewKeysThrough(bool p_on);
  // The window is made only at the first report after the show delay, not at the first report
  // (hidden while the delay runs): for work that is mostly over within the delay, such as
  // opening a file, whose start a window made for nothing would slow.
  void setWindowMadeOnlyToShow(bool p_on) { m_windowMadeOnlyToShow = p_on; }
  bool isCancelRequested() override;
  bool isCancellable() const override { return m_generalProgress.isCancelButtonVisible(); }

  // Whether a reporter of the GUI thread lives, that is whether work runs there that may let
  // events through before it ends: commands asked for meanwhile wait for its end.
  static bool isWorkRunning();
  // Whether every work that runs lets the view's keys through (see setLettingViewKeysThrough).
  static bool isViewKeyWorkOnly();
  // Runs at once, when no work runs any more, the commands asked for while work ran: a command
  // that goes on after its work (with a window of its own) then finds its document closed by
  // a Ctrl+W pressed meanwhile, instead of the close arriving under its window. The
  // application installs how they are run.
  static void runPendingInput();
  static void setPendingInputRunner(const std::function<void()>& p_runner);

 protected:
  void progressChanged() override;
  void report() override;

 private:
  bool m_windowMade = false;
  bool m_cancelRequested = false;
  QElapsedTimer* m_pollClock = nullptr;
  // Runs from the first report while the show delay has not passed and no window is made.
  QElapsedTimer* m_firstReportClock = nullptr;
  bool m_countsAsWork = false;
  bool m_lettingEventsThrough = false;
  bool m_lettingViewKeysThrough = false;
  bool m_windowMadeOnlyToShow = false;
  ZuGeneralProgress m_generalProgress;
  QString m_title;
  QString m_text;
};
