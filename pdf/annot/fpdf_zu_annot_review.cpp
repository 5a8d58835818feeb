/*
 * Reads and writes the dictionary entries that tie annotations together, and the State texts of
 * Text annotations. Link readers check the subtype first and then resolve through LinkedAnnot(),
 * so a wrong subtype and a broken link both look like no link. Link writers go through
 * WriteLink(), which insists on an indirect target. IRT serves replies, group members and review
 * states alike, with RT telling the first two apart. A full review state takes
 * FPDFAnnotDict_SetReviewState() for the texts and FPDFAnnotDict_SetReviewStateTarget() for IRT,
 * in either order; the review-state readers report none while one of these entries is missing.
 */
#include "pdf/annot/fpdf_zu_annot_review.h"

#include <iterator>

#include "constants/annotation_common.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/engine/zu_annot_list.h"
#include "pdf/doc/zu_handles.h"

namespace {

using Subtype = CPDF_Annot::Subtype;

constexpr char kInReplyTo[] = "IRT";
constexpr char kReplyType[] = "RT";
constexpr char kPopup[] = "Popup";
constexpr char kParent[] = "Parent";
constexpr char kOpen[] = "Open";
constexpr char kState[] = "State";
constexpr char kStateModel[] = "StateModel";

// Pairs a State text with its StateModel. A row's position in the table is the public code, used
// as an index when writing and as the search result when reading, so the rows and the
// FPDF_REVIEW_STATE values must change together.
struct ReviewState {
  const char* state;
  const char* model;
};

// Indexed by FPDF_REVIEW_STATE 0 to 8.
constexpr ReviewState kReviewStates[] = {
    {"Unmarked", "Marked"},  {"Marked", "Marked"},   {"None", "Review"},
    {"Accepted", "Review"},  {"Rejected", "Review"}, {"Completed", "Review"},
    {"Cancelled", "Review"}, {"Deferred", "Review"}, {"Future", "Review"},
};

CPDF_Dictionary* Dict(FPDF_ZU_ANNOTATION annot) {
  return ZuDictFromHandle(annot);
}

FPDF_ZU_ANNOTATION Handle(CPDF_Dictionary* dict) {
  return ZuHandleFromDict<FPDF_ZU_ANNOTATION>(dict);
}

int SubtypeOf(CPDF_Dictionary* dict) {
  return FPDFAnnotDict_GetSubtype(Handle(dict));
}

bool IsMarkup(CPDF_Dictionary* dict) {
  return dict && ZuIsSupportedAnnotSubtype(SubtypeOf(dict));
}

// The cast relies on FPDFAnnotDict_GetSubtype() returning the numbering of CPDF_Annot::Subtype.
bool IsOfSubtype(CPDF_Dictionary* dict, Subtype subtype) {
  return dict && SubtypeOf(dict) == static_cast<int>(subtype);
}

// The annotation that |key| refers to: stored as a reference, leading to a dictionary
// whose Type is Annot.
CPDF_Dictionary* LinkedAnnot(CPDF_Dictionary* dict, const char* key) {
  if (!dict)
    return nullptr;
  // GetObjectFor() leaves a reference unresolved, so a dictionary stored inline fails here;
  // GetDirectObjectFor() would hide that difference.
  CPDF_Reference* ref = ToReference(dict->GetObjectFor(key));
  if (!ref)
    return nullptr;
  CPDF_Dictionary* target = ToDictionary(ref->GetDirect());
  // A reference to a missing object ends here as null, and so does a dictionary that lacks Type.
  if (!target || target->GetNameFor(pdfium::annotation::kType) != "Annot")
    return nullptr;
  return target;
}

// Writes a reference to the indirect |target| under |key|.
bool WriteLink(FPDF_DOCUMENT document,
               CPDF_Dictionary* dict,
               const char* key,
               CPDF_Dictionary* target) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !dict || !target || target->GetObjNum() == CPDF_Object::kInvalidObjNum)
    return false;
  // A direct dictionary inside an indirect object carries its holder's number.
  if (doc->GetIndirectObject(target->GetObjNum()) != target)
    return false;
  // The reference stores only a number, so |target| had to be the very object the document holds
  // under it. For a direct dictionary inside object 12, looking up 12 gives the holder, and a
  // target from another document does not match either; both have returned false by now.
  dict->SetNewFor<CPDF_Reference>(key, doc, target->GetObjNum());
  return true;
}

