// A worker thread joined directly.
#include <thread>

void joinWorker() {
  std::thread worker([]() {});
  worker.join();  // refused
}
