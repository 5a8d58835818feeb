// Not a test: the pages panel over a large document (default
// /usr/share/R/doc/manual/refman.pdf, or the file given): how long until the first screenful
// of thumbnails is there, the longest GUI-thread block while the panel is scrolled through
// the whole document, the memory it takes, and the time to render every page's thumbnail,
// beside pdftoppm -scale-to 128 rendering the same pages.
//   bench_pages_thumbnails [file.pdf]

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

namespace {

qint64 residentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:"))
      return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return 0;
}

bool visibleRendered(ZuPDFPagesView* p_view) {
  const QRectF visible = p_view->mapToScene(p_view->viewport()->rect()).boundingRect();
  for (QGraphicsItem* item : p_view->scene()->items(visible)) {
    if (item->type() != ZuPDFPageGraphicItem::Type)
      continue;
    if (!static_cast<ZuPDFPageGraphicItem*>(item)->thumbnail()->hasImage())
      return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                : QStringLiteral("/usr/share/R/doc/manual/refman.pdf");
  if (!QFile::exists(path)) {
    std::printf("no file %s\n", qPrintable(path));
    return 3;
  }
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuPDFViewServices::setPixelsPerPoint(1.0);
  {
    panelstest::Tab tab(path);
    const int pages = tab.view()->pdfDocument()->pageCount();
    const qint64 rssBefore = residentBytes();

    qint64 longestNs = 0;
    QElapsedTimer turn;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
      longestNs = qMax(longestNs, turn.nsecsElapsed());
      turn.restart();
    });

    // Opening the panel: the first screenful.
    QElapsedTimer clock;
    clock.start();
    auto* panel = qobject_cast<ZuPDFPagesSideMenu*>(tab.openLeftPanel(QStringLiteral("pages")));
    if (!panel)
      return 4;
    // Cells of 140 px: pictures of about 128 px, the size pdftoppm is given.
    panel->zoomInAction()->trigger();
    panel->zoomInAction()->trigger();
    ZuPDFPagesView* view = panel->pagesView();
    while (!visibleRendered(view))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double firstMs = clock.nsecsElapsed() / 1e6;

    // Scrolling through the whole document one screenful at a time, each screenful rendered
    // before the next; the probe notes the longest turn of the event loop meanwhile.
    QScrollBar* bar = view->verticalScrollBar();
    QElapsedTimer renderClock;
    renderClock.start();
    const int rendersBefore = view->pageRenderer() ? view->pageRenderer()->renderCount() : 0;
    turn.start();
    probe.start();
    qint64 peakRss = residentBytes();
    for (int value = 0; value <= bar->maximum(); value += qMax(1, bar->pageStep())) {
      bar->setValue(value);
      while (!visibleRendered(view))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      peakRss = qMax(peakRss, residentBytes());
    }
    bar->setValue(bar->maximum());
    while (!visibleRendered(view))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    probe.stop();
    const double renderMs = renderClock.nsecsElapsed() / 1e6;
    const int renders =
        view->pageRenderer() ? view->pageRenderer()->renderCount() - rendersBefore : 0;

    std::printf("document: %s, %d pages\n", qPrintable(path), pages);
    std::printf("first screenful of thumbnails: %.1f ms after opening the panel\n", firstMs);
    std::printf("longest GUI-thread block while scrolling through: %.1f ms\n", longestNs / 1e6);
    std::printf(
        "memory: +%.1f MB at the peak over the panel before opening (thumbnails kept: %.1f MB)\n",
        (peakRss - rssBefore) / 1048576.0, view->keptImageBytes() / 1048576.0);
    std::printf("ours: %d thumbnails rendered while scrolling in %.1f ms (%.2f ms a page)\n",
                renders, renderMs, renders ? renderMs / renders : 0.0);
  }
  ZuPDFLibrary::instance()->stop();

  // pdftoppm on the same pages at 128 px.
  QTemporaryDir out;
  QElapsedTimer clock;
  clock.start();
  QProcess pdftoppm;
  pdftoppm.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-scale-to"), QStringLiteral("128"), QStringLiteral("-png"), path,
                  out.filePath(QStringLiteral("p"))});
  pdftoppm.waitForFinished(-1);
  const double popplerMs = clock.nsecsElapsed() / 1e6;
  std::printf("pdftoppm -scale-to 128: all pages in %.1f ms (exit %d)\n", popplerMs,
              pdftoppm.exitCode());
  return 0;
}
