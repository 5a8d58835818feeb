// Creating, finding and removing annotations by document and page index, for good or with
// a way back, and restoring them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "fpdf_annot.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace {

using annottest::Dict;
using annottest::MemDoc;

// Looks up the Annots entry through any reference, so an array stored as an object of its own
// comes back as that object itself, and a page without the entry gives null. The page dictionary
// is dereferenced unchecked, so the page index must exist in the document.
CPDF_Array* Annots(const MemDoc& doc, int page) {
  return doc.engine()->GetPageDictionary(page)->GetArrayFor("Annots");
}

// Page 0 has three annotations: 5 by reference, a direct one, 6 by reference; page 1 has
// an indirect Annots array (7) that holds 8.
std::string ThreeAnnotations() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  // The middle entry is a dictionary written inside the array. It has no object number, which is
  // why removal and restore treat it differently from its two neighbours. The strings (direct) and
  // (five) double as markers that the tests search for in saved bytes.
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R "
           "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Contents (direct) >> 6 0 R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots 7 0 R >>");
  b.Object(5, "<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] /Contents (five) >>");
  b.Object(6, "<< /Type /Annot /Subtype /Circle /Rect [60 60 90 90] >>");
  b.Object(7, "[8 0 R]");
  // The only Redact in the file, so a search for that name in a save tells whether object 8 was
  // written.
  b.Object(8, "<< /Type /Annot /Subtype /Redact /Rect [0 0 5 5] >>");
  return b.Build();
}

TEST(SubtypeSetTest, SupportedCreatableAndTextMarkupDiffer) {
  MemDoc doc(testpdf::SimpleDocument(1));
  // Runs past both ends of the subtype numbers, so that out-of-range values are shown to be
  // refused too.
  for (int subtype = -1; subtype <= 29; ++subtype) {
    SCOPED_TRACE(subtype);
    const bool supported =
        (subtype == 1) || (subtype >= 3 && subtype <= 15) || subtype == 17 || subtype == 18;
    // Neither set contains the other: 2, 16 and 20 can be created but are not supported, while 14,
    // 17 and 18 are supported but cannot be created.
    const bool creatable =
        (subtype >= 1 && subtype <= 13) || subtype == 15 || subtype == 16 || subtype == 20;
    EXPECT_EQ(!!FPDFAnnot_IsSupportedSubtype(subtype), supported);
    EXPECT_EQ(!!FPDFAnnot_IsTextMarkupSubtype(subtype), subtype >= 9 && subtype <= 12);
    // Read afresh on each pass because the annotations pile up on the same page. A refused subtype
    // must leave the count as it was, so a failed creation may not leave an entry behind.
    const int before = FPDFDoc_GetPageAnnotCount(doc.get(), 0);
    FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc.get(), 0, subtype);
    EXPECT_EQ(!!annot, creatable);
    EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), before + (creatable ? 1 : 0));
    if (annot) {
      EXPECT_EQ(FPDFAnnotDict_GetSubtype(annot), subtype);
    }
  }
}

TEST(CreateTest, WritesOnlyTypeAndSubtypeAsIndirectObject) {
  MemDoc doc(testpdf::SimpleDocument(2));
  // The page has no Annots array yet: it counts as an empty list, and looking up null gives -1.
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 1), 0);
  EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc.get(), 1, nullptr), -1);
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc.get(), 1, FPDF_ANNOT_LINK);
  ASSERT_TRUE(annot);
  // A number other than 0 marks an indirect object, which the array can then refer to.
  EXPECT_NE(Dict(annot)->GetObjNum(), 0u);
  // Exactly Type and Subtype. Rect, colour and the rest are left to the caller.
  EXPECT_EQ(Dict(annot)->size(), 2u);
  EXPECT_EQ(Dict(annot)->GetNameFor("Type"), "Annot");
  EXPECT_EQ(Dict(annot)->GetNameFor("Subtype"), "Link");
  CPDF_Array* annots = Annots(doc, 1);
  ASSERT_TRUE(annots);
  EXPECT_EQ(annots->GetObjNum(), 0u);  // a new direct array
  EXPECT_TRUE(annots->GetObjectAt(0)->IsReference());
  // The array holds a reference, yet the getter follows it and returns the same dictionary pointer
  // that creation gave, so handles can be compared directly.
  EXPECT_EQ(FPDFDoc_GetPageAnnot(doc.get(), 1, 0), annot);
  EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc.get(), 1, annot), 0);
  // The lookup covers only the page asked for, so the annotation is not found through page 0.
  EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc.get(), 0, annot), -1);
}

