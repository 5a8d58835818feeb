// Page content: which streams page objects come from, regeneration of only the changed
// streams, insertion into pages, emptied streams and form XObjects, and bad handles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "fpdf_edit.h"
#include "fpdf_save.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"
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

TEST(ContentStreams, ObjectsKnowTheirStreamsAndSpansBindStreams) {
  // Stream 0 opens a q that stream 1 closes; stream 2 is balanced on its own; the path
  // of stream 3 gets its points from stream 3 only.
  Doc d(PageWithStreams({"q 1 0 0 rg 0 0 10 10 re f", "20 0 10 10 re f Q",
                         "q BT /F1 12 Tf ET 40 0 10 10 re f Q", "60 0 m 70 10 l S"}));
  ASSERT_TRUE(d.page);
  CPDF_Page* page = d.Page();
  ASSERT_EQ(page->GetPageObjectCount(), 4u);
  // The q of stream 0 is closed by the Q of stream 1, so everything drawn between them depends on
  // both streams, and neither can be rewritten without the other.
  EXPECT_EQ(page->GetPageObjectByIndex(0)->GetContentStreams(), (std::set<int32_t>{0, 1}));
  EXPECT_EQ(page->GetPageObjectByIndex(1)->GetContentStreams(), (std::set<int32_t>{0, 1}));
  // The single number names the stream that paints the object, the set every stream it is bound
  // to. This rectangle is painted in stream 1 but bound to 0 as well.
  EXPECT_EQ(page->GetPageObjectByIndex(1)->GetContentStream(), 1);
  // The balanced pair binds its object to no stream but its own.
  EXPECT_EQ(page->GetPageObjectByIndex(2)->GetContentStreams(), (std::set<int32_t>{2}));
  EXPECT_EQ(page->GetPageObjectByIndex(3)->GetContentStreams(), (std::set<int32_t>{3}));
}

TEST(ContentStreams, PointsAndPaintingInDifferentStreams) {
  Doc d(PageWithStreams({"0 0 m 50 50 l", "", "S"}));
  ASSERT_TRUE(d.page);
  ASSERT_EQ(d.Page()->GetPageObjectCount(), 1u);
  const CPDF_PageObject* obj = d.Page()->GetPageObjectByIndex(0);
  // The painting operator S decides the stream, not the one where the path began.
  EXPECT_EQ(obj->GetContentStream(), 2);
  // The set covers the whole span from the first point to the painting, so the empty stream 1
  // between them is in it too.
  EXPECT_EQ(obj->GetContentStreams(), (std::set<int32_t>{0, 1, 2}));
}

TEST(ContentStreams, CTMAtBothEndsOfEveryStream) {
  Doc d(PageWithStreams({"1 0 0 1 10 20 cm", "q 2 0 0 2 0 0 cm 0 0 5 5 re f Q", "0 0 5 5 re f"}));
  ASSERT_TRUE(d.page);
  CPDF_Page* page = d.Page();
  EXPECT_TRUE(page->GetFirstCTMOfContentStream(0).IsIdentity());
  // A cm outside q and Q stays in force when the stream ends, so stream 1 starts with the same
  // translation.
  EXPECT_EQ(page->GetLastCTMOfContentStream(0), CFX_Matrix(1, 0, 0, 1, 10, 20));
  EXPECT_EQ(page->GetFirstCTMOfContentStream(1), CFX_Matrix(1, 0, 0, 1, 10, 20));
  // The scaling by 2 lies between q and Q and is undone before the stream ends.
  EXPECT_EQ(page->GetLastCTMOfContentStream(1), CFX_Matrix(1, 0, 0, 1, 10, 20));
  // A stream without q, Q or cm still knows the CTM it runs under.
  EXPECT_EQ(page->GetFirstCTMOfContentStream(2), CFX_Matrix(1, 0, 0, 1, 10, 20));
  EXPECT_EQ(page->GetLastCTMOfContentStream(2), CFX_Matrix(1, 0, 0, 1, 10, 20));
  // An index below zero or past the last stream gives the identity matrix.
  EXPECT_TRUE(page->GetFirstCTMOfContentStream(-1).IsIdentity());
  EXPECT_TRUE(page->GetLastCTMOfContentStream(7).IsIdentity());
}

