/*
 * Applies undo and redo to page text boxes. A change command goes to the open interactable when
 * the box is selected, and otherwise to the stored record, from which the page objects are then
 * written again. Create and delete commands are mirror images built on removeBox and restoreBox,
 * which turn a record into bytes and back. Commands hold a page index and an id, not a record
 * pointer, because removal deletes the record and restoring makes a new one with the same id.
 */
#include "interaction/zupdftexteditundoredocmds.h"

#include <QDataStream>
#include <QIODevice>
#include <QSharedPointer>

#include <memory>

#include "commands/undo/zuundoredodatacodec.h"
#include "fpdf_edit.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

namespace {

using Record = ZuPDFPagePrivateData::TextDocument;

// The entity refers to the record itself, so a deletion has to be reported before the record is
// deleted.
void report(ZuPDFDocumentView* p_view, int p_kind, Record* p_record, int p_pageIndex) {
  ZuChangeReport report(
      ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), p_kind,
      ZuReportCategoryTextDocument,
      {new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(p_record, p_pageIndex)});
  p_view->processChangeReport(&report);
}

void activateHandEditor(ZuPDFDocumentView* p_view) {
  if (ZuPDFToolManagerBase* tools = p_view->toolManager())
    tools->setActiveTool(ZuPDFToolId::HandEditor);
}

// A selected interactable holds a bare pointer to its record, so this has to run before a record
// is deleted.
void clearHoveredAndSelection(ZuPDFDocumentView* p_view) {
  if (ZuPDFInteractionManagerBase* manager = p_view->interactionManager()) {
    manager->clearHovered();
    manager->clearSelection();
  }
}

// The selected page text box of the view with this page and id, when it is open.
ZuPDFTextEditInteractable* openInteractable(ZuPDFDocumentView* p_view, int p_pageIndex, int p_id) {
  // A view without this kind of manager counts as having no open box, and the change then goes to
  // the stored record.
  auto* manager = qobject_cast<ZuPDFInteractionManager*>(p_view->interactionManager());
  if (!manager)
    return nullptr;
  for (ZuPDFInteractable* interactable : manager->selectedInteractables()) {
    auto* box = qobject_cast<ZuPDFTextEditInteractable*>(interactable);
    if (box && box->pageIndex() == p_pageIndex && box->record() && box->record()->id() == p_id)
      return box;
  }
  return nullptr;
}

}  // namespace

// ---- Base change ----

ZuPDFDocumentView* ZuPDFTextEditBaseChangeUndoRedoCmd::viewOf(const ZuUndoRedoContext& p_context) {
  // A view whose document has no open handle counts as no view, so callers need to test just one
  // pointer.
  ZuPDFDocumentView* view = ZuPDFDocumentView::ofUndoRedoContext(p_context);
  return view && view->pdfDocument() && view->pdfDocument()->handle() ? view : nullptr;
}

// Works in two ways. Without an anchor, the old objects are still on the page and are replaced
// where they stand; with one, the caller has already removed them and passes the place to write
// to.
bool ZuPDFTextEditBaseChangeUndoRedoCmd::rewriteFromRecord(ZuPDFPage* p_page,
                                                           Record* p_record,
                                                           bool p_useAnchor,
                                                           bool p_insertAfter,
                                                           FPDF_PAGEOBJECT p_anchor) {
  if (!p_page || !p_record)
    return false;
  // Callers here already hold this lock, so it has to be one that the same thread can take twice.
  const ZuEngineLock lock;
  ZuPDFTextDocumentWriter writer;
  ZuPDFTextDocumentWriter::ObjectBefore anchor{p_insertAfter, p_anchor};
  if (!p_useAnchor) {
    // The place is found through the box's own objects, so it must be looked up before they are
    // removed; the other way round the box would lose its position in the stacking order.
    anchor = writer.findObjectBefore(p_page, p_record->id());
    writer.removeObjects(p_page, p_record->id(), true);
  }
  const QRectF box = p_page->box();
  const ZuTextPlacement placement = p_record->placement(p_page->index(), box.width(), box.height(),
                                                        p_page->rotation(), 0, QSizeF());
  ZuTextDocument text;
  text.setSizeMode(0);
  text.setClipMode(0);
  // Tab stop distance and vertical alignment are fields of the record beside its content, so they
  // have to be handed to the text separately.
  text.setTabStopDistance(p_record->tabStopDistance);
  text.setVerticalTextAlignment(p_record->verticalAlignment);
  text.fromByteArray(p_record->content(), true, 0);
  // Set after the content is loaded, so that the size of the placement is the one that counts when
  // writing.
  text.setSizePt(placement.size);
  // A QSizeF with a negative side, such as the default -1 by -1, is not valid; the writer is then
  // told that there is no fixed size.
  writer.writeTextDocument(p_page, p_record->id(), &text, placement.position, placement.rotation,
                           placement.size.isValid(), placement.size, anchor.found, anchor.before,
                           false, false, nullptr);
  ZuPDFTextDocumentWriter::regeneratePage(p_page);
  return true;
}

void ZuPDFTextEditBaseChangeUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_undo) {
  ZuPDFDocumentView* view = viewOf(p_context);
  if (!view)
    return;
  const ZuEngineLock lock;
  // Switching the tool comes before the search for an open box, so that the search sees the
  // selection as it is after the switch.
  activateHandEditor(view);
  // An open box takes the change through its interactable, and this path neither rewrites the page
  // nor sends a report itself.
  if (ZuPDFTextEditInteractable* open = openInteractable(view, m_pageIndex, m_id)) {
    applyToInteractable(p_undo, open);
    view->updateViews(true, false);
    return;
  }
  const QSharedPointer<ZuPDFPage> page = view->pdfDocument()->page(m_pageIndex, true);
  ZuPDFPagePrivateData::TextDocumentsItem* item = ZuPDFTextEditInteractable::itemOf(page.data());
  Record* record = item ? item->textDocument(m_id) : nullptr;
  if (!record)
    return;
  // The record has to change first, since the page objects are written from it.
  applyToRecord(p_undo, record);
  rewriteFromRecord(page.data(), record, false, false, nullptr);
  view->pdfDocument()->setModified(true);
  report(view, ZuReportChangeChanged, record, m_pageIndex);
  view->updateViews(true, false);
}

void ZuPDFTextEditContentUndoRedoCmd::applyToInteractable(
    bool p_undo,
    ZuPDFTextEditInteractable* p_interactable) {
  if (p_interactable->editState() == 1 && p_interactable->editor())
    p_interactable->editor()->applyUndoRedoData(p_undo, m_data);
}

// A closed box has no editor to replay the edit, so the whole content of before or after replaces
// the present one.
void ZuPDFTextEditContentUndoRedoCmd::applyToRecord(bool p_undo, Record* p_record) {
  p_record->setContent(p_undo ? m_data.previousContent : m_data.newContent());
}

void ZuPDFTextEditTabStopDistanceUndoRedoCmd::applyToInteractable(
    bool p_undo,
    ZuPDFTextEditInteractable* p_interactable) {
  p_interactable->applyTabStopDistance(p_undo ? m_old : m_new);
  // The record is set along with the interactable, so that both hold the same distance.
  if (p_interactable->record())
    p_interactable->record()->tabStopDistance = p_undo ? m_old : m_new;
}

void ZuPDFTextEditTabStopDistanceUndoRedoCmd::applyToRecord(bool p_undo, Record* p_record) {
  p_record->tabStopDistance = p_undo ? m_old : m_new;
}

// Needs no separate write to the record, because setGeometry puts all three values there.
void ZuPDFTextEditTransformUndoRedoCmd::applyToInteractable(
    bool p_undo,
    ZuPDFTextEditInteractable* p_interactable) {
  if (p_undo)
    p_interactable->setGeometry(m_oldPosition, m_oldSize, m_oldRotation);
  else
    p_interactable->setGeometry(m_newPosition, m_newSize, m_newRotation);
}

void ZuPDFTextEditTransformUndoRedoCmd::applyToRecord(bool p_undo, Record* p_record) {
  p_record->setPosition(p_undo ? m_oldPosition : m_newPosition);
  p_record->setSize(p_undo ? m_oldSize : m_newSize);
  p_record->setRotation(p_undo ? m_oldRotation : m_newRotation);
}

