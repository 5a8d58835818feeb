#pragma once

// What a step run from the event loop costs in the running program: its own time and the
// longest time the GUI thread did not come back to its loop until everything the step left
// queued had run (the benchmarks of the program's wiring).

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace benchgui {

struct Figures {
  double stepMs = 0;
  double longestBlockMs = 0;
};

// Runs |p_step| from the event loop and then lets the loop run until it has been idle for
// |p_quietMs|; a timer every 2 ms notes the longest time between two of its turns.
inline Figures measured(const std::function<void()>& p_step, int p_quietMs = 500) {
  Figures figures;
  QElapsedTimer clock;
  clock.start();
  qint64 last = clock.elapsed();
  qint64 lastLong = clock.elapsed();
  QTimer tick;
  tick.setInterval(2);
  QObject::connect(&tick, &QTimer::timeout, [&]() {
    const qint64 now = clock.elapsed();
    const double gap = double(now - last);
    figures.longestBlockMs = std::max(figures.longestBlockMs, gap);
    if (gap > 20)
      lastLong = now;
    last = now;
  });
  tick.start();
  bool done = false;
  QTimer::singleShot(0, [&]() {
    QElapsedTimer step;
    step.start();
    p_step();
    figures.stepMs = step.nsecsElapsed() / 1e6;
    done = true;
  });
  while (!done || (clock.elapsed() - lastLong < p_quietMs && clock.elapsed() < 120000))
    QTest::qWait(10);
  return figures;
}

}  // namespace benchgui
