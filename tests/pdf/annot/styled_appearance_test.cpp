// The styled appearances of form fields: the border entries of each kind, the appearance
// streams with their states, rotation and resources, the content text of each stream,
// pruning of states the kind doesn't use, regeneration only of what the program made,
// and the rendered result against a reference drawn independently.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "core/fxge/cfx_color.h"
#include "core/fxge/cfx_defaultrenderdevice.h"
#include "core/fxge/cfx_fillrenderoptions.h"
#include "core/fxge/cfx_graphstatedata.h"
#include "core/fxge/cfx_path.h"
#include "core/fxge/dib/cfx_dibitmap.h"
#include "fpdf_flatten.h"
#include "fpdf_formfill.h"
#include "fpdf_text.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "pdf/annot/zu_styled_appearance.h"
#include "pdf/annot/zu_styled_draw.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {
namespace {

// The field handle and the widget dictionary are the same pointer, so the tests can read and
// change entries behind the public API. The cast takes no reference and checks no type: the
// pointer is good as long as the document keeps the dictionary.
CPDF_Dictionary* D(FPDF_ZU_ACROFORM_FIELD f) {
  return reinterpret_cast<CPDF_Dictionary*>(f);
}

// Takes components from 0 to 255 and stores them as fractions, the form in which colours reach the
// content streams. Rgb(81, 92, 119) becomes 0.317647 0.360784 0.466667, the numbers in the literal
// expected texts below.
CFX_Color Rgb(int r, int g, int b) {
  return CFX_Color(CFX_Color::Type::kRGB, r / 255.0f, g / 255.0f, b / 255.0f);
}

// The palette: border, background and text of N, R and D.
const CFX_Color kBorder[] = {Rgb(81, 92, 119), Rgb(73, 103, 176), Rgb(54, 83, 150)};
// The white here is what gets painted behind a push button's face. Its MK BG holds other numbers,
// 0.847059 0.878431 0.905882, so the painted background can't be derived from MK.
const CFX_Color kBackground[] = {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(184, 191, 208)};
// As printed in the streams, N is 0.176471 0.2 0.258824, R is 0.203922 0.290196 0.486275 and D is
// 0.133333 0.211765 0.376471. The caption tests search for these literals, so both have to change
// together.
const CFX_Color kText[] = {Rgb(45, 51, 66), Rgb(52, 74, 124), Rgb(34, 54, 96)};
// The keys under AP. The position is the state number used throughout: it indexes the colour
// arrays, the list of modes in the rendering test, and state 2 is the pressed one whose face
// moves.
const char* const kStates[] = {"N", "R", "D"};

// Passes the length along, so the copy doesn't stop at a zero byte inside the text.
std::string Str(const ByteString& text) {
  return std::string(text.c_str(), text.GetLength());
}

std::string Str(const fxcrt::ostringstream& out) {
  return Str(ByteString(out));
}

// The text of the drawing primitives, for expected contents composed of them.
std::string RoundedRect(const CFX_FloatRect& rect,
                        float radius,
                        bool stroke,
                        const CFX_Color& stroke_color,
                        float width,
                        bool fill,
                        const CFX_Color& fill_color,
                        const std::string& shading) {
  // Text made by these writers checks how a stream is put together; the literals such as
  // kPushButtonN check the writers' own output. With a stroke the path is inset by half the line
  // width: (0, 0, 100, 20) at 0.66 runs from 0.33 to 99.67. Without one the rectangle is used as
  // given, whatever the width.
  fxcrt::ostringstream out;
  // An empty shading name means no shading, so the flag and the name handed to the writer can't
  // contradict each other.
  ZuWriteRoundedRect(&out, rect, radius, stroke, stroke_color, width, fill, fill_color,
                     !shading.empty(), shading.c_str());
  return Str(out);
}

std::string Ellipse(const CFX_FloatRect& rect,
                    bool stroke,
                    const CFX_Color& stroke_color,
                    float width,
                    bool fill,
                    const CFX_Color& fill_color,
                    const std::string& shading) {
  // Insets as the rounded rectangle does when it strokes. The radio button's dot, (5, 5, 15, 15)
  // with a 0.33 line, therefore has its path at 5.165 to 14.835, which the rendering reference
  // repeats as its ring.
  fxcrt::ostringstream out;
  ZuWriteEllipse(&out, rect, stroke, stroke_color, width, fill, fill_color, !shading.empty(),
                 shading.c_str());
  return Str(out);
}

// The mark is a glyph in units of 100 scaled into the rectangle. For (2.64, 2.64, 17.36, 17.36)
// the scale is 14.72 / 100 = 0.1472, negative in y because the glyph's y grows downward, with its
// origin at the top left corner (2.64, 17.36).
std::string CheckMark(const CFX_FloatRect& rect, const CFX_Color& color) {
  fxcrt::ostringstream out;
  ZuWriteCheckMark(&out, rect, color);
  return Str(out);
}

// Returns the content after its filters are undone, so expected texts hold whether or not a stream
// is compressed. A missing stream gives a marker text, which keeps it apart from an existing
// stream with no data.
std::string Data(const CPDF_Stream* stream) {
  if (!stream)
    return "<no stream>";
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  acc->LoadAllDataFiltered();
  return std::string(reinterpret_cast<const char*>(acc->GetSpan().data()), acc->GetSize());
}

// The stream under AP/|state| or AP/|state|/|sub|.
CPDF_Stream* Entry(CPDF_Dictionary* widget, const char* state, const char* sub = nullptr) {
  // Follows a reference if there is one, so direct and indirect entries are found alike. An entry
  // of another type turns into null in the conversion and is then treated as missing.
  CPDF_Dictionary* ap = ToDictionary(widget->GetDirectObjectFor("AP"));
  if (!ap)
    return nullptr;
  // Push buttons and text fields hold a stream right under the state, while check boxes and radio
  // buttons hold a dictionary of sub-states there. Asking with the wrong shape for the kind gives
  // null.
  if (!sub)
    return ToStream(ap->GetDirectObjectFor(state));
  CPDF_Dictionary* parent = ToDictionary(ap->GetDirectObjectFor(state));
  return parent ? ToStream(parent->GetDirectObjectFor(sub)) : nullptr;
}

std::string Content(CPDF_Dictionary* widget, const char* state, const char* sub = nullptr) {
  return Data(Entry(widget, state, sub));
}

// A dictionary iterates in ascending key order, not in the order of insertion, which is why
// expected lists read "D N R" and "CheckBox1 Off". The locker guards the dictionary against
// changes during the loop.
std::string Keys(const CPDF_Dictionary* dict) {
  std::string out;
  if (!dict)
    return "<none>";
  CPDF_DictionaryLocker locker(dict);
  for (const auto& it : locker)
    out += (out.empty() ? "" : " ") + Str(it.first);
  return out;
}

std::string Numbers(const CPDF_Array* array) {
  if (!array)
    return "<none>";
  std::ostringstream out;
  for (size_t i = 0; i < array->size(); ++i)
    out << (i ? " " : "") << array->GetNumberAt(i);
  return out.str();
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A new field of |kind| with the rectangle (left, bottom) to (right, top) on the page,
// its appearance regenerated for that rectangle.
FPDF_ZU_ACROFORM_FIELD NewField(const MemDoc& doc,
                                int kind,
                                float left,
                                float bottom,
                                float right,
                                float top) {
  // Creation already writes an appearance, but for a widget without a rectangle, so its BBox is
  // empty until the regeneration below. The checks are EXPECT because a function that returns a
  // value can't use ASSERT; callers therefore test the result for null themselves.
  FPDF_ZU_ACROFORM_FIELD f = FPDFDoc_CreateField(doc.get(), 0, kind);
  EXPECT_TRUE(f);
  if (!f)
    return nullptr;
  // FS_RECTF is ordered left, top, right, bottom, unlike this function's parameters, which go
  // left, bottom, right, top.
  const FS_RECTF rect = {left, top, right, bottom};
  EXPECT_TRUE(FPDFField_SetRect(f, &rect));
  EXPECT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  return f;
}

// Sets the value without redrawing: the appearance shows it after the next regeneration. A failing
// ASSERT here leaves just this helper, and the calling test goes on.
void SetText(FPDF_ZU_ACROFORM_FIELD f, const std::u16string& text) {
  const std::vector<FPDF_WCHAR> t = U16(text);
  ASSERT_TRUE(FPDFField_SetTextValue(f, t.data(), ByteLength(text)));
}

// Index 0 is the normal caption CA, 1 the rollover caption RC and 2 the down caption AC, as the
// caption test below shows.
void SetCaption(FPDF_ZU_ACROFORM_FIELD f, int index, const std::u16string& text) {
  const std::vector<FPDF_WCHAR> t = U16(text);
  ASSERT_TRUE(FPDFField_SetCaption(f, index, t.data(), ByteLength(text)));
}

// The rounded-rectangle path of (0.33, 0.33, 99.67, 19.67) with radius 2 and of
// (1.32, 1.32, 98.68, 18.68) with radius 1.736: the outer border and the shaded face of
// a push button 100 by 20.
const char kPushButtonN[] =
    "q \n0.317647 0.360784 0.466667 RG\n1 1 1 rg\n0.66  w \n"
    "97.67 19.67 m 98.67 19.67 99.67 18.67 99.67 17.67 c 99.67 2.33 l 99.67 1.33 98.67 0.33 "
    "97.67 0.33 c 2.33 0.33 l 1.33 0.33 0.33 1.33 0.33 2.33 c 0.33 17.67 l 0.33 18.67 1.33 "
    "19.67 2.33 19.67 c h B \nQ \n"
    "q \nq \n"
    "96.944 18.68 m 97.812 18.68 98.68 17.812 98.68 16.944 c 98.68 3.056 l 98.68 2.188 97.812 "
    "1.32 96.944 1.32 c 3.056 1.32 l 2.188 1.32 1.32 2.188 1.32 3.056 c 1.32 16.944 l 1.32 "
    "17.812 2.188 18.68 3.056 18.68 c h  W n \n"
    "97.36 0 0 17.36 1.32 1.32 cm\n/ZuPDF_Sh_PB_N sh \nQ \nQ \n";

TEST(StyledAppearance, PushButtonOfHundredByTwenty) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 1, 50, 100, 150, 120);
  ASSERT_TRUE(f);
  CPDF_Dictionary* w = D(f);
  // The styled look stores its border as an array of two corner radii and a width and drops BS.
  // The plain look does the opposite, see BorderSetters.
  EXPECT_EQ(Numbers(w->GetArrayFor("Border")), "2 2 0.66");
  EXPECT_FALSE(w->KeyExist("BS"));
  EXPECT_EQ(Numbers(w->GetDictFor("MK")->GetArrayFor("BC")), "0.317647 0.360784 0.466667");
  EXPECT_EQ(Numbers(w->GetDictFor("MK")->GetArrayFor("BG")), "0.847059 0.878431 0.905882");
  EXPECT_EQ(Keys(w->GetDictFor("AP")), "D N R");
  // The corners can be followed in the text: a curve starts one radius before the corner, 99.67 -
  // 2 = 97.67, with control points half a radius from it, 98.67. The later cm, 97.36 0 0 17.36
  // 1.32 1.32, stretches the unit square of the shading over the face.
  EXPECT_EQ(Content(w, "N"), kPushButtonN);

