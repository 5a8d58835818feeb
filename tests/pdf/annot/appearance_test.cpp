// Generated normal appearances of squares, circles, text markup and ink: their content,
// where they are written, when they are regenerated, and that they survive a save as
// annotations of their own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "pdf/annot/engine/zu_annot_appearance_util.h"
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

// Quadrilateral points of a text line from (l, b) to (r, t), upper corners first.
std::vector<float> Quad(float l, float b, float r, float t) {
  // The corners run upper left, upper right, lower left, lower right, not around the outline.
  // Quad(300, 540, 400, 560) gives 300 560 400 560 300 540 400 540.
  return {l, t, r, t, l, b, r, b};
}

// Gives each test a fresh document with one page. Annotations made through Create collect on page
// 0 and live in doc_, so their handles are good only as long as the fixture.
class AppearanceTest : public ::testing::Test {
 protected:
  AppearanceTest() : doc_(testpdf::SimpleDocument(1)) {}
  // Returns null for a subtype that cannot be created; the tests here pass only ones that can.
  FPDF_ZU_ANNOTATION Create(int subtype) { return FPDFDoc_CreatePageAnnot(doc_.get(), 0, subtype); }
  MemDoc doc_;
};

struct MarkupCase {
  // Shown in the trace, so that a failure in the loop names its subtype.
  const char* name;
  int subtype;
};

// Every markup subtype with a generated appearance: created, coloured, given an opacity
// and a border, generated, saved and reopened.
TEST_F(AppearanceTest, MarkupSubtypesSurviveSaveAsGeneratedAnnotations) {
  const std::vector<MarkupCase> cases = {
      {"square", FPDF_ANNOT_SQUARE},
      {"circle", FPDF_ANNOT_CIRCLE},
      {"highlight", FPDF_ANNOT_HIGHLIGHT},
      {"underline", FPDF_ANNOT_UNDERLINE},
      {"squiggly", FPDF_ANNOT_SQUIGGLY},
      {"strikeout", FPDF_ANNOT_STRIKEOUT},
      {"ink", FPDF_ANNOT_INK},
  };
  for (const MarkupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a document of its own, so that the count of one after reopening and the inked
    // pixels can come only from this annotation.
    MemDoc doc(testpdf::SimpleDocument(1));
    FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc.get(), 0, c.subtype);
    ASSERT_TRUE(annot);
    SetRect(annot, 300, 500, 400, 600);
    // Text markup is drawn from its quadrilaterals, not from Rect. The line lies at 540 to 560,
    // inside the rectangle whose pixels are counted below.
    if (FPDFAnnot_IsTextMarkupSubtype(c.subtype))
      SetNumbers(Dict(annot), "QuadPoints", Quad(300, 540, 400, 560));
    // InkList is an array of strokes, each a flat list of x and y. This one runs (310, 510), (390,
    // 590), (390, 510).
    if (c.subtype == FPDF_ANNOT_INK) {
      CPDF_Array* strokes = Dict(annot)->SetNewFor<CPDF_Array>("InkList");
      CPDF_Array* stroke = strokes->AppendNew<CPDF_Array>();
      for (float v : {310.f, 510.f, 390.f, 590.f, 390.f, 510.f})
        stroke->AppendNew<CPDF_Number>(v);
    }
    // All values are set before the appearance is generated, since its content is built from them.
    // An alpha of 204 is 204 / 255 = 0.8.
    ASSERT_TRUE(FPDFAnnotDict_SetColor(annot, FPDFANNOT_COLORTYPE_Color, 255, 0, 0, 204));
    ASSERT_TRUE(FPDFAnnotDict_SetOpacity(annot, 204));
    ASSERT_TRUE(FPDFAnnotDict_SetBorderWidth(annot, 3));

    // Despite its name this call does work: it generates the appearance and writes the mark into
    // the dictionary, and returns whether that succeeded.
    EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc.get(), annot));
    const std::string content = NormalAP(annot);
    // A highlight is painted as a filled area, so its colour is set with the fill operator rg. The
    // others draw lines and use RG.
    EXPECT_NE(content.find(c.subtype == FPDF_ANNOT_HIGHLIGHT ? "1 0 0 rg" : "1 0 0 RG"),
              std::string::npos)
        << content;

    std::unique_ptr<MemDoc> reopened = doc.SaveAndReopen();
    ASSERT_TRUE(reopened->get());
    ASSERT_EQ(FPDFDoc_GetPageAnnotCount(reopened->get(), 0), 1);
    FPDF_ZU_ANNOTATION back = FPDFDoc_GetPageAnnot(reopened->get(), 0, 0);
    EXPECT_EQ(FPDFAnnotDict_GetSubtype(back), c.subtype);
    int generated = 0;
    // The mark must survive the save. Without it the reopened appearance would count as one that
    // came with the file and would no longer follow changed values.
    EXPECT_TRUE(FPDFAnnotDict_GetBooleanValue(back, "ZUPDF_HasGeneratedAP", &generated));
    EXPECT_EQ(generated, 1);
    unsigned r = 0, g = 0, b = 0, a = 0;
    EXPECT_TRUE(FPDFAnnotDict_GetColor(back, FPDFANNOT_COLORTYPE_Color, &r, &g, &b, &a));
    EXPECT_EQ(r, 255u);
    EXPECT_EQ(g, 0u);
    EXPECT_EQ(a, 204u);
    EXPECT_FLOAT_EQ(FPDFAnnotDict_GetBorderWidth(back), 3);
    // The content is the same to the byte, so reopening neither rewrote the stream nor lost
    // digits.
    EXPECT_EQ(NormalAP(back), content);

    // Drawn as an annotation, not as page content.
    EXPECT_GT(InkedPixels(reopened->get(), 0, 300, 500, 400, 600, true), 0);
    // With the last argument false annotations are not drawn, so any ink here would mean that the
    // mark had been merged into the page's own content.
    EXPECT_EQ(InkedPixels(reopened->get(), 0, 300, 500, 400, 600, false), 0);
  }
}

