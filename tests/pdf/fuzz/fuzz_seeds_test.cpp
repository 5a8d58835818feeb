// The seed corpus of the fuzz targets: documents and content streams that reach the
// layer's entry points for outside bytes, among them the inputs that once crashed or
// misbehaved (huge and non-finite coordinates, stream pages, damaged page trees,
// cross-reference streams). The test writes each target's seeds into the corpus folder
// and runs the target's entry point over them, so that every build checks them.

#include <ctype.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/pdf/common/damaged_trees.h"
#include "tests/pdf/common/numbered_pages.h"
#include "tests/pdf/common/page_with_resources.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/fuzz/layer_fuzz.h"

namespace {

using Seeds = std::vector<std::pair<std::string, std::string>>;  // name, bytes

// A number with |digits| digits, starting with |lead| (PDF numbers have no exponent).
std::string Big(int digits, char lead = '3') {
  return std::string(1, lead) + std::string(digits - 1, '0') + ".0";
}

// Content streams for the content target and, put on a page, for the document targets.
Seeds ContentSeeds() {
  return {
      {"paths", "q 1 0 0 rg 10 10 40 40 re f Q 0 0 m 50 50 l 100 0 l h S 1 2 3 4 5 6 c f*"},
      {"text",
       "BT /F1 12 Tf 2 Tc 1 Tw 1 0 0 1 10 20 Tm [(A) -250 (B) 0 (C)] TJ ET "
       "BT /Body 8 Tf 7 Tr (clip) Tj ET 0 0 50 50 re f"},
      {"colours",
       "/Spot cs 0.5 scn /Pal CS 1 SCN 0 0 10 10 re B /PatRGB cs 0 0.5 1 /Hatch scn "
       "20 0 10 10 re f /Pattern cs /Full scn 40 0 10 10 re f 0 0 0 1 k 0.5 g"},
      {"xobjects", "q 10 0 0 20 5 6 cm /Im0 Do Q q /X1 Do Q q 1 0 0 1 7 8 cm /Sh0 sh Q"},
      {"states", "[3 2] 1 d 2 w 1 J 2 j 4 M 0 0 m 10 10 l S /Tag <</Id 1>> BDC 0 0 1 1 re f EMC"},
      {"unbalanced", "q q 1 0 0 -1 0 200 cm BT /F1 9 Tf (x) Tj Q Q Q EMC ET 0 0 m"},
      {"inline image", "q 10 0 0 10 0 0 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x01\x02\x03\x04 EI Q"},
      // Coordinates far beyond any page, and transformations that overflow to infinity
      // and then to NaN: every float-to-int cast on the render path meets them.
      {"huge text matrix", "BT /F1 " + Big(31, '1') + " Tf " + Big(39) + " 0 0 " + Big(39) +
                               " 0 0 Tm (AB) Tj ET BT /F1 12 Tf " + Big(10) + " " + Big(10) + " " +
                               Big(10) + " " + Big(10) + " 0 0 Tm (C) Tj ET"},
      {"huge line", "0 0 m " + Big(39) + " " + Big(39) + " l S 1 w -" + Big(39) + " 5 m " +
                        Big(39) + " 5 l S 0 0 m " + Big(21) + " 0 l 0 0 l S"},
      // Each reaches one float-to-int cast of the render path with a value beyond int: the
      // glyph cache key of a text matrix sheared far (drawn as glyphs, not as a path), the
      // pixel snapping of a filled zero-area line, and agg's coordinates of a line far
      // wider than any page.
      {"sheared text", "BT /F1 12 Tf 0.01 0 3000000.0 0.01 10 10 Tm (A) Tj ET"},
      {"zero-area fill", "0 0 m " + Big(21) + " " + Big(21) + " l 0 0 l f"},
      {"wide line", Big(30) + " w 0 0 m 10 10 l S"},
      // A colour index far beyond int in an Indexed colour space.
      {"huge colour index", "/Pal cs " + Big(28) + " scn 0 0 10 10 re f"},
      // A filled rectangle wider than any int: the device's fill of a plain rectangle
      // sizes it in whole pixels.
      {"huge rectangle", "0 0 " + Big(38) + " 10 re f"},
      // The second matrix makes the CTM infinite, and infinity times zero is NaN.
      {"non-finite", Big(39) + " 0 0 " + Big(39) + " 0 0 cm " + Big(39) + " 0 0 " + Big(39) +
                         " 0 0 cm 0 0 m 1 1 l 2 0 l f 0 0 m 1 1 l S BT /F1 12 Tf (n) Tj ET "
                         "/Im0 Do /Sh0 sh"},
  };
}

// Content that the content target's entry point is run over here but that stays out of
// the corpus: it takes seconds under the sanitizers, and so would every mutation of it.
Seeds SlowContentInputs() {
  return {
      // An image stretched to 40 million rows, whose source positions in the bilinear
      // transformer are beyond int in its fixed point.
      {"stretched image", "10 2 40000000 0 0 cm /Im0 Do"},
  };
}

// Annotations of every subtype that has a generated appearance, with odd values.
std::string AnnotatedDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  std::string refs;
  const std::vector<std::string> annots = {
      "/Subtype /Square /Rect [10 10 60 40] /C [1 0 0] /IC [0 0 1] /BS << /W 3 /S /D /D [2 1] >>",
      "/Subtype /Circle /Rect [70 10 120 40] /Border [0 0 2 [3 3]] /CA 0.5",
      "/Subtype /Ink /Rect [0 0 50 50] /InkList [[10 20 30 5 40 40] [" + Big(31) + " " + Big(31) +
          " -" + Big(31) + " 2]]",
      "/Subtype /Line /Rect [0 0 100 100] /L [10 10 90 90] /LE [/OpenArrow /Circle] /IC [0 1 0]",
      "/Subtype /Polygon /Rect [0 0 100 100] /Vertices [10 10 50 90 90 10] /BS << /W 0 >>",
      "/Subtype /PolyLine /Rect [0 0 100 100] /Vertices [10 10 50 90] /LE [/Diamond /Slash]",
      "/Subtype /Highlight /Rect [0 0 100 20] /QuadPoints [0 10 100 10 0 0 100 0]",
      "/Subtype /Underline /Rect [0 0 100 20] /QuadPoints [0 10 10 12 2 0 12 2]",
      "/Subtype /Squiggly /Rect [0 0 " + Big(10) + " 20] /QuadPoints [0 10 " + Big(10) +
          " 10 0 0 " + Big(10) + " 0]",
      "/Subtype /StrikeOut /Rect [0 0 100 20] /QuadPoints [0 10 100]",
      "/Subtype /Text /Rect [150 150 170 170] /Name /Comment /C [1 1 0]",
      "/Subtype /Popup /Rect [100 100 200 150] /T (Who) /Contents (Some text)",
      "/Subtype /Square /Rect [" + Big(39) + " " + Big(39) + " -" + Big(39) + " -" + Big(39) +
          "] /BS << /W " + Big(31) + " >>",
  };
  for (size_t i = 0; i < annots.size(); ++i) {
    const int num = 10 + static_cast<int>(i);
    refs += std::to_string(num) + " 0 R ";
    b.Object(num, "<< /Type /Annot " + annots[i] + " >>");
  }
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + refs +
                  "<< /Type /Annot /Subtype /Square /Rect [0 0 5 5] >>] >>");
  return b.Build();
}

