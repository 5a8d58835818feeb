// Text pages: quads, widths, loose boxes, kinds and the way back to text objects, items
// and lists, on a manual-like page and checked against the engine's own character boxes,
// text and search.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_pageobject.h"
#include "core/fpdfapi/page/cpdf_textobject.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_textpage.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

using pagecontent::Doc;

// A page of a manual: a heading, a paragraph set with kerning, a scaled and a rotated
// line, and a note in a form XObject.
std::string ManualPage() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           "/Resources << /Font << /F1 6 0 R /F2 7 0 R >> /XObject << /N1 5 0 R >> >> >>");
  // The tests rely on the drawing order: the heading is the first object on the page and the form
  // the last. TJ numbers are thousandths of the font size, subtracted from the position, so at 10
  // points 120 pulls "ave" back by 1.2 points and -2000 opens a gap of 20 points. The rotated
  // line's matrix holds the cosine and sine of 30 degrees.
  b.Stream(4, "",
           "BT /F2 16 Tf 72 720 Td (3 Installing the printer) Tj ET\n"
           "BT /F1 10 Tf 72 690 Td 12 TL [(W) 120 (ave) -2000 (forms are kept.)] TJ "
           "T* (Open the cover and remove the tape.) Tj ET\n"
           "BT /F1 10 Tf 72 600 Td (Scaled) Tj ET\n"
           "BT /F1 10 Tf 2 0 0 2 72 560 Tm (Scaled) Tj ET\n"
           "BT /F1 10 Tf 0.866025 0.5 -0.5 0.866025 300 300 Tm (Rotated text) Tj ET\n"
           "q 1 0 0 1 72 200 cm /N1 Do Q");
  // The form names its own font resources. Its text starts at (0, 10) in form space, which the
  // page's cm moves to (72, 210).
  b.Stream(5,
           "/Type /XObject /Subtype /Form /BBox [0 0 400 50] "
           "/Resources << /Font << /F1 6 0 R >> >>",
           "BT /F1 9 Tf 0 10 Td (Note: keep the receipt.) Tj ET");
  b.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >>");
  return b.Build();
}

// Returns exactly |count| UTF-16 units. The extra unit gives the engine room for its terminating
// zero, and the resize drops it again.
std::u16string Text(FPDF_TEXTPAGE tp, int start, int count) {
  std::u16string out(count + 1, u'\0');
  FPDFText_GetText(tp, start, count, reinterpret_cast<unsigned short*>(&out[0]));
  out.resize(count);
  return out;
}

// Index of the first match from the start of the page, or -1 when there is none, in which case
// |length| is left as it was. Flags of 0 ask for neither matching case nor whole words.
int Find(FPDF_TEXTPAGE tp, const std::u16string& what, int* length) {
  FPDF_SCHHANDLE h = FPDFText_FindStart(tp, reinterpret_cast<FPDF_WIDESTRING>(what.c_str()), 0, 0);
  int index = -1;
  if (FPDFText_FindNext(h)) {
    index = FPDFText_GetSchResultIndex(h);
    *length = FPDFText_GetSchCount(h);
  }
  // Reached with or without a match, so the search handle is always released.
  FPDFText_FindClose(h);
  return index;
}

// Keeps the document and its text page together. The destructor's body runs before the members are
// destroyed, so the text page is closed while |d| still holds the page it was loaded from.
struct Page {
  Page() : d(ManualPage()) { tp = FPDFText_LoadPage(d.page); }
  ~Page() { FPDFText_ClosePage(tp); }
  Doc d;
  FPDF_TEXTPAGE tp = nullptr;
};

