#include "model/zupdfpageprivatedata.h"

#include <QDataStream>

#include "model/zupdfpage.h"

void ZuPDFPagePrivateData::Sign::write(QDataStream& p_stream, bool p_noId) const {
  if (!p_noId)
    p_stream << qint32(m_id);
  p_stream << m_position << m_size << m_rotation;
  writeBytes(p_stream, m_data);
}

bool ZuPDFPagePrivateData::Sign::read(QDataStream& p_stream, bool p_noId) {
  if (!p_noId) {
    qint32 id = 0;
    p_stream >> id;
    m_id = id;
  }
  qint32 length = 0;
  p_stream >> m_position >> m_size >> m_rotation >> length;
  if (p_stream.status() != QDataStream::Ok)
    return false;
  return readBytes(p_stream, length, m_data);
}

ZuPDFPagePrivateData::SignsItem::SignsItem() : Item(QStringLiteral("signs"), SignsId) {}

ZuPDFPagePrivateData::SignsItem::~SignsItem() {
  qDeleteAll(m_signs);
}

void ZuPDFPagePrivateData::SignsItem::read(const QByteArray& p_bytes, bool) {
  qDeleteAll(m_signs);
  m_signs.clear();
  QDataStream stream(p_bytes);
  stream.setVersion(StreamVersion);
  qint32 nextId = 0, count = 0;
  stream >> nextId >> count;
  if (stream.status() != QDataStream::Ok || count < 0)
    return;
  m_nextId = qMax(0, nextId);
  for (qint32 i = 0; i < count; ++i) {
    auto* record = new Sign(0);
    if (!record->read(stream, false)) {
      delete record;
      break;
    }
    if (sign(record->id())) {
      delete record;
      continue;
    }
    insert(record);
    if (record->id() >= m_nextId)
      m_nextId = record->id() + 1;
  }
}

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

bool ZuPDFPagePrivateData::SignsItem::take(Sign* p_sign) {
  return m_signs.removeOne(p_sign);
}

bool ZuPDFPagePrivateData::SignsItem::insert(Sign* p_sign) {
  if (!p_sign)
    return false;
  if (m_signs.contains(p_sign))
    return true;
  int at = 0;
  while (at < m_signs.size() && m_signs[at]->id() <= p_sign->id())
    ++at;
  m_signs.insert(at, p_sign);
  if (p_sign->id() >= m_nextId)
    m_nextId = p_sign->id() + 1;
  return true;
}

ZuPDFBasePrivateData::Item* ZuPDFPagePrivateData::ItemFactory::create(int p_id) const {
  return p_id == SignsId ? new SignsItem() : nullptr;
}

ZuPDFPagePrivateData::ZuPDFPagePrivateData(FPDF_DOCUMENT p_document, FPDF_PAGE p_page)
    : ZuPDFBasePrivateData(new ItemFactory(), p_document, p_page) {}

void ZuPDFPagePrivateData::install() {
  ZuPDFPage::setPrivateDataFactory([](FPDF_DOCUMENT p_document, FPDF_PAGE p_page) -> ZuPDFBasePrivateData* {
    return new ZuPDFPagePrivateData(nullptr, p_page);
  });
}
