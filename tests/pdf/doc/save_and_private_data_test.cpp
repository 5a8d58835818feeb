// Saving: full saves leave out deleted numbers, incremental saves append only what changed,
// the trailer counts the numbers in use; the program's private data in "PieceInfo"
// round-trips byte for byte; dictionary values and the key rename with a copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "pdf/doc/fpdf_zu_privdata.h"
#include "pdf/doc/fpdf_zu_savecheck.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

std::string TwoExtraObjects() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Extra [5 0 R 6 0 R] >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  b.Stream(4, "", "0 0 10 10 re f");
  b.Object(5, "<< /Marker (five) >>");
  b.Object(6, "<< /Marker (six) >>");
  return b.Build();
}

// A document opened from bytes that it keeps alive.
struct OpenDoc {
  std::string bytes;
  FPDF_DOCUMENT doc = nullptr;
  explicit OpenDoc(std::string data) : bytes(std::move(data)) {
    doc = FPDF_LoadMemDocument64(bytes.data(), bytes.size(), nullptr);
  }
  ~OpenDoc() {
    if (doc)
      FPDF_CloseDocument(doc);
  }
  CPDF_Document* store() const { return CPDFDocumentFromFPDFDocument(doc); }
};

// What a written file lost of its document: the objects it names and lacks while the
// document holds them. Objects the file lacks that nothing in it names, or that the document
// doesn't hold either, are not lost; nor are the object streams and the cross-reference
// stream of a packed file, which a full save writes anew.
TEST(Saving, LostObjectsAreTheNamedOnesTheWrittenFileLacks) {
  // The document: a catalog naming 5 and 6, and an object 7 that nothing names.
  auto file = [](bool p_five, bool p_six, bool p_seven) {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Extra [5 0 R 6 0 R] >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
    b.Stream(4, "", "0 0 10 10 re f");
    if (p_five)
      b.Object(5, "<< /Marker (five) >>");
    if (p_six)
      b.Object(6, "<< /Marker (six) >>");
    if (p_seven)
      b.Object(7, "<< /Marker (seven) >>");
    return b.Build();
  };
  OpenDoc source(file(true, true, true));
  ASSERT_TRUE(source.doc);
  struct Case {
    const char* what;
    std::string written;
    int lost;
  };
  const Case cases[] = {
      {"everything written", file(true, true, true), 0},
      {"the unnamed object left out", file(true, true, false), 0},
      {"a named object left out", file(false, true, true), 1},
      {"two named objects left out", file(false, false, false), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDoc written(c.written);
    ASSERT_TRUE(written.doc);
    EXPECT_EQ(FPDF_CountLostObjects(written.doc, source.doc), c.lost);
  }
  EXPECT_EQ(FPDF_CountLostObjects(nullptr, source.doc), 0);
  EXPECT_EQ(FPDF_CountLostObjects(source.doc, nullptr), 0);

  // A packed file saved whole: its objects come out of their streams, the streams stay behind.
  const std::string packed = testpdf::WithObjectStreams(file(true, true, true));
  ASSERT_FALSE(packed.empty());
  ASSERT_NE(packed.find("/ObjStm"), std::string::npos);
  OpenDoc packedSource(packed);
  ASSERT_TRUE(packedSource.doc);
  bool ok = false;
  const std::string whole = testpdf::SaveToString(packedSource.doc, 0, &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(whole.find("/ObjStm"), std::string::npos);
  OpenDoc writtenWhole(whole);
  ASSERT_TRUE(writtenWhole.doc);
  EXPECT_EQ(FPDF_CountLostObjects(writtenWhole.doc, packedSource.doc), 0);
}

TEST(Saving, IncrementalSaveAppendsOnlyWhatChanged) {
  OpenDoc src(TwoExtraObjects());
  ASSERT_TRUE(src.doc);
  // Loaded but untouched objects are not appended.
  FPDF_PAGE page = FPDF_LoadPage(src.doc, 0);
  ASSERT_TRUE(page);
  FPDF_ClosePage(page);
  ASSERT_TRUE(src.store()->GetOrParseIndirectObject(6));
  src.store()->GetOrParseIndirectObject(5)->AsDictionary()->SetNewFor<CPDF_String>(
      "Marker", "changed", false);
  CPDF_Dictionary* added = src.store()->NewIndirect<CPDF_Dictionary>();
  added->SetNewFor<CPDF_String>("Marker", "added", false);
  const uint32_t added_num = added->GetObjNum();

  bool ok = false;
  const std::string saved = testpdf::SaveToString(src.doc, FPDF_INCREMENTAL, &ok);
  ASSERT_TRUE(ok);
  ASSERT_GT(saved.size(), src.bytes.size());
  EXPECT_EQ(saved.compare(0, src.bytes.size(), src.bytes), 0);
  const std::string tail = saved.substr(src.bytes.size());
  EXPECT_NE(tail.find("5 0 obj"), std::string::npos);
  EXPECT_NE(tail.find(std::to_string(added_num) + " 0 obj"), std::string::npos);
  for (const char* untouched : {"1 0 obj", "2 0 obj", "3 0 obj", "4 0 obj", "6 0 obj"})
    EXPECT_EQ(tail.find(untouched), std::string::npos) << untouched;
  EXPECT_NE(tail.find("/Prev"), std::string::npos);

  OpenDoc again(saved);
  ASSERT_TRUE(again.doc);
  EXPECT_EQ(again.store()->GetOrParseIndirectObject(5)->AsDictionary()->GetStringFor("Marker"),
            "changed");
  EXPECT_EQ(
      again.store()->GetOrParseIndirectObject(added_num)->AsDictionary()->GetStringFor("Marker"),
      "added");
  EXPECT_EQ(FPDF_GetPageCount(again.doc), 1);
}

// What another reader keeps of a saved file: qpdf rewrites it from its cross-reference
// data, dropping free objects.
std::string RewrittenByQpdf(const std::string& pdf) {
  testpdf::TempDir dir;
  const std::string in = dir.File("in.pdf"), out = dir.File("out.pdf");
  if (!testpdf::WriteFile(in, pdf) || testpdf::Run({"qpdf", in, out}) != 0)
    return "<qpdf failed>";
  return testpdf::ReadFile(out);
}

TEST(Saving, IncrementalSaveFreesDeletedNumbers) {
  OpenDoc src(TwoExtraObjects());
  ASSERT_TRUE(src.store()->GetOrParseIndirectObject(6));
  ASSERT_TRUE(FPDF_DeleteIndirectObject(src.doc, 6, 1, 1));
  const std::string saved = testpdf::SaveToString(src.doc, FPDF_INCREMENTAL);
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.compare(0, src.bytes.size(), src.bytes), 0);
  const std::string tail = saved.substr(src.bytes.size());
  EXPECT_NE(tail.find("6 1\r\n0000000000 00001 f"), std::string::npos) << tail;
  const std::string rewritten = RewrittenByQpdf(saved);
  EXPECT_EQ(rewritten.find("(six)"), std::string::npos);
  EXPECT_NE(rewritten.find("(five)"), std::string::npos);
  OpenDoc again(saved);
  EXPECT_TRUE(again.doc);

  // Restored, it is the file's object again: the next incremental save (of the same
  // source) neither frees nor repeats it.
  ASSERT_TRUE(FPDF_RestoreIndirectObject(src.doc, 6));
  const std::string restored = testpdf::SaveToString(src.doc, FPDF_INCREMENTAL);
  EXPECT_EQ(restored.substr(src.bytes.size()).find("6 1"), std::string::npos);
  EXPECT_TRUE(src.store()->GetIndirectObject(6));
  EXPECT_NE(RewrittenByQpdf(restored).find("(six)"), std::string::npos);
}

TEST(Saving, FlagsAndBadInput) {
  OpenDoc src(TwoExtraObjects());
  for (FPDF_DWORD flags : {0u, 2u, 3u, 7u}) {
    SCOPED_TRACE(flags);
    bool ok = false;
    const std::string saved = testpdf::SaveToString(src.doc, flags, &ok);
    ASSERT_TRUE(ok);
    // A full save: a new header, no link back to an earlier cross-reference section.
    EXPECT_EQ(saved.compare(0, 7, "%PDF-1."), 0);
    EXPECT_EQ(saved.find("/Prev"), std::string::npos);
    EXPECT_NE(saved.find("(five)"), std::string::npos);
    OpenDoc again(saved);
    EXPECT_TRUE(again.doc);
  }
  testpdf::StringWriter writer;
  EXPECT_FALSE(FPDF_SaveAsCopy(nullptr, &writer, 0));
  EXPECT_FALSE(FPDF_SaveAsCopy(src.doc, nullptr, 0));
  writer.WriteBlock = nullptr;
  EXPECT_FALSE(FPDF_SaveAsCopy(src.doc, &writer, 0));
}

TEST(Saving, RefusedBlocksFailTheSave) {
  OpenDoc src(TwoExtraObjects());
  // A writer that refuses every block: the whole of this small file is one block, which
  // the engine hands over only when it finishes.
  struct Refusing : FPDF_FILEWRITE {
    int accept = 0;  // blocks to accept before refusing
    int blocks = 0;
  };
  Refusing writer;
  writer.version = 1;
  writer.WriteBlock = [](FPDF_FILEWRITE* self, const void*, unsigned long) -> int {
    auto* w = static_cast<Refusing*>(self);
    return w->blocks++ < w->accept ? 1 : 0;
  };
  for (FPDF_DWORD flags : {0u, 1u}) {
    writer.blocks = 0;
    EXPECT_FALSE(FPDF_SaveAsCopy(src.doc, &writer, flags)) << flags;
    EXPECT_EQ(writer.blocks, 1);
  }
  // A large document fills several blocks; refusing a late one also fails.
  CPDF_Dictionary* big = src.store()->NewIndirect<CPDF_Dictionary>();
  big->SetNewFor<CPDF_String>("Marker", ByteString(std::string(200000, 'x').c_str()), false);
  Refusing late;
  late.version = 1;
  late.accept = 3;
  late.WriteBlock = writer.WriteBlock;
  EXPECT_FALSE(FPDF_SaveAsCopy(src.doc, &late, 0));
  EXPECT_EQ(late.blocks, 4);  // nothing is handed over after the refusal
  bool ok = false;
  testpdf::SaveToString(src.doc, 0, &ok);
  EXPECT_TRUE(ok);
}

int QpdfCheck(const std::string& pdf) {
  testpdf::TempDir dir;
  const std::string path = dir.File("check.pdf");
  if (!testpdf::WriteFile(path, pdf))
    return -1;
  return testpdf::Run({"qpdf", "--check", path});
}

TEST(Saving, IncrementalSavesStayValidWithAndWithoutObjectStreams) {
  for (bool object_streams : {false, true}) {
    SCOPED_TRACE(object_streams);
    const std::string original =
        object_streams ? testpdf::WithObjectStreams(TwoExtraObjects()) : TwoExtraObjects();
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(QpdfCheck(original), 0);
    OpenDoc src(original);
    ASSERT_TRUE(src.doc);
    ASSERT_EQ(src.store()->GetParser()->IsXRefStream(), object_streams);

    // A change.
    CPDF_Dictionary* five = ToDictionary(src.store()->GetOrParseIndirectObject(5));
    ASSERT_TRUE(five);
    five->SetNewFor<CPDF_String>("Marker", "changed", false);
    std::string changed = testpdf::SaveToString(src.doc, FPDF_INCREMENTAL);
    EXPECT_EQ(QpdfCheck(changed), 0);
    // A removal with a way back, saved twice in a row from documents opened on the
    // previous save.
    OpenDoc second(changed);
    ASSERT_TRUE(second.store()->GetOrParseIndirectObject(6));
    ToArray(second.store()->GetRoot()->GetArrayFor("Extra"))->RemoveAt(1);
    ASSERT_TRUE(FPDF_DeleteIndirectObject(second.doc, 6, 1, 1));
    const std::string removed = testpdf::SaveToString(second.doc, FPDF_INCREMENTAL);
    EXPECT_EQ(QpdfCheck(removed), 0);
    OpenDoc third(removed);
    ASSERT_TRUE(third.doc);
    EXPECT_EQ(third.store()->GetRoot()->GetArrayFor("Extra")->size(), 1u);
    CPDF_Dictionary* added = third.store()->NewIndirect<CPDF_Dictionary>();
    added->SetNewFor<CPDF_String>("Marker", "added", false);
    const std::string twice = testpdf::SaveToString(third.doc, FPDF_INCREMENTAL);
    EXPECT_EQ(QpdfCheck(twice), 0);
    // A restore, saved from the same document as the removal.
    ASSERT_TRUE(FPDF_RestoreIndirectObject(second.doc, 6));
    const std::string restored = testpdf::SaveToString(second.doc, FPDF_INCREMENTAL);
    EXPECT_EQ(QpdfCheck(restored), 0);

    OpenDoc last(twice);
    ASSERT_TRUE(last.doc);
    EXPECT_EQ(ToDictionary(last.store()->GetOrParseIndirectObject(5))->GetStringFor("Marker"),
              "changed");
    EXPECT_TRUE(last.store()->GetOrParseIndirectObject(added->GetObjNum()));
    if (object_streams) {
      // The update's cross-reference stream is a whole object of its kind, and /Size
      // counts the stream itself.
      const std::string tail = twice.substr(removed.size());
      EXPECT_NE(tail.find("/Type/XRef"), std::string::npos) << tail;
      EXPECT_NE(tail.find("endstream\r\nendobj"), std::string::npos) << tail;
      const size_t obj = tail.rfind(" 0 obj");
      const size_t start = tail.rfind('\n', obj) + 1;
      const int xref_num = std::stoi(tail.substr(start, obj - start));
      const size_t size = tail.find("/Size ", obj);
      ASSERT_NE(size, std::string::npos);
      EXPECT_EQ(std::stoi(tail.substr(size + 6)), xref_num + 1);
    }
  }
}

// qpdf's report on |pdf|, empty when it finds neither errors nor warnings.
std::string QpdfComplaints(const std::string& pdf) {
  testpdf::TempDir dir;
  const std::string path = dir.File("check.pdf");
  if (!testpdf::WriteFile(path, pdf))
    return "<not written>";
  int code = -1;
  const std::string output = testpdf::RunCapture({"qpdf", "--check", path}, &code);
  return code == 0 ? std::string() : output;
}

// The trailer's /Size of the last section of |pdf|; -1 without one.
int TrailerSize(const std::string& pdf) {
  const size_t at = pdf.rfind("/Size ");
  return at == std::string::npos ? -1 : std::atoi(pdf.c_str() + at + 6);
}

// The highest number of an object written in |pdf| (a cross-reference stream included).
int HighestWrittenNumber(const std::string& pdf) {
  static const std::regex kObject("(^|[\\r\\n ])([0-9]+) 0 obj");
  int highest = 0;
  for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), kObject);
       it != std::sregex_iterator(); ++it) {
    highest = std::max(highest, std::stoi((*it)[2].str()));
  }
  return highest;
}