// Shared by the reply and group functions, which differ only in |reply_type|. An IRT without RT
// matches neither, which keeps annotations set up by FPDFAnnotDict_SetReviewStateTarget() out of
// both.
CPDF_Dictionary* LinkOfType(FPDF_ZU_ANNOTATION annot, const char* reply_type) {
  CPDF_Dictionary* dict = Dict(annot);
  if (!IsMarkup(dict) || dict->GetStringFor(kReplyType) != reply_type)
    return nullptr;
  return LinkedAnnot(dict, kInReplyTo);
}

// Looks at the stored object itself: a name, or a reference to a string, does not count.
bool IsStringEntry(const CPDF_Dictionary* dict, const char* key) {
  const CPDF_Object* value = dict->GetObjectFor(key);
  return value && value->IsString();
}

// The gate for the review-state readers. RT plays no part in it, and the texts are checked only
// for being strings, so an unknown State or StateModel still passes and is sorted out by the
// callers.
CPDF_Dictionary* ReviewStateDict(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = Dict(annot);
  if (!IsOfSubtype(dict, Subtype::TEXT) || !LinkedAnnot(dict, kInReplyTo))
    return nullptr;
  if (!IsStringEntry(dict, kState) || !IsStringEntry(dict, kStateModel))
    return nullptr;
  return dict;
}

