/*
 * Drives a line edit, a slider and a scroll bar with made-up key, mouse and wheel events and
 * checks the values and signals that come out. Each widget is shown and waited for first, so that
 * focus and geometry are settled before events arrive. The steps of a test build on each other: an
 * expected value often starts from where the earlier events left the widget.
 */
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zulineedit.h"
#include "widgets/window/zuscrollbar.h"
#include "widgets/window/zuslider.h"
#include "widgettesthelpers.h"

namespace {

TEST(ZuLineEditTest, FocusSelectsAllAndEscapeIsReported) {
  QWidget window;
  auto* other = new QLineEdit(&window);
  auto* edit = new ZuLineEdit(&window);
  edit->move(0, 40);
  edit->setText(QStringLiteral("12,5"));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Focus starts elsewhere, so it is the click that brings it to edit and sets off the selection.
  other->setFocus();
  QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(3, 5));
  // Retried for a while, because the selection may come only after the click itself has been
  // handled.
  QTRY_COMPARE(edit->selectedText(), QStringLiteral("12,5"));
  QTest::keyClicks(edit, QStringLiteral("7"));
  EXPECT_EQ(edit->text(), QStringLiteral("7"));

  QSignalSpy escape(edit, &ZuLineEdit::sEscapePressed);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(escape.count(), 1);

  // With the filter only allowed characters go in; editing keys always work.
  edit->setCharacterFilterEnabled(true);
  edit->setAllowedCharacters({QLatin1Char('1'), QLatin1Char(',')});
  // The letters a and b are dropped. The 7 is not in the allowed set either but was there before,
  // and the filter leaves it: 7 followed by 1,1 gives 71,1.
  QTest::keyClicks(edit, QStringLiteral("1a,b1"));
  EXPECT_EQ(edit->text(), QStringLiteral("71,1"));
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QStringLiteral("71,"));
}

class ZuSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    slider.setRange(0, 100);
    slider.setPageStep(10);
    slider.resize(200, 20);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
  }
  void wheel(int p_delta, Qt::MouseButtons p_buttons = Qt::NoButton) {
    // The turn goes in as the angle delta, where 120 is one notch of a common wheel.
    QWheelEvent event(QPointF(10, 10), QPointF(slider.mapToGlobal(QPoint(10, 10))), QPoint(),
                      QPoint(0, p_delta), p_buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &event);
  }
  ZuSlider slider;
};

TEST_F(ZuSliderTest, PagesAndWheelSteps) {
  QSignalSpy moved(&slider, &QAbstractSlider::sliderMoved);
  slider.setValue(95);
  QTest::keyClick(&slider, Qt::Key_PageUp);
  EXPECT_EQ(slider.value(), 100);
  QTest::keyClick(&slider, Qt::Key_PageUp);
  EXPECT_EQ(slider.value(), 100);
  EXPECT_EQ(moved.count(), 2);  // also at the maximum
  QTest::keyClick(&slider, Qt::Key_PageDown);
  EXPECT_EQ(slider.value(), 90);

  // Each row starts from the value the one before left: 90 + 1 = 91, two notches down of 5 give
  // 81, step 0 changes nothing, and half a notch of 3 is 1.5, which ends at 83.
  const struct {
    int step;
    int delta;
    int expected;
  } wheels[] = {{1, 120, 91}, {5, -240, 81}, {0, 120, 81}, {3, 60, 83}};
  for (const auto& w : wheels) {
    slider.setWheelStep(w.step);
    wheel(w.delta);
    EXPECT_EQ(slider.value(), w.expected) << w.step << " " << w.delta;
  }
  slider.setWheelStep(-4);
  EXPECT_EQ(slider.wheelStep(), 0);

  slider.setInputBlocked(true);
  // Without the block this key would take the value from 83 to 73.
  QTest::keyClick(&slider, Qt::Key_PageDown);
  wheel(120);
  EXPECT_EQ(slider.value(), 83);
}

