// The graph of the fifteen coordinate spaces: round trips between every pair, the engine's own
// page-to-device mapping, and the worked points of a plain and a turned page.

#include <gtest/gtest.h>

#include <QVector2D>
#include <cmath>

#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfdocsingleviewtransformgraph.h"
#include "view/zupdfdocumentsingleviewbase.h"

namespace {

using viewtest::Host;
using viewtest::OpenDocument;
namespace S = ZuPDFViewCoordSpace;

using GraphView = viewtest::PlainView;

// Pages with boxes that do not start at the origin, cropped and turned.
std::vector<viewtest::PageSpec> croppedPages() {
  // Page 1's crop box is 420 x 350 points with its corner at (40, 30), so its quarter turn shows
  // it 350 x 420. Page 0 has neither crop nor turn and is the plain case.
  return {{612, 792, 0, ""},
          {500, 400, 90, "[40 30 460 380]"},
          {300, 500, 270, "[10 20 290 480]"},
          {400, 300, 180, "[50 60 350 260]"}};
}

struct GraphFixture : public testing::Test {
  GraphFixture()
      : open(viewtest::Document(croppedPages())), host(open.document.get()), view(nullptr, &host) {
    settings.set("view/page_gap", 10);
    viewtest::showSized(&view, 640, 480);
  }
  // Declared first and so destroyed last: the view goes before the host and the document it was
  // built on, and only then does the old page gap come back.
  viewtest::SettingsScope settings;
  OpenDocument open;
  Host host;
  GraphView view;
};

// Fifteen spaces give 225 ordered pairs, a space paired with itself included, and each is tried
// with three points, four view rotations and four pages.
TEST_F(GraphFixture, EveryPairRoundTripsPointsAndVectors) {
  const QPointF points[] = {QPointF(12.5, 7.25), QPointF(-30.75, 410.125), QPointF(0.3, 0.6)};
  for (int rotation = 0; rotation < 4; ++rotation) {
    for (int page = 0; page < 4; ++page) {
      // Zoom 1.5 and a scroll other than zero keep scaling and shifting from being identities,
      // where a wrong inverse would go unseen.
      view.set(1, rotation, 1.5, QPointF(30, 40 + page * 100));
      for (int from = 0; from < S::Count; ++from) {
        for (int to = 0; to < S::Count; ++to) {
          for (const QPointF& p : points) {
            // Both directions share this number, so the way back starts from the page the way
            // there used.
            int nr = page;
            const QPointF there = view.mapPoint(p, from, to, &nr);
            const QPointF back = view.mapPoint(there, to, from, &nr);
            EXPECT_NEAR(back.x(), p.x(), 1e-9)
                << from << "->" << to << " rotation " << rotation << " page " << page;
            EXPECT_NEAR(back.y(), p.y(), 1e-9)
                << from << "->" << to << " rotation " << rotation << " page " << page;
            const QVector2D v(float(p.x()), float(p.y()));
            const QVector2D vThere = view.mapVector(v, from, to, &nr);
            const QVector2D vBack = view.mapVector(vThere, to, from, &nr);
            // Vectors travel as floats.
            EXPECT_NEAR(vBack.x(), v.x(), 1e-3 * (1 + std::abs(v.x())));
            // The allowance grows with the value: about 0.41 for a y of 410.125, but 0.0016 for
            // 0.6.
            EXPECT_NEAR(vBack.y(), v.y(), 1e-3 * (1 + std::abs(v.y())));
          }
        }
      }
    }
  }
}

TEST_F(GraphFixture, PathsFollowTheTree) {
  ZuPDFDocSingleViewTransformGraph* graph = ZuPDFDocSingleViewTransformGraph::instance();
  // A path holds both its ends. Together the first three paths use fourteen different links
  // between the nodes 0 to 14, which is the whole tree, so hanging a space elsewhere changes at
  // least one of these lists.
  EXPECT_EQ(graph->pathNodes(0, 14), (QList<int>{0, 1, 2, 5, 8, 9, 11, 13, 14}));
  EXPECT_EQ(graph->pathNodes(4, 7), (QList<int>{4, 3, 2, 5, 6, 7}));
  EXPECT_EQ(graph->pathNodes(12, 10), (QList<int>{12, 11, 9, 10}));
  EXPECT_EQ(graph->pathNodes(6, 6), QList<int>{6});
  // From equals to: the point itself, also without a view.
  EXPECT_EQ(graph->transform(nullptr, QPointF(3, 4), 7, 7, nullptr, true), QPointF(3, 4));
}

TEST_F(GraphFixture, PdfPointsLandWhereTheEngineMapsThem) {
  for (int rotation = 0; rotation < 4; ++rotation) {
    for (int nr = 0; nr < 4; ++nr) {
      view.set(1, rotation, 2.0, QPointF(15, nr * 300.0));
      QSharedPointer<ZuPDFPage> page = open.document->page(nr, true);
      ASSERT_TRUE(page && page->isLoaded());
      const QRectF rect = view.layout().pages[nr].rect;
      // The engine takes the page's corner and size in widget pixels as whole numbers, so the
      // comparison is exact only while the layout puts pages on whole pixels.
      const QPointF topLeft = view.mapPoint(rect.topLeft(), S::LayoutPx, S::Widget);
      const QRectF box = page->box();
      const QPointF samples[] = {box.topLeft() + QPointF(7, 11), box.center(),
                                 box.bottomRight() - QPointF(3, 5)};
      for (const QPointF& pdf : samples) {
        int pageNr = nr;
        const QPointF widget = view.mapPoint(pdf, S::PdfPage, S::Widget, &pageNr);
        // The engine maps whole device pixels back to page space; compare at one of them.
        const int dx = static_cast<int>(std::floor(widget.x()));
        const int dy = static_cast<int>(std::floor(widget.y()));
        double px = 0;
        double py = 0;
        {
          const ZuEngineLock locker;
          // The rotation passed here is the view's alone, in quarter turns. The engine adds the
          // page's own /Rotate and crop box itself, so neither appears in the call.
          ASSERT_TRUE(FPDF_DeviceToPage(page->handle(), int(topLeft.x()), int(topLeft.y()),
                                        int(rect.width()), int(rect.height()), rotation, dx, dy,
                                        &px, &py));
        }
        // Mapped from the same whole pixel as the engine, not from widget: at zoom 2 a pixel is
        // half a point, far more than the allowed 1e-4.
        const QPointF ours = view.mapPoint(QPointF(dx, dy), S::Widget, S::PdfPage, &pageNr);
        EXPECT_NEAR(ours.x(), px, 1e-4) << "page " << nr << " rotation " << rotation;
        EXPECT_NEAR(ours.y(), py, 1e-4) << "page " << nr << " rotation " << rotation;
        // The page's own view transform agrees with the graph.
        const QPointF viaTransform = view.pageTransform(nr, false).map(pdf);
        EXPECT_NEAR(viaTransform.x(), widget.x(), 1e-9);
        EXPECT_NEAR(viaTransform.y(), widget.y(), 1e-9);
      }
    }
  }
}

TEST(TransformGraph, WorkedPointsOfAPlainAndATurnedPage) {
  viewtest::SettingsScope settings;
  settings.set("view/page_gap", 10);
  {
    OpenDocument open(viewtest::Document({{200, 100, 0, ""}, {200, 100, 0, ""}}));
    Host host(open.document.get());
    GraphView view(nullptr, &host);
    viewtest::showSized(&view, 400, 400);
    view.set(1, 0, 1.0, QPointF());
    int page = 0;
    // With y turned upwards on a page 100 high, 20 becomes 100 - 20 = 80.
    EXPECT_EQ(view.mapPoint(QPointF(10, 20), S::PagePt, S::PdfPage, &page), QPointF(10, 80));
    EXPECT_EQ(view.mapPoint(QPointF(10, 20), S::PagePt, S::PdfPageFlipped, &page), QPointF(10, 20));
    view.set(1, 1, 1.0, QPointF());
    // Turned clockwise, the 200 x 100 page is 100 wide and 200 high: x becomes 100 - 20 = 80 and y
    // becomes the old x, 10.
    EXPECT_EQ(view.mapPoint(QPointF(10, 20), S::PagePx, S::PageViewPx, &page), QPointF(80, 10));
    // A point in the gap belongs to the nearer page, outside its rectangle.
    view.set(1, 0, 1.0, QPointF());
    const QRectF first = view.layout().pages[0].rect;
    // -1 names no page; the last argument, true, has the mapping choose one from the point and
    // write it back here.
    int hit = -1;
    // Seven pixels into a gap of 10 is three above the second page, so y comes out near -3.
    const QPointF inGap = view.mapPoint(QPointF(first.left() + 50, first.bottom() + 7), S::LayoutPx,
                                        S::PageViewPx, &hit, true);
    EXPECT_EQ(hit, 1);
    EXPECT_LT(inGap.y(), 0);
    hit = -1;
    view.mapPoint(QPointF(first.left() + 50, first.bottom() + 2), S::LayoutPx, S::PageViewPx, &hit,
                  true);
    EXPECT_EQ(hit, 0);
  }
  {
    OpenDocument open(viewtest::Document({{200, 300, 90, "[30 40 130 240]"}}));
    Host host(open.document.get());
    GraphView view(nullptr, &host);
    viewtest::showSized(&view, 400, 400);
    view.set(0, 0, 1.0, QPointF());
    int page = 0;
    // Displayed 200 x 100: its bottom-left is the box's far corner on the x axis.
    const QPointF pdf = view.mapPoint(QPointF(0, 0), S::PagePtYUp, S::PdfPage, &page);
    // The box is 100 wide from x = 30 and starts at y = 40. /Rotate 90 brings its lower right
    // corner to the displayed lower left, hence (130, 40).
    EXPECT_EQ(pdf, QPointF(100 + 30, 0 + 40));
  }
}

}  // namespace
