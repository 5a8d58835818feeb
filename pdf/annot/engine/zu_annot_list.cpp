/*
 * Decides which annotation subtypes the program handles, and adds entries to or removes them from
 * a page's Annots array. A created annotation is an indirect object that the array refers to, so
 * removal has two steps: the object leaves the document, then the entry leaves the array. The
 * CPDF_Array members at the end search an array for such a reference.
 */
#include "pdf/annot/engine/zu_annot_list.h"

#include "constants/annotation_common.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "core/fpdfdoc/cpdf_annot.h"

bool ZuIsSupportedAnnotSubtype(int subtype) {
  using S = CPDF_Annot::Subtype;
  // The range test relies on the order of the enumerators, and Link and Popup inside it are
  // excluded below.
  if (subtype < static_cast<int>(S::TEXT) || subtype > static_cast<int>(S::SOUND))
    return false;
  return subtype != static_cast<int>(S::LINK) && subtype != static_cast<int>(S::POPUP);
}

bool ZuIsCreatableAnnotSubtype(int subtype) {
  using S = CPDF_Annot::Subtype;
  if (subtype >= static_cast<int>(S::TEXT) && subtype <= static_cast<int>(S::STAMP))
    return true;
  return subtype == static_cast<int>(S::INK) || subtype == static_cast<int>(S::POPUP) ||
         subtype == static_cast<int>(S::WIDGET);
}

CPDF_Dictionary* ZuCreatePageAnnot(CPDF_Document* pDoc, CPDF_Dictionary* pPageDict, int subtype) {
  // The subtype is checked before anything is created, which also makes the cast to the enum below
  // valid.
  if (!pDoc || !pPageDict || !ZuIsCreatableAnnotSubtype(subtype))
    return nullptr;
  CPDF_Dictionary* pDict = pDoc->NewIndirect<CPDF_Dictionary>();
  pDict->SetNewFor<CPDF_Name>(pdfium::annotation::kType, "Annot");
  pDict->SetNewFor<CPDF_Name>(
      pdfium::annotation::kSubtype,
      CPDF_Annot::AnnotSubtypeToString(static_cast<CPDF_Annot::Subtype>(subtype)));
  CPDF_Array* pAnnots = GetOrCreateArray(pPageDict, "Annots");
  pAnnots->AppendNew<CPDF_Reference>(pDoc, pDict->GetObjNum());
  return pDict;
}

bool ZuRemovePageAnnot(CPDF_Document* pDoc, CPDF_Dictionary* pPageDict, int index) {
  if (!pDoc || !pPageDict || index < 0)
    return false;
  CPDF_Array* pAnnots = pPageDict->GetArrayFor("Annots");
  if (!pAnnots || static_cast<size_t>(index) >= pAnnots->size())
    return false;
  // A dictionary stored directly in the array has no object number and goes away with its entry.
  // For a reference, the number must be read before RemoveAt drops the entry.
  if (const CPDF_Reference* pRef = ToReference(pAnnots->GetObjectAt(index))) {
    // The store marks only loaded objects: parse the annotation first, so that its number
    // is marked even when nothing has fetched it yet.
    const uint32_t objnum = pRef->GetRefObjNum();
    pDoc->GetOrParseIndirectObject(objnum);
    pDoc->RemoveIndirectObject(objnum, /*mark_deleted=*/true, /*keep_for_restore=*/false);
  }
  pAnnots->RemoveAt(index);
  return true;
}

int CPDF_Array::FindReference(const CPDF_IndirectObjectHolder* pHolder, uint32_t objnum) const {
  if (!pHolder || objnum == CPDF_Object::kInvalidObjNum)
    return -1;
  for (size_t i = 0; i < m_Objects.size(); ++i) {
    const CPDF_Reference* pRef = ToReference(m_Objects[i].Get());
    // Object numbers are unique just within one holder, so the holder must match too. With
    // duplicates the first index is returned.
    if (pRef && pRef->GetObjList() == pHolder && pRef->GetRefObjNum() == objnum)
      return static_cast<int>(i);
  }
  return -1;
}

bool CPDF_Array::ContainsReference(const CPDF_IndirectObjectHolder* pHolder,
                                   uint32_t objnum) const {
  return FindReference(pHolder, objnum) >= 0;
}
