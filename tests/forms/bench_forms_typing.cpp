// Not a test: the time from a key press on a 100-field form to the repainted view, beside the
// raw engine's FORM_OnChar and FPDF_FFLDraw of the same page from the same run.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "commands/framework/zucommandmanager.h"
#include "forms/zupdfdocumentviewformfield.h"
#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "services/zusettings.h"
#include "tests/common/bench_util.h"
#include "tests/forms/shownformview.h"
#include "tests/pdf/common/test_pdf.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

namespace {

using benchutil::median;

// Builds a one-page form in memory, shows it in a view, clicks the first field, and times two
// loops of 60 keystrokes into it. The first loop sends key events through the view. The second
// calls the engine directly and relies on the focus and page left by the first. Medians go to
// stdout.
std::string hundredFields() {
  testpdf::Builder b;
  std::string kids;
  std::string annots;
  for (int i = 0; i < 100; ++i) {
    const int x = 20 + (i % 4) * 140;
    // Four columns, 30 points per row: i = 5 gives x = 160, y = 730, and the last row (i = 96 to
    // 99) sits at y = 40, still on the 792-point page.
    const int y = 760 - (i / 4) * 30;
    // Fields take objects 10 to 109, leaving the numbers below 10 to the catalog, pages, page and
    // font.
    b.Object(10 + i, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (F" + std::to_string(i) +
                         ") /Rect [" + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(x + 120) + " " + std::to_string(y + 20) +
                         "] /F 4 /P 3 0 R /DA (/Helv 10 Tf 0 g) >>");
    annots += std::to_string(10 + i) + " 0 R ";
  }
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + annots +
                  "] /DA (/Helv 10 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + annots + "] >>");
  b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  return b.Build();
}

}  // namespace

int main(int argc, char** argv) {
  benchutil::offscreenUnlessAsked();
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuSettings settings;
  ZuPDFViewServices::setSettings(&settings);
  std::vector<double> ours;
  std::vector<double> raw;
  {
    benchutil::ShownFormView shown(hundredFields(), QStringLiteral("fields.pdf"), QSize(900, 900));
    ZuPDFDocumentViewFormField* form = shown.form;
    ZuPDFDocument* document = shown.document;
    ZuPDFDocumentSingleView* single = shown.single;
    int page = 0;
    // The centre of field F0, whose rectangle is 20 760 140 780.
    const QPoint field = single
                             ->mapPoint(QPointF(80, 770), ZuPDFViewCoordSpace::PdfPage,
                                        ZuPDFViewCoordSpace::Widget, &page)
                             .toPoint();
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, field);
    // Runs the event loop so that work queued by the click is not counted in the first sample.
    QTest::qWait(100);
    for (int i = 0; i < 60; ++i) {
      QElapsedTimer timer;
      timer.start();
      QTest::keyClick(single, Qt::Key_A);
      // repaint() paints before it returns, whereas update() would only queue the paint and leave
      // it outside the timed span.
      single->repaint();
      ours.push_back(timer.nsecsElapsed() / 1e6);
    }
    // The raw engine on the same page: one character and a draw of the page's fields.
    const ZuEngineLock locker;
    // Declared after the locker, so this page reference is dropped while the engine lock is still
    // held.
    QSharedPointer<ZuPDFPage> pdfPage = document->page(0);
    // Created once, outside the timed loop, so its allocation is not measured.
    FPDF_BITMAP bitmap = FPDFBitmap_Create(900, 1160, 1);
    for (int i = 0; i < 60; ++i) {
      QElapsedTimer timer;
      timer.start();
      FORM_OnChar(form->formHandle(), pdfPage->handle(), 'b', 0);
      FPDF_FFLDraw(form->formHandle(), bitmap, pdfPage->handle(), 0, 0, 900, 1160, 0, 0);
      raw.push_back(timer.nsecsElapsed() / 1e6);
    }
    FPDFBitmap_Destroy(bitmap);
  }
  std::printf(
      "keystroke to repainted view, 100-field form (median of 60): ours %.2f ms, "
      "raw engine char + field draw %.2f ms, goal 16 ms\n",
      median(ours), median(raw));
  // The block above has ended, so the view, document and page reference are gone before the
  // library stops.
  ZuPDFLibrary::instance()->stop();
  return 0;
}
