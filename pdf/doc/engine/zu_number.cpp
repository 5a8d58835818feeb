// Plain-decimal numbers for content streams and dictionaries.

#include "pdf/doc/engine/zu_number.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <iterator>
#include <locale>
#include <utility>

#include "core/fxcrt/fx_string_wrappers.h"

namespace {

// Without a point the zeros are significant: "100" must stay, while "0.5000" becomes "0.5" and
// "3.000" becomes "3".
void StripZeros(char* text) {
  if (!strchr(text, '.'))
    return;
  size_t n = strlen(text);
  while (n > 0 && text[n - 1] == '0')
    text[--n] = '\0';
  if (n > 0 && text[n - 1] == '.')
    text[--n] = '\0';
}

// operator<< of a float or double on a stream imbued with this facet.
class PdfNumPut : public std::num_put<char> {
 public:
  explicit PdfNumPut(size_t refs = 0) : std::num_put<char>(refs) {}

 protected:
  // The stream's precision, width and flags are ignored here. Floats arrive as doubles, and
  // integers keep the base class's output.
  iter_type do_put(iter_type out, std::ios_base&, char, double value) const override {
    return Put(out, value);
  }
  iter_type do_put(iter_type out, std::ios_base&, char, long double value) const override {
    return Put(out, static_cast<double>(value));
  }

 private:
  static iter_type Put(iter_type out, double value) {
    char text[kZuNumberTextSize];
    const size_t n = ZuFormatNumber(value, text);
    for (size_t i = 0; i < n; ++i)
      *out++ = text[i];
    return out;
  }
};

}  // namespace

size_t ZuFormatNumber(double value, char* out) {
  // NaN fails both comparisons below, so it has to be replaced before the clamping.
  if (isnan(value))
    value = 0;
  if (value > kZuMaxPdfNumber)
    value = kZuMaxPdfNumber;
  if (value < -kZuMaxPdfNumber)
    value = -kZuMaxPdfNumber;
  const double magnitude = fabs(value);
  // 0.00001234 prints as "0.0000123400" and is stripped to "0.00001234"; "%g" would give
  // "1.234e-05".
  if (magnitude < 0.0001) {
    snprintf(out, kZuNumberTextSize, "%.10f", value);
    StripZeros(out);
  } else {
    // 1234567 first becomes "1.23457e+06"; the exponent triggers the second print, giving
    // "1234567" with all its digits.
    snprintf(out, kZuNumberTextSize, "%g", value);
    // Rounding to six digits can still reach 1e+06.
    if (strchr(out, 'e'))
      snprintf(out, kZuNumberTextSize, "%.0f", value);
  }
  if (!strcmp(out, "-0") || !out[0])
    snprintf(out, kZuNumberTextSize, "0");
  return strlen(out);
}

ByteString ZuNumberString(double value) {
  char text[kZuNumberTextSize];
  const size_t n = ZuFormatNumber(value, text);
  return ByteString(text, n);
}

// The locale owns the facet, whose reference count starts at 0, and deletes it with the last
// locale that uses it. Other facets of the stream stay as they were.
void ZuUsePdfNumbers(std::ostream& stream) {
  stream.imbue(std::locale(stream.getloc(), new PdfNumPut()));
}

namespace fxcrt {

// Every stream of this class therefore writes plain decimals without its users asking for it.
ostringstream::ostringstream() {
  ZuUsePdfNumbers(*this);
}

// The moved stream's state, its locale among it, comes along.
ostringstream::ostringstream(ostringstream&& that) : basic_ostringstream(std::move(that)) {}

ostringstream::~ostringstream() = default;

ostringstream& ostringstream::operator=(ostringstream&& that) {
  basic_ostringstream::operator=(std::move(that));
  return *this;
}

}  // namespace fxcrt
