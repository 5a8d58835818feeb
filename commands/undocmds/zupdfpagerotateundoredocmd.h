#pragma once

#include <QVector>

#include "commands/undocmds/zupdfpageundoredocmd.h"

// Turns a set of pages by a quarter turn to the left or right; undo turns them back. The
// first run turns the pages given to the constructor.
class ZuPDFPageRotateUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  // |p_pageNrs|: the pages the first run turns, in any order, repeats allowed; |p_rotateLeft|:
  // a quarter turn anticlockwise, else clockwise.
  ZuPDFPageRotateUndoRedoCmd(const QVector<int>& p_pageNrs, bool p_rotateLeft);

  bool run(int p_mode, ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

  const QVector<int>& pageNrs() const { return m_pageNrs; }
  bool rotateLeft() const { return m_rotateLeft; }

 private:
  const QVector<int> m_firstRunPageNrs;
  const bool m_firstRunRotateLeft;
  QVector<int> m_pageNrs;
  int m_unused = -1;
  bool m_rotateLeft = true;
};
