// Screenshots of the stamps and signs: a document tab in the main window with built-in stamps
// placed by the stamp tool (one half transparent over the page's blue square), a drawn and a
// typed sign placed from their templates; the sign template editor with three strokes drawn
// and with a typed text; the stamp template editor with a text dragged onto its preview.
//   zu_capture_templates <output-dir>

#include <QApplication>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTextStream>
#include <cmath>

#include "interaction/zupdfinteractionparts.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "templates/zuaddsigntemplatetodocumentcommand.h"
#include "templates/zupdfsignplacement.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfsigntemplateeditor.h"
#include "templates/zupdfsignundoredocmds.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zupdfstamptemplateeditor.h"
#include "templates/zutemplateparts.h"
#include "tests/qpdf/testpdf.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zuribbontemplates.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

// Plays mouse and key input into the template editors and a document view, and saves pictures of
// the results. send() delivers an event synchronously to one widget, so it has been handled when
// the call returns and the real cursor plays no part. main() starts the libraries and installs the
// parts first, then runs four blocks, each with its own window. They build on each other: the sign
// stored under a name by the first block is placed on the page by the last one. The managers and
// libraries are released after the last window is gone.
void send(QWidget* p_widget,
          QEvent::Type p_type,
          QPoint p_pos,
          Qt::MouseButton p_button,
          Qt::MouseButtons p_buttons) {
  QMouseEvent event(p_type, p_pos, p_widget->mapToGlobal(p_pos), p_button, p_buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(p_widget, &event);
}

// Takes scene points and must get at least one, since first() and last() need an entry. Presses at
// the first, moves through them all and releases at the last.
void drawStroke(ZuPDFSignTemplateEditor* p_editor, const QList<QPointF>& p_points) {
  QWidget* viewport = p_editor->view()->viewport();
  auto at = [p_editor](const QPointF& p) { return p_editor->view()->mapFromScene(p); };
  send(viewport, QEvent::MouseButtonPress, at(p_points.first()), Qt::LeftButton, Qt::LeftButton);
  // A move names no button of its own but reports the left one as held; without that it would
  // count as hovering and not as a drag.
  for (const QPointF& p : p_points)
    send(viewport, QEvent::MouseMove, at(p), Qt::NoButton, Qt::LeftButton);
  send(viewport, QEvent::MouseButtonRelease, at(p_points.last()), Qt::LeftButton, Qt::NoButton);
}

// Shows the content in the window (given the title unless it is empty) at the size; false if
// the window does not come up.
bool showIn(ZuCustomTitlebarWindow& p_window,
            QWidget* p_content,
            const QString& p_title,
            const QSize& p_size) {
  p_window.setCentralWidget(p_content);
  if (!p_title.isEmpty())
    p_window.setWindowTitle(p_title);
  p_window.resize(p_size);
  p_window.show();
  return QTest::qWaitForWindowExposed(&p_window);
}

// Gives 41 points over a little more than two sine periods, as 40 / 3.0 is about 13.3 radians. For
// wave(15, 55, 120, 25) x goes from 15 to 135 in steps of 3 and y stays between 30 and 80.
QList<QPointF> wave(double p_x0, double p_y0, double p_length, double p_height) {
  QList<QPointF> points;
  for (int i = 0; i <= 40; ++i)
    points.append(QPointF(p_x0 + i * p_length / 40, p_y0 + p_height * std::sin(i / 3.0)));
  return points;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: zu_capture_templates <output-dir>\n";
    return 2;
  }
  const QString outdir = args.at(1);
  QDir().mkpath(outdir);
  // Relative paths asked for by the template parts resolve below the output folder; the function
  // installed further down holds its own copy of this string, so it can be called at any later
  // time.
  const QString appData = QDir(outdir).filePath(QStringLiteral("templates-appdata"));
  QDir().mkpath(appData);
  const QString pdf = QDir(outdir).filePath(QStringLiteral("Stamped.pdf"));
  writeTestPdf(pdf, 2);
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  ZuFTLibrary::instance()->init(nullptr, true);
  ZuPDFDocumentView::installAsMainWidgetDocumentView();
  ZuInstallInteractionParts();
  ZuInstallTemplateParts(
      [appData](const QString& p_relative) { return QDir(appData).filePath(p_relative); });
  const QStringList commandLine = {args.at(0), pdf};
  // The main widget gets the test document through this made-up command line; the last block
  // depends on it to find a document view.
  ZuMainWidgetServices::instance().rawCommandLineArguments = [commandLine] { return commandLine; };
  int failures = 0;
  ZuPDFSignTemplateManager* signs = ZuTemplateParts::signTemplateManager();
  {
    // The editor with three strokes.
    ZuCustomTitlebarWindow window;
    auto* editor = new ZuPDFSignTemplateEditor(&window, signs);
    if (!showIn(window, editor, QObject::tr("Create Sign Template"), QSize(960, 540)))
      return 5;
    settle(500);
    drawStroke(editor, wave(15, 55, 120, 25));
    drawStroke(editor, {{140, 30}, {150, 85}, {175, 40}, {190, 80}});
    drawStroke(editor, {{20, 88}, {195, 82}});
    // The last block finds this template by the name set here, so the two strings must match and
    // addTemplate() has to come first.
    editor->nameEdit()->setText(QStringLiteral("My sign"));
    settle(500);
    if (!window.grab().save(QDir(outdir).filePath(QStringLiteral("templates_sign_editor.png"))))
      ++failures;
    if (!editor->addTemplate())
      ++failures;
  }
  {
    // The editor typing a text sign in the sign face.
    ZuCustomTitlebarWindow window;
    auto* editor = new ZuPDFSignTemplateEditor(&window, signs);
    if (!showIn(window, editor, QObject::tr("Create Sign Template"), QSize(960, 540)))
      return 5;
    settle(300);
    editor->typeButtons()[1]->click();
    QWidget* viewport = editor->view()->viewport();
    // The click lands in the middle of the area before typing starts; it goes to the viewport,
    // where a graphics view receives its mouse events, whereas the keys are sent to the view
    // itself.
    const QPoint inside = editor->view()->mapFromScene(editor->scene()->areaItem->rect().center());
    send(viewport, QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
    send(viewport, QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
    QTest::keyClicks(editor->view(), QStringLiteral("Ann Smith"));
    editor->colorButton()->onColorPicked(ZuColorPickColor, QColor(20, 40, 140));
    settle(500);
    if (!window.grab().save(
            QDir(outdir).filePath(QStringLiteral("templates_sign_editor_text.png"))))
      ++failures;
  }
  {
    // The stamp editor with an octagon, rounded corners and a date text.
    ZuCustomTitlebarWindow window;
    auto* editor = new ZuPDFStampTemplateEditor(&window, ZuTemplateParts::stampTemplateManager());
    if (!showIn(window, editor, QObject::tr("Create Stamp Template"), QSize(1100, 720)))
      return 5;
    settle(300);
    // Chooses the preset on one page and enters the text on the next; the first of these is
    // brought back before the picture is taken.
    editor->pageButtons()[1]->click();
    editor->presetBox()->setCurrentIndex(3);
    editor->pageButtons()[2]->click();
    editor->textBox()->setEditText(QStringLiteral("Received $Date$"));
    editor->addText(QPointF(0, 0));
    settle(200);
    // The text dragged into the octagon with the mouse.
    QWidget* viewport = editor->view()->viewport();
    // The positions below are in points and the scene is in pixels, so they are scaled: at 1.5
    // pixels per point (4, 4) becomes (6, 6). A factor that is not positive falls back to 1, which
    // keeps the positions from collapsing onto the origin.
    const double ppp =
        ZuPDFViewServices::pixelsPerPoint() > 0 ? ZuPDFViewServices::pixelsPerPoint() : 1.0;
    auto at = [editor, ppp](const QPointF& p) { return editor->view()->mapFromScene(p * ppp); };
    // The press is close to (0, 0), where the text was added; the pointer then travels 28 points
    // across and 18 down.
    send(viewport, QEvent::MouseButtonPress, at(QPointF(4, 4)), Qt::LeftButton, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, at(QPointF(20, 14)), Qt::NoButton, Qt::LeftButton);
    send(viewport, QEvent::MouseMove, at(QPointF(32, 22)), Qt::NoButton, Qt::LeftButton);
    send(viewport, QEvent::MouseButtonRelease, at(QPointF(32, 22)), Qt::LeftButton, Qt::NoButton);
    editor->pageButtons()[1]->click();
    settle(500);
    if (!window.grab().save(QDir(outdir).filePath(QStringLiteral("templates_stamp_editor.png"))))
      ++failures;
  }
  {
    ZuCustomTitlebarWindow window;
    auto* mainWidget = new ZuMainWidget;
    if (!showIn(window, mainWidget, QString(), QSize(1280, 800)))
      return 5;
    settle(1500);
    auto* view = mainWidget->findChild<ZuPDFDocumentView*>();
    if (!view)
      return 4;
    view->activeSingleView()->changeZoom(3, 1.0, nullptr, false);
    view->activeSingleView()->setScrollPosition(QPointF(0, 0));
    settle(300);
    ZuRibbonTemplateProvider::instance()->setCurrentStampTemplate(QStringLiteral("Approved"));
    view->setActiveTool(ZuPDFToolId::Stamp);
    ZuPDFDocumentSingleView* single = view->activeSingleView();
    int page = 0;
    // Widget positions depend on zoom and scrolling, so the point is mapped after both have been
    // set and the view has settled.
    const QPoint at = single->mapPoint(QPointF(420, 690), S::PdfPage, S::Widget, &page).toPoint();
    // A move without buttons precedes the click, as it would with a real mouse, so the pointer
    // arrives before the press.
    send(single, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(single, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(single, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // A half transparent stamp over the page's blue square.
    ZuRibbonTemplateProvider::instance()->setCurrentStampTemplate(QStringLiteral("Not approved"));
    view->setActiveTool(ZuPDFToolId::Stamp);
    const QPoint over = single->mapPoint(QPointF(110, 70), S::PdfPage, S::Widget, &page).toPoint();
    send(single, QEvent::MouseMove, over, Qt::NoButton, Qt::NoButton);
    send(single, QEvent::MouseButtonPress, over, Qt::LeftButton, Qt::LeftButton);
    send(single, QEvent::MouseButtonRelease, over, Qt::LeftButton, Qt::NoButton);
    if (ZuPDFSignPlacement::addSign(view, signs, QStringLiteral("My sign"), 0) < 0)
      ++failures;
    // A typed sign: text in the sign face, moved below the drawn one.
    auto* typed = new ZuPDFTextSignTemplate();
    typed->setName(QStringLiteral("Typed"));
    typed->setText(QStringLiteral("Ann Smith"));
    typed->setColor(QColor(20, 40, 140));
    typed->setFontSize(30);
    // With no default face the font id stays as the constructor left it.
    if (const ZuFTFontDBFace* face = ZuPDFTextSignTemplate::defaultFace())
      typed->setFontId(face->key());
    // The manager keeps the template if it accepts it; a refused one still belongs to this code
    // and is deleted. The placement below goes by name, so it does not touch the pointer again.
    if (!signs->addTemplate(typed))
      delete typed;
    const int typedId = ZuPDFSignPlacement::addSign(view, signs, QStringLiteral("Typed"), 0);
    // A negative id means that the sign was not placed; the geometry is then not attempted, and
    // either failure counts once.
    if (typedId < 0 || !ZuPDFSignTransformUndoRedoCmd::applyGeometry(
                           view->pdfDocument(), 0, typedId, QPointF(300, 300), QSizeF(210, 100), 8))
      ++failures;
    view->setActiveTool(ZuPDFToolId::Hand);
    view->updateViews(true, true);
    settle(1500);
    if (!window.grab().save(QDir(outdir).filePath(QStringLiteral("templates_page.png"))))
      ++failures;
    // Saved for the real program to open.
    if (view->pdfDocument()->save(QDir(outdir).filePath(QStringLiteral("StampedAndSigned.pdf")), 0,
                                  nullptr, true, false, 0) != ZuPDFDocument::SaveResult::Saved)
      ++failures;
  }
  // By now the last block has destroyed its window. The managers go before the libraries, which
  // are shut down in the reverse order of their start, and signs must not be used after this.
  ZuTemplateParts::releaseManagers();
  ZuFTLibrary::instance()->deinit();
  ZuPDFLibrary::instance()->stop();
  return failures;
}
