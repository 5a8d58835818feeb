// The content writer's unused resource entries cleaned up page by page.

#include "pdf/doc/fpdf_zu_writercleanup.h"

#include <stdint.h>

#include <map>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "pdf/doc/zu_page_check.h"
#include "pdf/doc/zu_writer_resources.h"

namespace {

struct Cleanup {
  CPDF_Document* doc = nullptr;
  // How many pages of the document draw with each resources dictionary.
  std::map<const CPDF_Dictionary*, size_t> users;
  std::vector<int> objnums;
  std::vector<ZuDroppedWriterEntry> record;
  // The next object number FPDF_ZuWriterCleanupReadAhead reads.
  uint32_t nextRead = 1;
};

Cleanup* CleanupFrom(FPDF_ZUWRITERCLEANUP cleanup) {
  return reinterpret_cast<Cleanup*>(cleanup);
}

}  // namespace

FPDF_EXPORT FPDF_ZUWRITERCLEANUP FPDF_CALLCONV FPDF_ZuBeginWriterCleanup(FPDF_DOCUMENT document) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc)
    return nullptr;
  Cleanup* cleanup = new Cleanup;
  cleanup->doc = doc;
  for (int i = 0; i < doc->GetPageCount(); ++i)
    ++cleanup->users[ZuEffectiveResources(doc->GetPageDictionary(i))];
  return reinterpret_cast<FPDF_ZUWRITERCLEANUP>(cleanup);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPage_ZuCleanUpWriterResources(FPDF_ZUWRITERCLEANUP handle,
                                                                FPDF_PAGE page) {
  Cleanup* cleanup = CleanupFrom(handle);
  CPDF_Page* pPage = ZuCheckedPage(page);
  if (!cleanup || !pPage || pPage->GetDocument() != cleanup->doc)
    return -1;
  CPDF_Dictionary* resources = pPage->GetResources();
  if (!resources)
    return 0;
  // Resources written into the page dictionary itself are the page's alone; others are when
  // no other page of the document draws with them.
  if (pPage->GetDict()->GetObjectFor("Resources") != resources) {
    auto users = cleanup->users.find(resources);
    if (users == cleanup->users.end() || users->second != 1)
      return -1;
  }
  return ZuDropUnusedWriterEntries(resources, {pPage}, &cleanup->objnums, &cleanup->record);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ZuRevertWriterCleanup(FPDF_ZUWRITERCLEANUP handle) {
  Cleanup* cleanup = CleanupFrom(handle);
  if (!cleanup)
    return false;
  for (auto it = cleanup->record.rbegin(); it != cleanup->record.rend(); ++it) {
    if (it->listRemoved)
      it->resources->SetFor(it->category, it->list);
    else
      it->list->SetFor(it->key, it->value);
  }
  cleanup->record.clear();
  cleanup->objnums.clear();
  return true;
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuWriterCleanupObjects(FPDF_ZUWRITERCLEANUP handle,
                                                          int* objnums,
                                                          int max) {
  Cleanup* cleanup = CleanupFrom(handle);
  if (!cleanup)
    return 0;
  const int count = static_cast<int>(cleanup->objnums.size());
  for (int i = 0; objnums && i < max && i < count; ++i)
    objnums[i] = cleanup->objnums[i];
  return count;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ZuWriterCleanupReadAhead(FPDF_ZUWRITERCLEANUP handle,
                                                                  int max_objects) {
  Cleanup* cleanup = CleanupFrom(handle);
  if (!cleanup || cleanup->objnums.empty() || max_objects < 1)
    return false;
  const uint32_t last = cleanup->doc->GetLastObjNum();
  for (int i = 0; i < max_objects && cleanup->nextRead <= last; ++i, ++cleanup->nextRead)
    cleanup->doc->GetOrParseIndirectObject(cleanup->nextRead);
  return cleanup->nextRead <= last;
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuEndWriterCleanup(FPDF_ZUWRITERCLEANUP handle) {
  delete CleanupFrom(handle);
}
