// Generated normal appearances of lines, polygons and polylines: leader lines, the ten
// line endings, the outline points they draw, drawing and regeneration.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "core/fpdfdoc/cpdf_generateap.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace {

using annottest::Dict;
using annottest::InkedPixels;
using annottest::MemDoc;
using annottest::NormalAP;
using annottest::NormalStream;
using annottest::OnePage;
using annottest::SetNumbers;
using annottest::SetRect;

using Points = std::vector<CFX_PointF>;

// Installs a fresh BS holding only W, so an earlier style or dash array is lost. Tests that want
// dashes therefore edit the dictionary after this call.
void SetWidth(FPDF_ZU_ANNOTATION annot, float width) {
  Dict(annot)->SetNewFor<CPDF_Dictionary>("BS")->SetNewFor<CPDF_Number>("W", width);
}

// Position decides the end: the first LE entry belongs to the start point, the second to the end
// point. The names go in unchecked, which lets the tests pass unknown styles.
void SetEndings(FPDF_ZU_ANNOTATION annot, const char* start, const char* end) {
  CPDF_Array* le = Dict(annot)->SetNewFor<CPDF_Array>("LE");
  le->AppendNew<CPDF_Name>(start);
  le->AppendNew<CPDF_Name>(end);
}

void ExpectPoints(const Points& actual, const Points& expected) {
  // ASSERT leaves only this helper, so the caller carries on after a size mismatch. It has to come
  // before the loop, which indexes both vectors by the size of |actual|.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    // The tolerance absorbs float rounding in points derived from square roots, such as 4.24264
    // for 3 * sqrt(2).
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4);
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4);
  }
}

// The fixture holds one single-page document. GoogleTest builds a new fixture for each test, but
// annotations made within one test pile up on the same page, which the geometry checks don't mind
// because they read dictionaries instead of pixels.
class LineAppearanceTest : public ::testing::Test {
 protected:
  LineAppearanceTest() : doc_(testpdf::SimpleDocument(1)) {}

  // A line of width |width| from (x1, y1) to (x2, y2); no appearance yet.
  FPDF_ZU_ANNOTATION Line(float x1, float y1, float x2, float y2, float width) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc_.get(), 0, FPDF_ANNOT_LINE);
    // EXPECT is used because ASSERT needs a function returning void, and this one returns the
    // handle.
    EXPECT_TRUE(annot);
    SetNumbers(Dict(annot), "L", {x1, y1, x2, y2});
    SetWidth(annot, width);
    return annot;
  }
  // |vertices| is a flat x, y list written as given. Tests pass odd or too short lists on purpose,
  // so the count must not be checked here.
  FPDF_ZU_ANNOTATION Poly(int subtype, const std::vector<float>& vertices, float width) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc_.get(), 0, subtype);
    EXPECT_TRUE(annot);
    SetNumbers(Dict(annot), "Vertices", vertices);
    SetWidth(annot, width);
    return annot;
  }
  // The query also writes the appearance on demand: in these tests it is the step between setting
  // keys and reading NormalAP(). Keys that should show up in the drawing have to be set before it.
  bool Generated(FPDF_ZU_ANNOTATION annot) {
    return FPDFAnnotDict_HasGeneratedAP(doc_.get(), annot);
  }
  // The outline through the engine's annotation, as the geometry calls take it.
  bool Outline(FPDF_ZU_ANNOTATION annot, Points* points) {
    // The engine object lives only for this call; the result outlives it in the caller's vector.
    CPDF_Annot engine_annot(Dict(annot), doc_.engine());
    return engine_annot.GetOutline(points);
  }

  MemDoc doc_;
};

