/*
 * Records property changes of one form-field widget as pairs of old and new values, writes either
 * side back into the document, and turns the list of changes into bytes and back. The record
 * methods only append to m_records; the document changes when applyOldValues() or applyNewValues()
 * hands the shared context to the records. In the bytes a kind code precedes the record's own
 * data, and createRecord() uses that code to make the object that reads the data. So a record's
 * read() must take exactly the fields its write() puts out, in the same order and width.
 */
#include "commands/undocmds/zupdfacroformfieldchangerecorder.h"

#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field_calc.h"
#include "pdf/annot/fpdf_zu_field_colors.h"

namespace H = ZuPDFAcroFormFieldHelper;
using Recorder = ZuPDFAcroformFieldChangeRecorder;
using Ctx = Recorder::ApplyContext;

namespace {

// Strings: byte length and UTF-8 bytes; -1 for a null string.
void writeString(QDataStream& p_s, const QString& p_text) {
  // Null and empty text stay apart in the bytes: null is the length -1 with nothing after it,
  // empty text the length 0.
  if (p_text.isNull()) {
    p_s << qint32(-1);
    return;
  }
  const QByteArray bytes = p_text.toUtf8();
  // The length counts bytes, not characters: a single "é" is written as 2 followed by two bytes.
  p_s << qint32(bytes.size());
  p_s.writeRawData(bytes.constData(), bytes.size());
}

QString readString(QDataStream& p_s) {
  qint32 length = 0;
  p_s >> length;
  // QDataStream yields 0 when a read fails, so without the status check a stream that has run out
  // would look like one holding an empty string.
  if (length < 0 || p_s.status() != QDataStream::Ok)
    return QString();
  if (length == 0)
    return QString(QLatin1String(""));
  QByteArray bytes(length, Qt::Uninitialized);
  // A short read marks the stream as failed. The callers don't look at the returned string;
  // fromByteArray() checks the status after the record is read and drops it.
  if (p_s.readRawData(bytes.data(), length) != length) {
    p_s.setStatus(QDataStream::ReadPastEnd);
    return QString();
  }
  return QString::fromUtf8(bytes);
}

// This and the three helpers below return 0 when the stream has run out and report nothing
// themselves; the failure stays in the stream's status, which the reading loops check.
qint8 readByte(QDataStream& p_s) {
  qint8 value = 0;
  p_s >> value;
  return value;
}

qint16 readShort(QDataStream& p_s) {
  qint16 value = 0;
  p_s >> value;
  return value;
}

qint32 readInt(QDataStream& p_s) {
  qint32 value = 0;
  p_s >> value;
  return value;
}

// Reads eight bytes, provided the stream is set to double precision; toByteArray() and
// fromByteArray() both set it.
double readDouble(QDataStream& p_s) {
  double value = 0;
  p_s >> value;
  return value;
}

// An absent value drops the text passed with it, so a leftover string can't be taken for a
// recorded one.
void setOpt(Recorder::OptString& p_opt, bool p_present, const QString& p_text) {
  p_opt.present = p_present;
  p_opt.text = p_present ? p_text : QString();
}

// A present/absent pair: a presence byte (bit 0 old, bit 1 new) and the present strings.
void writeOptPair(QDataStream& p_s,
                  const Recorder::OptString& p_old,
                  const Recorder::OptString& p_new) {
  // An absent old and a present new value give the byte 2 followed by one string; with both
  // present the byte is 3 and the old string comes first.
  p_s << qint8((p_old.present ? 1 : 0) | (p_new.present ? 2 : 0));
  if (p_old.present)
    writeString(p_s, p_old.text);
  if (p_new.present)
    writeString(p_s, p_new.text);
}

void readOptPair(QDataStream& p_s, Recorder::OptString& p_old, Recorder::OptString& p_new) {
  const qint8 bits = readByte(p_s);
  // A string is read only when its bit is set. Reading one for an absent value would eat the bytes
  // of the next field.
  setOpt(p_old, bits & 1, (bits & 1) ? readString(p_s) : QString());
  setOpt(p_new, bits & 2, (bits & 2) ? readString(p_s) : QString());
}

// Flag lists: values and mask, one bit per index (or the masks themselves).
template <typename T>
void writeFlags(QDataStream& p_s, const Recorder::FlagList& p_list, bool p_masks) {
  // The mask tells which flags were recorded, the values what they were; without the mask a
  // recorded "off" would look like a flag never recorded. The index entries (0, off) and (2, on)
  // give values 4 and mask 5.
  quint32 values = 0, mask = 0;
  for (const auto& entry : p_list) {
    const quint32 bit = p_masks ? quint32(entry.first) : (1u << entry.first);
    mask |= bit;
    if (entry.second)
      values |= bit;
    else
      values &= ~bit;
  }
  // T must be wide enough for the highest recorded bit, as the cast drops the ones above: indexes
  // 0 to 7 fit into qint8, masks up to 0x8000 into qint16.
  p_s << T(values) << T(mask);
}

template <typename T>
Recorder::FlagList readFlags(QDataStream& p_s, bool p_masks) {
  // Rebuilds the list from the lowest bit up, so the entries may come back in another order than
  // they were recorded. Values 4 and mask 5 give (0, off) and (2, on), or (1, off) and (4, on)
  // when masks are asked for.
  T values = 0, mask = 0;
  p_s >> values >> mask;
  Recorder::FlagList list;
  // The loop ends at the width of T. A qint8 with its top bit set is negative and widens to 0xFF80
  // or more, but the extra high bits are never looked at.
  const int bits = int(sizeof(T)) * 8;
  for (int i = 0; i < bits; ++i) {
    const quint32 bit = 1u << i;
    if (quint32(quint16(mask)) & bit)
      list.append({p_masks ? int(bit) : i, (quint32(quint16(values)) & bit) != 0});
  }
  return list;
}

void applyOptName(const Ctx& p_c,
                  const Recorder::OptString& p_value,
                  bool (*p_set)(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD, const QString&),
                  FPDF_BOOL (*p_remove)(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD)) {
  // Absent and empty are different states: an absent name is put back by removing the entry, a
  // present one is written even when its text is empty. The two function pointers let the
  // alternate name and the mapping name share this choice.
  if (p_value.present)
    p_set(p_c.document, p_c.widget, p_value.text);
  else
    p_remove(p_c.document, p_c.widget);
}

void applyCaption(const Ctx& p_c, int p_state, const Recorder::OptString& p_value) {
  // As with the names, an absent caption is removed rather than set to empty text.
  if (p_value.present)
    H::setButtonCaption(p_c.widget, p_state, p_value.text);
  else
    FPDFField_RemoveCaption(p_c.widget, p_state);
}

}  // namespace

