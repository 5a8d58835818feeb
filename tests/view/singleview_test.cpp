// The interactive single view: navigation and zoom commands in the six modes, view
// constraints through resizes and rotations, the view history, page turning while scrolling,
// snapshots and destinations.

#include <gtest/gtest.h>

#include <QTest>

#include <cmath>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "model/zupdfdocument.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfviewcommands.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

struct SingleViewFixture : public testing::Test {
  SingleViewFixture()
      : open(viewtest::Document(viewtest::mixedPages())), host(open.document.get()) {
    settings.set("view/page_gap", 10);
    settings.set("view/mode/count_max_multi_pages_per_row", 2);
    settings.set("view/render_async", false);
    settings.set("view/default_zoom", 0);
    settings.set("view/default_view_mode", 0);
  }
  std::unique_ptr<ZuPDFDocumentSingleView> makeView(int p_mode,
                                                    int p_width = 800,
                                                    int p_height = 600) {
    settings.set("view/default_view_mode", p_mode);
    std::unique_ptr<ZuPDFDocumentSingleView> view(
        new ZuPDFDocumentSingleView(nullptr, &host, &root));
    viewtest::showSized(view.get(), p_width, p_height);
    QCoreApplication::processEvents();
    return view;
  }
  // Where going to |p_page| puts the view: the page's rectangle grown by the gap, its top-left
  // kept inside the layout (and, in the paged modes, inside the page's row).
  static QPointF expectedScroll(ZuPDFDocumentSingleView* p_view, int p_page) {
    const ZuPDFPageGridLayout& l = p_view->layout();
    const QPointF want = l.pages[p_page].rect.adjusted(-10, -10, 10, 10).topLeft();
    const QSizeF v(p_view->viewSize());
    double loX = 0, hiX = qMax(0.0, l.size.width() - v.width());
    double loY = 0, hiY = qMax(0.0, l.size.height() - v.height());
    if (!p_view->isFloatingViewMode()) {
      const QRectF r = l.rows[l.pages[p_page].row].centredRect.adjusted(-10, -10, 10, 10);
      const double x = qBound(0.0, qMax(r.left(), qMin(r.right() - v.width(), want.x())), hiX);
      const double y = qBound(0.0, qMax(r.top(), qMin(r.bottom() - v.height(), want.y())), hiY);
      return QPointF(x, y);
    }
    return QPointF(qBound(loX, want.x(), hiX), qBound(loY, want.y(), hiY));
  }
  int run(int p_id, ZuCommandArguments* p_arguments = nullptr) {
    return root.executeCommand(p_id, p_arguments);
  }

  viewtest::SettingsScope settings;
  viewtest::OpenDocument open;
  viewtest::Host host;
  ZuCommandManager root;
};

