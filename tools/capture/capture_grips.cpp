// Screenshots of the main window as the program wires it: a placed picture with its grips
// while its right edge is dragged with Ctrl held (the height follows, the landing area tinted),
// a placed sign selected with its "Sign" tab, the same sign under the pointer with its
// outline dotted, and a sign chosen from the Sign menu following the pointer, then placed by a
// click.
//   ZU_CAPTURE_DIR=<output-dir> zu_capture_grips

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "interaction/zupdfimagetool.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdflibrary.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "templates/zuaddsigntemplatetodocumentcommand.h"
#include "templates/zupdfsigninteractable.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zutemplateparts.h"
#include "tests/common/text_pdf.h"
#include "tests/pdf/common/test_pdf.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "tools/capture/capture_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

// Runs the real application set-up and plays a user's mouse actions on a generated one-page
// document, taking each picture while the state in question is still on screen. Page positions are
// turned into widget pixels and sent as events through send; the view's interaction manager then
// tells what was placed and selected. The picture comes first, then a sign added by command, then
// the same sign through the ribbon menu. The pointer here lets the command reach a template
// manager that is local to main, so it is set before the command runs and cleared afterwards.
// Pictures that fail to save and steps that cannot be carried out add to the exit code.
ZuPDFSignTemplateManager* s_signs = nullptr;
// A plain function, since its address is handed to the command as the source of templates. It
// gives null whenever s_signs is not set.
ZuPDFSignTemplateManager* captureSigns() {
  return s_signs;
}

// Delivers the event synchronously, so the view has handled it when this returns. The modifier
// keys travel inside the event; no key press is sent for them.
void send(QWidget* p_view,
          QEvent::Type p_type,
          const QPoint& p_pos,
          Qt::MouseButton p_button,
          Qt::MouseButtons p_buttons,
          Qt::KeyboardModifiers p_keys = Qt::NoModifier) {
  QMouseEvent event(p_type, p_pos, p_view->mapToGlobal(p_pos), p_button, p_buttons, p_keys);
  QCoreApplication::sendEvent(p_view, &event);
}

}  // namespace

