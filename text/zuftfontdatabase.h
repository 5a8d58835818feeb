#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

#include "text/zuftfontdbface.h"

class ZuFTFontFaceCache;
class ZuProgressReportInterface;
struct _FcPattern;

// Every face text boxes, stamps, signatures, the table of contents and the font choosers may
// use: the 14 standard faces from the engine's built-in font programs and the first face of
// every usable font file of the font directories. The standard faces are there from the
// construction on; the file faces come in one step when the directories have been scanned
// (the font library scans them on a worker thread). Entries are never removed, so pointers
// stay valid for the life of the database.
class ZuFTFontDatabase {
 public:
  struct StyleQuery {
    int familyMode = 4;  // 0 equal, 1 not containing, 2 not beginning, 3 not ending, 4 any
    QString family;
    bool caseSensitive = true;
    int weightMode = 2;  // 0 equal, 1 nearest, else any
    int weight = -1;
    int ignoreItalic = 1;
    bool italic = false;
  };

  // A directory to scan and whether the directories below it are scanned too.
  using DirectoryPair = QPair<QString, bool>;

  // The standard faces, opened with p_library under the engine lock. The file faces follow
  // with scanDirectories() and adoptFileFaces(), or at once with fillFromDirectories().
  ZuFTFontDatabase(FT_Library p_library, ZuProgressReportInterface* p_progress);
  ~ZuFTFontDatabase();
  ZuFTFontDatabase(const ZuFTFontDatabase&) = delete;
  ZuFTFontDatabase& operator=(const ZuFTFontDatabase&) = delete;

  // Scans the directories on the calling thread and adopts the result.
  void fillFromDirectories(FT_Library p_library,
                           const QStringList& p_directories,
                           ZuProgressReportInterface* p_progress);
  // The file faces of the directories, in scan order, opened with p_library (each face closed
  // again at once). Every file that gives no usable face is skipped with a log line; nothing
  // stops the scan. Safe on any thread with a library of its own; p_cancel ends it early.
  // With a cache, files it knows unchanged are not read, and the files read are kept in it.
  static QList<ZuFTFontDBFace*> scanDirectories(FT_Library p_library,
                                                const QStringList& p_directories,
                                                ZuProgressReportInterface* p_progress,
                                                const std::atomic<bool>* p_cancel,
                                                ZuFTFontFaceCache* p_cache = nullptr);
  // Takes the scanned faces (owned from now on) and fills the file-family map; only once.
  void adoptFileFaces(const QList<ZuFTFontDBFace*>& p_faces);
  bool isFilled() const { return m_filled; }
  // What the lookups of file faces run first while the file faces are not in yet: the font
  // library waits there for its scan, so that a stored key or name is never missed for want
  // of time.
  void setFillHook(std::function<void()> p_hook) { m_fillHook = std::move(p_hook); }

  // The system's font directories (those fontconfig knows and the user's own), the program's
  // "font" folder with its subfolders and the folders of the setting font/extra_font_dirs.
  static QStringList fontDirectories();
  // The pairs of the setting's text ("dir" + flag, "|" between entries; flag "R" with
  // subfolders).
  static QList<DirectoryPair> extraDirectoryPairs(const QString& p_setting);
  // The existing directories of the pairs, each once, with the subfolders where asked.
  static QStringList expandDirectories(const QList<DirectoryPair>& p_pairs);
  // The directories fontconfig knows, then ~/.local/share/fonts and ~/.fonts.
  static QList<DirectoryPair> systemDirectoryPairs();

  const QList<ZuFTFontDBFace*>& fileFaces() const { return m_fileFaces; }
  const QMap<QString, QList<ZuFTFontDBFace*>>& fileFamilies() const { return m_fileFamilies; }
  const QList<ZuFTAdobeStdFontDBFace*>& standardFaces() const { return m_standardFaces; }
  const QMap<QString, QList<ZuFTAdobeStdFontDBFace*>>& standardFamilies() const {
    return m_standardFamilies;
  }

  const ZuFTFontDBFace* faceById(int p_index) const;
  const ZuFTFontDBFace* faceByKey(const QByteArray& p_key) const;
  const ZuFTFontDBFace* faceByFamily(const QString& p_family, int p_mode) const;
  const ZuFTFontDBFace* faceByPostScriptName(const QString& p_name,
                                             Qt::CaseSensitivity p_caseSensitivity,
                                             bool p_ignoreBlanks) const;
  const ZuFTFontDBFace* faceByPostScriptNameAndDigest(const QString& p_name,
                                                      const QByteArray& p_digest,
                                                      Qt::CaseSensitivity p_caseSensitivity,
                                                      bool p_ignoreBlanks) const;
  const ZuFTFontDBFace* faceByStyle(const StyleQuery& p_query) const;
  // Style 0 regular, 1 bold, 2 italic, 3 bold italic.
  const ZuFTFontDBFace* styledFace(const ZuFTFontDBFace* p_face, int p_style) const;
  // The faces of the program's "font/handwritten" folder, three known ones first.
  QList<const ZuFTFontDBFace*> handwrittenFaces() const;

