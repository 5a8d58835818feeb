/*
 * Fills fresh options with the defaults that need more than a fixed initial value: the indentation
 * that grows with the level, and one font key, looked up once and given to the title and to all
 * levels.
 */
#include "templates/zupdftocoptions.h"

#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"

ZuPDFTOCHeadlineStyle::ZuPDFTOCHeadlineStyle() = default;

ZuPDFTOCOptions::ZuPDFTOCOptions() {
  // Steps of 10 mm in points; index 2, level 3, starts at 56.6929, which is 20 mm.
  static const double kIndentations[LevelCount] = {0,       28.3465,  56.6929,
                                                   85.0394, 113.3858, 141.7323};
  const QByteArray key = defaultFontKey();
  mainHeadlineFontKey = key;
  for (int i = 0; i < LevelCount; ++i) {
    headlineStyles[i].indentation = kIndentations[i];
    headlineStyles[i].fontKey = key;
  }
}

QByteArray ZuPDFTOCOptions::defaultFontKey() {
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  if (!database)
    return QByteArray();
  const ZuFTFontDBFace* face =
      database->faceByPostScriptName(QStringLiteral("ArialMT"), Qt::CaseSensitive, false);
  if (!face)
    face = database->faceById(4);
  return face ? face->key() : QByteArray();
}