struct GivenUpCase {
  const char* name;
  bool object_streams;  // the file has a cross-reference stream
  bool drop_file_top;   // the file's own highest object (6) is deleted too
  bool keep_for_redo;   // the added objects are kept for a restore
  bool reset_counter;   // the last number handed out goes back to what it was
};

// Objects added and then taken out again leave their numbers unused: a full save counts
// only what it writes, an update counts at least what the file counted before.
TEST(Saving, SizeCountsOnlyNumbersInUseAfterNewestObjectsAreTakenOut) {
  const GivenUpCase cases[] = {
      {"added then deleted for good", false, false, false, false},
      {"added then kept for a redo", false, false, true, false},
      {"kept for a redo, counter reset", false, false, true, true},
      {"file's highest deleted too", false, true, false, false},
      {"cross-reference stream, added then deleted", true, false, false, false},
      {"cross-reference stream, file's highest deleted too", true, true, true, false},
  };
  for (const GivenUpCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string original =
        c.object_streams ? testpdf::WithObjectStreams(TwoExtraObjects()) : TwoExtraObjects();
    ASSERT_FALSE(original.empty());
    ASSERT_EQ(QpdfComplaints(original), "");
    const int original_size = TrailerSize(original);
    OpenDoc src(original);
    ASSERT_TRUE(src.doc);
    ASSERT_TRUE(src.store()->GetOrParseIndirectObject(6));
    const int before = FPDF_GetLastIndirectObjectNumber(src.doc);
    ASSERT_GE(before, 6);

    // Two new objects: the first one is referenced from the catalog while it lives.
    CPDF_Dictionary* kept = src.store()->NewIndirect<CPDF_Dictionary>();
    kept->SetNewFor<CPDF_String>("Marker", "kept", false);
    CPDF_Dictionary* other = src.store()->NewIndirect<CPDF_Dictionary>();
    other->SetNewFor<CPDF_Name>("Type", "Other");
    const int first = static_cast<int>(kept->GetObjNum());
    const int second = static_cast<int>(other->GetObjNum());
    ASSERT_EQ(second, FPDF_GetLastIndirectObjectNumber(src.doc));
    CPDF_Array* extra = src.store()->GetRoot()->GetArrayFor("Extra");
    extra->AppendNew<CPDF_Reference>(src.store(), first);
    const std::string with_new = testpdf::SaveToString(src.doc);
    EXPECT_EQ(TrailerSize(with_new), second + 1);

    // Taken out again.
    extra->RemoveAt(extra->size() - 1);
    for (int number : {second, first})
      ASSERT_TRUE(FPDF_DeleteIndirectObject(src.doc, number, !c.reset_counter, c.keep_for_redo));
    if (c.reset_counter) {
      ASSERT_TRUE(FPDF_SetLastIndirectObjectNumber(src.doc, before));
    }
    if (c.drop_file_top) {
      extra->RemoveAt(1);
      ASSERT_TRUE(FPDF_DeleteIndirectObject(src.doc, 6, 1, 0));
    }

    const std::string full = testpdf::SaveToString(src.doc);
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(QpdfComplaints(full), "");
    EXPECT_EQ(TrailerSize(full), HighestWrittenNumber(full) + 1);
    EXPECT_EQ(full.find("(kept)"), std::string::npos);
    OpenDoc reopened(full);
    ASSERT_TRUE(reopened.doc);
    EXPECT_EQ(FPDF_GetPageCount(reopened.doc), 1);

    const std::string update = testpdf::SaveToString(src.doc, FPDF_INCREMENTAL);
    ASSERT_FALSE(update.empty());
    EXPECT_EQ(update.compare(0, original.size(), original), 0);
    EXPECT_EQ(QpdfComplaints(update), "");
    EXPECT_GE(TrailerSize(update), original_size);
    EXPECT_TRUE(OpenDoc(update).doc);

    // The saves keep the numbers handed out: a redo finds its numbers free, and the next
    // new object takes a number of its own.
    if (c.keep_for_redo) {
      if (c.reset_counter) {
        ASSERT_TRUE(FPDF_SetLastIndirectObjectNumber(src.doc, second));
      }
      for (int number : {first, second})
        ASSERT_TRUE(FPDF_RestoreIndirectObject(src.doc, number));
      ASSERT_TRUE(FPDF_HasLiveIndirectObject(src.doc, first));
      extra->AppendNew<CPDF_Reference>(src.store(), first);
      const std::string redone = testpdf::SaveToString(src.doc);
      EXPECT_EQ(QpdfComplaints(redone), "");
      EXPECT_EQ(TrailerSize(redone), second + 1);
      EXPECT_NE(redone.find("(kept)"), std::string::npos);
    }
    const int fresh = static_cast<int>(src.store()->NewIndirect<CPDF_Dictionary>()->GetObjNum());
    EXPECT_GT(fresh, c.reset_counter && !c.keep_for_redo ? before : second);
  }
}

