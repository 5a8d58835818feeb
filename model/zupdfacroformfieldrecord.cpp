/*
 * Reads a form field into a value record, writes the difference between two records back to a
 * field, and streams records through a QDataStream. The parts are tied by convention: a new
 * property has to be added to operator==, read, apply, write and readFrom alike. apply compares
 * its two records with each other and not with the widget, so a property that is equal in both
 * stays untouched whatever the field holds.
 */
#include "model/zupdfacroformfieldrecord.h"

#include <cmath>

#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field_calc.h"
#include "pdf/annot/fpdf_zu_field_colors.h"

namespace {

using Helper = QList<ZuPDFAcroFormFieldHelper::ChoiceEntry>;

// File selection, no spell checking, no scrolling, combs, rich text.
constexpr int kOtherTextFlags[] = {2, 3, 4, 5, 6};
// Sort, no spell checking, commit on selection change.
constexpr int kOtherChoiceFlags[] = {1, 3, 4};

// Takes the getter as a pointer so that common, text and choice flags share one reader. A failing
// getter counts as a flag that is not set.
bool flag(int (*p_get)(FPDF_ZU_ACROFORM_FIELD, int, int*),
          FPDF_ZU_ACROFORM_FIELD p_widget,
          int p_index) {
  int value = 0;
  return p_get(p_widget, p_index, &value) && value;
}

// |p_which| is 0 for the border and 1 for the background, as in apply. The components are read
// only after the getter succeeded; otherwise the invalid colour stands for none.
QColor mkColor(FPDF_ZU_ACROFORM_FIELD p_widget, int p_which) {
  unsigned int r, g, b;
  if (!FPDFField_GetMKColor(p_widget, p_which, &r, &g, &b))
    return QColor();
  return QColor(int(r), int(g), int(b));
}

// Writes the validity mark and a value even for an invalid colour, so the record's layout in the
// stream does not depend on the colour.
void writeColor(QDataStream& p_stream, const QColor& p_color) {
  p_stream << p_color.isValid() << quint32(p_color.isValid() ? p_color.rgb() : 0);
}

// Both parts are read in either case to stay in step with writeColor. QColor::fromRgb ignores the
// alpha bits and gives an opaque colour.
QColor readColor(QDataStream& p_stream) {
  bool valid = false;
  quint32 rgb = 0;
  p_stream >> valid >> rgb;
  return valid ? QColor::fromRgb(rgb) : QColor();
}

// Compares in thousandths, so noise from float conversion is no change: 12.0001 and 12.0004 both
// round to 12000 and are equal, while 12.001 gives 12001 and differs.
bool sameSize(float a, float b) {
  return std::lround(a * 1000) == std::lround(b * 1000);
}

}  // namespace

// The has-flags are compared beside the names because an empty name that is present differs from a
// missing one. Font size and border width go through sameSize, the same test apply uses, so
// records that are equal here give apply nothing to write for them.
bool ZuPDFAcroFormFieldRecord::operator==(const ZuPDFAcroFormFieldRecord& o) const {
  return kind == o.kind && uiStyle == o.uiStyle && name == o.name &&
         alternateName == o.alternateName && hasAlternateName == o.hasAlternateName &&
         mappingName == o.mappingName && hasMappingName == o.hasMappingName &&
         readOnly == o.readOnly && required == o.required && noExport == o.noExport &&
         sameSize(fontSize, o.fontSize) && textColor == o.textColor &&
         borderColor == o.borderColor && backgroundColor == o.backgroundColor &&
         sameSize(borderWidth, o.borderWidth) && alignment == o.alignment && maxLen == o.maxLen &&
         multiline == o.multiline && password == o.password && textValue == o.textValue &&
         defaultText == o.defaultText && caption == o.caption && exportValue == o.exportValue &&
         entries == o.entries && editable == o.editable && multiSelect == o.multiSelect &&
         textFlags == o.textFlags && choiceFlags == o.choiceFlags && scripts == o.scripts;
}