// The widest displayed page of the columns, per mode, that fit-to-width measures.
TEST_F(SingleViewFixture, NavigationAndZoomCommandsInTheSixModes) {
  struct Step {
    int command;
    int pageArgument;      // for 100202; -1 none
    double scaleArgument;  // for 100401; -1 none
    int actual;            // expected actual page, -1: not checked
    double zoom;           // expected zoom, -1: not checked
    int constraint;
  };
  // Fit to width: (800 - e x 10) / content width; e = 2 (one column) or 3 (two columns).
  // Content widths at page 3: mode 0 the page (300); mode 2 its row 2-3 (600 + 300); mode 4 its
  // row 3-4 (300 + 612); continuous modes the columns (840, 612 + 840).
  const double fitWidth[6] = {780.0 / 300,  780.0 / 840, 770.0 / 900,
                              770.0 / 1452, 770.0 / 912, 770.0 / 1452};
  for (int mode = 0; mode < 6; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    auto view = makeView(mode);
    const std::vector<Step> steps = {
        {ZuCommandIds::JumpToLastPage, -1, -1, 6, 1.0, 0},
        {ZuCommandIds::JumpToFirstPage, -1, -1, 0, 1.0, 0},
        {ZuCommandIds::JumpToNextPage, -1, -1, 1, 1.0, 0},
        {ZuCommandIds::JumpToPage, 4, -1, 4, 1.0, 0},
        {ZuCommandIds::JumpToPreviousPage, -1, -1, 3, 1.0, 0},
        {ZuCommandIds::JumpToPage, 500, -1, 6, 1.0, 0},
        {ZuCommandIds::JumpToPage, -1, -1, 0, 1.0, 0},
        {ZuCommandIds::JumpToPage, 3, -1, 3, 1.0, 0},
        {ZuCommandIds::ScaleViewLarger, -1, -1, -1, 1.25, 0},
        {ZuCommandIds::ScaleViewSmaller, -1, -1, -1, 1.0, 0},
        {ZuCommandIds::ScaleViewTo, -1, 120, -1, 80, 0},
        {ZuCommandIds::ScaleViewToOne, -1, -1, -1, 1.0, 0},
        {ZuCommandIds::ScaleViewTo, -1, 1000, -1, 80, 0},
        {ZuCommandIds::ScaleViewTo, -1, 0.5, -1, 0.5, 0},
        {ZuCommandIds::ScaleViewToOne, -1, -1, -1, 1.0, 0},
    };
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << "command " << step.command);
      if (step.command == ZuCommandIds::JumpToPage) {
        ZuJumpToPageCommand::Arguments arguments;
        arguments.pageIndex = step.pageArgument;
        ASSERT_EQ(run(step.command, &arguments), 0);
      } else if (step.command == ZuCommandIds::ScaleViewTo) {
        ZuScaleViewCommand::Arguments arguments;
        arguments.scale = step.scaleArgument;
        ASSERT_EQ(run(step.command, &arguments), 0);
      } else {
        ASSERT_EQ(run(step.command), 0);
      }
      if (step.actual >= 0) {
        EXPECT_EQ(view->actualPageNr(), step.actual);
        EXPECT_EQ(view->scrollPosition(), expectedScroll(view.get(), step.actual));
        EXPECT_TRUE(view->visiblePages().contains(step.actual));
      }
      if (step.zoom >= 0) {
        EXPECT_DOUBLE_EQ(view->zoom(), step.zoom);
      }
      EXPECT_EQ(view->viewConstraint(), step.constraint);
      // Command states follow.
      ZuCommand* pageNr = view->commandManager()->findCommand(ZuCommandIds::JumpToPage);
      EXPECT_EQ(pageNr->customData().value("page_nr").toInt(), view->actualPageNr());
      EXPECT_EQ(pageNr->customData().value("page_count").toInt(), 7);
      EXPECT_EQ(view->commandManager()->isCommandEnabled(ZuCommandIds::JumpToFirstPage),
                view->actualPageNr() > 0);
      EXPECT_EQ(view->commandManager()->isCommandEnabled(ZuCommandIds::JumpToLastPage),
                view->actualPageNr() < 6);
      EXPECT_EQ(view->commandManager()->isCommandEnabled(ZuCommandIds::ScaleViewLarger),
                view->zoom() < 80);
      EXPECT_EQ(view->commandManager()->findCommand(ZuCommandIds::ScaleViewToOne)->isChecked(),
                view->zoom() == 1.0);
      EXPECT_DOUBLE_EQ(view->commandManager()
                           ->findCommand(ZuCommandIds::ScaleViewTo)
                           ->customData()
                           .value("scale")
                           .toDouble(),
                       view->zoom());
    }
    // Fit to width, then a zoom step clears it.
    ZuJumpToPageCommand::Arguments toPage3;
    toPage3.pageIndex = 3;
    run(ZuCommandIds::JumpToPage, &toPage3);
    ASSERT_EQ(run(ZuCommandIds::constrainView(ZuCommandIds::ConstrainPageWidth)), 0);
    EXPECT_EQ(view->viewConstraint(), 2);
    EXPECT_TRUE(view->commandManager()
                    ->findCommand(ZuCommandIds::constrainView(ZuCommandIds::ConstrainPageWidth))
                    ->isChecked());
    EXPECT_NEAR(view->zoom(), fitWidth[mode], 1e-9);
    run(ZuCommandIds::ScaleViewLarger);
    EXPECT_EQ(view->viewConstraint(), 0);
    EXPECT_FALSE(view->commandManager()
                     ->findCommand(ZuCommandIds::constrainView(ZuCommandIds::ConstrainPageWidth))
                     ->isChecked());
    for (int m = 0; m < 6; ++m)
      EXPECT_EQ(view->commandManager()->findCommand(ZuCommandIds::switchViewMode(m))->isChecked(),
                m == mode);
  }
}

TEST_F(SingleViewFixture, ConstraintsStayThroughResizeAndRotation) {
  auto view = makeView(0);
  view->goToPage(2, 1, true, true, true);  // 840 x 592 as displayed
  view->setViewConstraint(2);
  EXPECT_NEAR(view->zoom(), 780.0 / 840, 1e-9);
  view->resize(1000, 700);
  EXPECT_NEAR(view->zoom(), 980.0 / 840, 1e-9);
  view->setViewRotation(1);  // now 592 wide
  EXPECT_NEAR(view->zoom(), 980.0 / 592, 1e-9);
  view->setViewConstraint(3);
  EXPECT_NEAR(view->zoom(), 680.0 / 840, 1e-9);
  view->resize(900, 500);
  EXPECT_NEAR(view->zoom(), 480.0 / 840, 1e-9);
  view->setViewRotation(0);
  EXPECT_NEAR(view->zoom(), 480.0 / 592, 1e-9);
  view->setViewConstraint(1);
  // 840 x 592 into 880 x 480: the height decides.
  EXPECT_NEAR(view->zoom(), 480.0 / 592, 1e-9);
  view->resize(600, 700);
  EXPECT_NEAR(view->zoom(), 580.0 / 840, 1e-9);
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(view->commandManager()->findCommand(ZuCommandIds::constrainView(n))->isChecked(),
              n == 1);
}

