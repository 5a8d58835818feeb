// A rewritten stream writes a page's typeset text as compactly as it came: the runs of one
// text state share one text object, and the font, spacing and render mode are written where
// they change, not again for every run; every character stays where it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// The origin of every character of page 0 of |pdf|.
std::vector<double> CharOrigins(const std::string& pdf) {
  std::vector<double> origins;
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
  for (int i = 0; i < FPDFText_CountChars(text); ++i) {
    double x = 0, y = 0;
    FPDFText_GetCharOrigin(text, i, &x, &y);
    origins.push_back(x);
    origins.push_back(y);
  }
  FPDFText_ClosePage(text);
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
  return origins;
}

TEST(TextRuns, TypesetLinesKeepOneTextObjectAndTheirStateOnce) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Resources << "
           "/Font << /F1 5 0 R /F2 6 0 R >> >> >>");
  b.Stream(4, "",
           "BT /F1 9.9626 Tf 20 260 Td [(Line)-333(one)]TJ 0 -14 Td [(Line)-333(two)]TJ 0 -14 Td "
           "[(Line)-333(three)]TJ /F2 9.9626 Tf 0 -14 Td (Other face) Tj /F1 9.9626 Tf 2 Tc 0 "
           "-14 Td (Spaced) Tj ET\n"
           "0 0 1 rg 100 100 20 20 re f\n");
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  b.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  const std::string pdf = b.Build();

  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  // The rectangle goes: the page's stream is written again.
  FPDF_PAGEOBJECT box = FPDFPage_GetObject(page, FPDFPage_CountObjects(page) - 1);
  ASSERT_EQ(FPDFPageObj_GetType(box), FPDF_PAGEOBJ_PATH);
  ASSERT_TRUE(FPDFPage_RemoveObject(page, box));
  FPDFPageObj_Destroy(box);
  ASSERT_TRUE(FPDFPage_GenerateContent(page, 1));
  bool ok = false;
  const std::string saved = testpdf::SaveToString(doc, FPDF_NO_INCREMENTAL, &ok);
  ASSERT_TRUE(ok);
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);

  testpdf::TempDir dir;
  testpdf::WriteFile(dir.File("saved.pdf"), saved);
  const std::string content = testpdf::RunCapture(
      {"qpdf", "--show-object=4", "--filtered-stream-data", dir.File("saved.pdf")}, nullptr, false);
  EXPECT_EQ(Count(content, "BT"), 1) << content;
  EXPECT_EQ(Count(content, " Tf"), 3) << content;  // F1, F2 and F1 again
  EXPECT_EQ(Count(content, " Tc"), 2) << content;
  EXPECT_EQ(Count(content, " Tw"), 1) << content;
  EXPECT_EQ(Count(content, " Tr"), 1) << content;
  EXPECT_EQ(Count(content, " re f"), 0) << content;
  EXPECT_EQ(CharOrigins(saved), CharOrigins(pdf));
}

}  // namespace
