// References to annotations, outline items and field widgets that rows of lists keep: an
// object still in place resolves to itself, one that left its page, the outline or the
// document resolves to nothing, and so does every reference once its document closed. A gone
// object's reference never equals a live one made after it (its memory is still held).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fpdf_doc.h"
#include "model/zupdfdocument.h"
#include "model/zupdfobjectrefs.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using modeltest::ToQ;

// Page 0: a note, a square and a text field's widget; page 1 empty; outline items A and B.
std::string TwoOfEach() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R /AcroForm << /Fields [7 0 R] >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R 6 0 R 7 0 R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  b.Object(5, "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /Contents (note) >>");
  b.Object(6, "<< /Type /Annot /Subtype /Square /Rect [20 20 29 29] >>");
  b.Object(7, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [40 40 90 60] /P 3 0 R >>");
  b.Object(10, "<< /Type /Outlines /First 11 0 R /Last 12 0 R /Count 2 >>");
  b.Object(11, "<< /Title (A) /Parent 10 0 R /Next 12 0 R >>");
  b.Object(12, "<< /Title (B) /Parent 10 0 R /Prev 11 0 R >>");
  return b.Build();
}

class ObjectRefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = dir_.File("two.pdf");
    ASSERT_TRUE(testpdf::WriteFile(path, TwoOfEach()));
    doc_ = std::make_unique<ZuPDFDocument>(ToQ(path), QString());
    ASSERT_EQ(doc_->status(), ZuPDFDocument::Loaded);
  }
  FPDF_DOCUMENT doc() const { return doc_->handle(); }
  FPDF_ZU_ANNOTATION annot(int i) const { return FPDFDoc_GetPageAnnot(doc(), 0, i); }
  FPDF_BOOKMARK first() const { return FPDFBookmark_GetFirstChild(doc(), nullptr); }
  testpdf::TempDir dir_;
  std::unique_ptr<ZuPDFDocument> doc_;
};

TEST_F(ObjectRefsTest, AnAnnotationResolvesWhileOnItsPageOnly) {
  FPDF_ZU_ANNOTATION note = annot(0);
  const ZuPDFAnnotationRef ref(doc(), note, 0);
  const ZuPDFAnnotationRef copy = ref;
  EXPECT_EQ(ref.resolve(doc()), note);
  EXPECT_EQ(ZuPDFAnnotationRef(doc(), note, 1).resolve(doc()), nullptr) << "another page";
  EXPECT_EQ(ref.resolve(nullptr), nullptr);
  EXPECT_TRUE(ref.refersTo(note, 0));
  EXPECT_FALSE(ref.refersTo(note, 1));

  ASSERT_TRUE(FPDFDoc_RemovePageAnnot(doc(), 0, 0));
  EXPECT_EQ(ref.resolve(doc()), nullptr) << "gone from the page";
  EXPECT_EQ(copy.resolve(doc()), nullptr);
  // A note made now never takes the held one's place.
  FPDF_ZU_ANNOTATION made = FPDFDoc_CreatePageAnnot(doc(), 0, FPDF_ANNOT_TEXT);
  ASSERT_TRUE(made);
  EXPECT_NE(made, note);
  EXPECT_FALSE(ref.refersTo(made, 0));
  EXPECT_EQ(ref.heldHandle(), note) << "still held, safe to read";
}

TEST_F(ObjectRefsTest, AnOutlineItemResolvesWhileInTheOutlineOnly) {
  FPDF_BOOKMARK a = first();
  FPDF_BOOKMARK b = FPDFBookmark_GetNextSibling(doc(), a);
  const ZuPDFBookmarkRef refA(doc(), a), refB(doc(), b);
  EXPECT_EQ(refA.resolve(doc()), a);
  ASSERT_TRUE(FPDFBookmark_Delete(doc(), a));
  EXPECT_EQ(refA.resolve(doc()), nullptr);
  EXPECT_EQ(refB.resolve(doc()), b);
}

TEST_F(ObjectRefsTest, AWidgetResolvesWhileOnItsPageOnly) {
  auto widget = reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(annot(2));
  const ZuPDFFieldWidgetRef ref(doc(), widget);
  EXPECT_EQ(ref.resolve(doc(), 0), widget);
  EXPECT_EQ(ref.resolve(doc(), 1), nullptr);
  ASSERT_TRUE(FPDFDoc_RemovePageAnnot(doc(), 0, 2));
  EXPECT_EQ(ref.resolve(doc(), 0), nullptr);
  EXPECT_EQ(ref.heldHandle(), widget);
}

// Rows may outlive their document (a panel torn down after it): every reference lets go when
// the document closes, and names nothing after.
TEST_F(ObjectRefsTest, EveryReferenceLetsGoWhenItsDocumentCloses) {
  FPDF_DOCUMENT closed = doc();
  const ZuPDFAnnotationRef note(closed, annot(0), 0);
  const ZuPDFBookmarkRef item(closed, first());
  const ZuPDFFieldWidgetRef widget(closed, reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(annot(2)));
  doc_.reset();
  EXPECT_EQ(note.heldHandle(), nullptr);
  EXPECT_EQ(note.resolve(closed), nullptr);
  EXPECT_FALSE(note.refersTo(nullptr, 0));
  EXPECT_EQ(item.heldHandle(), nullptr);
  EXPECT_EQ(item.resolve(closed), nullptr);
  EXPECT_EQ(widget.heldHandle(), nullptr);
  EXPECT_EQ(widget.resolve(closed, 0), nullptr);
}

}  // namespace
