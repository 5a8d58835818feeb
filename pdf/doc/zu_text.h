// Text as the layer's calls take it: UTF-16LE or plain bytes with a length in bytes.

#ifndef PDF_DOC_ZU_TEXT_H_
#define PDF_DOC_ZU_TEXT_H_

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/widestring.h"
#include "fpdfview.h"

// |length| bytes of UTF-16LE text (an odd last byte is dropped); empty for null or 0.
inline WideString ZuWideFromUtf16LE(FPDF_WIDESTRING text, unsigned long length) {
  return text && length ? WideString::FromUTF16LE(text, length / 2) : WideString();
}

// |length| bytes; empty for null or 0.
inline ByteString ZuBytes(const char* bytes, unsigned long length) {
  return bytes && length ? ByteString(bytes, length) : ByteString();
}

// |length| bytes of UTF-8 text as wide text.
inline WideString ZuWideFromUtf8(const char* bytes, unsigned long length) {
  return WideString::FromUTF8(ZuBytes(bytes, length).AsStringView());
}

#endif  // PDF_DOC_ZU_TEXT_H_
