// Prints through a real print service: run by with_cups.sh, which starts a private cupsd with
// a queue that writes every job as a PDF file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPair>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "model/zupdfdocument.h"
#include "model/zupdfprintcopies.h"
#include "print/zupdfprintjob.h"
#include "print/zupdfprintprogresswidget.h"
#include "print/zupdfprintrun.h"
#include "print/zupdfprintsettingswidget.h"
#include "print/zuprinterpagesetup.h"
#include "print/zuprintservices.h"
#include "services/zusettings.h"
#include "tests/print/print_test_util.h"
#include "widgets/kit/zumessagebox.h"

namespace {

// The sheets of the first PDF the queue writes, once the file reads whole: the backend
// writes it while it converts, so a file that is there may not be complete yet.
QVector<printtest::PrintedPage> waitForOutput(const QString& p_folder, int p_pages) {
  // Reads the file again every 200 ms for up to 90 seconds. On a timeout it returns the last
  // reading, which may be short or empty, so callers check the size themselves. It can also hold
  // more than |p_pages| sheets.
  QElapsedTimer clock;
  clock.start();
  QVector<printtest::PrintedPage> pages;
  while (clock.elapsed() < 90000) {
    const QStringList files = QDir(p_folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (!files.isEmpty()) {
      // The first file by name is read, whichever job wrote it. The result belongs to the current
      // job only if no other PDF lies in the folder, which is why later tests empty it before they
      // print.
      pages = printtest::ReadPrinted(QDir(p_folder).filePath(files.first()));
      if (pages.size() >= p_pages)
        return pages;
    }
    QTest::qWait(200);
  }
  return pages;
}

// Chooses the queue |p_queue| in the dialog's printer box.
void chooseQueue(ZuPDFPrintSettingsWidget& p_widget, const QString& p_queue) {
  auto* printers = p_widget.findChild<QComboBox*>(QStringLiteral("printerComboBox"));
  // The entries carry the queue's name as their data. A name that isn't there gives index -1,
  // which leaves nothing selected, so callers check the widget's printer afterwards.
  printers->setCurrentIndex(printers->findData(p_queue));
}

// Settings that print every page at its own size from the corner of the whole paper.
ZuPDFPrintSettings atTheirSize() {
  // With scaling or centring, a small page would land elsewhere on the paper than its own
  // coordinates say. The tests that read a grey from each printed sheet start from this preset.
  ZuPDFPrintSettings preset;
  preset.setArea(ZuPDFPrintSettings::EntirePaper);
  preset.setScaleMode(ZuPDFPrintSettings::NoScaling);
  preset.setAutoCenter(false);
  return preset;
}

// Takes the whole road a user takes: a queue picked in the dialog, two copies set, Print pressed,
// the job run with what the dialog hands out, and the file the queue wrote read back.
TEST(Cups, ThreePagesTwoCollatedCopiesThroughAQueue) {
  const QString queue = qEnvironmentVariable("ZU_CUPS_QUEUE");
  const QString outFolder = qEnvironmentVariable("ZU_CUPS_OUT");
  ASSERT_FALSE(queue.isEmpty()) << "run through tests/print/with_cups.sh";
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue));

