/*
 * Makes and checks folders and files closed to other accounts. Ownership, type and mode are judged
 * by lstat on the folder itself, and the temporary folder class accepts its new folder only after
 * the same check. Failures come back as false or, from the class, as empty paths.
 */
#include "services/zuprivatetemp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace ZuPrivateTemp {

bool isPrivateFolder(const QString& p_path) {
  if (p_path.isEmpty())
    return false;
  struct stat info = {};
  if (::lstat(QFile::encodeName(p_path).constData(), &info) != 0)
    return false;
  // Any group or other bit fails: 0750 & 077 leaves 050.
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool makePrivateFolder(const QString& p_path) {
  if (p_path.isEmpty())
    return false;
  // A trailing slash would make lstat follow a link, so it is cleaned off first.
  const QByteArray path = QFile::encodeName(QDir::cleanPath(p_path));
  struct stat info = {};
  if (::lstat(path.constData(), &info) != 0) {
    const QString parent = QFileInfo(QDir::cleanPath(p_path)).absolutePath();
    if (!QDir().mkpath(parent))
      return false;
    // EEXIST means someone made the name since the lstat above; the checks below decide whether it
    // is acceptable.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
      return false;
    if (::lstat(path.constData(), &info) != 0)
      return false;
  }
  // This comes before the chmod, which would follow a link.
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
    return false;
  if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
    return false;
  return isPrivateFolder(p_path);
}

bool createExclusiveFile(const QString& p_path) {
  const int fd = ::open(QFile::encodeName(p_path).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  // The mode is the one asked for, whatever the process's mask.
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

}  // namespace ZuPrivateTemp

ZuPrivateTempFolder::ZuPrivateTempFolder(const QString& p_parent) {
  const QString parent =
      ZuPrivateTemp::isPrivateFolder(p_parent) ? QDir::cleanPath(p_parent) : QDir::tempPath();
  m_dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/tmp.XXXXXX"));
  m_valid = m_dir->isValid() && ZuPrivateTemp::isPrivateFolder(m_dir->path());
}

// Defined here because deleting m_dir needs the complete QTemporaryDir.
ZuPrivateTempFolder::~ZuPrivateTempFolder() = default;

QString ZuPrivateTempFolder::path() const {
  return m_valid ? m_dir->path() : QString();
}

QString ZuPrivateTempFolder::filePath(const QString& p_name) const {
  return m_valid ? m_dir->filePath(p_name) : QString();
}
