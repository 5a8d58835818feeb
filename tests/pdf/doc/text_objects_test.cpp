// Text objects and fonts: editing text in several scripts with embedded system fonts,
// item ranges, origin moves and copies, fonts found by their identifier, and what a
// save keeps of them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/page/cpdf_textobject.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_text.h"
#include "tests/pdf/common/qpdf_check.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/page_content_util.h"
#include "tests/pdf/doc/system_fonts.h"
#include "tests/pdf/doc/utf16_text.h"

namespace {

using pagecontent::ContentsArray;
using pagecontent::Doc;
using pagecontent::Save;

// Builds text objects and fonts through the public API and checks them in three ways: by return
// values, by looking at the engine's own objects behind the handles, and by reading the page
// again, often after a save. TextAt makes an object that belongs to the caller until it is
// inserted into a page; one that never is inserted must be destroyed. Inserted objects reach the
// file only after FPDFPage_GenerateContent, which has to come before Save. Font handles from Embed
// or a search are each closed once, while their document is still open.
FPDF_WIDESTRING W(const std::u16string& s) {
  return reinterpret_cast<FPDF_WIDESTRING>(s.c_str());
}

std::u16string PageText(FPDF_PAGE page) {
  FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
  const int count = FPDFText_CountChars(text);
  // FPDFText_GetText writes a terminating zero after the characters, so the buffer has room for
  // one more, which the resize below drops again. A page without text gives an empty string.
  std::u16string out(count + 1, u'\0');
  FPDFText_GetText(text, 0, count, reinterpret_cast<unsigned short*>(&out[0]));
  out.resize(count);
  FPDFText_ClosePage(text);
  return out;
}

// The stream's bytes as stored, filters not applied.
std::string RawData(const CPDF_Stream* stream) {
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  // Reading without decoding makes a stream that was merely compressed anew count as changed,
  // although its drawing operators would be the same.
  acc->LoadAllDataRaw();
  return std::string(reinterpret_cast<const char*>(acc->GetData()), acc->GetSize());
}

// The identifier goes in with its length, so it may contain a zero byte. The 1 asks for a
// composite font, seen as /Type0 in the dictionary, which can address more than 256 glyphs.
FPDF_FONT Embed(FPDF_DOCUMENT doc, const std::string& data, const std::string& id) {
  return FPDFText_LoadFont(doc, reinterpret_cast<const uint8_t*>(data.data()),
                           static_cast<uint32_t>(data.size()), FPDF_FONT_TRUETYPE, 1, id.data(),
                           static_cast<int>(id.size()));
}

// A text object in |font| at (x, y) holding |segments| (as one run when one).
FPDF_PAGEOBJECT TextAt(FPDF_DOCUMENT doc,
                       FPDF_FONT font,
                       float x,
                       float y,
                       const std::vector<std::u16string>& segments,
                       const std::vector<float>& kernings = {}) {
  FPDF_PAGEOBJECT text = FPDFPageObj_CreateTextObj(doc, font, 12);
  std::vector<FPDF_WIDESTRING> ptrs;
  // The pointers lead into the caller's strings, which live until this function returns.
  for (const auto& s : segments)
    ptrs.push_back(W(s));
  // A kerning amount stands between two neighbouring segments, so n segments take n - 1 amounts. A
  // null pointer makes them all 0.
  EXPECT_TRUE(FPDFTextObj_SetSegments(text, static_cast<int>(ptrs.size()), ptrs.data(),
                                      kernings.empty() ? nullptr : kernings.data()));
  // A new text object sits at the origin, so this translation puts its start at (x, y).
  FPDFPageObj_Transform(text, 1, 0, 0, 1, x, y);
  return text;
}

// Kept as a constant because the tests compare the stream byte for byte with what went in.
const char kUntouched[] = "0 0 1 rg 10 10 30 30 re f";

// Stream 0 draws a rectangle and stays untouched; stream 1 holds Latin text in
// Helvetica.
std::string TwoStreamPage() {
  return pagecontent::PageWithStreams(
      {kUntouched, "BT /F1 12 Tf 20 180 Td (Hello) Tj ET"},
      "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>");
}

// Edits a page in several scripts, saves and reopens it, replaces one text and saves again. Stream
// 0 is checked after each round, since only the stream holding changed objects may be rewritten.
TEST(TextEditing, ScriptsSurviveSaveAndUntouchedStreamsKeepTheirBytes) {
  const std::string dejavu = systemfonts::FontData("DejaVu Sans");
  const std::string cjk = systemfonts::FontData("WenQuanYi Zen Hei");
  ASSERT_FALSE(dejavu.empty());
  ASSERT_FALSE(cjk.empty());

  Doc d(TwoStreamPage());
  ASSERT_TRUE(d.page);
  // Latin: the page's own Helvetica text changed in place, and Latin with accents in an
  // embedded face.
  FPDF_PAGEOBJECT hello = FPDFPage_GetObject(d.page, 1);
  // Object 0 is the rectangle of stream 0, and object 1 is the text of stream 1.
  ASSERT_EQ(FPDFPageObj_GetType(hello), FPDF_PAGEOBJ_TEXT);
  const std::u16string latin = u"Hallo Welt";
  const FPDF_WIDESTRING latinSeg[] = {W(latin)};
  ASSERT_TRUE(FPDFTextObj_SetSegments(hello, 1, latinSeg, nullptr));
  FPDFPageObj_Transform(hello, 1, 0, 0, 1, 0, 0);

  FPDF_FONT sans = Embed(d.doc, dejavu, "dejavu-sans");
  FPDF_FONT han = Embed(d.doc, cjk, "cjk");
  ASSERT_TRUE(sans);
  ASSERT_TRUE(han);
  const std::u16string accents = u"Grüße aus Köln, déjà vu";
  const std::u16string greek = u"Καλημέρα κόσμε";
  const std::u16string cyrillic = u"Привет, мир";
  const std::u16string chinese = u"你好世界";
  FPDFPage_InsertObject(d.page, TextAt(d.doc, sans, 20, 160, {accents}), 1);
  FPDFPage_InsertObject(d.page, TextAt(d.doc, sans, 20, 140, {greek}), 0);
  FPDFPage_InsertObject(d.page, TextAt(d.doc, sans, 20, 120, {cyrillic}), 0);
  FPDFPage_InsertObject(d.page, TextAt(d.doc, han, 20, 90, {chinese}), 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(d.page, 0));
  CPDF_Stream* stream0 = ContentsArray(d.Page())->GetStreamAt(0);
  EXPECT_EQ(RawData(stream0), kUntouched);
  // Remembered so that the reopened file can show that the stream kept its object number as well
  // as its bytes.
  const uint32_t stream0Num = stream0->GetObjNum();

  const std::string saved = Save(d.doc);
  EXPECT_EQ(testpdf::QpdfCheck(saved), 0);
  FPDFFont_Close(sans);
  FPDFFont_Close(han);

  Doc reopened(saved);
  ASSERT_TRUE(reopened.page);
  const std::u16string text = PageText(reopened.page);
  // Searches for each text on its own, because the page text also contains the other lines and the
  // breaks between them.
  for (const std::u16string* s : {&latin, &accents, &greek, &cyrillic, &chinese})
    EXPECT_NE(text.find(*s), std::u16string::npos) << testpdf::Utf8(*s);
  CPDF_Stream* again0 = ContentsArray(reopened.Page())->GetStreamAt(0);
  EXPECT_EQ(again0->GetObjNum(), stream0Num);
  EXPECT_EQ(pagecontent::StreamData(again0), kUntouched);

  // The face was saved as the subset of the glyphs drawn: not found by its identifier for
  // new text, which needs others. Embedded again under it, it writes the new Greek text in
  // place of the old; the untouched stream keeps its bytes.
  EXPECT_EQ(FPDFText_FindFontById(reopened.doc, "dejavu-sans", 11), nullptr);
  FPDF_FONT found = Embed(reopened.doc, dejavu, "dejavu-sans");
  ASSERT_TRUE(found);
  FPDF_PAGEOBJECT greekObj = nullptr;
  // The saved fonts still carry their identifier, so it narrows the search to the three DejaVu
  // texts. Their lengths of 23, 14 and 11 characters then single out the Greek one.
  for (int i = 0; i < FPDFPage_CountObjects(reopened.page); ++i) {
    FPDF_PAGEOBJECT obj = FPDFPage_GetObject(reopened.page, i);
    if (FPDFPageObj_GetType(obj) == FPDF_PAGEOBJ_TEXT &&
        CPDFPageObjectFromFPDFPageObject(obj)->AsText()->GetFont()->GetZuFontId() ==
            "dejavu-sans" &&
        CPDFPageObjectFromFPDFPageObject(obj)->AsText()->CountChars() == greek.size()) {
      greekObj = obj;
    }
  }
  ASSERT_TRUE(greekObj);
  ASSERT_TRUE(FPDFPage_RemoveObject(reopened.page, greekObj));
  // The page no longer owns the object once it is removed, so it is freed here.
  FPDFPageObj_Destroy(greekObj);
  const std::u16string greek2 = u"Γειά σου";
  FPDFPage_InsertObject(reopened.page, TextAt(reopened.doc, found, 20, 140, {greek2}), 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(reopened.page, 0));
  EXPECT_EQ(pagecontent::StreamData(ContentsArray(reopened.Page())->GetStreamAt(0)), kUntouched);
  FPDFFont_Close(found);
  const std::string saved2 = Save(reopened.doc);
  EXPECT_EQ(testpdf::QpdfCheck(saved2), 0);
  Doc third(saved2);
  const std::u16string text2 = PageText(third.page);
  // The new text is there, the old one is gone, and the Chinese text, which the second edit did
  // not touch, came through both saves.
  EXPECT_NE(text2.find(greek2), std::u16string::npos);
  EXPECT_EQ(text2.find(greek), std::u16string::npos);
  EXPECT_NE(text2.find(chinese), std::u16string::npos);
}

// A new document with one empty 200 by 200 page and the standard Helvetica, for tests that need no
// content to begin with.
struct FontDoc {
  FontDoc() {
    doc = FPDF_CreateNewDocument();
    page = FPDFPage_New(doc, 0, 200, 200);
    font = FPDFText_LoadStandardFont(doc, "Helvetica");
  }
  // The font and the page go before the document they belong to.
  ~FontDoc() {
    FPDFFont_Close(font);
    FPDF_ClosePage(page);
    FPDF_CloseDocument(doc);
  }
  // Reaches the engine's text object behind a public handle, for checks the public API has no call
  // for. The pointer is borrowed, and null if the object is not text.
  CPDF_TextObject* Text(FPDF_PAGEOBJECT obj) {
    return CPDFPageObjectFromFPDFPageObject(obj)->AsText();
  }
  FPDF_DOCUMENT doc;
  FPDF_PAGE page;
  FPDF_FONT font;
};

// Items are the characters of a text object plus one marker between neighbouring segments, and
// each counts as one. The test covers how a range is clamped and widened, what a deletion leaves
// behind, and how unsuitable objects are answered.
TEST(TextItems, DeleteItemsRangesAndMarkers) {
  FontDoc f;
  // A, marker, B.
  FPDF_PAGEOBJECT amb = TextAt(f.doc, f.font, 10, 10, {u"A", u"B"});
  ASSERT_EQ(FPDFTextObj_CountItems(amb), 3);
  // A marker occupies a slot among the character codes, with the invalid code in place of a
  // character.
  EXPECT_EQ(f.Text(amb)->GetCharCodes()[1], CPDF_Font::kInvalidCharCode);
  // The positions leave out the first item, so entry 0 belongs to item 1. For a marker the entry
  // holds its kerning amount.
  EXPECT_FLOAT_EQ(f.Text(amb)->GetCharPositions()[0], 0.0f);  // null kernings: amount 0
  // The range is passed by pointer and comes back adjusted: -5 to 100 is cut to 0 to 2 and counts
  // 3 items, while the reversed range 2 to 0 counts none and comes back as it was. A lone marker
  // also counts 0, even with widening allowed on both sides.
  const struct {
    int first, last, extendFirst, extendLast, countOnly;
    int result, newFirst, newLast;
  } cases[] = {
      {1, 1, 1, 1, 1, 0, 1, 1},  // a lone marker
      {2, 2, 1, 0, 1, 2, 1, 2},  // widened over the marker before
      {0, 0, 0, 1, 1, 2, 0, 1},  // widened over the marker after
      {-5, 100, 0, 0, 1, 3, 0, 2}, {2, 0, 0, 0, 1, 0, 2, 0},
  };
  // Each row only counts, so the object still has its three items for the next row; the check
  // after the loop confirms it.
  for (const auto& c : cases) {
    int first = c.first;
    int last = c.last;
    EXPECT_EQ(FPDFTextObj_DeleteItems(amb, &first, &last, c.extendFirst, c.extendLast, c.countOnly),
              c.result)
        << c.first << " " << c.last;
    EXPECT_EQ(first, c.newFirst);
    EXPECT_EQ(last, c.newLast);
  }
  EXPECT_EQ(FPDFTextObj_CountItems(amb), 3);

  // Kerning amounts of markers outside the range stay.
  FPDF_PAGEOBJECT kerned = TextAt(f.doc, f.font, 10, 40, {u"AB", u"CD", u"E"}, {-120, 250});
  // The items are A, B, marker (-120), C, D, marker (250), E.
  ASSERT_EQ(FPDFTextObj_CountItems(kerned), 7);
  // Cleared so that the check after the deletion proves the deletion itself set the flag.
  f.Text(kerned)->SetDirty(false);
  int first = 0;
  int last = 1;
  EXPECT_EQ(FPDFTextObj_DeleteItems(kerned, &first, &last, 0, 0, 0), 2);
  EXPECT_TRUE(f.Text(kerned)->IsDirty());
  ASSERT_EQ(FPDFTextObj_CountItems(kerned), 5);
  const std::vector<uint32_t>& codes = f.Text(kerned)->GetCharCodes();
  // With A and B gone, the marker that followed them is now the first item, and C comes next.
  EXPECT_EQ(codes[0], CPDF_Font::kInvalidCharCode);
  EXPECT_EQ(codes[1], static_cast<uint32_t>('C'));
  EXPECT_EQ(f.Text(kerned)->GetCharPositions().size(), 4u);
  // The five items left have four positions, for items 1 to 4. Entry 2 therefore belongs to item
  // 3, the second marker, whose 250 has not changed.
  EXPECT_FLOAT_EQ(f.Text(kerned)->GetCharPositions()[2], 250.0f);

  int none = 0;
  // A missing range pointer or a null object gives 0 and is no error to the caller.
  EXPECT_EQ(FPDFTextObj_DeleteItems(kerned, nullptr, &none, 0, 0, 1), 0);
  EXPECT_EQ(FPDFTextObj_DeleteItems(nullptr, &none, &none, 0, 0, 1), 0);
  EXPECT_EQ(FPDFTextObj_CountItems(nullptr), 0);
  // A path object is not text: counting gives 0, while moving, cloning and setting segments are
  // refused.
  FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(0, 0, 1, 1);
  EXPECT_EQ(FPDFTextObj_CountItems(rect), 0);
  EXPECT_FALSE(FPDFTextObj_MoveOriginToItem(rect, 1));
  EXPECT_EQ(FPDFTextObj_Clone(rect), nullptr);
  const FPDF_WIDESTRING seg[] = {W(u"x")};
  EXPECT_FALSE(FPDFTextObj_SetSegments(rect, 1, seg, nullptr));
  // None of the three objects was inserted into a page, so they are still the test's to free.
  FPDFPageObj_Destroy(rect);
  FPDFPageObj_Destroy(amb);
  FPDFPageObj_Destroy(kerned);
}

struct Box {
  // Doubles, because FPDFText_GetCharBox writes through double pointers, in this order of left,
  // right, bottom, top.
  double l, r, b, t;
};

// Loads a new text page on each call, so the boxes reflect the page's objects at that moment.
std::vector<Box> CharBoxes(FPDF_PAGE page) {
  FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
  std::vector<Box> boxes;
  for (int i = 0; i < FPDFText_CountChars(text); ++i) {
    Box b;
    // The text page may add blanks and line ends of its own between pieces of text. Splitting an
    // object can therefore change their number, and counting them would upset the comparison by
    // index.
    if (FPDFText_GetUnicode(text, i) == ' ' || FPDFText_GetUnicode(text, i) == '\r' ||
        FPDFText_GetUnicode(text, i) == '\n')
      continue;
    FPDFText_GetCharBox(text, i, &b.l, &b.r, &b.b, &b.t);
    boxes.push_back(b);
  }
  FPDFText_ClosePage(text);
  return boxes;
}

// A size mismatch ends this function before an index can run past the shorter list. The tolerance
// of 0.01 leaves room for rounding in the matrices.
void ExpectSameBoxes(const std::vector<Box>& a, const std::vector<Box>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].l, b[i].l, 0.01) << i;
    EXPECT_NEAR(a[i].r, b[i].r, 0.01) << i;
    EXPECT_NEAR(a[i].b, b[i].b, 0.01) << i;
  }
}

