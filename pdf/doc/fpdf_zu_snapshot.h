// Content snapshots: the decoded bytes of a page's content streams and of the form
// XObjects drawn from them, kept compressed, so that a later call can write exactly those
// bytes back (the undo commands of page-text edits). Every call is made under the engine
// lock.

#ifndef PDF_DOC_FPDF_ZU_SNAPSHOT_H_
#define PDF_DOC_FPDF_ZU_SNAPSHOT_H_

#include <stdint.h>

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fpdf_contentsnapshot_t__* FPDF_CONTENTSNAPSHOT;

// A new snapshot of the page's content streams and, unless |bPageStreamsOnly|, of the
// form XObjects met on the page's object list, with one reference for the caller; null
// for a handle that is not a loaded page.
FPDF_EXPORT FPDF_CONTENTSNAPSHOT FPDF_CALLCONV FPDFPage_SaveContentSnapshot(FPDF_PAGE page,
                                                                            int bPageStreamsOnly);

// Writes the snapshot's bytes back into the page's stored content streams and forms
// (unencoded). The loaded page no longer matches its stored content afterwards: close it
// and load it again. 1 on success; 0 for a null snapshot or a handle that is not a page.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_RestoreContentSnapshot(FPDF_PAGE page,
                                                                    FPDF_CONTENTSNAPSHOT snapshot);

// Reads the page's stored content streams anew into the loaded page: its page objects are
// replaced by those the stored content gives (handles of the old ones become invalid, and
// text pages of the page must be built again). 1 on success; 0 for a handle that is not a
// loaded page.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_ReloadContent(FPDF_PAGE page);
// Drops the caller's reference of |*snapshot| (when not null) and sets it to null.
// 1, or 0 for a null pointer.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ReleaseContentSnapshot(FPDF_CONTENTSNAPSHOT* snapshot);

// The packed size of the whole snapshot in bytes; 0 for null.
FPDF_EXPORT uint64_t FPDF_CALLCONV FPDFContentSnapshot_GetSize(FPDF_CONTENTSNAPSHOT snapshot);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_SNAPSHOT_H_