void ZuPDFTextEditVAlignUndoRedoCmd::applyToInteractable(
    bool p_undo,
    ZuPDFTextEditInteractable* p_interactable) {
  p_interactable->applyVerticalTextAlignment(p_undo ? m_old : m_new);
  if (p_interactable->record())
    p_interactable->record()->verticalAlignment = p_undo ? m_old : m_new;
}

void ZuPDFTextEditVAlignUndoRedoCmd::applyToRecord(bool p_undo, Record* p_record) {
  p_record->verticalAlignment = p_undo ? m_old : m_new;
}

// ---- Create and delete ----

QByteArray ZuPDFTextEditCreateUndoRedoCmd::stash(const Record* p_record) {
  QByteArray bytes;
  if (!p_record)
    return bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // Must be the same version as in unstash, because the byte layout of Qt types depends on it.
  stream.setVersion(19);
  p_record->write(stream, false, true);
  return bytes;
}

// The id is read first because the record is constructed with it. The caller owns the result until
// an item takes it.
Record* ZuPDFTextEditCreateUndoRedoCmd::unstash(const QByteArray& p_stash) {
  if (p_stash.isEmpty())
    return nullptr;
  QDataStream stream(p_stash);
  stream.setVersion(19);
  qint32 id = 0;
  stream >> id;
  if (stream.status() != QDataStream::Ok)
    return nullptr;
  auto* record = new Record(id);
  if (!record->read(stream, true, true)) {
    delete record;
    return nullptr;
  }
  return record;
}

// On an early failure the outputs are left as they were. With |p_keepContent| the two anchor
// outputs are not written at all, so the caller must give them values beforehand.
bool ZuPDFTextEditCreateUndoRedoCmd::removeBox(ZuPDFDocumentView* p_view,
                                               int p_pageIndex,
                                               int p_id,
                                               bool p_keepContent,
                                               QByteArray* p_stash,
                                               bool* p_hadAnchor,
                                               int* p_anchorIndex) {
  if (!p_view)
    return false;
  const ZuEngineLock lock;
  // The record is looked up only after this, when no selected interactable refers to it any more.
  clearHoveredAndSelection(p_view);
  activateHandEditor(p_view);
  const QSharedPointer<ZuPDFPage> page = p_view->pdfDocument()->page(p_pageIndex, true);
  ZuPDFPagePrivateData::TextDocumentsItem* item = ZuPDFTextEditInteractable::itemOf(page.data());
  Record* record = item ? item->textDocument(p_id) : nullptr;
  if (!record)
    return false;
  if (!p_keepContent) {
    ZuPDFTextDocumentWriter writer;
    // The place is noted while the box's objects still exist. It is kept as the index of the
    // object below the box, which removing objects above it does not shift: with index 4 below,
    // the box goes back after object 4. An index of -1 means that nothing was found below.
    const ZuPDFTextDocumentWriter::ObjectBefore found = writer.findObjectBefore(page.data(), p_id);
    *p_hadAnchor = found.found;
    *p_anchorIndex =
        found.found && found.before ? FPDFPage_GetObjectIndex(page->handle(), found.before) : -1;
    writer.removeObjects(page.data(), p_id, true);
  }
  report(p_view, ZuReportChangeDeleted, record, p_pageIndex);
  // Taking the record out passes its ownership to this method, which deletes it once its bytes are
  // stashed.
  if (!item->take(record))
    return false;
  *p_stash = stash(record);
  delete record;
  p_view->pdfDocument()->setModified(true);
  p_view->updateViews(true, false);
  return true;
}

