// The subsets written for the fonts the program embeds: each keeps the glyphs that the
// document's content draws in it, however the content reaches the font (arrays of strings,
// a state restored after a nested one, text after inline image data, a form XObject), keeps
// the numbers of the glyphs, and leaves whole what a default appearance names and what came
// with the file.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "fpdf_edit.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/doc/system_fonts.h"

namespace {

struct Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  explicit Face(const std::string& data) {
    FT_Init_FreeType(&library);
    FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.data()),
                       static_cast<FT_Long>(data.size()), 0, &face);
  }
  ~Face() {
    if (face)
      FT_Done_Face(face);
    FT_Done_FreeType(library);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  // Whether glyph |gid| has an outline.
  bool Draws(uint32_t gid) const {
    return face && !FT_Load_Glyph(face, gid, FT_LOAD_NO_SCALE) && face->glyph->outline.n_points > 0;
  }
};

// The hexadecimal string of the two-byte code of |c| in |font|.
std::string Code(FPDF_FONT font, wchar_t c) {
  char buffer[8];
  snprintf(buffer, sizeof(buffer), "<%04X>", CPDFFontFromFPDFFont(font)->CharCodeFromUnicode(c));
  return buffer;
}

std::string Data(const CPDF_Stream* stream) {
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  acc->LoadAllDataFiltered();
  return std::string(reinterpret_cast<const char*>(acc->GetSpan().data()), acc->GetSpan().size());
}

CPDF_Stream* NewStream(CPDF_Document* doc, const std::string& data) {
  return doc->NewIndirect<CPDF_Stream>(
      pdfium::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()),
      doc->New<CPDF_Dictionary>());
}

// The font /F1 of the first page of |pdf|: its descriptor's FontName and its program.
struct SavedFont {
  std::string name;
  std::string program;
};
SavedFont FontOf(const std::string& pdf) {
  SavedFont out;
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument(pdf.data(), static_cast<int>(pdf.size()), nullptr);
  if (!doc)
    return out;
  CPDF_Document* engine = CPDFDocumentFromFPDFDocument(doc);
  const CPDF_Dictionary* page = engine->GetPageDictionary(0);
  const CPDF_Dictionary* font =
      page ? page->GetDictFor("Resources")->GetDictFor("Font")->GetDictFor("F1") : nullptr;
  const CPDF_Dictionary* cid = font ? font->GetArrayFor("DescendantFonts")->GetDictAt(0) : nullptr;
  const CPDF_Dictionary* descriptor = cid ? cid->GetDictFor("FontDescriptor") : nullptr;
  if (descriptor) {
    out.name = descriptor->GetNameFor("FontName").c_str();
    out.program = Data(descriptor->GetStreamFor("FontFile2"));
  }
  FPDF_CloseDocument(doc);
  return out;
}

bool Tagged(const std::string& name) {
  if (name.size() < 7 || name[6] != '+')
    return false;
  for (int i = 0; i < 6; ++i) {
    if (name[i] < 'A' || name[i] > 'Z')
      return false;
  }
  return true;
}

