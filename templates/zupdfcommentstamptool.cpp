/*
 * Shows the current stamp template under the mouse and places it on the page at a left click.
 * Mouse moves only store the position and ask for a repaint; paint draws a cached half transparent
 * image there, scaled to the page's zoom. A click maps the point to the page, and createStamp
 * draws the annotation, records it for undo and reports it. The template is asked for afresh at
 * each paint and click through one manager source shared by all instances, which must be set
 * first, or nothing is shown or placed.
 */
#include "templates/zupdfcommentstamptool.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "templates/zupdfcommentstampcreateundoredocmd.h"
#include "templates/zupdfstampappearance.h"
#include "templates/zupdfstamptemplate.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"

namespace S = ZuPDFViewCoordSpace;

namespace {
ZuPDFStampTemplateManager* (*s_managerSource)() = nullptr;

// Null when no source is set, the source gives no manager, or the manager has no current template;
// the callers then do nothing.
const ZuPDFStampTemplate* currentTemplate() {
  ZuPDFStampTemplateManager* manager = s_managerSource ? s_managerSource() : nullptr;
  return manager ? manager->currentTemplate() : nullptr;
}
}  // namespace

void ZuPDFCommentStampTool::setTemplateManagerSource(ZuPDFStampTemplateManager* (*p_source)()) {
  s_managerSource = p_source;
}

ZuPDFCommentStampTool::ZuPDFCommentStampTool(ZuPDFDocumentView* p_view)
    : ZuPDFCommentTool(p_view, ZuPDFToolId::Stamp) {}

void ZuPDFCommentStampTool::resetCreation() {
  // A null image makes the next paint render the preview again. It is the only place that drops
  // the cached one.
  m_preview = QImage();
}

void ZuPDFCommentStampTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView())
    return;
  m_mouse = p_event->localPos();
  m_hasMouse = true;
  p_view->updateView(false, false);
}

void ZuPDFCommentStampTool::leave(ZuPDFDocumentSingleView* p_view, QEvent*) {
  m_hasMouse = false;
  if (p_view)
    p_view->updateView(false, false);
}

void ZuPDFCommentStampTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView())
    return;
  if (p_event->button() == Qt::RightButton) {
    p_event->accept();
    if (documentView())
      documentView()->setActiveTool(ZuPDFToolId::Hand);
    return;
  }
  if (p_event->button() != Qt::LeftButton)
    return;
  // Clicks outside a page are left unaccepted and place nothing.
  int page = p_view->pageIndexAt(p_event->localPos());
  if (page < 0)
    return;
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page);
  p_event->accept();
  createStamp(page, point);
  // The tool stays for the next stamp; the preview comes back with the next move.
  m_hasMouse = false;
  updateCursor(p_view);
  p_view->updateView(true, false);
}

FPDF_ZU_ANNOTATION ZuPDFCommentStampTool::createStamp(int p_pageIndex, const QPointF& p_point) {
  const ZuPDFStampTemplate* stamp = currentTemplate();
  if (!stamp)
    return nullptr;
  const ZuEngineLock lock;
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  const QSharedPointer<ZuPDFPage> page = document ? document->page(p_pageIndex, true) : nullptr;
  if (!page)
    return nullptr;
  // Taken once and given to both the annotation and the undo command, so that a redo creates the
  // stamp with the same uuid, author and date.
  const Stamp who = newStamp();
  FPDF_ZU_ANNOTATION annotation = ZuPDFStampAppearance::createStampFromTemplate(
      page.data(), who.uuid, who.author, who.date, p_point, stamp);
  if (!annotation)
    return nullptr;
  // A negative id means the annotation can't be named in an undo step. It still stays on the page
  // and is reported, but nothing is pushed.
  const int id = markAnnotationForUndo(p_pageIndex, annotation);
  if (id >= 0)
    ZuPDFEditRecording::push(documentView(),
                             new ZuPDFCommentStampCreateUndoRedoCmd(
                                 p_pageIndex, id, who.uuid, who.author, who.date, p_point, stamp));
  ZuPDFEditRecording::report(documentView(), ZuChangeReportOrigin::Tool, this->id(),
                             ZuReportChangeNew, p_pageIndex, {annotation});
  return annotation;
}

void ZuPDFCommentStampTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (p_view != singleView() || !m_hasMouse)
    return;
  const ZuPDFStampTemplate* stamp = currentTemplate();
  if (!stamp)
    return;
  int page = p_view->pageIndexAt(m_mouse);
  if (page < 0)
    return;
  // Rendered once at scale 1 and kept; drawImage below stretches it, so zooming needs no new
  // rendering.
  if (m_preview.isNull())
    m_preview = stamp->toImage(1.0, Qt::transparent, 0.5);
  if (m_preview.isNull())
    return;
  // The stamp's size on screen: one point along x of the page, mapped to the widget.
  const QPointF origin = p_view->mapPoint(m_mouse, S::Widget, S::PdfPage, &page);
  // 100 points are mapped instead of one to lessen rounding, and hypot gives the length even when
  // the page is shown turned. If they cover 150 widget pixels the factor is 1.5, and a stamp of
  // 200 by 50 is drawn 300 by 75.
  const QPointF a = p_view->mapPoint(origin, S::PdfPage, S::Widget, &page);
  const QPointF b = p_view->mapPoint(origin + QPointF(100, 0), S::PdfPage, S::Widget, &page);
  const double factor = std::hypot(b.x() - a.x(), b.y() - a.y()) / 100.0;
  if (factor <= 0)
    return;
  p_painter->save();
  p_painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // Moving the origin to the mouse before turning makes the stamp turn about its centre, since the
  // image is drawn centred on the origin.
  p_painter->translate(m_mouse);
  p_painter->rotate(stamp->rotation());
  const QSizeF size = stamp->size() * factor;
  p_painter->drawImage(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()),
                       m_preview);
  p_painter->restore();
}
