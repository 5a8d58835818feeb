// Form design in the main window as the program wires it: the properties side menu's look,
// check shape and captions, grouping check boxes and radio buttons by name, the radio flags
// and options, the question before a field made by another program is redrawn, the pages
// of the whole form and of a group, and the field selection's reference column. Every Apply
// is one undo step of one record per changed property; each is undone, redone, saved and
// read back through the layer and qpdf.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfacroformfieldchangerecorder.h"
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "fpdfview.h"
#include "interaction/zupdfacroformfieldtool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfformfieldselectionwidget.h"
#include "panels/zupdfformfieldssidemenu.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

namespace H = ZuPDFAcroFormFieldHelper;
namespace S = ZuPDFViewCoordSpace;
using Recorder = ZuPDFAcroformFieldChangeRecorder;

// Answers every message box with one button and remembers titles and texts.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(int p_button) : m_button(p_button) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<ZuMessageBox*>(w);
        if (!box || !box->isVisible())
          continue;
        QAbstractButton* button = box->button(m_button) ? box->button(m_button) : box->button(ZuMessageBox::Ok);
        if (!button)
          continue;
        titles.append(box->windowTitle());
        for (QLabel* label : box->findChildren<QLabel*>())
          texts.append(label->text());
        button->click();
      }
    });
    m_timer.start(20);
  }
  QStringList titles;
  QStringList texts;

 private:
  int m_button;
  QTimer m_timer;
};

QJsonObject qpdfJson(const std::string& p_path) {
  const std::string json = testpdf::RunCapture({"qpdf", "--json", "--json-key=acroform", p_path}, nullptr, false);
  return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object().value("acroform").toObject();
}

QList<QJsonObject> qpdfFields(const std::string& p_path, const QString& p_fullName) {
  QList<QJsonObject> fields;
  for (const QJsonValue& field : qpdfJson(p_path).value("fields").toArray())
    if (field.toObject().value("fullname").toString() == p_fullName)
      fields.append(field.toObject());
  return fields;
}

// qpdf finds nothing wrong: neither errors nor warnings.
bool qpdfClean(const std::string& p_path) {
  int code = -1;
  const std::string output = testpdf::RunCapture({"qpdf", "--check", p_path}, &code);
  EXPECT_EQ(code, 0) << output;
  return code == 0;
}

// A saved file opened by the layer on its own, away from the window.
class Reopened {
 public:
  explicit Reopened(const std::string& p_path) : m_lock(ZuPDFLibrary::instance()->mutex()) {
    document = FPDF_LoadDocument(p_path.c_str(), nullptr);
  }
  ~Reopened() {
    if (document)
      FPDF_CloseDocument(document);
  }
  QList<FPDF_ZU_ACROFORM_FIELD> named(const QString& p_name) const {
    QList<FPDF_ZU_ACROFORM_FIELD> list;
    for (const H::WidgetRef& ref : H::allWidgets(document, FPDF_GetPageCount(document)))
      if (H::partialName(ref.widget) == p_name)
        list.append(ref.widget);
    return list;
  }
  FPDF_DOCUMENT document = nullptr;

 private:
  QMutexLocker m_lock;
};

class FormWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1280, 900), [](ZuSettings* p_settings) {
      p_settings->setValue(QStringLiteral("view/render_async"), false);
      p_settings->setValue(QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
    }));
  }

  void open(const std::string& p_pdf) {
    ASSERT_NO_FATAL_FAILURE(openDocument("form.pdf", p_pdf, 100));
    props = nullptr;
    auto* stack = qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
    for (int i = 0; stack && i < stack->count(); ++i)
      if (auto* panel = qobject_cast<ZuPDFAcroFormFieldPropertiesSideMenu*>(stack->widget(i)))
        props = panel;
    ASSERT_TRUE(props);
  }

  FPDF_DOCUMENT handle() const { return view->pdfDocument()->handle(); }
  int history() const { return view->undoRedoHistory()->entries().size(); }

  QList<FPDF_ZU_ACROFORM_FIELD> widgets() const {
    QList<FPDF_ZU_ACROFORM_FIELD> list;
    for (const H::WidgetRef& ref : H::allWidgets(handle(), view->pdfDocument()->pageCount()))
      list.append(ref.widget);
    return list;
  }

  void send(QEvent::Type p_type, const QPoint& p_pos, Qt::MouseButton p_button, Qt::MouseButtons p_buttons) {
    QMouseEvent event(p_type, p_pos, single->mapToGlobal(p_pos), p_button, p_buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(single, &event);
  }

  // Draws a field with the Forms tab's tool of |p_kind| over the rectangle (PDF space).
  FPDF_ZU_ACROFORM_FIELD draw(int p_kind, const QRectF& p_rect) {
    view->setActiveTool(ZuPDFAcroFormFieldTool::toolIdOfKind(p_kind));
    const QList<FPDF_ZU_ACROFORM_FIELD> before = widgets();
    int page = 0;
    const QPoint from = single->mapPoint(p_rect.topLeft(), S::PdfPage, S::Widget, &page).toPoint();
    page = 0;
    const QPoint to = single->mapPoint(p_rect.bottomRight(), S::PdfPage, S::Widget, &page).toPoint();
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
      send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    for (FPDF_ZU_ACROFORM_FIELD w : widgets())
      if (!before.contains(w))
        return w;
    return nullptr;
  }

  template <class T>
  T* control(const char* p_name) const {
    return props->findChild<T*>(QLatin1String(p_name));
  }

  // The kind codes of the records of the last undo step, which must be one field change.
  QList<int> lastCodes() const {
    const ZuUndoRedoHistoryEntry* entry = view->undoRedoHistory()->entries().last();
    if (entry->commands().size() != 1)
      return {-1};
    auto* change = dynamic_cast<ZuPDFAcroFormFieldChangeUndoRedoCmd*>(entry->commands().first());
    if (!change)
      return {-2};
    Recorder recorder(nullptr, nullptr);
    recorder.fromByteArray(change->changes());
    QList<int> codes;
    for (const auto& record : recorder.records())
      codes.append(record->kindCode());
    return codes;
  }

  std::string save(const char* p_name) {
    const std::string saved = dir.File(p_name);
    EXPECT_EQ(view->pdfDocument()->save(QString::fromStdString(saved), 0, nullptr, true, false, 4), 0);
    return saved;
  }

  ZuPDFAcroFormFieldPropertiesSideMenu* props = nullptr;
};

}  // namespace

// The stream of the change records: the byte layout of a rectangle and of merged flags, absent
// and empty names told apart, and a stream read and written again unchanged.
TEST(FormFieldChangeRecorderTest, StreamLayoutMergingAndRoundTrip) {
  Recorder rect(nullptr, nullptr);
  rect.recordRect(FS_RECTF{1, 2, 3, 4}, FS_RECTF{5, 6, 7, 8});
  const QByteArray bytes = rect.toByteArray();
  ASSERT_EQ(bytes.size(), 8 + 64);
  EXPECT_EQ(bytes.left(8), QByteArray::fromHex("0000000100000003"));
  EXPECT_EQ(bytes.mid(8, 8), QByteArray::fromHex("3ff0000000000000")) << "1.0 as a big-endian double";

  Recorder flags(nullptr, nullptr);
  flags.recordFieldFlag(1, false, true, true);
  flags.recordFieldFlag(0, true, false, true);
  flags.recordTextFieldFlag(5, false, true, true);
  flags.recordTextFieldFlag(1, true, false, false);
  ASSERT_EQ(flags.records().size(), 3) << "the same class merges, unless merging is off";
  // Code 5: old values (bit 0), old mask (bits 0 and 1), new values (bit 1), new mask.
  EXPECT_EQ(flags.toByteArray().mid(4, 8), QByteArray::fromHex("0000000501030203"));
  EXPECT_FALSE(flags.recordRadioButtonFlag(2, false, true, true));

  Recorder names(nullptr, nullptr);
  EXPECT_FALSE(names.recordPartialName(QStringLiteral("A"), QString()));
  EXPECT_FALSE(names.hasRecords());
  names.recordAlternateName(false, QString(), true, QString(QLatin1String("")));
  names.recordMappingName(true, QStringLiteral("Alt"), true, QStringLiteral("Neu \u00e4"));
  names.recordUIStyle(0, 1, true, true, QStringLiteral("On"), false, QString(), true, QString(QLatin1String("")));
  names.recordChoiceEntries({H::ChoiceEntry(true, false, QStringLiteral("One"), QStringLiteral("1"))},
                            {H::ChoiceEntry(false, true, QStringLiteral("Two"), QString())}, true, true, false);
  names.recordGroupName(QStringLiteral("G1"), QStringLiteral("G2"), true, QStringLiteral("A"), QStringLiteral("A1"));
  names.recordCaption(2, false, QString(), true, QStringLiteral("Down"));
  names.recordTriggerScript(15, QString(), QStringLiteral("event.value = 1;"));
  names.recordFontSize(0, 12.5f);
  // Absent, then a present empty string: presence byte 2, length 0.
  EXPECT_EQ(names.toByteArray().mid(4, 9), QByteArray::fromHex("000000010200000000"));
  Recorder back(nullptr, nullptr);
  back.fromByteArray(names.toByteArray());
  EXPECT_EQ(back.records().size(), names.records().size());
  EXPECT_EQ(back.toByteArray(), names.toByteArray());
  EXPECT_TRUE(Recorder::createRecord(Recorder::CodeCount).isNull());
  EXPECT_FALSE(Recorder::createRecord(27).isNull());
}

