// The object store's removals with a way back: marked numbers are never parsed again nor
// saved, kept objects come back under their own numbers, and records purge for good.

#include <gtest/gtest.h>

#include <string>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/engine/zu_object_store.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// One page (objects 1 to 4) and two loose objects that nothing refers to.
std::string StoreDocument() {
  // Objects 1 to 4 make up a complete page, so removing 5 or 6 can't break it. The highest number
  // is 6, which makes 7 the first number a new object gets.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  b.Stream(4, "", "0 0 10 10 re f");
  // The marker strings tell the two loose objects apart after a parse and can be searched for in
  // saved bytes.
  b.Object(5, "<< /Marker (five) >>");
  b.Object(6, "<< /Marker (six) >>");
  return b.Build();
}

// Loads a fresh document for each test. store_ is the engine's own view of doc_, not a second
// owner: calls through either act on the same objects, and store_ is valid only until doc_ is
// closed.
class ObjectStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine reads from this buffer for as long as the document is open, so it is a member and
    // not a local of SetUp().
    pdf_ = StoreDocument();
    doc_ = FPDF_LoadMemDocument64(pdf_.data(), pdf_.size(), nullptr);
    ASSERT_TRUE(doc_);
    store_ = CPDFDocumentFromFPDFDocument(doc_);
  }
  // A test that closes the document itself must set doc_ to null, or it would be closed twice
  // here.
  void TearDown() override { FPDF_CloseDocument(doc_); }

  // Gives an empty string for null or for an object that is no dictionary, so a missing object
  // fails the comparison instead of crashing the test.
  static ByteString Marker(CPDF_Object* obj) {
    return obj && obj->AsDictionary() ? obj->AsDictionary()->GetStringFor("Marker") : "";
  }

  std::string pdf_;
  FPDF_DOCUMENT doc_ = nullptr;
  CPDF_Document* store_ = nullptr;
};

TEST_F(ObjectStoreTest, MarkedAndKeptObjectIsGoneUntilRestored) {
  CPDF_Object* five = store_->GetOrParseIndirectObject(5);
  ASSERT_EQ(Marker(five), "five");
  // This entry exists only in memory. Finding it after the restore proves that the kept object
  // came back and not a new parse of the file.
  five->AsDictionary()->SetNewFor<CPDF_String>("Edited", "yes", false);

  ASSERT_TRUE(FPDF_DeleteIndirectObject(doc_, 5, 1, 1));
  EXPECT_TRUE(store_->IsDeletedObjNum(5));
  // Neither live nor parsed again from the file.
  EXPECT_EQ(store_->GetIndirectObject(5), nullptr);
  EXPECT_EQ(store_->GetOrParseIndirectObject(5), nullptr);
  // Asked again because the failed parse just before must not have left an object under the
  // number.
  EXPECT_EQ(store_->GetIndirectObject(5), nullptr);

  // A full save leaves the number out.
  std::string saved = testpdf::SaveToString(doc_);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.find("(five)"), std::string::npos);
  // The leading newline keeps a longer number that ends in 5, such as 15, from matching.
  EXPECT_EQ(saved.find("\n5 0 obj"), std::string::npos);
  EXPECT_NE(saved.find("(six)"), std::string::npos);

  // Back under its own number with its contents, edits included.
  ASSERT_TRUE(FPDF_RestoreIndirectObject(doc_, 5));
  EXPECT_FALSE(store_->IsDeletedObjNum(5));
  // The same address as before the removal, so pointers taken earlier are good again.
  EXPECT_EQ(store_->GetIndirectObject(5), five);
  EXPECT_EQ(five->GetObjNum(), 5u);
  EXPECT_EQ(five->AsDictionary()->GetStringFor("Edited"), "yes");

  // A document saved after the restore reopens with the object.
  saved = testpdf::SaveToString(doc_);
  // The reopened document reads from saved, which must stay unchanged until that document is
  // closed.
  FPDF_DOCUMENT reopened = FPDF_LoadMemDocument64(saved.data(), saved.size(), nullptr);
  ASSERT_TRUE(reopened);
  CPDF_Object* again = CPDFDocumentFromFPDFDocument(reopened)->GetOrParseIndirectObject(5);
  EXPECT_EQ(Marker(again), "five");
  EXPECT_EQ(again->AsDictionary()->GetStringFor("Edited"), "yes");
  FPDF_CloseDocument(reopened);
}

TEST_F(ObjectStoreTest, KeptWithoutMarkIsParsedAgainAndCannotBeRestored) {
  CPDF_Object* five = store_->GetOrParseIndirectObject(5);
  ASSERT_TRUE(five);
  // Without the mark the file's copy may be parsed again, while the removed object is still held
  // aside.
  ASSERT_TRUE(store_->RemoveIndirectObject(5, /*mark_deleted=*/false, /*keep_for_restore=*/true));
  EXPECT_FALSE(store_->IsDeletedObjNum(5));
  CPDF_Object* reparsed = store_->GetOrParseIndirectObject(5);
  ASSERT_TRUE(reparsed);
  // The addresses can be compared because the first object is kept alive; a freed one could have
  // had its address reused.
  EXPECT_NE(reparsed, five);
  EXPECT_EQ(Marker(reparsed), "five");
  // The number is live again: the restore fails and the live object stays.
  EXPECT_FALSE(store_->RestoreIndirectObject(5));
  EXPECT_EQ(store_->GetIndirectObject(5), reparsed);
}

