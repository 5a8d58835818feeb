#pragma once

// What the benchmarks of the program's wiring share: the generated document they open, and
// what a step run from the event loop costs in the running program (its own time and the
// longest time the GUI thread did not come back to its loop until everything the step left
// queued had run).

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "shell/zuapplication.h"
#include "tests/common/text_pdf.h"
#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"

namespace benchgui {

// |p_path| handed over to the running program as a second start would hand it: its document
// view once it holds the document (at most 20 s), else null.
inline ZuPDFDocumentView* openHandedOver(ZuApplication* p_app,
                                         ZuMainWidget* p_mainWidget,
                                         const QString& p_path) {
  p_app->queueHandOver({QStringLiteral("PDFQuillmark2"), p_path});
  ZuPDFDocumentView* view = nullptr;
  for (int i = 0; i < 1000 && !(view = p_mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
    QTest::qWait(20);
  return view && view->pdfDocument() ? view : nullptr;
}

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

// The program reads its own command line as files to open; a bench's command line holds the
// bench's arguments, so the program is given one with only its name (call after
// ZuMainWidgetAdapter::registerServices, which sets the real one).
inline void commandLineWithoutFiles() {
  ZuMainWidgetServices::instance().rawCommandLineArguments = []() {
    return QStringList{QStringLiteral("PDFQuillmark2")};
  };
}

// While it lives, every message box the program shows (nobody sees one off screen) is printed to
// the output and answered with its escape button (else its default one, else closed), so that a
// bench never waits on a box.
class MessageBoxesToOutput {
 public:
  MessageBoxesToOutput() {
    m_timer.setInterval(50);
    QObject::connect(&m_timer, &QTimer::timeout, []() {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<ZuMessageBox*>(widget);
        if (!box || !box->isVisible())
          continue;
        const QString text = box->textLabel() ? box->textLabel()->text() : QString();
        std::printf("message box \"%s\": %s\n", qPrintable(box->windowTitle()), qPrintable(text));
        std::fflush(stdout);
        if (QPushButton* answer = box->escapeButton() ? box->escapeButton() : box->defaultButton())
          answer->click();
        else
          box->close();
      }
    });
    m_timer.start();
  }

 private:
  QTimer m_timer;
};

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
