/*
 * Holds the header, footer, page number and watermark texts of a document, works out where each
 * one sits on a page, and streams them to and from bytes. TextDocumentsItem owns at most one text
 * of each kind, in a fixed slot, and makes it on first request. A placement is computed in the
 * page as displayed and only at the end turned back into page space, the result being the top left
 * corner of the text box plus its angle. Each class streams its parent's fields before its own, so
 * every read() must follow its write() field by field.
 */
#include "model/zupdfdocumentprivatedata.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

#include "model/zupdftextlayout.h"

namespace {

// A corner placed in the page as it is displayed (turned by |p_rotation| quarter turns, of
// displayed size |p_w| x |p_h|) back in page space.
QPointF toPageSpace(const QPointF& p_point, double p_w, double p_h, int p_rotation) {
  // The size passed in is the displayed one, already swapped for odd turns. A 612 x 792 page
  // turned once is shown as 792 x 612, and its displayed top left corner (0, 612) becomes (612 -
  // 612, 0), the page's own origin. Any value other than 1 to 3 leaves the point as it is.
  switch (p_rotation) {
    case 1:
      return QPointF(p_h - p_point.y(), p_point.x());
    case 2:
      return QPointF(p_w - p_point.x(), p_h - p_point.y());
    case 3:
      return QPointF(p_point.y(), p_w - p_point.x());
    default:
      return p_point;
  }
}

// The page's size as it is displayed.
void displayedSize(double p_width, double p_height, int p_rotation, double& p_w, double& p_h) {
  // Only the odd quarter turns swap the sides; a half turn keeps width and height.
  const bool turned = p_rotation == 1 || p_rotation == 3;
  p_w = turned ? p_height : p_width;
  p_h = turned ? p_width : p_height;
}

}  // namespace

// TextDocument --------------------------------------------------------------------------------

void ZuPDFDocumentPrivateData::TextDocument::write(QDataStream& p_stream,
                                                   bool p_noKind,
                                                   bool p_flag) const {
  BaseTextDocument::write(p_stream, p_noKind, p_flag);
  // Comes after the base fields and before those of the subclasses, which call this method first;
  // the flag takes a full 32-bit integer in the stream.
  p_stream << static_cast<qint32>(hideOnTitlePage ? 1 : 0);
}

bool ZuPDFDocumentPrivateData::TextDocument::read(QDataStream& p_stream,
                                                  bool p_noKind,
                                                  bool p_flag) {
  if (!BaseTextDocument::read(p_stream, p_noKind, p_flag))
    return false;
  qint32 hide = 0;
  p_stream >> hide;
  hideOnTitlePage = hide != 0;
  // QDataStream keeps its first error until it is reset, so one check at the end covers the reads
  // before it.
  return p_stream.status() == QDataStream::Ok;
}

// HeaderFooterTextDocument --------------------------------------------------------------------

ZuPDFDocumentPrivateData::HeaderFooterTextDocument::HeaderFooterTextDocument(bool p_header)
    : TextDocument(p_header ? HeaderKind : FooterKind) {}

// The cached heights were measured with the old content and would place a footer at the wrong
// level.
void ZuPDFDocumentPrivateData::HeaderFooterTextDocument::contentChanged() {
  m_heightCache.clear();
}

void ZuPDFDocumentPrivateData::HeaderFooterTextDocument::setMargins(double p_left,
                                                                    double p_top,
                                                                    double p_right,
                                                                    double p_bottom) {
  leftMargin = p_left;
  topMargin = p_top;
  rightMargin = p_right;
  bottomMargin = p_bottom;
  m_heightCache.clear();
}

// Measures the content wrapped to the given width and remembers the result. Width and height are
// both cut to whole hundredths: width 451.239 becomes key 45123, and a height of 14.567 is stored
// as 1456 and returned as 14.56. The first call returns the rounded value too, so a later call
// from the cache can't shift the text by a fraction.
double ZuPDFDocumentPrivateData::HeaderFooterTextDocument::textHeight(double p_width) {
  const int key = static_cast<int>(p_width * 100);
  const auto cached = m_heightCache.constFind(key);
  if (cached != m_heightCache.constEnd())
    return cached.value() / 100.0;
  const ZuPDFTextLayout* layout = ZuPDFTextLayout::instance();
  const double height = layout ? layout->occupiedHeight(content(), p_width, tabStopDistance) : 0;
  const int hundredths = static_cast<int>(height * 100);
  m_heightCache.insert(key, hundredths);
  return hundredths / 100.0;
}

