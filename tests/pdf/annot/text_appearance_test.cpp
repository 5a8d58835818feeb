// Generated normal appearances of text notes: the sixteen icons and the default, the
// note's colour, the fixed 20 by 20 square and regeneration.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfdoc/cpdf_annot.h"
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

const char* const kIconNames[] = {
    "Note",         "Comment", "Check",   "Circle",       "Cross",     "CrossHairs",
    "Help",         "Insert",  "Key",     "NewParagraph", "Paragraph", "RightArrow",
    "RightPointer", "Star",    "UpArrow", "UpLeftArrow",
};

const char kFrame[] = "/GS gs 1 1 0 rg\n0 0 0 RG\n1 w\nq 1 0 0 1 100 100 cm ";

FS_RECTF RectOf(FPDF_ZU_ANNOTATION annot) {
  FS_RECTF rect = {};
  EXPECT_TRUE(FPDFAnnotDict_GetRect(annot, &rect));
  return rect;
}

void ExpectIconSquare(FPDF_ZU_ANNOTATION annot) {
  const FS_RECTF rect = RectOf(annot);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.bottom, 100);
  EXPECT_EQ(rect.right, 120);
  EXPECT_EQ(rect.top, 120);
}

class TextAppearanceTest : public ::testing::Test {
 protected:
  TextAppearanceTest() : doc_(OnePage().Build()) {}
  // A note on [100 100 300 200] with icon |name| (none for null); no appearance yet.
  FPDF_ZU_ANNOTATION Note(const char* name) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(doc_.get(), 0, FPDF_ANNOT_TEXT);
    EXPECT_TRUE(annot);
    const FS_RECTF rect = {100, 200, 300, 100};
    EXPECT_TRUE(FPDFAnnotDict_SetRect(annot, &rect));
    if (name) {
      EXPECT_TRUE(FPDFAnnotDict_SetIcon(annot, name));
    }
    return annot;
  }
  MemDoc doc_;
};

// Every icon is drawn in the frame, in the note's square, differently from every other,
// and only there on the page.
TEST_F(TextAppearanceTest, EveryIconIsDrawnInTheSquareAtTheLowerLeftCorner) {
  std::set<std::string> contents;
  for (const char* name : kIconNames) {
    SCOPED_TRACE(name);
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ANNOTATION note = FPDFDoc_CreatePageAnnot(doc.get(), 0, FPDF_ANNOT_TEXT);
    const FS_RECTF rect = {100, 200, 300, 100};
    ASSERT_TRUE(FPDFAnnotDict_SetRect(note, &rect));
    ASSERT_TRUE(FPDFAnnotDict_SetIcon(note, name));
    ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc.get(), note));
    ExpectIconSquare(note);
    const std::string content = NormalAP(note);
    EXPECT_EQ(content.rfind(kFrame, 0), 0u) << content;
    EXPECT_EQ(content.back(), 'Q');
    EXPECT_NE(content.find(" B "), std::string::npos);
    EXPECT_TRUE(contents.insert(content).second) << "drawn like another icon";
    CPDF_Dictionary* stream = NormalStream(note)->GetDict();
    EXPECT_EQ(stream->GetRectFor("BBox"), CFX_FloatRect(100, 100, 120, 120));
    EXPECT_EQ(stream->GetDictFor("Resources")
                  ->GetDictFor("ExtGState")
                  ->GetDictFor("GS")
                  ->GetNameFor("BM"),
              "Normal");

    EXPECT_GT(InkedPixels(doc.get(), 0, 100, 100, 120, 120, true), 20);
    EXPECT_EQ(InkedPixels(doc.get(), 0, 121, 100, 300, 200, true), 0);
    EXPECT_EQ(InkedPixels(doc.get(), 0, 100, 121, 300, 200, true), 0);
    EXPECT_EQ(InkedPixels(doc.get(), 0, 100, 100, 120, 120, false), 0);
  }
  EXPECT_EQ(contents.size(), 16u);
}

