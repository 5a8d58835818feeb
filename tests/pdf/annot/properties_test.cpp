// Properties of annotation dictionaries: keys, texts gated by subtype, icon, rectangle,
// colours, opacity, border and appearance streams, with the failure results of bad input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace {

using annottest::ByteLength;
using annottest::Dict;
using annottest::MemDoc;
using annottest::ReadText;
using annottest::U16;

// Shares one single-page document among the annotations of a test. Create() appends to page 0, so
// the index of an annotation is its place in the order of creation.
class PropertiesTest : public ::testing::Test {
 protected:
  PropertiesTest() : doc_(testpdf::SimpleDocument(1)) {}
  FPDF_ZU_ANNOTATION Create(int subtype) { return FPDFDoc_CreatePageAnnot(doc_.get(), 0, subtype); }
  MemDoc doc_;
};

using Getter = unsigned long (*)(FPDF_ZU_ANNOTATION, FPDF_WCHAR*, unsigned long);
using Setter = FPDF_BOOL (*)(FPDF_ZU_ANNOTATION, const FPDF_WCHAR*, unsigned long);

// Describes one text key and where it may be used. Square is taken to allow every key, so only the
// two subtypes that differ have a flag.
struct TextKey {
  const char* key;
  Getter get;
  Setter set;
  bool popup;  // allowed on Popup
  bool link;   // allowed on Link
};

// Gives the general string getter the signature of Getter, so that NM fits into the table like the
// keys with a getter of their own.
unsigned long GetUniqueName(FPDF_ZU_ANNOTATION a, FPDF_WCHAR* b, unsigned long n) {
  return FPDFAnnotDict_GetStringValue(a, "NM", b, n);
}

// Each text key on a subtype inside and outside its set; outside, nothing is written.
TEST_F(PropertiesTest, TextsAreGatedBySubtype) {
  // Three groups appear here: keys allowed on all three subtypes, keys refused on links, and
  // CreationDate, which is refused on popups as well.
  const std::vector<TextKey> keys = {
      {"Contents", FPDFAnnotDict_GetContents, FPDFAnnotDict_SetContents, true, true},
      {"NM", GetUniqueName, FPDFAnnotDict_SetUniqueName, true, true},
      {"M", FPDFAnnotDict_GetModifiedDate, FPDFAnnotDict_SetModifiedDate, true, true},
      {"T", FPDFAnnotDict_GetAuthor, FPDFAnnotDict_SetAuthor, true, false},
      {"Subj", FPDFAnnotDict_GetSubject, FPDFAnnotDict_SetSubject, true, false},
      {"RC", FPDFAnnotDict_GetRichText, FPDFAnnotDict_SetRichText, true, false},
      {"CreationDate", FPDFAnnotDict_GetCreationDate, FPDFAnnotDict_SetCreationDate, false, false},
  };
  // The last character has no place in PDFDocEncoding, so the round trip goes through the UTF-16
  // form.
  const std::u16string text = u"Grüße \u4e16";
  for (const TextKey& k : keys) {
    SCOPED_TRACE(k.key);
    for (int subtype : {FPDF_ANNOT_SQUARE, FPDF_ANNOT_POPUP, FPDF_ANNOT_LINK}) {
      SCOPED_TRACE(subtype);
      FPDF_ZU_ANNOTATION annot = Create(subtype);
      const bool allowed = subtype == FPDF_ANNOT_SQUARE ||
                           (subtype == FPDF_ANNOT_POPUP && k.popup) ||
                           (subtype == FPDF_ANNOT_LINK && k.link);
      // The double negation turns the integer result into a bool, so that any non-zero value
      // compares equal to true.
      EXPECT_EQ(!!k.set(annot, U16(text).data(), ByteLength(text)), allowed);
      EXPECT_EQ(FPDFAnnotDict_HasKey(annot, k.key), allowed);
      if (allowed) {
        EXPECT_EQ(ReadText([&](FPDF_WCHAR* b, unsigned long n) { return k.get(annot, b, n); }),
                  text);
        // Odd byte lengths are refused and leave the value.
        EXPECT_FALSE(k.set(annot, U16(u"xy").data(), 3));
        EXPECT_EQ(ReadText([&](FPDF_WCHAR* b, unsigned long n) { return k.get(annot, b, n); }),
                  text);
      } else {
        // Filled with a marker to show that a refused read does not touch the buffer. Its result 0
        // also differs from the 2 that an allowed but empty text gives.
        FPDF_WCHAR buf[4] = {'z', 'z', 'z', 'z'};
        EXPECT_EQ(k.get(annot, buf, sizeof(buf)), 0u);
        EXPECT_EQ(buf[0], 'z');
      }
      EXPECT_FALSE(k.set(nullptr, U16(text).data(), ByteLength(text)));
      EXPECT_EQ(k.get(nullptr, nullptr, 0), 0u);
    }
  }
}

