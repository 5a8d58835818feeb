// The raw engine's part of the start-up benchmark: starts the engine (with its JavaScript
// engine when asked), opens the file, renders the first page to fit 1280 x 760 pixels and
// ends. Prints nothing on success. With --turns N it goes on to render the next N pages the
// same way, one after the other (the engine's own page turning, as a viewer's render loop
// without a screen), and prints the milliseconds from its start to the first page and those
// of the N pages: "first_page_ms A" (said as soon as the first page is done) and "turns_ms B".
//
//   bench_engine_first_page FILE [v8] [--turns N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "pdf/doc/fpdf_zu_runtime.h"

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  const auto started = std::chrono::steady_clock::now();
  bool withV8 = false;
  int turns = -1;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "v8") == 0)
      withV8 = true;
    else if (std::strcmp(argv[i], "--turns") == 0 && i + 1 < argc)
      turns = std::atoi(argv[++i]);
  }
  auto msSince = [](std::chrono::steady_clock::time_point p_from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - p_from)
        .count();
  };
  FPDF_LIBRARY_CONFIG config = {};
  config.version = 3;
  void* platform = nullptr;
  void* isolate = nullptr;
  if (withV8) {
    ZUPDF_SetV8Flags("--predictable --expose-gc");
    platform = ZUPDF_StartV8(0);
    isolate = ZUPDF_NewV8Isolate();
    config.m_pPlatform = platform;
    config.m_pIsolate = isolate;
  }
  FPDF_InitLibraryWithConfig(&config);
  int status = 0;
  FPDF_DOCUMENT doc = FPDF_LoadDocument(argv[1], nullptr);
  auto render = [doc](int p_index) {
    FPDF_PAGE page = doc ? FPDF_LoadPage(doc, p_index) : nullptr;
    if (!page)
      return false;
    const double width = FPDF_GetPageWidthF(page);
    const double height = FPDF_GetPageHeightF(page);
    const double scale = std::min(1240.0 / width, 720.0 / height);
    const int w = int(width * scale);
    const int h = int(height * scale);
    FPDF_BITMAP bitmap = FPDFBitmap_Create(w, h, 1);
    FPDFBitmap_FillRect(bitmap, 0, 0, w, h, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bitmap, page, 0, 0, w, h, 0, FPDF_ANNOT);
    FPDFBitmap_Destroy(bitmap);
    FPDF_ClosePage(page);
    return true;
  };
  if (!render(0))
    status = 1;
  if (status == 0 && turns >= 0) {
    // Said at once: a caller that times the process sees the first page when this line comes.
    std::printf("first_page_ms %.1f\n", msSince(started));
    std::fflush(stdout);
    const auto turning = std::chrono::steady_clock::now();
    const int count = FPDF_GetPageCount(doc);
    for (int i = 1; i <= turns && i < count; ++i)
      render(i);
    std::printf("turns_ms %.1f\n", msSince(turning));
  }
  if (doc)
    FPDF_CloseDocument(doc);
  FPDF_DestroyLibrary();
  if (withV8) {
    ZUPDF_DisposeV8Isolate(isolate);
    ZUPDF_StopV8(platform);
  }
  return status;
}
