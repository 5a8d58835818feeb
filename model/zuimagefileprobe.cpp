#include "model/zuimagefileprobe.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>

#include <cmath>
#include <cstring>

#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_image.h"

namespace {

QString tr(const char* p_text) {
  return QCoreApplication::translate("ZuImageFileProbe", p_text);
}

int read16(const uchar* p_data) {
  return (p_data[0] << 8) | p_data[1];
}

// One marker segment of a JPEG stream: its marker and the bytes after its length field.
struct JpegSegment {
  int marker = 0;
  const uchar* data = nullptr;
  int size = 0;
};

// Steps from |*p_pos| past fill bytes and markers without a length to the next marker
// segment and moves |*p_pos| behind it. False at the end of the data or where the markers
// are damaged.
bool nextJpegSegment(const uchar* p_data, qint64 p_size, qint64* p_pos, JpegSegment* p_segment) {
  qint64& pos = *p_pos;
  while (pos + 4 <= p_size) {
    if (p_data[pos] != 0xFF)
      return false;
    const int marker = p_data[pos + 1];
    if (marker == 0xFF) {
      ++pos;
      continue;
    }
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      pos += 2;
      continue;
    }
    const int length = read16(p_data + pos + 2);
    if (length < 2 || pos + 2 + length > p_size)
      return false;
    p_segment->marker = marker;
    p_segment->data = p_data + pos + 4;
    p_segment->size = length - 2;
    pos += 2 + length;
    return true;
  }
  return false;
}

// Walks the JPEG markers up to the start of the scan: the frame's size, precision and
// components, the JFIF density and the Adobe colour transform. False for a damaged header.
struct JpegHeader {
  int width = 0;
  int height = 0;
  int precision = 0;
  int components = 0;
  int densityUnit = 0;
  int densityX = 0;
  int densityY = 0;
  int adobeTransform = -1;
  int orientation = 1;
};

// The orientation tag (0x0112) of IFD0 in an APP1 "Exif" segment; 1 when there is none or it
// cannot be read.
int exifOrientation(const uchar* p_segment, int p_size) {
  if (p_size < 14 || std::memcmp(p_segment, "Exif\0\0", 6) != 0)
    return 1;
  const uchar* tiff = p_segment + 6;
  const int size = p_size - 6;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
    return 1;
  auto u16 = [&](int p_at) {
    return little ? tiff[p_at] | (tiff[p_at + 1] << 8) : (tiff[p_at] << 8) | tiff[p_at + 1];
  };
  auto u32 = [&](int p_at) {
    return little ? quint32(tiff[p_at]) | quint32(tiff[p_at + 1]) << 8 |
                        quint32(tiff[p_at + 2]) << 16 | quint32(tiff[p_at + 3]) << 24
                  : quint32(tiff[p_at]) << 24 | quint32(tiff[p_at + 1]) << 16 |
                        quint32(tiff[p_at + 2]) << 8 | quint32(tiff[p_at + 3]);
  };
  const quint32 ifd = u32(4);
  if (ifd + 2 > quint32(size))
    return 1;
  const int entries = u16(int(ifd));
  for (int i = 0; i < entries; ++i) {
    const quint32 at = ifd + 2 + quint32(i) * 12;
    if (at + 12 > quint32(size))
      return 1;
    if (u16(int(at)) == 0x0112) {
      const int value = u16(int(at) + 8);
      return value >= 1 && value <= 8 ? value : 1;
    }
  }
  return 1;
}

bool readJpegHeader(const QByteArray& p_bytes, JpegHeader* p_header) {
  const uchar* data = reinterpret_cast<const uchar*>(p_bytes.constData());
  const int size = p_bytes.size();
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
    return false;
  qint64 pos = 2;
  bool frame = false;
  JpegSegment next;
  while (nextJpegSegment(data, size, &pos, &next)) {
    const int marker = next.marker;
    const uchar* segment = next.data;
    const int segmentSize = next.size;
    if (marker == 0xDA)
      return frame;
    if (marker == 0xE1 && p_header->orientation == 1) {
      p_header->orientation = exifOrientation(segment, segmentSize);
    } else if (marker == 0xE0 && segmentSize >= 12 && std::memcmp(segment, "JFIF\0", 5) == 0) {
      p_header->densityUnit = segment[7];
      p_header->densityX = read16(segment + 8);
      p_header->densityY = read16(segment + 10);
    } else if (marker == 0xEE && segmentSize >= 12 && std::memcmp(segment, "Adobe", 5) == 0) {
      p_header->adobeTransform = segment[11];
    } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
               marker != 0xCC) {
      if (segmentSize < 6)
        return false;
      p_header->precision = segment[0];
      p_header->height = read16(segment + 1);
      p_header->width = read16(segment + 3);
      p_header->components = segment[5];
      frame = true;
    }
  }
  return false;
}