Recorder::ChangeRecord::~ChangeRecord() = default;

// ---- The records ----

class Recorder::PartialNameChangeRecord : public ChangeRecord {
 public:
  // Plain strings are enough here, without a presence flag, because recordPartialName() refuses an
  // empty old or new name.
  QString oldName, newName;
  int kindCode() const override { return PartialName; }
  void applyNewValue(const Ctx& c) override { H::setPartialName(c.document, c.widget, newName); }
  void applyOldValue(const Ctx& c) override { H::setPartialName(c.document, c.widget, oldName); }
  void read(QDataStream& s) override {
    oldName = readString(s);
    newName = readString(s);
  }
  void write(QDataStream& s) const override {
    writeString(s, oldName);
    writeString(s, newName);
  }
};

// The name is optional on both sides, so a change from no name to some name is undone by removing
// the name again.
class Recorder::AlternateUINameChangeRecord : public ChangeRecord {
 public:
  OptString oldName, newName;
  int kindCode() const override { return AlternateUIName; }
  void applyNewValue(const Ctx& c) override {
    applyOptName(c, newName, &H::setAlternateName, &FPDFField_RemoveAlternateName);
  }
  void applyOldValue(const Ctx& c) override {
    applyOptName(c, oldName, &H::setAlternateName, &FPDFField_RemoveAlternateName);
  }
  void read(QDataStream& s) override { readOptPair(s, oldName, newName); }
  void write(QDataStream& s) const override { writeOptPair(s, oldName, newName); }
};

class Recorder::ExportMappingNameChangeRecord : public ChangeRecord {
 public:
  OptString oldName, newName;
  int kindCode() const override { return ExportMappingName; }
  void applyNewValue(const Ctx& c) override {
    applyOptName(c, newName, &H::setMappingName, &FPDFField_RemoveMappingName);
  }
  void applyOldValue(const Ctx& c) override {
    applyOptName(c, oldName, &H::setMappingName, &FPDFField_RemoveMappingName);
  }
  void read(QDataStream& s) override { readOptPair(s, oldName, newName); }
  void write(QDataStream& s) const override { writeOptPair(s, oldName, newName); }
};

// Holds both rectangles in full. They are stored as eight doubles, the old rectangle first; float
// to double and back is exact, so a round trip through the bytes changes no coordinate.
class Recorder::RectChangeRecord : public ChangeRecord {
 public:
  FS_RECTF oldRect{}, newRect{};
  int kindCode() const override { return Rect; }
  void applyNewValue(const Ctx& c) override { FPDFField_SetRect(c.widget, &newRect); }
  void applyOldValue(const Ctx& c) override { FPDFField_SetRect(c.widget, &oldRect); }
  void read(QDataStream& s) override {
    for (FS_RECTF* r : {&oldRect, &newRect}) {
      r->left = float(readDouble(s));
      r->top = float(readDouble(s));
      r->right = float(readDouble(s));
      r->bottom = float(readDouble(s));
    }
  }
  void write(QDataStream& s) const override {
    for (const FS_RECTF* r : {&oldRect, &newRect})
      s << double(r->left) << double(r->top) << double(r->right) << double(r->bottom);
  }
};

// The values take 16 bits each in the bytes, so they must lie within the range of qint16; the cast
// in write() would cut larger ones.
class Recorder::RotationChangeRecord : public ChangeRecord {
 public:
  int oldValue = 0, newValue = 0;
  int kindCode() const override { return Rotation; }
  void applyNewValue(const Ctx& c) override { FPDFField_SetRotation(c.widget, newValue); }
  void applyOldValue(const Ctx& c) override { FPDFField_SetRotation(c.widget, oldValue); }
  void read(QDataStream& s) override {
    oldValue = readShort(s);
    newValue = readShort(s);
  }
  void write(QDataStream& s) const override { s << qint16(oldValue) << qint16(newValue); }
};

// The base of the five flag records written one bit per index.
class FlagRecordBase : public Recorder::ChangeRecord {
 public:
  // recordFlag() appends to both lists together, so an index in one is also in the other. The
  // bytes hold four qint8 values: old values, old mask, new values, new mask.
  Recorder::FlagList oldList, newList;
  void applyNewValue(const Ctx& c) override {
    // Flags that are not in the list are left as they are in the document; the record doesn't
    // replace the whole flag word.
    for (const auto& entry : newList)
      set(c, entry.first, entry.second);
  }
  void applyOldValue(const Ctx& c) override {
    for (const auto& entry : oldList)
      set(c, entry.first, entry.second);
  }
  void read(QDataStream& s) override {
    oldList = readFlags<qint8>(s, false);
    newList = readFlags<qint8>(s, false);
  }
  void write(QDataStream& s) const override {
    writeFlags<qint8>(s, oldList, false);
    writeFlags<qint8>(s, newList, false);
  }

 protected:
  // Writes a single flag of the widget. The index is the one given to the record method, and its
  // meaning depends on the derived class.
  virtual void set(const Ctx& c, int p_index, bool p_value) = 0;
};

class Recorder::FieldFlagsChangeRecord : public FlagRecordBase {
 public:
  int kindCode() const override { return FieldFlags; }
  void set(const Ctx& c, int i, bool v) override { FPDFField_SetCommonFlag(c.widget, i, v); }
};

class Recorder::FieldTextFlagsChangeRecord : public FlagRecordBase {
 public:
  int kindCode() const override { return FieldTextFlags; }
  void set(const Ctx& c, int i, bool v) override {
    // Only index 0 has an effect here; an entry with another index is passed over.
    if (i == 0)
      FPDFField_SetMultilineFlag(c.widget, 0, v);
  }
};

