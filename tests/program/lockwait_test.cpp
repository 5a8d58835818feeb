// The lock-and-wait check: a wait that begins on the GUI thread while it holds the engine lock
// (a message box, a dialog, a nested event loop, a wait for a render thread or a process) ends
// the program, and the message names where the lock was taken and where the wait began.
// Without the lock the same waits run as usual.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFutureInterface>
#include <QMessageBox>
#include <QProcess>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zuasynctask.h"
#include "services/zuwaitwatch.h"
#include "tests/common/messageboxanswer.h"
#include "view/zupdfasyncpagerenderer.h"
#include "widgets/kit/zumessagebox.h"

namespace {

struct WaitCase {
  const char* name;
  // Begins a wait that ends by itself soon (a timer, a short process).
  std::function<void()> wait;
  // How the message names the place where the wait began.
  const char* waitPlace;
};

const QList<WaitCase>& waitCases() {
  static const QList<WaitCase> cases = {
      {"the kit's message box",
       []() {
         boxtest::answerNextMessageBox(ZuMessageBox::Ok);
         ZuMessageBox::showMessage(nullptr, QStringLiteral("Error"), QStringLiteral("Failed."),
                                   ZuMessageBox::Ok, ZuMessageBox::Error);
       },
       "a nested modal loop begins at [^ ]*zumessagebox.cpp:[0-9]+"},
      {"a QMessageBox",
       []() {
         QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("Mind."));
         QTimer::singleShot(50, &box, &QMessageBox::accept);
         box.exec();
       },
       "an event loop waiting for events"},
      {"a nested event loop",
       []() {
         QEventLoop loop;
         QTimer::singleShot(50, &loop, &QEventLoop::quit);
         loop.exec();
       },
       "an event loop waiting for events"},
      {"a wait for a render thread",
       []() {
         ZuPDFDocument document(QStringLiteral("render"), 200, 200, 1);
         auto renderer = std::make_unique<ZuPDFAsyncPageRenderer>(&document);
         ZuPDFAsyncPageRenderer::RenderJob job;
         job.pageNr = 0;
         renderer->addJobs({job}, true);
         // Closing the view stops the thread, which renders under the engine lock.
         renderer.reset();
       },
       "a wait for a render thread begins at [^ ]*zupdfasyncpagerenderer.cpp:[0-9]+"},
      {"a wait for a process",
       []() {
         ZuAsyncTask task(QStringLiteral("sleep"), {QStringLiteral("0.05")});
         task.waitForFinished();
       },
       "a wait for a process begins at [^ ]*zuasynctask.cpp:[0-9]+"},
      // The blocking waits of Qt and the standard library, each through its announced wait.
      {"QProcess::waitForStarted",
       []() {
         QProcess process;
         process.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
         ZuWaitWatch::waitForStarted(process);
         ZuWaitWatch::waitForFinished(process);
       },
       "a wait for a process to start begins at [^ ]*lockwait_test.cpp:[0-9]+"},
      {"QProcess::waitForFinished",
       []() {
         QProcess process;
         process.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
         ZuWaitWatch::waitForFinished(process);
       },
       "a wait for a process begins at [^ ]*lockwait_test.cpp:[0-9]+"},
      {"QThread::wait",
       []() {
         std::unique_ptr<QThread> thread(QThread::create([]() { QThread::msleep(50); }));
         thread->start();
         ZuWaitWatch::waitForThread(*thread);
       },
       "a wait for a thread begins at [^ ]*lockwait_test.cpp:[0-9]+"},
      {"std::future::get",
       []() {
         std::future<int> result = std::async(std::launch::async, []() {
           QThread::msleep(50);
           return 1;
         });
         ZuWaitWatch::futureGet(result);
       },
       "a wait for a future's result begins at [^ ]*lockwait_test.cpp:[0-9]+"},
      {"QFuture::result",
       []() {
         QFutureInterface<int> promise;
         promise.reportStarted();
         std::unique_ptr<QThread> thread(QThread::create([&promise]() {
           QThread::msleep(50);
           promise.reportResult(1);
           promise.reportFinished();
         }));
         thread->start();
         ZuWaitWatch::futureResult(promise.future());
         ZuWaitWatch::waitForThread(*thread);
       },
       "a wait for a future's result begins at [^ ]*lockwait_test.cpp:[0-9]+"},
      {"QThreadPool::waitForDone",
       []() {
         QThreadPool pool;
         pool.start([]() { QThread::msleep(50); });
         ZuWaitWatch::waitForDone(pool);
       },
       "a wait for a thread pool begins at [^ ]*lockwait_test.cpp:[0-9]+"},
  };
  return cases;
}

