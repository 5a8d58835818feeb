// Rounded rectangles: the path, the render device's rounded fill and border, and the
// background and border of the form windows drawn with the widget's real border width
// and corner radii.

#include <algorithm>

#include "core/fxcrt/fx_coordinates.h"
#include "core/fxge/cfx_fillrenderoptions.h"
#include "core/fxge/cfx_graphstatedata.h"
#include "core/fxge/cfx_path.h"
#include "core/fxge/cfx_renderdevice.h"
#include "fpdfsdk/pwl/cpwl_cbbutton.h"
#include "fpdfsdk/pwl/cpwl_combo_box.h"
#include "fpdfsdk/pwl/cpwl_wnd.h"

// Adds one closed figure that runs clockwise, with y pointing up, from the right end of the top
// edge. Each corner is one Bezier curve, given as two control points and an end point, so those
// points must stay together and in order.
void CFX_Path::AppendRoundedRect(const CFX_FloatRect& rect, float rx, float ry) {
  CFX_FloatRect r = rect;
  r.Normalize();
  const float l = r.left, b = r.bottom, rt = r.right, t = r.top;
  // A radius is capped at half the side, so that opposite corners can't overlap. In a rectangle
  // 100 wide and 20 high, radii of 15 become 15 across and 10 down, and the straight parts of the
  // left and right sides shrink to nothing.
  const float a = std::min((rt - l) * 0.5f, rx);
  const float bb = std::min((t - b) * 0.5f, ry);
  // Control points at half the radius from the corner.
  const float ha = a * 0.5f, hb = bb * 0.5f;
  using Type = CFX_Path::Point::Type;
  // If one radius is 0, the points of a corner fall on a single edge and the corner comes out
  // square, so visible rounding needs both radii above 0.
  AppendPoint({rt - a, t}, Type::kMove);
  AppendPoint({rt - ha, t}, Type::kBezier);
  AppendPoint({rt, t - hb}, Type::kBezier);
  AppendPoint({rt, t - bb}, Type::kBezier);
  AppendPoint({rt, b + bb}, Type::kLine);
  AppendPoint({rt, b + hb}, Type::kBezier);
  AppendPoint({rt - ha, b}, Type::kBezier);
  AppendPoint({rt - a, b}, Type::kBezier);
  AppendPoint({l + a, b}, Type::kLine);
  AppendPoint({l + ha, b}, Type::kBezier);
  AppendPoint({l, b + hb}, Type::kBezier);
  AppendPoint({l, b + bb}, Type::kBezier);
  AppendPoint({l, t - bb}, Type::kLine);
  AppendPoint({l, t - hb}, Type::kBezier);
  AppendPoint({l + ha, t}, Type::kBezier);
  // Closing the figure draws the top edge back to the starting point, which is why no line is
  // added for it.
  AppendPointAndClose({l + a, t}, Type::kBezier);
}

void CFX_Path::AppendRoundedRect(float left,
                                 float bottom,
                                 float right,
                                 float top,
                                 float rx,
                                 float ry) {
  AppendRoundedRect(CFX_FloatRect(left, bottom, right, top), rx, ry);
}

void CFX_RenderDevice::DrawFillRoundRect(const CFX_Matrix* pUser2Device,
                                         const CFX_FloatRect& rect,
                                         const CFX_Color& color,
                                         int32_t nTransparency,
                                         float rx,
                                         float ry) {
  CFX_Path path;
  path.AppendRoundedRect(rect, rx, ry);
  // No graph state and a stroke colour of 0 make this a pure fill.
  DrawPath(path, pUser2Device, nullptr, color.ToFXColor(nTransparency), 0,
           CFX_FillRenderOptions::WindingOptions());
}

void CFX_RenderDevice::DrawRoundedBorder(const CFX_Matrix* pUser2Device,
                                         const CFX_FloatRect& rect,
                                         float fWidth,
                                         const CFX_Color& color,
                                         const CFX_Color& crLeftTop,
                                         const CFX_Color& crRightBottom,
                                         BorderStyle nStyle,
                                         int32_t nTransparency,
                                         float rx,
                                         float ry) {
  if (nStyle != BorderStyle::kSolid && nStyle != BorderStyle::kDash) {
    // Beveled, inset and underline borders are never rounded.
    DrawBorder(pUser2Device, rect, fWidth, color, crLeftTop, crRightBottom, nStyle, nTransparency);
    return;
  }
  // This check follows the hand-over to DrawBorder, so it applies only to the solid and dashed
  // styles.
  if (fWidth <= 0)
    return;
  CFX_GraphStateData gsd;
  gsd.m_LineWidth = fWidth;
  if (nStyle == BorderStyle::kDash)
    gsd.m_DashArray = {3.0f, 3.0f};
  // The stroke is centred on its path, so the path is inset by half the width and the ink ends at
  // the rectangle's edge. With width 4 and a rectangle from 0 to 100, the path runs from 2 to 98
  // and the left side covers 0 to 4.
  const float half = fWidth / 2;
  CFX_Path path;
  path.AppendRoundedRect(rect.left + half, rect.bottom + half, rect.right - half, rect.top - half,
                         rx, ry);
  DrawPath(path, pUser2Device, &gsd, 0, color.ToFXColor(nTransparency),
           CFX_FillRenderOptions::WindingOptions());
}