TEST_F(SingleViewFixture, DefaultZoomSettingChoosesTheConstraint) {
  settings.set("view/default_zoom", 2);
  auto view = makeView(0);
  EXPECT_EQ(view->viewConstraint(), 2);
  EXPECT_NEAR(view->zoom(), 780.0 / 612, 1e-9);
  settings.set("view/default_zoom", 0);
  auto plain = makeView(0);
  EXPECT_EQ(plain->viewConstraint(), 0);
  EXPECT_DOUBLE_EQ(plain->zoom(), 1.0);
}

TEST_F(SingleViewFixture, HistoryRestoresTheExactViewState) {
  auto view = makeView(1);
  ASSERT_EQ(view->viewHistory().size(), 1);
  const ZuPDFViewState first = view->viewState();
  // Seven quick changes within the delay make one entry.
  for (int i = 0; i < 7; ++i)
    view->scrollBy(QPointF(0, 40), false);
  QCoreApplication::processEvents();
  view->onViewHistoryAddTimerTimeout();
  ASSERT_EQ(view->viewHistory().size(), 2);
  const ZuPDFViewState second = view->viewState();
  view->setViewMode(3);
  view->changeZoom(1, 1.5, nullptr, false);
  view->setViewRotation(1);
  QCoreApplication::processEvents();
  view->onViewHistoryAddTimerTimeout();
  const ZuPDFViewState third = view->viewState();
  ASSERT_EQ(view->viewHistory().size(), 3);
  EXPECT_TRUE(view->commandManager()->isCommandEnabled(ZuCommandIds::ViewHistoryBack));
  EXPECT_FALSE(view->commandManager()->isCommandEnabled(ZuCommandIds::ViewHistoryForward));

  run(ZuCommandIds::ViewHistoryBack);
  EXPECT_EQ(view->viewState(), second);
  run(ZuCommandIds::ViewHistoryBack);
  EXPECT_EQ(view->viewState(), first);
  EXPECT_FALSE(view->commandManager()->isCommandEnabled(ZuCommandIds::ViewHistoryBack));
  run(ZuCommandIds::ViewHistoryBack);  // at the start: nothing
  EXPECT_EQ(view->viewState(), first);
  run(ZuCommandIds::ViewHistoryForward);
  run(ZuCommandIds::ViewHistoryForward);
  EXPECT_EQ(view->viewState(), third);
  // A restore starts no history entry of its own.
  QCoreApplication::processEvents();
  QTest::qWait(ZuPDFDocumentSingleView::HistoryDelayMs + 100);
  EXPECT_EQ(view->viewHistory().size(), 3);
  // Back, then a new change, drops the forward entries.
  run(ZuCommandIds::ViewHistoryBack);
  view->scrollBy(QPointF(0, 100), false);
  QCoreApplication::processEvents();
  view->onViewHistoryAddTimerTimeout();
  EXPECT_EQ(view->viewHistory().size(), 3);
  EXPECT_EQ(view->viewHistoryIndex(), 2);
  // The 101st entry drops the first.
  for (int i = 0; i < 120; ++i)
    view->onViewHistoryAddTimerTimeout();
  EXPECT_EQ(view->viewHistory().size(), ZuPDFDocumentSingleView::HistoryMaxEntries);
}

TEST_F(SingleViewFixture, ScrollingTurnsPagesInThePagedModes) {
  // Mode 0, a page taller than the view: at its bottom a step down shows the next page's top.
  auto view = makeView(0, 800, 400);
  view->goToPage(2, 0, true, true, true);
  for (int i = 0; i < 20 && view->actualPageNr() == 0; ++i)
    view->scrollBy(QPointF(0, 75), true);
  EXPECT_EQ(view->actualPageNr(), 1);
  EXPECT_EQ(view->scrollPosition().y(), view->layout().rows[1].centredRect.top() - 10);
  // Going up from the next page's top arrives at the previous page's bottom.
  view->scrollBy(QPointF(0, -75), true);
  EXPECT_EQ(view->actualPageNr(), 0);
  EXPECT_EQ(view->scrollPosition().y(), view->layout().rows[0].centredRect.bottom() + 10 - 400);
  // At the last page nothing turns.
  view->goToPage(4, -1, true, true, true);
  for (int i = 0; i < 20; ++i)
    view->scrollBy(QPointF(0, 75), true);
  EXPECT_EQ(view->actualPageNr(), 6);

  // Mode 2, two per row: upwards from page 6 (index 5) goes to page 3 (index 2).
  auto multi = makeView(2, 1600, 1000);
  multi->goToPage(2, 5, true, true, true);
  multi->scrollBy(QPointF(0, -75), true);
  EXPECT_EQ(multi->actualPageNr(), 2);
}

