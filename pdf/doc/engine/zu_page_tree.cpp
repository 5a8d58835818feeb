#include "pdf/doc/engine/zu_page_tree.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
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

bool CPDF_Document::DeletePage(int iPage) {
  CPDF_Dictionary* pPages = GetPagesDict();
  if (!pPages)
    return false;
  int nPages = pPages->GetIntegerFor("Count");
  if (iPage < 0 || iPage >= nPages)
    return false;
  std::set<CPDF_Dictionary*> stack = {pPages};
  if (!InsertDeletePDFPage(pPages, iPage, nullptr, false, &stack))
    return false;
  if (iPage < static_cast<int>(m_PageList.size()))
    m_PageList.erase(m_PageList.begin() + iPage);
  return true;
}

CPDF_RemovedPage* CPDF_Document::DetachPage(int iPage) {
  if (iPage < 0 || iPage >= GetPageCount())
    return nullptr;
  CPDF_Dictionary* page_dict = GetPageDictionary(iPage);
  if (!page_dict)
    return nullptr;
  MaterializeInheritedPageAttributes(this, page_dict);
  const uint32_t objnum = page_dict->GetObjNum();
  if (!DeletePage(iPage))
    return nullptr;
  auto* record = new CPDF_RemovedPage;
  record->objnum = objnum;
  return record;
}

bool CPDF_Document::ReattachPage(int iPage, CPDF_RemovedPage* record) {
  if (!record || !record->objnum)
    return false;
  CPDF_Object* obj = GetIndirectObject(record->objnum);
  CPDF_Dictionary* page_dict = obj ? obj->GetDict() : nullptr;
  if (!page_dict || !InsertNewPage(iPage, page_dict))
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
  if (!page_dict)
    return false;
  MaterializeInheritedPageAttributes(this, page_dict);
  if (!DeletePage(from))
    return false;
  return InsertNewPage(from < to ? to - 1 : to, page_dict);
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
