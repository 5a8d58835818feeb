// Helpers shared by the form-field calls.

#ifndef PDF_ANNOT_ZU_FIELD_INTERNAL_H_
#define PDF_ANNOT_ZU_FIELD_INTERNAL_H_

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fxcrt/widestring.h"
#include "pdf/annot/engine/zu_field_tree.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "pdf/doc/zu_handles.h"

inline CPDF_Dictionary* ZuFieldDict(FPDF_ZU_ACROFORM_FIELD field) {
  return ZuDictFromHandle(field);
}

inline FPDF_ZU_ACROFORM_FIELD ZuFieldHandle(CPDF_Dictionary* dict) {
  return ZuHandleFromDict<FPDF_ZU_ACROFORM_FIELD>(dict);
}

// The widget behind |field| when it passes the widget test, else null.
inline CPDF_Dictionary* ZuWidgetDict(FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Dictionary* dict = ZuFieldDict(field);
  return ZuFieldIsWidget(dict) ? dict : nullptr;
}

// The widget when it also is of a kind in [low, high].
inline CPDF_Dictionary* ZuWidgetOfKind(FPDF_ZU_ACROFORM_FIELD field, int low, int high) {
  CPDF_Dictionary* dict = ZuWidgetDict(field);
  if (!dict)
    return nullptr;
  const int kind = ZuFieldKindOf(dict);
  return kind >= low && kind <= high ? dict : nullptr;
}

// The AcroForm and its Fields; false when either is missing.
bool ZuFormFields(CPDF_Document* doc, CPDF_Dictionary** form, CPDF_Array** fields);

// True for documents the field calls refuse (XFA forms).
bool ZuIsXfaForm(FPDF_DOCUMENT document);

// The dictionary's Parent when it is a dictionary.
CPDF_Dictionary* ZuFieldParent(CPDF_Dictionary* dict);

// Index of the reference to |dict|'s object number in |array|; -1 when absent or when
// |dict| is direct.
int ZuFindRefIndex(CPDF_Document* doc, const CPDF_Array* array, const CPDF_Dictionary* dict);

// |base| when no dictionary entry of |array| has it as T, else base1, base2, ...
ByteString ZuMakeUniqueFieldName(const CPDF_Array* array, const ByteString& base);

// Copy-out of text as UTF-16LE; 0 for |present| false.
unsigned long ZuCopyText(bool present,
                         const WideString& text,
                         FPDF_WCHAR* buffer,
                         unsigned long buflen);

// The text of a string, name or stream object.
WideString ZuObjectText(const CPDF_Object* object);

// A new indirect stream with no data and an empty dictionary of its own.
CPDF_Stream* ZuNewEmptyStream(CPDF_Document* doc);

// The group of a kid widget: the widget has no T, its Parent has T and Kids.
CPDF_Dictionary* ZuGroupOf(CPDF_Dictionary* widget);

#endif  // PDF_ANNOT_ZU_FIELD_INTERNAL_H_
