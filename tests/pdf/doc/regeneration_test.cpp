// Regeneration of page content in detail: the exact text the content writers give each kind
// of object and colour, stream groups and the per-stream CTM records, form XObjects with
// and without the forms flag, and the states a regeneration must leave clean.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/fpdfapi/page/cpdf_form.h"
#include "core/fpdfapi/page/cpdf_formobject.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "fpdf_edit.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "tests/pdf/common/page_with_resources.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

using pagecontent::ContentsArray;
using pagecontent::Doc;
using pagecontent::PageWithStreams;
using pagecontent::Pixel;
using pagecontent::Render;
using pagecontent::Save;
using pagecontent::StreamData;

// The text that opens and closes a rewritten stream whose CTMs are the identity, with the
// default graphics state named |gs|.
std::string Framed(const std::string& objects, const std::string& gs = "FXE1") {
  return "q\n0 0 0 RG 0 0 0 rg 1 w 0 J 0 j\n/" + gs + " gs " + objects + "Q\n";
}

using testpdf::PageWithResources;

// Marks every object of the page dirty, regenerates and returns the page's only stream.
std::string RegenerateAll(const Doc& d) {
  for (int i = 0; i < FPDFPage_CountObjects(d.page); ++i)
    CPDFPageObjectFromFPDFPageObject(FPDFPage_GetObject(d.page, i))->SetDirty(true);
  EXPECT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  const CPDF_Stream* stream = d.Page()->GetDict()->GetStreamFor("Contents");
  return stream ? StreamData(stream) : "<no stream>";
}

struct WriterCase {
  const char* name;
  const char* content;
  const char* written;  // the objects' text between the stream's opening and closing
};

TEST(Writers, EachObjectAndColourIsWrittenExactly) {
  const WriterCase cases[] = {
      {"text with TJ kerning", "BT /F1 12 Tf 1 0 0 1 10 20 Tm [(A) -250 (B)] TJ ET",
       "q 0 g 0 G BT 1 0 0 1 10 20 Tm /F1 12 Tf 0 Tc 0 Tw 0 Tr [ <41> -250 <42> ] TJ ET Q\n"},
      {"zero kerning joins segments", "BT /F1 12 Tf [(A) 0 (B)] TJ ET",
       "q 0 g 0 G BT 1 0 0 1 0 0 Tm /F1 12 Tf 0 Tc 0 Tw 0 Tr <4142> Tj ET Q\n"},
      {"character and word spacing", "BT /F1 10 Tf 2 Tc 3.5 Tw 1 0 0 1 5 5 Tm (Hi) Tj ET",
       "q 0 g 0 G BT 1 0 0 1 5 5 Tm /F1 10 Tf 2 Tc 3.5 Tw 0 Tr <4869> Tj ET Q\n"},
      {"existing font name", "BT /Body 8 Tf 3 Tr (x) Tj ET",
       "q 0 g 0 G BT 1 0 0 1 0 0 Tm /Body 8 Tf 0 Tc 0 Tw 3 Tr <78> Tj ET Q\n"},
      {"separation colour", "/Spot cs 0.5 scn 0 0 10 10 re f",
       "q /Spot cs 0.5 scn 0 G 1 0 0 1 0 0 cm 0 0 10 10 re f Q\n"},
      {"indexed colour", "/Pal CS 1 SCN 2 w 0 0 m 10 10 l S",
       "q 0 g /Pal CS 1 SCN 2 w 1 0 0 1 0 0 cm 0 0 m 10 10 l S Q\n"},
      {"device colours", "0.25 0.5 0.75 rg 0 0 0 1 K 1 J 2 j 0 0 10 10 re B*",
       "q 0.25 0.5 0.75 rg 0 0 0 1 K 1 J 2 j 1 0 0 1 0 0 cm 0 0 10 10 re B* Q\n"},
      {"dash array", "[3 2] 1 d 0 0 m 10 10 l S",
       "q 0 g 0 G 1 0 0 1 0 0 cm /FXE2 gs 0 0 m 10 10 l S Q\n"},
      // Images and shadings carry no colour state of their own.
      {"image", "q 10 0 0 20 5 6 cm /Im0 Do Q", "q 10 0 0 20 5 6 cm /Im0 Do Q\n"},
      {"shading", "q 1 0 0 1 7 8 cm /Sh0 sh Q", "q 1 0 0 1 7 8 cm /Sh0 sh Q\n"},
      {"coloured tiling pattern", "/Pattern cs /Full scn 0 0 10 10 re f",
       "q /Pattern cs /Full scn 0 G 1 0 0 1 0 0 cm 0 0 10 10 re f Q\n"},
      {"uncoloured tiling pattern", "/PatRGB cs 0 0.5 1 /Hatch scn 0 0 10 10 re f",
       "q /PatRGB cs 0 0.5 1 /Hatch scn 0 G 1 0 0 1 0 0 cm 0 0 10 10 re f Q\n"},
      // (A clip that holds the whole object is dropped by the engine's parser.)
      {"clip path", "0 0 5 5 re W n 0 0 10 10 re f",
       "q 0 g 0 G 0 0 5 5 re W n 1 0 0 1 0 0 cm 0 0 10 10 re f Q\n"},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.name);
    Doc d(PageWithResources(c.content));
    ASSERT_TRUE(d.page);
    ASSERT_EQ(FPDFPage_CountObjects(d.page), 1);
    EXPECT_EQ(RegenerateAll(d), Framed(c.written));
    // What was written draws again: the reopened page has the object.
    Doc reopened(Save(d.doc));
    ASSERT_TRUE(reopened.page);
    EXPECT_EQ(FPDFPage_CountObjects(reopened.page), 1);
  }
}

