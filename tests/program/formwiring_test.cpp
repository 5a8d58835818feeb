// Form design in the main window as the program wires it: the properties side menu's look,
// check shape and captions, grouping check boxes and radio buttons by name, the radio flags
// and options, the question before a field made by another program is redrawn, the pages
// of the whole form and of a group, and the field selection's reference column. Every Apply
// is one undo step of one record per changed property; each is undone, redone, saved and
// read back through the layer and qpdf. The position, size and turn boxes, the text dialogs
// and the hovered and pressed captions of push buttons are driven the same way.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "appcommands/zuappcommandservices.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfacroformfieldchangerecorder.h"
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "filetools/zupdfjavascriptcodeeditwidget.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "interaction/zupdfacroformfieldtool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zuchangereport.h"
#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfobjectrefs.h"
#include "model/zupdfpage.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfformfieldactionseditor.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfformfieldselectionwidget.h"
#include "panels/zupdfformfieldssidemenu.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/common/enginelock.h"
#include "tests/common/testlocale.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/program/actioneditordriver.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

namespace {

namespace H = ZuPDFAcroFormFieldHelper;
namespace S = ZuPDFViewCoordSpace;
using testengine::locked;
using Recorder = ZuPDFAcroformFieldChangeRecorder;

// Lets the events through until |p_condition| holds, for five seconds at the most; whether it
// came.
template <typename F>
bool eventually(F p_condition) {
  return QTest::qWaitFor(p_condition, 5000);
}

// Answers every message box with one button and remembers titles and texts.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(int p_button) : m_button(p_button) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<ZuMessageBox*>(w);
        if (!box || !box->isVisible())
          continue;
        QAbstractButton* button =
            box->button(m_button) ? box->button(m_button) : box->button(ZuMessageBox::Ok);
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
  const std::string json =
      testpdf::RunCapture({"qpdf", "--json", "--json-key=acroform", p_path}, nullptr, false);
  return QJsonDocument::fromJson(QByteArray::fromStdString(json))
      .object()
      .value("acroform")
      .toObject();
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
  explicit Reopened(const std::string& p_path) {
    document = locked([&] { return FPDF_LoadDocument(p_path.c_str(), nullptr); });
  }
  ~Reopened() {
    if (document)
      locked([&] { return FPDF_CloseDocument(document); });
  }
  QList<FPDF_ZU_ACROFORM_FIELD> named(const QString& p_name) const {
    QList<FPDF_ZU_ACROFORM_FIELD> list;
    for (const H::WidgetRef& ref :
         locked([&] { return H::allWidgets(document, FPDF_GetPageCount(document)); }))
      if (locked([&] { return H::partialName(ref.widget); }) == p_name)
        list.append(ref.widget);
    return list;
  }
  FPDF_DOCUMENT document = nullptr;

 private:
  ZuEngineLock m_lock;
};

class FormWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1280, 900), [](ZuSettings* p_settings) {
      p_settings->setValue(QStringLiteral("view/render_async"), false);
      p_settings->setValue(
          QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"), false);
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
    for (const H::WidgetRef& ref :
         locked([&] { return H::allWidgets(handle(), view->pdfDocument()->pageCount()); }))
      list.append(ref.widget);
    return list;
  }

  void send(QEvent::Type p_type,
            const QPoint& p_pos,
            Qt::MouseButton p_button,
            Qt::MouseButtons p_buttons) {
    QMouseEvent event(p_type, p_pos, single->mapToGlobal(p_pos), p_button, p_buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(single, &event);
  }

  // Draws a field with the Forms tab's tool of |p_kind| over the rectangle (PDF space).
  FPDF_ZU_ACROFORM_FIELD draw(int p_kind, const QRectF& p_rect) {
    view->setActiveTool(ZuPDFAcroFormFieldTool::toolIdOfKind(p_kind));
    const QList<FPDF_ZU_ACROFORM_FIELD> before = widgets();
    int page = 0;
    const QPoint from = single->mapPoint(p_rect.topLeft(), S::PdfPage, S::Widget, &page).toPoint();
    page = 0;
    const QPoint to =
        single->mapPoint(p_rect.bottomRight(), S::PdfPage, S::Widget, &page).toPoint();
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
    EXPECT_EQ(view->pdfDocument()->save(QString::fromStdString(saved), 0, nullptr, true, false, 4),
              ZuPDFDocument::SaveResult::Saved);
    return saved;
  }

  ZuPDFAcroFormFieldPropertiesSideMenu* props = nullptr;
};

// A one-page document with a text field "Foreign" whose blue appearance another program made;
// |p_extra| goes into the widget's dictionary.
constexpr const char* kForeignAppearance = "0 0 1 rg 0 0 200 20 re f";

std::string foreignTextField(const std::string& p_extra) {
  testpdf::Builder builder;
  builder
      .Object(
          1,
          "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 10 Tf 0 g) >> >>")
      .Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>")
      .Object(
          4,
          "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Foreign) /Rect [72 700 272 720] /P 3 0 R "
          "/F 4 /DA (/Helv 10 Tf 0 g) " +
              p_extra + "/AP << /N 5 0 R >> >>")
      .Stream(5, "/Type /XObject /Subtype /Form /BBox [0 0 200 20]", kForeignAppearance);
  return builder.Build();
}

}  // namespace

// The stream of the change records: the byte layout of a rectangle and of merged flags, absent
// and empty names told apart, and a stream read and written again unchanged.
TEST(FormFieldChangeRecorderTest, StreamLayoutMergingAndRoundTrip) {
  Recorder rect(nullptr, nullptr);
  rect.recordRect(FS_RECTF{1, 2, 3, 4}, FS_RECTF{5, 6, 7, 8});
  const QByteArray bytes = rect.toByteArray();
  ASSERT_EQ(bytes.size(), 8 + 64);
  EXPECT_EQ(bytes.left(8), QByteArray::fromHex("0000000100000003"));
  EXPECT_EQ(bytes.mid(8, 8), QByteArray::fromHex("3ff0000000000000"))
      << "1.0 as a big-endian double";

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
  names.recordUIStyle(0, 1, true, true, QStringLiteral("On"), false, QString(), true,
                      QString(QLatin1String("")));
  names.recordChoiceEntries(
      {H::ChoiceEntry(true, false, QStringLiteral("One"), QStringLiteral("1"))},
      {H::ChoiceEntry(false, true, QStringLiteral("Two"), QString())}, true, true, false);
  names.recordGroupName(QStringLiteral("G1"), QStringLiteral("G2"), true, QStringLiteral("A"),
                        QStringLiteral("A1"));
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
  const int startLook = locked([&] { return FPDFField_GetUIStyle(text); });
  ASSERT_EQ(startLook, 1) << "our fields start in the modern look";
  props->lookBox()->setCurrentIndex(0);
  EXPECT_TRUE(props->applyButton()->isEnabled());
  EXPECT_FALSE(props->checkShapeBox()->isEnabled()) << "no check mark on a text field";
  control<QCheckBox>("ffRequiredCheckBox")->setChecked(true);
  control<QCheckBox>("ffReadOnlyCheckBox")->setChecked(true);
  const int steps = history();
  props->applyButton()->click();
  ASSERT_EQ(history(), steps + 1);
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::FieldFlags, Recorder::UIStyle}))
      << "both flags merge into one";
  EXPECT_EQ(locked([&] { return FPDFField_GetUIStyle(text); }), 0);
  EXPECT_FALSE(props->applyButton()->isEnabled());
  view->undo();
  EXPECT_EQ(locked([&] { return FPDFField_GetUIStyle(text); }), 1);
  int value = 1;
  locked([&] { return FPDFField_GetCommonFlag(text, 1, &value); });
  EXPECT_EQ(value, 0);
  view->redo();
  EXPECT_EQ(locked([&] { return FPDFField_GetUIStyle(text); }), 0);
  locked([&] { return FPDFField_GetCommonFlag(text, 1, &value); });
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
  EXPECT_EQ(locked([&] { return FPDFField_GetCheckStyle(check); }), 6);
  props->lookBox()->setCurrentIndex(1);
  EXPECT_FALSE(props->captionsBox()->isHidden());
  EXPECT_FALSE(props->checkShapeBox()->isEnabled());
  props->captionCheck(0)->setChecked(true);
  props->captionEdit(0)->setText(QStringLiteral("Yes!"));
  props->applyButton()->click();
  // The text properties come with the modern look: the alignment is written with it.
  EXPECT_EQ(lastCodes(),
            (QList<int>{Recorder::UIStyle, Recorder::Alignment, Recorder::CaptionNormal}));
  EXPECT_EQ(locked([&] { return H::buttonCaption(check, 0); }), QStringLiteral("Yes!"));
  view->undo();
  EXPECT_EQ(locked([&] { return FPDFField_GetUIStyle(check); }), 0);
  EXPECT_FALSE(locked([&] { return FPDFField_HasCaption(check, 0); }));
  EXPECT_EQ(props->lookBox()->currentIndex(), 0) << "the page follows the undo";
  view->undo();
  EXPECT_EQ(locked([&] { return FPDFField_GetUIStyle(check); }), 1);
  view->redo();
  view->redo();
  EXPECT_EQ(locked([&] { return H::buttonCaption(check, 0); }), QStringLiteral("Yes!"));

  const std::string saved = save("look.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  {
    Reopened file(saved);
    ASSERT_TRUE(file.document);
    bool sawText = false, sawCheck = false;
    for (const H::WidgetRef& ref : locked([&] { return H::allWidgets(file.document, 1); })) {
      const int kind = locked([&] { return FPDFField_GetType(ref.widget); });
      if (kind == 6) {
        sawText = true;
        EXPECT_EQ(locked([&] { return FPDFField_GetUIStyle(ref.widget); }), 0);
      } else if (kind == 2) {
        sawCheck = true;
        EXPECT_EQ(locked([&] { return FPDFField_GetUIStyle(ref.widget); }), 1);
        EXPECT_EQ(locked([&] { return H::buttonCaption(ref.widget, 0); }), QStringLiteral("Yes!"));
      }
    }
    EXPECT_TRUE(sawText && sawCheck);
  }
  bool flagged = false;
  for (const QJsonValue& field : qpdfJson(saved).value("fields").toArray())
    if (field.toObject().value("fieldtype").toString() == QLatin1String("/Tx"))
      flagged = (field.toObject().value("fieldflags").toInt() & 3) == 3;
  EXPECT_TRUE(flagged) << "read-only and required in qpdf's view";
  const QString object = QString::fromStdString(testpdf::RunCapture(
      {"qpdf", "--qdf", "--object-streams=disable", saved, "-"}, nullptr, false));
  EXPECT_TRUE(object.contains(QLatin1String("/CA (Yes!)"))) << "the caption in the file";
}

