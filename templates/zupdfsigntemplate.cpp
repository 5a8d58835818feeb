/*
 * Stores sign templates as binary records and turns them into PDFium page objects. Each object
 * placed for a sign carries a mark with the sign's id, and that mark is the link by which later
 * calls find, move or remove it. Image and stroke signs keep their object and get a new matrix
 * when placed again, while typed signs are removed and written anew. The manager owns the list of
 * templates, loads it whole or not at all, and writes it back after a change. Reading and writing
 * must keep the same field order, as the records carry neither field names nor lengths.
 */
#include "templates/zupdfsigntemplate.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTransform>

#include "fpdf_edit.h"

#include <cmath>

#include "model/zuimagefileprobe.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zutemplatefile.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextdocument.h"

namespace {

// load() takes a larger count for damage before it reads a single record.
constexpr qint32 kMaxTemplates = 10000;
// These two names end up inside documents. With other names, the signs already placed could no
// longer be found, moved or removed.
const char kMarkName[] = "XXZUPDF_Sign";
const char kIdKey[] = "SignId";

// Both the mark's name and its id parameter must match. The loop goes through all marks because an
// object may carry others beside this one, and a mark whose name or id cannot be read is passed
// over.
bool hasSignMark(FPDF_PAGEOBJECT p_object, int p_signId) {
  const int count = FPDFPageObj_CountMarks(p_object);
  for (int i = 0; i < count; ++i) {
    FPDF_PAGEOBJECTMARK mark = FPDFPageObj_GetMark(p_object, i);
    if (!mark)
      continue;
    // PDFium writes UTF-16 and takes the buffer's length in bytes, hence sizeof(name), which is
    // 128 here, and not 64.
    char16_t name[64] = {};
    unsigned long needed = 0;
    if (!FPDFPageObjMark_GetName(mark, name, sizeof(name), &needed))
      continue;
    if (QString::fromUtf16(name) != QLatin1String(kMarkName))
      continue;
    int id = -1;
    if (FPDFPageObjMark_GetParamIntValue(mark, kIdKey, &id) && id == p_signId)
      return true;
  }
  return false;
}

// The object types a placed sign can consist of; findPlacedSign() and removePlacedSigns() pass
// over everything else without looking at its marks.
bool isSignObjectType(int p_type) {
  return p_type == FPDF_PAGEOBJ_TEXT || p_type == FPDF_PAGEOBJ_PATH || p_type == FPDF_PAGEOBJ_IMAGE;
}

// The rectangle of |p_size| fitted into |p_box| keeping its aspect ratio, centred.
QRectF fitted(const QSizeF& p_size, const QSizeF& p_box) {
  // An empty size has no aspect ratio and would divide by zero, so the whole box is used.
  if (p_size.width() <= 0 || p_size.height() <= 0)
    return QRectF(QPointF(), p_box);
  // The smaller ratio makes both sides fit. A size of 200 x 100 in a box of 100 x 100 gives the
  // scale 0.5 and the rectangle 100 x 50 at (0, 25), with y counted downwards from the top of the
  // box; callers turn that into the page's upward y.
  const double scale = std::min(p_box.width() / p_size.width(), p_box.height() / p_size.height());
  const QSizeF size = p_size * scale;
  return QRectF(QPointF((p_box.width() - size.width()) / 2, (p_box.height() - size.height()) / 2),
                size);
}

FS_MATRIX toMatrix(const double p_m[6]) {
  return FS_MATRIX{float(p_m[0]), float(p_m[1]), float(p_m[2]),
                   float(p_m[3]), float(p_m[4]), float(p_m[5])};
}

// Has to run before the page content is generated, so that the mark is written out with the
// object.
void markObject(FPDF_DOCUMENT p_document, FPDF_PAGEOBJECT p_object, int p_signId) {
  FPDF_PAGEOBJECTMARK mark = FPDFPageObj_AddMark(p_object, kMarkName);
  if (mark)
    FPDFPageObjMark_SetIntParam(p_document, p_object, mark, kIdKey, p_signId);
}

// Puts the object into the page's drawing order, after which the page owns it. With
// p_insertAfterAnchor set, a null anchor means the very bottom, index 0, which matches what
// findPlacedSign() reports for a sign that was the first object.
void insertObject(FPDF_PAGE p_page,
                  FPDF_PAGEOBJECT p_object,
                  bool p_insertAfterAnchor,
                  FPDF_PAGEOBJECT p_anchor) {
  if (!p_insertAfterAnchor) {
    FPDFPage_InsertObject(p_page, p_object, 0);
    return;
  }
  const int count = FPDFPage_CountObjects(p_page);
  int index = 0;
  if (p_anchor) {
    const int anchor = FPDFPage_GetObjectIndex(p_page, p_anchor);
    // An anchor at index 4 of 10 objects gives 5, directly above it. An anchor no longer on the
    // page gives the count, the top of the drawing order.
    index = anchor >= 0 && anchor < count ? anchor + 1 : count;
  }
  FPDFPage_InsertObjectAtIndex(p_page, p_object, index, 0);
}

// The existing object of the sign of that type, searched from the top.
FPDF_PAGEOBJECT existingObject(FPDF_PAGE p_page, int p_signId, int p_type) {
  for (int i = FPDFPage_CountObjects(p_page) - 1; i >= 0; --i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(p_page, i);
    if (object && FPDFPageObj_GetType(object) == p_type && hasSignMark(object, p_signId))
      return object;
  }
  return nullptr;
}

// Joins all strokes into one path object, so that one mark and one matrix cover the whole sign.
// Stroke points have y growing downwards and the page has it growing upwards, hence the negated y
// values. The result is null when no stroke has a point; otherwise the caller owns the path until
// it is inserted.
FPDF_PAGEOBJECT vectorPath(const ZuPDFVectorSignTemplate* p_template) {
  FPDF_PAGEOBJECT path = nullptr;
  for (const QVector<QPointF>& stroke : p_template->strokes()) {
    if (stroke.isEmpty())
      continue;
    const QPointF& first = stroke.first();
    // The first stroke with points creates the path and sets its style once; each later one just
    // starts a new subpath in it.
    if (!path) {
      path = FPDFPageObj_CreateNewPath(float(first.x()), float(-first.y()));
      if (!path)
        return nullptr;
      const QColor c = p_template->color();
      FPDFPageObj_SetStrokeColor(path, c.red(), c.green(), c.blue(), c.alpha());
      // Strokes are drawn as lines alone: with a fill, an open stroke would be closed and painted
      // as an area.
      FPDFPageObj_SetFillColor(path, 0, 0, 0, 0);
      FPDFPageObj_SetStrokeWidth(path, float(p_template->strokeWidth()));
      FPDFPageObj_SetLineJoin(path, FPDF_LINEJOIN_ROUND);
      FPDFPageObj_SetLineCap(path, FPDF_LINECAP_ROUND);
      FPDFPath_SetDrawMode(path, FPDF_FILLMODE_NONE, true);
    } else {
      FPDFPath_MoveTo(path, float(first.x()), float(-first.y()));
    }
    for (int i = 1; i < stroke.size(); ++i)
      FPDFPath_LineTo(path, float(stroke[i].x()), float(-stroke[i].y()));
  }
  return path;
}

// A new image object of the file, or null (missing, unreadable or too large a file).
FPDF_PAGEOBJECT imageObject(FPDF_DOCUMENT p_document,
                            FPDF_PAGE p_page,
                            const QString& p_path,
                            QSize* p_pixels) {
  if (p_path.isEmpty())
    return nullptr;
  // Checked as every image put into a document is, before any pixel memory is allocated.
  if (!ZuImageFileProbe::probe(p_path).ok) {
    qWarning("[ZuPDFSignTemplate::placeOnPage] The sign image \"%s\" is unreadable or too large.",
             qPrintable(QDir::toNativeSeparators(p_path)));
    return nullptr;
  }
  QImageReader reader(p_path);
  QImage image = reader.read();
  if (image.isNull())
    return nullptr;
  // On a little-endian machine ARGB32 lies in memory as blue, green, red, alpha, the order
  // FPDFBitmap_BGRA expects.
  image = image.convertToFormat(QImage::Format_ARGB32);
  // The bitmap uses the image's own memory and does not copy it, so the image must outlive it.
  // Being declared earlier, the image is destroyed later.
  const ZuScopedBitmap bitmap(FPDFBitmap_CreateEx(image.width(), image.height(), FPDFBitmap_BGRA,
                                                  image.bits(), image.bytesPerLine()));
  if (!bitmap)
    return nullptr;
  // The scoped handle frees the object on the failure path below; release() at the end hands it to
  // the caller.
  ZuScopedPageObject object(FPDFPageObj_NewImageObj(p_document));
  FPDF_PAGE pages[] = {p_page};
  if (!object || !FPDFImageObj_SetBitmap(pages, 1, object.get(), bitmap.get()))
    return nullptr;
  *p_pixels = image.size();
  // The caller puts it into the page.
  return object.release();
}

}  // namespace

