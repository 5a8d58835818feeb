#pragma once

// What the benchmarks of the program's wiring share: the generated document they open, and
// what a step run from the event loop costs in the running program (its own time and the
// longest time the GUI thread did not come back to its loop until everything the step left
// queued had run).

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <QString>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/common/text_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace benchgui {

// A document of |p_sheets| pages of 30 text lines each, written to |p_path|.
inline bool writeSheets(const QString& p_path, int p_sheets) {
  std::vector<std::string> contents;
  for (int i = 0; i < p_sheets; ++i) {
    std::string page;
    for (int line = 0; line < 30; ++line)
      page +=
          texttest::Line(72, 760 - 20 * line,
                         "Line " + std::to_string(line + 1) + " of sheet " + std::to_string(i + 1) +
                             ": the quick brown fox jumps over the lazy dog",
                         10);
    contents.push_back(page);
  }
  return testpdf::WriteFile(p_path.toStdString(), texttest::TextDocument(contents));
}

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
