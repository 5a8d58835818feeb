#include "model/zupdfdocumentfontcache.h"

#include <QFile>
#include <QMutexLocker>

#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_text.h"

ZuPDFDocumentFontCache::ZuPDFDocumentFontCache(FPDF_DOCUMENT p_document)
    : m_document(p_document) {}

ZuPDFDocumentFontCache::~ZuPDFDocumentFontCache() {
  clear();
}

void ZuPDFDocumentFontCache::clear() {
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  for (FPDF_FONT font : qAsConst(m_fonts))
    FPDFFont_Close(font);
  m_fonts.clear();
  m_failed.clear();
}

FPDF_FONT ZuPDFDocumentFontCache::font(const void* p_key, const FontSource& p_source, bool p_embed) {
  if (!m_document || !p_key)
    return nullptr;
  if (FPDF_FONT known = m_fonts.value(p_key, nullptr))
    return known;
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  FPDF_FONT font = nullptr;
  if (p_source.standardIndex >= 0) {
    if (!p_source.standardName.isEmpty())
      font = FPDFText_LoadStandardFont(m_document, p_source.standardName.constData());
  } else {
    if (!p_source.fontId.isEmpty()) {
      font = FPDFText_FindFontById(m_document, p_source.fontId.constData(),
                                   p_source.fontId.size());
    }
    if (!font && p_embed && !m_failed.contains(p_key)) {
      QByteArray program = p_source.data;
      if (!p_source.filePath.isEmpty()) {
        QFile file(p_source.filePath);
        program = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
      }
      if (!program.isEmpty()) {
        font = FPDFText_LoadFont(m_document, reinterpret_cast<const uint8_t*>(program.constData()),
                                 static_cast<uint32_t>(program.size()),
                                 p_source.sfnt ? FPDF_FONT_TRUETYPE : FPDF_FONT_TYPE1,
                                 p_source.cid ? 1 : 0, p_source.fontId.constData(),
                                 p_source.fontId.size());
      }
      if (!font) {
        qWarning("[ZuPDFDocumentFontCache::font] the font program of %s can't be embedded",
                 p_source.fontId.constData());
        m_failed.insert(p_key);
      }
    }
  }
  if (font)
    m_fonts.insert(p_key, font);
  return font;
}
