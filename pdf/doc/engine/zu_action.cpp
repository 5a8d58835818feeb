// The action model of the PDF layer on the engine's CPDF_Action, CPDF_AAction and
// CPDF_Dest: kinds, destinations, field lists, "Next" chains and the switched-off backups.

#include "pdf/doc/engine/zu_action.h"

#include <set>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_null.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfdoc/cpdf_aaction.h"
#include "core/fpdfdoc/cpdf_action.h"
#include "core/fpdfdoc/cpdf_dest.h"
#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fpdfdoc/cpdf_interactiveform.h"
#include "public/fpdf_doc.h"

namespace {

// "S" of the raw kinds 1 to 18, in the order of CPDF_Action::Type.
const char* const kKindNames[] = {
    "GoTo",       "GoToR",      "GoToE",       "Launch",    "Thread",     "URI",
    "Sound",      "Movie",      "Hide",        "Named",     "SubmitForm", "ResetForm",
    "ImportData", "JavaScript", "SetOCGState", "Rendition", "Trans",      "GoTo3DView"};
// GetRawType turns a table index into a type by adding one, so a type added without its name must
// stop the build.
static_assert(sizeof(kKindNames) / sizeof(kKindNames[0]) ==
                  static_cast<size_t>(CPDF_Action::Type::kLast),
              "one name per raw kind");

// Fit modes 1 to 8 and how many parameters each writes.
const char* const kFitModes[] = {"",     "XYZ",  "Fit",   "FitH", "FitV",
                                 "FitR", "FitB", "FitBH", "FitBV"};
// Indexed directly by mode. Entry 0 is a filler, because ZuWriteDestination rejects modes below 1.
constexpr int kFitModeParams[] = {0, 3, 0, 1, 1, 4, 0, 1, 1};

// Keys of the additional-action triggers, by CPDF_AAction::AActionType.
const char* const kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI", "O",
                                    "C", "K", "F", "V", "C",  "WC", "WS", "DS", "WP", "DP"};
// Upper bound for GetKey. "C" appears at both 11 and 15, so those two trigger types address the
// same entry of whichever dictionary they are used on.
constexpr int kTriggerCount = sizeof(kTriggerKeys) / sizeof(kTriggerKeys[0]);

// Clears the top bit of each byte and keeps the length, so 0xE9 is stored as 0x69. Bytes above
// 0x7f are altered, not escaped or dropped.
ByteString SevenBit(ByteStringView bytes) {
  ByteString out;
  for (size_t i = 0; i < bytes.GetLength(); ++i)
    out += static_cast<char>(bytes[i] & 0x7f);
  return out;
}

// Gates the readers GetTargetType and GetNamedDest. The setters use the wider TakesDest, which
// also admits the embedded kind.
bool IsGoToKind(CPDF_Action::Type type) {
  return type == CPDF_Action::Type::kGoTo || type == CPDF_Action::Type::kGoToR;
}

// The kinds whose "D" the destination setters write: go-to, remote and embedded go-to.
bool TakesDest(CPDF_Action::Type type) {
  return IsGoToKind(type) || type == CPDF_Action::Type::kGoToE;
}

// The "Fields" array of a reset-form or submit-form action from caller handles.
bool FieldListValid(bool has_fields,
                    CPDF_Dictionary* const* fields,
                    int count,
                    const int* by_name) {
  // The arrays matter only when there is something to read from them. Callers test this before
  // Reset, so a refused call leaves the old action intact.
  return !has_fields || count <= 0 || (fields && by_name);
}

