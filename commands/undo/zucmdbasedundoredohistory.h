#pragma once

#include <QList>
#include <QObject>

#include "commands/undo/zuundoredocontext.h"
#include "commands/undo/zuundoredogloballimiter.h"

class ZuUndoRedoHistoryEntry;

// The undo history of one document view: entries oldest first, the ones below the current
// index applied, the others undone and redoable. Bounded by its own entry and memory limits
// (negative: off) and by the global limiter, which only ever trims this history's own
// oldest entries.
class ZuCmdBasedUndoRedoHistory : public QObject, public ZuUndoRedoHistoryLimiterInterface {
  Q_OBJECT

 public:
  ZuCmdBasedUndoRedoHistory(int p_maxEntries,
                            qint64 p_maxMemory,
                            ZuUndoRedoGlobalLimiter* p_limiter);
  ~ZuCmdBasedUndoRedoHistory() override;

  void setLocked(bool p_locked) { m_locked = p_locked ? 1 : 0; }
  bool isLocked() const { return m_busy != 0 || m_locked != 0; }

  // Takes ownership of the entry, also when the push is refused (the entry is deleted then).
  // The entry's change is already applied; pushing doesn't run it.
  void push(ZuUndoRedoHistoryEntry* p_entry);
  void undo(ZuUndoRedoContext& p_context);
  // False when a command of the entry could not be redone (it set the context's failure): the
  // entry's commands that had run are undone again, and the
  // entry and those after it, which can't be redone any more, leave the history.
  bool redo(ZuUndoRedoContext& p_context);
  void clear();

  bool canUndo() const;
  bool canRedo() const;
  ZuUndoRedoHistoryEntry* currentEntry() const;
  int currentIndex() const { return m_currentIndex; }
  const QList<ZuUndoRedoHistoryEntry*>& entries() const { return m_entries; }

  int entryCount() override;
  qint64 memoryUsage() override;

  // The clean point: the place in the history that matches the file as it was opened or last
  // saved. A new history is clean; setClean() moves the point to the current place. isClean()
  // is true while undo and redo stand at that place, false once the entries that led there
  // are gone (trimmed, dropped by a new edit after undo, or cleared).
  void setClean();
  bool isClean() const;

 signals:
  void currentEntryMarkerChanged();

 private:
  bool refuseWhileLocked(const char* p_method) const;
  void removeOldestEntry();

  int m_maxEntries;
  qint64 m_maxMemory;
  ZuUndoRedoGlobalLimiter* m_limiter;
  bool m_memoryDirty = true;
  qint64 m_cachedMemory = 0;
  QList<ZuUndoRedoHistoryEntry*> m_entries;
  int m_currentIndex = 0;
  // The entry just below the clean point, null when it is the start of the history.
  const ZuUndoRedoHistoryEntry* m_cleanEntry = nullptr;
  bool m_cleanReachable = true;
  quint8 m_busy = 0;
  quint8 m_locked = 0;
};