std::string Bytes(FPDF_DICTIONARY dict, const char* key) {
  unsigned int needed = 0;
  if (!FPDFDict_GetStringValue(dict, key, nullptr, 0, &needed))
    return "<missing>";
  std::string out(needed, '\0');
  if (!FPDFDict_GetStringValue(dict, key, out.data(), needed, &needed))
    return "<copy failed>";
  return out;
}

FPDF_DICTIONARY PrivateOf(FPDF_DICTIONARY entry) {
  return reinterpret_cast<FPDF_DICTIONARY>(
      reinterpret_cast<CPDF_Dictionary*>(entry)->GetDictFor("Private"));
}

// Of a range of new objects, the ones the rest of the document still uses: referred to by
// an object outside the range directly, or through another one of the range; an object that
// only the range itself refers to, or nothing, is not.
TEST(ObjectStore, FindsTheNewObjectsTheRestOfTheDocumentUses) {
  OpenDoc src(TwoExtraObjects());
  ASSERT_TRUE(src.doc);
  const int before = FPDF_GetLastIndirectObjectNumber(src.doc);
  CPDF_Dictionary* used = src.store()->NewIndirect<CPDF_Dictionary>();      // from the catalog
  CPDF_Dictionary* through = src.store()->NewIndirect<CPDF_Dictionary>();   // from |used|
  CPDF_Dictionary* detached = src.store()->NewIndirect<CPDF_Dictionary>();  // refers, unused
  CPDF_Dictionary* onlyFromDetached = src.store()->NewIndirect<CPDF_Dictionary>();
  src.store()->NewIndirect<CPDF_Dictionary>();  // nothing at all
  src.store()->GetRoot()->GetArrayFor("Extra")->AppendNew<CPDF_Reference>(src.store(),
                                                                          used->GetObjNum());
  used->SetNewFor<CPDF_Array>("Kids")->AppendNew<CPDF_Reference>(src.store(), through->GetObjNum());
  detached->SetNewFor<CPDF_Reference>("Font", src.store(), onlyFromDetached->GetObjNum());
  const int last = FPDF_GetLastIndirectObjectNumber(src.doc);
  ASSERT_EQ(last, before + 5);
  std::vector<unsigned char> referenced(5, 9);
  ASSERT_TRUE(FPDF_FindReferencedObjects(src.doc, before + 1, last, referenced.data()));
  EXPECT_EQ(referenced, std::vector<unsigned char>({1, 1, 0, 0, 0}));
  EXPECT_FALSE(FPDF_FindReferencedObjects(src.doc, 5, 4, referenced.data()));
  EXPECT_FALSE(FPDF_FindReferencedObjects(nullptr, 1, 4, referenced.data()));
  EXPECT_FALSE(FPDF_FindReferencedObjects(src.doc, 1, 4, nullptr));
}

