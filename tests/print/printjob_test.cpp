/*
 * Runs real print jobs that write PDF files into a temporary folder, then reads those files back
 * to check sheets, order, bands and orientation. A test opens a generated document, wraps it in a
 * source, hands source, printer and settings to a job, and lets runJob turn the closing signal
 * into a Done. The file may be read only after the job is destroyed, which is why many jobs live
 * in an inner block. Further tests cancel, fail or destroy a job, and the last two drive the
 * progress widget with jobs that have no printer.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "model/zupdfdocument.h"
#include "print/zupdfprintjob.h"
#include "print/zupdfprintprogresswidget.h"
#include "tests/print/print_test_util.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

using printtest::PrintedPage;

// The three arguments of sJobDone in signal order. The -1 values stay only when no signal came in
// time, so a timeout can't be mistaken for a job that ended with zero sheets.
struct Done {
  int state = -1;
  int done = -1;
  int total = -1;
};

QSharedPointer<QPrinter> pdfPrinter(const QString& p_path) {
  auto printer = QSharedPointer<QPrinter>::create(QPrinter::ScreenResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(p_path);
  printer->setPageSize(QPageSize(QPageSize::A4));
  // At 72 dpi one device pixel is one point, so image sizes read from the file compare directly
  // with page sizes. Tests that need more pixels raise the resolution on the returned printer.
  printer->setResolution(72);
  return printer;
}

// Actual size from the paper's corner, so a printed image's size is its page's size.
ZuPDFPrintSettings actualSize() {
  ZuPDFPrintSettings settings;
  settings.setArea(ZuPDFPrintSettings::EntirePaper);
  settings.setScaleMode(ZuPDFPrintSettings::NoScaling);
  settings.setAutoCenter(false);
  return settings;
}

// Starts the job and blocks in a nested event loop until its end is reported, for at most 60
// seconds. With p_cancelFirst the cancel request is already in place when start() runs.
Done runJob(ZuPDFPrintJob& p_job, bool p_cancelFirst = false) {
  QSignalSpy done(&p_job, &ZuPDFPrintJob::sJobDone);
  if (p_cancelFirst)
    p_job.cancel();
  p_job.start();
  // wait() counts only signals that arrive while it is running. The job therefore has to report
  // its end through the event loop, even when it fails at once; an end reported inside start()
  // would run into the timeout.
  if (!done.wait(60000))
    return {};
  const QList<QVariant> args = done.takeFirst();
  return {args[0].toInt(), args[1].toInt(), args[2].toInt()};
}

// Gives each test a fresh directory. Locals of a test body are destroyed before the fixture, so
// jobs and documents are gone by the time m_dir removes its files.
class PrintJob : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
  QString out(const char* p_name) const { return m_dir.filePath(QString::fromUtf8(p_name)); }
  std::unique_ptr<ZuPDFDocument> open(const QVector<QSizeF>& p_sizes) {
    return printtest::OpenDocument(printtest::PagesOfSizes(p_sizes), m_dir.path());
  }
  QTemporaryDir m_dir;
};

TEST_F(PrintJob, CopiesInterleavedOrNot) {
  // The widths differ by 10 points, so a printed image's width tells which page it came from.
  auto document = open({QSizeF(200, 300), QSizeF(210, 300), QSizeF(220, 300)});
  ASSERT_TRUE(document);
  // The copy count comes from the document, while the settings only decide the order of the
  // copies.
  document->printCopies()->setCount(2);
  printtest::Source source(document.get());
  for (const bool interleaved : {true, false}) {
    ZuPDFPrintSettings settings = actualSize();
    settings.setCopiesInterleaved(interleaved);
    const QString path = out(interleaved ? "interleaved.pdf" : "collated.pdf");
    {
      // The sheets reach the file when the thread ends its painter, after its last signal;
      // the job's end waits for that.
      ZuPDFPrintJob job(pdfPrinter(path), QPrinterInfo(), settings, &source);
      QSignalSpy started(&job, &ZuPDFPrintJob::sJobStarted);
      QSignalSpy progress(&job, &ZuPDFPrintJob::sJobProgress);
      const Done done = runJob(job);
      EXPECT_EQ(done.state, PrintJobDone);
      // Three pages in two copies make 6 sheets; done and total count sheets, not document pages.
      EXPECT_EQ(done.done, 6);
      EXPECT_EQ(done.total, 6);
      ASSERT_EQ(started.size(), 1);
      // The third argument of sJobStarted is the total number of sheets, known before the first
      // one is printed.
      EXPECT_EQ(started[0][2].toInt(), 6);
      EXPECT_EQ(progress.size(), 6);
      // The second argument of sJobProgress is the number of sheets finished; one report comes per
      // sheet, so the last one says 6.
      EXPECT_EQ(progress.last()[1].toInt(), 6);
    }

    const QVector<PrintedPage> pages = printtest::ReadPrinted(path);
    ASSERT_EQ(pages.size(), 6);
    QVector<int> widths;
    QVector<int> greys;
    for (const PrintedPage& page : pages) {
      ASSERT_EQ(page.images.size(), 1);
      EXPECT_EQ(page.images[0].topLeft(), QPointF(0, 0));
      widths.append(qRound(page.images[0].width()));
      greys.append(page.centreGrey);
    }
    // Interleaved puts both copies of a page next to each other; otherwise the whole document is
    // printed once and then again.
    const QVector<int> expected = interleaved ? QVector<int>{200, 200, 210, 210, 220, 220}
                                              : QVector<int>{200, 210, 220, 200, 210, 220};
    EXPECT_EQ(widths, expected);
    // Page i is filled with grey 10 + 20 * i. A width of 210 gives index 1 and so grey 30, which
    // proves that content and size belong to the same page.
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(greys[i], 10 + 20 * ((widths[i] - 200) / 10), 2) << i;
  }
}

TEST_F(PrintJob, ALargePageImageIsDrawnInBandsThatTileIt) {
  // At 1200 dpi a page of 300 x 400 points is 5000 x 6667 pixels, 133 MB as one image: it
  // goes onto its sheet in bands; a small page stays one image.
  auto document = open({QSizeF(300, 400), QSizeF(100, 100)});
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  const QString path = out("bands.pdf");
  {
    auto printer = pdfPrinter(path);
    printer->setResolution(1200);
    ZuPDFPrintJob job(printer, QPrinterInfo(), actualSize(), &source);
    const Done done = runJob(job);
    EXPECT_EQ(done.state, PrintJobDone);
    EXPECT_EQ(done.done, 2);
  }
  const QVector<PrintedPage> pages = printtest::ReadPrinted(path);
  ASSERT_EQ(pages.size(), 2);
  // The width is 300 * 1200 / 72 = 5000 pixels at 4 bytes each, 20000 bytes a row.
  const qint64 rowBytes = 5000 * 4;
  // Whole rows per band, then the page height divided by that and rounded up. If a band held 1000
  // rows, 6667 rows would need (6667 + 999) / 1000 = 7 bands.
  const int bands = int((6667 + ZuPDFPrintJobThread::BandBytes / rowBytes - 1) /
                        (ZuPDFPrintJobThread::BandBytes / rowBytes));
  // Keeps the test meaningful: if BandBytes grew until the page fitted in one band, this fails
  // instead of checking nothing.
  ASSERT_GE(bands, 2);
  ASSERT_EQ(pages[0].images.size(), bands);
  QRectF covered;
  // Bottom edge of the previous band. The first band must start at 0 and each later one where its
  // predecessor ended, so the bands also have to come in order from top to bottom.
  double bottom = 0;
  for (const QRectF& band : pages[0].images) {
    EXPECT_NEAR(band.top(), bottom, 0.05) << "bands follow each other without gap or overlap";
    EXPECT_NEAR(band.left(), 0, 0.05);
    EXPECT_NEAR(band.width(), 300, 0.05);
    bottom = band.bottom();
    covered = covered.united(band);
  }
  EXPECT_NEAR(covered.height(), 400, 0.05);
  EXPECT_NEAR(pages[0].greyAt100x150, 10, 2);
  ASSERT_EQ(pages[1].images.size(), 1);
  EXPECT_NEAR(pages[1].images[0].width(), 100, 0.05);
  EXPECT_NEAR(pages[1].centreGrey, 30, 2);
}

// Mode 0 picks the orientation from each page, mode 1 keeps portrait and mode 2 keeps landscape,
// whatever the page's shape.
TEST_F(PrintJob, SheetsFollowTheOrientation) {
  auto document = open({QSizeF(200, 300), QSizeF(300, 200), QSizeF(200, 300)});
  ASSERT_TRUE(document);
  document->printCopies()->setCount(0);  // one copy
  printtest::Source source(document.get());
  struct Case {
    int mode;
    QVector<QSizeF> sheets;
  };
  const QSizeF portrait(595, 842);
  const QSizeF landscape(842, 595);
  const Case cases[] = {{0, {portrait, landscape, portrait}},
                        {1, {portrait, portrait, portrait}},
                        {2, {landscape, landscape, landscape}}};
  for (const Case& c : cases) {
    ZuPDFPrintSettings settings = actualSize();
    settings.setOrientationMode(c.mode);
    // All cases write to the same path, so each file has to be finished and read before the next
    // job replaces it.
    const QString path = out("orientation.pdf");
    {
      ZuPDFPrintJob job(pdfPrinter(path), QPrinterInfo(), settings, &source);
      EXPECT_EQ(runJob(job).state, PrintJobDone);
    }
    const QVector<PrintedPage> pages = printtest::ReadPrinted(path);
    ASSERT_EQ(pages.size(), c.sheets.size()) << c.mode;
    for (int i = 0; i < pages.size(); ++i) {
      // A tolerance of one point covers rounding of the A4 size on its way through the file.
      EXPECT_NEAR(pages[i].size.width(), c.sheets[i].width(), 1) << c.mode << " sheet " << i;
      EXPECT_NEAR(pages[i].size.height(), c.sheets[i].height(), 1) << c.mode << " sheet " << i;
    }
  }
}

TEST_F(PrintJob, CancelStopsWithinAPage) {
  auto document = open(QVector<QSizeF>(200, QSizeF(595, 842)));
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  auto printer = pdfPrinter(out("cancel.pdf"));
  // A page is now about 1240 x 1754 pixels, so 200 of them keep the job busy well past its first
  // progress report.
  printer->setResolution(150);
  ZuPDFPrintJob job(printer, QPrinterInfo(), actualSize(), &source);
  int pagesAtCancel = -1;
  QObject::connect(&job, &ZuPDFPrintJob::sJobProgress, [&](int, int p_done, int) {
    // Only the first report cancels; later ones leave the recorded count alone.
    if (pagesAtCancel < 0) {
      pagesAtCancel = p_done;
      job.cancel();
    }
  });
  const Done done = runJob(job);
  EXPECT_EQ(done.state, PrintJobCanceled);
  // The total stays at the full sheet count even though the job stopped early.
  EXPECT_EQ(done.total, 200);
  ASSERT_GE(pagesAtCancel, 1);
  // The thread notices the cancel before it starts another page; progress that was already
  // on its way when the cancel was asked for may be a few pages further.
  EXPECT_LT(done.done, 200);
  EXPECT_TRUE(job.isCanceled());
}

TEST_F(PrintJob, CancelBeforeTheFirstPass) {
  auto document = open({QSizeF(200, 300)});
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  ZuPDFPrintJob job(pdfPrinter(out("never.pdf")), QPrinterInfo(), actualSize(), &source);
  QSignalSpy started(&job, &ZuPDFPrintJob::sJobStarted);
  const Done done = runJob(job, true);
  EXPECT_EQ(done.state, PrintJobCanceled);
  EXPECT_EQ(done.done, 0);
  // No sheets were counted yet, so the total is 0 here, unlike a cancel during printing.
  // sJobStarted is not sent and the output file is not created.
  EXPECT_EQ(done.total, 0);
  EXPECT_EQ(started.size(), 0);
  EXPECT_FALSE(QFile::exists(out("never.pdf")));
}

TEST_F(PrintJob, NothingToPrintAndFailures) {
  auto document = open({QSizeF(200, 300), QSizeF(200, 300)});
  ASSERT_TRUE(document);
  printtest::Source source(document.get());

  // An empty page list ends done without a printer job.
  ZuPDFPrintSettings none = actualSize();
  none.setPageRangeType(ZuPDFPrintSettings::CustomPages);
  none.parsePageRanges(QString(), nullptr);
  {
    ZuPDFPrintJob job(pdfPrinter(out("empty.pdf")), QPrinterInfo(), none, &source);
    const Done done = runJob(job);
    // Zero sheets is a success, not an error.
    EXPECT_EQ(done.state, PrintJobDone);
    EXPECT_EQ(done.total, 0);
    EXPECT_FALSE(QFile::exists(out("empty.pdf")));
  }
  // No document, no printer, and a native printer without printer information fail at once.
  struct Failure {
    const char* what;
    QSharedPointer<QPrinter> printer;
    const ZuPDFPrintSource* source;
  };
  // A source that exists but holds no document, as distinct from the null source in the table
  // below.
  printtest::Source noDocument(nullptr);
  auto native = QSharedPointer<QPrinter>::create(QPrinter::ScreenResolution);
  native->setOutputFormat(QPrinter::NativeFormat);
  const Failure failures[] = {
      {"no document", pdfPrinter(out("a.pdf")), &noDocument},
      {"no view", pdfPrinter(out("b.pdf")), nullptr},
      {"no printer", QSharedPointer<QPrinter>(), &source},
      {"native printer without information", native, &source},
      // The printer can't write its output: it refuses the job.
      {"refused job", pdfPrinter(out("missing/folder/c.pdf")), &source},
  };
  for (const Failure& f : failures) {
    ZuPDFPrintJob job(f.printer, QPrinterInfo(), actualSize(), f.source);
    const Done done = runJob(job);
    // Each failure ends in the error state with no sheet done. EXPECT lets the remaining cases run
    // after one fails, and the label tells which it was.
    EXPECT_EQ(done.state, PrintJobError) << f.what;
    EXPECT_EQ(done.done, 0) << f.what;
  }
  EXPECT_FALSE(QFile::exists(out("missing/folder/c.pdf")));
}

TEST_F(PrintJob, DestroyingARunningJobStopsItsThread) {
  auto document = open(QVector<QSizeF>(100, QSizeF(595, 842)));
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  // Held by pointer so the test can destroy the job while the source and document its thread uses
  // are still alive.
  auto job = std::make_unique<ZuPDFPrintJob>(pdfPrinter(out("destroyed.pdf")), QPrinterInfo(),
                                             actualSize(), &source);
  QSignalSpy progress(job.get(), &ZuPDFPrintJob::sJobProgress);
  job->start();
  // The first progress report shows that the thread is at work; without it the reset might hit a
  // job that had not begun.
  ASSERT_TRUE(progress.wait(30000));
  job.reset();  // interrupts and waits; must not hang or crash
  SUCCEED();
}

TEST(PrintProgressWidget, ShowsTheJobsState) {
  // This job is never started; it is only there to receive the cancel request from the button.
  ZuPDFPrintJob job(QSharedPointer<QPrinter>(), QPrinterInfo(), ZuPDFPrintSettings(), nullptr);
  ZuPDFPrintProgressWidget widget(nullptr, &job);
  // The children are looked up by object name, so renaming them in the widget breaks this test.
  auto* label = widget.findChild<QLabel*>(QStringLiteral("statusLabel"));
  auto* bar = widget.findChild<QProgressBar*>(QStringLiteral("progressBar"));
  auto* cancel = widget.findChild<QPushButton*>(QStringLiteral("cancelButton"));
  ASSERT_TRUE(label && bar && cancel);
  EXPECT_EQ(label->text(), QStringLiteral("Initializing ... "));

  struct Case {
    int state, done, total;
    const char* text;
    int value;
  };
  // States 1 to 4 are printing, done, canceled and error. While printing, the text names the page
  // in progress, done + 1 but no more than total: 3 of 10 shows page 4, 10 of 10 stays at page 10.
  const Case cases[] = {{1, 3, 10, "Printing page 4 / 10 ", 3},
                        {1, 10, 10, "Printing page 10 / 10 ", 10},
                        {2, 10, 10, "Done", 10},
                        {4, 2, 10, "Error", 2},
                        {3, 5, 10, "Canceled", 5}};
  for (const Case& c : cases) {
    widget.showJobState(c.state, c.done, c.total);
    EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
    EXPECT_EQ(bar->maximum(), c.total);
    EXPECT_EQ(bar->value(), c.value);
  }

  // After Cancel, progress reports keep the cancelling text and the bar stands still.
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_TRUE(job.isCanceled());
  EXPECT_FALSE(cancel->isEnabled());
  EXPECT_EQ(label->text(), QStringLiteral("Canceling ... "));
  widget.showJobState(1, 7, 10);
  EXPECT_EQ(label->text(), QStringLiteral("Canceling ... "));
  // Still 5 from the last case of the table; the report of 7 was ignored.
  EXPECT_EQ(bar->value(), 5);
  // A final state gets through after a cancel, so the text doesn't stay at the cancelling message.
  widget.showJobState(3, 7, 10);
  EXPECT_EQ(label->text(), QStringLiteral("Canceled"));
}

TEST(PrintProgressWidget, ClosesItsWindowWhenTheJobEnds) {
  // A job that fails at once closes the window right after it opened.
  ZuPDFPrintJob job(QSharedPointer<QPrinter>(), QPrinterInfo(), ZuPDFPrintSettings(), nullptr);
  auto* window = new ZuCustomTitlebarWindow();
  window->setAttribute(Qt::WA_DeleteOnClose);
  auto* widget = new ZuPDFPrintProgressWidget(nullptr, &job);
  window->setCentralWidget(widget);
  // Turns null when the window is deleted, so the check at the end never touches a dead object.
  QPointer<ZuCustomTitlebarWindow> alive(window);
  window->show();
  QSignalSpy done(&job, &ZuPDFPrintJob::sJobDone);
  job.start();
  ASSERT_TRUE(done.wait(10000));
  // Lets the event loop run so that a close queued by the job's end is handled. The next call then
  // delivers pending deferred deletions, which plain event processing may leave waiting.
  QTest::qWait(50);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

}  // namespace
