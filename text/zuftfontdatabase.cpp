/*
 * Collects the faces the program can draw with, the standard fonts and those read from font files,
 * and finds one by key, name, family, style, design or character. Standard faces load with the
 * object; file faces come from a directory scan and are adopted once, with ownership, either by a
 * direct call or through a fill hook that a search triggers. For substitutes, fontconfig ranks the
 * installed fonts and its answers are mapped back to adopted faces by file path. Name tables
 * supply the likely family, design and style of fonts known under older names. Const searches also
 * write caches, so they need the same care with threads as changes do.
 */
#include "text/zuftfontdatabase.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include "model/zupdflibrary.h"
#include "services/zuprogressreportinterface.h"
#include "services/zusettings.h"
#include "text/zuftfontfacecache.h"

// The scan's notes on files that are no fonts at all or give no usable face: off unless asked
// for ("zu.fonts.debug=true").
Q_LOGGING_CATEGORY(zuFonts, "zu.fonts", QtInfoMsg)

namespace {
// Both readers of keys, faceByKey and postScriptNameOfKey, set this version, so the format doesn't
// follow the Qt release in use. Code that writes keys has to agree with it.
constexpr int kKeyStreamVersion = 19;  // QDataStream::Qt_5_13

void step(ZuProgressReportInterface* p_progress) {
  // Progress is optional: with a null receiver the step does nothing, so callers needn't test for
  // one.
  if (p_progress)
    p_progress->addProgress(1);
}

QString withoutBlanks(const QString& p_text) {
  QString text = p_text;
  return text.remove(QLatin1Char(' '));
}

bool namesMatch(const QString& p_a,
                const QString& p_b,
                Qt::CaseSensitivity p_cs,
                bool p_ignoreBlanks) {
  // Blanks go from both sides, so "Segoe UI" equals "SegoeUI". Only the space character is
  // removed, and the names must still match as a whole, not just at the start.
  if (p_ignoreBlanks)
    return withoutBlanks(p_a).compare(withoutBlanks(p_b), p_cs) == 0;
  return p_a.compare(p_b, p_cs) == 0;
}

// The program's own folder of that name, beside the installed program; never in the working
// folder, which can be an unpacked download or the shared temporary folder.
QString programFolder(const QString& p_relative) {
  const QString besideProgram =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + p_relative);
  // An absent folder gives an empty string, which callers test before they add or compare paths.
  if (QFileInfo(besideProgram).isDir())
    return besideProgram;
  return QString();
}

// Why a listed directory entry gives no face, for the log; empty when it may be opened.
QString unusableReason(const QFileInfo& p_info) {
  // This test has to come first: a broken link is no regular file either and would be reported
  // with the vaguer reason below. exists() follows the link, so it is false when the target is
  // gone.
  if (p_info.isSymLink() && !p_info.exists())
    return QStringLiteral("a symbolic link that leads nowhere or in a loop");
  if (!p_info.isFile())
    return QStringLiteral("not a regular file");
  if (!p_info.isReadable())
    return QStringLiteral("not readable");
  return QString();
}

// Decides only how loudly a failed file is logged, not whether it is opened. The suffix is what
// follows the last dot, in lower case, so "Foo.TTF" counts.
bool looksLikeFontFile(const QString& p_name) {
  static const QSet<QString> kSuffixes = {
      QStringLiteral("ttf"),  QStringLiteral("ttc"),  QStringLiteral("otf"), QStringLiteral("otc"),
      QStringLiteral("pfb"),  QStringLiteral("pfa"),  QStringLiteral("t1"),  QStringLiteral("cff"),
      QStringLiteral("woff"), QStringLiteral("dfont")};
  return kSuffixes.contains(QFileInfo(p_name).suffix().toLower());
}

// Opens one file's face 0 and reads its entry; null when the file gives no usable face. A
// file the cache knows unchanged is not read at all; one read is kept in the cache.
ZuFTFontDBFace* loadFileFace(FT_Library p_library,
                             const QFileInfo& p_info,
                             ZuFTFontFaceCache* p_cache) {
  const QString path = p_info.filePath();
  if (p_cache) {
    // The cached entry belongs to this function from here on: a valid one passes to the caller, an
    // invalid one is deleted and the file is read afresh.
    if (ZuFTFileFontDBFace* cached = p_cache->cachedFace(p_info)) {
      if (cached->isValid())
        return cached;
      delete cached;
    }
  }
  // Index 0 is the only face taken, so a collection (ttc, otc) contributes its first face and no
  // more.
  auto* entry = new ZuFTFileFontDBFace(0, path);
  int error = 0;
  {
    // The scan's FreeType library is its own (see ZuFTLibrary::init): nothing here is shared
    // with the engine, so the scan takes no engine lock, and the GUI thread may wait for it
    // wherever it is.
    FT_Face face = nullptr;
    // The FreeType face is open just long enough for the entry to read its properties. It is
    // released on every path, with or without an error, so the scan leaves no open faces behind.
    error = entry->openFace(p_library, &face, nullptr);
    if (!error && face)
      entry->readProperties(face);
    if (face)
      FT_Done_Face(face);
  }
  if (error) {
    // Files of other kinds beside the fonts (fonts.dir, AFM metrics ...) are no news.
    if (error == FT_Err_Unknown_File_Format && !looksLikeFontFile(path))
      qCDebug(zuFonts).noquote() << "[ZuFTFontDatabase::scanDirectories] not a font file:" << path;
    else
      qWarning().noquote()
          << QStringLiteral("[ZuFTFontDatabase::scanDirectories] skipped %1: FreeType error %2")
                 .arg(path)
                 .arg(error);
    delete entry;
    return nullptr;
  }
  // Keys can name a face by PostScript name and digest together, so a file whose digest can't be
  // computed is left out like one that doesn't open. The digest is set before the validity test
  // and before the entry reaches the cache.
  QByteArray digest;
  const int digestError = entry->computeDigest(&digest);
  if (digestError) {
    qWarning().noquote() << QStringLiteral(
                                "[ZuFTFontDatabase::scanDirectories] skipped %1: no digest (%2)")
                                .arg(path)
                                .arg(digestError);
    delete entry;
    return nullptr;
  }
  entry->setDigest(digest);
  if (!entry->isValid()) {
    qCDebug(zuFonts).noquote() << "[ZuFTFontDatabase::scanDirectories] no usable face:"
                               << entry->debugText();
    delete entry;
    return nullptr;
  }
  // Only entries that passed every check are stored; a file that failed is therefore opened again
  // by the next scan. The entry itself still goes to the caller, who owns it.
  if (p_cache)
    p_cache->store(*entry, p_info);
  return entry;
}
}  // namespace

ZuFTFontDatabase::ZuFTFontDatabase(FT_Library p_library, ZuProgressReportInterface* p_progress) {
  // Only the standard faces load here, so construction doesn't wait for a walk over font
  // directories.
  loadStandardFaces(p_library, p_progress);
}

ZuFTFontDatabase::~ZuFTFontDatabase() {
  // The two lists own the faces; the family maps hold the same pointers and are merely cleared, as
  // deleting through them too would free each face twice. Pointers returned by searches end their
  // life here.
  qDeleteAll(m_standardFaces);
  m_standardFaces.clear();
  m_standardFamilies.clear();
  qDeleteAll(m_fileFaces);
  m_fileFaces.clear();
  m_fileFamilies.clear();
}