TEST(PrivateData, RoundTripsThroughSaveAndReopen) {
  const std::string text_docs("\x00\x01\xff\xfe text (with) <brackets> \\ \x00", 32);
  const std::string signs("\x80\x81\x82", 3);
  std::string saved;
  {
    OpenDoc src(testpdf::SimpleDocument(2));
    ASSERT_TRUE(src.doc);
    FPDF_DICTIONARY doc_entry = FPDF_GetOrCreatePieceInfo(src.doc, "ZUPDF", "D:20240101");
    ASSERT_TRUE(doc_entry);
    ASSERT_TRUE(FPDFDict_SetStringValue(PrivateOf(doc_entry), "text_docs", text_docs.data(),
                                        text_docs.size()));
    FPDF_PAGE page = FPDF_LoadPage(src.doc, 1);
    ASSERT_TRUE(page);
    FPDF_DICTIONARY page_entry = FPDFPage_GetOrCreatePieceInfo(page, "ZUPDF", "D:20240102");
    ASSERT_TRUE(page_entry);
    ASSERT_TRUE(
        FPDFDict_SetStringValue(PrivateOf(page_entry), "signs", signs.data(), signs.size()));
    FPDF_ClosePage(page);
    saved = testpdf::SaveToString(src.doc);
    ASSERT_FALSE(saved.empty());
    // Written in hexadecimal form.
    EXPECT_NE(saved.find("<808182>"), std::string::npos);
  }
  OpenDoc again(saved);
  ASSERT_TRUE(again.doc);
  FPDF_DICTIONARY doc_entry = FPDF_GetPieceInfo(again.doc, "ZUPDF");
  ASSERT_TRUE(doc_entry);
  EXPECT_EQ(Bytes(PrivateOf(doc_entry), "text_docs"), text_docs);
  EXPECT_EQ(Bytes(doc_entry, "LastModified"), "D:20240101");
  FPDF_PAGE page = FPDF_LoadPage(again.doc, 1);
  ASSERT_TRUE(page);
  FPDF_DICTIONARY page_entry = FPDFPage_GetPieceInfo(page, "ZUPDF");
  ASSERT_TRUE(page_entry);
  EXPECT_EQ(Bytes(PrivateOf(page_entry), "signs"), signs);
  FPDF_ClosePage(page);
  page = FPDF_LoadPage(again.doc, 0);
  EXPECT_EQ(FPDFPage_GetPieceInfo(page, "ZUPDF"), nullptr);
  FPDF_ClosePage(page);
}

