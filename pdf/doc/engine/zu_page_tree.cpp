#include "pdf/doc/engine/zu_page_tree.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "fpdfsdk/fpdfxfa/cpdfxfa_context.h"
#include "fpdfsdk/fpdfxfa/cpdfxfa_page.h"
#include "pdf/doc/engine/cpdf_pagegeometry.h"

WideString ZuProductTitle() {
  return WideString(L"PDF Quillmark Plus 2");
}

void ZuAttachContext(CPDF_Document* doc) {
  if (doc && !doc->GetExtension())
    doc->SetExtension(std::make_unique<CPDFXFA_Context>(doc));
}

// --- CPDF_Document ------------------------------------------------------------------------

bool ZuIsPageDictionary(const CPDF_Dictionary* dict) {
  if (!dict)
    return false;
  if (!dict->KeyExist("Type"))
    return !dict->KeyExist("Kids");
  return dict->GetNameFor("Type") == "Page";
}

namespace {

// Where a page stands in the tree: every node passed on the way down with the position of
// the kid taken there. The last step is the page's own entry in its parent's Kids.
struct PageSlot {
  struct Step {
    CPDF_Dictionary* node;
    size_t kid;
  };
  std::vector<Step> path;
  CPDF_Dictionary* page = nullptr;  // the page dictionary the entry leads to
};

// Walks to page |index| as the engine's page-tree edits do, trusting each branch's
// Count. Unlike them it fails when the walk ends without reaching a page, so that an edit
// never reports success on a tree that it did not change.
bool FindPageSlot(CPDF_Dictionary* node,
                  int index,
                  std::set<CPDF_Dictionary*>* visited,
                  PageSlot* slot) {
  CPDF_Array* kids = node->GetArrayFor("Kids");
  if (!kids)
    return false;
  for (size_t i = 0; i < kids->size(); ++i) {
    CPDF_Dictionary* kid = kids->GetDictAt(i);
    if (!kid)
      continue;
    if (kid->GetNameFor("Type") == "Page") {
      if (index != 0) {
        --index;
        continue;
      }
      slot->path.push_back({node, i});
      slot->page = kid;
      return true;
    }
    const int count = kid->GetIntegerFor("Count");
    if (index >= count) {
      index -= count;
      continue;
    }
    if (!visited->insert(kid).second)
      return false;
    slot->path.push_back({node, i});
    return FindPageSlot(kid, index, visited, slot);
  }
  return false;
}

bool FindPageSlot(CPDF_Dictionary* pages, int index, PageSlot* slot) {
  if (!pages || index < 0)
    return false;
  std::set<CPDF_Dictionary*> visited = {pages};
  return FindPageSlot(pages, index, &visited, slot);
}

void AddToCounts(const PageSlot& slot, int delta) {
  for (const PageSlot::Step& step : slot.path)
    step.node->SetNewFor<CPDF_Number>("Count", step.node->GetIntegerFor("Count") + delta);
}

// Takes the slot's entry out of its Kids and lowers every Count on the way; returns the
// entry, for PutBack().
RetainPtr<CPDF_Object> TakeOut(const PageSlot& slot) {
  const PageSlot::Step& last = slot.path.back();
  CPDF_Array* kids = last.node->GetArrayFor("Kids");
  RetainPtr<CPDF_Object> entry(kids->GetObjectAt(last.kid));
  kids->RemoveAt(last.kid);
  AddToCounts(slot, -1);
  return entry;
}

// Undoes TakeOut() exactly.
void PutBack(const PageSlot& slot, RetainPtr<CPDF_Object> entry) {
  const PageSlot::Step& last = slot.path.back();
  last.node->GetArrayFor("Kids")->InsertAt(last.kid, std::move(entry));
  AddToCounts(slot, 1);
}

}  // namespace

bool CPDF_Document::DeletePage(int iPage) {
  CPDF_Dictionary* pPages = GetPagesDict();
  if (!pPages)
    return false;
  int nPages = pPages->GetIntegerFor("Count");
  if (iPage < 0 || iPage >= nPages)
    return false;
  PageSlot slot;
  if (!FindPageSlot(pPages, iPage, &slot))
    return false;
  TakeOut(slot);
  ResetTraversal();
  if (iPage < static_cast<int>(m_PageList.size()))
    m_PageList.erase(m_PageList.begin() + iPage);
  return true;
}

