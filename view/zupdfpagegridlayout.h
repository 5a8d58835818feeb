#pragma once

#include <QRectF>
#include <QSizeF>
#include <QVector>

#include "model/zupdfdocument.h"

// The document's page geometry (sizes as displayed, /Rotate, boxes) that layouts and the
// coordinate graph read; the document rebuilds it after page changes.
using ZuPDFPageGeometryCache = ZuPDFPageGeometry;

// The page rectangles of a single view in layout pixels, for one view mode, rotation and
// scale.
struct ZuPDFPageGridLayout {
  struct PageEntry {
    int pageNr = -1;
    int row = -1;
    int column = -1;
    QRectF rect;
  };
  struct RowEntry {
    int pageCount = 0;
    QRectF rect;
    QRectF centredRect;
  };
  struct ColumnEntry {
    int pageCount = 0;
    QRectF rect;
  };

  int pageCount = 0;
  int rowCount = 0;
  int columnCount = 0;
  double lastRowHeight = 0.0;
  QSizeF size{0, 0};
  QVector<PageEntry> pages;
  // Per row, per column: the index into |pages| of the page in that slot, -1 for an empty slot.
  QVector<QVector<int>> slotPages;
  QVector<RowEntry> rows;
  QVector<ColumnEntry> columns;

  void clear();
  // Lays the pages of |p_geometry| out (nothing without geometry). |p_scale| is layout pixels
  // per point, |p_gap| the gap between pages and around the grid in layout pixels.
  void compute(const ZuPDFPageGeometryCache* p_geometry,
               int p_viewMode,
               int p_rotation,
               double p_scale,
               int p_maxPerRow,
               double p_gap);

  // The page in the slot, or null for an empty slot or one outside the grid.
  const PageEntry* slotPage(int p_row, int p_column) const;
  // The first page of the row, or -1 when it holds none.
  int firstPageOfRow(int p_row) const;

  static bool isFloatingViewMode(int p_mode) { return p_mode == 1 || p_mode == 3 || p_mode == 5; }
  static bool isMultiPageViewMode(int p_mode) { return p_mode >= 2 && p_mode <= 5; }
};
