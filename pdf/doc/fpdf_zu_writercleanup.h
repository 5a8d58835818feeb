// The cleanup of the content writer's unused resource entries page by page, within the same
// loop that writes the pages: what a run's earlier content drew with (fonts, graphics states,
// pictures) goes out of each page's resources as the page is written, instead of in a later
// loop that loads every page again. Every call is made under the engine lock.

#ifndef PDF_DOC_FPDF_ZU_WRITERCLEANUP_H_
#define PDF_DOC_FPDF_ZU_WRITERCLEANUP_H_

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fpdf_zu_writercleanup_t__* FPDF_ZUWRITERCLEANUP;

// A cleanup for |document|: how many pages draw with each resources dictionary is counted
// here, once (the pages' order and resources must not change while it is used). Null for a
// null document.
FPDF_EXPORT FPDF_ZUWRITERCLEANUP FPDF_CALLCONV FPDF_ZuBeginWriterCleanup(FPDF_DOCUMENT document);

// Takes out of the resources of the loaded |page| the writer's entries that its content no
// longer names, as FPDFPage_ZuDropUnusedWriterResources does for one page, and keeps what
// it took for FPDF_ZuRevertWriterCleanup. Resources other pages draw with as well are only
// noted with the names the page's content holds: FPDF_ZuFinishWriterCleanup takes their
// entries out. The number of entries taken out; -1 for a page of another document.
FPDF_EXPORT int FPDF_CALLCONV FPDFPage_ZuCleanUpWriterResources(FPDF_ZUWRITERCLEANUP cleanup,
                                                                FPDF_PAGE page);

// Takes out of the resources several pages draw with, noted by
// FPDFPage_ZuCleanUpWriterResources, the writer's entries that no content of those pages
// names (the content of the pages not seen by the cleanup is read here); the loaded pages
// |loaded| (|count| of them) that draw with them forget those names. Kept for
// FPDF_ZuRevertWriterCleanup too. The number of entries taken out; 0 for null.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuFinishWriterCleanup(FPDF_ZUWRITERCLEANUP cleanup,
                                                         FPDF_PAGE* loaded,
                                                         int count);

// Puts back, in reverse order, every entry the cleanup took out (a run cancelled: its pages'
// content is put back as well). 1; 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ZuRevertWriterCleanup(FPDF_ZUWRITERCLEANUP cleanup);

// The object numbers the entries taken out referred to (0 for direct ones), the first |max|
// of them to |objnums|; their total count.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuWriterCleanupObjects(FPDF_ZUWRITERCLEANUP cleanup,
                                                          int* objnums,
                                                          int max);

// Once the cleanup took entries out, reads up to |max_objects| more of the document's
// objects from the file, so that FPDF_ZuDeleteUnreferencedObjects, which needs every object
// read, finds them read: called between the pages of the run, that reading is spread over
// it. 1 while objects remain unread; 0 when all are (or nothing was taken out yet).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ZuWriterCleanupReadAhead(FPDF_ZUWRITERCLEANUP cleanup,
                                                                  int max_objects);

// Frees the cleanup (null does nothing); what it took out stays out.
FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuEndWriterCleanup(FPDF_ZUWRITERCLEANUP cleanup);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_WRITERCLEANUP_H_
