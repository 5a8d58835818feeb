#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class QFileInfo;
class ZuFTFileFontDBFace;

// What the font scan learnt of each font file, kept between runs in the user's cache folder:
// the face's properties and its digest, under the file's path, size and modification time.
// A file that is unchanged by those is not read again; a changed or new one is, and its entry
// replaced. Entries of files the scan no longer found are dropped when the cache is saved.
// Used by one scan on one thread.
class ZuFTFontFaceCache {
 public:
  // The cache in that file (not read yet); an empty path keeps nothing.
  explicit ZuFTFontFaceCache(const QString& p_file);

  // The cache file in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache).
  static QString defaultFile();

  // Reads the file; a missing, damaged or older one leaves the cache empty.
  void load();
  // Writes the entries found or stored since load(), when anything changed.
  bool save();

  // A face made from the entry of an unchanged file; null without one.
  ZuFTFileFontDBFace* cachedFace(const QFileInfo& p_file);
  // Keeps the face just read from the file.
  void store(const ZuFTFileFontDBFace& p_face, const QFileInfo& p_file);

  int entryCount() const { return m_entries.size(); }

 private:
  struct Entry {
    qint64 size = 0;
    qint64 modified = 0;  // ms since the epoch
    QByteArray record;
  };

  QString m_file;
  QHash<QString, Entry> m_entries;
  QSet<QString> m_seen;
  bool m_changed = false;
};
