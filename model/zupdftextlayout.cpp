/*
 * Holds the installed layout in an atomic pointer, so that threads can look it up without a lock.
 */
#include "model/zupdftextlayout.h"

#include <atomic>

namespace {

std::atomic<const ZuPDFTextLayout*> g_layout{nullptr};

}  // namespace

ZuPDFTextLayout::~ZuPDFTextLayout() {
  const ZuPDFTextLayout* self = this;
  // Clears the pointer only while it still names this object; a layout installed later stays.
  g_layout.compare_exchange_strong(self, nullptr);
}

const ZuPDFTextLayout* ZuPDFTextLayout::instance() {
  return g_layout.load();
}

void ZuPDFTextLayout::install(const ZuPDFTextLayout* p_layout) {
  g_layout.store(p_layout);
}
