// Character quads, loose boxes and widths.

#include "pdf/doc/engine/zu_text_quads.h"

#include <math.h>

#include "core/fpdfapi/font/cpdf_cidfont.h"
#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_textobject.h"

void ZuSetPointQuad(CFX_PointF quad[4], const CFX_PointF& point) {
  for (int i = 0; i < 4; ++i)
    quad[i] = point;
}

// The corners run top left, top right, bottom right, bottom left in the box's own space, before
// |matrix| turns them.
void ZuSetBoxQuad(CFX_PointF quad[4], const CFX_FloatRect& box, const CFX_Matrix& matrix) {
  quad[0] = matrix.Transform(CFX_PointF(box.left, box.top));
  quad[1] = matrix.Transform(CFX_PointF(box.right, box.top));
  quad[2] = matrix.Transform(CFX_PointF(box.right, box.bottom));
  quad[3] = matrix.Transform(CFX_PointF(box.left, box.bottom));
}

float ZuCharFontSize(const CPDF_TextPage::CharInfo& info) {
  const CPDF_TextObject* text = info.m_pTextObj.Get();
  return text && text->GetFont() ? text->GetFontSize() : 1.0f;
}

namespace {

// The length of (a, c), so a quarter turn keeps its scale: a = 0 and c = -2 give 2.
float PlacementScale(const CFX_Matrix& m) {
  return sqrtf(m.a * m.a + m.c * m.c);
}

// The size falls back to 1 when the font is missing, so callers still check GetFont() themselves.
bool HasSize(const CPDF_TextPage::CharInfo& info) {
  return info.m_pTextObj && fabsf(ZuCharFontSize(info)) >= 0.0001f;
}

}  // namespace

CFX_FloatRect ZuLooseCharBox(const CPDF_TextPage::CharInfo& info) {
  if (HasSize(info) && info.m_pTextObj->GetFont()) {
    const CPDF_TextObject* text = info.m_pTextObj.Get();
    RetainPtr<CPDF_Font> font = text->GetFont();
    const float s = ZuCharFontSize(info);
    const float k = PlacementScale(info.m_Matrix);
    const bool vertical = font->IsVertWriting();
    if (vertical && font->IsCIDFont()) {
      CPDF_CIDFont* cid_font = font->AsCIDFont();
      const uint16_t cid = cid_font->CIDFromCharCode(info.m_CharCode);
      const CFX_Point16 origin = cid_font->GetVertOrigin(cid);
      // Metrics are thousandths of the font size. At size 10, origin (500, 880) and vertical width
      // -1000 put left at the character's x, bottom at y + 8.8 and top at y - 1.2.
      const float left = info.m_Origin.x + (origin.x - 500) * s / 1000;
      const float bottom = info.m_Origin.y + origin.y * s / 1000;
      return CFX_FloatRect(left, bottom, left + s, bottom + cid_font->GetVertWidth(cid) * s / 1000);
    }
    const int ascent = font->GetTypeAscent();
    const int descent = font->GetTypeDescent();
    // Equal values would divide by zero below; the stored box is returned for them.
    if (ascent != descent) {
      const float width = text->GetCharWidth(info.m_CharCode) * k;
      // Makes the box s * k high: 800 and -200 at size 12 with k = 1 give f = 0.012, from y - 2.4
      // to y + 9.6.
      const float f = s * k / (ascent - descent);
      return CFX_FloatRect(info.m_Origin.x, info.m_Origin.y + descent * f,
                           info.m_Origin.x + (vertical ? -width : width),
                           info.m_Origin.y + ascent * f);
    }
  }
  return info.m_CharBox;
}

float ZuCharWidth(const CPDF_TextPage::CharInfo& info) {
  if (HasSize(info) && info.m_pTextObj->GetFont())
    return info.m_pTextObj->GetCharWidth(info.m_CharCode) * PlacementScale(info.m_Matrix);
  // Without a usable size or font, the width is the distance between the stored quad's first two
  // corners.
  const CFX_PointF d = info.m_ZuQuad[1] - info.m_ZuQuad[0];
  return sqrtf(d.x * d.x + d.y * d.y);
}