bool CPDF_Document::UnlinkPageForRelink(int iPage, int relink_index) {
  CPDF_Dictionary* pPages = GetPagesDict();
  if (!pPages || iPage < 0 || iPage >= GetPageCount() || iPage >= pPages->GetIntegerFor("Count")) {
    return false;
  }
  CPDF_Dictionary* page_dict = GetPageDictionary(iPage);
  PageSlot slot;
  // The page must be an object of its own (a stream's dictionary has no number that a
  // Kids entry could name), and the tree walk must reach the same page.
  if (!page_dict || !page_dict->GetObjNum() || !FindPageSlot(pPages, iPage, &slot) ||
      slot.page != page_dict) {
    return false;
  }
  RetainPtr<CPDF_Object> entry = TakeOut(slot);
  const uint32_t objnum = iPage < static_cast<int>(m_PageList.size()) ? m_PageList[iPage] : 0;
  if (iPage < static_cast<int>(m_PageList.size()))
    m_PageList.erase(m_PageList.begin() + iPage);
  // Relinking appends at the end of the list, or walks the tree to the page now there.
  PageSlot target;
  if (relink_index == GetPageCount() || FindPageSlot(pPages, relink_index, &target)) {
    ResetTraversal();
    return true;
  }
  PutBack(slot, std::move(entry));
  m_PageList.insert(m_PageList.begin() + iPage, objnum);
  ResetTraversal();
  return false;
}

CPDF_RemovedPage* CPDF_Document::DetachPage(int iPage) {
  if (iPage < 0 || iPage >= GetPageCount())
    return nullptr;
  CPDF_Dictionary* page_dict = GetPageDictionary(iPage);
  if (!page_dict || !page_dict->GetObjNum())
    return nullptr;
  MaterializeInheritedPageAttributes(this, page_dict);
  const uint32_t objnum = page_dict->GetObjNum();
  if (!UnlinkPageForRelink(iPage, iPage))
    return nullptr;
  auto* record = new CPDF_RemovedPage;
  record->objnum = objnum;
  return record;
}

bool CPDF_Document::ReattachPage(int iPage, CPDF_RemovedPage* record) {
  if (!record || !record->objnum)
    return false;
  CPDF_Object* obj = GetIndirectObject(record->objnum);
  CPDF_Dictionary* page_dict = obj ? obj->AsDictionary() : nullptr;
  if (!page_dict || iPage < 0 || iPage > GetPageCount())
    return false;
  PageSlot target;
  if (iPage != GetPageCount() && !FindPageSlot(GetPagesDict(), iPage, &target))
    return false;
  if (!InsertNewPage(iPage, page_dict))
    return false;
  record->objnum = 0;
  return true;
}

bool CPDF_Document::MovePage(int from, int to) {
  const int count = GetPageCount();
  if (from < 0 || from >= count || to < 0 || to > count)
    return false;
  if (to == from || to == from + 1)
    return true;
  CPDF_Dictionary* page_dict = GetPageDictionary(from);
  if (!page_dict || !page_dict->GetObjNum())
    return false;
  MaterializeInheritedPageAttributes(this, page_dict);
  const int dest = from < to ? to - 1 : to;
  if (!UnlinkPageForRelink(from, dest))
    return false;
  return InsertNewPage(dest, page_dict);
}

// --- CPDFXFA_Context ----------------------------------------------------------------------

namespace {

void RenumberSlots(std::vector<RetainPtr<CPDFXFA_Page>>* slots, size_t first, size_t last) {
  for (size_t i = first; i <= last && i < slots->size(); ++i) {
    if ((*slots)[i])
      (*slots)[i]->SetXFAPageViewIndex(static_cast<int>(i));
  }
}

}  // namespace

bool CPDFXFA_Context::DeletePage(int page_index) {
  if (m_FormType == FormType::kXFAFull || !m_pPDFDoc->DeletePage(page_index))
    return false;
  if (static_cast<size_t>(page_index) < m_XFAPageList.size()) {
    m_XFAPageList.erase(m_XFAPageList.begin() + page_index);
    RenumberSlots(&m_XFAPageList, page_index, m_XFAPageList.size());
  }
  return true;
}

