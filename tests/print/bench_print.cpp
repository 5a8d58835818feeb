// Not a test: prints pages of a document at 300 dpi on the print thread and prints our pages
// per second beside the raw engine's render of the same pages at the same resolution, and the
// longest time the GUI thread was kept from its event loop while the job ran.
//   bench_print [file.pdf [page-count]]
// Without a file, a generated 100-page document is used.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "print/zupdfprintjob.h"
#include "tests/pdf/common/reused_bitmap.h"
#include "tests/print/print_test_util.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  QTemporaryDir dir;
  QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (path.isEmpty()) {
    path = dir.filePath(QStringLiteral("generated.pdf"));
    const std::string pdf = printtest::PagesOfSizes(QVector<QSizeF>(100, QSizeF(612, 792)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      return 3;
    file.write(pdf.data(), static_cast<qint64>(pdf.size()));
  }
  int pages = argc > 2 ? atoi(argv[2]) : 100;
  constexpr int dpi = 300;

  // The raw engine: load and render each page at 300 dpi into a fresh bitmap.
  double rawSeconds = 0;
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT doc = FPDF_LoadDocument(QFile::encodeName(path).constData(), nullptr);
    if (!doc)
      return 4;
    pages = qMin(pages, FPDF_GetPageCount(doc));
    QElapsedTimer clock;
    clock.start();
    testpdf::ReusedBitmap pixels;
    for (int i = 0; i < pages; ++i) {
      FPDF_PAGE page = FPDF_LoadPage(doc, i);
      const int w = static_cast<int>(FPDF_GetPageWidthF(page) * dpi / 72);
      const int h = static_cast<int>(FPDF_GetPageHeightF(page) * dpi / 72);
      FPDF_BITMAP bitmap = pixels.get(w, h, false);
      FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
      FPDF_RenderPageBitmap(bitmap, page, 0, 0, w, h, 0, FPDF_ANNOT | FPDF_PRINTING);
      FPDF_ClosePage(page);
    }
    rawSeconds = clock.nsecsElapsed() / 1e9;
    FPDF_CloseDocument(doc);
  }

  auto document = std::make_unique<ZuPDFDocument>(path, QString());
  if (document->status() != ZuPDFDocument::Loaded)
    return 5;
  printtest::Source source(document.get());
  ZuPDFPrintSettings settings;
  settings.setPageRangeType(ZuPDFPrintSettings::CustomPages);
  settings.setCustomPageRanges({{0, pages - 1}});
  settings.setArea(ZuPDFPrintSettings::EntirePaper);
  auto printer = QSharedPointer<QPrinter>::create(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
  printer->setResolution(dpi);

  qint64 longestBlockNs = 0;
  QElapsedTimer probe;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longestBlockNs = qMax(longestBlockNs, probe.nsecsElapsed());
    probe.restart();
  });
  double ourSeconds = 0;
  {
    ZuPDFPrintJob job(printer, QPrinterInfo(), settings, &source);
    QSignalSpy done(&job, &ZuPDFPrintJob::sJobDone);
    QElapsedTimer clock;
    clock.start();
    probe.start();
    tick.start();
    job.start();
    done.wait(600000);
    tick.stop();
    ourSeconds = clock.nsecsElapsed() / 1e9;
  }
  std::printf("pages: %d at %d dpi\n", pages, dpi);
  std::printf("raw engine render:        %8.2f pages/s\n", pages / rawSeconds);
  std::printf("print thread (to a PDF):  %8.2f pages/s  (%.2fx the raw render)\n",
              pages / ourSeconds, rawSeconds / ourSeconds);
  std::printf("longest GUI-thread block: %8.2f ms\n", longestBlockNs / 1e6);
  document.reset();
  ZuPDFLibrary::instance()->stop();
  return 0;
}
