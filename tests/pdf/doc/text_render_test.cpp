// Text drawn over what is already on the page: the engine reads the pixels under each text
// object, draws the glyphs into them and writes them back. The pictures of a text-heavy page
// and of its tiles (whose edges cut through text) must be exactly what they were before that
// read became an in-place one: fingerprints taken from the engine without the change, in
// every bitmap format, byte order and text mode. Subpixel text on an opaque bitmap is drawn
// straight into the page's pixels where nothing but a rectangle clips it: clipped text (by a
// path, a rectangle, the text itself, a form's box) and the subpixel mode keep to the
// fingerprints of the engine without either change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fpdfview.h"
#include "pdf/doc/engine/zu_text_in_place.h"
#include "tests/pdf/common/page_with_resources.h"

namespace {

constexpr int kSize = 256;

// Many small text objects over stripes, a shading and a pattern, some of them crossing the
// page's edges, turned, filled and stroked; all positions whole points so that a tile render
// places every glyph alike.
std::string TextHeavyContent() {
  std::string c = "q /Sh0 sh Q 0 0.6 0 rg 0 96 256 32 re f 1 1 0 rg 0 200 256 16 re f ";
  c += "q /Pattern cs /Full scn 160 0 96 64 re f Q ";
  const char* const colours[] = {"0 0 0 rg", "1 0 0 rg", "0 0 1 rg", "0.5 g"};
  for (int row = 0; row < 24; ++row) {
    const int size = 6 + row % 9;
    const int x = (row * 37) % 96 - 24;  // some start left of the page
    c += std::string("BT ") + colours[row % 4] + " /F1 " + std::to_string(size) + " Tf " +
         std::to_string(x) + " " + std::to_string(row * 11 - 4) + " Td (Text object number " +
         std::to_string(row) + " over the page's edge) Tj ET ";
  }
  // Turned text, text rendered as outline, and two-object lines in the other font.
  c += "BT 0 0 0 rg /Body 12 Tf 0 1 -1 0 240 8 Tm (Turned along the right edge) Tj ET ";
  c += "BT 1 Tr 0.2 w 0 0 1 RG /F1 18 Tf 8 150 Td (Outline) Tj ET ";
  for (int i = 0; i < 8; ++i)
    c += "BT /Body 9 Tf " + std::to_string(i * 32) + " 180 Td (w" + std::to_string(i) + ") Tj ET ";
  return c;
}

// Text under clips of every kind: a triangle and a circle (masks), a rectangle, text that
// clips the text after it, a form whose box clips its text, half-transparent text in a
// group; and glyphs that overlap each other.
std::string ClippedTextContent() {
  std::string c = "0 0.6 0 rg 0 100 256 40 re f ";
  c += "q 10 10 m 240 30 l 120 246 l h W n ";
  for (int row = 0; row < 12; ++row)
    c += "BT 0 0 0 rg /F1 " + std::to_string(7 + row) + " Tf -10 " + std::to_string(row * 20) +
         " Td (Clipped by a triangle, row " + std::to_string(row) + ") Tj ET ";
  c += "Q q 128 128 m 128 198 184 246 246 246 c 246 128 l h W n ";
  c += "BT 1 0 0 rg /Body 15 Tf 100 150 Td (Inside the curve) Tj 0 -18 Td (and below) Tj ET Q ";
  c += "q 20 60 90 30 re W n BT 0 0 1 rg /Body 14 Tf 10 70 Td (A rectangle clips me) Tj ET Q ";
  c += "q BT 7 Tr /F1 24 Tf 4 30 Td (CLIP) Tj ET BT 0 0 0 rg /Body 6 Tf 0 36 Td ";
  c += "(the clipped words inside the letters of the clip) Tj 0 -6 Td (second line) Tj ET Q ";
  c += "q 2 0 0 2 100 0 cm /X1 Do Q ";
  c += "BT 0.3 0.3 0.3 rg /F1 13 Tf -1.5 Tc 60 220 Td (Overlapping glyphs) Tj ET ";
  c += "BT 0 0 0 rg /F1 11 Tf 0.3 0 0 1 0 0 Tm 200 8 Td (Squeezed text) Tj ET";
  return c;
}

struct Picture {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 4;
  std::vector<uint8_t> rows;  // tightly packed
};

int BytesPerPixel(int p_format) {
  return p_format == FPDFBitmap_Gray ? 1 : p_format == FPDFBitmap_BGR ? 3 : 4;
}

// Renders the page at 72 dpi into a |p_width| by |p_height| bitmap whose top left is page
// pixel (|p_left|, |p_top|).
Picture Render(FPDF_PAGE p_page,
               int p_format,
               int p_flags,
               int p_left,
               int p_top,
               int p_width,
               int p_height) {
  Picture picture;
  FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(p_width, p_height, p_format, nullptr, 0);
  if (!bitmap)
    return picture;
  FPDFBitmap_FillRect(bitmap, 0, 0, p_width, p_height, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bitmap, p_page, -p_left, -p_top, kSize, kSize, 0, p_flags);
  picture.width = p_width;
  picture.height = p_height;
  picture.bytesPerPixel = BytesPerPixel(p_format);
  const auto* buffer = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  const int stride = FPDFBitmap_GetStride(bitmap);
  const int rowBytes = p_width * picture.bytesPerPixel;
  for (int y = 0; y < p_height; ++y)
    picture.rows.insert(picture.rows.end(), buffer + y * stride, buffer + y * stride + rowBytes);
  FPDFBitmap_Destroy(bitmap);
  return picture;
}

uint64_t Fingerprint(const Picture& p_picture) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (uint8_t byte : p_picture.rows)
    hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

class TextRender : public ::testing::Test {
 protected:
  void SetUp() override {
    FPDF_LIBRARY_CONFIG config{};
    config.version = 2;
    FPDF_InitLibraryWithConfig(&config);
    m_pdf = testpdf::PageWithResources(TextHeavyContent(), "[0 0 256 256]");
    m_doc = FPDF_LoadMemDocument64(m_pdf.data(), m_pdf.size(), nullptr);
    ASSERT_TRUE(m_doc);
    m_page = FPDF_LoadPage(m_doc, 0);
    ASSERT_TRUE(m_page);
  }
  void TearDown() override {
    if (m_page)
      FPDF_ClosePage(m_page);
    if (m_doc)
      FPDF_CloseDocument(m_doc);
    FPDF_DestroyLibrary();
  }

