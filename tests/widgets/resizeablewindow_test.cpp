/*
 * Drives frameless windows through their states, window menu, border drags and close requests, and
 * compares state, geometry and menu items along the way. The custom state is a set of bits, 1 for
 * minimized, 2 for maximized and 4 for full screen, with 0 as normal, so minimizing keeps the
 * state beneath it. Mouse events are sent at global positions, and a border drag begins with a
 * hover move, which sets the edge, before the press that takes hold of it. A restore to normal
 * returns to the geometry saved earlier.
 */
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusystemmenu.h"
#include "widgettesthelpers.h"

namespace {

using Window = ZuResizeableTitlebarlessWindow;
using Menu = ZuSystemMenu;

// QRect includes its last pixel: right() is 100 + 400 - 1 = 499 and bottom() is 120 + 300 - 1 =
// 419.
const QRect kNormal(100, 120, 400, 300);

QRect available() {
  return QGuiApplication::primaryScreen()->availableGeometry();
}
QRect whole() {
  return QGuiApplication::primaryScreen()->geometry();
}

QSet<int> enabledItems(const ZuResizeableTitlebarlessWindow& p_window) {
  QSet<int> items;
  for (int command : Menu::commands()) {
    if (p_window.systemMenu()->isItemEnabled(command))
      items.insert(command);
  }
  return items;
}

// One step of the table. The action runs on the window as the row before left it; a null action
// only checks the starting point. The geometry is not compared while the window is minimized.
struct StateRow {
  const char* step;
  std::function<void(ZuCustomTitlebarWindow&)> action;
  int state;
  QRect geometry;
  QSet<int> enabled;
  int defaultItem;
};

}  // namespace

// Every state change keeps the normal geometry saved before the first one; the window menu
// follows the state in every row.
TEST(ZuResizeableTitlebarlessWindowTest, StateTableKeepsNormalGeometryAndMenu) {
  ZuCustomTitlebarWindow window;
  window.setGeometry(kNormal);
  window.show();

  // Full screen shares the maximized set, so Maximize is not offered there, while a minimized
  // window offers both Restore and Maximize.
  const QSet<int> normalItems{Menu::Move, Menu::Size, Menu::Minimize, Menu::Maximize, Menu::Close};
  const QSet<int> maximizedItems{Menu::Restore, Menu::Minimize, Menu::Close};
  const QSet<int> minimizedItems{Menu::Restore, Menu::Maximize, Menu::Close};
  const auto restore = [](ZuCustomTitlebarWindow& w) { w.restoreCustomState(); };
  const auto maximize = [](ZuCustomTitlebarWindow& w) { w.showCustomMaximized(); };
  const auto minimize = [](ZuCustomTitlebarWindow& w) { w.showCustomMinimized(); };
  const auto fullScreen = [](ZuCustomTitlebarWindow& w) { w.showCustomFullScreen(); };
  // The user restores the window from the task bar: the system's own state change.
  const auto systemRestore = [](ZuCustomTitlebarWindow& w) { w.showNormal(); };

  // The order matters, since each row continues from the last. A restore takes off one layer: 3,
  // minimized over maximized, goes back to 2, and so does 6, full screen over maximized; only the
  // next restore reaches 0. Restore is the default item just in the minimized rows.
  const std::vector<StateRow> rows = {
      {"start", nullptr, 0, kNormal, normalItems, Menu::Close},
      {"maximize", maximize, 2, available(), maximizedItems, Menu::Close},
      {"minimize maximized", minimize, 3, available(), minimizedItems, Menu::Restore},
      {"restore to maximized", restore, 2, available(), maximizedItems, Menu::Close},
      {"full screen from maximized", fullScreen, 6, whole(), maximizedItems, Menu::Close},
      {"back to maximized", restore, 2, available(), maximizedItems, Menu::Close},
      {"back to normal", restore, 0, kNormal, normalItems, Menu::Close},
      {"full screen", fullScreen, 4, whole(), maximizedItems, Menu::Close},
      {"minimize full screen", minimize, 5, whole(), minimizedItems, Menu::Restore},
      {"restored by the system", systemRestore, 4, whole(), maximizedItems, Menu::Close},
      {"back from full screen", restore, 0, kNormal, normalItems, Menu::Close},
      {"minimize normal", minimize, 1, kNormal, minimizedItems, Menu::Restore},
      {"restore normal", restore, 0, kNormal, normalItems, Menu::Close},
      {"nothing left to restore", restore, 0, kNormal, normalItems, Menu::Close},
  };

  QSignalSpy spy(&window, &ZuResizeableTitlebarlessWindow::sCustomWindowStateChanged);
  int previous = 0;
  int expectedSignals = 0;
  for (const StateRow& row : rows) {
    SCOPED_TRACE(row.step);
    if (row.action)
      row.action(window);
    EXPECT_EQ(window.customWindowState(), row.state);
    EXPECT_EQ(window.isMinimized(), (row.state & Window::Minimized) != 0);
    if (!(row.state & Window::Minimized)) {
      EXPECT_EQ(window.geometry(), row.geometry);
    }
    // Nothing has to be saved before the first state change, so the start row skips this check.
    if (row.action) {
      EXPECT_EQ(window.savedNormalGeometry(), kNormal);
    }
    EXPECT_EQ(enabledItems(window), row.enabled);
    EXPECT_EQ(window.systemMenu()->defaultItem(), row.defaultItem);
    // A signal is due only when the state really changes. The first row and the last, a restore
    // with nothing to undo, add none, so the fourteen rows make twelve signals.
    if (row.state != previous)
      ++expectedSignals;
    previous = row.state;
  }
  EXPECT_EQ(spy.count(), expectedSignals);
}

