// Not a test: how long the comments panel takes to fill over a document with 10,000
// comments, and the longest time the GUI thread is blocked meanwhile, beside the time the
// raw engine takes to walk the same annotations.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfcommentssidemenu.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

namespace {

constexpr int kPages = 100;
constexpr int kPerPage = 100;

// Objects refer to each other by number, and the numbers follow from the order of appending:
// catalog 1, page tree 2, pages 3 to 102, annotations from 103. Inserting an object earlier shifts
// every reference after it.
QByteArray bigPdf() {
  QList<QByteArray> objects;
  QByteArray kids;
  for (int p = 0; p < kPages; ++p)
    kids += QByteArray::number(3 + p) + " 0 R ";
  objects << "<< /Type /Catalog /Pages 2 0 R >>"
          << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(kPages) + " >>";
  // The first annotation of the second page (p = 1, i = 0) is object 103 + 100 = 203, so the loop
  // that appends annotations must run in this same page-then-index order.
  const int firstAnnot = 3 + kPages;
  for (int p = 0; p < kPages; ++p) {
    QByteArray refs;
    for (int i = 0; i < kPerPage; ++i)
      refs += QByteArray::number(firstAnnot + p * kPerPage + i) + " 0 R ";
    objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots [" + refs + "] >>";
  }
  const char* const authors[] = {"Alice", "Bob", "Carol"};
  // Annotations sit on a grid of ten columns. For i = 37 the column is 7 and the row 3, giving the
  // rectangle 360 220 400 260. The month cycles with i: 101 is padded to 0101, and i = 11 gives
  // 1201.
  for (int p = 0; p < kPages; ++p)
    for (int i = 0; i < kPerPage; ++i)
      objects << "<< /Type /Annot /Subtype /" + QByteArray(i % 2 ? "Square" : "Text") + " /Rect [" +
                     QByteArray::number(10 + i % 10 * 50) + " " +
                     QByteArray::number(10 + i / 10 * 70) + " " +
                     QByteArray::number(50 + i % 10 * 50) + " " +
                     QByteArray::number(50 + i / 10 * 70) + "] /T (" + authors[i % 3] +
                     ") /M (D:2024" +
                     QByteArray::number(101 + i % 12 * 100).rightJustified(4, '0') +
                     "120000Z) /Contents (Comment " + QByteArray::number(i) + " on page " +
                     QByteArray::number(p + 1) + " with a few words to wrap) >>";
  return panelstest::buildPdf(objects);
}

}  // namespace

int main(int argc, char** argv) {
  // This must precede the QApplication constructor, which picks the platform plugin. A value
  // already set by the caller wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuPDFViewServices::setPixelsPerPoint(1.0);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.pdf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return 3;
  file.write(bigPdf());
  // Closing flushes the buffered bytes to disk before the tab opens the same path.
  file.close();
  {
    // The enclosing block destroys the tab before the library is stopped and before the temporary
    // directory is removed.
    panelstest::Tab tab(path);
    // The raw engine: walk every annotation dictionary and read its subtype.
    QElapsedTimer raw;
    raw.start();
    int count = 0;
    {
      FPDF_DOCUMENT document = tab.view()->pdfDocument()->handle();
      // The lock lasts for the walk only and is released before the panel opens.
      const ZuEngineLock lock;
      for (int p = 0; p < kPages; ++p) {
        const int n = FPDFDoc_GetPageAnnotCount(document, p);
        for (int i = 0; i < n; ++i)
          count += FPDFAnnotDict_GetSubtype(FPDFDoc_GetPageAnnot(document, p, i)) > 0;
      }
    }
    const double rawMs = raw.nsecsElapsed() / 1e6;

    qint64 longestNs = 0;
    QElapsedTimer turn;
    QTimer probe;
    // A zero interval fires once per pass of the event loop, so the gap between two timeouts shows
    // how long that pass held the thread.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&]() {
      longestNs = qMax(longestNs, turn.nsecsElapsed());
      turn.restart();
    });
    QElapsedTimer total;
    total.start();
    turn.start();
    probe.start();
    auto* panel =
        qobject_cast<ZuPDFCommentsSideMenu*>(tab.openLeftPanel(QStringLiteral("comments")));
    // The opening call runs outside the event loop, so its time is recorded by hand.
    longestNs = qMax(longestNs, turn.nsecsElapsed());
    turn.restart();
    // A null panel skips the wait and leaves the row count at zero.
    while (panel && (!panel->isBuilt() || panel->isBuilding()))
      QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double totalMs = total.nsecsElapsed() / 1e6;
    probe.stop();
    int rows = 0;
    // Only children are counted, not the top-level items that group them.
    for (int i = 0; panel && i < panel->treeWidget()->topLevelItemCount(); ++i)
      rows += panel->treeWidget()->topLevelItem(i)->childCount();
    std::printf("comments: %d (engine walk counted %d)\n", rows, count);
    std::printf("comments panel filled in %.1f ms, longest GUI-thread block %.1f ms\n", totalMs,
                longestNs / 1e6);
    std::printf("raw engine walk over the same annotations: %.1f ms\n", rawMs);
  }
  ZuPDFLibrary::instance()->stop();
  return 0;
}
