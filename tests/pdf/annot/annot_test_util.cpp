/*
 * Renders a page with PDFium at one pixel per point on opaque white and counts the pixels of a
 * rectangle where a colour channel is below 250, returning -1 if the page does not load.
 */
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {

int InkedPixels(FPDF_DOCUMENT doc,
                int index,
                float left,
                float bottom,
                float right,
                float top,
                bool with_annots) {
  FPDF_PAGE page = FPDF_LoadPage(doc, index);
  if (!page)
    return -1;
  const int width = static_cast<int>(FPDF_GetPageWidthF(page));
  const int height = static_cast<int>(FPDF_GetPageHeightF(page));
  FPDF_BITMAP bmp = FPDFBitmap_Create(width, height, 0);
  FPDFBitmap_FillRect(bmp, 0, 0, width, height, 0xFFFFFFFF);
  FPDF_RenderPageBitmap(bmp, page, 0, 0, width, height, 0, with_annots ? FPDF_ANNOT : 0);
  const auto* pixels = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bmp));
  const int stride = FPDFBitmap_GetStride(bmp);
  int inked = 0;
  // Page y grows upwards but bitmap rows run downwards: on a 400 point page, top 300 and bottom
  // 200 give rows 100 to 199.
  for (int y = static_cast<int>(height - top); y < static_cast<int>(height - bottom); ++y) {
    for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
      if (x < 0 || y < 0 || x >= width || y >= height)
        continue;
      const unsigned char* p = pixels + y * stride + x * 4;
      if (p[0] < 250 || p[1] < 250 || p[2] < 250)
        ++inked;
    }
  }
  FPDFBitmap_Destroy(bmp);
  FPDF_ClosePage(page);
  return inked;
}

}  // namespace annottest
