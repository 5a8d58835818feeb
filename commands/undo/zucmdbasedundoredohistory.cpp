/*
 * Keeps a linear list of applied and undone entries and moves one index through it: undo runs the
 * commands of the entry below the index backwards, redo those of the entry at the index forwards.
 * A push drops the undone tail, appends, then trims from the front, first by the own limits, then
 * by the shared limiter. Push, undo, redo and clear refuse to run while the history is busy or
 * locked, and they are still busy when they emit currentEntryMarkerChanged, so a directly
 * connected slot can't change the history in turn.
 */
#include "commands/undo/zucmdbasedundoredohistory.h"

#include <QtDebug>

#include "commands/undo/zuundoredocmd.h"
#include "commands/undo/zuundoredohistoryentry.h"

namespace {
// Sets a byte for the lifetime of the scope.
class ZuBusyScope {
 public:
  // Scopes must not nest: the inner one would clear the byte while the outer still runs. The lock
  // check in front of each use rules that out.
  explicit ZuBusyScope(quint8* p_busy) : m_busy(p_busy) { *m_busy = 1; }
  ~ZuBusyScope() { *m_busy = 0; }

 private:
  quint8* m_busy;
};
}  // namespace

ZuCmdBasedUndoRedoHistory::ZuCmdBasedUndoRedoHistory(int p_maxEntries,
                                                     qint64 p_maxMemory,
                                                     ZuUndoRedoGlobalLimiter* p_limiter)
    : QObject(nullptr), m_maxEntries(p_maxEntries), m_maxMemory(p_maxMemory), m_limiter(p_limiter) {
  if (m_limiter)
    m_limiter->histories.insert(this);
}

ZuCmdBasedUndoRedoHistory::~ZuCmdBasedUndoRedoHistory() {
  // Both bytes are reset first, as clear() would otherwise refuse and leave the entries undeleted.
  m_busy = 0;
  m_locked = 0;
  clear();
  if (m_limiter)
    m_limiter->histories.remove(this);
}

bool ZuCmdBasedUndoRedoHistory::refuseWhileLocked(const char* p_method) const {
  if (m_busy == 0 && m_locked == 0)
    return false;
  // The number in brackets tells the cause: 1 is busy, 2 locked, 3 both.
  qWarning().noquote() << QStringLiteral(
                              "[ZuCmdBasedUndoRedoHistory::%1] Undo redo history accessed "
                              "while it's locked. (%2)")
                              .arg(QLatin1String(p_method))
                              .arg(int(m_busy) + 2 * int(m_locked));
  return true;
}

void ZuCmdBasedUndoRedoHistory::removeOldestEntry() {
  ZuUndoRedoHistoryEntry* oldest = m_entries.takeFirst();
  // The state before the oldest entry, or after it, can't be reached again.
  if (!m_cleanEntry || m_cleanEntry == oldest)
    m_cleanReachable = false;
  delete oldest;
}

void ZuCmdBasedUndoRedoHistory::push(ZuUndoRedoHistoryEntry* p_entry) {
  if (!p_entry)
    return;
  if (refuseWhileLocked("push")) {
    delete p_entry;
    return;
  }
  ZuBusyScope busy(&m_busy);
  const int previousIndex = m_currentIndex;

  // The undone entries can't be redone after a new edit.
  const bool droppedRedoTail = m_currentIndex < m_entries.size();
  while (m_entries.size() > m_currentIndex) {
    ZuUndoRedoHistoryEntry* dropped = m_entries.takeLast();
    if (dropped == m_cleanEntry)
      m_cleanReachable = false;
    delete dropped;
  }

  m_entries.append(p_entry);

  if (m_maxEntries >= 0) {
    // With a limit of 0 even the entry just pushed goes, which deletes it.
    while (m_entries.size() > m_maxEntries)
      removeOldestEntry();
  }

  if (m_maxMemory >= 0) {
    m_memoryDirty = true;
    qint64 usage = memoryUsage();
    while (usage > m_maxMemory && !m_entries.isEmpty()) {
      usage -= m_entries.first()->memoryCost();
      removeOldestEntry();
    }
    m_memoryDirty = true;
  }

  if (m_limiter && m_limiter->maxEntries >= 0) {
    qint64 sum = 0;
    // The sum already counts the new entry. Only this history is trimmed: with a limit of 10, a
    // sum of 12 and a single own entry, one entry is removed and the total stays at 11.
    for (ZuUndoRedoHistoryLimiterInterface* history : qAsConst(m_limiter->histories))
      sum += history->entryCount();
    qint64 excess = qMin<qint64>(sum - m_limiter->maxEntries, m_entries.size());
    for (; excess > 0; --excess)
      removeOldestEntry();
  }

  if (m_limiter && m_limiter->maxMemory >= 0) {
    // Earlier trimming may have made the cached sum stale; it must match the costs subtracted
    // below.
    m_memoryDirty = true;
    qint64 sum = 0;
    for (ZuUndoRedoHistoryLimiterInterface* history : qAsConst(m_limiter->histories))
      sum += history->memoryUsage();
    while (sum > m_limiter->maxMemory && !m_entries.isEmpty()) {
      sum -= m_entries.first()->memoryCost();
      removeOldestEntry();
    }
  }

  // After dropping and trimming, all entries left are applied ones, so the index goes to the end.
  m_currentIndex = m_entries.size();
  m_memoryDirty = true;
  // Besides the index, dropping the redo tail or a new current entry changes what can be
  // undone and redone.
  if (m_currentIndex != previousIndex || droppedRedoTail || m_entries.contains(p_entry))
    emit currentEntryMarkerChanged();
}

