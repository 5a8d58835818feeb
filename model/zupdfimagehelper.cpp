/*
 * Moves pictures between Qt and the PDF engine, reads facts about their pixels and stores them in
 * image objects. Storing from a path first tries to keep the file's own JPEG or PNG data, and when
 * that does not succeed it decodes the picture and stores it again, as JPEG when opaque and as a
 * bitmap when some colour is translucent. That choice rests on the colour scan, the bitmap on the
 * QImage conversion, and both JPEG routes end in the same loader. No state is kept between calls,
 * so the engine lock and the lifetime of bitmaps and byte arrays are what a change must respect.
 */
#include "model/zupdfimagehelper.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QImageWriter>
#include <QWidget>

#include <cstring>

#include "fpdf_edit.h"
#include "model/zuimagefileprobe.h"
#include "model/zupdflibrary.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "pdf/doc/fpdf_zu_image.h"

namespace {

// Looks at the whole table, so a translucent entry counts even when no pixel uses it.
bool hasTranslucentColourTable(const QImage& p_image) {
  for (QRgb entry : p_image.colorTable())
    if (qAlpha(entry) != 255)
      return true;
  return false;
}

// The engine format for a QImage format (0 for none).
int engineFormatOf(QImage::Format p_format) {
  // Picks the smallest engine format that holds the colours at 8 bits a channel: RGB16 is widened
  // to BGR, while RGB30 and Grayscale16 are cut down to 8 bits. The default branch sends what is
  // not listed, such as the formats with alpha, to BGRA, and a value beyond Qt's own range gives
  // 0, which toBitmap() turns into null.
  switch (p_format) {
    case QImage::Format_Invalid:
      return 0;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
      return FPDFBitmap_Gray;
    case QImage::Format_RGB32:
    case QImage::Format_RGB16:
    case QImage::Format_RGB666:
    case QImage::Format_RGB555:
    case QImage::Format_RGB888:
    case QImage::Format_RGB444:
    case QImage::Format_BGR30:
    case QImage::Format_RGB30:
    case QImage::Format_BGR888:
      return FPDFBitmap_BGR;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBX64:
      return FPDFBitmap_BGRx;
    default:
      return p_format < QImage::NImageFormats ? FPDFBitmap_BGRA : 0;
  }
}

}  // namespace

// Works in two steps: Qt first converts the image to a layout that matches the engine format byte
// for byte, then the rows are copied under the lock. The conversion needs no engine call and so
// stays outside the lock.
FPDF_BITMAP ZuPDFImageHelper::toBitmap(const QImage& p_image) {
  if (p_image.isNull() || p_image.width() <= 0 || p_image.height() <= 0)
    return nullptr;
  int format = engineFormatOf(p_image.format());
  if (format == 0)
    return nullptr;
  QImage pixels;
  if (format == FPDFBitmap_Gray) {
    // A one-bit or indexed image keeps its colour table as the bitmap's palette; a palette
    // with translucent entries has no place in a gray bitmap, so that image keeps its alpha
    // as BGRA.
    const bool indexed = p_image.format() != QImage::Format_Grayscale8 &&
                         p_image.format() != QImage::Format_Grayscale16 &&
                         !p_image.colorTable().isEmpty();
    if (indexed && hasTranslucentColourTable(p_image)) {
      format = FPDFBitmap_BGRA;
      pixels = p_image.convertToFormat(QImage::Format_ARGB32);
    } else if (indexed) {
      // A one-bit image is widened to one byte a pixel and its colour table comes along. The
      // palette step further down recognises this branch by the Indexed8 format alone.
      pixels = p_image.convertToFormat(QImage::Format_Indexed8);
    } else {
      pixels = p_image.convertToFormat(QImage::Format_Grayscale8);
    }
  } else if (format == FPDFBitmap_BGR) {
    pixels = p_image.convertToFormat(QImage::Format_BGR888);
  } else {
    // Qt's ARGB32 lies in memory as B, G, R, A.
    pixels = p_image.convertToFormat(QImage::Format_ARGB32);
  }
  if (pixels.isNull())
    return nullptr;
  const ZuEngineLock lock;
  // Owns the bitmap until release(), so each early return below frees it. It is declared after the
  // lock and therefore destroyed before the lock is let go.
  ZuScopedBitmap owned(
      FPDFBitmap_CreateEx(pixels.width(), pixels.height(), format, nullptr, pixels.bytesPerLine()));
  FPDF_BITMAP bitmap = owned.get();
  if (!bitmap)
    return nullptr;
  auto* buffer = static_cast<uchar*>(FPDFBitmap_GetBuffer(bitmap));
  const int stride = FPDFBitmap_GetStride(bitmap);
  // The loop below copies whole Qt rows, padding included, so an engine row shorter than a Qt row
  // would be overrun. A BGR image 5 pixels wide has 15 bytes of colour, but Qt's row is 16 bytes
  // long. The engine's row may be longer still, which is why each side steps by its own stride.
  if (!buffer || stride < pixels.bytesPerLine())
    return nullptr;
  for (int y = 0; y < pixels.height(); ++y)
    std::memcpy(buffer + qsizetype(y) * stride, pixels.constScanLine(y),
                size_t(pixels.bytesPerLine()));
  if (pixels.format() == QImage::Format_Indexed8) {
    const QVector<QRgb> table = pixels.colorTable();
    QVector<unsigned int> entries(table.size());
    for (int i = 0; i < table.size(); ++i)
      entries[i] = table[i];
    // Without its palette the bitmap would show bare indices as grey levels, so a failure here
    // gives up the whole bitmap.
    if (!FPDFBitmap_SetPalette(bitmap, entries.constData(), entries.size()))
      return nullptr;
  }
  return owned.release();
}