TEST(CreateTest, AppendsToAnIndirectAnnotsArray) {
  MemDoc doc(ThreeAnnotations());
  // Taken before the creation so that the pointer comparison below shows the existing array being
  // extended in place, not replaced by a copy that would leave object 7 behind.
  CPDF_Array* annots = Annots(doc, 1);
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc.get(), 1, FPDF_ANNOT_INK);
  ASSERT_TRUE(annot);
  EXPECT_EQ(Annots(doc, 1), annots);
  EXPECT_EQ(annots->GetObjNum(), 7u);
  EXPECT_EQ(annots->size(), 2u);
  // A subtype outside the table reads as unknown.
  EXPECT_EQ(FPDFAnnotDict_GetSubtype(FPDFDoc_GetPageAnnot(doc.get(), 1, 0)), 0);
}

TEST(CreateTest, EngineCallOnLoadedPageUsesTheSameRules) {
  MemDoc doc(testpdf::SimpleDocument(1));
  FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
  ASSERT_TRUE(page);
  // The engine's own entry point refuses the same subtypes as the document call; a caret, 14, is
  // not in the creatable set.
  EXPECT_FALSE(FPDFPage_CreateAnnot(page, FPDF_ANNOT_CARET));
  FPDF_ANNOTATION context = FPDFPage_CreateAnnot(page, FPDF_ANNOT_POPUP);
  ASSERT_TRUE(context);
  // The context is a handle around the annotation, whereas the document-level calls work on its
  // dictionary. This call bridges the two, and both kinds of lookup must then agree on index 0.
  FPDF_ZU_ANNOTATION dict = FPDFAnnot_GetAnnotDict(context);
  EXPECT_NE(Dict(dict)->GetObjNum(), 0u);
  EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc.get(), 0, dict), 0);
  EXPECT_EQ(FPDFPage_GetAnnotIndex(page, context), 0);
  EXPECT_TRUE(FPDFPage_RemoveAnnotByHandle(page, context));
  // The first call took the annotation out of the page's list, so the same handle no longer
  // matches an entry. The context itself still has to be closed, before its page.
  EXPECT_FALSE(FPDFPage_RemoveAnnotByHandle(page, context));
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), 0);
  FPDFPage_CloseAnnot(context);
  FPDF_ClosePage(page);
}

TEST(RemoveTest, ForGoodLeavesNoTraceInTheSavedFile) {
  MemDoc doc(ThreeAnnotations());
  FPDF_ZU_ANNOTATION five = FPDFDoc_GetPageAnnot(doc.get(), 0, 0);
  // From here on the handle is not used again, since the removal also drops the object it points
  // to.
  ASSERT_TRUE(FPDFDoc_RemovePageAnnotByDict(doc.get(), 0, five));
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), 2);
  // The object leaves the document's store along with its array entry. Taking out only the entry
  // would leave an orphan that a save could still write.
  EXPECT_FALSE(doc.engine()->GetIndirectObject(5));
  // The direct entry only leaves the array.
  EXPECT_TRUE(FPDFDoc_RemovePageAnnot(doc.get(), 0, 0));
  // The direct annotation had moved from index 1 to 0 when object 5 went, so the second removal
  // also used index 0.
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), 1);

  const std::string saved = testpdf::SaveToString(doc.get());
  EXPECT_EQ(saved.find("(five)"), std::string::npos);
  EXPECT_EQ(saved.find("(direct)"), std::string::npos);
  MemDoc reopened(saved);
  // The survivor is the circle, first at index 2 and now at index 0.
  ASSERT_EQ(FPDFDoc_GetPageAnnotCount(reopened.get(), 0), 1);
  EXPECT_EQ(FPDFAnnotDict_GetSubtype(FPDFDoc_GetPageAnnot(reopened.get(), 0, 0)),
            FPDF_ANNOT_CIRCLE);
}

