/*
 * Swaps a page's content between two saved states: the one from before the edit stays held through
 * undo and redo, while the one from after it is saved by an undo and used up by the next redo.
 */
#include "commands/undocmds/zupdfpagecontentsnapshots.h"

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"

bool ZuPDFPageContentSnapshots::restoreContent(FPDF_PAGE p_page, bool p_undo) {
  if (p_undo) {
    FPDF_ReleaseContentSnapshot(&contentAfter);
    // Saved before the restore below replaces the content, or redo would have nothing to return
    // to.
    contentAfter = FPDFPage_SaveContentSnapshot(p_page, 0);
    FPDFPage_RestoreContentSnapshot(p_page, contentBefore);
    return true;
  }
  if (!contentAfter)
    return false;
  FPDFPage_RestoreContentSnapshot(p_page, contentAfter);
  // The next undo saves the page afresh, so this copy need not take up memory until then.
  FPDF_ReleaseContentSnapshot(&contentAfter);
  return true;
}

QSharedPointer<ZuPDFPage> ZuPDFPageContentSnapshots::restoreContent(ZuPDFDocument* p_document,
                                                                    bool p_undo) {
  QSharedPointer<ZuPDFPage> page = p_document->page(pageIndex, true);
  // The restore is tested last, so a missing page leaves both snapshots untouched.
  if (!page || !page->handle() || !restoreContent(page->handle(), p_undo))
    return {};
  return page;
}

// The struct has no destructor and its copies share the same handles, so the owner has to call
// this, and for one copy only.
void ZuPDFPageContentSnapshots::release() {
  FPDF_ReleaseContentSnapshot(&contentBefore);
  FPDF_ReleaseContentSnapshot(&contentAfter);
}

qint64 ZuPDFPageContentSnapshots::size() const {
  // Both contents count while the edit is undone.
  return qint64(FPDFContentSnapshot_GetSize(contentBefore) +
                FPDFContentSnapshot_GetSize(contentAfter));
}
