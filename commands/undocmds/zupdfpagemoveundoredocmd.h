#pragma once

#include "commands/undocmds/zupdfpageundoredocmd.h"

// Moves one page one place up (towards the first page) or down; undo moves it back. The first
// run reads "pageNr" and "moveUp" from the context.
class ZuPDFPageMoveUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  ZuPDFPageMoveUndoRedoCmd() = default;

  bool run(int p_mode, QVariantHash& p_context) override;
  qint64 memoryCost() const override { return 5; }

  int pageNr() const { return m_pageNr; }
  bool moveUp() const { return m_moveUp; }

 private:
  int m_pageNr = -1;
  bool m_moveUp = true;
};
