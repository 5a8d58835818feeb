// Outline editing beside the engine's outline calls (public/fpdf_doc.h: the first child,
// next sibling, title, destination and action of an item keep the engine's behaviour):
// creating, moving and deleting items (for good or with a way back), opening and closing
// them with their "Count" kept up to date, and their title, colour, style and target.
// Every call is made under the document model's engine lock.
//
// FPDF_BOOKMARK is an outline item dictionary owned by the document. The target calls
// work on any dictionary with "Dest" and "A" entries: the link side menu applies them to
// link annotations. A null parent stands for the outline root; a null sibling appends
// the item as the last child whatever |insert_after| says.

#ifndef PDF_DOC_FPDF_ZU_BOOKMARK_H_
#define PDF_DOC_FPDF_ZU_BOOKMARK_H_

#include "fpdf_doc.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_objstore.h"

#ifdef __cplusplus
extern "C" {
#endif

// Target kinds of bookmarks and links. "Dest" wins over "A".
#define FPDF_TARGET_NONE 0
#define FPDF_TARGET_DEST 1       // an explicit destination in "Dest"
#define FPDF_TARGET_NAMEDDEST 2  // "Dest" names a destination (a name or string)
#define FPDF_TARGET_ACTION 3     // no "Dest", "A" is an action dictionary

// Tree ----------------------------------------------------------------------------------

// The item's parent item; null for a top-level item, without a catalog or outline root.
FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_GetParent(FPDF_DOCUMENT document,
                                                               FPDF_BOOKMARK bookmark);

// 1 when |bookmark| is an item of the document's outline now (reached from the outline root);
// 0 for an item that was deleted, one of another document, or null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_IsInOutline(FPDF_DOCUMENT document,
                                                             FPDF_BOOKMARK bookmark);

// A hold on the item's dictionary (see FPDF_ZU_HOLD), released with FPDF_ZuReleaseHold();
// null for null.
FPDF_EXPORT FPDF_ZU_HOLD FPDF_CALLCONV FPDFBookmark_Hold(FPDF_BOOKMARK bookmark);

// Creates an item titled |title| (UTF-16LE, |title_len| bytes, both non-zero) under
// |parent|, before or after |sibling|; makes the outline root when the document has none.
// The new item, or null (a sibling of another parent, no catalog, an empty title).
FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_Create(FPDF_DOCUMENT document,
                                                            FPDF_WIDESTRING title,
                                                            unsigned long title_len,
                                                            FPDF_BOOKMARK parent,
                                                            FPDF_BOOKMARK sibling,
                                                            int insert_after);

// Moves the item with its subtree to the new place. 1 on success; 0 for a place under
// the item itself or one of its descendants, a sibling of another parent or an item
// outside the tree (nothing changes then).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_Move(FPDF_DOCUMENT document,
                                                      FPDF_BOOKMARK bookmark,
                                                      FPDF_BOOKMARK parent,
                                                      FPDF_BOOKMARK sibling,
                                                      int insert_after);

// Unlinks the item and deletes its object for good (its number stays marked deleted).
// 1 on success, 0 for an item outside the tree.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_Delete(FPDF_DOCUMENT document,
                                                        FPDF_BOOKMARK bookmark);

// Unlinks the item and removes its object keeping it for FPDFBookmark_Restore(); the item
// keeps its children, title and target. 1 and the new record in |*removed|; 0 when
// nothing was removed.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_DeleteRestorable(FPDF_DOCUMENT document,
                                                                  FPDF_BOOKMARK bookmark,
                                                                  FPDF_REMOVEDOBJECT* removed);

// Brings the record's item back and links it at the given place; frees the record and
// sets |*removed| to null. The item, or null when a pointer or the record is null or the
// store refuses the restore (the record is then left as it was).
FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_Restore(FPDF_DOCUMENT document,
                                                             FPDF_BOOKMARK parent,
                                                             FPDF_BOOKMARK sibling,
                                                             int insert_after,
                                                             FPDF_REMOVEDOBJECT* removed);

