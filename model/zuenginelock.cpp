#include "model/zuenginelock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "model/zupdflibrary.h"
#include "services/zuwaitwatch.h"

namespace {

// What the calling thread holds: how often it took the lock, and where it took it first.
struct Holding {
  int depth = 0;
  const char* file = nullptr;
  int line = 0;
};

thread_local Holding t_holding;
// How many calls of the engine back into the program the calling thread is in.
thread_local int t_callbacks = 0;

std::atomic<int> g_waitCheck{-1};  // -1: not read from the environment yet

// ---- The watchdog: a wait under the lock that was not announced ----
//
// With the check on, a thread that finds the lock taken says where it waits for it. A watchdog
// thread looks every 100 ms: when a thread has waited for the lock for WatchdogLimitMs while
// its holder has not run at all meanwhile (asleep, no processor time used, not in an event
// loop of a call of the engine back into the program), the holder waits for something under
// the lock, a thread or a process that was not announced (such as a join of the waiting
// thread): the watchdog names both places, has the holder print its calls and ends the
// program instead of letting it hang.

constexpr int WatchdogLimitMs = 5000;
constexpr int WatchdogTickMs = 100;
constexpr int WaiterSlots = 32;

pid_t threadId() {
  thread_local const pid_t id = pid_t(::syscall(SYS_gettid));
  return id;
}

// The outermost hold of the lock: by which thread, where, and a count that changes with each.
struct HolderRecord {
  std::atomic<pid_t> tid{0};
  std::atomic<pthread_t> thread{};
  std::atomic<const char*> file{nullptr};
  std::atomic<int> line{0};
  std::atomic<bool> gui{false};
  std::atomic<quint64> epoch{0};
};
HolderRecord g_holder;

struct WaiterSlot {
  std::atomic<pid_t> tid{0};
  std::atomic<const char*> file{nullptr};
  std::atomic<int> line{0};
  std::atomic<qint64> sinceMs{0};
};
WaiterSlot g_waiters[WaiterSlots];

// The GUI thread blocked in its event loop (a nested loop inside a call of the engine back
// into the program is allowed to), and how often it woke from it.
std::atomic<bool> g_guiInLoopWait{false};
std::atomic<quint64> g_guiWakes{0};

// The holder's calls, printed by the holder itself on the watchdog's signal.
std::atomic<bool> g_callsPrinted{false};

qint64 nowMs() {
  struct timespec now = {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The state letter and the processor time (in clock ticks) of a thread of this process.
bool threadState(pid_t p_tid, char* p_state, quint64* p_ticks) {
  char path[64];
  std::snprintf(path, sizeof(path), "/proc/self/task/%d/stat", int(p_tid));
  FILE* file = std::fopen(path, "re");
  if (!file)
    return false;
  char text[1024] = {};
  const size_t read = std::fread(text, 1, sizeof(text) - 1, file);
  std::fclose(file);
  text[read] = 0;
  const char* rest = std::strrchr(text, ')');
  if (!rest)
    return false;
  char state = 0;
  unsigned long long utime = 0;
  unsigned long long stime = 0;
  // After the name: state (3), then fields 4 to 13, utime (14), stime (15).
  if (std::sscanf(rest + 1, " %c %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %llu %llu", &state, &utime,
                  &stime) != 3)
    return false;
  *p_state = state;
  *p_ticks = utime + stime;
  return true;
}

void printCalls();

void onPrintCallsSignal(int) {
  const char* what = nullptr;
  const char* file = nullptr;
  int line = 0;
  if (ZuWaitWatch::ongoingWait(&what, &file, &line))
    std::fprintf(stderr, "The holder's wait: %s, begun at %s:%d.\n", what, file ? file : "?", line);
  printCalls();
  std::fflush(stderr);
  g_callsPrinted = true;
}

int printCallsSignal() {
  return SIGRTMIN + 7;
}

[[noreturn]] void reportStuckHolder(const WaiterSlot& p_waiter, qint64 p_waitedMs) {
  std::fflush(stdout);
  const char* file = g_holder.file.load();
  std::fprintf(stderr,
               "Engine lock held across a wait: %s, which holds the engine lock taken at %s:%d, "
               "has not run for %lld ms while a thread waits for the lock at %s:%d: it waits "
               "for something under the lock that was not announced (where: see its calls "
               "below).\n",
               g_holder.gui.load() ? "the GUI thread" : "a thread", file ? file : "?",
               g_holder.line.load(), static_cast<long long>(p_waitedMs),
               p_waiter.file.load() ? p_waiter.file.load() : "?", p_waiter.line.load());
  std::fflush(stderr);
  struct sigaction action = {};
  action.sa_handler = onPrintCallsSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(printCallsSignal(), &action, nullptr);
  if (::pthread_kill(g_holder.thread.load(), printCallsSignal()) == 0) {
    for (int i = 0; i < 40 && !g_callsPrinted; ++i)
      ZuWaitWatch::pause(50);
  }
  std::abort();
}

void watch() {
  pid_t tid = 0;
  quint64 epoch = 0;
  quint64 wakes = 0;
  quint64 ticks = 0;
  qint64 quietSince = 0;
  for (;;) {
    ZuWaitWatch::pause(WatchdogTickMs);
    const qint64 now = nowMs();
    const pid_t holder = g_holder.tid.load();
    char state = 0;
    quint64 used = 0;
    const bool read = holder != 0 && threadState(holder, &state, &used);
    const bool loopWait = g_holder.gui.load() && g_guiInLoopWait.load();
    // Running, in the disk's wait, in an allowed event loop, woken, or held anew: not stuck.
    if (!read || state != 'S' || loopWait || holder != tid || g_holder.epoch.load() != epoch ||
        g_guiWakes.load() != wakes || used > ticks + 1) {
      tid = holder;
      epoch = g_holder.epoch.load();
      wakes = g_guiWakes.load();
      ticks = used;
      quietSince = now;
      continue;
    }
    if (now - quietSince < WatchdogLimitMs)
      continue;
    for (const WaiterSlot& waiter : g_waiters) {
      const pid_t waiting = waiter.tid.load();
      if (waiting != 0 && waiting != holder && now - waiter.sinceMs.load() >= WatchdogLimitMs)
        reportStuckHolder(waiter, now - quietSince);
    }
  }
}

void startWatchdog() {
  static std::once_flag started;
  std::call_once(started, []() { std::thread(watch).detach(); });
}

// Marks the calling thread as waiting for the lock at p_file:p_line while it lives.
class WaitingForLock {
 public:
  WaitingForLock(const char* p_file, int p_line) {
    startWatchdog();
    const pid_t tid = threadId();
    for (WaiterSlot& slot : g_waiters) {
      pid_t free = 0;
      if (slot.tid.compare_exchange_strong(free, tid)) {
        slot.file = p_file;
        slot.line = p_line;
        slot.sinceMs = nowMs();
        m_slot = &slot;
        return;
      }
    }
  }
  ~WaitingForLock() {
    if (m_slot)
      m_slot->tid = 0;
  }
  WaitingForLock(const WaitingForLock&) = delete;
  WaitingForLock& operator=(const WaitingForLock&) = delete;

 private:
  WaiterSlot* m_slot = nullptr;
};

bool isGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

// The GUI thread's event dispatcher announces each time it is about to block for events:
// every nested loop (QEventLoop, QDialog, QMessageBox, a wait through an event loop) does so
// before it can wait. Touched on the GUI thread only.
QPointer<QAbstractEventDispatcher>& hookedDispatcher() {
  static QPointer<QAbstractEventDispatcher> dispatcher;
  return dispatcher;
}

void watchEventLoops() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || hookedDispatcher() == dispatcher)
    return;
  hookedDispatcher() = dispatcher;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, []() {
    ZuEngineMutex::checkWait("an event loop waiting for events", true, nullptr, 0);
    g_guiInLoopWait = true;
  });
  QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, []() {
    g_guiInLoopWait = false;
    ++g_guiWakes;
  });
}

