// Text pages: character kinds, quads, widths and the way back to the text objects.

#include "pdf/doc/fpdf_zu_textpage.h"

#include "core/fpdfapi/page/cpdf_pageobjectholder.h"
#include "core/fpdfapi/page/cpdf_textobject.h"
#include "core/fpdftext/cpdf_textpage.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_text_quads.h"

namespace {

// Valid indexes run from 0 to CountChars() - 1: on a page of 5 characters, 4 gives the last one
// and 5 gives null. The pointer leads into the text page's own data, so it must not be kept past
// the life of that page.
const CPDF_TextPage::CharInfo* CharAt(FPDF_TEXTPAGE text_page, int index) {
  CPDF_TextPage* page = CPDFTextPageFromFPDFTextPage(text_page);
  if (!page || index < 0 || index >= page->CountChars())
    return nullptr;
  return &page->GetCharInfo(index);
}

// The text object, none for characters the text page generated.
const CPDF_TextObject* DrawnBy(const CPDF_TextPage::CharInfo* info) {
  // Null is let through so that the callers can pass on what CharAt returned without a test of
  // their own.
  if (!info || info->m_CharType == CPDF_TextPage::CharType::kGenerated)
    return nullptr;
  return info->m_pTextObj.Get();
}

FS_POINTF ToPoint(const CFX_PointF& p) {
  return {p.x, p.y};
}

}  // namespace

FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetCharType(FPDF_TEXTPAGE text_page, int index) {
  const CPDF_TextPage::CharInfo* info = CharAt(text_page, index);
  // The engine's enumerator goes out as a plain number, so the FPDF_ZU_CHAR_ values in the header
  // must stay equal to the enumerators. Kinds start at 0, which leaves -1 free for failure.
  return info ? static_cast<int>(info->m_CharType) : -1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetCharQuad(FPDF_TEXTPAGE text_page,
                                                         int index,
                                                         FS_POINTF* p1,
                                                         FS_POINTF* p2,
                                                         FS_POINTF* p3,
                                                         FS_POINTF* p4) {
  const CPDF_TextPage::CharInfo* info = CharAt(text_page, index);
  // All four pointers are tested before the first write: a failing call leaves every corner as the
  // caller had it.
  if (!info || !p1 || !p2 || !p3 || !p4)
    return false;
  *p1 = ToPoint(info->m_ZuQuad[0]);
  *p2 = ToPoint(info->m_ZuQuad[1]);
  *p3 = ToPoint(info->m_ZuQuad[2]);
  *p4 = ToPoint(info->m_ZuQuad[3]);
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFText_GetCharWidth(FPDF_TEXTPAGE text_page,
                                                          int index,
                                                          double* width) {
  const CPDF_TextPage::CharInfo* info = CharAt(text_page, index);
  // As with the quad, a failing call writes nothing, so the caller must look at the result before
  // it reads the width.
  if (!info || !width)
    return false;
  *width = ZuCharWidth(*info);
  return true;
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFText_GetTextObject(FPDF_TEXTPAGE text_page,
                                                                 int index) {
  const CPDF_TextObject* text = DrawnBy(CharAt(text_page, index));
  // The handle is the engine's object itself, not a copy; the cast only takes off the const under
  // which the text page holds it.
  return text ? FPDFPageObjectFromCPDFPageObject(const_cast<CPDF_TextObject*>(text)) : nullptr;
}

FPDF_EXPORT FPDF_PAGEOBJECTHOLDER FPDF_CALLCONV
FPDFText_GetTextObjectHolder(FPDF_TEXTPAGE text_page, int index) {
  const CPDF_TextPage::CharInfo* info = CharAt(text_page, index);
  // DrawnBy gives null for a null info, so the test order matters: the holder is read only once
  // info is known to exist.
  if (!DrawnBy(info) || !info->m_pZuHolder)
    return nullptr;
  return reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(
      const_cast<CPDF_PageObjectHolder*>(info->m_pZuHolder.Get()));
}

FPDF_EXPORT int FPDF_CALLCONV FPDFText_GetTextObjectItemIndex(FPDF_TEXTPAGE text_page, int index) {
  const CPDF_TextPage::CharInfo* info = CharAt(text_page, index);
  // A text object implies a valid info, which is why the item index can be read without another
  // null test.
  return DrawnBy(info) ? info->m_ZuItemIndex : -1;
}
