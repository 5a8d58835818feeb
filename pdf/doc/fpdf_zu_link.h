// The targets of link annotations beside the engine's FPDFLink_GetDest and
// FPDFLink_GetAction (public/fpdf_doc.h). A link's target is written with the target calls
// of fpdf_zu_bookmark.h applied to the link's dictionary. Every call is made under the
// document model's engine lock.

#ifndef PDF_DOC_FPDF_ZU_LINK_H_
#define PDF_DOC_FPDF_ZU_LINK_H_

#include "fpdf_doc.h"
#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// FPDF_TARGET_* of the link (fpdf_zu_bookmark.h); 0 for null.
FPDF_EXPORT int FPDF_CALLCONV FPDFLink_GetTargetType(FPDF_LINK link);

// For FPDF_TARGET_NAMEDDEST, the name as UTF-16LE: the bytes needed with the terminator,
// copied when |buflen| holds them; else 0.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFLink_GetNamedDest(FPDF_LINK link,
                                                              void* buffer,
                                                              unsigned long buflen);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_LINK_H_
