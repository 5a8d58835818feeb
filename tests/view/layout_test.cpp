// The page grid of the six view modes, the visible pages, centring, hit tests, zoom steps
// and the batching of view changes.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "model/zupdfdocument.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfdocumentsingleviewbase.h"
#include "view/zupdfpagegridlayout.h"

namespace {

using viewtest::Host;
using viewtest::OpenDocument;

// One expected layout: the inputs first, then the total size and one rectangle for each page in
// page order.
struct LayoutCase {
  int mode;
  int pages;
  double zoom;
  int rotation;
  QSizeF size;
  std::vector<QRectF> rects;
};

// The included table supplies the rows of this initializer, so it may hold nothing but
// brace-enclosed cases in the field order of LayoutCase.
const std::vector<LayoutCase> kLayoutCases = {
#include "tests/view/layout_table.inc"
};

// A plain single view whose fields tests may set.
class TestView : public viewtest::PlainView {
 public:
  using viewtest::PlainView::PlainView;
  // One entry for each viewChanged() call, holding the combined causes, so its length tells how
  // many deliveries there were.
  QList<int> changes;
  QList<QPair<int, int>> pageChanges;

 protected:
  void viewChanged(ZuPDFViewChangeCauses p_causes) override { changes.append(p_causes); }
  void actualPageNrChanged(int p_previous, int p_current) override {
    pageChanges.append({p_previous, p_current});
  }
};

// p_count must not exceed the number of mixed pages, since the end iterator is formed without a
// check.
std::vector<viewtest::PageSpec> firstPages(int p_count) {
  const auto& all = viewtest::mixedPages();
  return std::vector<viewtest::PageSpec>(all.begin(), all.begin() + p_count);
}

// Opens one document for each page count and runs the table rows meant for that count, so the
// geometry is not loaded anew for each row.
TEST(PageGridLayout, TableOfModesPageCountsZoomsAndRotations) {
  for (int count : {1, 2, 3, 7}) {
    OpenDocument open(viewtest::Document(firstPages(count)));
    ASSERT_EQ(open.document->status(), ZuPDFDocument::Loaded);
    const ZuPDFPageGeometryCache& geometry = open.document->pageGeometry();
    for (const LayoutCase& c : kLayoutCases) {
      if (c.pages != count)
        continue;
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " pages " << c.pages << " zoom "
                                      << c.zoom << " rotation " << c.rotation);
      ZuPDFPageGridLayout layout;
      layout.compute(&geometry, c.mode, c.rotation, c.zoom, 2, 10);
      EXPECT_EQ(layout.size, c.size);
      // Must stop the test on a mismatch, because the loop below indexes both lists by the same
      // number.
      ASSERT_EQ(layout.pages.size(), static_cast<int>(c.rects.size()));
      for (size_t i = 0; i < c.rects.size(); ++i)
        EXPECT_EQ(layout.pages[static_cast<int>(i)].rect, c.rects[i]) << "page " << i;
    }
  }
}

TEST(PageGridLayout, CoverSlotAndRowsOfFivePages) {
  OpenDocument open(testpdf::SimpleDocument(5));
  ZuPDFPageGridLayout layout;
  // Mode 4 leaves the first slot empty for a cover. Five pages and that slot fill six places,
  // which makes three rows of two.
  layout.compute(&open.document->pageGeometry(), 4, 0, 1.0, 2, 10);
  ASSERT_EQ(layout.rowCount, 3);
  const std::vector<std::vector<int>> expected{{-1, 0}, {1, 2}, {3, 4}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 2; ++c) {
      // An empty slot gives a null entry, which is turned into -1 for the comparison.
      const ZuPDFPageGridLayout::PageEntry* entry = layout.slotPage(r, c);
      EXPECT_EQ(entry ? entry->pageNr : -1, expected[r][c]) << r << "," << c;
    }
  }
  // Neither value counts the empty slot: the first row starts with page 0 and holds one page.
  EXPECT_EQ(layout.firstPageOfRow(0), 0);
  EXPECT_EQ(layout.rows[0].pageCount, 1);
}

// Without geometry the size is null. With geometry but no pages, the margins remain: 10 on each
// side gives 20 by 20 in all six modes.
TEST(PageGridLayout, NoGeometryAndNoPages) {
  ZuPDFPageGridLayout layout;
  layout.compute(nullptr, 0, 0, 1, 2, 10);
  EXPECT_EQ(layout.pageCount, 0);
  EXPECT_TRUE(layout.size.isNull());
  ZuPDFPageGeometryCache empty;
  for (int mode = 0; mode < 6; ++mode) {
    layout.compute(&empty, mode, 0, 1, 2, 10);
    EXPECT_EQ(layout.size, QSizeF(20, 20)) << mode;
    EXPECT_TRUE(layout.pages.isEmpty());
  }
}

