// A page's content streams read as one: pages whose graphics state crosses from one stream to
// the next, given every kind of edit the program makes of page objects, are saved as the view
// shows them. Each edited page, rendered from the saved file by the engine, equals its
// rendering from memory before the save; rendered by poppler, it equals poppler's rendering
// of the original outside the edit's own area; the other pages do not change.

#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/widestring.h"
#include "fpdf_edit.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_pagetree.h"
#include "tests/pdf/common/poppler_pixels.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// Crosses a table of small PDFs with a table of edits and checks each pair through two renderers.
// Shapes() builds each file in memory along with a target point; MakeEdit changes page 1 through
// the PDFium API and returns the page area it touched, which AreaMask turns into pixels to ignore.
// The engine's picture and the mask must be taken while the edited page is still open. Afterwards
// the engine must redraw page 1 from the saved bytes exactly as it stood in memory, and Poppler
// must draw original and saved file alike outside the mask.
constexpr int kSize = 200;  // every page is 200 x 200 points, rendered at 72 dpi

// Refers to objects 8 (the shading) and 9 (the mask's group) by number, so it fits only a file
// that defines both under those numbers.
const char kShadingResources[] =
    "/Resources << /ExtGState << /Masked << /Type /ExtGState /SMask << /Type /Mask /S "
    "/Luminosity /G 9 0 R >> >> >> /Shading << /Sh 8 0 R >> >>";

struct Shape {
  const char* name;
  // The bytes of the whole file. PDFium reads a document loaded from memory in place, so this
  // string has to outlive the document opened on it.
  std::string pdf;
  FS_POINTF target;  // a point inside the object blackening removes, on page 1
  // The document model separates the listings of a page listed twice when it opens a file.
  bool separate = false;
};

