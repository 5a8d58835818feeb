/*
 * Reads and changes the form fields of a PDF through the engine's C interface, turning its UTF-16
 * buffers and option indices into Qt strings and lists. Text getters go through one size-then-fill
 * helper, and setters pass a temporary UTF-16 copy with its length in bytes. Functions that reach
 * the engine take ZuEngineLock first, and some call each other while holding it, so the lock must
 * let the same thread enter again. Choice lists are read into entries, compared, sorted or
 * streamed without the engine, then written back by position. Widgets are gathered page by page
 * and can be joined into groups by full name.
 */
#include "model/zupdfacroformfieldhelper.h"

#include <QHash>
#include <QRectF>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <functional>

#include "model/zupdffieldkind.h"
#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_action.h"

namespace ZuPDFAcroFormFieldHelper {

namespace {

// Takes the byte count, not the character count: 6 bytes holding A, B and a terminator become 3
// code units, then the text AB. An odd last byte is dropped by the division.
QString decode(const QByteArray& p_bytes) {
  QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(p_bytes.constData()),
                                    p_bytes.size() / 2);
  // The engine's length includes the terminator, which would otherwise stay in the QString as a
  // real character and break comparisons and lookups by name.
  while (text.endsWith(QChar(0)))
    text.chop(1);
  return text;
}

// A getter of the form (buffer, byte length) -> needed byte length.
QString readText(const std::function<unsigned long(FPDF_WCHAR*, unsigned long)>& p_get) {
  // The first call passes no buffer and only asks for the size; the second fills a buffer of that
  // size. Both must run under the caller's lock, so that the text cannot change length in between.
  // A size of 0 gives a null string.
  const unsigned long needed = p_get(nullptr, 0);
  if (needed == 0)
    return QString();
  // Zero-filled, so if the second call writes less than announced, the rest is NULs that decode()
  // cuts off.
  QByteArray buffer(int(needed), '\0');
  p_get(reinterpret_cast<FPDF_WCHAR*>(buffer.data()), needed);
  return decode(buffer);
}

// UTF-16LE without a byte-order mark; the length is in bytes.
struct Utf16 {
  // Keeps its own copy of the text, so the pointer from data() is good only while this object
  // lives. Callers therefore hold it in a named local until the engine call returns.
  explicit Utf16(const QString& p_text) : text(p_text) {}
  const FPDF_WCHAR* data() const { return reinterpret_cast<const FPDF_WCHAR*>(text.utf16()); }
  // The terminator is not counted: AB gives 4.
  unsigned long bytes() const { return static_cast<unsigned long>(text.size() * 2); }
  QString text;
};

// Stored as a 32-bit byte count followed by raw UTF-8. The count is of bytes, not characters, so a
// single é is written as length 2. Length -1 marks a null string and 0 an empty one, which keeps
// the two apart after reading.
void writeText(QDataStream& p_stream, const QString& p_text) {
  if (p_text.isNull()) {
    p_stream << qint32(-1);
    return;
  }
  const QByteArray utf8 = p_text.toUtf8();
  p_stream << qint32(utf8.size());
  if (!utf8.isEmpty())
    p_stream.writeRawData(utf8.constData(), utf8.size());
}

// The counterpart of writeText(); the two must change together, or data written earlier is read
// out of step from this text onward.
QString readStreamText(QDataStream& p_stream) {
  qint32 length = 0;
  p_stream >> length;
  if (length < 0)
    return QString();
  if (length == 0)
    return QString(QLatin1String(""));
  QByteArray bytes(length, '\0');
  p_stream.readRawData(bytes.data(), length);
  return QString::fromUtf8(bytes);
}

}  // namespace

QString partialName(FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_widget)
    return QString();
  const ZuEngineLock lock;
  return readText(
      [&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetName(p_widget, b, n); });
}

