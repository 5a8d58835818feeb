// ID markings of annotations, outline items and page objects: fresh ids, given ids, the
// searches and their ties, and ids after closing and opening the document again.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fpdf_doc.h"
#include "fpdf_edit.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_annot_marks.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using modeltest::ToQ;

// Page 0: four highlights, 5 marked 0, 6 marked 1, 7 marked 5, 8 unmarked; 9 with AnnotId
// -3, 10 with a name. Outline: A (id 3) with child B (id 1), C (no id) with child D (id 3).
std::string Marked() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
           "/Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  // The fragment leaves three dictionaries open, so each annotation below ends with three closing
  // marks: for XXZUPDF_Annot, for XXZUPDF_Marks and for the annotation itself.
  const std::string mark = "/XXZUPDF_Marks << /XXZUPDF_Annot << /AnnotId ";
  b.Object(5, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 9 9] " + mark + "0 >> >> >>");
  b.Object(6, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 9 9] " + mark + "1 >> >> >>");
  b.Object(7, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 9 9] " + mark + "5 >> >> >>");
  b.Object(8, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 9 9] >>");
  b.Object(9, "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] " + mark + "-3 >> >> >>");
  b.Object(10, "<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] " + mark + "/Five >> >> >>");
  const std::string bm = "/XXZUPDF_Marks << /XXZUPDF_Bookmark << /BookmarkId ";
  // Ids 0, 1 and 5 leave gaps on the page, while the outline holds 3 twice, on two levels. The
  // tests below count on these numbers.
  b.Object(20, "<< /Type /Outlines /First 21 0 R /Last 23 0 R /Count 2 >>");
  b.Object(21, "<< /Title (A) /Parent 20 0 R /Next 23 0 R /First 22 0 R /Last 22 0 R " + bm +
                   "3 >> >> >>");
  b.Object(22, "<< /Title (B) /Parent 21 0 R " + bm + "1 >> >> >>");
  b.Object(23, "<< /Title (C) /Parent 20 0 R /Prev 21 0 R /First 24 0 R /Last 24 0 R >>");
  b.Object(24, "<< /Title (D) /Parent 23 0 R " + bm + "3 >> >> >>");
  return b.Build();
}

// Holds one open document over a temporary file. A test may call open() again to swap the
// document; handles taken from annot() before that belong to the closed one and must not be used
// after.
class IdMarkingTest : public ::testing::Test {
 protected:
  void SetUp() override { open(Marked()); }
  void open(const std::string& data) {
    doc_.reset();
    // The counter gives each document its own file: SetUp() writes m1.pdf, a test's first open()
    // writes m2.pdf.
    const std::string path = dir_.File("m" + std::to_string(++files_) + ".pdf");
    ASSERT_TRUE(testpdf::WriteFile(path, data));
    doc_ = std::make_unique<ZuPDFDocument>(ToQ(path), QString());
    ASSERT_EQ(doc_->status(), ZuPDFDocument::Loaded);
  }
  FPDF_DOCUMENT doc() const { return doc_->handle(); }
  // The index is the place on page 0, counted from 0: annot(0) is object 5 and annot(5) is object
  // 10. Removing an annotation moves the later ones down by one.
  FPDF_ZU_ANNOTATION annot(int i) const { return FPDFDoc_GetPageAnnot(doc(), 0, i); }
  testpdf::TempDir dir_;
  int files_ = 0;
  // Declared after dir_, so it is destroyed first and the document closes before its folder goes.
  std::unique_ptr<ZuPDFDocument> doc_;
};

TEST_F(IdMarkingTest, FreshIdsAreNeverHandedOutTwice) {
  // This one marking serves all three documents of the test. The last checks depend on it carrying
  // no count from one document to the next.
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::any(-1);
  EXPECT_EQ(marking.idOf(annot(4)), -1);  // negative
  EXPECT_EQ(marking.idOf(annot(5)), -1);  // a name
  EXPECT_EQ(marking.idOf(annot(3)), -1);
  // With false no id is given and the last argument is not used: the result is 6, one above the
  // page's highest id 5, not 0 and not the gap at 2.
  ASSERT_TRUE(marking.assignId(doc(), 0, annot(3), false, 0));
  EXPECT_EQ(marking.idOf(annot(3)), 6);
  // The annotation with 6 goes; the next fresh id is still 7.
  ASSERT_TRUE(FPDFDoc_RemovePageAnnot(doc(), 0, 3));
  // After the removal annot(3) is object 9, whose -3 counts as no id. The highest id left on the
  // page is 5, so getting 7 shows that the open document remembers having handed out 6.
  ASSERT_TRUE(marking.assignId(doc(), 0, annot(3), false, 0));
  EXPECT_EQ(marking.idOf(annot(3)), 7);
  // An id that is there stays.
  ASSERT_TRUE(marking.assignId(doc(), 0, annot(3), false, 0));
  EXPECT_EQ(marking.idOf(annot(3)), 7);

  // After closing and opening again, ids continue from the stored ones.
  const std::string saved = testpdf::SaveToString(doc());
  open(saved);
  // The saved page holds 0, 1, 5 and 7, so counting goes on at 8.
  EXPECT_EQ(marking.nextFreeId(doc(), 0), 8);
  open(Marked());
  // The first file again, with 5 as its highest id: what was handed out earlier in the test has no
  // effect on a newly opened document.
  EXPECT_EQ(marking.nextFreeId(doc(), 0), 6);
}

