// The engine's stored widget appearances: fills and borders with real widths and rounded
// corners, the square boxes of check boxes and radio buttons, the combo box's drop-down
// button, the list-box selection, comb dividers and the appearance states kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_form.h"
#include "core/fpdfapi/page/cpdf_formobject.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_textobject.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "fpdf_flatten.h"
#include "fpdf_formfill.h"
#include "fpdf_text.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/cpdfsdk_pageview.h"
#include "fpdfsdk/cpdfsdk_widget.h"
#include "fpdfsdk/pwl/cpwl_wnd.h"
#include "pdf/annot/engine/zu_widget_appstream.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {
namespace {

using cpdfsdk_appstream::GetBorderAppStreamInternal;
using cpdfsdk_appstream::GetRectFillAppStream;
using cpdfsdk_appstream::GetRoundedRectPath;

// Value-initialising the base class sets the callback pointers to null, so the environment runs
// without host callbacks and only the version is filled in.
struct Host : FPDF_FORMFILLINFO {
  Host() : FPDF_FORMFILLINFO() { version = 2; }
};

// A 100 by 60 page with the widget |entries| (object 10) as a field of its own, and a
// form XObject (object 20) of another producer for appearances to start from.
std::string OneWidget(const std::string& entries) {
  testpdf::Builder b;
  // The form's default resources define Helv, the font name that the /DA strings in the tests
  // refer to. Without it those strings would name a font the form doesn't provide.
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] "
           "/DR << /Font << /Helv 8 0 R >> >> /DA (/Helv 0 Tf 0 g) >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 60] /Annots [10 0 R] >>");
  b.Object(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // The fixed keys come first and |entries| follows in the same dictionary, so field and widget
  // are one object. That is why a test can pass this dictionary as a field and as an annotation.
  b.Object(10, "<< /Type /Annot /Subtype /Widget /P 3 0 R /T (w) " + entries + " >>");
  // The content is only a PDF comment: it draws nothing, but its text shows whether an appearance
  // is still this stream or has been rewritten.
  b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "% other");
  return b.Build();
}

// The widget of a one-widget form with the form-fill environment open.
struct Form {
  // The document has to be open before the environment and the page, which are created from it.
  // FORM_OnAfterLoadPage then announces the page to the environment, before Widget() asks that
  // environment for the page's view.
  explicit Form(const std::string& entries) : doc(OneWidget(entries)) {
    form = FPDFDOC_InitFormFillEnvironment(doc.get(), &host);
    page = FPDF_LoadPage(doc.get(), 0);
    FORM_OnAfterLoadPage(page, form);
  }
  // Teardown runs in the reverse order of the constructor: the environment is told about the page
  // while the page is still open, and it exits before the members are destroyed, so |doc| and
  // |host| outlive it.
  ~Form() {
    FORM_OnBeforeClosePage(page, form);
    FPDF_ClosePage(page);
    FPDFDOC_ExitFormFillEnvironment(form);
  }
  CPDF_Dictionary* Annot() { return doc.engine()->GetOrParseIndirectObject(10)->AsDictionary(); }
  // Goes from the form handle to the page view and looks the widget up by its dictionary. The
  // result is null when the page has no view; the cast relies on object 10 having the subtype
  // Widget.
  CPDFSDK_Widget* Widget() {
    CPDFSDK_FormFillEnvironment* env = CPDFSDKFormFillEnvironmentFromFPDFFormHandle(form);
    CPDFSDK_PageView* view = env->GetPageView(IPDFPageFromFPDFPage(page));
    return view ? static_cast<CPDFSDK_Widget*>(view->GetAnnotByDict(Annot())) : nullptr;
  }
  // Has the engine write the widget's appearance.
  void Reset() {
    CPDFSDK_Widget* widget = Widget();
    // A fatal assertion leaves only this function, not the calling test. The test is marked as
    // failed but goes on to its next statement, so later reads have to cope with a missing
    // appearance; Content() returns a marker string for that.
    ASSERT_TRUE(widget);
    // No replacement value is passed and the value is reported as unchanged, so the appearance is
    // built from what the dictionary already holds.
    widget->ResetAppearance(absl::nullopt, CPDFSDK_Widget::kValueUnchanged);
  }
  CPDF_Dictionary* AP() { return Annot()->GetDictFor("AP"); }
  // The content of AP |type|, or of its state |state|.
  std::string Content(const char* type, const char* state = nullptr) {
    CPDF_Dictionary* ap = AP();
    if (!ap)
      return "<no AP>";
    CPDF_Stream* stream = nullptr;
    // With |state|, the entry under |type| is a dictionary of streams, as for check boxes and
    // radio buttons; without it, the entry is itself the stream. Both markers differ from real
    // content, so an exact comparison fails with a readable message instead of a crash.
    if (state) {
      CPDF_Dictionary* states = ap->GetDictFor(type);
      stream = states ? states->GetStreamFor(state) : nullptr;
    } else {
      stream = ap->GetStreamFor(type);
    }
    if (!stream)
      return "<none>";
    // The filters are decoded, so tests compare plain operators however the stream is stored.
    auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
    acc->LoadAllDataFiltered();
    return std::string(reinterpret_cast<const char*>(acc->GetSpan().data()), acc->GetSize());
  }
  // Unlike Content(), nothing is checked for null here: the AP, |type| and |state| must exist.
  std::vector<float> BBox(const char* type, const char* state) {
    CPDF_Stream* stream = AP()->GetDictFor(type)->GetStreamFor(state);
    const CFX_FloatRect r = stream->GetDict()->GetRectFor("BBox");
    return {r.left, r.bottom, r.right, r.top};
  }
  // Members are destroyed from the last to the first, so |host|, whose address the environment was
  // given, goes last, after |doc|.
  Host host;
  MemDoc doc;
  FPDF_FORMHANDLE form = nullptr;
  FPDF_PAGE page = nullptr;
};