  // R in the rollover colours; D in the down colours with the face moved by half the
  // border width to the right and down.
  const CFX_FloatRect outer(0, 0, 100, 20), face(1.32f, 1.32f, 98.68f, 18.68f);
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(kStates[state]);
    CFX_FloatRect moved = face;
    // The frame stays where it is and the face alone moves, so only the second rectangle of the
    // expected text depends on the state.
    if (state == 2)
      moved.Translate(0.33f, -0.33f);
    EXPECT_EQ(Content(w, kStates[state]),
              RoundedRect(outer, 2, true, kBorder[state], 0.66f, true, kBackground[state], "") +
                  RoundedRect(moved, 1.736f, false, CFX_Color(), 0.66f, false, CFX_Color(),
                              std::string("ZuPDF_Sh_PB_") + kStates[state]));
    CPDF_Stream* s = Entry(w, kStates[state]);
    ASSERT_TRUE(s);
    // The streams have to be indirect objects, as AP refers to them by number.
    EXPECT_NE(s->GetObjNum(), 0u);
    CPDF_Dictionary* dict = s->GetDict();
    EXPECT_EQ(dict->GetIntegerFor("FormType"), 1);
    EXPECT_EQ(dict->GetNameFor("Type"), "XObject");
    EXPECT_EQ(dict->GetNameFor("Subtype"), "Form");
    // The drawing lives in its own space with the origin at the widget's corner. The page position
    // (50, 100) appears neither in Matrix nor in BBox; the viewer maps the box onto Rect.
    EXPECT_EQ(Numbers(dict->GetArrayFor("Matrix")), "1 0 0 1 0 0");
    EXPECT_EQ(Numbers(dict->GetArrayFor("BBox")), "0 0 100 20");
    CPDF_Dictionary* resources = dict->GetDictFor("Resources");
    ASSERT_TRUE(resources);
    EXPECT_EQ(Keys(resources->GetDictFor("Font")), "ZuPDF_Fo_PB");
    // The resources name the one shading that this state draws with, not those of the other two.
    EXPECT_EQ(Keys(resources->GetDictFor("Shading")), std::string("ZuPDF_Sh_PB_") + kStates[state]);
  }
  EXPECT_TRUE(FPDFField_HasGeneratedAP(doc.get(), f));
}

TEST(StyledAppearance, PushButtonCaptionsPerState) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 1, 50, 100, 150, 120);
  ASSERT_TRUE(f);
  // Only CA: all three states show it. RC: R and D show it. AC: D shows it.
  SetCaption(f, 0, u"Go");
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  const std::string plain = Content(D(f), "N");
  EXPECT_TRUE(Has(plain, " BT \n0.176471 0.2 0.258824 rg\n")) << plain;
  EXPECT_TRUE(Has(Content(D(f), "R"), " BT \n0.203922 0.290196 0.486275 rg\n"));
  EXPECT_TRUE(Has(Content(D(f), "D"), " BT \n0.133333 0.211765 0.376471 rg\n"));
  // The caption is appended after the frame and face, so the stream without a caption stays an
  // exact prefix.
  EXPECT_EQ(Content(D(f), "N").substr(0, strlen(kPushButtonN)), kPushButtonN);

  // An empty RC still counts as present. R uses it instead of falling back to CA, and D, having no
  // AC, falls back to RC before CA, so both go blank while N keeps "Go".
  SetCaption(f, 1, u"");
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  EXPECT_TRUE(Has(Content(D(f), "N"), "BT"));
  EXPECT_FALSE(Has(Content(D(f), "R"), "BT"));
  EXPECT_FALSE(Has(Content(D(f), "D"), "BT"));
  // With AC set, D no longer looks at RC, and its text comes back while R stays empty.
  SetCaption(f, 2, u"Down");
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  EXPECT_FALSE(Has(Content(D(f), "R"), "BT"));
  EXPECT_TRUE(Has(Content(D(f), "D"), "BT"));

  // Without MK the generator draws no caption and turns nothing.
  D(f)->RemoveFor("MK");
  // The generator is called directly, without the border setters, because those create an MK when
  // none exists and the case under test would be gone.
  ZuGenerateStyledPushButtonAP(doc.engine(), D(f));
  EXPECT_EQ(Content(D(f), "N"), kPushButtonN);
  EXPECT_EQ(Numbers(Entry(D(f), "N")->GetDict()->GetArrayFor("Matrix")), "1 0 0 1 0 0");
}

TEST(StyledAppearance, CheckBoxOfHundredByTwenty) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 2, 50, 100, 150, 120);
  ASSERT_TRUE(f);
  CPDF_Dictionary* w = D(f);
  EXPECT_EQ(Numbers(w->GetArrayFor("Border")), "2 2 0.66");
  EXPECT_EQ(Numbers(w->GetDictFor("MK")->GetArrayFor("BG")), "1 1 1");
  // The on-state name that creation gave the widget stays.
  CPDF_Dictionary* ap = w->GetDictFor("AP");
  EXPECT_EQ(Keys(ap), "D N R");
  for (const char* state : kStates)
    EXPECT_EQ(Keys(ap->GetDictFor(state)), "CheckBox1 Off") << state;

  // Everything is built from a 20 by 20 box at the left end of the widget, its side being the
  // height. The face is inset by two border widths, 2 * 0.66 = 1.32, and the mark by four, 2.64.
  const CFX_FloatRect box(0, 0, 20, 20), inner(1.32f, 1.32f, 18.68f, 18.68f),
      mark(2.64f, 2.64f, 17.36f, 17.36f);
  EXPECT_EQ(Content(w, "N", "Off"),
            "q \n0.317647 0.360784 0.466667 RG\n1 1 1 rg\n0.66  w \n"
            "17.67 19.67 m 18.67 19.67 19.67 18.67 19.67 17.67 c 19.67 2.33 l 19.67 1.33 18.67 "
            "0.33 17.67 0.33 c 2.33 0.33 l 1.33 0.33 0.33 1.33 0.33 2.33 c 0.33 17.67 l 0.33 "
            "18.67 1.33 19.67 2.33 19.67 c h B \nQ \n"
            "q \nq \n"
            "16.944 18.68 m 17.812 18.68 18.68 17.812 18.68 16.944 c 18.68 3.056 l 18.68 2.188 "
            "17.812 1.32 16.944 1.32 c 3.056 1.32 l 2.188 1.32 1.32 2.188 1.32 3.056 c 1.32 "
            "16.944 l 1.32 17.812 2.188 18.68 3.056 18.68 c h  W n \n"
            "17.36 0 0 17.36 1.32 1.32 cm\n/ZuPDF_Sh_CB_N sh \nQ \nQ \n");
  // The on stream is the off stream with the mark appended, so a change to the box has to show up
  // in both.
  EXPECT_EQ(Content(w, "N", "CheckBox1"),
            Content(w, "N", "Off") +
                "q\n0.176471 0.2 0.258824 rg\n0.1472 0 0 -0.1472 2.64 17.36 cm "
                "4.734 59.094 m 30.16 93.801 l 35.945 101.113 40.125 101.727 45.375 94.84 "
                "c 97.73 16.289 l 104.699 5.125 90.344 -6.566 82.199 5.492 c 43.008 65.344 "
                "l 40 68.871 37.801 69.449 33.988 65.477 c 17.613 45.078 l 8.059 33.883 "
                "-6.941 46.246 4.734 59.094 c h f\nQ\n");
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(kStates[state]);
    CFX_FloatRect i = inner, m = mark;
    // In the pressed state the face and the mark move together by half the border width, which
    // keeps the mark centred on the face. The frame is not moved.
    if (state == 2) {
      i.Translate(0.33f, -0.33f);
      m.Translate(0.33f, -0.33f);
    }
    const std::string off =
        RoundedRect(box, 2, true, kBorder[state], 0.66f, true, kBackground[state], "") +
        RoundedRect(i, 1.736f, false, kBorder[state], 0.33f, false, CFX_Color(),
                    std::string("ZuPDF_Sh_CB_") + kStates[state]);
    EXPECT_EQ(Content(w, kStates[state], "Off"), off);
    EXPECT_EQ(Content(w, kStates[state], "CheckBox1"), off + CheckMark(m, kText[state]));
    CPDF_Dictionary* resources =
        Entry(w, kStates[state], "Off")->GetDict()->GetDictFor("Resources");
    EXPECT_EQ(Keys(resources->GetDictFor("Shading")), std::string("ZuPDF_Sh_CB_") + kStates[state]);
  }

  // A caption is drawn beside the box, from x = 23.3, in the text colour of the state.
  SetCaption(f, 0, u"Accept");
  // The caption belongs to the on and the off streams alike, as the label must not vanish when the
  // box is toggled.
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  const std::string with_caption = Content(w, "N", "Off");
  EXPECT_TRUE(Has(with_caption, "BT \n0.176471 0.2 0.258824 rg\n")) << with_caption;
  EXPECT_TRUE(Has(Content(w, "R", "CheckBox1"), "BT \n0.203922 0.290196 0.486275 rg\n"));

  // Taller than wide: the caption rectangle starts right of the widget, no caption.
  const FS_RECTF tall = {50, 140, 70, 100};
  // The widget is now 20 wide and 40 high. The box takes the smaller side, 20, and is centred in
  // the height: (40 - 20) / 2 = 10, hence bottom 10 and top 30. The caption would start at 23.3,
  // beyond the width of 20.
  ASSERT_TRUE(FPDFField_SetRect(f, &tall));
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  for (const char* state : kStates) {
    EXPECT_FALSE(Has(Content(w, state, "Off"), "BT")) << state;
    EXPECT_FALSE(Has(Content(w, state, "CheckBox1"), "BT")) << state;
  }
  // The box sits in the middle of the height: X = (0, 10, 20, 30).
  EXPECT_EQ(Content(w, "N", "Off").substr(0, 200),
            RoundedRect(CFX_FloatRect(0, 10, 20, 30), 2, true, kBorder[0], 0.66f, true,
                        kBackground[0], "")
                .substr(0, 200));
}

TEST(StyledAppearance, RadioButtonOfHundredByTwenty) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 3, 50, 100, 150, 120);
  ASSERT_TRUE(f);
  CPDF_Dictionary* w = D(f);
  EXPECT_EQ(Numbers(w->GetArrayFor("Border")), "10 10 0.66");
  EXPECT_EQ(Keys(w->GetDictFor("AP")->GetDictFor("D")), "Off RadioButton1");
  // The dot is half the box in size and centred, 5 to 15. The face has the check box's inset of
  // 1.32 and also uses the shadings named ZuPDF_Sh_CB_.
  const CFX_FloatRect box(0, 0, 20, 20), inner(1.32f, 1.32f, 18.68f, 18.68f), dot(5, 5, 15, 15);
  for (int state = 0; state < 3; ++state) {
    SCOPED_TRACE(kStates[state]);
    CFX_FloatRect i = inner, p = dot;
    if (state == 2) {
      i.Translate(0.33f, -0.33f);
      p.Translate(0.33f, -0.33f);
    }
    const std::string off =
        Ellipse(box, true, kBorder[state], 0.66f, true, kBackground[state], "") +
        Ellipse(i, false, kBorder[state], 0.33f, false, CFX_Color(),
                std::string("ZuPDF_Sh_CB_") + kStates[state]);
    EXPECT_EQ(Content(w, kStates[state], "Off"), off);
    // The dot is stroked and shaded in one call and has a shading of its own. An on stream thus
    // draws with two shadings, and its resources must name both, which is checked below.
    EXPECT_EQ(Content(w, kStates[state], "RadioButton1"),
              off + Ellipse(p, true, kBorder[state], 0.33f, false, CFX_Color(),
                            std::string("ZuPDF_Sh_RB_") + kStates[state]));
    CPDF_Dictionary* resources =
        Entry(w, kStates[state], "RadioButton1")->GetDict()->GetDictFor("Resources");
    EXPECT_EQ(Keys(resources->GetDictFor("Shading")),
              std::string("ZuPDF_Sh_CB_") + kStates[state] + " ZuPDF_Sh_RB_" + kStates[state]);
  }
  // The state N ellipse starts at the top of (0.33, 0.33, 19.67, 19.67).
  EXPECT_EQ(Content(w, "N", "Off").substr(0, 62),
            "q \n0.317647 0.360784 0.466667 RG\n1 1 1 rg\n0.66  w \n10 19.67 m ");
}

