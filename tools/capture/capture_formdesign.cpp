// Screenshots of form design in the main window, wired as at start-up: the properties side
// menu of a text field and of a radio group drawn with their tools, the actions editor and
// the choice-entries editor.
//   zu_capture_formdesign <output-dir>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>

#include "appcommands/zuformfieldcommands.h"
#include "forms/zupdfdocumentviewformfield.h"
#include "interaction/zupdfacroformfieldtool.h"
#include "interaction/zupdfinteractionparts.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfchoiceentrieseditor.h"
#include "panels/zupdfformfieldactionseditor.h"
#include <QListWidget>
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfsidepanels.h"
#include "tests/qpdf/testpdf.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Drives the main window with synthetic mouse input and photographs the result. main registers the
// tools, panels and commands first, then creates the window, which opens a generated PDF through a
// substituted command line. Each field is drawn with drag, its panel is fetched with propertiesOf,
// and an edited record is written back and applied before the grab. settle runs the event loop for
// at least the given time between steps, so that queued work and repaints are done before the next
// step. Two stand-alone editors are then shown and grabbed by themselves.
void settle(int p_ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < p_ms)
    QTest::qWait(20);
}

// Takes both points in PDF page coordinates on page index 0 and converts them to widget pixels
// before any event is sent, so the path stays fixed even if the view changes during the drag. The
// index is passed by address, so it is set back to 0 before the second conversion.
void drag(ZuPDFDocumentSingleView* p_single, const QPointF& p_from, const QPointF& p_to) {
  int page = 0;
  const QPoint a = p_single->mapPoint(p_from, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page).toPoint();
  page = 0;
  const QPoint b = p_single->mapPoint(p_to, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page).toPoint();
  auto send = [&](QEvent::Type p_type, const QPoint& p_pos, Qt::MouseButton p_button, Qt::MouseButtons p_buttons) {
    // The event can live on the stack because sendEvent delivers it synchronously and does not
    // take ownership.
    QMouseEvent event(p_type, p_pos, p_single->mapToGlobal(p_pos), p_button, p_buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(p_single, &event);
  };
  send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
  // Four equal steps, the last one ending exactly on b, where the button is released. For b - a =
  // (40, 20) the moves land at offsets (10, 5), (20, 10), (30, 15) and (40, 20).
  for (int i = 1; i <= 4; ++i)
    send(QEvent::MouseMove, a + (b - a) * i / 4, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
}

// Returns the first page of the "props" stack that is a form field properties menu. A missing
// stack ends the loop at once and gives null, as does a stack without such a page.
ZuPDFAcroFormFieldPropertiesSideMenu* propertiesOf(ZuPDFDocumentView* p_view) {
  auto* stack = qobject_cast<QStackedWidget*>(p_view->sidePanel(true, QStringLiteral("props")));
  for (int i = 0; stack && i < stack->count(); ++i)
    if (auto* panel = qobject_cast<ZuPDFAcroFormFieldPropertiesSideMenu*>(stack->widget(i)))
      return panel;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    QTextStream(stderr) << "usage: zu_capture_formdesign <output-dir>\n";
    return 2;
  }
  const QDir out(args.at(1));
  QDir().mkpath(out.path());
  if (!ZuPDFLibrary::instance()->start())
    return 3;
  ZuPDFDocumentView::installAsMainWidgetDocumentView();
  ZuInstallInteractionParts();
  ZuInstallSidePanels();
  ZuPDFDocumentViewFormField::installRecreation();
  ZuFormFieldCommands::install();
  const QString pdf = out.filePath(QStringLiteral("Form.pdf"));
  if (!writeTestPdf(pdf, 1))
    return 4;
  // The real arguments carry the output folder in second place, so a list with the PDF there is
  // handed to the main widget instead.
  const QStringList commandLine = {QCoreApplication::arguments().at(0), pdf};
  ZuMainWidgetServices::instance().rawCommandLineArguments = [commandLine] { return commandLine; };
  // Counts the pictures that could not be saved, from 0 to 4, and becomes the exit code if the run
  // gets to the end.
  int failures = 0;
  {
  // The inner block ends the lives of the window and both editors before the library is stopped.
  // The editors are declared later, so they are destroyed before the window.
  ZuCustomTitlebarWindow window;
  auto* mainWidget = new ZuMainWidget;
  window.setCentralWidget(mainWidget);
  window.resize(1280, 800);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window))
    return 5;
  settle(1500);
  auto* view = mainWidget->findChild<ZuPDFDocumentView*>();
  if (!view || !view->activeSingleView())
    return 6;
  view->recreateFormFieldHandler();
  ZuPDFDocumentSingleView* single = view->activeSingleView();

  view->setActiveTool(ZuPDFAcroFormFieldTool::toolIdOfKind(6));
  // PDF y grows upwards, so this runs from the top left to the bottom right corner and spans 228 x
  // 25 points.
  drag(single, QPointF(72, 720), QPointF(300, 695));
  settle(500);
  ZuPDFAcroFormFieldPropertiesSideMenu* panel = propertiesOf(view);
  if (!panel)
    return 7;
  // Starting from the panel's current record keeps the values that are not set here, such as the
  // field's position. The copy has no effect until it is set back and applied.
  ZuPDFAcroFormFieldRecord r = panel->editedRecord();
  r.name = QStringLiteral("CustomerName");
  r.hasAlternateName = true;
  r.alternateName = QStringLiteral("Your full name");
  r.required = true;
  r.maxLen = 40;
  r.fontSize = 11;
  panel->setEditedRecord(r);
  panel->apply();
  panel->tabs()->setCurrentIndex(0);
  settle(600);
  if (!window.grab().save(out.filePath(QStringLiteral("formdesign_props_text.png"))))
    ++failures;

  view->setActiveTool(ZuPDFAcroFormFieldTool::toolIdOfKind(3));
  drag(single, QPointF(72, 650), QPointF(90, 632));
  settle(500);
  // Read again after the second field is drawn; reusing the old copy would carry the text field's
  // values, such as its maximum length, into this one.
  r = panel->editedRecord();
  r.name = QStringLiteral("Payment");
  r.exportValue = QStringLiteral("Card");
  panel->setEditedRecord(r);
  panel->apply();
  panel->tabs()->setCurrentIndex(2);
  settle(600);
  if (!window.grab().save(out.filePath(QStringLiteral("formdesign_props_radio.png"))))
    ++failures;

  // Shown with show() rather than a blocking call, so main itself can select a row, grab the
  // editor and hide it again.
  ZuPDFFormFieldActionsEditor actions(&window, {{15, QStringLiteral("event.value = this.getField(\"A\").value * 2;")},
                                                {12, QStringLiteral("AFNumber_Keystroke(2, 0, 0, 0, \"\", true);")}});
  actions.show();
  actions.triggerList()->setCurrentRow(9);
  settle(500);
  if (!actions.grab().save(out.filePath(QStringLiteral("formdesign_actions_editor.png"))))
    ++failures;
  actions.hide();

  namespace H = ZuPDFAcroFormFieldHelper;
  ZuPDFChoiceEntriesEditor entries(&window,
                                   {H::ChoiceEntry(true, true, QStringLiteral("Apple"), QStringLiteral("a")),
                                    H::ChoiceEntry(false, false, QStringLiteral("Pear"), QStringLiteral("p")),
                                    H::ChoiceEntry(false, false, QStringLiteral("Plum"), QString())},
                                   false);
  entries.show();
  settle(500);
  if (!entries.grab().save(out.filePath(QStringLiteral("formdesign_choice_editor.png"))))
    ++failures;
  entries.hide();
  }
  // The window and its documents go before the engine stops.
  ZuPDFLibrary::instance()->stop();
  return failures;
}
