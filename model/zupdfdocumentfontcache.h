#pragma once

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

#include "fpdf_edit.h"
#include "fpdfview.h"

// The fonts that the program's text writers use in one document, one engine font per font
// source, made on first use and kept with the document. A standard face is loaded by its name;
// another face first looks for a font of the document embedded earlier with the same font id
// (after a save and reopen too) and otherwise, when embedding is allowed, embeds its whole font
// program.
class ZuPDFDocumentFontCache {
 public:
  // What the cache needs to know of a face: the text library hands it in.
  struct FontSource {
    // 0..13 for one of the standard faces, loaded by |standardName|; -1 otherwise.
    int standardIndex = -1;
    QByteArray standardName;
    // PostScript name, "|", the digest of the face's data: finds an embedded font again.
    QByteArray fontId;
    // The font program: the bytes of |filePath|, or |data| when no path is given.
    QString filePath;
    QByteArray data;
    // An SFNT (TrueType or OpenType) program; else a Type 1 one.
    bool sfnt = false;
    // Embedded as a composite font (CID-keyed, more than 256 glyphs or codes above 255).
    bool cid = false;
    // A Type 1 program is embedded as simple Type1 fonts of at most 256 codes each, all over
    // the one program: the part's number (0 on; |fontId| names the part) and, per code, the
    // name of the glyph it draws (empty: unused) and its character (0: none). -1 otherwise.
    int type1Part = -1;
    QVector<QByteArray> glyphNames;
    QVector<uint> unicodes;
  };

  explicit ZuPDFDocumentFontCache(FPDF_DOCUMENT p_document);
  ~ZuPDFDocumentFontCache();
  ZuPDFDocumentFontCache(const ZuPDFDocumentFontCache&) = delete;
  ZuPDFDocumentFontCache& operator=(const ZuPDFDocumentFontCache&) = delete;

  FPDF_DOCUMENT document() const { return m_document; }
  // The engine font of the source known by |p_key| (the face's database entry); remembered
  // by the key and the source's Type 1 part. Null when nothing can be loaded; the cache keeps
  // the font's reference. A part after the first shares the first part's program when that
  // was loaded before.
  FPDF_FONT font(const void* p_key, const FontSource& p_source, bool p_embed);
  // The font remembered for |p_key| (and Type 1 part), without loading anything.
  FPDF_FONT cachedFont(const void* p_key, int p_type1Part = -1) const {
    return m_fonts.value(Key(p_key, p_type1Part), nullptr);
  }
  int count() const { return m_fonts.size(); }
  // Lets every font go (the document keeps what its pages use).
  void clear();

 private:
  using Key = QPair<const void*, int>;
  FPDF_DOCUMENT m_document;
  QHash<Key, FPDF_FONT> m_fonts;
  // Sources whose program could not be embedded: not read again.
  QSet<Key> m_failed;
};
