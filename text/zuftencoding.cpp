/*
 * Converts between Unicode values and the codes of other charmaps with tables parsed from UCM
 * files, and turns FreeType's numeric platform, encoding and charmap values into text. Parsing
 * collects the mapping lines in two candidate tables, one per direction, then elects a single
 * entry per key for the lookups. The valid flag is set last, so a file that breaks off halfway
 * converts nothing. The built-in tables are parsed once, on first use, and handed out as copies
 * that share their data. The naming functions stand apart and use none of this state.
 */
#include "text/zuftencoding.h"

#include <QDebug>
#include <QFile>
#include <QSharedData>
#include <QStringList>
#include <QTextStream>

static void initTextResources() {
  // Q_INIT_RESOURCE has to be expanded in a function outside any namespace, hence this global
  // helper. It registers the resource holding the ":/text/..." paths before a file is opened;
  // calling it again does no harm.
  Q_INIT_RESOURCE(text);
}

// The "all" tables keep the candidates of a key in file order, duplicates included; the other two
// hold the one elected value that the lookups use. substitutionCode has a meaning only while
// hasSubstitution is true.
struct ZuFTEncoding::Data : public QSharedData {
  bool valid = false;
  QHash<quint32, QList<Candidate>> allFromUnicode;
  QHash<quint32, quint32> fromUnicode;
  QHash<quint32, QList<Candidate>> allToUnicode;
  QHash<quint32, quint32> toUnicode;
  bool hasSubstitution = false;
  int substitutionCode = -1;
};

// The special members are defined here because QSharedDataPointer needs the complete Data type to
// copy and destroy it, and the header only declares that type. The default object owns empty
// tables and is invalid.
ZuFTEncoding::ZuFTEncoding() : d(new Data) {}
ZuFTEncoding::ZuFTEncoding(const ZuFTEncoding&) = default;
ZuFTEncoding& ZuFTEncoding::operator=(const ZuFTEncoding&) = default;
ZuFTEncoding::~ZuFTEncoding() = default;

bool ZuFTEncoding::isValid() const {
  return d->valid;
}
bool ZuFTEncoding::hasSubstitution() const {
  return d->hasSubstitution;
}
int ZuFTEncoding::substitutionCode() const {
  return d->substitutionCode;
}
const QHash<quint32, QList<ZuFTEncoding::Candidate>>& ZuFTEncoding::allFromUnicode() const {
  return d->allFromUnicode;
}
const QHash<quint32, QList<ZuFTEncoding::Candidate>>& ZuFTEncoding::allToUnicode() const {
  return d->allToUnicode;
}
const QHash<quint32, quint32>& ZuFTEncoding::fromUnicodeTable() const {
  return d->fromUnicode;
}
const QHash<quint32, quint32>& ZuFTEncoding::toUnicodeTable() const {
  return d->toUnicode;
}

bool ZuFTEncoding::toUnicode(quint32 p_code, quint32* p_unicode, bool p_replaceSubstitution) const {
  quint32 result = 0;
  bool ok = false;
  if (d->valid) {
    const auto it = d->toUnicode.constFind(p_code);
    if (it != d->toUnicode.constEnd()) {
      result = it.value();
      // Reached only when the code has no entry, so a real mapping wins over U+FFFD.
      // hasSubstitution is tested before the cast, as -1 would otherwise become the code
      // 0xFFFFFFFF.
      ok = true;
    } else if (p_replaceSubstitution && d->hasSubstitution &&
               p_code == quint32(d->substitutionCode)) {
      result = 0xFFFD;
      ok = true;
    }
  }
  // The target is written on failure too, with 0. Since 0 can also be a genuine result, callers
  // have to look at the return value; a null pointer asks only whether a conversion exists.
  if (p_unicode)
    *p_unicode = result;
  return ok;
}

bool ZuFTEncoding::fromUnicode(quint32 p_unicode, quint32* p_code, bool p_useSubstitution) const {
  quint32 result = 0;
  bool ok = false;
  if (d->valid) {
    const auto it = d->fromUnicode.constFind(p_unicode);
    if (it != d->fromUnicode.constEnd()) {
      result = it.value();
      ok = true;
    } else if (p_useSubstitution && d->hasSubstitution) {
      // Many Unicode values can end on this one code, so a result obtained through the
      // substitution can't be converted back to its source.
      result = quint32(d->substitutionCode);
      ok = true;
    }
  }
  if (p_code)
    *p_code = result;
  return ok;
}