  QTemporaryDir dir;
  ZuSettings store;
  // The services keep a pointer to this local store, so it is taken out again before the test
  // ends.
  ZuPrintServices::setSettings(&store);
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(200, 300), QSizeF(210, 300), QSizeF(220, 300)}), dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());

  ZuPDFPrintSettingsWidget widget(nullptr, &source);
  auto* printers = widget.findChild<QComboBox*>(QStringLiteral("printerComboBox"));
  ASSERT_TRUE(printers);
  const int entry = printers->findData(queue);
  ASSERT_GE(entry, 0);
  printers->setCurrentIndex(entry);
  ASSERT_TRUE(widget.printer());
  EXPECT_EQ(widget.printerInfo().printerName(), queue);
  EXPECT_EQ(widget.printer()->printerName(), queue);
  // The queue's own paper sizes and resolutions are offered.
  EXPECT_GT(widget.findChild<QComboBox*>(QStringLiteral("paperSizeComboBox"))->count(), 1);
  EXPECT_TRUE(widget.findChild<QComboBox*>(QStringLiteral("paperSizeComboBox"))->isEnabled());

  ZuPDFPrintSettings preset = atTheirSize();
  // Copies that aren't interleaved come out as whole sets: pages 1 2 3 1 2 3, not 1 1 2 2 3 3. The
  // list of greys below relies on this order.
  preset.setCopiesInterleaved(false);
  widget.applyPreset(preset);
  widget.findChild<QSpinBox*>(QStringLiteral("copiesCountSpinBox"))->setValue(2);
  // Set on the printer object the dialog holds, which is the same one the job gets below.
  widget.printer()->setResolution(150);
  widget.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
  ASSERT_FALSE(widget.isCanceled());
  // Leaving the dialog through Print stores the chosen queue's name in the settings.
  EXPECT_EQ(store.value(QStringLiteral("print/printer_name")).toString(), queue);

  {
    ZuPDFPrintJob job(widget.printer(), widget.printerInfo(), widget.printSettings(), &source);
    // The spy is connected before the job starts, so an end signal can't slip by unseen.
    QSignalSpy done(&job, &ZuPDFPrintJob::sJobDone);
    job.start();
    ASSERT_TRUE(done.wait(60000));
    EXPECT_EQ(done[0][0].toInt(), PrintJobDone);
    // Three pages in two copies make six sheets, laid out by the job itself.
    EXPECT_EQ(done[0][2].toInt(), 6);
  }

  // The job's end only means that the pages were handed over. The queue converts them in its own
  // process afterwards, so the file needs a wait of its own.
  const QVector<printtest::PrintedPage> pages = waitForOutput(outFolder, 6);
  ASSERT_EQ(pages.size(), 6) << "the queue wrote no whole file";
  // Neighbouring pages are 20 grey steps apart and the tolerance is 6, so a sheet in the wrong
  // place can't pass for the right one.
  const int greys[] = {10, 30, 50, 10, 30, 50};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(pages[i].greyAt100x150, greys[i], 6) << "sheet " << i;
  ZuPrintServices::setSettings(nullptr);
  // The last printer is shared by the whole process; left in place, it would carry over into the
  // tests that follow.
  ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
}

// Runs one of the print service's own commands against the private service.
int service(const QString& p_program, const QStringList& p_arguments) {
  // Blocks until the command ends and returns its exit code. A command that can't be started gives
  // -2 and one that crashes -1, so a comparison with 0 catches these too.
  return QProcess::execute(p_program, p_arguments);
}

