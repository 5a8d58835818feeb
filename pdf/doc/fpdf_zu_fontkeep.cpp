// The document's kept fonts.

#include "pdf/doc/fpdf_zu_fontkeep.h"

#include <stdint.h>

#include <map>
#include <utility>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_object.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fxcrt/retain_ptr.h"
#include "fpdfsdk/cpdfsdk_helpers.h"

namespace {

// Keeps references to fonts that loaded pages name, so that they outlive their page, within a
// bound on their count and one on the stored bytes of their font programs. Showing a page to the
// keeper looks up each font reference of its resources by object number, renews or replaces the
// entry, and trims once at the end. The entries, their byte total and a use counter live in one
// heap object behind an opaque handle. The byte total has to move with the map at every insertion,
// removal and clearing, since trimming relies on it.
struct Kept {
  // The dictionary the font was made from: the object number stands for it only while the
  // document's object of that number is this dictionary.
  const CPDF_Dictionary* dict = nullptr;
  RetainPtr<CPDF_Font> font;
  int64_t programBytes = 0;
  uint64_t lastUse = 0;
};

struct Keeper {
  CPDF_Document* doc = nullptr;
  size_t maxFonts = 0;
  int64_t maxProgramBytes = 0;
  std::map<uint32_t, Kept> fonts;
  // Sum of programBytes over the entries of the map. Two dictionaries that embed the same program
  // count it twice, as each entry brings its own size.
  int64_t programBytes = 0;
  // Counts calls that reach a page's font list, not time. Fonts seen in the same call share one
  // value.
  uint64_t clock = 0;

  void erase(std::map<uint32_t, Kept>::iterator it) {
    // The size is taken off first, because the iterator is no longer valid once the entry is
    // erased.
    programBytes -= it->second.programBytes;
    fonts.erase(it);
  }

  // Within the bounds again, the fonts used longest ago going first.
  void trim() {
    // A single font larger than maxProgramBytes goes too, even if it was just added; the loop then
    // ends on the empty map. With maxFonts 2 and last uses 1, 2 and 2, the entry with 1 goes and
    // the loop stops.
    while (!fonts.empty() && (fonts.size() > maxFonts || programBytes > maxProgramBytes)) {
      auto oldest = fonts.begin();
      for (auto it = fonts.begin(); it != fonts.end(); ++it) {
        // The strict comparison leaves the lowest object number as the choice among equally old
        // fonts.
        if (it->second.lastUse < oldest->second.lastUse)
          oldest = it;
      }
      erase(oldest);
    }
  }
};

Keeper* KeeperFrom(FPDF_ZUFONTKEEPER keeper) {
  return reinterpret_cast<Keeper*>(keeper);
}

// The stored size of the font program a font dictionary embeds (of its descendant for a
// composite font); 0 without one.
int64_t ProgramBytes(const CPDF_Dictionary* font) {
  const CPDF_Dictionary* descriptor = font ? font->GetDictFor("FontDescriptor") : nullptr;
  // A composite font has no descriptor of its own; it hangs on the first element of its
  // descendants array.
  if (!descriptor && font) {
    const CPDF_Array* descendants = font->GetArrayFor("DescendantFonts");
    const CPDF_Dictionary* descendant = descendants ? descendants->GetDictAt(0) : nullptr;
    descriptor = descendant ? descendant->GetDictFor("FontDescriptor") : nullptr;
  }
  if (!descriptor)
    return 0;
  for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
    if (const CPDF_Stream* program = descriptor->GetStreamFor(key))
      return static_cast<int64_t>(program->GetRawSize());
  }
  return 0;
}

}  // namespace

FPDF_EXPORT FPDF_ZUFONTKEEPER FPDF_CALLCONV FPDF_ZuOpenFontKeeper(FPDF_DOCUMENT document,
                                                                  int max_fonts,
                                                                  int64_t max_program_bytes) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || max_fonts < 1 || max_program_bytes < 1)
    return nullptr;
  // The keeper belongs to the caller until FPDF_ZuCloseFontKeeper. It holds a plain pointer to the
  // document, which it does not own.
  Keeper* keeper = new Keeper;
  keeper->doc = doc;
  keeper->maxFonts = static_cast<size_t>(max_fonts);
  keeper->maxProgramBytes = max_program_bytes;
  return reinterpret_cast<FPDF_ZUFONTKEEPER>(keeper);
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuKeepPageFonts(FPDF_ZUFONTKEEPER handle, FPDF_PAGE page) {
  Keeper* keeper = KeeperFrom(handle);
  CPDF_Page* pPage = CPDFPageFromFPDFPage(page);
  if (!keeper || !pPage || pPage->GetDocument() != keeper->doc)
    return -1;
  CPDF_Dictionary* resources = pPage->GetResources();
  CPDF_Dictionary* list = resources ? resources->GetDictFor("Font") : nullptr;
  CPDF_DocPageData* data = CPDF_DocPageData::FromDocument(keeper->doc);
  // Without a font list nothing is stamped or trimmed; the count comes back as it was.
  if (!list || !data)
    return static_cast<int>(keeper->fonts.size());
  ++keeper->clock;
  for (const ByteString& key : list->GetKeys()) {
    const CPDF_Object* entry = list->GetObjectFor(key);
    const CPDF_Reference* reference = entry ? entry->AsReference() : nullptr;
    // A font dictionary written directly into the resources has no object number to be found by,
    // so it is passed over.
    if (!reference)
      continue;
    const uint32_t number = reference->GetRefObjNum();
    CPDF_Object* object = keeper->doc->GetIndirectObject(number);
    CPDF_Dictionary* dict = object ? object->AsDictionary() : nullptr;
    auto found = keeper->fonts.find(number);
    if (found != keeper->fonts.end()) {
      if (found->second.dict == dict) {
        found->second.lastUse = keeper->clock;
        continue;
      }
      // Kept dictionaries are non-null, so an object that is gone or no longer a dictionary also
      // fails the comparison and its entry is dropped here, before the null check below.
      keeper->erase(found);
    }
    if (!dict)
      continue;
    // The page is loaded: the fonts its content draws with are made, and the engine's map
    // gives them; a font only named costs its making once.
    RetainPtr<CPDF_Font> font = data->GetFont(dict);
    if (!font)
      continue;
    Kept kept;
    kept.dict = dict;
    kept.font = std::move(font);
    kept.programBytes = ProgramBytes(dict);
    kept.lastUse = keeper->clock;
    keeper->programBytes += kept.programBytes;
    keeper->fonts.emplace(number, std::move(kept));
  }
  // Trimming waits until the whole page is stamped, so fonts of earlier pages go before those of
  // this one.
  keeper->trim();
  return static_cast<int>(keeper->fonts.size());
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuClearFontKeeper(FPDF_ZUFONTKEEPER handle) {
  if (Keeper* keeper = KeeperFrom(handle)) {
    keeper->fonts.clear();
    // Clearing the map bypasses erase, so the total is reset by hand. The clock runs on.
    keeper->programBytes = 0;
  }
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuFontKeeperCount(FPDF_ZUFONTKEEPER handle) {
  Keeper* keeper = KeeperFrom(handle);
  return keeper ? static_cast<int>(keeper->fonts.size()) : 0;
}

FPDF_EXPORT int64_t FPDF_CALLCONV FPDF_ZuFontKeeperProgramBytes(FPDF_ZUFONTKEEPER handle) {
  Keeper* keeper = KeeperFrom(handle);
  return keeper ? keeper->programBytes : 0;
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuCloseFontKeeper(FPDF_ZUFONTKEEPER handle) {
  delete KeeperFrom(handle);
}
