/*
 * Turns an opened FreeType face into the properties a database entry keeps, and opens such an
 * entry again from memory or from its file. readProperties fills the entry from a face, setDigest
 * adds the digest, and record and readRecord carry both through bytes. The subclasses differ in
 * where the data comes from: openFace creates the face and, when asked, hashes the same data
 * through computeDigest. A file face's key is built from the stored name and digest, so both must
 * be set before key is called.
 */
#include "text/zuftfontdbface.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QStringList>

#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TYPE1_TABLES_H

namespace {
// Fixed so that keys and records keep the same byte layout whichever Qt version the program runs
// with.
constexpr int kKeyStreamVersion = 19;  // QDataStream::Qt_5_13
// These four equal FreeType's own error numbers, so callers can treat them like errors that
// FreeType returned.
constexpr int kErrCannotOpenResource = 1;
constexpr int kErrInvalidArgument = 6;
constexpr int kErrInvalidLibraryHandle = 33;
constexpr int kErrInvalidFaceHandle = 35;

// FreeType gives null for a name the font lacks; that becomes an empty string, which the isEmpty
// tests below rely on.
QString latin1(const char* p_text) {
  return p_text ? QString::fromLatin1(p_text) : QString();
}

struct WeightRow {
  const char* name;
  int weight;
};

// The first name the weight string begins with wins: "extra light" comes before "extra".
const QList<QPair<QString, int>>& weightTable() {
  // Built once, on first use. Names are lower case with blanks because weightFromFace brings the
  // font's text into that form before comparing.
  static const QList<QPair<QString, int>> s_table = []() {
    static const WeightRow kRows[] = {
        {"all", 400},         {"black", 900},       {"bold", 700},         {"book", 350},
        {"demibold", 600},    {"demi bold", 600},   {"demi", 600},         {"extrabold", 800},
        {"extra bold", 800},  {"extralight", 200},  {"extra light", 200},  {"extra", 800},
        {"hairline", 100},    {"heavy", 900},       {"light", 300},        {"medium", 500},
        {"normal", 400},      {"plain", 400},       {"regular", 400},      {"roman", 400},
        {"semibold", 600},    {"semi bold", 600},   {"semi", 600},         {"standard", 400},
        {"thin", 100},        {"ultrablack", 1000}, {"ultra black", 1000}, {"ultrabold", 800},
        {"ultra bold", 800},  {"ultraheavy", 1000}, {"ultra heavy", 1000}, {"ultralight", 200},
        {"ultra light", 200}, {"ultra", 800},
    };
    QList<QPair<QString, int>> table;
    for (const WeightRow& row : kRows)
      table.append({QString::fromLatin1(row.name), row.weight});
    return table;
  }();
  return s_table;
}

QString boolText(bool p_value) {
  return p_value ? QStringLiteral("1") : QStringLiteral("0");
}
}  // namespace

// The id is packed as FreeType expects it: the low 16 bits are the face in the file, the bits
// above the named instance. 0x00020001 gives face 1, instance 2.
ZuFTFontDBFace::ZuFTFontDBFace(int p_faceId)
    : m_faceId(p_faceId),
      m_faceIndex(p_faceId & 0xFFFF),
      m_instanceIndex((p_faceId >> 16) & 0xFFFF) {}

ZuFTFontDBFace::~ZuFTFontDBFace() = default;

QString ZuFTFontDBFace::displayName() const {
  if (m_family.isEmpty())
    return m_postScriptName;
  return m_family + QLatin1Char(' ') + m_style;
}

// The format test is a range over the enum, codes 1 to 4, so it depends on those four staying
// adjacent. A newly constructed entry fails here until readProperties or readRecord has filled it.
bool ZuFTFontDBFace::isValid() const {
  return m_faceIndex == 0 && m_instanceIndex == 0 && m_faceId == 0 && m_format >= FormatTrueType &&
         m_format <= FormatCIDType1 && m_hasCharmap && !m_postScriptName.isEmpty() &&
         !m_family.isEmpty() && !m_style.isEmpty();
}