// A further queue of the private service, writing into the same folder as the first.
QString addQueue(const QString& p_name) {
  // Given after the queue's name, -E enables the queue and makes it accept jobs. The checks here
  // are EXPECT, since ASSERT can't be used in a function that returns a value. Callers remove the
  // queue themselves with lpadmin -x.
  EXPECT_EQ(service("lpadmin", {"-p", p_name, "-v", "cups-pdf:/" + p_name, "-P",
                                "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "-E"}),
            0);
  EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(p_name));
  return p_name;
}

// Chooses |p_queue| in a print dialog and leaves it through Print: the printer and its
// information, which the print command gets for its job.
QPair<QSharedPointer<QPrinter>, QPrinterInfo> chooseInDialog(const printtest::Source& p_source,
                                                             const QString& p_queue) {
  // The dialog is gone once this returns; the shared pointer keeps its printer alive for the job.
  // An empty pair means that no printer was chosen or that Print didn't close the dialog, so
  // callers test the first member.
  ZuPDFPrintSettingsWidget widget(nullptr, &p_source);
  chooseQueue(widget, p_queue);
  if (!widget.printer())
    return {};
  widget.printer()->setResolution(72);
  widget.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
  if (widget.isCanceled())
    return {};
  return {widget.printer(), widget.printerInfo()};
}

// The outcome of one job, copied out so that it can be checked after the job and its progress
// window are gone.
struct Printed {
  // Stays -1 when the job sent no end signal within the waiting time.
  int state = -1;
  QString errorText;
  QString shown;  // the progress window's last status text
};

// Runs one job to its end with a progress window attached. Both the window and the spy are
// connected before the start, so they see the job from its first signal on.
Printed printJob(const QSharedPointer<QPrinter>& p_printer,
                 const QPrinterInfo& p_info,
                 const printtest::Source& p_source,
                 const ZuPDFPrintSettings& p_settings = ZuPDFPrintSettings()) {
  Printed printed;
  ZuPDFPrintJob job(p_printer, p_info, p_settings, &p_source);
  ZuPDFPrintProgressWidget progress(nullptr, &job);
  QSignalSpy done(&job, &ZuPDFPrintJob::sJobDone);
  job.start();
  if (!done.wait(60000))
    return printed;
  printed.state = done[0][0].toInt();
  printed.errorText = job.errorText();
  printed.shown = progress.findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
  return printed;
}

// Tries three ways in which a queue that was fine in the dialog can refuse the job: it rejects
// jobs, is stopped, or is gone. Each is met twice, by a job run directly and by the print command.
TEST(Cups, AQueueThatCantTakeTheJobEndsInTheErrorStateWithAMessage) {
  ASSERT_FALSE(qEnvironmentVariable("ZU_CUPS_QUEUE").isEmpty())
      << "run through tests/print/with_cups.sh";
  const QString outFolder = qEnvironmentVariable("ZU_CUPS_OUT");
  QTemporaryDir dir;
  ZuSettings store;
  ZuPrintServices::setSettings(&store);
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(200, 300), QSizeF(210, 300)}), dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  struct Case {
    const char* name;
    // Changes the queue of the given name with one of the service's commands.
    std::function<void(const QString&)> apply;
    // Text the job's error message has to contain.
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"Rejecting", [](const QString& q) { EXPECT_EQ(service("cupsreject", {q}), 0); },
       "not accepting jobs"},
      {"Stopped", [](const QString& q) { EXPECT_EQ(service("cupsdisable", {q}), 0); }, "stopped"},
      {"Removed",
       [](const QString& q) {
         EXPECT_EQ(service("lpadmin", {"-x", q}), 0);
       },
       "not known"},
  };
  // Earlier tests may have left files in the folder, so the end of the test compares counts and
  // doesn't expect it empty.
  const int filesBefore = QDir(outFolder).entryList(QDir::Files).size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One queue per case, for example ZuRefusingStopped, so that the state one case leaves behind
    // can't reach the next.
    const QString queue = addQueue(QStringLiteral("ZuRefusing") + c.name);
    // The queue changes between the dialog and the job.
    const auto chosen = chooseInDialog(source, queue);
    const QSharedPointer<QPrinter> printer = chosen.first;
    ASSERT_TRUE(printer);
    c.apply(queue);
    const Printed printed = printJob(printer, chosen.second, source);
    EXPECT_EQ(printed.state, PrintJobError);
    EXPECT_TRUE(printed.errorText.contains(c.reason)) << printed.errorText.toStdString();
    EXPECT_EQ(printed.shown, QStringLiteral("Error"));
    // Through the print command's road: one message, naming the printer.
    ZuPrintServices::setLastPrinter(printer);
    // Starts as true, so that the false expected below can only come from the print command.
    bool done = true;
    const QStringList messages =
        printtest::CollectMessages([&] { done = ZuRunPrint(nullptr, &source, nullptr, true); });
    EXPECT_FALSE(done);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(queue)) << messages[0].toStdString();
    // The document has no title: its file is named.
    EXPECT_TRUE(messages[0].contains(QStringLiteral("Nothing was printed from \"in.pdf\".")))
        << messages[0].toStdString();
    ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
    // The result isn't checked: in the Removed case the queue is already gone and the command
    // fails.
    service("lpadmin", {"-x", queue});
  }
  // Gives a file that was wrongly printed time to show up before the count.
  QTest::qWait(500);
  EXPECT_EQ(QDir(outFolder).entryList(QDir::Files).size(), filesBefore) << "nothing was printed";
  ZuPrintServices::setSettings(nullptr);
}

