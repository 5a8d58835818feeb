// Not a test: prints 20 A4 pages at the printer's default resolution (a high-resolution
// printer: 1200 dpi) into a PDF on the print thread, and prints the peak resident memory and
// the time until the first sheet is drawn, beside the raw engine rendering the same pages at
// the same resolution into one bitmap each.
//   bench_print_memory [file.pdf [page-count]]
// Without a file, a generated 20-page document is used.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "print/zupdfprintjob.h"
#include "tests/pdf/common/reused_bitmap.h"
#include "tests/print/print_test_util.h"

namespace {

// Forgets the peak resident size so far (Linux: clear_refs 5 resets VmHWM).
void resetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak resident size since the last reset, in MB.
double peakMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stod(line.substr(6)) / 1024.0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  QTemporaryDir dir;
  QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  if (path.isEmpty()) {
    path = dir.filePath(QStringLiteral("generated.pdf"));
    const std::string pdf =
        printtest::PagesOfSizes(QVector<QSizeF>(20, QSizeF(595.2756, 841.8898)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      return 3;
    file.write(pdf.data(), static_cast<qint64>(pdf.size()));
  }
  int pages = argc > 2 ? atoi(argv[2]) : 20;
  const int dpi = QPrinter(QPrinter::HighResolution).resolution();

  // The raw engine: each page at the same resolution into one bitmap of the whole page.
  double rawSeconds = 0;
  double rawFirstSeconds = 0;
  double rawPeak = 0;
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT doc = FPDF_LoadDocument(QFile::encodeName(path).constData(), nullptr);
    if (!doc)
      return 4;
    pages = qMin(pages, FPDF_GetPageCount(doc));
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    testpdf::ReusedBitmap pixels;
    for (int i = 0; i < pages; ++i) {
      FPDF_PAGE page = FPDF_LoadPage(doc, i);
      const int w = static_cast<int>(FPDF_GetPageWidthF(page) * dpi / 72);
      const int h = static_cast<int>(FPDF_GetPageHeightF(page) * dpi / 72);
      if (FPDF_BITMAP bitmap = pixels.get(w, h, false)) {
        FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
        FPDF_RenderPageBitmap(bitmap, page, 0, 0, w, h, 0, FPDF_ANNOT | FPDF_PRINTING);
      }
      FPDF_ClosePage(page);
      if (i == 0)
        rawFirstSeconds = clock.nsecsElapsed() / 1e9;
    }
    rawSeconds = clock.nsecsElapsed() / 1e9;
    rawPeak = peakMb();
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
  printer->setPageSize(QPageSize(QPageSize::A4));

  double ourSeconds = 0;
  double firstSheetSeconds = -1;
  double ourPeak = 0;
  {
    ZuPDFPrintJob job(printer, QPrinterInfo(), settings, &source);
    QSignalSpy done(&job, &ZuPDFPrintJob::sJobDone);
    QElapsedTimer clock;
    QObject::connect(&job, &ZuPDFPrintJob::sJobProgress, [&](int, int p_done, int) {
      if (p_done == 1)
        firstSheetSeconds = clock.nsecsElapsed() / 1e9;
    });
    resetPeak();
    clock.start();
    job.start();
    done.wait(1800000);
    ourSeconds = clock.nsecsElapsed() / 1e9;
  }
  ourPeak = peakMb();
  std::printf("pages: %d A4 at %d dpi (the default resolution)\n", pages, dpi);
  std::printf("raw engine, one bitmap per page: peak %8.1f MB, first page %6.2f s, all %7.2f s\n",
              rawPeak, rawFirstSeconds, rawSeconds);
  std::printf("print thread, to a PDF:          peak %8.1f MB, first sheet %5.2f s, all %7.2f s\n",
              ourPeak, firstSheetSeconds, ourSeconds);
  document.reset();
  ZuPDFLibrary::instance()->stop();
  return 0;
}