struct EntryCase {
  const char* name;
  const char* piece_info;    // the catalog's /PieceInfo value, empty for none
  bool found;                // FPDF_GetPieceInfo finds it
  const char* after_create;  // "LastModified" after creating with "NEW"
};

TEST(PrivateData, EntryIsPresentOnlyWithPrivateAndLastModified) {
  const EntryCase cases[] = {
      {"no PieceInfo", "", false, "NEW"},
      {"PieceInfo not a dictionary", "/PieceInfo 5", false, "NEW"},
      {"complete", "/PieceInfo << /ZUPDF << /LastModified (OLD) /Private << >> >> >>", true, "OLD"},
      {"empty LastModified", "/PieceInfo << /ZUPDF << /LastModified () /Private << >> >> >>", false,
       "NEW"},
      {"no Private", "/PieceInfo << /ZUPDF << /LastModified (OLD) >> >>", false, "NEW"},
      {"entry of another program", "/PieceInfo << /Other << /LastModified (X) /Private << >> >> >>",
       false, "NEW"},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    testpdf::Builder b;
    b.Object(1, std::string("<< /Type /Catalog /Pages 2 0 R ") + c.piece_info + " >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R >>");
    OpenDoc src(b.Build());
    ASSERT_TRUE(src.doc);
    EXPECT_EQ(!!FPDF_GetPieceInfo(src.doc, "ZUPDF"), c.found);
    FPDF_DICTIONARY entry = FPDF_GetOrCreatePieceInfo(src.doc, "ZUPDF", "NEW");
    ASSERT_TRUE(entry);
    EXPECT_EQ(Bytes(entry, "LastModified"), c.after_create);
    EXPECT_EQ(FPDF_GetPieceInfo(src.doc, "ZUPDF"), entry);
    EXPECT_EQ(FPDFDict_GetValueType(PrivateOf(entry) ? entry : nullptr, "Private"),
              FPDF_DICTVALUE_DICTIONARY);
  }
}

