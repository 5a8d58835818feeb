// Form design through a shown document view wired the way start-up wires it: the six
// form-field tools, the field interactable, the properties side menu with its undo steps,
// saving and reading the fields back through the layer, qpdf, poppler and MuPDF.

#include "fpdf_doc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <QTreeWidget>
#include "appcommands/zuformfieldcommands.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "filetools/zupdfsecuritycheckwidgets.h"
#include "forms/zupdfdocumentviewformfield.h"
#include "interaction/zupdfacroformfieldinteractable.h"
#include "interaction/zupdfacroformfieldtool.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdfinteractionparts.h"
#include "interaction/zupdftool.h"
#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdfacroformfieldidmarking.h"
#include "model/zupdfacroformfieldrecord.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfformfieldselectionwidget.h"
#include "panels/zupdfformfieldssidemenu.h"
#include "panels/zupdfsidepanels.h"
#include "pdf/annot/fpdf_zu_field_calc.h"
#include "services/zusettings.h"
#include "tests/common/enginelock.h"
#include "tests/qpdf/testpdf.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"

using testengine::locked;

namespace H = ZuPDFAcroFormFieldHelper;
namespace S = ZuPDFViewCoordSpace;

namespace {

// Presses OK on every message box that shows and remembers its title.
class MessageCatcher : public QObject {
 public:
  // Polls every 20 ms, because a message box runs its own event loop and the call that opened it
  // returns only after it is answered. The catcher must therefore exist before that call. With
  // this as the context object, the polling ends with the catcher.
  MessageCatcher() {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<ZuMessageBox*>(w);
        if (box && box->isVisible() && box->button(ZuMessageBox::Ok)) {
          titles.append(box->windowTitle());
          box->button(ZuMessageBox::Ok)->click();
        }
      }
    });
    m_timer.start(20);
  }
  QStringList titles;

 private:
  QTimer m_timer;
};

// Runs each test on a shown view with a fresh two-page PDF. Tests act by sending mouse and key
// events to the single view or by calling the properties panel, then read the result back from the
// engine through widgets(), rectOf() and the field records. A field handle is good for as long as
// its field exists; a field made again by undo or redo is found by listing the fields again or by
// its id.
class FormDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuPDFViewServices::setSettings(&m_settings);
    m_settings.setValue(QStringLiteral("view/render_async"), false);
    // Document scripts run without asking (the keystroke and calculate scripts drawn here).
    m_settings.setValue(QStringLiteral("security/javascript"), 1);
    m_settings.setValue(QStringLiteral("view/default_zoom"), 0);
    m_settings.setValue(QStringLiteral("view/default_view_mode"), 1);
    m_settings.setValue(
        QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
    ZuInstallInteractionParts();
    ZuInstallSidePanels();
    ZuPDFDocumentViewFormField::installRecreation();
    ZuFormFieldCommands::install();
    ZuPDFActionSecurityCheckWidget::registerWithDocumentView();
    m_path = m_dir.filePath(QStringLiteral("form.pdf"));
    ASSERT_TRUE(writeTestPdf(m_path, 2));
    open(m_path);
  }
  void TearDown() override {
    // The view goes first, while the settings and the registered parts it uses still exist. After
    // that the global registrations are emptied, so the next test installs them into an empty
    // registry.
    m_view.reset();
    ZuPDFDocumentViewParts::instance() = ZuPDFDocumentViewParts();
    ZuPDFViewServices::setSettings(nullptr);
    // An answer set by a test refers to that test's local variables, so it must not stay set.
    ZuPDFAcroFormFieldSelectionWidget::setAnswerForTests(nullptr);
  }

  // Used for the first document and again for a saved one. The old view is destroyed before the
  // new file is read, so handles taken from it can't be used after this call. A failed assertion
  // leaves only this method, not the test that called it.
  void open(const QString& p_path) {
    m_view.reset();
    auto* document = new ZuPDFDocument(p_path, QString(), new ZuPDFDocumentViewFormField);
    ASSERT_EQ(document->status(), ZuPDFDocument::Loaded);
    m_view = std::make_unique<ZuPDFDocumentView>(nullptr, document, &m_root);
    m_view->setActive(true);
    m_view->resize(1100, 900);
    m_view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->afterFirstShown();
    // A fixed zoom and scroll position put the fields in the visible part, where events can reach
    // them, and make the pixel rounding the same for each run.
    single()->changeZoom(3, 1.0, nullptr, false);
    single()->setScrollPosition(QPointF(0, 0));
    QCoreApplication::processEvents();
  }

  ZuPDFDocumentSingleView* single() const { return m_view->activeSingleView(); }
  FPDF_DOCUMENT handle() const { return m_view->pdfDocument()->handle(); }
  ZuPDFToolManager* tools() const { return qobject_cast<ZuPDFToolManager*>(m_view->toolManager()); }
  ZuPDFInteractionManager* interaction() const {
    return qobject_cast<ZuPDFInteractionManager*>(m_view->interactionManager());
  }
  ZuPDFAcroFormFieldPropertiesSideMenu* properties() const {
    auto* stack = qobject_cast<QStackedWidget*>(m_view->sidePanel(true, QStringLiteral("props")));
    if (!stack)
      return nullptr;
    for (int i = 0; i < stack->count(); ++i)
      if (auto* panel = qobject_cast<ZuPDFAcroFormFieldPropertiesSideMenu*>(stack->widget(i)))
        return panel;
    return nullptr;
  }
  int history() const { return m_view->undoRedoHistory()->entries().size(); }

  // Maps a point of a page in PDF space to whole widget pixels. The rounding moves a point by up
  // to half a pixel, which is why drawn and dragged positions are compared with a tolerance.
  // mapPoint() takes the page through a pointer, hence the local copy.
  QPoint at(int p_page, const QPointF& p_pdf) const {
    int page = p_page;
    return single()->mapPoint(p_pdf, S::PdfPage, S::Widget, &page).toPoint();
  }
  // sendEvent() delivers directly, so the effect is there when this returns, with no event loop
  // needed.
  void send(QEvent::Type p_type,
            const QPoint& p_pos,
            Qt::MouseButton p_button,
            Qt::MouseButtons p_buttons,
            Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
    QMouseEvent event(p_type, p_pos, single()->mapToGlobal(p_pos), p_button, p_buttons,
                      p_modifiers);
    QCoreApplication::sendEvent(single(), &event);
  }
  // Moves to the start without a button first, so that the view knows what is under the mouse
  // before the press. Four moves follow: a drag of 30 pixels passes 8, 15, 23 and 30, so the last
  // one lands exactly on p_to. The release carries no modifiers; Shift and Ctrl act through the
  // press and the moves.
  void drag(const QPoint& p_from,
            const QPoint& p_to,
            Qt::KeyboardModifiers p_modifiers = Qt::NoModifier) {
    send(QEvent::MouseMove, p_from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, p_from, Qt::LeftButton, Qt::LeftButton, p_modifiers);
    for (int step = 1; step <= 4; ++step)
      send(QEvent::MouseMove, p_from + (p_to - p_from) * step / 4, Qt::NoButton, Qt::LeftButton,
           p_modifiers);
    send(QEvent::MouseButtonRelease, p_to, Qt::LeftButton, Qt::NoButton);
  }
  void undo(int p_times = 1) {
    for (int i = 0; i < p_times; ++i)
      m_view->undo();
  }
  void redo(int p_times = 1) {
    for (int i = 0; i < p_times; ++i)
      m_view->redo();
  }
  QList<FPDF_ZU_ACROFORM_FIELD> widgets(int p_page = 0) const {
    QList<FPDF_ZU_ACROFORM_FIELD> list;
    for (const H::WidgetRef& ref : locked([&] { return H::allWidgets(handle(), 2); }))
      if (ref.pageIndex == p_page)
        list.append(ref.widget);
    return list;
  }
  static QRectF rectOf(FPDF_ZU_ACROFORM_FIELD p_widget) {
    ZuEngineLock lock;
    FS_RECTF r{};
    locked([&] { return FPDFField_GetRect(p_widget, &r); });
    // PDF space grows upwards, so QRectF's top() is the lower edge here and bottom() the upper
    // one; width, height and centre are the usual ones.
    return QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)).normalized();
  }
  // Draws a field with the tool of |p_kind| over the rectangle (PDF space of page 0).
  FPDF_ZU_ACROFORM_FIELD draw(int p_kind, const QRectF& p_rect) {
    const int tool = ZuPDFAcroFormFieldTool::toolIdOfKind(p_kind);
    m_view->setActiveTool(tool);
    EXPECT_EQ(tools()->activeToolId(), tool);
    // The tool doesn't hand back what it made, so the new field is the one that wasn't in the list
    // before.
    const QList<FPDF_ZU_ACROFORM_FIELD> before = widgets();
    // The rectangles are given with negative height, so topLeft() is the corner with the larger y,
    // and the drag goes down and to the right on the page.
    drag(at(0, p_rect.topLeft()), at(0, p_rect.bottomRight()));
    const QList<FPDF_ZU_ACROFORM_FIELD> after = widgets();
    for (FPDF_ZU_ACROFORM_FIELD w : after)
      if (!before.contains(w))
        return w;
    return nullptr;
  }

  QTemporaryDir m_dir;
  QString m_path;
  ZuSettings m_settings;
  // Handed to the view as a pointer, so it is declared before m_view and outlives it.
  ZuCommandManager m_root{nullptr};
  std::unique_ptr<ZuPDFDocumentView> m_view;
};

