/*
 * Keeps numbered items in memory and moves them between two stores: string entries in the
 * piece-info dictionary of a page or the catalog, and one binary blob. An ItemManager makes an
 * item through its factory on first request, fills it from the dictionary and later writes back
 * just the entries whose bytes differ. Blobs and text documents share the length-prefixed byte
 * helpers at the end, so each reader must follow its writer's field order. The manager owns the
 * factory and the items: a pointer got from item() dies with clear() or a successful loadBlob().
 */
#include "model/zupdfbaseprivatedata.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>

#include <cmath>
#include <memory>

#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_privdata.h"

// Both the lookup and the creation of the dictionary use this key, so data saved under one name is
// not found after a change to another.
const char* const ZuPDFBasePrivateData::ApplicationName = "ZUPDF";

namespace {

// The current local time as a PDF date without a zone: "D:yyyyMMddhhmmss".
QByteArray currentPdfDate() {
  return QByteArrayLiteral("D:") +
         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1();
}

// The bytes of the string entry |p_key|; empty when it is missing, not a string or can't be
// copied.
QByteArray readDictionaryBytes(FPDF_DICTIONARY p_dict, const QByteArray& p_key) {
  if (FPDFDict_GetValueType(p_dict, p_key.constData()) != FPDF_DICTVALUE_STRING)
    return QByteArray();
  unsigned int needed = 0;
  // The first call has no buffer and just asks for the size; a string of size 0 ends here with the
  // same empty result as a missing entry.
  if (!FPDFDict_GetStringValue(p_dict, p_key.constData(), nullptr, 0, &needed) || needed == 0)
    return QByteArray();
  QByteArray bytes(static_cast<int>(needed), '\0');
  unsigned int copied = 0;
  // A second size that differs from the first would mean cut or zero-padded data, so the value is
  // dropped whole.
  if (!FPDFDict_GetStringValue(p_dict, p_key.constData(), bytes.data(), needed, &copied) ||
      copied != needed) {
    return QByteArray();
  }
  return bytes;
}

bool writeDictionaryBytes(FPDF_DICTIONARY p_dict,
                          const QByteArray& p_key,
                          const QByteArray& p_bytes) {
  // The value goes with its length because item bytes may contain zeros; the key is a C string and
  // ends at its first zero.
  return FPDFDict_SetStringValue(p_dict, p_key.constData(), p_bytes.constData(),
                                 static_cast<unsigned int>(p_bytes.size()));
}

}  // namespace

// Item ----------------------------------------------------------------------------------------

double zuVerticalAlignmentOffset(int p_verticalAlignment,
                                 double p_frameHeight,
                                 double p_contentHeight) {
  // For a frame of 100 and content of 40 the offset is 30 centred and 60 at the bottom. Content of
  // 140 gives -20 and -40, so it starts above the frame. Any other alignment counts as top.
  switch (p_verticalAlignment) {
    case 1:
      return p_frameHeight / 2 - p_contentHeight / 2;
    case 2:
      return p_frameHeight - p_contentHeight;
    default:
      return 0;
  }
}

ZuPDFBasePrivateData::Item::~Item() = default;

// A subclass with content overrides this together with write(): with the base write(),
// writeItems() would compare empty bytes with a filled entry and replace it.
void ZuPDFBasePrivateData::Item::read(const QByteArray&, bool) {}

QByteArray ZuPDFBasePrivateData::Item::write(bool) const {
  return QByteArray();
}

ZuPDFBasePrivateData::BaseItemFactory::~BaseItemFactory() = default;

ZuPDFBasePrivateData::Item* ZuPDFBasePrivateData::BaseItemFactory::create(int) const {
  return nullptr;
}

// ItemManager ---------------------------------------------------------------------------------

ZuPDFBasePrivateData::ItemManager::ItemManager(BaseItemFactory* p_factory,
                                               FPDF_DOCUMENT p_document,
                                               FPDF_PAGE p_page)
    : document(p_document), page(p_page), factory(p_factory) {}

ZuPDFBasePrivateData::ItemManager::~ItemManager() {
  // The factory goes before the items, so an item's destructor must not use it.
  delete factory;
  factory = nullptr;
  clear();
}

ZuPDFBasePrivateData::Item* ZuPDFBasePrivateData::ItemManager::item(int p_id) {
  if (!factory)
    return nullptr;
  const auto found = items.constFind(p_id);
  // This may be a null that loadBlob() stored for an absent id; returning it keeps the item from
  // being made again out of the PDF.
  if (found != items.constEnd())
    return found.value();
  Item* created = factory->create(p_id);
  if (!created)
    return nullptr;
  // The item must be in the map before readItem(), which looks it up there by id.
  items.insert(p_id, created);
  readItem(p_id);
  return created;
}

