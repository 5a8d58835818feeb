// The lock-and-wait check: a wait that begins on the GUI thread while it holds the engine lock
// (a message box, a dialog, a nested event loop, a wait for a render thread or a process) ends
// the program, and the message names where the lock was taken and where the wait began.
// Without the lock the same waits run as usual.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zuasynctask.h"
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
  };
  return cases;
}

TEST(LockWaitCheck, AWaitUnderTheEngineLockEndsTheProgramNamingBothPlaces) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const WaitCase& c : waitCases()) {
    SCOPED_TRACE(c.name);
    // The lock is taken on the line the message names; the calls that follow name this test.
    const int lockLine = __LINE__ + 3;
    auto waitUnderLock = [&c]() {
      ZuEngineMutex::setWaitCheckEnabled(true);
      const ZuEngineLock lock;
      c.wait();
    };
    const std::string message = std::string(c.waitPlace) +
                                ".* on the GUI thread, which holds the engine lock taken at " +
                                "[^ ]*lockwait_test.cpp:" + std::to_string(lockLine) +
                                "\\..*LockWaitCheck_AWaitUnderTheEngineLock";
    EXPECT_DEATH(waitUnderLock(), message);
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