// False means there was no widget. True means only that the call was made, as no result of the
// engine is looked at; the other name and value setters below work the same way.
bool setPartialName(FPDF_DOCUMENT p_document,
                    FPDF_ZU_ACROFORM_FIELD p_widget,
                    const QString& p_text) {
  if (!p_widget)
    return false;
  const ZuEngineLock lock;
  const Utf16 text(p_text);
  FPDFField_SetName(p_document, p_widget, text.data(), text.bytes());
  return true;
}

// The name that fieldGroups() joins widgets by, whereas groupNames() goes by partialName().
QString fullName(FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_widget)
    return QString();
  const ZuEngineLock lock;
  return readText(
      [&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetFullName(p_widget, b, n); });
}

QString alternateName(FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_widget)
    return QString();
  const ZuEngineLock lock;
  return readText(
      [&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetAlternateName(p_widget, b, n); });
}

bool setAlternateName(FPDF_DOCUMENT p_document,
                      FPDF_ZU_ACROFORM_FIELD p_widget,
                      const QString& p_text) {
  if (!p_widget)
    return false;
  const ZuEngineLock lock;
  const Utf16 text(p_text);
  FPDFField_SetAlternateName(p_document, p_widget, text.data(), text.bytes());
  return true;
}

QString mappingName(FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_widget)
    return QString();
  const ZuEngineLock lock;
  return readText(
      [&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetMappingName(p_widget, b, n); });
}

bool setMappingName(FPDF_DOCUMENT p_document,
                    FPDF_ZU_ACROFORM_FIELD p_widget,
                    const QString& p_text) {
  if (!p_widget)
    return false;
  const ZuEngineLock lock;
  const Utf16 text(p_text);
  FPDFField_SetMappingName(p_document, p_widget, text.data(), text.bytes());
  return true;
}

QString textValue(FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_widget)
    return QString();
  const ZuEngineLock lock;
  return readText(
      [&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetTextValue(p_widget, b, n); });
}

bool setTextValue(FPDF_ZU_ACROFORM_FIELD p_widget, const QString& p_text) {
  if (!p_widget)
    return false;
  const ZuEngineLock lock;
  const Utf16 text(p_text);
  FPDFField_SetTextValue(p_widget, text.data(), text.bytes());
  return true;
}

QString textDefaultValue(FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_widget)
    return QString();
  const ZuEngineLock lock;
  return readText([&](FPDF_WCHAR* b, unsigned long n) {
    return FPDFField_GetTextDefaultValue(p_widget, b, n);
  });
}

bool setTextDefaultValue(FPDF_ZU_ACROFORM_FIELD p_widget, const QString& p_text) {
  if (!p_widget)
    return false;
  const ZuEngineLock lock;
  const Utf16 text(p_text);
  FPDFField_SetTextDefaultValue(p_widget, text.data(), text.bytes());
  return true;
}

// p_which selects one of the button's captions and goes to the engine unchanged;
// setButtonCaption() must be given the same number to change the text read here.
QString buttonCaption(FPDF_ZU_ACROFORM_FIELD p_widget, int p_which) {
  if (!p_widget)
    return QString();
  const ZuEngineLock lock;
  return readText([&](FPDF_WCHAR* b, unsigned long n) {
    return FPDFField_GetCaption(p_widget, p_which, b, n);
  });
}

bool setButtonCaption(FPDF_ZU_ACROFORM_FIELD p_widget, int p_which, const QString& p_text) {
  if (!p_widget)
    return false;
  const ZuEngineLock lock;
  const Utf16 text(p_text);
  FPDFField_SetCaption(p_widget, p_which, text.data(), text.bytes());
  return true;
}

// Two different texts of a check box or radio button: its export value, or the name of its on
// state. Only the export value needs the document, but a null document is refused for both.
QString onStateName(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_widget, bool p_exportValue) {
  if (!p_document || !p_widget)
    return QString();
  const ZuEngineLock lock;
  if (p_exportValue)
    return readText([&](FPDF_WCHAR* b, unsigned long n) {
      return FPDFField_GetExportValue(p_document, p_widget, b, n);
    });
  return readText(
      [&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetOnStateName(p_widget, b, n); });
}