TEST_F(LineAppearanceTest, LineWithOpenArrowAtItsStart) {
  FPDF_ZU_ANNOTATION line = Line(0, 0, 100, 0, 2);
  SetEndings(line, "OpenArrow", "None");
  ASSERT_TRUE(Generated(line));
  // Without C the stroke is black, and without IC no fill colour is written. The line is stroked
  // first, then the arrow as its own path: for width 2 its arms reach 6 along the line and 3 to
  // either side of the start point.
  EXPECT_EQ(NormalAP(line),
            "/GS gs 0 0 0 RG\n2 w  0 J 0 j 0 0 m 100 0 l  S 6 -3 m 0 0 l 6 3 l  S\n");
  CPDF_Dictionary* stream = NormalStream(line)->GetDict();
  EXPECT_EQ(
      stream->GetDictFor("Resources")->GetDictFor("ExtGState")->GetDictFor("GS")->GetNameFor("BM"),
      "Normal");

  // The outline writes a fresh appearance stream for the current values.
  const uint32_t objnum = NormalStream(line)->GetObjNum();
  // Points come in drawing order: both ends of the line, then arm, tip, arm of the arrow. The tip
  // repeats the start point because it belongs to a separate path.
  Points outline;
  ASSERT_TRUE(Outline(line, &outline));
  ExpectPoints(outline, {{0, 0}, {100, 0}, {6, -3}, {0, 0}, {6, 3}});
  // A different object number means the AP entry now points to another stream, so a stream pointer
  // fetched before the outline call must be fetched again. The text is equal because no key
  // changed in between.
  EXPECT_NE(NormalStream(line)->GetObjNum(), objnum);
  EXPECT_EQ(NormalAP(line),
            "/GS gs 0 0 0 RG\n2 w  0 J 0 j 0 0 m 100 0 l  S 6 -3 m 0 0 l 6 3 l  S\n");
}

// One combination of leader keys with the content and points it should give for a line of width 1
// from (0, 0) to (100, 0).
struct LeaderCase {
  const char* name;
  // Keys left out of this list stay absent from the dictionary instead of being written as 0, so
  // the cases also cover missing entries.
  std::vector<std::pair<const char*, float>> keys;
  std::string drawn;  // after " 0 J 0 j "
  Points outline;
};

TEST_F(LineAppearanceTest, LeaderLinesMoveTheLine) {
  // Positive values go to the left of the line's direction, here up. LL 10 moves the line to y =
  // 10, and LLE 5 carries the leaders on to 10 + 5 = 15. LLO 2 shifts the start of the leaders and
  // the line with it: with LL missing the line lies at 2 and the leaders end at 2 + 0 + 5 = 7. LL
  // -10 mirrors the drawing downwards. LLO needs one of the other two keys to have an effect.
  const std::vector<LeaderCase> cases = {
      {"LL above",
       {{"LL", 10}, {"LLE", 5}},
       "0 0 m 0 15 l  S\n100 0 m 100 15 l  S\n0 10 m 100 10 l  S ",
       {{0, 0}, {0, 15}, {100, 0}, {100, 15}, {0, 10}, {100, 10}}},
      {"LL below",
       {{"LL", -10}},
       "0 0 m 0 -10 l  S\n100 0 m 100 -10 l  S\n0 -10 m 100 -10 l  S ",
       {{0, 0}, {0, -10}, {100, 0}, {100, -10}, {0, -10}, {100, -10}}},
      {"LLE only",
       {{"LLE", 5}},
       "0 0 m 0 5 l  S\n100 0 m 100 5 l  S\n0 0 m 100 0 l  S ",
       {{0, 0}, {0, 5}, {100, 0}, {100, 5}, {0, 0}, {100, 0}}},
      {"LLE with offset",
       {{"LLE", 5}, {"LLO", 2}},
       "0 2 m 0 7 l  S\n100 2 m 100 7 l  S\n0 2 m 100 2 l  S ",
       {{0, 2}, {0, 7}, {100, 2}, {100, 7}, {0, 2}, {100, 2}}},
      {"LLO alone draws no leaders", {{"LLO", 2}}, "0 0 m 100 0 l  S ", {{0, 0}, {100, 0}}},
  };
  for (const LeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new line per case keeps the leader keys of the previous case out of this one.
    FPDF_ZU_ANNOTATION line = Line(0, 0, 100, 0, 1);
    for (const auto& key : c.keys)
      Dict(line)->SetNewFor<CPDF_Number>(key.first, key.second);
    ASSERT_TRUE(Generated(line));
    EXPECT_EQ(NormalAP(line), "/GS gs 0 0 0 RG\n1 w  0 J 0 j " + c.drawn);
    Points outline;
    ASSERT_TRUE(Outline(line, &outline));
    // The order is leader at the start, leader at the end, then the moved line, as in the content
    // stream.
    ExpectPoints(outline, c.outline);
  }
}

