#pragma once

#include <QByteArray>
#include <QVector>

#include "commands/undocmds/zupdfpageundoredocmd.h"

// Deletes a set of pages and puts the very same pages back on undo: each deleted page is
// unlinked from the page tree and kept as a record, its private data saved beside it. When a
// delete would leave no page, an empty page of the first page's size and rotation takes their
// place. The first run reads "pageNrs" from the context.
class ZuPDFPageDeleteUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  ZuPDFPageDeleteUndoRedoCmd() = default;
  // Pages still deleted stay deleted for good.
  ~ZuPDFPageDeleteUndoRedoCmd() override;

  bool run(int p_mode, QVariantHash& p_context) override;
  qint64 memoryCost() const override;

  const QVector<int>& pageNrs() const { return m_pageNrs; }
  int firstPage() const { return m_firstPage; }
  bool emptyPageAdded() const { return m_emptyPageAdded; }

 private:
  void deletePages(ZuPDFPageUndoRedoTarget* p_target, ZuPDFDocument* p_document);
  void restorePages(ZuPDFPageUndoRedoTarget* p_target, ZuPDFDocument* p_document);

  QVector<int> m_pageNrs;
  int m_firstPage = -1;
  bool m_emptyPageAdded = false;
  QVector<FPDF_REMOVEDPAGE> m_records;
  QVector<QByteArray> m_privateData;
  qint64 m_savedBytes = 0;
};