TEST(StyledAppearance, OnStateNames) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 2, 50, 100, 150, 120);
  ASSERT_TRUE(f);
  CPDF_Dictionary* ap = D(f)->GetDictFor("AP");
  CPDF_Dictionary* normal = ap->GetDictFor("N");
  // The name is read from the keys under N: the first one other than Off. The second argument is
  // the fallback when there is none.
  EXPECT_EQ(Str(ZuGetOnStateName(ap, "0")), "CheckBox1");
  normal->RemoveFor("CheckBox1");
  // The entries here are names and not streams, which is enough because the search looks at the
  // keys.
  normal->SetNewFor<CPDF_Name>("Yes", "x");
  EXPECT_EQ(Str(ZuGetOnStateName(ap, "0")), "Yes");
  normal->SetNewFor<CPDF_Name>("Abc", "x");
  EXPECT_EQ(Str(ZuGetOnStateName(ap, "0")), "Abc");  // ascending key order
  normal->RemoveFor("Abc");
  normal->RemoveFor("Yes");
  // Just Off is left under N, so the fallback "3" comes back. A null AP takes the same way out.
  EXPECT_EQ(Str(ZuGetOnStateName(ap, "3")), "3");
  EXPECT_EQ(Str(ZuGetOnStateName(nullptr, "0")), "0");

  // Without AP the widget's index names the on-state.
  D(f)->RemoveFor("AP");
  ZuGenerateStyledCheckBoxAP(doc.engine(), D(f), 0);
  EXPECT_EQ(Keys(D(f)->GetDictFor("AP")->GetDictFor("N")), "0 Off");
  // Index 4 would name a new on-state, but the "0" found under N wins. Otherwise each call with
  // another index would rename the state and a stored AS would point to nothing.
  ZuGenerateStyledCheckBoxAP(doc.engine(), D(f), 4);  // the existing "0" stays
  EXPECT_EQ(Keys(D(f)->GetDictFor("AP")->GetDictFor("R")), "0 Off");
  EXPECT_EQ(Keys(D(f)->GetDictFor("AP")->GetDictFor("D")), "0 Off");
}

TEST(StyledAppearance, RotationTurnsTheDrawing) {
  // The form is drawn upright in a box with swapped sides and then turned by Matrix. For 90 the
  // box is 20 by 100 and its corner (20, 100) goes to (-100 + 100, 20) = (0, 20), inside the 100
  // by 20 widget. Angles off the list are expected too: 450 and 135 act like 90, and -90 leaves
  // the drawing unturned.
  struct Case {
    int r;
    const char* matrix;
    const char* bbox;
  } cases[] = {
      {0, "1 0 0 1 0 0", "0 0 100 20"},        {90, "0 1 -1 0 100 0", "0 0 20 100"},
      {180, "-1 0 0 -1 100 20", "0 0 100 20"}, {270, "0 -1 1 0 0 20", "0 0 20 100"},
      {-90, "1 0 0 1 0 0", "0 0 100 20"},      {450, "0 1 -1 0 100 0", "0 0 20 100"},
      {135, "0 1 -1 0 100 0", "0 0 20 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    MemDoc doc(OnePage().Build());
    // Kinds 4 and 5 are left out: the choice fields get their content from the engine's form-fill
    // code, as the mixed-script test below shows.
    for (int kind : {1, 2, 3, 6}) {
      SCOPED_TRACE(kind);
      FPDF_ZU_ACROFORM_FIELD f = NewField(doc, kind, 50, 100, 150, 120);
      ASSERT_TRUE(f);
      D(f)->GetDictFor("MK")->SetNewFor<CPDF_Number>("R", c.r);
      ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
      // Check boxes and radio buttons need a sub-state to reach a stream; the other two kinds have
      // the stream directly under N.
      CPDF_Stream* s = kind == 2 || kind == 3 ? Entry(D(f), "N", "Off") : Entry(D(f), "N");
      ASSERT_TRUE(s);
      EXPECT_EQ(Numbers(s->GetDict()->GetArrayFor("Matrix")), c.matrix);
      EXPECT_EQ(Numbers(s->GetDict()->GetArrayFor("BBox")), c.bbox);
    }
  }
  // A push button turned by 90 draws in (0, 0, 20, 100).
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 1, 50, 100, 150, 120);
  D(f)->GetDictFor("MK")->SetNewFor<CPDF_Number>("R", 90);
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  // The layout is computed for the turned size: the face runs from 1.32 to 18.68 across and from
  // 1.32 to 98.68 up. The content holds no rotation, that is left to Matrix.
  EXPECT_EQ(Content(D(f), "N"),
            RoundedRect(CFX_FloatRect(0, 0, 20, 100), 2, true, kBorder[0], 0.66f, true,
                        kBackground[0], "") +
                RoundedRect(CFX_FloatRect(1.32f, 1.32f, 18.68f, 98.68f), 1.736f, false, CFX_Color(),
                            0.66f, false, CFX_Color(), "ZuPDF_Sh_PB_N"));
}

TEST(StyledAppearance, TextFieldValuesAndFlags) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 6, 50, 100, 150, 120);
  ASSERT_TRUE(f);
  CPDF_Dictionary* w = D(f);
  // A text field has no rollover or pressed look, so N is the one state written.
  EXPECT_EQ(Keys(w->GetDictFor("AP")), "N");
  const std::string frame = RoundedRect(CFX_FloatRect(0, 0, 100, 20), 2, true, kBorder[0], 0.66f,
                                        true, kBackground[0], "");
  // Empty: the frame and an empty marked section.
  EXPECT_EQ(Content(w, "N"), frame + "/Tx BMC EMC\n");

  SetText(f, u"Hello");
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  const std::string filled = Content(w, "N");
  // The 8 extra characters are "/Tx BMC ", so this pins the frame and the start of the marked
  // section without fixing the glyph codes of the text after it.
  EXPECT_EQ(filled.substr(0, frame.size() + 8), frame + "/Tx BMC ");
  EXPECT_TRUE(Has(filled, "q BT \n0.176471 0.2 0.258824 rg\n")) << filled;
  // The last 11 characters show that the text object, the graphics state and the marked section
  // are closed in this order, the reverse of their opening.
  EXPECT_EQ(filled.substr(filled.size() - 11), "ET \nQ \nEMC\n");
  EXPECT_FALSE(Has(filled, " J 0 j"));

  // Comb with MaxLen 5: four dividers at x = 0.66 + 98.68 / 5 * j, inside the text
  // rectangle (0.66, 0.66, 99.34, 19.34).
  unsigned int flags = 0;
  ASSERT_TRUE(FPDFField_GetFlags(f, &flags));
  ASSERT_TRUE(FPDFField_SetFlags(f, flags | 0x1000000));
  ASSERT_TRUE(FPDFField_SetMaxLen(f, 5));
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  // Five cells need four lines. With 98.68 / 5 = 19.736 they stand at 20.396, 40.132, 59.868 and
  // 79.604, and each runs from 0.66 to 19.34.
  const std::string dividers =
      "q\n0.66 w\n0.317647 0.360784 0.466667 RG\n 0 J 0 j\n"
      "20.396 0.66 m\n20.396 19.34 l S\n40.132 0.66 m\n40.132 19.34 l S\n"
      "59.868 0.66 m\n59.868 19.34 l S\n79.604 0.66 m\n79.604 19.34 l S\nQ\n";
  // The dividers come after the frame and before the marked section. They are part of the field's
  // decoration, so an editor that replaces the /Tx section leaves them alone.
  EXPECT_EQ(Content(w, "N").substr(0, frame.size() + dividers.size() + 8),
            frame + dividers + "/Tx BMC ");
  // MaxLen 0, no Comb, or Comb with Password: no dividers.
  ASSERT_TRUE(FPDFField_SetMaxLen(f, 0));
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  EXPECT_FALSE(Has(Content(w, "N"), " 0 J 0 j"));
  ASSERT_TRUE(FPDFField_SetMaxLen(f, 5));
  // Comb and Password are set together while MaxLen is still 5, so the Password flag alone
  // accounts for the missing dividers.
  ASSERT_TRUE(FPDFField_SetFlags(f, flags | 0x1000000 | 0x2000));
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  EXPECT_FALSE(Has(Content(w, "N"), " 0 J 0 j"));
  ASSERT_TRUE(FPDFField_SetFlags(f, flags));
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  EXPECT_FALSE(Has(Content(w, "N"), " 0 J 0 j"));
}

// The operands of the first Td of |content|: where the first line of text starts.
CFX_PointF FirstTextPosition(const std::string& content) {
  // Finds the operator, then steps back to the start of its line to read the two operands. (-1,
  // -1) stands for a content without any Td.
  const size_t td = content.find(" Td\n");
  if (td == std::string::npos)
    return CFX_PointF(-1, -1);
  // When no line break comes before the operator, rfind gives npos and adding 1 wraps to 0, the
  // start of the content.
  const size_t line = content.rfind('\n', td) + 1;
  std::istringstream in(content.substr(line, td - line));
  CFX_PointF p;
  in >> p.x >> p.y;
  return p;
}

TEST(StyledAppearance, AlignmentAndMultilinePlaceTheText) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 6, 50, 100, 150, 140);
  ASSERT_TRUE(f);
  SetText(f, u"Hi");
  // Sets the alignment and replaces the whole flags value, so each call starts from a known state
  // and doesn't inherit anything from the call before.
  auto position = [&](int q, unsigned int flags) {
    EXPECT_TRUE(FPDFField_SetAlignment(f, q));
    EXPECT_TRUE(FPDFField_SetFlags(f, flags));
    EXPECT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
    return FirstTextPosition(Content(D(f), "N"));
  };
  const CFX_PointF left = position(0, 0), centre = position(1, 0), right = position(2, 0);
  EXPECT_NEAR(left.x, 1, 0.01f);  // inside the border, 1 wide at this size
  // The margins of 30 are loose on purpose of comparison: "Hi" is narrow in a field 100 wide, so
  // the three alignments lie far apart whatever the exact glyph widths are.
  EXPECT_GT(centre.x, left.x + 30);
  EXPECT_GT(right.x, centre.x + 30);
  // One line sits in the middle of the 40 high field; multi-line text starts at the top.
  const CFX_PointF multi = position(0, 0x1000);
  // Positions are baselines measured from the bottom. A centred line has its baseline below the
  // middle of the 40 high field, at less than 20, and a line at the top has it above 25.
  EXPECT_LT(left.y, 20);
  EXPECT_GT(multi.y, 25);
  // A push button's caption is centred (Q 1 from creation) and vertically centred.
  FPDF_ZU_ACROFORM_FIELD b = NewField(doc, 1, 50, 200, 150, 240);
  ASSERT_TRUE(b);
  SetCaption(b, 0, u"Hi");
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), b, 0));
  const CFX_PointF caption = FirstTextPosition(Content(D(b), "N"));
  EXPECT_GT(caption.x, 30);
  EXPECT_LT(caption.y, 20);
}

