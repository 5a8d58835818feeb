#include "pdf/doc/engine/zu_text_in_place.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/fxcrt/fx_coordinates.h"
#include "core/fxcrt/fx_safe_types.h"
#include "core/fxcrt/retain_ptr.h"
#include "core/fxge/cfx_cliprgn.h"
#include "core/fxge/cfx_glyphbitmap.h"
#include "core/fxge/cfx_renderdevice.h"
#include "core/fxge/dib/cfx_dibitmap.h"
#include "core/fxge/dib/fx_dib.h"
#include "core/fxge/render_defines.h"
#include "core/fxge/renderdevicedriver_iface.h"
#include "core/fxge/text_glyph_pos.h"

namespace {

// The engine's text gamma (kTextGammaAdjust in core/fxge/cfx_renderdevice.cpp).
constexpr uint8_t kTextGamma[256] = {
    0,   2,   3,   4,   6,   7,   8,   10,  11,  12,  13,  15,  16,  17,  18,  19,  21,  22,  23,
    24,  25,  26,  27,  29,  30,  31,  32,  33,  34,  35,  36,  38,  39,  40,  41,  42,  43,  44,
    45,  46,  47,  48,  49,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,
    65,  66,  67,  68,  69,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,
    85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103,
    104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122,
    123, 124, 125, 126, 127, 128, 129, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140,
    141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 156, 157, 158,
    159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 174, 175, 176,
    177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 190, 191, 192, 193, 194,
    195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 204, 205, 206, 207, 208, 209, 210, 211, 212,
    213, 214, 215, 216, 217, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 228, 229,
    230, 231, 232, 233, 234, 235, 236, 237, 238, 239, 239, 240, 241, 242, 243, 244, 245, 246, 247,
    248, 249, 250, 250, 251, 252, 253, 254, 255,
};

// The alpha a glyph's coverage blends with in a fill of opacity |a|, looked up instead of
// computed per pixel: by one sample (the per-channel mode) and by the sum of a pixel's
// samples (the averaged mode; the engine divides the sum by 3 first).
struct AlphaTables {
  int a = -1;
  uint8_t by_sample[256];
  uint8_t by_sum[3 * 255 + 1];
};
thread_local AlphaTables t_tables;
thread_local ZuTextInPlaceCounts t_counts;

const AlphaTables& TablesFor(int a) {
  AlphaTables& t = t_tables;
  if (t.a != a) {
    for (int v = 0; v < 256; ++v)
      t.by_sample[v] = static_cast<uint8_t>(kTextGamma[v] * a / 255);
    for (int s = 0; s <= 3 * 255; ++s)
      t.by_sum[s] = t.by_sample[s / 3];
    t.a = a;
  }
  return t;
}

// FXDIB_ALPHA_MERGE.
inline uint8_t Merge(uint8_t back, int source, int alpha) {
  return static_cast<uint8_t>((back * (255 - alpha) + source * alpha) / 255);
}

// One pixel in the averaged mode: the engine's NormalizeDest (and NormalizeSrc, which is the
// same without an alpha channel, since a zero alpha leaves the pixel as it is).
inline void Blend(uint8_t* dest, int alpha, int r, int g, int b) {
  if (alpha == 0)
    return;
  if (alpha == 255) {
    dest[0] = static_cast<uint8_t>(b);
    dest[1] = static_cast<uint8_t>(g);
    dest[2] = static_cast<uint8_t>(r);
    return;
  }
  dest[0] = Merge(dest[0], b, alpha);
  dest[1] = Merge(dest[1], g, alpha);
  dest[2] = Merge(dest[2], r, alpha);
}

// One channel in the per-channel mode: the engine's MergeGammaAdjust.
inline void BlendChannel(uint8_t* dest, int alpha, int value) {
  if (alpha == 0)
    return;
  *dest = alpha == 255 ? static_cast<uint8_t>(value) : Merge(*dest, value, alpha);
}

// Pixels whose alphas are gathered, and blended, at a time.
constexpr int kRunPixels = 16;

// The colour of the text as the bytes of kRunPixels pixels (blue, green, red and, in a 32-bit
// pixel, a fourth byte that the blend leaves as it is), so that byte i of a run blends with
// byte i here.
struct ColourRun {
  alignas(16) uint8_t bytes[kRunPixels * 4 + 16];
};

ColourRun MakeColourRun(int bpp, int r, int g, int b) {
  ColourRun run{};
  for (int i = 0; i < kRunPixels; ++i) {
    uint8_t* p = run.bytes + i * bpp;
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
  }
  return run;
}

// The alphas of one pixel as the bytes of a 32-bit word, blue's the lowest: in the averaged
// mode one for all three channels, else blue's from the pixel's third sample and red's from
// its first; none for a 32-bit pixel's fourth byte.
template <bool kNormalize>
inline uint32_t PixelAlphas(const uint8_t* s, const AlphaTables& t) {
  if (kNormalize)
    return t.by_sum[s[0] + s[1] + s[2]] * 0x010101u;
  return t.by_sample[s[2]] | t.by_sample[s[1]] << 8 | t.by_sample[s[0]] << 16;
}

#if defined(__SSE2__)
// Merge() of the 16 bytes at |p| with the bytes of |c| by those of |a|. A zero alpha leaves a
// byte as it is and a full one sets the colour's, as in Blend() and BlendChannel(), so the
// one formula serves every byte. The division by 255, (x + 1 + (x >> 8)) >> 8, is exact for
// every x up to 255 * 255.
inline void Merge16(uint8_t* p, __m128i a, __m128i c) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i one = _mm_set1_epi16(1);
  const auto merge8 = [&](__m128i d8, __m128i a8, __m128i c8) {
    const __m128i x =
        _mm_add_epi16(_mm_mullo_epi16(d8, _mm_sub_epi16(full, a8)), _mm_mullo_epi16(c8, a8));
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
  };
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i lo =
      merge8(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(c, zero));
  const __m128i hi =
      merge8(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(c, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
}

// Merge16() of the last |n| < 16 bytes of a row at |p|, whose alphas past the |n| are zero:
// the bytes after them are read and written back unchanged where they lie before |end|, the
// end of the bitmap's buffer; else the row's end goes through a copy.
inline void MergeTail(uint8_t* p, size_t n, __m128i a, __m128i c, const uint8_t* end) {
  if (end - p >= 16) {
    Merge16(p, a, c);
    return;
  }
  alignas(16) uint8_t tail[16] = {};
  memcpy(tail, p, n);
  Merge16(tail, a, c);
  memcpy(p, tail, n);
}
#endif

// Merge() of |n| bytes: byte i of |dest| with byte i of |colour| by byte i of |alpha|, which
// have room for 15 bytes more.
void MergeBytes(uint8_t* dest, uint8_t* alpha, const uint8_t* colour, int n, const uint8_t* end) {
  int i = 0;
#if defined(__SSE2__)
  const auto load = [](const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  for (; i + 16 <= n; i += 16)
    Merge16(dest + i, load(alpha + i), load(colour + i));
  if (i == n)
    return;
  memset(alpha + n, 0, 16);
  MergeTail(dest + i, static_cast<size_t>(n - i), load(alpha + i), load(colour + i), end);
#else
  (void)end;
  for (; i < n; ++i)
    dest[i] = Merge(dest[i], colour[i], alpha[i]);
#endif
}

// |n| whole pixels of a glyph's row from |dest| on, the three samples of the first one
// beginning at |s|, merged with the text's colour by their alphas a run of pixels at a time;
// a run that the glyph doesn't cover at all is left alone. 32-bit pixels go four to a vector
// straight from their alphas; 24-bit ones gather the alphas of kRunPixels pixels first.
template <int kBpp, bool kNormalize>
void BlendRow(uint8_t* dest,
              const uint8_t* s,
              int n,
              const AlphaTables& t,
              const ColourRun& colour,
              const uint8_t* end) {
#if defined(__SSE2__)
  if constexpr (kBpp == 4) {
    const __m128i c = _mm_load_si128(reinterpret_cast<const __m128i*>(colour.bytes));
    const auto word = [](uint32_t w) { return static_cast<int>(w); };
    for (; n >= 4; n -= 4, s += 12, dest += 16) {
      const uint32_t a0 = PixelAlphas<kNormalize>(s, t);
      const uint32_t a1 = PixelAlphas<kNormalize>(s + 3, t);
      const uint32_t a2 = PixelAlphas<kNormalize>(s + 6, t);
      const uint32_t a3 = PixelAlphas<kNormalize>(s + 9, t);
      if (a0 | a1 | a2 | a3)
        Merge16(dest, _mm_set_epi32(word(a3), word(a2), word(a1), word(a0)), c);
    }
    if (n > 0) {
      const uint32_t a0 = PixelAlphas<kNormalize>(s, t);
      const uint32_t a1 = n > 1 ? PixelAlphas<kNormalize>(s + 3, t) : 0;
      const uint32_t a2 = n > 2 ? PixelAlphas<kNormalize>(s + 6, t) : 0;
      if (a0 | a1 | a2)
        MergeTail(dest, static_cast<size_t>(n) * 4, _mm_set_epi32(0, word(a2), word(a1), word(a0)),
                  c, end);
    }
    return;
  }
#endif
  alignas(16) uint8_t alpha[kRunPixels * 4 + 16];
  while (n > 0) {
    const int count = std::min(n, kRunPixels);
    uint32_t any = 0;
    for (int i = 0; i < count; ++i, s += 3) {
      const uint32_t bytes = PixelAlphas<kNormalize>(s, t);
      any |= bytes;
      uint8_t* p = alpha + i * kBpp;
      p[0] = static_cast<uint8_t>(bytes);
      p[1] = static_cast<uint8_t>(bytes >> 8);
      p[2] = static_cast<uint8_t>(bytes >> 16);
      if (kBpp == 4)
        p[3] = 0;
    }
    if (any)
      MergeBytes(dest, alpha, colour.bytes, count * kBpp, end);
    dest += count * kBpp;
    n -= count;
  }
}

// The engine's DrawNormalTextHelper for a bitmap without an alpha channel, kBpp bytes a
// pixel: the glyph's rows and columns in the text's box (|width| by |height| pixels whose
// first one is at |box|), placed at (|left|, |top|) in the box.
template <int kBpp, bool kNormalize>
void DrawGlyph(uint8_t* box,
               int pitch,
               int height,
               const CFX_DIBitmap& glyph,
               int nrows,
               int left,
               int top,
               int start_col,
               int end_col,
               int x_subpixel,
               const AlphaTables& t,
               const ColourRun& colour,
               const uint8_t* end,
               int r,
               int g,
               int b) {
  const uint8_t* const by_sum = t.by_sum;
  const uint8_t* const by_sample = t.by_sample;
  for (int row = 0; row < nrows; ++row) {
    const int dest_row = row + top;
    if (dest_row < 0 || dest_row >= height)
      continue;
    const uint8_t* src = glyph.GetScanline(row).subspan((start_col - left) * 3).data();
    uint8_t* dest = box + static_cast<ptrdiff_t>(dest_row) * pitch + start_col * kBpp;
    int col = start_col;
    // The first column of a glyph placed a subpixel or two to the right takes the samples
    // that fall into it.
    if (x_subpixel == 1) {
      if (kNormalize) {
        Blend(dest, by_sum[start_col > left ? src[-1] + src[0] + src[1] : src[0] + src[1]], r, g,
              b);
      } else {
        if (start_col > left)
          BlendChannel(&dest[2], by_sample[src[-1]], r);
        BlendChannel(&dest[1], by_sample[src[0]], g);
        BlendChannel(&dest[0], by_sample[src[1]], b);
      }
      src += 3;
      dest += kBpp;
      ++col;
    } else if (x_subpixel != 0) {
      if (kNormalize) {
        Blend(dest, by_sum[start_col > left ? src[-2] + src[-1] + src[0] : src[0]], r, g, b);
      } else {
        if (start_col > left) {
          BlendChannel(&dest[2], by_sample[src[-2]], r);
          BlendChannel(&dest[1], by_sample[src[-1]], g);
        }
        BlendChannel(&dest[0], by_sample[src[0]], b);
      }
      src += 3;
      dest += kBpp;
      ++col;
    }
    // The rest: the three samples that end |shift| samples into the pixel.
    const int shift = x_subpixel == 0 ? 0 : x_subpixel == 1 ? 1 : 2;
    if (col < end_col)
      BlendRow<kBpp, kNormalize>(dest, src - shift, end_col - col, t, colour, end);
  }
}

using DrawGlyphFn = decltype(&DrawGlyph<3, true>);

DrawGlyphFn DrawGlyphFor(int bpp, bool normalize) {
  if (bpp == 3)
    return normalize ? &DrawGlyph<3, true> : &DrawGlyph<3, false>;
  return normalize ? &DrawGlyph<4, true> : &DrawGlyph<4, false>;
}

}  // namespace

int ZuTextInPlaceAllowed(const CFX_DIBitmap* bitmap,
                         bool has_backdrop,
                         bool rgb_byte_order,
                         const CFX_ClipRgn* clip) {
  if (!bitmap || has_backdrop || rgb_byte_order)
    return 0;
  const FXDIB_Format format = bitmap->GetFormat();
  if (format != FXDIB_Format::kRgb && format != FXDIB_Format::kRgb32)
    return 0;
  return !clip || clip->GetType() == CFX_ClipRgn::kRectI ? 1 : 0;
}

bool ZuDrawLcdTextInPlace(CFX_RenderDevice* device,
                          const std::vector<TextGlyphPos>& glyphs,
                          const FX_RECT& rect,
                          bool normalize,
                          uint32_t fill_color) {
  RenderDeviceDriverIface* driver = device ? device->GetDeviceDriver() : nullptr;
  // Only the raster driver answers the query (the only one of type 1 built here).
  const bool allowed = driver && driver->GetDriverType() == 1 &&
                       !(device->GetRenderCaps() &
                         (FXRC_ALPHA_OUTPUT | FXRC_BITMASK_OUTPUT | FXRC_BYTEMASK_OUTPUT)) &&
                       driver->GetDeviceCaps(kZuCapsTextInPlace) == 1;
  RetainPtr<CFX_DIBitmap> bitmap = allowed ? device->GetBitmap() : nullptr;
  const int bpp = bitmap ? bitmap->GetBPP() / 8 : 0;
  if (!bitmap || (bpp != 3 && bpp != 4) || !bitmap->GetBuffer() || rect.IsEmpty() ||
      rect.left < 0 || rect.top < 0 || rect.right > bitmap->GetWidth() ||
      rect.bottom > bitmap->GetHeight()) {
    ++t_counts.copied;
    return false;
  }
  ++t_counts.in_place;
  const int pitch = static_cast<int>(bitmap->GetPitch());
  uint8_t* const box =
      bitmap->GetBuffer() + static_cast<ptrdiff_t>(rect.top) * pitch + rect.left * bpp;
  const uint8_t* const end =
      bitmap->GetBuffer() + static_cast<ptrdiff_t>(bitmap->GetHeight()) * pitch;
  const int width = rect.Width();
  const int height = rect.Height();
  int a = 0;
  int r = 0;
  int g = 0;
  int b = 0;
  std::tie(a, r, g, b) = ArgbDecode(fill_color);
  const AlphaTables& tables = TablesFor(a);
  const ColourRun colour = MakeColourRun(bpp, r, g, b);
  const DrawGlyphFn draw_glyph = DrawGlyphFor(bpp, normalize);
  for (const TextGlyphPos& glyph : glyphs) {
    if (!glyph.m_pGlyph)
      continue;
    const absl::optional<CFX_Point> point = glyph.GetOrigin({rect.left, rect.top});
    if (!point.has_value())
      continue;
    const RetainPtr<CFX_DIBitmap>& pixels = glyph.m_pGlyph->GetBitmap();
    const int ncols = pixels->GetWidth() / 3;
    const int nrows = pixels->GetHeight();
    const int x_subpixel = static_cast<int>(glyph.m_fDeviceOrigin.x * 3) % 3;
    const int start_col = std::max(point->x, 0);
    FX_SAFE_INT32 end_col_safe = point->x;
    end_col_safe += ncols;
    if (!end_col_safe.IsValid())
      continue;
    const int end_col = std::min<int>(end_col_safe.ValueOrDie(), width);
    if (start_col >= end_col)
      continue;
    draw_glyph(box, pitch, height, *pixels, nrows, point->x, point->y, start_col, end_col,
               x_subpixel, tables, colour, end, r, g, b);
  }
  return true;
}

ZuTextInPlaceCounts ZuTextInPlaceCountsOfThread() {
  return t_counts;
}