TEST_F(AppearanceTest, SquareContentFollowsWidthAndColours) {
  FPDF_ZU_ANNOTATION plain = Create(FPDF_ANNOT_SQUARE);
  // A rectangle 100 wide and 50 high. Half the line width comes off every side so that the stroke
  // stays within Rect: the origin moves to 10.5 20.5 and the size becomes 99 by 49.
  SetRect(plain, 10, 20, 110, 70);
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), plain));
  // No C: black stroke; width 1 by default, so the rectangle shrinks by a half.
  EXPECT_EQ(NormalAP(plain), "/GS gs 0 0 0 RG\n1 w 10.5 20.5 99 49 re s\n");

  FPDF_ZU_ANNOTATION unstroked = Create(FPDF_ANNOT_SQUARE);
  SetRect(unstroked, 10, 20, 110, 70);
  // Width 0 means no stroke, so there is no inset and no w operator. The rectangle keeps its full
  // 100 by 50 and ends in f, fill only.
  FPDFAnnotDict_SetBorderWidth(unstroked, 0);
  FPDFAnnotDict_SetColor(unstroked, FPDFANNOT_COLORTYPE_InteriorColor, 0, 255, 0, 255);
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), unstroked));
  EXPECT_EQ(NormalAP(unstroked), "/GS gs 0 1 0 rg\n0 0 0 RG\n10 20 100 50 re f\n");

  FPDF_ZU_ANNOTATION empty_fill = Create(FPDF_ANNOT_SQUARE);
  SetRect(empty_fill, 10, 20, 110, 70);
  // An empty IC array means no interior colour. With the width at 0 as well there is nothing to
  // paint, so no rg is written and the path ends in n, which discards it.
  Dict(empty_fill)->SetNewFor<CPDF_Array>("IC");
  FPDFAnnotDict_SetBorderWidth(empty_fill, 0);
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), empty_fill));
  EXPECT_EQ(NormalAP(empty_fill), "/GS gs 0 0 0 RG\n10 20 100 50 re n\n");

  // A dash array of twelve entries is written with ten.
  FPDF_ZU_ANNOTATION dashed = Create(FPDF_ANNOT_SQUARE);
  SetRect(dashed, 10, 20, 110, 70);
  const float dashes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The arguments are the width, the number of dash entries and the entries themselves.
  FPDFAnnotDict_SetBorderStyle(dashed, 1, 12, dashes);
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), dashed));
  EXPECT_NE(NormalAP(dashed).find("[1 2 3 4 5 6 7 8 9 10 ] 0 d\n"), std::string::npos);

  // Resources: the annotation's opacity and the normal blend mode; BBox is the Rect.
  CPDF_Dictionary* gs = NormalStream(plain)
                            ->GetDict()
                            ->GetDictFor("Resources")
                            ->GetDictFor("ExtGState")
                            ->GetDictFor("GS");
  EXPECT_EQ(gs->GetNameFor("BM"), "Normal");
  // No opacity was set on this square, so it is fully opaque.
  EXPECT_FLOAT_EQ(gs->GetNumberFor("CA"), 1);
  // The box is the whole Rect, not the rectangle shrunk by half a line; the smaller one would cut
  // off the outer half of the stroke.
  EXPECT_EQ(NormalStream(plain)->GetDict()->GetRectFor("BBox"), CFX_FloatRect(10, 20, 110, 70));
}