struct Edit {
  int kind;
  QRectF rect;
  QString name;
};

// What the test writes into the field of each kind.
ZuPDFAcroFormFieldRecord edited(ZuPDFAcroFormFieldRecord r, const Edit& p_edit) {
  // Starts from the record the editors show, so properties not set here keep their current value
  // and the later comparison covers them too.
  r.name = p_edit.name;
  r.hasAlternateName = true;
  r.alternateName = QStringLiteral("Tip of ") + p_edit.name;
  r.required = true;
  r.readOnly = p_edit.kind == 1;
  r.fontSize = 11;
  r.textColor = QColor(200, 0, 0);
  r.borderColor = QColor(0, 0, 255);
  r.backgroundColor = QColor(255, 255, 200);
  r.borderWidth = 2;
  r.alignment = p_edit.kind == 6 ? 2 : 1;
  if (p_edit.kind == 1)
    r.caption = QStringLiteral("Press");
  if (p_edit.kind == 2 || p_edit.kind == 3)
    r.exportValue = p_edit.kind == 2 ? QStringLiteral("Agreed") : QStringLiteral("Choice1");
  // Apple is both default and selected, and Plum has a null export value, so choices with and
  // without one go through saving.
  if (p_edit.kind == 4 || p_edit.kind == 5)
    r.entries = {H::ChoiceEntry(true, true, QStringLiteral("Apple"), QStringLiteral("a")),
                 H::ChoiceEntry(false, false, QStringLiteral("Pear"), QStringLiteral("p")),
                 H::ChoiceEntry(false, false, QStringLiteral("Plum"), QString())};
  if (p_edit.kind == 6) {
    r.maxLen = 8;
    r.defaultText = QStringLiteral("42");
    // The calculate script gives 42 whatever is typed, so a value of 42 proves that it ran. The
    // keystroke and format scripts take two decimals, which is why 42.00 is accepted later as
    // well.
    r.scripts.insert(ZuPDFFieldTrigger::Calculate, QStringLiteral("event.value = 6 * 7;"));
    r.scripts.insert(ZuPDFFieldTrigger::KeyStroke,
                     QStringLiteral("AFNumber_Keystroke(2, 0, 0, 0, \"\", true);"));
    r.scripts.insert(ZuPDFFieldTrigger::Format,
                     QStringLiteral("AFNumber_Format(2, 0, 0, 0, \"\", true);"));
  }
  return r;
}

