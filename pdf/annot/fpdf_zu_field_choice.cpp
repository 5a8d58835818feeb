// The options of combo and list boxes, their selection and their defaults.

#include <algorithm>
#include <utility>
#include <vector>

#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/zu_field_internal.h"
#include "pdf/doc/zu_text.h"

namespace {

const uint32_t kChoiceFlags[] = {0x40000, 0x80000, 0x200000, 0x400000, 0x4000000};

CPDF_Dictionary* ChoiceWidget(FPDF_ZU_ACROFORM_FIELD field) {
  return ZuWidgetOfKind(field, kZuFieldComboBox, kZuFieldListBox);
}

const CPDF_Array* InheritedArray(const CPDF_Dictionary* dict, const char* key) {
  const CPDF_Object* value = ZuFieldInherited(dict, key);
  return value ? value->AsArray() : nullptr;
}

WideString Label(const CPDF_Array* opt, size_t index) {
  const CPDF_Object* entry = opt && index < opt->size() ? opt->GetDirectObjectAt(index) : nullptr;
  if (!entry)
    return WideString();
  if (const CPDF_Array* pair = entry->AsArray())
    return pair->size() >= 2 ? pair->GetUnicodeTextAt(1) : WideString();
  return entry->IsString() ? entry->GetUnicodeText() : WideString();
}

WideString ExportValue(const CPDF_Array* opt, size_t index) {
  const CPDF_Object* entry = opt && index < opt->size() ? opt->GetDirectObjectAt(index) : nullptr;
  const CPDF_Array* pair = entry ? entry->AsArray() : nullptr;
  return pair && !pair->IsEmpty() ? pair->GetUnicodeTextAt(0) : WideString();
}

// The value that names the option in V, DV and the export: its export name, else its text.
WideString WriteValue(const CPDF_Array* opt, size_t index) {
  const WideString value = ExportValue(opt, index);
  return value.IsEmpty() ? Label(opt, index) : value;
}

WideString MatchValue(const CPDF_Array* opt, size_t index) {
  return WriteValue(opt, index);
}

bool MultiSelect(const CPDF_Dictionary* dict) {
  return ZuFieldFlags(dict) & kZuFfMultiSelect;
}

// The entries of V or DV that count: all of an array under MultiSelect, else its first.
std::vector<WideString> CountedValues(const CPDF_Dictionary* dict, const char* key, bool all) {
  std::vector<WideString> values;
  const CPDF_Object* value = ZuFieldInherited(dict, key);
  if (!value)
    return values;
  if (value->IsString()) {
    values.push_back(value->GetUnicodeText());
  } else if (const CPDF_Array* array = value->AsArray()) {
    const size_t n = all || MultiSelect(dict) ? array->size() : std::min<size_t>(array->size(), 1);
    for (size_t i = 0; i < n; ++i) {
      const CPDF_Object* entry = array->GetDirectObjectAt(i);
      if (entry && entry->IsString())
        values.push_back(entry->GetUnicodeText());
    }
  }
  return values;
}

bool SelectedByValue(const CPDF_Dictionary* dict, int index, const char* key) {
  const CPDF_Array* opt = InheritedArray(dict, "Opt");
  if (index < 0 || !opt || static_cast<size_t>(index) >= opt->size())
    return false;
  const WideString match = MatchValue(opt, index);
  if (match.IsEmpty())
    return false;
  for (const WideString& value : CountedValues(dict, key, false)) {
    if (value == match)
      return true;
  }
  return false;
}

// Sorted (index, write value) pairs of the given indices that have a write value.
std::vector<std::pair<int, WideString>> Pairs(const CPDF_Array* opt,
                                              int count,
                                              const int* indices) {
  std::vector<std::pair<int, WideString>> pairs;
  for (int i = 0; i < count; ++i) {
    const int index = indices[i];
    if (index < 0 || !opt || static_cast<size_t>(index) >= opt->size())
      continue;
    WideString value = WriteValue(opt, index);
    if (!value.IsEmpty())
      pairs.emplace_back(index, std::move(value));
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return pairs;
}

void WriteValues(CPDF_Dictionary* target,
                 const char* key,
                 const std::vector<std::pair<int, WideString>>& pairs) {
  if (pairs.size() == 1) {
    target->SetNewFor<CPDF_String>(key, pairs[0].second.AsStringView());
    return;
  }
  CPDF_Array* array = target->SetNewFor<CPDF_Array>(key);
  for (const auto& pair : pairs)
    array->AppendNew<CPDF_String>(pair.second.AsStringView());
}

// Writes |key| (V or DV) from the options at |indices|, and I beside V.
FPDF_BOOL WriteSelection(FPDF_ZU_ACROFORM_FIELD field,
                         int count,
                         const int* indices,
                         const char* key,
                         bool with_indices) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  if (!widget || count < 0 || (count && !indices))
    return 0;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, true, key);
  if (!target)
    return 0;
  const auto pairs = Pairs(InheritedArray(widget, "Opt"), count, indices);
  if (pairs.empty()) {
    if (with_indices)
      target->RemoveFor("I");
    target->RemoveFor(key);
    return 1;
  }
  CPDF_Array* selected = with_indices ? target->SetNewFor<CPDF_Array>("I") : nullptr;
  WriteValues(target, key, pairs);
  for (const auto& pair : pairs) {
    if (selected)
      selected->AppendNew<CPDF_Number>(pair.first);
  }
  return 1;
}

}  // namespace

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetOptionCount(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  const CPDF_Array* opt = widget ? InheritedArray(widget, "Opt") : nullptr;
  return opt ? static_cast<int>(opt->size()) : 0;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetOptionLabel(FPDF_ZU_ACROFORM_FIELD field,
                                                                 int index,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  if (!widget || index < 0)
    return 0;
  return ZuCopyText(true, Label(InheritedArray(widget, "Opt"), index), buffer, buflen);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetOptionExportValue(FPDF_ZU_ACROFORM_FIELD field,
                                                                       int index,
                                                                       FPDF_WCHAR* buffer,
                                                                       unsigned long buflen) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  if (!widget || index < 0)
    return 0;
  return ZuCopyText(true, ExportValue(InheritedArray(widget, "Opt"), index), buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsSelectionByValue(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  if (!widget)
    return 1;
  const CPDF_Array* opt = InheritedArray(widget, "Opt");
  const CPDF_Object* value = ZuFieldInherited(widget, "V");
  const CPDF_Array* selected = InheritedArray(widget, "I");
  if (!opt || opt->IsEmpty() || !value || !(value->IsString() || value->IsArray()) || !selected ||
      selected->IsEmpty()) {
    return 1;
  }
  const std::vector<WideString> values = CountedValues(widget, "V", true);
  for (size_t i = 0; i < selected->size(); ++i) {
    const CPDF_Number* number = ToNumber(selected->GetDirectObjectAt(i));
    if (!number || !number->IsInteger())
      continue;
    const int index = number->GetInteger();
    const WideString match = index >= 0 && static_cast<size_t>(index) < opt->size()
                                 ? MatchValue(opt, index)
                                 : WideString();
    if (match.IsEmpty() || std::find(values.begin(), values.end(), match) == values.end())
      return 1;
  }
  return 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsOptionSelected(FPDF_ZU_ACROFORM_FIELD field,
                                                               int index,
                                                               int by_value) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  if (!widget || index < 0)
    return 0;
  if (by_value)
    return SelectedByValue(widget, index, "V");
  const CPDF_Array* selected = InheritedArray(widget, "I");
  if (!selected)
    return 0;
  const size_t n = MultiSelect(widget) ? selected->size() : std::min<size_t>(selected->size(), 1);
  for (size_t i = 0; i < n; ++i) {
    const CPDF_Number* number = ToNumber(selected->GetDirectObjectAt(i));
    if (number && number->IsInteger() && number->GetInteger() == index)
      return 1;
  }
  return 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsOptionDefault(FPDF_ZU_ACROFORM_FIELD field,
                                                              int index) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  return widget && SelectedByValue(widget, index, "DV");
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetSelectedOptions(FPDF_ZU_ACROFORM_FIELD field,
                                                                 int count,
                                                                 const int* indices) {
  return WriteSelection(field, count, indices, "V", true);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetDefaultOptions(FPDF_ZU_ACROFORM_FIELD field,
                                                                int count,
                                                                const int* indices) {
  return WriteSelection(field, count, indices, "DV", false);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveOptions(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  CPDF_Dictionary* target = widget ? ZuFindFieldDict(widget, true, "Opt") : nullptr;
  if (!target)
    return 0;
  target->RemoveFor("Opt");
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_AddOption(FPDF_ZU_ACROFORM_FIELD field,
                                                        const FPDF_WCHAR* label,
                                                        unsigned long label_length,
                                                        const FPDF_WCHAR* export_value,
                                                        unsigned long export_length) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  if (!widget || !label || !label_length)
    return 0;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, true, "Opt");
  if (!target)
    return 0;
  CPDF_Array* opt = target->GetArrayFor("Opt");
  if (!opt)
    opt = target->SetNewFor<CPDF_Array>("Opt");
  const WideString text = ZuWideFromUtf16LE(label, label_length);
  // An option without an export name is its text alone, as other readers expect.
  if (export_value && export_length >= sizeof(FPDF_WCHAR) &&
      !ZuWideFromUtf16LE(export_value, export_length).IsEmpty()) {
    CPDF_Array* pair = opt->AppendNew<CPDF_Array>();
    pair->AppendNew<CPDF_String>(ZuWideFromUtf16LE(export_value, export_length).AsStringView());
    pair->AppendNew<CPDF_String>(text.AsStringView());
  } else {
    opt->AppendNew<CPDF_String>(text.AsStringView());
  }
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetChoiceFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index,
                                                            int* value) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  if (!widget || !value || index < 0 || index > 4)
    return 0;
  *value = (ZuFieldFlags(widget) & kChoiceFlags[index]) ? 1 : 0;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetChoiceFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index,
                                                            int on) {
  CPDF_Dictionary* widget = ChoiceWidget(field);
  if (!widget || index < 0 || index > 4)
    return 0;
  const uint32_t flags = ZuFieldFlags(widget);
  return FPDFField_SetFlags(field,
                            on ? (flags | kChoiceFlags[index]) : (flags & ~kChoiceFlags[index]));
}
