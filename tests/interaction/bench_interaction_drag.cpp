// Not a test: the time the single view takes for one move event of a drag of a comment on a
// page with 200 comments, beside the time the engine takes to render that page once.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QStandardPaths>

#include <cstdio>

#include "fpdf_doc.h"
#include "fpdfview.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "tests/interaction/interaction_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfviewservices.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Set before the application and the view exist, so that whatever asks for standard paths gets
  // the test locations, not the user's own.
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuPDFViewServices::setPixelsPerPoint(1.0);
  {
    // The block around the tab ends before stop(), so the tab is destroyed while the library still
    // runs.
    interactiontest::Tab tab(1);
    tab.activateTool(ZuPDFToolId::Rectangle);
    for (int i = 0; i < 200; ++i) {
      // A grid of 20 columns and 10 rows: i = 0 starts at (20, 760), i = 199 at (552, 130). Each
      // box is 20 by 40, so none overlap.
      const double x = 20 + (i % 20) * 28, y = 760 - (i / 20) * 70;
      tab.activateTool(ZuPDFToolId::Rectangle);
      tab.drag(tab.at(0, {x, y}), tab.at(0, {x + 20, y - 40}));
    }
    std::printf("comments on the page: %d\n", int(tab.annotations(0).size()));
    // Halfway down the left edge of the first box, which spans x 20 to 40 and y 720 to 760.
    const QPoint grab = tab.at(0, {20, 740});
    tab.click(grab);
    tab.single()->repaint();
    tab.move(grab, Qt::NoButton);
    tab.press(grab);
    const int moves = 200;
    QElapsedTimer timer;
    timer.start();
    qint64 worst = 0;
    for (int i = 1; i <= moves; ++i) {
      QElapsedTimer one;
      one.start();
      // Offsets count from the grab point and wrap, so the drag stays within 49 by 29 pixels.
      tab.move(grab + QPoint(i % 50, i % 30));
      // repaint() paints at once; update() would leave the painting to the event loop, outside the
      // measured time.
      tab.single()->repaint();
      worst = qMax(worst, one.nsecsElapsed());
    }
    const double average = timer.nsecsElapsed() / 1e6 / moves;
    tab.release(grab + QPoint(10, 10));
    // The raw engine: one render of the page with its annotations.
    double engine = 0;
    {
      const ZuEngineLock lock;
      FPDF_PAGE page = FPDF_LoadPage(tab.handle(), 0);
      QImage image(612, 792, QImage::Format_ARGB32);
      image.fill(Qt::white);
      // The bitmap draws into the pixels of the image, which must outlive it.
      FPDF_BITMAP bitmap =
          FPDFBitmap_CreateEx(612, 792, FPDFBitmap_BGRA, image.bits(), image.bytesPerLine());
      // Started after the page load, so only the rendering counts.
      QElapsedTimer render;
      render.start();
      FPDF_RenderPageBitmap(bitmap, page, 0, 0, 612, 792, 0, FPDF_ANNOT);
      engine = render.nsecsElapsed() / 1e6;
      FPDFBitmap_Destroy(bitmap);
      FPDF_ClosePage(page);
    }
    std::printf("move event with repaint: %.2f ms average, %.2f ms worst (goal 16 ms)\n", average,
                worst / 1e6);
    std::printf("engine render of the page: %.2f ms\n", engine);
  }
  ZuPDFLibrary::instance()->stop();
  return 0;
}
