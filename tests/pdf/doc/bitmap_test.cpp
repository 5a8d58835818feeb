// Bitmaps: palettes of 8-bit bitmaps, and renders through the layer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// Runs a palette through one 8-bit bitmap in sequence: the checks after the set rely on the 16
// entries stored there, and the refused calls come last.
TEST(BitmapPalette, SetAndGet) {
  FPDF_BITMAP gray = FPDFBitmap_CreateEx(4, 4, FPDFBitmap_Gray, nullptr, 0);
  ASSERT_TRUE(gray);
  EXPECT_EQ(FPDFBitmap_GetFormat(gray), FPDFBitmap_Gray);
  EXPECT_FALSE(FPDFBitmap_HasPalette(gray));
  EXPECT_EQ(FPDFBitmap_GetPaletteSize(gray), 0);

  // Opaque grays with a different value per index, so a shifted or reordered copy shows: entry 3
  // is 0xFF333333 and entry 15 is 0xFFFFFFFF.
  std::vector<unsigned int> entries(16);
  for (unsigned int i = 0; i < 16; ++i)
    entries[i] = 0xFF000000u | (i * 0x111111u);
  ASSERT_TRUE(FPDFBitmap_SetPalette(gray, entries.data(), 16));
  ASSERT_TRUE(FPDFBitmap_HasPalette(gray));
  // Setting 16 entries still gives a full table of 256, so readers must size their buffer from
  // this count and not from what they set.
  ASSERT_EQ(FPDFBitmap_GetPaletteSize(gray), 256);

  // One slot more than the palette, filled with a marker value, so that both a refused read and a
  // write past entry 255 can be seen.
  std::vector<unsigned int> out(257, 0xDEADBEEFu);
  EXPECT_FALSE(FPDFBitmap_GetPalette(gray, out.data(), 255));  // one below the count
  EXPECT_EQ(out[0], 0xDEADBEEFu);                              // nothing written
  EXPECT_FALSE(FPDFBitmap_GetPalette(gray, out.data(), 0));
  EXPECT_FALSE(FPDFBitmap_GetPalette(gray, nullptr, 256));
  ASSERT_TRUE(FPDFBitmap_GetPalette(gray, out.data(), 257));
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(out[i], entries[i]);
  // The entries that the caller did not supply read back as zero, alpha included.
  for (int i = 16; i < 256; ++i)
    EXPECT_EQ(out[i], 0u) << i;
  EXPECT_EQ(out[256], 0xDEADBEEFu);  // only the palette's entries are written

  // A set takes 1 to 256 entries; both counts just outside that range are refused, as is a null
  // array.
  EXPECT_FALSE(FPDFBitmap_SetPalette(gray, entries.data(), 0));
  EXPECT_FALSE(FPDFBitmap_SetPalette(gray, entries.data(), 257));
  EXPECT_FALSE(FPDFBitmap_SetPalette(gray, nullptr, 4));
  FPDFBitmap_Destroy(gray);

  FPDF_BITMAP bgra = FPDFBitmap_CreateEx(4, 4, FPDFBitmap_BGRA, nullptr, 0);
  ASSERT_TRUE(bgra);
  // A 32-bit bitmap refuses the palette and stays without one.
  EXPECT_FALSE(FPDFBitmap_SetPalette(bgra, entries.data(), 16));
  EXPECT_FALSE(FPDFBitmap_HasPalette(bgra));
  FPDFBitmap_Destroy(bgra);

  EXPECT_FALSE(FPDFBitmap_HasPalette(nullptr));
  EXPECT_EQ(FPDFBitmap_GetPaletteSize(nullptr), 0);
  EXPECT_FALSE(FPDFBitmap_SetPalette(nullptr, entries.data(), 4));
  EXPECT_EQ(FPDFBitmap_CreateEx(4, 4, 7, nullptr, 0), nullptr);
}

// The blue rectangle of the test page shows at the right place with the right colour, and
// flag 0x10 swaps the byte order of the colours.
TEST(Render, DrawsThePage) {
  const std::string pdf = testpdf::SimpleDocument(1, "[0 0 200 200]");
  // The document reads from this buffer without copying it, so the string has to outlive the
  // document.
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  ASSERT_TRUE(page);
  for (int flags : {0, 0x10}) {
    FPDF_BITMAP bmp = FPDFBitmap_CreateEx(200, 200, FPDFBitmap_BGRA, nullptr, 0);
    // White has the same bytes in either colour order, so the background check below needs no case
    // per flag.
    FPDFBitmap_FillRect(bmp, 0, 0, 200, 200, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bmp, page, 0, 0, 200, 200, 0, flags);
    const auto* px = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bmp));
    const int stride = FPDFBitmap_GetStride(bmp);
    // Inside the rectangle (50..150 in page space; y flips).
    const unsigned char* in = px + 100 * stride + 100 * 4;
    // Blue is byte 0 in BGRA order; with the swap it moves to byte 2 and red takes byte 0.
    if (flags == 0x10) {
      EXPECT_EQ(in[0], 0);
      EXPECT_EQ(in[2], 255);
    } else {
      EXPECT_EQ(in[0], 255);
      EXPECT_EQ(in[2], 0);
    }
    // Pixel (10, 10) is near page point (10, 190), outside the rectangle, so the white fill must
    // remain.
    const unsigned char* out = px + 10 * stride + 10 * 4;
    EXPECT_EQ(out[0], 255);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 255);
    FPDFBitmap_Destroy(bmp);
  }
  FPDF_RenderPageBitmap(nullptr, page, 0, 0, 10, 10, 0, 0);  // ignored
  // The page goes before the document that it belongs to.
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

}  // namespace