CPDF_RemovedPage* CPDFXFA_Context::DetachPage(int page_index) {
  if (m_FormType == FormType::kXFAFull)
    return nullptr;
  CPDF_RemovedPage* record = m_pPDFDoc->DetachPage(page_index);
  if (!record)
    return nullptr;
  if (static_cast<size_t>(page_index) < m_XFAPageList.size()) {
    m_XFAPageList.erase(m_XFAPageList.begin() + page_index);
    RenumberSlots(&m_XFAPageList, page_index, m_XFAPageList.size());
  }
  return record;
}

bool CPDFXFA_Context::ReattachPage(int page_index, CPDF_RemovedPage* record) {
  if (m_FormType == FormType::kXFAFull || !m_pPDFDoc->ReattachPage(page_index, record))
    return false;
  if (static_cast<size_t>(page_index) < m_XFAPageList.size()) {
    m_XFAPageList.insert(m_XFAPageList.begin() + page_index, nullptr);
    RenumberSlots(&m_XFAPageList, page_index + 1, m_XFAPageList.size());
  } else {
    m_XFAPageList.resize(page_index + 1);
  }
  return true;
}

bool CPDFXFA_Context::MovePage(int from, int to) {
  if (m_FormType == FormType::kXFAFull || !m_pPDFDoc->MovePage(from, to))
    return false;
  if (to == from || to == from + 1)
    return true;
  const size_t dest = static_cast<size_t>(from < to ? to - 1 : to);
  const size_t needed = std::max(static_cast<size_t>(from), dest) + 1;
  if (m_XFAPageList.size() < needed)
    m_XFAPageList.resize(needed);
  RetainPtr<CPDFXFA_Page> moved = std::move(m_XFAPageList[from]);
  m_XFAPageList.erase(m_XFAPageList.begin() + from);
  m_XFAPageList.insert(m_XFAPageList.begin() + dest, std::move(moved));
  RenumberSlots(&m_XFAPageList, std::min(static_cast<size_t>(from), dest),
                std::max(static_cast<size_t>(from), dest));
  return true;
}

bool CPDFXFA_Context::OnPagesInserted(int page_index, int count) {
  if (page_index < 0)
    return false;
  if (count <= 0 || page_index >= GetPageCount() ||
      static_cast<size_t>(page_index) >= m_XFAPageList.size()) {
    return true;
  }
  m_XFAPageList.insert(m_XFAPageList.begin() + page_index, count, nullptr);
  RenumberSlots(&m_XFAPageList, page_index + count, m_XFAPageList.size());
  return true;
}

// --- Pages listed twice ---------------------------------------------------------------

namespace {

// A copy of |page| as a new object under the parent |parent_objnum|, for a later listing of
// the page: the copy draws what the first listing draws; the content it shares is copied for
// whichever of the two is changed first, as for any pages sharing content. Its object number;
// 0 when it can't be made.
uint32_t CopyPageForListing(CPDF_Document* doc,
                            const CPDF_Dictionary* page,
                            uint32_t parent_objnum) {
  RetainPtr<CPDF_Dictionary> copy = ToDictionary(page->Clone());
  if (!copy)
    return 0;
  copy->SetNewFor<CPDF_Reference>("Parent", doc, parent_objnum);
  return doc->AddIndirectObject(std::move(copy))->GetObjNum();
}

}  // namespace

int ZuSeparateRepeatedPages(CPDF_Document* doc) {
  // An XFA form's pages are the form's, not the tree's. Every other document may have the
  // form-fill environment's extension too.
  if (!doc || !doc->GetRoot() ||
      (doc->GetExtension() && doc->GetExtension()->ContainsExtensionForm()))
    return 0;
  CPDF_Dictionary* pages = doc->GetRoot()->GetDictFor("Pages");
  std::set<const CPDF_Dictionary*> seen;
  int separated = 0;
  const int count = doc->GetPageCount();
  for (int i = 0; i < count; ++i) {
    CPDF_Dictionary* dict = doc->GetPageDictionary(i);
    if (!dict || seen.insert(dict).second)
      continue;
    PageSlot slot;
    if (!FindPageSlot(pages, i, &slot) || slot.page != dict)
      continue;
    const PageSlot::Step& entry = slot.path.back();
    const uint32_t objnum = CopyPageForListing(doc, dict, entry.node->GetObjNum());
    if (!objnum)
      continue;
    entry.node->GetArrayFor("Kids")->SetNewAt<CPDF_Reference>(entry.kid, doc, objnum);
    doc->SetPageObjNum(i, objnum);
    ++separated;
  }
  return separated;
}

