// The form-field properties page of the right "props" tab: the names, flags, look, options
// and actions of one field (or, with the form flag, the whole form). Apply writes what was
// edited in one undo step.

#pragma once

#include <QColor>
#include <QWidget>

#include "fpdfview.h"
#include "model/zupdfacroformfieldrecord.h"
#include "model/zupdfaction.h"
#include "model/zupdffieldkind.h"
#include "panels/zupdfsidemenu.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "view/zupdfdocumentviewparts.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class ZuEngineLock;
class ZuPDFAcroformFieldChangeRecorder;

// The holder of a selected form field (kind 3): the widget on its page, or the whole form.
class ZuPDFAcroFormFieldProperties : public ZuPDFProperties {
  Q_OBJECT

 public:
  ZuPDFAcroFormFieldProperties() : ZuPDFProperties(3) {}
  FPDF_DOCUMENT document = nullptr;
  int pageCount = 0;
  FPDF_FORMHANDLE formHandle = nullptr;
  // The selected widget; for a whole field its first widget; null for the form.
  FPDF_ZU_ACROFORM_FIELD widget = nullptr;
  int pageIndex = -1;
  // A whole check-box or radio-button field (not one of its widgets).
  bool groupFlag = false;
  // The document's form as a whole.
  bool formFlag = false;
};

class ZuPDFAcroFormFieldPropertiesSideMenu : public QWidget, public ZuPDFPropertiesSideMenu {
  Q_OBJECT

 public:
  ZuPDFAcroFormFieldPropertiesSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFAcroFormFieldPropertiesSideMenu() override;

  QString title() const override;
  void onChangeReport(const ZuChangeReport* p_report) override;

  // Shows the field in this page and brings the page up in the view; with |p_group| the
  // whole check-box or radio-button field of the widget.
  void showField(FPDF_ZU_ACROFORM_FIELD p_widget, int p_pageIndex, bool p_group = false);
  void showForm();
  ZuPDFAcroFormFieldProperties* holder() { return &m_holder; }

  // The record the editors show now.
  ZuPDFAcroFormFieldRecord editedRecord() const;
  // Fills the editors from a record (what attaching does with the field's record).
  void setEditedRecord(const ZuPDFAcroFormFieldRecord& p_record);
  // Validates and writes; false when refused (a message was shown) or nothing to do.
  bool apply();

  // For tests and captures.
  QLineEdit* nameEdit() const { return m_name; }
  QTabWidget* tabs() const { return m_tabs; }
  QPushButton* applyButton() const { return m_apply; }
  QPushButton* revertButton() const { return m_revert; }
  QLineEdit* tooltipEdit() const { return m_tooltip; }
  QLabel* heading() const { return m_heading; }
  QComboBox* lookBox() const { return m_look; }
  QComboBox* checkShapeBox() const { return m_checkShape; }
  QComboBox* groupNameBox() const { return m_groupName; }
  QLineEdit* optionNameEdit() const { return m_exportValue; }
  QCheckBox* exportNameCheck() const { return m_useExportName; }
  QLineEdit* exportNameEdit() const { return m_exportName; }
  QCheckBox* toggleOffCheck() const { return m_canToggleOff; }
  QCheckBox* unisonCheck() const { return m_unison; }
  QComboBox* selectionBox() const { return m_selectionBox; }
  QComboBox* defaultBox() const { return m_defaultBox; }
  QCheckBox* printCheck() const { return m_print; }
  QCheckBox* captionCheck(int p_state) const { return m_captionChecks[p_state]; }
  QLineEdit* captionEdit(int p_state) const { return m_captionEdits[p_state]; }
  QWidget* captionsBox() const { return m_captions; }
  QWidget* positionBox() const { return m_posSizeRot; }
  // 0 left, 1 top, 2 width, 3 height.
  QDoubleSpinBox* rectBox(int p_which) const { return m_rectBoxes[p_which]; }
  QComboBox* unitBox(int p_which) const { return m_unitBoxes[p_which]; }
  QComboBox* rotationBox() const { return m_rotation; }
  // The unit of the position and size boxes (0 m, 1 cm, 2 mm, 3 in, 4 pt, 5 pica).
  int unit() const { return m_unit; }
  bool rectEdited() const { return m_rectEdited; }
  QLineEdit* textEdit() const { return m_text; }
  QLineEdit* defaultTextEdit() const { return m_defaultText; }
  // The field's activation and trigger actions as the actions dialog left them.
  const ZuPDFTriggerActions& triggerActions() const { return m_actions; }
  bool actionsEdited() const { return m_actionsEdited; }
  QLineEdit* actionsLine() const { return m_actionsLine; }
  QPushButton* actionsButton() const { return m_actionsButton; }

