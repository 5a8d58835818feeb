#include "model/zuenginelock.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
  m_mutex.lock();
  noteLocked(p_file, p_line);
}

bool ZuEngineMutex::tryLock(const char* p_file, int p_line) {
  if (!m_mutex.tryLock())
    return false;
  noteLocked(p_file, p_line);
  return true;
}

void ZuEngineMutex::unlock() {
  if (t_holding.depth > 0)
    --t_holding.depth;
  m_mutex.unlock();
}

void ZuEngineMutex::noteLocked(const char* p_file, int p_line) {
  if (t_holding.depth++ > 0)
    return;
  t_holding.file = p_file;
  t_holding.line = p_line;
  if (isWaitCheckEnabled() && isGuiThread())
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
  if (p_enabled && t_holding.depth > 0 && isGuiThread())
    watchEventLoops();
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
