// Every font file the machine's setup installs, embedded as a composite and as a simple
// font: each glyph's width in the font dictionaries equals the program's advance, the
// program sits under the key its kind needs, and other readers (poppler, MuPDF) accept the
// fonts and extract the text that was drawn.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <string.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/engine/zu_font_embed.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// The font packages the setup script installs, directly or through the printing tools.
const char* const kFontPackages[] = {"fonts-dejavu-core", "fonts-dejavu-extra", "fonts-liberation",
                                     "fonts-wqy-zenhei", "fonts-urw-base35"};

// The size test comes first because size() is unsigned, and a name shorter than |tail| would wrap
// the subtraction. The match is case-sensitive.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// TrueType, TrueType collection and OpenType files of the font packages.
std::vector<std::string> SetupFontFiles() {
  std::vector<std::string> files;
  for (const char* package : kFontPackages) {
    const std::string listing = testpdf::RunCapture({"dpkg-query", "-L", package});
    size_t start = 0;
    // An empty listing adds no files and raises no error here; a shortage shows only in the
    // caller's minimum count.
    while (start < listing.size()) {
      size_t end = listing.find('\n', start);
      // A last line without a newline ends at the end of the listing; |start| then becomes size()
      // + 1, which ends the loop.
      if (end == std::string::npos)
        end = listing.size();
      const std::string line = listing.substr(start, end - start);
      start = end + 1;
      // Searching backwards from position 0 can only match at the start, so this is a prefix test.
      // Other files of the packages, such as directories and documentation, drop out here.
      if (line.rfind("/usr/share/fonts/", 0) == 0 &&
          (EndsWith(line, ".ttf") || EndsWith(line, ".ttc") || EndsWith(line, ".otf")))
        files.push_back(line);
    }
  }
  return files;
}

// The program's advance of |glyph| in 1/1000 em, as FreeType gives it unscaled.
int Advance(FT_Face face, uint32_t glyph) {
  // FreeType returns nonzero on failure. The -1 then shows up as a mismatch unless a dictionary
  // states that same width.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH))
    return -1;
  const FT_Pos advance = face->glyph->metrics.horiAdvance;
  // The division truncates, and widths are compared exactly: 1251 units of 2048 per em give
  // 1251000 / 2048 = 610.8, so 610. A face with no em size keeps its raw advance, which avoids
  // dividing by zero.
  return face->units_per_EM ? static_cast<int>(advance * 1000 / face->units_per_EM)
                            : static_cast<int>(advance);
}

// Glyph -> width as a "W" array states it.
std::map<uint32_t, int> ReadW(const CPDF_Array* w) {
  std::map<uint32_t, int> widths;
  // An entry is either "c [w1 w2 ...]", two items long, or "first last w", three items long; the
  // item after the first number tells which. "3 5 500 7 [ 600 ]" gives 500 to glyphs 3, 4 and 5,
  // steps to index 3, then gives 600 to glyph 7. A null array yields an empty map, so the caller
  // counts each glyph as missing.
  for (size_t i = 0; w && i < w->size();) {
    const uint32_t first = static_cast<uint32_t>(w->GetIntegerAt(i));
    if (const CPDF_Array* run = w->GetArrayAt(i + 1)) {
      for (size_t k = 0; k < run->size(); ++k)
        widths[first + static_cast<uint32_t>(k)] = run->GetIntegerAt(k);
      i += 2;
    } else {
      const uint32_t last = static_cast<uint32_t>(w->GetIntegerAt(i + 1));
      // The second condition caps a range at 65536 glyphs. Without it a |last| of 0xFFFFFFFF would
      // never end the loop, since |g| wraps before it can exceed that.
      for (uint32_t g = first; g <= last && g - first < 0x10000; ++g)
        widths[g] = w->GetIntegerAt(i + 2);
      i += 3;
    }
  }
  return widths;
}

std::vector<FPDF_WCHAR> Utf16(const std::u16string& text) {
  std::vector<FPDF_WCHAR> out(text.begin(), text.end());
  // FPDFText_SetText takes no length and reads up to this zero.
  out.push_back(0);
  return out;
}

std::string Utf8(const std::u16string& text) {
  std::string out;
  // Each unit is encoded by itself, so |text| must hold no surrogate pairs; the samples in this
  // test stay below U+10000. U+00E9 becomes C3 A9, and U+4E2D becomes E4 B8 AD.
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Readers choose their own spaces, line ends and page breaks, so extracted text is compared with
// these removed from both sides.
std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\n' && c != '\t' && c != '\f' && c != '\r')
      out += c;
  }
  return out;
}

