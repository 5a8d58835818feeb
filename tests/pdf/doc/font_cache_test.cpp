// The engine's font cache keeps glyph caches only while somebody uses them: opening the
// same fonts again and again does not make it grow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/fxge/cfx_font.h"
#include "core/fxge/cfx_fontcache.h"
#include "core/fxge/cfx_glyphcache.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

TEST(FontCache, EntriesGoWithTheirGlyphCaches) {
  const std::string data = testpdf::ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  ASSERT_FALSE(data.empty());
  const pdfium::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.data()),
                                          data.size());
  CFX_FontCache cache;
  // The fonts stay alive, so every face is a new one; only their glyph caches are let go,
  // as when a document is closed while the faces are still shared.
  std::vector<std::unique_ptr<CFX_Font>> fonts;
  for (int i = 0; i < 40; ++i) {
    auto font = std::make_unique<CFX_Font>();
    ASSERT_TRUE(font->LoadEmbedded(bytes, false, 0));
    RetainPtr<CFX_GlyphCache> glyphs = cache.GetGlyphCache(font.get());
    ASSERT_TRUE(glyphs);
    // Asking again while it lives hands out the same cache.
    EXPECT_EQ(cache.GetGlyphCache(font.get()), glyphs);
    fonts.push_back(std::move(font));
  }
  EXPECT_LE(cache.CountGlyphCachesForTesting(), 1u);

  // Caches in use are kept.
  std::vector<RetainPtr<CFX_GlyphCache>> held;
  for (const auto& font : fonts)
    held.push_back(cache.GetGlyphCache(font.get()));
  EXPECT_EQ(cache.CountGlyphCachesForTesting(), fonts.size());
  for (size_t i = 0; i < fonts.size(); ++i)
    EXPECT_EQ(cache.GetGlyphCache(fonts[i].get()), held[i]);
}

}  // namespace