TEST_F(AppearanceTest, TextLinesFollowTheBaseLine) {
  // One line of text, 100 wide and 10 high, with its base line at y = 0. No Rect is set, so
  // everything below comes from these points.
  const std::vector<float> quad = {0, 10, 100, 10, 0, 0, 100, 0};
  FPDF_ZU_ANNOTATION underline = Create(FPDF_ANNOT_UNDERLINE);
  SetNumbers(Dict(underline), "QuadPoints", quad);
  FPDF_ZU_ANNOTATION strikeout = Create(FPDF_ANNOT_STRIKEOUT);
  SetNumbers(Dict(strikeout), "QuadPoints", quad);
  FPDF_ZU_ANNOTATION squiggly = Create(FPDF_ANNOT_SQUIGGLY);
  SetNumbers(Dict(squiggly), "QuadPoints", quad);
  for (FPDF_ZU_ANNOTATION a : {underline, strikeout, squiggly})
    EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), a));

  // The underline lies half its width, 0.5, above the base line, so that the stroke rests on it.
  // The strikeout runs at half the height, y = 5.
  EXPECT_EQ(NormalAP(underline), "/GS gs 0 0 0 RG\n1 w 0 0.5 m 100 0.5 l S\n");
  EXPECT_EQ(NormalAP(strikeout), "/GS gs 0 0 0 RG\n1 w 0 5 m 100 5 l S\n");
  // The wave starts at the underline's height and goes 2 units along per step, rising to 2.5 on
  // odd steps and falling to 0.5 on even ones: 2 2.5, then 4 0.5, up to x = 100 after 50 steps.
  std::string expected = "/GS gs 0 0 0 RG\n1 w 0 0.5 m ";
  for (int k = 1; k <= 50; ++k)
    expected += std::to_string(2 * k) + (k % 2 ? " 2.5 l " : " 0.5 l ");
  EXPECT_EQ(NormalAP(squiggly), expected + "S\n");
  // With no Rect to use, the box comes from the bounds of the quadrilateral.
  EXPECT_EQ(NormalStream(squiggly)->GetDict()->GetRectFor("BBox"), CFX_FloatRect(0, 0, 100, 10));
}

