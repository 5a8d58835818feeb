// A page that content of every kind can draw on: fonts, colour spaces, an image, a
// shading and tiling patterns as resources. Used by the content tests and the fuzzing seeds.

#ifndef TESTS_PDF_COMMON_PAGE_WITH_RESOURCES_H_
#define TESTS_PDF_COMMON_PAGE_WITH_RESOURCES_H_

#include <string>

#include "tests/pdf/common/test_pdf.h"

namespace testpdf {

// Resources that content of every kind can use.
inline constexpr char kResources[] =
    "/Resources << "
    "/Font << /F1 10 0 R /Body 14 0 R >> "
    "/ColorSpace << /Spot [/Separation /Gold /DeviceCMYK << /FunctionType 2 /Domain [0 1] "
    "/C0 [0 0 0 0] /C1 [0 0.2 1 0] /N 1 >>] "
    "/Pal [/Indexed /DeviceRGB 1 <FF000000FF00>] /PatRGB [/Pattern /DeviceRGB] >> "
    "/XObject << /Im0 11 0 R /X1 15 0 R >> "
    "/Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 100 0] "
    "/Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> "
    "/Pattern << /Hatch 12 0 R /Full 13 0 R >> >>";

// One page (200 by 200 unless |media_box| says otherwise) whose single content stream
// (object 4) is |content|, with the resources above: fonts F1 (Helvetica) and Body, colour
// spaces Spot (Separation), Pal (Indexed) and PatRGB (uncoloured patterns in RGB), image
// Im0, form X1, shading Sh0 and the tiling patterns Hatch (uncoloured) and Full (coloured).
inline std::string PageWithResources(const std::string& content,
                                     const std::string& media_box = "[0 0 200 200]") {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox " + media_box + " /Contents 4 0 R " +
                  kResources + " >>");
  b.Stream(4, "", content);
  b.Object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(14, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  b.Stream(15,
           "/Type /XObject /Subtype /Form /BBox [0 0 50 50] /Matrix [1 0 0 1 10 10] "
           "/Resources << /Font << /F1 10 0 R >> >>",
           "0 0 1 rg 0 0 20 20 re f BT /F1 9 Tf (in) Tj ET");
  b.Stream(11,
           "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
           "/BitsPerComponent 8",
           std::string(1, '\x80'));
  // An uncoloured and a coloured tiling pattern.
  b.Stream(12,
           "/Type /Pattern /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 4 4] "
           "/XStep 4 /YStep 4 /Resources << >>",
           "0 0 2 2 re f");
  b.Stream(13,
           "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 4 4] "
           "/XStep 4 /YStep 4 /Resources << >>",
           "1 0 0 rg 0 0 2 2 re f");
  return b.Build();
}

}  // namespace testpdf

#endif  // TESTS_PDF_COMMON_PAGE_WITH_RESOURCES_H_
