#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <functional>

#include "commands/undo/zucmdbasedundoredohistory.h"
#include "commands/undo/zuundoredocmd.h"
#include "commands/undo/zuundoredohistoryentry.h"

namespace {

// Records its steps into a shared log and reports its deletion.
class ZuLogCmd : public ZuUndoRedoCmd {
 public:
  ZuLogCmd(QString p_name, QStringList* p_log, qint64 p_cost = 0)
      : m_name(std::move(p_name)), m_log(p_log), m_cost(p_cost) {}
  ~ZuLogCmd() override { m_log->append("delete " + m_name); }
  void redo(ZuUndoRedoContext& p_context) override {
    m_log->append("redo " + m_name);
    if (onRedo)
      onRedo(p_context);
  }
  void undo(ZuUndoRedoContext& p_context) override {
    m_log->append("undo " + m_name);
    if (onUndo)
      onUndo(p_context);
  }
  qint64 memoryCost() const override { return m_cost; }

  std::function<void(ZuUndoRedoContext&)> onRedo;
  std::function<void(ZuUndoRedoContext&)> onUndo;

 private:
  QString m_name;
  QStringList* m_log;
  qint64 m_cost;
};

ZuUndoRedoHistoryEntry* entry(const QString& p_name, QStringList* p_log, qint64 p_cost = 0) {
  auto* e = new ZuUndoRedoHistoryEntry;
  e->addCmd(new ZuLogCmd(p_name, p_log, p_cost));
  return e;
}

// Collects the warnings written while it lives.
class ZuWarningCapture {
 public:
  ZuWarningCapture() {
    s_messages.clear();
    m_previous = qInstallMessageHandler(&handler);
  }
  ~ZuWarningCapture() { qInstallMessageHandler(m_previous); }
  const QStringList& messages() const { return s_messages; }

 private:
  static void handler(QtMsgType, const QMessageLogContext&, const QString& p_message) {
    s_messages.append(p_message);
  }
  static QStringList s_messages;
  QtMessageHandler m_previous = nullptr;
};
QStringList ZuWarningCapture::s_messages;

}  // namespace

TEST(ZuCmdBasedUndoRedoHistoryTest, PushUndoRedoAndPushAfterUndoDropsTheRedoTail) {
  QStringList log;
  ZuCmdBasedUndoRedoHistory history(-1, -1, nullptr);
  QSignalSpy marker(&history, &ZuCmdBasedUndoRedoHistory::currentEntryMarkerChanged);
  ZuUndoRedoContext context;

  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(history.currentEntry(), nullptr);
  for (const char* name : {"a", "b", "c"})
    history.push(entry(name, &log));
  EXPECT_TRUE(log.isEmpty());  // pushing never runs the entry
  EXPECT_EQ(marker.count(), 3);
  EXPECT_EQ(history.currentIndex(), 3);
  EXPECT_TRUE(history.canUndo());
  EXPECT_FALSE(history.canRedo());

  history.undo(context);
  history.undo(context);
  EXPECT_EQ(log, QStringList({"undo c", "undo b"}));
  EXPECT_EQ(history.currentIndex(), 1);
  EXPECT_TRUE(history.canRedo());
  history.redo(context);
  EXPECT_EQ(log.last(), "redo b");
  EXPECT_EQ(history.currentEntry(), history.entries().at(1));

  log.clear();
  history.push(entry("d", &log));
  EXPECT_EQ(log, QStringList({"delete c"}));
  EXPECT_EQ(history.entryCount(), 3);
  EXPECT_FALSE(history.canRedo());

  // Nothing left to redo, nothing below zero to undo.
  log.clear();
  history.redo(context);
  for (int i = 0; i < 5; ++i)
    history.undo(context);
  EXPECT_EQ(log, QStringList({"undo d", "undo b", "undo a"}));
  EXPECT_FALSE(history.canUndo());
  EXPECT_EQ(history.currentIndex(), 0);
}