// ---- templates ----

ZuPDFSignTemplate::~ZuPDFSignTemplate() = default;

// The part shared by all kinds, called first by each derived read(). The kind comes before the
// name in a full record; load() and fromByteArray() have to read it themselves to choose the
// class, so they pass true, and otherwise it is read here and dropped.
bool ZuPDFSignTemplate::read(QDataStream& p_stream, bool p_kindAlreadyRead) {
  if (!p_kindAlreadyRead) {
    qint32 kind = 0;
    p_stream >> kind;
  }
  QByteArray name;
  if (!zuReadTemplateBytes(p_stream, &name))
    return false;
  m_name = QString::fromUtf8(name);
  double w = 0, h = 0;
  p_stream >> w >> h;
  m_size = QSizeF(w, h);
  // The size goes into a page as it is read: one beyond a page's range is damage.
  return p_stream.status() == QDataStream::Ok && zuTemplateNumbersInRange({w, h}) && w >= 0 &&
         h >= 0;
}

// Must write the fields in the order read() takes them. With p_omitKind set, the record lacks the
// number that load() and fromByteArray() need to create the right class.
void ZuPDFSignTemplate::write(QDataStream& p_stream, bool p_omitKind) const {
  if (!p_omitKind)
    p_stream << qint32(kind());
  zuWriteTemplateBytes(p_stream, m_name.toUtf8());
  p_stream << m_size.width() << m_size.height();
}

