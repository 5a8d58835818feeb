// The form's default appearance and the resources of the styled field appearances: two
// standard fonts and nine gradient shadings kept once in the AcroForm's DR, which every
// styled appearance stream references.

#ifndef PDF_ANNOT_ZU_FIELD_STYLE_H_
#define PDF_ANNOT_ZU_FIELD_STYLE_H_

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"
#include "core/fxge/cfx_color.h"

// "/ZuPDF_Fo_0 0 Tf 0.176471 0.2 0.258824 rg\n"
ByteString ZuGetDefaultFieldDA();
// "ZuPDF_Fo_0"
ByteString ZuGetDefaultFieldFontAlias();

// RGB 45 51 66.
CFX_Color ZuGetDefaultFieldTextColor();

// Writes the AcroForm's DA (always), makes DR when it is missing and adds the styled
// resources to it. 0 for a null document, an XFA form or a missing AcroForm.
int FPDFForm_EnsureDefaultResources(CPDF_Document* doc);

// Adds every missing font and shading of the styled appearances to |dr|. 0 when an
// argument is null or DR's Font or Shading dictionary can't be made.
int ZuAddStyledFieldResources(CPDF_Document* doc, CPDF_Dictionary* dr);
bool ZuAddStandardFontResource(CPDF_Document* doc,
                               CPDF_Dictionary* fonts,
                               const ByteString& name,
                               int standard_font_index);
bool ZuAddAxialShadingResource(CPDF_Document* doc,
                               CPDF_Dictionary* shadings,
                               const ByteString& name,
                               const CFX_PointF& start,
                               const CFX_PointF& end,
                               const CFX_Color& c0,
                               const CFX_Color& c1);
bool ZuAddRadialShadingResource(CPDF_Document* doc,
                                CPDF_Dictionary* shadings,
                                const ByteString& name,
                                const CFX_PointF& start_centre,
                                float start_radius,
                                const CFX_PointF& end_centre,
                                float end_radius,
                                const CFX_Color& c0,
                                const CFX_Color& c1);
// Root/AcroForm/DR/Font (or Shading)/|name| when every step is a dictionary, else null.
CPDF_Dictionary* ZuGetStyledFontResource(CPDF_Document* doc, const ByteString& name);
CPDF_Dictionary* ZuGetStyledShadingResource(CPDF_Document* doc, const ByteString& name);
// Empties |resources| and fills it with references to the DR objects that a styled
// appearance of |kind| (1 push button ... 6 text field) in |state| ("N", "R", "D") uses.
int ZuSetStyledAPResources(CPDF_Document* doc,
                           CPDF_Dictionary* resources,
                           const ByteString& state,
                           int kind);

#endif  // PDF_ANNOT_ZU_FIELD_STYLE_H_
