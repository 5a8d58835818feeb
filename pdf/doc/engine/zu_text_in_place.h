// Subpixel text drawn straight into the device's pixels. The engine draws a text object's
// glyphs (rasterized with three samples a pixel) into a scratch bitmap: a copy of the pixels
// under the object, which it then writes back. On an opaque bitmap without a backdrop whose
// clip is at most a rectangle, that copy in and out changes nothing but the time it takes:
// the glyphs are blended in place there, with the engine's own arithmetic, so that every
// pixel comes out as it did. Where a clip mask, a backdrop, an alpha channel or the reversed
// byte order is in play, the engine's way is kept.

#ifndef PDF_DOC_ENGINE_ZU_TEXT_IN_PLACE_H_
#define PDF_DOC_ENGINE_ZU_TEXT_IN_PLACE_H_

#include <stdint.h>

#include <vector>

class CFX_ClipRgn;
class CFX_DIBitmap;
class CFX_RenderDevice;
class TextGlyphPos;
struct FX_RECT;

// A query of a device driver (RenderDeviceDriverIface::GetDeviceCaps) that the engine's
// raster driver answers with ZuTextInPlaceAllowed(); outside the engine's FXDC_ numbers.
inline constexpr int kZuCapsTextInPlace = 0x5A7101;

// The raster driver's answer: 1 where text can be blended into |bitmap| in place (a 24 or
// 32 bit RGB bitmap without an alpha channel, no backdrop, the usual byte order, no clip or
// a rectangle), 0 otherwise.
int ZuTextInPlaceAllowed(const CFX_DIBitmap* bitmap,
                         bool has_backdrop,
                         bool rgb_byte_order,
                         const CFX_ClipRgn* clip);

// Draws |glyphs| (subpixel glyph bitmaps placed for |device|) into the device's pixels
// within |rect| (the text's box, already cut to the device's clip box) in |fill_color|, as
// the engine's CFX_RenderDevice::DrawNormalText draws them with FT_RENDER_MODE_LCD into its
// copy; |normalize| averages the three samples of a pixel (grey text) instead of applying
// them to the colour channels one by one. False, having drawn nothing, where the device
// doesn't allow it (see above): the engine then draws as before.
bool ZuDrawLcdTextInPlace(CFX_RenderDevice* device,
                          const std::vector<TextGlyphPos>& glyphs,
                          const FX_RECT& rect,
                          bool normalize,
                          uint32_t fill_color);

// How many subpixel text objects this thread drew in place and how many it left to the
// engine's copy, since it started (for the tests).
struct ZuTextInPlaceCounts {
  int64_t in_place = 0;
  int64_t copied = 0;
};
ZuTextInPlaceCounts ZuTextInPlaceCountsOfThread();

#endif  // PDF_DOC_ENGINE_ZU_TEXT_IN_PLACE_H_
