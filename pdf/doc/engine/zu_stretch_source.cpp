/*
 * Thins out a bitmap that is far larger than the area it is drawn into. Each axis gets its own
 * whole-number step, and one pixel per step is copied, unaveraged, into a new bitmap of the same
 * format. Where no reduction applies or one can't be made, the source itself is returned.
 */
#include "pdf/doc/engine/zu_stretch_source.h"

#include <stdint.h>
#include <string.h>

#include <cstdlib>
#include <vector>

#include "core/fxge/dib/cfx_dibbase.h"
#include "core/fxge/dib/cfx_dibitmap.h"

namespace {

constexpr int kOversample = 8;

// How many source pixels one kept pixel stands for along an axis of |src| pixels drawn
// into |dest| (its absolute value): 1 where the axis is kept whole.
int StepFor(int src, int dest) {
  // Widened first, so that neither the absolute value nor the product overflows an int.
  const long long wanted =
      static_cast<long long>(std::abs(static_cast<long long>(dest))) * kOversample;
  // A zero |dest| has to leave here, before the division. For 10000 pixels into 100, |wanted| is
  // 800 and the step 12; 1600 pixels or fewer stay whole.
  if (wanted <= 0 || src <= 2 * wanted)
    return 1;
  return static_cast<int>(src / wanted);
}

}  // namespace

int ZuStretchOversample() {
  return kOversample;
}

RetainPtr<const CFX_DIBBase> ZuStretchSource(const RetainPtr<const CFX_DIBBase>& source,
                                             int dest_width,
                                             int dest_height) {
  if (!source || source->HasAlphaMask())
    return source;
  const int bpp = source->GetBPP();
  if (bpp != 1 && bpp != 8 && bpp != 24 && bpp != 32)
    return source;
  const int src_width = source->GetWidth();
  const int src_height = source->GetHeight();
  const int step_x = StepFor(src_width, dest_width);
  const int step_y = StepFor(src_height, dest_height);
  if (step_x == 1 && step_y == 1)
    return source;
  // Rounding down keeps the last sample inside the source: 10000 / 12 gives 833 columns, the last
  // read at 832 * 12 + 6 = 9990.
  const int width = src_width / step_x;
  const int height = src_height / step_y;
  auto reduced = pdfium::MakeRetain<CFX_DIBitmap>();
  if (width <= 0 || height <= 0 || !reduced->Create(width, height, source->GetFormat()))
    return source;
  if (source->HasPalette())
    reduced->SetPalette(source->GetPaletteSpan());
  const int bytes = bpp / 8;
  // The source columns kept, the middle of each run of |step_x|.
  std::vector<int> columns(width);
  for (int x = 0; x < width; ++x)
    columns[x] = x * step_x + step_x / 2;
  for (int y = 0; y < height; ++y) {
    pdfium::span<const uint8_t> src = source->GetScanline(y * step_y + step_y / 2);
    pdfium::span<uint8_t> dest = reduced->GetWritableScanline(y);
    if (src.empty() || dest.empty())
      return source;
    if (bpp == 1) {
      // Bits are only ever set below, so the row has to start out clear.
      memset(dest.data(), 0, dest.size());
      for (int x = 0; x < width; ++x) {
        const int from = columns[x];
        if (src[from / 8] & (0x80 >> (from % 8)))
          dest[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
      }
      continue;
    }
    for (int x = 0; x < width; ++x)
      memcpy(&dest[x * bytes], &src[columns[x] * bytes], bytes);
  }
  return reduced;
}