 public slots:
  void onApplyClicked();
  void onEditEntriesClicked();
  void onEditActionsClicked();
  void onEdited();
  void onRevertClicked();
  void onLookChanged(int p_index);
  void onGroupNameEdited(const QString& p_text);
  void onOptionNamesEdited();
  void onExportNameClicked(bool p_checked);
  void onRectValueChanged();
  void onUnitChanged(int p_index);
  void onEditTextClicked();
  void onEditDefaultTextClicked();

 protected:
  void attachProperties(ZuPDFProperties* p_properties) override;
  void detachProperties(ZuPDFProperties* p_properties) override;

 private:
  // The page by its tabs.
  void buildUi();
  QWidget* buildGeneralTab();
  QWidget* buildStyleTab();
  QWidget* buildOptionsTab();
  QWidget* buildCheckOptions();
  QWidget* buildTextOptions();
  QWidget* buildChoiceOptions();
  QWidget* buildActionsTab();
  QLayout* buildApplyButtons();
  void connectEdits();
  void showKind(ZuPDFFieldKind p_kind);
  // The kind of the field shown.
  ZuPDFFieldKind recordKind() const { return m_record.kind; }
  void showPage();
  void fillCheckBoxRadioButtonPage(bool p_keepGroupList);
  void fillOptionBoxes();
  void fillCaptions();
  // The field's rectangle in the four boxes, in page points from the page's top-left corner
  // as shown, converted to the unit of the boxes; nothing for a whole group.
  void fillPosition();
  // The rectangle of the four boxes in PDF space; false without a view to map it.
  bool editedRect(FS_RECTF* p_rect) const;
  void convertUnits(int p_unit);
  void editText(QLineEdit* p_line, const QString& p_title);
  void setRealText(QLineEdit* p_line, const QString& p_text);
  static QString realText(const QLineEdit* p_line);
  double shownBorderWidth(double p_width) const;
  void applyLookRules(int p_look);
  bool textPropertiesAvailable(int p_look) const;
  void refreshEntries();
  // The rules between the text-field flags when the user checks or unchecks one.
  void onTextFlagClicked(QCheckBox* p_box, bool p_checked);
  void onChoiceFlagClicked(QCheckBox* p_box, bool p_checked);
  void refreshActionsLine();
  void clearTriggerActions();
  // Writes the edited trigger actions; script changes of the script-only triggers go into
  // the undo step's records.
  void writeTriggerActions(ZuPDFAcroformFieldChangeRecorder* p_recorder);
  // The writing of apply(), by the page's groups of properties.
  struct ApplyRun;
  QString refusalOf(const ApplyRun& p_run) const;
  void applyNames(ApplyRun& p_run);
  void applyCheckOptions(ApplyRun& p_run);
  void applyGroupMove(ApplyRun& p_run);
  void applyValues(ApplyRun& p_run);
  void applyFieldFlags(ApplyRun& p_run);
  void applyActions(ApplyRun& p_run, ZuPDFDocument* p_pdf);
  void applyPosition(ApplyRun& p_run);
  void applyStyle(ApplyRun& p_run);
  void applyColors(ApplyRun& p_run);
  void applyKindFlags(ApplyRun& p_run);
  bool regenerateAppearance(ApplyRun& p_run, ZuEngineLock* p_lock, bool* p_failed);
  void finishApply(ApplyRun& p_run, bool p_regenerated);
  QPushButton* colorButton(const QString& p_objectName);
  static QColor buttonColor(const QPushButton* p_button);
  static void setButtonColor(QPushButton* p_button, const QColor& p_color);

