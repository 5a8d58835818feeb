/*
 * Declares the undo commands for replies to a comment, built on a shared base that holds the page,
 * the parent's identity and the reply's uuid. The derived commands add the reply's own id and the
 * values needed to make, change or take back that reply. They keep plain values and no annotation
 * handles, so they stay usable while annotations are removed and made again between runs.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>

#include "commands/undo/zuundoredocmd.h"
#include "pdf/annot/fpdf_zu_annot.h"

// The replies that hang on a comment (the parent, itself possibly a response): the marked
// state, a response, and a review state. A recreated reply gets its old uuid and id back.

class ZuPDFCommentReplyUndoRedoCmdBase : public ZuUndoRedoCmd {
 public:
  ZuPDFCommentReplyUndoRedoCmdBase(int p_pageIndex,
                                   int p_parentId,
                                   int p_subtype,
                                   bool p_parentIsResponse,
                                   const QUuid& p_uuid);

 protected:
  // The parent, through the response marking or the top-level marking of its subtype.
  FPDF_ZU_ANNOTATION findParent(FPDF_DOCUMENT p_document) const;

  int m_pageIndex;
  // Selects the top-level marking in findParent; it is not used when the parent is a response.
  int m_subtype;
  bool m_parentIsResponse;
  // Handed to the helper whenever the reply is created, so a reply made again has the same uuid as
  // before.
  QUuid m_uuid;
  // Valid only within the marking that m_parentIsResponse and m_subtype select.
  int m_parentId;
};

// Covers both the first setting of the mark, where undo removes the reply, and a later switch,
// where undo restores the old values.
class ZuPDFCommentMarkedStateChangeUndoRedoCmd : public ZuPDFCommentReplyUndoRedoCmdBase {
 public:
  ZuPDFCommentMarkedStateChangeUndoRedoCmd(int p_pageIndex,
                                           int p_parentId,
                                           int p_subtype,
                                           bool p_parentIsResponse,
                                           int p_stateId,
                                           const QUuid& p_uuid,
                                           const QString& p_oldAuthor,
                                           const QString& p_newAuthor,
                                           const QDateTime& p_oldDate,
                                           const QDateTime& p_newDate,
                                           bool p_createOnRedo,
                                           bool p_oldMarked,
                                           bool p_newMarked);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  QString m_oldAuthor;
  QString m_newAuthor;
  // The parent's date before the change; undo gives it back in both cases.
  QDateTime m_oldModificationDate;
  QDateTime m_newModificationDate;
  int m_stateId;
  // True when the reply did not exist before the change. The old author and the old mark are then
  // not used by undo.
  bool m_createOnRedo;
  bool m_oldMarked;
  bool m_newMarked;
};

// Stores the full text and author, since undo deletes the response and redo has nothing else to
// rebuild it from.
class ZuPDFCommentResponseCreateUndoRedoCmd : public ZuPDFCommentReplyUndoRedoCmdBase {
 public:
  ZuPDFCommentResponseCreateUndoRedoCmd(int p_pageIndex,
                                        int p_parentId,
                                        int p_subtype,
                                        bool p_parentIsResponse,
                                        int p_responseId,
                                        const QUuid& p_uuid,
                                        const QString& p_author,
                                        const QDateTime& p_date,
                                        const QString& p_text);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  QString m_author;
  QDateTime m_creationDate;
  int m_responseId;
  QString m_text;
};

// Each review state is a reply of its own, so undo removes it and has no earlier value to restore
// in it.
class ZuPDFCommentReviewStateCreateUndoRedoCmd : public ZuPDFCommentReplyUndoRedoCmdBase {
 public:
  ZuPDFCommentReviewStateCreateUndoRedoCmd(int p_pageIndex,
                                           int p_parentId,
                                           int p_subtype,
                                           bool p_parentIsResponse,
                                           int p_stateId,
                                           const QUuid& p_uuid,
                                           const QString& p_author,
                                           const QDateTime& p_oldDate,
                                           const QDateTime& p_newDate,
                                           int p_reviewState);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  QString m_author;
  QDateTime m_oldModificationDate;
  // Passed to the helper on redo as the date of the new review state.
  QDateTime m_newModificationDate;
  // Looked up among the state replies, the same marking that the marked state uses.
  int m_stateId;
  int m_reviewState;
  // Of the reply as first made, read when it is first undone.
  QDateTime m_creationDate;
};
