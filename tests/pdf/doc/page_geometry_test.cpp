// Page size, rotation and boxes: read from the page dictionary by index and from a loaded
// page, which must agree; inheritance of only the four inheritable attributes.

#include <gtest/gtest.h>

#include <string>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/engine/cpdf_pagegeometry.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// One page under a page-tree node: |node_entries| go into the node, |page_entries| into the
// page dictionary.
std::string OnePageUnderNode(const std::string& node_entries, const std::string& page_entries) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Both strings are pasted in as raw PDF syntax, so each must hold whole key and value pairs; an
  // empty one leaves its dictionary with just the fixed entries.
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 " + node_entries + " >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R " + page_entries + " >>");
  return b.Build();
}

// One row of the table. `node` and `page` go to OnePageUnderNode, and the numbers are what the
// by-index calls and the loaded page must both report.
struct GeometryCase {
  const char* name;
  const char* node;
  const char* page;
  // Size as displayed, after rotation: a 200 x 300 media box with /Rotate 90 is expected as 300 x
  // 200.
  double width, height;
  // Quarter turns from 0 to 3, not degrees. 450 is five quarter turns and wraps to 1, -90 wraps to
  // 3, and 100 drops its remainder and gives 1.
  int rotation;
  // The box stays in unrotated page space, so rotation does not swap it as it does the size:
  // /Rotate 90 on 200 x 300 still has top 300 and right 200. The order is left, top, right,
  // bottom.
  double left, top, right, bottom;  // bounding box
};

// A media box that is missing, empty or malformed falls back to 612 x 792. A crop box is cut to
// the media box: [10 20 250 100] within [0 0 200 300] leaves x 10 to 200 and y 20 to 100, so 190 x
// 80. With no overlap, size and box are all zero and the calls still succeed.
const GeometryCase kCases[] = {
    {"plain", "", "/MediaBox [0 0 200 300]", 200, 300, 0, 0, 300, 200, 0},
    {"missing media box", "", "", 612, 792, 0, 0, 792, 612, 0},
    {"empty media box", "", "/MediaBox [0 0 0 0]", 612, 792, 0, 0, 792, 612, 0},
    {"media box not four numbers", "", "/MediaBox [0 0 200]", 612, 792, 0, 0, 792, 612, 0},
    {"media box with a name", "", "/MediaBox [0 0 /A 300]", 612, 792, 0, 0, 792, 612, 0},
    {"reversed media box", "", "/MediaBox [200 300 0 0]", 200, 300, 0, 0, 300, 200, 0},
    {"inherited media box", "/MediaBox [0 0 100 50]", "", 100, 50, 0, 0, 50, 100, 0},
    {"crop box clips", "", "/MediaBox [0 0 200 300] /CropBox [10 20 250 100]", 190, 80, 0, 10, 100,
     200, 20},
    {"crop box outside media box", "", "/MediaBox [0 0 200 300] /CropBox [300 400 500 600]", 0, 0,
     0, 0, 0, 0, 0},
    {"rotate 90", "", "/MediaBox [0 0 200 300] /Rotate 90", 300, 200, 1, 0, 300, 200, 0},
    {"rotate 450", "", "/MediaBox [0 0 200 300] /Rotate 450", 300, 200, 1, 0, 300, 200, 0},
    {"rotate -90", "", "/MediaBox [0 0 200 300] /Rotate -90", 300, 200, 3, 0, 300, 200, 0},
    {"rotate 100", "", "/MediaBox [0 0 200 300] /Rotate 100", 300, 200, 1, 0, 300, 200, 0},
    {"rotate 180", "", "/MediaBox [0 0 200 300] /Rotate 180", 200, 300, 2, 0, 300, 200, 0},
    {"inherited rotate 270", "/Rotate 270", "/MediaBox [0 0 200 300]", 300, 200, 3, 0, 300, 200, 0},
    {"trim box is not inherited", "/TrimBox [0 0 10 10]", "/MediaBox [0 0 200 300]", 200, 300, 0, 0,
     300, 200, 0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// GeometryCase; a failing case is then shown by its name and not as raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.name;
}

class PageGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(PageGeometryTest, ByIndexAndLoadedPageAgree) {
  const GeometryCase& c = GetParam();
  // FPDF_LoadMemDocument64 does not copy the buffer, so the string needs a name and must outlive
  // `doc`.
  const std::string pdf = OnePageUnderNode(c.node, c.page);
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);

  // No row expects -1, so a call that reports success without writing its outputs fails the
  // comparisons.
  double w = -1, h = -1;
  // The by-index calls run before any page is loaded, so their answers cannot come from a page
  // this test has opened.
  ASSERT_TRUE(FPDF_GetPageSizeByIndex(doc, 0, &w, &h));
  EXPECT_FLOAT_EQ(w, c.width);
  EXPECT_FLOAT_EQ(h, c.height);
  int rotation = -1;
  ASSERT_TRUE(FPDF_GetPageRotationByIndex(doc, 0, &rotation));
  EXPECT_EQ(rotation, c.rotation);
  double l = -1, t = -1, r = -1, bt = -1;
  ASSERT_TRUE(FPDF_GetPageBoundingBoxByIndex(doc, 0, &l, &t, &r, &bt));
  EXPECT_FLOAT_EQ(l, c.left);
  EXPECT_FLOAT_EQ(t, c.top);
  EXPECT_FLOAT_EQ(r, c.right);
  EXPECT_FLOAT_EQ(bt, c.bottom);

  // The loaded page is held to the same table values as the by-index calls, which is how the two
  // ways are shown to agree.
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  ASSERT_TRUE(page);
  EXPECT_FLOAT_EQ(FPDF_GetPageWidth(page), c.width);
  EXPECT_FLOAT_EQ(FPDF_GetPageHeight(page), c.height);
  int page_rotation = -1;
  ASSERT_TRUE(FPDFPage_GetRotationEx(page, &page_rotation));
  EXPECT_EQ(page_rotation, c.rotation);
  FS_RECTF box;
  ASSERT_TRUE(FPDF_GetPageBoundingBox(page, &box));
  EXPECT_FLOAT_EQ(box.left, c.left);
  EXPECT_FLOAT_EQ(box.top, c.top);
  EXPECT_FLOAT_EQ(box.right, c.right);
  EXPECT_FLOAT_EQ(box.bottom, c.bottom);
  // The page is closed before its document, the order PDFium requires.
  FPDF_ClosePage(page);
  FPDF_CloseDocument(doc);
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         PageGeometryTest,
                         ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GeometryCase>& p_info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique in the suite. "rotate 90" becomes "rotate_90" and "rotate -90"
                           // becomes "rotate__90"; new rows must stay distinct after this
                           // replacement.
                           std::string n = p_info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch)))
                               ch = '_';
                           return n;
                         });

