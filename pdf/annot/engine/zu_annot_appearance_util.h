// Pieces that every generated annotation appearance shares: colour and border text, the
// graphics-state resources and the writing of the normal appearance stream.

#ifndef PDF_ANNOT_ENGINE_ZU_ANNOT_APPEARANCE_UTIL_H_
#define PDF_ANNOT_ENGINE_ZU_ANNOT_APPEARANCE_UTIL_H_

#include <sstream>

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "core/fxcrt/retain_ptr.h"
#include "core/fxge/cfx_color.h"

class CPDF_Array;
class CPDF_Dictionary;
class CPDF_Document;

namespace zu_annot_ap {

enum class PaintOperation { kStroke, kFill };

// "r g b rg\n" and the like; nothing for a transparent colour.
void WriteColor(fxcrt::ostringstream* out, const CFX_Color& color, PaintOperation op);
// The colour of an annotation colour array when there is one, else |crDefault|.
void WriteColorWithDefault(fxcrt::ostringstream* out,
                           const CPDF_Array* pColor,
                           const CFX_Color& crDefault,
                           PaintOperation op);
// BS/W, else element 2 of Border, else 1.
float GetBorderWidth(const CPDF_Dictionary& annot);
// "[d0 d1 ... ] 0 d\n" with at most ten entries; nothing without dashes.
void WriteDashPattern(fxcrt::ostringstream* out, const CPDF_Dictionary& annot);
// "b", "s", "f" or "n".
const char* PaintOperator(bool bStroke, bool bFill);
// Resources with the ExtGState "GS" of the annotation's opacity and |blend_mode|.
RetainPtr<CPDF_Dictionary> MakeResources(CPDF_Document* pDoc,
                                         const CPDF_Dictionary& annot,
                                         const char* blend_mode);
// Writes |content| as a new normal appearance stream, or with |bRegenerate| into the
// existing one (false when there is none). BBox is Rect, or the bounding box of the
// quadrilaterals with |bTextMarkup|.
bool WriteAppearanceStream(CPDF_Document* pDoc,
                           CPDF_Dictionary* pAnnotDict,
                           fxcrt::ostringstream* content,
                           RetainPtr<CPDF_Dictionary> pResources,
                           bool bTextMarkup,
                           bool bRegenerate);
// "/GS gs ".
void BeginContent(fxcrt::ostringstream* out);
// "x y".
void WritePoint(fxcrt::ostringstream* out, const CFX_PointF& pt);
// The closed rounded rectangle of the normalised |rect|, clockwise from the start of its
// top edge, each radius at most half the rectangle's size and the corner curves'
// control points at half the radius: "x y m ", four "... c " corners joined by "x y l ",
// then "h ". A border appends its painting operator.
ByteString GetRoundedRectanglePath(const CFX_FloatRect& rect, float radius_x, float radius_y);
// The rounded path that a stroke of |width| follows inside |rect|: |rect| normalised and
// shrunk on every side by half the width, at most to its middle.
ByteString GetRoundedOutlinePath(const CFX_FloatRect& rect,
                                 float width,
                                 float radius_x,
                                 float radius_y);
// The same path of the normalised |r| with the corner extents |rx|, |ry| taken as they
// are and the control points |kx|, |ky| from the corners (an ellipse has them at 0.45 of
// the half axes).
ByteString GetCornerPath(const CFX_FloatRect& r, float rx, float ry, float kx, float ky);

// Comb dividers are drawn for two or more cells at least half a point wide: a damaged
// MaxLen of millions would otherwise write or draw millions of lines.
bool DrawsCombDividers(int cells, float width);

}  // namespace zu_annot_ap

#endif  // PDF_ANNOT_ENGINE_ZU_ANNOT_APPEARANCE_UTIL_H_
