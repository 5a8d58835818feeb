#include "services/zuasynctask.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextCodec>
#include <QTextDecoder>
#include <QTimer>

#include <algorithm>

#include "services/zuprocesscontrol.h"
#include "services/zuwaitwatch.h"

// ---------------------------------------------------------------------------------------------
// ZuAsyncTaskProgressInterface

void ZuAsyncTaskProgressInterface::handleStdout(const ZuAsyncTask*,
                                                const QString&,
                                                const QString&) {}

void ZuAsyncTaskProgressInterface::handleStderr(const ZuAsyncTask*,
                                                const QString&,
                                                const QString&) {}

// ---------------------------------------------------------------------------------------------
// ZuAsyncTask

ZuAsyncTask::ZuAsyncTask(const QString& p_program,
                         const QStringList& p_arguments,
                         const QVariant& p_userData,
                         const QString& p_name)
    : QObject(nullptr),
      m_program(p_program),
      m_arguments(p_arguments),
      m_userData(p_userData),
      m_name(p_name) {}

ZuAsyncTask::~ZuAsyncTask() {
  releaseProcess(false);
  delete m_parser;
  delete m_stdoutDecoder;
  delete m_stderrDecoder;
}

void ZuAsyncTask::setState(ZuAsyncTaskState p_state) {
  m_state = p_state;
  emit sStateChanged(this, p_state);
}

void ZuAsyncTask::start() {
  if (m_state != ZuAsyncTaskState::Waiting)
    return;
  setState(ZuAsyncTaskState::Starting);

  m_process = new QProcess(QCoreApplication::instance());
  m_process->setProcessChannelMode(QProcess::SeparateChannels);
  m_processConnections = {
      connect(m_process, &QProcess::stateChanged, this, &ZuAsyncTask::onProcessStateChanged),
      connect(m_process, &QProcess::started, this, &ZuAsyncTask::onProcessStarted),
      connect(m_process, &QProcess::errorOccurred, this, &ZuAsyncTask::onProcessErrorOccured),
      connect(m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
              &ZuAsyncTask::onProcessFinished),
      connect(m_process, &QProcess::readyReadStandardOutput, this, &ZuAsyncTask::onProcessStdout),
      connect(m_process, &QProcess::readyReadStandardError, this, &ZuAsyncTask::onProcessStderr),
  };
  QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
  delete m_stdoutDecoder;
  delete m_stderrDecoder;
  m_stdoutDecoder = utf8->makeDecoder();
  m_stderrDecoder = utf8->makeDecoder();
  // The program and every argument go to the child exactly as given.
  m_process->start(m_program, m_arguments, QIODevice::ReadOnly | QIODevice::Text);
}

void ZuAsyncTask::waitForFinished() {
  if (m_state == ZuAsyncTaskState::Waiting)
    start();
  if (m_state == ZuAsyncTaskState::Waiting || m_state == ZuAsyncTaskState::Finished)
    return;
  ZuWaitWatch::beforeWait("a wait for a process");
  QEventLoop loop;
  connect(this, &ZuAsyncTask::sFinished, &loop, &QEventLoop::quit, Qt::DirectConnection);
  loop.exec();
}

void ZuAsyncTask::stop() {
  if (m_state == ZuAsyncTaskState::Finished)
    return;
  setState(ZuAsyncTaskState::Finished);
  // A stop may come from inside a notification of the process or the parser: their objects go
  // on the next event-loop pass, the child ends now.
  releaseProcess(true);
  emit sFinished(this, false, QStringLiteral("Task stopped"), true);
}

bool ZuAsyncTask::pause() {
  if (m_state != ZuAsyncTaskState::Running || !m_process || m_paused)
    return false;
  if (!ZuProcessControl::suspend(m_process->processId()))
    return false;
  m_paused = true;
  return true;
}

bool ZuAsyncTask::resume() {
  if (!m_paused || !m_process)
    return false;
  if (!ZuProcessControl::resume(m_process->processId()))
    return false;
  m_paused = false;
  return true;
}

void ZuAsyncTask::setProgressInterface(ZuAsyncTaskProgressInterface* p_parser) {
  if (m_parser) {
    disconnect(m_parser, nullptr, this, nullptr);
    delete m_parser;
    m_parser = nullptr;
  }
  m_parser = p_parser;
  if (m_parser) {
    connect(m_parser, &ZuAsyncTaskProgressInterface::sProgressMade, this,
            &ZuAsyncTask::onProgressImplProgressMade);
  }
}

void ZuAsyncTask::setSuccessExitCodes(const QSet<int>& p_codes) {
  m_successExitCodes = p_codes;
}

void ZuAsyncTask::setAnyExitCodeIsSuccess(bool p_any) {
  m_anyExitCodeIsSuccess = p_any;
}