bool ZuPDFImageSignTemplate::read(QDataStream& p_stream, bool p_kindAlreadyRead) {
  if (!ZuPDFSignTemplate::read(p_stream, p_kindAlreadyRead))
    return false;
  QByteArray path;
  if (!zuReadTemplateBytes(p_stream, &path))
    return false;
  m_imagePath = QString::fromUtf8(path);
  // The pixel size is kept so that an image already on a page can be fitted again without opening
  // its file.
  qint32 w = 0, h = 0;
  p_stream >> w >> h;
  m_imageSize = QSize(w, h);
  return p_stream.status() == QDataStream::Ok;
}

void ZuPDFImageSignTemplate::write(QDataStream& p_stream, bool p_omitKind) const {
  ZuPDFSignTemplate::write(p_stream, p_omitKind);
  zuWriteTemplateBytes(p_stream, m_imagePath.toUtf8());
  p_stream << qint32(m_imageSize.width()) << qint32(m_imageSize.height());
}

bool ZuPDFTextSignTemplate::read(QDataStream& p_stream, bool p_kindAlreadyRead) {
  if (!ZuPDFSignTemplate::read(p_stream, p_kindAlreadyRead))
    return false;
  QByteArray text;
  if (!zuReadTemplateBytes(p_stream, &text))
    return false;
  m_text = QString::fromUtf8(text);
  // The colour precedes the size here, whereas a stroke sign stores its width before its colour;
  // each order has to match the write() of its class.
  if (!zuReadTemplateColor(p_stream, &m_color))
    return false;
  p_stream >> m_fontSize;
  // Zero is accepted and means that placeText() sets no font size of its own.
  if (!zuTemplateNumbersInRange({double(m_fontSize)}) || m_fontSize < 0)
    return false;
  return zuReadTemplateBytes(p_stream, &m_fontId) && p_stream.status() == QDataStream::Ok;
}

void ZuPDFTextSignTemplate::write(QDataStream& p_stream, bool p_omitKind) const {
  ZuPDFSignTemplate::write(p_stream, p_omitKind);
  zuWriteTemplateBytes(p_stream, m_text.toUtf8());
  p_stream << m_color << m_fontSize;
  zuWriteTemplateBytes(p_stream, m_fontId);
}

