/*
 * Stores recent paths, newest first, as one settings text joined by '|'. Each change reads the
 * whole list, edits it and writes it back.
 */
#include "services/zurecentfiles.h"

#include "services/zusettings.h"

namespace {
const QString kKey = QStringLiteral("doc_history/list");

void store(ZuSettings& p_settings, const QStringList& p_paths) {
  p_settings.setValue(kKey, p_paths.join(QLatin1Char('|')));
}
}  // namespace

namespace ZuRecentFiles {

QStringList list(const ZuSettings& p_settings) {
  return p_settings.value(kKey).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

void add(ZuSettings& p_settings, const QString& p_path) {
  if (p_path.isEmpty())
    return;
  QStringList paths = list(p_settings);
  // Removing the path before prepending it moves a known one to the front: adding b to a, b gives
  // b, a.
  paths.removeAll(p_path);
  paths.prepend(p_path);
  // Repeats already stored go before the trim, so they take no place from other paths.
  paths.removeDuplicates();
  while (paths.size() > MaxEntries)
    paths.removeLast();
  store(p_settings, paths);
}

void remove(ZuSettings& p_settings, const QString& p_path) {
  QStringList paths = list(p_settings);
  paths.removeDuplicates();
  paths.removeAll(p_path);
  store(p_settings, paths);
}

void clear(ZuSettings& p_settings) {
  p_settings.setValue(kKey, QString(""));
}

bool isImportPath(const QString& p_path, int* p_format) {
  static const char* const kSuffixes[] = {".docx", ".rtf", ".txt"};
  for (int format = 0; format < 3; ++format) {
    // The index is the format: "report.RTF" gives 1. Without a match p_format stays untouched.
    if (p_path.endsWith(QLatin1String(kSuffixes[format]), Qt::CaseInsensitive)) {
      if (p_format)
        *p_format = format;
      return true;
    }
  }
  return false;
}

}  // namespace ZuRecentFiles
