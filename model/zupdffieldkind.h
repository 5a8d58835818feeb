#pragma once

// The kinds of form fields. The numbers are the engine's field types (FPDFField_GetType) and
// what the form-field tools, reports and undo records pass on, so they never change.
enum class ZuPDFFieldKind : int {
  Unknown = 0,
  PushButton = 1,
  CheckBox = 2,
  RadioButton = 3,
  ComboBox = 4,
  ListBox = 5,
  TextField = 6,
  Signature = 7,
};

namespace ZuPDFFieldKinds {

constexpr int number(ZuPDFFieldKind p_kind) {
  return static_cast<int>(p_kind);
}
// The kind of an engine field type; Unknown for a type no kind has.
constexpr ZuPDFFieldKind fromNumber(int p_number) {
  return p_number >= number(ZuPDFFieldKind::PushButton) &&
                 p_number <= number(ZuPDFFieldKind::Signature)
             ? static_cast<ZuPDFFieldKind>(p_number)
             : ZuPDFFieldKind::Unknown;
}
// Check boxes and radio buttons: the fields of on states and groups.
constexpr bool isCheckOrRadio(ZuPDFFieldKind p_kind) {
  return p_kind == ZuPDFFieldKind::CheckBox || p_kind == ZuPDFFieldKind::RadioButton;
}
// Combo and list boxes: the fields of entries.
constexpr bool isChoice(ZuPDFFieldKind p_kind) {
  return p_kind == ZuPDFFieldKind::ComboBox || p_kind == ZuPDFFieldKind::ListBox;
}

}  // namespace ZuPDFFieldKinds
