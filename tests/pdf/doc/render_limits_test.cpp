// The limits that keep parsing and rendering finite for outside values: tiling pattern
// ranges, and the forms one content parse parses.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "fpdfview.h"
#include "pdf/doc/engine/zu_render_limits.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

// Form XObjects under |obj| and their objects, however deep.
int CountForms(FPDF_PAGEOBJECT obj) {
  if (FPDFPageObj_GetType(obj) != FPDF_PAGEOBJ_FORM)
    return 0;
  int forms = 1;
  for (int i = 0; i < FPDFFormObj_CountObjects(obj); ++i)
    forms += CountForms(FPDFFormObj_GetObject(obj, i));
  return forms;
}

int CountForms(FPDF_PAGE page) {
  int forms = 0;
  for (int i = 0; i < FPDFPage_CountObjects(page); ++i)
    forms += CountForms(FPDFPage_GetObject(page, i));
  return forms;
}

// Pages 1.. drawing |page_content| each, with form XObjects F1..Fn from |forms| (the
// content of each; every form can draw every other).
std::string FormPages(int pages,
                      const std::string& page_content,
                      const std::vector<std::string>& forms) {
  testpdf::Builder b;
  std::string xobjects, kids;
  for (size_t i = 0; i < forms.size(); ++i)
    xobjects += "/F" + std::to_string(i + 1) + " " + std::to_string(100 + i) + " 0 R ";
  const std::string resources = "/Resources << /XObject << " + xobjects + ">> >>";
  for (size_t i = 0; i < forms.size(); ++i) {
    b.Stream(static_cast<int>(100 + i),
             "/Type /XObject /Subtype /Form /BBox [0 0 10 10] " + resources, forms[i]);
  }
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  for (int p = 0; p < pages; ++p) {
    kids += std::to_string(3 + 2 * p) + " 0 R ";
    b.Object(3 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " +
                            std::to_string(4 + 2 * p) + " 0 R " + resources + " >>");
    b.Stream(4 + 2 * p, "", page_content);
  }
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  return b.Build();
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

TEST(RenderLimits, TileRanges) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    int min_col, max_col, min_row, max_row, width, height, clip_width, clip_height;
    bool as_objects, drawable;
  };
  const Case cases[] = {
      {"a page of small tiles", -2, 300, -2, 400, 4, 4, 1200, 1600, false, true},
      {"no columns", 5, 4, 0, 0, 10, 10, 100, 100, true, false},
      // Looping over the columns alone would step the counter past the int maximum.
      {"no rows beside columns up to the int maximum", 0, kMax, 1, 0, 1, 1, 48, 64, false, false},
      {"a few large tiles", 0, 3, 0, 3, 2000, 2000, 100, 100, true, true},
      {"as many object tiles as allowed", 0, 63, 0, 63, 1, 1, 64, 64, true, true},
      {"one object tile more", 0, 64, 0, 63, 1, 1, 64, 64, true, false},
      {"the whole int range", kMin, kMax, kMin, kMax, 1, 1, 48, 64, false, false},
      {"one tile far away", kMax - 1, kMax, 0, 0, 8, 8, 48, 64, false, false},
      {"positions beyond int", 0, 3, 0, 3, kMax / 2, 4, 48, 64, false, false},
      {"a billion bitmap tiles", 0, 99999, 0, 9999, 1, 1, 48, 64, false, false},
      {"one pixel tiles on a one pixel clip", -1, 1, -1, 1, 1, 1, 1, 1, false, true},
      {"cells twice their steps", -1, 100, -1, 100, 8, 8, 400, 400, false, true},
      {"cells bigger than the clip", 0, 1, 0, 1, 500, 500, 48, 64, false, true},
      // Steps far below the cell: millions of tiles stacked on a 12 by 10 clip.
      {"steps far below the cell", -1, 12, 147500, 500000, 1, 2, 12, 10, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZuTileRangeIsDrawable(c.min_col, c.max_col, c.min_row, c.max_row, c.width, c.height,
                                    c.clip_width, c.clip_height, c.as_objects),
              c.drawable);
  }
}

TEST(RenderLimits, AlignedTileIndices) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    const char* name;
    int edge, origin, size;
    bool before;
    int index;
  };
  const Case cases[] = {
      {"inside the first tile", 5, 0, 4, false, 1},
      {"before the origin", -5, 0, 4, true, -2},
      {"on the origin, as a far edge", 0, 0, 4, true, -1},
      {"an origin at the int minimum", 48, kMin, 1, false, kMax},
      {"an origin at the int maximum", 0, kMax, 1, true, kMin},
      {"an origin at the int minimum, wide tiles", 48, kMin, 4, false, 536870924},
      {"no size", 10, 0, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ZuAlignedTileIndex(c.edge, c.origin, c.size, c.before), c.index);
  }
}

TEST(RenderLimits, FormsThatMultiplyStopAtTheBudget) {
  // A form drawing itself four times, and a chain of 30 forms each drawing the next one
  // twice: 4^40 and 2^30 parses without a bound.
  std::vector<std::string> chain;
  for (int i = 1; i < 30; ++i)
    chain.push_back("0 0 1 1 re f " + Repeat("/F" + std::to_string(i + 1) + " Do ", 2));
  chain.push_back("0 0 1 1 re f");
  struct Case {
    const char* name;
    std::string pdf;
  };
  const Case cases[] = {
      {"a form that draws itself", FormPages(1, "/F1 Do", {Repeat("0 0 1 1 re f /F1 Do ", 4)})},
      {"a chain that doubles", FormPages(1, "/F1 Do /F1 Do", chain)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pagecontent::Doc d(c.pdf);
    ASSERT_TRUE(d.page);
    const int forms = CountForms(d.page);
    EXPECT_GT(forms, 1000);
    EXPECT_LE(forms, ZuMaxFormParses());
    pagecontent::Render(d.page);  // draws what was parsed
  }
}

TEST(RenderLimits, EveryPageHasItsOwnFormBudget) {
  // 6,000 uses of a form that draws another: 12,000 forms per page, below the budget,
  // and each page keeps them all, however many pages were parsed before.
  const std::string pdf = FormPages(3, Repeat("/F1 Do ", 6000), {"/F2 Do", "0 0 1 1 re f"});
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(pdf.data(), pdf.size(), nullptr);
  ASSERT_TRUE(doc);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    FPDF_PAGE page = FPDF_LoadPage(doc, i);
    ASSERT_TRUE(page);
    EXPECT_EQ(CountForms(page), 12000);
    FPDF_ClosePage(page);
  }
  FPDF_CloseDocument(doc);
}

}  // namespace
