/*
 * Checks the arithmetic that places a PDF page on paper, without printing anything. Each layout is
 * built from a page layout, a resolution, settings, a page size and a pixel scale, and the tests
 * read its computed fields. They cover orientation, turning, zoom, clipping, margins and the
 * conversion from points to pixels. The last two tests check the rectangle and margin helpers, the
 * unit conversion and the switch of a printer to full page mode.
 */
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "print/zupdfprintlayout.h"
#include "print/zuprinterpagesetup.h"
#include "services/zuguigeometry.h"

namespace {

// p_unit applies to p_minimum as well, so a caller that passes millimetres gets minimum margins in
// millimetres.
QPageLayout a4(const QMarginsF& p_minimum = QMarginsF(),
               QPageLayout::Unit p_unit = QPageLayout::Point) {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), p_unit,
                     p_minimum);
}

// Takes plain numbers. Area: 0 whole paper, 1 the printer's minimum margins, 2 custom margins.
// Scale: 0 actual size, 1 fit, 2 shrink only, 3 user scale. Orientation: 0 from the page, 1
// portrait, 2 landscape.
ZuPDFPrintSettings settings(int p_area,
                            int p_scale,
                            bool p_centre,
                            int p_orientation = 0,
                            bool p_rotate = true) {
  ZuPDFPrintSettings s;
  s.setArea(p_area);
  s.setScaleMode(p_scale);
  s.setAutoCenter(p_centre);
  s.setOrientationMode(p_orientation);
  s.setAutoRotate(p_rotate);
  return s;
}

void expectRect(const QRectF& p_actual, const QRectF& p_expected, const char* p_what) {
  EXPECT_NEAR(p_actual.x(), p_expected.x(), 1e-6) << p_what;
  EXPECT_NEAR(p_actual.y(), p_expected.y(), 1e-6) << p_what;
  EXPECT_NEAR(p_actual.width(), p_expected.width(), 1e-6) << p_what;
  EXPECT_NEAR(p_actual.height(), p_expected.height(), 1e-6) << p_what;
}

// One page with its settings and the expected layout, all in points on A4 of 595 x 842.
struct LayoutCase {
  const char* name;
  QSizeF page;
  ZuPDFPrintSettings settings;
  // Counts 0 for portrait and 1 for landscape, which differs from the orientation setting, where 1
  // is portrait and 2 landscape.
  int orientation;  // expected bestPaperOrientation
  bool rotated;     // expected pageIsAutoRotated
  double zoom;
  // The whole page on the paper, before clipping; it may start at negative coordinates or reach
  // past the edge.
  QRectF placed;        // pdfPagePositionedScaledRotatedRect
  // The part of the scaled and turned page that is visible, measured from that page's own corner.
  QRectF cutout;        // clippingScaledRotatedCutoutPts
  QPointF destination;  // clippingDstPts
};

TEST(PrintLayout, PlacesPagesOnA4Paper) {
  const double fit = 595.0 / 842.0;
  // In the first case the page is 595.28 wide on 595, so centring starts it at -0.14. The cutout
  // skips those 0.14 points, is 595 wide and lands at x = 0; vertically there is 0.055 to spare,
  // which becomes the destination's y. Fitting a 100 point square gives zoom 595 / 100 = 5.95. The
  // two square pages expect the turned flag although their shape stays the same.
  const LayoutCase cases[] = {
      {"portrait page, whole paper, actual size, centred", QSizeF(595.28, 841.89),
       settings(0, 0, true), 0, false, 1.0, QRectF(297.5 - 297.64, 421 - 420.945, 595.28, 841.89),
       QRectF(0.14, 0, 595, 841.89), QPointF(0, 0.055)},
      {"landscape page turns the paper", QSizeF(842, 595), settings(0, 0, true), 1, false, 1.0,
       QRectF(0, 0, 842, 595), QRectF(0, 0, 842, 595), QPointF(0, 0)},
      {"landscape page on portrait paper is turned", QSizeF(842.6, 595.4), settings(0, 0, true, 1),
       0, true, 1.0, QRectF(0, 0, 595, 842), QRectF(0, 0, 595, 842), QPointF(0, 0)},
      {"not turned, shrunk to the width", QSizeF(842, 595), settings(0, 2, true, 1, false), 0,
       false, fit, QRectF(0, 421 - 595 * fit / 2, 595, 595 * fit), QRectF(0, 0, 595, 595 * fit),
       QPointF(0, 421 - 595 * fit / 2)},
      {"not turned, actual size is cut off", QSizeF(842, 595), settings(0, 0, false, 1, false), 0,
       false, 1.0, QRectF(0, 0, 842, 595), QRectF(0, 0, 595, 595), QPointF(0, 0)},
      {"shrink never enlarges", QSizeF(100, 100), settings(0, 2, true), 0, true, 1.0,
       QRectF(247.5, 371, 100, 100), QRectF(0, 0, 100, 100), QPointF(247.5, 371)},
      {"fit enlarges to the print area", QSizeF(100, 100), settings(0, 1, true), 0, true, 5.95,
       QRectF(0, 421 - 297.5, 595, 595), QRectF(0, 0, 595, 595), QPointF(0, 421 - 297.5)},
  };
  for (const LayoutCase& c : cases) {
    const ZuPDFPrintLayout layout(a4(), 72, c.settings, c.page, 1.0);
    ASSERT_TRUE(layout.valid) << c.name;
    EXPECT_EQ(layout.bestPaperOrientation, c.orientation) << c.name;
    EXPECT_EQ(layout.pageIsAutoRotated, c.rotated) << c.name;
    EXPECT_NEAR(layout.zoom, c.zoom, 1e-9) << c.name;
    expectRect(layout.pdfPagePositionedScaledRotatedRect, c.placed, c.name);
    expectRect(layout.clippingScaledRotatedCutoutPts, c.cutout, c.name);
    EXPECT_NEAR(layout.clippingDstPts.x(), c.destination.x(), 1e-6) << c.name;
    EXPECT_NEAR(layout.clippingDstPts.y(), c.destination.y(), 1e-6) << c.name;
    // At 72 dpi a point is a pixel.
    expectRect(layout.clippingScaledRotatedCutoutPx, c.cutout, c.name);
  }
}

