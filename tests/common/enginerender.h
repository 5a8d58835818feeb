// The engine's own drawing of a page with its annotations, at 72 dpi, on white: what the
// tests compare our view and other readers with.
#pragma once

#include <QImage>

#include "fpdfview.h"
#include "model/zupdflibrary.h"

namespace testengine {

inline QImage renderPageWithEngine(FPDF_DOCUMENT p_document,
                                   int p_page,
                                   int p_width = 612,
                                   int p_height = 792) {
  const ZuEngineLock lock;
  FPDF_PAGE page = FPDF_LoadPage(p_document, p_page);
  if (!page)
    return QImage();
  QImage image(p_width, p_height, QImage::Format_RGB32);
  image.fill(Qt::white);
  FPDF_BITMAP bitmap =
      FPDFBitmap_CreateEx(p_width, p_height, FPDFBitmap_BGRx, image.bits(), image.bytesPerLine());
  FPDF_RenderPageBitmap(bitmap, page, 0, 0, p_width, p_height, 0, FPDF_ANNOT);
  FPDFBitmap_Destroy(bitmap);
  FPDF_ClosePage(page);
  return image;
}

}  // namespace testengine
