// Names whose bytes can't stand as they are: a page's resource names with '#', a delimiter, a
// control byte and DEL, drawn again after an edit and saved, keep their bytes in the content
// the writer writes and in the resources the file writes; for a packer that drops one escape
// of '#', the file's objects hold it escaped twice and the content streams once.

#include <gtest/gtest.h>

#include <string>

#include "fpdf_edit.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

std::string NamedPage() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << "
           "/Font << /A#23#28#01#7Fb 5 0 R >> >> >>");
  b.Stream(4, "", "BT /A#23#28#01#7Fb 12 Tf 20 100 Td (Named) Tj ET");
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return b.Build();
}

// The content streams of |pdf| uncompressed, as they are otherwise.
std::string Uncompressed(const std::string& pdf) {
  testpdf::TempDir dir;
  testpdf::WriteFile(dir.File("in.pdf"), pdf);
  return testpdf::RunCapture(
      {"qpdf", "--stream-data=uncompress", "--normalize-content=n", dir.File("in.pdf"), "-"},
      nullptr, false);
}

// The file of NamedPage() with a rectangle added and its content written again.
std::string EditedAndSaved(bool names_for_packer) {
  const std::string pdf = NamedPage();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  EXPECT_TRUE(doc);
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  FPDF_PAGEOBJECT box = FPDFPageObj_CreateNewRect(150, 150, 20, 20);
  FPDFPath_SetDrawMode(box, FPDF_FILLMODE_WINDING, false);
  FPDFPage_InsertObject(page, box, 0);
  EXPECT_TRUE(FPDFPage_GenerateContent(page, 1));
  FPDF_SetNamesForPacker(names_for_packer);
  bool ok = false;
  const std::string saved = testpdf::SaveToString(doc, 0, &ok);
  FPDF_SetNamesForPacker(false);
  EXPECT_TRUE(ok);
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  return saved;
}

TEST(NameEscapes, ResourceNamesKeepTheirBytesInContentAndResources) {
  const std::string saved = EditedAndSaved(false);
  EXPECT_NE(saved.find("/Font<</A#23#28#01#7Fb "), std::string::npos) << saved;
  EXPECT_NE(Uncompressed(saved).find("/A#23#28#01#7Fb 12 Tf"), std::string::npos);
  testpdf::TempDir dir;
  testpdf::WriteFile(dir.File("saved.pdf"), saved);
  int code = 0;
  const std::string check = testpdf::RunCapture({"qpdf", "--check", dir.File("saved.pdf")}, &code);
  EXPECT_EQ(code, 0) << check;
  EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
}

TEST(NameEscapes, ForThePackerTheObjectsEscapeTheirHashTwice) {
  const std::string saved = EditedAndSaved(true);
  EXPECT_NE(saved.find("/A#2323#28#01#7Fb"), std::string::npos) << saved;
  // The content stream, which a packer copies as it is, names the font as always.
  EXPECT_NE(Uncompressed(saved).find("/A#23#28#01#7Fb 12 Tf"), std::string::npos);
  // And an ordinary save after it is ordinary again.
  EXPECT_EQ(EditedAndSaved(false).find("#2323"), std::string::npos);
}

}  // namespace