// The page index is not used, as the box is the same on all pages of equal size and rotation. The
// width always comes from the page and its margins; size source 3 replaces only the measured
// height.
ZuTextPlacement ZuPDFDocumentPrivateData::HeaderFooterTextDocument::placement(int,
                                                                              double p_pageWidth,
                                                                              double p_pageHeight,
                                                                              int p_pageRotation,
                                                                              int p_sizeSource,
                                                                              QSizeF p_givenSize) {
  double w = 0, h = 0;
  displayedSize(p_pageWidth, p_pageHeight, p_pageRotation, w, h);
  ZuTextPlacement result;
  result.rotation = p_pageRotation * 90;
  const double x = leftMargin;
  double width = w - rightMargin - leftMargin;
  // Margins wider than the page would give a negative width; written this way the test turns a NaN
  // into 0 as well.
  if (!(width > 0))
    width = 0;
  const double height = p_sizeSource == 3 ? p_givenSize.height() : textHeight(width);
  // This is the top edge of the box, with y growing upwards. On a page 842 high a header with a
  // top margin of 36 starts at 806; a footer 14 high with a bottom margin of 36 starts at 50, so
  // that its lower edge rests on the margin.
  const double y = kind == HeaderKind ? h - topMargin : height + bottomMargin;
  result.size = QSizeF(width, height);
  result.position = toPageSpace(QPointF(x, y), w, h, p_pageRotation);
  return result;
}

void ZuPDFDocumentPrivateData::HeaderFooterTextDocument::write(QDataStream& p_stream,
                                                               bool p_noKind,
                                                               bool p_flag) const {
  TextDocument::write(p_stream, p_noKind, p_flag);
  p_stream << leftMargin << topMargin << rightMargin << bottomMargin;
}

bool ZuPDFDocumentPrivateData::HeaderFooterTextDocument::read(QDataStream& p_stream,
                                                              bool p_noKind,
                                                              bool p_flag) {
  if (!TextDocument::read(p_stream, p_noKind, p_flag))
    return false;
  p_stream >> leftMargin >> topMargin >> rightMargin >> bottomMargin;
  // The object may have measured its earlier content already, and those heights don't fit what was
  // just read.
  m_heightCache.clear();
  return p_stream.status() == QDataStream::Ok;
}

// AutoPageNumberingTextDocument ---------------------------------------------------------------

void ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument::contentChanged() {
  m_sizeCache.clear();
}

// The size cache can stay, because the margins move the number but don't change how large its text
// is.
void ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument::setMargins(double p_horizontal,
                                                                         double p_vertical) {
  horizontalMargin = p_horizontal;
  verticalMargin = p_vertical;
}

void ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument::setNumberFormat(int p_format) {
  numberFormat = p_format;
  // The same page can need a text of another width now: page 8 is "8" in one format and "VIII" in
  // the other.
  m_sizeCache.clear();
}

QString ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument::pageNumberText(
    int p_pageIndex) const {
  // Page indexes start at 0, numbers at 1: index 3 gives "4" or "IV". Any format other than
  // ArabicNumerals is written in Roman numerals.
  const int number = p_pageIndex + 1;
  return numberFormat == ArabicNumerals ? QString::number(number, 10) : toRoman(number);
}

// The size is remembered per page index, since each page shows another text. One unit is added to
// both sides, so a text occupying 20 x 12 gets 21 x 13; without a layout service the result is 1 x
// 1.
QSizeF ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument::textSize(int p_pageIndex) {
  const auto cached = m_sizeCache.constFind(p_pageIndex);
  if (cached != m_sizeCache.constEnd())
    return cached.value();
  const ZuPDFTextLayout* layout = ZuPDFTextLayout::instance();
  const QSizeF occupied =
      layout ? layout->occupiedSizeWithText(content(), pageNumberText(p_pageIndex), tabStopDistance)
             : QSizeF(0, 0);
  const QSizeF size = occupied + QSizeF(1, 1);
  m_sizeCache.insert(p_pageIndex, size);
  return size;
}

