/*
 * Holds the steps that the page commands share. A run gets its target and document from
 * beginPageChange(), changes the pages, then sends a report and refreshes the views. The delete
 * and insert commands change pages through takePageOut() and putPageBack(), directly or by range.
 * A page taken out lives on as a record and a byte array kept by the command, and its record has
 * to be put back or freed. Removal runs from the back and return from the front, so that kept
 * indices hold both ways.
 */
#include "commands/undocmds/zupdfpageundoredocmd.h"

#include <algorithm>

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "model/zuchangereport.h"
#include "model/zupdfbaseprivatedata.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"

std::unique_ptr<ZuPDFPageUndoRedoTarget> ZuPDFPageUndoRedoCmdBase::beginPageChange(
    const ZuUndoRedoContext& p_context,
    ZuPDFDocument** p_document) {
  ZuUndoRedoTargets* targets = p_context.targets();
  std::unique_ptr<ZuPDFPageUndoRedoTarget> target = targets ? targets->pageTarget() : nullptr;
  *p_document = target ? target->pdfDocument() : nullptr;
  // Null for a missing target as well as for a missing document, so prepareForPageChange() runs
  // only when both are there.
  if (!*p_document)
    return nullptr;
  target->prepareForPageChange();
  return target;
}

void ZuPDFPageUndoRedoCmdBase::renumberAndReport(ZuPDFPageUndoRedoTarget* p_target,
                                                 int p_first,
                                                 int p_newCount,
                                                 bool p_changed,
                                                 int p_select) {
  if (p_newCount < 1 || !p_changed) {
    reportPages(p_target, {}, -1);
    return;
  }
  // Nothing is left to renumber when the tail was deleted: with pages 8 and 9 of 10 gone, p_first
  // and p_newCount are both 8, the range 8 to 7 is empty, and the report still selects page 7.
  if (p_first <= p_newCount - 1)
    p_target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::pageNumbering(), p_first,
                                    p_newCount - 1);
  reportPages(p_target, range(p_first, p_newCount - 1), p_select);
}

QVector<int> ZuPDFPageUndoRedoCmdBase::sortedUnique(QVector<int> p_list) {
  // std::unique drops only equal neighbours, so the sort must come first: 5, 2, 5 becomes 2, 5, 5
  // and then 2, 5.
  std::sort(p_list.begin(), p_list.end());
  p_list.erase(std::unique(p_list.begin(), p_list.end()), p_list.end());
  return p_list;
}

QVector<int> ZuPDFPageUndoRedoCmdBase::range(int p_first, int p_last) {
  // Stays empty when p_last is below p_first.
  QVector<int> pages;
  for (int i = p_first; i <= p_last; ++i)
    pages.append(i);
  return pages;
}

void ZuPDFPageUndoRedoCmdBase::reportPages(ZuPDFPageUndoRedoTarget* p_target,
                                           const QVector<int>& p_pages,
                                           int p_select) {
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangePages, ZuReportCategoryPages, {},
                        new ZuPDFPageCountOrOrderChangedReportExtraInfos(p_pages, p_select));
  p_target->processChangeReport(&report);
}

void ZuPDFPageUndoRedoCmdBase::refreshViews(ZuPDFPageUndoRedoTarget* p_target) {
  // The layout comes first, so that the repaint shows the pages in their new places.
  p_target->relayoutViews();
  p_target->updateViews(true, true);
}

qint64 ZuPDFPageUndoRedoCmdBase::takePageOut(ZuPDFDocument* p_document,
                                             int p_index,
                                             FPDF_REMOVEDPAGE* p_record,
                                             QByteArray* p_data) {
  // Taken again although run() already holds it, so the lock has to nest on one thread.
  const ZuEngineLock locker;
  *p_data = QByteArray();
  {
    // Only a page alive in the cache can hold private data that its dictionary doesn't: a
    // page not loaded is not parsed for it, its dictionary comes back with the record.
    QSharedPointer<ZuPDFPage> page = p_document->page(p_index, false);
    // The enclosing block ends this reference to the page before the page is taken out below.
    if (page) {
      if (ZuPDFBasePrivateData* data = page->privateData())
        *p_data = data->save(true);
    }
  }
  *p_record = p_document->deletePageKeepRemnants(p_index);
  // Tells only how much data was saved; whether the page went shows in *p_record.
  return p_data->size();
}

bool ZuPDFPageUndoRedoCmdBase::putPageBack(ZuPDFDocument* p_document,
                                           int p_index,
                                           FPDF_REMOVEDPAGE* p_record,
                                           QByteArray* p_data) {
  const ZuEngineLock locker;
  // A null record is not handed to the document and counts as not restored.
  const bool restored = *p_record && p_document->restorePage(p_index, p_record);
  if (restored && !p_data->isEmpty()) {
    QSharedPointer<ZuPDFPage> page = p_document->page(p_index, true);
    if (page) {
      // Written into the page at once: a page object that nobody holds goes with its data.
      if (ZuPDFBasePrivateData* data = page->privateData()) {
        data->load(*p_data, true);
        page->writePrivateData();
      }
    }
  }
  // Reached whether or not the page came back, so the command is left holding no record for it.
  if (*p_record)
    FPDFPage_FreeRemovedPageRecord(p_record);
  *p_data = QByteArray();
  return restored;
}

void ZuPDFPageUndoRedoCmdBase::freeRecords(QVector<FPDF_REMOVEDPAGE>* p_records) {
  // The lock is needed here because the command destructors call this outside run(). Null entries
  // are skipped, and the list keeps its length.
  const ZuEngineLock locker;
  for (FPDF_REMOVEDPAGE& record : *p_records) {
    if (record)
      FPDFPage_FreeRemovedPageRecord(&record);
  }
}

qint64 ZuPDFPageUndoRedoCmdBase::takeRangeOut(ZuPDFDocument* p_document,
                                              int p_first,
                                              int p_count,
                                              QVector<FPDF_REMOVEDPAGE>* p_records,
                                              QVector<QByteArray>* p_data,
                                              int* p_removed) {
  // Has to come before the list is replaced, which would drop the old records without freeing
  // them.
  freeRecords(p_records);
  *p_records = QVector<FPDF_REMOVEDPAGE>(p_count, nullptr);
  *p_data = QVector<QByteArray>(p_count);
  qint64 bytes = 0;
  *p_removed = 0;
  // Taking 2 pages from 3 on removes 4 and then 3, and entry j still belongs to the page that
  // stood at p_first + j.
  for (int j = p_count - 1; j >= 0; --j) {
    bytes += takePageOut(p_document, p_first + j, &(*p_records)[j], &(*p_data)[j]);
    if ((*p_records)[j])
      ++*p_removed;
  }
  return bytes;
}

int ZuPDFPageUndoRedoCmdBase::putRangeBack(ZuPDFDocument* p_document,
                                           int p_first,
                                           int p_count,
                                           QVector<FPDF_REMOVEDPAGE>* p_records,
                                           QVector<QByteArray>* p_data) {
  int restored = 0;
  int offset = 0;
  // With p_first 3 and three records, if the second can't go back, the third goes to 3 + 2 - 1 =
  // 4, right behind the first. An empty record list ends the loop at once.
  for (int j = 0; j < p_count && j < p_records->size(); ++j) {
    if (putPageBack(p_document, p_first + j + offset, &(*p_records)[j], &(*p_data)[j]))
      ++restored;
    else
      --offset;
  }
  return restored;
}