TEST(TextItems, CuttingCharactersKeepsTheOthersInPlace) {
  FontDoc f;
  // Rotated and scaled, so that origin moves go through the text matrix.
  FPDF_PAGEOBJECT text = TextAt(f.doc, f.font, 0, 0, {u"WAVES"});
  FPDFPageObj_Transform(text, 1.2, 0.5, -0.5, 1.2, 30, 40);
  FPDFPage_InsertObject(f.page, text, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(f.page, 0));
  const std::vector<Box> all = CharBoxes(f.page);
  // One box for each of W, A, V, E and S; the later comparisons pick from this list by index.
  ASSERT_EQ(all.size(), 5u);

  // The middle character by the clone procedure.
  FPDF_PAGEOBJECT clone = FPDFTextObj_Clone(text);
  // Cutting out the V takes two objects: the original keeps what stands before it, and the copy
  // keeps what stands after it.
  ASSERT_TRUE(clone);
  // A copy belongs to no content stream yet, which the index -1 expresses.
  EXPECT_EQ(CPDFPageObjectFromFPDFPageObject(clone)->GetContentStream(), -1);
  int first = 2;
  int last = 4;
  // Takes V, E and S off the original, leaving W and A where they are.
  ASSERT_EQ(FPDFTextObj_DeleteItems(text, &first, &last, 0, 0, 0), 3);
  // Placed directly after the original, so the copy keeps its turn in the painting order.
  FPDFPage_InsertObjectAfter(f.page, nullptr, clone, text, 0);
  // Must come before the leading items are deleted. The origin moves to where the E stands, so
  // that E and S stay put when W, A and V in front of them go; otherwise the E would be drawn
  // where the W was.
  ASSERT_TRUE(FPDFTextObj_MoveOriginToItem(clone, 3));
  first = 0;
  last = 2;
  ASSERT_EQ(FPDFTextObj_DeleteItems(clone, &first, &last, 0, 0, 0), 3);
  ASSERT_TRUE(FPDFPage_GenerateContent(f.page, 0));
  ASSERT_EQ(FPDFPage_CountObjects(f.page), 2);
  EXPECT_EQ(FPDFPage_GetObject(f.page, 1), clone);
  EXPECT_EQ(FPDFTextObj_CountItems(text), 2);
  EXPECT_EQ(FPDFTextObj_CountItems(clone), 2);
  // All boxes but the one at index 2, the V, are where they were before the cut.
  ExpectSameBoxes(CharBoxes(f.page), {all[0], all[1], all[3], all[4]});

  // The first character after moving the origin onto the second.
  ASSERT_TRUE(FPDFTextObj_MoveOriginToItem(text, 1));
  first = 0;
  last = 0;
  ASSERT_EQ(FPDFTextObj_DeleteItems(text, &first, &last, 0, 0, 0), 1);
  ASSERT_TRUE(FPDFPage_GenerateContent(f.page, 0));
  // The original is down to the A and the copy still holds E and S, so the boxes of W and V are
  // missing.
  ExpectSameBoxes(CharBoxes(f.page), {all[1], all[3], all[4]});

  // Out-of-range origin moves change nothing.
  f.Text(clone)->SetDirty(false);
  // The copy has two items, 0 and 1. Index 0 is already the origin and the others lie outside, yet
  // the call reports success; the flag cleared above shows that nothing was touched.
  for (int index : {-1, 0, 2, 50})
    EXPECT_TRUE(FPDFTextObj_MoveOriginToItem(clone, index));
  EXPECT_FALSE(f.Text(clone)->IsDirty());
}