bool ZuPDFVectorSignTemplate::read(QDataStream& p_stream, bool p_kindAlreadyRead) {
  // Strokes are appended below, so those of an earlier read have to go first.
  m_strokes.clear();
  if (!ZuPDFSignTemplate::read(p_stream, p_kindAlreadyRead))
    return false;
  qint32 strokeCount = 0;
  p_stream >> strokeCount;
  // Each stroke needs at least the 4 bytes of its point count, so with 40 bytes left no more than
  // 10 strokes are possible. A larger count is damage and is refused before the loop starts.
  if (p_stream.status() != QDataStream::Ok || strokeCount > zuTemplateBytesLeft(p_stream) / 4)
    return false;
  for (qint32 i = 0; i < strokeCount; ++i) {
    qint32 pointCount = 0;
    p_stream >> pointCount;
    // A point is two doubles, 16 bytes, so with 160 bytes left a stroke can have 10 points at
    // most. The check comes before the vector is allocated, so a damaged count cannot ask for a
    // huge amount of memory.
    if (p_stream.status() != QDataStream::Ok || pointCount > zuTemplateBytesLeft(p_stream) / 16)
      return false;
    // A negative count becomes an empty stroke, which vectorPath() skips.
    QVector<QPointF> stroke(qMax(0, pointCount));
    for (QPointF& point : stroke) {
      double x = 0, y = 0;
      p_stream >> x >> y;
      if (!zuTemplateNumbersInRange({x, y}))
        return false;
      point = QPointF(x, y);
    }
    m_strokes.append(stroke);
  }
  p_stream >> m_strokeWidth;
  return zuReadTemplateColor(p_stream, &m_color) && p_stream.status() == QDataStream::Ok &&
         zuTemplateNumbersInRange({double(m_strokeWidth)}) && m_strokeWidth >= 0;
}

// Every count is written as a qint32 ahead of its items, since read() relies on that width for its
// own checks.
void ZuPDFVectorSignTemplate::write(QDataStream& p_stream, bool p_omitKind) const {
  ZuPDFSignTemplate::write(p_stream, p_omitKind);
  p_stream << qint32(m_strokes.size());
  for (const QVector<QPointF>& stroke : m_strokes) {
    p_stream << qint32(stroke.size());
    for (const QPointF& point : stroke)
      p_stream << point.x() << point.y();
  }
  p_stream << m_strokeWidth << m_color;
}

// The caller owns the new, still empty template and fills it with read(). An unknown kind gives
// null, which load() and fromByteArray() take for unreadable data.
ZuPDFSignTemplate* ZuPDFSignTemplate::createByKind(int p_kind) {
  switch (p_kind) {
    case ZuSignTemplateKind::Image:
      return new ZuPDFImageSignTemplate();
    case ZuSignTemplateKind::Text:
      return new ZuPDFTextSignTemplate();
    case ZuSignTemplateKind::Vector:
      return new ZuPDFVectorSignTemplate();
    default:
      return nullptr;
  }
}

// Begins with the kind, so fromByteArray() can restore the right class. The fixed stream version
// keeps the bytes independent of the default of the Qt version in use.
QByteArray ZuPDFSignTemplate::toByteArray() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kZuTemplateFileStreamVersion);
  write(stream, false);
  return bytes;
}

// The caller owns the result. Null stands for an unreadable or unknown kind as well as for a
// record that its class refuses.
ZuPDFSignTemplate* ZuPDFSignTemplate::fromByteArray(const QByteArray& p_bytes) {
  QBuffer buffer;
  buffer.setData(p_bytes);
  buffer.open(QIODevice::ReadOnly);
  QDataStream stream(&buffer);
  stream.setVersion(kZuTemplateFileStreamVersion);
  qint32 kind = -1;
  stream >> kind;
  ZuPDFSignTemplate* made = stream.status() == QDataStream::Ok ? createByKind(kind) : nullptr;
  if (made && !made->read(stream, true)) {
    delete made;
    return nullptr;
  }
  return made;
}

// ---- placement ----