TEST(ZuResizeableTitlebarlessWindowTest, MaximizeWithRestoreGeometryAndHalfScreen) {
  ZuResizeableTitlebarlessWindow window;
  window.setGeometry(kNormal);
  window.show();

  const QRect restore(10, 20, 300, 200);
  // The given rectangle replaces the current geometry as the one to return to, so the restore does
  // not lead back to kNormal.
  window.showCustomMaximized(restore);
  EXPECT_EQ(window.customWindowState(), Window::Maximized);
  window.restoreCustomState();
  EXPECT_EQ(window.geometry(), restore);

  const QRect a = available();
  // Half screen is the normal state with a new geometry, so the half also becomes the saved normal
  // geometry. Widths are halved in whole pixels: of 1921, each half gets 960 and the last column
  // stays free.
  window.showHalfScreen(true);
  EXPECT_EQ(window.customWindowState(), Window::Normal);
  EXPECT_EQ(window.geometry(), QRect(a.topLeft(), QSize(a.width() / 2, a.height())));
  window.showHalfScreen(false);
  const QRect right(a.left() + a.width() / 2, a.top(), a.width() / 2, a.height());
  EXPECT_EQ(window.geometry(), right);
  EXPECT_EQ(window.savedNormalGeometry(), right);

  // Half screen from the minimized state shows the window again, in state 0.
  window.showCustomMinimized();
  window.showHalfScreen(true);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_EQ(window.customWindowState(), Window::Normal);
}

TEST(ZuResizeableTitlebarlessWindowTest, NotResizeableRefusesMaximizeAndFullScreen) {
  ZuResizeableTitlebarlessWindow window;
  window.setGeometry(kNormal);
  window.show();
  window.setResizeable(false);

  EXPECT_FALSE(window.systemMenu()->isItemEnabled(Menu::Size));
  EXPECT_FALSE(window.systemMenu()->isItemEnabled(Menu::Maximize));
  // Handled (not passed on), but nothing changes.
  EXPECT_TRUE(window.handleSystemCommand(Menu::Maximize));
  window.showCustomFullScreen();
  window.showHalfScreen(true);
  EXPECT_EQ(window.customWindowState(), Window::Normal);
  EXPECT_EQ(window.geometry(), kNormal);
}

TEST(ZuResizeableTitlebarlessWindowTest, MenuItemsDriveTheStates) {
  ZuCustomTitlebarWindow window;
  window.setGeometry(kNormal);
  window.show();

  window.systemMenu()->item(Menu::Maximize)->trigger();
  // The command arrives after the menu closed.
  EXPECT_EQ(window.customWindowState(), Window::Normal);
  QCoreApplication::processEvents();
  EXPECT_EQ(window.customWindowState(), Window::Maximized);

  window.systemMenu()->item(Menu::Minimize)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.customWindowState(), Window::Maximized | Window::Minimized);

  // The first Restore takes off the minimized bit only; a second one is needed to leave the
  // maximized state.
  window.systemMenu()->item(Menu::Restore)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.customWindowState(), Window::Maximized);
  window.systemMenu()->item(Menu::Restore)->trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(window.customWindowState(), Window::Normal);
  EXPECT_EQ(window.geometry(), kNormal);

  // Showing the menu brings it up to date first.
  window.titlebar()->setMinimizeButtonEnabled(false);
  EXPECT_FALSE(window.systemMenu()->isItemEnabled(Menu::Minimize));
  // Enabling the item by hand puts the menu out of step with the title bar, so the check after
  // showing it proves that the title bar's setting wins.
  window.systemMenu()->setItemEnabled(Menu::Minimize, true);
  window.showSystemMenu(window.geometry().center());
  EXPECT_FALSE(window.systemMenu()->isItemEnabled(Menu::Minimize));
  window.systemMenu()->hide();

  window.systemMenu()->item(Menu::Close)->trigger();
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
}

