/*
 * Owns the commands of one edit and adds up their memory costs, caching the sum until a new
 * command or setCostDirty() makes it stale.
 */
#include "commands/undo/zuundoredohistoryentry.h"

#include "commands/undo/zuundoredocmd.h"

ZuUndoRedoHistoryEntry::ZuUndoRedoHistoryEntry() = default;

ZuUndoRedoHistoryEntry::~ZuUndoRedoHistoryEntry() {
  for (ZuUndoRedoCmd* command : qAsConst(m_commands))
    delete command;
}

void ZuUndoRedoHistoryEntry::addCmd(ZuUndoRedoCmd* p_command) {
  // A command listed twice would be deleted twice.
  if (!p_command || m_commands.contains(p_command))
    return;
  m_commands.append(p_command);
  m_costDirty = true;
}

qint64 ZuUndoRedoHistoryEntry::memoryCost() {
  if (m_costDirty) {
    qint64 sum = 0;
    for (const ZuUndoRedoCmd* command : qAsConst(m_commands))
      sum += command->memoryCost();
    m_cachedCost = sum;
    m_costDirty = false;
  }
  return m_cachedCost;
}
