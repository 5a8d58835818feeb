#include "pdf/doc/engine/zu_xfa_fonts.h"

#include <atomic>
#include <mutex>

#include "xfa/fgas/font/cfgas_fontmgr.h"

namespace {

std::mutex g_scan_lock;
// The manager whose scan is still to come; null once it is done.
CFGAS_FontMgr* g_pending = nullptr;
std::atomic<bool> g_scan_pending{false};

}  // namespace

void ZuDeferXfaFontScan(CFGAS_FontMgr* manager) {
  std::lock_guard<std::mutex> lock(g_scan_lock);
  g_pending = manager;
  g_scan_pending.store(manager != nullptr, std::memory_order_release);
}

void ZuScanXfaFontsOnFirstUse(CFGAS_FontMgr* manager) {
  if (!manager || !g_scan_pending.load(std::memory_order_acquire))
    return;
  std::lock_guard<std::mutex> lock(g_scan_lock);
  if (g_pending != manager)
    return;
  g_pending = nullptr;
  // Cleared before the scan: the scan itself never asks the module for its manager, and a
  // caller on another thread waits on the lock until the fonts are in.
  g_scan_pending.store(false, std::memory_order_release);
  manager->EnumFonts();
}
