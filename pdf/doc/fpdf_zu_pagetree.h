// Page-tree edits beyond the engine's FPDFPage_New and FPDFPage_Delete (public/fpdf_edit.h):
// unlinking a page so that it can come back, relinking it, and moving a page. Every edit
// goes through the document's XFA context when it has one, which keeps its page cache in
// step. Every call is made under the document model's engine lock.

#ifndef PDF_DOC_FPDF_ZU_PAGETREE_H_
#define PDF_DOC_FPDF_ZU_PAGETREE_H_

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// Record of a page unlinked by FPDFPage_DeleteAndKeepRemnants(): the object number of its
// dictionary, which stays in the document. Freed by a successful FPDFPage_Reattach().
typedef struct fpdf_removedpage_t__* FPDF_REMOVEDPAGE;

// Unlinks the page at |page_index| from the page tree, its inherited attributes written
// into its dictionary. 1 and the record in |*removed| on success; 0 when the document or
// |removed| is null or the unlink failed (|*removed| untouched).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_DeleteAndKeepRemnants(FPDF_DOCUMENT document,
                                                                   int page_index,
                                                                   FPDF_REMOVEDPAGE* removed);

// Links the kept page in at |page_index| (0 to the page count). 1 on success: the record
// is freed and |*removed| set to null; 0 when a pointer or the record is null or the
// relink failed (the record stays with the caller).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_Reattach(FPDF_DOCUMENT document,
                                                      int page_index,
                                                      FPDF_REMOVEDPAGE* removed);

// Frees a record that will not be reattached: the page stays out of the page tree for good.
// Sets |*removed| to null. 1 on success; 0 when |removed| or the record is null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_FreeRemovedPageRecord(FPDF_REMOVEDPAGE* removed);

// Moves the page at |from| before the page that stands at |to| (|to| equal to the page
// count moves it to the end). 1 on success, also without change when |to| is |from| or
// |from| + 1; 0 on a bad index or failure.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_Move(FPDF_DOCUMENT document, int from, int to);

// A page dictionary the page tree lists twice or more is one page to a reader at every
// listing, and must be one to every edit: each later listing gets a copy of the dictionary
// of its own. Returns the number of copies made (0 for a null document or an XFA one).
FPDF_EXPORT int FPDF_CALLCONV FPDF_SeparateRepeatedPages(FPDF_DOCUMENT document);

// A damaged page tree that yields no page, in a file that holds page dictionaries ("Type"
// "Page"): the root's "Pages" gets them all as its kids, in object-number order, each keeping
// what it inherited. Returns the number of pages of the new tree; 0 when the tree yields a
// page already, the file holds none, or for a null document or an XFA one.
FPDF_EXPORT int FPDF_CALLCONV FPDF_RebuildPageTree(FPDF_DOCUMENT document);

// A page tree that reaches one of its nodes twice (it loops, or a branch is listed twice, or
// two branches share one "Kids" array), which readers show as the pages their walk finds (a
// kid that leads back up is left out, a branch listed twice is walked each time): rebuilt as
// those pages in their order, each a kid of the root keeping what it inherited, a page found
// again a copy of its own. Returns the number of pages of the new tree; 0 for a sound tree, a
// null document, a document with a form environment or an XFA context, or a walk too long.
FPDF_EXPORT int FPDF_CALLCONV FPDF_RepairPageTree(FPDF_DOCUMENT document);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_PAGETREE_H_
