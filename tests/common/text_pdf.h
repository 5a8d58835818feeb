// PDFs with text for the page-text, search and text-tool tests: a standard font, and a
// Type 3 font whose codes 1 to 4 stand for the ligature "fi" and the Hebrew letters alef, bet
// and gimel through its ToUnicode map.

#pragma once

#include <string>
#include <vector>

#include "tests/pdf/common/test_pdf.h"

namespace texttest {

// One page per content stream, 612 x 792 points unless |media_box| says otherwise, fonts /F1
// (Helvetica) and /F2 (the Type 3 font). |page_annotations| (may be shorter) holds each page's
// /Annots array body.
inline std::string TextDocument(const std::vector<std::string>& contents,
                                const std::vector<std::string>& page_annotations = {},
                                const std::string& media_box = "0 0 612 792") {
  testpdf::Builder b;
  const int pages = static_cast<int>(contents.size());
  // 1 catalog, 2 page tree, 3 Helvetica, 4 Type 3 font, 5 ToUnicode, 6 glyph procedure,
  // pages from 10 (page i: 10 + 2i, its content 11 + 2i).
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < pages; ++i)
    kids += std::to_string(10 + 2 * i) + " 0 R ";
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  b.Object(
      4,
      "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 0]"
      " /CharProcs << /g 6 0 R >> /Encoding << /Type /Encoding /Differences [1 /g /g /g /g] >>"
      " /FirstChar 1 /LastChar 4 /Widths [600 600 600 600] /ToUnicode 5 0 R /Resources << >> >>");
  b.Stream(5, "",
           "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
           "1 begincodespacerange <00> <FF> endcodespacerange\n"
           "4 beginbfchar <01> <00660069> <02> <05D0> <03> <05D1> <04> <05D2> endbfchar\n"
           "endcmap CMapName currentdict /CMap defineresource pop end end\n");
  b.Stream(6, "", "600 0 50 0 550 700 d1 50 0 500 700 re f\n");
  for (int i = 0; i < pages; ++i) {
    std::string annots;
    if (i < static_cast<int>(page_annotations.size()) && !page_annotations[i].empty())
      annots = " /Annots [" + page_annotations[i] + "]";
    b.Object(10 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [" + media_box + "] /Contents " +
                             std::to_string(11 + 2 * i) +
                             " 0 R /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >>" + annots +
                             " >>");
    b.Stream(11 + 2 * i, "", contents[i]);
  }
  return b.Build();
}

// One line of Helvetica text at (x, y).
inline std::string Line(double x, double y, const std::string& text, double size = 12) {
  return "BT /F1 " + std::to_string(size) + " Tf " + std::to_string(x) + " " + std::to_string(y) +
         " Td (" + text + ") Tj ET\n";
}

// A headline line as the headline tool marks it: level |level| of marking group |group|.
inline std::string MarkedHeadline(int level,
                                  int group,
                                  double x,
                                  double y,
                                  const std::string& text,
                                  double size = 12) {
  return "/XXZUPDF_TextTag <</Tag " + std::to_string(level) + " /Group " + std::to_string(group) +
         ">> BDC " + Line(x, y, text, size) + "EMC\n";
}

}  // namespace texttest
