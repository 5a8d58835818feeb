#pragma once

#include <QtGlobal>

// Pausing and resuming a running child process as a whole, together with the processes it
// started.
namespace ZuProcessControl {

// Stops the process from running until it is resumed; false when it can't be reached.
bool suspend(qint64 p_processId);
// Lets a suspended process run again; false when it can't be reached.
bool resume(qint64 p_processId);

}  // namespace ZuProcessControl
