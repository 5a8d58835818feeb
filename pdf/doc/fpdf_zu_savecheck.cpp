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
  // An explicit stack, not recursion: a file's object graph may be as deep as it likes.
  while (!pending.empty()) {
    const CPDF_Object* obj = pending.back();
    pending.pop_back();
    if (const CPDF_Reference* ref = obj->AsReference()) {
      if (!reached.insert(ref->GetRefObjNum()).second)
        continue;
      if (const CPDF_Object* target = doc->GetOrParseIndirectObject(ref->GetRefObjNum()))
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
