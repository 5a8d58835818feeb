// Numbers as PDF content streams and dictionaries hold them: plain decimals. PDF has no
// exponent form ("1e-06" reads back as 10006 in some readers) and no infinity or NaN.

#ifndef PDF_DOC_ENGINE_ZU_NUMBER_H_
#define PDF_DOC_ENGINE_ZU_NUMBER_H_

#include <stddef.h>

#include <ostream>

#include "core/fxcrt/bytestring.h"

// The largest magnitude written: the range of a PDF integer. Values beyond it, infinities
// included, are written as the bound; NaN is written as 0.
constexpr double kZuMaxPdfNumber = 2147483647.0;

// True for NaN, the infinities and magnitudes above kZuMaxPdfNumber.
inline bool ZuIsBeyondPdfNumbers(double value) {
  return !(value >= -kZuMaxPdfNumber && value <= kZuMaxPdfNumber);
}

// Writes |value| into |out| (at least kZuNumberTextSize bytes, NUL-terminated) and returns
// its length: six significant digits as general notation gives them (12, 0.5, 0.176471),
// in fixed notation where general notation would use an exponent: below 0.0001 with up to
// ten decimals (smaller values become 0), from 1000000 on as a whole number. A negative
// zero is written as 0.
constexpr size_t kZuNumberTextSize = 64;
size_t ZuFormatNumber(double value, char* out);
ByteString ZuNumberString(double value);

// Makes every float and double that |stream| receives through operator<< come out as
// ZuFormatNumber writes it.
void ZuUsePdfNumbers(std::ostream& stream);

#endif  // PDF_DOC_ENGINE_ZU_NUMBER_H_