// Radio buttons: a widget moved into another group by its name, the group's flags and its
// selected and default options, export names instead of option names; a reserved name refused.
TEST_F(FormWiringTest, RadioButtonsGroupByNameWithFlagsOptionsAndExportNames) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD first = draw(3, QRectF(72, 700, 20, -20));
  FPDF_ZU_ACROFORM_FIELD second = draw(3, QRectF(120, 700, 20, -20));
  ASSERT_TRUE(first && second);
  const QString groupName = locked([&] { return H::partialName(first); });
  const QString ownName = locked([&] { return H::partialName(second); });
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
    EXPECT_TRUE(answerer.texts.contains(
        QStringLiteral("The option name \"Off\" is reserved and can not be used.")));
    EXPECT_EQ(history(), steps);
    props->onRevertClicked();
    EXPECT_EQ(props->optionNameEdit()->text(),
              locked([&] { return H::onStateName(handle(), second, false); }));
  }

  // Typing the first group's name moves the second button there and locks the rest.
  props->groupNameBox()->setEditText(groupName);
  EXPECT_FALSE(props->optionNameEdit()->isEnabled());
  EXPECT_FALSE(props->selectionBox()->isEnabled());
  EXPECT_FALSE(props->toggleOffCheck()->isEnabled());
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::GroupName}));
  EXPECT_EQ(locked([&] { return H::partialName(second); }), groupName);
  ASSERT_EQ(locked([&] { return H::groupKids(first); }).size(), 2);
  EXPECT_NE(locked([&] { return H::onStateName(handle(), first, false); }),
            locked([&] { return H::onStateName(handle(), second, false); }))
      << "the moved button's option name is made unique";
  view->undo();
  EXPECT_EQ(locked([&] { return H::partialName(second); }), ownName);
  EXPECT_EQ(locked([&] { return H::groupKids(first); }).size(), 1);
  view->redo();
  ASSERT_EQ(locked([&] { return H::groupKids(first); }).size(), 2);

  // The group's flags and options, on the first widget.
  props->showField(first, 0);
  ASSERT_EQ(props->holder()->widget, first);
  int noToggle = 0, unison = 0;
  locked([&] { return FPDFField_GetNoToggleToOff(first, &noToggle); });
  locked([&] { return FPDFField_GetRadiosInUnison(first, &unison); });
  const int noToggleBefore = noToggle, unisonBefore = unison;
  ASSERT_FALSE(noToggleBefore && unisonBefore);
  props->toggleOffCheck()->setChecked(false);
  props->unisonCheck()->setChecked(true);
  ASSERT_EQ(props->selectionBox()->count(), 3) << "Off and the two buttons";
  props->selectionBox()->setCurrentIndex(2);
  props->defaultBox()->setCurrentIndex(1);
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::RadioButtonFlags, Recorder::CurrentOption,
                                     Recorder::DefaultOption}));
  locked([&] { return FPDFField_GetNoToggleToOff(first, &noToggle); });
  locked([&] { return FPDFField_GetRadiosInUnison(first, &unison); });
  EXPECT_TRUE(noToggle && unison);
  EXPECT_EQ(locked([&] { return FPDFField_GetGroupCheckedKid(first); }),
            locked([&] { return H::groupKids(first); }).at(1));
  EXPECT_EQ(locked([&] { return FPDFField_GetGroupDefaultKid(first); }),
            locked([&] { return H::groupKids(first); }).at(0));
  view->undo();
  locked([&] { return FPDFField_GetNoToggleToOff(first, &noToggle); });
  locked([&] { return FPDFField_GetRadiosInUnison(first, &unison); });
  EXPECT_EQ(noToggle, noToggleBefore);
  EXPECT_EQ(unison, unisonBefore);
  EXPECT_EQ(locked([&] { return FPDFField_GetGroupCheckedKid(first); }), nullptr);
  view->redo();
  EXPECT_EQ(locked([&] { return FPDFField_GetGroupCheckedKid(first); }),
            locked([&] { return H::groupKids(first); }).at(1));

  // An export name of its own: the group switches to export values.
  props->showField(first, 0);
  const QString optionName = props->optionNameEdit()->text();
  props->exportNameCheck()->click();
  EXPECT_EQ(props->exportNameEdit()->text(), optionName)
      << "the option name moves to the export line";
  EXPECT_TRUE(props->exportNameEdit()->isEnabled());
  props->exportNameEdit()->setText(QStringLiteral("Visa"));
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::UseOpt, Recorder::ExportName}));
  EXPECT_TRUE(locked([&] { return FPDFField_HasOptExportValues(first); }));
  EXPECT_EQ(locked([&] { return H::onStateName(handle(), first, true); }), QStringLiteral("Visa"));
  view->undo();
  EXPECT_FALSE(locked([&] { return FPDFField_HasOptExportValues(first); }));
  view->redo();
  EXPECT_EQ(locked([&] { return H::onStateName(handle(), first, true); }), QStringLiteral("Visa"));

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
    locked([&] { return FPDFField_GetNoToggleToOff(group.first(), &noToggle); });
    locked([&] { return FPDFField_GetRadiosInUnison(group.first(), &unison); });
    EXPECT_TRUE(noToggle && unison);
    EXPECT_EQ(locked([&] { return H::onStateName(file.document, group.first(), true); }),
              QStringLiteral("Visa"));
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
  open(foreignTextField("/V (made elsewhere) "));
  ASSERT_EQ(widgets().size(), 1u);
  FPDF_ZU_ACROFORM_FIELD field = widgets().first();
  props->showField(field, 0);
  ASSERT_EQ(props->holder()->widget, field);
  EXPECT_FALSE(locked([&] { return FPDFField_HasGeneratedAP(handle(), field); }));
  const QString question = QStringLiteral(
      "The changes you made require a regeneration of the field's appearance, but the field was "
      "created in another application. Regenerating will change the look of the field matching the "
      "style of this application.\n(Changing the look can't be undone.)\n\nDo you agree to convert "
      "the look of the field?");
  {
    BoxAnswerer answerer(ZuMessageBox::No);
    control<QComboBox>("textHAlignComboBox")->setCurrentIndex(2);
    props->applyButton()->click();
    EXPECT_EQ(answerer.titles, QStringList{QStringLiteral("Question")});
    EXPECT_TRUE(answerer.texts.contains(question));
    EXPECT_FALSE(locked([&] { return FPDFField_HasGeneratedAP(handle(), field); }))
        << "No keeps the other program's appearance";
    EXPECT_EQ(locked([&] { return FPDFField_GetAlignment(field); }), 2);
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
    EXPECT_TRUE(locked([&] { return FPDFField_HasGeneratedAP(handle(), field); }))
        << "Yes redraws it our way";
  }
  view->undo();
  EXPECT_EQ(locked([&] { return FPDFField_GetAlignment(field); }), 2);
  view->redo();
  EXPECT_EQ(locked([&] { return FPDFField_GetAlignment(field); }), 1);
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
  props->groupNameBox()->setEditText(locked([&] { return H::partialName(first); }));
  props->applyButton()->click();
  ASSERT_EQ(locked([&] { return H::groupKids(first); }).size(), 2);
  const QString groupName = locked([&] { return H::partialName(first); });

  auto* fields =
      qobject_cast<ZuPDFFormFieldsSideMenu*>(view->sidePanel(false, QStringLiteral("acroform")));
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
  EXPECT_EQ(locked([&] { return H::partialName(first); }), QStringLiteral("Payment"));
  EXPECT_EQ(locked([&] { return H::partialName(second); }), QStringLiteral("Payment"));
  view->undo();
  EXPECT_EQ(locked([&] { return H::partialName(second); }), groupName);
  view->redo();
  const std::string saved = save("group.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  EXPECT_EQ(qpdfFields(saved, QStringLiteral("Payment")).size(), 2);

  // The selection with its reference column and legend.
  ZuPDFAcroFormFieldSelectionWidget selector(nullptr, handle(), 1, QString(), QString(), QString(),
                                             true, true);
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
  ZuPDFAcroFormFieldSelectionWidget again(nullptr, handle(), 1, QString(), QString(), QString(),
                                          true, false);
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
    locked([&] { return FPDFField_GetCommonFlag(p_widget, p_index, &value); });
    return value;
  };
  props->showField(first, 0);
  control<QCheckBox>("ffRequiredCheckBox")->setChecked(true);
  int steps = history();
  {
    BoxAnswerer answerer(ZuMessageBox::Yes);
    props->showField(second, 0);
    EXPECT_EQ(answerer.titles, QStringList{QStringLiteral("Question")});
    EXPECT_TRUE(answerer.texts.contains(
        QStringLiteral("A form field has been modified, but the changes were not applied "
                       "yet.\n\nDo you want to apply the changes now?")));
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
  const Case cases[] = {
      {"12,5", 12.5f}, {"250", 100.0f}, {"0", 0.0f}, {"14", 14.0f}, {"Automatic", 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const float before = locked([&] { return FPDFField_GetFontSize(handle(), text); });
    control<QComboBox>("fontSizeComboBox")->setEditText(QString::fromLatin1(c.typed));
    ASSERT_TRUE(props->apply());
    EXPECT_FLOAT_EQ(locked([&] { return FPDFField_GetFontSize(handle(), text); }), c.written);
    if (before != c.written) {
      EXPECT_EQ(lastCodes(), (QList<int>{Recorder::FontSize}));
      view->undo();
      EXPECT_FLOAT_EQ(locked([&] { return FPDFField_GetFontSize(handle(), text); }), before);
      view->redo();
      props->showField(text, 0);
    }
  }
  const int steps = history();
  control<QComboBox>("fontSizeComboBox")->setEditText(QString());
  ASSERT_TRUE(props->apply());
  EXPECT_FLOAT_EQ(locked([&] { return FPDFField_GetFontSize(handle(), text); }), 0.0f)
      << "an empty box keeps the size";
  EXPECT_EQ(history(), steps);
}

namespace {

// The value of one object of a saved file in qpdf's JSON ("12 0 R" as the acroform part
// names it).
QJsonObject qpdfObject(const std::string& p_path, const QString& p_ref) {
  const QString number = p_ref.section(QLatin1Char(' '), 0, 0);
  const std::string json = testpdf::RunCapture(
      {"qpdf", "--json", "--json-key=qpdf", "--json-object=" + number.toStdString(), p_path},
      nullptr, false);
  const QJsonArray parts =
      QJsonDocument::fromJson(QByteArray::fromStdString(json)).object().value("qpdf").toArray();
  for (const QJsonValue& part : parts) {
    const QJsonValue object = part.toObject().value(QStringLiteral("obj:") + p_ref);
    if (object.isObject())
      return object.toObject().value("value").toObject();
  }
  return {};
}

// The part of |p_region| of a page picture that is not white, in pixels.
QRect inkedArea(const QImage& p_image, const QRect& p_region) {
  QRect area;
  const QRect region = p_region & p_image.rect();
  for (int y = region.top(); y <= region.bottom(); ++y)
    for (int x = region.left(); x <= region.right(); ++x)
      if (QColor(p_image.pixel(x, y)).lightness() < 230)
        area |= QRect(x, y, 1, 1);
  return area;
}

// The first page of a saved file as the engine draws it with its annotations, at 72 dpi.
QImage engineRendering(const std::string& p_path) {
  Reopened file(p_path);
  if (!file.document)
    return {};
  FPDF_PAGE page = locked([&] { return FPDF_LoadPage(file.document, 0); });
  if (!page)
    return {};
  const int width = int(locked([&] { return FPDF_GetPageWidthF(page); })),
            height = int(locked([&] { return FPDF_GetPageHeightF(page); }));
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::white);
  // The page, then its fields through a form environment of their own, as the view draws.
  FPDF_FORMFILLINFO host{};
  host.version = 2;
  FPDF_FORMHANDLE form =
      locked([&] { return FPDFDOC_InitFormFillEnvironment(file.document, &host); });
  FORM_OnAfterLoadPage(page, form);
  locked([&] { return FPDF_SetFormFieldHighlightAlpha(form, 0); });
  FPDF_BITMAP bitmap = locked([&] {
    return FPDFBitmap_CreateEx(width, height, FPDFBitmap_BGRA, image.bits(), image.bytesPerLine());
  });
  locked([&] { return FPDF_RenderPageBitmap(bitmap, page, 0, 0, width, height, 0, FPDF_ANNOT); });
  locked([&] { return FPDF_FFLDraw(form, bitmap, page, 0, 0, width, height, 0, FPDF_ANNOT); });
  locked([&] { return FPDFBitmap_Destroy(bitmap); });
  FORM_OnBeforeClosePage(page, form);
  locked([&] { return FPDFDOC_ExitFormFillEnvironment(form); });
  locked([&] { return FPDF_ClosePage(page); });
  return image;
}

// Answers the next text input box: remembers its title and whether it asks for several lines
// or a password, replaces its text by |p_text| and presses OK.
class InputAnswerer : public QObject {
 public:
  explicit InputAnswerer(const QString& p_text) : m_text(p_text) {
    connect(&m_timer, &QTimer::timeout, this, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<ZuMessageInputBox*>(w);
        if (!box || !box->isVisible() || answered)
          continue;
        answered = true;
        title = box->windowTitle();
        multiLine = box->textEdit() != nullptr;
        if (box->textEdit()) {
          initial = box->textEdit()->toPlainText();
          box->textEdit()->setPlainText(m_text);
        } else {
          initial = box->lineEdit()->text();
          password = box->lineEdit()->echoMode() == QLineEdit::Password;
          maxLength = box->lineEdit()->maxLength();
          box->lineEdit()->setText(m_text);
        }
        box->okButton()->click();
      }
    });
    m_timer.start(20);
  }
  bool answered = false;
  QString title;
  QString initial;
  bool multiLine = false;
  bool password = false;
  int maxLength = -1;

 private:
  QString m_text;
  QTimer m_timer;
};

}  // namespace