int densityToDotsPerMeter(int p_unit, int p_density) {
  if (p_unit == 1)
    return int(100. * p_density / 2.54);
  if (p_unit == 2)
    return 100 * p_density;
  return 0;
}

// The first directory of a TIFF structure (a TIFF file, or the EXIF block of a JPEG): its
// resolution tags, 0 when absent or unreadable.
QPointF tiffResolution(const uchar* p_tiff, qint64 p_size) {
  if (p_size < 8)
    return QPointF();
  const bool little = p_tiff[0] == 'I' && p_tiff[1] == 'I';
  if (!little && !(p_tiff[0] == 'M' && p_tiff[1] == 'M'))
    return QPointF();
  auto u16 = [&](qint64 p_at) -> quint32 {
    return little ? p_tiff[p_at] | (p_tiff[p_at + 1] << 8) : (p_tiff[p_at] << 8) | p_tiff[p_at + 1];
  };
  auto u32 = [&](qint64 p_at) -> quint32 {
    return little ? quint32(p_tiff[p_at]) | quint32(p_tiff[p_at + 1]) << 8 |
                        quint32(p_tiff[p_at + 2]) << 16 | quint32(p_tiff[p_at + 3]) << 24
                  : quint32(p_tiff[p_at]) << 24 | quint32(p_tiff[p_at + 1]) << 16 |
                        quint32(p_tiff[p_at + 2]) << 8 | quint32(p_tiff[p_at + 3]);
  };
  const qint64 ifd = u32(4);
  if (ifd + 2 > p_size)
    return QPointF();
  double x = 0, y = 0;
  int unit = 2;  // inches unless the file says otherwise
  const int entries = int(u16(ifd));
  for (int i = 0; i < entries; ++i) {
    const qint64 at = ifd + 2 + qint64(i) * 12;
    if (at + 12 > p_size)
      break;
    const quint32 tag = u16(at);
    const quint32 type = u16(at + 2);
    if (tag == 296 && type == 3) {
      unit = int(u16(at + 8));
    } else if (tag == 282 || tag == 283) {
      double value = 0;
      if (type == 5) {  // RATIONAL, stored where the entry points
        const qint64 where = u32(at + 8);
        if (where + 8 <= p_size && u32(where + 4) != 0)
          value = double(u32(where)) / u32(where + 4);
      } else if (type == 3) {
        value = u16(at + 8);
      } else if (type == 4) {
        value = u32(at + 8);
      }
      (tag == 282 ? x : y) = value;
    }
  }
  if (unit == 3)
    return QPointF(x * 2.54, y * 2.54);
  if (unit == 2)
    return QPointF(x, y);
  return QPointF();  // no absolute unit
}

// Dots per metre in dots per inch. A whole number of dots per inch is stored as the nearest
// whole number of dots per metre (72 dpi as 2835): that number gives the whole dpi back.
double perMetreToDpi(quint32 p_dotsPerMetre) {
  const double dpi = p_dotsPerMetre * 0.0254;
  const double whole = std::round(dpi);
  return std::abs(dpi - whole) <= 0.0127 ? whole : dpi;
}

QPointF pngResolution(const uchar* p_data, qint64 p_size) {
  qint64 pos = 8;
  while (pos + 8 <= p_size) {
    const qint64 length = qint64(quint32(p_data[pos]) << 24 | quint32(p_data[pos + 1]) << 16 |
                                 quint32(p_data[pos + 2]) << 8 | quint32(p_data[pos + 3]));
    const uchar* type = p_data + pos + 4;
    if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
      break;
    if (std::memcmp(type, "pHYs", 4) == 0) {
      if (length < 9 || pos + 8 + 9 > p_size)
        break;
      const uchar* chunk = p_data + pos + 8;
      auto u32 = [&](int p_at) {
        return quint32(chunk[p_at]) << 24 | quint32(chunk[p_at + 1]) << 16 |
               quint32(chunk[p_at + 2]) << 8 | quint32(chunk[p_at + 3]);
      };
      if (chunk[8] != 1)  // an aspect ratio only
        break;
      return QPointF(perMetreToDpi(u32(0)), perMetreToDpi(u32(4)));
    }
    pos += 12 + length;
  }
  return QPointF();
}

