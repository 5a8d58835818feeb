#include "pdf/annot/fpdf_zu_field_calc.h"

#include "core/fpdfapi/parser/cpdf_reference.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/zu_field_internal.h"

namespace {

// The dictionary of the field (the level that carries the name) behind the widget.
CPDF_Dictionary* FieldOf(CPDF_Dictionary* widget) {
  return widget ? ZuFindFieldDict(widget, true, ByteString()) : nullptr;
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsInCalculationOrder(FPDF_DOCUMENT document,
                                                                   FPDF_ZU_ACROFORM_FIELD field) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* form = nullptr;
  CPDF_Dictionary* target = FieldOf(ZuWidgetDict(field));
  if (!doc || !target || !ZuFormFields(doc, &form, nullptr) || !form)
    return 0;
  const CPDF_Array* co = form->GetArrayFor("CO");
  return co && ZuFindRefIndex(doc, co, target) >= 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetInCalculationOrder(FPDF_DOCUMENT document,
                                                                    FPDF_ZU_ACROFORM_FIELD field,
                                                                    int on) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* form = nullptr;
  CPDF_Dictionary* target = FieldOf(ZuWidgetDict(field));
  if (!doc || !target || !target->GetObjNum() || !ZuFormFields(doc, &form, nullptr) || !form)
    return 0;
  CPDF_Array* co = form->GetArrayFor("CO");
  const int index = co ? ZuFindRefIndex(doc, co, target) : -1;
  if (on && index < 0) {
    if (!co)
      co = form->SetNewFor<CPDF_Array>("CO");
    co->AppendNew<CPDF_Reference>(doc, target->GetObjNum());
  } else if (!on && index >= 0) {
    co->RemoveAt(index);
  }
  return 1;
}
