/*
 * Gives form-field widgets a lasting id by handing the work to the general annotation marking,
 * which the constructor sets up for widget annotations. Widget handles are cast to annotation
 * handles on the way in and back on the way out. A document with an XFA form counts as
 * unavailable, so a lookup in it ends before any search.
 */
#include "model/zupdfacroformfieldidmarking.h"

#include "fpdf_formfill.h"
#include "model/zupdflibrary.h"

namespace {
constexpr int kWidgetSubtype = 20;
}

ZuPDFAcroformFieldIdMarking::ZuPDFAcroformFieldIdMarking()
    : ZuPDFAnnotationIdMarking(QStringLiteral("XXZUPDF_AcroField"),
                               QStringLiteral("FieldId"),
                               kWidgetSubtype,
                               false,
                               true,
                               true,
                               true,
                               true) {}

// With a null document the XFA test is skipped and the base class alone decides.
bool ZuPDFAcroformFieldIdMarking::isMarkingUnavailable(FPDF_DOCUMENT p_document,
                                                       int p_pageIndex) const {
  if (p_document) {
    // The lock covers only the form type query; it is released at the end of this block, before
    // the base class is called.
    const ZuEngineLock lock;
    const int form = FPDF_GetFormType(p_document);
    if (form == FORMTYPE_XFA_FULL || form == FORMTYPE_XFA_FOREGROUND)
      return true;
  }
  return ZuPDFAnnotationIdMarking::isMarkingUnavailable(p_document, p_pageIndex);
}

bool ZuPDFAcroformFieldIdMarking::isAnnotationExcluded(FPDF_DOCUMENT p_document,
                                                       int p_pageIndex,
                                                       FPDF_ZU_ANNOTATION p_annotation) const {
  return ZuPDFAnnotationIdMarking::isAnnotationExcluded(p_document, p_pageIndex, p_annotation);
}

bool ZuPDFAcroformFieldIdMarking::assignId(FPDF_DOCUMENT p_document,
                                           int p_pageIndex,
                                           FPDF_ZU_ACROFORM_FIELD p_widget,
                                           bool p_useGivenId,
                                           int p_id) const {
  return ZuPDFAnnotationIdMarking::assignId(p_document, p_pageIndex, toAnnotation(p_widget),
                                            p_useGivenId, p_id);
}

FPDF_ZU_ACROFORM_FIELD ZuPDFAcroformFieldIdMarking::findById(FPDF_DOCUMENT p_document,
                                                             int p_pageIndex,
                                                             int p_id) const {
  if (isMarkingUnavailable(p_document, p_pageIndex))
    return nullptr;
  return toWidget(ZuPDFAnnotationIdMarking::findById(p_document, p_pageIndex, p_id));
}

int ZuPDFAcroformFieldIdMarking::idOf(FPDF_ZU_ACROFORM_FIELD p_widget) const {
  return ZuPDFAnnotationIdMarking::idOf(toAnnotation(p_widget));
}

// assignId reports only success, so the id is read back from the widget afterwards. The -1 handed
// to it is a mere filler, because p_useGivenId is false.
int ZuPDFAcroformFieldIdMarking::ensureId(FPDF_DOCUMENT p_document,
                                          int p_pageIndex,
                                          FPDF_ZU_ACROFORM_FIELD p_widget) const {
  if (!p_document || !p_widget)
    return -1;
  if (!assignId(p_document, p_pageIndex, p_widget, false, -1))
    return -1;
  return idOf(p_widget);
}
