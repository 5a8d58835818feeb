/*
 * Builds PDF documents in memory and renders pages straight through the engine, as a reference for
 * comparisons. The two halves share no state: one returns the bytes of a file, which a test writes
 * and opens itself, the other needs a page that is already open. Rendering takes no engine lock
 * here and leaves that to the caller.
 */
#include "tests/model/model_test_util.h"

#include <cstring>

#include "tests/pdf/common/test_pdf.h"

namespace modeltest {

std::string RichDocument(int page_count, const std::string& page_entries) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  std::string kids;
  // Objects 1 to 3 are shared, and each page takes four numbers from 10 on: 10 to 13 for the first
  // page, 14 to 17 for the second.
  int next = 10;
  std::string objects;
  for (int i = 0; i < page_count; ++i) {
    const int page = next++;
    const int content = next++;
    const int annot = next++;
    const int ap = next++;
    kids += std::to_string(page) + " 0 R ";
    b.Object(page,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] "
             "/Resources << /Font << /F1 3 0 R >> >> /Contents " +
                 std::to_string(content) + " 0 R /Annots [" + std::to_string(annot) + " 0 R] " +
                 page_entries + " >>");
    b.Stream(content, "",
             "0.9 0.2 0.1 rg 20 20 160 90 re f\n"
             "0 0 1 RG 3 w 10 280 m 390 150 l S\n"
             "BT /F1 28 Tf 0 0 0 rg 40 200 Td (Page " +
                 std::to_string(i + 1) +
                 " Quill) Tj ET\n"
                 "0.2 0.7 0.3 rg 250 40 m 380 40 l 315 140 l h f\n");
    // The rectangle measures 160 x 100 like the appearance's /BBox, so the appearance is drawn
    // unscaled.
    b.Object(annot,
             "<< /Type /Annot /Subtype /Square /Rect [220 180 380 280] /C [1 0 1] "
             "/AP << /N " +
                 std::to_string(ap) + " 0 R >> >>");
    b.Stream(ap, "/Type /XObject /Subtype /Form /BBox [0 0 160 100]",
             "1 0 1 RG 4 w 2 2 156 96 re S");
  }
  // Written last because it needs the finished list of pages, which already refer to it by number.
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_count) + " >>");
  return b.Build();
}

QImage EngineRender(FPDF_PAGE page,
                    int width,
                    int height,
                    int x0,
                    int y0,
                    int full_width,
                    int full_height,
                    int rotation,
                    int flags) {
  FPDF_BITMAP bitmap = FPDFBitmap_Create(width, height, 1);
  // The page paints only its own content, so the white fill serves as the paper.
  FPDFBitmap_FillRect(bitmap, 0, 0, width, height, 0xFFFFFFFF);
  // The bitmap is a window onto a page of full_width x full_height: with x0 = -100 and width 100
  // it shows columns 100 to 199.
  FPDF_RenderPageBitmap(bitmap, page, x0, y0, full_width, full_height, rotation, flags);
  QImage image(width, height, QImage::Format_RGBA8888);
  const auto* src = static_cast<const unsigned char*>(FPDFBitmap_GetBuffer(bitmap));
  const int stride = FPDFBitmap_GetStride(bitmap);
  for (int y = 0; y < height; ++y) {
    // Source rows are found by the engine's stride and target rows by scanLine(), as their padding
    // may differ.
    const unsigned char* s = src + y * stride;
    unsigned char* d = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      // Swaps the first and third byte, BGRA to RGBA: opaque blue, stored as 255, 0, 0, 255,
      // becomes 0, 0, 255, 255.
      d[4 * x + 0] = s[4 * x + 2];
      d[4 * x + 1] = s[4 * x + 1];
      d[4 * x + 2] = s[4 * x + 0];
      d[4 * x + 3] = s[4 * x + 3];
    }
  }
  FPDFBitmap_Destroy(bitmap);
  return image;
}

QString ToQ(const std::string& path) {
  return QString::fromStdString(path);
}

}  // namespace modeltest
