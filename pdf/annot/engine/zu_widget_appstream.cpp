// The stored appearances of form widgets: fills and borders with the widget's real border
// width and the corner radii of its Border array, check boxes and radio buttons in a
// square box at the left, the combo box with the drop-down button its form window draws,
// comb dividers, and only the appearance states that are written.

#include "pdf/annot/engine/zu_widget_appstream.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "constants/form_flags.h"
#include "core/fpdfdoc/cpdf_bafontmap.h"
#include "core/fpdfdoc/cpdf_formcontrol.h"
#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "core/fxcrt/fx_system.h"
#include "fpdfsdk/cpdfsdk_appstream.h"
#include "fpdfsdk/cpdfsdk_widget.h"
#include "fpdfsdk/pwl/cpwl_edit_impl.h"
#include "fpdfsdk/pwl/cpwl_wnd.h"
#include "pdf/annot/engine/zu_annot_appearance_util.h"

namespace cpdfsdk_appstream {

namespace {

// One operator pair around what is written while it lives ("q" ... "Q").
class ScopedOperators {
 public:
  ScopedOperators(fxcrt::ostringstream* stream, const char* open, const char* close)
      : stream_(stream), close_(close) {
    *stream_ << open << "\n";
  }
  ~ScopedOperators() { *stream_ << close_ << "\n"; }

