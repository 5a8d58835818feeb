// Form-field properties: flags, names, UI style, captions, check glyphs, geometry,
// alignment and the values of text fields.

#include <cmath>
#include <set>

#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfapi/parser/fpdf_parser_decode.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/zu_field_internal.h"
#include "pdf/doc/zu_text.h"

namespace {

const uint32_t kCommonFlags[] = {0x1, 0x2, 0x4};
const uint32_t kTextFlags[] = {0x1000, 0x2000, 0x100000, 0x400000, 0x800000, 0x1000000, 0x2000000};
constexpr uint32_t kMultiline = 0x1000;
constexpr uint32_t kRadiosInUnison = 0x2000000;
const char* const kCaptionKeys[] = {"CA", "RC", "AC"};
const char kCheckGlyphs[] = {0, '4', 'l', '8', 'u', 'n', 'H'};

FPDF_BOOL GetBit(CPDF_Dictionary* dict, uint32_t bit, int* value) {
  if (!dict || !value)
    return 0;
  *value = (ZuFieldFlags(dict) & bit) ? 1 : 0;
  return 1;
}

uint32_t WithBit(uint32_t flags, uint32_t bit, int on) {
  return on ? (flags | bit) : (flags & ~bit);
}

// Writes |flags| as Ff of the field dictionary found from the widget or its parent.
FPDF_BOOL WriteFlags(CPDF_Dictionary* widget, bool include_widget, uint32_t flags) {
  CPDF_Dictionary* field = ZuFindFieldDict(widget, include_widget, "Ff");
  if (!field)
    return 0;
  field->SetNewFor<CPDF_Number>("Ff", static_cast<int>(flags));
  return 1;
}

unsigned long InheritedText(CPDF_Dictionary* dict,
                            const char* key,
                            FPDF_WCHAR* buffer,
                            unsigned long buflen) {
  const CPDF_Object* value = dict ? ZuFieldInherited(dict, key) : nullptr;
  if (!value || !value->IsString())
    return 0;
  return ZuCopyText(true, value->GetUnicodeText(), buffer, buflen);
}

bool HasInheritedString(CPDF_Dictionary* dict, const char* key) {
  const CPDF_Object* value = dict ? ZuFieldInherited(dict, key) : nullptr;
  return value && value->IsString();
}

// Reduces an angle to a multiple of 90 in (-360, 360) with the sign of the angle.
int ReduceAngle(int angle) {
  return (angle / 90 * 90) % 360;
}

FPDF_BOOL SetOptionalName(FPDF_DOCUMENT document,
                          FPDF_ZU_ACROFORM_FIELD field,
                          const char* key,
                          const FPDF_WCHAR* text,
                          unsigned long length) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!doc || !widget || !ZuFormFields(doc, nullptr, nullptr))
    return 0;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, true, key);
  if (!target)
    return 0;
  const WideString value = ZuWideFromUtf16LE(text, length);
  const CPDF_Object* current = target->GetDirectObjectFor(key);
  if (!current || !current->IsString() || current->GetUnicodeText() != value)
    target->SetNewFor<CPDF_String>(key, value.AsStringView());
  return 1;
}

FPDF_BOOL RemoveOptionalName(FPDF_DOCUMENT document,
                             FPDF_ZU_ACROFORM_FIELD field,
                             const char* key) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!doc || !widget || !ZuFormFields(doc, nullptr, nullptr))
    return 0;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, true, key);
  if (!target)
    return 0;
  target->RemoveFor(key);
  return 1;
}

CPDF_Dictionary* ButtonWidget(FPDF_ZU_ACROFORM_FIELD field, int index) {
  if (index < 0 || index > 2)
    return nullptr;
  return ZuWidgetOfKind(field, kZuFieldPushButton, kZuFieldRadioButton);
}

