#include "commands/undo/zuundoredogloballimiter.h"

ZuUndoRedoHistoryLimiterInterface::~ZuUndoRedoHistoryLimiterInterface() = default;

qint64 ZuUndoRedoGlobalLimiter::memoryBudget(qint64 p_physicalMemory, int p_percentOfRam) {
  const qint64 memory = p_physicalMemory > 0 ? p_physicalMemory : kDefaultMaxMemory;
  const int percent = qBound(1, p_percentOfRam, 100);
  // Divide first: installed memory times 100 could overflow on huge machines.
  return memory / 100 * percent + memory % 100 * percent / 100;
}
