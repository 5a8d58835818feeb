/*
 * Undoes and redoes the creation, deletion and transformation of signs on PDF pages. A sign exists
 * twice, as a record in the page's private data and as drawn page objects, and the commands here
 * update the two together unless a deletion kept the drawn content. Creation and deletion are
 * mirror images built on the same pair of helpers: one serializes the record into the command's
 * byte array and notes the stacking place, the other rebuilds both from these. Transformation
 * instead keeps old and new geometry per sign and applies one or the other. Changes are reported
 * to the view, which then refreshes.
 */
#include "templates/zupdfsignundoredocmds.h"

#include <QDataStream>
#include <QSharedPointer>

#include <memory>

#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "fpdf_edit.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "templates/zupdfsigninteractable.h"
#include "templates/zupdfsigntemplate.h"
#include "view/zupdfdocumentview.h"

namespace {

using Sign = ZuPDFPagePrivateData::Sign;

// Gives null for a null page and for private data of another type, so callers need just one null
// test before they look up a sign.
ZuPDFPagePrivateData::SignsItem* signsOf(ZuPDFPage* p_page) {
  auto* data = p_page ? dynamic_cast<ZuPDFPagePrivateData*>(p_page->privateData()) : nullptr;
  return data ? data->signsItem() : nullptr;
}

// The report carries the raw record pointer and is processed within this call, so the record has
// to be alive here; a deletion must therefore report before it frees the record.
void report(ZuUndoRedoDocumentTarget* p_view, int p_kind, Sign* p_sign, int p_pageIndex) {
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), p_kind,
                        ZuReportCategorySign,
                        {new ZuPDFPagePrivateData::SignReportEntity(p_sign, p_pageIndex)});
  p_view->processChangeReport(&report);
}

}  // namespace

namespace {

// Removes the record (and, unless the content is kept, the drawing); the record's bytes and
// the stacking place go into the outputs.
bool removeSign(const ZuPDFAnnotationUndoRedoStep& p_step,
                int p_pageIndex,
                int p_signId,
                bool p_contentKept,
                QByteArray* p_bytes,
                bool* p_hadAnchor,
                int* p_anchorIndex) {
  if (!p_step.ok())
    return false;
  // The selection goes first because a selected interactable can still point to the record that is
  // deleted below.
  p_step.view()->clearHoveredAndSelection();
  p_step.view()->activateTool(ZuPDFToolId::HandEditor);
  const QSharedPointer<ZuPDFPage> page = p_step.pdfDocument()->page(p_pageIndex, true);
  ZuPDFPagePrivateData::SignsItem* signs = signsOf(page.data());
  Sign* sign = signs ? signs->sign(p_signId) : nullptr;
  if (!sign)
    return false;
  if (!p_contentKept) {
    // The neighbour has to be looked up before the drawing is removed. Its index is stored, not
    // its handle: with the previous object at index 4, 4 is kept and the restore asks the page for
    // object 4 again. A drawing found with no previous object gives true and -1, which differs
    // from no drawing found at all. With kept content both outputs stay untouched.
    const ZuPDFSignTemplate::FindResult found =
        ZuPDFSignTemplate::findPlacedSign(page.data(), p_signId);
    *p_hadAnchor = found.found;
    *p_anchorIndex = found.found && found.previous
                         ? FPDFPage_GetObjectIndex(page->handle(), found.previous)
                         : -1;
    ZuPDFSignTemplate::removePlacedSigns(page.data(), p_signId, true);
  }
  report(p_step.view(), ZuReportChangeDeleted, sign, p_pageIndex);
  if (!signs->take(sign))
    return false;
  p_bytes->clear();
  // The record is written while it still exists. The stream version must equal the one in
  // restoreSign, or the bytes could be read back differently.
  QDataStream stream(p_bytes, QIODevice::WriteOnly);
  stream.setVersion(19);
  sign->write(stream, false);
  delete sign;
  page->writePrivateData();
  p_step.view()->updateViews(true, false);
  return true;
}

// The reverse of removeSign: reads the record back under its old id, inserts it and, unless the
// content was kept, draws the sign at its former stacking place. Empty bytes mean there is nothing
// to restore, and the result is false.
bool restoreSign(const ZuPDFAnnotationUndoRedoStep& p_step,
                 int p_pageIndex,
                 bool p_contentKept,
                 const QByteArray& p_bytes,
                 bool p_hadAnchor,
                 int p_anchorIndex) {
  if (!p_step.ok() || p_bytes.isEmpty())
    return false;
  p_step.view()->activateTool(ZuPDFToolId::HandEditor);
  const QSharedPointer<ZuPDFPage> page = p_step.pdfDocument()->page(p_pageIndex, true);
  ZuPDFPagePrivateData::SignsItem* signs = signsOf(page.data());
  if (!signs)
    return false;
  QDataStream stream(p_bytes);
  stream.setVersion(19);
  qint32 id = 0;
  stream >> id;
  auto* sign = new Sign(id);
  // An id already present on the page is refused, so restoring twice can't produce two records
  // with the same id.
  if (!sign->read(stream, true) || signs->sign(id)) {
    delete sign;
    return false;
  }
  signs->insert(sign);
  // The template is parsed from the record's own data. If that fails, the record just inserted is
  // taken out again and freed, so no record stays behind without a drawing.
  std::unique_ptr<ZuPDFSignTemplate> stamp(ZuPDFSignTemplate::fromByteArray(sign->data()));
  if (!stamp) {
    signs->take(sign);
    delete sign;
    return false;
  }
  if (!p_contentKept) {
    // An index of -1 leaves the anchor null while p_hadAnchor is still passed on, so placeOnPage
    // can tell "no object before it" from "place unknown".
    FPDF_PAGEOBJECT anchor = p_hadAnchor && p_anchorIndex >= 0
                                 ? FPDFPage_GetObject(page->handle(), p_anchorIndex)
                                 : nullptr;
    ZuPDFSignTemplate::placeOnPage(page.data(), sign->id(), stamp.get(), sign->position(),
                                   sign->rotation(), true, sign->size(), p_hadAnchor, anchor, true);
  }
  page->writePrivateData();
  report(p_step.view(), ZuReportChangeNew, sign, p_pageIndex);
  p_step.view()->updateViews(true, false);
  return true;
}

}  // namespace

void ZuPDFSignCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  removeSign(step, m_pageIndex, m_signId, false, &m_signBytes, &m_hadAnchor, &m_anchorIndex);
}

void ZuPDFSignCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  // The bytes are dropped only after a successful restore; the next undo fills them again. After a
  // failure they stay available.
  if (restoreSign(step, m_pageIndex, false, m_signBytes, m_hadAnchor, m_anchorIndex))
    m_signBytes.clear();
}

void ZuPDFSignDeleteUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  // The same m_contentKept goes to removal and restore, so a drawing left on the page is not drawn
  // a second time by undo.
  removeSign(step, m_pageIndex, m_signId, m_contentKept, &m_signBytes, &m_hadAnchor,
             &m_anchorIndex);
}

void ZuPDFSignDeleteUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  restoreSign(step, m_pageIndex, m_contentKept, m_signBytes, m_hadAnchor, m_anchorIndex);
}

bool ZuPDFSignTransformUndoRedoCmd::applyGeometry(ZuPDFDocument* p_document,
                                                  int p_pageIndex,
                                                  int p_signId,
                                                  const QPointF& p_position,
                                                  const QSizeF& p_size,
                                                  double p_rotation) {
  const QSharedPointer<ZuPDFPage> page = p_document ? p_document->page(p_pageIndex, true) : nullptr;
  ZuPDFPagePrivateData::SignsItem* signs = signsOf(page.data());
  Sign* sign = signs ? signs->sign(p_signId) : nullptr;
  if (!sign)
    return false;
  // Parsed before the setters run, so a template that can't be read leaves the record's geometry
  // unchanged.
  std::unique_ptr<ZuPDFSignTemplate> stamp(ZuPDFSignTemplate::fromByteArray(sign->data()));
  if (!stamp)
    return false;
  sign->setPosition(p_position);
  sign->setSize(p_size);
  sign->setRotation(p_rotation);
  // The present drawing's place is passed on so that the redrawn sign keeps its position in the
  // stacking order.
  const ZuPDFSignTemplate::FindResult found =
      ZuPDFSignTemplate::findPlacedSign(page.data(), p_signId);
  ZuPDFSignTemplate::placeOnPage(page.data(), p_signId, stamp.get(), p_position, p_rotation, true,
                                 p_size, found.found, found.previous, true);
  page->writePrivateData();
  return true;
}

void ZuPDFSignTransformUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_useOld) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  step.view()->activateTool(ZuPDFToolId::HandEditor);
  ZuPDFDocumentView* view = ZuPDFTextEditBaseChangeUndoRedoCmd::viewOf(p_context);
  auto* manager =
      view ? qobject_cast<ZuPDFInteractionManager*>(view->interactionManager()) : nullptr;
  QList<Record> order = m_records;
  // Undo runs backwards so that repeated records for one sign unwind properly: after A to B and B
  // to C, it sets B and then A, while forward order would end at B.
  if (p_useOld)
    std::reverse(order.begin(), order.end());
  for (const Record& r : order) {
    const QPointF position = p_useOld ? r.oldPosition : r.newPosition;
    const QSizeF size = p_useOld ? r.oldSize : r.newSize;
    const double rotation = p_useOld ? r.oldRotation : r.newRotation;
    // A selected sign takes the geometry itself: record, handles and content, reported.
    ZuPDFSignInteractable* live = nullptr;
    for (ZuPDFInteractable* selected :
         manager ? manager->selectedInteractables() : QList<ZuPDFInteractable*>()) {
      auto* sign = qobject_cast<ZuPDFSignInteractable*>(selected);
      // Sign ids are looked up per page, so the page index must match as well as the id.
      if (sign && sign->pageIndex() == r.pageIndex && sign->sign() &&
          sign->sign()->id() == r.signId) {
        live = sign;
        break;
      }
    }
    if (live) {
      live->setGeometry(position, size, rotation);
      step.view()->updateViews(true, false);
      continue;
    }
    // A sign that can't be found or parsed is skipped, and the remaining records are still
    // applied.
    if (!applyGeometry(step.pdfDocument(), r.pageIndex, r.signId, position, size, rotation))
      continue;
    const QSharedPointer<ZuPDFPage> page = step.pdfDocument()->page(r.pageIndex, true);
    ZuPDFPagePrivateData::SignsItem* signs = signsOf(page.data());
    report(step.view(), ZuReportChangeChanged, signs ? signs->sign(r.signId) : nullptr,
           r.pageIndex);
    step.view()->updateViews(true, false);
  }
}

void ZuPDFSignTransformUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

void ZuPDFSignTransformUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}