// Here the queue still accepts jobs at the start, so a check made beforehand can't see the
// refusal. Only the handover at the end fails, and that has to turn the end state into an error
// although every page was drawn.
TEST(Cups, AJobRefusedWhenItIsHandedOverIsNoJobDone) {
  ASSERT_FALSE(qEnvironmentVariable("ZU_CUPS_QUEUE").isEmpty())
      << "run through tests/print/with_cups.sh";
  QTemporaryDir dir;
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(200, 300), QSizeF(210, 300)}), dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  const QString queue = addQueue(QStringLiteral("ZuRejectingLate"));
  const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
  auto printer = QSharedPointer<QPrinter>::create(info, QPrinter::HighResolution);
  printer->setResolution(72);
  // The queue takes jobs when the run starts and stops taking them while the pages are drawn;
  // the printer engine hands the job over only when its painter ends.
  ZuPDFPrintJobThread thread(printer, info, ZuPDFPrintSettings(), &source);
  // The direct connection runs this in the print thread, which waits until cupsreject has
  // finished. A queued call would not arrive: the test's own thread is blocked in wait() below and
  // runs no event loop.
  QObject::connect(
      &thread, &ZuPDFPrintJobThread::sJobStarted, &thread,
      [&] { EXPECT_EQ(service("cupsreject", {queue}), 0); }, Qt::DirectConnection);
  // Written in the print thread and read only after wait() has returned, so it needs no lock.
  int endState = -1;
  QObject::connect(
      &thread, &ZuPDFPrintJobThread::sJobDone, &thread,
      [&](int p_state, int, int) { endState = p_state; }, Qt::DirectConnection);
  thread.start();
  ASSERT_TRUE(thread.wait(60000));
  EXPECT_EQ(endState, PrintJobError);
  EXPECT_TRUE(thread.errorText().contains("not accepting jobs"))
      << thread.errorText().toStdString();
  service("lpadmin", {"-x", queue});
}