// Content streams become objects 20, 21 and so on, clear of the fixed objects 1 to 3; three
// streams give the /Contents array "20 0 R 21 0 R 22 0 R". What goes into |pages_entries| lands on
// the page tree node, from where the page inherits it if |page_entries| does not set the same key.
std::string OnePage(const std::vector<std::string>& streams,
                    const std::string& page_entries = "/Resources << >>",
                    const std::string& pages_entries = "") {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 " + pages_entries + " >>");
  std::string refs;
  for (size_t i = 0; i < streams.size(); ++i) {
    refs += std::to_string(20 + i) + " 0 R ";
    b.Stream(static_cast<int>(20 + i), "", streams[i]);
  }
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [" + refs + "] " +
                  page_entries + " >>");
  return b.Build();
}

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  // The shape found in the wild: the first stream scales, the last one restores.
  shapes.push_back({"matrix set in one stream and restored in a later one",
                    OnePage({"q 0.5 0 0 0.5 0 0 cm",
                             "1 0 0 rg 20 20 100 100 re f 0 0 1 rg 200 200 120 120 re f", "Q"}),
                    {130, 130}});
  // No q or Q at all, so the shifts add up: the squares start at x 10, 50 and 90, and the target
  // (65, 15) lies in the second. The page ends with the origin still 90 points to the right, which
  // is where content appended without compensation would start.
  shapes.push_back(
      {"moves in every stream",
       OnePage({"1 0 0 1 10 0 cm 0 1 0 rg 0 0 30 30 re f", "1 0 0 1 40 0 cm 0 0 30 30 re f",
                "1 0 0 1 40 0 cm 0 0 1 rg 0 0 30 30 re f"}),
       {65, 15}});
  // The scale by 2 opened in the first stream still holds in the second, so the red square covers
  // 20 to 60 on both axes, around the target. The Q that ends it stands in the middle of the last
  // stream, with unscaled drawing after it.
  shapes.push_back({"q in one stream and Q in another",
                    OnePage({"q 1 0 0 rg 2 0 0 2 0 0 cm", "10 10 20 20 re f 0 1 0 rg",
                             "50 50 20 20 re f Q 0 0 1 rg 150 150 30 30 re f"}),
                    {30, 30}});
  // Neither half of the dash array parses alone; only the streams joined give [6 3], 6 on and 3
  // off. Anything written between the two streams would land inside the array.
  shapes.push_back({"an array cut by the end of a stream",
                    OnePage({"q 4 w 1 0 0 RG [6",
                             "3] 0 d 10 100 m 190 100 l S Q 0 0 1 rg "
                             "120 10 40 40 re f"}),
                    {140, 30}});
  // Here the dash, the width and the red stroke colour are set before the q, so the Q does not
  // undo them and they are still in force at the end of the page.
  shapes.push_back({"an array cut by the end of a stream, then q",
                    OnePage({"1 0 0 RG 4 w [6",
                             "3] 0 d q 10 100 m 190 100 l S Q 0 0 1 rg "
                             "120 10 40 40 re f"}),
                    {140, 30}});
  // The property list of BDC starts in one stream and closes in the next, so the key /ActualText
  // and its value are only paired when the streams are read as one.
  shapes.push_back({"a dictionary cut by the end of a stream",
                    OnePage({"/Span << /ActualText",
                             " (x) >> BDC 1 0 0 rg 20 20 50 50 re f EMC 0 0 1 rg "
                             "120 120 40 40 re f"}),
                    {140, 140}});
  // The page has no /Resources of its own and finds /F1 on its parent. A page's own dictionary
  // replaces the inherited one as a whole, so an edit that gives the page one has to carry /F1
  // over or the text loses its font.
  shapes.push_back({"resources inherited from the page tree",
                    OnePage({"q 2 0 0 2 0 0 cm BT /F1 12 Tf 10 60 Td (Inherited) Tj ET",
                             "Q 0 0 1 rg 120 20 "
                             "40 40 re f"},
                            "",
                            "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont "
                            "/Helvetica >> >> >>"),
                    {140, 40}});
  {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
                            "/Contents [20 0 R 21 0 R] ") +
                    kShadingResources + " >>");
    // The mask is set where the CTM is the identity and the shading drawn under a scale.
    b.Stream(20, "", "q /Masked gs 100 0 0 100 0 0 cm /Sh sh Q");
    b.Stream(21, "", "0 0 1 rg 140 140 40 40 re f");
    // Runs from red at x 0 to green at x 1, which the scale in stream 20 stretches to 100 points.
    // It extends beyond both ends, so the mask alone bounds what the sh operator paints.
    b.Object(8,
             "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Extend [true true] "
             "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 1 0] /N 1 >> >>");
    // The group paints white on a 100-point square. A luminosity mask lets paint through where the
    // group is bright, so the shading shows on that square only, provided the mask is set again
    // under the same matrix as before.
    b.Stream(9,
             "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Group << /S /Transparency /CS "
             "/DeviceGray >> /Resources << >>",
             "1 g 0 0 100 100 re f");
    shapes.push_back({"a soft-masked shading", b.Build(), {160, 160}});
  }
  // The target stays in unrotated page space: the blue square, shifted by 20, covers x 120 to 170
  // and y 100 to 150. AreaMask accounts for the rotation when it goes to pixels.
  shapes.push_back(
      {"a rotated page",
       OnePage({"q 1 0 0 1 20 0 cm", "1 0 0 rg 0 0 60 30 re f 0 0 1 rg 100 100 50 50 re f", "Q"},
               "/Resources << >> /Rotate 90"),
       {140, 140}});
  {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    // Both pages name the same form object 9. Page 1 draws it at half size and page 2 at full
    // size, so a change to the form made for page 1 would show on page 2.
    const std::string page =
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Fm 9 "
        "0 R >> >> ";
    b.Object(3, page + "/Contents [20 0 R 21 0 R] >>");
    b.Object(4, page + "/Contents 22 0 R >>");
    b.Stream(20, "", "q 0.5 0 0 0.5 0 0 cm /Fm Do");
    b.Stream(21, "", "Q 0 0 1 rg 140 140 40 40 re f");
    b.Stream(22, "", "q /Fm Do Q");
    b.Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << >>",
             "1 0 0 rg 20 20 100 100 re f");
    shapes.push_back({"a form drawn by two pages", b.Build(), {160, 160}});
  }
  {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // Both entries of /Kids are object 3, so until they are separated an edit of the first page is
    // an edit of the second too.
    b.Object(2, "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>");
    b.Object(3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents [20 0 R 21 0 R] "
             "/Resources << >> >>");
    b.Stream(20, "", "q 0.5 0 0 0.5 0 0 cm 1 0 0 rg 20 20 100 100 re f");
    b.Stream(21, "", "Q 0 0 1 rg 140 140 40 40 re f");
    shapes.push_back({"a page listed twice", b.Build(), {160, 160}, true});
  }
  return shapes;
}