namespace {
// One entry per key: the first line, replaced by a later roundtrip line, or by a fallback
// line when the taken one is a reverse-only line.
void elect(const QHash<quint32, QList<ZuFTEncoding::Candidate>>& p_all,
           QHash<quint32, quint32>* p_out) {
  for (auto it = p_all.cbegin(); it != p_all.cend(); ++it) {
    const QList<ZuFTEncoding::Candidate>& list = it.value();
    if (list.isEmpty())
      continue;
    // Indicators 2, 3, 0 in file order go like this: the 2 is taken first, the 3 replaces it, the
    // 0 replaces the 3. Once a 0 is taken nothing displaces it, and among equal indicators the
    // earliest line stays.
    ZuFTEncoding::Candidate taken = list.first();
    for (int i = 1; i < list.size(); ++i) {
      const ZuFTEncoding::Candidate& c = list.at(i);
      if (c.indicator == taken.indicator)
        continue;
      if (c.indicator == 0 || ((c.indicator == 1 || c.indicator == 3) && taken.indicator == 2))
        taken = c;
    }
    p_out->insert(it.key(), taken.value);
  }
}
}  // namespace

ZuFTEncoding ZuFTEncoding::fromUcmFile(const QString& p_path) {
  initTextResources();
  ZuFTEncoding invalid;
  QFile file(p_path);
  if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
    return invalid;
  ZuFTEncoding result;
  // data() would detach shared tables, but result is fresh and has a single owner, so the pointer
  // stays good while the file is read. Every early exit returns the separate invalid object
  // instead of this half-filled one.
  Data* data = result.d.data();
  enum State { Header, Mapping, End } state = Header;
  QTextStream stream(&file);
  QString line;
  while (stream.readLineInto(&line)) {
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
      continue;
    if (state == Header) {
      if (line == QLatin1String("CHARMAP")) {
        state = Mapping;
        continue;
      }
      // The first substitution line counts; later header lines are not even split.
      if (data->hasSubstitution)
        continue;
      const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (parts.size() >= 2 && parts.at(0) == QLatin1String("<subchar>")) {
        bool ok = false;
        // mid(2) drops the "\x" in front: "\x1A" becomes "1A", code 26. A substitution of several
        // bytes leaves another "\x" in the text, fails to parse and makes the whole file invalid.
        const int code = parts.at(1).mid(2).toInt(&ok, 16);
        if (!ok)
          return invalid;
        data->hasSubstitution = true;
        data->substitutionCode = code;
      }
    } else if (state == Mapping) {
      if (line == QLatin1String("END CHARMAP")) {
        state = End;
        continue;
      }
      const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
      if (parts.size() != 3)
        return invalid;
      bool ok = false;
      const QString& unicodePart = parts.at(0);
      // Strips "<U" in front and ">" behind: "<U0041>" has 7 characters, so 4 are taken from
      // position 2, and "0041" gives 0x41.
      const quint32 unicode = unicodePart.mid(2, unicodePart.size() - 3).toUInt(&ok, 16);
      if (!ok)
        return invalid;
      const QStringList bytes = parts.at(1).split(QLatin1String("\\x"), Qt::SkipEmptyParts);
      if (bytes.isEmpty())
        return invalid;
      quint32 code = 0;
      for (int k = 0; k < bytes.size(); ++k) {
        const uint byte = bytes.at(k).toUInt(&ok, 16);
        if (!ok)
          return invalid;
        // The first byte goes into the lowest bits, so "\x81\x40" becomes 0x4081 and not 0x8140;
        // codes passed to toUnicode need the same order. Bytes after the fourth are still checked
        // as hex but don't enter the code.
        if (k < 4)
          code |= (byte & 0xFF) << (8 * k);
      }
      // The field reads like "|0"; the first character is dropped and the digit kept for elect.
      const uint indicator = parts.at(2).mid(1).toUInt(&ok, 10);
      if (!ok)
        return invalid;
      data->allFromUnicode[unicode].append(Candidate{code, indicator});
      data->allToUnicode[code].append(Candidate{unicode, indicator});
    }
  }
  file.close();
  // Without the closing "END CHARMAP" line the file counts as cut off, however many mappings were
  // read. Lines after that one are ignored.
  if (state != End)
    return invalid;
  elect(data->allFromUnicode, &data->fromUnicode);
  elect(data->allToUnicode, &data->toUnicode);
  data->valid = true;
  return result;
}

