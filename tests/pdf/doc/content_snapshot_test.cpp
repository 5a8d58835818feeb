// Content snapshots: the packed form, saving and restoring page streams and form
// XObjects, and the record's references.

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "fpdf_edit.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_snapshot.h"
#include "pdf/doc/zu_snapshot_pack.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

using pagecontent::ContentsArray;
using pagecontent::Doc;
using pagecontent::PageWithStreams;
using pagecontent::StreamData;

// The pointer borrows the string's buffer and is valid while that string lives. Passing a
// temporary, as the form tests do with ZuPackContent, works because the temporary lasts until the
// end of the full expression.
const uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const uint8_t*>(s.data());
}

// Writes straight into the stream object, past the page API, so the loaded page's parsed objects
// don't change. The tests use it to make a difference that a later restore has to undo, or has to
// leave alone.
void SetText(CPDF_Stream* stream, const std::string& text) {
  stream->SetData({Bytes(text), text.size()});
}

// Pins the packed layout: the body, then a four-byte length with the low byte first, then one flag
// byte. The flag is 0 when the body is stored as it is and 1 when it is compressed, so the
// shortest result, for empty content, is the five trailing bytes alone.
TEST(SnapshotPacking, FormsAndRoundTrips) {
  const std::string repetitive(4000, 'q');
  const std::string shortText = "0 0 m";
  struct Case {
    std::string content;
    char flag;
  } cases[] = {{"", 0}, {shortText, 0}, {repetitive, 1}};
  for (const Case& c : cases) {
    const std::string packed = ZuPackContent(Bytes(c.content), c.content.size());
    ASSERT_GE(packed.size(), 5u);
    EXPECT_EQ(packed.back(), c.flag) << c.content.size();
    const size_t n = packed.size() - 5;
    // The length is that of the unpacked content, so 4000 (0x0FA0) is stored as A0 0F 00 00. Each
    // byte goes through uint8_t first, because a signed char A0 would turn negative and fill the
    // upper bits with ones. The top byte is widened to uint32_t so that shifting by 24 can't reach
    // an int's sign bit.
    const uint32_t length = static_cast<uint8_t>(packed[n]) |
                            static_cast<uint8_t>(packed[n + 1]) << 8 |
                            static_cast<uint8_t>(packed[n + 2]) << 16 |
                            static_cast<uint32_t>(static_cast<uint8_t>(packed[n + 3])) << 24;
    EXPECT_EQ(length, c.content.size());
    EXPECT_EQ(ZuUnpackContent(packed), c.content);
  }
  EXPECT_EQ(ZuPackContent(nullptr, 0).size(), 5u);
  EXPECT_LT(ZuPackContent(Bytes(repetitive), repetitive.size()).size(), 100u);

  // Damaged packed strings give no bytes instead of garbage.
  std::string damaged = ZuPackContent(Bytes(repetitive), repetitive.size());
  // Changes the first two bytes of the compressed body. The trailer stays intact, so the string
  // still claims 4000 compressed bytes and the failure has to come from unpacking the body.
  damaged[0] ^= 0x55;
  damaged[1] ^= 0x55;
  EXPECT_EQ(ZuUnpackContent(damaged), "");
  // A trailer without a body: length 1, flag 1. The explicit size 5 is needed because the
  // constructor would otherwise stop at the first zero byte and keep one character.
  EXPECT_EQ(ZuUnpackContent(std::string("\x01\x00\x00\x00\x01", 5)), "");
  std::string zeroLength = ZuPackContent(Bytes(repetitive), repetitive.size());
  // Overwrites the length field alone, which starts five bytes before the end. The body and the
  // flag stay valid, so a compressed body with a claimed length of zero has to be turned down on
  // its length.
  zeroLength.replace(zeroLength.size() - 5, 4, std::string(4, '\0'));
  EXPECT_EQ(ZuUnpackContent(zeroLength), "");
}

