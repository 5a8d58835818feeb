// Colours of a field's widget: the border (MK/BC) and background (MK/BG) colours and the
// text colour of the default appearance.

#ifndef PDF_ANNOT_FPDF_ZU_FIELD_COLORS_H_
#define PDF_ANNOT_FPDF_ZU_FIELD_COLORS_H_

#include "pdf/annot/fpdf_zu_field.h"

#ifdef __cplusplus
extern "C" {
#endif

// |which| 0 border (BC), 1 background (BG). 1 and the colour (0..255 per channel, grey and
// CMYK converted to RGB) when the widget has it; 0 otherwise.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetMKColor(FPDF_ZU_ACROFORM_FIELD field,
                                                         int which,
                                                         unsigned int* r,
                                                         unsigned int* g,
                                                         unsigned int* b);
// |present| 0 removes the entry (transparent).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetMKColor(FPDF_ZU_ACROFORM_FIELD field,
                                                         int which,
                                                         int present,
                                                         unsigned int r,
                                                         unsigned int g,
                                                         unsigned int b);
// The colour of the field's default appearance (inherited, else the form's, else the
// default); 0 for a null or non-widget.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetTextColor(FPDF_DOCUMENT document,
                                                           FPDF_ZU_ACROFORM_FIELD field,
                                                           unsigned int* r,
                                                           unsigned int* g,
                                                           unsigned int* b);
// Rewrites the DA where the font size goes, keeping font and size.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetTextColor(FPDF_DOCUMENT document,
                                                           FPDF_ZU_ACROFORM_FIELD field,
                                                           unsigned int r,
                                                           unsigned int g,
                                                           unsigned int b);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_FIELD_COLORS_H_