// The negative heights make each rectangle start at its upper edge: QRectF(50, 750, 100, -30) is
// dragged from (50, 750) to (150, 720). The order matters: the text field is last, so a single
// undo takes back its edit, and entries 0 and 5 are measured in the rendered page.
const Edit kEdits[] = {
    {1, QRectF(50, 750, 100, -30), QStringLiteral("Button")},
    {2, QRectF(50, 700, 20, -20), QStringLiteral("Agree")},
    {3, QRectF(100, 700, 20, -20), QStringLiteral("Group")},
    {4, QRectF(50, 650, 150, -25), QStringLiteral("Fruit")},
    {5, QRectF(250, 650, 150, -60), QStringLiteral("Fruits")},
    {6, QRectF(50, 550, 200, -25), QStringLiteral("Answer")},
};

// Standard output and error come back as one text. Callers that parse JSON from it depend on the
// program writing no warnings.
QString run(const QString& p_program, const QStringList& p_args, int* p_exit = nullptr) {
  QProcess process;
  process.start(p_program, p_args);
  process.waitForFinished(60000);
  if (p_exit)
    *p_exit = process.exitCode();
  return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

}  // namespace

// Draws, edits and checks the fields one after the other, then works on them together: undo and
// redo of the whole history, saving, reopening, and reading by the other programs. wanted holds
// what the engine returned after each edit and not what was asked for, so properties that a look
// doesn't keep, such as a font size for check boxes, don't count as losses later.
TEST_F(FormDesignTest, EveryKindIsDrawnEditedUndoneRedoneSavedAndReadBackEverywhere) {
  ZuPDFAcroFormFieldPropertiesSideMenu* panel = properties();
  ASSERT_TRUE(panel);
  QList<FPDF_ZU_ACROFORM_FIELD> made;
  QList<ZuPDFAcroFormFieldRecord> wanted;
  for (const Edit& e : kEdits) {
    FPDF_ZU_ACROFORM_FIELD widget = draw(e.kind, e.rect);
    ASSERT_TRUE(widget) << e.kind;
    EXPECT_EQ(locked([&] { return FPDFField_GetType(widget); }), e.kind);
    EXPECT_EQ(tools()->activeToolId(), ZuPDFToolId::HandEditor) << "the hand editor takes over";
    auto* current = qobject_cast<ZuPDFAcroFormFieldInteractable*>(interaction()->current().data());
    ASSERT_TRUE(current) << "the new field is selected";
    EXPECT_EQ(current->widget(), widget);
    EXPECT_EQ(current->grips().size(), 8);
    EXPECT_EQ(panel->holder()->widget, widget) << "its properties are shown";
    EXPECT_NEAR(rectOf(widget).width(), e.rect.width(), 1.5);
    if (e.kind == 2 || e.kind == 3) {
      // A new name of a check box or radio button moves it into the group of that name, an
      // Apply of its own: the editor locks the rest of the button's page until it is filled
      // again.
      ZuPDFAcroFormFieldRecord renamed = panel->editedRecord();
      renamed.name = e.name;
      panel->setEditedRecord(renamed);
      ASSERT_TRUE(panel->apply());
      EXPECT_EQ(locked([&] { return H::partialName(widget); }), e.name);
    }
    // Every property through the editors and Apply, one undo step.
    const int steps = history();
    // The record is fetched again after the rename, so that it describes the field in its new
    // group.
    const ZuPDFAcroFormFieldRecord want = edited(panel->editedRecord(), e);
    panel->setEditedRecord(want);
    ASSERT_TRUE(panel->apply()) << e.kind;
    EXPECT_EQ(history(), steps + 1);
    const ZuPDFAcroFormFieldRecord got = ZuPDFAcroFormFieldRecord::read(handle(), widget);
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.alternateName, want.alternateName);
    EXPECT_TRUE(got.required);
    // Check boxes and radio buttons in the simple look (which their new colours choose) have
    // no text to size.
    if (e.kind != 2 && e.kind != 3) {
      EXPECT_FLOAT_EQ(got.fontSize, 11);
    }
    EXPECT_EQ(got.borderColor, QColor(0, 0, 255)) << e.kind;
    EXPECT_EQ(got.backgroundColor, QColor(255, 255, 200));
    EXPECT_EQ(got.entries, want.entries);
    EXPECT_EQ(got.scripts, want.scripts);
    EXPECT_EQ(got.exportValue, want.exportValue);
    made.append(widget);
    wanted.append(got);
  }
  const int total = history();
  EXPECT_EQ(total, 14) << "one creation and one edit per field, a group name for the two buttons";

  // Undo every step, then redo every step: the fields come back with every property.
  undo(total);
  EXPECT_TRUE(widgets().isEmpty());
  redo(total);
  ASSERT_EQ(widgets().size(), 6);
  QList<ZuPDFAcroFormFieldRecord> back;
  for (FPDF_ZU_ACROFORM_FIELD w : widgets())
    back.append(ZuPDFAcroFormFieldRecord::read(handle(), w));
  // Fields made again by redo have new handles, so records are paired by name, which is unique
  // here.
  for (const ZuPDFAcroFormFieldRecord& want : wanted) {
    const auto it =
        std::find_if(back.begin(), back.end(), [&](const auto& r) { return r.name == want.name; });
    ASSERT_NE(it, back.end()) << want.name.toStdString();
    EXPECT_TRUE(*it == want) << want.name.toStdString();
  }
  // Undo the last edit only: the text field loses its scripts, redo brings them back.
  undo();
  // A single undo takes back the last entry, the edit of the text field, and leaves the field
  // itself in place.
  FPDF_ZU_ACROFORM_FIELD text = nullptr;
  for (FPDF_ZU_ACROFORM_FIELD w : widgets())
    if (locked([&] { return FPDFField_GetType(w); }) == 6)
      text = w;
  ASSERT_TRUE(text);
  EXPECT_TRUE(
      locked([&] { return H::triggerScript(text, ZuPDFFieldTrigger::Calculate); }).isEmpty());
  redo();
  EXPECT_EQ(locked([&] { return H::triggerScript(text, ZuPDFFieldTrigger::Calculate); }),
            QStringLiteral("event.value = 6 * 7;"));

  // Save, reopen, read back through the layer.
  const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
  ASSERT_EQ(m_view->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  open(saved);
  // open() has replaced the document, so the earlier handles are void and the fields are listed
  // anew.
  QList<FPDF_ZU_ACROFORM_FIELD> reopened = widgets();
  ASSERT_EQ(reopened.size(), 6);
  for (const ZuPDFAcroFormFieldRecord& want : wanted) {
    bool found = false;
    for (FPDF_ZU_ACROFORM_FIELD w : reopened) {
      const ZuPDFAcroFormFieldRecord r = ZuPDFAcroFormFieldRecord::read(handle(), w);
      if (r.name != want.name)
        continue;
      found = true;
      EXPECT_TRUE(r == want) << want.name.toStdString();
    }
    EXPECT_TRUE(found) << want.name.toStdString();
  }

  // qpdf: clean, and its JSON names every field with its entries.
  int exitCode = -1;
  // qpdf ends with a code other than 0 for warnings as well as for errors, so 0 means that it had
  // nothing to report.
  const QString check = run(QStringLiteral("qpdf"), {QStringLiteral("--check"), saved}, &exitCode);
  EXPECT_EQ(exitCode, 0) << check.toStdString();
  const QString json = run(QStringLiteral("qpdf"), {QStringLiteral("--json"),
                                                    QStringLiteral("--json-key=acroform"), saved});
  const QJsonObject form =
      QJsonDocument::fromJson(json.toUtf8()).object().value("acroform").toObject();
  QStringList names;
  QMap<QString, QJsonObject> byName;
  for (const QJsonValue& field : form.value("fields").toArray()) {
    const QString name = field.toObject().value("fullname").toString();
    names.append(name);
    byName.insert(name, field.toObject());
  }
  for (const Edit& e : kEdits)
    EXPECT_TRUE(names.contains(e.name))
        << e.name.toStdString() << " in " << json.left(400).toStdString();
  EXPECT_EQ(byName.value("Answer").value("alternativename").toString(),
            QStringLiteral("Tip of Answer"));
  // qpdf's field summary lists only options without export values; the object itself has them.
  const QString fruit =
      byName.value("Fruit").value("object").toString().section(QLatin1Char(' '), 0, 0);
  // The reference "12 0 R" was cut at the first space to "12", the object number that
  // --show-object takes.
  const QString object =
      run(QStringLiteral("qpdf"), {QStringLiteral("--show-object=") + fruit, saved});
  for (const char* option : {"(Apple)", "(Pear)", "(Plum)", "/Opt", "(a)", "(p)"})
    EXPECT_TRUE(object.contains(QLatin1String(option))) << option << " in " << object.toStdString();
  EXPECT_EQ(byName.value("Answer").value("fieldflags").toInt() & 2, 2) << "required";
  EXPECT_EQ(byName.value("Answer").value("quadding").toInt(), 2);
  EXPECT_EQ(
      byName.value("Agree").value("annotation").toObject().value("appearancestate").toString(),
      QStringLiteral("/Off"));

  // The engine's form environment fills the text field; poppler and MuPDF render the file.
  {
    ZuEngineLock lock;
    FPDF_ZU_ACROFORM_FIELD answer = nullptr;
    for (FPDF_ZU_ACROFORM_FIELD w : reopened)
      if (locked([&] { return FPDFField_GetType(w); }) == 6)
        answer = w;
    ASSERT_TRUE(answer);
    // A calculate script runs on changes to the form only for fields in the calculation order, so
    // setting the script must also have entered the field there, and saving must have kept it.
    EXPECT_TRUE(locked([&] { return FPDFField_IsInCalculationOrder(handle(), answer); }));
  }
  // Typing into the reopened text field through the form environment: the keystroke
  // script lets digits through, the calculate script (in the calculation order) sets 42.
  {
    FPDF_ZU_ACROFORM_FIELD answer = nullptr;
    for (FPDF_ZU_ACROFORM_FIELD w : widgets())
      if (locked([&] { return FPDFField_GetType(w); }) == 6)
        answer = w;
    ASSERT_TRUE(answer);
    // The FORM_ calls go straight to the engine, so the lock is held around them and given back
    // before the view is used again.
    ZuEngineLock lock;
    FPDF_FORMHANDLE formHandle = m_view->pdfDocument()->formField()->formHandle();
    QSharedPointer<ZuPDFPage> page = m_view->pdfDocument()->page(0);
    ASSERT_TRUE(formHandle && page);
    const QPointF inside = rectOf(answer).center();
    // The click gives the field the focus; without it the characters would go nowhere. Coordinates
    // are in page space here, so the view's mapping is not needed.
    FORM_OnLButtonDown(formHandle, page->handle(), 0, inside.x(), inside.y());
    FORM_OnLButtonUp(formHandle, page->handle(), 0, inside.x(), inside.y());
    for (char c : {'1', '2'})
      FORM_OnChar(formHandle, page->handle(), c, 0);
    // Losing the focus commits the typed text and runs the calculate script: 12 was typed, yet 42
    // is stored, or 42.00 if the format is applied to the value.
    FORM_ForceToKillFocus(formHandle);
    const QString value = locked([&] { return H::textValue(answer); });
    EXPECT_TRUE(value == QLatin1String("42") || value == QLatin1String("42.00"))
        << value.toStdString();
    lock.unlock();
    // A press on the field in the view reaches the formHandle environment through the hand tool.
    m_view->setActiveTool(ZuPDFToolId::Hand);
    const QPoint p = at(0, rectOf(answer).center());
    QMouseEvent press(QEvent::MouseButtonPress, p, single()->mapToGlobal(p), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A QMouseEvent starts out accepted, so it is set to ignored first; isAccepted() then shows
    // whether the handler took it.
    press.ignore();
    ASSERT_TRUE(m_view->activeToolHandler());
    m_view->activeToolHandler()->mousePress(single(), &press);
    EXPECT_TRUE(press.isAccepted()) << "the field takes the press, the hand does not pan";
    QMouseEvent release(QEvent::MouseButtonRelease, p, single()->mapToGlobal(p), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    release.ignore();
    m_view->activeToolHandler()->mouseRelease(single(), &release);
  }
  // A name stem without extension: pdftoppm adds "-1.png" for the page.
  const QString png = m_dir.filePath(QStringLiteral("page"));
  run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
       QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), saved, png},
      &exitCode);
  EXPECT_EQ(exitCode, 0);
  // Poppler draws the fields' appearances: the button's face and the fields' borders leave
  // coloured pixels where the page is otherwise white.
  const QImage popplerPage(png + QStringLiteral("-1.png"));
  ASSERT_FALSE(popplerPage.isNull());
  // Pixels per point on a page 612 by 792 points. At 40 dpi the picture is 340 pixels wide, which
  // gives about 0.556.
  const double scale = popplerPage.width() / 612.0;
  // Counts pixels that aren't nearly white. PDF y runs upwards and image y downwards, so y is
  // taken from 792: the button, between 720 and 750, covers rows of about 23 to 40 and columns of
  // about 27 to 83. Positions outside the picture are skipped.
  auto inked = [&](const QRectF& p_rect) {
    const QRectF r = p_rect.normalized();
    int count = 0;
    for (int y = int((792 - r.bottom()) * scale); y < int((792 - r.top()) * scale); ++y)
      for (int x = int(r.left() * scale); x < int(r.right() * scale); ++x)
        if (popplerPage.valid(x, y) && QColor(popplerPage.pixel(x, y)).lightness() < 250)
          ++count;
    return count;
  };
  EXPECT_GT(inked(kEdits[0].rect), 10) << "the button";
  EXPECT_GT(inked(kEdits[5].rect), 10) << "the text field";
  const QString mutool = run(
      QStringLiteral("mutool"),
      {QStringLiteral("show"), saved, QStringLiteral("trailer/Root/AcroForm/Fields")}, &exitCode);
  EXPECT_EQ(exitCode, 0) << mutool.toStdString();
  // mutool prints the array's references as "12 0 R", so each " R" is one top-level field.
  EXPECT_EQ(mutool.count(QStringLiteral(" R")), 6) << mutool.toStdString();
  run(QStringLiteral("mutool"),
      {QStringLiteral("draw"), QStringLiteral("-o"), png + QStringLiteral("-mu.png"),
       QStringLiteral("-r"), QStringLiteral("40"), saved, QStringLiteral("1")},
      &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(QFile::exists(png + QStringLiteral("-mu.png")));
}