TEST(ZuCmdBasedUndoRedoHistoryTest, EntryCommandsRunBackwardsOnUndoAndForwardsOnRedo) {
  QStringList log;
  auto* e = new ZuUndoRedoHistoryEntry;
  auto* a = new ZuLogCmd("A", &log, 1);
  e->addCmd(a);
  e->addCmd(new ZuLogCmd("B", &log, 2));
  e->addCmd(a);        // already there
  e->addCmd(nullptr);  // ignored
  e->addCmd(new ZuLogCmd("C", &log, 4));
  EXPECT_EQ(e->commands().size(), 3);
  EXPECT_EQ(e->memoryCost(), 7);

  {
    ZuCmdBasedUndoRedoHistory history(-1, -1, nullptr);
    history.push(e);
    ZuUndoRedoContext context;
    history.undo(context);
    history.redo(context);
    EXPECT_EQ(log, QStringList({"undo C", "undo B", "undo A", "redo A", "redo B", "redo C"}));
    log.clear();
  }
  // The history deletes its entries, and an entry its commands in order.
  EXPECT_EQ(log, QStringList({"delete A", "delete B", "delete C"}));
}

TEST(ZuCmdBasedUndoRedoHistoryTest, PerHistoryLimitsDropTheOldestEntries) {
  QStringList log;
  {
    ZuCmdBasedUndoRedoHistory history(2, -1, nullptr);
    for (const char* name : {"a", "b", "c", "d"})
      history.push(entry(name, &log));
    EXPECT_EQ(log, QStringList({"delete a", "delete b"}));
    EXPECT_EQ(history.entryCount(), 2);
    EXPECT_EQ(history.currentIndex(), 2);
    log.clear();
  }
  log.clear();
  {
    ZuCmdBasedUndoRedoHistory history(-1, 100, nullptr);
    history.push(entry("a", &log, 40));
    history.push(entry("b", &log, 40));
    EXPECT_EQ(history.memoryUsage(), 80);
    history.push(entry("c", &log, 30));
    EXPECT_EQ(log, QStringList({"delete a"}));
    EXPECT_EQ(history.memoryUsage(), 70);
    log.clear();

    // A single entry above the limit leaves the history empty.
    QSignalSpy marker(&history, &ZuCmdBasedUndoRedoHistory::currentEntryMarkerChanged);
    history.push(entry("huge", &log, 101));
    EXPECT_EQ(log, QStringList({"delete b", "delete c", "delete huge"}));
    EXPECT_EQ(history.entryCount(), 0);
    EXPECT_EQ(history.currentIndex(), 0);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(marker.count(), 1);
    EXPECT_EQ(history.memoryUsage(), 0);
  }
}

TEST(ZuCmdBasedUndoRedoHistoryTest, CostsAreRecomputedAfterAnEntryIsTouched) {
  QStringList log;
  ZuCmdBasedUndoRedoHistory history(-1, -1, nullptr);
  auto* e = new ZuUndoRedoHistoryEntry;
  auto* growing = new ZuLogCmd("g", &log, 10);
  e->addCmd(growing);
  history.push(e);
  EXPECT_EQ(history.memoryUsage(), 10);
  // A command whose cost changes during undo (it now keeps the redo state).
  class ZuGrowingCmd : public ZuUndoRedoCmd {
   public:
    void redo(ZuUndoRedoContext&) override { m_cost = 5; }
    void undo(ZuUndoRedoContext&) override { m_cost = 500; }
    qint64 memoryCost() const override { return m_cost; }

   private:
    qint64 m_cost = 5;
  };
  auto* second = new ZuUndoRedoHistoryEntry;
  second->addCmd(new ZuGrowingCmd);
  history.push(second);
  EXPECT_EQ(history.memoryUsage(), 15);
  ZuUndoRedoContext context;
  history.undo(context);
  EXPECT_EQ(history.memoryUsage(), 510);
  history.redo(context);
  EXPECT_EQ(history.memoryUsage(), 15);
}

