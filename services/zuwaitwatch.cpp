/*
 * Wraps the blocking waits so that an installed check hears of them before they begin and the
 * waiting thread can tell which one it is in. A wrapper creates an Ongoing, which announces the
 * wait, records it, and restores the earlier record when the wrapper returns. The check is shared
 * by all threads, the record belongs to one thread. A nested loop is announced but not recorded.
 */
#include "services/zuwaitwatch.h"

#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <cerrno>

#include <sys/wait.h>

namespace {

// Atomic because one thread may set the check while others announce waits.
std::atomic<ZuWaitWatch::Check> g_check{nullptr};

// The wait of the wrapper this thread is in, for the run-time check's report.
struct OngoingRecord {
  // Null means that the thread is in no wait. The texts are kept as pointers, so they must outlive
  // the wait, as string literals do.
  const char* what = nullptr;
  const char* file = nullptr;
  int line = 0;
};
thread_local OngoingRecord t_ongoing;

// Records the wait for its scope; announces it first unless p_announce is false.
class Ongoing {
 public:
  Ongoing(const char* p_what, const char* p_file, int p_line, bool p_announce = true)
      : m_before(t_ongoing) {
    // Announced before it is recorded: while the check runs, ongoingWait() still reports the
    // surrounding wait, if there is one.
    if (p_announce)
      ZuWaitWatch::beforeWait(p_what, p_file, p_line);
    t_ongoing = {p_what, p_file, p_line};
  }
  // Restores instead of clearing, since waits can nest: the p_done of waitUntil() may itself use a
  // wrapper.
  ~Ongoing() { t_ongoing = m_before; }
  Ongoing(const Ongoing&) = delete;
  Ongoing& operator=(const Ongoing&) = delete;

 private:
  OngoingRecord m_before;
};

}  // namespace

void ZuWaitWatch::setCheck(Check p_check) {
  g_check = p_check;
}

void ZuWaitWatch::beforeWait(const char* p_what, const char* p_file, int p_line) {
  // Loaded once, so the pointer tested is the one called even if setCheck() runs in between.
  if (const Check check = g_check.load())
    check(p_what, false, p_file, p_line);
}

void ZuWaitWatch::beforeNestedLoop(const char* p_file, int p_line) {
  if (const Check check = g_check.load())
    check("a nested modal loop", true, p_file, p_line);
}

// The only direct calls of the blocking waits (tools/wait_check.py lets them be here alone).
bool ZuWaitWatch::waitForStarted(QProcess& p_process, int p_msecs, const char* p_file, int p_line) {
  // The object needs a name: an unnamed one would be destroyed at the end of this statement,
  // before the wait starts.
  const Ongoing ongoing("a wait for a process to start", p_file, p_line);
  return p_process.waitForStarted(p_msecs);
}

bool ZuWaitWatch::waitForFinished(QProcess& p_process,
                                  int p_msecs,
                                  const char* p_file,
                                  int p_line) {
  const Ongoing ongoing("a wait for a process", p_file, p_line);
  return p_process.waitForFinished(p_msecs);
}

bool ZuWaitWatch::waitForBytesWritten(QProcess& p_process,
                                      int p_msecs,
                                      const char* p_file,
                                      int p_line) {
  const Ongoing ongoing("a wait for a process to read its input", p_file, p_line);
  return p_process.waitForBytesWritten(p_msecs);
}

bool ZuWaitWatch::waitForThread(QThread& p_thread,
                                QDeadlineTimer p_deadline,
                                const char* p_file,
                                int p_line) {
  const Ongoing ongoing("a wait for a thread", p_file, p_line);
  return p_thread.wait(p_deadline);
}

bool ZuWaitWatch::waitForLockFreeThread(QThread& p_thread, const char* p_file, int p_line) {
  // The false skips the check, but the wait is still recorded for ongoingWait().
  const Ongoing ongoing("a wait for a thread that takes no lock", p_file, p_line, false);
  return p_thread.wait();
}

bool ZuWaitWatch::waitForDone(QThreadPool& p_pool, int p_msecs, const char* p_file, int p_line) {
  const Ongoing ongoing("a wait for a thread pool", p_file, p_line);
  return p_pool.waitForDone(p_msecs);
}

void ZuWaitWatch::join(std::thread& p_thread, const char* p_file, int p_line) {
  const Ongoing ongoing("a wait for a thread", p_file, p_line);
  p_thread.join();
}

bool ZuWaitWatch::waitForCondition(QWaitCondition& p_condition,
                                   QMutex& p_mutex,
                                   QDeadlineTimer p_deadline,
                                   const char* p_file,
                                   int p_line) {
  const Ongoing ongoing("a wait for a condition", p_file, p_line);
  // Releases the mutex while waiting and holds it again on return. A wake-up does not prove the
  // awaited state, so the caller has to test that itself.
  return p_condition.wait(&p_mutex, p_deadline);
}

void ZuWaitWatch::waitUntil(const std::function<bool()>& p_done,
                            const char* p_what,
                            const char* p_file,
                            int p_line) {
  // When there is nothing to wait for, no wait is announced, and the check has no say.
  if (p_done())
    return;
  const Ongoing ongoing(p_what, p_file, p_line);
  while (!p_done())
    QThread::msleep(1);
}

void ZuWaitWatch::pause(int p_msecs, const char* p_file, int p_line) {
  const Ongoing ongoing("a pause", p_file, p_line);
  // A negative time becomes 0; cast to unsigned it would turn into an enormous pause.
  QThread::msleep(static_cast<unsigned long>(qMax(0, p_msecs)));
}

pid_t ZuWaitWatch::waitForChild(pid_t p_child, int* p_status, const char* p_file, int p_line) {
  const Ongoing ongoing("a wait for a process", p_file, p_line);
  pid_t result = -1;
  do {
    result = ::waitpid(p_child, p_status, 0);
  } while (result < 0 && errno == EINTR);
  return result;
}

bool ZuWaitWatch::ongoingWait(const char** p_what, const char** p_file, int* p_line) {
  // On false the output arguments stay unwritten.
  if (!t_ongoing.what)
    return false;
  *p_what = t_ongoing.what;
  *p_file = t_ongoing.file;
  *p_line = t_ongoing.line;
  return true;
}
