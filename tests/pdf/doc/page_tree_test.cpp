// Page-tree edits: new documents and pages, deletion for good or with a way back, relinking
// and moving, with the XFA context's page cache kept in step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "fpdf_edit.h"
#include "fpdf_formfill.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/fpdfxfa/cpdfxfa_page.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_pagetree.h"
#include "tests/pdf/common/damaged_trees.h"
#include "tests/pdf/common/numbered_pages.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using testpdf::NumberedPages;

using testpdf::PageOrder;

class PageTreeTest : public ::testing::Test {
 protected:
  void Open(int pages, bool with_context) { OpenBytes(NumberedPages(pages), with_context); }
  // Closes what an earlier round of a test opened and opens |pdf|.
  void OpenBytes(const std::string& pdf, bool with_context) {
    TearDown();
    open_.clear();
    form_ = nullptr;
    doc_ = nullptr;
    pdf_ = pdf;
    doc_ = FPDF_LoadMemDocument64(pdf_.data(), pdf_.size(), nullptr);
    ASSERT_TRUE(doc_);
    if (with_context) {
      info_.version = 2;
      form_ = FPDFDOC_InitFormFillEnvironment(doc_, &info_);
      ASSERT_TRUE(form_);
    }
  }
  void TearDown() override {
    for (FPDF_PAGE p : open_)
      FPDF_ClosePage(p);
    if (form_)
      FPDFDOC_ExitFormFillEnvironment(form_);
    if (doc_)
      FPDF_CloseDocument(doc_);
  }
  FPDF_PAGE Load(int index) {
    FPDF_PAGE p = FPDF_LoadPage(doc_, index);
    if (p)
      open_.push_back(p);
    return p;
  }
  static int CacheIndex(FPDF_PAGE page) {
    return static_cast<CPDFXFA_Page*>(IPDFPageFromFPDFPage(page))->GetPageIndex();
  }

  std::string pdf_;
  FPDF_DOCUMENT doc_ = nullptr;
  FPDF_FORMFILLINFO info_ = {};
  FPDF_FORMHANDLE form_ = nullptr;
  std::vector<FPDF_PAGE> open_;
};