QString ZuFTFontDBFace::debugText() const {
  return QStringLiteral(
             "ps: %1  fam: %2  style: %3  t: %4  fid: %5  fidx: %6  vidx: %7  bold: %8  italic: %9 "
             " weight: %10")
      .arg(m_postScriptName, m_family, m_style, formatName(m_format), QString::number(m_faceId),
           QString::number(m_faceIndex), QString::number(m_instanceIndex), boolText(m_bold),
           boolText(m_italic))
      .arg(m_weight);
}

// Weight -1, which weightFromFace gives when nothing tells, ends up here as 700 or 400 by the bold
// flag.
int ZuFTFontDBFace::effectiveWeight() const {
  if (m_weight >= 1 && m_weight <= 1000)
    return m_weight;
  return m_bold ? 700 : 400;
}

// The first encoding the face has wins, so a Unicode charmap is preferred over a symbol or Adobe
// one. Success changes the face: the charmap found stays its current one.
bool ZuFTFontDBFace::selectUsableCharmap(FT_Face p_face) {
  static const FT_Encoding kEncodings[] = {FT_ENCODING_UNICODE,      FT_ENCODING_MS_SYMBOL,
                                           FT_ENCODING_APPLE_ROMAN,  FT_ENCODING_ADOBE_STANDARD,
                                           FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_LATIN_1,
                                           FT_ENCODING_ADOBE_EXPERT};
  if (!p_face)
    return false;
  for (FT_Encoding encoding : kEncodings) {
    if (FT_Select_Charmap(p_face, encoding) == 0 && p_face->charmap)
      return true;
  }
  return false;
}

void ZuFTFontDBFace::readProperties(FT_Face p_face) {
  if (!p_face)
    return;
  m_format = formatFromName(latin1(FT_Get_Font_Format(p_face)));
  m_postScriptName = latin1(FT_Get_Postscript_Name(p_face));
  m_family = latin1(p_face->family_name);
  m_style = latin1(p_face->style_name);
  // A font without a PostScript name gets one made of family and style with all blanks removed:
  // "My Font" and "Semi Bold" give "MyFont-SemiBold". Without this isValid would reject it.
  if (m_postScriptName.isEmpty() && !m_family.isEmpty()) {
    QString name = m_family;
    if (!m_style.isEmpty())
      name += QLatin1Char('-') + m_style;
    m_postScriptName = name.remove(QLatin1Char(' '));
  }
  m_bold = p_face->style_flags & FT_STYLE_FLAG_BOLD;
  m_italic = p_face->style_flags & FT_STYLE_FLAG_ITALIC;
  m_weight = weightFromFace(p_face);
  m_hasCharmap = selectUsableCharmap(p_face);
}

// The face id, and for file faces the path, are not in the record; whoever reads it back must
// construct the entry with them.
QByteArray ZuFTFontDBFace::record() const {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(kKeyStreamVersion);
  // The order and the types here are the format itself and must match readRecord exactly. The
  // qint32 casts fix the width of the numbers.
  out << qint32(m_format) << m_postScriptName << m_family << m_style << m_bold << m_italic
      << qint32(m_weight) << m_hasCharmap << m_digest;
  return bytes;
}

bool ZuFTFontDBFace::readRecord(const QByteArray& p_record) {
  QDataStream in(p_record);
  in.setVersion(kKeyStreamVersion);
  // Everything is read into locals first, so a record that fails the check leaves the entry as it
  // was.
  qint32 format = 0;
  qint32 weight = 0;
  QString postScriptName, family, style;
  bool bold = false, italic = false, hasCharmap = false;
  QByteArray digest;
  in >> format >> postScriptName >> family >> style >> bold >> italic >> weight >> hasCharmap >>
      digest;
  // The status catches bytes that end too early. An MD5 digest has 16 bytes, so the record of an
  // entry whose digest was not set is refused too.
  if (in.status() != QDataStream::Ok || digest.size() != 16)
    return false;
  m_format = format;
  m_postScriptName = postScriptName;
  m_family = family;
  m_style = style;
  m_bold = bold;
  m_italic = italic;
  m_weight = weight;
  m_hasCharmap = hasCharmap;
  m_digest = digest;
  return true;
}