// Fixes the gap and the pages per row that the expected numbers below are worked out with.
struct ViewFixture : public testing::Test {
  ViewFixture() : open(viewtest::Document(viewtest::mixedPages())), host(open.document.get()) {
    settings.set("view/page_gap", 10);
    settings.set("view/mode/count_max_multi_pages_per_row", 2);
    settings.set("view/render_async", false);
  }
  viewtest::SettingsScope settings;
  OpenDocument open;
  Host host;
};

TEST_F(ViewFixture, VisiblePagesPerMode) {
  TestView view(nullptr, &host);
  viewtest::showSized(&view, 700, 900);
  // Paged modes: the actual page or its row; continuous modes: what meets the view.
  view.set(0, 0, 1.0, QPointF(), 3);
  EXPECT_EQ(view.visiblePages(), QList<int>{3});
  view.set(2, 0, 1.0, QPointF(), 3);
  EXPECT_EQ(view.visiblePages(), (QList<int>{2, 3}));
  view.set(4, 0, 1.0, QPointF(), 3);
  EXPECT_EQ(view.visiblePages(), (QList<int>{3, 4}));
  view.set(1, 0, 1.0, QPointF(0, 0));
  EXPECT_EQ(view.visiblePages(), (QList<int>{0, 1}));
  const QRectF third = view.layout().pages[2].rect;
  // The view starts 5 pixels inside page 2, and page 1 ended 10 pixels above that page, so page 1
  // is out of sight.
  view.set(1, 0, 1.0, QPointF(0, third.top() + 5));
  EXPECT_EQ(view.visiblePages().first(), 2);
}

TEST_F(ViewFixture, CentringKeepsSmallLayoutsInTheMiddle) {
  TestView view(nullptr, &host);
  viewtest::showSized(&view, 2000, 900);
  view.set(1, 0, 0.5, QPointF(300, 0));
  const ZuPDFPageGridLayout& layout = view.layout();
  // Narrower than the view: centred whatever the scroll position says.
  EXPECT_DOUBLE_EQ(view.centringOffset().x(), 0 - (2000 / 2.0 - layout.size.width() / 2) - 300);
  const QPointF widget = view.mapPoint(QPointF(0, 0), 2, 0);
  EXPECT_DOUBLE_EQ(widget.x(), 1000 - layout.size.width() / 2);
  // Wider than the view: follows the scroll position.
  viewtest::showSized(&view, 200, 900);
  view.set(1, 0, 1.0, QPointF(300, 0));
  EXPECT_EQ(view.centringOffset(), QPointF(0, 0));
}

TEST_F(ViewFixture, HitTestsAndNearestPage) {
  TestView view(nullptr, &host);
  viewtest::showSized(&view, 1000, 800);
  view.set(1, 0, 1.0);
  const ZuPDFPageGridLayout& layout = view.layout();
  for (int i = 0; i < layout.pageCount; ++i) {
    // Brings each page near the top in turn, so its centre is mapped from a realistic scroll
    // position. Space 2 is the layout and 0 the widget.
    view.set(1, 0, 1.0, QPointF(0, layout.pages[i].rect.top() - 5));
    const QPointF inside = view.mapPoint(layout.pages[i].rect.center(), 2, 0);
    EXPECT_EQ(view.pageIndexAt(inside), i);
    EXPECT_EQ(view.nearestPageIndexAt(inside), i);
  }
  // In the gap between pages 0 and 1: no page, but the nearer one.
  const QRectF a = layout.pages[0].rect;
  // The gap is 10 wide. At 3 below page 0 the next page is 7 away, so page 0 wins; at 8 below,
  // page 1 is only 2 away.
  const QPointF gapPoint(a.center().x(), a.bottom() + 3);
  EXPECT_EQ(view.nearestPageIndex(gapPoint), 0);
  EXPECT_EQ(view.nearestPageIndex(QPointF(a.center().x(), a.bottom() + 8)), 1);
  view.set(1, 0, 1.0);
  // pageIndexAt() wants a real hit and gives -1 in the gap, where the nearest-page search still
  // finds a page.
  EXPECT_EQ(view.pageIndexAt(view.mapPoint(gapPoint, 2, 0)), -1);
}

