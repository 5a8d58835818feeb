// Documents whose pages name themselves: page i has the MediaBox width 100 + i, so the order
// of a page tree can be read back by index without loading a page.

#ifndef TESTS_PDF_COMMON_NUMBERED_PAGES_H_
#define TESTS_PDF_COMMON_NUMBERED_PAGES_H_

#include <string>
#include <vector>

#include "fpdfview.h"
#include "tests/pdf/common/test_pdf.h"

namespace testpdf {

// |n| pages under one page-tree node. A non-empty |trailer| goes into the trailer and adds
// an information dictionary as object 90 (with a Producer of its own).
inline std::string NumberedPages(int n, const std::string& trailer = "") {
  Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < n; ++i) {
    kids += std::to_string(3 + i) + " 0 R ";
    b.Object(3 + i,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + i) + " 200] >>");
  }
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(n) + " >>");
  if (!trailer.empty())
    b.Object(90, "<< /Producer (Someone) >>");
  b.Trailer(trailer);
  return b.Build();
}

// The names of the pages in page-tree order; -1 for a page without a size.
inline std::vector<int> PageOrder(FPDF_DOCUMENT doc) {
  std::vector<int> order;
  for (int i = 0; i < FPDF_GetPageCount(doc); ++i) {
    double w = 0, h = 0;
    order.push_back(FPDF_GetPageSizeByIndex(doc, i, &w, &h) ? static_cast<int>(w) - 100 : -1);
  }
  return order;
}

}  // namespace testpdf

#endif  // TESTS_PDF_COMMON_NUMBERED_PAGES_H_
