#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <ostream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "text/zutextcharformat.h"

// Font files the set-up installs (fonts-dejavu-core, fonts-liberation, fonts-wqy-zenhei,
// fonts-urw-base35).
inline QString dejaVuSans() {
  return QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}
inline QString wqyZenHei() {
  return QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
}
inline QString liberation(const char* p_name) {
  return QStringLiteral("/usr/share/fonts/truetype/liberation/") + QLatin1String(p_name);
}
inline QString urwType1(const char* p_name) {
  return QStringLiteral("/usr/share/fonts/X11/Type1/") + QLatin1String(p_name);
}
inline QString urwOpenType(const char* p_name) {
  return QStringLiteral("/usr/share/fonts/opentype/urw-base35/") + QLatin1String(p_name);
}

// The font library as the program starts it, filled; started once for the test run.
inline ZuFTLibrary* startedFontLibrary() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  if (!library->database())
    ZuFTStartup::startFontLibrary(nullptr);
  library->waitForFontDatabase();
  return library;
}

// The database entry of a font file, null when the scan didn't list it.
inline const ZuFTFontDBFace* fileFace(const QString& p_path) {
  ZuFTFontDatabase* database = startedFontLibrary()->database();
  for (const ZuFTFontDBFace* face : database->fileFaces()) {
    if (static_cast<const ZuFTFileFontDBFace*>(face)->path() == p_path)
      return face;
  }
  return nullptr;
}

// The format of one font file's face (a family name alone may pick any of its styles).
inline ZuTextCharFormat fileFormat(const QString& p_path, double p_size) {
  ZuTextCharFormat format;
  const ZuFTFontDBFace* entry = fileFace(p_path);
  EXPECT_NE(entry, nullptr);
  format.setFontFace(ZuFTLibrary::instance()->face(entry, true));
  format.setSize(p_size);
  return format;
}

// A FreeType face opened straight from the file, for comparing with what the library says.
class DirectFace {
 public:
  explicit DirectFace(const QString& p_path, int p_index = 0) {
    FT_Init_FreeType(&m_library);
    if (FT_New_Face(m_library, p_path.toLocal8Bit().constData(), p_index, &m_face) != 0)
      m_face = nullptr;
  }
  ~DirectFace() {
    if (m_face)
      FT_Done_Face(m_face);
    FT_Done_FreeType(m_library);
  }
  DirectFace(const DirectFace&) = delete;
  DirectFace& operator=(const DirectFace&) = delete;
  FT_Face face() const { return m_face; }
  FT_Library library() const { return m_library; }

 private:
  FT_Library m_library = nullptr;
  FT_Face m_face = nullptr;
};

// Readable QStrings in test failures.
inline void PrintTo(const QString& p_text, std::ostream* p_out) {
  *p_out << '"' << p_text.toStdString() << '"';
}
