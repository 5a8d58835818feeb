// Page objects in pages and form XObjects, and content generation.

#include "pdf/doc/fpdf_zu_edit.h"

#include <string.h>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "constants/page_object.h"
#include "core/fpdfapi/edit/cpdf_pagecontentgenerator.h"
#include "core/fpdfapi/page/cpdf_clippath.h"
#include "core/fpdfapi/page/cpdf_contentmarkitem.h"
#include "core/fpdfapi/page/cpdf_contentmarks.h"
#include "core/fpdfapi/page/cpdf_form.h"
#include "core/fpdfapi/page/cpdf_formobject.h"
#include "core/fpdfapi/page/cpdf_imageobject.h"
#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/page/cpdf_pathobject.h"
#include "core/fpdfapi/page/cpdf_shadingobject.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_shared_content.h"
#include "pdf/doc/zu_page_check.h"
#include "pdf/doc/zu_writer_resources.h"

namespace {

// Null means the handle failed the check. The exported calls that take a page test for it before
// touching the page and answer with their failure value.
CPDF_Page* CheckedPage(FPDF_PAGE page) {
  return ZuCheckedPage(page);
}

// The list a holder argument names: the page's own for null or the page handle.
CPDF_PageObjectHolder* ChooseHolder(FPDF_PAGE page,
                                    CPDF_Page* pPage,
                                    FPDF_PAGEOBJECTHOLDER holder) {
  // The page handle is matched by address and answered with pPage, because only a handle made by
  // FPDFFormObj_GetHolder holds a CPDF_PageObjectHolder pointer that can be cast straight back. A
  // holder of any other origin must not reach the cast.
  if (!holder || static_cast<void*>(holder) == static_cast<void*>(page))
    return pPage;
  return reinterpret_cast<CPDF_PageObjectHolder*>(holder);
}

// Recomputes the bounds by the object's real kind. A text object matches none of the branches and
// keeps the bounds it came with.
void CalcBounds(CPDF_PageObject* pObj) {
  if (CPDF_PathObject* pPath = pObj->AsPath())
    pPath->CalcBoundingBox();
  else if (CPDF_ImageObject* pImage = pObj->AsImage())
    pImage->CalcBoundingBox();
  else if (CPDF_ShadingObject* pShading = pObj->AsShading())
    pShading->CalcBoundingBox();
  else if (CPDF_FormObject* pForm = pObj->AsForm())
    pForm->CalcBoundingBox();
}

// Inserts the object at |index| of the chosen list (-1: behind |after|, or at the end
// when |after| is null); destroys it when it cannot.
void InsertObject(FPDF_PAGE page,
                  FPDF_PAGEOBJECTHOLDER holder,
                  FPDF_PAGEOBJECT page_obj,
                  int index,
                  bool use_index,
                  FPDF_PAGEOBJECT after,
                  int bNewStreamIfLast) {
  // The object must not be in any list when it arrives here, since it gets an owner of its own
  // just below. To move an object, take it out with FPDFPage_RemoveObjectFromHolder first.
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_obj);
  if (!pObj)
    return;
  // From here each early return destroys the object, which is how the insertion calls keep their
  // promise to take it over even when they fail. The caller must not use the handle after a failed
  // insertion.
  std::unique_ptr<CPDF_PageObject> owned(pObj);
  CPDF_Page* pPage = CheckedPage(page);
  if (!pPage)
    return;
  CPDF_PageObjectHolder* pHolder = ChooseHolder(page, pPage, holder);
  const int count = static_cast<int>(pHolder->GetPageObjectCount());
  int position = count;
  // The flag, not the value of index, selects this case: with use_index set, -1 is out of range
  // and the object is destroyed. In a list of 3 objects, 0 to 3 are accepted, 3 appends and 4 is
  // refused.
  if (use_index) {
    if (index < 0 || index > count)
      return;
    position = index;
  } else if (after) {
    // An object that is not in this very list gives a negative index, so an object of the page
    // cannot serve as the anchor in a form's list. An anchor at index 0 puts the new object at 1.
    const int after_index = pHolder->GetPageObjectIndex(CPDFPageObjectFromFPDFPageObject(after));
    if (after_index < 0)
      return;
    position = after_index + 1;
  }
  pObj->SetDirty(true);
  // Ownership passes to the list here and the smart pointer is empty afterwards. The raw pObj
  // stays usable for the two calls below because the list keeps the object alive.
  pHolder->InsertPageObjectAtIndex(static_cast<size_t>(position), std::move(owned));
  pHolder->AssignContentStream(pObj, bNewStreamIfLast != 0);
  CalcBounds(pObj);
}

}  // namespace

FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObject(FPDF_PAGE page,
                                                     FPDF_PAGEOBJECT page_obj,
                                                     int bNewStreamIfLast) {
  // With no index and no anchor the position stays at the object count, so the object is appended
  // to the page's own list and is drawn last, on top of the others.
  InsertObject(page, nullptr, page_obj, 0, false, nullptr, bNewStreamIfLast);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObjectAtIndex(FPDF_PAGE page,
                                                            FPDF_PAGEOBJECT page_obj,
                                                            int index,
                                                            int bNewStreamIfLast) {
  // The index counts positions before the insertion. Inserting at 1 into the list A, B gives A,
  // new, B.
  InsertObject(page, nullptr, page_obj, index, true, nullptr, bNewStreamIfLast);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObjectInHolder(FPDF_PAGE page,
                                                             FPDF_PAGEOBJECTHOLDER holder,
                                                             FPDF_PAGEOBJECT page_obj,
                                                             int bNewStreamIfLast) {
  InsertObject(page, holder, page_obj, 0, false, nullptr, bNewStreamIfLast);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObjectAtIndexInHolder(FPDF_PAGE page,
                                                                    FPDF_PAGEOBJECTHOLDER holder,
                                                                    FPDF_PAGEOBJECT page_obj,
                                                                    int index,
                                                                    int bNewStreamIfLast) {
  // The range is checked against the chosen holder's own count, so an index that fits the page's
  // list may be out of range for a form's.
  InsertObject(page, holder, page_obj, index, true, nullptr, bNewStreamIfLast);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObjectAfter(FPDF_PAGE page,
                                                          FPDF_PAGEOBJECTHOLDER holder,
                                                          FPDF_PAGEOBJECT page_obj,
                                                          FPDF_PAGEOBJECT after,
                                                          int bNewStreamIfLast) {
  // A null anchor falls through to the append case, while a non-null anchor that is missing from
  // the list destroys the object. The unused index 0 has no effect because use_index is false.
  InsertObject(page, holder, page_obj, 0, false, after, bNewStreamIfLast);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPage_GetObjectIndex(FPDF_PAGE page, FPDF_PAGEOBJECT page_obj) {
  // The null holder selects the page's own list, so an object that sits inside a form XObject is
  // not found by this call.
  return FPDFPage_GetObjectIndexInHolder(page, nullptr, page_obj);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPage_GetObjectIndexInHolder(FPDF_PAGE page,
                                                              FPDF_PAGEOBJECTHOLDER holder,
                                                              FPDF_PAGEOBJECT page_obj) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_obj);
  CPDF_Page* pPage = CheckedPage(page);
  if (!pObj || !pPage)
    return -1;
  // Only the chosen list is searched. The index is valid until the list changes, as an insertion
  // or removal before it shifts the object.
  return ChooseHolder(page, pPage, holder)->GetPageObjectIndex(pObj);
}

FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPage_GetObjectFromHolder(FPDF_PAGE page,
                                                                       FPDF_PAGEOBJECTHOLDER holder,
                                                                       int index) {
  CPDF_Page* pPage = CheckedPage(page);
  // A negative index has to be stopped here: converted to size_t, -1 would become the largest
  // possible value. The upper bound is left to GetPageObjectByIndex.
  if (!pPage || index < 0)
    return nullptr;
  // The list still owns the returned object. It may be handed to an insertion call only after it
  // was removed from its list.
  return FPDFPageObjectFromCPDFPageObject(
      ChooseHolder(page, pPage, holder)->GetPageObjectByIndex(static_cast<size_t>(index)));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_RemoveObjectFromHolder(FPDF_PAGE page,
                                                                    FPDF_PAGEOBJECTHOLDER holder,
                                                                    FPDF_PAGEOBJECT page_obj) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_obj);
  CPDF_Page* pPage = CheckedPage(page);
  if (!pObj || !pPage)
    return false;
  // On success the object has no owner but the caller, who either inserts it again, which hands it
  // over, or destroys it. On failure it stays with whoever owned it before.
  return ChooseHolder(page, pPage, holder)->RemovePageObject(pObj);
}

FPDF_EXPORT FPDF_PAGEOBJECTMARK FPDF_CALLCONV FPDFPageObj_FindMark(FPDF_PAGEOBJECT page_object,
                                                                   FPDF_BYTESTRING name) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_object);
  if (!pObj || !name)
    return nullptr;
  CPDF_ContentMarks* pMarks = pObj->GetContentMarks();
  // Done before the search because the handle returned may be used to change the mark. On a list
  // shared with other objects, such a change would reach them too. It happens even when no mark
  // matches.
  pMarks->Unshare();
  const ByteString tag(name);
  for (size_t i = 0; i < pMarks->CountItems(); ++i) {
    CPDF_ContentMarkItem* pItem = pMarks->GetItem(i);
    // Names are compared byte for byte and the lowest index wins, so later marks with the same
    // name are not reached through this call.
    if (pItem->GetName() == tag)
      return FPDFPageObjectMarkFromCPDFContentMarkItem(pItem);
  }
  return nullptr;
}

FPDF_EXPORT FPDF_PAGEOBJECTMARK FPDF_CALLCONV FPDFPageObj_AddMark(FPDF_PAGEOBJECT page_object,
                                                                  FPDF_BYTESTRING name) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_object);
  if (!pObj || !name)
    return nullptr;
  CPDF_ContentMarks* pMarks = pObj->GetContentMarks();
  // Without a list of its own, the object would pass the new mark on to each object sharing the
  // list.
  pMarks->Unshare();
  pMarks->AddMark(name);
  pObj->SetDirty(true);
  // AddMark appends, so the new mark is the last item: with 2 marks before, the count is now 3 and
  // the item is at index 2. A mark of the same name is not looked for, so repeated calls add
  // further marks.
  return FPDFPageObjectMarkFromCPDFContentMarkItem(pMarks->GetItem(pMarks->CountItems() - 1));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_HasClipPath(FPDF_PAGEOBJECT page_object) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_object);
  // HasRef must come first, as an object that was never clipped has no clip data to count paths
  // in.
  return pObj && pObj->m_ClipPath.HasRef() && pObj->m_ClipPath.GetPathCount() > 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_RemoveClipPath(FPDF_PAGEOBJECT page_object) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_object);
  if (!pObj)
    return false;
  // Only this object lets go of the clip data. Records made by FPDFPageObj_CopyClipPath and other
  // objects sharing it keep theirs.
  pObj->m_ClipPath.SetNull();
  // The content writer rewrites the object's stream only when it is marked changed.
  pObj->SetDirty(true);
  return true;
}

