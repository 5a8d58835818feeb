/*
 * Keeps view states by path in memory and moves them to and from a binary file. A load clears the
 * store, reads the entry count and then inserts entry by entry until one fails. A save writes the
 * same layout from the map, so the writer and readEntry must agree on field order and widths.
 */
#include "view/zupdfviewstatestore.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Qt's data-stream format of version 19, big-endian: the store's fixed encoding.
constexpr int kStreamVersion = 19;
// Bytes of an entry after its key: page, four single bytes, three doubles.
constexpr qint64 kEntryTailSize = 4 + 4 + 3 * 8;

// Reads one entry; false when it can't be read whole (the stream is left where it stopped).
bool readEntry(QDataStream& p_stream,
               QIODevice* p_device,
               QString* p_key,
               ZuPDFViewState* p_state) {
  qint32 keyLength = 0;
  p_stream >> keyLength;
  if (p_stream.status() != QDataStream::Ok)
    return false;
  QByteArray keyBytes;
  if (keyLength > 0) {
    // Checked before the resize, so a damaged length can't ask for more memory than the file has
    // bytes left.
    if (keyLength > p_device->bytesAvailable())
      return false;
    keyBytes.resize(keyLength);
    if (p_stream.readRawData(keyBytes.data(), keyLength) != keyLength)
      return false;
  }
  if (p_device->bytesAvailable() < kEntryTailSize)
    return false;
  qint32 page = 0;
  qint8 constraint = 0, mode = 0, rotation = 0, reserved = 0;
  double zoom = 0, x = 0, y = 0;
  p_stream >> page >> constraint >> mode >> rotation >> reserved >> zoom >> x >> y;
  if (p_stream.status() != QDataStream::Ok)
    return false;
  *p_key = QString::fromUtf8(keyBytes);
  p_state->actualPage = page;
  p_state->viewConstraint = constraint;
  p_state->viewMode = mode;
  p_state->rotation = rotation;
  p_state->zoom = zoom;
  p_state->scrollPosition = QPointF(x, y);
  return true;
}

}  // namespace

ZuPDFViewStateStore& ZuPDFViewStateStore::instance() {
  static ZuPDFViewStateStore store;
  return store;
}

// The pointer leads into the map itself, so use it before the store is next changed or cleared.
const ZuPDFViewState* ZuPDFViewStateStore::find(const QString& p_path) const {
  const auto it = m_states.constFind(p_path);
  return it == m_states.constEnd() ? nullptr : &it.value();
}

void ZuPDFViewStateStore::insert(const QString& p_path, const ZuPDFViewState& p_state) {
  m_states.insert(p_path, p_state);
}

QString viewDatabasePath() {
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                         QStringLiteral("/CWYLO.db"));
}

ZuViewDatabaseLoadResult loadViewDatabase(ZuPDFViewStateStore& p_store, const QString& p_filePath) {
  p_store.clear();
  QFile file(p_filePath);
  if (!file.open(QIODevice::ReadOnly))
    return ZuViewDatabaseLoadResult::NoFile;
  QDataStream stream(&file);
  stream.setVersion(kStreamVersion);
  qint32 count = 0;
  stream >> count;
  // A file too short for the count, even an empty one, or a negative count is damaged and yields
  // no entries; a count of 0 is complete.
  bool whole = stream.status() == QDataStream::Ok && count >= 0;
  for (qint32 i = 0; whole && i < count; ++i) {
    QString key;
    ZuPDFViewState state;
    whole = readEntry(stream, &file, &key, &state);
    if (whole)
      p_store.insert(key, state);
  }
  // Closed before the rename below, which Windows refuses for an open file.
  file.close();
  if (whole)
    return ZuViewDatabaseLoadResult::Complete;
  // Keep the damaged file beside the new one instead of reading it again at every start.
  const QString aside = p_filePath + QStringLiteral(".damaged");
  // QFile::rename doesn't overwrite, so an earlier set-aside file has to go first; only the latest
  // is kept.
  QFile::remove(aside);
  if (!QFile::rename(p_filePath, aside))
    qWarning("[loadViewDatabase] The damaged view database could not be set aside.");
  return ZuViewDatabaseLoadResult::Damaged;
}

bool saveViewDatabase(const ZuPDFViewStateStore& p_store, const QString& p_filePath) {
  // QSaveFile doesn't create missing folders.
  QDir().mkpath(QFileInfo(p_filePath).absolutePath());
  QSaveFile file(p_filePath);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QDataStream stream(&file);
  stream.setVersion(kStreamVersion);
  const QMap<QString, ZuPDFViewState>& states = p_store.states();
  stream << qint32(states.size());
  for (auto it = states.constBegin(); it != states.constEnd(); ++it) {
    const QByteArray key = it.key().toUtf8();
    const ZuPDFViewState& state = it.value();
    // The length counts UTF-8 bytes, not characters: "ä.pdf" has 5 characters but is stored as 6.
    stream << qint32(key.size());
    if (!key.isEmpty())
      stream.writeRawData(key.constData(), key.size());
    // Same order as readEntry reads; the constant 0 fills its reserved byte. The three qint8
    // fields hold -128..127 only.
    stream << qint32(state.actualPage) << qint8(state.viewConstraint) << qint8(state.viewMode)
           << qint8(state.rotation) << qint8(0) << state.zoom << state.scrollPosition.x()
           << state.scrollPosition.y();
  }
  if (stream.status() != QDataStream::Ok) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