void ZuFTFontDatabase::loadStandardFaces(FT_Library p_library,
                                         ZuProgressReportInterface* p_progress) {
  // Held over the whole load, because the font data come from ZuPDFLibrary. The directory scan
  // needs no such lock, as it works with a FreeType library of its own.
  const ZuEngineLock locker;
  // The loop counter becomes the face's standard index. styledFace calculates with these numbers,
  // so the order of the fonts is fixed: groups of four styles up to 11, then two single fonts.
  for (int index = 0; index < 14; ++index) {
    step(p_progress);
    const uchar* data = nullptr;
    qint64 size = 0;
    ZuPDFLibrary::standardFontProgram(ZuFTAdobeStdFontDBFace::standardFontName(index), &data,
                                      &size);
    auto* entry = new ZuFTAdobeStdFontDBFace(index, data, size);
    FT_Face face = nullptr;
    QByteArray digest;
    const int error = entry->openFace(p_library, &face, &digest);
    // One font that fails is skipped and the rest still load. The list can thus have gaps, and a
    // position in it is not a standard index.
    if (error || !face) {
      qWarning().noquote()
          << QStringLiteral(
                 "[ZuFTFontDatabase::loadStandardFaces] standard font %1 not loaded (%2)")
                 .arg(ZuFTAdobeStdFontDBFace::standardFontName(index))
                 .arg(error);
      if (face)
        FT_Done_Face(face);
      delete entry;
      continue;
    }
    entry->setDigest(digest);
    entry->readProperties(face);
    FT_Done_Face(face);
    if (entry->isValid())
      m_standardFaces.append(entry);
    else
      delete entry;
  }
  // One more step for the family map below. With the step at the head of each round this makes 14
  // + 1 = 15, also when fonts fail, so a progress total can be set beforehand.
  step(p_progress);
  for (ZuFTAdobeStdFontDBFace* face : qAsConst(m_standardFaces))
    m_standardFamilies[face->familyName()].append(face);
}

void ZuFTFontDatabase::fillFromDirectories(FT_Library p_library,
                                           const QStringList& p_directories,
                                           ZuProgressReportInterface* p_progress) {
  // Scans and adopts in one go on the calling thread. The null is the cancel flag, so this way of
  // filling can't be interrupted.
  adoptFileFaces(scanDirectories(p_library, p_directories, p_progress, nullptr));
}

QList<ZuFTFontDBFace*> ZuFTFontDatabase::scanDirectories(FT_Library p_library,
                                                         const QStringList& p_directories,
                                                         ZuProgressReportInterface* p_progress,
                                                         const std::atomic<bool>* p_cancel,
                                                         ZuFTFontFaceCache* p_cache) {
  // Works from its arguments alone and leaves the database untouched, so a scan can be made first
  // and its result given to adoptFileFaces afterwards. Until then the caller owns the faces.
  QList<ZuFTFontDBFace*> faces;
  for (const QString& directory : p_directories) {
    // Every entry is listed, unreadable ones and broken links too, so that each one that is
    // left out says why.
    const QFileInfoList entries = QDir(directory).entryInfoList(
        {QStringLiteral("*.*")}, QDir::Files | QDir::System, QDir::Name);
    // The "*.*" filter takes only names with a dot. Entries come sorted by name and subdirectories
    // are not entered; expandDirectories has listed those already. This order matters later,
    // because searches return the first of several equal faces.
    for (const QFileInfo& info : entries) {
      // Asked before each file, so a cancel waits for one font at most. The faces read so far are
      // returned and still need an owner; the list doesn't show that it is incomplete, only the
      // flag does.
      if (p_cancel && p_cancel->load())
        return faces;
      step(p_progress);
      const QString reason = unusableReason(info);
      if (!reason.isEmpty()) {
        qWarning().noquote() << QStringLiteral("[ZuFTFontDatabase::scanDirectories] skipped %1: %2")
                                    .arg(info.filePath(), reason);
        continue;
      }
      if (ZuFTFontDBFace* face = loadFileFace(p_library, info, p_cache))
        faces.append(face);
    }
  }
  return faces;
}

void ZuFTFontDatabase::needFileFaces() const {
  // m_inFillHook stops a hook that itself searches the database from calling itself without end;
  // such an inner search sees only what is adopted so far. If the hook returns without adopting
  // faces, m_filled stays false and the next search calls it again.
  if (m_filled || !m_fillHook || m_inFillHook)
    return;
  m_inFillHook = true;
  m_fillHook();
  m_inFillHook = false;
}

void ZuFTFontDatabase::adoptFileFaces(const QList<ZuFTFontDBFace*>& p_faces) {
  // Ownership passes to the database in either case. A second list is deleted rather than merged,
  // because the caches and earlier callers hold pointers into the first one.
  if (m_filled) {
    qDeleteAll(p_faces);
    return;
  }
  m_fileFaces = p_faces;
  for (ZuFTFontDBFace* face : qAsConst(m_fileFaces))
    m_fileFamilies[face->family()].append(face);
  // Set for an empty list too: a system without usable fonts counts as filled and isn't scanned
  // again by each search. From now on the searches may keep their results in caches.
  m_filled = true;
}

QList<ZuFTFontDatabase::DirectoryPair> ZuFTFontDatabase::systemDirectoryPairs() {
  QList<DirectoryPair> pairs;
  // A configuration of its own is loaded and destroyed, apart from fontconfig's current one. Its
  // directories get false, meaning no walk below them, since fontconfig already lists the
  // subdirectories it found. If loading fails, the two user folders below remain.
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
      while (FcChar8* dir = FcStrListNext(dirs))
        pairs.append({QFile::decodeName(reinterpret_cast<const char*>(dir)), false});
      FcStrListDone(dirs);
    }
    FcConfigDestroy(config);
  }
  const QString home = QDir::homePath();
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  // With the variable unset or empty and the home folder "/home/user", this gives
  // "/home/user/.local/share/fonts". Both user folders may be absent or listed by fontconfig
  // already; expandDirectories drops absent paths and repeats.
  const QString dataDir =
      dataHome.isEmpty() ? home + QStringLiteral("/.local/share") : QFile::decodeName(dataHome);
  pairs.append({QDir::cleanPath(dataDir + QStringLiteral("/fonts")), true});
  pairs.append({QDir::cleanPath(home + QStringLiteral("/.fonts")), true});
  return pairs;
}

QList<ZuFTFontDatabase::DirectoryPair> ZuFTFontDatabase::extraDirectoryPairs(
    const QString& p_setting) {
  QList<DirectoryPair> pairs;
  // Each entry is a path followed by one flag letter, and entries are divided by "|".
  // "/a/fontsR|/b/typeN" gives "/a/fonts" with its subdirectories and "/b/type" without. The last
  // character is cut off whatever it is, so an entry needs its flag, and an entry of only one
  // character is dropped.
  for (const QString& entry : p_setting.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    const QString directory = entry.left(entry.size() - 1);
    if (directory.isEmpty())
      continue;
    pairs.append({directory, entry.endsWith(QLatin1Char('R'))});
  }
  return pairs;
}

QStringList ZuFTFontDatabase::expandDirectories(const QList<DirectoryPair>& p_pairs) {
  QStringList result;
  QSet<QString> seen;
  // Keeps the first place of a path and ignores repeats, so the order of the pairs decides which
  // of several equal fonts is found first. Paths are compared as text: two spellings of one
  // directory count as two.
  auto add = [&](const QString& p_path) {
    if (seen.contains(p_path))
      return;
    seen.insert(p_path);
    result.append(p_path);
  };
  for (const DirectoryPair& pair : p_pairs) {
    if (!QFileInfo(pair.first).isDir())
      continue;
    add(pair.first);
    if (!pair.second)
      continue;
    // Links are not followed: a link back up the tree can't make the walk endless.
    QDirIterator it(pair.first, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // The iterator still lists a linked directory although it doesn't enter it, so it is left
      // out here. A start directory that is itself a link has been added above. Hidden
      // subdirectories don't appear, as the filter doesn't ask for them.
      if (it.fileInfo().isSymLink())
        continue;
      add(path);
    }
  }
  return result;
}

QStringList ZuFTFontDatabase::fontDirectories() {
  // The order is a ranking: system, user, the program's own folder, then the directories from the
  // settings. The scan keeps it, and searches that take the first match therefore prefer a system
  // font to an equal one further down.
  QList<DirectoryPair> pairs = systemDirectoryPairs();
  const QString programFonts = programFolder(QStringLiteral("font"));
  if (!programFonts.isEmpty())
    pairs.append({programFonts, true});
  if (ZuSettings* settings = ZuSettings::application())
    pairs.append(
        extraDirectoryPairs(settings->value(QStringLiteral("font/extra_font_dirs")).toString()));
  return expandDirectories(pairs);
}

const ZuFTFontDBFace* ZuFTFontDatabase::faceById(int p_index) const {
  // Compares the stored index instead of using the position, since fonts that didn't load leave
  // gaps in the list. An index out of range, or that of a font not loaded, gives null.
  for (const ZuFTAdobeStdFontDBFace* face : m_standardFaces) {
    if (face->standardIndex() == p_index)
      return face;
  }
  return nullptr;
}

