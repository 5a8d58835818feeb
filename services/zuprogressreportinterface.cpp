/*
 * Keeps a clamped progress count and passes real changes to an overridable hook, which by default
 * reports only in lazy mode and at limited intervals.
 */
#include "services/zuprogressreportinterface.h"

#include <algorithm>

ZuProgressReportInterface::ZuProgressReportInterface(int p_total) : m_total(p_total) {
  m_sinceLastLazyReport.start();
}

ZuProgressReportInterface::~ZuProgressReportInterface() = default;

void ZuProgressReportInterface::addProgress(int p_delta) {
  changeTo(m_progress + p_delta);
}

void ZuProgressReportInterface::setProgress(int p_value) {
  changeTo(p_value);
}

void ZuProgressReportInterface::changeTo(int p_value) {
  // With total 10 and progress 8, adding 5 gives 10. A negative total sets no upper bound.
  if (m_total >= 0)
    p_value = std::min(p_value, m_total);
  p_value = std::max(p_value, 0);
  if (p_value == m_progress)
    return;
  m_progress = p_value;
  progressChanged();
}

void ZuProgressReportInterface::setLazyReporting(bool p_enabled, int p_intervalMs) {
  m_lazy = p_enabled;
  m_lazyIntervalMs = p_intervalMs;
}

void ZuProgressReportInterface::progressChanged() {
  // The timer runs from construction, so the first report waits for the interval too.
  if (m_lazy && m_sinceLastLazyReport.elapsed() > m_lazyIntervalMs) {
    report();
    m_sinceLastLazyReport.restart();
  }
}

void ZuProgressReportInterface::report() {}