class Recorder::TextFieldFlagsChangeRecord : public FlagRecordBase {
 public:
  int kindCode() const override { return TextFieldFlags; }
  void set(const Ctx& c, int i, bool v) override { FPDFField_SetTextFlag(c.widget, i, v); }
};

class Recorder::ChoiceFieldFlagsChangeRecord : public FlagRecordBase {
 public:
  int kindCode() const override { return ChoiceFieldFlags; }
  void set(const Ctx& c, int i, bool v) override { FPDFField_SetChoiceFlag(c.widget, i, v); }
};

class Recorder::RadioButtonFlagsChangeRecord : public FlagRecordBase {
 public:
  int kindCode() const override { return RadioButtonFlags; }
  void set(const Ctx& c, int i, bool v) override {
    // Index 1 switches the radios-in-unison flag, index 0 the no-toggle-to-off flag.
    // recordRadioButtonFlag() lets no other index in, and one read from bytes would have no
    // effect.
    if (i == 1)
      FPDFField_SetRadiosInUnison(c.widget, v);
    else if (i == 0)
      FPDFField_SetNoToggleToOff(c.widget, v);
  }
};

// Unlike the records built on FlagRecordBase, the entries hold bit masks instead of indexes, and
// they are stored in 16 bits instead of 8. That is why the flag helpers are called with true here.
class Recorder::AnnotationFlagsChangeRecord : public ChangeRecord {
 public:
  FlagList oldList, newList;
  int kindCode() const override { return AnnotationFlags; }
  void applyNewValue(const Ctx& c) override { apply(c, newList); }
  void applyOldValue(const Ctx& c) override { apply(c, oldList); }
  void read(QDataStream& s) override {
    oldList = readFlags<qint16>(s, true);
    newList = readFlags<qint16>(s, true);
  }
  void write(QDataStream& s) const override {
    writeFlags<qint16>(s, oldList, true);
    writeFlags<qint16>(s, newList, true);
  }

 private:
  static void apply(const Ctx& c, const FlagList& p_list) {
    auto* annotation = reinterpret_cast<FPDF_ZU_ANNOTATION>(c.widget);
    for (const auto& entry : p_list) {
      // The flags are read anew for each entry, so that a later entry builds on the earlier ones
      // and unrelated bits survive. Starting from 4, the entry (2, on) gives 6, and (4, off) after
      // it gives 2.
      const int flags = FPDFAnnotDict_GetFlags(annotation);
      FPDFAnnotDict_SetFlags(annotation,
                             entry.second ? (flags | entry.first) : (flags & ~entry.first));
    }
  }
};

// Changes the widget's style and, if recorded, remembers the three captions that belong to the old
// style. Applying the new value sets just the style; the captions are written back only on the way
// to the old one.
class Recorder::UIStyleChangeRecord : public ChangeRecord {
 public:
  int oldStyle = 0, newStyle = 0;
  bool captionsRecorded = false;
  OptString captions[3];
  int kindCode() const override { return UIStyle; }
  void applyNewValue(const Ctx& c) override { FPDFField_SetUIStyle(c.widget, newStyle); }
  void applyOldValue(const Ctx& c) override {
    FPDFField_SetUIStyle(c.widget, oldStyle);
    // The captions follow the style, so they are the last thing written. One recorded as absent is
    // removed. Without recorded captions the current ones are not touched.
    if (captionsRecorded)
      for (int state = 0; state < 3; ++state)
        applyCaption(c, state, captions[state]);
  }
  void read(QDataStream& s) override {
    oldStyle = readByte(s);
    // Bit 0 tells whether captions were recorded at all, bits 1 to 3 which of them are present.
    // Recorded captions for states 0 and 2 give 1 + 2 + 8 = 11, followed by two strings.
    const qint8 bits = readByte(s);
    captionsRecorded = bits & 1;
    for (int state = 0; state < 3; ++state) {
      const bool present = captionsRecorded && (bits & (2 << state));
      setOpt(captions[state], present, present ? readString(s) : QString());
    }
    // The new style stands behind the captions, so it can be read only after the right number of
    // strings has been taken.
    newStyle = readByte(s);
  }
  void write(QDataStream& s) const override {
    s << qint8(oldStyle);
    qint8 bits = captionsRecorded ? 1 : 0;
    // The byte must be complete before any string goes out, hence one loop for the bits and a
    // second one for the texts. Without recorded captions both loops do nothing and the byte is 0.
    for (int state = 0; captionsRecorded && state < 3; ++state)
      if (captions[state].present)
        bits |= qint8(2 << state);
    s << bits;
    for (int state = 0; captionsRecorded && state < 3; ++state)
      if (captions[state].present)
        writeString(s, captions[state].text);
    s << qint8(newStyle);
  }
};

// qint8 old and new.
class ByteValueRecordBase : public Recorder::ChangeRecord {
 public:
  // Shared by records whose values fit into a signed byte, -128 to 127; write() cuts anything
  // larger. The derived class adds the kind code and the call that sets the value.
  int oldValue = 0, newValue = 0;
  void applyNewValue(const Ctx& c) override { set(c, newValue); }
  void applyOldValue(const Ctx& c) override { set(c, oldValue); }
  void read(QDataStream& s) override {
    oldValue = readByte(s);
    newValue = readByte(s);
  }
  void write(QDataStream& s) const override { s << qint8(oldValue) << qint8(newValue); }

 protected:
  virtual void set(const Ctx& c, int p_value) = 0;
};

class Recorder::CheckBoxRadioButtonSimpleUICheckShapeChangeRecord : public ByteValueRecordBase {
 public:
  int kindCode() const override { return CheckShape; }
  void set(const Ctx& c, int v) override { FPDFField_SetCheckStyle(c.widget, v); }
};

class Recorder::FieldTextHorizontalAlignmentChangeRecord : public ByteValueRecordBase {
 public:
  int kindCode() const override { return Alignment; }
  void set(const Ctx& c, int v) override { FPDFField_SetAlignment(c.widget, v); }
};

