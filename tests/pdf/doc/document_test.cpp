// Opening documents (with the reason an open failed), page loading and closing through
// the XFA context's page cache, and named destinations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

struct OpenCase {
  const char* name;
  std::string data;  // written to a file; empty name of file means "missing"
  bool write;
  const char* password;
  unsigned long error;  // 0: opens
};

std::string UnsupportedSecurity() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  b.Object(3, "<< /Filter /NoSuchHandler /V 1 /R 2 /O (x) /U (y) /P -4 >>");
  b.Trailer(
      "/Encrypt 3 0 R /ID [<00112233445566778899aabbccddeeff> "
      "<00112233445566778899aabbccddeeff>]");
  return b.Build();
}

std::string BrokenXrefOffsets() {
  std::string pdf = testpdf::SimpleDocument(1);
  // Shift every object by inserting bytes after the header: the table's offsets are wrong
  // and the parser has to rebuild it.
  pdf.insert(pdf.find("1 0 obj"), "% padding that moves every object\n");
  return pdf;
}

class OpenTest : public ::testing::Test {
 protected:
  testpdf::TempDir dir_;
};

TEST_F(OpenTest, FailedOpensReportWhy) {
  const std::vector<OpenCase> cases = {
      {"missing", "", false, nullptr, FPDF_ERR_FILE},
      {"not a pdf", "This is just some text, no PDF at all.\n", true, nullptr, FPDF_ERR_FORMAT},
      {"empty", "", true, nullptr, FPDF_ERR_FORMAT},
      {"header only", "%PDF-1.7\n", true, nullptr, FPDF_ERR_FORMAT},
      {"unsupported security", UnsupportedSecurity(), true, nullptr, FPDF_ERR_SECURITY},
      {"broken offsets are repaired", BrokenXrefOffsets(), true, nullptr, 0},
      {"plain", testpdf::SimpleDocument(3), true, nullptr, 0},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.File("case.pdf");
    remove(path.c_str());
    if (c.write) {
      ASSERT_TRUE(testpdf::WriteFile(path, c.data));
    }
    FPDF_DOCUMENT doc = FPDF_LoadDocument(path.c_str(), c.password);
    if (c.error) {
      EXPECT_EQ(doc, nullptr);
      EXPECT_EQ(FPDF_GetLastError(), c.error);
    } else {
      ASSERT_NE(doc, nullptr);
      EXPECT_GE(FPDF_GetPageCount(doc), 1);
      FPDF_CloseDocument(doc);
    }
    // The same bytes from memory give the same answer (a missing file aside).
    if (c.write) {
      doc = FPDF_LoadMemDocument64(c.data.data(), c.data.size(), c.password);
      if (c.error) {
        EXPECT_EQ(doc, nullptr);
        EXPECT_EQ(FPDF_GetLastError(), c.error);
      } else {
        EXPECT_NE(doc, nullptr);
        FPDF_CloseDocument(doc);
      }
    }
  }
}

TEST_F(OpenTest, RepairedDocumentSaysItsTableWasRebuilt) {
  const std::string good = testpdf::SimpleDocument(1);
  const std::string bad = BrokenXrefOffsets();
  FPDF_DOCUMENT a = FPDF_LoadMemDocument64(good.data(), good.size(), nullptr);
  FPDF_DOCUMENT b = FPDF_LoadMemDocument64(bad.data(), bad.size(), nullptr);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(FPDF_DocumentHasValidCrossReferenceTable(a));
  EXPECT_FALSE(FPDF_DocumentHasValidCrossReferenceTable(b));
  FPDF_CloseDocument(a);
  FPDF_CloseDocument(b);
}

TEST_F(OpenTest, EncryptedFileNeedsItsPassword) {
  const std::string plain = dir_.File("plain.pdf");
  const std::string enc = dir_.File("enc.pdf");
  ASSERT_TRUE(testpdf::WriteFile(plain, testpdf::SimpleDocument(2)));
  ASSERT_EQ(testpdf::Run({"qpdf", "--encrypt", "user-pw", "owner-pw", "256", "--", plain, enc}), 0);

  EXPECT_EQ(FPDF_LoadDocument(enc.c_str(), nullptr), nullptr);
  EXPECT_EQ(FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_PASSWORD));
  EXPECT_EQ(FPDF_LoadDocument(enc.c_str(), "wrong"), nullptr);
  EXPECT_EQ(FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_PASSWORD));

  FPDF_DOCUMENT doc = FPDF_LoadDocument(enc.c_str(), "user-pw");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(FPDF_GetPageCount(doc), 2);
  FPDF_CloseDocument(doc);
  doc = FPDF_LoadDocument(enc.c_str(), "owner-pw");
  ASSERT_NE(doc, nullptr);
  FPDF_CloseDocument(doc);
}

TEST(PageLoading, IndexMustBeBelowThePageCount) {
  const std::string pdf = testpdf::SimpleDocument(3);
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  EXPECT_EQ(FPDF_GetPageCount(doc), 3);
  EXPECT_EQ(FPDF_LoadPage(doc, 3), nullptr);
  EXPECT_EQ(FPDF_LoadPage(doc, -1), nullptr);
  FPDF_PAGE last = FPDF_LoadPage(doc, 2);
  EXPECT_NE(last, nullptr);
  FPDF_ClosePage(last);
  FPDF_ClosePage(nullptr);      // ignored
  FPDF_CloseDocument(nullptr);  // ignored
  EXPECT_EQ(FPDF_LoadPage(nullptr, 0), nullptr);
  EXPECT_EQ(FPDF_GetPageCount(nullptr), 0);
  FPDF_CloseDocument(doc);
}

