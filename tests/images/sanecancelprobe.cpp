// A stand-in for a scanner driver's code, loaded by the scanner tests under a driver's file
// name: it asks for asynchronous cancellation of the calling thread, as SANE's reader threads
// do, and says which cancellation type the thread then had.

#include <pthread.h>

extern "C" __attribute__((visibility("default"))) int zuProbeCancelTypeAfterAskingAsync() {
  int before = 0;
  pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, &before);
  int taken = 0;
  pthread_setcanceltype(before, &taken);
  return taken;
}
