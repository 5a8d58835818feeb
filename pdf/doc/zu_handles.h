// The layer's dictionary handles (FPDF_ZU_ANNOTATION, FPDF_DICTIONARY, …) are the engine's
// dictionaries. One conversion for all of them, so that a handle of another object kind is
// refused the same way everywhere.

#ifndef PDF_DOC_ZU_HANDLES_H_
#define PDF_DOC_ZU_HANDLES_H_

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_object.h"

// The dictionary behind |handle|; null for a null handle or an object that is no dictionary.
template <typename Handle>
CPDF_Dictionary* ZuDictFromHandle(Handle handle) {
  return handle ? reinterpret_cast<CPDF_Object*>(handle)->AsDictionary() : nullptr;
}

template <typename Handle>
Handle ZuHandleFromDict(CPDF_Dictionary* dict) {
  return reinterpret_cast<Handle>(dict);
}

#endif  // PDF_DOC_ZU_HANDLES_H_