int main(int argc, char** argv) {
  const QString outdir = qEnvironmentVariableIsSet("ZU_CAPTURE_DIR")
                             ? qEnvironmentVariable("ZU_CAPTURE_DIR")
                             : QDir::currentPath();
  QApplication qtApp(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuMainWidgetAdapter::registerServices();
  ZuFTStartup::startFontLibrary(nullptr);
  ZuFTLibrary::instance()->waitForFontDatabase();
  // Replaces the update dialog with an answer of false, so that it cannot open and hold up the
  // run.
  ZuMainWidgetServices::instance().execUpdateDialog = [](QWidget*) { return false; };
  auto app = std::make_unique<ZuApplication>();
  // The settings file lies in the output folder, which keeps the run apart from the user's own
  // settings.
  app->adoptSettings(new ZuSettings(QDir(outdir).filePath(QStringLiteral("grips_settings.json"))));
  std::unique_ptr<ZuCustomTitlebarWindow> window(ZuMain::createMainWindow(app.get()));
  if (!window)
    return 3;
  auto* mainWidget = static_cast<ZuMainWidgetAdapter*>(app->mainWidget())->mainWidget();
  window->resize(1280, 800);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get()))
    return 6;
  const QString path = QDir(outdir).filePath(QStringLiteral("grips.pdf"));
  testpdf::WriteFile(
      path.toStdString(),
      texttest::TextDocument({texttest::Line(72, 760, "A picture and a sign on this page", 16)}));
  window->activateWindow();
  // The list is shaped like a command line: a program name first, then the document to open.
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), path});
  ZuPDFDocumentView* view = nullptr;
  // Polls for at most 200 x 20 ms, about 4 seconds, and leaves as soon as the view exists. The
  // assignment inside the condition is intended.
  for (int i = 0; i < 200 && !(view = mainWidget->findChild<ZuPDFDocumentView*>()); ++i)
    QTest::qWait(20);
  if (!view || !view->activeSingleView())
    return 4;
  settle(500);
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  // Converts a point of page index 0 with the view's state at the time of the call, so a result
  // should not be kept across scrolling or zooming.
  const auto at = [&](const QPointF& p_pdf) {
    int page = 0;
    return single->mapPoint(p_pdf, S::PdfPage, S::Widget, &page).toPoint();
  };
  int failures = 0;

  // A picture of 200 x 100 points placed by a click; its right edge dragged inwards with Ctrl.
  QImage picture(200, 100, QImage::Format_RGB32);
  // A colour gradient whose channels stay within 0 to 255: red runs from 40 to 239, green from 120
  // to 219 and blue from 200 down to 101.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb(40 + x, 120 + y, 200 - x / 2));
  const QString file = QDir(outdir).filePath(QStringLiteral("grips_picture.png"));
  // 2835 dots per metre are 72 dots per inch (2835 x 0.0254 is about 72), so one pixel measures
  // one point and the picture 200 x 100 points.
  picture.setDotsPerMeterX(2835);
  picture.setDotsPerMeterY(2835);
  picture.save(file, "PNG");
  // Answers the tool's file question with the picture just saved, so no file dialog has to be
  // operated. Set before the tool is activated, and removed near the end of main.
  ZuPDFImageTool::setFileChooser([file](QWidget*) { return file; });
  view->setActiveTool(ZuPDFToolId::Image);
  const QPoint click = at({250, 550});
  send(single, QEvent::MouseMove, click, Qt::NoButton, Qt::NoButton);
  send(single, QEvent::MouseButtonPress, click, Qt::LeftButton, Qt::LeftButton);
  send(single, QEvent::MouseButtonRelease, click, Qt::LeftButton, Qt::NoButton);
  settle(300);
  auto* manager = qobject_cast<ZuPDFInteractionManager*>(view->interactionManager());
  // Relies on the placed picture being left selected; with an empty selection the step counts as a
  // failure.
  ZuPDFInteractable* image = manager && !manager->selectedInteractables().isEmpty()
                                 ? manager->selectedInteractables().first()
                                 : nullptr;
  if (image) {
    const QPoint grip = at(image->grips()[5].position);
    send(single, QEvent::MouseMove, grip, Qt::NoButton, Qt::NoButton);
    send(single, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    // Four moves of 20 pixels to the left, 80 in all, with the left button down and Ctrl set.
    for (int i = 1; i <= 4; ++i)
      send(single, QEvent::MouseMove, grip - QPoint(20 * i, 0), Qt::NoButton, Qt::LeftButton,
           Qt::ControlModifier);
    // The grab happens before the release, because the picture has to show the drag in progress.
    // The release then comes at the last move's position, 80 pixels left of the grip.
    view->updateViews(true, true);
    settle(500);
    failures +=
        window->grab().save(QDir(outdir).filePath(QStringLiteral("grips_ctrl_edge.png"))) ? 0 : 1;
    send(single, QEvent::MouseButtonRelease, grip - QPoint(80, 0), Qt::LeftButton, Qt::NoButton,
         Qt::ControlModifier);
  } else {
    ++failures;
  }

  // A sign placed from the user's template: selected, then only hovered.
  ZuPDFSignTemplateManager signs(QDir(outdir).filePath(QStringLiteral("grips_signs.tmpl")));
  auto* drawn = new ZuPDFVectorSignTemplate();
  drawn->setName(QStringLiteral("Initials"));
  drawn->setSize(QSizeF(210, 100));
  drawn->setStrokeWidth(3);
  drawn->setColor(QColor(0, 0, 160));
  // Three strokes inside the 210 x 100 box: two peaks that meet at (110, 80) and a level line at y
  // = 50.
  drawn->setStrokes(
      {{{10, 80}, {60, 20}, {110, 80}}, {{110, 80}, {160, 20}, {200, 80}}, {{20, 50}, {190, 50}}});
  signs.addTemplate(drawn);
  s_signs = &signs;
  ZuAddSignTemplateToDocumentCommand command(view, &captureSigns);
  // Has to match the name given to the template above, by which the command is told what to place.
  ZuAddSignTemplateToDocumentCommand::Arguments initials{QStringLiteral("Initials")};
  if (command.run(&initials, nullptr) == 0) {
    view->updateViews(true, true);
    settle(500);
    failures +=
        window->grab().save(QDir(outdir).filePath(QStringLiteral("grips_sign_selected.png"))) ? 0
                                                                                              : 1;
    // value(0) yields null for an empty selection, and the cast passes that on, so the check below
    // covers both cases.
    auto* sign = qobject_cast<ZuPDFSignInteractable*>(manager->selectedInteractables().value(0));
    // Without a selection, the next picture shows only the effect of hovering.
    manager->clearSelection();
    if (sign && sign->sign()) {
      // The midpoint of two opposite corners is the centre of the outline, also when it is
      // rotated: (0, 0) and (100, 50) give (50, 25).
      const QPolygonF corners = ZuPDFSignInteractable::signPolygon(*sign->sign());
      send(single, QEvent::MouseMove, at((corners[0] + corners[2]) / 2), Qt::NoButton,
           Qt::NoButton);
    }
    view->updateViews(true, true);
    settle(500);
    failures += window->grab().save(QDir(outdir).filePath(QStringLiteral("grips_sign_hovered.png")))
                    ? 0
                    : 1;
  } else {
    ++failures;
  }
  // signs is a local of main, so the file-wide pointer to it is dropped once the command has done
  // its work.
  s_signs = nullptr;

  // The same sign chosen from the ribbon's Sign menu: its outline follows the pointer over the
  // page (here over the text line) until a click places it there.
  ZuPDFSignTemplateManager* programSigns = ZuTemplateParts::signTemplateManager();
  auto* button = window->findChild<ZuSignCustomRibbonToolButton*>();
  QToolButton* entry = nullptr;
  if (programSigns && button) {
    // The program's manager gets its own object, rebuilt from the serialised bytes, so the two
    // managers do not share one template.
    programSigns->addTemplate(ZuPDFSignTemplate::fromByteArray(drawn->toByteArray()));
    // Emits the signal without opening the menu, so that entries made in response to it exist
    // before the search below and no popup loop starts.
    QMetaObject::invokeMethod(button->menu(), "aboutToShow");
    for (QToolButton* candidate : button->menu()->findChildren<QToolButton*>())
      if (candidate->property("template-name").toString() == QLatin1String("Initials") &&
          candidate->text() == QLatin1String("Initials"))
        entry = candidate;
  }
  if (entry) {
    entry->click();
    const QPoint pointer = at({400, 740});
    send(single, QEvent::MouseMove, pointer, Qt::NoButton, Qt::NoButton);
    view->updateViews(true, true);
    settle(500);
    failures +=
        window->grab().save(QDir(outdir).filePath(QStringLiteral("grips_sign_armed.png"))) ? 0 : 1;
    // Pressed and released where the pointer already rests, so the sign lands where the previous
    // picture showed its outline.
    send(single, QEvent::MouseButtonPress, pointer, Qt::LeftButton, Qt::LeftButton);
    send(single, QEvent::MouseButtonRelease, pointer, Qt::LeftButton, Qt::NoButton);
    view->updateViews(true, true);
    settle(500);
    failures += window->grab().save(QDir(outdir).filePath(QStringLiteral("grips_sign_clicked.png")))
                    ? 0
                    : 1;
  } else {
    ++failures;
  }
  ZuPDFImageTool::setFileChooser(nullptr);
  // The document was changed: closed without the save question.
  mainWidget->closeWithoutQuestions();
  // The window goes first. Deletions put off with deleteLater are then carried out by hand, as no
  // event loop runs here any more, and only after that is the application object destroyed.
  window.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  app.reset();
  return failures;
}