// Form fields of every kind with odd borders, rotations, lengths, states and texts.
std::string FieldDocument() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" +
                  std::string("10 0 R 11 0 R 12 0 R 13 0 R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R") +
                  "] /DA (/Helv 0 Tf 0 g) /NeedAppearances true >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  const std::vector<std::string> fields = {
      "/FT /Btn /Ff 65536 /T (push) /Rect [10 10 60 40] /MK << /CA (Go) /R 90 /BG [1] >> "
      "/Border [" +
          Big(31) + " -4 " + Big(21) + "]",
      "/FT /Btn /T (check) /Rect [70 10 75 200] /MK << /CA (4) /R -270 >> /V /Yes /AS /Yes "
      "/AP << /N << /Yes 20 0 R /Off 20 0 R /Maybe 20 0 R >> /D 20 0 R >> /Border [3]",
      "/FT /Btn /Ff 49152 /T (radio) /Kids [19 0 R]",
      "/FT /Tx /T (comb) /Rect [0 0 100 20] /Ff 16777216 /MaxLen 2147483647 /V (12345) "
      "/BS << /W 2 /S /D /D [0 0] >> /MK << /BC [0 0 1] >>",
      "/FT /Tx /T (pass) /Rect [0 30 100 50] /Ff 16781312 /MaxLen -5 /V (secret) /Q 7",
      "/FT /Tx /T (multi) /Rect [100 0 0 100] /Ff 4096 /V <FEFF039A03B1043F4F60> "
      "/DA (/Nothing 9 Tf) /Border [4 4 " +
          Big(10) + "]",
      "/FT /Ch /Ff 131072 /T (combo) /Rect [0 60 100 80] /Opt [(a) [(b) (B)] 7] /V (b) "
      "/ZUPDF_UIStyle 1 /Border [10 10 1]",
      "/FT /Ch /T (list) /Rect [0 90 100 140] /Opt [(x) (y) (z)] /I [1 9 -1] /TI 5 "
      "/MK << /BG [0 0 0 0] /BC [] >>",
      "/FT /Tx /T (nested) /Kids [19 0 R 10 0 R] /ZUPDF_UIStyle 1",
  };
  std::string refs;
  for (size_t i = 0; i < fields.size(); ++i) {
    const int num = 10 + static_cast<int>(i);
    if (fields[i].find("/Rect") != std::string::npos)
      refs += std::to_string(num) + " 0 R ";
    b.Object(num, "<< /Type /Annot /Subtype /Widget /P 3 0 R " + fields[i] + " >>");
  }
  b.Object(19,
           "<< /Type /Annot /Subtype /Widget /Parent 12 0 R /Rect [120 10 140 30] "
           "/MK << /CA (l) >> /AS /Off /AP << /N << /1 20 0 R >> >> >>");
  b.Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + refs + "19 0 R] >>");
  return b.Build();
}

