#pragma once

#include <QList>

#include <optional>

#include "model/zuchangereport.h"
#include "pdf/annot/fpdf_zu_annot.h"

class ZuUndoRedoDocumentTarget;

// A change report of an undo or redo step about annotations of one page.
class ZuPDFAnnotationUndoRedoReport {
 public:
  ZuPDFAnnotationUndoRedoReport(
      int p_kind,
      int p_pageIndex,
      std::optional<ZuAnnotationChanges> p_changes = std::nullopt,
      ZuChangeReportOrigin p_origin = ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1));

  // Names the annotation (of the report's page, or of |p_pageIndex|); null is ignored.
  void add(FPDF_ZU_ANNOTATION p_annotation, int p_pageIndex = -1);
  bool isEmpty() const { return m_report.entities().isEmpty(); }
  void sendTo(ZuUndoRedoDocumentTarget* p_view) const;

 private:
  ZuChangeReport m_report;
  int m_pageIndex;
};
