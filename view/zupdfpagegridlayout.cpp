/*
 * Arranges the pages of a document in a grid of rows and columns, in pixels. compute() starts from
 * an empty layout, scales the page sizes, deals the pages into slots, measures rows and columns,
 * and only then moves the rectangles, since positions depend on those sizes. The slot table links
 * the grid to the page list and serves the two lookups at the end.
 */
#include "view/zupdfpagegridlayout.h"

#include <QtGlobal>

// Assigning a fresh object resets each field to its default, so a new field needs no line here.
void ZuPDFPageGridLayout::clear() {
  *this = ZuPDFPageGridLayout();
}

void ZuPDFPageGridLayout::compute(const ZuPDFPageGeometryCache* p_geometry,
                                  int p_viewMode,
                                  int p_rotation,
                                  double p_scale,
                                  int p_maxPerRow,
                                  double p_gap) {
  clear();
  if (!p_geometry)
    return;
  // Modes 4 and 5 leave the first slot empty, so page 0 moves to the second one.
  const int cover = (p_viewMode == 4 || p_viewMode == 5) ? 1 : 0;
  // The lower bound of 1 keeps the row count below from dividing by zero.
  columnCount = (p_viewMode == 0 || p_viewMode == 1) ? 1 : qMax(1, p_maxPerRow);
  // Rotations 1 and 3 are quarter turns: width and height swap before scaling.
  const bool transposed = p_rotation == 1 || p_rotation == 3;
  const bool aligned = isFloatingViewMode(p_viewMode);

  pageCount = p_geometry->pages.size();
  pages.resize(pageCount);
  for (int i = 0; i < pageCount; ++i) {
    QSizeF s = p_geometry->pages[i].size;
    if (transposed)
      s.transpose();
    pages[i].pageNr = i;
    pages[i].rect = QRectF(QPointF(0, 0), s * p_scale);
  }

  // Rounds up to whole rows. Five pages with an empty first slot in two columns give (5 + 1 + 1) /
  // 2 = 3 rows, holding (-1, 0), (1, 2) and (3, 4).
  rowCount = (pageCount + cover + columnCount - 1) / columnCount;
  slotPages.resize(rowCount);
  rows.resize(rowCount);
  columns.resize(columnCount);
  for (int r = 0; r < rowCount; ++r) {
    slotPages[r].fill(-1, columnCount);
    for (int c = 0; c < columnCount; ++c) {
      const int page = r * columnCount + c - cover;
      // Skips the slot before page 0 and those after the last page; they keep -1.
      if (page < 0 || page >= pageCount)
        continue;
      slotPages[r][c] = page;
      pages[page].row = r;
      pages[page].column = c;
    }
  }

  // Row heights and page counts.
  for (int r = 0; r < rowCount; ++r) {
    double height = 0;
    for (int c = 0; c < columnCount; ++c) {
      if (slotPages[r][c] < 0)
        continue;
      ++rows[r].pageCount;
      height = qMax(height, pages[slotPages[r][c]].rect.height());
    }
    rows[r].rect.setHeight(height);
    rows[r].centredRect.setHeight(height);
  }

  // Column widths and heights.
  for (int c = 0; c < columnCount; ++c) {
    double width = 0;
    double height = 0;
    for (int r = 0; r < rowCount; ++r) {
      if (slotPages[r][c] < 0)
        continue;
      ++columns[c].pageCount;
      width = qMax(width, pages[slotPages[r][c]].rect.width());
      // Adds the full row height, not the page's own, so the row heights must be known by now.
      height += rows[r].rect.height();
    }
    if (columns[c].pageCount >= 2)
      height += (columns[c].pageCount - 1) * p_gap;
    columns[c].rect.setSize(QSizeF(width, height));
  }

  double allColumnsWidth = 0;
  for (const ColumnEntry& column : columns)
    allColumnsWidth += column.rect.width();
  for (int r = 0; r < rowCount; ++r) {
    // Gaps count only between pages present. With columns 100 and 120 wide and a gap of 10, a full
    // row is 230 wide, a row holding one page 220.
    const double gaps = rows[r].pageCount >= 2 ? (rows[r].pageCount - 1) * p_gap : 0.0;
    double ownWidth = 0;
    for (int c = 0; c < columnCount; ++c) {
      if (slotPages[r][c] >= 0)
        ownWidth += pages[slotPages[r][c]].rect.width();
    }
    rows[r].rect.setWidth(allColumnsWidth + gaps);
    rows[r].centredRect.setWidth(ownWidth + gaps);
  }

  double widestRow = 0;
  for (const RowEntry& row : rows)
    widestRow = qMax(widestRow, row.rect.width());
  double tallestColumn = 0;
  for (const ColumnEntry& column : columns)
    tallestColumn = qMax(tallestColumn, column.rect.height());
  // One gap on either side forms the outer margin.
  size = QSizeF(widestRow + 2 * p_gap, tallestColumn + 2 * p_gap);
  lastRowHeight = rowCount > 0 ? qMax(0.0, rows.last().rect.height()) : 0.0;

  double y = p_gap;
  for (RowEntry& row : rows) {
    row.rect.moveTopLeft(QPointF(p_gap, y));
    // Centres the row's own pages within the total width, for modes without aligned columns.
    row.centredRect.moveTopLeft(QPointF(size.width() / 2 - row.centredRect.width() / 2, y));
    y += row.rect.height() + p_gap;
  }
  double x = p_gap;
  for (ColumnEntry& column : columns) {
    column.rect.moveTopLeft(QPointF(x, p_gap));
    x += column.rect.width() + p_gap;
  }

  for (int r = 0; r < rowCount; ++r) {
    double runningX = rows[r].centredRect.left();
    for (int c = 0; c < columnCount; ++c) {
      if (slotPages[r][c] < 0)
        continue;
      PageEntry& page = pages[slotPages[r][c]];
      const double width = page.rect.width();
      const double height = page.rect.height();
      double cellLeft;
      double cellWidth;
      // Aligned modes take the column's cell; otherwise pages follow one another from the centred
      // row's left edge, each in a cell of its own width.
      if (aligned) {
        cellLeft = columns[c].rect.left();
        cellWidth = columns[c].rect.width();
      } else {
        cellLeft = runningX;
        cellWidth = width;
        runningX += width + p_gap;
      }
      // Even columns align right and odd ones left, so a pair meets at the gap between them. A
      // page 100 wide in a cell of 120 at x = 10 lands at 30 in column 0.
      const double left = (c % 2 == 0) ? cellLeft + cellWidth - width : cellLeft;
      const double top = rows[r].rect.top() + rows[r].rect.height() / 2 - height / 2;
      page.rect.moveTopLeft(QPointF(left, top));
    }
  }
}

// The pointer leads into the page list, so it holds only until the next compute() or clear().
const ZuPDFPageGridLayout::PageEntry* ZuPDFPageGridLayout::slotPage(int p_row, int p_column) const {
  if (p_row < 0 || p_row >= rowCount || p_column < 0 || p_column >= columnCount)
    return nullptr;
  const int index = slotPages[p_row][p_column];
  return index >= 0 ? &pages[index] : nullptr;
}

int ZuPDFPageGridLayout::firstPageOfRow(int p_row) const {
  if (p_row < 0 || p_row >= rowCount)
    return -1;
  for (int index : slotPages[p_row]) {
    if (index >= 0)
      return pages[index].pageNr;
  }
  return -1;
}
