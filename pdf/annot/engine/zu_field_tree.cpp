/*
 * Answers questions about form fields whose entries may sit on a widget or on an ancestor reached
 * through Parent. The integer, flag, kind and style queries all rest on one bounded climb, in
 * which the nearest value hides those above it. The search for the dictionary with T climbs
 * separately, since it can also remove a key on its way.
 */
#include "pdf/annot/engine/zu_field_tree.h"

#include "core/fpdfapi/parser/cpdf_number.h"

const char kZuUIStyleKey[] = "ZUPDF_UIStyle";

namespace {

CPDF_Dictionary* ParentOf(const CPDF_Dictionary* dict) {
  CPDF_Object* parent = const_cast<CPDF_Dictionary*>(dict)->GetDirectObjectFor("Parent");
  return parent ? parent->AsDictionary() : nullptr;
}

}  // namespace

CPDF_Object* ZuFieldInherited(const CPDF_Dictionary* dict, const ByteString& key) {
  const CPDF_Dictionary* level = dict;
  // The limit also ends the climb when a malformed Parent chain loops back on itself.
  for (int depth = 0; level && depth < kZuFieldMaxDepth; ++depth) {
    CPDF_Object* value = const_cast<CPDF_Dictionary*>(level)->GetDirectObjectFor(key);
    if (value)
      return value;
    level = ParentOf(level);
  }
  return nullptr;
}

bool ZuFieldInheritedInteger(const CPDF_Dictionary* dict, const ByteString& key, int* out) {
  const CPDF_Object* value = ZuFieldInherited(dict, key);
  const CPDF_Number* number = value ? value->AsNumber() : nullptr;
  // A nearer value of the wrong type isn't skipped: a real Ff on the widget hides an integer Ff on
  // its parent, and |out| stays untouched.
  if (!number || !number->IsInteger())
    return false;
  *out = number->GetInteger();
  return true;
}

uint32_t ZuFieldFlags(const CPDF_Dictionary* dict) {
  int flags = 0;
  return ZuFieldInheritedInteger(dict, "Ff", &flags) ? static_cast<uint32_t>(flags) : 0;
}

int ZuFieldKindOf(const CPDF_Dictionary* dict) {
  if (!dict)
    return kZuFieldNone;
  const CPDF_Object* type = ZuFieldInherited(dict, "FT");
  if (!type || !type->IsName())
    return kZuFieldNone;
  const ByteString ft = type->GetString();
  const uint32_t flags = ZuFieldFlags(dict);
  if (ft == "Btn") {
    // Push button wins when both bits are set: 0x18000 gives kZuFieldPushButton, not radio.
    if (flags & kZuFfPushButton)
      return kZuFieldPushButton;
    return (flags & kZuFfRadio) ? kZuFieldRadioButton : kZuFieldCheckBox;
  }
  if (ft == "Ch")
    return (flags & kZuFfCombo) ? kZuFieldComboBox : kZuFieldListBox;
  if (ft == "Tx")
    return kZuFieldText;
  if (ft == "Sig")
    return kZuFieldSignature;
  return kZuFieldNone;
}

bool ZuFieldIsWidget(const CPDF_Dictionary* dict) {
  return dict && dict->GetNameFor("Type") == "Annot" && dict->GetNameFor("Subtype") == "Widget";
}

CPDF_Dictionary* ZuFindFieldDict(CPDF_Dictionary* widget,
                                 bool include_widget,
                                 const ByteString& clear_key) {
  if (!widget)
    return nullptr;
  CPDF_Dictionary* level = include_widget ? widget : ParentOf(widget);
  // Starting at 1 counts the skipped widget, so both starts reach the same last ancestor, the
  // 32nd.
  for (int depth = include_widget ? 0 : 1; level && depth < kZuFieldMaxDepth; ++depth) {
    if (level->KeyExist("T"))
      return level;
    // Removal happens during the climb, so dictionaries may have changed even when the result is
    // null.
    if (!clear_key.IsEmpty())
      level->RemoveFor(clear_key);
    level = ParentOf(level);
  }
  return nullptr;
}

bool ZuFieldHasStyledUI(const CPDF_Dictionary* dict) {
  int style = 0;
  return ZuFieldInheritedInteger(dict, kZuUIStyleKey, &style) && style == 1;
}
