#include "panels/zupdfformfieldpropertiessidemenu.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMutexLocker>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfacroformfieldidmarking.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfchoiceentrieseditor.h"
#include "panels/zupdfformfieldactionseditor.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"

namespace H = ZuPDFAcroFormFieldHelper;

namespace {

enum KindPage { NoPage = 0, ButtonPage = 1, CheckPage = 2, TextPage = 3, ChoicePage = 4 };

int pageOfKind(int p_kind) {
  switch (p_kind) {
    case 1: return ButtonPage;
    case 2:
    case 3: return CheckPage;
    case 4:
    case 5: return ChoicePage;
    case 6: return TextPage;
    default: return NoPage;
  }
}

QString kindName(int p_kind) {
  switch (p_kind) {
    case 1: return ZuPDFAcroFormFieldPropertiesSideMenu::tr("Button");
    case 2: return ZuPDFAcroFormFieldPropertiesSideMenu::tr("Check box");
    case 3: return ZuPDFAcroFormFieldPropertiesSideMenu::tr("Radio button");
    case 4: return ZuPDFAcroFormFieldPropertiesSideMenu::tr("Combo box");
    case 5: return ZuPDFAcroFormFieldPropertiesSideMenu::tr("List box");
    case 6: return ZuPDFAcroFormFieldPropertiesSideMenu::tr("Text field");
    default: return QString();
  }
}

void showError(QWidget* p_parent, const QString& p_text) {
  ZuMessageBox::showMessage(p_parent, ZuPDFAcroFormFieldPropertiesSideMenu::tr("Error"), p_text,
                            ZuMessageBox::Ok, ZuMessageBox::Error);
}

}  // namespace

ZuPDFAcroFormFieldPropertiesSideMenu::ZuPDFAcroFormFieldPropertiesSideMenu(QWidget* p_parent,
                                                                           ZuPDFDocumentView* p_view)
    : QWidget(p_parent), ZuPDFPropertiesSideMenu(ZuPDFSideMenuIds::AcroFormFieldProperties, p_view, 3) {
  setObjectName(QStringLiteral("acroformFieldProperties"));
  buildUi();
  setEnabled(false);
}

ZuPDFAcroFormFieldPropertiesSideMenu::~ZuPDFAcroFormFieldPropertiesSideMenu() = default;

QString ZuPDFAcroFormFieldPropertiesSideMenu::title() const {
  return tr("Form field properties");
}

QPushButton* ZuPDFAcroFormFieldPropertiesSideMenu::colorButton(const QString& p_objectName) {
  auto* button = new QPushButton(this);
  button->setObjectName(p_objectName);
  connect(button, &QPushButton::clicked, this, [this, button] {
    const QColor chosen = QColorDialog::getColor(buttonColor(button), this, tr("Select color"));
    if (chosen.isValid()) {
      setButtonColor(button, chosen);
      onEdited();
    }
  });
  return button;
}

QColor ZuPDFAcroFormFieldPropertiesSideMenu::buttonColor(const QPushButton* p_button) {
  return p_button->property("zuColor").value<QColor>();
}

void ZuPDFAcroFormFieldPropertiesSideMenu::setButtonColor(QPushButton* p_button, const QColor& p_color) {
  p_button->setProperty("zuColor", p_color);
  p_button->setText(p_color.isValid() ? p_color.name() : tr("None"));
  p_button->setStyleSheet(p_color.isValid()
                              ? QStringLiteral("background-color: %1; color: %2;")
                                    .arg(p_color.name(), p_color.lightness() > 128 ? "black" : "white")
                              : QString());
}

