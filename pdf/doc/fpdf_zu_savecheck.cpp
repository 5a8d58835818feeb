#include "pdf/doc/fpdf_zu_savecheck.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_cross_ref_table.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_parser.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_attachment_streams.h"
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

namespace {

// Walks every object |pending| leads to, through arrays, dictionaries and stream dictionaries:
// each number a reference names goes once into |visited| and to |resolve|, whose object (null
// for none) is walked in turn. An explicit stack, not recursion: a file's object graph may be
// as deep as it likes.
template <typename Resolve>
void WalkObjectGraph(std::vector<const CPDF_Object*> pending,
                     std::set<uint32_t>* visited,
                     const Resolve& resolve) {
  while (!pending.empty()) {
    const CPDF_Object* obj = pending.back();
    pending.pop_back();
    if (const CPDF_Reference* ref = obj->AsReference()) {
      if (!visited->insert(ref->GetRefObjNum()).second)
        continue;
      if (const CPDF_Object* target = resolve(ref->GetRefObjNum()))
        pending.push_back(target);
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
}

}  // namespace

FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuFindUnreachableObjects(FPDF_DOCUMENT document,
                                                            int* objnums,
                                                            int max) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc)
    return 0;
  std::vector<const CPDF_Object*> pending;
  const CPDF_Parser* parser = doc->GetParser();
  if (parser && parser->GetTrailer())
    pending.push_back(parser->GetTrailer());
  if (parser && parser->GetEncryptDict())
    pending.push_back(parser->GetEncryptDict());
  if (doc->GetRoot())
    pending.push_back(doc->GetRoot());
  if (doc->GetInfo())
    pending.push_back(doc->GetInfo());
  std::set<uint32_t> reached;
  for (const CPDF_Object* start : pending) {
    if (start->GetObjNum())
      reached.insert(start->GetObjNum());
  }
  WalkObjectGraph(std::move(pending), &reached,
                  [doc](uint32_t num) { return doc->GetOrParseIndirectObject(num); });
  int count = 0;
  const uint32_t last = doc->GetLastObjNum();
  for (uint32_t num = 1; num <= last; ++num) {
    if (reached.count(num))
      continue;
    const CPDF_Object* obj = doc->GetOrParseIndirectObject(num);
    if (!obj)
      continue;
    if (const CPDF_Stream* stream = obj->AsStream()) {
      const ByteString type = stream->GetDict() ? stream->GetDict()->GetNameFor("Type") : "";
      if (type == "ObjStm" || type == "XRef")
        continue;
    }
    if (objnums && count < max)
      objnums[count] = static_cast<int>(num);
    ++count;
  }
  return count;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ZuHasOwnAttachmentFilter(FPDF_DOCUMENT document) {
  return ZuHasOwnAttachmentFilter(CPDFDocumentFromFPDFDocument(document));
}

namespace {

// Whether the cross-reference table of |parser| lists |num| as an object in use.
bool ListsObject(const CPDF_Parser* parser, uint32_t num) {
  const CPDF_CrossRefTable::ObjectInfo* info = parser->GetCrossRefTable()->GetObjectInfo(num);
  return info && info->type != CPDF_CrossRefTable::ObjectType::kFree;
}

// Whether |doc| holds |num| as an object of its own, not the container of an object stream
// or a cross-reference stream, which a full save writes anew and nothing names.
bool HoldsObject(CPDF_Document* doc, uint32_t num) {
  const CPDF_Object* obj = doc->GetOrParseIndirectObject(num);
  if (!obj)
    return false;
  if (const CPDF_Stream* stream = obj->AsStream()) {
    const ByteString type = stream->GetDict() ? stream->GetDict()->GetNameFor("Type") : "";
    if (type == "ObjStm" || type == "XRef")
      return false;
  }
  return true;
}

}  // namespace

FPDF_EXPORT int FPDF_CALLCONV FPDF_CountLostObjects(FPDF_DOCUMENT written, FPDF_DOCUMENT source) {
  CPDF_Document* out = CPDFDocumentFromFPDFDocument(written);
  CPDF_Document* in = CPDFDocumentFromFPDFDocument(source);
  if (!out || !in || !out->GetParser() || !out->GetParser()->GetCrossRefTable())
    return 0;
  // The two tables side by side: an object the written file lists is there, and only the
  // numbers that the document may hold and the file does not list can be lost. The document
  // holds what its own file lists and what it made or read since.
  const CPDF_Parser* outParser = out->GetParser();
  const CPDF_Parser* inParser = in->GetParser();
  std::set<uint32_t> candidates;
  if (inParser && inParser->GetCrossRefTable()) {
    for (const auto& entry : inParser->GetCrossRefTable()->objects_info()) {
      if (entry.first && entry.second.type != CPDF_CrossRefTable::ObjectType::kFree &&
          entry.second.type != CPDF_CrossRefTable::ObjectType::kObjStream &&
          !ListsObject(outParser, entry.first)) {
        candidates.insert(entry.first);
      }
    }
  }
  for (const auto& entry : *in) {
    if (entry.first && entry.second && !ListsObject(outParser, entry.first))
      candidates.insert(entry.first);
  }
  // Only those the document really holds are read from it.
  bool anyHeld = false;
  for (uint32_t num : candidates) {
    if (HoldsObject(in, num)) {
      anyHeld = true;
      break;
    }
  }
  if (!anyHeld)
    return 0;
  // Something the document holds is not in the file: lost only where the file names it, which
  // the walk of the whole file tells.
  std::vector<const CPDF_Object*> pending;
  if (const CPDF_Dictionary* trailer = outParser->GetTrailer())
    pending.push_back(trailer);
  int lost = 0;
  std::set<uint32_t> visited;
  WalkObjectGraph(std::move(pending), &visited, [out, in, &lost](uint32_t num) {
    const CPDF_Object* target = out->GetOrParseIndirectObject(num);
    if (!target && in->GetOrParseIndirectObject(num))
      ++lost;
    return target;
  });
  return lost;
}
