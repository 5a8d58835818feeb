#include "pdf/doc/fpdf_zu_link.h"

#include "core/fpdfdoc/cpdf_link.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "pdf/doc/zu_handles.h"

FPDF_EXPORT int FPDF_CALLCONV FPDFLink_GetTargetType(FPDF_LINK link) {
  return CPDF_Link(ZuDictFromHandle(link)).GetTargetType();
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFLink_GetNamedDest(FPDF_LINK link,
                                                              void* buffer,
                                                              unsigned long buflen) {
  CPDF_Link cLink(ZuDictFromHandle(link));
  if (cLink.GetTargetType() != FPDF_TARGET_NAMEDDEST)
    return 0;
  return Utf16EncodeMaybeCopyAndReturnLength(cLink.GetNamedDest(), buffer, buflen);
}