TEST(RemoveTest, ForGoodSticksForAnAnnotationNeverParsed) {
  // Nothing has fetched the annotation's dictionary before the removal.
  MemDoc doc(ThreeAnnotations());
  // This lookup sees only objects that are already parsed, so the null result proves that object 5
  // still exists solely in the file's bytes.
  ASSERT_FALSE(doc.engine()->GetIndirectObject(5));
  ASSERT_TRUE(FPDFDoc_RemovePageAnnot(doc.get(), 0, 0));
  // The number has to be marked as deleted. With nothing in memory to drop, a later lookup would
  // otherwise parse the object from the file again and bring it back.
  EXPECT_TRUE(doc.engine()->IsDeletedObjNum(5));
  EXPECT_FALSE(doc.engine()->GetOrParseIndirectObject(5));
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), 2);
  const std::string saved = testpdf::SaveToString(doc.get());
  EXPECT_EQ(saved.find("(five)"), std::string::npos);
  // The same on a loaded page through the engine's signature.
  FPDF_PAGE page = FPDF_LoadPage(doc.get(), 1);
  ASSERT_TRUE(page);
  // Object 8 sits in an indirect array, so this covers the unparsed case for that layout as well.
  // Loading the page must not have parsed it.
  ASSERT_FALSE(doc.engine()->GetIndirectObject(8));
  EXPECT_TRUE(FPDFPage_RemoveAnnot(page, 0));
  FPDF_ClosePage(page);
  EXPECT_FALSE(doc.engine()->GetOrParseIndirectObject(8));
  EXPECT_EQ(testpdf::SaveToString(doc.get()).find("/Redact"), std::string::npos);
}

TEST(RemoveTest, WithAWayBackRestoresTheSameObjectInPlace) {
  MemDoc doc(ThreeAnnotations());
  FPDF_ZU_ANNOTATION five = FPDFDoc_GetPageAnnot(doc.get(), 0, 0);
  FPDF_REMOVEDOBJECT record = nullptr;
  // The annotation leaves both the array and the live store, but the object is kept so that the
  // record can bring it back.
  ASSERT_TRUE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), 0, 0, &record));
  ASSERT_TRUE(record);
  EXPECT_EQ(FPDFAnnot_GetRemovedObjectSize(record), 12);
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), 2);
  EXPECT_FALSE(doc.engine()->GetIndirectObject(5));
  // Not in a save made meanwhile.
  EXPECT_EQ(testpdf::SaveToString(doc.get()).find("(five)"), std::string::npos);

  // A successful restore uses up the record and sets the caller's pointer to null, so there is
  // nothing left to release.
  FPDF_ZU_ANNOTATION back = FPDFDoc_RestorePageAnnot(doc.get(), 0, 0, &record);
  // The same pointer as before the removal: the object was kept, not copied, so older handles to
  // it are valid again.
  EXPECT_EQ(back, five);
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(Dict(back)->GetObjNum(), 5u);
  EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc.get(), 0, back), 0);
  // The raw entry is checked as well as the resolved one: it must be a reference with the old
  // number 5, so that other references to that number still lead to the annotation.
  const CPDF_Reference* ref = ToReference(Annots(doc, 0)->GetObjectAt(0));
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->GetRefObjNum(), 5u);
  // A second save shows that the restored object is written like any other and keeps its place as
  // the first of three.
  MemDoc reopened(testpdf::SaveToString(doc.get()));
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(reopened.get(), 0), 3);
  EXPECT_EQ(FPDFAnnotDict_GetSubtype(FPDFDoc_GetPageAnnot(reopened.get(), 0, 0)),
            FPDF_ANNOT_SQUARE);
}

