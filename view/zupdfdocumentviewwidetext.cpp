// The document view's side of the header, footer, page-number and watermark texts: the
// progress window around the document's run.

#include <QSet>
#include <QVector>

#include "model/zupdfdocument.h"
#include "services/zugeneralprogressreporter.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

bool ZuPDFDocumentView::applyDocumentWideText(bool p_remove,
                                              bool p_onlyKinds,
                                              const ZuPDFDocumentWideTextKindSet& p_kinds,
                                              bool p_useRange,
                                              int p_first,
                                              int p_last,
                                              bool p_usePageList,
                                              const QVector<int>& p_pages,
                                              int p_skipPage,
                                              bool p_cancellable) {
  ZuPDFDocument* document = pdfDocument();
  if (!document)
    return true;
  const QString text =
      p_remove ? tr("Remove text from all pages.") : tr("Apply text to all pages.");
  ZuGeneralProgressReporter progress(activeSingleView(), text, -1, 500, Qt::AlignCenter, true,
                                     text);
  progress.setLazyReporting(true, 100);
  progress.setCancellable(p_cancellable);
  // The window keeps painting while the pages are written, the run of an undo or redo step
  // too; the commands asked for meanwhile wait for its end.
  progress.setLettingEventsThrough(true);
  const QVector<int> written = document->applyDocumentWideText(
      &progress, p_remove ? 1 : 0, p_onlyKinds, &p_kinds, p_useRange, p_first, p_last,
      p_usePageList, &p_pages, p_skipPage);
  // No change report names these pages: the thumbnails of the pages panel are told.
  if (!written.isEmpty())
    if (auto* panel =
            dynamic_cast<ZuPDFSideMenuPanel*>(existingSidePanel(false, QStringLiteral("pages"))))
      panel->pagesRedrawn(written);
  return !progress.isCancelRequested();
}

void ZuPDFDocumentView::refreshDocumentWideTextNumberFields() {
  ZuPDFDocument* document = pdfDocument();
  if (!document)
    return;
  const QVector<int> pages = document->pagesWithDocumentWideTextNumberFields();
  if (pages.isEmpty())
    return;
  applyDocumentWideText(false, true,
                        {ZuPDFDocumentWideTextKind::Header, ZuPDFDocumentWideTextKind::Footer},
                        false, -1, -1, true, pages, -1);
}