// Renders page 0 and returns the page's text as the engine's text page reads it.
std::u16string PageText(FPDF_DOCUMENT doc) {
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  if (!page)
    return u"<no page>";
  FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
  const int count = FPDFText_CountChars(text);
  // One element more than the characters, for the terminator that FPDFText_GetText writes. The
  // returned text leaves it off.
  std::vector<unsigned short> out(count + 1);
  FPDFText_GetText(text, 0, count, out.data());
  FPDFText_ClosePage(text);
  FPDF_ClosePage(page);
  return std::u16string(out.begin(), out.begin() + count);
}

// The appearance stream drawn as the page's content, so the text page sees its text.
void ShowOnPage(const MemDoc& doc, CPDF_Stream* appearance) {
  CPDF_Dictionary* page = doc.engine()->GetPageDictionary(0);
  // SetNewFor replaces an entry that is already there. A second call on the same document
  // therefore shows just the second appearance, and tests use this to read several fields one
  // after another.
  CPDF_Dictionary* xobjects =
      page->SetNewFor<CPDF_Dictionary>("Resources")->SetNewFor<CPDF_Dictionary>("XObject");
  // The form is referred to by object number, so the appearance has to be an indirect object.
  xobjects->SetNewFor<CPDF_Reference>("Fm0", doc.engine(), appearance->GetObjNum());
  const ByteString draw = "q 1 0 0 1 50 100 cm /Fm0 Do Q\n";
  CPDF_Stream* content = doc.engine()->NewIndirect<CPDF_Stream>(
      pdfium::span<const uint8_t>(), doc.engine()->New<CPDF_Dictionary>());
  content->SetData(draw.raw_span());
  page->SetNewFor<CPDF_Reference>("Contents", doc.engine(), content->GetObjNum());
}

TEST(StyledAppearance, TextFieldTextReadsBack) {
  struct Case {
    std::u16string value;
    unsigned int flags;
    std::u16string shown;
  } cases[] = {
      {u"Hello", 0, u"Hello"},
      {u"secret", 0x2000, u"******"},
      {u"Two words", 0x1000, u"Two words"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shown.begin(), c.shown.end()));
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 6, 50, 100, 150, 120);
    ASSERT_TRUE(f);
    SetText(f, c.value);
    ASSERT_TRUE(FPDFField_SetFlags(f, c.flags));
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
    ShowOnPage(doc, Entry(D(f), "N"));
    std::u16string text = PageText(doc.get());
    // The text page may add line breaks of its own, for instance in a multi-line field. They say
    // nothing about which characters were drawn, so they are dropped before the comparison.
    text.erase(std::remove(text.begin(), text.end(), u'\r'), text.end());
    text.erase(std::remove(text.begin(), text.end(), u'\n'), text.end());
    EXPECT_EQ(text, c.shown);
  }
}

TEST(StyledAppearance, NonLatinValuesReadBack) {
  const std::u16string values[] = {u"Καλημέρα", u"Привет мир", u"你好世界"};
  for (const std::u16string& value : values) {
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 6, 50, 100, 150, 120);
    ASSERT_TRUE(f);
    SetText(f, value);
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
    // The page is loaded afresh by each PageText call, so it sees the content that was just put in
    // place.
    ShowOnPage(doc, Entry(D(f), "N"));
    EXPECT_TRUE(PageText(doc.get()) == value) << Content(D(f), "N");
    // So do a push button's caption and a check box's label.
    FPDF_ZU_ACROFORM_FIELD b = NewField(doc, 1, 50, 200, 150, 220);
    ASSERT_TRUE(b);
    SetCaption(b, 0, value);
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), b, 0));
    // Takes the place of the text field's appearance on the page, so what is read back is the
    // caption alone.
    ShowOnPage(doc, Entry(D(b), "N"));
    EXPECT_TRUE(PageText(doc.get()) == value) << Content(D(b), "N");
  }
}

// Encodes each 16-bit unit by itself, so the text must hold no surrogate pairs; the values used
// here have none. U+03A9 takes the two-byte branch and gives CE A9, U+4E2D the three-byte branch
// and gives E4 B8 AD.
std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Text extractors place spaces, line breaks and form feeds by their own reading of the layout.
// With blanks removed on both sides the comparison is about the characters and their order.
std::string WithoutBlanks(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f')
      out += c;
  }
  return out;
}

// The search resumes one character after each hit, so overlapping hits count as well. The part
// must not be empty, since an empty text is found at each position.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// Values in every script the installed fonts cover, alone and mixed so that no one code page
// (nor the Chinese character collection) holds them, in a text field, a push-button caption,
// a combo box and a list box in the styled look: every character reaches another reader's
// text of a flattened copy.
TEST(StyledAppearance, MixedScriptValuesKeepEveryCharacter) {
  const struct {
    const char* name;
    std::u16string value;
  } cases[] = {
      {"accented Greek, Cyrillic, CJK, Latin",
       u"\u03a9\u03bc\u03ad\u03b3\u03b1 \u0416\u0443\u043a "
       u"\u4e2d\u6587 \u00c5ngstr\u00f6m fa\u00e7ade"},
      {"Vietnamese", u"Ti\u1ebfng Vi\u1ec7t"},
      {"polytonic Greek", u"\u1f00\u03bb\u03ae\u03b8\u03b5\u03b9\u03b1"},
      {"CJK with Polish", u"\u4e2d\u6587 \u0141\u00f3d\u017a"},
      {"Cyrillic", u"\u041f\u0440\u0438\u0432\u0435\u0442 \u043c\u0438\u0440"},
      {"mathematical operators", u"\u2211 \u222b \u221a\u221e \u2264\u2260"},
      {"all mixed", u"\u2211\u222b \u1f00 \u1ebf\u1ec7 \u4e2d \u0141\u017a \u0416"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string& value = c.value;
    const std::vector<FPDF_WCHAR> v = U16(value);
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ACROFORM_FIELD text = NewField(doc, 6, 20, 340, 380, 370);
    FPDF_ZU_ACROFORM_FIELD button = NewField(doc, 1, 20, 280, 380, 310);
    FPDF_ZU_ACROFORM_FIELD combo = NewField(doc, 4, 20, 220, 380, 250);
    FPDF_ZU_ACROFORM_FIELD list = NewField(doc, 5, 20, 120, 380, 200);
    ASSERT_TRUE(text && button && combo && list);
    SetText(text, value);
    SetCaption(button, 0, value);
    const int first = 0;
    // Both choice fields get the value as an option and then have it selected. The combo box shows
    // its selected option and the list box its list, so each contributes the value to the page.
    for (FPDF_ZU_ACROFORM_FIELD choice : {combo, list}) {
      ASSERT_TRUE(
          FPDFField_AddOption(choice, v.data(), ByteLength(value), v.data(), ByteLength(value)));
      ASSERT_TRUE(FPDFField_SetSelectedOptions(choice, 1, &first));
    }
    for (FPDF_ZU_ACROFORM_FIELD f : {text, button})
      ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 1));
    // The choice fields' content is the engine writer's, through the form-fill environment.
    FPDF_FORMFILLINFO info = {};
    // The remaining members stay zero, so the environment runs without any callbacks.
    info.version = 2;
    FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc.get(), &info);
    ASSERT_TRUE(form);
    FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
    // The order matters: the form environment has to know the page before a field's appearance can
    // be reset, and it has to let go of the page before it is closed down itself. The page stays
    // open for the flattening after that.
    FORM_OnAfterLoadPage(page, form);
    for (FPDF_ZU_ACROFORM_FIELD choice : {combo, list})
      EXPECT_TRUE(FORM_ResetFieldAppearance(form, choice));
    FORM_OnBeforeClosePage(page, form);
    FPDFDOC_ExitFormFillEnvironment(form);
    // Flattening moves the appearances into the page's content, so the external readers find them
    // as ordinary page text and need not treat form fields in any special way.
    ASSERT_EQ(FPDFPage_Flatten(page, FLAT_NORMALDISPLAY), FLATTEN_SUCCESS);
    FPDF_ClosePage(page);
    const std::string saved = testpdf::SaveToString(doc.get());
    ASSERT_FALSE(saved.empty());

    testpdf::TempDir dir;
    const std::string path = dir.File("flat.pdf");
    ASSERT_TRUE(testpdf::WriteFile(path, saved));
    const std::string want = WithoutBlanks(Utf8(value));
    int code = -1;
    // Needs pdftotext on the machine, and mutool further down. Two readers independent of the
    // engine check that the fonts and their Unicode mappings work outside it as well.
    const std::string poppler =
        testpdf::RunCapture({"pdftotext", "-q", "-enc", "UTF-8", path, "-"}, &code, false);
    EXPECT_EQ(code, 0);
    // One hit for each of the four fields. A lost or replaced character in any of them lowers the
    // count.
    EXPECT_EQ(Occurrences(WithoutBlanks(poppler), want), 4u) << poppler;
    const std::string mupdf =
        testpdf::RunCapture({"mutool", "draw", "-q", "-F", "txt", "-o", "-", path}, &code, false);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Occurrences(WithoutBlanks(mupdf), want), 4u) << mupdf;
  }
}

