// Screenshot of a document tab in the main window with one comment of each kind drawn by its
// tool through the page's input, all of them selected with their grips, and a note's pop-up.
//   zu_capture_interaction <output-dir>

#include <QApplication>

#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QTextStream>
#include <cmath>

#include "fpdf_doc.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdfinteractionparts.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "tests/qpdf/testpdf.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

class Driver {
 public:
  explicit Driver(ZuPDFDocumentView* p_view) : m_view(p_view) {}
  ZuPDFDocumentSingleView* single() const { return m_view->activeSingleView(); }
  QPoint at(QPointF p_point) const {
    int page = 0;
    return single()->mapPoint(p_point, S::PdfPage, S::Widget, &page).toPoint();
  }
  void send(QEvent::Type p_type,
            QPoint p_pos,
            Qt::MouseButton p_button,
            Qt::MouseButtons p_buttons) {
    QMouseEvent event(p_type, p_pos, single()->mapToGlobal(p_pos), p_button, p_buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(single(), &event);
  }
  void click(QPointF p) {
    send(QEvent::MouseMove, at(p), Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at(p), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(p), Qt::LeftButton, Qt::NoButton);
  }
  void drag(const QList<QPointF>& p_points) {
    send(QEvent::MouseButtonPress, at(p_points.first()), Qt::LeftButton, Qt::LeftButton);
    for (const QPointF& p : p_points)
      send(QEvent::MouseMove, at(p), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(p_points.last()), Qt::LeftButton, Qt::NoButton);
  }
  void tool(int p_id) { m_view->setActiveTool(p_id); }
  void poly(int p_id, const QList<QPointF>& p_points) {
    tool(p_id);
    for (const QPointF& p : p_points)
      click(p);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(single(), &escape);
  }

 private:
  ZuPDFDocumentView* m_view;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: zu_capture_interaction <output-dir>\n";
    return 2;
  }
  const QString outdir = args.at(1);
  QDir().mkpath(outdir);
  const QString pdf = QDir(outdir).filePath(QStringLiteral("Comments.pdf"));
  writeTestPdf(pdf, 2);
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  ZuPDFDocumentView::installAsMainWidgetDocumentView();
  ZuInstallInteractionParts();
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
    view->activeSingleView()->changeZoom(3, 1.0, nullptr, false);
    view->activeSingleView()->setScrollPosition(QPointF(0, 0));
    settle(300);
    Driver d(view);
    d.tool(ZuPDFToolId::Line);
    d.drag({{60, 760}, {200, 720}});
    d.tool(ZuPDFToolId::Arrow);
    d.drag({{60, 700}, {200, 660}});
    d.tool(ZuPDFToolId::Rectangle);
    d.drag({{240, 770}, {360, 680}});
    d.tool(ZuPDFToolId::Ellipse);
    d.drag({{400, 770}, {540, 680}});
    d.poly(ZuPDFToolId::Polygon, {{60, 620}, {180, 640}, {150, 540}});
    d.poly(ZuPDFToolId::Polyline, {{240, 620}, {300, 560}, {360, 620}, {420, 560}});
    d.tool(ZuPDFToolId::InkPen);
    QList<QPointF> wave;
    for (int i = 0; i <= 40; ++i)
      wave.append(QPointF(440.0 + i * 3, 590 + 25 * std::sin(i / 4.0)));
    d.drag(wave);
    d.tool(ZuPDFToolId::TextNote);
    d.click({80, 500});
    // Select every comment: the current one last.
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, 0),
                          ZuReportChangeSelection, ZuReportCategoryAnnotation);
    {
      const ZuEngineLock lock;
      FPDF_DOCUMENT doc = view->pdfDocument()->handle();
      QList<FPDF_ZU_ANNOTATION> all;
      for (int i = 0; i < FPDFDoc_GetPageAnnotCount(doc, 0); ++i)
        all.append(FPDFDoc_GetPageAnnot(doc, 0, i));
      std::reverse(all.begin(), all.end());
      for (FPDF_ZU_ANNOTATION a : all)
        report.addEntity(new ZuFPDFZuAnnotationReportEntity(a, 0));
    }
    view->setActiveTool(ZuPDFToolId::Hand);
    view->processChangeReport(&report);
    view->updateViews(true, true);
    settle(1500);
    if (!window.grab().save(QDir(outdir).filePath(QStringLiteral("interaction_comments.png"))))
      ++failures;
  }
  ZuPDFLibrary::instance()->stop();
  return failures;
}
