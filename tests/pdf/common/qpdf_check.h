// qpdf's verdict on a saved document, for tests that check that an edit keeps a file sound.

#ifndef TESTS_PDF_COMMON_QPDF_CHECK_H_
#define TESTS_PDF_COMMON_QPDF_CHECK_H_

#include <string>

#include "tests/pdf/common/test_pdf.h"

namespace testpdf {

// The exit code of "qpdf --check" on |pdf|: 0 when it finds neither errors nor warnings.
inline int QpdfCheck(const std::string& pdf) {
  TempDir dir;
  const std::string path = dir.File("check.pdf");
  if (!WriteFile(path, pdf))
    return -1;
  return Run({"qpdf", "--check", path});
}

}  // namespace testpdf

#endif  // TESTS_PDF_COMMON_QPDF_CHECK_H_
