/*
 * Checks how progress is counted, when it is reported, and how the reporter turns it into a window
 * with a bar, a label and a cancel button. A caller's addProgress or setProgress passes through
 * the bounds check, and a real change may then create, show or update the window. Cancelling
 * travels the other way, as a signal that leaves the window open. Several tests measure real time,
 * so their margins around the delays matter. The window factory is shared by the whole process and
 * has to be reset by the test that sets it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include "services/zugeneralprogressreporter.h"
#include "services/zuprogresswindowfactory.h"
#include "tests/shell/qtprinters.h"

namespace {

// Makes the protected hooks of the base countable: how often the progress really changed, and how
// often a report was due.
class CountingReport : public ZuProgressReportInterface {
 public:
  using ZuProgressReportInterface::ZuProgressReportInterface;
  int changes = 0;
  int reports = 0;

 protected:
  // Passes the call on, so that the base's own handling of a change still runs while changes are
  // counted.
  void progressChanged() override {
    ++changes;
    ZuProgressReportInterface::progressChanged();
  }
  void report() override { ++reports; }
};

}  // namespace

TEST(ProgressReport, ProgressStaysWithinItsBounds) {
  struct Step {
    bool add;
    int amount;
    int expected;
    int changes;
  };
  struct Case {
    int total;
    QList<Step> steps;
  };
  // With total 3, adding 5 stops at 3 and taking 10 away stops at 0, one change each. Setting 0
  // again is no change, so the count stays at 2. A total of -1 removes the upper bound but not the
  // lower one, and a total of 0 leaves no room to move.
  const Case cases[] = {
      {3, {{true, 5, 3, 1}, {true, -10, 0, 2}, {false, 0, 0, 2}, {false, 2, 2, 3}}},
      {-1, {{true, 1000, 1000, 1}, {false, -5, 0, 2}, {true, 0, 0, 2}}},
      {0, {{true, 1, 0, 0}, {false, 7, 0, 0}}},
  };
  for (const Case& c : cases) {
    CountingReport report(c.total);
    for (const Step& step : c.steps) {
      if (step.add)
        report.addProgress(step.amount);
      else
        report.setProgress(step.amount);
      EXPECT_EQ(report.progress(), step.expected) << c.total;
      EXPECT_EQ(report.changes, step.changes) << c.total;
    }
    EXPECT_EQ(report.reports, 0);  // not lazy: the base reports nothing by itself
  }
}

TEST(ProgressReport, LazyReportingWaitsForItsInterval) {
  CountingReport report(-1);
  report.setLazyReporting(true, 40);
  EXPECT_TRUE(report.isLazy());
  QElapsedTimer clock;
  clock.start();
  // Stops at 30 ms, which leaves a margin before the 40 ms interval ends on a slow machine.
  for (int i = 0; i < 1000 && clock.elapsed() < 30; ++i)
    report.addProgress(1);
  EXPECT_EQ(report.reports, 0);
  // Waiting alone reports nothing: the next change after the interval does. That report starts a
  // new interval, so the change right after it stays silent.
  QThread::msleep(45);
  report.addProgress(1);
  EXPECT_EQ(report.reports, 1);
  report.addProgress(1);
  EXPECT_EQ(report.reports, 1);
}

TEST(GeneralProgressReporter, ShowsTheBarAfterTheDelayOnly) {
  QWidget parent;
  parent.resize(400, 300);
  parent.show();
  {
    ZuGeneralProgressReporter reporter(&parent, "Working", 10, 500.0, 132, false, "Title");
    // The reporter object alone makes no window; the first progress does, hidden while the delay
    // of 500 ms runs.
    EXPECT_EQ(reporter.generalProgress()->window(), nullptr);
    QElapsedTimer clock;
    clock.start();
    reporter.addProgress(1);
    QWidget* window = reporter.generalProgress()->window();
    ASSERT_NE(window, nullptr);
    // The amount changes once, at 200 ms, so a real change falls into the delay and still must not
    // show the window. The loop ends 100 ms before the delay does.
    while (clock.elapsed() < 400)
      reporter.setProgress(clock.elapsed() < 200 ? 2 : 3);
    EXPECT_FALSE(window->isVisible());
  }
  {
    // Made only to show: within the delay no window is made at all.
    ZuGeneralProgressReporter reporter(&parent, "Working", 10, 500.0, 132, false, "Title");
    reporter.setWindowMadeOnlyToShow(true);
    QElapsedTimer clock;
    clock.start();
    reporter.addProgress(1);
    while (clock.elapsed() < 400)
      reporter.setProgress(clock.elapsed() < 200 ? 2 : 3);
    EXPECT_EQ(reporter.generalProgress()->window(), nullptr);
    // The first report after it makes the window and shows it, with the progress so far.
    while (clock.elapsed() < 520)
      QThread::msleep(10);
    // The window can't appear during the sleep, since nothing but a call to the reporter makes it.
    // 5 of 10 steps are half of the bar's 100,000.
    reporter.setProgress(5);
    QWidget* window = reporter.generalProgress()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(reporter.generalProgress()->progressBar()->value(), 50000);
  }
  {
    // With a delay of 0 the first step shows the window at once. The bar has a fixed scale instead
    // of the total: 1 of 4 steps is 25,000, and two more make 75,000.
    ZuGeneralProgressReporter reporter(&parent, "Working", 4, 0.0, 33, false, "Title");
    reporter.addProgress(1);
    ZuGeneralProgress* progress = reporter.generalProgress();
    ASSERT_NE(progress->window(), nullptr);
    EXPECT_TRUE(progress->window()->isVisible());
    EXPECT_EQ(progress->progressBar()->maximum(), ZuGeneralProgress::BarMaximum);
    EXPECT_EQ(progress->progressBar()->value(), 25000);
    EXPECT_EQ(progress->label()->text(), "Working");
    // Left and top: the window sits at the parent's origin.
    EXPECT_EQ(progress->window()->pos(), parent.mapToGlobal(QPoint(0, 0)));
    reporter.addProgress(2);
    EXPECT_EQ(progress->progressBar()->value(), 75000);
    // There is no button unless the caller asks for one.
    EXPECT_EQ(progress->window()->findChildren<QPushButton*>().size(), 0);
  }
}

TEST(GeneralProgressReporter, UnknownTotalCountsTheSteps) {
  QWidget parent;
  parent.resize(400, 300);
  ZuGeneralProgressReporter reporter(&parent, "Loading", -1, 0.0, 132, false, QString());
  reporter.addProgress(1);
  ZuGeneralProgress* progress = reporter.generalProgress();
  // A maximum of 0 puts a QProgressBar into its busy state, without a percentage. The label counts
  // instead, one ahead of the steps done: 1 shows as 2, and after 3 more, 4 shows as 5.
  EXPECT_EQ(progress->progressBar()->maximum(), 0);
  EXPECT_EQ(progress->label()->text(), "Loading (2)");
  reporter.addProgress(3);
  EXPECT_EQ(progress->label()->text(), "Loading (5)");
}

TEST(GeneralProgressReporter, CancelIsARequestOnly) {
  QWidget parent;
  parent.resize(400, 300);
  parent.show();
  // Both kinds of window must treat the button alike; only the titled one is also closed by hand.
  for (bool titled : {true, false}) {
    SCOPED_TRACE(titled);
    ZuGeneralProgressReporter reporter(&parent, "Saving", 10, 0.0, 132, titled, "Save");
    ZuGeneralProgress* progress = reporter.generalProgress();
    // Set before the first step, so the button is there as soon as the window is made.
    progress->setCancelButtonVisible(true);
    int cancels = 0;
    QObject::connect(progress, &ZuGeneralProgress::sCancelRequested, [&cancels] { ++cancels; });
    reporter.addProgress(1);
    QWidget* window = progress->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    const auto buttons = window->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->text(), "Cancel");
    buttons.first()->click();
    EXPECT_EQ(cancels, 1);
    if (titled) {
      EXPECT_EQ(window->windowTitle(), "Save");
      EXPECT_EQ(window->windowModality(), Qt::WindowModal);
      // Closing the window through its title bar is a cancel request; the window stays.
      window->close();
      EXPECT_EQ(cancels, 2);
    }
    EXPECT_TRUE(window->isVisible());
  }
}

TEST(GeneralProgressReporter, TitledWindowComesFromTheInstalledFactory) {
  QWidget parent;
  parent.resize(400, 300);
  int made = 0;
  std::function<void()> closeRequest;
  // Replaces the way titled windows are made. The factory gets the content ready-made and must put
  // it into the window it returns; its own part is the frame, the title and the call to
  // onCloseRequested.
  ZuProgressWindow::setFactory([&](const ZuProgressWindowOptions& p_options) {
    ++made;
    EXPECT_EQ(p_options.title, "Chrome");
    EXPECT_TRUE(p_options.closeButtonVisible);
    // Kept so that the test can play the part of the frame's close button without a real one.
    closeRequest = p_options.onCloseRequested;
    auto* window = new QWidget(p_options.parent, Qt::Window);
    p_options.content->setParent(window);
    return window;
  });
  {
    ZuGeneralProgressReporter reporter(&parent, "Text", 2, 0.0, 132, true, "Chrome");
    reporter.generalProgress()->setCancelButtonVisible(true);
    int cancels = 0;
    QObject::connect(reporter.generalProgress(), &ZuGeneralProgress::sCancelRequested,
                     [&cancels] { ++cancels; });
    reporter.addProgress(1);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(closeRequest);
    // Ends in the same signal as the cancel button does, so a caller needs to listen in one place
    // only.
    closeRequest();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(reporter.generalProgress()->label()->text(), "Text");
  }
  // The factory captures locals of this test by reference, so it must be taken out before they
  // end, or the next titled window would use dead variables.
  ZuProgressWindow::setFactory(ZuProgressWindowFactory());
}
