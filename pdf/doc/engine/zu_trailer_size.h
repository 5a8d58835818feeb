// The /Size a save writes into a classic trailer.

#ifndef PDF_DOC_ENGINE_ZU_TRAILER_SIZE_H_
#define PDF_DOC_ENGINE_ZU_TRAILER_SIZE_H_

#include <stdint.h>

#include <map>

#include "core/fxcrt/fx_types.h"

class CPDF_Parser;

// One more than the highest number the saved cross-reference data lists. |offsets| are the
// objects the save wrote, by number. A full save counts only those: numbers the document
// handed out and gave up again (objects taken out by an undo) are not in the file, and
// the document's object store keeps handing out numbers after them. An update of the
// file behind |parser| counts at least the numbers of that file.
uint32_t ZuTrailerSize(const CPDF_Parser* parser,
                       bool incremental,
                       const std::map<uint32_t, FX_FILESIZE>& offsets);

#endif  // PDF_DOC_ENGINE_ZU_TRAILER_SIZE_H_