void ZuPDFSignTemplate::placementMatrix(const QSizeF& p_natural,
                                        const QPointF& p_position,
                                        double p_rotationDeg,
                                        const QSizeF& p_box,
                                        double p_out[6]) {
  // The position is the box's top-left corner, while the fitted rectangle may begin further in, so
  // its offset is turned along with the box. A natural size of 200 x 100 in a 100 x 100 box is
  // moved down by 25: from (50, 700) the origin becomes (50, 675) at 0 degrees and (75, 700) at
  // 90.
  const double a = p_rotationDeg * 0.017453292519943295;
  const QRectF fit = fitted(p_natural, p_box);
  const double dx = p_position.x() + fit.left() * std::cos(a) + fit.top() * std::sin(a);
  const double dy = p_position.y() + fit.left() * std::sin(a) - fit.top() * std::cos(a);
  QTransform t;
  // QTransform applies the step added last to a point first: scale, then turn, then move.
  t.translate(dx, dy);
  t.rotate(p_rotationDeg);
  // An empty natural size would divide by zero here, so the matrix then stays without scaling.
  if (p_natural.width() > 0 && p_natural.height() > 0)
    t.scale(fit.width() / p_natural.width(), fit.height() / p_natural.height());
  p_out[0] = t.m11();
  p_out[1] = t.m12();
  p_out[2] = t.m21();
  p_out[3] = t.m22();
  p_out[4] = t.dx();
  p_out[5] = t.dy();
}

// Used for the first placing and for every later change of geometry. For images and strokes an
// object already marked with the id is reused, so its place in the drawing order stays and the
// anchor arguments have no effect. False means that the arguments were unusable or no content
// could be made.
bool ZuPDFSignTemplate::placeOnPage(ZuPDFPage* p_page,
                                    int p_signId,
                                    const ZuPDFSignTemplate* p_template,
                                    const QPointF& p_position,
                                    double p_rotationDeg,
                                    bool p_useGivenSize,
                                    const QSizeF& p_size,
                                    bool p_insertAfterAnchor,
                                    FPDF_PAGEOBJECT p_anchor,
                                    bool p_regenerate) {
  // addSign() calls this while it holds a ZuEngineLock itself, so the lock has to allow nesting
  // within a thread.
  const ZuEngineLock lock;
  if (!p_page || !p_page->document() || !p_page->document()->handle() || !p_page->handle() ||
      !p_template)
    return false;
  FPDF_DOCUMENT document = p_page->document()->handle();
  FPDF_PAGE page = p_page->handle();
  const QSizeF natural = p_template->size();
  const QSizeF box = p_useGivenSize ? p_size : natural;
  double m[6];
  FPDF_PAGEOBJECT object = nullptr;
  if (p_template->kind() == ZuSignTemplateKind::Image) {
    object = existingObject(page, p_signId, FPDF_PAGEOBJ_IMAGE);
    // The recorded size serves when the image is already on the page; for a new object
    // imageObject() replaces it with the size actually decoded. An invalid size is treated as a
    // square below.
    QSize pixels = static_cast<const ZuPDFImageSignTemplate*>(p_template)->imageSize();
    if (!object) {
      object =
          imageObject(document, page,
                      static_cast<const ZuPDFImageSignTemplate*>(p_template)->imagePath(), &pixels);
      if (!object)
        return false;
      markObject(document, object, p_signId);
      insertObject(page, object, p_insertAfterAnchor, p_anchor);
    }
    // The image, fitted into the box keeping its aspect ratio, turned with the box.
    const QRectF fit = fitted(QSizeF(pixels.isValid() ? pixels : QSize(1, 1)), box);
    // A PDF image fills the unit square from its bottom-left corner, so the origin goes to the
    // bottom of the fitted rectangle. An image of 200 x 100 pixels in a 100 x 50 box at (50, 700),
    // unturned, gets the origin (50, 650) and the scales 100 and 50.
    QTransform t;
    t.translate(p_position.x(), p_position.y());
    t.rotate(p_rotationDeg);
    t.translate(fit.left(), -fit.bottom());
    t.scale(fit.width(), fit.height());
    m[0] = t.m11(), m[1] = t.m12(), m[2] = t.m21(), m[3] = t.m22(), m[4] = t.dx(), m[5] = t.dy();
  } else if (p_template->kind() == ZuSignTemplateKind::Text) {
    // Text has no single object whose matrix could be replaced, so it takes its own path and also
    // leaves the content generation to the writer.
    return placeText(p_page, p_signId, static_cast<const ZuPDFTextSignTemplate*>(p_template),
                     p_position, p_rotationDeg, box, p_insertAfterAnchor, p_anchor, p_regenerate);
  } else {
    object = existingObject(page, p_signId, FPDF_PAGEOBJ_PATH);
    if (!object) {
      object = vectorPath(static_cast<const ZuPDFVectorSignTemplate*>(p_template));
      if (!object)
        return false;
      markObject(document, object, p_signId);
      insertObject(page, object, p_insertAfterAnchor, p_anchor);
    }
    // The strokes keep their template coordinates inside the path; position, turn and size come
    // from this matrix alone.
    placementMatrix(natural, p_position, p_rotationDeg, box, m);
  }
  const FS_MATRIX matrix = toMatrix(m);
  // This replaces the object's matrix and does not multiply it, so repeated moves do not add up.
  FPDFPageObj_SetMatrix(object, &matrix);
  // PDFium keeps object changes out of the content stream until this call. A caller that passes
  // false has to generate the content itself, or the change is lost when the page is saved or
  // reloaded.
  if (p_regenerate)
    FPDFPage_GenerateContent(page, 1);
  return true;
}

