// The content writer's unused resource entries cleaned up page by page.

#include "pdf/doc/fpdf_zu_writercleanup.h"

#include <stdint.h>

#include <map>
#include <set>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "pdf/doc/zu_page_check.h"
#include "pdf/doc/zu_writer_resources.h"

namespace {

// The state behind one handle, from begin to end. Document and page dictionaries are held as bare
// pointers, so the document must outlive the handle.
struct Cleanup {
  CPDF_Document* doc = nullptr;
  // The page dictionaries of the document by the resources they draw with.
  std::map<const CPDF_Dictionary*, std::vector<const CPDF_Dictionary*>> users;
  // Resources several pages draw with: the names the content of the pages seen holds.
  struct Shared {
    std::set<ByteString> used;
    // Pages whose names are in |used| already; it keeps the finish from reading their content
    // again.
    std::set<const CPDF_Dictionary*> seen;
  };
  // Filled by the page calls and worked off by the finish.
  std::map<CPDF_Dictionary*, Shared> shared;
  std::vector<int> objnums;
  // The changes in the order they were made, each holding references to its dictionaries and value
  // so that the revert can put them back.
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
  for (int i = 0; i < doc->GetPageCount(); ++i) {
    const CPDF_Dictionary* page = doc->GetPageDictionary(i);
    // Pages that inherit one dictionary, or refer to the same one, meet under one key: three pages
    // drawing with their parent's resources give one key with three users.
    cleanup->users[ZuEffectiveResources(page)].push_back(page);
  }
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
    // GetObjectFor does not follow a reference, so resources stored as an object of their own
    // arrive here even when a single page uses them; the count decides. A dictionary that was not
    // counted is handled like a shared one, since nothing proves it belongs to this page alone.
    auto users = cleanup->users.find(resources);
    if (users == cleanup->users.end() || users->second.size() != 1) {
      // Without this test the finish would read the content of every page sharing the dictionary
      // with nothing to take out.
      if (!ZuHasWriterEntries(resources))
        return 0;
      Cleanup::Shared& shared = cleanup->shared[resources];
      if (shared.seen.insert(pPage->GetDict()).second)
        ZuCollectContentNames(pPage->GetDict(), &shared.used);
      // Nothing has been taken out yet; these entries count in the result of the finish.
      return 0;
    }
  }
  return ZuDropUnusedWriterEntries(resources, {pPage}, &cleanup->objnums, &cleanup->record);
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuFinishWriterCleanup(FPDF_ZUWRITERCLEANUP handle,
                                                         FPDF_PAGE* loaded,
                                                         int count) {
  Cleanup* cleanup = CleanupFrom(handle);
  if (!cleanup)
    return 0;
  int dropped = 0;
  for (auto& entry : cleanup->shared) {
    CPDF_Dictionary* resources = entry.first;
    Cleanup::Shared& shared = entry.second;
    for (const CPDF_Dictionary* page : cleanup->users[resources]) {
      // With pages 1, 2 and 3 sharing a dictionary and only 1 and 2 cleaned up in the run, the
      // content of page 3 is read here. An entry that page 3 alone still names therefore stays.
      if (shared.seen.insert(page).second)
        ZuCollectContentNames(page, &shared.used);
    }
    std::vector<CPDF_Page*> pages;
    for (int i = 0; loaded && i < count; ++i) {
      CPDF_Page* pPage = ZuCheckedPage(loaded[i]);
      // Null handles, pages of other documents and pages with other resources are passed over, so
      // the caller may hand in all its loaded pages.
      if (pPage && pPage->GetDocument() == cleanup->doc && pPage->GetResources() == resources)
        pages.push_back(pPage);
    }
    dropped += ZuDropWriterEntriesNotIn(resources, shared.used, pages, &cleanup->objnums,
                                        &cleanup->record);
  }
  // A second finish finds nothing to do, while |record| and |objnums| stay for the revert and the
  // object query.
  cleanup->shared.clear();
  return dropped;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ZuRevertWriterCleanup(FPDF_ZUWRITERCLEANUP handle) {
  Cleanup* cleanup = CleanupFrom(handle);
  if (!cleanup)
    return false;
  for (auto it = cleanup->record.rbegin(); it != cleanup->record.rend(); ++it) {
    // When the last font goes, the record holds the font entry and then the emptied /Font list.
    // Going backwards, the list returns to the resources first and then the font to the list.
    if (it->listRemoved)
      it->resources->SetFor(it->category, it->list);
    else
      it->list->SetFor(it->key, it->value);
  }
  // Emptied so that a repeated revert changes nothing and reading ahead stops until entries are
  // taken out again.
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
  // The total is returned whatever |max| is: with 5 numbers and a |max| of 3, three are written
  // and 5 comes back. A null |objnums| just asks for the size.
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
  // With a last number of 10 and |max_objects| 4, the calls read 1 to 4, 5 to 8 and 9 to 10 and
  // return 1, 1 and 0. The position is kept in the handle between calls.
  for (int i = 0; i < max_objects && cleanup->nextRead <= last; ++i, ++cleanup->nextRead)
    cleanup->doc->GetOrParseIndirectObject(cleanup->nextRead);
  return cleanup->nextRead <= last;
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuEndWriterCleanup(FPDF_ZUWRITERCLEANUP handle) {
  // The record goes with the handle, so a revert must come before this.
  delete CleanupFrom(handle);
}
