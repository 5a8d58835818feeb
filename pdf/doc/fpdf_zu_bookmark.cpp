/*
 * C entry points for editing the outline, each translating FPDF handles into engine objects and
 * passing the work to a CPDF_BookmarkTree or CPDF_Bookmark built for that one call. Nothing is
 * kept here between calls: a bookmark handle stands for the item's dictionary, and the outline
 * lives in the document. Calls that change links between items go through the tree and need the
 * document, while most calls on an item's own entries need just the handle. The removal record is
 * the one thing whose ownership crosses this boundary: a restorable delete gives it to the caller,
 * and a successful restore takes it back and frees it.
 */
#include "pdf/doc/fpdf_zu_bookmark.h"

#include <set>
#include <vector>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfdoc/cpdf_bookmark.h"
#include "core/fpdfdoc/cpdf_bookmarktree.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/zu_object_store.h"
#include "pdf/doc/zu_handles.h"
#include "pdf/doc/zu_text.h"

namespace {

// Callers read a null result as "no dictionary behind this handle" and test it before they use the
// tree; the calls that only wrap the item pass it on untested.
CPDF_Dictionary* Item(FPDF_BOOKMARK bookmark) {
  return ZuDictFromHandle(bookmark);
}

FPDF_BOOKMARK Handle(CPDF_Dictionary* dict) {
  return ZuHandleFromDict<FPDF_BOOKMARK>(dict);
}

}  // namespace

FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_GetParent(FPDF_DOCUMENT document,
                                                               FPDF_BOOKMARK bookmark) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  // The document is tested first because the tree is built on it.
  if (!doc || !Item(bookmark))
    return nullptr;
  return Handle(CPDF_BookmarkTree(doc).GetParent(Item(bookmark)));
}

// The answer comes from reaching the item from the root, not from the item's own links, so a
// removed item that still points at its old parent gives 0. The wanted dictionary is only compared
// by address.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_IsInOutline(FPDF_DOCUMENT document,
                                                             FPDF_BOOKMARK bookmark) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  const CPDF_Dictionary* wanted = Item(bookmark);
  if (!doc || !wanted)
    return 0;
  // Depth first from the root; an outline whose links loop is walked once.
  const CPDF_BookmarkTree tree(doc);
  std::set<const CPDF_Dictionary*> seen;
  // An empty CPDF_Bookmark stands for the outline root, so the walk starts at the first top-level
  // item. The explicit stack keeps a deeply nested outline from using up the call stack.
  std::vector<CPDF_Bookmark> pending{tree.GetFirstChild(CPDF_Bookmark())};
  while (!pending.empty()) {
    const CPDF_Bookmark item = pending.back();
    pending.pop_back();
    const CPDF_Dictionary* dict = item.GetDict();
    // Siblings and children are pushed without a test, so the end of each chain arrives here as a
    // null dictionary and is dropped. The failed insert is what ends a loop: if B's next sibling
    // is A again, A is already in the set and its links are not followed a second time.
    if (!dict || !seen.insert(dict).second)
      continue;
    if (dict == wanted)
      return 1;
    // The child is pushed last and so popped first. For A with child A1, followed by B, the stack
    // goes from [A] to [B, A1], and the visits run A, A1, B.
    pending.push_back(tree.GetNextSibling(item));
    pending.push_back(tree.GetFirstChild(item));
  }
  return 0;
}

FPDF_EXPORT FPDF_ZU_HOLD FPDF_CALLCONV FPDFBookmark_Hold(FPDF_BOOKMARK bookmark) {
  return ZuHoldHandle(bookmark);
}

FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_Create(FPDF_DOCUMENT document,
                                                            FPDF_WIDESTRING title,
                                                            unsigned long title_len,
                                                            FPDF_BOOKMARK parent,
                                                            FPDF_BOOKMARK sibling,
                                                            int insert_after) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  // A null parent or sibling has a meaning of its own (root, append), so it passes. A non-null
  // handle that yields no dictionary is refused here; otherwise Item() would turn it into null and
  // the new item would silently land at the root or at the end.
  if (!doc || !title || !title_len || (parent && !Item(parent)) || (sibling && !Item(sibling)))
    return nullptr;
  // The length is in bytes, not characters: a title of two basic characters such as "Ab" has a
  // length of 4. Any non-zero insert_after, negative ones included, counts as true.
  return Handle(CPDF_BookmarkTree(doc).CreateBookmark(ZuWideFromUtf16LE(title, title_len),
                                                      Item(parent), Item(sibling), !!insert_after));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_Move(FPDF_DOCUMENT document,
                                                      FPDF_BOOKMARK bookmark,
                                                      FPDF_BOOKMARK parent,
                                                      FPDF_BOOKMARK sibling,
                                                      int insert_after) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  // The moved item must exist, while parent and sibling may be null; as in FPDFBookmark_Create,
  // only a non-null handle without a dictionary is refused.
  if (!doc || !Item(bookmark) || (parent && !Item(parent)) || (sibling && !Item(sibling)))
    return 0;
  return CPDF_BookmarkTree(doc).MoveBookmark(Item(bookmark), Item(parent), Item(sibling),
                                             !!insert_after);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_Delete(FPDF_DOCUMENT document,
                                                        FPDF_BOOKMARK bookmark) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !Item(bookmark))
    return 0;
  return CPDF_BookmarkTree(doc).DeleteBookmark(Item(bookmark));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_DeleteRestorable(FPDF_DOCUMENT document,
                                                                  FPDF_BOOKMARK bookmark,
                                                                  FPDF_REMOVEDOBJECT* removed) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  // The out-pointer is tested before anything is unlinked: with nowhere to put the record, the
  // removed item could not be brought back.
  if (!doc || !Item(bookmark) || !removed)
    return 0;
  // On failure the function returns without writing to the out-pointer, so the caller's variable
  // keeps its old value. On success the caller holds the record until FPDFBookmark_Restore takes
  // it.
  CPDF_RemovedObject* record = CPDF_BookmarkTree(doc).DeleteBookmarkRestorable(Item(bookmark));
  if (!record)
    return 0;
  *removed = FPDFRemovedObjectFromCPDFRemovedObject(record);
  return 1;
}

