/*
 * Checks a window that draws its own title bar: which buttons show in which state, dragging and
 * screen-edge snapping, the title's tool tip, blinking, the central widget and closing by Escape.
 * Most tests share a fixture that shows a window at a fixed geometry and collects the title bar's
 * parts, then send mouse events in global coordinates and compare the window's state and geometry.
 * The window state is a set of flags, so full screen can be added to maximized and taken off
 * again. The remaining tests build their own window or label, since they need no title bar parts.
 */
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "widgets/kit/zuautotextshorteninglabel.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusystemmenu.h"
#include "widgettesthelpers.h"

namespace {

using Window = ZuResizeableTitlebarlessWindow;
// The geometry every fixture window starts with, and the one that restoring must bring back.
const QRect kNormal(100, 120, 400, 300);

// The window is declared before ui, so ui is destroyed first and its pointers never outlive the
// widgets.
struct TitlebarFixture : ::testing::Test {
  void SetUp() override {
    window.setWindowTitle(QStringLiteral("Document"));
    window.setGeometry(kNormal);
    window.show();
    ui.reset(new TitlebarParts(window.titlebar()));
  }
  // A global point on the title label.
  QPoint onTitle(int p_dx = 0) const {
    return ui->titleLabel->mapToGlobal(ui->titleLabel->rect().center()) + QPoint(p_dx, 0);
  }
  // Names come in the order of the parts list, not by position on screen, so the expected lists
  // must follow the same order. Visibility is taken relative to the title bar.
  QStringList visibleWidgets() const {
    QStringList names;
    const QList<QWidget*> parts{
        ui->iconMenuButton,   ui->customToolbar, ui->titleLabel,     ui->fullscreenRestoreButton,
        ui->fullscreenButton, ui->space,         ui->minimizeButton, ui->maximizeRestoreButton,
        ui->maximizeButton,   ui->closeButton};
    for (QWidget* w : parts) {
      if (w->isVisibleTo(window.titlebar()))
        names << w->objectName();
    }
    return names;
  }

  ZuCustomTitlebarWindow window;
  std::unique_ptr<TitlebarParts> ui;
};

}  // namespace

TEST_F(TitlebarFixture, FormAndTitle) {
  ZuCustomTitlebar* bar = window.titlebar();
  EXPECT_EQ(bar->objectName(), "ZuCustomTitlebar");
  EXPECT_EQ(bar->titlebarWindow(), &window);
  EXPECT_EQ(ui->titleLabel->text(), "Document");
  EXPECT_EQ(ui->titleLabel->toolTip(), "Document");
  window.setWindowTitle(QStringLiteral("Other"));
  EXPECT_EQ(ui->titleLabel->text(), "Other");
  EXPECT_EQ(ui->closeButton->size(), QSize(34, 24));
  EXPECT_EQ(ui->maximizeButton->size(), QSize(24, 24));
  EXPECT_EQ(bar->height(), 24);
  // The title bar sits inside the 4-pixel border.
  EXPECT_EQ(bar->geometry().topLeft(), QPoint(4, 4));
  // The border takes 4 pixels on both sides: a width of 400 leaves 392 for the bar.
  EXPECT_EQ(bar->width(), window.width() - 8);
}

// The icon button shows the program's own icon, not the generic one of an executable file.
TEST_F(TitlebarFixture, IconButtonShowsTheProgramIcon) {
  const QImage shown = ui->iconMenuButton->icon().pixmap(16, 16).toImage();
  const QImage program = QIcon(QStringLiteral(":/img/app/program.svg")).pixmap(16, 16).toImage();
  // Without this check, two null images would compare equal and the test would pass with no icon
  // at all.
  ASSERT_FALSE(program.isNull());
  // Both images are brought to one format, so the comparison is about the pixels.
  EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32),
            program.convertToFormat(QImage::Format_ARGB32));
}

