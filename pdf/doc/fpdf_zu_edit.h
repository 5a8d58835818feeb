// Page objects: insertion into a page or a form XObject's object list, lookup,
// removal, marks, clip paths, dashes and content generation. The engine's own
// page-object calls (public/fpdf_edit.h) are used beside these. Every call is made
// under the document model's engine lock.
//
// Holders: a null holder, or a holder equal to the page handle, means the page's own
// object list. A list owns the objects in it; an insertion call takes its object over
// and destroys it when it cannot insert it.

#ifndef PDF_DOC_FPDF_ZU_EDIT_H_
#define PDF_DOC_FPDF_ZU_EDIT_H_

#include "fpdf_edit.h"
#include "fpdf_transformpage.h"
#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fpdf_pageobjectholder_t__* FPDF_PAGEOBJECTHOLDER;

// Inserts |page_obj| before position |index| (0 to count) of the page's list.
// Destroys the object when the page check fails or |index| is out of range.
FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObjectAtIndex(FPDF_PAGE page,
                                                            FPDF_PAGEOBJECT page_obj,
                                                            int index,
                                                            int bNewStreamIfLast);

// Appends |page_obj| to the holder's list; destroys it when the page check fails.
FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObjectInHolder(FPDF_PAGE page,
                                                             FPDF_PAGEOBJECTHOLDER holder,
                                                             FPDF_PAGEOBJECT page_obj,
                                                             int bNewStreamIfLast);

// Inserts |page_obj| before position |index| (0 to count) of the holder's list;
// destroys it when the page check fails or |index| is out of range.
FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObjectAtIndexInHolder(FPDF_PAGE page,
                                                                    FPDF_PAGEOBJECTHOLDER holder,
                                                                    FPDF_PAGEOBJECT page_obj,
                                                                    int index,
                                                                    int bNewStreamIfLast);

// Inserts |page_obj| right behind |after| in the holder's list (appends for a null
// |after|); destroys it when the page check fails or |after| is not in the list.
FPDF_EXPORT void FPDF_CALLCONV FPDFPage_InsertObjectAfter(FPDF_PAGE page,
                                                          FPDF_PAGEOBJECTHOLDER holder,
                                                          FPDF_PAGEOBJECT page_obj,
                                                          FPDF_PAGEOBJECT after,
                                                          int bNewStreamIfLast);

// Position of |page_obj| in the page's list; -1 for a null object, a failed page
// check or an object not in the list.
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_GetObjectIndex(FPDF_PAGE page, FPDF_PAGEOBJECT page_obj);

// Position of |page_obj| in the holder's list; -1 on failure.
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_GetObjectIndexInHolder(FPDF_PAGE page,
                                                              FPDF_PAGEOBJECTHOLDER holder,
                                                              FPDF_PAGEOBJECT page_obj);

// Object at |index| of the holder's list; null on a failed page check or an index
// out of range.
FPDF_EXPORT FPDF_PAGEOBJECT FPDF_CALLCONV FPDFPage_GetObjectFromHolder(FPDF_PAGE page,
                                                                       FPDF_PAGEOBJECTHOLDER holder,
                                                                       int index);

// Takes |page_obj| out of the holder's list without destroying it; the caller owns
// it then. 1 on success; 0 for a null object, a failed page check or an object not in
// the list.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_RemoveObjectFromHolder(FPDF_PAGE page,
                                                                    FPDF_PAGEOBJECTHOLDER holder,
                                                                    FPDF_PAGEOBJECT page_obj);

// The object's first mark item named |name|, after giving the object its own copy of
// a shared mark list; null when either argument is null or there is none.
FPDF_EXPORT FPDF_PAGEOBJECTMARK FPDF_CALLCONV FPDFPageObj_FindMark(FPDF_PAGEOBJECT page_object,
                                                                   FPDF_BYTESTRING name);

// 1 when the object is clipped by at least one path (text clipping alone does not
// count); 0 otherwise.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_HasClipPath(FPDF_PAGEOBJECT page_object);

// Removes the object's clip path and marks the object changed, so that the next content
// generation writes it. 1 on success, also when it had none; 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_RemoveClipPath(FPDF_PAGEOBJECT page_object);

// A new caller-owned record sharing the object's clip path as it is now (empty when
// the object has none), freed with FPDF_DestroyClipPath(); null for null.
FPDF_EXPORT FPDF_CLIPPATH FPDF_CALLCONV FPDFPageObj_CopyClipPath(FPDF_PAGEOBJECT page_object);

// Gives the object the record's clip path (shared; the record stays the caller's) and marks
// the object changed. 1 on success; 0 when either is null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPageObj_SetClipPath(FPDF_PAGEOBJECT page_object,
                                                            FPDF_CLIPPATH clip_path);

// The list of a form object's XObject; null for null or an object of another kind.
FPDF_EXPORT FPDF_PAGEOBJECTHOLDER FPDF_CALLCONV FPDFFormObj_GetHolder(FPDF_PAGEOBJECT form_object);

// Writes the changed content of the holder's list: the changed streams of a page, or
// the whole stream of a form XObject. 1 on success; 0 on a failed page check or a
// holder that is neither a page nor a form XObject.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_GenerateHolderContent(FPDF_PAGE page,
                                                                   FPDF_PAGEOBJECTHOLDER holder,
                                                                   int bRegenerateForms);

// Removes from the holder's resources (its /XObject dictionary) every name that refers to
// object |objnum|: an image whose streams were taken out of the document leaves no reference
// to them behind. The number of names removed; 0 on a failed page check.
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_DropXObjectReferences(FPDF_PAGE page,
                                                             FPDF_PAGEOBJECTHOLDER holder,
                                                             int objnum);

// The name under which the holder's resources (its /XObject dictionary) refer to object
// |objnum|, NUL-terminated into |buffer| when |length| suffices; the length it needs, 0 when
// no name refers to it or the page check fails.
FPDF_EXPORT unsigned long FPDF_CALLCONV
FPDFPage_GetXObjectReferenceName(FPDF_PAGE page,
                                 FPDF_PAGEOBJECTHOLDER holder,
                                 int objnum,
                                 char* buffer,
                                 unsigned long length);

// Makes |name| the one name of the holder's resources that refers to object |objnum| (other
// names referring to it are removed; an object |name| referred to before is no longer named).
// Content written afterwards draws the object under that name. 1 on success; 0 for a failed
// page check, a holder without /XObject resources, an empty name or a number below 1.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_SetXObjectReferenceName(FPDF_PAGE page,
                                                                     FPDF_PAGEOBJECTHOLDER holder,
                                                                     int objnum,
                                                                     FPDF_BYTESTRING name);

// Takes out of the resources of the loaded |pages| the entries that the content writer made
// (the names "FX" with the category's letter and a number under /Font, /ExtGState and
// /XObject) that no content stream of a page drawing with those resources names any more,
// and lets the pages' writers forget them. Resources that a page outside |pages| draws with
// as well stay as they are. The object numbers the removed entries referred to go to
// |objnums| (the first |max| of them). The number of entries removed.
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_ZuDropUnusedWriterResources(FPDF_DOCUMENT document,
                                                                   FPDF_PAGE* pages,
                                                                   int count,
                                                                   int* objnums,
                                                                   int max);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_EDIT_H_