ZuTextPlacement ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument::placement(
    int p_pageIndex,
    double p_pageWidth,
    double p_pageHeight,
    int p_pageRotation,
    int p_sizeSource,
    QSizeF p_givenSize) {
  double w = 0, h = 0;
  displayedSize(p_pageWidth, p_pageHeight, p_pageRotation, w, h);
  ZuTextPlacement result;
  // Unlike the header and footer, the text differs from page to page, so it travels with the
  // placement.
  result.hasText = true;
  result.text = pageNumberText(p_pageIndex);
  result.size = p_sizeSource == 3 ? p_givenSize : textSize(p_pageIndex);
  const double tw = result.size.width();
  const double th = result.size.height();
  // Margins are held between 0 and the displayed page size, which keeps the reference edge on the
  // page even for a small page or a negative margin.
  double mx = qMin(horizontalMargin, w);
  double my = qMin(verticalMargin, h);
  if (!(mx > 0))
    mx = 0;
  if (!(my > 0))
    my = 0;
  QPointF corner;
  // The corner is the top left one of the text box, so right anchors subtract the text width and
  // bottom anchors add its height. With a displayed width of 595, margins of 30 and 20 and a text
  // of 21 x 13, RightBottom gives x = 595 - 30 - 21 = 544 and y = 13 + 20 = 33.
  switch (anchor) {
    case LeftTop:
      corner = QPointF(mx, h - my);
      break;
    case LeftCenter:
      corner = QPointF(mx, h / 2 + th / 2);
      break;
    case LeftBottom:
      corner = QPointF(mx, th + my);
      break;
    case CenterBottom:
      corner = QPointF(w / 2 - tw / 2, th + my);
      break;
    case RightBottom:
      corner = QPointF(w - mx - tw, th + my);
      break;
    case RightCenter:
      corner = QPointF(w - mx - tw, h / 2 + th / 2);
      break;
    case RightTop:
      corner = QPointF(w - mx - tw, h - my);
      break;
    case CenterTop:
      corner = QPointF(w / 2 - tw / 2, h - my);
      break;
    default:
      // For an anchor not listed above the margins are ignored and the corner is the displayed
      // page's origin.
      corner = QPointF(0, 0);
      break;
  }
  result.rotation = p_pageRotation * 90;
  result.position = toPageSpace(corner, w, h, p_pageRotation);
  return result;
}

void ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument::write(QDataStream& p_stream,
                                                                    bool p_noKind,
                                                                    bool p_flag) const {
  TextDocument::write(p_stream, p_noKind, p_flag);
  p_stream << horizontalMargin << verticalMargin << static_cast<qint32>(anchor)
           << static_cast<qint32>(numberFormat);
}

bool ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument::read(QDataStream& p_stream,
                                                                   bool p_noKind,
                                                                   bool p_flag) {
  if (!TextDocument::read(p_stream, p_noKind, p_flag))
    return false;
  // The two settings are written as qint32, so they are read into variables of exactly that width
  // before being assigned.
  qint32 readAnchor = 0;
  qint32 readFormat = 0;
  p_stream >> horizontalMargin >> verticalMargin >> readAnchor >> readFormat;
  anchor = readAnchor;
  numberFormat = readFormat;
  // Content and number format may both have changed, and the cached sizes depend on each of them.
  m_sizeCache.clear();
  return p_stream.status() == QDataStream::Ok;
}

// WatermarkTextDocument -----------------------------------------------------------------------

ZuPDFDocumentPrivateData::WatermarkTextDocument::WatermarkTextDocument()
    : TextDocument(WatermarkKind) {
  verticalAlignment = 1;
}

void ZuPDFDocumentPrivateData::WatermarkTextDocument::setOpacity(double p_opacity) {
  // Values outside the range are pulled to its ends: 1.5 becomes 1 and -0.2 becomes 0.
  opacity = qBound(0.0, p_opacity, 1.0);
}

double ZuPDFDocumentPrivateData::WatermarkTextDocument::alignmentOffset() const {
  return zuVerticalAlignmentOffset(verticalAlignment, frameSize.height(), contentSize.height());
}

