// The form's default appearance and resources, and the hooks through which the styled
// field appearances are drawn. The styled drawing registers itself with
// ZuSetStyledFieldPainter(); until it does, fields keep whatever appearance they have and
// only the border entries are left as they are.

#ifndef PDF_ANNOT_ZU_FIELD_STYLE_H_
#define PDF_ANNOT_ZU_FIELD_STYLE_H_

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fxcrt/bytestring.h"

// "/ZuPDF_Fo_0 0 Tf 0.176471 0.2 0.258824 rg\n"
ByteString ZuGetDefaultFieldDA();
// "ZuPDF_Fo_0"
ByteString ZuGetDefaultFieldFontAlias();

// Writes the AcroForm's DA (always) and adds the system's fonts to its DR. False for a null
// document, an XFA form or a missing AcroForm.
bool ZuEnsureDefaultResources(CPDF_Document* doc);

// The drawing of styled appearances. Every member may be null.
struct ZuStyledFieldPainter {
  void (*set_push_button_border)(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled);
  void (*set_field_border)(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled);
  void (*set_radio_button_border)(CPDF_Document* doc, CPDF_Dictionary* widget, bool styled);
  void (*generate_push_button)(CPDF_Document* doc, CPDF_Dictionary* widget);
  void (*generate_check_box)(CPDF_Document* doc, CPDF_Dictionary* widget, int kid_index);
  void (*generate_radio_button)(CPDF_Document* doc, CPDF_Dictionary* widget, int kid_index);
  void (*generate_text_field)(CPDF_Document* doc, CPDF_Dictionary* widget);
};

void ZuSetStyledFieldPainter(const ZuStyledFieldPainter& painter);
const ZuStyledFieldPainter& ZuGetStyledFieldPainter();

#endif  // PDF_ANNOT_ZU_FIELD_STYLE_H_