// The switch is a conversion of the document's data, so undoing it runs the same call with the old
// value. Both values share a byte, old in bit 0 and new in bit 1: turning it on is stored as 2.
class Recorder::CheckBoxRadioButtonUseOptChangeRecord : public ChangeRecord {
 public:
  bool oldValue = false, newValue = false;
  int kindCode() const override { return UseOpt; }
  void applyNewValue(const Ctx& c) override {
    FPDFField_ConvertOptToOnStates(c.document, c.widget, newValue);
  }
  void applyOldValue(const Ctx& c) override {
    FPDFField_ConvertOptToOnStates(c.document, c.widget, oldValue);
  }
  void read(QDataStream& s) override {
    const qint8 bits = readByte(s);
    oldValue = bits & 1;
    newValue = bits & 2;
  }
  void write(QDataStream& s) const override { s << qint8((oldValue ? 1 : 0) | (newValue ? 2 : 0)); }
};

// Two strings, the variant carried by the kind code.
class TwoStringRecordBase : public Recorder::ChangeRecord {
 public:
  // The variant is not part of the bytes written by write(). It is folded into the kind code, and
  // createRecord() sets it again before read() runs.
  bool variant = false;
  QString oldText, newText;
  void applyNewValue(const Ctx& c) override { set(c, newText); }
  void applyOldValue(const Ctx& c) override { set(c, oldText); }
  void read(QDataStream& s) override {
    oldText = readString(s);
    newText = readString(s);
  }
  void write(QDataStream& s) const override {
    writeString(s, oldText);
    writeString(s, newText);
  }

 protected:
  virtual void set(const Ctx& c, const QString& p_text) = 0;
};

class Recorder::CheckBoxRadioButtonOptionOrExportNameChangeRecord : public TwoStringRecordBase {
 public:
  // Adding 1 must land on ExportName, because createRecord() compares the code with that name. The
  // two codes have to stay neighbours, with OptionName first.
  int kindCode() const override { return OptionName + (variant ? 1 : 0); }
  void set(const Ctx& c, const QString& t) override {
    H::setOnStateName(c.document, c.widget, t, variant);
  }
};

// One class for the value and the default value of a text field. As with the option name,
// TextDefaultValue must directly follow TextValue among the kind codes.
class Recorder::TextFieldTextChangeRecord : public TwoStringRecordBase {
 public:
  int kindCode() const override { return TextValue + (variant ? 1 : 0); }
  void set(const Ctx& c, const QString& t) override {
    if (variant)
      H::setTextDefaultValue(c.widget, t);
    else
      H::setTextValue(c.widget, t);
  }
};

// qint32 old and new.
class IntValueRecordBase : public Recorder::ChangeRecord {
 public:
  // Four bytes for each value, for records that need more than a byte. Some derived classes give
  // negative values a meaning of their own.
  int oldValue = 0, newValue = 0;
  void applyNewValue(const Ctx& c) override { set(c, newValue); }
  void applyOldValue(const Ctx& c) override { set(c, oldValue); }
  void read(QDataStream& s) override {
    oldValue = readInt(s);
    newValue = readInt(s);
  }
  void write(QDataStream& s) const override { s << qint32(oldValue) << qint32(newValue); }

 protected:
  virtual void set(const Ctx& c, int p_value) = 0;
};

// Remembers the chosen button of a group by its index instead of its handle, so the record can be
// stored as bytes and still name a button when it is read back.
class Recorder::CheckBoxRadioButtonCurrentOrDefaultOptionChangeRecord : public IntValueRecordBase {
 public:
  bool variant = false;
  int kindCode() const override { return CurrentOption + (variant ? 1 : 0); }
  void set(const Ctx& c, int v) override {
    // The index is turned into a button only now, so it must still count the group as it did when
    // the change was recorded. A negative index passes null as the button.
    FPDF_ZU_ACROFORM_FIELD kid = v >= 0 ? FPDFField_GetGroupKid(c.widget, v) : nullptr;
    if (variant)
      FPDFField_SetGroupDefaultKid(c.document, c.widget, kid);
    else
      FPDFField_SetGroupCheckedKid(c.document, c.widget, kid);
  }
};

class Recorder::TextFieldMaxLengthChangeRecord : public IntValueRecordBase {
 public:
  int kindCode() const override { return MaxLength; }
  void set(const Ctx& c, int v) override { FPDFField_SetMaxLen(c.widget, v); }
};

class Recorder::TextColorChangeRecord : public IntValueRecordBase {
 public:
  int kindCode() const override { return TextColor; }
  void set(const Ctx& c, int v) override {
    // The colour is packed into one int, high byte first: 0x336699 is passed on as 51, 102 and
    // 153. For a negative value no call is made and the current text colour stays.
    if (v >= 0)
      FPDFField_SetTextColor(c.document, c.widget, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
  }
};

// In contrast to the text colour, a negative value is passed on here: the call gets false and
// three zeros instead of a colour.
class Recorder::MKColorChangeRecord : public IntValueRecordBase {
 public:
  int which = 0;
  int kindCode() const override { return MKColor; }
  void set(const Ctx& c, int v) override {
    FPDFField_SetMKColor(c.widget, which, v >= 0, v >= 0 ? (v >> 16) & 0xff : 0,
                         v >= 0 ? (v >> 8) & 0xff : 0, v >= 0 ? v & 0xff : 0);
  }
  void read(QDataStream& s) override {
    // The selector comes before the two colours the base class handles; read() and write() must
    // both keep it in front.
    which = readByte(s);
    IntValueRecordBase::read(s);
  }
  void write(QDataStream& s) const override {
    s << qint8(which);
    IntValueRecordBase::write(s);
  }
};

// Moves a button between groups, or out of its group under a name of its own. The on-state names
// are optional; they go with the move, as the button may need another name in the other group.
class Recorder::CheckBoxRadioButtonGroupNameChangeRecord : public ChangeRecord {
 public:
  QString oldName, newName;
  bool onStatesRecorded = false;
  QString oldOnState, newOnState;
  int kindCode() const override { return GroupName; }
  // The two directions differ only in which name is the target and which on-state name is written
  // afterwards.
  void applyNewValue(const Ctx& c) override { apply(c, newName, oldName, newOnState); }
  void applyOldValue(const Ctx& c) override { apply(c, oldName, newName, oldOnState); }
  void read(QDataStream& s) override {
    oldName = readString(s);
    newName = readString(s);
    onStatesRecorded = readByte(s) & 1;
    oldOnState = onStatesRecorded ? readString(s) : QString();
    newOnState = onStatesRecorded ? readString(s) : QString();
  }
  void write(QDataStream& s) const override {
    writeString(s, oldName);
    writeString(s, newName);
    s << qint8(onStatesRecorded ? 1 : 0);
    if (onStatesRecorded) {
      writeString(s, oldOnState);
      writeString(s, newOnState);
    }
  }