// The look and the check shape: each Apply one undo step of one record per changed property;
// the captions come back with the look that had them.
TEST_F(FormWiringTest, LookCheckShapeAndCaptionsAreRecordedPerPropertyUndoneSavedAndReadBack) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD text = draw(6, QRectF(72, 720, 200, -24));
  ASSERT_TRUE(text);
  ASSERT_EQ(props->holder()->widget, text) << "the drawn field's properties show";
  EXPECT_EQ(props->heading()->text(), QStringLiteral("[ Text field ]"));
  const int startLook = FPDFField_GetUIStyle(text);
  ASSERT_EQ(startLook, 1) << "our fields start in the modern look";
  props->lookBox()->setCurrentIndex(0);
  EXPECT_TRUE(props->applyButton()->isEnabled());
  EXPECT_FALSE(props->checkShapeBox()->isEnabled()) << "no check mark on a text field";
  control<QCheckBox>("ffRequiredCheckBox")->setChecked(true);
  control<QCheckBox>("ffReadOnlyCheckBox")->setChecked(true);
  const int steps = history();
  props->applyButton()->click();
  ASSERT_EQ(history(), steps + 1);
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::FieldFlags, Recorder::UIStyle})) << "both flags merge into one";
  EXPECT_EQ(FPDFField_GetUIStyle(text), 0);
  EXPECT_FALSE(props->applyButton()->isEnabled());
  view->undo();
  EXPECT_EQ(FPDFField_GetUIStyle(text), 1);
  int value = 1;
  FPDFField_GetCommonFlag(text, 1, &value);
  EXPECT_EQ(value, 0);
  view->redo();
  EXPECT_EQ(FPDFField_GetUIStyle(text), 0);
  FPDFField_GetCommonFlag(text, 1, &value);
  EXPECT_EQ(value, 1);

  FPDF_ZU_ACROFORM_FIELD check = draw(2, QRectF(72, 650, 20, -20));
  ASSERT_TRUE(check);
  EXPECT_EQ(props->heading()->text(), QStringLiteral("[ Check box ]"));
  EXPECT_FALSE(props->toggleOffCheck()->isEnabled());
  EXPECT_TRUE(props->toggleOffCheck()->isChecked() && props->unisonCheck()->isChecked());
  // The modern look brings the captions; a caption is set.
  ASSERT_EQ(props->lookBox()->currentIndex(), 1);
  props->lookBox()->setCurrentIndex(0);
  EXPECT_TRUE(props->checkShapeBox()->isEnabled());
  EXPECT_TRUE(props->captionsBox()->isHidden());
  props->checkShapeBox()->setCurrentIndex(6);
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::UIStyle, Recorder::CheckShape}));
  EXPECT_EQ(FPDFField_GetCheckStyle(check), 6);
  props->lookBox()->setCurrentIndex(1);
  EXPECT_FALSE(props->captionsBox()->isHidden());
  EXPECT_FALSE(props->checkShapeBox()->isEnabled());
  props->captionCheck(0)->setChecked(true);
  props->captionEdit(0)->setText(QStringLiteral("Yes!"));
  props->applyButton()->click();
  // The text properties come with the modern look: the alignment is written with it.
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::UIStyle, Recorder::Alignment, Recorder::CaptionNormal}));
  EXPECT_EQ(H::buttonCaption(check, 0), QStringLiteral("Yes!"));
  view->undo();
  EXPECT_EQ(FPDFField_GetUIStyle(check), 0);
  EXPECT_FALSE(FPDFField_HasCaption(check, 0));
  EXPECT_EQ(props->lookBox()->currentIndex(), 0) << "the page follows the undo";
  view->undo();
  EXPECT_EQ(FPDFField_GetUIStyle(check), 1);
  view->redo();
  view->redo();
  EXPECT_EQ(H::buttonCaption(check, 0), QStringLiteral("Yes!"));

  const std::string saved = save("look.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  {
    Reopened file(saved);
    ASSERT_TRUE(file.document);
    bool sawText = false, sawCheck = false;
    for (const H::WidgetRef& ref : H::allWidgets(file.document, 1)) {
      const int kind = FPDFField_GetType(ref.widget);
      if (kind == 6) {
        sawText = true;
        EXPECT_EQ(FPDFField_GetUIStyle(ref.widget), 0);
      } else if (kind == 2) {
        sawCheck = true;
        EXPECT_EQ(FPDFField_GetUIStyle(ref.widget), 1);
        EXPECT_EQ(H::buttonCaption(ref.widget, 0), QStringLiteral("Yes!"));
      }
    }
    EXPECT_TRUE(sawText && sawCheck);
  }
  bool flagged = false;
  for (const QJsonValue& field : qpdfJson(saved).value("fields").toArray())
    if (field.toObject().value("fieldtype").toString() == QLatin1String("/Tx"))
      flagged = (field.toObject().value("fieldflags").toInt() & 3) == 3;
  EXPECT_TRUE(flagged) << "read-only and required in qpdf's view";
  const QString object = QString::fromStdString(testpdf::RunCapture({"qpdf", "--qdf", "--object-streams=disable", saved, "-"}, nullptr, false));
  EXPECT_TRUE(object.contains(QLatin1String("/CA (Yes!)"))) << "the caption in the file";
}