 private:
  fxcrt::ostringstream* const stream_;
  const char* const close_;
};

class ScopedState : public ScopedOperators {
 public:
  explicit ScopedState(fxcrt::ostringstream* stream) : ScopedOperators(stream, "q", "Q") {}
};

bool IsRounded(float rx, float ry) {
  return rx > 0 || ry > 0;
}

// The border parameters of a widget: beveled and inset borders are twice as wide, with
// their two band colours; a dashed border has the pattern [3 3].
struct BorderParams {
  BorderStyle style = BorderStyle::kSolid;
  float width = 0;
  CPWL_Dash dash{{3.0f, 0.0f}, 0.0f};
  CFX_Color left_top;
  CFX_Color right_bottom;
};

BorderParams GetWidgetBorder(const CPDFSDK_Widget* widget, const CFX_Color& background) {
  BorderParams border;
  border.style = widget->GetBorderStyle();
  border.width = widget->GetBorderWidth();
  switch (border.style) {
    case BorderStyle::kDash:
      border.dash = CPWL_Dash({3.0f, 3.0f}, 0.0f);
      break;
    case BorderStyle::kBeveled:
      border.width *= 2;
      border.left_top = CFX_Color(CFX_Color::Type::kGray, 1);
      border.right_bottom = background / 2.0f;
      break;
    case BorderStyle::kInset:
      border.width *= 2;
      border.left_top = CFX_Color(CFX_Color::Type::kGray, 0.5);
      border.right_bottom = CFX_Color(CFX_Color::Type::kGray, 0.75);
      break;
    default:
      break;
  }
  return border;
}

// The band colours of the pressed state.
void SetDownColors(BorderParams* border) {
  switch (border->style) {
    case BorderStyle::kBeveled:
      std::swap(border->left_top, border->right_bottom);
      break;
    case BorderStyle::kInset:
      border->left_top = CFX_Color(CFX_Color::Type::kGray, 0);
      border->right_bottom = CFX_Color(CFX_Color::Type::kGray, 1);
      break;
    default:
      break;
  }
}

ByteString GetBorder(const CFX_FloatRect& rect,
                     const CFX_Color& color,
                     const BorderParams& border,
                     float rx,
                     float ry) {
  return GetBorderAppStreamInternal(rect, border.width, color, border.left_top, border.right_bottom,
                                    border.style, border.dash, rx, ry);
}

// The square of a check box or radio button: as high as the widget when it is wider than
// high, at its left edge and centred vertically.
CFX_FloatRect GetButtonBox(const CFX_FloatRect& rotated) {
  const double width = rotated.Width();
  const double height = rotated.Height();
  const double side = std::min(width, height);
  return CFX_FloatRect(0, static_cast<float>(height / 2 - side / 2), static_cast<float>(side),
                       static_cast<float>(height / 2 + side / 2));
}

// One fill of the drop-down button, without its own graphics state.
void WriteButtonFill(fxcrt::ostringstream* stream,
                     const CFX_FloatRect& rect,
                     const CFX_Color& color,
                     float rx,
                     float ry) {
  *stream << GetFillColorAppStream(color);
  if (IsRounded(rx, ry)) {
    *stream << GetRoundedRectPath(rect, rx, ry) << "f\n";
  } else {
    *stream << rect.left << " " << rect.bottom << " " << rect.Width() << " " << rect.Height()
            << " re f\n";
  }
}

// The combo box's drop-down button as its form window draws it: the face, in the styled
// look inside a white ring and a solid border of the widget's width, else inside a
// beveled border twice as wide; then the triangle in the text colour.
ByteString GetDropButtonAppStream(CPDFSDK_Widget* widget, const CFX_FloatRect& rcButton) {
  const float width = widget->GetBorderWidth();
  const float rx = widget->GetBorderRadiusX();
  const float ry = widget->GetBorderRadiusY();
  const bool styled = widget->HasStyledUI();
  const CFX_Color face(CFX_Color::Type::kRGB, 216.0f / 255.0f, 224.0f / 255.0f, 231.0f / 255.0f);
  fxcrt::ostringstream stream;
  {
    ScopedState q(&stream);
    if (styled) {
      WriteButtonFill(&stream, rcButton, CFX_Color(CFX_Color::Type::kRGB, 1, 1, 1), rx, ry);
      WriteButtonFill(&stream, rcButton.GetDeflated(2 * width, 2 * width), face, rx, ry);
    } else {
      WriteButtonFill(&stream, rcButton, face, rx, ry);
    }
  }
  {
    ScopedState q(&stream);
    if (styled) {
      stream << GetBorderAppStreamInternal(rcButton, width, widget->GetBorderPWLColor(),
                                           CFX_Color(), CFX_Color(), BorderStyle::kSolid,
                                           CPWL_Dash(), rx, ry);
    } else {
      stream << GetBorderAppStreamInternal(rcButton, 2 * width, widget->GetBorderPWLColor(),
                                           CFX_Color(CFX_Color::Type::kGray, 1), face / 2.0f,
                                           BorderStyle::kBeveled, CPWL_Dash(), 0, 0);
    }
  }
  {
    ScopedState q(&stream);
    const float half = rcButton.Width() * 0.25f;
    const float cx = (rcButton.left + rcButton.right) / 2;
    const float cy = (rcButton.bottom + rcButton.top) / 2;
    stream << GetFillColorAppStream(widget->GetTextPWLColor()) << "\n"
           << cx - half << " " << cy + half / 2 << " m\n"
           << cx + half << " " << cy + half / 2 << " l\n"
           << cx << " " << cy - half / 2 << " l\n"
           << cx - half << " " << cy + half / 2 << " l f\n";
  }
  return ByteString(stream);
}

}  // namespace

ByteString GetRoundedRectPath(const CFX_FloatRect& rect, float rx, float ry) {
  return zu_annot_ap::GetRoundedRectanglePath(rect, rx, ry);
}

ByteString GetRectFillAppStream(const CFX_FloatRect& rect,
                                const CFX_Color& color,
                                float rx,
                                float ry) {
  const ByteString sColor = GetFillColorAppStream(color);
  if (sColor.IsEmpty())
    return ByteString();
  fxcrt::ostringstream stream;
  {
    ScopedState q(&stream);
    stream << sColor;
    if (IsRounded(rx, ry)) {
      stream << GetRoundedRectPath(rect, rx, ry) << "f\n";
    } else {
      stream << rect.left << " " << rect.bottom << " " << rect.right - rect.left << " "
             << rect.top - rect.bottom << " re f\n";
    }
  }
  return ByteString(stream);
}

ByteString GetBorderAppStreamInternal(const CFX_FloatRect& rect,
                                      float fWidth,
                                      const CFX_Color& color,
                                      const CFX_Color& crLeftTop,
                                      const CFX_Color& crRightBottom,
                                      BorderStyle nStyle,
                                      const CPWL_Dash& dash,
                                      float rx,
                                      float ry) {
  if (!(fWidth > 0.0f))
    return ByteString();

  const float fLeft = rect.left;
  const float fRight = rect.right;
  const float fTop = rect.top;
  const float fBottom = rect.bottom;
  const float fHalfWidth = fWidth / 2.0f;
  const bool rounded = IsRounded(rx, ry);

  fxcrt::ostringstream sAppStream;
  {
    ScopedState q(&sAppStream);
    ByteString sColor;
    switch (nStyle) {
      default:
      case BorderStyle::kSolid:
        if (rounded) {
          sColor = GetStrokeColorAppStream(color);
          if (!sColor.IsEmpty()) {
            sAppStream << sColor << fWidth << " w "
                       << zu_annot_ap::GetRoundedOutlinePath(rect, fWidth, rx, ry) << "S\n";
          }
          break;
        }
        sColor = GetFillColorAppStream(color);
        if (!sColor.IsEmpty()) {
          sAppStream << sColor;
          sAppStream << fLeft << " " << fBottom << " " << fRight - fLeft << " " << fTop - fBottom
                     << " re\n";
          sAppStream << fLeft + fWidth << " " << fBottom + fWidth << " "
                     << fRight - fLeft - fWidth * 2 << " " << fTop - fBottom - fWidth * 2
                     << " re\n";
          sAppStream << "f*\n";
        }
        break;
      case BorderStyle::kDash:
        sColor = GetStrokeColorAppStream(color);
        if (!sColor.IsEmpty()) {
          sAppStream << sColor;
          sAppStream << fWidth << " w" << GetDashAppStream(dash);
          if (rounded) {
            sAppStream << zu_annot_ap::GetRoundedOutlinePath(rect, fWidth, rx, ry) << "S\n";
            break;
          }
          sAppStream << fLeft + fWidth / 2 << " " << fBottom + fWidth / 2 << " m\n";
          sAppStream << fLeft + fWidth / 2 << " " << fTop - fWidth / 2 << " l\n";
          sAppStream << fRight - fWidth / 2 << " " << fTop - fWidth / 2 << " l\n";
          sAppStream << fRight - fWidth / 2 << " " << fBottom + fWidth / 2 << " l\n";
          sAppStream << fLeft + fWidth / 2 << " " << fBottom + fWidth / 2 << " l S\n";
        }
        break;
      case BorderStyle::kBeveled:
      case BorderStyle::kInset:
        sColor = GetFillColorAppStream(crLeftTop);
        if (!sColor.IsEmpty()) {
          sAppStream << sColor;
          sAppStream << fLeft + fHalfWidth << " " << fBottom + fHalfWidth << " m\n";
          sAppStream << fLeft + fHalfWidth << " " << fTop - fHalfWidth << " l\n";
          sAppStream << fRight - fHalfWidth << " " << fTop - fHalfWidth << " l\n";
          sAppStream << fRight - fHalfWidth * 2 << " " << fTop - fHalfWidth * 2 << " l\n";
          sAppStream << fLeft + fHalfWidth * 2 << " " << fTop - fHalfWidth * 2 << " l\n";
          sAppStream << fLeft + fHalfWidth * 2 << " " << fBottom + fHalfWidth * 2 << " l f\n";
        }
        sColor = GetFillColorAppStream(crRightBottom);
        if (!sColor.IsEmpty()) {
          sAppStream << sColor;
          sAppStream << fRight - fHalfWidth << " " << fTop - fHalfWidth << " m\n";
          sAppStream << fRight - fHalfWidth << " " << fBottom + fHalfWidth << " l\n";
          sAppStream << fLeft + fHalfWidth << " " << fBottom + fHalfWidth << " l\n";
          sAppStream << fLeft + fHalfWidth * 2 << " " << fBottom + fHalfWidth * 2 << " l\n";
          sAppStream << fRight - fHalfWidth * 2 << " " << fBottom + fHalfWidth * 2 << " l\n";
          sAppStream << fRight - fHalfWidth * 2 << " " << fTop - fHalfWidth * 2 << " l f\n";
        }
        sColor = GetFillColorAppStream(color);
        if (!sColor.IsEmpty()) {
          sAppStream << sColor;
          sAppStream << fLeft << " " << fBottom << " " << fRight - fLeft << " " << fTop - fBottom
                     << " re\n";
          sAppStream << fLeft + fHalfWidth << " " << fBottom + fHalfWidth << " "
                     << fRight - fLeft - fHalfWidth * 2 << " " << fTop - fBottom - fHalfWidth * 2
                     << " re f*\n";
        }
        break;
      case BorderStyle::kUnderline:
        sColor = GetStrokeColorAppStream(color);
        if (!sColor.IsEmpty()) {
          sAppStream << sColor;
          sAppStream << fWidth << " w\n";
          sAppStream << fLeft << " " << fBottom + fWidth / 2 << " m\n";
          sAppStream << fRight << " " << fBottom + fWidth / 2 << " l S\n";
        }
        break;
    }
  }
  return ByteString(sAppStream);
}

bool IsCombTextField(CPDF_FormField* pField) {
  const uint32_t flags = pField->GetFieldFlags();
  return (flags & pdfium::form_flags::kTextComb) && !(flags & pdfium::form_flags::kTextPassword) &&
         !(flags & pdfium::form_flags::kTextFileSelect) && pField->GetMaxLen() > 0;
}

ByteString GetCombDividersAppStream(CPDFSDK_Widget* pWidget,
                                    const CFX_FloatRect& rcClient,
                                    int nCells) {
  const BorderStyle style = pWidget->GetBorderStyle();
  if (style != BorderStyle::kSolid && style != BorderStyle::kDash)
    return ByteString();
  if (!zu_annot_ap::DrawsCombDividers(nCells, rcClient.right - rcClient.left))
    return ByteString();
  const ByteString sColor = GetStrokeColorAppStream(pWidget->GetBorderPWLColor());
  if (sColor.IsEmpty())
    return ByteString();
  fxcrt::ostringstream stream;
  {
    ScopedState q(&stream);
    stream << pWidget->GetBorderWidth() << " w\n" << sColor;
    // Butt caps: the dividers end at the client rectangle.
    if (style == BorderStyle::kSolid)
      stream << " 0 J 0 j\n";
    else
      stream << "\n" << GetDashAppStream(CPWL_Dash({3.0f, 3.0f}, 0.0f));
    const float cell = (rcClient.right - rcClient.left) / nCells;
    for (int i = 1; i < nCells; ++i) {
      const float x = cell * i + rcClient.left;
      stream << x << " " << rcClient.bottom << " m\n" << x << " " << rcClient.top << " l S\n";
    }
  }
  return ByteString(stream);
}

// What the check box and the radio button share: their colours, radii and border, the
// square box at the left and its client rectangle.
struct ButtonBox {
  CFX_Color background;
  CFX_Color border_color;
  float rx;
  float ry;
  BorderParams border;
  CFX_FloatRect box;
  CFX_FloatRect client;
  CFX_Color text;
};

ButtonBox GetButtonBoxOf(CPDFSDK_Widget* pWidget) {
  CPDF_FormControl* pControl = pWidget->GetFormControl();
  ButtonBox b;
  b.background = pControl->GetOriginalBackgroundColor();
  b.border_color = pControl->GetOriginalBorderColor();
  b.rx = pWidget->GetBorderRadiusX();
  b.ry = pWidget->GetBorderRadiusY();
  b.border = GetWidgetBorder(pWidget, b.background);
  b.box = GetButtonBox(pWidget->GetRotatedRect());
  b.client = b.box.GetDeflated(b.border.width, b.border.width);
  b.text = pControl->GetDefaultAppearance().GetColor().value_or(CFX_Color());
  return b;
}

}  // namespace cpdfsdk_appstream

