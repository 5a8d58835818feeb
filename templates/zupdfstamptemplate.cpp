/*
 * Stores stamp templates as binary records, renders them to images and keeps the list of built-in
 * and user stamps. Reading goes through readChecked(), which tests counts and numbers before they
 * are used, and write() has to put the fields in the same order. For an image, textFace() finds
 * the font, the field markers are expanded and setUpTextDocument() lays the text out. The manager
 * notes changes to user templates in two flags, and saveIfModified() writes the file later, at the
 * latest on destruction.
 */
#include "templates/zupdfstamptemplate.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include "templates/zupdfstampdynamictext.h"
#include "templates/zutemplatefile.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"

namespace {

// Shared by toByteArray(), fromByteArray() and loadUserTemplates(). QDataStream's encoding can
// differ between versions, so another number may make stored data unreadable.
constexpr int kStreamVersion = 19;
// Bounds for reading a template file: far above what the editor makes.
constexpr qint32 kMaxTemplates = 10000;
// Limits the shapes and, separately, the texts of one template. Polygons and points are limited by
// the bytes left instead.
constexpr qint32 kMaxItems = 100000;

// Null without a font library or for an index outside the list, so callers need to test only the
// pointer.
const ZuFTFontDBFace* standardFace(int p_index) {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  if (!database || p_index < 0 || p_index >= database->standardFaces().size())
    return nullptr;
  return database->standardFaces().at(p_index);
}

// The bytes a record can still use, against which counts are tested before memory is taken. A
// negative limit means that just the end of the device counts.
qint64 remaining(QDataStream& p_stream, qint64 p_available) {
  QIODevice* device = p_stream.device();
  if (!device)
    return 0;
  const qint64 left = device->size() - device->pos();
  return p_available >= 0 ? qMin(left, p_available) : left;
}

const ZuFTFontDBFace* defaultTextDbFace() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  if (!database)
    return nullptr;
  // The sans-serif face of the user's language, so that what the user types shows.
  if (const ZuFTFontDBFace* face = database->languageFace())
    return face;
  // Reached when the database has no face for the user's language; still null when the standard
  // faces are missing too.
  return standardFace(4);
}

}  // namespace

ZuPDFStampTextItem::ZuPDFStampTextItem() {
  // Without a face the id stays empty, which textFace() takes as a request for the default face.
  if (const ZuFTFontDBFace* face = defaultTextDbFace())
    fontId = face->key();
}

ZuPDFStampTemplate::ZuPDFStampTemplate(const QString& p_name, int p_kind)
    : m_kind(p_kind), m_name(p_name) {}

// An id that is unknown on this computer falls back to the default face, so text made with a font
// that is not installed is still drawn. The callers here do not delete the returned face.
ZuFTFace* ZuPDFStampTemplate::textFace(const QByteArray& p_fontId) {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  if (!database || !library->cache())
    return nullptr;
  const ZuFTFontDBFace* dbFace = p_fontId.isEmpty() ? nullptr : database->faceByKey(p_fontId);
  if (!dbFace)
    dbFace = defaultTextDbFace();
  return dbFace ? library->face(dbFace, true) : nullptr;
}

// The order matters: the text goes in before the format is applied to all of it, coverCharacters()
// runs once the face is known because it replaces what that face lacks, and the layout comes last.
// The editor's text item uses the same modes and tab stop; a change made in one place only would
// make the preview differ from the image.
void ZuPDFStampTemplate::setUpTextDocument(ZuTextDocument* p_document,
                                           ZuFTFace* p_face,
                                           const ZuPDFStampTextItem& p_item,
                                           const QString& p_text,
                                           const QColor& p_color) {
  p_document->setSizeMode(1);
  p_document->setClipMode(0);
  p_document->setTabStopDistance(30);
  p_document->setVerticalTextAlignment(0);
  p_document->setPlainText(p_text);
  ZuTextCharFormat format;
  format.setColor(p_color);
  format.setFontFace(p_face);
  format.setSize(p_item.fontSize);
  p_document->setCharFormatForAll(format);
  p_document->coverCharacters(0, p_document->endPosition());
  p_document->layout(true);
}