// Page trees that the page edits must refuse to damage further.
Seeds TreeSeeds() {
  testpdf::Builder cyclic;
  cyclic.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  cyclic.Object(2, "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 2 >>");
  cyclic.Object(3, "<< /Type /Page /Parent 2 0 R >>");
  return {{"stream page", testpdf::StreamPageTree()},
          {"counts disagree", testpdf::CountsDisagreeTree()},
          {"cyclic tree", cyclic.Build()}};
}

// Tiling patterns whose steps are missing or zero, one with a step far below its cell
// (the tile range divides by the step), one with columns up to the int maximum and no
// rows, an aligned one placed far beyond int pixels, and one whose rows stack millions of
// tiles on a few pixels.
std::string DegenerateTilings() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
           "/Resources << /Pattern << /P0 5 0 R /P1 6 0 R /P2 7 0 R /P3 8 0 R "
           "/P4 9 0 R /P5 16 0 R >> >> >>");
  b.Stream(4, "",
           "/Pattern cs /P0 scn 0 0 100 100 re f /P1 scn 100 0 100 100 re f "
           "/P2 scn 0 100 200 100 re f /P3 scn 0 20 50 30 re f /P4 scn 0 0 200 200 re f "
           "/P5 scn 0 0 50 40 re f");
  const std::string tiling = "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 ";
  b.Stream(5, tiling + "/BBox [0 0 4 4] /Resources << >>", "1 0 0 rg 0 0 2 2 re f");
  b.Stream(6, tiling + "/BBox [0 0 4 4] /XStep 0 /YStep 0 /Resources << >>",
           "0 1 0 rg 0 0 2 2 re f");
  b.Stream(7, tiling + "/BBox [0 0 400 400] /XStep 0.0001 /YStep 0.0001 /Resources << >>",
           "0 0 1 rg 0 0 300 300 re f");
  b.Stream(8, tiling + "/YStep 70001 /Resources << >>", "0 0 1 rg 0 0 3 3 re f");
  b.Stream(9,
           tiling +
               "/BBox [0 0 4 4] /XStep 4 /YStep 4 /Matrix [1 0 0 1 -9000000000 0] "
               "/Resources << >>",
           "1 0 1 rg 0 0 2 2 re f");
  b.Stream(16, tiling + "/BBox [0 0 4 4] /XStep 4 /YStep 0.0001 /Resources << >>",
           "1 1 0 rg 0 0 2 2 re f");
  return b.Build();
}

