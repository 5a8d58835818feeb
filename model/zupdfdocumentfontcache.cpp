/*
 * Turns font sources into engine fonts and keeps one handle for each pair of source key and Type 1
 * part. A request goes from the remembered fonts to a standard face, or to a lookup by font id and
 * then to embedding, and a font found on the way is stored for the next call. The cache closes its
 * handles in clear(), which the destructor also runs, so callers must not close a font they got
 * here.
 */
#include "model/zupdfdocumentfontcache.h"

#include <QFile>

#include <vector>

#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_text.h"

ZuPDFDocumentFontCache::ZuPDFDocumentFontCache(FPDF_DOCUMENT p_document) : m_document(p_document) {}

ZuPDFDocumentFontCache::~ZuPDFDocumentFontCache() {
  clear();
}

// Forgetting the failures too gives a program that could not be embedded another try afterwards.
void ZuPDFDocumentFontCache::clear() {
  const ZuEngineLock locker;
  for (FPDF_FONT font : qAsConst(m_fonts))
    FPDFFont_Close(font);
  m_fonts.clear();
  m_failed.clear();
}

FPDF_FONT ZuPDFDocumentFontCache::font(const void* p_key,
                                       const FontSource& p_source,
                                       bool p_embed) {
  if (!m_document || !p_key)
    return nullptr;
  const Key key(p_key, p_source.type1Part);
  if (FPDF_FONT known = m_fonts.value(key, nullptr))
    return known;
  const ZuEngineLock locker;
  FPDF_FONT font = nullptr;
  if (p_source.standardIndex >= 0) {
    if (!p_source.standardName.isEmpty())
      font = FPDFText_LoadSharedStandardFont(m_document, p_source.standardName.constData());
  } else {
    if (!p_source.fontId.isEmpty()) {
      font = FPDFText_FindFontById(m_document, p_source.fontId.constData(), p_source.fontId.size());
    }
    // An earlier failure bars only the embedding step, not the lookup by id above, and a call
    // without p_embed records no failure.
    if (!font && p_embed && !m_failed.contains(key)) {
      QByteArray program = p_source.data;
      // An unreadable file leaves the program empty, so neither loader runs and the key ends up in
      // m_failed.
      if (!p_source.filePath.isEmpty()) {
        QFile file(p_source.filePath);
        program = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
      }
      if (!program.isEmpty() && p_source.type1Part >= 0) {
        std::vector<const char*> names;
        for (const QByteArray& name : p_source.glyphNames)
          names.push_back(name.isEmpty() ? nullptr : name.constData());
        // Codes without a given character keep 0, so the array is as long as names: 3 names with 2
        // characters give a third entry of 0.
        QVector<uint32_t> unicodes(names.size(), 0);
        for (int c = 0; c < unicodes.size() && c < p_source.unicodes.size(); ++c)
          unicodes[c] = p_source.unicodes.at(c);
        font = FPDFText_LoadType1FontPart(
            m_document, reinterpret_cast<const uint8_t*>(program.constData()),
            static_cast<uint32_t>(program.size()), names.data(), unicodes.constData(),
            int(names.size()), p_source.fontId.constData(), p_source.fontId.size(),
            p_source.type1Part > 0 ? m_fonts.value(Key(p_key, 0), nullptr) : nullptr);
      } else if (!program.isEmpty()) {
        font = FPDFText_LoadFont(m_document, reinterpret_cast<const uint8_t*>(program.constData()),
                                 static_cast<uint32_t>(program.size()),
                                 p_source.sfnt ? FPDF_FONT_TRUETYPE : FPDF_FONT_TYPE1,
                                 p_source.cid ? 1 : 0, p_source.fontId.constData(),
                                 p_source.fontId.size());
      }
      if (!font) {
        qWarning("[ZuPDFDocumentFontCache::font] the font program of %s can't be embedded",
                 p_source.fontId.constData());
        m_failed.insert(key);
      }
    }
  }
  if (font)
    m_fonts.insert(key, font);
  return font;
}
