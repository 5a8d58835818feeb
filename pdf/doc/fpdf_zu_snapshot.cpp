// Content snapshots of pages and their form XObjects.

#include "pdf/doc/fpdf_zu_snapshot.h"

#include <zlib.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/fpdfapi/page/cpdf_form.h"
#include "core/fpdfapi/page/cpdf_formobject.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/page/cpdf_pageobjectholder.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "pdf/doc/engine/zu_shared_content.h"
#include "pdf/doc/zu_page_check.h"
#include "pdf/doc/zu_snapshot_pack.h"

namespace {

using Packed = std::string;

// One saved form XObject. The name is its key in the XObject dictionary of whatever drew it, and
// the children are the forms drawn inside it, so a restore finds a nested form by walking names
// from the page's resources downwards.
struct FormEntry {
  ByteString name;
  Packed data;
  std::vector<std::shared_ptr<FormEntry>> children;
};

// What a snapshot handle points to. It starts with one reference, the caller's, and Release
// deletes it when the count reaches zero. The index in pages is the position of the stream in
// "Contents". The total counts packed bytes, including the five trailing bytes of each entry, but
// not the form names.
struct Snapshot {
  int refs = 1;
  std::vector<Packed> pages;
  std::vector<std::shared_ptr<FormEntry>> forms;
  uint64_t total = 0;
};

// Writes the low byte first, whatever the byte order of the machine: 300 (0x12C) becomes 2C 01 00
// 00. ZuUnpackContent reads it back in the same order.
void AppendLength(Packed* out, uint32_t length) {
  for (int i = 0; i < 4; ++i)
    out->push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
}

}  // namespace

// Packed form of a content: payload, 32-bit little-endian length, flag (1 zlib, 0 raw).
std::string ZuPackContent(const uint8_t* data, size_t size) {
  Packed out;
  if (size > 0) {
    // On input to compress2 this is the room in the buffer, on return the number of bytes written,
    // so the comparison with size below uses the real result.
    uLongf bound = compressBound(static_cast<uLong>(size));
    std::vector<Bytef> buf(bound);
    // The compressed form is kept just when it is smaller than the input. Short contents often
    // grow under zlib, and they fall through to the raw form.
    if (compress2(buf.data(), &bound, data, static_cast<uLong>(size), 9) == Z_OK && bound < size) {
      out.assign(reinterpret_cast<const char*>(buf.data()), bound);
      AppendLength(&out, static_cast<uint32_t>(size));
      out.push_back(1);
      return out;
    }
    out.assign(reinterpret_cast<const char*>(data), size);
  }
  AppendLength(&out, static_cast<uint32_t>(size));
  out.push_back(0);
  return out;
}

std::string ZuUnpackContent(const std::string& packed) {
  // Five bytes are length and flag, so an empty content packs to exactly five bytes, and anything
  // below six has no payload.
  if (packed.size() < 6)
    return std::string();
  // The fixed trailer is at the end, so the payload starts at offset 0. Of 10 packed bytes, 0 to 4
  // are payload, 5 to 8 the length and 9 the flag.
  const size_t payload = packed.size() - 5;
  uint32_t length = 0;
  for (int i = 0; i < 4; ++i)
    length |= static_cast<uint32_t>(static_cast<uint8_t>(packed[payload + i])) << (8 * i);
  // A raw payload is its own content, so the stored length is not needed here.
  if (packed[packed.size() - 1] == 0)
    return packed.substr(0, payload);
  if (length == 0)
    return std::string();
  std::string out(length, '\0');
  // uncompress takes the room available and returns the bytes produced. The stored length must
  // therefore be that of the unpacked content, or the call fails and the result is empty.
  uLongf produced = length;
  if (uncompress(reinterpret_cast<Bytef*>(&out[0]), &produced,
                 reinterpret_cast<const Bytef*>(packed.data()),
                 static_cast<uLong>(payload)) != Z_OK) {
    return std::string();
  }
  out.resize(produced);
  return out;
}

