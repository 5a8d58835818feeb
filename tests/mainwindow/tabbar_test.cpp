/*
 * Puts two ZuDocumentTabBar widgets side by side in one small window and drives them through
 * calls, menu actions and hand-made mouse events. Results are read back from signal spies, tab
 * labels and menu entries. A test fills a bar through addViews, which also records the views for
 * deletion in TearDown. Tests that depend on screen positions or painting call showWindow after
 * adding their tabs and before they compute a point.
 */
#include <QAction>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "commands/framework/zucommandaction.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindowtesthelpers.h"
#include "model/zudocument.h"
#include "widgets/kit/zuautotextshorteninglabel.h"
#include "widgets/kit/zumenu.h"
#include "widgets/window/zudocumenttabbar.h"

using namespace mwtest;

namespace {

// The short and the long title differ by a prefix, so a test can tell which one the bar asked for:
// "a" gives "a" or "/docs/a". The other two flags are ignored, so a mark for a modified document
// cannot come from here.
class TitledView : public ZuDocumentView {
 public:
  TitledView(const QString& p_title, ZuCommandManager* p_root)
      : ZuDocumentView(nullptr, new ZuDocument, p_root), title(p_title) {}
  QString titleText(bool p_fullPath, bool, bool) const override {
    return p_fullPath ? QStringLiteral("/docs/") + title : title;
  }
  // Plain data: assigning to it emits nothing, so a bar does not hear of a rename by itself.
  QString title;
};

class TabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The offscreen screen is 800 x 600; widgets outside it are not found under a position.
    window.resize(780, 60);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both bars are children of the window, which deletes them; the pointers in the fixture own
    // nothing.
    bar = new ZuDocumentTabBar(&window);
    other = new ZuDocumentTabBar(&window);
    layout->addWidget(bar);
    layout->addWidget(other);
  }
  // Runs while the bars and the command manager still exist. It also deletes views whose tabs were
  // closed, so a test must not delete a view that is in the list.
  void TearDown() override { qDeleteAll(views); }

  // The returned list holds just the new views, so its index matches the position in p_titles,
  // while the member list grows over all calls.
  QList<ZuDocumentView*> addViews(ZuDocumentTabBar* p_bar, const QStringList& p_titles) {
    QList<ZuDocumentView*> added;
    for (const QString& title : p_titles) {
      auto* view = new TitledView(title, &root);
      views << view;
      added << view;
      p_bar->addTab(view);
    }
    return added;
  }
  // Reads the labels rather than the views, so it shows what the bar has taken over from them.
  QStringList order(ZuDocumentTabBar* p_bar) const {
    QStringList titles;
    for (ZuDocumentTabButton* tab : p_bar->tabs())
      titles << tab->label()->text();
    return titles;
  }
  // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
  void showWindow() {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // Depends on the current layout, so ask again after tabs have moved.
  static QPoint centreOf(QWidget* p_widget) {
    return p_widget->mapToGlobal(p_widget->rect().center());
  }
  // Delivers the event synchronously to p_target even when p_global lies outside it. A drag relies
  // on this: the pressed tab gets the moves and the release wherever the pointer is. p_button is
  // the button that changed, p_buttons those still held, so a move passes NoButton and LeftButton,
  // and a release passes LeftButton and NoButton.
  static void mouse(QWidget* p_target,
                    QEvent::Type p_type,
                    const QPoint& p_global,
                    Qt::MouseButton p_button,
                    Qt::MouseButtons p_buttons) {
    const QPointF local = p_target->mapFromGlobal(p_global);
    // The local point also stands in for the scene position; across widgets only the global
    // position is meaningful.
    QMouseEvent event(p_type, local, local, QPointF(p_global), p_button, p_buttons, Qt::NoModifier);
    QApplication::sendEvent(p_target, &event);
  }

  // Declared before the window, so it is destroyed after the window and the bars in it.
  ZuCommandManager root;
  QWidget window;
  ZuDocumentTabBar* bar = nullptr;
  ZuDocumentTabBar* other = nullptr;
  QList<ZuDocumentView*> views;
};