// The position, size and turn boxes: shown in the unit of the settings from the page's top-left
// corner, converted all at once by a unit box without making the page modified, applied as one
// step of a rectangle and a rotation record, undone and redone; saved, the field sits where the
// boxes said for the layer, qpdf, poppler and the engine alike. A move on the page shows in the
// boxes without touching pending edits.
TEST_F(FormWiringTest, PositionSizeAndRotationBoxesMoveTheFieldInOneStep) {
  ZuPDFViewServices::settings()->setValue(QStringLiteral("measure/unit"), 2);
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD text = draw(6, QRectF(72, 720, 200, -24));
  ASSERT_TRUE(text);
  ASSERT_EQ(props->holder()->widget, text);
  EXPECT_FALSE(props->positionBox()->isHidden());
  EXPECT_EQ(props->unit(), 2) << "millimetres from the settings";
  FS_RECTF drawn{};
  ASSERT_TRUE(locked([&] { return FPDFField_GetRect(text, &drawn); }));
  const double inPt[4] = {drawn.left, 792 - drawn.top, drawn.right - drawn.left,
                          drawn.top - drawn.bottom};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(props->unitBox(i)->currentText(), QStringLiteral("mm"));
    EXPECT_NEAR(props->rectBox(i)->value(), inPt[i] * 25.4 / 72, 0.001) << i;
  }
  EXPECT_EQ(props->rotationBox()->currentIndex(), 0);
  EXPECT_EQ(props->rotationBox()->itemText(1), QStringLiteral("90° counterclockwise"));

  props->unitBox(2)->setCurrentIndex(4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(props->unitBox(i)->currentText(), QStringLiteral("pt")) << "every unit box follows";
    EXPECT_NEAR(props->rectBox(i)->value(), inPt[i], 0.01) << i;
  }
  EXPECT_FALSE(props->applyButton()->isEnabled()) << "a unit is no edit";
  EXPECT_FALSE(props->rectEdited());
  ZuSettings* settings = ZuPDFViewServices::settings();
  EXPECT_EQ(settings->value(QStringLiteral("measure/unit")).toInt(), 2) << "the setting stays";

  props->rectBox(0)->setValue(100);
  props->rectBox(1)->setValue(150);
  props->rectBox(2)->setValue(180);
  props->rectBox(3)->setValue(30);
  props->rotationBox()->setCurrentIndex(1);
  EXPECT_TRUE(props->rectEdited() && props->applyButton()->isEnabled());
  const int steps = history();
  props->applyButton()->click();
  ASSERT_EQ(history(), steps + 1);
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::Rect, Recorder::Rotation}));
  const auto rectOf = [](FPDF_ZU_ACROFORM_FIELD p_widget) {
    FS_RECTF r{};
    locked([&] { return FPDFField_GetRect(p_widget, &r); });
    return QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top));
  };
  const QRectF moved(QPointF(100, 792 - 180), QPointF(280, 792 - 150));
  EXPECT_EQ(rectOf(text), moved);
  EXPECT_EQ(locked([&] { return FPDFField_GetRotation(text); }), 90);
  EXPECT_NEAR(props->rectBox(0)->value(), 100, 0.0001) << "the page is filled again in points";
  EXPECT_FALSE(props->applyButton()->isEnabled());

  view->undo();
  EXPECT_EQ(rectOf(text),
            QRectF(QPointF(drawn.left, drawn.bottom), QPointF(drawn.right, drawn.top)));
  EXPECT_EQ(locked([&] { return FPDFField_GetRotation(text); }), 0);
  EXPECT_NEAR(props->rectBox(0)->value(), inPt[0], 0.01) << "the boxes follow the undo";
  EXPECT_EQ(props->rotationBox()->currentIndex(), 0);
  view->redo();
  EXPECT_EQ(rectOf(text), moved);
  EXPECT_EQ(locked([&] { return FPDFField_GetRotation(text); }), 90);
  EXPECT_EQ(props->rotationBox()->currentIndex(), 1);

  // A move on the page (the transform step's undo and redo report the rectangle alone): the
  // boxes show it, a pending edit stays pending.
  props->showField(text, 0);
  control<QCheckBox>("ffRequiredCheckBox")->setChecked(true);
  {
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1),
                          ZuReportChangeChanged, ZuReportCategoryFormField);
    {
      const ZuEngineLock lock;
      const FS_RECTF shifted{110, 792 - 150, 290, 792 - 180};
      locked([&] { return FPDFField_SetRect(text, &shifted); });
    }
    report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(text, 0));
    report.setExtraInfos(new ZuFPDFZuAcroFormFieldReportExtraInfos(ZuPDFAcroFormFieldChange::Rect));
    view->processChangeReport(&report);
  }
  EXPECT_NEAR(props->rectBox(0)->value(), 110, 0.0001);
  EXPECT_TRUE(control<QCheckBox>("ffRequiredCheckBox")->isChecked());
  EXPECT_TRUE(props->applyButton()->isEnabled());
  {
    const ZuEngineLock lock;
    const FS_RECTF back{100, 792 - 150, 280, 792 - 180};
    locked([&] { return FPDFField_SetRect(text, &back); });
  }
  props->onRevertClicked();

  // A value so that every reader draws something inside the field.
  {
    InputAnswerer answerer(QStringLiteral("Moved here"));
    control<QPushButton>("tfTextEditButton")->click();
    EXPECT_TRUE(answerer.answered);
  }
  props->applyButton()->click();
  const std::string saved = save("moved.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  {
    Reopened file(saved);
    ASSERT_TRUE(file.document);
    const QList<FPDF_ZU_ACROFORM_FIELD> found =
        file.named(locked([&] { return H::partialName(text); }));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(rectOf(found.first()), moved);
    EXPECT_EQ(locked([&] { return FPDFField_GetRotation(found.first()); }), 90);
  }
  QString ref;
  for (const QJsonValue& field : qpdfJson(saved).value("fields").toArray())
    if (field.toObject().value("fieldtype").toString() == QLatin1String("/Tx"))
      ref = field.toObject().value("annotation").toObject().value("object").toString();
  ASSERT_FALSE(ref.isEmpty());
  const QJsonObject widget = qpdfObject(saved, ref);
  const QJsonArray rect = widget.value("/Rect").toArray();
  ASSERT_EQ(rect.size(), 4) << QJsonDocument(widget).toJson().toStdString();
  EXPECT_EQ(QRectF(QPointF(rect[0].toDouble(), rect[1].toDouble()),
                   QPointF(rect[2].toDouble(), rect[3].toDouble())),
            moved);
  EXPECT_EQ(widget.value("/MK").toObject().value("/R").toInt(), 90);

  // Poppler and the engine draw the field at the same place, inside its new rectangle.
  const QString png = QString::fromStdString(dir.File("moved"));
  int code = -1;
  testpdf::RunCapture(
      {"pdftoppm", "-png", "-r", "72", "-f", "1", "-l", "1", saved, png.toStdString()}, &code);
  ASSERT_EQ(code, 0);
  const QImage poppler(png + QStringLiteral("-1.png"));
  ASSERT_FALSE(poppler.isNull());
  const QImage ours = engineRendering(saved);
  ASSERT_FALSE(ours.isNull());
  // Around the field, away from the page's own drawing.
  const QRect expected(100, 150, 180, 30);
  const QRect popplerArea = inkedArea(poppler, expected.adjusted(-40, -40, 40, 40));
  const QRect ourArea = inkedArea(ours, expected.adjusted(-40, -40, 40, 40));
  ASSERT_FALSE(ourArea.isEmpty());
  ASSERT_FALSE(popplerArea.isEmpty());
  EXPECT_TRUE(expected.adjusted(-2, -2, 2, 2).contains(ourArea))
      << ourArea.x() << "," << ourArea.y() << " " << ourArea.width() << "x" << ourArea.height();
  EXPECT_TRUE(expected.adjusted(-2, -2, 2, 2).contains(popplerArea))
      << popplerArea.x() << "," << popplerArea.y() << " " << popplerArea.width() << "x"
      << popplerArea.height();
  for (int edge = 0; edge < 4; ++edge) {
    const int a[4] = {ourArea.left(), ourArea.top(), ourArea.right(), ourArea.bottom()};
    const int b[4] = {popplerArea.left(), popplerArea.top(), popplerArea.right(),
                      popplerArea.bottom()};
    EXPECT_NEAR(a[edge], b[edge], 3) << "edge " << edge;
  }
}

// The text and default text of a text field are edited in their own dialogs: several lines
// for a multi-line field (the line shows the first one and " ..."), one line otherwise; a
// password field warns and keeps nothing. Each Apply is one step with the text's own record.
TEST_F(FormWiringTest, TextValuesAreEditedInTheirDialogsAndAPasswordIsNeverKept) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD text = draw(6, QRectF(72, 700, 200, -60));
  ASSERT_TRUE(text);
  QLineEdit* value = props->textEdit();
  QLineEdit* byDefault = props->defaultTextEdit();
  EXPECT_TRUE(value->isReadOnly() && byDefault->isReadOnly());
  EXPECT_EQ(control<QPushButton>("tfTextEditButton")->text(), QStringLiteral("..."));
  EXPECT_EQ(control<QPushButton>("tfTextEditButton")->toolTip(), QStringLiteral("Edit text ..."));
  EXPECT_EQ(control<QPushButton>("tfDefaultTextEditButton")->toolTip(),
            QStringLiteral("Edit default text ..."));

  control<QCheckBox>("textMultilineCheckBox")->setChecked(true);
  {
    InputAnswerer answerer(QStringLiteral("First line\nSecond\nThird"));
    control<QPushButton>("tfTextEditButton")->click();
    ASSERT_TRUE(answerer.answered);
    EXPECT_EQ(answerer.title, QStringLiteral("Edit text"));
    EXPECT_TRUE(answerer.multiLine) << "a multi-line field gets a box of several lines";
  }
  EXPECT_EQ(value->text(), QStringLiteral("First line ..."));
  EXPECT_EQ(value->property("real-text").toString(), QStringLiteral("First line\nSecond\nThird"));
  EXPECT_TRUE(props->applyButton()->isEnabled());
  {
    InputAnswerer answerer(QStringLiteral("Default one"));
    control<QPushButton>("tfDefaultTextEditButton")->click();
    ASSERT_TRUE(answerer.answered);
    EXPECT_EQ(answerer.title, QStringLiteral("Edit default text"));
  }
  int steps = history();
  props->applyButton()->click();
  ASSERT_EQ(history(), steps + 1);
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::TextValue, Recorder::TextDefaultValue,
                                     Recorder::FieldTextFlags}));
  EXPECT_EQ(locked([&] { return H::textValue(text); }),
            QStringLiteral("First line\nSecond\nThird"));
  EXPECT_EQ(locked([&] { return H::textDefaultValue(text); }), QStringLiteral("Default one"));
  EXPECT_EQ(value->text(), QStringLiteral("First line ...")) << "filled again from the field";
  view->undo();
  EXPECT_TRUE(locked([&] { return H::textValue(text); }).isEmpty());
  EXPECT_TRUE(locked([&] { return H::textDefaultValue(text); }).isEmpty());
  EXPECT_TRUE(value->text().isEmpty());
  view->redo();
  EXPECT_EQ(locked([&] { return H::textValue(text); }),
            QStringLiteral("First line\nSecond\nThird"));

  // A single-line field: the dialog starts with the first line only, and the value is cut
  // to its first line.
  props->showField(text, 0);
  control<QCheckBox>("textMultilineCheckBox")->setChecked(false);
  EXPECT_EQ(value->text(), QStringLiteral("First line"));
  {
    InputAnswerer answerer(QStringLiteral("One line"));
    control<QPushButton>("tfTextEditButton")->click();
    ASSERT_TRUE(answerer.answered);
    EXPECT_FALSE(answerer.multiLine);
    EXPECT_EQ(answerer.initial, QStringLiteral("First line"));
  }
  // The field's maximum length holds in the dialog too.
  control<QCheckBox>("tfMaxLenCheckBox")->setChecked(true);
  {
    InputAnswerer answerer(QStringLiteral("One line"));
    control<QPushButton>("tfTextEditButton")->click();
    ASSERT_TRUE(answerer.answered);
    EXPECT_EQ(answerer.maxLength, 10);
  }
  control<QCheckBox>("tfMaxLenCheckBox")->setChecked(false);
  props->applyButton()->click();
  EXPECT_EQ(locked([&] { return H::textValue(text); }), QStringLiteral("One line"));

  // A password is never stored: the dialog hides what is typed, a warning follows, the text
  // stays empty.
  control<QCheckBox>("tfPasswordCheckBox")->setChecked(true);
  {
    BoxAnswerer boxes(ZuMessageBox::Ok);
    InputAnswerer answerer(QStringLiteral("secret"));
    control<QPushButton>("tfTextEditButton")->click();
    ASSERT_TRUE(answerer.answered);
    EXPECT_TRUE(answerer.password);
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Warning")});
    EXPECT_TRUE(
        boxes.texts.contains(QStringLiteral("For security reason the password is never stored in "
                                            "the PDF and is therefore discarded.")));
  }
  EXPECT_TRUE(value->text().isEmpty());
  steps = history();
  props->applyButton()->click();
  EXPECT_EQ(history(), steps + 1);
  EXPECT_TRUE(locked([&] { return H::textValue(text); }).isEmpty());
  EXPECT_TRUE(locked([&] { return H::textDefaultValue(text); }).isEmpty()) << "nor as the default";
  int password = 0;
  locked([&] { return FPDFField_GetTextFlag(text, 1, &password); });
  EXPECT_EQ(password, 1);
  view->undo();
  EXPECT_EQ(locked([&] { return H::textValue(text); }), QStringLiteral("One line"));
  EXPECT_EQ(locked([&] { return H::textDefaultValue(text); }), QStringLiteral("Default one"));
  view->redo();

  const std::string saved = save("texts.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  for (const QJsonValue& field : qpdfJson(saved).value("fields").toArray())
    if (field.toObject().value("fieldtype").toString() == QLatin1String("/Tx")) {
      EXPECT_EQ(field.toObject().value("defaultvalue").toString(), QStringLiteral("u:"));
      EXPECT_EQ(field.toObject().value("value").toString(), QStringLiteral("u:"));
    }
}

