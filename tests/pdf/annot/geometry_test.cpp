// Geometry of annotation dictionaries: quadrilaterals, ink strokes, line points and endings,
// vertices, and Rect fitted around ink, lines and polygons, with the failure results of
// other subtypes and bad input.

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace {

using annottest::Dict;
using annottest::MemDoc;
using annottest::SetNumbers;
using annottest::U16;

// Expected outset of a fitted Rect per unit of border width for lines, polygons and polylines. A
// border of width 2 therefore pushes each side out by about 2.1213.
constexpr float kLineMargin = 1.0606601f;
// What the copy-out calls must leave alone.
constexpr float kUntouched = -12345.f;

// GoogleTest builds a new fixture for each test, so each one starts from its own document and
// nothing set on an annotation carries over to another test. Create puts the new annotation on
// page index 0.
class GeometryTest : public ::testing::Test {
 protected:
  GeometryTest() : doc_(testpdf::SimpleDocument(1)) {}
  FPDF_ZU_ANNOTATION Create(int subtype) { return FPDFDoc_CreatePageAnnot(doc_.get(), 0, subtype); }
  // An array of |values| held as an indirect object and referenced from |key|, so that a
  // test can tell whether a setter wrote into it or replaced it.
  CPDF_Array* SetIndirectNumbers(FPDF_ZU_ANNOTATION annot,
                                 const char* key,
                                 const std::vector<float>& values) {
    // The document owns the indirect array, so the returned pointer stays usable after the
    // annotation's key is given another value. Tests rely on this to look at the old array once a
    // setter has run.
    CPDF_Array* array = doc_.engine()->NewIndirect<CPDF_Array>();
    for (float v : values)
      array->AppendNew<CPDF_Number>(v);
    // Storing a reference replaces whatever the key held, so one annotation can be given a second
    // array in the same test.
    Dict(annot)->SetNewFor<CPDF_Reference>(key, doc_.engine(), array->GetObjNum());
    return array;
  }
  MemDoc doc_;
};

// A null array gives an empty vector, so a missing key shows up as a size mismatch in the
// comparison and not as a crash.
std::vector<float> Numbers(const CPDF_Array* array) {
  std::vector<float> out;
  for (size_t i = 0; array && i < array->size(); ++i)
    out.push_back(array->GetNumberAt(i));
  return out;
}

// GetArrayFor follows a reference, so this reads the same numbers whether the key holds the array
// itself or points to an indirect one. Tests that care about the difference ask
// FPDFAnnotDict_GetValueType.
std::vector<float> Numbers(FPDF_ZU_ANNOTATION annot, const char* key) {
  return Numbers(Dict(annot)->GetArrayFor(key));
}

// FS_POINTF is a plain struct without operator==, so points are compared as flat floats. The x, y
// order matches that of the InkList strokes, L and Vertices, which lets a flattened list be
// compared with the raw array too.
std::vector<float> Flat(const std::vector<FS_POINTF>& points) {
  std::vector<float> out;
  for (const FS_POINTF& p : points) {
    out.push_back(p.x);
    out.push_back(p.y);
  }
  return out;
}

// Gives left, bottom, right, top, the order in which the expected rectangles are written. EXPECT
// is used because the ASSERT macros need a function that returns void.
std::vector<float> RectOf(FPDF_ZU_ANNOTATION annot) {
  FS_RECTF r;
  EXPECT_TRUE(FPDFAnnotDict_GetRect(annot, &r));
  return {r.left, r.bottom, r.right, r.top};
}

void SetRect(FPDF_ZU_ANNOTATION annot, float l, float b, float r, float t) {
  // FS_RECTF lists its members as left, top, right, bottom, so t comes before b here although the
  // parameters are in the other order.
  const FS_RECTF rect = {l, t, r, b};
  ASSERT_TRUE(FPDFAnnotDict_SetRect(annot, &rect));
}

// The sizes must agree before the loop, which indexes both vectors by the length of the first. A
// failed ASSERT leaves only this helper, and the calling test goes on. The tolerance takes up
// float rounding in the computed margins.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-4) << "at " << i;
}

// Corners go top left, top right, bottom left, bottom right, in rows and not around the outline.
// Quad(1, 2, 3, 4) becomes 1 4 3 4 1 2 3 2.
FS_QUADPOINTSF Quad(float l, float b, float r, float t) {
  return {l, t, r, t, l, b, r, b};
}

// Same number order as the QuadPoints array, so the result can both be planted in a dictionary and
// compared with what a setter stored.
std::vector<float> Flat(const FS_QUADPOINTSF& q) {
  return {q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4};
}

// All four corners are needed for its bounds: the first and last points alone, (0, 10) and (12,
// 2), would give 0 2 12 10 instead of 0 0 12 12.
const FS_QUADPOINTSF kRotated = {0, 10, 10, 12, 2, 0, 12, 2};

// Quadrilaterals ---------------------------------------------------------------------------

TEST_F(GeometryTest, QuadPointsRoundTripOnLinksAndTextMarkup) {
  // The tables hold one, three and again one quadrilateral and are set in turn on the same
  // annotation, so both growing and shrinking are covered. The values convert to float exactly,
  // which allows EXPECT_EQ. A quadrilateral with all corners at the origin still counts as one.
  const std::vector<std::vector<FS_QUADPOINTSF>> tables = {
      {Quad(10, 40, 90, 60)},
      {Quad(10, 100, 200, 120), kRotated, Quad(-5.5f, -20.25f, 0.125f, 1e4f)},
      {Quad(0, 0, 0, 0)},
  };
  for (int subtype : {FPDF_ANNOT_LINK, FPDF_ANNOT_HIGHLIGHT, FPDF_ANNOT_UNDERLINE,
                      FPDF_ANNOT_SQUIGGLY, FPDF_ANNOT_STRIKEOUT}) {
    SCOPED_TRACE(subtype);
    FPDF_ZU_ANNOTATION annot = Create(subtype);
    EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(annot), 0u);
    for (const std::vector<FS_QUADPOINTSF>& quads : tables) {
      SCOPED_TRACE(quads.size());
      ASSERT_TRUE(FPDFAnnotDict_SetQuadPoints(annot, static_cast<int>(quads.size()), quads.data()));
      // Each set replaces the quadrilaterals before it.
      ASSERT_EQ(FPDFAnnotDict_CountQuadPoints(annot), quads.size());
      for (size_t i = 0; i < quads.size(); ++i) {
        FS_QUADPOINTSF q;
        ASSERT_TRUE(FPDFAnnotDict_GetQuadPoints(annot, i, &q));
        EXPECT_EQ(Flat(q), Flat(quads[i]));
      }
      // The index equal to the count is the first one out of range. The call has to fail without
      // writing to the output.
      FS_QUADPOINTSF q = Quad(kUntouched, kUntouched, kUntouched, kUntouched);
      EXPECT_FALSE(FPDFAnnotDict_GetQuadPoints(annot, quads.size(), &q));
      EXPECT_EQ(q.x1, kUntouched);
      EXPECT_FALSE(FPDFAnnotDict_GetQuadPoints(annot, 0, nullptr));
    }
  }
}

