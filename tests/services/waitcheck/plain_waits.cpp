// The waits written plainly: a process, a thread, a pool, the standard and Qt's futures.
#include <QFuture>
#include <QProcess>
#include <QThread>
#include <QThreadPool>

#include <future>

void waitForEach(QProcess& p_process,
                 QThread& p_thread,
                 QThreadPool& p_pool,
                 std::future<int>& p_future,
                 QFuture<int>& p_qfuture) {
  p_process.waitForFinished();   // refused
  p_process.waitForReadyRead();  // refused
  p_thread.wait();               // refused
  p_pool.waitForDone();          // refused
  p_future.wait();               // refused
  p_qfuture.waitForFinished();   // refused
  (void)p_qfuture.result();      // refused
}