void CPWL_Wnd::DrawWindowBackground(CFX_RenderDevice* pDevice, const CFX_Matrix& mtUser2Device) {
  const CFX_FloatRect rectWnd = GetWindowRect();
  // The negated comparisons turn away empty and inverted rectangles, and also NaN coordinates, for
  // which every comparison is false.
  if (!HasFlag(PWS_BACKGROUND) || !(rectWnd.left < rectWnd.right) ||
      !(rectWnd.bottom < rectWnd.top)) {
    return;
  }
  const bool border = HasFlag(PWS_BORDER);
  // Without PWS_BORDER the width and radii count as 0, so the fill covers the whole window with
  // square corners. The width comes straight from the creation parameters, which lets
  // CPWL_CBButton change the inset between two calls.
  const float width = border ? m_CreationParams.fBorderWidth : 0;
  const float rx = border ? m_CreationParams.fRadiusX : 0;
  const float ry = border ? m_CreationParams.fRadiusY : 0;
  // The fill stops at the inner edge of the border, so the background doesn't show through the
  // gaps of a dashed border.
  const CFX_FloatRect fill = rectWnd.GetDeflated(width, width);
  if (rx > 0 || ry > 0) {
    pDevice->DrawFillRoundRect(&mtUser2Device, fill, GetBackgroundColor(), GetTransparency(), rx,
                               ry);
  } else {
    pDevice->DrawFillRect(&mtUser2Device, fill, GetBackgroundColor(), GetTransparency());
  }
}

void CPWL_Wnd::DrawWindowBorder(CFX_RenderDevice* pDevice, const CFX_Matrix& mtUser2Device) {
  const CFX_FloatRect rectWnd = GetWindowRect();
  if (!HasFlag(PWS_BORDER) || !(rectWnd.left < rectWnd.right) || !(rectWnd.bottom < rectWnd.top)) {
    return;
  }
  const BorderStyle style = GetBorderStyle();
  const float rx = m_CreationParams.fRadiusX;
  const float ry = m_CreationParams.fRadiusY;
  if (rx > 0 || ry > 0) {
    // The full window rectangle is passed, not a deflated one, because DrawRoundedBorder does the
    // inset by half the width itself.
    pDevice->DrawRoundedBorder(&mtUser2Device, rectWnd, GetBorderWidth(), GetBorderColor(),
                               GetBorderLeftTopColor(style), GetBorderRightBottomColor(style),
                               style, GetTransparency(), rx, ry);
  } else {
    pDevice->DrawBorder(&mtUser2Device, rectWnd, GetBorderWidth(), GetBorderColor(),
                        GetBorderLeftTopColor(style), GetBorderRightBottomColor(style), style,
                        GetTransparency());
  }
}

// ZuReadFormBorder doubles the width of these two styles, and a factor of 0.5 takes that back: W 1
// is stored as 2, and 2 times 0.5 is 1 again.
float ZuComboBorderFactor(BorderStyle style) {
  return style == BorderStyle::kBeveled || style == BorderStyle::kInset ? 0.5f : 1.0f;
}

void CPWL_CBButton::DrawThisAppearance(CFX_RenderDevice* pDevice, const CFX_Matrix& mtUser2Device) {
  CreateParams* params = GetCreationParams();
  if (params->bStyledUI) {
    // A border of width w, a white ring w wide inside it, and the face.
    const float width = params->fBorderWidth;
    const CFX_Color face = params->sBackgroundColor;
    // The layers are painted from the outside in by changing the shared parameters between calls,
    // so the order matters. With width 1 and a window from 0 to 13, white fills 0 to 13, the face
    // then covers 2 to 11, and the border takes the outermost unit, which leaves white from 1 to
    // 2.
    params->fBorderWidth = 0;
    params->sBackgroundColor = CFX_Color(CFX_Color::Type::kRGB, 1, 1, 1);
    DrawWindowBackground(pDevice, mtUser2Device);
    params->fBorderWidth = 2 * width;
    params->sBackgroundColor = face;
    DrawWindowBackground(pDevice, mtUser2Device);
    // The real width has to be back before the border is drawn, and later users of the parameters
    // rely on it too. The face colour was already restored for the second fill.
    params->fBorderWidth = width;
    DrawWindowBorder(pDevice, mtUser2Device);
  } else {
    CPWL_Wnd::DrawThisAppearance(pDevice, mtUser2Device);
  }
  const CFX_FloatRect window = GetWindowRect();
  if (!IsVisible() || window.IsEmpty())
    return;
  const CFX_FloatRect client = GetClientRect();
  const CFX_PointF c((client.left + client.right) / 2, (client.bottom + client.top) / 2);
  // The arrow is centred in the client area but sized by the window: a width of 12 gives s = 3, so
  // a triangle 6 wide and 3 high.
  const float s = (window.right - window.left) * 0.25f;
  CFX_Path path;
  // The tip has the smallest y and so points down. The fourth point repeats the first to close the
  // outline.
  path.AppendPoint({c.x - s, c.y + s / 2}, CFX_Path::Point::Type::kMove);
  path.AppendPoint({c.x + s, c.y + s / 2}, CFX_Path::Point::Type::kLine);
  path.AppendPoint({c.x, c.y - s / 2}, CFX_Path::Point::Type::kLine);
  path.AppendPoint({c.x - s, c.y + s / 2}, CFX_Path::Point::Type::kLine);
  pDevice->DrawPath(path, &mtUser2Device, nullptr, GetTextColor().ToFXColor(GetTransparency()), 0,
                    CFX_FillRenderOptions::EvenOddOptions());
}