using namespace cpdfsdk_appstream;

void CPDFSDK_AppStream::SetAsCheckBox() {
  CPDF_FormControl* pControl = widget_->GetFormControl();
  ButtonBox box = GetButtonBoxOf(widget_.Get());
  const CFX_Color& crBackground = box.background;
  const CFX_Color& crBorder = box.border_color;
  const float rx = box.rx;
  const float ry = box.ry;
  BorderParams& border = box.border;
  const CFX_FloatRect& rcBox = box.box;
  const CFX_FloatRect& rcClient = box.client;
  const CFX_Color& crText = box.text;
  const CheckStyle nStyle =
      CheckStyleFromCaption(pControl->GetNormalCaption()).value_or(CheckStyle::kCheck);

  const ByteString csAP_N_OFF = GetRectFillAppStream(rcBox, crBackground, rx, ry) +
                                GetBorder(rcBox, crBorder, border, rx, ry);
  SetDownColors(&border);
  const ByteString csAP_D_OFF = GetRectFillAppStream(rcBox, crBackground - 0.25f, rx, ry) +
                                GetBorder(rcBox, crBorder, border, rx, ry);
  const ByteString csGlyph = GetCheckBoxAppStream(rcClient, nStyle, crText);

  Write("N", csAP_N_OFF + csGlyph, pControl->GetCheckedAPState());
  Write("N", csAP_N_OFF, "Off");
  Write("D", csAP_D_OFF + csGlyph, pControl->GetCheckedAPState());
  Write("D", csAP_D_OFF, "Off");
  Remove("R");

  if (widget_->GetAppState().IsEmpty())
    widget_->SetAppStateOff();
}

