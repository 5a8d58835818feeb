#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>

class QIODevice;
class QMimeData;

// What an image file is, read from its header without decoding its pixels, and the checked
// load of its pixels. Image files come from outside: their size is checked against the
// limits before any pixel memory is allocated, and a damaged file is refused with a reason.
struct ZuImageFileProbe {
  // The largest side and the largest pixel count an image may have.
  static constexpr int MaxSide = 32768;
  static constexpr qint64 MaxPixels = qint64(1) << 27;

  bool ok = false;
  // Why the file was refused (for the user; empty when ok).
  QString error;
  QSize size;
  bool isJpeg = false;
  // JPEG only: the file's bytes may go into a PDF unchanged (8 bits a sample, grey, YCbCr
  // colour or Adobe's inverted CMYK); another CMYK or a 12-bit file is decoded and stored
  // again instead.
  bool jpegPassThrough = false;
  // JPEG only: the resolution in dots per metre as the JFIF header states it (0 when it
  // states none), as the image reader would set it on the decoded image.
  int dotsPerMeterX = 0;
  int dotsPerMeterY = 0;
  // JPEG only: the EXIF orientation tag (1 to 8; 1 upright, also when there is none).
  int exifOrientation = 1;
  // JPEG only: the file's bytes, kept for the pass-through.
  QByteArray bytes;

  // Reads the file's header; p_keepBytes keeps the whole file of a JPEG in |bytes|.
  static ZuImageFileProbe probe(const QString& p_path, bool p_keepBytes = false);
  // The probe's checks, then the decoded image; a null image with p_error set when refused.
  static QImage load(const QString& p_path, QString* p_error = nullptr);
  // The same decoded at most p_box large (aspect ratio kept, never enlarged): thumbnails.
  static QImage loadScaled(const QString& p_path, const QSize& p_box, QString* p_error = nullptr);
  // The same on the bytes of an image file held in memory.
  static ZuImageFileProbe probeBytes(const QByteArray& p_bytes);
  // The resolution in dots per inch the header of an image file states (PNG pHYs, TIFF and
  // BMP resolution, a JPEG's JFIF density or else its EXIF resolution); 0 for an axis whose
  // resolution the file does not state. Reads the header only.
  static QPointF resolutionOf(const QByteArray& p_bytes);
  // The checks of probe() on an image already decoded in memory.
  static bool sizeAllowed(const QSize& p_size);
  // The image of a paste or a drop: the bytes of the first image format the data offers,
  // checked by probeBytes() before they are decoded; an image decoded already (put there by
  // this program) only has its size checked. Null, with p_error set, when refused.
  static QImage loadMimeImage(const QMimeData* p_data, QString* p_error = nullptr);

 private:
  static ZuImageFileProbe probeDevice(QIODevice& p_device, bool p_keepBytes);
};