// Sources are tried from the most exact to the vaguest; one that gives nothing usable falls
// through to the style flag and then the style name.
int ZuFTFontDBFace::weightFromFace(FT_Face p_face) {
  if (!p_face)
    return -1;
  if (FT_IS_SFNT(p_face)) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(p_face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF; its weight field would mean nothing
    // then.
    if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000)
      return os2->usWeightClass;
  } else {
    // For formats without PostScript font info the call returns an error and the weight string is
    // skipped.
    PS_FontInfoRec info;
    if (FT_Get_PS_Font_Info(p_face, &info) == 0 && info.weight) {
      const QString weight =
          QString::fromLatin1(info.weight).replace(QLatin1Char('-'), QLatin1Char(' ')).toLower();
      // "Extra-Light" has become "extra light" and gives 200; were "extra" tried first, it would
      // give 800.
      for (const auto& row : weightTable()) {
        if (weight.startsWith(row.first))
          return row.second;
      }
    }
  }
  if (p_face->style_flags & FT_STYLE_FLAG_BOLD)
    return 700;
  // Only a style name that equals one of these as a whole counts: "Regular" gives 400, "Regular
  // Condensed" gives -1.
  const QString style = latin1(p_face->style_name);
  for (const char* regular : {"Regular", "Normal", "R", "N"}) {
    if (style.compare(QLatin1String(regular), Qt::CaseInsensitive) == 0)
      return 400;
  }
  return -1;
}

int ZuFTFontDBFace::formatFromName(const QString& p_name) {
  struct Row {
    const char* name;
    int format;
  };
  // The numbers are the Format codes. The spellings with "~" are those formatName gives, so its
  // names convert back to the same code.
  static const Row kRows[] = {
      {"TrueType", 1},    {"Type1", 2},       {"Type 1", 2},     {"Type~1", 2}, {"CFF", 3},
      {"CIDType1", 4},    {"CID~Type~1", 4},  {"CID Type 1", 4}, {"BDF", 5},    {"PCF", 6},
      {"Type42", 7},      {"Type 42", 7},     {"Type~42", 7},    {"PFR", 8},    {"WindowsFNT", 9},
      {"Windows FNT", 9}, {"Windows~FNT", 9},
  };
  for (const Row& row : kRows) {
    if (p_name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0)
      return row.format;
  }
  return FormatUnknown;
}

QString ZuFTFontDBFace::formatName(int p_format) {
  // Indexed by the Format code, so the order must follow the enum.
  static const char* const kNames[] = {"Unknown", "TrueType", "Type~1",  "CFF", "CID~Type~1",
                                       "BDF",     "PCF",      "Type~42", "PFR", "Windows~FNT"};
  if (p_format < 0 || p_format > 9)
    return QStringLiteral("Unknown");
  return QString::fromLatin1(kNames[p_format]);
}

// ---- Memory faces ----

ZuFTMemoryFontDBFace::ZuFTMemoryFontDBFace(int p_faceId,
                                           const uchar* p_data,
                                           qint64 p_size,
                                           bool p_ownsData)
    : ZuFTFontDBFace(p_faceId), m_data(p_data), m_size(p_size), m_ownsData(p_ownsData) {}

ZuFTMemoryFontDBFace::~ZuFTMemoryFontDBFace() {
  // An owned buffer must come from new[]. FreeType reads it in place, so faces opened from it must
  // be closed before this entry goes.
  if (m_ownsData)
    delete[] m_data;
  m_data = nullptr;
  m_size = 0;
}

