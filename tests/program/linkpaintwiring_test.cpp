// The first paint of a page full of Link annotations in the main window as the program wires
// it: the pointer resting on a link makes the form environment repaint that link's strip while
// the page's first picture is still being rendered in the background; the whole page must still
// arrive, not only the strip.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "appcommands/zuappcommandservices.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/common/text_pdf.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewrenderer.h"
#include "view/zupdfviewservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

namespace S = ZuPDFViewCoordSpace;
using texttest::Line;

class LinkPaintWiringTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ZuMainWidgetAdapter::registerServices(); }

  void SetUp() override {
    ZuAppCommandServices::instance().openHelpWebsite = []() {};
    ZuMainWidgetServices::instance().execUpdateDialog = [](QWidget*) { return false; };
    app = std::make_unique<ZuApplication>();
    app->adoptSettings(new ZuSettings(QString::fromStdString(dir.File("settings.json"))));
    // The program's default: pages are rendered in the background.
    ZuSettings::application()->setValue(QStringLiteral("view/render_async"), true);
    window.reset(ZuMain::createMainWindow(app.get()));
    ASSERT_TRUE(window);
    mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
    window->resize(1000, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  void TearDown() override {
    if (mainWidget)
      mainWidget->closeWithoutQuestions();
    app->setMainWindow(nullptr, nullptr);
    window.reset();
    app.reset();
  }

  testpdf::TempDir dir;
  std::unique_ptr<ZuApplication> app;
  std::unique_ptr<ZuCustomTitlebarWindow> window;
  ZuMainWidget* mainWidget = nullptr;
};

// A table of contents as the program saves one: 30 entries on page 1 (object 10), each under
// a Link annotation of its own (objects 100 on) to one of pages 2 to 4 (objects 20, 22, 24).
std::string linkedDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R 20 0 R 22 0 R 24 0 R] /Count 4 >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  const std::string resources = " /Resources << /Font << /F1 3 0 R >> >>";
  std::string content, annots;
  for (int i = 0; i < 30; ++i) {
    const int y = 740 - 22 * i;
    const int target = 20 + 2 * (i % 3);
    content += Line(60, y,
                    "Entry number " + std::to_string(i + 1) + " of the table ........ " +
                        std::to_string((target - 20) / 2 + 2));
    b.Object(100 + i, "<< /Type /Annot /Subtype /Link /Rect [56 " + std::to_string(y - 4) +
                          " 556 " + std::to_string(y + 14) + "] /Dest [" + std::to_string(target) +
                          " 0 R /XYZ 0 792 0] >>");
    annots += std::to_string(100 + i) + " 0 R ";
  }
  b.Object(10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R" + resources +
                   " /Annots [" + annots + "] >>");
  b.Stream(11, "", content);
  for (int p = 0; p < 3; ++p) {
    b.Object(20 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                             std::to_string(21 + 2 * p) + " 0 R" + resources + " >>");
    b.Stream(21 + 2 * p, "", Line(60, 700, "Page " + std::to_string(p + 2)));
  }
  return b.Build();
}

// Share of the pixels of |p_a| and |p_b| (same size) that differ by more than |p_tolerance| in a
// channel.
double differingShare(const QImage& p_a, const QImage& p_b, int p_tolerance) {
  const QImage a = p_a.convertToFormat(QImage::Format_RGB32);
  const QImage b = p_b.convertToFormat(QImage::Format_RGB32);
  qint64 differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      if (qAbs(qRed(lineA[x]) - qRed(lineB[x])) > p_tolerance ||
          qAbs(qGreen(lineA[x]) - qGreen(lineB[x])) > p_tolerance ||
          qAbs(qBlue(lineA[x]) - qBlue(lineB[x])) > p_tolerance)
        ++differing;
    }
  }
  return a.isNull() ? 1.0 : double(differing) / (double(a.width()) * a.height());
}

int darkPixels(const QImage& p_image) {
  const QImage image = p_image.convertToFormat(QImage::Format_RGB32);
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      dark += qGray(image.pixel(x, y)) < 128;
  return dark;
}

TEST_F(LinkPaintWiringTest, PointerOnALinkDuringTheFirstRenderStillPaintsTheWholePage) {
  const std::string path = dir.File("links.pdf");
  testpdf::WriteFile(path, linkedDocument());

  ZuPDFDocumentView* view = nullptr;
  ZuPDFDocumentSingleView* single = nullptr;
  {
    // The background render waits for the engine until the pointer has rested on a link.
    const ZuEngineLock engine;
    window->activateWindow();
    app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromStdString(path)});
    for (int i = 0; i < 200 && !(view = mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
      QTest::qWait(20);
    ASSERT_TRUE(view);
    for (int i = 0; i < 200 && !(single = view->activeSingleView()); ++i)
      QTest::qWait(20);
    ASSERT_TRUE(single);
    // The page loaded as the first paint loads it; the form environment hears of it.
    ASSERT_TRUE(view->pdfDocument() && view->pdfDocument()->page(0, true));
    // The view's zoom and layout settle on timers of the GUI thread.
    QTest::qWait(600);
    ASSERT_TRUE(single->renderer());
    single->repaint();
    ASSERT_TRUE(single->renderer()->isBusy()) << "the page's first picture is on its way";
    // What the form environment does when the engine reports the link under the pointer as
    // entered: that link's strip is drawn again, as content that changed.
    int corner = 0;
    const QPointF linkTopLeft =
        single->mapPoint(QPointF(56, 740 - 22 * 6 + 14), S::PdfPage, S::Widget, &corner);
    corner = 0;
    const QPointF linkBottomRight =
        single->mapPoint(QPointF(556, 740 - 22 * 6 - 4), S::PdfPage, S::Widget, &corner);
    const QList<QRectF> strip{
        QRectF(linkTopLeft, linkBottomRight).normalized().adjusted(-2, -2, 2, 2)};
    single->updateView(true, true, &strip);
    single->repaint();
  }
  for (int i = 0; i < 250 && single->renderer()->isBusy(); ++i)
    QTest::qWait(20);
  QTest::qWait(100);
  ASSERT_FALSE(single->renderer()->isBusy());

  // What the view shows of page 1 against the page rendered whole at the view's scale.
  ZuPDFDocument* document = view->pdfDocument();
  ASSERT_TRUE(document);
  int page = 0;
  const QPointF topLeft = single->mapPoint(QPointF(0, 792), S::PdfPage, S::Widget, &page);
  page = 0;
  const QPointF bottomRight = single->mapPoint(QPointF(612, 0), S::PdfPage, S::Widget, &page);
  const QRect pageRect = QRectF(topLeft, bottomRight).toAlignedRect();
  const QRect shown = pageRect.intersected(single->rect());
  ASSERT_GT(shown.height(), 200);
  const double scale = ZuPDFViewServices::pixelsPerPoint() * single->zoom();
  const QRectF part(QPointF(shown.topLeft() - pageRect.topLeft()), QSizeF(shown.size()));
  QImage reference;
  {
    const ZuEngineLock engine;
    reference = document->page(0, true)->render(scale, single->viewRotation(), &part, true, false,
                                                false, document->formField());
  }
  ASSERT_FALSE(reference.isNull());
  const QImage painted = single->grab(shown).toImage().scaled(reference.size());
  ASSERT_GT(darkPixels(reference), 1000);
  EXPECT_GT(darkPixels(painted), darkPixels(reference) * 9 / 10) << "the page's text was painted";
  EXPECT_LT(differingShare(painted, reference, 48), 0.01);
}

}  // namespace