// Up to |count| characters of |candidates| that the face maps to a glyph.
std::u16string Sample(FT_Face face, const std::u16string& candidates, size_t count) {
  std::u16string out;
  // Earlier candidates win once |count| is reached. Of the wide list below, a face with only the
  // Latin characters keeps "Wide", the two accented letters and all ten of the tail, 16 in total;
  // a face with everything stops before the second Chinese character.
  for (char16_t c : candidates) {
    if (out.size() < count && FT_Get_Char_Index(face, c))
      out += c;
  }
  return out;
}

FPDF_PAGEOBJECT TextLine(FPDF_DOCUMENT doc, FPDF_FONT font, const std::u16string& text, float y) {
  FPDF_PAGEOBJECT object = FPDFPageObj_CreateTextObj(doc, font, 12);
  const std::vector<FPDF_WCHAR> t = Utf16(text);
  // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function returning
  // void.
  EXPECT_TRUE(FPDFText_SetText(object, t.data()));
  FPDFPageObj_Transform(object, 1, 0, 0, 1, 10, y);
  return object;
}

// The face reads straight from |data| without copying it, so the string must outlive this object.
// Index 0 opens the first font of a collection.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit FreeTypeFace(const std::string& data) {
    if (FT_Init_FreeType(&library) == 0 &&
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()),
                           static_cast<FT_Long>(data.size()), 0, &face) != 0) {
      face = nullptr;
    }
    if (face && !face->charmap)
      FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  }
  ~FreeTypeFace() {
    // The face goes first: FT_Done_FreeType also destroys the faces still open in its library, so
    // the reverse order would free this one twice.
    if (face)
      FT_Done_Face(face);
    if (library)
      FT_Done_FreeType(library);
  }
};