// Radio buttons: a widget moved into another group by its name, the group's flags and its
// selected and default options, export names instead of option names; a reserved name refused.
TEST_F(FormWiringTest, RadioButtonsGroupByNameWithFlagsOptionsAndExportNames) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD first = draw(3, QRectF(72, 700, 20, -20));
  FPDF_ZU_ACROFORM_FIELD second = draw(3, QRectF(120, 700, 20, -20));
  ASSERT_TRUE(first && second);
  const QString groupName = H::partialName(first);
  const QString ownName = H::partialName(second);
  ASSERT_NE(groupName, ownName);
  ASSERT_EQ(props->holder()->widget, second);
  EXPECT_TRUE(props->toggleOffCheck()->isEnabled()) << "radio buttons have the flags";
  EXPECT_GE(props->groupNameBox()->findText(groupName), 0) << "the box lists the radio groups";

  // The reserved option name.
  {
    BoxAnswerer answerer(ZuMessageBox::Ok);
    const int steps = history();
    props->optionNameEdit()->setText(QStringLiteral("Off"));
    EXPECT_FALSE(props->apply());
    EXPECT_EQ(answerer.titles, QStringList{QStringLiteral("Error")});
    EXPECT_TRUE(answerer.texts.contains(QStringLiteral("The option name \"Off\" is reserved and can not be used.")));
    EXPECT_EQ(history(), steps);
    props->onRevertClicked();
    EXPECT_EQ(props->optionNameEdit()->text(), H::onStateName(handle(), second, false));
  }

  // Typing the first group's name moves the second button there and locks the rest.
  props->groupNameBox()->setEditText(groupName);
  EXPECT_FALSE(props->optionNameEdit()->isEnabled());
  EXPECT_FALSE(props->selectionBox()->isEnabled());
  EXPECT_FALSE(props->toggleOffCheck()->isEnabled());
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::GroupName}));
  EXPECT_EQ(H::partialName(second), groupName);
  ASSERT_EQ(H::groupKids(first).size(), 2);
  EXPECT_NE(H::onStateName(handle(), first, false), H::onStateName(handle(), second, false))
      << "the moved button's option name is made unique";
  view->undo();
  EXPECT_EQ(H::partialName(second), ownName);
  EXPECT_EQ(H::groupKids(first).size(), 1);
  view->redo();
  ASSERT_EQ(H::groupKids(first).size(), 2);

  // The group's flags and options, on the first widget.
  props->showField(first, 0);
  ASSERT_EQ(props->holder()->widget, first);
  int noToggle = 0, unison = 0;
  FPDFField_GetNoToggleToOff(first, &noToggle);
  FPDFField_GetRadiosInUnison(first, &unison);
  const int noToggleBefore = noToggle, unisonBefore = unison;
  ASSERT_FALSE(noToggleBefore && unisonBefore);
  props->toggleOffCheck()->setChecked(false);
  props->unisonCheck()->setChecked(true);
  ASSERT_EQ(props->selectionBox()->count(), 3) << "Off and the two buttons";
  props->selectionBox()->setCurrentIndex(2);
  props->defaultBox()->setCurrentIndex(1);
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::RadioButtonFlags, Recorder::CurrentOption, Recorder::DefaultOption}));
  FPDFField_GetNoToggleToOff(first, &noToggle);
  FPDFField_GetRadiosInUnison(first, &unison);
  EXPECT_TRUE(noToggle && unison);
  EXPECT_EQ(FPDFField_GetGroupCheckedKid(first), H::groupKids(first).at(1));
  EXPECT_EQ(FPDFField_GetGroupDefaultKid(first), H::groupKids(first).at(0));
  view->undo();
  FPDFField_GetNoToggleToOff(first, &noToggle);
  FPDFField_GetRadiosInUnison(first, &unison);
  EXPECT_EQ(noToggle, noToggleBefore);
  EXPECT_EQ(unison, unisonBefore);
  EXPECT_EQ(FPDFField_GetGroupCheckedKid(first), nullptr);
  view->redo();
  EXPECT_EQ(FPDFField_GetGroupCheckedKid(first), H::groupKids(first).at(1));

  // An export name of its own: the group switches to export values.
  props->showField(first, 0);
  const QString optionName = props->optionNameEdit()->text();
  props->exportNameCheck()->click();
  EXPECT_EQ(props->exportNameEdit()->text(), optionName) << "the option name moves to the export line";
  EXPECT_TRUE(props->exportNameEdit()->isEnabled());
  props->exportNameEdit()->setText(QStringLiteral("Visa"));
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::UseOpt, Recorder::ExportName}));
  EXPECT_TRUE(FPDFField_HasOptExportValues(first));
  EXPECT_EQ(H::onStateName(handle(), first, true), QStringLiteral("Visa"));
  view->undo();
  EXPECT_FALSE(FPDFField_HasOptExportValues(first));
  view->redo();
  EXPECT_EQ(H::onStateName(handle(), first, true), QStringLiteral("Visa"));

  // The group move undone and redone above gave up the newest object number: the full save
  // does not count it.
  const std::string saved = save("radios.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  {
    Reopened file(saved);
    ASSERT_TRUE(file.document);
    const QList<FPDF_ZU_ACROFORM_FIELD> group = file.named(groupName);
    ASSERT_EQ(group.size(), 2);
    EXPECT_TRUE(file.named(ownName).isEmpty());
    FPDFField_GetNoToggleToOff(group.first(), &noToggle);
    FPDFField_GetRadiosInUnison(group.first(), &unison);
    EXPECT_TRUE(noToggle && unison);
    EXPECT_EQ(H::onStateName(file.document, group.first(), true), QStringLiteral("Visa"));
  }
  const QList<QJsonObject> fields = qpdfFields(saved, groupName);
  ASSERT_EQ(fields.size(), 2) << "both widgets under one name in qpdf's view";
  const int flags = fields.first().value("fieldflags").toInt();
  EXPECT_TRUE(flags & (1 << 14)) << "NoToggleToOff";
  EXPECT_TRUE(flags & (1 << 25)) << "RadiosInUnison";
  EXPECT_TRUE(flags & (1 << 15)) << "a radio button";
}