TEST(Writers, DashStateAndDefaultStateDictionaries) {
  Doc d(PageWithResources("[3 2] 1 d 0 0 m 10 10 l S"));
  ASSERT_TRUE(d.page);
  RegenerateAll(d);
  const CPDF_Dictionary* states = d.Page()->GetResources()->GetDictFor("ExtGState");
  ASSERT_TRUE(states);
  const CPDF_Dictionary* dash = states->GetDictFor("FXE2");
  ASSERT_TRUE(dash);
  EXPECT_EQ(dash->size(), 2u);  // Type and D only
  const CPDF_Array* d_entry = dash->GetArrayFor("D");
  ASSERT_TRUE(d_entry);
  EXPECT_EQ(d_entry->GetArrayAt(0)->GetNumberAt(0), 3);
  EXPECT_EQ(d_entry->GetArrayAt(0)->GetNumberAt(1), 2);
  EXPECT_EQ(d_entry->GetNumberAt(1), 1);
  const CPDF_Dictionary* defaults = states->GetDictFor("FXE1");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->GetNameFor("RI"), "RelativeColorimetric");
  EXPECT_EQ(defaults->GetArrayFor("D")->GetArrayAt(0)->size(), 0u);

  // A second regeneration reuses both names and adds no state.
  EXPECT_EQ(RegenerateAll(d), Framed("q 0 g 0 G 1 0 0 1 0 0 cm /FXE2 gs 0 0 m 10 10 l S Q\n"));
  EXPECT_EQ(d.Page()->GetResources()->GetDictFor("ExtGState")->size(), 2u);
}

TEST(Writers, NumbersAreNeverNegativeZero) {
  // Stream 0 leaves the flip in force; the changed object in stream 1 is framed by its
  // inverse, whose translation is a negative zero.
  Doc d(PageWithStreams({"1 0 0 -1 0 200 cm", "q 0 0 10 10 re f Q"}));
  ASSERT_TRUE(d.page);
  ASSERT_TRUE(FPDFPageObj_SetFillColor(FPDFPage_GetObject(d.page, 0), 255, 0, 0, 255));
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  const std::string data = StreamData(ContentsArray(d.Page())->GetStreamAt(1));
  EXPECT_EQ(data.rfind("1 0 0 -1 0 200 cm\nq\n", 0), 0u) << data;
  EXPECT_EQ(data.find("-0 "), std::string::npos) << data;
  EXPECT_EQ(data.find(" -0\n"), std::string::npos) << data;
  // Nothing after it needs the flip again.
  EXPECT_NE(data.find("1 0 0 rg 0 G 1 0 0 -1 0 200 cm 0 0 10 10 re f Q\nQ\n"), std::string::npos)
      << data;
}

TEST(StreamTracking, GroupsAbsorbObjectsButNeverMerge) {
  Doc d(PageWithStreams({"0 0 1 1 re f", "2 2 1 1 re f", "4 4 1 1 re f", "6 6 1 1 re f"}));
  ASSERT_TRUE(d.page);
  CPDF_Page* page = d.Page();
  ASSERT_EQ(page->GetPageObjectCount(), 4u);
  const std::vector<std::set<int32_t>> sets = {{0, 1}, {1, 2}, {3}, {2, 3}};
  for (size_t i = 0; i < sets.size(); ++i)
    page->GetPageObjectByIndex(i)->SetContentStreams(sets[i]);
  // The fourth object joins the first group it meets; the group of 3 stays apart, so
  // index 3 stands in two groups.
  EXPECT_EQ(page->GetContentStreamGroups(), (std::vector<std::set<int32_t>>{{0, 1, 2, 3}, {3}}));
}

