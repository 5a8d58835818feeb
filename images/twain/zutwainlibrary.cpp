/*
 * Opens one scanner at a time through the driver interface and converts device-independent bitmaps
 * into QImage. openSession starts the driver, has selectDevice find a source name, opens that
 * source and keeps both handles in m_session, of which the caller gets a weak reference. Each
 * failure after the driver has started stops it again, so a failed open leaves no session behind.
 * While m_session is set, a further open is refused until closeSession or closeSessionNow has run.
 * The bitmap functions at the end use none of this state.
 */
#include "images/twain/zutwainlibrary.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVector>
#include <QtEndian>

#include "widgets/kit/zumessagechoicebox.h"

ZuTWAINLibrary* ZuTWAINLibrary::instance() {
  static ZuTWAINLibrary library;
  return &library;
}

ZuTWAINLibrary::~ZuTWAINLibrary() {
  m_session.reset();
}

QString ZuTWAINLibrary::openResultText(int p_code) {
  switch (p_code) {
    case Opened:
    case ChoiceCancelled:
      return QString();
    case AlreadyOpen:
      return tr("Internal error.(1)");
    case NoDriver:
      return tr("Scanner driver is not installed.");
    case DriverStartFailed:
      return tr("Initializing scanner driver failed.");
    case NoDevice:
      return tr("No scanner device available.");
    case SelectionFailed:
      return tr("Scanner device selection failed.");
    case OpenFailed:
      return tr("Initializing scanner device failed.");
    default:
      return tr("Internal error.(2)");
  }
}

QWeakPointer<ZuTWAINSession> ZuTWAINLibrary::openSession(int* p_code) {
  // Lets the caller pass a null p_code when only the session matters.
  auto result = [p_code](int p_value) {
    if (p_code)
      *p_code = p_value;
  };
  if (m_session) {
    result(AlreadyOpen);
    return QWeakPointer<ZuTWAINSession>();
  }
  if (!twainDriverAvailable()) {
    result(NoDriver);
    return QWeakPointer<ZuTWAINSession>();
  }
  ZuTwainHandle interfaceHandle = twainDriverStart();
  if (!interfaceHandle) {
    result(DriverStartFailed);
    return QWeakPointer<ZuTWAINSession>();
  }
  twainDriverSetStartFlag(0);
  int code = Opened;
  const QString name = selectDevice(&code);
  if (code != Opened) {
    twainDriverStop();
    result(code);
    return QWeakPointer<ZuTWAINSession>();
  }
  // The named string keeps the UTF-16 text alive while the driver reads it through the raw
  // pointer.
  const std::u16string utf16 = name.toStdU16String();
  ZuTwainHandle source = twainDriverSelectSourceByName(utf16.c_str());
  if (!source) {
    twainDriverStop();
    result(SelectionFailed);
    return QWeakPointer<ZuTWAINSession>();
  }
  if (!twainDriverOpenSource(source)) {
    twainDriverStop();
    result(OpenFailed);
    return QWeakPointer<ZuTWAINSession>();
  }
  m_session.reset(new ZuTWAINSession(interfaceHandle, source));
  result(Opened);
  return m_session.toWeakRef();
}

// Needs a started driver, which openSession provides. A single listed device is taken without
// asking; with several the user chooses by name. Every exit after a successful listing frees the
// list.
QString ZuTWAINLibrary::selectDevice(int* p_code) {
  auto result = [p_code](int p_value) {
    if (p_code)
      *p_code = p_value;
  };
  ZuTwainHandle list = nullptr;
  if (!twainDriverListSources(&list)) {
    result(NoDevice);
    return QString();
  }
  const int count = twainDriverListCount(list);
  if (count <= 0) {
    twainDriverListFree(list);
    result(NoDevice);
    return QString();
  }
  ZuTwainHandle picked = nullptr;
  if (count == 1) {
    twainDriverListSourceAt(list, 0, &picked);
  } else {
    // The two lists grow together, so the index chosen in the box is also the index of the handle.
    // Sources without a handle or a readable name enter neither list.
    QVector<ZuTwainHandle> sources;
    QStringList names;
    for (int i = 0; i < count; ++i) {
      ZuTwainHandle source = nullptr;
      twainDriverListSourceAt(list, i, &source);
      if (!source)
        continue;
      char16_t buffer[1024] = {};
      if (twainDriverSourceName(source, buffer, 1022) == -1)
        continue;
      sources << source;
      names << QString::fromUtf16(buffer);
    }
    if (sources.isEmpty()) {
      twainDriverListFree(list);
      result(NoDevice);
      return QString();
    }
    QWidget* parent = choiceParent ? choiceParent() : nullptr;
    const ZuMessageChoiceBox::ChoiceResult choice = ZuMessageChoiceBox::choose(
        parent, tr("Select a device"), tr("Please select the device you want to use for scanning."),
        names, 0, 0, Qt::AutoText, ZuMessageChoiceBox::List);
    if (choice.cancelled) {
      twainDriverListFree(list);
      result(ChoiceCancelled);
      return QString();
    }
    // An index outside the list leaves picked null, which ends as SelectionFailed below.
    if (choice.index >= 0 && choice.index < sources.size())
      picked = sources[choice.index];
  }
  char16_t buffer[1024] = {};
  if (!picked || twainDriverSourceName(picked, buffer, 1022) == -1) {
    twainDriverListFree(list);
    result(SelectionFailed);
    return QString();
  }
  // The name is already in the local buffer, so the list can go before the text is returned.
  twainDriverListFree(list);
  result(Opened);
  return QString::fromUtf16(buffer);
}