TEST_F(FormDesignTest, BadNamesAreRefusedWithTheirMessageAndAClashGetsASuffix) {
  ZuPDFAcroFormFieldPropertiesSideMenu* panel = properties();
  ASSERT_TRUE(panel);
  FPDF_ZU_ACROFORM_FIELD first = draw(6, QRectF(50, 750, 100, -20));
  ZuPDFAcroFormFieldRecord r = panel->editedRecord();
  r.name = QStringLiteral("Taken");
  panel->setEditedRecord(r);
  ASSERT_TRUE(panel->apply());
  FPDF_ZU_ACROFORM_FIELD second = draw(6, QRectF(50, 650, 100, -20));
  ASSERT_TRUE(first && second);
  const QString original = locked([&] { return H::partialName(second); });
  const int steps = history();
  struct Case {
    QString name;
    bool refused;
  };
  // A full stop separates the parts of a fully qualified field name, so a partial name must not
  // contain one.
  const Case cases[] = {{QString(), true}, {QStringLiteral("a.b"), true}};
  for (const Case& c : cases) {
    // Created before apply(), which waits for its message box, and anew for each case, so the
    // titles are those of this case.
    MessageCatcher catcher;
    ZuPDFAcroFormFieldRecord edit = panel->editedRecord();
    edit.name = c.name;
    panel->setEditedRecord(edit);
    EXPECT_FALSE(panel->apply()) << c.name.toStdString();
    EXPECT_EQ(catcher.titles, QStringList{QStringLiteral("Error")});
    EXPECT_EQ(locked([&] { return H::partialName(second); }), original) << "nothing changed";
    EXPECT_EQ(history(), steps);
  }
  // A name a sibling has: the layer makes it unique.
  ZuPDFAcroFormFieldRecord edit = panel->editedRecord();
  edit.name = QStringLiteral("Taken");
  panel->setEditedRecord(edit);
  EXPECT_TRUE(panel->apply());
  // The clash is settled on the field being renamed: Taken becomes Taken1 and the first field
  // keeps its name.
  EXPECT_EQ(locked([&] { return H::partialName(second); }), QStringLiteral("Taken1"));
  EXPECT_EQ(locked([&] { return H::partialName(first); }), QStringLiteral("Taken"));
}