// read and apply both walk this list, so a script under any other trigger is neither shown in a
// record nor touched by an edit.
QList<int> ZuPDFAcroFormFieldRecord::editableTriggers() {
  using namespace ZuPDFFieldTrigger;
  return {CursorEnter, CursorExit, ButtonDown, ButtonUp, GetFocus,
          LoseFocus,   KeyStroke,  Format,     Validate, Calculate};
}

// Null handles give a default record of kind Unknown. The lock spans the whole read so that the
// properties belong to one state of the field; the helpers lock again inside it, so ZuEngineLock
// has to allow nesting on one thread.
ZuPDFAcroFormFieldRecord ZuPDFAcroFormFieldRecord::read(FPDF_DOCUMENT p_document,
                                                        FPDF_ZU_ACROFORM_FIELD p_widget) {
  namespace H = ZuPDFAcroFormFieldHelper;
  ZuPDFAcroFormFieldRecord r;
  if (!p_document || !p_widget)
    return r;
  const ZuEngineLock lock;
  r.kind = ZuPDFFieldKinds::fromNumber(FPDFField_GetType(p_widget));
  r.uiStyle = FPDFField_GetUIStyle(p_widget);
  r.name = H::partialName(p_widget);
  r.hasAlternateName = FPDFField_HasAlternateName(p_widget);
  r.alternateName = H::alternateName(p_widget);
  r.hasMappingName = FPDFField_HasMappingName(p_widget);
  r.mappingName = H::mappingName(p_widget);
  // Flag 0 is read-only, 1 required and 2 no-export; the rows of the flags table in apply follow
  // the same order.
  r.readOnly = flag(&FPDFField_GetCommonFlag, p_widget, 0);
  r.required = flag(&FPDFField_GetCommonFlag, p_widget, 1);
  r.noExport = flag(&FPDFField_GetCommonFlag, p_widget, 2);
  r.fontSize = FPDFField_GetFontSize(p_document, p_widget);
  unsigned int cr = 0, cg = 0, cb = 0;
  // When the getter fails, textColor stays invalid, and apply never writes an invalid text colour.
  if (FPDFField_GetTextColor(p_document, p_widget, &cr, &cg, &cb))
    r.textColor = QColor(int(cr), int(cg), int(cb));
  r.borderColor = mkColor(p_widget, 0);
  r.backgroundColor = mkColor(p_widget, 1);
  r.borderWidth = FPDFAnnotDict_GetBorderWidth(reinterpret_cast<FPDF_ZU_ANNOTATION>(p_widget));
  r.alignment = FPDFField_GetAlignment(p_widget);
  // Properties of other kinds keep their defaults and therefore compare equal between two records
  // of the same kind.
  if (r.kind == ZuPDFFieldKind::TextField) {
    int maxLen = 0;
    if (FPDFField_GetMaxLen(p_widget, &maxLen))
      r.maxLen = maxLen;
    r.multiline = flag(&FPDFField_GetTextFlag, p_widget, 0);
    r.password = flag(&FPDFField_GetTextFlag, p_widget, 1);
    // Flags 0 and 1 have members of their own; the rest are packed by index. With flags 2 and 4
    // set, textFlags becomes 4 + 16 = 20.
    for (int i : kOtherTextFlags)
      if (flag(&FPDFField_GetTextFlag, p_widget, i))
        r.textFlags |= 1 << i;
    r.textValue = H::textValue(p_widget);
    r.defaultText = H::textDefaultValue(p_widget);
  }
  if (r.kind == ZuPDFFieldKind::PushButton)
    r.caption = H::buttonCaption(p_widget, 0);
  // The false asks for the on-state name and not the export value; apply passes the same false
  // when it writes.
  if (ZuPDFFieldKinds::isCheckOrRadio(r.kind))
    r.exportValue = H::onStateName(p_document, p_widget, false);
  if (ZuPDFFieldKinds::isChoice(r.kind)) {
    r.entries = H::choiceEntries(p_widget);
    // Flags 0 and 2 are kept out of kOtherChoiceFlags, so no choice flag is stored twice in the
    // record.
    r.editable = flag(&FPDFField_GetChoiceFlag, p_widget, 0);
    r.multiSelect = flag(&FPDFField_GetChoiceFlag, p_widget, 2);
    for (int i : kOtherChoiceFlags)
      if (flag(&FPDFField_GetChoiceFlag, p_widget, i))
        r.choiceFlags |= 1 << i;
  }
  for (int trigger : editableTriggers()) {
    const QString script = H::triggerScript(p_widget, trigger);
    // Empty scripts are left out, which makes a trigger without an action and one with an empty
    // script the same in a comparison.
    if (!script.isEmpty())
      r.scripts.insert(trigger, script);
  }
  return r;
}

