// The scroll view (bars set from the single view, their actions passed to it, wheel over the
// bars, split handles) and the rulers' marks in each unit at three zooms.

#include <gtest/gtest.h>

#include <QMouseEvent>

#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "commands/framework/zucommandmanager.h"
#include "model/zupdfdocument.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfdocumentrulerview.h"
#include "view/zupdfdocumentscrollview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfviewservices.h"
#include "widgets/window/zuscrollbar.h"

namespace {

// Records the split callbacks as text in arrival order, so a test can compare a whole drag with
// one string list. The bool goes through arg() as a number: p_horizontal false gives "begin 0",
// true gives "begin 1".
class SplitHost : public viewtest::Host {
 public:
  using viewtest::Host::Host;
  void beginSplitDrag(bool p_horizontal) override {
    drags.append(QString("begin %1").arg(p_horizontal));
  }
  void moveSplitDrag(bool p_horizontal) override {
    drags.append(QString("move %1").arg(p_horizontal));
  }
  void endSplitDrag(bool p_horizontal) override {
    drags.append(QString("end %1").arg(p_horizontal));
  }
  QStringList drags;
};

// Member order matters: host takes a raw pointer to the document in open, so open must be
// declared, and so built, before host. Views from make() get pointers to host and root and must be
// destroyed before the fixture, which holds when a test keeps them in a local.
struct ScrollFixture : public testing::Test {
  ScrollFixture() : open(viewtest::Document(viewtest::mixedPages())), host(open.document.get()) {
    // The tests that grow a row by 10 on each side rely on this gap; change both together.
    settings.set("view/page_gap", 10);
    settings.set("view/render_async", false);
    settings.set("view/default_zoom", 0);
  }
  // The mode is written to the settings before the view is built, because the constructor has no
  // parameter for it. The caller owns the result.
  std::unique_ptr<ZuPDFDocumentScrollView> make(int p_mode, int p_width, int p_height) {
    settings.set("view/default_view_mode", p_mode);
    std::unique_ptr<ZuPDFDocumentScrollView> scroll(
        new ZuPDFDocumentScrollView(nullptr, &host, &root));
    viewtest::showSized(scroll.get(), p_width, p_height);
    // Delivers pending resize and layout events, so that a test reads settled geometry.
    QCoreApplication::processEvents();
    return scroll;
  }
  viewtest::SettingsScope settings;
  viewtest::OpenDocument open;
  SplitHost host;
  ZuCommandManager root;
};

TEST_F(ScrollFixture, BarsFollowTheLayout) {
  auto scroll = make(1, 1200, 900);
  ZuPDFDocumentSingleView* view = scroll->singleView();
  // Continuous: the layout is taller than the view, and at 100 % narrower than 1200 pixels.
  EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalSplitHandle()->isVisible());
  const ZuPDFPageGridLayout& layout = view->layout();
  // The range ends where the layout's bottom edge meets the view's bottom edge, hence the layout
  // height less one view height.
  EXPECT_EQ(scroll->verticalScrollBar()->maximum(),
            qRound(layout.size.height() - view->viewSize().height()));
  EXPECT_EQ(scroll->verticalScrollBar()->pageStep(), view->viewSize().height());
  // Narrower than the layout: the horizontal bar and its handle come back.
  scroll->resize(600, 900);
  QCoreApplication::processEvents();
  EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scroll->horizontalSplitHandle()->isVisible());
  // Bar actions go to the view: a page step down scrolls one view height.
  const double y = view->scrollPosition().y();
  scroll->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->scrollPosition().y(), y + view->viewSize().height());
  // The scroll position is a double and the bar holds an int, so the two agree only after
  // rounding.
  EXPECT_EQ(scroll->verticalScrollBar()->value(), qRound(view->scrollPosition().y()));
  // No events are processed after this step, so the view must have moved by the time the call
  // returns. A single step is 75 pixels, the same distance as one wheel notch.
  scroll->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(view->scrollPosition().y(), y + view->viewSize().height() - 75);
}

