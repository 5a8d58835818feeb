#include "commands/undo/zuundoredodatacodec.h"

#include <QDataStream>
#include <QIODevice>
#include <QVector>

#include <cerrno>

extern "C" {
#include <xdelta3.h>
}

namespace {

static_assert(QDataStream::Qt_5_13 == 19, "image blobs use data stream version 19");
constexpr int kStreamVersion = QDataStream::Qt_5_13;

const char kRawMarker[4] = {'\xFF', '\xFF', '\xFF', '\xFF'};

// One buffer for every delta, kept at its largest size.
QByteArray& scratchBuffer() {
  static QByteArray buffer;
  return buffer;
}

constexpr qint64 kLargestScratch =
    qint64(ZuUndoRedoDataCodec::kScratchGrowLimit) + ZuUndoRedoDataCodec::kScratchStep;

// Grows the scratch buffer for another attempt after the output did not fit. Sizes stay
// multiples of the step; a buffer already beyond the limit ends the attempts (false). The
// buffer doubles rather than creeping up by one step, so a large output costs a handful of
// attempts instead of hundreds; the largest size tried is the same.
bool growScratchBuffer() {
  QByteArray& buffer = scratchBuffer();
  const qint64 size = buffer.size();
  if (size > ZuUndoRedoDataCodec::kScratchGrowLimit)
    return false;
  const qint64 next =
      size == 0 ? ZuUndoRedoDataCodec::kScratchStep : qMin(size * 2, kLargestScratch);
  buffer.resize(int(next));
  return true;
}

using XdeltaFunction =
    int (*)(const uint8_t*, usize_t, const uint8_t*, usize_t, uint8_t*, usize_t*, usize_t, int);

// Runs an in-memory xdelta3 pass into the scratch buffer, growing it while the output does
// not fit. Returns false on failure (p_output is empty then).
bool runIntoScratch(XdeltaFunction p_function,
                    const QByteArray& p_input,
                    const QByteArray& p_source,
                    QByteArray* p_output) {
  p_output->clear();
  QByteArray& buffer = scratchBuffer();
  if (buffer.isEmpty() && !growScratchBuffer())
    return false;
  const auto* input = reinterpret_cast<const uint8_t*>(p_input.constData());
  // Without old bytes there is no source at all; an empty source block is not valid.
  const auto* source =
      p_source.isEmpty() ? nullptr : reinterpret_cast<const uint8_t*>(p_source.constData());
  for (;;) {
    usize_t outputSize = 0;
    const int ret = p_function(input, usize_t(p_input.size()), source, usize_t(p_source.size()),
                               reinterpret_cast<uint8_t*>(buffer.data()), &outputSize,
                               usize_t(buffer.size()), 0);
    if (ret == 0) {
      *p_output = QByteArray(buffer.constData(), int(outputSize));
      return true;
    }
    if (ret != ENOSPC || !growScratchBuffer())
      return false;
  }
}

}  // namespace

QByteArray ZuUndoRedoDataCodec::imageToByteArray(const QImage& p_image, bool p_compress) {
  QByteArray data;
  {
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(kStreamVersion);
    const qint64 byteCount = p_image.isNull() ? 0 : qint64(p_image.sizeInBytes());
    stream << qint32(p_image.width()) << qint32(p_image.height()) << qint32(p_image.format())
           << byteCount;
    if (byteCount > 0)
      stream.writeRawData(reinterpret_cast<const char*>(p_image.constBits()), int(byteCount));
    const QVector<QRgb> colors = p_image.colorTable();
    stream << qint32(colors.size());
    if (!colors.isEmpty())
      stream.writeRawData(reinterpret_cast<const char*>(colors.constData()),
                          colors.size() * int(sizeof(QRgb)));
  }
  return p_compress ? qCompress(data) : data;
}

QImage ZuUndoRedoDataCodec::imageFromByteArray(const QByteArray& p_data, bool p_compressed) {
  if (p_data.isEmpty())
    return QImage();
  const QByteArray data = p_compressed ? qUncompress(p_data) : p_data;
  if (data.isEmpty())
    return QImage();
  QDataStream stream(data);
  stream.setVersion(kStreamVersion);

  qint32 width = 0;
  qint32 height = 0;
  qint32 format = 0;
  stream >> width >> height >> format;
  if (stream.status() != QDataStream::Ok || width < 0 || height < 0 || format <= 0 ||
      format >= QImage::NImageFormats)
    return QImage();

  qint64 byteCount = 0;
  stream >> byteCount;
  if (stream.status() != QDataStream::Ok)
    return QImage();
  // A damaged header may ask for any size: the pixel bytes must fill exactly the memory of an
  // image of that size and format, and be there, before that memory is asked for.
  const qint64 bitsPerPixel = QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel();
  const qint64 bytesPerLine = ((qint64(width) * bitsPerPixel + 31) >> 5) << 2;
  const qint64 remaining = data.size() - stream.device()->pos();
  if (byteCount < 0 || byteCount != bytesPerLine * height || byteCount > remaining)
    return QImage();
  QImage image(width, height, QImage::Format(format));
  if (byteCount > 0) {
    if (image.isNull() || byteCount != qint64(image.sizeInBytes()))
      return QImage();
    if (stream.readRawData(reinterpret_cast<char*>(image.bits()), int(byteCount)) != int(byteCount))
      return QImage();
  }

  qint32 colorCount = 0;
  stream >> colorCount;
  if (stream.status() != QDataStream::Ok)
    return QImage();
  QVector<QRgb> colors;
  if (colorCount > 0) {
    const qint64 colorBytesLeft = data.size() - stream.device()->pos();
    if (qint64(colorCount) * qint64(sizeof(QRgb)) > colorBytesLeft)
      return QImage();
    colors.resize(colorCount);
    stream.readRawData(reinterpret_cast<char*>(colors.data()), colorCount * int(sizeof(QRgb)));
  }
  image.setColorTable(colors);
  return image;
}

QByteArray ZuUndoRedoDataCodec::deltaEncode(const QByteArray& p_oldBytes,
                                            const QByteArray& p_newBytes) {
  // Decoding rebuilds the new bytes in the scratch buffer, so a larger target could never be
  // restored from its delta, however well it compresses.
  if (p_newBytes.size() > kLargestScratch)
    return QByteArray();
  QByteArray delta;
  if (!runIntoScratch(&xd3_encode_memory, p_newBytes, p_oldBytes, &delta))
    return QByteArray();
  if (qint64(delta.size()) > qint64(p_newBytes.size()) + 4) {
    QByteArray raw;
    raw.reserve(p_newBytes.size() + 4);
    raw.append(kRawMarker, 4);
    raw.append(p_newBytes);
    return raw;
  }
  return delta;
}

QByteArray ZuUndoRedoDataCodec::deltaDecode(const QByteArray& p_oldBytes,
                                            const QByteArray& p_delta) {
  if (p_delta.size() < 4)
    return QByteArray();
  if (p_delta.startsWith(QByteArray::fromRawData(kRawMarker, 4)))
    return p_delta.mid(4);
  QByteArray newBytes;
  runIntoScratch(&xd3_decode_memory, p_delta, p_oldBytes, &newBytes);
  return newBytes;
}
