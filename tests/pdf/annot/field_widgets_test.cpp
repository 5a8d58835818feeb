// The engine's form widgets as the styled fields need them: real border widths and corner
// radii, the styled-UI query, radio buttons that switch off, and the live form windows
// drawn with rounded corners and fractional border widths.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fxge/cfx_defaultrenderdevice.h"
#include "core/fxge/cfx_path.h"
#include "core/fxge/dib/cfx_dibitmap.h"
#include "fpdf_formfill.h"
#include "fpdfsdk/cpdfsdk_formfillenvironment.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/cpdfsdk_pageview.h"
#include "fpdfsdk/cpdfsdk_widget.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {
namespace {

struct Host : FPDF_FORMFILLINFO {
  // Value-initialising the base zeroes the whole struct, so every callback is null before the
  // version is set.
  Host() : FPDF_FORMFILLINFO() { version = 2; }
};

// A document with one 100 by 60 page holding the widgets |widgets| (objects 10 on) in
// one field each, or as kids of the group |group| (object 9) when it is given.
std::string FormDocument(const std::vector<std::string>& widgets, const std::string& group = "") {
  std::string annots, fields, kids;
  for (size_t i = 0; i < widgets.size(); ++i) {
    // Widget i becomes object 10 + i, the number the tests later pass to Obj. The trailing space
    // lets the references be joined as they are.
    const std::string ref = std::to_string(10 + i) + " 0 R ";
    annots += ref;
    kids += ref;
  }
  // A grouped form lists the parent alone as its field, and the widgets are reached through its
  // Kids.
  fields = group.empty() ? kids : "9 0 R";
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
                  "] /DR << /Font << /Helv 8 0 R >> >> /DA (/Helv 0 Tf 0 g) >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 60] /Annots [" + annots + "] >>");
  b.Object(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  if (!group.empty())
    b.Object(9, "<< " + group + " /Kids [" + kids + "] >>");
  for (size_t i = 0; i < widgets.size(); ++i) {
    b.Object(10 + static_cast<int>(i),
             "<< /Type /Annot /Subtype /Widget /P 3 0 R " +
                 (group.empty() ? std::string() : std::string("/Parent 9 0 R ")) + widgets[i] +
                 " >>");
  }
  return b.Build();
}

// The engine's widget of annotation |index| on page 0 of an open form.
struct OpenForm {
  // The environment must exist before FORM_OnAfterLoadPage can tell it about the page, and only
  // then are there widgets to look up or click.
  explicit OpenForm(const std::string& pdf) : doc(pdf) {
    form = FPDFDOC_InitFormFillEnvironment(doc.get(), &host);
    page = FPDF_LoadPage(doc.get(), 0);
    FORM_OnAfterLoadPage(page, form);
  }
  // Runs the set-up backwards. |doc| and |host| are members, so they are still alive during this
  // body, as the form handle needs.
  ~OpenForm() {
    FORM_OnBeforeClosePage(page, form);
    FPDF_ClosePage(page);
    FPDFDOC_ExitFormFillEnvironment(form);
  }
  // Goes from the index in Annots to the annotation's dictionary, and from there to the form
  // filler's own object for it. The cast is unchecked, so the index must be that of a widget. Null
  // means the page has no view or the view does not know the dictionary.
  CPDFSDK_Widget* Widget(int index) {
    FPDF_ANNOTATION annot = FPDFPage_GetAnnot(page, index);
    CPDF_Dictionary* dict = FPDFAnnot_GetAnnotDict(annot)
                                ? reinterpret_cast<CPDF_Dictionary*>(FPDFAnnot_GetAnnotDict(annot))
                                : nullptr;
    // The handle is a temporary wrapper. The dictionary belongs to the document, so it stays
    // usable below.
    FPDFPage_CloseAnnot(annot);
    CPDFSDK_FormFillEnvironment* env = CPDFSDKFormFillEnvironmentFromFPDFFormHandle(form);
    CPDFSDK_PageView* view = env->GetPageView(IPDFPageFromFPDFPage(page));
    return view ? static_cast<CPDFSDK_Widget*>(view->GetAnnotByDict(dict)) : nullptr;
  }
  // Sends the events of a real click, in page coordinates with the origin at the bottom left.
  // Tests also use it to give a field the focus, since the focused field is drawn by its live
  // window.
  void Click(double x, double y) {
    FORM_OnMouseMove(form, page, 0, x, y);
    FORM_OnLButtonDown(form, page, 0, x, y);
    FORM_OnLButtonUp(form, page, 0, x, y);
  }
  // The object must exist and be a dictionary, as callers use the result without a null check.
  CPDF_Dictionary* Obj(int num) {
    return doc.engine()->GetOrParseIndirectObject(num)->AsDictionary();
  }
  // Members are destroyed in reverse order, so |host|, which the environment points to, outlives
  // |doc|.
  Host host;
  MemDoc doc;
  FPDF_FORMHANDLE form = nullptr;
  FPDF_PAGE page = nullptr;
};

// BS, when present, decides alone: its width wins, a missing W means 1, and the radii of a Border
// beside it are ignored. Without BS, Border holds the horizontal radius, the vertical radius and
// the width, and one with two entries gives width 0. With neither key the width is 1 and the
// corners are square.
TEST(WidgetBorders, WidthAndRadiiFromBorderStyleOrBorderArray) {
  struct Case {
    const char* entries;
    float width, rx, ry;
  } cases[] = {
      {"/BS << /W 0.5 >> /Border [0 0 3]", 0.5f, 0, 0},
      {"/Border [4 4 1.5]", 1.5f, 4, 4},
      {"/Border [4 2]", 0, 4, 2},
      {"/BS << /W 2 >> /Border [4 4 1.5]", 2, 0, 0},
      {"/BS << >>", 1, 0, 0},
      {"", 1, 0, 0},
  };
  std::vector<std::string> widgets;
  for (const Case& c : cases)
    widgets.push_back(std::string("/FT /Tx /T (f") + std::to_string(widgets.size()) +
                      ") /Rect [0 0 10 10] " + c.entries);
  OpenForm f(FormDocument(widgets));
  for (size_t i = 0; i < widgets.size(); ++i) {
    SCOPED_TRACE(cases[i].entries);
    CPDFSDK_Widget* w = f.Widget(static_cast<int>(i));
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->GetBorderWidth(), cases[i].width);
    EXPECT_FLOAT_EQ(w->GetBorderRadiusX(), cases[i].rx);
    EXPECT_FLOAT_EQ(w->GetBorderRadiusY(), cases[i].ry);
  }
  // Setting writes BS W, else Border entry 2, else a new BS.
  f.Widget(0)->SetBorderWidth(0.25f);
  EXPECT_FLOAT_EQ(f.Obj(10)->GetDictFor("BS")->GetNumberFor("W"), 0.25f);
  f.Widget(1)->SetBorderWidth(2.5f);
  EXPECT_FLOAT_EQ(f.Obj(11)->GetArrayFor("Border")->GetNumberAt(2), 2.5f);
  // This Border has no entry 2 to overwrite, and the call must not lengthen the array.
  f.Widget(2)->SetBorderWidth(2.5f);
  EXPECT_EQ(f.Obj(12)->GetArrayFor("Border")->size(), 2u);
  // Widget 5 has neither key, so a BS is made for it, and the getter must then read the new value
  // back.
  f.Widget(5)->SetBorderWidth(0.75f);
  EXPECT_FLOAT_EQ(f.Obj(15)->GetDictFor("BS")->GetNumberFor("W"), 0.75f);
  EXPECT_FLOAT_EQ(f.Widget(5)->GetBorderWidth(), 0.75f);
}

