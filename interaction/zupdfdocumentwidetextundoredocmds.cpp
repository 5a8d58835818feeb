/*
 * Carries out undo and redo of document-wide text records by keeping each record as serialized
 * bytes and reading it back. A content step holds the bytes from before the change plus a delta,
 * and rewrites the live record in place. Creation and deletion are mirror images built on the same
 * two static functions, restore() and takeOut(), which move the record between the document's item
 * and the command's stash. Each step first resolves the view and the item through prepareStep(),
 * then changes the record and the pages, sends a change report and refreshes the views. A step
 * whose view, item or record can't be found ends early without touching the pages.
 */
#include "interaction/zupdfdocumentwidetextundoredocmds.h"

#include <QDataStream>
#include <QSet>

#include <memory>

#include "commands/undo/zuundoredodatacodec.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "view/zupdfdocumentview.h"

using Private = ZuPDFDocumentPrivateData;

namespace {

// One entity per page: every page shows the text.
void report(ZuPDFDocumentView* p_view, int p_kind, Private::TextDocument* p_record) {
  QList<ZuReportEntity*> entities;
  const int count = p_view->pdfDocument() ? p_view->pdfDocument()->pageCount() : 0;
  // A document of three pages yields entities for page indexes 0, 1 and 2, all pointing at the
  // same record, so the record must still exist when the report is processed. Without a document
  // the list stays empty.
  for (int i = 0; i < count; ++i)
    entities.append(new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(p_record, i));
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), p_kind,
                        ZuReportCategoryTextDocument, entities);
  // The report is a local object, so its address is valid only until this function returns.
  p_view->processChangeReport(&report);
}

// With p_remove true the text of this kind is taken off the pages, with false it is put on them.
void applyToAllPages(ZuPDFDocumentView* p_view, int p_kind, bool p_remove) {
  p_view->applyDocumentWideText(p_remove, true, ZuPDFDocumentWideTextKinds::setOf(p_kind), false,
                                -1, -1, false, {}, -1);
}

// The view of an undo step and its document's text documents, with the hand editor made the
// active tool; null when the view or the document's data is gone.
Private::TextDocumentsItem* prepareStep(const ZuUndoRedoContext& p_context,
                                        ZuPDFDocumentView** p_view) {
  // The tool changes only once the item is found, and p_view is written only on success, so
  // callers must test the returned item before they use the view.
  ZuPDFDocumentView* view = ZuPDFDocumentWideTextUndo::viewFromContext(p_context);
  Private::TextDocumentsItem* item = ZuPDFDocumentWideTextUndo::textDocuments(view);
  if (!item)
    return nullptr;
  view->setActiveTool(ZuPDFToolId::HandEditor);
  *p_view = view;
  return item;
}

}  // namespace

QByteArray ZuPDFDocumentWideTextUndo::stash(const Private::TextDocument* p_record) {
  QByteArray bytes;
  if (!p_record)
    return bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(ZuPDFBasePrivateData::StreamVersion);
  p_record->write(stream, false, false);
  return bytes;
}

Private::TextDocument* ZuPDFDocumentWideTextUndo::unstash(const QByteArray& p_stash) {
  QDataStream stream(p_stash);
  stream.setVersion(ZuPDFBasePrivateData::StreamVersion);
  qint32 kind = 0;
  stream >> kind;
  // An empty or too short stash fails here, because reading the kind runs past the end of the
  // stream.
  if (stream.status() != QDataStream::Ok)
    return nullptr;
  // The kind has to be read first: it selects the class to create, and read() then continues right
  // behind it in the stream. The unique_ptr frees the record if reading fails; on success the
  // caller owns it.
  std::unique_ptr<Private::TextDocument> record(Private::createTextDocument(kind));
  if (!record || !record->read(stream, true, false))
    return nullptr;
  record->contentChanged();
  return record.release();
}

Private::TextDocumentsItem* ZuPDFDocumentWideTextUndo::textDocuments(ZuPDFDocumentView* p_view) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  Private* data = document ? document->privateData() : nullptr;
  // The cast also gives null when the item is missing or has another type.
  return data ? dynamic_cast<Private::TextDocumentsItem*>(data->item(Private::TextDocumentsId))
              : nullptr;
}

ZuPDFDocumentView* ZuPDFDocumentWideTextUndo::viewFromContext(const ZuUndoRedoContext& p_context) {
  ZuPDFDocumentView* view = ZuPDFDocumentView::ofUndoRedoContext(p_context);
  return view && view->pdfDocument() ? view : nullptr;
}

// ---- content ----

void ZuPDFDocumentWideTextEditContentUndoRedoCmd::setBefore(const Private::TextDocument* p_record) {
  m_before = ZuPDFDocumentWideTextUndo::stash(p_record);
}

// Needs setBefore() first, since both the comparison and the delta are taken against m_before.
// Change is judged on the serialized bytes; p_changed may be null.
void ZuPDFDocumentWideTextEditContentUndoRedoCmd::setAfter(const Private::TextDocument* p_record,
                                                           bool* p_changed) {
  const QByteArray after = ZuPDFDocumentWideTextUndo::stash(p_record);
  if (p_changed)
    *p_changed = after != m_before;
  m_delta = ZuUndoRedoDataCodec::deltaEncode(m_before, after);
}

void ZuPDFDocumentWideTextEditContentUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  // The state after the change isn't stored whole but rebuilt from m_before and the delta, so
  // m_before must stay as it was when the delta was made.
  apply(p_context, ZuUndoRedoDataCodec::deltaDecode(m_before, m_delta));
}

void ZuPDFDocumentWideTextEditContentUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, m_before);
}

qint64 ZuPDFDocumentWideTextEditContentUndoRedoCmd::memoryCost() const {
  return m_before.size() + m_delta.size() + 4;
}

void ZuPDFDocumentWideTextEditContentUndoRedoCmd::apply(ZuUndoRedoContext& p_context,
                                                        const QByteArray& p_stash) {
  ZuPDFDocumentView* view = nullptr;
  Private::TextDocumentsItem* item = prepareStep(p_context, &view);
  if (!item)
    return;
  Private::TextDocument* record = item->textDocument(m_kind);
  if (!record)
    return;
  QDataStream stream(p_stash);
  stream.setVersion(ZuPDFBasePrivateData::StreamVersion);
  qint32 kind = 0;
  stream >> kind;
  // The kind is compared first, so a stash of another kind never reaches read(). The existing
  // record is refilled rather than replaced, which keeps pointers to it valid.
  if (kind != m_kind || !record->read(stream, true, false)) {
    qWarning(
        "[ZuPDFDocumentWideTextEditContentUndoRedoCmd::apply] The kept text could not be read.");
    return;
  }
  record->contentChanged();
  applyToAllPages(view, m_kind, false);
  report(view, ZuReportChangeChanged, record);
  view->updateViews(true, false);
}

// ---- create ----

void ZuPDFDocumentWideTextEditCreateUndoRedoCmd::restore(ZuUndoRedoContext& p_context,
                                                         int p_kind,
                                                         QByteArray* p_stash,
                                                         bool p_dissolved) {
  ZuPDFDocumentView* view = nullptr;
  Private::TextDocumentsItem* item = prepareStep(p_context, &view);
  if (!item)
    return;
  std::unique_ptr<Private::TextDocument> record(ZuPDFDocumentWideTextUndo::unstash(*p_stash));
  if (!record || record->kind != p_kind)
    return;
  // The unique_ptr keeps ownership until the item accepts the record. If it is refused, the record
  // is freed here and the stash stays filled; only after success is the record released and the
  // stash cleared.
  if (!item->setTextDocument(record.get()))
    return;
  Private::TextDocument* installed = record.release();
  p_stash->clear();
  if (!p_dissolved)
    applyToAllPages(view, p_kind, false);
  report(view, ZuReportChangeNew, installed);
  view->updateViews(true, false);
}

void ZuPDFDocumentWideTextEditCreateUndoRedoCmd::takeOut(ZuUndoRedoContext& p_context,
                                                         int p_kind,
                                                         QByteArray* p_stash,
                                                         bool p_dissolved) {
  ZuPDFDocumentView* view = nullptr;
  Private::TextDocumentsItem* item = prepareStep(p_context, &view);
  if (!item)
    return;
  if (ZuUndoRedoDocumentTarget* target = p_context.documentTarget())
    target->clearHoveredAndSelection();
  Private::TextDocument* record = item->textDocument(p_kind);
  if (!record)
    return;
  if (!p_dissolved)
    applyToAllPages(view, p_kind, true);
  // Reported before the record is taken out and deleted, because the report's entities point at
  // it.
  report(view, ZuReportChangeDeleted, record);
  if (!item->takeTextDocument(record))
    return;
  *p_stash = ZuPDFDocumentWideTextUndo::stash(record);
  // Once taken from the item, the record is this function's to free. The stash has to be written
  // before this, as it is then the only copy left for restore().
  delete record;
  view->updateViews(true, false);
}

// The stash is empty until undo() has filled it, so a redo without an earlier undo restores
// nothing.
void ZuPDFDocumentWideTextEditCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  restore(p_context, m_kind, &m_stash, false);
}

void ZuPDFDocumentWideTextEditCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  takeOut(p_context, m_kind, &m_stash, false);
}

// ---- delete ----

ZuPDFDocumentWideTextEditDeleteUndoRedoCmd::ZuPDFDocumentWideTextEditDeleteUndoRedoCmd(
    const Private::TextDocument* p_record,
    bool p_dissolve)
    : m_kind(p_record ? p_record->kind : 0),
      m_dissolve(p_dissolve),
      m_stash(ZuPDFDocumentWideTextUndo::stash(p_record)) {}

// Redo stashes the record afresh as it takes it out, replacing the bytes from the constructor.
// Undo must pass the same m_dissolve: after a dissolve the pages kept their text, so restoring
// leaves them alone and only the record comes back.
void ZuPDFDocumentWideTextEditDeleteUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  ZuPDFDocumentWideTextEditCreateUndoRedoCmd::takeOut(p_context, m_kind, &m_stash, m_dissolve);
}

void ZuPDFDocumentWideTextEditDeleteUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  ZuPDFDocumentWideTextEditCreateUndoRedoCmd::restore(p_context, m_kind, &m_stash, m_dissolve);
}