const ZuFTFontDBFace* ZuFTFontDatabase::faceByKey(const QByteArray& p_key) const {
  if (p_key.isEmpty())
    return nullptr;
  // A key starts with one byte for its kind. A file key goes on with a 32-bit length and the UTF-8
  // PostScript name, then a length and the digest; a standard key with one byte for the index. The
  // name "Ab" without digest follows its kind byte as 00 00 00 02 41 62 00 00 00 00. Integers read
  // past the end come out as 0, so a key cut off before its name finds nothing.
  QDataStream stream(p_key);
  stream.setVersion(kKeyStreamVersion);
  qint8 kind = 0;
  stream >> kind;
  if (kind == ZuFTFontKeyKind::File) {
    // Asked for only here, so that a key of a standard face can be resolved without waiting for a
    // scan.
    needFileFaces();
    qint32 nameLength = 0;
    stream >> nameLength;
    QByteArray name;
    if (nameLength > 0) {
      name.resize(nameLength);
      const int read = stream.readRawData(name.data(), nameLength);
      name.resize(qMax(0, read));
    }
    qint32 digestLength = 0;
    stream >> digestLength;
    QByteArray digest;
    if (digestLength > 0) {
      digest.resize(digestLength);
      const int read = stream.readRawData(digest.data(), digestLength);
      digest.resize(qMax(0, read));
    }
    if (nameLength <= 0)
      return nullptr;
    const QString psName = QString::fromUtf8(name);
    // The digest picks the very file among several with the same name. If no face has it, for
    // example after the font was updated, the name alone decides, so a stored key still finds the
    // newer file.
    if (!digest.isEmpty()) {
      if (const ZuFTFontDBFace* face =
              faceByPostScriptNameAndDigest(psName, digest, Qt::CaseSensitive, false))
        return face;
      return faceByPostScriptName(psName, Qt::CaseSensitive, false);
    }
    for (const ZuFTFontDBFace* face : m_fileFaces) {
      if (face->postScriptName() == psName)
        return face;
    }
    return nullptr;
  }
  if (kind == ZuFTFontKeyKind::Standard) {
    qint8 index = 0;
    stream >> index;
    return faceById(index);
  }
  return nullptr;
}

const ZuFTFontDBFace* ZuFTFontDatabase::faceByFamily(const QString& p_family, int p_mode) const {
  needFileFaces();
  // Mode 1 looks up the exact spelling in the family map; the other modes walk the list and ignore
  // case. Either way the first face in scan order is returned, whatever its weight or slant.
  if (p_mode == 1) {
    const auto it = m_fileFamilies.constFind(p_family);
    return it == m_fileFamilies.constEnd() || it->isEmpty() ? nullptr : it->first();
  }
  for (const ZuFTFontDBFace* face : m_fileFaces) {
    if (face->family().compare(p_family, Qt::CaseInsensitive) == 0)
      return face;
  }
  return nullptr;
}

const ZuFTFontDBFace* ZuFTFontDatabase::faceByPostScriptName(const QString& p_name,
                                                             Qt::CaseSensitivity p_cs,
                                                             bool p_ignoreBlanks) const {
  needFileFaces();
  for (const ZuFTFontDBFace* face : m_fileFaces) {
    if (namesMatch(face->postScriptName(), p_name, p_cs, p_ignoreBlanks))
      return face;
  }
  return nullptr;
}

const ZuFTFontDBFace* ZuFTFontDatabase::faceByPostScriptNameAndDigest(const QString& p_name,
                                                                      const QByteArray& p_digest,
                                                                      Qt::CaseSensitivity p_cs,
                                                                      bool p_ignoreBlanks) const {
  needFileFaces();
  // The cheaper order: names are compared first, and digests only for faces whose name fits.
  for (const ZuFTFontDBFace* face : m_fileFaces) {
    if (namesMatch(face->postScriptName(), p_name, p_cs, p_ignoreBlanks) &&
        face->digest() == p_digest)
      return face;
  }
  return nullptr;
}

const ZuFTFontDBFace* ZuFTFontDatabase::faceByStyle(const StyleQuery& p_query) const {
  needFileFaces();
  QList<ZuFTFontDBFace*> candidates;
  const Qt::CaseSensitivity cs = p_query.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  switch (p_query.familyMode) {
    case 4:
      candidates = m_fileFaces;
      break;
    case 0:
      // The family map is keyed by exact spelling, so it can serve only the case-sensitive
      // question; the other one has to go through the list.
      if (p_query.caseSensitive) {
        candidates = m_fileFamilies.value(p_query.family);
      } else {
        for (ZuFTFontDBFace* face : m_fileFaces) {
          if (face->family().compare(p_query.family, Qt::CaseInsensitive) == 0)
            candidates.append(face);
        }
      }
      break;
    case 1:
    case 2:
    case 3:
      for (ZuFTFontDBFace* face : m_fileFaces) {
        const QString& family = face->family();
        const bool hit = p_query.familyMode == 1   ? family.contains(p_query.family, cs)
                         : p_query.familyMode == 2 ? family.startsWith(p_query.family, cs)
                                                   : family.endsWith(p_query.family, cs);
        if (!hit)
          candidates.append(face);
      }
      break;
    default:
      break;
  }
  const ZuFTFontDBFace* best = nullptr;
  int bestDistance = 0;
  for (const ZuFTFontDBFace* face : qAsConst(candidates)) {
    // With ignoreItalic at 0 the slant must fit exactly; any other value lets upright and italic
    // faces compete on weight alone.
    if (p_query.ignoreItalic == 0 && face->isItalic() != p_query.italic)
      continue;
    const int w = face->effectiveWeight();
    // Mode 0 wants the exact weight and may find none, mode 1 takes the nearest, and other modes
    // take the first candidate that passed the slant test.
    if (p_query.weightMode == 0) {
      if (w == p_query.weight)
        return face;
    } else if (p_query.weightMode == 1) {
      if (p_query.weight < 1 || p_query.weight > 1000)
        return nullptr;
      const int distance = std::abs(w - p_query.weight);
      // Asked for 600 with faces of 400 and 700, the distances are 200 and 100, so 700 wins. The
      // strict comparison keeps the earlier face on a tie: of 500 and 700, the one scanned first.
      if (!best || distance < bestDistance) {
        best = face;
        bestDistance = distance;
      }
    } else {
      return face;
    }
  }
  return best;
}

const ZuFTFontDBFace* ZuFTFontDatabase::styledFace(const ZuFTFontDBFace* p_face,
                                                   int p_style) const {
  if (!p_face)
    return nullptr;
  if (const auto* standard = p_face->asStandardFace()) {
    // Up to index 11 the fonts come in groups of four: regular, bold, bold italic, italic. The
    // style bits are 1 for bold and 2 for italic, so offsets 3 and 2 are swapped. Index 6 with
    // style 2 gives 6 / 4 * 4 + 3 = 7. Fonts 12 and 13 have no variants and answer only to style
    // 0.
    const int index = standard->standardIndex();
    int wanted = -1;
    if (p_style >= 0 && p_style <= 3) {
      if (index >= 0 && index < 12) {
        static const int kOffsets[] = {0, 1, 3, 2};
        wanted = index / 4 * 4 + kOffsets[p_style];
      } else if ((index == 12 || index == 13) && p_style == 0) {
        wanted = index;
      }
    }
    return wanted < 0 ? nullptr : faceById(wanted);
  }
  const auto it = m_fileFamilies.constFind(p_face->family());
  if (it == m_fileFamilies.constEnd())
    return nullptr;
  // A style outside 0 to 3 means regular for a file face, whereas a standard face gives null for
  // it.
  const int style = p_style >= 0 && p_style <= 3 ? p_style : 0;
  const bool wantItalic = style & 2;
  const bool wantBold = style & 1;
  const int target = wantBold ? 700 : 400;
  const ZuFTFontDBFace* best = nullptr;
  int bestDistance = 0;
  for (const ZuFTFontDBFace* face : *it) {
    // The slant is never compromised on: a family without an italic gives null for an italic
    // style, and the caller then decides what to do with the face it has.
    if (face->isItalic() != wantItalic)
      continue;
    const int distance = std::abs(face->effectiveWeight() - target);
    if (!best || distance < bestDistance) {
      best = face;
      bestDistance = distance;
    }
  }
  if (!best)
    return nullptr;
  // The nearest weight may still be on the wrong side. With only a 400 face and bold wanted, 400
  // is nearer regular, so null is returned instead of a face that isn't bold; a lone 900 face is
  // likewise refused as regular. At 550 the distances are equal and the face counts as bold.
  const int w = best->effectiveWeight();
  const bool nearerRegular = std::abs(w - 400) < std::abs(w - 700);
  if (wantBold == nearerRegular)
    return nullptr;
  return best;
}