TEST_F(FormDesignTest, HandlesResizeWithAndWithoutRatioAndMovingAndDeletingUndo) {
  FPDF_ZU_ACROFORM_FIELD widget = draw(6, QRectF(100, 700, 100, -50));
  ASSERT_TRUE(widget);
  const QRectF start = rectOf(widget);
  auto* current = qobject_cast<ZuPDFAcroFormFieldInteractable*>(interaction()->current().data());
  ASSERT_TRUE(current);
  // Drag the high right corner (handle 4) outwards with Shift: a square.
  const int steps = history();
  // 40 to the right and 10 up would give 140 by 60; with Shift the two sides have to come out
  // equal.
  drag(at(0, current->grips()[4].position), at(0, current->grips()[4].position + QPointF(40, 10)),
       Qt::ShiftModifier);
  QRectF r = rectOf(widget);
  EXPECT_NEAR(r.width(), r.height(), 1.5) << "Shift makes it square";
  EXPECT_EQ(history(), steps + 1);
  undo();
  EXPECT_NEAR(rectOf(widget).width(), start.width(), 0.5);
  // Ctrl on the right edge keeps the ratio 2:1.
  current = qobject_cast<ZuPDFAcroFormFieldInteractable*>(interaction()->current().data());
  ASSERT_TRUE(current);
  // Undo changed the rectangle, so the grips are laid out again before their positions are read.
  current->layoutHandles();
  // The width goes from 100 to about 200, so the height must follow from 50 to about 100.
  drag(at(0, current->grips()[3].position), at(0, current->grips()[3].position + QPointF(100, 0)),
       Qt::ControlModifier);
  r = rectOf(widget);
  EXPECT_NEAR(r.width() / r.height(), 2.0, 0.1);
  undo();
  // Move the body by (30, -20).
  const QPointF centre = rectOf(widget).center();
  drag(at(0, centre), at(0, centre + QPointF(30, -20)));
  r = rectOf(widget);
  EXPECT_NEAR(r.center().x(), centre.x() + 30, 1.5);
  EXPECT_NEAR(r.center().y(), centre.y() - 20, 1.5);
  undo();
  EXPECT_NEAR(rectOf(widget).center().x(), centre.x(), 0.5);
  // Delete: gone, undo puts it back with its id, redo takes it out again.
  const int id = ZuPDFAcroformFieldIdMarking().idOf(widget);
  // The id outlives the field: the field made again by undo may have a new handle but has the same
  // id, and this is how later steps find it.
  ASSERT_GE(id, 0);
  send(QEvent::MouseMove, at(0, centre), Qt::NoButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, at(0, centre), Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, at(0, centre), Qt::LeftButton, Qt::NoButton);
  current = qobject_cast<ZuPDFAcroFormFieldInteractable*>(interaction()->current().data());
  ASSERT_TRUE(current);
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(single(), &del);
  EXPECT_TRUE(widgets().isEmpty());
  undo();
  ASSERT_EQ(widgets().size(), 1);
  EXPECT_EQ(ZuPDFAcroformFieldIdMarking().idOf(widgets().first()), id);
  redo();
  EXPECT_TRUE(widgets().isEmpty());
  // Undo the deletion and the creation: nothing left; redo both.
  undo(2);
  EXPECT_TRUE(widgets().isEmpty());
  // One redo repeats the creation; the deletion after it stays undone, so one field is left.
  redo(1);
  EXPECT_EQ(widgets().size(), 1);
}