// The key stands on the parent, object 9, and not on the widget, so a true result proves the
// inheritance. "1.0" equals 1 but is a real number, which does not count.
TEST(WidgetBorders, StyledUIIsInheritedIntegerOne) {
  for (const char* style : {"1", "1.0", "0"}) {
    SCOPED_TRACE(style);
    OpenForm f(FormDocument({"/Rect [0 0 10 10] /AS /Off"},
                            std::string("/FT /Btn /T (g) /ZUPDF_UIStyle ") + style));
    ASSERT_TRUE(f.Widget(0));
    EXPECT_EQ(f.Widget(0)->HasStyledUI(), std::string(style) == "1");
  }
}

// Flag 0x8000 marks radio buttons, 0x4000 is NoToggleToOff and 1 is read-only. The first button
// starts checked, so clicking it turns V to Off with 0x8000 alone and leaves A in the other two
// cases.
TEST(RadioFiller, ClickOnCheckedButtonSwitchesOffUnlessNoToggleToOff) {
  struct Case {
    int flags;
    const char* value_after;
  } cases[] = {{0x8000, "Off"}, {0xC000, "A"}, {0x8000 | 1, "A"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [9 0 R] >> >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 60] /Annots [10 0 R 11 0 R] >>");
    b.Object(
        9, "<< /FT /Btn /T (r) /V /A /Ff " + std::to_string(c.flags) + " /Kids [10 0 R 11 0 R] >>");
    // The buttons have different on-states, A and B, so V tells which one is checked. All states
    // share the empty form 20, as no test here looks at the pixels.
    b.Object(10,
             "<< /Type /Annot /Subtype /Widget /P 3 0 R /Parent 9 0 R /Rect [10 10 30 30] /AS /A "
             "/AP << /N << /A 20 0 R /Off 20 0 R >> >> >>");
    b.Object(11,
             "<< /Type /Annot /Subtype /Widget /P 3 0 R /Parent 9 0 R /Rect [40 10 60 30] /AS /Off "
             "/AP << /N << /B 20 0 R /Off 20 0 R >> >> >>");
    b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "");
    OpenForm f(b.Build());
    f.Click(20, 20);
    EXPECT_EQ(f.Obj(9)->GetNameFor("V"), c.value_after);
    // Space on the other button checks it (read-only refuses).
    f.Click(50, 20);
    if (!(c.flags & 1)) {
      EXPECT_EQ(f.Obj(9)->GetNameFor("V"), "B");
      // The click above has checked and focused the second button, so the space goes to it and
      // toggles it like a second click: 0x8000 ends at Off, 0xC000 keeps B.
      FORM_OnChar(f.form, f.page, ' ', 0);
      EXPECT_EQ(f.Obj(9)->GetNameFor("V"), (c.flags & 0x4000) ? "B" : "Off");
    }
  }
}