TEST_F(PropertiesTest, EmptyAndStoredTexts) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_TEXT);
  FPDF_WCHAR buf[2] = {'x', 'x'};
  // A missing key reads as empty text: the result is 2, the bytes of the UTF-16 terminator alone.
  EXPECT_EQ(FPDFAnnotDict_GetContents(annot, buf, sizeof(buf)), 2u);
  EXPECT_EQ(buf[0], 0);
  // The result is the size needed and not the size copied, so a caller can ask first and allocate
  // afterwards.
  EXPECT_EQ(FPDFAnnotDict_GetContents(annot, buf, 1), 2u);  // too short: nothing copied
  // Null with length 0 is a valid empty text. It creates the key and does not remove it.
  EXPECT_TRUE(FPDFAnnotDict_SetContents(annot, nullptr, 0));
  EXPECT_TRUE(FPDFAnnotDict_HasKey(annot, "Contents"));
  // PDFDocEncoding when every character fits, else UTF-16BE with a byte-order mark.
  FPDFAnnotDict_SetAuthor(annot, U16(u"Anna").data(), 8);
  EXPECT_EQ(Dict(annot)->GetStringFor("T"), "Anna");
  FPDFAnnotDict_SetAuthor(annot, U16(u"\u4e16").data(), 2);
  // The byte-order mark FE FF is followed by the character's high and low byte, four bytes in all.
  // The explicit length keeps the string exact.
  EXPECT_EQ(Dict(annot)->GetStringFor("T"), ByteString("\xFE\xFF\x4e\x16", 4));
  EXPECT_TRUE(FPDFAnnotDict_StringValueEquals(annot, "T", U16(u"\u4e16").data()));
  // Comparison follows the reading rule: a missing key equals the empty text.
  EXPECT_TRUE(FPDFAnnotDict_StringValueEquals(annot, "Missing", U16(u"").data()));
  EXPECT_FALSE(FPDFAnnotDict_StringValueEquals(annot, "T", U16(u"x").data()));
  EXPECT_FALSE(FPDFAnnotDict_HasRichText(annot));
  // Rich text kept as a stream is read through its decoded data.
  Dict(annot)->SetFor("RC", pdfium::MakeRetain<CPDF_Stream>());
  Dict(annot)->GetStreamFor("RC")->SetData(ByteStringView("<p>rich</p>").raw_span());
  EXPECT_TRUE(FPDFAnnotDict_HasRichText(annot));
  EXPECT_EQ(ReadText([&](FPDF_WCHAR* b, unsigned long n) {
              return FPDFAnnotDict_GetRichText(annot, b, n);
            }),
            u"<p>rich</p>");
}