TEST_F(ScrollFixture, PagedModeSpansOnlyTheActualRow) {
  auto scroll = make(0, 500, 700);
  ZuPDFDocumentSingleView* view = scroll->singleView();
  view->goToPage(2, 1, true, true, false);  // 840 wide, the widest
  QCoreApplication::processEvents();
  // The row counts with its gap on both sides: the 840 wide page gives a span of 860.
  const QRectF row1 = view->layout().rows[1].centredRect.adjusted(-10, -10, 10, 10);
  // The minimum is the row's left edge, not 0. Rounding down here and up at the maximum keeps both
  // row edges reachable when they fall on fractions.
  EXPECT_EQ(scroll->horizontalScrollBar()->minimum(), int(std::floor(row1.left())));
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(),
            int(std::ceil(row1.right() - view->viewSize().width())));
  view->goToPage(2, 6, true, true, false);  // 200 wide: fits, no bar
  QCoreApplication::processEvents();
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
}

TEST_F(ScrollFixture, WheelOverTheHorizontalBarScrollsSideways) {
  auto scroll = make(1, 500, 600);
  ZuPDFDocumentSingleView* view = scroll->singleView();
  const QPointF start = view->scrollPosition();
  // One notch down, given as an angle only; the pixel delta is left empty.
  QWheelEvent wheel(QPointF(5, 5), QPointF(), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(scroll->horizontalScrollBar(), &wheel);
  // The vertical wheel delta becomes x movement here, while the same event over the vertical bar
  // then adds 75 to y and leaves x alone.
  EXPECT_EQ(view->scrollPosition(), start + QPointF(75, 0));
  QCoreApplication::sendEvent(scroll->verticalScrollBar(), &wheel);
  EXPECT_EQ(view->scrollPosition(), start + QPointF(75, 75));
}

TEST_F(ScrollFixture, SplitHandlesStartDragsOnlyWhileEnabled) {
  auto scroll = make(1, 500, 600);
  QTest::mousePress(scroll->verticalSplitHandle(), Qt::LeftButton);
  // A move has no button that caused it, so the held left button appears only in the second,
  // button state argument.
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(scroll->verticalSplitHandle(), &move);
  QTest::mouseRelease(scroll->verticalSplitHandle(), Qt::LeftButton);
  EXPECT_EQ(host.drags, (QStringList{"begin 0", "move 0", "end 0"}));
  // Emptied so that the last check sees only what the press on the disabled handle adds.
  host.drags.clear();
  scroll->setSplitHandlesVisible(false);
  EXPECT_EQ(scroll->verticalSplitHandle()->height(), 0);
  QTest::mousePress(scroll->verticalSplitHandle(), Qt::LeftButton);
  EXPECT_TRUE(host.drags.isEmpty());
}

TEST(RulerScale, LabelsStepsAndHalfLabels) {
  // One ruler setting: step is the distance between main labels in the ruler's unit, and half
  // tells whether a label also stands midway between them.
  struct Case {
    int unit;
    double zoom;
    double step;
    bool half;
    QStringList firstLabels;
  };
  // At 96 dots per inch: one cm is 37.8 pixels, one inch 96, one point 1.33.
  const double ppp = 96.0 / 72.0;
  // Labels keep four decimals unless they are all zeros.
  const QList<Case> cases = {
      {1, 1.0, 1, false, {"0", "1", "2", "3"}},
      {1, 0.2, 5, false, {"0", "5", "10", "15"}},
      {1, 4.0, 0.2, false, {"0", "0,2000", "0,4000", "0,6000"}},
      {3, 1.0, 0.25, false, {"0", "0,2500", "0,5000", "0,7500"}},
      {3, 0.2, 4, true, {"0", "2", "4", "6"}},
      {3, 4.0, 1.0 / 16, false, {"0", "0,0625", "0,1250", "0,1875"}},
      {4, 1.0, 36, false, {"0", "36", "72", "108"}},
      {4, 0.2, 216, false, {"0", "216", "432", "648"}},
      {4, 4.0, 36, true, {"0", "18", "36", "54"}},
      {2, 1.0, 25, true, {"0", "12,5000", "25", "37,5000"}},
      {5, 1.0, 6, true, {"0", "3", "6", "9"}},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << " zoom " << c.zoom);
    const ZuPDFDocumentRulerView::Scale s = ZuPDFDocumentRulerView::scaleFor(c.unit, c.zoom, ppp);
    EXPECT_DOUBLE_EQ(s.step, c.step);
    EXPECT_EQ(s.halfLabels, c.half);
    // Each subdivision must get at least 3 of the step's length, so a step cut into 10 needs 30 or
    // more.
    EXPECT_GE(s.stepLength, 3.0 * s.subdivisions);
    QStringList labels;
    // Runs until four labels exist, not for a fixed k. Step 4 with half labels needs two passes: 0
    // and 2, then 4 and 6.
    for (int k = 0; labels.size() < 4; ++k) {
      labels.append(ZuPDFDocumentRulerView::label(k * s.step));
      if (c.half && labels.size() < 4)
        labels.append(ZuPDFDocumentRulerView::label(k * s.step + s.step / 2));
    }
    EXPECT_EQ(labels, c.firstLabels);
  }
  // The label shows the magnitude only.
  EXPECT_EQ(ZuPDFDocumentRulerView::label(-3), QStringLiteral("3"));
}

