/*
 * Works out how a PDF page lands on a sheet. Both constructors end in compute(), which settles
 * paper, print area, auto rotation, zoom, placement and visible part in that order, because later
 * steps read fields set by earlier ones. Margins belong to the sides of the portrait sheet, and
 * landscape turns the finished print area. The geometry is in points until the last step scales it
 * to pixels.
 */
#include "print/zupdfprintlayout.h"

#include <QPageSize>
#include <QPrinter>

#include <cmath>

#include "model/zupdfpage.h"
#include "print/zuprinterpagesetup.h"
#include "services/zuguigeometry.h"

namespace {
// Target unit for convertPageLayoutUnit. It is not a QPageLayout::Unit value, where Point is 1, so
// the two numberings must not be mixed.
constexpr int PointUnit = 4;
}

ZuPDFPrintLayout::ZuPDFPrintLayout(QPrinter* p_printer,
                                   const ZuPDFPrintSettings& p_settings,
                                   const ZuPDFPage* p_page,
                                   double p_extraScale) {
  // Without a printer or a page, valid stays false and the fields keep their defaults, so check
  // valid first.
  if (!p_printer || !p_page)
    return;
  extraScale = p_extraScale;
  compute(p_printer->pageLayout(), p_printer->resolution(), p_settings,
          QSizeF(p_page->width(), p_page->height()), p_settings.isLandscapeForPage(p_page));
}

ZuPDFPrintLayout::ZuPDFPrintLayout(const QPageLayout& p_pageLayout,
                                   int p_resolution,
                                   const ZuPDFPrintSettings& p_settings,
                                   const QSizeF& p_pageSizePts,
                                   double p_extraScale) {
  extraScale = p_extraScale;
  // Any mode other than portrait and automatic counts as landscape. In automatic mode a square
  // page stays portrait.
  bool landscape = true;
  if (p_settings.orientationMode() == ZuPDFPrintSettings::Portrait)
    landscape = false;
  else if (p_settings.orientationMode() == ZuPDFPrintSettings::AutoOrientation)
    landscape = p_pageSizePts.width() > p_pageSizePts.height();
  compute(p_pageLayout, p_resolution, p_settings, p_pageSizePts, landscape);
}

