// The raw engine's side of the view memory benchmark: opens the file and renders every page,
// one after the other, at each of the given zooms (points to pixels at 96 dpi), first page to
// last and back, closing each page after its render. Prints the resident memory in KiB after
// the first page, at its peak and at the end, and the page count with the pages' heights:
//   first <kB> peak <kB> final <kB>
//   pages <count> height <sum of the page heights in points>
//
//   bench_engine_all_pages FILE ZOOM...

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fpdfview.h"
#include "tests/pdf/common/reused_bitmap.h"

namespace {

long statusKb(const char* p_key) {
  FILE* file = std::fopen("/proc/self/status", "r");
  if (!file)
    return -1;
  char line[256];
  long value = -1;
  const size_t keyLength = std::strlen(p_key);
  while (std::fgets(line, sizeof line, file)) {
    if (std::strncmp(line, p_key, keyLength) == 0) {
      value = std::atol(line + keyLength);
      break;
    }
  }
  std::fclose(file);
  return value;
}

bool renderPage(FPDF_DOCUMENT p_doc, int p_index, double p_zoom, testpdf::ReusedBitmap& p_pixels) {
  FPDF_PAGE page = FPDF_LoadPage(p_doc, p_index);
  if (!page)
    return false;
  const double scale = p_zoom * 96.0 / 72.0;
  const int w = int(FPDF_GetPageWidthF(page) * scale);
  const int h = int(FPDF_GetPageHeightF(page) * scale);
  if (FPDF_BITMAP bitmap = p_pixels.get(w, h, true)) {
    FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bitmap, page, 0, 0, w, h, 0, FPDF_ANNOT);
  }
  FPDF_ClosePage(page);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return 2;
  FPDF_LIBRARY_CONFIG config = {};
  config.version = 3;
  FPDF_InitLibraryWithConfig(&config);
  FPDF_DOCUMENT doc = FPDF_LoadDocument(argv[1], nullptr);
  if (!doc)
    return 1;
  const int count = FPDF_GetPageCount(doc);
  double height = 0;
  for (int i = 0; i < count; ++i) {
    double w = 0, h = 0;
    if (FPDF_GetPageSizeByIndex(doc, i, &w, &h))
      height += h;
  }
  testpdf::ReusedBitmap pixels;
  renderPage(doc, 0, std::atof(argv[2]), pixels);
  const long first = statusKb("VmRSS:");
  for (int z = 2; z < argc; ++z) {
    const double zoom = std::atof(argv[z]);
    for (int i = 0; i < count; ++i)
      renderPage(doc, i, zoom, pixels);
    for (int i = count - 1; i >= 0; --i)
      renderPage(doc, i, zoom, pixels);
  }
  const long final = statusKb("VmRSS:");
  std::printf("first %ld peak %ld final %ld\n", first, statusKb("VmHWM:"), final);
  std::printf("pages %d height %.1f\n", count, height);
  FPDF_CloseDocument(doc);
  pixels.clear();
  FPDF_DestroyLibrary();
  return 0;
}