 private:
  void apply(const Ctx& c,
             const QString& p_target,
             const QString& p_other,
             const QString& p_onState) {
    const int kind = FPDFField_GetType(c.widget);
    FPDF_ZU_ACROFORM_FIELD target = nullptr;
    // The search runs before the widget leaves its group, and only over groups of the widget's own
    // field type. If no group has the target name, target stays null.
    for (const H::NamedField& group : H::groupNames(c.document, kind)) {
      if (group.field && group.name == p_target) {
        // The widget's own group already carries the target name.
        target = group.name == p_other ? c.widget : group.field;
        break;
      }
    }
    // Nothing is done when the widget is already where it should be. Otherwise it must first leave
    // its group, and if that fails neither a move nor a renaming is tried.
    if (target == c.widget || !FPDFField_RemoveFromGroup(c.document, c.widget))
      return;
    // With groups "A" and "B" and the widget in "A", the target "B" moves it there; the target "C"
    // matches no group, so the detached widget is simply named "C".
    if (target) {
      FPDFField_MoveToGroup(c.document, c.widget, target);
      // Set after the move, so the name is given to the widget as a member of the new group. The
      // branch for a detached widget writes no on-state name.
      if (onStatesRecorded)
        H::setOnStateName(c.document, c.widget, p_onState, false);
    } else {
      H::setPartialName(c.document, c.widget, p_target);
    }
  }
};

// The values are floats in memory and doubles in the bytes, so they come back exactly as recorded.
// BorderWidthChangeRecord inherits this storage.
class Recorder::FieldTextFontSizeChangeRecord : public ChangeRecord {
 public:
  float oldValue = 0, newValue = 0;
  int kindCode() const override { return FontSize; }
  void applyNewValue(const Ctx& c) override {
    FPDFField_SetFontSize(c.document, c.widget, newValue);
  }
  void applyOldValue(const Ctx& c) override {
    FPDFField_SetFontSize(c.document, c.widget, oldValue);
  }
  void read(QDataStream& s) override {
    oldValue = float(readDouble(s));
    newValue = float(readDouble(s));
  }
  void write(QDataStream& s) const override { s << double(oldValue) << double(newValue); }
};

// Takes over the fields and the byte layout of the font size record. The kind code has to be
// overridden along with the two apply methods: with the inherited code the record would be read
// back as a font size.
class Recorder::BorderWidthChangeRecord : public Recorder::FieldTextFontSizeChangeRecord {
 public:
  int kindCode() const override { return BorderWidth; }
  void applyNewValue(const Ctx& c) override {
    FPDFAnnotDict_SetBorderWidth(reinterpret_cast<FPDF_ZU_ANNOTATION>(c.widget), newValue);
  }
  void applyOldValue(const Ctx& c) override {
    FPDFAnnotDict_SetBorderWidth(reinterpret_cast<FPDF_ZU_ANNOTATION>(c.widget), oldValue);
  }
};

// Holds the whole entry list before and after the change, not the single edits. The three switches
// tell which parts are written, and the same switches serve both directions.
class Recorder::ChoiceFieldAllEntriesChangeRecord : public ChangeRecord {
 public:
  Entries oldEntries, newEntries;
  bool setOptions = false, setSelection = false, setDefaults = false;
  int kindCode() const override { return ChoiceEntries; }
  void applyNewValue(const Ctx& c) override {
    H::setChoiceEntries(c.widget, newEntries, setOptions, setSelection, setDefaults);
  }
  void applyOldValue(const Ctx& c) override {
    H::setChoiceEntries(c.widget, oldEntries, setOptions, setSelection, setDefaults);
  }
  void read(QDataStream& s) override {
    // One byte carries the switches: options and defaults without the selection give 1 + 4 = 5.
    const qint8 bits = readByte(s);
    setOptions = bits & 1;
    setSelection = bits & 2;
    setDefaults = bits & 4;
    oldEntries = readEntries(s);
    newEntries = readEntries(s);
  }
  void write(QDataStream& s) const override {
    s << qint8((setOptions ? 1 : 0) | (setSelection ? 2 : 0) | (setDefaults ? 4 : 0));
    writeEntries(s, oldEntries);
    writeEntries(s, newEntries);
  }

