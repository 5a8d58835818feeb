/*
 * Turns each listed page a quarter turn from the rotation it has at that moment. Undo is the same
 * loop with the direction flipped, so no old rotations are stored.
 */
#include "commands/undocmds/zupdfpagerotateundoredocmd.h"

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"

ZuPDFPageRotateUndoRedoCmd::ZuPDFPageRotateUndoRedoCmd(const QVector<int>& p_pageNrs,
                                                       bool p_rotateLeft)
    : m_firstRunPageNrs(p_pageNrs), m_firstRunRotateLeft(p_rotateLeft) {}

bool ZuPDFPageRotateUndoRedoCmd::run(int p_mode, ZuUndoRedoContext& p_context) {
  if (p_mode == FirstRun) {
    if (m_firstRunPageNrs.isEmpty())
      return false;
    // Repeats must go, or a page listed twice would make a half turn.
    m_pageNrs = sortedUnique(m_firstRunPageNrs);
    m_rotateLeft = m_firstRunRotateLeft;
    m_unused = -1;
  }
  const ZuEngineLock locker;
  ZuPDFDocument* document = nullptr;
  std::unique_ptr<ZuPDFPageUndoRedoTarget> target = beginPageChange(p_context, &document);
  if (!target)
    return false;
  const bool left = p_mode == Undo ? !m_rotateLeft : m_rotateLeft;
  for (int index : m_pageNrs) {
    QSharedPointer<ZuPDFPage> page = document->page(index, true);
    if (!page || !page->isLoaded())
      continue;
    const int rotation = page->rotation();
    // Adding 4 keeps the result in 0 to 3, as % can be negative: left from 0 gives -1, then 3;
    // right from 3 gives 0.
    page->setRotation(((left ? rotation - 1 : rotation + 1) % 4 + 4) % 4);
  }
  // The page geometry carries rotations too, so it is out of date after the loop.
  document->markPageGeometryDirty();
  for (int index : m_pageNrs)
    target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::all(), index, index);
  reportPages(target.get(), {}, -1);
  refreshViews(target.get());
  return true;
}

qint64 ZuPDFPageRotateUndoRedoCmd::memoryCost() const {
  return (m_pageNrs.size() + 1) * 4 + 1;
}