// Our own functions are in the executable's symbol table only, which dladdr does not read:
// the function holding an offset of the executable, from its section of symbols.
class ExecutableSymbols {
 public:
  ExecutableSymbols() {
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      return;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && info.st_size > qint64(sizeof(Elf64_Ehdr))) {
      void* map = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (map != MAP_FAILED) {
        m_data = static_cast<const char*>(map);
        m_size = size_t(info.st_size);
      }
    }
    ::close(fd);
    if (m_data)
      findSymbols();
  }
  ~ExecutableSymbols() {
    if (m_data)
      ::munmap(const_cast<char*>(m_data), m_size);
  }
  ExecutableSymbols(const ExecutableSymbols&) = delete;
  ExecutableSymbols& operator=(const ExecutableSymbols&) = delete;

  const char* functionAt(quintptr p_offset) const {
    for (size_t i = 0; i < m_count; ++i) {
      const Elf64_Sym& symbol = m_symbols[i];
      if (ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_value <= p_offset &&
          p_offset < symbol.st_value + symbol.st_size && symbol.st_name < m_namesSize)
        return m_names + symbol.st_name;
    }
    return nullptr;
  }

 private:
  bool inside(quint64 p_offset, quint64 p_size) const {
    return p_offset <= m_size && p_size <= m_size - p_offset;
  }
  void findSymbols() {
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(m_data);
    if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
        header->e_ident[EI_CLASS] != ELFCLASS64 || header->e_shentsize != sizeof(Elf64_Shdr) ||
        !inside(header->e_shoff, quint64(header->e_shnum) * sizeof(Elf64_Shdr)))
      return;
    const auto* sections = reinterpret_cast<const Elf64_Shdr*>(m_data + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
      const Elf64_Shdr& table = sections[i];
      if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum)
        continue;
      const Elf64_Shdr& names = sections[table.sh_link];
      if (!inside(table.sh_offset, table.sh_size) || !inside(names.sh_offset, names.sh_size))
        return;
      m_symbols = reinterpret_cast<const Elf64_Sym*>(m_data + table.sh_offset);
      m_count = table.sh_size / sizeof(Elf64_Sym);
      m_names = m_data + names.sh_offset;
      m_namesSize = names.sh_size;
      return;
    }
  }

  const char* m_data = nullptr;
  size_t m_size = 0;
  const Elf64_Sym* m_symbols = nullptr;
  size_t m_count = 0;
  const char* m_names = nullptr;
  size_t m_namesSize = 0;
};