ZuTextPlacement ZuPDFDocumentPrivateData::WatermarkTextDocument::placement(int,
                                                                           double p_pageWidth,
                                                                           double p_pageHeight,
                                                                           int p_pageRotation,
                                                                           int p_sizeSource,
                                                                           QSizeF p_givenSize) {
  double w = 0, h = 0;
  displayedSize(p_pageWidth, p_pageHeight, p_pageRotation, w, h);
  ZuTextPlacement result;
  // The text's own angle is added to the page's, so a watermark at 45 degrees looks the same on a
  // turned page: with one quarter turn it is drawn at 135 in page space.
  const double angle = p_pageRotation * 90 + rotation;
  result.rotation = angle;
  const double c = std::cos(angle * 0.017453292519943295);
  const double s = std::sin(angle * 0.017453292519943295);

  QSizeF size;
  double o = 0;
  // Chooses which box is placed: the frame, the content, the larger of both in each direction, or
  // the caller's size. The offset o is needed where the box has the content's height, because the
  // content needn't be centred in the frame.
  switch (p_sizeSource) {
    case 0:
      size = frameSize;
      break;
    case 1:
      size = contentSize;
      o = alignmentOffset();
      break;
    case 2:
      size = QSizeF(qMax(frameSize.width(), contentSize.width()),
                    qMax(frameSize.height(), contentSize.height()));
      // A frame at least as tall as the content gives the box its own height, so there is nothing
      // to shift. A frame of 300 x 40 with content of 120 x 55 gives a box of 300 x 55 and does
      // need the offset.
      if (frameSize.height() < contentSize.height())
        o = alignmentOffset();
      break;
    case 3:
      size = p_givenSize;
      break;
    default:
      break;
  }
  result.size = size;

  const double px = position.x();
  const double py = position.y();
  QPointF anchorPoint;
  // Here position is a displacement from the chosen point of the displayed page, not an absolute
  // place: LeftBottom with (10, 20) is (10, 20), while LeftTop adds the page height to the 20. The
  // point found marks the centre of the box, unlike the corner used for page numbers.
  switch (anchor) {
    case LeftTop:
      anchorPoint = QPointF(px, py + h);
      break;
    case LeftCenter:
      anchorPoint = QPointF(px, py + h / 2);
      break;
    case LeftBottom:
      anchorPoint = QPointF(px, py);
      break;
    case CenterBottom:
      anchorPoint = QPointF(px + w / 2, py);
      break;
    case RightBottom:
      anchorPoint = QPointF(px + w, py);
      break;
    case RightCenter:
      anchorPoint = QPointF(px + w, py + h / 2);
      break;
    case RightTop:
      anchorPoint = QPointF(px + w, py + h);
      break;
    case CenterTop:
      anchorPoint = QPointF(px + w / 2, py + h);
      break;
    case Center:
      anchorPoint = QPointF(px + w / 2, py + h / 2);
      break;
    default:
      // An anchor not listed above drops the displacement too and centres the box on the displayed
      // origin.
      anchorPoint = QPointF(0, 0);
      break;
  }
  const QPointF p = toPageSpace(anchorPoint, w, h, p_pageRotation);
  const double width = size.width();
  const double height = size.height();
  // Goes from the centre to the top left corner along the text's own axes: half the width back
  // along (c, s), half the height up along (-s, c), and o downwards. At 90 degrees a 200 x 40 box
  // centred on (300, 400) with o = 0 gets (300 - 20, 400 - 100) = (280, 300).
  result.position = QPointF(p.x() + o * s - width * c / 2 - height * s / 2,
                            p.y() - o * c - width * s / 2 + height * c / 2);
  return result;
}

void ZuPDFDocumentPrivateData::WatermarkTextDocument::write(QDataStream& p_stream,
                                                            bool p_noKind,
                                                            bool p_flag) const {
  TextDocument::write(p_stream, p_noKind, p_flag);
  p_stream << position << frameSize << contentSize << rotation << static_cast<qint32>(anchor)
           << static_cast<qint32>(arrangement);
  // The path sits between the arrangement and the opacity, and read() expects a 32-bit length in
  // front of its bytes.
  writeBytes(p_stream, imagePath.toUtf8());
  p_stream << opacity << imageSize;
}