// A text field whose appearance another program made: the look changes only when the user
// agrees; No keeps the appearance and still writes the property.
TEST_F(FormWiringTest, AFieldMadeElsewhereIsRedrawnOnlyAfterTheQuestion) {
  const std::string ap = "0 0 1 rg 0 0 200 20 re f";
  testpdf::Builder builder;
  builder.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 10 Tf 0 g) >> >>")
      .Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>")
      .Object(4, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Foreign) /Rect [72 700 272 720] /P 3 0 R "
                 "/F 4 /DA (/Helv 10 Tf 0 g) /V (made elsewhere) /AP << /N 5 0 R >> >>")
      .Stream(5, "/Type /XObject /Subtype /Form /BBox [0 0 200 20]", ap);
  open(builder.Build());
  ASSERT_EQ(widgets().size(), 1u);
  FPDF_ZU_ACROFORM_FIELD field = widgets().first();
  props->showField(field, 0);
  ASSERT_EQ(props->holder()->widget, field);
  EXPECT_FALSE(FPDFField_HasGeneratedAP(handle(), field));
  const QString question =
      QStringLiteral("The changes you made require a regeneration of the field's appearance, but the field was "
                     "created in another application. Regenerating will change the look of the field matching the "
                     "style of this application.\n(Changing the look can't be undone.)\n\nDo you agree to convert "
                     "the look of the field?");
  {
    BoxAnswerer answerer(ZuMessageBox::No);
    control<QComboBox>("textHAlignComboBox")->setCurrentIndex(2);
    props->applyButton()->click();
    EXPECT_EQ(answerer.titles, QStringList{QStringLiteral("Question")});
    EXPECT_TRUE(answerer.texts.contains(question));
    EXPECT_FALSE(FPDFField_HasGeneratedAP(handle(), field)) << "No keeps the other program's appearance";
    EXPECT_EQ(FPDFField_GetAlignment(field), 2);
    EXPECT_EQ(lastCodes(), (QList<int>{Recorder::Alignment}));
  }
  {
    // Only a name: nothing to redraw, nothing asked.
    BoxAnswerer answerer(ZuMessageBox::No);
    props->nameEdit()->setText(QStringLiteral("Renamed"));
    EXPECT_TRUE(props->apply());
    EXPECT_TRUE(answerer.titles.isEmpty());
    EXPECT_EQ(lastCodes(), (QList<int>{Recorder::PartialName}));
  }
  {
    BoxAnswerer answerer(ZuMessageBox::Yes);
    control<QComboBox>("textHAlignComboBox")->setCurrentIndex(1);
    props->applyButton()->click();
    EXPECT_EQ(answerer.titles, QStringList{QStringLiteral("Question")});
    EXPECT_TRUE(FPDFField_HasGeneratedAP(handle(), field)) << "Yes redraws it our way";
  }
  view->undo();
  EXPECT_EQ(FPDFField_GetAlignment(field), 2);
  view->redo();
  EXPECT_EQ(FPDFField_GetAlignment(field), 1);
  const std::string saved = save("foreign.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  const QList<QJsonObject> fields = qpdfFields(saved, QStringLiteral("Renamed"));
  ASSERT_EQ(fields.size(), 1);
  EXPECT_EQ(fields.first().value("quadding").toInt(), 1);
}