// Drops the result of readChecked(), so a caller that must notice damage calls that one directly.
void ZuPDFStampTemplate::read(QDataStream& p_stream, bool p_kindAlreadyRead) {
  readChecked(p_stream, p_kindAlreadyRead, -1);
}

// Fills the members while it reads, so after false the object may be half filled. fromByteArray()
// and loadUserTemplates() therefore read into a temporary object and keep it only on success.
bool ZuPDFStampTemplate::readChecked(QDataStream& p_stream,
                                     bool p_kindAlreadyRead,
                                     qint64 p_available) {
  m_shapes.clear();
  m_texts.clear();
  // The stored kind is read just to move past its four bytes; the object keeps the kind its
  // constructor was given.
  if (!p_kindAlreadyRead) {
    qint32 kind = 0;
    p_stream >> kind;
  }
  QByteArray bytes;
  if (!zuReadTemplateBytes(p_stream, &bytes, remaining(p_stream, p_available)))
    return false;
  m_name = QString::fromUtf8(bytes);
  double width = 0, height = 0;
  p_stream >> width >> height >> m_rotation;
  m_size = QSizeF(width, height);
  qint32 shapeCount = 0;
  p_stream >> shapeCount;
  // Tested before the loop, so a damaged count such as -1 or 200000 ends the read here.
  if (p_stream.status() != QDataStream::Ok || shapeCount < 0 || shapeCount > kMaxItems)
    return false;
  // Every number goes into a page as it is read: one beyond a page's range is damage.
  if (!zuTemplateNumbersInRange({width, height, m_rotation}) || width < 0 || height < 0)
    return false;
  for (qint32 i = 0; i < shapeCount; ++i) {
    ZuPDFStampShape shape;
    p_stream >> shape.pen >> shape.penWidth;
    if (!zuReadTemplateColor(p_stream, &shape.penColor))
      return false;
    p_stream >> shape.brush;
    if (!zuReadTemplateColor(p_stream, &shape.brushColor))
      return false;
    if (!zuTemplateNumbersInRange({shape.penWidth}) || shape.penWidth < 0)
      return false;
    qint32 polygonCount = 0;
    p_stream >> polygonCount;
    // A polygon takes at least the four bytes of its point count. With 40 bytes left, 10 polygons
    // can be genuine and 11 are refused.
    if (p_stream.status() != QDataStream::Ok || polygonCount < 0 ||
        polygonCount > remaining(p_stream, p_available) / 4)
      return false;
    for (qint32 j = 0; j < polygonCount; ++j) {
      qint32 pointCount = 0;
      p_stream >> pointCount;
      // A point is two doubles, 16 bytes, so 100 bytes hold at most 6 points. The test has to
      // precede the vector, which allocates room for the whole count at once.
      if (p_stream.status() != QDataStream::Ok || pointCount < 0 ||
          pointCount > remaining(p_stream, p_available) / 16)
        return false;
      QVector<QPointF> polygon(pointCount);
      for (qint32 k = 0; k < pointCount; ++k) {
        double x = 0, y = 0;
        p_stream >> x >> y;
        if (!zuTemplateNumbersInRange({x, y}))
          return false;
        polygon[k] = QPointF(x, y);
      }
      shape.polygons.append(polygon);
    }
    m_shapes.append(shape);
  }
  qint32 textCount = 0;
  p_stream >> textCount;
  if (p_stream.status() != QDataStream::Ok || textCount < 0 || textCount > kMaxItems)
    return false;
  for (qint32 i = 0; i < textCount; ++i) {
    ZuPDFStampTextItem item;
    double x = 0, y = 0;
    p_stream >> x >> y;
    item.position = QPointF(x, y);
    if (!zuReadTemplateBytes(p_stream, &bytes, remaining(p_stream, p_available)))
      return false;
    item.text = QString::fromUtf8(bytes);
    if (!zuReadTemplateBytes(p_stream, &item.fontId, remaining(p_stream, p_available)))
      return false;
    p_stream >> item.fontSize;
    if (!zuReadTemplateColor(p_stream, &item.color))
      return false;
    // The position was read before the strings, but is tested here together with the font size.
    if (!zuTemplateNumbersInRange({x, y, double(item.fontSize)}) || item.fontSize < 0)
      return false;
    m_texts.append(item);
  }
  // QDataStream keeps its error status once a read fails, so this also catches a record cut off in
  // its last fields.
  return p_stream.status() == QDataStream::Ok;
}