const QMap<QString, ZuFTEncoding>& ZuFTEncoding::registry() {
  // The static local makes the first caller pay for parsing all tables; later calls return the
  // same map. A table that fails is logged and left out, so the others stay usable.
  static const QMap<QString, ZuFTEncoding> s_registry = []() {
    QMap<QString, ZuFTEncoding> map;
    static const char* const kTables[][2] = {
        {"MacOSRoman", ":/text/encoding/ucms/macos-0_2-10.2.ucm"},
        {"AdobeStandardEncoding", ":/text/encoding/ucms/ibm-1276_P100-1995.ucm"},
        {"AdobeLatin1Encoding", ":/text/encoding/ucms/adobelatin1encoding.ucm"},
        {"AdobeExpertEncoding", ":/text/encoding/ucms/adobeexpertencoding.ucm"},
        {"AdobeCustomEncoding", ":/text/encoding/ucms/adobecustomencoding.ucm"},
    };
    for (const auto& table : kTables) {
      const QString name = QString::fromLatin1(table[0]);
      const QString path = QString::fromLatin1(table[1]);
      const ZuFTEncoding encoding = fromUcmFile(path);
      if (encoding.isValid())
        map.insert(name, encoding);
      else
        qDebug() << "Failed to add unicode mapping" << name << path;
    }
    return map;
  }();
  return s_registry;
}

ZuFTEncoding ZuFTEncoding::byName(const QString& p_name) {
  // An empty name returns before the registry is touched and so never triggers the parsing. For an
  // unknown name value() supplies a default object, which is invalid.
  if (p_name.isEmpty())
    return ZuFTEncoding();
  return registry().value(p_name);
}