FPDF_EXPORT FPDF_BOOKMARK FPDF_CALLCONV FPDFBookmark_Restore(FPDF_DOCUMENT document,
                                                             FPDF_BOOKMARK parent,
                                                             FPDF_BOOKMARK sibling,
                                                             int insert_after,
                                                             FPDF_REMOVEDOBJECT* removed) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !removed || !*removed || (parent && !Item(parent)) || (sibling && !Item(sibling)))
    return nullptr;
  CPDF_RemovedObject* record = CPDFRemovedObjectFromFPDFRemovedObject(*removed);
  CPDF_Dictionary* item =
      CPDF_BookmarkTree(doc).RestoreBookmark(record, Item(parent), Item(sibling), !!insert_after);
  // Leaving before the record is freed keeps the caller's handle usable, so the restore can be
  // tried again, for example at another place.
  if (!item)
    return nullptr;
  // The item is back in the document by now, so only the record goes. Clearing the caller's handle
  // makes a second restore with the same variable stop at the check above instead of using a freed
  // record.
  ZuFreeRemovedObjectRecord(record);
  *removed = nullptr;
  return Handle(item);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFBookmark_GetRemovedObjectSize(FPDF_REMOVEDOBJECT removed) {
  // A fixed figure: the record itself is not read, and the kept item's content is not counted.
  return removed ? 12 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_IsOpen(FPDF_BOOKMARK bookmark) {
  // There is no null test here: the wrapper is built around a null dictionary too, and
  // CPDF_Bookmark supplies the answer for it.
  return CPDF_Bookmark(Item(bookmark)).IsOpen();
}

FPDF_EXPORT void FPDF_CALLCONV FPDFBookmark_SetOpen(FPDF_DOCUMENT document,
                                                    FPDF_BOOKMARK bookmark,
                                                    int open) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  // This goes through the tree, not the item alone, because the parent's "Count" depends on the
  // change. With nothing to return, a null document or item is passed over silently.
  if (doc && Item(bookmark))
    CPDF_BookmarkTree(doc).SetOpen(Item(bookmark), !!open);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFBookmark_SetTitle(FPDF_BOOKMARK bookmark,
                                                     FPDF_WIDESTRING title,
                                                     unsigned long title_len) {
  // Unlike FPDFBookmark_Create, this does not refuse an empty title.
  CPDF_Bookmark(Item(bookmark)).SetTitle(ZuWideFromUtf16LE(title, title_len));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_GetColor(FPDF_BOOKMARK bookmark,
                                                          float* red,
                                                          float* green,
                                                          float* blue) {
  return CPDF_Bookmark(Item(bookmark)).GetColor(red, green, blue);
}

FPDF_EXPORT void FPDF_CALLCONV FPDFBookmark_SetColor(FPDF_BOOKMARK bookmark,
                                                     float red,
                                                     float green,
                                                     float blue) {
  CPDF_Bookmark(Item(bookmark)).SetColor(red, green, blue);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFBookmark_GetFlags(FPDF_BOOKMARK bookmark) {
  return CPDF_Bookmark(Item(bookmark)).GetFlags();
}

FPDF_EXPORT void FPDF_CALLCONV FPDFBookmark_SetFlags(FPDF_BOOKMARK bookmark, int flags) {
  // The value is passed on whole and narrowed in CPDF_Bookmark: 7 ends up as 3, the italic and
  // bold bits.
  CPDF_Bookmark(Item(bookmark)).SetFlags(flags);
}

FPDF_EXPORT int FPDF_CALLCONV FPDFBookmark_GetTargetType(FPDF_BOOKMARK bookmark) {
  return CPDF_Bookmark(Item(bookmark)).GetTargetType();
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFBookmark_GetNamedDest(FPDF_BOOKMARK bookmark,
                                                                  void* buffer,
                                                                  unsigned long buflen) {
  CPDF_Bookmark item(Item(bookmark));
  // "Dest" can also hold an explicit destination, which has no name to return, so the type is
  // settled before the name is read.
  if (item.GetTargetType() != FPDF_TARGET_NAMEDDEST)
    return 0;
  // Callers usually ask twice, first without a buffer for the size and then with one. "Ab" needs 6
  // bytes, two for each character and two for the terminator; a smaller buffer is left unwritten.
  return Utf16EncodeMaybeCopyAndReturnLength(item.GetNamedDest(), buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_ClearTarget(FPDF_BOOKMARK bookmark) {
  return CPDF_Bookmark(Item(bookmark)).ClearTarget();
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_SetNamedDest(FPDF_BOOKMARK bookmark,
                                                              const char* name,
                                                              unsigned long name_len) {
  return CPDF_Bookmark(Item(bookmark)).SetNamedDest(ZuBytes(name, name_len));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_SetDest(FPDF_DOCUMENT document,
                                                         FPDF_BOOKMARK bookmark,
                                                         int page_index,
                                                         int fit_mode,
                                                         int param_count,
                                                         const int* has_value,
                                                         const float* values) {
  // The document is needed to turn the page index into a page. It goes on untested along with the
  // other arguments, and the destination's checks decide the result.
  return CPDF_Bookmark(Item(bookmark))
      .SetDest(CPDFDocumentFromFPDFDocument(document), page_index, fit_mode, param_count, has_value,
               values);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_SetNewAction(FPDF_BOOKMARK bookmark) {
  return CPDF_Bookmark(Item(bookmark)).SetNewAction();
}

// To replace an action and keep the old one alive, call this first, then
// FPDFBookmark_SetNewAction, and FPDFBookmark_DropActionBackup once the old action is no longer
// needed. In the other order the new action would be moved to the backup, the old one being
// already gone.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_DisableAction(FPDF_BOOKMARK bookmark) {
  return CPDF_Bookmark(Item(bookmark)).DisableAction();
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBookmark_DropActionBackup(FPDF_BOOKMARK bookmark) {
  return CPDF_Bookmark(Item(bookmark)).DropActionBackup();
}
