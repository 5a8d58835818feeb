#include "pdf/doc/engine/zu_render_limits.h"

#include <stdint.h>
#include <stdlib.h>

#include <initializer_list>
#include <limits>

namespace {

// Tiles that each render the pattern's content cover the whole clip; thousands of them
// already draw the same pixels over and over.
constexpr int64_t kMaxObjectTiles = 1 << 12;
// Bitmap tiles of at least one pixel: a few times the pixels of the largest bitmap a
// page is rendered into.
constexpr int64_t kMaxBitmapTiles = 1 << 24;

}  // namespace

bool ZuTileRangeIsDrawable(int min_col,
                           int max_col,
                           int min_row,
                           int max_row,
                           int width,
                           int height,
                           bool as_objects) {
  if (max_col < min_col || max_row < min_row)
    return true;  // nothing to draw
  const int64_t cols = static_cast<int64_t>(max_col) - min_col + 1;
  const int64_t rows = static_cast<int64_t>(max_row) - min_row + 1;
  const int64_t limit = as_objects ? kMaxObjectTiles : kMaxBitmapTiles;
  if (cols > limit || rows > limit / cols)
    return false;
  // Tile origins are col * width and row * height in int.
  const int64_t kMax = std::numeric_limits<int>::max() / 2;
  for (int64_t col : {static_cast<int64_t>(min_col), static_cast<int64_t>(max_col)}) {
    if (llabs(col) * width > kMax)
      return false;
  }
  for (int64_t row : {static_cast<int64_t>(min_row), static_cast<int64_t>(max_row)}) {
    if (llabs(row) * height > kMax)
      return false;
  }
  return true;
}