TEST(ZuCmdBasedUndoRedoHistoryTest, GlobalEntryLimitTrimsOnlyThePushingHistory) {
  QStringList log;
  ZuUndoRedoGlobalLimiter limiter;
  limiter.maxEntries = -1;
  limiter.maxMemory = -1;
  {
    ZuCmdBasedUndoRedoHistory first(-1, -1, &limiter);
    ZuCmdBasedUndoRedoHistory second(-1, -1, &limiter);
    ZuCmdBasedUndoRedoHistory unlimited(-1, -1, nullptr);
    EXPECT_EQ(limiter.histories.size(), 2);
    for (const char* name : {"f1", "f2"})
      first.push(entry(name, &log));
    for (const char* name : {"s1", "s2"})
      second.push(entry(name, &log));
    for (const char* name : {"u1", "u2", "u3", "u4"})
      unlimited.push(entry(name, &log));

    limiter.maxEntries = 3;
    first.push(entry("f3", &log));  // the sum is 5
    EXPECT_EQ(log, QStringList({"delete f1", "delete f2"}));
    EXPECT_EQ(first.entryCount(), 1);
    EXPECT_EQ(second.entryCount(), 2);
    EXPECT_EQ(unlimited.entryCount(), 4);

    // Never more than the pushing history holds, even when others make up the excess.
    limiter.maxEntries = 0;
    log.clear();
    first.push(entry("f4", &log));
    EXPECT_EQ(log, QStringList({"delete f3", "delete f4"}));
    EXPECT_EQ(first.entryCount(), 0);
    EXPECT_EQ(second.entryCount(), 2);
    log.clear();
  }
  EXPECT_TRUE(limiter.histories.isEmpty());
}

TEST(ZuCmdBasedUndoRedoHistoryTest, GlobalMemoryBudgetHoldsAcrossHistories) {
  QStringList log;
  ZuUndoRedoGlobalLimiter limiter;
  limiter.maxMemory = 1000;
  ZuCmdBasedUndoRedoHistory histories[3] = {
      {-1, -1, &limiter}, {-1, -1, &limiter}, {-1, -1, &limiter}};
  auto total = [&] {
    qint64 sum = 0;
    for (auto& history : histories)
      sum += history.memoryUsage();
    return sum;
  };
  // Pushes of varying costs onto varying histories, with some undos in between.
  ZuUndoRedoContext context;
  for (int i = 0; i < 60; ++i) {
    ZuCmdBasedUndoRedoHistory& history = histories[(i * 7) % 3];
    const qint64 cost = 37 + (i * 53) % 211;
    if (i % 5 == 4)
      history.undo(context);
    const qint64 othersBefore = total() - history.memoryUsage();
    history.push(entry(QString::number(i), &log, cost));
    // Either the budget holds, or the pushing history gave up all it had.
    EXPECT_TRUE(total() <= limiter.maxMemory || history.entryCount() == 0) << i;
    // Other histories are never trimmed.
    EXPECT_EQ(total() - history.memoryUsage(), othersBefore) << i;
  }
  EXPECT_LE(total(), limiter.maxMemory);

  // One history can't push out another's entries: the pushing history gives up its oldest
  // ones, and a new entry that doesn't fit beside the others goes too.
  for (auto& history : histories)
    history.clear();
  log.clear();
  histories[0].push(entry("big", &log, 900));
  histories[1].push(entry("small", &log, 50));
  histories[1].push(entry("medium", &log, 80));
  EXPECT_EQ(log, QStringList({"delete small"}));
  EXPECT_EQ(total(), 980);
  histories[1].push(entry("too much", &log, 200));
  EXPECT_EQ(log, QStringList({"delete small", "delete medium", "delete too much"}));
  EXPECT_EQ(histories[0].entryCount(), 1);
  EXPECT_EQ(histories[1].entryCount(), 0);
  EXPECT_EQ(total(), 900);
}

TEST(ZuUndoRedoGlobalLimiterTest, MemoryBudgetFollowsInstalledMemoryAndPercentage) {
  const qint64 gib = 1073741824;
  ZuUndoRedoGlobalLimiter limiter;
  EXPECT_EQ(limiter.maxEntries, 1000000);
  EXPECT_EQ(limiter.maxMemory, gib);
  EXPECT_EQ(ZuUndoRedoGlobalLimiter::memoryBudget(16 * gib, 25), 4 * gib);
  EXPECT_EQ(ZuUndoRedoGlobalLimiter::memoryBudget(0, 25), gib / 4);  // unreadable
  EXPECT_EQ(ZuUndoRedoGlobalLimiter::memoryBudget(-1, 50), gib / 2);
  EXPECT_EQ(ZuUndoRedoGlobalLimiter::memoryBudget(1000, 0), 10);      // at least 1 %
  EXPECT_EQ(ZuUndoRedoGlobalLimiter::memoryBudget(1000, 250), 1000);  // at most 100 %
  EXPECT_EQ(ZuUndoRedoGlobalLimiter::memoryBudget(999, 33), 999 * 33 / 100);
  limiter.setMaxMemoryRelativeToRam(8 * gib, 10);
  EXPECT_EQ(limiter.maxMemory, 8 * gib / 10);
}

