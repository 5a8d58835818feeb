// What a saved file must hold before it takes the place of the original: every page the
// document could load, and every object the document could read that the file names.

#ifndef PDF_DOC_FPDF_ZU_SAVECHECK_H_
#define PDF_DOC_FPDF_ZU_SAVECHECK_H_

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// The number of pages of |document|'s page tree whose page dictionary can be read, and in
// |*listed| (when given) the number of pages the tree lists; 0 for null. Both count the
// file's own page tree, also of an XFA form, whose pages a reader of the form replaces.
FPDF_EXPORT int FPDF_CALLCONV FPDF_CountLoadablePages(FPDF_DOCUMENT document, int* listed);

// The same count for the |count| pages from index |start| on (as many of them as the tree
// lists), so that a long tree can be counted in steps; |*listed| is the whole tree's.
FPDF_EXPORT int FPDF_CALLCONV FPDF_CountLoadablePagesInRange(FPDF_DOCUMENT document,
                                                             int start,
                                                             int count,
                                                             int* listed);

// The number of objects that |written| names (from its trailer on, through every array,
// dictionary and stream dictionary) but does not hold, while |source| holds them under the
// same number: what a save of |source| into |written| lost. 0 when either is null. An object
// that |written|'s cross-reference table lists counts as held: the two tables are compared,
// and |written| is read whole only when |source| holds an object that the table leaves out.
FPDF_EXPORT int FPDF_CALLCONV FPDF_CountLostObjects(FPDF_DOCUMENT written, FPDF_DOCUMENT source);

// The numbers of the objects of |document| that nothing reaches from its trailer, catalog,
// information dictionary or encryption (object and cross-reference streams left aside): what
// an edit left behind. The first |max| of them go to |objnums|; their total count, 0 for null.
// Every object of the file is read.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuFindUnreachableObjects(FPDF_DOCUMENT document,
                                                            int* objnums,
                                                            int max);

// 1 when |document|'s encryption gives its attachments a crypt filter of their own ("EFF"
// other than "StmF"): their streams are kept encrypted as they are, under their own object
// numbers, by the engine's save; 0 otherwise.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ZuHasOwnAttachmentFilter(FPDF_DOCUMENT document);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_SAVECHECK_H_