// Must mirror readChecked() field by field. Counts are cast to qint32 because the reader takes
// four bytes for each, whatever type size() returns.
void ZuPDFStampTemplate::write(QDataStream& p_stream, bool p_omitKind) const {
  if (!p_omitKind)
    p_stream << static_cast<qint32>(m_kind);
  zuWriteTemplateBytes(p_stream, m_name.toUtf8());
  p_stream << m_size.width() << m_size.height() << m_rotation;
  p_stream << static_cast<qint32>(m_shapes.size());
  for (const ZuPDFStampShape& shape : m_shapes) {
    p_stream << shape.pen << shape.penWidth << shape.penColor << shape.brush << shape.brushColor;
    p_stream << static_cast<qint32>(shape.polygons.size());
    for (const QVector<QPointF>& polygon : shape.polygons) {
      p_stream << static_cast<qint32>(polygon.size());
      for (const QPointF& point : polygon)
        p_stream << point.x() << point.y();
    }
  }
  p_stream << static_cast<qint32>(m_texts.size());
  for (const ZuPDFStampTextItem& item : m_texts) {
    p_stream << item.position.x() << item.position.y();
    zuWriteTemplateBytes(p_stream, item.text.toUtf8());
    zuWriteTemplateBytes(p_stream, item.fontId);
    p_stream << item.fontSize << item.color;
  }
}

QByteArray ZuPDFStampTemplate::toByteArray() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kStreamVersion);
  // The kind is left out, and fromByteArray() passes true to match.
  write(stream, true);
  return bytes;
}

bool ZuPDFStampTemplate::fromByteArray(const QByteArray& p_bytes) {
  QBuffer buffer;
  buffer.setData(p_bytes);
  buffer.open(QIODevice::ReadOnly);
  QDataStream stream(&buffer);
  stream.setVersion(kStreamVersion);
  // Damaged bytes spoil only this copy. It starts with the present kind, which the bytes do not
  // hold.
  ZuPDFStampTemplate copy(m_name, m_kind);
  if (!copy.readChecked(stream, true, -1))
    return false;
  *this = copy;
  return true;
}

