#pragma once

#include <QBrush>
#include <QPen>
#include <QPointF>

#include "interaction/zupdftool.h"

// A tool that makes something from a rectangle dragged on one page, or from a click: the
// drag's state, the cross cursor, and a fresh start whenever the tool or the view changes.
class ZuPDFDragCreationTool : public ZuPDFTool {
  Q_OBJECT

 public:
  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;

  // A left press on a page starts the drag there; the drag follows the mouse (kept square
  // with Shift) inside the page it started on.
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;

 protected:
  ZuPDFDragCreationTool(int p_id, ZuPDFDocumentView* p_view);

  void resetCreation();
  void updateCursor(ZuPDFDocumentSingleView* p_view);
  // A widget point as a point (y up) of the page the drag is on, kept inside the page.
  QPointF clampedPagePointYUp(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint) const;
  // Starts a creation with both corners at |p_widgetPoint| on page |p_pageIndex|.
  void startCreation(ZuPDFDocumentSingleView* p_view,
                     int p_pageIndex,
                     const QPointF& p_widgetPoint);
  // Ends a creation: a fresh state, the cursor, and the view repainted.
  void finishCreation(ZuPDFDocumentSingleView* p_view);
  // Paints the dragged rectangle while a drag is on.
  void paintDraggedRect(ZuPDFDocumentSingleView* p_view,
                        QPainter* p_painter,
                        const QPen& p_pen,
                        const QBrush& p_brush) const;

  bool m_drawing = false;
  int m_pageIndex = -1;
  QPointF m_first;
  QPointF m_second;
};
