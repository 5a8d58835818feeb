/*
 * Moves a page by one place and works out the way back from the page and direction of the first
 * run, so no other state is kept.
 */
#include "commands/undocmds/zupdfpagemoveundoredocmd.h"

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"

ZuPDFPageMoveUndoRedoCmd::ZuPDFPageMoveUndoRedoCmd(int p_pageNr, bool p_moveUp)
    : m_firstRunPageNr(p_pageNr), m_firstRunMoveUp(p_moveUp) {}

bool ZuPDFPageMoveUndoRedoCmd::run(int p_mode, ZuUndoRedoContext& p_context) {
  if (p_mode == FirstRun) {
    if (m_firstRunPageNr < 0)
      return false;
    m_pageNr = m_firstRunPageNr;
    m_moveUp = m_firstRunMoveUp;
  }
  const ZuEngineLock locker;
  ZuPDFDocument* document = nullptr;
  std::unique_ptr<ZuPDFPageUndoRedoTarget> target = beginPageChange(p_context, &document);
  if (!target)
    return false;
  const int count = document->pageCount();
  int page = m_pageNr;
  bool up = m_moveUp;
  if (p_mode == Undo) {
    // Undo starts where the page went: page 3 moved up now stands at 2 and has to go down.
    page = m_moveUp ? m_pageNr - 1 : m_pageNr + 1;
    up = !m_moveUp;
  }
  // The target is counted with the page still in its old place: page 3 goes down with target 5 and
  // ends at 4, or up with target 2 and ends at 2.
  const int to = up ? page - 1 : page + 2;
  if (page < 0 || page >= count || to < 0 || to > count || !document->movePage(page, to)) {
    return false;
  }
  const int lo = qMin(page, to);
  // A page moved down to the end has target count, one past the last index, hence the clamp.
  const int hi = qMin(qMax(page, to), count - 1);
  target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::pageNumbering(), lo, hi);
  reportPages(target.get(), range(lo, hi), to > page ? to - 1 : to);
  refreshViews(target.get());
  return true;
}
