#pragma once

#include <QtGlobal>

#include "commands/undo/zuundoredocontext.h"

// One undoable change. The change is already applied when the command is recorded; redo
// applies it again, undo takes it back. The context names the document view that owns the
// history and the targets it hands the commands.
class ZuUndoRedoCmd {
 public:
  virtual ~ZuUndoRedoCmd();
  virtual void redo(ZuUndoRedoContext& p_context) = 0;
  virtual void undo(ZuUndoRedoContext& p_context) = 0;
  // The bytes the command keeps alive.
  virtual qint64 memoryCost() const;
};
