// A spin-wait for another thread's flag, and the other ways to pause.
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

#include <unistd.h>

void waitForFlag(const std::atomic<bool>& p_running) {
  while (p_running)
    QThread::msleep(1);                                       // refused
  std::this_thread::sleep_for(std::chrono::milliseconds(1));  // refused
  usleep(10);                                                 // refused
}