TEST_F(AppearanceTest, SquigglyWaveIsBoundedForHugeQuadrilaterals) {
  // A line three billion units long would give a wave of 1.5 billion points.
  FPDF_ZU_ANNOTATION huge = Create(FPDF_ANNOT_SQUIGGLY);
  // At 2 units a step, 3e9 / 2 gives the 1.5 billion points. The generator has to limit the steps,
  // or the string would use up memory.
  SetNumbers(Dict(huge), "QuadPoints", {0, 10, 3e9f, 10, 0, 0, 3e9f, 0});
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), huge));
  const std::string wave = NormalAP(huge);
  // The limit is 4 MiB of content.
  EXPECT_LT(wave.size(), 4u << 20);
  // The shortened wave still ends with its stroke operator, so the path built so far is painted.
  EXPECT_EQ(wave.substr(wave.size() - 2), "S\n");
  // A length that is no number draws only the start of the wave.
  FPDF_ZU_ANNOTATION nan = Create(FPDF_ANNOT_SQUIGGLY);
  // Close to the largest float, about 3.4e38, so squaring or adding such coordinates in float
  // overflows. Generation must still come to an end and report success.
  SetNumbers(Dict(nan), "QuadPoints", {0, 10, 3e38f, 10, 0, 0, -3e38f, 0});
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), nan));
}

TEST_F(AppearanceTest, HighlightFollowsRotatedQuadrilaterals) {
  FPDF_ZU_ANNOTATION rotated = Create(FPDF_ANNOT_HIGHLIGHT);
  // Corners in stored order: upper left (0, 10), upper right (10, 12), lower left (2, 0), lower
  // right (12, 2).
  SetNumbers(Dict(rotated), "QuadPoints", {0, 10, 10, 12, 2, 0, 12, 2});
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), rotated));
  // The path goes around the outline: lower left, lower right, upper right, upper left. Joining
  // the points in stored order would cross over and fill a bow tie. Without a C entry the colour
  // is yellow.
  EXPECT_EQ(NormalAP(rotated), "/GS gs 1 1 0 rg\n2 0 m 12 2 l 10 12 l 0 10 l h f\n");
  CPDF_Stream* stream = NormalStream(rotated);
  // The smallest and largest coordinates over the four corners, as no single pair of opposite
  // corners spans a tilted shape.
  EXPECT_EQ(stream->GetDict()->GetRectFor("BBox"), CFX_FloatRect(0, 0, 12, 12));
  // Multiply darkens what lies below instead of covering it, so the text stays readable under the
  // colour.
  EXPECT_EQ(stream->GetDict()
                ->GetDictFor("Resources")
                ->GetDictFor("ExtGState")
                ->GetDictFor("GS")
                ->GetNameFor("BM"),
            "Multiply");

  // Without QuadPoints generation still succeeds, but the content only sets the state and the
  // colour, with no path, and the box is empty.
  FPDF_ZU_ANNOTATION bare = Create(FPDF_ANNOT_HIGHLIGHT);
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), bare));
  EXPECT_EQ(NormalAP(bare), "/GS gs 1 1 0 rg\n");
  EXPECT_EQ(NormalStream(bare)->GetDict()->GetRectFor("BBox"), CFX_FloatRect());
}

TEST_F(AppearanceTest, InkGrowsItsRectangleOnceForItsWidth) {
  FPDF_ZU_ANNOTATION ink = Create(FPDF_ANNOT_INK);
  SetRect(ink, 10, 5, 30, 20);  // the bounds of the stroke
  CPDF_Array* stroke = Dict(ink)->SetNewFor<CPDF_Array>("InkList")->AppendNew<CPDF_Array>();
  for (float v : {10.f, 20.f, 30.f, 5.f})
    stroke->AppendNew<CPDF_Number>(v);
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), ink));
  // Caps and joins are round (1 J 1 j). The first point is written twice, as the start of the path
  // and again as its first line.
  EXPECT_EQ(NormalAP(ink), "/GS gs 0 0 0 RG\n1 w 1 J 1 j 10 20 m 10 20 l 30 5 l S\n");
  // Half the default width of 1 on each side, because strokes that touch the edge of Rect would
  // otherwise be cut along it.
  const CFX_FloatRect grown(9.5f, 4.5f, 30.5f, 20.5f);
  EXPECT_EQ(Dict(ink)->GetRectFor("Rect"), grown);
  // Regenerating, once or twice, leaves the rectangle that the first generation gave.
  for (int i = 0; i < 2; ++i) {
    // The rectangle is extended only as far as the strokes need. Adding half a width on every run
    // would make it creep outwards each time.
    EXPECT_TRUE(FPDFAnnotDict_RegenerateAP(doc_.get(), ink));
    EXPECT_EQ(Dict(ink)->GetRectFor("Rect"), grown);
  }
  // A rectangle that holds the strokes with room to spare stays; a wider line grows it
  // where the strokes come nearer than half the width.
  SetRect(ink, 0, 0, 40, 40);
  // Half of 12 is 6. The strokes span 10 to 30 by 5 to 20, so they need 4 to 36 by -1 to 26. Only
  // the bottom goes beyond 0 to 40, hence the -1 below.
  ASSERT_TRUE(FPDFAnnotDict_SetBorderWidth(ink, 12));
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(FPDFAnnotDict_RegenerateAP(doc_.get(), ink));
    EXPECT_EQ(Dict(ink)->GetRectFor("Rect"), CFX_FloatRect(0, -1, 40, 40));
  }

  // Without strokes or without width nothing is drawn and the mark is not written.
  FPDF_ZU_ANNOTATION empty = Create(FPDF_ANNOT_INK);
  // This ink annotation has no InkList. The call reports failure and leaves the dictionary without
  // AP or mark, so a later call can try again once there are strokes.
  EXPECT_FALSE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), empty));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(empty, "AP"));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(empty, "ZUPDF_HasGeneratedAP"));
}

