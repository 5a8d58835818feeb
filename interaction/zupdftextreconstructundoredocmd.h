#pragma once

#include <QByteArray>
#include <QList>

#include "commands/undo/zuundoredocmd.h"
#include "commands/undocmds/zupdfpagecontentsnapshots.h"

struct ZuPDFTextReconstructResult;

// Takes back and repeats the rebuilding of page text as text boxes: per page the content as
// it was before, the text boxes made (kept as their bytes while they are out of the page's
// data), and after an undo the content as it was after.
class ZuPDFTextEditReconstructUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // Takes over the result's snapshots (a page named twice keeps its last one) and notes the
  // ids of the text boxes made; the result's snapshot list is left empty.
  explicit ZuPDFTextEditReconstructUndoRedoCmd(ZuPDFTextReconstructResult& p_result);
  ~ZuPDFTextEditReconstructUndoRedoCmd() override;

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  struct Box {
    int id = -1;
    QByteArray stash;
  };
  struct Page : ZuPDFPageContentSnapshots {
    QList<Box> boxes;
  };
  Page* pageEntry(int p_pageIndex);
  void apply(ZuUndoRedoContext& p_context, bool p_undo);

  QList<Page> m_pages;
};