// The two key tests ask different things: MediaBox and CropBox pass both, Resources and Rotate are
// inheritable without being boxes, and TrimBox is a box that is not inheritable.
TEST(PageGeometry, KeyTestsUseTheFirstFourCharacters) {
  EXPECT_TRUE(IsInheritablePageAttribute("MediaBox"));
  EXPECT_TRUE(IsInheritablePageAttribute("CropBox"));
  EXPECT_TRUE(IsInheritablePageAttribute("Resources"));
  EXPECT_TRUE(IsInheritablePageAttribute("Rotate"));
  // A three-character key that begins like "Rotate" must not match; "Art" below is the same edge
  // for the box keys.
  EXPECT_FALSE(IsInheritablePageAttribute("Rot"));
  EXPECT_FALSE(IsInheritablePageAttribute("TrimBox"));
  EXPECT_FALSE(IsInheritablePageAttribute("Contents"));
  for (const char* key : {"ArtBox", "BleedBox", "CropBox", "MediaBox", "TrimBox"})
    EXPECT_TRUE(IsPageBoxKey(key)) << key;
  EXPECT_FALSE(IsPageBoxKey("Art"));
  EXPECT_FALSE(IsPageBoxKey("Resources"));
}

TEST(PageGeometry, OtherBoxesFallBackToTheCropBoxAndAreClipped) {
  // The node's ArtBox is there to be ignored: if it were inherited, `art_box` would come out as 0
  // 0 5 5.
  const std::string pdf = OnePageUnderNode(
      "/ArtBox [0 0 5 5]",
      "/MediaBox [0 0 200 300] /CropBox [10 10 190 290] /BleedBox [-10 -10 100 100] "
      "/TrimBox [0 0 0 0]");
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  // The dictionary belongs to the document, so it may be used only until FPDF_CloseDocument.
  CPDF_Dictionary* dict = CPDFDocumentFromFPDFDocument(doc)->GetPageDictionary(0);
  CPDF_PageGeometry g;
  ComputePageGeometry(dict, &g);
  // CFX_FloatRect takes left, bottom, right, top, unlike the order in GeometryCase. The left edge
  // moves from -10 to 0 and not to 10, which tells the media box from the crop box as the clip.
  EXPECT_EQ(g.bleed_box, CFX_FloatRect(0, 0, 100, 100));   // clipped to the media box
  EXPECT_EQ(g.trim_box, CFX_FloatRect(10, 10, 190, 290));  // empty: the crop box
  EXPECT_EQ(g.art_box, CFX_FloatRect(10, 10, 190, 290));   // only on the parent: crop box
  FPDF_CloseDocument(doc);
}

TEST(PageGeometry, ParentLoopEndsTheLookup) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  // The page is found through the Kids of object 2, but its own Parent leads to 4, then 5, then 4
  // again. A lookup that only stopped at a missing Parent would never return.
  b.Object(3, "<< /Type /Page /Parent 4 0 R >>");
  b.Object(4, "<< /Type /Pages /Parent 5 0 R >>");
  b.Object(5, "<< /Type /Pages /Parent 4 0 R >>");
  const std::string pdf = b.Build();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  CPDF_Dictionary* dict = CPDFDocumentFromFPDFDocument(doc)->GetPageDictionary(0);
  ASSERT_TRUE(dict);
  EXPECT_EQ(GetInheritedPageAttr(dict, "Rotate"), nullptr);
  // The looped nodes hold no MediaBox either, so the size is the default one.
  EXPECT_EQ(GetPageSizeFromDict(dict), CFX_SizeF(612, 792));
  FPDF_CloseDocument(doc);
}