TEST_F(AppearanceTest, RegenerationRewritesTheSameStream) {
  FPDF_ZU_ANNOTATION circle = Create(FPDF_ANNOT_CIRCLE);
  SetRect(circle, 0, 0, 100, 50);
  ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), circle));
  // Kept as a number so that the stream can be recognised after it has been rewritten.
  const uint32_t objnum = NormalStream(circle)->GetObjNum();
  const std::string before = NormalAP(circle);
  // Stands in for a stream that was compressed. Regeneration writes plain text, so it has to drop
  // the Filter entry; otherwise a reader would try to inflate text that is not compressed.
  NormalStream(circle)->GetDict()->SetNewFor<CPDF_Name>("Filter", "FlateDecode");

  // Changes C although the annotation already has an appearance. The stream shows the old colour
  // until it is regenerated.
  ASSERT_TRUE(FPDFAnnotDict_SetColorIgnoringAP(circle, FPDFANNOT_COLORTYPE_Color, 0, 0, 255, 255));
  ASSERT_TRUE(FPDFAnnotDict_RegenerateAP(doc_.get(), circle));
  // The stream keeps its object number, so the reference in AP stays as it is and no outdated
  // stream is left in the document.
  EXPECT_EQ(NormalStream(circle)->GetObjNum(), objnum);
  EXPECT_FALSE(NormalStream(circle)->GetDict()->KeyExist("Filter"));
  const std::string after = NormalAP(circle);
  EXPECT_NE(after, before);
  // Searching backwards from position 0 tests for a prefix. The path starts at the top middle of
  // the 100 by 50 rectangle, lowered by half the line width: 50 49.5.
  EXPECT_EQ(after.rfind("/GS gs 0 0 1 RG\n1 w 50 49.5 m\n", 0), 0u) << after;

  // Generating, unlike regenerating, makes a new stream object.
  Dict(circle)->RemoveFor("AP");
  ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), circle));
  // With AP gone there is no stream to reuse, so a different object number appears.
  EXPECT_NE(NormalStream(circle)->GetObjNum(), objnum);
}

TEST_F(AppearanceTest, RegenerationNeedsANormalStream) {
  FPDF_ZU_ANNOTATION square = Create(FPDF_ANNOT_SQUARE);
  SetRect(square, 0, 0, 10, 10);
  // Sets the mark by hand, so that the refusal below is due to the shape of AP/N and not to an
  // unmarked appearance.
  ASSERT_TRUE(FPDFAnnotDict_SetHasGeneratedAP(doc_.get(), square));
  // AP/N is a dictionary of states: nothing is written.
  CPDF_Dictionary* states =
      Dict(square)->SetNewFor<CPDF_Dictionary>("AP")->SetNewFor<CPDF_Dictionary>("N");
  // One entry of known content: the same dictionary with size 1 afterwards shows that nothing was
  // replaced or added.
  states->SetNewFor<CPDF_Name>("Marker", "x");
  EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(doc_.get(), square));
  EXPECT_EQ(Dict(square)->GetDictFor("AP")->GetDictFor("N"), states);
  EXPECT_EQ(states->size(), 1u);
}