TEST_F(TabBarTest, AddingActivatesAndCounts) {
  QSignalSpy counts(bar, &ZuDocumentTabBar::sCountTabsChanged);
  QSignalSpy active(bar, &ZuDocumentTabBar::sActiveTabChanged);
  const auto added = addViews(bar, {"a", "b"});
  ASSERT_EQ(counts.count(), 2);
  // The signal carries the count before and after the change, so the second tab reports 1 and 2.
  EXPECT_EQ(counts.at(1).at(0).toInt(), 1);
  EXPECT_EQ(counts.at(1).at(1).toInt(), 2);
  EXPECT_EQ(bar->activeTab(), added[1]);
  ASSERT_EQ(active.count(), 2);
  // The first argument is the view that was active before; when "b" takes over, that is "a".
  EXPECT_EQ(active.at(1).at(0).value<ZuDocumentView*>(), added[0]);
  // The close button shows on the active tab only.
  EXPECT_FALSE(bar->tabOf(added[0])->closeButton()->isVisibleTo(bar->tabOf(added[0])));
  // isVisibleTo tells whether the button would show if its tab did, so the window need not be
  // shown here.
  EXPECT_TRUE(bar->tabOf(added[1])->closeButton()->isVisibleTo(bar->tabOf(added[1])));
  EXPECT_TRUE(bar->tabOf(added[1])->property("active").toBool());
  // Activating the active tab again emits nothing.
  bar->setActiveTab(added[1]);
  EXPECT_EQ(active.count(), 2);
  // The tool tip is the long form of the title.
  EXPECT_EQ(bar->tabOf(added[0])->toolTip(), QStringLiteral("/docs/a"));
}

// Which tab becomes active after closing one.
TEST_F(TabBarTest, ClosingActivatesTheFollowerElseThePredecessor) {
  // The index is the tab to close. With a, b, c and index 1, "b" goes and "c" follows; with index
  // 2 there is no follower, so "b" takes over.
  const struct {
    QStringList tabs;
    int active;
    QString expectedActive;  // empty: none left
  } cases[] = {
      {{"a", "b", "c"}, 1, "c"},
      {{"a", "b", "c"}, 2, "b"},
      {{"a"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tabs.join(',').toStdString() + " active " + std::to_string(c.active));
    // A new bar for each case keeps the counts independent; it is gone before TearDown deletes the
    // views.
    ZuDocumentTabBar local;
    QList<ZuDocumentView*> added;
    for (const QString& title : c.tabs) {
      auto* view = new TitledView(title, &root);
      views << view;
      added << view;
      local.addTab(view);
    }
    local.setActiveTab(added[c.active]);
    // The spies start after the setup, so they count only what the closing emits.
    QSignalSpy active(&local, &ZuDocumentTabBar::sActiveTabChanged);
    QSignalSpy closed(&local, &ZuDocumentTabBar::sTabClosed);
    // Mode 0 closes the active tab. The second argument comes back as the second argument of
    // sTabClosed.
    local.closeTabs(0, true);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).value<ZuDocumentView*>(), added[c.active]);
    EXPECT_TRUE(closed.at(0).at(1).toBool());
    ASSERT_EQ(active.count(), 1);
    if (c.expectedActive.isEmpty()) {
      // Closing the last tab still reports a change, from the closed view to null.
      EXPECT_EQ(active.at(0).at(0).value<ZuDocumentView*>(), added[c.active]);
      EXPECT_EQ(active.at(0).at(1).value<ZuDocumentView*>(), nullptr);
    } else {
      auto* now = static_cast<TitledView*>(local.activeTab());
      ASSERT_NE(now, nullptr);
      EXPECT_EQ(now->title, c.expectedActive);
    }
    EXPECT_EQ(local.tabCount(), c.tabs.size() - 1);
    settle();
  }
}

TEST_F(TabBarTest, ReceiversKeepTabsOrStopARun) {
  const auto added = addViews(bar, {"a", "b", "c", "d"});
  QStringList asked;
  // The lambda has no context object, so it runs inside the emit, and the bar can read both flags
  // as soon as the emit returns.
  QObject::connect(bar, &ZuDocumentTabBar::sPreTabClose,
                   [&](ZuDocumentView* p_view, bool, bool& p_closeThis, bool& p_continue) {
                     const QString title = static_cast<TitledView*>(p_view)->title;
                     asked << title;
                     if (title == "c")
                       p_closeThis = false;  // kept, the run goes on
                     if (title == "b")
                       p_continue = false;  // closes, but the run stops here
                   });
  // Mode 1 goes from the right end: "d" closes, "c" is kept, "b" closes and ends the run, so "a"
  // is never asked.
  bar->closeTabs(1, true);
  EXPECT_EQ(asked, QStringList({"d", "c", "b"}));
  EXPECT_EQ(order(bar), QStringList({"a", "c"}));

  // "Close other tabs" leaves the active one.
  asked.clear();
  bar->setActiveTab(added[0]);
  // Removes the lambda, which would otherwise keep "c" a second time.
  QObject::disconnect(bar, &ZuDocumentTabBar::sPreTabClose, nullptr, nullptr);
  // Mode 2 spares the active tab, so of "a" and "c" only "c" goes.
  bar->closeTabs(2, false);
  EXPECT_EQ(order(bar), QStringList({"a"}));
}

