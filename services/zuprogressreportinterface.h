#pragma once

#include <QElapsedTimer>

// What a long operation reports its progress to. A negative total means the total is unknown.
class ZuProgressReportInterface {
 public:
  explicit ZuProgressReportInterface(int p_total);
  virtual ~ZuProgressReportInterface();

  void addProgress(int p_delta);
  void setProgress(int p_value);
  void setLazyReporting(bool p_enabled, int p_intervalMs);

  // A total for a run whose size is known only once it started.
  void setTotal(int p_total) { m_total = p_total; }
  // Whether the user asked to stop the run; a long loop asks between its steps. The base never
  // does.
  virtual bool isCancelRequested() { return false; }
  virtual bool isCancellable() const { return false; }

  // Shows the progress as it stands, changed or not: work that waits for another thread calls
  // it now and then, so that a window that shows only after a delay shows once it has passed.
  void reportAgain() { report(); }

  int total() const { return m_total; }
  int progress() const { return m_progress; }
  bool isLazy() const { return m_lazy; }

 protected:
  // Called after every change of the progress.
  virtual void progressChanged();
  // Shows the current progress.
  virtual void report();

 private:
  void changeTo(int p_value);

  int m_total;
  int m_progress = 0;
  bool m_lazy = false;
  int m_lazyIntervalMs = 100;
  QElapsedTimer m_sinceLastLazyReport;
};