// Checks one font file; returns the number of glyphs compared.
void CheckFontFile(const std::string& file) {
  const std::string data = testpdf::ReadFile(file);
  ASSERT_FALSE(data.empty());
  FreeTypeFace ft(data);
  ASSERT_TRUE(ft.face);
  const bool cff = !strcmp(FT_Get_Font_Format(ft.face), "CFF");

  FPDF_DOCUMENT doc = FPDF_CreateNewDocument();
  FPDF_PAGE page = FPDFPage_New(doc, 0, 600, 100);
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
  const uint32_t size = static_cast<uint32_t>(data.size());
  // Both loads pass the TrueType type even for a CFF program. The subtype checks further down
  // therefore hold only if the loader goes by the program itself.
  FPDF_FONT composite = FPDFText_LoadFont(doc, bytes, size, FPDF_FONT_TRUETYPE, 1, nullptr, 0);
  FPDF_FONT simple = FPDFText_LoadFont(doc, bytes, size, FPDF_FONT_TRUETYPE, 0, nullptr, 0);
  ASSERT_TRUE(composite);
  ASSERT_TRUE(simple);

  // Widths: every glyph the charmap reaches, as the composite font's W states it.
  const CPDF_Dictionary* type0 = CPDFFontFromFPDFFont(composite)->GetFontDict();
  // A composite font keeps its widths and descriptor in its descendant, not in the Type0
  // dictionary.
  const CPDF_Dictionary* cid = type0->GetArrayFor("DescendantFonts")->GetDictAt(0);
  const std::map<uint32_t, int> w = ReadW(cid->GetArrayFor("W"));
  int wrong = 0, missing = 0, compared = 0;
  std::string first_fault;
  FT_UInt glyph = 0;
  // FreeType sets |glyph| to 0 when the charmap is exhausted. The loop walks character codes, so a
  // glyph reached by several codes is compared once for each. Looking up W by glyph index relies
  // on the composite font's CIDs being glyph numbers.
  for (FT_ULong code = FT_Get_First_Char(ft.face, &glyph); glyph != 0 && code <= 0x10FFFF;
       code = FT_Get_Next_Char(ft.face, code, &glyph)) {
    const int advance = Advance(ft.face, glyph);
    auto it = w.find(glyph);
    ++compared;
    if (it == w.end()) {
      ++missing;
    } else if (it->second != advance) {
      ++wrong;
    } else {
      // Only a missing or differing width goes on to the message below, which keeps the first such
      // case.
      continue;
    }
    if (first_fault.empty()) {
      first_fault = "U+" + std::to_string(code) + " glyph " + std::to_string(glyph) + ": W " +
                    (it == w.end() ? std::string("none") : std::to_string(it->second)) + ", font " +
                    std::to_string(advance);
    }
  }
  EXPECT_EQ(wrong, 0) << first_fault;
  EXPECT_EQ(missing, 0) << first_fault;
  // A face whose charmap reaches no glyph would otherwise pass with nothing checked.
  EXPECT_GT(compared, 0);

  // The simple font's Widths, code by code.
  const CPDF_Dictionary* simple_dict = CPDFFontFromFPDFFont(simple)->GetFontDict();
  const CPDF_Array* widths = simple_dict->GetArrayFor("Widths");
  const int first_char = simple_dict->GetIntegerFor("FirstChar");
  ASSERT_TRUE(widths);
  for (size_t i = 0; i < widths->size(); ++i) {
    // Entry i belongs to code FirstChar + i, read here as a Unicode value: with FirstChar 32,
    // entry 33 is code 65, 'A'. Codes the face does not map must have width 0.
    const FT_UInt g = FT_Get_Char_Index(ft.face, first_char + static_cast<FT_ULong>(i));
    EXPECT_EQ(widths->GetIntegerAt(i), g ? Advance(ft.face, g) : 0) << "code " << first_char + i;
  }

  // The program under the key of its kind.
  const char* key = cff ? "FontFile3" : "FontFile2";
  for (const CPDF_Dictionary* font : {cid, simple_dict}) {
    const CPDF_Stream* program = font->GetDictFor("FontDescriptor")->GetStreamFor(key);
    ASSERT_TRUE(program) << key;
    // FontFile3 can hold several program formats, so its stream must name the one it has;
    // FontFile2 needs no such name.
    if (cff) {
      EXPECT_EQ(program->GetDict()->GetNameFor("Subtype"), "OpenType");
    }
  }
  EXPECT_EQ(cid->GetNameFor("Subtype"), cff ? "CIDFontType0" : "CIDFontType2");
  EXPECT_EQ(simple_dict->GetNameFor("Subtype"), cff ? "Type1" : "TrueType");

  // Text in both fonts, read by poppler and MuPDF.
  const std::u16string wide =
      Sample(ft.face,
             u"Wide\u00e9\u00df\u0e3f\u03a9\u03bc\u03ad\u03b3\u03b1\u0416\u0443\u043a\u4e2d\u6587"
             u"AVTaQz0369",
             16);
  const std::u16string ascii = Sample(ft.face, u"SimpleABCxyz", 12);
  // A symbol font draws its own glyphs for these codes (a Dingbats program names them a1,
  // a2, ...): no reader extracts letters from them.
  bool letters = true;
  // The comparison works because a Latin letter's usual glyph name is the letter itself. Digits or
  // punctuation, with names such as "zero", would clear the flag for an ordinary font, so the
  // sample must stay letters only. A face without glyph names counts as having letters.
  for (char16_t c : ascii) {
    char name[64] = {};
    if (FT_HAS_GLYPH_NAMES(ft.face) &&
        (FT_Get_Glyph_Name(ft.face, FT_Get_Char_Index(ft.face, c), name, sizeof(name)) ||
         name != std::string(1, static_cast<char>(c)))) {
      letters = false;
    }
  }
  // An empty sample would make the searches below succeed trivially, since an empty string is
  // found in any text.
  ASSERT_FALSE(wide.empty());
  ASSERT_FALSE(ascii.empty());
  FPDFPage_InsertObject(page, TextLine(doc, composite, wide, 60), 0);
  FPDFPage_InsertObject(page, TextLine(doc, simple, ascii, 20), 0);
  // The inserted objects reach the page's content stream only through this call, so it has to come
  // before saving.
  ASSERT_TRUE(FPDFPage_GenerateContent(page, 0));
  const std::string saved = testpdf::SaveToString(doc);
  FPDF_ClosePage(page);
  FPDFFont_Close(composite);
  FPDFFont_Close(simple);
  // The dictionary pointers taken above belong to this document and must not be used after it
  // closes; the remaining checks work from |saved|.
  FPDF_CloseDocument(doc);
  ASSERT_FALSE(saved.empty());

  // The engine reads its own file back: the composite line's text.
  {
    // The document reads from |saved| while it is open, so the buffer has to stay unchanged until
    // it is closed.
    FPDF_DOCUMENT reopened = FPDF_LoadMemDocument64(saved.data(), saved.size(), nullptr);
    ASSERT_TRUE(reopened);
    FPDF_PAGE p = FPDF_LoadPage(reopened, 0);
    FPDF_TEXTPAGE tp = FPDFText_LoadPage(p);
    std::u16string read;
    for (int i = 0; i < FPDFText_CountChars(tp); ++i)
      read += static_cast<char16_t>(FPDFText_GetUnicode(tp, i));
    // A search rather than an equality, because the page also carries the simple font's line.
    EXPECT_NE(read.find(wide), std::u16string::npos);
    FPDFText_ClosePage(tp);
    FPDF_ClosePage(p);
    FPDF_CloseDocument(reopened);
  }

  testpdf::TempDir dir;
  const std::string path = dir.File("fonts.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, saved));
  int code = -1;
  const std::string fonts = testpdf::RunCapture({"pdffonts", path}, &code);
  EXPECT_EQ(code, 0) << fonts;
  EXPECT_EQ(fonts.find("Mismatch"), std::string::npos) << fonts;
  // Leaving off the first letter matches both "Error" and "error".
  EXPECT_EQ(fonts.find("rror"), std::string::npos) << fonts;
  // The composite line sits at y 60 and the simple one at y 20, so readers going from top to
  // bottom give them in this order. For a symbol font only the composite line is expected, and the
  // checks below search for it instead of comparing the whole output.
  const std::string want = WithoutBlanks(Utf8(wide) + (letters ? Utf8(ascii) : ""));
  const std::string poppler =
      testpdf::RunCapture({"pdftotext", "-q", "-enc", "UTF-8", path, "-"}, &code, false);
  EXPECT_EQ(code, 0);
  if (letters)
    EXPECT_EQ(WithoutBlanks(poppler), want);
  else
    EXPECT_NE(WithoutBlanks(poppler).find(want), std::string::npos) << poppler;
  const std::string mupdf =
      testpdf::RunCapture({"mutool", "draw", "-q", "-F", "txt", "-o", "-", path}, &code, false);
  EXPECT_EQ(code, 0);
  if (letters)
    EXPECT_EQ(WithoutBlanks(mupdf), want);
  else
    EXPECT_NE(WithoutBlanks(mupdf).find(want), std::string::npos) << mupdf;
}

// The W writer's runs: consecutive glyphs only; equal widths as c d w, others as c [...].
TEST(EmbeddedFonts, WidthRunsCoverConsecutiveGlyphsOnly) {
  // The unequal run shows that an equal tail is not split off: 10 20 20 stays one list. The pair
  // before a gap shows the choice made per run, with 10 and 11 as a list and 20 and 21 as a range.
  const struct {
    const char* name;
    std::map<uint32_t, uint32_t> widths;
    const char* written;
  } cases[] = {
      {"equal run and a lone glyph after a gap",
       {{3, 500}, {4, 500}, {5, 500}, {7, 600}},
       "[ 3 5 500 7 [ 600 ] ]"},
      {"one glyph", {{1, 10}}, "[ 1 [ 10 ] ]"},
      {"unequal run", {{1, 10}, {2, 20}, {3, 20}}, "[ 1 [ 10 20 20 ] ]"},
      {"two glyphs apart keep their own widths", {{1, 5}, {3, 7}}, "[ 1 [ 5 ] 3 [ 7 ] ]"},
      {"a pair then a gap", {{10, 1}, {11, 2}, {20, 3}, {21, 3}}, "[ 10 [ 1 2 ] 20 21 3 ]"},
      {"nothing", {}, "[ ]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto array = pdfium::MakeRetain<CPDF_Array>();
    ZuAppendCidWidths(array.Get(), c.widths);
    std::string text;
    // A std::function, since the lambda has to call itself by name for the nested arrays.
    std::function<void(const CPDF_Array*)> write = [&](const CPDF_Array* a) {
      text += "[ ";
      for (size_t i = 0; i < a->size(); ++i) {
        if (const CPDF_Array* inner = a->GetArrayAt(i))
          write(inner);
        else
          text += std::to_string(a->GetIntegerAt(i)) + " ";
      }
      text += "] ";
    };
    write(array.Get());
    // Each token is written with a space after it; this drops the last one, so an empty array
    // reads "[ ]".
    text.pop_back();
    EXPECT_EQ(text, c.written);
  }
}

TEST(EmbeddedFonts, EveryInstalledFontKeepsItsWidthsAndReadsBackInOtherReaders) {
  const std::vector<std::string> files = SetupFontFiles();
  // Without a lower bound the test would pass when no font file was found.
  ASSERT_GE(files.size(), 30u);
  bool math = false;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    math = math || EndsWith(file, "DejaVuMathTeXGyre.ttf");
    // A fatal assertion inside returns only from that call, so the remaining files are still
    // checked, and the trace names the file that failed.
    CheckFontFile(file);
  }
  EXPECT_TRUE(math);
}

}  // namespace
