#include "templates/zupdfsignundoredocmds.h"

#include <QDataStream>
#include <QSharedPointer>

#include <memory>

#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "fpdf_edit.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "templates/zupdfsigntemplate.h"

namespace {

using Sign = ZuPDFPagePrivateData::Sign;

ZuPDFPagePrivateData::SignsItem* signsOf(ZuPDFPage* p_page) {
  auto* data = p_page ? dynamic_cast<ZuPDFPagePrivateData*>(p_page->privateData()) : nullptr;
  return data ? data->signsItem() : nullptr;
}

void report(ZuUndoRedoDocumentTarget* p_view, int p_kind, Sign* p_sign, int p_pageIndex) {
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), p_kind, ZuReportCategorySign,
                        {new ZuPDFPagePrivateData::SignReportEntity(p_sign, p_pageIndex)});
  p_view->processChangeReport(&report);
}

}  // namespace

void ZuPDFSignCreateUndoRedoCmd::undo(QVariantHash& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  step.view()->clearHoveredAndSelection();
  step.view()->activateHandTool();
  const QSharedPointer<ZuPDFPage> page = step.pdfDocument()->page(m_pageIndex, true);
  ZuPDFPagePrivateData::SignsItem* signs = signsOf(page.data());
  Sign* sign = signs ? signs->sign(m_signId) : nullptr;
  if (!sign)
    return;
  const ZuPDFSignTemplate::FindResult found = ZuPDFSignTemplate::findPlacedSign(page.data(), m_signId);
  m_hadAnchor = found.found;
  m_anchorIndex = found.found && found.previous ? FPDFPage_GetObjectIndex(page->handle(), found.previous) : -1;
  ZuPDFSignTemplate::removePlacedSigns(page.data(), m_signId, true);
  report(step.view(), ZuReportChangeDeleted, sign, m_pageIndex);
  if (!signs->take(sign))
    return;
  m_signBytes.clear();
  QDataStream stream(&m_signBytes, QIODevice::WriteOnly);
  stream.setVersion(19);
  sign->write(stream, false);
  delete sign;
  page->writePrivateData();
  step.view()->updateViews(true, false);
}

void ZuPDFSignCreateUndoRedoCmd::redo(QVariantHash& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok() || m_signBytes.isEmpty())
    return;
  step.view()->activateHandTool();
  const QSharedPointer<ZuPDFPage> page = step.pdfDocument()->page(m_pageIndex, true);
  ZuPDFPagePrivateData::SignsItem* signs = signsOf(page.data());
  if (!signs)
    return;
  QDataStream stream(m_signBytes);
  stream.setVersion(19);
  qint32 id = 0;
  stream >> id;
  auto* sign = new Sign(id);
  if (!sign->read(stream, true)) {
    delete sign;
    return;
  }
  m_signBytes.clear();
  signs->insert(sign);
  std::unique_ptr<ZuPDFSignTemplate> stamp(ZuPDFSignTemplate::fromByteArray(sign->data()));
  if (!stamp) {
    signs->take(sign);
    delete sign;
    return;
  }
  FPDF_PAGEOBJECT anchor =
      m_hadAnchor && m_anchorIndex >= 0 ? FPDFPage_GetObject(page->handle(), m_anchorIndex) : nullptr;
  ZuPDFSignTemplate::placeOnPage(page.data(), sign->id(), stamp.get(), sign->position(), sign->rotation(), true,
                                 sign->size(), m_hadAnchor, anchor, true);
  page->writePrivateData();
  report(step.view(), ZuReportChangeNew, sign, m_pageIndex);
  step.view()->updateViews(true, false);
}

bool ZuPDFSignTransformUndoRedoCmd::applyGeometry(ZuPDFDocument* p_document, int p_pageIndex, int p_signId,
                                                  const QPointF& p_position, const QSizeF& p_size,
                                                  double p_rotation) {
  const QSharedPointer<ZuPDFPage> page = p_document ? p_document->page(p_pageIndex, true) : nullptr;
  ZuPDFPagePrivateData::SignsItem* signs = signsOf(page.data());
  Sign* sign = signs ? signs->sign(p_signId) : nullptr;
  if (!sign)
    return false;
  std::unique_ptr<ZuPDFSignTemplate> stamp(ZuPDFSignTemplate::fromByteArray(sign->data()));
  if (!stamp)
    return false;
  sign->setPosition(p_position);
  sign->setSize(p_size);
  sign->setRotation(p_rotation);
  const ZuPDFSignTemplate::FindResult found = ZuPDFSignTemplate::findPlacedSign(page.data(), p_signId);
  ZuPDFSignTemplate::placeOnPage(page.data(), p_signId, stamp.get(), p_position, p_rotation, true, p_size,
                                 found.found, found.previous, true);
  page->writePrivateData();
  return true;
}

void ZuPDFSignTransformUndoRedoCmd::apply(QVariantHash& p_context, bool p_useOld) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  step.view()->activateHandTool();
  QList<Record> order = m_records;
  if (p_useOld)
    std::reverse(order.begin(), order.end());
  for (const Record& r : order) {
    if (!applyGeometry(step.pdfDocument(), r.pageIndex, r.signId, p_useOld ? r.oldPosition : r.newPosition,
                       p_useOld ? r.oldSize : r.newSize, p_useOld ? r.oldRotation : r.newRotation))
      continue;
    const QSharedPointer<ZuPDFPage> page = step.pdfDocument()->page(r.pageIndex, true);
    ZuPDFPagePrivateData::SignsItem* signs = signsOf(page.data());
    report(step.view(), ZuReportChangeChanged, signs ? signs->sign(r.signId) : nullptr, r.pageIndex);
    step.view()->updateViews(true, false);
  }
}

void ZuPDFSignTransformUndoRedoCmd::redo(QVariantHash& p_context) {
  apply(p_context, false);
}

void ZuPDFSignTransformUndoRedoCmd::undo(QVariantHash& p_context) {
  apply(p_context, true);
}
