#include "services/zuwaitwatch.h"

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