TEST(Regeneration, OnlyTheChangedStreamIsRewritten) {
  // The 2000 small squares make a stream that would be costly to write again. They stay at x 150
  // to 190 and y 150 to 151, away from the rectangle that changes.
  std::string large = "q 0 0 1 rg\n";
  for (int i = 0; i < 2000; ++i)
    large += std::to_string(150 + i % 40) + " 150 1 1 re f\n";
  large += "Q";
  Doc d(PageWithStreams({"q 1 0 0 rg 10 10 40 40 re f Q", "q 0 1 0 rg 60 10 40 40 re f Q", large}));
  ASSERT_TRUE(d.page);
  CPDF_Page* page = d.Page();
  CPDF_Array* contents = ContentsArray(page);
  ASSERT_TRUE(contents);
  const CPDF_Stream* s0 = contents->GetStreamAt(0);
  const CPDF_Stream* s2 = contents->GetStreamAt(2);
  const std::string before0 = StreamData(s0), before2 = StreamData(s2);
  const std::vector<uint32_t> pixels_before = Render(d.page);

  // Object 1 is the only one of stream 1, and that stream is balanced, so the colour change must
  // not spread to streams 0 and 2.
  FPDF_PAGEOBJECT green = FPDFPage_GetObject(d.page, 1);
  ASSERT_TRUE(FPDFPageObj_SetFillColor(green, 255, 255, 0, 255));
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));

  // Fetched again, so that the checks look at what the page refers to after the generation and not
  // at an array from before it.
  contents = ContentsArray(page);
  ASSERT_EQ(contents->size(), 3u);
  EXPECT_EQ(contents->GetStreamAt(0), s0);
  EXPECT_EQ(contents->GetStreamAt(2), s2);  // the large stream is the same object
  EXPECT_EQ(StreamData(contents->GetStreamAt(0)), before0);
  EXPECT_EQ(StreamData(contents->GetStreamAt(2)), before2);
  const std::string rewritten = StreamData(contents->GetStreamAt(1));
  // rfind() with position 0 can only match at the start, so this checks that the rewritten stream
  // begins by saving the graphics state.
  EXPECT_EQ(rewritten.rfind("q\n", 0), 0u) << rewritten;
  // Colours are written from 0 to 1, so 255, 255, 0 becomes 1 1 0.
  EXPECT_NE(rewritten.find("1 1 0 rg"), std::string::npos) << rewritten;

  // The reloaded page draws the same outside the changed rectangle.
  const std::string saved = Save(d.doc);
  Doc reopened(saved);
  ASSERT_TRUE(reopened.page);
  const std::vector<uint32_t> pixels_after = Render(reopened.page);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      // The rectangle covers x 60 to 100 and y 10 to 50. Two more pixels on each side leave room
      // for smoothed edges.
      if (x >= 58 && x <= 102 && y >= 8 && y <= 52)
        continue;
      // ASSERT stops at the first difference; EXPECT could report tens of thousands of pixels.
      ASSERT_EQ(Pixel(pixels_after, x, y), Pixel(pixels_before, x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(Pixel(pixels_after, 80, 30), 0xFFFF00u);
}

TEST(Regeneration, LaterStreamsKeepTheirTransformations) {
  // Stream 0 leaves a translation in force for the streams after it.
  Doc d(PageWithStreams(
      {"1 0 0 1 100 100 cm", "q 1 0 0 rg 0 0 20 20 re f Q", "q 0 0 1 rg 30 0 20 20 re f Q"}));
  ASSERT_TRUE(d.page);
  const std::vector<uint32_t> before = Render(d.page);
  // The square from 0 to 20 is moved by 100 both ways and covers 100 to 120, with its centre here.
  ASSERT_EQ(Pixel(before, 110, 110), 0xFF0000u);

  FPDF_PAGEOBJECT red = FPDFPage_GetObject(d.page, 0);
  ASSERT_TRUE(FPDFPageObj_SetFillColor(red, 0, 255, 0, 255));
  // A new object after all others, in a new stream that starts under the translation.
  FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(10, 150, 20, 20);
  ASSERT_TRUE(FPDFPageObj_SetFillColor(rect, 0, 0, 0, 255));
  ASSERT_TRUE(FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_WINDING, 0));
  // The last argument 1 gives the rectangle a stream of its own. With 0 it may join a neighbour's
  // stream, as in PositionsAndFailures.
  FPDFPage_InsertObject(d.page, rect, 1);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  // The three streams of the page and the new one.
  ASSERT_EQ(ContentsArray(d.Page())->size(), 4u);

  Doc reopened(Save(d.doc));
  ASSERT_TRUE(reopened.page);
  const std::vector<uint32_t> after = Render(reopened.page);
  // The rewritten stream still starts under the translation of stream 0. Were that applied twice,
  // or lost, the square would not be here.
  EXPECT_EQ(Pixel(after, 110, 110), 0x00FF00u);                // changed object at its place
  EXPECT_EQ(Pixel(after, 140, 110), Pixel(before, 140, 110));  // untouched stream
  // The centre of x 10 to 30 and y 150 to 170. The writer has to cancel the translation by 100, or
  // the rectangle would start at y 250, off the page.
  EXPECT_EQ(Pixel(after, 20, 160), 0x000000u);                 // new object in page space
  EXPECT_EQ(Pixel(after, 120, 170), 0xFFFFFFu);
}