TEST_F(PageTreeTest, MovesKeepTheOrder) {
  for (bool context : {false, true}) {
    SCOPED_TRACE(context);
    Open(10, context);
    EXPECT_TRUE(FPDFPage_Move(doc_, 2, 3));
    EXPECT_TRUE(FPDFPage_Move(doc_, 2, 2));
    EXPECT_EQ(PageOrder(doc_), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(FPDFPage_Move(doc_, 2, 5));
    EXPECT_EQ(PageOrder(doc_), (std::vector<int>{0, 1, 3, 4, 2, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(FPDFPage_Move(doc_, 8, 0));
    EXPECT_EQ(PageOrder(doc_), (std::vector<int>{8, 0, 1, 3, 4, 2, 5, 6, 7, 9}));
    EXPECT_TRUE(FPDFPage_Move(doc_, 0, 10));
    EXPECT_EQ(PageOrder(doc_), (std::vector<int>{0, 1, 3, 4, 2, 5, 6, 7, 9, 8}));
    // Bad indices change nothing.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{0, 11}, {-1, 2}, {10, 0}, {0, -1}})
      EXPECT_FALSE(FPDFPage_Move(doc_, from, to)) << from << " " << to;
    EXPECT_FALSE(FPDFPage_Move(nullptr, 0, 1));
    EXPECT_EQ(PageOrder(doc_), (std::vector<int>{0, 1, 3, 4, 2, 5, 6, 7, 9, 8}));

    // A saved and reopened document has the same order.
    const std::string saved = testpdf::SaveToString(doc_);
    FPDF_DOCUMENT again = FPDF_LoadMemDocument64(saved.data(), saved.size(), nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(PageOrder(again), PageOrder(doc_));
    FPDF_CloseDocument(again);
  }
}

TEST_F(PageTreeTest, MoveShiftsTheContextCache) {
  Open(10, true);
  FPDF_PAGE p2 = Load(2), p3 = Load(3), p4 = Load(4);
  ASSERT_TRUE(p2 && p3 && p4);
  ASSERT_TRUE(FPDFPage_Move(doc_, 2, 5));
  // The cache hands out the moved pages at their new indices.
  EXPECT_EQ(FPDF_LoadPage(doc_, 2), p3);
  EXPECT_EQ(FPDF_LoadPage(doc_, 3), p4);
  EXPECT_EQ(FPDF_LoadPage(doc_, 4), p2);
  open_.insert(open_.end(), {p3, p4, p2});
  EXPECT_EQ(CacheIndex(p3), 2);
  EXPECT_EQ(CacheIndex(p4), 3);
  EXPECT_EQ(CacheIndex(p2), 4);
  EXPECT_FLOAT_EQ(FPDF_GetPageWidth(p2), 102);
}

TEST_F(PageTreeTest, DeleteWithAWayBackAndReattach) {
  Open(5, true);
  FPDF_PAGE p4 = Load(4);
  ASSERT_TRUE(p4);
  CPDF_Document* store = CPDFDocumentFromFPDFDocument(doc_);
  CPDF_Dictionary* page3 = store->GetPageDictionary(3);
  auto kid_numbers = [store] {
    std::vector<uint32_t> nums;
    const CPDF_Array* kids = store->GetRoot()->GetDictFor("Pages")->GetArrayFor("Kids");
    for (size_t i = 0; i < kids->size(); ++i)
      nums.push_back(kids->GetObjectAt(i)->AsReference()->GetRefObjNum());
    return nums;
  };
  const std::vector<uint32_t> kids_before = kid_numbers();

  FPDF_REMOVEDPAGE removed = nullptr;
  ASSERT_TRUE(FPDFPage_DeleteAndKeepRemnants(doc_, 3, &removed));
  ASSERT_TRUE(removed);
  EXPECT_EQ(FPDF_GetPageCount(doc_), 4);
  EXPECT_EQ(PageOrder(doc_), (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(CacheIndex(p4), 3);
  EXPECT_EQ(FPDF_LoadPage(doc_, 3), p4);
  open_.push_back(p4);

  ASSERT_TRUE(FPDFPage_Reattach(doc_, 3, &removed));
  EXPECT_EQ(removed, nullptr);
  EXPECT_EQ(FPDF_GetPageCount(doc_), 5);
  EXPECT_EQ(PageOrder(doc_), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(store->GetPageDictionary(3), page3);
  EXPECT_EQ(CacheIndex(p4), 4);
  // The same page tree: the same kids in the same order, the page under its old parent.
  CPDF_Dictionary* pages = store->GetRoot()->GetDictFor("Pages");
  EXPECT_EQ(kid_numbers(), kids_before);
  EXPECT_EQ(pages->GetIntegerFor("Count"), 5);
  EXPECT_EQ(page3->GetDictFor("Parent"), pages);
  EXPECT_EQ(page3->GetArrayFor("MediaBox")->GetNumberAt(2), 103);

  // Failures leave the record with the caller and change nothing.
  EXPECT_FALSE(FPDFPage_DeleteAndKeepRemnants(doc_, 5, &removed));
  EXPECT_FALSE(FPDFPage_DeleteAndKeepRemnants(doc_, -1, &removed));
  EXPECT_FALSE(FPDFPage_DeleteAndKeepRemnants(doc_, 0, nullptr));
  EXPECT_FALSE(FPDFPage_DeleteAndKeepRemnants(nullptr, 0, &removed));
  EXPECT_EQ(removed, nullptr);
  ASSERT_TRUE(FPDFPage_DeleteAndKeepRemnants(doc_, 0, &removed));
  EXPECT_FALSE(FPDFPage_Reattach(doc_, 9, &removed));
  EXPECT_TRUE(removed);
  EXPECT_FALSE(FPDFPage_Reattach(nullptr, 0, &removed));
  FPDF_REMOVEDPAGE none = nullptr;
  EXPECT_FALSE(FPDFPage_Reattach(doc_, 0, &none));
  EXPECT_FALSE(FPDFPage_Reattach(doc_, 0, nullptr));
  EXPECT_EQ(FPDF_GetPageCount(doc_), 4);
  ASSERT_TRUE(FPDFPage_Reattach(doc_, 4, &removed));
  EXPECT_EQ(PageOrder(doc_), (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST_F(PageTreeTest, InheritedAttributesSurviveMoveAndRelink) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>");
  b.Object(3,
           "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 /MediaBox [0 0 300 "
           "400] /CropBox [0 0 250 350] /Rotate 90 /Resources << /Font << /F1 7 0 R >> >> >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 50 50] >>");
  b.Object(5, "<< /Type /Page /Parent 3 0 R >>");
  b.Object(6, "<< /Type /Page /Parent 3 0 R >>");
  b.Object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf_ = b.Build();
  doc_ = FPDF_LoadMemDocument64(pdf_.data(), pdf_.size(), nullptr);
  ASSERT_TRUE(doc_);
  CPDF_Document* store = CPDFDocumentFromFPDFDocument(doc_);

  ASSERT_TRUE(FPDFPage_Move(doc_, 0, 3));  // out of its branch, to the end
  double w = 0, h = 0;
  ASSERT_TRUE(FPDF_GetPageSizeByIndex(doc_, 2, &w, &h));
  EXPECT_EQ(w, 350);  // crop box, rotated
  EXPECT_EQ(h, 250);
  CPDF_Dictionary* moved = store->GetPageDictionary(2);
  ASSERT_TRUE(moved->GetDictFor("Resources"));
  EXPECT_TRUE(moved->GetDictFor("Resources")->GetDictFor("Font")->GetDictFor("F1"));

  FPDF_REMOVEDPAGE removed = nullptr;
  ASSERT_TRUE(FPDFPage_DeleteAndKeepRemnants(doc_, 0, &removed));  // the other inheritor
  ASSERT_TRUE(FPDFPage_Reattach(doc_, 1, &removed));
  ASSERT_TRUE(FPDF_GetPageSizeByIndex(doc_, 1, &w, &h));
  EXPECT_EQ(w, 350);
  EXPECT_EQ(h, 250);
  EXPECT_EQ(PageOrder(doc_).size(), 3u);
}

TEST_F(PageTreeTest, DeleteForGood) {
  Open(3, true);
  EXPECT_TRUE(FPDFPage_Delete(doc_, 1));
  EXPECT_EQ(PageOrder(doc_), (std::vector<int>{0, 2}));
  EXPECT_FALSE(FPDFPage_Delete(doc_, 2));
  EXPECT_FALSE(FPDFPage_Delete(doc_, -1));
  EXPECT_FALSE(FPDFPage_Delete(nullptr, 0));
  EXPECT_EQ(FPDF_GetPageCount(doc_), 2);
}

TEST_F(PageTreeTest, NewPageMovesOpenPagesBehindIt) {
  Open(3, true);
  FPDF_PAGE p1 = Load(1);
  ASSERT_TRUE(p1);
  FPDF_PAGE fresh = FPDFPage_New(doc_, 0, 50, 50);
  ASSERT_TRUE(fresh);
  FPDF_ClosePage(fresh);
  EXPECT_EQ(CacheIndex(p1), 2);
  FPDF_PAGE again = FPDF_LoadPage(doc_, 2);
  EXPECT_EQ(again, p1);
  open_.push_back(again);
}

TEST_F(PageTreeTest, RemovedPageThatIsStillOpenLeavesTheCacheAlone) {
  // Deleting or unlinking page 2 while pages 2 and 3 are open: closing the old page 2
  // afterwards must not empty the slot that old page 3 moved into.
  for (bool keep_remnants : {false, true}) {
    SCOPED_TRACE(keep_remnants);
    Open(5, true);
    FPDF_PAGE p2 = FPDF_LoadPage(doc_, 2);
    FPDF_PAGE p3 = Load(3);
    ASSERT_TRUE(p2 && p3);
    FPDF_REMOVEDPAGE removed = nullptr;
    if (keep_remnants)
      ASSERT_TRUE(FPDFPage_DeleteAndKeepRemnants(doc_, 2, &removed));
    else
      ASSERT_TRUE(FPDFPage_Delete(doc_, 2));
    FPDF_ClosePage(p2);
    EXPECT_EQ(CacheIndex(p3), 2);
    FPDF_PAGE again = FPDF_LoadPage(doc_, 2);
    EXPECT_EQ(again, p3);
    open_.push_back(again);
    EXPECT_FLOAT_EQ(FPDF_GetPageWidth(again), 103);
    if (removed) {
      ASSERT_TRUE(FPDFPage_Reattach(doc_, 2, &removed));
      EXPECT_EQ(CacheIndex(p3), 3);
    }
  }
}

// Pages that cannot be put back where an unlink or a move would take them.
struct UnrelinkableCase {
  const char* name;
  std::string pdf;
  int index;
};

std::vector<UnrelinkableCase> UnrelinkableCases() {
  return {{"stream page", testpdf::StreamPageTree(), 0},
          {"counts disagree", testpdf::CountsDisagreeTree(), 1}};
}

// The page tree as text: every node's Kids references and Count, depth first.
std::string TreeText(CPDF_Dictionary* node, int depth = 0) {
  std::string text = "[" + std::to_string(node->GetIntegerFor("Count")) + ":";
  CPDF_Array* kids = node->GetArrayFor("Kids");
  for (size_t i = 0; kids && i < kids->size(); ++i) {
    const CPDF_Reference* ref = ToReference(kids->GetObjectAt(i));
    text += " " + (ref ? std::to_string(ref->GetRefObjNum()) : std::string("direct"));
    CPDF_Dictionary* kid = kids->GetDictAt(i);
    if (kid && kid->GetNameFor("Type") == "Pages" && depth < 8)
      text += TreeText(kid, depth + 1);
  }
  return text + "]";
}

TEST_F(PageTreeTest, PageThatCannotComeBackIsNotUnlinkedOrMoved) {
  for (const UnrelinkableCase& c : UnrelinkableCases()) {
    for (bool context : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (context ? " with context" : ""));
      OpenBytes(c.pdf, context);
      CPDF_Dictionary* pages = CPDFDocumentFromFPDFDocument(doc_)->GetRoot()->GetDictFor("Pages");
      const int count = FPDF_GetPageCount(doc_);
      const std::string tree = TreeText(pages);
      FPDF_REMOVEDPAGE removed = nullptr;
      EXPECT_FALSE(FPDFPage_DeleteAndKeepRemnants(doc_, c.index, &removed));
      EXPECT_EQ(removed, nullptr);
      EXPECT_EQ(FPDF_GetPageCount(doc_), count);
      EXPECT_EQ(TreeText(pages), tree);
      for (int to : {0, 2, count}) {
        if (to == c.index || to == c.index + 1)
          continue;  // no move at all
        SCOPED_TRACE(to);
        EXPECT_FALSE(FPDFPage_Move(doc_, c.index, to));
        EXPECT_EQ(FPDF_GetPageCount(doc_), count);
        EXPECT_EQ(TreeText(pages), tree);
      }
      // The saved tree never refers to object 0.
      EXPECT_EQ(testpdf::SaveToString(doc_).find(" 0 0 R"), std::string::npos);
      // Deleting for good still works.
      EXPECT_TRUE(FPDFPage_Delete(doc_, c.index));
      EXPECT_EQ(FPDF_GetPageCount(doc_), count - 1);
    }
  }
}

// Trees a reader walks as their pages although they reach a node twice: a branch that lists
// the root (left out, as readers leave the loop), a branch listed twice, two branches sharing
// one Kids array. Each is rebuilt as the pages a reader finds, every page a kid of the root
// with what it inherited from the branch that held it, a page listed again as a copy of its
// own; qpdf finds the saved file clean. A sound tree, with a page listed twice in one branch,
// is left as it is.
TEST_F(PageTreeTest, ATreeThatReachesANodeTwiceIsRebuiltAsItsPages) {
  const std::string page3 =
      "<< /Type /Page /Parent 6 0 R /Contents 9 0 R >>";  // inherits from branch 6
  const std::string page4 = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>";
  const std::string branch =
      "<< /Type /Pages /Parent 2 0 R /Count 1 /MediaBox [0 0 100 150] /Resources << /Font << "
      "/F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Kids ";
  const struct {
    const char* name;
    std::string root;
    std::string branch6;
    std::string extra;  // object 7
    int pages;          // as the document lists them; 0: the tree is sound
    std::vector<double> widths;
  } cases[] = {
      {"branch lists the root",
       "<< /Type /Pages /Kids [6 0 R 4 0 R] /Count 2 >>",
       branch + "[3 0 R 2 0 R] >>",
       "null",
       2,
       {100, 200}},
      {"branch listed twice",
       "<< /Type /Pages /Kids [6 0 R 6 0 R 4 0 R] /Count 3 >>",
       branch + "[3 0 R] >>",
       "null",
       3,
       {100, 100, 200}},
      {"shared Kids",
       "<< /Type /Pages /Kids [6 0 R 7 0 R 4 0 R] /Count 3 >>",
       branch + "8 0 R >>",
       branch + "8 0 R >>",
       3,
       {100, 100, 200}},
      {"sound",
       "<< /Type /Pages /Kids [6 0 R 4 0 R] /Count 3 >>",
       branch.substr(0, branch.find("/Count 1")) + "/Count 2" +
           branch.substr(branch.find("/Count 1") + 8) + "[3 0 R 3 0 R] >>",
       "null",
       0,
       {100, 100, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, c.root);
    b.Object(3, page3);
    b.Object(4, page4);
    b.Object(6, c.branch6);
    b.Object(7, c.extra);
    b.Object(8, "[3 0 R]");
    b.Stream(9, "", "BT /F1 10 Tf 10 10 Td (Hi) Tj ET");
    ASSERT_NO_FATAL_FAILURE(OpenBytes(b.Build(), false));
    EXPECT_EQ(FPDF_RepairPageTree(doc_), c.pages);
    const int listed = FPDF_GetPageCount(doc_);
    ASSERT_EQ(listed, static_cast<int>(c.widths.size()));
    std::vector<uint32_t> numbers;
    for (int i = 0; i < listed; ++i) {
      EXPECT_EQ(FPDF_GetPageWidthF(Load(i)), c.widths[i]) << "page " << i;
      numbers.push_back(CPDFDocumentFromFPDFDocument(doc_)->GetPageDictionary(i)->GetObjNum());
    }
    if (c.pages == 0)
      continue;
    EXPECT_NE(numbers[0], numbers[1]) << "each listing a page of its own";
    const std::string saved = testpdf::SaveToString(doc_);
    testpdf::TempDir dir;
    const std::string file = dir.File("saved.pdf");
    ASSERT_TRUE(testpdf::WriteFile(file, saved));
    EXPECT_EQ(testpdf::Run({"qpdf", "--check", file}), 0);
    EXPECT_EQ(testpdf::RunCapture({"qpdf", "--show-npages", file}), std::to_string(listed) + "\n");
    // The text the first page draws with its inherited font.
    EXPECT_NE(testpdf::RunCapture({"pdftotext", "-f", "1", "-l", "1", file, "-"}).find("Hi"),
              std::string::npos);
  }
}

TEST(NewDocument, HasCreatorCreationDateAndAContext) {
  FPDF_DOCUMENT doc = FPDF_CreateNewDocument();
  ASSERT_TRUE(doc);
  EXPECT_EQ(FPDF_GetPageCount(doc), 0);
  CPDF_Document* store = CPDFDocumentFromFPDFDocument(doc);
  EXPECT_TRUE(store->GetExtension());
  CPDF_Dictionary* info = store->GetInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetUnicodeTextFor("Creator"), L"PDF Quillmark Plus 2");
  EXPECT_EQ(info->GetStringFor("CreationDate").First(2), "D:");
  EXPECT_EQ(info->GetStringFor("CreationDate").GetLength(), 16u);

  // An index beyond the end inserts at the end; new pages come from the context.
  FPDF_PAGE page = FPDFPage_New(doc, 5, 300, 400);
  ASSERT_TRUE(page);
  EXPECT_TRUE(IPDFPageFromFPDFPage(page)->AsXFAPage());
  FPDF_ClosePage(page);
  page = FPDFPage_New(doc, 0, 200, 100);
  ASSERT_TRUE(page);
  FPDF_ClosePage(page);
  EXPECT_EQ(FPDF_GetPageCount(doc), 2);
  double w = 0, h = 0;
  ASSERT_TRUE(FPDF_GetPageSizeByIndex(doc, 1, &w, &h));
  EXPECT_EQ(w, 300);
  EXPECT_EQ(FPDFPage_New(nullptr, 0, 1, 1), nullptr);

  const std::string saved = testpdf::SaveToString(doc);
  FPDF_CloseDocument(doc);
  FPDF_DOCUMENT again = FPDF_LoadMemDocument64(saved.data(), saved.size(), nullptr);
  ASSERT_TRUE(again);
  EXPECT_EQ(FPDF_GetPageCount(again), 2);
  FPDF_CloseDocument(again);
}

}  // namespace
