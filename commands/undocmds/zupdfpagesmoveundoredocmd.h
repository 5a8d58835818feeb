#pragma once

#include <QVector>

#include "commands/undocmds/zupdfpageundoredocmd.h"

// Moves a set of pages together before the page that stands at a place (the page count moves
// them to the end), in their order; undo puts each back where it was. Every page is moved by
// the engine once at most, and each run sends one report and refreshes the views once.
class ZuPDFPagesMoveUndoRedoCmd : public ZuPDFPageUndoRedoCmdBase {
 public:
  // |p_pages|: the pages to move (duplicates and order don't matter); |p_insertAt|: the place,
  // 0 to the page count, counted before the move.
  ZuPDFPagesMoveUndoRedoCmd(const QVector<int>& p_pages, int p_insertAt);

  bool run(int p_mode, ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return qint64(m_pages.size()) * 4 + 8; }

  const QVector<int>& pages() const { return m_pages; }
  int insertAt() const { return m_insertAt; }
  // Where the moved pages stand after the move: the first moved page's place.
  int firstPlaceAfter() const;
  // The engine moves the last run made.
  int lastEngineMoves() const { return m_lastEngineMoves; }

  // The page order after moving |p_pages| (sorted, unique, in range) before |p_insertAt|, as
  // the original indices: the other pages in their order with the moved ones at the place.
  static QVector<int> orderAfter(int p_count, const QVector<int>& p_pages, int p_insertAt);

 private:
  QVector<int> m_pages;
  int m_insertAt = -1;
  int m_lastEngineMoves = 0;
};
