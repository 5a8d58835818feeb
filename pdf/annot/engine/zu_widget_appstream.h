// The engine's widget appearance writer in two files: the engine's (colours, dashes,
// glyphs, edit text, push buttons and list boxes) and ours (fills and borders with real
// widths and rounded corners, check-box and radio-button boxes, the combo box and its
// drop-down button, comb dividers, and the appearance states written and removed).

#ifndef PDF_ANNOT_ENGINE_ZU_WIDGET_APPSTREAM_H_
#define PDF_ANNOT_ENGINE_ZU_WIDGET_APPSTREAM_H_

#include <stdint.h>

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"
#include "core/fxcrt/widestring.h"
#include "core/fxge/cfx_color.h"
#include "core/fxge/cfx_renderdevice.h"
#include "third_party/abseil-cpp/absl/types/optional.h"

class CPDF_FormField;
class CPDF_Stream;
class CPWL_EditImpl;
class CPDFSDK_Widget;
struct CPWL_Dash;

namespace cpdfsdk_appstream {

// Checkbox & radiobutton styles.
enum class CheckStyle { kCheck = 0, kCircle, kCross, kDiamond, kSquare, kStar };

// Pushbutton layout styles.
enum class ButtonStyle {
  kLabel = 0,
  kIcon,
  kIconTopLabelBottom,
  kIconBottomLabelTop,
  kIconLeftLabelRight,
  kIconRightLabelLeft,
  kLabelOverIcon
};

// Defined in fpdfsdk/cpdfsdk_appstream.cpp.
ByteString GetStrokeColorAppStream(const CFX_Color& color);
ByteString GetFillColorAppStream(const CFX_Color& color);
ByteString GetDashAppStream(const CPWL_Dash& dash);
ByteString GetCircleFillAppStream(const CFX_FloatRect& rect, const CFX_Color& color);
ByteString GetCircleBorderAppStream(const CFX_FloatRect& rect,
                                    float fWidth,
                                    const CFX_Color& color,
                                    const CFX_Color& crLeftTop,
                                    const CFX_Color& crRightBottom,
                                    BorderStyle nStyle,
                                    const CPWL_Dash& dash);
ByteString GetCheckBoxAppStream(const CFX_FloatRect& rcBBox,
                                CheckStyle nStyle,
                                const CFX_Color& crText);
ByteString GetRadioButtonAppStream(const CFX_FloatRect& rcBBox,
                                   CheckStyle nStyle,
                                   const CFX_Color& crText);
ByteString GetEditAppStream(CPWL_EditImpl* pEdit,
                            const CFX_PointF& ptOffset,
                            bool bContinuous,
                            uint16_t SubWord);
absl::optional<CheckStyle> CheckStyleFromCaption(const WideString& caption);

// Defined in pdf/annot/engine/zu_widget_appstream.cpp.

// The closed rounded rectangle of |rect| (corners clamped to half its sides) as one
// line of path operators, every number and operator followed by a blank.
ByteString GetRoundedRectPath(const CFX_FloatRect& rect, float rx, float ry);

// |rect| filled in |color| (nothing when transparent), rounded when a radius is above 0.
ByteString GetRectFillAppStream(const CFX_FloatRect& rect,
                                const CFX_Color& color,
                                float rx,
                                float ry);

// The border of |rect| of width |fWidth| (nothing when it is 0 or less); solid and
// dashed borders are rounded when a radius is above 0, the others never.
ByteString GetBorderAppStreamInternal(const CFX_FloatRect& rect,
                                      float fWidth,
                                      const CFX_Color& color,
                                      const CFX_Color& crLeftTop,
                                      const CFX_Color& crRightBottom,
                                      BorderStyle nStyle,
                                      const CPWL_Dash& dash,
                                      float rx,
                                      float ry);

// A text field is laid out in combs when it has Comb, a MaxLen above 0 and neither
// Password nor FileSelect.
bool IsCombTextField(CPDF_FormField* pField);

// The dividers between the |nCells| cells of a comb text field's client rectangle, in
// the border's width and colour; only for solid and dashed borders.
ByteString GetCombDividersAppStream(CPDFSDK_Widget* pWidget,
                                    const CFX_FloatRect& rcClient,
                                    int nCells);

}  // namespace cpdfsdk_appstream

#endif  // PDF_ANNOT_ENGINE_ZU_WIDGET_APPSTREAM_H_
