// Copies of shared page content streams, "Contents" arrays and form XObjects.

#include "pdf/doc/engine/zu_shared_content.h"

#include <algorithm>
#include <deque>
#include <map>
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
#include "core/fxcrt/observed_ptr.h"

namespace {

// Deeper than any real page tree or form nesting; keeps cyclic files finite.
constexpr int kMaxDepth = 64;

// The object numbers that the "Contents" entry of |dict| refers to: the entry's own
// reference and the references of its array.
void CollectContents(const CPDF_Dictionary* dict, std::set<uint32_t>* out) {
  const CPDF_Object* contents = dict->GetObjectFor("Contents");
  if (!contents)
    return;
  if (const CPDF_Reference* ref = contents->AsReference())
    out->insert(ref->GetRefObjNum());
  const CPDF_Object* direct = contents->GetDirect();
  const CPDF_Array* array = direct ? direct->AsArray() : nullptr;
  if (!array)
    return;
  for (size_t i = 0; i < array->size(); ++i) {
    if (const CPDF_Reference* ref = ToReference(array->GetObjectAt(i)))
      out->insert(ref->GetRefObjNum());
  }
}

// How many pages' "Contents" refer to each object, counted once per page. A document's
// count is kept while its page list stays as it is: rewritten content gets new objects, which
// no other page refers to, and every edit that brings pages in or out changes the list.
struct ContentsUse {
  ObservedPtr<CPDF_Document> doc;
  std::vector<uint32_t> page_list;
  std::map<uint32_t, int> pages;
};

std::deque<ContentsUse>* AllContentsUses() {
  static auto* uses = new std::deque<ContentsUse>;
  return uses;
}

std::map<uint32_t, int>* ContentsUseOf(CPDF_Document* doc) {
  std::deque<ContentsUse>* uses = AllContentsUses();
  for (auto it = uses->begin(); it != uses->end();) {
    if (!it->doc || it->doc.Get() == doc) {
      if (it->doc && it->page_list == doc->ZuPageList())
        return &it->pages;
      it = uses->erase(it);
    } else {
      ++it;
    }
  }
  ContentsUse use;
  use.doc.Reset(doc);
  const int count = doc->GetPageCount();
  for (int i = 0; i < count; ++i) {
    const CPDF_Dictionary* dict = doc->GetPageDictionary(i);
    if (!dict)
      continue;
    std::set<uint32_t> refs;
    CollectContents(dict, &refs);
    for (uint32_t objnum : refs)
      ++use.pages[objnum];
  }
  use.page_list = doc->ZuPageList();
  uses->push_front(std::move(use));
  // Documents are few; the oldest counts go first.
  if (uses->size() > 4)
    uses->pop_back();
  return &uses->front().pages;
}

// Whether a page besides the one at hand refers to |objnum| through its "Contents".
bool SharedContents(std::map<uint32_t, int>* use, uint32_t objnum) {
  auto it = use->find(objnum);
  return it != use->end() && it->second > 1;
}

// The page at hand refers to |objnum| no more.
void DropUse(std::map<uint32_t, int>* use, uint32_t objnum) {
  auto it = use->find(objnum);
  if (it != use->end() && it->second > 0)
    --it->second;
}

CPDF_Stream* CopyStream(CPDF_Document* doc, const CPDF_Stream* stream) {
  RetainPtr<CPDF_Object> clone = stream->Clone();
  CPDF_Object* added = doc->AddIndirectObject(clone);
  return added ? added->AsStream() : nullptr;
}

// The resources a page dictionary uses: its own, or the nearest ancestor's.
const CPDF_Dictionary* PageResources(const CPDF_Dictionary* dict) {
  for (int depth = 0; dict && depth < kMaxDepth; ++depth) {
    if (const CPDF_Dictionary* resources = dict->GetDictFor("Resources"))
      return resources;
    dict = dict->GetDictFor("Parent");
  }
  return nullptr;
}

// Whether |resources| names the stream |objnum| among its XObjects, directly or inside a
// form XObject it names. |memo| keeps the answer per dictionary (false while one is open).
bool NamesXObject(const CPDF_Dictionary* resources,
                  uint32_t objnum,
                  std::map<const CPDF_Dictionary*, bool>* memo,
                  int depth) {
  if (!resources || depth > kMaxDepth)
    return false;
  auto found = memo->find(resources);
  if (found != memo->end())
    return found->second;
  (*memo)[resources] = false;
  bool result = false;
  const CPDF_Dictionary* xobjects = resources->GetDictFor("XObject");
  if (xobjects) {
    CPDF_DictionaryLocker locker(xobjects);
    for (const auto& it : locker) {
      const CPDF_Object* value = it.second.Get();
      const CPDF_Reference* ref = value ? value->AsReference() : nullptr;
      if (ref && ref->GetRefObjNum() == objnum) {
        result = true;
        break;
      }
      const CPDF_Object* direct = value ? value->GetDirect() : nullptr;
      const CPDF_Stream* stream = direct ? direct->AsStream() : nullptr;
      if (!stream || stream->GetObjNum() == objnum)
        continue;
      const CPDF_Dictionary* dict = stream->GetDict();
      if (dict && dict->GetNameFor("Subtype") == "Form" &&
          NamesXObject(dict->GetDictFor("Resources"), objnum, memo, depth + 1)) {
        result = true;
        break;
      }
    }
  }
  (*memo)[resources] = result;
  return result;
}

// The number of pages whose resources reach the stream |objnum|, counted up to 2.
int PagesDrawing(CPDF_Document* doc, uint32_t objnum) {
  std::map<const CPDF_Dictionary*, bool> memo;
  int pages = 0;
  const int count = doc->GetPageCount();
  for (int i = 0; i < count && pages < 2; ++i) {
    const CPDF_Dictionary* dict = doc->GetPageDictionary(i);
    if (dict && NamesXObject(PageResources(dict), objnum, &memo, 0))
      ++pages;
  }
  return pages;
}

// |holder|'s resources as a dictionary of its own, with an XObject dictionary of its own:
// resources shared by reference or inherited are copied into the holder's dictionary.
CPDF_Dictionary* OwnXObjects(CPDF_PageObjectHolder* holder) {
  CPDF_Dictionary* dict = holder->GetDict();
  if (CPDF_Form* form = holder->AsForm())
    dict = form->GetMutableStream() ? form->GetMutableStream()->GetDict() : nullptr;
  if (!dict)
    return nullptr;
  CPDF_Object* entry = dict->GetObjectFor("Resources");
  CPDF_Dictionary* resources = entry ? entry->AsDictionary() : nullptr;
  if (!resources) {
    CPDF_Dictionary* used = holder->GetResources();
    if (!used)
      return nullptr;
    RetainPtr<CPDF_Object> clone = used->Clone();
    resources = clone->AsDictionary();
    if (!resources)
      return nullptr;
    dict->SetFor("Resources", clone);
    holder->SetResources(resources);
  }
  CPDF_Object* xobjects = resources->GetObjectFor("XObject");
  if (xobjects && xobjects->IsReference()) {
    CPDF_Dictionary* shared =
        xobjects->GetDirect() ? xobjects->GetDirect()->AsDictionary() : nullptr;
    if (!shared)
      return nullptr;
    RetainPtr<CPDF_Object> clone = shared->Clone();
    resources->SetFor("XObject", clone);
  }
  return resources->GetDictFor("XObject");
}

CPDF_PageObjectHolder* FindFormParent(CPDF_PageObjectHolder* holder,
                                      const CPDF_Form* form,
                                      int depth) {
  if (depth > kMaxDepth)
    return nullptr;
  for (const auto& obj : *holder) {
    CPDF_FormObject* form_obj = obj ? obj->AsForm() : nullptr;
    if (!form_obj || !form_obj->form())
      continue;
    if (form_obj->form() == form)
      return holder;
    CPDF_Form* inner = const_cast<CPDF_Form*>(form_obj->form());
    if (CPDF_PageObjectHolder* found = FindFormParent(inner, form, depth + 1))
      return found;
  }
  return nullptr;
}

}  // namespace