void printFunction(const char* p_name, const char* p_module) {
  int status = -1;
  char* readable = abi::__cxa_demangle(p_name, nullptr, nullptr, &status);
  std::fprintf(stderr, "  %s (%s)\n", status == 0 && readable ? readable : p_name, p_module);
  std::free(readable);
}

void printCalls() {
  void* frames[48];
  const int count = backtrace(frames, 48);
  Dl_info self = {};
  dladdr(reinterpret_cast<void*>(&printCalls), &self);
  const ExecutableSymbols symbols;
  std::fprintf(stderr, "Calls of the waiting thread, innermost first:\n");
  for (int i = 1; i < count; ++i) {
    Dl_info info = {};
    if (!dladdr(frames[i], &info) || !info.dli_fname)
      continue;
    // The return address is one past the call.
    const quintptr offset = quintptr(frames[i]) - quintptr(info.dli_fbase) - 1;
    const char* name = info.dli_sname;
    if (!name && info.dli_fbase == self.dli_fbase)
      name = symbols.functionAt(offset);
    if (name)
      printFunction(name, info.dli_fname);
    else
      std::fprintf(stderr, "  %s+0x%llx\n", info.dli_fname, qulonglong(offset));
  }
}

}  // namespace

ZuEngineMutex::ZuEngineMutex() {
  ZuWaitWatch::setCheck(&ZuEngineMutex::checkWait);
}

void ZuEngineMutex::lock(const char* p_file, int p_line) {
  if (isWaitCheckEnabled() && !m_mutex.tryLock()) {
    const WaitingForLock waiting(p_file, p_line);
    m_mutex.lock();
  } else if (!isWaitCheckEnabled()) {
    m_mutex.lock();
  }
  noteLocked(p_file, p_line);
}

