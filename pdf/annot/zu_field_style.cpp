#include "pdf/annot/zu_field_style.h"

#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "public/fpdf_formfill.h"

namespace {

ZuStyledFieldPainter g_painter = {};

// One standard Type 1 font under |name| of the DR Font dictionary, unless it is there.
void AddStandardFont(CPDF_Document* doc,
                     CPDF_Dictionary* fonts,
                     const char* name,
                     const char* base_font) {
  if (fonts->KeyExist(name))
    return;
  CPDF_Dictionary* font = doc->NewIndirect<CPDF_Dictionary>();
  font->SetNewFor<CPDF_Name>("Type", "Font");
  font->SetNewFor<CPDF_Name>("Subtype", "Type1");
  font->SetNewFor<CPDF_Name>("Encoding", "WinAnsiEncoding");
  font->SetNewFor<CPDF_Name>("BaseFont", base_font);
  fonts->SetNewFor<CPDF_Reference>(name, doc, font->GetObjNum());
}

}  // namespace

ByteString ZuGetDefaultFieldDA() {
  return "/ZuPDF_Fo_0 0 Tf 0.176471 0.2 0.258824 rg\n";
}

ByteString ZuGetDefaultFieldFontAlias() {
  return "ZuPDF_Fo_0";
}

int FPDFForm_EnsureDefaultResources(CPDF_Document* doc) {
  if (!doc)
    return 0;
  const int form_type = FPDF_GetFormType(FPDFDocumentFromCPDFDocument(doc));
  if (form_type == FORMTYPE_XFA_FULL || form_type == FORMTYPE_XFA_FOREGROUND)
    return 0;
  CPDF_Dictionary* root = doc->GetRoot();
  CPDF_Dictionary* form = root ? root->GetDictFor("AcroForm") : nullptr;
  if (!form)
    return 0;
  form->SetNewFor<CPDF_String>("DA", ZuGetDefaultFieldDA(), false);
  CPDF_Dictionary* resources = form->GetDictFor("DR");
  if (!resources)
    resources = form->SetNewFor<CPDF_Dictionary>("DR");
  CPDF_Dictionary* fonts = resources->GetDictFor("Font");
  if (!fonts)
    fonts = resources->SetNewFor<CPDF_Dictionary>("Font");
  AddStandardFont(doc, fonts, "ZuPDF_Fo_0", "Helvetica");
  AddStandardFont(doc, fonts, "ZuPDF_Fo_PB", "Helvetica-Bold");
  return 1;
}

void ZuSetStyledFieldPainter(const ZuStyledFieldPainter& painter) {
  g_painter = painter;
}

const ZuStyledFieldPainter& ZuGetStyledFieldPainter() {
  return g_painter;
}
