#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "app/zuprogresswindowfactory.h"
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
  window->show();
  window->close();
  EXPECT_EQ(closeRequests, 1);
  EXPECT_TRUE(window->isVisible());
  delete window;
  ZuProgressWindow::setFactory({});
}