namespace {

// The face with the PostScript name; of several files with it (a system may bring the same
// face as Type 1 and as OpenType) the OpenType or TrueType one, which embeds as such.
const ZuFTFontDBFace* faceNamed(const ZuFTFontDatabase* p_database, const QString& p_name) {
  for (const ZuFTFontDBFace* face : p_database->fileFaces()) {
    if (face->postScriptName() != p_name)
      continue;
    // The cast relies on fileFaces() returning file-based faces. The path is lowered so that an
    // ending such as ".OTF" matches too.
    const QString path = static_cast<const ZuFTFileFontDBFace*>(face)->path().toLower();
    if (path.endsWith(QLatin1String(".otf")) || path.endsWith(QLatin1String(".ttf")) ||
        path.endsWith(QLatin1String(".ttc")))
      return face;
  }
  return p_database->faceByPostScriptName(p_name, Qt::CaseSensitive, false);
}

}  // namespace

// Tries certain named script faces, then the first handwritten face of the system, then further
// named ones, and last a face by its fixed id. The order is the preference, so a new name has to
// go in where it should win.
const ZuFTFontDBFace* ZuPDFTextSignTemplate::defaultFace() {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  if (!database)
    return nullptr;
  for (const char* name : {"HandmadeScriptPro", "AlpertonPro", "BallantinesSerial"})
    if (const ZuFTFontDBFace* face = faceNamed(database, QLatin1String(name)))
      return face;
  const QList<const ZuFTFontDBFace*> handwritten = database->handwrittenFaces();
  if (!handwritten.isEmpty())
    return handwritten.first();
  for (const char* name : {"Z003-MediumItalic", "ArialMT"})
    if (const ZuFTFontDBFace* face = faceNamed(database, QLatin1String(name)))
      return face;
  return database->faceById(4);
}

// An empty font key and a key this system does not know both lead to the default face, so a
// template made elsewhere can still be placed.
const ZuFTFontDBFace* ZuPDFTextSignTemplate::face() const {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  const ZuFTFontDBFace* own =
      database && !m_fontId.isEmpty() ? database->faceByKey(m_fontId) : nullptr;
  return own ? own : defaultFace();
}

bool ZuPDFSignTemplate::placeText(ZuPDFPage* p_page,
                                  int p_signId,
                                  const ZuPDFTextSignTemplate* p_template,
                                  const QPointF& p_position,
                                  double p_rotationDeg,
                                  const QSizeF& p_box,
                                  bool p_insertAfterAnchor,
                                  FPDF_PAGEOBJECT p_anchor,
                                  bool p_regenerate) {
  // The writer has to use the same mark names as markObject(), or hasSignMark() would not
  // recognise the typed text.
  ZuPDFTextDocumentWriter writer;
  writer.setMarkNames(QString::fromLatin1(kMarkName), QString::fromLatin1(kIdKey));
  ZuTextDocument document;
  document.setSizeMode(0);
  document.setClipMode(0);
  document.setTabStopDistance(30.0);
  document.setVerticalTextAlignment(1);
  document.setSizePt(p_template->size());
  document.setPlainText(p_template->text());
  // Taken after the text is set, because the face, colour, size and alignment below are applied
  // from 0 to this end.
  const int end = document.endPosition();
  // A sign typed in a face this system lacks is written in the default sign face rather
  // than lost.
  ZuFTLibrary* library = ZuFTLibrary::instance();
  if (ZuFTFace* face = library ? library->face(p_template->face(), true) : nullptr)
    document.setFontFace(face, 0, end);
  const QColor color = p_template->color();
  // Rebuilt from red, green and blue, so a typed sign is written opaque even when its colour has
  // an alpha value; strokes do pass theirs on.
  document.setColor(QColor(color.red(), color.green(), color.blue()), 0, end);
  if (p_template->fontSize() > 0)
    document.setFontSize(p_template->fontSize(), 0, end);
  document.setAlignment(1, 0, end);
  // The sign's earlier text goes before the new is written, otherwise each move or resize would
  // leave another copy on the page.
  writer.removeObjects(p_page, p_signId, false);
  // Writing no object at all counts as failure, on which addSign() drops the record it has just
  // made.
  return writer.writeTextDocument(p_page, p_signId, &document, p_position, p_rotationDeg, true,
                                  p_box, p_insertAfterAnchor, p_anchor, p_regenerate, false,
                                  nullptr) > 0;
}