TEST(Insertion, PageWithoutContents) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  Doc d(b.Build());
  ASSERT_TRUE(d.page);
  FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(10, 10, 30, 30);
  ASSERT_TRUE(FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_WINDING, 0));
  FPDFPage_InsertObject(d.page, rect, 0);
  // -1 marks an object that no stream holds yet; the generation below gives it its number.
  EXPECT_EQ(CPDFPageObjectFromFPDFPageObject(rect)->GetContentStream(), -1);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  // For a page that had no Contents the entry becomes a single stream, not an array, and the
  // object in it still counts as being in stream 0.
  EXPECT_TRUE(d.Page()->GetDict()->GetStreamFor("Contents"));
  EXPECT_EQ(CPDFPageObjectFromFPDFPageObject(rect)->GetContentStream(), 0);

  Doc reopened(Save(d.doc));
  ASSERT_TRUE(reopened.page);
  ASSERT_EQ(FPDFPage_CountObjects(reopened.page), 1);
  float l, bt, r, t;
  ASSERT_TRUE(FPDFPageObj_GetBounds(FPDFPage_GetObject(reopened.page, 0), &l, &bt, &r, &t));
  EXPECT_FLOAT_EQ(l, 10);
  // The top is 40, as the last two arguments of the rectangle are width and height: 10 + 30.
  EXPECT_FLOAT_EQ(t, 40);
}

TEST(Insertion, EmptiedStreamIsReplaced) {
  Doc d(testpdf::SimpleDocument(1));
  ASSERT_TRUE(d.page);
  FPDF_PAGEOBJECT old = FPDFPage_GetObject(d.page, 0);
  ASSERT_TRUE(FPDFPage_RemoveObject(d.page, old));
  // The object is no longer on the page, so a second removal fails.
  EXPECT_FALSE(FPDFPage_RemoveObject(d.page, old));
  // A removed object belongs to the caller, who has to destroy it.
  FPDFPageObj_Destroy(old);
  FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(100, 100, 30, 30);
  ASSERT_TRUE(FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_WINDING, 0));
  FPDFPage_InsertObject(d.page, rect, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  CPDF_Array* contents = ContentsArray(d.Page());
  ASSERT_TRUE(contents);
  // The stream that lost its only object doesn't stay beside the new one, so the count is still 1
  // and the rectangle is in stream 0.
  EXPECT_EQ(contents->size(), 1u);
  EXPECT_EQ(CPDFPageObjectFromFPDFPageObject(rect)->GetContentStream(), 0);

  Doc reopened(Save(d.doc));
  ASSERT_EQ(FPDFPage_CountObjects(reopened.page), 1);
  float l, bt, r, t;
  ASSERT_TRUE(FPDFPageObj_GetBounds(FPDFPage_GetObject(reopened.page, 0), &l, &bt, &r, &t));
  EXPECT_FLOAT_EQ(l, 100);

  // Removing the last object drops the Contents entry.
  ASSERT_TRUE(FPDFPage_RemoveObject(d.page, rect));
  FPDFPageObj_Destroy(rect);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  // A Contents array without streams passes as well as a missing entry.
  EXPECT_FALSE(d.Page()->GetDict()->KeyExist("Contents") && ContentsArray(d.Page()) &&
               ContentsArray(d.Page())->size() > 0);
}

