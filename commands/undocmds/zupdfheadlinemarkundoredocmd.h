#pragma once

#include <QList>
#include <QPair>

#include "commands/undo/zuundoredocmd.h"
#include "commands/undocmds/zupdfpagecontentsnapshots.h"

// Takes back and repeats the marking or erasing of headline marks on the text objects of
// pages: the content of every changed page as it was before, and after an undo as it was
// after, with the document's last headline id of both states.
class ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // Takes over the snapshots (page index, content before the edit).
  ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd(
      bool p_marking,
      int p_lastHeadlineIdBefore,
      int p_lastHeadlineIdAfter,
      const QList<QPair<int, FPDF_CONTENTSNAPSHOT>>& p_pages);
  ~ZuPDFTableOfContentHeadlineMarkEraseUndoRedoCmd() override;

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  using Page = ZuPDFPageContentSnapshots;
  void apply(ZuUndoRedoContext& p_context, bool p_undo);

  bool m_marking;
  int m_lastHeadlineIdBefore;
  int m_lastHeadlineIdAfter;
  QList<Page> m_pages;
};