void ZuPDFPrintLayout::compute(const QPageLayout& p_pageLayout,
                               int p_resolution,
                               const ZuPDFPrintSettings& p_settings,
                               const QSizeF& p_pageSizePts,
                               bool p_landscape) {
  valid = true;
  pageLayoutUnit = p_pageLayout.units();

  const QSize paper = p_pageLayout.pageSize().sizePoints();
  fullPaperSizePortaitPts = QSizeF(paper);
  fullPaperSizeOrientedPts = fullPaperSizePortaitPts;
  bestPaperOrientation = p_landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  if (p_landscape)
    fullPaperSizeOrientedPts = QSizeF(paper.height(), paper.width());
  fullPaperRectPortraitPts = QRectF(QPointF(0, 0), fullPaperSizePortaitPts);
  fullPaperRectOrientedPts = QRectF(QPointF(0, 0), fullPaperSizeOrientedPts);

  const QMarginsF minimum = p_pageLayout.minimumMargins();
  printerMarginsPts = QMarginsF(convertPageLayoutUnit(minimum.left(), pageLayoutUnit, PointUnit),
                                convertPageLayoutUnit(minimum.top(), pageLayoutUnit, PointUnit),
                                convertPageLayoutUnit(minimum.right(), pageLayoutUnit, PointUnit),
                                convertPageLayoutUnit(minimum.bottom(), pageLayoutUnit, PointUnit));
  pageMarginsPts = p_settings.margins();
  if (p_settings.area() == ZuPDFPrintSettings::PrinterMargins)
    usedMarginsPts = printerMarginsPts;
  else if (p_settings.area() == ZuPDFPrintSettings::CustomMargins)
    usedMarginsPts = pageMarginsPts;
  else
    usedMarginsPts = QMarginsF();
  // Must come before the print area is built, and uses the portrait size because the margins are
  // still in portrait order.
  usedMarginsPts = ZuGuiUtils::clampMarginsToSize(usedMarginsPts, fullPaperSizePortaitPts);

  const QRectF& paperRect = fullPaperRectPortraitPts;
  printAreaRectPortraitPts = QRectF(
      QPointF(paperRect.left() + usedMarginsPts.left(), paperRect.top() + usedMarginsPts.top()),
      QPointF(paperRect.right() - usedMarginsPts.right(),
              paperRect.bottom() - usedMarginsPts.bottom()));
  printAreaRectOrientedPts = printAreaRectPortraitPts;
  if (p_landscape) {
    // Example: 595 x 842 paper with margins 10, 20, 30, 40 (left, top, right, bottom) has a
    // portrait area from (10, 20) to (565, 802). Turned, it starts at (20, 595 - 565 = 30) and
    // measures 782 x 555: the top margin is now on the left.
    const QRectF& area = printAreaRectPortraitPts;
    printAreaRectOrientedPts = QRectF(area.top(), fullPaperSizePortaitPts.width() - area.right(),
                                      area.height(), area.width());
  }

  pdfPageSizePts = p_pageSizePts;
  pdfPageSizeRotatedPts = p_pageSizePts;
  pageIsAutoRotated = false;
  if (p_settings.autoRotate() && printAreaRectOrientedPts.height() > 0 &&
      p_pageSizePts.height() > 0) {
    const double a = printAreaRectOrientedPts.width() / printAreaRectOrientedPts.height();
    const double p = p_pageSizePts.width() / p_pageSizePts.height();
    // Here a square counts as wide. Turning also drops fractions: a 595.3 x 841.9 page becomes 841
    // x 595, while an unturned page keeps them.
    if ((a >= 1 && p < 1) || (a < 1 && p >= 1)) {
      pageIsAutoRotated = true;
      pdfPageSizeRotatedPts =
          QSizeF(std::trunc(p_pageSizePts.height()), std::trunc(p_pageSizePts.width()));
    }
  }

  zoom = 1.0;
  if (p_settings.scaleMode() == ZuPDFPrintSettings::UserScale) {
    zoom = p_settings.userScale();
  } else if (p_settings.scaleMode() == ZuPDFPrintSettings::FitPrintArea ||
             p_settings.scaleMode() == ZuPDFPrintSettings::ShrinkToPrintArea) {
    const QRectF fitted =
        ZuGuiUtils::fitRectF(QRectF(QPointF(0, 0), pdfPageSizeRotatedPts), printAreaRectOrientedPts,
                             1, p_settings.scaleMode() == ZuPDFPrintSettings::FitPrintArea);
    // The width ratio serves both directions; a page without width keeps zoom 1 instead of
    // dividing by zero.
    if (pdfPageSizeRotatedPts.width() > 0)
      zoom = fitted.width() / pdfPageSizeRotatedPts.width();
  }
  pdfPageSizeScaledRotatedPts = pdfPageSizeRotatedPts * zoom;

  const QSizeF& placed = pdfPageSizeScaledRotatedPts;
  if (p_settings.autoCenter()) {
    const QPointF centre = printAreaRectOrientedPts.center();
    pdfPagePositionedScaledRotatedRect =
        QRectF(centre.x() - placed.width() / 2, centre.y() - placed.height() / 2, placed.width(),
               placed.height());
  } else {
    pdfPagePositionedScaledRotatedRect = QRectF(printAreaRectOrientedPts.topLeft(), placed);
  }

  // The same visible part is kept twice: its corner on the paper, and its rectangle measured from
  // the page's own corner. An 841 x 595 page centred on the area (20, 30, 782 x 555) starts at
  // (-9.5, 10), so the cutout is (29.5, 20, 782 x 555), drawn at (20, 30).
  const QRectF visible = pdfPagePositionedScaledRotatedRect.intersected(
      fullPaperRectOrientedPts.intersected(printAreaRectOrientedPts));
  clippingDstPts = visible.topLeft();
  clippingScaledRotatedCutoutPts =
      visible.translated(-pdfPagePositionedScaledRotatedRect.topLeft());

  // At 600 dpi and extraScale 1, 72 points become 600 pixels; extraScale 0.5 makes that 300, for
  // cutout and destination alike.
  factorPt2Px = p_resolution / 72.0 * extraScale;
  const QRectF& cut = clippingScaledRotatedCutoutPts;
  clippingScaledRotatedCutoutPx = QRectF(cut.x() * factorPt2Px, cut.y() * factorPt2Px,
                                         cut.width() * factorPt2Px, cut.height() * factorPt2Px);
  clippingDstPx = clippingDstPts * factorPt2Px;
}
