// Screenshots of a PDF document tab inside the main window: the document view with its side
// menus and a rendered page, then the same tab split side by side with an overlay message.
//   zu_capture_docview <output-dir> [pdf]
// Without a PDF a small document with text is written into the output folder first.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTextStream>

#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdflibrary.h"
#include "tests/pdf/common/test_pdf.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewoverlaymessagewidget.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

QString writeSample(const QString& p_folder) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  std::string kids;
  const int pages = 4;
  for (int i = 0; i < pages; ++i) {
    const int page = 10 + 2 * i;
    kids += std::to_string(page) + " 0 R ";
    b.Object(page,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font "
             "<< /F1 3 0 R >> >> /Contents " +
                 std::to_string(page + 1) + " 0 R >>");
    std::string content =
        "0.2 0.35 0.7 rg 60 720 475 60 re f BT /F1 28 Tf 1 1 1 rg 80 740 Td "
        "(Quarterly report, page " +
        std::to_string(i + 1) + ") Tj ET\n";
    content += "0 0 0 rg BT /F1 12 Tf 60 680 Td 16 TL\n";
    for (int line = 0; line < 30; ++line)
      content += "(Line " + std::to_string(line + 1) +
                 ": figures of the northern region, revenue and costs by month.) '\n";
    content += "ET 0.9 0.5 0.1 RG 3 w 60 120 m 200 200 l 340 150 l 535 260 l S\n";
    b.Stream(page + 1, "", content);
  }
  b.Object(2, "<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages) + " >>");
  const std::string bytes = b.Build();
  const QString path = QDir(p_folder).filePath(QStringLiteral("Quarterly report.pdf"));
  QFile file(path);
  if (file.open(QIODevice::WriteOnly))
    file.write(bytes.data(), qint64(bytes.size()));
  return path;
}

// Lets the background renderer finish the visible pages.
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: zu_capture_docview <output-dir> [pdf]\n";
    return 2;
  }
  const QString outdir = args.at(1);
  QDir().mkpath(outdir);
  const QString pdf = args.size() > 2 ? args.at(2) : writeSample(outdir);
  if (!ZuPDFLibrary::instance()->start())
    return 3;

  ZuPDFDocumentView::installAsMainWidgetDocumentView();
  // The main widget opens the paths of the program's command line when it is first shown.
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
    if (!view) {
      QTextStream(stderr) << "no document view for " << pdf << "\n";
      return 4;
    }
    if (!window.grab().save(QDir(outdir).filePath(QStringLiteral("docview_page.png"))))
      ++failures;

    view->setSplitMode(1, 0.5);
    view->setRulersVisible(true);
    ZuPDFDocumentViewOverlayMessageWidget::showMessage(
        view, QObject::tr("Information"),
        QObject::tr("This message is laid over the document view."), 0, QString());
    settle(1500);
    if (!window.grab().save(QDir(outdir).filePath(QStringLiteral("docview_split.png"))))
      ++failures;
  }
  ZuPDFLibrary::instance()->stop();
  return failures;
}
