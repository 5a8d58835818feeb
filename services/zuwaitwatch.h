#pragma once

// Waits of the GUI thread: a nested event loop, a wait for a process or for another thread.
// Where a lock that other threads need may be held (the document model's engine lock), such a
// wait is announced here before it begins, and the owner of that lock installs a check that
// refuses a wait begun under it. Without a check nothing happens.
namespace ZuWaitWatch {

// Gets what kind of wait begins, whether it is a nested event loop, and where; returns when
// the wait may begin.
using Check = void (*)(const char* p_what, bool p_loop, const char* p_file, int p_line);

void setCheck(Check p_check);

// A wait for a process or another thread; p_what names it ("a wait for a process").
void beforeWait(const char* p_what,
                const char* p_file = __builtin_FILE(),
                int p_line = __builtin_LINE());
// A nested event loop (a modal window's).
void beforeNestedLoop(const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());

}  // namespace ZuWaitWatch
