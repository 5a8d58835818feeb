#include "pdf/doc/fpdf_zu_objstore.h"

#include "core/fpdfapi/parser/cpdf_document.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_object_store.h"

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_DeleteIndirectObject(FPDF_DOCUMENT document,
                                                              int objnum,
                                                              int mark_deleted,
                                                              int keep_for_restore) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc)
    return 0;
  doc->RemoveIndirectObject(static_cast<uint32_t>(objnum), !!mark_deleted, !!keep_for_restore);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_RestoreIndirectObject(FPDF_DOCUMENT document,
                                                               int objnum) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc)
    return 0;
  doc->RestoreIndirectObject(static_cast<uint32_t>(objnum));
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ReleaseRemovedObject(FPDF_REMOVEDOBJECT* record) {
  if (!record || !*record)
    return 0;
  CPDF_RemovedObject* removed = CPDFRemovedObjectFromFPDFRemovedObject(*record);
  if (removed->objnum && removed->store) {
    removed->store->RemoveIndirectObject(removed->objnum, /*mark_deleted=*/true,
                                         /*keep_for_restore=*/false);
  }
  ZuFreeRemovedObjectRecord(removed);
  *record = nullptr;
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_GetLastIndirectObjectNumber(FPDF_DOCUMENT document) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  return doc ? static_cast<int>(doc->GetLastObjNum()) : -1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_SetLastIndirectObjectNumber(FPDF_DOCUMENT document,
                                                                     int objnum) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || objnum < 0)
    return 0;
  for (const auto& entry : *doc) {
    if (entry.first > static_cast<uint32_t>(objnum) && entry.second)
      return 0;
  }
  doc->SetLastObjNum(static_cast<uint32_t>(objnum));
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_HasLiveIndirectObject(FPDF_DOCUMENT document,
                                                               int objnum) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || objnum <= 0)
    return 0;
  return doc->GetIndirectObject(static_cast<uint32_t>(objnum)) ? 1 : 0;
}