void ZuTWAINLibrary::closeSession() {
  if (!m_session)
    return;
  closeSessionNow();
}

// The order matters: the source handle lives in the session, so the source is closed before the
// session is dropped, and the driver stops last. If the driver is not running, only the session
// object goes.
void ZuTWAINLibrary::closeSessionNow() {
  const bool started = twainDriverIsStarted();
  if (started && m_session && m_session->sourceHandle)
    twainDriverCloseSource(m_session->sourceHandle);
  m_session.reset();
  if (started)
    twainDriverStop();
}

namespace {
quint32 read32(const uint8_t* p_data) {
  return qFromLittleEndian<quint32>(p_data);
}
quint16 read16(const uint8_t* p_data) {
  return qFromLittleEndian<quint16>(p_data);
}
}  // namespace

// Reads the header, checks every size against p_size, then copies the pixels row by row. Palette
// images become Indexed8, 24 and 32 bit ones RGB32, with the fourth byte of a 32 bit pixel
// ignored.
QImage dibBytesToQImage(const uint8_t* p_data, int p_size) {
  if (!p_data || p_size < 12)
    return QImage();
  const quint32 headerSize = read32(p_data);
  qint64 width = 0;
  qint64 height = 0;
  int bitCount = 0;
  int entries = 0;
  int entrySize = 4;
  quint32 compression = 0;
  bool topDown = false;
  if (headerSize == 40) {
    if (p_size < 40)
      return QImage();
    width = qint32(read32(p_data + 4));
    height = qint32(read32(p_data + 8));
    bitCount = read16(p_data + 14);
    compression = read32(p_data + 16);
    const quint32 used = read32(p_data + 32);
    // Zero means the full palette for the bit count, for example 16 colours at 4 bits.
    if (used == 0)
      entries = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    else if (used == 2 || used == 16 || used == 256)
      entries = int(used);
  } else if (headerSize == 12) {
    width = read16(p_data + 4);
    height = read16(p_data + 6);
    bitCount = read16(p_data + 10);
    entries = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    entrySize = 3;
  } else {
    // Other headers (with colour masks, compression) are not read.
    return QImage();
  }
  // A negative height marks rows stored from the top down. The 64-bit type lets even the smallest
  // 32-bit value be negated.
  if (height < 0) {
    topDown = true;
    height = -height;
  }
  if (compression != 0 || width <= 0 || height <= 0 || width > 32768 || height > 32768 ||
      width * height > (qint64(1) << 27))
    return QImage();
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
    return QImage();
  const qint64 paletteOffset = headerSize;
  const qint64 pixelOffset = paletteOffset + qint64(entries) * entrySize;
  // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
  // units, so 32 bytes.
  const qint64 stride = ((width * bitCount + 31) / 32) * 4;
  // The pixel loop below has no bounds checks of its own and relies on this one.
  if (pixelOffset + stride * height > p_size)
    return QImage();
  QVector<QRgb> palette;
  for (int i = 0; i < entries; ++i) {
    const uint8_t* entry = p_data + paletteOffset + qint64(i) * entrySize;
    palette << qRgb(entry[2], entry[1], entry[0]);
  }
  const bool indexed = bitCount <= 8;
  if (indexed && palette.isEmpty())
    return QImage();
  QImage image(int(width), int(height), indexed ? QImage::Format_Indexed8 : QImage::Format_RGB32);
  if (image.isNull())
    return QImage();
  if (indexed)
    image.setColorTable(palette);
  for (qint64 y = 0; y < height; ++y) {
    // Bottom-up bitmaps store the last row first, so output row 0 of a 100-row image comes from
    // stored row 99.
    const uint8_t* row = p_data + pixelOffset + (topDown ? y : height - 1 - y) * stride;
    uchar* out = image.scanLine(int(y));
    for (qint64 x = 0; x < width; ++x) {
      if (bitCount == 8) {
        // Indices beyond the palette become 0, so that no pixel points outside the colour table.
        out[x] = row[x] < entries ? row[x] : 0;
      } else if (bitCount == 4) {
        // The left pixel of each pair is in the high four bits.
        const int value = (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
        out[x] = uchar(value < entries ? value : 0);
      } else if (bitCount == 1) {
        out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 1 : 0;
      } else {
        const int bytes = bitCount / 8;
        const uint8_t* pixel = row + x * bytes;
        reinterpret_cast<QRgb*>(out)[x] = qRgb(pixel[2], pixel[1], pixel[0]);
      }
    }
  }
  if (headerSize == 40) {
    const qint32 x = qint32(read32(p_data + 24));
    const qint32 y = qint32(read32(p_data + 28));
    // The resolution is taken over only when both axes have one; otherwise the image keeps
    // QImage's default.
    if (x > 0 && y > 0) {
      image.setDotsPerMeterX(x);
      image.setDotsPerMeterY(y);
    }
  }
  return image;
}

QImage dibToQImage(ZuTwainHandle p_bitmap) {
  int size = 0;
  const uint8_t* data = twainDriverBitmapData(p_bitmap, &size);
  return dibBytesToQImage(data, size);
}