TEST(FormFieldHelperTest, ChoiceEntryStreamAndMarks) {
  struct Case {
    H::ChoiceEntry entry;
    QByteArray bytes;
  };
  // The first byte holds the flags, 03 when both are set. Each string follows as a four-byte
  // length and its UTF-8 bytes: 00000002 c3a4 is ä, 00000001 78 is x. A null string has the length
  // ffffffff and no bytes.
  const Case cases[] = {
      {H::ChoiceEntry(false, false, QString(), QString(QLatin1String(""))),
       QByteArray::fromHex("00ffffffff00000000")},
      {H::ChoiceEntry(true, true, QStringLiteral("ä"), QStringLiteral("x")),
       QByteArray::fromHex("0300000002c3a40000000178")},
  };
  for (const Case& c : cases) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The version is fixed, so the expected bytes don't change with Qt's default.
    out.setVersion(19);
    locked([&] { return H::writeChoiceEntry(c.entry, out); });
    EXPECT_EQ(bytes.toHex(), c.bytes.toHex());
    // Reads the expected bytes and not the ones just written, so a mistake made in both directions
    // can't cancel itself out.
    QDataStream in(c.bytes);
    H::ChoiceEntry back;
    locked([&] { return H::readChoiceEntry(back, in); });
    // QString's comparison treats null and empty as equal, so null is checked separately.
    EXPECT_EQ(back.text.isNull(), c.entry.text.isNull());
    EXPECT_TRUE(back == c.entry);
  }
  // The flag byte 80 has neither of the two low bits set, and two null strings follow. The entry
  // starts with both flags true, so they must be cleared and not merely left alone.
  QDataStream odd(QByteArray::fromHex("80ffffffffffffffff"));
  H::ChoiceEntry neither(true, true, QStringLiteral("x"), QStringLiteral("y"));
  locked([&] { return H::readChoiceEntry(neither, odd); });
  EXPECT_FALSE(neither.isDefault || neither.isSelected);
  // The constructor takes default before selected: a and c are selected, b and d are default. The
  // first of each kind is kept, so a stays selected and b stays default.
  QList<H::ChoiceEntry> list = {
      H::ChoiceEntry(false, true, "a", ""), H::ChoiceEntry(true, false, "b", ""),
      H::ChoiceEntry(false, true, "c", ""), H::ChoiceEntry(true, false, "d", "")};
  locked([&] { return H::keepFirstDefaultAndSelected(list); });
  EXPECT_TRUE(list[1].isDefault && !list[3].isDefault);
  EXPECT_TRUE(list[0].isSelected && !list[2].isSelected);
}

