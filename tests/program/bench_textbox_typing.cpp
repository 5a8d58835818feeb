// Not a test: the time from a key press in a page text box of 2,000 characters to the
// repainted view, beside a key press in a plain form field of the same page, through our view
// and through the raw engine (FORM_OnChar and FPDF_FFLDraw), all from the same run.
//   bench_textbox_typing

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
#include "interaction/zupdfbasetexteditinteractable.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "tests/common/bench_util.h"
#include "tests/forms/shownformview.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/bench_gui_figures.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "text/zupdftexteditor.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

namespace {

using benchutil::median;

// One page with one text field at the top.
std::string pageWithField() {
  // The field object is also its own widget: object 5 stands both in the form's /Fields and in the
  // page's /Annots. Its /Rect runs from 40 to 400 and from 740 to 762, so the clicks at (100, 750)
  // in main() land inside it; move one and the other has to follow.
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 10 Tf 0 g) "
           "/DR << /Font << /Helv 4 0 R >> >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R] >>");
  b.Object(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (F) /Rect [40 740 400 762] /F 4 /P 3 0 R "
           "/DA (/Helv 10 Tf 0 g) >>");
  return b.Build();
}

QString twoThousandCharacters() {
  static const QStringList kWords = {QStringLiteral("lorem"), QStringLiteral("ipsum"),
                                     QStringLiteral("dolor"), QStringLiteral("sit"),
                                     QStringLiteral("amet"),  QStringLiteral("text")};
  QString text;
  // The loop overshoots and the last line cuts. Six words with their separators make 32
  // characters, so after word 373 the text has 1,996, word 374 ("dolor") brings it to 2,002, and
  // the cut leaves "dolo" at the end.
  for (int w = 0; text.size() < 2000; ++w) {
    text += kWords.at(w % kWords.size());
    // Words 39, 79 and so on end a paragraph, which gives nine line breaks in the 2,000
    // characters: the text is both wrapped and broken by hand.
    text += (w % 40 == 39) ? QLatin1Char('\n') : QLatin1Char(' ');
  }
  return text.left(2000);
}