QList<const ZuFTFontDBFace*> ZuFTFontDatabase::handwrittenFaces() const {
  QList<const ZuFTFontDBFace*> result;
  const QString folder = programFolder(QStringLiteral("font/handwritten"));
  if (folder.isEmpty())
    return result;
  QList<const ZuFTFontDBFace*> known;
  for (const ZuFTFontDBFace* face : m_fileFaces) {
    // The cast relies on m_fileFaces holding file faces only; standard faces are kept in a list of
    // their own.
    const auto* file = static_cast<const ZuFTFileFontDBFace*>(face);
    if (!file->path().startsWith(folder))
      continue;
    const QString& path = file->path();
    if (path.endsWith(QLatin1String("Alperton Pro.ttf")) ||
        path.endsWith(QLatin1String("Handmade Script Pro.ttf")) ||
        path.endsWith(QLatin1String("Ballantines Serial-Regular.ttf")))
      known.append(face);
    else
      result.append(face);
  }
  // The three named fonts lead the list and the others follow, each group in scan order.
  return known + result;
}

QString ZuFTFontDatabase::postScriptNameOfKey(const QByteArray& p_key) {
  if (p_key.isEmpty())
    return QString();
  // Reads the same layout as faceByKey but consults no database, so it can name a font that isn't
  // installed.
  QDataStream stream(p_key);
  stream.setVersion(kKeyStreamVersion);
  qint8 kind = 0;
  stream >> kind;
  if (kind == ZuFTFontKeyKind::Standard) {
    qint8 index = 0;
    stream >> index;
    return ZuFTAdobeStdFontDBFace::standardFontName(index);
  }
  if (kind != ZuFTFontKeyKind::File)
    return QString();
  qint32 nameLength = 0;
  stream >> nameLength;
  // A name can't be longer than the key that holds it. The test comes before the buffer is made,
  // so a damaged length doesn't lead to a huge allocation.
  if (nameLength <= 0 || nameLength > p_key.size())
    return QString();
  QByteArray name(nameLength, '\0');
  // readRawData returns -1 on failure and may deliver fewer bytes than asked for; the buffer
  // shrinks to what was really read, at least to 0.
  name.resize(qMax(0, stream.readRawData(name.data(), nameLength)));
  return QString::fromUtf8(name);
}

namespace {
// Families documents name most often, by design; compared without blanks and case, as the
// start of a name ("segoeui" also stands for "Segoe UI Semibold"). Monospaced and symbol
// families come first: "DejaVu Sans Mono" is no sans serif text face.
const char* const kMonoFamilies[] = {"consolas",       "couriernew",
                                     "courier",        "inconsolata",
                                     "lucidaconsole",  "lucidatypewriter",
                                     "liberationmono", "dejavusansmono",
                                     "nimbusmono",     "freemono",
                                     "sourcecodepro",  "menlo",
                                     "monaco",         "andalemono",
                                     "cascadia",       "firamono",
                                     "firacode",       "jetbrainsmono",
                                     "ubuntumono",     "notosansmono",
                                     "robotomono",     "ptmono",
                                     "texgyrecursor",  "lmmono",
                                     "letteregothic",  "ocr"};
// Entries here and in the other family lists have to be written the way compactName writes a name,
// in lower case without blanks or underscores, or they will not match.
const char* const kSymbolFamilies[] = {
    "symbol",  "wingdings",       "webdings", "zapfdingbats", "itczapfdingbats", "dingbats",
    "mtextra", "standardsymbols", "d050000l", "opensymbol",   "marlett",         "fontawesome"};
const char* const kSansFamilies[] = {
    "segoeui",       "calibri",      "arial",           "helvetica",     "verdana",
    "tahoma",        "trebuchet",    "candara",         "corbel",        "franklingothic",
    "gillsans",      "futura",       "frutiger",        "myriad",        "univers",
    "lucidasans",    "lucidagrande", "opensans",        "roboto",        "lato",
    "sourcesans",    "notosans",     "liberationsans",  "dejavusans",    "nimbussans",
    "urwgothic",     "carlito",      "freesans",        "centurygothic", "avantgarde",
    "itcavantgarde", "texgyreheros", "texgyreadventor", "lmsans",        "bahnschrift",
    "aptos",         "montserrat",   "ubuntu",          "cantarell",     "microsoftyahei",
    "yahei",         "simhei",       "mspgothic",       "msuigothic",    "yugothic",
    "meiryo",        "malgungothic", "wenquanyi",       "sourcehansans", "dotum",
    "gulim",         "optima",       "avenir",          "inter"};
const char* const kSerifFamilies[] = {"cambria",
                                      "timesnewroman",
                                      "times",
                                      "georgia",
                                      "garamond",
                                      "palatino",
                                      "palladio",
                                      "bookantiqua",
                                      "bookman",
                                      "centuryschoolbook",
                                      "newcenturyschlbk",
                                      "constantia",
                                      "baskerville",
                                      "caslon",
                                      "minion",
                                      "utopia",
                                      "charter",
                                      "liberationserif",
                                      "dejavuserif",
                                      "nimbusroman",
                                      "c059",
                                      "p052",
                                      "urwbookman",
                                      "caladea",
                                      "freeserif",
                                      "notoserif",
                                      "sourceserif",
                                      "msmincho",
                                      "mspmincho",
                                      "yumincho",
                                      "simsun",
                                      "nsimsun",
                                      "mingliu",
                                      "pmingliu",
                                      "batang",
                                      "gungsuh",
                                      "sylfaen",
                                      "bodoni",
                                      "didot",
                                      "cochin",
                                      "perpetua",
                                      "rockwell",
                                      "texgyretermes",
                                      "texgyrepagella",
                                      "texgyreschola",
                                      "texgyrebonum",
                                      "lmroman",
                                      "stix",
                                      "bitstreamcharter",
                                      "dejavumathtexgyre"};

bool startsWithAny(const QString& p_name, const char* const* p_list, size_t p_count) {
  // Inside one list the order is of no account, because only the fact of a match is returned. What
  // counts is the order in which designOfName asks the lists.
  for (size_t i = 0; i < p_count; ++i) {
    if (p_name.startsWith(QLatin1String(p_list[i])))
      return true;
  }
  return false;
}

QString compactName(const QString& p_name) {
  // "Source_Code Pro" becomes "sourcecodepro". Hyphens stay; familyOfName has cut the name at the
  // first one before it gets here from designOfName.
  QString name = p_name.toLower();
  name.remove(QLatin1Char(' '));
  name.remove(QLatin1Char('_'));
  return name;
}

// Letters of the scripts text is written in: a face with none of them is a symbol face
// (Standard Symbols has Greek letters, so Greek alone does not count).
bool hasTextLetters(FcCharSet* p_charset) {
  // No character set means nothing is known, and that is no reason to call the face a symbol face.
  // Otherwise one letter suffices, from Latin, Cyrillic, Hebrew, Arabic, Devanagari, Hiragana, Han
  // or Hangul.
  if (!p_charset)
    return true;
  for (FcChar32 c : {FcChar32('a'), FcChar32(0x0430), FcChar32(0x05D0), FcChar32(0x0627),
                     FcChar32(0x0905), FcChar32(0x3042), FcChar32(0x4E00), FcChar32(0xAC00)}) {
    if (FcCharSetHasChar(p_charset, c))
      return true;
  }
  return false;
}

// Whether the face of a font file draws its letters, digits and stops all of one width: a
// typewriter face whose few wider signs keep fontconfig from calling it monospaced (Latin
// Modern Mono). Read once per file.
bool lettersOfOneWidth(FcPattern* p_pattern) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(p_pattern, FC_FILE, 0, &file) != FcResultMatch || !file)
    return false;
  FcPatternGetInteger(p_pattern, FC_INDEX, 0, &index);
  static QHash<QPair<QByteArray, int>, bool> s_known;
  // The byte array copies the path, because the string belongs to the pattern and the key outlives
  // it in the static table. That table is shared by all databases. Failures are kept as false, so
  // an unreadable file isn't tried again.
  const QPair<QByteArray, int> key(QByteArray(reinterpret_cast<const char*>(file)), index);
  const auto known = s_known.constFind(key);
  if (known != s_known.constEnd())
    return known.value();
  bool same = false;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, key.first.constData(), index, &face) == 0) {
      // -1 stands for no width yet, so the first glyph sets the measure for the others. A
      // character the face lacks settles the matter as false.
      long width = -1;
      same = true;
      for (const char c : {'a', 'i', 'l', 'm', 'w', 'M', 'W', '0', '1', '.'}) {
        const FT_UInt glyph = FT_Get_Char_Index(face, FT_ULong(c));
        // Without scaling the advances are in font units, so rounding to pixels can't make
        // different widths look equal.
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
          same = false;
          break;
        }
        const long advance = face->glyph->metrics.horiAdvance;
        if (width >= 0 && advance != width) {
          same = false;
          break;
        }
        width = advance;
      }
      FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
  }
  s_known.insert(key, same);
  return same;
}