TEST(StyledAppearance, PruningRemovesOtherStatesAndDeletesTheirStreams) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = NewField(doc, 2, 50, 100, 150, 120);
  ASSERT_TRUE(f);
  CPDF_Document* engine = doc.engine();
  CPDF_Dictionary* ap = D(f)->GetDictFor("AP");
  // Plants an indirect stream under the key and returns its number, so that the object can be
  // looked up after the entry that referred to it has gone.
  auto add = [&](CPDF_Dictionary* parent, const char* key) {
    CPDF_Stream* s = engine->NewIndirect<CPDF_Stream>(pdfium::span<const uint8_t>(),
                                                      engine->New<CPDF_Dictionary>());
    parent->SetNewFor<CPDF_Reference>(key, engine, s->GetObjNum());
    return s->GetObjNum();
  };
  // The extras cover the places where pruning has to look: an unknown sub-state under N and under
  // R, an unknown state with a stream, and an unknown state with a dictionary whose stream sits
  // one level deeper, even under the valid name Off.
  const uint32_t maybe = add(ap->GetDictFor("N"), "Maybe");
  const uint32_t rollover_maybe = add(ap->GetDictFor("R"), "Maybe");
  const uint32_t extra = add(ap, "X");
  CPDF_Dictionary* other = ap->SetNewFor<CPDF_Dictionary>("Y");
  const uint32_t other_off = add(other, "Off");
  const uint32_t kept = Entry(D(f), "N", "Off")->GetObjNum();
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
  // Reads through the pointer taken before the regeneration, so this relies on AP being edited in
  // place and not replaced by a new dictionary.
  EXPECT_EQ(Keys(ap), "D N R");
  EXPECT_EQ(Keys(ap->GetDictFor("N")), "CheckBox1 Off");
  EXPECT_EQ(Keys(ap->GetDictFor("R")), "CheckBox1 Off");
  for (uint32_t num : {maybe, rollover_maybe, extra, other_off}) {
    // Removing the entry is not enough: the object itself must be gone and its number marked as
    // deleted. Otherwise the orphaned streams would stay in the document.
    EXPECT_FALSE(engine->GetIndirectObject(num)) << num;
    EXPECT_TRUE(engine->IsDeletedObjNum(num)) << num;
  }
  // A kept state keeps its stream object.
  EXPECT_EQ(Entry(D(f), "N", "Off")->GetObjNum(), kept);

  // A text field with R and D keeps only N.
  FPDF_ZU_ACROFORM_FIELD t = NewField(doc, 6, 50, 200, 150, 220);
  ASSERT_TRUE(t);
  CPDF_Dictionary* tap = D(t)->GetDictFor("AP");
  // R and D are valid states for buttons but not for a text field, so what is pruned depends on
  // the kind.
  const uint32_t r = add(tap, "R"), d = add(tap, "D");
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), t, 0));
  EXPECT_EQ(Keys(tap), "N");
  EXPECT_FALSE(engine->GetIndirectObject(r));
  EXPECT_FALSE(engine->GetIndirectObject(d));
  // Deleted numbers stay out of a save.
  std::unique_ptr<MemDoc> reopened = doc.SaveAndReopen();
  ASSERT_TRUE(reopened->get());
  EXPECT_FALSE(reopened->engine()->GetOrParseIndirectObject(maybe));

  // A missing document or AP is answered with false, which says that nothing was pruned.
  EXPECT_FALSE(ZuPruneAppearanceStates(nullptr, ap, {"N"}, {}));
  EXPECT_FALSE(ZuPruneAppearanceStates(engine, nullptr, {"N"}, {}));
}

TEST(StyledAppearance, BorderSetters) {
  struct Case {
    // One signature for the three setters lets the table run each of them in the styled and in the
    // plain look.
    void (*setter)(CPDF_Document*, CPDF_Dictionary*, bool);
    bool styled;
    const char* border;  // or the BS entries
    const char* bg;
  } cases[] = {
      {ZuSetPushButtonBorder, true, "Border 2 2 0.66", "0.847059 0.878431 0.905882"},
      {ZuSetPushButtonBorder, false, "BS W 0.66 S B", "0.847059 0.878431 0.905882"},
      {ZuSetFieldBorder, true, "Border 2 2 0.66", "1 1 1"},
      {ZuSetFieldBorder, false, "BS W 0.66 S S", "1 1 1"},
      {ZuSetRadioButtonBorder, true, "Border 10 10 0.66", "1 1 1"},
      {ZuSetRadioButtonBorder, false, "BS W 0.66 S S", "1 1 1"},
  };
  MemDoc doc(OnePage().Build());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.border);
    CPDF_Dictionary* widget = doc.engine()->NewIndirect<CPDF_Dictionary>();
    SetNumbers(widget, "Rect", {150, 120, 50, 100});  // stored the wrong way round
    // The widget starts with both kinds of border entry and with a width of 5 in each. A setter
    // has to replace one and remove the other, and a 5 left anywhere would show in the comparison.
    SetNumbers(widget, "Border", {0, 0, 5});
    widget->SetNewFor<CPDF_Dictionary>("BS")->SetNewFor<CPDF_Number>("W", 5);
    widget->SetNewFor<CPDF_Dictionary>("MK")->SetNewFor<CPDF_String>("CA", "keep", false);
    c.setter(doc.engine(), widget, c.styled);
    std::string entries;
    if (c.styled) {
      EXPECT_FALSE(widget->KeyExist("BS"));
      entries = "Border " + Numbers(widget->GetArrayFor("Border"));
    } else {
      EXPECT_FALSE(widget->KeyExist("Border"));
      CPDF_Dictionary* bs = widget->GetDictFor("BS");
      ASSERT_TRUE(bs);
      // BS is reduced to the style and the width, with no other key left in it.
      EXPECT_EQ(Keys(bs), "S W");
      std::ostringstream out;
      out << "BS W " << bs->GetNumberFor("W") << " S " << Str(bs->GetNameFor("S"));
      entries = out.str();
    }
    EXPECT_EQ(entries, c.border);
    CPDF_Dictionary* mk = widget->GetDictFor("MK");
    EXPECT_EQ(Numbers(mk->GetArrayFor("BC")), "0.317647 0.360784 0.466667");
    EXPECT_EQ(Numbers(mk->GetArrayFor("BG")), c.bg);
    // The setter adds its colours to the MK that is there and keeps the other entries; a fresh MK
    // would lose the caption.
    EXPECT_EQ(Str(mk->GetStringFor("CA")), "keep");
    // Without MK one is made.
    widget->RemoveFor("MK");
    c.setter(doc.engine(), widget, c.styled);
    EXPECT_EQ(Numbers(widget->GetDictFor("MK")->GetArrayFor("BG")), c.bg);
    // Null arguments write nothing.
    widget->RemoveFor("MK");
    // With MK removed first, any write by either call would show as a new MK.
    c.setter(nullptr, widget, c.styled);
    c.setter(doc.engine(), nullptr, c.styled);
    EXPECT_FALSE(widget->KeyExist("MK"));
  }
}

TEST(StyledAppearance, BordersFollowTheUIStyleOnRegeneration) {
  MemDoc doc(OnePage().Build());
  for (int kind = 1; kind <= 6; ++kind) {
    SCOPED_TRACE(kind);
    FPDF_ZU_ACROFORM_FIELD f = NewField(doc, kind, 50, 100, 150, 120);
    ASSERT_TRUE(f);
    EXPECT_TRUE(D(f)->KeyExist("Border"));
    // Style 0 is the plain look and 1 the styled one. The switch goes both ways, so each direction
    // must clear the entry that the other one left behind.
    ASSERT_TRUE(FPDFField_SetUIStyle(f, 0));
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
    EXPECT_FALSE(D(f)->KeyExist("Border"));
    ASSERT_TRUE(D(f)->GetDictFor("BS"));
    // In the plain look a push button gets the bevelled style B and the other five kinds the solid
    // style S.
    EXPECT_EQ(Str(D(f)->GetDictFor("BS")->GetNameFor("S")), kind == 1 ? "B" : "S");
    ASSERT_TRUE(FPDFField_SetUIStyle(f, 1));
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
    EXPECT_TRUE(D(f)->KeyExist("Border"));
    EXPECT_FALSE(D(f)->KeyExist("BS"));
  }
}

// A document with one page and a push button and a check box (the only kid of a group)
// that bring their own appearances (objects 10 to 13), written by another program; the
// push button's N and D and the check box's N and D share their streams.
std::string FileWithAppearances() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 7 0 R] >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Annots [5 0 R 6 0 R] >>");
  // N and D share stream 10, and R has its own. ZUPDF_UIStyle 1 asks for the styled look, so what
  // protects these streams later is where they came from and not the style.
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (pb) /ZUPDF_UIStyle 1 "
           "/Rect [50 100 150 120] /MK << /CA (Own) >> "
           "/AP << /N 10 0 R /D 10 0 R /R 13 0 R >> >>");
  // The widget is a kid of object 7, which holds the field type, the name and the value, while AP
  // and AS are on the widget. N and D share their streams here too.
  b.Object(6,
           "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /Rect [50 200 70 220] /AS /Off "
           "/AP << /N << /Yes 11 0 R /Off 12 0 R >> /D << /Yes 11 0 R /Off 12 0 R >> >> >>");
  b.Object(7, "<< /FT /Btn /T (cb) /ZUPDF_UIStyle 1 /V /Off /Kids [6 0 R] >>");
  b.Stream(10, "/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources 14 0 R",
           "0 0 1 rg 0 0 100 20 re f");
  // The one stream with a filter. It shows whether a save keeps the stored bytes or encodes the
  // content anew.
  b.Stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 20 20] /Filter /ASCIIHexDecode",
           "3020302031207267203020302032302032302072652066>");
  b.Stream(12, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "");
  b.Stream(13, "/Type /XObject /Subtype /Form /BBox [0 0 100 20] /Resources 14 0 R",
           "1 0 0 rg 0 0 100 20 re f");
  // Streams 10 and 13 share this dictionary by reference, so writing into it for one of them would
  // change the other.
  b.Object(14, "<< /ProcSet [/PDF] /Font << /F1 15 0 R >> >>");
  b.Object(15, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  return b.Build();
}

// Gives the stored bytes with the filters left in place, unlike Data. The object is parsed from
// the file if it isn't loaded yet, so the function also works on a document just opened.
std::string RawData(CPDF_Document* doc, uint32_t objnum) {
  const CPDF_Stream* s = ToStream(doc->GetOrParseIndirectObject(objnum));
  if (!s)
    return "<none>";
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(s);
  acc->LoadAllDataRaw();
  return std::string(reinterpret_cast<const char*>(acc->GetSpan().data()), acc->GetSize());
}

