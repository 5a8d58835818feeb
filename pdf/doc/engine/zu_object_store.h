// Objects removed from a document's object store with a way back, and the record that
// undo commands keep for them.

#ifndef PDF_DOC_ENGINE_ZU_OBJECT_STORE_H_
#define PDF_DOC_ENGINE_ZU_OBJECT_STORE_H_

#include <stdint.h>

#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fxcrt/observed_ptr.h"
#include "pdf/doc/fpdf_zu_objstore.h"

// The record behind FPDF_REMOVEDOBJECT: the store an object was removed from and its
// number (0 for none). The store is observed, so a record that outlives its document
// purges nothing when it is released.
struct CPDF_RemovedObject {
  ObservedPtr<CPDF_Document> store;
  uint32_t objnum = 0;
};

inline FPDF_REMOVEDOBJECT FPDFRemovedObjectFromCPDFRemovedObject(CPDF_RemovedObject* record) {
  return reinterpret_cast<FPDF_REMOVEDOBJECT>(record);
}
inline CPDF_RemovedObject* CPDFRemovedObjectFromFPDFRemovedObject(FPDF_REMOVEDOBJECT record) {
  return reinterpret_cast<CPDF_RemovedObject*>(record);
}

// Removes |objnum| from |doc| with the deleted mark, keeping it for a restore. Returns a
// new record owned by the caller, or null when no live object has that number.
CPDF_RemovedObject* ZuRemoveObjectForRestore(CPDF_Document* doc, uint32_t objnum);

// Brings the record's object back under its number. On success the record's number is
// set to 0, so that releasing the record afterwards purges nothing; the caller still
// frees the record.
bool ZuRestoreRemovedObject(CPDF_RemovedObject* record);

// Frees a record without touching its object (after a restore by number).
void ZuFreeRemovedObjectRecord(CPDF_RemovedObject* record);

#endif  // PDF_DOC_ENGINE_ZU_OBJECT_STORE_H_
