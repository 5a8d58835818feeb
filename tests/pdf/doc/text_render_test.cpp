// Text drawn over what is already on the page: the engine reads the pixels under each text
// object, draws the glyphs into them and writes them back. The pictures of a text-heavy page
// and of its tiles (whose edges cut through text) must be exactly what they were before that
// read became an in-place one: fingerprints taken from the engine without the change, in
// every bitmap format, byte order and text mode.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fpdfview.h"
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

TEST_F(TextRender, PagesAndTilesAsBefore) {
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    const Picture whole = Render(m_page, v.format, v.flags, 0, 0, kSize, kSize);
    ASSERT_EQ(whole.width, kSize);
    // Tiles whose edges cut through text objects, the last ones at the page's edges.
    uint64_t tiles = 0;
    for (int top = 0; top < kSize; top += 80)
      for (int left = 0; left < kSize; left += 96) {
        const int width = left + 96 > kSize ? kSize - left : 96;
        const int height = top + 80 > kSize ? kSize - top : 80;
        tiles =
            tiles * 31 + Fingerprint(Render(m_page, v.format, v.flags, left, top, width, height));
      }
    EXPECT_EQ(Fingerprint(whole), v.page) << std::hex << "0x" << Fingerprint(whole);
    EXPECT_EQ(tiles, v.tiles) << std::hex << "0x" << tiles;
  }
}

}  // namespace
