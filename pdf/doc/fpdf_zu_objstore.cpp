#include "pdf/doc/fpdf_zu_objstore.h"

#include <set>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_object_store.h"
#include "pdf/doc/zu_handles.h"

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

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_RestoreIndirectObject(FPDF_DOCUMENT document, int objnum) {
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

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_HasLiveIndirectObject(FPDF_DOCUMENT document, int objnum) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || objnum <= 0)
    return 0;
  return doc->GetIndirectObject(static_cast<uint32_t>(objnum)) ? 1 : 0;
}

namespace {

// Calls |found| with every object number |object| refers to, without following them.
template <typename Found>
void ForEachReference(const CPDF_Object* object, const Found& found, int depth) {
  if (!object || depth > 256)
    return;
  if (const CPDF_Reference* reference = object->AsReference()) {
    found(reference->GetRefObjNum());
    return;
  }
  if (const CPDF_Array* array = object->AsArray()) {
    for (size_t i = 0; i < array->size(); ++i)
      ForEachReference(array->GetObjectAt(i), found, depth + 1);
    return;
  }
  const CPDF_Dictionary* dict = object->AsDictionary();
  if (const CPDF_Stream* stream = object->AsStream())
    dict = stream->GetDict();
  if (!dict)
    return;
  CPDF_DictionaryLocker locker(dict);
  for (const auto& entry : locker)
    ForEachReference(entry.second.Get(), found, depth + 1);
}

// Appends the numbers within [first, last] that |object| refers to, without following the
// references themselves.
void CollectReferencesInRange(const CPDF_Object* object,
                              uint32_t first,
                              uint32_t last,
                              std::vector<uint32_t>* found,
                              int depth) {
  ForEachReference(
      object,
      [&](uint32_t p_number) {
        if (p_number >= first && p_number <= last)
          found->push_back(p_number);
      },
      depth);
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_FindReferencedObjects(FPDF_DOCUMENT document,
                                                               int first,
                                                               int last,
                                                               unsigned char* referenced) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || first <= 0 || last < first || !referenced)
    return 0;
  const uint32_t low = static_cast<uint32_t>(first);
  const uint32_t high = static_cast<uint32_t>(last);
  for (uint32_t n = low; n <= high; ++n)
    referenced[n - low] = 0;
  // Objects still only in the file can't refer to objects made since it was read: the ones
  // read or made are enough.
  std::vector<uint32_t> pending;
  for (const auto& entry : *doc) {
    if (entry.first >= low && entry.first <= high)
      continue;
    CollectReferencesInRange(entry.second.Get(), low, high, &pending, 0);
  }
  while (!pending.empty()) {
    const uint32_t number = pending.back();
    pending.pop_back();
    if (referenced[number - low])
      continue;
    referenced[number - low] = 1;
    CollectReferencesInRange(doc->GetIndirectObject(number), low, high, &pending, 0);
  }
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuDeleteUnreferencedObjects(FPDF_DOCUMENT document,
                                                               const int* objnums,
                                                               int count,
                                                               int* fonts) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (fonts)
    *fonts = 0;
  if (!doc || !objnums || count <= 0)
    return 0;
  // The named objects and what they lead to.
  std::set<uint32_t> candidates;
  std::vector<uint32_t> pending;
  for (int i = 0; i < count; ++i) {
    if (objnums[i] > 0)
      pending.push_back(static_cast<uint32_t>(objnums[i]));
  }
  constexpr size_t kMostCandidates = 100000;
  while (!pending.empty() && candidates.size() < kMostCandidates) {
    const uint32_t number = pending.back();
    pending.pop_back();
    const CPDF_Object* object = doc->GetOrParseIndirectObject(number);
    if (!object || !candidates.insert(number).second)
      continue;
    ForEachReference(
        object, [&](uint32_t n) { pending.push_back(n); }, 0);
  }
  if (candidates.empty())
    return 0;
  // Objects still only in the file may refer to them too: all of them are read.
  const uint32_t last = doc->GetLastObjNum();
  for (uint32_t n = 1; n <= last; ++n)
    doc->GetOrParseIndirectObject(n);
  std::set<uint32_t> referenced;
  const auto mark = [&](uint32_t n) {
    if (candidates.count(n) && referenced.insert(n).second)
      pending.push_back(n);
  };
  pending.clear();
  for (const auto& entry : *doc) {
    if (entry.second && !candidates.count(entry.first))
      ForEachReference(entry.second.Get(), mark, 0);
  }
  while (!pending.empty()) {
    const uint32_t number = pending.back();
    pending.pop_back();
    ForEachReference(doc->GetIndirectObject(number), mark, 0);
  }
  int removed = 0;
  for (uint32_t number : candidates) {
    if (referenced.count(number))
      continue;
    const CPDF_Object* object = doc->GetIndirectObject(number);
    const CPDF_Dictionary* dict = object ? object->GetDict() : nullptr;
    if (fonts && dict && dict->GetNameFor("Type") == "Font")
      *fonts = 1;
    doc->RemoveIndirectObject(number, /*mark_deleted=*/true, /*keep_for_restore=*/false);
    ++removed;
  }
  return removed;
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuReleaseHold(FPDF_ZU_HOLD hold) {
  delete reinterpret_cast<ZuHeldObject*>(hold);
}