TEST_F(TitlebarFixture, ButtonsFollowTheStates) {
  EXPECT_EQ(visibleWidgets(),
            QStringList({"iconMenuButton", "titleLabel", "fullscreenButton", "space",
                         "minimizeButton", "maximizeButton", "closeButton"}));

  ui->maximizeButton->click();
  EXPECT_EQ(window.customWindowState(), Window::Maximized);
  EXPECT_EQ(visibleWidgets(),
            QStringList({"iconMenuButton", "titleLabel", "fullscreenButton", "space",
                         "minimizeButton", "maximizeRestoreButton", "closeButton"}));

  ui->fullscreenButton->click();
  // Full screen is added to the maximized flag and does not replace it, which is why leaving it
  // below returns to Maximized.
  EXPECT_EQ(window.customWindowState(), Window::Maximized | Window::FullScreen);
  EXPECT_EQ(visibleWidgets(), QStringList({"fullscreenRestoreButton"}));
  // The title bar floats over the content, out of the layout.
  EXPECT_EQ(window.layout()->indexOf(window.titlebar()), -1);
  // The bar's left edge lies two bar widths from the window's right edge: a window 1000 wide with
  // a bar of 30 puts it at 940.
  EXPECT_EQ(window.titlebar()->pos(),
            QPoint(int(window.width() - 2.0 * window.titlebar()->width()), 0));

  ui->fullscreenRestoreButton->click();
  EXPECT_EQ(window.customWindowState(), Window::Maximized);
  // Index 0 puts the bar back above the content; appending it to the layout would not do.
  EXPECT_EQ(window.layout()->indexOf(window.titlebar()), 0);
  ui->maximizeRestoreButton->click();
  EXPECT_EQ(window.customWindowState(), Window::Normal);
  EXPECT_EQ(window.geometry(), kNormal);

  ui->minimizeButton->click();
  EXPECT_EQ(window.customWindowState(), Window::Minimized);
  // Leaves the minimized state, so that the Normal expected below really shows that full screen
  // was refused.
  window.restoreCustomState();

  // Hidden full-screen button: no restore button in full screen either.
  window.titlebar()->setFullscreenButtonVisible(false);
  // Hiding the button also withdraws the ability: a direct call to showCustomFullScreen() then
  // leaves the state alone.
  EXPECT_FALSE(window.canFullscreen());
  window.showCustomFullScreen();
  EXPECT_EQ(window.customWindowState(), Window::Normal);
}

TEST_F(TitlebarFixture, HiddenOrDisabledMaximize) {
  for (bool hide : {true, false}) {
    SCOPED_TRACE(hide ? "hidden" : "disabled");
    if (hide)
      window.titlebar()->setMaximizeButtonVisible(false);
    else
      window.titlebar()->setMaximizeButtonEnabled(false);
    EXPECT_FALSE(window.canMaximize());
    EXPECT_FALSE(window.systemMenu()->isItemEnabled(ZuSystemMenu::Maximize));
    // Three ways to maximize are tried: a double click on the title, the system command and the
    // button. The command returns true although the state stays Normal, so its result does not
    // tell whether the window was maximized.
    sendMouse(ui->titleLabel, QEvent::MouseButtonDblClick, onTitle());
    EXPECT_TRUE(window.handleSystemCommand(ZuSystemMenu::Maximize));
    ui->maximizeButton->click();
    EXPECT_EQ(window.customWindowState(), Window::Normal);
    // Both settings are restored whichever one was changed, so the second pass tests disabling
    // alone.
    window.titlebar()->setMaximizeButtonVisible(true);
    window.titlebar()->setMaximizeButtonEnabled(true);
  }
  EXPECT_TRUE(window.systemMenu()->isItemEnabled(ZuSystemMenu::Maximize));
  sendMouse(ui->titleLabel, QEvent::MouseButtonDblClick, onTitle());
  EXPECT_EQ(window.customWindowState(), Window::Maximized);
  sendMouse(ui->titleLabel, QEvent::MouseButtonDblClick, onTitle());
  EXPECT_EQ(window.customWindowState(), Window::Normal);
}

