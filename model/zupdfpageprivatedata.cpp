/*
 * Turns a page's own records, its free text boxes and its signs, into byte streams and back, and
 * keeps the lists they live in. ItemFactory makes the item for an id, and the item reads or writes
 * its records one after another through their own read and write. An item owns the records in its
 * list: take() hands one out without deleting it, insert() brings it back. Reading stops at the
 * first broken record and keeps those before it. The streams carry no field names, so the order of
 * fields in a write must stay that of its read.
 */
#include "model/zupdfpageprivatedata.h"

#include <QDataStream>

#include <cmath>

#include "model/zupdfpage.h"

namespace {

// The ids a page's records give out stay below this: far more boxes and signs than a page
// holds, with room to count up. A stored id outside (a document from anywhere carries any) is
// kept, but new ids don't count on from it, which would overflow.
constexpr int kIdLimit = 1 << 30;

// The limit itself is excluded, so an id that passes gives a next id of at most kIdLimit, still
// far from the end of an int.
bool countsForNextId(int p_id) {
  return p_id >= 0 && p_id < kIdLimit;
}

}  // namespace

void ZuPDFPagePrivateData::Sign::write(QDataStream& p_stream, bool p_noId) const {
  if (!p_noId)
    p_stream << qint32(m_id);
  p_stream << m_position << m_size << m_rotation;
  writeBytes(p_stream, m_data);
}

// Fills the fields directly, so a failed read leaves the sign half changed; SignsItem::read
// deletes such a record. |p_noId| must be the value it was written with, or the id's four bytes
// are taken for part of the position.
bool ZuPDFPagePrivateData::Sign::read(QDataStream& p_stream, bool p_noId) {
  if (!p_noId) {
    qint32 id = 0;
    p_stream >> id;
    m_id = id;
  }
  qint32 length = 0;
  p_stream >> m_position >> m_size >> m_rotation >> length;
  // Checked before the bytes are read, as |length| means nothing when the stream ended early.
  if (p_stream.status() != QDataStream::Ok)
    return false;
  return readBytes(p_stream, length, m_data);
}

// TextDocument --------------------------------------------------------------------------------

double ZuPDFPagePrivateData::TextDocument::alignmentOffset() const {
  return zuVerticalAlignmentOffset(verticalAlignment, m_frameSize.height(), m_contentSize.height());
}

// Picks the size by |p_sizeSource| and, where that size is the content's height, moves the corner
// to where the content really starts. An unknown source gives an empty size at the stored
// position.
ZuTextPlacement ZuPDFPagePrivateData::TextDocument::placement(int,
                                                              double,
                                                              double,
                                                              int,
                                                              int p_sizeSource,
                                                              QSizeF p_givenSize) {
  ZuTextPlacement result;
  result.position = m_position;
  result.rotation = m_rotation;
  bool shift = false;
  switch (p_sizeSource) {
    case 0:
      result.size = m_frameSize;
      break;
    case 1:
      result.size = m_contentSize;
      shift = true;
      break;
    case 2:
      result.size = QSizeF(qMax(m_frameSize.width(), m_contentSize.width()),
                           qMax(m_frameSize.height(), m_contentSize.height()));
      // A content taller than the frame sets the height, so the box must start where the content
      // does; otherwise the frame's height holds and its corner stays.
      shift = m_frameSize.height() < m_contentSize.height();
      break;
    case 3:
      result.size = p_givenSize;
      break;
    default:
      result.size = QSizeF();
      break;
  }
  if (shift) {
    const double e = alignmentOffset();
    // Degrees to radians. The corner then moves by |e| along the box's own downward direction,
    // with y up: at 0 degrees y falls by |e|, at 90 degrees counter-clockwise x grows by |e|.
    const double a = m_rotation * 0.017453292519943295;
    result.position.rx() += e * std::sin(a);
    result.position.ry() -= e * std::cos(a);
  }
  return result;
}

void ZuPDFPagePrivateData::TextDocument::write(QDataStream& p_stream,
                                               bool p_noKind,
                                               bool p_flag) const {
  BaseTextDocument::write(p_stream, p_noKind, p_flag);
  p_stream << m_position << m_frameSize << m_contentSize << m_rotation;
}