TEST(StreamTracking, RemovingFirstAndLastCTMRecords) {
  Doc d(PageWithStreams({"0 0 1 1 re f"}));
  ASSERT_TRUE(d.page);
  CPDF_Page* page = d.Page();
  const CFX_Matrix m0(1, 0, 0, 1, 1, 0), m1(1, 0, 0, 1, 2, 0), m3(1, 0, 0, 1, 3, 0);
  page->SetFirstCTMMap({{0, m0}, {1, m1}, {3, m3}});
  page->SetLastCTMMap({{0, m0}, {1, m1}, {3, m3}});
  // The first stream's records go without handing anything on.
  page->RemoveFirstLastCTMOfContentStream(0);
  EXPECT_TRUE(page->GetFirstCTMOfContentStream(0).IsIdentity());
  EXPECT_EQ(page->GetLastCTMOfContentStream(1), m1);
  // The last stream's end passes to the nearest lower stream that has records.
  page->RemoveFirstLastCTMOfContentStream(3);
  EXPECT_EQ(page->GetLastCTMOfContentStream(1), m3);
  EXPECT_EQ(page->GetFirstCTMOfContentStream(1), m1);
  EXPECT_TRUE(page->GetLastCTMOfContentStream(3).IsIdentity());
  page->RemoveFirstLastCTMOfContentStream(-1);
  page->RemoveFirstLastCTMOfContentStream(9);
  EXPECT_EQ(page->GetLastCTMOfContentStream(1), m3);
  // Renumbering keeps the order: keys {1} become {0}.
  page->ReassignFirstLastCTMCompactSequentialContentStreamIndexes();
  EXPECT_EQ(page->GetFirstCTMOfContentStream(0), m1);
  EXPECT_EQ(page->GetLastCTMOfContentStream(0), m3);
}

TEST(StreamTracking, EmptiedStreamKeepsTheTransformationLaterStreamsNeed) {
  // Each stream moves the CTM on; the third draws where the first two left it.
  Doc d(PageWithStreams({"1 0 0 1 10 0 cm 0 0 1 1 re f", "1 0 0 1 20 0 cm 2 2 1 1 re f",
                         "1 0 0 1 30 0 cm 4 4 1 1 re f"}));
  ASSERT_TRUE(d.page);
  CPDF_Page* page = d.Page();
  const CPDF_Stream* third = ContentsArray(page)->GetStreamAt(2);
  const std::string third_data = StreamData(third);
  const CFX_Matrix third_first = page->GetFirstCTMOfContentStream(2);
  const CFX_Matrix third_last = page->GetLastCTMOfContentStream(2);
  FPDF_PAGEOBJECT middle = FPDFPage_GetObject(d.page, 1);
  ASSERT_TRUE(FPDFPage_RemoveObject(d.page, middle));
  FPDFPageObj_Destroy(middle);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  const std::vector<uint32_t> in_memory = Render(d.page);

  // The middle stream keeps the move the third one was drawn after, and nothing else.
  ASSERT_EQ(ContentsArray(page)->size(), 3u);
  EXPECT_EQ(ContentsArray(page)->GetStreamAt(2), third);
  EXPECT_EQ(StreamData(third), third_data);
  const std::string middle_data = StreamData(ContentsArray(page)->GetStreamAt(1));
  EXPECT_EQ(middle_data.find(" re "), std::string::npos) << middle_data;
  EXPECT_EQ(page->GetFirstCTMOfContentStream(2), third_first);
  EXPECT_EQ(page->GetLastCTMOfContentStream(2), third_last);
  EXPECT_EQ(page->GetLastCTMOfContentStream(0), CFX_Matrix(1, 0, 0, 1, 10, 0));
  EXPECT_EQ(page->GetLastCTMOfContentStream(1), third_first);

  // Read back, the third rectangle is where it was drawn before (x 64), not where the
  // first stream alone would put it (x 44).
  Doc saved(Save(d.doc));
  ASSERT_TRUE(saved.page);
  const std::vector<uint32_t> read_back = Render(saved.page);
  EXPECT_EQ(Pixel(read_back, 64, 4), 0u);
  EXPECT_EQ(Pixel(read_back, 44, 4), 0xFFFFFFu);
  EXPECT_TRUE(read_back == in_memory);
}

