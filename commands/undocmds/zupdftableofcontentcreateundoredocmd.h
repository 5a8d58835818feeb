#pragma once

#include <QByteArray>
#include <QVector>

#include "commands/undocmds/zupdfpageundoredocmd.h"

// Takes back and puts back the pages a table-of-contents generation inserted. Pushed already
// applied; undo takes the pages out keeping them (with their private data), redo restores
// them at the same place. The links of the table live on its pages and travel with them.
class ZuPDFTableOfContentCreateUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  ZuPDFTableOfContentCreateUndoRedoCmd(int p_firstPage, int p_pageCount);
  // Pages still taken out stay out for good.
  ~ZuPDFTableOfContentCreateUndoRedoCmd() override;

  bool run(int p_mode, ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

  // The objects the generation added to the document: the numbers after p_lastBefore up to
  // p_lastAfter. Undo takes them out of the document with the pages (kept for redo), so
  // that the document saves as it did before the generation.
  void setAddedObjects(int p_lastBefore, int p_lastAfter);

  int firstPage() const { return m_firstPage; }
  int pageCount() const { return m_pageCount; }

 private:
  void takePagesOut(ZuPDFPageUndoRedoTarget* p_target, ZuPDFDocument* p_document);
  // False when the table can't come back (objects made since the undo took the numbers of
  // its objects): the pages stay out for good.
  bool putPagesBack(ZuPDFPageUndoRedoTarget* p_target, ZuPDFDocument* p_document);

  void takeObjectsOut(ZuPDFDocument* p_document);
  bool putObjectsBack(ZuPDFDocument* p_document);

  int m_firstPage;
  int m_lastObjectBefore = -1;
  int m_lastObjectAfter = -1;
  QVector<int> m_removedObjects;
  int m_pageCount;
  QVector<FPDF_REMOVEDPAGE> m_removedPages;
  QVector<QByteArray> m_pagePrivateData;
  qint64 m_privateDataBytes = 0;
};
