// Readers and writers of form fields for the user interface: each takes the engine lock,
// converts between QString and the layer's UTF-16LE buffers and turns the layer's lists
// into Qt lists of small records.

#pragma once

#include <QDataStream>
#include <QList>
#include <QPointF>
#include <QString>

#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_field.h"

namespace ZuPDFAcroFormFieldHelper {

// One option of a list or combo box.
struct ChoiceEntry {
  ChoiceEntry() = default;
  ChoiceEntry(bool p_isDefault,
              bool p_isSelected,
              const QString& p_text,
              const QString& p_exportName)
      : isDefault(p_isDefault), isSelected(p_isSelected), text(p_text), exportName(p_exportName) {}
  bool isDefault = false;
  bool isSelected = false;
  QString text;
  QString exportName;
  bool operator==(const ChoiceEntry& p_other) const {
    return isDefault == p_other.isDefault && isSelected == p_other.isSelected &&
           text == p_other.text && exportName == p_other.exportName;
  }
};

struct WidgetRef {
  FPDF_ZU_ACROFORM_FIELD widget = nullptr;
  int pageIndex = -1;
};

// All widgets of one fully qualified name.
struct FieldGroup {
  QString fullName;
  QString name;
  QList<WidgetRef> widgets;
  qint64 pageIndex = -1;
};

struct NamedField {
  QString name;
  FPDF_ZU_ACROFORM_FIELD field = nullptr;
};

QString partialName(FPDF_ZU_ACROFORM_FIELD p_widget);
bool setPartialName(FPDF_DOCUMENT p_document,
                    FPDF_ZU_ACROFORM_FIELD p_widget,
                    const QString& p_text);
QString fullName(FPDF_ZU_ACROFORM_FIELD p_widget);
QString alternateName(FPDF_ZU_ACROFORM_FIELD p_widget);
bool setAlternateName(FPDF_DOCUMENT p_document,
                      FPDF_ZU_ACROFORM_FIELD p_widget,
                      const QString& p_text);
QString mappingName(FPDF_ZU_ACROFORM_FIELD p_widget);
bool setMappingName(FPDF_DOCUMENT p_document,
                    FPDF_ZU_ACROFORM_FIELD p_widget,
                    const QString& p_text);
QString textValue(FPDF_ZU_ACROFORM_FIELD p_widget);
bool setTextValue(FPDF_ZU_ACROFORM_FIELD p_widget, const QString& p_text);
QString textDefaultValue(FPDF_ZU_ACROFORM_FIELD p_widget);
bool setTextDefaultValue(FPDF_ZU_ACROFORM_FIELD p_widget, const QString& p_text);
// |p_which| 0 normal, 1 rollover, 2 down.
QString buttonCaption(FPDF_ZU_ACROFORM_FIELD p_widget, int p_which);
bool setButtonCaption(FPDF_ZU_ACROFORM_FIELD p_widget, int p_which, const QString& p_text);
QString onStateName(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_widget, bool p_exportValue);
// Refuses an empty name and "Off".
bool setOnStateName(FPDF_DOCUMENT p_document,
                    FPDF_ZU_ACROFORM_FIELD p_widget,
                    const QString& p_text,
                    bool p_exportValue);
// The JavaScript of a trigger (CPDF_AAction index); empty without one.
QString triggerScript(FPDF_ZU_ACROFORM_FIELD p_widget, int p_trigger);
// An empty script removes the trigger's action.
bool setTriggerScript(FPDF_ZU_ACROFORM_FIELD p_widget, int p_trigger, const QString& p_script);

QList<ChoiceEntry> choiceEntries(FPDF_ZU_ACROFORM_FIELD p_field);
void setChoiceEntries(FPDF_ZU_ACROFORM_FIELD p_field,
                      const QList<ChoiceEntry>& p_entries,
                      bool p_writeOptions,
                      bool p_writeSelection,
                      bool p_writeDefaults);
void readChoiceEntry(ChoiceEntry& p_entry, QDataStream& p_stream);
void writeChoiceEntry(const ChoiceEntry& p_entry, QDataStream& p_stream);
void keepFirstDefaultAndSelected(QList<ChoiceEntry>& p_entries);
void sortChoiceEntries(QList<ChoiceEntry>& p_entries);
bool sameEntryTexts(const QList<ChoiceEntry>& p_a, const QList<ChoiceEntry>& p_b);
bool sameDefaultMarks(const QList<ChoiceEntry>& p_a, const QList<ChoiceEntry>& p_b);
bool sameSelectedMarks(const QList<ChoiceEntry>& p_a, const QList<ChoiceEntry>& p_b);

QList<WidgetRef> allWidgets(FPDF_DOCUMENT p_document, int p_pageCount);
// Owned by the caller (qDeleteAll).
QList<FieldGroup*> fieldGroups(FPDF_DOCUMENT p_document, int p_pageCount);
QList<NamedField> groupNames(FPDF_DOCUMENT p_document, int p_kind);
QList<FPDF_ZU_ACROFORM_FIELD> groupKids(FPDF_ZU_ACROFORM_FIELD p_widget);
// After a new rectangle: regenerates the styled look; a field in the engine's look keeps the
// colours and border it was given (the engine redraws it from them).
void refreshAppearance(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_widget);
FPDF_ZU_ACROFORM_FIELD widgetAt(FPDF_DOCUMENT p_document, int p_pageIndex, const QPointF& p_point);

}  // namespace ZuPDFAcroFormFieldHelper