// An appearance that came with the file is never regenerated, whatever changes.
TEST(AppearanceFromFileTest, IsNeverRegenerated) {
  // Built as a file, not through the API, so that the annotation arrives with an appearance and
  // without the mark.
  testpdf::Builder b = OnePage("/Annots [4 0 R]");
  b.Object(4, "<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /AP << /N 5 0 R >> >>");
  b.Stream(5, "/Type /XObject /Subtype /Form /BBox [10 10 60 60]", "0 1 0 rg 10 10 50 50 re f");
  MemDoc doc(b.Build());
  FPDF_ZU_ANNOTATION square = FPDFDoc_GetPageAnnot(doc.get(), 0, 0);
  ASSERT_TRUE(square);
  const std::string original = NormalAP(square);

  // The plain setter refuses while an appearance from the file is present, since a new C would not
  // show in it. It writes nothing, so C stays absent.
  EXPECT_FALSE(FPDFAnnotDict_SetColor(square, FPDFANNOT_COLORTYPE_Color, 255, 0, 0, 255));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(square, "C"));
  // This variant writes the value regardless. The width and rectangle setters below also succeed,
  // so the values now differ from what the stream draws.
  EXPECT_TRUE(FPDFAnnotDict_SetColorIgnoringAP(square, FPDFANNOT_COLORTYPE_Color, 255, 0, 0, 255));
  EXPECT_TRUE(FPDFAnnotDict_SetBorderWidth(square, 5));
  // The order is left, top, right, bottom: a rectangle from 0 to 100 both ways.
  const FS_RECTF wider = {0, 100, 100, 0};
  EXPECT_TRUE(FPDFAnnotDict_SetRect(square, &wider));
  // Neither the explicit call nor the generating one touches an appearance without the mark.
  EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(doc.get(), square));
  EXPECT_FALSE(FPDFAnnotDict_HasGeneratedAP(doc.get(), square));
  // Drawing can generate appearances too, so the page is drawn before the content is compared with
  // the original.
  EXPECT_GT(InkedPixels(doc.get(), 0, 0, 0, 100, 100, true), 0);
  EXPECT_EQ(NormalAP(square), original);
  EXPECT_FALSE(FPDFAnnotDict_HasKey(square, "ZUPDF_HasGeneratedAP"));

  // Once marked as generated it follows its values.
  EXPECT_TRUE(FPDFAnnotDict_SetHasGeneratedAP(doc.get(), square));
  // The mark alone makes the difference: the same call that failed above now replaces the file's
  // stream with one built from the red colour, the width 5 and the larger rectangle.
  EXPECT_TRUE(FPDFAnnotDict_RegenerateAP(doc.get(), square));
  EXPECT_NE(NormalAP(square), original);
}

TEST_F(AppearanceTest, HiddenAnnotationGetsItsAppearanceWhenShownAndDrawn) {
  FPDF_ZU_ANNOTATION square = Create(FPDF_ANNOT_SQUARE);
  SetRect(square, 300, 500, 400, 600);
  // Flag value 2 is the Hidden bit.
  FPDFAnnotDict_SetFlags(square, 2);
  // A hidden annotation is skipped while drawing, and the skip must leave no trace: no AP and no
  // mark in the dictionary.
  EXPECT_EQ(InkedPixels(doc_.get(), 0, 300, 500, 400, 600, true), 0);
  EXPECT_FALSE(FPDFAnnotDict_HasKey(square, "AP"));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(square, "ZUPDF_HasGeneratedAP"));

  FPDFAnnotDict_SetFlags(square, 0);
  // Nothing asked for an appearance here except the drawing itself, which generates it on first
  // use once the annotation can be seen.
  EXPECT_GT(InkedPixels(doc_.get(), 0, 300, 500, 400, 600, true), 0);
  int generated = 0;
  EXPECT_TRUE(FPDFAnnotDict_GetBooleanValue(square, "ZUPDF_HasGeneratedAP", &generated));
  EXPECT_EQ(generated, 1);
}