TEST_F(TextAppearanceTest, IconContents) {
  FPDF_ZU_ANNOTATION insert = Note("Insert");
  ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), insert));
  EXPECT_EQ(NormalAP(insert), std::string(kFrame) +
                                  "1 J\n      1 j\n      4 M \n      19 1 m 1 1 l 10 19 l h\n"
                                  "      19 1 m B \n      Q");

  // The plus of the cross hairs is filled in the note's colour again, over the white.
  FPDF_ZU_ANNOTATION cross_hairs = Note("CrossHairs");
  SetNumbers(Dict(cross_hairs), "C", {0, 0, 1});
  ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), cross_hairs));
  const std::string content = NormalAP(cross_hairs);
  EXPECT_EQ(content.rfind("/GS gs 0 0 1 rg\n0 0 0 RG\n1 w\n", 0), 0u);
  const size_t white = content.find("1 1 1 rg");
  const size_t plus = content.find("0 0 1 rg\n0 j\n      9 5 m 11 5 l 11 9 l");
  ASSERT_NE(white, std::string::npos);
  ASSERT_NE(plus, std::string::npos);
  EXPECT_LT(white, plus);
  const std::string end = "9 5 m B \n      Q";
  EXPECT_EQ(content.substr(content.size() - end.size()), end);

  // The icons with white inner parts.
  for (const char* name : {"Circle", "CrossHairs", "Help", "Key"}) {
    SCOPED_TRACE(name);
    FPDF_ZU_ANNOTATION note = Note(name);
    ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), note));
    EXPECT_NE(NormalAP(note).find("1 1 1 rg"), std::string::npos);
  }
  // The star is drawn flipped.
  FPDF_ZU_ANNOTATION star = Note("Star");
  ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), star));
  EXPECT_NE(NormalAP(star).find("4 M 1 0 0 -1 0 0 cm \n      15.75 -1.168 m"), std::string::npos);
}

TEST_F(TextAppearanceTest, UnknownAndMissingNamesDrawTheNote) {
  FPDF_ZU_ANNOTATION note = Note("Note");
  FPDF_ZU_ANNOTATION unknown = Note("Foo");
  FPDF_ZU_ANNOTATION lower_case = Note("note");
  FPDF_ZU_ANNOTATION missing = Note(nullptr);
  FPDF_ZU_ANNOTATION as_string = Note(nullptr);
  SetNumbers(Dict(as_string), "Name", {1});  // not a name at all
  for (FPDF_ZU_ANNOTATION a : {note, unknown, lower_case, missing, as_string})
    ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), a));
  const std::string expected = NormalAP(note);
  EXPECT_NE(expected.find("17.5 0.5 m 2.5 0.5 l 2.5 16 l 6 19.5 l 17.5 19.5 l h"),
            std::string::npos);
  for (FPDF_ZU_ANNOTATION a : {unknown, lower_case, missing, as_string})
    EXPECT_EQ(NormalAP(a), expected);
}

TEST_F(TextAppearanceTest, FilledInTheNoteColourAndAlwaysStrokedBlack) {
  FPDF_ZU_ANNOTATION blue = Note("Check");
  SetNumbers(Dict(blue), "C", {0, 0, 1});
  FPDF_ZU_ANNOTATION grey = Note("Check");
  SetNumbers(Dict(grey), "C", {0.25f});
  FPDF_ZU_ANNOTATION cmyk = Note("Check");
  SetNumbers(Dict(cmyk), "C", {0, 1, 0, 0});
  FPDF_ZU_ANNOTATION empty = Note("Check");
  Dict(empty)->SetNewFor<CPDF_Array>("C");
  for (FPDF_ZU_ANNOTATION a : {blue, grey, cmyk, empty})
    ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), a));
  EXPECT_EQ(NormalAP(blue).rfind("/GS gs 0 0 1 rg\n0 0 0 RG\n1 w\n", 0), 0u);
  EXPECT_EQ(NormalAP(grey).rfind("/GS gs 0.25 g\n0 0 0 RG\n1 w\n", 0), 0u);
  EXPECT_EQ(NormalAP(cmyk).rfind("/GS gs 0 1 0 0 k\n0 0 0 RG\n1 w\n", 0), 0u);
  // An empty colour array is transparent: no fill colour is written.
  EXPECT_EQ(NormalAP(empty).rfind("/GS gs 0 0 0 RG\n1 w\n", 0), 0u);
}

