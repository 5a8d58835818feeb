#include "services/zuoutputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

// The mode a new file gets: 0666 without the bits of the process's mask. The mask is read
// from /proc, since umask() can only read it by changing it, which other threads would see.
mode_t newFileMode() {
  mode_t mask = 022;
  QFile status(QStringLiteral("/proc/self/status"));
  // A file of /proc has no size: it is read to its end.
  const QList<QByteArray> lines =
      status.open(QIODevice::ReadOnly) ? status.readAll().split('\n') : QList<QByteArray>();
  for (const QByteArray& line : lines) {
    if (line.startsWith("Umask:")) {
      bool ok = false;
      const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
      if (ok)
        mask = static_cast<mode_t>(value & 0777);
      break;
    }
  }
  return 0666 & ~mask;
}

QByteArray randomName(const QByteArray& p_name) {
  return p_name + '.' +
         QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 16) +
         ".~zu-part";
}

// The file's name in a folder of ours.
const char kPartName[] = "part";

QByteArray procPath(int p_fd) {
  return "/proc/self/fd/" + QByteArray::number(p_fd);
}

}  // namespace

ZuOutputFile::ZuOutputFile(const QString& p_targetPath) : m_target(p_targetPath) {
  const QFileInfo target(p_targetPath);
  m_name = QFile::encodeName(target.fileName());
  if (m_name.isEmpty() || m_name == "." || m_name == "..") {
    m_error = QStringLiteral("no file name");
    return;
  }
  m_folder = ::open(QFile::encodeName(target.absolutePath()).constData(),
                    O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (m_folder < 0) {
    m_error = QString::fromLocal8Bit(strerror(errno));
    return;
  }
  // Mode 0600 until the file is placed: nobody else reads it while it is being written.
  m_file = ::openat(m_folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (m_file >= 0)
    return;
  // File systems without unnamed files (some network and FUSE ones): a name in a folder of
  // ours that nobody else may enter.
  if (makeOwnFolder()) {
    m_file = ::openat(m_own, kPartName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_file >= 0)
      m_named = true;
  }
  if (m_file < 0) {
    m_error = QString::fromLocal8Bit(strerror(errno));
    release();
  }
}

ZuOutputFile::~ZuOutputFile() {
  release();
}

ZuOutputFile::ZuOutputFile(ZuOutputFile&& p_other) noexcept {
  *this = std::move(p_other);
}

ZuOutputFile& ZuOutputFile::operator=(ZuOutputFile&& p_other) noexcept {
  if (this == &p_other)
    return *this;
  release();
  m_target = std::move(p_other.m_target);
  m_error = std::move(p_other.m_error);
  m_name = std::move(p_other.m_name);
  m_ownName = std::move(p_other.m_ownName);
  m_folder = p_other.m_folder;
  m_own = p_other.m_own;
  m_file = p_other.m_file;
  m_named = p_other.m_named;
  m_nameTaken = p_other.m_nameTaken;
  p_other.m_folder = -1;
  p_other.m_own = -1;
  p_other.m_file = -1;
  p_other.m_named = false;
  p_other.m_ownName.clear();
  return *this;
}

bool ZuOutputFile::makeOwnFolder() {
  for (int attempt = 0; attempt < 100 && m_own < 0; ++attempt) {
    const QByteArray name = randomName("." + m_name);
    if (::mkdirat(m_folder, name.constData(), 0700) != 0) {
      if (errno == EEXIST)
        continue;
      return false;
    }
    // What the name holds now must be the folder we made: no link, ours, closed to others.
    const int own =
        ::openat(m_folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info = {};
    if (own >= 0 && ::fstat(own, &info) == 0 && info.st_uid == ::geteuid() &&
        (info.st_mode & 077) == 0) {
      m_own = own;
      m_ownName = name;
    } else if (own >= 0) {
      ::close(own);
    }
  }
  return m_own >= 0;
}

void ZuOutputFile::dropOwnFolder() {
  if (m_own < 0)
    return;
  ::unlinkat(m_own, kPartName, 0);
  // Only our own folder goes: a name that holds another one now is left alone.
  struct stat mine = {};
  struct stat named = {};
  if (::fstat(m_own, &mine) == 0 &&
      ::fstatat(m_folder, m_ownName.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      mine.st_dev == named.st_dev && mine.st_ino == named.st_ino) {
    ::unlinkat(m_folder, m_ownName.constData(), AT_REMOVEDIR);
  }
  ::close(m_own);
  m_own = -1;
  m_ownName.clear();
  m_named = false;
}

void ZuOutputFile::release() {
  dropOwnFolder();
  if (m_file >= 0)
    ::close(m_file);
  if (m_folder >= 0)
    ::close(m_folder);
  m_file = -1;
  m_folder = -1;
}

QString ZuOutputFile::path() const {
  if (m_file < 0)
    return QString();
  return QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(m_file);
}

qint64 ZuOutputFile::size() const {
  struct stat info = {};
  return m_file >= 0 && ::fstat(m_file, &info) == 0 ? info.st_size : -1;
}

bool ZuOutputFile::sameFile(const QByteArray& p_name) const {
  struct stat mine = {};
  struct stat named = {};
  return ::fstat(m_file, &mine) == 0 &&
         ::fstatat(m_folder, p_name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

bool ZuOutputFile::commit(Placement p_placement, const QString& p_name) {
  m_nameTaken = false;
  if (m_file < 0)
    return false;
  const QByteArray name = p_name.isEmpty() ? m_name : QFile::encodeName(p_name);
  if (name.isEmpty() || name.contains('/') || ::fsync(m_file) != 0) {
    m_error = name.isEmpty() || name.contains('/') ? QStringLiteral("no file name")
                                                   : QString::fromLocal8Bit(strerror(errno));
    return false;
  }
  // A replaced file keeps its mode; a new file gets the mode new files get.
  mode_t mode = newFileMode();
  struct stat old = {};
  if (p_placement == Replace &&
      ::fstatat(m_folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  }
  ::fchmod(m_file, mode);

  bool placed = false;
  if (p_placement == NewName && !m_named) {
    // A new link fails when the name is taken, by a link too, and never follows one.
    placed = ::linkat(AT_FDCWD, procPath(m_file).constData(), m_folder, name.constData(),
                      AT_SYMLINK_FOLLOW) == 0;
  } else {
    // A rename, which replaces in one step, needs a name: it lies in a folder of ours that
    // nobody else may enter, so that what the rename moves is this file.
    if (!m_named && makeOwnFolder()) {
      m_named = ::linkat(AT_FDCWD, procPath(m_file).constData(), m_own, kPartName,
                         AT_SYMLINK_FOLLOW) == 0;
    }
    if (m_named && p_placement == Replace) {
      placed = ::renameat(m_own, kPartName, m_folder, name.constData()) == 0;
    } else if (m_named) {
      placed = ::renameat2(m_own, kPartName, m_folder, name.constData(), RENAME_NOREPLACE) == 0;
      if (!placed && errno == EINVAL) {
        // A file system that can't rename without replacing: a second link, then the first
        // one goes.
        placed = ::linkat(m_own, kPartName, m_folder, name.constData(), 0) == 0;
        if (placed)
          ::unlinkat(m_own, kPartName, 0);
      }
    }
  }
  m_nameTaken = !placed && errno == EEXIST;
  if (!placed) {
    m_error = QString::fromLocal8Bit(strerror(errno));
    return false;
  }
  dropOwnFolder();
  if (!sameFile(name)) {
    // Another account changed the name between our rename and this look: what it holds now
    // is theirs.
    m_error = QStringLiteral("the folder was changed while the file was placed");
    return false;
  }
  // The new name lives in the folder. A folder that can't be flushed (some network file
  // systems refuse it) doesn't undo the placement.
  ::fsync(m_folder);
  ::close(m_file);
  ::close(m_folder);
  m_file = -1;
  m_folder = -1;
  return true;
}