// Replaces any earlier list. A count of zero or less still leaves an empty "Fields" array, which
// GetFieldList reports as a present list, unlike a missing key. Null fields and fields without a
// full name are skipped, so the array may be shorter than |count|.
void WriteFieldList(CPDF_Document* doc,
                    CPDF_Dictionary* action,
                    CPDF_Dictionary* const* fields,
                    int count,
                    const int* by_name) {
  CPDF_Array* list = action->SetNewFor<CPDF_Array>("Fields");
  for (int i = 0; i < count; ++i) {
    CPDF_Dictionary* field = fields[i];
    if (!field)
      continue;
    if (by_name[i]) {
      WideString name = CPDF_FormField::GetFullNameForDict(field);
      if (!name.IsEmpty())
        list->AppendNew<CPDF_String>(name.AsStringView());
    } else if (field->GetObjNum()) {
      // A reference needs an object number; a field dictionary stored directly has number 0 and is
      // left out.
      list->AppendNew<CPDF_Reference>(doc, field->GetObjNum());
    }
  }
}

bool IsWidget(const CPDF_Dictionary* dict) {
  return dict && dict->GetNameFor("Type") == "Annot" && dict->GetNameFor("Subtype") == "Widget";
}

}  // namespace

bool ZuIsNamedDest(const CPDF_Object* dest) {
  return dest && (dest->IsName() || dest->IsString());
}

WideString ZuNamedDestText(const CPDF_Object* dest) {
  if (!dest)
    return WideString();
  if (dest->IsName())
    return WideString::FromUTF8(dest->GetString().AsStringView());
  if (dest->IsString())
    return dest->GetUnicodeText();
  return WideString();
}

void ZuClearDictionary(CPDF_Dictionary* dict) {
  // GetKeys returns a separate list of keys, so removing entries does not disturb the loop.
  for (const ByteString& key : dict->GetKeys())
    dict->RemoveFor(key);
}

bool ZuWriteDestination(CPDF_Document* doc,
                        CPDF_Dictionary* dict,
                        const ByteString& key,
                        int page_index,
                        int mode,
                        int declared_count,
                        const int* has_value,
                        const float* values,
                        bool page_as_number) {
  if (!doc || !dict)
    return false;
  CPDF_Dictionary* page = nullptr;
  // An index past the last page is not an error: in a document of 10 pages, index 12 leaves |page|
  // null and is written below as the number 12.
  if (page_index >= 0 && page_index < doc->GetPageCount())
    page = doc->GetPageDictionary(page_index);
  if (!page && page_index < 0)
    return false;
  // The last check before |dict| changes, so a failure keeps the old entry. Both arrays are
  // required even for modes without parameters, such as Fit, while a declared count above the need
  // is accepted and the surplus ignored.
  if (mode < 1 || mode > 8 || declared_count < kFitModeParams[mode] || !has_value || !values)
    return false;
  CPDF_Array* dest = dict->SetNewFor<CPDF_Array>(key);
  if (page && page->GetObjNum() && !page_as_number)
    dest->AppendNew<CPDF_Reference>(doc, page->GetObjNum());
  else
    dest->AppendNew<CPDF_Number>(page_index);
  dest->AppendNew<CPDF_Name>(kFitModes[mode]);
  for (int i = 0; i < kFitModeParams[mode]; ++i) {
    // Parameters are identified by position, so an unset one needs a null in its place. XYZ with
    // only its third value set to 2 ends as null null 2.
    if (has_value[i])
      dest->AppendNew<CPDF_Number>(values[i]);
    else
      dest->AppendNew<CPDF_Null>();
  }
  return true;
}

// --- CPDF_Action ----------------------------------------------------------------------

CPDF_Dictionary* CPDF_Action::GetMutableDict() const {
  // The layer's action handles are dictionaries the document owns.
  return const_cast<CPDF_Dictionary*>(m_pDict.Get());
}

