// Streams several pages name in their "Contents": whether a page's content leaves the state
// as it found it for what is drawn after it, and a stream named by two pages that stays as
// it is for the one page when the other rewrites what it draws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_sharedcontent.h"
#include "pdf/doc/fpdf_zu_snapshot.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

std::string StoredData(FPDF_DOCUMENT p_doc, int p_objnum) {
  std::string data(FPDF_ZuGetStreamData(p_doc, p_objnum, nullptr, 0), '\0');
  if (!data.empty())
    FPDF_ZuGetStreamData(p_doc, p_objnum, &data[0], data.size());
  return data;
}

std::vector<int> Streams(FPDF_PAGE p_page) {
  std::vector<int> numbers(FPDFPage_ZuGetContentStreams(p_page, nullptr, 0));
  FPDFPage_ZuGetContentStreams(p_page, numbers.data(), static_cast<int>(numbers.size()));
  return numbers;
}

TEST(SharedStreams, ContentThatLeavesTheStateAsItFoundIt) {
  const struct {
    const char* content;
    bool initial;
  } cases[] = {
      {"BT /F1 12 Tf 10 10 Td (Body) Tj ET", true},
      {"q 2 0 0 2 0 0 cm 0 0 10 10 re f Q", true},
      {"1 0 0 rg 0 0 10 10 re f 5 w 0 0 m 10 10 l S", true},
      {"BT /F1 12 Tf 10 10 Td (a Q and a q) Tj ET /Tag BMC EMC", true},
      {"2 0 0 2 0 0 cm 0 0 10 10 re f", false},
      {"0 0 100 100 re W n 0 0 10 10 re f", false},
      {"/GS1 gs 0 0 10 10 re f", false},
      {"q 0 0 10 10 re f", false},
      {"q Q Q", false},
      {"BT /F1 12 Tf (open) Tj", false},
      {"/Tag BMC 0 0 10 10 re f", false},
      {"BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    pagecontent::Doc d(pagecontent::PageWithStreams({c.content}));
    ASSERT_TRUE(d.page);
    EXPECT_EQ(FPDFPage_ZuContentEndsInInitialState(d.page, nullptr, 0) == 1, c.initial);
  }
  // A "q" in one stream and its "Q" in the next are restored, unless that stream is left out.
  pagecontent::Doc split(pagecontent::PageWithStreams({"q 2 0 0 2 0 0 cm", "0 0 1 1 re f Q"}));
  ASSERT_TRUE(split.page);
  EXPECT_TRUE(FPDFPage_ZuContentEndsInInitialState(split.page, nullptr, 0));
  const int second = 1;
  EXPECT_FALSE(FPDFPage_ZuContentEndsInInitialState(split.page, &second, 1));
  EXPECT_FALSE(FPDFPage_ZuContentEndsInInitialState(nullptr, nullptr, 0));
}

// Two pages with content of their own; a stream both then name draws a square in front of it.
TEST(SharedStreams, APageRewritingTheSharedStreamGetsItsOwnCopy) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 2 >>");
  b.Stream(4, "", "0 0 1 rg 0 0 20 20 re f");
  b.Stream(5, "", "0 0 1 rg 0 0 30 30 re f");
  b.Object(10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  b.Object(11, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R >>");
  const std::string pdf = b.Build();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  FPDF_PAGE first = FPDF_LoadPage(doc, 0);
  FPDF_PAGE second = FPDF_LoadPage(doc, 1);
  ASSERT_TRUE(first && second);
  // A rewrite before: the pages' use of their streams is counted then.
  FPDF_PAGEOBJECT own = FPDFPage_GetObject(second, 0);
  FPDFPageObj_Transform(own, 1, 0, 0, 1, 1, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(second, 0));

  const std::string square = "q 1 0 0 rg 100 100 50 50 re f Q\n";
  const int shared = FPDF_ZuNewContentStream(doc, square.data(), square.size());
  ASSERT_GT(shared, 0);
  for (FPDF_PAGE page : {first, second}) {
    ASSERT_TRUE(FPDFPage_ZuInsertContentStream(page, shared, -1));
    ASSERT_TRUE(FPDFPage_ReloadContent(page));
    ASSERT_EQ(FPDFPage_CountObjects(page), 2);
    EXPECT_EQ(FPDFPageObj_ZuGetContentStreamIndex(FPDFPage_GetObject(page, 1)), 1);
  }
  EXPECT_EQ(Streams(first), (std::vector<int>{4, shared}));

  // The first page moves its square: the stream the second page names stays as it was.
  FPDFPageObj_Transform(FPDFPage_GetObject(first, 1), 1, 0, 0, 1, -50, 0);
  EXPECT_EQ(FPDFPageObj_ZuGetContentStreamIndex(FPDFPage_GetObject(first, 1)), -1) << "changed";
  EXPECT_TRUE(FPDFPage_ZuHasChanges(first));
  ASSERT_TRUE(FPDFPage_GenerateContent(first, 0));
  EXPECT_FALSE(FPDFPage_ZuHasChanges(first));
  EXPECT_EQ(StoredData(doc, shared), square);
  EXPECT_EQ(Streams(second).back(), shared);
  EXPECT_NE(Streams(first).back(), shared) << "the first page's own copy";

  // Taken out again, the second page names its own stream alone, as it did.
  ASSERT_TRUE(FPDFPage_ZuRemoveContentStream(second, 1));
  EXPECT_EQ(Streams(second), (std::vector<int>{5}));
  EXPECT_FALSE(FPDFPage_ZuRemoveContentStream(second, 1));
  FPDF_ClosePage(first);
  FPDF_ClosePage(second);
  FPDF_CloseDocument(doc);
}

// The opacity state a watermark draws with is the one the content writer made for a page
// object of that opacity: the document keeps one object per state.
TEST(SharedStreams, AnOpacityStateIsTheOneTheContentWriterMade) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>");
  b.Object(10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  const std::string pdf = b.Build();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  ASSERT_TRUE(page);
  FPDF_PAGEOBJECT square = FPDFPageObj_CreateNewRect(10, 10, 50, 50);
  ASSERT_TRUE(FPDFPageObj_SetFillColor(square, 255, 0, 0, 64));
  ASSERT_TRUE(FPDFPageObj_SetStrokeColor(square, 0, 0, 255, 64));
  ASSERT_TRUE(FPDFPath_SetDrawMode(square, FPDF_FILLMODE_WINDING, 1));
  FPDFPage_InsertObject(page, square, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(page, 0));
  const CPDF_Dictionary* resources = CPDFPageFromFPDFPage(page)->GetDict()->GetDictFor("Resources");
  const CPDF_Dictionary* states = resources ? resources->GetDictFor("ExtGState") : nullptr;
  ASSERT_TRUE(states);
  // The state the square draws with, beside the default state the writer names too.
  int written = 0;
  for (const auto& entry : CPDF_DictionaryLocker(states)) {
    const CPDF_Object* state = entry.second->GetDirect();
    if (state && state->AsDictionary() && state->AsDictionary()->GetNumberFor("ca") < 0.5f)
      written = static_cast<int>(state->GetObjNum());
  }
  ASSERT_GT(written, 0);

  EXPECT_EQ(FPDF_ZuNewOpacityState(doc, 64 / 255.0f), written);
  const int other = FPDF_ZuNewOpacityState(doc, 0.5f);
  EXPECT_GT(other, 0);
  EXPECT_NE(other, written);
  EXPECT_EQ(FPDF_ZuNewOpacityState(doc, 0.5f), other);
  EXPECT_EQ(FPDF_ZuNewOpacityState(doc, 1.5f), 0);
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

TEST(SharedStreams, ResourcesAreNamedOnlyInThePagesOwnDictionary) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 2 /Resources << >> >>");
  b.Stream(4, "", "0 0 1 rg 0 0 20 20 re f");
  b.Object(6, "<< /Type /ExtGState /ca 0.5 >>");
  b.Object(10,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
           "/Resources << /ExtGState << /Taken 4 0 R >> >> >>");
  b.Object(11, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  const std::string pdf = b.Build();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  FPDF_PAGE own = FPDF_LoadPage(doc, 0);
  FPDF_PAGE inheriting = FPDF_LoadPage(doc, 1);
  ASSERT_TRUE(own && inheriting);
  EXPECT_TRUE(FPDFPage_ZuAddResource(own, "ExtGState", "FXE6", 6));
  EXPECT_TRUE(FPDFPage_ZuAddResource(own, "ExtGState", "FXE6", 6)) << "named so already";
  EXPECT_FALSE(FPDFPage_ZuAddResource(own, "ExtGState", "Taken", 6)) << "names another object";
  EXPECT_TRUE(FPDFPage_ZuAddResource(own, "XObject", "FXX6", 6)) << "a dictionary made for it";
  EXPECT_FALSE(FPDFPage_ZuAddResource(inheriting, "ExtGState", "FXE6", 6))
      << "the inherited resources are the siblings' as well";
  FPDF_ClosePage(own);
  FPDF_ClosePage(inheriting);
  FPDF_CloseDocument(doc);
}

}  // namespace
