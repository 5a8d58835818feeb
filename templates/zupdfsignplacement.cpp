/*
 * Turns a named template into a sign record plus page content, and works out where a sign's box
 * has to sit. addSign() holds the engine lock while it creates the record, draws the content and
 * writes the record into the page, and releases it before the views hear of the change. It then
 * reports the new sign, records the undo step, switches to the hand editor and reports the
 * selection, in that order. The placing tool draws its outline with the same two geometry
 * functions, so outline and result agree.
 */
#include "templates/zupdfsignplacement.h"

#include <QSharedPointer>
#include <QTransform>

#include "commands/framework/zucommandids.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "templates/zupdfsigninteractable.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfsignundoredocmds.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

// The box is turned around a centre at the origin, and its bounding rectangle gives the limits. A
// 200 x 100 sign at 0 degrees reaches from -100 to 100 across, so on a page from 0 to 600 its
// centre may lie between 100 and 500, and a wanted 20 becomes 100.
QPointF ZuPDFSignPlacement::centreInside(const QRectF& p_pageBox,
                                         const QSizeF& p_size,
                                         double p_rotation,
                                         const QPointF& p_wanted) {
  const QRectF around = ZuPDFSignInteractable::signPolygon(
                            positionForCentre(QPointF(), p_size, p_rotation), p_size, p_rotation)
                            .boundingRect();
  const auto fit = [](double p_low, double p_high, double p_extentLow, double p_extentHigh,
                      double p_value) {
    const double lowest = p_low - p_extentLow, highest = p_high - p_extentHigh;
    // A box larger than the page puts the lowest limit above the highest, a range qBound cannot
    // work with, so the box is centred instead.
    if (lowest > highest)
      return (p_low + p_high) / 2 - (p_extentLow + p_extentHigh) / 2;
    return qBound(lowest, p_value, highest);
  };
  return QPointF(
      fit(p_pageBox.left(), p_pageBox.right(), around.left(), around.right(), p_wanted.x()),
      fit(p_pageBox.top(), p_pageBox.bottom(), around.top(), around.bottom(), p_wanted.y()));
}

QPointF ZuPDFSignPlacement::positionForCentre(const QPointF& p_centre,
                                              const QSizeF& p_size,
                                              double p_rotation) {
  QTransform turn;
  turn.rotate(p_rotation);
  // Page y grows upwards, so before turning the top-left corner lies half the height above the
  // centre. For 200 x 100 around (300, 400) this gives (200, 450) at 0 degrees and (250, 300) at
  // 90.
  return p_centre + turn.map(QPointF(-p_size.width() / 2, p_size.height() / 2));
}

int ZuPDFSignPlacement::addSign(ZuPDFDocumentView* p_view,
                                ZuPDFSignTemplateManager* p_manager,
                                const QString& p_name,
                                int p_pageIndex,
                                const QPointF* p_centre) {
  // Looked up first because p_name can refer to the placing tool's own m_name, which its
  // deactivated() clears once the hand editor takes over below.
  ZuPDFSignTemplate* stamp = p_manager ? p_manager->templateByName(p_name) : nullptr;
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!stamp || !document)
    return -1;
  ZuEngineLock lock;
  const QSharedPointer<ZuPDFPage> page = document->page(qMax(0, p_pageIndex), true);
  auto* data = page ? dynamic_cast<ZuPDFPagePrivateData*>(page->privateData()) : nullptr;
  ZuPDFPagePrivateData::SignsItem* signs = data ? data->signsItem() : nullptr;
  if (!signs || !page->handle())
    return -1;
  ZuPDFPagePrivateData::Sign* sign = signs->newSign();
  // The record keeps the whole template as bytes, so the placed sign does not depend on the
  // template staying in the manager.
  sign->setData(stamp->toByteArray());
  sign->setSize(stamp->size());
  // Centred on the page (or the given point, kept inside the page) and upright on the page
  // as it is shown.
  const double rotation = uprightRotation(page->rotation());
  const QSizeF size = stamp->size();
  const QPointF centre =
      p_centre ? centreInside(page->box(), size, rotation, *p_centre) : page->box().center();
  sign->setPosition(positionForCentre(centre, size, rotation));
  sign->setRotation(rotation);
  if (!ZuPDFSignTemplate::placeOnPage(page.data(), sign->id(), stamp, sign->position(),
                                      sign->rotation(), true, sign->size(), false, nullptr, true)) {
    // Nothing was drawn, so the record leaves the page's list before it is freed; otherwise the
    // list would keep a dangling pointer.
    signs->take(sign);
    delete sign;
    return -1;
  }
  // The record goes into the page dictionary at once: the page may be closed before the save.
  page->writePrivateData();
  const int id = sign->id();
  const int pageIndex = page->index();
  lock.unlock();
  {
    // The placed sign is a change of the document, the same as its redo reports it.
    ZuChangeReport placed(ZuChangeReportOrigin(ZuChangeReportOrigin::Command,
                                               ZuCommandIds::AddSignTemplateToDocument),
                          ZuReportChangeNew, ZuReportCategorySign,
                          {new ZuPDFPagePrivateData::SignReportEntity(sign, pageIndex)});
    p_view->processChangeReport(&placed);
  }
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(p_view, new ZuPDFSignCreateUndoRedoCmd(pageIndex, id));
  // The new sign is selected in the hand editor, ready to be moved.
  p_view->setActiveTool(ZuPDFToolId::HandEditor);
  ZuChangeReport report(
      ZuChangeReportOrigin(ZuChangeReportOrigin::Command, ZuCommandIds::AddSignTemplateToDocument),
      ZuReportChangeSelection, ZuReportCategorySign,
      {new ZuPDFPagePrivateData::SignReportEntity(sign, pageIndex)});
  p_view->processChangeReport(&report);
  if (ZuPDFDocumentSingleView* single = p_view->activeSingleView())
    single->setFocus();
  p_view->updateViews(true, false);
  return id;
}
