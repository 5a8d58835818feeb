#include "pdf/doc/engine/zu_render_limits.h"

#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

// Tiles that each render the pattern's content cover the whole clip; thousands of them
// already draw the same pixels over and over.
constexpr int64_t kMaxObjectTiles = 1 << 12;
// Bitmap tiles of at least one pixel: a few times the pixels of the largest bitmap a
// page is rendered into.
constexpr int64_t kMaxBitmapTiles = 1 << 24;
// Bitmap tiles overlap where the steps are smaller than the cell; real patterns overlap
// their neighbours a few times.
constexpr int64_t kMaxBitmapCover = 64;
// Far more form uses than the densest real page has (maps and drawings place a few
// thousand symbols), and few enough to parse and draw in about a second.
constexpr int kMaxFormParses = 1 << 14;

struct FormParses {
  const void* root = nullptr;
  int count = 0;
};
thread_local FormParses t_form_parses;

}  // namespace

bool ZuTileRangeIsDrawable(int min_col,
                           int max_col,
                           int min_row,
                           int max_row,
                           int width,
                           int height,
                           int clip_width,
                           int clip_height,
                           bool as_objects) {
  if (max_col < min_col || max_row < min_row)
    return false;  // nothing to draw
  const int64_t cols = static_cast<int64_t>(max_col) - min_col + 1;
  const int64_t rows = static_cast<int64_t>(max_row) - min_row + 1;
  const int64_t limit = as_objects ? kMaxObjectTiles : kMaxBitmapTiles;
  if (cols > limit || rows > limit / cols)
    return false;
  if (!as_objects) {
    // The pixels the tiles composite, each cut to the clip's size.
    const int64_t clip_w = std::max(clip_width, 1);
    const int64_t clip_h = std::max(clip_height, 1);
    const int64_t tile_pixels = std::min<int64_t>(std::max(width, 1), clip_w) *
                                std::min<int64_t>(std::max(height, 1), clip_h);
    if (cols * rows > kMaxBitmapCover * clip_w * clip_h / tile_pixels)
      return false;
  }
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

int ZuAlignedTileIndex(int edge, int origin, int size, bool before) {
  if (size <= 0)
    return 0;
  int64_t index = (static_cast<int64_t>(edge) - origin) / size;
  if (before)
    --index;
  if (index > std::numeric_limits<int>::max())
    return std::numeric_limits<int>::max();
  if (index < std::numeric_limits<int>::min())
    return std::numeric_limits<int>::min();
  return static_cast<int>(index);
}

void ZuFormParsesBegin(const void* root) {
  t_form_parses.root = root;
  t_form_parses.count = 0;
}

bool ZuFormParseAllowed(const void* root) {
  if (t_form_parses.root != root)
    ZuFormParsesBegin(root);
  if (t_form_parses.count >= kMaxFormParses)
    return false;
  ++t_form_parses.count;
  return true;
}

int ZuMaxFormParses() {
  return kMaxFormParses;
}