// Grows the page by two streams, restores the snapshot, then checks both the stored bytes and the
// picture drawn from them.
TEST(ContentSnapshot, RestoreCutsAddedStreamsAndGivesTheSavedBytes) {
  const std::string original = "0 0 1 rg 10 10 50 50 re f";
  Doc d(PageWithStreams({original}));
  ASSERT_TRUE(d.page);
  const std::vector<uint32_t> before = pagecontent::Render(d.page);
  FPDF_CONTENTSNAPSHOT snap = FPDFPage_SaveContentSnapshot(d.page, 0);
  ASSERT_TRUE(snap);
  // The content is short enough to be stored uncompressed: 25 bytes plus the five-byte trailer
  // gives 30.
  EXPECT_EQ(FPDFContentSnapshot_GetSize(snap), original.size() + 5);

  for (int i = 0; i < 2; ++i) {
    FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(100 + 30 * i, 100, 20, 20);
    FPDFPath_SetDrawMode(rect, FPDF_FILLMODE_WINDING, 0);
    FPDFPage_InsertObject(d.page, rect, 1);
    // Content is generated once per rectangle, inside the loop, which leaves Contents with 1 + 2 =
    // 3 streams for the restore to cut back.
    ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  }
  // This pointer is read again after the restore, so the test also relies on the restore
  // shortening this same array instead of putting another in its place.
  CPDF_Array* contents = ContentsArray(d.Page());
  ASSERT_EQ(contents->size(), 3u);
  // The number has to be noted now, since the restore takes this entry out of the array and the
  // stream could then no longer be found through the page.
  const uint32_t added1 = contents->GetObjectAt(1)->AsReference()->GetRefObjNum();

  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(d.page, snap));
  ASSERT_EQ(contents->size(), 1u);
  EXPECT_EQ(StreamData(contents->GetStreamAt(0)), original);
  // The added streams stay in the document, unreferenced.
  EXPECT_TRUE(d.Page()->GetDocument()->GetIndirectObject(added1));

  // A restore changes the stored streams but not the objects already parsed into an open page.
  // Loading the page again makes the rendering come from the restored bytes.
  FPDF_ClosePage(d.page);
  d.page = FPDF_LoadPage(d.doc, 0);
  EXPECT_EQ(pagecontent::Render(d.page), before);
  EXPECT_TRUE(FPDF_ReleaseContentSnapshot(&snap));
  EXPECT_EQ(snap, nullptr);
}

// Restores into each shape Contents can take: one that differs from the saved shape, the same
// single stream, and no Contents at all.
TEST(ContentSnapshot, ContentsShapesOnRestore) {
  // Snapshot of three streams restored into a page whose Contents is one stream: a new
  // array of three new streams.
  Doc three(PageWithStreams({"q", "0 0 5 5 re f", "Q"}));
  ASSERT_TRUE(three.page);
  FPDF_CONTENTSNAPSHOT snap3 = FPDFPage_SaveContentSnapshot(three.page, 1);
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  b.Stream(4, "", "1 0 0 rg 0 0 9 9 re f");
  Doc single(b.Build());
  ASSERT_TRUE(single.page);
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(single.page, snap3));
  CPDF_Dictionary* dict = single.Page()->GetDict();
  // Contents is still a reference, but it now leads to an array; GetArrayFor follows the reference
  // to reach it.
  ASSERT_TRUE(dict->GetObjectFor("Contents")->IsReference());
  CPDF_Array* array = dict->GetArrayFor("Contents");
  ASSERT_TRUE(array);
  ASSERT_EQ(array->size(), 3u);
  EXPECT_EQ(StreamData(array->GetStreamAt(0)), "q");
  EXPECT_EQ(StreamData(array->GetStreamAt(1)), "0 0 5 5 re f");
  EXPECT_EQ(StreamData(array->GetStreamAt(2)), "Q");

  // A snapshot of the single stream written back into that same reference.
  FPDF_CONTENTSNAPSHOT snap1 = FPDFPage_SaveContentSnapshot(three.page, 1);
  // Built afresh from the same objects, because the restore above has already replaced the
  // Contents of the first copy.
  Doc single2(b.Build());
  FPDF_CONTENTSNAPSHOT snapSingle = FPDFPage_SaveContentSnapshot(single2.page, 1);
  CPDF_Stream* stream4 = single2.Page()->GetDict()->GetStreamFor("Contents");
  SetText(stream4, "changed");
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(single2.page, snapSingle));
  // Comparing pointers shows that the bytes went back into the existing stream object and that no
  // new stream took its place.
  EXPECT_EQ(single2.Page()->GetDict()->GetStreamFor("Contents"), stream4);
  EXPECT_EQ(StreamData(stream4), "1 0 0 rg 0 0 9 9 re f");

  // A page without Contents: restoring its snapshot removes Contents again.
  testpdf::Builder e;
  e.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  e.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  e.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  Doc empty(e.Build());
  ASSERT_TRUE(empty.page);
  FPDF_CONTENTSNAPSHOT snapEmpty = FPDFPage_SaveContentSnapshot(empty.page, 0);
  // Without streams nothing is packed, so the size is 0. A page with one empty stream would
  // differ, as packing empty content still gives five bytes.
  EXPECT_EQ(FPDFContentSnapshot_GetSize(snapEmpty), 0u);
  FPDFPage_InsertObject(empty.page, FPDFPageObj_CreateNewRect(0, 0, 5, 5), 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(empty.page, 0));
  // Makes sure that Contents was really created; otherwise its absence after the restore would
  // prove nothing.
  ASSERT_TRUE(empty.Page()->GetDict()->KeyExist("Contents"));
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(empty.page, snapEmpty));
  EXPECT_FALSE(empty.Page()->GetDict()->KeyExist("Contents"));

  for (FPDF_CONTENTSNAPSHOT* s : {&snap3, &snap1, &snapSingle, &snapEmpty})
    EXPECT_TRUE(FPDF_ReleaseContentSnapshot(s));
}

