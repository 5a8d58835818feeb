// The property changes of one form-field widget made by one Apply of the properties side
// menu: one record per changed property with its old and its new value. The undo step keeps
// them as a byte stream and replays the old values (undo) or the new ones (redo) in record
// order.

#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>

#include "model/zupdfacroformfieldhelper.h"
#include "pdf/annot/fpdf_zu_field.h"

class ZuPDFAcroformFieldChangeRecorder {
 public:
  // What every record's apply operations work on.
  struct ApplyContext {
    FPDF_DOCUMENT document = nullptr;
    FPDF_ZU_ACROFORM_FIELD widget = nullptr;
  };
  // An optional string: absent, or present (possibly empty).
  struct OptString {
    bool present = false;
    QString text;
  };
  using FlagList = QList<QPair<int, bool>>;
  using Entries = QList<ZuPDFAcroFormFieldHelper::ChoiceEntry>;

  class ChangeRecord {
   public:
    virtual ~ChangeRecord();
    virtual int kindCode() const = 0;
    virtual void applyNewValue(const ApplyContext& p_context) = 0;
    virtual void applyOldValue(const ApplyContext& p_context) = 0;
    virtual void read(QDataStream& p_stream) = 0;
    virtual void write(QDataStream& p_stream) const = 0;
  };

  // Kind codes of the stream. 0-27 are the properties of the side menu; 28-31 the colours,
  // border width and scripts this editor also offers.
  enum Code {
    PartialName = 0,
    AlternateUIName = 1,
    ExportMappingName = 2,
    Rect = 3,
    Rotation = 4,
    FieldFlags = 5,
    FieldTextFlags = 6,
    TextFieldFlags = 7,
    ChoiceFieldFlags = 8,
    AnnotationFlags = 9,
    RadioButtonFlags = 10,
    UIStyle = 11,
    CheckShape = 12,
    UseOpt = 13,
    OptionName = 14,
    ExportName = 15,
    CurrentOption = 16,
    DefaultOption = 17,
    GroupName = 18,
    Alignment = 19,
    FontSize = 20,
    TextValue = 21,
    TextDefaultValue = 22,
    MaxLength = 23,
    ChoiceEntries = 24,
    CaptionNormal = 25,
    CaptionRollover = 26,
    CaptionDown = 27,
    TextColor = 28,
    MKColor = 29,
    BorderWidth = 30,
    TriggerScript = 31,
    CodeCount = 32
  };

  class PartialNameChangeRecord;
  class AlternateUINameChangeRecord;
  class ExportMappingNameChangeRecord;
  class RectChangeRecord;
  class RotationChangeRecord;
  class FieldFlagsChangeRecord;
  class FieldTextFlagsChangeRecord;
  class TextFieldFlagsChangeRecord;
  class ChoiceFieldFlagsChangeRecord;
  class AnnotationFlagsChangeRecord;
  class RadioButtonFlagsChangeRecord;
  class UIStyleChangeRecord;
  class CheckBoxRadioButtonSimpleUICheckShapeChangeRecord;
  class CheckBoxRadioButtonUseOptChangeRecord;
  class CheckBoxRadioButtonOptionOrExportNameChangeRecord;
  class CheckBoxRadioButtonCurrentOrDefaultOptionChangeRecord;
  class CheckBoxRadioButtonGroupNameChangeRecord;
  class FieldTextHorizontalAlignmentChangeRecord;
  class FieldTextFontSizeChangeRecord;
  class TextFieldTextChangeRecord;
  class TextFieldMaxLengthChangeRecord;
  class ChoiceFieldAllEntriesChangeRecord;
  class CaptionChangeRecord;
  class TextColorChangeRecord;
  class MKColorChangeRecord;
  class BorderWidthChangeRecord;
  class TriggerScriptChangeRecord;

  ZuPDFAcroformFieldChangeRecorder(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_widget);

