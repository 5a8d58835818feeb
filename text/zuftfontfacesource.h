#pragma once

#include <QHash>
#include <QList>
#include <QMap>

#include "widgets/kit/zufontfacesource.h"

class ZuFTFontDBFace;
class ZuFTFontDatabase;

// The font database as the font choosers and font lists see it: one list entry per database
// entry, the standard faces under their family groups. refresh() takes in the file faces once
// the database has them; entries are never removed, so pointers handed out stay valid.
class ZuFTFontDatabaseFaceSource : public ZuFontFaceSource {
 public:
  explicit ZuFTFontDatabaseFaceSource(const ZuFTFontDatabase* p_database);
  ~ZuFTFontDatabaseFaceSource() override;

  const QMap<QString, QList<const ZuFontFaceEntry*>>& families() const override {
    return m_families;
  }
  const QMap<QString, QList<const ZuFontFaceEntry*>>& standardFamilies() const override {
    return m_standardFamilies;
  }
  const ZuFontFaceEntry* faceById(int p_id) const override;
  // The database's own choice (ZuFTFontDatabase::styledFace).
  const ZuFontFaceEntry* styledFace(const ZuFontFaceEntry* p_face, int p_styleBits) const override;
  // The family's face, else fontconfig's nearest installed face for the family.
  const ZuFontFaceEntry* nearestFamilyFace(const QString& p_family) const override;

  // Adds the database's faces not listed yet; true when there were any.
  bool refresh();
  const ZuFTFontDBFace* dbFace(const ZuFontFaceEntry* p_entry) const;
  const ZuFontFaceEntry* entryOf(const ZuFTFontDBFace* p_dbFace) const;
  // The database face that |p_reference| names: the face of the entry of that reference
  // (ZuFontFaceSource::referenceOf), else the listed database face at that address; null for
  // any other number.
  const ZuFTFontDBFace* dbFaceOfReference(quint64 p_reference) const;

  // Registers a source over the font library's database with the font lists, and keeps it up
  // to date when the database fills; does nothing without a database.
  static void install();
  // The installed source, null when none.
  static ZuFTFontDatabaseFaceSource* installed();

 private:
  void add(const ZuFTFontDBFace* p_dbFace);

  const ZuFTFontDatabase* m_database;
  QList<ZuFontFaceEntry*> m_entries;
  QHash<const ZuFontFaceEntry*, const ZuFTFontDBFace*> m_dbFaces;
  QHash<const ZuFTFontDBFace*, const ZuFontFaceEntry*> m_entriesByDbFace;
  QMap<QString, QList<const ZuFontFaceEntry*>> m_families;
  QMap<QString, QList<const ZuFontFaceEntry*>> m_standardFamilies;
};
