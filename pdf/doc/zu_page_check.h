// The page check of the layer's page calls: a loaded page whose dictionary says /Type
// /Page.

#ifndef PDF_DOC_ZU_PAGE_CHECK_H_
#define PDF_DOC_ZU_PAGE_CHECK_H_

#include "constants/page_object.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "fpdfsdk/cpdfsdk_helpers.h"

// The engine page behind |page|; null for a null handle or one that fails the check.
inline CPDF_Page* ZuCheckedPage(FPDF_PAGE page) {
  CPDF_Page* pPage = CPDFPageFromFPDFPage(page);
  if (!pPage || !pPage->GetDict())
    return nullptr;
  return pPage->GetDict()->GetNameFor(pdfium::page_object::kType) == "Page" ? pPage : nullptr;
}

#endif  // PDF_DOC_ZU_PAGE_CHECK_H_