TEST_F(TitlebarFixture, CustomToolbarShowsWithAToolButton) {
  ZuCustomTitlebar* bar = window.titlebar();
  bar->addCustomToolbarWidget(nullptr);
  bar->addCustomToolbarWidget(new QLabel(QStringLiteral("x")));
  // Neither a null widget nor a plain label makes the toolbar appear; it takes a tool button.
  EXPECT_FALSE(ui->customToolbar->isVisibleTo(bar));
  auto* tool = new QToolButton;
  bar->addCustomToolbarWidget(tool);
  EXPECT_EQ(tool->parentWidget(), ui->customToolbar);
  EXPECT_TRUE(ui->customToolbar->isVisibleTo(bar));
  window.showCustomFullScreen();
  EXPECT_FALSE(ui->customToolbar->isVisibleTo(bar));
}

TEST_F(TitlebarFixture, DragMovesAndSnaps) {
  // Taken once and reused, because onTitle() follows the label and would shift with the window
  // during the drag.
  const QPoint press = onTitle();
  sendMouse(ui->titleLabel, QEvent::MouseButtonPress, press);
  sendMouse(ui->titleLabel, QEvent::MouseMove, press + QPoint(30, 20));
  // A move of (30, 20) takes the top left corner from (100, 120) to (130, 140), with the size
  // unchanged.
  EXPECT_EQ(window.geometry(), kNormal.translated(30, 20));
  EXPECT_EQ(window.titlebar()->snapTarget(), ZuCustomTitlebar::SnapNone);
  sendMouse(ui->titleLabel, QEvent::MouseButtonRelease, press + QPoint(30, 20), Qt::LeftButton,
            Qt::NoButton);
  EXPECT_EQ(window.customWindowState(), Window::Normal);

  const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
  // Each row gives the cursor's end point and the expected result. With an available area of 1920
  // by 1080 at (0, 0), the left half is 960 wide from x 0 and the right half is 960 wide from x
  // 960. Only the top edge changes the state; the halves stay Normal.
  const struct {
    const char* name;
    QPoint to;
    int target;
    int state;
    QRect geometry;
  } snaps[] = {
      {"left", QPoint(a.left(), 200), ZuCustomTitlebar::SnapLeftHalf, Window::Normal,
       QRect(a.topLeft(), QSize(a.width() / 2, a.height()))},
      {"right", QPoint(a.right(), 200), ZuCustomTitlebar::SnapRightHalf, Window::Normal,
       QRect(a.left() + a.width() / 2, a.top(), a.width() / 2, a.height())},
      {"top", QPoint(300, 0), ZuCustomTitlebar::SnapMaximize, Window::Maximized, a},
  };
  for (const auto& snap : snaps) {
    SCOPED_TRACE(snap.name);
    // The state is reset before the geometry, since the previous row leaves the window snapped.
    // The top row comes last because the restore check after the loop needs the window maximized.
    window.showCustomNormal();
    window.setGeometry(kNormal);
    const QPoint start = onTitle();
    sendMouse(ui->titleLabel, QEvent::MouseButtonPress, start);
    sendMouse(ui->titleLabel, QEvent::MouseMove, snap.to);
    // The target is already known while dragging; state and geometry are compared after the
    // release.
    EXPECT_EQ(window.titlebar()->snapTarget(), snap.target);
    sendMouse(ui->titleLabel, QEvent::MouseButtonRelease, snap.to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.customWindowState(), snap.state);
    EXPECT_EQ(window.geometry(), snap.geometry);
  }
  // Maximized by the top snap: the restore geometry is where the drag started.
  window.restoreCustomState();
  EXPECT_EQ(window.geometry(), kNormal);

  // A plain click afterwards doesn't snap again.
  window.showHalfScreen(true);
  const QRect half = window.geometry();
  sendMouse(ui->titleLabel, QEvent::MouseButtonPress, onTitle());
  sendMouse(ui->titleLabel, QEvent::MouseButtonRelease, onTitle(), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(window.geometry(), half);
  EXPECT_EQ(window.customWindowState(), Window::Normal);
}

TEST_F(TitlebarFixture, DraggingAMaximizedWindowRestoresItUnderTheCursor) {
  window.showCustomMaximized();
  // 100 pixels left of the title's centre, so that restoring the window centred under the cursor
  // is less likely to pass as keeping the relative place.
  const QPoint press = onTitle(-100);
  // A cursor 400 pixels into a window 1000 wide gives 0.4. Restored to a width of 400, the window
  // should have it about 160 pixels from its left edge.
  const double ratio = double(press.x() - window.x()) / window.width();
  sendMouse(ui->titleLabel, QEvent::MouseButtonPress, press);
  sendMouse(ui->titleLabel, QEvent::MouseMove, press + QPoint(0, 40));
  EXPECT_EQ(window.customWindowState(), Window::Normal);
  // The first move already brings back the normal size, before the button is released.
  EXPECT_EQ(window.size(), kNormal.size());
  // The cursor keeps its relative place along the title.
  const double newRatio = double(press.x() - window.x()) / window.width();
  // The drag goes straight down, so press.x() is still the cursor's x. The tolerance of 0.15 is 60
  // pixels at a width of 400.
  EXPECT_NEAR(newRatio, ratio, 0.15);
  EXPECT_TRUE(window.geometry().contains(press + QPoint(0, 40)));
  sendMouse(ui->titleLabel, QEvent::MouseButtonRelease, press + QPoint(0, 40), Qt::LeftButton,
            Qt::NoButton);
}

TEST_F(TitlebarFixture, TitleToolTipOnlyWhenShortened) {
  // Sends the help event directly and reports whether a tip with the window's title came up. Tips
  // are hidden before and after, so that one call does not affect the next.
  auto toolTipPassed = [&]() {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), onTitle());
    QApplication::sendEvent(ui->titleLabel, &help);
    const bool shown = QToolTip::isVisible() && QToolTip::text() == window.windowTitle();
    QToolTip::hideText();
    return shown;
  };
  ui->titleLabel->grab();  // paints, so the label knows whether it shortened
  EXPECT_FALSE(ui->titleLabel->isShortened());
  EXPECT_FALSE(toolTipPassed());
  window.setWindowTitle(QString(200, QLatin1Char('W')));
  // The new title has to be painted before isShortened() is asked, as above.
  ui->titleLabel->grab();
  EXPECT_TRUE(ui->titleLabel->isShortened());
  EXPECT_TRUE(toolTipPassed());
}

