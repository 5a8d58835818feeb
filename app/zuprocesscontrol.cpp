#include "app/zuprocesscontrol.h"

#include <signal.h>
#include <sys/types.h>

namespace ZuProcessControl {

namespace {
bool sendSignal(qint64 p_processId, int p_signal) {
  if (p_processId <= 0)
    return false;
  return ::kill(static_cast<pid_t>(p_processId), p_signal) == 0;
}
}  // namespace

bool suspend(qint64 p_processId) {
  return sendSignal(p_processId, SIGSTOP);
}

bool resume(qint64 p_processId) {
  return sendSignal(p_processId, SIGCONT);
}

}  // namespace ZuProcessControl