// One LE style with the text and the outline points it adds after those of the line itself.
struct EndingCase {
  const char* style;
  std::string drawn;  // at the end point (100, 0) of a line of width 2 with IC
  // Not a copy of the numbers in |drawn|: the text is rounded to six significant digits, and for a
  // circle the outline has the four extreme points instead of the curve's control points.
  Points outline;
};

// Every line ending at the end of a filled line: its text and the points it adds.
TEST_F(LineAppearanceTest, EveryLineEndingAtTheEndOfALine) {
  // Sizes follow the width: for width 2 the half size is 3. The diamond's corners lie 3 * sqrt(2)
  // = 4.24264 from the end point. The slash leans at 60 degrees, so it is 3 / tan(60) = 1.73205
  // off at top and bottom. The circle's control points are 3 * 0.5523 = 1.6569 out, the usual
  // Bezier approximation. Six significant digits print 101.657 but 98.3431. Closed shapes end in
  // b, open ones in S, and the R arrows open away from the line, at x = 106.
  const std::vector<EndingCase> cases = {
      {"Square", "103 -3 m 97 -3 l 97 3 l 103 3 l b\n", {{103, -3}, {97, -3}, {97, 3}, {103, 3}}},
      {"Circle",
       "100 3 m\n101.657 3 103 1.6569 103 0 c\n103 -1.6569 101.657 -3 100 -3 c\n"
       "98.3431 -3 97 -1.6569 97 0 c\n97 1.6569 98.3431 3 100 3 c\nb\n",
       {{103, 0}, {100, 3}, {97, 0}, {100, -3}}},
      {"Diamond",
       "104.243 0 m 100 -4.24264 l 95.7574 0 l 100 4.24264 l b\n",
       {{104.24264f, 0}, {100, -4.24264f}, {95.75736f, 0}, {100, 4.24264f}}},
      {"OpenArrow", "94 3 m 100 0 l 94 -3 l  S\n", {{94, 3}, {100, 0}, {94, -3}}},
      {"ClosedArrow", "94 3 m 100 0 l 94 -3 l b\n", {{94, 3}, {100, 0}, {94, -3}}},
      {"ROpenArrow", "106 3 m 100 0 l 106 -3 l  S\n", {{106, 3}, {100, 0}, {106, -3}}},
      {"RClosedArrow", "106 3 m 100 0 l 106 -3 l b\n", {{106, 3}, {100, 0}, {106, -3}}},
      {"Butt", "100 -3 m 100 3 l  S\n", {{100, -3}, {100, 3}}},
      {"Slash", "98.268 -3 m 101.732 3 l  S\n", {{98.26795f, -3}, {101.73205f, 3}}},
      {"None", "", {}},
      {"Foo", "", {}},
  };
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.style);
    FPDF_ZU_ANNOTATION line = Line(0, 0, 100, 0, 2);
    // With IC present the closed shapes are filled as well as stroked. The line and the open
    // styles still use S, so the fill colour must not leak into them.
    SetNumbers(Dict(line), "IC", {1, 0, 0});
    SetEndings(line, "None", c.style);
    ASSERT_TRUE(Generated(line));
    EXPECT_EQ(NormalAP(line),
              "/GS gs 1 0 0 rg\n0 0 0 RG\n2 w  0 J 0 j 0 0 m 100 0 l  S " + c.drawn);
    Points outline;
    ASSERT_TRUE(Outline(line, &outline));
    // The line's own two points lead the outline, and the ending only appends. For None and Foo
    // nothing is appended, so the result is the bare line.
    Points expected = {{0, 0}, {100, 0}};
    expected.insert(expected.end(), c.outline.begin(), c.outline.end());
    ExpectPoints(outline, expected);
  }
}