bool ZuPDFPagePrivateData::TextDocument::read(QDataStream& p_stream, bool p_noKind, bool p_flag) {
  if (!BaseTextDocument::read(p_stream, p_noKind, p_flag))
    return false;
  // Read into locals first, so that a stream that ends early leaves the box's place and sizes as
  // they were; the base part has been read by then.
  QPointF position;
  QSizeF frameSize, contentSize;
  double rotation = 0;
  p_stream >> position >> frameSize >> contentSize >> rotation;
  if (p_stream.status() != QDataStream::Ok)
    return false;
  m_position = position;
  m_frameSize = frameSize;
  m_contentSize = contentSize;
  m_rotation = rotation;
  return true;
}

// TextDocumentsItem ---------------------------------------------------------------------------

ZuPDFPagePrivateData::TextDocumentsItem::TextDocumentsItem()
    : Item(QStringLiteral("text_docs"), TextDocumentsId) {}

ZuPDFPagePrivateData::TextDocumentsItem::~TextDocumentsItem() {
  qDeleteAll(m_textDocuments);
}

// Replaces the list and deletes the old boxes, so pointers to them end here. m_nextId isn't reset
// and can only grow: after ids 0 and 4 it is at least 5. A negative count reads nothing.
void ZuPDFPagePrivateData::TextDocumentsItem::read(const QByteArray& p_bytes, bool p_flag) {
  qDeleteAll(m_textDocuments);
  m_textDocuments.clear();
  QDataStream stream(p_bytes);
  stream.setVersion(StreamVersion);
  qint32 count = 0;
  stream >> count;
  if (stream.status() != QDataStream::Ok)
    return;
  for (qint32 i = 0; i < count && !stream.atEnd(); ++i) {
    // The constructor needs the id, so it is taken from the stream here, and the box's read is
    // told by |true| that the kind is already gone.
    qint32 documentId = 0;
    stream >> documentId;
    if (stream.status() != QDataStream::Ok)
      break;
    auto* textDocument = new TextDocument(documentId);
    if (!textDocument->read(stream, true, p_flag)) {
      delete textDocument;
      break;
    }
    if (countsForNextId(documentId))
      m_nextId = qMax(m_nextId, documentId + 1);
    m_textDocuments.append(textDocument);
  }
}

// The next id isn't stored, unlike that of the signs: read() works it out from the ids of the
// boxes.
QByteArray ZuPDFPagePrivateData::TextDocumentsItem::write(bool p_flag) const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(StreamVersion);
  stream << qint32(m_textDocuments.size());
  for (const TextDocument* textDocument : m_textDocuments)
    textDocument->write(stream, false, p_flag);
  return bytes;
}

ZuPDFPagePrivateData::TextDocument* ZuPDFPagePrivateData::TextDocumentsItem::newTextDocument() {
  auto* textDocument = new TextDocument(m_nextId++);
  m_textDocuments.append(textDocument);
  return textDocument;
}

bool ZuPDFPagePrivateData::TextDocumentsItem::insert(TextDocument* p_textDocument) {
  return zuInsertById(m_textDocuments, p_textDocument);
}

// On true the caller holds the box and must insert it again or delete it. Null gives false.
bool ZuPDFPagePrivateData::TextDocumentsItem::take(TextDocument* p_textDocument) {
  return p_textDocument && m_textDocuments.removeOne(p_textDocument);
}

ZuPDFPagePrivateData::TextDocument* ZuPDFPagePrivateData::TextDocumentsItem::textDocument(
    int p_id) const {
  for (TextDocument* textDocument : m_textDocuments)
    if (textDocument->id() == p_id)
      return textDocument;
  return nullptr;
}

// |p_keep| adds to what the set holds, so one set can gather the ids of several items.
void ZuPDFPagePrivateData::TextDocumentsItem::ids(QSet<int>& p_ids, bool p_keep) const {
  if (!p_keep)
    p_ids.clear();
  for (const TextDocument* textDocument : m_textDocuments)
    p_ids.insert(textDocument->id());
}

// SignsItem -----------------------------------------------------------------------------------

