/*
 * Turns a finished drag into a link annotation and passes it on for selection. On release,
 * createLink converts the two drag points to PDF space, creates the annotation, records the undo
 * step and reports the new object. The tool then ends the drag, switches to the hand editor and
 * reports the selection.
 */
#include "interaction/zupdflinkrecttool.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QUuid>

#include "commands/undocmds/zupdfannotationcreateundoredocmds.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace S = ZuPDFViewCoordSpace;

ZuPDFLinkRectTool::ZuPDFLinkRectTool(ZuPDFDocumentView* p_view)
    : ZuPDFDragCreationTool(ZuPDFToolId::LinkRect, p_view) {}

void ZuPDFLinkRectTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_drawing)
    return;
  // The page and the link are taken before the drag is finished; the code after finishCreation
  // relies on these local values alone.
  const int page = m_pageIndex;
  FPDF_ZU_ANNOTATION link = createLink(p_view);
  finishCreation(p_view);
  p_event->accept();
  if (link && documentView()) {
    // The editor has to be active before the selection is reported, as it is the tool that works
    // with the selected link.
    documentView()->toolManager()->setActiveTool(ZuPDFToolId::HandEditor);
    ZuPDFEditRecording::report(documentView(), ZuChangeReportOrigin::Tool, ZuPDFToolId::LinkRect,
                               ZuReportChangeSelection, page, {link});
  }
}

void ZuPDFLinkRectTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  paintDraggedRect(p_view, p_painter,
                   QPen(QColor(48, 96, 255), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin),
                   QColor(48, 96, 255, 96));
}

FPDF_ZU_ANNOTATION ZuPDFLinkRectTool::createLink(ZuPDFDocumentSingleView* p_view) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  // Equal points mean a click without a drag, which creates nothing.
  if (!p_view || !document || !document->handle() || m_first == m_second || m_pageIndex < 0)
    return nullptr;
  ZuEngineLock lock;
  auto toPdf = [&](const QPointF& p_point) {
    int page = m_pageIndex;
    return p_view->mapPoint(p_point, S::PagePtYUp, S::PdfPage, &page);
  };
  const QRectF area = QRectF(toPdf(m_first), toPdf(m_second)).normalized();
  // The rectangle takes left, top, right, bottom with y pointing up, so its top is Qt's bottom(),
  // the larger y. A drag from y 20 to y 70 gives top 70.
  const FS_RECTF rect{float(area.left()), float(area.bottom()), float(area.right()),
                      float(area.top())};
  // The corners are sorted in page space first and mapped afterwards. On a rotated page, the upper
  // left corner as seen is not the one with the smallest x and largest y in PDF space.
  const QRectF box = QRectF(m_first, m_second).normalized();
  // Upper left, upper right, lower left, lower right as seen on the page.
  const QPointF ul = toPdf(QPointF(box.left(), box.bottom())),
                ur = toPdf(QPointF(box.right(), box.bottom()));
  const QPointF ll = toPdf(QPointF(box.left(), box.top())),
                lr = toPdf(QPointF(box.right(), box.top()));
  const FS_QUADPOINTSF quad{float(ul.x()), float(ul.y()), float(ur.x()), float(ur.y()),
                            float(ll.x()), float(ll.y()), float(lr.x()), float(lr.y())};
  const QString author = ZuSettings::application()->userName();
  const QDateTime date = QDateTime::currentDateTime();
  const QUuid uuid = QUuid::createUuid();
  FPDF_ZU_ANNOTATION link = ZuPDFAnnotationHelper::createLink(document->handle(), m_pageIndex, uuid,
                                                              author, date, rect, {quad});
  if (!link)
    return nullptr;
  if (ZuPDFEditRecording::isUndoRecordingEnabled()) {
    const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(FPDF_ANNOT_LINK);
    if (marking.assignId(document->handle(), m_pageIndex, link, false, -1)) {
      // The command refers to the link by page and id, not by pointer, and carries the same uuid,
      // author and date, so a redo can recreate an equal annotation.
      const int id = marking.idOf(link);
      if (id >= 0)
        ZuPDFEditRecording::push(view, new ZuPDFLinkRectCreateUndoRedoCmd(
                                           m_pageIndex, id, uuid, author, date, rect, {quad}));
    }
  }
  // Released before the report, so that its receivers do not run under this lock.
  lock.unlock();
  ZuPDFEditRecording::report(view, ZuChangeReportOrigin::Tool, ZuPDFToolId::LinkRect,
                             ZuReportChangeNew, m_pageIndex, {link});
  return link;
}