// What an edit leaves to the engine: the program's rectangle is a path object, its text,
// footer and page number are text objects, its watermark is a translucent object, its
// blackening takes the objects under a box away and covers the box.
enum class Edit { kRectangle, kText, kBlackening, kFooter, kWatermark, kPageNumber };

struct EditKind {
  Edit edit;
  const char* name;
};

const EditKind kEdits[] = {{Edit::kRectangle, "rectangle"},   {Edit::kText, "text"},
                           {Edit::kBlackening, "blackening"}, {Edit::kFooter, "footer"},
                           {Edit::kWatermark, "watermark"},   {Edit::kPageNumber, "page number"}};

FPDF_PAGEOBJECT AddText(FPDF_DOCUMENT doc, FPDF_PAGE page, const char* text, float x, float y) {
  FPDF_PAGEOBJECT obj = FPDFPageObj_NewTextObj(doc, "Helvetica", 10);
  // FPDF_WIDESTRING is UTF-16LE, so the ASCII text is widened first. The named string keeps the
  // buffer alive during the call below.
  const fxcrt::ByteString wide = WideString::FromASCII(text).ToUTF16LE();
  FPDFText_SetText(obj, reinterpret_cast<FPDF_WIDESTRING>(wide.c_str()));
  FPDFPageObj_Transform(obj, 1, 0, 0, 1, x, y);
  FPDFPageObj_SetFillColor(obj, 0, 0, 0, 255);
  // The page owns the object from here on; the pointer returned is only borrowed, for reading the
  // bounds.
  FPDFPage_InsertObject(page, obj, 0);
  return obj;
}

FPDF_PAGEOBJECT AddBox(FPDF_PAGE page, float x, float y, float w, float h, unsigned alpha) {
  FPDF_PAGEOBJECT obj = FPDFPageObj_CreateNewRect(x, y, w, h);
  FPDFPageObj_SetFillColor(obj, 0, 0, 0, alpha);
  // Fill only, without a stroke, so that no line width spreads the box beyond its rectangle.
  FPDFPath_SetDrawMode(obj, FPDF_FILLMODE_WINDING, false);
  FPDFPage_InsertObject(page, obj, 0);
  return obj;
}