// Guards against copies being counted twice, once by the job that lays them out and once by the
// printer that was told the same number.
TEST(Cups, CopiesSetInTheSystemDialogArePrintedOnce) {
  const QString queue = qEnvironmentVariable("ZU_CUPS_QUEUE");
  const QString outFolder = qEnvironmentVariable("ZU_CUPS_OUT");
  ASSERT_FALSE(queue.isEmpty()) << "run through tests/print/with_cups.sh";
  // Both the wait for output and the count of files below take every PDF in the folder for this
  // job's.
  for (const QString& file : QDir(outFolder).entryList(QDir::Files))
    QFile::remove(QDir(outFolder).filePath(file));
  QTemporaryDir dir;
  ZuSettings store;
  ZuPrintServices::setSettings(&store);
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(200, 300), QSizeF(210, 300), QSizeF(220, 300)}), dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  ZuPDFPrintSettingsWidget widget(nullptr, &source);
  chooseQueue(widget, queue);
  ASSERT_TRUE(widget.printer());
  ZuPDFPrintSettings preset = atTheirSize();
  preset.setCopiesInterleaved(false);
  widget.applyPreset(preset);
  auto* count = widget.findChild<QSpinBox*>(QStringLiteral("copiesCountSpinBox"));
  count->setValue(3);
  widget.printer()->setResolution(72);

  // "Printer & properties": the system's dialog, with 2 copies set there instead of 3.
  bool answered = false;
  // Stays -1 if the system's dialog has no copies box, which tells that apart from a wrong number.
  int offered = -1;
  // Armed before the click below, because the click returns only when the modal dialog closes. The
  // timer fires inside the dialog's own event loop.
  QTimer::singleShot(200, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QPrintDialog*>(top);
      if (!dialog || !dialog->isVisible())
        continue;
      auto* copies = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
      if (copies) {
        offered = copies->value();
        copies->setValue(2);
      }
      answered = copies != nullptr;
      // Closes the dialog even when the box wasn't found; otherwise the click would not return and
      // the test would hang instead of failing.
      dialog->accept();
    }
  });
  widget.findChild<QPushButton*>(QStringLiteral("printerPropertiesButton"))->click();
  ASSERT_TRUE(answered) << "the system dialog showed no copies";
  EXPECT_EQ(offered, 3) << "the system dialog shows the copies of this dialog";
  // The number set in the system's dialog comes back into this dialog's box and into the
  // document's copies.
  EXPECT_EQ(count->value(), 2);
  EXPECT_EQ(document->printCopies()->count(), 2);
  // The job lays out both copies itself, so the printer must be left at one. With 2 there as well,
  // three pages would come out as 3 x 2 x 2 = 12 sheets.
  EXPECT_EQ(widget.printer()->copyCount(), 1);

  widget.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
  ASSERT_FALSE(widget.isCanceled());
  const Printed printed =
      printJob(widget.printer(), widget.printerInfo(), source, widget.printSettings());
  EXPECT_EQ(printed.state, PrintJobDone);
  EXPECT_EQ(printed.shown, QStringLiteral("Done"));
  const QVector<printtest::PrintedPage> pages = waitForOutput(outFolder, 6);
  QTest::qWait(1000);  // a multiplied job would write more sheets, or a second file
  EXPECT_EQ(QDir(outFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
  // Reads the file again after the extra second, so that sheets added late count towards the exact
  // size expected next.
  const QVector<printtest::PrintedPage> whole = waitForOutput(outFolder, 6);
  ASSERT_EQ(whole.size(), 6) << "three pages twice, once";
  const int greys[] = {10, 30, 50, 10, 30, 50};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(whole[i].greyAt100x150, greys[i], 6) << "sheet " << i;
  ZuPrintServices::setSettings(nullptr);
  ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
}

// A page set chosen in this dialog's subset box (|entry| 0 to 2) or, with |entry| -1, in the
// system's dialog (|systemPageSet| its entry), over the subset |p_before|, which the system's
// dialog shows at first as |p_shown|.
struct PageSetCase {
  const char* name;
  int entry;
  // Null when |entry| names a line of the subset box, as the system's dialog isn't opened then.
  const char* systemPageSet;
  QString label;       // what the subset box shows then
  // Counted from 1, in the order in which the sheets are expected.
  QVector<int> pages;  // the pages printed
};

// Prints a document of five pages (page n grey 10 + 20 (n - 1)) through the queue with each
// page set: the subset box names the set, the queue prints the pages it names.
void printPageSets(const QVector<PageSetCase>& p_cases, int p_before, const QString& p_shown = {}) {
  // The ASSERTs leave only this function, not the test that calls it; here that ends the remaining
  // cases too, since they share the one call.
  const QString queue = qEnvironmentVariable("ZU_CUPS_QUEUE");
  const QString outFolder = qEnvironmentVariable("ZU_CUPS_OUT");
  ASSERT_FALSE(queue.isEmpty()) << "run through tests/print/with_cups.sh";
  QTemporaryDir dir;
  ZuSettings store;
  ZuPrintServices::setSettings(&store);
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes(QVector<QSizeF>(5, QSizeF(200, 300))), dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());
  for (const PageSetCase& c : p_cases) {
    SCOPED_TRACE(c.name);
    for (const QString& file : QDir(outFolder).entryList(QDir::Files))
      QFile::remove(QDir(outFolder).filePath(file));
    // A new dialog for each case, so that each one starts from |p_before| and not from the choice
    // of the case before it.
    ZuPDFPrintSettingsWidget widget(nullptr, &source);
    chooseQueue(widget, queue);
    ASSERT_TRUE(widget.printer());
    ZuPDFPrintSettings preset = atTheirSize();
    preset.setPageSubset(p_before);
    widget.applyPreset(preset);
    widget.printer()->setResolution(72);
    auto* subset = widget.findChild<QComboBox*>(QStringLiteral("pageSubsetComboBox"));
    ASSERT_TRUE(subset);
    if (c.entry >= 0) {
      subset->setCurrentIndex(c.entry);
    } else {
      bool chosen = false;
      QString shown;
      // Has to be armed before the button is clicked, since the click blocks until the system's
      // dialog is closed.
      QTimer::singleShot(200, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
          auto* dialog = qobject_cast<QPrintDialog*>(top);
          if (!dialog || !dialog->isVisible())
            continue;
          auto* pageSet = dialog->findChild<QComboBox*>(QStringLiteral("pageSetCombo"));
          if (pageSet) {
            shown = pageSet->currentText();
            // A missing entry gives -1, which leaves |chosen| false and fails the case after the
            // dialog has closed.
            const int index = pageSet->findText(QString::fromLatin1(c.systemPageSet));
            chosen = index >= 0 && pageSet->isEnabled();
            pageSet->setCurrentIndex(index);
          }
          dialog->accept();
        }
      });
      widget.findChild<QPushButton*>(QStringLiteral("printerPropertiesButton"))->click();
      ASSERT_TRUE(chosen) << "the system dialog offered no page set";
      // The subset set in this dialog has to reach the system's dialog before anything is picked
      // there.
      EXPECT_EQ(shown.toStdString(), p_shown.toStdString());
    }
    EXPECT_EQ(subset->currentText().toStdString(), c.label.toStdString());
    widget.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
    ASSERT_FALSE(widget.isCanceled());
    const Printed printed =
        printJob(widget.printer(), widget.printerInfo(), source, widget.printSettings());
    EXPECT_EQ(printed.state, PrintJobDone);
    // The first wait only lets the expected sheets arrive. The file is read anew after the pause,
    // so that surplus sheets show up in the comparison.
    waitForOutput(outFolder, c.pages.size());
    QTest::qWait(500);  // more sheets would come now
    QStringList printedPages;
    for (const printtest::PrintedPage& sheet : waitForOutput(outFolder, c.pages.size()))
      printedPages << QString::number(qRound((sheet.greyAt100x150 - 10) / 20.0) + 1);
    QStringList expected;
    for (int page : c.pages)
      expected << QString::number(page);
    // Compared as one string, so that a failure shows the whole sequence with its order and
    // length.
    EXPECT_EQ(printedPages.join(' ').toStdString(), expected.join(' ').toStdString());
  }
  ZuPrintServices::setSettings(nullptr);
  ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
}

