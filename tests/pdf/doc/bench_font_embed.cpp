// Prints the cost of embedding a font for a short text beside the raw engine's cost of
// opening the same font program, from the same run:
//  - time of FPDFText_LoadFont (composite and simple) on the font, median of the runs;
//  - bytes that a save of a page with 100 different characters in the font adds over the
//    same page in a standard font;
//  - the engine's own time to open the program (CFX_Font::LoadEmbedded), which every
//    embedding pays.
// The font program is embedded whole, as the document layer does.
//
//   bench_font_embed [font file] [--runs N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/fxge/cfx_font.h"
#include "fpdf_edit.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_text.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

template <typename F>
double Millis(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// 100 different characters the font has: Latin letters, digits, punctuation, accents.
std::u16string HundredCharacters() {
  std::u16string text;
  for (char16_t c = u'!'; c <= u'~' && text.size() < 94; ++c)
    text.push_back(c);
  for (char16_t c = 0xE0; text.size() < 100; ++c)
    text.push_back(c);
  return text;
}

size_t SavedSize(FPDF_FONT font, FPDF_DOCUMENT doc) {
  FPDF_PAGE page = FPDFPage_New(doc, 0, 612, 792);
  FPDF_PAGEOBJECT text = FPDFPageObj_CreateTextObj(doc, font, 12);
  const std::u16string chars = HundredCharacters();
  FPDF_WIDESTRING seg[] = {reinterpret_cast<FPDF_WIDESTRING>(chars.c_str())};
  FPDFTextObj_SetSegments(text, 1, seg, nullptr);
  FPDFPageObj_Transform(text, 1, 0, 0, 1, 20, 700);
  FPDFPage_InsertObject(page, text, 0);
  FPDFPage_GenerateContent(page, 0);
  const size_t size = testpdf::SaveToString(doc).size();
  FPDF_ClosePage(page);
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  int runs = 21;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else
      path = argv[i];
  }
  const std::string data = testpdf::ReadFile(path);
  if (data.empty()) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 2;
  }
  FPDF_LIBRARY_CONFIG config = {};
  config.version = 3;
  FPDF_InitLibraryWithConfig(&config);
  const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());

  std::vector<double> composite, simple, raw;
  for (int r = 0; r < runs; ++r) {
    FPDF_DOCUMENT doc = FPDF_CreateNewDocument();
    FPDF_FONT font = nullptr;
    composite.push_back(Millis([&] {
      font = FPDFText_LoadFont(doc, bytes, data.size(), FPDF_FONT_TRUETYPE, 1, "bench", 5);
    }));
    FPDFFont_Close(font);
    simple.push_back(Millis([&] {
      font = FPDFText_LoadFont(doc, bytes, data.size(), FPDF_FONT_TRUETYPE, 0, "bench2", 6);
    }));
    FPDFFont_Close(font);
    FPDF_CloseDocument(doc);
    raw.push_back(Millis([&] {
      auto face = std::make_unique<CFX_Font>();
      face->LoadEmbedded({bytes, data.size()}, false, 0);
    }));
  }

  FPDF_DOCUMENT embedded = FPDF_CreateNewDocument();
  FPDF_FONT font = FPDFText_LoadFont(embedded, bytes, data.size(), FPDF_FONT_TRUETYPE, 1, "b", 1);
  const size_t withFont = SavedSize(font, embedded);
  FPDFFont_Close(font);
  FPDF_CloseDocument(embedded);
  FPDF_DOCUMENT standard = FPDF_CreateNewDocument();
  FPDF_FONT helvetica = FPDFText_LoadStandardFont(standard, "Helvetica");
  const size_t withStandard = SavedSize(helvetica, standard);
  FPDFFont_Close(helvetica);
  FPDF_CloseDocument(standard);

  std::printf("font program: %s, %zu bytes\n", path.c_str(), data.size());
  std::printf("embedding, composite font (median of %d): %.2f ms\n", runs, Median(composite));
  std::printf("embedding, simple font (median of %d):    %.2f ms\n", runs, Median(simple));
  std::printf("engine opening the program (median):      %.2f ms\n", Median(raw));
  std::printf("saved page, 100 characters, embedded font: %zu bytes\n", withFont);
  std::printf("saved page, 100 characters, Helvetica:     %zu bytes\n", withStandard);
  std::printf("added by the embedded font:               %zu bytes\n", withFont - withStandard);
  FPDF_DestroyLibrary();
  return 0;
}