TEST(SingleViewBase, EmptyDocumentHasNoPages) {
  OpenDocument open([] {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    return b.Build();
  }());
  Host host(open.document.get());
  TestView view(nullptr, &host);
  viewtest::showSized(&view, 300, 300);
  EXPECT_TRUE(view.visiblePages().isEmpty());
  EXPECT_EQ(view.pageIndexAt(QPointF(10, 10)), -1);
  EXPECT_EQ(view.nearestPageIndex(QPointF(10, 10)), -1);
  // With no page to map to, the point comes back unchanged, even though the nearest page is asked
  // for.
  EXPECT_EQ(view.mapPoint(QPointF(3, 4), 2, 9, nullptr, true), QPointF(3, 4));
}

TEST_F(ViewFixture, ZoomClampAndSteps) {
  TestView view(nullptr, &host);
  struct Step {
    double from;
    int direction;
    double to;
  };
  // A zoom between two steps goes to the next one in the direction asked: 0.9 up gives 1.0 and 0.7
  // down gives 0.667. At the ends, 80 and 0.01, it stays. From outside it comes back to the limit,
  // so 100 down gives 80, and direction 0 changes nothing.
  const Step steps[] = {{0.9, 1, 1.0},    {1.0, 1, 1.25},  {80, 1, 80},
                        {0.01, -1, 0.01}, {1.0, -1, 0.75}, {0.7, -1, 0.667},
                        {0.005, 1, 0.01}, {100, -1, 80},   {1.0, 0, 1.0}};
  for (const Step& s : steps) {
    view.set(0, 0, s.from);
    view.zoomStep(s.direction);
    EXPECT_DOUBLE_EQ(view.zoom(), s.to) << s.from << " " << s.direction;
  }
  view.setZoom(100);
  EXPECT_DOUBLE_EQ(view.zoom(), 80);
  view.setZoom(0);
  EXPECT_DOUBLE_EQ(view.zoom(), 0.01);
}

TEST_F(ViewFixture, ViewChangesOfOneTurnArriveTogether) {
  TestView view(nullptr, &host);
  QSignalSpy spy(&view, &ZuPDFDocumentSingleViewBase::sViewChanged);
  QSignalSpy pages(&view, &ZuPDFDocumentSingleViewBase::sActualPageNrChanged);
  // Delivers what construction has queued before the records are cleared, so those causes don't
  // mix with the ones below.
  QCoreApplication::processEvents();
  view.changes.clear();
  spy.clear();
  view.noteViewChange(2);
  view.noteViewChange(4);
  view.noteViewChange(2);
  // From 3 to 3 is no page change: it adds its cause but leads to no page notification.
  view.noteViewChange(64, 3, 3);
  view.noteViewChange(64, 3, 5);
  view.noteViewChange(64, 5, 1);
  EXPECT_TRUE(view.changes.isEmpty());
  QCoreApplication::processEvents();
  // Six notes, one delivery: the causes are joined bit by bit, 2 + 4 + 64 = 70, and the repeated 2
  // counts once.
  EXPECT_EQ(view.changes, QList<int>{2 | 4 | 64});
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 70);
  // Page changes are not merged: each step is reported in order, not just a single jump from 3 to
  // 1.
  EXPECT_EQ(view.pageChanges, (QList<QPair<int, int>>{{3, 5}, {5, 1}}));
  EXPECT_EQ(pages.count(), 2);
}

TEST(SingleViewBase, WithoutDocumentViewPaintsGray) {
  TestView view(nullptr, nullptr);
  viewtest::showSized(&view, 60, 40);
  QImage image(60, 40, QImage::Format_ARGB32);
  // Starts from red so that gray can only come from the painting. The two pixels checked are
  // opposite corners of the image.
  image.fill(Qt::red);
  view.render(&image);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::gray));
  EXPECT_EQ(image.pixelColor(59, 39), QColor(Qt::gray));
  EXPECT_EQ(view.renderer(), nullptr);
}