bool ZuPDFDocumentPrivateData::WatermarkTextDocument::read(QDataStream& p_stream,
                                                           bool p_noKind,
                                                           bool p_flag) {
  if (!TextDocument::read(p_stream, p_noKind, p_flag))
    return false;
  qint32 readAnchor = 0;
  qint32 readArrangement = 0;
  qint32 length = 0;
  p_stream >> position >> frameSize >> contentSize >> rotation >> readAnchor >> readArrangement >>
      length;
  QByteArray path;
  // Stops before the anchor, arrangement and path are assigned, though the fields streamed
  // directly have changed already. TextDocumentsItem::read() therefore deletes a text whose read()
  // fails instead of keeping it half filled.
  if (!readBytes(p_stream, length, path))
    return false;
  p_stream >> opacity >> imageSize;
  anchor = readAnchor;
  arrangement = readArrangement;
  imagePath = QString::fromUtf8(path);
  return p_stream.status() == QDataStream::Ok;
}

// TextDocumentsItem ---------------------------------------------------------------------------

ZuPDFDocumentPrivateData::TextDocumentsItem::TextDocumentsItem()
    : Item(QStringLiteral("text_docs"), TextDocumentsId) {}

ZuPDFDocumentPrivateData::TextDocumentsItem::~TextDocumentsItem() {
  deleteAll();
}

// The loop takes each slot by reference so that it can be emptied; a pointer left behind would be
// deleted again by the destructor or handed out by a getter.
void ZuPDFDocumentPrivateData::TextDocumentsItem::deleteAll() {
  for (TextDocument*& document : m_slots) {
    delete document;
    document = nullptr;
  }
}

int ZuPDFDocumentPrivateData::TextDocumentsItem::slotOf(int p_kind) {
  // Kinds are negative and count down from the header: -1 is slot 0 and -3 is slot 2. kinds()
  // applies the inverse, so both must change together.
  return p_kind >= WatermarkKind && p_kind <= HeaderKind ? -p_kind - 1 : -1;
}

void ZuPDFDocumentPrivateData::TextDocumentsItem::read(const QByteArray& p_bytes, bool p_flag) {
  // The bytes replace the whole set: texts held before are gone even if nothing can be read, and
  // pointers to them become invalid.
  deleteAll();
  QDataStream stream(p_bytes);
  stream.setVersion(StreamVersion);
  for (int i = 0; i < 4 && !stream.atEnd(); ++i) {
    qint32 kind = 0;
    stream >> kind;
    if (stream.status() != QDataStream::Ok)
      break;
    // After an entry of an unknown kind nothing more can be told apart.
    TextDocument* document = createTextDocument(kind);
    if (!document)
      break;
    // The kind was consumed above in order to choose the class, hence true for p_noKind. After a
    // failure the start of the next entry is unknown, so the loop ends, but entries read before it
    // stay.
    if (!document->read(stream, true, p_flag)) {
      delete document;
      break;
    }
    TextDocument*& target = m_slots[slotOf(kind)];
    // If a kind appears twice the later entry wins, and the earlier one is deleted here rather
    // than leaked.
    delete target;
    target = document;
  }
}

QByteArray ZuPDFDocumentPrivateData::TextDocumentsItem::write(bool p_flag) const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(StreamVersion);
  // Empty slots leave no trace, as each text writes its own kind in front. With no texts at all
  // the result is empty, and read() then finds the end of the stream at once.
  for (const TextDocument* document : m_slots) {
    if (document)
      document->write(stream, false, p_flag);
  }
  return bytes;
}

ZuPDFDocumentPrivateData::HeaderFooterTextDocument*
ZuPDFDocumentPrivateData::TextDocumentsItem::header() {
  // Asking for the header creates it, so the result is never null but kinds() reports the header
  // from then on; textDocument() looks without creating. The item stays the owner.
  if (!m_slots[0])
    m_slots[0] = new HeaderFooterTextDocument(true);
  // The cast relies on slot 0 holding this class only, which createTextDocument() and the class
  // check in setTextDocument() ensure.
  return static_cast<HeaderFooterTextDocument*>(m_slots[0]);
}

ZuPDFDocumentPrivateData::HeaderFooterTextDocument*
ZuPDFDocumentPrivateData::TextDocumentsItem::footer() {
  if (!m_slots[1])
    m_slots[1] = new HeaderFooterTextDocument(false);
  return static_cast<HeaderFooterTextDocument*>(m_slots[1]);
}

ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument*
ZuPDFDocumentPrivateData::TextDocumentsItem::pageNumbering() {
  if (!m_slots[2])
    m_slots[2] = new AutoPageNumberingTextDocument();
  return static_cast<AutoPageNumberingTextDocument*>(m_slots[2]);
}

