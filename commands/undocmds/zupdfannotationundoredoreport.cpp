/*
 * Collects the annotations touched by an undo or redo step in one change report and hands it to
 * the view when the step asks for it.
 */
#include "commands/undocmds/zupdfannotationundoredoreport.h"

#include "commands/undocmds/zuundoredodocumenttarget.h"

ZuPDFAnnotationUndoRedoReport::ZuPDFAnnotationUndoRedoReport(
    int p_kind,
    int p_pageIndex,
    std::optional<ZuAnnotationChanges> p_changes,
    ZuChangeReportOrigin p_origin)
    : m_report(p_origin, p_kind, ZuReportCategoryAnnotation), m_pageIndex(p_pageIndex) {
  // Without a change set the report carries no extra information at all, rather than an empty set.
  if (p_changes)
    m_report.setExtraInfos(new ZuAnnotationReportExtraInfos(*p_changes));
}

void ZuPDFAnnotationUndoRedoReport::add(FPDF_ZU_ANNOTATION p_annotation, int p_pageIndex) {
  // Page 0 is valid, so only a negative index falls back to the report's own page.
  if (p_annotation)
    m_report.addEntity(new ZuFPDFZuAnnotationReportEntity(
        p_annotation, p_pageIndex >= 0 ? p_pageIndex : m_pageIndex));
}

void ZuPDFAnnotationUndoRedoReport::sendTo(ZuUndoRedoDocumentTarget* p_view) const {
  if (p_view)
    p_view->processChangeReport(&m_report);
}
