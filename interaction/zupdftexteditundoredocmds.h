#pragma once

#include <QByteArray>
#include <QPointF>
#include <QSizeF>

#include "commands/undo/zuundoredocmd.h"
#include "fpdfview.h"
#include "model/zupdfpageprivatedata.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zupdftexteditor.h"

class ZuPDFDocumentView;
class ZuPDFPage;
class ZuPDFTextEditInteractable;

// Undo commands of the page text boxes. Each is made after its change was applied; redo and
// undo run under the engine lock with the hand editor active, and end with a change report of
// the undo layer.

// A change of one page text box (content, tab stop distance, geometry, vertical alignment):
// applied to its open interactable when the box is being edited, else to the stored record,
// after which the box is written into the page again.
class ZuPDFTextEditBaseChangeUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFTextEditBaseChangeUndoRedoCmd(int p_pageIndex, int p_id)
      : m_pageIndex(p_pageIndex), m_id(p_id) {}
  void redo(ZuUndoRedoContext& p_context) override { apply(p_context, false); }
  void undo(ZuUndoRedoContext& p_context) override { apply(p_context, true); }
  qint64 memoryCost() const override { return 8; }

  virtual void applyToInteractable(bool p_undo, ZuPDFTextEditInteractable* p_interactable) = 0;
  virtual void applyToRecord(bool p_undo, ZuPDFPagePrivateData::TextDocument* p_record) = 0;

  int pageIndex() const { return m_pageIndex; }
  int id() const { return m_id; }

  // Writes the page text box into the page content again from its record, at the place in the
  // stacking order it has now (or after |p_anchor| when given with |p_useAnchor|).
  static bool rewriteFromRecord(ZuPDFPage* p_page,
                                ZuPDFPagePrivateData::TextDocument* p_record,
                                bool p_useAnchor,
                                bool p_insertAfter,
                                FPDF_PAGEOBJECT p_anchor);
  // The view named by the history context; null when there is none.
  static ZuPDFDocumentView* viewOf(const ZuUndoRedoContext& p_context);

 private:
  void apply(ZuUndoRedoContext& p_context, bool p_undo);

  int m_pageIndex;
  int m_id;
};

class ZuPDFTextEditContentUndoRedoCmd : public ZuPDFTextEditBaseChangeUndoRedoCmd {
 public:
  ZuPDFTextEditContentUndoRedoCmd(int p_pageIndex,
                                  int p_id,
                                  const ZuPDFTextEditor::UndoRedoCmdData& p_data)
      : ZuPDFTextEditBaseChangeUndoRedoCmd(p_pageIndex, p_id), m_data(p_data) {}
  qint64 memoryCost() const override { return 8 + m_data.cost(); }
  void applyToInteractable(bool p_undo, ZuPDFTextEditInteractable* p_interactable) override;
  void applyToRecord(bool p_undo, ZuPDFPagePrivateData::TextDocument* p_record) override;
  const ZuPDFTextEditor::UndoRedoCmdData& data() const { return m_data; }

 private:
  ZuPDFTextEditor::UndoRedoCmdData m_data;
};

class ZuPDFTextEditTabStopDistanceUndoRedoCmd : public ZuPDFTextEditBaseChangeUndoRedoCmd {
 public:
  ZuPDFTextEditTabStopDistanceUndoRedoCmd(int p_pageIndex, int p_id, double p_old, double p_new)
      : ZuPDFTextEditBaseChangeUndoRedoCmd(p_pageIndex, p_id), m_old(p_old), m_new(p_new) {}
  qint64 memoryCost() const override { return 24; }
  void applyToInteractable(bool p_undo, ZuPDFTextEditInteractable* p_interactable) override;
  void applyToRecord(bool p_undo, ZuPDFPagePrivateData::TextDocument* p_record) override;

 private:
  double m_old;
  double m_new;
};