// Drawn on a page: every ending puts ink beside the end of the line, none and unknown
// names do not; nothing of it is page content.
TEST(LineEndingRenderTest, EndingsAreDrawnBesideTheLine) {
  for (const char* style : {"Square", "Circle", "Diamond", "OpenArrow", "ClosedArrow", "ROpenArrow",
                            "RClosedArrow", "Butt", "Slash", "None", "Foo"}) {
    SCOPED_TRACE(style);
    // Each style gets a document of its own, since ink left by an earlier style would make the
    // check for None and Foo fail.
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ANNOTATION line = FPDFDoc_CreatePageAnnot(doc.get(), 0, FPDF_ANNOT_LINE);
    SetRect(line, 40, 80, 160, 120);
    SetNumbers(Dict(line), "L", {50, 100, 150, 100});
    SetWidth(line, 2);
    SetEndings(line, "None", style);
    ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc.get(), line));
    // The box lies on the line itself, well inside its ends, so it shows that the line is drawn
    // whatever the ending is.
    EXPECT_GT(InkedPixels(doc.get(), 0, 60, 98, 140, 102, true), 0);
    const bool drawn = std::string(style) != "None" && std::string(style) != "Foo";
    // A stroke of width 2 at y = 100 covers 99 to 101, so this box from y = 102 up is free of the
    // line. An ending reaches 3 above it, to y = 103, and that ink is what the box catches around
    // x = 150.
    EXPECT_EQ(InkedPixels(doc.get(), 0, 142, 102, 158, 108, true) > 0, drawn);
    // The last argument switches annotations off. The whole rectangle must then be blank, which
    // shows that the ink comes from the annotation.
    EXPECT_EQ(InkedPixels(doc.get(), 0, 40, 80, 160, 120, false), 0);
  }
}

TEST_F(LineAppearanceTest, NothingIsDrawnWithoutWidthOrPoints) {
  FPDF_ZU_ANNOTATION unstroked = Line(0, 0, 100, 0, 0);
  // Endings don't rescue a line of width 0: no square is drawn either.
  SetEndings(unstroked, "Square", "Square");
  EXPECT_FALSE(Generated(unstroked));
  Points outline;
  EXPECT_FALSE(Outline(unstroked, &outline));
  EXPECT_TRUE(outline.empty());

  // Border [0 0 0] instead of BS gives width 0 too; without both the width is 1.
  FPDF_ZU_ANNOTATION bordered = Line(0, 0, 100, 0, 1);
  Dict(bordered)->RemoveFor("BS");
  SetNumbers(Dict(bordered), "Border", {0, 0, 0});
  EXPECT_FALSE(Generated(bordered));
  Dict(bordered)->RemoveFor("Border");
  // The same annotation was refused two lines earlier. A refusal is not remembered, and the keys
  // are read again on the next call.
  EXPECT_TRUE(Generated(bordered));
  EXPECT_EQ(NormalAP(bordered), "/GS gs 0 0 0 RG\n1 w  0 J 0 j 0 0 m 100 0 l  S ");

  FPDF_ZU_ANNOTATION short_line = Line(0, 0, 100, 0, 1);
  // Three numbers are one short of the two points a line needs.
  SetNumbers(Dict(short_line), "L", {0, 0, 100});
  FPDF_ZU_ANNOTATION no_line = Line(0, 0, 100, 0, 1);
  Dict(no_line)->RemoveFor("L");
  // Three numbers make one whole vertex and a spare x, too few for a path.
  FPDF_ZU_ANNOTATION one_vertex = Poly(FPDF_ANNOT_POLYGON, {0, 0, 50}, 1);
  // Width 0 rules out the stroke and the missing IC rules out the fill, so nothing is left to
  // paint.
  FPDF_ZU_ANNOTATION unfilled_polygon = Poly(FPDF_ANNOT_POLYGON, {0, 0, 50, 0, 25, 40}, 0);
  // IC fills only the endings of a polyline, not the path, so width 0 leaves nothing to draw even
  // with a fill colour.
  FPDF_ZU_ANNOTATION unstroked_polyline = Poly(FPDF_ANNOT_POLYLINE, {0, 0, 50, 0}, 0);
  SetNumbers(Dict(unstroked_polyline), "IC", {1, 0, 0});
  for (FPDF_ZU_ANNOTATION a :
       {short_line, no_line, one_vertex, unfilled_polygon, unstroked_polyline}) {
    EXPECT_FALSE(Generated(a));
    // A refusal must leave neither an AP nor the marker that would pass the annotation off as
    // generated.
    EXPECT_FALSE(FPDFAnnotDict_HasKey(a, "AP"));
    EXPECT_FALSE(FPDFAnnotDict_HasKey(a, "ZUPDF_HasGeneratedAP"));
    Points points;
    EXPECT_FALSE(Outline(a, &points));
    EXPECT_TRUE(points.empty());
    // Looked up again because the outline call writes an appearance itself when it succeeds. On
    // failure it must not leave one behind.
    EXPECT_FALSE(FPDFAnnotDict_HasKey(a, "AP"));
  }
}