TEST_F(PropertiesTest, KeysOfAnyKind) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_SQUARE);
  FPDF_ZU_ANNOTATION popup = Create(FPDF_ANNOT_POPUP);
  Dict(annot)->SetNewFor<CPDF_Reference>("Popup", doc_.engine(), Dict(popup)->GetObjNum());
  // The type is that of the entry itself, a reference, and not that of the dictionary it points
  // to. The linked annotation calls below do follow it.
  EXPECT_EQ(FPDFAnnotDict_GetValueType(annot, "Popup"), FPDF_OBJECT_REFERENCE);
  EXPECT_EQ(FPDFAnnotDict_GetValueType(annot, "Subtype"), FPDF_OBJECT_NAME);
  EXPECT_EQ(FPDFAnnotDict_GetValueType(annot, "Missing"), 0);
  EXPECT_EQ(FPDFAnnotDict_GetLinkedAnnot(annot, "Popup"), popup);
  EXPECT_TRUE(FPDFAnnotDict_HasLinkedAnnot(annot, "Popup"));
  // Subtype exists but is a name, so having a key is not enough to have a linked annotation.
  EXPECT_FALSE(FPDFAnnotDict_HasLinkedAnnot(annot, "Subtype"));
  // The string getter reads names too and returns them without the slash.
  EXPECT_EQ(ReadText([&](FPDF_WCHAR* b, unsigned long n) {
              return FPDFAnnotDict_GetStringValue(annot, "Subtype", b, n);
            }),
            u"Square");

  int value = 7;
  // A missing boolean is a failure and not false, and the caller's 7 is left as it was.
  EXPECT_FALSE(FPDFAnnotDict_GetBooleanValue(annot, "Open", &value));
  EXPECT_EQ(value, 7);
  // Any non-zero input is stored as true, so 5 comes back as 1.
  EXPECT_TRUE(FPDFAnnotDict_SetBooleanValue(annot, "Open", 5));
  EXPECT_TRUE(FPDFAnnotDict_GetBooleanValue(annot, "Open", &value));
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(FPDFAnnotDict_GetBooleanValue(annot, "Open", nullptr));

  // Missing flags read as 0, which can't be told apart from flags set to 0.
  EXPECT_EQ(FPDFAnnotDict_GetFlags(annot), 0);
  EXPECT_TRUE(FPDFAnnotDict_SetFlags(annot, 4));
  EXPECT_EQ(FPDFAnnotDict_GetFlags(annot), 4);
  EXPECT_FALSE(FPDFAnnotDict_GetLink(annot));
  FPDF_ZU_ANNOTATION link = Create(FPDF_ANNOT_LINK);
  // A link handle is the annotation's own dictionary. The casts are needed because the two handle
  // types are unrelated to the compiler.
  EXPECT_EQ(reinterpret_cast<void*>(FPDFAnnotDict_GetLink(link)), reinterpret_cast<void*>(link));
}

TEST_F(PropertiesTest, IconBelongsToTextNotes) {
  FPDF_ZU_ANNOTATION note = Create(FPDF_ANNOT_TEXT);
  char buf[16] = "zzz";
  // An icon is returned in single bytes, so an empty one needs 1 byte for the terminator, where
  // the UTF-16 texts need 2. "Help" gives 4 + 1 = 5.
  EXPECT_EQ(FPDFAnnotDict_GetIcon(note, buf, sizeof(buf)), 1u);
  EXPECT_EQ(buf[0], 0);
  EXPECT_TRUE(FPDFAnnotDict_SetIcon(note, "Help"));
  EXPECT_EQ(FPDFAnnotDict_GetIcon(note, buf, sizeof(buf)), 5u);
  EXPECT_STREQ(buf, "Help");
  FPDF_ZU_ANNOTATION square = Create(FPDF_ANNOT_SQUARE);
  EXPECT_FALSE(FPDFAnnotDict_SetIcon(square, "Help"));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(square, "Name"));
  // On another subtype the result is 0, which a caller can tell from the 1 of a note without an
  // icon.
  EXPECT_EQ(FPDFAnnotDict_GetIcon(square, buf, sizeof(buf)), 0u);
}