// The fields panel's root shows the form's page, only the heading; a radio group's field entry
// shows its names only, and renaming it renames every widget. The field selection's reference
// column says for each field whether it goes by reference or by name.
TEST_F(FormWiringTest, TheFormAndAGroupHaveTheirOwnPagesAndTheSelectionKnowsReferences) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD first = draw(3, QRectF(72, 700, 20, -20));
  FPDF_ZU_ACROFORM_FIELD second = draw(3, QRectF(120, 700, 20, -20));
  FPDF_ZU_ACROFORM_FIELD text = draw(6, QRectF(72, 600, 150, -20));
  ASSERT_TRUE(first && second && text);
  ASSERT_EQ(props->holder()->widget, text);
  props->showField(second, 0);
  props->groupNameBox()->setEditText(H::partialName(first));
  props->applyButton()->click();
  ASSERT_EQ(H::groupKids(first).size(), 2);
  const QString groupName = H::partialName(first);

  auto* fields = qobject_cast<ZuPDFFormFieldsSideMenu*>(view->sidePanel(false, QStringLiteral("acroform")));
  ASSERT_TRUE(fields);
  fields->rebuild();
  QTreeWidget* tree = fields->treeWidget();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  tree->setCurrentItem(root);
  EXPECT_EQ(props->heading()->text(), QStringLiteral("[ Form ]"));
  EXPECT_FALSE(props->tabs()->isVisibleTo(props)) << "no group box for the form";
  EXPECT_FALSE(props->applyButton()->isEnabled());
  EXPECT_FALSE(props->apply());
  QTreeWidgetItem* groupItem = nullptr;
  for (int i = 0; i < root->childCount(); ++i)
    if (root->child(i)->text(0) == groupName)
      groupItem = root->child(i);
  ASSERT_TRUE(groupItem);
  ASSERT_EQ(groupItem->childCount(), 2);
  tree->setCurrentItem(groupItem);
  EXPECT_EQ(props->heading()->text(), QStringLiteral("[ Radio button group ]"));
  EXPECT_TRUE(props->holder()->groupFlag);
  EXPECT_TRUE(props->tabs()->isVisibleTo(props));
  EXPECT_FALSE(props->tabs()->isTabEnabled(1)) << "only the names of a group";
  EXPECT_FALSE(control<QWidget>("formFieldGroupBox")->isVisibleTo(props));
  props->nameEdit()->setText(QStringLiteral("Payment"));
  EXPECT_TRUE(props->apply());
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::PartialName}));
  EXPECT_EQ(H::partialName(first), QStringLiteral("Payment"));
  EXPECT_EQ(H::partialName(second), QStringLiteral("Payment"));
  view->undo();
  EXPECT_EQ(H::partialName(second), groupName);
  view->redo();
  const std::string saved = save("group.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  EXPECT_EQ(qpdfFields(saved, QStringLiteral("Payment")).size(), 2);

  // The selection with its reference column and legend.
  ZuPDFAcroFormFieldSelectionWidget selector(nullptr, handle(), 1, QString(), QString(), QString(), true, true);
  QTreeWidget* choices = selector.tree();
  EXPECT_FALSE(choices->isColumnHidden(1));
  EXPECT_EQ(choices->headerItem()->text(1), QStringLiteral("R"));
  ASSERT_TRUE(selector.findChild<QLabel*>(QStringLiteral("legendLabel")));
  selector.radio(1)->click();
  QTreeWidgetItem* all = choices->topLevelItem(0);
  all->setCheckState(0, Qt::Checked);
  QTreeWidgetItem* payment = nullptr;
  for (int i = 0; i < all->childCount(); ++i)
    if (all->child(i)->text(0) == QLatin1String("Payment"))
      payment = all->child(i);
  ASSERT_TRUE(payment);
  ASSERT_EQ(payment->childCount(), 2);
  selector.referenceBox(payment)->click();  // the group goes by name
  EXPECT_EQ(selector.referenceBox(all)->checkState(), Qt::PartiallyChecked);
  ZuPDFAcroFormFieldSelection chosen = selector.selection();
  ASSERT_EQ(chosen.widgets.size(), 3) << "the leaves: both radio buttons and the text field";
  for (int i = 0; i < chosen.widgets.size(); ++i)
    EXPECT_EQ(chosen.byName[i], chosen.widgets[i] != text) << i;
  // One widget back to by reference: the group's box is partly checked.
  selector.referenceBox(payment->child(0))->click();
  EXPECT_EQ(selector.referenceBox(payment)->checkState(), Qt::PartiallyChecked);
  chosen = selector.selection();
  // The choice shown again in a fresh widget reads back the same.
  ZuPDFAcroFormFieldSelectionWidget again(nullptr, handle(), 1, QString(), QString(), QString(), true, false);
  again.setSelection(chosen);
  const ZuPDFAcroFormFieldSelection shown = again.selection();
  EXPECT_EQ(shown.widgets, chosen.widgets);
  EXPECT_EQ(shown.byName, chosen.byName);
  EXPECT_TRUE(shown.useSelection && !shown.exclude);
}