FPDF_EXPORT FPDF_CLIPPATH FPDF_CALLCONV FPDFPageObj_CopyClipPath(FPDF_PAGEOBJECT page_object) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_object);
  // Null is returned for a null object only. An unclipped object yields an empty record, and
  // giving that to FPDFPageObj_SetClipPath leaves the target unclipped, so copying a clip needs no
  // special case.
  if (!pObj)
    return nullptr;
  // The record is a clip path of its own that shares the object's data.
  return FPDFClipPathFromCPDFClipPath(new CPDF_ClipPath(pObj->m_ClipPath));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_SetClipPath(FPDF_PAGEOBJECT page_object,
                                                            FPDF_CLIPPATH clip_path) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_object);
  CPDF_ClipPath* pClip = CPDFClipPathFromFPDFClipPath(clip_path);
  if (!pObj || !pClip)
    return false;
  // The assignment shares the data and replaces the object's former clip instead of adding to it.
  // The record may be destroyed right afterwards, since the object holds its own reference.
  pObj->m_ClipPath = *pClip;
  pObj->SetDirty(true);
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_DestroyClipPath(FPDF_CLIPPATH* clipPath) {
  if (!clipPath || !*clipPath)
    return false;
  // Frees the record, not necessarily the clip data, which lives on while an object or another
  // record refers to it. Clearing the caller's handle makes a second call with the same variable
  // return false.
  delete CPDFClipPathFromFPDFClipPath(*clipPath);
  *clipPath = nullptr;
  return true;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_SetDashArray(FPDF_PAGEOBJECT page_object,
                                                             const float* dash_array,
                                                             int dash_count,
                                                             float phase) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(page_object);
  // A negative count is refused because it would put the end of the range before its start when
  // the vector is filled.
  if (!pObj || dash_count < 0)
    return false;
  std::vector<float> dashes;
  // A null array or a count of 0 leaves the vector empty, which sets a solid line. That is how a
  // dash pattern is removed, and it counts as success.
  if (dash_array && dash_count > 0)
    dashes.assign(dash_array, dash_array + dash_count);
  // The scale of 1 keeps the lengths as given: an array of 3 and 2 stays 3 on, 2 off.
  pObj->m_GraphState.SetLineDash(dashes, phase, 1.0f);
  pObj->SetDirty(true);
  return true;
}