namespace ZuFTNames {

QString platformName(int p_platformId) {
  switch (p_platformId) {
    case 0:
      return QStringLiteral("TT_PLATFORM_APPLE_UNICODE");
    case 1:
      return QStringLiteral("TT_PLATFORM_MACINTOSH");
    case 2:
      return QStringLiteral("TT_PLATFORM_ISO ");
    case 3:
      return QStringLiteral("TT_PLATFORM_MICROSOFT ");
    case 4:
      return QStringLiteral("TT_PLATFORM_CUSTOM");
    case 7:
      return QStringLiteral("TT_PLATFORM_ADOBE  ");
    default:
      return QStringLiteral("Unknown (%1)").arg(p_platformId);
  }
}

QString encodingIdName(int p_platformId, int p_encodingId) {
  const int n = p_encodingId;
  auto pick = [n](const char* const* p_names, int p_count, const char* p_unknown) {
    // Gaps in a table are null pointers and are treated like ids out of range. For platform 3, id
    // 10 gives "TT_MS_ID_UCS_4", while id 8 meets a null and gives "Unknown MS (8)". p_count must
    // equal the length of the array, as nothing else bounds the index.
    if (n >= 0 && n < p_count && p_names[n])
      return QString::fromLatin1(p_names[n]);
    return QStringLiteral("%1(%2)").arg(QLatin1String(p_unknown)).arg(n);
  };
  switch (p_platformId) {
    case 0: {
      static const char* const kNames[] = {
          "TT_APPLE_ID_DEFAULT",     "TT_APPLE_ID_UNICODE_1_1", "TT_APPLE_ID_ISO_10646",
          "TT_APPLE_ID_UNICODE_2_0", "TT_APPLE_ID_UNICODE_32",  "TT_APPLE_ID_VARIANT_SELECTOR",
          "TT_APPLE_ID_FULL_UNICODE"};
      return pick(kNames, 7, "Unknown Apple ");
    }
    case 1: {
      static const char* const kNames[] = {
          "TT_MAC_ID_ROMAN",      "TT_MAC_ID_JAPANESE",  "TT_MAC_ID_TRADITIONAL_CHINESE",
          "TT_MAC_ID_KOREAN",     "TT_MAC_ID_ARABIC",    "TT_MAC_ID_HEBREW",
          "TT_MAC_ID_GREEK",      "TT_MAC_ID_RUSSIAN",   "TT_MAC_ID_RSYMBOL",
          "TT_MAC_ID_DEVANAGARI", "TT_MAC_ID_GURMUKHI",  "TT_MAC_ID_GUJARATI",
          "TT_MAC_ID_ORIYA",      "TT_MAC_ID_BENGALI",   "TT_MAC_ID_TAMIL",
          "TT_MAC_ID_TELUGU",     "TT_MAC_ID_KANNADA",   "TT_MAC_ID_MALAYALAM",
          "TT_MAC_ID_SINHALESE",  "TT_MAC_ID_BURMESE",   "TT_MAC_ID_KHMER",
          "TT_MAC_ID_THAI",       "TT_MAC_ID_LAOTIAN",   "TT_MAC_ID_GEORGIAN",
          "TT_MAC_ID_ARMENIAN",   "TT_MAC_ID_MALDIVIAN", "TT_MAC_ID_TIBETAN",
          "TT_MAC_ID_MONGOLIAN",  "TT_MAC_ID_GEEZ",      "TT_MAC_ID_SLAVIC",
          "TT_MAC_ID_VIETNAMESE", "TT_MAC_ID_SINDHI",    "TT_MAC_ID_UNINTERP"};
      return pick(kNames, 33, "Unknown Mac ");
    }
    case 2: {
      static const char* const kNames[] = {"TT_ISO_ID_7BIT_ASCII", "TT_ISO_ID_10646",
                                           "TT_ISO_ID_8859_1"};
      return pick(kNames, 3, "Unknown ISO ");
    }
    case 3: {
      static const char* const kNames[] = {"TT_MS_ID_SYMBOL_CS",
                                           "TT_MS_ID_UNICODE_CS",
                                           "TT_MS_ID_SJIS",
                                           "TT_MS_ID_PRC",
                                           "TT_MS_ID_BIG_5",
                                           "TT_MS_ID_WANSUNG",
                                           "TT_MS_ID_JOHAB",
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           "TT_MS_ID_UCS_4"};
      return pick(kNames, 11, "Unknown MS ");
    }
    case 4:
      return QStringLiteral("Unknown Custom (%1)").arg(n);
    case 7: {
      static const char* const kNames[] = {"TT_ADOBE_ID_STANDARD", "TT_ADOBE_ID_EXPERT",
                                           "TT_ADOBE_ID_CUSTOM", "TT_ADOBE_ID_LATIN_1"};
      return pick(kNames, 4, "Unknown Adobe ");
    }
    default:
      return QStringLiteral("Unknown Unknown (%1)").arg(n);
  }
}

namespace {
constexpr quint32 tag(char a, char b, char c, char d) {
  // The first letter lands in the highest byte, as in FreeType's own tags: 'unic' becomes
  // 0x756E6963. The cast through uchar keeps a negative char from spreading its sign over the
  // upper bits.
  return (quint32(uchar(a)) << 24) | (quint32(uchar(b)) << 16) | (quint32(uchar(c)) << 8) |
         quint32(uchar(d));
}
}  // namespace

QString charmapEncodingName(quint32 p_encodingTag) {
  struct Row {
    quint32 tag;
    const char* name;
  };
  static const Row kRows[] = {
      {0, "FT_ENCODING_NONE"},
      {tag('u', 'n', 'i', 'c'), "FT_ENCODING_UNICODE"},
      {tag('s', 'y', 'm', 'b'), "FT_ENCODING_MS_SYMBOL"},
      {tag('l', 'a', 't', '1'), "FT_ENCODING_ADOBE_LATIN_1"},
      {tag('A', 'D', 'O', 'B'), "FT_ENCODING_ADOBE_STANDARD"},
      {tag('A', 'D', 'B', 'E'), "FT_ENCODING_ADOBE_EXPERT"},
      {tag('A', 'D', 'B', 'C'), "FT_ENCODING_ADOBE_CUSTOM"},
      {tag('a', 'r', 'm', 'n'), "FT_ENCODING_APPLE_ROMAN"},
      {tag('l', 'a', 't', '2'), "FT_ENCODING_OLD_LATIN_2"},
      {tag('s', 'j', 'i', 's'), "FT_ENCODING_SJIS"},
      {tag('g', 'b', ' ', ' '), "FT_ENCODING_PRC"},
      {tag('b', 'i', 'g', '5'), "FT_ENCODING_BIG5"},
      {tag('w', 'a', 'n', 's'), "FT_ENCODING_WANSUNG"},
      {tag('j', 'o', 'h', 'a'), "FT_ENCODING_JOHAB"},
  };
  for (const Row& row : kRows) {
    if (row.tag == p_encodingTag)
      return QString::fromLatin1(row.name);
  }
  // Shown as a signed number, so a tag with its highest bit set appears negative.
  return QStringLiteral("Unknown (%1)").arg(qint32(p_encodingTag));
}

}  // namespace ZuFTNames
