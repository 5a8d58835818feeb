#include "commands/undocmds/zupdftextblackenundoredocmd.h"

#include <QMutexLocker>
#include <QSharedPointer>

#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zupdfpagecontentswap.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdftextblackener.h"

ZuPDFTextBlackenUndoRedoCmd::ZuPDFTextBlackenUndoRedoCmd(ZuPDFTextBlackenResult& p_result) {
  for (auto& entry : p_result.snapshots) {
    if (!entry.first)
      continue;
    Page* page = nullptr;
    for (Page& known : m_pages) {
      if (known.pageIndex == entry.second)
        page = &known;
    }
    if (!page) {
      m_pages.append(Page());
      page = &m_pages.last();
      page->pageIndex = entry.second;
    } else if (page->contentBefore != entry.first) {
      FPDF_ReleaseContentSnapshot(&page->contentBefore);
    }
    page->contentBefore = entry.first;
    entry.first = nullptr;
  }
  p_result.snapshots.clear();
}

ZuPDFTextBlackenUndoRedoCmd::~ZuPDFTextBlackenUndoRedoCmd() {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  for (Page& page : m_pages) {
    FPDF_ReleaseContentSnapshot(&page.contentBefore);
    FPDF_ReleaseContentSnapshot(&page.contentAfter);
  }
}

qint64 ZuPDFTextBlackenUndoRedoCmd::memoryCost() const {
  qint64 bytes = 28 * qint64(m_pages.size());
  for (const Page& page : m_pages)
    bytes += qint64(FPDFContentSnapshot_GetSize(page.contentBefore) + FPDFContentSnapshot_GetSize(page.contentAfter));
  return bytes;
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
    const QSharedPointer<ZuPDFPage> page = document->page(record.pageIndex, true);
    if (!page || !page->handle())
      continue;
    if (!zuSwapPageContentSnapshots(page->handle(), &record.contentBefore, &record.contentAfter, p_undo))
      continue;
    // The loaded page reads its stored content again, wherever it is held.
    document->reloadPageContent(record.pageIndex);
    report.addEntity(new ZuPageAssociatedReportEntity(record.pageIndex));
  }
  step.view()->processChangeReport(&report);
  step.view()->updateViews(true, true);
}