int StateModel(const CPDF_Dictionary* dict) {
  const ByteString model = dict->GetStringFor(kStateModel);
  if (model == "Marked")
    return FPDF_REVIEW_STATE_MODEL_MARKED;
  if (model == "Review")
    return FPDF_REVIEW_STATE_MODEL_REVIEW;
  return -1;
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_IsReply(FPDF_ZU_ANNOTATION annot) {
  return !!LinkOfType(annot, "R");
}

FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV
FPDFAnnotDict_GetReplyTarget(FPDF_ZU_ANNOTATION annot) {
  return Handle(LinkOfType(annot, "R"));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetReplyTarget(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot,
                                                                 FPDF_ZU_ANNOTATION target) {
  CPDF_Dictionary* dict = Dict(annot);
  // The order of the tests matters: WriteLink() changes the dictionary, so the subtype is checked
  // before it, and RT is written only once IRT is in place. A failure leaves both entries as they
  // were.
  if (!IsMarkup(dict) || !WriteLink(document, dict, kInReplyTo, Dict(target)))
    return 0;
  dict->SetNewFor<CPDF_Name>(kReplyType, "R");
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_IsGroupMember(FPDF_ZU_ANNOTATION annot) {
  return !!LinkOfType(annot, "Group");
}

FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV
FPDFAnnotDict_GetGroupLeader(FPDF_ZU_ANNOTATION annot) {
  return Handle(LinkOfType(annot, "Group"));
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasPopup(FPDF_ZU_ANNOTATION annot) {
  return !!FPDFAnnotDict_GetPopup(annot);
}

FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnotDict_GetPopup(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = Dict(annot);
  return IsMarkup(dict) ? Handle(LinkedAnnot(dict, kPopup)) : nullptr;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPopup(FPDF_DOCUMENT document,
                                                           FPDF_ZU_ANNOTATION annot,
                                                           FPDF_ZU_ANNOTATION popup) {
  CPDF_Dictionary* dict = Dict(annot);
  CPDF_Dictionary* popup_dict = Dict(popup);
  if (!IsMarkup(dict) || !IsOfSubtype(popup_dict, Subtype::POPUP))
    return 0;
  // Only this direction is written. The pop-up's Parent is a separate entry, set by
  // FPDFAnnotDict_SetPopupParent(), so linking both ways takes both calls.
  return WriteLink(document, dict, kPopup, popup_dict);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_RemovePopup(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = Dict(annot);
  if (!IsMarkup(dict))
    return 0;
  // The pop-up's own Parent is not touched and still refers to this annotation if it did before.
  // Having no Popup entry also counts as success.
  dict->RemoveFor(kPopup);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasPopupParent(FPDF_ZU_ANNOTATION popup) {
  return !!FPDFAnnotDict_GetPopupParent(popup);
}

FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV
FPDFAnnotDict_GetPopupParent(FPDF_ZU_ANNOTATION popup) {
  CPDF_Dictionary* dict = Dict(popup);
  return IsOfSubtype(dict, Subtype::POPUP) ? Handle(LinkedAnnot(dict, kParent)) : nullptr;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPopupParent(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION popup,
                                                                 FPDF_ZU_ANNOTATION parent) {
  CPDF_Dictionary* dict = Dict(popup);
  CPDF_Dictionary* parent_dict = Dict(parent);
  if (!IsOfSubtype(dict, Subtype::POPUP) || !IsMarkup(parent_dict))
    return 0;
  return WriteLink(document, dict, kParent, parent_dict);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetPopupOpen(FPDF_ZU_ANNOTATION popup) {
  CPDF_Dictionary* dict = Dict(popup);
  if (!IsOfSubtype(dict, Subtype::POPUP))
    return 0;
  const CPDF_Boolean* open = ToBoolean(dict->GetObjectFor(kOpen));
  // The && binds tighter than the ?:, so a missing or non-boolean Open gives 0 without being
  // dereferenced.
  return open && open->GetInteger() ? 1 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPopupOpen(FPDF_ZU_ANNOTATION popup, int open) {
  CPDF_Dictionary* dict = Dict(popup);
  if (!IsOfSubtype(dict, Subtype::POPUP))
    return 0;
  // Any nonzero |open| is stored as true.
  dict->SetNewFor<CPDF_Boolean>(kOpen, !!open);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_IsReviewState(FPDF_ZU_ANNOTATION annot) {
  return !!ReviewStateDict(annot);
}

FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV
FPDFAnnotDict_GetReviewStateTarget(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = ReviewStateDict(annot);
  return dict ? Handle(LinkedAnnot(dict, kInReplyTo)) : nullptr;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetReviewStateModel(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = ReviewStateDict(annot);
  return dict ? StateModel(dict) : -1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetReviewState(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = ReviewStateDict(annot);
  if (!dict)
    return FPDF_REVIEW_STATE_NONE_SET;
  const int model = StateModel(dict);
  // An unknown model ends here, so below the table search only Marked and Review remain.
  if (model < 0)
    return FPDF_REVIEW_STATE_NONE_SET;
  const ByteString state = dict->GetStringFor(kState);
  const ByteString model_name = dict->GetStringFor(kStateModel);
  for (size_t i = 0; i < std::size(kReviewStates); ++i) {
    // Both texts must match: Accepted with Review is row 3, FPDF_REVIEW_STATE_ACCEPTED, while
    // Accepted with Marked finds no row and ends as -1. An unlisted text with Review ends as 9.
    // Note that the State text None is code 2, not FPDF_REVIEW_STATE_NONE_SET.
    if (state == kReviewStates[i].state && model_name == kReviewStates[i].model)
      return static_cast<int>(i);
  }
  return model == FPDF_REVIEW_STATE_MODEL_REVIEW ? FPDF_REVIEW_STATE_OTHER
                                                 : FPDF_REVIEW_STATE_NONE_SET;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetReviewStateText(FPDF_ZU_ANNOTATION annot,
                                                                         FPDF_WCHAR* buffer,
                                                                         unsigned long buflen) {
  const CPDF_Dictionary* dict = ReviewStateDict(annot);
  if (!dict)
    return 0;
  // The text is copied only when |buffer| is given and |buflen| is large enough, so a caller can
  // ask for the size with a null buffer first. The size includes the two-byte terminator: an empty
  // State gives 2, and 0 means no review state.
  return Utf16EncodeMaybeCopyAndReturnLength(dict->GetUnicodeTextFor(kState), buffer, buflen);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetReviewState(FPDF_ZU_ANNOTATION annot,
                                                                 int state) {
  CPDF_Dictionary* dict = Dict(annot);
  // The table has nine rows, so FPDF_REVIEW_STATE_OTHER (9) is refused along with negative codes
  // before |state| is used as an index.
  if (!IsOfSubtype(dict, Subtype::TEXT) || state < 0 ||
      state >= static_cast<int>(std::size(kReviewStates))) {
    return 0;
  }
  dict->SetNewFor<CPDF_String>(kState, kReviewStates[state].state, /*bHex=*/false);
  dict->SetNewFor<CPDF_String>(kStateModel, kReviewStates[state].model, /*bHex=*/false);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetReviewStateTarget(FPDF_DOCUMENT document,
                                                                       FPDF_ZU_ANNOTATION annot,
                                                                       FPDF_ZU_ANNOTATION target) {
  CPDF_Dictionary* dict = Dict(annot);
  if (!IsOfSubtype(dict, Subtype::TEXT) || !WriteLink(document, dict, kInReplyTo, Dict(target)))
    return 0;
  // A leftover RT of R or Group would let LinkOfType() report this annotation as a reply or group
  // member as well. It is removed only after IRT has been written, so a failed call keeps the old
  // link whole.
  dict->RemoveFor(kReplyType);
  return 1;
}
