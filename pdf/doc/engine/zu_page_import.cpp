#include "pdf/doc/engine/zu_page_import.h"

#include <stddef.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "constants/page_object.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_object.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"
#include "core/fxcrt/retain_ptr.h"
#include "core/fxcrt/unowned_ptr.h"
#include "pdf/doc/engine/zu_page_tree.h"

namespace {

constexpr uint32_t kNumberLimit = 0xFFFFFFFF;

// The value of the leading digits of |text| from |pos|, saturated; |*end| receives the
// position after them.
uint32_t LeadingNumber(const ByteString& text, size_t pos, size_t* end) {
  uint64_t value = 0;
  while (pos < text.GetLength() && text[pos] >= '0' && text[pos] <= '9') {
    value = std::min<uint64_t>(value * 10 + (text[pos] - '0'), kNumberLimit);
    ++pos;
  }
  if (end)
    *end = pos;
  return static_cast<uint32_t>(value);
}

bool IsPageOrPages(const CPDF_Dictionary* dict) {
  if (!dict || !dict->KeyExist("Type"))
    return false;
  const ByteString type = dict->GetStringFor("Type");
  return type.EqualNoCase("Page") || type.EqualNoCase("Pages");
}

// The value of |key| on the page |page| or up its "Parent" chain; null unless |page| is a
// "Page" with a "Parent". A cyclic chain ends the search.
const CPDF_Object* InheritedPageValue(const CPDF_Dictionary* page, const ByteString& key) {
  if (!page || page->GetNameFor(pdfium::page_object::kType) != "Page" ||
      !page->GetDictFor(pdfium::page_object::kParent)) {
    return nullptr;
  }
  std::set<const CPDF_Dictionary*> visited;
  for (const CPDF_Dictionary* node = page; node && visited.insert(node).second;
       node = node->GetDictFor(pdfium::page_object::kParent)) {
    if (const CPDF_Object* value = node->GetObjectFor(key))
      return value;
  }
  return nullptr;
}

// Gives |dest_page| a copy of the source page's inherited |key| when it has none; false
// when neither has one.
bool CopyInherited(CPDF_Dictionary* dest_page,
                   const CPDF_Dictionary* src_page,
                   const ByteString& key) {
  if (dest_page->KeyExist(key))
    return true;
  const CPDF_Object* value = InheritedPageValue(src_page, key);
  if (!value)
    return false;
  dest_page->SetFor(key, value->Clone());
  return true;
}

// The engine's page organizer, alive for one import: copies pages and the objects they
// refer to, keeping the numbers of the source's top-level form fields that came along.
class CPDF_PageOrganizer {
 public:
  CPDF_PageOrganizer(CPDF_Document* dest, CPDF_Document* src) : m_pDest(dest), m_pSrc(src) {}

  bool Init();
  void CollectSourceFields();
  // Copies the source pages of |page_numbers| (from 1) to |index| on; false when one
  // could not be made, the pages before it staying made.
  bool CopyPages(const std::vector<uint32_t>& page_numbers, int index);
  // Points every copied page at the copies of what it refers to.
  void RewritePages();
  // Puts the copied fields into the destination's interactive form; true when any were.
  bool AddCopiedFields();
  int pages_created() const { return static_cast<int>(m_NewPages.size()); }

 private:
  bool UpdateReference(CPDF_Object* obj);
  uint32_t GetNewObjNum(uint32_t src_objnum);