TEST_F(GeometryTest, QuadPointsRefuseOtherSubtypesAndBadInput) {
  // Flattened, this is 1 4 3 4 1 2 3 2, a complete set of eight numbers. The refusals below are
  // thus due to the subtype, the count or the pointer, and not to the data.
  const FS_QUADPOINTSF quad = Quad(1, 2, 3, 4);
  for (int subtype : {FPDF_ANNOT_SQUARE, FPDF_ANNOT_INK, FPDF_ANNOT_TEXT, FPDF_ANNOT_LINE}) {
    SCOPED_TRACE(subtype);
    FPDF_ZU_ANNOTATION annot = Create(subtype);
    EXPECT_FALSE(FPDFAnnotDict_SetQuadPoints(annot, 1, &quad));
    // A refused set must not leave an empty or partial array behind.
    EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "QuadPoints"));
    // A QuadPoints array that another subtype carries is not read.
    SetNumbers(Dict(annot), "QuadPoints", Flat(quad));
    EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(annot), 0u);
    FS_QUADPOINTSF q = Quad(kUntouched, kUntouched, kUntouched, kUntouched);
    EXPECT_FALSE(FPDFAnnotDict_GetQuadPoints(annot, 0, &q));
    EXPECT_EQ(q.x1, kUntouched);
  }
  EXPECT_FALSE(FPDFAnnotDict_SetQuadPoints(nullptr, 1, &quad));
  EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(nullptr), 0u);

  // The link gets a valid quadrilateral first, so that the refused calls have something to damage.
  // A count of 0 is an error and does not clear the list, and the final comparison shows that the
  // stored numbers survive all three calls.
  FPDF_ZU_ANNOTATION link = Create(FPDF_ANNOT_LINK);
  ASSERT_TRUE(FPDFAnnotDict_SetQuadPoints(link, 1, &quad));
  EXPECT_FALSE(FPDFAnnotDict_SetQuadPoints(link, 0, &quad));
  EXPECT_FALSE(FPDFAnnotDict_SetQuadPoints(link, -1, &quad));
  EXPECT_FALSE(FPDFAnnotDict_SetQuadPoints(link, 1, nullptr));
  EXPECT_EQ(Numbers(link, "QuadPoints"), Flat(quad));
}

TEST_F(GeometryTest, TrailingNumbersAreNoQuadrilateral) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_HIGHLIGHT);
  SetNumbers(Dict(annot), "QuadPoints", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // Twelve numbers hold one group of eight with four left over, so the count is 12 / 8 = 1.
  EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(annot), 1u);
  FS_QUADPOINTSF q;
  EXPECT_TRUE(FPDFAnnotDict_GetQuadPoints(annot, 0, &q));
  // The last coordinate of quadrilateral 0 is the eighth number, 7. Quadrilateral 1 would need
  // numbers 8 to 15, of which only 8 to 11 exist, so reading it fails.
  EXPECT_EQ(q.y4, 7);
  EXPECT_FALSE(FPDFAnnotDict_GetQuadPoints(annot, 1, &q));
}

// The normal appearance BBox takes the bounds of the quadrilaterals only when they hold it.
TEST_F(GeometryTest, QuadPointsWidenAContainedAppearanceBBox) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_HIGHLIGHT);
  // Rect has to be in place before the appearance is set, because the new appearance stream takes
  // its BBox from it, as the first check on bbox() shows.
  SetRect(annot, 4, 4, 8, 8);
  ASSERT_TRUE(FPDFAnnotDict_SetAP(doc_.get(), annot, FPDF_ANNOT_APPEARANCEMODE_NORMAL,
                                  U16(u"0 0 m").data()));
  // Walks from the annotation to the BBox again on each call, so the result is right even if a
  // setter puts a new array in place of the old one.
  auto bbox = [&] {
    return Numbers(
        Dict(annot)->GetDictFor("AP")->GetStreamFor("N")->GetDict()->GetArrayFor("BBox"));
  };
  ASSERT_EQ(bbox(), (std::vector<float>{4, 4, 8, 8}));
  // The rotated quadrilateral's bounds are 0 0 12 12.
  ASSERT_TRUE(FPDFAnnotDict_SetQuadPoints(annot, 1, &kRotated));
  // 0 0 12 12 contains the old box 4 4 8 8, so it takes its place.
  EXPECT_EQ(bbox(), (std::vector<float>{0, 0, 12, 12}));
  // Bounds of 1 1 3 3 do not contain 0 0 12 12, so the box stays. Setting smaller quadrilaterals
  // does not shrink it.
  const FS_QUADPOINTSF inner = Quad(1, 1, 3, 3);
  ASSERT_TRUE(FPDFAnnotDict_SetQuadPoints(annot, 1, &inner));
  EXPECT_EQ(bbox(), (std::vector<float>{0, 0, 12, 12}));
  // The bounds are taken over both quadrilaterals: the first gives the low corner -1 -2, the
  // second the high corner 20 30. Neither alone would contain 0 0 12 12.
  const FS_QUADPOINTSF two[] = {Quad(-1, -2, 5, 5), Quad(6, 6, 20, 30)};
  ASSERT_TRUE(FPDFAnnotDict_SetQuadPoints(annot, 2, two));
  EXPECT_EQ(bbox(), (std::vector<float>{-1, -2, 20, 30}));
  // Rect is not the quadrilaterals' business.
  EXPECT_EQ(RectOf(annot), (std::vector<float>{4, 4, 8, 8}));
}

// Ink strokes ------------------------------------------------------------------------------