void ZuPDFBasePrivateData::ItemManager::readItem(int p_id) {
  const ZuEngineLock locker;
  FPDF_DICTIONARY dict = nullptr;
  if (page)
    dict = FPDFPage_GetPieceInfo(page, ApplicationName);
  else if (document)
    dict = FPDF_GetPieceInfo(document, ApplicationName);
  if (!dict)
    return;
  Item* target = items.value(p_id, nullptr);
  if (!target)
    return;
  // A missing entry in an existing dictionary reaches read() as empty bytes and so replaces the
  // content, whereas without a dictionary the item stays as it was.
  target->read(readDictionaryBytes(dict, target->name.toUtf8()), false);
}

void ZuPDFBasePrivateData::ItemManager::writeItems(bool p_all, int p_id) {
  const ZuEngineLock locker;
  if (!page && !document)
    return;
  QList<Item*> matching;
  for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
    // Null placeholders are passed over, so an absent id leaves its PDF entry alone. The test uses
    // the item's own id, not the map key.
    if (it.value() && (p_all || it.value()->id == p_id))
      matching.append(it.value());
  }
  if (matching.isEmpty())
    return;
  // Only items that differ from what the PDF holds are written: an unchanged page or catalog
  // keeps its dictionary, so that a save rewrites neither (a signed document's later revision
  // then shows only what was edited). An entry the PDF lacks reads as an item with nothing in
  // it.
  FPDF_DICTIONARY stored = page ? FPDFPage_GetPieceInfo(page, ApplicationName)
                                : FPDF_GetPieceInfo(document, ApplicationName);
  QList<QPair<QByteArray, QByteArray>> changed;
  for (const Item* entry : matching) {
    const QByteArray key = entry->name.toUtf8();
    const QByteArray bytes = entry->write(false);
    QByteArray before;
    if (stored && FPDFDict_GetValueType(stored, key.constData()) == FPDF_DICTVALUE_STRING) {
      before = readDictionaryBytes(stored, key);
    } else if (factory) {
      // A throwaway item, read from no bytes and written again, shows what an untouched item looks
      // like. If its defaults come to 20 bytes, an item with those same 20 bytes counts as
      // unchanged although the PDF has no entry.
      const std::unique_ptr<Item> empty(factory->create(entry->id));
      if (empty) {
        empty->read(QByteArray(), false);
        before = empty->write(false);
      }
    }
    if (bytes != before)
      changed.append({key, bytes});
  }
  if (changed.isEmpty())
    return;
  const QByteArray date = currentPdfDate();
  // Fetched again because |stored| is null when the PDF has no such dictionary yet.
  FPDF_DICTIONARY dict =
      page ? FPDFPage_GetOrCreatePieceInfo(page, ApplicationName, date.constData())
           : FPDF_GetOrCreatePieceInfo(document, ApplicationName, date.constData());
  if (!dict)
    return;
  for (const auto& entry : changed)
    writeDictionaryBytes(dict, entry.first, entry.second);
}

bool ZuPDFBasePrivateData::ItemManager::loadBlob(const QByteArray& p_blob, bool p_flag) {
  // The whole blob is read first: a damaged one changes nothing.
  QDataStream stream(p_blob);
  // The layout is a count, then an id, a length and the raw bytes for each item. One item with 2
  // bytes takes 4 + 4 + 4 + 2 = 14 bytes. An empty blob fails at the count.
  stream.setVersion(StreamVersion);
  qint32 count = 0;
  stream >> count;
  if (stream.status() != QDataStream::Ok || count < 0)
    return false;
  struct Entry {
    qint32 id;
    bool absent;
    QByteArray bytes;
  };
  QList<Entry> entries;
  for (qint32 i = 0; i < count; ++i) {
    Entry entry{0, false, QByteArray()};
    qint32 length = 0;
    stream >> entry.id >> length;
    if (stream.status() != QDataStream::Ok)
      return false;
    // A negative length marks an absent item; 0 is a present item with empty content.
    entry.absent = length < 0;
    if (!entry.absent && !readBytes(stream, length, entry.bytes))
      return false;
    entries.append(entry);
  }

  // Nothing below returns false, so the old items can go now.
  clear();
  for (const Entry& entry : entries) {
    if (entry.absent) {
      delete items.value(entry.id, nullptr);
      items.insert(entry.id, nullptr);
      continue;
    }
    Item* created = factory ? factory->create(entry.id) : nullptr;
    if (!created)
      continue;
    created->read(entry.bytes, p_flag);
    // When an id occurs twice the later entry wins, and insert() would replace the earlier pointer
    // without freeing its item.
    delete items.value(entry.id, nullptr);
    items.insert(entry.id, created);
  }
  return true;
}

QByteArray ZuPDFBasePrivateData::ItemManager::saveBlob(bool p_flag) const {
  QByteArray blob;
  QDataStream stream(&blob, QIODevice::WriteOnly);
  stream.setVersion(StreamVersion);
  // The count includes null placeholders, so the loop must write something for each of them too.
  stream << static_cast<qint32>(items.size());
  for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
    stream << static_cast<qint32>(it.key());
    if (!it.value()) {
      stream << static_cast<qint32>(-1);
      continue;
    }
    writeBytes(stream, it.value()->write(p_flag));
  }
  return blob;
}

