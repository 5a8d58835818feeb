// Window states on a real X desktop with a window manager: when the window system maximises,
// fills the screen with, restores or resizes the window, the window's own state and the title
// bar's buttons follow. Runs under Xvfb with openbox (tests/widgets/run_with_wm.sh).

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "tests/widgets/widgettesthelpers.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Asks the window manager, as a pager or a desktop key would, through wmctrl.
void wmctrl(const ZuCustomTitlebarWindow& p_window, const QStringList& p_arguments) {
  QStringList arguments{QStringLiteral("-i"), QStringLiteral("-r"),
                        QStringLiteral("0x%1").arg(p_window.winId(), 0, 16)};
  arguments += p_arguments;
  ASSERT_EQ(QProcess::execute(QStringLiteral("wmctrl"), arguments), 0);
}

template <typename F>
bool waitUntil(F p_condition, int p_timeoutMs = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!p_condition() && clock.elapsed() < p_timeoutMs)
    QTest::qWait(20);
  return p_condition();
}

TEST(DesktopWindowState, OwnStateFollowsTheWindowManager) {
  ASSERT_EQ(QApplication::platformName(), QStringLiteral("xcb"));
  ZuCustomTitlebarWindow window;
  window.setCentralWidget(new QLabel(QStringLiteral("content")));
  window.setGeometry(100, 100, 500, 300);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const TitlebarParts parts(window.titlebar());
  ASSERT_TRUE(parts.maximizeButton && parts.maximizeRestoreButton);
  const auto shows = [&](ZuCustomWindowStates p_state) {
    return waitUntil([&] {
      const bool maximizedButtons =
          parts.maximizeRestoreButton->isVisible() && !parts.maximizeButton->isVisible();
      return window.customWindowState() == p_state &&
             maximizedButtons == (p_state == ZuResizeableTitlebarlessWindow::Maximized);
    });
  };
  ASSERT_TRUE(shows(ZuResizeableTitlebarlessWindow::Normal));

  wmctrl(window, {QStringLiteral("-b"), QStringLiteral("add,maximized_vert,maximized_horz")});
  EXPECT_TRUE(shows(ZuResizeableTitlebarlessWindow::Maximized));
  wmctrl(window, {QStringLiteral("-b"), QStringLiteral("remove,maximized_vert,maximized_horz")});
  EXPECT_TRUE(shows(ZuResizeableTitlebarlessWindow::Normal));

  wmctrl(window, {QStringLiteral("-b"), QStringLiteral("add,fullscreen")});
  EXPECT_TRUE(shows(ZuResizeableTitlebarlessWindow::FullScreen));
  wmctrl(window, {QStringLiteral("-b"), QStringLiteral("remove,fullscreen")});
  EXPECT_TRUE(shows(ZuResizeableTitlebarlessWindow::Normal));

  // Maximised by our own button, then moved and resized by the window manager: normal again.
  QTest::mouseClick(parts.maximizeButton, Qt::LeftButton);
  ASSERT_TRUE(shows(ZuResizeableTitlebarlessWindow::Maximized));
  EXPECT_TRUE(waitUntil([&] { return window.size() == window.availableScreenGeometry().size(); }));
  wmctrl(window, {QStringLiteral("-e"), QStringLiteral("0,40,40,420,260")});
  EXPECT_TRUE(shows(ZuResizeableTitlebarlessWindow::Normal));
  EXPECT_TRUE(waitUntil([&] { return window.size() == QSize(420, 260); }));

  // And our own restore still works after the window manager had the window maximised.
  wmctrl(window, {QStringLiteral("-b"), QStringLiteral("add,maximized_vert,maximized_horz")});
  ASSERT_TRUE(shows(ZuResizeableTitlebarlessWindow::Maximized));
  QTest::mouseClick(parts.maximizeRestoreButton, Qt::LeftButton);
  EXPECT_TRUE(shows(ZuResizeableTitlebarlessWindow::Normal));
  EXPECT_TRUE(waitUntil([&] { return !(window.windowState() & Qt::WindowMaximized); }));
  EXPECT_TRUE(waitUntil([&] { return window.size() != window.availableScreenGeometry().size(); }));
}

}  // namespace