using Strokes = std::vector<std::vector<FS_POINTF>>;

// Reads in the order a caller must follow: the stroke count, then the point count of a stroke to
// size the buffer, then the copy, which is given no buffer length.
Strokes ReadStrokes(FPDF_ZU_ANNOTATION annot) {
  Strokes out;
  for (int s = 0; s < FPDFAnnotDict_GetInkStrokeCount(annot); ++s) {
    std::vector<FS_POINTF> points(FPDFAnnotDict_GetInkStrokePointCount(annot, s));
    // One spare entry that the copy must leave alone.
    points.push_back({kUntouched, kUntouched});
    // The spare entry also means that data() is not null for a stroke without points; a null
    // buffer would make the call fail.
    EXPECT_TRUE(FPDFAnnotDict_GetInkStrokePoints(annot, s, points.data()));
    EXPECT_EQ(points.back().x, kUntouched);
    points.pop_back();
    out.push_back(points);
  }
  return out;
}

// Keeps one vector per stroke, so a point that ended up in the neighbouring stroke would be
// noticed, which a single flat list would hide.
std::vector<std::vector<float>> Flat(const Strokes& strokes) {
  std::vector<std::vector<float>> out;
  for (const std::vector<FS_POINTF>& s : strokes)
    out.push_back(Flat(s));
  return out;
}

TEST_F(GeometryTest, InkStrokesRoundTrip) {
  const std::vector<Strokes> tables = {
      {{{10, 20}}},
      {{{10, 20}, {30, 5}, {60, 40}}, {{0, 0}, {-1.5f, 2.25f}}, {{1e4f, 1e-3f}}},
  };
  for (const Strokes& strokes : tables) {
    SCOPED_TRACE(strokes.size());
    FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_INK);
    EXPECT_EQ(FPDFAnnotDict_GetInkStrokeCount(annot), 0);
    for (size_t i = 0; i < strokes.size(); ++i) {
      // The return value is the index of the new stroke, so three strokes added in turn give 0, 1
      // and 2.
      EXPECT_EQ(FPDFAnnotDict_AddInkStroke(annot, strokes[i].data(), strokes[i].size()),
                static_cast<int>(i));
    }
    EXPECT_EQ(Flat(ReadStrokes(annot)), Flat(strokes));

    // Overwriting in place keeps the point counts; appending grows one stroke.
    Strokes changed = strokes;
    // Each point becomes (y + 1, x - 1), so (10, 20) turns into (21, 9). Swapping the coordinates
    // makes a mix-up of x and y visible. The braces build a new point before the assignment, so
    // both old values are still there to be read.
    for (std::vector<FS_POINTF>& s : changed) {
      for (FS_POINTF& p : s)
        p = {p.y + 1, p.x - 1};
    }
    for (size_t i = 0; i < changed.size(); ++i)
      EXPECT_TRUE(FPDFAnnotDict_SetInkStrokePoints(annot, static_cast<int>(i), changed[i].data()));
    // Only stroke 0 is extended. The expected copy gets the same two points at its end, and the
    // comparison also covers the other strokes, which must stay as they were.
    const FS_POINTF more[] = {{7, 8}, {9, 10}};
    EXPECT_TRUE(FPDFAnnotDict_AppendInkStrokePoints(annot, 0, more, 2));
    changed[0].insert(changed[0].end(), std::begin(more), std::end(more));
    EXPECT_EQ(Flat(ReadStrokes(annot)), Flat(changed));
  }
}

TEST_F(GeometryTest, ClearedInkListStaysEmpty) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_INK);
  // Without an InkList there is nothing to clear, and the call reports failure.
  EXPECT_FALSE(FPDFAnnotDict_ClearInkList(annot));
  const FS_POINTF p[] = {{1, 2}, {3, 4}};
  ASSERT_EQ(FPDFAnnotDict_AddInkStroke(annot, p, 2), 0);
  ASSERT_EQ(FPDFAnnotDict_AddInkStroke(annot, p, 1), 1);
  EXPECT_TRUE(FPDFAnnotDict_ClearInkList(annot));
  // Clearing empties the array but keeps the key, so the annotation still has an InkList. The next
  // stroke added gets index 0 again.
  EXPECT_EQ(FPDFAnnotDict_GetValueType(annot, "InkList"), FPDF_OBJECT_ARRAY);
  EXPECT_EQ(FPDFAnnotDict_GetInkStrokeCount(annot), 0);
  EXPECT_EQ(FPDFAnnotDict_AddInkStroke(annot, p, 2), 0);
}