TEST(Regeneration, StreamSetNamingAStreamThePageNoLongerHas) {
  Doc d(PageWithStreams({"0 0 10 10 re f", "20 0 10 10 re f"}));
  ASSERT_TRUE(d.page);
  CPDF_PageObject* first = d.Page()->GetPageObjectByIndex(0);
  first->SetContentStreams({0, 5});
  first->SetDirty(true);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  ASSERT_EQ(ContentsArray(d.Page())->size(), 2u);
  EXPECT_EQ(StreamData(ContentsArray(d.Page())->GetStreamAt(1)), "20 0 10 10 re f");
  EXPECT_EQ(first->GetContentStreams(), (std::set<int32_t>{0}));
  Doc reopened(Save(d.doc));
  EXPECT_EQ(FPDFPage_CountObjects(reopened.page), 2);
}

// A page that draws form X1 holding two rectangles.
std::string PageWithForm() {
  return pagecontent::PageWithForm("1 0 0 rg 0 0 10 10 re f 0 0 1 rg 20 0 10 10 re f");
}

CPDF_Form* FormOf(FPDF_PAGEOBJECT form_object) {
  return const_cast<CPDF_Form*>(CPDFPageObjectFromFPDFPageObject(form_object)->AsForm()->form());
}

TEST(Forms, FlagRewritesChangedFormsAndFoldsTheirMatrix) {
  for (bool flag : {false, true}) {
    SCOPED_TRACE(flag);
    Doc d(PageWithForm());
    ASSERT_TRUE(d.page);
    FPDF_PAGEOBJECT form = FPDFPage_GetObject(d.page, 0);
    FPDF_PAGEOBJECTHOLDER holder = FPDFFormObj_GetHolder(form);
    ASSERT_TRUE(
        FPDFPageObj_SetFillColor(FPDFPage_GetObjectFromHolder(d.page, holder, 0), 0, 255, 0, 255));
    const CPDF_Stream* form_stream = FormOf(form)->GetStream();
    const std::string form_data = StreamData(form_stream);
    ASSERT_TRUE(FPDFPage_GenerateContent(d.page, flag));
    const CPDF_Dictionary* dict = form_stream->GetDict();
    const std::string page_data = StreamData(d.Page()->GetDict()->GetStreamFor("Contents"));
    if (!flag) {
      EXPECT_EQ(StreamData(form_stream), form_data);
      EXPECT_EQ(dict->GetArrayFor("Matrix")->GetMatrix(), CFX_Matrix(1, 0, 0, 1, 50, 50));
      EXPECT_EQ(page_data, "q /X1 Do Q");
      continue;
    }
    EXPECT_EQ(dict->GetArrayFor("Matrix")->GetMatrix(), CFX_Matrix());
    EXPECT_EQ(dict->GetArrayFor("BBox")->GetRect(), CFX_FloatRect(50, 50, 150, 150));
    const std::string rewritten = StreamData(form_stream);
    EXPECT_NE(rewritten.find("0 1 0 rg 0 G 1 0 0 1 50 50 cm 0 0 10 10 re f Q\n"), std::string::npos)
        << rewritten;
    EXPECT_NE(page_data.find("/X1 Do Q\n"), std::string::npos) << page_data;
    // The folded form draws where it drew before.
    Doc reopened(Save(d.doc));
    const std::vector<uint32_t> pixels = Render(reopened.page);
    EXPECT_EQ(pagecontent::Pixel(pixels, 55, 55), 0x00FF00u);
    EXPECT_EQ(pagecontent::Pixel(pixels, 75, 55), 0x0000FFu);
  }
}

TEST(Forms, RegeneratingAFormLeavesItClean) {
  Doc d(PageWithForm());
  ASSERT_TRUE(d.page);
  FPDF_PAGEOBJECT form = FPDFPage_GetObject(d.page, 0);
  FPDF_PAGEOBJECTHOLDER holder = FPDFFormObj_GetHolder(form);
  FPDF_PAGEOBJECT removed = FPDFPage_GetObjectFromHolder(d.page, holder, 1);
  ASSERT_TRUE(FPDFPage_RemoveObjectFromHolder(d.page, holder, removed));
  FPDFPageObj_Destroy(removed);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 1));
  CPDF_Form* engine_form = FormOf(form);
  EXPECT_FALSE(engine_form->HasDirtyObjects(true));
  EXPECT_FALSE(d.Page()->HasDirtyObjects(true));

  // Nothing is left to do: a later regeneration touches neither stream.
  CPDF_Stream* page_stream = d.Page()->GetDict()->GetStreamFor("Contents");
  CPDF_Stream* form_stream = engine_form->GetMutableStream();
  page_stream->SetData(ByteStringView("% page kept").raw_span());
  form_stream->SetData(ByteStringView("% form kept").raw_span());
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 1));
  EXPECT_EQ(StreamData(page_stream), "% page kept");
  EXPECT_EQ(StreamData(form_stream), "% form kept");

  // The same through the holder call.
  Doc other(PageWithForm());
  FPDF_PAGEOBJECT other_form = FPDFPage_GetObject(other.page, 0);
  FPDF_PAGEOBJECTHOLDER other_holder = FPDFFormObj_GetHolder(other_form);
  FPDF_PAGEOBJECT gone = FPDFPage_GetObjectFromHolder(other.page, other_holder, 0);
  ASSERT_TRUE(FPDFPage_RemoveObjectFromHolder(other.page, other_holder, gone));
  FPDFPageObj_Destroy(gone);
  ASSERT_TRUE(FPDFPage_GenerateHolderContent(other.page, other_holder, 1));
  EXPECT_FALSE(FormOf(other_form)->HasDirtyObjects(true));
}

