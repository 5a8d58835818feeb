/*
 * Writes and reads the parts of a template file so that a failed write keeps the old file and a
 * damaged length, colour or number is refused. Readers return false at the first problem, and the
 * caller then has to give up on the record.
 */
#include "templates/zutemplatefile.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <cmath>

bool zuWriteTemplateFile(const QString& p_path, const std::function<void(QDataStream&)>& p_write) {
  if (p_path.isEmpty())
    return false;
  QSaveFile file(p_path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QDataStream stream(&file);
  stream.setVersion(kZuTemplateFileStreamVersion);
  p_write(stream);
  // The save file can't see an error that exists only in the stream's status, so it is checked
  // before the commit.
  if (stream.status() != QDataStream::Ok) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

qint64 zuTemplateBytesLeft(QDataStream& p_stream) {
  QIODevice* device = p_stream.device();
  if (!device)
    return 0;
  return qMax<qint64>(0, device->size() - device->pos());
}

bool zuTemplateNumbersInRange(std::initializer_list<double> p_numbers) {
  for (double number : p_numbers) {
    // The finite test is needed for NaN, which compares false with any limit and would pass the
    // second test.
    if (!std::isfinite(number) || std::fabs(number) > kZuTemplateMaxNumber)
      return false;
  }
  return true;
}

bool zuReadTemplateColor(QDataStream& p_stream, QColor* p_out) {
  qint8 spec = 0;
  quint16 alpha = 0, first = 0, second = 0, third = 0, pad = 0;
  p_stream >> spec >> alpha >> first >> second >> third >> pad;
  if (p_stream.status() != QDataStream::Ok || spec < QColor::Invalid || spec > QColor::ExtendedRgb)
    return false;
  // Known to be whole: Qt's own reader makes the colour of the same fields.
  QByteArray bytes;
  {
    // The fields were already taken from the stream, so they are written to a buffer of 11 bytes
    // (one for the spec, five times two) in the same stream version and read again from there.
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(p_stream.version());
    out << spec << alpha << first << second << third << pad;
  }
  QDataStream in(bytes);
  in.setVersion(p_stream.version());
  in >> *p_out;
  return in.status() == QDataStream::Ok;
}

bool zuReadTemplateBytes(QDataStream& p_stream, QByteArray* p_out) {
  return zuReadTemplateBytes(p_stream, p_out, -1);
}

bool zuReadTemplateBytes(QDataStream& p_stream, QByteArray* p_out, qint64 p_limit) {
  qint32 length = 0;
  p_stream >> length;
  if (p_stream.status() != QDataStream::Ok)
    return false;
  if (length <= 0) {
    p_out->clear();
    return true;
  }
  // Checked before the resize, so a damaged length of 2,000,000,000 with 100 bytes left fails
  // without asking for the memory.
  if (length > (p_limit < 0 ? zuTemplateBytesLeft(p_stream) : p_limit))
    return false;
  p_out->resize(length);
  // With a caller's limit the device may still end early; the short read gives false, and the
  // output then holds no usable data.
  return p_stream.readRawData(p_out->data(), length) == length;
}

void zuWriteTemplateBytes(QDataStream& p_stream, const QByteArray& p_bytes) {
  p_stream << static_cast<qint32>(p_bytes.size());
  if (!p_bytes.isEmpty())
    p_stream.writeRawData(p_bytes.constData(), p_bytes.size());
}

QString zuSetDamagedTemplateFileAside(const QString& p_path) {
  QString target = p_path + QStringLiteral(".damaged");
  // Tries ".damaged", then ".damaged-2" up to ".damaged-999". If all are taken the rename fails,
  // since QFile::rename does not overwrite.
  for (int n = 2; QFileInfo::exists(target) && n < 1000; ++n)
    target = p_path + QStringLiteral(".damaged-%1").arg(n);
  return QFile::rename(p_path, target) ? target : QString();
}