TEST_F(GeometryTest, InkStrokesRefuseOtherSubtypesAndBadInput) {
  const FS_POINTF p[] = {{1, 2}, {3, 4}};
  for (int subtype : {FPDF_ANNOT_LINE, FPDF_ANNOT_POLYLINE, FPDF_ANNOT_SQUARE}) {
    SCOPED_TRACE(subtype);
    FPDF_ZU_ANNOTATION annot = Create(subtype);
    // -1 marks failure here, since 0 is a valid stroke index.
    EXPECT_EQ(FPDFAnnotDict_AddInkStroke(annot, p, 2), -1);
    EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "InkList"));
    // An InkList that another subtype carries is neither read nor written.
    CPDF_Array* ink = Dict(annot)->SetNewFor<CPDF_Array>("InkList");
    CPDF_Array* stroke = ink->AppendNew<CPDF_Array>();
    for (float v : {1.f, 2.f, 3.f, 4.f})
      stroke->AppendNew<CPDF_Number>(v);
    // The planted list has one good stroke of two points. A count of 0 therefore comes from the
    // subtype check and not from the contents.
    EXPECT_EQ(FPDFAnnotDict_GetInkStrokeCount(annot), 0);
    EXPECT_EQ(FPDFAnnotDict_GetInkStrokePointCount(annot, 0), 0);
    FS_POINTF out[2] = {{kUntouched, kUntouched}, {kUntouched, kUntouched}};
    EXPECT_FALSE(FPDFAnnotDict_GetInkStrokePoints(annot, 0, out));
    EXPECT_EQ(out[0].x, kUntouched);
    EXPECT_FALSE(FPDFAnnotDict_SetInkStrokePoints(annot, 0, p));
    EXPECT_FALSE(FPDFAnnotDict_AppendInkStrokePoints(annot, 0, p, 2));
    EXPECT_FALSE(FPDFAnnotDict_ClearInkList(annot));
    EXPECT_FALSE(FPDFAnnotDict_UpdateInkRect(annot));
    EXPECT_EQ(Numbers(ink->GetArrayAt(0)), (std::vector<float>{1, 2, 3, 4}));
    // None of these annotations had a Rect, so its absence shows that the refused UpdateInkRect
    // wrote nothing.
    EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "Rect"));
  }
  EXPECT_EQ(FPDFAnnotDict_AddInkStroke(nullptr, p, 2), -1);
  EXPECT_EQ(FPDFAnnotDict_GetInkStrokeCount(nullptr), 0);

  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_INK);
  EXPECT_EQ(FPDFAnnotDict_AddInkStroke(annot, nullptr, 2), -1);
  EXPECT_EQ(FPDFAnnotDict_AddInkStroke(annot, p, 0), -1);
  // 1 << 31 is 2147483648, one more than a 32-bit int can hold, while point counts are reported as
  // int. The array p has only two points, so the count must be refused before any point is read.
  EXPECT_EQ(FPDFAnnotDict_AddInkStroke(annot, p, size_t{1} << 31), -1);
  // The arguments are checked before the list is created: three refused calls leave no empty
  // InkList.
  EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "InkList"));
  ASSERT_EQ(FPDFAnnotDict_AddInkStroke(annot, p, 2), 0);
  // Entry 1 is no array, entry 2 has an odd number count.
  Dict(annot)->GetArrayFor("InkList")->AppendNew<CPDF_Number>(5);
  // The list now holds a stroke of two points, a number and a stroke of three numbers, at indexes
  // 0, 1 and 2.
  CPDF_Array* odd = Dict(annot)->GetArrayFor("InkList")->AppendNew<CPDF_Array>();
  for (float v : {1.f, 2.f, 3.f})
    odd->AppendNew<CPDF_Number>(v);
  // Copy of the good stroke, compared again after all the refused calls to show that none of them
  // touched it.
  const std::vector<float> before = Numbers(Dict(annot)->GetArrayFor("InkList")->GetArrayAt(0));
  // Covers a negative index, an entry that is no array, the index just past the last entry and the
  // largest int.
  for (int stroke : {-1, 1, 3, std::numeric_limits<int>::max()}) {
    SCOPED_TRACE(stroke);
    EXPECT_EQ(FPDFAnnotDict_GetInkStrokePointCount(annot, stroke), 0);
    FS_POINTF out = {kUntouched, kUntouched};
    EXPECT_FALSE(FPDFAnnotDict_GetInkStrokePoints(annot, stroke, &out));
    EXPECT_EQ(out.x, kUntouched);
    EXPECT_FALSE(FPDFAnnotDict_SetInkStrokePoints(annot, stroke, p));
    EXPECT_FALSE(FPDFAnnotDict_AppendInkStrokePoints(annot, stroke, p, 2));
  }
  EXPECT_FALSE(FPDFAnnotDict_GetInkStrokePoints(annot, 0, nullptr));
  EXPECT_FALSE(FPDFAnnotDict_SetInkStrokePoints(annot, 0, nullptr));
  EXPECT_FALSE(FPDFAnnotDict_AppendInkStrokePoints(annot, 0, nullptr, 2));
  EXPECT_FALSE(FPDFAnnotDict_AppendInkStrokePoints(annot, 0, p, 0));
  EXPECT_FALSE(FPDFAnnotDict_AppendInkStrokePoints(annot, 0, p, size_t{1} << 31));
  EXPECT_EQ(Numbers(Dict(annot)->GetArrayFor("InkList")->GetArrayAt(0)), before);

  // The odd stroke has one whole point; the number after it stays.
  EXPECT_EQ(FPDFAnnotDict_GetInkStrokePointCount(annot, 2), 1);
  const FS_POINTF one = {8, 9};
  // Three numbers make 3 / 2 = 1 point, so the setter reads one point from the caller and writes
  // the first two numbers.
  EXPECT_TRUE(FPDFAnnotDict_SetInkStrokePoints(annot, 2, &one));
  EXPECT_EQ(Numbers(odd), (std::vector<float>{8, 9, 3}));
  // A stroke of fewer than two numbers copies nothing.
  odd->Clear();
  odd->AppendNew<CPDF_Number>(4);
  FS_POINTF out = {kUntouched, kUntouched};
  EXPECT_EQ(FPDFAnnotDict_GetInkStrokePointCount(annot, 2), 0);
  // The copy succeeds although the stroke has no whole point. The point count is 0 both here and
  // for a bad index, so only the result of the copy tells the two apart.
  EXPECT_TRUE(FPDFAnnotDict_GetInkStrokePoints(annot, 2, &out));
  EXPECT_EQ(out.x, kUntouched);
}

// Strokes are given as raw numbers and not as points, so that a case can describe an odd count.
// The expected rect is left, bottom, right, top.
struct InkRectCase {
  const char* name;
  std::vector<std::vector<float>> strokes;
  std::vector<float> border;  // BS/W when one value, else the Border array; empty: neither
  std::vector<float> rect;
};

