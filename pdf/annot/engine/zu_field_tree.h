// The form-field tree as the field calls and the engine's form widgets read it: inherited
// entries, field kinds, the widget test and the field dictionary a setter writes into.

#ifndef PDF_ANNOT_ENGINE_ZU_FIELD_TREE_H_
#define PDF_ANNOT_ENGINE_ZU_FIELD_TREE_H_

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fxcrt/bytestring.h"

// Inherited lookups visit the dictionary and at most this many dictionaries in all.
constexpr int kZuFieldMaxDepth = 33;

// Field kinds.
enum ZuFieldKind {
  kZuFieldNone = 0,
  kZuFieldPushButton = 1,
  kZuFieldCheckBox = 2,
  kZuFieldRadioButton = 3,
  kZuFieldComboBox = 4,
  kZuFieldListBox = 5,
  kZuFieldText = 6,
  kZuFieldSignature = 7,
};

// Field flags the layer reads itself.
constexpr uint32_t kZuFfNoToggleToOff = 0x4000;
constexpr uint32_t kZuFfRadio = 0x8000;
constexpr uint32_t kZuFfPushButton = 0x10000;
constexpr uint32_t kZuFfCombo = 0x20000;
constexpr uint32_t kZuFfMultiSelect = 0x200000;

extern const char kZuUIStyleKey[];  // "ZUPDF_UIStyle"

// The direct value of |key| on |dict| or its nearest ancestor along Parent that has it;
// null when missing within kZuFieldMaxDepth dictionaries.
CPDF_Object* ZuFieldInherited(const CPDF_Dictionary* dict, const ByteString& key);

// The inherited value when it is an integer (a real number or other type counts as
// missing).
bool ZuFieldInheritedInteger(const CPDF_Dictionary* dict, const ByteString& key, int* out);

// The inherited Ff, 0 when missing or not an integer.
uint32_t ZuFieldFlags(const CPDF_Dictionary* dict);

// Kind 0 to 7 from the inherited FT and Ff.
int ZuFieldKindOf(const CPDF_Dictionary* dict);

// Type is Annot and Subtype is Widget.
bool ZuFieldIsWidget(const CPDF_Dictionary* dict);

// The nearest dictionary of the Parent chain that has T, starting at |widget| itself or
// at its parent; |clear_key| (when not empty) is removed from every dictionary without T
// passed on the way (the widget's own entry stays when the walk starts at the parent).
// Null when the chain has no T.
CPDF_Dictionary* ZuFindFieldDict(CPDF_Dictionary* widget,
                                 bool include_widget,
                                 const ByteString& clear_key);

// The inherited ZUPDF_UIStyle is the integer 1.
bool ZuFieldHasStyledUI(const CPDF_Dictionary* dict);

#endif  // PDF_ANNOT_ENGINE_ZU_FIELD_TREE_H_