namespace {

// A push button's three faces as the engine of the view draws them: untouched, with the
// mouse over it and pressed (the engine's own mouse events), each the button's area of the
// page at 72 dpi.
QList<QImage> engineFaces(ZuPDFDocument* p_document, FPDF_ZU_ACROFORM_FIELD p_button) {
  const ZuEngineLock lock;
  QList<QImage> faces;
  FPDF_FORMHANDLE form = p_document->formField() ? p_document->formField()->formHandle() : nullptr;
  QSharedPointer<ZuPDFPage> page = p_document->page(0);
  FS_RECTF r{};
  if (!form || !page || !locked([&] { return FPDFField_GetRect(p_button, &r); }))
    return faces;
  const QRect area(int(r.left), int(792 - r.top), int(r.right - r.left), int(r.top - r.bottom));
  const QPointF inside((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  const auto draw = [&] {
    QImage image(612, 792, QImage::Format_ARGB32);
    image.fill(Qt::white);
    FPDF_BITMAP bitmap = locked([&] {
      return FPDFBitmap_CreateEx(612, 792, FPDFBitmap_BGRA, image.bits(), image.bytesPerLine());
    });
    locked(
        [&] { return FPDF_FFLDraw(form, bitmap, page->handle(), 0, 0, 612, 792, 0, FPDF_ANNOT); });
    locked([&] { return FPDFBitmap_Destroy(bitmap); });
    faces.append(image.copy(area));
  };
  FORM_OnMouseMove(form, page->handle(), 0, 1, 1);
  draw();
  FORM_OnMouseMove(form, page->handle(), 0, inside.x(), inside.y());
  draw();
  FORM_OnLButtonDown(form, page->handle(), 0, inside.x(), inside.y());
  draw();
  FORM_OnLButtonUp(form, page->handle(), 0, inside.x(), inside.y());
  FORM_OnMouseMove(form, page->handle(), 0, 1, 1);
  return faces;
}

}  // namespace

// A push button's hovered and pressed captions: written as the rollover and down captions of
// its appearance characteristics, one record each, and drawn by the engine when the mouse is
// over the button and when it is pressed, in the modern look and in the engine's own; the file
// keeps them with the rollover and down appearances other readers draw.
TEST_F(FormWiringTest, PushButtonHoveredAndPressedCaptionsAreKeptAndDrawnInEitherLook) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD button = draw(1, QRectF(72, 700, 160, -40));
  ASSERT_TRUE(button);
  EXPECT_EQ(props->heading()->text(), QStringLiteral("[ Push button ]"));
  ASSERT_FALSE(props->captionsBox()->isHidden());
  const QList<QImage> plain = engineFaces(document, button);
  ASSERT_EQ(plain.size(), 3);

  const QString captions[3] = {QStringLiteral("Send"), QStringLiteral("Go on"),
                               QStringLiteral("Sent")};
  for (int state = 0; state < 3; ++state) {
    props->captionCheck(state)->setChecked(true);
    EXPECT_TRUE(props->captionEdit(state)->isEnabled());
    props->captionEdit(state)->setText(captions[state]);
  }
  EXPECT_EQ(props->captionEdit(1)->toolTip(),
            QStringLiteral("The label or caption of the button if the mouse is over it."));
  int steps = history();
  props->applyButton()->click();
  ASSERT_EQ(history(), steps + 1);
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::CaptionNormal, Recorder::CaptionRollover,
                                     Recorder::CaptionDown}));
  for (int state = 0; state < 3; ++state) {
    EXPECT_TRUE(locked([&] { return FPDFField_HasCaption(button, state); }));
    EXPECT_EQ(locked([&] { return H::buttonCaption(button, state); }), captions[state]);
    EXPECT_EQ(props->captionEdit(state)->text(), captions[state]) << "filled again from the field";
  }
  const QList<QImage> modern = engineFaces(document, button);
  ASSERT_EQ(modern.size(), 3);
  EXPECT_NE(modern[0], plain[0]) << "the normal caption is drawn";
  EXPECT_NE(modern[1], modern[0]) << "the hovered face has its own caption";
  EXPECT_NE(modern[2], modern[1]) << "the pressed face has its own caption";

  view->undo();
  EXPECT_FALSE(locked([&] { return FPDFField_HasCaption(button, 1); }));
  EXPECT_FALSE(locked([&] { return FPDFField_HasCaption(button, 2); }));
  EXPECT_FALSE(props->captionCheck(1)->isChecked()) << "the page follows the undo";
  view->redo();
  EXPECT_EQ(locked([&] { return H::buttonCaption(button, 1); }), captions[1]);
  EXPECT_EQ(engineFaces(document, button), modern) << "redo draws the same faces";

  // Without a hovered caption the hovered face shows the normal one.
  props->showField(button, 0);
  props->captionCheck(1)->setChecked(false);
  EXPECT_FALSE(props->captionEdit(1)->isEnabled());
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::CaptionRollover}));
  EXPECT_FALSE(locked([&] { return FPDFField_HasCaption(button, 1); }));
  const QList<QImage> noHover = engineFaces(document, button);
  EXPECT_NE(noHover[1], modern[1]);
  view->undo();
  EXPECT_EQ(locked([&] { return H::buttonCaption(button, 1); }), captions[1]);

  // The engine's own look draws the three captions too.
  props->showField(button, 0);
  props->lookBox()->setCurrentIndex(0);
  EXPECT_FALSE(props->captionsBox()->isHidden())
      << "push buttons keep their captions in either look";
  props->applyButton()->click();
  EXPECT_EQ(locked([&] { return FPDFField_GetUIStyle(button); }), 0);
  for (int state = 0; state < 3; ++state)
    EXPECT_EQ(locked([&] { return H::buttonCaption(button, state); }), captions[state]);
  const QList<QImage> simple = engineFaces(document, button);
  ASSERT_EQ(simple.size(), 3);
  EXPECT_NE(simple[1], simple[0]);
  EXPECT_NE(simple[2], simple[1]);

  const std::string saved = save("captions.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  {
    Reopened file(saved);
    ASSERT_TRUE(file.document);
    const QList<FPDF_ZU_ACROFORM_FIELD> found =
        file.named(locked([&] { return H::partialName(button); }));
    ASSERT_EQ(found.size(), 1);
    for (int state = 0; state < 3; ++state)
      EXPECT_EQ(locked([&] { return H::buttonCaption(found.first(), state); }), captions[state]);
  }
  QString ref;
  for (const QJsonValue& field : qpdfJson(saved).value("fields").toArray())
    if (field.toObject().value("fieldtype").toString() == QLatin1String("/Btn"))
      ref = field.toObject().value("annotation").toObject().value("object").toString();
  ASSERT_FALSE(ref.isEmpty());
  const QJsonObject widget = qpdfObject(saved, ref);
  const QJsonObject mk = widget.value("/MK").toObject();
  EXPECT_EQ(mk.value("/CA").toString(), QStringLiteral("u:Send"));
  EXPECT_EQ(mk.value("/RC").toString(), QStringLiteral("u:Go on"));
  EXPECT_EQ(mk.value("/AC").toString(), QStringLiteral("u:Sent"));
  EXPECT_EQ(widget.value("/H").toString(), QStringLiteral("/P"))
      << "readers show the faces on push";
  const QJsonObject ap = widget.value("/AP").toObject();
  for (const char* key : {"/N", "/R", "/D"})
    EXPECT_TRUE(ap.contains(QLatin1String(key)))
        << key << " " << QJsonDocument(ap).toJson().toStdString();
}

// A field whose appearance another program made: moving and resizing it through the boxes
// keeps that appearance and asks nothing, and every reader draws it in its new place; turning
// it needs a new appearance, which is asked for first.
TEST_F(FormWiringTest,
       AFieldMadeElsewhereMovesWithItsOwnAppearanceAndIsTurnedOnlyAfterTheQuestion) {
  const std::string ap = kForeignAppearance;
  ZuPDFViewServices::settings()->setValue(QStringLiteral("measure/unit"), 4);
  open(foreignTextField(""));
  ASSERT_EQ(widgets().size(), 1u);
  FPDF_ZU_ACROFORM_FIELD field = widgets().first();
  props->showField(field, 0);
  ASSERT_EQ(props->holder()->widget, field);
  EXPECT_EQ(props->rectBox(1)->value(), 72.0) << "720 from the bottom is 72 from the top";
  {
    BoxAnswerer answerer(ZuMessageBox::No);
    props->rectBox(0)->setValue(300);
    props->rectBox(1)->setValue(400);
    props->rectBox(2)->setValue(100);
    props->rectBox(3)->setValue(40);
    props->applyButton()->click();
    EXPECT_TRUE(answerer.titles.isEmpty()) << "a move needs no new appearance";
  }
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::Rect}));
  EXPECT_FALSE(locked([&] { return FPDFField_HasGeneratedAP(handle(), field); }));
  EXPECT_EQ(
      ZuPDFAnnotationHelper::appearanceStreamText(reinterpret_cast<FPDF_ZU_ANNOTATION>(field), 0),
      QString::fromStdString(ap));
  FS_RECTF rect{};
  locked([&] { return FPDFField_GetRect(field, &rect); });
  EXPECT_EQ(QRectF(QPointF(rect.left, rect.bottom), QPointF(rect.right, rect.top)),
            QRectF(QPointF(300, 792 - 440), QPointF(400, 792 - 400)));
  // The view's form environment finds the field in its new place only.
  const auto fieldAt = [this](double p_x, double p_y) {
    const ZuEngineLock lock;
    QSharedPointer<ZuPDFPage> page = document->page(0);
    return locked([&] {
      return FPDFPage_HasFormFieldAtPoint(document->formField()->formHandle(), page->handle(), p_x,
                                          p_y);
    });
  };
  EXPECT_EQ(fieldAt(350, 372), FPDF_FORMFIELD_TEXTFIELD);
  EXPECT_EQ(fieldAt(172, 710), -1);

  const std::string saved = save("foreign-moved.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  const QString png = QString::fromStdString(dir.File("foreign"));
  int code = -1;
  testpdf::RunCapture(
      {"pdftoppm", "-png", "-r", "72", "-f", "1", "-l", "1", saved, png.toStdString()}, &code);
  ASSERT_EQ(code, 0);
  const QImage poppler(png + QStringLiteral("-1.png"));
  const QImage ours = engineRendering(saved);
  ASSERT_FALSE(poppler.isNull() || ours.isNull());
  // The other program's blue face, stretched over the new rectangle by both.
  const QRect expected(300, 400, 100, 40);
  for (const QImage* image : {&poppler, &ours}) {
    const QRect area = inkedArea(*image, image->rect());
    EXPECT_LE(std::abs(area.left() - expected.left()), 1) << area.x() << "," << area.y();
    EXPECT_LE(std::abs(area.top() - expected.top()), 1) << area.x() << "," << area.y();
    EXPECT_LE(std::abs(area.width() - expected.width()), 2) << area.width() << "x" << area.height();
    EXPECT_LE(std::abs(area.height() - expected.height()), 2)
        << area.width() << "x" << area.height();
    EXPECT_EQ(QColor(image->pixel(expected.center())), QColor(Qt::blue));
  }

  view->undo();
  locked([&] { return FPDFField_GetRect(field, &rect); });
  EXPECT_EQ(QRectF(QPointF(rect.left, rect.bottom), QPointF(rect.right, rect.top)),
            QRectF(QPointF(72, 700), QPointF(272, 720)));
  EXPECT_EQ(props->rectBox(0)->value(), 72.0);
  EXPECT_EQ(fieldAt(172, 710), FPDF_FORMFIELD_TEXTFIELD);
  EXPECT_EQ(fieldAt(350, 372), -1);
  view->redo();

  {
    BoxAnswerer answerer(ZuMessageBox::No);
    props->rotationBox()->setCurrentIndex(2);
    props->applyButton()->click();
    EXPECT_EQ(answerer.titles, QStringList{QStringLiteral("Question")}) << "a turn is drawn anew";
  }
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::Rotation}));
  EXPECT_EQ(locked([&] { return FPDFField_GetRotation(field); }), 180);
  EXPECT_FALSE(locked([&] { return FPDFField_HasGeneratedAP(handle(), field); }))
      << "No keeps the other program's appearance";
}

// On a turned page the boxes go by the page as shown: a field 200 wide and 24 high in the file
// shows 24 wide and 200 high, and moving it 10 points to the right as shown moves it along the
// file's y axis, its size kept.
TEST_F(FormWiringTest, PositionBoxesFollowThePageAsShownOnATurnedPage) {
  ZuPDFViewServices::settings()->setValue(QStringLiteral("measure/unit"), 4);
  open(testpdf::SimpleDocument(1, "[0 0 612 792]", "/Rotate 90"));
  FPDF_ZU_ACROFORM_FIELD text = draw(6, QRectF(72, 300, 24, 200));
  ASSERT_TRUE(text);
  ASSERT_EQ(props->holder()->widget, text);
  FS_RECTF before{};
  ASSERT_TRUE(locked([&] { return FPDFField_GetRect(text, &before); }));
  const double width = before.right - before.left, height = before.top - before.bottom;
  ASSERT_LT(width * 2, height) << width << "x" << height;
  EXPECT_NEAR(props->rectBox(2)->value(), height, 0.01)
      << "the file's height runs across the shown page";
  EXPECT_NEAR(props->rectBox(3)->value(), width, 0.01);
  props->rectBox(0)->setValue(props->rectBox(0)->value() + 10);
  props->applyButton()->click();
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::Rect}));
  FS_RECTF after{};
  ASSERT_TRUE(locked([&] { return FPDFField_GetRect(text, &after); }));
  EXPECT_NEAR(after.right - after.left, width, 0.01);
  EXPECT_NEAR(after.top - after.bottom, height, 0.01);
  EXPECT_NEAR(after.left, before.left, 0.01);
  EXPECT_NEAR(std::abs(after.bottom - before.bottom), 10, 0.01);
  view->undo();
  FS_RECTF undone{};
  ASSERT_TRUE(locked([&] { return FPDFField_GetRect(text, &undone); }));
  EXPECT_NEAR(undone.bottom, before.bottom, 0.001);
}

namespace {

// A one-page document with a choice field "Choice" another program made: options written as
// plain strings except one with an export name, a value and a default naming plain options.
std::string foreignChoiceField(bool p_combo) {
  testpdf::Builder builder;
  builder
      .Object(
          1,
          "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 10 Tf 0 g) >> >>")
      .Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
      .Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>")
      .Object(4, std::string("<< /Type /Annot /Subtype /Widget /FT /Ch /T (Choice) /Rect [72 600 "
                             "272 680] /P 3 0 R "
                             "/F 4 /DA (/Helv 10 Tf 0 g) /Ff ") +
                     (p_combo ? "131072" : "0") +
                     " /Opt [(Red) (Green) [(B) (Blue)]] /V (Red) /DV (Green) >>");
  return builder.Build();
}

// A PDF object of qpdf's JSON written back the way a PDF writes it: (text), [a b], /Name.
QString pdfText(const QJsonValue& p_value) {
  if (p_value.isArray()) {
    QStringList parts;
    for (const QJsonValue& part : p_value.toArray())
      parts.append(pdfText(part));
    return QLatin1Char('[') + parts.join(QLatin1Char(' ')) + QLatin1Char(']');
  }
  const QString text = p_value.toVariant().toString();
  if (text.startsWith(QLatin1String("u:")))
    return QLatin1Char('(') + text.mid(2) + QLatin1Char(')');
  return text;
}

// The dictionary of the field |p_fullName| in a saved file, as qpdf reads it.
QJsonObject fieldDictionary(const std::string& p_path, const QString& p_fullName) {
  const QList<QJsonObject> fields = qpdfFields(p_path, p_fullName);
  if (fields.size() != 1)
    return {};
  const QString ref = fields.first().value("object").toString();
  const std::string json =
      testpdf::RunCapture({"qpdf", "--json=2", "--json-key=qpdf", p_path}, nullptr, false);
  const QJsonArray qpdf =
      QJsonDocument::fromJson(QByteArray::fromStdString(json)).object().value("qpdf").toArray();
  return qpdf.at(1)
      .toObject()
      .value(QStringLiteral("obj:") + ref)
      .toObject()
      .value("value")
      .toObject();
}

QTableWidget* entriesTable() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("choiceEntriesEditor") && w->isVisible())
      return w->findChild<QTableWidget*>();
  return nullptr;
}

QPushButton* entriesButton(QTableWidget* p_table, const QString& p_text) {
  for (QPushButton* button : p_table->window()->findChildren<QPushButton*>())
    if (button->text().remove(QLatin1Char('&')) == p_text)
      return button;
  // A missing button fails the test without ending it: a stand-in that does nothing.
  ADD_FAILURE() << "no button " << p_text.toStdString();
  auto* missing = new QPushButton(p_table);
  missing->hide();
  return missing;
}