ZuPDFDocumentPrivateData::WatermarkTextDocument*
ZuPDFDocumentPrivateData::TextDocumentsItem::watermark(const QString& p_text) {
  // The text matters only when there is no watermark yet; an existing one comes back unchanged,
  // whether it shows text or an image.
  if (!m_slots[3])
    m_slots[3] = makeWatermark(p_text, QString(), -1, -1);
  return static_cast<WatermarkTextDocument*>(m_slots[3]);
}

ZuPDFDocumentPrivateData::WatermarkTextDocument*
ZuPDFDocumentPrivateData::TextDocumentsItem::watermark(const QString& p_imagePath,
                                                       int p_imageWidth,
                                                       int p_imageHeight) {
  // The same slot serves text and image watermarks, so the path and size are ignored when it is
  // taken.
  if (!m_slots[3])
    m_slots[3] = makeWatermark(QString(), p_imagePath, p_imageWidth, p_imageHeight);
  return static_cast<WatermarkTextDocument*>(m_slots[3]);
}

ZuPDFDocumentPrivateData::WatermarkTextDocument*
ZuPDFDocumentPrivateData::TextDocumentsItem::makeWatermark(const QString& p_text,
                                                           const QString& p_imagePath,
                                                           int p_imageWidth,
                                                           int p_imageHeight) {
  // Builds both sorts of watermark: the text form passes an empty path and sizes of -1, the image
  // form an empty text. The caller becomes the owner and puts the result in the slot.
  auto* result = new WatermarkTextDocument();
  const ZuPDFTextLayout* layout = ZuPDFTextLayout::instance();
  // These zero sizes stand when there is no layout service; the frame of a text watermark is then
  // 1 x 1.
  ZuPDFTextLayout::LaidOutText text;
  text.size = QSizeF(0, 0);
  text.occupiedSize = QSizeF(0, 0);
  if (layout)
    text = layout->watermarkText(p_text);
  result->setContent(text.content);
  const bool image = !p_imagePath.isEmpty();
  if (image) {
    // The frame must hold the image and the text, each side on its own: an image of 200 x 100 with
    // a text of 250 x 20 gives 251 x 100.
    result->frameSize = QSizeF(qMax<double>(p_imageWidth, text.size.width() + 1),
                               qMax<double>(p_imageHeight, text.size.height() + 1));
    result->imageSize = QSize(p_imageWidth, p_imageHeight);
  } else {
    result->frameSize = text.size + QSizeF(1, 1);
    result->imageSize = QSize(0, 0);
  }
  // This is the space the laid out text occupies, which can differ from the frame; placement()
  // uses the two heights to align the text.
  result->contentSize = text.occupiedSize;
  result->rotation = 45;
  result->imagePath = p_imagePath;
  result->opacity = 0.25;
  return result;
}

ZuPDFDocumentPrivateData::TextDocument* ZuPDFDocumentPrivateData::TextDocumentsItem::textDocument(
    int p_kind) const {
  // Null means either an unknown kind or an empty slot. The item still owns what it returns.
  const int index = slotOf(p_kind);
  return index < 0 ? nullptr : m_slots[index];
}

bool ZuPDFDocumentPrivateData::TextDocumentsItem::takeTextDocument(TextDocument* p_document) {
  // Without this test a null argument would match the first empty slot and be reported as taken.
  if (!p_document)
    return false;
  for (TextDocument*& document : m_slots) {
    if (document == p_document) {
      // Emptying the slot hands the ownership to the caller; the item won't delete the text any
      // more.
      document = nullptr;
      return true;
    }
  }
  return false;
}