TEST(TextItems, CloneCarriesNoMarks) {
  FontDoc f;
  FPDF_PAGEOBJECT text = TextAt(f.doc, f.font, 10, 10, {u"Tag"});
  // The mark is set before the content is generated, so the original is a marked object that
  // already belongs to a stream when it is copied.
  ASSERT_TRUE(FPDFPageObj_AddMark(text, "ZuTextBox"));
  FPDFPage_InsertObject(f.page, text, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(f.page, 0));
  FPDF_PAGEOBJECT clone = FPDFTextObj_Clone(text);
  EXPECT_EQ(FPDFPageObj_CountMarks(clone), 0);
  // The copy is flagged as changed and tied to no stream, so it counts as new content wherever it
  // is inserted.
  EXPECT_TRUE(CPDFPageObjectFromFPDFPageObject(clone)->IsDirty());
  EXPECT_TRUE(CPDFPageObjectFromFPDFPageObject(clone)->GetContentStreams().empty());
  // Marks and streams are left behind, but the characters, the position and the resulting bounds
  // are the same.
  EXPECT_EQ(f.Text(clone)->GetCharCodes(), f.Text(text)->GetCharCodes());
  EXPECT_EQ(f.Text(clone)->GetPos(), f.Text(text)->GetPos());
  FS_RECTF a, b;
  FPDFPageObj_GetBounds(text, &a.left, &a.bottom, &a.right, &a.top);
  FPDFPageObj_GetBounds(clone, &b.left, &b.bottom, &b.right, &b.top);
  EXPECT_FLOAT_EQ(a.left, b.left);
  EXPECT_FLOAT_EQ(a.right, b.right);
  // Only the copy is freed here, since the page owns the original.
  FPDFPageObj_Destroy(clone);
}

