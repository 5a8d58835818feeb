// Screenshots of a single view with its scroll bars and rulers (two pages side by side, cm
// rulers) and of the magnifier window, written as PNG files into the folder given as the first
// argument. A PDF may be given as the second argument; otherwise a small document is written.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <string>

#include "commands/framework/zucommandmanager.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zusettings.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/view/view_test_util.h"
#include "view/zupdfdocumentmagnifyview.h"
#include "view/zupdfdocumentscrollview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentviewhost.h"
#include "view/zupdfmagnifywindow.h"
#include "view/zupdfviewrenderer.h"
#include "view/zupdfviewservices.h"

namespace {

using viewtest::Host;

// Shows a document in a scrolling view and in a magnifier window and saves a picture of each.
// SampleDocument() supplies the PDF unless a path is given; main() starts the library, stores the
// view settings and loads the document before it builds the views, which share it through one
// Host. Rendering goes on in the background, so waitUntilRendered() runs before each grab. Once
// the document is loaded the exit code counts failed steps; before that it is a fixed code.
std::string SampleDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  std::string kids;
  const int pages = 6;
  for (int i = 0; i < pages; ++i) {
    // Each page takes an even object number and its content the next odd one: i = 3 gives objects
    // 16 and 17. Starting at 10 keeps them clear of objects 1 to 3.
    const int page = 10 + 2 * i;
    kids += std::to_string(page) + " 0 R ";
    const bool landscape = i == 3;
    const std::string box = landscape ? "[0 0 842 595]" : "[0 0 595 842]";
    b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox " + box +
                       " /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                       std::to_string(page + 1) + " 0 R >>");
    std::string content = "0.15 0.35 0.75 rg 56 " + std::string(landscape ? "480" : "720") +
                          " 300 60 re f BT /F1 30 Tf 1 1 1 rg 70 " + (landscape ? "500" : "740") +
                          " Td (Chapter " + std::to_string(i + 1) + ") Tj ET\n";
    for (int line = 0; line < 30; ++line) {
      // Baselines step down 18 points: on a portrait page the last line sits at 680 - 29 * 18 =
      // 158, still above the rule drawn at y = 60.
      content += "BT /F1 11 Tf 0 0 0 rg 56 " + std::to_string((landscape ? 440 : 680) - line * 18) +
                 " Td (Line " + std::to_string(line + 1) + " of page " + std::to_string(i + 1) +
                 ": the single view lays pages out and renders them in the background.) Tj ET\n";
    }
    content += "0.8 0.2 0.1 RG 2 w 56 60 m 539 60 l S\n";
    b.Stream(page + 1, "", content);
  }
  // Written last because the page loop collects the Kids list; the pages refer to object 2 before
  // it exists, which PDF allows.
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  return b.Build();
}

void waitUntilRendered(ZuPDFDocumentSingleViewBase* p_view) {
  QElapsedTimer timer;
  timer.start();
  // Gives the view time to queue its first jobs; an empty job list at the very start would be
  // mistaken for finished work.
  QTest::qWait(100);
  while (timer.elapsed() < 10000) {
    auto* renderer = qobject_cast<ZuPDFViewAsyncRenderer*>(p_view->renderer());
    // Leaves early once no jobs remain. Without an asynchronous renderer the loop runs its full
    // ten seconds, and the caller is not told of a timeout.
    if (renderer && renderer->pageRenderer()->jobs().isEmpty())
      break;
    QTest::qWait(20);
  }
  QTest::qWait(100);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2)
    return 2;
  const QString outdir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(outdir);
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  ZuSettings* settings = ZuPDFViewServices::settings();
  settings->setValue(QStringLiteral("view/default_view_mode"), 3);
  settings->setValue(QStringLiteral("view/default_zoom"), 0);
  settings->setValue(QStringLiteral("measure/unit"), 1);
  testpdf::TempDir dir;
  std::string path = argc > 2 ? argv[2] : dir.File("sample.pdf");
  if (argc <= 2)
    testpdf::WriteFile(path, SampleDocument());
  int failures = 0;
  {
    // The block ends before the library is stopped, so the document and views are destroyed while
    // it still runs; the document is declared first and therefore goes last.
    ZuPDFDocument document(QString::fromStdString(path), QString());
    if (document.status() != ZuPDFDocument::Loaded)
      return 4;
    Host host(&document);
    ZuCommandManager root;
    ZuPDFDocumentScrollView scroll(nullptr, &host, &root);
    scroll.setWindowTitle(QStringLiteral("Single view"));
    scroll.setRulersVisible(true);
    scroll.resize(1100, 760);
    scroll.show();
    if (!QTest::qWaitForWindowExposed(&scroll))
      ++failures;
    scroll.singleView()->changeZoom(1, 0.6, nullptr, false);
    scroll.singleView()->setScrollPosition(QPointF(0, 40));
    waitUntilRendered(scroll.singleView());
    QTest::mouseMove(scroll.singleView(), QPoint(420, 300));
    QTest::qWait(100);
    if (!scroll.grab().save(outdir + "/singleview_rulers.png"))
      ++failures;

    ZuPDFMagnifyWindow magnifier;
    magnifier.resize(420, 360);
    magnifier.show();
    if (!QTest::qWaitForWindowExposed(&magnifier))
      ++failures;
    magnifier.magnifyView()->setDocumentView(&host);
    magnifier.magnifyView()->showPoint(QPointF(120, 130), 0, 0, 3);
    waitUntilRendered(magnifier.magnifyView());
    if (!magnifier.grab().save(outdir + "/magnifier.png"))
      ++failures;
  }
  ZuPDFLibrary::instance()->stop();
  return failures;
}