// The design of a face fontconfig lists: its spacing, its letters, its family's name.
int designOfPattern(FcPattern* p_pattern) {
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(p_pattern, FC_CHARSET, 0, &charset) == FcResultMatch &&
      !hasTextLetters(charset))
    return ZuFTFontDatabase::SymbolDesign;
  // Asked after the letters, so that a symbol font with even spacing remains a symbol font.
  // FC_MONO is the lower bound: fontconfig's character cell fonts lie above it and count too,
  // while its dual-width fonts lie below.
  int spacing = FC_PROPORTIONAL;
  if (FcPatternGetInteger(p_pattern, FC_SPACING, 0, &spacing) == FcResultMatch &&
      spacing >= FC_MONO)
    return ZuFTFontDatabase::MonoDesign;
  FcChar8* family = nullptr;
  if (FcPatternGetString(p_pattern, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    // The name is the last resort, as neither letters nor spacing tell serif from sans serif. If
    // it says monospaced, the glyph widths have to confirm it; otherwise the design stays unknown.
    const int design =
        ZuFTFontDatabase::designOfName(QString::fromUtf8(reinterpret_cast<const char*>(family)));
    // A proportional face is no monospaced one whatever its name says.
    if (design != ZuFTFontDatabase::MonoDesign || lettersOfOneWidth(p_pattern))
      return design;
  }
  return ZuFTFontDatabase::UnknownDesign;
}

bool designsAgree(int p_wanted, int p_face) {
  // A symbol face draws no text, and a text face none of a symbol font's signs.
  if (p_face == ZuFTFontDatabase::SymbolDesign || p_wanted == ZuFTFontDatabase::SymbolDesign)
    return p_wanted == p_face;
  if (p_wanted == ZuFTFontDatabase::UnknownDesign)
    return true;
  // Monospaced is told by the spacing fontconfig reads from the face, so a face not known
  // monospaced is proportional; serif and sans serif only by the family's name, and a face of
  // a name that tells neither may be either.
  if (p_wanted == ZuFTFontDatabase::MonoDesign || p_face == ZuFTFontDatabase::MonoDesign)
    return p_wanted == p_face;
  // Someone who wants a serif face accepts a serif one or one of unknown design, but not a sans
  // serif one. A monospaced wish has been settled above and refuses unknown designs.
  return p_face == ZuFTFontDatabase::UnknownDesign || p_face == p_wanted;
}
}  // namespace

namespace {
// The Computer Modern fonts by the letters between "CM" and the design size, longest first:
// the Latin Modern family that redraws each ("%1" the size), its design, weight and slant.
// The math fonts (symbols, extensions, their bold) are drawn from a math face.
struct TeXFont {
  // Compared as a whole with the letters of the name, so "BX" doesn't answer for "BXTI".
  const char* letters;
  // Without a "%1" the family has no sizes, and traitsOfName adds it as it stands.
  const char* family;
  int design;
  int bold;
  int italic;
};
const TeXFont kTeXFonts[] = {
    {"BXSL", "LM Roman Slanted %1", ZuFTFontDatabase::SerifDesign, 1, 1},
    {"BXTI", "LM Roman %1", ZuFTFontDatabase::SerifDesign, 1, 1},
    {"BX", "LM Roman %1", ZuFTFontDatabase::SerifDesign, 1, 0},
    {"SLTT", "LM Mono Slanted %1", ZuFTFontDatabase::MonoDesign, 0, 1},
    {"ITT", "LM Mono %1", ZuFTFontDatabase::MonoDesign, 0, 1},
    {"TCSC", "LM Mono Caps %1", ZuFTFontDatabase::MonoDesign, 0, 0},
    {"TT", "LM Mono %1", ZuFTFontDatabase::MonoDesign, 0, 0},
    {"SSBX", "LM Sans %1", ZuFTFontDatabase::SansDesign, 1, 0},
    {"SSDC", "LM Sans Demi Cond %1", ZuFTFontDatabase::SansDesign, 1, 0},
    {"SSQI", "LM Sans Quot %1", ZuFTFontDatabase::SansDesign, 0, 1},
    {"SSQ", "LM Sans Quot %1", ZuFTFontDatabase::SansDesign, 0, 0},
    {"SSI", "LM Sans %1", ZuFTFontDatabase::SansDesign, 0, 1},
    {"SS", "LM Sans %1", ZuFTFontDatabase::SansDesign, 0, 0},
    {"CSC", "LM Roman Caps %1", ZuFTFontDatabase::SerifDesign, 0, 0},
    {"DUNH", "LM Roman Dunhill %1", ZuFTFontDatabase::SerifDesign, 0, 0},
    {"SL", "LM Roman Slanted %1", ZuFTFontDatabase::SerifDesign, 0, 1},
    {"TI", "LM Roman %1", ZuFTFontDatabase::SerifDesign, 0, 1},
    {"MIB", "LM Roman %1", ZuFTFontDatabase::SerifDesign, 1, 1},
    {"MI", "LM Roman %1", ZuFTFontDatabase::SerifDesign, 0, 1},
    {"BSY", "Latin Modern Math", ZuFTFontDatabase::UnknownDesign, 1, 0},
    {"SY", "Latin Modern Math", ZuFTFontDatabase::UnknownDesign, 0, 0},
    {"EX", "Latin Modern Math", ZuFTFontDatabase::UnknownDesign, 0, 0},
    {"U", "LM Roman Unslanted %1", ZuFTFontDatabase::SerifDesign, 0, 0},
    // CMB is the bold of CMR's width, which Latin Modern calls its demi.
    {"B", "LM Roman Demi %1", ZuFTFontDatabase::SerifDesign, 1, 0},
    {"R", "LM Roman %1", ZuFTFontDatabase::SerifDesign, 0, 0},
};

// URW's fonts before their renaming (the names of the gsfonts files), by the start of their
// PostScript names: the family fontconfig's own aliases know them by, and their design.
struct URWFont {
  // Written like the result of compactName and without the style after the hyphen:
  // "NimbusRomNo9L-Regu" is compared as "nimbusromno9l".
  const char* prefix;
  const char* family;
  int design;
};
const URWFont kURWFonts[] = {
    {"nimbusromno9l", "Nimbus Roman No9 L", ZuFTFontDatabase::SerifDesign},
    {"nimbussanl", "Nimbus Sans L", ZuFTFontDatabase::SansDesign},
    {"nimbusmonl", "Nimbus Mono L", ZuFTFontDatabase::MonoDesign},
    {"urwgothicl", "URW Gothic L", ZuFTFontDatabase::SansDesign},
    {"urwbookmanl", "URW Bookman L", ZuFTFontDatabase::SerifDesign},
    {"centuryschl", "Century Schoolbook L", ZuFTFontDatabase::SerifDesign},
    {"urwpalladiol", "URW Palladio L", ZuFTFontDatabase::SerifDesign},
    {"urwchanceryl", "URW Chancery L", ZuFTFontDatabase::UnknownDesign},
    {"standardsyml", "Standard Symbols L", ZuFTFontDatabase::SymbolDesign},
};

// Latin Modern's PostScript names ("LMRomanDemi10-Regular") by the parts of their families
// ("LM Roman Demi 10").
const char* const kLatinModernParts[][2] = {
    {"DemiCond", " Demi Cond"}, {"PropLt", " Prop Light"}, {"LtCond", " Light Cond"},
    {"Slant", " Slanted"},      {"Unsl", " Unslanted"},    {"Dunh", " Dunhill"},
    {"Demi", " Demi"},          {"Caps", " Caps"},         {"Prop", " Prop"},
    {"Quot", " Quot"},          {"Lt", " Light"}};
}  // namespace

