// UTF-16 text of the layer's copy-out calls as UTF-8, for readable expectations.

#ifndef TESTS_PDF_DOC_UTF16_TEXT_H_
#define TESTS_PDF_DOC_UTF16_TEXT_H_

#include <string>

#include "core/fxcrt/widestring.h"

namespace testpdf {

inline std::string Utf8(const std::u16string& text) {
  return WideString::FromUTF16LE(reinterpret_cast<const unsigned short*>(text.data()), text.size())
      .ToUTF8()
      .c_str();
}

}  // namespace testpdf

#endif  // TESTS_PDF_DOC_UTF16_TEXT_H_
