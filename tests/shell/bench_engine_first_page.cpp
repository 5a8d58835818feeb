// The raw engine's part of the start-up benchmark: starts the engine (with its JavaScript
// engine when asked), opens the file, renders the first page to fit 1280 x 760 pixels and
// ends. Prints nothing on success.
//
//   bench_engine_first_page FILE [v8]

#include <cstdio>
#include <cstring>
#include <vector>

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "pdf/doc/fpdf_zu_runtime.h"

int main(int argc, char** argv) {
  if (argc < 2)
    return 2;
  const bool withV8 = argc > 2 && std::strcmp(argv[2], "v8") == 0;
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
  FPDF_PAGE page = doc ? FPDF_LoadPage(doc, 0) : nullptr;
  if (page) {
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
  } else {
    status = 1;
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