// Any result but kUnknown also proves that m_pDict is set, which callers rely on when they read it
// without a check of their own.
CPDF_Action::Type CPDF_Action::GetRawType() const {
  if (!m_pDict)
    return Type::kUnknown;
  // "Type" may be absent, but when present it must be the name "Action".
  const CPDF_Object* type = m_pDict->GetDirectObjectFor("Type");
  if (type && (!type->IsName() || type->GetString() != "Action"))
    return Type::kUnknown;
  const CPDF_Object* kind = m_pDict->GetDirectObjectFor("S");
  // A string is accepted for "S" as well as a name. The comparison below is exact and
  // case-sensitive.
  if (!kind || !(kind->IsName() || kind->IsString()))
    return Type::kUnknown;
  const ByteString name = kind->GetString();
  for (size_t i = 0; i < sizeof(kKindNames) / sizeof(kKindNames[0]); ++i) {
    // The table starts at raw kind 1, so "GoToR" at index 1 gives kind 2.
    if (name == kKindNames[i])
      return static_cast<Type>(i + 1);
  }
  return Type::kUnknown;
}

int CPDF_Action::GetActionCode() const {
  switch (GetRawType()) {
    case Type::kGoTo:
      return PDFACTION_GOTO;
    case Type::kGoToR:
      return PDFACTION_REMOTEGOTO;
    case Type::kURI:
      return PDFACTION_URI;
    case Type::kLaunch:
      return PDFACTION_LAUNCH;
    case Type::kNamed:
      return PDFACTION_NAMED;
    case Type::kResetForm:
      return PDFACTION_RESETFORM;
    case Type::kSubmitForm:
      return PDFACTION_SUBMITFORM;
    case Type::kJavaScript:
      return PDFACTION_JAVASCRIPT;
    // Recognized kinds without a public code, such as Hide or GoToE, end here together with
    // kUnknown. Use GetRawType to tell them apart.
    default:
      return PDFACTION_UNSUPPORTED;
  }
}

// Returns 0 for no target, 1 for an explicit destination and 2 for a named one. Any "D" that is
// neither name nor string yields 1; its structure is not checked.
int CPDF_Action::GetTargetType() const {
  if (!IsGoToKind(GetRawType()))
    return 0;
  const CPDF_Object* dest = m_pDict->GetDirectObjectFor("D");
  if (!dest)
    return 0;
  return ZuIsNamedDest(dest) ? 2 : 1;
}

WideString CPDF_Action::GetNamedDest() const {
  if (!IsGoToKind(GetRawType()))
    return WideString();
  return ZuNamedDestText(m_pDict->GetDirectObjectFor("D"));
}

// |fields| and |byName| are filled in parallel, with 0 for an entry stored as a reference and 1
// for one found by name. False means there is no dictionary; a missing list still returns true,
// with empty vectors and *bHasFields telling whether the key exists.
bool CPDF_Action::GetFieldList(CPDF_InteractiveForm* pForm,
                               bool* bHasFields,
                               bool* bExclude,
                               std::vector<CPDF_Dictionary*>* fields,
                               std::vector<int>* byName) const {
  *bHasFields = false;
  *bExclude = false;
  fields->clear();
  byName->clear();
  if (!m_pDict)
    return false;
  *bHasFields = m_pDict->KeyExist("Fields");
  *bExclude = (m_pDict->GetIntegerFor("Flags") & 1) != 0;
  const CPDF_Array* list = m_pDict->GetArrayFor("Fields");
  if (!list)
    return true;
  // A field listed twice is reported once, with the flag of its first mention. A field referenced
  // first and named later therefore keeps 0.
  std::set<CPDF_Dictionary*> reported;
  auto report = [&](CPDF_Dictionary* field, int by_name) {
    if (field && reported.insert(field).second) {
      fields->push_back(field);
      byName->push_back(by_name);
    }
  };
  for (size_t i = 0; i < list->size(); ++i) {
    // Fetched without resolving, because the reference itself is what separates the two ways of
    // listing a field.
    const CPDF_Object* entry = list->GetObjectAt(i);
    if (!entry)
      continue;
    if (entry->IsReference()) {
      const CPDF_Object* target = entry->GetDirect();
      report(target ? const_cast<CPDF_Dictionary*>(target->AsDictionary()) : nullptr, 0);
      continue;
    }
    if (!entry->IsString())
      continue;
    const WideString name = entry->GetUnicodeText();
    if (name.IsEmpty() || !pForm)
      continue;
    // One name can match several fields. A match counts only if its dictionary is itself a widget
    // annotation, a test that referenced entries don't go through.
    const size_t count = pForm->CountFields(name);
    for (size_t f = 0; f < count; ++f) {
      CPDF_FormField* field = pForm->GetField(f, name);
      CPDF_Dictionary* dict = field ? field->GetFieldDict() : nullptr;
      if (IsWidget(dict))
        report(dict, 1);
    }
  }
  return true;
}