  UnownedPtr<CPDF_Document> const m_pDest;
  UnownedPtr<CPDF_Document> const m_pSrc;
  std::map<uint32_t, uint32_t> m_ObjectMap;
  std::set<uint32_t> m_SourceFields;
  std::set<uint32_t> m_CopiedFields;
  std::vector<CPDF_Dictionary*> m_NewPages;
};

bool CPDF_PageOrganizer::Init() {
  CPDF_Dictionary* root = m_pDest->GetRoot();
  CPDF_Dictionary* info = m_pDest->GetInfo();
  if (!root || !info)
    return false;

  info->SetNewFor<CPDF_String>("Producer", ZuProductTitle().AsStringView());
  if (root->GetStringFor("Type").IsEmpty())
    root->SetNewFor<CPDF_Name>("Type", "Catalog");

  CPDF_Dictionary* pages = root->GetDictFor("Pages");
  if (!pages) {
    pages = m_pDest->NewIndirect<CPDF_Dictionary>();
    root->SetNewFor<CPDF_Reference>("Pages", m_pDest.Get(), pages->GetObjNum());
  }
  if (pages->GetStringFor("Type").IsEmpty())
    pages->SetNewFor<CPDF_Name>("Type", "Pages");
  if (!pages->GetArrayFor("Kids")) {
    CPDF_Array* kids = m_pDest->NewIndirect<CPDF_Array>();
    pages->SetNewFor<CPDF_Reference>("Kids", m_pDest.Get(), kids->GetObjNum());
    pages->SetNewFor<CPDF_Number>("Count", 0);
  }
  return true;
}

void CPDF_PageOrganizer::CollectSourceFields() {
  const CPDF_Dictionary* root = m_pSrc->GetRoot();
  const CPDF_Dictionary* acro_form = root ? root->GetDictFor("AcroForm") : nullptr;
  const CPDF_Array* fields = acro_form ? acro_form->GetArrayFor("Fields") : nullptr;
  if (!fields)
    return;
  // A field held directly in the array has no number, so nothing on a page can refer to
  // it and it never comes along; the source is left as it is.
  for (size_t i = 0; i < fields->size(); ++i) {
    const CPDF_Reference* ref = ToReference(fields->GetObjectAt(i));
    if (ref && ToDictionary(m_pSrc->GetOrParseIndirectObject(ref->GetRefObjNum())))
      m_SourceFields.insert(ref->GetRefObjNum());
  }
}

bool CPDF_PageOrganizer::CopyPages(const std::vector<uint32_t>& page_numbers, int index) {
  int position = index;
  for (uint32_t number : page_numbers) {
    // The source page is looked up first, so that a missing one leaves no empty page.
    CPDF_Dictionary* src_page = m_pSrc->GetPageDictionary(static_cast<int>(number - 1));
    if (!src_page)
      return false;
    CPDF_Dictionary* dest_page = m_pDest->CreateNewPage(position);
    if (!dest_page)
      return false;
    m_NewPages.push_back(dest_page);

    {
      CPDF_DictionaryLocker locker(src_page);
      for (const auto& it : locker) {
        if (it.first == pdfium::page_object::kType || it.first == pdfium::page_object::kParent)
          continue;
        dest_page->SetFor(it.first, it.second->Clone());
      }
    }
    if (!CopyInherited(dest_page, src_page, pdfium::page_object::kMediaBox)) {
      if (const CPDF_Object* crop = InheritedPageValue(src_page, pdfium::page_object::kCropBox))
        dest_page->SetFor(pdfium::page_object::kMediaBox, crop->Clone());
      else
        dest_page->SetRectFor(pdfium::page_object::kMediaBox, CFX_FloatRect(0, 0, 612, 792));
    }
    if (!CopyInherited(dest_page, src_page, pdfium::page_object::kResources))
      dest_page->SetNewFor<CPDF_Dictionary>(pdfium::page_object::kResources);
    CopyInherited(dest_page, src_page, pdfium::page_object::kCropBox);
    CopyInherited(dest_page, src_page, pdfium::page_object::kRotate);

    m_ObjectMap[src_page->GetObjNum()] = dest_page->GetObjNum();
    ++position;
  }
  return true;
}

void CPDF_PageOrganizer::RewritePages() {
  for (CPDF_Dictionary* page : m_NewPages)
    UpdateReference(page);
}

bool CPDF_PageOrganizer::UpdateReference(CPDF_Object* obj) {
  switch (obj->GetType()) {
    case CPDF_Object::kReference: {
      CPDF_Reference* ref = obj->AsReference();
      const uint32_t new_objnum = GetNewObjNum(ref->GetRefObjNum());
      if (!new_objnum)
        return false;
      ref->SetRef(m_pDest.Get(), new_objnum);
      return true;
    }
    case CPDF_Object::kDictionary: {
      CPDF_Dictionary* dict = obj->AsDictionary();
      const bool skip_parent = IsPageOrPages(dict);
      std::vector<ByteString> bad_keys;
      {
        CPDF_DictionaryLocker locker(dict);
        for (const auto& it : locker) {
          if (skip_parent && it.first == pdfium::page_object::kParent)
            continue;
          if (!it.second)
            return false;
          if (!UpdateReference(it.second.Get()))
            bad_keys.push_back(it.first);
        }
      }
      for (const ByteString& key : bad_keys)
        dict->RemoveFor(key);
      return true;
    }
    case CPDF_Object::kArray: {
      CPDF_Array* array = obj->AsArray();
      for (size_t i = 0; i < array->size(); ++i) {
        CPDF_Object* element = array->GetObjectAt(i);
        if (!element || !UpdateReference(element)) {
          // The elements from the failing one on still name source objects; they go, so
          // that no reference of the destination points at an unrelated object.
          while (array->size() > i)
            array->RemoveAt(array->size() - 1);
          return false;
        }
      }
      return true;
    }
    case CPDF_Object::kStream: {
      CPDF_Dictionary* dict = obj->AsStream()->GetDict();
      return dict && UpdateReference(dict);
    }
    default:
      return true;
  }
}

uint32_t CPDF_PageOrganizer::GetNewObjNum(uint32_t src_objnum) {
  const auto it = m_ObjectMap.find(src_objnum);
  if (it != m_ObjectMap.end() && it->second)
    return it->second;

  const CPDF_Object* src_obj = m_pSrc->GetOrParseIndirectObject(src_objnum);
  if (!src_obj)
    return 0;
  // Pages come over only through the page list.
  if (IsPageOrPages(src_obj->AsDictionary()))
    return 0;

  CPDF_Object* copy = m_pDest->AddIndirectObject(src_obj->Clone());
  const uint32_t new_objnum = copy->GetObjNum();
  m_ObjectMap[src_objnum] = new_objnum;
  if (!UpdateReference(copy))
    return 0;
  if (m_SourceFields.count(src_objnum))
    m_CopiedFields.insert(new_objnum);
  return new_objnum;
}

bool CPDF_PageOrganizer::AddCopiedFields() {
  CPDF_Dictionary* root = m_pDest->GetRoot();
  if (m_CopiedFields.empty() || !root)
    return false;

  CPDF_Dictionary* acro_form = root->GetDictFor("AcroForm");
  if (!acro_form) {
    acro_form = m_pDest->NewIndirect<CPDF_Dictionary>();
    root->SetNewFor<CPDF_Reference>("AcroForm", m_pDest.Get(), acro_form->GetObjNum());
  }
  CPDF_Array* fields = acro_form->GetArrayFor("Fields");
  if (!fields)
    fields = acro_form->SetNewFor<CPDF_Array>("Fields");

  const CPDF_Dictionary* src_root = m_pSrc->GetRoot();
  const CPDF_Dictionary* src_form = src_root ? src_root->GetDictFor("AcroForm") : nullptr;
  if (src_form) {
    auto copy_missing = [&](const char* key, CPDF_Object::Type type) {
      const CPDF_Object* value = src_form->GetDirectObjectFor(key);
      if (!acro_form->KeyExist(key) && value && value->GetType() == type &&
          (type != CPDF_Object::kNumber || value->AsNumber()->IsInteger())) {
        acro_form->SetFor(key, value->Clone());
      }
    };
    copy_missing("NeedAppearances", CPDF_Object::kBoolean);
    copy_missing("SigFlags", CPDF_Object::kNumber);
    copy_missing("Q", CPDF_Object::kNumber);
    copy_missing("DA", CPDF_Object::kString);

    if (const CPDF_Dictionary* src_dr = src_form->GetDictFor("DR")) {
      CPDF_Dictionary* dr = acro_form->GetDictFor("DR");
      if (!dr)
        dr = acro_form->SetNewFor<CPDF_Dictionary>("DR");
      CPDF_DictionaryLocker locker(src_dr);
      for (const auto& it : locker) {
        if (dr->KeyExist(it.first))
          continue;
        RetainPtr<CPDF_Object> copy = it.second->Clone();
        if (UpdateReference(copy.Get()))
          dr->SetFor(it.first, std::move(copy));
      }
    }
    if (src_form->GetArrayFor("CO") && !acro_form->KeyExist("CO"))
      acro_form->SetNewFor<CPDF_Array>("CO");
  }

  for (uint32_t objnum : m_CopiedFields)
    fields->AppendNew<CPDF_Reference>(m_pDest.Get(), objnum);
  return true;
}

}  // namespace