  std::string m_pdf;
  FPDF_DOCUMENT m_doc = nullptr;
  FPDF_PAGE m_page = nullptr;
};

struct Variant {
  const char* name;
  int format;
  int flags;
  // As the engine drew them before the change: the whole page and its tiles.
  uint64_t page;
  uint64_t tiles;
};

const Variant kVariants[] = {
    {"BGRA", FPDFBitmap_BGRA, 0, 0x8098fa32a842c313, 0xb7dbadf0942cd4ee},
    {"BGRx", FPDFBitmap_BGRx, 0, 0x9a6e32607b610835, 0x16dce2d4a2953ae0},
    {"BGR", FPDFBitmap_BGR, 0, 0x3ed7a8b97be235a9, 0xb8197d5cc3436f96},
    {"Gray", FPDFBitmap_Gray, 0, 0x8eb1f994bbe19050, 0x8f44a5f0882da413},
    {"BGRA, reversed bytes", FPDFBitmap_BGRA, FPDF_REVERSE_BYTE_ORDER, 0x606b6c1b79b23853,
     0xe200fdaa934eb762},
    {"BGRA, grayscale", FPDFBitmap_BGRA, FPDF_GRAYSCALE, 0xfcef4cd25a7a4044, 0x33cc64964c2c45ca},
};

// The clipped text, and the subpixel mode (FPDF_LCD_TEXT) on both pages.
const Variant kClippedVariants[] = {
    {"BGRA", FPDFBitmap_BGRA, 0, 0xe2aa905132e17421, 0xc8d13be777079425},
    {"BGRx", FPDFBitmap_BGRx, 0, 0x6b0cc225816910d4, 0x27e4c6f3e06c61b3},
    {"BGR", FPDFBitmap_BGR, 0, 0x7600856d02ba88a4, 0x6a5dc6d86c92ebab},
    {"Gray", FPDFBitmap_Gray, 0, 0xdbf9565a7209e77c, 0xfece36eb6ad81b79},
    {"BGRx, reversed bytes", FPDFBitmap_BGRx, FPDF_REVERSE_BYTE_ORDER, 0x8c2e561ad13d8e0c,
     0x1a98c47d0333190f},
    {"BGRx, grayscale", FPDFBitmap_BGRx, FPDF_GRAYSCALE, 0x27fa68a90a82caea, 0xc8bd3ac986f2927a},
    {"BGRx, subpixel", FPDFBitmap_BGRx, FPDF_LCD_TEXT, 0x91a280bf1e5a6b1a, 0xfc028f9165293ef6},
    {"BGR, subpixel", FPDFBitmap_BGR, FPDF_LCD_TEXT, 0xff6804137e369cce, 0xa4acac9be439599e},
    {"BGRA, subpixel", FPDFBitmap_BGRA, FPDF_LCD_TEXT, 0xe2aa905132e17421, 0xc8d13be777079425},
};

const Variant kSubpixelVariants[] = {
    {"BGRx, subpixel", FPDFBitmap_BGRx, FPDF_LCD_TEXT, 0x71eb57d7c133a7f4, 0xd1023b0e0c2af87b},
    {"BGR, subpixel", FPDFBitmap_BGR, FPDF_LCD_TEXT, 0xa90760ebf85d5034, 0xe46667385536405f},
    {"BGRx, subpixel, reversed bytes", FPDFBitmap_BGRx, FPDF_LCD_TEXT | FPDF_REVERSE_BYTE_ORDER,
     0x2ec0103358388930, 0x82253e043829c0d3},
};

// The fingerprints of the whole page and of its tiles in |p_variant|.
void ExpectAsBefore(FPDF_PAGE p_page, const Variant& p_variant) {
  SCOPED_TRACE(p_variant.name);
  const Picture whole = Render(p_page, p_variant.format, p_variant.flags, 0, 0, kSize, kSize);
  ASSERT_EQ(whole.width, kSize);
  // Tiles whose edges cut through text objects, the last ones at the page's edges.
  uint64_t tiles = 0;
  for (int top = 0; top < kSize; top += 80)
    for (int left = 0; left < kSize; left += 96) {
      const int width = left + 96 > kSize ? kSize - left : 96;
      const int height = top + 80 > kSize ? kSize - top : 80;
      tiles = tiles * 31 + Fingerprint(Render(p_page, p_variant.format, p_variant.flags, left, top,
                                              width, height));
    }
  EXPECT_EQ(Fingerprint(whole), p_variant.page) << std::hex << "0x" << Fingerprint(whole);
  EXPECT_EQ(tiles, p_variant.tiles) << std::hex << "0x" << tiles;
}

TEST_F(TextRender, PagesAndTilesAsBefore) {
  for (const Variant& v : kVariants)
    ExpectAsBefore(m_page, v);
}

TEST_F(TextRender, SubpixelTextAsBefore) {
  for (const Variant& v : kSubpixelVariants)
    ExpectAsBefore(m_page, v);
}

TEST_F(TextRender, ClippedTextAsBefore) {
  const std::string pdf = testpdf::PageWithResources(ClippedTextContent(), "[0 0 256 256]");
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  ASSERT_TRUE(page);
  for (const Variant& v : kClippedVariants)
    ExpectAsBefore(page, v);
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

// Subpixel text blended into a caller's buffer reaches the last pixel of a row and of the
// bitmap but changes no byte outside its pixels: the pixels of a render into rows packed
// tight (no stride padding, widths that aren't a multiple of 16 pixels, a buffer of exactly
// the bitmap's size, which the sanitizer build guards) are those of the same render into
// rows padded with guard bytes, and no guard byte changes.
TEST_F(TextRender, SubpixelTextStaysInsideTightBuffers) {
  constexpr uint8_t kGuard = 0xA5;
  constexpr int kPadding = 40;
  struct Case {
    int format;
    int left, top, width, height;
  };
  const Case cases[] = {
      {FPDFBitmap_BGR, 0, 0, kSize, kSize}, {FPDFBitmap_BGR, 5, 7, 251, 249},
      {FPDFBitmap_BGR, 100, 170, 33, 86},   {FPDFBitmap_BGRx, 5, 7, 251, 249},
      {FPDFBitmap_BGRx, 100, 170, 33, 86},  {FPDFBitmap_BGRx, 0, 250, kSize, 6},
  };
  const auto render = [&](const Case& c, int p_stride, std::vector<uint8_t>& p_buffer) {
    p_buffer.assign(static_cast<size_t>(p_stride) * c.height, kGuard);
    FPDF_BITMAP bitmap =
        FPDFBitmap_CreateEx(c.width, c.height, c.format, p_buffer.data(), p_stride);
    ASSERT_TRUE(bitmap);
    FPDFBitmap_FillRect(bitmap, 0, 0, c.width, c.height, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bitmap, m_page, -c.left, -c.top, kSize, kSize, 0, FPDF_LCD_TEXT);
    FPDFBitmap_Destroy(bitmap);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.format << " " << c.left << "," << c.top << " " << c.width << "x" << c.height);
    const int rowBytes = c.width * BytesPerPixel(c.format);
    const ZuTextInPlaceCounts before = ZuTextInPlaceCountsOfThread();
    std::vector<uint8_t> tight;
    render(c, rowBytes, tight);
    EXPECT_GT(ZuTextInPlaceCountsOfThread().in_place, before.in_place);
    std::vector<uint8_t> padded;
    render(c, rowBytes + kPadding, padded);
    for (int y = 0; y < c.height; ++y) {
      const uint8_t* t = tight.data() + static_cast<size_t>(y) * rowBytes;
      const uint8_t* p = padded.data() + static_cast<size_t>(y) * (rowBytes + kPadding);
      ASSERT_TRUE(std::equal(t, t + rowBytes, p)) << "row " << y;
      ASSERT_TRUE(std::all_of(p + rowBytes, p + rowBytes + kPadding,
                              [&](uint8_t b) { return b == kGuard; }))
          << "padding of row " << y;
    }
  }
}

// The in-place drawing is what the fingerprints above check: it is taken for the opaque
// bitmaps, and the copy is kept under the clip masks, for an alpha channel and for the
// reversed byte order.
TEST_F(TextRender, InPlaceOnlyWithoutClipMaskAlphaOrReversedBytes) {
  const auto countsOf = [](FPDF_PAGE p_page, int p_format, int p_flags) {
    const ZuTextInPlaceCounts before = ZuTextInPlaceCountsOfThread();
    Render(p_page, p_format, p_flags, 0, 0, kSize, kSize);
    const ZuTextInPlaceCounts after = ZuTextInPlaceCountsOfThread();
    return ZuTextInPlaceCounts{after.in_place - before.in_place, after.copied - before.copied};
  };
  // The text-heavy page has no clip but the page's rectangle.
  for (int format : {FPDFBitmap_BGRx, FPDFBitmap_BGR}) {
    const ZuTextInPlaceCounts counts = countsOf(m_page, format, 0);
    EXPECT_GE(counts.in_place, 20);
    EXPECT_EQ(counts.copied, 0);
  }
  for (int flags : {0, FPDF_REVERSE_BYTE_ORDER}) {
    const ZuTextInPlaceCounts counts = countsOf(m_page, FPDFBitmap_BGRA, flags);
    EXPECT_EQ(counts.in_place, 0);
    EXPECT_GE(counts.copied, 20);
  }
  const ZuTextInPlaceCounts reversed = countsOf(m_page, FPDFBitmap_BGRx, FPDF_REVERSE_BYTE_ORDER);
  EXPECT_EQ(reversed.in_place, 0);
  EXPECT_GE(reversed.copied, 20);
  // Grey bitmaps draw text without subpixels.
  const ZuTextInPlaceCounts gray = countsOf(m_page, FPDFBitmap_Gray, 0);
  EXPECT_EQ(gray.in_place + gray.copied, 0);

  // The clipped page: both ways on one page.
  const std::string pdf = testpdf::PageWithResources(ClippedTextContent(), "[0 0 256 256]");
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  ASSERT_TRUE(page);
  const ZuTextInPlaceCounts clipped = countsOf(page, FPDFBitmap_BGRx, 0);
  EXPECT_GE(clipped.in_place, 3);  // the rectangle's, the overlapping and the squeezed text
  EXPECT_GE(clipped.copied, 12);   // the triangle's rows, the curve's, the letters' clip
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

}  // namespace