// Walks over all characters and splits them in two: generated ones, which must lead to no text
// object, and drawn ones, whose quad, item and width are checked against the engine. Indices
// outside the page and null arguments follow.
TEST(TextPage, EveryCharacterAgreesWithTheEngine) {
  Page p;
  ASSERT_TRUE(p.tp);
  const int count = FPDFText_CountChars(p.tp);
  // Keeps the loop below from passing on a page that gave little or no text.
  ASSERT_GT(count, 100);
  int generated = 0;
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const int kind = FPDFText_GetCharType(p.tp, i);
    FS_POINTF q[4];
    ASSERT_TRUE(FPDFText_GetCharQuad(p.tp, i, &q[0], &q[1], &q[2], &q[3]));
    FPDF_PAGEOBJECT obj = FPDFText_GetTextObject(p.tp, i);
    if (kind == FPDF_ZU_CHAR_GENERATED) {
      ++generated;
      EXPECT_EQ(obj, nullptr);
      EXPECT_EQ(FPDFText_GetTextObjectItemIndex(p.tp, i), -1);
      EXPECT_EQ(FPDFText_GetTextObjectHolder(p.tp, i), nullptr);
      // Only a generated space must have a quad shrunk to a single point; other generated
      // characters are not held to that.
      if (FPDFText_GetUnicode(p.tp, i) == ' ') {
        for (int k = 1; k < 4; ++k) {
          EXPECT_EQ(q[k].x, q[0].x);
          EXPECT_EQ(q[k].y, q[0].y);
        }
      }
      // There is no text object here, so the checks below, which go through |obj|, can't apply.
      continue;
    }
    ASSERT_EQ(kind, FPDF_ZU_CHAR_NORMAL);
    ASSERT_TRUE(obj);
    // The axis-aligned box around the quad is the engine's character box.
    double l, r, b, t;
    // The engine's argument order is left, right, bottom, top.
    ASSERT_TRUE(FPDFText_GetCharBox(p.tp, i, &l, &r, &b, &t));
    // Taking the extremes of all four corners makes the comparison hold for the rotated line too,
    // whichever corner comes first.
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const FS_POINTF& pt : q) {
      minX = std::min(minX, pt.x);
      maxX = std::max(maxX, pt.x);
      minY = std::min(minY, pt.y);
      maxY = std::max(maxY, pt.y);
    }
    EXPECT_NEAR(minX, l, 0.01);
    EXPECT_NEAR(maxX, r, 0.01);
    EXPECT_NEAR(minY, b, 0.01);
    EXPECT_NEAR(maxY, t, 0.01);
    // The item drew this character.
    const int item = FPDFText_GetTextObjectItemIndex(p.tp, i);
    const CPDF_TextObject* text = CPDFPageObjectFromFPDFPageObject(obj)->AsText();
    ASSERT_GE(item, 0);
    ASSERT_LT(item, static_cast<int>(text->CountItems()));
    // The item index has to fit the object's own list of character codes, in which kerning entries
    // take places too. Mapping the code back through the font shows an index that is off by even
    // one entry.
    const WideString unicode = text->GetFont()->UnicodeFromCharCode(text->GetCharCodes()[item]);
    ASSERT_FALSE(unicode.IsEmpty());
    EXPECT_EQ(static_cast<unsigned>(unicode[0]), FPDFText_GetUnicode(p.tp, i));
    double width = 0;
    ASSERT_TRUE(FPDFText_GetCharWidth(p.tp, i, &width));
    EXPECT_GT(width, 0);
  }
  EXPECT_GT(generated, 0);

  // Bad indices.
  for (int bad : {-1, count}) {
    // -1 and |count| are the nearest indices on either side of the valid range.
    FS_POINTF pt;
    double w;
    FS_RECTF rect;
    EXPECT_EQ(FPDFText_GetCharType(p.tp, bad), -1);
    EXPECT_FALSE(FPDFText_GetCharQuad(p.tp, bad, &pt, &pt, &pt, &pt));
    EXPECT_FALSE(FPDFText_GetCharWidth(p.tp, bad, &w));
    EXPECT_FALSE(FPDFText_GetLooseCharBox(p.tp, bad, &rect));
    EXPECT_EQ(FPDFText_GetTextObject(p.tp, bad), nullptr);
    EXPECT_EQ(FPDFText_GetTextObjectHolder(p.tp, bad), nullptr);
    EXPECT_EQ(FPDFText_GetTextObjectItemIndex(p.tp, bad), -1);
  }
  FS_POINTF pt;
  // Index 0 is valid here, so the missing output pointer alone must cause the failure.
  EXPECT_FALSE(FPDFText_GetCharQuad(p.tp, 0, &pt, nullptr, &pt, &pt));
  EXPECT_FALSE(FPDFText_GetCharWidth(p.tp, 0, nullptr));
  EXPECT_EQ(FPDFText_GetCharType(nullptr, 0), -1);
}

