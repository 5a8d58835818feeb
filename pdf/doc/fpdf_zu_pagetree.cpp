#include "pdf/doc/fpdf_zu_pagetree.h"

#include "core/fpdfapi/parser/cpdf_document.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_page_tree.h"

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_DeleteAndKeepRemnants(FPDF_DOCUMENT document,
                                                                   int page_index,
                                                                   FPDF_REMOVEDPAGE* removed) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !removed)
    return 0;
  CPDF_RemovedPage* record = ZuDetachPage(doc, page_index);
  if (!record)
    return 0;
  *removed = reinterpret_cast<FPDF_REMOVEDPAGE>(record);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_Reattach(FPDF_DOCUMENT document,
                                                      int page_index,
                                                      FPDF_REMOVEDPAGE* removed) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !removed || !*removed)
    return 0;
  auto* record = reinterpret_cast<CPDF_RemovedPage*>(*removed);
  if (!ZuReattachPage(doc, page_index, record))
    return 0;
  delete record;
  *removed = nullptr;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_FreeRemovedPageRecord(FPDF_REMOVEDPAGE* removed) {
  if (!removed || !*removed)
    return 0;
  delete reinterpret_cast<CPDF_RemovedPage*>(*removed);
  *removed = nullptr;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_Move(FPDF_DOCUMENT document, int from, int to) {
  return ZuMovePage(CPDFDocumentFromFPDFDocument(document), from, to);
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_SeparateRepeatedPages(FPDF_DOCUMENT document) {
  return ZuSeparateRepeatedPages(CPDFDocumentFromFPDFDocument(document));
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_RebuildPageTree(FPDF_DOCUMENT document) {
  return ZuRebuildPageTree(CPDFDocumentFromFPDFDocument(document));
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_RepairPageTree(FPDF_DOCUMENT document) {
  return ZuRepairPageTree(CPDFDocumentFromFPDFDocument(document));
}
