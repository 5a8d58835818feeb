/*
 * Keeps the state of a rectangle dragged out on one page and draws it while the drag lasts.
 * mousePress() picks the page and sets both corners through startCreation(), mouseMove() moves the
 * second corner, and paintDraggedRect() maps both back to the widget. The corners are held in page
 * points with y up, so they stay on the same spot of the page when the view scrolls or zooms.
 * Derived tools call finishCreation() to end a drag.
 */
#include "interaction/zupdfdragcreationtool.h"

#include <QMouseEvent>
#include <QPainter>

#include "model/zupdfdocumenthelpers.h"
#include "view/zupdfdocumentsingleview.h"

namespace S = ZuPDFViewCoordSpace;

ZuPDFDragCreationTool::ZuPDFDragCreationTool(int p_id, ZuPDFDocumentView* p_view)
    : ZuPDFTool(p_id, p_view) {}

void ZuPDFDragCreationTool::resetCreation() {
  m_drawing = false;
  m_pageIndex = -1;
  m_first = m_second = QPointF();
}

void ZuPDFDragCreationTool::updateCursor(ZuPDFDocumentSingleView* p_view) {
  if (p_view)
    p_view->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
}

void ZuPDFDragCreationTool::activated() {
  resetCreation();
  updateCursor(singleView());
}

void ZuPDFDragCreationTool::deactivated() {
  resetCreation();
}

void ZuPDFDragCreationTool::singleViewChanged(ZuPDFDocumentSingleView*,
                                              ZuPDFDocumentSingleView* p_new) {
  resetCreation();
  if (isActive())
    updateCursor(p_new);
}

void ZuPDFDragCreationTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    updateCursor(p_view);
}

// Clamps in normalized page coordinates, where the page is 0 to 1 on both axes whatever its size.
// On a page 600 points wide, a pointer at 1.3 becomes 1 and comes back as x = 600.
QPointF ZuPDFDragCreationTool::clampedPagePointYUp(ZuPDFDocumentSingleView* p_view,
                                                   const QPointF& p_widgetPoint) const {
  int page = m_pageIndex;
  QPointF norm = p_view->mapPoint(p_widgetPoint, S::Widget, S::PageNormYUp, &page);
  norm.setX(qBound(0.0, norm.x(), 1.0));
  norm.setY(qBound(0.0, norm.y(), 1.0));
  // The first mapping received the index by pointer, so it is set again before the second one.
  page = m_pageIndex;
  return p_view->mapPoint(norm, S::PageNormYUp, S::PagePtYUp, &page);
}

void ZuPDFDragCreationTool::startCreation(ZuPDFDocumentSingleView* p_view,
                                          int p_pageIndex,
                                          const QPointF& p_widgetPoint) {
  m_drawing = true;
  // Has to be set before the corners, because clampedPagePointYUp() reads m_pageIndex.
  m_pageIndex = p_pageIndex;
  m_first = m_second = clampedPagePointYUp(p_view, p_widgetPoint);
}

void ZuPDFDragCreationTool::finishCreation(ZuPDFDocumentSingleView* p_view) {
  resetCreation();
  updateCursor(p_view);
  p_view->updateView(true, false);
}

void ZuPDFDragCreationTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  // A press beside the pages gives a negative index and leaves the event unaccepted.
  const int page = p_view->pageIndexAt(p_event->localPos());
  if (page < 0)
    return;
  startCreation(p_view, page, p_event->localPos());
  p_event->accept();
}

void ZuPDFDragCreationTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_drawing || !(p_event->buttons() & Qt::LeftButton))
    return;
  m_second = clampedPagePointYUp(p_view, p_event->localPos());
  if (p_event->modifiers() & Qt::ShiftModifier) {
    const QPointF d = m_second - m_first;
    const double side = qMax(qAbs(d.x()), qAbs(d.y()));
    // The longer side wins and each axis keeps its direction: from (100, 100) to (160, 70) the
    // side is 60, so the corner becomes (160, 40).
    m_second = m_first + QPointF(d.x() < 0 ? -side : side, d.y() < 0 ? -side : side);
  }
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFDragCreationTool::paintDraggedRect(ZuPDFDocumentSingleView* p_view,
                                             QPainter* p_painter,
                                             const QPen& p_pen,
                                             const QBrush& p_brush) const {
  if (p_view != singleView() || !m_drawing)
    return;
  // One index for each mapping, as both calls take it by pointer within the same expression.
  int a = m_pageIndex, b = m_pageIndex;
  const QRectF rect(p_view->mapPoint(m_first, S::PagePtYUp, S::Widget, &a),
                    p_view->mapPoint(m_second, S::PagePtYUp, S::Widget, &b));
  p_painter->save();
  p_painter->setPen(p_pen);
  p_painter->setBrush(p_brush);
  // The second corner can lie on any side of the first, and y turns over between page and widget,
  // so the size may be negative until normalized.
  p_painter->drawRect(rect.normalized());
  p_painter->restore();
}