// The odd pages are 1, 3, 5, the even ones 2 and 4.
TEST(Cups, ThePagesPrintedAreThoseTheSubsetBoxNames) {
  // Starting from the even pages, the first two cases have to replace a subset that is already
  // set; the third picks the one in force.
  printPageSets({{"all", 0, nullptr, "All pages in the range", {1, 2, 3, 4, 5}},
                 {"odd", 1, nullptr, "Only odd pages", {1, 3, 5}},
                 {"even", 2, nullptr, "Only even pages", {2, 4}}},
                ZuPDFPrintSettings::EvenPages);
}

TEST(Cups, ThePagesPrintedAreThoseTheSystemDialogsPageSetNames) {
  // Starting from the odd pages, the first case confirms what the system's dialog already shows,
  // and the last has to lift the restriction again.
  printPageSets({{"odd", -1, "Odd Pages", "Only odd pages", {1, 3, 5}},
                 {"even", -1, "Even Pages", "Only even pages", {2, 4}},
                 {"all", -1, "All Pages", "All pages in the range", {1, 2, 3, 4, 5}}},
                ZuPDFPrintSettings::OddPages, QStringLiteral("Odd Pages"));
}

// Calls the step that takes over the system dialog's choices directly on a printer prepared by
// hand; no dialog opens and nothing is printed.
TEST(Cups, PageSetAndOrderOfTheSystemDialogGoIntoTheSettings) {
  const QString queue = qEnvironmentVariable("ZU_CUPS_QUEUE");
  ASSERT_FALSE(queue.isEmpty()) << "run through tests/print/with_cups.sh";
  const QPrintEngine::PrintEnginePropertyKey cupsOptions =
      QPrintEngine::PrintEnginePropertyKey(0xfe00);
  struct Case {
    const char* pageSet;  // null: none set
    bool reversed;
    int subset;
  };
  for (const Case& c : {Case{"odd", false, ZuPDFPrintSettings::OddPages},
                        Case{"even", true, ZuPDFPrintSettings::EvenPages},
                        Case{nullptr, true, ZuPDFPrintSettings::EveryPage}}) {
    SCOPED_TRACE(c.pageSet ? c.pageSet : "none");
    QPrinter printer(QPrinterInfo::printerInfo(queue), QPrinter::HighResolution);
    // The list holds names and values in turn, so "page-set" and its value are added as a pair.
    QStringList options{"number-up", "2"};
    if (c.pageSet)
      options << "page-set" << c.pageSet;
    printer.printEngine()->setProperty(cupsOptions, options);
    printer.setPageOrder(c.reversed ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    printer.setCopyCount(4);
    ZuPDFPrintSettings settings;
    ZuPDFPrintCopies copies;
    // Moves the choices over: what the settings and the copies take in is cleared on the printer,
    // so that it isn't applied a second time.
    takePrintChoicesFromPrinter(&printer, &settings, &copies);
    EXPECT_EQ(settings.pageSubset(), c.subset);
    EXPECT_EQ(settings.pageOrderReversed(), c.reversed);
    EXPECT_EQ(copies.count(), 4);
    // The printer prints the job as it is laid out, once; other options stay.
    EXPECT_EQ(printer.copyCount(), 1);
    // The job already lays the pages out in reverse; a printer that reversed them again would
    // restore the first order.
    EXPECT_EQ(printer.pageOrder(), QPrinter::FirstPageFirst);
    // The page set must be gone as well. Left in, "odd" would be applied to sheets already picked:
    // of pages 1, 3 and 5 the service would print the first and third sheet, pages 1 and 5.
    EXPECT_EQ(printer.printEngine()->property(cupsOptions).toStringList(),
              (QStringList{"number-up", "2"}));
  }
}

}  // namespace