TEST(ZuResizeableTitlebarlessWindowTest, MoveFromTheMenuFollowsTheMouseUntilAClick) {
  ZuResizeableTitlebarlessWindow window;
  window.setGeometry(kNormal);
  window.show();

  ASSERT_TRUE(window.handleSystemCommand(Menu::Move));
  // The move is measured from the cursor position at the start of the command and needs no button
  // held. The press ends it, so the later move to (90, 90) changes nothing.
  const QPoint start = QCursor::pos();
  sendMouse(&window, QEvent::MouseMove, start + QPoint(30, 40), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window.geometry(), kNormal.translated(30, 40));
  sendMouse(&window, QEvent::MouseButtonPress, start + QPoint(30, 40));
  sendMouse(&window, QEvent::MouseMove, start + QPoint(90, 90), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window.geometry(), kNormal.translated(30, 40));

  // Escape gives the size back.
  ASSERT_TRUE(window.handleSystemCommand(Menu::Size));
  sendMouse(&window, QEvent::MouseMove, QCursor::pos() + QPoint(50, 10), Qt::NoButton,
            Qt::NoButton);
  EXPECT_EQ(window.size(), kNormal.size() + QSize(50, 10));
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&window, &escape);
  EXPECT_EQ(window.size(), kNormal.size());

  // Neither is offered while maximized.
  window.showCustomMaximized();
  EXPECT_FALSE(window.handleSystemCommand(Menu::Move));
}

TEST(ZuResizeableTitlebarlessWindowTest, EdgeBands) {
  ZuResizeableTitlebarlessWindow window;
  window.setGeometry(kNormal);
  const int w = kNormal.width();
  const int h = kNormal.height();
  // On the left and top, positions up to 4 belong to the band and 5 does not; on the right and
  // bottom it begins at w - 4 = 396 and h - 4 = 296. The positions w and h still count, although
  // the last pixels are 399 and 299, but h + 1 does not. Where two bands meet, the corner wins.
  const struct {
    QPoint pos;
    int edge;
  } cases[] = {
      {{0, 0}, Window::TopLeft},  {{4, 4}, Window::TopLeft},      {{0, h}, Window::BottomLeft},
      {{w, 0}, Window::TopRight}, {{w, h}, Window::BottomRight},  {{4, 150}, Window::Left},
      {{5, 150}, Window::NoEdge}, {{w - 4, 150}, Window::Right},  {{w - 5, 150}, Window::NoEdge},
      {{200, 4}, Window::Top},    {{200, 5}, Window::NoEdge},     {{200, h - 4}, Window::Bottom},
      {{200, h}, Window::Bottom}, {{200, h + 1}, Window::NoEdge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString("%1,%2").arg(c.pos.x()).arg(c.pos.y()).toStdString());
    EXPECT_EQ(window.edgeAt(c.pos), c.edge);
  }
}

