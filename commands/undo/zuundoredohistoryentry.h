#pragma once

#include <QList>
#include <QtGlobal>

class ZuUndoRedoCmd;

// One history step: the undo commands of one edit, owned.
class ZuUndoRedoHistoryEntry {
 public:
  ZuUndoRedoHistoryEntry();
  ~ZuUndoRedoHistoryEntry();
  ZuUndoRedoHistoryEntry(const ZuUndoRedoHistoryEntry&) = delete;
  ZuUndoRedoHistoryEntry& operator=(const ZuUndoRedoHistoryEntry&) = delete;

  // Takes ownership; null and commands already in the entry are ignored.
  void addCmd(ZuUndoRedoCmd* p_command);
  const QList<ZuUndoRedoCmd*>& commands() const { return m_commands; }

  // The sum of the commands' memory costs, cached until the entry is touched again.
  qint64 memoryCost();
  void setCostDirty() { m_costDirty = true; }

 private:
  bool m_costDirty = true;
  qint64 m_cachedCost = 0;
  QList<ZuUndoRedoCmd*> m_commands;
};
