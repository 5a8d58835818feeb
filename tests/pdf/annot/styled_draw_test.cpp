// The content writers of the styled field appearances: colour operators and colour
// arrays, rounded rectangles and ellipses with their stroke, fill and shading passes, the
// check mark, and field text laid out by the engine's variable text, including text in
// scripts that the standard fonts can't show.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "fpdf_text.h"
#include "pdf/annot/zu_field_style.h"
#include "pdf/annot/zu_styled_draw.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {
namespace {

// Default-constructed, so it carries no colour: no operator is written for it, and the check mark
// drawn with it below goes straight from "q" to its matrix.
const CFX_Color kNone;
const CFX_Color kBlack(CFX_Color::Type::kGray, 0);
const CFX_Color kWhite(CFX_Color::Type::kGray, 1);

// Goes through c_str() because the engine's stream can have a string type that doesn't convert to
// std::string. The copy ends at the first NUL, which operator text doesn't contain.
std::string Str(const fxcrt::ostringstream& out) {
  return std::string(out.str().c_str());
}

// Stroke operators are upper case and fill operators lower case. Components come out with six
// significant digits, so 45 / 255 becomes 0.176471, and never with an exponent, which PDF number
// syntax lacks: 1e-05 must read 0.00001.
TEST(StyledDrawTest, ColorOperators) {
  struct Case {
    CFX_Color color;
    bool stroke;
    const char* expected;
  };
  const Case cases[] = {
      {CFX_Color(CFX_Color::Type::kGray, 0.5f), true, "0.5 G\n"},
      {CFX_Color(CFX_Color::Type::kGray, 0.5f), false, "0.5 g\n"},
      {CFX_Color(45, 51, 66), false, "0.176471 0.2 0.258824 rg\n"},
      {CFX_Color(255, 0, 12), true, "1 0 0.0470588 RG\n"},
      {CFX_Color(CFX_Color::Type::kCMYK, 0.1f, 0.2f, 0.3f, 1e-05f), true,
       "0.1 0.2 0.3 0.00001 K\n"},
      {CFX_Color(CFX_Color::Type::kCMYK, 0, 0, 0, 1), false, "0 0 0 1 k\n"},
      {kNone, true, ""},
      {CFX_Color(CFX_Color::Type::kTransparent, 1, 1, 1, 1), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    fxcrt::ostringstream out;
    ZuWriteColorOperator(&out, c.color, c.stroke);
    EXPECT_EQ(Str(out), c.expected);
  }
}

TEST(StyledDrawTest, ColorArrays) {
  struct Case {
    CFX_Color color;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {CFX_Color(CFX_Color::Type::kGray, 0.25f), {0.25f}},
      {CFX_Color(81, 92, 119), {81 / 255.0f, 92 / 255.0f, 119 / 255.0f}},
      {CFX_Color(CFX_Color::Type::kCMYK, 0.1f, 0.2f, 0.3f, 0.4f), {0.1f, 0.2f, 0.3f, 0.4f}},
      {CFX_Color(CFX_Color::Type::kTransparent, 1, 1, 1, 1), {}},
  };
  // One array serves all the cases, so each call has to clear the numbers of the case before it as
  // well as the name added in the loop.
  auto array = pdfium::MakeRetain<CPDF_Array>();
  for (const Case& c : cases) {
    // Whatever the array held before goes.
    array->AppendNew<CPDF_Name>("Old");
    ZuSetColorArray(array.Get(), c.color);
    // Fatal, because the loop below indexes by the expected size. An entry left over from before
    // would show up here as a size one too large; the transparent colour must leave the array
    // empty.
    ASSERT_EQ(array->size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_EQ(array->GetNumberAt(i), c.expected[i]);
  }
  // A null array has to be tolerated. There is no result to compare: reaching the end of the test
  // is the check.
  ZuSetColorArray(nullptr, kBlack);
}

// The rounded-rectangle path on (l, b, r, t) with corner |c| and control distance |k|, as
// the expected texts spell it out.
std::string Path(const char* m,
                 const char* c1,
                 const char* l1,
                 const char* c2,
                 const char* l2,
                 const char* c3,
                 const char* l3,
                 const char* c4) {
  // The path starts at the right end of the top edge and runs clockwise. There are four curves but
  // three lines, as the closing "h" draws the top edge. The trailing space belongs to the expected
  // text, since the painting operator follows directly.
  return std::string(m) + " m " + c1 + " c " + l1 + " l " + c2 + " c " + l2 + " l " + c3 + " c " +
         l3 + " l " + c4 + " c h ";
}

// A stroke moves the path inwards by half its width, so that the painted line stays inside the
// rectangle. With width 1, (0, 0, 20, 20) becomes (0.5, 0.5, 19.5, 19.5); radius 3 puts the first
// point at 19.5 - 3 = 16.5, and the control point lies 1.5 further on, at 18.
TEST(StyledDrawTest, RoundedRectangles) {
  // (0.5, 0.5, 19.5, 19.5) with radius 3: the square of 20 inside a stroke of width 1.
  const std::string inner =
      Path("16.5 19.5", "18 19.5 19.5 18 19.5 16.5", "19.5 3.5", "19.5 2 18 0.5 16.5 0.5",
           "3.5 0.5", "2 0.5 0.5 2 0.5 3.5", "0.5 16.5", "0.5 18 2 19.5 3.5 19.5");
  // (0, 0, 10, 4) with radius 1.
  const std::string flat = Path("9 4", "9.5 4 10 3.5 10 3", "10 1", "10 0.5 9.5 0 9 0", "1 0",
                                "0.5 0 0 0.5 0 1", "0 3", "0 3.5 0.5 4 1 4");
  // (0, 0, 10, 10) with the radius clamped to 5: control points half the radius away.
  const std::string round = Path("5 10", "7.5 10 10 7.5 10 5", "10 5", "10 2.5 7.5 0 5 0", "5 0",
                                 "2.5 0 0 2.5 0 5", "0 5", "0 7.5 2.5 10 5 10");
  // (0, 0, 10, 4) with radius 0: the plain rectangle.
  const std::string plain = Path("10 4", "10 4 10 4 10 4", "10 0", "10 0 10 0 10 0", "0 0",
                                 "0 0 0 0 0 0", "0 4", "0 4 0 4 0 4");
  // The width counts only together with the stroke: "fill only" passes width 1 and still gets the
  // path on the full rectangle. The stroked cases on (-0.5, -0.5, 10.5, 4.5) shrink to that same
  // path.
  struct Case {
    const char* what;
    CFX_FloatRect rect;
    float radius;
    bool stroke;
    float width;
    bool fill;
    bool shading;
    std::string expected;
  };
  // The shading pass has its own q/Q pair, so its clip and matrix don't reach the stroke. The
  // matrix maps the unit square to the inset rectangle, 19 wide from 0.5. "W n" uses up the path,
  // so it is written again for "S". In the line case half the width, 15, is limited to half the
  // shorter side, 2, which leaves x from 2 to 8 at y 2, while "30  w" keeps the full width.
  const Case cases[] = {
      {"stroke and shading",
       {0, 0, 20, 20},
       3,
       true,
       1,
       false,
       true,
       "q \n0 G\n1  w \nq \n" + inner + " W n \n19 0 0 19 0.5 0.5 cm\n/Sh sh \nQ \n" + inner +
           "S \nQ \n"},
      {"stroke, fill and shading: the shading replaces the fill",
       {0, 0, 20, 20},
       3,
       true,
       1,
       true,
       true,
       "q \n0 G\n1  w \nq \n" + inner + " W n \n19 0 0 19 0.5 0.5 cm\n/Sh sh \nQ \n" + inner +
           "S \nQ \n"},
      {"a rectangle upside down is normalised",
       {20, 20, 0, 0},
       3,
       true,
       1,
       false,
       true,
       "q \n0 G\n1  w \nq \n" + inner + " W n \n19 0 0 19 0.5 0.5 cm\n/Sh sh \nQ \n" + inner +
           "S \nQ \n"},
      {"fill only", {0, 0, 10, 4}, 1, false, 1, true, false, "q \n1 g\n" + flat + "f \nQ \n"},
      {"stroke and fill",
       {-0.5f, -0.5f, 10.5f, 4.5f},
       1,
       true,
       1,
       true,
       false,
       "q \n0 G\n1 g\n1  w \n" + flat + "B \nQ \n"},
      {"stroke only",
       {-0.5f, -0.5f, 10.5f, 4.5f},
       1,
       true,
       1,
       false,
       false,
       "q \n0 G\n1  w \n" + flat + "S \nQ \n"},
      {"shading only: one clipped pass",
       {0, 0, 10, 4},
       1,
       false,
       1,
       true,
       true,
       "q \nq \n" + flat + " W n \n10 0 0 4 0 0 cm\n/Sh sh \nQ \nQ \n"},
      {"radius above half the size",
       {0, 0, 10, 10},
       100,
       false,
       0,
       true,
       false,
       "q \n1 g\n" + round + "f \nQ \n"},
      {"radius 0", {0, 0, 10, 4}, 0, false, 0, true, false, "q \n1 g\n" + plain + "f \nQ \n"},
      {"a stroke wider than the rectangle shrinks it to a line",
       {0, 0, 10, 4},
       1,
       true,
       30,
       false,
       false,
       "q \n0 G\n30  w \n" +
           Path("8 2", "8 2 8 2 8 2", "8 2", "8 2 8 2 8 2", "2 2", "2 2 2 2 2 2", "2 2",
                "2 2 2 2 2 2") +
           "S \nQ \n"},
      {"nothing to paint", {0, 0, 10, 4}, 1, false, 1, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fxcrt::ostringstream out;
    // Black for the stroke and white for the fill keep the two apart in the output: "0 G" can come
    // only from the stroke and "1 g" only from the fill.
    ZuWriteRoundedRect(&out, c.rect, c.radius, c.stroke, kBlack, c.width, c.fill, kWhite, c.shading,
                       "Sh");
    EXPECT_EQ(Str(out), c.expected);
  }
}

TEST(StyledDrawTest, Ellipses) {
  // A circle of radius 5: the control points 0.55040872 of the radius from the on-curve
  // points, 0.44959128 of it from the corners (2.24796).
  const std::string circle =
      Path("5 10", "7.75204 10 10 7.75204 10 5", "10 5", "10 2.24796 7.75204 0 5 0", "5 0",
           "2.24796 0 0 2.24796 0 5", "0 5", "0 7.75204 2.24796 10 5 10");
  // The ellipse (0.25, 0.25, 19.75, 9.75) inside a stroke of width 0.5.
  const std::string oval =
      Path("10 9.75", "15.3665 9.75 19.75 7.61444 19.75 5", "19.75 5",
           "19.75 2.38556 15.3665 0.25 10 0.25", "10 0.25", "4.63351 0.25 0.25 2.38556 0.25 5",
           "0.25 5", "0.25 7.61444 4.63351 9.75 10 9.75");
  struct Case {
    const char* what;
    CFX_FloatRect rect;
    bool stroke;
    bool fill;
    bool shading;
    std::string expected;
  };
  // The shading-only rectangle is given upside down and must come out normalised, with the
  // positive matrix 10 0 0 10 0 0. Without a stroke the width of 0.5 passed below has no effect on
  // the path.
  const Case cases[] = {
      {"filled circle", {0, 0, 10, 10}, false, true, false, "q \n1 g\n" + circle + "f \nQ \n"},
      {"stroke and shading",
       {0, 0, 20, 10},
       true,
       false,
       true,
       "q \n0 G\n0.5  w \nq \n" + oval + " W n \n19.5 0 0 9.5 0.25 0.25 cm\n/Dot sh \nQ \n" + oval +
           "S \nQ \n"},
      {"shading only",
       {10, 10, 0, 0},
       false,
       false,
       true,
       "q \nq \n" + circle + " W n \n10 0 0 10 0 0 cm\n/Dot sh \nQ \nQ \n"},
      {"nothing", {0, 0, 10, 10}, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fxcrt::ostringstream out;
    ZuWriteEllipse(&out, c.rect, c.stroke, kBlack, 0.5f, c.fill, kWhite, c.shading, "Dot");
    EXPECT_EQ(Str(out), c.expected);
  }
}

// The glyph is drawn in a box of 100 units with y pointing down, so the matrix scales by a
// hundredth of the size, flips y and starts from the top left corner. In the square of 20 the
// lower tip (45.375, 94.84) lands at (9.075, 1.032), just above the bottom edge.
TEST(StyledDrawTest, CheckMark) {
  const std::string glyph =
      "4.734 59.094 m 30.16 93.801 l 35.945 101.113 40.125 101.727 45.375 94.84 "
      "c 97.73 16.289 l 104.699 5.125 90.344 -6.566 82.199 5.492 c 43.008 65.344 "
      "l 40 68.871 37.801 69.449 33.988 65.477 c 17.613 45.078 l 8.059 33.883 "
      "-6.941 46.246 4.734 59.094 c h f\n";
  struct Case {
    CFX_FloatRect rect;
    CFX_Color color;
    std::string expected;
  };
  // The second rectangle is 17.36 - 2.64 = 14.72 wide, hence the scale 0.1472 and the origin
  // (2.64, 17.36). The last one has its right edge at 0 and its left at 20, which makes the x
  // scale negative.
  const Case cases[] = {
      {{0, 0, 20, 20}, kBlack, "q\n0 g\n0.2 0 0 -0.2 0 20 cm " + glyph + "Q\n"},
      {{2.64f, 2.64f, 17.36f, 17.36f},
       CFX_Color(45, 51, 66),
       "q\n0.176471 0.2 0.258824 rg\n0.1472 0 0 -0.1472 2.64 17.36 cm " + glyph + "Q\n"},
      // Not normalised: the glyph is mirrored.
      {{20, 20, 0, 0}, kNone, "q\n-0.2 0 0 0.2 20 0 cm " + glyph + "Q\n"},
  };
  for (const Case& c : cases) {
    fxcrt::ostringstream out;
    ZuWriteCheckMark(&out, c.rect, c.color);
    EXPECT_EQ(Str(out), c.expected);
  }
}

// A one-page document whose AcroForm has the styled resources.
class FieldTextTest : public testing::Test {
 protected:
  // Builds a fresh document on each call; ScriptsReadBack calls it again inside its loop. Pointers
  // obtained from the earlier document are then no longer valid.
  void SetUp() override {
    testpdf::Builder b = OnePage();
    // DR names two fonts of its own: Odd, whose base font is not a standard one, and Cour, whose
    // base font is. The numbers 8 and 9 must match the objects added below.
    b.Object(1,
             "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /DR << /Font << "
             "/Odd 8 0 R /Cour 9 0 R >> >> >> >>");
    b.Object(8, "<< /Type /Font /Subtype /Type1 /BaseFont /NoSuchFont >>");
    b.Object(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    doc_ = std::make_unique<MemDoc>(b.Build());
    ASSERT_TRUE(doc_->get());
    // Has to run before any text is written, as Write looks up its default alias in DR and an
    // alias that is missing there draws nothing.
    ASSERT_EQ(FPDFForm_EnsureDefaultResources(engine()), 1);
  }

  CPDF_Document* engine() { return doc_->engine(); }

  // Returns the writer's raw output. The defaults are size 12, no character count, a plate of 100
  // by 20, the styled font and no offset, so a test spells out just what it varies.
  std::string Write(const std::u16string& text,
                    uint32_t flags,
                    float size = 12,
                    int32_t count = 0,
                    const CFX_FloatRect& plate = {0, 0, 100, 20},
                    const ByteString& alias = "ZuPDF_Fo_0",
                    const CFX_PointF& offset = {0, 0}) {
    // Widens the text one UTF-16 unit at a time, which is exact for the characters used here
    // because none of them needs a surrogate pair.
    WideString wide;
    for (char16_t c : text)
      wide += static_cast<wchar_t>(c);
    fxcrt::ostringstream out;
    ZuWriteFieldText(engine(), &out, wide, alias, size, kBlack, plate, offset, flags, count);
    return Str(out);
  }

  // Owns the document behind engine() and everything created in it. SetUp replaces it.
  std::unique_ptr<MemDoc> doc_;
};

// The text operators between the colour and "ET".
std::string Body(const std::string& written) {
  // Head and tail are the fixed frame around the text, with the "0 g" coming from the black that
  // Write passes.
  const std::string head = "q BT \n0 g\n";
  const std::string tail = "ET \nQ \n";
  // The order of the tests matters: the size is checked before the tail is compared, since
  // written.size() - tail.size() would wrap around for a shorter string. It also keeps the length
  // given to substr below from wrapping.
  if (written.compare(0, head.size(), head) != 0 || written.size() < head.size() + tail.size() ||
      written.compare(written.size() - tail.size(), tail.size(), tail) != 0) {
    // Returns the whole output behind a marker, so the caller's comparison fails and its message
    // shows what was written instead.
    return "<not a text block> " + written;
  }
  return written.substr(head.size(), written.size() - head.size() - tail.size());
}

// The alignment bits are 0x04 left, 0x08 centre and 0x10 right; 0x40 centres vertically, 0x100 is
// a password and 0x200 a comb. "AB" is 16.008 wide, so centring in 100 starts at 83.992 / 2 =
// 41.996. A line is 14.028 high, so vertical centring in 20 lowers it by (20 - 14.028) / 2 =
// 2.986, from 8.66 to 5.674.
TEST_F(FieldTextTest, LayoutByFlags) {
  // Helvetica at 12: A and B are 8.004 wide, the line is 8.004 + 8.004 from its start.
  const std::string ab = "/ZuPDF_Fo_0 12 Tf\n(A) Tj\n8.004 0 Td\n(B) Tj\n";
  struct Case {
    const char* what;
    std::u16string text;
    uint32_t flags;
    int32_t count;
    CFX_PointF offset;
    std::string expected;
  };
  // In the comb each letter is centred in its cell: "a" is 6.672 wide and starts at (20 - 6.672) /
  // 2 = 6.664. "c" is 6 wide and starts 7 into its cell, so the step to it is 20.336 and the step
  // after it 19.664. With a count of 2 the cells are 50 wide and the text is cut to two letters.
  const Case cases[] = {
      {"left, centred vertically", u"AB", 0x44, 0, {0, 0}, "0 5.674 Td\n" + ab},
      {"no alignment bit is left", u"AB", 0x40, 0, {0, 0}, "0 5.674 Td\n" + ab},
      {"centre", u"AB", 0x48, 0, {0, 0}, "41.996 5.674 Td\n" + ab},
      {"right", u"AB", 0x50, 0, {0, 0}, "83.992 5.674 Td\n" + ab},
      {"right wins over centre", u"AB", 0x58, 0, {0, 0}, "83.992 5.674 Td\n" + ab},
      {"not centred: the layout's own place", u"AB", 0x04, 0, {0, 0}, "0 8.66 Td\n" + ab},
      {"the offset moves it", u"AB", 0x04, 0, {3, 4}, "3 12.66 Td\n" + ab},
      {"centring replaces the offset's y", u"AB", 0x44, 0, {3, 4}, "3 5.674 Td\n" + ab},
      {"password",
       u"ab",
       0x104,
       0,
       {0, 0},
       "0 8.66 Td\n/ZuPDF_Fo_0 12 Tf\n(*) Tj\n4.668 0 Td\n(*) Tj\n"},
      {"length limit",
       u"abcde",
       0x04,
       2,
       {0, 0},
       "0 8.66 Td\n/ZuPDF_Fo_0 12 Tf\n(a) Tj\n6.672 0 Td\n(b) Tj\n"},
      {"comb of five cells of 20",
       u"abcde",
       0x204,
       5,
       {0, 0},
       "6.664 8.66 Td\n/ZuPDF_Fo_0 12 Tf\n(a) Tj\n20 0 Td\n(b) Tj\n20.336 0 Td\n(c) Tj\n"
       "19.664 0 Td\n(d) Tj\n20 0 Td\n(e) Tj\n"},
      {"comb stops at the cell count",
       u"abcdefg",
       0x204,
       2,
       {0, 0},
       "21.664 8.66 Td\n/ZuPDF_Fo_0 12 Tf\n(a) Tj\n50 0 Td\n(b) Tj\n"},
      {"a line break in a single line is dropped", u"A\r\nB", 0x44, 0, {0, 0}, "0 5.674 Td\n" + ab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Body(Write(c.text, c.flags, 12, c.count, {0, 0, 100, 20}, "ZuPDF_Fo_0", c.offset)),
              c.expected);
  }
}

// Zero, negative and tiny sizes all mean automatic. A line takes 1.169 times the font size, so 14
// needs 16.366 of the plate's 20, and 8 needs 9.352 of the lower plate's 10.
TEST_F(FieldTextTest, FontSizeBelowTheThresholdIsAutomatic) {
  const std::string automatic = Write(u"AB", 0x44, 0);
  EXPECT_NE(automatic.find("/ZuPDF_Fo_0 14 Tf\n"), std::string::npos) << automatic;
  EXPECT_EQ(Write(u"AB", 0x44, -3), automatic);
  EXPECT_EQ(Write(u"AB", 0x44, 0.00005f), automatic);
  // Automatic size fits the plate: a lower plate gets a smaller font.
  EXPECT_NE(Write(u"AB", 0x44, 0, 0, {0, 0, 100, 10}).find("/ZuPDF_Fo_0 8 Tf\n"),
            std::string::npos);
  // The smallest size here that is taken literally. It must also be written without an exponent.
  EXPECT_NE(Write(u"AB", 0x44, 0.0001f).find("/ZuPDF_Fo_0 0.0001 Tf\n"), std::string::npos);
}

TEST_F(FieldTextTest, LinesWithMultiLineAndWordWrap) {
  // Counts the moves down by one line height and adds one for the first line. 14.028 is the line
  // height at size 12, so the count is meaningful for that size alone, and it gives 1 even for an
  // empty output.
  auto lines = [](const std::string& written) {
    int count = 0;
    for (size_t at = written.find(" -14.028 Td\n"); at != std::string::npos;
         at = written.find(" -14.028 Td\n", at + 1)) {
      ++count;
    }
    return count + 1;
  };
  // 50 wide is chosen so that any of the three words fits alone but no two fit together: "Hello"
  // and "there" take about 27 each at size 12, plus the space.
  const CFX_FloatRect plate(0, 0, 50, 40);
  const std::u16string text = u"Hello there general";
  EXPECT_EQ(lines(Write(text, 0x03, 12, 0, plate)), 3);
  // Multi-line without word wrap breaks only at line breaks, which a single line drops.
  EXPECT_EQ(lines(Write(text, 0x01, 12, 0, plate)), 1);
  // A lone carriage return and a lone line feed each count as a break, so this gives three lines;
  // the same text without the multi-line bit stays on one.
  EXPECT_EQ(lines(Write(u"one\rtwo\nthree", 0x01, 12, 0, plate)), 3);
  EXPECT_EQ(lines(Write(u"one\rtwo\nthree", 0x00, 12, 0, plate)), 1);
  // The block starts at the top of the plate: its first line lies above a centred one.
  const std::string top = Write(text, 0x03, 12, 0, plate);
  // rfind from position 0 is a prefix test. The first baseline lies 11.34 below the top of the
  // plate: 40 - 11.34 = 28.66 here, as 20 - 11.34 = 8.66 in the lower plate.
  EXPECT_EQ(top.rfind("q BT \n0 g\n0 28.66 Td\n", 0), 0u) << top;
}

// When there is nothing to show the output must be completely empty, without even the q/Q and
// BT/ET frame, so the cases compare the raw text and not Body.
TEST_F(FieldTextTest, NothingToDraw) {
  struct Case {
    const char* what;
    std::u16string text;
    ByteString alias;
  };
  const Case cases[] = {
      {"empty text", u"", "ZuPDF_Fo_0"},
      {"only a line break", u"\r\n", "ZuPDF_Fo_0"},
      {"empty alias", u"AB", ""},
      {"alias not in DR", u"AB", "Missing"},
      {"DR font without a standard base font", u"AB", "Odd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Write(c.text, 0x44, 12, 0, {0, 0, 100, 20}, c.alias), "");
  }
  fxcrt::ostringstream out;
  // A null document, with the other arguments such that they would draw "AB" if there were one.
  ZuWriteFieldText(nullptr, &out, L"AB", "ZuPDF_Fo_0", 12, kBlack, {0, 0, 100, 20}, {0, 0}, 0x44,
                   0);
  EXPECT_EQ(Str(out), "");
  // Any standard font of DR will do.
  EXPECT_EQ(Body(Write(u"AB", 0x04, 10, 0, {0, 0, 100, 20}, "Cour")),
            "0 11.97 Td\n/Cour 10 Tf\n(A) Tj\n6 0 Td\n(B) Tj\n");
}

// Field text in scripts that the standard font has no codes for: drawn with a fallback
// font that DR lists, and read back as the same characters.
class FallbackTextTest : public FieldTextTest {
 protected:
  // Draws |text| as a text field's appearance (a form XObject with the styled Resources)
  // on the page and reads the page's text back.
  std::u16string DrawAndExtract(const std::u16string& text) {
    // Must come first: writing the text is what puts the fallback font into DR, and the resources
    // set further down list the fonts found there.
    const std::string content = Write(text, 0x44, 12, 0, {0, 0, 300, 20});
    CPDF_Stream* form = NewStream(content);
    CPDF_Dictionary* dict = form->GetDict();
    dict->SetNewFor<CPDF_Name>("Type", "XObject");
    dict->SetNewFor<CPDF_Name>("Subtype", "Form");
    SetNumbers(dict, "BBox", {0, 0, 300, 20});
    EXPECT_EQ(
        ZuSetStyledAPResources(engine(), dict->SetNewFor<CPDF_Dictionary>("Resources"), "N", 6), 1);

    // SetNewFor replaces the entry, so the page keeps nothing but the XObject dictionary with this
    // form. The form is referred to by object number, as a stream has to be an indirect object.
    CPDF_Dictionary* page_dict = engine()->GetPageDictionary(0);
    page_dict->SetNewFor<CPDF_Dictionary>("Resources")
        ->SetNewFor<CPDF_Dictionary>("XObject")
        ->SetNewFor<CPDF_Reference>("Fm", engine(), form->GetObjNum());
    // Moves the form to (20, 300), which puts its box at (20, 300, 320, 320), the band in which
    // the caller looks for ink.
    const std::string draw = "q 1 0 0 1 20 300 cm /Fm Do Q\n";
    CPDF_Stream* contents = NewStream(draw);
    page_dict->SetNewFor<CPDF_Reference>("Contents", engine(), contents->GetObjNum());

    // Loaded only now, because loading the page reads the Resources and Contents that were just
    // set.
    FPDF_PAGE page = FPDF_LoadPage(doc_->get(), 0);
    EXPECT_TRUE(page);
    // gtest's ASSERT macros can't be used in a function that returns a value, so a failed load is
    // reported above and left by hand, with a text that matches no case.
    if (!page)
      return u"<no page>";
    // The text must sit on a single line for the round trip, as line breaks found by the
    // extraction would count as characters too. The text page is closed before the page it was
    // made from.
    FPDF_TEXTPAGE text_page = FPDFText_LoadPage(page);
    std::u16string out;
    for (int i = 0; i < FPDFText_CountChars(text_page); ++i)
      out += static_cast<char16_t>(FPDFText_GetUnicode(text_page, i));
    FPDFText_ClosePage(text_page);
    FPDF_ClosePage(page);
    return out;
  }

  // Creates the stream as an indirect object, so that it has a number to refer to. The document
  // owns it; callers hold a plain pointer.
  CPDF_Stream* NewStream(const std::string& data) {
    return engine()->NewIndirect<CPDF_Stream>(
        pdfium::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()),
        engine()->New<CPDF_Dictionary>());
  }

  // Walks down from the catalog on each call, so it follows doc_ when SetUp replaces the document.
  // This is the live dictionary, not a copy, so fonts added by Write show up in it.
  CPDF_Dictionary* DRFonts() {
    return engine()->GetRoot()->GetDictFor("AcroForm")->GetDictFor("DR")->GetDictFor("Font");
  }
};

TEST_F(FallbackTextTest, ScriptsReadBack) {
  // The flag latin tells whether part of the text stays in the field's own font: true for the
  // mixed "Hi Καλημέρα", false where no character has a code in it.
  struct Case {
    std::u16string text;
    const char* alias;  // "ZuPDF_Fo_X" and the charset
    bool latin;
  };
  const Case cases[] = {
      {u"Καλημέρα", "ZuPDF_Fo_XA1", false},
      {u"Привет", "ZuPDF_Fo_XCC", false},
      {u"你好世界", "ZuPDF_Fo_X86", false},
      {u"Hi Καλημέρα", "ZuPDF_Fo_XA1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alias);
    // A new document for each case. Otherwise the fallback fonts of earlier cases would pile up in
    // DR and the count of five at the end would not hold.
    SetUp();
    EXPECT_EQ(DrawAndExtract(c.text), c.text);
    // And the glyphs are drawn: the text's band of the page has ink.
    EXPECT_GT(InkedPixels(doc_->get(), 0, 20, 300, 320, 320, false), 20);
    // GetObjectFor gives the entry as stored, without following it, so it can be checked to be a
    // reference. GetDirect then leads to the font dictionary itself.
    const CPDF_Object* entry = DRFonts()->GetObjectFor(c.alias);
    ASSERT_TRUE(entry && entry->IsReference());
    ASSERT_TRUE(entry->GetDirect()->IsDictionary());
    // Written again: the same font under the same name, nothing added.
    const uint32_t objects = engine()->GetLastObjNum();
    const std::string written = Write(c.text, 0x44);
    EXPECT_NE(written.find(std::string("/") + c.alias + " 12 Tf\n"), std::string::npos);
    // Latin letters stay with the field's own font.
    EXPECT_EQ(written.find("/ZuPDF_Fo_0 12 Tf\n") != std::string::npos, c.latin);
    EXPECT_EQ(engine()->GetLastObjNum(), objects);
    EXPECT_EQ(DRFonts()->size(), 5u);  // Odd, Cour, the two styled fonts and this one
  }
}

// Fallback fonts are added to DR as texts are written, so resources set up afterwards must pick up
// both of them for each kind of appearance, from 1 to 6.
TEST_F(FallbackTextTest, EveryStyledAppearanceListsTheFallbackFonts) {
  ASSERT_NE(Write(u"Привет", 0x44), "");
  ASSERT_NE(Write(u"Καλημέρα", 0x44), "");
  // The same dictionary goes through all six kinds, so from the second on the call has to cope
  // with one that is already filled.
  CPDF_Dictionary* resources = engine()->NewIndirect<CPDF_Dictionary>();
  for (int kind = 1; kind <= 6; ++kind) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(ZuSetStyledAPResources(engine(), resources, "D", kind), 1);
    for (const char* alias : {"ZuPDF_Fo_XCC", "ZuPDF_Fo_XA1"}) {
      CPDF_Dictionary* listed = resources->GetDictFor("Font")->GetDictFor(alias);
      // Needed next to the comparison below, where two missing fonts would count as equal.
      // GetDictFor follows references, so equal pointers mean one shared font object and not a
      // copy.
      EXPECT_TRUE(listed);
      EXPECT_EQ(listed, DRFonts()->GetDictFor(alias));
    }
  }
}

// Taking the object number and the font count before the first write and comparing them after the
// last covers all the texts in between: none of them may leave a new object or DR entry behind,
// not even the Greek password.
TEST_F(FallbackTextTest, OnlyTextThatNeedsItGetsAFallbackFont) {
  const uint32_t before = engine()->GetLastObjNum();
  const size_t fonts = DRFonts()->size();
  EXPECT_EQ(Body(Write(u"AB", 0x04)), "0 8.66 Td\n/ZuPDF_Fo_0 12 Tf\n(A) Tj\n8.004 0 Td\n(B) Tj\n");
  // Euro sign and accented letters are in the standard font's encoding.
  EXPECT_EQ(Write(u"€ éü", 0x04).find("ZuPDF_Fo_X"), std::string::npos);
  // A password shows only asterisks.
  EXPECT_EQ(Body(Write(u"Κα", 0x104)),
            "0 8.66 Td\n/ZuPDF_Fo_0 12 Tf\n(*) Tj\n4.668 0 Td\n(*) Tj\n");
  EXPECT_EQ(engine()->GetLastObjNum(), before);
  EXPECT_EQ(DRFonts()->size(), fonts);
}

}  // namespace
}  // namespace annottest
