#include "services/zuownprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString& setFolder() {
  static QString folder;
  return folder;
}

bool isExecutableFile(const QString& p_path) {
  const QFileInfo info(p_path);
  return p_path.startsWith(QLatin1Char('/')) && info.isFile() && info.isExecutable();
}

}  // namespace

namespace ZuOwnPrograms {

QString programFolder() {
  if (!setFolder().isEmpty())
    return setFolder();
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void setProgramFolder(const QString& p_folder) {
  setFolder() = p_folder.isEmpty() ? QString() : QDir::cleanPath(QDir(p_folder).absolutePath());
}

QString findOwn(const QStringList& p_relativePaths) {
  const QString folder = programFolder();
  if (!folder.startsWith(QLatin1Char('/')))
    return QString();
  for (const QString& relative : p_relativePaths) {
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')))
      continue;
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    if (isExecutableFile(path))
      return path;
  }
  return QString();
}

QString findSystem(const QString& p_name) {
  if (p_name.isEmpty() || p_name.contains(QLatin1Char('/')))
    return QString();
  // Without a search path, the one the C library falls back to.
  const QByteArray path = qgetenv("PATH");
  const QString searchPath =
      path.isNull() ? QStringLiteral("/usr/local/bin:/usr/bin:/bin") : QString::fromLocal8Bit(path);
  QStringList folders;
  for (const QString& entry : searchPath.split(QLatin1Char(':'), Qt::KeepEmptyParts)) {
    if (entry.startsWith(QLatin1Char('/')))
      folders << QDir::cleanPath(entry);
  }
  for (const QString& folder : folders) {
    const QString candidate = folder + QLatin1Char('/') + p_name;
    if (isExecutableFile(candidate))
      return candidate;
  }
  return QString();
}

}  // namespace ZuOwnPrograms