TEST(Fonts, IdentifiersAndFinding) {
  const std::string dejavu = systemfonts::FontData("DejaVu Sans");
  ASSERT_FALSE(dejavu.empty());
  FontDoc f;
  // The empty identifier is the case in which no identifier key is written to the font dictionary
  // at all.
  FPDF_FONT plain = Embed(f.doc, dejavu, "");
  FPDF_FONT abc = Embed(f.doc, dejavu, "abc");
  // The length is given because a string built from the bare literal would end at the zero byte
  // and hold only "ab".
  FPDF_FONT abcd = Embed(f.doc, dejavu, std::string("ab\0cd", 5));
  // Called directly since Embed always asks for a composite font. The 0 makes a simple one, which
  // shows below as /TrueType.
  FPDF_FONT simple = FPDFText_LoadFont(f.doc, reinterpret_cast<const uint8_t*>(dejavu.data()),
                                       dejavu.size(), FPDF_FONT_TRUETYPE, 0, "s1", 2);
  ASSERT_TRUE(plain && abc && abcd && simple);
  CPDF_Dictionary* plainDict = CPDFFontFromFPDFFont(plain)->GetFontDict();
  EXPECT_FALSE(plainDict->KeyExist("ZUPDF_FontID"));
  EXPECT_EQ(CPDFFontFromFPDFFont(abcd)->GetFontDict()->GetStringFor("ZUPDF_FontID"),
            ByteString("ab\0cd", 5));
  EXPECT_EQ(CPDFFontFromFPDFFont(abc)->GetFontDict()->GetNameFor("Subtype"), "Type0");
  EXPECT_EQ(CPDFFontFromFPDFFont(simple)->GetFontDict()->GetNameFor("Subtype"), "TrueType");
  EXPECT_EQ(CPDFFontFromFPDFFont(simple)->GetFontDict()->GetStringFor("ZUPDF_FontID"), "s1");

  // Not found until a page's resources refer to the font.
  EXPECT_EQ(FPDFText_FindFontById(f.doc, "abc", 3), nullptr);
  // Three texts, one for each font with an identifier; generating the content makes the page's
  // resources refer to these fonts.
  FPDFPage_InsertObject(f.page, TextAt(f.doc, abc, 10, 10, {u"abc"}), 0);
  FPDFPage_InsertObject(f.page, TextAt(f.doc, abcd, 10, 30, {u"abcd"}), 0);
  FPDFPage_InsertObject(f.page, TextAt(f.doc, simple, 10, 50, {u"simple"}), 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(f.page, 0));
  FPDF_FONT foundAbc = FPDFText_FindFontById(f.doc, "abc", 3);
  FPDF_FONT foundAbcd = FPDFText_FindFontById(f.doc, "ab\0cd", 5);
  // One font object per face and document: the embedded font itself comes back.
  EXPECT_EQ(CPDFFontFromFPDFFont(foundAbc), CPDFFontFromFPDFFont(abc));
  EXPECT_EQ(CPDFFontFromFPDFFont(foundAbcd), CPDFFontFromFPDFFont(abcd));
  // An identifier has to match in full: "ab" is the beginning of both "abc" and "ab\0cd" and still
  // finds neither. A length of 0 finds nothing either.
  EXPECT_EQ(FPDFText_FindFontById(f.doc, "ab", 2), nullptr);
  EXPECT_EQ(FPDFText_FindFontById(f.doc, "abc", 0), nullptr);
  EXPECT_EQ(FPDFText_FindFontById(f.doc, nullptr, 3), nullptr);
  EXPECT_EQ(FPDFText_FindFontById(nullptr, "abc", 3), nullptr);
  // A search returns a handle of its own, closed separately from the one that embedding returned,
  // even though both lead to the same font.
  FPDFFont_Close(foundAbc);
  FPDFFont_Close(foundAbcd);

  const std::string saved = Save(f.doc);
  const size_t key = saved.find("/ZUPDF_FontID");
  ASSERT_NE(key, std::string::npos);
  // The identifier is written as a hexadecimal string, 61 62 00 63 64, so the zero byte in the
  // middle survives the save.
  EXPECT_NE(saved.find("/ZUPDF_FontID<6162006364>"), std::string::npos);
  EXPECT_EQ(testpdf::QpdfCheck(saved), 0);
  // Saved as subsets of the glyphs drawn, the fonts keep their identifiers but aren't found
  // for new text, which may need other glyphs.
  Doc reopened(saved);
  EXPECT_EQ(FPDFText_FindFontById(reopened.doc, "abc", 3), nullptr);
  EXPECT_EQ(FPDFText_FindFontById(reopened.doc, "s1", 2), nullptr);
  for (FPDF_FONT font : {plain, abc, abcd, simple})
    FPDFFont_Close(font);

  // Three ways to be refused: no data, a font type that is neither Type 1 nor TrueType, and bytes
  // that are no font.
  EXPECT_EQ(FPDFText_LoadFont(f.doc, nullptr, 10, FPDF_FONT_TRUETYPE, 1, nullptr, 0), nullptr);
  EXPECT_EQ(FPDFText_LoadFont(f.doc, reinterpret_cast<const uint8_t*>(dejavu.data()), dejavu.size(),
                              3, 1, nullptr, 0),
            nullptr);
  const std::string junk = "not a font program";
  EXPECT_EQ(FPDFText_LoadFont(f.doc, reinterpret_cast<const uint8_t*>(junk.data()), junk.size(),
                              FPDF_FONT_TRUETYPE, 1, nullptr, 0),
            nullptr);
}

