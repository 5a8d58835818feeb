// Page trees that page edits must refuse to damage further: a page whose object is a
// stream, and a branch whose Count claims fewer pages than it holds.

#ifndef TESTS_PDF_COMMON_DAMAGED_TREES_H_
#define TESTS_PDF_COMMON_DAMAGED_TREES_H_

#include <string>

#include "tests/pdf/common/test_pdf.h"

namespace testpdf {

// Pages 3 (a stream), 4 and 5 under node 2; page i has the MediaBox width 100 + i - 3.
inline std::string StreamPageTree() {
  Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  b.Stream(3, "/Type /Page /Parent 2 0 R /MediaBox [0 0 100 200]", "");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 101 200] >>");
  b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 102 200] >>");
  return b.Build();
}

// Node 6 holds pages 3 and 4 but counts 1; page 5 follows it under the root (Count 3).
inline std::string CountsDisagreeTree() {
  Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [6 0 R 5 0 R] /Count 3 >>");
  b.Object(6, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 4 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 6 0 R /MediaBox [0 0 100 200] >>");
  b.Object(4, "<< /Type /Page /Parent 6 0 R /MediaBox [0 0 101 200] >>");
  b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 102 200] >>");
  return b.Build();
}

}  // namespace testpdf

#endif  // TESTS_PDF_COMMON_DAMAGED_TREES_H_