bool ZuEngineMutex::tryLock(const char* p_file, int p_line) {
  if (!m_mutex.tryLock())
    return false;
  noteLocked(p_file, p_line);
  return true;
}

void ZuEngineMutex::unlock() {
  if (t_holding.depth > 0 && --t_holding.depth == 0)
    g_holder.tid = 0;
  m_mutex.unlock();
}

void ZuEngineMutex::noteLocked(const char* p_file, int p_line) {
  if (t_holding.depth++ > 0)
    return;
  t_holding.file = p_file;
  t_holding.line = p_line;
  const bool gui = isWaitCheckEnabled() && isGuiThread();
  g_holder.thread = ::pthread_self();
  g_holder.file = p_file;
  g_holder.line = p_line;
  g_holder.gui = gui;
  ++g_holder.epoch;
  g_holder.tid = threadId();
  if (gui)
    watchEventLoops();
}

bool ZuEngineMutex::isHeldByThisThread() {
  return t_holding.depth > 0;
}

bool ZuEngineMutex::isWaitCheckEnabled() {
  int state = g_waitCheck.load(std::memory_order_relaxed);
  if (state < 0) {
    state = qEnvironmentVariableIntValue("PDFQ_LOCK_WAIT_CHECK") == 1 ? 1 : 0;
    g_waitCheck.store(state, std::memory_order_relaxed);
  }
  return state == 1;
}

void ZuEngineMutex::setWaitCheckEnabled(bool p_enabled) {
  g_waitCheck.store(p_enabled ? 1 : 0);
  if (p_enabled && t_holding.depth > 0 && isGuiThread()) {
    g_holder.gui = true;
    watchEventLoops();
  }
}

void ZuEngineMutex::checkWait(const char* p_what, bool p_loop, const char* p_file, int p_line) {
  if (t_holding.depth == 0 || (p_loop && t_callbacks > 0) || !isWaitCheckEnabled() ||
      !isGuiThread())
    return;
  std::fflush(stdout);
  if (p_file) {
    std::fprintf(stderr, "Engine lock held across a wait: %s begins at %s:%d", p_what, p_file,
                 p_line);
  } else {
    std::fprintf(stderr, "Engine lock held across a wait: %s (where: see the calls below)", p_what);
  }
  std::fprintf(stderr, " on the GUI thread, which holds the engine lock taken at %s:%d.\n",
               t_holding.file ? t_holding.file : "?", t_holding.line);
  printCalls();
  std::fflush(stderr);
  std::abort();
}

void ZuEngineMutex::checkLetGo(const char* p_file, int p_line) {
  if (t_holding.depth < 2 || !isWaitCheckEnabled() || !isGuiThread())
    return;
  std::fflush(stdout);
  std::fprintf(stderr,
               "Engine lock let go of under a caller's lock: the unlock at %s:%d releases "
               "nothing on the GUI thread, which holds the engine lock taken at %s:%d.\n",
               p_file ? p_file : "?", p_line, t_holding.file ? t_holding.file : "?",
               t_holding.line);
  printCalls();
  std::fflush(stderr);
  std::abort();
}

ZuEngineCallback::ZuEngineCallback() {
  ++t_callbacks;
}

ZuEngineCallback::~ZuEngineCallback() {
  --t_callbacks;
}

ZuEngineLock::ZuEngineLock(const char* p_file, int p_line)
    : m_mutex(ZuPDFLibrary::instance()->mutex()) {
  relock(p_file, p_line);
}

ZuEngineLock::~ZuEngineLock() {
  release();
}

void ZuEngineLock::unlock(const char* p_file, int p_line) {
  if (m_mutex && m_locked)
    ZuEngineMutex::checkLetGo(p_file, p_line);
  release();
}

void ZuEngineLock::release() {
  if (m_mutex && m_locked)
    m_mutex->unlock();
  m_locked = false;
}

void ZuEngineLock::relock(const char* p_file, int p_line) {
  if (m_mutex && !m_locked) {
    m_mutex->lock(p_file, p_line);
    m_locked = true;
  }
}