// Gives a null image for a scale or opacity of zero or less, and for a size below one pixel or
// above the limit. The rotation is not applied here, so the stamp comes out unturned.
QImage ZuPDFStampTemplate::toImage(double p_scale,
                                   const QColor& p_background,
                                   double p_opacity) const {
  if (p_scale <= 0 || p_opacity <= 0)
    return QImage();
  const double opacity = qMin(p_opacity, 1.0);
  const int width = static_cast<int>(m_size.width() * p_scale);
  const int height = static_cast<int>(m_size.height() * p_scale);
  // The limit is 67108864 pixels, 256 MB at four bytes each. The product is taken in 64 bits
  // because 50000 by 50000 would already overflow an int.
  if (width <= 0 || height <= 0 || qint64(width) * height > 64LL * 1024 * 1024)
    return QImage();
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(p_background);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Fades the stamp's colours one by one and leaves the background as given. An alpha of 224 at
  // opacity 0.5 becomes 112.
  auto faded = [opacity](QColor p_color) {
    if (opacity < 1)
      p_color.setAlpha(static_cast<int>(p_color.alpha() * opacity));
    return p_color;
  };
  // List order is stacking order, with the first shape lowest. Within a shape the outline follows
  // the fill and so lies on top of it.
  for (const ZuPDFStampShape& shape : m_shapes) {
    ZuPDFStampShapePath layer;
    shape.toPath(p_scale, layer);
    if (shape.brush && shape.brushColor.alpha() > 0)
      painter.fillPath(layer.path, faded(shape.brushColor));
    if (shape.pen && shape.penWidth > 0 && shape.penColor.alpha() > 0) {
      QPen pen = layer.pen;
      pen.setColor(faded(shape.penColor));
      painter.strokePath(layer.path, pen);
    }
  }
  // Markers such as $Date$ are expanded for this image only. The items keep their raw text, so an
  // image made later can show another date.
  ZuPDFStampDynamicTextRealizer realizer;
  for (const ZuPDFStampTextItem& item : m_texts) {
    ZuFTFace* face = textFace(item.fontId);
    // A text without a face is left out; the rest of the stamp is still drawn.
    if (!face)
      continue;
    ZuTextDocument document;
    setUpTextDocument(&document, face, item, realizer.realize(item.text), faded(item.color));
    QTransform transform;
    // QTransform applies the later call first: a point is scaled, then moved, so the offset needs
    // its own factor. At scale 2 a text at x 10 starts at pixel 20, and a point 3 into it lands on
    // 26.
    transform.translate(p_scale * item.position.x(), p_scale * item.position.y());
    transform.scale(p_scale, p_scale);
    document.paint(&painter, transform);
  }
  painter.end();
  return image;
}

// ---- manager ----

ZuPDFStampTemplateManager::ZuPDFStampTemplateManager(const QString& p_filePath)
    : m_filePath(p_filePath) {
  // Built-in stamps go in before the file is read, because loadUserTemplates() skips names that
  // are already taken.
  createBuiltInTemplates();
  // A path whose file does not exist yet is normal and sets no load problem.
  if (!m_filePath.isEmpty() && QFileInfo::exists(m_filePath))
    loadUserTemplates(m_filePath, ZuTemplateKind::User);
}

ZuPDFStampTemplateManager::~ZuPDFStampTemplateManager() {
  saveIfModified();
}

// A failed write leaves m_saved false, so the next call tries again. m_modified stays true after a
// successful save, so isModified() means changed since construction, not unsaved.
void ZuPDFStampTemplateManager::saveIfModified() {
  if (m_modified && !m_saved && saveUserTemplates())
    m_saved = true;
}

// Adds no stamps when the font library, its cache or a usable face is missing, since the text has
// to be measured with a real face.
void ZuPDFStampTemplateManager::createBuiltInTemplates() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  if (!database || !library->cache())
    return;
  const ZuFTFontDBFace* dbFace = database->faceByFamily(QStringLiteral("Arial"), 1);
  if (!dbFace)
    dbFace = standardFace(5);
  if (!dbFace)
    return;
  ZuFTFace* face = library->face(dbFace, true);
  if (!face)
    return;
  const QColor darkB(68, 140, 255, 224), lightB(189, 214, 255, 224);
  const QColor darkO(255, 143, 73, 224), lightO(255, 215, 190, 224);
  struct Row {
    QString name;
    bool orange;
  };
  // The translated word is both the stamp's name and its text, so looking up a built-in stamp by
  // name depends on the language in use. The flag picks orange instead of blue.
  const Row rows[] = {
      {tr("Sign here"), false},    {tr("Approved"), false},   {tr("Not approved"), true},
      {tr("Draft"), false},        {tr("Final"), false},      {tr("Done"), false},
      {tr("Confidential"), false}, {tr("For public"), false}, {tr("Not for public"), true},
      {tr("For opinion"), false},  {tr("Invalid"), true},
  };
  for (const Row& row : rows)
    m_templates.append(createBuiltInTemplate(
        row.name, face, dbFace->key(), row.orange ? darkO : darkB, row.orange ? lightO : lightB));
}