TEST_F(LineAppearanceTest, BadInputToTheOutlineIsRefused) {
  FPDF_ZU_ANNOTATION line = Line(0, 0, 100, 0, 1);
  Points points;
  // Document, dictionary and result vector are each passed as null in turn, with the other
  // arguments valid, so one missing check can't hide behind another.
  EXPECT_FALSE(
      CPDF_GenerateAP::GetAnnotOutline(nullptr, Dict(line), CPDF_Annot::Subtype::LINE, &points));
  EXPECT_FALSE(
      CPDF_GenerateAP::GetAnnotOutline(doc_.engine(), nullptr, CPDF_Annot::Subtype::LINE, &points));
  EXPECT_FALSE(CPDF_GenerateAP::GetAnnotOutline(doc_.engine(), Dict(line),
                                                CPDF_Annot::Subtype::LINE, nullptr));
  // The subtype passed decides: a line is no square.
  EXPECT_FALSE(CPDF_GenerateAP::GetAnnotOutline(doc_.engine(), Dict(line),
                                                CPDF_Annot::Subtype::SQUARE, &points));
  // Covers all the refused calls above at once: none of them added a point or wrote an appearance.
  EXPECT_TRUE(points.empty());
  EXPECT_FALSE(FPDFAnnotDict_HasKey(line, "AP"));

  // A square has no outline; its appearance stays as generated.
  FPDF_ZU_ANNOTATION square = FPDFDoc_CreatePageAnnot(doc_.get(), 0, FPDF_ANNOT_SQUARE);
  SetRect(square, 0, 0, 10, 10);
  ASSERT_TRUE(Generated(square));
  const uint32_t objnum = NormalStream(square)->GetObjNum();
  EXPECT_FALSE(Outline(square, &points));
  EXPECT_TRUE(points.empty());
  // An unchanged object number shows that the refused outline call did not replace the stream, as
  // a successful one would.
  EXPECT_EQ(NormalStream(square)->GetObjNum(), objnum);

  // LE entries that are not names draw nothing; LE that is not an array neither.
  CPDF_Array* le = Dict(line)->SetNewFor<CPDF_Array>("LE");
  // The string spells a real style, so only its type can rule it out. The line has no appearance
  // yet, as checked above, so the next call reads this LE.
  le->AppendNew<CPDF_String>("Square", false);
  le->AppendNew<CPDF_Number>(3);
  ASSERT_TRUE(Generated(line));
  EXPECT_EQ(NormalAP(line), "/GS gs 0 0 0 RG\n1 w  0 J 0 j 0 0 m 100 0 l  S ");
  FPDF_ZU_ANNOTATION named = Line(0, 0, 100, 0, 1);
  // A bare name would be a valid style inside an array. Here it is ignored, and the result equals
  // the plain line above.
  Dict(named)->SetNewFor<CPDF_Name>("LE", "Square");
  ASSERT_TRUE(Generated(named));
  EXPECT_EQ(NormalAP(named), NormalAP(line));
}