TEST_F(PropertiesTest, ColoursAndOpacity) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_SQUARE);
  unsigned r = 1, g = 1, b = 1, a = 0;
  // Without C the call fails, yet it still fills in the opacity: a missing CA reads as fully
  // opaque.
  EXPECT_FALSE(FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_Color, &r, &g, &b, &a));
  EXPECT_EQ(a, 255u);
  // The range check has to come before any write. One component of 256 must leave both C and CA
  // unset.
  EXPECT_FALSE(FPDFAnnotDict_SetColor(annot, FPDFANNOT_COLORTYPE_Color, 256, 0, 0, 255));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "CA"));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "C"));
  EXPECT_FALSE(FPDFAnnotDict_SetOpacity(annot, 256));

  ASSERT_TRUE(FPDFAnnotDict_SetColor(annot, FPDFANNOT_COLORTYPE_InteriorColor, 0, 128, 255, 51));
  // The pointer is kept across the next call to prove that the array is reused, so an array
  // pointer held by other code stays valid.
  CPDF_Array* ic = Dict(annot)->GetArrayFor("IC");
  ASSERT_TRUE(FPDFAnnotDict_SetColor(annot, FPDFANNOT_COLORTYPE_InteriorColor, 10, 20, 30, 51));
  EXPECT_EQ(Dict(annot)->GetArrayFor("IC"), ic);  // refilled in place
  EXPECT_TRUE(FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_InteriorColor, &r, &g, &b, &a));
  EXPECT_EQ(r, 10u);
  EXPECT_EQ(g, 20u);
  EXPECT_EQ(b, 30u);
  EXPECT_EQ(a, 51u);

  // Two entries match no colour space. The read still succeeds, and all three components come back
  // as 0.
  annottest::SetNumbers(Dict(annot), "C", {0.5f, 0.5f});  // another size reads as black
  EXPECT_TRUE(FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_Color, &r, &g, &b, &a));
  EXPECT_EQ(r + g + b, 0u);
  // Components are rounded: 0.5 is 127.5, read as 128.
  annottest::SetNumbers(Dict(annot), "C", {0, 1, 0, 0.5f});  // CMYK
  EXPECT_TRUE(FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_Color, &r, &g, &b, &a));
  EXPECT_EQ(r, 128u);
  EXPECT_EQ(g, 0u);
  EXPECT_EQ(b, 128u);
  annottest::SetNumbers(Dict(annot), "C", {0.5f});  // grey
  EXPECT_TRUE(FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_Color, &r, &g, &b, &a));
  EXPECT_EQ(r, 128u);
  EXPECT_EQ(b, 128u);
  // Clamping gives 0 and 255 for the first two. The third is 0.998 * 255 = 254.49, which rounds
  // down to 254.
  annottest::SetNumbers(Dict(annot), "C", {-0.2f, 1.7f, 0.998f});  // out of range: clamped
  EXPECT_TRUE(FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_Color, &r, &g, &b, &a));
  EXPECT_EQ(r, 0u);
  EXPECT_EQ(g, 255u);
  EXPECT_EQ(b, 254u);

  EXPECT_TRUE(FPDFAnnotDict_RemoveInteriorColor(annot));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "IC"));
  // Zero is a real opacity: it is stored and read as 0, not taken for a missing entry, which would
  // read as 255.
  EXPECT_TRUE(FPDFAnnotDict_SetOpacity(annot, 0));
  EXPECT_TRUE(FPDFAnnotDict_GetOpacity(annot, &a));
  EXPECT_EQ(a, 0u);
  EXPECT_FALSE(FPDFAnnotDict_GetOpacity(annot, nullptr));
  // The null check covers a single component pointer even when the others are good.
  EXPECT_FALSE(FPDFAnnotDict_GetColor(annot, 0, nullptr, &g, &b, &a));
}

// Every opacity survives a save and reopen: the file holds A/255 with six decimals, and
// reading rounds it back to A (truncating gave 1 for 2, 3 for 4, ...). Through the colour
// setter too.
TEST_F(PropertiesTest, EveryOpacityRoundTripsThroughSave) {
  for (unsigned a = 0; a <= 255; ++a) {
    FPDF_ZU_ANNOTATION annot = Create(a % 2 ? FPDF_ANNOT_SQUARE : FPDF_ANNOT_CIRCLE);
    ASSERT_TRUE(annot);
    // A third of the values go in through the colour setter, which writes CA along with C. The
    // rest have no C at all, which matters when they are read below.
    if (a % 3 == 0)
      ASSERT_TRUE(FPDFAnnotDict_SetColor(annot, FPDFANNOT_COLORTYPE_Color, 0, 0, 0, a));
    else
      ASSERT_TRUE(FPDFAnnotDict_SetOpacity(annot, a));
  }
  std::unique_ptr<MemDoc> reopened = doc_.SaveAndReopen();
  ASSERT_TRUE(reopened->get());
  ASSERT_EQ(FPDFDoc_GetPageAnnotCount(reopened->get(), 0), 256);
  // The index equals the opacity, since the annotations were made in that order on an empty page.
  // The count check above guards this.
  for (unsigned a = 0; a <= 255; ++a) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(reopened->get(), 0, static_cast<int>(a));
    // 1000 lies outside the range of an opacity, so a getter that writes nothing shows up as a
    // mismatch.
    unsigned got = 1000, r = 0, g = 0, b = 0, via_color = 1000;
    EXPECT_TRUE(FPDFAnnotDict_GetOpacity(annot, &got));
    EXPECT_EQ(got, a);
    // The result is not checked because it is false for annotations that have no C. The opacity is
    // filled in either way.
    FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_Color, &r, &g, &b, &via_color);
    EXPECT_EQ(via_color, a);
  }
}

