#pragma once

#include <QVector>

#include "commands/undocmds/zupdfpageundoredocmd.h"

// Turns a set of pages by a quarter turn to the left or right; undo turns them back. The
// first run reads "pageNrs" and "rotateLeft" from the context.
class ZuPDFPageRotateUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  ZuPDFPageRotateUndoRedoCmd() = default;

  bool run(int p_mode, QVariantHash& p_context) override;
  qint64 memoryCost() const override;

  const QVector<int>& pageNrs() const { return m_pageNrs; }
  bool rotateLeft() const { return m_rotateLeft; }

 private:
  QVector<int> m_pageNrs;
  int m_unused = -1;
  bool m_rotateLeft = true;
};