TEST_F(TabBarTest, CloseButtonClosesWithDeletion) {
  const auto added = addViews(bar, {"a", "b"});
  QSignalSpy closed(bar, &ZuDocumentTabBar::sTabClosed);
  bar->tabOf(added[1])->closeButton()->click();
  ASSERT_EQ(closed.count(), 1);
  EXPECT_EQ(closed.at(0).at(0).value<ZuDocumentView*>(), added[1]);
  EXPECT_TRUE(closed.at(0).at(1).toBool());
  EXPECT_EQ(bar->activeTab(), added[0]);
}

TEST_F(TabBarTest, ModifiedMarkInTabAndList) {
  const auto added = addViews(bar, {"report.pdf", "notes.pdf"});
  added[0]->document()->setModified(true);
  EXPECT_EQ(bar->tabOf(added[0])->titleWithSuffix(), QStringLiteral("report.pdf*"));
  // Entries follow the tab order, and the check mark is on the active tab, here the one added
  // last.
  const QList<QAction*> entries = bar->tabsListMenu()->actions();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0]->text(), QStringLiteral("report.pdf*"));
  EXPECT_EQ(entries[1]->text(), QStringLiteral("notes.pdf"));
  EXPECT_TRUE(entries[1]->isChecked());
  EXPECT_FALSE(entries[0]->isChecked());
  added[0]->document()->setModified(false);
  // The menu is asked afresh, so the check does not depend on the earlier action pointers still
  // being valid.
  EXPECT_EQ(bar->tabsListMenu()->actions()[0]->text(), QStringLiteral("report.pdf"));

  // Choosing an entry activates its tab; renamed views show after a refresh.
  bar->tabsListMenu()->actions()[0]->trigger();
  EXPECT_EQ(bar->activeTab(), added[0]);
  static_cast<TitledView*>(added[1])->title = QStringLiteral("renamed.pdf");
  bar->refreshTabTitles();
  EXPECT_EQ(order(bar), QStringList({"report.pdf", "renamed.pdf"}));
  EXPECT_EQ(bar->tabsListMenu()->actions()[1]->text(), QStringLiteral("renamed.pdf"));
}

TEST_F(TabBarTest, LongNamesAreShortened) {
  const auto added = addViews(bar, {"short.pdf", QString(80, QLatin1Char('x')) + ".pdf"});
  showWindow();
  // grab paints each label at once, so the shortening is looked at after a paint without waiting
  // for one.
  for (ZuDocumentTabButton* tab : bar->tabs())
    tab->label()->grab();
  EXPECT_FALSE(bar->tabOf(added[0])->label()->isShortened());
  EXPECT_TRUE(bar->tabOf(added[1])->label()->isShortened());
  EXPECT_EQ(bar->tabOf(added[1])->width(), 130);
}

TEST_F(TabBarTest, ContextMenuIsBoundToTheCloseCommands) {
  bar->createContextMenu(&root);
  // The second call must not add to the menu: three actions are expected below, not six.
  bar->createContextMenu(&root);
  ASSERT_NE(bar->contextMenu(), nullptr);
  const QList<QAction*> actions = bar->contextMenu()->actions();
  ASSERT_EQ(actions.size(), 3);
  const QStringList texts{"Close tab", "Close all tabs", "Close other tabs"};
  for (int i = 0; i < 3; ++i) {
    auto* action = qobject_cast<ZuCommandAction*>(actions[i]);
    ASSERT_NE(action, nullptr);
    // The ids 300, 301 and 302 come in the same order as modes 0, 1 and 2 of closeTabs.
    EXPECT_EQ(action->commandId(), 300 + i);
    EXPECT_EQ(action->text(), texts[i]);
    EXPECT_EQ(action->parent(), bar->contextMenu());
  }
}