// With the check on, takes the engine lock on the line kLockLine names and waits.
const int kLockLine = __LINE__ + 3;
void waitUnderLock(const std::function<void()>& p_wait) {
  ZuEngineMutex::setWaitCheckEnabled(true);
  const ZuEngineLock lock;
  p_wait();
}

TEST(LockWaitCheck, AWaitUnderTheEngineLockEndsTheProgramNamingBothPlaces) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const WaitCase& c : waitCases()) {
    SCOPED_TRACE(c.name);
    // The lock is taken on the line the message names; the calls that follow name this test.
    const std::string message = std::string(c.waitPlace) +
                                ".* on the GUI thread, which holds the engine lock taken at " +
                                "[^ ]*lockwait_test.cpp:" + std::to_string(kLockLine) +
                                "\\..*LockWaitCheck_AWaitUnderTheEngineLock";
    EXPECT_DEATH(waitUnderLock(c.wait), message);
  }
}

// Letting go of a lock inside a caller's lets go of nothing: the wait that follows would run
// under the caller's lock unseen. The check ends the program naming both places.
TEST(LockWaitCheck, LettingGoUnderACallersLockEndsTheProgramNamingBothPlaces) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const int outerLine = __LINE__ + 4;
  const int unlockLine = __LINE__ + 5;
  auto letGoInside = []() {
    ZuEngineMutex::setWaitCheckEnabled(true);
    const ZuEngineLock caller;
    ZuEngineLock inner;
    inner.unlock();
  };
  const std::string message = "the unlock at [^ ]*lockwait_test.cpp:" + std::to_string(unlockLine) +
                              " releases nothing on the GUI thread, which holds the engine lock "
                              "taken at [^ ]*lockwait_test.cpp:" +
                              std::to_string(outerLine) + "\\..*LockWaitCheck_LettingGoUnder";
  EXPECT_DEATH(letGoInside(), message);
}

// A wait that was not announced, for a thread that takes the lock, would hang for good: the
// watchdog sees the holder asleep while the other thread waits for the lock, and ends the
// program naming where the lock was taken, where the other thread waits for it, and the
// holder's calls (the wait among them).
TEST(LockWaitCheck, AnUnannouncedWaitForALockTakerEndsTheProgramNamingBothPlaces) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    std::function<void()> wait;
    int workerLockLine;
    // How the message names the wait: the wrapper's record, else the holder's calls.
    std::string holderWait;
  };
  const int joinLine = __LINE__ + 5;
  const int lockFreeLine = __LINE__ + 10;
  const QList<Case> cases = {
      {"a join of a worker that takes the lock",
       []() {
         std::thread worker([]() { const ZuEngineLock lock; });
         worker.join();
       },
       joinLine, "std::thread::join"},
      {"a wait for a 'lock-free' thread that takes the lock",
       []() {
         std::unique_ptr<QThread> thread(QThread::create([]() { const ZuEngineLock lock; }));
         thread->start();
         ZuWaitWatch::waitForLockFreeThread(*thread);
       },
       lockFreeLine,
       "The holder's wait: a wait for a thread that takes no lock, begun at "
       "[^ ]*lockwait_test.cpp:" +
           std::to_string(lockFreeLine + 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message =
        "the GUI thread, which holds the engine lock taken at [^ ]*lockwait_test.cpp:" +
        std::to_string(kLockLine) +
        ", has not run for [0-9]+ ms while a thread waits for the lock at [^ ]*lockwait_test.cpp:" +
        std::to_string(c.workerLockLine) + ":.*" + c.holderWait;
    EXPECT_DEATH(waitUnderLock(c.wait), message);
  }
}

TEST(LockWaitCheck, TheSameWaitsRunWithTheLockLetGoFirst) {
  const bool wasEnabled = ZuEngineMutex::isWaitCheckEnabled();
  ZuEngineMutex::setWaitCheckEnabled(true);
  for (const WaitCase& c : waitCases()) {
    SCOPED_TRACE(c.name);
    ZuEngineLock lock;
    EXPECT_TRUE(ZuEngineMutex::isHeldByThisThread());
    lock.unlock();
    EXPECT_FALSE(ZuEngineMutex::isHeldByThisThread());
    c.wait();
    lock.relock();
    EXPECT_TRUE(ZuEngineMutex::isHeldByThisThread());
  }
  ZuEngineMutex::setWaitCheckEnabled(wasEnabled);
}

}  // namespace