// What an embedded program says of its design: monospaced, bold, italic; nothing for a font
// without program (the substitute drawn for it says nothing of the font) or a bad object.
TEST(Fonts, ProgramTraitsOfEmbeddedFonts) {
  FontDoc f;
  // Each row has the embedded bit, since a program is present, plus at most one trait. The
  // comparison is exact, so an additional bit fails as well as a missing one.
  const struct {
    const char* pattern;
    int traits;
  } cases[] = {
      {"DejaVu Sans", FPDF_ZU_PROGRAM_EMBEDDED},
      {"DejaVu Sans Mono", FPDF_ZU_PROGRAM_EMBEDDED | FPDF_ZU_PROGRAM_FIXED_PITCH},
      {"DejaVu Serif:bold", FPDF_ZU_PROGRAM_EMBEDDED | FPDF_ZU_PROGRAM_BOLD},
      {"DejaVu Sans:oblique", FPDF_ZU_PROGRAM_EMBEDDED | FPDF_ZU_PROGRAM_ITALIC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const std::string data = systemfonts::FontData(c.pattern);
    ASSERT_FALSE(data.empty());
    FPDF_FONT font = Embed(f.doc, data, "");
    ASSERT_TRUE(font);
    FPDF_PAGEOBJECT text = TextAt(f.doc, font, 10, 10, {u"Il"});
    EXPECT_EQ(FPDFTextObj_GetFontProgramTraits(text), c.traits);
    FPDFPageObj_Destroy(text);
    FPDFFont_Close(font);
  }
  // Courier is monospaced, but this object has no embedded program to say so, and the answer is 0
  // rather than the fixed pitch bit.
  FPDF_PAGEOBJECT standard = FPDFPageObj_NewTextObj(f.doc, "Courier", 12);
  EXPECT_EQ(FPDFTextObj_GetFontProgramTraits(standard), 0);
  FPDFPageObj_Destroy(standard);
  FPDF_PAGEOBJECT path = FPDFPageObj_CreateNewRect(0, 0, 10, 10);
  EXPECT_EQ(FPDFTextObj_GetFontProgramTraits(path), 0);
  FPDFPageObj_Destroy(path);
  EXPECT_EQ(FPDFTextObj_GetFontProgramTraits(nullptr), 0);
}

TEST(Fonts, FontOnlyInAFormXObjectIsNotFound) {
  // The form's own resources name a font with an identifier; the page's do not.
  Doc d(pagecontent::PageWithForm(
      "BT /F1 10 Tf (x) Tj ET",
      "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
      "/ZUPDF_FontID <6964> >> >> >>"));
  ASSERT_TRUE(d.page);
  // The hexadecimal <6964> in the form's font is "id", so the identifier does exist in the file;
  // the search just does not go into the resources of forms.
  EXPECT_EQ(FPDFText_FindFontById(d.doc, "id", 2), nullptr);

  // The same font in an intermediate node's resources is found.
  testpdf::Builder c;
  c.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  c.Object(
      2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 1 /Resources << /Font << /F1 6 0 R >> >> >>");
  // The page has no resources of its own, so the font can be reached only through the tree node
  // above it.
  c.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  c.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ZUPDF_FontID <6964> >>");
  Doc node(c.Build());
  FPDF_FONT found = FPDFText_FindFontById(node.doc, "id", 2);
  EXPECT_TRUE(found);
  FPDFFont_Close(found);
}

TEST(Fonts, StandardFontNamesAndData) {
  // The index tells the fonts apart, and "arial" shares index 4 with Helvetica because it is
  // accepted as another name for it. Unknown and empty names give -1.
  const struct {
    const char* name;
    int index;
  } names[] = {{"Helvetica", 4}, {"arial", 4},         {"Times-Italic", 11},
               {"Courier", 0},   {"ZapfDingbats", 13}, {"NoSuchFont", -1},
               {"", -1}};
  for (const auto& n : names) {
    EXPECT_EQ(FPDFFont_GetStandardFontIndex(n.name), n.index) << n.name;
    // The yes-or-no question must agree with the index for each name. The double negation turns
    // the integer result into a bool for the comparison.
    EXPECT_EQ(!!FPDFFont_IsStandardFontName(n.name), n.index >= 0) << n.name;
  }
  EXPECT_EQ(FPDFFont_GetStandardFontIndex(nullptr), -1);
  EXPECT_FALSE(FPDFFont_IsStandardFontName(nullptr));
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(FPDFFont_GetStandardFontData("Courier", &data, &size));
  EXPECT_TRUE(data);
  EXPECT_GT(size, 1000u);
  // Both output pointers may be null, which makes the call a mere test of whether data exists for
  // the name.
  EXPECT_TRUE(FPDFFont_GetStandardFontData("Symbol", nullptr, nullptr));
  EXPECT_FALSE(FPDFFont_GetStandardFontData("NoSuchFont", &data, &size));
}

// A page with text in Helvetica, in two fonts whose descriptors carry weights, families
// and the italic flag, and nothing else.
std::string FontQuestionsPage() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
           "/Resources << /Font << /F1 5 0 R /F2 6 0 R /F3 7 0 R >> >> >>");
  // The three texts become page objects 0, 1 and 2 in this order, and the test below fetches them
  // by these indexes.
  b.Stream(4, "",
           "BT /F1 10 Tf 10 10 Td (a) Tj ET BT /F2 10 Tf 10 30 Td (b) Tj ET "
           "BT /F3 10 Tf 10 50 Td (c) Tj ET");
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(6,
           "<< /Type /Font /Subtype /TrueType /BaseFont /BookFace,Italic /FirstChar 32 "
           "/LastChar 126 /FontDescriptor 8 0 R >>");
  b.Object(7, "<< /Type /Font /Subtype /TrueType /BaseFont /PlainFace /FontDescriptor 9 0 R >>");
  // Flags 96 is 64 for italic plus 32 for nonsymbolic. The italic angle is 0 and the /FontWeight
  // far from the weight expected below, so the test shows which entries the answers come from.
  b.Object(8,
           "<< /Type /FontDescriptor /FontName /BookFace,Italic /Flags 96 /FontWeight 1200 "
           "/StemV 100 /FontFamily (Book Family) /ItalicAngle 0 >>");
  // No family and no italic flag: the counterpart to the descriptor above, for the negative
  // answers.
  b.Object(9, "<< /Type /FontDescriptor /FontName /PlainFace /Flags 32 /StemV 150 >>");
  return b.Build();
}

