// The standard library's condition variables.
#include <chrono>
#include <condition_variable>
#include <mutex>

void waitForFlag(std::condition_variable& p_condition, std::mutex& p_mutex, bool& p_flag) {
  std::unique_lock<std::mutex> lock(p_mutex);
  // The predicate is read with p_mutex held, before the first sleep and after each wake, so a flag
  // already set returns at once.
  p_condition.wait(lock, [&]() { return p_flag; });          // refused
  p_condition.wait_for(lock, std::chrono::milliseconds(5));  // refused
}

void waitAny(std::condition_variable_any& p_condition, std::mutex& p_mutex) {
  std::unique_lock<std::mutex> lock(p_mutex);
  p_condition.wait(lock);  // refused
}