FPDF_BOOL SetTextEntry(FPDF_ZU_ACROFORM_FIELD field,
                       const char* key,
                       const FPDF_WCHAR* text,
                       unsigned long length) {
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldText, kZuFieldText);
  CPDF_Dictionary* target = widget ? ZuFindFieldDict(widget, true, key) : nullptr;
  if (!target)
    return 0;
  const WideString value = ZuWideFromUtf16LE(text, length);
  CPDF_Object* own = target->GetObjectFor(key);
  if (own && own->IsStream()) {
    CPDF_Stream* stream = own->AsStream();
    stream->SetDataAndRemoveFilter(PDF_EncodeText(value.AsStringView()).raw_span());
    stream->GetDict()->RemoveFor("DecodeParms");
  } else if (own && own->IsString()) {
    own->SetString(PDF_EncodeText(value.AsStringView()));
  } else {
    target->SetNewFor<CPDF_String>(key, value.AsStringView());
  }
  return 1;
}

unsigned long GetTextEntry(FPDF_ZU_ACROFORM_FIELD field,
                           const char* key,
                           FPDF_WCHAR* buffer,
                           unsigned long buflen) {
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldText, kZuFieldText);
  if (!widget)
    return 0;
  return ZuCopyText(true, ZuObjectText(ZuFieldInherited(widget, key)), buffer, buflen);
}

}  // namespace

// Flags --------------------------------------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetFlags(FPDF_ZU_ACROFORM_FIELD field,
                                                       unsigned int* value) {
  CPDF_Dictionary* dict = ZuFieldDict(field);
  if (!dict || !value)
    return 0;
  *value = ZuFieldFlags(dict);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetFlags(FPDF_ZU_ACROFORM_FIELD field,
                                                       unsigned int value) {
  CPDF_Dictionary* dict = ZuFieldDict(field);
  return dict ? WriteFlags(dict, true, value) : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetCommonFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index,
                                                            int* value) {
  if (index < 0 || index > 2)
    return 0;
  return GetBit(ZuWidgetDict(field), kCommonFlags[index], value);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetCommonFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index,
                                                            int on) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || index < 0 || index > 2)
    return 0;
  return WriteFlags(widget, true, WithBit(ZuFieldFlags(widget), kCommonFlags[index], on));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetTextFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                          int index,
                                                          int* value) {
  if (index < 0 || index > 6)
    return 0;
  return GetBit(ZuWidgetOfKind(field, kZuFieldText, kZuFieldText), kTextFlags[index], value);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetTextFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                          int index,
                                                          int on) {
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldText, kZuFieldText);
  if (!widget || index < 0 || index > 6)
    return 0;
  return WriteFlags(widget, true, WithBit(ZuFieldFlags(widget), kTextFlags[index], on));
}