QTransform ZuPDFImageHelper::objectMatrix(FPDF_PAGEOBJECT p_object) {
  FS_MATRIX m{};
  if (!p_object || !FPDFPageObj_GetMatrix(p_object, &m))
    return QTransform();
  // Both sides list the six numbers in the same order: a, b, c, d, e, f become m11, m12, m21, m22,
  // dx, dy.
  return QTransform(m.a, m.b, m.c, m.d, m.e, m.f);
}

// Only the affine part is passed on; the projective terms of a QTransform have no place in a PDF
// matrix. An image fills the unit square, so m11 = 100, m22 = 50, dx = 20, dy = 30 with the rest 0
// puts it at x 20 to 120 and y 30 to 80.
void ZuPDFImageHelper::setImageMatrix(FPDF_PAGEOBJECT p_image, const QTransform& p_matrix) {
  FPDFImageObj_SetMatrix(p_image, p_matrix.m11(), p_matrix.m12(), p_matrix.m21(), p_matrix.m22(),
                         p_matrix.dx(), p_matrix.dy());
}

QImage ZuPDFImageHelper::fromBitmap(FPDF_BITMAP p_bitmap) {
  if (!p_bitmap)
    return QImage();
  const ZuEngineLock lock;
  const int width = FPDFBitmap_GetWidth(p_bitmap);
  const int height = FPDFBitmap_GetHeight(p_bitmap);
  const int stride = FPDFBitmap_GetStride(p_bitmap);
  if (width <= 0 || height <= 0 || stride <= 0)
    return QImage();
  QImage::Format format = QImage::Format_Invalid;
  // A gray bitmap with a palette holds indices, not grey levels, and has to become Indexed8 for
  // its colours to survive.
  const bool palette =
      FPDFBitmap_GetFormat(p_bitmap) == FPDFBitmap_Gray && FPDFBitmap_HasPalette(p_bitmap);
  switch (FPDFBitmap_GetFormat(p_bitmap)) {
    case FPDFBitmap_Gray:
      format = palette ? QImage::Format_Indexed8 : QImage::Format_Grayscale8;
      break;
    case FPDFBitmap_BGR:
      format = QImage::Format_BGR888;
      break;
    case FPDFBitmap_BGRx:
      // The fourth byte is unused: it must not count as alpha.
      format = QImage::Format_RGB32;
      break;
    case FPDFBitmap_BGRA:
      format = QImage::Format_ARGB32;
      break;
    default:
      return QImage();
  }
  const auto* buffer = static_cast<const uchar*>(FPDFBitmap_GetBuffer(p_bitmap));
  if (!buffer)
    return QImage();
  // The inner QImage only borrows the engine's buffer. The copy gives the result its own pixels,
  // so it stays valid after the bitmap is destroyed.
  QImage image = QImage(buffer, width, height, stride, format).copy(0, 0, width, height);
  if (format == QImage::Format_Indexed8) {
    const int count = FPDFBitmap_GetPaletteSize(p_bitmap);
    QVector<unsigned int> entries(qMax(count, 1));
    QVector<QRgb> table;
    if (count > 0 && FPDFBitmap_GetPalette(p_bitmap, entries.data(), count))
      for (int i = 0; i < count; ++i)
        table.append(entries[i]);
    // The engine keeps 256 entries, the ones beyond the given palette 0: those no pixel uses
    // are dropped again.
    int used = 0;
    // Finds the highest index in use, plus one. With pixels of 0 to 3 this is 4, and a table of
    // 256 entries whose last 252 are 0 shrinks to 4.
    for (int y = 0; y < image.height(); ++y) {
      const uchar* line = image.constScanLine(y);
      for (int x = 0; x < image.width(); ++x)
        used = qMax(used, line[x] + 1);
    }
    // Trimming stops at the first entry from the end that is not 0, or at the last one a pixel
    // needs. Opaque black is 0xff000000 and not 0, so it is kept.
    while (table.size() > used && table.last() == 0)
      table.removeLast();
    image.setColorTable(table);
  }
  return image;
}