TEST(PrintLayout, MarginsTurnWithThePaper) {
  ZuPDFPrintSettings custom = settings(2, 0, false, 2);
  custom.setMargins(QMarginsF(50, 20, 30, 10));
  const ZuPDFPrintLayout landscape(a4(), 72, custom, QSizeF(100, 100), 1.0);
  EXPECT_EQ(landscape.fullPaperSizeOrientedPts, QSizeF(842, 595));
  // The portrait area always keeps the margins as they were set: left 50, top 20, right 30, bottom
  // 10.
  expectRect(landscape.printAreaRectPortraitPts, QRectF(50, 20, 595 - 80, 842 - 30), "portrait");
  const QRectF area = landscape.printAreaRectOrientedPts;
  // On landscape paper the margins move round by one side: the portrait top (20) becomes the left,
  // the right (30) the top, the bottom (10) the right and the left (50) the bottom.
  EXPECT_DOUBLE_EQ(area.left(), 20);
  EXPECT_DOUBLE_EQ(area.top(), 30);
  EXPECT_DOUBLE_EQ(842 - area.right(), 10);
  EXPECT_DOUBLE_EQ(595 - area.bottom(), 50);
  // Without centring the page starts at the print area's corner.
  EXPECT_EQ(landscape.pdfPagePositionedScaledRotatedRect.topLeft(), QPointF(20, 30));

  // Margins wider than the paper leave a line through its middle.
  custom.setMargins(QMarginsF(400, 500, 400, 500));
  custom.setOrientationMode(1);
  const ZuPDFPrintLayout collapsed(a4(), 72, custom, QSizeF(100, 100), 1.0);
  // 400 + 400 exceeds 595 and 500 + 500 exceeds 842, so both sides shrink to zero, at 595 / 2 =
  // 297.5 and 842 / 2 = 421. The cutout is then empty.
  EXPECT_DOUBLE_EQ(collapsed.printAreaRectPortraitPts.width(), 0);
  EXPECT_DOUBLE_EQ(collapsed.printAreaRectPortraitPts.height(), 0);
  EXPECT_DOUBLE_EQ(collapsed.printAreaRectPortraitPts.left(), 297.5);
  EXPECT_DOUBLE_EQ(collapsed.printAreaRectPortraitPts.top(), 421);
  EXPECT_TRUE(collapsed.clippingScaledRotatedCutoutPts.isEmpty());

  // The printer's minimum margins, given in millimetres, are used in points.
  ZuPDFPrintSettings printer = settings(1, 0, false, 1);
  const ZuPDFPrintLayout minimum(a4(QMarginsF(10, 5, 10, 5), QPageLayout::Millimeter), 72, printer,
                                 QSizeF(100, 100), 1.0);
  // 10 mm is about 28.35 points and 5 mm about 14.17.
  EXPECT_NEAR(minimum.usedMarginsPts.left(), 10 * 72 / 25.4, 1e-9);
  EXPECT_NEAR(minimum.usedMarginsPts.top(), 5 * 72 / 25.4, 1e-9);
}

