/*
 * Runs ZuAsyncTask and ZuAsyncTaskQueue with real processes, chiefly a helper program whose first
 * argument picks what it does. The tests connect lambdas to the signals, start the task or queue,
 * wait while events are processed, and compare what the signals carried with what the object
 * reports. Some read process ids from the child's output and look the process up through /proc and
 * kill(), which ties them to Linux. The lambdas write into locals of the test, so those must exist
 * for as long as signals can come.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <signal.h>

#include <memory>

#include "services/zuasynctask.h"
#include "tests/shell/qtprinters.h"

namespace {

const QString kChild = QStringLiteral(ZU_TEST_CHILD);

// Keeps the values of the latest sFinished. A second signal would overwrite them, so count is what
// reveals it.
struct FinishRecord {
  int count = 0;
  bool success = false;
  QString reason;
  bool wasStopped = false;
};

void recordFinish(ZuAsyncTask* p_task, FinishRecord* p_record) {
  QObject::connect(p_task, &ZuAsyncTask::sFinished,
                   [p_task, p_record](const ZuAsyncTask* t, bool s, QString r, bool w) {
                     EXPECT_EQ(t, p_task);
                     ++p_record->count;
                     p_record->success = s;
                     p_record->reason = r;
                     p_record->wasStopped = w;
                   });
}

// Processes events until p_condition holds or p_timeoutMs passed; returns p_condition().
template <typename F>
bool waitUntil(F p_condition, int p_timeoutMs = 5000) {
  // The condition is called once per round and once more at the end, so it must bear repeated
  // calls. The last call also lets a condition count that came true in the final round.
  QElapsedTimer clock;
  clock.start();
  while (!p_condition() && clock.elapsed() < p_timeoutMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents() returns early when nothing is pending; the sleep keeps the loop from using a
    // full core.
    QThread::msleep(2);
  }
  return p_condition();
}

// A condition that never holds makes this a wait of fixed length that still delivers events.
void spin(int p_ms) {
  waitUntil([] { return false; }, p_ms);
}

// Reads "step i/n" lines as progress i/n.
class StepParser : public ZuAsyncTaskProgressInterface {
 public:
  // The flag belongs to the test and is read after the parser is gone; that is how a test sees the
  // task delete its parser.
  explicit StepParser(bool* p_alive) : m_alive(p_alive) { *m_alive = true; }
  ~StepParser() override { *m_alive = false; }

  void handleStdout(const ZuAsyncTask*, const QString& p_all, const QString& p_new) override {
    chunks += p_new;
    EXPECT_TRUE(p_all.endsWith(p_new));
    static const QRegularExpression step(QStringLiteral("step (\\d+)/(\\d+)"));
    // Searching only the new text keeps a step from being reported again with each later chunk.
    auto it = step.globalMatch(p_new);
    while (it.hasNext()) {
      const auto match = it.next();
      // Both numbers are turned into doubles before dividing: "step 1/4" gives 0.25, where whole
      // numbers would give 0.
      emit sProgressMade(match.captured(1).toDouble() / match.captured(2).toDouble());
    }
  }

  QString chunks;

 private:
  bool* m_alive;
};

// Returns the state letter from the process's stat file, 'T' for a stopped process. It gives '?'
// when the file can't be opened, as when the process no longer exists.
char processState(qint64 p_pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(p_pid));
  if (!stat.open(QIODevice::ReadOnly))
    return '?';
  const QByteArray line = stat.readAll();
  // The program name stands in parentheses and may hold a ')' itself, so the last one counts: in
  // "12 (a) b) T 1" the state is two places after it.
  const int close = line.lastIndexOf(')');
  return close >= 0 && close + 2 < line.size() ? line.at(close + 2) : '?';
}

}  // namespace

TEST(AsyncTask, ArgumentsReachTheProgramAsAList) {
  const QStringList arguments = {"args", "two words", "; rm -rf /tmp/x", "$HOME", "'\"`", "", "*"};
  ZuAsyncTask task(kChild, arguments, QVariant(7));
  // There is no start() before this: waitForFinished() starts a task that is still waiting.
  task.waitForFinished();
  EXPECT_TRUE(task.isSuccess());
  EXPECT_EQ(task.stdoutText(), "[two words]\n[; rm -rf /tmp/x]\n[$HOME]\n['\"`]\n[]\n[*]\n");
  EXPECT_EQ(task.userData().toInt(), 7);

  // Through a shell, the script and its argument are separate entries as well.
  ZuAsyncTask shell("/bin/sh", {"-c", "printf '%s|' \"$@\"", "sh", "a b", "$(id)"});
  shell.waitForFinished();
  EXPECT_TRUE(shell.isSuccess());
  // The entry "sh" after the script becomes $0, so "$@" is the last two entries, and $(id) is
  // printed as text, not run.
  EXPECT_EQ(shell.stdoutText(), "a b|$(id)|");
}

TEST(AsyncTask, RunsThroughItsStatesAndParsesProgress) {
  ZuAsyncTask task(kChild, {"progress", "4", "20"});
  bool parserAlive = false;
  auto* parser = new StepParser(&parserAlive);
  task.setProgressInterface(parser);
  QList<ZuAsyncTaskState> states;
  QList<double> progress;
  QObject::connect(&task, &ZuAsyncTask::sStateChanged,
                   [&states](const ZuAsyncTask*, ZuAsyncTaskState s) { states.append(s); });
  QObject::connect(&task, &ZuAsyncTask::sProgressMade,
                   [&progress](const ZuAsyncTask*, double p) { progress.append(p); });
  FinishRecord finish;
  recordFinish(&task, &finish);

  EXPECT_EQ(task.state(), ZuAsyncTaskState::Waiting);
  // The signals are connected by now; a later connection would miss the change to Starting.
  task.start();
  task.waitForFinished();
  EXPECT_EQ(states,
            (QList<ZuAsyncTaskState>{ZuAsyncTaskState::Starting, ZuAsyncTaskState::ProcessStarting,
                                     ZuAsyncTaskState::Running, ZuAsyncTaskState::Finished}));
  // Quarters have exact binary values, so comparing doubles for equality works here.
  EXPECT_EQ(progress, (QList<double>{0.25, 0.5, 0.75, 1.0}));
  EXPECT_EQ(finish.count, 1);
  EXPECT_TRUE(finish.success);
  EXPECT_TRUE(finish.reason.isEmpty());
  EXPECT_FALSE(finish.wasStopped);
  EXPECT_EQ(task.stdoutText(), "step 1/4\nstep 2/4\nstep 3/4\nstep 4/4\n");

  // The process and the parser go on the next pass of the event loop; the results stay.
  EXPECT_TRUE(waitUntil([&] { return !parserAlive; }));
  EXPECT_EQ(task.stdoutText(), "step 1/4\nstep 2/4\nstep 3/4\nstep 4/4\n");
  EXPECT_TRUE(task.isSuccess());
  EXPECT_EQ(task.exitCode(), 0);
  // A finished task runs no more.
  task.start();
  task.waitForFinished();
  // Neither the repeated start nor this stop may bring a second sFinished.
  task.stop();
  EXPECT_EQ(finish.count, 1);
  EXPECT_EQ(task.state(), ZuAsyncTaskState::Finished);
}

TEST(AsyncTask, ExitCodesDecideSuccess) {
  struct Case {
    int exitCode;
    QSet<int> successCodes;
    bool anyCode;
    bool success;
  };
  const Case cases[] = {
      {0, {}, false, true},        {3, {3}, false, true}, {1, {3}, false, false},
      {2, {0, 2, 3}, false, true}, {5, {0}, true, true},  {1, {0}, false, false},
  };
  for (const Case& c : cases) {
    ZuAsyncTask task(kChild, {"exit", QString::number(c.exitCode)});
    task.setSuccessExitCodes(c.successCodes);
    // This flag overrides the set of codes: exit code 5 succeeds although its set holds only 0.
    task.setAnyExitCodeIsSuccess(c.anyCode);
    FinishRecord finish;
    recordFinish(&task, &finish);
    task.waitForFinished();
    EXPECT_EQ(task.exitCode(), c.exitCode);
    EXPECT_EQ(finish.success, c.success) << c.exitCode;
    EXPECT_EQ(task.isSuccess(), c.success);
    if (c.success)
      EXPECT_TRUE(finish.reason.isEmpty());
    else
      EXPECT_EQ(finish.reason,
                QStringLiteral("Error: Task exited with exit code: %1").arg(c.exitCode));
  }
}

TEST(AsyncTask, CrashIsAFailure) {
  ZuAsyncTask task(kChild, {"crash"});
  // Accepting any exit code must not turn a crash into a success, since a crashed process has not
  // exited by itself.
  task.setAnyExitCodeIsSuccess(true);
  FinishRecord finish;
  recordFinish(&task, &finish);
  task.waitForFinished();
  EXPECT_EQ(finish.count, 1);
  EXPECT_FALSE(finish.success);
  EXPECT_EQ(finish.reason, "Error: Task crashed unexpectedly.");
}

TEST(AsyncTask, MissingProgramFailsWithoutHanging) {
  // A missing path, a name not found in PATH and an existing file that is not a program must end
  // with the same reason.
  for (const QString& program :
       {QStringLiteral("/no/such/folder/program"), QStringLiteral("zu-no-such-program-here"),
        QStringLiteral("/etc/hostname")}) {
    ZuAsyncTask task(program, {"x"});
    FinishRecord finish;
    recordFinish(&task, &finish);
    QList<ZuAsyncTaskState> states;
    QObject::connect(&task, &ZuAsyncTask::sStateChanged,
                     [&states](const ZuAsyncTask*, ZuAsyncTaskState s) { states.append(s); });
    QElapsedTimer clock;
    clock.start();
    task.waitForFinished();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(task.state(), ZuAsyncTaskState::Finished) << program.toStdString();
    EXPECT_EQ(finish.count, 1);
    EXPECT_FALSE(finish.success);
    EXPECT_EQ(finish.reason, "Error: Task failed to start.");
    EXPECT_FALSE(finish.wasStopped);
    EXPECT_EQ(states.count(ZuAsyncTaskState::Finished), 1);
    // A late signal from the process would be delivered during this wait; the count must stay at
    // one.
    spin(20);
    EXPECT_EQ(finish.count, 1);
  }
}

TEST(AsyncTask, CollectsBothChannelsAndKeepsTheLastMegaCodeUnits) {
  ZuAsyncTask errors(kChild, {"stderr", "bad thing"});
  errors.waitForFinished();
  EXPECT_EQ(errors.stdoutText(), "out");
  EXPECT_EQ(errors.stderrText(), "bad thing");

  ZuAsyncTask big(kChild, {"big", "3000000"});
  big.waitForFinished();
  ASSERT_TRUE(big.isSuccess());
  // The child writes more than the limit. The text has exactly the limit's length and still ends
  // in "END", so it is the front that gets dropped.
  EXPECT_EQ(big.stdoutText().size(), ZuAsyncTask::MaxCollectedOutput);
  EXPECT_TRUE(big.stdoutText().endsWith("xxxEND"));

  ZuAsyncTask zero(kChild, {"zero"});
  zero.waitForFinished();
  EXPECT_EQ(zero.stdoutText(), "ab");
}

TEST(AsyncTask, PauseHoldsTheChildAndResumeLetsItGoOn) {
  ZuAsyncTask task(kChild, {"ticks", "10"});
  task.start();
  ASSERT_TRUE(waitUntil([&] { return task.stdoutText().count('\n') >= 3; }));
  // The id is the second word of the child's first line.
  const qint64 pid = task.stdoutText().section('\n', 0, 0).section(' ', 1).toLongLong();
  ASSERT_GT(pid, 0);

  // Resuming a task that isn't paused, like pausing one twice, is refused with false.
  EXPECT_FALSE(task.resume());
  ASSERT_TRUE(task.pause());
  EXPECT_TRUE(task.isPaused());
  EXPECT_FALSE(task.pause());
  EXPECT_TRUE(waitUntil([&] { return processState(pid) == 'T'; }, 2000));
  // Lines written before the child stopped may still be on their way; they are taken in here,
  // before the count is fixed.
  spin(50);
  const int linesWhilePaused = task.stdoutText().count('\n');
  spin(200);
  EXPECT_EQ(task.stdoutText().count('\n'), linesWhilePaused);
  // Being paused is not a state of its own: state() stays Running and only isPaused() tells.
  EXPECT_EQ(task.state(), ZuAsyncTaskState::Running);

  ASSERT_TRUE(task.resume());
  EXPECT_FALSE(task.isPaused());
  EXPECT_TRUE(waitUntil([&] { return task.stdoutText().count('\n') >= linesWhilePaused + 3; }));

  // Stopped while paused: the child is ended at once.
  ASSERT_TRUE(task.pause());
  FinishRecord finish;
  recordFinish(&task, &finish);
  task.stop();
  // No events are processed after stop(), so sFinished has to be emitted from within that call.
  EXPECT_EQ(finish.count, 1);
  EXPECT_FALSE(finish.success);
  EXPECT_EQ(finish.reason, "Task stopped");
  EXPECT_TRUE(finish.wasStopped);
  EXPECT_EQ(task.state(), ZuAsyncTaskState::Finished);
  EXPECT_FALSE(task.isPaused());
  // Signal 0 sends nothing and only asks whether the process exists. A dead child not yet waited
  // for would still be found, so this shows it was collected as well.
  EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
  task.waitForFinished();  // returns at once
  task.stop();
  EXPECT_EQ(finish.count, 1);
}

// A child that started a process of its own: pausing holds both, stopping ends the child and
// leaves nothing of it stopped.
TEST(AsyncTask, PauseHoldsWhatTheChildStarted) {
  ZuAsyncTask task(kChild, {"family", "10"});
  task.start();
  ASSERT_TRUE(waitUntil([&] { return task.stdoutText().contains("grandchild"); }))
      << "state " << int(task.state()) << " out " << task.stdoutText().toStdString()
      << task.stderrText().toStdString();
  const QString out = task.stdoutText();
  const qint64 pid = out.section('\n', 0, 0).section(' ', 1).toLongLong();
  const qint64 grandchild = out.section("grandchild ", 1).section('\n', 0, 0).toLongLong();
  ASSERT_GT(pid, 0);
  // An unreadable id becomes 0, and kill() with 0 reaches the caller's whole process group. The
  // test has to end here, before the SIGKILL at the bottom.
  ASSERT_GT(grandchild, 0);

  ASSERT_TRUE(task.pause());
  EXPECT_TRUE(waitUntil([&] { return processState(pid) == 'T'; }, 2000));
  EXPECT_TRUE(waitUntil([&] { return processState(grandchild) == 'T'; }, 2000));
  // The stop reaches the child's own child but must not reach the test process.
  EXPECT_NE(processState(::getpid()), 'T');
  ASSERT_TRUE(task.resume());
  EXPECT_TRUE(waitUntil([&] { return processState(grandchild) != 'T'; }, 2000));

  ASSERT_TRUE(task.pause());
  task.stop();
  // The grandchild may run on or be gone, which reads as '?'; it just must not stay stopped. It is
  // killed afterwards so that it doesn't outlive the test.
  EXPECT_TRUE(waitUntil([&] { return processState(grandchild) != 'T'; }, 2000));
  ::kill(static_cast<pid_t>(grandchild), SIGKILL);
}

TEST(AsyncTask, StopBeforeStartMakesNoProcess) {
  ZuAsyncTask task(kChild, {"sleep", "10000"});
  EXPECT_FALSE(task.pause());
  FinishRecord finish;
  recordFinish(&task, &finish);
  task.stop();
  EXPECT_EQ(finish.count, 1);
  EXPECT_EQ(finish.reason, "Task stopped");
  EXPECT_TRUE(finish.wasStopped);
  // With no process run the exit code is 0, so the code alone doesn't tell success from a stop.
  EXPECT_EQ(task.exitCode(), 0);
  task.start();
  EXPECT_EQ(task.state(), ZuAsyncTaskState::Finished);
}

TEST(AsyncTask, StopFromInsideTheParsersProgressIsSafe) {
  ZuAsyncTask task(kChild, {"progress", "1000", "5"});
  bool parserAlive = false;
  task.setProgressInterface(new StepParser(&parserAlive));
  ZuAsyncTask* raw = &task;
  int progressCount = 0;
  QObject::connect(&task, &ZuAsyncTask::sProgressMade,
                   [raw, &progressCount](const ZuAsyncTask*, double) {
                     ++progressCount;
                     // This runs inside the parser's own signal, with handleStdout() still in its
                     // loop. The task must therefore keep the parser alive until that call has
                     // returned.
                     raw->stop();
                   });
  FinishRecord finish;
  recordFinish(&task, &finish);
  task.waitForFinished();
  EXPECT_EQ(task.state(), ZuAsyncTaskState::Finished);
  EXPECT_TRUE(finish.wasStopped);
  // One chunk can hold several steps, and the parser's loop goes on after the stop, so the exact
  // number is left open.
  EXPECT_GE(progressCount, 1);
  EXPECT_TRUE(waitUntil([&] { return !parserAlive; }));
  spin(30);
  EXPECT_EQ(finish.count, 1);
}

TEST(AsyncTask, DestroyingARunningTaskEndsTheChild) {
  auto task = std::make_unique<ZuAsyncTask>(kChild, QStringList{"ticks", "10"});
  task->start();
  ASSERT_TRUE(waitUntil([&] { return task->stdoutText().contains('\n'); }));
  const qint64 pid = task->stdoutText().section('\n', 0, 0).section(' ', 1).toLongLong();
  ASSERT_GT(pid, 0);
  // The destructor must end the child and wait for it before returning, as the next check follows
  // without any delay.
  task.reset();
  EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);
}

// ---------------------------------------------------------------------------------------------

TEST(AsyncTaskQueue, EmptyQueueFinishesAtOnce) {
  ZuAsyncTaskQueue queue(1);
  int finished = 0;
  // Starts as the opposite of what is expected, so the check below proves that the signal
  // delivered false.
  bool stopped = true;
  QObject::connect(&queue, &ZuAsyncTaskQueue::sAllTasksFinished, [&](bool w) {
    ++finished;
    stopped = w;
  });
  queue.exec();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(stopped);
  // Done is final: nothing more is taken, run or stopped.
  auto task = std::make_unique<ZuAsyncTask>(kChild, QStringList{"exit", "0"});
  // A refused task stays with the caller, so the unique_ptr still deletes it.
  EXPECT_FALSE(queue.addTask(task.get()));
  EXPECT_FALSE(queue.addTask(nullptr));
  queue.stop();
  queue.start();
  EXPECT_EQ(finished, 1);
}

TEST(AsyncTaskQueue, HoldsItsCapWithMoreTasksThanTheCap) {
  for (int cap : {1, 2, 3}) {
    SCOPED_TRACE(cap);
    ZuAsyncTaskQueue queue(cap);
    const int taskCount = 7;
    for (int i = 0; i < taskCount; ++i) {
      // The queue deletes the tasks it has accepted, so nothing here frees them.
      auto* task = new ZuAsyncTask(kChild, {"sleep", "60"}, QVariant(i));
      ASSERT_TRUE(queue.addTask(task));
      EXPECT_EQ(task->queuePosition(), i);
    }
    int active = 0;
    int maxActive = 0;
    QList<int> startOrder;
    QList<int> finishOrder;
    QObject::connect(&queue, &ZuAsyncTaskQueue::sTaskStateChanged,
                     [&](const ZuAsyncTask* t, ZuAsyncTaskState s) {
                       if (s == ZuAsyncTaskState::Starting) {
                         // A task counts as active from Starting until Finished, so the time its
                         // process takes to start falls under the cap too.
                         ++active;
                         maxActive = std::max(maxActive, active);
                         startOrder.append(t->userData().toInt());
                       } else if (s == ZuAsyncTaskState::Finished) {
                         --active;
                         finishOrder.append(t->userData().toInt());
                       }
                     });
    int allFinished = 0;
    QObject::connect(&queue, &ZuAsyncTaskQueue::sAllTasksFinished, [&](bool w) {
      ++allFinished;
      EXPECT_FALSE(w);
      // The last task must report Finished before the queue reports its end; in the other order
      // active would still be 1.
      EXPECT_EQ(active, 0);
    });
    queue.start();
    // start() fills every free place before it returns: with a cap of 3, three of the seven tasks
    // are active already.
    EXPECT_EQ(active, cap);
    queue.exec();  // started already: waits until the queue is done
    EXPECT_EQ(allFinished, 1);
    EXPECT_EQ(maxActive, cap);
    EXPECT_EQ(startOrder, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    // Tasks start in queue order under each cap, but those running side by side may finish in any
    // order. Only a cap of 1 fixes that order.
    if (cap == 1) {
      EXPECT_EQ(finishOrder, startOrder);
    }
    EXPECT_EQ(queue.finishedTaskCount(), taskCount);
    for (ZuAsyncTask* task : queue.tasks())
      EXPECT_TRUE(task->isSuccess());
  }
}

TEST(AsyncTaskQueue, ExecWaitsAndMovesPastTasksThatFailToStart) {
  ZuAsyncTaskQueue queue(2);
  queue.addTask(new ZuAsyncTask("/no/such/program", {}));
  queue.addTask(new ZuAsyncTask(kChild, {"exit", "4"}));
  queue.addTask(new ZuAsyncTask("/no/such/program2", {}));
  queue.addTask(new ZuAsyncTask(kChild, {"args", "x"}));
  queue.addTask(new ZuAsyncTask("/no/such/program3", {}));
  int maxActive = 0;
  QObject::connect(
      &queue, &ZuAsyncTaskQueue::sTaskStateChanged, [&](const ZuAsyncTask*, ZuAsyncTaskState) {
        // Counted afresh from the tasks' states at each signal; every comparison that holds adds
        // 1.
        int active = 0;
        for (ZuAsyncTask* t : queue.tasks())
          active +=
              t->state() != ZuAsyncTaskState::Waiting && t->state() != ZuAsyncTaskState::Finished;
        maxActive = std::max(maxActive, active);
      });
  QStringList reasons;
  QObject::connect(&queue, &ZuAsyncTaskQueue::sTaskFinished,
                   [&](const ZuAsyncTask*, bool, QString r, bool) { reasons.append(r); });
  queue.exec();
  EXPECT_EQ(queue.finishedTaskCount(), 5);
  EXPECT_LE(maxActive, 2);
  EXPECT_EQ(reasons.size(), 5);
  EXPECT_EQ(reasons.count("Error: Task failed to start."), 3);
  // This task stands behind two that can't start. Its output shows that a failed start gives its
  // place to the next task.
  EXPECT_EQ(queue.tasks().at(3)->stdoutText(), "[x]\n");
  EXPECT_FALSE(queue.tasks().at(1)->isSuccess());
}

TEST(AsyncTaskQueue, StopEndsEveryTask) {
  ZuAsyncTaskQueue queue(1);
  for (int i = 0; i < 3; ++i)
    queue.addTask(new ZuAsyncTask(kChild, {"sleep", "10000"}));
  QList<bool> stoppedFlags;
  QObject::connect(&queue, &ZuAsyncTaskQueue::sTaskFinished,
                   [&](const ZuAsyncTask*, bool, QString, bool w) { stoppedFlags.append(w); });
  int allFinished = 0;
  bool allStopped = false;
  QObject::connect(&queue, &ZuAsyncTaskQueue::sAllTasksFinished, [&](bool w) {
    ++allFinished;
    allStopped = w;
  });
  queue.start();
  ASSERT_TRUE(waitUntil([&] { return queue.tasks().at(0)->state() == ZuAsyncTaskState::Running; }));
  // exec() below doesn't return until the queue is done, so the stop has to come from a timer that
  // fires while it waits.
  QTimer::singleShot(50, &queue, [&queue] { queue.stop(); });
  QElapsedTimer clock;
  clock.start();
  queue.exec();  // started already: waits until the stop ends the queue
  EXPECT_EQ(allFinished, 1);
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(allStopped);
  // With a cap of 1 only the first task was running. The two that never started are reported as
  // stopped too.
  EXPECT_EQ(stoppedFlags, (QList<bool>{true, true, true}));
  EXPECT_EQ(queue.finishedTaskCount(), 3);
  queue.stop();
  EXPECT_EQ(allFinished, 1);
}

TEST(AsyncTaskQueue, TaskStoppedOnItsOwnDoesNotScheduleTheNext) {
  ZuAsyncTaskQueue queue(1);
  queue.addTask(new ZuAsyncTask(kChild, {"sleep", "10000"}));
  queue.addTask(new ZuAsyncTask(kChild, {"exit", "0"}));
  queue.start();
  ZuAsyncTask* first = queue.tasks().at(0);
  ZuAsyncTask* second = queue.tasks().at(1);
  // Stopping the task directly empties the only place, yet the queue doesn't fill it, unlike after
  // a task that ends or fails by itself.
  first->stop();
  spin(100);
  EXPECT_EQ(second->state(), ZuAsyncTaskState::Waiting);
  // The waiting task is finished by stopping the queue, without having run.
  queue.stop();
  EXPECT_EQ(second->state(), ZuAsyncTaskState::Finished);
}

TEST(AsyncTaskQueue, DestroyingTheQueueDeletesItsTasks) {
  // QPointer turns null when its object is deleted, so it can be read after the queue has gone.
  QPointer<ZuAsyncTask> task;
  {
    ZuAsyncTaskQueue queue(1);
    task = new ZuAsyncTask(kChild, {"sleep", "10000"});
    queue.addTask(task);
    // The task sleeps for long, so the queue is destroyed while it is still active.
    queue.start();
  }
  EXPECT_TRUE(task.isNull());
}