ZuPDFStampTemplate ZuPDFStampTemplateManager::createBuiltInTemplate(const QString& p_name,
                                                                    ZuFTFace* p_face,
                                                                    const QByteArray& p_fontId,
                                                                    const QColor& p_dark,
                                                                    const QColor& p_light) {
  ZuPDFStampTemplate stamp(p_name, ZuTemplateKind::BuiltIn);
  stamp.setSize(QSizeF(150, 50));
  stamp.setRotation(-10.0);
  // Shrinks the text a point at a time until it takes at most 135 of the 150 points, or size 5 is
  // reached. If width follows size, a name 180 wide at size 20 stops at 15, where it measures
  // exactly 135. Without a library the width is 0 and the loop, which uses the pointer, is not
  // entered.
  double size = 20;
  ZuFTLibrary* library = ZuFTLibrary::instance();
  double width = library ? library->textBounds(p_name, p_face, size).width() : 0;
  while (width > 135 && size > 5) {
    size -= 1;
    width = library->textBounds(p_name, p_face, size).width();
  }
  ZuPDFStampTextItem item;
  item.text = p_name;
  item.color = p_light;
  item.fontSize = size;
  item.fontId = p_fontId;
  // Centres the text, with the font size standing in for its height: width 100 at size 20 gives
  // (25, 15).
  item.position = QPointF(150 * 0.5 - width * 0.5, 50 * 0.5 - size * 0.5);
  stamp.setTexts({item});
  // Four corners at phase 45 are the values of the editor's rectangle preset. There is a fill and
  // an outer line, but no stroke and no inner line, so only two layers are stored below.
  const ZuPDFStampPresetShape preset =
      createStampPresetShape(QSizeF(150, 50), 4, 45.0, 5, 0.05, false, 0.0, p_dark, true, p_dark,
                             true, 0.2, 0.4, false, 0.0, 0.0);
  ZuPDFStampShape main, outer;
  main.fromPath(preset.mainShape, 1.0);
  outer.fromPath(preset.outerLine, 1.0);
  stamp.setShapes({main, outer});
  return stamp;
}

// A name must be new among built-in and user stamps alike, because lookups go by name and return
// the first match. Nothing is written to the file yet.
bool ZuPDFStampTemplateManager::addUserTemplate(const ZuPDFStampTemplate& p_template) {
  if (p_template.name().isEmpty() || p_template.kind() != ZuTemplateKind::User ||
      containsTemplate(p_template.name()))
    return false;
  m_templates.append(p_template);
  m_modified = true;
  m_saved = false;
  return true;
}

// Removes a single match, searching from the end. A built-in stamp of that name is left alone and
// the result is then false.
bool ZuPDFStampTemplateManager::deleteUserTemplate(const QString& p_name) {
  for (int i = m_templates.size() - 1; i >= 0; --i) {
    if (m_templates[i].kind() == ZuTemplateKind::User && m_templates[i].name() == p_name) {
      m_templates.removeAt(i);
      m_modified = true;
      m_saved = false;
      // The current name is kept if another template still answers to it.
      if (m_currentTemplateName == p_name && !containsTemplate(p_name))
        m_currentTemplateName.clear();
      return true;
    }
  }
  return false;
}

void ZuPDFStampTemplateManager::deleteAllUserTemplates() {
  // Counts down so that removeAt() does not shift entries still to be visited. The flags change
  // only when something was removed.
  for (int i = m_templates.size() - 1; i >= 0; --i) {
    if (m_templates[i].kind() == ZuTemplateKind::User) {
      m_templates.removeAt(i);
      m_modified = true;
      m_saved = false;
    }
  }
  if (!containsTemplate(m_currentTemplateName))
    m_currentTemplateName.clear();
}