TEST(PrintLayout, ScaleAndResolution) {
  ZuPDFPrintSettings user = settings(0, 3, false, 1);
  user.setUserScale(2.0);
  const ZuPDFPrintLayout doubled(a4(), 600, user, QSizeF(100, 150), 1.0);
  // Twice 100 x 150 is 200 x 300 points. At 600 dpi that becomes about 1666.7 x 2500 pixels.
  expectRect(doubled.pdfPagePositionedScaledRotatedRect, QRectF(0, 0, 200, 300), "user scale");
  EXPECT_NEAR(doubled.factorPt2Px, 600 / 72.0, 1e-12);
  expectRect(doubled.clippingScaledRotatedCutoutPx,
             QRectF(0, 0, 200 * 600 / 72.0, 300 * 600 / 72.0), "pixels");

  // The last argument multiplies the pixel factor: half of 300 / 72 is about 2.08 pixels per
  // point.
  const ZuPDFPrintLayout preview(a4(), 300, user, QSizeF(100, 150), 0.5);
  EXPECT_NEAR(preview.factorPt2Px, 300 / 72.0 * 0.5, 1e-12);

  // No page or no printer: nothing is placed.
  const ZuPDFPrintLayout none(nullptr, user, nullptr, 1.0);
  EXPECT_FALSE(none.valid);
  EXPECT_EQ(none.zoom, 0.0);
}

TEST(PrintLayout, GeometryHelpers) {
  using ZuGuiUtils::clampMarginsToSize;
  using ZuGuiUtils::fitRectF;
  // Mode 1 fits inside: the factor is min(10, 5) = 5, giving 50 x 100 centred at x = 25. With the
  // last argument false the rectangle is not enlarged, only centred.
  EXPECT_EQ(fitRectF(QRectF(0, 0, 10, 20), QRectF(0, 0, 100, 100), 1, true),
            QRectF(25, 0, 50, 100));
  EXPECT_EQ(fitRectF(QRectF(0, 0, 10, 20), QRectF(0, 0, 100, 100), 1, false),
            QRectF(45, 40, 10, 20));
  // Mode 2 covers the target with the larger factor, 10, and overflows by 50 above and below. Mode
  // 3 lies halfway between: 7.5 gives 75 x 150.
  EXPECT_EQ(fitRectF(QRectF(0, 0, 10, 20), QRectF(0, 0, 100, 100), 2, true),
            QRectF(0, -50, 100, 200));
  EXPECT_EQ(fitRectF(QRectF(0, 0, 10, 20), QRectF(0, 0, 100, 100), 3, true),
            QRectF(12.5, -25, 75, 150));
  // Mode 0 stretches to the target and ignores the proportions; an unknown mode such as 9 returns
  // the rectangle unchanged.
  EXPECT_EQ(fitRectF(QRectF(1, 2, 10, 20), QRectF(0, 0, 100, 100), 0, true),
            QRectF(0, 0, 100, 100));
  EXPECT_EQ(fitRectF(QRectF(1, 2, 10, 20), QRectF(0, 0, 100, 100), 9, true), QRectF(1, 2, 10, 20));
  // Each margin is first limited to the range from 0 to the size: -5 becomes 0 and 200 becomes
  // 100.
  EXPECT_EQ(clampMarginsToSize(QMarginsF(-5, 10, 200, 20), QSizeF(100, 100)),
            QMarginsF(0, 10, 100, 20));
  // If two opposite margins still exceed the size, each gives up half the excess: 80 + 60 is 40
  // too much, so they become 60 and 40.
  EXPECT_EQ(clampMarginsToSize(QMarginsF(80, 70, 60, 50), QSizeF(100, 100)),
            QMarginsF(60, 60, 40, 40));
}

TEST(PrinterPageSetup, UnitsAndFullPageMode) {
  // Didot and Cicero come out in millimetres, at 0.375 mm per Didot point and 12 of those per
  // Cicero. Inch and Pica come out in points, while points and millimetres pass unchanged.
  EXPECT_NEAR(convertPageLayoutUnit(12, QPageLayout::Didot, 2), 4.5, 1e-12);
  EXPECT_NEAR(convertPageLayoutUnit(1, QPageLayout::Cicero, 2), 4.5, 1e-12);
  EXPECT_DOUBLE_EQ(convertPageLayoutUnit(17.25, QPageLayout::Point, 4), 17.25);
  EXPECT_DOUBLE_EQ(convertPageLayoutUnit(17.25, QPageLayout::Millimeter, 2), 17.25);
  EXPECT_NEAR(convertPageLayoutUnit(1, QPageLayout::Inch, 4), 72, 1e-9);
  EXPECT_NEAR(convertPageLayoutUnit(1, QPageLayout::Pica, 4), 12, 1e-9);

  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::Letter));
  printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  // The second round calls the function on a printer already in full page mode, which must change
  // nothing. Both rounds expect the 10 mm margins to be gone and the Letter size to be kept.
  for (int i = 0; i < 2; ++i) {
    prepareFullPagePrinter(&printer);
    EXPECT_EQ(printer.pageLayout().mode(), QPageLayout::FullPageMode);
    EXPECT_EQ(printer.pageLayout().margins(), QMarginsF(0, 0, 0, 0));
    EXPECT_TRUE(printer.fullPage());
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::Letter);
  }
}

}  // namespace