void ZuCmdBasedUndoRedoHistory::undo(ZuUndoRedoContext& p_context) {
  if (refuseWhileLocked("undo"))
    return;
  if (m_entries.isEmpty() || m_currentIndex < 1)
    return;
  ZuBusyScope busy(&m_busy);
  ZuUndoRedoHistoryEntry* entry = m_entries.at(m_currentIndex - 1);
  const QList<ZuUndoRedoCmd*>& commands = entry->commands();
  for (int i = commands.size() - 1; i >= 0; --i)
    commands.at(i)->undo(p_context);
  entry->setCostDirty();
  --m_currentIndex;
  m_memoryDirty = true;
  emit currentEntryMarkerChanged();
}

bool ZuCmdBasedUndoRedoHistory::redo(ZuUndoRedoContext& p_context) {
  if (refuseWhileLocked("redo"))
    return false;
  if (m_entries.isEmpty() || m_currentIndex >= m_entries.size())
    return false;
  ZuBusyScope busy(&m_busy);
  ZuUndoRedoHistoryEntry* entry = m_entries.at(m_currentIndex);
  const QList<ZuUndoRedoCmd*>& commands = entry->commands();
  // A failure left from an earlier run would otherwise stop the loop after the first command.
  p_context.clearFailure();
  int done = 0;
  for (; done < commands.size(); ++done) {
    commands.at(done)->redo(p_context);
    if (p_context.hasFailure())
      break;
  }
  if (done < commands.size()) {
    // The document goes back to where the history stands; the entry can't be redone, nor the
    // entries after it, which build on it.
    const QString failure = p_context.failure();
    // The failed command itself is not undone: if the third of three fails, done is 2 and the
    // commands at 1 and 0 are taken back.
    for (int i = done - 1; i >= 0; --i)
      commands.at(i)->undo(p_context);
    // The undos above share this context and could overwrite the message, hence the copy.
    p_context.setFailure(failure);
    while (m_entries.size() > m_currentIndex) {
      ZuUndoRedoHistoryEntry* dropped = m_entries.takeLast();
      if (dropped == m_cleanEntry)
        m_cleanReachable = false;
      delete dropped;
    }
    m_memoryDirty = true;
    emit currentEntryMarkerChanged();
    return false;
  }
  entry->setCostDirty();
  ++m_currentIndex;
  m_memoryDirty = true;
  emit currentEntryMarkerChanged();
  return true;
}

void ZuCmdBasedUndoRedoHistory::clear() {
  if (refuseWhileLocked("clear"))
    return;
  ZuBusyScope busy(&m_busy);
  const int previousIndex = m_currentIndex;
  // Asked before the list is emptied, when the answer would be false.
  const bool droppedRedoable = canRedo();
  const QList<ZuUndoRedoHistoryEntry*> entries = m_entries;
  m_entries.clear();
  qDeleteAll(entries);
  m_currentIndex = 0;
  m_cleanEntry = nullptr;
  // A cleared history isn't clean again until setClean() is called.
  m_cleanReachable = false;
  m_memoryDirty = true;
  // Undone entries going away also change what can be redone.
  if (previousIndex != 0 || droppedRedoable)
    emit currentEntryMarkerChanged();
}

bool ZuCmdBasedUndoRedoHistory::canUndo() const {
  return !m_entries.isEmpty() && m_currentIndex > 0;
}

bool ZuCmdBasedUndoRedoHistory::canRedo() const {
  return !m_entries.isEmpty() && m_currentIndex < m_entries.size();
}

ZuUndoRedoHistoryEntry* ZuCmdBasedUndoRedoHistory::currentEntry() const {
  if (m_currentIndex < 1 || m_currentIndex > m_entries.size())
    return nullptr;
  return m_entries.at(m_currentIndex - 1);
}

int ZuCmdBasedUndoRedoHistory::entryCount() {
  return m_entries.size();
}

qint64 ZuCmdBasedUndoRedoHistory::memoryUsage() {
  if (m_memoryDirty) {
    qint64 sum = 0;
    for (ZuUndoRedoHistoryEntry* entry : qAsConst(m_entries))
      sum += entry->memoryCost();
    m_cachedMemory = sum;
    m_memoryDirty = false;
  }
  return m_cachedMemory;
}

void ZuCmdBasedUndoRedoHistory::setClean() {
  m_cleanEntry = m_currentIndex > 0 && m_currentIndex <= m_entries.size()
                     ? m_entries.at(m_currentIndex - 1)
                     : nullptr;
  m_cleanReachable = true;
}

bool ZuCmdBasedUndoRedoHistory::isClean() const {
  // Checked first: m_cleanEntry may still hold the address of a deleted entry, and a new entry
  // could get the same address.
  if (!m_cleanReachable)
    return false;
  const ZuUndoRedoHistoryEntry* below = m_currentIndex > 0 && m_currentIndex <= m_entries.size()
                                            ? m_entries.at(m_currentIndex - 1)
                                            : nullptr;
  return below == m_cleanEntry;
}
