// A block of memory shared by the instances of one account, named by a key: the hand-over
// block a second start writes its command line into. It lives in POSIX shared memory under a
// name made of the key and the account's user id, readable and writable by that account only;
// a block of that name that belongs to someone else is never used. lock() and unlock() keep
// two processes from writing at once (an advisory lock on the block itself, which the kernel
// lets go when a process dies).
#pragma once

#include <QString>

class ZuSharedBlock {
 public:
  enum Error { NoError, NotFound, AlreadyExists, PermissionDenied, InvalidSize, UnknownError };

  explicit ZuSharedBlock(const QString& p_key);
  ~ZuSharedBlock();
  ZuSharedBlock(const ZuSharedBlock&) = delete;
  ZuSharedBlock& operator=(const ZuSharedBlock&) = delete;

  // Makes a new block of |p_size| zero bytes; fails with AlreadyExists when it is there.
  bool create(int p_size);
  // Maps the existing block; fails with NotFound when there is none.
  bool attach();
  // Unmaps the block; the one that made it (or took it over) also removes its name.
  void detach();
  // The block found left behind by an instance that ended without removing it is removed by
  // this one when it detaches.
  void takeOver() { m_owner = isAttached(); }
  bool isAttached() const { return m_data != nullptr; }

  bool lock();
  bool unlock();

  void* data() { return m_data; }
  const void* constData() const { return m_data; }
  int size() const { return m_size; }

  Error error() const { return m_error; }
  QString errorString() const { return m_errorString; }
  // The name of the block in the shared-memory folder.
  QString nativeName() const { return m_name; }

 private:
  bool map(int p_fd, bool p_created);
  void setError(Error p_error, const QString& p_what, int p_errno);

  QString m_name;
  int m_fd = -1;
  void* m_data = nullptr;
  int m_size = 0;
  bool m_owner = false;
  bool m_locked = false;
  Error m_error = NoError;
  QString m_errorString;
};