TEST_F(TitlebarFixture, BlinkToggles16TimesAndEndsUnlit) {
  window.startBlink();
  EXPECT_TRUE(window.isBlinking());
  // The timer's handler is called directly, so the test needs no waiting. Starting unlit, three
  // toggles give lit, unlit, lit.
  window.onBlinkTimerTimeout();
  window.onBlinkTimerTimeout();
  window.onBlinkTimerTimeout();
  EXPECT_TRUE(window.property("blink").toBool());
  EXPECT_TRUE(window.titlebar()->property("blink").toBool());
  // Restarting gives the full count again.
  window.startBlink();
  // A restart in the lit phase also returns to unlit. From there an even count such as 16 ends
  // unlit again.
  EXPECT_EQ(window.blinkCountdown(), 16);
  EXPECT_FALSE(window.property("blink").toBool());
  int toggles = 0;
  // The loop has no limit of its own: it ends when the handler has used up the countdown and
  // isBlinking() turns false.
  while (window.isBlinking()) {
    window.onBlinkTimerTimeout();
    ++toggles;
  }
  EXPECT_EQ(toggles, 16);
  EXPECT_FALSE(window.property("blink").toBool());
  EXPECT_FALSE(window.titlebar()->property("blink").toBool());
}

TEST(ZuCustomTitlebarWindowTest, CentralWidgetAndCentering) {
  ZuCustomTitlebarWindow window;
  // Watches the widget the window starts with, to see that replacing it destroys it once deferred
  // deletes have run.
  QPointer<QWidget> first = window.centralWidget();
  auto* second = new QLabel(QStringLiteral("content"));
  window.setCentralWidget(second);
  EXPECT_EQ(window.centralWidget(), second);
  EXPECT_EQ(second->parentWidget(), &window);
  flushDeferredDeletes();
  EXPECT_TRUE(first.isNull());

  window.resize(301, 201);
  ZuCustomTitlebarWindow::centerOnScreen(&window);
  const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
  // Half of an odd size is rounded down: 301 by 201 gives offsets of 150 and 100, so a centre at
  // (959, 539) puts the window at (809, 439).
  EXPECT_EQ(window.pos(), QPoint(centre.x() - 150, centre.y() - 100));
}