// A picture of 2 by 2 pixels whose soft mask is 34,816 by 4,320 one-bit pixels (a few
// kilobytes compressed), drawn by a form that the page draws forty times, each time a few
// pixels wide: stretching the whole mask for every draw took a minute per input.
std::string HugeMaskDrawnOften() {
  const std::vector<unsigned char> mask(34816 / 8 * 4320, 0xF0);
  uLongf packed_size = compressBound(mask.size());
  std::string packed(packed_size, '\0');
  EXPECT_EQ(
      compress2(reinterpret_cast<Bytef*>(&packed[0]), &packed_size, mask.data(), mask.size(), 9),
      Z_OK);
  packed.resize(packed_size);
  std::string content;
  for (int i = 0; i < 40; ++i)
    content += "q 1 0 0 1 " + std::to_string(10 + (i % 5) * 38) + " " +
               std::to_string(10 + (i / 5) * 24) + " cm /Fm Do Q ";
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
           "/Resources << /XObject << /Fm 5 0 R >> >> >>");
  b.Stream(4, "", content);
  b.Stream(5,
           "/Type /XObject /Subtype /Form /BBox [0 0 40 20] "
           "/Resources << /XObject << /Im 6 0 R >> >>",
           "q 36 0 0 4 2 8 cm /Im Do Q");
  b.Stream(6,
           "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
           "/BitsPerComponent 8 /SMask 7 0 R",
           std::string("\x00\x00\x00\xff\xff\xff\x00\x00\x00\xff\xff\xff", 12));
  b.Stream(7,
           "/Type /XObject /Subtype /Image /Width 34816 /Height 4320 /ColorSpace /DeviceGray "
           "/BitsPerComponent 1 /Filter /FlateDecode",
           packed);
  return b.Build();
}

Seeds DocumentSeeds() {
  Seeds seeds = {
      {"simple", testpdf::SimpleDocument(3)},
      {"numbered", testpdf::NumberedPages(6, "/Info 90 0 R")},
      {"annotations", AnnotatedDocument()},
      {"form fields", FieldDocument()},
      {"degenerate tilings", DegenerateTilings()},
      {"huge mask drawn often", HugeMaskDrawnOften()},
      // Text of size 0 under a text matrix that the page's scale makes infinite: infinity
      // times zero makes the glyph matrix and the glyph origins NaN.
      {"zero-size text on a small page",
       testpdf::PageWithResources("BT /F1 0 Tf " + Big(39) + " 0 0 3 0 0 Tm (A) Tj ET",
                                  "[0 0 20 200]")},
      {"not a pdf", "%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>"},
  };
  for (const auto& content : ContentSeeds())
    seeds.push_back({"page with " + content.first, testpdf::PageWithResources(content.second)});
  for (auto& tree : TreeSeeds())
    seeds.push_back(std::move(tree));
  const std::string streams = testpdf::WithObjectStreams(AnnotatedDocument());
  EXPECT_FALSE(streams.empty());
  seeds.push_back({"object streams", streams});
  return seeds;
}

struct Target {
  const char* name;
  void (*entry)(const uint8_t*, size_t);
  Seeds seeds;
};

std::string FileName(const std::string& name) {
  std::string out;
  for (char c : name)
    out += (isalnum(static_cast<unsigned char>(c)) ? c : '-');
  return out;
}

TEST(FuzzSeeds, EveryTargetRunsOverItsSeeds) {
  const Seeds documents = DocumentSeeds();
  const Target targets[] = {
      {"document_load", &layerfuzz::FuzzDocumentLoad, documents},
      {"content", &layerfuzz::FuzzContent, ContentSeeds()},
      {"annotations", &layerfuzz::FuzzAnnotations, documents},
      {"import", &layerfuzz::FuzzImport, documents},
      {"save", &layerfuzz::FuzzSave, documents},
  };
  const std::string corpus = PDFQ_FUZZ_CORPUS_DIR;
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    const std::string folder = corpus + "/" + t.name;
    ASSERT_EQ(testpdf::Run({"mkdir", "-p", folder}), 0);
    for (const auto& seed : t.seeds) {
      SCOPED_TRACE(seed.first);
      EXPECT_TRUE(testpdf::WriteFile(folder + "/" + FileName(seed.first), seed.second));
      t.entry(reinterpret_cast<const uint8_t*>(seed.second.data()), seed.second.size());
    }
  }
}

TEST(FuzzSeeds, SlowContentRunsOutsideTheCorpus) {
  for (const auto& input : SlowContentInputs()) {
    SCOPED_TRACE(input.first);
    layerfuzz::FuzzContent(reinterpret_cast<const uint8_t*>(input.second.data()),
                           input.second.size());
  }
}

}  // namespace