// Common first step of the kind setters. It empties the dictionary in place, so whatever refers to
// it stays valid, but the old destination, flags and "Next" chain are gone. Entries of the new
// kind must therefore be written afterwards.
bool CPDF_Action::Reset(const char* kind) {
  CPDF_Dictionary* dict = GetMutableDict();
  if (!dict)
    return false;
  ZuClearDictionary(dict);
  dict->SetNewFor<CPDF_Name>("Type", "Action");
  dict->SetNewFor<CPDF_Name>("S", kind);
  return true;
}

bool CPDF_Action::SetURI(ByteStringView uri) {
  if (!Reset("URI"))
    return false;
  // The final argument selects a literal string rather than a hexadecimal one.
  GetMutableDict()->SetNewFor<CPDF_String>("URI", SevenBit(uri), false);
  return true;
}

bool CPDF_Action::SetLaunch(const WideString& path) {
  if (!Reset("Launch"))
    return false;
  GetMutableDict()->SetNewFor<CPDF_String>("F", path.AsStringView());
  return true;
}

// Leaves the action without "D". SetDest or SetNamedDest has to come after this call, since both
// check the kind that it writes.
bool CPDF_Action::SetGoTo() {
  return Reset("GoTo");
}

bool CPDF_Action::SetRemoteGoTo(const WideString& path) {
  if (!Reset("GoToR"))
    return false;
  // Only the file is stored here. A destination set earlier was removed by Reset, so it has to be
  // set again after this call.
  GetMutableDict()->SetNewFor<CPDF_String>("F", path.AsStringView());
  return true;
}

bool CPDF_Action::SetNamed(const ByteString& name) {
  if (!Reset("Named"))
    return false;
  GetMutableDict()->SetNewFor<CPDF_Name>("N", name);
  return true;
}

bool CPDF_Action::SetResetForm(CPDF_Document* pDoc,
                               bool bHasFields,
                               bool bExclude,
                               CPDF_Dictionary* const* fields,
                               int count,
                               const int* byName) {
  // Checking m_pDict here as well means that Reset cannot fail below, so its result is not tested.
  if (!pDoc || !m_pDict || !FieldListValid(bHasFields, fields, count, byName))
    return false;
  Reset("ResetForm");
  // Without a list, neither "Flags" nor "Fields" is written, and |bExclude| has no effect.
  if (bHasFields) {
    GetMutableDict()->SetNewFor<CPDF_Number>("Flags", bExclude ? 1 : 0);
    WriteFieldList(pDoc, GetMutableDict(), fields, count, byName);
  }
  return true;
}

bool CPDF_Action::SetSubmitForm(CPDF_Document* pDoc,
                                ByteStringView url,
                                int flags,
                                bool bHasFields,
                                bool bExclude,
                                CPDF_Dictionary* const* fields,
                                int count,
                                const int* byName) {
  if (!pDoc || !m_pDict || !FieldListValid(bHasFields, fields, count, byName))
    return false;
  Reset("SubmitForm");
  CPDF_Dictionary* dict = GetMutableDict();
  dict->SetNewFor<CPDF_String>("F", SevenBit(url), false);
  // With a list, bit 0 comes from |bExclude| and overrides the caller's: flags 5 without exclusion
  // become 4, and flags 4 with exclusion become 5. Without a list, |flags| is stored unchanged,
  // bit 0 included.
  dict->SetNewFor<CPDF_Number>("Flags", bHasFields ? ((flags & ~1) | (bExclude ? 1 : 0)) : flags);
  if (bHasFields)
    WriteFieldList(pDoc, dict, fields, count, byName);
  return true;
}

