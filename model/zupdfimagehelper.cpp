#include "model/zupdfimagehelper.h"

#include <QBuffer>
#include <QImageWriter>
#include <QMutexLocker>

#include <cstring>

#include "fpdf_edit.h"
#include "model/zupdflibrary.h"

namespace {

struct ByteSource {
  const QByteArray* bytes;
};

int readBlock(void* p_param, unsigned long p_position, unsigned char* p_buffer,
              unsigned long p_size) {
  const QByteArray* bytes = static_cast<ByteSource*>(p_param)->bytes;
  const unsigned long total = static_cast<unsigned long>(bytes->size());
  if (p_position > total || p_size > total - p_position)
    return 0;
  std::memcpy(p_buffer, bytes->constData() + p_position, p_size);
  return 1;
}

QByteArray jpegFormatName() {
  const QList<QByteArray> formats = QImageWriter::supportedImageFormats();
  for (const QByteArray& format : formats) {
    if (format == "jpeg" || format == "jpg")
      return format;
  }
  return QByteArray();
}

bool isGrey(const QImage& p_image) {
  switch (p_image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
      return true;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
      return p_image.isGrayscale();
    default:
      return false;
  }
}


}  // namespace

namespace ZuPDFImageHelper {

bool hasTransparency(const QImage& p_image) {
  if (p_image.isNull() || !p_image.hasAlphaChannel())
    return false;
  if (p_image.format() == QImage::Format_Indexed8 || p_image.format() == QImage::Format_Mono ||
      p_image.format() == QImage::Format_MonoLSB) {
    for (QRgb entry : p_image.colorTable()) {
      if (qAlpha(entry) != 255)
        return true;
    }
    return false;
  }
  const QImage argb = p_image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) != 255)
        return true;
    }
  }
  return false;
}

bool hasFullyTransparentPixels(const QImage& p_image) {
  if (p_image.isNull())
    return false;
  if (p_image.format() == QImage::Format_Indexed8) {
    for (QRgb entry : p_image.colorTable()) {
      if (qAlpha(entry) == 0)
        return true;
    }
    return false;
  }
  if (!p_image.hasAlphaChannel())
    return false;
  const QImage argb = p_image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      if (qAlpha(line[x]) == 0)
        return true;
    }
  }
  return false;
}

int setImageObjectJpegData(const QByteArray& p_jpeg,
                           FPDF_PAGEOBJECT p_object,
                           const QVector<FPDF_PAGE>& p_pages) {
  if (!p_object)
    return SetImageNoObject;
  if (p_jpeg.isEmpty())
    return SetImageNoJpegData;
  ByteSource source{&p_jpeg};
  FPDF_FILEACCESS access;
  access.m_FileLen = static_cast<unsigned long>(p_jpeg.size());
  access.m_GetBlock = &readBlock;
  access.m_Param = &source;
  QVector<FPDF_PAGE> pages = p_pages;
  ZuPDFLibrary* library = ZuPDFLibrary::instance();
  QMutexLocker locker(library ? library->mutex() : nullptr);
  if (!FPDFImageObj_LoadJpegFileInline(pages.isEmpty() ? nullptr : pages.data(), pages.size(),
                                       p_object, &access))
    return SetImageJpegLoadFailed;
  return SetImageDone;
}

int setImageObjectImage(const QImage& p_image,
                        bool p_asJpeg,
                        FPDF_PAGEOBJECT p_object,
                        const QVector<FPDF_PAGE>& p_pages) {
  if (!p_object)
    return SetImageNoObject;
  if (p_image.isNull())
    return SetImageNullImage;
  if (p_image.width() <= 0 || p_image.height() <= 0)
    return SetImageEmptySize;
  if (p_asJpeg) {
    QByteArray bytes;
    const QByteArray format = jpegFormatName();
    if (!format.isEmpty()) {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&buffer, format);
      if (!writer.write(p_image))
        bytes.clear();
    }
    if (bytes.isEmpty())
      return SetImageNoJpegData;
    const int result = setImageObjectJpegData(bytes, p_object, p_pages);
    return result == SetImageNoJpegData ? SetImageJpegLoadFailed : result;
  }

  QImage pixels;
  int bitmapFormat = FPDFBitmap_BGR;
  if (p_image.hasAlphaChannel()) {
    // Qt's ARGB32 lies in memory as B, G, R, A: the engine's BGRA.
    pixels = p_image.convertToFormat(QImage::Format_ARGB32);
    bitmapFormat = FPDFBitmap_BGRA;
  } else if (isGrey(p_image)) {
    pixels = p_image.convertToFormat(QImage::Format_Grayscale8);
    bitmapFormat = FPDFBitmap_Gray;
  } else {
    pixels = p_image.convertToFormat(QImage::Format_BGR888);
    bitmapFormat = FPDFBitmap_BGR;
  }
  if (pixels.isNull())
    return SetImageBitmapFailed;
  ZuPDFLibrary* library = ZuPDFLibrary::instance();
  QMutexLocker locker(library ? library->mutex() : nullptr);
  FPDF_BITMAP bitmap = FPDFBitmap_CreateEx(pixels.width(), pixels.height(), bitmapFormat,
                                           pixels.bits(), pixels.bytesPerLine());
  if (!bitmap)
    return SetImageBitmapFailed;
  QVector<FPDF_PAGE> pages = p_pages;
  const bool set = FPDFImageObj_SetBitmap(pages.isEmpty() ? nullptr : pages.data(), pages.size(),
                                          p_object, bitmap);
  FPDFBitmap_Destroy(bitmap);
  return set ? SetImageDone : SetImageSetFailed;
}

}  // namespace ZuPDFImageHelper
