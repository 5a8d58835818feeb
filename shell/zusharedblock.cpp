/*
 * Creates or opens a named POSIX shared memory object and maps it into the process. create() and
 * attach() each open a descriptor and pass it to map(), which checks owner, mode and size and then
 * fills the fields that make isAttached() true. A failure on the way stores an error code with its
 * text and leaves the object detached. detach() undoes the mapping. lock() and unlock() work on
 * the same descriptor, so they need an attached block.
 */
#include "shell/zusharedblock.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace {

// A name for shm_open: one slash, then letters, digits and a few signs, short enough for
// every file system; the hash keeps keys apart that differ only in the dropped characters.
QString blockName(const QString& p_key) {
  QString readable;
  for (const QChar c : p_key) {
    if (c.isLetterOrNumber() && c.unicode() < 128)
      readable += c;
    // The cap bounds the name: 4 characters of "/zu_", at most 40 here, 16 of the hash, two
    // underscores and up to 10 digits of the user id make 72.
    if (readable.size() >= 40)
      break;
  }
  // Taken over the whole key: "a.b" and "ab" both read "ab" above but get different hashes, as do
  // long keys that differ after the cut.
  const QByteArray hash =
      QCryptographicHash::hash(p_key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("/zu_%1_%2_%3")
      .arg(readable, QString::fromLatin1(hash))
      .arg(uint(::geteuid()));
}

}  // namespace

ZuSharedBlock::ZuSharedBlock(const QString& p_key) : m_name(blockName(p_key)) {}

ZuSharedBlock::~ZuSharedBlock() {
  detach();
}

void ZuSharedBlock::setError(Error p_error, const QString& p_what, int p_errno) {
  m_error = p_error;
  m_errorString =
      p_errno ? QStringLiteral("%1: %2").arg(p_what, QString::fromLocal8Bit(std::strerror(p_errno)))
              : p_what;
}

bool ZuSharedBlock::create(int p_size) {
  if (isAttached()) {
    setError(AlreadyExists, QStringLiteral("ZuSharedBlock::create: already attached"), 0);
    return false;
  }
  if (p_size <= 0) {
    setError(InvalidSize, QStringLiteral("ZuSharedBlock::create: invalid size"), 0);
    return false;
  }
  const QByteArray name = QFile::encodeName(m_name);
  // O_EXCL turns an existing name into an error instead of opening it. The mode gives no rights to
  // group or others, which map() insists on.
  const int fd =
      ::shm_open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    const int error = errno;
    setError(error == EEXIST   ? AlreadyExists
             : error == EACCES ? PermissionDenied
                               : UnknownError,
             QStringLiteral("ZuSharedBlock::create (shm_open)"), error);
    return false;
  }
  if (::ftruncate(fd, p_size) != 0) {
    // Saved first, because close() and shm_unlink() may change errno. The name goes too, or the
    // next create() would find it and report AlreadyExists.
    const int error = errno;
    ::close(fd);
    ::shm_unlink(name.constData());
    setError(UnknownError, QStringLiteral("ZuSharedBlock::create (ftruncate)"), error);
    return false;
  }
  return map(fd, true);
}

bool ZuSharedBlock::attach() {
  if (isAttached()) {
    setError(AlreadyExists, QStringLiteral("ZuSharedBlock::attach: already attached"), 0);
    return false;
  }
  const QByteArray name = QFile::encodeName(m_name);
  const int fd = ::shm_open(name.constData(), O_RDWR | O_CLOEXEC, 0);
  if (fd < 0) {
    const int error = errno;
    setError(error == ENOENT   ? NotFound
             : error == EACCES ? PermissionDenied
                               : UnknownError,
             QStringLiteral("ZuSharedBlock::attach (shm_open)"), error);
    return false;
  }
  return map(fd, false);
}

// Takes over |p_fd|: closes it on failure, keeps it in m_fd on success. With |p_created| set, this
// object removes the block's name in detach().
bool ZuSharedBlock::map(int p_fd, bool p_created) {
  struct stat info {};
  if (::fstat(p_fd, &info) != 0) {
    const int error = errno;
    ::close(p_fd);
    setError(UnknownError, QStringLiteral("ZuSharedBlock (fstat)"), error);
    return false;
  }
  // Only a block of this account, that no one else may open, is ever read or written.
  if (info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    ::close(p_fd);
    setError(PermissionDenied, QStringLiteral("ZuSharedBlock: the block belongs to someone else"),
             0);
    return false;
  }
  // Size 0 is what attach() meets when another process has opened its new block but not sized it
  // yet. The upper bound of 1 GiB keeps the cast to int below exact.
  if (info.st_size <= 0 || info.st_size > (1 << 30)) {
    ::close(p_fd);
    setError(InvalidSize, QStringLiteral("ZuSharedBlock: the block has no usable size"), 0);
    return false;
  }
  void* data = ::mmap(nullptr, size_t(info.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, p_fd, 0);
  if (data == MAP_FAILED) {
    const int error = errno;
    ::close(p_fd);
    if (p_created)
      ::shm_unlink(QFile::encodeName(m_name).constData());
    setError(UnknownError, QStringLiteral("ZuSharedBlock (mmap)"), error);
    return false;
  }
  m_fd = p_fd;
  m_data = data;
  m_size = int(info.st_size);
  m_owner = p_created;
  setError(NoError, QString(), 0);
  return true;
}

void ZuSharedBlock::detach() {
  if (!isAttached())
    return;
  // Must come before the fields are reset, since unlock() does nothing on a detached object.
  if (m_locked)
    unlock();
  ::munmap(m_data, size_t(m_size));
  ::close(m_fd);
  // Removing the name leaves the memory to processes that still map it; a later attach() just no
  // longer finds it.
  if (m_owner)
    ::shm_unlink(QFile::encodeName(m_name).constData());
  m_fd = -1;
  m_data = nullptr;
  m_size = 0;
  m_owner = false;
}

bool ZuSharedBlock::lock() {
  if (!isAttached())
    return false;
  // Locks don't nest: a second lock() succeeds at once, and a single unlock() releases the block.
  if (m_locked)
    return true;
  // Waits until the holder lets go. A signal can break the wait with EINTR, which is no failure,
  // so the call is repeated.
  while (::flock(m_fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      setError(UnknownError, QStringLiteral("ZuSharedBlock::lock (flock)"), errno);
      return false;
    }
  }
  m_locked = true;
  return true;
}

bool ZuSharedBlock::unlock() {
  if (!isAttached() || !m_locked)
    return false;
  ::flock(m_fd, LOCK_UN);
  m_locked = false;
  return true;
}