// Works through the properties one by one and returns whether anything was marked as written.
// |p_to|'s kind only selects the branches below; the kind of the field itself is not changed here.
// Swapping |p_from| and |p_to| turns an edit into its reverse.
bool ZuPDFAcroFormFieldRecord::apply(FPDF_DOCUMENT p_document,
                                     FPDF_ZU_ACROFORM_FIELD p_widget,
                                     const ZuPDFAcroFormFieldRecord& p_from,
                                     const ZuPDFAcroFormFieldRecord& p_to) {
  namespace H = ZuPDFAcroFormFieldHelper;
  if (!p_document || !p_widget)
    return false;
  const ZuEngineLock lock;
  bool written = false;
  auto mark = [&written] { written = true; };
  // The look first: the styled look would overwrite the colours written below.
  if (p_from.uiStyle != p_to.uiStyle && p_to.uiStyle >= 0) {
    // A target style of -1 means no look and never gets here, so apply does not take a look away.
    FPDFField_SetUIStyle(p_widget, p_to.uiStyle);
    mark();
  }
  // An empty target name is ignored and the field keeps the name it has.
  if (p_from.name != p_to.name && !p_to.name.isEmpty()) {
    H::setPartialName(p_document, p_widget, p_to.name);
    mark();
  }
  if (p_from.hasAlternateName != p_to.hasAlternateName ||
      p_from.alternateName != p_to.alternateName) {
    // An empty alternate name that is present is written as such; only a cleared has-flag removes
    // the entry. The mapping name below follows the same rule.
    if (p_to.hasAlternateName)
      H::setAlternateName(p_document, p_widget, p_to.alternateName);
    else
      FPDFField_RemoveAlternateName(p_document, p_widget);
    mark();
  }
  if (p_from.hasMappingName != p_to.hasMappingName || p_from.mappingName != p_to.mappingName) {
    if (p_to.hasMappingName)
      H::setMappingName(p_document, p_widget, p_to.mappingName);
    else
      FPDFField_RemoveMappingName(p_document, p_widget);
    mark();
  }
  // Each row holds the value before and after; the row number is the flag index handed to the
  // engine.
  const bool flags[3][2] = {{p_from.readOnly, p_to.readOnly},
                            {p_from.required, p_to.required},
                            {p_from.noExport, p_to.noExport}};
  for (int i = 0; i < 3; ++i)
    if (flags[i][0] != flags[i][1]) {
      FPDFField_SetCommonFlag(p_widget, i, flags[i][1]);
      mark();
    }
  if (!sameSize(p_from.fontSize, p_to.fontSize)) {
    // The size is kept within 0 to 100, so a record asking for 120 writes 100.
    FPDFField_SetFontSize(p_document, p_widget, qBound(0.0f, p_to.fontSize, 100.0f));
    mark();
  }
  if (p_from.textColor != p_to.textColor && p_to.textColor.isValid()) {
    FPDFField_SetTextColor(p_document, p_widget, p_to.textColor.red(), p_to.textColor.green(),
                           p_to.textColor.blue());
    mark();
  }
  const QColor colors[2][2] = {{p_from.borderColor, p_to.borderColor},
                               {p_from.backgroundColor, p_to.backgroundColor}};
  for (int i = 0; i < 2; ++i)
    if (colors[i][0] != colors[i][1]) {
      // Unlike the text colour, an invalid border or background colour is a value to write: it
      // means none and is passed as false with zero components.
      const QColor& c = colors[i][1];
      FPDFField_SetMKColor(p_widget, i, c.isValid(), c.isValid() ? c.red() : 0,
                           c.isValid() ? c.green() : 0, c.isValid() ? c.blue() : 0);
      mark();
    }
  if (!sameSize(p_from.borderWidth, p_to.borderWidth)) {
    FPDFAnnotDict_SetBorderWidth(reinterpret_cast<FPDF_ZU_ANNOTATION>(p_widget), p_to.borderWidth);
    mark();
  }
  if (p_from.alignment != p_to.alignment) {
    FPDFField_SetAlignment(p_widget, p_to.alignment);
    mark();
  }
  if (p_to.kind == ZuPDFFieldKind::TextField) {
    if (p_from.maxLen != p_to.maxLen) {
      FPDFField_SetMaxLen(p_widget, p_to.maxLen);
      mark();
    }
    if (p_from.multiline != p_to.multiline) {
      FPDFField_SetTextFlag(p_widget, 0, p_to.multiline);
      mark();
    }
    if (p_from.password != p_to.password) {
      FPDFField_SetTextFlag(p_widget, 1, p_to.password);
      mark();
    }
    // The exclusive-or leaves only the bits that changed. Going from 4 (flag 2) to 20 (flags 2 and
    // 4) gives 16, so only flag 4 is written, with (20 >> 4) & 1 = 1.
    for (int i : kOtherTextFlags)
      if ((p_from.textFlags ^ p_to.textFlags) & (1 << i)) {
        FPDFField_SetTextFlag(p_widget, i, (p_to.textFlags >> i) & 1);
        mark();
      }
    if (p_from.defaultText != p_to.defaultText) {
      H::setTextDefaultValue(p_widget, p_to.defaultText);
      mark();
    }
    if (p_from.textValue != p_to.textValue) {
      H::setTextValue(p_widget, p_to.textValue);
      mark();
    }
  }
  if (p_to.kind == ZuPDFFieldKind::PushButton && p_from.caption != p_to.caption) {
    H::setButtonCaption(p_widget, 0, p_to.caption);
    mark();
  }
  // setOnStateName refuses an empty name and "Off"; a refused name does not count as written.
  if (ZuPDFFieldKinds::isCheckOrRadio(p_to.kind) && p_from.exportValue != p_to.exportValue &&
      H::setOnStateName(p_document, p_widget, p_to.exportValue, false))
    mark();
  if (ZuPDFFieldKinds::isChoice(p_to.kind)) {
    if (p_from.editable != p_to.editable) {
      FPDFField_SetChoiceFlag(p_widget, 0, p_to.editable);
      mark();
    }
    if (p_from.multiSelect != p_to.multiSelect) {
      FPDFField_SetChoiceFlag(p_widget, 2, p_to.multiSelect);
      mark();
    }
    for (int i : kOtherChoiceFlags)
      if ((p_from.choiceFlags ^ p_to.choiceFlags) & (1 << i)) {
        FPDFField_SetChoiceFlag(p_widget, i, (p_to.choiceFlags >> i) & 1);
        mark();
      }
    // The marks belong to the entries, so changed texts force options, selection and defaults to
    // be written together. If only a selection mark moved, texts and defaults stay false and just
    // the selection is written.
    const bool texts = !H::sameEntryTexts(p_from.entries, p_to.entries);
    const bool selection = texts || !H::sameSelectedMarks(p_from.entries, p_to.entries);
    const bool defaults = texts || !H::sameDefaultMarks(p_from.entries, p_to.entries);
    if (texts || selection || defaults) {
      H::setChoiceEntries(p_widget, p_to.entries, texts, selection, defaults);
      mark();
    }
  }
  for (int trigger : editableTriggers()) {
    // A trigger missing from the map yields an empty string, so a script that was dropped reaches
    // setTriggerScript as empty and its action is removed.
    const QString before = p_from.scripts.value(trigger), after = p_to.scripts.value(trigger);
    if (before != after) {
      H::setTriggerScript(p_widget, trigger, after);
      // A calculate script runs only for the fields of the form's calculation order.
      if (trigger == ZuPDFFieldTrigger::Calculate)
        FPDFField_SetInCalculationOrder(p_document, p_widget, !after.isEmpty());
      mark();
    }
  }
  // Done once, after all properties are in place, so the new look shows every one of them. Style 0
  // is left out because the engine draws that look itself.
  if (written && p_to.uiStyle != 0)
    FPDFField_RegenerateAP(p_document, p_widget, 1);
  return written;
}