// The rectangle is 10 wide and 4 high, so the radii of 5 become a = min(5, 5) = 5 and b = min(5,
// 2) = 2.
TEST(RoundedPath, CornersClampToHalfTheSides) {
  CFX_Path path;
  path.AppendRoundedRect(CFX_FloatRect(0, 0, 10, 4), 5, 5);
  const std::vector<CFX_Path::Point>& p = path.GetPoints();
  // One move, four corner curves of 3 points each and 3 lines between them make 16. Segments of
  // length 0 are kept, so the indices below do not depend on the radii.
  ASSERT_EQ(p.size(), 16u);
  EXPECT_EQ(p[0].m_Point, CFX_PointF(5, 4));   // right - a on the top edge
  EXPECT_EQ(p[3].m_Point, CFX_PointF(10, 2));  // top - b on the right edge
  EXPECT_EQ(p[4].m_Point, CFX_PointF(10, 2));  // the side segment has length 0
  EXPECT_EQ(p[7].m_Point, CFX_PointF(5, 0));
  EXPECT_EQ(p[8].m_Point, CFX_PointF(5, 0));     // so has the bottom one
  EXPECT_EQ(p[1].m_Point, CFX_PointF(7.5f, 4));  // control points at half the radius
  EXPECT_TRUE(p[15].m_CloseFigure);
  EXPECT_EQ(p[0].m_Type, CFX_Path::Point::Type::kMove);
  EXPECT_EQ(p[4].m_Type, CFX_Path::Point::Type::kLine);
  // One radius 0: the corners start 3 from the corner on the horizontal edges only.
  CFX_Path one;
  // The corners are passed as (20, 10) and then (0, 0), yet the path still starts on the top edge
  // at 20 - 3 = 17. With a vertical radius of 0 the first curve ends in the corner itself.
  one.AppendRoundedRect(20, 10, 0, 0, 3, 0);
  EXPECT_EQ(one.GetPoints()[0].m_Point, CFX_PointF(17, 10));
  EXPECT_EQ(one.GetPoints()[3].m_Point, CFX_PointF(20, 10));
}

// Renders the focused field's live window at |scale| and a reference drawn directly with
// the render device, and counts the pixels of the border band that differ.
struct Rendering {
  int differing = 0;       // live window against the reference
  int rounded_effect = 0;  // reference against the same border drawn square
};

// Four bytes per pixel, the layout Differing steps through.
RetainPtr<CFX_DIBitmap> White(int w, int h) {
  auto bitmap = pdfium::MakeRetain<CFX_DIBitmap>();
  bitmap->Create(w, h, FXDIB_Format::kRgb32);
  bitmap->Clear(0xFFFFFFFF);
  return bitmap;
}