std::vector<uint32_t> ZuParsePageRange(const char* range, int page_count) {
  const uint32_t n = page_count > 0 ? static_cast<uint32_t>(page_count) : 0;
  ByteString text;
  for (const char* c = range; c && *c; ++c) {
    if (*c != ' ')
      text += *c;
  }

  std::vector<uint32_t> pages;
  if (text.IsEmpty()) {
    for (uint32_t p = 1; p <= n; ++p)
      pages.push_back(p);
    return pages;
  }
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (!((c >= '0' && c <= '9') || c == '-' || c == ','))
      return {};
  }
  // A bound that begins with a further dash would be negative.
  if (text.Contains("--"))
    return {};

  size_t start = 0;
  while (start <= text.GetLength()) {
    size_t stop = text.Find(',', start).value_or(text.GetLength());
    const ByteString part = text.Substr(start, stop - start);
    start = stop + 1;
    if (part.IsEmpty())
      continue;

    const absl::optional<size_t> dash = part.Find('-');
    if (!dash.has_value()) {
      const uint32_t h = LeadingNumber(part, 0, nullptr);
      if (h >= 1 && h <= n)
        pages.push_back(h);
      continue;
    }
    const uint32_t a = LeadingNumber(part, 0, nullptr);
    if (dash.value() + 1 >= part.GetLength())
      continue;
    const uint32_t b = LeadingNumber(part, dash.value() + 1, nullptr);
    if (b >= a && b == 0)
      continue;
    const bool ascending = b >= a;
    const uint32_t lo = std::min(a, b);
    const uint32_t hi = std::max(a, b);
    if (lo > n)
      continue;
    const uint32_t first = std::max<uint32_t>(lo, 1);
    const uint32_t last = std::min(hi, n);
    if (ascending) {
      for (uint32_t p = first; p <= last; ++p)
        pages.push_back(p);
    } else {
      for (uint32_t p = last; p >= first; --p)
        pages.push_back(p);
    }
  }
  return pages;
}

bool ZuImportPages(CPDF_Document* dest,
                   CPDF_Document* src,
                   const char* range,
                   int index,
                   int* pages_created,
                   int* fields_added) {
  if (pages_created)
    *pages_created = 0;
  if (fields_added)
    *fields_added = 0;
  // Importing a document into itself would copy while it changes: refused.
  if (!dest || !src || dest == src)
    return false;
  if (index < 0 || index > dest->GetPageCount())
    return false;

  const std::vector<uint32_t> page_numbers = ZuParsePageRange(range, src->GetPageCount());
  if (page_numbers.empty())
    return false;

  CPDF_PageOrganizer organizer(dest, src);
  if (!organizer.Init())
    return false;
  organizer.CollectSourceFields();
  const bool all_copied = organizer.CopyPages(page_numbers, index);
  // The pages made before a failure are finished too, so that none keeps references to
  // source object numbers.
  organizer.RewritePages();
  if (organizer.AddCopiedFields() && fields_added)
    *fields_added = 1;

  const int created = organizer.pages_created();
  if (pages_created)
    *pages_created = created;
  if (created > 0 && dest->GetExtension())
    dest->GetExtension()->OnPagesInserted(index, created);
  return all_copied;
}