TEST(ContentSnapshot, FlateStreamIsRestoredUnencoded) {
  const std::string content = "0 1 0 rg 20 20 100 100 re f";
  uLongf size = compressBound(content.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(&packed[0]), &size, Bytes(content), content.size(), 6);
  // compressBound gives a worst-case size and compress2 then sets the real one. Without this cut,
  // the unused zero bytes would end up in the PDF stream.
  packed.resize(size);
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [4 0 R] >>");
  b.Stream(4, "/Filter /FlateDecode", packed);
  Doc d(b.Build());
  ASSERT_TRUE(d.page);
  FPDF_CONTENTSNAPSHOT snap = FPDFPage_SaveContentSnapshot(d.page, 0);
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(d.page, snap));
  CPDF_Stream* stream = ContentsArray(d.Page())->GetStreamAt(0);
  // The restore writes plain bytes, so the Filter entry has to go with the old data, or a reader
  // would try to inflate plain text.
  EXPECT_FALSE(stream->GetDict()->KeyExist("Filter"));
  // Reads the raw bytes, because a decoding read would give the same text for a stream that was
  // still compressed.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream->GetInMemoryRawData()),
                        stream->GetRawSize()),
            content);
  FPDF_ReleaseContentSnapshot(&snap);
}

// Page drawing form X1 twice; X1 (object 5) draws X2 (object 6), which X1's own
// resources name when |nested_resources|, else only the page's resources do.
std::string PageWithForms(bool nested_resources) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
           "/Resources << /XObject << /X1 5 0 R /X2 6 0 R >> >> >>");
  b.Stream(4, "", "q /X1 Do Q q 1 0 0 1 60 0 cm /X1 Do Q");
  // With its own resources, X1 calls object 6 by the name Inner, which the page doesn't define, so
  // the lookup can't succeed through the page by accident. Without them, X2 is found in the page's
  // resources alone.
  b.Stream(5,
           std::string("/Type /XObject /Subtype /Form /BBox [0 0 100 100]") +
               (nested_resources ? " /Resources << /XObject << /Inner 6 0 R >> >>" : ""),
           nested_resources ? "0 0 10 10 re f /Inner Do" : "0 0 10 10 re f /X2 Do");
  b.Stream(6, "/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "20 20 5 5 re f");
  return b.Build();
}

// Passing 0 when saving includes the forms the page draws, and passing 1 leaves them out. The
// expected size is computed with ZuPackContent, so it holds whether a form's content is stored
// plain or compressed.
TEST(ContentSnapshot, FormXObjectsSavedOnceAndRestored) {
  Doc d(PageWithForms(true));
  ASSERT_TRUE(d.page);
  CPDF_Document* doc = d.Page()->GetDocument();
  CPDF_Stream* x1 = ToStream(doc->GetIndirectObject(5));
  CPDF_Stream* x2 = ToStream(doc->GetIndirectObject(6));
  FPDF_CONTENTSNAPSHOT all = FPDFPage_SaveContentSnapshot(d.page, 0);
  FPDF_CONTENTSNAPSHOT pageOnly = FPDFPage_SaveContentSnapshot(d.page, 1);
  const uint64_t pageSize = FPDFContentSnapshot_GetSize(pageOnly);
  // X1 is drawn twice but stored once: page + X1 + X2.
  EXPECT_EQ(FPDFContentSnapshot_GetSize(all),
            pageSize + ZuPackContent(Bytes(std::string("0 0 10 10 re f /Inner Do")), 24).size() +
                ZuPackContent(Bytes(std::string("20 20 5 5 re f")), 14).size());

  SetText(x1, "changed x1");
  SetText(x2, "changed x2");
  // The page-only snapshot has to be restored first: the full one puts the forms' bytes back and
  // would hide whether this one had touched them.
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(d.page, pageOnly));
  EXPECT_EQ(StreamData(x1), "changed x1");
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(d.page, all));
  EXPECT_EQ(StreamData(x1), "0 0 10 10 re f /Inner Do");
  EXPECT_EQ(StreamData(x2), "20 20 5 5 re f");
  FPDF_ReleaseContentSnapshot(&all);
  FPDF_ReleaseContentSnapshot(&pageOnly);
}