TEST_F(GeometryTest, InkRectIsFittedAroundTheStrokes) {
  // The margin is half the border width. In the first case the bounds 10 5 30 20 grow by 1 to 9 4
  // 31 21; a Border array supplies its third number, so 4 gives a margin of 2. With neither entry
  // the margin is 0. In the odd case the lone 30 is dropped, leaving bounds -5 0 10 50, which grow
  // by 0.5. A negative width or a lack of points gives an all-zero rectangle.
  const std::vector<InkRectCase> cases = {
      {"one stroke", {{10, 20, 30, 5}}, {2}, {9, 4, 31, 21}},
      {"no width", {{10, 20, 30, 5}}, {}, {10, 5, 30, 20}},
      {"border array", {{10, 20, 30, 5}}, {0, 0, 4}, {8, 3, 32, 22}},
      {"negative width", {{10, 20, 30, 5}}, {-1}, {0, 0, 0, 0}},
      {"several strokes, odd tail",
       {{10, 20, 30}, {-5, 50, 0, 0}},
       {1},
       {-5.5f, -0.5f, 10.5f, 50.5f}},
      {"no points", {{}, {7}}, {2}, {0, 0, 0, 0}},
      {"no InkList", {}, {2}, {0, 0, 0, 0}},
  };
  for (const InkRectCase& c : cases) {
    SCOPED_TRACE(c.name);
    FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_INK);
    // Starts from a rectangle that no case expects, so a Rect that was left alone cannot pass for
    // a fitted one.
    SetRect(annot, 100, 100, 200, 200);
    if (c.border.size() == 1)
      Dict(annot)->SetNewFor<CPDF_Dictionary>("BS")->SetNewFor<CPDF_Number>("W", c.border[0]);
    else if (!c.border.empty())
      SetNumbers(Dict(annot), "Border", c.border);
    // A case without strokes gets no InkList key at all, unlike the "no points" case, whose list
    // exists but holds no whole point.
    if (!c.strokes.empty()) {
      CPDF_Array* ink = Dict(annot)->SetNewFor<CPDF_Array>("InkList");
      for (const std::vector<float>& s : c.strokes) {
        CPDF_Array* stroke = ink->AppendNew<CPDF_Array>();
        for (float v : s)
          stroke->AppendNew<CPDF_Number>(v);
      }
      // An entry that is no stroke is passed over.
      ink->AppendNew<CPDF_Name>("Stroke");
    }
    // The call succeeds even when there is nothing to fit, and Rect is then overwritten with
    // zeros. The updates for lines and polygons differ: they fail and keep the old Rect.
    EXPECT_TRUE(FPDFAnnotDict_UpdateInkRect(annot));
    ExpectNear(RectOf(annot), c.rect);
  }
  EXPECT_FALSE(FPDFAnnotDict_UpdateInkRect(nullptr));
}

// Lines ------------------------------------------------------------------------------------

TEST_F(GeometryTest, LinePointsRoundTrip) {
  // A line whose two ends coincide is accepted like any other. The same annotation is used for all
  // pairs, so from the second pair on an existing L is overwritten.
  const std::vector<std::pair<FS_POINTF, FS_POINTF>> table = {
      {{10, 10}, {100, 50}}, {{0, 0}, {0, 0}}, {{-3.5f, 1e4f}, {0.125f, -7}}};
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_LINE);
  FS_POINTF s = {kUntouched, kUntouched}, e = s;
  // A new line annotation has no L yet, so the read fails and both points keep their marker
  // values.
  EXPECT_FALSE(FPDFAnnotDict_GetLine(annot, &s, &e));
  EXPECT_EQ(s.x, kUntouched);
  for (const auto& [start, end] : table) {
    ASSERT_TRUE(FPDFAnnotDict_SetLine(annot, start, end));
    ASSERT_TRUE(FPDFAnnotDict_GetLine(annot, &s, &e));
    EXPECT_EQ(Flat(std::vector<FS_POINTF>{s, e}), Flat(std::vector<FS_POINTF>{start, end}));
    // Setting the line again must overwrite the four numbers and not append to them.
    EXPECT_EQ(Numbers(annot, "L").size(), 4u);
  }
  EXPECT_FALSE(FPDFAnnotDict_GetLine(annot, nullptr, &e));
  EXPECT_FALSE(FPDFAnnotDict_GetLine(annot, &s, nullptr));
  // Three numbers are one short of two points, so the array is not read as a line.
  SetNumbers(Dict(annot), "L", {1, 2, 3});
  EXPECT_FALSE(FPDFAnnotDict_GetLine(annot, &s, &e));
}

TEST_F(GeometryTest, SetLineKeepsAShortLAndReplacesALongOne) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_LINE);
  // An L with fewer than four numbers is filled up in place: the array grows from two numbers to
  // four and the annotation keeps its reference to it.
  CPDF_Array* two = SetIndirectNumbers(annot, "L", {9, 9});
  ASSERT_TRUE(FPDFAnnotDict_SetLine(annot, {1, 2}, {3, 4}));
  EXPECT_EQ(FPDFAnnotDict_GetValueType(annot, "L"), FPDF_OBJECT_REFERENCE);
  EXPECT_EQ(Numbers(two), (std::vector<float>{1, 2, 3, 4}));

  // An L with more than four numbers is not cut down. The annotation gets a new direct array of
  // four, and the indirect array, which other objects could refer to, keeps its six numbers.
  CPDF_Array* six = SetIndirectNumbers(annot, "L", {9, 9, 9, 9, 9, 9});
  ASSERT_TRUE(FPDFAnnotDict_SetLine(annot, {5, 6}, {7, 8}));
  EXPECT_EQ(FPDFAnnotDict_GetValueType(annot, "L"), FPDF_OBJECT_ARRAY);
  EXPECT_EQ(Numbers(annot, "L"), (std::vector<float>{5, 6, 7, 8}));
  EXPECT_EQ(Numbers(six).size(), 6u);
}

