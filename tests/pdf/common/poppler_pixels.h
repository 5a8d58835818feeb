// Pages as poppler draws them, pixel by pixel: a page rendered by pdftoppm at 72 dpi without
// anti-aliasing, so that one point is one pixel, and the count of pixels two renderings differ
// in outside an area.

#ifndef TESTS_PDF_COMMON_POPPLER_PIXELS_H_
#define TESTS_PDF_COMMON_POPPLER_PIXELS_H_

#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/pdf/common/test_pdf.h"

namespace popplerpixels {

// 0xRRGGBB per pixel, row by row from the top; the page's width is |width|.
struct Pixels {
  std::vector<uint32_t> rgb;
  int width = 0;
  int height = 0;
  bool empty() const { return rgb.empty(); }
  size_t size() const { return rgb.size(); }
};

// Poppler's rendering of page |page| (1-based) of |pdf|; empty when pdftoppm fails.
inline Pixels Render(const testpdf::TempDir& dir, const std::string& pdf, int page) {
  const std::string in = dir.File("poppler-in.pdf");
  testpdf::WriteFile(in, pdf);
  const std::string out = dir.File("poppler-out");
  if (testpdf::Run({"pdftoppm", "-r", "72", "-aa", "no", "-aaVector", "no", "-f",
                    std::to_string(page), "-l", std::to_string(page), "-singlefile", in, out}) != 0)
    return {};
  const std::string ppm = testpdf::ReadFile(out + ".ppm");
  // "P6\n200 200\n255\n" and then the RGB bytes.
  size_t pos = 0;
  std::vector<int> fields;
  for (int field = 0; field < 4 && pos < ppm.size(); ++field) {
    const size_t start = pos;
    while (pos < ppm.size() && !isspace(static_cast<unsigned char>(ppm[pos])))
      ++pos;
    if (field > 0)
      fields.push_back(atoi(ppm.substr(start, pos - start).c_str()));
    ++pos;
  }
  Pixels pixels;
  if (ppm.compare(0, 2, "P6") != 0 || fields.size() != 3 || fields[0] <= 0 || fields[1] <= 0 ||
      ppm.size() - pos != size_t(fields[0]) * size_t(fields[1]) * 3)
    return {};
  pixels.width = fields[0];
  pixels.height = fields[1];
  for (size_t i = pos; i + 2 < ppm.size(); i += 3)
    pixels.rgb.push_back(uint8_t(ppm[i + 2]) | uint8_t(ppm[i + 1]) << 8 | uint8_t(ppm[i]) << 16);
  return pixels;
}

// Marks in |mask| (one entry a pixel of a |width| x |height| rendering of an unrotated page
// whose box starts at 0 0) the pixels of the page area from x0 y0 to x1 y1, in points, with a
// margin of three pixels for edges.
inline void MaskArea(std::vector<bool>* mask,
                     int width,
                     int height,
                     double x0,
                     double y0,
                     double x1,
                     double y1) {
  const int left = std::max(int(std::min(x0, x1)) - 3, 0);
  const int right = std::min(int(std::max(x0, x1)) + 4, width);
  const int top = std::max(height - int(std::max(y0, y1)) - 4, 0);
  const int bottom = std::min(height - int(std::min(y0, y1)) + 3, height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      (*mask)[size_t(y) * width + x] = true;
}

// The pixels |a| and |b| differ in where |mask| is not set; -1 when their sizes differ.
inline int Differing(const Pixels& a, const Pixels& b, const std::vector<bool>& mask) {
  if (a.size() != b.size() || mask.size() != a.size())
    return -1;
  int differing = 0;
  for (size_t i = 0; i < a.size(); ++i)
    differing += !mask[i] && a.rgb[i] != b.rgb[i];
  return differing;
}

}  // namespace popplerpixels

#endif  // TESTS_PDF_COMMON_POPPLER_PIXELS_H_
