// The id marking of form-field widgets: XXZUPDF_Marks / XXZUPDF_AcroField / FieldId in the
// widget dictionary. A widget handle does not survive the removal and re-creation of its
// field; the id does, so undo steps, interactables and panels find the field again by page
// and id.

#pragma once

#include "model/zupdfidmarking.h"
#include "pdf/annot/fpdf_zu_field.h"

class ZuPDFAcroformFieldIdMarking : public ZuPDFAnnotationIdMarking {
 public:
  ZuPDFAcroformFieldIdMarking();

  // Nothing is found in an XFA form.
  bool isMarkingUnavailable(FPDF_DOCUMENT p_document, int p_pageIndex) const override;
  bool isAnnotationExcluded(FPDF_DOCUMENT p_document,
                            int p_pageIndex,
                            FPDF_ZU_ANNOTATION p_annotation) const override;

  bool assignId(FPDF_DOCUMENT p_document,
                int p_pageIndex,
                FPDF_ZU_ACROFORM_FIELD p_widget,
                bool p_useGivenId,
                int p_id) const;
  FPDF_ZU_ACROFORM_FIELD findById(FPDF_DOCUMENT p_document, int p_pageIndex, int p_id) const;
  int idOf(FPDF_ZU_ACROFORM_FIELD p_widget) const;
  // The widget's id, given a fresh one when it has none; -1 when it can get none.
  int ensureId(FPDF_DOCUMENT p_document, int p_pageIndex, FPDF_ZU_ACROFORM_FIELD p_widget) const;

  // Both handle types name the same widget dictionary.
  static FPDF_ZU_ANNOTATION toAnnotation(FPDF_ZU_ACROFORM_FIELD p_widget) {
    return reinterpret_cast<FPDF_ZU_ANNOTATION>(p_widget);
  }
  static FPDF_ZU_ACROFORM_FIELD toWidget(FPDF_ZU_ANNOTATION p_annotation) {
    return reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(p_annotation);
  }
};
