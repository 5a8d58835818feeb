// Prints the single view's rendering figures beside the raw engine's from the same run, on a
// generated manual-like document (or a PDF given on the command line):
//  - open until the first visible page is painted, against the engine's open plus first-page
//    render at the same size;
//  - continuous scrolling through 200 pages at 100 %: the longest time the GUI thread was
//    blocked (event-loop latency probe), renders per page, repeated renders;
//  - background throughput against the engine's render of fresh pages;
//  - resident memory after 50 pages and after all pages;
//  - Ctrl+wheel zoom over a 1,000-page document: time to the repaint from cached images, the
//    longest block, and time until every visible page is sharp again.
//
//   bench_view_render [pdf] [--pages N] [--scroll-pages N] [--all-pages N]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSharedPointer>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "services/zusettings.h"
#include "tests/pdf/common/reused_bitmap.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfasyncpagerenderer.h"
#include "view/zupdfdocumentscrollview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentviewhost.h"
#include "view/zupdfviewrenderer.h"
#include "view/zupdfviewservices.h"

namespace {

// Text-heavy letter pages in the three standard families, like a reference manual.
std::string ManualDocument(int p_pages) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Fonts embedded in the document, as manuals have them: each is built from its program when a
  // page needs it.
  const char* files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
  for (int f = 0; f < 4; ++f) {
    const std::string program = testpdf::ReadFile(files[f]);
    const std::string name = "Embedded" + std::to_string(f);
    if (program.empty()) {
      b.Object(3 + f, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
      continue;
    }
    const int fileObject = 10 + 2 * p_pages + 2 * f;
    const int descriptorObject = fileObject + 1;
    b.Stream(fileObject, "/Length1 " + std::to_string(program.size()), program);
    b.Object(descriptorObject,
             "<< /Type /FontDescriptor /FontName /" + name +
                 " /Flags 32 /FontBBox [-1000 -400 2000 1200] /ItalicAngle 0 /Ascent 900 "
                 "/Descent -250 /CapHeight 700 /StemV 80 /FontFile2 " +
                 std::to_string(fileObject) + " 0 R >>");
    b.Object(3 + f, "<< /Type /Font /Subtype /TrueType /BaseFont /" + name +
                        " /Encoding /WinAnsiEncoding /FontDescriptor " +
                        std::to_string(descriptorObject) + " 0 R >>");
  }
  std::string kids;
  int next = 10;
  for (int i = 0; i < p_pages; ++i) {
    const int page = next++;
    const int content = next++;
    kids += std::to_string(page) + " 0 R ";
    b.Object(
        page,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
        "/F2 4 0 R /F3 5 0 R /F4 6 0 R >> >> /Contents " +
            std::to_string(content) + " 0 R >>");
    std::string text =
        "BT /F4 16 Tf 72 740 Td (" + std::to_string(i + 1) + " Function reference) Tj ET\n";
    for (int line = 0; line < 44; ++line) {
      const char* font = line % 7 == 3 ? "/F3 9" : (line % 2 ? "/F2 10" : "/F1 10");
      text += "BT " + std::string(font) + " Tf 72 " + std::to_string(710 - line * 14) +
              " Td (The quick brown fox jumps over the lazy dog; arguments x, y and the value " +
              std::to_string((i * 44 + line) % 997) + " are returned.) Tj ET\n";
    }
    text += "0.2 0.3 0.8 RG 1 w 72 60 m 540 60 l S\n";
    // Compressed like a real manual's content (qCompress puts a 4-byte length before zlib data).
    const QByteArray packed = qCompress(QByteArray::fromStdString(text)).mid(4);
    b.Stream(content, "/Filter /FlateDecode", packed.toStdString());
  }
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_pages) + " >>");
  return b.Build();
}

long residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').first().toLong();
  }
  return -1;
}

using viewtest::Host;