 private:
  static Entries readEntries(QDataStream& s) {
    Entries entries;
    const qint32 count = readInt(s);
    // The status check ends the loop when the bytes run out, whatever count was read. A count of 0
    // or less gives an empty list.
    for (int i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
      // The fields go into locals first because C++ leaves the order in which call arguments are
      // evaluated open; reading them inside the constructor call could swap the text and the
      // export value.
      const qint8 bits = readByte(s);
      const QString text = readString(s);
      const QString exportValue = readString(s);
      entries.append(H::ChoiceEntry(bits & 1, bits & 2, text, exportValue));
    }
    return entries;
  }
  static void writeEntries(QDataStream& s, const Entries& p_entries) {
    s << qint32(p_entries.size());
    for (const H::ChoiceEntry& entry : p_entries) {
      s << qint8((entry.isDefault ? 1 : 0) | (entry.isSelected ? 2 : 0));
      writeString(s, entry.text);
      writeString(s, entry.exportName);
    }
  }
};

// The state, 0 to 2, is carried by the kind code and not by the bytes that follow it. The three
// caption codes must therefore be consecutive, starting with CaptionNormal.
class Recorder::CaptionChangeRecord : public ChangeRecord {
 public:
  int state = 0;
  OptString oldText, newText;
  int kindCode() const override { return CaptionNormal + state; }
  void applyNewValue(const Ctx& c) override { applyCaption(c, state, newText); }
  void applyOldValue(const Ctx& c) override { applyCaption(c, state, oldText); }
  void read(QDataStream& s) override { readOptPair(s, oldText, newText); }
  void write(QDataStream& s) const override { writeOptPair(s, oldText, newText); }
};

class Recorder::TriggerScriptChangeRecord : public ChangeRecord {
 public:
  int trigger = 0;
  QString oldScript, newScript;
  int kindCode() const override { return TriggerScript; }
  void applyNewValue(const Ctx& c) override { set(c, newScript); }
  void applyOldValue(const Ctx& c) override { set(c, oldScript); }
  void read(QDataStream& s) override {
    // The trigger is kept in the bytes because all triggers share one kind code.
    trigger = readInt(s);
    oldScript = readString(s);
    newScript = readString(s);
  }
  void write(QDataStream& s) const override {
    s << qint32(trigger);
    writeString(s, oldScript);
    writeString(s, newScript);
  }