FPDF_EXPORT FPDF_PAGEOBJECTHOLDER FPDF_CALLCONV FPDFFormObj_GetHolder(FPDF_PAGEOBJECT form_object) {
  CPDF_PageObject* pObj = CPDFPageObjectFromFPDFPageObject(form_object);
  CPDF_FormObject* pFormObj = pObj ? pObj->AsForm() : nullptr;
  if (!pFormObj || !pFormObj->form())
    return nullptr;
  // The pointer is brought to the CPDF_PageObjectHolder base before it becomes a handle, because
  // ChooseHolder casts the handle back to exactly that type. The form object keeps owning its
  // form, so the handle must not be used once that object is gone.
  CPDF_PageObjectHolder* pHolder = const_cast<CPDF_Form*>(pFormObj->form());
  return reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(pHolder);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_GenerateContent(FPDF_PAGE page, int bRegenerateForms) {
  return FPDFPage_GenerateHolderContent(page, nullptr, bRegenerateForms);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_GenerateHolderContent(FPDF_PAGE page,
                                                                   FPDF_PAGEOBJECTHOLDER holder,
                                                                   int bRegenerateForms) {
  CPDF_Page* pPage = CheckedPage(page);
  if (!pPage)
    return false;
  CPDF_PageObjectHolder* pHolder = ChooseHolder(page, pPage, holder);
  if (CPDF_Form* pForm = pHolder->AsForm()) {
    // This has to come before the generator is built, so that the generator works on the form as
    // this call leaves it. The parent is looked up from the given page, so the form should be one
    // that belongs to that page.
    ZuUnshareForm(ZuFindFormParent(pPage, pForm), pForm);
    CPDF_PageContentGenerator generator(pForm, bRegenerateForms != 0);
    generator.RegenerateFormContent(pForm);
    return true;
  }
  if (!pHolder->IsPage())
    return false;
  // True means that the generator ran, not that a stream changed. Changes made to objects reach
  // the page's streams here, which is why the setters above mark their object dirty.
  CPDF_PageContentGenerator generator(pHolder, bRegenerateForms != 0);
  generator.GenerateContent();
  return true;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPage_DropXObjectReferences(FPDF_PAGE page,
                                                             FPDF_PAGEOBJECTHOLDER holder,
                                                             int objnum) {
  CPDF_Page* pPage = CheckedPage(page);
  if (!pPage || objnum <= 0)
    return 0;
  CPDF_Dictionary* resources = ChooseHolder(page, pPage, holder)->GetResources();
  RetainPtr<CPDF_Dictionary> xobjects =
      resources ? resources->GetMutableDictFor("XObject") : nullptr;
  if (!xobjects)
    return 0;
  int dropped = 0;
  // GetKeys returns a separate list of names, so entries can be removed while looping. The loop
  // runs on after a match because several names may refer to the same object.
  for (const ByteString& key : xobjects->GetKeys()) {
    const CPDF_Object* value = xobjects->GetObjectFor(key);
    const CPDF_Reference* reference = value ? value->AsReference() : nullptr;
    // Only indirect references can match, and the generation number plays no part. The check for
    // objnum above 0 keeps the conversion to unsigned from wrapping.
    if (reference && reference->GetRefObjNum() == static_cast<uint32_t>(objnum)) {
      xobjects->RemoveFor(key);
      ++dropped;
    }
  }
  return dropped;
}

namespace {

// A missing /XObject dictionary is not created, so null covers a failed page check, a holder
// without resources and resources without that dictionary alike.
RetainPtr<CPDF_Dictionary> XObjectsOf(FPDF_PAGE page, FPDF_PAGEOBJECTHOLDER holder) {
  CPDF_Page* pPage = CheckedPage(page);
  if (!pPage)
    return nullptr;
  CPDF_Dictionary* resources = ChooseHolder(page, pPage, holder)->GetResources();
  return resources ? resources->GetMutableDictFor("XObject") : nullptr;
}

// Callers must pass a number above 0, since -1 would turn into 4294967295 in the comparison. A
// null or direct value refers to nothing and gives false.
bool RefersTo(const CPDF_Object* value, int objnum) {
  const CPDF_Reference* reference = value ? value->AsReference() : nullptr;
  return reference && reference->GetRefObjNum() == static_cast<uint32_t>(objnum);
}

}  // namespace

FPDF_EXPORT unsigned long FPDF_CALLCONV
FPDFPage_GetXObjectReferenceName(FPDF_PAGE page,
                                 FPDF_PAGEOBJECTHOLDER holder,
                                 int objnum,
                                 char* buffer,
                                 unsigned long length) {
  RetainPtr<CPDF_Dictionary> xobjects = objnum > 0 ? XObjectsOf(page, holder) : nullptr;
  if (!xobjects)
    return 0;
  for (const ByteString& key : xobjects->GetKeys()) {
    if (!RefersTo(xobjects->GetObjectFor(key), objnum))
      continue;
    // The terminating NUL is counted: the name FXX12 needs 6 bytes. A caller can ask with a null
    // buffer first and then call again with that length. A buffer that is too short is left
    // untouched, so success shows only in comparing the result with the length passed.
    const unsigned long needed = static_cast<unsigned long>(key.GetLength()) + 1;
    if (buffer && length >= needed)
      memcpy(buffer, key.c_str(), needed);
    return needed;
  }
  return 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_SetXObjectReferenceName(FPDF_PAGE page,
                                                                     FPDF_PAGEOBJECTHOLDER holder,
                                                                     int objnum,
                                                                     FPDF_BYTESTRING name) {
  // The null test stands before the dereference of name, and an empty name would make an unusable
  // key. In each of these cases the dictionary is not even looked up.
  RetainPtr<CPDF_Dictionary> xobjects =
      objnum > 0 && name && *name ? XObjectsOf(page, holder) : nullptr;
  CPDF_Page* pPage = CheckedPage(page);
  if (!xobjects || !pPage)
    return false;
  const ByteString wanted(name);
  // With FXX1 and FXX3 both referring to object 12 and Logo wanted, both are removed and Logo
  // alone refers to 12 afterwards. Content already written under a removed name no longer finds
  // the object until it is generated anew.
  for (const ByteString& key : xobjects->GetKeys())
    if (key != wanted && RefersTo(xobjects->GetObjectFor(key), objnum))
      xobjects->RemoveFor(key);
  // Written even if the name already refers to the object. Whatever else the name stood for is
  // replaced, and no earlier name for the object is required.
  xobjects->SetNewFor<CPDF_Reference>(wanted, pPage->GetDocument(), static_cast<uint32_t>(objnum));
  return true;
}

namespace {

// A name the content writer gives out for category letter |letter|: "FX", the letter, digits.
bool IsWriterResourceName(const ByteString& name, char letter) {
  // At least one digit is required, so FXE alone fails. For letter F, FXF12 passes, while FXE12
  // and FXF1a do not. The length test also guards the three index reads after it.
  if (name.GetLength() < 4 || name[0] != 'F' || name[1] != 'X' || name[2] != letter)
    return false;
  for (size_t i = 3; i < name.GetLength(); ++i) {
    if (name[i] < '0' || name[i] > '9')
      return false;
  }
  return true;
}

// Every name token of a content stream's bytes (a name inside a string counts as well: what
// is counted is kept).
void CollectNames(pdfium::span<const uint8_t> data, std::set<ByteString>* names) {
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] != '/')
      continue;
    // A name ends at white space or a delimiter. In "/FXX1 Do" the end is at offset 5 and the name
    // is the 4 bytes from offset 1.
    size_t end = i + 1;
    while (end < data.size() && !PDFCharIsWhitespace(data[end]) && !PDFCharIsDelimiter(data[end]))
      ++end;
    // Dictionary keys are held decoded, so the token must be decoded to compare equal: FX#581 in
    // the content is the key FXX1. Otherwise an entry in use would look unused.
    names->insert(PDF_NameDecode(ByteStringView(data.subspan(i + 1, end - i - 1))));
    // The loop's own step then lands on the end position. In "/A/B" that is the second slash,
    // which would be missed if the scan skipped past it.
    i = end - 1;
  }
}

void CollectStreamNames(const CPDF_Object* object, std::set<ByteString>* names) {
  const CPDF_Stream* stream = object ? object->AsStream() : nullptr;
  if (!stream)
    return;
  auto access = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  // The filters have to be undone first, as names cannot be found in compressed bytes.
  access->LoadAllDataFiltered();
  CollectNames(access->GetSpan(), names);
}

void CollectContentNames(const CPDF_Dictionary* page_dict, std::set<ByteString>* names) {
  // Contents may be one stream or an array of streams, directly or by reference. A page without it
  // draws nothing and adds no names.
  const CPDF_Object* contents = page_dict ? page_dict->GetDirectObjectFor("Contents") : nullptr;
  if (!contents)
    return;
  if (const CPDF_Array* array = contents->AsArray()) {
    for (size_t i = 0; i < array->size(); ++i)
      CollectStreamNames(array->GetDirectObjectAt(i), names);
    return;
  }
  CollectStreamNames(contents, names);
}

// The resources a page dictionary draws with: its own or the nearest ancestor's.
const CPDF_Dictionary* EffectiveResources(const CPDF_Dictionary* page_dict) {
  // The depth limit ends the walk when damaged Parent links form a loop. The first dictionary
  // found wins even if it is empty, because a page's own resources replace inherited ones and are
  // not merged with them.
  for (int depth = 0; page_dict && depth < 64; ++depth) {
    if (const CPDF_Dictionary* resources = page_dict->GetDictFor("Resources"))
      return resources;
    page_dict = page_dict->GetDictFor("Parent");
  }
  return nullptr;
}

}  // namespace

namespace {

// Each resource category is paired with the third letter of the writer's names in it. As the
// letters differ, a name of one category cannot match another, which lets the removal below keep
// one set of names for all three.
const struct {
  const char* category;
  char letter;
} kWriterCategories[] = {{"Font", 'F'}, {"ExtGState", 'E'}, {"XObject", 'X'}};

}  // namespace

// A cheap test that spares the caller from decoding content streams. Null resources count as
// having no such entries.
bool ZuHasWriterEntries(const CPDF_Dictionary* resources) {
  for (const auto& category : kWriterCategories) {
    const CPDF_Dictionary* list = resources ? resources->GetDictFor(category.category) : nullptr;
    if (!list)
      continue;
    for (const ByteString& key : list->GetKeys()) {
      if (IsWriterResourceName(key, category.letter))
        return true;
    }
  }
  return false;
}

void ZuCollectContentNames(const CPDF_Dictionary* page_dict, std::set<ByteString>* names) {
  CollectContentNames(page_dict, names);
}

int ZuDropUnusedWriterEntries(CPDF_Dictionary* resources,
                              const std::vector<CPDF_Page*>& members,
                              std::vector<int>* objnums,
                              std::vector<ZuDroppedWriterEntry>* record) {
  // Without a writer's entry there is nothing to look for in the content.
  if (!resources || members.empty() || !ZuHasWriterEntries(resources))
    return 0;
  std::set<ByteString> used;
  // The names come from the streams in the page dictionaries, not from the object lists, so
  // changed pages need their content generated before this call. The members must be all pages
  // drawing with these resources, or entries another page needs would be dropped.
  for (CPDF_Page* page : members)
    CollectContentNames(page->GetDict(), &used);
  return ZuDropWriterEntriesNotIn(resources, used, members, objnums, record);
}

// Resources must not be null here, unlike in ZuDropUnusedWriterEntries. The used set must be
// complete for all users of the dictionary, since a writer's name missing from it is removed
// without further checks.
int ZuDropWriterEntriesNotIn(CPDF_Dictionary* resources,
                             const std::set<ByteString>& used,
                             const std::vector<CPDF_Page*>& loaded,
                             std::vector<int>* objnums,
                             std::vector<ZuDroppedWriterEntry>* record) {
  int dropped = 0;
  std::set<ByteString> forgotten;
  for (const auto& category : kWriterCategories) {
    RetainPtr<CPDF_Dictionary> list = resources->GetMutableDictFor(category.category);
    if (!list)
      continue;
    bool emptied = false;
    for (const ByteString& key : list->GetKeys()) {
      if (!IsWriterResourceName(key, category.letter) || used.count(key))
        continue;
      const CPDF_Object* value = list->GetObjectFor(key);
      const CPDF_Reference* reference = value ? value->AsReference() : nullptr;
      // One number is added per removed entry, with 0 for an entry that was not a reference. It
      // has to be read before the removal, which takes the value out of the dictionary.
      if (objnums)
        objnums->push_back(reference ? static_cast<int>(reference->GetRefObjNum()) : 0);
      RetainPtr<CPDF_Object> removed = list->RemoveFor(key);
      // The record keeps the resources, the list and the removed value alive, so an entry can be
      // put back later. The final flag is false for a single entry and true for a whole list taken
      // out.
      if (record)
        record->push_back({pdfium::WrapRetain(resources), list, category.category, key,
                           std::move(removed), false});
      forgotten.insert(key);
      ++dropped;
      emptied = true;
    }
    // A list the writer's entries were all of goes with them.
    if (emptied && list->size() == 0 &&
        !resources->GetObjectFor(category.category)->IsReference()) {
      resources->RemoveFor(category.category);
      if (record)
        record->push_back(
            {pdfium::WrapRetain(resources), list, category.category, ByteString(), nullptr, true});
    }
  }
  if (!forgotten.empty()) {
    // Each loaded page is told the removed names, so that its writer does not go on using a name
    // that no longer has an entry.
    for (CPDF_Page* page : loaded)
      page->ZuForgetResourceNames(forgotten);
  }
  return dropped;
}

const CPDF_Dictionary* ZuEffectiveResources(const CPDF_Dictionary* page_dict) {
  return EffectiveResources(page_dict);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFPage_ZuDropUnusedWriterResources(FPDF_DOCUMENT document,
                                                                   FPDF_PAGE* pages,
                                                                   int count,
                                                                   int* objnums,
                                                                   int max) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !pages || count <= 0)
    return 0;
  // The loaded pages by the resources they draw with.
  std::map<CPDF_Dictionary*, std::vector<CPDF_Page*>> groups;
  bool maybe_shared = false;
  std::set<CPDF_Page*> seen;
  for (int i = 0; i < count; ++i) {
    CPDF_Page* page = CheckedPage(pages[i]);
    // Pages of another document and repeated handles are skipped. A page counted twice would upset
    // the comparison of group size and user count below.
    if (!page || page->GetDocument() != doc || !seen.insert(page).second)
      continue;
    CPDF_Dictionary* resources = page->GetResources();
    if (!resources || !page->GetDict())
      continue;
    groups[resources].push_back(page);
    // Resources written into the page dictionary itself are the page's alone.
    if (page->GetDict()->GetObjectFor("Resources") != resources)
      maybe_shared = true;
  }
  // How many pages of the document draw with each resources dictionary.
  std::map<const CPDF_Dictionary*, size_t> users;
  if (maybe_shared) {
    for (int i = 0; i < doc->GetPageCount(); ++i)
      ++users[EffectiveResources(doc->GetPageDictionary(i))];
  }
  std::vector<int> numbers;
  int dropped = 0;
  for (const auto& group : groups) {
    CPDF_Dictionary* resources = group.first;
    const std::vector<CPDF_Page*>& members = group.second;
    // If three pages inherit one dictionary and two of them are loaded, the counts are 3 and 2 and
    // the group is left alone, because the third page's names were not collected. Dictionaries
    // held directly by the page skip the count, which may not have been made.
    if (members.front()->GetDict()->GetObjectFor("Resources") != resources &&
        users[resources] != members.size()) {
      continue;
    }
    dropped += ZuDropUnusedWriterEntries(resources, members, &numbers, nullptr);
  }
  // The result can exceed max: with 5 entries removed and max 3, three numbers are stored and 5 is
  // returned. Storing stops at the smaller of the two counts, and a null array stores nothing.
  for (int i = 0; objnums && i < max && i < static_cast<int>(numbers.size()); ++i)
    objnums[i] = numbers[i];
  return dropped;
}