void ZuAsyncTask::onProgressImplProgressMade(double p_progress) {
  emit sProgressMade(this, p_progress);
}

void ZuAsyncTask::onProcessStateChanged(QProcess::ProcessState p_newState) {
  if (p_newState == QProcess::Starting && m_state != ZuAsyncTaskState::Finished)
    setState(ZuAsyncTaskState::ProcessStarting);
}

void ZuAsyncTask::onProcessStarted() {
  if (m_state != ZuAsyncTaskState::Finished)
    setState(ZuAsyncTaskState::Running);
}

void ZuAsyncTask::onProcessErrorOccured(QProcess::ProcessError p_error) {
  m_error = true;
  m_errorText.clear();
  switch (p_error) {
    case QProcess::FailedToStart:
      m_errorText = tr("Error: Task failed to start.");
      break;
    case QProcess::Crashed:
      m_errorText = tr("Error: Task crashed unexpectedly.");
      break;
    case QProcess::Timedout:
      m_errorText = tr("Error: Task timed out.");
      break;
    case QProcess::ReadError:
      m_errorText = tr("Error: Task read error.");
      break;
    case QProcess::WriteError:
      m_errorText = tr("Error: Task write error.");
      break;
    case QProcess::UnknownError:
      m_errorText = tr("Error: Task had an unknown error.");
      break;
  }
  // A program that never started reports no finish of its own.
  if (p_error == QProcess::FailedToStart && m_state != ZuAsyncTaskState::Finished && m_process) {
    setState(ZuAsyncTaskState::Finished);
    finish(false, m_errorText);
  }
}

void ZuAsyncTask::onProcessFinished(int p_exitCode, QProcess::ExitStatus p_exitStatus) {
  if (m_state == ZuAsyncTaskState::Finished || !m_process)
    return;
  // Output still buffered when the child ended belongs to the run.
  if (m_state == ZuAsyncTaskState::Running) {
    readChannel(QProcess::StandardOutput);
    readChannel(QProcess::StandardError);
  }
  m_exitCode = p_exitCode;
  setState(ZuAsyncTaskState::Finished);

  bool success = false;
  QString reason;
  if (p_exitStatus != QProcess::NormalExit) {
    reason = p_exitStatus == QProcess::CrashExit ? tr("Error: Task crashed unexpectedly.")
                                                 : tr("Error: Task exited in an unknown way.");
  } else if (m_error) {
    reason = m_errorText;
  } else if (p_exitCode == 0 || m_successExitCodes.contains(p_exitCode) ||
             (m_anyExitCodeIsSuccess && p_exitCode >= 0)) {
    success = true;
  } else {
    reason = QStringLiteral("%1: %2").arg(tr("Error: Task exited with exit code")).arg(p_exitCode);
  }
  finish(success, reason);
}

void ZuAsyncTask::finish(bool p_success, const QString& p_reason) {
  m_success = p_success;
  m_paused = false;
  // The process is let go on the next pass of the event loop, outside its own notification.
  m_releaseTimer = new QTimer(this);
  m_releaseTimer->setSingleShot(true);
  connect(m_releaseTimer, &QTimer::timeout, this, [this]() { releaseProcess(false); });
  m_releaseTimer->start(0);
  emit sFinished(this, p_success, p_reason, false);
}

void ZuAsyncTask::releaseProcess(bool p_deferDeletion) {
  if (m_releaseTimer) {
    disconnect(m_releaseTimer, nullptr, this, nullptr);
    m_releaseTimer->stop();
    m_releaseTimer->deleteLater();
    m_releaseTimer = nullptr;
  }
  if (m_parser) {
    disconnect(m_parser, nullptr, this, nullptr);
    if (p_deferDeletion)
      m_parser->deleteLater();
    else
      delete m_parser;
    m_parser = nullptr;
  }
  if (m_process) {
    for (const QMetaObject::Connection& connection : m_processConnections)
      disconnect(connection);
    m_processConnections.clear();
    QProcess* process = m_process;
    m_process = nullptr;
    const bool wasPaused = m_paused;
    m_paused = false;
    // A child that still runs is ended here and waited for; what it started and paused with it
    // is let go on, so that it isn't left stopped for ever.
    if (process->state() != QProcess::NotRunning) {
      if (wasPaused)
        ZuProcessControl::resume(process->processId());
      process->kill();
      ZuWaitWatch::waitForFinished(*process, -1);
    }
    if (p_deferDeletion)
      process->deleteLater();
    else
      delete process;
  }
}

