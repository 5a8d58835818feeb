#pragma once

#include <QByteArray>
#include <QString>

#include <ft2build.h>
#include FT_FREETYPE_H

class ZuFTAdobeStdFontDBFace;

// The first byte of a face's key (ZuFTFontDBFace::key), as stored documents and settings hold
// it: the numbers never change.
namespace ZuFTFontKeyKind {
enum : qint8 {
  File = 1,
  Memory = 2,
  Standard = 3,
};
}

// One entry of the font database: a face's identity and properties, able to open itself as a
// FreeType face. Its key names the face across runs of the program (a stored format).
class ZuFTFontDBFace {
 public:
  // Font format codes.
  enum Format {
    FormatUnknown = 0,
    FormatTrueType = 1,
    FormatType1 = 2,
    FormatCFF = 3,
    FormatCIDType1 = 4,
    FormatBDF = 5,
    FormatPCF = 6,
    FormatType42 = 7,
    FormatPFR = 8,
    FormatWindowsFNT = 9,
  };
  // Failures of openFace besides FreeType's own errors.
  enum { DigestUnreadable = -1000, DigestWrongLength = -1001, DigestNoData = -1002 };

  explicit ZuFTFontDBFace(int p_faceId);
  virtual ~ZuFTFontDBFace();
  ZuFTFontDBFace(const ZuFTFontDBFace&) = delete;
  ZuFTFontDBFace& operator=(const ZuFTFontDBFace&) = delete;

  // Family + " " + style; the PostScript name when the family is empty.
  virtual QString displayName() const;
  // Face 0 of its file, format TrueType, Type 1, CFF or CID-keyed Type 1, a usable charmap and
  // PostScript name, family and style all non-empty.
  virtual bool isValid() const;
  virtual QString debugText() const;
  // Opens the face with p_library into p_face: 0 on success, else the FreeType error (33 no
  // library, 6 no output, 35 no face) or, when p_digest is given, one of the digest failures;
  // on those the face stays handed out and the caller closes it.
  virtual int openFace(FT_Library p_library, FT_Face* p_face, QByteArray* p_digest) const = 0;
  virtual QByteArray key() const = 0;
  // The MD5 digest of the face's data: 0 or one of the digest failures.
  virtual int computeDigest(QByteArray* p_digest) const = 0;
  // This entry as a standard face; null for every other entry.
  virtual const ZuFTAdobeStdFontDBFace* asStandardFace() const { return nullptr; }

  int faceId() const { return m_faceId; }
  int faceIndex() const { return m_faceIndex; }
  int instanceIndex() const { return m_instanceIndex; }
  int format() const { return m_format; }
  QString postScriptName() const { return m_postScriptName; }
  QString family() const { return m_family; }
  QString style() const { return m_style; }
  bool isBold() const { return m_bold; }
  bool isItalic() const { return m_italic; }
  int weight() const { return m_weight; }
  bool hasCharmap() const { return m_hasCharmap; }
  QByteArray digest() const { return m_digest; }
  // The weight for comparisons: outside 1..1000, 700 for a bold face and 400 otherwise.
  int effectiveWeight() const;

  // Reads format, names, style flags, weight and whether a usable charmap exists from an
  // opened face. Leaves the chosen charmap selected on the face.
  void readProperties(FT_Face p_face);
  void setDigest(const QByteArray& p_digest) { m_digest = p_digest; }
  // The properties and digest as bytes, and back (false for bytes that are no record).
  QByteArray record() const;
  bool readRecord(const QByteArray& p_record);

  // The weight of a face: its OS/2 weight class, its Type 1 weight string, its bold flag or a
  // regular style name; -1 when none of them tells.
  static int weightFromFace(FT_Face p_face);
  static int formatFromName(const QString& p_freeTypeFormatName);
  static QString formatName(int p_format);
  // The charmaps text mapping uses, in the order they are tried.
  static bool selectUsableCharmap(FT_Face p_face);

 protected:
  int m_faceId = 0;
  int m_faceIndex = 0;
  int m_instanceIndex = 0;
  int m_format = 0;
  QString m_postScriptName;
  QString m_family;
  QString m_style;
  bool m_bold = false;
  bool m_italic = false;
  int m_weight = 400;
  bool m_hasCharmap = false;
  QByteArray m_digest;
};

// A face whose data lies in memory.
class ZuFTMemoryFontDBFace : public ZuFTFontDBFace {
 public:
  ZuFTMemoryFontDBFace(int p_faceId, const uchar* p_data, qint64 p_size, bool p_ownsData);
  ~ZuFTMemoryFontDBFace() override;

  QString debugText() const override;
  int openFace(FT_Library p_library, FT_Face* p_face, QByteArray* p_digest) const override;
  QByteArray key() const override;
  int computeDigest(QByteArray* p_digest) const override;

  const uchar* data() const { return m_data; }
  qint64 size() const { return m_size; }

 protected:
  const uchar* m_data = nullptr;
  qint64 m_size = 0;
  bool m_ownsData = false;
};

// One of the 14 standard PDF faces, over the engine's built-in font program (not owned).
class ZuFTAdobeStdFontDBFace : public ZuFTMemoryFontDBFace {
 public:
  ZuFTAdobeStdFontDBFace(int p_standardIndex, const uchar* p_data, qint64 p_size);

  QString displayName() const override;
  QString debugText() const override;
  QByteArray key() const override;
  const ZuFTAdobeStdFontDBFace* asStandardFace() const override { return this; }

  int standardIndex() const { return m_standardIndex; }
  // The family group of the entry's index ("Adobe Standard Helvetica" ...).
  QString familyName() const;

  // "Courier" ... "ZapfDingbats" for 0..13, else empty.
  static QString standardFontName(int p_index);
  // The family group of an index, empty outside 0..13.
  static QString familyNameOf(int p_index);
  // The regular member of the index's family group; 4 outside 0..13.
  static int baseIndex(int p_index);

 private:
  int m_standardIndex;
};

// A face in a font file.
class ZuFTFileFontDBFace : public ZuFTFontDBFace {
 public:
  ZuFTFileFontDBFace(int p_faceId, const QString& p_path);

  QString debugText() const override;
  int openFace(FT_Library p_library, FT_Face* p_face, QByteArray* p_digest) const override;
  QByteArray key() const override;
  int computeDigest(QByteArray* p_digest) const override;

  QString path() const { return m_path; }

 private:
  QString m_path;
};
