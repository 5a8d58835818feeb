/*
 * Swaps the stored content of the pages touched by a headline marking or erasing, in one direction
 * for undo and the other for redo. Both go through one routine that clears the view's selection,
 * restores page after page, sets the matching last headline id and refreshes the view.
 */
#include "commands/undocmds/zupdfheadlinemarkundoredocmd.h"

#include <QSharedPointer>

#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"

namespace {
constexpr int kMarkHeadlineTool = 19;
constexpr int kEraseHeadlineTool = 20;
}  // namespace

ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd::ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd(
    bool p_marking,
    int p_lastHeadlineIdBefore,
    int p_lastHeadlineIdAfter,
    const QList<QPair<int, FPDF_CONTENTSNAPSHOT>>& p_pages)
    : m_marking(p_marking),
      m_lastHeadlineIdBefore(p_lastHeadlineIdBefore),
      m_lastHeadlineIdAfter(p_lastHeadlineIdAfter) {
  // The second snapshot of each record starts empty; the caller supplies just the content from
  // before the edit.
  for (const auto& page : p_pages)
    m_pages.append({page.first, page.second, nullptr});
}

ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd::
    ~ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd() {
  // The command owns the snapshots, so the caller must not release them.
  ZuPDFReleaseContentSnapshots(&m_pages);
}

qint64 ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd::memoryCost() const {
  return ZuPDFContentSnapshotsCost(m_pages) + 9;
}

void ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

void ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}

void ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd::apply(ZuUndoRedoContext& p_context,
                                                            bool p_undo) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  ZuPDFDocument* document = step.pdfDocument();
  if (!step.ok() || !document || !step.view())
    return;
  // Cached page texts would still describe the content that is about to be replaced.
  document->invalidatePageTexts();
  step.view()->clearHoveredAndSelection();
  step.view()->activateTool(m_marking ? kMarkHeadlineTool : kEraseHeadlineTool);
  for (Page& record : m_pages) {
    const QSharedPointer<ZuPDFPage> page = record.restoreContent(document, p_undo);
    // A page that cannot be restored is skipped and the others still follow.
    if (!page)
      continue;
    // The loaded page no longer matches its stored content: it is read afresh.
    page->resetText();
    document->unloadPage(record.pageIndex);
  }
  // With ids 4 before and 6 after, undo sets 4 and redo sets 6.
  document->setLastHeadlineId(p_undo ? m_lastHeadlineIdBefore : m_lastHeadlineIdAfter);
  step.view()->updateViews(true, true);
}
