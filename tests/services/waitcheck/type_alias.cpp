// Waits on types known by an alias: a thread subclass, a future, a process.
#include <QProcess>
#include <QThread>

#include <future>

class ZuCaseThread : public QThread {
 protected:
  void run() override {}
};
using Worker = ZuCaseThread;
typedef std::future<int> Pending;
using Child = QProcess;

int waitForAll(Worker& p_worker, Pending& p_pending, Child* p_child) {
  p_worker.wait();                // refused
  p_child->waitForFinished(100);  // refused
  return p_pending.get();         // refused
}