TEST(ZuCmdBasedUndoRedoHistoryTest, LockedOrBusyHistoriesRefuseWithAWarning) {
  QStringList log;
  ZuCmdBasedUndoRedoHistory history(-1, -1, nullptr);
  history.push(entry("a", &log));
  ZuUndoRedoContext context;

  {
    ZuWarningCapture warnings;
    history.setLocked(true);
    EXPECT_TRUE(history.isLocked());
    history.push(entry("refused", &log));
    history.undo(context);
    history.redo(context);
    history.clear();
    EXPECT_EQ(warnings.messages(),
              QStringList({"[ZuCmdBasedUndoRedoHistory::push] Undo redo history accessed while "
                           "it's locked. (2)",
                           "[ZuCmdBasedUndoRedoHistory::undo] Undo redo history accessed while "
                           "it's locked. (2)",
                           "[ZuCmdBasedUndoRedoHistory::redo] Undo redo history accessed while "
                           "it's locked. (2)",
                           "[ZuCmdBasedUndoRedoHistory::clear] Undo redo history accessed while "
                           "it's locked. (2)"}));
    EXPECT_EQ(log, QStringList({"delete refused"}));
    EXPECT_EQ(history.entryCount(), 1);
    EXPECT_EQ(history.currentIndex(), 1);
    history.setLocked(false);
    EXPECT_FALSE(history.isLocked());
  }

  // A command that reaches its own history while it is undone (say from a nested event
  // loop) is refused, and so is any access while also locked.
  auto* e = new ZuUndoRedoHistoryEntry;
  auto* reentrant = new ZuLogCmd("r", &log);
  bool lockedDuringUndo = false;
  reentrant->onUndo = [&](ZuUndoRedoContext& p_context) {
    lockedDuringUndo = history.isLocked();
    history.push(entry("nested", &log));
    history.setLocked(true);
    history.redo(p_context);
    history.setLocked(false);
  };
  e->addCmd(reentrant);
  history.push(e);
  log.clear();
  {
    ZuWarningCapture warnings;
    history.undo(context);
    EXPECT_TRUE(lockedDuringUndo);
    ASSERT_EQ(warnings.messages().size(), 2);
    EXPECT_TRUE(warnings.messages().at(0).startsWith("[ZuCmdBasedUndoRedoHistory::push]"));
    EXPECT_TRUE(warnings.messages().at(0).endsWith("(1)"));
    EXPECT_TRUE(warnings.messages().at(1).endsWith("(3)"));
  }
  EXPECT_EQ(log, QStringList({"undo r", "delete nested"}));
  EXPECT_EQ(history.currentIndex(), 1);
  EXPECT_FALSE(history.isLocked());

  // A null entry is ignored without a warning.
  ZuWarningCapture warnings;
  history.push(nullptr);
  EXPECT_TRUE(warnings.messages().isEmpty());
}

TEST(ZuCmdBasedUndoRedoHistoryTest, MarkerSignalFollowsWhatCanBeUndoneAndRedone) {
  QStringList log;
  ZuCmdBasedUndoRedoHistory history(2, -1, nullptr);
  QSignalSpy marker(&history, &ZuCmdBasedUndoRedoHistory::currentEntryMarkerChanged);
  ZuUndoRedoContext context;

  history.clear();  // index already 0, nothing there
  EXPECT_EQ(marker.count(), 0);

  history.push(entry("a", &log));
  history.push(entry("b", &log));
  history.undo(context);
  marker.clear();
  // The index stays at 2 (b is dropped, c appended: [a, c]), but b can no longer be redone.
  history.push(entry("c", &log));
  EXPECT_EQ(history.currentIndex(), 2);
  EXPECT_FALSE(history.canRedo());
  EXPECT_EQ(marker.count(), 1);

  // At the limit, a push replaces the current entry at the same index.
  marker.clear();
  history.push(entry("d", &log));
  EXPECT_EQ(history.currentIndex(), 2);
  EXPECT_EQ(marker.count(), 1);

  // Clearing undone entries changes what can be redone, even at index 0.
  history.undo(context);
  history.undo(context);
  ASSERT_TRUE(history.canRedo());
  marker.clear();
  history.clear();
  EXPECT_EQ(marker.count(), 1);
  EXPECT_FALSE(history.canRedo());
}