bool ZuPDFStampTemplateManager::containsTemplate(const QString& p_name) const {
  return templateByName(p_name) != nullptr;
}

bool ZuPDFStampTemplateManager::isUserTemplate(const QString& p_name) const {
  for (const ZuPDFStampTemplate& stamp : m_templates)
    if (stamp.kind() == ZuTemplateKind::User && stamp.name() == p_name)
      return true;
  return false;
}

// An unknown name clears the choice instead of keeping the previous one.
void ZuPDFStampTemplateManager::setCurrentTemplateName(const QString& p_name) {
  m_currentTemplateName = containsTemplate(p_name) ? p_name : QString();
}

const ZuPDFStampTemplate* ZuPDFStampTemplateManager::currentTemplate() const {
  return m_currentTemplateName.isEmpty() ? nullptr : templateByName(m_currentTemplateName);
}

// The pointer leads into m_templates, so adding or deleting a template can invalidate it; use it
// at once and do not store it.
const ZuPDFStampTemplate* ZuPDFStampTemplateManager::templateByName(const QString& p_name) const {
  for (const ZuPDFStampTemplate& stamp : m_templates)
    if (stamp.name() == p_name)
      return &stamp;
  return nullptr;
}

// The file holds no kinds, so its records all get p_kind. Loading does not set m_modified and so
// causes no save by itself.
void ZuPDFStampTemplateManager::loadUserTemplates(const QString& p_path, int p_kind) {
  QFile file(p_path);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QDataStream stream(&file);
  stream.setVersion(kStreamVersion);
  qint32 count = 0;
  stream >> count;
  bool ok = stream.status() == QDataStream::Ok && count >= 0 && count <= kMaxTemplates;
  QList<ZuPDFStampTemplate> read;
  for (qint32 i = 0; ok && i < count; ++i) {
    ZuPDFStampTemplate stamp(QString(), p_kind);
    ok = stamp.readChecked(stream, true, -1);
    if (ok)
      read.append(stamp);
  }
  // Bytes after the last record mean that count and contents disagree, which is treated as damage
  // too.
  if (ok && !stream.atEnd())
    ok = false;
  // Closed before it is renamed, because Windows can refuse to rename an open file.
  file.close();
  if (!ok) {
    const QString aside = zuSetDamagedTemplateFileAside(p_path);
    m_loadProblem =
        aside.isEmpty()
            ? tr("The stamp templates file \"%1\" is damaged; its templates were not loaded.")
                  .arg(QDir::toNativeSeparators(p_path))
            : tr("The stamp templates file \"%1\" is damaged; it was set aside as \"%2\" and "
                 "its templates were not loaded.")
                  .arg(QDir::toNativeSeparators(p_path), QDir::toNativeSeparators(aside));
    qWarning("[ZuPDFStampTemplateManager::loadUserTemplates] %s", qPrintable(m_loadProblem));
    return;
  }
  // Since each accepted record joins the list at once, a name that occurs twice in the file is
  // also kept only the first time.
  for (const ZuPDFStampTemplate& stamp : read)
    if (!containsTemplate(stamp.name()))
      m_templates.append(stamp);
}

// The reader needs the count ahead of the records, hence two passes; both must use the same test
// or the file will not read back. The kind is omitted, as loadUserTemplates() expects.
bool ZuPDFStampTemplateManager::saveUserTemplates() {
  return zuWriteTemplateFile(m_filePath, [this](QDataStream& p_stream) {
    qint32 count = 0;
    for (const ZuPDFStampTemplate& stamp : m_templates)
      count += stamp.kind() == ZuTemplateKind::User ? 1 : 0;
    p_stream << count;
    for (const ZuPDFStampTemplate& stamp : m_templates)
      if (stamp.kind() == ZuTemplateKind::User)
        stamp.write(p_stream, true);
  });
}