  // The field shown. What showField() and showForm() hand to the view is filled in
  // |m_incoming| and copied here when attached, so that edits still pending when the page
  // is left apply to the field they were made on.
  ZuPDFAcroFormFieldProperties m_holder;
  ZuPDFAcroFormFieldProperties m_incoming;
  ZuPDFAcroFormFieldRecord m_record;
  QList<ZuPDFAcroFormFieldHelper::ChoiceEntry> m_entries;
  QMap<int, QString> m_scripts;
  ZuPDFTriggerActions m_actions;
  bool m_actionsEdited = false;
  bool m_filling = false;
  bool m_groupNameEdited = false;
  bool m_optionNamesEdited = false;
  bool m_rectEdited = false;
  bool m_converting = false;
  int m_unit = 4;

  QLabel* m_heading = nullptr;
  QTabWidget* m_tabs = nullptr;
  QLineEdit* m_name = nullptr;
  QCheckBox* m_hasTooltip = nullptr;
  QLineEdit* m_tooltip = nullptr;
  QCheckBox* m_hasMapping = nullptr;
  QLineEdit* m_mapping = nullptr;
  QCheckBox* m_required = nullptr;
  QCheckBox* m_readOnly = nullptr;
  QCheckBox* m_noExport = nullptr;
  QComboBox* m_fontSize = nullptr;
  QPushButton* m_textColor = nullptr;
  QPushButton* m_borderColor = nullptr;
  QPushButton* m_backgroundColor = nullptr;
  QDoubleSpinBox* m_borderWidth = nullptr;
  QComboBox* m_alignment = nullptr;
  QStackedWidget* m_kindPages = nullptr;
  QLineEdit* m_exportValue = nullptr;
  QLineEdit* m_text = nullptr;
  QLineEdit* m_defaultText = nullptr;
  QWidget* m_posSizeRot = nullptr;
  QDoubleSpinBox* m_rectBoxes[4] = {};
  QComboBox* m_unitBoxes[4] = {};
  QComboBox* m_rotation = nullptr;
  QCheckBox* m_hasMaxLen = nullptr;
  QSpinBox* m_maxLen = nullptr;
  QCheckBox* m_multiline = nullptr;
  QCheckBox* m_password = nullptr;
  QListWidget* m_entryList = nullptr;
  QCheckBox* m_editable = nullptr;
  QCheckBox* m_multiSelect = nullptr;
  // The other text flags by their FPDFField_GetTextFlag index (2 file selection, 3 spell
  // checking, 4 scrolls, 5 combs, 6 rich text), the other choice flags by their
  // FPDFField_GetChoiceFlag index (1 sort, 3 spell checking, 4 commit immediately). Spell
  // checking and scrolls show the flags' opposites.
  QCheckBox* m_textFlagBoxes[7] = {};
  QCheckBox* m_choiceFlagBoxes[5] = {};
  QLineEdit* m_actionsLine = nullptr;
  QPushButton* m_actionsButton = nullptr;
  QPushButton* m_apply = nullptr;
  QPushButton* m_revert = nullptr;
  QWidget* m_fieldFlags = nullptr;
  QCheckBox* m_print = nullptr;
  QComboBox* m_look = nullptr;
  QLabel* m_checkShapeLabel = nullptr;
  QComboBox* m_checkShape = nullptr;
  QWidget* m_captions = nullptr;
  QCheckBox* m_captionChecks[3] = {};
  QLineEdit* m_captionEdits[3] = {};
  QComboBox* m_groupName = nullptr;
  QLabel* m_optionNameLabel = nullptr;
  QCheckBox* m_useExportName = nullptr;
  QLineEdit* m_exportName = nullptr;
  QCheckBox* m_canToggleOff = nullptr;
  QCheckBox* m_unison = nullptr;
  QLabel* m_selectionLabel = nullptr;
  QComboBox* m_selectionBox = nullptr;
  QLabel* m_defaultLabel = nullptr;
  QComboBox* m_defaultBox = nullptr;
};