namespace {

// Packs the data after the stream's filters have been decoded. The filters themselves are not
// saved, which is why WriteEntry stores the bytes without one.
Packed PackStream(const CPDF_Stream* stream) {
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  acc->LoadAllDataFiltered();
  return ZuPackContent(acc->GetData(), acc->GetSize());
}

// The filter entry has to go together with the old data: the unpacked bytes are plain, and a
// reader would otherwise try to decode them.
void WriteEntry(CPDF_Stream* stream, const Packed& packed) {
  const std::string bytes = ZuUnpackContent(packed);
  stream->SetDataAndRemoveFilter({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

// The page's content streams in "Contents" order, up to the first element that does not
// refer to a stream.
std::vector<CPDF_Stream*> PageStreams(CPDF_Dictionary* page_dict) {
  std::vector<CPDF_Stream*> streams;
  CPDF_Object* contents = page_dict->GetDirectObjectFor("Contents");
  if (!contents)
    return streams;
  if (CPDF_Stream* stream = contents->AsStream()) {
    streams.push_back(stream);
    return streams;
  }
  CPDF_Array* array = contents->AsArray();
  if (!array)
    return streams;
  for (size_t i = 0; i < array->size(); ++i) {
    CPDF_Reference* ref = ToReference(array->GetObjectAt(i));
    CPDF_Stream* stream = ref ? ToStream(ref->GetDirect()) : nullptr;
    // Stopping here, rather than skipping the element, keeps position i in the result equal to
    // position i in the array. RestorePageStreams depends on that when it writes back by index.
    if (!stream)
      break;
    streams.push_back(stream);
  }
  return streams;
}

// The key of the resources' XObject dictionary that refers to |stream|, first in key order.
bool FindXObjectName(CPDF_Dictionary* resources,
                     const CPDF_Stream* stream,
                     CPDF_Document* doc,
                     ByteString* name) {
  CPDF_Dictionary* xobjects = resources ? resources->GetDictFor("XObject") : nullptr;
  if (!xobjects)
    return false;
  CPDF_DictionaryLocker locker(xobjects);
  for (const auto& it : locker) {
    const CPDF_Object* value = it.second.Get();
    const CPDF_Reference* ref = value ? value->AsReference() : nullptr;
    // Matches either the stream itself or a reference to it. Object number 0 means a stream that
    // is not an indirect object, which must not match by number, and numbers are comparable only
    // within one document.
    if (value == stream ||
        (ref && stream->GetObjNum() != 0 && ref->GetRefObjNum() == stream->GetObjNum() &&
         ref->GetObjList() == doc)) {
      *name = it.first;
      return true;
    }
  }
  return false;
}

// Walks the forms breadth first with a queue instead of recursion. Each item carries the holder
// whose resources name the form and the list that receives its entry, so the tree of entries
// follows the nesting of the drawing.
void SaveForms(CPDF_Page* page, Snapshot* snap) {
  struct Item {
    CPDF_PageObjectHolder* holder;
    CPDF_PageObject* object;
    std::vector<std::shared_ptr<FormEntry>>* target;
  };
  std::deque<Item> queue;
  for (const auto& obj : *page)
    queue.push_back({page, obj.get(), &snap->forms});
  // A form drawn several times is saved once, at its first place in the walk. This also ends the
  // walk when forms refer to each other in a circle.
  std::set<const CPDF_Stream*> met;
  while (!queue.empty()) {
    Item item = queue.front();
    queue.pop_front();
    CPDF_FormObject* form_obj = item.object->AsForm();
    if (!form_obj)
      continue;
    CPDF_Form* form = const_cast<CPDF_Form*>(form_obj->form());
    const CPDF_Stream* stream = form ? form->GetStream() : nullptr;
    if (!stream || !met.insert(stream).second)
      continue;
    auto entry = std::make_shared<FormEntry>();
    // Without a name the restore could not find the stream again, so no entry is made and the
    // form's own objects are not queued.
    if (!FindXObjectName(item.holder->GetResources(), stream, page->GetDocument(), &entry->name))
      continue;
    entry->data = PackStream(stream);
    snap->total += entry->data.size();
    item.target->push_back(entry);
    // The address of the children list stays valid while the queue grows: the entry lives on the
    // heap, held by the target list, and a reallocation of that list moves just the shared
    // pointers.
    for (const auto& child : *form)
      queue.push_back({form, child.get(), &entry->children});
  }
}

Snapshot* FromHandle(FPDF_CONTENTSNAPSHOT handle) {
  return reinterpret_cast<Snapshot*>(handle);
}

void Release(Snapshot* snap) {
  if (snap && --snap->refs == 0)
    delete snap;
}

CPDF_Stream* NewStream(CPDF_Document* doc) {
  return doc->NewIndirect<CPDF_Stream>();
}

// Makes "Contents" hold as many streams as were saved, reusing existing stream objects where it
// can and creating the rest, then writes the saved bytes into them by index.
void RestorePageStreams(CPDF_Page* page, const Snapshot& snap) {
  CPDF_Dictionary* dict = page->GetDict();
  CPDF_Document* doc = page->GetDocument();
  const size_t n = snap.pages.size();
  // Streams that another page draws as well are the page's own before they are written.
  std::set<int32_t> written;
  // The set names the stream positions about to be written, 0 to n - 1.
  for (size_t i = 0; i < n; ++i)
    written.insert(static_cast<int32_t>(i));
  ZuUnsharePageContents(page, written, true);
  CPDF_Array* array = nullptr;
  // Read after the unsharing step, which works on this page's contents, so that no pointer from
  // before it is used.
  CPDF_Object* contents = dict->GetDirectObjectFor("Contents");
  if (contents && contents->IsArray()) {
    array = contents->AsArray();
    // Streams added since the snapshot are cut from the end, leaving the saved positions in place.
    while (array->size() > n)
      array->RemoveAt(array->size() - 1);
    if (n == 0) {
      dict->RemoveFor("Contents");
      return;
    }
  } else {
    // GetDirectObjectFor has already followed the reference, so the raw entry is asked for
    // separately to learn whether the stream is referred to.
    if (contents && contents->IsStream() && dict->GetObjectFor("Contents")->IsReference()) {
      if (n == 1) {
        WriteEntry(contents->AsStream(), snap.pages[0]);
        return;
      }
      dict->RemoveFor("Contents");
    } else if (contents) {
      dict->RemoveFor("Contents");
    }
    if (n == 0)
      return;
    if (n == 1) {
      CPDF_Stream* stream = NewStream(doc);
      dict->SetNewFor<CPDF_Reference>("Contents", doc, stream->GetObjNum());
      WriteEntry(stream, snap.pages[0]);
      return;
    }
    // Several streams need an array. It starts empty, so the loop below appends a new stream for
    // each saved content.
    array = doc->NewIndirect<CPDF_Array>();
    dict->SetNewFor<CPDF_Reference>("Contents", doc, array->GetObjNum());
  }
  for (size_t i = 0; i < n; ++i) {
    // With three saved contents and two elements left in the array, i = 2 comes here and appends
    // the third stream.
    if (i >= array->size()) {
      CPDF_Stream* stream = NewStream(doc);
      array->AppendNew<CPDF_Reference>(doc, stream->GetObjNum());
      WriteEntry(stream, snap.pages[i]);
      continue;
    }
    CPDF_Reference* ref = ToReference(array->GetObjectAt(i));
    CPDF_Stream* stream = ref ? ToStream(ref->GetDirect()) : nullptr;
    if (stream)
      WriteEntry(stream, snap.pages[i]);
  }
}

// Follows the saved names through the current resources, parents before children. A name that no
// longer leads to a stream is passed over together with its children.
void RestoreForms(CPDF_Page* page, const Snapshot& snap) {
  std::deque<std::pair<CPDF_Dictionary*, const FormEntry*>> queue;
  for (const auto& entry : snap.forms)
    queue.emplace_back(page->GetResources(), entry.get());
  // A stream reached by two paths is written once, by the entry that comes first in the queue.
  std::set<const CPDF_Stream*> written;
  while (!queue.empty()) {
    auto item = queue.front();
    queue.pop_front();
    CPDF_Dictionary* xobjects = item.first ? item.first->GetDictFor("XObject") : nullptr;
    CPDF_Stream* stream = xobjects ? xobjects->GetStreamFor(item.second->name) : nullptr;
    if (!stream || !written.insert(stream).second)
      continue;
    WriteEntry(stream, item.second->data);
    // The children's names are keys of the form's resources, not of the page's, so the search goes
    // on in this dictionary.
    CPDF_Dictionary* own = stream->GetDict()->GetDictFor("Resources");
    if (!own)
      continue;
    for (const auto& child : item.second->children)
      queue.emplace_back(own, child.get());
  }
}

}  // namespace

FPDF_EXPORT FPDF_CONTENTSNAPSHOT FPDF_CALLCONV FPDFPage_SaveContentSnapshot(FPDF_PAGE page,
                                                                            int bPageStreamsOnly) {
  CPDF_Page* pPage = ZuCheckedPage(page);
  if (!pPage)
    return nullptr;
  auto* snap = new Snapshot;
  for (CPDF_Stream* stream : PageStreams(pPage->GetDict())) {
    snap->pages.push_back(PackStream(stream));
    snap->total += snap->pages.back().size();
  }
  if (!bPageStreamsOnly)
    SaveForms(pPage, snap);
  return reinterpret_cast<FPDF_CONTENTSNAPSHOT>(snap);
}

// Page streams and forms are both written to the document's stored objects; the loaded page
// objects are left as they are until FPDFPage_ReloadContent or a new load.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_RestoreContentSnapshot(FPDF_PAGE page,
                                                                    FPDF_CONTENTSNAPSHOT snapshot) {
  Snapshot* snap = FromHandle(snapshot);
  CPDF_Page* pPage = ZuCheckedPage(page);
  if (!snap || !pPage)
    return false;
  // Holds a reference of its own while writing and gives it back at the end, so the caller's count
  // is unchanged. The count is a plain int and relies on calls being made one at a time.
  ++snap->refs;
  RestorePageStreams(pPage, *snap);
  RestoreForms(pPage, *snap);
  Release(snap);
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ReleaseContentSnapshot(FPDF_CONTENTSNAPSHOT* snapshot) {
  if (!snapshot)
    return false;
  Release(FromHandle(*snapshot));
  *snapshot = nullptr;
  return true;
}

FPDF_EXPORT uint64_t FPDF_CALLCONV FPDFContentSnapshot_GetSize(FPDF_CONTENTSNAPSHOT snapshot) {
  Snapshot* snap = FromHandle(snapshot);
  return snap ? snap->total : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ReloadContent(FPDF_PAGE page) {
  CPDF_Page* pPage = ZuCheckedPage(page);
  if (!pPage)
    return false;
  // A fresh parse of the same page dictionary, whose objects then move into the loaded page,
  // so that every holder of the page handle sees the stored content.
  auto fresh = pdfium::MakeRetain<CPDF_Page>(pPage->GetDocument(), pPage->GetDict());
  fresh->ParseContent();
  // Erases from the end, so the remaining indices do not shift.
  while (pPage->GetPageObjectCount() > 0)
    pPage->ErasePageObjectAtIndex(pPage->GetPageObjectCount() - 1);
  // The result is dropped on purpose: the objects are about to match the stored streams, so no
  // stream should remain recorded as changed.
  pPage->TakeDirtyStreams();
  // The pointers are collected first because removing objects from the fresh page changes its
  // indices.
  std::vector<CPDF_PageObject*> objects;
  for (size_t i = 0; i < fresh->GetPageObjectCount(); ++i)
    objects.push_back(fresh->GetPageObjectByIndex(i));
  for (CPDF_PageObject* object : objects) {
    // A successful removal gives up the fresh page's ownership without deleting the object, and
    // the unique_ptr hands it to the loaded page. Wrapping it without that removal would give it
    // two owners.
    if (fresh->RemovePageObject(object))
      pPage->AppendPageObject(std::unique_ptr<CPDF_PageObject>(object));
  }
  pPage->TakeDirtyStreams();
  return true;
}
