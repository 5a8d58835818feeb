#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "commands/undo/zuundoredocmd.h"
#include "pdf/annot/fpdf_zu_annot.h"

// The pop-up note of a comment: its text, its creation, opening and closing, and its place.
// Each finds the comment through the top-level id marking of its subtype and the pop-up
// through the comment's page.

// A change of the comment's text. Keeps the old text compressed and the new one only as a
// compressed delta against it.
class ZuPDFCommentPopupContentChangeUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFCommentPopupContentChangeUndoRedoCmd(int p_pageIndex,
                                            int p_annotId,
                                            int p_subtype,
                                            const QDateTime& p_oldDate,
                                            const QDateTime& p_newDate,
                                            bool p_contentsChanged,
                                            const QString& p_oldContents,
                                            const QString& p_newContents,
                                            bool p_richContentsChanged,
                                            const QString& p_oldRichContents,
                                            const QString& p_newRichContents);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  // One text kept as its old form and the way to the new one.
  struct Text {
    bool changed = false;
    QByteArray oldCompressed;
    QByteArray deltaCompressed;
    // Only when no delta could be made: the new text itself, compressed.
    QByteArray newCompressed;
    void set(bool p_changed, const QString& p_old, const QString& p_new);
    QString value(bool p_new) const;
    qint64 size() const {
      return oldCompressed.size() + deltaCompressed.size() + newCompressed.size();
    }
  };
  void apply(ZuUndoRedoContext& p_context, bool p_new);

  int m_pageIndex;
  int m_subtype;
  QDateTime m_oldModificationDate;
  QDateTime m_newModificationDate;
  Text m_contents;
  Text m_richContents;
  int m_annotId;
};

class ZuPDFCommentPopupCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFCommentPopupCreateUndoRedoCmd(int p_pageIndex,
                                     int p_annotId,
                                     int p_subtype,
                                     int p_popupId,
                                     const QDateTime& p_oldDate,
                                     const QDateTime& p_newDate);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return 32; }

 private:
  int m_pageIndex;
  int m_subtype;
  QDateTime m_oldModificationDate;
  QDateTime m_newModificationDate;
  int m_annotId;
  int m_popupId;
};

class ZuPDFCommentPopupOpenCloseUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFCommentPopupOpenCloseUndoRedoCmd(int p_pageIndex,
                                        int p_annotId,
                                        int p_subtype,
                                        const QDateTime& p_oldDate,
                                        const QDateTime& p_newDate,
                                        bool p_oldOpen,
                                        bool p_newOpen);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return 30; }

 private:
  void apply(ZuUndoRedoContext& p_context, bool p_new);

  int m_pageIndex;
  int m_subtype;
  QDateTime m_oldModificationDate;
  QDateTime m_newModificationDate;
  bool m_oldOpen;
  bool m_newOpen;
  int m_annotId;
};

class ZuPDFCommentPopupTransformUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFCommentPopupTransformUndoRedoCmd(int p_pageIndex,
                                        int p_annotId,
                                        int p_subtype,
                                        const QDateTime& p_oldDate,
                                        const QDateTime& p_newDate,
                                        const FS_RECTF& p_oldRect,
                                        const FS_RECTF& p_newRect);
  // Folds a further step of the same drag into this command.
  void update(const QDateTime& p_newDate, const FS_RECTF& p_newRect);
  QDateTime lastUpdateTime() const { return m_lastUpdateTime; }
  int pageIndex() const { return m_pageIndex; }
  int annotId() const { return m_annotId; }

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return 60; }

 private:
  void apply(ZuUndoRedoContext& p_context, bool p_new);

  int m_pageIndex;
  int m_subtype;
  QDateTime m_oldModificationDate;
  QDateTime m_newModificationDate;
  FS_RECTF m_oldRect;
  FS_RECTF m_newRect;
  int m_annotId;
  QDateTime m_lastUpdateTime;
};