ZuFTFontDatabase::NameTraits ZuFTFontDatabase::traitsOfName(const QString& p_name) {
  // An empty family list in the result means that the name belongs to none of the known namings.
  // designOfName and nearestFace use that to decide whether the design and style given here count
  // for more than general rules.
  NameTraits traits;
  // Takes what follows the last "+", so "ABCDEF+CMR10" becomes "CMR10". The style is read before
  // the next line cuts it off; for "NimbusSanL-ReguCond" it is "regucond".
  QString name = p_name.trimmed().section(QLatin1Char('+'), -1);
  const QString style = name.section(QLatin1Char('-'), 1).toLower();
  name = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char(','), 0, 0);

  static const QRegularExpression texName(QStringLiteral("^CM([A-Z]+)(\\d+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch tex = texName.match(name);
  if (tex.hasMatch()) {
    const QString letters = tex.captured(1).toUpper();
    for (const TeXFont& font : kTeXFonts) {
      if (letters != QLatin1String(font.letters))
        continue;
      const QString family = QLatin1String(font.family);
      if (family.contains(QLatin1String("%1"))) {
        // The families are listed in the order they should be tried. "CMBX12" gives "LM Roman 12",
        // "LM Roman 10", "Latin Modern Roman" and finally "CMU Serif", with a serif design, bold
        // and upright.
        traits.families << family.arg(tex.captured(2));
        // Latin Modern has few sizes of most designs: the 10-point one, then the family.
        if (tex.captured(2) != QLatin1String("10"))
          traits.families << family.arg(10);
        const QString whole = QString(family).remove(QStringLiteral(" %1"));
        traits.families << QString(whole).replace(QLatin1String("LM "),
                                                  QLatin1String("Latin Modern "));
      } else {
        traits.families << family;
      }
      // The Computer Modern Unicode fonts, and for the math fonts a math face of the system.
      static const char* const kCMU[] = {nullptr, "CMU Serif", "CMU Sans Serif",
                                         "CMU Typewriter Text"};
      // The design is the index into the table, so the values for serif, sans serif and monospaced
      // have to stay at 1, 2 and 3. nearestFace depends on the same numbering.
      if (font.design >= SerifDesign && font.design <= MonoDesign)
        traits.families << QLatin1String(kCMU[font.design]);
      else
        traits.families << QStringLiteral("DejaVu Math TeX Gyre");
      traits.design = font.design;
      traits.bold = font.bold;
      traits.italic = font.italic;
      return traits;
    }
    // A name of this form with letters the table lacks ends here with empty traits; the Latin
    // Modern and URW rules can't fit it.
    return traits;
  }

  static const QRegularExpression lmName(QStringLiteral("^LM(Roman|Sans|Mono)([A-Za-z]*)(\\d+)$"));
  const QRegularExpressionMatch lm = lmName.match(name);
  if (lm.hasMatch()) {
    QString family = QStringLiteral("LM ") + lm.captured(1);
    QString rest = lm.captured(2);
    while (!rest.isEmpty()) {
      bool known = false;
      // The first part that fits is taken, so longer ones have to stand before their beginnings:
      // "DemiCond" before "Demi", "LtCond" before "Lt", "PropLt" before "Prop". "LMRomanDemi10"
      // leaves "Demi" here and ends as "LM Roman Demi 10".
      for (const auto& part : kLatinModernParts) {
        if (rest.startsWith(QLatin1String(part[0]))) {
          family += QLatin1String(part[1]);
          rest = rest.mid(int(qstrlen(part[0])));
          known = true;
          break;
        }
      }
      // A rest that no part fits is dropped, and the family is built from what was recognised.
      // Without this exit the loop would never end, because rest no longer shrinks.
      if (!known)
        break;
    }
    traits.families << family + QLatin1Char(' ') + lm.captured(3);
    traits.families << QString(family).replace(QLatin1String("LM "),
                                               QLatin1String("Latin Modern "));
    traits.design = lm.captured(1) == QLatin1String("Roman")  ? SerifDesign
                    : lm.captured(1) == QLatin1String("Sans") ? SansDesign
                                                              : MonoDesign;
  } else {
    const QString compact = compactName(name);
    for (const URWFont& font : kURWFonts) {
      if (!compact.startsWith(QLatin1String(font.prefix)))
        continue;
      traits.families << QLatin1String(font.family);
      // "NimbusSanL-ReguCond": the narrow cut has a family of its own.
      if (style.contains(QLatin1String("cond")) && font.design == SansDesign)
        traits.families.prepend(QStringLiteral("Nimbus Sans Narrow"));
      traits.design = font.design;
      break;
    }
    // Ordinary names leave before their style is read, so the bold and italic traits stay at their
    // defaults; nearestFace looks for the usual words in such names itself.
    if (traits.families.isEmpty())
      return traits;
  }
  // The styles of both namings: URW's "Regu", "Medi" (Times' bold), "Demi", "Ligh", "Book",
  // "Roma", "Ital", "Obli"; Latin Modern's "Regular", "Bold", "Italic", "Oblique".
  if (!style.isEmpty()) {
    // "NimbusRomNo9L-MediItal" has the style "mediital", which contains "medi" and "ital", so both
    // traits become 1. A style with none of these words sets them to 0, while a name without style
    // part leaves them as they were.
    traits.bold = style.contains(QLatin1String("bold")) || style.contains(QLatin1String("medi")) ||
                          style.contains(QLatin1String("demi"))
                      ? 1
                      : 0;
    traits.italic =
        style.contains(QLatin1String("ital")) || style.contains(QLatin1String("obli")) ? 1 : 0;
  }
  return traits;
}

int ZuFTFontDatabase::designOfName(const QString& p_name) {
  const QString name = compactName(familyOfName(p_name));
  if (name.isEmpty())
    return UnknownDesign;
  // The special namings are asked before the general lists, because their design comes from a
  // table and not from a guess at the beginning or a word of the name.
  const NameTraits traits = traitsOfName(p_name);
  if (!traits.families.isEmpty())
    return traits.design;
  if (startsWithAny(name, kMonoFamilies, sizeof(kMonoFamilies) / sizeof(*kMonoFamilies)))
    return MonoDesign;
  if (startsWithAny(name, kSymbolFamilies, sizeof(kSymbolFamilies) / sizeof(*kSymbolFamilies)))
    return SymbolDesign;
  if (startsWithAny(name, kSansFamilies, sizeof(kSansFamilies) / sizeof(*kSansFamilies)))
    return SansDesign;
  if (startsWithAny(name, kSerifFamilies, sizeof(kSerifFamilies) / sizeof(*kSerifFamilies)))
    return SerifDesign;
  // A family of no known name by the words of its name.
  for (const char* word : {"mono", "typewriter", "console", "code"}) {
    if (name.contains(QLatin1String(word)))
      return MonoDesign;
  }
  for (const char* word : {"symbol", "dingbat", "wingding", "ornament"}) {
    if (name.contains(QLatin1String(word)))
      return SymbolDesign;
  }
  // The word groups are tried in order, and the order carries meaning: "sans" is looked for before
  // "serif", so "MS Sans Serif" becomes sans serif, and "mono" before both, so an unlisted "...
  // Sans Mono" is monospaced.
  for (const char* word : {"sans", "gothic", "grotesk", "grotesque", "hei"}) {
    if (name.contains(QLatin1String(word)))
      return SansDesign;
  }
  for (const char* word : {"serif", "roman", "mincho", "song", "ming", "antiqua", "book"}) {
    if (name.contains(QLatin1String(word)))
      return SerifDesign;
  }
  return UnknownDesign;
}

QString ZuFTFontDatabase::familyOfName(const QString& p_name) {
  QString name = p_name.trimmed();
  // Only six capitals before the "+" count as the tag of an embedded subset: "ABCDEF+ArialMT"
  // loses it, while a "+" that is really part of a name stays.
  if (name.size() >= 7 && name.at(6) == QLatin1Char('+')) {
    bool tag = true;
    for (int i = 0; i < 6; ++i)
      tag = tag && name.at(i) >= QLatin1Char('A') && name.at(i) <= QLatin1Char('Z');
    if (tag)
      name = name.mid(7);
  }
  name = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char(','), 0, 0);
  // "ArialMT", "TimesNewRomanPSMT", "TimesNewRomanPS": the maker's endings are no part of
  // the family fontconfig knows.
  for (const char* ending : {"PSMT", "MT", "PS"}) {
    // The ending goes only after a lower-case letter and if at least three characters remain.
    // "ArialMT" has an "l" before "MT" and becomes "Arial"; "Nimbus Mono PS" has a blank before
    // "PS" and stays whole.
    if (name.size() > int(qstrlen(ending)) + 2 && name.endsWith(QLatin1String(ending)) &&
        name.at(name.size() - int(qstrlen(ending)) - 1).isLower()) {
      name.chop(int(qstrlen(ending)));
      break;
    }
  }
  return name;
}

