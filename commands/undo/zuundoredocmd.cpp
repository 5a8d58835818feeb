/*
 * Supplies the base command's default memory cost, which is zero bytes.
 */
#include "commands/undo/zuundoredocmd.h"

ZuUndoRedoCmd::~ZuUndoRedoCmd() = default;

qint64 ZuUndoRedoCmd::memoryCost() const {
  return 0;
}
