// The layer's dictionary handles (FPDF_ZU_ANNOTATION, FPDF_DICTIONARY, …) are the engine's
// dictionaries. One conversion for all of them, so that a handle of another object kind is
// refused the same way everywhere.

#ifndef PDF_DOC_ZU_HANDLES_H_
#define PDF_DOC_ZU_HANDLES_H_

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_object.h"
#include "core/fxcrt/retain_ptr.h"
#include "pdf/doc/fpdf_zu_objstore.h"

// The dictionary behind |handle|; null for a null handle or an object that is no dictionary.
template <typename Handle>
CPDF_Dictionary* ZuDictFromHandle(Handle handle) {
  return handle ? reinterpret_cast<CPDF_Object*>(handle)->AsDictionary() : nullptr;
}

template <typename Handle>
Handle ZuHandleFromDict(CPDF_Dictionary* dict) {
  return reinterpret_cast<Handle>(dict);
}

// What an FPDF_ZU_HOLD is: one reference on the dictionary.
struct ZuHeldObject {
  RetainPtr<const CPDF_Dictionary> dict;
};

// A hold on the dictionary behind |handle|; null for a handle that is no dictionary.
template <typename Handle>
FPDF_ZU_HOLD ZuHoldHandle(Handle handle) {
  const CPDF_Dictionary* dict = ZuDictFromHandle(handle);
  return dict ? reinterpret_cast<FPDF_ZU_HOLD>(new ZuHeldObject{pdfium::WrapRetain(dict)})
              : nullptr;
}

#endif  // PDF_DOC_ZU_HANDLES_H_