// Without a mask this is plain fromBitmap(), and a mask that can't be read leaves the image as it
// is. Otherwise the mask is brought to one byte a pixel, 255 meaning opaque, and multiplied into
// the alpha channel.
QImage ZuPDFImageHelper::fromBitmapWithMask(FPDF_BITMAP p_bitmap,
                                            FPDF_BITMAP p_mask,
                                            bool p_smooth) {
  if (!p_mask)
    return fromBitmap(p_bitmap);
  QImage image = fromBitmap(p_bitmap);
  if (image.isNull() || image.width() <= 0 || image.height() <= 0)
    return QImage();
  QImage mask = fromBitmap(p_mask);
  if (mask.isNull() || mask.width() <= 0 || mask.height() <= 0)
    return image;
  mask = mask.convertToFormat(QImage::Format_Grayscale8);
  // These two formats carry no alpha, so under an opaque mask nothing would change and the smaller
  // format can stay. Images of other formats become ARGB32 whatever the mask holds.
  if (image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_BGR888) {
    bool opaque = true;
    for (int y = 0; y < mask.height() && opaque; ++y) {
      const uchar* line = mask.constScanLine(y);
      for (int x = 0; x < mask.width(); ++x)
        if (line[x] != 255) {
          opaque = false;
          break;
        }
    }
    if (opaque)
      return image;
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Scaling may return another format, so the mask is turned back to Grayscale8; the loop below
  // reads exactly one byte a pixel from it.
  if (mask.size() != image.size())
    mask = mask.scaled(image.width(), image.height(), Qt::IgnoreAspectRatio,
                       p_smooth ? Qt::SmoothTransformation : Qt::FastTransformation)
               .convertToFormat(QImage::Format_Grayscale8);
  // The mask scales the alpha already there instead of replacing it: mask 128 over alpha 128 gives
  // 128 * 128 / 255 = 64, rounded down. ARGB32 is not premultiplied, so the colour channels stay
  // untouched.
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const uchar* alpha = mask.constScanLine(y);
    for (int x = 0; x < image.width(); ++x)
      line[x] =
          qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha[x] * qAlpha(line[x]) / 255);
  }
  return image;
}

int ZuPDFImageHelper::imageColorKind(const QImage& p_image) {
  if (p_image.isNull())
    return ColorKindNull;
  bool grey = true;
  bool opaque = true;
  // Clears a flag at the first colour that breaks it and returns false once both are cleared,
  // since no further colour can change the answer. An opaque red pixel alone does not end the
  // scan, because a translucent one may still follow.
  auto look = [&](QRgb p_colour) {
    if (qRed(p_colour) != qGreen(p_colour) || qGreen(p_colour) != qBlue(p_colour))
      grey = false;
    if (qAlpha(p_colour) < 255)
      opaque = false;
    return grey || opaque;
  };
  if (p_image.format() == QImage::Format_Indexed8) {
    for (QRgb entry : p_image.colorTable())
      if (!look(entry))
        break;
  } else {
    const QImage argb = p_image.convertToFormat(QImage::Format_ARGB32);
    bool go = true;
    for (int y = 0; y < argb.height() && go; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < argb.width(); ++x)
        if (!(go = look(line[x])))
          break;
    }
  }
  // Transparency outranks grey: a grey picture with one translucent pixel is ColorKindTransparent.
  if (!p_image.hasAlphaChannel() || opaque)
    return grey ? ColorKindGrey : ColorKindColour;
  return ColorKindTransparent;
}