bool CPDF_Action::SetJavaScript(const WideString& script) {
  if (!Reset("JavaScript"))
    return false;
  GetMutableDict()->SetNewFor<CPDF_String>("JS", script.AsStringView());
  return true;
}

bool CPDF_Action::SetDest(CPDF_Document* pDoc,
                          int page_index,
                          int mode,
                          int declared_count,
                          const int* has_value,
                          const float* values) {
  // The kind must already be set. This check also covers a missing dictionary, whose kind is
  // kUnknown.
  if (!TakesDest(GetRawType()))
    return false;
  // The page of another file is its number: a reference would name a page of this one.
  const bool remote = GetRawType() != CPDF_Action::Type::kGoTo;
  // |pDoc| is required even for remote kinds, although only the page number is then written.
  return ZuWriteDestination(pDoc, GetMutableDict(), "D", page_index, mode, declared_count,
                            has_value, values, remote);
}

bool CPDF_Action::SetNamedDest(const ByteString& name) {
  if (!TakesDest(GetRawType()))
    return false;
  // Stored as a name object, which ZuNamedDestText later decodes as UTF-8. It replaces an explicit
  // destination under the same key.
  GetMutableDict()->SetNewFor<CPDF_Name>("D", name);
  return true;
}

// Succeeds even when there was no "D"; false means only that the kind takes no destination.
bool CPDF_Action::ClearDest() {
  if (!TakesDest(GetRawType()))
    return false;
  GetMutableDict()->RemoveFor("D");
  return true;
}

// Returns the position of the new sub-action in the "Next" chain, or -1 without a dictionary.
// Starting from none, three calls return 0, 1 and 2: the first stores a lone dictionary, the
// second turns it into an array, and the third appends to that array.
int CPDF_Action::AddSubAction() {
  CPDF_Dictionary* dict = GetMutableDict();
  if (!dict)
    return -1;
  CPDF_Object* next = dict->GetDirectObjectFor("Next");
  CPDF_Dictionary* added = nullptr;
  int index = 0;
  if (next && next->IsDictionary()) {
    // Takes out the stored object, not the resolved one, so a reference moves into the array as a
    // reference. It is held here because the next line puts the array under the same key.
    RetainPtr<CPDF_Object> old = dict->RemoveFor("Next");
    CPDF_Array* chain = dict->SetNewFor<CPDF_Array>("Next");
    chain->Append(std::move(old));
    added = chain->AppendNew<CPDF_Dictionary>();
    index = 1;
  } else if (next && next->IsArray()) {
    // The array is extended in place, even when "Next" reaches it through a reference.
    CPDF_Array* chain = next->AsArray();
    added = chain->AppendNew<CPDF_Dictionary>();
    index = static_cast<int>(chain->size()) - 1;
  } else {
    // Also taken when "Next" holds something other than a dictionary or an array, which is then
    // replaced.
    added = dict->SetNewFor<CPDF_Dictionary>("Next");
  }
  // "S" is still missing, so the new action reads as kUnknown until one of the kind setters is
  // used on it.
  added->SetNewFor<CPDF_Name>("Type", "Action");
  return index;
}

bool CPDF_Action::CopyFrom(const CPDF_Action& source) {
  CPDF_Dictionary* dict = GetMutableDict();
  const CPDF_Dictionary* from = source.GetDict();
  if (!dict || !from)
    return false;
  // Must precede the clearing, which would otherwise empty the source of a self-copy.
  if (dict == from)
    return true;
  ZuClearDictionary(dict);
  for (const ByteString& key : from->GetKeys()) {
    // The source's chain is not copied, and the target's own was cleared above, so the target ends
    // up without "Next".
    if (key == "Next")
      continue;
    // Read without resolving, so a reference is copied as a reference to the same object, while
    // direct values are duplicated.
    const CPDF_Object* value = from->GetObjectFor(key);
    if (value)
      dict->SetFor(key, value->Clone());
  }
  return true;
}

