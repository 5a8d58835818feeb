#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include "commands/undo/zuundoredocmd.h"

// The placing of a sign: undo removes its content and record, redo brings both back at the
// old place in the page's stacking order with the old id.
class ZuPDFSignCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFSignCreateUndoRedoCmd(int p_pageIndex, int p_signId)
      : m_pageIndex(p_pageIndex), m_signId(p_signId) {}
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return m_signBytes.size() + 16; }

  int pageIndex() const { return m_pageIndex; }
  int signId() const { return m_signId; }

 private:
  int m_pageIndex;
  int m_signId;
  QByteArray m_signBytes;
  bool m_hadAnchor = false;
  int m_anchorIndex = 0;
};

// The removal of a sign ("Remove sign": content and record; "Dissolve sign": the record only,
// the drawing stays as ordinary page content). Made after the removal; undo restores.
class ZuPDFSignDeleteUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // |p_signBytes|: the record written with its id; |p_anchorIndex|: the index of the object
  // below the sign's first object, -1 for none.
  ZuPDFSignDeleteUndoRedoCmd(int p_pageIndex,
                             int p_signId,
                             const QByteArray& p_signBytes,
                             bool p_hadAnchor,
                             int p_anchorIndex,
                             bool p_contentKept)
      : m_pageIndex(p_pageIndex),
        m_signId(p_signId),
        m_signBytes(p_signBytes),
        m_hadAnchor(p_hadAnchor),
        m_anchorIndex(p_anchorIndex),
        m_contentKept(p_contentKept) {}
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return m_signBytes.size() + 17; }

 private:
  int m_pageIndex;
  int m_signId;
  QByteArray m_signBytes;
  bool m_hadAnchor;
  int m_anchorIndex;
  bool m_contentKept;
};

// A move, resize or turn of one or more signs; records may be added while it is in the history.
class ZuPDFSignTransformUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  struct Record {
    int pageIndex = -1;
    int signId = -1;
    QPointF oldPosition;
    QSizeF oldSize;
    double oldRotation = 0;
    QPointF newPosition;
    QSizeF newSize;
    double newRotation = 0;
  };
  void append(const Record& p_record) { m_records.append(p_record); }
  const QList<Record>& records() const { return m_records; }
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return 88 * m_records.size(); }

  // Applies one record's values (new or old) to the record and the page content, as the
  // placement does; false when the page, its record or its template is missing.
  static bool applyGeometry(class ZuPDFDocument* p_document,
                            int p_pageIndex,
                            int p_signId,
                            const QPointF& p_position,
                            const QSizeF& p_size,
                            double p_rotation);

 private:
  void apply(ZuUndoRedoContext& p_context, bool p_useOld);
  QList<Record> m_records;
};
