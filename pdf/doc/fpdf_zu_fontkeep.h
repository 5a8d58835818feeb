// A document's kept fonts: the engine makes a page's fonts when it reads the page's content
// and lets them go with the page, so a loop over a long document's pages would read and
// parse the same font programs again for every page. A keeper holds the fonts of the pages
// it is shown for, so that the next page that draws with the same font dictionary finds the
// font made. Every call is made under the engine lock.

#ifndef PDF_DOC_FPDF_ZU_FONTKEEP_H_
#define PDF_DOC_FPDF_ZU_FONTKEEP_H_

#include <stdint.h>

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fpdf_zu_fontkeeper_t__* FPDF_ZUFONTKEEPER;

// A keeper for |document| holding at most |max_fonts| fonts whose embedded font programs
// come to at most |max_program_bytes| (as stored); the ones used longest ago go first.
// Null for a null document or bounds below 1. Close it before the document.
FPDF_EXPORT FPDF_ZUFONTKEEPER FPDF_CALLCONV FPDF_ZuOpenFontKeeper(FPDF_DOCUMENT document,
                                                                  int max_fonts,
                                                                  int64_t max_program_bytes);

// Keeps the fonts named in the resources of |page| (a loaded page of the keeper's document)
// that are indirect objects; an entry whose object no longer is the dictionary it was kept
// for goes. The number of fonts the keeper holds afterwards; -1 for a null keeper or a
// page of another document.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuKeepPageFonts(FPDF_ZUFONTKEEPER keeper, FPDF_PAGE page);

// Lets every kept font go (a font dictionary of the document changed or went).
FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuClearFontKeeper(FPDF_ZUFONTKEEPER keeper);

// The number of fonts kept and the stored size of their font programs; 0 for null.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuFontKeeperCount(FPDF_ZUFONTKEEPER keeper);
FPDF_EXPORT int64_t FPDF_CALLCONV FPDF_ZuFontKeeperProgramBytes(FPDF_ZUFONTKEEPER keeper);

// Lets the fonts go and frees the keeper (null does nothing).
FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuCloseFontKeeper(FPDF_ZUFONTKEEPER keeper);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_FONTKEEP_H_
