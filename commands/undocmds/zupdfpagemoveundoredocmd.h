#pragma once

#include "commands/undocmds/zupdfpageundoredocmd.h"

// Moves one page one place up (towards the first page) or down; undo moves it back. The first
// run moves the page given to the constructor.
class ZuPDFPageMoveUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  // |p_moveUp|: towards the first page.
  ZuPDFPageMoveUndoRedoCmd(int p_pageNr, bool p_moveUp);

  bool run(int p_mode, ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return 5; }

  int pageNr() const { return m_pageNr; }
  bool moveUp() const { return m_moveUp; }

 private:
  const int m_firstRunPageNr;
  const bool m_firstRunMoveUp;
  int m_pageNr = -1;
  bool m_moveUp = true;
};
