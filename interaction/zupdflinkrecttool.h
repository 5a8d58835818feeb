#pragma once

#include <QPointF>

#include "interaction/zupdftool.h"

// Tool 34: a rectangle dragged on a page becomes a Link annotation without destination or
// action, one undo step; the hand editor then selects it.
class ZuPDFLinkRectTool : public ZuPDFTool {
  Q_OBJECT

 public:
  explicit ZuPDFLinkRectTool(ZuPDFDocumentView* p_view);
  bool isImplemented() const override { return true; }

  // The new link from the dragged rectangle; null for a click without dragging.
  FPDF_ZU_ANNOTATION createLink(ZuPDFDocumentSingleView* p_view);

  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 private:
  void resetCreation();
  void updateCursor(ZuPDFDocumentSingleView* p_view);
  QPointF clampedPagePointYUp(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint) const;

  bool m_drawing = false;
  int m_pageIndex = -1;
  QPointF m_first;
  QPointF m_second;
};
