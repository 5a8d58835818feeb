// Helpers of the benchmark programs (bench_*.cpp, not run by ctest).

#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace benchutil {

// The middle one of the times (0 without any).
inline double median(std::vector<double> p_values) {
  std::sort(p_values.begin(), p_values.end());
  return p_values.empty() ? 0 : p_values[p_values.size() / 2];
}

// Draws off screen unless a platform is asked for.
inline void offscreenUnlessAsked() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace benchutil