// Adds a row with Add and types |p_text| into the text cell it opens for editing.
void addEntry(QTableWidget* p_table, const QString& p_text) {
  entriesButton(p_table, QStringLiteral("Add"))->click();
  auto* typed = qobject_cast<QLineEdit*>(p_table->indexWidget(p_table->currentIndex()));
  ASSERT_TRUE(typed) << "Add starts editing the new row's text";
  typed->selectAll();
  QTest::keyClicks(typed, p_text);
  QTest::keyClick(typed, Qt::Key_Return);
  // The item view commits what was typed once the event loop runs.
  QCoreApplication::processEvents();
}

// The entries of a list or combo box as text[export]DS marks, for messages that read well.
std::string entriesText(const QList<H::ChoiceEntry>& p_entries) {
  QStringList parts;
  for (const H::ChoiceEntry& entry : p_entries)
    parts.append(entry.text +
                 (entry.exportName.isEmpty()
                      ? QString()
                      : QLatin1Char('[') + entry.exportName + QLatin1Char(']')) +
                 (entry.isDefault ? QStringLiteral("D") : QString()) +
                 (entry.isSelected ? QStringLiteral("S") : QString()));
  return parts.join(QLatin1Char(' ')).toStdString();
}

}  // namespace

// Combo and list boxes, ours and another program's with plain option strings: the value and
// the default name an option by its export name where it has one, else by its text, and
// follow every edit of the entries in their dialog: renaming, marking, moving, adding and
// removing. Options without an export name are written as plain strings.
class ChoiceEntriesWiringTest : public FormWiringTest,
                                public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(ChoiceEntriesWiringTest, ValueAndDefaultFollowEveryEditOfTheList) {
  enum Column { Text = 0, Export = 1, Default = 2, Selected = 3 };
  struct Step {
    const char* what;
    std::function<void(QTableWidget*)> edit;
    const char* entries;  // as entriesText() writes them
    const char* value;
    const char* defaultValue;
  };
  const auto rename = [](int p_row, const char* p_text) {
    return [=](QTableWidget* p_table) {
      p_table->item(p_row, Text)->setText(QString::fromUtf8(p_text));
    };
  };
  const auto mark = [](int p_row, int p_column, bool p_on) {
    return [=](QTableWidget* p_table) {
      p_table->item(p_row, p_column)->setCheckState(p_on ? Qt::Checked : Qt::Unchecked);
    };
  };
  const std::vector<Step> steps = {
      {"renaming an option with an export name", rename(2, "Navy"), "RedS GreenD Navy[B]", "(Red)",
       "(Green)"},
      {"renaming the selected option", rename(0, "Crimson"), "CrimsonS GreenD Navy[B]", "(Crimson)",
       "(Green)"},
      {"renaming the default option", rename(1, "Lime"), "CrimsonS LimeD Navy[B]", "(Crimson)",
       "(Lime)"},
      {"selecting and defaulting others",
       [&](QTableWidget* p_table) {
         mark(0, Selected, false)(p_table);
         mark(2, Selected, true)(p_table);
         mark(1, Default, false)(p_table);
         mark(0, Default, true)(p_table);
       },
       "CrimsonD Lime Navy[B]S", "(B)", "(Crimson)"},
      {"moving an option up",
       [&](QTableWidget* p_table) {
         p_table->setCurrentCell(2, Text);
         entriesButton(p_table, QStringLiteral("Up"))->click();
         p_table->setCurrentCell(1, Text);
         entriesButton(p_table, QStringLiteral("Up"))->click();
       },
       "Navy[B]S CrimsonD Lime", "(B)", "(Crimson)"},
      {"adding an option and selecting it",
       [&](QTableWidget* p_table) {
         addEntry(p_table, QStringLiteral("Yellow"));
         mark(0, Selected, false)(p_table);
         mark(3, Selected, true)(p_table);
       },
       "Navy[B] CrimsonD Lime YellowS", "(Yellow)", "(Crimson)"},
      {"removing an unmarked option",
       [&](QTableWidget* p_table) {
         p_table->setCurrentCell(2, Text);
         entriesButton(p_table, QStringLiteral("Delete"))->click();
       },
       "Navy[B] CrimsonD YellowS", "(Yellow)", "(Crimson)"},
  };
  const char* finalOpt = "[[(B) (Navy)] (Crimson) (Yellow)]";

  const bool foreign = std::get<0>(GetParam());
  const int kind = std::get<1>(GetParam());
  SCOPED_TRACE(std::string(foreign ? "another program's " : "our ") +
               (kind == 4 ? "combo box" : "list box"));
  BoxAnswerer answerer(ZuMessageBox::Yes);
  FPDF_ZU_ACROFORM_FIELD field = nullptr;
  const auto editEntries = [&](const std::function<void(QTableWidget*)>& p_edit) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      QTableWidget* table = entriesTable();
      ASSERT_TRUE(table);
      p_edit(table);
      ran = true;
      for (QDialogButtonBox* box : table->window()->findChildren<QDialogButtonBox*>())
        box->button(QDialogButtonBox::Ok)->click();
    });
    control<QPushButton>("editEntriesButton")->click();
    EXPECT_TRUE(ran);
    props->applyButton()->click();
    EXPECT_FALSE(props->applyButton()->isEnabled()) << "applied";
  };
  if (foreign) {
    ASSERT_NO_FATAL_FAILURE(open(foreignChoiceField(kind == 4)));
    ASSERT_EQ(widgets().size(), 1u);
    field = widgets().first();
    props->showField(field, 0);
  } else {
    ASSERT_NO_FATAL_FAILURE(open(testpdf::SimpleDocument(1)));
    field = draw(kind, QRectF(72, 680, 200, -80));
    ASSERT_TRUE(field);
    // The same options, value and default as the other program's field.
    editEntries([&](QTableWidget* p_table) {
      while (p_table->rowCount() < 3)
        entriesButton(p_table, QStringLiteral("Add"))->click();
      while (p_table->rowCount() > 3)
        p_table->removeRow(3);
      const char* texts[] = {"Red", "Green", "Blue"};
      for (int row = 0; row < 3; ++row) {
        p_table->item(row, Text)->setText(QString::fromLatin1(texts[row]));
        p_table->item(row, Export)->setText(row == 2 ? QStringLiteral("B") : QString());
        p_table->item(row, Default)->setCheckState(row == 1 ? Qt::Checked : Qt::Unchecked);
        p_table->item(row, Selected)->setCheckState(row == 0 ? Qt::Checked : Qt::Unchecked);
      }
    });
  }
  ASSERT_EQ(props->holder()->widget, field);
  EXPECT_EQ(entriesText(locked([&] { return H::choiceEntries(field); })), "RedS GreenD Blue[B]")
      << "the marks of options without export names read true";
  const QString name = locked([&] { return H::partialName(field); });
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    editEntries(step.edit);
    EXPECT_EQ(entriesText(locked([&] { return H::choiceEntries(field); })), step.entries);
    const QJsonObject dict = fieldDictionary(save("choice.pdf"), name);
    EXPECT_EQ(pdfText(dict.value("/V")).toStdString(), step.value);
    EXPECT_EQ(pdfText(dict.value("/DV")).toStdString(), step.defaultValue);
  }
  const std::string saved = save("choice.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  const QJsonObject dict = fieldDictionary(saved, name);
  EXPECT_EQ(pdfText(dict.value("/Opt")).toStdString(), finalOpt);
  EXPECT_EQ(pdfText(dict.value("/V")).toStdString(), "(Yellow)");
  EXPECT_EQ(pdfText(dict.value("/DV")).toStdString(), "(Crimson)");
  {
    Reopened file(saved);
    ASSERT_TRUE(file.document);
    const QList<FPDF_ZU_ACROFORM_FIELD> again = file.named(name);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(entriesText(locked([&] { return H::choiceEntries(again.first()); })),
              "Navy[B] CrimsonD YellowS");
  }
  // Undo goes back through every step to the first options, value and default.
  for (size_t i = 0; i < steps.size(); ++i)
    view->undo();
  EXPECT_EQ(entriesText(locked([&] { return H::choiceEntries(field); })), "RedS GreenD Blue[B]");
}

INSTANTIATE_TEST_SUITE_P(OursAndAnotherProgramsComboAndListBoxes,
                         ChoiceEntriesWiringTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(4, 5)));