std::string Name(int (*call)(FPDF_PAGEOBJECT, int, char*, int), FPDF_PAGEOBJECT obj, int prog) {
  const int needed = call(obj, prog, nullptr, 0);
  if (needed <= 0)
    return "<none>";
  std::string buf(needed, '\x7F');
  char tooSmall[1] = {'\x7F'};
  // A buffer one byte short must be left alone while the needed size is still returned; the
  // unchanged filler byte shows that nothing was written at its start.
  EXPECT_EQ(call(obj, prog, tooSmall, needed - 1), needed);
  EXPECT_EQ(tooSmall[0], '\x7F');
  EXPECT_EQ(call(obj, prog, &buf[0], needed), needed);
  // The size includes the terminating zero, which is removed before the name is compared.
  EXPECT_EQ(buf.back(), '\0');
  buf.pop_back();
  return buf;
}

TEST(Fonts, QuestionsAboutATextObjectsFont) {
  Doc d(FontQuestionsPage());
  ASSERT_TRUE(d.page);
  FPDF_PAGEOBJECT helvetica = FPDFPage_GetObject(d.page, 0);
  FPDF_PAGEOBJECT book = FPDFPage_GetObject(d.page, 1);
  FPDF_PAGEOBJECT plain = FPDFPage_GetObject(d.page, 2);
  EXPECT_TRUE(FPDFTextObj_IsStandardFont(helvetica));
  EXPECT_EQ(FPDFTextObj_GetStandardFontIndex(helvetica), 4);
  EXPECT_FALSE(FPDFTextObj_IsStandardFont(book));
  EXPECT_EQ(FPDFTextObj_GetStandardFontIndex(book), -1);
  EXPECT_EQ(Name(FPDFTextObj_GetBaseFontName, helvetica, 0), "Helvetica");
  EXPECT_EQ(Name(FPDFTextObj_GetBaseFontName, book, 0), "BookFace,Italic");
  // This font has no embedded program, so there is no PostScript name to return.
  EXPECT_EQ(FPDFTextObj_GetFontPsName(book, 0, nullptr, 0), 0);
  EXPECT_EQ(Name(FPDFTextObj_GetFontFamilyName, book, 0), "Book Family");
  EXPECT_EQ(Name(FPDFTextObj_GetFontFamilyName, plain, 0), "");
  // The answer is the italic bit of the descriptor's flags and not 1, so callers should test it
  // against zero.
  EXPECT_EQ(FPDFTextObj_IsItalic(book, 0), 64);
  EXPECT_EQ(FPDFTextObj_IsItalic(plain, 0), 0);
  // The weight follows /StemV and not /FontWeight: 100 times 5 is 500, and for the thicker stem
  // below 150 times 4 plus 140 is 740.
  EXPECT_EQ(FPDFTextObj_GetFontWeight(book), 500);
  EXPECT_EQ(FPDFTextObj_GetFontWeight(plain), 740);

  // An embedded face answers from its program.
  const std::string dejavu = systemfonts::FontData("DejaVu Sans");
  FPDF_FONT font = Embed(d.doc, dejavu, "q");
  FPDF_PAGEOBJECT text = TextAt(d.doc, font, 10, 80, {u"d"});
  // With 1 as the second argument the names come from the font program itself, where the family
  // has a blank and the PostScript name has none.
  EXPECT_EQ(Name(FPDFTextObj_GetFontPsName, text, 1), "DejaVuSans");
  EXPECT_EQ(Name(FPDFTextObj_GetFontFamilyName, text, 1), "DejaVu Sans");
  EXPECT_EQ(Name(FPDFTextObj_GetBaseFontName, text, 1), "DejaVuSans");
  EXPECT_EQ(FPDFTextObj_IsItalic(text, 1), 0);
  EXPECT_EQ(FPDFTextObj_GetFontWeight(text), 350);  // StemV 70 of a regular face
  FPDFPageObj_Destroy(text);
  FPDFFont_Close(font);

  FPDF_PAGEOBJECT rect = FPDFPageObj_CreateNewRect(0, 0, 1, 1);
  // For an object that is not text the weight is -1, whereas the name size and the italic answer
  // are 0.
  EXPECT_EQ(FPDFTextObj_GetFontWeight(rect), -1);
  EXPECT_EQ(FPDFTextObj_GetBaseFontName(rect, 1, nullptr, 0), 0);
  EXPECT_EQ(FPDFTextObj_IsItalic(rect, 1), 0);
  EXPECT_FALSE(FPDFTextObj_IsStandardFont(rect));
  FPDFPageObj_Destroy(rect);
}

}  // namespace
