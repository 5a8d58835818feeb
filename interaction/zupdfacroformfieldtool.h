#pragma once

#include <QPointF>

#include "interaction/zupdftool.h"
#include "pdf/annot/fpdf_zu_field.h"

// The six tools that draw a form field of one kind on a page: press, drag a rectangle,
// release; then the hand editor takes over with the new field selected.
class ZuPDFAcroFormFieldTool : public ZuPDFTool {
  Q_OBJECT

 public:
  ZuPDFAcroFormFieldTool(ZuPDFDocumentView* p_view, int p_kind);
  bool isImplemented() const override { return fieldKind() != 0; }

  // The tool for ids 37 to 42; null for other ids.
  static ZuPDFTool* create(int p_toolId, ZuPDFDocumentView* p_view);
  static int toolIdOfKind(int p_kind);
  static int kindOfToolId(int p_toolId);
  int fieldKind() const { return kindOfToolId(id()); }

  void activated() override;
  void deactivated() override { reset(); }
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

  FPDF_ZU_ACROFORM_FIELD createField();
  void reset();

 private:
  bool m_creating = false;
  int m_pageIndex = -1;
  QPointF m_start;
  QPointF m_end;
};