void ZuPDFPagePrivateData::SignsItem::ids(QSet<int>& p_ids, bool p_keep) const {
  if (!p_keep)
    p_ids.clear();
  for (const Sign* record : m_signs)
    p_ids.insert(record->id());
}

ZuPDFPagePrivateData::SignsItem::SignsItem() : Item(QStringLiteral("signs"), SignsId) {}

ZuPDFPagePrivateData::SignsItem::~SignsItem() {
  qDeleteAll(m_signs);
}

// The stream holds the next id, the count, then the records with their ids. A broken header leaves
// the list empty and m_nextId as it was.
void ZuPDFPagePrivateData::SignsItem::read(const QByteArray& p_bytes, bool) {
  qDeleteAll(m_signs);
  m_signs.clear();
  QDataStream stream(p_bytes);
  stream.setVersion(StreamVersion);
  qint32 nextId = 0, count = 0;
  stream >> nextId >> count;
  if (stream.status() != QDataStream::Ok || count < 0)
    return;
  // Bounded so that newSign() has room to count up. insert() raises it further where a record
  // needs it: a stored next id of 3 with a sign of id 7 ends as 8.
  m_nextId = qBound(0, nextId, kIdLimit);
  // A count larger than the data does no harm: the record's read fails at the stream's end and
  // ends the loop.
  for (qint32 i = 0; i < count; ++i) {
    auto* record = new Sign(0);
    if (!record->read(stream, false)) {
      delete record;
      break;
    }
    // Of two records with the same id the first stays, since sign() finds a record by its id
    // alone.
    if (sign(record->id())) {
      delete record;
      continue;
    }
    insert(record);
  }
}

// With the next id stored, the id of a sign taken out before saving isn't given to another sign
// after loading.
QByteArray ZuPDFPagePrivateData::SignsItem::write(bool) const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(StreamVersion);
  stream << qint32(m_nextId) << qint32(m_signs.size());
  for (const Sign* record : m_signs)
    record->write(stream, false);
  return bytes;
}

ZuPDFPagePrivateData::Sign* ZuPDFPagePrivateData::SignsItem::newSign() {
  auto* record = new Sign(m_nextId++);
  m_signs.append(record);
  return record;
}

ZuPDFPagePrivateData::Sign* ZuPDFPagePrivateData::SignsItem::sign(int p_id) const {
  for (Sign* record : m_signs)
    if (record->id() == p_id)
      return record;
  return nullptr;
}

// The sign isn't deleted; on true it belongs to the caller.
bool ZuPDFPagePrivateData::SignsItem::take(Sign* p_sign) {
  return m_signs.removeOne(p_sign);
}

bool ZuPDFPagePrivateData::SignsItem::insert(Sign* p_sign) {
  if (!zuInsertById(m_signs, p_sign))
    return false;
  // Raised here as well, so that a sign brought in with a higher id than the list has seen isn't
  // followed by a new one of the same id.
  if (countsForNextId(p_sign->id()))
    m_nextId = qMax(m_nextId, p_sign->id() + 1);
  return true;
}

// An id it doesn't know gives null, not an empty item.
ZuPDFBasePrivateData::Item* ZuPDFPagePrivateData::ItemFactory::create(int p_id) const {
  switch (p_id) {
    case TextDocumentsId:
      return new TextDocumentsItem();
    case SignsId:
      return new SignsItem();
    default:
      return nullptr;
  }
}

ZuPDFPagePrivateData::ZuPDFPagePrivateData(FPDF_DOCUMENT p_document, FPDF_PAGE p_page)
    : ZuPDFBasePrivateData(new ItemFactory(), p_document, p_page) {}

bool ZuPDFPagePrivateData::load(const QByteArray& p_blob, bool p_flag) {
  return manager.loadBlob(p_blob, p_flag);
}

QByteArray ZuPDFPagePrivateData::save(bool p_flag) const {
  return manager.saveBlob(p_flag);
}

void ZuPDFPagePrivateData::install() {
  ZuPDFPage::setPrivateDataFactory([](FPDF_DOCUMENT, FPDF_PAGE p_page) -> ZuPDFBasePrivateData* {
    return new ZuPDFPagePrivateData(nullptr, p_page);
  });
}