TEST(StyledAppearance, FileAppearancesStayUntilForced) {
  MemDoc doc(FileWithAppearances());
  ASSERT_TRUE(doc.get());
  FPDF_ZU_ACROFORM_FIELD fields[2] = {};
  // The push button comes first and the check box second, as in Fields. The check box's handle is
  // its widget, object 6, and not the parent 7, since AP is looked up on it below.
  ASSERT_EQ(FPDFForm_GetFields(doc.get(), fields, 2), 2);
  const std::string before_pb = RawData(doc.engine(), 10), before_cb = RawData(doc.engine(), 11);
  for (FPDF_ZU_ACROFORM_FIELD f : fields) {
    EXPECT_FALSE(FPDFField_HasGeneratedAP(doc.get(), f));
    // Without force the call succeeds and still leaves an appearance from the file alone, so the
    // result doesn't tell whether anything was drawn.
    EXPECT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
    EXPECT_FALSE(FPDFField_HasGeneratedAP(doc.get(), f));
  }
  EXPECT_EQ(RawData(doc.engine(), 10), before_pb);
  EXPECT_EQ(Keys(D(fields[0])->GetDictFor("AP")), "D N R");
  // The border entries are held back together with the streams. New ones would describe a look
  // that the kept appearance doesn't have.
  EXPECT_FALSE(D(fields[0])->KeyExist("Border"));

  // An incremental save keeps the file's own streams byte for byte; a full save keeps
  // their content (the writer compresses streams that have no filter) and the bytes of
  // filtered ones.
  for (FPDF_DWORD flags : {FPDF_DWORD(FPDF_INCREMENTAL), FPDF_DWORD(0)}) {
    SCOPED_TRACE(flags);
    MemDoc reopened(testpdf::SaveToString(doc.get(), flags));
    ASSERT_TRUE(reopened.get());
    auto data = [&](uint32_t num) {
      // Flags are nonzero for the incremental save, where the raw bytes must match. After the full
      // save the decoded content is compared, because the bytes may be compressed by then.
      return flags ? RawData(reopened.engine(), num)
                   : Data(ToStream(reopened.engine()->GetOrParseIndirectObject(num)));
    };
    EXPECT_EQ(data(10), before_pb);
    EXPECT_EQ(RawData(reopened.engine(), 11), before_cb);
    EXPECT_EQ(data(13), "1 0 0 rg 0 0 100 20 re f");
    const CPDF_Stream* hex = ToStream(reopened.engine()->GetOrParseIndirectObject(11));
    ASSERT_TRUE(hex);
    EXPECT_EQ(Str(hex->GetDict()->GetNameFor("Filter")), "ASCIIHexDecode");
  }

  // Forced: the styled streams replace them, every key with a stream of its own, and the
  // file's shared resource dictionary is left to the streams that still use it.
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), fields[0], 1));
  EXPECT_TRUE(FPDFField_HasGeneratedAP(doc.get(), fields[0]));
  CPDF_Stream* n = Entry(D(fields[0]), "N");
  CPDF_Stream* dn = Entry(D(fields[0]), "D");
  ASSERT_TRUE(n && dn);
  // Both keys pointed to stream 10 before. Had they kept sharing it, the pressed drawing would
  // have overwritten the normal one.
  EXPECT_NE(n, dn);
  EXPECT_TRUE(Has(Data(n), "/ZuPDF_Sh_PB_N sh"));
  EXPECT_TRUE(Has(Data(dn), "/ZuPDF_Sh_PB_D sh"));
  // Object 14 has gained no Shading, while the new N stream has a Resources dictionary of its own
  // with one.
  EXPECT_EQ(Keys(ToDictionary(doc.engine()->GetOrParseIndirectObject(14))), "Font ProcSet");
  EXPECT_EQ(Keys(n->GetDict()->GetDictFor("Resources")), "Font Shading");

  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), fields[1], 1));
  CPDF_Stream* on = Entry(D(fields[1]), "N", "Yes");
  CPDF_Stream* down_on = Entry(D(fields[1]), "D", "Yes");
  ASSERT_TRUE(on && down_on);
  EXPECT_NE(on, down_on);
  EXPECT_EQ(on->GetObjNum(), 11u);  // the first key reuses the file's stream
  // The new content is written as plain text, so the old filter has to go. With it left in place a
  // reader would try to decode the drawing operators as hexadecimal digits.
  EXPECT_FALSE(on->GetDict()->KeyExist("Filter"));
  EXPECT_TRUE(Has(Data(on), "/ZuPDF_Sh_CB_N sh"));
  EXPECT_TRUE(Has(Data(down_on), "/ZuPDF_Sh_CB_D sh"));
}

// Two text fields and two check boxes whose file shows one stream in both widgets of a
// kind (a common way of writing forms).
std::string FileWithSharedAppearances() {
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 6 0 R 20 0 R 21 0 R] "
           ">> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] "
           "/Annots [5 0 R 6 0 R 7 0 R 8 0 R] >>");
  // Both text fields are built from this text, so they refer to the same streams: 10 as N and 11
  // as D, the latter a state that a text field doesn't use.
  const std::string text =
      "/Type /Annot /Subtype /Widget /FT /Tx /ZUPDF_UIStyle 1 /V (v) "
      "/AP << /N 10 0 R /D 11 0 R >> ";
  b.Object(5, "<< " + text + "/T (a) /Rect [50 100 150 120] >>");
  b.Object(6, "<< " + text + "/T (b) /Rect [50 130 150 150] >>");
  // The extra state X refers to stream 11 again. All four widgets thus hold that stream, and it
  // may be deleted when the last of them lets go of it.
  const std::string check =
      "/Type /Annot /Subtype /Widget /AS /Off "
      "/AP << /N << /Yes 12 0 R /Off 13 0 R >> /X 11 0 R >> ";
  b.Object(7, "<< " + check + "/Parent 20 0 R /Rect [50 200 70 220] >>");
  b.Object(8, "<< " + check + "/Parent 21 0 R /Rect [50 230 70 250] >>");
  b.Object(20, "<< /FT /Btn /T (c) /ZUPDF_UIStyle 1 /Kids [7 0 R] >>");
  b.Object(21, "<< /FT /Btn /T (d) /ZUPDF_UIStyle 1 /Kids [8 0 R] >>");
  b.Stream(10, "/Type /XObject /Subtype /Form /BBox [0 0 100 20]", "0 0 1 rg 0 0 100 20 re f");
  b.Stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 100 20]", "1 0 0 rg 0 0 100 20 re f");
  b.Stream(12, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 g 0 0 20 20 re f");
  b.Stream(13, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "1 g 0 0 20 20 re f");
  return b.Build();
}

TEST(StyledAppearance, StreamsOtherWidgetsShowStayTheirs) {
  MemDoc doc(FileWithSharedAppearances());
  ASSERT_TRUE(doc.get());
  FPDF_ZU_ACROFORM_FIELD fields[4] = {};
  ASSERT_EQ(FPDFForm_GetFields(doc.get(), fields, 4), 4);
  CPDF_Document* engine = doc.engine();
  auto content = [&](uint32_t num) {
    return Data(ToStream(engine->GetOrParseIndirectObject(num)));
  };

  // The first text field gets a normal stream of its own; the D it drops is not deleted,
  // the second field still shows it.
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), fields[0], 1));
  EXPECT_EQ(Keys(D(fields[0])->GetDictFor("AP")), "N");
  // Stream 10 is also the second field's N. Writing into it would have changed that field too, so
  // the first one gets a new object.
  EXPECT_NE(Entry(D(fields[0]), "N")->GetObjNum(), 10u);
  EXPECT_EQ(content(10), "0 0 1 rg 0 0 100 20 re f");
  EXPECT_EQ(content(11), "1 0 0 rg 0 0 100 20 re f");
  EXPECT_EQ(Entry(D(fields[1]), "N")->GetObjNum(), 10u);
  EXPECT_EQ(Entry(D(fields[1]), "D")->GetObjNum(), 11u);

  // The same for the check boxes' on and off streams and the extra state.
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), fields[2], 1));
  EXPECT_NE(Entry(D(fields[2]), "N", "Yes")->GetObjNum(), 12u);
  EXPECT_NE(Entry(D(fields[2]), "N", "Off")->GetObjNum(), 13u);
  EXPECT_EQ(content(12), "0 g 0 0 20 20 re f");
  EXPECT_EQ(content(13), "1 g 0 0 20 20 re f");
  EXPECT_EQ(Entry(D(fields[3]), "N", "Yes")->GetObjNum(), 12u);
  // Stream 11 has lost two of its four users by now. The second text field still has it as D and
  // the second check box as X.
  EXPECT_TRUE(engine->GetOrParseIndirectObject(11));

  // Once no other widget shows them, the last one's regeneration reuses or deletes them.
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), fields[1], 1));
  // Now this field is the last user of stream 10, so the object is reused and its number stays the
  // same.
  EXPECT_EQ(Entry(D(fields[1]), "N")->GetObjNum(), 10u);
  ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), fields[3], 1));
  EXPECT_EQ(Entry(D(fields[3]), "N", "Yes")->GetObjNum(), 12u);
  // The X dropped by the last check box was the final reference to stream 11, and this time the
  // object is deleted.
  EXPECT_TRUE(engine->IsDeletedObjNum(11));
}

TEST(StyledAppearance, ReadOnlyFieldsLookTheSame) {
  MemDoc doc(OnePage().Build());
  struct Case {
    int kind;
    const char* state;
    const char* sub;
  } cases[] = {
      {1, "N", nullptr}, {1, "D", nullptr}, {2, "N", "Off"}, {3, "D", "Off"}, {6, "N", nullptr}};
  float bottom = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    FPDF_ZU_ACROFORM_FIELD f = NewField(doc, c.kind, 50, bottom, 150, bottom + 20);
    ASSERT_TRUE(f);
    // Fields are 20 high and start 30 apart, at 20, 50, 80 and so on, so they share a page without
    // overlapping.
    bottom += 30;
    if (c.kind == 6)
      SetText(f, u"value");
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 1));
    const std::string editable = Content(D(f), c.state, c.sub);
    // Flag 0 is switched on between two forced regenerations. Nothing else changes, so a
    // difference in the text could come from the flag alone.
    ASSERT_TRUE(FPDFField_SetCommonFlag(f, 0, 1));
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 1));
    EXPECT_EQ(editable, Content(D(f), c.state, c.sub));
    EXPECT_FALSE(editable.empty());
  }
}

TEST(StyledAppearance, DegenerateInputs) {
  MemDoc doc(OnePage().Build());
  // No Rect: zero sizes, the streams are still written.
  FPDF_ZU_ACROFORM_FIELD f = FPDFDoc_CreateField(doc.get(), 0, 1);
  ASSERT_TRUE(f);
  const std::string content = Content(D(f), "N");
  EXPECT_TRUE(Has(content, "/ZuPDF_Sh_PB_N sh")) << content;
  // These are the texts a stream prints for floats that are not finite. They would appear if a
  // size of zero were used as a divisor, and they are not valid PDF numbers.
  EXPECT_FALSE(Has(content, "nan"));
  EXPECT_FALSE(Has(content, "inf"));
  EXPECT_EQ(Numbers(Entry(D(f), "N")->GetDict()->GetArrayFor("BBox")), "0 0 0 0");
  for (int kind : {2, 3, 6}) {
    FPDF_ZU_ACROFORM_FIELD g = FPDFDoc_CreateField(doc.get(), 0, kind);
    ASSERT_TRUE(g);
    const std::string text = kind == 6 ? Content(D(g), "N") : Content(D(g), "N", "Off");
    EXPECT_FALSE(Has(text, "nan")) << kind;
  }

  // Null arguments do nothing.
  ZuGenerateStyledPushButtonAP(nullptr, D(f));
  ZuGenerateStyledPushButtonAP(doc.engine(), nullptr);
  ZuGenerateStyledCheckBoxAP(nullptr, D(f), 0);
  ZuGenerateStyledRadioButtonAP(doc.engine(), nullptr, 0);
  ZuGenerateStyledTextFieldAP(nullptr, nullptr);
  CPDF_Dictionary* ap = D(f)->GetDictFor("AP");
  // The writer returns 0 when AP is null or the state name is empty, and 1 when the stream was
  // written.
  EXPECT_EQ(ZuWriteStyledAPStream(doc.engine(), nullptr, "N", "", "x", CFX_FloatRect(), 1, 0), 0);
  EXPECT_EQ(ZuWriteStyledAPStream(doc.engine(), ap, "", "", "x", CFX_FloatRect(), 1, 0), 0);
  // A state entry that is not a dictionary becomes one for a sub-state.
  ap->SetNewFor<CPDF_Number>("R", 3);
  // The number stored under R is replaced by a dictionary that takes the sub-state On, and the
  // content arrives there unchanged.
  EXPECT_EQ(
      ZuWriteStyledAPStream(doc.engine(), ap, "R", "On", "x", CFX_FloatRect(0, 0, 5, 5), 2, 0), 1);
  EXPECT_EQ(Content(D(f), "R", "On"), "x");
}

// Rendering ------------------------------------------------------------------------------