// A long document: the layout reads the pages it shows, paints, and reads the rest in the
// background; the final rectangles are the ones of the whole geometry, number for number, and
// the page at the top of the view stays where it is on screen.
TEST(PageGridLayout, LongDocumentIsLaidOutFromThePagesReadAndEndsAsTheWholeLayout) {
  std::vector<viewtest::PageSpec> specs(400, viewtest::PageSpec{612, 792, 0, ""});
  // The odd pages differ in size, rotation or box. Page 250 is wider than the rest and far from
  // the pages shown, so the column width is not final until the background reading gets there.
  specs[3] = {600, 780, 90, ""};
  specs[250] = {900, 700, 0, "[10 20 890.5 690.25]"};
  specs[399] = {612, 1200, 270, ""};
  OpenDocument open(viewtest::Document(specs));
  ASSERT_EQ(open.document->status(), ZuPDFDocument::Loaded);
  Host host(open.document.get());
  viewtest::PlainView view(nullptr, &host);
  viewtest::showSized(&view, 600, 500);
  view.set(1, 0, 1.0, QPointF(0, 0), 0);
  view.layout();
  // Asking for the layout has read some pages, but not all 400.
  const int firstRead = open.document->readPageGeometryCount();
  EXPECT_GT(firstRead, 0);
  EXPECT_LT(firstRead, 400);
  // Scrolled to page 40: its rectangle is exact from now on.
  const double top40 = view.layout().pages[40].rect.top();
  view.set(1, 0, 1.0, QPointF(0, top40), 40);
  int page40 = 40;
  const QPointF before = view.mapPoint(QPointF(0, 0), ZuPDFViewCoordSpace::PageViewPx,
                                       ZuPDFViewCoordSpace::Widget, &page40);
  EXPECT_LT(open.document->readPageGeometryCount(), 400);
  // The first paint comes before the rest is read.
  view.repaint();
  EXPECT_FALSE(open.document->isPageGeometryComplete());
  QElapsedTimer waited;
  waited.start();
  // Background reading advances while events run, here in slices of about 5 ms. The limit of 10
  // seconds turns a stall into a failed assertion instead of a hang.
  while (!open.document->isPageGeometryComplete() && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  ASSERT_TRUE(open.document->isPageGeometryComplete());
  // One more round, so that view changes queued by the last pages are delivered before the layout
  // is compared.
  QCoreApplication::processEvents();

  // The reference: computed in one go from the complete geometry, with the same mode, scale and
  // gap as the view.
  ZuPDFPageGridLayout whole;
  whole.compute(&open.document->pageGeometry(), 1, 0, view.scale(), 2,
                ZuPDFDocumentSingleViewBase::pageGap());
  const ZuPDFPageGridLayout& shown = view.layout();
  ASSERT_EQ(shown.pages.size(), whole.pages.size());
  EXPECT_EQ(shown.size.width(), whole.size.width());
  EXPECT_EQ(shown.size.height(), whole.size.height());
  for (int i = 0; i < whole.pages.size(); ++i) {
    const QRectF a = shown.pages[i].rect;
    const QRectF b = whole.pages[i].rect;
    // Compares number by number because operator== of QRectF is tolerant and would hide small
    // differences. The same goes for the width and height above.
    ASSERT_TRUE(a.x() == b.x() && a.y() == b.y() && a.width() == b.width() &&
                a.height() == b.height())
        << "page " << i;
  }
  // Page 40 is where it was on screen although the wide page 251 widened the column.
  page40 = 40;
  const QPointF after = view.mapPoint(QPointF(0, 0), ZuPDFViewCoordSpace::PageViewPx,
                                      ZuPDFViewCoordSpace::Widget, &page40);
  EXPECT_DOUBLE_EQ(after.x(), before.x());
  EXPECT_DOUBLE_EQ(after.y(), before.y());

  // The geometry read in the background is the one read page by page.
  const ZuPDFPageGeometryCache& geometry = open.document->pageGeometry();
  // One ordinary page and the three odd ones.
  for (int i : {0, 3, 250, 399}) {
    double w = 0, h = 0, l = 0, t = 0, r = 0, b = 0;
    int q = -1;
    ASSERT_TRUE(open.document->pageSize(i, &w, &h));
    ASSERT_TRUE(open.document->pageRotation(i, &q));
    ASSERT_TRUE(open.document->pageBox(i, &l, &t, &r, &b));
    EXPECT_EQ(geometry.pages[i].size.width(), w) << i;
    EXPECT_EQ(geometry.pages[i].size.height(), h) << i;
    EXPECT_EQ(geometry.pages[i].rotation, q) << i;
    // A box whose top value is above its bottom value gives a negative height: t = 690.25 and b =
    // 20 give -670.25. normalized() turns that into y = 20 and height 670.25, the form the cache
    // is compared in.
    const QRectF box = QRectF(l, t, r - l, b - t).normalized();
    EXPECT_TRUE(geometry.pages[i].box.x() == box.x() && geometry.pages[i].box.y() == box.y() &&
                geometry.pages[i].box.width() == box.width() &&
                geometry.pages[i].box.height() == box.height())
        << i;
  }
}

}  // namespace
