// The layer's number writer: plain decimals that PDF readers take, never an exponent form
// or a non-finite value, in the writer itself, in every stream of PDF text and in
// regenerated content.

#include <gtest/gtest.h>

#include <ctype.h>
#include <math.h>

#include <limits>
#include <string>

#include "core/fxcrt/fx_number.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "fpdf_edit.h"
#include "pdf/doc/engine/zu_number.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

struct NumberCase {
  const char* name;
  double value;
  const char* written;
  double read_back;  // what a reader takes the text for
};

const NumberCase kCases[] = {
    {"one millionth", 1e-6, "0.000001", 1e-6},
    {"below ten decimals", 4e-11, "0", 0},
    {"small with digits", 1.23456e-5, "0.0000123456", 1.23456e-5},
    {"1e30 is bounded", 1e30, "2147483647", 2147483647.0},
    {"-1e30 is bounded", -1e30, "-2147483647", -2147483647.0},
    {"negative zero", -0.0, "0", 0},
    {"tiny negative", -1e-12, "0", 0},
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "0", 0},
    {"infinity", std::numeric_limits<double>::infinity(), "2147483647", 2147483647.0},
    {"minus infinity", -std::numeric_limits<double>::infinity(), "-2147483647", -2147483647.0},
    {"a third", 1.0 / 3, "0.333333", 0.333333},
    {"large with fraction", 123456789.123, "123456789", 123456789.0},
    {"rounds up to a million", 999999.7, "1000000", 1000000.0},
    {"six digits", 0.176471, "0.176471", 0.176471},
    {"whole", 12, "12", 12},
    {"half", -0.5, "-0.5", -0.5},
};

// A digit followed by an exponent mark: "1e-06", "1E+30".
bool HasExponent(const std::string& text) {
  for (size_t i = 1; i < text.size(); ++i) {
    if ((text[i] == 'e' || text[i] == 'E') && isdigit(static_cast<unsigned char>(text[i - 1])))
      return true;
  }
  return false;
}

// How the engine's parser reads a number token back.
double EngineReads(const std::string& text) {
  return FX_Number(ByteStringView(text.c_str())).GetFloat();
}

TEST(NumberWriter, WritesPlainDecimalsThatReadBack) {
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ByteString text = ZuNumberString(c.value);
    EXPECT_EQ(std::string(text.c_str()), c.written);
    EXPECT_FALSE(HasExponent(text.c_str()));
    const double got = EngineReads(text.c_str());
    EXPECT_NEAR(got, c.read_back, fabs(c.read_back) * 1e-6 + 1e-12);
  }
}

// Every stream of PDF text the engine and the layer build takes the same writer through
// operator<<, for floats and doubles alike.
TEST(NumberWriter, PdfTextStreamsWriteNumbersPlainly) {
  for (const NumberCase& c : kCases) {
    SCOPED_TRACE(c.name);
    fxcrt::ostringstream out;
    out << c.value << " " << static_cast<float>(c.value);
    const std::string text = ByteString(out).c_str();
    EXPECT_FALSE(HasExponent(text)) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.substr(0, text.find(' ')), c.written);
  }
  // Integers are untouched, and a stream moved into another keeps the writer.
  fxcrt::ostringstream a;
  a << 7 << " " << 1e-6f;
  fxcrt::ostringstream b;
  b = std::move(a);
  b << " " << 1e-7;
  fxcrt::ostringstream c(std::move(b));
  c << " " << 1e-6f;
  EXPECT_EQ(std::string(ByteString(c).c_str()), "7 0.000001 0.0000001 0.000001");
}

// Regenerated content with extreme numbers in its objects: no exponent, no non-finite text,
// and the engine reads the page back.
TEST(NumberWriter, RegeneratedContentHasNoExponents) {
  pagecontent::Doc d(pagecontent::PageWithStreams({"q 0 0 10 10 re f Q"}));
  ASSERT_TRUE(d.page);
  FPDF_PAGEOBJECT rect = FPDFPage_GetObject(d.page, 0);
  FPDFPageObj_Transform(rect, 1e-6, 0, 0, 1e30, 0.000012, -1e-9);
  FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewPath(1e-7f, 3e9f);
  FPDFPath_LineTo(path, std::numeric_limits<float>::infinity(), 5);
  FPDFPageObj_SetStrokeWidth(path, 1e-6f);
  FPDFPath_SetDrawMode(path, FPDF_FILLMODE_NONE, 1);
  FPDFPage_InsertObject(d.page, path, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  std::string all;
  const CPDF_Array* contents = pagecontent::ContentsArray(d.Page());
  for (size_t i = 0; contents && i < contents->size(); ++i)
    all += pagecontent::StreamData(contents->GetStreamAt(i));
  EXPECT_FALSE(HasExponent(all)) << all;
  EXPECT_EQ(all.find("inf"), std::string::npos) << all;
  EXPECT_EQ(all.find("nan"), std::string::npos) << all;
  EXPECT_NE(all.find("0.000001 0 0 2147483647 0.000012 -0.000000001 cm"), std::string::npos) << all;
  EXPECT_NE(all.find(" 2147483647 m 2147483647 5 l S"), std::string::npos) << all;
  EXPECT_NE(all.find("0.000001 w"), std::string::npos) << all;
  pagecontent::Doc reopened(pagecontent::Save(d.doc));
  ASSERT_TRUE(reopened.page);
  EXPECT_EQ(FPDFPage_CountObjects(reopened.page), 2);
}

}  // namespace