TEST(Insertion, IntoAFormXObject) {
  Doc d(pagecontent::PageWithForm("1 0 0 rg 0 0 10 10 re f"));
  ASSERT_TRUE(d.page);
  FPDF_PAGEOBJECT form = FPDFPage_GetObject(d.page, 0);
  FPDF_PAGEOBJECTHOLDER holder = FPDFFormObj_GetHolder(form);
  ASSERT_TRUE(holder);
  EXPECT_FALSE(FPDFFormObj_GetHolder(nullptr));
  FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(70, 70, 10, 10);  // page space
  ASSERT_TRUE(FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_WINDING, 0));
  // The rectangle is given in page space even though it goes into the form, whose own coordinates
  // differ.
  FPDFPage_InsertObjectInHolder(d.page, holder, rect, 0);
  EXPECT_EQ(CPDFPageObjectFromFPDFPageObject(rect)->GetContentStream(), -1);
  // The form has its own list, where the rectangle follows the one object already there. The
  // page's list holds the form but not what is inside it, hence the -1 below.
  EXPECT_EQ(FPDFPage_GetObjectIndexInHolder(d.page, holder, rect), 1);
  EXPECT_EQ(FPDFPage_GetObjectIndex(d.page, rect), -1);
  const CPDF_Stream* page_stream = d.Page()->GetDict()->GetStreamFor("Contents");
  const std::string page_data = StreamData(page_stream);
  ASSERT_TRUE(FPDFPage_GenerateHolderContent(d.page, holder, 0));
  // Writing the form's content must leave the page's stream alone, as that only draws the form.
  EXPECT_EQ(StreamData(d.Page()->GetDict()->GetStreamFor("Contents")), page_data);

  Doc reopened(Save(d.doc));
  ASSERT_TRUE(reopened.page);
  FPDF_PAGEOBJECT reform = FPDFPage_GetObject(reopened.page, 0);
  ASSERT_EQ(FPDFFormObj_CountObjects(reform), 2);
  const std::vector<uint32_t> pixels = Render(reopened.page);
  // The form draws its square from 0 to 10 in its own space, yet it shows here, so the form is
  // placed by a transformation.
  EXPECT_EQ(Pixel(pixels, 55, 55), 0xFF0000u);  // the form's own object, folded matrix
  // The centre of 70 to 80 in page space: the transformation that moves the form's own square has
  // been undone for this rectangle.
  EXPECT_EQ(Pixel(pixels, 75, 75), 0x000000u);  // the inserted one
}