TEST_F(GeometryTest, LineEndingsRoundTripOnLinesPolygonsAndPolylines) {
  // Pairs a subtype with its setter and getter, so one test body covers both sets of functions.
  // Polygons and polylines share a set, lines have their own.
  struct Accessors {
    int subtype;
    FPDF_BOOL (*set)(FPDF_ZU_ANNOTATION, int, int);
    FPDF_BOOL (*get)(FPDF_ZU_ANNOTATION, int*, int*);
  };
  // The position in this table is the ending code, from 0 for None to 9 for Slash, so the order of
  // the names must not change.
  const char* const names[] = {"None",        "Square",     "Circle",       "Diamond", "OpenArrow",
                               "ClosedArrow", "ROpenArrow", "RClosedArrow", "Butt",    "Slash"};
  for (const Accessors& a :
       {Accessors{FPDF_ANNOT_LINE, FPDFAnnotDict_SetLineEndings, FPDFAnnotDict_GetLineEndings},
        Accessors{FPDF_ANNOT_POLYGON, FPDFAnnotDict_SetPolyLineEndings,
                  FPDFAnnotDict_GetPolyLineEndings},
        Accessors{FPDF_ANNOT_POLYLINE, FPDFAnnotDict_SetPolyLineEndings,
                  FPDFAnnotDict_GetPolyLineEndings}}) {
    SCOPED_TRACE(a.subtype);
    FPDF_ZU_ANNOTATION annot = Create(a.subtype);
    int start = -1, end = -1;
    // Without an LE entry the read still succeeds and reports 0, None, for both ends. The
    // variables start at -1 to show that the 0 was really written.
    EXPECT_TRUE(a.get(annot, &start, &end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    for (int code = 0; code < 10; ++code) {
      // Running code up while other runs down gives the pairs (0, 9), (1, 8) and so on to (9, 0).
      // Each code is thus tested at both ends, and the two are never equal, so swapped ends would
      // be caught.
      const int other = 9 - code;
      ASSERT_TRUE(a.set(annot, code, other));
      ASSERT_TRUE(a.get(annot, &start, &end));
      EXPECT_EQ(start, code);
      EXPECT_EQ(end, other);
      const CPDF_Array* le = Dict(annot)->GetArrayFor("LE");
      ASSERT_EQ(le->size(), 2u);
      EXPECT_EQ(le->GetObjectAt(0)->AsName()->GetString(), names[code]);
      EXPECT_EQ(le->GetObjectAt(1)->AsName()->GetString(), names[other]);
    }
    // Codes outside the table are refused and leave LE.
    for (const auto& [s, e] : std::vector<std::pair<int, int>>{{10, 0}, {0, -1}, {-1, 10}})
      EXPECT_FALSE(a.set(annot, s, e));
    EXPECT_TRUE(a.get(annot, &start, &end));
    // 9 and 0 are the last pair set by the loop. One bad code is enough to refuse the whole call,
    // even when the other is valid.
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 0);
  }
}

TEST_F(GeometryTest, LineEndingsReadKnownNamesOnly) {
  struct Case {
    std::vector<const char*> names;
    int start;
    int end;
  };
  // Entry 0 gives the start and entry 1 the end. A missing or unknown name reads as 0, and names
  // are matched with case, so "openarrow" is unknown. In the fourth case "Foo" gives 0, "Slash"
  // gives 9 and the third name is ignored.
  const std::vector<Case> cases = {
      {{"OpenArrow", "Foo"}, 4, 0},
      {{}, 0, 0},
      {{"Circle"}, 2, 0},
      {{"Foo", "Slash", "Square"}, 0, 9},
      {{"openarrow", "Butt"}, 0, 8},
  };
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_LINE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.size());
    // SetNewFor replaces the LE of the case before, so no names are left over from it.
    CPDF_Array* le = Dict(annot)->SetNewFor<CPDF_Array>("LE");
    for (const char* n : c.names)
      le->AppendNew<CPDF_Name>(n);
    int start = -1, end = -1;
    EXPECT_TRUE(FPDFAnnotDict_GetLineEndings(annot, &start, &end));
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
  int start = -1;
  // Both outputs are required. With one of them null the other is not written either.
  EXPECT_FALSE(FPDFAnnotDict_GetLineEndings(annot, &start, nullptr));
  EXPECT_EQ(start, -1);
}

TEST_F(GeometryTest, SetLineEndingsKeepsAShortLEAndReplacesALongOne) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_POLYLINE);
  // The short array is indirect so that growing it in place can be told from replacing it: the
  // reference stays, and the array itself goes from one name to two.
  CPDF_Array* one = doc_.engine()->NewIndirect<CPDF_Array>();
  one->AppendNew<CPDF_Name>("Butt");
  Dict(annot)->SetNewFor<CPDF_Reference>("LE", doc_.engine(), one->GetObjNum());
  ASSERT_TRUE(
      FPDFAnnotDict_SetPolyLineEndings(annot, FPDF_ZU_LINEENDING_CIRCLE, FPDF_ZU_LINEENDING_SLASH));
  EXPECT_EQ(FPDFAnnotDict_GetValueType(annot, "LE"), FPDF_OBJECT_REFERENCE);
  ASSERT_EQ(one->size(), 2u);
  EXPECT_EQ(one->GetStringAt(0), "Circle");
  EXPECT_EQ(one->GetStringAt(1), "Slash");

  // With more than two names the annotation gets a direct array of its own, and the indirect one
  // keeps all three.
  CPDF_Array* three = doc_.engine()->NewIndirect<CPDF_Array>();
  for (const char* n : {"Butt", "Butt", "Butt"})
    three->AppendNew<CPDF_Name>(n);
  Dict(annot)->SetNewFor<CPDF_Reference>("LE", doc_.engine(), three->GetObjNum());
  ASSERT_TRUE(
      FPDFAnnotDict_SetPolyLineEndings(annot, FPDF_ZU_LINEENDING_SQUARE, FPDF_ZU_LINEENDING_NONE));
  EXPECT_EQ(FPDFAnnotDict_GetValueType(annot, "LE"), FPDF_OBJECT_ARRAY);
  EXPECT_EQ(Dict(annot)->GetArrayFor("LE")->size(), 2u);
  EXPECT_EQ(three->size(), 3u);
}

TEST_F(GeometryTest, LineAccessorsRefuseOtherSubtypes) {
  for (int subtype : {FPDF_ANNOT_POLYGON, FPDF_ANNOT_INK, FPDF_ANNOT_SQUARE}) {
    SCOPED_TRACE(subtype);
    FPDF_ZU_ANNOTATION annot = Create(subtype);
    EXPECT_FALSE(FPDFAnnotDict_SetLine(annot, {1, 2}, {3, 4}));
    EXPECT_FALSE(FPDFAnnotDict_SetLineEndings(annot, 1, 2));
    EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "L"));
    // Polygons are left out because this setter accepts them. It would succeed and create LE, and
    // the check that follows would fail.
    if (subtype != FPDF_ANNOT_POLYGON) {
      EXPECT_FALSE(FPDFAnnotDict_SetPolyLineEndings(annot, 1, 2));
    }
    EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "LE"));
    // A complete L is planted so that the refusals below come from the subtype and not from
    // missing data.
    SetNumbers(Dict(annot), "L", {1, 2, 3, 4});
    FS_POINTF s = {kUntouched, kUntouched}, e = s;
    EXPECT_FALSE(FPDFAnnotDict_GetLine(annot, &s, &e));
    EXPECT_EQ(s.x, kUntouched);
    // -7 lies outside the ending codes 0 to 9, so any value written by the getter would show.
    int start = -7, end = -7;
    EXPECT_FALSE(FPDFAnnotDict_GetLineEndings(annot, &start, &end));
    EXPECT_EQ(start, -7);
    EXPECT_EQ(end, -7);
    EXPECT_FALSE(FPDFAnnotDict_UpdateLineRect(doc_.get(), annot));
    EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "Rect"));
  }
  // The split also holds the other way round: a line is refused by the functions for polygons and
  // polylines.
  FPDF_ZU_ANNOTATION line = Create(FPDF_ANNOT_LINE);
  int start = -7, end = -7;
  EXPECT_FALSE(FPDFAnnotDict_GetPolyLineEndings(line, &start, &end));
  EXPECT_EQ(start, -7);
  EXPECT_FALSE(FPDFAnnotDict_SetPolyLineEndings(line, 1, 2));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(line, "LE"));
  EXPECT_FALSE(FPDFAnnotDict_SetLine(nullptr, {1, 2}, {3, 4}));
}