bool ZuPDFImageHelper::hasTransparency(const QImage& p_image) {
  return imageColorKind(p_image) == ColorKindTransparent;
}

bool ZuPDFImageHelper::hasFullyTransparentPixels(const QImage& p_image) {
  if (p_image.isNull())
    return false;
  if (p_image.format() == QImage::Format_Indexed8) {
    for (QRgb entry : p_image.colorTable())
      if (qAlpha(entry) == 0)
        return true;
    return false;
  }
  // Spares images without an alpha channel the conversion and the pixel scan.
  if (!p_image.hasAlphaChannel())
    return false;
  const QImage argb = p_image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(line[x]) == 0)
        return true;
  }
  return false;
}

QByteArray ZuPDFImageHelper::encodeJpeg(const QImage& p_image) {
  QByteArray format;
  // The Qt build decides which writers exist and how they are spelled, so the name is taken from
  // its list, and an empty result tells the caller that there is none.
  for (const QByteArray& name : QImageWriter::supportedImageFormats())
    if (name.compare("jpeg", Qt::CaseInsensitive) == 0 ||
        name.compare("jpg", Qt::CaseInsensitive) == 0) {
      format = name;
      break;
    }
  if (format.isEmpty())
    return QByteArray();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (!writer.canWrite() || !writer.write(p_image))
    return QByteArray();
  return bytes;
}

int ZuPDFImageHelper::readBlock(void* p_param,
                                unsigned long p_position,
                                unsigned char* p_buffer,
                                unsigned long p_size) {
  const auto* bytes = static_cast<const QByteArray*>(p_param);
  const unsigned long total = static_cast<unsigned long>(bytes->size());
  // Compares with the remainder because p_position + p_size could wrap around. With 100 bytes,
  // position 90 and size 10 pass, while size 11 returns 0. A block is delivered whole or not at
  // all.
  if (p_position >= total || p_size > total - p_position)
    return 0;
  std::memcpy(p_buffer, bytes->constData() + p_position, p_size);
  return 1;
}

int ZuPDFImageHelper::setImageObjectJpegData(const QByteArray& p_jpeg,
                                             FPDF_PAGEOBJECT p_object,
                                             const QVector<FPDF_PAGE>& p_pages) {
  if (!p_object)
    return SetImageNoObject;
  if (p_jpeg.isEmpty())
    return SetImageNoJpegData;
  FPDF_FILEACCESS access;
  access.m_FileLen = static_cast<unsigned long>(p_jpeg.size());
  access.m_GetBlock = &ZuPDFImageHelper::readBlock;
  // The record borrows the caller's bytes, which must outlive the engine call below. The
  // const_cast only satisfies the void pointer type; readBlock() does not write through it.
  access.m_Param = const_cast<QByteArray*>(&p_jpeg);
  QVector<FPDF_PAGE> pages = p_pages;
  // The caller is asked to hold this lock already, so it must be one that the same thread can take
  // again.
  const ZuEngineLock lock;
  if (!FPDFImageObj_LoadJpegFileInline(pages.isEmpty() ? nullptr : pages.data(), pages.size(),
                                       p_object, &access))
    return SetImageJpegLoadFailed;
  return SetImageDone;
}

int ZuPDFImageHelper::setImageObjectFile(const QByteArray& p_file,
                                         FPDF_PAGEOBJECT p_object,
                                         const QVector<FPDF_PAGE>& p_pages) {
  if (!p_object)
    return SetImageNoObject;
  const ZuImageFileProbe probe = ZuImageFileProbe::probeBytes(p_file);
  if (!probe.ok)
    return SetImageNotKept;
  if (probe.isJpeg) {
    // A turned photograph is shown turned, which its DCT data alone does not say.
    if (!probe.jpegPassThrough || probe.exifOrientation != 1)
      return SetImageNotKept;
    return setImageObjectJpegData(p_file, p_object, p_pages);
  }
  if (!p_file.startsWith("\x89PNG"))
    return SetImageNotKept;
  QVector<FPDF_PAGE> pages = p_pages;
  const ZuEngineLock lock;
  // Stays 0 unless the layer gives a reason, which is how the return below tells a refused file
  // from a failure to set the image.
  int refusal = 0;
  if (FPDFImageObj_ZuLoadPngFile(pages.isEmpty() ? nullptr : pages.data(), pages.size(), p_object,
                                 reinterpret_cast<const uint8_t*>(p_file.constData()),
                                 size_t(p_file.size()), &refusal))
    return SetImageDone;
  return refusal == 0 ? SetImageSetFailed : SetImageFileRefused;
}

