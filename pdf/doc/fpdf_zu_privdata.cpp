#include "pdf/doc/fpdf_zu_privdata.h"

#include <string.h>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_page_tree.h"
#include "pdf/doc/zu_handles.h"

namespace {

CPDF_Dictionary* DictFromHandle(FPDF_DICTIONARY dict) {
  return ZuDictFromHandle(dict);
}

FPDF_DICTIONARY HandleFromDict(CPDF_Dictionary* dict) {
  return ZuHandleFromDict<FPDF_DICTIONARY>(dict);
}

bool ValidName(FPDF_BYTESTRING name) {
  return name && name[0];
}

CPDF_Dictionary* CatalogOf(FPDF_DOCUMENT document) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  return doc ? doc->GetRoot() : nullptr;
}

// The page's dictionary when it is a page of the tree (see ZuIsPageDictionary).
CPDF_Dictionary* PageObjectOf(FPDF_PAGE page) {
  CPDF_Page* pdf_page = CPDFPageFromFPDFPage(page);
  CPDF_Dictionary* dict = pdf_page ? pdf_page->GetDict() : nullptr;
  return ZuIsPageDictionary(dict) ? dict : nullptr;
}

CPDF_Dictionary* FindPieceInfo(CPDF_Dictionary* holder, FPDF_BYTESTRING app_name) {
  if (!holder || !ValidName(app_name))
    return nullptr;
  CPDF_Dictionary* piece_info = holder->GetDictFor("PieceInfo");
  CPDF_Dictionary* entry = piece_info ? piece_info->GetDictFor(app_name) : nullptr;
  if (!entry || !entry->GetDictFor("Private"))
    return nullptr;
  return entry->GetStringFor("LastModified").IsEmpty() ? nullptr : entry;
}

CPDF_Dictionary* GetOrCreatePieceInfo(CPDF_Dictionary* holder,
                                      FPDF_BYTESTRING app_name,
                                      FPDF_BYTESTRING last_modified) {
  if (!holder || !ValidName(app_name) || !last_modified)
    return nullptr;
  CPDF_Dictionary* piece_info = holder->GetDictFor("PieceInfo");
  if (!piece_info)
    piece_info = holder->SetNewFor<CPDF_Dictionary>("PieceInfo");
  CPDF_Dictionary* entry = piece_info->GetDictFor(app_name);
  if (!entry)
    entry = piece_info->SetNewFor<CPDF_Dictionary>(app_name);
  if (!entry)
    return nullptr;
  if (!entry->GetDictFor("Private")) {
    entry->SetNewFor<CPDF_Dictionary>("Private");
    entry->SetNewFor<CPDF_String>("LastModified", last_modified, false);
  }
  if (!entry->GetStringFor("LastModified").IsEmpty())
    return entry;
  entry->SetNewFor<CPDF_String>("LastModified", last_modified, false);
  return entry;
}

}  // namespace

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDF_GetPieceInfo(FPDF_DOCUMENT document,
                                                            FPDF_BYTESTRING app_name) {
  return HandleFromDict(FindPieceInfo(CatalogOf(document), app_name));
}

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFPage_GetPieceInfo(FPDF_PAGE page,
                                                                FPDF_BYTESTRING app_name) {
  return HandleFromDict(FindPieceInfo(PageObjectOf(page), app_name));
}

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDF_GetOrCreatePieceInfo(FPDF_DOCUMENT document,
                                                                    FPDF_BYTESTRING app_name,
                                                                    FPDF_BYTESTRING last_modified) {
  return HandleFromDict(GetOrCreatePieceInfo(CatalogOf(document), app_name, last_modified));
}

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV
FPDFPage_GetOrCreatePieceInfo(FPDF_PAGE page,
                              FPDF_BYTESTRING app_name,
                              FPDF_BYTESTRING last_modified) {
  return HandleFromDict(GetOrCreatePieceInfo(PageObjectOf(page), app_name, last_modified));
}

FPDF_EXPORT int FPDF_CALLCONV FPDFDict_GetValueType(FPDF_DICTIONARY dict, FPDF_BYTESTRING key) {
  CPDF_Dictionary* d = DictFromHandle(dict);
  if (!d || !key)
    return FPDF_DICTVALUE_MISSING;
  const CPDF_Object* value = d->GetObjectFor(key);
  return value ? static_cast<int>(value->GetType()) : FPDF_DICTVALUE_MISSING;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDict_GetStringValue(FPDF_DICTIONARY dict,
                                                            FPDF_BYTESTRING key,
                                                            char* buffer,
                                                            unsigned int buflen,
                                                            unsigned int* needed) {
  CPDF_Dictionary* d = DictFromHandle(dict);
  if (!d || !key || !needed)
    return 0;
  const CPDF_Object* value = d->GetObjectFor(key);
  if (!value || !value->IsString())
    return 0;
  const ByteString bytes = value->GetString();
  *needed = static_cast<unsigned int>(bytes.GetLength());
  if (!buffer)
    return 1;
  if (buflen < bytes.GetLength())
    return 0;
  if (!bytes.IsEmpty())
    memcpy(buffer, bytes.c_str(), bytes.GetLength());
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDict_SetStringValue(FPDF_DICTIONARY dict,
                                                            FPDF_BYTESTRING key,
                                                            const char* bytes,
                                                            unsigned int length) {
  CPDF_Dictionary* d = DictFromHandle(dict);
  if (!d || !key || (!bytes && length))
    return 0;
  ByteString value = length ? ByteString(bytes, length) : ByteString();
  d->SetNewFor<CPDF_String>(key, value, /*bHex=*/true);
  return 1;
}
