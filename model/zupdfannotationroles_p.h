// Roles of an annotation among its neighbours on a page, as the PDF layer's link tests
// give them. Private to the model; the caller holds the engine lock.

#pragma once

#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_annot_review.h"

namespace ZuPDFAnnotationRoles {

enum Subtype {
  Text = 1,
  Link = 2,
  Line = 4,
  Square = 5,
  Circle = 6,
  Polygon = 7,
  PolyLine = 8,
  Highlight = 9,
  Underline = 10,
  Squiggly = 11,
  StrikeOut = 12,
  Stamp = 13,
  Ink = 15,
  Popup = 16,
  Widget = 20
};

inline bool isMarkup(FPDF_ZU_ANNOTATION p_annot) {
  return p_annot && FPDFAnnot_IsSupportedSubtype(FPDFAnnotDict_GetSubtype(p_annot));
}

inline bool isState(FPDF_ZU_ANNOTATION p_annot) {
  return FPDFAnnotDict_GetSubtype(p_annot) == Text && FPDFAnnotDict_IsReviewState(p_annot);
}

inline bool isReply(FPDF_ZU_ANNOTATION p_annot) {
  return isMarkup(p_annot) && FPDFAnnotDict_IsReply(p_annot) &&
         !FPDFAnnotDict_IsReviewState(p_annot);
}

inline bool isGroupMember(FPDF_ZU_ANNOTATION p_annot) {
  return isMarkup(p_annot) && FPDFAnnotDict_IsGroupMember(p_annot);
}

inline bool isPopup(FPDF_ZU_ANNOTATION p_annot) {
  return FPDFAnnotDict_GetSubtype(p_annot) == Popup;
}

// Neither a reply, a group member, a state nor a popup.
inline bool isTopLevel(FPDF_ZU_ANNOTATION p_annot) {
  return p_annot && !isPopup(p_annot) && !isReply(p_annot) && !isGroupMember(p_annot) &&
         !isState(p_annot);
}

}  // namespace ZuPDFAnnotationRoles