// Polygons and polylines -------------------------------------------------------------------

std::vector<FS_POINTF> ReadVertices(FPDF_ZU_ANNOTATION annot) {
  // Reads the vertices twice, in bulk and one by one, and checks that both ways agree. The
  // annotation must already have Vertices, since the bulk read fails without them.
  std::vector<FS_POINTF> points(FPDFAnnotDict_GetVertexCount(annot));
  points.push_back({kUntouched, kUntouched});
  EXPECT_TRUE(FPDFAnnotDict_GetVertices(annot, points.data()));
  EXPECT_EQ(points.back().x, kUntouched);
  points.pop_back();
  for (size_t i = 0; i < points.size(); ++i) {
    FS_POINTF p;
    EXPECT_TRUE(FPDFAnnotDict_GetVertex(annot, static_cast<int>(i), &p));
    EXPECT_EQ(Flat(std::vector<FS_POINTF>{p}), Flat(std::vector<FS_POINTF>{points[i]}));
  }
  return points;
}

TEST_F(GeometryTest, VerticesRoundTripOnPolygonsAndPolylines) {
  const std::vector<std::vector<FS_POINTF>> tables = {
      {{1, 2}},
      {{0, 0}, {50, 0}, {25, 40}},
      {{-1.5f, 2.25f}, {1e4f, -1e4f}, {0.125f, 3}, {7, 7}, {0, 0}},
  };
  for (int subtype : {FPDF_ANNOT_POLYGON, FPDF_ANNOT_POLYLINE}) {
    for (const std::vector<FS_POINTF>& vertices : tables) {
      SCOPED_TRACE(testing::Message() << subtype << " " << vertices.size());
      // A new annotation for each table, because vertices can only be appended and the count would
      // otherwise include those of the table before.
      FPDF_ZU_ANNOTATION annot = Create(subtype);
      for (const FS_POINTF& p : vertices)
        ASSERT_TRUE(FPDFAnnotDict_AppendVertex(annot, p));
      ASSERT_EQ(FPDFAnnotDict_GetVertexCount(annot), static_cast<int>(vertices.size()));
      EXPECT_EQ(Flat(ReadVertices(annot)), Flat(vertices));

      // SetVertices is given no count and overwrites as many vertices as are stored, so the
      // changed list has to keep the length of the original.
      std::vector<FS_POINTF> changed = vertices;
      for (FS_POINTF& p : changed)
        p = {p.x * 2, p.y - 3};
      ASSERT_TRUE(FPDFAnnotDict_SetVertices(annot, changed.data()));
      EXPECT_EQ(Flat(ReadVertices(annot)), Flat(changed));
      changed.back() = {11, 12};
      ASSERT_TRUE(FPDFAnnotDict_SetVertex(annot, static_cast<int>(changed.size()) - 1, {11, 12}));
      EXPECT_EQ(Flat(ReadVertices(annot)), Flat(changed));
      // The index equal to the count is refused: SetVertex overwrites and does not append.
      EXPECT_FALSE(FPDFAnnotDict_SetVertex(annot, static_cast<int>(changed.size()), {1, 1}));
      FS_POINTF p = {kUntouched, kUntouched};
      EXPECT_FALSE(FPDFAnnotDict_GetVertex(annot, static_cast<int>(changed.size()), &p));
      EXPECT_FALSE(FPDFAnnotDict_GetVertex(annot, -1, &p));
      EXPECT_EQ(p.x, kUntouched);
      EXPECT_FALSE(FPDFAnnotDict_SetVertex(annot, -1, {1, 1}));
      // Compares the raw array, to show that the refused calls neither changed nor added a number.
      EXPECT_EQ(Numbers(annot, "Vertices"), Flat(changed));
    }
  }
}

TEST_F(GeometryTest, AnOddLastNumberIsNoVertex) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_POLYLINE);
  SetNumbers(Dict(annot), "Vertices", {1, 2, 3, 4, 5});
  // Five numbers make 5 / 2 = 2 vertices, and the unpaired 5 does not count as a third one at
  // index 2.
  EXPECT_EQ(FPDFAnnotDict_GetVertexCount(annot), 2);
  EXPECT_EQ(Flat(ReadVertices(annot)), (std::vector<float>{1, 2, 3, 4}));
  EXPECT_FALSE(FPDFAnnotDict_SetVertex(annot, 2, {9, 9}));
  const FS_POINTF in[] = {{6, 7}, {8, 9}};
  ASSERT_TRUE(FPDFAnnotDict_SetVertices(annot, in));
  // Only the four paired numbers are rewritten; the odd one at the end stays where it was.
  EXPECT_EQ(Numbers(annot, "Vertices"), (std::vector<float>{6, 7, 8, 9, 5}));
}