void ZuPDFBasePrivateData::ItemManager::clear() {
  // The map is emptied before the items are deleted, so a destructor that looks into the manager
  // meets no dangling pointers.
  const QMap<int, Item*> old = items;
  items = QMap<int, Item*>();
  qDeleteAll(old);
}

// BaseTextDocument ----------------------------------------------------------------------------

void ZuPDFBasePrivateData::BaseTextDocument::contentChanged() {}

ZuPDFBasePrivateData::BaseTextDocument::~BaseTextDocument() = default;

void ZuPDFBasePrivateData::BaseTextDocument::setContent(const QByteArray& p_content) {
  // Stored before the call, so an override of contentChanged() sees the new content. read() sets
  // the content without that call.
  m_content = p_content;
  contentChanged();
}

void ZuPDFBasePrivateData::BaseTextDocument::write(QDataStream& p_stream,
                                                   bool p_noKind,
                                                   bool) const {
  // The stream doesn't record whether the kind is there; read() needs the same |p_noKind| or it
  // starts four bytes off.
  if (!p_noKind)
    p_stream << static_cast<qint32>(kind);
  p_stream << tabStopDistance << static_cast<qint32>(verticalAlignment);
  writeBytes(p_stream, m_content);
}

bool ZuPDFBasePrivateData::BaseTextDocument::read(QDataStream& p_stream, bool p_noKind, bool) {
  if (!p_noKind) {
    qint32 ignoredKind = 0;
    p_stream >> ignoredKind;
  }
  double tabStop = 0;
  qint32 alignment = 0;
  qint32 length = 0;
  // The content's length is taken here because readBytes() expects it as an argument, although
  // writeBytes() writes it. Locals hold everything until the content is read, so a failure leaves
  // the object unchanged.
  p_stream >> tabStop >> alignment >> length;
  if (p_stream.status() != QDataStream::Ok)
    return false;
  QByteArray bytes;
  if (!readBytes(p_stream, length, bytes))
    return false;
  tabStopDistance = tabStop;
  verticalAlignment = alignment;
  m_content = bytes;
  return true;
}

// ZuPDFBasePrivateData ------------------------------------------------------------------------

ZuPDFBasePrivateData::ZuPDFBasePrivateData(BaseItemFactory* p_factory,
                                           FPDF_DOCUMENT p_document,
                                           FPDF_PAGE p_page)
    : manager(p_factory, p_document, p_page) {}

ZuPDFBasePrivateData::~ZuPDFBasePrivateData() = default;

bool ZuPDFBasePrivateData::load(const QByteArray&, bool) {
  return false;
}

QByteArray ZuPDFBasePrivateData::save(bool) const {
  return QByteArray();
}

QPolygonF ZuPDFBasePrivateData::boxPolygon(const ZuTextPlacement& p_placement) {
  const double angle = p_placement.rotation * 0.017453292519943295;
  const double s = std::sin(angle);
  const double c = std::cos(angle);
  const double x = p_placement.position.x();
  const double y = p_placement.position.y();
  const double w = p_placement.size.width();
  const double h = p_placement.size.height();
  QPolygonF polygon;
  // Top-left, bottom-left, bottom-right, top-right, turned about the position. A 20 by 5 box at
  // (10, 100) gives (10, 100), (10, 95), (30, 95), (30, 100); at 90 degrees it gives (10, 100),
  // (15, 100), (15, 120), (10, 120).
  polygon << QPointF(x, y) << QPointF(x + s * h, y - c * h)
          << QPointF(x + c * w + s * h, y + s * w - c * h) << QPointF(x + c * w, y + s * w);
  return polygon;
}

QRectF ZuPDFBasePrivateData::boundingRect(const ZuTextPlacement& p_placement) {
  // With y up, the rectangle's top() is its smallest y and thus the lower edge on the page.
  return boxPolygon(p_placement).boundingRect();
}

bool ZuPDFBasePrivateData::readBytes(QDataStream& p_stream, qint32 p_length, QByteArray& p_bytes) {
  p_bytes.clear();
  if (p_stream.status() != QDataStream::Ok)
    return false;
  if (p_length <= 0)
    return true;
  QIODevice* device = p_stream.device();
  // Checked before the resize, so a damaged length can't cause a huge allocation.
  if (!device || device->bytesAvailable() < p_length)
    return false;
  p_bytes.resize(p_length);
  if (p_stream.readRawData(p_bytes.data(), p_length) != p_length) {
    p_bytes.clear();
    return false;
  }
  return true;
}

void ZuPDFBasePrivateData::writeBytes(QDataStream& p_stream, const QByteArray& p_bytes) {
  // QDataStream's own operator would write a null array as length -1, which loadBlob() takes for
  // an absent item; here null and empty both give 0.
  p_stream << static_cast<qint32>(p_bytes.size());
  if (!p_bytes.isEmpty())
    p_stream.writeRawData(p_bytes.constData(), p_bytes.size());
}