TEST_F(ScrollFixture, RulersMeasureFromTheActualRow) {
  // A static setting that SettingsScope is not used for, so the test's last line sets it to 1.0
  // again.
  ZuPDFViewServices::setPixelsPerPoint(96.0 / 72.0);
  settings.set("measure/unit", 1);
  auto scroll = make(1, 900, 700);
  scroll->setRulersVisible(true);
  QCoreApplication::processEvents();
  ZuPDFDocumentRulerView* horizontal = scroll->ruler(ZuPDFRulerKind::Horizontal);
  ZuPDFDocumentRulerView* vertical = scroll->ruler(ZuPDFRulerKind::Vertical);
  ASSERT_TRUE(horizontal->isVisible() && vertical->isVisible());
  ZuPDFDocumentSingleView* view = scroll->singleView();
  const QPointF rowTopLeft = view->mapPoint(view->layout().rows[0].rect.topLeft(), 2, 0);
  EXPECT_DOUBLE_EQ(horizontal->origin(), rowTopLeft.x());
  EXPECT_DOUBLE_EQ(vertical->origin(), rowTopLeft.y());
  const QList<ZuPDFDocumentRulerView::Mark> marks = horizontal->marks();
  ASSERT_GE(marks.size(), 3);
  EXPECT_EQ(marks[0].label, "0");
  EXPECT_DOUBLE_EQ(marks[0].position, rowTopLeft.x());
  EXPECT_EQ(marks[1].label, "1");
  // Neighbouring labels are one cm apart: 96 / 2.54, about 37.8 pixels.
  EXPECT_NEAR(marks[1].position - marks[0].position, 96 / 2.54, 1e-9);
  // Above the origin the vertical ruler reads 1, 2, ... without a sign.
  view->goToPage(2, 1, true, true, false);
  // Puts the top of row 1 300 pixels below the view's top, which leaves room for marks above the
  // origin.
  view->setScrollPosition(QPointF(0, view->layout().rows[1].rect.top() - 300));
  QCoreApplication::processEvents();
  // The origin belongs to the actual page's row, so the 300 below holds only while page 1 is still
  // the actual one.
  ASSERT_EQ(view->actualPageNr(), 1);
  EXPECT_DOUBLE_EQ(vertical->origin(), 300);
  // Proves that marks before the origin exist; without them the sign check in the loop would pass
  // without testing anything.
  bool sawBackward = false;
  for (const ZuPDFDocumentRulerView::Mark& mark : vertical->marks()) {
    EXPECT_FALSE(mark.label.startsWith('-'));
    sawBackward = sawBackward || mark.position < vertical->origin();
  }
  EXPECT_TRUE(sawBackward);
  ZuPDFViewServices::setPixelsPerPoint(1.0);
}

}  // namespace
