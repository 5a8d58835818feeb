// Content writers of the styled field appearances: colour operators, rounded rectangles
// and ellipses that are stroked, filled or painted with a shading through a clip, the
// check mark, and captions and values laid out with the engine's variable text. Every
// writer appends to |out|; numbers use the stream's standard float formatting.

#ifndef PDF_ANNOT_ZU_STYLED_DRAW_H_
#define PDF_ANNOT_ZU_STYLED_DRAW_H_

#include <stdint.h>

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "core/fxcrt/widestring.h"
#include "core/fxge/cfx_color.h"

class CPDF_Array;
class CPDF_Document;

// Text flags of ZuWriteFieldText.
enum : uint32_t {
  kZuTextMultiLine = 0x01,
  kZuTextWordWrap = 0x02,
  kZuTextAlignLeft = 0x04,
  kZuTextAlignCenter = 0x08,
  kZuTextAlignRight = 0x10,
  kZuTextVCenter = 0x40,
  kZuTextPassword = 0x100,
  kZuTextComb = 0x200,
};

// "c G\n", "r g b RG\n", "c m y k K\n" (fill: g, rg, k); nothing for a transparent colour.
void ZuWriteColorOperator(fxcrt::ostringstream* out, const CFX_Color& color, bool stroke);

void ZuWriteRoundedRect(fxcrt::ostringstream* out,
                        const CFX_FloatRect& rect,
                        float radius,
                        bool stroke,
                        const CFX_Color& stroke_color,
                        float line_width,
                        bool fill,
                        const CFX_Color& fill_color,
                        bool shading,
                        const ByteString& shading_name);

void ZuWriteEllipse(fxcrt::ostringstream* out,
                    const CFX_FloatRect& rect,
                    bool stroke,
                    const CFX_Color& stroke_color,
                    float line_width,
                    bool fill,
                    const CFX_Color& fill_color,
                    bool shading,
                    const ByteString& shading_name);

// The check-mark glyph filled in |color|, its 100 by 100 box mapped onto |rect|.
void ZuWriteCheckMark(fxcrt::ostringstream* out, const CFX_FloatRect& rect, const CFX_Color& color);

// |text| laid out in |plate| with the DR font of |font_alias| ("q BT ... ET Q"); nothing
// when there is nothing to draw. |char_count| is the comb cell count with kZuTextComb,
// else the length limit (0 = none). Characters that font can't encode (Greek, Cyrillic,
// CJK...) are drawn with a fallback font that the call adds to DR's Font ("ZuPDF_Fo_X..."),
// which ZuSetStyledAPResources lists in every styled appearance.
void ZuWriteFieldText(CPDF_Document* doc,
                      fxcrt::ostringstream* out,
                      const WideString& text,
                      const ByteString& font_alias,
                      float font_size,
                      const CFX_Color& color,
                      const CFX_FloatRect& plate,
                      const CFX_PointF& offset,
                      uint32_t flags,
                      int32_t char_count);

// Empties |array| and appends the colour's components (none for transparent).
void ZuSetColorArray(CPDF_Array* array, const CFX_Color& color);

#endif  // PDF_ANNOT_ZU_STYLED_DRAW_H_