TEST(Insertion, PositionsAndFailures) {
  Doc d(PageWithStreams({"0 0 1 1 re f 2 2 1 1 re f", "4 4 1 1 re f"}));
  ASSERT_TRUE(d.page);
  ASSERT_EQ(FPDFPage_CountObjects(d.page), 3);
  FPDF_PAGEOBJECT last = FPDFPage_GetObject(d.page, 2);

  FPDF_PAGEOBJECT a = FPDFPageObj_CreateNewRect(0, 0, 1, 1);
  ASSERT_TRUE(FPDFPath_SetDrawMode(a, FPDF_FILLMODE_WINDING, 0));
  FPDFPage_InsertObjectAtIndex(d.page, a, 3, 0);  // index = count appends
  EXPECT_EQ(FPDFPage_GetObjectIndex(d.page, a), 3);
  // Without a new stream asked for, the appended object joins the stream of the object before it,
  // the last one of stream 1.
  EXPECT_EQ(CPDFPageObjectFromFPDFPageObject(a)->GetContentStream(), 1);

  FPDF_PAGEOBJECT b = FPDFPageObj_CreateNewRect(0, 0, 1, 1);
  ASSERT_TRUE(FPDFPath_SetDrawMode(b, FPDF_FILLMODE_WINDING, 0));
  // A page handle can be passed as a holder, so the same call serves pages and forms.
  FPDFPage_InsertObjectAfter(d.page, reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(d.page), b,
                             FPDFPage_GetObject(d.page, 0), 0);
  EXPECT_EQ(FPDFPage_GetObjectIndex(d.page, b), 1);
  // It takes over the stream of the object it follows, which is stream 0.
  EXPECT_EQ(CPDFPageObjectFromFPDFPageObject(b)->GetContentStream(), 0);

  // Failed insertions destroy the object and leave the list as it was.
  FPDFPage_InsertObjectAtIndex(d.page, FPDFPageObj_CreateNewRect(0, 0, 1, 1), 6, 0);
  FPDFPage_InsertObjectAtIndex(d.page, FPDFPageObj_CreateNewRect(0, 0, 1, 1), -1, 0);
  FPDF_PAGEOBJECT stray = FPDFPageObj_CreateNewRect(0, 0, 1, 1);
  // stray is on no page, so there is no place to insert after. The call destroys the object it was
  // to insert, but stray was only a reference point and is still the caller's to destroy.
  FPDFPage_InsertObjectAfter(d.page, nullptr, FPDFPageObj_CreateNewRect(0, 0, 1, 1), stray, 0);
  FPDFPageObj_Destroy(stray);
  FPDFPage_InsertObject(nullptr, FPDFPageObj_CreateNewRect(0, 0, 1, 1), 0);
  FPDFPage_InsertObject(d.page, nullptr, 0);
  EXPECT_EQ(FPDFPage_CountObjects(d.page), 5);

  EXPECT_EQ(FPDFPage_GetObjectIndex(d.page, nullptr), -1);
  EXPECT_EQ(FPDFPage_GetObjectIndex(nullptr, last), -1);
  EXPECT_FALSE(FPDFPage_GetObjectFromHolder(d.page, nullptr, 5));
  EXPECT_FALSE(FPDFPage_GetObjectFromHolder(d.page, nullptr, -1));
  // A null holder means the page itself. The insertion at index 1 moved this object from index 2
  // to 3; valid indices are now 0 to 4.
  EXPECT_EQ(FPDFPage_GetObjectFromHolder(d.page, nullptr, 3), last);
  EXPECT_FALSE(FPDFPage_RemoveObjectFromHolder(d.page, nullptr, nullptr));
  EXPECT_FALSE(FPDFPage_GenerateContent(nullptr, 0));
  EXPECT_FALSE(FPDFPage_GenerateHolderContent(nullptr, nullptr, 0));
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  Doc reopened(Save(d.doc));
  // Three objects from the file and the two successful insertions.
  EXPECT_EQ(FPDFPage_CountObjects(reopened.page), 5);
}

