// The undo commands of outline edits: create, delete, move, open/close, title change and a
// change of properties. The panel makes each change itself and records it afterwards; the
// commands find the items again by their bookmark ids (any negative id means none).

#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "commands/undo/zuundoredocmd.h"
#include "fpdf_doc.h"
#include "model/zuchangereport.h"
#include "model/zupdfdestination.h"
#include "pdf/doc/fpdf_zu_objstore.h"

// Redo builds a new bookmark from these stored values; no removed object is kept between undo and
// redo.
class ZuPDFBookmarkCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFBookmarkCreateUndoRedoCmd(int p_id,
                                 int p_parentId,
                                 int p_previousSiblingId,
                                 const QString& p_title,
                                 const ZuPDFDestination& p_destination);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  // Counts one per UTF-16 unit of the title plus a fixed share, so a title of 11 units costs 120.
  // A merged rename can change the figure.
  qint64 memoryCost() const override { return m_title.size() + 109; }

  int id() const { return m_id; }
  // A rename right after the creation becomes the created item's title, once.
  bool setTitleOnce(const QString& p_title);

 private:
  // Given to the bookmark again on each redo, so the item keeps its identity although its handle
  // changes.
  int m_id;
  int m_parentId;
  int m_previousSiblingId;
  QString m_title;
  ZuPDFDestination m_destination;
  // Set by the first setTitleOnce and not reset by undo or redo.
  bool m_titleTaken = false;
};

// Keeps the removed objects themselves, so undo puts back what was deleted instead of rebuilding
// it from single values.
class ZuPDFBookmarkDeleteUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ~ZuPDFBookmarkDeleteUndoRedoCmd() override;
  // Entries in the order the panel deleted the items (bottom of the outline first).
  void addEntry(int p_id, int p_parentId, int p_previousSiblingId, FPDF_REMOVEDOBJECT p_record);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;
  int entryCount() const { return m_entries.size(); }

 private:
  struct Entry {
    int id;
    int parentId;
    int previousSiblingId;
    // Owned by the command while set. Non-null means that the item is out of the outline; null
    // means that there is nothing to restore.
    FPDF_REMOVEDOBJECT record;
  };
  QList<Entry> m_entries;
};

// Holds one new place for the whole group but an old place for each item, since the items may come
// from different parents.
class ZuPDFBookmarkMoveUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFBookmarkMoveUndoRedoCmd(int p_newParentId, int p_newSiblingId, bool p_newInsertAfter);
  void addMove(int p_id, int p_oldParentId, int p_oldSiblingId, bool p_oldInsertAfter);
  int moveCount() const { return m_entries.size(); }
  void redo(ZuUndoRedoContext& p_context) override { step(0, p_context); }
  void undo(ZuUndoRedoContext& p_context) override { step(1, p_context); }
  // Two moved items cost 13 * 2 + 9 = 35.
  qint64 memoryCost() const override { return 13 * m_entries.size() + 9; }

 private:
  void step(int p_direction, ZuUndoRedoContext& p_context);
  struct Entry {
    int id;
    int oldParentId;
    int oldSiblingId;
    bool oldInsertAfter;
  };
  int m_newParentId;
  int m_newSiblingId;
  bool m_newInsertAfter;
  QList<Entry> m_entries;
};

// Both states are stored for each item, so items that were partly open and partly closed can
// change together and still get their own state back.
class ZuPDFBookmarkOpenCloseUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  void addChange(int p_id, bool p_openBefore, bool p_openAfter);
  void redo(ZuUndoRedoContext& p_context) override { step(0, p_context); }
  void undo(ZuUndoRedoContext& p_context) override { step(1, p_context); }
  qint64 memoryCost() const override { return 6 * m_entries.size(); }
  int changeCount() const { return m_entries.size(); }

 private:
  void step(int p_direction, ZuUndoRedoContext& p_context);
  struct Entry {
    int id;
    bool before;
    bool after;
  };
  QList<Entry> m_entries;
};

// Both titles are kept in full, so either direction writes its title without reading the present
// one.
class ZuPDFBookmarkTitleChangeUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFBookmarkTitleChangeUndoRedoCmd(int p_id,
                                      const QString& p_oldTitle,
                                      const QString& p_newTitle);
  void redo(ZuUndoRedoContext& p_context) override { step(0, p_context); }
  void undo(ZuUndoRedoContext& p_context) override { step(1, p_context); }
  qint64 memoryCost() const override { return m_oldTitle.size() + m_newTitle.size() + 4; }

 private:
  void step(int p_direction, ZuUndoRedoContext& p_context);
  int m_id;
  QString m_oldTitle;
  QString m_newTitle;
};

// Joins several edits of one bookmark into a single undo step and a single report of the change.
class ZuPDFBookmarkPropertiesChangeUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // The old and new value of one property. apply is const, so the same object serves repeated undo
  // and redo.
  class ChangeData {
   public:
    // Must be virtual, because the command deletes its changes through pointers to this base
    // class.
    virtual ~ChangeData();
    // Counts towards the report only if apply returned true in the same step.
    virtual ZuBookmarkChanges changeKind() const = 0;
    virtual qint64 memoryCost() const = 0;
    // Direction 1 applies the old value, anything else the new one; false when nothing was
    // written.
    virtual bool apply(int p_direction,
                       FPDF_DOCUMENT p_document,
                       FPDF_BOOKMARK p_bookmark) const = 0;
  };

  // Starts with no changes. The add methods only store values; the document is written in step.
  explicit ZuPDFBookmarkPropertiesChangeUndoRedoCmd(int p_id);
  ~ZuPDFBookmarkPropertiesChangeUndoRedoCmd() override;
  void addColorChange(const QColor& p_old, const QColor& p_new);
  void addFlagsChange(int p_old, int p_new);
  void addTitleChange(const QString& p_old, const QString& p_new);
  // Target kinds as the outline reports them: 0 none, 1 destination, 2 named, 3 action only.
  void addLinkChange(int p_oldKind,
                     int p_newKind,
                     const std::optional<ZuPDFDestination>& p_oldDestination,
                     const std::optional<ZuPDFDestination>& p_newDestination,
                     const std::optional<QString>& p_oldName,
                     const std::optional<QString>& p_newName);
  int changeCount() const { return int(m_changes.size()); }
  void redo(ZuUndoRedoContext& p_context) override { step(0, p_context); }
  void undo(ZuUndoRedoContext& p_context) override { step(1, p_context); }
  qint64 memoryCost() const override;

 private:
  void step(int p_direction, ZuUndoRedoContext& p_context);
  int m_id;
  // Owned pointers, kept in the order of the add calls.
  QList<ChangeData*> m_changes;
};
