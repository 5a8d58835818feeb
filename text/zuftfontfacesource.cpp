/*
 * Mirrors the faces of a ZuFTFontDatabase as ZuFontFaceEntry objects, with a hash in each
 * direction between the two. The constructor and refresh() pass the database's faces to add(),
 * which skips those it knows, so refreshing can be repeated. install() hands the shared pointer to
 * ZuFontFaceSource and keeps a plain one here, which the destructor clears. When the library fills
 * its database, the plain pointer is used to refresh and, if faces were added, to notify the
 * lists.
 */
#include "text/zuftfontfacesource.h"

#include <QObject>

#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"

namespace {
ZuFTFontDatabaseFaceSource*& installedSource() {
  static ZuFTFontDatabaseFaceSource* s_source = nullptr;
  return s_source;
}
}  // namespace

ZuFTFontDatabaseFaceSource::ZuFTFontDatabaseFaceSource(const ZuFTFontDatabase* p_database)
    : m_database(p_database) {
  refresh();
}

ZuFTFontDatabaseFaceSource::~ZuFTFontDatabaseFaceSource() {
  // A source that a later install() has replaced may be destroyed after the pointer moved on, and
  // must then leave it alone.
  if (installedSource() == this)
    installedSource() = nullptr;
  qDeleteAll(m_entries);
}

void ZuFTFontDatabaseFaceSource::add(const ZuFTFontDBFace* p_dbFace) {
  if (!p_dbFace || m_entriesByDbFace.contains(p_dbFace))
    return;
  auto* entry = new ZuFontFaceEntry;
  // The id is the index in m_entries, taken before the append: the first entry gets 0. faceById()
  // depends on this.
  entry->id = m_entries.size();
  entry->familyName = p_dbFace->family();
  entry->styleName = p_dbFace->style();
  entry->weight = p_dbFace->weight();
  entry->bold = p_dbFace->isBold();
  entry->italic = p_dbFace->isItalic();
  if (const ZuFTAdobeStdFontDBFace* standard = p_dbFace->asStandardFace()) {
    entry->standardIndex = standard->standardIndex();
    entry->standardFamilyName = standard->familyName();
    m_standardFamilies[entry->standardFamilyName].append(entry);
  } else {
    m_families[entry->familyName].append(entry);
  }
  m_entries.append(entry);
  m_dbFaces.insert(entry, p_dbFace);
  m_entriesByDbFace.insert(p_dbFace, entry);
}

bool ZuFTFontDatabaseFaceSource::refresh() {
  if (!m_database)
    return false;
  const int before = m_entries.size();
  for (const ZuFTAdobeStdFontDBFace* face : m_database->standardFaces())
    add(face);
  for (const ZuFTFontDBFace* face : m_database->fileFaces())
    add(face);
  return m_entries.size() != before;
}

const ZuFontFaceEntry* ZuFTFontDatabaseFaceSource::faceById(int p_id) const {
  return p_id >= 0 && p_id < m_entries.size() ? m_entries.at(p_id) : nullptr;
}

const ZuFontFaceEntry* ZuFTFontDatabaseFaceSource::styledFace(const ZuFontFaceEntry* p_face,
                                                              int p_styleBits) const {
  if (!m_database)
    return nullptr;
  // The lowest two bits are passed on, so 6 becomes 2. The result is null when the database picks
  // a face that isn't listed.
  return entryOf(m_database->styledFace(dbFace(p_face), p_styleBits & 3));
}

const ZuFontFaceEntry* ZuFTFontDatabaseFaceSource::nearestFamilyFace(
    const QString& p_family) const {
  if (const ZuFontFaceEntry* face = findFamilyFace(p_family))
    return face;
  return m_database && !p_family.isEmpty() ? entryOf(m_database->familyMatch(p_family)) : nullptr;
}

const ZuFTFontDBFace* ZuFTFontDatabaseFaceSource::dbFace(const ZuFontFaceEntry* p_entry) const {
  return m_dbFaces.value(p_entry, nullptr);
}

const ZuFontFaceEntry* ZuFTFontDatabaseFaceSource::entryOf(const ZuFTFontDBFace* p_dbFace) const {
  return m_entriesByDbFace.value(p_dbFace, nullptr);
}

const ZuFTFontDBFace* ZuFTFontDatabaseFaceSource::dbFaceOfReference(quint64 p_reference) const {
  if (p_reference == 0)
    return nullptr;
  for (auto it = m_dbFaces.constBegin(); it != m_dbFaces.constEnd(); ++it)
    if (referenceOf(it.key()) == p_reference)
      return it.value();
  // The addresses are compared as numbers and p_reference is never turned into a pointer, so an
  // unknown number just finds nothing.
  for (auto it = m_entriesByDbFace.constBegin(); it != m_entriesByDbFace.constEnd(); ++it)
    if (quint64(reinterpret_cast<quintptr>(it.key())) == p_reference)
      return it.key();
  return nullptr;
}

ZuFTFontDatabaseFaceSource* ZuFTFontDatabaseFaceSource::installed() {
  return installedSource();
}

void ZuFTFontDatabaseFaceSource::install() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  if (!library->database())
    return;
  auto source = std::make_shared<ZuFTFontDatabaseFaceSource>(library->database());
  installedSource() = source.get();
  ZuFontFaceSource::setInstance(source);
  // The source is looked up at each signal and not captured, as it may have been replaced or
  // destroyed by then.
  QObject::connect(library, &ZuFTLibrary::sFontDatabaseFilled, ZuFontFaceSource::notifier(), []() {
    if (ZuFTFontDatabaseFaceSource* current = installedSource()) {
      if (current->refresh())
        ZuFontFaceSource::notifyFacesChanged();
    }
  });
}