QString ZuFTMemoryFontDBFace::debugText() const {
  return ZuFTFontDBFace::debugText() + QStringLiteral("  mptr: %1  msize: %2")
                                           .arg(quint64(reinterpret_cast<quintptr>(m_data)))
                                           .arg(m_size);
}

int ZuFTMemoryFontDBFace::openFace(FT_Library p_library,
                                   FT_Face* p_face,
                                   QByteArray* p_digest) const {
  // With a null library the function returns before it touches p_face, so the caller's variable
  // keeps its old value.
  if (!p_library)
    return kErrInvalidLibraryHandle;
  if (!p_face)
    return kErrInvalidArgument;
  *p_face = nullptr;
  if (!m_data || m_size <= 0)
    return kErrCannotOpenResource;
  FT_Face face = nullptr;
  const FT_Error error = FT_New_Memory_Face(p_library, m_data, FT_Long(m_size), m_faceId, &face);
  if (error) {
    if (face)
      FT_Done_Face(face);
    return error;
  }
  if (!face)
    return kErrInvalidFaceHandle;
  *p_face = face;
  // The face is already handed out here, so a digest failure doesn't take it back.
  return p_digest ? computeDigest(p_digest) : 0;
}

int ZuFTMemoryFontDBFace::computeDigest(QByteArray* p_digest) const {
  if (!m_data || m_size <= 0)
    return DigestNoData;
  QCryptographicHash hash(QCryptographicHash::Md5);
  hash.addData(reinterpret_cast<const char*>(m_data), int(m_size));
  const QByteArray digest = hash.result();
  if (p_digest)
    *p_digest = digest;
  return digest.size() == 16 ? 0 : int(DigestWrongLength);
}

// The key is the kind byte alone, so it tells that a face lay in memory but not which one.
QByteArray ZuFTMemoryFontDBFace::key() const {
  QByteArray key;
  QDataStream stream(&key, QIODevice::WriteOnly);
  stream.setVersion(kKeyStreamVersion);
  stream << qint8(ZuFTFontKeyKind::Memory);
  return key;
}

// ---- Standard faces ----

ZuFTAdobeStdFontDBFace::ZuFTAdobeStdFontDBFace(int p_standardIndex,
                                               const uchar* p_data,
                                               qint64 p_size)
    : ZuFTMemoryFontDBFace(0, p_data, p_size, false), m_standardIndex(p_standardIndex) {}

QString ZuFTAdobeStdFontDBFace::displayName() const {
  return familyName() + QLatin1Char(' ') + m_style;
}

QString ZuFTAdobeStdFontDBFace::debugText() const {
  return ZuFTMemoryFontDBFace::debugText() +
         QStringLiteral(" adobeStdFont: %1").arg(standardFontName(m_standardIndex));
}

// Two bytes, kind and index: Helvetica-Bold, index 5, gives 3 and 5.
QByteArray ZuFTAdobeStdFontDBFace::key() const {
  QByteArray key;
  QDataStream stream(&key, QIODevice::WriteOnly);
  stream.setVersion(kKeyStreamVersion);
  stream << qint8(ZuFTFontKeyKind::Standard) << qint8(m_standardIndex);
  return key;
}

QString ZuFTAdobeStdFontDBFace::familyName() const {
  return familyNameOf(m_standardIndex);
}

QString ZuFTAdobeStdFontDBFace::standardFontName(int p_index) {
  // The position is the index stored in keys, so the order must not change. The first twelve form
  // groups of four, each with its regular face first, which familyNameOf and baseIndex count on.
  static const char* const kNames[] = {
      "Courier",     "Courier-Bold",   "Courier-BoldOblique",   "Courier-Oblique",
      "Helvetica",   "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
      "Times-Roman", "Times-Bold",     "Times-BoldItalic",      "Times-Italic",
      "Symbol",      "ZapfDingbats"};
  if (p_index < 0 || p_index > 13)
    return QString();
  return QString::fromLatin1(kNames[p_index]);
}