TEST_F(AppearanceTest, SubtypesWithoutGeneratorGetNone) {
  // A caret cannot be made with the create call, so it has to come from a file.
  testpdf::Builder b = OnePage("/Annots [4 0 R]");
  b.Object(4, "<< /Type /Annot /Subtype /Caret /Rect [10 10 60 60] >>");
  MemDoc doc(b.Build());
  FPDF_ZU_ANNOTATION caret = FPDFDoc_GetPageAnnot(doc.get(), 0, 0);
  // No generator exists for this subtype. The call fails and writes neither AP nor mark, as with
  // an ink annotation without strokes.
  EXPECT_FALSE(FPDFAnnotDict_HasGeneratedAP(doc.get(), caret));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(caret, "AP"));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(caret, "ZUPDF_HasGeneratedAP"));
}

TEST(QuadRectTest, CoversTheWholeQuadrilateral) {
  auto array = pdfium::MakeRetain<CPDF_Array>();
  // The same tilted shape as in the highlight test. Lower left (2, 0) and upper right (10, 12)
  // alone would give 2 to 10 across and cut off both sides; all four corners give 0 to 12.
  for (float v : {0.f, 10.f, 10.f, 12.f, 2.f, 0.f, 12.f, 2.f})
    array->AppendNew<CPDF_Number>(v);
  // The second argument picks the quadrilateral, here the first.
  EXPECT_EQ(CPDF_Annot::RectFromQuadPointsArray(array.Get(), 0), CFX_FloatRect(0, 0, 12, 12));
}

}  // namespace

namespace {

// The path starts at the right end of the top edge and runs down the right side, along the bottom
// and up the left. Each corner is one curve whose control points lie half a radius from the
// corner.
TEST(RoundedRectangleTest, PathClampsRadiiAndRunsClockwise) {
  struct Case {
    CFX_FloatRect rect;
    float rx, ry;
    const char* path;
  };
  // In the first case the top edge ends at 20 - 4 = 16, and the control points 18 10 and 20 8 lie
  // 2 from the corner. In the second the rectangle is first put in order as 0 0 20 10; the radius
  // 50 is then cut to half the width, 10, so the top and bottom edges shrink to points, while the
  // vertical radius 1 stays.
  const Case cases[] = {
      {{0, 0, 20, 10},
       4,
       4,
       "16 10 m 18 10 20 8 20 6 c 20 4 l 20 2 18 0 16 0 c 4 0 l 2 0 0 2 0 4 c 0 6 l "
       "0 8 2 10 4 10 c h "},
      // Not normalised, and radii beyond half the size.
      {{20, 10, 0, 0},
       50,
       1,
       "10 10 m 15 10 20 9.5 20 9 c 20 1 l 20 0.5 15 0 10 0 c 10 0 l 5 0 0 0.5 0 1 c 0 9 l "
       "0 9.5 5 10 10 10 c h "},
      // No radius: the corners are points.
      {{0, 0, 20, 10},
       0,
       0,
       "20 10 m 20 10 20 10 20 10 c 20 0 l 20 0 20 0 20 0 c 0 0 l 0 0 0 0 0 0 c 0 10 l "
       "0 10 0 10 0 10 c h "},
      {{1.5f, 2.5f, 11.5f, 6.5f},
       1,
       0.5f,
       "10.5 6.5 m 11 6.5 11.5 6.25 11.5 6 c 11.5 3 l 11.5 2.75 11 2.5 10.5 2.5 c 2.5 2.5 l "
       "2 2.5 1.5 2.75 1.5 3 c 1.5 6 l 1.5 6.25 2 6.5 2.5 6.5 c h "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Compares the exact text, so the number format and the trailing space after h count as well.
    EXPECT_EQ(zu_annot_ap::GetRoundedRectanglePath(c.rect, c.rx, c.ry), c.path);
  }
}

}  // namespace