namespace {

// The entries a page takes from the nodes above it when it lacks them.
constexpr const char* kInheritedKeys[] = {"Resources", "MediaBox", "CropBox", "Rotate"};

// The engine sizes its page list at load only; a new tree needs a list of its size.
struct PageListSize : CPDF_Document {
  static void Set(CPDF_Document* doc, size_t size) {
    void (CPDF_Document::*resize)(size_t) = &PageListSize::ResizePageListForTesting;
    (doc->*resize)(size);
  }
};

// Copies into |page| the inherited entries it lacks, from the nearest former parent that has
// them. The walk up is bounded and stops at a node seen before: a damaged tree may loop.
void KeepInheritedEntries(CPDF_Dictionary* page) {
  std::set<const CPDF_Dictionary*> seen = {page};
  const CPDF_Dictionary* node = page->GetDictFor("Parent");
  for (int depth = 0; node && depth < 64 && seen.insert(node).second; ++depth) {
    for (const char* key : kInheritedKeys) {
      if (!page->KeyExist(key) && node->KeyExist(key))
        page->SetFor(key, node->GetObjectFor(key)->Clone());
    }
    node = node->GetDictFor("Parent");
  }
}

}  // namespace

int ZuRebuildPageTree(CPDF_Document* doc) {
  if (!doc || doc->GetExtension() || !doc->GetRoot())
    return 0;
  for (int i = 0; i < doc->GetPageCount(); ++i) {
    if (ZuIsPageDictionary(doc->GetPageDictionary(i)))
      return 0;
  }
  std::vector<CPDF_Dictionary*> found;
  const uint32_t last = doc->GetLastObjNum();
  for (uint32_t objnum = 1; objnum <= last; ++objnum) {
    CPDF_Dictionary* dict = ToDictionary(doc->GetOrParseIndirectObject(objnum));
    if (dict && dict->GetNameFor("Type") == "Page")
      found.push_back(dict);
  }
  if (found.empty())
    return 0;

  CPDF_Dictionary* root = doc->GetRoot();
  CPDF_Dictionary* pages = root->GetDictFor("Pages");
  if (!pages || !pages->GetObjNum() || pages->GetNameFor("Type") == "Page") {
    pages = doc->NewIndirect<CPDF_Dictionary>();
    root->SetNewFor<CPDF_Reference>("Pages", doc, pages->GetObjNum());
  }
  for (CPDF_Dictionary* page : found)
    KeepInheritedEntries(page);
  pages->SetNewFor<CPDF_Name>("Type", "Pages");
  pages->RemoveFor("Parent");
  CPDF_Array* kids = pages->SetNewFor<CPDF_Array>("Kids");
  for (CPDF_Dictionary* page : found) {
    kids->AppendNew<CPDF_Reference>(doc, page->GetObjNum());
    page->SetNewFor<CPDF_Reference>("Parent", doc, pages->GetObjNum());
  }
  const int count = static_cast<int>(found.size());
  pages->SetNewFor<CPDF_Number>("Count", count);
  // Every entry of the engine's page list names its page, so that no walk of the old tree's
  // state is taken again.
  PageListSize::Set(doc, found.size());
  for (int i = 0; i < count; ++i)
    doc->SetPageObjNum(i, found[i]->GetObjNum());
  return count;
}

