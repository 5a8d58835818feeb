#include "commands/undocmds/zupdftableofcontentcreateundoredocmd.h"

#include <QCoreApplication>

#include <memory>
#include <vector>

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentfontcache.h"
#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_objstore.h"

ZuPDFTableOfContentCreateUndoRedoCmd::ZuPDFTableOfContentCreateUndoRedoCmd(int p_firstPage,
                                                                           int p_pageCount)
    : m_firstPage(p_firstPage), m_pageCount(qMax(0, p_pageCount)) {}

ZuPDFTableOfContentCreateUndoRedoCmd::~ZuPDFTableOfContentCreateUndoRedoCmd() {
  freeRecords(&m_removedPages);
  m_pagePrivateData.clear();
  m_privateDataBytes = 0;
}

void ZuPDFTableOfContentCreateUndoRedoCmd::setAddedObjects(int p_lastBefore, int p_lastAfter) {
  m_lastObjectBefore = p_lastBefore;
  m_lastObjectAfter = p_lastAfter;
}

void ZuPDFTableOfContentCreateUndoRedoCmd::takeObjectsOut(ZuPDFDocument* p_document) {
  m_removedObjects.clear();
  FPDF_DOCUMENT document = p_document->handle();
  if (!document || m_lastObjectBefore < 0 || m_lastObjectAfter <= m_lastObjectBefore)
    return;
  // Only when nothing was added after the table: later objects would keep the numbers high.
  if (FPDF_GetLastIndirectObjectNumber(document) != m_lastObjectAfter)
    return;
  // Only what nothing else of the document refers to goes with the pages: the page numbers
  // or footers that the generation applied again to the other pages live among the new
  // objects too, and those pages keep using them.
  const int first = m_lastObjectBefore + 1;
  std::vector<unsigned char> referenced(size_t(m_lastObjectAfter - m_lastObjectBefore), 0);
  if (!FPDF_FindReferencedObjects(document, first, m_lastObjectAfter, referenced.data()))
    return;
  bool kept = false;
  for (int number = m_lastObjectAfter; number >= first; --number) {
    if (referenced[size_t(number - first)]) {
      kept = true;
      continue;
    }
    if (FPDF_HasLiveIndirectObject(document, number)) {
      FPDF_DeleteIndirectObject(document, number, 0, 1);
      m_removedObjects.append(number);
    }
  }
  // The numbers are handed out again only when all of them went: a kept object above a
  // freed number would otherwise meet a new object of the same number.
  if (!kept)
    FPDF_SetLastIndirectObjectNumber(document, m_lastObjectBefore);
  // The fonts the table embedded are gone with it: the next text finds or embeds its own.
  if (!m_removedObjects.isEmpty()) {
    if (ZuPDFDocumentFontCache* fonts = p_document->fontCache())
      fonts->clear();
  }
}

bool ZuPDFTableOfContentCreateUndoRedoCmd::putObjectsBack(ZuPDFDocument* p_document) {
  FPDF_DOCUMENT document = p_document->handle();
  if (m_removedObjects.isEmpty() || !document)
    return true;
  // The numbers must still be free: an object made since the undo would be overwritten.
  if (FPDF_GetLastIndirectObjectNumber(document) > m_lastObjectBefore) {
    for (int number : qAsConst(m_removedObjects)) {
      if (FPDF_HasLiveIndirectObject(document, number)) {
        qWarning(
            "[ZuPDFTableOfContentCreateUndoRedoCmd::putObjectsBack] object %d is taken; the table "
            "stays out",
            number);
        return false;
      }
    }
  }
  if (FPDF_GetLastIndirectObjectNumber(document) < m_lastObjectAfter)
    FPDF_SetLastIndirectObjectNumber(document, m_lastObjectAfter);
  for (int number : qAsConst(m_removedObjects))
    FPDF_RestoreIndirectObject(document, number);
  m_removedObjects.clear();
  return true;
}

bool ZuPDFTableOfContentCreateUndoRedoCmd::run(int p_mode, ZuUndoRedoContext& p_context) {
  // The generation itself made the pages; the command is pushed applied.
  if (p_mode == FirstRun)
    return false;
  const ZuEngineLock locker;
  ZuPDFDocument* document = nullptr;
  std::unique_ptr<ZuPDFPageUndoRedoTarget> target = beginPageChange(p_context, &document);
  if (!target)
    return false;
  bool done = true;
  if (p_mode == Undo)
    takePagesOut(target.get(), document);
  else
    done = putPagesBack(target.get(), document);
  refreshViews(target.get());
  if (!done)
    p_context.setFailure(
        QCoreApplication::translate("ZuPDFTableOfContentCreateUndoRedoCmd",
                                    "The table of contents can't be put back: the document "
                                    "has given its objects' numbers to new objects since it "
                                    "was taken out."));
  return done;
}

void ZuPDFTableOfContentCreateUndoRedoCmd::takePagesOut(ZuPDFPageUndoRedoTarget* p_target,
                                                        ZuPDFDocument* p_document) {
  const int count = p_document->pageCount();
  int removed = 0;
  m_privateDataBytes = takeRangeOut(p_document, m_firstPage, m_pageCount, &m_removedPages,
                                    &m_pagePrivateData, &removed);
  if (removed == m_pageCount)
    takeObjectsOut(p_document);
  renumberAndReport(p_target, m_firstPage, count - removed, removed >= 1, 0);
}

bool ZuPDFTableOfContentCreateUndoRedoCmd::putPagesBack(ZuPDFPageUndoRedoTarget* p_target,
                                                        ZuPDFDocument* p_document) {
  const int count = p_document->pageCount();
  if (!putObjectsBack(p_document)) {
    freeRecords(&m_removedPages);
    m_pagePrivateData.clear();
    m_privateDataBytes = 0;
    renumberAndReport(p_target, m_firstPage, count, false, -1);
    return false;
  }
  const int restored =
      putRangeBack(p_document, m_firstPage, m_pageCount, &m_removedPages, &m_pagePrivateData);
  m_privateDataBytes = 0;
  renumberAndReport(p_target, m_firstPage, count + restored, restored >= 1, m_firstPage);
  return true;
}

qint64 ZuPDFTableOfContentCreateUndoRedoCmd::memoryCost() const {
  return m_privateDataBytes + 8 * qint64(m_pageCount) + 12;
}
