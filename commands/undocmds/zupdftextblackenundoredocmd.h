#pragma once

#include <QList>

#include "commands/undo/zuundoredocmd.h"
#include "commands/undocmds/zupdfpagecontentsnapshots.h"

struct ZuPDFTextBlackenResult;

// Takes back and repeats the blackening of page text: the content of every blackened page
// as it was before, and after an undo as it was after.
class ZuPDFTextBlackenUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // Takes over the result's snapshots of the contents before blackening (a page named twice
  // keeps its last one); the result's list is left empty.
  explicit ZuPDFTextBlackenUndoRedoCmd(ZuPDFTextBlackenResult& p_result);
  ~ZuPDFTextBlackenUndoRedoCmd() override;

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

  int pageCount() const { return m_pages.size(); }

 private:
  using Page = ZuPDFPageContentSnapshots;
  void apply(ZuUndoRedoContext& p_context, bool p_undo);

  QList<Page> m_pages;
};
