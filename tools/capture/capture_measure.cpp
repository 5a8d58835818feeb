// Screenshots in a document tab of the main window: the angle measure with the measure results
// panel in the right side menu, and an image placed by the image tool, selected in the hand
// editor with its grips.
//   zu_capture_measure <output-dir>

#include <QApplication>

#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTextStream>

#include "interaction/zupdfimagetool.h"
#include "interaction/zupdfinteractionparts.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfsidepanels.h"
#include "tests/qpdf/testpdf.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

void send(ZuPDFDocumentSingleView* p_view,
          QEvent::Type p_type,
          const QPointF& p_pdf,
          Qt::MouseButton p_button,
          Qt::MouseButtons p_buttons) {
  int page = 0;
  const QPoint pos = p_view->mapPoint(p_pdf, S::PdfPage, S::Widget, &page).toPoint();
  QMouseEvent event(p_type, pos, p_view->mapToGlobal(pos), p_button, p_buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(p_view, &event);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: zu_capture_measure <output-dir>\n";
    return 2;
  }
  const QString outdir = args.at(1);
  QDir().mkpath(outdir);
  const QString pdf = QDir(outdir).filePath(QStringLiteral("Measure.pdf"));
  writeTestPdf(pdf, 2);
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  ZuPDFDocumentView::installAsMainWidgetDocumentView();
  ZuInstallInteractionParts();
  ZuInstallSidePanels();
  const QStringList commandLine = {args.at(0), pdf};
  ZuMainWidgetServices::instance().rawCommandLineArguments = [commandLine] { return commandLine; };
  int failures = 0;
  {
    ZuCustomTitlebarWindow window;
    auto* mainWidget = new ZuMainWidget;
    window.setCentralWidget(mainWidget);
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
      return 5;
    settle(1500);
    auto* view = mainWidget->findChild<ZuPDFDocumentView*>();
    if (!view)
      return 4;
    ZuPDFDocumentSingleView* single = view->activeSingleView();
    single->changeZoom(3, 1.0, nullptr, false);
    single->setScrollPosition(QPointF(0, 0));
    settle(300);
    view->setActiveTool(ZuPDFToolId::MeasureAngle);
    settle(300);
    send(single, QEvent::MouseButtonPress, {120, 700}, Qt::LeftButton, Qt::LeftButton);
    send(single, QEvent::MouseButtonRelease, {120, 700}, Qt::LeftButton, Qt::NoButton);
    send(single, QEvent::MouseMove, {400, 520}, Qt::NoButton, Qt::NoButton);
    send(single, QEvent::MouseButtonPress, {400, 520}, Qt::LeftButton, Qt::LeftButton);
    send(single, QEvent::MouseButtonRelease, {400, 520}, Qt::LeftButton, Qt::NoButton);
    single->update();
    settle(1000);
    if (!window.grab().save(QDir(outdir).filePath(QStringLiteral("measure_panel.png"))))
      ++failures;

    // An image, placed by a drag and selected by a click of the hand editor.
    const QString picture = QDir(outdir).filePath(QStringLiteral("picture.png"));
    {
      QImage image(300, 200, QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
          image.setPixelColor(x, y, QColor(40 + x / 3, 90 + y / 2, 200 - x / 4));
      image.save(picture);
    }
    ZuPDFImageTool::setFileChooser([picture](QWidget*) { return picture; });
    view->setActiveTool(ZuPDFToolId::Image);
    settle(200);
    send(single, QEvent::MouseButtonPress, {150, 700}, Qt::LeftButton, Qt::LeftButton);
    send(single, QEvent::MouseMove, {450, 480}, Qt::NoButton, Qt::LeftButton);
    send(single, QEvent::MouseButtonRelease, {450, 480}, Qt::LeftButton, Qt::NoButton);
    settle(300);
    send(single, QEvent::MouseMove, {300, 600}, Qt::NoButton, Qt::NoButton);
    send(single, QEvent::MouseButtonPress, {300, 600}, Qt::LeftButton, Qt::LeftButton);
    send(single, QEvent::MouseButtonRelease, {300, 600}, Qt::LeftButton, Qt::NoButton);
    single->update();
    settle(1000);
    if (!window.grab().save(QDir(outdir).filePath(QStringLiteral("image_selected.png"))))
      ++failures;
  }
  ZuPDFLibrary::instance()->stop();
  return failures;
}