// Searches from the bottom, so for a sign of several objects it stops at the lowest one, and
// previous is the object directly beneath the sign. With the sign at index 5, previous is object
// 4, and passing it to insertObject() as the anchor gives index 5 again.
ZuPDFSignTemplate::FindResult ZuPDFSignTemplate::findPlacedSign(ZuPDFPage* p_page, int p_signId) {
  const ZuEngineLock lock;
  FindResult result;
  if (!p_page || !p_page->handle())
    return result;
  FPDF_PAGE page = p_page->handle();
  const int count = FPDFPage_CountObjects(page);
  for (int i = 0; i < count; ++i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
    if (object && isSignObjectType(FPDFPageObj_GetType(object)) && hasSignMark(object, p_signId)) {
      result.found = true;
      result.previous = i > 0 ? FPDFPage_GetObject(page, i - 1) : nullptr;
      return result;
    }
  }
  return result;
}

// Returns the number of objects removed, 0 when the page is not loaded or holds nothing of the
// sign. The record in the page's private data is not touched here.
int ZuPDFSignTemplate::removePlacedSigns(ZuPDFPage* p_page, int p_signId, bool p_regenerate) {
  const ZuEngineLock lock;
  if (!p_page || !p_page->handle())
    return 0;
  FPDF_PAGE page = p_page->handle();
  // The text of typed signs and the image of image signs (with its streams) go through the
  // writer that made them; the strokes are this class's own paths.
  ZuPDFTextDocumentWriter writer;
  writer.setMarkNames(QString::fromLatin1(kMarkName), QString::fromLatin1(kIdKey));
  const int texts = writer.removeObjects(p_page, p_signId, false);
  int removed = texts;
  if (writer.removeImageObject(p_page, p_signId, true, false))
    ++removed;
  // Runs downwards because removing an object shifts the indices of those above it; counting
  // upwards would skip the next one.
  for (int i = FPDFPage_CountObjects(page) - 1; i >= 0; --i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
    if (object && isSignObjectType(FPDFPageObj_GetType(object)) && hasSignMark(object, p_signId) &&
        FPDFPage_RemoveObject(page, object)) {
      // Out of the page, it is ours to free.
      const ZuScopedPageObject taken(object);
      ++removed;
    }
  }
  // The content is generated once after all removals, which is why the writer calls above get
  // false. The page's text has to be invalidated just when typed text was among the objects.
  if (removed > 0 && p_regenerate) {
    FPDFPage_GenerateContent(page, 1);
    if (texts > 0)
      p_page->invalidateText();
  }
  return removed;
}

// ---- manager ----

ZuPDFSignTemplateManager::ZuPDFSignTemplateManager(const QString& p_filePath)
    : m_filePath(p_filePath) {
  // Loading does not set m_modified, so a manager that is merely opened and closed does not
  // rewrite its file.
  load();
}

ZuPDFSignTemplateManager::~ZuPDFSignTemplateManager() {
  // Has to come before the templates are deleted, since saving writes them out.
  saveIfModified();
  qDeleteAll(m_templates);
}