TEST_F(GeometryTest, VertexAccessorsRefuseOtherSubtypesAndBadInput) {
  const FS_POINTF in[] = {{1, 2}, {3, 4}};
  for (int subtype : {FPDF_ANNOT_LINE, FPDF_ANNOT_INK, FPDF_ANNOT_HIGHLIGHT}) {
    SCOPED_TRACE(subtype);
    FPDF_ZU_ANNOTATION annot = Create(subtype);
    EXPECT_FALSE(FPDFAnnotDict_AppendVertex(annot, {1, 2}));
    EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "Vertices"));
    SetNumbers(Dict(annot), "Vertices", {1, 2, 3, 4});
    EXPECT_EQ(FPDFAnnotDict_GetVertexCount(annot), 0);
    FS_POINTF out[2] = {{kUntouched, kUntouched}, {kUntouched, kUntouched}};
    EXPECT_FALSE(FPDFAnnotDict_GetVertices(annot, out));
    EXPECT_FALSE(FPDFAnnotDict_GetVertex(annot, 0, out));
    EXPECT_EQ(out[0].x, kUntouched);
    EXPECT_FALSE(FPDFAnnotDict_SetVertex(annot, 0, {9, 9}));
    EXPECT_FALSE(FPDFAnnotDict_SetVertices(annot, in));
    // The planted numbers come through every refused setter unchanged.
    EXPECT_EQ(Numbers(annot, "Vertices"), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_FALSE(FPDFAnnotDict_UpdatePolyRect(doc_.get(), annot));
    EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "Rect"));
  }
  EXPECT_FALSE(FPDFAnnotDict_AppendVertex(nullptr, {1, 2}));
  EXPECT_EQ(FPDFAnnotDict_GetVertexCount(nullptr), 0);

  // A polygon without Vertices has the right subtype but nothing to read or overwrite. The setters
  // fail and do not create the array, which only AppendVertex does.
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_POLYGON);
  FS_POINTF out = {kUntouched, kUntouched};
  EXPECT_EQ(FPDFAnnotDict_GetVertexCount(annot), 0);
  EXPECT_FALSE(FPDFAnnotDict_GetVertices(annot, &out));
  EXPECT_FALSE(FPDFAnnotDict_GetVertex(annot, 0, &out));
  EXPECT_FALSE(FPDFAnnotDict_SetVertices(annot, in));
  EXPECT_FALSE(FPDFAnnotDict_SetVertex(annot, 0, {1, 2}));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "Vertices"));
  ASSERT_TRUE(FPDFAnnotDict_AppendVertex(annot, {1, 2}));
  EXPECT_FALSE(FPDFAnnotDict_GetVertices(annot, nullptr));
  EXPECT_FALSE(FPDFAnnotDict_GetVertex(annot, 0, nullptr));
  EXPECT_FALSE(FPDFAnnotDict_SetVertices(annot, nullptr));
  // Checked once at the end, as out was passed only to calls that must fail.
  EXPECT_EQ(out.x, kUntouched);
}

// Rect fitted around lines and polygons ----------------------------------------------------

struct OutlineRectCase {
  const char* name;
  int subtype;
  std::vector<float> points;  // L or Vertices
  std::vector<float> border;  // BS/W when one value, else the Border array; empty: neither
  bool interior;
  bool fitted;
  std::vector<float> rect;  // when fitted
};

TEST_F(GeometryTest, OutlineRectIsFittedAroundWhatIsDrawn) {
  const float m2 = 2 * kLineMargin;
  // The margin is the width times kLineMargin, put around the lowest and highest coordinates, so
  // the direction of a line does not matter. The polyline drops its lone 7 and has bounds -5 2 3
  // 9. A width of 0 leaves nothing to draw, except for a polygon with an interior color, which is
  // fitted with no margin; a polyline with one is still refused. Fewer than two whole points or a
  // negative width fail as well.
  const std::vector<OutlineRectCase> cases = {
      {"line", FPDF_ANNOT_LINE, {0, 0, 100, 0}, {2}, false, true, {-m2, -m2, 100 + m2, m2}},
      {"reversed line",
       FPDF_ANNOT_LINE,
       {100, 50, 10, 10},
       {0, 0, 2},
       false,
       true,
       {10 - m2, 10 - m2, 100 + m2, 50 + m2}},
      // Drawn with width 1, fitted with a margin of 0.
      {"line without width",
       FPDF_ANNOT_LINE,
       {10, 10, 100, 50},
       {},
       false,
       true,
       {10, 10, 100, 50}},
      {"line of width 0", FPDF_ANNOT_LINE, {0, 0, 100, 0}, {0}, false, false, {}},
      {"short L", FPDF_ANNOT_LINE, {0, 0, 100}, {2}, false, false, {}},
      {"negative width", FPDF_ANNOT_LINE, {0, 0, 100, 0}, {0, 0, -1}, false, false, {}},
      {"polygon",
       FPDF_ANNOT_POLYGON,
       {0, 0, 50, 0, 25, 40},
       {2},
       false,
       true,
       {-m2, -m2, 50 + m2, 40 + m2}},
      {"filled polygon of width 0",
       FPDF_ANNOT_POLYGON,
       {0, 0, 50, 0, 25, 40},
       {0},
       true,
       true,
       {0, 0, 50, 40}},
      {"unfilled polygon of width 0", FPDF_ANNOT_POLYGON, {0, 0, 50, 0}, {0}, false, false, {}},
      {"polyline",
       FPDF_ANNOT_POLYLINE,
       {1, 2, 3, 4, -5, 9, 7},
       {2},
       false,
       true,
       {-5 - m2, 2 - m2, 3 + m2, 9 + m2}},
      {"polyline of width 0", FPDF_ANNOT_POLYLINE, {1, 2, 3, 4}, {0}, true, false, {}},
      {"one vertex", FPDF_ANNOT_POLYGON, {1, 2, 3}, {2}, true, false, {}},
  };
  for (const OutlineRectCase& c : cases) {
    SCOPED_TRACE(c.name);
    FPDF_ZU_ANNOTATION annot = Create(c.subtype);
    // Lies well away from all the expected results, so it shows both that a fitted Rect was
    // written and that a failed update left it alone.
    SetRect(annot, 300, 300, 400, 400);
    SetNumbers(Dict(annot), c.subtype == FPDF_ANNOT_LINE ? "L" : "Vertices", c.points);
    if (c.border.size() == 1)
      FPDFAnnotDict_SetBorderWidth(annot, c.border[0]);
    else if (!c.border.empty())
      SetNumbers(Dict(annot), "Border", c.border);
    if (c.interior)
      SetNumbers(Dict(annot), "IC", {1, 0, 0});
    // Both functions have the same signature, so one pointer can stand for either, chosen by the
    // subtype of the case.
    const auto update =
        c.subtype == FPDF_ANNOT_LINE ? FPDFAnnotDict_UpdateLineRect : FPDFAnnotDict_UpdatePolyRect;
    // FPDF_BOOL is an integer type, and the double negation turns it into a bool that can be
    // compared with fitted.
    EXPECT_EQ(!!update(doc_.get(), annot), c.fitted);
    ExpectNear(RectOf(annot), c.fitted ? c.rect : std::vector<float>{300, 300, 400, 400});
    // A null document is refused even where the same annotation has just been fitted.
    EXPECT_FALSE(update(nullptr, annot));
  }
}

}  // namespace
