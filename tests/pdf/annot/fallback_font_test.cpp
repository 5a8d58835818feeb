// Fallback fonts for field text beyond WinAnsi: an installed family that has the
// characters, kept once per charset in the form's DR, and text drawn with it reads back
// as the same characters.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "fpdf_text.h"
#include "pdf/annot/engine/zu_fallback_font.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {
namespace {

std::string FormDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /DR << /Font << >> >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 100] /Contents 4 0 R >>");
  b.Stream(4, "", "");
  return b.Build();
}

CPDF_Dictionary* DrFonts(CPDF_Document* doc) {
  return doc->GetRoot()->GetDictFor("AcroForm")->GetDictFor("DR")->GetDictFor("Font");
}

// Draws |text| with |font| on the page and reads it back through the text page.
std::wstring DrawAndExtract(MemDoc& doc, const RetainPtr<CPDF_Font>& font, const WideString& text) {
  ByteString codes;
  for (size_t i = 0; i < text.GetLength(); ++i)
    font->AppendChar(&codes, font->CharCodeFromUnicode(text[i]));
  CPDF_Dictionary* page = doc.engine()->GetPageDictionary(0);
  CPDF_Dictionary* resources = page->SetNewFor<CPDF_Dictionary>("Resources");
  resources->SetNewFor<CPDF_Dictionary>("Font")->SetNewFor<CPDF_Reference>(
      "F", doc.engine(), font->GetFontDict()->GetObjNum());
  std::string hex;
  for (size_t i = 0; i < codes.GetLength(); ++i) {
    char b[3];
    snprintf(b, sizeof(b), "%02X", static_cast<uint8_t>(codes[i]));
    hex += b;
  }
  const std::string content = "BT /F 20 Tf 10 40 Td <" + hex + "> Tj ET";
  page->GetStreamFor("Contents")->SetData(pdfium::as_bytes(pdfium::make_span(content)));
  std::unique_ptr<MemDoc> saved = doc.SaveAndReopen();
  FPDF_PAGE p = FPDF_LoadPage(saved->get(), 0);
  // The glyphs are drawn: the substituted face has them.
  FPDF_BITMAP bitmap = FPDFBitmap_Create(400, 100, 0);
  FPDFBitmap_FillRect(bitmap, 0, 0, 400, 100, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bitmap, p, 0, 0, 400, 100, 0, 0);
  const auto* pixels = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  int inked = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 400; ++x)
      inked += pixels[y * FPDFBitmap_GetStride(bitmap) + x * 4] < 128;
  }
  FPDFBitmap_Destroy(bitmap);
  EXPECT_GT(inked, 40 * static_cast<int>(text.GetLength()));
  FPDF_TEXTPAGE tp = FPDFText_LoadPage(p);
  std::wstring out;
  for (int i = 0; i < FPDFText_CountChars(tp); ++i)
    out += static_cast<wchar_t>(FPDFText_GetUnicode(tp, i));
  FPDFText_ClosePage(tp);
  FPDF_ClosePage(p);
  return out;
}