namespace {

// Whether the tree under |pages| reaches one of its nodes twice (a branch that lists an
// ancestor, two branches listing one branch) or has two nodes share one Kids array. The
// walk stops at what it saw before, so that a loop ends it.
bool TreeReachesANodeTwice(const CPDF_Dictionary* pages) {
  std::set<const CPDF_Dictionary*> nodes = {pages};
  std::set<const CPDF_Array*> arrays;
  std::vector<const CPDF_Dictionary*> pending = {pages};
  while (!pending.empty()) {
    const CPDF_Dictionary* node = pending.back();
    pending.pop_back();
    const CPDF_Array* kids = node->GetArrayFor("Kids");
    if (!kids)
      continue;
    if (!arrays.insert(kids).second)
      return true;
    for (size_t i = 0; i < kids->size(); ++i) {
      const CPDF_Dictionary* kid = kids->GetDictAt(i);
      if (!kid || ZuIsPageDictionary(kid))
        continue;
      if (!nodes.insert(kid).second)
        return true;
      pending.push_back(kid);
    }
  }
  return false;
}

// The pages a reader's walk of the tree under |pages| finds, in their order, into |found|: a
// kid that is a node on the way down to it (a loop) is left out, a branch listed twice is
// walked each time. False for a walk too deep or too long, or a page that is no object.
bool WalkAsReaders(CPDF_Dictionary* pages, std::vector<CPDF_Dictionary*>* found) {
  constexpr size_t kMaxDepth = 1024;
  constexpr size_t kMaxPages = 1 << 20;
  struct Frame {
    CPDF_Array* kids;
    size_t next;
    CPDF_Dictionary* node;
  };
  std::vector<Frame> stack;
  std::set<const CPDF_Dictionary*> path = {pages};
  if (CPDF_Array* kids = pages->GetArrayFor("Kids"))
    stack.push_back({kids, 0, pages});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next >= frame.kids->size()) {
      path.erase(frame.node);
      stack.pop_back();
      continue;
    }
    CPDF_Dictionary* kid = frame.kids->GetDictAt(frame.next++);
    if (!kid)
      continue;
    if (ZuIsPageDictionary(kid)) {
      if (!kid->GetObjNum() || found->size() >= kMaxPages)
        return false;
      found->push_back(kid);
      continue;
    }
    CPDF_Array* kids = kid->GetArrayFor("Kids");
    if (!kids || path.count(kid))
      continue;
    if (stack.size() >= kMaxDepth)
      return false;
    path.insert(kid);
    stack.push_back({kids, 0, kid});
  }
  return true;
}

}  // namespace

int ZuRepairPageTree(CPDF_Document* doc) {
  if (!doc || doc->GetExtension() || !doc->GetRoot())
    return 0;
  CPDF_Dictionary* pages = doc->GetRoot()->GetDictFor("Pages");
  if (!pages || !pages->GetObjNum() || !TreeReachesANodeTwice(pages))
    return 0;
  std::vector<CPDF_Dictionary*> listed;
  if (!WalkAsReaders(pages, &listed) || listed.empty())
    return 0;
  const int count = static_cast<int>(listed.size());
  for (CPDF_Dictionary* page : listed)
    KeepInheritedEntries(page);
  pages->RemoveFor("Parent");
  CPDF_Array* kids = pages->SetNewFor<CPDF_Array>("Kids");
  // A page the walk lists again (under the branch listed twice) is a page of its own to the
  // reader, and gets a copy of its own.
  std::vector<uint32_t> objnums;
  std::set<const CPDF_Dictionary*> seen;
  for (CPDF_Dictionary* page : listed) {
    uint32_t objnum = page->GetObjNum();
    if (seen.insert(page).second) {
      page->SetNewFor<CPDF_Reference>("Parent", doc, pages->GetObjNum());
    } else if (const uint32_t copy = CopyPageForListing(doc, page, pages->GetObjNum())) {
      objnum = copy;
    }
    kids->AppendNew<CPDF_Reference>(doc, objnum);
    objnums.push_back(objnum);
  }
  pages->SetNewFor<CPDF_Number>("Count", count);
  PageListSize::Set(doc, listed.size());
  for (int i = 0; i < count; ++i)
    doc->SetPageObjNum(i, objnums[i]);
  return count;
}

// --- Dispatch -----------------------------------------------------------------------------

bool ZuDeletePage(CPDF_Document* doc, int page_index) {
  if (!doc)
    return false;
  if (CPDF_Document::Extension* ext = doc->GetExtension())
    return ext->DeletePage(page_index);
  return doc->DeletePage(page_index);
}

CPDF_RemovedPage* ZuDetachPage(CPDF_Document* doc, int page_index) {
  if (!doc)
    return nullptr;
  if (CPDF_Document::Extension* ext = doc->GetExtension())
    return ext->DetachPage(page_index);
  return doc->DetachPage(page_index);
}

bool ZuReattachPage(CPDF_Document* doc, int page_index, CPDF_RemovedPage* record) {
  if (!doc || !record)
    return false;
  if (CPDF_Document::Extension* ext = doc->GetExtension())
    return ext->ReattachPage(page_index, record);
  return doc->ReattachPage(page_index, record);
}

bool ZuMovePage(CPDF_Document* doc, int from, int to) {
  if (!doc)
    return false;
  if (CPDF_Document::Extension* ext = doc->GetExtension())
    return ext->MovePage(from, to);
  return doc->MovePage(from, to);
}