// Escape that nothing in a window took closes a dialog window, as its close button does (which
// may be refused); an ordinary window stays.
TEST(ZuCustomTitlebarWindowTest, EscapeClosesADialogWindow) {
  struct Case {
    const char* name;
    bool dialog;
    const char* focus;  // "edit", "button" or "" for the window itself
    bool refuse;
    bool closed;
  } cases[] = {
      {"dialog, in a text field", true, "edit", false, true},
      {"dialog, on a button", true, "button", false, true},
      {"dialog itself", true, "", false, true},
      {"dialog that refuses to close", true, "edit", true, false},
      {"ordinary window", false, "edit", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZuCustomTitlebarWindow* window =
        c.dialog ? ZuCustomTitlebarWindow::createDialog(nullptr, QStringLiteral("Tool"))
                 : new ZuCustomTitlebarWindow();
    // The window has to outlive its closing, because its visibility is read afterwards and it is
    // deleted by hand.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* edit = new QLineEdit;
    auto* button = new QPushButton(QStringLiteral("Go"));
    layout->addWidget(edit);
    layout->addWidget(button);
    window->setCentralWidget(content);
    QObject::connect(window, &ZuResizeableTitlebarlessWindow::sClosing,
                     [&](bool& p_prevent) { p_prevent = p_prevent || c.refuse; });
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Converting to std::string compares the characters and not the pointers. The casts give the
    // branches one common type.
    QWidget* target = std::string(c.focus) == "edit"     ? static_cast<QWidget*>(edit)
                      : std::string(c.focus) == "button" ? static_cast<QWidget*>(button)
                                                         : static_cast<QWidget*>(window);
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(!window->isVisible(), c.closed);
    delete window;
  }
}

TEST(ZuAutoTextShorteningLabelTest, SplitText) {
  ZuAutoTextShorteningLabel label;
  // Two separators give prefix, text and suffix; one gives prefix and text; none puts everything
  // into the text.
  label.setSplitText(QStringLiteral("a|b|c"), QStringLiteral("|"));
  EXPECT_EQ(label.prefixText(), "a");
  EXPECT_EQ(label.text(), "b");
  EXPECT_EQ(label.suffixText(), "c");
  // The same label is reused, so the prefix and suffix left from the call before must be cleared.
  label.setSplitText(QStringLiteral("abc"), QStringLiteral("|"));
  EXPECT_EQ(label.prefixText(), "");
  EXPECT_EQ(label.text(), "abc");
  EXPECT_EQ(label.suffixText(), "");
  label.setSplitText(QStringLiteral("a|bc"), QStringLiteral("|"));
  EXPECT_EQ(label.prefixText(), "a");
  EXPECT_EQ(label.text(), "bc");
  EXPECT_EQ(label.suffixText(), "");
}