TEST(FallbackFont, NonLatinTextGetsAnInstalledFontThatReadsBack) {
  struct Case {
    const wchar_t* text;
    const char* alias;
  } cases[] = {
      {L"Καλημέρα", "ZuPDF_Fo_XA1"},
      {L"Привет", "ZuPDF_Fo_XCC"},
      {L"你好世界", "ZuPDF_Fo_X86"},
      {L"Žluťoučký kůň", "ZuPDF_Fo_XEE"},
      // Two scripts that no one code page holds: the Chinese collection has both.
      {L"ΑΘΗΝΑ Москва", "ZuPDF_Fo_X86"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    MemDoc doc(FormDocument());
    ASSERT_TRUE(doc.get());
    const WideString text(c.text);
    EXPECT_FALSE(ZuFallbackFontFamily(text).IsEmpty());
    ByteString alias;
    RetainPtr<CPDF_Font> font = ZuAddFallbackFont(doc.engine(), text, &alias);
    ASSERT_TRUE(font);
    EXPECT_EQ(c.alias, alias);
    const CPDF_Reference* ref = ToReference(DrFonts(doc.engine())->GetObjectFor(alias));
    ASSERT_TRUE(ref);
    EXPECT_EQ(font->GetFontDict()->GetObjNum(), ref->GetRefObjNum());

    // Asked again, the DR entry serves; no second font object.
    const uint32_t last = doc.engine()->GetLastObjNum();
    ByteString again;
    RetainPtr<CPDF_Font> same = ZuAddFallbackFont(doc.engine(), text, &again);
    ASSERT_TRUE(same);
    EXPECT_EQ(alias, again);
    EXPECT_EQ(font->GetFontDict()->GetObjNum(), same->GetFontDict()->GetObjNum());
    EXPECT_EQ(last, doc.engine()->GetLastObjNum());

    EXPECT_EQ(std::wstring(c.text), DrawAndExtract(doc, font, text));
  }
}

// Text that no code page and no Chinese collection holds (accented Greek is in none of the
// collections, Cyrillic in no Greek code page, precomposed Vietnamese letters and
// mathematical operators in no code page at all): an installed face that has every
// character, embedded; and when no face has them all, one that draws the first script.
TEST(FallbackFont, TextNoCodePageHoldsGetsAnEmbeddedFaceThatHasIt) {
  const struct {
    const wchar_t* text;
    const wchar_t* drawn;  // what the font draws and reads back
    bool embedded;         // else the Chinese collection holds it
  } cases[] = {
      {L"Καλημέρα Привет", L"Καλημέρα Привет", true},
      {L"Tiếng Việt", L"Tiếng Việt", true},
      {L"ἀλήθεια", L"ἀλήθεια", true},
      {L"∑∫√∞≤≠", L"∑∫√∞≤≠", false},
      {L"Καλημέρα 中文", L"Καλημέρα", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.text[0]));
    MemDoc doc(FormDocument());
    ByteString alias;
    RetainPtr<CPDF_Font> font = ZuAddFallbackFont(doc.engine(), WideString(c.text), &alias);
    ASSERT_TRUE(font);
    EXPECT_EQ(c.embedded, alias.First(11) == "ZuPDF_Fo_XU") << alias;
    EXPECT_EQ(c.embedded, font->IsEmbedded());
    EXPECT_EQ(std::wstring(c.drawn), DrawAndExtract(doc, font, WideString(c.drawn)));
    // Asked again, the document's font is used again.
    ByteString again;
    RetainPtr<CPDF_Font> same = ZuAddFallbackFont(doc.engine(), WideString(c.text), &again);
    ASSERT_TRUE(same);
    EXPECT_EQ(alias, again);
    EXPECT_EQ(font->GetFontDict()->GetObjNum(), same->GetFontDict()->GetObjNum());
  }
}

// The embedded face is saved as the subset of the glyphs drawn; reopened, it is not taken for
// characters it lacks: the text gets a face that draws them.
TEST(FallbackFont, ASavedSubsetIsNotTakenForCharactersItLacks) {
  MemDoc doc(FormDocument());
  ByteString alias;
  RetainPtr<CPDF_Font> font = ZuAddFallbackFont(doc.engine(), WideString(L"Ti\u1EBFng"), &alias);
  ASSERT_TRUE(font);
  ASSERT_EQ(alias.First(11), "ZuPDF_Fo_XU");
  EXPECT_EQ(DrawAndExtract(doc, font, WideString(L"Ti\u1EBFng")), L"Ti\u1EBFng");
  std::unique_ptr<MemDoc> saved = doc.SaveAndReopen();
  const CPDF_Dictionary* kept = DrFonts(saved->engine())->GetDictFor(alias);
  ASSERT_TRUE(kept);
  const ByteString name = kept->GetNameFor("BaseFont");
  EXPECT_EQ(name.GetLength() > 7 ? name[6] : 0, '+') << name;
  const WideString more(L"Vi\u1EC7t");
  ByteString again;
  RetainPtr<CPDF_Font> other = ZuAddFallbackFont(saved->engine(), more, &again);
  ASSERT_TRUE(other);
  for (wchar_t c : more)
    EXPECT_TRUE(ZuFontDraws(other.Get(), c)) << static_cast<int>(c);
  EXPECT_NE(again, alias);
}

TEST(FallbackFont, WinAnsiTextNeedsNone) {
  MemDoc doc(FormDocument());
  const uint32_t last = doc.engine()->GetLastObjNum();
  for (const wchar_t* text : {L"", L"Hello", L"caf\u00e9 \u20ac \u201cquoted\u201d"}) {
    ByteString alias;
    EXPECT_FALSE(ZuAddFallbackFont(doc.engine(), WideString(text), &alias));
    EXPECT_TRUE(alias.IsEmpty());
  }
  EXPECT_EQ(last, doc.engine()->GetLastObjNum());
  EXPECT_FALSE(ZuAddFallbackFont(nullptr, WideString(L"Привет")));
  EXPECT_TRUE(ZuFallbackFontFamily(WideString(L"abc")).IsEmpty());
}

TEST(FallbackFont, CharsetFamiliesAreInstalledFonts) {
  for (FX_Charset charset : {FX_Charset::kMSWin_Greek, FX_Charset::kMSWin_Cyrillic,
                             FX_Charset::kChineseSimplified, FX_Charset::kANSI}) {
    SCOPED_TRACE(static_cast<int>(charset));
    EXPECT_FALSE(ZuFallbackFontFamilyForCharset(charset).IsEmpty());
  }
}

}  // namespace
}  // namespace annottest