TEST_F(TextAppearanceTest, RegenerationFollowsColourIconAndPlace) {
  FPDF_ZU_ANNOTATION note = Note("Comment");
  ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), note));
  const uint32_t objnum = NormalStream(note)->GetObjNum();

  ASSERT_TRUE(FPDFAnnotDict_SetColorIgnoringAP(note, FPDFANNOT_COLORTYPE_Color, 0, 0, 255, 128));
  ASSERT_TRUE(FPDFAnnotDict_SetIcon(note, "Key"));
  const FS_RECTF moved = {50, 80, 60, 30};  // any size: the icon keeps its own
  ASSERT_TRUE(FPDFAnnotDict_SetRect(note, &moved));
  ASSERT_TRUE(FPDFAnnotDict_RegenerateAP(doc_.get(), note));
  EXPECT_EQ(NormalStream(note)->GetObjNum(), objnum);
  const std::string content = NormalAP(note);
  EXPECT_EQ(content.rfind("/GS gs 0 0 1 rg\n0 0 0 RG\n1 w\nq 1 0 0 1 50 30 cm ", 0), 0u) << content;
  EXPECT_NE(content.find("10.3 11.5 m 19 11.5 l"), std::string::npos);
  const FS_RECTF rect = RectOf(note);
  EXPECT_EQ(rect.left, 50);
  EXPECT_EQ(rect.bottom, 30);
  EXPECT_EQ(rect.right, 70);
  EXPECT_EQ(rect.top, 50);
  CPDF_Dictionary* stream = NormalStream(note)->GetDict();
  EXPECT_EQ(stream->GetRectFor("BBox"), CFX_FloatRect(50, 30, 70, 50));
  EXPECT_FLOAT_EQ(stream->GetDictFor("Resources")
                      ->GetDictFor("ExtGState")
                      ->GetDictFor("GS")
                      ->GetNumberFor("ca"),
                  128 / 255.f);
  EXPECT_GT(InkedPixels(doc_.get(), 0, 50, 30, 70, 50, true), 0);
  EXPECT_EQ(InkedPixels(doc_.get(), 0, 100, 100, 120, 120, true), 0);

  // Saved and reopened, it is still regenerated.
  std::unique_ptr<MemDoc> reopened = doc_.SaveAndReopen();
  FPDF_ZU_ANNOTATION back = FPDFDoc_GetPageAnnot(reopened->get(), 0, 0);
  ASSERT_TRUE(back);
  EXPECT_EQ(NormalAP(back), content);
  ASSERT_TRUE(FPDFAnnotDict_SetColorIgnoringAP(back, FPDFANNOT_COLORTYPE_Color, 255, 0, 0, 255));
  ASSERT_TRUE(FPDFAnnotDict_RegenerateAP(reopened->get(), back));
  EXPECT_EQ(NormalAP(back).rfind("/GS gs 1 0 0 rg\n", 0), 0u);
}

TEST_F(TextAppearanceTest, RegenerationWithoutAStreamStillFitsTheSquare) {
  FPDF_ZU_ANNOTATION note = Note("Help");
  CPDF_Dictionary* states =
      Dict(note)->SetNewFor<CPDF_Dictionary>("AP")->SetNewFor<CPDF_Dictionary>("N");
  ASSERT_TRUE(FPDFAnnotDict_SetHasGeneratedAP(doc_.get(), note));
  EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(doc_.get(), note));
  ExpectIconSquare(note);
  EXPECT_EQ(Dict(note)->GetDictFor("AP")->GetDictFor("N"), states);
  EXPECT_EQ(states->size(), 0u);
}

// A note whose appearance came with the file keeps it and its rectangle, whatever changes.
TEST(TextAppearanceFromFileTest, IsNeverRegenerated) {
  testpdf::Builder b = OnePage("/Annots [4 0 R]");
  b.Object(4,
           "<< /Type /Annot /Subtype /Text /Rect [10 10 60 60] /Name /Comment /C [1 0 0] "
           "/AP << /N 5 0 R >> >>");
  b.Stream(5, "/Type /XObject /Subtype /Form /BBox [10 10 60 60]", "0 1 0 rg 10 10 50 50 re f");
  MemDoc doc(b.Build());
  FPDF_ZU_ANNOTATION note = FPDFDoc_GetPageAnnot(doc.get(), 0, 0);
  ASSERT_TRUE(note);
  const std::string original = NormalAP(note);

  EXPECT_FALSE(FPDFAnnotDict_SetColor(note, FPDFANNOT_COLORTYPE_Color, 0, 0, 255, 255));
  EXPECT_TRUE(FPDFAnnotDict_SetColorIgnoringAP(note, FPDFANNOT_COLORTYPE_Color, 0, 0, 255, 255));
  EXPECT_TRUE(FPDFAnnotDict_SetIcon(note, "Star"));
  EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(doc.get(), note));
  EXPECT_FALSE(FPDFAnnotDict_HasGeneratedAP(doc.get(), note));
  EXPECT_GT(InkedPixels(doc.get(), 0, 10, 10, 60, 60, true), 2000);  // the file's square
  EXPECT_EQ(NormalAP(note), original);
  EXPECT_FALSE(FPDFAnnotDict_HasKey(note, "ZUPDF_HasGeneratedAP"));
  const FS_RECTF rect = RectOf(note);
  EXPECT_EQ(rect.right, 60);
  EXPECT_EQ(rect.top, 60);
}

// A hidden note gets no appearance until it is shown.
TEST_F(TextAppearanceTest, HiddenNoteGetsNone) {
  FPDF_ZU_ANNOTATION note = Note("Star");
  ASSERT_TRUE(FPDFAnnotDict_SetFlags(note, 2));
  EXPECT_FALSE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), note));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(note, "AP"));
  EXPECT_EQ(RectOf(note).right, 300);
  EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(doc_.get(), note));
}

}  // namespace