static FPDF_BOOL SetRadioBit(FPDF_ZU_ACROFORM_FIELD field, uint32_t bit, int on) {
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldRadioButton, kZuFieldRadioButton);
  CPDF_Dictionary* target = widget ? ZuFindFieldDict(widget, false, "Ff") : nullptr;
  if (!target)
    return 0;
  target->SetNewFor<CPDF_Number>("Ff", static_cast<int>(WithBit(ZuFieldFlags(target), bit, on)));
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetNoToggleToOff(FPDF_ZU_ACROFORM_FIELD field,
                                                               int* value) {
  return GetBit(ZuWidgetOfKind(field, kZuFieldRadioButton, kZuFieldRadioButton), kZuFfNoToggleToOff,
                value);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetNoToggleToOff(FPDF_ZU_ACROFORM_FIELD field,
                                                               int on) {
  return SetRadioBit(field, kZuFfNoToggleToOff, on);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetRadiosInUnison(FPDF_ZU_ACROFORM_FIELD field,
                                                                int* value) {
  return GetBit(ZuWidgetOfKind(field, kZuFieldRadioButton, kZuFieldRadioButton), kRadiosInUnison,
                value);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetRadiosInUnison(FPDF_ZU_ACROFORM_FIELD field,
                                                                int on) {
  return SetRadioBit(field, kRadiosInUnison, on);
}

static CPDF_Dictionary* MultilineWidget(FPDF_ZU_ACROFORM_FIELD field, int option) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  const int kind = ZuFieldKindOf(widget);
  if (!widget || option != 0 || !(kind == kZuFieldText || (kind >= 1 && kind <= 3)))
    return nullptr;
  return widget;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetMultilineFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                               int option,
                                                               int* value) {
  return GetBit(MultilineWidget(field, option), kMultiline, value);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetMultilineFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                               int option,
                                                               int on) {
  CPDF_Dictionary* widget = MultilineWidget(field, option);
  if (!widget)
    return 0;
  const int kind = ZuFieldKindOf(widget);
  const bool from_parent = kind == kZuFieldCheckBox || kind == kZuFieldRadioButton;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, !from_parent, "Ff");
  if (!target)
    return 0;
  target->SetNewFor<CPDF_Number>("Ff",
                                 static_cast<int>(WithBit(ZuFieldFlags(target), kMultiline, on)));
  return 1;
}

// Names --------------------------------------------------------------------------------------

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetName(FPDF_ZU_ACROFORM_FIELD field,
                                                          FPDF_WCHAR* buffer,
                                                          unsigned long buflen) {
  return InheritedText(ZuFieldDict(field), "T", buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasAlternateName(FPDF_ZU_ACROFORM_FIELD field) {
  return HasInheritedString(ZuFieldDict(field), "TU");
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetAlternateName(FPDF_ZU_ACROFORM_FIELD field,
                                                                   FPDF_WCHAR* buffer,
                                                                   unsigned long buflen) {
  return InheritedText(ZuFieldDict(field), "TU", buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasMappingName(FPDF_ZU_ACROFORM_FIELD field) {
  return HasInheritedString(ZuFieldDict(field), "TM");
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetMappingName(FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen) {
  return InheritedText(ZuFieldDict(field), "TM", buffer, buflen);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetFullName(FPDF_ZU_ACROFORM_FIELD field,
                                                              FPDF_WCHAR* buffer,
                                                              unsigned long buflen) {
  CPDF_Dictionary* dict = ZuFieldDict(field);
  if (!dict)
    return 0;
  WideString full;
  std::set<const CPDF_Dictionary*> visited;
  for (CPDF_Dictionary* level = dict; level && visited.insert(level).second;
       level = ZuFieldParent(level)) {
    const CPDF_Object* name = level->GetDirectObjectFor("T");
    if (!name || !name->IsString())
      continue;
    const WideString part = name->GetUnicodeText();
    if (part.IsEmpty())
      continue;
    full = full.IsEmpty() ? part : part + L"." + full;
  }
  return ZuCopyText(true, full, buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetName(FPDF_DOCUMENT document,
                                                      FPDF_ZU_ACROFORM_FIELD field,
                                                      const FPDF_WCHAR* text,
                                                      unsigned long length) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  CPDF_Array* fields = nullptr;
  if (!text || !doc || !widget || !ZuFormFields(doc, nullptr, &fields))
    return 0;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, true, ByteString());
  if (!target)
    return 0;
  CPDF_Dictionary* parent = ZuFieldParent(target);
  const CPDF_Array* siblings = parent ? parent->GetArrayFor("Kids") : fields;
  if (!siblings)
    return 0;
  const WideString wanted = ZuWideFromUtf16LE(text, length);
  if (target->GetUnicodeTextFor("T") == wanted)
    return 1;
  WideString candidate = wanted;
  for (int counter = 1;; ++counter) {
    bool clash = false;
    for (size_t i = 0; i < siblings->size() && !clash; ++i) {
      const CPDF_Dictionary* sibling = siblings->GetDictAt(i);
      clash = sibling && sibling->KeyExist("T") && sibling->GetUnicodeTextFor("T") == candidate;
    }
    if (!clash)
      break;
    candidate = wanted + WideString::Format(L"%d", counter);
  }
  target->SetNewFor<CPDF_String>("T", candidate.AsStringView());
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetAlternateName(FPDF_DOCUMENT document,
                                                               FPDF_ZU_ACROFORM_FIELD field,
                                                               const FPDF_WCHAR* text,
                                                               unsigned long length) {
  return SetOptionalName(document, field, "TU", text, length);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveAlternateName(FPDF_DOCUMENT document,
                                                                  FPDF_ZU_ACROFORM_FIELD field) {
  return RemoveOptionalName(document, field, "TU");
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetMappingName(FPDF_DOCUMENT document,
                                                             FPDF_ZU_ACROFORM_FIELD field,
                                                             const FPDF_WCHAR* text,
                                                             unsigned long length) {
  return SetOptionalName(document, field, "TM", text, length);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveMappingName(FPDF_DOCUMENT document,
                                                                FPDF_ZU_ACROFORM_FIELD field) {
  return RemoveOptionalName(document, field, "TM");
}

// UI style, captions, check glyphs ---------------------------------------------------------

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetUIStyle(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  int style = -1;
  if (!widget || !ZuFieldInheritedInteger(widget, kZuUIStyleKey, &style))
    return -1;
  return style;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetUIStyleChecked(FPDF_ZU_ACROFORM_FIELD field) {
  return FPDFField_GetUIStyle(field);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetUIStyle(FPDF_ZU_ACROFORM_FIELD field, int style) {
  if (!field)
    return 0;
  if (FPDFField_GetUIStyle(field) == style)
    return 1;
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  CPDF_Dictionary* target = widget ? ZuFindFieldDict(widget, true, kZuUIStyleKey) : nullptr;
  if (!target)
    return 0;
  if (static_cast<unsigned>(style) > 1) {
    target->RemoveFor(kZuUIStyleKey);
    return 1;
  }
  target->SetNewFor<CPDF_Number>(kZuUIStyleKey, style);
  const int kind = ZuFieldKindOf(widget);
  CPDF_Dictionary* mk = widget->GetDictFor("MK");
  if (mk && (kind == kZuFieldCheckBox || kind == kZuFieldRadioButton)) {
    for (const char* key : kCaptionKeys)
      mk->RemoveFor(key);
  }
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasCaption(FPDF_ZU_ACROFORM_FIELD field, int index) {
  CPDF_Dictionary* widget = ButtonWidget(field, index);
  CPDF_Dictionary* mk = widget ? widget->GetDictFor("MK") : nullptr;
  return mk && mk->KeyExist(kCaptionKeys[index]);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetCaption(FPDF_ZU_ACROFORM_FIELD field,
                                                             int index,
                                                             FPDF_WCHAR* buffer,
                                                             unsigned long buflen) {
  if (!FPDFField_HasCaption(field, index))
    return 0;
  return ZuCopyText(true,
                    ZuFieldDict(field)->GetDictFor("MK")->GetUnicodeTextFor(kCaptionKeys[index]),
                    buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetCaption(FPDF_ZU_ACROFORM_FIELD field,
                                                         int index,
                                                         const FPDF_WCHAR* text,
                                                         unsigned long length) {
  CPDF_Dictionary* widget = ButtonWidget(field, index);
  if (!widget)
    return 0;
  CPDF_Dictionary* mk = widget->GetDictFor("MK");
  if (!mk)
    mk = widget->SetNewFor<CPDF_Dictionary>("MK");
  mk->SetNewFor<CPDF_String>(kCaptionKeys[index], ZuWideFromUtf16LE(text, length).AsStringView());
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveCaption(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index) {
  CPDF_Dictionary* widget = ButtonWidget(field, index);
  if (!widget)
    return 0;
  if (CPDF_Dictionary* mk = widget->GetDictFor("MK"))
    mk->RemoveFor(kCaptionKeys[index]);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetCheckStyle(FPDF_ZU_ACROFORM_FIELD field) {
  if (FPDFField_GetUIStyle(field) != 0)
    return -1;
  if (!FPDFField_HasCaption(field, 0))
    return 0;
  const WideString caption = ZuFieldDict(field)->GetDictFor("MK")->GetUnicodeTextFor("CA");
  if (caption.IsEmpty())
    return 0;
  for (int style = 1; style <= 6; ++style) {
    if (caption[0] == static_cast<wchar_t>(kCheckGlyphs[style]))
      return style;
  }
  return 0;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFField_SetCheckStyle(FPDF_ZU_ACROFORM_FIELD field, int style) {
  if (!field || style == -1)
    return 0;
  if (FPDFField_GetUIStyle(field) != 0)
    return -1;
  if (style >= 1 && style <= 6) {
    const FPDF_WCHAR glyph = static_cast<FPDF_WCHAR>(kCheckGlyphs[style]);
    FPDFField_SetCaption(field, 0, &glyph, 2);
  } else {
    FPDFField_RemoveCaption(field, 0);
  }
  return 1;
}

// Geometry, alignment, text values ------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetRect(FPDF_ZU_ACROFORM_FIELD field,
                                                      FS_RECTF* rect) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  const CPDF_Array* array = widget ? widget->GetArrayFor("Rect") : nullptr;
  if (!array || !rect)
    return 0;
  *rect = {0, 0, 0, 0};
  if (array->size() == 4) {
    rect->left = array->GetNumberAt(0);
    rect->bottom = array->GetNumberAt(1);
    rect->right = array->GetNumberAt(2);
    rect->top = array->GetNumberAt(3);
  }
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetRect(FPDF_ZU_ACROFORM_FIELD field,
                                                      const FS_RECTF* rect) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || !rect)
    return 0;
  CPDF_Array* array = widget->SetNewFor<CPDF_Array>("Rect");
  array->AppendNew<CPDF_Number>(rect->left);
  array->AppendNew<CPDF_Number>(rect->bottom);
  array->AppendNew<CPDF_Number>(rect->right);
  array->AppendNew<CPDF_Number>(rect->top);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetRotation(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  const CPDF_Dictionary* mk = widget ? widget->GetDictFor("MK") : nullptr;
  if (!mk || !mk->KeyExist("R"))
    return 0;
  const int angle = ReduceAngle(mk->GetIntegerFor("R"));
  return angle < 0 ? 0 : angle;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetRotation(FPDF_ZU_ACROFORM_FIELD field, int angle) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  const int reduced = ReduceAngle(angle);
  if (!widget || reduced < 0)
    return 0;
  CPDF_Dictionary* mk = widget->GetDictFor("MK");
  if (!mk)
    mk = widget->SetNewFor<CPDF_Dictionary>("MK");
  mk->SetNewFor<CPDF_Number>("R", reduced);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetAlignment(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* dict = ZuFieldDict(field);
  const int kind = ZuFieldKindOf(dict);
  if (kind < kZuFieldPushButton || kind > kZuFieldText)
    return 0;
  int q = -1;
  if (ZuFieldIsWidget(dict) && ZuFieldInheritedInteger(dict, "Q", &q) && q >= 0 && q <= 2)
    return q;
  return kind == kZuFieldPushButton ? 1 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetAlignment(FPDF_ZU_ACROFORM_FIELD field, int q) {
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldPushButton, kZuFieldText);
  if (!widget || static_cast<unsigned>(q) > 2)
    return 0;
  const int kind = ZuFieldKindOf(widget);
  const bool from_parent = kind == kZuFieldCheckBox || kind == kZuFieldRadioButton;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, !from_parent, "Q");
  if (!target)
    return 0;
  target->SetNewFor<CPDF_Number>("Q", q);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetMaxLen(FPDF_ZU_ACROFORM_FIELD field, int* value) {
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldText, kZuFieldText);
  if (!widget || !value)
    return 0;
  int max_len = 0;
  *value = ZuFieldInheritedInteger(widget, "MaxLen", &max_len) ? max_len : 0;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetMaxLen(FPDF_ZU_ACROFORM_FIELD field, int value) {
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldText, kZuFieldText);
  CPDF_Dictionary* target = widget ? ZuFindFieldDict(widget, true, "MaxLen") : nullptr;
  if (!target)
    return 0;
  target->SetNewFor<CPDF_Number>("MaxLen", value < 0 ? 0 : value);
  return 1;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetTextValue(FPDF_ZU_ACROFORM_FIELD field,
                                                               FPDF_WCHAR* buffer,
                                                               unsigned long buflen) {
  return GetTextEntry(field, "V", buffer, buflen);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetTextDefaultValue(FPDF_ZU_ACROFORM_FIELD field,
                                                                      FPDF_WCHAR* buffer,
                                                                      unsigned long buflen) {
  return GetTextEntry(field, "DV", buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetTextValue(FPDF_ZU_ACROFORM_FIELD field,
                                                           const FPDF_WCHAR* text,
                                                           unsigned long length) {
  return SetTextEntry(field, "V", text, length);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetTextDefaultValue(FPDF_ZU_ACROFORM_FIELD field,
                                                                  const FPDF_WCHAR* text,
                                                                  unsigned long length) {
  return SetTextEntry(field, "DV", text, length);
}
