// Scanner drivers end their reader threads with pthread_cancel after switching them to
// asynchronous cancellation. A thread cancelled that way at the wrong moment dies inside the C
// library or the dynamic loader with one of their locks held: the next scan's pthread_create
// then waits for the loader's TLS lock for good, and the scan never starts (seen with SANE's
// test driver, about once in six hundred scans on a busy machine).
//
// The program's own definition of the switch keeps a driver's threads on deferred
// cancellation: a reader then ends at its next cancellation point (a read, a write, a poll, a
// sleep), where it holds no lock of the C library. Every other caller keeps what it asked for.
// The definition is exported from the program, so that the drivers SANE loads find it first.

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstring>

#include "images/twain/zusanethreads.h"

namespace {

using SetCancelType = int (*)(int, int*);

SetCancelType nextSetCancelType() {
  static const SetCancelType next =
      reinterpret_cast<SetCancelType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
  return next;
}

}  // namespace

bool zuIsScannerDriverCode(const void* p_address) {
  Dl_info info;
  if (!p_address || !dladdr(p_address, &info) || !info.dli_fname)
    return false;
  const char* slash = std::strrchr(info.dli_fname, '/');
  const char* name = slash ? slash + 1 : info.dli_fname;
  return std::strncmp(name, "libsane", 7) == 0;
}

extern "C" int pthread_setcanceltype(int p_type, int* p_oldType) {
  const SetCancelType next = nextSetCancelType();
  if (!next)
    return ENOSYS;
  if (p_type == PTHREAD_CANCEL_ASYNCHRONOUS && zuIsScannerDriverCode(__builtin_return_address(0)))
    p_type = PTHREAD_CANCEL_DEFERRED;
  return next(p_type, p_oldType);
}