QString ZuFTAdobeStdFontDBFace::familyNameOf(int p_index) {
  if (p_index < 0 || p_index > 13)
    return QString();
  static const char* const kGroups[] = {"Courier", "Helvetica", "Times"};
  // Integer division picks the group: index 6, Helvetica-BoldOblique, gives 6 / 4 = 1,
  // "Helvetica".
  if (p_index < 12)
    return QStringLiteral("Adobe Standard %1").arg(QLatin1String(kGroups[p_index / 4]));
  return p_index == 12 ? QStringLiteral("Adobe Standard Symbol")
                       : QStringLiteral("Adobe Standard ZapfDingbats");
}

int ZuFTAdobeStdFontDBFace::baseIndex(int p_index) {
  if (p_index < 0 || p_index > 13)
    return 4;
  if (p_index >= 12)
    return p_index;
  // Rounds down to the group's first index: 10, Times-BoldItalic, gives 8, Times-Roman.
  return p_index / 4 * 4;
}

// ---- File faces ----

ZuFTFileFontDBFace::ZuFTFileFontDBFace(int p_faceId, const QString& p_path)
    : ZuFTFontDBFace(p_faceId), m_path(p_path) {}

QString ZuFTFileFontDBFace::debugText() const {
  return ZuFTFontDBFace::debugText() + QStringLiteral("  path: ") + m_path;
}

int ZuFTFileFontDBFace::openFace(FT_Library p_library,
                                 FT_Face* p_face,
                                 QByteArray* p_digest) const {
  if (!p_library)
    return kErrInvalidLibraryHandle;
  if (!p_face)
    return kErrInvalidArgument;
  *p_face = nullptr;
  // The file system's own encoding of the name: a path outside Latin-1 still opens.
  const QByteArray path = QFile::encodeName(QDir::toNativeSeparators(m_path));
  FT_Face face = nullptr;
  const FT_Error error = FT_New_Face(p_library, path.constData(), m_faceId, &face);
  if (error) {
    if (face)
      FT_Done_Face(face);
    return error;
  }
  if (!face)
    return kErrInvalidFaceHandle;
  *p_face = face;
  return p_digest ? computeDigest(p_digest) : 0;
}

// Hashes the whole file rather than one face, so faces of the same file share a digest. The file
// is read anew on each call.
int ZuFTFileFontDBFace::computeDigest(QByteArray* p_digest) const {
  QFile file(m_path);
  if (!file.open(QIODevice::ReadOnly))
    return DigestUnreadable;
  QCryptographicHash hash(QCryptographicHash::Md5);
  if (!hash.addData(&file))
    return DigestUnreadable;
  const QByteArray digest = hash.result();
  if (p_digest)
    *p_digest = digest;
  return digest.size() == 16 ? 0 : int(DigestWrongLength);
}

// The path plays no part, so the key stays the same when the font file is moved. A name of 5 bytes
// and a digest of 16 give 1 + 4 + 5 + 4 + 16 = 30 bytes.
QByteArray ZuFTFileFontDBFace::key() const {
  QByteArray key;
  QDataStream stream(&key, QIODevice::WriteOnly);
  stream.setVersion(kKeyStreamVersion);
  const QByteArray name = m_postScriptName.toUtf8();
  // The length counts UTF-8 bytes, not characters. It is written by hand because writeRawData adds
  // none.
  stream << qint8(ZuFTFontKeyKind::File) << qint32(name.size());
  if (!name.isEmpty())
    stream.writeRawData(name.constData(), name.size());
  stream << qint32(m_digest.size());
  if (!m_digest.isEmpty())
    stream.writeRawData(m_digest.constData(), m_digest.size());
  return key;
}