  // The PostScript name a face key names (the standard font's name for a standard face);
  // empty for a key that names none.
  static QString postScriptNameOfKey(const QByteArray& p_key);
  // The installed face nearest to a face this machine lacks (nearestFace with the design its
  // name tells); the standard Helvetica of that style when fontconfig gives no face of the
  // database.
  const ZuFTFontDBFace* standInFor(const QString& p_postScriptName,
                                   bool p_bold,
                                   bool p_italic) const;
  // Design classes of a face: not known, serif, sans serif, monospaced, symbol or dingbat.
  enum Design {
    UnknownDesign = 0,
    SerifDesign = 1,
    SansDesign = 2,
    MonoDesign = 3,
    SymbolDesign = 4
  };
  // The design a font or family name tells ("Calibri", "TimesNewRomanPSMT", "DejaVu Sans
  // Mono", "ZapfDingbats"): the families documents name most, then the words of the name.
  static int designOfName(const QString& p_name);
  // What the naming of TeX's fonts and of URW's older fonts tells of a font: the families
  // fontconfig knows for it, best first ("CMR10": "LM Roman 10", "Latin Modern Roman", "CMU
  // Serif"; "NimbusRomNo9L-Medi": "Nimbus Roman No9 L", fontconfig's own alias of Nimbus
  // Roman), its design, whether it is bold and whether italic (-1 where the name doesn't
  // say). Empty families and UnknownDesign for a name of neither naming.
  struct NameTraits {
    QStringList families;
    int design = UnknownDesign;
    int bold = -1;
    int italic = -1;
  };
  static NameTraits traitsOfName(const QString& p_name);
  // The family a PostScript or base font name stands for: without subset tag, style part and
  // the "MT"/"PS" endings ("ABCDEF+TimesNewRomanPS-BoldMT" gives "TimesNewRoman").
  static QString familyOfName(const QString& p_name);
  // The installed face fontconfig finds nearest to a font of that name and style, by family,
  // weight and slant, and of that design (UnknownDesign: the design the name tells). The
  // PostScript name plays no part beyond its family: fontconfig ranks it above the family and
  // would pick a symbol face for an unknown name. A face of another design and a symbol face
  // for text are passed over, and the face must have every character of p_characters (letters
  // of the basic Latin alphabet when empty, unless a symbol face is asked for); when no face of
  // the design has them all, the nearest one that does is taken with the characters it lacks in
  // p_missing. Null when fontconfig finds none of the database's.
  const ZuFTFontDBFace* nearestFace(const QString& p_name,
                                    bool p_bold,
                                    bool p_italic,
                                    int p_design,
                                    const QString& p_characters = QString(),
                                    QString* p_missing = nullptr) const;
  // The design of an installed face: monospaced as fontconfig's spacing says, symbol when it
  // lacks the Latin letters, else as its family's name tells.
  int designOfFace(const ZuFTFontDBFace* p_face) const;
  // The regular face fontconfig finds for a family name (an alias such as "Sans Serif"
  // included); null when it finds none of the database's.
  const ZuFTFontDBFace* familyMatch(const QString& p_family) const;
  // The face new text starts with: fontconfig's sans-serif face for the user's language; the
  // standard Helvetica when fontconfig gives no face of the database.
  const ZuFTFontDBFace* languageFace() const;
  // An installed face that has the character, as near to p_like as fontconfig finds one
  // (its family, weight and slant, the character in the face's charset); null when none has it.
  const ZuFTFontDBFace* faceWithCharacter(uint p_codePoint, const ZuFTFontDBFace* p_like) const;

 private:
  void loadStandardFaces(FT_Library p_library, ZuProgressReportInterface* p_progress);
  void needFileFaces() const;
  // The file face of fontconfig's match for the pattern (which is destroyed), when the match
  // has p_codePoint (0: any).
  const ZuFTFontDBFace* matchedFace(_FcPattern* p_pattern, uint p_codePoint) const;
  // The database's first face of the file at that path, null when the scan didn't list it.
  const ZuFTFontDBFace* faceOfFile(const QString& p_path) const;

  QList<ZuFTFontDBFace*> m_fileFaces;
  QMap<QString, QList<ZuFTFontDBFace*>> m_fileFamilies;
  QList<ZuFTAdobeStdFontDBFace*> m_standardFaces;
  QMap<QString, QList<ZuFTAdobeStdFontDBFace*>> m_standardFamilies;
  bool m_filled = false;
  std::function<void()> m_fillHook;
  mutable bool m_inFillHook = false;
  mutable const ZuFTFontDBFace* m_languageFace = nullptr;
  mutable QHash<QString, const ZuFTFontDBFace*> m_familyMatches;
  mutable QHash<QString, const ZuFTFontDBFace*> m_facesByPath;
  mutable QMap<QPair<const ZuFTFontDBFace*, uint>, const ZuFTFontDBFace*> m_characterFaces;
  mutable QHash<const ZuFTFontDBFace*, int> m_faceDesigns;
};
