#pragma once

#include <QByteArray>
#include <QImage>
#include <QVector>

#include "fpdfview.h"

// Puts pictures into image objects of a PDF document and answers questions about their
// pixels. Every call that touches an object takes the engine lock itself.
namespace ZuPDFImageHelper {

// Results of setImageObjectImage and setImageObjectJpegData.
enum SetImageResult {
  SetImageDone = 0,
  SetImageNoObject = 1,
  SetImageNullImage = 2,
  SetImageEmptySize = 3,
  SetImageBitmapFailed = 4,
  SetImageSetFailed = 5,
  SetImageNoJpegData = 6,
  SetImageJpegLoadFailed = 7,
};

// True when the format has an alpha channel and at least one pixel (for an indexed image,
// one colour-table entry) is not fully opaque; false for a null image.
bool hasTransparency(const QImage& p_image);
// True when at least one pixel (or colour-table entry) has alpha 0; false for a null image
// and for formats without alpha.
bool hasFullyTransparentPixels(const QImage& p_image);

// Stores the image into the image object: as JPEG bytes made by Qt's writer at its default
// quality when p_asJpeg is set, else as a bitmap of its pixels (8 bits a pixel for grey
// images, 24-bit colour without alpha, 32-bit colour with alpha when the format has an
// alpha channel). The image caches of p_pages are reset. One of SetImageResult.
int setImageObjectImage(const QImage& p_image,
                        bool p_asJpeg,
                        FPDF_PAGEOBJECT p_object,
                        const QVector<FPDF_PAGE>& p_pages);

// Stores JPEG file bytes into the image object unchanged (no decoding, no re-encoding).
// SetImageNoJpegData for empty bytes, SetImageJpegLoadFailed when the engine refuses them.
int setImageObjectJpegData(const QByteArray& p_jpeg,
                           FPDF_PAGEOBJECT p_object,
                           const QVector<FPDF_PAGE>& p_pages);

}  // namespace ZuPDFImageHelper
