// Page closing and page size by index, shared by the engine's public page calls.

#ifndef PDF_DOC_ENGINE_ZU_PAGE_CACHE_H_
#define PDF_DOC_ENGINE_ZU_PAGE_CACHE_H_

#include "public/fpdfview.h"

// Releases the caller's reference to |page|. A page of a document's XFA context also
// leaves the context's page cache, so that the next load of its index makes a new page.
void ZuClosePage(FPDF_PAGE page);

// Size of the page dictionary's geometry, read through the page tree without loading
// the page. 1 on success; 0 for a null document or out-pointer or an unknown index.
int ZuGetPageSizeByIndex(FPDF_DOCUMENT document, int page_index, double* width, double* height);

#endif  // PDF_DOC_ENGINE_ZU_PAGE_CACHE_H_