TEST_F(TabBarTest, RightClickActivatesAndOpensTheContextMenu) {
  const auto added = addViews(bar, {"a", "b"});
  bar->createContextMenu(&root);
  showWindow();
  ZuDocumentTabButton* a = bar->tabOf(added[0]);
  // "b" is active at first. The press alone moves the activation to "a"; the menu is checked after
  // the release.
  mouse(a, QEvent::MouseButtonPress, centreOf(a), Qt::RightButton, Qt::RightButton);
  EXPECT_EQ(bar->activeTab(), added[0]);
  mouse(a, QEvent::MouseButtonRelease, centreOf(a), Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(bar->contextMenu()->isVisible());
  bar->contextMenu()->hide();
}

TEST_F(TabBarTest, DraggingReordersStepByStep) {
  addViews(bar, {"a", "b", "c"});
  showWindow();
  QSignalSpy transfers(bar, &ZuDocumentTabBar::sTabTransferRequest);
  // This pointer stays with the same tab while its index goes from 0 to 1 to 2; the targets below
  // are looked up by index at each step.
  ZuDocumentTabButton* a = bar->tabs()[0];
  const QPoint start = centreOf(a);
  mouse(a, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  mouse(a, QEvent::MouseMove, centreOf(bar->tabs()[1]), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(order(bar), QStringList({"b", "a", "c"}));
  // Without an override cursor the value is -1, so the check fails instead of reading through
  // null.
  EXPECT_EQ(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : -1,
            Qt::DragMoveCursor);
  mouse(a, QEvent::MouseMove, centreOf(bar->tabs()[2]), Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(order(bar), QStringList({"b", "c", "a"}));
  // Released over its own bar: nothing is requested and the cursor is restored.
  mouse(a, QEvent::MouseButtonRelease, centreOf(a), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(transfers.count(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(bar->tabsListMenu()->actions()[0]->text(), QStringLiteral("b"));

  // A press and a release on the same tab without moving does nothing.
  ZuDocumentTabButton* b = bar->tabs()[0];
  mouse(b, QEvent::MouseButtonPress, centreOf(b), Qt::LeftButton, Qt::LeftButton);
  mouse(b, QEvent::MouseButtonRelease, centreOf(b), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(order(bar), QStringList({"b", "c", "a"}));
  EXPECT_EQ(transfers.count(), 0);
}

TEST_F(TabBarTest, ReleaseOverTheOtherBarRequestsATransfer) {
  const auto mine = addViews(bar, {"a", "b"});
  const auto theirs = addViews(other, {"x"});
  showWindow();
  QSignalSpy transfers(bar, &ZuDocumentTabBar::sTabTransferRequest);
  ZuDocumentTabButton* a = bar->tabOf(mine[0]);

  // On a tab of the other bar.
  mouse(a, QEvent::MouseButtonPress, centreOf(a), Qt::LeftButton, Qt::LeftButton);
  // The event goes to "a", but its global point lies on the other bar, so the target has to be
  // found from the position.
  mouse(a, QEvent::MouseButtonRelease, centreOf(other->tabOf(theirs[0])), Qt::LeftButton,
        Qt::NoButton);
  ASSERT_EQ(transfers.count(), 1);
  // The arguments are the dragged view, the view under the pointer or null, the source bar and the
  // target bar.
  EXPECT_EQ(transfers.at(0).at(0).value<ZuDocumentView*>(), mine[0]);
  EXPECT_EQ(transfers.at(0).at(1).value<ZuDocumentView*>(), theirs[0]);
  EXPECT_EQ(transfers.at(0).at(2).value<ZuDocumentTabBar*>(), bar);
  EXPECT_EQ(transfers.at(0).at(3).value<ZuDocumentTabBar*>(), other);

  // On the empty part of the other bar.
  const QPoint empty = other->strip()->mapToGlobal(
      QPoint(other->strip()->width() - 20, other->strip()->height() / 2));
  // The point is 20 pixels from the right end of the strip, well past its single short tab.
  mouse(a, QEvent::MouseButtonPress, centreOf(a), Qt::LeftButton, Qt::LeftButton);
  mouse(a, QEvent::MouseButtonRelease, empty, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(transfers.count(), 2);
  EXPECT_EQ(transfers.at(1).at(1).value<ZuDocumentView*>(), nullptr);

  // Outside any bar nothing is requested; the bar itself does not move anything.
  mouse(a, QEvent::MouseButtonPress, centreOf(a), Qt::LeftButton, Qt::LeftButton);
  mouse(a, QEvent::MouseButtonRelease, QPoint(-500, -500), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(transfers.count(), 2);
  // Only the spy listens to the request, so both bars keep their tabs.
  EXPECT_EQ(bar->tabCount(), 2);
  EXPECT_EQ(other->tabCount(), 1);
}

}  // namespace
