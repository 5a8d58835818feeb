#pragma once

#include <QRecursiveMutex>

// The engine lock: the one recursive mutex under which every call into the PDF layer, the
// engine and FreeType is made, from any thread. ZuPDFLibrary owns it; code takes it with a
// scoped ZuEngineLock. Each thread knows whether it holds it and where it took it first.
//
// The lock-and-wait check: with PDFQ_LOCK_WAIT_CHECK=1 in the environment (the tests run
// with it), a nested event loop, a wait for a process or a wait for another thread that
// begins on the GUI thread while it holds the engine lock ends the program, naming where the
// lock was taken and where the wait began: the render threads and every other user of the
// engine would stand still for the whole wait, or forever where the wait is for one of them.
// A wait the wrappers don't announce (a plain join, a wait for a "lock-free" thread that takes
// the lock after all) is found by a watchdog thread instead: when a thread has waited for the
// lock for 5 s while its holder, on any thread, has not run at all meanwhile, the program ends
// naming where the lock was taken, where the other thread waits for it, and the holder's wait
// and calls.
class ZuEngineMutex {
 public:
  ZuEngineMutex();
  ZuEngineMutex(const ZuEngineMutex&) = delete;
  ZuEngineMutex& operator=(const ZuEngineMutex&) = delete;

  void lock(const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());
  bool tryLock(const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());
  void unlock();

  // Whether the calling thread holds an engine lock.
  static bool isHeldByThisThread();

  // The check is on when the environment says so; tests may switch it.
  static bool isWaitCheckEnabled();
  static void setWaitCheckEnabled(bool p_enabled);
  // With the check on: when the calling thread is the GUI thread and holds the lock, prints
  // both places and the calls that led to the wait, and aborts. p_loop: the wait is a nested
  // event loop, allowed inside a ZuEngineCallback. p_file may be null (a wait seen only as the
  // event loop blocking: the calls name it).
  static void checkWait(const char* p_what, bool p_loop, const char* p_file, int p_line);
  // With the check on: when the calling thread is the GUI thread and took the lock further up
  // too, letting go at p_file:p_line releases nothing (the wait that follows runs under the
  // caller's lock): prints both places and the calls, and aborts.
  static void checkLetGo(const char* p_file, int p_line);

 private:
  void noteLocked(const char* p_file, int p_line);

  QRecursiveMutex m_mutex;
};

// Marks a call of the engine back into the program (a script's alert, the permission an action
// or a script needs, a file to browse for): the engine's own call is under way further up this
// thread's stack and its lock can't be let go before it returns. A nested modal loop begun
// inside is allowed by the lock-and-wait check: it holds the render block, which the render
// threads read before they take the lock, so they don't wait for it. A wait for a thread or a
// process stays refused.
class ZuEngineCallback {
 public:
  ZuEngineCallback();
  ~ZuEngineCallback();
  ZuEngineCallback(const ZuEngineCallback&) = delete;
  ZuEngineCallback& operator=(const ZuEngineCallback&) = delete;
};

// Holds the engine lock for its scope (nothing before the library started or after it
// stopped). The place it is made at is recorded for the lock-and-wait check.
class ZuEngineLock {
 public:
  explicit ZuEngineLock(const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());
  ~ZuEngineLock();
  ZuEngineLock(const ZuEngineLock&) = delete;
  ZuEngineLock& operator=(const ZuEngineLock&) = delete;

  // Lets go before the scope ends (a wait follows, or work that needs no engine). Under a
  // lock a caller holds this lets go of nothing, which the lock-and-wait check refuses: the
  // caller lets go first.
  void unlock(const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());
  // Takes it again after unlock().
  void relock(const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());

 private:
  void release();

  ZuEngineMutex* m_mutex;
  bool m_locked = false;
};