// A document with the XFA context that the form-fill environment attaches.
class ContextPageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf_ = testpdf::SimpleDocument(3);
    doc_ = FPDF_LoadMemDocument64(pdf_.data(), pdf_.size(), nullptr);
    ASSERT_TRUE(doc_);
    info_.version = 2;
    info_.xfa_disabled = 0;
    form_ = FPDFDOC_InitFormFillEnvironment(doc_, &info_);
    ASSERT_TRUE(form_);
  }
  void TearDown() override {
    if (form_)
      FPDFDOC_ExitFormFillEnvironment(form_);
    if (doc_)
      FPDF_CloseDocument(doc_);
  }

  std::string pdf_;
  FPDF_DOCUMENT doc_ = nullptr;
  FPDF_FORMFILLINFO info_ = {};
  FPDF_FORMHANDLE form_ = nullptr;
};

TEST_F(ContextPageCacheTest, CloseEmptiesTheSlot) {
  FPDF_PAGE first = FPDF_LoadPage(doc_, 1);
  ASSERT_TRUE(first);
  // While open, the cache hands out the same page.
  FPDF_PAGE again = FPDF_LoadPage(doc_, 1);
  EXPECT_EQ(again, first);
  FORM_OnAfterLoadPage(first, form_);

  // The first close empties the slot (the second handle still holds the object) ...
  FPDF_ClosePage(again);
  // ... so the next load makes a new page object.
  FPDF_PAGE fresh = FPDF_LoadPage(doc_, 1);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, first);
  FPDF_ClosePage(first);
  FPDF_ClosePage(fresh);

  // Other indices are unaffected and every index loads again after closing.
  for (int i = 0; i < 3; ++i) {
    FPDF_PAGE p = FPDF_LoadPage(doc_, i);
    ASSERT_TRUE(p) << i;
    EXPECT_FLOAT_EQ(FPDF_GetPageWidth(p), 612);
    FPDF_ClosePage(p);
  }
}

TEST_F(ContextPageCacheTest, SizeByIndexDoesNotLoadThePage) {
  double w = 0, h = 0;
  ASSERT_TRUE(FPDF_GetPageSizeByIndex(doc_, 2, &w, &h));
  EXPECT_EQ(w, 612);
  EXPECT_EQ(h, 792);
  // Nothing was put into the cache: a load now is the first one and closes cleanly.
  FPDF_PAGE p = FPDF_LoadPage(doc_, 2);
  ASSERT_TRUE(p);
  FPDF_ClosePage(p);
}

std::string DestsDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 5 0 R >> /Dests 6 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  b.Object(5, "<< /Names [(First) [3 0 R /XYZ 0 0 0] (Second) << /D [3 0 R /Fit] >>] >>");
  b.Object(6, "<< /Old [3 0 R /FitH 100] /Broken 42 >>");
  return b.Build();
}

TEST(NamedDests, CountsBothKindsAndCopiesNames) {
  const std::string pdf = DestsDocument();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  EXPECT_EQ(FPDF_CountNamedDests(doc), 4u);
  EXPECT_NE(FPDF_GetNamedDestByName(doc, "First"), nullptr);
  EXPECT_NE(FPDF_GetNamedDestByName(doc, "Second"), nullptr);
  EXPECT_EQ(FPDF_GetNamedDestByName(doc, ""), nullptr);
  EXPECT_EQ(FPDF_GetNamedDestByName(doc, nullptr), nullptr);

  long len = 99;
  EXPECT_NE(FPDF_GetNamedDest(doc, 0, nullptr, &len), nullptr);
  EXPECT_EQ(len, 12);  // "First" in UTF-16LE with its terminator, as the engine counts
  std::vector<char> buf(len);
  long small = len - 1;
  EXPECT_NE(FPDF_GetNamedDest(doc, 0, buf.data(), &small), nullptr);
  EXPECT_EQ(small, -1);
  long exact = len;
  EXPECT_NE(FPDF_GetNamedDest(doc, 0, buf.data(), &exact), nullptr);
  EXPECT_EQ(exact, 12);
  EXPECT_EQ(std::string(buf.data(), 2), std::string("F\0", 2));
  // Old-style dictionary in key order: "Broken" is not an array, "Old" is taken.
  long old_len = 0;
  EXPECT_EQ(FPDF_GetNamedDest(doc, 2, nullptr, &old_len), nullptr);
  EXPECT_NE(FPDF_GetNamedDest(doc, 3, nullptr, &old_len), nullptr);
  EXPECT_EQ(old_len, 8);
  EXPECT_EQ(FPDF_GetNamedDest(doc, -1, nullptr, &old_len), nullptr);
  EXPECT_EQ(FPDF_GetNamedDest(doc, 10, nullptr, &old_len), nullptr);
  FPDF_CloseDocument(doc);
}

}  // namespace
