// The content writer's resource entries that no content names any more, shared by the
// layer's calls that take them out.

#ifndef PDF_DOC_ZU_WRITER_RESOURCES_H_
#define PDF_DOC_ZU_WRITER_RESOURCES_H_

#include <set>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_object.h"
#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/retain_ptr.h"

// One change made to a resources dictionary: an entry taken out of a category's list, or
// (|listRemoved|) the emptied list taken out of the resources.
struct ZuDroppedWriterEntry {
  RetainPtr<CPDF_Dictionary> resources;
  RetainPtr<CPDF_Dictionary> list;
  ByteString category;
  ByteString key;
  RetainPtr<CPDF_Object> value;
  bool listRemoved = false;
};

// Takes out of |resources| the entries of the content writer (the names "FX", a category
// letter, digits under /Font, /ExtGState and /XObject) that no content stream of |members|
// (every page that draws with |resources|) names, and lets the pages forget those names.
// The object numbers the entries referred to (0 for a direct one) are appended to |objnums|
// and the changes, in order, to |record| (each when given). The number of entries removed.
int ZuDropUnusedWriterEntries(CPDF_Dictionary* resources,
                              const std::vector<CPDF_Page*>& members,
                              std::vector<int>* objnums,
                              std::vector<ZuDroppedWriterEntry>* record);

// Whether |resources| has an entry of the content writer.
bool ZuHasWriterEntries(const CPDF_Dictionary* resources);

// Every name the content streams of the page dictionary hold.
void ZuCollectContentNames(const CPDF_Dictionary* page_dict, std::set<ByteString>* names);

// As ZuDropUnusedWriterEntries with the names the content of every page drawing with
// |resources| holds given as |used|; |loaded| are the loaded pages among those, which
// forget the names taken out.
int ZuDropWriterEntriesNotIn(CPDF_Dictionary* resources,
                             const std::set<ByteString>& used,
                             const std::vector<CPDF_Page*>& loaded,
                             std::vector<int>* objnums,
                             std::vector<ZuDroppedWriterEntry>* record);

// The resources a page dictionary draws with: its own or the nearest ancestor's.
const CPDF_Dictionary* ZuEffectiveResources(const CPDF_Dictionary* page_dict);

#endif  // PDF_DOC_ZU_WRITER_RESOURCES_H_