bool setOnStateName(FPDF_DOCUMENT p_document,
                    FPDF_ZU_ACROFORM_FIELD p_widget,
                    const QString& p_text,
                    bool p_exportValue) {
  // Off is the name PDF reserves for the unchecked state, so an on state called that could not be
  // told from it. The comparison is case-sensitive. Unlike the plain text setters, this function
  // then returns the engine's own result.
  if (!p_document || !p_widget || p_text.isEmpty() || p_text == QLatin1String("Off"))
    return false;
  const ZuEngineLock lock;
  const Utf16 text(p_text);
  if (p_exportValue)
    return FPDFField_SetExportValue(p_document, p_widget, text.data(), text.bytes());
  return FPDFField_SetOnStateName(p_document, p_widget, text.data(), text.bytes());
}

// Null both when there is no widget and when the trigger has no action.
QString triggerScript(FPDF_ZU_ACROFORM_FIELD p_widget, int p_trigger) {
  if (!p_widget)
    return QString();
  const ZuEngineLock lock;
  FPDF_ACTION action = FPDFField_GetAAction(p_widget, p_trigger);
  if (!action)
    return QString();
  return readText([&](FPDF_WCHAR* b, unsigned long n) {
    return FPDFAction_GetJavaScript(action, reinterpret_cast<void*>(b), n);
  });
}

bool setTriggerScript(FPDF_ZU_ACROFORM_FIELD p_widget, int p_trigger, const QString& p_script) {
  if (!p_widget)
    return false;
  const ZuEngineLock lock;
  // An empty script removes the whole action rather than leaving one with an empty script, and
  // counts as success even if there was none.
  if (p_script.isEmpty()) {
    FPDFField_RemoveAAction(p_widget, p_trigger);
    return true;
  }
  FPDF_ACTION action = FPDFField_GetAAction(p_widget, p_trigger);
  // An existing action is reused and only its script replaced. Creating one reports just success
  // or failure, so the action has to be fetched again before the script can be set.
  if (!action) {
    if (!FPDFField_CreateAAction(p_widget, p_trigger))
      return false;
    action = FPDFField_GetAAction(p_widget, p_trigger);
  }
  if (!action)
    return false;
  const Utf16 text(p_script);
  return FPDFAction_SetJavaScript(action, text.data(), text.bytes());
}

// The entries come in the engine's option order, so an entry's position is its option index.
// setChoiceEntries() depends on that when it writes marks without rewriting the options.
QList<ChoiceEntry> choiceEntries(FPDF_ZU_ACROFORM_FIELD p_field) {
  QList<ChoiceEntry> entries;
  if (!p_field)
    return entries;
  const ZuEngineLock lock;
  // Asked once for the field and handed to each selection test below, so all options are judged by
  // the same rule.
  const int byValue = FPDFField_IsSelectionByValue(p_field);
  const int count = FPDFField_GetOptionCount(p_field);
  for (int i = 0; i < count; ++i) {
    const QString exportName = readText([&](FPDF_WCHAR* b, unsigned long n) {
      return FPDFField_GetOptionExportValue(p_field, i, b, n);
    });
    const QString text = readText(
        [&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetOptionLabel(p_field, i, b, n); });
    entries.append(ChoiceEntry(!!FPDFField_IsOptionDefault(p_field, i),
                               !!FPDFField_IsOptionSelected(p_field, i, byValue), text,
                               exportName));
  }
  return entries;
}

