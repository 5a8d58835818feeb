// What an incremental save appends: the objects that differ from the file and the numbers
// deleted from it.

#ifndef PDF_DOC_ENGINE_ZU_INCREMENTAL_SAVE_H_
#define PDF_DOC_ENGINE_ZU_INCREMENTAL_SAVE_H_

#include <stdint.h>

#include <vector>

class CPDF_Document;

// Ascending object numbers for an incremental save of |doc|: every live object that is
// not in the file or whose written form differs from the file's, and (for files with a
// classic cross-reference table) every number of the file marked deleted in the object
// store, which the save writes as a free entry.
std::vector<uint32_t> ZuCollectIncrementalObjNums(CPDF_Document* doc);

#endif  // PDF_DOC_ENGINE_ZU_INCREMENTAL_SAVE_H_
