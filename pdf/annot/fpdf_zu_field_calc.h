// The form's calculation order (AcroForm/CO): the fields whose calculate scripts run, in
// order, when a value changes.

#ifndef PDF_ANNOT_FPDF_ZU_FIELD_CALC_H_
#define PDF_ANNOT_FPDF_ZU_FIELD_CALC_H_

#include "pdf/annot/fpdf_zu_field.h"

#ifdef __cplusplus
extern "C" {
#endif

// 1 when the field of the widget is listed in CO.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsInCalculationOrder(FPDF_DOCUMENT document,
                                                                   FPDF_ZU_ACROFORM_FIELD field);
// Appends the field to CO (|on| 1, once) or takes it out (0). 0 for bad input or a field
// that is no indirect object.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetInCalculationOrder(FPDF_DOCUMENT document,
                                                                    FPDF_ZU_ACROFORM_FIELD field,
                                                                    int on);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_FIELD_CALC_H_