void CPDF_Form::ZuReplaceStream(RetainPtr<CPDF_Stream> pStream) {
  if (!pStream || !pStream->GetDict())
    return;
  const CPDF_Dictionary* old_own = m_pFormStream->GetDict()->GetDictFor("Resources");
  const bool own_resources = old_own && GetResources() == old_own;
  m_pFormStream = std::move(pStream);
  ZuSetDict(m_pFormStream->GetDict());
  if (own_resources)
    SetResources(m_pFormStream->GetDict()->GetDictFor("Resources"));
}

void ZuNoteContentsUse(CPDF_Document* doc, uint32_t objnum, int delta) {
  for (ContentsUse& use : *AllContentsUses()) {
    if (!use.doc || use.doc.Get() != doc || use.page_list != doc->ZuPageList())
      continue;
    int& pages = use.pages[objnum];
    pages = std::max(0, pages + delta);
  }
}

void ZuUnsharePageContents(CPDF_Page* page,
                           const std::set<int32_t>& rewritten,
                           bool array_changes) {
  CPDF_Dictionary* dict = page ? page->GetDict() : nullptr;
  CPDF_Document* doc = page ? page->GetDocument() : nullptr;
  CPDF_Object* contents = dict && doc ? dict->GetObjectFor("Contents") : nullptr;
  if (!contents)
    return;
  CPDF_Reference* ref = contents->AsReference();
  CPDF_Object* direct = contents->GetDirect();
  if (!direct)
    return;

  if (CPDF_Stream* single = direct->AsStream()) {
    if (!ref || !rewritten.count(0))
      return;
    std::map<uint32_t, int>* use = ContentsUseOf(doc);
    if (!SharedContents(use, ref->GetRefObjNum()))
      return;
    if (CPDF_Stream* copy = CopyStream(doc, single)) {
      DropUse(use, ref->GetRefObjNum());
      dict->SetNewFor<CPDF_Reference>("Contents", doc, copy->GetObjNum());
    }
    return;
  }

  CPDF_Array* array = direct->AsArray();
  if (!array || (rewritten.empty() && !(array_changes && ref)))
    return;
  std::map<uint32_t, int>* use = ContentsUseOf(doc);
  // A stream that the page's own array names twice is shared with itself.
  std::map<uint32_t, int> own_uses;
  for (size_t i = 0; i < array->size(); ++i) {
    if (const CPDF_Reference* element = ToReference(array->GetObjectAt(i)))
      ++own_uses[element->GetRefObjNum()];
  }
  std::vector<size_t> copies;
  for (int32_t index : rewritten) {
    if (index < 0 || static_cast<size_t>(index) >= array->size())
      continue;
    const CPDF_Reference* element = ToReference(array->GetObjectAt(index));
    if (element &&
        (SharedContents(use, element->GetRefObjNum()) || own_uses[element->GetRefObjNum()] > 1))
      copies.push_back(static_cast<size_t>(index));
  }
  if (ref && SharedContents(use, ref->GetRefObjNum()) && (array_changes || !copies.empty())) {
    CPDF_Array* own = doc->AddIndirectObject(array->Clone())->AsArray();
    DropUse(use, ref->GetRefObjNum());
    dict->SetNewFor<CPDF_Reference>("Contents", doc, own->GetObjNum());
    array = own;
  }
  for (size_t index : copies) {
    const CPDF_Reference* element = ToReference(array->GetObjectAt(index));
    CPDF_Stream* stream = ToStream(array->GetDirectObjectAt(index));
    CPDF_Stream* copy = stream ? CopyStream(doc, stream) : nullptr;
    if (!copy)
      continue;
    if (--own_uses[element->GetRefObjNum()] == 0)
      DropUse(use, element->GetRefObjNum());
    array->SetNewAt<CPDF_Reference>(index, doc, copy->GetObjNum());
  }
}