void CPDFSDK_AppStream::SetAsRadioButton() {
  CPDF_FormControl* pControl = widget_->GetFormControl();
  ButtonBox box = GetButtonBoxOf(widget_.Get());
  const CFX_Color& crBackground = box.background;
  const CFX_Color& crBorder = box.border_color;
  const float rx = box.rx;
  const float ry = box.ry;
  BorderParams& border = box.border;
  const CFX_FloatRect& rcBox = box.box;
  const CFX_FloatRect& rcClient = box.client;
  const CFX_Color& crText = box.text;
  const CheckStyle nStyle =
      CheckStyleFromCaption(pControl->GetNormalCaption()).value_or(CheckStyle::kCircle);

  // The circle is never rounded: its border follows the circle.
  const CFX_FloatRect rcCenter = rcBox.GetCenterSquare().GetDeflated(1.0f, 1.0f);
  ByteString csAP_N_OFF;
  if (nStyle == CheckStyle::kCircle) {
    if (border.style == BorderStyle::kBeveled) {
      border.left_top = CFX_Color(CFX_Color::Type::kGray, 1);
      border.right_bottom = crBackground - 0.25f;
    } else if (border.style == BorderStyle::kInset) {
      border.left_top = CFX_Color(CFX_Color::Type::kGray, 0.5f);
      border.right_bottom = CFX_Color(CFX_Color::Type::kGray, 0.75f);
    }
    csAP_N_OFF = GetCircleFillAppStream(rcCenter, crBackground) +
                 GetCircleBorderAppStream(rcCenter, border.width, crBorder, border.left_top,
                                          border.right_bottom, border.style, border.dash);
  } else {
    csAP_N_OFF = GetRectFillAppStream(rcBox, crBackground, rx, ry) +
                 GetBorder(rcBox, crBorder, border, rx, ry);
  }

  SetDownColors(&border);
  ByteString csAP_D_OFF;
  if (nStyle == CheckStyle::kCircle) {
    CFX_Color crBK = crBackground - 0.25f;
    if (border.style == BorderStyle::kBeveled) {
      border.left_top = crBackground - 0.25f;
      border.right_bottom = CFX_Color(CFX_Color::Type::kGray, 1);
      crBK = crBackground;
    } else if (border.style == BorderStyle::kInset) {
      border.left_top = CFX_Color(CFX_Color::Type::kGray, 0);
      border.right_bottom = CFX_Color(CFX_Color::Type::kGray, 1);
    }
    csAP_D_OFF = GetCircleFillAppStream(rcCenter, crBK) +
                 GetCircleBorderAppStream(rcCenter, border.width, crBorder, border.left_top,
                                          border.right_bottom, border.style, border.dash);
  } else {
    csAP_D_OFF = GetRectFillAppStream(rcBox, crBackground - 0.25f, rx, ry) +
                 GetBorder(rcBox, crBorder, border, rx, ry);
  }
  const ByteString csGlyph = GetRadioButtonAppStream(rcClient, nStyle, crText);

  Write("N", csAP_N_OFF + csGlyph, pControl->GetCheckedAPState());
  Write("N", csAP_N_OFF, "Off");
  Write("D", csAP_D_OFF + csGlyph, pControl->GetCheckedAPState());
  Write("D", csAP_D_OFF, "Off");
  Remove("R");

  if (widget_->GetAppState().IsEmpty())
    widget_->SetAppStateOff();
}