// Opacity outside 0..1 in a file reads clamped to 0..255.
TEST_F(PropertiesTest, OpacityOutOfRangeReadsClamped) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_SQUARE);
  const struct {
    float ca;
    unsigned want;
  } cases[] = {{-0.5f, 0}, {2.f, 255}, {0.5f, 128}, {0.0019f, 0}, {0.002f, 1}};
  for (const auto& c : cases) {
    Dict(annot)->SetNewFor<CPDF_Number>("CA", c.ca);
    unsigned got = 1000;
    EXPECT_TRUE(FPDFAnnotDict_GetOpacity(annot, &got));
    EXPECT_EQ(got, c.want) << c.ca;
  }
}

TEST_F(PropertiesTest, BorderWidthAndDashes) {
  FPDF_ZU_ANNOTATION annot = Create(FPDF_ANNOT_SQUARE);
  // With no border keys the getter reports 0, although the generated appearance of a line is drawn
  // with width 1 in that case.
  EXPECT_FLOAT_EQ(FPDFAnnotDict_GetBorderWidth(annot), 0);
  annottest::SetNumbers(Dict(annot), "Border", {0, 0, 2});
  EXPECT_FLOAT_EQ(FPDFAnnotDict_GetBorderWidth(annot), 2);
  CPDF_Array* border = Dict(annot)->GetArrayFor("Border");
  // The fourth entry of Border is an array of its own with the dash lengths, here 3 and 2.
  border->AppendNew<CPDF_Array>()->AppendNew<CPDF_Number>(3);
  border->GetArrayAt(3)->AppendNew<CPDF_Number>(2);
  EXPECT_TRUE(FPDFAnnotDict_IsBorderDashed(annot));
  EXPECT_EQ(FPDFAnnotDict_GetBorderDashCount(annot), 2);
  float dashes[2] = {};
  EXPECT_TRUE(FPDFAnnotDict_GetBorderDashes(annot, dashes));
  EXPECT_FLOAT_EQ(dashes[1], 2);
  // A plain number in the place of the dash array does not make the border dashed, and the count
  // is 0.
  annottest::SetNumbers(Dict(annot), "Border", {0, 0, 1, 5});
  EXPECT_FALSE(FPDFAnnotDict_IsBorderDashed(annot));
  EXPECT_EQ(FPDFAnnotDict_GetBorderDashCount(annot), 0);
  EXPECT_FALSE(FPDFAnnotDict_GetBorderDashes(annot, dashes));

  // A negative width is refused before BS is created, so no empty dictionary is left behind.
  EXPECT_FALSE(FPDFAnnotDict_SetBorderWidth(annot, -1));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(annot, "BS"));
  EXPECT_TRUE(FPDFAnnotDict_SetBorderWidth(annot, 4));
  EXPECT_EQ(Dict(annot)->GetDictFor("BS")->GetNameFor("Type"), "Border");
  EXPECT_EQ(Dict(annot)->GetArrayFor("Border")->size(), 4u);  // left as it was
  // Border still says 1 and BS says 4. BS wins, so the setter can leave Border alone.
  EXPECT_FLOAT_EQ(FPDFAnnotDict_GetBorderWidth(annot), 4);

  // A dashed style needs both a count and a pattern. If either is missing the call fails without
  // writing S.
  EXPECT_FALSE(FPDFAnnotDict_SetBorderStyle(annot, 1, 0, dashes));
  EXPECT_FALSE(FPDFAnnotDict_SetBorderStyle(annot, 1, 2, nullptr));
  EXPECT_FALSE(Dict(annot)->GetDictFor("BS")->KeyExist("S"));
  const float pattern[3] = {4, 2, 1};
  EXPECT_TRUE(FPDFAnnotDict_SetBorderStyle(annot, 1, 3, pattern));
  EXPECT_TRUE(FPDFAnnotDict_IsBorderDashed(annot));
  EXPECT_EQ(FPDFAnnotDict_GetBorderDashCount(annot), 3);
  EXPECT_TRUE(FPDFAnnotDict_SetBorderStyle(annot, 0, 0, nullptr));
  EXPECT_EQ(Dict(annot)->GetDictFor("BS")->GetNameFor("S"), "S");
  // Going back to solid keeps the old D array. The style in S decides, so the pattern is there but
  // counts as no dashes.
  EXPECT_TRUE(Dict(annot)->GetDictFor("BS")->KeyExist("D"));
  EXPECT_FALSE(FPDFAnnotDict_IsBorderDashed(annot));
  EXPECT_EQ(FPDFAnnotDict_GetBorderDashCount(annot), 0);
}

