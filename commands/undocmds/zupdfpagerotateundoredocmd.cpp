#include "commands/undocmds/zupdfpagerotateundoredocmd.h"

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"

bool ZuPDFPageRotateUndoRedoCmd::run(int p_mode, QVariantHash& p_context) {
  if (p_mode == FirstRun) {
    QVector<int> pages;
    const auto left = p_context.constFind(QStringLiteral("rotateLeft"));
    if (!readPageList(p_context, QStringLiteral("pageNrs"), &pages) || pages.isEmpty() ||
        left == p_context.constEnd() || !left->isValid()) {
      return false;
    }
    m_pageNrs = sortedUnique(pages);
    m_rotateLeft = left->toBool();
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
    page->setRotation(((left ? rotation - 1 : rotation + 1) % 4 + 4) % 4);
  }
  document->markPageGeometryDirty();
  for (int index : m_pageNrs)
    target->applyDocumentWideText({-1, -2, -3, -4}, index, index);
  reportPages(target.get(), {}, -1);
  refreshViews(target.get());
  return true;
}

qint64 ZuPDFPageRotateUndoRedoCmd::memoryCost() const {
  return (m_pageNrs.size() + 1) * 4 + 1;
}
