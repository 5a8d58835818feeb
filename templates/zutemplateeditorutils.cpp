/*
 * Gives the template editors their screen scale, font faces, default unit and transparency brush.
 * The font functions go through the shared font library and return null when it or the requested
 * face is missing, so callers have to check. The scale, the unit and the brush fall back to a
 * usable value instead.
 */
#include "templates/zutemplateeditorutils.h"

#include <QBrush>
#include <QComboBox>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <QVariant>

#include "services/zumeasureunit.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zufontfacesource.h"

namespace ZuTemplateEditorUtils {

double pixelsPerPoint() {
  const double ppp = ZuPDFViewServices::pixelsPerPoint();
  // Sizes are multiplied by this scale, so a zero would shrink them to nothing.
  return ppp > 0 ? ppp : 1.0;
}

ZuFTFontDatabase* fontDatabase() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  return library ? library->database() : nullptr;
}

ZuFTFace* openFace(const ZuFTFontDBFace* p_dbFace) {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  return library && p_dbFace ? library->face(p_dbFace, true) : nullptr;
}

const ZuFTFontDBFace* dbFaceOf(const ZuFontFaceEntry* p_entry) {
  if (!p_entry)
    return nullptr;
  // The installed source is asked first because it maps the entry itself; the family name is the
  // looser match, used when there is no source or it has no face for the entry.
  if (ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed())
    if (const ZuFTFontDBFace* face = source->dbFace(p_entry))
      return face;
  ZuFTFontDatabase* database = fontDatabase();
  return database ? database->faceByFamily(p_entry->familyName, 1) : nullptr;
}

const ZuFontFaceEntry* entryOf(const ZuFTFontDBFace* p_dbFace) {
  ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
  return source && p_dbFace ? source->entryOf(p_dbFace) : nullptr;
}

int settingsUnit() {
  const QVariant value = ZuPDFViewServices::setting(QStringLiteral("measure/unit"));
  const int unit = value.isValid() ? value.toInt() : 1;
  // The result is used as a combo box index, so a stored number outside the units, such as -1,
  // also becomes 1.
  return unit >= 0 && unit < ZuMeasureUnit::UnitCount ? unit : 1;
}

QComboBox* unitBox(QWidget* p_parent, int p_unit) {
  auto* box = new QComboBox(p_parent);
  // The order is the unit numbering itself: cm is index 1, the default above, and pt is index 4,
  // which is kPointUnit. The macro only marks the texts for translation; translate looks them up
  // at run time.
  for (const char* name : {QT_TRANSLATE_NOOP("ZuTemplateEditorUtils", "m"),
                           QT_TRANSLATE_NOOP("ZuTemplateEditorUtils", "cm"),
                           QT_TRANSLATE_NOOP("ZuTemplateEditorUtils", "mm"),
                           QT_TRANSLATE_NOOP("ZuTemplateEditorUtils", "in"),
                           QT_TRANSLATE_NOOP("ZuTemplateEditorUtils", "pt"),
                           QT_TRANSLATE_NOOP("ZuTemplateEditorUtils", "pica")})
    box->addItem(QCoreApplication::translate("ZuTemplateEditorUtils", name));
  box->setCurrentIndex(p_unit);
  return box;
}

QBrush checkerboard() {
  QPixmap tile(QStringLiteral(":/img/img_edit/checkerboard_brush.png"));
  if (tile.isNull()) {
    // Two grey 8-pixel squares on one diagonal of a white 16-pixel tile make a checkerboard once
    // the brush repeats it.
    tile = QPixmap(16, 16);
    tile.fill(Qt::white);
    QPainter painter(&tile);
    painter.fillRect(0, 0, 8, 8, QColor(204, 204, 204));
    painter.fillRect(8, 8, 8, 8, QColor(204, 204, 204));
  }
  return QBrush(tile);
}

}  // namespace ZuTemplateEditorUtils