// The longest gap between two turns of the event loop while |p_work| runs.
class LatencyProbe {
 public:
  LatencyProbe() {
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      const qint64 now = m_clock.nsecsElapsed();
      if (m_last >= 0)
        m_longest = qMax(m_longest, now - m_last);
      m_last = now;
    });
  }
  void start() {
    m_clock.start();
    m_last = -1;
    m_longest = 0;
    m_timer.start();
  }
  void stop() { m_timer.stop(); }
  double longestMs() const { return m_longest / 1e6; }

 private:
  QTimer m_timer;
  QElapsedTimer m_clock;
  qint64 m_last = -1;
  qint64 m_longest = 0;
};

void spinUntil(const std::function<bool()>& p_done, int p_timeoutMs = 60000) {
  QElapsedTimer timer;
  timer.start();
  while (!p_done() && timer.elapsed() < p_timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

ZuPDFAsyncPageRenderer* pageRendererOf(ZuPDFDocumentSingleView* p_view) {
  auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(p_view->renderer());
  return renderer ? renderer->pageRenderer() : nullptr;
}

bool idle(ZuPDFDocumentSingleView* p_view) {
  ZuPDFAsyncPageRenderer* renderer = pageRendererOf(p_view);
  return renderer && renderer->jobs().isEmpty();
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::string given;
  int pages = 2415;
  int scrollPages = 200;
  int allPages = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--pages") && i + 1 < argc)
      pages = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--scroll-pages") && i + 1 < argc)
      scrollPages = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--all-pages") && i + 1 < argc)
      allPages = std::atoi(argv[++i]);
    else
      given = argv[i];
  }
  if (!ZuPDFLibrary::instance()->start()) {
    std::fprintf(stderr, "the PDF library did not start\n");
    return 1;
  }
  // 100 % on a 96 dpi screen; continuous pages, actual size, background rendering.
  ZuPDFViewServices::setPixelsPerPoint(96.0 / 72.0);
  ZuSettings* settings = ZuPDFViewServices::settings();
  settings->setValue(QStringLiteral("view/default_view_mode"), 1);
  settings->setValue(QStringLiteral("view/default_zoom"), 0);
  settings->setValue(QStringLiteral("view/render_async"), true);
  const double scale = 96.0 / 72.0;
  const QSize viewSize(1000, 800);

  testpdf::TempDir dir;
  std::string path = given;
  if (path.empty()) {
    path = dir.File("manual.pdf");
    const std::string pdf = ManualDocument(pages);
    testpdf::WriteFile(path, pdf);
    std::printf("document: generated, %d pages, %zu bytes\n", pages, pdf.size());
  } else {
    std::printf("document: %s\n", path.c_str());
  }

  // ---- raw engine: open plus first page at the same size ----
  double rawFirstMs = 0;
  double rawPagesPerSecond = 0;
  {
    QElapsedTimer timer;
    timer.start();
    const ZuEngineLock locker;
    FPDF_DOCUMENT doc = FPDF_LoadDocument(path.c_str(), nullptr);
    if (!doc) {
      std::fprintf(stderr, "the engine could not open the document\n");
      return 1;
    }
    testpdf::ReusedBitmap pixels;
    auto renderFresh = [&](int p_index) {
      FPDF_PAGE page = FPDF_LoadPage(doc, p_index);
      const int w = int(FPDF_GetPageWidthF(page) * scale + 0.999);
      const int h = int(FPDF_GetPageHeightF(page) * scale + 0.999);
      FPDF_BITMAP bitmap = pixels.get(w, h, true);
      FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
      FPDF_RenderPageBitmap(bitmap, page, 0, 0, w, h, 0, FPDF_ANNOT);
      FPDF_ClosePage(page);
    };
    renderFresh(0);
    rawFirstMs = timer.nsecsElapsed() / 1e6;
    const int count = qMin(scrollPages, FPDF_GetPageCount(doc));
    timer.restart();
    for (int i = 0; i < count; ++i)
      renderFresh(i);
    rawPagesPerSecond = count / (timer.nsecsElapsed() / 1e9);
    FPDF_CloseDocument(doc);
  }

  // ---- ours: open in a single view until the first visible page is painted ----
  // In the program the window and its widgets exist before a document opens: one view without
  // a document is shown and painted first, so that the widget kit's own start is not counted.
  {
    Host empty(nullptr);
    ZuCommandManager emptyManager;
    ZuPDFDocumentScrollView warm(nullptr, &empty, &emptyManager);
    warm.resize(viewSize + QSize(20, 20));
    warm.show();
    warm.repaint();
    QCoreApplication::processEvents();
  }
  QElapsedTimer timer;
  timer.start();
  auto* document = new ZuPDFDocument(QString::fromStdString(path), QString());
  if (document->status() != ZuPDFDocument::Loaded) {
    std::fprintf(stderr, "open failed\n");
    return 1;
  }
  const double openMs = timer.nsecsElapsed() / 1e6;
  Host host(document);
  ZuCommandManager manager;
  auto* scroll = new ZuPDFDocumentScrollView(nullptr, &host, &manager);
  ZuPDFDocumentSingleView* view = scroll->singleView();
  scroll->resize(viewSize + QSize(20, 20));
  const double builtMs = timer.nsecsElapsed() / 1e6;
  scroll->show();
  const double shownMs = timer.nsecsElapsed() / 1e6;
  // The first paint makes the renderer and hands the visible pages to its thread; the first
  // image to arrive is painted at once.
  view->repaint();
  spinUntil([&] { return pageRendererOf(view) != nullptr; });
  bool firstArrived = false;
  QObject::connect(pageRendererOf(view), &ZuPDFAsyncPageRenderer::sRenderJobFinished,
                   [&](const ZuPDFAsyncPageRenderer::RenderJob&) { firstArrived = true; });
  const double askedMs = timer.nsecsElapsed() / 1e6;
  double renderedMs = 0;
  spinUntil([&] {
    if (renderedMs == 0 && pageRendererOf(view)->renderCount() > 0)
      renderedMs = timer.nsecsElapsed() / 1e6;
    return firstArrived;
  });
  const double arrivedMs = timer.nsecsElapsed() / 1e6;
  view->repaint();
  const double ourFirstMs = timer.nsecsElapsed() / 1e6;
  // The layout reads the sizes of the pages it shows at once and the rest in the background.
  const int sizesAtFirstPaint = document->readPageGeometryCount();
  spinUntil([&] { return document->isPageGeometryComplete(); });
  const double allSizesMs = timer.nsecsElapsed() / 1e6;
  std::printf(
      "\nfirst visible page painted: ours %.1f ms (document open %.1f ms, "
      "views built at %.1f ms, shown at %.1f ms, first paint done at %.1f ms, rendered at %.1f ms, "
      "image back at %.1f ms; "
      "page sizes read by then %d of %d, all read at %.1f ms), "
      "engine open + first page %.1f ms, ratio %.2f (goal <= 1.20)\n",
      ourFirstMs, openMs, builtMs, shownMs, askedMs, renderedMs, arrivedMs, sizesAtFirstPaint,
      document->pageCount(), allSizesMs, rawFirstMs, ourFirstMs / rawFirstMs);
  spinUntil([&] { return idle(view); });
  const long rssStart = residentKiB();

  // ---- continuous scrolling through |scrollPages| pages ----
  LatencyProbe probe;
  const double pageHeight =
      view->layout().pages[0].rect.height() + ZuPDFDocumentSingleViewBase::pageGap();
  const double target = pageHeight * scrollPages;
  const int rendersBefore = pageRendererOf(view)->renderCount();
  const int repeatsBefore = pageRendererOf(view)->repeatedRenderCount();
  long rss50 = -1;
  probe.start();
  timer.restart();
  QTimer scroller;
  scroller.setInterval(4);
  QObject::connect(&scroller, &QTimer::timeout, [&] {
    view->scrollBy(QPointF(0, 90), true);
    view->updateActualPageNr();
    if (rss50 < 0 && view->scrollPosition().y() > pageHeight * 50)
      rss50 = residentKiB();
  });
  scroller.start();
  spinUntil([&] { return view->scrollPosition().y() >= target; }, 600000);
  scroller.stop();
  spinUntil([&] { return idle(view); });
  probe.stop();
  const double scrollSeconds = timer.nsecsElapsed() / 1e9;
  const int renders = pageRendererOf(view)->renderCount() - rendersBefore;
  const int repeats = pageRendererOf(view)->repeatedRenderCount() - repeatsBefore;
  std::printf(
      "scrolling %d pages at 100 %%: %.2f s, longest GUI block %.1f ms (goal < 16), %d renders, "
      "%d of them repeated at the same scale (goal 0), %d reused buffers\n",
      scrollPages, scrollSeconds, probe.longestMs(), renders, repeats,
      pageRendererOf(view)->reusedBufferCount());

  // ---- background throughput against fresh engine renders ----
  {
    ZuPDFAsyncPageRenderer renderer(document);
    QList<ZuPDFAsyncPageRenderer::RenderJob> jobs;
    const int count = qMin(scrollPages, document->pageCount());
    for (int i = 0; i < count; ++i) {
      ZuPDFAsyncPageRenderer::RenderJob job;
      job.pageNr = i;
      job.scale = 1.0;
      job.normRect = QRectF(0, 0, 1, 1);
      // Shown and let go, as while scrolling, so the buffers go round.
      job.keepResult = false;
      jobs.append(job);
    }
    QElapsedTimer t;
    t.start();
    renderer.addJobs(jobs, true);
    spinUntil([&] { return renderer.jobs().isEmpty(); }, 600000);
    const double ours = count / (t.nsecsElapsed() / 1e9);
    std::printf(
        "background throughput: ours %.1f pages/s, engine fresh pages %.1f pages/s, ratio %.2f "
        "(goal >= 1.80)\n",
        ours, rawPagesPerSecond, ours / rawPagesPerSecond);
  }

  // ---- memory through all pages ----
  const int memoryPages =
      allPages > 0 ? qMin(allPages, document->pageCount()) : document->pageCount();
  view->goToPage(2, scrollPages, true, false, false);
  if (rss50 < 0)
    rss50 = residentKiB();
  for (int i = scrollPages; i < memoryPages; i += 2) {
    view->goToPage(2, i, true, false, false);
    view->repaint();
    spinUntil([&] { return idle(view); });
  }
  const long rssEnd = residentKiB();
  std::printf(
      "resident memory: start %ld MiB, after 50 pages %ld MiB, after %d pages %ld MiB, growth %ld "
      "MiB (goal <= 150)\n",
      rssStart / 1024, rss50 / 1024, memoryPages, rssEnd / 1024, (rssEnd - rss50) / 1024);

  // ---- wheel zoom over the first 1,000 pages ----
  {
    view->goToPage(2, qMin(500, document->pageCount() - 1), true, false, false);
    view->repaint();
    spinUntil([&] { return idle(view); });
    LatencyProbe zoomProbe;
    zoomProbe.start();
    double repaintMs = 0;
    double sharpMs = 0;
    const int steps = 4;
    for (int i = 0; i < steps; ++i) {
      QElapsedTimer t;
      t.start();
      const QPointF at(viewSize.width() / 2.0, viewSize.height() / 2.0);
      QWheelEvent wheel(at, view->mapToGlobal(at.toPoint()), QPoint(),
                        QPoint(0, i < 2 ? 120 : -120), Qt::NoButton, Qt::ControlModifier,
                        Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(view, &wheel);
      view->repaint();
      repaintMs = qMax(repaintMs, t.nsecsElapsed() / 1e6);
      spinUntil([&] { return idle(view); });
      sharpMs = qMax(sharpMs, t.nsecsElapsed() / 1e6);
    }
    zoomProbe.stop();
    std::printf(
        "wheel zoom: repaint from cached images within %.1f ms, sharp within %.1f ms, longest GUI "
        "block %.1f ms (goal < 16)\n",
        repaintMs, sharpMs, zoomProbe.longestMs());
  }

  delete scroll;
  delete document;
  ZuPDFLibrary::instance()->stop();
  return 0;
}