// The entries dialog opened from the panel: with one selection the newest Default or Selected
// mark wins; Add takes the smallest free "Entry" number; Delete removes every selected row and
// is enabled only with a selection; a field that sorts its entries keeps the rows sorted.
TEST_F(FormWiringTest, TheEntriesDialogKeepsTheNewestMarkNumbersNewRowsAndSorts) {
  // The table sorts its texts as the locale collates them; the cases are written in the C
  // locale's order, capitals before small letters.
  const ZuTestLocale locale(QLocale::c());
  enum Column { Text = 0, Export = 1, Default = 2, Selected = 3 };
  ASSERT_NO_FATAL_FAILURE(open(testpdf::SimpleDocument(1)));
  FPDF_ZU_ACROFORM_FIELD list = draw(5, QRectF(72, 680, 200, -80));
  ASSERT_TRUE(list);
  struct Case {
    const char* what;
    bool multiSelect;
    bool sorted;
    std::function<void(QTableWidget*)> edit;
    const char* entries;  // as entriesText() writes them
  };
  const auto setRows = [](QTableWidget* p_table, const QStringList& p_texts) {
    while (p_table->rowCount() > 0)
      p_table->removeRow(0);
    for (const QString& text : p_texts)
      addEntry(p_table, text);
  };
  const auto click = [](QTableWidget* p_table, int p_row, int p_column) {
    QTableWidgetItem* item = p_table->item(p_row, p_column);
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  };
  const std::vector<Case> cases = {
      {"the newest marks win", false, false,
       [&](QTableWidget* p_table) {
         setRows(p_table, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
         click(p_table, 0, Default);
         click(p_table, 0, Selected);
         click(p_table, 2, Default);
         click(p_table, 1, Selected);
         EXPECT_EQ(p_table->item(0, Default)->checkState(), Qt::Unchecked) << "on screen too";
         EXPECT_EQ(p_table->item(0, Selected)->checkState(), Qt::Unchecked);
       },
       "a bS cD"},
      {"several marks with multiple selection", true, false,
       [&](QTableWidget* p_table) {
         setRows(p_table, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
         for (int row : {0, 2}) {
           click(p_table, row, Default);
           click(p_table, row, Selected);
         }
       },
       "aDS b cDS"},
      {"Add takes the smallest free number", false, false,
       [&](QTableWidget* p_table) {
         setRows(p_table, {QStringLiteral("Entry1"), QStringLiteral("Entry3")});
         entriesButton(p_table, QStringLiteral("Add"))->click();
         entriesButton(p_table, QStringLiteral("Add"))->click();
         // A removed row's number is free again.
         p_table->removeRow(0);
         entriesButton(p_table, QStringLiteral("Add"))->click();
       },
       "Entry3 Entry2 Entry4 Entry1"},
      {"Delete removes every selected row", false, false,
       [&](QTableWidget* p_table) {
         setRows(p_table, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                           QStringLiteral("d")});
         click(p_table, 3, Selected);
         p_table->clearSelection();
         EXPECT_FALSE(entriesButton(p_table, QStringLiteral("Delete"))->isEnabled())
             << "nothing selected";
         p_table->selectionModel()->select(p_table->model()->index(0, Text),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
         p_table->selectionModel()->select(p_table->model()->index(2, Text),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
         ASSERT_TRUE(entriesButton(p_table, QStringLiteral("Delete"))->isEnabled());
         entriesButton(p_table, QStringLiteral("Delete"))->click();
         // The marks stay with their rows.
         click(p_table, 0, Default);
       },
       "bD dS"},
      {"a sorting field keeps its rows sorted", false, true,
       [&](QTableWidget* p_table) {
         EXPECT_FALSE(entriesButton(p_table, QStringLiteral("Up"))->isEnabled())
             << "the order is the texts'";
         setRows(p_table, {QStringLiteral("pear"), QStringLiteral("apple")});
         EXPECT_EQ(p_table->item(0, Text)->text(), QStringLiteral("apple")) << "sorted as typed";
         entriesButton(p_table, QStringLiteral("Add"))->click();
         EXPECT_EQ(p_table->item(0, Text)->text(), QStringLiteral("Entry1")) << "sorted when added";
         click(p_table, 2, Selected);
         p_table->item(0, Text)->setText(QStringLiteral("zebra"));
       },
       "apple pearS zebra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    control<QCheckBox>("cfMultiSelectCheckBox")->setChecked(c.multiSelect);
    control<QCheckBox>("cfSortCheckBox")->setChecked(c.sorted);
    bool ran = false;
    QTimer::singleShot(0, [&] {
      QTableWidget* table = entriesTable();
      ASSERT_TRUE(table);
      c.edit(table);
      ran = true;
      for (QDialogButtonBox* box : table->window()->findChildren<QDialogButtonBox*>())
        box->button(QDialogButtonBox::Ok)->click();
    });
    control<QPushButton>("editEntriesButton")->click();
    EXPECT_TRUE(ran);
    props->applyButton()->click();
    EXPECT_EQ(entriesText(locked([&] { return H::choiceEntries(list); })), c.entries);
  }
}

// Every flag of the text and choice pages: clicked, applied as one undo step, saved, read back
// from the file by the layer and undone. Spell checking and scrolls show the opposites of the
// flags the file holds.
TEST_F(FormWiringTest, EveryFieldFlagRoundTripsThroughApplySaveAndReopen) {
  struct Row {
    int kind;
    const char* box;
    int index;  // of FPDFField_GetTextFlag for text fields, else of FPDFField_GetChoiceFlag
    bool inverted;
  };
  const Row rows[] = {
      {6, "tfCombsCheckBox", 5, false},
      {6, "tfScrollsCheckBox", 4, true},
      {6, "tfSpellCheckingCheckBox", 3, true},
      {6, "tfFileSelectCheckBox", 2, false},
      {6, "tfRichTextCheckBox", 6, false},
      {6, "tfPasswordCheckBox", 1, false},
      {6, "textMultilineCheckBox", 0, false},
      {4, "cfSortCheckBox", 1, false},
      {4, "cfSpellCheckingCheckBox", 3, true},
      {4, "cfCommitOnSelChangeCheckBox", 4, false},
      {4, "cfEditableCheckBox", 0, false},
      {5, "cfSortCheckBox", 1, false},
      {5, "cfCommitOnSelChangeCheckBox", 4, false},
      {5, "cfMultiSelectCheckBox", 2, false},
  };
  ASSERT_NO_FATAL_FAILURE(open(testpdf::SimpleDocument(1)));
  QMap<int, FPDF_ZU_ACROFORM_FIELD> fields;
  fields[6] = draw(6, QRectF(72, 720, 200, -24));
  fields[4] = draw(4, QRectF(72, 660, 200, -24));
  fields[5] = draw(5, QRectF(72, 600, 200, -80));
  for (FPDF_ZU_ACROFORM_FIELD field : fields)
    ASSERT_TRUE(field);
  const auto flagOf = [](int p_kind, FPDF_ZU_ACROFORM_FIELD p_field, int p_index) {
    int value = -1;
    locked([&] {
      return p_kind == 6 ? FPDFField_GetTextFlag(p_field, p_index, &value)
                         : FPDFField_GetChoiceFlag(p_field, p_index, &value);
    });
    return value;
  };
  BoxAnswerer answerer(ZuMessageBox::Yes);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.box);
    FPDF_ZU_ACROFORM_FIELD field = fields[row.kind];
    props->showField(field, 0);
    auto* box = control<QCheckBox>(row.box);
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isEnabled());
    const int original = flagOf(row.kind, field, row.index);
    EXPECT_EQ(box->isChecked(), row.inverted ? !original : !!original)
        << "the page shows the field";
    box->click();
    const int wanted = original ? 0 : 1;
    props->applyButton()->click();
    EXPECT_FALSE(props->applyButton()->isEnabled()) << "applied";
    EXPECT_EQ(flagOf(row.kind, field, row.index), wanted);
    EXPECT_EQ(box->isChecked(), row.inverted ? !wanted : !!wanted) << "refilled from the field";
    const QString name = locked([&] { return H::partialName(field); });
    const std::string saved = save("flags.pdf");
    {
      Reopened file(saved);
      ASSERT_TRUE(file.document);
      const QList<FPDF_ZU_ACROFORM_FIELD> again = file.named(name);
      ASSERT_EQ(again.size(), 1);
      EXPECT_EQ(flagOf(row.kind, again.first(), row.index), wanted) << "in the saved file";
    }
    view->undo();
    EXPECT_EQ(flagOf(row.kind, field, row.index), original) << "undone";
    EXPECT_EQ(box->isChecked(), row.inverted ? !original : !!original)
        << "the page follows the undo";
  }

  // Flags that exclude each other: checking one unchecks the others; combs need a length.
  props->showField(fields[6], 0);
  control<QCheckBox>("tfCombsCheckBox")->setChecked(false);
  if (!control<QCheckBox>("tfScrollsCheckBox")->isChecked())
    control<QCheckBox>("tfScrollsCheckBox")->click();
  control<QCheckBox>("tfMaxLenCheckBox")->setChecked(false);
  control<QCheckBox>("tfCombsCheckBox")->click();
  EXPECT_TRUE(control<QCheckBox>("tfMaxLenCheckBox")->isChecked());
  EXPECT_FALSE(control<QCheckBox>("tfScrollsCheckBox")->isChecked());
  control<QCheckBox>("tfPasswordCheckBox")->click();
  EXPECT_FALSE(control<QCheckBox>("tfCombsCheckBox")->isChecked());
  control<QCheckBox>("tfFileSelectCheckBox")->click();
  EXPECT_FALSE(control<QCheckBox>("tfPasswordCheckBox")->isChecked());
  props->applyButton()->click();
  EXPECT_EQ(flagOf(6, fields[6], 2), 1);
  EXPECT_EQ(flagOf(6, fields[6], 1), 0);
  EXPECT_EQ(flagOf(6, fields[6], 5), 0);
  // Unchecking "Editable" unchecks the combo box's spell checking.
  props->showField(fields[4], 0);
  control<QCheckBox>("cfEditableCheckBox")->setChecked(true);
  control<QCheckBox>("cfSpellCheckingCheckBox")->setChecked(true);
  control<QCheckBox>("cfEditableCheckBox")->click();
  EXPECT_FALSE(control<QCheckBox>("cfSpellCheckingCheckBox")->isChecked());
  props->revertButton()->click();
}

namespace {

// Dumps the activation and additional actions of every field of a file as MuPDF reads them:
// one line "name A=<<...>> AA=<<...>>" with the keys sorted, action dictionaries followed
// through Next and the page-opened trigger, other references shown as REF.
constexpr const char* kMutoolActionDump = R"(
var follow = {A:1, AA:1, Next:1, PO:1};
function dump(o, resolve) {
  if (o === undefined || o === null) return "none";
  if (o.isIndirect()) { if (!resolve) return "REF"; o = o.resolve(); }
  if (o.isDictionary()) {
    var s = "<<";
    o.forEach(function (k, v) { s += "/" + k + " " + dump(v, follow[k] === 1) + " "; });
    return s + ">>";
  }
  if (o.isArray()) {
    var s = "[";
    for (var i = 0; i < o.length; ++i) s += dump(o.get(i), resolve) + " ";
    return s + "]";
  }
  return o.toString();
}
var pdf = new PDFDocument(scriptArgs[0]);
var fields = pdf.getTrailer().get("Root").get("AcroForm").get("Fields");
for (var i = 0; i < fields.length; ++i) {
  var f = fields.get(i);
  print(f.get("T") + " A=" + dump(f.get("A"), true) + " AA=" + dump(f.get("AA"), true));
}
)";

// Fills in and confirms the program's JavaScript editor as soon as it shows.
class ScriptEditorAnswer : public QObject {
 public:
  explicit ScriptEditorAnswer(const QString& p_code) {
    connect(&m_timer, &QTimer::timeout, this, [this, p_code] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* editor = w->findChild<ZuPDFJavaScriptCodeEditWidget*>();
        if (!editor || !w->isVisible())
          continue;
        editor->findChild<QPlainTextEdit*>()->setPlainText(p_code);
        for (QPushButton* button : editor->findChildren<QPushButton*>())
          if (button->text() == QLatin1String("OK")) {
            m_timer.stop();
            ++answered;
            button->click();
            return;
          }
      }
    });
    m_timer.start(20);
  }
  int answered = 0;

 private:
  QTimer m_timer;
};

using programtest::ActionsEditorDriver;
using programtest::addAction;

QTreeWidgetItem* childNamed(QTreeWidgetItem* p_parent, const QString& p_text) {
  for (int i = 0; p_parent && i < p_parent->childCount(); ++i)
    if (p_parent->child(i)->text(0) == p_text)
      return p_parent->child(i);
  return nullptr;
}

}  // namespace