const ZuFTFontDBFace* ZuFTFontDatabase::faceOfFile(const QString& p_path) const {
  // The first face of each file in scan order, by the file's canonical path: looked up once
  // for all the matches (typed text asks for one per character a face lacks).
  if (m_facesByPath.isEmpty()) {
    // Built at the first question after the faces were adopted. Asking the file system for each
    // path is slow, and nearestFace calls this for every font in fontconfig's sorted list.
    for (const ZuFTFontDBFace* face : m_fileFaces) {
      // Canonical paths have links and ".." resolved, so a font reached through a linked directory
      // in the scan still meets the path fontconfig reports for it.
      const QString own =
          QFileInfo(static_cast<const ZuFTFileFontDBFace*>(face)->path()).canonicalFilePath();
      if (!m_facesByPath.contains(own))
        m_facesByPath.insert(own, face);
    }
  }
  // Null for a file that fontconfig knows but the scan didn't adopt; callers then go on to another
  // candidate or to the family name.
  return m_facesByPath.value(QFileInfo(p_path).canonicalFilePath(), nullptr);
}

int ZuFTFontDatabase::designOfFace(const ZuFTFontDBFace* p_face) const {
  if (!p_face)
    return UnknownDesign;
  if (const auto* standard = p_face->asStandardFace())
    return designOfName(standard->familyName());
  // Keyed by the face's address. That holds because adopted faces are deleted only together with
  // the database, so an address isn't reused for another face.
  const auto known = m_faceDesigns.constFind(p_face);
  if (known != m_faceDesigns.constEnd())
    return known.value();
  // The name gives the answer only if fontconfig can't read the file. When it can, its pattern
  // replaces this guess, even by an unknown design.
  int design = designOfName(p_face->family());
  const QByteArray file = static_cast<const ZuFTFileFontDBFace*>(p_face)->path().toUtf8();
  int count = 0;
  if (FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.constData()),
                                           p_face->faceIndex(), nullptr, &count)) {
    design = designOfPattern(pattern);
    FcPatternDestroy(pattern);
  }
  m_faceDesigns.insert(p_face, design);
  return design;
}

const ZuFTFontDBFace* ZuFTFontDatabase::nearestFace(const QString& p_postScriptName,
                                                    bool p_bold,
                                                    bool p_italic,
                                                    int p_design,
                                                    const QString& p_characters,
                                                    QString* p_missing) const {
  needFileFaces();
  if (p_missing)
    p_missing->clear();
  // The style the name carries counts too ("…-Bold" with a regular weight is bold).
  const QString lower = p_postScriptName.toLower();
  const NameTraits traits = traitsOfName(p_postScriptName);
  // Any one source is enough: the caller's flag, the traits or a plain word in the name. The name
  // can therefore add a style but not take away one the caller asked for.
  const bool bold = p_bold || traits.bold == 1 || lower.contains(QLatin1String("bold"));
  const bool italic = p_italic || traits.italic == 1 || lower.contains(QLatin1String("italic")) ||
                      lower.contains(QLatin1String("oblique"));
  // The same bits as in styledFace, which gets this value at the end: bold italic is 1 + 2 = 3.
  const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
  // A design given by the caller outranks the one guessed from the name.
  const int design = p_design != UnknownDesign ? p_design : designOfName(p_postScriptName);

  // The characters the face must have: those asked for, else the letters any text face has.
  QVector<uint> needed;
  // A symbol font is not asked for letters, since it may have none; any other design without given
  // characters has to cover at least these four.
  const QString characters = !p_characters.isEmpty()  ? p_characters
                             : design == SymbolDesign ? QString()
                                                      : QStringLiteral("AZaz");
  // toUcs4 joins surrogate pairs, so a character beyond U+FFFF counts once. Controls, blanks, soft
  // hyphens and the spaces and invisible marks from U+2000 to U+200F are no reason to reject a
  // face, and repeats are dropped: "A b A" needs only A and b.
  for (const uint c : characters.toUcs4()) {
    if (c > 0x20 && c != 0xA0 && c != 0xAD && !(c >= 0x2000 && c <= 0x200F) && !needed.contains(c))
      needed.append(c);
  }

  FcPattern* pattern = FcPatternCreate();
  FcCharSet* charset = FcCharSetCreate();
  if (!pattern || !charset) {
    if (pattern)
      FcPatternDestroy(pattern);
    if (charset)
      FcCharSetDestroy(charset);
    return nullptr;
  }
  // Fontconfig compares families without blanks and case, so "SegoeUI" finds "Segoe UI" and
  // its metric aliases ("Calibri" finds Carlito); a name no installed family has falls back to
  // the generic family of its design, not to fontconfig's default face.
  const QString family = familyOfName(p_postScriptName);
  // TeX's and URW's older names by the families that stand for them ("CMR10" is "LM Roman
  // 10", "NimbusRomNo9L" the "Nimbus Roman No9 L" fontconfig's aliases turn into Nimbus Roman).
  for (const QString& known : traits.families)
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(known.toUtf8().constData()));
  // The name with the maker's ending first: "Nimbus Mono PS" is a family of its own.
  const QString whole = p_postScriptName.section(QLatin1Char('+'), -1)
                            .section(QLatin1Char('-'), 0, 0)
                            .section(QLatin1Char(','), 0, 0);
  // Families added earlier are preferred. "TimesNewRomanPS-BoldMT" asks first for
  // "TimesNewRomanPS", then for "TimesNewRoman" from familyOfName, and at last for the generic
  // "serif".
  if (!whole.isEmpty() && whole != family)
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(whole.toUtf8().constData()));
  // The UTF-8 bytes are a temporary that lasts to the end of the statement; that is enough,
  // because fontconfig copies the strings added to a pattern.
  if (!family.isEmpty())
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
  static const char* const kDesignFamilies[] = {nullptr, "serif", "sans-serif", "monospace"};
  if (design >= SerifDesign && design <= MonoDesign)
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(kDesignFamilies[design]));
  // Asked for monospaced, fontconfig puts its generic monospaced family first: not for a name
  // whose family is known.
  if (design == MonoDesign && traits.families.isEmpty())
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  for (const uint c : qAsConst(needed))
    FcCharSetAddChar(charset, c);
  // An empty set isn't added, so a symbol font is ranked without regard to characters.
  if (!needed.isEmpty())
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  // The pattern keeps its own hold on the set, so this releases only the local one.
  FcCharSetDestroy(charset);
  // Fontconfig expects both substitutions before a match or a sort: the first applies the
  // configured aliases, the second fills in the properties still open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  const ZuFTFontDBFace* found = nullptr;
  const ZuFTFontDBFace* partial = nullptr;
  QString partialMissing;
  int partialCount = 0;
  FcResult result = FcResultNoMatch;
  // FcFalse turns trimming off. With it on, fontconfig would leave out fonts that add no
  // characters to those before them, and a face of the right design could vanish from the list.
  if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
    for (int i = 0; i < sorted->nfont && !found; ++i) {
      FcPattern* candidate = sorted->fonts[i];
      FcChar8* file = nullptr;
      if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch || !file)
        continue;
      // The patterns and their strings belong to the set destroyed below; the face belongs to the
      // database, so it can be kept and returned.
      const ZuFTFontDBFace* face =
          faceOfFile(QString::fromUtf8(reinterpret_cast<const char*>(file)));
      if (!face || !designsAgree(design, designOfPattern(candidate)))
        continue;
      FcCharSet* own = nullptr;
      const bool hasCharset =
          FcPatternGetCharSet(candidate, FC_CHARSET, 0, &own) == FcResultMatch && own;
      QString missing;
      int missingCount = 0;
      for (const uint c : qAsConst(needed)) {
        // A font that reports no character set is taken to have every character, so it isn't
        // passed over for lack of information.
        if (hasCharset && !FcCharSetHasChar(own, c)) {
          missing += QString::fromUcs4(&c, 1);
          ++missingCount;
        }
      }
      if (missingCount == 0) {
        found = face;
      } else if (!partial || missingCount < partialCount) {
        partial = face;
        partialMissing = missing;
        partialCount = missingCount;
      }
    }
    FcFontSetDestroy(sorted);
  }
  FcPatternDestroy(pattern);
  if (!found && partial) {
    // No face of the design has them all: the nearest that has most of them, and the caller
    // tells the user which characters it lacks.
    found = partial;
    if (p_missing)
      *p_missing = partialMissing;
  }
  // The face fontconfig found keeps its place when it is of the style already: a family of
  // many design sizes ("Latin Modern Roman") has one bold face of each.
  if (found && (found->isItalic() != italic || (found->effectiveWeight() >= 600) != bold)) {
    // Weights from 600 count as bold here. If the family has no face of the wanted style,
    // styledFace gives null and the face found is returned with the wrong style rather than none.
    if (const ZuFTFontDBFace* styled = styledFace(found, style))
      return styled;
  }
  return found;
}

