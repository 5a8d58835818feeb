// The engine's appearances of text, combo-box and list-box widgets without one: borders
// from BS or from the Border array with its corner radii, whole dash lists, comb
// dividers, password text, selected list items, and field text in scripts that the
// field's font can't show.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "core/fpdfdoc/cpdf_generateap.h"
#include "fpdf_flatten.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {
namespace {

// A document with one 300 by 200 page and one widget (object 10) of Rect [0 0 100 20],
// border colour blue, in the field "f" with the entries |entries|. The form's DA is
// Helvetica 12 in black.
std::string FormDocument(const std::string& entries, bool need_appearances = false) {
  testpdf::Builder b;
  b.Object(1, std::string("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] "
                          "/DR << /Font << /Helv 8 0 R >> >> /DA (/Helv 12 Tf 0 g)") +
                  (need_appearances ? " /NeedAppearances true" : "") + " >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [10 0 R] >>");
  b.Object(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  b.Object(10,
           "<< /Type /Annot /Subtype /Widget /P 3 0 R /T (f) /Rect [0 0 100 20] "
           "/MK << /BC [0 0 1] >> " +
               entries + " >>");
  return b.Build();
}

CPDF_Dictionary* Widget(const MemDoc& doc) {
  return doc.engine()->GetOrParseIndirectObject(10)->AsDictionary();
}

// The content that the engine generates for the widget of FormDocument(|entries|).
std::string GeneratedContent(const std::string& entries,
                             CPDF_GenerateAP::FormType type = CPDF_GenerateAP::kTextField) {
  MemDoc doc(FormDocument(entries));
  EXPECT_TRUE(doc.get());
  if (!doc.get())
    return std::string();
  CPDF_GenerateAP::GenerateFormAP(doc.engine(), Widget(doc), type);
  return NormalAP(reinterpret_cast<FPDF_ZU_ANNOTATION>(Widget(doc)));
}

struct ContentCase {
  const char* name;
  const char* entries;
  const char* content;
};

// Empty text fields: the content is the border and, for comb fields, the dividers.
TEST(FormAppearance, BordersOfEmptyTextFields) {
  const std::vector<ContentCase> cases = {
      {"no BS and no Border: square solid of width 1", "/FT /Tx",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"Border [0 0 1]: square solid", "/FT /Tx /Border [0 0 1]",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"empty Border: width 1, no radii", "/FT /Tx /Border []",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"Border [0 0 3]: width 3", "/FT /Tx /Border [0 0 3]",
       "q\n0 0 1 rg\n0 0 100 20 re\n3 3 94 14 re\nf*\nQ\n"},
      {"Border [4 4 2]: rounded, width 2, inset by 1, radii 4", "/FT /Tx /Border [4 4 2]",
       "q\n0 0 1 RG\n2 w 95 19 m 97 19 99 17 99 15 c 99 5 l 99 3 97 1 95 1 c 5 1 l 3 1 1 3 1 5 "
       "c 1 15 l 1 17 3 19 5 19 c h S\nQ\n"},
      {"Border [5]: width 1, horizontal radius 5, vertical radius 0", "/FT /Tx /Border [5]",
       "q\n0 0 1 RG\n1 w 94.5 19.5 m 97 19.5 99.5 19.5 99.5 19.5 c 99.5 0.5 l 99.5 0.5 97 0.5 "
       "94.5 0.5 c 5.5 0.5 l 3 0.5 0.5 0.5 0.5 0.5 c 0.5 19.5 l 0.5 19.5 3 19.5 5.5 19.5 c h "
       "S\nQ\n"},
      {"Border entries that are no numbers read as 0", "/FT /Tx /Border [/X 4 2]",
       "q\n0 0 1 RG\n2 w 99 19 m 99 19 99 17 99 15 c 99 5 l 99 3 99 1 99 1 c 1 1 l 1 1 1 3 1 5 "
       "c 1 15 l 1 17 1 19 1 19 c h S\nQ\n"},
      {"BS ignores Border", "/FT /Tx /BS << /W 1 >> /Border [4 4 2]",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"BS W 2 S D D [2 1 4]: every dash value, phase 0", "/FT /Tx /BS << /W 2 /S /D /D [2 1 4] >>",
       "q\n0 0 1 RG\n2 w [2 1 4 ] 0 d\n1 1 m\n1 19 l\n99 19 l\n99 1 l\n1 1 l S\nQ\n"},
      {"fractional dashes", "/FT /Tx /BS << /W 1 /S /D /D [1.5 0.25] >>",
       "q\n0 0 1 RG\n1 w [1.5 0.25 ] 0 d\n0.5 0.5 m\n0.5 19.5 l\n99.5 19.5 l\n99.5 0.5 l\n0.5 "
       "0.5 l S\nQ\n"},
      {"dashed without D: [3 0]", "/FT /Tx /BS << /W 1 /S /D >>",
       "q\n0 0 1 RG\n1 w [3 0 ] 0 d\n0.5 0.5 m\n0.5 19.5 l\n99.5 19.5 l\n99.5 0.5 l\n0.5 0.5 l "
       "S\nQ\n"},
      {"dashed with an empty D: [3 0]", "/FT /Tx /BS << /W 1 /S /D /D [] >>",
       "q\n0 0 1 RG\n1 w [3 0 ] 0 d\n0.5 0.5 m\n0.5 19.5 l\n99.5 19.5 l\n99.5 0.5 l\n0.5 0.5 l "
       "S\nQ\n"},
      {"beveled doubles the width", "/FT /Tx /BS << /W 1 /S /B >>",
       "q\n1 g\n1 1 m\n1 19 l\n99 19 l\n98 18 l\n2 18 l\n2 2 l f\n0.5 g\n99 19 m\n99 1 l\n1 1 "
       "l\n2 2 l\n98 2 l\n98 18 l f\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re f*\nQ\n"},
      {"an unknown style letter is solid", "/FT /Tx /BS << /W 1 /S /X >>",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"width 0 draws no border", "/FT /Tx /Border [4 4 0]", ""},
      {"comb of MaxLen 4, solid: three dividers in the body",
       "/FT /Tx /Ff 16777216 /MaxLen 4 /Border [0 0 1]",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\nq\n1 w\n0 0 1 RG\n 0 J 0 j\n25.5 1 "
       "m\n25.5 19 l S\n50 1 m\n50 19 l S\n74.5 1 m\n74.5 19 l S\nQ\n"},
      {"comb of MaxLen 2, dashed", "/FT /Tx /Ff 16777216 /MaxLen 2 /BS << /W 1 /S /D >>",
       "q\n0 0 1 RG\n1 w [3 0 ] 0 d\n0.5 0.5 m\n0.5 19.5 l\n99.5 19.5 l\n99.5 0.5 l\n0.5 0.5 l "
       "S\nQ\nq\n1 w\n0 0 1 RG\n\n[3 3 ] 0 d\n50 1 m\n50 19 l S\nQ\n"},
      {"comb of rounded border", "/FT /Tx /Ff 16777216 /MaxLen 2 /Border [4 4 2]",
       "q\n0 0 1 RG\n2 w 95 19 m 97 19 99 17 99 15 c 99 5 l 99 3 97 1 95 1 c 5 1 l 3 1 1 3 1 5 "
       "c 1 15 l 1 17 3 19 5 19 c h S\nQ\nq\n2 w\n0 0 1 RG\n 0 J 0 j\n50 2 m\n50 18 l S\nQ\n"},
      {"comb, beveled: no dividers", "/FT /Tx /Ff 16777216 /MaxLen 4 /BS << /W 1 /S /B >>",
       "q\n1 g\n1 1 m\n1 19 l\n99 19 l\n98 18 l\n2 18 l\n2 2 l f\n0.5 g\n99 19 m\n99 1 l\n1 1 "
       "l\n2 2 l\n98 2 l\n98 18 l f\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re f*\nQ\n"},
      {"comb of MaxLen 0: no dividers", "/FT /Tx /Ff 16777216 /MaxLen 0",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"comb of negative MaxLen: no dividers", "/FT /Tx /Ff 16777216 /MaxLen -3",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"comb without MaxLen: no dividers", "/FT /Tx /Ff 16777216",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"comb and password: no dividers", "/FT /Tx /Ff 16785408 /MaxLen 4",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
      {"comb and file select: no dividers", "/FT /Tx /Ff 17825792 /MaxLen 4",
       "q\n0 0 1 rg\n0 0 100 20 re\n1 1 98 18 re\nf*\nQ\n"},
  };
  for (const ContentCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GeneratedContent(c.entries), c.content);
  }
}

TEST(FormAppearance, CombDividersNeedABorderColour) {
  MemDoc doc(FormDocument("/FT /Tx /Ff 16777216 /MaxLen 4"));
  CPDF_Dictionary* widget = Widget(doc);
  widget->RemoveFor("MK");
  CPDF_GenerateAP::GenerateFormAP(doc.engine(), widget, CPDF_GenerateAP::kTextField);
  EXPECT_EQ(NormalAP(reinterpret_cast<FPDF_ZU_ANNOTATION>(widget)), "");
}

// The number of times |part| occurs in |text|.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(FormAppearance, CombCellsGetOneCharacterEach) {
  // A comb field writes each character at its own cell; without the cells the value is
  // one string.
  const std::string comb = GeneratedContent("/FT /Tx /Ff 16777216 /MaxLen 4 /V (abcd)");
  EXPECT_EQ(Count(comb, " Tj\n"), 4) << comb;
  EXPECT_NE(comb.find("(a) Tj\n"), std::string::npos) << comb;
  EXPECT_NE(comb.find("Q\n/Tx BMC\n"), std::string::npos) << comb;

  for (const char* entries :
       {"/FT /Tx /Ff 16777216 /MaxLen 0 /V (abcd)", "/FT /Tx /Ff 16777216 /MaxLen -1 /V (abcd)"}) {
    SCOPED_TRACE(entries);
    const std::string plain = GeneratedContent(entries);
    EXPECT_NE(plain.find("(abcd) Tj\n"), std::string::npos) << plain;
    EXPECT_EQ(plain.find(" m\n"), std::string::npos) << plain;
  }

  // MaxLen limits a field that is no comb.
  const std::string limited = GeneratedContent("/FT /Tx /MaxLen 2 /V (abcd)");
  EXPECT_NE(limited.find("(ab) Tj\n"), std::string::npos) << limited;
}

TEST(FormAppearance, PasswordFieldsShowAsterisks) {
  for (const char* entries :
       {"/FT /Tx /Ff 8192 /V (abc)", "/FT /Tx /Ff 16785408 /MaxLen 4 /V (abc)"}) {
    SCOPED_TRACE(entries);
    const std::string content = GeneratedContent(entries);
    EXPECT_NE(content.find("(***) Tj\n"), std::string::npos) << content;
    EXPECT_EQ(content.find("abc"), std::string::npos) << content;
  }
}

TEST(FormAppearance, SelectedListItemsAreBlueWithWhiteText) {
  const std::string content = GeneratedContent(
      "/FT /Ch /DA (/Helv 5 Tf 0 g) /Opt [(one) [(2) (two)] (three)] /I [1] /V (2)",
      CPDF_GenerateAP::kListBox);
  // One selected item: its background, then its text in white; the others in the DA
  // colour.
  EXPECT_EQ(Count(content, "0.192157 0.266667 0.439216 rg\n"), 1) << content;
  EXPECT_NE(content.find(" re f\nQ\nBT\n1 g\n"), std::string::npos) << content;
  EXPECT_EQ(Count(content, "BT\n0 g\n"), 2) << content;
  EXPECT_LT(content.find("(one)"), content.find("0.192157"));
  EXPECT_LT(content.find("0.192157"), content.find("(two)"));
  EXPECT_EQ(content.find("0 0.2 0.443137 rg"), std::string::npos) << content;
  EXPECT_NE(content.find("/Tx BMC\nq\n1 1 98 18 re\nW\nn\n"), std::string::npos) << content;
}

TEST(FormAppearance, ComboBoxKeepsItsButton) {
  const std::string content =
      GeneratedContent("/FT /Ch /Ff 131072 /V (x) /Border [4 4 2]", CPDF_GenerateAP::kComboBox);
  // The field's border is rounded; the button keeps the engine's beveled border.
  EXPECT_EQ(content.rfind("q\n0 0 1 RG\n2 w 95 19 m ", 0), 0u) << content;
  EXPECT_NE(content.find("q\n0.862745 0.862745 0.862745 rg\n85 2 13 16 re f\nQ\nq\n1 g\n"),
            std::string::npos)
      << content;
  EXPECT_NE(content.find("(x) Tj\n"), std::string::npos) << content;
}

// |text| as a PDF hex string in UTF-16BE with a byte-order mark.
std::string HexText(const std::u16string& text) {
  std::string out = "<FEFF";
  char buf[8];
  for (char16_t c : text) {
    snprintf(buf, sizeof(buf), "%04X", static_cast<unsigned>(c));
    out += buf;
  }
  return out + ">";
}

// Renders page 0 of |doc| with its annotations, which makes the engine generate the
// missing field appearances, then flattens them into the page; the saved result.
std::unique_ptr<MemDoc> GenerateAndFlatten(const MemDoc& doc) {
  InkedPixels(doc.get(), 0, 0, 0, 100, 20, true);
  FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
  EXPECT_TRUE(page);
  if (!page)
    return nullptr;
  EXPECT_EQ(FPDFPage_Flatten(page, FLAT_NORMALDISPLAY), FLATTEN_SUCCESS);
  FPDF_ClosePage(page);
  return doc.SaveAndReopen();
}

std::u16string PageText(const MemDoc& doc) {
  FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
  FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
  const int count = FPDFText_CountChars(text);
  std::u16string out(count + 1, u'\0');
  FPDFText_GetText(text, 0, count, reinterpret_cast<unsigned short*>(&out[0]));
  out.resize(count);
  FPDFText_ClosePage(text);
  FPDF_ClosePage(page);
  return out;
}

// The Font dictionary of the widget's normal appearance.
const CPDF_Dictionary* AppearanceFonts(const MemDoc& doc) {
  CPDF_Stream* ap = GetAnnotAPNoFallback(Widget(doc), CPDF_Annot::AppearanceMode::kNormal);
  if (!ap || !ap->GetDict()->GetDictFor("Resources"))
    return nullptr;
  return ap->GetDict()->GetDictFor("Resources")->GetDictFor("Font");
}

struct ScriptCase {
  const char* name;
  std::u16string value;
};

// Values in Greek, Cyrillic and Chinese that Helvetica can't show: the appearance that
// the page load generates (NeedAppearances) draws them in a font that has them, so that
// they render and read back as the value.
TEST(FormAppearance, ValuesInOtherScriptsKeepTheirCharacters) {
  const std::vector<ScriptCase> scripts = {
      {"greek", u"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"},
      {"cyrillic", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
      {"chinese", u"\u4F60\u597D\u4E16\u754C"},
      {"latin and greek", u"Hi \u039A\u03B1\u03BB\u03B7"},
  };
  for (const ScriptCase& s : scripts) {
    const std::string value = HexText(s.value);
    const std::vector<std::pair<const char*, std::string>> fields = {
        {"text field", "/FT /Tx /V " + value},
        {"combo box", "/FT /Ch /Ff 131072 /V " + value},
        {"list box", "/FT /Ch /DA (/Helv 8 Tf 0 g) /Opt [" + value + "] /V " + value},
    };
    for (const auto& field : fields) {
      SCOPED_TRACE(std::string(s.name) + ", " + field.first);
      MemDoc doc(FormDocument(field.second, true));
      ASSERT_TRUE(doc.get());
      std::unique_ptr<MemDoc> flat = GenerateAndFlatten(doc);
      ASSERT_TRUE(flat && flat->get());
      // The field's own font and the one for the other characters.
      const CPDF_Dictionary* fonts = AppearanceFonts(doc);
      ASSERT_TRUE(fonts);
      EXPECT_EQ(fonts->size(), 2u);
      EXPECT_NE(PageText(*flat).find(s.value), std::u16string::npos);
      // The text, left of the combo box's button.
      EXPECT_GT(InkedPixels(flat->get(), 0, 2, 2, 80, 18, false), 0);
    }
  }
}

std::string Utf8(const std::u16string& text) {
  std::string out;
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

std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f')
      out += c;
  }
  return out;
}

// A value that no single code page holds (accented Greek, Cyrillic, CJK, accented Latin):
// the page-load appearance draws it in runs of fonts, one per script, and poppler and
// MuPDF extract every character from the flattened page.
TEST(FormAppearance, MixedScriptValuesKeepEveryCharacter) {
  const std::u16string value =
      u"\u03a9\u03bc\u03ad\u03b3\u03b1 \u0416\u0443\u043a \u4e2d\u6587 \u00c5ngstr\u00f6m";
  const std::string hex = HexText(value);
  const std::vector<std::pair<const char*, std::string>> fields = {
      {"text field", "/FT /Tx /V " + hex},
      {"combo box", "/FT /Ch /Ff 131072 /V " + hex},
      {"list box", "/FT /Ch /DA (/Helv 8 Tf 0 g) /Opt [" + hex + "] /V " + hex},
  };
  for (const auto& field : fields) {
    SCOPED_TRACE(field.first);
    MemDoc doc(FormDocument(field.second + " /Rect [0 0 290 20]", true));
    ASSERT_TRUE(doc.get());
    std::unique_ptr<MemDoc> flat = GenerateAndFlatten(doc);
    ASSERT_TRUE(flat && flat->get());
    const CPDF_Dictionary* fonts = AppearanceFonts(doc);
    ASSERT_TRUE(fonts);
    EXPECT_GE(fonts->size(), 3u);
    testpdf::TempDir dir;
    const std::string path = dir.File("flat.pdf");
    ASSERT_TRUE(testpdf::WriteFile(path, testpdf::SaveToString(flat->get())));
    const std::string want = WithoutBlanks(Utf8(value));
    const std::string poppler =
        testpdf::RunCapture({"pdftotext", "-q", "-enc", "UTF-8", path, "-"}, nullptr, false);
    EXPECT_NE(WithoutBlanks(poppler).find(want), std::string::npos) << poppler;
    const std::string mupdf =
        testpdf::RunCapture({"mutool", "draw", "-q", "-F", "txt", "-o", "-", path}, nullptr, false);
    EXPECT_NE(WithoutBlanks(mupdf).find(want), std::string::npos) << mupdf;
  }
}

TEST(FormAppearance, LatinValuesNeedNoOtherFont) {
  MemDoc doc(FormDocument("/FT /Tx /V (Hello)", true));
  std::unique_ptr<MemDoc> flat = GenerateAndFlatten(doc);
  ASSERT_TRUE(flat && flat->get());
  const CPDF_Dictionary* fonts = AppearanceFonts(doc);
  ASSERT_TRUE(fonts);
  EXPECT_EQ(fonts->size(), 1u);
  EXPECT_TRUE(fonts->KeyExist("Helv"));
  EXPECT_NE(PageText(*flat).find(u"Hello"), std::u16string::npos);
}

}  // namespace
}  // namespace annottest