void ZuPDFAcroFormFieldPropertiesSideMenu::buildUi() {
  auto* layout = new QVBoxLayout(this);
  m_heading = new QLabel(this);
  m_heading->setObjectName(QStringLiteral("heading"));
  QFont bold = m_heading->font();
  bold.setBold(true);
  m_heading->setFont(bold);
  layout->addWidget(m_heading);
  m_tabs = new QTabWidget(this);
  layout->addWidget(m_tabs, 1);

  // General
  auto* general = new QWidget;
  auto* g = new QFormLayout(general);
  m_name = new QLineEdit;
  m_name->setObjectName(QStringLiteral("nameLineEdit"));
  g->addRow(tr("Name:"), m_name);
  m_hasTooltip = new QCheckBox(tr("Tooltip:"));
  m_tooltip = new QLineEdit;
  m_tooltip->setObjectName(QStringLiteral("altUINameLineEdit"));
  g->addRow(m_hasTooltip, m_tooltip);
  m_hasMapping = new QCheckBox(tr("Export name:"));
  m_mapping = new QLineEdit;
  g->addRow(m_hasMapping, m_mapping);
  m_required = new QCheckBox(tr("Required"));
  m_readOnly = new QCheckBox(tr("Read only"));
  m_noExport = new QCheckBox(tr("Do not export"));
  g->addRow(m_required);
  g->addRow(m_readOnly);
  g->addRow(m_noExport);
  m_tabs->addTab(general, tr("General"));

  // Appearance
  auto* look = new QWidget;
  auto* a = new QFormLayout(look);
  m_fontSize = new QComboBox;
  m_fontSize->setEditable(true);
  m_fontSize->addItem(tr("Automatic"));
  for (int size : {6, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
    m_fontSize->addItem(QString::number(size));
  a->addRow(tr("Font size:"), m_fontSize);
  m_textColor = colorButton(QStringLiteral("textColor"));
  a->addRow(tr("Text color:"), m_textColor);
  m_borderColor = colorButton(QStringLiteral("borderColor"));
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
  m_borderWidth = new QDoubleSpinBox;
  m_borderWidth->setRange(0, 12);
  m_borderWidth->setSingleStep(0.5);
  a->addRow(tr("Border width:"), m_borderWidth);
  m_alignment = new QComboBox;
  m_alignment->addItems({tr("Left"), tr("Center"), tr("Right")});
  a->addRow(tr("Alignment:"), m_alignment);
  m_tabs->addTab(look, tr("Appearance"));

  // Options by kind
  m_kindPages = new QStackedWidget;
  m_kindPages->addWidget(new QWidget);
  auto* button = new QWidget;
  auto* b = new QFormLayout(button);
  m_caption = new QLineEdit;
  b->addRow(tr("Caption:"), m_caption);
  m_kindPages->addWidget(button);
  auto* check = new QWidget;
  auto* c = new QFormLayout(check);
  m_exportValue = new QLineEdit;
  m_exportValue->setObjectName(QStringLiteral("optionNameLineEdit"));
  c->addRow(tr("Export value:"), m_exportValue);
  m_kindPages->addWidget(check);
  auto* text = new QWidget;
  auto* t = new QFormLayout(text);
  m_defaultText = new QLineEdit;
  t->addRow(tr("Default text:"), m_defaultText);
  m_hasMaxLen = new QCheckBox(tr("Max. length:"));
  m_maxLen = new QSpinBox;
  m_maxLen->setRange(1, 32767);
  t->addRow(m_hasMaxLen, m_maxLen);
  m_multiline = new QCheckBox(tr("Multiline"));
  m_password = new QCheckBox(tr("Password"));
  t->addRow(m_multiline);
  t->addRow(m_password);
  m_kindPages->addWidget(text);
  auto* choice = new QWidget;
  auto* ch = new QVBoxLayout(choice);
  m_entryList = new QListWidget;
  ch->addWidget(m_entryList, 1);
  auto* editEntries = new QPushButton(tr("Edit entries..."));
  editEntries->setObjectName(QStringLiteral("editEntriesButton"));
  connect(editEntries, &QPushButton::clicked, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEditEntriesClicked);
  ch->addWidget(editEntries);
  m_editable = new QCheckBox(tr("Editable"));
  m_multiSelect = new QCheckBox(tr("Multiple selection"));
  ch->addWidget(m_editable);
  ch->addWidget(m_multiSelect);
  m_kindPages->addWidget(choice);
  m_tabs->addTab(m_kindPages, tr("Options"));

  // Actions
  auto* actions = new QWidget;
  auto* ac = new QVBoxLayout(actions);
  m_scriptList = new QListWidget;
  ac->addWidget(m_scriptList, 1);
  auto* editActions = new QPushButton(tr("Edit actions..."));
  editActions->setObjectName(QStringLiteral("editActionsButton"));
  connect(editActions, &QPushButton::clicked, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEditActionsClicked);
  ac->addWidget(editActions);
  m_tabs->addTab(actions, tr("Actions"));

  m_formInfo = new QLabel(this);
  m_formInfo->setWordWrap(true);
  m_formInfo->hide();
  layout->addWidget(m_formInfo);

  m_apply = new QPushButton(tr("Apply"), this);
  m_apply->setObjectName(QStringLiteral("applyButton"));
  m_apply->setEnabled(false);
  connect(m_apply, &QPushButton::clicked, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onApplyClicked);
  layout->addWidget(m_apply);

  for (QLineEdit* edit : {m_name, m_tooltip, m_mapping, m_caption, m_exportValue, m_defaultText})
    connect(edit, &QLineEdit::textEdited, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  for (QCheckBox* box : {m_hasTooltip, m_hasMapping, m_required, m_readOnly, m_noExport, m_hasMaxLen,
                         m_multiline, m_password, m_editable, m_multiSelect})
    connect(box, &QCheckBox::toggled, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  connect(m_fontSize, &QComboBox::currentTextChanged, this, &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  connect(m_alignment, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  connect(m_borderWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
  connect(m_maxLen, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFAcroFormFieldPropertiesSideMenu::onEdited);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::showKind(int p_kind) {
  m_kindPages->setCurrentIndex(pageOfKind(p_kind));
  m_caption->setEnabled(p_kind == 1);
  m_editable->setVisible(p_kind == 4);
  m_multiSelect->setVisible(p_kind == 5);
}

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

void ZuPDFAcroFormFieldPropertiesSideMenu::refreshScripts() {
  m_scriptList->clear();
  for (auto it = m_scripts.constBegin(); it != m_scripts.constEnd(); ++it)
    m_scriptList->addItem(ZuPDFFormFieldActionsEditor::triggerName(it.key()));
}

void ZuPDFAcroFormFieldPropertiesSideMenu::setEditedRecord(const ZuPDFAcroFormFieldRecord& r) {
  m_filling = true;
  m_heading->setText(kindName(r.kind));
  showKind(r.kind);
  m_name->setText(r.name);
  m_hasTooltip->setChecked(r.hasAlternateName);
  m_tooltip->setText(r.alternateName);
  m_hasMapping->setChecked(r.hasMappingName);
  m_mapping->setText(r.mappingName);
  m_required->setChecked(r.required);
  m_readOnly->setChecked(r.readOnly);
  m_noExport->setChecked(r.noExport);
  m_fontSize->setEditText(r.fontSize <= 0 ? tr("Automatic") : QString::number(double(r.fontSize)));
  setButtonColor(m_textColor, r.textColor);
  setButtonColor(m_borderColor, r.borderColor);
  setButtonColor(m_backgroundColor, r.backgroundColor);
  m_borderWidth->setValue(r.borderWidth);
  m_alignment->setCurrentIndex(qBound(0, r.alignment, 2));
  m_caption->setText(r.caption);
  m_exportValue->setText(r.exportValue);
  m_defaultText->setText(r.defaultText);
  m_hasMaxLen->setChecked(r.maxLen > 0);
  m_maxLen->setValue(r.maxLen > 0 ? r.maxLen : 10);
  m_multiline->setChecked(r.multiline);
  m_password->setChecked(r.password);
  m_editable->setChecked(r.editable);
  m_multiSelect->setChecked(r.multiSelect);
  m_entries = r.entries;
  m_scripts = r.scripts;
  refreshEntries();
  refreshScripts();
  m_filling = false;
}

ZuPDFAcroFormFieldRecord ZuPDFAcroFormFieldPropertiesSideMenu::editedRecord() const {
  ZuPDFAcroFormFieldRecord r = m_record;
  r.name = m_name->text();
  r.hasAlternateName = m_hasTooltip->isChecked();
  r.alternateName = r.hasAlternateName ? m_tooltip->text() : m_record.alternateName;
  r.hasMappingName = m_hasMapping->isChecked();
  r.mappingName = r.hasMappingName ? m_mapping->text() : m_record.mappingName;
  r.required = m_required->isChecked();
  r.readOnly = m_readOnly->isChecked();
  r.noExport = m_noExport->isChecked();
  const QString sizeText = m_fontSize->currentText().trimmed();
  if (sizeText == tr("Automatic")) {
    r.fontSize = 0;
  } else if (!sizeText.isEmpty()) {
    bool ok = false;
    const float size = QString(sizeText).replace(QLatin1Char(','), QLatin1Char('.')).toFloat(&ok);
    if (ok)
      r.fontSize = size > 100 ? 100 : (size <= 0 ? 0 : size);
  }
  r.textColor = buttonColor(m_textColor);
  r.borderColor = buttonColor(m_borderColor);
  r.backgroundColor = buttonColor(m_backgroundColor);
  r.borderWidth = float(m_borderWidth->value());
  r.alignment = m_alignment->currentIndex();
  if (r.kind == 1)
    r.caption = m_caption->text();
  if (r.kind == 2 || r.kind == 3)
    r.exportValue = m_exportValue->text();
  if (r.kind == 6) {
    r.defaultText = m_defaultText->text();
    r.maxLen = m_hasMaxLen->isChecked() ? m_maxLen->value() : 0;
    r.multiline = m_multiline->isChecked();
    r.password = m_password->isChecked();
  }
  if (r.kind == 4 || r.kind == 5) {
    r.entries = m_entries;
    r.editable = m_editable->isChecked();
    r.multiSelect = m_multiSelect->isChecked();
  }
  r.scripts = m_scripts;
  // Colours and border of their own need the engine's look; the styled look brings its own.
  if (r.uiStyle == 1 && (r.borderColor != m_record.borderColor || r.backgroundColor != m_record.backgroundColor ||
                         std::abs(r.borderWidth - m_record.borderWidth) > 0.001f))
    r.uiStyle = 0;
  return r;
}

void ZuPDFAcroFormFieldPropertiesSideMenu::attachProperties(ZuPDFProperties* p_properties) {
  auto* holder = qobject_cast<ZuPDFAcroFormFieldProperties*>(p_properties);
  if (holder && holder != &m_holder) {
    m_holder.document = holder->document;
    m_holder.widget = holder->widget;
    m_holder.pageIndex = holder->pageIndex;
    m_holder.formFlag = holder->formFlag;
  }
  m_formInfo->setVisible(m_holder.formFlag);
  m_tabs->setVisible(!m_holder.formFlag);
  if (m_holder.formFlag) {
    ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
    QList<H::FieldGroup*> groups =
        document ? H::fieldGroups(document->handle(), document->pageCount()) : QList<H::FieldGroup*>();
    m_heading->setText(tr("Form"));
    m_formInfo->setText(tr("The form has %n field(s).", nullptr, groups.size()));
    qDeleteAll(groups);
    m_apply->setEnabled(false);
    setEnabled(true);
    return;
  }
  m_record = ZuPDFAcroFormFieldRecord::read(m_holder.document, m_holder.widget);
  setEditedRecord(m_record);
  m_apply->setEnabled(false);
  setEnabled(m_holder.widget != nullptr);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::detachProperties(ZuPDFProperties*) {
  setEnabled(false);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::showField(FPDF_ZU_ACROFORM_FIELD p_widget, int p_pageIndex) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  m_holder.document = document ? document->handle() : nullptr;
  m_holder.widget = p_widget;
  m_holder.pageIndex = p_pageIndex;
  m_holder.formFlag = false;
  if (view)
    view->showPropertiesSideMenuPage(&m_holder, true);
  else
    setProperties(&m_holder);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::showForm() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  m_holder.document = document ? document->handle() : nullptr;
  m_holder.widget = nullptr;
  m_holder.pageIndex = -1;
  m_holder.formFlag = true;
  if (view)
    view->showPropertiesSideMenuPage(&m_holder, true);
  else
    setProperties(&m_holder);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onChangeReport(const ZuChangeReport* p_report) {
  if (!p_report || !p_report->hasCategory(ZuReportCategoryFormField))
    return;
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
        m_holder.widget = nullptr;
        if (documentView())
          documentView()->showPropertiesSideMenuPage(nullptr, false);
        setEnabled(false);
      }
      break;
    case ZuReportChangeChanged:
      if (widget && widget == m_holder.widget && currentProperties() == &m_holder) {
        m_record = ZuPDFAcroFormFieldRecord::read(m_holder.document, m_holder.widget);
        setEditedRecord(m_record);
        m_apply->setEnabled(false);
      }
      break;
    default:
      break;
  }
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onEdited() {
  if (!m_filling && !m_holder.formFlag)
    m_apply->setEnabled(m_holder.widget != nullptr);
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onEditEntriesClicked() {
  QList<H::ChoiceEntry> entries = m_entries;
  if (!ZuPDFChoiceEntriesEditor::edit(this, entries, m_multiSelect->isChecked()))
    return;
  m_entries = entries;
  refreshEntries();
  onEdited();
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onEditActionsClicked() {
  QMap<int, QString> scripts = m_scripts;
  if (!ZuPDFFormFieldActionsEditor::edit(this, scripts))
    return;
  m_scripts = scripts;
  refreshScripts();
  onEdited();
}

void ZuPDFAcroFormFieldPropertiesSideMenu::onApplyClicked() {
  apply();
}

bool ZuPDFAcroFormFieldPropertiesSideMenu::apply() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!document || !m_holder.document || !m_holder.widget || m_holder.formFlag)
    return false;
  QWidget* parent = view;
  const ZuPDFAcroFormFieldRecord edited = editedRecord();
  if (edited.name.isEmpty()) {
    showError(parent, tr("Name of field must not be empty."));
    return false;
  }
  // A dot would split the name into levels of the field tree.
  if (edited.name.contains(QLatin1Char('.'))) {
    showError(parent, tr("Name of field must not contain a period (\".\")."));
    return false;
  }
  if ((edited.kind == 2 || edited.kind == 3) && edited.exportValue != m_record.exportValue) {
    if (edited.exportValue.isEmpty()) {
      showError(parent, tr("Option name of field must not be empty."));
      return false;
    }
    if (edited.exportValue == QLatin1String("Off")) {
      showError(parent, tr("The option name \"Off\" is reserved and can not be used."));
      return false;
    }
  }
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  const ZuPDFAcroFormFieldRecord before = ZuPDFAcroFormFieldRecord::read(m_holder.document, m_holder.widget);
  if (!ZuPDFAcroFormFieldRecord::apply(m_holder.document, m_holder.widget, before, edited)) {
    m_apply->setEnabled(false);
    return false;
  }
  const ZuPDFAcroFormFieldRecord after = ZuPDFAcroFormFieldRecord::read(m_holder.document, m_holder.widget);
  if (ZuPDFEditRecording::isUndoRecordingEnabled()) {
    const int id = ZuPDFAcroformFieldIdMarking().ensureId(m_holder.document, m_holder.pageIndex, m_holder.widget);
    if (id >= 0)
      ZuPDFEditRecording::push(view, new ZuPDFAcroFormFieldChangeUndoRedoCmd(m_holder.pageIndex, id, before, after));
  }
  FPDF_ZU_ACROFORM_FIELD widget = m_holder.widget;
  const int page = m_holder.pageIndex;
  view->recreateFormFieldHandler();
  if (ZuPDFFormEnvironment* environment = document->formField())
    FORM_ResetFieldAppearance(environment->formHandle(), widget);
  m_record = after;
  {
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, sideMenuId()),
                          ZuReportChangeChanged, ZuReportCategoryFormField);
    report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(widget, page));
    report.setExtraInfos(new ZuFPDFZuAcroFormFieldReportExtraInfos(0x7fffffff));
    view->processChangeReport(&report);
  }
  setEditedRecord(after);
  m_apply->setEnabled(false);
  view->updateViews(true, true);
  return true;
}
