#include "qpdf/zufilereplace.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

bool syncPath(const QByteArray& p_path, int p_flags) {
  const int fd = ::open(p_path.constData(), p_flags | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

namespace ZuFileReplace {

bool syncFile(const QString& p_path) {
  return syncPath(QFile::encodeName(p_path), O_RDONLY);
}

bool replace(const QString& p_source, const QString& p_target) {
  if (!syncFile(p_source))
    return false;
  if (::rename(QFile::encodeName(p_source).constData(), QFile::encodeName(p_target).constData()) !=
      0) {
    return false;
  }
  // The rename itself lives in the folder. A folder that can't be flushed (some network file
  // systems refuse it) doesn't undo the replacement that has happened.
  syncPath(QFile::encodeName(QFileInfo(p_target).absolutePath()), O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace ZuFileReplace
