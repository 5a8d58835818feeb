#include "services/zuprocesscontrol.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QVector>

#include <signal.h>
#include <sys/types.h>

namespace ZuProcessControl {

namespace {

// The parent process id of every process, read from /proc.
QVector<QPair<pid_t, pid_t>> processParents() {
  QVector<QPair<pid_t, pid_t>> parents;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
  for (const QString& entry : entries) {
    bool number = false;
    const pid_t pid = static_cast<pid_t>(entry.toLong(&number));
    if (!number)
      continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly))
      continue;
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (close < 0 || fields.size() < 2)
      continue;
    parents.append({pid, static_cast<pid_t>(fields.at(1).toLong())});
  }
  return parents;
}

// Signals the process and every process it started, and what those started, parents first.
// A process that starts another while the others are being signalled is caught by the next
// round.
bool signalTree(qint64 p_processId, int p_signal) {
  if (p_processId <= 0)
    return false;
  const pid_t root = static_cast<pid_t>(p_processId);
  if (::kill(root, p_signal) != 0)
    return false;
  QSet<pid_t> done{root};
  for (bool found = true; found;) {
    found = false;
    for (const auto& entry : processParents()) {
      if (done.contains(entry.second) && !done.contains(entry.first)) {
        done.insert(entry.first);
        ::kill(entry.first, p_signal);
        found = true;
      }
    }
  }
  return true;
}

}  // namespace

bool suspend(qint64 p_processId) {
  return signalTree(p_processId, SIGSTOP);
}

bool resume(qint64 p_processId) {
  return signalTree(p_processId, SIGCONT);
}

}  // namespace ZuProcessControl