TEST(PageGeometry, MaterializeCopiesInheritedAttributesOnly) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2,
           "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 400] /Rotate 90 "
           "/Resources 5 0 R >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R >>");
  b.Object(4,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 20] /CropBox [0 0 5 5] /Rotate 0 "
           "/Resources << /Font << >> >> >>");
  b.Object(5, "<< /ProcSet [/PDF] /Font << /F1 6 0 R >> >>");
  b.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  const std::string pdf = b.Build();
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  CPDF_Document* cdoc = CPDFDocumentFromFPDFDocument(doc);

  // Page index 1 is object 4, which has all four attributes itself; none of the parent's values
  // (300 x 400, rotation 90) may replace them.
  CPDF_Dictionary* own = cdoc->GetPageDictionary(1);
  const ByteString before = own->GetDictFor("Resources")->GetDictFor("Font") ? "x" : "";
  MaterializeInheritedPageAttributes(cdoc, own);
  EXPECT_EQ(own->GetRectFor("MediaBox"), CFX_FloatRect(0, 0, 10, 20));
  EXPECT_EQ(own->GetRectFor("CropBox"), CFX_FloatRect(0, 0, 5, 5));
  // An explicit 0 counts as present. Treating it as unset would bring in the parent's 90.
  EXPECT_EQ(own->GetIntegerFor("Rotate"), 0);
  EXPECT_FALSE(own->GetObjectFor("Resources")->IsReference());  // left as it was
  EXPECT_EQ(before, "x");

  CPDF_Dictionary* inheriting = cdoc->GetPageDictionary(0);
  MaterializeInheritedPageAttributes(cdoc, inheriting);
  EXPECT_EQ(inheriting->GetRectFor("MediaBox"), CFX_FloatRect(0, 0, 300, 400));
  // Neither the page nor its parent has a CropBox, so the page is given one equal to its media
  // box.
  EXPECT_EQ(inheriting->GetRectFor("CropBox"), CFX_FloatRect(0, 0, 300, 400));
  EXPECT_EQ(inheriting->GetIntegerFor("Rotate"), 90);
  const CPDF_Object* res = inheriting->GetObjectFor("Resources");
  ASSERT_TRUE(res && res->IsReference());
  // A reference to object 5 itself would pass the content checks below too; the differing number
  // is what shows a separate copy.
  EXPECT_NE(res->AsReference()->GetRefObjNum(), 5u);  // a new indirect copy
  const CPDF_Dictionary* copy = inheriting->GetDictFor("Resources");
  ASSERT_TRUE(copy);
  // Same contents; the font stays a reference to the shared font object.
  EXPECT_TRUE(copy->GetObjectFor("Font")->AsDictionary()->GetObjectFor("F1")->IsReference());
  EXPECT_EQ(copy->GetArrayFor("ProcSet")->size(), 1u);
  // The parent keeps its own resources for its other pages.
  EXPECT_EQ(cdoc->GetPageDictionary(0)->GetDictFor("Parent")->GetDictFor("Resources")->GetObjNum(),
            5u);
  // Same geometry after the change.
  double w = 0, h = 0;
  // The size is the displayed one: 300 x 400 turned by 90 degrees gives 400 x 300.
  ASSERT_TRUE(FPDF_GetPageSizeByIndex(doc, 0, &w, &h));
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  FPDF_CloseDocument(doc);
}

TEST(PageGeometry, ByIndexCallsRefuseBadArguments) {
  // Two pages make 0 and 1 the valid indices, so 2 is the first one past the end.
  const std::string pdf = testpdf::SimpleDocument(2);
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  // Left unset on purpose: the calls below are refused and nothing reads these values.
  double w, h, l, t, r, b;
  int rot;
  EXPECT_FALSE(FPDF_GetPageSizeByIndex(nullptr, 0, &w, &h));
  EXPECT_FALSE(FPDF_GetPageSizeByIndex(doc, 0, nullptr, &h));
  EXPECT_FALSE(FPDF_GetPageSizeByIndex(doc, 2, &w, &h));
  EXPECT_FALSE(FPDF_GetPageSizeByIndex(doc, -1, &w, &h));
  EXPECT_FALSE(FPDF_GetPageRotationByIndex(doc, 2, &rot));
  EXPECT_FALSE(FPDF_GetPageRotationByIndex(doc, 0, nullptr));
  // One null output among the four is enough for a refusal, even with a valid document and index.
  EXPECT_FALSE(FPDF_GetPageBoundingBoxByIndex(doc, 0, &l, &t, &r, nullptr));
  EXPECT_FALSE(FPDF_GetPageBoundingBoxByIndex(nullptr, 0, &l, &t, &r, &b));
  EXPECT_FALSE(FPDFPage_GetRotationEx(nullptr, &rot));
  FPDF_CloseDocument(doc);
}

}  // namespace