TEST(ClipPaths, TextClipAloneIsNoClipPath) {
  // The rectangle is clipped by the text of render mode 7 only.
  Doc d(PageWithResources("BT /F1 12 Tf 7 Tr 1 0 0 1 10 10 Tm (Clip) Tj ET 0 0 50 50 re f"));
  ASSERT_TRUE(d.page);
  ASSERT_EQ(FPDFPage_CountObjects(d.page), 2);
  FPDF_PAGEOBJECT rect = FPDFPage_GetObject(d.page, 1);
  ASSERT_EQ(FPDFPageObj_GetType(rect), FPDF_PAGEOBJ_PATH);
  const CPDF_ClipPath& clip = CPDFPageObjectFromFPDFPageObject(rect)->m_ClipPath;
  ASSERT_TRUE(clip.HasRef());
  EXPECT_GT(clip.GetTextCount(), 0u);
  EXPECT_EQ(FPDFPageObj_HasClipPath(rect), 0);
  // The text object itself is not clipped.
  EXPECT_EQ(FPDFPageObj_HasClipPath(FPDFPage_GetObject(d.page, 0)), 0);
}

// Renders the page, transforms every object by the identity (which marks it changed),
// regenerates, saves, reopens and renders again: clips by text must clip the same.
void ExpectSamePixelsAfterRegeneration(const std::string& content, int* red_before) {
  Doc d(PageWithResources(content));
  ASSERT_TRUE(d.page);
  const std::vector<uint32_t> before = Render(d.page);
  *red_before = 0;
  for (uint32_t px : before)
    *red_before += (px & 0xFFFFFF) == 0xFF0000;
  for (int i = 0; i < FPDFPage_CountObjects(d.page); ++i)
    FPDFPageObj_Transform(FPDFPage_GetObject(d.page, i), 1, 0, 0, 1, 0, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  Doc reopened(Save(d.doc));
  ASSERT_TRUE(reopened.page);
  const std::vector<uint32_t> after = Render(reopened.page);
  int differing = 0;
  for (size_t i = 0; i < before.size(); ++i)
    differing += before[i] != after[i];
  EXPECT_EQ(differing, 0) << content << "\nwritten: "
                          << StreamData(reopened.Page()->GetDict()->GetStreamFor("Contents"));
}

TEST(ClipPaths, TextClipsClipTheSameAfterRegeneration) {
  // A clip by a small glyph far from the square: nothing red, before and after.
  int red = -1;
  ExpectSamePixelsAfterRegeneration(
      "BT /F1 12 Tf 7 Tr 10 10 Td (A) Tj ET 1 0 0 rg 50 50 100 100 re f", &red);
  EXPECT_EQ(red, 0);
  // Each clipping render mode, with glyphs over the square, a second BT block that narrows
  // the clip, and an object drawn after the clip's own q ... Q is over.
  for (int mode = 4; mode <= 7; ++mode) {
    SCOPED_TRACE(mode);
    const std::string m = std::to_string(mode);
    ExpectSamePixelsAfterRegeneration("q BT /F1 96 Tf " + m +
                                          " Tr 0 0 1 RG 20 60 Td (WM) Tj ET "
                                          "1 0 0 rg 0 0 200 200 re f Q 0 1 0 rg 0 0 30 30 re f",
                                      &red);
    EXPECT_GT(red, 0);
    ExpectSamePixelsAfterRegeneration(
        "q BT /F1 96 Tf " + m +
            " Tr 10 60 Td (O) Tj /Body 48 Tf 80 0 Td (I) Tj ET "
            "BT /F1 200 Tf 7 Tr 0 20 Td (H) Tj ET 1 0 0 rg 0 0 200 200 re f Q",
        &red);
  }
}

}  // namespace