namespace {
// The /T and /V pairs of an FDF file as qpdf reads it (FDF is PDF syntax).
QMap<QString, QString> fdfValues(const QString& p_path) {
  // No PDF header and no cross-reference table: qpdf warns on stderr and reads it anyway.
  QProcess qpdf;
  // Version 1 of the JSON gives strings without the "u:" mark, so names and values can be compared
  // directly.
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=1"), QStringLiteral("--json-key=objects"), p_path});
  qpdf.waitForFinished(60000);
  // Standard error is left out, because qpdf's warnings would spoil the JSON.
  const QString json = QString::fromUtf8(qpdf.readAllStandardOutput());
  const QJsonObject objects =
      QJsonDocument::fromJson(json.toUtf8()).object().value("objects").toObject();
  QMap<QString, QString> values;
  std::function<void(const QJsonValue&)> visit = [&](const QJsonValue& p_value) {
    if (p_value.isArray()) {
      for (const QJsonValue& item : p_value.toArray())
        visit(item);
      return;
    }
    if (!p_value.isObject())
      return;
    const QJsonObject dict = p_value.toObject();
    // Fields may be nested in dictionaries and arrays, so the whole value is searched. References
    // appear as plain strings, so the walk stops at them and can't run in circles.
    if (dict.contains("/T") && dict.contains("/V"))
      values.insert(dict.value("/T").toString(), dict.value("/V").toString());
    for (const QJsonValue& item : dict)
      visit(item);
  };
  for (const QJsonValue& object : objects)
    visit(object);
  return values;
}
}  // namespace

TEST_F(FormDesignTest, ExportWritesAllOrTheChosenFieldsAsFdfAndResetAndHighlightWork) {
  FPDF_ZU_ACROFORM_FIELD name = draw(6, QRectF(50, 750, 150, -20));
  FPDF_ZU_ACROFORM_FIELD city = draw(6, QRectF(50, 700, 150, -20));
  ASSERT_TRUE(name && city);
  ZuPDFAcroFormFieldPropertiesSideMenu* panel = properties();
  for (auto pair :
       {qMakePair(name, QStringLiteral("Name")), qMakePair(city, QStringLiteral("City"))}) {
    // After two drawings the panel shows the second field, so each field is shown in turn before
    // its record is read.
    panel->showField(pair.first, 0);
    ZuPDFAcroFormFieldRecord r = panel->editedRecord();
    r.name = pair.second;
    r.textValue =
        pair.second == QLatin1String("Name") ? QStringLiteral("Zoë") : QStringLiteral("Lyon");
    // Old and new record go in together. This writes to the document without the panel's Apply,
    // and the form handler is made again below before the commands use it.
    ZuPDFAcroFormFieldRecord::apply(handle(), pair.first, panel->editedRecord(), r);
  }
  m_view->recreateFormFieldHandler();
  m_view->setActiveTool(ZuPDFToolId::Hand);
  ZuCommandManager* commands = m_view->commandManager();
  QString target;
  // Captures target by reference: setting the variable before each command chooses where the next
  // export goes. The suggested name is derived from form.pdf, the file made in SetUp().
  ZuFormFieldsExportCommand::saveDialog() = [&](QWidget*, const QString&, const QString& p_name,
                                                const QString& p_filter) {
    EXPECT_TRUE(p_name.endsWith(QLatin1String("form.fdf"))) << p_name.toStdString();
    EXPECT_EQ(p_filter, QStringLiteral("FDF Files (*.fdf)"));
    return target;
  };
  target = m_dir.filePath(QStringLiteral("all.fdf"));
  EXPECT_EQ(commands->executeCommand(ZuCommandIds::formFieldsExport(0), nullptr),
            ZuCommandResult::Done);
  QMap<QString, QString> values = fdfValues(target);
  QFile fdf(target);
  ASSERT_TRUE(fdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = fdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%FDF")) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains("(Zo\xeb)")) << "PDFDocEncoding byte for byte";
  EXPECT_EQ(values.value("Name"), QStringLiteral("Zoë")) << bytes.toStdString();
  EXPECT_EQ(values.value("City"), QStringLiteral("Lyon"));
  // The chosen set: only the city.
  ZuPDFAcroFormFieldSelectionWidget::setAnswerForTests(
      [&](ZuPDFAcroFormFieldSelectionWidget* p_widget) {
        ZuPDFAcroFormFieldSelection chosen;
        chosen.useSelection = true;
        chosen.widgets = {city};
        p_widget->setSelection(chosen);
        EXPECT_EQ(p_widget->selection().widgets, chosen.widgets);
        return ZuPDFAcroFormFieldSelectionWidget::Result{false, p_widget->selection()};
      });
  target = m_dir.filePath(QStringLiteral("chosen.fdf"));
  EXPECT_EQ(commands->executeCommand(ZuCommandIds::formFieldsExport(1), nullptr),
            ZuCommandResult::Done);
  values = fdfValues(target);
  EXPECT_EQ(values.keys(), QStringList{QStringLiteral("City")});
  // Cancelling the choice writes nothing.
  ZuPDFAcroFormFieldSelectionWidget::setAnswerForTests([](ZuPDFAcroFormFieldSelectionWidget*) {
    return ZuPDFAcroFormFieldSelectionWidget::Result{};
  });
  target = m_dir.filePath(QStringLiteral("none.fdf"));
  // Cancelling is not an error, so the command still reports Done; the missing file is the proof.
  EXPECT_EQ(commands->executeCommand(ZuCommandIds::formFieldsExport(1), nullptr),
            ZuCommandResult::Done);
  EXPECT_FALSE(QFile::exists(target));
  // Reset all: the values go back to their (empty) defaults.
  EXPECT_EQ(commands->executeCommand(ZuCommandIds::formFieldsReset(0), nullptr),
            ZuCommandResult::Done);
  EXPECT_TRUE(locked([&] { return H::textValue(name); }).isEmpty());
  // Highlight switch follows the form environment.
  ZuPDFViewFormEnvironment* environment = m_view->formFieldHandler();
  ASSERT_TRUE(environment);
  const bool before = environment->highlightFields();
  EXPECT_EQ(commands->executeCommand(ZuCommandIds::FormFieldsHighlightSwitch, nullptr),
            ZuCommandResult::Done);
  // The handler is asked for again, because the switch may have put a new one in place.
  EXPECT_NE(m_view->formFieldHandler()->highlightFields(), before);
}

TEST(FormFieldCommandsTest, DefaultFdfNames) {
  struct Case {
    QString path, title, want;
  } cases[] = {{"/d/Form.PDF", "Form", "/d/Form.fdf"},
               {"", "New document", "New document.fdf"},
               {"/d/a.pdf", "a", "/d/a.fdf"}};
  for (const Case& c : cases)
    EXPECT_EQ(ZuFormFieldsExportCommand::defaultFileName(c.path, c.title), c.want);
}

TEST_F(FormDesignTest, TheFieldsPanelListsFieldsAndChoosingOneSelectsItAndShowsItsProperties) {
  FPDF_ZU_ACROFORM_FIELD text = draw(6, QRectF(50, 750, 150, -20));
  FPDF_ZU_ACROFORM_FIELD radio = draw(3, QRectF(50, 700, 20, -20));
  ASSERT_TRUE(text && radio);
  auto* fields =
      dynamic_cast<ZuPDFFormFieldsSideMenu*>(m_view->sidePanel(false, QStringLiteral("acroform")));
  ASSERT_TRUE(fields);
  // Rebuilds at once, so the test doesn't have to wait for the panel to notice the new fields.
  fields->rebuild();
  QTreeWidget* tree = fields->treeWidget();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  // Rows are in the order the fields were drawn: the text field is child 0, the radio group child
  // 1.
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(1)->childCount(), 1) << "a radio group lists its button";
  // The radio button is still selected from drawing; clearing this shows that the selection seen
  // below comes from the list.
  interaction()->clearSelection();
  tree->setCurrentItem(root->child(0));
  auto* current = qobject_cast<ZuPDFAcroFormFieldInteractable*>(interaction()->current().data());
  ASSERT_TRUE(current);
  EXPECT_EQ(current->widget(), text);
  EXPECT_EQ(properties()->holder()->widget, text);
  tree->setCurrentItem(root);
  EXPECT_TRUE(properties()->holder()->formFlag) << "the form row shows the form";
  // Removing a field rebuilds the list.
  tree->setCurrentItem(root->child(0));
  current = qobject_cast<ZuPDFAcroFormFieldInteractable*>(interaction()->current().data());
  ASSERT_TRUE(current);
  current->onDeleteRequest();
  fields->rebuild();
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
}

