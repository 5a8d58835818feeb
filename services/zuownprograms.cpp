/*
 * Finds executables by absolute path and cleans the environment variables that child processes
 * inherit. Both lookups try their candidates in order and return the first that passes
 * isExecutableFile, else an empty string. findSystem and keepAbsoluteSearchPath filter PATH
 * through the same helpers, so they agree on which folders count. PATH is read anew at each
 * lookup, while a folder given to setProgramFolder holds for the whole process until it is set
 * again.
 */
#include "services/zuownprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

QString& setFolder() {
  static QString folder;
  return folder;
}

// The slash is tested on the text because QFileInfo resolves a relative path against the working
// folder. isFile is needed too, since a folder that may be entered also counts as executable.
bool isExecutableFile(const QString& p_path) {
  const QFileInfo info(p_path);
  return p_path.startsWith(QLatin1Char('/')) && info.isFile() && info.isExecutable();
}

// Without a search path, the one the C library falls back to.
const char kFallbackPath[] = "/usr/local/bin:/usr/bin:/bin";

// The absolute folders of a search path; relative and empty entries stand for the working
// folder.
QStringList absoluteFolders(const QString& p_list) {
  QStringList folders;
  for (const QString& entry : p_list.split(QLatin1Char(':'), Qt::KeepEmptyParts)) {
    // "/usr/bin::bin:/opt/x/" gives "/usr/bin" and "/opt/x".
    if (entry.startsWith(QLatin1Char('/')))
      folders << QDir::cleanPath(entry);
  }
  return folders;
}

// An unset PATH is null and takes the fallback; one set to nothing is empty but not null and gives
// no folders.
QStringList absoluteSearchFolders(const QByteArray& p_path) {
  return absoluteFolders(p_path.isNull() ? QString::fromLatin1(kFallbackPath)
                                         : QString::fromLocal8Bit(p_path));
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
  // Without an override and an application object the folder is empty, and nothing is found.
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
  for (const QString& folder : absoluteSearchFolders(qgetenv("PATH"))) {
    const QString path = folder + QLatin1Char('/') + p_name;
    if (isExecutableFile(path))
      return path;
  }
  return QString();
}

void keepAbsoluteSearchPath() {
  const QByteArray path = qgetenv("PATH");
  if (path.isNull())
    return;
  // An empty PATH is the working folder alone to the C library's execvp.
  const QStringList folders = absoluteSearchFolders(path);
  // ".:/usr/bin" becomes "/usr/bin", while "." alone leaves no folder and becomes the fallback
  // list.
  const QByteArray kept =
      folders.isEmpty() ? QByteArray(kFallbackPath) : folders.join(QLatin1Char(':')).toLocal8Bit();
  if (kept != path)
    qputenv("PATH", kept);
}

void keepAbsoluteFolderVariables() {
  // One folder each.
  static const char* const kFolders[] = {"XDG_DATA_HOME",
                                         "XDG_CONFIG_HOME",
                                         "XDG_STATE_HOME",
                                         "XDG_CACHE_HOME",
                                         "XDG_RUNTIME_DIR",
                                         "TMPDIR",
                                         "QT_QPA_PLATFORM_PLUGIN_PATH",
                                         "QT_QPA_FONTDIR"};
  // Lists of folders, separated by colons.
  static const char* const kLists[] = {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS", "QT_PLUGIN_PATH"};
  for (const char* name : kFolders) {
    // A variable set to nothing fails the slash test as well and is removed.
    if (qEnvironmentVariableIsSet(name) && !qgetenv(name).startsWith('/'))
      qunsetenv(name);
  }
  for (const char* name : kLists) {
    if (!qEnvironmentVariableIsSet(name))
      continue;
    const QByteArray value = qgetenv(name);
    const QStringList folders = absoluteFolders(QString::fromLocal8Bit(value));
    // With no folder left the variable is removed rather than set empty, so that it reads as
    // unset.
    if (folders.isEmpty())
      qunsetenv(name);
    else if (folders.join(QLatin1Char(':')).toLocal8Bit() != value)
      qputenv(name, folders.join(QLatin1Char(':')).toLocal8Bit());
  }
  // The rules' defaults lie below the home folder: a relative one gives way to the account's.
  if (qEnvironmentVariableIsSet("HOME") && !qgetenv("HOME").startsWith('/')) {
    // The entry lies in storage that a later getpwuid may overwrite, so it is used at once.
    const struct passwd* account = ::getpwuid(::getuid());
    if (account && account->pw_dir && account->pw_dir[0] == '/')
      qputenv("HOME", account->pw_dir);
    else
      qunsetenv("HOME");
  }
}

}  // namespace ZuOwnPrograms
