// A long document opened as the user opens it, through the program's wiring: reading its page
// tree lets the window's events through (its timers run, it draws), and the file opens whole.

#include <QTimer>

#include "services/zugeneralprogressreporter.h"
#include "tests/program/mainwindowtest.h"

namespace {

using programtest::MainWindowTest;

class LongOpenWiring : public MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(900, 700)));
  }
};

// Every page of a tree of 30,000 is read before the document shows (some hundred
// milliseconds); a timer of the window runs meanwhile, while the open's work runs and before
// its view is there.
TEST_F(LongOpenWiring, ReadingALongPageTreeLetsTheWindowsTimersRun) {
  constexpr int Pages = 30000;
  int ticksWhileReading = 0;
  QTimer tick;
  tick.setInterval(5);
  QObject::connect(&tick, &QTimer::timeout, [&]() {
    if (ZuGeneralProgressReporter::isWorkRunning() && !mainWidget->findChild<ZuPDFDocumentView*>())
      ++ticksWhileReading;
  });
  tick.start();
  ASSERT_NO_FATAL_FAILURE(openDocument("long.pdf", programtest::blankPages(Pages), 0));
  tick.stop();
  EXPECT_GT(ticksWhileReading, 0);
  EXPECT_EQ(document->pageCount(), Pages);
  EXPECT_FALSE(document->wasRepaired());
}

}  // namespace
