/*
 * Keeps what was read from font files in a binary file, so that a scan reads again just those
 * whose size or modification time differ. The order is load(), then cachedFace() for each file
 * with store() where that gave null, then save(). A hit and a store both mark the path in m_seen,
 * and save() drops unmarked entries, so saving before the scan is through loses good ones.
 */
#include "text/zuftfontfacecache.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "text/zuftfontdbface.h"

namespace {
constexpr quint32 kMagic = 0x5A554643;  // "ZUFC"
constexpr qint32 kVersion = 1;
// Set on both streams, so that a newer Qt still encodes the strings and byte arrays the same way.
constexpr int kStreamVersion = QDataStream::Qt_5_12;

qint64 modifiedMs(const QFileInfo& p_file) {
  return p_file.lastModified().toMSecsSinceEpoch();
}
}  // namespace

ZuFTFontFaceCache::ZuFTFontFaceCache(const QString& p_file) : m_file(p_file) {}

QString ZuFTFontFaceCache::defaultFile() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  // Without this the path would start at the file system root. An empty path gives a cache that
  // neither reads nor writes.
  if (base.isEmpty())
    return QString();
  return QDir::cleanPath(base + QStringLiteral("/PDFQuillmark2/font-faces"));
}

void ZuFTFontFaceCache::load() {
  m_entries.clear();
  m_seen.clear();
  m_changed = false;
  if (m_file.isEmpty())
    return;
  QFile file(m_file);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QDataStream in(&file);
  in.setVersion(kStreamVersion);
  quint32 magic = 0;
  qint32 version = 0;
  qint32 count = 0;
  in >> magic >> version >> count;
  if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion || count < 0)
    return;
  // Filled aside and taken over at the end: a file cut off in its tenth entry leaves no entries,
  // not nine.
  QHash<QString, Entry> entries;
  for (qint32 i = 0; i < count; ++i) {
    QString path;
    Entry entry;
    in >> path >> entry.size >> entry.modified >> entry.record;
    if (in.status() != QDataStream::Ok)
      return;
    entries.insert(path, entry);
  }
  m_entries = entries;
}

bool ZuFTFontFaceCache::save() {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (m_seen.contains(it.key())) {
      ++it;
    } else {
      it = m_entries.erase(it);
      m_changed = true;
    }
  }
  if (m_file.isEmpty() || !m_changed)
    return true;
  if (!QDir().mkpath(QFileInfo(m_file).absolutePath()))
    return false;
  // QSaveFile replaces the old file at commit(), so a failed write leaves it as it was, and
  // m_changed stays true for another try.
  QSaveFile file(m_file);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  QDataStream out(&file);
  out.setVersion(kStreamVersion);
  out << kMagic << kVersion << qint32(m_entries.size());
  for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
    out << it.key() << it->size << it->modified << it->record;
  if (out.status() != QDataStream::Ok || !file.commit())
    return false;
  m_changed = false;
  return true;
}

ZuFTFileFontDBFace* ZuFTFontFaceCache::cachedFace(const QFileInfo& p_file) {
  const QString path = p_file.filePath();
  auto it = m_entries.constFind(path);
  if (it == m_entries.constEnd() || it->size != p_file.size() || it->modified != modifiedMs(p_file))
    return nullptr;
  auto* face = new ZuFTFileFontDBFace(0, path);
  // A refused record isn't marked as seen, so save() drops it unless store() follows. The caller
  // owns the returned face.
  if (!face->readRecord(it->record)) {
    delete face;
    return nullptr;
  }
  m_seen.insert(path);
  return face;
}

void ZuFTFontFaceCache::store(const ZuFTFileFontDBFace& p_face, const QFileInfo& p_file) {
  Entry entry;
  entry.size = p_file.size();
  entry.modified = modifiedMs(p_file);
  entry.record = p_face.record();
  m_entries.insert(p_file.filePath(), entry);
  m_seen.insert(p_file.filePath());
  m_changed = true;
}