TEST_F(IdMarkingTest, GivenIdsOverwriteAndTheEarlierAnnotationWins) {
  // The argument is PDFium's annotation subtype: 9 limits searches to highlights, 5 to squares.
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(9);
  ASSERT_TRUE(marking.assignId(doc(), 0, annot(2), true, 1));  // 5 becomes 1 like annot 1
  EXPECT_EQ(marking.idOf(annot(2)), 1);
  // A given id is not checked for duplicates, so two highlights now carry 1 and the search returns
  // the one that comes first on the page.
  EXPECT_EQ(marking.findById(doc(), 0, 1), annot(1));
  EXPECT_EQ(marking.findById(doc(), 0, 0), annot(0));
  EXPECT_EQ(marking.findById(doc(), 0, 5), nullptr);
  // idOf() answers -1 for "no id". Searching for -1 must not return an unmarked annotation such as
  // annot(3).
  EXPECT_EQ(marking.findById(doc(), 0, -1), nullptr);
  EXPECT_EQ(ZuPDFAnnotationIdMarking::topLevel(5).findById(doc(), 0, 0), nullptr);  // squares
  // A negative id is refused even when given, since it would read back as no id.
  EXPECT_FALSE(marking.assignId(doc(), 0, annot(0), true, -2));
  EXPECT_FALSE(marking.assignId(doc(), -1, annot(0), false, 0));
  EXPECT_FALSE(marking.assignId(nullptr, 0, annot(0), false, 0));
  EXPECT_FALSE(marking.assignId(doc(), 0, nullptr, false, 0));
}

TEST_F(IdMarkingTest, PageWithoutAnnotationsHasNoFreshId) {
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::any(-1);
  // -1 here means that no id can be handed out. It differs from an outline without marks, where
  // the first id is 0.
  EXPECT_EQ(marking.nextFreeId(doc(), 1), -1);
  // An annotation that is not on the page gets its marking dictionary but no id.
  FPDF_ZU_ANNOTATION elsewhere = annot(3);
  // A false result does not mean that the annotation is untouched: the dictionary is already there
  // when the id turns out to be unavailable. idOf() must still answer -1 for such an empty
  // marking.
  EXPECT_FALSE(marking.assignId(doc(), 1, elsewhere, false, 0));
  EXPECT_TRUE(FPDFAnnotDict_GetIdMarkByName(elsewhere, "XXZUPDF_Annot"));
  EXPECT_EQ(marking.idOf(elsewhere), -1);
}

TEST_F(IdMarkingTest, BookmarksBreadthFirst) {
  const ZuPDFBookmarkIdMarking marking;
  // A null parent asks for the first item of the top level.
  FPDF_BOOKMARK a = FPDFBookmark_GetFirstChild(doc(), nullptr);
  FPDF_BOOKMARK c = FPDFBookmark_GetNextSibling(doc(), a);
  FPDF_BOOKMARK d = FPDFBookmark_GetFirstChild(doc(), c);
  // The search goes level by level, A and C before B and D, so A's 3 is met before D's.
  EXPECT_EQ(marking.findById(doc(), 3), a);  // the shallower one of the two 3s
  EXPECT_EQ(marking.findById(doc(), 1), FPDFBookmark_GetFirstChild(doc(), a));
  EXPECT_EQ(marking.findById(doc(), 9), nullptr);
  EXPECT_EQ(marking.idOf(c), -1);
  ASSERT_TRUE(marking.assignId(doc(), c, false, 0));
  // The highest id anywhere in the outline is 3, so C gets 4 although neither of its neighbours on
  // the top level has that number.
  EXPECT_EQ(marking.idOf(c), 4);
  EXPECT_EQ(marking.nextFreeId(doc()), 5);
  // The given 8 replaces D's stored 3, which also ends the tie with A.
  ASSERT_TRUE(marking.assignId(doc(), d, true, 8));
  EXPECT_EQ(marking.findById(doc(), 8), d);

  // The first item marked in an outline without marks gets 0.
  ZuPDFDocument fresh("t", 100.0, 100.0, 1);
  EXPECT_EQ(marking.nextFreeId(fresh.handle()), 0);
}