// A push button gets an action of every kind through the properties panel's actions editor:
// its activation a form reset naming one field, followed (Next) by a submission of all but
// another field, a web address, a named action, a page of this document, a page of another
// file, a program and a script; the page-opened trigger a named action, the mouse-enter
// trigger switched on without actions, the recalculation trigger offering scripts only. After
// Apply and saving, the layer and MuPDF read the dictionaries back. A second button resets
// one field when clicked in the program, only once the settings allow reset actions.
TEST_F(FormWiringTest, TheActionsEditorMakesEveryActionKindAndTheResetButtonResetsAsAllowed) {
  open(testpdf::SimpleDocument(2));
  FPDF_ZU_ACROFORM_FIELD name = draw(6, QRectF(72, 700, 150, -20));
  FPDF_ZU_ACROFORM_FIELD other = draw(6, QRectF(72, 650, 150, -20));
  FPDF_ZU_ACROFORM_FIELD send = draw(1, QRectF(72, 600, 100, -30));
  ASSERT_TRUE(name && other && send);
  const QString nameText = locked([&] { return H::partialName(name); });
  const QString otherText = locked([&] { return H::partialName(other); });
  const QString sendText = locked([&] { return H::partialName(send); });
  ASSERT_EQ(props->holder()->widget, send);
  EXPECT_EQ(props->actionsLine()->text(), QStringLiteral("0 Trigger(s)"));

  int driven = 0;
  ScriptEditorAnswer script(QStringLiteral("var sent = 1;"));
  {
    ActionsEditorDriver driver([&](ZuPDFAcroFormFieldActionsEditWidget* p_editor) {
      ++driven;
      QListWidget* list = p_editor->triggerList();
      ASSERT_EQ(list->count(), 15);
      EXPECT_EQ(list->item(0)->text(), QStringLiteral("On activated"));
      EXPECT_FALSE(p_editor->okButton()->isEnabled());
      ZuPDFActionTreeEditWidget* tree = p_editor->actionTreeEditor();

      // The activation: switched on by the link, then the chain.
      list->setCurrentItem(p_editor->triggerItem(-1));
      EXPECT_EQ(p_editor->pages()->currentIndex(), 1) << "no actions yet";
      emit p_editor->addActionsLabel()->linkActivated(QStringLiteral("add-empty-actions"));
      EXPECT_EQ(p_editor->triggerItem(-1)->checkState(), Qt::Checked);
      EXPECT_EQ(p_editor->pages()->currentIndex(), 2);
      EXPECT_TRUE(p_editor->okButton()->isEnabled());
      ASSERT_TRUE(addAction(tree, PDFACTION_RESETFORM));
      // Every edit of the chain builds the tree's rows anew.
      const auto top = [tree] { return tree->tree()->topLevelItem(0); };
      ASSERT_TRUE(top());
      ASSERT_TRUE(tree->resetFieldSelection());
      EXPECT_TRUE(tree->resetFieldSelection()->isVisibleTo(tree)) << "the reset page shows";
      tree->resetFieldSelection()->radio(1)->click();
      QTreeWidgetItem* resetName =
          childNamed(tree->resetFieldSelection()->tree()->topLevelItem(0), nameText);
      ASSERT_TRUE(resetName);
      resetName->setCheckState(0, Qt::Checked);
      tree->resetFieldSelection()->referenceBox(resetName)->click();  // by its name

      ASSERT_TRUE(addAction(tree, PDFACTION_SUBMITFORM));
      tree->findChild<QLineEdit*>(QStringLiteral("formSubmitUrlFileLineEdit"))
          ->setText(QStringLiteral("https://example.org/submit"));
      tree->findChild<QComboBox*>(QStringLiteral("formSubmitFormatComboBox"))->setCurrentIndex(2);
      tree->submitFieldSelection()->radio(2)->click();
      QTreeWidgetItem* submitOther =
          childNamed(tree->submitFieldSelection()->tree()->topLevelItem(0), otherText);
      ASSERT_TRUE(submitOther);
      submitOther->setCheckState(0, Qt::Checked);

      const auto chained = [&](int p_kind) {
        tree->tree()->setCurrentItem(top());
        return addAction(tree, p_kind);
      };
      ASSERT_TRUE(chained(PDFACTION_URI));
      tree->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"))
          ->setText(QStringLiteral("https://example.org/help"));
      ASSERT_TRUE(chained(PDFACTION_NAMED));
      tree->findChild<QComboBox*>(QStringLiteral("namedActionComboBox"))->setCurrentIndex(1);
      ASSERT_TRUE(chained(PDFACTION_GOTO));
      ASSERT_TRUE(chained(PDFACTION_REMOTEGOTO));
      tree->findChild<QLineEdit*>(QStringLiteral("remoteFileLineEdit"))
          ->setText(QStringLiteral("other.pdf"));
      ASSERT_TRUE(chained(PDFACTION_LAUNCH));
      tree->findChild<QLineEdit*>(QStringLiteral("fileLineEdit"))
          ->setText(QStringLiteral("notes.txt"));
      ASSERT_TRUE(chained(PDFACTION_JAVASCRIPT));
      tree->findChild<QToolButton*>(QStringLiteral("javaScriptEditButton"))->click();
      ASSERT_TRUE(top());
      EXPECT_EQ(top()->childCount(), 7);
      EXPECT_EQ(top()->text(0), QStringLiteral("Reset form fields to defaults"));
      EXPECT_EQ(top()->child(0)->text(0), QStringLiteral("Send form data to URL"));

      // A page trigger, and the mouse-enter trigger switched on without actions.
      list->setCurrentItem(p_editor->triggerItem(6));
      EXPECT_FALSE(p_editor->triggerItem(6)->toolTip().isEmpty());
      emit p_editor->addActionsLabel()->linkActivated(QStringLiteral("add-empty-actions"));
      EXPECT_TRUE(tree->tree()->topLevelItemCount() == 0) << "a new trigger starts empty";
      ASSERT_TRUE(addAction(tree, PDFACTION_NAMED));
      tree->findChild<QComboBox*>(QStringLiteral("namedActionComboBox"))->setCurrentIndex(3);
      p_editor->triggerItem(0)->setCheckState(Qt::Checked);
      EXPECT_EQ(list->currentItem(), p_editor->triggerItem(0));

      // A script trigger offers scripts only; switched off again it is gone.
      p_editor->triggerItem(15)->setCheckState(Qt::Checked);
      EXPECT_TRUE(tree->isJavaScriptOnly());
      EXPECT_FALSE(addAction(tree, PDFACTION_URI));
      QStringList offered;
      for (QAction* entry : tree->newActionMenu()->actions())
        if (entry->isVisible())
          offered << entry->text();
      EXPECT_EQ(offered, QStringList{QStringLiteral("Javascript")});
      p_editor->triggerItem(15)->setCheckState(Qt::Unchecked);
      list->setCurrentItem(p_editor->triggerItem(-1));
      EXPECT_EQ(tree->tree()->topLevelItem(0)->childCount(), 7)
          << "the activation's chain was kept";
      EXPECT_FALSE(tree->isJavaScriptOnly());
      p_editor->okButton()->click();
    });
    props->actionsButton()->click();
  }
  EXPECT_EQ(driven, 1);
  EXPECT_EQ(script.answered, 1);
  EXPECT_EQ(props->actionsLine()->text(), QStringLiteral("3 Trigger(s)"));
  ASSERT_TRUE(props->applyButton()->isEnabled());
  props->applyButton()->click();
  EXPECT_TRUE(document->isModified());

  // The layer reads the chain in the open document.
  {
    const ZuEngineLock lock;
    FPDF_ACTION activation = FPDFField_GetAction(send);
    ASSERT_TRUE(activation);
    EXPECT_EQ(FPDFAction_GetRawType(activation), 12);
    ASSERT_EQ(FPDFAction_GetSubActionCount(activation), 7);
    const int types[] = {11, 6, 10, 1, 2, 4, 14};
    for (int i = 0; i < 7; ++i)
      EXPECT_EQ(FPDFAction_GetRawType(FPDFAction_GetSubAction(activation, i)), types[i]) << i;
    ASSERT_TRUE(FPDFField_GetAAction(send, 6));
    EXPECT_EQ(FPDFAction_GetRawType(FPDFField_GetAAction(send, 6)), 10);
    EXPECT_FALSE(FPDFField_GetAAction(send, 0)) << "a trigger without actions writes none";
    EXPECT_FALSE(FPDFField_GetAAction(send, 15));
  }

  // Saved: MuPDF reads every dictionary.
  const std::string saved = save("actions.pdf");
  EXPECT_TRUE(qpdfClean(saved));
  const std::string js = dir.File("dump.js");
  testpdf::WriteFile(js, kMutoolActionDump);
  int code = -1;
  const QString dumped =
      QString::fromStdString(testpdf::RunCapture({"mutool", "run", js, saved}, &code, false));
  ASSERT_EQ(code, 0) << testpdf::RunCapture({"mutool", "run", js, saved});
  QString line;
  for (const QString& l : dumped.split(QLatin1Char('\n')))
    if (l.startsWith(sendText + QStringLiteral(" A=")))
      line = l;
  ASSERT_FALSE(line.isEmpty()) << dumped.toStdString();
  const QStringList wanted = {
      QStringLiteral("A=<</Fields [(%1) ] /Flags 0 /Next [").arg(nameText),
      QStringLiteral("<</F (https://example.org/submit) /Fields [REF ] /Flags 33 /S /SubmitForm "
                     "/Type /Action >>"),
      QStringLiteral("<</S /URI /Type /Action /URI (https://example.org/help) >>"),
      QStringLiteral("<</N /NextPage /S /Named /Type /Action >>"),
      QStringLiteral("<</D [REF /XYZ none none none ] /S /GoTo /Type /Action >>"),
      // The page of another file by its number.
      QStringLiteral("<</D [0 /XYZ none none none ] /F (other.pdf) /S /GoToR /Type /Action >>"),
      QStringLiteral("<</F (notes.txt) /S /Launch /Type /Action >>"),
      QStringLiteral(
          "<</JS (var sent = 1;) /S /JavaScript /Type /Action >> ] /S /ResetForm /Type /Action >>"),
      QStringLiteral("AA=<</PO <</N /FirstPage /S /Named /Type /Action >> >>"),
  };

  for (const QString& w : wanted)
    EXPECT_TRUE(line.contains(w)) << w.toStdString() << "\n in " << line.toStdString();
  {
    Reopened back(saved);
    ASSERT_TRUE(back.document);
    const QList<FPDF_ZU_ACROFORM_FIELD> buttons = back.named(sendText);
    ASSERT_EQ(buttons.size(), 1);
    FPDF_ACTION activation = locked([&] { return FPDFField_GetAction(buttons.first()); });
    EXPECT_EQ(locked([&] { return FPDFAction_GetSubActionCount(activation); }), 7);
  }

  // A form's reset button: its activation resets one field, asked of the settings.
  FPDF_ZU_ACROFORM_FIELD reset = draw(1, QRectF(300, 600, 100, -30));
  ASSERT_TRUE(reset);
  {
    ActionsEditorDriver driver([&](ZuPDFAcroFormFieldActionsEditWidget* p_editor) {
      ZuPDFActionTreeEditWidget* tree = p_editor->actionTreeEditor();
      p_editor->triggerItem(-1)->setCheckState(Qt::Checked);
      ASSERT_TRUE(addAction(tree, PDFACTION_RESETFORM));
      tree->resetFieldSelection()->radio(1)->click();
      QTreeWidgetItem* item =
          childNamed(tree->resetFieldSelection()->tree()->topLevelItem(0), nameText);
      ASSERT_TRUE(item);
      item->setCheckState(0, Qt::Checked);
      p_editor->okButton()->click();
    });
    props->actionsButton()->click();
  }
  props->applyButton()->click();
  {
    const ZuEngineLock lock;
    FPDF_ACTION activation = FPDFField_GetAction(reset);
    ASSERT_TRUE(activation);
    EXPECT_EQ(FPDFAction_GetRawType(activation), 12);
  }
  view->setActiveTool(ZuPDFToolId::Hand);
  // The form handler made anew by the apply takes the page in before it takes presses on it.
  QSharedPointer<ZuPDFPage> firstPage = view->pdfDocument()->page(0);
  ASSERT_TRUE(eventually([&] { return firstPage->isLoaded() && !firstPage->isFormPending(); }));
  const auto at = [&](const QRectF& p_rect) {
    int page = 0;
    return single->mapPoint(p_rect.center(), S::PdfPage, S::Widget, &page).toPoint();
  };
  // The form takes a press where the pointer has come first, as a user's pointer does.
  const auto press = [&](const QRectF& p_rect) {
    QTest::mouseMove(single, at(p_rect));
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at(p_rect));
  };
  const auto type = [&](const QRectF& p_rect, const QString& p_text) {
    press(p_rect);
    QTest::keyClicks(single, p_text);
  };
  const QRectF nameRect(72, 700, 150, -20), otherRect(72, 650, 150, -20),
      resetRect(300, 600, 100, -30);
  type(nameRect, QStringLiteral("typed"));
  type(otherRect, QStringLiteral("kept"));
  press(QRectF(400, 300, 10, 10));
  ASSERT_TRUE(eventually([&] { return locked([&] { return H::textValue(name); }) == "typed"; }));
  ASSERT_EQ(locked([&] { return H::textValue(other); }), QStringLiteral("kept"));
  // Refused by the settings: nothing is reset.
  ZuSettings::application()->setValue(QStringLiteral("security/reset_form_action"), 2);
  press(resetRect);
  EXPECT_EQ(locked([&] { return H::textValue(name); }), QStringLiteral("typed"));
  // Allowed: the named field is reset, the other keeps its text.
  ZuSettings::application()->setValue(QStringLiteral("security/reset_form_action"), 1);
  press(resetRect);
  EXPECT_TRUE(eventually([&] { return locked([&] { return H::textValue(name); }).isEmpty(); }));
  EXPECT_EQ(locked([&] { return H::textValue(other); }), QStringLiteral("kept"));
}

namespace {

// Two pages with a field of every kind: a text field one level down ("person.name"), a radio
// group "choice" with a button on each page, a push button, a check box, a combo box, a list
// box and a signature field.
std::string everyKindForm() {
  testpdf::Builder builder;
  const std::string look = "/AP << /N << /%1 20 0 R /Off 20 0 R >> >> ";
  const auto states = [&](const char* p_on) {
    return QString::fromStdString(look).arg(QLatin1String(p_on)).toStdString();
  };
  const auto widget = [](int p_page, const char* p_rect) {
    return std::string("/Type /Annot /Subtype /Widget /F 4 /P ") + std::to_string(p_page) +
           " 0 R /Rect [" + p_rect + "] ";
  };
  builder
      .Object(1,
              "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R 7 0 R 10 0 R 11 0 R 12 0 "
              "R 13 0 R 14 0 R] "
              "/DA (/Helv 10 Tf 0 g) >> >>")
      .Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
      .Object(3,
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [6 0 R 8 0 R 10 0 R 11 "
              "0 R 12 0 R 13 0 R 14 0 R] >>")
      .Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [9 0 R] >>")
      .Object(5, "<< /T (person) /Kids [6 0 R] >>")
      .Object(6, "<< " + widget(3, "72 700 272 720") +
                     "/FT /Tx /T (name) /Parent 5 0 R /DA (/Helv 10 Tf 0 g) >>")
      .Object(7, "<< /FT /Btn /Ff 49152 /T (choice) /Kids [8 0 R 9 0 R] >>")
      .Object(8, "<< " + widget(3, "72 660 90 678") + "/Parent 7 0 R " + states("yes") + ">>")
      .Object(9, "<< " + widget(4, "72 400 90 418") + "/Parent 7 0 R " + states("no") + ">>")
      .Object(10, "<< " + widget(3, "72 600 172 630") + "/FT /Btn /Ff 65536 /T (send) >>")
      .Object(11, "<< " + widget(3, "72 560 90 578") + "/FT /Btn /T (agree) " + states("On") + ">>")
      .Object(12, "<< " + widget(3, "72 500 222 520") +
                      "/FT /Ch /Ff 131072 /T (fruit) /Opt [(Apple) (Pear)] "
                      "/DA (/Helv 10 Tf 0 g) >>")
      .Object(13, "<< " + widget(3, "300 460 450 520") +
                      "/FT /Ch /T (fruits) /Opt [(Plum) (Fig)] /DA (/Helv 10 Tf 0 g) >>")
      .Object(14, "<< " + widget(3, "300 600 450 630") + "/FT /Sig /T (signed) >>")
      .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 18 18]", "");
  return builder.Build();
}

FPDF_ZU_ACROFORM_FIELD widgetOfItem(const QTreeWidgetItem* p_item) {
  return p_item ? p_item->data(0, ZuPDFFormFieldsSideMenu::WidgetRole)
                      .value<ZuPDFFieldWidgetRef>()
                      .heldHandle()
                : nullptr;
}

// Runs the entry of the tree's context menu as the user does: the menu opens at the current
// row and the entry is chosen with the keyboard.
void runContextMenuEntry(QTreeWidget* p_tree, const QString& p_text) {
  bool chosen = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
      return;
    for (QAction* entry : menu->actions())
      if (entry->text() == p_text) {
        timer.stop();
        chosen = true;
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
  });
  timer.start(20);
  QRect row = p_tree->visualItemRect(p_tree->currentItem());
  QContextMenuEvent event(QContextMenuEvent::Mouse, row.center(),
                          p_tree->viewport()->mapToGlobal(row.center()));
  QCoreApplication::sendEvent(p_tree->viewport(), &event);
  EXPECT_TRUE(chosen) << p_text.toStdString();
}

}  // namespace

