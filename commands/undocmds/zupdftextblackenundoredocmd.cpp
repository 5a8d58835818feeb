/*
 * Switches the content of blackened pages between its state before and after the blackening. Undo
 * and redo share apply() and differ only in the flag that reaches restoreContent() and in the
 * progress title. The snapshots in m_pages are taken over at construction and released at
 * destruction, so they last as long as the command.
 */
#include "commands/undocmds/zupdftextblackenundoredocmd.h"

#include <QCoreApplication>
#include <QSharedPointer>

#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdftextblackener.h"
#include "services/zugeneralprogressreporter.h"

ZuPDFTextBlackenUndoRedoCmd::ZuPDFTextBlackenUndoRedoCmd(ZuPDFTextBlackenResult& p_result) {
  ZuPDFTakeOverContentSnapshots(&p_result.snapshots, &m_pages);
}

ZuPDFTextBlackenUndoRedoCmd::~ZuPDFTextBlackenUndoRedoCmd() {
  ZuPDFReleaseContentSnapshots(&m_pages);
}

qint64 ZuPDFTextBlackenUndoRedoCmd::memoryCost() const {
  return ZuPDFContentSnapshotsCost(m_pages);
}

void ZuPDFTextBlackenUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

void ZuPDFTextBlackenUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}

void ZuPDFTextBlackenUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_undo) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  ZuPDFDocument* document = step.pdfDocument();
  // Without a usable step, document or view the call ends before anything changes, and the
  // snapshots stay in m_pages.
  if (!step.ok() || !document || !step.view())
    return;
  // Page texts and the selection belong to the old content, so both go before the first page is
  // changed.
  document->invalidatePageTexts();
  step.view()->clearHoveredAndSelection();
  step.view()->activateHandTool();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1),
                        ZuReportChangeChanged, ZuReportCategoryPageText);
  const QString title =
      p_undo
          ? QCoreApplication::translate("ZuPDFTextBlackenUndoRedoCmd", "Undo text blackening ...")
          : QCoreApplication::translate("ZuPDFTextBlackenUndoRedoCmd", "Redo text blackening ...");
  ZuGeneralProgressReporter progress(step.view()->progressParent(), title, m_pages.size(), 500.0,
                                     33, false, title);
  // By reference, so that restoreContent() works on the stored record and not on a copy.
  for (Page& record : m_pages) {
    {
      // The engine lock for each page's change, not across the progress window's events.
      const ZuEngineLock locker;
      const QSharedPointer<ZuPDFPage> page = record.restoreContent(document, p_undo);
      if (page) {
        // The loaded page reads its stored content again, wherever it is held.
        document->reloadPageContent(record.pageIndex);
        // A record whose page comes back null is left out of the report but still counts as one
        // progress step.
        report.addEntity(new ZuPageAssociatedReportEntity(record.pageIndex));
      }
    }
    progress.addProgress(1);
  }
  // Sent once, after the loop and outside its engine lock, so listeners meet the pages already
  // switched.
  step.view()->processChangeReport(&report);
  step.view()->updateViews(true, true);
}