bool ZuUnshareForm(CPDF_PageObjectHolder* holder, CPDF_Form* form) {
  if (!holder || !form || holder == form)
    return false;
  CPDF_Stream* stream = form->GetMutableStream();
  CPDF_Document* doc = holder->GetDocument();
  if (!stream || !doc || !stream->GetObjNum())
    return false;
  const uint32_t objnum = stream->GetObjNum();
  if (PagesDrawing(doc, objnum) < 2)
    return false;
  CPDF_Dictionary* xobjects = OwnXObjects(holder);
  if (!xobjects)
    return false;
  std::vector<ByteString> names;
  {
    CPDF_DictionaryLocker locker(xobjects);
    for (const auto& it : locker) {
      const CPDF_Reference* ref = it.second ? it.second->AsReference() : nullptr;
      if (ref && ref->GetRefObjNum() == objnum)
        names.push_back(it.first);
    }
  }
  if (names.empty())
    return false;
  CPDF_Stream* copy = CopyStream(doc, stream);
  if (!copy)
    return false;
  for (const ByteString& name : names)
    xobjects->SetNewFor<CPDF_Reference>(name, doc, copy->GetObjNum());
  form->ZuReplaceStream(pdfium::WrapRetain(copy));
  return true;
}

CPDF_PageObjectHolder* ZuFindFormParent(CPDF_Page* page, const CPDF_Form* form) {
  return page && form ? FindFormParent(page, form, 0) : nullptr;
}
