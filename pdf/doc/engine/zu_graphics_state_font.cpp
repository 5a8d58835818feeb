// The font a graphics state sets: its Font entry holds the font dictionary and the size, not
// a resource name, so the font is read from the dictionary itself.

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/font/cpdf_type3font.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/page/cpdf_streamcontentparser.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fxge/cfx_font.h"

RetainPtr<CPDF_Font> CPDF_StreamContentParser::FindGraphicsStateFont(const CPDF_Array* pFont) {
  const CPDF_Object* pEntry = pFont ? pFont->GetDirectObjectAt(0) : nullptr;
  // Some writers put a resource name where the dictionary belongs.
  if (pEntry && pEntry->IsName())
    return FindFont(pEntry->GetString());
  CPDF_Dictionary* pFontDict = const_cast<CPDF_Dictionary*>(ToDictionary(pEntry));
  if (!pFontDict)
    return CPDF_Font::GetStockFont(m_pDocument.Get(), CFX_Font::kDefaultAnsiFontName);
  RetainPtr<CPDF_Font> pFound =
      CPDF_DocPageData::FromDocument(m_pDocument.Get())->GetFont(pFontDict);
  if (pFound && pFound->IsType3Font()) {
    pFound->AsType3Font()->SetPageResources(m_pResources.Get());
    pFound->AsType3Font()->CheckType3FontMetrics();
  }
  if (!pFound)
    return CPDF_Font::GetStockFont(m_pDocument.Get(), CFX_Font::kDefaultAnsiFontName);
  return pFound;
}