// Each flag chooses one part to write. With p_writeOptions false, p_entries must still be in the
// field's own option order, because the marks are written as positions. Writing the options can
// switch the other two flags on.
void setChoiceEntries(FPDF_ZU_ACROFORM_FIELD p_field,
                      const QList<ChoiceEntry>& p_entries,
                      bool p_writeOptions,
                      bool p_writeSelection,
                      bool p_writeDefaults) {
  if (!p_field)
    return;
  const ZuEngineLock lock;
  if (p_writeOptions) {
    // The value and the default name options by export name or text, so new options rewrite
    // every value that named one of the old or that names one of the new. A value that names
    // no option (typed into an editable combo box) is left alone.
    const QList<ChoiceEntry> before = choiceEntries(p_field);
    const auto anyMark = [](const QList<ChoiceEntry>& p_list, bool p_selected) {
      return std::any_of(p_list.begin(), p_list.end(), [&](const ChoiceEntry& p_entry) {
        return p_selected ? p_entry.isSelected : p_entry.isDefault;
      });
    };
    p_writeSelection = p_writeSelection || anyMark(before, true) || anyMark(p_entries, true);
    p_writeDefaults = p_writeDefaults || anyMark(before, false) || anyMark(p_entries, false);
    FPDFField_RemoveOptions(p_field);
    for (const ChoiceEntry& entry : p_entries) {
      const Utf16 text(entry.text), exportName(entry.exportName);
      // Without an export name a null pointer is passed, not an empty text, so that the option is
      // added with its text alone.
      if (entry.exportName.isEmpty())
        FPDFField_AddOption(p_field, text.data(), text.bytes(), nullptr, 0);
      else
        FPDFField_AddOption(p_field, text.data(), text.bytes(), exportName.data(),
                            exportName.bytes());
    }
  }
  // Turns marks into option indices: entries marked no, yes, yes give 1 and 2. The options must
  // already be in place here, as the indices count the new list.
  auto indices = [&](bool p_selected) {
    QVector<int> list;
    for (int i = 0; i < p_entries.size(); ++i)
      if (p_selected ? p_entries[i].isSelected : p_entries[i].isDefault)
        list.append(i);
    return list;
  };
  if (p_writeSelection) {
    const QVector<int> list = indices(true);
    FPDFField_SetSelectedOptions(p_field, list.size(), list.constData());
  }
  if (p_writeDefaults) {
    const QVector<int> list = indices(false);
    FPDFField_SetDefaultOptions(p_field, list.size(), list.constData());
  }
}

// Reads flags, text and export name in the order writeChoiceEntry() writes them.
void readChoiceEntry(ChoiceEntry& p_entry, QDataStream& p_stream) {
  qint8 flags = 0;
  p_stream >> flags;
  p_entry.isDefault = flags & 1;
  p_entry.isSelected = flags & 2;
  p_entry.text = readStreamText(p_stream);
  p_entry.exportName = readStreamText(p_stream);
}

void writeChoiceEntry(const ChoiceEntry& p_entry, QDataStream& p_stream) {
  // Bit 0 is the default mark and bit 1 the selected mark, so an entry with both is stored as 3.
  p_stream << qint8((p_entry.isDefault ? 1 : 0) | (p_entry.isSelected ? 2 : 0));
  writeText(p_stream, p_entry.text);
  writeText(p_stream, p_entry.exportName);
}

// The two marks are thinned out independently, so the default and the selected entry may differ.
// Example: entries marked default, selected, both end as default, selected, none.
void keepFirstDefaultAndSelected(QList<ChoiceEntry>& p_entries) {
  bool seenDefault = false, seenSelected = false;
  for (ChoiceEntry& entry : p_entries) {
    if (entry.isDefault) {
      if (seenDefault)
        entry.isDefault = false;
      seenDefault = true;
    }
  }
  for (ChoiceEntry& entry : p_entries) {
    if (entry.isSelected) {
      if (seenSelected)
        entry.isSelected = false;
      seenSelected = true;
    }
  }
}