TEST(PrivateData, BadInputFailsAndChangesNothing) {
  OpenDoc src(testpdf::SimpleDocument(1));
  CPDF_Dictionary* root = src.store()->GetRoot();
  EXPECT_EQ(FPDF_GetOrCreatePieceInfo(src.doc, "", "T"), nullptr);
  EXPECT_EQ(FPDF_GetOrCreatePieceInfo(src.doc, nullptr, "T"), nullptr);
  EXPECT_EQ(FPDF_GetOrCreatePieceInfo(src.doc, "ZUPDF", nullptr), nullptr);
  EXPECT_EQ(FPDF_GetOrCreatePieceInfo(nullptr, "ZUPDF", "T"), nullptr);
  EXPECT_FALSE(root->KeyExist("PieceInfo"));
  EXPECT_EQ(FPDF_GetPieceInfo(src.doc, ""), nullptr);
  EXPECT_EQ(FPDF_GetPieceInfo(nullptr, "ZUPDF"), nullptr);
  EXPECT_EQ(FPDFPage_GetPieceInfo(nullptr, "ZUPDF"), nullptr);
  EXPECT_EQ(FPDFPage_GetOrCreatePieceInfo(nullptr, "ZUPDF", "T"), nullptr);

  // A page dictionary whose "Type" is not "Page" takes no private data.
  FPDF_PAGE page = FPDF_LoadPage(src.doc, 0);
  ASSERT_TRUE(page);
  CPDF_Dictionary* page_dict = CPDFPageFromFPDFPage(page)->GetDict();
  page_dict->SetNewFor<CPDF_Name>("Type", "Pagex");
  EXPECT_EQ(FPDFPage_GetOrCreatePieceInfo(page, "ZUPDF", "T"), nullptr);
  EXPECT_FALSE(page_dict->KeyExist("PieceInfo"));
  FPDF_ClosePage(page);
}

