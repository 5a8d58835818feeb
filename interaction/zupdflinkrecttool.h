#pragma once

#include <QPointF>

#include "interaction/zupdfdragcreationtool.h"

// Tool 34: a rectangle dragged on a page becomes a Link annotation without destination or
// action, one undo step; the hand editor then selects it.
class ZuPDFLinkRectTool : public ZuPDFDragCreationTool {
  Q_OBJECT

 public:
  explicit ZuPDFLinkRectTool(ZuPDFDocumentView* p_view);
  bool isImplemented() const override { return true; }

  // The new link from the dragged rectangle; null for a click without dragging.
  FPDF_ZU_ANNOTATION createLink(ZuPDFDocumentSingleView* p_view);

  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;
};
