// A watcher's wait for its future.
#include <QFutureWatcher>

void waitForWatched(QFutureWatcher<int>& p_watcher) {
  p_watcher.waitForFinished();  // refused
}