// Takes ownership only when it returns true for a text not yet held; after false the caller still
// has to delete it. A slot taken by another text is refused, so the old one must first be removed
// with takeTextDocument().
bool ZuPDFDocumentPrivateData::TextDocumentsItem::setTextDocument(TextDocument* p_document) {
  if (!p_document)
    return false;
  const int index = slotOf(p_document->kind);
  if (index < 0)
    return false;
  // The kind is a plain value that need not match the object's class. The typed getters use
  // static_cast on their slot, so a mismatch accepted here would be undefined behaviour there.
  bool rightClass = false;
  switch (p_document->kind) {
    case HeaderKind:
    case FooterKind:
      rightClass = dynamic_cast<HeaderFooterTextDocument*>(p_document) != nullptr;
      break;
    case PageNumberingKind:
      rightClass = dynamic_cast<AutoPageNumberingTextDocument*>(p_document) != nullptr;
      break;
    case WatermarkKind:
      rightClass = dynamic_cast<WatermarkTextDocument*>(p_document) != nullptr;
      break;
  }
  if (!rightClass)
    return false;
  // Setting the same object again succeeds without change; this has to come before the test for an
  // occupied slot, which would refuse it.
  if (m_slots[index] == p_document)
    return true;
  if (m_slots[index])
    return false;
  m_slots[index] = p_document;
  return true;
}

void ZuPDFDocumentPrivateData::TextDocumentsItem::setWatermark(WatermarkTextDocument* p_watermark) {
  // Replaces a watermark, where setTextDocument() would refuse. The comparison keeps an object
  // that is set again from being deleted and then stored; null just removes the current one.
  if (m_slots[3] != p_watermark)
    delete m_slots[3];
  m_slots[3] = p_watermark;
}

void ZuPDFDocumentPrivateData::TextDocumentsItem::kinds(QSet<int>& p_kinds, bool p_keep) const {
  // With p_keep the kinds are added to those already in the set, so a caller can gather them from
  // several documents.
  if (!p_keep)
    p_kinds.clear();
  for (int i = 0; i < 4; ++i) {
    if (m_slots[i])
      p_kinds.insert(-i - 1);
  }
}

QList<ZuPDFDocumentPrivateData::TextDocument*> ZuPDFDocumentPrivateData::TextDocumentsItem::all()
    const {
  // The list has four entries in slot order, header, footer, page numbering and watermark, with
  // null for a missing one, so callers must test each entry.
  return {m_slots[0], m_slots[1], m_slots[2], m_slots[3]};
}

// ItemFactory and the private data ------------------------------------------------------------

ZuPDFBasePrivateData::Item* ZuPDFDocumentPrivateData::ItemFactory::create(int p_id) const {
  // An item of any other id is not created, and the null tells the caller so.
  return p_id == TextDocumentsId ? new TextDocumentsItem() : nullptr;
}

ZuPDFDocumentPrivateData::ZuPDFDocumentPrivateData(FPDF_DOCUMENT p_document)
    : ZuPDFBasePrivateData(new ItemFactory(), p_document, nullptr) {}

bool ZuPDFDocumentPrivateData::load(const QByteArray& p_blob, bool p_flag) {
  return manager.loadBlob(p_blob, p_flag);
}

QByteArray ZuPDFDocumentPrivateData::save(bool p_flag) const {
  return manager.saveBlob(p_flag);
}

// Fixes which class goes with which kind, and the typed getters depend on that pairing. The caller
// owns the new text, and null marks an unknown kind. A further kind would also need a slot, a
// place in slotOf() and a class check in setTextDocument().
ZuPDFDocumentPrivateData::TextDocument* ZuPDFDocumentPrivateData::createTextDocument(int p_kind) {
  switch (p_kind) {
    case HeaderKind:
      return new HeaderFooterTextDocument(true);
    case FooterKind:
      return new HeaderFooterTextDocument(false);
    case PageNumberingKind:
      return new AutoPageNumberingTextDocument();
    case WatermarkKind:
      return new WatermarkTextDocument();
    default:
      return nullptr;
  }
}

QString ZuPDFDocumentPrivateData::toRoman(int p_number) {
  // Values must stay in descending order with the subtractive pairs among them, since the largest
  // one that fits is taken first; without the entry for 4 that number would come out as IIII.
  static const struct {
    int value;
    const char* numeral;
  } kNumerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                   {90, "XC"},  {50, "L"},   {40, "XL"}, {10, "X"},   {9, "IX"},
                   {5, "V"},    {4, "IV"},   {1, "I"}};
  QString result;
  int rest = p_number;
  // For 1994 the steps are M, CM, XC and IV, leaving 994, 94, 4 and 0. Zero and negative numbers
  // give an empty string, and from 4000 on M is simply repeated more than three times.
  for (const auto& numeral : kNumerals) {
    while (rest >= numeral.value) {
      result += QLatin1String(numeral.numeral);
      rest -= numeral.value;
    }
  }
  return result;
}
