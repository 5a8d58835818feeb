#pragma once

#include <QSet>
#include <QtGlobal>

// What the global limiter needs of each history.
class ZuUndoRedoHistoryLimiterInterface {
 public:
  virtual ~ZuUndoRedoHistoryLimiterInterface();
  virtual int entryCount() = 0;
  virtual qint64 memoryUsage() = 0;
};

// The process-wide budget of all undo histories, kept by the application object.
struct ZuUndoRedoGlobalLimiter {
  static constexpr qint64 kDefaultMaxMemory = 1073741824;  // 1 GiB

  int maxEntries = 1000000;
  qint64 maxMemory = kDefaultMaxMemory;
  QSet<ZuUndoRedoHistoryLimiterInterface*> histories;

  // The memory budget for p_physicalMemory bytes of installed memory (1 GiB when it could
  // not be read, i.e. 0 or less) and the percentage p_percentOfRam, clamped to 1..100.
  static qint64 memoryBudget(qint64 p_physicalMemory, int p_percentOfRam);
  void setMaxMemoryRelativeToRam(qint64 p_physicalMemory, int p_percentOfRam) {
    maxMemory = memoryBudget(p_physicalMemory, p_percentOfRam);
  }
};