// What a removal record costs in memory: 12 bytes, 0 for null.
FPDF_EXPORT int FPDF_CALLCONV FPDFBookmark_GetRemovedObjectSize(FPDF_REMOVEDOBJECT removed);

// 1 when the item is open ("Count" absent or not negative; also for null), else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_IsOpen(FPDF_BOOKMARK bookmark);

// Opens or closes the item (an item without "Count" stays open) and recomputes the
// "Count" of its parent.
FPDF_EXPORT void FPDF_CALLCONV FPDFBookmark_SetOpen(FPDF_DOCUMENT document,
                                                    FPDF_BOOKMARK bookmark,
                                                    int open);

// Item data ------------------------------------------------------------------------------

// Writes "Title" (UTF-16LE, |title_len| bytes; empty for null or 0).
FPDF_EXPORT void FPDF_CALLCONV FPDFBookmark_SetTitle(FPDF_BOOKMARK bookmark,
                                                     FPDF_WIDESTRING title,
                                                     unsigned long title_len);

// The colour "C" as fractions (black without "C"). 1 when all pointers are given, else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_GetColor(FPDF_BOOKMARK bookmark,
                                                          float* red,
                                                          float* green,
                                                          float* blue);
FPDF_EXPORT void FPDF_CALLCONV FPDFBookmark_SetColor(FPDF_BOOKMARK bookmark,
                                                     float red,
                                                     float green,
                                                     float blue);

// Style flags "F": bit 1 italic, bit 2 bold. The getter returns "F" as it stands (0 when
// absent); the setter keeps only those two bits.
FPDF_EXPORT int FPDF_CALLCONV FPDFBookmark_GetFlags(FPDF_BOOKMARK bookmark);
FPDF_EXPORT void FPDF_CALLCONV FPDFBookmark_SetFlags(FPDF_BOOKMARK bookmark, int flags);

// Target ---------------------------------------------------------------------------------

// FPDF_TARGET_* of the item (or link).
FPDF_EXPORT int FPDF_CALLCONV FPDFBookmark_GetTargetType(FPDF_BOOKMARK bookmark);

// For FPDF_TARGET_NAMEDDEST, the name as UTF-16LE: the bytes needed with the terminator,
// copied when |buflen| holds them; else 0.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFBookmark_GetNamedDest(FPDF_BOOKMARK bookmark,
                                                                  void* buffer,
                                                                  unsigned long buflen);

// Removes "Dest" and "A" (not the backup). 1, 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_ClearTarget(FPDF_BOOKMARK bookmark);

// "Dest" becomes the name of the bytes (UTF-8) and "A" goes. 1, 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_SetNamedDest(FPDF_BOOKMARK bookmark,
                                                              const char* name,
                                                              unsigned long name_len);

// "Dest" becomes an explicit destination written as FPDFAction_SetDest() writes "D", and
// "A" goes. 1 on success; 0 when the destination's checks fail (nothing changes).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_SetDest(FPDF_DOCUMENT document,
                                                         FPDF_BOOKMARK bookmark,
                                                         int page_index,
                                                         int fit_mode,
                                                         int param_count,
                                                         const int* has_value,
                                                         const float* values);

// Removes "Dest" and makes "A" a new action holding only "Type" /Action, to be filled by
// the action setters (fpdf_zu_action.h). 1, 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_SetNewAction(FPDF_BOOKMARK bookmark);

// Moves "A" to the backup key ZU_PDF_BKP_A (an older backup is replaced), so that the old
// action stays alive while a new one is written. 1, also without "A"; 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_DisableAction(FPDF_BOOKMARK bookmark);

// Removes the backup of FPDFBookmark_DisableAction(). 1, 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_DropActionBackup(FPDF_BOOKMARK bookmark);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_BOOKMARK_H_