TEST(ZuResizeableTitlebarlessWindowTest, BorderResizeRespectsLimitsAndKeepsOppositeEdge) {
  ZuResizeableTitlebarlessWindow window;
  window.setGeometry(kNormal);
  // The window has a lower limit of its own for the width: a minimum of 2 still stops at 8. The
  // minimum height of 100 is used as given.
  window.setMinimumSize(2, 100);
  window.setMaximumSize(600, 500);
  window.show();
  const QPoint origin = window.geometry().topLeft();

  // Hover on the left band, press, drag far to the right: the minimum (8, not 2) stops it.
  sendMouse(&window, QEvent::MouseMove, origin + QPoint(2, 150), Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(window.hoverEdge(), Window::Left);
  EXPECT_EQ(window.cursor().shape(), Qt::SizeHorCursor);
  const QPoint press = origin + QPoint(2, 150);
  sendMouse(&window, QEvent::MouseButtonPress, press);
  ASSERT_EQ(window.pressedEdge(), Window::Left);
  sendMouse(&window, QEvent::MouseMove, press + QPoint(1000, 0));
  // Dragging the left edge changes left and width together, so right() must stay 499: at width 8
  // the left side is at 492, and at width 600 it is at -100.
  EXPECT_EQ(window.geometry().right(), kNormal.right());
  EXPECT_EQ(window.width(), 8);
  // Far to the left: the maximum width stops it.
  sendMouse(&window, QEvent::MouseMove, press - QPoint(1000, 0));
  EXPECT_EQ(window.geometry().right(), kNormal.right());
  EXPECT_EQ(window.width(), 600);
  sendMouse(&window, QEvent::MouseButtonRelease, press - QPoint(1000, 0), Qt::LeftButton,
            Qt::NoButton);
  EXPECT_EQ(window.pressedEdge(), Window::NoEdge);

  // Bottom-right corner: width and height clamp to the limits; left and top stay.
  window.setGeometry(kNormal);
  // This is the last pixel inside, (399, 299) in window coordinates, which lies in both the right
  // and the bottom band.
  const QPoint corner = window.geometry().bottomRight();
  sendMouse(&window, QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(window.hoverEdge(), Window::BottomRight);
  sendMouse(&window, QEvent::MouseButtonPress, corner);
  sendMouse(&window, QEvent::MouseMove, corner - QPoint(1000, 1000));
  EXPECT_EQ(window.geometry().topLeft(), kNormal.topLeft());
  EXPECT_EQ(window.size(), QSize(8, 100));
  sendMouse(&window, QEvent::MouseButtonRelease, corner - QPoint(1000, 1000), Qt::LeftButton,
            Qt::NoButton);
}

TEST(ZuResizeableTitlebarlessWindowTest, DragToTheTopStretchesToTheAvailableHeight) {
  ZuResizeableTitlebarlessWindow window;
  window.setGeometry(kNormal);
  window.setMaximumHeight(450);
  window.show();
  const QPoint top = window.geometry().topLeft() + QPoint(200, 1);
  sendMouse(&window, QEvent::MouseMove, top, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(window.hoverEdge(), Window::Top);
  sendMouse(&window, QEvent::MouseButtonPress, top);
  // Reaching the top of the screen stretches the window, and moving back to 50 before the release
  // does not undo it. An ordinary drag from 121 to 50 would end with top at 49 and height 371.
  // Here top is 0 and the height is the available height or the maximum of 450, whichever is
  // smaller.
  sendMouse(&window, QEvent::MouseMove, QPoint(top.x(), 0));
  sendMouse(&window, QEvent::MouseMove, QPoint(top.x(), 50));
  sendMouse(&window, QEvent::MouseButtonRelease, QPoint(top.x(), 50), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(window.geometry().top(), 0);
  EXPECT_EQ(window.height(), qMin(450, available().height()));
  EXPECT_EQ(window.geometry().left(), kNormal.left());
  EXPECT_EQ(window.width(), kNormal.width());
}

TEST(ZuResizeableTitlebarlessWindowTest, NoBorderResizeOutsideTheNormalState) {
  ZuResizeableTitlebarlessWindow window;
  window.setGeometry(kNormal);
  window.show();
  window.showCustomMaximized();
  sendMouse(&window, QEvent::MouseMove, window.geometry().topLeft() + QPoint(1, 100), Qt::NoButton,
            Qt::NoButton);
  EXPECT_EQ(window.hoverEdge(), Window::NoEdge);
  // In the normal state the border would react again, so what follows tests the second condition
  // alone: a window that may not be resized. The press is tried too, as it must not start a drag.
  window.restoreCustomState();
  window.setResizeable(false);
  sendMouse(&window, QEvent::MouseMove, window.geometry().topLeft() + QPoint(1, 100), Qt::NoButton,
            Qt::NoButton);
  EXPECT_EQ(window.hoverEdge(), Window::NoEdge);
  sendMouse(&window, QEvent::MouseButtonPress, window.geometry().topLeft() + QPoint(1, 100));
  EXPECT_EQ(window.pressedEdge(), Window::NoEdge);
}

TEST(ZuResizeableTitlebarlessWindowTest, CloseVetoes) {
  ZuCustomTitlebarWindow window;
  window.setGeometry(kNormal);
  window.show();

  bool veto = true;
  int closing = 0;
  // The handler answers through the reference, so it has to run directly inside close(); a queued
  // call would come too late to prevent anything.
  QObject::connect(&window, &ZuResizeableTitlebarlessWindow::sClosing, [&](bool& p_prevent) {
    ++closing;
    p_prevent = veto;
  });
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(closing, 1);

  // canClose false: still asked, still open.
  veto = false;
  // The handler no longer objects, yet the disabled close button keeps the window open by itself.
  // The signal is still sent, which brings the count to 2.
  window.titlebar()->setCloseButtonEnabled(false);
  EXPECT_FALSE(window.systemMenu()->isItemEnabled(Menu::Close));
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(closing, 2);
  EXPECT_EQ(window.customWindowState(), Window::Normal);

  window.titlebar()->setCloseButtonEnabled(true);
  EXPECT_TRUE(window.close());
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(closing, 3);
}

TEST(ZuResizeableTitlebarlessWindowTest, BringToFrontRestoresMinimized) {
  ZuResizeableTitlebarlessWindow window;
  window.setGeometry(kNormal);
  window.show();
  window.showCustomMaximized();
  window.showCustomMinimized();
  // Only the minimized bit goes: 3 becomes 2, so the window comes back maximized and not in its
  // normal geometry.
  window.bringToFront();
  EXPECT_EQ(window.customWindowState(), Window::Maximized);
  EXPECT_FALSE(window.isMinimized());
}