TEST(FontSubset, KeepsTheGlyphsTheContentDrawsWhereverItDrawsThem) {
  const std::string dejavu = systemfonts::FontData("DejaVu Sans");
  ASSERT_FALSE(dejavu.empty());
  const Face whole(dejavu);
  struct Case {
    const char* what;
    // Content of the page, with @A and @B standing for the codes of 'A' and 'B' in /F1; /F2
    // is a standard font, /X1 a form whose own resources name /F1.
    std::string content;
    std::string form;
    bool a, b;  // glyphs the subset must draw
    bool subset;
    bool form_resources = true;  // else the form draws with the page's resources
    bool untyped_page = false;   // a page tree that leaves out the page's type
  };
  const Case cases[] = {
      {"a string shown", "BT /F1 12 Tf 10 10 Td @A Tj ET", "", true, false, true},
      {"strings of an array", "BT /F1 12 Tf 10 10 Td [@A -120 @B] TJ ET", "", true, true, true},
      {"the next line's string", "BT /F1 12 Tf 14 TL 10 10 Td @B ' ET", "", false, true, true},
      {"a font set in a nested state restored after it",
       "BT /F1 12 Tf ET q BT /F2 12 Tf ET Q BT 10 10 Td @A Tj ET", "", true, false, true},
      {"text after inline image data that would open a string",
       "q BI /W 4 /H 1 /BPC 8 /CS /G ID \x01(\x02 EI Q BT /F1 12 Tf 10 10 Td @B Tj ET", "", false,
       true, true},
      {"a form's text", "q /X1 Do Q", "BT /F1 12 Tf 10 10 Td @A Tj ET", true, false, true},
      {"the text of a form without resources of its own", "q /X1 Do Q",
       "BT /F1 12 Tf 10 10 Td @B Tj ET", false, true, true, false},
      {"a page without its type", "BT /F1 12 Tf 10 10 Td @A Tj ET", "", true, false, true, true,
       true},
      {"a font a default appearance names", "BT /F1 12 Tf 10 10 Td @A Tj ET", "", true, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FPDF_DOCUMENT doc = FPDF_CreateNewDocument();
    ASSERT_TRUE(doc);
    FPDF_PAGE page = FPDFPage_New(doc, 0, 300, 300);
    FPDF_FONT font =
        FPDFText_LoadFont(doc, reinterpret_cast<const uint8_t*>(dejavu.data()),
                          static_cast<uint32_t>(dejavu.size()), FPDF_FONT_TRUETYPE, 1, "f", 1);
    ASSERT_TRUE(font);
    CPDF_Document* engine = CPDFDocumentFromFPDFDocument(doc);
    const uint32_t font_number = CPDFFontFromFPDFFont(font)->GetFontDict()->GetObjNum();
    auto codes = [&](std::string text) {
      for (const auto& [mark, code] :
           {std::pair<std::string, std::string>{"@A", Code(font, L'A')},
            std::pair<std::string, std::string>{"@B", Code(font, L'B')}}) {
        for (size_t at = 0; (at = text.find(mark, at)) != std::string::npos;)
          text.replace(at, mark.size(), code);
      }
      return text;
    };
    CPDF_Dictionary* page_dict = engine->GetPageDictionary(0);
    if (c.untyped_page)
      page_dict->RemoveFor("Type");
    CPDF_Dictionary* resources = page_dict->SetNewFor<CPDF_Dictionary>("Resources");
    CPDF_Dictionary* fonts = resources->SetNewFor<CPDF_Dictionary>("Font");
    fonts->SetNewFor<CPDF_Reference>("F1", engine, font_number);
    CPDF_Dictionary* helvetica = engine->NewIndirect<CPDF_Dictionary>();
    helvetica->SetNewFor<CPDF_Name>("Type", "Font");
    helvetica->SetNewFor<CPDF_Name>("Subtype", "Type1");
    helvetica->SetNewFor<CPDF_Name>("BaseFont", "Helvetica");
    fonts->SetNewFor<CPDF_Reference>("F2", engine, helvetica->GetObjNum());
    if (!c.form.empty()) {
      CPDF_Stream* form = NewStream(engine, codes(c.form));
      form->GetDict()->SetNewFor<CPDF_Name>("Type", "XObject");
      form->GetDict()->SetNewFor<CPDF_Name>("Subtype", "Form");
      form->GetDict()->SetRectFor("BBox", CFX_FloatRect(0, 0, 300, 300));
      if (c.form_resources) {
        form->GetDict()
            ->SetNewFor<CPDF_Dictionary>("Resources")
            ->SetNewFor<CPDF_Dictionary>("Font")
            ->SetNewFor<CPDF_Reference>("F1", engine, font_number);
      }
      resources->SetNewFor<CPDF_Dictionary>("XObject")->SetNewFor<CPDF_Reference>(
          "X1", engine, form->GetObjNum());
      // The page names the font in its resources but draws nothing in it itself.
    }
    page_dict->SetNewFor<CPDF_Reference>("Contents", engine,
                                         NewStream(engine, codes(c.content))->GetObjNum());
    if (!c.subset) {
      CPDF_Dictionary* form = engine->NewIndirect<CPDF_Dictionary>();
      form->SetNewFor<CPDF_Dictionary>("DR")
          ->SetNewFor<CPDF_Dictionary>("Font")
          ->SetNewFor<CPDF_Reference>("F1", engine, font_number);
      form->SetNewFor<CPDF_Array>("Fields");
      CPDF_Dictionary* field = engine->NewIndirect<CPDF_Dictionary>();
      field->SetNewFor<CPDF_String>("DA", "/F1 0 Tf 0 g", false);
      form->GetArrayFor("Fields")->AppendNew<CPDF_Reference>(engine, field->GetObjNum());
      engine->GetRoot()->SetNewFor<CPDF_Reference>("AcroForm", engine, form->GetObjNum());
    }
    const uint32_t gid_a = CPDFFontFromFPDFFont(font)->CharCodeFromUnicode(L'A');
    const uint32_t gid_b = CPDFFontFromFPDFFont(font)->CharCodeFromUnicode(L'B');
    const std::string saved = testpdf::SaveToString(doc);
    FPDFFont_Close(font);
    FPDF_ClosePage(page);
    FPDF_CloseDocument(doc);

    const SavedFont written = FontOf(saved);
    ASSERT_FALSE(written.program.empty());
    EXPECT_EQ(Tagged(written.name), c.subset) << written.name;
    EXPECT_EQ(written.program.size() < dejavu.size() / 4, c.subset) << written.program.size();
    const Face face(written.program);
    ASSERT_TRUE(face.face);
    // Glyph numbers are kept: the content's codes name the same glyphs.
    EXPECT_EQ(face.Draws(gid_a), c.a);
    EXPECT_EQ(face.Draws(gid_b), c.b);
    EXPECT_TRUE(whole.Draws(gid_a) && whole.Draws(gid_b));

    // Saved again, the subset that came with the file is written as it is.
    if (c.subset) {
      FPDF_DOCUMENT again =
          FPDF_LoadMemDocument(saved.data(), static_cast<int>(saved.size()), nullptr);
      ASSERT_TRUE(again);
      const std::string resaved = testpdf::SaveToString(again);
      FPDF_CloseDocument(again);
      const SavedFont rewritten = FontOf(resaved);
      EXPECT_EQ(rewritten.name, written.name);
      EXPECT_EQ(rewritten.program, written.program);
    }
  }
}

}  // namespace