  bool recordPartialName(const QString& p_old, const QString& p_new);
  bool recordAlternateName(bool p_hasOld,
                           const QString& p_old,
                           bool p_hasNew,
                           const QString& p_new);
  bool recordMappingName(bool p_hasOld, const QString& p_old, bool p_hasNew, const QString& p_new);
  bool recordRect(const FS_RECTF& p_old, const FS_RECTF& p_new);
  bool recordRotation(int p_old, int p_new);
  bool recordFieldFlag(int p_index, bool p_old, bool p_new, bool p_merge);
  bool recordFieldTextFlag(int p_index, bool p_old, bool p_new, bool p_merge);
  bool recordTextFieldFlag(int p_index, bool p_old, bool p_new, bool p_merge);
  bool recordChoiceFieldFlag(int p_index, bool p_old, bool p_new, bool p_merge);
  bool recordAnnotationFlag(int p_mask, bool p_old, bool p_new, bool p_merge);
  // False for an index above 1.
  bool recordRadioButtonFlag(int p_index, bool p_old, bool p_new, bool p_merge);
  bool recordUIStyle(int p_oldStyle,
                     int p_newStyle,
                     bool p_captionsRecorded,
                     bool p_hasNormal,
                     const QString& p_normal,
                     bool p_hasRollover,
                     const QString& p_rollover,
                     bool p_hasDown,
                     const QString& p_down);
  bool recordCheckStyle(int p_old, int p_new);
  bool recordUseOpt(bool p_old, bool p_new);
  // |p_variant| false the on-state name, true the export value in Opt.
  bool recordOnStateName(bool p_variant, const QString& p_old, const QString& p_new);
  // |p_variant| false the checked kid, true the default kid; null kids for none.
  bool recordCheckedOrDefaultKid(bool p_variant,
                                 FPDF_ZU_ACROFORM_FIELD p_oldKid,
                                 FPDF_ZU_ACROFORM_FIELD p_newKid);
  bool recordGroupName(const QString& p_old,
                       const QString& p_new,
                       bool p_onStatesRecorded,
                       const QString& p_oldOnState,
                       const QString& p_newOnState);
  bool recordAlignment(int p_old, int p_new);
  bool recordFontSize(float p_old, float p_new);
  bool recordMaxLength(int p_old, int p_new);
  // |p_variant| false the value V, true the default value DV.
  bool recordTextValue(bool p_variant, const QString& p_old, const QString& p_new);
  bool recordChoiceEntries(const Entries& p_old,
                           const Entries& p_new,
                           bool p_setOptions,
                           bool p_setSelection,
                           bool p_setDefaults);
  bool recordCaption(int p_state,
                     bool p_hasOld,
                     const QString& p_old,
                     bool p_hasNew,
                     const QString& p_new);
  // Colours as 0xRRGGBB; -1 for none (a text colour always exists).
  bool recordTextColor(int p_old, int p_new);
  // |p_which| 0 border, 1 background.
  bool recordMKColor(int p_which, int p_old, int p_new);
  bool recordBorderWidth(float p_old, float p_new);
  // An empty script stands for no action on the trigger.
  bool recordTriggerScript(int p_trigger, const QString& p_old, const QString& p_new);

  bool hasRecords() const { return !m_records.isEmpty(); }
  const QList<QSharedPointer<ChangeRecord>>& records() const { return m_records; }
  void applyOldValues();
  void applyNewValues();

  QByteArray toByteArray() const;
  void fromByteArray(const QByteArray& p_bytes);
  static QSharedPointer<ChangeRecord> createRecord(int p_code);

 private:
  template <class T>
  bool recordFlag(int p_index, bool p_old, bool p_new, bool p_merge);

  FPDF_DOCUMENT m_document;
  FPDF_ZU_ACROFORM_FIELD m_widget;
  ApplyContext m_context;
  QList<QSharedPointer<ChangeRecord>> m_records;
};