TEST_F(PropertiesTest, RectangleAndAppearanceBox) {
  FPDF_ZU_ANNOTATION square = Create(FPDF_ANNOT_SQUARE);
  // The fields run left, top, right, bottom, while CFX_FloatRect below takes left, bottom, right,
  // top. This is a box from (10, 10) to (20, 20).
  const FS_RECTF small = {10, 20, 20, 10};
  ASSERT_TRUE(FPDFAnnotDict_SetRect(square, &small));
  ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), square));
  // Held across the later calls: SetRect changes the BBox in this very dictionary, without making
  // a new stream.
  CPDF_Dictionary* stream_dict =
      GetAnnotAPNoFallback(Dict(square), CPDF_Annot::AppearanceMode::kNormal)->GetDict();
  const FS_RECTF inside = {12, 18, 18, 12};  // does not contain the box: stays
  FPDFAnnotDict_SetRect(square, &inside);
  EXPECT_EQ(stream_dict->GetRectFor("BBox"), CFX_FloatRect(10, 10, 20, 20));
  // Left 30 and right 0, top 0 and bottom 30 become the box from (0, 0) to (30, 30). It contains
  // the old 10 to 20 box, so the BBox follows.
  const FS_RECTF reversed = {30, 0, 0, 30};  // given reversed; normalized it contains it
  FPDFAnnotDict_SetRect(square, &reversed);
  EXPECT_EQ(stream_dict->GetRectFor("BBox"), CFX_FloatRect(0, 0, 30, 30));
  FS_RECTF out;
  ASSERT_TRUE(FPDFAnnotDict_GetRect(square, &out));
  EXPECT_FLOAT_EQ(out.left, 0);
  EXPECT_FLOAT_EQ(out.top, 30);

  FPDF_ZU_ANNOTATION highlight = Create(FPDF_ANNOT_HIGHLIGHT);
  ASSERT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), highlight));
  // For a highlight the BBox stays empty even though the new rectangle contains it, so the growing
  // seen on the square does not apply to this subtype.
  FPDFAnnotDict_SetRect(highlight, &reversed);
  EXPECT_EQ(GetAnnotAPNoFallback(Dict(highlight), CPDF_Annot::AppearanceMode::kNormal)
                ->GetDict()
                ->GetRectFor("BBox"),
            CFX_FloatRect());
  EXPECT_TRUE(FPDFAnnotDict_ResetRect(highlight));
  FPDFAnnotDict_GetRect(highlight, &out);
  EXPECT_FLOAT_EQ(out.right, 0);
  EXPECT_FALSE(FPDFAnnotDict_SetRect(highlight, nullptr));
  EXPECT_FALSE(FPDFAnnotDict_GetRect(nullptr, &out));
}