TEST(RemoveTest, DirectEntryComesBackAsReference) {
  MemDoc doc(ThreeAnnotations());
  FPDF_ZU_ANNOTATION direct = FPDFDoc_GetPageAnnot(doc.get(), 0, 1);
  FPDF_REMOVEDOBJECT record = nullptr;
  ASSERT_TRUE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), 0, 1, &record));
  // An index beyond the end appends. Two entries remain after the removal, so 100 ends up as index
  // 2.
  EXPECT_EQ(FPDFDoc_RestorePageAnnot(doc.get(), 0, 100, &record), direct);
  EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc.get(), 0, direct), 2);
  // The dictionary used to lie inside the array. It comes back as an object of its own, with the
  // array holding a reference to it.
  EXPECT_TRUE(Annots(doc, 0)->GetObjectAt(2)->IsReference());

  // The variable can be reused because the restore set it to null. The list is now 5, 6, direct.
  ASSERT_TRUE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), 0, 0, &record));
  // A negative index appends as well: removing index 0 leaves 6 and direct, so object 5 returns at
  // index 2.
  EXPECT_TRUE(FPDFDoc_RestorePageAnnot(doc.get(), 0, -1, &record));
  EXPECT_EQ(ToReference(Annots(doc, 0)->GetObjectAt(2))->GetRefObjNum(), 5u);
}

TEST(RemoveTest, RestoreFailsWhenTheObjectIsNoLongerKept) {
  MemDoc doc(ThreeAnnotations());
  FPDF_REMOVEDOBJECT record = nullptr;
  ASSERT_TRUE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), 0, 0, &record));
  doc.engine()->RemoveIndirectObject(5, true, false);  // purged behind the record's back
  EXPECT_FALSE(FPDFDoc_RestorePageAnnot(doc.get(), 0, 0, &record));
  // A failed restore leaves the record with the caller, who still has to release it.
  EXPECT_TRUE(record);
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), 2);
  EXPECT_TRUE(FPDFAnnot_ReleaseRemovedObject(&record));
  EXPECT_EQ(record, nullptr);

  // Object 5 is gone by now, so index 0 is the direct annotation.
  ASSERT_TRUE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), 0, 0, &record));
  // Holds the pointer value only; it is not dereferenced once the record has been freed.
  FPDF_REMOVEDOBJECT copy = record;
  EXPECT_TRUE(FPDFAnnot_FreeRemovedObjectRecord(&record));
  EXPECT_EQ(record, nullptr);
  (void)copy;
  // The record was nulled by the call above, so freeing or releasing it again fails instead of
  // touching freed memory.
  EXPECT_FALSE(FPDFAnnot_FreeRemovedObjectRecord(&record));
  EXPECT_FALSE(FPDFAnnot_ReleaseRemovedObject(&record));
  EXPECT_FALSE(FPDFAnnot_ReleaseRemovedObject(nullptr));
  EXPECT_EQ(FPDFAnnot_GetRemovedObjectSize(nullptr), 0);
}

TEST(RemoveTest, RecordOfAnotherDocumentIsRefused) {
  MemDoc one(ThreeAnnotations());
  MemDoc other(ThreeAnnotations());
  FPDF_REMOVEDOBJECT record = nullptr;
  ASSERT_TRUE(FPDFDoc_RemovePageAnnotRestorable(one.get(), 0, 0, &record));
  // Both documents are built from the same bytes and both have an object 5, so the number alone
  // cannot tell them apart; the record has to be tied to its document.
  EXPECT_FALSE(FPDFDoc_RestorePageAnnot(other.get(), 0, 0, &record));
  EXPECT_TRUE(record);
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(other.get(), 0), 3);
  // The refusal did not use up the record, which still works in the document it came from.
  EXPECT_TRUE(FPDFDoc_RestorePageAnnot(one.get(), 0, 0, &record));
}