// Times each run by itself and returns milliseconds in the order of the runs. A slow first run
// stays in the list, which is why the results are compared by their median.
template <typename F>
std::vector<double> timed(int p_runs, F p_work) {
  std::vector<double> times;
  for (int i = 0; i < p_runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    p_work();
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the QApplication, because Qt chooses its platform plugin while that object is
  // constructed.
  benchutil::offscreenUnlessAsked();
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  // The tools, interactables and font library as the program registers and starts them.
  ZuMainWidgetAdapter::registerServices();
  const benchgui::MessageBoxesToOutput boxes;
  if (ZuApplication::startupHooks().initFontLibrary)
    ZuApplication::startupHooks().initFontLibrary(nullptr);
  // The font database has to be complete before the lookup of "DejaVu Sans" below.
  ZuFTLibrary::instance()->waitForFontDatabase();
  // Declared outside the block of the view, so that the object whose address the services get
  // outlives the view.
  ZuSettings settings;
  ZuPDFViewServices::setSettings(&settings);
  std::vector<double> box, field, raw;
  {
    benchutil::ShownFormView shown(pageWithField(), QStringLiteral("box.pdf"), QSize(900, 1000));
    ZuPDFDocumentView& view = *shown.view;
    ZuPDFDocumentViewFormField* form = shown.form;
    ZuPDFDocument* document = shown.document;
    ZuPDFDocumentSingleView* single = shown.single;
    int pageNr = 0;
    // Maps a point of the first page to a widget pixel at the moment of the call, so each click
    // uses the scroll position and zoom of that time.
    auto at = [&](const QPointF& p_pdf) {
      int page = 0;
      return single
          ->mapPoint(p_pdf, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
          .toPoint();
    };
    (void)pageNr;

    // A keystroke in the form field, through our view (the hand tool fills in forms).
    view.setActiveTool(ZuPDFToolId::Hand);
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at(QPointF(100, 750)));
    QTest::qWait(100);
    // keyClick() delivers press and release before it returns, and repaint() paints at once where
    // update() would merely queue a paint. One run therefore covers the whole way from key to
    // painted view.
    field = timed(60, [&]() {
      QTest::keyClick(single, Qt::Key_A);
      single->repaint();
    });

    // The text box: 2,000 characters of DejaVu Sans 12 in a box of 500 x 600 points.
    QSharedPointer<ZuPDFPage> page = document->page(0, true);
    ZuPDFPagePrivateData::TextDocumentsItem* item = ZuPDFTextEditInteractable::itemOf(page.data());
    if (!item) {
      std::printf("no text box data on the page\n");
      return 3;
    }
    ZuTextDocument text;
    ZuTextCharFormat format;
    ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
    if (source)
      source->refresh();
    // Without a font source or without the family, sans stays null and the format keeps its
    // default face; the size of 12 is set either way.
    const ZuFontFaceEntry* sans =
        source ? source->findFamilyFace(QStringLiteral("DejaVu Sans")) : nullptr;
    if (sans)
      format.setFontFace(ZuFTLibrary::instance()->face(source->dbFace(sans), true));
    format.setSize(12);
    text.setDefaultCharFormat(format);
    text.setPlainText(twoThousandCharacters());
    // The box is written straight into the page's data, not drawn with a tool. Its geometry and
    // content are complete before create() builds the interactable from the record.
    ZuPDFPagePrivateData::TextDocument* record = item->newTextDocument();
    record->setPosition(QPointF(40, 700));
    record->setSize(QSizeF(500, 600));
    record->setContentSize(QSizeF(500, 600));
    record->setContent(text.toByteArray(true));
    view.setActiveTool(ZuPDFToolId::HandEditor);
    auto* manager = qobject_cast<ZuPDFInteractionManager*>(view.interactionManager());
    const QSharedPointer<ZuPDFInteractable> created =
        ZuPDFTextEditInteractable::create(&view, record, 0);
    bool changed = false;
    manager->select(created, QVariant(), &changed);
    // Editing begins with the first paint of the box, so without this repaint the editor asked for
    // below could still be null.
    single->repaint();
    auto* textBox = qobject_cast<ZuPDFBaseTextEditInteractable*>(created.data());
    ZuPDFTextEditor* editor = textBox ? textBox->editor() : nullptr;
    if (!editor) {
      std::printf("the text box did not start editing\n");
      return 4;
    }
    // The caret goes to the middle: each typed character has about 1,000 characters before it and
    // 1,000 behind it.
    editor->cursor()->setPosition(1000);
    single->setFocus();
    QTest::qWait(50);
    box = timed(60, [&]() {
      QTest::keyClick(single, Qt::Key_A, Qt::NoModifier);
      single->repaint();
    });
    // Read while the box is still selected, since the editor belongs to the editing that
    // clearSelection() ends. 2,060 means that all 60 keys arrived as characters.
    const int typed = editor->document()->toPlainText().size();
    manager->clearSelection();
    // Carries out pending deleteLater() calls now, so that they do not fall into the raw engine's
    // times.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The raw engine on the same page: one character into the field and a draw of the page's
    // fields.
    view.setActiveTool(ZuPDFToolId::Hand);
    // FORM_OnChar sends its character to the field that has the form's focus, so the field is
    // clicked again after the text box had it.
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at(QPointF(100, 750)));
    // Taken after the click and given back before the page is dropped: the lock covers the direct
    // engine calls and not the view's own event handling.
    ZuEngineLock locker;
    // As wide as the view, and near the page's shape: 900 x 792 / 612 is about 1,165. FPDF_FFLDraw
    // draws form fields and no page content, so the bitmap is left unfilled.
    FPDF_BITMAP bitmap = FPDFBitmap_Create(900, 1160, 1);
    raw = timed(60, [&]() {
      FORM_OnChar(form->formHandle(), page->handle(), 'b', 0);
      FPDF_FFLDraw(form->formHandle(), bitmap, page->handle(), 0, 0, 900, 1160, 0, 0);
    });
    FPDFBitmap_Destroy(bitmap);
    locker.unlock();
    page.reset();
    std::printf("text box of %d characters after typing\n", typed);
  }
  std::printf(
      "keystroke to repainted view (median of 60): text box of 2,000 characters %.2f ms; "
      "form field through our view %.2f ms; raw engine char + field draw %.2f ms; goal 16 ms\n",
      median(box), median(field), median(raw));
  // The view and its document are gone with the block above, so the engine stops after its last
  // user.
  ZuPDFLibrary::instance()->stop();
  return 0;
}
