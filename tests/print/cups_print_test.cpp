// Prints through a real print service: run by with_cups.sh, which starts a private cupsd with
// a queue that writes every job as a PDF file.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "services/zusettings.h"
#include "model/zupdfdocument.h"
#include "print/zupdfprintjob.h"
#include "print/zupdfprintsettingswidget.h"
#include "print/zuprintservices.h"
#include "tests/print/print_test_util.h"

namespace {

// The sheets of the first PDF the queue writes, once the file reads whole: the backend
// writes it while it converts, so a file that is there may not be complete yet.
QVector<printtest::PrintedPage> waitForOutput(const QString& p_folder, int p_pages) {
  QElapsedTimer clock;
  clock.start();
  QVector<printtest::PrintedPage> pages;
  while (clock.elapsed() < 90000) {
    const QStringList files = QDir(p_folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (!files.isEmpty()) {
      pages = printtest::ReadPrinted(QDir(p_folder).filePath(files.first()));
      if (pages.size() >= p_pages)
        return pages;
    }
    QTest::qWait(200);
  }
  return pages;
}

TEST(Cups, ThreePagesTwoCollatedCopiesThroughAQueue) {
  const QString queue = qEnvironmentVariable("ZU_CUPS_QUEUE");
  const QString outFolder = qEnvironmentVariable("ZU_CUPS_OUT");
  ASSERT_FALSE(queue.isEmpty()) << "run through tests/print/with_cups.sh";
  ASSERT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue));

  QTemporaryDir dir;
  ZuSettings store;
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

  ZuPDFPrintSettings preset;
  preset.setArea(ZuPDFPrintSettings::EntirePaper);
  preset.setScaleMode(ZuPDFPrintSettings::NoScaling);
  preset.setAutoCenter(false);
  preset.setCopiesInterleaved(false);
  widget.applyPreset(preset);
  widget.findChild<QSpinBox*>(QStringLiteral("copiesCountSpinBox"))->setValue(2);
  widget.printer()->setResolution(150);
  widget.findChild<QPushButton*>(QStringLiteral("printButton"))->click();
  ASSERT_FALSE(widget.isCanceled());
  EXPECT_EQ(store.value(QStringLiteral("print/printer_name")).toString(), queue);

  {
    ZuPDFPrintJob job(widget.printer(), widget.printerInfo(), widget.printSettings(), &source);
    QSignalSpy done(&job, &ZuPDFPrintJob::sJobDone);
    job.start();
    ASSERT_TRUE(done.wait(60000));
    EXPECT_EQ(done[0][0].toInt(), PrintJobDone);
    EXPECT_EQ(done[0][2].toInt(), 6);
  }

  const QVector<printtest::PrintedPage> pages = waitForOutput(outFolder, 6);
  ASSERT_EQ(pages.size(), 6) << "the queue wrote no whole file";
  const int greys[] = {10, 30, 50, 10, 30, 50};
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(pages[i].greyAt100x150, greys[i], 6) << "sheet " << i;
  ZuPrintServices::setSettings(nullptr);
  ZuPrintServices::setLastPrinter(QSharedPointer<QPrinter>());
}

}  // namespace