// The widget rectangle of the rendering tests and the device mapping: |kScale| pixels a
// point, |kMargin| points around the widget.
constexpr float kLeft = 50, kBottom = 100, kRight = 150, kTop = 120;
constexpr float kScale = 4, kMargin = 2;
// The widget is 100 by 20 points, so with the margins the bitmap is (100 + 4) * 4 = 416 pixels
// wide and (20 + 4) * 4 = 96 high.
constexpr int kWidth = static_cast<int>((kRight - kLeft + 2 * kMargin) * kScale);
constexpr int kHeight = static_cast<int>((kTop - kBottom + 2 * kMargin) * kScale);

// Scales by 4 and flips y, since device rows count from the top. x becomes 4x - 192 and y becomes
// 488 - 4y, so the widget's top left corner (50, 120) lands on pixel (8, 8), just inside the
// margin.
CFX_Matrix PageToDevice() {
  return CFX_Matrix(kScale, 0, 0, -kScale, -(kLeft - kMargin) * kScale, (kTop + kMargin) * kScale);
}

// Widget space, (0, 0) at the widget's bottom left, to device pixels.
CFX_Matrix LocalToDevice() {
  CFX_Matrix m(1, 0, 0, 1, kLeft, kBottom);
  // Concat applies the page mapping after the shift to the widget's corner. The widget's origin
  // goes to (50, 100) on the page and then to pixel (8, 88).
  m.Concat(PageToDevice());
  return m;
}

RetainPtr<CFX_DIBitmap> WhiteBitmap() {
  auto bitmap = pdfium::MakeRetain<CFX_DIBitmap>();
  // Four bytes a pixel, the layout that DifferingPixels steps through. The white ground is the
  // same for the reference and for the engine's drawing, so untouched pixels compare equal.
  bitmap->Create(kWidth, kHeight, FXDIB_Format::kRgb32);
  bitmap->Clear(0xFFFFFFFF);
  return bitmap;
}

FX_ARGB Argb(const CFX_Color& c) {
  // Rounds to the nearest value. A component such as 81 / 255 times 255 can come out just below 81
  // and would otherwise be cut to 80.
  return ArgbEncode(255, static_cast<int>(c.fColor1 * 255 + 0.5f),
                    static_cast<int>(c.fColor2 * 255 + 0.5f),
                    static_cast<int>(c.fColor3 * 255 + 0.5f));
}

CFX_Color Mix(const CFX_Color& a, const CFX_Color& b, float t) {
  // Outside the range from 0 to 1 the end colours go on, as in a shading that is extended at both
  // ends. Inside it the mix is linear: halfway between 190 and 242 lies 216.
  t = std::max(0.0f, std::min(1.0f, t));
  return CFX_Color(CFX_Color::Type::kRGB, a.fColor1 + t * (b.fColor1 - a.fColor1),
                   a.fColor2 + t * (b.fColor2 - a.fColor2),
                   a.fColor3 + t * (b.fColor3 - a.fColor3));
}

// The shading stops of N, R and D.
const CFX_Color kFaceFrom[] = {Rgb(190, 203, 216), Rgb(174, 212, 248), Rgb(112, 186, 255)};
// The colours at the far end of the gradient. On a push button the axis runs upward, so this is
// the lighter top edge and kFaceFrom the darker bottom edge.
const CFX_Color kFaceTo[] = {Rgb(242, 245, 247), Rgb(234, 246, 255), Rgb(178, 222, 255)};
// The colours on the outer circle of the dot. They run to kDotTo at the inner point, which puts a
// highlight off the centre.
const CFX_Color kDotFrom[] = {Rgb(45, 51, 66), Rgb(52, 74, 124), Rgb(34, 54, 96)};
const CFX_Color kDotTo[] = {Rgb(90, 102, 132), Rgb(104, 148, 248), Rgb(68, 108, 192)};

// An ellipse of four circular arcs in |rect|.
CFX_Path EllipsePath(const CFX_FloatRect& rect) {
  const float cx = (rect.left + rect.right) / 2, cy = (rect.bottom + rect.top) / 2;
  // With control points at about 0.5523 of the radius a cubic curve comes very close to a quarter
  // circle. The path starts at the top and goes clockwise, three points to a quarter.
  const float a = rect.Width() / 2, b = rect.Height() / 2, k = 0.5523f;
  using T = CFX_Path::Point::Type;
  CFX_Path path;
  path.AppendPoint({cx, cy + b}, T::kMove);
  path.AppendPoint({cx + k * a, cy + b}, T::kBezier);
  path.AppendPoint({cx + a, cy + k * b}, T::kBezier);
  path.AppendPoint({cx + a, cy}, T::kBezier);
  path.AppendPoint({cx + a, cy - k * b}, T::kBezier);
  path.AppendPoint({cx + k * a, cy - b}, T::kBezier);
  path.AppendPoint({cx, cy - b}, T::kBezier);
  path.AppendPoint({cx - k * a, cy - b}, T::kBezier);
  path.AppendPoint({cx - a, cy - k * b}, T::kBezier);
  path.AppendPoint({cx - a, cy}, T::kBezier);
  path.AppendPoint({cx - a, cy + k * b}, T::kBezier);
  path.AppendPoint({cx - k * a, cy + b}, T::kBezier);
  path.AppendPointAndClose({cx, cy + b}, T::kBezier);
  return path;
}

CFX_Path RoundedPath(const CFX_FloatRect& rect, float radius) {
  CFX_Path path;
  path.AppendRoundedRect(rect, radius, radius);
  return path;
}

// The expected drawing, made with the render device alone: paths filled and stroked, and
// the shadings evaluated pixel by pixel inside their clip.
class Reference {
 public:
  Reference() : bitmap_(WhiteBitmap()), matrix_(LocalToDevice()) {
    // The device draws straight into bitmap_, so the bitmap shows each step as soon as it is
    // drawn. Nothing has to be copied back at the end.
    device_.Attach(bitmap_, false, nullptr, false);
  }
  // The pointer is reference-counted. Expected copies it on return, and so the picture outlives
  // the local Reference.
  const RetainPtr<CFX_DIBitmap>& bitmap() const { return bitmap_; }

  void FillAndStroke(const CFX_Path& path,
                     const CFX_Color& fill,
                     const CFX_Color& stroke,
                     float width) {
    CFX_GraphStateData state;
    // The width is in widget points and is scaled by the matrix along with the path: 0.66 becomes
    // 2.64 pixels.
    state.m_LineWidth = width;
    device_.DrawPath(path, &matrix_, &state, Argb(fill), Argb(stroke),
                     CFX_FillRenderOptions::WindingOptions());
  }
  void Stroke(const CFX_Path& path, const CFX_Color& stroke, float width) {
    CFX_GraphStateData state;
    state.m_LineWidth = width;
    // A fill colour of 0 has no opacity, so the line alone is drawn and the shading under it stays
    // visible.
    device_.DrawPath(path, &matrix_, &state, 0, Argb(stroke), CFX_FillRenderOptions());
  }
  void Fill(const CFX_Path& path, const CFX_Matrix& to_local, const CFX_Color& fill) {
    // The path's own units go to widget space first and to device pixels second. The other order
    // would scale the glyph in pixels.
    CFX_Matrix m = to_local;
    m.Concat(matrix_);
    device_.DrawPath(path, &m, nullptr, Argb(fill), 0, CFX_FillRenderOptions::WindingOptions());
  }
  // Paints every pixel inside |clip| with |color_at| of the pixel centre in widget space.
  template <typename ColorAt>
  void Shade(const CFX_Path& clip, ColorAt color_at) {
    // The clip is set inside a saved state and removed by the restore, so it can't cut off what is
    // drawn afterwards.
    device_.SaveState();
    device_.SetClip_PathFill(clip, &matrix_, CFX_FillRenderOptions::WindingOptions());
    const CFX_Matrix back = matrix_.GetInverse();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        // Takes the centre of the pixel, half a unit in from its corner, back to widget space.
        // Sampling at the corner would shift the gradient by half a pixel.
        const CFX_PointF p = back.Transform(CFX_PointF(x + 0.5f, y + 0.5f));
        device_.FillRect(FX_RECT(x, y, x + 1, y + 1), Argb(color_at(p)));
      }
    }
    device_.RestoreState(false);
  }

 private:
  RetainPtr<CFX_DIBitmap> bitmap_;
  CFX_DefaultRenderDevice device_;
  CFX_Matrix matrix_;
};

// Axial shading over |rect| from (x0, y0) to (x1, y1) of the unit square.
auto Axial(const CFX_FloatRect& rect,
           float x0,
           float y0,
           float x1,
           float y1,
           CFX_Color c0,
           CFX_Color c1) {
  // Captures by value, since the arguments are gone when the function is called. The point is
  // projected on the axis: for the axis from (0, 1) to (1, 0) the centre gives (0.5 * 1 + -0.5 *
  // -1) / 2 = 0.5 and the top left corner 0.
  return [=](const CFX_PointF& p) {
    const float u = (p.x - rect.left) / rect.Width(), v = (p.y - rect.bottom) / rect.Height();
    const float dx = x1 - x0, dy = y1 - y0;
    return Mix(c0, c1, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy));
  };
}

// The radial shading of the dot: from the circle (0.5, 0.5) radius 0.5 to the point
// (0.3, 0.7) of the unit square over |rect|, extended both ways.
auto Radial(const CFX_FloatRect& rect, CFX_Color c0, CFX_Color c1) {
  return [=](const CFX_PointF& p) {
    // Looks for the circle through the point among those with centre s * (-0.2, 0.2) and radius
    // 0.5 - 0.5s, measured from the middle of the square. Squaring the distance gives the
    // quadratic in s with the coefficients below.
    const double u = (p.x - rect.left) / rect.Width() - 0.5,
                 v = (p.y - rect.bottom) / rect.Height() - 0.5;
    const double dx = -0.2, dy = 0.2, dr = -0.5, r0 = 0.5;
    const double a = dx * dx + dy * dy - dr * dr;
    const double b = -2 * (u * dx + v * dy + r0 * dr);
    const double c = u * u + v * v - r0 * r0;
    // The lower limit of 0 keeps rounding from handing sqrt a negative number, which would make
    // the colour undefined.
    const double root = std::sqrt(std::max(0.0, b * b - 4 * a * c));
    double s1 = (-b - root) / (2 * a), s2 = (-b + root) / (2 * a);
    // The sign of a decides which formula yields the larger root; the swap makes s1 the larger one
    // in either case.
    if (s1 < s2)
      std::swap(s1, s2);
    // Of two circles through a point the one with the larger s is painted last and wins, provided
    // its radius isn't negative. At the middle the roots are about 2.30 and 0.64; the first has
    // the radius 0.5 - 1.15, below zero, so 0.64 is used.
    const double s = r0 + s1 * dr >= 0 ? s1 : s2;
    return Mix(c0, c1, static_cast<float>(s));
  };
}

