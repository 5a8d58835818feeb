/*
 * Switches a text reconstruction between its two states, the pages with their former content and
 * the pages with rebuilt content plus text boxes. The constructor sorts the box ids by page and
 * takes over the content snapshots; redo() and undo() both run apply() with a flag for the
 * direction. An undo turns the box records into bytes, and the next redo builds the records again
 * from these bytes, so the two have to alternate.
 */
#include "interaction/zupdftextreconstructundoredocmd.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSharedPointer>

#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftexteditundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdftextreconstructresult.h"
#include "services/zugeneralprogressreporter.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

using Record = ZuPDFPagePrivateData::TextDocument;

ZuPDFTextEditReconstructUndoRedoCmd::ZuPDFTextEditReconstructUndoRedoCmd(
    ZuPDFTextReconstructResult& p_result) {
  for (const auto& made : p_result.textDocuments) {
    if (!made.first)
      continue;
    Page* page = pageEntry(made.second);
    Box box;
    box.id = made.first->id();
    page->boxes.append(box);
  }
  ZuPDFTakeOverContentSnapshots(&p_result.snapshots, &m_pages);
}

ZuPDFTextEditReconstructUndoRedoCmd::~ZuPDFTextEditReconstructUndoRedoCmd() {
  ZuPDFReleaseContentSnapshots(&m_pages);
}

// Finds the entry by a linear search and appends one if the page is new. The pointer leads into
// m_pages, so it holds only until the next append; the constructor uses it at once.
ZuPDFTextEditReconstructUndoRedoCmd::Page* ZuPDFTextEditReconstructUndoRedoCmd::pageEntry(
    int p_pageIndex) {
  for (Page& page : m_pages) {
    if (page.pageIndex == p_pageIndex)
      return &page;
  }
  m_pages.append(Page());
  m_pages.last().pageIndex = p_pageIndex;
  return &m_pages.last();
}

qint64 ZuPDFTextEditReconstructUndoRedoCmd::memoryCost() const {
  qint64 bytes = ZuPDFContentSnapshotsCost(m_pages);
  for (const Page& page : m_pages) {
    // On top of the snapshots, two boxes with stashes of 300 and 500 bytes add 2 * 12 + 800 = 824
    // bytes. The cost changes with the state, because a redo empties the stashes.
    bytes += 12 * qint64(page.boxes.size());
    for (const Box& box : page.boxes)
      bytes += box.stash.size();
  }
  return bytes;
}

void ZuPDFTextEditReconstructUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

void ZuPDFTextEditReconstructUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}

void ZuPDFTextEditReconstructUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_undo) {
  ZuPDFDocumentView* view = ZuPDFTextEditBaseChangeUndoRedoCmd::viewOf(p_context);
  if (!view)
    return;
  ZuPDFDocument* document = view->pdfDocument();
  if (!document)
    return;
  // Hover, selection and popup editing are ended before boxes are deleted below, so that the view
  // does not go on working with records that are about to go.
  ZuEngineLock lock;
  document->invalidatePageTexts();
  if (ZuPDFCommentPopupManagerBase* popups = view->commentPopupManager())
    popups->endPopupEditing();
  if (auto* manager = qobject_cast<ZuPDFInteractionManager*>(view->interactionManager())) {
    manager->clearHovered();
    manager->clearSelection();
  }
  if (ZuPDFToolManagerBase* tools = view->toolManager())
    tools->setActiveTool(ZuPDFToolId::HandEditor);
  lock.unlock();
  const QString title = p_undo ? QCoreApplication::translate("ZuPDFTextEditReconstructUndoRedoCmd",
                                                             "Undo text reconstruction ...")
                               : QCoreApplication::translate("ZuPDFTextEditReconstructUndoRedoCmd",
                                                             "Redo text reconstruction ...");
  QWidget* single = view->activeSingleView();
  ZuGeneralProgressReporter progress(single ? single : view, title, m_pages.size(), 500.0, 33,
                                     false, title);
  for (Page& entry : m_pages) {
    // The engine lock for each page's change, not across the progress window's events.
    lock.relock();
    // Runs on the early continues too, so a skipped page still counts as progress and gives the
    // lock back. It is declared before the page pointer, which is therefore released first, still
    // under the lock.
    const auto next = qScopeGuard([&]() {
      lock.unlock();
      progress.addProgress(1);
    });
    QSharedPointer<ZuPDFPage> page = document->page(entry.pageIndex, true);
    if (!page || !page->handle())
      continue;
    ZuPDFPagePrivateData::TextDocumentsItem* item = ZuPDFTextEditInteractable::itemOf(page.data());
    if (p_undo) {
      ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                            ZuReportChangeDeleted, ZuReportCategoryTextDocument);
      // The report carries pointers to the records, so it is processed while they still exist;
      // only the second loop takes them out and deletes them.
      QList<Record*> out;
      for (Box& box : entry.boxes) {
        Record* record = item ? item->textDocument(box.id) : nullptr;
        if (!record)
          continue;
        report.addEntity(
            new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(record, entry.pageIndex));
        out.append(record);
      }
      view->processChangeReport(&report);
      for (Box& box : entry.boxes) {
        Record* record = item ? item->textDocument(box.id) : nullptr;
        // After a successful take() the record belongs to this method: its bytes go to the stash
        // first, then it is deleted.
        if (!record || !item->take(record))
          continue;
        box.stash = ZuPDFTextEditCreateUndoRedoCmd::stash(record);
        delete record;
      }
      entry.restoreContent(page->handle(), true);
      document->reloadPageContent(entry.pageIndex);
    } else {
      // Content comes before boxes here. If it cannot be restored, the page is skipped with its
      // stashes untouched.
      if (!entry.restoreContent(page->handle(), false))
        continue;
      document->reloadPageContent(entry.pageIndex);
      ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                            ZuReportChangeNew, ZuReportCategoryTextDocument);
      for (Box& box : entry.boxes) {
        Record* record = ZuPDFTextEditCreateUndoRedoCmd::unstash(box.stash);
        if (!record)
          continue;
        box.stash.clear();
        // A record that the page's data does not accept is still owned here and is deleted; it is
        // left out of the report.
        if (!item || !item->insert(record)) {
          delete record;
          continue;
        }
        report.addEntity(
            new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(record, entry.pageIndex));
      }
      view->processChangeReport(&report);
    }
  }
  lock.relock();
  document->setModified(true);
  lock.unlock();
  view->updateViews(true, true);
}
