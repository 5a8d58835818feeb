// Comb fields whose MaxLen is far beyond what their width can show: every writer of comb
// dividers (the styled look, the engine's appearance at page load, the stored widget
// streams and the live form window) draws none instead of running out of memory, and a
// sane comb keeps its dividers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "fpdf_formfill.h"
#include "pdf/annot/engine/zu_annot_appearance_util.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {
namespace {

// Returns the decoded bytes of the widget's normal appearance, or an empty string when it has
// none. Dividers counts an empty string as 0, so it is the case with MaxLen 4 that shows a writer
// produced a stream at all.
std::string NormalContent(CPDF_Dictionary* widget) {
  CPDF_Stream* stream = GetAnnotAPNoFallback(widget, CPDF_Annot::AppearanceMode::kNormal);
  if (!stream)
    return std::string();
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  acc->LoadAllDataFiltered();
  return std::string(reinterpret_cast<const char*>(acc->GetData()), acc->GetSize());
}

// Counts the line segments that are stroked at once: "25 0 m 25 20 l S" adds one, while a
// rectangle or a path with further segments before its S adds one at most.
int Dividers(const std::string& content) {
  int count = 0;
  for (size_t at = content.find(" l S"); at != std::string::npos; at = content.find(" l S", at + 1))
    ++count;
  return count;
}

// One comb text field 100 wide on a 200 by 60 page, without appearance.
std::string CombForm(const std::string& max_len, const std::string& extra) {
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] "
           "/DR << /Font << /Helv 8 0 R >> >> /DA (/Helv 0 Tf 0 g) " +
               extra + " >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 60] /Annots [10 0 R] >>");
  b.Object(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // Ff 16777216 is 1 << 24, the comb flag, which needs a MaxLen to divide the field. |max_len| is
  // pasted in as text, so a huge value also passes through the parser. Field and widget are one
  // dictionary, object 10.
  b.Object(10,
           "<< /Type /Annot /Subtype /Widget /P 3 0 R /FT /Tx /T (c) /Ff 16777216 "
           "/MaxLen " +
               max_len +
               " /V (1234) /Rect [10 10 110 30] /ZUPDF_UIStyle 0 "
               "/MK << /BC [0 0 0] >> /BS << /W 1 /S /S >> >>");
  return b.Build();
}

TEST(CombLimit, DividersNeedCellsOfHalfAPoint) {
  EXPECT_TRUE(zu_annot_ap::DrawsCombDividers(2, 1));
  EXPECT_TRUE(zu_annot_ap::DrawsCombDividers(200, 100));
  EXPECT_FALSE(zu_annot_ap::DrawsCombDividers(201, 100));
  EXPECT_FALSE(zu_annot_ap::DrawsCombDividers(1, 100));
  EXPECT_FALSE(zu_annot_ap::DrawsCombDividers(2147483647, 100));
  EXPECT_FALSE(zu_annot_ap::DrawsCombDividers(4, 0));
}

// With MaxLen 4 the cells are about 25 wide and have 3 edges between them. A million cells would
// be about 0.0001 wide, and 2147483647 is the largest 32-bit int, where adding one would overflow.
TEST(CombLimit, EveryWriterSkipsDividersOfAHugeMaxLen) {
  struct Case {
    const char* max_len;
    int dividers;
  } cases[] = {{"4", 3}, {"2147483647", 0}, {"1000000", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_len);
    {
      SCOPED_TRACE("styled look");
      // Each writer gets a freshly parsed document, so a stream left by one cannot be counted for
      // the next.
      MemDoc doc(CombForm(c.max_len, ""));
      CPDF_Dictionary* widget = doc.engine()->GetOrParseIndirectObject(10)->AsDictionary();
      // CombForm writes style 0, so the styled look has to be switched on before the appearance is
      // regenerated.
      widget->SetNewFor<CPDF_Number>("ZUPDF_UIStyle", 1);
      auto* field = reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(widget);
      ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), field, 1));
      EXPECT_EQ(c.dividers, Dividers(NormalContent(widget)));
    }
    {
      SCOPED_TRACE("engine appearance at page load");
      MemDoc doc(CombForm(c.max_len, "/NeedAppearances true"));
      FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
      ASSERT_TRUE(page);
      // Drawing the page with its annotations makes the missing appearance.
      FPDF_BITMAP bitmap = FPDFBitmap_Create(200, 60, 0);
      FPDF_RenderPageBitmap(bitmap, page, 0, 0, 200, 60, 0, FPDF_ANNOT);
      FPDFBitmap_Destroy(bitmap);
      CPDF_Dictionary* widget = doc.engine()->GetOrParseIndirectObject(10)->AsDictionary();
      EXPECT_EQ(c.dividers, Dividers(NormalContent(widget)));
      FPDF_ClosePage(page);
    }
    {
      SCOPED_TRACE("widget streams and the live window");
      MemDoc doc(CombForm(c.max_len, ""));
      // The environment keeps using this struct, so it has to outlive the
      // FPDFDOC_ExitFormFillEnvironment call below.
      FPDF_FORMFILLINFO info = {};
      info.version = 2;
      FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc.get(), &info);
      FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
      FORM_OnAfterLoadPage(page, form);
      CPDF_Dictionary* widget = doc.engine()->GetOrParseIndirectObject(10)->AsDictionary();
      ASSERT_TRUE(
          FORM_ResetFieldAppearance(form, reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(widget)));
      // Counted before the click, so this is the stream the reset stored and not the work of the
      // edit window.
      EXPECT_EQ(c.dividers, Dividers(NormalContent(widget)));
      // Focused, the field is drawn by its edit window.
      FORM_OnLButtonDown(form, page, 0, 50, 20);
      FORM_OnLButtonUp(form, page, 0, 50, 20);
      FPDF_BITMAP bitmap = FPDFBitmap_Create(200, 60, 0);
      FPDFBitmap_FillRect(bitmap, 0, 0, 200, 60, 0xFFFFFFFF);
      // No pixels are compared here: the step passes when the drawing returns.
      FPDF_FFLDraw(form, bitmap, page, 0, 0, 200, 60, 0, 0);
      FPDFBitmap_Destroy(bitmap);
      // The form must hear of the closing while the page is still open, and the environment goes
      // before the document.
      FORM_OnBeforeClosePage(page, form);
      FPDF_ClosePage(page);
      FPDFDOC_ExitFormFillEnvironment(form);
    }
  }
}

}  // namespace
}  // namespace annottest