TEST_F(LineAppearanceTest, PolygonsAreFilledOrStrokedWithoutLineEndings) {
  // Width 0 with IC gives a fill only: no w operator is written and the path ends in f. The stroke
  // colour is still set, though nothing uses it. LE is ignored for polygons.
  FPDF_ZU_ANNOTATION filled = Poly(FPDF_ANNOT_POLYGON, {0, 0, 50, 0, 25, 40}, 0);
  SetNumbers(Dict(filled), "IC", {1, 0, 0});
  SetEndings(filled, "Square", "Circle");
  ASSERT_TRUE(Generated(filled));
  EXPECT_EQ(NormalAP(filled), "/GS gs 1 0 0 rg\n0 0 0 RG\n 0 J 0 j 0 0 m 50 0 l 25 40 l f\n");
  Points outline;
  ASSERT_TRUE(Outline(filled, &outline));
  ExpectPoints(outline, {{0, 0}, {50, 0}, {25, 40}});

  // Stroked, dashed and in a colour; an odd last number is no vertex.
  FPDF_ZU_ANNOTATION stroked = Poly(FPDF_ANNOT_POLYGON, {0, 0, 50, 0, 25, 40, 7}, 1.5f);
  SetNumbers(Dict(stroked), "C", {0, 0, 1});
  // The BS made by Poly() is extended in place. A new one would drop its W of 1.5.
  CPDF_Dictionary* bs = Dict(stroked)->GetDictFor("BS");
  bs->SetNewFor<CPDF_Name>("S", "D");
  CPDF_Array* dashes = bs->SetNewFor<CPDF_Array>("D");
  dashes->AppendNew<CPDF_Number>(3);
  dashes->AppendNew<CPDF_Number>(2);
  ASSERT_TRUE(Generated(stroked));
  // Lower case s closes the path before stroking, which draws the third side. The seventh number,
  // 7, leaves no trace in the text.
  EXPECT_EQ(NormalAP(stroked),
            "/GS gs 0 0 1 RG\n1.5 w [3 2 ] 0 d\n 0 J 0 j 0 0 m 50 0 l 25 40 l s\n");

  FPDF_ZU_ANNOTATION both = Poly(FPDF_ANNOT_POLYGON, {0, 0, 50, 0, 25, 40}, 1);
  // The number of components picks the operator: one entry is grey and gives g, where three give
  // rg. With fill and stroke both present the path ends in b, which closes, fills and strokes.
  SetNumbers(Dict(both), "IC", {0.5f});
  ASSERT_TRUE(Generated(both));
  EXPECT_EQ(NormalAP(both), "/GS gs 0.5 g\n0 0 0 RG\n1 w  0 J 0 j 0 0 m 50 0 l 25 40 l b\n");
}

TEST_F(LineAppearanceTest, PolylineEndsAreTurnedAlongTheirSegments) {
  // The first segment runs along (0.6, 0.8), the last one along (1, 0).
  FPDF_ZU_ANNOTATION polyline = Poly(FPDF_ANNOT_POLYLINE, {0, 0, 30, 40, 60, 40}, 1);
  SetEndings(polyline, "Square", "Circle");
  ASSERT_TRUE(Generated(polyline));
  const std::string content = NormalAP(polyline);
  // rfind with position 0 returns 0 only when the content starts with this text. Half the square's
  // side is 1.5 for width 1. With u = (0.6, 0.8) and its left normal n = (-0.8, 0.6), the first
  // corner is 1.5 * (n - u) = (-2.1, -0.3) and the second 1.5 * (n + u) = (-0.3, 2.1). The
  // circle's curves are left out here.
  EXPECT_EQ(content.rfind("/GS gs 0 0 0 RG\n1 w  0 J 0 j 0 0 m 30 40 l 60 40 l  S\n"
                          "-2.1 -0.3 m -0.3 2.1 l 2.1 0.3 l 0.3 -2.1 l s\n60 41.5 m\n",
                          0),
            0u)
      << content;
  // The tail shows that the circle is only stroked, since there is no IC.
  EXPECT_EQ(content.substr(content.size() - 2), "s\n");
  Points outline;
  ASSERT_TRUE(Outline(polyline, &outline));
  // Vertices come first, then the four corners of the square, then the four extremes of the circle
  // around (60, 40) with radius 1.5.
  ExpectPoints(outline, {{0, 0},
                         {30, 40},
                         {60, 40},
                         {-2.1f, -0.3f},
                         {-0.3f, 2.1f},
                         {2.1f, 0.3f},
                         {0.3f, -2.1f},
                         {61.5f, 40},
                         {60, 41.5f},
                         {58.5f, 40},
                         {60, 38.5f}});

  // Only the end that names a style gets one, filled when IC has entries.
  FPDF_ZU_ANNOTATION one_end = Poly(FPDF_ANNOT_POLYLINE, {0, 0, 10, 0}, 2);
  SetNumbers(Dict(one_end), "IC", {0, 1, 0});
  // A single entry is the start style, and the missing second one leaves the far end plain. The
  // arrow has its tip at (0, 0) and opens along the segment to x = 6.
  Dict(one_end)->SetNewFor<CPDF_Array>("LE")->AppendNew<CPDF_Name>("ClosedArrow");
  ASSERT_TRUE(Generated(one_end));
  EXPECT_EQ(NormalAP(one_end),
            "/GS gs 0 1 0 rg\n0 0 0 RG\n2 w  0 J 0 j 0 0 m 10 0 l  S\n6 -3 m 0 0 l 6 3 l b\n");
}