// Leaving a field with edits not applied asks first: Yes applies them as one undo step, No
// drops them. With undo recording switched off, Apply writes and pushes no step.
TEST_F(FormWiringTest, PendingEditsAreOfferedOnLeavingAndRecordingCanBeOff) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD first = draw(6, QRectF(72, 700, 150, -20));
  FPDF_ZU_ACROFORM_FIELD second = draw(6, QRectF(72, 600, 150, -20));
  ASSERT_TRUE(first && second);
  const auto flag = [](FPDF_ZU_ACROFORM_FIELD p_widget, int p_index) {
    int value = 0;
    FPDFField_GetCommonFlag(p_widget, p_index, &value);
    return value;
  };
  props->showField(first, 0);
  control<QCheckBox>("ffRequiredCheckBox")->setChecked(true);
  int steps = history();
  {
    BoxAnswerer answerer(ZuMessageBox::Yes);
    props->showField(second, 0);
    EXPECT_EQ(answerer.titles, QStringList{QStringLiteral("Question")});
    EXPECT_TRUE(answerer.texts.contains(QStringLiteral(
        "A form field has been modified, but the changes were not applied yet.\n\nDo you want to apply the changes now?")));
  }
  EXPECT_EQ(props->holder()->widget, second);
  EXPECT_EQ(flag(first, 1), 1) << "Yes applied the edit";
  EXPECT_EQ(history(), steps + 1);
  control<QCheckBox>("ffRequiredCheckBox")->setChecked(true);
  {
    BoxAnswerer answerer(ZuMessageBox::No);
    props->showField(first, 0);
    EXPECT_EQ(answerer.titles, QStringList{QStringLiteral("Question")});
  }
  EXPECT_EQ(flag(second, 1), 0) << "No dropped it";
  EXPECT_EQ(history(), steps + 1);

  ZuSettings* settings = ZuPDFViewServices::settings();
  settings->setValue(QStringLiteral("undo_redo/disabled"), true);
  steps = history();
  control<QCheckBox>("ffReadOnlyCheckBox")->setChecked(true);
  props->applyButton()->click();
  EXPECT_EQ(flag(first, 0), 1);
  EXPECT_EQ(history(), steps) << "no step while recording is off";
  settings->setValue(QStringLiteral("undo_redo/disabled"), false);
}