bool ZuPDFTextEditCreateUndoRedoCmd::restoreBox(ZuPDFDocumentView* p_view,
                                                int p_pageIndex,
                                                const QByteArray& p_stash,
                                                bool p_keepContent,
                                                bool p_hadAnchor,
                                                int p_anchorIndex) {
  if (!p_view || p_stash.isEmpty())
    return false;
  const ZuEngineLock lock;
  activateHandEditor(p_view);
  const QSharedPointer<ZuPDFPage> page = p_view->pdfDocument()->page(p_pageIndex, true);
  ZuPDFPagePrivateData::TextDocumentsItem* item = ZuPDFTextEditInteractable::itemOf(page.data());
  if (!item)
    return false;
  Record* record = unstash(p_stash);
  // Damaged bytes, an id already in use on the page and a refused insert all end here with the
  // record deleted, so two records never share an id. After a successful insert the item owns it.
  if (!record || item->textDocument(record->id()) || !item->insert(record)) {
    delete record;
    return false;
  }
  if (!p_keepContent) {
    // With |p_hadAnchor| true and index -1 the anchor is null but still counts as found, which is
    // how the writer's lookup describes a box with nothing below it.
    FPDF_PAGEOBJECT anchor = p_hadAnchor && p_anchorIndex >= 0
                                 ? FPDFPage_GetObject(page->handle(), p_anchorIndex)
                                 : nullptr;
    ZuPDFTextEditBaseChangeUndoRedoCmd::rewriteFromRecord(page.data(), record, true, p_hadAnchor,
                                                          anchor);
  }
  p_view->pdfDocument()->setModified(true);
  report(p_view, ZuReportChangeNew, record, p_pageIndex);
  p_view->updateViews(true, false);
  return true;
}

void ZuPDFTextEditCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  removeBox(ZuPDFTextEditBaseChangeUndoRedoCmd::viewOf(p_context), m_pageIndex, m_id, false,
            &m_stash, &m_hadAnchor, &m_anchorIndex);
}

void ZuPDFTextEditCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  // The stash is dropped only after the box is back, so a failed redo can be tried again; the next
  // undo fills it anew. Before a first undo it is empty, and restoreBox then does nothing.
  if (restoreBox(ZuPDFTextEditBaseChangeUndoRedoCmd::viewOf(p_context), m_pageIndex, m_stash, false,
                 m_hadAnchor, m_anchorIndex))
    m_stash.clear();
}

// Although the removal has been done, the record must still be alive to be stashed, and the anchor
// object must still be on |p_page| for its index to be found.
ZuPDFTextEditDeleteUndoRedoCmd::ZuPDFTextEditDeleteUndoRedoCmd(
    int p_pageIndex,
    const Record* p_record,
    FPDF_PAGE p_page,
    const ZuPDFTextDocumentWriter::ObjectBefore& p_anchor,
    bool p_dissolve)
    : m_pageIndex(p_pageIndex),
      m_id(p_record ? p_record->id() : -1),
      m_dissolve(p_dissolve),
      m_stash(ZuPDFTextEditCreateUndoRedoCmd::stash(p_record)),
      m_hadAnchor(p_anchor.found),
      m_anchorIndex(p_anchor.found && p_anchor.before && p_page
                        ? FPDFPage_GetObjectIndex(p_page, p_anchor.before)
                        : -1) {}

void ZuPDFTextEditDeleteUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  // Start from the stored place because a dissolve leaves these outputs unwritten; otherwise
  // copying them back would lose it. The members change only on success, so a failed redo keeps
  // the old stash.
  bool hadAnchor = m_hadAnchor;
  int anchorIndex = m_anchorIndex;
  QByteArray stash;
  if (ZuPDFTextEditCreateUndoRedoCmd::removeBox(
          ZuPDFTextEditBaseChangeUndoRedoCmd::viewOf(p_context), m_pageIndex, m_id, m_dissolve,
          &stash, &hadAnchor, &anchorIndex)) {
    m_stash = stash;
    m_hadAnchor = hadAnchor;
    m_anchorIndex = anchorIndex;
  }
}

// After a dissolve the text is still on the page, so only the record comes back; after a removal
// the page objects are written again too. The stash is kept here, and the next successful redo
// replaces it.
void ZuPDFTextEditDeleteUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  ZuPDFTextEditCreateUndoRedoCmd::restoreBox(ZuPDFTextEditBaseChangeUndoRedoCmd::viewOf(p_context),
                                             m_pageIndex, m_stash, m_dissolve, m_hadAnchor,
                                             m_anchorIndex);
}
