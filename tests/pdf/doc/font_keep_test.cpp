// A document's kept fonts outlive the page that made them, within their bounds, until they
// are let go; and the per-page cleanup of the content writer's unused resource entries, with
// its revert for a cancelled run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fxcrt/observed_ptr.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_fontkeep.h"
#include "pdf/doc/fpdf_zu_writercleanup.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// Pages whose resources name the fonts 3 (Helvetica) and 4 (Courier), both indirect; the
// content draws with /F1 only. |font_entries| is each page's /Font list, |resources| (when
// not empty) an indirect resources dictionary 9 that every page draws with instead.
std::string FontPages(int pages, const std::string& font_entries, bool shared_resources) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < pages; ++i)
    kids += std::to_string(10 + 2 * i) + " 0 R ";
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  b.Object(9, "<< /Font << " + font_entries + " >> >>");
  for (int i = 0; i < pages; ++i) {
    const std::string resources =
        shared_resources ? "9 0 R" : "<< /Font << " + font_entries + " >> >>";
    b.Object(10 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " +
                             std::to_string(11 + 2 * i) + " 0 R /Resources " + resources + " >>");
    b.Stream(11 + 2 * i, "", "BT /F1 12 Tf 20 100 Td (page " + std::to_string(i + 1) + ") Tj ET\n");
  }
  return b.Build();
}

class FontKeep : public ::testing::Test {
 protected:
  void TearDown() override {
    if (document_)
      FPDF_CloseDocument(document_);
  }
  FPDF_DOCUMENT Open(const std::string& data) {
    data_ = data;
    document_ = FPDF_LoadMemDocument(data_.data(), static_cast<int>(data_.size()), nullptr);
    return document_;
  }
  // The engine's font for object |number|, as the page data gives it out.
  ObservedPtr<CPDF_Font> Font(uint32_t number) {
    CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document_);
    CPDF_Dictionary* dict = ToDictionary(doc->GetIndirectObject(number));
    return ObservedPtr<CPDF_Font>(CPDF_DocPageData::FromDocument(doc)->GetFont(dict).Get());
  }

  std::string data_;
  FPDF_DOCUMENT document_ = nullptr;
};

TEST_F(FontKeep, AKeptFontOutlivesItsPageUntilLetGo) {
  ASSERT_TRUE(Open(FontPages(2, "/F1 3 0 R", false)));
  FPDF_ZUFONTKEEPER keeper = FPDF_ZuOpenFontKeeper(document_, 8, 1 << 20);
  ASSERT_TRUE(keeper);
  FPDF_PAGE first = FPDF_LoadPage(document_, 0);
  ASSERT_TRUE(first);
  ObservedPtr<CPDF_Font> made = Font(3);
  ASSERT_TRUE(made);
  EXPECT_EQ(FPDF_ZuKeepPageFonts(keeper, first), 1);
  FPDF_ClosePage(first);
  EXPECT_TRUE(made) << "the page went, its font stays";
  // The next page draws with the same font object.
  FPDF_PAGE second = FPDF_LoadPage(document_, 1);
  EXPECT_EQ(FPDF_ZuKeepPageFonts(keeper, second), 1);
  EXPECT_EQ(Font(3).Get(), made.Get());
  FPDF_ClosePage(second);
  FPDF_ZuClearFontKeeper(keeper);
  EXPECT_EQ(FPDF_ZuFontKeeperCount(keeper), 0);
  EXPECT_FALSE(made) << "let go, with no page that draws with it";
  FPDF_ZuCloseFontKeeper(keeper);
}

TEST_F(FontKeep, TheBoundsAndTheKeeperOfAnotherDocument) {
  ASSERT_TRUE(Open(FontPages(1, "/F1 3 0 R /F2 4 0 R", false)));
  FPDF_ZUFONTKEEPER keeper = FPDF_ZuOpenFontKeeper(document_, 1, 1 << 20);
  FPDF_PAGE page = FPDF_LoadPage(document_, 0);
  EXPECT_EQ(FPDF_ZuKeepPageFonts(keeper, page), 1) << "one font at most";
  EXPECT_EQ(FPDF_ZuFontKeeperProgramBytes(keeper), 0) << "standard fonts embed no program";
  FPDF_ClosePage(page);
  FPDF_ZuCloseFontKeeper(keeper);

  EXPECT_FALSE(FPDF_ZuOpenFontKeeper(nullptr, 8, 1));
  EXPECT_FALSE(FPDF_ZuOpenFontKeeper(document_, 0, 1));
  EXPECT_EQ(FPDF_ZuKeepPageFonts(nullptr, nullptr), -1);
  // A page of another document is refused.
  const std::string other = FontPages(1, "/F1 3 0 R", false);
  FPDF_DOCUMENT second =
      FPDF_LoadMemDocument(other.data(), static_cast<int>(other.size()), nullptr);
  FPDF_PAGE foreign = FPDF_LoadPage(second, 0);
  keeper = FPDF_ZuOpenFontKeeper(document_, 8, 1 << 20);
  EXPECT_EQ(FPDF_ZuKeepPageFonts(keeper, foreign), -1);
  FPDF_ZuCloseFontKeeper(keeper);
  FPDF_ClosePage(foreign);
  FPDF_CloseDocument(second);
}

