#include "pdf/doc/fpdf_zu_savecheck.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_parser.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_page_tree.h"

FPDF_EXPORT int FPDF_CALLCONV FPDF_CountLoadablePages(FPDF_DOCUMENT document, int* listed) {
  return FPDF_CountLoadablePagesInRange(document, 0, INT_MAX, listed);
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_CountLoadablePagesInRange(FPDF_DOCUMENT document,
                                                             int start,
                                                             int count,
                                                             int* listed) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (listed)
    *listed = 0;
  if (!doc)
    return 0;
  const int pages = doc->GetPageCount();
  if (listed)
    *listed = pages;
  const int first = std::max(0, start);
  const int end = count <= 0 || first >= pages ? first : first + std::min(count, pages - first);
  int loadable = 0;
  for (int i = first; i < end; ++i) {
    const CPDF_Dictionary* dict = doc->GetPageDictionary(i);
    loadable += dict && ZuIsPageDictionary(dict);
  }
  return loadable;
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_CountLostObjects(FPDF_DOCUMENT written, FPDF_DOCUMENT source) {
  CPDF_Document* out = CPDFDocumentFromFPDFDocument(written);
  CPDF_Document* in = CPDFDocumentFromFPDFDocument(source);
  if (!out || !in || !out->GetParser())
    return 0;
  // An explicit stack, not recursion: a file's object graph may be as deep as it likes.
  std::vector<const CPDF_Object*> pending;
  std::set<uint32_t> visited;
  if (const CPDF_Dictionary* trailer = out->GetParser()->GetTrailer())
    pending.push_back(trailer);
  int lost = 0;
  while (!pending.empty()) {
    const CPDF_Object* obj = pending.back();
    pending.pop_back();
    if (const CPDF_Reference* ref = obj->AsReference()) {
      const uint32_t num = ref->GetRefObjNum();
      if (!visited.insert(num).second)
        continue;
      const CPDF_Object* target = out->GetOrParseIndirectObject(num);
      if (target)
        pending.push_back(target);
      else if (in->GetOrParseIndirectObject(num))
        ++lost;
    } else if (const CPDF_Array* array = obj->AsArray()) {
      for (size_t i = 0; i < array->size(); ++i)
        pending.push_back(array->GetObjectAt(i));
    } else if (const CPDF_Dictionary* dict = obj->AsDictionary()) {
      CPDF_DictionaryLocker locker(dict);
      for (const auto& entry : locker)
        pending.push_back(entry.second.Get());
    } else if (const CPDF_Stream* stream = obj->AsStream()) {
      if (stream->GetDict())
        pending.push_back(stream->GetDict());
    }
  }
  return lost;
}