// With queues of its own and none of them the system's default, the dialog starts ready: a
// queue chosen, its paper sizes and resolutions filled in, the preview drawn, the user scale
// shown as the settings have it, every control taking a click; a range typed and not yet
// confirmed stays when another queue is picked.
TEST(Cups, TheDialogStartsReadyWithAQueueThatIsNotTheDefault) {
  const QString queue = qEnvironmentVariable("ZU_CUPS_QUEUE");
  ASSERT_FALSE(queue.isEmpty()) << "run through tests/print/with_cups.sh";
  // With a default queue the dialog could start ready just by taking that one, and the test would
  // show nothing.
  ASSERT_TRUE(QPrinterInfo::defaultPrinter().isNull()) << "the private service has no default";
  const QString second = addQueue(queue + QStringLiteral("b"));
  QTemporaryDir dir;
  ZuSettings store;
  ZuPrintServices::setSettings(&store);
  // Together with the empty settings store this leaves no earlier choice for the dialog to fall
  // back on.
  ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
  auto document = printtest::OpenDocument(
      printtest::PagesOfSizes({QSizeF(200, 300), QSizeF(210, 300), QSizeF(220, 300)}), dir.path());
  ASSERT_TRUE(document);
  printtest::Source source(document.get());

  ZuPDFPrintSettingsWidget widget(nullptr, &source);
  widget.resize(900, 700);
  widget.show();
  // The checks on visibility and the mouse clicks below need a window that is really shown.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  auto* printers = widget.findChild<QComboBox*>(QStringLiteral("printerComboBox"));
  ASSERT_TRUE(widget.printer()) << "a queue chosen";
  EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(widget.printer()->printerName()));
  EXPECT_EQ(printers->currentData().toString(), widget.printer()->printerName());
  for (const char* name : {"paperSizeComboBox", "resolutionComboBox"}) {
    auto* box = widget.findChild<QComboBox*>(QLatin1String(name));
    EXPECT_TRUE(box->isEnabled()) << name;
    EXPECT_GE(box->currentIndex(), 0) << name;
    EXPECT_FALSE(box->currentText().isEmpty()) << name;
  }
  // The preview shows the first page's grey.
  auto* preview = widget.findChild<QLabel*>(QStringLiteral("previewContainerLabel"));
  ASSERT_TRUE(preview->isVisible());
  const QImage shown = preview->pixmap(Qt::ReturnByValue).toImage();
  ASSERT_FALSE(shown.isNull());
  // Looks at every second pixel in both directions. The first page's grey of 10 lies well below
  // the limit of 80, and more than 20 hits are asked for, so a few dark pixels don't pass for a
  // page.
  int dark = 0;
  for (int y = 0; y < shown.height(); y += 2)
    for (int x = 0; x < shown.width(); x += 2)
      dark += QColor(shown.pixel(x, y)).lightness() < 80 ? 1 : 0;
  EXPECT_GT(dark, 20) << "the page drawn in the preview";
  const ZuPDFPrintSettings settings = widget.printSettings();
  EXPECT_EQ(widget.findChild<QComboBox*>(QStringLiteral("scaleUserDefinedComboBox"))->currentText(),
            ZuPrintScaleText(settings.userScale()));

  // Every radio button and check box takes a click.
  for (QRadioButton* button : widget.findChildren<QRadioButton*>()) {
    SCOPED_TRACE(button->objectName().toStdString());
    ASSERT_TRUE(button->isEnabled());
    // Clicks near the left edge, where the indicator is. The button can be wider than its label,
    // and a click in the middle could then land on empty space that doesn't take it.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    EXPECT_TRUE(button->isChecked());
  }
  for (QCheckBox* box : widget.findChildren<QCheckBox*>()) {
    if (box->objectName() == QLatin1String("contentPageCheckBox"))
      continue;  // the page itself is always printed
    SCOPED_TRACE(box->objectName().toStdString());
    ASSERT_TRUE(box->isEnabled());
    const bool was = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
    EXPECT_NE(box->isChecked(), was);
    // The second click puts the box back as it was, so the steps that follow don't depend on which
    // boxes were tried.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
  }

  // Pages 2 to 3 typed, then the other queue picked before the range was confirmed.
  auto* range = widget.findChild<QRadioButton*>(QStringLiteral("pageRangePagesRadioButton"));
  // The clicks above left another choice in each group of buttons, so the page range is chosen
  // anew; its text field is expected to be enabled only then.
  QTest::mouseClick(range, Qt::LeftButton, Qt::NoModifier, QPoint(6, range->height() / 2));
  auto* pages = widget.findChild<QLineEdit*>(QStringLiteral("pageRangePagesLineEdit"));
  ASSERT_TRUE(pages->isEnabled());
  pages->clear();
  QTest::keyClicks(pages, QStringLiteral("2-3"));
  // Which of the two queues the dialog starts with isn't fixed, so the other one is worked out
  // here. Picking the current one again would change nothing.
  const QString other = widget.printer()->printerName() == queue ? second : queue;
  printers->setCurrentIndex(printers->findData(other));
  ASSERT_EQ(widget.printer()->printerName(), other);
  EXPECT_EQ(pages->text(), QStringLiteral("2-3"));
  EXPECT_TRUE(range->isChecked());
  // The text counts pages from 1, the list from 0: "2-3" becomes 1 and 2. The typed range has to
  // count even though no Enter confirmed it.
  EXPECT_EQ(widget.pageList(), (QList<int>{1, 2}));

  widget.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
  EXPECT_TRUE(widget.isCanceled());
  // Takes the second queue out of the service again, so that it is left with the queues it had
  // before.
  EXPECT_EQ(service("lpadmin", {"-x", second}), 0);
  ZuPrintServices::setSettings(nullptr);
}
