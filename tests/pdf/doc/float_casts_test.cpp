// Outside numbers that reach the engine's float-to-int casts: a page as wide as the largest
// integer read as text, and an sRGB ICC colour far outside its range read as RGB. Both are
// clean under the sanitizer pass, which checks float-cast-overflow.

#include <gtest/gtest.h>

#include <string>

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

struct Loaded {
  explicit Loaded(const std::string& pdf) : data(pdf) {
    doc = FPDF_LoadMemDocument64(data.data(), data.size(), nullptr);
    page = doc ? FPDF_LoadPage(doc, 0) : nullptr;
  }
  ~Loaded() {
    if (page)
      FPDF_ClosePage(page);
    if (doc)
      FPDF_CloseDocument(doc);
  }
  std::string data;
  FPDF_DOCUMENT doc = nullptr;
  FPDF_PAGE page = nullptr;
};

TEST(FloatCasts, TextOfAPageAsWideAsTheLargestInteger) {
  Loaded d(testpdf::SimpleDocument(1, "[0 0 2147483647 2147483647]"));
  ASSERT_TRUE(d.page);
  FPDF_TEXTPAGE text = FPDFText_LoadPage(d.page);
  ASSERT_TRUE(text);
  EXPECT_GE(FPDFText_CountChars(text), 0);
  FPDFText_ClosePage(text);
}

TEST(FloatCasts, SRGBColourOutsideItsRangeReadAsRGB) {
  // The engine takes a profile of this size with this name at byte 400 for sRGB, whose
  // components it passes on as they are.
  std::string profile(3144, '\0');
  profile.replace(400, 17, "sRGB IEC61966-2.1");
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << "
           "/ColorSpace << /CS0 [/ICCBased 5 0 R] >> >> >>");
  b.Stream(4, "", "/CS0 cs 1000000000 -1000000000 0.5 sc 0 0 10 10 re f");
  b.Stream(5, "/N 3", profile);
  Loaded d(b.Build());
  ASSERT_TRUE(d.page);
  ASSERT_EQ(FPDFPage_CountObjects(d.page), 1);
  unsigned int r = 0, g = 0, bl = 0, a = 0;
  EXPECT_TRUE(FPDFPageObj_GetFillColor(FPDFPage_GetObject(d.page, 0), &r, &g, &bl, &a));
  EXPECT_EQ(bl, 128u);
  // The regenerated content writes such a colour by its components.
  EXPECT_TRUE(FPDFPage_GenerateContent(d.page, 0));
}

}  // namespace