TEST(TextPage, SearchKerningFormsScaleAndRotation) {
  Page p;
  int length = 0;

  // Kerning: the marker between "W" and "ave" is an item of its own.
  const int wave = Find(p.tp, u"Wave", &length);
  ASSERT_GE(wave, 0);
  // The items run "W", the adjustment 120, "a": neighbouring characters in the text, but two apart
  // as items.
  EXPECT_EQ(FPDFText_GetTextObjectItemIndex(p.tp, wave + 1),
            FPDFText_GetTextObjectItemIndex(p.tp, wave) + 2);
  // A big kerning gap comes out as a generated space between "Wave" and "forms".
  const int forms = Find(p.tp, u"forms", &length);
  // "Wave" takes places 0 to 3 and the generated space place 4, so "forms" starts at 5.
  ASSERT_EQ(forms, wave + 5);
  EXPECT_EQ(FPDFText_GetCharType(p.tp, wave + 4), FPDF_ZU_CHAR_GENERATED);
  EXPECT_EQ(Text(p.tp, forms, length), u"forms");
  // One TJ operator makes one text object, even across the wide gap.
  EXPECT_EQ(FPDFText_GetTextObject(p.tp, forms), FPDFText_GetTextObject(p.tp, wave));
  // No adjustment stands inside "forms", so its items are consecutive. |length| still belongs to
  // that search; the next Find may overwrite it.
  for (int k = 1; k < length; ++k)
    EXPECT_EQ(FPDFText_GetTextObjectItemIndex(p.tp, forms + k),
              FPDFText_GetTextObjectItemIndex(p.tp, forms) + k);

  // A character drawn inside the form XObject is held by the form's list.
  const int note = Find(p.tp, u"receipt", &length);
  ASSERT_GE(note, 0);
  // The form is drawn last, which makes it the last object in the page's list.
  FPDF_PAGEOBJECT form = FPDFPage_GetObject(p.d.page, FPDFPage_CountObjects(p.d.page) - 1);
  ASSERT_EQ(FPDFPageObj_GetType(form), FPDF_PAGEOBJ_FORM);
  EXPECT_EQ(FPDFText_GetTextObjectHolder(p.tp, note), FPDFFormObj_GetHolder(form));
  const int heading = Find(p.tp, u"Installing", &length);
  FPDF_PAGEOBJECTHOLDER pageHolder = FPDFText_GetTextObjectHolder(p.tp, heading);
  ASSERT_TRUE(pageHolder);
  EXPECT_NE(pageHolder, FPDFFormObj_GetHolder(form));
  // The heading is the first thing drawn, hence index 0 in the page's own list.
  EXPECT_EQ(
      FPDFPage_GetObjectIndexInHolder(p.d.page, pageHolder, FPDFText_GetTextObject(p.tp, heading)),
      0);

  // Scale 2: width and loose box twice those at scale 1.
  int first = Find(p.tp, u"Scaled", &length);
  // Find stops at the first match, so a search of its own steps to the second "Scaled", the one
  // set with the matrix 2 0 0 2.
  FPDF_SCHHANDLE h = FPDFText_FindStart(p.tp, reinterpret_cast<FPDF_WIDESTRING>(u"Scaled"), 0, 0);
  ASSERT_TRUE(FPDFText_FindNext(h));
  ASSERT_TRUE(FPDFText_FindNext(h));
  const int second = FPDFText_GetSchResultIndex(h);
  FPDFText_FindClose(h);
  ASSERT_GT(second, first);
  double w1, w2;
  FS_RECTF r1, r2;
  ASSERT_TRUE(FPDFText_GetCharWidth(p.tp, first, &w1));
  ASSERT_TRUE(FPDFText_GetCharWidth(p.tp, second, &w2));
  ASSERT_TRUE(FPDFText_GetLooseCharBox(p.tp, first, &r1));
  ASSERT_TRUE(FPDFText_GetLooseCharBox(p.tp, second, &r2));
  // Both indices point at the same letter, "S", in the same font and size, so only the matrix can
  // make the difference.
  EXPECT_NEAR(w2, 2 * w1, 1e-3);
  EXPECT_NEAR(r2.right - r2.left, 2 * (r1.right - r1.left), 1e-3);
  EXPECT_NEAR(r2.top - r2.bottom, 2 * (r1.top - r1.bottom), 1e-3);

  // Rotated by 30 degrees: a rotated quad inside the axis-aligned character box.
  const int rotated = Find(p.tp, u"Rotated", &length);
  ASSERT_GE(rotated, 0);
  // atan2(c, a) of the matrix, taken into [0, 2 pi): counter-clockwise 30 degrees gives
  // 2 pi - pi / 6.
  EXPECT_NEAR(FPDFText_GetCharAngle(p.tp, rotated), 2 * M_PI - M_PI / 6, 1e-3);
  FS_POINTF q[4];
  ASSERT_TRUE(FPDFText_GetCharQuad(p.tp, rotated, &q[0], &q[1], &q[2], &q[3]));
  // The edge from the first to the second corner follows the baseline, so its direction is plain
  // pi / 6, unlike the engine's angle above.
  EXPECT_NEAR(std::atan2(q[1].y - q[0].y, q[1].x - q[0].x), M_PI / 6, 1e-3);
  double l, r, b, t;
  FPDFText_GetCharBox(p.tp, rotated, &l, &r, &b, &t);
  double width = 0;
  FPDFText_GetCharWidth(p.tp, rotated, &width);
  EXPECT_LT(width, r - l + 1e-3);
  // A turned rectangle covers less than the upright box around it. Sides of 6 and 7 turned by 30
  // degrees need a box of about 8.7 by 9.1, an area of 79 against 42. A quad that was merely the
  // upright box would give equal areas and fail.
  EXPECT_GT((r - l) * (t - b), std::hypot(q[1].x - q[0].x, q[1].y - q[0].y) *
                                   std::hypot(q[3].x - q[0].x, q[3].y - q[0].y));
}

}  // namespace