TEST_F(SingleViewFixture, ConstraintPingPongEndsAndNavigationStartsAFreshWindow) {
  auto view = makeView(1);
  view->setViewConstraint(2);
  const double fit700 = 680.0 / 840;
  const double fit800 = 780.0 / 840;
  EXPECT_NEAR(view->zoom(), fit800, 1e-9);
  // A scroll bar that comes and goes changes the width back and forth: the constraint follows
  // nine times; the tenth application sees the ping-pong and leaves the zoom.
  for (int i = 1; i <= 10; ++i) {
    view->resize(i % 2 ? 700 : 800, 600);
    if (i < 10)
      EXPECT_NEAR(view->zoom(), i % 2 ? fit700 : fit800, 1e-9) << i;
    else
      EXPECT_NEAR(view->zoom(), fit700, 1e-9) << i;
  }
  // A page change by navigation starts a fresh window and fits again.
  view->goToPage(2, 4, true, true, true);
  EXPECT_NEAR(view->zoom(), fit800, 1e-9);
}

TEST_F(SingleViewFixture, SnapshotsTakeTheViewOrThePagePartCoveredMost) {
  auto view = makeView(1, 900, 900);
  const QImage whole = view->snapshotImage(0, QRectF());
  EXPECT_EQ(whole.size(), QSize(900, 900));
  EXPECT_EQ(view->snapshotRect(1, QRectF(-50, 20, 100, 30)), QRect(0, 20, 50, 30));
  EXPECT_TRUE(view->snapshotRect(1, QRectF(1000, 1000, 5, 5)).isNull());
  // Across the end of page 0 and the start of page 1: page 0 holds more of it.
  const QRectF page0 =
      QRectF(view->mapPoint(view->layout().pages[0].rect.topLeft(), S::LayoutPx, S::Widget),
             view->layout().pages[0].rect.size());
  const QRectF across(page0.left() + 10, page0.bottom() - 60, 100, 80);
  const QRect part = view->snapshotRect(2, across);
  EXPECT_EQ(part, QRectF(across.left(), across.top(), 100, 60).toAlignedRect());
  EXPECT_EQ(view->snapshotImage(2, across).size(), part.size());
  EXPECT_TRUE(view->snapshotImage(5, across).isNull());
}

TEST_F(SingleViewFixture, DestinationsAndTheCurrentPosition) {
  auto view = makeView(1);
  ZuPDFDestination xyz;
  xyz.valid = true;
  xyz.pageIndex = 4;
  xyz.viewType = ZuPDFDestination::XYZ;
  xyz.hasZoom = true;
  xyz.zoom = 0;
  xyz.hasLeft = true;
  xyz.left = 0;
  xyz.hasTop = true;
  xyz.top = 500;
  view->setViewConstraint(2);
  view->goToDestination(xyz);
  EXPECT_EQ(view->actualPageNr(), 4);
  const double keptZoom = view->zoom();
  xyz.zoom = 2;
  view->goToDestination(xyz);
  EXPECT_DOUBLE_EQ(view->zoom(), 2.0);
  EXPECT_EQ(view->viewConstraint(), 0);
  EXPECT_NE(keptZoom, 2.0);
  // Page 4 is turned by 180 degrees: y 500 in PDF space is 500 points from the top as shown.
  int page = 4;
  const QPointF shown = view->mapPoint(view->scrollPosition(), S::LayoutPx, S::PagePt, &page);
  EXPECT_NEAR(shown.y(), 500, 1e-9);
  const ZuPDFDestination here = view->currentPositionDestination();
  EXPECT_TRUE(here.valid && here.hasTop && !here.hasLeft && !here.hasZoom);
  EXPECT_EQ(here.pageIndex, 4);
  EXPECT_NEAR(here.top, 500, 1e-9);
  // Outside the document: ignored.
  ZuPDFDestination outside = xyz;
  outside.pageIndex = 7;
  view->goToDestination(outside);
  EXPECT_EQ(view->actualPageNr(), 4);
}

}  // namespace
