/*
 * Installs the title-bar chrome for progress windows, creates one through the general factory call
 * and checks its buttons and close handling. A close request only runs the callback and leaves the
 * window open, so its owner has to delete it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "services/zuprogresswindowfactory.h"
#include "tests/widgets/widgettesthelpers.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zuprogresswindowchrome.h"

// Progress windows of the shell become title-bar windows whose close only asks.
TEST(ProgressWindowChrome, TitledWindowIsOursAndCloseOnlyAsks) {
  ZuProgressWindowChrome::install();
  int closeRequests = 0;
  ZuProgressWindowOptions options;
  options.title = QStringLiteral("Saving");
  options.content = new QLabel(QStringLiteral("busy"));
  options.closeButtonVisible = true;
  options.onCloseRequested = [&closeRequests] { ++closeRequests; };
  QWidget* made = ZuProgressWindow::createTitled(options);
  auto* window = qobject_cast<ZuCustomTitlebarWindow*>(made);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->centralWidget(), options.content);
  EXPECT_EQ(window->windowModality(), Qt::WindowModal);
  // A child of a hidden window reports itself as not visible, so the button checks below need the
  // window shown first.
  window->show();
  // Minimise is there but disabled; maximise, fullscreen and the icon menu are hidden.
  const TitlebarParts parts(window->titlebar());
  ASSERT_TRUE(parts.minimizeButton && parts.iconMenuButton);
  EXPECT_TRUE(parts.minimizeButton->isVisible());
  EXPECT_FALSE(parts.minimizeButton->isEnabled());
  EXPECT_FALSE(parts.iconMenuButton->isVisible());
  EXPECT_FALSE(parts.maximizeButton->isVisible());
  EXPECT_FALSE(parts.maximizeRestoreButton->isVisible());
  EXPECT_FALSE(parts.fullscreenButton->isVisible());
  EXPECT_TRUE(parts.closeButton->isVisible());
  window->close();
  EXPECT_EQ(closeRequests, 1);
  EXPECT_TRUE(window->isVisible());
  delete window;
  // The factory is process-wide; clearing it stops later tests from getting this chrome.
  ZuProgressWindow::setFactory({});
}