// The form-fields panel: a row per field with its kind's icon and its full name as tool tip,
// the buttons of a group named by their states; Next and Previous from the tool bar and the
// context menu walk the rows shown, Fold all keeps the form open; a chosen field on the other
// page is brought into view and selected there; Properties opens its page; a field selected
// on the page is chosen in the tree; Delete removes a field and a whole group, each widget an
// undo step, and undo brings them back into the tree.
TEST_F(FormWiringTest, TheFormFieldsPanelStepsDeletesWithUndoAndFollowsThePage) {
  open(everyKindForm());
  view->leftSideMenu()->setTabOpen(QStringLiteral("acroform"), true);
  auto* panel =
      qobject_cast<ZuPDFFormFieldsSideMenu*>(view->sidePanel(false, QStringLiteral("acroform")));
  ASSERT_TRUE(panel);
  QTreeWidget* tree = panel->treeWidget();
  ASSERT_TRUE(eventually([&] { return tree->topLevelItemCount() == 1; }))
      << "the tree is built when the panel shows";
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("Form"));
  QStringList names;
  for (int i = 0; i < root->childCount(); ++i)
    names << root->child(i)->text(0);
  EXPECT_EQ(names,
            (QStringList{QStringLiteral("name"), QStringLiteral("choice"), QStringLiteral("send"),
                         QStringLiteral("agree"), QStringLiteral("fruit"), QStringLiteral("fruits"),
                         QStringLiteral("signed")}));
  using K = ZuPDFFieldKind;
  const K kinds[] = {K::TextField, K::RadioButton, K::PushButton, K::CheckBox,
                     K::ComboBox,  K::ListBox,     K::Signature};
  const auto image = [](const QIcon& p_icon) { return p_icon.pixmap(16, 16).toImage(); };
  for (int i = 0; i < root->childCount(); ++i) {
    EXPECT_FALSE(root->child(i)->icon(0).isNull()) << i;
    EXPECT_EQ(image(root->child(i)->icon(0)), image(panel->kindIcon(kinds[i]))) << i;
  }
  EXPECT_NE(image(panel->kindIcon(K::TextField)), image(panel->kindIcon(K::CheckBox)))
      << "each kind its own icon";
  EXPECT_EQ(root->child(0)->toolTip(0), QStringLiteral("Full name: person.name"));
  EXPECT_TRUE(root->child(2)->toolTip(0).isEmpty()) << "a top-level name is its full name";
  QTreeWidgetItem* choice = root->child(1);
  ASSERT_EQ(choice->childCount(), 2);
  EXPECT_EQ(choice->child(0)->text(0), QStringLiteral("yes"));
  EXPECT_EQ(choice->child(1)->text(0), QStringLiteral("no"));
  EXPECT_EQ(root->child(3)->childCount(), 1) << "a check box lists its widget";
  EXPECT_EQ(root->child(0)->childCount(), 0);

  // The tool bar holds Delete, Previous, Next, Unfold all and Fold all; the context menu the
  // same and Properties.
  QToolBar* bar = panel->toolBar();
  QStringList shown;
  for (QAction* a : bar->actions())
    shown << a->text();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Delete"), QStringLiteral("Previous"),
                                QStringLiteral("Next"), QStringLiteral("Unfold all"),
                                QStringLiteral("Fold all")}));
  const auto clickTool = [&](const char* p_name) {
    QAction* a = panel->action(QLatin1String(p_name));
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
    ASSERT_TRUE(button) << p_name;
    button->click();
  };

  tree->setCurrentItem(root);
  EXPECT_FALSE(panel->action(QStringLiteral("prev"))->isEnabled()) << "nothing before the form";
  EXPECT_FALSE(panel->action(QStringLiteral("delete"))->isEnabled());
  clickTool("next");
  EXPECT_EQ(tree->currentItem(), root->child(0));
  clickTool("next");
  EXPECT_EQ(tree->currentItem(), choice);
  runContextMenuEntry(tree, QStringLiteral("Next"));
  EXPECT_EQ(tree->currentItem(), choice->child(0)) << "into the open group";
  runContextMenuEntry(tree, QStringLiteral("Previous"));
  EXPECT_EQ(tree->currentItem(), choice);
  clickTool("prev");
  EXPECT_EQ(tree->currentItem(), root->child(0));

  // Fold all keeps the form open and closes the groups; Previous then skips their rows.
  runContextMenuEntry(tree, QStringLiteral("Fold all"));
  EXPECT_TRUE(root->isExpanded());
  EXPECT_FALSE(choice->isExpanded());
  tree->setCurrentItem(root->child(2));
  clickTool("prev");
  EXPECT_EQ(tree->currentItem(), choice);
  clickTool("unfold");
  EXPECT_TRUE(choice->isExpanded());
  tree->setCurrentItem(root->child(root->childCount() - 1));
  EXPECT_FALSE(panel->action(QStringLiteral("next"))->isEnabled()) << "nothing after the last row";

  // Up and Down step through the rows only where the panel has the keyboard: on the page they
  // are the page's.
  tree->setCurrentItem(root->child(0));
  QApplication::setActiveWindow(window.get());
  single->setFocus();
  QTest::keyClick(single, Qt::Key_Down);
  EXPECT_EQ(tree->currentItem(), root->child(0)) << "Down on the page is no Next";
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Down);
  EXPECT_EQ(tree->currentItem(), choice);

  // The button on the second page: brought into view and selected there.
  FPDF_ZU_ACROFORM_FIELD second = widgetOfItem(choice->child(1));
  ASSERT_TRUE(second);
  EXPECT_FALSE(single->visiblePages().contains(1) && !single->visiblePages().contains(0))
      << "the view starts at the first page";
  tree->setCurrentItem(choice->child(1));
  EXPECT_TRUE(eventually([&] { return single->visiblePages().contains(1); }));
  {
    int page = 1;
    const QRectF shownRect(single->mapPoint(QPointF(72, 418), S::PdfPage, S::Widget, &page),
                           single->mapPoint(QPointF(90, 400), S::PdfPage, S::Widget, &page));
    EXPECT_TRUE(single->rect().contains(shownRect.toAlignedRect())) << "the whole widget shows";
  }
  EXPECT_EQ(props->holder()->widget, second);

  // Properties from the context menu opens the page of the field.
  tree->setCurrentItem(root->child(4));
  view->rightSideMenu()->setTabOpen(QStringLiteral("props"), false);
  runContextMenuEntry(tree, QStringLiteral("Properties"));
  EXPECT_TRUE(view->rightSideMenu()->tabButton(QStringLiteral("props"))->isChecked());
  EXPECT_EQ(props->holder()->widget, widgetOfItem(root->child(4)));

  // A field selected on the page is chosen in the tree.
  view->setActiveTool(ZuPDFToolId::HandEditor);
  single->goToPage(2, 0, true, false, false);
  // The selection tool finds the field on the page once the page is in sight and loaded.
  QSharedPointer<ZuPDFPage> firstPage = view->pdfDocument()->page(0);
  ASSERT_TRUE(eventually([&] {
    return single->visiblePages().contains(0) && firstPage->isLoaded() &&
           !firstPage->isFormPending();
  }));
  {
    int page = 0;
    const QPoint at = single->mapPoint(QPointF(81, 569), S::PdfPage, S::Widget, &page).toPoint();
    send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  ASSERT_TRUE(tree->currentItem());
  EXPECT_EQ(widgetOfItem(tree->currentItem()), widgetOfItem(root->child(3)));
  EXPECT_EQ(tree->currentItem()->parent(), root->child(3)) << "the check box's widget row";

  // Delete: the text field, then the whole radio group, each widget one undo step.
  const int steps = history();
  const int before = widgets().size();
  tree->setCurrentItem(root->child(0));
  clickTool("delete");
  EXPECT_EQ(widgets().size(), before - 1);
  EXPECT_EQ(history(), steps + 1);
  ASSERT_TRUE(tree->topLevelItem(0));
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("choice"));
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  runContextMenuEntry(tree, QStringLiteral("Delete"));
  EXPECT_EQ(widgets().size(), before - 3);
  EXPECT_EQ(history(), steps + 3);
  EXPECT_TRUE(eventually(
      [&] { return tree->topLevelItem(0)->child(0)->text(0) == QStringLiteral("send"); }));
  view->undo();
  view->undo();
  view->undo();
  EXPECT_EQ(widgets().size(), before);
  ASSERT_TRUE(eventually([&] { return tree->topLevelItem(0)->childCount() == names.size(); }));
  QStringList back;
  for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
    back << tree->topLevelItem(0)->child(i)->text(0);
  EXPECT_EQ(back, names);
  EXPECT_EQ(tree->topLevelItem(0)->child(1)->childCount(), 2) << "the group with both buttons";
}

// The actions editor's own rules: Cancel keeps the field's actions whatever was edited; OK
// stays off until a trigger is switched or a chain edited; a trigger switched on without
// actions comes back as switched on but empty, and the chain shown when OK is pressed is kept;
// the add link does nothing for a trigger already on; a trigger switched off loses its chain.
TEST_F(FormWiringTest, TheActionsEditorCancelsKeepsTheShownEditAndSwitchesTriggers) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD button = draw(1, QRectF(72, 600, 100, -30));
  ASSERT_TRUE(button);
  ZuPDFTriggerActions actions;
  actions.insert(-1, ZuPDFAction::createEmpty(PDFACTION_URI));
  static_cast<ZuPDFUriAction*>(actions.value(-1))->setUri(QStringLiteral("https://example.org/"));
  actions.insert(3, ZuPDFAction::createEmpty(PDFACTION_NAMED));
  const auto run = [&](const ZuPDFAcroFormFieldActionsEditWidget::Driver& p_driver,
                       bool* p_canceled) {
    ActionsEditorDriver driver(p_driver);
    ZuPDFAcroFormFieldActionsEditWidget::editActions(props, handle(), 1, &actions, p_canceled);
  };

  bool canceled = false;
  run(
      [](ZuPDFAcroFormFieldActionsEditWidget* p_editor) {
        EXPECT_EQ(p_editor->triggerItem(-1)->checkState(), Qt::Checked);
        EXPECT_EQ(p_editor->triggerItem(3)->checkState(), Qt::Checked);
        EXPECT_EQ(p_editor->triggerItem(0)->checkState(), Qt::Unchecked);
        EXPECT_FALSE(p_editor->triggerItem(10)) << "codes 10 and 11 are not offered";
        EXPECT_EQ(p_editor->pages()->currentIndex(), 0) << "no trigger chosen yet";
        emit p_editor->addActionsLabel()->linkActivated(QStringLiteral("add-empty-actions"));
        EXPECT_EQ(p_editor->triggerItem(0)->checkState(), Qt::Unchecked) << "no trigger, no link";
        p_editor->triggerList()->setCurrentItem(p_editor->triggerItem(-1));
        EXPECT_EQ(p_editor->pages()->currentIndex(), 2);
        EXPECT_FALSE(p_editor->okButton()->isEnabled()) << "showing a chain is no edit";
        emit p_editor->addActionsLabel()->linkActivated(QStringLiteral("add-empty-actions"));
        EXPECT_FALSE(p_editor->okButton()->isEnabled()) << "the link does nothing for a trigger on";
        p_editor->triggerItem(3)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(p_editor->okButton()->isEnabled());
        p_editor->findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
      },
      &canceled);
  EXPECT_TRUE(canceled);
  ASSERT_EQ(actions.size(), 2) << "Cancel keeps the map";
  EXPECT_EQ(static_cast<ZuPDFUriAction*>(actions.value(-1))->uri(),
            QStringLiteral("https://example.org/"));

  run(
      [](ZuPDFAcroFormFieldActionsEditWidget* p_editor) {
        p_editor->triggerList()->setCurrentItem(p_editor->triggerItem(-1));
        ZuPDFActionTreeEditWidget* tree = p_editor->actionTreeEditor();
        tree->tree()->setCurrentItem(tree->tree()->topLevelItem(0));
        tree->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"))
            ->setText(QStringLiteral("https://example.org/b"));
        // The chain editor announces its edit from the event loop.
        QTRY_VERIFY(p_editor->okButton()->isEnabled());
        p_editor->triggerItem(3)->setCheckState(Qt::Unchecked);
        p_editor->triggerItem(0)->setCheckState(Qt::Checked);
        // Back to the activation, still shown when OK is pressed.
        p_editor->triggerList()->setCurrentItem(p_editor->triggerItem(-1));
        EXPECT_EQ(tree->tree()->topLevelItem(0)->text(0), QStringLiteral("Open web URI"));
        tree->tree()->setCurrentItem(tree->tree()->topLevelItem(0));
        EXPECT_EQ(tree->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"))->text(),
                  QStringLiteral("https://example.org/b"))
            << "the edit made before switching triggers";
        tree->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"))
            ->setText(QStringLiteral("https://example.org/c"));
        p_editor->okButton()->click();
      },
      &canceled);
  EXPECT_FALSE(canceled);
  EXPECT_EQ(actions.keys(), (QList<int>{-1, 0}));
  EXPECT_FALSE(actions.value(0)) << "switched on without actions";
  ASSERT_TRUE(actions.value(-1));
  EXPECT_EQ(static_cast<ZuPDFUriAction*>(actions.value(-1))->uri(),
            QStringLiteral("https://example.org/c"));
  qDeleteAll(actions);
}

// A trigger's script made in the actions editor is part of the Apply's undo step: undo takes
// it away, redo brings it back. The activation's other actions are written without a record.
TEST_F(FormWiringTest, AScriptMadeInTheActionsEditorIsUndoneWithItsApply) {
  open(testpdf::SimpleDocument(1));
  FPDF_ZU_ACROFORM_FIELD button = draw(1, QRectF(72, 600, 100, -30));
  ASSERT_TRUE(button);
  ScriptEditorAnswer script(QStringLiteral("app.beep(0);"));
  {
    ActionsEditorDriver driver([](ZuPDFAcroFormFieldActionsEditWidget* p_editor) {
      ZuPDFActionTreeEditWidget* tree = p_editor->actionTreeEditor();
      p_editor->triggerItem(0)->setCheckState(Qt::Checked);
      ASSERT_TRUE(addAction(tree, PDFACTION_JAVASCRIPT));
      tree->findChild<QToolButton*>(QStringLiteral("javaScriptEditButton"))->click();
      p_editor->triggerItem(-1)->setCheckState(Qt::Checked);
      ASSERT_TRUE(addAction(tree, PDFACTION_NAMED));
      tree->findChild<QComboBox*>(QStringLiteral("namedActionComboBox"))->setCurrentIndex(2);
      p_editor->okButton()->click();
    });
    props->actionsButton()->click();
  }
  const int steps = history();
  props->applyButton()->click();
  ASSERT_EQ(history(), steps + 1);
  EXPECT_EQ(lastCodes(), (QList<int>{Recorder::TriggerScript}));
  const auto enterScript = [&] { return locked([&] { return H::triggerScript(button, 0); }); };
  EXPECT_EQ(enterScript(), QStringLiteral("app.beep(0);"));
  EXPECT_EQ(locked([&] { return FPDFAction_GetRawType(FPDFField_GetAction(button)); }), 10);
  view->undo();
  EXPECT_TRUE(enterScript().isEmpty());
  view->redo();
  EXPECT_EQ(enterScript(), QStringLiteral("app.beep(0);"));
  EXPECT_EQ(props->actionsLine()->text(), QStringLiteral("2 Trigger(s)"));
}

// A document without a form shows an empty tree; a field drawn then, renamed and deleted on
// the page shows in the tree as it goes.
TEST_F(FormWiringTest, TheFormFieldsPanelFollowsFieldsMadeRenamedAndDeletedElsewhere) {
  open(testpdf::SimpleDocument(1));
  view->leftSideMenu()->setTabOpen(QStringLiteral("acroform"), true);
  auto* panel =
      qobject_cast<ZuPDFFormFieldsSideMenu*>(view->sidePanel(false, QStringLiteral("acroform")));
  ASSERT_TRUE(panel);
  // Shown, the panel has built its tree.
  ASSERT_TRUE(eventually([&] { return panel->isVisible(); }));
  QTreeWidget* tree = panel->treeWidget();
  EXPECT_EQ(tree->topLevelItemCount(), 0) << "no form, no root";
  FPDF_ZU_ACROFORM_FIELD text = draw(6, QRectF(72, 700, 150, -20));
  ASSERT_TRUE(text);
  ASSERT_TRUE(eventually([&] { return tree->topLevelItemCount() == 1; }));
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0)->child(0)) << "the new field is selected";
  props->nameEdit()->selectAll();
  QTest::keyClicks(props->nameEdit(), QStringLiteral("Renamed"));
  ASSERT_TRUE(props->applyButton()->isEnabled());
  props->applyButton()->click();
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Renamed"));
  view->undo();
  EXPECT_NE(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Renamed"));
  view->undo();
  ASSERT_TRUE(eventually([&] {
    return tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->childCount() == 0;
  })) << "the document has a form now, without the field";
}