// The pixels that are not white in the page rectangle (l, b, r, t) when the page and its
// widgets are drawn at |scale| pixels per point.
int InkedWidgetPixels(Form& f, float l, float b, float r, float t, float scale = 4) {
  const int w = static_cast<int>(100 * scale), h = static_cast<int>(60 * scale);
  FPDF_BITMAP bitmap = FPDFBitmap_Create(w, h, 0);
  FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
  FPDF_FFLDraw(f.form, bitmap, f.page, 0, 0, w, h, 0, 0);
  const auto* base = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  int inked = 0;
  // Page y grows upwards and bitmap rows grow downwards, so the top edge gives the first row. For
  // b = 10 and t = 22 at scale 4, the rows run from (60 - 22) * 4 = 152 up to but not including
  // 200, which is 48 rows.
  for (int y = static_cast<int>((60 - t) * scale); y < static_cast<int>((60 - b) * scale); ++y) {
    for (int x = static_cast<int>(l * scale); x < static_cast<int>(r * scale); ++x) {
      const uint8_t* p = base + y * FPDFBitmap_GetStride(bitmap) + x * 4;
      // A pixel counts when one of its colour channels is below 250, so faint rounding near white
      // is ignored. The fourth byte isn't looked at.
      if (p[0] < 250 || p[1] < 250 || p[2] < 250)
        ++inked;
    }
  }
  FPDFBitmap_Destroy(bitmap);
  return inked;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

const CFX_Color kGray0(CFX_Color::Type::kGray, 0);
const CFX_Color kGray1(CFX_Color::Type::kGray, 1);

// Each radius is limited to half the side it runs along, so opposite corners meet but never cross.
// The zero-length lines between corners that meet, such as "10 2 l", stay in the path, and the
// strings are compared exactly, trailing space included.
TEST(WidgetAppStreamText, RoundedPathIsOneLineWithClampedCorners) {
  // 10 by 4 with radii 5: a = 5, b = 2, the control points at half the radius.
  EXPECT_EQ(GetRoundedRectPath(CFX_FloatRect(0, 0, 10, 4), 5, 5).c_str(),
            std::string("5 4 m 7.5 4 10 3 10 2 c 10 2 l 10 1 7.5 0 5 0 c 5 0 l 2.5 0 0 1 0 2 c "
                        "0 2 l 0 3 2.5 4 5 4 c h "));
  // A reversed rectangle is normalised first.
  EXPECT_EQ(GetRoundedRectPath(CFX_FloatRect(10, 4, 0, 0), 5, 5),
            GetRoundedRectPath(CFX_FloatRect(0, 0, 10, 4), 5, 5));
  // One radius 0: the corners end at the corner on the vertical edges.
  EXPECT_EQ(GetRoundedRectPath(CFX_FloatRect(0, 0, 20, 10), 3, 0).c_str(),
            std::string("17 10 m 18.5 10 20 10 20 10 c 20 0 l 20 0 18.5 0 17 0 c 3 0 l "
                        "1.5 0 0 0 0 0 c 0 10 l 0 10 1.5 10 3 10 c h "));
}

// Square solid borders are filled as a band between two rectangles with the even-odd rule, while
// rounded ones are stroked. A stroke straddles its path, so the path is inset by half the width:
// for width 1 in a 20 by 10 box the right edge is 19.5, and the top line starts at 19.5 - 4 =
// 15.5.
TEST(WidgetAppStreamText, FillsAndBordersRoundOnlySolidAndDashed) {
  const CFX_FloatRect r(0, 0, 20, 10);
  const CPWL_Dash solid({3, 0}, 0);
  const CPWL_Dash dash({3, 3}, 0);
  // The outline of a stroke of width 1 inside r, radii 4.
  const std::string outline =
      "15.5 9.5 m 17.5 9.5 19.5 7.5 19.5 5.5 c 19.5 4.5 l 19.5 2.5 17.5 0.5 15.5 0.5 c "
      "4.5 0.5 l 2.5 0.5 0.5 2.5 0.5 4.5 c 0.5 5.5 l 0.5 7.5 2.5 9.5 4.5 9.5 c h ";
  // The colours are fixed: black for the border, white for the upper-left edge and none for the
  // lower-right edge. The edge colours matter only for the styles that draw edges, such as
  // beveled.
  const auto border = [&](float w, BorderStyle style, const CPWL_Dash& d, float rx, float ry) {
    return std::string(
        GetBorderAppStreamInternal(r, w, kGray0, kGray1, CFX_Color(), style, d, rx, ry).c_str());
  };
  struct Case {
    const char* what;
    std::string actual, expected;
  } cases[] = {
      {"square fill", GetRectFillAppStream(r, kGray1, 0, 0).c_str(), "q\n1 g\n0 0 20 10 re f\nQ\n"},
      {"rounded fill", GetRectFillAppStream(r, kGray1, 4, 4).c_str(),
       "q\n1 g\n16 10 m 18 10 20 8 20 6 c 20 4 l 20 2 18 0 16 0 c 4 0 l 2 0 0 2 0 4 c 0 6 l "
       "0 8 2 10 4 10 c h f\nQ\n"},
      {"transparent fill", GetRectFillAppStream(r, CFX_Color(), 4, 4).c_str(), ""},
      {"solid square band", border(1, BorderStyle::kSolid, solid, 0, 0),
       "q\n0 g\n0 0 20 10 re\n1 1 18 8 re\nf*\nQ\n"},
      {"solid rounded stroke", border(1, BorderStyle::kSolid, solid, 4, 4),
       "q\n0 G\n1 w " + outline + "S\nQ\n"},
      {"dashed rounded stroke", border(1, BorderStyle::kDash, dash, 4, 4),
       "q\n0 G\n1 w[3 3 ] 0 d\n" + outline + "S\nQ\n"},
      {"dashed square", border(1, BorderStyle::kDash, dash, 0, 0),
       "q\n0 G\n1 w[3 3 ] 0 d\n0.5 0.5 m\n0.5 9.5 l\n19.5 9.5 l\n19.5 0.5 l\n0.5 0.5 l S\nQ\n"},
      // Radii beyond half the inset box: clamped to 9 and 4.
      {"clamped radii", border(2, BorderStyle::kSolid, solid, 50, 50),
       "q\n0 G\n2 w 10 9 m 14.5 9 19 7 19 5 c 19 5 l 19 3 14.5 1 10 1 c 10 1 l 5.5 1 1 3 1 5 c "
       "1 5 l 1 7 5.5 9 10 9 c h S\nQ\n"},
      {"underline with radii", border(1, BorderStyle::kUnderline, solid, 4, 4),
       "q\n0 G\n1 w\n0 0.5 m\n20 0.5 l S\nQ\n"},
      {"beveled with radii", border(2, BorderStyle::kBeveled, solid, 4, 4),
       border(2, BorderStyle::kBeveled, solid, 0, 0)},
      {"inset with radii", border(2, BorderStyle::kInset, solid, 4, 4),
       border(2, BorderStyle::kInset, solid, 0, 0)},
      {"width 0", border(0, BorderStyle::kSolid, solid, 4, 4), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.actual, c.expected) << c.what;
  // The table compares the beveled border with radii to the one without, which would also hold if
  // both were empty or both curved. These two checks rule that out: there is no curve operator,
  // and the white edge starts at half the width, 2 / 2 = 1.
  EXPECT_FALSE(Has(border(2, BorderStyle::kBeveled, solid, 4, 4), " c"));
  EXPECT_TRUE(Has(border(2, BorderStyle::kBeveled, solid, 0, 0), "1 g\n1 1 m\n"));
}

TEST(WidgetAppStreams, CheckBoxesAndRadioButtonsDrawInASquareBoxAtTheLeft) {
  // The box's side is the shorter side of the widget. It sits at the left and is centred
  // vertically: in a widget 12 by 40 it starts at (40 - 12) / 2 = 14, in one 40 by 12 at 0.
  const std::string box_40x12 =
      "q\n1 g\n0 0 12 12 re f\nQ\nq\n0 g\n0 0 12 12 re\n1 1 10 10 re\nf*\nQ\n";
  const std::string box_12x40 =
      "q\n1 g\n0 14 12 12 re f\nQ\nq\n0 g\n0 14 12 12 re\n1 15 10 10 re\nf*\nQ\n";
  struct Case {
    const char* what;
    const char* entries;
    std::string off;    // the normal off state, exactly
    // The check starts 0.28 across and 0.52 up its square. For the check box that is -1.5 + 0.28 *
    // 15 = 2.7 and -1.5 + 0.52 * 15 = 6.3; for the radio button, 1 + 0.28 * 10 = 3.8 and 15 + 0.52
    // * 10 = 20.2. The square style starts a sixth in from the client's upper left: 1 + 10 / 6 =
    // 2.66667.
    const char* glyph;  // in the on state
    std::vector<float> bbox;
  } cases[] = {
      // The check 1.5 times the client's centre square (1 1 11 11): from -1.5 to 13.5.
      {"check box 40 by 12", "/Rect [10 10 50 22]", box_40x12, "2.7 6.3 m", {0, 0, 40, 12}},
      {"check box 12 by 40", "/Rect [10 10 22 50]", box_12x40, "2.7 20.3 m", {0, 0, 12, 40}},
      {"radio square style",
       "/Ff 49152 /Rect [10 10 22 50] /MK << /BG [1] /BC [0] /CA (n) >>",
       box_12x40,
       "\n2.66667 23.3333 m\n",
       {0, 0, 12, 40}},
      // The check of a radio button keeps the client's centre square (1 15 11 25).
      {"radio check style",
       "/Ff 49152 /Rect [10 10 22 50] /MK << /BG [1] /BC [0] /CA (4) >>",
       box_12x40,
       "3.8 20.2 m",
       {0, 0, 12, 40}},
      // The circle on the box deflated by 1, the dot half the client's square.
      {"radio circle",
       "/Ff 49152 /Rect [10 10 22 50] /MK << /BG [1] /BC [0] >>",
       "",
       "3.5 20 m",
       {0, 0, 12, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases with their own /MK repeat a key that the common part already has. The case's text
    // comes last, and its expected glyph depends on the later /MK, the one with /CA, being used.
    Form f(std::string("/FT /Btn /MK << /BG [1] /BC [0] >> /Border [0 0 1] /DA (/Helv 0 Tf 0 g) ") +
           c.entries);
    f.Reset();
    const std::string off = f.Content("N", "Off");
    // An empty |off| stands for the circle, which is checked by its leftmost point instead of the
    // full text: x is 0 + 1, y is the middle of the box, 14 + 6 = 20. No rectangle may appear.
    if (c.off.empty()) {
      EXPECT_TRUE(Has(off, "1 20 m\n")) << off;
      EXPECT_FALSE(Has(off, " re"));
    } else {
      EXPECT_EQ(off, c.off);
    }
    const std::string on = f.Content("N", "Yes");
    // The on state has to begin with the whole off state, so the glyph is added after an identical
    // background and border.
    EXPECT_EQ(on.substr(0, off.size()), off);
    EXPECT_TRUE(Has(on, c.glyph)) << on;
    // The bounding box stays the full widget although the drawing uses only the square, for the
    // normal and the down appearance alike.
    EXPECT_EQ(f.BBox("N", "Yes"), c.bbox);
    EXPECT_EQ(f.BBox("D", "Off"), c.bbox);
  }
}

TEST(WidgetAppStreams, DashedRadioCircleWritesItsDashLine) {
  // The /BS entry has no dash array, so the expected [3 3] is the default. The stroke starts at
  // 1.5: the circle's box is deflated by 1, and then by half the border width of 1.
  Form f("/FT /Btn /Ff 49152 /Rect [10 10 22 50] /MK << /BC [0] >> /BS << /W 1 /S /D >>");
  f.Reset();
  const std::string off = f.Content("N", "Off");
  EXPECT_TRUE(Has(off, "q\nq\n1 w\n[3 3 ] 0 d\n0 G\n1.5 20 m\n")) << off;
}

TEST(WidgetAppStreams, CheckBoxBoxRendersAtTheLeftOnly) {
  Form f("/FT /Btn /Rect [10 10 50 22] /MK << /BG [0] >> /Border [0 0 1] /AS /Off");
  f.Reset();
  // The box is 12 points wide and high, which is 48 by 48 pixels at 4 pixels per point. The second
  // area starts half a point to the right of it, so smoothing at the box's edge can't count, and
  // the off state keeps a check mark out of the picture.
  EXPECT_EQ(InkedWidgetPixels(f, 10, 10, 22, 22), 48 * 48);
  EXPECT_EQ(InkedWidgetPixels(f, 22.5f, 10, 50, 22), 0);
}

TEST(WidgetAppStreams, BorderArrayRadiiRoundFillsAndSolidBorders) {
  const std::string rounded_border =
      "q\n0 G\n1 w 75.5 19.5 m 77.5 19.5 79.5 17.5 79.5 15.5 c 79.5 4.5 l 79.5 2.5 77.5 0.5 "
      "75.5 0.5 c 4.5 0.5 l 2.5 0.5 0.5 2.5 0.5 4.5 c 0.5 15.5 l 0.5 17.5 2.5 19.5 4.5 19.5 c h "
      "S\nQ\n";
  const std::string rounded_fill =
      "q\n0.5 g\n76 20 m 78 20 80 18 80 16 c 80 4 l 80 2 78 0 76 0 c 4 0 l 2 0 0 2 0 4 c 0 16 l "
      "0 18 2 20 4 20 c h f\nQ\n";
  const std::string square =
      "q\n0.5 g\n0 0 80 20 re f\nQ\nq\n0 g\n0 0 80 20 re\n1 1 78 18 re\nf*\nQ\n";
  struct Case {
    const char* what;
    const char* entries;
    std::string start;  // what the normal appearance starts with
    // The area is half a point wide and high, 2 by 2 pixels at scale 4. A square corner inks all
    // 4; with radii of 4 the curve passes well inside it and leaves 0. The case with both /BS and
    // /Border expects 4, because /BS takes precedence and has no radii.
    int corner_ink;     // inked pixels in the widget's lower-left corner, 2 by 2
  } cases[] = {
      {"text field, Border only", "/FT /Tx /V (ab) /Border [4 4 1]", rounded_fill + rounded_border,
       0},
      {"text field with BS", "/FT /Tx /V (ab) /Border [4 4 1] /BS << /W 1 >>", square, 4},
      {"push button", "/FT /Btn /Ff 65536 /Border [4 4 1]", rounded_fill + rounded_border, 0},
      {"combo box", "/FT /Ch /Ff 131072 /Opt [(a)] /Border [4 4 1]", rounded_fill + rounded_border,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f(std::string("/Rect [10 10 90 30] /DA (/Helv 10 Tf 0 g) /MK << /BG [0.5] /BC [0] >> ") +
           c.entries);
    f.Reset();
    const std::string n = f.Content("N");
    EXPECT_EQ(n.substr(0, c.start.size()), c.start) << n;
    EXPECT_EQ(InkedWidgetPixels(f, 10, 10, 10.5f, 10.5f), c.corner_ink);
    // From y = 18 to 22 the area is 16 rows high and 2 pixels wide. It lies on the straight part
    // of the rounded border, which runs from 14.5 to 25.5 on the page, so a blank corner can't be
    // explained by a border that is missing altogether.
    EXPECT_EQ(InkedWidgetPixels(f, 10, 18, 10.5f, 22), 2 * 16);  // the left edge, inked either way
  }
}

TEST(WidgetAppStreams, ComboButtonFollowsTheUIStyle) {
  // The arrow takes the text colour from /DA, here blue. It is centred in the button that spans 70
  // to 80 by 0 to 20: 2.5 to each side of x = 75 and 1.25 above and below y = 10.
  const std::string triangle =
      "q\n0 0 1 rg\n\n72.5 11.25 m\n77.5 11.25 l\n75 8.75 l\n72.5 11.25 l f\nQ\n";
  struct Case {
    const char* what;
    const char* entries;
    std::string button;
  } cases[] = {
      // Beveled, 2 wide: white upper left, the face halved lower right, the border outside.
      {"UI style 0", "/BS << /W 1 >>",
       "q\n0.847059 0.878431 0.905882 rg\n70 0 10 20 re f\nQ\n"
       "q\nq\n1 g\n71 1 m\n71 19 l\n79 19 l\n78 18 l\n72 18 l\n72 2 l f\n"
       "0.423529 0.439216 0.452941 rg\n79 19 m\n79 1 l\n71 1 l\n72 2 l\n78 2 l\n78 18 l f\n"
       "0 1 0 rg\n70 0 10 20 re\n71 1 8 18 re f*\nQ\nQ\n" +
           triangle},
      // A white ring, the face deflated by 2 and a solid border 1 wide.
      {"UI style 1", "/BS << /W 1 >> /ZUPDF_UIStyle 1",
       "q\n1 1 1 rg\n70 0 10 20 re f\n0.847059 0.878431 0.905882 rg\n72 2 6 16 re f\nQ\n"
       "q\nq\n0 1 0 rg\n70 0 10 20 re\n71 1 8 18 re\nf*\nQ\nQ\n" +
           triangle},
      {"UI style 1 with radii", "/Border [3 3 1] /ZUPDF_UIStyle 1",
       "q\n1 1 1 rg\n77 20 m 78.5 20 80 18.5 80 17 c 80 3 l 80 1.5 78.5 0 77 0 c 73 0 l "
       "71.5 0 70 1.5 70 3 c 70 17 l 70 18.5 71.5 20 73 20 c h f\n"
       "0.847059 0.878431 0.905882 rg\n75 18 m 76.5 18 78 16.5 78 15 c 78 5 l 78 3.5 76.5 2 "
       "75 2 c 75 2 l 73.5 2 72 3.5 72 5 c 72 15 l 72 16.5 73.5 18 75 18 c h f\nQ\n"
       "q\nq\n0 1 0 RG\n1 w 76.5 19.5 m 78 19.5 79.5 18 79.5 16.5 c 79.5 3.5 l 79.5 2 78 0.5 "
       "76.5 0.5 c 73.5 0.5 l 72 0.5 70.5 2 70.5 3.5 c 70.5 16.5 l 70.5 18 72 19.5 73.5 19.5 c "
       "h S\nQ\nQ\n" +
           triangle},
      // Without a border colour the button has no border band (no black default).
      {"no border colour", "/BS << /W 1 >> /ZUPDF_UIStyle 1 /MK << /BG [1 1 0] >>",
       "q\n1 1 1 rg\n70 0 10 20 re f\n0.847059 0.878431 0.905882 rg\n72 2 6 16 re f\nQ\n"
       "q\nq\nQ\nQ\n" +
           triangle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A combo box 20 high: the button is 10 wide at the right end, over the border.
    Form f(std::string("/FT /Ch /Ff 131072 /Rect [10 10 90 30] /Opt [(one) (two)] /V (one) "
                       "/DA (/Helv 10 Tf 0 0 1 rg) ") +
           c.entries + (Has(c.entries, "/MK") ? "" : " /MK << /BG [1 1 0] /BC [0 1 0] >>"));
    f.Reset();
    const std::string n = f.Content("N");
    // The button is written after the text's marked content. Skipping the 4 characters of "EMC\n"
    // leaves the rest of the stream, which must equal the button exactly, so nothing may follow it
    // either.
    const size_t body = n.find("EMC\n");
    ASSERT_NE(body, std::string::npos) << n;
    EXPECT_EQ(n.substr(body + 4), c.button);
  }
  // A value wider than the edit is clipped to it: the client rectangle up to 1 left of
  // the button.
  Form f(
      "/FT /Ch /Ff 131072 /Rect [10 10 90 30] /Opt [(one)] /BS << /W 1 >> "
      "/V (a value much wider than the edit of this combo box) /DA (/Helv 10 Tf 0 g)");
  f.Reset();
  // The button starts at 70, so the edit ends at 69; from the client's left edge at 1 that makes
  // 68 wide. The height is 20 less the border of 1 on both sides.
  EXPECT_TRUE(Has(f.Content("N"), "/Tx BMC\nq\n1 1 68 18 re\nW\nn\nBT\n")) << f.Content("N");
}

TEST(WidgetAppStreams, ListSelectionHasItsOwnColour) {
  Form f(
      "/FT /Ch /Rect [10 10 90 50] /Opt [(one) (two)] /V (two) /DA (/Helv 10 Tf 0 g) "
      "/MK << /BC [0] >>");
  f.Reset();
  const std::string n = f.Content("N");
  // The client is 78 wide and its top is at 39. Each line is 11.69 high, so the second item's bar
  // starts at 39 - 2 * 11.69 = 15.62. The selected text is then set to white, although /DA asks
  // for black.
  EXPECT_TRUE(Has(n, "q\n0.192157 0.266667 0.439216 rg\n1 15.62 78 11.69 re f\nQ\nBT\n1 g\n")) << n;
  EXPECT_FALSE(Has(n, "0.2 0.443137"));
}

TEST(WidgetAppStreams, CombDividersUnderTheText) {
  // The client's width is split into MaxLen cells with a divider between neighbours: 78 / 4 = 19.5
  // gives 1 + 19.5 = 20.5, then 40 and 59.5. With a border of 0.5 the cells are 79 / 4 = 19.75
  // wide, so the first divider is at 20.25. Ending the string with "/Tx BMC" proves that the lines
  // come before the text.
  const std::string lines =
      "20.5 1 m\n20.5 19 l S\n40 1 m\n40 19 l S\n59.5 1 m\n59.5 19 l S\nQ\n/Tx BMC\n";
  struct Case {
    const char* what;
    // 16777216 is the comb flag. The other values add one more flag to it: 4096 for multiline,
    // 8192 for password and 1048576 for file select. Only the last two turn the comb off; a
    // beveled border drops the dividers, but the letters are still placed one by one.
    const char* entries;
    std::string dividers;  // empty: none
    const char* text;
  } cases[] = {
      {"solid", "/Ff 16777216 /BS << /W 1 >>", "q\n1 w\n0 G\n 0 J 0 j\n" + lines,
       "(a) Tj\n19.5 0 Td\n(b) Tj"},
      {"dashed", "/Ff 16777216 /BS << /W 1 /S /D >>", "q\n1 w\n0 G\n\n[3 3 ] 0 d\n" + lines,
       "(a) Tj"},
      {"multiline comb", "/Ff 16781312 /BS << /W 1 >>", "q\n1 w\n0 G\n 0 J 0 j\n" + lines,
       "(a) Tj"},
      {"fractional width", "/Ff 16777216 /BS << /W 0.5 >>",
       "q\n0.5 w\n0 G\n 0 J 0 j\n20.25 0.5 m\n20.25 19.5 l S\n40 0.5 m\n40 19.5 l S\n"
       "59.75 0.5 m\n59.75 19.5 l S\nQ\n/Tx BMC\n",
       "(a) Tj"},
      // Password is not a comb: the value is hidden and limited, no dividers.
      {"password", "/Ff 16785408 /BS << /W 1 >>", "", "(**) Tj"},
      {"file select", "/Ff 17825792 /BS << /W 1 >>", "", "(ab) Tj"},
      {"beveled", "/Ff 16777216 /BS << /W 1 /S /B >>", "", "(a) Tj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f(std::string("/FT /Tx /MaxLen 4 /V (ab) /Rect [10 10 90 30] /DA (/Helv 10 Tf 0 g) "
                       "/MK << /BC [0] >> ") +
           c.entries);
    f.Reset();
    const std::string n = f.Content("N");
    // With no dividers expected, neither the line cap setting nor the end of a divider may occur
    // anywhere in the stream.
    if (c.dividers.empty())
      EXPECT_FALSE(Has(n, " J") || Has(n, "19 l S")) << n;
    else
      EXPECT_TRUE(Has(n, c.dividers)) << n;
    EXPECT_TRUE(Has(n, c.text)) << n;
  }
  // Without MaxLen there are no combs.
  Form without(
      "/FT /Tx /Ff 16777216 /V (ab) /Rect [10 10 90 30] /DA (/Helv 10 Tf 0 g) "
      "/MK << /BC [0] >> /BS << /W 1 >>");
  without.Reset();
  EXPECT_FALSE(Has(without.Content("N"), " 0 J"));
}

TEST(WidgetAppStreams, OnlyTheWrittenStatesRemain) {
  struct Case {
    const char* what;
    const char* entries;
    // The exact list of AP keys after the reset. Dictionary keys come back sorted, so "D" has to
    // stand before "N" here.
    std::vector<ByteString> keys;
    // A check box without an AS gets "Off", while the radio button's existing "Yes" is kept.
    const char* as;  // AS afterwards, or null
  } cases[] = {
      {"text field", "/FT /Tx /V (a) /AP << /N 20 0 R /D 20 0 R /R 20 0 R >>", {"N"}, nullptr},
      {"combo box",
       "/FT /Ch /Ff 131072 /Opt [(a)] /AP << /N 20 0 R /D 20 0 R /R 20 0 R >>",
       {"N"},
       nullptr},
      {"list box", "/FT /Ch /Opt [(a)] /AP << /N 20 0 R /D 20 0 R /R 20 0 R >>", {"N"}, nullptr},
      {"check box",
       "/FT /Btn /AP << /N << /Yes 20 0 R /Off 20 0 R >> /R << /Yes 20 0 R >> >>",
       {"D", "N"},
       "Off"},
      {"radio button",
       "/FT /Btn /Ff 49152 /AS /Yes /AP << /R << /Yes 20 0 R >> >>",
       {"D", "N"},
       "Yes"},
      {"push button without highlighting",
       "/FT /Btn /Ff 65536 /H /N /AP << /D 20 0 R /R 20 0 R >>",
       {"N"},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form f(std::string("/Rect [10 10 90 30] /DA (/Helv 10 Tf 0 g) /MK << /BC [0] >> ") + c.entries);
    f.Reset();
    EXPECT_EQ(f.AP()->GetKeys(), c.keys);
    EXPECT_FALSE(Has(f.Content("N", f.AP()->GetDictFor("N") ? "Off" : nullptr), "% other"));
    if (c.as) {
      EXPECT_EQ(f.Annot()->GetNameFor("AS"), c.as);
      EXPECT_TRUE(f.Annot()->GetObjectFor("AS")->IsName());
    }
  }
}

// |text| as a PDF text string in UTF-16BE hex.
std::string Utf16Hex(const std::u16string& text) {
  std::string hex = "<FEFF";
  for (char16_t c : text) {
    char b[5];
    snprintf(b, sizeof(b), "%04X", static_cast<unsigned>(c));
    hex += b;
  }
  return hex + ">";
}

// Counts the characters of the text objects in |holder| and the forms it draws, and
// those the font has no glyph for.
void CountGlyphs(const CPDF_PageObjectHolder* holder, int* chars, int* missing) {
  for (const auto& object : *holder) {
    if (const CPDF_FormObject* form = object->AsForm()) {
      CountGlyphs(form->form(), chars, missing);
      continue;
    }
    const CPDF_TextObject* text = object->AsText();
    if (!text)
      continue;
    RetainPtr<CPDF_Font> font = text->GetFont();
    for (size_t i = 0; i < text->CountChars(); ++i) {
      const uint32_t code = text->GetCharCode(i);
      // These entries mark spacing adjustments between characters, not characters, so they count
      // neither as drawn nor as missing.
      if (code == CPDF_Font::kInvalidCharCode)
        continue;
      ++*chars;
      bool vertical = false;
      // Glyph 0 is the font's "not defined" shape and a negative result means no glyph, so both
      // count as missing.
      if (font->GlyphFromCharCode(code, &vertical) <= 0)
        ++*missing;
    }
  }
}

TEST(WidgetAppStreams, NonLatinValuesAreDrawnWithTheirGlyphs) {
  const std::u16string values[] = {u"Καλημέρα", u"Привет", u"你好世界"};
  const char* kinds[] = {"/FT /Tx /ZUPDF_UIStyle 0", "/FT /Ch /Ff 131072", "/FT /Ch"};
  for (const char* kind : kinds) {
    for (const std::u16string& value : values) {
      const std::string v = Utf16Hex(value);
      SCOPED_TRACE(std::string(kind) + " " + v);
      // The same string is the value and the only option, so one set of entries serves the text
      // field, the combo box and the list box.
      Form f(std::string("/Rect [5 10 95 50] /DA (/Helv 12 Tf 0 g) /V ") + v + " /Opt [" + v +
             "] " + kind);
      ASSERT_TRUE(
          FORM_ResetFieldAppearance(f.form, reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(f.Annot())));
      // Flattening moves the widget's appearance into the page's content, where text extraction
      // and the object walk below can reach it. Saving and reopening then shows that the fonts
      // survive in the written file.
      ASSERT_EQ(FPDFPage_Flatten(f.page, FLAT_NORMALDISPLAY), FLATTEN_SUCCESS);
      std::unique_ptr<MemDoc> flat = f.doc.SaveAndReopen();
      FPDF_PAGE page = FPDF_LoadPage(flat->get(), 0);
      ASSERT_TRUE(page);
      // Read back through the text page.
      FPDF_TEXTPAGE text_page = FPDFText_LoadPage(page);
      std::u16string read;
      for (int i = 0; i < FPDFText_CountChars(text_page); ++i)
        read += static_cast<char16_t>(FPDFText_GetUnicode(text_page, i));
      FPDFText_ClosePage(text_page);
      // The value is searched for, not compared, because text extraction can add characters of its
      // own, such as line breaks.
      EXPECT_NE(read.find(value), std::u16string::npos) << Utf16Hex(read);
      // Every character has a glyph in the font that draws it, and it inks the page.
      int chars = 0, missing = 0;
      CountGlyphs(CPDFPageFromFPDFPage(page), &chars, &missing);
      // Each value uses one UTF-16 unit per character, so its size is the exact number of
      // characters to be drawn: 8, 6 and 4. The ink limit below grows with it, for example 20 * 4
      // = 80 pixels.
      EXPECT_EQ(chars, static_cast<int>(value.size()));
      EXPECT_EQ(missing, 0);
      FPDF_ClosePage(page);
      EXPECT_GT(InkedPixels(flat->get(), 0, 5, 10, 95, 50, false),
                20 * static_cast<int>(value.size()));
    }
  }
}

}  // namespace
}  // namespace annottest