// Makes the edit on |page|; returns the page area it may change.
FS_RECTF MakeEdit(Edit edit, FPDF_DOCUMENT doc, FPDF_PAGE page, FS_POINTF target) {
  // Set by each case except the blackening, which returns from inside the switch and never reaches
  // the bounds query below.
  FPDF_PAGEOBJECT added = nullptr;
  switch (edit) {
    case Edit::kRectangle:
      added = AddBox(page, 80, 5, 30, 20, 255);
      break;
    case Edit::kText:
      added = AddText(doc, page, "Added", 80, 10);
      break;
    case Edit::kFooter:
      added = AddText(doc, page, "Page 1 of 1", 60, 2);
      break;
    case Edit::kPageNumber:
      added = AddText(doc, page, "1", 190, 2);
      break;
    case Edit::kWatermark:
      added = AddBox(page, 60, 60, 80, 80, 128);
      break;
    case Edit::kBlackening: {
      // FS_RECTF holds left, top, right, bottom, and y grows upwards in page space: the target
      // (130, 130) gives {125, 135, 135, 125}, the covering box itself.
      FS_RECTF box = {target.x - 5, target.y + 5, target.x + 5, target.y - 5};
      // Later objects are painted over earlier ones, so going backwards meets the topmost object
      // first. The loop stops after one removal, which also keeps the indexes valid.
      for (int i = FPDFPage_CountObjects(page) - 1; i >= 0; --i) {
        FPDF_PAGEOBJECT obj = FPDFPage_GetObject(page, i);
        float l, b, r, t;
        if (FPDFPageObj_GetBounds(obj, &l, &b, &r, &t) && l <= target.x && target.x <= r &&
            b <= target.y && target.y <= t) {
          // The removed object's pixels change as well, so the area grows to hold it. In the first
          // shape the blue square lies at 100 to 160 after scaling, and the area becomes {100,
          // 160, 160, 100}.
          box = {std::min(box.left, l), std::max(box.top, t), std::max(box.right, r),
                 std::min(box.bottom, b)};
          FPDFPage_RemoveObject(page, obj);
          // Removing an object from the page hands it back to the caller, who has to free it.
          FPDFPageObj_Destroy(obj);
          break;
        }
      }
      AddBox(page, target.x - 5, target.y - 5, 10, 10, 255);
      EXPECT_TRUE(FPDFPage_GenerateContent(page, 1));
      return box;
    }
  }
  float l = 0, b = 0, r = 0, t = 0;
  EXPECT_TRUE(FPDFPageObj_GetBounds(added, &l, &b, &r, &t));
  // Writes the changed objects back into the page's content; without it the edit would exist in
  // memory but not in the saved file.
  EXPECT_TRUE(FPDFPage_GenerateContent(page, 1));
  // FPDFPageObj_GetBounds fills left, bottom, right, top, while FS_RECTF is left, top, right,
  // bottom, hence the changed order.
  return {l, t, r, b};
}

using Pixels = std::vector<uint32_t>;

// Returns one number per pixel, rows from the top, with blue in the low byte, then green, then
// red. The fourth byte carries no alpha in this bitmap format and is left out, so it can't cause a
// difference.
Pixels EngineRender(FPDF_PAGE page) {
  FPDF_BITMAP bitmap = FPDFBitmap_Create(kSize, kSize, 0);
  // A page paints only its own marks, so the background has to be made white first.
  FPDFBitmap_FillRect(bitmap, 0, 0, kSize, kSize, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bitmap, page, 0, 0, kSize, kSize, 0, 0);
  const auto* row0 = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
  const int stride = FPDFBitmap_GetStride(bitmap);
  Pixels pixels;
  for (int y = 0; y < kSize; ++y) {
    // Rows are found by the stride, which may be larger than the 800 bytes of pixels in a row.
    const uint8_t* p = row0 + y * stride;
    for (int x = 0; x < kSize; ++x, p += 4)
      pixels.push_back(p[0] | p[1] << 8 | p[2] << 16);
  }
  FPDFBitmap_Destroy(bitmap);
  return pixels;
}

// Poppler's rendering of page |page| (1-based) of |pdf|; empty when pdftoppm fails.
Pixels PopplerRender(const testpdf::TempDir& dir, const std::string& pdf, int page) {
  return popplerpixels::Render(dir, pdf, page).rgb;
}