// The check-mark glyph of a 100 by 100 box, y growing downward.
CFX_Path CheckGlyph() {
  using T = CFX_Path::Point::Type;
  // The same coordinates as in the literal text of the check box test, written out again so that
  // the reference doesn't depend on the writer it is compared with.
  CFX_Path path;
  path.AppendPoint({4.734f, 59.094f}, T::kMove);
  path.AppendPoint({30.16f, 93.801f}, T::kLine);
  for (CFX_PointF q :
       {CFX_PointF(35.945f, 101.113f), CFX_PointF(40.125f, 101.727f), CFX_PointF(45.375f, 94.84f)})
    path.AppendPoint(q, T::kBezier);
  path.AppendPoint({97.73f, 16.289f}, T::kLine);
  for (CFX_PointF q :
       {CFX_PointF(104.699f, 5.125f), CFX_PointF(90.344f, -6.566f), CFX_PointF(82.199f, 5.492f)})
    path.AppendPoint(q, T::kBezier);
  path.AppendPoint({43.008f, 65.344f}, T::kLine);
  for (CFX_PointF q :
       {CFX_PointF(40, 68.871f), CFX_PointF(37.801f, 69.449f), CFX_PointF(33.988f, 65.477f)})
    path.AppendPoint(q, T::kBezier);
  path.AppendPoint({17.613f, 45.078f}, T::kLine);
  path.AppendPoint({8.059f, 33.883f}, T::kBezier);
  path.AppendPoint({-6.941f, 46.246f}, T::kBezier);
  path.AppendPointAndClose({4.734f, 59.094f}, T::kBezier);
  return path;
}

// What the appearances of a 100 by 20 widget must look like, from the geometry of the
// examples: border 0.66, outer radius 2, face (1.32, 1.32, 98.68, 18.68) radius 1.736;
// the box (0, 0, 20, 20), mark (2.64, 2.64, 17.36, 17.36) and dot (5, 5, 15, 15).
RetainPtr<CFX_DIBitmap> Expected(int kind, int state, bool on, int rotation, int comb) {
  Reference ref;
  // Half the border width, and just for the pressed state. The helper below moves right and down,
  // which is right for an unturned widget.
  const float shift = state == 2 ? 0.33f : 0;
  auto moved = [&](CFX_FloatRect r) {
    r.Translate(shift, -shift);
    return r;
  };
  if (kind == 1) {
    ref.FillAndStroke(RoundedPath(CFX_FloatRect(0.33f, 0.33f, 99.67f, 19.67f), 2),
                      kBackground[state], kBorder[state], 0.66f);
    CFX_FloatRect face = moved(CFX_FloatRect(1.32f, 1.32f, 98.68f, 18.68f));
    // The quarter turn takes a direction (x, y) to (-y, x). The upward gradient then runs from
    // right to left, and the shift (0.33, -0.33) becomes (0.33, 0.33). A turned widget is worked
    // out here for push buttons and for 90 alone.
    if (rotation == 90) {
      // Turned by a quarter: the gradient runs from the right edge to the left one, and
      // the pressed face moves right and up.
      face = CFX_FloatRect(1.32f, 1.32f, 98.68f, 18.68f);
      face.Translate(shift, shift);
      ref.Shade(RoundedPath(face, 1.736f),
                Axial(face, 1, 0, 0, 0, kFaceFrom[state], kFaceTo[state]));
    } else {
      ref.Shade(RoundedPath(face, 1.736f),
                Axial(face, 0, 0, 0, 1, kFaceFrom[state], kFaceTo[state]));
    }
  } else if (kind == 2) {
    ref.FillAndStroke(RoundedPath(CFX_FloatRect(0.33f, 0.33f, 19.67f, 19.67f), 2),
                      kBackground[state], kBorder[state], 0.66f);
    const CFX_FloatRect face = moved(CFX_FloatRect(1.32f, 1.32f, 18.68f, 18.68f));
    // The gradient runs diagonally from the top left corner of the face to the bottom right one.
    ref.Shade(RoundedPath(face, 1.736f), Axial(face, 0, 1, 1, 0, kFaceFrom[state], kFaceTo[state]));
    if (on) {
      const CFX_FloatRect mark = moved(CFX_FloatRect(2.64f, 2.64f, 17.36f, 17.36f));
      ref.Fill(CheckGlyph(),
               CFX_Matrix(mark.Width() / 100, 0, 0, -mark.Height() / 100, mark.left, mark.top),
               kText[state]);
    }
  } else if (kind == 3) {
    ref.FillAndStroke(EllipsePath(CFX_FloatRect(0.33f, 0.33f, 19.67f, 19.67f)), kBackground[state],
                      kBorder[state], 0.66f);
    const CFX_FloatRect face = moved(CFX_FloatRect(1.32f, 1.32f, 18.68f, 18.68f));
    ref.Shade(EllipsePath(face), Axial(face, 0, 1, 1, 0, kFaceFrom[state], kFaceTo[state]));
    if (on) {
      const CFX_FloatRect dot = moved(CFX_FloatRect(5, 5, 15, 15));
      // The engine's stroked ellipse is inset by half its line of 0.33, so the ring lies 0.165
      // inside the dot's rectangle. The radial gradient is laid over this smaller square too.
      const CFX_FloatRect ring(dot.left + 0.165f, dot.bottom + 0.165f, dot.right - 0.165f,
                               dot.top - 0.165f);
      // Shade first and stroke second: the line is centred on the edge of the shading and covers
      // its rim.
      ref.Shade(EllipsePath(ring), Radial(ring, kDotFrom[state], kDotTo[state]));
      ref.Stroke(EllipsePath(ring), kBorder[state], 0.33f);
    }
  } else {
    ref.FillAndStroke(RoundedPath(CFX_FloatRect(0.33f, 0.33f, 99.67f, 19.67f), 2), kBackground[0],
                      kBorder[0], 0.66f);
    // Starts at 1 and stops before the number of cells, so lines stand between cells and not at
    // the ends. A count of 0 draws none and the division in the loop isn't reached.
    for (int j = 1; j < comb; ++j) {
      const float x = 0.66f + 98.68f / comb * j;
      CFX_Path line;
      line.AppendLine({x, 0.66f}, {x, 19.34f});
      ref.Stroke(line, kBorder[0], 0.66f);
    }
  }
  return ref.bitmap();
}

// The widget's appearance in |mode| (state |as| for buttons), drawn by the engine's
// annotation code onto white.
RetainPtr<CFX_DIBitmap> Rendered(const MemDoc& doc,
                                 CPDF_Dictionary* widget,
                                 CPDF_Annot::AppearanceMode mode,
                                 const char* as) {
  // AS picks the sub-state to be drawn. It is written into the widget and stays there, so a later
  // call with null would draw the state set last.
  if (as)
    widget->SetNewFor<CPDF_Name>("AS", as);
  RetainPtr<CFX_DIBitmap> bitmap = WhiteBitmap();
  FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
  {
    // The block ends the annotation and the device before the page they were used with is closed.
    CFX_DefaultRenderDevice device;
    device.Attach(bitmap, false, nullptr, false);
    CPDF_Annot annot(widget, doc.engine());
    EXPECT_TRUE(annot.DrawAppearance(CPDFPageFromFPDFPage(page), &device, PageToDevice(), mode));
  }
  FPDF_ClosePage(page);
  return bitmap;
}

// Pixels with a channel more than |tolerance| apart.
int DifferingPixels(const RetainPtr<CFX_DIBitmap>& a,
                    const RetainPtr<CFX_DIBitmap>& b,
                    int tolerance = 16) {
  // Both bitmaps must have the same size, as the loops take theirs from the first one. The fourth
  // byte of a pixel holds no colour and is skipped, and the break counts a pixel once however many
  // channels differ.
  int count = 0;
  for (int y = 0; y < a->GetHeight(); ++y) {
    for (int x = 0; x < a->GetWidth(); ++x) {
      const uint8_t* pa = a->GetScanline(y).data() + x * 4;
      const uint8_t* pb = b->GetScanline(y).data() + x * 4;
      for (int c = 0; c < 3; ++c) {
        if (std::abs(pa[c] - pb[c]) > tolerance) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}

TEST(StyledAppearanceRendering, EveryKindAndStateMatchesTheReference) {
  // In the order of kStates, so that one index picks the mode to draw, the colours to expect and
  // the name in the trace.
  const CPDF_Annot::AppearanceMode modes[] = {CPDF_Annot::AppearanceMode::kNormal,
                                              CPDF_Annot::AppearanceMode::kRollover,
                                              CPDF_Annot::AppearanceMode::kDown};
  struct Case {
    int kind;
    bool on;
    int rotation;
    int comb;  // MaxLen of a comb text field
  } cases[] = {
      {1, false, 0, 0}, {1, false, 90, 0}, {2, false, 0, 0}, {2, true, 0, 0},
      {3, false, 0, 0}, {3, true, 0, 0},   {6, false, 0, 0}, {6, false, 0, 5},
  };
  for (const Case& c : cases) {
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ACROFORM_FIELD f = NewField(doc, c.kind, kLeft, kBottom, kRight, kTop);
    ASSERT_TRUE(f);
    if (c.rotation)
      D(f)->GetDictFor("MK")->SetNewFor<CPDF_Number>("R", c.rotation);
    if (c.comb) {
      ASSERT_TRUE(FPDFField_SetFlags(f, 0x1000000));
      ASSERT_TRUE(FPDFField_SetMaxLen(f, c.comb));
    }
    // The rotation, the flags and the length were set after NewField had drawn the appearance, so
    // it has to be made again before rendering.
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 0));
    // These are the on-state names that creation gives the widgets. Kinds without sub-states pass
    // null, which leaves AS alone.
    const char* as = c.kind == 2   ? (c.on ? "CheckBox1" : "Off")
                     : c.kind == 3 ? (c.on ? "RadioButton1" : "Off")
                                   : nullptr;
    const int states = c.kind == 6 ? 1 : 3;
    for (int state = 0; state < states; ++state) {
      SCOPED_TRACE(::testing::Message()
                   << "kind " << c.kind << " on " << c.on << " rotation " << c.rotation << " comb "
                   << c.comb << " state " << kStates[state]);
      RetainPtr<CFX_DIBitmap> rendered = Rendered(doc, D(f), modes[state], as);
      // The tight limit of 20 among 39936 pixels shows that the drawing is right. The checks after
      // it show that the comparison can tell a wrong one, by holding the same picture against
      // references that must not match.
      const int differing =
          DifferingPixels(rendered, Expected(c.kind, state, c.on, c.rotation, c.comb));
      // Anti-aliased edges may differ a little; the drawing of another state, an unturned
      // gradient or a missing mark or divider would differ by far more.
      EXPECT_LE(differing, 20);
      if (c.kind != 6) {
        // Compares with the next state in the ring, N with R, R with D and D with N, so a state
        // drawn in a neighbour's colours is caught.
        EXPECT_GT(DifferingPixels(rendered, Expected(c.kind, (state + 1) % 3, c.on, c.rotation, 0)),
                  200);
      }
      if (c.kind == 2 || c.kind == 3) {
        // The bound is lower here because the mark or dot covers a small part of the box, and the
        // rest of the picture is the same in both references.
        EXPECT_GT(DifferingPixels(rendered, Expected(c.kind, state, !c.on, 0, 0)), 60);
      }
      if (c.rotation) {
        EXPECT_GT(DifferingPixels(rendered, Expected(c.kind, state, c.on, 0, 0)), 200);
      }
      if (c.comb) {
        // The reference without dividers differs in four thin lines, which again calls for the
        // lower bound.
        EXPECT_GT(DifferingPixels(rendered, Expected(c.kind, state, c.on, 0, 0)), 60);
      }
    }
  }
}

}  // namespace
}  // namespace annottest
