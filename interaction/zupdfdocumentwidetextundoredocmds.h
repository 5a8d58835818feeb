#pragma once

#include <QByteArray>

#include "commands/undo/zuundoredocmd.h"
#include "model/zupdfdocumentprivatedata.h"

class ZuPDFDocumentView;

// The undo steps of the document-wide texts (header, footer, page numbers, watermark): a
// change of one text's record, its creation and its deletion. Each redo and undo also makes
// the pages agree with the records.
namespace ZuPDFDocumentWideTextUndo {
// The record written with its kind (data stream version 19).
QByteArray stash(const ZuPDFDocumentPrivateData::TextDocument* p_record);
// A new record of the kind the stash starts with; null for a damaged stash.
ZuPDFDocumentPrivateData::TextDocument* unstash(const QByteArray& p_stash);
// The "text_docs" item of the document the context's view shows; null when missing.
ZuPDFDocumentPrivateData::TextDocumentsItem* textDocuments(ZuPDFDocumentView* p_view);
ZuPDFDocumentView* viewFromContext(const ZuUndoRedoContext& p_context);
}  // namespace ZuPDFDocumentWideTextUndo

class ZuPDFDocumentWideTextEditContentUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  explicit ZuPDFDocumentWideTextEditContentUndoRedoCmd(int p_kind) : m_kind(p_kind) {}
  void setBefore(const ZuPDFDocumentPrivateData::TextDocument* p_record);
  // |p_changed|: whether the record differs from what setBefore() saw.
  void setAfter(const ZuPDFDocumentPrivateData::TextDocument* p_record, bool* p_changed);
  // The record as setBefore() saw it (with its kind).
  QByteArray before() const { return m_before; }
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  void apply(ZuUndoRedoContext& p_context, const QByteArray& p_stash);

  int m_kind;
  QByteArray m_before;
  QByteArray m_delta;
};

class ZuPDFDocumentWideTextEditCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // Made after the record of |p_kind| was created and installed.
  explicit ZuPDFDocumentWideTextEditCreateUndoRedoCmd(int p_kind) : m_kind(p_kind) {}
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return m_stash.size() + 4; }

  // Shared with the deletion: puts the stashed record back (and onto the pages unless
  // |p_dissolved|), or takes it out (and off the pages unless |p_dissolved|).
  static void restore(ZuUndoRedoContext& p_context,
                      int p_kind,
                      QByteArray* p_stash,
                      bool p_dissolved);
  static void takeOut(ZuUndoRedoContext& p_context,
                      int p_kind,
                      QByteArray* p_stash,
                      bool p_dissolved);

 private:
  int m_kind;
  QByteArray m_stash;
};

class ZuPDFDocumentWideTextEditDeleteUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // Made before the host removes |p_record|; |p_dissolve|: the page content keeps the text.
  ZuPDFDocumentWideTextEditDeleteUndoRedoCmd(const ZuPDFDocumentPrivateData::TextDocument* p_record,
                                             bool p_dissolve);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return m_stash.size() + 5; }

 private:
  int m_kind;
  bool m_dissolve;
  QByteArray m_stash;
};