void CPDFSDK_AppStream::SetAsComboBox(absl::optional<WideString> sValue) {
  CPDF_FormControl* pControl = widget_->GetFormControl();
  CPDF_FormField* pField = pControl->GetField();
  fxcrt::ostringstream sBody;

  // The button spans the widget's whole height at its right end, half as wide as the
  // widget is high.
  const CFX_FloatRect rcWindow = widget_->GetRotatedRect();
  CFX_FloatRect rcButton = rcWindow;
  rcButton.left = std::max(rcWindow.right - rcWindow.Height() / 2, rcWindow.left);
  const CFX_FloatRect rcClient = widget_->GetClientRect();
  CFX_FloatRect rcEdit = rcClient;
  rcEdit.right = std::max(rcButton.left - 1.0f, rcClient.left);

  // Font map must outlive |pEdit|.
  CPDF_BAFontMap font_map(widget_->GetPDFPage()->GetDocument(),
                          widget_->GetPDFAnnot()->GetAnnotDict(), "N");

  auto pEdit = std::make_unique<CPWL_EditImpl>();
  pEdit->EnableRefresh(false);
  pEdit->SetFontMap(&font_map);
  pEdit->SetPlateRect(rcEdit);
  pEdit->SetAlignmentV(1);

  const float fFontSize = widget_->GetFontSize();
  if (FXSYS_IsFloatZero(fFontSize))
    pEdit->SetAutoFontSize(true);
  else
    pEdit->SetFontSize(fFontSize);

  pEdit->Initialize();
  if (sValue.has_value()) {
    pEdit->SetText(sValue.value());
  } else {
    const int32_t nCurSel = pField->GetSelectedIndex(0);
    if (nCurSel < 0)
      pEdit->SetText(pField->GetValue());
    else
      pEdit->SetText(pField->GetOptionLabel(nCurSel));
  }
  pEdit->Paint();

  const CFX_FloatRect rcContent = pEdit->GetContentRect();
  const ByteString sEdit = GetEditAppStream(pEdit.get(), CFX_PointF(), true, 0);
  if (sEdit.GetLength() > 0) {
    sBody << "/Tx ";
    ScopedOperators bmc(&sBody, "BMC", "EMC");
    ScopedState q(&sBody);
    if (rcContent.Width() > rcEdit.Width() || rcContent.Height() > rcEdit.Height()) {
      sBody << rcEdit.left << " " << rcEdit.bottom << " " << rcEdit.Width() << " "
            << rcEdit.Height() << " re\nW\nn\n";
    }
    ScopedOperators bt(&sBody, "BT", "ET");
    sBody << GetFillColorAppStream(widget_->GetTextPWLColor()) << sEdit;
  }

  if (!rcButton.IsEmpty())
    sBody << GetDropButtonAppStream(widget_.Get(), rcButton);
  Write("N", GetBackgroundAppStream() + GetBorderAppStream() + ByteString(sBody), ByteString());
  Remove("D");
  Remove("R");
}

ByteString CPDFSDK_AppStream::GetBackgroundAppStream() const {
  const CFX_Color crBackground = widget_->GetFillPWLColor();
  if (crBackground.nColorType == CFX_Color::Type::kTransparent)
    return ByteString();
  return GetRectFillAppStream(widget_->GetRotatedRect(), crBackground, widget_->GetBorderRadiusX(),
                              widget_->GetBorderRadiusY());
}

ByteString CPDFSDK_AppStream::GetBorderAppStream() const {
  const BorderParams border = GetWidgetBorder(widget_.Get(), widget_->GetFillPWLColor());
  return GetBorder(widget_->GetRotatedRect(), widget_->GetBorderPWLColor(), border,
                   widget_->GetBorderRadiusX(), widget_->GetBorderRadiusY());
}