// The order here is the stream format and readFrom has to mirror it exactly. Each list is preceded
// by its count. Nothing marks a format version, so adding or moving a value makes older data
// unreadable.
void ZuPDFAcroFormFieldRecord::write(QDataStream& s) const {
  s << qint32(ZuPDFFieldKinds::number(kind)) << qint32(uiStyle) << name << alternateName
    << hasAlternateName << mappingName << hasMappingName << readOnly << required << noExport
    << fontSize;
  writeColor(s, textColor);
  writeColor(s, borderColor);
  writeColor(s, backgroundColor);
  s << borderWidth << qint32(alignment) << qint32(maxLen) << multiline << password << textValue
    << defaultText << caption << exportValue << qint32(entries.size());
  for (const auto& entry : entries)
    ZuPDFAcroFormFieldHelper::writeChoiceEntry(entry, s);
  s << editable << multiSelect << qint32(scripts.size());
  // QMap iterates in key order, so equal script maps give equal bytes.
  for (auto it = scripts.constBegin(); it != scripts.constEnd(); ++it)
    s << qint32(it.key()) << it.value();
  s << qint32(textFlags) << qint32(choiceFlags);
}

// Overwrites the members in the order used by write. Failure is not reported here; the caller has
// to look at the stream's status.
void ZuPDFAcroFormFieldRecord::readFrom(QDataStream& s) {
  // The qint32 locals match the casts in write, which fix the width of each integer in the stream.
  qint32 k = 0, u = -1, a = 0, m = 0, n = 0;
  s >> k >> u >> name >> alternateName >> hasAlternateName >> mappingName >> hasMappingName >>
      readOnly >> required >> noExport >> fontSize;
  kind = ZuPDFFieldKinds::fromNumber(k);
  uiStyle = u;
  textColor = readColor(s);
  borderColor = readColor(s);
  backgroundColor = readColor(s);
  s >> borderWidth >> a >> m >> multiline >> password >> textValue >> defaultText >> caption >>
      exportValue >> n;
  alignment = a;
  maxLen = m;
  entries.clear();
  // Testing the status ends the loop as soon as the data runs out, so a damaged count cannot keep
  // it going. A negative count reads no entries. The script loop below works alike.
  for (int i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    ZuPDFAcroFormFieldHelper::ChoiceEntry entry;
    ZuPDFAcroFormFieldHelper::readChoiceEntry(entry, s);
    entries.append(entry);
  }
  s >> editable >> multiSelect >> n;
  scripts.clear();
  for (int i = 0; i < n && s.status() == QDataStream::Ok; ++i) {
    qint32 trigger = 0;
    QString script;
    s >> trigger >> script;
    scripts.insert(trigger, script);
  }
  qint32 t = 0, c = 0;
  s >> t >> c;
  textFlags = t;
  choiceFlags = c;
}
