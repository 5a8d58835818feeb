// Item removal and origin moves of text objects, for cutting characters out of page
// text.

#include <algorithm>

#include "core/fpdfapi/font/cpdf_cidfont.h"
#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_textobject.h"

int CPDF_TextObject::DeleteItems(int* first,
                                 int* last,
                                 bool bExtendFirst,
                                 bool bExtendLast,
                                 bool bCountOnly) {
  const int n = static_cast<int>(m_CharCodes.size());
  if (n == 0)
    return 0;
  *first = std::clamp(*first, 0, n - 1);
  *last = std::clamp(*last, 0, n - 1);
  if (bExtendFirst) {
    while (*first > 0 && m_CharCodes[*first - 1] == CPDF_Font::kInvalidCharCode)
      --*first;
  }
  if (bExtendLast) {
    while (*last < n - 1 && m_CharCodes[*last + 1] == CPDF_Font::kInvalidCharCode)
      ++*last;
  }
  if (*last < *first || (*first == *last && m_CharCodes[*first] == CPDF_Font::kInvalidCharCode)) {
    return 0;
  }
  const int count = *last - *first + 1;
  if (bCountOnly)
    return count;
  // Position entry k belongs to item k + 1; a first item has none, so cutting from the
  // start also drops the entry of the item that becomes the first.
  const size_t entries = m_CharPos.size();
  const size_t entry_begin = *first == 0 ? 0 : static_cast<size_t>(*first - 1);
  const size_t entry_end = std::min(entries, static_cast<size_t>(*first == 0 ? *last + 1 : *last));
  if (entry_begin < entry_end)
    m_CharPos.erase(m_CharPos.begin() + entry_begin, m_CharPos.begin() + entry_end);
  m_CharCodes.erase(m_CharCodes.begin() + *first, m_CharCodes.begin() + *last + 1);
  CalcPositionData(/*horz_scale=*/1.0f);
  SetDirty(true);
  return count;
}

void CPDF_TextObject::MoveOriginToItem(int index) {
  const int n = static_cast<int>(m_CharCodes.size());
  if (index < 1 || n == 0 || index >= n)
    return;
  const float x = m_CharPos[index - 1];
  RetainPtr<CPDF_Font> font = GetFont();
  const CPDF_CIDFont* cid = font ? font->AsCIDFont() : nullptr;
  const CFX_PointF offset = cid && cid->IsVertWriting() ? CFX_PointF(0, x) : CFX_PointF(x, 0);
  const CFX_Matrix text = GetTextMatrix();
  const CFX_PointF w = CFX_Matrix(text.a, text.b, text.c, text.d, 0, 0).Transform(offset);
  Transform(CFX_Matrix(1, 0, 0, 1, w.x, w.y));
}