QPointF bmpResolution(const uchar* p_data, qint64 p_size) {
  // BITMAPINFOHEADER and its successors; the old 12-byte core header has no resolution.
  if (p_size < 46)
    return QPointF();
  auto s32 = [&](int p_at) {
    return qint32(quint32(p_data[p_at]) | quint32(p_data[p_at + 1]) << 8 |
                  quint32(p_data[p_at + 2]) << 16 | quint32(p_data[p_at + 3]) << 24);
  };
  if (s32(14) < 40)
    return QPointF();
  return QPointF(perMetreToDpi(quint32(qMax(0, s32(38)))),
                 perMetreToDpi(quint32(qMax(0, s32(42)))));
}

QPointF jpegResolution(const uchar* p_data, qint64 p_size) {
  QPointF exif;
  qint64 pos = 2;
  JpegSegment next;
  while (nextJpegSegment(p_data, p_size, &pos, &next) && next.marker != 0xDA) {
    const int marker = next.marker;
    const uchar* segment = next.data;
    const int segmentSize = next.size;
    if (marker == 0xE0 && segmentSize >= 12 && std::memcmp(segment, "JFIF\0", 5) == 0) {
      // The JFIF density counts when it has a unit; a unit of 0 gives an aspect ratio only.
      const int unit = segment[7];
      const int x = read16(segment + 8);
      const int y = read16(segment + 10);
      if (unit == 1)
        return QPointF(x, y);
      if (unit == 2)
        return QPointF(x * 2.54, y * 2.54);
    } else if (marker == 0xE1 && exif.isNull() && segmentSize > 14 &&
               std::memcmp(segment, "Exif\0\0", 6) == 0) {
      exif = tiffResolution(segment + 6, segmentSize - 6);
    }
  }
  return exif;
}

QString layerRefusal(int p_result) {
  switch (p_result) {
    case FPDF_ZU_IMAGE_DAMAGED:
      return tr("The file is damaged.");
    case FPDF_ZU_IMAGE_TOO_LARGE:
      return tr("The image is too large.");
    default:
      return tr("The file is no image that can be read.");
  }
}

}  // namespace

bool ZuImageFileProbe::sizeAllowed(const QSize& p_size) {
  return p_size.width() > 0 && p_size.height() > 0 && p_size.width() <= MaxSide &&
         p_size.height() <= MaxSide && qint64(p_size.width()) * p_size.height() <= MaxPixels;
}

ZuImageFileProbe ZuImageFileProbe::probe(const QString& p_path, bool p_keepBytes) {
  QFile file(p_path);
  if (!file.open(QIODevice::ReadOnly)) {
    ZuImageFileProbe result;
    result.error = tr("The file cannot be opened.");
    return result;
  }
  return probeDevice(file, p_keepBytes);
}

ZuImageFileProbe ZuImageFileProbe::probeBytes(const QByteArray& p_bytes) {
  QBuffer buffer;
  buffer.setData(p_bytes);
  buffer.open(QIODevice::ReadOnly);
  return probeDevice(buffer, false);
}

ZuImageFileProbe ZuImageFileProbe::probeDevice(QIODevice& p_device, bool p_keepBytes) {
  ZuImageFileProbe result;
  const QByteArray head = p_device.peek(16);
  const bool jpeg = head.startsWith("\xFF\xD8");
  const bool png = head.startsWith("\x89PNG\r\n\x1a\n");
  const bool tiff = head.startsWith("II*") || head.startsWith("MM\0*");
  if (jpeg || png || tiff) {
    // The layer reads these three itself: it checks their structure and size without
    // decoding, as it does for every image file put into a document.
    const QByteArray bytes = p_device.readAll();
    int width = 0;
    int height = 0;
    int check = FPDF_ZU_IMAGE_UNKNOWN_FORMAT;
    {
      const ZuEngineLock locker;
      check = FPDF_ZuCheckImageFile(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                    size_t(bytes.size()), &width, &height);
    }
    if (check != FPDF_ZU_IMAGE_OK) {
      result.error = layerRefusal(check);
      // The size the header claims, for the message.
      if (check == FPDF_ZU_IMAGE_TOO_LARGE)
        result.size = QSize(width, height);
      return result;
    }
    result.size = QSize(width, height);
    if (jpeg) {
      JpegHeader header;
      if (!readJpegHeader(bytes, &header)) {
        result.error = tr("The file is damaged.");
        return result;
      }
      result.isJpeg = true;
      result.size = QSize(header.width, header.height);
      result.dotsPerMeterX = densityToDotsPerMeter(header.densityUnit, header.densityX);
      result.dotsPerMeterY = densityToDotsPerMeter(header.densityUnit, header.densityY);
      result.exifOrientation = header.orientation;
      // A CMYK file with Adobe's marker holds inverted values, which the engine's stored
      // /Decode [1 0 ...] turns back; one without the marker would come out inverted.
      result.jpegPassThrough =
          header.precision == 8 &&
          (header.components == 1 || (header.components == 3 && header.adobeTransform != 0) ||
           (header.components == 4 && header.adobeTransform >= 0));
      if (p_keepBytes)
        result.bytes = bytes;
    }
  } else {
    QImageReader reader(&p_device);
    if (!reader.canRead()) {
      result.error = tr("The file is no image that can be read.");
      return result;
    }
    result.size = reader.size();
    if (!result.size.isValid()) {
      result.error = tr("The size of the image cannot be read.");
      return result;
    }
  }
  if (!sizeAllowed(result.size)) {
    result.error = result.size.width() <= 0 || result.size.height() <= 0
                       ? tr("The image is empty.")
                       : tr("The image is too large.");
    return result;
  }
  result.ok = true;
  return result;
}