// Differs from the test before in that X1 has no resources of its own. Saving still records X2,
// but restoring doesn't reach it, so its changed bytes stay.
TEST(ContentSnapshot, NestedFormFoundThroughInheritedResourcesIsNotRestored) {
  Doc d(PageWithForms(false));
  ASSERT_TRUE(d.page);
  CPDF_Document* doc = d.Page()->GetDocument();
  CPDF_Stream* x2 = ToStream(doc->GetIndirectObject(6));
  FPDF_CONTENTSNAPSHOT all = FPDFPage_SaveContentSnapshot(d.page, 0);
  FPDF_CONTENTSNAPSHOT pageOnly = FPDFPage_SaveContentSnapshot(d.page, 1);
  // X2 is saved: the engine found it through the page's resources.
  EXPECT_GT(FPDFContentSnapshot_GetSize(all),
            FPDFContentSnapshot_GetSize(pageOnly) +
                ZuPackContent(Bytes(std::string("0 0 10 10 re f /X2 Do")), 21).size());
  SetText(x2, "changed x2");
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(d.page, all));
  EXPECT_EQ(StreamData(x2), "changed x2");
  FPDF_ReleaseContentSnapshot(&all);
  FPDF_ReleaseContentSnapshot(&pageOnly);
}

// A restored page read again in place: the same handle shows the stored content, with objects
// that write back into their own streams.
TEST(ContentSnapshot, ReloadReadsTheStoredContentIntoTheLoadedPage) {
  // Two filled rectangles, blue then red, which give the two page objects counted after the
  // reload.
  const std::string original = "0 0 1 rg 10 10 50 50 re f\n1 0 0 rg 80 80 20 20 re f";
  Doc d(PageWithStreams({original}));
  const std::vector<uint32_t> before = pagecontent::Render(d.page);
  FPDF_CONTENTSNAPSHOT snap = FPDFPage_SaveContentSnapshot(d.page, 0);
  FPDFPage_RemoveObject(d.page, FPDFPage_GetObject(d.page, 0));
  FPDFPage_InsertObject(d.page, FPDFPageObj_CreateNewRect(120, 120, 20, 20), 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  // Guards the comparisons below: if the edit didn't show, matching the first rendering later
  // would mean nothing.
  ASSERT_NE(pagecontent::Render(d.page), before);

  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(d.page, snap));
  EXPECT_NE(pagecontent::Render(d.page), before) << "the loaded page still has its own objects";
  ASSERT_TRUE(FPDFPage_ReloadContent(d.page));
  EXPECT_EQ(FPDFPage_CountObjects(d.page), 2);
  EXPECT_EQ(pagecontent::Render(d.page), before);
  // Nothing is dirty: generating changes no byte.
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  EXPECT_EQ(StreamData(ContentsArray(d.Page())->GetStreamAt(0)), original);
  // A changed object writes its stream anew.
  FPDFPageObj_Transform(FPDFPage_GetObject(d.page, 1), 1, 0, 0, 1, 5, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  EXPECT_NE(pagecontent::Render(d.page), before);
  EXPECT_FALSE(FPDFPage_ReloadContent(nullptr));
  FPDF_ReleaseContentSnapshot(&snap);
}

// Release tells two null cases apart: a null address is refused, while the address of an empty
// handle counts as success.
TEST(ContentSnapshot, BadHandlesAndReferences) {
  EXPECT_EQ(FPDFPage_SaveContentSnapshot(nullptr, 0), nullptr);
  EXPECT_FALSE(FPDFPage_RestoreContentSnapshot(nullptr, nullptr));
  EXPECT_FALSE(FPDF_ReleaseContentSnapshot(nullptr));
  FPDF_CONTENTSNAPSHOT none = nullptr;
  EXPECT_TRUE(FPDF_ReleaseContentSnapshot(&none));
  EXPECT_EQ(FPDFContentSnapshot_GetSize(nullptr), 0u);

  Doc d(PageWithStreams({"0 0 5 5 re f"}));
  FPDF_CONTENTSNAPSHOT snap = FPDFPage_SaveContentSnapshot(d.page, 0);
  // Pairs the null page with a real snapshot, since the earlier call with both arguments null
  // can't show which of them was refused.
  EXPECT_FALSE(FPDFPage_RestoreContentSnapshot(nullptr, snap));
  // The restore holds its own reference while it works; the caller's stays usable.
  EXPECT_TRUE(FPDFPage_RestoreContentSnapshot(d.page, snap));
  // The 12 content bytes plus the five-byte trailer, read after the restore to show that the
  // handle still works.
  EXPECT_EQ(FPDFContentSnapshot_GetSize(snap), 12u + 5u);
  EXPECT_TRUE(FPDF_ReleaseContentSnapshot(&snap));
}

}  // namespace
