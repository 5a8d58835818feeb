// Child program for the task tests. Modes:
//   args A B ...        prints every argument on its own line, between [ and ]
//   exit N              ends with exit code N
//   progress N MS       prints "step i/N" N times, MS milliseconds apart
//   ticks MS            prints its process id, then a rising counter every MS ms, until killed
//   family MS           as ticks, and starts a process that prints "grandchild PID" and ticks
//   big N               prints N 'x' characters and then "END"
//   stderr TEXT         prints TEXT on standard error, "out" on standard output
//   sleep MS            waits MS milliseconds
//   crash               ends by an abort signal
//   zero                prints "ab", a zero byte and "cd"
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

static void sleepMs(long p_ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(p_ms));
}

int main(int argc, char** argv) {
  if (argc < 2)
    return 100;
  const std::string mode = argv[1];
  if (mode == "args") {
    for (int i = 2; i < argc; ++i)
      std::printf("[%s]\n", argv[i]);
    return 0;
  }
  if (mode == "exit" && argc > 2)
    return std::atoi(argv[2]);
  if (mode == "progress" && argc > 3) {
    const int n = std::atoi(argv[2]);
    for (int i = 1; i <= n; ++i) {
      std::printf("step %d/%d\n", i, n);
      std::fflush(stdout);
      sleepMs(std::atol(argv[3]));
    }
    return 0;
  }
  if (mode == "family" && argc > 2) {
    std::printf("pid %ld\n", static_cast<long>(getpid()));
    std::fflush(stdout);
    sleepMs(std::atol(argv[2]));
    const pid_t child = fork();
    if (child == 0) {
      std::printf("grandchild %ld\n", static_cast<long>(getpid()));
      std::fflush(stdout);
      // Ends when its parent is gone.
      for (long i = 0; getppid() != 1; ++i)
        sleepMs(std::atol(argv[2]));
      return 0;
    }
    for (;;)
      sleepMs(std::atol(argv[2]));
  }
  if (mode == "ticks" && argc > 2) {
    std::printf("pid %ld\n", static_cast<long>(getpid()));
    std::fflush(stdout);
    for (long i = 0;; ++i) {
      std::printf("%ld\n", i);
      std::fflush(stdout);
      sleepMs(std::atol(argv[2]));
    }
  }
  if (mode == "big" && argc > 2) {
    const long n = std::atol(argv[2]);
    std::string block(4096, 'x');
    for (long done = 0; done < n; done += static_cast<long>(block.size())) {
      const long count = std::min<long>(static_cast<long>(block.size()), n - done);
      std::fwrite(block.data(), 1, static_cast<size_t>(count), stdout);
    }
    std::fputs("END", stdout);
    return 0;
  }
  if (mode == "stderr" && argc > 2) {
    std::fputs(argv[2], stderr);
    std::fputs("out", stdout);
    return 0;
  }
  if (mode == "sleep" && argc > 2) {
    sleepMs(std::atol(argv[2]));
    return 0;
  }
  if (mode == "crash") {
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
  }
  if (mode == "zero") {
    std::fwrite("ab\0cd", 1, 5, stdout);
    return 0;
  }
  return 101;
}