// Compares code units, not by language or number: Z comes before a, and 10 before 9. Entries with
// equal text keep their order. Marks move along with their entries, so positions found before
// sorting no longer hold, and the options must be written again along with them.
void sortChoiceEntries(QList<ChoiceEntry>& p_entries) {
  std::stable_sort(p_entries.begin(), p_entries.end(),
                   [](const ChoiceEntry& a, const ChoiceEntry& b) { return a.text < b.text; });
}

// Compares position by position, so the same entries in another order count as different. Marks
// are ignored. This and the two functions below divide an entry as the three write flags of
// setChoiceEntries() do.
bool sameEntryTexts(const QList<ChoiceEntry>& p_a, const QList<ChoiceEntry>& p_b) {
  if (p_a.size() != p_b.size())
    return false;
  for (int i = 0; i < p_a.size(); ++i)
    if (p_a[i].text != p_b[i].text || p_a[i].exportName != p_b[i].exportName)
      return false;
  return true;
}

// Looks only at which positions are marked, not at the texts there; lists of different length
// never match.
bool sameDefaultMarks(const QList<ChoiceEntry>& p_a, const QList<ChoiceEntry>& p_b) {
  if (p_a.size() != p_b.size())
    return false;
  for (int i = 0; i < p_a.size(); ++i)
    if (p_a[i].isDefault != p_b[i].isDefault)
      return false;
  return true;
}

bool sameSelectedMarks(const QList<ChoiceEntry>& p_a, const QList<ChoiceEntry>& p_b) {
  if (p_a.size() != p_b.size())
    return false;
  for (int i = 0; i < p_a.size(); ++i)
    if (p_a[i].isSelected != p_b[i].isSelected)
      return false;
  return true;
}

// Lists widgets by ascending page, and within a page in the engine's order. Pages without widgets,
// or for which the engine reports an error as a negative count, add nothing.
QList<WidgetRef> allWidgets(FPDF_DOCUMENT p_document, int p_pageCount) {
  QList<WidgetRef> widgets;
  if (!p_document)
    return widgets;
  const ZuEngineLock lock;
  for (int page = 0; page < p_pageCount; ++page) {
    const int count = FPDFDoc_GetPageWidgets(p_document, page, nullptr, 0);
    if (count <= 0)
      continue;
    QVector<FPDF_ZU_ACROFORM_FIELD> list(count);
    // The call returns a count that may exceed the buffer, so it is capped at the size allocated;
    // reading by the returned count alone could run past the list.
    const int filled =
        std::min(count, FPDFDoc_GetPageWidgets(p_document, page, list.data(), count));
    for (int i = 0; i < filled; ++i)
      widgets.append(WidgetRef{list[i], page});
  }
  return widgets;
}

// Joins widgets sharing a full name into one group, in order of first appearance. Example:
// addr.zip on pages 0 and 2 gives one group with two widgets and page index 0. Widgets without a
// name are left out. The groups are created with new and nothing here deletes them, so the caller
// takes ownership.
QList<FieldGroup*> fieldGroups(FPDF_DOCUMENT p_document, int p_pageCount) {
  QList<FieldGroup*> groups;
  // Maps a full name to its index in groups. The indices hold only until the sort at the end,
  // which is why no lookup comes after it.
  QHash<QString, int> positions;
  const ZuEngineLock lock;
  for (const WidgetRef& ref : allWidgets(p_document, p_pageCount)) {
    const QString name = fullName(ref.widget);
    if (name.isEmpty())
      continue;
    auto it = positions.constFind(name);
    if (it != positions.constEnd()) {
      groups[*it]->widgets.append(ref);
      continue;
    }
    auto* group = new FieldGroup;
    group->fullName = name;
    // The short name is what follows the last dot: addr.home.zip gives zip, and a name without a
    // dot is used whole.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    group->name = dot >= 0 ? name.mid(dot + 1) : name;
    group->widgets.append(ref);
    group->pageIndex = ref.pageIndex;
    positions.insert(name, groups.size());
    groups.append(group);
  }
  std::stable_sort(groups.begin(), groups.end(), [](const FieldGroup* a, const FieldGroup* b) {
    return a->pageIndex < b->pageIndex;
  });
  return groups;
}