TEST(DictionaryValues, StringValuesAndTypes) {
  OpenDoc src(testpdf::SimpleDocument(1));
  CPDF_Dictionary* d = src.store()->NewIndirect<CPDF_Dictionary>();
  CPDF_Dictionary* target = src.store()->NewIndirect<CPDF_Dictionary>();
  d->SetNewFor<CPDF_Reference>("Ref", src.store(), target->GetObjNum());
  d->SetNewFor<CPDF_Number>("Num", 3);
  d->SetNewFor<CPDF_Name>("Name", "N");
  auto dict = reinterpret_cast<FPDF_DICTIONARY>(d);

  EXPECT_EQ(FPDFDict_GetValueType(dict, "Ref"), FPDF_DICTVALUE_REFERENCE);
  EXPECT_EQ(FPDFDict_GetValueType(dict, "Num"), FPDF_DICTVALUE_NUMBER);
  EXPECT_EQ(FPDFDict_GetValueType(dict, "Name"), FPDF_DICTVALUE_NAME);
  EXPECT_EQ(FPDFDict_GetValueType(dict, "Nothing"), FPDF_DICTVALUE_MISSING);
  EXPECT_EQ(FPDFDict_GetValueType(nullptr, "Num"), FPDF_DICTVALUE_MISSING);

  const std::string bytes("a\0b\0c", 5);
  ASSERT_TRUE(FPDFDict_SetStringValue(dict, "S", bytes.data(), bytes.size()));
  EXPECT_EQ(FPDFDict_GetValueType(dict, "S"), FPDF_DICTVALUE_STRING);
  unsigned int needed = 0;
  EXPECT_TRUE(FPDFDict_GetStringValue(dict, "S", nullptr, 0, &needed));
  EXPECT_EQ(needed, 5u);
  char small[4] = {'x', 'x', 'x', 'x'};
  needed = 0;
  EXPECT_FALSE(FPDFDict_GetStringValue(dict, "S", small, 4, &needed));
  EXPECT_EQ(needed, 5u);
  EXPECT_EQ(small[0], 'x');
  char exact[5];
  EXPECT_TRUE(FPDFDict_GetStringValue(dict, "S", exact, 5, &needed));
  EXPECT_EQ(std::string(exact, 5), bytes);
  EXPECT_FALSE(FPDFDict_GetStringValue(dict, "Name", nullptr, 0, &needed));
  EXPECT_FALSE(FPDFDict_GetStringValue(dict, "S", nullptr, 0, nullptr));

  EXPECT_TRUE(FPDFDict_SetStringValue(dict, "Empty", nullptr, 0));
  EXPECT_TRUE(FPDFDict_GetStringValue(dict, "Empty", nullptr, 0, &needed));
  EXPECT_EQ(needed, 0u);
  EXPECT_FALSE(FPDFDict_SetStringValue(dict, "Bad", nullptr, 3));
  EXPECT_FALSE(d->KeyExist("Bad"));
  EXPECT_FALSE(FPDFDict_SetStringValue(nullptr, "S", "x", 1));
}