// The font size as typed: a decimal comma, the upper bound, "Automatic" and 0 for the
// automatic size, an empty box for no change; each a one-record step that undo takes back.
TEST_F(FormWiringTest, TypedFontSizesAreReadAsTheEditorShowsThem) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD text = draw(6, QRectF(72, 700, 150, -20));
  ASSERT_TRUE(text);
  struct Case {
    const char* typed;
    float written;
  };
  const Case cases[] = {{"12,5", 12.5f}, {"250", 100.0f}, {"0", 0.0f}, {"14", 14.0f}, {"Automatic", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const float before = FPDFField_GetFontSize(handle(), text);
    control<QComboBox>("fontSizeComboBox")->setEditText(QString::fromLatin1(c.typed));
    ASSERT_TRUE(props->apply());
    EXPECT_FLOAT_EQ(FPDFField_GetFontSize(handle(), text), c.written);
    if (before != c.written) {
      EXPECT_EQ(lastCodes(), (QList<int>{Recorder::FontSize}));
      view->undo();
      EXPECT_FLOAT_EQ(FPDFField_GetFontSize(handle(), text), before);
      view->redo();
      props->showField(text, 0);
    }
  }
  const int steps = history();
  control<QComboBox>("fontSizeComboBox")->setEditText(QString());
  ASSERT_TRUE(props->apply());
  EXPECT_FLOAT_EQ(FPDFField_GetFontSize(handle(), text), 0.0f) << "an empty box keeps the size";
  EXPECT_EQ(history(), steps);
}