TEST_F(PropertiesTest, AppearanceStreamsByMode) {
  FPDF_ZU_ANNOTATION stamp = Create(FPDF_ANNOT_STAMP);
  const std::vector<FPDF_WCHAR> content = U16(u"0 0 1 rg 0 0 10 10 re f");
  // An empty rectangle has no room for an appearance.
  EXPECT_FALSE(FPDFAnnotDict_SetAP(doc_.get(), stamp, 0, content.data()));
  const FS_RECTF rect = {0, 10, 10, 0};
  FPDFAnnotDict_SetRect(stamp, &rect);
  EXPECT_FALSE(FPDFAnnotDict_SetAP(nullptr, stamp, 0, content.data()));
  // Modes run from 0 to 2, for the normal, rollover and down appearance; 3 is the first one out of
  // range.
  EXPECT_FALSE(FPDFAnnotDict_SetAP(doc_.get(), stamp, 3, content.data()));
  // Has to come before SetAP, which copies the opacity into the graphics state of the new stream,
  // as the 128 / 255 below shows.
  FPDFAnnotDict_SetOpacity(stamp, 128);
  ASSERT_TRUE(FPDFAnnotDict_SetAP(doc_.get(), stamp, 0, content.data()));
  ASSERT_TRUE(FPDFAnnotDict_SetAP(doc_.get(), stamp, 1, content.data()));
  EXPECT_EQ(annottest::NormalAP(stamp), "0 0 1 rg 0 0 10 10 re f");
  CPDF_Stream* normal = GetAnnotAPNoFallback(Dict(stamp), CPDF_Annot::AppearanceMode::kNormal);
  EXPECT_FLOAT_EQ(normal->GetDict()
                      ->GetDictFor("Resources")
                      ->GetDictFor("ExtGState")
                      ->GetDictFor("GS")
                      ->GetNumberFor("CA"),
                  128 / 255.f);
  // Set by hand: not a generated appearance, and never regenerated.
  EXPECT_FALSE(FPDFAnnotDict_HasKey(stamp, "ZUPDF_HasGeneratedAP"));
  // Regeneration depends on the marker. Without it the call fails, so content supplied by a caller
  // is not overwritten.
  EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(doc_.get(), stamp));

  // A valid mode without a stream reads as empty text, 2 bytes for the terminator. An invalid mode
  // gives 0.
  EXPECT_EQ(FPDFAnnotDict_GetAP(stamp, 2, nullptr, 0), 2u);  // no down appearance
  EXPECT_EQ(FPDFAnnotDict_GetAP(stamp, 3, nullptr, 0), 0u);
  EXPECT_FALSE(FPDFAnnotDict_SetAPBBox(stamp, 2, &rect));
  const FS_RECTF box = {1, 9, 9, 1};
  EXPECT_TRUE(FPDFAnnotDict_SetAPBBox(stamp, 0, &box));
  EXPECT_EQ(normal->GetDict()->GetRectFor("BBox"), CFX_FloatRect(1, 1, 9, 9));
  // The new data is stored as plain bytes. If a Filter entry stayed behind, readers would try to
  // decompress them, so the setter has to drop it.
  normal->GetDict()->SetNewFor<CPDF_Name>("Filter", "FlateDecode");
  EXPECT_TRUE(FPDFAnnotDict_SetAPStreamData(stamp, 0, U16(u"q Q").data()));
  EXPECT_FALSE(normal->GetDict()->KeyExist("Filter"));
  EXPECT_EQ(annottest::NormalAP(stamp), "q Q");
  EXPECT_FALSE(FPDFAnnotDict_SetAPStreamData(stamp, 2, U16(u"q Q").data()));

  // Null content removes the appearance of that mode only; N has to survive the removal of R.
  EXPECT_TRUE(FPDFAnnotDict_SetAP(doc_.get(), stamp, 1, nullptr));
  EXPECT_FALSE(Dict(stamp)->GetDictFor("AP")->KeyExist("R"));
  EXPECT_TRUE(Dict(stamp)->GetDictFor("AP")->KeyExist("N"));
  // R is already gone, so taking out N removes the AP dictionary as well. Repeating the removal
  // with nothing left still counts as success.
  EXPECT_TRUE(FPDFAnnotDict_SetAP(doc_.get(), stamp, 0, nullptr));
  EXPECT_FALSE(FPDFAnnotDict_HasKey(stamp, "AP"));
  EXPECT_TRUE(FPDFAnnotDict_SetAP(doc_.get(), stamp, 0, nullptr));
}