TEST(BadInputTest, ListCallsFailWithoutSideEffects) {
  MemDoc doc(ThreeAnnotations());
  FPDF_REMOVEDOBJECT record = nullptr;
  // Below the range, the first index past the two pages, and far beyond.
  for (int page : {-1, 2, 1000}) {
    SCOPED_TRACE(page);
    EXPECT_FALSE(FPDFDoc_CreatePageAnnot(doc.get(), page, FPDF_ANNOT_SQUARE));
    EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), page), 0);
    EXPECT_FALSE(FPDFDoc_GetPageAnnot(doc.get(), page, 0));
    // The annotation is a real one from page 0, so the -1 comes from the page index alone.
    EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc.get(), page, FPDFDoc_GetPageAnnot(doc.get(), 0, 0)),
              -1);
    EXPECT_FALSE(FPDFDoc_RemovePageAnnot(doc.get(), page, 0));
    EXPECT_FALSE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), page, 0, &record));
  }
  // With three annotations, 3 is the first index past the end.
  for (int index : {-1, 3, 1 << 30}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(FPDFDoc_GetPageAnnot(doc.get(), 0, index));
    EXPECT_FALSE(FPDFDoc_RemovePageAnnot(doc.get(), 0, index));
    EXPECT_FALSE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), 0, index, &record));
  }
  // Without a place to put the record there would be no way back, so the call refuses and keeps
  // the annotation.
  EXPECT_FALSE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), 0, 0, nullptr));
  EXPECT_FALSE(FPDFDoc_RemovePageAnnotByDict(doc.get(), 0, nullptr));
  EXPECT_FALSE(FPDFDoc_CreatePageAnnot(nullptr, 0, FPDF_ANNOT_SQUARE));
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(nullptr, 0), 0);
  EXPECT_FALSE(FPDFDoc_RestorePageAnnot(doc.get(), 0, 0, nullptr));
  EXPECT_FALSE(FPDFDoc_RestorePageAnnot(doc.get(), 0, 0, &record));
  // None of the failed removals above wrote to the record.
  EXPECT_EQ(record, nullptr);
  // After all the refused calls the page still has its three annotations.
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), 3);
  EXPECT_FALSE(FPDFPage_RemoveAnnotByHandle(nullptr, nullptr));
  EXPECT_FALSE(FPDFAnnot_GetAnnotDict(nullptr));
  EXPECT_EQ(FPDFAnnotDict_GetSubtype(nullptr), 0);

  // A page without Annots: the restore does not create the array.
  MemDoc plain(testpdf::SimpleDocument(1));
  ASSERT_TRUE(FPDFDoc_RemovePageAnnotRestorable(doc.get(), 0, 0, &record));
  EXPECT_FALSE(FPDFDoc_RestorePageAnnot(plain.get(), 0, 0, &record));
  // Still null, so the failed restore added no empty Annots array to the page.
  EXPECT_FALSE(Annots(plain, 0));
  EXPECT_TRUE(FPDFAnnot_ReleaseRemovedObject(&record));
}

TEST(FindReferenceTest, MatchesStoreAndNumberWithoutFollowing) {
  MemDoc doc(ThreeAnnotations());
  MemDoc other(ThreeAnnotations());
  const CPDF_Array* annots = Annots(doc, 0);
  // The result is the position in the array, not an object number: object 6 is the third entry.
  EXPECT_EQ(annots->FindReference(doc.engine(), 6), 2);
  EXPECT_TRUE(annots->ContainsReference(doc.engine(), 5));
  // The other document has an object 6 too, but a reference matches only if it also belongs to the
  // store passed in.
  EXPECT_EQ(annots->FindReference(other.engine(), 6), -1);
  EXPECT_EQ(annots->FindReference(nullptr, 6), -1);
  EXPECT_EQ(annots->FindReference(doc.engine(), 0xFFFFFFFF), -1);
  // Object 8 exists in this document but is listed only in page 1's array.
  EXPECT_EQ(annots->FindReference(doc.engine(), 8), -1);
  auto empty = pdfium::MakeRetain<CPDF_Array>();
  EXPECT_FALSE(empty->ContainsReference(doc.engine(), 5));
}

}  // namespace