// One kind of annotation with its points before and after the move. |moved| is the same shape 200
// higher, so the old and new areas on the page don't overlap.
struct RegenCase {
  const char* name;
  int subtype;
  std::vector<float> points;  // L or Vertices
  std::vector<float> moved;
};

// A change of colour, width and points is drawn into the same stream object.
TEST(LineRegenerationTest, ChangesAreDrawnIntoTheSameStream) {
  const std::vector<RegenCase> cases = {
      {"line", FPDF_ANNOT_LINE, {50, 100, 150, 100}, {50, 300, 150, 300}},
      {"polygon", FPDF_ANNOT_POLYGON, {50, 100, 150, 100, 100, 150}, {50, 300, 150, 300, 100, 350}},
      {"polyline",
       FPDF_ANNOT_POLYLINE,
       {50, 100, 150, 100, 100, 150},
       {50, 300, 150, 300, 100, 350}},
  };
  for (const RegenCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc.get(), 0, c.subtype);
    // Lines keep their points under L, the two other kinds under Vertices; the rest of the test is
    // the same for all three.
    const char* key = c.subtype == FPDF_ANNOT_LINE ? "L" : "Vertices";
    SetRect(annot, 40, 90, 160, 160);
    SetNumbers(Dict(annot), key, c.points);
    ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc.get(), annot));
    const uint32_t objnum = NormalStream(annot)->GetObjNum();
    EXPECT_GT(InkedPixels(doc.get(), 0, 40, 90, 160, 160, true), 0);
    EXPECT_EQ(InkedPixels(doc.get(), 0, 40, 90, 160, 160, false), 0);

    ASSERT_TRUE(FPDFAnnotDict_SetColorIgnoringAP(annot, FPDFANNOT_COLORTYPE_Color, 255, 0, 0, 255));
    ASSERT_TRUE(FPDFAnnotDict_SetBorderWidth(annot, 3));
    SetNumbers(Dict(annot), key, c.moved);
    // The rectangle has to move with the points, because it becomes the BBox of the stream and a
    // form is clipped to its BBox.
    SetRect(annot, 40, 290, 160, 360);
    ASSERT_TRUE(FPDFAnnotDict_RegenerateAP(doc.get(), annot));
    // In contrast to the outline call, regeneration keeps the object and rewrites its data and
    // dictionary, so existing references to the stream stay good.
    EXPECT_EQ(NormalStream(annot)->GetObjNum(), objnum);
    const std::string content = NormalAP(annot);
    EXPECT_EQ(content.rfind("/GS gs 1 0 0 RG\n3 w ", 0), 0u) << content;
    // All three shapes start with the same two moved points, so one search text serves every case.
    EXPECT_NE(content.find("50 300 m 150 300 l"), std::string::npos) << content;
    EXPECT_EQ(NormalStream(annot)->GetDict()->GetRectFor("BBox"), CFX_FloatRect(40, 290, 160, 360));
    // The old area must be blank again, which shows that the earlier drawing was replaced and not
    // added to.
    EXPECT_EQ(InkedPixels(doc.get(), 0, 40, 90, 160, 160, true), 0);
    EXPECT_GT(InkedPixels(doc.get(), 0, 40, 290, 160, 360, true), 0);

    // Saved and reopened: still a generated annotation drawn as before.
    std::unique_ptr<MemDoc> reopened = doc.SaveAndReopen();
    FPDF_ZU_ANNOTATION back = FPDFDoc_GetPageAnnot(reopened->get(), 0, 0);
    ASSERT_TRUE(back);
    EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(reopened->get(), back));
    // Asking the reopened annotation whether it is generated must not change its content, so the
    // text is compared with the one taken before saving.
    EXPECT_EQ(NormalAP(back), content);
    EXPECT_GT(InkedPixels(reopened->get(), 0, 40, 290, 160, 360, true), 0);

    // Without a normal stream to rewrite nothing is written.
    Dict(back)->GetDictFor("AP")->RemoveFor("N");
    // AP and N both exist now, but N is a dictionary without a stream. Regeneration has to fail
    // and not put a new stream in its place.
    Dict(back)->GetDictFor("AP")->SetNewFor<CPDF_Dictionary>("N");
    EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(reopened->get(), back));
    EXPECT_TRUE(Dict(back)->GetDictFor("AP")->GetDictFor("N")->size() == 0u);
  }
}

}  // namespace