TEST(PageObjectIdMarkingTest, Paths) {
  ZuPDFDocument document("t", 200.0, 200.0, 1);
  QSharedPointer<ZuPDFPage> page = document.page(0);
  ASSERT_TRUE(page);
  // The handle is valid only as long as the shared pointer above keeps the page.
  FPDF_PAGE p = page->handle();
  FPDF_DOCUMENT d = document.handle();
  const ZuPDFPageObjectIdMarking forms = ZuPDFPageObjectIdMarking::forXForms();

  FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(0, 0);
  FPDFPath_LineTo(path, 10, 10);
  // The page owns the path from here on, so the test does not destroy it.
  FPDFPage_InsertObject(p, path, 0);
  EXPECT_EQ(forms.nextFreeId(d, p), 0);
  // Uses the same two key names as forXForms() but accepts paths. Both therefore read the same
  // mark, and only the object kind tells their searches apart.
  ZuPDFPageObjectIdMarking images(QStringLiteral("XXZUPDF_XForm"), QStringLiteral("XFormId"),
                                  FPDF_PAGEOBJ_PATH);
  ASSERT_TRUE(images.assignId(d, p, path, true, 3));
  EXPECT_EQ(forms.findById(p, 3), nullptr);  // a path is no form object
  EXPECT_EQ(forms.idOf(path), 3);            // idOf ignores the kind
  EXPECT_TRUE(forms.isMarked(path));
  EXPECT_EQ(images.findById(p, 3), path);
  // The path lies directly on the page, so the location names the page and leaves the enclosing
  // form object null.
  const ZuPDFPageObjectLocation location = images.findWithLocation(p, 3);
  EXPECT_EQ(location.object, path);
  EXPECT_EQ(location.type, FPDF_PAGEOBJ_PATH);
  EXPECT_EQ(location.page, p);
  EXPECT_EQ(location.formObject, nullptr);

  EXPECT_EQ(images.nextFreeId(d, nullptr), -1);
}

// A page that draws form Fm0, which draws form Fm1.
TEST(PageObjectIdMarkingTest, NestedForms) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
           "/Resources << /XObject << /Fm0 5 0 R >> >> >>");
  b.Stream(4, "", "/Fm0 Do");
  b.Stream(
      5,
      "/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /XObject << /Fm1 6 0 R >> >>",
      "/Fm1 Do");
  b.Stream(6, "/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 0 m 5 5 l S");
  testpdf::TempDir dir;
  const std::string path = dir.File("forms.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, b.Build()));
  ZuPDFDocument document(ToQ(path), QString());
  ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
  QSharedPointer<ZuPDFPage> page = document.page(0);
  ASSERT_TRUE(page);
  FPDF_PAGE p = page->handle();
  FPDF_DOCUMENT d = document.handle();
  const ZuPDFPageObjectIdMarking forms = ZuPDFPageObjectIdMarking::forXForms();
  ASSERT_EQ(FPDFPage_CountObjects(p), 1);
  FPDF_PAGEOBJECT outer = FPDFPage_GetObject(p, 0);
  ASSERT_EQ(FPDFFormObj_CountObjects(outer), 1);
  FPDF_PAGEOBJECT inner = FPDFFormObj_GetObject(outer, 0);
  ASSERT_EQ(FPDFPageObj_GetType(inner), FPDF_PAGEOBJ_FORM);
  // The inner form is marked first, with the page passed although the form is not directly on it.
  // The outer one then gets 1, not 0, because ids are counted through all nested forms of the
  // page.
  ASSERT_TRUE(forms.assignId(d, p, inner, false, 0));
  EXPECT_EQ(forms.idOf(inner), 0);
  ASSERT_TRUE(forms.assignId(d, p, outer, false, 0));
  EXPECT_EQ(forms.idOf(outer), 1);
  FPDF_PAGEOBJECTHOLDER holder = nullptr;
  EXPECT_EQ(forms.findById(p, 0, &holder), inner);
  // The holder is the container the object was found in, here the content of the outer form and
  // not the page.
  EXPECT_EQ(holder, FPDFFormObj_GetHolder(outer));
  const ZuPDFPageObjectLocation nested = forms.findWithLocation(p, 0);
  EXPECT_EQ(nested.formObject, outer);
  // formObject is the form around the hit, and formHolder is where that form itself lies. The
  // outer form lies on the page, hence the cast of the page handle.
  EXPECT_EQ(nested.formHolder, reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(p));
  EXPECT_EQ(forms.findById(p, 1), outer);
  EXPECT_EQ(forms.nextFreeId(d, p), 2);
}

}  // namespace