const ZuFTFontDBFace* ZuFTFontDatabase::standInFor(const QString& p_postScriptName,
                                                   bool p_bold,
                                                   bool p_italic) const {
  const int style = (p_bold ? 1 : 0) | (p_italic ? 2 : 0);
  // Of the style asked for and of the one the name carries ("NimbusRomNo9L-Medi" is bold).
  const ZuFTFontDBFace* found = nearestFace(p_postScriptName, p_bold, p_italic, 0);
  if (found)
    return found;
  // The last resort needs no installed font. The table follows the style bits, so italic (2) is
  // face 7 and bold italic (3) face 6, as in styledFace. Null remains possible if that standard
  // face didn't load.
  static const int kHelvetica[] = {4, 5, 7, 6};
  return faceById(kHelvetica[style]);
}

const ZuFTFontDBFace* ZuFTFontDatabase::matchedFace(FcPattern* p_pattern, uint p_codePoint) const {
  // Takes over p_pattern and destroys it on every path, so callers mustn't use or destroy it
  // afterwards.
  const ZuFTFontDBFace* found = nullptr;
  FcConfigSubstitute(nullptr, p_pattern, FcMatchPattern);
  FcDefaultSubstitute(p_pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, p_pattern, &result)) {
    FcCharSet* charset = nullptr;
    // Fontconfig returns its nearest font even if that one lacks the character, so this has to be
    // checked. Code point 0 means that no character is required.
    const bool hasCharacter =
        p_codePoint == 0 || (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                             charset && FcCharSetHasChar(charset, p_codePoint));
    FcChar8* file = nullptr;
    if (hasCharacter && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      found = faceOfFile(QString::fromUtf8(reinterpret_cast<const char*>(file)));
    }
    // If the matched file isn't among the adopted ones, a face of the same family, compared
    // without case, may still serve.
    FcChar8* matchedFamily = nullptr;
    if (!found && hasCharacter &&
        FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch && matchedFamily)
      found = faceByFamily(QString::fromUtf8(reinterpret_cast<const char*>(matchedFamily)), 0);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(p_pattern);
  return found;
}

const ZuFTFontDBFace* ZuFTFontDatabase::familyMatch(const QString& p_family) const {
  needFileFaces();
  if (p_family.isEmpty())
    return nullptr;
  // constFind tells a stored null from an absent entry, so a family without a match is looked up
  // in fontconfig only once.
  const auto known = m_familyMatches.constFind(p_family);
  if (known != m_familyMatches.constEnd())
    return known.value();
  const ZuFTFontDBFace* found = nullptr;
  if (FcPattern* pattern = FcPatternCreate()) {
    FcPatternAddString(pattern, FC_FAMILY,
                       reinterpret_cast<const FcChar8*>(p_family.toUtf8().constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    found = matchedFace(pattern, 0);
  }
  // The match may be a bold or italic member of the family; its regular upright face is preferred
  // if there is one.
  if (found && styledFace(found, 0))
    found = styledFace(found, 0);
  // Before the file faces are adopted a result may be null or poor merely because they are
  // lacking, so it isn't kept.
  if (m_filled)
    m_familyMatches.insert(p_family, found);
  return found;
}

const ZuFTFontDBFace* ZuFTFontDatabase::languageFace() const {
  needFileFaces();
  // Null doubles as the sign that nothing is stored yet, so a search that ended without any face
  // is repeated next time.
  if (m_languageFace)
    return m_languageFace;
  const ZuFTFontDBFace* found = nullptr;
  if (FcPattern* pattern = FcPatternCreate()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    const QByteArray language = QLocale::system().bcp47Name().toLatin1();
    // The system language steers fontconfig to a sans serif face that covers its script. An empty
    // name or "C" says nothing about a language and is left out.
    if (!language.isEmpty() && language != "C")
      FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    found = matchedFace(pattern, 0);
  }
  if (found)
    found = styledFace(found, 0) ? styledFace(found, 0) : found;
  else
    found = faceById(4);
  if (m_filled)
    m_languageFace = found;
  return found;
}

const ZuFTFontDBFace* ZuFTFontDatabase::faceWithCharacter(uint p_codePoint,
                                                          const ZuFTFontDBFace* p_like) const {
  needFileFaces();
  // The answer depends on the face to resemble as well as on the character, so both form the key;
  // a null p_like is a key of its own. Typed text may ask again for each character, which the
  // stored result makes cheap.
  const QPair<const ZuFTFontDBFace*, uint> key(p_like, p_codePoint);
  const auto known = m_characterFaces.constFind(key);
  if (known != m_characterFaces.constEnd())
    return known.value();
  const ZuFTFontDBFace* found = nullptr;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* charset = FcCharSetCreate();
  if (pattern && charset) {
    FcCharSetAddChar(charset, p_codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    if (p_like && !p_like->family().isEmpty())
      FcPatternAddString(pattern, FC_FAMILY,
                         reinterpret_cast<const FcChar8*>(p_like->family().toUtf8().constData()));
    // The substitute follows the weight and slant of p_like, with the same bold limit of 600 as in
    // nearestFace. Without p_like a regular upright face is asked for.
    const bool bold = p_like && p_like->effectiveWeight() >= 600;
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT,
                        p_like && p_like->isItalic() ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    found = matchedFace(pattern, p_codePoint);
    // matchedFace has destroyed the pattern. Clearing the pointer keeps the cleanup below from
    // freeing it again; that cleanup is for the case where only one of the two objects could be
    // created.
    pattern = nullptr;
  }
  if (pattern)
    FcPatternDestroy(pattern);
  if (charset)
    FcCharSetDestroy(charset);
  // A null is stored too, so a character that no adopted face can supply costs one fontconfig
  // query per p_like and not one per use.
  if (m_filled)
    m_characterFaces.insert(key, found);
  return found;
}
