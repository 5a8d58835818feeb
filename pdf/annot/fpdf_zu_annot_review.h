// Links between annotations and review states: replies, group members, pop-ups and their
// parents, and the Text annotations that record a review or marked state of another
// annotation. Every call is made under the document model's engine lock.
//
// A link counts only when it is stored as a reference to a dictionary whose Type is Annot.
// The markup set is that of FPDFAnnot_IsSupportedSubtype(). Results: 1 for success, 0 for
// failure, null for no handle, -1 for no state.

#ifndef PDF_ANNOT_FPDF_ZU_ANNOT_REVIEW_H_
#define PDF_ANNOT_FPDF_ZU_ANNOT_REVIEW_H_

#include "pdf/annot/fpdf_zu_annot.h"

#ifdef __cplusplus
extern "C" {
#endif

// Review state codes. Model Marked: Unmarked, Marked; model Review: None to Future, and
// Other for any other State text (read only).
typedef enum {
  FPDF_REVIEW_STATE_NONE_SET = -1,
  FPDF_REVIEW_STATE_UNMARKED = 0,
  FPDF_REVIEW_STATE_MARKED = 1,
  FPDF_REVIEW_STATE_NONE = 2,
  FPDF_REVIEW_STATE_ACCEPTED = 3,
  FPDF_REVIEW_STATE_REJECTED = 4,
  FPDF_REVIEW_STATE_COMPLETED = 5,
  FPDF_REVIEW_STATE_CANCELLED = 6,
  FPDF_REVIEW_STATE_DEFERRED = 7,
  FPDF_REVIEW_STATE_FUTURE = 8,
  FPDF_REVIEW_STATE_OTHER = 9,
} FPDF_REVIEW_STATE;

// Review state models.
#define FPDF_REVIEW_STATE_MODEL_MARKED 0
#define FPDF_REVIEW_STATE_MODEL_REVIEW 1

// Replies and groups --------------------------------------------------------------------

// 1 for a markup annotation whose IRT refers to an annotation and whose RT is R; else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_IsReply(FPDF_ZU_ANNOTATION annot);

// The IRT annotation of a reply; null otherwise.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnotDict_GetReplyTarget(FPDF_ZU_ANNOTATION annot);

// Makes the markup annotation a reply to the indirect annotation |target|: IRT and RT R.
// 1; 0 for null arguments, a subtype outside the markup set or a direct |target|.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetReplyTarget(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot,
                                                                 FPDF_ZU_ANNOTATION target);

// 1 for a markup annotation whose IRT refers to an annotation and whose RT is Group.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_IsGroupMember(FPDF_ZU_ANNOTATION annot);

// The IRT annotation of a group member; null otherwise.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnotDict_GetGroupLeader(FPDF_ZU_ANNOTATION annot);

// Pop-ups --------------------------------------------------------------------------------

// 1 for a markup annotation whose Popup refers to an annotation; else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasPopup(FPDF_ZU_ANNOTATION annot);

// The Popup annotation of a markup annotation; null when none.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnotDict_GetPopup(FPDF_ZU_ANNOTATION annot);

// Writes Popup as a reference to the indirect Popup annotation |popup|. 1; 0 for null
// arguments, a subtype outside the markup set, a |popup| of another subtype or a direct one.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPopup(FPDF_DOCUMENT document,
                                                           FPDF_ZU_ANNOTATION annot,
                                                           FPDF_ZU_ANNOTATION popup);

// Removes Popup of a markup annotation; the pop-up stays on the page. 1; 0 for null or
// another subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_RemovePopup(FPDF_ZU_ANNOTATION annot);

// 1 for a Popup annotation whose Parent refers to an annotation; else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasPopupParent(FPDF_ZU_ANNOTATION popup);

// The Parent annotation of a Popup annotation; null when none.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnotDict_GetPopupParent(FPDF_ZU_ANNOTATION popup);

// Writes Parent of a Popup annotation as a reference to the indirect markup annotation
// |parent|. 1; 0 for null arguments, wrong subtypes or a direct |parent|.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPopupParent(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION popup,
                                                                 FPDF_ZU_ANNOTATION parent);

// The boolean Open of a Popup annotation as 0 or 1; 0 when missing, not a boolean, or for
// another subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetPopupOpen(FPDF_ZU_ANNOTATION popup);

// Writes Open of a Popup annotation. 1; 0 for null or another subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPopupOpen(FPDF_ZU_ANNOTATION popup, int open);

// Review states ---------------------------------------------------------------------------

// 1 for a Text annotation whose IRT refers to an annotation and whose State and StateModel
// are strings; else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_IsReviewState(FPDF_ZU_ANNOTATION annot);

// The IRT annotation of a review-state annotation; null otherwise.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV
FPDFAnnotDict_GetReviewStateTarget(FPDF_ZU_ANNOTATION annot);

// FPDF_REVIEW_STATE_MODEL_MARKED or _REVIEW of a review-state annotation; -1 otherwise.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetReviewStateModel(FPDF_ZU_ANNOTATION annot);

// The FPDF_REVIEW_STATE of a review-state annotation: 0 to 8 from the table, 9 for another
// State of the Review model; -1 for no review-state annotation, another model, or another
// State of the Marked model.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetReviewState(FPDF_ZU_ANNOTATION annot);

// The State text of a review-state annotation as UTF-16LE; needed bytes, 0 otherwise.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetReviewStateText(FPDF_ZU_ANNOTATION annot,
                                                                         FPDF_WCHAR* buffer,
                                                                         unsigned long buflen);

// Writes State and StateModel of |state| (0 to 8) as text strings on a Text annotation.
// 1; 0 for null, another subtype or another code (nothing written).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetReviewState(FPDF_ZU_ANNOTATION annot,
                                                                 int state);

// Makes the Text annotation record a state of the indirect annotation |target|: IRT, and
// RT removed. 1; 0 for null arguments, another subtype or a direct |target|.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetReviewStateTarget(FPDF_DOCUMENT document,
                                                                       FPDF_ZU_ANNOTATION annot,
                                                                       FPDF_ZU_ANNOTATION target);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_ANNOT_REVIEW_H_