TEST_F(ZuSliderTest, ClickJumpsToThePosition) {
  QSignalSpy moved(&slider, &QAbstractSlider::sliderMoved);
  slider.setValue(0);
  const QPoint target(150, 10);
  QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, target);
  // Pixel 150 of 200 on a range of 0 to 100 is 75; the drag to pixel 50 below gives 25 in the same
  // way.
  const int expected = QStyle::sliderValueFromPosition(0, 100, 150, slider.width(), false);
  EXPECT_EQ(slider.value(), expected);
  EXPECT_TRUE(slider.isSliderDown());
  QTest::mouseMove(&slider, QPoint(50, 10));
  // A move has no button of its own; the left button is given as held, which tells a drag from
  // mere hovering.
  QMouseEvent move(QEvent::MouseMove, QPointF(50, 10), QPointF(slider.mapToGlobal(QPoint(50, 10))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&slider, &move);
  EXPECT_EQ(slider.value(), QStyle::sliderValueFromPosition(0, 100, 50, slider.width(), false));
  QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
  EXPECT_FALSE(slider.isSliderDown());
  EXPECT_GE(moved.count(), 3);
  EXPECT_NE(expected, slider.pageStep());  // a jump, not a page step
}

TEST(ZuScrollBarTest, RatiosInsideTheHandle) {
  ZuScrollBar bar(Qt::Vertical);
  bar.setRange(0, 100);
  bar.setPageStep(50);
  bar.resize(16, 300);
  bar.setMousePosTracking(true);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  // The style works out the handle's place from this option, so range, page step and position have
  // to repeat the bar's own, or the points below would miss the handle.
  QStyleOptionSlider option;
  option.initFrom(&bar);
  option.orientation = Qt::Vertical;
  option.minimum = 0;
  option.maximum = 100;
  option.pageStep = 50;
  option.sliderPosition = 0;
  const QRect handle =
      bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
  ASSERT_GT(handle.height(), 0);
  QSignalSpy changed(&bar, &ZuScrollBar::sMousePosRelToSliderChanged);
  auto moveTo = [&](const QPoint& p_local) {
    // The cursor moves along with the event, so the place is the same whichever of the two is
    // read.
    QCursor::setPos(bar.mapToGlobal(p_local));
    sendMouse(&bar, QEvent::MouseMove, bar.mapToGlobal(p_local), Qt::NoButton, Qt::LeftButton);
  };
  const QPoint inHandle = handle.topLeft() + QPoint(handle.width() / 2, handle.height() / 4);
  sendMouse(&bar, QEvent::MouseButtonPress, bar.mapToGlobal(inHandle));
  moveTo(inHandle);
  ASSERT_EQ(changed.count(), 1);
  const QPointF first = bar.mousePosRelToSlider();
  // The press was a quarter of the way down the handle; the 0.05 leaves room for rounding to whole
  // pixels.
  EXPECT_NEAR(first.y(), 0.25, 0.05);
  // Dragging the handle keeps the cursor at the same place inside it: nothing more is emitted.
  moveTo(inHandle + QPoint(0, 20));
  // The value shows that the drag did move the bar, so the unchanged signal count below is not
  // just a move that went unnoticed.
  EXPECT_GT(bar.value(), 0);
  EXPECT_EQ(changed.count(), 1);
  // Far outside the handle the ratios stay within 0..1.
  moveTo(QPoint(200, -500));
  const QPointF outside = bar.mousePosRelToSlider();
  EXPECT_GE(outside.x(), 0.0);
  EXPECT_LE(outside.x(), 1.0);
  EXPECT_GE(outside.y(), 0.0);
  EXPECT_LE(outside.y(), 1.0);
  // Without tracking nothing is computed.
  bar.setMousePosTracking(false);
  const int count = changed.count();
  moveTo(inHandle);
  EXPECT_EQ(changed.count(), count);
}

}  // namespace