int ZuPDFImageHelper::setImageObjectFromPath(const QString& p_path,
                                             FPDF_PAGEOBJECT p_object,
                                             const QVector<FPDF_PAGE>& p_pages,
                                             QString* p_refusal) {
  if (p_refusal)
    p_refusal->clear();
  if (!p_object)
    return SetImageNoObject;
  // The header and size are checked before the file is read whole or decoded.
  const ZuImageFileProbe probe = ZuImageFileProbe::probe(p_path);
  if (probe.ok) {
    QFile file(p_path);
    if (file.open(QIODevice::ReadOnly)) {
      // Any result but SetImageDone falls through to decoding, a refusal by the layer included, so
      // the codes of setImageObjectFile() do not reach the caller. The same happens when the probe
      // fails or the file can't be opened.
      const int kept = setImageObjectFile(file.readAll(), p_object, p_pages);
      if (kept == SetImageDone)
        return kept;
    }
  }
  const QImage picture = ZuImageFileProbe::load(p_path, p_refusal);
  if (picture.isNull())
    return SetImageNullImage;
  // JPEG has no alpha channel, so a picture with a translucent colour goes in as a bitmap. An
  // opaque one is compressed anew, with some loss.
  return setImageObjectImage(picture, !hasTransparency(picture), p_object, p_pages);
}

int ZuPDFImageHelper::setImageObjectImage(const QImage& p_image,
                                          bool p_asJpeg,
                                          FPDF_PAGEOBJECT p_object,
                                          const QVector<FPDF_PAGE>& p_pages) {
  if (!p_object)
    return SetImageNoObject;
  if (p_image.isNull())
    return SetImageNullImage;
  if (p_image.width() <= 0 || p_image.height() <= 0)
    return SetImageEmptySize;
  // The flag is obeyed without a look at the pixels; a caller that sets it for a translucent image
  // loses the transparency.
  if (p_asJpeg) {
    const QByteArray bytes = encodeJpeg(p_image);
    if (bytes.isEmpty())
      return SetImageNoJpegData;
    const int result = setImageObjectJpegData(bytes, p_object, p_pages);
    return result == SetImageNoJpegData ? SetImageJpegLoadFailed : result;
  }
  const ZuScopedBitmap bitmap(toBitmap(p_image));
  if (!bitmap)
    return SetImageBitmapFailed;
  QVector<FPDF_PAGE> pages = p_pages;
  const ZuEngineLock lock;
  const bool set = FPDFImageObj_SetBitmap(pages.isEmpty() ? nullptr : pages.data(), pages.size(),
                                          p_object, bitmap.get());
  return set ? SetImageDone : SetImageSetFailed;
}

// Judges by the name alone and opens nothing: "scan.PNG" passes where Qt reads png, "scanpng" does
// not. Whether the content is an image shows only on loading.
bool ZuPDFImageHelper::isReadableImageFile(const QString& p_path) {
  for (const QByteArray& format : QImageReader::supportedImageFormats())
    if (!format.isEmpty() &&
        p_path.endsWith(QLatin1Char('.') + QString::fromLatin1(format), Qt::CaseInsensitive))
      return true;
  return false;
}

QString ZuPDFImageHelper::getOpenImageFileName(QWidget* p_parent) {
  if (!p_parent)
    return QString();
  QStringList patterns;
  QStringList filters;
  // Each format adds a pattern to the joint image filter and a filter of its own; png gives
  // "*.png" and "PNG Files (*.png)".
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    if (format.isEmpty())
      continue;
    const QString name = QString::fromLatin1(format);
    patterns.append(QStringLiteral("*.") + name);
    filters.append(QStringLiteral("%1 %2 (*.%3)").arg(name.toUpper(), tr("Files"), name));
  }
  const QString images =
      QStringLiteral("%1 (%2)").arg(tr("Image Files"), patterns.join(QLatin1Char(' ')));
  const QString filter = QStringLiteral("%1 (%2);;").arg(tr("All Files"), QStringLiteral("*.*")) +
                         images + QStringLiteral(";;") + filters.join(QStringLiteral(";;"));
  // Preselects the joint image filter although "All Files" comes first in the list. The text must
  // equal one of the filters exactly, so the same string is used for both.
  QString selected = images;
  return QFileDialog::getOpenFileName(p_parent->window(), tr("Open image file"), QString(), filter,
                                      &selected);
}
