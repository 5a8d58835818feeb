// Prints how long opening a large generated document and rendering its first page take,
// and how many pages per second render at 150 dpi.
//
//   bench_open_render [pages] [pages to render]

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSharedPointer>

#include <cstdio>
#include <cstdlib>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int pages = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int toRender = argc > 2 ? std::atoi(argv[2]) : 200;
  if (!ZuPDFLibrary::instance()->start()) {
    std::fprintf(stderr, "the PDF library did not start\n");
    return 1;
  }
  constexpr double scale = 150.0 / 72.0;
  int status = 0;
  {
    testpdf::TempDir dir;
    const std::string path = dir.File("large.pdf");
    const std::string pdf = modeltest::RichDocument(pages);
    testpdf::WriteFile(path, pdf);
    std::printf("document: %d pages, %zu bytes\n", pages, pdf.size());

    QElapsedTimer timer;
    timer.start();
    ZuPDFDocument doc(modeltest::ToQ(path), QString());
    const double openMs = timer.nsecsElapsed() / 1e6;
    if (doc.status() != ZuPDFDocument::Loaded) {
      std::fprintf(stderr, "open failed: %s\n",
                   qPrintable(ZuPDFDocument::statusText(doc.status())));
      status = 1;
    } else {
      timer.restart();
      QImage first = doc.page(0)->render(scale, 0, nullptr, true, false, false);
      const double firstMs = timer.nsecsElapsed() / 1e6;
      std::printf("open: %.2f ms\nfirst page render (150 dpi, %dx%d): %.2f ms\n", openMs,
                  first.width(), first.height(), firstMs);

      const int count = qMin(toRender, doc.pageCount());
      timer.restart();
      for (int i = 0; i < count; ++i) {
        QSharedPointer<ZuPDFPage> page = doc.page(i);
        if (page->render(scale, 0, nullptr, true, false, false).isNull())
          status = 1;
      }
      const double seconds = timer.nsecsElapsed() / 1e9;
      std::printf("rendered %d pages in %.3f s: %.1f pages/s\n", count, seconds,
                  seconds > 0 ? count / seconds : 0.0);
    }
  }
  ZuPDFLibrary::instance()->stop();
  return status;
}
