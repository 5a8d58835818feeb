// The page check of the layer's page calls: a loaded page whose dictionary is a page of
// the page tree (/Type /Page, or a leaf without /Type).

#ifndef PDF_DOC_ZU_PAGE_CHECK_H_
#define PDF_DOC_ZU_PAGE_CHECK_H_

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_page_tree.h"

// The engine page behind |page|; null for a null handle or one that fails the check.
inline CPDF_Page* ZuCheckedPage(FPDF_PAGE page) {
  CPDF_Page* pPage = CPDFPageFromFPDFPage(page);
  if (!pPage || !pPage->GetDict())
    return nullptr;
  return ZuIsPageDictionary(pPage->GetDict()) ? pPage : nullptr;
}

#endif  // PDF_DOC_ZU_PAGE_CHECK_H_
