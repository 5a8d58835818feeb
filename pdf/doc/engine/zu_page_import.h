// Page import: copies pages with everything they refer to, form fields included, from one
// document into another (FPDF_ImportPages in fpdfsdk/fpdf_ppo.cpp).

#ifndef PDF_DOC_ENGINE_ZU_PAGE_IMPORT_H_
#define PDF_DOC_ENGINE_ZU_PAGE_IMPORT_H_

#include <stdint.h>

#include <vector>

class CPDF_Document;

// The page numbers (from 1) that |range| names in a document of |page_count| pages, in the
// text's order: spaces are ignored, a null or empty text names every page, "a-b" runs up
// or down and is cut to the pages there are, a single number outside the pages adds
// nothing. Any character but digits, '-' and ',' or two dashes in a row refuse the text
// (empty list).
std::vector<uint32_t> ZuParsePageRange(const char* range, int page_count);

// Imports the pages |range| names from |src| into |dest| at |index| (0 to its page
// count). True when every page was copied. |pages_created| receives the number of pages
// made and |fields_added| 1 when form fields joined the destination's interactive form;
// both may be null. |dest| and |src| must differ.
bool ZuImportPages(CPDF_Document* dest,
                   CPDF_Document* src,
                   const char* range,
                   int index,
                   int* pages_created,
                   int* fields_added);

#endif  // PDF_DOC_ENGINE_ZU_PAGE_IMPORT_H_