// --- CPDF_AAction ---------------------------------------------------------------------

ByteString CPDF_AAction::GetKey(AActionType eType) {
  // An out-of-range type gives an empty key, which the methods below take as the sign to do
  // nothing.
  return eType >= 0 && eType < kTriggerCount ? ByteString(kTriggerKeys[eType]) : ByteString();
}

ByteString CPDF_AAction::GetBackupKey(AActionType eType) {
  const ByteString key = GetKey(eType);
  // An empty key is passed on as it is; adding the prefix would make an invalid type look like a
  // usable key. Trigger "D" gives "ZU_PDF_BKP_D".
  return key.IsEmpty() ? key : ByteString(kZuActionBackupPrefix) + key;
}

// Removes only the active entry; a backup made by DisableAction stays until DropActionBackup is
// called.
void CPDF_AAction::RemoveAction(AActionType eType) {
  const ByteString key = GetKey(eType);
  if (m_pDict && !key.IsEmpty())
    const_cast<CPDF_Dictionary*>(m_pDict.Get())->RemoveFor(key);
}

bool CPDF_AAction::NewAction(AActionType eType) {
  const ByteString key = GetKey(eType);
  if (!m_pDict || key.IsEmpty())
    return false;
  // Replaces any existing action with an empty dictionary that has no kind yet.
  const_cast<CPDF_Dictionary*>(m_pDict.Get())->SetNewFor<CPDF_Dictionary>(key);
  return true;
}

bool CPDF_AAction::DisableAction(AActionType eType) {
  const ByteString key = GetKey(eType);
  if (!m_pDict || key.IsEmpty())
    return false;
  // With no active action there is nothing to switch off, so this succeeds and leaves an existing
  // backup alone.
  if (!m_pDict->KeyExist(key))
    return true;
  return const_cast<CPDF_Dictionary*>(m_pDict.Get())->ReplaceKey(key, GetBackupKey(eType));
}

// Returns true even if no backup existed; false means a missing dictionary or an invalid type.
bool CPDF_AAction::DropActionBackup(AActionType eType) {
  const ByteString key = GetBackupKey(eType);
  if (!m_pDict || key.IsEmpty())
    return false;
  const_cast<CPDF_Dictionary*>(m_pDict.Get())->RemoveFor(key);
  return true;
}

// --- CPDF_Dest ------------------------------------------------------------------------

bool CPDF_Dest::HasParam(size_t index) const {
  // Parameters start at element 2, after the page and the fit mode. A null placeholder occupies a
  // slot but is not reported as a value.
  return m_pArray && index < GetNumParams() && m_pArray->GetDirectObjectAt(2 + index) &&
         m_pArray->GetDirectObjectAt(2 + index)->IsNumber();
}

// Each output pointer may be null, but |values| and |has_value| must have room for four entries
// when given. For [page /XYZ 10 null 2], the count is 3, the values are 10, 0, 2, 0 and the flags
// are 1, 0, 1, 0.
int CPDF_Dest::GetView(unsigned long* count, float* values, int* has_value) const {
  const size_t params = m_pArray ? GetNumParams() : 0;
  if (count)
    *count = static_cast<unsigned long>(params);
  // Runs over all four slots regardless of the count, so unused ones are zeroed and hold no stale
  // data.
  for (size_t i = 0; i < 4; ++i) {
    const bool present = i < params && HasParam(i);
    if (values)
      values[i] = present ? GetParam(i) : 0.0f;
    if (has_value)
      has_value[i] = present ? 1 : 0;
  }
  return m_pArray ? GetZoomMode() : 0;
}
