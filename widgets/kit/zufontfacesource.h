#pragma once

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>

// One face of the fonts the program can use: a family with one style.
struct ZuFontFaceEntry {
  int id = -1;
  QString familyName;
  QString styleName;
  int weight = 400;  // 1..1000; any other value: the face gives none
  bool bold = false;
  bool italic = false;
  // 0..13 for one of the 14 standard PDF fonts, else -1; standardFamilyName is then its
  // standard family ("Adobe Standard Helvetica" ...).
  int standardIndex = -1;
  QString standardFamilyName;

  bool isStandard() const { return standardIndex >= 0; }
};

// Signals and list rows carry faces as themselves.
Q_DECLARE_METATYPE(const ZuFontFaceEntry*)

// The font database the font face chooser and the text format items list: the faces by
// family. The font library registers its own at start-up; until it does, the faces that
// fontconfig offers through Qt's font database serve.
class ZuFontFaceSource {
 public:
  virtual ~ZuFontFaceSource();

  // Family name -> its faces, sorted by family name.
  virtual const QMap<QString, QList<const ZuFontFaceEntry*>>& families() const = 0;
  // Standard family name -> its faces (the standard PDF fonts).
  virtual const QMap<QString, QList<const ZuFontFaceEntry*>>& standardFamilies() const = 0;
  virtual const ZuFontFaceEntry* faceById(int p_id) const = 0;
  // The face of the same family with the style bits (1 bold, 2 italic), or null.
  virtual const ZuFontFaceEntry* styledFace(const ZuFontFaceEntry* p_face, int p_styleBits) const;

  // Index of the regular face of a standard family: 0-3 give 0, 8-11 give 8, 12 and 13 stay,
  // others give 4.
  static int standardBaseIndex(int p_index);
  // The face's weight for comparisons: outside 1..1000 it counts as 700 when bold, else 400.
  static int effectiveWeight(const ZuFontFaceEntry* p_face);
  // The face of a family whose name equals p_family exactly: the upright face nearest to weight
  // 400, else the face of any slant nearest to 400, else the family's first face.
  const ZuFontFaceEntry* findFamilyFace(const QString& p_family) const;
  // The face findFamilyFace gives; for a family this source lacks, the face that stands in
  // for it where the source knows one (the font library's: fontconfig's match), else null.
  virtual const ZuFontFaceEntry* nearestFamilyFace(const QString& p_family) const;
  // Whether the pointer is one of this source's faces; compares addresses only, so any
  // number carried in command data may be checked before it is followed.
  bool isListed(const ZuFontFaceEntry* p_face) const;
  // The number command data carry for a face ("font"): its address; 0 for none.
  static quint64 referenceOf(const ZuFontFaceEntry* p_face);
  // The face of this source that |p_reference| names, or null: the number is compared with
  // the faces' references, never turned into a pointer.
  const ZuFontFaceEntry* listedFace(quint64 p_reference) const;

  static const ZuFontFaceSource& instance();
  // Replaces the source; sFacesChanged follows.
  static void setInstance(std::shared_ptr<ZuFontFaceSource> p_source);
  // Counts the sources instance() has given: a new one may be made where a dropped one lay,
  // so its address tells no source from another, this number does.
  static quint64 instanceGeneration();
  // The source's faces changed (a font database filled later, or a new source): the font
  // lists rebuild themselves.
  static class ZuFontFaceSourceNotifier* notifier();
  static void notifyFacesChanged();
};

class ZuFontFaceSourceNotifier : public QObject {
  Q_OBJECT

 signals:
  void sFacesChanged();
};

// The faces of Qt's font database (fontconfig): every family with its styles.
class ZuQtFontFaceSource : public ZuFontFaceSource {
 public:
  ZuQtFontFaceSource();
  // A source over given faces (tests).
  explicit ZuQtFontFaceSource(const QList<ZuFontFaceEntry>& p_faces);
  ~ZuQtFontFaceSource() override;

  const QMap<QString, QList<const ZuFontFaceEntry*>>& families() const override {
    return m_families;
  }
  const QMap<QString, QList<const ZuFontFaceEntry*>>& standardFamilies() const override {
    return m_standardFamilies;
  }
  const ZuFontFaceEntry* faceById(int p_id) const override;

 private:
  void index();

  QList<ZuFontFaceEntry*> m_faces;
  QMap<QString, QList<const ZuFontFaceEntry*>> m_families;
  QMap<QString, QList<const ZuFontFaceEntry*>> m_standardFamilies;
};
