#pragma once

#include <QDeadlineTimer>
#include <QFuture>

#include <functional>
#include <future>
#include <thread>

#include <sys/types.h>

class QMutex;
class QProcess;
class QThread;
class QThreadPool;
class QWaitCondition;

// Waits of the GUI thread: a nested event loop, a wait for a process or for another thread.
// Where a lock that other threads need may be held (the document model's engine lock), such a
// wait is announced here before it begins, and the owner of that lock installs a check that
// refuses a wait begun under it. Without a check nothing happens.
//
// Every blocking wait of the program's code goes through the waits below, which announce
// themselves first: a direct call of a wait of Qt, the standard library or the system (a
// join, a wait for a condition, a process, a future or a pool, a pause) would pass the check
// unseen (tools/wait_check.py refuses one at build time).
namespace ZuWaitWatch {

// Gets what kind of wait begins, whether it is a nested event loop, and where; returns when
// the wait may begin.
using Check = void (*)(const char* p_what, bool p_loop, const char* p_file, int p_line);

void setCheck(Check p_check);

// A wait for a process or another thread; p_what names it ("a wait for a process").
void beforeWait(const char* p_what,
                const char* p_file = __builtin_FILE(),
                int p_line = __builtin_LINE());
// A nested event loop (a modal window's).
void beforeNestedLoop(const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());

// QProcess::waitForStarted, waitForFinished and waitForBytesWritten, announced.
bool waitForStarted(QProcess& p_process,
                    int p_msecs = 30000,
                    const char* p_file = __builtin_FILE(),
                    int p_line = __builtin_LINE());
bool waitForFinished(QProcess& p_process,
                     int p_msecs = 30000,
                     const char* p_file = __builtin_FILE(),
                     int p_line = __builtin_LINE());
bool waitForBytesWritten(QProcess& p_process,
                         int p_msecs = 30000,
                         const char* p_file = __builtin_FILE(),
                         int p_line = __builtin_LINE());
// QThread::wait, announced.
bool waitForThread(QThread& p_thread,
                   QDeadlineTimer p_deadline = QDeadlineTimer(QDeadlineTimer::Forever),
                   const char* p_file = __builtin_FILE(),
                   int p_line = __builtin_LINE());
// A wait for a thread that never takes a lock the check watches (the font scan): not announced,
// allowed wherever the caller stands. Nothing else may use it.
bool waitForLockFreeThread(QThread& p_thread,
                           const char* p_file = __builtin_FILE(),
                           int p_line = __builtin_LINE());
// std::thread::join, announced.
void join(std::thread& p_thread,
          const char* p_file = __builtin_FILE(),
          int p_line = __builtin_LINE());
// QWaitCondition::wait on p_mutex (locked by the caller), announced; false when the deadline
// passed first.
bool waitForCondition(QWaitCondition& p_condition,
                      QMutex& p_mutex,
                      QDeadlineTimer p_deadline = QDeadlineTimer(QDeadlineTimer::Forever),
                      const char* p_file = __builtin_FILE(),
                      int p_line = __builtin_LINE());
// Until p_done() is true (asked every millisecond), announced as p_what: for another thread's
// flag or count where there is nothing to wait on.
void waitUntil(const std::function<bool()>& p_done,
               const char* p_what,
               const char* p_file = __builtin_FILE(),
               int p_line = __builtin_LINE());
// A pause of p_msecs, announced.
void pause(int p_msecs, const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());
// waitpid for a child process (again after a signal), announced; waitpid's result.
pid_t waitForChild(pid_t p_child,
                   int* p_status,
                   const char* p_file = __builtin_FILE(),
                   int p_line = __builtin_LINE());
// The wait of this wrapper that the calling thread is in: what it is and where it began; false
// when it is in none. Safe in a signal handler of the thread.
bool ongoingWait(const char** p_what, const char** p_file, int* p_line);
// QThreadPool::waitForDone, announced.
bool waitForDone(QThreadPool& p_pool,
                 int p_msecs = -1,
                 const char* p_file = __builtin_FILE(),
                 int p_line = __builtin_LINE());

// std::future::get and wait, announced.
template <typename T>
T futureGet(std::future<T>& p_future,
            const char* p_file = __builtin_FILE(),
            int p_line = __builtin_LINE()) {
  beforeWait("a wait for a future's result", p_file, p_line);
  return p_future.get();
}
template <typename T>
void futureWait(const std::future<T>& p_future,
                const char* p_file = __builtin_FILE(),
                int p_line = __builtin_LINE()) {
  beforeWait("a wait for a future's result", p_file, p_line);
  p_future.wait();
}
// QFuture::result and waitForFinished, announced.
template <typename T>
T futureResult(const QFuture<T>& p_future,
               const char* p_file = __builtin_FILE(),
               int p_line = __builtin_LINE()) {
  beforeWait("a wait for a future's result", p_file, p_line);
  return p_future.result();
}
template <typename T>
void futureWaitForFinished(QFuture<T>& p_future,
                           const char* p_file = __builtin_FILE(),
                           int p_line = __builtin_LINE()) {
  beforeWait("a wait for a future's result", p_file, p_line);
  p_future.waitForFinished();
}

}  // namespace ZuWaitWatch