class ZuPDFTextEditTransformUndoRedoCmd : public ZuPDFTextEditBaseChangeUndoRedoCmd {
 public:
  ZuPDFTextEditTransformUndoRedoCmd(int p_pageIndex,
                                    int p_id,
                                    const QPointF& p_oldPosition,
                                    const QSizeF& p_oldSize,
                                    double p_oldRotation,
                                    const QPointF& p_newPosition,
                                    const QSizeF& p_newSize,
                                    double p_newRotation)
      : ZuPDFTextEditBaseChangeUndoRedoCmd(p_pageIndex, p_id),
        m_oldPosition(p_oldPosition),
        m_oldSize(p_oldSize),
        m_oldRotation(p_oldRotation),
        m_newPosition(p_newPosition),
        m_newSize(p_newSize),
        m_newRotation(p_newRotation) {}
  qint64 memoryCost() const override { return 88; }
  void applyToInteractable(bool p_undo, ZuPDFTextEditInteractable* p_interactable) override;
  void applyToRecord(bool p_undo, ZuPDFPagePrivateData::TextDocument* p_record) override;

 private:
  QPointF m_oldPosition;
  QSizeF m_oldSize;
  double m_oldRotation;
  QPointF m_newPosition;
  QSizeF m_newSize;
  double m_newRotation;
};

class ZuPDFTextEditVAlignUndoRedoCmd : public ZuPDFTextEditBaseChangeUndoRedoCmd {
 public:
  ZuPDFTextEditVAlignUndoRedoCmd(int p_pageIndex, int p_id, int p_old, int p_new)
      : ZuPDFTextEditBaseChangeUndoRedoCmd(p_pageIndex, p_id), m_old(p_old), m_new(p_new) {}
  qint64 memoryCost() const override { return 16; }
  void applyToInteractable(bool p_undo, ZuPDFTextEditInteractable* p_interactable) override;
  void applyToRecord(bool p_undo, ZuPDFPagePrivateData::TextDocument* p_record) override;

 private:
  int m_old;
  int m_new;
};

// The creation of a page text box by the text box tool: undo takes the box out of the page
// and its data, redo puts it back at its old place in the stacking order with its old id.
class ZuPDFTextEditCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFTextEditCreateUndoRedoCmd(int p_pageIndex, int p_id)
      : m_pageIndex(p_pageIndex), m_id(p_id) {}
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return m_stash.size() + 16; }

  // The record's own bytes with its id first, and a record made back from them (null for
  // damaged bytes).
  static QByteArray stash(const ZuPDFPagePrivateData::TextDocument* p_record);
  static ZuPDFPagePrivateData::TextDocument* unstash(const QByteArray& p_stash);
  // Takes the box out (its page objects too unless |p_keepContent|): the stash and the
  // stacking place go into the outputs. False when something is missing.
  static bool removeBox(ZuPDFDocumentView* p_view,
                        int p_pageIndex,
                        int p_id,
                        bool p_keepContent,
                        QByteArray* p_stash,
                        bool* p_hadAnchor,
                        int* p_anchorIndex);
  // Puts the box back from the stash (and into the page content unless |p_keepContent|).
  static bool restoreBox(ZuPDFDocumentView* p_view,
                         int p_pageIndex,
                         const QByteArray& p_stash,
                         bool p_keepContent,
                         bool p_hadAnchor,
                         int p_anchorIndex);

 private:
  int m_pageIndex;
  int m_id;
  QByteArray m_stash;
  bool m_hadAnchor = false;
  int m_anchorIndex = 0;
};

// "Remove text area" (the box and its text) or "Dissolve text area" (the box only; its text
// stays as ordinary page content) of a page text box. Made after the removal.
class ZuPDFTextEditDeleteUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFTextEditDeleteUndoRedoCmd(int p_pageIndex,
                                 const ZuPDFPagePrivateData::TextDocument* p_record,
                                 FPDF_PAGE p_page,
                                 const ZuPDFTextDocumentWriter::ObjectBefore& p_anchor,
                                 bool p_dissolve);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return m_stash.size() + 17; }

 private:
  int m_pageIndex;
  int m_id;
  bool m_dissolve;
  QByteArray m_stash;
  bool m_hadAnchor;
  int m_anchorIndex;
};
