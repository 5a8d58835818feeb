#include "qpdf/zuqpdfasynctaskprogressimplementation.h"

#include <QStringList>

#include <algorithm>

namespace {

bool isSeparator(QChar p_c) {
  return p_c == QLatin1Char('\n') || p_c == QLatin1Char('\r');
}

}  // namespace

void ZuQPDFAsyncTaskProgressImplementation::handleStdout(const ZuAsyncTask* p_task,
                                                         const QString& p_all,
                                                         const QString& p_new) {
  if (p_all.isEmpty())
    return;
  // Walk back over the lines that the new chunk touches: every line ending inside it and the
  // line it continues, which may have begun in an earlier chunk.
  const int chunkStart = p_all.size() - p_new.size();
  QStringList lines;
  int pos = p_all.size() - 1;
  while (pos >= 0) {
    while (pos >= 0 && isSeparator(p_all.at(pos)))
      --pos;
    if (pos < 0)
      break;
    const int lineEnd = pos;
    while (pos >= 0 && !isSeparator(p_all.at(pos)))
      --pos;
    // pos is now the separator in front of the line, or -1 at the beginning of the text.
    lines.prepend(p_all.mid(pos + 1, lineEnd - pos));
    if (pos < chunkStart)
      break;
  }
  for (const QString& line : qAsConst(lines))
    parseProgressLine(p_task, line);
}

void ZuQPDFAsyncTaskProgressImplementation::parseProgressLine(const ZuAsyncTask* p_task,
                                                              const QString& p_line) {
  if (!p_task)
    return;
  const QString prefix = QStringLiteral("qpdf: %1: write progress: ").arg(p_task->name());
  if (!p_line.startsWith(prefix) || !p_line.endsWith(QLatin1Char('%')))
    return;
  if (p_line.size() < prefix.size() + 1)
    return;
  const QString number = p_line.mid(prefix.size(), p_line.size() - prefix.size() - 1).trimmed();
  bool ok = false;
  const int percent = number.toInt(&ok, 10);
  if (!ok)
    return;
  emit sProgressMade(std::clamp(percent, 0, 100) / 100.0);
}