TEST_F(PropertiesTest, WrongKindAndNullHandlesFail) {
  // A stream and an array are objects of the document, but no annotations.
  CPDF_Stream* stream = doc_.engine()->NewIndirect<CPDF_Stream>();
  CPDF_Array* array = doc_.engine()->NewIndirect<CPDF_Array>();
  // Handles are plain pointers, so the casts compile. Each call has to look at the type of the
  // object before it uses it as a dictionary.
  for (FPDF_ZU_ANNOTATION bad :
       {reinterpret_cast<FPDF_ZU_ANNOTATION>(stream), reinterpret_cast<FPDF_ZU_ANNOTATION>(array),
        static_cast<FPDF_ZU_ANNOTATION>(nullptr)}) {
    EXPECT_EQ(FPDFAnnotDict_GetSubtype(bad), 0);
    EXPECT_FALSE(FPDFAnnotDict_SetFlags(bad, 2));
    EXPECT_FALSE(FPDFAnnotDict_SetContents(bad, U16(u"x").data(), 2));
    EXPECT_FALSE(FPDFAnnotDict_SetColor(bad, 0, 1, 2, 3, 4));
    EXPECT_FALSE(FPDFAnnotDict_SetBorderWidth(bad, 1));
    EXPECT_FALSE(FPDFAnnotDict_SetBooleanValue(bad, "X", 1));
    EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(doc_.get(), bad));
    EXPECT_FALSE(FPDFAnnotDict_HasGeneratedAP(doc_.get(), bad));
    EXPECT_FALSE(FPDFAnnotDict_SetHasGeneratedAP(doc_.get(), bad));
    EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc_.get(), 0, bad), -1);
  }
  // The setters above must not have written through the wrong type: the stream's dictionary and
  // the array are still empty.
  EXPECT_TRUE(!stream->GetDict() || stream->GetDict()->size() == 0);
  EXPECT_TRUE(array->IsEmpty());
  FPDF_ZU_ANNOTATION square = Create(FPDF_ANNOT_SQUARE);
  EXPECT_FALSE(FPDFAnnotDict_RegenerateAP(nullptr, square));
  // The calls that take an annotation context have to refuse null in the same way as those that
  // take a dictionary.
  EXPECT_FALSE(FPDFAnnot_SetAuthor(nullptr, U16(u"x").data(), 2));
  EXPECT_FALSE(FPDFAnnot_SetHasGeneratedAP(doc_.get(), nullptr));
  EXPECT_FALSE(FPDFAnnot_SetAPBBox(nullptr, 0, nullptr));
}

TEST_F(PropertiesTest, ContextSettersWriteTheContextsDictionary) {
  FPDF_PAGE page = FPDF_LoadPage(doc_.get(), 0);
  FPDF_ANNOTATION context = FPDFPage_CreateAnnot(page, FPDF_ANNOT_TEXT);
  ASSERT_TRUE(context);
  // The handle refers to the context's own dictionary, so writes through the context can be read
  // here at once, with no saving in between.
  FPDF_ZU_ANNOTATION dict = FPDFAnnot_GetAnnotDict(context);
  EXPECT_TRUE(FPDFAnnot_SetAuthor(context, U16(u"Bo").data(), 4));
  EXPECT_TRUE(FPDFAnnot_SetSubject(context, U16(u"S").data(), 2));
  // Six characters of two bytes make 12. The odd length 3 further down is refused, as in the
  // dictionary calls.
  EXPECT_TRUE(FPDFAnnot_SetCreationDate(context, U16(u"D:2024").data(), 12));
  EXPECT_TRUE(FPDFAnnot_SetModifiedDate(context, U16(u"D:2025").data(), 12));
  EXPECT_TRUE(FPDFAnnot_SetUniqueName(context, U16(u"id").data(), 4));
  EXPECT_FALSE(FPDFAnnot_SetUniqueName(context, U16(u"id").data(), 3));
  for (const char* key : {"T", "Subj", "CreationDate", "M", "NM"})
    EXPECT_TRUE(FPDFAnnotDict_HasKey(dict, key)) << key;
  // Shows up in the dictionary as the boolean ZUPDF_HasGeneratedAP, the same marker that
  // regeneration relies on.
  EXPECT_TRUE(FPDFAnnot_SetHasGeneratedAP(doc_.get(), context));
  int generated = 0;
  EXPECT_TRUE(FPDFAnnotDict_GetBooleanValue(dict, "ZUPDF_HasGeneratedAP", &generated));
  EXPECT_EQ(generated, 1);
  // The context belongs to the loaded page, so it is closed first and the page after it.
  FPDFPage_CloseAnnot(context);
  FPDF_ClosePage(page);
}

}  // namespace