// The pixels of |area| (page space) on the rendered page, with a margin for edges.
std::vector<bool> AreaMask(FPDF_PAGE page, const FS_RECTF& area) {
  std::vector<bool> mask(kSize * kSize, false);
  // Starts inside out, so that the first corner sets all four limits.
  int x0 = kSize, y0 = kSize, x1 = 0, y1 = 0;
  // All four corners are mapped because a rotation exchanges the axes. Without one, page y 5
  // becomes device y 195; under /Rotate 90 the point (80, 5) becomes (5, 80).
  for (float px : {area.left, area.right}) {
    for (float py : {area.bottom, area.top}) {
      int dx = 0, dy = 0;
      FPDF_PageToDevice(page, 0, 0, kSize, kSize, 0, px, py, &dx, &dy);
      x0 = std::min(x0, dx);
      x1 = std::max(x1, dx);
      y0 = std::min(y0, dy);
      y1 = std::max(y1, dy);
    }
  }
  // Widens the limits by 3 pixels for antialiased edges and clips them to the page. Device columns
  // from 80 to 110 mark 77 to 112, since the upper limit is excluded.
  for (int y = std::max(y0 - 3, 0); y < std::min(y1 + 3, kSize); ++y)
    for (int x = std::max(x0 - 3, 0); x < std::min(x1 + 3, kSize); ++x)
      mask[y * kSize + x] = true;
  return mask;
}

// Counts the unmasked pixels that differ. Pictures of different sizes give -1, which fails a
// comparison with 0 and keeps the loop from reading past the shorter one.
int DifferingPixels(const Pixels& a, const Pixels& b, const std::vector<bool>& mask) {
  if (a.size() != b.size())
    return -1;
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i)
    differing += !mask[i] && a[i] != b[i];
  return differing;
}

TEST(StreamState, EveryEditOfEveryShapeIsSavedAsTheViewShowsIt) {
  testpdf::TempDir dir;
  for (const Shape& shape : Shapes()) {
    for (const EditKind& kind : kEdits) {
      SCOPED_TRACE(std::string(shape.name) + ", " + kind.name);
      // Each edit starts from a freshly opened document, so no edit builds on the one before it.
      FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(shape.pdf.data(), shape.pdf.size(), nullptr);
      ASSERT_TRUE(doc);
      // Done before the page is loaded and edited. The Poppler loop below then finds out whether
      // the second listing really stayed as it was.
      if (shape.separate) {
        EXPECT_EQ(FPDF_SeparateRepeatedPages(doc), 1);
      }
      const int page_count = FPDF_GetPageCount(doc);
      FPDF_PAGE page = FPDF_LoadPage(doc, 0);
      ASSERT_TRUE(page);
      const FS_RECTF area = MakeEdit(kind.edit, doc, page, shape.target);
      // The picture to hold the saved file against: taken after the edit and before anything has
      // gone through a save.
      const Pixels in_memory = EngineRender(page);
      const std::vector<bool> mask = AreaMask(page, area);
      const std::vector<bool> nothing(kSize * kSize, false);
      bool ok = false;
      const std::string saved = testpdf::SaveToString(doc, 0, &ok);
      ASSERT_TRUE(ok);
      FPDF_ClosePage(page);
      FPDF_CloseDocument(doc);

      FPDF_DOCUMENT reread = FPDF_LoadMemDocument64(saved.data(), saved.size(), nullptr);
      ASSERT_TRUE(reread);
      ASSERT_EQ(FPDF_GetPageCount(reread), page_count);
      FPDF_PAGE saved_page = FPDF_LoadPage(reread, 0);
      ASSERT_TRUE(saved_page);
      // The same engine draws both pictures, so no pixel is excused, not even inside the edited
      // area.
      EXPECT_EQ(DifferingPixels(EngineRender(saved_page), in_memory, nothing), 0);
      FPDF_ClosePage(saved_page);
      FPDF_CloseDocument(reread);

      // Poppler counts pages from 1, whereas FPDF_LoadPage above counts from 0.
      for (int p = 1; p <= page_count; ++p) {
        SCOPED_TRACE(p);
        const Pixels before = PopplerRender(dir, shape.pdf, p);
        const Pixels after = PopplerRender(dir, saved, p);
        // Two empty pictures have equal sizes and no differing pixels, so if Poppler failed on
        // both files the comparison below would pass without this check.
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(DifferingPixels(after, before, p == 1 ? mask : nothing), 0);
      }
    }
  }
}

}  // namespace
