#include "services/zuwaitwatch.h"

#include <QProcess>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace {

std::atomic<ZuWaitWatch::Check> g_check{nullptr};

}  // namespace

void ZuWaitWatch::setCheck(Check p_check) {
  g_check = p_check;
}

void ZuWaitWatch::beforeWait(const char* p_what, const char* p_file, int p_line) {
  if (const Check check = g_check.load())
    check(p_what, false, p_file, p_line);
}

void ZuWaitWatch::beforeNestedLoop(const char* p_file, int p_line) {
  if (const Check check = g_check.load())
    check("a nested modal loop", true, p_file, p_line);
}

// The only direct calls of the blocking waits (tools/wait_check.py lets them be here alone).
bool ZuWaitWatch::waitForStarted(QProcess& p_process, int p_msecs, const char* p_file, int p_line) {
  beforeWait("a wait for a process to start", p_file, p_line);
  return p_process.waitForStarted(p_msecs);
}

bool ZuWaitWatch::waitForFinished(QProcess& p_process,
                                  int p_msecs,
                                  const char* p_file,
                                  int p_line) {
  beforeWait("a wait for a process", p_file, p_line);
  return p_process.waitForFinished(p_msecs);
}

bool ZuWaitWatch::waitForBytesWritten(QProcess& p_process,
                                      int p_msecs,
                                      const char* p_file,
                                      int p_line) {
  beforeWait("a wait for a process to read its input", p_file, p_line);
  return p_process.waitForBytesWritten(p_msecs);
}

bool ZuWaitWatch::waitForThread(QThread& p_thread,
                                QDeadlineTimer p_deadline,
                                const char* p_file,
                                int p_line) {
  beforeWait("a wait for a thread", p_file, p_line);
  return p_thread.wait(p_deadline);
}

bool ZuWaitWatch::waitForLockFreeThread(QThread& p_thread) {
  return p_thread.wait();
}

bool ZuWaitWatch::waitForDone(QThreadPool& p_pool, int p_msecs, const char* p_file, int p_line) {
  beforeWait("a wait for a thread pool", p_file, p_line);
  return p_pool.waitForDone(p_msecs);
}