// Draws a yellow field with a blue border, the colours RenderField puts into MK, straight on the
// device. With |rounded| false the geometry is the same but the corners are square and the radii
// go unused.
void DrawReference(const RetainPtr<CFX_DIBitmap>& bitmap,
                   float scale,
                   const CFX_FloatRect& rect,
                   float width,
                   float rx,
                   float ry,
                   bool rounded) {
  CFX_DefaultRenderDevice device;
  device.Attach(bitmap, false, nullptr, false);
  // The form filler draws a window clipped to the widget's rectangle.
  device.SetClip_Rect(
      FX_RECT(static_cast<int>(rect.left * scale), static_cast<int>((60 - rect.top) * scale),
              static_cast<int>(rect.right * scale), static_cast<int>((60 - rect.bottom) * scale)));
  // Page y grows upwards and bitmap rows downwards, so the matrix flips y: at scale 2, y = 50
  // lands on row 120 - 100 = 20.
  const CFX_Matrix m(scale, 0, 0, -scale, 0, 60 * scale);
  const CFX_Color bg(CFX_Color::Type::kRGB, 1, 1, 0);
  const CFX_Color bc(CFX_Color::Type::kRGB, 0, 0, 1);
  // The background starts at the inner edge of the border, so the two do not overlap along the
  // sides.
  const CFX_FloatRect fill = rect.GetDeflated(width, width);
  if (rounded) {
    device.DrawFillRoundRect(&m, fill, bg, 255, rx, ry);
    device.DrawRoundedBorder(&m, rect, width, bc, CFX_Color(), CFX_Color(), BorderStyle::kSolid,
                             255, rx, ry);
  } else {
    device.DrawFillRect(&m, fill, bg, 255);
    device.DrawBorder(&m, rect, width, bc, CFX_Color(), CFX_Color(), BorderStyle::kSolid, 255);
  }
}

// Counts the pixels outside |inner| whose colours differ. Both bitmaps must have the same size and
// four bytes per pixel.
int Differing(const RetainPtr<CFX_DIBitmap>& a,
              const RetainPtr<CFX_DIBitmap>& b,
              float scale,
              const CFX_FloatRect& inner) {
  int count = 0;
  for (int y = 0; y < a->GetHeight(); ++y) {
    for (int x = 0; x < a->GetWidth(); ++x) {
      // Maps the pixel's centre back to the page: at scale 2, pixel (20, 20) is the point (10.25,
      // 49.75).
      const float px = (x + 0.5f) / scale, py = 60 - (y + 0.5f) / scale;
      if (inner.Contains(CFX_PointF(px, py)))
        continue;
      const uint8_t* pa = a->GetScanline(y).data() + x * 4;
      const uint8_t* pb = b->GetScanline(y).data() + x * 4;
      // Compares the three colour bytes and leaves out the fourth. Differences up to 8 pass as
      // rounding, and the break counts a pixel once however many channels differ.
      for (int c = 0; c < 3; ++c) {
        if (std::abs(pa[c] - pb[c]) > 8) {
          ++count;
          break;
        }
      }
    }
  }
  return count;
}

// |width|, |rx| and |ry| must repeat what |border| means, because the reference is drawn from them
// and never reads the document.
Rendering RenderField(const std::string& border, float width, float rx, float ry, float scale) {
  const CFX_FloatRect rect(10, 10, 90, 50);
  OpenForm f(
      FormDocument({"/FT /Tx /T (t) /Rect [10 10 90 50] /DA (/Helv 12 Tf 0 g) "
                    "/MK << /BG [1 1 0] /BC [0 0 1] >> " +
                    border}));
  // The middle of the field: the click focuses it, so FPDF_FFLDraw paints the live window.
  f.Click(50, 30);
  const int w = static_cast<int>(100 * scale), h = static_cast<int>(60 * scale);
  FPDF_BITMAP live = FPDFBitmap_Create(w, h, 0);
  FPDFBitmap_FillRect(live, 0, 0, w, h, 0xFFFFFFFF);
  FPDF_FFLDraw(f.form, live, f.page, 0, 0, w, h, 0, 0);
  RetainPtr<CFX_DIBitmap> live_bitmap(CFXDIBitmapFromFPDFBitmap(live));
  RetainPtr<CFX_DIBitmap> reference = White(w, h);
  DrawReference(reference, scale, rect, width, rx, ry, true);
  RetainPtr<CFX_DIBitmap> square = White(w, h);
  DrawReference(square, scale, rect, width, rx, ry, false);
  // The outer half of the border and what lies outside it: the caret stays out.
  const CFX_FloatRect inner = rect.GetDeflated(width / 2, width / 2);
  Rendering out;
  out.differing = Differing(live_bitmap, reference, scale, inner);
  out.rounded_effect = Differing(reference, square, scale, inner);
  live_bitmap.Reset();
  FPDFBitmap_Destroy(live);
  return out;
}