TEST(ZuCmdBasedUndoRedoHistoryTest, TheCleanPointFollowsUndoRedoAndIsLostWithItsEntries) {
  QStringList log;
  ZuUndoRedoContext context;
  {
    ZuCmdBasedUndoRedoHistory history(-1, -1, nullptr);
    EXPECT_TRUE(history.isClean());  // as opened
    history.push(entry("a", &log));
    EXPECT_FALSE(history.isClean());
    history.undo(context);
    EXPECT_TRUE(history.isClean());  // undoing the only change
    history.redo(context);
    history.push(entry("b", &log));
    history.setClean();  // saved after a and b
    history.undo(context);
    EXPECT_FALSE(history.isClean());
    history.redo(context);
    EXPECT_TRUE(history.isClean());
    // A new edit after undo drops the entry the save stood on: the saved state is gone.
    history.undo(context);
    history.push(entry("c", &log));
    history.undo(context);
    EXPECT_FALSE(history.isClean());
    history.redo(context);
    EXPECT_FALSE(history.isClean());
    history.setClean();
    history.clear();
    EXPECT_FALSE(history.isClean());
  }
  {
    // Trimming the oldest entry loses the state before it.
    ZuCmdBasedUndoRedoHistory history(2, -1, nullptr);
    for (const char* name : {"a", "b", "c"})
      history.push(entry(name, &log));
    for (int i = 0; i < 3; ++i)
      history.undo(context);
    EXPECT_EQ(history.currentIndex(), 0);
    EXPECT_FALSE(history.isClean());
  }
}

// A command of an entry that can't be redone says why in the context: the commands of the
// entry that ran before it are undone again, the entry and the undone ones after it leave the
// history, and redo reports the failure; the entries before it stay.
TEST(ZuCmdBasedUndoRedoHistoryTest, AFailedRedoPutsTheEntryBackAndDropsItAndTheRedoTail) {
  QStringList log;
  ZuCmdBasedUndoRedoHistory history(-1, -1, nullptr);
  ZuUndoRedoContext context;
  history.push(entry("a", &log));
  auto* twoSteps = new ZuUndoRedoHistoryEntry;
  twoSteps->addCmd(new ZuLogCmd("b1", &log));
  auto* refusing = new ZuLogCmd("b2", &log);
  twoSteps->addCmd(refusing);
  twoSteps->addCmd(new ZuLogCmd("b3", &log));
  history.push(twoSteps);
  history.push(entry("c", &log));
  history.undo(context);
  history.undo(context);
  ASSERT_EQ(history.currentIndex(), 1);
  log.clear();
  refusing->onRedo = [](ZuUndoRedoContext& p_context) {
    p_context.setFailure(QStringLiteral("can't"));
  };
  QSignalSpy marker(&history, &ZuCmdBasedUndoRedoHistory::currentEntryMarkerChanged);
  EXPECT_FALSE(history.redo(context));
  EXPECT_EQ(context.failure(), QStringLiteral("can't"));
  EXPECT_EQ(log, QStringList({"redo b1", "redo b2", "undo b1", "delete c", "delete b1", "delete b2",
                              "delete b3"}));
  EXPECT_EQ(history.currentIndex(), 1);
  EXPECT_EQ(history.entryCount(), 1);
  EXPECT_FALSE(history.canRedo());
  EXPECT_TRUE(history.canUndo());
  EXPECT_EQ(marker.count(), 1);

  // A redo that works clears an earlier failure from the context.
  history.push(entry("d", &log));
  history.undo(context);
  EXPECT_TRUE(history.redo(context));
  EXPECT_FALSE(context.hasFailure());
}
