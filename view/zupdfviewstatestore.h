#pragma once

#include <QMap>
#include <QString>

#include "view/zupdfviewtypes.h"

// The reading positions of the process: per document file path (compared as Qt compares
// strings, so case matters) the state of the active single view when its tab closed. Loaded
// from CWYLO.db at start-up and written back at shut-down; entries are never removed.
class ZuPDFViewStateStore {
 public:
  // The process-wide store, created empty on first use.
  static ZuPDFViewStateStore& instance();

  // The state stored under the path, or null.
  const ZuPDFViewState* find(const QString& p_path) const;
  // Inserts, or replaces the state of an existing path.
  void insert(const QString& p_path, const ZuPDFViewState& p_state);
  void clear() { m_states.clear(); }
  int count() const { return m_states.size(); }
  const QMap<QString, ZuPDFViewState>& states() const { return m_states; }

 private:
  QMap<QString, ZuPDFViewState> m_states;
};

// What a load found in the file.
enum class ZuViewDatabaseLoadResult {
  NoFile,    // no file, or it can't be read: the store is empty
  Complete,  // every entry the file counts was read
  Damaged,   // the file ends or breaks inside an entry: the entries before it were kept
};

// The file of the reading positions: "CWYLO.db" in the application-data folder.
QString viewDatabasePath();

// Replaces the store's content with the entries of the file. A damaged file is never read
// past its end: reading stops at the first entry that can't be read whole, the entries before
// it are kept and the file is set aside as "<file>.damaged", so the next save writes a whole
// one in its place.
ZuViewDatabaseLoadResult loadViewDatabase(ZuPDFViewStateStore& p_store,
                                          const QString& p_filePath = viewDatabasePath());
// Writes the whole store through a temporary file that replaces the old one only once it is
// complete; a file that can't be written is left as it was. True when written.
bool saveViewDatabase(const ZuPDFViewStateStore& p_store,
                      const QString& p_filePath = viewDatabasePath());