TEST_F(ObjectStoreTest, NewObjectKeptWithoutMarkComesBack) {
  CPDF_Dictionary* fresh = store_->NewIndirect<CPDF_Dictionary>();
  const uint32_t num = fresh->GetObjNum();
  EXPECT_EQ(num, 7u);  // after the file's highest number
  ASSERT_TRUE(store_->RemoveIndirectObject(num, false, true));
  // No mark is needed here: the file has no object 7 to parse. The number therefore stays free,
  // and the restore works where it failed in the test above.
  EXPECT_EQ(store_->GetOrParseIndirectObject(num), nullptr);
  EXPECT_TRUE(store_->RestoreIndirectObject(num));
  EXPECT_EQ(store_->GetIndirectObject(num), fresh);
  // A second restore has nothing to bring back.
  EXPECT_FALSE(store_->RestoreIndirectObject(num));
}

TEST_F(ObjectStoreTest, ReleasedRecordPurgesForGood) {
  // Parsed first, since an object that is only in the file can't be removed.
  ASSERT_TRUE(store_->GetOrParseIndirectObject(6));
  CPDF_RemovedObject* removed = ZuRemoveObjectForRestore(store_, 6);
  ASSERT_TRUE(removed);
  FPDF_REMOVEDOBJECT record = FPDFRemovedObjectFromCPDFRemovedObject(removed);
  // Releasing a record that was not restored gives up the way back: the number stays deleted and
  // the handle is set to null.
  EXPECT_TRUE(FPDF_ReleaseRemovedObject(&record));
  EXPECT_EQ(record, nullptr);
  EXPECT_TRUE(store_->IsDeletedObjNum(6));
  EXPECT_FALSE(store_->RestoreIndirectObject(6));
  EXPECT_EQ(store_->GetOrParseIndirectObject(6), nullptr);

  // A null pointer and a pointer to a null handle both report failure.
  EXPECT_FALSE(FPDF_ReleaseRemovedObject(nullptr));
  FPDF_REMOVEDOBJECT none = nullptr;
  EXPECT_FALSE(FPDF_ReleaseRemovedObject(&none));
}

TEST_F(ObjectStoreTest, RestoredRecordReleasesWithoutPurging) {
  CPDF_Object* five = store_->GetOrParseIndirectObject(5);
  CPDF_RemovedObject* removed = ZuRemoveObjectForRestore(store_, 5);
  ASSERT_TRUE(removed);
  ASSERT_TRUE(ZuRestoreRemovedObject(removed));
  FPDF_REMOVEDOBJECT record = FPDFRemovedObjectFromCPDFRemovedObject(removed);
  // Once restored, the object belongs to the store again, so the release must touch neither it nor
  // the cleared mark.
  EXPECT_TRUE(FPDF_ReleaseRemovedObject(&record));
  EXPECT_EQ(store_->GetIndirectObject(5), five);
  EXPECT_FALSE(store_->IsDeletedObjNum(5));
}

TEST_F(ObjectStoreTest, RecordOutlivingItsDocumentReleasesSafely) {
  ASSERT_TRUE(store_->GetOrParseIndirectObject(5));
  FPDF_REMOVEDOBJECT record =
      FPDFRemovedObjectFromCPDFRemovedObject(ZuRemoveObjectForRestore(store_, 5));
  ASSERT_TRUE(record);
  FPDF_CloseDocument(doc_);
  doc_ = nullptr;
  // The store is already gone, so the release has to work without reaching into it.
  EXPECT_TRUE(FPDF_ReleaseRemovedObject(&record));
  EXPECT_EQ(record, nullptr);
}

TEST_F(ObjectStoreTest, NothingToRemoveChangesNothing) {
  // Only in the file, never parsed: not removed and not marked.
  EXPECT_TRUE(FPDF_DeleteIndirectObject(doc_, 6, 1, 0));
  EXPECT_FALSE(store_->IsDeletedObjNum(6));
  EXPECT_EQ(Marker(store_->GetOrParseIndirectObject(6)), "six");
  EXPECT_EQ(ZuRemoveObjectForRestore(store_, 99), nullptr);
  EXPECT_EQ(ZuRemoveObjectForRestore(nullptr, 5), nullptr);

  // Numbers that never name an object.
  for (int bad : {0, -1, 12345}) {
    SCOPED_TRACE(bad);
    // Still true for numbers without an object. As an unsigned number -1 becomes 4294967295, which
    // the lookup below must also survive.
    EXPECT_TRUE(FPDF_DeleteIndirectObject(doc_, bad, 1, 1));
    EXPECT_TRUE(FPDF_RestoreIndirectObject(doc_, bad));
    EXPECT_EQ(store_->GetOrParseIndirectObject(static_cast<uint32_t>(bad)), nullptr);
  }
  EXPECT_FALSE(store_->IsDeletedObjNum(0));
  // A null document is what makes these calls fail.
  EXPECT_FALSE(FPDF_DeleteIndirectObject(nullptr, 5, 1, 1));
  EXPECT_FALSE(FPDF_RestoreIndirectObject(nullptr, 5));
}

TEST_F(ObjectStoreTest, NewNumbersNeverReuseRemovedOnes) {
  CPDF_Dictionary* a = store_->NewIndirect<CPDF_Dictionary>();
  const uint32_t a_num = a->GetObjNum();
  ASSERT_TRUE(FPDF_DeleteIndirectObject(doc_, a_num, 1, 0));
  ASSERT_TRUE(store_->GetOrParseIndirectObject(6));
  ASSERT_TRUE(FPDF_DeleteIndirectObject(doc_, 6, 1, 1));
  CPDF_Dictionary* b = store_->NewIndirect<CPDF_Dictionary>();
  // With a_num 7, the new object gets 8: removing 7 and then 6 doesn't move the counter back.
  EXPECT_EQ(b->GetObjNum(), a_num + 1);
}

}  // namespace