// The last case has radii in Border but also a BS, which overrides them, so its window must be
// square. At scale 2 a width of 1.5 fills 3 whole pixels, while at scale 1 it ends inside a pixel,
// so both kinds of edge are covered.
TEST(FormWindows, RoundedAndFractionalBordersMatchTheReference) {
  struct Case {
    const char* border;
    float width, rx, ry;
  } cases[] = {
      {"/Border [6 6 1.5]", 1.5f, 6, 6},
      {"/Border [8 3 2.5]", 2.5f, 8, 3},
      {"/Border [0 0 0.5]", 0.5f, 0, 0},
      {"/BS << /W 3.5 >> /Border [6 6 1]", 3.5f, 0, 0},
  };
  for (const Case& c : cases) {
    for (float scale : {1.0f, 2.0f}) {
      SCOPED_TRACE(std::string(c.border) + " at " + std::to_string(scale));
      const Rendering r = RenderField(c.border, c.width, c.rx, c.ry, scale);
      // Leaves room for two stray pixels in the whole band.
      EXPECT_LE(r.differing, 2);
      // With radii of 0 the rounded and the square reference should look alike, so there is no
      // effect to ask for.
      if (c.rx > 0) {
        EXPECT_GT(r.rounded_effect, 4);  // a square window would have been caught
      }
    }
  }
}

// The colour of the page point (x, y) in a BGRx bitmap rendered at |scale| from a
// 100 by 60 page, as 0xRRGGBB.
uint32_t ColorAt(FPDF_BITMAP bitmap, float scale, float x, float y) {
  const auto* base = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  // Truncation picks the pixel that contains the point: at scale 4, (89.75, 20) is column 359, row
  // 160.
  const int px = static_cast<int>(x * scale), py = static_cast<int>((60 - y) * scale);
  const uint8_t* p = base + py * FPDFBitmap_GetStride(bitmap) + px * 4;
  // The bytes lie in the order blue, green, red.
  return (p[2] << 16) | (p[1] << 8) | p[0];
}

// The background is yellow, the border green and the text blue, so each sampled colour names the
// part that painted it. The comparison is exact, so sample points must stay clear of blended
// edges.
TEST(FormWindows, ComboButtonSpansTheFieldWithTheStyledRing) {
  struct Case {
    const char* style;
    float x, y;
    uint32_t color;
    const char* what;
  } cases[] = {
      // A combo box 20 high: the button is 10 wide at the right end, over the border.
      {"", 85, 12.5f, 0xD8E0E7, "face near the bottom"},
      {"", 79, 20, 0xFFFF00, "the edit, left of the button"},
      {"", 85, 20.3f, 0x0000FF, "the triangle in the text colour"},
      {"/ZUPDF_UIStyle 1", 89.75f, 20, 0x00FF00, "the solid border of width 1"},
      {"/ZUPDF_UIStyle 1", 88.75f, 20, 0xFFFFFF, "the white ring inside it"},
      {"/ZUPDF_UIStyle 1", 87.5f, 14, 0xD8E0E7, "the face inside the ring"},
      {"/ZUPDF_UIStyle 1", 85, 29.75f, 0x00FF00, "the top border over the field's"},
  };
  const float scale = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " " + c.what);
    OpenForm f(FormDocument({std::string("/FT /Ch /Ff 131072 /T (c) /Rect [10 10 90 30] "
                                         "/Opt [(one) (two)] /DA (/Helv 10 Tf 0 0 1 rg) "
                                         "/MK << /BG [1 1 0] /BC [0 1 0] >> /BS << /W 1 >> ") +
                             c.style}));
    // Hits the edit part, left of the button that starts at x = 80, so the field gets the focus
    // without a press on the button.
    f.Click(40, 20);
    const int w = static_cast<int>(100 * scale), h = static_cast<int>(60 * scale);
    FPDF_BITMAP bitmap = FPDFBitmap_Create(w, h, 0);
    FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
    FPDF_FFLDraw(f.form, bitmap, f.page, 0, 0, w, h, 0, 0);
    EXPECT_EQ(ColorAt(bitmap, scale, c.x, c.y), c.color);
    FPDFBitmap_Destroy(bitmap);
  }
}

}  // namespace
}  // namespace annottest