void ZuAsyncTask::readChannel(QProcess::ProcessChannel p_channel) {
  const bool isStdout = p_channel == QProcess::StandardOutput;
  const QByteArray bytes =
      isStdout ? m_process->readAllStandardOutput() : m_process->readAllStandardError();
  if (bytes.isEmpty())
    return;
  // Decoding ends at a zero byte; a character split between two reads is kept for the next one.
  const int zero = bytes.indexOf('\0');
  QTextDecoder* decoder = isStdout ? m_stdoutDecoder : m_stderrDecoder;
  const QString chunk = decoder->toUnicode(zero < 0 ? bytes : bytes.left(zero));
  QString& collected = isStdout ? m_stdout : m_stderr;
  collected += chunk;
  if (collected.size() > MaxCollectedOutput)
    collected = collected.right(MaxCollectedOutput);
  if (m_parser) {
    if (isStdout)
      m_parser->handleStdout(this, collected, chunk);
    else
      m_parser->handleStderr(this, collected, chunk);
  }
}

void ZuAsyncTask::onProcessStdout() {
  if (m_state != ZuAsyncTaskState::Running || !m_process)
    return;
  readChannel(QProcess::StandardOutput);
}

void ZuAsyncTask::onProcessStderr() {
  if (m_state != ZuAsyncTaskState::Running || !m_process)
    return;
  readChannel(QProcess::StandardError);
}

// ---------------------------------------------------------------------------------------------
// ZuAsyncTaskQueue

ZuAsyncTaskQueue::ZuAsyncTaskQueue(int p_maxParallelTasks)
    : QObject(nullptr), m_maxParallelTasks(p_maxParallelTasks) {}

ZuAsyncTaskQueue::~ZuAsyncTaskQueue() {
  for (ZuAsyncTask* task : m_tasks) {
    disconnect(task, nullptr, this, nullptr);
    delete task;
  }
  m_tasks.clear();
}

bool ZuAsyncTaskQueue::addTask(ZuAsyncTask* p_task) {
  if (!p_task || m_state != State::Idle)
    return false;
  p_task->m_queuePosition = m_tasks.size();
  m_tasks.append(p_task);
  connect(p_task, &ZuAsyncTask::sStateChanged, this, &ZuAsyncTaskQueue::sTaskStateChanged);
  connect(p_task, &ZuAsyncTask::sProgressMade, this, &ZuAsyncTaskQueue::sTaskProgressMade);
  connect(p_task, &ZuAsyncTask::sFinished, this, &ZuAsyncTaskQueue::onTaskFinished);
  return true;
}

int ZuAsyncTaskQueue::finishedTaskCount() const {
  return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), [](ZuAsyncTask* task) {
    return task->state() == ZuAsyncTaskState::Finished;
  }));
}

void ZuAsyncTaskQueue::start() {
  if (m_state != State::Idle)
    return;
  m_state = State::Running;
  schedule();
}

void ZuAsyncTaskQueue::exec() {
  if (m_state == State::Done)
    return;
  QEventLoop loop;
  connect(this, &ZuAsyncTaskQueue::sAllTasksFinished, &loop, &QEventLoop::quit,
          Qt::DirectConnection);
  // Started already (start, then exec): wait all the same.
  start();
  if (m_state != State::Running)
    return;
  ZuWaitWatch::beforeWait("a wait for a queue of processes");
  loop.exec();
}

void ZuAsyncTaskQueue::stop() {
  if (m_state != State::Running)
    return;
  m_state = State::Done;
  m_wasStopped = true;
  const QList<ZuAsyncTask*> tasks = m_tasks;
  for (ZuAsyncTask* task : tasks)
    task->stop();
  emit sAllTasksFinished(true);
}

void ZuAsyncTaskQueue::onTaskFinished(const ZuAsyncTask* p_task,
                                      bool p_success,
                                      QString p_failureReason,
                                      bool p_wasStopped) {
  emit sTaskFinished(p_task, p_success, p_failureReason, p_wasStopped);
  if (!p_wasStopped)
    schedule();
}

void ZuAsyncTaskQueue::schedule() {
  if (m_state != State::Running)
    return;
  const auto isActive = [](const ZuAsyncTask* p_task) {
    const ZuAsyncTaskState state = p_task->state();
    return state == ZuAsyncTaskState::Starting || state == ZuAsyncTaskState::ProcessStarting ||
           state == ZuAsyncTaskState::Running;
  };
  const bool allFinished = finishedTaskCount() == m_tasks.size();
  // The places are counted anew before every start: a task that can't be started finishes
  // inside its own start and schedules again from there.
  while (m_state == State::Running) {
    const int active = static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), isActive));
    if (active >= m_maxParallelTasks)
      break;
    auto next = std::find_if(m_tasks.begin(), m_tasks.end(), [](const ZuAsyncTask* p_task) {
      return p_task->state() == ZuAsyncTaskState::Waiting;
    });
    if (next == m_tasks.end())
      break;
    (*next)->start();
  }
  if (allFinished && m_state == State::Running) {
    m_state = State::Done;
    emit sAllTasksFinished(m_wasStopped);
  }
}