TEST(Marks, FindMarkUnsharesTheList) {
  // Both rectangles lie between the same BDC and EMC and so start out with the same mark.
  Doc d(PageWithStreams({"/Tag <</Id 1>> BDC 0 0 1 1 re f 2 2 1 1 re f EMC"}));
  ASSERT_TRUE(d.page);
  FPDF_PAGEOBJECT first = FPDFPage_GetObject(d.page, 0);
  FPDF_PAGEOBJECT second = FPDFPage_GetObject(d.page, 1);
  EXPECT_FALSE(FPDFPageObj_FindMark(first, nullptr));
  EXPECT_FALSE(FPDFPageObj_FindMark(nullptr, "Tag"));
  EXPECT_FALSE(FPDFPageObj_FindMark(first, "Other"));
  FPDF_PAGEOBJECTMARK mark = FPDFPageObj_FindMark(first, "Tag");
  ASSERT_TRUE(mark);
  // Set through the mark found on the first object. The second must go on reading 1, so the change
  // can't be made in a list that both still share.
  ASSERT_TRUE(FPDFPageObjMark_SetIntParam(d.doc, first, mark, "Id", 7));
  int value = 0;
  ASSERT_TRUE(FPDFPageObjMark_GetParamIntValue(FPDFPageObj_FindMark(second, "Tag"), "Id", &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(FPDFPageObj_AddMark(first, nullptr));
  ASSERT_TRUE(FPDFPageObj_AddMark(first, "XXZUPDF_Img"));
  // The mark added to the first object doesn't reach the second, which keeps only Tag.
  EXPECT_EQ(FPDFPageObj_CountMarks(second), 1);
}

TEST(ClipPaths, CopyRemoveAndRestore) {
  // Text mode 7 adds text to the clip, but no text is shown before ET, so stream 1 tests such a
  // text object without glyphs.
  Doc d(PageWithStreams({"0 0 50 50 re W n 10 10 100 100 re f", "BT 7 Tr ET 0 0 5 5 re f"}));
  ASSERT_TRUE(d.page);
  FPDF_PAGEOBJECT obj = FPDFPage_GetObject(d.page, 0);
  ASSERT_TRUE(FPDFPageObj_HasClipPath(obj));
  EXPECT_FALSE(FPDFPageObj_HasClipPath(nullptr));
  // The copy belongs to the caller and outlives the removal of the object's own clip path.
  FPDF_CLIPPATH saved = FPDFPageObj_CopyClipPath(obj);
  ASSERT_TRUE(saved);
  ASSERT_TRUE(FPDFPageObj_RemoveClipPath(obj));
  EXPECT_FALSE(FPDFPageObj_HasClipPath(obj));
  ASSERT_TRUE(FPDFPageObj_SetClipPath(obj, saved));
  EXPECT_TRUE(FPDFPageObj_HasClipPath(obj));
  // Setting the clip didn't hand the copy over: it is still destroyed here, and the object keeps
  // its clip path afterwards.
  EXPECT_TRUE(FPDF_DestroyClipPath(&saved));
  EXPECT_FALSE(saved);
  // The first call set the handle to null, so the second finds no path to destroy and fails.
  EXPECT_FALSE(FPDF_DestroyClipPath(&saved));
  EXPECT_FALSE(FPDF_DestroyClipPath(nullptr));
  EXPECT_TRUE(FPDFPageObj_HasClipPath(obj));
  EXPECT_FALSE(FPDFPageObj_SetClipPath(obj, nullptr));

  float dashes[] = {3, 2};
  // A null array is accepted even with a count of 3, whereas a negative count is refused.
  EXPECT_TRUE(FPDFPageObj_SetDashArray(obj, nullptr, 3, 0));
  EXPECT_FALSE(FPDFPageObj_SetDashArray(obj, dashes, -1, 0));
  ASSERT_TRUE(FPDFPageObj_SetDashArray(obj, dashes, 2, 0));
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  const std::string data = StreamData(ContentsArray(d.Page())->GetStreamAt(0));
  // The clip path that was removed and set again has to reach the regenerated stream as clipping
  // operators.
  EXPECT_NE(data.find(" W n "), std::string::npos) << data;
}

TEST(Regeneration, DamagedStreamKeepsParsedObjects) {
  // Both rectangles are complete before the damage, which leaves an array, a string and a
  // dictionary open at the end.
  Doc d(PageWithStreams({"q 1 0 0 rg 0 0 10 10 re f Q 0 1 0 rg 20 20 10 10 re f [ (abc 12 <</x"}));
  ASSERT_TRUE(d.page);
  ASSERT_EQ(FPDFPage_CountObjects(d.page), 2);
  // Only the first object changes, but its stream is written again as a whole from the parsed
  // objects, so the second must be written too.
  ASSERT_TRUE(FPDFPageObj_SetFillColor(FPDFPage_GetObject(d.page, 0), 0, 0, 255, 255));
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  Doc reopened(Save(d.doc));
  EXPECT_EQ(FPDFPage_CountObjects(reopened.page), 2);
}

TEST(Writers, ExtGStateIsReusedAndNumbersHaveSixDigits) {
  Doc d(PageWithStreams({"0 0 10 10 re f 20 20 10 10 re f"}));
  ASSERT_TRUE(d.page);
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(FPDFPageObj_SetFillColor(FPDFPage_GetObject(d.page, i), 45, 0, 0, 128));
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  const std::string data = StreamData(ContentsArray(d.Page())->GetStreamAt(0));
  // 45 / 255 is 0.17647058..., which rounds to 0.176471 at six digits.
  EXPECT_NE(data.find("0.176471 0 0 rg"), std::string::npos) << data;
  const CPDF_Dictionary* gs = d.Page()->GetResources()->GetDictFor("ExtGState");
  ASSERT_TRUE(gs);
  EXPECT_EQ(gs->size(), 2u);  // the default state and one shared by both objects
  // The inner search finds the first use and the outer one starts just after it, so the name must
  // occur twice. If it never occurs, npos + 1 wraps to 0 and the outer search fails as well.
  EXPECT_NE(data.find("/FXE2 gs", data.find("/FXE2 gs") + 1), std::string::npos) << data;
}

}  // namespace