TEST(DictionaryValues, ReplaceKeyMovesOrCopies) {
  OpenDoc src(testpdf::SimpleDocument(1));
  CPDF_Document* store = src.store();
  CPDF_Dictionary* d = store->NewIndirect<CPDF_Dictionary>();
  CPDF_Dictionary* shared = store->NewIndirect<CPDF_Dictionary>();
  CPDF_Array* arr = d->SetNewFor<CPDF_Array>("A");
  arr->AppendNew<CPDF_Number>(1);
  arr->AppendNew<CPDF_Reference>(store, shared->GetObjNum());
  d->SetNewFor<CPDF_Number>("Old", 9);

  // With copy: two equal values, independent direct parts, references still shared.
  ASSERT_TRUE(d->ReplaceKey("A", "ZU_PDF_BKP_A", true));
  CPDF_Array* copy = d->GetArrayFor("ZU_PDF_BKP_A");
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, arr);
  EXPECT_EQ(copy->GetDictAt(1), shared);
  arr->AppendNew<CPDF_Number>(2);
  EXPECT_EQ(copy->size(), 2u);

  // Without copy: the entry moves and replaces what was under the new key.
  ASSERT_TRUE(d->ReplaceKey("A", "ZU_PDF_BKP_A", false));
  EXPECT_FALSE(d->KeyExist("A"));
  EXPECT_EQ(d->GetArrayFor("ZU_PDF_BKP_A"), arr);

  EXPECT_FALSE(d->ReplaceKey("Missing", "X", false));
  EXPECT_FALSE(d->KeyExist("X"));
  EXPECT_FALSE(d->ReplaceKey("Old", "Old", true));
  EXPECT_EQ(d->GetIntegerFor("Old"), 9);
}

}  // namespace
