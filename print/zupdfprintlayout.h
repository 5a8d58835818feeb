#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "print/zupdfprintsettings.h"

class QPrinter;
class ZuPDFPage;

// Where one PDF page stands on one sheet of paper: the paper, the print area inside the chosen
// margins, the quarter turn, the scale, the placement and the visible part, in points and in
// device pixels. The printer is used in full-page mode without margins, so device coordinates
// start at the corner of the paper. Computed once, then only read.
class ZuPDFPrintLayout {
 public:
  ZuPDFPrintLayout() = default;
  ZuPDFPrintLayout(QPrinter* p_printer,
                   const ZuPDFPrintSettings& p_settings,
                   const ZuPDFPage* p_page,
                   double p_extraScale);
  // The same from a page layout and a resolution instead of a printer, and the page's size.
  ZuPDFPrintLayout(const QPageLayout& p_pageLayout,
                   int p_resolution,
                   const ZuPDFPrintSettings& p_settings,
                   const QSizeF& p_pageSizePts,
                   double p_extraScale);

  bool valid = false;
  double extraScale = 1.0;
  QPageLayout::Unit pageLayoutUnit = QPageLayout::Point;
  QSizeF fullPaperSizePortaitPts;
  QSizeF fullPaperSizeOrientedPts;
  QRectF fullPaperRectPortraitPts;
  QRectF fullPaperRectOrientedPts;
  int bestPaperOrientation = QPageLayout::Portrait;
  QMarginsF printerMarginsPts;
  QMarginsF pageMarginsPts;
  QMarginsF usedMarginsPts;
  QRectF printAreaRectPortraitPts;
  QRectF printAreaRectOrientedPts;
  QSizeF pdfPageSizePts;
  QSizeF pdfPageSizeRotatedPts;
  QSizeF pdfPageSizeScaledRotatedPts;
  QRectF pdfPagePositionedScaledRotatedRect;
  bool pageIsAutoRotated = false;
  double zoom = 0.0;
  QRectF clippingScaledRotatedCutoutPts;
  QPointF clippingDstPts;
  QRectF clippingScaledRotatedCutoutPx;
  QPointF clippingDstPx;
  double factorPt2Px = 0.0;

 private:
  void compute(const QPageLayout& p_pageLayout,
               int p_resolution,
               const ZuPDFPrintSettings& p_settings,
               const QSizeF& p_pageSizePts,
               bool p_landscape);
};
