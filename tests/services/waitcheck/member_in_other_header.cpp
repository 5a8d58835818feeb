// A member declared in another header, waited for through the object that holds it.
#include "member_in_other_header.h"

void stopWorker(ZuCaseWorkerHolder& p_holder) {
  p_holder.worker->quit();
  p_holder.worker->wait();  // refused
}
