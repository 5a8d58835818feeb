// The text page's character outlines: four-corner quads, loose boxes and widths along
// the baseline that follow a scaled or rotated placement.

#ifndef PDF_DOC_ENGINE_ZU_TEXT_QUADS_H_
#define PDF_DOC_ENGINE_ZU_TEXT_QUADS_H_

#include "core/fpdftext/cpdf_textpage.h"
#include "core/fxcrt/fx_coordinates.h"

// All four corners at |point|.
void ZuSetPointQuad(CFX_PointF quad[4], const CFX_PointF& point);
// The corners (left, top), (right, top), (right, bottom), (left, bottom) of |box|, each
// transformed by |matrix|.
void ZuSetBoxQuad(CFX_PointF quad[4], const CFX_FloatRect& box, const CFX_Matrix& matrix);

// The character's font size as the text page reports it: 1 without text object or font.
float ZuCharFontSize(const CPDF_TextPage::CharInfo& info);
// The box from the font's ascent and descent and the advance, scaled by the placement.
CFX_FloatRect ZuLooseCharBox(const CPDF_TextPage::CharInfo& info);
// The advance scaled by the placement; the quad's top edge without font size.
float ZuCharWidth(const CPDF_TextPage::CharInfo& info);

#endif  // PDF_DOC_ENGINE_ZU_TEXT_QUADS_H_
