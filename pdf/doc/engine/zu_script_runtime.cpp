#include "pdf/doc/engine/zu_script_runtime.h"

#include <pthread.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "fxjs/ijs_runtime.h"

namespace {

// The embedder data slot the engine keeps its per-isolate data in.
constexpr unsigned int kEmbedderSlot = 0;

struct Start {
  std::function<ZuScriptRuntime()> job;
  ZuScriptRuntime runtime;
  pthread_t thread{};
  bool joinable = false;
};

// Guards g_start's thread and the hand-over to the engine; held while waiting.
std::mutex g_lock;
Start* g_start = nullptr;
// Set once the start's runtime is written; read without the lock.
std::atomic<bool> g_ready{false};
std::atomic<bool> g_held{false};

void* RunStart(void* data) {
  Start* start = static_cast<Start*>(data);
  start->runtime = start->job();
  start->job = nullptr;
  g_ready.store(true, std::memory_order_release);
  return nullptr;
}

// With g_lock held.
void JoinLocked() {
  if (g_start && g_start->joinable) {
    pthread_join(g_start->thread, nullptr);
    g_start->joinable = false;
  }
}

}  // namespace

bool ZuBeginScriptRuntimeStart(std::function<ZuScriptRuntime()> start) {
  std::lock_guard<std::mutex> lock(g_lock);
  if (g_start || !start)
    return false;
  g_start = new Start;
  g_start->job = std::move(start);
  g_ready.store(false, std::memory_order_release);
  g_held.store(true, std::memory_order_release);
  g_start->joinable = pthread_create(&g_start->thread, nullptr, &RunStart, g_start) == 0;
  if (!g_start->joinable)
    RunStart(g_start);
  return true;
}

bool ZuScriptRuntimeIfReady(ZuScriptRuntime* runtime) {
  if (!g_ready.load(std::memory_order_acquire))
    return false;
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_start || !g_ready.load(std::memory_order_acquire))
    return false;
  if (runtime)
    *runtime = g_start->runtime;
  return true;
}

ZuScriptRuntime ZuWaitForScriptRuntime() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_start)
    return {};
  JoinLocked();
  return g_start->runtime;
}

void ZuScriptRuntimeNeeded() {
  if (!g_held.load(std::memory_order_acquire))
    return;
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_start)
    return;
  JoinLocked();
  // Without a platform V8 never started here, and the engine stays without scripts as it
  // would have been configured. A platform without an isolate lets the engine make its own.
  const ZuScriptRuntime& runtime = g_start->runtime;
  if (runtime.platform)
    IJS_Runtime::Initialize(kEmbedderSlot, runtime.isolate, runtime.platform);
}

ZuScriptRuntime ZuTakeScriptRuntime() {
  std::lock_guard<std::mutex> lock(g_lock);
  if (!g_start)
    return {};
  JoinLocked();
  g_ready.store(false, std::memory_order_release);
  g_held.store(false, std::memory_order_release);
  ZuScriptRuntime runtime = g_start->runtime;
  delete g_start;
  g_start = nullptr;
  return runtime;
}
