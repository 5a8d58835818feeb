#include "commands/undocmds/zupdftextblackenundoredocmd.h"

#include <QMutexLocker>
#include <QSharedPointer>

#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdftextblackener.h"

ZuPDFTextBlackenUndoRedoCmd::ZuPDFTextBlackenUndoRedoCmd(ZuPDFTextBlackenResult& p_result) {
  ZuPDFTakeOverContentSnapshots(&p_result.snapshots, &m_pages);
}

ZuPDFTextBlackenUndoRedoCmd::~ZuPDFTextBlackenUndoRedoCmd() {
  ZuPDFReleaseContentSnapshots(&m_pages);
}

qint64 ZuPDFTextBlackenUndoRedoCmd::memoryCost() const {
  return ZuPDFContentSnapshotsCost(m_pages);
}

void ZuPDFTextBlackenUndoRedoCmd::redo(QVariantHash& p_context) {
  apply(p_context, false);
}

void ZuPDFTextBlackenUndoRedoCmd::undo(QVariantHash& p_context) {
  apply(p_context, true);
}

void ZuPDFTextBlackenUndoRedoCmd::apply(QVariantHash& p_context, bool p_undo) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  ZuPDFDocument* document = step.pdfDocument();
  if (!step.ok() || !document || !step.view())
    return;
  document->invalidatePageTexts();
  step.view()->clearHoveredAndSelection();
  step.view()->activateHandTool();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), ZuReportChangeChanged,
                        ZuReportCategoryPageText);
  for (Page& record : m_pages) {
    const QSharedPointer<ZuPDFPage> page = record.restoreContent(document, p_undo);
    if (!page)
      continue;
    // The loaded page reads its stored content again, wherever it is held.
    document->reloadPageContent(record.pageIndex);
    report.addEntity(new ZuPageAssociatedReportEntity(record.pageIndex));
  }
  step.view()->processChangeReport(&report);
  step.view()->updateViews(true, true);
}
