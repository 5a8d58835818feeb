/*
 * Reads and writes a widget's border and background colours in its MK dictionary, and its text
 * colour in the default appearance (DA) string. Colours pass through the API as 0..255 integers
 * and are stored as RGB fractions from 0 to 1, so a grey or CMYK colour becomes RGB once it is set
 * again. The text getter and setter share one lookup of the DA in force. The setter also needs
 * that string for its font and size, because font, size and colour all live in it.
 */
#include "pdf/annot/fpdf_zu_field_colors.h"

#include <stdio.h>

#include <algorithm>

#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfdoc/cpdf_defaultappearance.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/zu_field_internal.h"
#include "pdf/annot/zu_field_style.h"

namespace {

// Indexed by |which|, so the order must stay border, then background. Both callers check the range
// 0..1 before indexing.
const char* const kMKKeys[] = {"BC", "BG"};

unsigned int Channel(float value) {
  return static_cast<unsigned int>(std::min(1.0f, std::max(0.0f, value)) * 255.0f + 0.5f);
}

// The component count alone selects the colour space: 1 is grey, 3 RGB, 4 CMYK. Entries past the
// fourth are ignored, and a count of 2 gives black.
void RgbOf(const CPDF_Array* array, unsigned int* r, unsigned int* g, unsigned int* b) {
  float c[4] = {0, 0, 0, 0};
  const size_t n = std::min<size_t>(array->size(), 4);
  for (size_t i = 0; i < n; ++i)
    c[i] = array->GetNumberAt(i);
  float rf = 0, gf = 0, bf = 0;
  if (n == 1) {
    rf = gf = bf = c[0];
  } else if (n == 3) {
    rf = c[0], gf = c[1], bf = c[2];
  } else if (n == 4) {
    // Black scales down what each ink leaves: CMYK (0, 1, 1, 0) gives 255, 0, 0, and K = 1 gives
    // black whatever the other inks are.
    rf = (1 - c[0]) * (1 - c[3]);
    gf = (1 - c[1]) * (1 - c[3]);
    bf = (1 - c[2]) * (1 - c[3]);
  }
  *r = Channel(rf);
  *g = Channel(gf);
  *b = Channel(bf);
}

ByteString Number(float value) {
  char text[32];
  // Six significant digits without trailing zeros: 12 prints as 12 and 128/255 as 0.501961. The
  // smallest non-zero channel, 1/255, prints as 0.00392157, so colours stay out of exponent
  // notation, which PDF numbers do not allow.
  snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  return ByteString(text);
}

// A DA that is not a string counts as missing at both levels, and the search goes on. A null |doc|
// only skips the form's entry.
ByteString CurrentDA(CPDF_Document* doc, CPDF_Dictionary* widget) {
  const CPDF_Object* da = ZuFieldInherited(widget, "DA");
  if (da && da->IsString())
    return da->GetString();
  CPDF_Dictionary* root = doc ? doc->GetRoot() : nullptr;
  const CPDF_Dictionary* form = root ? root->GetDictFor("AcroForm") : nullptr;
  const CPDF_Object* form_da = form ? form->GetDirectObjectFor("DA") : nullptr;
  if (form_da && form_da->IsString())
    return form_da->GetString();
  return ZuGetDefaultFieldDA();
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetMKColor(FPDF_ZU_ACROFORM_FIELD field,
                                                         int which,
                                                         unsigned int* r,
                                                         unsigned int* g,
                                                         unsigned int* b) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || which < 0 || which > 1 || !r || !g || !b)
    return 0;
  const CPDF_Dictionary* mk = widget->GetDictFor("MK");
  const CPDF_Array* array = mk ? mk->GetArrayFor(kMKKeys[which]) : nullptr;
  // An empty array means transparent in MK, so it is reported like a missing entry and the outputs
  // stay untouched.
  if (!array || array->IsEmpty())
    return 0;
  RgbOf(array, r, g, b);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetMKColor(FPDF_ZU_ACROFORM_FIELD field,
                                                         int which,
                                                         int present,
                                                         unsigned int r,
                                                         unsigned int g,
                                                         unsigned int b) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || which < 0 || which > 1)
    return 0;
  CPDF_Dictionary* mk = widget->GetDictFor("MK");
  if (!present) {
    // Removing a colour that was never set still succeeds, and no MK is created for it.
    if (mk)
      mk->RemoveFor(kMKKeys[which]);
    return 1;
  }
  if (!mk)
    mk = widget->SetNewFor<CPDF_Dictionary>("MK");
  // Replaces the whole array, so components of an earlier grey or CMYK colour cannot remain beside
  // the three new ones.
  CPDF_Array* array = mk->SetNewFor<CPDF_Array>(kMKKeys[which]);
  array->AppendNew<CPDF_Number>(std::min(r, 255u) / 255.0f);
  array->AppendNew<CPDF_Number>(std::min(g, 255u) / 255.0f);
  array->AppendNew<CPDF_Number>(std::min(b, 255u) / 255.0f);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetTextColor(FPDF_DOCUMENT document,
                                                           FPDF_ZU_ACROFORM_FIELD field,
                                                           unsigned int* r,
                                                           unsigned int* g,
                                                           unsigned int* b) {
  CPDF_Dictionary* widget = ZuWidgetDict(field);
  if (!widget || !r || !g || !b)
    return 0;
  CPDF_DefaultAppearance da(CurrentDA(CPDFDocumentFromFPDFDocument(document), widget));
  // A DA may set a font but no colour; the default text colour then stands in.
  const CFX_Color color = da.GetColor().value_or(ZuGetDefaultFieldTextColor());
  float rf = 0, gf = 0, bf = 0;
  switch (color.nColorType) {
    case CFX_Color::Type::kGray:
      rf = gf = bf = color.fColor1;
      break;
    case CFX_Color::Type::kRGB:
      rf = color.fColor1, gf = color.fColor2, bf = color.fColor3;
      break;
    case CFX_Color::Type::kCMYK:
      rf = (1 - color.fColor1) * (1 - color.fColor4);
      gf = (1 - color.fColor2) * (1 - color.fColor4);
      bf = (1 - color.fColor3) * (1 - color.fColor4);
      break;
    // Other colour types are reported as black, still with a return value of 1.
    default:
      break;
  }
  *r = Channel(rf);
  *g = Channel(gf);
  *b = Channel(bf);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetTextColor(FPDF_DOCUMENT document,
                                                           FPDF_ZU_ACROFORM_FIELD field,
                                                           unsigned int r,
                                                           unsigned int g,
                                                           unsigned int b) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Dictionary* widget = ZuWidgetOfKind(field, kZuFieldPushButton, kZuFieldText);
  if (!doc || !widget)
    return 0;
  const ByteString current = CurrentDA(doc, widget);
  CPDF_DefaultAppearance parsed(current);
  // Zero in a DA means automatic font size, so it is a valid starting value.
  float size = 0;
  const ByteString font = parsed.GetFont(&size).value_or(ZuGetDefaultFieldFontAlias());
  const int kind = ZuFieldKindOf(widget);
  const bool from_parent = kind == kZuFieldCheckBox || kind == kZuFieldRadioButton;
  CPDF_Dictionary* target = ZuFindFieldDict(widget, !from_parent, "DA");
  if (!target)
    return 0;
  // With inheritance the nearest value wins, so a DA left on the widget would hide the one written
  // to |target|. It is removed only after its font and size were read and a target was found.
  if (from_parent)
    widget->RemoveFor("DA");
  // Font Helv, size 12 and colour 255, 128, 0 give "/Helv 12 Tf 1 0.501961 0 rg". The string is
  // built anew, so only font and size carry over.
  const ByteString da =
      "/" + font + " " + Number(size) + " Tf " + Number(std::min(r, 255u) / 255.0f) + " " +
      Number(std::min(g, 255u) / 255.0f) + " " + Number(std::min(b, 255u) / 255.0f) + " rg";
  target->SetNewFor<CPDF_String>("DA", da, false);
  return 1;
}