QPointF ZuImageFileProbe::resolutionOf(const QByteArray& p_bytes) {
  const auto* data = reinterpret_cast<const uchar*>(p_bytes.constData());
  const qint64 size = p_bytes.size();
  QPointF dpi;
  if (p_bytes.startsWith("\x89PNG\r\n\x1a\n"))
    dpi = pngResolution(data, size);
  else if (p_bytes.startsWith("II*") || p_bytes.startsWith(QByteArray("MM\0*", 4)))
    dpi = tiffResolution(data, size);
  else if (p_bytes.startsWith("\xFF\xD8"))
    dpi = jpegResolution(data, size);
  else if (p_bytes.startsWith("BM"))
    dpi = bmpResolution(data, size);
  // A value no scanner or screen would give is taken as none.
  auto sane = [](double p_dpi) { return p_dpi >= 1 && p_dpi <= 100000 ? p_dpi : 0.0; };
  return QPointF(sane(dpi.x()), sane(dpi.y()));
}

static QImage loadChecked(const QString& p_path, const QSize& p_box, QString* p_error) {
  const ZuImageFileProbe probe = ZuImageFileProbe::probe(p_path);
  if (!probe.ok) {
    if (p_error)
      *p_error = probe.error;
    return QImage();
  }
  QImageReader reader(p_path);
  // A photograph stands as its camera's orientation tag says.
  reader.setAutoTransform(true);
  if (p_box.isValid() &&
      (probe.size.width() > p_box.width() || probe.size.height() > p_box.height()))
    reader.setScaledSize(probe.size.scaled(p_box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  QImage image = reader.read();
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
    if (p_error)
      *p_error = QCoreApplication::translate("ZuImageFileProbe", "The file is damaged.");
    return QImage();
  }
  if (p_error)
    p_error->clear();
  return image;
}

QImage ZuImageFileProbe::load(const QString& p_path, QString* p_error) {
  return loadChecked(p_path, QSize(), p_error);
}

QImage ZuImageFileProbe::loadScaled(const QString& p_path, const QSize& p_box, QString* p_error) {
  return loadChecked(p_path, p_box, p_error);
}

QImage ZuImageFileProbe::loadMimeImage(const QMimeData* p_data, QString* p_error) {
  if (p_error)
    p_error->clear();
  if (!p_data)
    return QImage();
  // Another program's image arrives as the bytes of a file format: checked as a file is before
  // it is decoded.
  for (const QString& format : p_data->formats()) {
    if (!format.startsWith(QLatin1String("image/")))
      continue;
    const QByteArray bytes = p_data->data(format);
    if (bytes.isEmpty())
      continue;
    const ZuImageFileProbe probe = probeBytes(bytes);
    if (!probe.ok) {
      if (p_error)
        *p_error = probe.error;
      return QImage();
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() && p_error)
      *p_error = tr("The file is damaged.");
    return image;
  }
  // An image this program put there is decoded already: only its size is checked.
  if (!p_data->formats().contains(QLatin1String("application/x-qt-image")))
    return QImage();
  const QVariant data = p_data->imageData();
  const QImage image = data.canConvert<QImage>() ? data.value<QImage>() : QImage();
  if (!image.isNull() && !sizeAllowed(image.size())) {
    if (p_error)
      *p_error = tr("The image is too large.");
    return QImage();
  }
  return image;
}
