#pragma once

#include <QByteArray>
#include <QVector>

#include "commands/undocmds/zupdfpageundoredocmd.h"

// Deletes a set of pages and puts the very same pages back on undo: each deleted page is
// unlinked from the page tree and kept as a record, its private data saved beside it. When a
// delete would leave no page, an empty page of the first page's size and rotation takes their
// place. The first run deletes the pages given to the constructor.
class ZuPDFPageDeleteUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  // |p_pageNrs|: the pages the first run deletes, in any order, repeats allowed.
  explicit ZuPDFPageDeleteUndoRedoCmd(const QVector<int>& p_pageNrs);
  // Pages still deleted stay deleted for good.
  ~ZuPDFPageDeleteUndoRedoCmd() override;

  bool run(int p_mode, ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

  const QVector<int>& pageNrs() const { return m_pageNrs; }
  int firstPage() const { return m_firstPage; }
  bool emptyPageAdded() const { return m_emptyPageAdded; }

 private:
  void deletePages(ZuPDFPageUndoRedoTarget* p_target, ZuPDFDocument* p_document);
  void restorePages(ZuPDFPageUndoRedoTarget* p_target, ZuPDFDocument* p_document);

  const QVector<int> m_firstRunPageNrs;
  QVector<int> m_pageNrs;
  int m_firstPage = -1;
  bool m_emptyPageAdded = false;
  QVector<FPDF_REMOVEDPAGE> m_records;
  QVector<QByteArray> m_privateData;
  qint64 m_savedBytes = 0;
};
