// The limits that keep the rendering of tiling patterns finite for outside values.

#include <gtest/gtest.h>

#include <limits>

#include "pdf/doc/engine/zu_render_limits.h"

namespace {

TEST(RenderLimits, TileRanges) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    int min_col, max_col, min_row, max_row, width, height;
    bool as_objects, drawable;
  };
  const Case cases[] = {
      {"a page of small tiles", -2, 300, -2, 400, 4, 4, false, true},
      {"nothing to draw", 5, 4, 0, 0, 10, 10, true, true},
      {"a few large tiles", 0, 3, 0, 3, 2000, 2000, true, true},
      {"as many object tiles as allowed", 0, 63, 0, 63, 1, 1, true, true},
      {"one object tile more", 0, 64, 0, 63, 1, 1, true, false},
      {"the whole int range", kMin, kMax, kMin, kMax, 1, 1, false, false},
      {"one tile far away", kMax - 1, kMax, 0, 0, 8, 8, false, false},
      {"positions beyond int", 0, 3, 0, 3, kMax / 2, 4, false, false},
      {"a billion bitmap tiles", 0, 99999, 0, 9999, 1, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZuTileRangeIsDrawable(c.min_col, c.max_col, c.min_row, c.max_row, c.width,
                                    c.height, c.as_objects),
              c.drawable);
  }
}

}  // namespace
