/*
 * Shows where the armed sign would land under the pointer and places it on a left click. Mouse
 * moves merely store the position and ask for a repaint; paint() then computes the landing afresh
 * through landingAt(), so no outline is kept between repaints. An empty m_name means that nothing
 * is armed: arm() fills it before the tool becomes active and deactivated() clears it. Events from
 * a view other than the tool's current single view are ignored by the move, key, press and paint
 * handlers.
 */
#include "templates/zupdfsignplacetool.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "templates/zupdfsigninteractable.h"
#include "templates/zupdfsignplacement.h"
#include "templates/zupdfsigntemplate.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"

namespace S = ZuPDFViewCoordSpace;

ZuPDFSignPlaceTool::ZuPDFSignPlaceTool(ZuPDFDocumentView* p_view)
    : ZuPDFCommentTool(p_view, ZuPDFToolId::PlaceSign) {}

// p_managers is stored as a function and asked anew at each use, so the tool holds no manager
// pointer between events.
void ZuPDFSignPlaceTool::arm(const QString& p_name, ZuPDFSignTemplateManager* (*p_managers)()) {
  ZuPDFDocumentView* view = documentView();
  if (!view)
    return;
  m_name = p_name;
  m_managers = p_managers;
  // Arming again while active skips this block, so m_returnTool keeps the tool from before the
  // first arming and cancel() does not lead back to this tool.
  if (!isActive()) {
    const int before = view->toolManager()->activeToolId();
    m_returnTool = before == ZuPDFToolId::None ? ZuPDFToolId::Hand : before;
    view->setActiveTool(ZuPDFToolId::PlaceSign);
  }
  if (ZuPDFDocumentSingleView* single = singleView()) {
    // The outline shows at once where the pointer already is over the page.
    const QPoint inside = single->mapFromGlobal(QCursor::pos());
    m_hasMouse = single->rect().contains(inside);
    m_mouse = inside;
    // Escape reaches the page.
    single->setFocus();
    updateCursor(single);
    single->updateView(false, false);
  }
}

void ZuPDFSignPlaceTool::cancel() {
  if (isActive() && documentView())
    documentView()->setActiveTool(m_returnTool);
}

void ZuPDFSignPlaceTool::resetCreation() {
  m_hasMouse = false;
}

void ZuPDFSignPlaceTool::deactivated() {
  ZuPDFCommentTool::deactivated();
  // Without a name landingAt() finds no template and mousePress() places nothing, until arm() sets
  // one again.
  m_name.clear();
  if (ZuPDFDocumentSingleView* single = singleView())
    single->updateView(false, false);
}

// Uses the same rotation, centre and corner steps as addSign(), so a change to one of them has to
// be made in both. The page is filled in after the last check; each early return leaves it at -1,
// which is what paint() tests.
ZuPDFSignPlaceTool::Landing ZuPDFSignPlaceTool::landingAt(ZuPDFDocumentSingleView* p_view,
                                                          const QPointF& p_widgetPoint) const {
  Landing landing;
  ZuPDFSignTemplateManager* signs = manager();
  const ZuPDFSignTemplate* sign =
      signs && !m_name.isEmpty() ? signs->templateByName(m_name) : nullptr;
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  if (!p_view || !sign || !document)
    return landing;
  int page = p_view->pageIndexAt(p_widgetPoint);
  if (page < 0)
    return landing;
  const QSharedPointer<ZuPDFPage> shown = document->page(page, false);
  if (!shown)
    return landing;
  const QPointF wanted = p_view->mapPoint(p_widgetPoint, S::Widget, S::PdfPage, &page);
  const double rotation = ZuPDFSignPlacement::uprightRotation(shown->rotation());
  const QPointF centre =
      ZuPDFSignPlacement::centreInside(shown->box(), sign->size(), rotation, wanted);
  landing.page = page;
  landing.corners = ZuPDFSignInteractable::signPolygon(
      ZuPDFSignPlacement::positionForCentre(centre, sign->size(), rotation), sign->size(),
      rotation);
  return landing;
}

void ZuPDFSignPlaceTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView())
    return;
  m_mouse = p_event->localPos();
  m_hasMouse = true;
  p_view->updateView(false, false);
}

void ZuPDFSignPlaceTool::leave(ZuPDFDocumentSingleView* p_view, QEvent*) {
  // Without this the outline would stay at the last position after the pointer has left the view.
  m_hasMouse = false;
  if (p_view)
    p_view->updateView(false, false);
}

void ZuPDFSignPlaceTool::keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (p_view != singleView() || p_event->key() != Qt::Key_Escape)
    return;
  p_event->accept();
  cancel();
}

void ZuPDFSignPlaceTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView())
    return;
  if (p_event->button() == Qt::RightButton) {
    p_event->accept();
    cancel();
    return;
  }
  if (p_event->button() != Qt::LeftButton)
    return;
  int page = p_view->pageIndexAt(p_event->localPos());
  // Beside the pages the click places nothing and the sign stays armed.
  if (page < 0 || m_name.isEmpty())
    return;
  p_event->accept();
  // The click point is passed on as it is, and addSign() moves it inside the page. When addSign()
  // returns -1 it has not reached its tool change, so the sign stays armed for another click.
  const QPointF centre = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page);
  // The placing hands over to the hand editor with the new sign selected, which ends this tool.
  ZuPDFSignPlacement::addSign(documentView(), manager(), m_name, page, &centre);
}

void ZuPDFSignPlaceTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (p_view != singleView() || !m_hasMouse)
    return;
  Landing landing = landingAt(p_view, m_mouse);
  if (landing.page < 0)
    return;
  QPolygonF outline;
  // The corners are mapped one by one, so the outline follows the zoom and turn of the shown page.
  for (const QPointF& corner : landing.corners)
    outline << p_view->mapPoint(corner, S::PdfPage, S::Widget, &landing.page);
  p_painter->save();
  p_painter->setRenderHint(QPainter::Antialiasing);
  p_painter->setBrush(QColor(48, 96, 255, 40));
  QPen pen(QColor(48, 96, 255), 1.5, Qt::DashLine);
  // A cosmetic pen keeps its width of 1.5 in device pixels whatever scale the painter has.
  pen.setCosmetic(true);
  p_painter->setPen(pen);
  p_painter->drawPolygon(outline);
  p_painter->restore();
}
