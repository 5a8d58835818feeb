// Every 8-bit value of each colour component, set on a comment, a form field and the text of
// a page text box, reads back unchanged after a save and reopen, and after a second one: what
// a save writes must not lose a step on the way back, or a colour would darken on every save.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "pdf/annot/fpdf_zu_field_colors.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace {

using annottest::MemDoc;
using annottest::OnePage;

struct Rgb {
  unsigned r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The colour of item |i| of 256: red takes the value i, green 255 - i and blue 7i mod 256,
// so that over the items every component takes every value.
Rgb colourOf(int p_i) {
  const unsigned v = unsigned(p_i);
  return {v, 255 - v, (v * 7) % 256};
}

constexpr int kItems = 256;

// One kind of object that carries colours: how it is made with a colour in a document, and
// how its colours are read from a (reopened) document, in the order they were made.
struct Carrier {
  const char* name;
  std::function<void(FPDF_DOCUMENT, int, const Rgb&)> make;
  std::function<std::vector<Rgb>(FPDF_DOCUMENT)> read;
};

std::vector<Carrier> carriers() {
  std::vector<Carrier> list;
  for (int type : {FPDFANNOT_COLORTYPE_Color, FPDFANNOT_COLORTYPE_InteriorColor}) {
    list.push_back({type == FPDFANNOT_COLORTYPE_Color ? "comment stroke" : "comment fill",
                    [type](FPDF_DOCUMENT p_doc, int, const Rgb& p_c) {
                      FPDF_ZU_ANNOTATION annot =
                          FPDFDoc_CreatePageAnnot(p_doc, 0, FPDF_ANNOT_SQUARE);
                      ASSERT_TRUE(annot);
                      ASSERT_TRUE(FPDFAnnotDict_SetColor(annot, type, p_c.r, p_c.g, p_c.b, 255));
                    },
                    [type](FPDF_DOCUMENT p_doc) {
                      std::vector<Rgb> colours;
                      for (int i = 0; i < FPDFDoc_GetPageAnnotCount(p_doc, 0); ++i) {
                        Rgb c;
                        unsigned a = 0;
                        FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(p_doc, 0, i);
                        EXPECT_TRUE(FPDFAnnotDict_GetColor(annot, type, &c.r, &c.g, &c.b, &a));
                        colours.push_back(c);
                      }
                      return colours;
                    }});
  }
  // A text field's border (0), background (1) and text colour (2).
  for (int which : {0, 1, 2}) {
    static const char* const names[] = {"field border", "field background", "field text"};
    list.push_back({names[which],
                    [which](FPDF_DOCUMENT p_doc, int, const Rgb& p_c) {
                      FPDF_ZU_ACROFORM_FIELD field = FPDFDoc_CreateField(p_doc, 0, 6);
                      ASSERT_TRUE(field);
                      if (which == 2)
                        ASSERT_TRUE(FPDFField_SetTextColor(p_doc, field, p_c.r, p_c.g, p_c.b));
                      else
                        ASSERT_TRUE(FPDFField_SetMKColor(field, which, 1, p_c.r, p_c.g, p_c.b));
                    },
                    [which](FPDF_DOCUMENT p_doc) {
                      std::vector<Rgb> colours;
                      std::vector<FPDF_ZU_ACROFORM_FIELD> fields(kItems + 1);
                      const int count = FPDFDoc_GetPageWidgets(p_doc, 0, fields.data(), kItems + 1);
                      for (int i = 0; i < count && i <= kItems; ++i) {
                        FPDF_ZU_ACROFORM_FIELD field = fields[i];
                        Rgb c;
                        if (which == 2)
                          EXPECT_TRUE(FPDFField_GetTextColor(p_doc, field, &c.r, &c.g, &c.b));
                        else
                          EXPECT_TRUE(FPDFField_GetMKColor(field, which, &c.r, &c.g, &c.b));
                        colours.push_back(c);
                      }
                      return colours;
                    }});
  }
  // The characters of a text box: text objects with their fill colour in the page content,
  // read back from the page's text as the box's editor reads them.
  auto page = std::make_shared<FPDF_PAGE>(nullptr);
  list.push_back({"text box",
                  [page](FPDF_DOCUMENT p_doc, int p_i, const Rgb& p_c) {
                    if (p_i == 0)
                      *page = FPDF_LoadPage(p_doc, 0);
                    ASSERT_TRUE(*page);
                    FPDF_PAGEOBJECT text = FPDFPageObj_NewTextObj(p_doc, "Helvetica", 4.0f);
                    const FPDF_WCHAR x[] = {'x', 0};
                    ASSERT_TRUE(FPDFText_SetText(text, x));
                    ASSERT_TRUE(FPDFPageObj_SetFillColor(text, p_c.r, p_c.g, p_c.b, 255));
                    FPDFPageObj_Transform(text, 1, 0, 0, 1, 10 + (p_i % 16) * 24,
                                          390 - (p_i / 16) * 24);
                    FPDFPage_InsertObject(*page, text, 0);
                    if (p_i == kItems - 1) {
                      EXPECT_TRUE(FPDFPage_GenerateContent(*page, 1));
                      FPDF_ClosePage(*page);
                      *page = nullptr;
                    }
                  },
                  [](FPDF_DOCUMENT p_doc) {
                    std::vector<Rgb> colours;
                    FPDF_PAGE readPage = FPDF_LoadPage(p_doc, 0);
                    FPDF_TEXTPAGE text = FPDFText_LoadPage(readPage);
                    for (int i = 0; i < FPDFText_CountChars(text); ++i) {
                      if (FPDFText_GetUnicode(text, i) != 'x')
                        continue;
                      Rgb c;
                      unsigned a = 0;
                      EXPECT_TRUE(FPDFText_GetFillColor(text, i, &c.r, &c.g, &c.b, &a));
                      colours.push_back(c);
                    }
                    FPDFText_ClosePage(text);
                    FPDF_ClosePage(readPage);
                    return colours;
                  }});
  return list;
}

TEST(ColourRoundTrip, EveryComponentValueReadsBackAfterTwoSaves) {
  for (const Carrier& carrier : carriers()) {
    SCOPED_TRACE(carrier.name);
    MemDoc doc(OnePage().Build());
    ASSERT_TRUE(doc.get());
    std::vector<Rgb> want;
    for (int i = 0; i < kItems; ++i) {
      want.push_back(colourOf(i));
      ASSERT_NO_FATAL_FAILURE(carrier.make(doc.get(), i, want.back()));
    }
    std::unique_ptr<MemDoc> once = doc.SaveAndReopen();
    ASSERT_TRUE(once->get());
    std::unique_ptr<MemDoc> twice = once->SaveAndReopen();
    ASSERT_TRUE(twice->get());
    for (const MemDoc* saved : {once.get(), twice.get()}) {
      const std::vector<Rgb> got = carrier.read(saved->get());
      ASSERT_EQ(got.size(), want.size());
      int wrong = 0;
      for (int i = 0; i < kItems; ++i) {
        if (got[i] == want[i])
          continue;
        if (++wrong <= 5)
          ADD_FAILURE() << (saved == once.get() ? "first" : "second") << " save, item " << i
                        << ": wrote " << want[i].r << "," << want[i].g << "," << want[i].b
                        << ", read " << got[i].r << "," << got[i].g << "," << got[i].b;
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
