/*
 * Finds or creates small dictionaries nested in an annotation or outline item, and reads or writes
 * integers in a dictionary. Each lookup export turns its handle into a CPDF_Dictionary and its key
 * into a ByteString, then lets GetMark() or GetOrCreateMark() walk from the object through the
 * marks container to the entry. The dictionary handle that comes back can be passed on to the two
 * integer functions. No state is held here; changes live in the dictionaries themselves.
 */
#include "pdf/annot/fpdf_zu_annot_marks.h"

#include <math.h>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "pdf/doc/zu_handles.h"

namespace {

constexpr char kMarks[] = "XXZUPDF_Marks";

template <typename Handle>
CPDF_Dictionary* Dict(Handle handle) {
  return ZuDictFromHandle(handle);
}

FPDF_DICTIONARY Handle(CPDF_Dictionary* dict) {
  return ZuHandleFromDict<FPDF_DICTIONARY>(dict);
}

// A value of another type gives null just like a missing one; a caller that needs the difference
// must test KeyExist().
CPDF_Dictionary* DirectDictFor(CPDF_Dictionary* dict, const ByteString& key) {
  CPDF_Object* value = dict->GetDirectObjectFor(key);
  return value ? value->AsDictionary() : nullptr;
}

CPDF_Dictionary* GetMark(CPDF_Dictionary* dict, const ByteString& key) {
  if (!dict || key.IsEmpty())
    return nullptr;
  CPDF_Dictionary* marks = DirectDictFor(dict, kMarks);
  return marks ? DirectDictFor(marks, key) : nullptr;
}

CPDF_Dictionary* GetOrCreateMark(CPDF_Dictionary* dict, const ByteString& key) {
  if (!dict || key.IsEmpty())
    return nullptr;
  CPDF_Dictionary* marks = DirectDictFor(dict, kMarks);
  if (!marks)
    marks = dict->SetNewFor<CPDF_Dictionary>(kMarks);
  // Testing for the key, not for a dictionary, keeps an entry of another type from being
  // overwritten: a number under |key| gives null here instead of reaching SetNewFor().
  if (marks->KeyExist(key))
    return DirectDictFor(marks, key);
  return marks->SetNewFor<CPDF_Dictionary>(key);
}

// The explicit length lets a key hold zero bytes; a null |key| becomes an empty string, which
// GetMark() and GetOrCreateMark() reject.
ByteString KeyOf(const char* key, unsigned long length) {
  return key ? ByteString(key, length) : ByteString();
}

}  // namespace

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFAnnotDict_GetIdMark(FPDF_ZU_ANNOTATION dict,
                                                                  const char* key,
                                                                  unsigned long length) {
  return Handle(GetMark(Dict(dict), KeyOf(key, length)));
}

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFAnnotDict_GetIdMarkByName(FPDF_ZU_ANNOTATION dict,
                                                                        FPDF_BYTESTRING key) {
  return Handle(GetMark(Dict(dict), key ? ByteString(key) : ByteString()));
}

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFAnnotDict_GetOrCreateIdMarks(FPDF_ZU_ANNOTATION dict,
                                                                           const char* key,
                                                                           unsigned long length) {
  return Handle(GetOrCreateMark(Dict(dict), KeyOf(key, length)));
}

FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV
FPDFAnnotDict_GetOrCreateIdMarkByName(FPDF_ZU_ANNOTATION dict, FPDF_BYTESTRING key) {
  return Handle(GetOrCreateMark(Dict(dict), key ? ByteString(key) : ByteString()));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDict_GetIntegerValue(FPDF_DICTIONARY dict,
                                                             FPDF_BYTESTRING key,
                                                             int* value) {
  CPDF_Dictionary* d = Dict(dict);
  if (!d || !key || !value)
    return 0;
  const CPDF_Number* number = ToNumber(d->GetObjectFor(key));
  if (!number)
    return 0;
  // Integers skip the float path below, since a float has only 24 significant bits: 16777217 would
  // come back as 16777216.
  if (number->IsInteger()) {
    *value = number->GetInteger();
    return 1;
  }
  const float real = number->GetNumber();
  // Casting a float outside the int range is undefined; 2147483648.0f is 2^31, one above the
  // largest int. On refusal |*value| stays untouched.
  if (!isfinite(real) || real >= 2147483648.0f || real <= -2147483649.0f)
    return 0;
  *value = static_cast<int>(real);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDict_SetIntegerValue(FPDF_DICTIONARY dict,
                                                             FPDF_BYTESTRING key,
                                                             int value) {
  CPDF_Dictionary* d = Dict(dict);
  if (!d || !key)
    return 0;
  d->SetNewFor<CPDF_Number>(key, value);
  return 1;
}