// The commands are built by hand and run outside the history, so that their context and ids can be
// chosen freely.
TEST_F(FormDesignTest, UndoStepsWithoutTheirViewOrFieldDoNothing) {
  FPDF_ZU_ACROFORM_FIELD widget = draw(6, QRectF(50, 750, 150, -20));
  ASSERT_TRUE(widget);
  const int id = ZuPDFAcroformFieldIdMarking().idOf(widget);
  ASSERT_GE(id, 0);
  // FS_RECTF lists left, top, right, bottom, so this is 150 by 20 with top above bottom.
  const FS_RECTF rect{50, 750, 200, 730};
  ZuPDFAcroFormFieldCreateUndoRedoCmd create(0, id, 6, 0, rect);
  ZuUndoRedoContext empty;
  create.undo(empty);
  EXPECT_EQ(widgets().size(), 1) << "no view: nothing removed";
  ZuUndoRedoContext context = m_view->undoRedoContext();
  // The id is not one that a field here has; redo() must then leave the existing field in place.
  ZuPDFAcroFormFieldTransformUndoRedoCmd move(0, id + 100, rect, FS_RECTF{0, 100, 100, 0});
  move.redo(context);
  EXPECT_NEAR(rectOf(widget).left(), 50, 0.5) << "an unknown id finds nothing";
  // Redo, undo, redo of the creation: one field, with the same id each time.
  create.undo(context);
  EXPECT_TRUE(widgets().isEmpty());
  create.redo(context);
  ASSERT_EQ(widgets().size(), 1);
  EXPECT_EQ(ZuPDFAcroformFieldIdMarking().idOf(widgets().first()), id);
  move.redo(context);
  // Uses the id across the re-creation: the handle in widget is no longer the field's, yet the
  // command moves the new one from 50 to 60.
  ZuPDFAcroFormFieldTransformUndoRedoCmd known(0, id, rect, FS_RECTF{60, 700, 160, 680});
  known.redo(context);
  EXPECT_NEAR(rectOf(widgets().first()).left(), 60, 0.5)
      << "a later step finds the re-created field";
}

// Moving must change the rectangle alone; the colours are read back from the engine afterwards to
// prove it.
TEST_F(FormDesignTest, ColoursGivenToAFieldStayWhenItIsMovedAndComeBackWithUndo) {
  FPDF_ZU_ACROFORM_FIELD widget = draw(6, QRectF(100, 700, 120, -30));
  ASSERT_TRUE(widget);
  ZuPDFAcroFormFieldPropertiesSideMenu* panel = properties();
  ZuPDFAcroFormFieldRecord r = panel->editedRecord();
  const QColor oldBorder = r.borderColor;
  r.borderColor = QColor(0, 128, 0);
  r.backgroundColor = QColor(240, 240, 255);
  panel->setEditedRecord(r);
  ASSERT_TRUE(panel->apply());
  const QPointF centre = rectOf(widget).center();
  drag(at(0, centre), at(0, centre + QPointF(40, 0)));
  EXPECT_NEAR(rectOf(widget).center().x(), centre.x() + 40, 1.5);
  ZuPDFAcroFormFieldRecord moved = ZuPDFAcroFormFieldRecord::read(handle(), widget);
  EXPECT_EQ(moved.borderColor, QColor(0, 128, 0));
  EXPECT_EQ(moved.backgroundColor, QColor(240, 240, 255));
  undo(2);
  ZuPDFAcroFormFieldRecord back = ZuPDFAcroFormFieldRecord::read(handle(), widget);
  EXPECT_EQ(back.borderColor, oldBorder);
  EXPECT_EQ(back.uiStyle, 1) << "undo brings the styled look back";
}
