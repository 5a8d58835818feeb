/*
 * Deletes pages by taking them out of the document as records, and undoes that by putting the
 * records back. run() fixes the sorted page list on the first run, then sends undo to
 * restorePages() and the other modes to deletePages(). Both share m_records and m_privateData,
 * whose entry k belongs to page m_pageNrs[k]. Deleting walks the list from the back and restoring
 * from the front, so the stored indices hold in both directions.
 */
#include "commands/undocmds/zupdfpagedeleteundoredocmd.h"

#include <cmath>

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"

ZuPDFPageDeleteUndoRedoCmd::ZuPDFPageDeleteUndoRedoCmd(const QVector<int>& p_pageNrs)
    : m_firstRunPageNrs(p_pageNrs) {}

ZuPDFPageDeleteUndoRedoCmd::~ZuPDFPageDeleteUndoRedoCmd() {
  freeRecords(&m_records);
  m_privateData.clear();
  m_savedBytes = 0;
}

bool ZuPDFPageDeleteUndoRedoCmd::run(int p_mode, ZuUndoRedoContext& p_context) {
  if (p_mode == FirstRun) {
    if (m_firstRunPageNrs.isEmpty())
      return false;
    m_pageNrs = sortedUnique(m_firstRunPageNrs);
    m_firstPage = m_pageNrs.first();
  }
  const ZuEngineLock locker;
  ZuPDFDocument* document = nullptr;
  std::unique_ptr<ZuPDFPageUndoRedoTarget> target = beginPageChange(p_context, &document);
  if (!target)
    return false;
  if (p_mode == Undo)
    restorePages(target.get(), document);
  else
    deletePages(target.get(), document);
  refreshViews(target.get());
  return true;
}

void ZuPDFPageDeleteUndoRedoCmd::deletePages(ZuPDFPageUndoRedoTarget* p_target,
                                             ZuPDFDocument* p_document) {
  const int count = p_document->pageCount();
  // The first page's size and rotation, read before anything goes.
  double width = kA4Width;
  double height = kA4Height;
  int rotation = 0;
  const ZuPDFPageGeometry& geometry = p_document->pageGeometry();
  if (!geometry.pages.isEmpty()) {
    const QRectF box = geometry.pages.first().box;
    // The height is tested and used without its sign; an empty box leaves the A4 size standing.
    if (box.width() > 0 && std::abs(box.height()) > 0) {
      width = box.width();
      height = std::abs(box.height());
    }
    rotation = geometry.pages.first().rotation;
  }

  // Pages still out from an earlier run would be lost: they can't be, as redo follows undo.
  freeRecords(&m_records);
  m_savedBytes = 0;
  m_records = QVector<FPDF_REMOVEDPAGE>(m_pageNrs.size(), nullptr);
  m_privateData = QVector<QByteArray>(m_pageNrs.size());
  int removed = 0;
  // The last page goes first, as a removal shifts only the pages behind it: with pages 2 and 5,
  // taking out 5 leaves 2 where it was.
  for (int k = m_pageNrs.size() - 1; k >= 0; --k) {
    m_savedBytes += takePageOut(p_document, m_pageNrs[k], &m_records[k], &m_privateData[k]);
    if (m_records[k])
      ++removed;
  }

  m_emptyPageAdded = false;
  int added = 0;
  // Holds only when every page went: 3 pages with 3 removed and 1 added give a newCount of 1.
  if (removed == count && p_document->insertPage(0, width, height)) {
    if (QSharedPointer<ZuPDFPage> page = p_document->page(0, true)) {
      page->setRotation(rotation);
      m_emptyPageAdded = true;
      added = 1;
    }
  }

  const int newCount = count - removed + added;
  if (m_emptyPageAdded && newCount >= 1)
    p_target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::pageLocal(), 0, 0);
  renumberAndReport(p_target, m_firstPage, newCount, removed >= 1 || added == 1,
                    qMax(0, m_firstPage - 1));
}

void ZuPDFPageDeleteUndoRedoCmd::restorePages(ZuPDFPageUndoRedoTarget* p_target,
                                              ZuPDFDocument* p_document) {
  const int count = p_document->pageCount();
  int emptyRemoved = 0;
  if (m_emptyPageAdded && p_document->deletePage(0))
    emptyRemoved = 1;
  int restored = 0;
  int offset = 0;
  // Ascending, so each page finds those before it already in place. A page that can't go back
  // lowers the offset: with pages 2, 4 and 6, if 4 fails, 6 goes back at 5.
  for (int k = 0; k < m_pageNrs.size() && k < m_records.size(); ++k) {
    if (putPageBack(p_document, m_pageNrs[k] + offset, &m_records[k], &m_privateData[k]))
      ++restored;
    else
      --offset;
  }
  m_savedBytes = 0;

  renumberAndReport(p_target, m_firstPage, count + restored - emptyRemoved,
                    restored >= 1 || emptyRemoved == 1, m_firstPage);
}

qint64 ZuPDFPageDeleteUndoRedoCmd::memoryCost() const {
  // Measures the saved private data, not the pages the records hold: 3 pages without saved data
  // cost 12 * 3 + 13 = 49.
  const qint64 n = m_pageNrs.size();
  return m_savedBytes + 12 * n + 13;
}
