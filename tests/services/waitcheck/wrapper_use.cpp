// Every wait through the announced wrapper: nothing is refused.
#include <QFutureInterface>
#include <QMutex>
#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <atomic>
#include <future>
#include <thread>

#include "services/zuwaitwatch.h"

int waitThroughTheWrapper(QProcess& p_process,
                          QThread& p_thread,
                          QThreadPool& p_pool,
                          QWaitCondition& p_condition,
                          QMutex& p_mutex,
                          std::future<int>& p_future,
                          QFuture<int>& p_qfuture,
                          const std::atomic<bool>& p_running) {
  ZuWaitWatch::waitForStarted(p_process);
  ZuWaitWatch::waitForBytesWritten(p_process);
  ZuWaitWatch::waitForFinished(p_process);
  ZuWaitWatch::waitForThread(p_thread);
  ZuWaitWatch::waitForLockFreeThread(p_thread);
  ZuWaitWatch::waitForDone(p_pool);
  ZuWaitWatch::waitForCondition(p_condition, p_mutex);
  // The condition is the reverse of the flag: the wait is over once p_running is false, which
  // another thread may set meanwhile as it is atomic.
  ZuWaitWatch::waitUntil([&]() { return !p_running; }, "a wait for a flag");
  ZuWaitWatch::pause(10);
  int status = 0;
  ZuWaitWatch::waitForChild(1, &status);
  std::thread worker([]() {});
  // A std::thread destroyed while still joinable ends the program through std::terminate, so the
  // worker is joined before the function returns.
  ZuWaitWatch::join(worker);
  ZuWaitWatch::futureWaitForFinished(p_qfuture);
  ZuWaitWatch::futureWait(p_future);
  // The operands of + may be evaluated in either order; each uses its own future, so the sum does
  // not depend on it.
  return ZuWaitWatch::futureResult(p_qfuture) + ZuWaitWatch::futureGet(p_future);
}