 private:
  // The calculate trigger: a calculate script runs only for the fields in the form's
  // calculation order.
  static constexpr int kCalculate = 15;
  void set(const Ctx& c, const QString& p_script) {
    H::setTriggerScript(c.widget, trigger, p_script);
    // The widget joins the calculation order with a script and leaves it with an empty one. If the
    // old script was empty and the new one is not, redoing puts the widget in and undoing takes it
    // out again.
    if (trigger == kCalculate)
      FPDFField_SetInCalculationOrder(c.document, c.widget, !p_script.isEmpty());
  }
};

// ---- The recorder ----

ZuPDFAcroformFieldChangeRecorder::ZuPDFAcroformFieldChangeRecorder(FPDF_DOCUMENT p_document,
                                                                   FPDF_ZU_ACROFORM_FIELD p_widget)
    : m_document(p_document), m_widget(p_widget), m_context{p_document, p_widget} {}

// The inverse of kindCode(): the object made for a code must return that same code. A new record
// class needs a case here as well, or its changes can be recorded and applied but not read back
// from bytes. An unknown code gives a null pointer.
QSharedPointer<Recorder::ChangeRecord> ZuPDFAcroformFieldChangeRecorder::createRecord(int p_code) {
  switch (p_code) {
    case PartialName:
      return QSharedPointer<ChangeRecord>(new PartialNameChangeRecord);
    case AlternateUIName:
      return QSharedPointer<ChangeRecord>(new AlternateUINameChangeRecord);
    case ExportMappingName:
      return QSharedPointer<ChangeRecord>(new ExportMappingNameChangeRecord);
    case Rect:
      return QSharedPointer<ChangeRecord>(new RectChangeRecord);
    case Rotation:
      return QSharedPointer<ChangeRecord>(new RotationChangeRecord);
    case FieldFlags:
      return QSharedPointer<ChangeRecord>(new FieldFlagsChangeRecord);
    case FieldTextFlags:
      return QSharedPointer<ChangeRecord>(new FieldTextFlagsChangeRecord);
    case TextFieldFlags:
      return QSharedPointer<ChangeRecord>(new TextFieldFlagsChangeRecord);
    case ChoiceFieldFlags:
      return QSharedPointer<ChangeRecord>(new ChoiceFieldFlagsChangeRecord);
    case AnnotationFlags:
      return QSharedPointer<ChangeRecord>(new AnnotationFlagsChangeRecord);
    case RadioButtonFlags:
      return QSharedPointer<ChangeRecord>(new RadioButtonFlagsChangeRecord);
    case UIStyle:
      return QSharedPointer<ChangeRecord>(new UIStyleChangeRecord);
    case CheckShape:
      return QSharedPointer<ChangeRecord>(new CheckBoxRadioButtonSimpleUICheckShapeChangeRecord);
    case UseOpt:
      return QSharedPointer<ChangeRecord>(new CheckBoxRadioButtonUseOptChangeRecord);
    case OptionName:
    case ExportName: {
      auto* record = new CheckBoxRadioButtonOptionOrExportNameChangeRecord;
      // The variant has to be set here, since read() doesn't find it in the bytes.
      record->variant = p_code == ExportName;
      return QSharedPointer<ChangeRecord>(record);
    }
    case CurrentOption:
    case DefaultOption: {
      auto* record = new CheckBoxRadioButtonCurrentOrDefaultOptionChangeRecord;
      record->variant = p_code == DefaultOption;
      return QSharedPointer<ChangeRecord>(record);
    }
    case GroupName:
      return QSharedPointer<ChangeRecord>(new CheckBoxRadioButtonGroupNameChangeRecord);
    case Alignment:
      return QSharedPointer<ChangeRecord>(new FieldTextHorizontalAlignmentChangeRecord);
    case FontSize:
      return QSharedPointer<ChangeRecord>(new FieldTextFontSizeChangeRecord);
    case TextValue:
    case TextDefaultValue: {
      auto* record = new TextFieldTextChangeRecord;
      record->variant = p_code == TextDefaultValue;
      return QSharedPointer<ChangeRecord>(record);
    }
    case MaxLength:
      return QSharedPointer<ChangeRecord>(new TextFieldMaxLengthChangeRecord);
    case ChoiceEntries:
      return QSharedPointer<ChangeRecord>(new ChoiceFieldAllEntriesChangeRecord);
    case CaptionNormal:
    case CaptionRollover:
    case CaptionDown: {
      auto* record = new CaptionChangeRecord;
      // CaptionNormal gives state 0, CaptionRollover 1 and CaptionDown 2, the reverse of the sum
      // in CaptionChangeRecord::kindCode().
      record->state = p_code - CaptionNormal;
      return QSharedPointer<ChangeRecord>(record);
    }
    case TextColor:
      return QSharedPointer<ChangeRecord>(new TextColorChangeRecord);
    case MKColor:
      return QSharedPointer<ChangeRecord>(new MKColorChangeRecord);
    case BorderWidth:
      return QSharedPointer<ChangeRecord>(new BorderWidthChangeRecord);
    case TriggerScript:
      return QSharedPointer<ChangeRecord>(new TriggerScriptChangeRecord);
    default:
      return QSharedPointer<ChangeRecord>();
  }
}

// Returns false and records nothing if either name is empty or null, so a stored record has a
// usable name for both directions.
bool Recorder::recordPartialName(const QString& p_old, const QString& p_new) {
  if (p_old.isEmpty() || p_new.isEmpty())
    return false;
  auto* record = new PartialNameChangeRecord;
  record->oldName = p_old;
  record->newName = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

// The two flags decide whether a name counts as present, not the texts: a true flag with an empty
// text records an empty name, a false one records no name.
bool Recorder::recordAlternateName(bool p_hasOld,
                                   const QString& p_old,
                                   bool p_hasNew,
                                   const QString& p_new) {
  auto* record = new AlternateUINameChangeRecord;
  setOpt(record->oldName, p_hasOld, p_old);
  setOpt(record->newName, p_hasNew, p_new);
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordMappingName(bool p_hasOld,
                                 const QString& p_old,
                                 bool p_hasNew,
                                 const QString& p_new) {
  auto* record = new ExportMappingNameChangeRecord;
  setOpt(record->oldName, p_hasOld, p_old);
  setOpt(record->newName, p_hasNew, p_new);
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordRect(const FS_RECTF& p_old, const FS_RECTF& p_new) {
  auto* record = new RectChangeRecord;
  record->oldRect = p_old;
  record->newRect = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordRotation(int p_old, int p_new) {
  auto* record = new RotationChangeRecord;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

// Adds a flag change to the last record if merging is wanted and that record is of the same kind,
// otherwise to a new one. Only the last record is considered, so a change never moves ahead of a
// record of another kind.
template <class T>
bool Recorder::recordFlag(int p_index, bool p_old, bool p_new, bool p_merge) {
  T* last = nullptr;
  // Equal kind codes are what makes the cast valid: no two flag record classes may share a code.
  if (p_merge && !m_records.isEmpty() && m_records.last()->kindCode() == T().kindCode())
    last = static_cast<T*>(m_records.last().data());
  if (!last) {
    last = new T;
    // The list's shared pointer owns the new record from here on; the raw pointer stays valid for
    // the two appends below.
    m_records.append(QSharedPointer<ChangeRecord>(last));
  }
  last->oldList.append({p_index, p_old});
  last->newList.append({p_index, p_new});
  return true;
}

bool Recorder::recordFieldFlag(int p_index, bool p_old, bool p_new, bool p_merge) {
  return recordFlag<FieldFlagsChangeRecord>(p_index, p_old, p_new, p_merge);
}

bool Recorder::recordFieldTextFlag(int p_index, bool p_old, bool p_new, bool p_merge) {
  return recordFlag<FieldTextFlagsChangeRecord>(p_index, p_old, p_new, p_merge);
}

bool Recorder::recordTextFieldFlag(int p_index, bool p_old, bool p_new, bool p_merge) {
  return recordFlag<TextFieldFlagsChangeRecord>(p_index, p_old, p_new, p_merge);
}

bool Recorder::recordChoiceFieldFlag(int p_index, bool p_old, bool p_new, bool p_merge) {
  return recordFlag<ChoiceFieldFlagsChangeRecord>(p_index, p_old, p_new, p_merge);
}

// Takes a bit mask where the other flag methods take an index; it ends up in the same place in the
// list, and AnnotationFlagsChangeRecord treats it as a mask.
bool Recorder::recordAnnotationFlag(int p_mask, bool p_old, bool p_new, bool p_merge) {
  return recordFlag<AnnotationFlagsChangeRecord>(p_mask, p_old, p_new, p_merge);
}

bool Recorder::recordRadioButtonFlag(int p_index, bool p_old, bool p_new, bool p_merge) {
  // Other indexes are refused because RadioButtonFlagsChangeRecord::set() knows what to do with 0
  // and 1 only.
  if (p_index > 1 || p_index < 0)
    return false;
  return recordFlag<RadioButtonFlagsChangeRecord>(p_index, p_old, p_new, p_merge);
}

bool Recorder::recordUIStyle(int p_oldStyle,
                             int p_newStyle,
                             bool p_captionsRecorded,
                             bool p_hasNormal,
                             const QString& p_normal,
                             bool p_hasRollover,
                             const QString& p_rollover,
                             bool p_hasDown,
                             const QString& p_down) {
  auto* record = new UIStyleChangeRecord;
  record->oldStyle = p_oldStyle;
  record->newStyle = p_newStyle;
  record->captionsRecorded = p_captionsRecorded;
  // The captions are those of the old style. Without recorded captions the passed texts are
  // ignored and all three stay absent.
  if (p_captionsRecorded) {
    setOpt(record->captions[0], p_hasNormal, p_normal);
    setOpt(record->captions[1], p_hasRollover, p_rollover);
    setOpt(record->captions[2], p_hasDown, p_down);
  }
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordCheckStyle(int p_old, int p_new) {
  auto* record = new CheckBoxRadioButtonSimpleUICheckShapeChangeRecord;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordUseOpt(bool p_old, bool p_new) {
  auto* record = new CheckBoxRadioButtonUseOptChangeRecord;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordOnStateName(bool p_variant, const QString& p_old, const QString& p_new) {
  auto* record = new CheckBoxRadioButtonOptionOrExportNameChangeRecord;
  record->variant = p_variant;
  record->oldText = p_old;
  record->newText = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

// Turns the two buttons into group indexes. A null button is allowed and stands for no choice,
// stored as -1; without a document no index can be looked up, so nothing is recorded.
bool Recorder::recordCheckedOrDefaultKid(bool p_variant,
                                         FPDF_ZU_ACROFORM_FIELD p_oldKid,
                                         FPDF_ZU_ACROFORM_FIELD p_newKid) {
  if (!m_document)
    return false;
  int indexes[2] = {-1, -1};
  const FPDF_ZU_ACROFORM_FIELD kids[2] = {p_oldKid, p_newKid};
  // A button whose index can't be found rejects the whole change, before a record is made. With a
  // null old button and a new one at index 2, the record gets -1 and 2.
  for (int i = 0; i < 2; ++i)
    if (kids[i] && (!FPDFField_GetGroupIndex(m_document, kids[i], &indexes[i]) || indexes[i] < 0))
      return false;
  auto* record = new CheckBoxRadioButtonCurrentOrDefaultOptionChangeRecord;
  record->variant = p_variant;
  record->oldValue = indexes[0];
  record->newValue = indexes[1];
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordGroupName(const QString& p_old,
                               const QString& p_new,
                               bool p_onStatesRecorded,
                               const QString& p_oldOnState,
                               const QString& p_newOnState) {
  auto* record = new CheckBoxRadioButtonGroupNameChangeRecord;
  record->oldName = p_old;
  record->newName = p_new;
  record->onStatesRecorded = p_onStatesRecorded;
  // Names passed without the switch are dropped, so the record in memory equals the one read()
  // would rebuild from its bytes.
  record->oldOnState = p_onStatesRecorded ? p_oldOnState : QString();
  record->newOnState = p_onStatesRecorded ? p_newOnState : QString();
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordAlignment(int p_old, int p_new) {
  auto* record = new FieldTextHorizontalAlignmentChangeRecord;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordFontSize(float p_old, float p_new) {
  auto* record = new FieldTextFontSizeChangeRecord;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordMaxLength(int p_old, int p_new) {
  auto* record = new TextFieldMaxLengthChangeRecord;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordTextValue(bool p_variant, const QString& p_old, const QString& p_new) {
  auto* record = new TextFieldTextChangeRecord;
  record->variant = p_variant;
  record->oldText = p_old;
  record->newText = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

// The switches are not checked against the lists: with all three off, a record is still appended.
bool Recorder::recordChoiceEntries(const Entries& p_old,
                                   const Entries& p_new,
                                   bool p_setOptions,
                                   bool p_setSelection,
                                   bool p_setDefaults) {
  auto* record = new ChoiceFieldAllEntriesChangeRecord;
  record->oldEntries = p_old;
  record->newEntries = p_new;
  record->setOptions = p_setOptions;
  record->setSelection = p_setSelection;
  record->setDefaults = p_setDefaults;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordCaption(int p_state,
                             bool p_hasOld,
                             const QString& p_old,
                             bool p_hasNew,
                             const QString& p_new) {
  // A state outside 0 to 2 would produce a kind code outside the three caption codes, which
  // createRecord() would not turn back into this caption.
  if (p_state < 0 || p_state > 2)
    return false;
  auto* record = new CaptionChangeRecord;
  record->state = p_state;
  setOpt(record->oldText, p_hasOld, p_old);
  setOpt(record->newText, p_hasNew, p_new);
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

// Both colours are packed ints as TextColorChangeRecord::set() takes them apart; a negative value
// stands for no colour.
bool Recorder::recordTextColor(int p_old, int p_new) {
  auto* record = new TextColorChangeRecord;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

// The selector must fit into a signed byte, the width in which it is stored.
bool Recorder::recordMKColor(int p_which, int p_old, int p_new) {
  auto* record = new MKColorChangeRecord;
  record->which = p_which;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

bool Recorder::recordBorderWidth(float p_old, float p_new) {
  auto* record = new BorderWidthChangeRecord;
  record->oldValue = p_old;
  record->newValue = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

// An empty old or new script is recorded like any other; for the calculate trigger it also takes
// the widget out of the calculation order when applied.
bool Recorder::recordTriggerScript(int p_trigger, const QString& p_old, const QString& p_new) {
  auto* record = new TriggerScriptChangeRecord;
  record->trigger = p_trigger;
  record->oldScript = p_old;
  record->newScript = p_new;
  m_records.append(QSharedPointer<ChangeRecord>(record));
  return true;
}

// Last to first: a later record may depend on an earlier one (an export name written after
// the switch to export names), so the old values go back in the opposite order.
void Recorder::applyOldValues() {
  // The lock is a named object so that it lives to the end of the method and covers the whole
  // walk, not just one record.
  const ZuEngineLock lock;
  for (int i = m_records.size() - 1; i >= 0; --i)
    m_records.at(i)->applyOldValue(m_context);
}

void Recorder::applyNewValues() {
  const ZuEngineLock lock;
  // Forwards, in the order of recording, so a record finds the state that the ones before it have
  // made.
  for (const auto& record : m_records)
    record->applyNewValue(m_context);
}

// The document and the widget are not part of the bytes. A recorder that reads them back applies
// the changes to the pair given to its own constructor.
QByteArray Recorder::toByteArray() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  // Stream version and floating-point precision are not written into the bytes, so they must match
  // the settings in fromByteArray(); with another precision the doubles would have a different
  // size.
  stream.setVersion(19);
  stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
  stream << qint32(m_records.size());
  for (const auto& record : m_records) {
    // The code goes first because the reader needs it to choose the class before it can read the
    // rest.
    stream << qint32(record->kindCode());
    record->write(stream);
  }
  return bytes;
}

void Recorder::fromByteArray(const QByteArray& p_bytes) {
  // Reading replaces what was recorded before; it doesn't add to it.
  m_records.clear();
  QDataStream stream(p_bytes);
  stream.setVersion(19);
  stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
  const qint32 count = readInt(stream);
  // Stops at the first failed read, whatever the count says. Empty input fails at once and leaves
  // the recorder without records.
  for (int i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
    const qint32 code = readInt(stream);
    QSharedPointer<ChangeRecord> record = createRecord(code);
    if (!record)
      continue;
    record->read(stream);
    // A record cut off in the middle is dropped, while the complete ones before it are kept. With
    // three records announced and the bytes ending inside the third, two remain.
    if (stream.status() == QDataStream::Ok)
      m_records.append(record);
  }
}
