/*
 * Shows the properties of one form field, of a whole check-box or radio-button field, or just a
 * heading for the form, and writes edits to the document on Apply. showField and showForm fill
 * m_incoming; attachProperties copies it to m_holder, reads m_record and fills the controls
 * through setEditedRecord. Control signals end in onEdited, which enables Apply and Revert;
 * m_filling keeps the code's own changes from counting as edits. apply gathers the controls with
 * editedRecord, checks them, writes what differs from the document and records it for undo.
 * finishApply then attaches the holder again, so the page starts from the document's new state.
 */
#include "panels/zupdfformfieldpropertiessidemenu.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfacroformfieldidmarking.h"
#include "model/zupdfdocument.h"
#include "model/zupdffieldkind.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfobjectrefs.h"
#include "panels/zupdfchoiceentrieseditor.h"
#include "panels/zupdfformfieldactionseditor.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field_calc.h"
#include "pdf/annot/fpdf_zu_field_colors.h"
#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zudoublespinbox.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"

namespace H = ZuPDFAcroFormFieldHelper;
namespace FK = ZuPDFFieldKinds;
using K = ZuPDFFieldKind;
using C = ZuPDFAcroFormFieldChange;

namespace {

// The values are the indexes of the pages in m_kindPages, so they must follow the order in which
// buildOptionsTab adds the pages.
enum KindPage { NoPage = 0, ButtonPage = 1, CheckPage = 2, TextPage = 3, ChoicePage = 4 };

// Check boxes and radio buttons share one page, as do combo and list boxes. Signatures and unknown
// kinds get the empty page.
int pageOfKind(ZuPDFFieldKind p_kind) {
  switch (p_kind) {
    case K::PushButton:
      return ButtonPage;
    case K::CheckBox:
    case K::RadioButton:
      return CheckPage;
    case K::ComboBox:
    case K::ListBox:
      return ChoicePage;
    case K::TextField:
      return TextPage;
    case K::Signature:
    case K::Unknown:
      break;
  }
  return NoPage;
}

// The heading of the page: "[ kind ]".
QString headingText(ZuPDFFieldKind p_kind, bool p_group, bool p_form) {
  using M = ZuPDFAcroFormFieldPropertiesSideMenu;
  QString text;
  // The form wins over the group, and the group over the kind of a single widget. Groups have a
  // text of their own for check boxes and radio buttons; a group of another kind is just a field.
  if (p_form)
    text = M::tr("Form");
  else if (p_group)
    text = p_kind == K::CheckBox
               ? M::tr("Check box group")
               : (p_kind == K::RadioButton ? M::tr("Radio button group") : M::tr("Field"));
  else
    switch (p_kind) {
      case K::PushButton:
        text = M::tr("Push button");
        break;
      case K::CheckBox:
        text = M::tr("Check box");
        break;
      case K::RadioButton:
        text = M::tr("Radio button");
        break;
      case K::ComboBox:
        text = M::tr("Combo box");
        break;
      case K::ListBox:
        text = M::tr("List box");
        break;
      case K::TextField:
        text = M::tr("Text field");
        break;
      case K::Signature:
        text = M::tr("Signature");
        break;
      case K::Unknown:
        text = M::tr("Field");
        break;
    }
  return M::tr("[ %1 ]").arg(text);
}

// Reads one flag through whichever getter is passed, so the common, multiline, choice and text
// flags share the code. A getter that fails counts as a flag that is off, so a caller comparing
// with a wanted "on" then writes the flag.
bool readFlag(FPDF_BOOL (*p_get)(FPDF_ZU_ACROFORM_FIELD, int, int*),
              FPDF_ZU_ACROFORM_FIELD p_widget,
              int p_index) {
  int value = 0;
  return p_get(p_widget, p_index, &value) && value;
}

// Packs a colour as 0xRRGGBB without its alpha, or gives -1 for no colour. Pure red becomes
// 0xff0000. applyColors also uses -1 when the document has no colour, so "none" compares equal to
// "none".
int rgbOf(const QColor& p_color) {
  return p_color.isValid() ? int(p_color.rgb() & 0xffffff) : -1;
}

// A name not among |p_taken|: the trailing number of |p_name| counted up, or 1, 2, ...
// appended to a name without one.
QString uniqueOnStateName(const QString& p_name, const QStringList& p_taken) {
  // Example: with "Choice9" and "Choice10" taken, the name "Choice9" has one trailing digit, the
  // base is "Choice" and the counter starts at 10; "Choice10" is taken, so the result is
  // "Choice11". "Yes" has no digits and becomes "Yes1".
  const QString trimmed = p_name.trimmed();
  int digits = 0;
  while (digits < trimmed.size() && trimmed.at(trimmed.size() - 1 - digits).isDigit())
    ++digits;
  const QString base = trimmed.left(trimmed.size() - digits);
  // Leading zeros are not kept: "A07" leads to "A8". A number too long for the type converts to 0,
  // so counting then starts at 1.
  qlonglong counter = digits ? trimmed.right(digits).toLongLong() + 1 : 1;
  QString candidate = base + QString::number(counter);
  // Ends because the list of taken names is finite and the counter gives a new name in each round.
  while (p_taken.contains(candidate))
    candidate = base + QString::number(++counter);
  return candidate;
}

// The message box runs a nested event loop. A caller that holds the engine lock has to release it
// first, as apply does.
void showError(QWidget* p_parent, const QString& p_text) {
  ZuMessageBox::showMessage(p_parent, ZuPDFAcroFormFieldPropertiesSideMenu::tr("Error"), p_text,
                            ZuMessageBox::Ok, ZuMessageBox::Error);
}

}  // namespace

// Builds the controls and leaves the page disabled until a field or the form is attached. The unit
// comes from the settings once, here; later changes of the unit boxes stay with this page.
ZuPDFAcroFormFieldPropertiesSideMenu::ZuPDFAcroFormFieldPropertiesSideMenu(
    QWidget* p_parent,
    ZuPDFDocumentView* p_view)
    : QWidget(p_parent),
      ZuPDFPropertiesSideMenu(ZuPDFSideMenuIds::AcroFormFieldProperties, p_view, 3) {
  setObjectName(QStringLiteral("acroformFieldProperties"));
  // A setting outside the known units is ignored, and m_unit keeps its initial value.
  if (ZuSettings* settings = ZuPDFViewServices::settings()) {
    const int unit = settings->value(QStringLiteral("measure/unit")).toInt();
    if (unit >= 0 && unit < ZuMeasureUnit::UnitCount)
      m_unit = unit;
  }
  buildUi();
  // buildUi has connected the signals already. Without the guard, setting the unit boxes would
  // reach onUnitChanged as if the user had picked a unit.
  m_filling = true;
  for (QComboBox* box : m_unitBoxes)
    box->setCurrentIndex(m_unit);
  m_filling = false;
  setEnabled(false);
}

// m_actions holds pointers this page owns, so they are deleted here.
ZuPDFAcroFormFieldPropertiesSideMenu::~ZuPDFAcroFormFieldPropertiesSideMenu() {
  clearTriggerActions();
}

QString ZuPDFAcroFormFieldPropertiesSideMenu::title() const {
  return tr("Form field properties");
}

// Makes a button that carries its own colour as the property "zuColor", so no separate member is
// needed for the value. The fill, edit and read code go through setButtonColor and buttonColor.
QPushButton* ZuPDFAcroFormFieldPropertiesSideMenu::colorButton(const QString& p_objectName) {
  auto* button = new QPushButton(this);
  button->setObjectName(p_objectName);
  connect(button, &QPushButton::clicked, this, [this, button] {
    const QColor chosen = QColorDialog::getColor(buttonColor(button), this, tr("Select color"));
    // A cancelled dialog gives an invalid colour. It must not be stored, because an invalid colour
    // on the button means "no colour".
    if (chosen.isValid()) {
      setButtonColor(button, chosen);
      onEdited();
    }
  });
  return button;
}

// Invalid when the button has no colour, whether it was never set or was removed with a "No ...
// color" button.
QColor ZuPDFAcroFormFieldPropertiesSideMenu::buttonColor(const QPushButton* p_button) {
  return p_button->property("zuColor").value<QColor>();
}

// Stores the colour and shows it, but does not mark the page edited; handlers of user actions call
// onEdited themselves. The text is black on a light colour and white on a dark one: #c0c0c0 has
// lightness 192 and gets black text.
void ZuPDFAcroFormFieldPropertiesSideMenu::setButtonColor(QPushButton* p_button,
                                                          const QColor& p_color) {
  p_button->setProperty("zuColor", p_color);
  p_button->setText(p_color.isValid() ? p_color.name() : tr("None"));
  p_button->setStyleSheet(
      p_color.isValid() ? QStringLiteral("background-color: %1; color: %2;")
                              .arg(p_color.name(), p_color.lightness() > 128 ? "black" : "white")
                        : QString());
}

void ZuPDFAcroFormFieldPropertiesSideMenu::buildUi() {
  auto* layout = new QVBoxLayout(this);
  m_heading = new QLabel(tr("[ Field ]"), this);
  m_heading->setObjectName(QStringLiteral("fieldTypeLabel"));
  m_heading->setAlignment(Qt::AlignCenter);
  QFont bold = m_heading->font();
  bold.setBold(true);
  m_heading->setFont(bold);
  layout->addWidget(m_heading);
  m_tabs = new QTabWidget(this);
  // Every tab stays in reach in a narrow side menu.
  m_tabs->setUsesScrollButtons(false);
  m_tabs->setElideMode(Qt::ElideNone);
  // Group titles get room of their own above the fields.
  m_tabs->setStyleSheet(QStringLiteral(
      "QGroupBox { margin-top: 1.4em; padding-top: 2px; } "
      "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; }"));
  layout->addWidget(m_tabs, 1);
  // Without the tabs (the whole form) the heading stays at the top.
  layout->addStretch(0);
  // General has to stay the first tab: showPage disables the tabs from index 1 on for a whole
  // group and switches to index 0.
  m_tabs->addTab(buildGeneralTab(), tr("General"));
  m_tabs->addTab(buildStyleTab(), tr("Style"));
  m_tabs->addTab(buildOptionsTab(), tr("Options"));
  m_tabs->addTab(buildActionsTab(), tr("Actions"));
  layout->addLayout(buildApplyButtons());
  // Has to come after all the tabs are built, because it uses the controls of each of them.
  connectEdits();
}