// A writer's entry (/FX… name) no content names goes out of the page's own resources at
// once, out of resources the other pages draw with too once the cleanup finishes (the other
// page's content, never loaded, read then), and comes back on revert.
TEST_F(FontKeep, WriterCleanupTakesUnusedEntriesOutAndPutsThemBack) {
  for (const bool shared : {false, true}) {
    SCOPED_TRACE(shared);
    if (document_)
      FPDF_CloseDocument(document_);
    ASSERT_TRUE(Open(FontPages(2, "/F1 3 0 R /FXF1 4 0 R", shared)));
    FPDF_ZUWRITERCLEANUP cleanup = FPDF_ZuBeginWriterCleanup(document_);
    ASSERT_TRUE(cleanup);
    FPDF_PAGE page = FPDF_LoadPage(document_, 0);
    CPDF_Page* pPage = CPDFPageFromFPDFPage(page);
    const auto fonts = [&]() { return pPage->GetResources()->GetDictFor("Font"); };
    EXPECT_EQ(FPDFPage_ZuCleanUpWriterResources(cleanup, page), shared ? 0 : 1);
    ASSERT_TRUE(fonts());
    EXPECT_TRUE(fonts()->KeyExist("F1"));
    EXPECT_EQ(fonts()->KeyExist("FXF1"), shared) << "shared entries wait for the finish";
    EXPECT_EQ(FPDF_ZuFinishWriterCleanup(cleanup, &page, 1), shared ? 1 : 0);
    EXPECT_FALSE(fonts()->KeyExist("FXF1"));
    EXPECT_TRUE(fonts()->KeyExist("F1"));
    int numbers[4] = {0, 0, 0, 0};
    EXPECT_EQ(FPDF_ZuWriterCleanupObjects(cleanup, numbers, 4), 1);
    EXPECT_EQ(numbers[0], 4);
    EXPECT_TRUE(FPDF_ZuRevertWriterCleanup(cleanup));
    EXPECT_TRUE(fonts()->KeyExist("FXF1"));
    EXPECT_EQ(FPDF_ZuWriterCleanupObjects(cleanup, nullptr, 0), 0);
    FPDF_ClosePage(page);
    FPDF_ZuEndWriterCleanup(cleanup);
  }
}

// Resources several pages share keep a writer's entry that one of them still names.
TEST_F(FontKeep, WriterCleanupKeepsASharedEntryAnotherPageNames) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R] /Count 2 >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(9, "<< /Font << /F1 3 0 R /FXF1 3 0 R >> >>");
  b.Object(10,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 11 0 R "
           "/Resources 9 0 R >>");
  b.Stream(11, "", "BT /F1 12 Tf 20 100 Td (one) Tj ET\n");
  b.Object(12,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 13 0 R "
           "/Resources 9 0 R >>");
  b.Stream(13, "", "BT /FXF1 12 Tf 20 100 Td (two) Tj ET\n");
  ASSERT_TRUE(Open(b.Build()));
  FPDF_ZUWRITERCLEANUP cleanup = FPDF_ZuBeginWriterCleanup(document_);
  FPDF_PAGE page = FPDF_LoadPage(document_, 0);
  EXPECT_EQ(FPDFPage_ZuCleanUpWriterResources(cleanup, page), 0);
  EXPECT_EQ(FPDF_ZuFinishWriterCleanup(cleanup, &page, 1), 0);
  EXPECT_TRUE(CPDFPageFromFPDFPage(page)->GetResources()->GetDictFor("Font")->KeyExist("FXF1"));
  FPDF_ClosePage(page);
  FPDF_ZuEndWriterCleanup(cleanup);
}

}  // namespace
