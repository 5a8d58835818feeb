// The editable properties of one form field as a value: what the properties side menu
// shows and edits, and what the change undo step keeps of the field before and after an
// edit. Writing a record over another writes only what differs.

#pragma once

#include <QColor>
#include <QDataStream>
#include <QMap>
#include <QString>

#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdffieldkind.h"

// Triggers of the field's additional actions (the engine's numbering).
namespace ZuPDFFieldTrigger {
enum : int {
  CursorEnter = 0,
  CursorExit = 1,
  ButtonDown = 2,
  ButtonUp = 3,
  GetFocus = 4,
  LoseFocus = 5,
  KeyStroke = 12,
  Format = 13,
  Validate = 14,
  Calculate = 15,
};
}

struct ZuPDFAcroFormFieldRecord {
  ZuPDFFieldKind kind = ZuPDFFieldKind::Unknown;
  // 0 the engine's look, which draws the colours and border below; 1 the styled look, which
  // brings its own; -1 none.
  int uiStyle = -1;
  QString name;
  QString alternateName;
  bool hasAlternateName = false;
  QString mappingName;
  bool hasMappingName = false;
  bool readOnly = false;
  bool required = false;
  bool noExport = false;
  float fontSize = 0;
  QColor textColor;
  QColor borderColor;      // invalid: none
  QColor backgroundColor;  // invalid: none
  float borderWidth = 1;
  int alignment = 0;
  int maxLen = 0;
  bool multiline = false;
  bool password = false;
  QString textValue;
  QString defaultText;
  QString caption;      // push buttons
  QString exportValue;  // check boxes and radio buttons: the on-state name
  QList<ZuPDFAcroFormFieldHelper::ChoiceEntry> entries;
  bool editable = false;     // combo boxes
  bool multiSelect = false;  // list boxes
  // The other flags of text fields (FPDFField_GetTextFlag 2 to 6) and of list and combo
  // boxes (FPDFField_GetChoiceFlag 1, 3 and 4): bit i is flag i.
  int textFlags = 0;
  int choiceFlags = 0;
  QMap<int, QString> scripts;

  bool operator==(const ZuPDFAcroFormFieldRecord& p_other) const;
  bool operator!=(const ZuPDFAcroFormFieldRecord& p_other) const { return !(*this == p_other); }

  // Everything of the widget's field, under the engine lock.
  static ZuPDFAcroFormFieldRecord read(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_widget);
  // Writes the parts of |p_to| that differ from |p_from| and regenerates the appearance;
  // true when anything was written.
  static bool apply(FPDF_DOCUMENT p_document,
                    FPDF_ZU_ACROFORM_FIELD p_widget,
                    const ZuPDFAcroFormFieldRecord& p_from,
                    const ZuPDFAcroFormFieldRecord& p_to);
  // The triggers the actions editor offers.
  static QList<int> editableTriggers();

  void write(QDataStream& p_stream) const;
  void readFrom(QDataStream& p_stream);
};
