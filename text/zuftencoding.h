#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QSharedDataPointer>
#include <QString>

// A code table between Unicode and the codes of one non-Unicode charmap, read from a UCM
// file. Copies share their tables.
class ZuFTEncoding {
 public:
  struct Candidate {
    quint32 value = 0;
    uint indicator = 0;
  };

  ZuFTEncoding();
  ZuFTEncoding(const ZuFTEncoding&);
  ZuFTEncoding& operator=(const ZuFTEncoding&);
  ~ZuFTEncoding();

  bool isValid() const;
  // The code of a Unicode value; with p_useSubstitution a value without line gives the
  // substitution code when the table has one. False when nothing converts.
  bool fromUnicode(quint32 p_unicode, quint32* p_code, bool p_useSubstitution) const;
  // The Unicode value of a code; with p_replaceSubstitution the substitution code without line
  // of its own gives U+FFFD. False when nothing converts.
  bool toUnicode(quint32 p_code, quint32* p_unicode, bool p_replaceSubstitution) const;
  bool hasSubstitution() const;
  int substitutionCode() const;  // -1 when none
  const QHash<quint32, QList<Candidate>>& allFromUnicode() const;
  const QHash<quint32, QList<Candidate>>& allToUnicode() const;
  const QHash<quint32, quint32>& fromUnicodeTable() const;
  const QHash<quint32, quint32>& toUnicodeTable() const;

  // Parses one UCM file; an invalid encoding on any failure.
  static ZuFTEncoding fromUcmFile(const QString& p_path);
  // The compiled-in table of that name; an invalid encoding for an empty or unknown name.
  static ZuFTEncoding byName(const QString& p_name);
  static const QMap<QString, ZuFTEncoding>& registry();

 private:
  struct Data;
  QSharedDataPointer<Data> d;
};

// FreeType's numeric names as text: platform and encoding ids of TrueType charmaps, and
// FreeType's charmap encoding tags.
namespace ZuFTNames {
QString platformName(int p_platformId);
QString encodingIdName(int p_platformId, int p_encodingId);
QString charmapEncodingName(quint32 p_encodingTag);
}  // namespace ZuFTNames
