#pragma once

#include <QByteArray>
#include <QVector>

#include "commands/undocmds/zupdfpageundoredocmd.h"

class ZuEngineLock;

// Inserts empty pages or the pages of another PDF file at an index, as the insert-pages dialog
// of its first run says; undo takes the inserted pages out keeping them, redo puts the same
// pages back. The first run inserts at the index given to the constructor; the size the dialog
// proposes is that of the template page, A4 without one.
class ZuPDFPageInsertUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  // |p_templatePageNr|: -1 for none.
  explicit ZuPDFPageInsertUndoRedoCmd(int p_insertAt, int p_templatePageNr = -1);
  // Pages still taken out stay out for good.
  ~ZuPDFPageInsertUndoRedoCmd() override;

  bool run(int p_mode, ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

  int insertIndex() const { return m_insertIndex; }
  int insertedCount() const { return m_insertedCount; }

 private:
  // p_lock is let go while the user chooses what to insert.
  bool insertFirstTime(ZuPDFPageUndoRedoTarget* p_target,
                       ZuPDFDocument* p_document,
                       bool* p_hasForm,
                       ZuEngineLock* p_lock);
  void removeInserted(ZuPDFPageUndoRedoTarget* p_target, ZuPDFDocument* p_document);
  void putInsertedBack(ZuPDFPageUndoRedoTarget* p_target, ZuPDFDocument* p_document);

  const int m_firstRunInsertAt;
  const int m_templatePageNr;
  int m_insertIndex = -1;
  int m_insertedCount = 0;
  QVector<FPDF_REMOVEDPAGE> m_records;
  QVector<QByteArray> m_privateData;
  qint64 m_savedBytes = 0;
};
