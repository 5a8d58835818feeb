/*
 * Trades a page's content for a saved one: undo must save the present content before it restores
 * the old, since redo has nothing else to restore from, and redo uses that snapshot up.
 */
#include "commands/undocmds/zupdfpagecontentswap.h"

bool zuSwapPageContentSnapshots(FPDF_PAGE p_page,
                                FPDF_CONTENTSNAPSHOT* p_before,
                                FPDF_CONTENTSNAPSHOT* p_after,
                                bool p_undo) {
  if (p_undo) {
    FPDF_ReleaseContentSnapshot(p_after);
    *p_after = FPDFPage_SaveContentSnapshot(p_page, 0);
    FPDFPage_RestoreContentSnapshot(p_page, *p_before);
    return true;
  }
  if (!*p_after)
    return false;
  FPDFPage_RestoreContentSnapshot(p_page, *p_after);
  FPDF_ReleaseContentSnapshot(p_after);
  return true;
}