// p_kind is compared directly with the engine's field type, so it must be the engine's number;
// kinds other than check box and radio button give an empty list.
QList<NamedField> groupNames(FPDF_DOCUMENT p_document, int p_kind) {
  QList<NamedField> names;
  if (!p_document || !ZuPDFFieldKinds::isCheckOrRadio(ZuPDFFieldKinds::fromNumber(p_kind)))
    return names;
  const ZuEngineLock lock;
  const int count = FPDFForm_GetFields(p_document, nullptr, 0);
  if (count <= 0)
    return names;
  QVector<FPDF_ZU_ACROFORM_FIELD> fields(count);
  const int filled = std::min(count, FPDFForm_GetFields(p_document, fields.data(), count));
  QSet<QString> taken;
  for (int i = 0; i < filled; ++i) {
    if (FPDFField_GetType(fields[i]) != p_kind)
      continue;
    const QString name = partialName(fields[i]);
    // When several fields of the kind share a partial name, the first one stands for it and the
    // others are skipped.
    if (name.isEmpty() || taken.contains(name))
      continue;
    taken.insert(name);
    names.append(NamedField{name, fields[i]});
  }
  return names;
}

QList<FPDF_ZU_ACROFORM_FIELD> groupKids(FPDF_ZU_ACROFORM_FIELD p_widget) {
  QList<FPDF_ZU_ACROFORM_FIELD> kids;
  if (!p_widget)
    return kids;
  const ZuEngineLock lock;
  int count = 0;
  if (!FPDFField_GetGroupKidCount(p_widget, &count))
    return kids;
  // Null kids are skipped, so a position in the result need not be the kid's index in the engine.
  for (int i = 0; i < count; ++i)
    if (FPDF_ZU_ACROFORM_FIELD kid = FPDFField_GetGroupKid(p_widget, i))
      kids.append(kid);
  return kids;
}

void refreshAppearance(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_document || !p_widget)
    return;
  const ZuEngineLock lock;
  // A widget with UI style 0 keeps the appearance it has; regenerating would replace it.
  if (FPDFField_GetUIStyle(p_widget) == 0)
    return;
  FPDFField_RegenerateAP(p_document, p_widget, 0);
}

// The point must be in the same page coordinates as the widget rectangles, with y growing upwards.
// Where widgets overlap, the first in the engine's order wins.
FPDF_ZU_ACROFORM_FIELD widgetAt(FPDF_DOCUMENT p_document, int p_pageIndex, const QPointF& p_point) {
  if (!p_document || p_pageIndex < 0)
    return nullptr;
  const ZuEngineLock lock;
  const int count = FPDFDoc_GetPageWidgets(p_document, p_pageIndex, nullptr, 0);
  if (count <= 0)
    return nullptr;
  QVector<FPDF_ZU_ACROFORM_FIELD> list(count);
  const int filled =
      std::min(count, FPDFDoc_GetPageWidgets(p_document, p_pageIndex, list.data(), count));
  for (int i = 0; i < filled; ++i) {
    FS_RECTF r;
    if (!FPDFField_GetRect(list[i], &r))
      continue;
    // QRectF expects y to grow downwards, so bottom is passed as its top edge. Left 10, bottom 20,
    // right 110, top 40 gives a rectangle at 10, 20 of size 100 by 20, which contains 50, 30.
    // normalized() handles rectangles stored with swapped corners, whose negative size would
    // otherwise remain.
    const QRectF rect = QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)).normalized();
    if (rect.contains(p_point))
      return list[i];
  }
  return nullptr;
}

}  // namespace ZuPDFAcroFormFieldHelper