// A file that is absent or cannot be opened leaves the list empty without a reported problem.
// Templates are collected in a separate list and join m_templates after the whole file has proved
// readable, so damage never leaves half a list.
void ZuPDFSignTemplateManager::load() {
  if (m_filePath.isEmpty())
    return;
  QFile file(m_filePath);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QDataStream stream(&file);
  stream.setVersion(kZuTemplateFileStreamVersion);
  qint32 count = 0;
  stream >> count;
  bool ok = stream.status() == QDataStream::Ok && count >= 0 && count <= kMaxTemplates;
  QList<ZuPDFSignTemplate*> read;
  for (qint32 i = 0; ok && i < count; ++i) {
    qint32 kind = -1;
    stream >> kind;
    ZuPDFSignTemplate* made =
        stream.status() == QDataStream::Ok ? ZuPDFSignTemplate::createByKind(kind) : nullptr;
    // Records carry no length: after an unknown kind nothing more can be read.
    if (!made || !made->read(stream, true)) {
      delete made;
      ok = false;
      break;
    }
    read.append(made);
  }
  // Bytes left after the last record mean that the count or a record was misread, so the file is
  // treated as damaged too.
  if (ok && !stream.atEnd())
    ok = false;
  // Closed first, so that the file is not held open while it is being set aside.
  file.close();
  if (!ok) {
    qDeleteAll(read);
    const QString aside = zuSetDamagedTemplateFileAside(m_filePath);
    m_loadProblem =
        aside.isEmpty()
            ? QCoreApplication::translate(
                  "ZuPDFSignTemplateManager",
                  "The sign templates file \"%1\" is damaged; its templates were not loaded.")
                  .arg(QDir::toNativeSeparators(m_filePath))
            : QCoreApplication::translate(
                  "ZuPDFSignTemplateManager",
                  "The sign templates file \"%1\" is damaged; it was set aside as \"%2\" "
                  "and its templates were not loaded.")
                  .arg(QDir::toNativeSeparators(m_filePath), QDir::toNativeSeparators(aside));
    qWarning("[ZuPDFSignTemplateManager::load] %s", qPrintable(m_loadProblem));
    return;
  }
  for (ZuPDFSignTemplate* made : read) {
    // Names are the key for lookup and deletion, so of several records with the same name the
    // first one stays and the others are freed.
    if (containsTemplate(made->name()))
      delete made;
    else
      m_templates.append(made);
  }
}

// Writes just when something has changed since the last successful write: adding and deleting
// clear m_saved, and success sets it here. False therefore also means that there was nothing to
// do. After a failed write m_saved stays false, so the next call, at the latest the one in the
// destructor, tries again.
bool ZuPDFSignTemplateManager::saveIfModified() {
  if (!m_modified || m_saved || m_filePath.isEmpty())
    return false;
  const bool written = zuWriteTemplateFile(m_filePath, [this](QDataStream& p_stream) {
    // The count followed by full records with their kind is the layout load() expects.
    p_stream << qint32(m_templates.size());
    for (const ZuPDFSignTemplate* entry : m_templates)
      entry->write(p_stream, false);
  });
  if (!written)
    return false;
  m_saved = true;
  return true;
}

// The manager takes ownership when this returns true. On false, for a null template or an empty or
// used name, the template still belongs to the caller.
bool ZuPDFSignTemplateManager::addTemplate(ZuPDFSignTemplate* p_template) {
  if (!p_template || p_template->name().isEmpty() || containsTemplate(p_template->name()))
    return false;
  m_templates.append(p_template);
  m_modified = true;
  m_saved = false;
  return true;
}

bool ZuPDFSignTemplateManager::containsTemplate(const QString& p_name) const {
  return templateByName(p_name) != nullptr;
}

// The comparison is exact, including case. The manager keeps ownership, so the pointer becomes
// invalid when the template is deleted.
ZuPDFSignTemplate* ZuPDFSignTemplateManager::templateByName(const QString& p_name) const {
  for (ZuPDFSignTemplate* entry : m_templates)
    if (entry->name() == p_name)
      return entry;
  return nullptr;
}

// Can stop at the first match because addTemplate() and load() keep the names unique. Signs
// already placed are unaffected, as they carry their own copy of the template's bytes.
bool ZuPDFSignTemplateManager::deleteTemplate(const QString& p_name) {
  for (int i = m_templates.size() - 1; i >= 0; --i) {
    if (m_templates[i]->name() == p_name) {
      delete m_templates.takeAt(i);
      m_modified = true;
      m_saved = false;
      return true;
    }
  }
  return false;
}

void ZuPDFSignTemplateManager::deleteAllTemplates() {
  // With nothing to delete the list is not marked as changed, so the file is not written
  // needlessly.
  if (m_templates.isEmpty())
    return;
  qDeleteAll(m_templates);
  m_templates.clear();
  m_modified = true;
  m_saved = false;
}
