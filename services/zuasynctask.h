#pragma once

#include <QList>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTextDecoder;
class QTimer;

enum class ZuAsyncTaskState : int {
  Waiting = 0,
  Starting = 1,
  ProcessStarting = 2,
  Running = 3,
  Finished = 4,
};
Q_DECLARE_METATYPE(ZuAsyncTaskState)

class ZuAsyncTask;

// Turns a task's output into progress.
class ZuAsyncTaskProgressInterface : public QObject {
  Q_OBJECT

 public:
  ZuAsyncTaskProgressInterface() : QObject(nullptr) {}

  virtual void handleStdout(const ZuAsyncTask* p_task, const QString& p_all, const QString& p_new);
  virtual void handleStderr(const ZuAsyncTask* p_task, const QString& p_all, const QString& p_new);

 signals:
  void sProgressMade(double p_progress);
};

// One run of an outside program. The arguments are handed to the program as a list, one entry
// per argument; no shell sees them.
class ZuAsyncTask : public QObject {
  Q_OBJECT

 public:
  static constexpr int MaxCollectedOutput = 0x100000;

  ZuAsyncTask(const QString& p_program,
              const QStringList& p_arguments,
              const QVariant& p_userData = QVariant(),
              const QString& p_name = QString());
  ~ZuAsyncTask() override;

  void start();
  void waitForFinished();
  void stop();

  // Holds a running child where it is, and lets it go on. False when the task isn't running
  // (or, for resume, isn't paused) or the child can't be reached.
  bool pause();
  bool resume();
  bool isPaused() const { return m_paused; }

  void setProgressInterface(ZuAsyncTaskProgressInterface* p_parser);
  void setSuccessExitCodes(const QSet<int>& p_codes);
  void setAnyExitCodeIsSuccess(bool p_any);

  ZuAsyncTaskState state() const { return m_state; }
  bool isSuccess() const { return m_success; }
  int exitCode() const { return m_exitCode; }
  QVariant userData() const { return m_userData; }
  QString stdoutText() const { return m_stdout; }
  QString stderrText() const { return m_stderr; }
  QString program() const { return m_program; }
  QStringList arguments() const { return m_arguments; }
  QString name() const { return m_name; }
  int queuePosition() const { return m_queuePosition; }

 signals:
  void sProgressMade(const ZuAsyncTask* p_task, double p_progress);
  void sFinished(const ZuAsyncTask* p_task,
                 bool p_success,
                 QString p_failureReason,
                 bool p_wasStopped);
  void sStateChanged(const ZuAsyncTask* p_task, ZuAsyncTaskState p_state);

 private slots:
  void onProgressImplProgressMade(double p_progress);
  void onProcessStateChanged(QProcess::ProcessState p_newState);
  void onProcessStarted();
  void onProcessErrorOccured(QProcess::ProcessError p_error);
  void onProcessFinished(int p_exitCode, QProcess::ExitStatus p_exitStatus);
  void onProcessStdout();
  void onProcessStderr();

 private:
  friend class ZuAsyncTaskQueue;

  void setState(ZuAsyncTaskState p_state);
  void finish(bool p_success, const QString& p_reason);
  void releaseProcess(bool p_deferDeletion);
  void readChannel(QProcess::ProcessChannel p_channel);

  QString m_program;
  QStringList m_arguments;
  QVariant m_userData;
  QString m_name;
  ZuAsyncTaskState m_state = ZuAsyncTaskState::Waiting;
  int m_queuePosition = -1;
  QProcess* m_process = nullptr;
  bool m_error = false;
  QString m_errorText;
  QString m_stdout;
  QString m_stderr;
  QTextDecoder* m_stdoutDecoder = nullptr;
  QTextDecoder* m_stderrDecoder = nullptr;
  ZuAsyncTaskProgressInterface* m_parser = nullptr;
  bool m_success = false;
  int m_exitCode = 0;
  QSet<int> m_successExitCodes{0};
  bool m_anyExitCodeIsSuccess = false;
  bool m_paused = false;
  QTimer* m_releaseTimer = nullptr;
  QList<QMetaObject::Connection> m_processConnections;
};

// Runs its tasks in order, at most a given number at the same time.
class ZuAsyncTaskQueue : public QObject {
  Q_OBJECT

 public:
  explicit ZuAsyncTaskQueue(int p_maxParallelTasks);
  ~ZuAsyncTaskQueue() override;

  bool addTask(ZuAsyncTask* p_task);
  int taskCount() const { return m_tasks.size(); }
  int finishedTaskCount() const;
  QList<ZuAsyncTask*> tasks() const { return m_tasks; }

  void start();
  void exec();
  void stop();

 signals:
  void sTaskProgressMade(const ZuAsyncTask* p_task, double p_progress);
  void sTaskFinished(const ZuAsyncTask* p_task,
                     bool p_success,
                     QString p_failureReason,
                     bool p_wasStopped);
  void sTaskStateChanged(const ZuAsyncTask* p_task, ZuAsyncTaskState p_state);
  void sAllTasksFinished(bool p_wasStopped);

 private slots:
  void onTaskFinished(const ZuAsyncTask* p_task,
                      bool p_success,
                      QString p_failureReason,
                      bool p_wasStopped);

 private:
  enum class State { Idle = 0, Running = 1, Done = 2 };

  void schedule();

  int m_maxParallelTasks;
  QList<ZuAsyncTask*> m_tasks;
  State m_state = State::Idle;
  bool m_wasStopped = false;
};