// Names, field flags, position, size and turn.
QWidget* ZuPDFAcroFormFieldPropertiesSideMenu::buildGeneralTab() {
  // Created without a parent; the tab widget takes ownership when buildUi adds the page.
  auto* general = new QWidget;
  auto* generalLayout = new QVBoxLayout(general);
  auto* names = new QWidget;
  auto* g = new QFormLayout(names);
  g->setContentsMargins(0, 0, 0, 0);
  m_name = new QLineEdit;
  m_name->setObjectName(QStringLiteral("nameLineEdit"));
  m_name->setToolTip(tr("The name of the field."));
  g->addRow(tr("Name:"), m_name);
  m_hasTooltip = new QCheckBox(tr("Alt. name (UI):"));
  m_hasTooltip->setObjectName(QStringLiteral("altUINameCheckBox"));
  m_tooltip = new QLineEdit;
  m_tooltip->setObjectName(QStringLiteral("altUINameLineEdit"));
  m_tooltip->setToolTip(
      tr("An alternate field name, just for identification in the user interface."));
  g->addRow(m_hasTooltip, m_tooltip);
  m_hasMapping = new QCheckBox(tr("Export name:"));
  m_hasMapping->setObjectName(QStringLiteral("exportMappingNameCheckBox"));
  m_mapping = new QLineEdit;
  m_mapping->setObjectName(QStringLiteral("exportMappingNameLineEdit"));
  m_mapping->setToolTip(tr("A mapping name used when exporting this form field."));
  g->addRow(m_hasMapping, m_mapping);
  generalLayout->addWidget(names);
  auto* flags = new QGroupBox(tr("Form field"));
  flags->setObjectName(QStringLiteral("formFieldGroupBox"));
  // Kept as a member, like the position box below, so that showPage can hide it for a whole group,
  // which has no widget of its own to place or flag.
  m_fieldFlags = flags;
  auto* flagsLayout = new QVBoxLayout(flags);
  m_readOnly = new QCheckBox(tr("Read only"));
  m_readOnly->setObjectName(QStringLiteral("ffReadOnlyCheckBox"));
  m_readOnly->setToolTip(tr("If checked this field can not be modified."));
  m_required = new QCheckBox(tr("Required"));
  m_required->setObjectName(QStringLiteral("ffRequiredCheckBox"));
  m_required->setToolTip(tr("If checked this field must have a value when the form is exported."));
  m_noExport = new QCheckBox(tr("Do not export"));
  m_noExport->setObjectName(QStringLiteral("ffNoExportCheckBox"));
  m_print = new QCheckBox(tr("Print"));
  m_print->setObjectName(QStringLiteral("ffPrintCheckBox"));
  m_print->setToolTip(
      tr("If checked this field will be printed.\nOtherwise it is only visible in the "
         "viewer/editor."));
  for (QCheckBox* box : {m_readOnly, m_required, m_noExport, m_print})
    flagsLayout->addWidget(box);
  generalLayout->addWidget(flags);
  auto* position = new QGroupBox(tr("Position / Size / Rotation"));
  position->setObjectName(QStringLiteral("posSizeRotGroupBox"));
  m_posSizeRot = position;
  auto* p = new QGridLayout(position);
  // The index order left, top, width, height is shared with fillPosition and editedRect, which
  // read and write m_rectBoxes by number.
  const QString rectTexts[4] = {tr("Left:"), tr("Top:"), tr("Width:"), tr("Height:")};
  const char* rectNames[4] = {"left", "top", "width", "height"};
  for (int i = 0; i < 4; ++i) {
    auto* label = new QLabel(rectTexts[i]);
    label->setObjectName(QLatin1String(rectNames[i]) + QLatin1String("Label"));
    m_rectBoxes[i] = new ZuDoubleSpinBox;
    m_rectBoxes[i]->setObjectName(QLatin1String(rectNames[i]) + QLatin1String("DoubleSpinBox"));
    // Large units need the decimals: in metres, one step of 0.0001 is still about 0.28 points.
    m_rectBoxes[i]->setDecimals(4);
    // Negative values cannot be shown, so a field that starts outside the page's left or top edge
    // appears at 0. The document keeps its rectangle unless a value is edited, see m_rectEdited.
    m_rectBoxes[i]->setRange(0, 10000000);
    m_rectBoxes[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_unitBoxes[i] = new QComboBox;
    m_unitBoxes[i]->setObjectName(QLatin1String(rectNames[i]) + QLatin1String("UnitComboBox"));
    // The position in the list is the unit number passed to ZuMeasureUnit::convert. Points are
    // number 4, the unit that fillPosition and editedRect convert from and to, so entries must not
    // be reordered here alone.
    m_unitBoxes[i]->addItems({QStringLiteral("m"), QStringLiteral("cm"), QStringLiteral("mm"),
                              QStringLiteral("in"), QStringLiteral("pt"), QStringLiteral("pica")});
    m_unitBoxes[i]->setMinimumWidth(
        m_unitBoxes[i]->fontMetrics().horizontalAdvance(QStringLiteral("pica")) + 40);
    p->addWidget(label, i, 0);
    p->addWidget(m_rectBoxes[i], i, 1);
    p->addWidget(m_unitBoxes[i], i, 2);
  }
  auto* rotationLabel = new QLabel(tr("Rotation:"));
  rotationLabel->setObjectName(QStringLiteral("rotLabel"));
  m_rotation = new QComboBox;
  m_rotation->setObjectName(QStringLiteral("rotComboBox"));
  // The index times 90 is the angle; applyPosition computes it that way and attachProperties maps
  // it back.
  m_rotation->addItems({tr("0° counterclockwise"), tr("90° counterclockwise"),
                        tr("180° counterclockwise"), tr("270° counterclockwise")});
  p->addWidget(rotationLabel, 4, 0);
  p->addWidget(m_rotation, 4, 1, 1, 2);
  p->setColumnStretch(1, 1);
  generalLayout->addWidget(position);
  generalLayout->addStretch(1);
  return general;
}

// The look, the text and its colours, the border and the button captions.
QWidget* ZuPDFAcroFormFieldPropertiesSideMenu::buildStyleTab() {
  auto* look = new QWidget;
  auto* lookLayout = new QVBoxLayout(look);
  auto* lookForm = new QWidget;
  auto* a = new QFormLayout(lookForm);
  a->setContentsMargins(0, 0, 0, 0);
  m_look = new QComboBox;
  m_look->setObjectName(QStringLiteral("uiStyleComboBox"));
  // The index is the look's number in the record and the engine: 0 for simple, 1 for modern. The
  // tests for look 0 and look 1 all over this page depend on it.
  m_look->addItems({tr("Simple"), tr("Modern")});
  m_look->setToolTip(
      tr("The look or appearance of the field.\nChoose between simple and modern style."));
  a->addRow(tr("Look:"), m_look);
  m_checkShape = new QComboBox;
  m_checkShape->setObjectName(QStringLiteral("uiCheckShapeComboBox"));
  // The index goes to FPDFField_SetCheckStyle as it is, so the order of the entries matters. Index
  // -1 means the field has no shape to show.
  m_checkShape->addItems({tr("Default"), tr("Check"), tr("Circle"), tr("Cross"), tr("Diamond"),
                          tr("Square"), tr("Star")});
  m_checkShape->setToolTip(
      tr("The shape of the check mark of a check box or radiobutton field.\nCan only be changed if "
         "the simple "
         "look is selected.\nIf \"Default\" is choosen, the most appropriate shape is displayed "
         "automatically.\n"));
  m_checkShapeLabel = new QLabel(tr("Check shape:"));
  a->addRow(m_checkShapeLabel, m_checkShape);
  m_fontSize = new QComboBox;
  m_fontSize->setObjectName(QStringLiteral("fontSizeComboBox"));
  m_fontSize->setEditable(true);
  // Sizes typed by the user are used but not added to the list, which stays the same for the next
  // field.
  m_fontSize->setInsertPolicy(QComboBox::NoInsert);
  m_fontSize->addItem(tr("Automatic"));
  // These are suggestions. Another size can be typed; editedRecord limits it to 100 and takes zero
  // or less as automatic.
  for (int size : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
    m_fontSize->addItem(QString::number(size));
  a->addRow(tr("Font size:"), m_fontSize);
  m_textColor = colorButton(QStringLiteral("textColor"));
  a->addRow(tr("Text color:"), m_textColor);
  m_borderColor = colorButton(QStringLiteral("borderColor"));
  // The colour dialog cannot answer "none", so a separate button stores the invalid colour that
  // stands for it.
  auto* noBorder = new QPushButton(tr("No border color"));
  connect(noBorder, &QPushButton::clicked, this, [this] {
    setButtonColor(m_borderColor, QColor());
    onEdited();
  });
  a->addRow(tr("Border color:"), m_borderColor);
  a->addRow(QString(), noBorder);
  m_backgroundColor = colorButton(QStringLiteral("backgroundColor"));
  auto* noBackground = new QPushButton(tr("No background color"));
  connect(noBackground, &QPushButton::clicked, this, [this] {
    setButtonColor(m_backgroundColor, QColor());
    onEdited();
  });
  a->addRow(tr("Background:"), m_backgroundColor);
  a->addRow(QString(), noBackground);
  m_borderWidth = new ZuDoubleSpinBox;
  // A field may have a wider border than the box can show. shownBorderWidth computes what the box
  // shows in that case, so that merely displaying the field does not change it.
  m_borderWidth->setRange(0, 12);
  m_borderWidth->setSingleStep(0.5);
  a->addRow(tr("Border width:"), m_borderWidth);
  m_alignment = new QComboBox;
  m_alignment->setObjectName(QStringLiteral("textHAlignComboBox"));
  // The index is the alignment value itself, 0 to 2, in the record and in FPDFField_SetAlignment.
  m_alignment->addItems({tr("Left"), tr("Centered"), tr("Right")});
  m_alignment->setToolTip(tr("Horizontal alignment of text of the field."));
  a->addRow(tr("Text align:"), m_alignment);
  lookLayout->addWidget(lookForm);
  auto* captions = new QGroupBox(tr("Captions"));
  captions->setObjectName(QStringLiteral("captionsGroupBox"));
  m_captions = captions;
  auto* cl = new QFormLayout(captions);
  const QString captionTexts[3] = {tr("Normal:"), tr("Hovered:"), tr("Pressed:")};
  const QString captionTips[3] = {
      tr("The label or caption of the button in normal state."),
      tr("The label or caption of the button if the mouse is over it."),
      tr("The label or caption of the button if it is pressed by mouse.")};
  const char* captionNames[3] = {"captionNormal", "captionHovered", "captionPressed"};
  // The index is the caption state used with the engine: 0 normal, 1 hovered, 2 pressed.
  // fillCaptions and applyStyle rely on the same numbers.
  for (int i = 0; i < 3; ++i) {
    m_captionChecks[i] = new QCheckBox(captionTexts[i]);
    m_captionChecks[i]->setObjectName(QLatin1String(captionNames[i]) + QLatin1String("CheckBox"));
    m_captionEdits[i] = new QLineEdit;
    m_captionEdits[i]->setObjectName(QLatin1String(captionNames[i]) + QLatin1String("LineEdit"));
    m_captionEdits[i]->setToolTip(captionTips[i]);
    m_captionEdits[i]->setEnabled(false);
    QLineEdit* edit = m_captionEdits[i];
    // This connection does not look at m_filling, so the line edit also follows its check box when
    // code changes it.
    connect(m_captionChecks[i], &QCheckBox::toggled, edit, &QLineEdit::setEnabled);
    cl->addRow(m_captionChecks[i], m_captionEdits[i]);
  }
  lookLayout->addWidget(captions);
  lookLayout->addStretch(1);
  return look;
}

// A page of options for each kind of field, the one of the kind shown in front.
QWidget* ZuPDFAcroFormFieldPropertiesSideMenu::buildOptionsTab() {
  m_kindPages = new QStackedWidget;
  // The page for NoPage. It must exist even though it is empty, since signatures and unknown
  // fields select index 0.
  m_kindPages->addWidget(new QWidget);
  m_kindPages->addWidget(new QWidget);  // push buttons: the captions are under Appearance
  m_kindPages->addWidget(buildCheckOptions());
  m_kindPages->addWidget(buildTextOptions());
  m_kindPages->addWidget(buildChoiceOptions());
  return m_kindPages;
}

// Check boxes and radio buttons: the group, the option and export names, the toggle flags,
// the selected and the default option.
QWidget* ZuPDFAcroFormFieldPropertiesSideMenu::buildCheckOptions() {
  auto* check = new QWidget;
  auto* c = new QFormLayout(check);
  m_groupName = new QComboBox;
  m_groupName->setObjectName(QStringLiteral("groupNameComboBox"));
  m_groupName->setEditable(true);
  // The list offers the groups found in the document. A typed name is read from the edit text and
  // may name a group that does not exist yet.
  m_groupName->setInsertPolicy(QComboBox::NoInsert);
  m_groupName->setToolTip(
      tr("The name of the group this field is belonging to.\nMostly a group consists of "
         "several option fields. \nThis is like the question to several answers."));
  c->addRow(tr("Group name:"), m_groupName);
  m_exportValue = new QLineEdit;
  m_exportValue->setObjectName(QStringLiteral("optionNameLineEdit"));
  m_exportValue->setToolTip(
      tr("The name of this field or option inside the group.\nThis is like one answer to "
         "the question.\nThe name \"Off\" is reserved and can not be used."));
  m_optionNameLabel = new QLabel(tr("Option name:"));
  c->addRow(m_optionNameLabel, m_exportValue);
  m_useExportName = new QCheckBox(tr("Export name:"));
  m_useExportName->setObjectName(QStringLiteral("exportNameCheckBox"));
  m_exportName = new QLineEdit;
  m_exportName->setObjectName(QStringLiteral("exportNameLineEdit"));
  const QString exportTip =
      tr("By default if this is not checked, the option name serves as value\nwhen exporting "
         "the form.\nCheck this and enter the name if you want to use a different value.\n");
  m_useExportName->setToolTip(exportTip);
  m_exportName->setToolTip(exportTip);
  c->addRow(m_useExportName, m_exportName);
  // The box shows the opposite of the engine's flag, which is set when toggling to off is not
  // allowed.
  m_canToggleOff = new QCheckBox(tr("Toggle to off allowed"));
  m_canToggleOff->setObjectName(QStringLiteral("flagCanToggleOffCheckBox"));
  m_canToggleOff->setToolTip(tr(
      "If checked, the state of this button can be set to \"Off\" again after it was set to "
      "\"On\".\nIf not "
      "checked, at least one button in the group will have the \"On\" state\nafter the user made a "
      "selection.\nThis can only be changed for the radio buttons.\nCheck boxes can be toggled to "
      "off by "
      "default."));
  c->addRow(m_canToggleOff);
  m_unison = new QCheckBox(tr("Toggle in unison"));
  m_unison->setObjectName(QStringLiteral("flagUnisonCheckBox"));
  m_unison->setToolTip(
      tr("Toggle buttons in the same group and with the same option name in unison.\nThis can only "
         "be changed "
         "for the radio buttons.\nCheck boxes with the same option name are toggled in unison by "
         "default."));
  c->addRow(m_unison);
  // Each entry carries a reference to its widget as item data, put there by fillOptionBoxes.
  // applyCheckOptions uses that reference and not the text, so two options may have the same name.
  m_selectionBox = new QComboBox;
  m_selectionBox->setObjectName(QStringLiteral("valueCbRbComboBox"));
  m_selectionBox->setToolTip(tr("Currently selected option in the group."));
  m_selectionLabel = new QLabel(tr("Selection:"));
  c->addRow(m_selectionLabel, m_selectionBox);
  m_defaultBox = new QComboBox;
  m_defaultBox->setObjectName(QStringLiteral("defaultValueCbRbComboBox"));
  m_defaultBox->setToolTip(
      tr("Default selected option in the group. The default will be set if the form is reset."));
  m_defaultLabel = new QLabel(tr("Default:"));
  c->addRow(m_defaultLabel, m_defaultBox);
  return check;
}

// Text fields: the text and default text, the length and the text flags.
QWidget* ZuPDFAcroFormFieldPropertiesSideMenu::buildTextOptions() {
  auto* text = new QWidget;
  auto* t = new QFormLayout(text);
  // The values are shown by their first line and edited in a dialog of their own.
  const auto textRow = [this, t](const QString& p_label, const char* p_name, const QString& p_tip,
                                 void (ZuPDFAcroFormFieldPropertiesSideMenu::*p_slot)()) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* line = new QLineEdit;
    line->setObjectName(QStringLiteral("tf%1LineEdit").arg(QLatin1String(p_name)));
    // The line cannot be typed into, so connectEdits leaves it out; a new text arrives through
    // editText, which calls onEdited.
    line->setReadOnly(true);
    // The property holds the whole text, while the line shows its first line. Code that needs the
    // value must use realText, not text().
    line->setProperty("real-text", QString());
    auto* button = new QPushButton(QStringLiteral("..."));
    // The short name builds the object names of the row's parts: "Text" gives tfTextLineEdit,
    // tfTextEditButton and tfTextLabel.
    button->setObjectName(QStringLiteral("tf%1EditButton").arg(QLatin1String(p_name)));
    button->setToolTip(p_tip);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    connect(button, &QPushButton::clicked, this, p_slot);
    h->addWidget(line, 1);
    h->addWidget(button);
    auto* label = new QLabel(p_label);
    label->setObjectName(QStringLiteral("tf%1Label").arg(QLatin1String(p_name)));
    t->addRow(label, row);
    return line;
  };
  m_text = textRow(tr("Text:"), "Text", tr("Edit text ..."),
                   &ZuPDFAcroFormFieldPropertiesSideMenu::onEditTextClicked);
  m_defaultText = textRow(tr("Default:"), "DefaultText", tr("Edit default text ..."),
                          &ZuPDFAcroFormFieldPropertiesSideMenu::onEditDefaultTextClicked);
  m_hasMaxLen = new QCheckBox(tr("Max. length:"));
  m_hasMaxLen->setObjectName(QStringLiteral("tfMaxLenCheckBox"));
  m_maxLen = new QSpinBox;
  // The minimum is 1 because a length of 0 in the record means no limit; the check box beside it
  // expresses that.
  m_maxLen->setRange(1, 999999);
  m_maxLen->setValue(10);
  t->addRow(m_hasMaxLen, m_maxLen);
  m_multiline = new QCheckBox(tr("Multiline text"));
  m_multiline->setObjectName(QStringLiteral("textMultilineCheckBox"));
  m_password = new QCheckBox(tr("Password"));
  m_password->setObjectName(QStringLiteral("tfPasswordCheckBox"));
  t->addRow(m_multiline);
  t->addRow(m_password);
  // The index is both the bit in the record's textFlags and the flag number for
  // FPDFField_GetTextFlag. Password, number 1, has its own box above and its own member in the
  // record. The order of the rows is the order on screen.
  const struct {
    int index;
    const char* name;
    const char* text;
    const char* tip;
  } textFlags[] = {
      {5, "tfCombsCheckBox", QT_TR_NOOP("Combs"),
       QT_TR_NOOP("If checked, this text field is partitioned in equally spaced combs for each "
                  "character.\n"
                  "Specifying a maximum length is mandatory in this case.")},
      {4, "tfScrollsCheckBox", QT_TR_NOOP("Scrolls"),
       QT_TR_NOOP(
           "If checked, scrolling is used and more text than fits in the field can be entered.\n"
           "If unchecked, no more text is accepted if the field is full.")},
      {3, "tfSpellCheckingCheckBox", QT_TR_NOOP("Spell checking"),
       QT_TR_NOOP("If checked, spellchecking is performed on the entered text in this field.\n"
                  "Otherwise the spellchecker ignores this field.\n( Spell checking is not "
                  "implemented. )")},
      {2, "tfFileSelectCheckBox", QT_TR_NOOP("File selection"),
       QT_TR_NOOP("If checked, this field serves for entering a file path.")},
      {6, "tfRichTextCheckBox", QT_TR_NOOP("Rich text"),
       QT_TR_NOOP("If checked, rich text formatting is allowed in this text field.\n"
                  "( Rich text formatting is not supported. )")}};
  for (const auto& f : textFlags) {
    // The table only marks its texts for translation, so the lookup happens here, when the boxes
    // are made.
    auto* box = new QCheckBox(tr(f.text));
    box->setObjectName(QLatin1String(f.name));
    box->setToolTip(tr(f.tip));
    m_textFlagBoxes[f.index] = box;
    t->addRow(box);
  }
  return text;
}

// Combo and list boxes: the entries and the choice flags.
QWidget* ZuPDFAcroFormFieldPropertiesSideMenu::buildChoiceOptions() {
  auto* choice = new QWidget;
  auto* ch = new QVBoxLayout(choice);
  m_entryList = new QListWidget;
  ch->addWidget(m_entryList, 1);
  auto* editEntries = new QPushButton(tr("Edit entries..."));
  editEntries->setObjectName(QStringLiteral("editEntriesButton"));
  connect(editEntries, &QPushButton::clicked, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEditEntriesClicked);
  ch->addWidget(editEntries);
  m_editable = new QCheckBox(tr("Editable"));
  m_editable->setObjectName(QStringLiteral("cfEditableCheckBox"));
  m_multiSelect = new QCheckBox(tr("Multi selection"));
  m_multiSelect->setObjectName(QStringLiteral("cfMultiSelectCheckBox"));
  ch->addWidget(m_editable);
  // The index is the bit in the record's choiceFlags and the engine's flag number. Editable,
  // number 0, and multi selection, number 2, have members of their own.
  const struct {
    int index;
    const char* name;
    const char* text;
    const char* tip;
  } choiceFlags[] = {
      {1, "cfSortCheckBox", QT_TR_NOOP("Sort entries"),
       QT_TR_NOOP("Sort entries by name, alphabetically.")},
      {3, "cfSpellCheckingCheckBox", QT_TR_NOOP("Spell checking"),
       QT_TR_NOOP("If checked, spellchecking is performed on the entered text in this field.\n"
                  "Otherwise the spellchecker ignores this field.\nOnly for editable comboboxes.\n"
                  "( Spell checking is not implemented. )")},
      {4, "cfCommitOnSelChangeCheckBox", QT_TR_NOOP("Commit immediatly"),
       QT_TR_NOOP("If checked, value is commited as soon as a selection is made.\n"
                  "If not checked, exiting the field is required to notify the application about a "
                  "changed "
                  "value.\nThis can be helpful when triggering actions immediatly after selection "
                  "change.")}};
  for (const auto& f : choiceFlags) {
    auto* box = new QCheckBox(tr(f.text));
    box->setObjectName(QLatin1String(f.name));
    box->setToolTip(tr(f.tip));
    m_choiceFlagBoxes[f.index] = box;
  }
  // Added one by one and not in the loop above, so that the multi selection box can sit between
  // sorting and spell checking.
  ch->addWidget(m_choiceFlagBoxes[1]);
  ch->addWidget(m_multiSelect);
  ch->addWidget(m_choiceFlagBoxes[3]);
  ch->addWidget(m_choiceFlagBoxes[4]);
  return choice;
}

// The field's actions, edited in a dialog of their own.
QWidget* ZuPDFAcroFormFieldPropertiesSideMenu::buildActionsTab() {
  auto* actions = new QWidget;
  auto* ac = new QVBoxLayout(actions);
  auto* actionsRow = new QHBoxLayout;
  auto* actionsLabel = new QLabel(tr("Actions:"));
  actionsLabel->setObjectName(QStringLiteral("ffActionsLabel"));
  actionsRow->addWidget(actionsLabel);
  // Shows the number of triggers that have actions, not the actions themselves; refreshActionsLine
  // fills it.
  m_actionsLine = new QLineEdit;
  m_actionsLine->setObjectName(QStringLiteral("ffActionsLineEdit"));
  m_actionsLine->setReadOnly(true);
  actionsRow->addWidget(m_actionsLine, 1);
  m_actionsButton = new QPushButton(QStringLiteral("..."));
  m_actionsButton->setObjectName(QStringLiteral("ffActionsButton"));
  m_actionsButton->setMaximumWidth(30);
  connect(m_actionsButton, &QPushButton::clicked, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEditActionsClicked);
  actionsRow->addWidget(m_actionsButton);
  ac->addLayout(actionsRow);
  ac->addStretch(1);
  return actions;
}

QLayout* ZuPDFAcroFormFieldPropertiesSideMenu::buildApplyButtons() {
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  m_apply = new QPushButton(QIcon(QStringLiteral(":/img/misc/checkbox_tick_24x24.png")),
                            tr("Apply"), this);
  m_apply->setObjectName(QStringLiteral("applyButton"));
  // The button's enabled state is also the page's only mark for unapplied edits. detachProperties
  // and onChangeReport read it, so code that enables or disables it changes what those two do.
  m_apply->setEnabled(false);
  connect(m_apply, &QPushButton::clicked, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onApplyClicked);
  m_revert =
      new QPushButton(QIcon(QStringLiteral(":/img/misc/revert_24x24.png")), tr("Revert"), this);
  m_revert->setObjectName(QStringLiteral("revertButton"));
  m_revert->setEnabled(false);
  connect(m_revert, &QPushButton::clicked, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onRevertClicked);
  bottom->addWidget(m_apply);
  bottom->addWidget(m_revert);
  return bottom;
}

// Every edit marks the page edited; some boxes have rules of their own.
void ZuPDFAcroFormFieldPropertiesSideMenu::connectEdits() {
  // textEdited reports typing only, but toggled, currentTextChanged, currentIndexChanged and
  // valueChanged also fire when code sets a control. That is why code filling the page has to set
  // m_filling first.
  for (QLineEdit* edit :
       {m_name, m_tooltip, m_mapping, m_captionEdits[0], m_captionEdits[1], m_captionEdits[2]})
    connect(edit, &QLineEdit::textEdited, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  for (QCheckBox* box :
       {m_hasTooltip, m_hasMapping, m_required, m_readOnly, m_noExport, m_print, m_hasMaxLen,
        m_multiline, m_password, m_editable, m_multiSelect, m_canToggleOff, m_unison,
        m_captionChecks[0], m_captionChecks[1], m_captionChecks[2]})
    connect(box, &QCheckBox::toggled, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  // The array is indexed by flag number, and not every number has a box, hence the test.
  for (QCheckBox* box : m_textFlagBoxes)
    if (box)
      connect(box, &QCheckBox::toggled, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  for (QCheckBox* box : m_choiceFlagBoxes)
    if (box)
      connect(box, &QCheckBox::toggled, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  // The rules hang on clicked, not toggled. The rules themselves uncheck other boxes, and with
  // toggled each of those would start the rules again. The toggled connections above still mark
  // the page edited.
  for (QCheckBox* box :
       {m_multiline, m_password, m_hasMaxLen, m_textFlagBoxes[2], m_textFlagBoxes[3],
        m_textFlagBoxes[4], m_textFlagBoxes[5], m_textFlagBoxes[6]})
    connect(box, &QCheckBox::clicked, this,
            [this, box](bool p_checked) { onTextFlagClicked(box, p_checked); });
  for (QCheckBox* box : {m_editable, m_multiSelect, m_choiceFlagBoxes[1]})
    connect(box, &QCheckBox::clicked, this,
            [this, box](bool p_checked) { onChoiceFlagClicked(box, p_checked); });
  // Covers both a size picked from the list and one typed in.
  connect(m_fontSize, &QComboBox::currentTextChanged, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  for (QComboBox* box : {m_alignment, m_checkShape, m_selectionBox, m_defaultBox})
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  // No direct connection to onEdited: onLookChanged first adjusts the dependent controls and then
  // calls it once.
  connect(m_look, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onLookChanged);
  connect(m_groupName, &QComboBox::currentTextChanged, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onGroupNameEdited);
  connect(m_exportValue, &QLineEdit::textEdited, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onOptionNamesEdited);
  connect(m_exportName, &QLineEdit::textEdited, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onOptionNamesEdited);
  // clicked, so that the names are swapped for a user's click but not when a field is loaded and
  // the box is set by code.
  connect(m_useExportName, &QCheckBox::clicked, this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onExportNameClicked);
  connect(m_borderWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  connect(m_maxLen, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  // A typed number and a changed unit go to separate slots, because a unit change alters the
  // numbers without moving the field.
  for (int i = 0; i < 4; ++i) {
    connect(m_rectBoxes[i], QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ZuPDFAcroFormFieldPropertiesSideMenu::onRectValueChanged);
    connect(m_unitBoxes[i], QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZuPDFAcroFormFieldPropertiesSideMenu::onUnitChanged);
  }
  connect(m_rotation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  // A multi-line text shows that more lines follow.
  connect(m_multiline, &QCheckBox::toggled, this, [this] {
    // Setting the stored text again recomputes the shown line; the text itself does not change.
    for (QLineEdit* line : {m_text, m_defaultText})
      setRealText(line, realText(line));
  });
}

// Chooses the options page and the flags that exist for the kind. A hidden box can keep a check
// mark from a field shown earlier; applyKindFlags therefore accepts editable for combo boxes and
// multi selection for list boxes only.
void ZuPDFAcroFormFieldPropertiesSideMenu::showKind(ZuPDFFieldKind p_kind) {
  m_kindPages->setCurrentIndex(pageOfKind(p_kind));
  m_editable->setVisible(p_kind == K::ComboBox);
  m_multiSelect->setVisible(p_kind == K::ListBox);
  // Spell checking concerns the typed text of an editable combo box.
  m_choiceFlagBoxes[3]->setEnabled(p_kind == K::ComboBox);
}

// Flags that exclude each other: checking one unchecks the others; combs need a maximum length.
void ZuPDFAcroFormFieldPropertiesSideMenu::onTextFlagClicked(QCheckBox* p_box, bool p_checked) {
  // The exclusions are the same in both directions: combs unchecks scrolls, and scrolls unchecks
  // combs. A new rule needs its counterpart in the other flag's branch, or the result depends on
  // the order of clicks.
  QCheckBox* const fileSelect = m_textFlagBoxes[2];
  QCheckBox* const spell = m_textFlagBoxes[3];
  QCheckBox* const scrolls = m_textFlagBoxes[4];
  QCheckBox* const combs = m_textFlagBoxes[5];
  QCheckBox* const richText = m_textFlagBoxes[6];
  QList<QCheckBox*> off;
  // The maximum length is the one box here with work to do when it is unchecked: combs cannot
  // exist without it.
  if (p_box == m_hasMaxLen) {
    m_maxLen->setEnabled(p_checked);
    if (!p_checked)
      off = {combs};
  } else if (!p_checked) {
    // Turning off a flag cannot create a conflict, so the other flags stay.
    return;
  } else if (p_box == m_multiline || p_box == spell) {
    // Scrolling and rich text are not in this list; both may be combined with several lines and
    // with spell checking.
    off = {m_password, combs, fileSelect};
  } else if (p_box == combs) {
    // Brings the length along, with whatever number the box shows, 10 if the field had none.
    m_hasMaxLen->setChecked(true);
    m_maxLen->setEnabled(true);
    off = {m_multiline, m_password, scrolls, spell, fileSelect, richText};
  } else if (p_box == m_password) {
    off = {m_multiline, combs, spell, fileSelect, richText};
  } else if (p_box == fileSelect) {
    off = {m_multiline, m_password, combs, spell, richText};
  } else if (p_box == richText) {
    off = {combs, m_password, fileSelect};
  } else if (p_box == scrolls) {
    off = {combs};
  }
  // setChecked emits toggled but not clicked, so this marks the page edited without coming back
  // into this method.
  for (QCheckBox* box : off)
    box->setChecked(false);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onChoiceFlagClicked(QCheckBox* p_box, bool p_checked) {
  // Without free typing there is nothing to spell check, so that flag goes off too. Checking the
  // editable box again does not bring it back.
  if (p_box == m_editable && !p_checked) {
    m_choiceFlagBoxes[3]->setChecked(false);
  } else if (p_box == m_multiSelect && !p_checked) {
    // Works on m_entries, the page's copy; the document's entries change only with apply. The list
    // is refilled so that its "(default)" marks agree with the copy.
    H::keepFirstDefaultAndSelected(m_entries);
    refreshEntries();
  } else if (p_box == m_choiceFlagBoxes[1] && p_checked) {
    // Reorders the copy at once. Unchecking the box later leaves the sorted order; Revert reads
    // the document's order again.
    H::sortChoiceEntries(m_entries);
    refreshEntries();
  }
}

// Which parts of the page the holder shows: nothing but the heading for the form; only the
// names for a whole check-box or radio-button field; everything of its kind for a widget.
void ZuPDFAcroFormFieldPropertiesSideMenu::showPage() {
  const bool form = m_holder.formFlag;
  const bool group = m_holder.groupFlag;
  const bool cbrb = FK::isCheckOrRadio(recordKind()) && !group;
  // Also hides the tabs when no widget is attached, for example after the shown field was deleted.
  m_tabs->setVisible(!form && m_holder.widget);
  // Index 0, General, stays usable for a group, since the names belong to the whole field.
  for (int i = 1; i < m_tabs->count(); ++i)
    m_tabs->setTabEnabled(i, !group);
  // The tab last used may just have been disabled, so the one that is left is brought to the
  // front.
  if (group)
    m_tabs->setCurrentIndex(0);
  m_fieldFlags->setVisible(!group);
  m_posSizeRot->setVisible(!group);
  // A check box or radio button is named by its group (the group name box).
  m_name->setEnabled(!cbrb);
}

// Whether font size and similar text settings apply to the shown kind in the given look. A text
// field has them in both looks; a check box has them in look 1 but not in look 0. Any other look
// number gives false. applyStyle asks for the old and the new look to notice when they become
// available.
bool ZuPDFAcroFormFieldPropertiesSideMenu::textPropertiesAvailable(int p_look) const {
  const ZuPDFFieldKind kind = recordKind();
  if (p_look == 0)
    return kind == K::TextField || kind == K::PushButton || FK::isChoice(kind);
  if (p_look == 1)
    return kind != K::Unknown && kind != K::Signature;
  return false;
}

// The controls the look allows: the check shape only in the simple look of check boxes and
// radio buttons; the text controls by look and kind; the captions for push buttons, and for
// check boxes and radio buttons in the modern look.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyLookRules(int p_look) {
  // Enables and shows controls but changes no values. It has to run after a look or a kind
  // changes: setEditedRecord calls it when loading and onLookChanged when the user picks a look.
  const ZuPDFFieldKind kind = recordKind();
  const bool cbrb = FK::isCheckOrRadio(kind);
  m_checkShapeLabel->setEnabled(cbrb && p_look == 0);
  m_checkShape->setEnabled(cbrb && p_look == 0);
  const bool text = textPropertiesAvailable(p_look);
  // Combo and list boxes have a font size but no alignment here, and applyStyle skips it for them
  // as well.
  m_alignment->setEnabled(text && !FK::isChoice(kind));
  m_fontSize->setEnabled(text);
  m_multiline->setEnabled(text && kind == K::TextField);
  m_captions->setVisible(kind == K::PushButton || (cbrb && p_look == 1));
}

// Adjusts the controls that depend on the look and then reports a single edit. It does nothing
// while the page is being filled, as loading sets the look box too.
void ZuPDFAcroFormFieldPropertiesSideMenu::onLookChanged(int p_index) {
  if (m_filling || !currentProperties() || m_holder.groupFlag)
    return;
  m_filling = true;
  const bool cbrb = FK::isCheckOrRadio(recordKind());
  applyLookRules(p_index);
  // In the modern look the shape box can be empty. The simple look needs a shape, so "Default" is
  // chosen.
  if (cbrb && p_index == 0 && m_checkShape->currentIndex() < 0)
    m_checkShape->setCurrentIndex(0);
  // Check boxes and radio buttons start the modern look without captions; applyStyle then removes
  // captions the field still has. Push buttons keep theirs.
  if (cbrb && p_index == 1)
    for (int i = 0; i < 3; ++i) {
      m_captionChecks[i]->setChecked(false);
      m_captionEdits[i]->clear();
      m_captionEdits[i]->setEnabled(false);
    }
  // Has to be cleared before onEdited, which returns at once while m_filling is set.
  m_filling = false;
  onEdited();
}

// Reads all three captions from the widget, while the record carries just the normal one.
// attachProperties therefore calls this after setEditedRecord. The edits are enabled explicitly
// because toggled is not emitted when a check box keeps its state.
void ZuPDFAcroFormFieldPropertiesSideMenu::fillCaptions() {
  FPDF_ZU_ACROFORM_FIELD widget = m_holder.widget;
  for (int i = 0; i < 3; ++i) {
    const bool has = widget && FPDFField_HasCaption(widget, i);
    m_captionChecks[i]->setChecked(has);
    m_captionEdits[i]->setText(has ? H::buttonCaption(widget, i) : QString());
    m_captionEdits[i]->setEnabled(has);
  }
}

// Shows the field's rectangle in the page's unit, measured from the top-left corner. Two opposite
// corners are mapped and normalized, as the y axis changes direction. On an upright page 792
// points high, the PDF rectangle from (72, 700) to (172, 720) shows as left 72, top 72, width 100,
// height 20. Without a view, page or rectangle the boxes stay as they are.
void ZuPDFAcroFormFieldPropertiesSideMenu::fillPosition() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocumentSingleView* single = view ? view->activeSingleView() : nullptr;
  FPDF_ZU_ACROFORM_FIELD widget = m_holder.widget;
  FS_RECTF rect{};
  if (!single || !widget || m_holder.groupFlag || m_holder.pageIndex < 0 ||
      !FPDFField_GetRect(widget, &rect))
    return;
  namespace S = ZuPDFViewCoordSpace;
  const QRectF pdf =
      QRectF(QPointF(rect.left, rect.top), QPointF(rect.right, rect.bottom)).normalized();
  int page = m_holder.pageIndex;
  const QPointF a = single->mapPoint(pdf.topLeft(), S::PdfPage, S::PagePt, &page);
  // The page index is passed by address, so it is set again before the second corner is mapped.
  page = m_holder.pageIndex;
  const QPointF b = single->mapPoint(pdf.bottomRight(), S::PdfPage, S::PagePt, &page);
  const QRectF shown = QRectF(a, b).normalized();
  const double values[4] = {shown.left(), shown.top(), shown.width(), shown.height()};
  // attachProperties calls this with the guard already set, onChangeReport without it. Restoring
  // the earlier value serves both.
  const bool filling = m_filling;
  m_filling = true;
  for (int i = 0; i < 4; ++i) {
    m_unitBoxes[i]->setCurrentIndex(m_unit);
    // The 4 is points, the unit the view's mapping works with.
    m_rectBoxes[i]->setValue(ZuMeasureUnit::convert(values[i], 4, m_unit));
  }
  m_filling = filling;
}

// The way back from fillPosition: the box values are turned into points and the two corners mapped
// into PDF page space. Returns false, with the output untouched, when there is no view or page to
// map with; applyPosition then leaves the rectangle alone.
bool ZuPDFAcroFormFieldPropertiesSideMenu::editedRect(FS_RECTF* p_rect) const {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocumentSingleView* single = view ? view->activeSingleView() : nullptr;
  if (!single || m_holder.pageIndex < 0)
    return false;
  namespace S = ZuPDFViewCoordSpace;
  double v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = ZuMeasureUnit::convert(m_rectBoxes[i]->value(), m_unit, 4);
  int page = m_holder.pageIndex;
  const QPointF a = single->mapPoint(QPointF(v[0], v[1]), S::PagePt, S::PdfPage, &page);
  page = m_holder.pageIndex;
  const QPointF b =
      single->mapPoint(QPointF(v[0] + v[2], v[1] + v[3]), S::PagePt, S::PdfPage, &page);
  // After normalizing, bottom() is the larger y, which is the upper edge in PDF space, so it
  // becomes the rectangle's top. Left 72, top 72, width 100, height 20 on the 792-point page give
  // top 720 and bottom 700 again.
  const QRectF r = QRectF(a, b).normalized();
  *p_rect = FS_RECTF{float(r.left()), float(r.bottom()), float(r.right()), float(r.top())};
  return true;
}

// m_rectEdited is kept apart from the general edited state. The boxes round to four decimals, so
// writing them back whenever something else is applied would shift the field slightly.
void ZuPDFAcroFormFieldPropertiesSideMenu::onRectValueChanged() {
  if (m_filling || m_converting)
    return;
  m_rectEdited = true;
  onEdited();
}

// Picking a unit in one box changes all four. The index is -1 while a box has no entry selected,
// and the current unit needs no conversion.
void ZuPDFAcroFormFieldPropertiesSideMenu::onUnitChanged(int p_index) {
  if (m_filling || m_converting || p_index < 0 || p_index == m_unit)
    return;
  convertUnits(p_index);
}

// The unit is the page's own: the setting stays, and the page is not modified by it.
void ZuPDFAcroFormFieldPropertiesSideMenu::convertUnits(int p_unit) {
  // Setting the other unit boxes calls onUnitChanged again, and setting the numbers calls
  // onRectValueChanged. Both return while this flag is set.
  m_converting = true;
  const bool edited = m_rectEdited;
  for (QComboBox* box : m_unitBoxes)
    if (box->currentIndex() != p_unit)
      box->setCurrentIndex(p_unit);
  // The values are still in m_unit here, so m_unit may only change after this loop. 72 points
  // become 1 inch or 25.4 mm.
  for (QDoubleSpinBox* box : m_rectBoxes)
    box->setValue(ZuMeasureUnit::convert(box->value(), m_unit, p_unit));
  m_rectEdited = edited;
  m_unit = p_unit;
  m_converting = false;
}

// Stores the whole text and shows its first line: "a" and "b" on two lines show as "a ..." with
// multiline checked and as "a" without. Since it reads the multiline box, that box has to be set
// before the text, as setEditedRecord does.
void ZuPDFAcroFormFieldPropertiesSideMenu::setRealText(QLineEdit* p_line, const QString& p_text) {
  p_line->setProperty("real-text", p_text);
  QString shown = ZuGuiUtils::firstLines(p_text, 1);
  if (m_multiline->isChecked() && ZuGuiUtils::lineCount(p_text) > 1)
    shown += QStringLiteral(" ...");
  p_line->setText(shown);
  // Shows the beginning of a long line and not its end.
  p_line->setCursorPosition(0);
}

// The whole text, including lines that are not shown.
QString ZuPDFAcroFormFieldPropertiesSideMenu::realText(const QLineEdit* p_line) {
  return p_line->property("real-text").toString();
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onEditTextClicked() {
  editText(m_text, tr("Edit text"));
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onEditDefaultTextClicked() {
  editText(m_defaultText, tr("Edit default text"));
}

// Edits the text or the default text in a dialog, under the flags as they stand on the page, even
// if these have not been applied yet.
void ZuPDFAcroFormFieldPropertiesSideMenu::editText(QLineEdit* p_line, const QString& p_title) {
  ZuPDFDocumentView* view = documentView();
  if (!view || !currentProperties())
    return;
  const bool multiline = m_multiline->isChecked();
  const bool password = m_password->isChecked();
  // The dialog gets -1 when there is no limit.
  const int maxLength = m_hasMaxLen->isChecked() ? m_maxLen->value() : -1;
  QString initial = realText(p_line);
  // A single-line field offers its first line alone for editing. Accepting the dialog then drops
  // the other lines from the stored text.
  if (!multiline)
    initial = ZuGuiUtils::firstLines(initial, 1);
  const ZuMessageInputBox::InputResult result =
      ZuMessageInputBox::getText(view->window(), p_title, QString(), initial, 0, multiline,
                                 multiline ? 5 : 1, maxLength, Qt::AutoText, password);
  if (result.cancelled)
    return;
  QString text = result.text;
  m_filling = true;
  // With the password flag on, the typed text is replaced by an empty one, and that still counts
  // as an edit. shownText in applyValues keeps to the same rule when writing.
  if (password) {
    ZuMessageBox::showMessage(
        view, tr("Warning"),
        tr("For security reason the password is never stored in the PDF and is therefore "
           "discarded."),
        ZuMessageBox::Ok, ZuMessageBox::Warning);
    text.clear();
  }
  setRealText(p_line, text);
  m_filling = false;
  onEdited();
}

// Lists the options of the widget's group in both boxes: "Off" at index 0 and kid i at index i +
// 1. Callers set m_filling first, because filling the boxes emits their change signals. The boxes
// are enabled here, and callers that want them locked disable them afterwards.
void ZuPDFAcroFormFieldPropertiesSideMenu::fillOptionBoxes() {
  FPDF_DOCUMENT document = m_holder.document;
  FPDF_ZU_ACROFORM_FIELD widget = m_holder.widget;
  for (QWidget* w :
       {static_cast<QWidget*>(m_selectionBox), static_cast<QWidget*>(m_defaultBox),
        static_cast<QWidget*>(m_selectionLabel), static_cast<QWidget*>(m_defaultLabel)})
    w->setEnabled(true);
  m_selectionBox->clear();
  m_defaultBox->clear();
  for (QComboBox* box : {m_selectionBox, m_defaultBox}) {
    // The empty reference makes "Off" read back as a null widget, which applyCheckOptions compares
    // with the engine's null for "none checked".
    box->addItem(tr("Off"), QVariant::fromValue(ZuPDFFieldWidgetRef()));
    box->setCurrentIndex(0);
  }
  const bool opt = FPDFField_HasOptExportValues(widget);
  const QList<FPDF_ZU_ACROFORM_FIELD> kids = H::groupKids(widget);
  FPDF_ZU_ACROFORM_FIELD checked = FPDFField_GetGroupCheckedKid(widget);
  FPDF_ZU_ACROFORM_FIELD byDefault = FPDFField_GetGroupDefaultKid(widget);
  for (int i = 0; i < kids.size(); ++i) {
    // With export values in use the text shows both names, as in "0 (Blue)".
    QString text = H::onStateName(document, kids[i], false);
    const QString exported = opt ? H::onStateName(document, kids[i], true) : QString();
    if (!exported.isEmpty())
      text += QStringLiteral(" (%1)").arg(exported);
    for (QComboBox* box : {m_selectionBox, m_defaultBox})
      box->addItem(text, QVariant::fromValue(ZuPDFFieldWidgetRef(document, kids[i])));
    // If the second kid is the checked one, i is 1 and index 2 is selected. With no kid checked,
    // the box stays on "Off".
    if (kids[i] == checked)
      m_selectionBox->setCurrentIndex(i + 1);
    if (kids[i] == byDefault)
      m_defaultBox->setCurrentIndex(i + 1);
  }
}

void ZuPDFAcroFormFieldPropertiesSideMenu::fillCheckBoxRadioButtonPage(bool p_keepGroupList) {
  FPDF_DOCUMENT document = m_holder.document;
  FPDF_ZU_ACROFORM_FIELD widget = m_holder.widget;
  const ZuPDFFieldKind kind = recordKind();
  if (!FK::isCheckOrRadio(kind))
    return;
  // The list and its text are left alone when the call comes from typing in that very box;
  // refilling it would replace what the user is writing.
  if (!p_keepGroupList) {
    m_groupName->clear();
    for (const H::NamedField& group : H::groupNames(document, FK::number(kind)))
      m_groupName->addItem(group.name);
    m_groupName->setEditText(H::partialName(widget));
  }
  // Either the option name or the export name can be edited, depending on whether the field uses
  // export values.
  const bool opt = FPDFField_HasOptExportValues(widget);
  m_exportValue->setText(H::onStateName(document, widget, false));
  m_exportValue->setEnabled(!opt);
  m_optionNameLabel->setEnabled(true);
  m_useExportName->setChecked(opt);
  m_useExportName->setEnabled(true);
  m_exportName->setText(H::onStateName(document, widget, true));
  m_exportName->setEnabled(opt);
  // These two flags are adjustable for radio buttons only. Check boxes show them as on and locked.
  if (kind == K::CheckBox) {
    m_canToggleOff->setChecked(true);
    m_unison->setChecked(true);
    m_canToggleOff->setEnabled(false);
    m_unison->setEnabled(false);
  } else {
    // Used when the engine cannot read a flag: toggling to off then shows as not allowed and
    // unison as off.
    int noToggle = 1, unison = 0;
    FPDFField_GetNoToggleToOff(widget, &noToggle);
    FPDFField_GetRadiosInUnison(widget, &unison);
    m_canToggleOff->setChecked(!noToggle);
    m_unison->setChecked(unison);
    m_canToggleOff->setEnabled(true);
    m_unison->setEnabled(true);
  }
  fillOptionBoxes();
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onGroupNameEdited(const QString&) {
  // Setting the box from code also gets here, and m_filling stops it. setEditedRecord clears the
  // guard on purpose when it wants the effects of this method.
  if (m_filling || !currentProperties() || m_holder.groupFlag || m_holder.formFlag ||
      !FK::isCheckOrRadio(recordKind()))
    return;
  const ZuEngineLock lock;
  // Moving to another group restores the rest of the page from the document and locks it.
  m_filling = true;
  // Pending edits of the option names, flags and selection concerned the old group, so they are
  // dropped and the document's values shown. The true keeps the typed group name.
  fillCheckBoxRadioButtonPage(true);
  for (QWidget* w : std::initializer_list<QWidget*>{
           m_exportValue, m_optionNameLabel, m_useExportName, m_exportName, m_canToggleOff,
           m_unison, m_selectionBox, m_defaultBox, m_selectionLabel, m_defaultLabel})
    w->setEnabled(false);
  // Makes apply treat the widget as moving, which means applyCheckOptions does not run.
  m_groupNameEdited = true;
  m_filling = false;
  onEdited();
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onOptionNamesEdited() {
  // Guards against calls from code that fills the page, and against a group, where no single
  // widget has an option name.
  if (m_filling || !currentProperties() || m_holder.groupFlag)
    return;
  // The option boxes list the names of the document until the next fill.
  m_filling = true;
  {
    const ZuEngineLock lock;
    fillOptionBoxes();
  }
  // A new selection cannot be combined with new names in one apply: the boxes are locked here, and
  // applyCheckOptions stops before the selection when m_optionNamesEdited is set.
  for (QWidget* w : std::initializer_list<QWidget*>{m_selectionBox, m_defaultBox, m_selectionLabel,
                                                    m_defaultLabel})
    w->setEnabled(false);
  m_optionNamesEdited = true;
  m_filling = false;
  onEdited();
}

// Swaps the roles of the two names. If the option is "Blue" and the engine reports group index 2,
// checking the box makes the export name "Blue" and the option name "2". Unchecking moves "Blue"
// back to the option name and empties the export name.
void ZuPDFAcroFormFieldPropertiesSideMenu::onExportNameClicked(bool p_checked) {
  if (m_filling || !currentProperties() || m_holder.groupFlag)
    return;
  const ZuEngineLock lock;
  // Called before m_filling is set, since it would return at once otherwise, and it clears the
  // flag when it is done. It also takes the engine lock a second time, nested in the one held
  // here.
  onOptionNamesEdited();
  m_filling = true;
  m_exportValue->setEnabled(!p_checked);
  m_exportName->setEnabled(p_checked);
  if (p_checked) {
    m_exportName->setText(m_exportValue->text());
    int index = -1;
    // If no index can be found, the option name keeps its text.
    if (FPDFField_GetGroupIndex(m_holder.document, m_holder.widget, &index) && index >= 0)
      m_exportValue->setText(QString::number(index));
  } else {
    m_exportValue->setText(m_exportName->text());
    m_exportName->clear();
  }
  m_filling = false;
  onEdited();
}

// Rebuilds the shown rows from m_entries, for example "Red [r] (default)". The rows are display
// only: nothing is read back from them, so changes have to go into m_entries.
void ZuPDFAcroFormFieldPropertiesSideMenu::refreshEntries() {
  m_entryList->clear();
  for (const H::ChoiceEntry& entry : m_entries) {
    QString text = entry.text;
    if (!entry.exportName.isEmpty())
      text += QStringLiteral(" [%1]").arg(entry.exportName);
    if (entry.isDefault)
      text += tr(" (default)");
    m_entryList->addItem(text);
  }
}

void ZuPDFAcroFormFieldPropertiesSideMenu::refreshActionsLine() {
  m_actionsLine->setText(QStringLiteral("%1 %2").arg(m_actions.size()).arg(tr("Trigger(s)")));
}

// Deletes the owned actions and forgets that they were edited, after which applyActions compares
// the record's scripts again. It has to run before m_actions is assigned a new map, or the old
// actions would leak.
void ZuPDFAcroFormFieldPropertiesSideMenu::clearTriggerActions() {
  qDeleteAll(m_actions);
  m_actions.clear();
  m_actionsEdited = false;
}

// Puts a record into the controls. It ends with onEdited, so the page counts as modified
// afterwards; attachProperties, which loads the document's own state this way, switches the
// buttons off again. The order matters in places: the multiline box comes before the texts and the
// look before its rules.
void ZuPDFAcroFormFieldPropertiesSideMenu::setEditedRecord(const ZuPDFAcroFormFieldRecord& r) {
  m_filling = true;
  const ZuPDFFieldKind kind = r.kind;
  m_heading->setText(headingText(kind, m_holder.groupFlag, m_holder.formFlag));
  showKind(kind);
  m_name->setText(r.name);
  m_hasTooltip->setChecked(r.hasAlternateName);
  m_tooltip->setText(r.alternateName);
  m_hasMapping->setChecked(r.hasMappingName);
  m_mapping->setText(r.mappingName);
  m_required->setChecked(r.required);
  m_readOnly->setChecked(r.readOnly);
  m_noExport->setChecked(r.noExport);
  // A field without a look of its own has a negative number and is shown as modern, which is also
  // how apply counts it.
  m_look->setCurrentIndex(r.uiStyle == 0 ? 0 : 1);
  m_fontSize->setEditText(r.fontSize <= 0 ? tr("Automatic")
                                          : ZuGuiUtils::formatShownNumber(r.fontSize, 'h', 2));
  setButtonColor(m_textColor, r.textColor);
  setButtonColor(m_borderColor, r.borderColor);
  setButtonColor(m_backgroundColor, r.backgroundColor);
  m_borderWidth->setValue(r.borderWidth);
  // A value outside the three entries is moved to the nearest one.
  m_alignment->setCurrentIndex(qBound(0, r.alignment, 2));
  // The record has the normal caption only. The other two are filled by fillCaptions.
  m_captionChecks[0]->setChecked(!r.caption.isEmpty());
  m_captionEdits[0]->setText(r.caption);
  m_captionEdits[0]->setEnabled(!r.caption.isEmpty());
  if (FK::isCheckOrRadio(kind)) {
    // A name other than the group's is a move to that group, as if typed into the box.
    m_groupName->setEditText(r.name);
    if (!m_holder.groupFlag && m_holder.widget && r.name != H::partialName(m_holder.widget)) {
      // onGroupNameEdited ignores calls made while the page is being filled, so the guard is
      // lifted for this one call and set again.
      m_filling = false;
      onGroupNameEdited(r.name);
      m_filling = true;
    }
    // Skipped after a group move, which has locked the option names and restored them from the
    // document. The flag is set by hand because setText does not emit textEdited.
    if (!m_groupNameEdited && r.exportValue != m_exportValue->text()) {
      m_exportValue->setText(r.exportValue);
      m_optionNamesEdited = true;
    }
  }
  // A length of 0 or less means no limit; 10 is just the number offered if the user turns the
  // limit on.
  m_hasMaxLen->setChecked(r.maxLen > 0);
  m_maxLen->setValue(r.maxLen > 0 ? r.maxLen : 10);
  m_multiline->setChecked(r.multiline);
  m_password->setChecked(r.password);
  for (int i = 2; i <= 6; ++i) {
    const bool on = (r.textFlags >> i) & 1;
    // Bits 3 and 4 are stored the other way round: a set bit means no spell checking or no
    // scrolling. With textFlags 16, bit 4 is set and "Scrolls" is unchecked, while "Spell
    // checking" is checked because bit 3 is clear.
    m_textFlagBoxes[i]->setChecked(i == 3 || i == 4 ? !on : on);
  }
  setRealText(m_text, r.textValue);
  setRealText(m_defaultText, r.defaultText);
  m_editable->setChecked(r.editable);
  m_multiSelect->setChecked(r.multiSelect);
  m_choiceFlagBoxes[1]->setChecked((r.choiceFlags >> 1) & 1);
  // Inverted like the text field's bit 3, and shown as checked for combo boxes only.
  m_choiceFlagBoxes[3]->setChecked(kind == K::ComboBox && !((r.choiceFlags >> 3) & 1));
  m_choiceFlagBoxes[4]->setChecked((r.choiceFlags >> 4) & 1);
  m_entries = r.entries;
  m_scripts = r.scripts;
  refreshEntries();
  applyLookRules(m_look->currentIndex());
  m_filling = false;
  onEdited();
}

// The border width as its box shows it: two decimals within the box's range. A width the box
// cannot show is no edit.
double ZuPDFAcroFormFieldPropertiesSideMenu::shownBorderWidth(double p_width) const {
  // The 100 stands for the box's two decimals and has to change with them; the range is read from
  // the box. A width of 1.234 gives 1.23, and 20 gives the maximum of 12.
  return qBound(m_borderWidth->minimum(), std::round(p_width * 100) / 100,
                m_borderWidth->maximum());
}

// Collects the controls into a record without touching the document. It starts from m_record, so
// values that have no control for this kind, or whose text cannot be read, stay as they were
// loaded.
ZuPDFAcroFormFieldRecord ZuPDFAcroFormFieldPropertiesSideMenu::editedRecord() const {
  ZuPDFAcroFormFieldRecord r = m_record;
  const ZuPDFFieldKind kind = r.kind;
  const bool cbrb = FK::isCheckOrRadio(kind) && !m_holder.groupFlag;
  r.name = cbrb ? m_groupName->currentText() : m_name->text();
  r.hasAlternateName = m_hasTooltip->isChecked();
  // With the box unchecked the old text stays in the record and the flag alone says that the name
  // goes. The mapping name below works the same way.
  r.alternateName = r.hasAlternateName ? m_tooltip->text() : m_record.alternateName;
  r.hasMappingName = m_hasMapping->isChecked();
  r.mappingName = r.hasMappingName ? m_mapping->text() : m_record.mappingName;
  r.required = m_required->isChecked();
  r.readOnly = m_readOnly->isChecked();
  r.noExport = m_noExport->isChecked();
  const QString sizeText = m_fontSize->currentText().trimmed();
  // The comparison uses the same translated word that setEditedRecord puts into the box.
  if (sizeText == tr("Automatic")) {
    r.fontSize = 0;
  } else if (!sizeText.isEmpty()) {
    // Text that is not a number leaves the loaded size. 150 becomes 100, and -3 becomes 0, which
    // is automatic.
    double size = 0.0;
    if (ZuGuiUtils::readShownNumber(sizeText, &size))
      r.fontSize = float(size > 100 ? 100 : (size <= 0 ? 0 : size));
  }
  r.textColor = buttonColor(m_textColor);
  r.borderColor = buttonColor(m_borderColor);
  r.backgroundColor = buttonColor(m_backgroundColor);
  r.borderWidth = float(m_borderWidth->value());
  r.alignment = m_alignment->currentIndex();
  if (kind == K::PushButton)
    r.caption = m_captionChecks[0]->isChecked() ? m_captionEdits[0]->text() : QString();
  if (FK::isCheckOrRadio(kind))
    r.exportValue = m_exportValue->text();
  if (kind == K::TextField) {
    r.textValue = realText(m_text);
    r.defaultText = realText(m_defaultText);
    r.maxLen = m_hasMaxLen->isChecked() ? m_maxLen->value() : 0;
    r.multiline = m_multiline->isChecked();
    r.password = m_password->isChecked();
    // Built anew from the five boxes, with bits 3 and 4 inverted as in setEditedRecord. With only
    // "Combs" checked, the bits are 5 for combs plus 3 and 4 for the two unchecked boxes: 32 + 8 +
    // 16 = 56.
    r.textFlags = 0;
    for (int i = 2; i <= 6; ++i) {
      const bool checked = m_textFlagBoxes[i]->isChecked();
      if (i == 3 || i == 4 ? !checked : checked)
        r.textFlags |= 1 << i;
    }
  }
  if (FK::isChoice(kind)) {
    r.entries = m_entries;
    r.editable = m_editable->isChecked();
    r.multiSelect = m_multiSelect->isChecked();
    r.choiceFlags = 0;
    if (m_choiceFlagBoxes[1]->isChecked())
      r.choiceFlags |= 1 << 1;
    // A set bit means no spell checking. A list box gets it set whatever its box shows.
    if (!(m_choiceFlagBoxes[3]->isChecked() && kind == K::ComboBox))
      r.choiceFlags |= 1 << 3;
    if (m_choiceFlagBoxes[4]->isChecked())
      r.choiceFlags |= 1 << 4;
  }
  r.scripts = m_scripts;
  // An empty look box counts as modern, as elsewhere on this page.
  const int look = m_look->currentIndex() < 0 ? 1 : m_look->currentIndex();
  r.uiStyle = look;
  // Colours and border of their own need the engine's look; the styled look brings its own.
  // Unless the look was chosen too, new colours switch to the simple look.
  if (look == 1 && (m_record.uiStyle != 0) &&
      (r.borderColor != m_record.borderColor || r.backgroundColor != m_record.backgroundColor ||
       r.textColor != m_record.textColor ||
       !ZuGuiUtils::fuzzyEqual(r.borderWidth, shownBorderWidth(m_record.borderWidth), 3)))
    r.uiStyle = 0;
  return r;
}

// Loads the page from the document, dropping what was edited. It is also called with m_holder
// itself to refresh the shown field after an apply, a revert or a change made elsewhere; then
// there is nothing to copy.
void ZuPDFAcroFormFieldPropertiesSideMenu::attachProperties(ZuPDFProperties* p_properties) {
  auto* holder = qobject_cast<ZuPDFAcroFormFieldProperties*>(p_properties);
  if (holder && holder != &m_holder) {
    m_holder.document = holder->document;
    m_holder.pageCount = holder->pageCount;
    m_holder.formHandle = holder->formHandle;
    m_holder.widget = holder->widget;
    m_holder.pageIndex = holder->pageIndex;
    m_holder.groupFlag = holder->groupFlag;
    m_holder.formFlag = holder->formFlag;
  }
  const ZuEngineLock lock;
  // Cleared before the fill, because setEditedRecord tests m_groupNameEdited, and once more at the
  // end, because the fill can set both.
  m_groupNameEdited = false;
  m_optionNamesEdited = false;
  clearTriggerActions();
  // The actions belong to a single widget; for the form or a group the map stays empty.
  if (!m_holder.formFlag && !m_holder.groupFlag && m_holder.widget)
    m_actions =
        ZuPDFAction::createTriggerActions(m_holder.document, m_holder.formHandle, m_holder.widget);
  refreshActionsLine();
  // onEditActionsClicked tests nearly the same conditions before it opens the dialog.
  m_actionsButton->setEnabled(!m_holder.formFlag && !m_holder.groupFlag && m_holder.widget &&
                              m_holder.pageCount > 0 && m_holder.formHandle);
  // Without a widget there is nothing to read. For the form the page stays enabled with its
  // heading; if nothing is attached at all it is disabled.
  if (m_holder.formFlag || !m_holder.widget) {
    m_record = ZuPDFAcroFormFieldRecord();
    m_heading->setText(headingText(K::Unknown, false, m_holder.formFlag));
    showPage();
    m_apply->setEnabled(false);
    m_revert->setEnabled(false);
    setEnabled(m_holder.formFlag && m_holder.document);
    return;
  }
  m_record = ZuPDFAcroFormFieldRecord::read(m_holder.document, m_holder.widget);
  m_filling = true;
  // Has to precede setEditedRecord, which compares the record's option name with the one in the
  // box and takes a difference for an edit.
  if (FK::isCheckOrRadio(recordKind()))
    fillCheckBoxRadioButtonPage(false);
  // A negative style from the engine becomes -1, which leaves the box empty.
  m_checkShape->setCurrentIndex(std::max(-1, FPDFField_GetCheckStyle(m_holder.widget)));
  {
    auto* annotation = reinterpret_cast<FPDF_ZU_ANNOTATION>(m_holder.widget);
    // 4 is the PDF annotation flag for printing. The widget's handle serves as its annotation
    // handle here and in the apply methods.
    m_print->setChecked(FPDFAnnotDict_GetFlags(annotation) & 4);
  }
  m_filling = false;
  setEditedRecord(m_record);
  // setEditedRecord clears the guard when it ends, so it is set again for the controls the record
  // does not cover.
  m_filling = true;
  fillCaptions();
  {
    const int angle = FPDFField_GetRotation(m_holder.widget);
    // An angle other than 90, 180 or 270 is shown as 0.
    m_rotation->setCurrentIndex(angle == 90 ? 1 : (angle == 180 ? 2 : (angle == 270 ? 3 : 0)));
  }
  fillPosition();
  m_rectEdited = false;
  m_filling = false;
  showPage();
  m_groupNameEdited = false;
  m_optionNamesEdited = false;
  // setEditedRecord ended with onEdited and enabled both buttons, although nothing is pending yet.
  m_apply->setEnabled(false);
  m_revert->setEnabled(false);
  setEnabled(true);
}

// Offers to apply pending edits before the page lets go of the field. The question comes before
// the flags and actions are reset, because apply still needs them and m_holder.
void ZuPDFAcroFormFieldPropertiesSideMenu::detachProperties(ZuPDFProperties*) {
  ZuPDFDocumentView* view = documentView();
  // No question while an ink stroke is being drawn; pending edits are dropped in that case.
  if (m_apply->isEnabled() && view && !view->isInkStrokeInProgress()) {
    const int answer = ZuMessageBox::showMessage(
        window(), tr("Question"),
        tr("A form field has been modified, but the changes were not applied yet.") +
            QStringLiteral("\n\n") + tr("Do you want to apply the changes now?"),
        ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Question);
    if (answer == ZuMessageBox::Yes)
      apply();
  }
  m_groupNameEdited = false;
  m_optionNamesEdited = false;
  m_rectEdited = false;
  clearTriggerActions();
  m_apply->setEnabled(false);
  m_revert->setEnabled(false);
  setEnabled(false);
}

// Describes the field in m_incoming and leaves m_holder alone, so a detachProperties that runs
// before the new field is attached still applies pending edits to the old one.
void ZuPDFAcroFormFieldPropertiesSideMenu::showField(FPDF_ZU_ACROFORM_FIELD p_widget,
                                                     int p_pageIndex,
                                                     bool p_group) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  m_incoming.document = document ? document->handle() : nullptr;
  m_incoming.pageCount = document ? document->pageCount() : 0;
  // Null when the document has no form environment; attachProperties then disables the actions
  // button.
  m_incoming.formHandle =
      document && document->formField() ? document->formField()->formHandle() : nullptr;
  m_incoming.widget = p_widget;
  m_incoming.pageIndex = p_pageIndex;
  m_incoming.groupFlag = p_group;
  m_incoming.formFlag = false;
  // With a view, the view decides when the page is switched; without one, the properties are set
  // directly.
  if (view)
    view->showPropertiesSideMenuPage(&m_incoming, true);
  else
    setProperties(&m_incoming);
}

// Like showField, but with no widget and page index -1. attachProperties then shows the heading
// alone.
void ZuPDFAcroFormFieldPropertiesSideMenu::showForm() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  m_incoming.document = document ? document->handle() : nullptr;
  m_incoming.pageCount = document ? document->pageCount() : 0;
  m_incoming.formHandle =
      document && document->formField() ? document->formField()->formHandle() : nullptr;
  m_incoming.widget = nullptr;
  m_incoming.pageIndex = -1;
  m_incoming.groupFlag = false;
  m_incoming.formFlag = true;
  if (view)
    view->showPropertiesSideMenuPage(&m_incoming, true);
  else
    setProperties(&m_incoming);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onChangeReport(const ZuChangeReport* p_report) {
  if (!p_report || !p_report->hasCategory(ZuReportCategoryFormField))
    return;
  // Only the first form field of a report is looked at.
  ZuFPDFZuAcroFormFieldReportEntity* field = nullptr;
  for (ZuReportEntity* entity : p_report->entities())
    if ((field = dynamic_cast<ZuFPDFZuAcroFormFieldReportEntity*>(entity)))
      break;
  auto widget = field ? static_cast<FPDF_ZU_ACROFORM_FIELD>(field->widget()) : nullptr;
  switch (p_report->kind()) {
    case ZuReportChangeSelection:
      if (widget)
        showField(widget, field->pageIndex());
      break;
    case ZuReportChangeDeleted:
      if (widget && widget == m_holder.widget) {
        // Comes before the page is switched away: with Apply still enabled, detachProperties would
        // ask whether to apply edits to a field that has gone.
        m_apply->setEnabled(false);
        m_holder.widget = nullptr;
        if (documentView())
          documentView()->showPropertiesSideMenuPage(nullptr, false);
        setEnabled(false);
      }
      break;
    case ZuReportChangeChanged:
      // Changes made elsewhere (undo, redo, a move on the page) show at once.
      if (widget && widget == m_holder.widget && currentProperties() &&
          !(p_report->origin().kind == ZuChangeReportOrigin::SideMenu &&
            p_report->origin().id == sideMenuId())) {
        // A field moved or resized on the page shows its new place; edits still pending
        // stay, and the move alone does not make the page modified.
        auto* infos = dynamic_cast<ZuFPDFZuAcroFormFieldReportExtraInfos*>(p_report->extraInfos());
        // Holds for a report of a moved rectangle and nothing else. A report with further changes
        // takes the other branch, which loads the field anew and drops pending edits.
        if (infos && infos->changes() == ZuPDFAcroFormFieldChanges(C::Rect) && !m_holder.formFlag) {
          // Remembered so that both buttons end up as they were before the position was refreshed.
          const bool modified = m_apply->isEnabled();
          {
            const ZuEngineLock lock;
            fillPosition();
          }
          m_apply->setEnabled(modified);
          m_revert->setEnabled(modified);
        } else {
          attachProperties(&m_holder);
        }
      }
      break;
    default:
      break;
  }
}

// The place where edits from the controls arrive. It just enables the buttons; what was changed is
// found by comparison in the apply methods. The form has nothing to apply, so its buttons stay
// off.
void ZuPDFAcroFormFieldPropertiesSideMenu::onEdited() {
  if (m_filling)
    return;
  const bool enabled = !m_holder.formFlag && m_holder.widget != nullptr;
  m_apply->setEnabled(enabled);
  m_revert->setEnabled(enabled);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onRevertClicked() {
  if (!currentProperties())
    return;
  m_apply->setEnabled(false);
  m_revert->setEnabled(false);
  // Reading the document again discards the edits, including actions from the dialog and changed
  // entries, which live in this page until applied.
  attachProperties(&m_holder);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onEditEntriesClicked() {
  // The dialog works on a copy, so cancelling leaves m_entries as it was.
  QList<H::ChoiceEntry> entries = m_entries;
  if (!ZuPDFChoiceEntriesEditor::edit(this, entries, m_multiSelect->isChecked(),
                                      m_choiceFlagBoxes[1]->isChecked()))
    return;
  m_entries = entries;
  refreshEntries();
  onEdited();
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onEditActionsClicked() {
  if (!m_holder.document || m_holder.pageCount <= 0 || !m_holder.widget || m_holder.formFlag ||
      m_holder.groupFlag)
    return;
  // Starts as true, so that m_actions counts as edited only if the dialog reports an accepted
  // result.
  bool canceled = true;
  ZuPDFAcroFormFieldActionsEditWidget::editActions(this, m_holder.document, m_holder.pageCount,
                                                   &m_actions, &canceled);
  if (canceled)
    return;
  // From now on apply writes the whole map and no longer compares the record's scripts.
  m_actionsEdited = true;
  refreshActionsLine();
  onEdited();
}

namespace {

// The script of a trigger whose chain is one JavaScript action and nothing else, or the
// empty script for no action; false for any other chain.
bool loneScript(const ZuPDFAction* p_action, QString* p_script) {
  p_script->clear();
  if (!p_action)
    return true;
  if (p_action->editorKind() != PDFACTION_JAVASCRIPT || p_action->nextActionCount() > 0)
    return false;
  *p_script = static_cast<const ZuPDFJavaScriptAction*>(p_action)->script();
  // A JavaScript action with an empty script is not accepted, since an empty script already stands
  // for "no action".
  return !p_script->isEmpty();
}

// The same test on the actions stored in the document. writeTriggerActions uses this one for the
// state before and the other for the state after.
bool loneScript(FPDF_ZU_ACROFORM_FIELD p_field, int p_trigger, QString* p_script) {
  p_script->clear();
  FPDF_ACTION action = FPDFField_GetAAction(p_field, p_trigger);
  if (!action)
    return true;
  if (FPDFAction_GetRawType(action) != 14 || FPDFAction_GetSubActionCount(action) > 0)
    return false;
  *p_script = ZuPDFAcroFormFieldHelper::triggerScript(p_field, p_trigger);
  return !p_script->isEmpty();
}

}  // namespace

void ZuPDFAcroFormFieldPropertiesSideMenu::writeTriggerActions(
    ZuPDFAcroformFieldChangeRecorder* p_recorder) {
  FPDF_DOCUMENT document = m_holder.document;
  FPDF_ZU_ACROFORM_FIELD field = m_holder.widget;
  // Collected before the write below, which replaces the old actions. A trigger missing from the
  // map had a chain that a single script cannot describe.
  QMap<int, QString> before;
  for (int trigger : ZuPDFAcroFormFieldRecord::editableTriggers()) {
    QString script;
    if (loneScript(field, trigger, &script))
      before.insert(trigger, script);
  }
  ZuPDFAction::writeTriggerActions(m_actions, document, field);
  // A calculate script runs only for the fields of the form's calculation order.
  FPDFField_SetInCalculationOrder(
      document, field, ZuPDFAction::hasTriggerAction(m_actions, ZuPDFFieldTrigger::Calculate));
  // A script replacing a script (or none) is undone with the rest of the step; the other
  // actions are written as a link's target is, without an undo record.
  for (int trigger : ZuPDFAcroFormFieldRecord::editableTriggers()) {
    QString script;
    // A record needs a plain script, or none, on both sides. Replacing script "a" by script "b" is
    // recorded; replacing it by a chain of two actions is not. The recorder is null when undo
    // recording is off.
    if (p_recorder && before.contains(trigger) &&
        loneScript(m_actions.value(trigger, nullptr), &script) && script != before.value(trigger))
      p_recorder->recordTriggerScript(trigger, before.value(trigger), script);
  }
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onApplyClicked() {
  apply();
}

// What one apply works on, what was edited, and what writing it changed.
struct ZuPDFAcroFormFieldPropertiesSideMenu::ApplyRun {
  // The recorder is built from the parameters and so does not depend on the order in which the
  // members are declared.
  ApplyRun(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_field)
      : document(p_document), field(p_field), recorder(p_document, p_field) {}

  // A change the field's look shows: the appearance is brought up to date, and with
  // |p_regenerate| one made by another program is offered to be made anew.
  void affects(ZuPDFAcroFormFieldChanges p_changes, bool p_regenerate = true) {
    // Does not ask for a new form handler. A caller that needs both sets refresh as well, as
    // applyPosition does for a moved field.
    changes |= p_changes;
    appearance = true;
    regeneration = regeneration || p_regenerate;
  }
  // A change the engine's form handler only takes when it is made anew.
  void needsHandler(ZuPDFAcroFormFieldChanges p_changes) {
    // Leaves the appearance alone, so a change reported here cannot lead to the question about
    // converting the field's look.
    changes |= p_changes;
    refresh = true;
  }

  FPDF_DOCUMENT document;
  FPDF_ZU_ACROFORM_FIELD field;
  ZuPDFFieldKind kind = ZuPDFFieldKind::Unknown;
  // A whole check-box or radio-button field; |cbrb| one of their widgets.
  bool group = false;
  // False for a group even if its kind fits, so code that tests it can rely on a single widget.
  bool cbrb = false;
  ZuPDFAcroFormFieldRecord edited;
  // The looks before and after, with a missing look counted as modern.
  int oldLook = 1;
  int newLook = 1;
  bool recording = false;
  QString groupText;
  // The widget goes to another group, or its group name was edited. applyCheckOptions is then left
  // out.
  bool groupMove = false;
  bool useExport = false;
  ZuPDFAcroformFieldChangeRecorder recorder;
  // The union of what was changed; it goes into the undo command and the change report.
  ZuPDFAcroFormFieldChanges changes;
  // appearance asks for an up-to-date look, regeneration allows the offer to convert a look made
  // elsewhere, and refresh asks for a new form handler.
  bool appearance = false;
  bool regeneration = false;
  bool refresh = false;
};

// Writes the edits in one run. Returns false when there is nothing to apply to or an input is
// refused, and then nothing has been written. It returns true after writing, even if making the
// appearance anew failed.
bool ZuPDFAcroFormFieldPropertiesSideMenu::apply() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* pdf = view ? view->pdfDocument() : nullptr;
  if (!pdf || !m_holder.document || !m_holder.widget || m_holder.formFlag || !currentProperties())
    return false;
  // Held while the document is read and written. It is released just where a message box is about
  // to run its own event loop.
  ZuEngineLock lock;
  ApplyRun run(m_holder.document, m_holder.widget);
  FPDF_ZU_ACROFORM_FIELD field = run.field;
  run.kind = FK::fromNumber(FPDFField_GetType(field));
  run.group = m_holder.groupFlag;
  run.cbrb = FK::isCheckOrRadio(run.kind) && !run.group;
  // Taken before the first write, so that the later steps all work from the same input.
  run.edited = editedRecord();
  // A field without a look of ours counts as the modern look, so that applying it does not
  // convert it by itself.
  run.oldLook = FPDFField_GetUIStyleChecked(field) < 0 ? 1 : FPDFField_GetUIStyleChecked(field);
  run.newLook = run.edited.uiStyle < 0 ? 1 : run.edited.uiStyle;
  run.recording = ZuPDFEditRecording::isUndoRecordingEnabled();
  run.groupText = m_groupName->currentText();
  run.groupMove = run.cbrb && (m_groupNameEdited || run.groupText != H::partialName(field));
  run.useExport = m_useExportName->isChecked();

  // Everything is checked before anything is written. A refusal's message box runs a nested
  // loop: the lock goes first.
  const QString refusal = refusalOf(run);
  if (!refusal.isEmpty()) {
    lock.unlock();
    showError(view, refusal);
    return false;
  }

  applyNames(run);
  // If the group name was edited but ended up unchanged, neither branch runs. That is enough, as
  // onGroupNameEdited had reset the option controls to the document's values.
  if (run.cbrb && !run.groupMove)
    applyCheckOptions(run);
  else if (run.cbrb && run.groupText != H::partialName(field))
    applyGroupMove(run);
  // A whole group has its names written and nothing more; the rest belongs to single widgets.
  if (!run.group) {
    applyValues(run);
    applyFieldFlags(run);
    applyActions(run, pdf);
    applyPosition(run);
    applyStyle(run);
    applyKindFlags(run);
  }
  bool regenerationFailed = false;
  // Comes after all the setters, so that the new appearance is made from the final values.
  const bool regenerated = regenerateAppearance(run, &lock, &regenerationFailed);
  // Runs before a failure is reported, so the undo step, the views and the page agree with the
  // document by the time the message shows.
  finishApply(run, regenerated);
  if (regenerationFailed) {
    lock.unlock();
    showError(view, tr("Failed to regenerate field's appearance."));
  }
  return true;
}

// Gives the message for the first rule that is broken, or an empty string when the input is fine.
// It only reads, which lets apply stop before anything is written.
QString ZuPDFAcroFormFieldPropertiesSideMenu::refusalOf(const ApplyRun& p_run) const {
  // Which name is tested depends on what will be written: the field name in general, the group
  // name for a move, else the option or the export name. A move skips the option names because
  // they were reset from the document.
  if (!p_run.cbrb) {
    if (p_run.edited.name.isEmpty())
      return tr("Name of field must not be empty.");
    // A dot would split the name into levels of the field tree.
    if (p_run.edited.name.contains(QLatin1Char('.')))
      return tr("Name of field must not contain a period (\".\").");
  } else if (p_run.groupMove) {
    if (p_run.groupText.isEmpty())
      return tr("Group name of field must not be empty.");
    if (p_run.groupText.contains(QLatin1Char('.')))
      return tr("Name of field must not contain a period (\".\").");
  } else if (!p_run.useExport) {
    if (m_exportValue->text().isEmpty())
      return tr("Option name of field must not be empty.");
    // "Off" is the state name that PDF uses for a button that is not selected.
    if (m_exportValue->text() == QLatin1String("Off"))
      return tr("The option name \"Off\" is reserved and can not be used.");
  } else {
    if (m_exportName->text().isEmpty())
      return tr("Export name of field must not be empty.");
    if (m_exportName->text() == QLatin1String("Off"))
      return tr("The export name \"Off\" is reserved and can not be used.");
  }
  return QString();
}

// The field's name, its name in the user interface and its export name.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyNames(ApplyRun& p_run) {
  FPDF_DOCUMENT document = p_run.document;
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  const ZuPDFAcroFormFieldRecord& edited = p_run.edited;
  // For a single check box or radio button the name is that of its group, and changing it is a
  // move, done by applyGroupMove.
  if (!p_run.cbrb) {
    const QString oldName = H::partialName(field);
    if (edited.name != oldName) {
      H::setPartialName(document, field, edited.name);
      p_run.changes |= C::PartialName;
      // Records the name as read back from the field, not as typed.
      if (p_run.recording)
        p_run.recorder.recordPartialName(oldName, H::partialName(field));
    }
  }
  {
    const bool has = FPDFField_HasAlternateName(field);
    const QString old = H::alternateName(field);
    // The texts are compared only if the name exists before and after. A field that has none and
    // gets none is left alone, whatever the line edit contains.
    if (has != edited.hasAlternateName || (has && old != edited.alternateName)) {
      if (edited.hasAlternateName)
        H::setAlternateName(document, field, edited.alternateName);
      else
        FPDFField_RemoveAlternateName(document, field);
      p_run.changes |= C::AlternateName;
      if (p_run.recording)
        p_run.recorder.recordAlternateName(has, old, edited.hasAlternateName, edited.alternateName);
    }
  }
  {
    const bool has = FPDFField_HasMappingName(field);
    const QString old = H::mappingName(field);
    if (has != edited.hasMappingName || (has && old != edited.mappingName)) {
      if (edited.hasMappingName)
        H::setMappingName(document, field, edited.mappingName);
      else
        FPDFField_RemoveMappingName(document, field);
      p_run.changes |= C::MappingName;
      if (p_run.recording)
        p_run.recorder.recordMappingName(has, old, edited.hasMappingName, edited.mappingName);
    }
  }
}

// A check box's or radio button's option names, the radio flags and the selected and default
// options of its group.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyCheckOptions(ApplyRun& p_run) {
  FPDF_DOCUMENT document = p_run.document;
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  const bool useExport = p_run.useExport;
  ZuPDFAcroformFieldChangeRecorder& recorder = p_run.recorder;
  const bool hadOpt = FPDFField_HasOptExportValues(field);
  // The conversion comes first, because the name below is read and set in the form that is in use
  // after it.
  if (useExport != hadOpt) {
    FPDFField_ConvertOptToOnStates(document, field, useExport);
    p_run.needsHandler(C::ExportNames);
    if (p_run.recording)
      recorder.recordUseOpt(hadOpt, useExport);
  }
  const QString oldName = H::onStateName(document, field, useExport);
  const QString newName = useExport ? m_exportName->text() : m_exportValue->text();
  // Recorded only if the engine took the new name, so undo does not revert a change that never
  // happened.
  if (oldName != newName && H::setOnStateName(document, field, newName, useExport)) {
    p_run.needsHandler(C::OnStateName);
    if (p_run.recording)
      recorder.recordOnStateName(useExport, oldName, newName);
  }
  if (p_run.kind == K::RadioButton) {
    // The value for a flag that cannot be read: it then counts as set.
    int noToggle = 1, unison = 1;
    if (!FPDFField_GetNoToggleToOff(field, &noToggle))
      noToggle = 1;
    // The box says "allowed", the flag "not allowed".
    const bool newNoToggle = !m_canToggleOff->isChecked();
    if (bool(noToggle) != newNoToggle) {
      FPDFField_SetNoToggleToOff(field, newNoToggle);
      p_run.needsHandler(C::Flags);
      if (p_run.recording)
        recorder.recordRadioButtonFlag(0, noToggle, newNoToggle, true);
    }
    if (!FPDFField_GetRadiosInUnison(field, &unison))
      unison = 1;
    if (bool(unison) != m_unison->isChecked()) {
      FPDFField_SetRadiosInUnison(field, m_unison->isChecked());
      p_run.needsHandler(C::Flags);
      if (p_run.recording)
        recorder.recordRadioButtonFlag(1, unison, m_unison->isChecked(), true);
    }
  }
  // The two boxes still hold the state from before the names were edited and were locked then, so
  // they must not be written.
  if (m_optionNamesEdited)
    return;
  // The kid a box's entry names ("Off" names none); held, so never another widget made at its
  // address.
  const auto kidOf = [](QComboBox* p_box) {
    return p_box->currentData().value<ZuPDFFieldWidgetRef>().heldHandle();
  };
  FPDF_ZU_ACROFORM_FIELD oldChecked = FPDFField_GetGroupCheckedKid(field);
  FPDF_ZU_ACROFORM_FIELD newChecked = kidOf(m_selectionBox);
  // An empty box means that nothing was chosen and changes nothing. "Off" is a real choice with a
  // null widget, which clears the group's selection.
  if (m_selectionBox->currentIndex() >= 0 && oldChecked != newChecked) {
    FPDFField_SetGroupCheckedKid(document, field, newChecked);
    p_run.needsHandler(C::Value);
    if (p_run.recording)
      recorder.recordCheckedOrDefaultKid(false, oldChecked, newChecked);
  }
  FPDF_ZU_ACROFORM_FIELD oldDefault = FPDFField_GetGroupDefaultKid(field);
  FPDF_ZU_ACROFORM_FIELD newDefault = kidOf(m_defaultBox);
  if (m_defaultBox->currentIndex() >= 0 && oldDefault != newDefault) {
    FPDFField_SetGroupDefaultKid(document, field, newDefault);
    p_run.needsHandler(C::DefaultValue);
    if (p_run.recording)
      recorder.recordCheckedOrDefaultKid(true, oldDefault, newDefault);
  }
}

// A check box or radio button moved to the group of the name typed, or to a new group of
// that name; an on-state name the group has already is counted up.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyGroupMove(ApplyRun& p_run) {
  FPDF_DOCUMENT document = p_run.document;
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  const QString& groupText = p_run.groupText;
  const QString oldGroup = H::partialName(field);
  FPDF_ZU_ACROFORM_FIELD target = nullptr;
  // The target is looked up before the widget leaves its group, while the list still describes the
  // document as the user saw it. No match means that a new group is wanted.
  for (const H::NamedField& named : H::groupNames(document, FK::number(p_run.kind)))
    if (named.name == groupText) {
      target = named.field;
      break;
    }
  p_run.changes |= C::Group | C::PartialName;
  // If the widget cannot be taken out of its group, nothing more is tried and no undo record is
  // made.
  if (!FPDFField_RemoveFromGroup(document, field))
    return;
  p_run.refresh = true;
  // Once out of its group the widget is a field of its own, so giving it the new name is all that
  // a new group needs.
  if (!target) {
    H::setPartialName(document, field, groupText);
    if (p_run.recording)
      p_run.recorder.recordGroupName(oldGroup, groupText, false, QString(), QString());
    return;
  }
  const QString s = H::onStateName(document, field, false);
  QString t = s;
  bool renamed = false;
  // A target that uses export values takes the widget without a test for equal on-state names.
  if (FPDFField_HasOptExportValues(target)) {
    FPDFField_MoveToGroup(document, field, target);
  } else {
    QStringList taken;
    for (FPDF_ZU_ACROFORM_FIELD kid : H::groupKids(target))
      taken.append(H::onStateName(document, kid, false));
    // If the target has "1" and "2" and this widget is "2", counting up gives "3".
    if (taken.contains(t))
      t = uniqueOnStateName(t, taken);
    // The move precedes the renaming, so the new name is set in the group where it has to be
    // unique.
    FPDFField_MoveToGroup(document, field, target);
    if (t != s)
      renamed = H::setOnStateName(document, field, t, false);
  }
  if (p_run.recording)
    p_run.recorder.recordGroupName(oldGroup, groupText, renamed, s, t);
}

// A text field's text and default text; a list or combo box's entries.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyValues(ApplyRun& p_run) {
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  const ZuPDFAcroFormFieldRecord& edited = p_run.edited;
  if (p_run.kind == K::TextField) {
    // A single-line field keeps the first line; a password is never stored.
    const auto shownText = [&](const QString& p_text) {
      // The box is read and not the record, but both come from the same control, so the rule also
      // holds for a password flag that is being set in this very apply.
      if (m_password->isChecked())
        return QString();
      return edited.multiline ? p_text : ZuGuiUtils::firstLines(p_text, 1);
    };
    const QString oldText = H::textValue(field);
    const QString newText = shownText(edited.textValue);
    if (oldText != newText) {
      H::setTextValue(field, newText);
      p_run.affects(C::Value);
      if (p_run.recording)
        p_run.recorder.recordTextValue(false, oldText, newText);
    }
    const QString old = H::textDefaultValue(field);
    const QString text = shownText(edited.defaultText);
    if (old != text) {
      H::setTextDefaultValue(field, text);
      p_run.affects(C::DefaultValue);
      if (p_run.recording)
        p_run.recorder.recordTextValue(true, old, text);
    }
  }
  if (FK::isChoice(p_run.kind)) {
    const QList<H::ChoiceEntry> old = H::choiceEntries(field);
    // Texts, selected marks and default marks are compared separately, and the three results tell
    // the engine and the undo record which parts to touch.
    const bool texts = !H::sameEntryTexts(old, m_entries);
    const bool selection = !H::sameSelectedMarks(old, m_entries);
    const bool defaults = !H::sameDefaultMarks(old, m_entries);
    if (texts || selection || defaults) {
      H::setChoiceEntries(field, m_entries, texts, selection, defaults);
      p_run.affects(C::Entries);
      if (p_run.recording)
        p_run.recorder.recordChoiceEntries(old, m_entries, texts, selection, defaults);
    }
  }
}

// Read only, required, no export, and the widget's print flag.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyFieldFlags(ApplyRun& p_run) {
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  // The position is the flag number for FPDFField_SetCommonFlag: 0 read only, 1 required, 2 no
  // export.
  const bool flags[3] = {p_run.edited.readOnly, p_run.edited.required, p_run.edited.noExport};
  for (int i = 0; i < 3; ++i) {
    const bool old = readFlag(&FPDFField_GetCommonFlag, field, i);
    if (old != flags[i]) {
      FPDFField_SetCommonFlag(field, i, flags[i]);
      p_run.needsHandler(C::Flags);
      if (p_run.recording)
        p_run.recorder.recordFieldFlag(i, old, flags[i], true);
    }
  }
  auto* annotation = reinterpret_cast<FPDF_ZU_ANNOTATION>(field);
  const int annotationFlags = FPDFAnnotDict_GetFlags(annotation);
  const bool old = annotationFlags & 4;
  if (old != m_print->isChecked()) {
    // Changes the print bit and keeps the others: flags of 6 become 2 when printing is turned off.
    FPDFAnnotDict_SetFlags(annotation,
                           m_print->isChecked() ? (annotationFlags | 4) : (annotationFlags & ~4));
    p_run.needsHandler(C::Flags);
    if (p_run.recording)
      p_run.recorder.recordAnnotationFlag(4, old, m_print->isChecked(), true);
  }
}

// The actions the actions dialog left, or else the scripts of the record.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyActions(ApplyRun& p_run, ZuPDFDocument* p_pdf) {
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  // The dialog's map contains the scripts too, so the two ways exclude each other. Running the
  // loop below as well would put the loaded scripts back over the edited ones.
  if (m_actionsEdited) {
    writeTriggerActions(p_run.recording ? &p_run.recorder : nullptr);
    p_run.needsHandler(C::Actions);
    // Some of these actions leave no undo record, so the document is marked modified here.
    p_pdf->setModified(true);
    return;
  }
  for (int trigger : ZuPDFAcroFormFieldRecord::editableTriggers()) {
    const QString old = H::triggerScript(field, trigger);
    const QString script = p_run.edited.scripts.value(trigger);
    if (old != script) {
      H::setTriggerScript(field, trigger, script);
      // Emptying a calculate script takes the field out of the calculation order again.
      if (trigger == ZuPDFFieldTrigger::Calculate)
        FPDFField_SetInCalculationOrder(p_run.document, field, !script.isEmpty());
      p_run.needsHandler(C::Actions);
      if (p_run.recording)
        p_run.recorder.recordTriggerScript(trigger, old, script);
    }
  }
}

// The rectangle, typed in page points from the page's top-left corner, and the turn. The
// engine's widgets keep their rectangle, so a moved field needs the handler anew.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyPosition(ApplyRun& p_run) {
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  FS_RECTF newRect{};
  // The boxes hold rounded values, so they are used only if the user typed in one of them.
  if (m_rectEdited && editedRect(&newRect)) {
    FS_RECTF oldRect{};
    // If the old rectangle cannot be read, it is taken as equal to the new one and nothing is
    // written, since undo would have no rectangle to return to.
    if (!FPDFField_GetRect(field, &oldRect))
      oldRect = newRect;
    if (oldRect.left != newRect.left || oldRect.top != newRect.top ||
        oldRect.right != newRect.right || oldRect.bottom != newRect.bottom) {
      FPDFField_SetRect(field, &newRect);
      // The false keeps a mere move from offering to convert an appearance made by another
      // program.
      p_run.affects(C::Rect, false);
      p_run.refresh = true;
      if (p_run.recording)
        p_run.recorder.recordRect(oldRect, newRect);
    }
  }
  const int oldAngle = FPDFField_GetRotation(field);
  // An empty box counts as no turn.
  const int newAngle = std::max(0, m_rotation->currentIndex()) * 90;
  if (oldAngle != newAngle) {
    FPDFField_SetRotation(field, newAngle);
    p_run.affects(C::Rotation);
    if (p_run.recording)
      p_run.recorder.recordRotation(oldAngle, newAngle);
  }
}

// The look, the check shape, the text's alignment, size and lines, the colours, the border
// and the captions.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyStyle(ApplyRun& p_run) {
  FPDF_DOCUMENT document = p_run.document;
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  const ZuPDFFieldKind kind = p_run.kind;
  const ZuPDFAcroFormFieldRecord& edited = p_run.edited;
  ZuPDFAcroformFieldChangeRecorder& recorder = p_run.recorder;
  const bool recording = p_run.recording;
  const int newLook = p_run.newLook;
  // Asked for the old look before the new one is set. Together with the test below it tells
  // whether text settings have just become available.
  const bool textBefore = textPropertiesAvailable(p_run.oldLook);
  // The look comes first: the check shape, the text settings and the captions that follow depend
  // on the new one.
  if (newLook != p_run.oldLook) {
    FPDFField_SetUIStyle(field, newLook);
    p_run.affects(C::Look);
    if (recording) {
      bool has[3];
      QString texts[3];
      for (int i = 0; i < 3; ++i) {
        has[i] = FPDFField_HasCaption(field, i);
        texts[i] = has[i] ? H::buttonCaption(field, i) : QString();
      }
      recorder.recordUIStyle(p_run.oldLook, newLook, FK::isCheckOrRadio(kind), has[0], texts[0],
                             has[1], texts[1], has[2], texts[2]);
    }
  }
  // The modern look has no choice of shape, so the engine's style is left as it is there.
  if (newLook == 0 && FK::isCheckOrRadio(kind)) {
    const int shape = std::max(0, m_checkShape->currentIndex());
    const int old = FPDFField_GetCheckStyle(field);
    if (shape != old) {
      FPDFField_SetCheckStyle(field, shape);
      p_run.affects(C::Look);
      if (recording)
        recorder.recordCheckStyle(old, shape);
    }
  }
  if (textPropertiesAvailable(newLook)) {
    if (!FK::isChoice(kind)) {
      // When no alignment is selected, push buttons are centred and other kinds are aligned left.
      const int alignment = m_alignment->currentIndex() >= 0 ? m_alignment->currentIndex()
                                                             : (kind == K::PushButton ? 1 : 0);
      const int old = FPDFField_GetAlignment(field);
      // Written even if the value is the same when the old look had no text settings, as for a
      // check box that goes from simple to modern.
      if (!textBefore || old != alignment) {
        FPDFField_SetAlignment(field, alignment);
        p_run.affects(C::Look);
        if (recording)
          recorder.recordAlignment(old, alignment);
      }
    }
    const float oldSize = FPDFField_GetFontSize(document, field);
    // Compared with a tolerance, because the size has passed through the text of the box.
    if (!ZuGuiUtils::fuzzyEqual(oldSize, edited.fontSize, 3)) {
      FPDFField_SetFontSize(document, field, edited.fontSize);
      p_run.affects(C::Look);
      if (recording)
        recorder.recordFontSize(oldSize, edited.fontSize);
    }
    if (kind == K::TextField) {
      const bool old = readFlag(&FPDFField_GetMultilineFlag, field, 0);
      if (old != edited.multiline) {
        FPDFField_SetMultilineFlag(field, 0, edited.multiline);
        p_run.affects(C::Look | C::Flags);
        if (recording)
          recorder.recordFieldTextFlag(0, old, edited.multiline, true);
      }
    }
  }
  // Not tied to a look here; editedRecord has already switched to the simple look if new colours
  // ask for it.
  applyColors(p_run);
  // Captions.
  if (kind == K::PushButton || (FK::isCheckOrRadio(kind) && newLook == 1)) {
    for (int state = 0; state < 3; ++state) {
      const bool had = FPDFField_HasCaption(field, state);
      const QString old = had ? H::buttonCaption(field, state) : QString();
      const bool has = m_captionChecks[state]->isChecked();
      const QString text = m_captionEdits[state]->text();
      // Texts matter only if the caption exists before and after. A caption that is present but
      // unchecked now is removed, and its text in the line edit is ignored.
      if (had != has || (had && has && old != text)) {
        if (has)
          H::setButtonCaption(field, state, text);
        else
          FPDFField_RemoveCaption(field, state);
        p_run.affects(C::Caption);
        if (recording)
          recorder.recordCaption(state, had, old, has, text);
      }
    }
  }
}

// The colours and the border the simple look draws.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyColors(ApplyRun& p_run) {
  FPDF_DOCUMENT document = p_run.document;
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  const ZuPDFAcroFormFieldRecord& edited = p_run.edited;
  unsigned int r = 0, g = 0, b = 0;
  const int old =
      FPDFField_GetTextColor(document, field, &r, &g, &b) ? int((r << 16) | (g << 8) | b) : -1;
  const int wanted = rgbOf(edited.textColor);
  // A text colour can be changed but not removed: with -1 the field keeps the one it has.
  if (wanted >= 0 && wanted != old) {
    FPDFField_SetTextColor(document, field, (wanted >> 16) & 0xff, (wanted >> 8) & 0xff,
                           wanted & 0xff);
    p_run.affects(C::Look);
    if (p_run.recording)
      p_run.recorder.recordTextColor(old, wanted);
  }
  // The order is the number the engine uses: 0 for the border, 1 for the background.
  const QColor colors[2] = {edited.borderColor, edited.backgroundColor};
  for (int which = 0; which < 2; ++which) {
    const int oldColor =
        FPDFField_GetMKColor(field, which, &r, &g, &b) ? int((r << 16) | (g << 8) | b) : -1;
    const int newColor = rgbOf(colors[which]);
    if (oldColor != newColor) {
      // For "no colour" newColor is -1. The third argument is then false, and the three
      // components, all 255, are just what the shifts leave.
      FPDFField_SetMKColor(field, which, newColor >= 0, (newColor >> 16) & 0xff,
                           (newColor >> 8) & 0xff, newColor & 0xff);
      p_run.affects(C::Look);
      if (p_run.recording)
        p_run.recorder.recordMKColor(which, oldColor, newColor);
    }
  }
  auto* annotation = reinterpret_cast<FPDF_ZU_ANNOTATION>(field);
  const float oldWidth = FPDFAnnotDict_GetBorderWidth(annotation);
  // The box shows the width with two decimals in its range: a width it cannot show is not
  // changed by showing it.
  const double shownWidth = shownBorderWidth(oldWidth);
  // The old width is compared as the box would show it. With 1.234 in the document and 1.23 in the
  // box nothing is written; the undo record still gets the exact old width.
  if (!ZuGuiUtils::fuzzyEqual(shownWidth, edited.borderWidth, 3)) {
    FPDFAnnotDict_SetBorderWidth(annotation, edited.borderWidth);
    p_run.affects(C::Look);
    if (p_run.recording)
      p_run.recorder.recordBorderWidth(oldWidth, edited.borderWidth);
  }
}

// The choice flags of list and combo boxes; the length, password and other flags of text
// fields.
void ZuPDFAcroFormFieldPropertiesSideMenu::applyKindFlags(ApplyRun& p_run) {
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  const ZuPDFFieldKind kind = p_run.kind;
  const ZuPDFAcroFormFieldRecord& edited = p_run.edited;
  ZuPDFAcroformFieldChangeRecorder& recorder = p_run.recorder;
  const bool recording = p_run.recording;
  if (FK::isChoice(kind)) {
    // The page may hold a check mark from another kind of field, so the flag counts for combo
    // boxes only. Multi selection is limited to list boxes in the same way.
    const bool editable = edited.editable && kind == K::ComboBox;
    const bool old = readFlag(&FPDFField_GetChoiceFlag, field, 0);
    if (old != editable) {
      FPDFField_SetChoiceFlag(field, 0, editable);
      p_run.affects(C::Look | C::Flags);
      if (recording)
        recorder.recordChoiceFieldFlag(0, old, editable, true);
    }
    const bool multi = edited.multiSelect && kind == K::ListBox;
    const bool oldMulti = readFlag(&FPDFField_GetChoiceFlag, field, 2);
    if (oldMulti != multi) {
      FPDFField_SetChoiceFlag(field, 2, multi);
      p_run.needsHandler(C::Flags);
      if (recording)
        recorder.recordChoiceFieldFlag(2, oldMulti, multi, true);
    }
    // Sorting, spell checking and immediate commit do not alter the drawn field. Only commit,
    // number 4, needs the form handler made anew.
    for (int i : {1, 3, 4}) {
      const bool on = (edited.choiceFlags >> i) & 1;
      const bool was = readFlag(&FPDFField_GetChoiceFlag, field, i);
      if (was != on) {
        FPDFField_SetChoiceFlag(field, i, on);
        p_run.changes |= C::Flags;
        if (i == 4)
          p_run.refresh = true;
        if (recording)
          recorder.recordChoiceFieldFlag(i, was, on, true);
      }
    }
  }
  // What follows exists for text fields alone.
  if (kind != K::TextField)
    return;
  // Stays 0, meaning no limit, if the engine has no length to report.
  int oldMax = 0;
  FPDFField_GetMaxLen(field, &oldMax);
  if (oldMax != edited.maxLen) {
    FPDFField_SetMaxLen(field, edited.maxLen);
    p_run.affects(C::Look);
    if (recording)
      recorder.recordMaxLength(oldMax, edited.maxLen);
  }
  const bool old = readFlag(&FPDFField_GetTextFlag, field, 1);
  if (old != edited.password) {
    FPDFField_SetTextFlag(field, 1, edited.password);
    p_run.affects(C::Look | C::Flags);
    if (recording)
      recorder.recordTextFieldFlag(1, old, edited.password, true);
  }
  // The maximum length has been written above, before combs, number 5, which depends on it. Bits 3
  // and 4 arrive already inverted from editedRecord.
  for (int i : {5, 4, 3, 2, 6}) {
    const bool on = (edited.textFlags >> i) & 1;
    const bool was = readFlag(&FPDFField_GetTextFlag, field, i);
    if (was != on) {
      FPDFField_SetTextFlag(field, i, on);
      // Spell checking changes nothing that shows.
      if (i == 3)
        p_run.changes |= C::Flags;
      else
        p_run.affects(C::Look | C::Flags);
      if (recording)
        recorder.recordTextFieldFlag(i, was, on, true);
    }
  }
}

// The appearance: ours is brought up to date; one made by another program only after asking.
// The simple look is drawn by the engine itself, from the colours and border the field was
// given. True when the appearance was made anew; |p_failed| when that failed.
bool ZuPDFAcroFormFieldPropertiesSideMenu::regenerateAppearance(ApplyRun& p_run,
                                                                ZuEngineLock* p_lock,
                                                                bool* p_failed) {
  *p_failed = false;
  // Nothing to do if no visible property changed, or if the engine draws the simple look itself.
  if (!p_run.appearance || p_run.newLook == 0)
    return false;
  bool ok = true;
  bool regenerated = false;
  // An appearance made by this application can be replaced without asking.
  if (FPDFField_HasGeneratedAP(p_run.document, p_run.field)) {
    ok = FPDFField_RegenerateAP(p_run.document, p_run.field, 0);
    regenerated = true;
  } else if (p_run.regeneration) {
    const QString question = tr("The changes you made require a regeneration of the field's "
                                "appearance, but the field was created in "
                                "another application. ") +
                             tr("Regenerating will change the look of the field matching the "
                                "style of this application.") +
                             QStringLiteral("\n") + tr("(Changing the look can't be undone.)") +
                             QStringLiteral("\n\n") +
                             tr("Do you agree to convert the look of the field?");
    // The question's nested loop runs without the lock; only this thread changes the fields.
    p_lock->unlock();
    const int answer =
        ZuMessageBox::showMessage(documentView(), tr("Question"), question,
                                  ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Question);
    // Needed before the next engine call and before returning, because the caller goes on writing
    // under this lock.
    p_lock->relock();
    // After a "No" the changed properties stay in the document and the old appearance remains.
    if (answer == ZuMessageBox::Yes) {
      ok = FPDFField_RegenerateAP(p_run.document, p_run.field, 1);
      regenerated = true;
    }
  }
  if (regenerated) {
    // Also set when the attempt failed, so the handler is made anew in either case.
    p_run.refresh = true;
    *p_failed = !ok;
  }
  return regenerated;
}

// The undo step, the form handler made anew where needed, the views and the report.
void ZuPDFAcroFormFieldPropertiesSideMenu::finishApply(ApplyRun& p_run, bool p_regenerated) {
  // apply has made sure that there is a view with a document, so neither is tested again.
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* pdf = view->pdfDocument();
  FPDF_ZU_ACROFORM_FIELD field = p_run.field;
  // No empty undo step when nothing was recorded, for example if only a chain of actions was
  // replaced.
  if (p_run.recording && p_run.recorder.hasRecords()) {
    const int id =
        ZuPDFAcroformFieldIdMarking().ensureId(p_run.document, m_holder.pageIndex, field);
    if (id >= 0)
      // Undo and redo bring the look back too: ours regenerated, the simple one redrawn by
      // the engine; one made elsewhere that the user kept is left alone.
      ZuPDFEditRecording::push(
          view, new ZuPDFAcroFormFieldChangeUndoRedoCmd(
                    m_holder.pageIndex, id, p_run.recorder, p_run.changes,
                    p_run.appearance && (p_regenerated || p_run.newLook == 0), p_run.refresh));
  }
  // The edits are written, so they no longer count as pending. Doing this before the views and the
  // report keeps code that runs from there from asking about them.
  m_apply->setEnabled(false);
  m_revert->setEnabled(false);
  const int page = m_holder.pageIndex;
  // Has to precede the steps below, which use the form handle of the new handler.
  if (p_run.refresh) {
    view->recreateFormFieldHandler();
    // The handler made anew has a form handle of its own; the old one went with its handler.
    ZuPDFFormEnvironment* environment = pdf->formField();
    m_holder.formHandle = environment ? environment->formHandle() : nullptr;
  }
  if (p_run.refresh || p_run.appearance)
    view->updateViews(true, true);
  // The environment is fetched again here, because the earlier one may have been replaced above.
  if (p_run.appearance)
    if (ZuPDFFormEnvironment* environment = pdf->formField())
      FORM_ResetFieldAppearance(environment->formHandle(), field);
  {
    // The origin names this page, so its own onChangeReport skips the report while others can
    // react to it.
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, sideMenuId()),
                          ZuReportChangeChanged, ZuReportCategoryFormField);
    report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(field, page));
    report.setExtraInfos(new ZuFPDFZuAcroFormFieldReportExtraInfos(p_run.changes));
    view->processChangeReport(&report);
  }
  // Reads the field back, which makes the written values the new base for comparison and shows
  // names or values the engine has changed.
  attachProperties(&m_holder);
  m_apply->setEnabled(false);
  m_revert->setEnabled(false);
}
