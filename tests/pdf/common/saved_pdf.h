// Saves a document into a string through FPDF_SaveAsCopy, for tests that check what a save
// writes and reopen the result.

#ifndef TESTS_PDF_COMMON_SAVED_PDF_H_
#define TESTS_PDF_COMMON_SAVED_PDF_H_

#include <string>

#include "fpdf_save.h"
#include "fpdfview.h"

namespace testpdf {

struct StringWriter : FPDF_FILEWRITE {
  std::string data;
  StringWriter() {
    version = 1;
    WriteBlock = [](FPDF_FILEWRITE* self, const void* bytes, unsigned long size) -> int {
      static_cast<StringWriter*>(self)->data.append(static_cast<const char*>(bytes), size);
      return 1;
    };
  }
};

// The saved bytes; |ok| (when given) receives FPDF_SaveAsCopy's result.
inline std::string SaveToString(FPDF_DOCUMENT doc, FPDF_DWORD flags = 0, bool* ok = nullptr) {
  StringWriter writer;
  const bool saved = FPDF_SaveAsCopy(doc, &writer, flags);
  if (ok)
    *ok = saved;
  return saved ? writer.data : std::string();
}

}  // namespace testpdf

#endif  // TESTS_PDF_COMMON_SAVED_PDF_H_
