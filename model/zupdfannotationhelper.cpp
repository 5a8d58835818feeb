/*
 * Creates, reads, changes, links, removes and hit-tests the annotations of a PDF page, working
 * mostly on annotation dictionaries of the engine instead of opened page annotations. The creators
 * check their arguments first, so a refused call leaves no half-made annotation on the page, then
 * add the annotation and fill it through the setters below. Replies, review states and popups hang
 * on their comment by links between dictionaries, and the collecting methods find them again by
 * scanning the page. Engine work runs under ZuEngineLock, which methods take again while a caller
 * on the same thread already holds it, so the lock has to stay re-entrant.
 */
#include "model/zupdfannotationhelper.h"

#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "model/zupdfannotationroles_p.h"
#include "model/zupdfdates.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdflibrary.h"
#include "model/zupdftext_p.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "pdf/doc/fpdf_zu_doc.h"

namespace {

using namespace ZuPDFAnnotationRoles;
using ZuPDFText::Utf16;

// Replies and state annotations: Hidden, NoZoom, NoRotate and NoView.
constexpr int kDependentFlags = 58;

// Tells whether a colour would leave a mark. The validity test is needed beside the alpha test,
// because a default-constructed QColor is invalid yet reports an alpha of 255.
bool visible(const QColor& p_color) {
  return p_color.isValid() && p_color.alpha() > 0;
}

// Writes whatever it is given, with no visibility test. Callers test interior colours first, so
// that an invisible fill leaves no interior entry behind.
bool writeColor(FPDF_ZU_ANNOTATION p_annot, int p_type, const QColor& p_color) {
  return FPDFAnnotDict_SetColor(p_annot, p_type, p_color.red(), p_color.green(), p_color.blue(),
                                p_color.alpha());
}

// An empty dash list gives style 0 with a null array and a count of 0, any other list gives style
// 1 with its lengths. The vector hands the C call one contiguous array that lives until the call
// returns.
void writeBorderStyle(FPDF_ZU_ANNOTATION p_annot, const QList<float>& p_dashes) {
  const std::vector<float> dashes(p_dashes.begin(), p_dashes.end());
  FPDFAnnotDict_SetBorderStyle(p_annot, dashes.empty() ? 0 : 1, static_cast<int>(dashes.size()),
                               dashes.empty() ? nullptr : dashes.data());
}

// Does not guard against an empty list, so callers do: createTextMarkup refuses one and createLink
// skips the call.
void writeQuads(FPDF_ZU_ANNOTATION p_annot, const QList<FS_QUADPOINTSF>& p_quads) {
  const std::vector<FS_QUADPOINTSF> quads(p_quads.begin(), p_quads.end());
  FPDFAnnotDict_SetQuadPoints(p_annot, static_cast<int>(quads.size()), quads.data());
}

// NM, CreationDate, M, T and Subj, each through its setter.
void writeCommon(FPDF_ZU_ANNOTATION p_annot,
                 const QUuid& p_uuid,
                 const QString& p_author,
                 const QDateTime& p_date,
                 const QString& p_subject) {
  // Creation and modification date start out equal. The unique name is the UUID in the form of
  // QUuid::toString(), braces included, and createStamp writes the same form, so a search by name
  // has to compare with the braces.
  ZuPDFAnnotationHelper::setUniqueName(p_annot, p_uuid.toString());
  ZuPDFAnnotationHelper::setCreationDate(p_annot, p_date);
  ZuPDFAnnotationHelper::setModificationDate(p_annot, p_date);
  ZuPDFAnnotationHelper::setAuthor(p_annot, p_author);
  ZuPDFAnnotationHelper::setSubject(p_annot, p_subject);
}

// Shared body of the text readers: the getter is an engine function that fills a buffer of a given
// length, and readUtf16 turns that into a string. The lock covers the whole read, so the text
// cannot change under another lock holder between calls. A null annotation gives a null QString
// and never reaches the engine.
template <typename Getter>
QString readText(FPDF_ZU_ANNOTATION p_annot, Getter p_getter) {
  if (!p_annot)
    return QString();
  const ZuEngineLock lock;
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return p_getter(p_annot, p_buffer, p_length);
  });
}

// Shared body of the text setters, returning what the engine setter reports. The Utf16 object is a
// named local because the setter receives a pointer into it, which has to stay valid for the whole
// call.
template <typename Setter>
bool writeText(FPDF_ZU_ANNOTATION p_annot, const QString& p_text, Setter p_setter) {
  if (!p_annot)
    return false;
  const ZuEngineLock lock;
  const Utf16 text(p_text);
  return p_setter(p_annot, text.data(), text.byteLength());
}

// Replies need a document, the comment they answer and an author.
bool canReply(FPDF_DOCUMENT p_document, FPDF_ZU_ANNOTATION p_parent, const QString& p_author) {
  return p_document && p_parent && !p_author.isEmpty();
}

// A hidden Text annotation without a rectangle, as replies and states are.
FPDF_ZU_ANNOTATION createDependentText(FPDF_DOCUMENT p_document, int p_pageIndex) {
  // May return null when the engine cannot add the annotation. The caller gets it without name,
  // dates, author or target, and newReply and its callers fill these in.
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, Text);
  if (annot) {
    FPDFAnnotDict_ResetRect(annot);
    FPDFAnnotDict_SetFlags(annot, kDependentFlags);
  }
  return annot;
}

// The one place that picks the date format, so that dates written through the setters and those
// createStamp writes directly look the same.
QString formattedDate(const QDateTime& p_date) {
  return formatPdfDate(p_date, true);
}

// Geometry of the hit test -------------------------------------------------------------

double distanceToLine(const QPointF& p_point, const QPointF& p_a, const QPointF& p_b, double* p_t) {
  // The dot product over the squared length gives the position along the line, 0 at p_a and 1 at
  // p_b, and the cross product over the length gives the distance. For a line from (0, 0) to (10,
  // 0) and the point (4, 3), t is 40 / 100 = 0.4 and the distance 30 / 10 = 3. The two points must
  // differ, or both divisions are by zero; the two callers test this first.
  const QPointF d = p_b - p_a;
  const double length2 = d.x() * d.x() + d.y() * d.y();
  const QPointF v = p_point - p_a;
  *p_t = (v.x() * d.x() + v.y() * d.y()) / length2;
  return std::abs(v.x() * d.y() - v.y() * d.x()) / std::sqrt(length2);
}

// On the segment within |p_band|: projects between its ends and lies at most half the band
// from its line; a segment of zero length only at its point.
bool onSegment(const QPointF& p_point, const QPointF& p_a, const QPointF& p_b, double p_band) {
  // The band ends square at the segment's ends. With the segment (0, 0) to (10, 0), the point (4,
  // 3) is 3 away and hits with a band of 6 but not with 5, while (-1, 0) misses with either
  // because t is -0.1.
  if (p_a == p_b)
    return p_point == p_a;
  double t = 0;
  const double distance = distanceToLine(p_point, p_a, p_b, &t);
  return t >= 0 && t <= 1 && distance <= p_band / 2;
}

// The distance to the nearest point of the segment, its ends included.
double distanceToSegment(const QPointF& p_point, const QPointF& p_a, const QPointF& p_b) {
  // Unlike onSegment, this measures round the ends. For the segment (0, 0) to (10, 0) and the
  // point (13, 4), t is 1.3, so the result is the distance to the end, 5, and not the 4 to the
  // endless line.
  if (p_a == p_b)
    return std::hypot(p_point.x() - p_a.x(), p_point.y() - p_a.y());
  double t = 0;
  const double distance = distanceToLine(p_point, p_a, p_b, &t);
  if (t < 0)
    return std::hypot(p_point.x() - p_a.x(), p_point.y() - p_a.y());
  if (t > 1)
    return std::hypot(p_point.x() - p_b.x(), p_point.y() - p_b.y());
  return distance;
}

// Scales the offset from the centre by the half axes and tests it against the unit circle, edge
// included. In a 20 by 10 rectangle at the origin, (16, 8) gives 0.36 + 0.36 = 0.72 and is inside,
// while (18, 9) gives 1.28 and is outside although the rectangle holds it. The first test keeps an
// empty rectangle from causing a division by zero.
bool ellipseContains(const QRectF& p_rect, const QPointF& p_point) {
  if (p_rect.width() <= 0 || p_rect.height() <= 0)
    return false;
  const double rx = p_rect.width() / 2;
  const double ry = p_rect.height() / 2;
  const double dx = (p_point.x() - p_rect.center().x()) / rx;
  const double dy = (p_point.y() - p_rect.center().y()) / ry;
  return dx * dx + dy * dy <= 1.0;
}

// The rectangle of |p_rect| moved outwards (positive) or inwards (negative) on each side.
QRectF grown(const QRectF& p_rect, double p_by) {
  // Shrinking by more than half the width or height turns that side negative, so a caller that
  // shrinks has to check the result with isValid().
  return p_rect.adjusted(-p_by, -p_by, p_by, p_by);
}

// All four edges count as inside, and a rectangle without width or height still contains the
// points on it, which QRectF::contains() would deny. The rectangle must be normalized, with left
// not above right and top not above bottom.
bool rectContains(const QRectF& p_rect, const QPointF& p_point) {
  return p_point.x() >= p_rect.left() && p_point.x() <= p_rect.right() &&
         p_point.y() >= p_rect.top() && p_point.y() <= p_rect.bottom();
}

// Returns an empty list both for an annotation without vertices and for a failed read. The engine
// call takes no buffer length, so the buffer must be sized from a count read under the same lock,
// which annotationAt holds.
QList<QPointF> vertices(FPDF_ZU_ANNOTATION p_annot) {
  QList<QPointF> points;
  const int count = FPDFAnnotDict_GetVertexCount(p_annot);
  if (count <= 0)
    return points;
  std::vector<FS_POINTF> buffer(count);
  if (!FPDFAnnotDict_GetVertices(p_annot, buffer.data()))
    return points;
  for (const FS_POINTF& p : buffer)
    points.append(QPointF(p.x, p.y));
  return points;
}

// Tests each pair of neighbouring points. Writing the limit as i + 1 makes lists of no point or
// one point end at once with no hit.
bool onPolyline(const QList<QPointF>& p_points, const QPointF& p_point, double p_band) {
  for (int i = 0; i + 1 < p_points.size(); ++i) {
    if (onSegment(p_point, p_points.at(i), p_points.at(i + 1), p_band))
      return true;
  }
  return false;
}

// Measures with distanceToSegment and not onSegment, since a pen stroke is a run of short
// segments: at a bend, a point on the outer side can project beyond the ends of both neighbours
// and would fall into a gap. Strokes are tested one by one, so nothing joins the end of one to the
// start of the next, and a stroke that cannot be read is skipped without ending the search.
bool hitInk(FPDF_ZU_ANNOTATION p_annot, const QPointF& p_point, double p_band) {
  const int strokes = FPDFAnnotDict_GetInkStrokeCount(p_annot);
  for (int s = 0; s < strokes; ++s) {
    const int count = FPDFAnnotDict_GetInkStrokePointCount(p_annot, s);
    if (count <= 0)
      continue;
    std::vector<FS_POINTF> points(count);
    if (!FPDFAnnotDict_GetInkStrokePoints(p_annot, s, points.data()))
      continue;
    for (int i = 0; i + 1 < count; ++i) {
      const QPointF a(points[i].x, points[i].y);
      const QPointF b(points[i + 1].x, points[i + 1].y);
      if (distanceToSegment(p_point, a, b) <= p_band / 2)
        return true;
    }
  }
  return false;
}

// p_hasQuads reports that the annotation has quadrilaterals at all, even when none can be read or
// none is hit. annotationAt relies on this to tell a missed link from a link that has only its
// rectangle.
bool hitQuads(FPDF_ZU_ANNOTATION p_annot, const QPointF& p_point, bool* p_hasQuads) {
  const size_t count = FPDFAnnotDict_CountQuadPoints(p_annot);
  *p_hasQuads = count > 0;
  for (size_t i = 0; i < count; ++i) {
    FS_QUADPOINTSF q;
    if (!FPDFAnnotDict_GetQuadPoints(p_annot, i, &q))
      continue;
    // Corners 4, 3, 1, 2 make the outline of a quadrilateral in QuadPoints order.
    const QPolygonF polygon(
        {QPointF(q.x4, q.y4), QPointF(q.x3, q.y3), QPointF(q.x1, q.y1), QPointF(q.x2, q.y2)});
    // The bounding rectangle rejects most far points cheaply before the full polygon test.
    if (rectContains(polygon.boundingRect(), p_point) &&
        polygon.containsPoint(p_point, Qt::OddEvenFill))
      return true;
  }
  return false;
}

}  // namespace

// Creation -------------------------------------------------------------------------------

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createInk(FPDF_DOCUMENT p_document,
                                                    int p_pageIndex,
                                                    const QUuid& p_uuid,
                                                    const QString& p_author,
                                                    const QDateTime& p_date,
                                                    const QColor& p_strokeColor,
                                                    double p_width) {
  // The lock is held from the checks to the last write, so no other lock holder sees the
  // annotation half filled. An ink annotation needs a visible colour and a positive width, since a
  // stroke is all it can show. No strokes are written here, and the rectangle is reset instead of
  // computed.
  const ZuEngineLock lock;
  if (!p_document || !visible(p_strokeColor) || p_width <= 0 || p_author.isEmpty())
    return nullptr;
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, Ink);
  if (!annot)
    return nullptr;
  FPDFAnnotDict_ResetRect(annot);
  writeColor(annot, FPDFANNOT_COLORTYPE_Color, p_strokeColor);
  writeCommon(annot, p_uuid, p_author, p_date, tr("Ink pen"));
  FPDFAnnotDict_SetBorderWidth(annot, static_cast<float>(p_width));
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createPolygonOrPolyline(FPDF_DOCUMENT p_document,
                                                                  int p_pageIndex,
                                                                  const QUuid& p_uuid,
                                                                  const QString& p_author,
                                                                  const QDateTime& p_date,
                                                                  bool p_polygon,
                                                                  const QColor& p_strokeColor,
                                                                  double p_width,
                                                                  const QColor& p_interiorColor,
                                                                  const QList<float>& p_dashes,
                                                                  int p_startEnding,
                                                                  int p_endEnding) {
  const ZuEngineLock lock;
  // A stroke counts only with both a visible colour and a positive width, since either one alone
  // draws nothing.
  const bool stroked = visible(p_strokeColor) && p_width > 0;
  if (!p_document || p_author.isEmpty())
    return nullptr;
  // A polygon may have a stroke, a fill or both, but a polyline needs its stroke. With a width of
  // 0 and a visible interior colour, for example, the polygon is created and the polyline is
  // refused.
  if (p_polygon ? (!stroked && !visible(p_interiorColor)) : !stroked)
    return nullptr;
  FPDF_ZU_ANNOTATION annot =
      FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, p_polygon ? Polygon : PolyLine);
  if (!annot)
    return nullptr;
  FPDFAnnotDict_ResetRect(annot);
  writeColor(annot, FPDFANNOT_COLORTYPE_Color, p_strokeColor);
  if (visible(p_interiorColor))
    writeColor(annot, FPDFANNOT_COLORTYPE_InteriorColor, p_interiorColor);
  writeCommon(annot, p_uuid, p_author, p_date, p_polygon ? tr("Polygon") : tr("Polyline"));
  // The stroke colour above is written even when it is invisible, so the width has to say that
  // there is no border. annotationAt counts a stroke only when the width is above 0, so a shape
  // that has only a fill is then hit through its interior alone.
  FPDFAnnotDict_SetBorderWidth(annot, visible(p_strokeColor) ? static_cast<float>(p_width) : 0.f);
  writeBorderStyle(annot, p_dashes);
  FPDFAnnotDict_SetPolyLineEndings(annot, p_startEnding, p_endEnding);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createLine(FPDF_DOCUMENT p_document,
                                                     int p_pageIndex,
                                                     const QUuid& p_uuid,
                                                     const QString& p_author,
                                                     const QDateTime& p_date,
                                                     const QPointF& p_start,
                                                     const QPointF& p_end,
                                                     const QColor& p_strokeColor,
                                                     double p_width,
                                                     const QColor& p_interiorColor,
                                                     const QList<float>& p_dashes,
                                                     int p_startEnding,
                                                     int p_endEnding) {
  const ZuEngineLock lock;
  // The interior colour is optional and cannot stand in for the stroke: a line without a visible
  // stroke is refused even when an interior colour is given.
  if (!p_document || !visible(p_strokeColor) || p_width <= 0 || p_author.isEmpty())
    return nullptr;
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, Line);
  if (!annot)
    return nullptr;
  writeColor(annot, FPDFANNOT_COLORTYPE_Color, p_strokeColor);
  if (visible(p_interiorColor))
    writeColor(annot, FPDFANNOT_COLORTYPE_InteriorColor, p_interiorColor);
  writeCommon(annot, p_uuid, p_author, p_date, tr("Line"));
  FPDFAnnotDict_SetBorderWidth(annot, static_cast<float>(p_width));
  writeBorderStyle(annot, p_dashes);
  FPDFAnnotDict_SetLine(annot,
                        FS_POINTF{static_cast<float>(p_start.x()), static_cast<float>(p_start.y())},
                        FS_POINTF{static_cast<float>(p_end.x()), static_cast<float>(p_end.y())});
  FPDFAnnotDict_SetLineEndings(annot, p_startEnding, p_endEnding);
  // Comes last, once the width, the end points and the endings are in the dictionary. Nothing else
  // here gives the line a rectangle, and annotationAt passes over an annotation whose rectangle it
  // cannot read.
  FPDFAnnotDict_UpdateLineRect(p_document, annot);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createSquareOrCircle(FPDF_DOCUMENT p_document,
                                                               int p_pageIndex,
                                                               const QUuid& p_uuid,
                                                               const QString& p_author,
                                                               const QDateTime& p_date,
                                                               bool p_square,
                                                               const QRectF& p_rect,
                                                               const QColor& p_strokeColor,
                                                               double p_width,
                                                               const QColor& p_interiorColor,
                                                               const QList<float>& p_dashes) {
  const ZuEngineLock lock;
  // Same rule as for polygons: a stroke or a fill must be visible, either one is enough.
  const bool stroked = visible(p_strokeColor) && p_width > 0;
  if (!p_document || p_author.isEmpty() || (!stroked && !visible(p_interiorColor)))
    return nullptr;
  FPDF_ZU_ANNOTATION annot =
      FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, p_square ? Square : Circle);
  if (!annot)
    return nullptr;
  // A rectangle dragged in any direction is put in order first. QRectF calls the smaller y top,
  // while in PDF coordinates y grows upwards and the top is the larger y, so bottom() goes into
  // the second field, which is the top of FS_RECTF. QRectF(10, 20, 30, 40) thus becomes left 10,
  // top 60, right 40, bottom 20.
  const QRectF r = p_rect.normalized();
  const FS_RECTF rect{static_cast<float>(r.left()), static_cast<float>(r.bottom()),
                      static_cast<float>(r.right()), static_cast<float>(r.top())};
  FPDFAnnotDict_SetRect(annot, &rect);
  writeColor(annot, FPDFANNOT_COLORTYPE_Color, p_strokeColor);
  if (visible(p_interiorColor))
    writeColor(annot, FPDFANNOT_COLORTYPE_InteriorColor, p_interiorColor);
  writeCommon(annot, p_uuid, p_author, p_date, p_square ? tr("Square") : tr("Ellipse"));
  // A width of 0 marks an invisible stroke here too, whatever width was asked for.
  FPDFAnnotDict_SetBorderWidth(annot, visible(p_strokeColor) ? static_cast<float>(p_width) : 0.f);
  writeBorderStyle(annot, p_dashes);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createLink(FPDF_DOCUMENT p_document,
                                                     int p_pageIndex,
                                                     const QUuid& p_uuid,
                                                     const QString& p_author,
                                                     const QDateTime& p_date,
                                                     const FS_RECTF& p_rect,
                                                     const QList<FS_QUADPOINTSF>& p_quads) {
  const ZuEngineLock lock;
  if (!p_document || p_author.isEmpty())
    return nullptr;
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, Link);
  if (!annot)
    return nullptr;
  FPDFAnnotDict_SetRect(annot, &p_rect);
  // Drawn without a frame, as this program draws it: a link without a Border entry gets the
  // default frame of one point in other readers.
  FPDFAnnotDict_SetBorderArray(annot, 0, 0, 0);
  writeCommon(annot, p_uuid, p_author, p_date, tr("Link"));
  // Quadrilaterals are optional for a link. Without them annotationAt uses the rectangle; with
  // them, only the quadrilaterals can be hit.
  if (!p_quads.isEmpty())
    writeQuads(annot, p_quads);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createTextMarkup(FPDF_DOCUMENT p_document,
                                                           int p_pageIndex,
                                                           const QUuid& p_uuid,
                                                           const QString& p_author,
                                                           const QDateTime& p_date,
                                                           int p_kind,
                                                           const FS_RECTF& p_rect,
                                                           const QList<FS_QUADPOINTSF>& p_quads,
                                                           const QColor& p_color) {
  // The order of this table defines the meaning of p_kind: 0 is highlight, 1 underline, 2 squiggly
  // and 3 strike out. An index outside it gives null before the engine is touched.
  constexpr ZuTextSelectType markups[] = {ZuTextSelectType::Highlight, ZuTextSelectType::Underline,
                                          ZuTextSelectType::Squiggly, ZuTextSelectType::StrikeOut};
  if (p_kind < 0 || p_kind >= int(std::size(markups)))
    return nullptr;
  return createTextMarkup(p_document, p_pageIndex, p_uuid, p_author, p_date, markups[p_kind],
                          p_rect, p_quads, p_color);
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createTextMarkup(FPDF_DOCUMENT p_document,
                                                           int p_pageIndex,
                                                           const QUuid& p_uuid,
                                                           const QString& p_author,
                                                           const QDateTime& p_date,
                                                           ZuTextSelectType p_markup,
                                                           const FS_RECTF& p_rect,
                                                           const QList<FS_QUADPOINTSF>& p_quads,
                                                           const QColor& p_color) {
  // At least one quadrilateral is required, because the hit test finds text markup by its
  // quadrilaterals and does not fall back to the rectangle as it does for links. The colour is not
  // checked and is written as given.
  const ZuEngineLock lock;
  if (!p_document || p_quads.isEmpty() || p_author.isEmpty() ||
      !ZuTextSelectTypes::isMarkup(p_markup)) {
    return nullptr;
  }
  // QT_TR_NOOP only marks the literals for translation; the text is looked up later by
  // tr(subject), so the subject is stored in the language in use at creation. The default branch
  // serves strike out, since types that are not markup have been refused above.
  const char* subject = nullptr;
  switch (p_markup) {
    case ZuTextSelectType::Highlight:
      subject = QT_TR_NOOP("Highlight");
      break;
    case ZuTextSelectType::Underline:
      subject = QT_TR_NOOP("Underline");
      break;
    case ZuTextSelectType::Squiggly:
      subject = QT_TR_NOOP("Zig-zag underline");
      break;
    default:
      subject = QT_TR_NOOP("Strike out");
      break;
  }
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(
      p_document, p_pageIndex, ZuTextSelectTypes::annotationSubtype(p_markup));
  if (!annot)
    return nullptr;
  FPDFAnnotDict_SetRect(annot, &p_rect);
  writeColor(annot, FPDFANNOT_COLORTYPE_Color, p_color);
  writeCommon(annot, p_uuid, p_author, p_date, tr(subject));
  writeQuads(annot, p_quads);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createNote(FPDF_DOCUMENT p_document,
                                                     int p_pageIndex,
                                                     const QUuid& p_uuid,
                                                     const QString& p_author,
                                                     const QDateTime& p_date,
                                                     const QPointF& p_point,
                                                     const QColor& p_color,
                                                     int p_iconIndex) {
  const ZuEngineLock lock;
  if (!p_document || !visible(p_color) || p_author.isEmpty())
    return nullptr;
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, Text);
  if (!annot)
    return nullptr;
  // The point is the upper left corner of a square of 20 by 20 units, and y grows upwards, so the
  // bottom is y - 20. A note at (100, 700) gets left 100, top 700, right 120, bottom 680.
  const float x = static_cast<float>(p_point.x());
  const float y = static_cast<float>(p_point.y());
  const FS_RECTF rect{x, y, x + 20, y - 20};
  FPDFAnnotDict_SetRect(annot, &rect);
  writeColor(annot, FPDFANNOT_COLORTYPE_Color, p_color);
  writeCommon(annot, p_uuid, p_author, p_date, tr("Note"));
  // An index without an icon ends up as the Note icon, through iconName.
  setIconName(annot, p_iconIndex);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createPopup(FPDF_DOCUMENT p_document,
                                                      int p_pageIndex,
                                                      FPDF_ZU_ANNOTATION p_parent,
                                                      const QDateTime& p_date,
                                                      bool p_open,
                                                      std::optional<FS_RECTF> p_rect) {
  // A popup needs a markup annotation as its parent. With any other parent nothing is created.
  const ZuEngineLock lock;
  if (!p_document || !p_parent || !ZuPDFAnnotationRoles::isMarkup(p_parent))
    return nullptr;
  FPDF_ZU_ANNOTATION popup = FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, Popup);
  if (!popup)
    return nullptr;
  // Both directions of the link are written. collectDependents and popupPairs go by the popup's
  // link to its parent and use the parent's link to the popup when the other one is missing.
  FPDFAnnotDict_SetPopup(p_document, p_parent, popup);
  FPDFAnnotDict_SetPopupParent(p_document, popup, p_parent);
  FPDFAnnotDict_SetPopupOpen(popup, p_open);
  FS_RECTF rect{0, 0, 0, 0};
  if (p_rect) {
    rect = *p_rect;
  } else {
    double left = 0, top = 0, right = 0, bottom = 0;
    // Without a given rectangle, the popup is placed relative to the parent's right and bottom
    // edges, 100 units away in a direction that follows the page rotation. The page width and
    // height cap the position.
    FPDF_GetPageBoundingBoxByIndex(p_document, p_pageIndex, &left, &top, &right, &bottom);
    const double width = right - left;
    const double height = std::abs(top - bottom);
    int rotation = 0;
    FPDF_GetPageRotationByIndex(p_document, p_pageIndex, &rotation);
    FS_RECTF parent{0, 0, 0, 0};
    FPDFAnnotDict_GetRect(p_parent, &parent);
    // The rotation counts quarter turns. For a parent with right 200 and bottom 700 on a page of
    // 600 by 800, rotation 0 gives x = 200 + 100 and y = 700, so the popup spans 300 to 450 and
    // 700 down to 580. With rotation 1 the angle is -90 degrees, the cosine about 0 and the sine
    // -1, so x is 200 and y is 700 + 100 = 800.
    const double angle = qDegreesToRadians(rotation * -90.0);
    const double x = std::min(width, parent.right + 100 * std::cos(angle));
    const double y = std::min(height, parent.bottom - 100 * std::sin(angle));
    rect = FS_RECTF{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + 150),
                    static_cast<float>(y - 120)};
  }
  FPDFAnnotDict_SetRect(popup, &rect);
  // Gaining a popup counts as a change of the comment, so the date goes to the parent. The popup
  // itself gets no date here.
  setModificationDate(p_parent, p_date);
  return popup;
}

// What every reply of a comment starts as: a dependent note on the comment's page with its
// unique name and creation date; null without a document, comment or author. Called with the
// engine lock held.
FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::newReply(FPDF_DOCUMENT p_document,
                                                   FPDF_ZU_ANNOTATION p_parent,
                                                   int p_pageIndex,
                                                   const QUuid& p_uuid,
                                                   const QString& p_author,
                                                   const QDateTime& p_created) {
  // The author serves only as a check at this point and is not written. Callers still have to add
  // the author, the modification date, the contents and the target; until the target is set,
  // collectDependents cannot connect the annotation with its comment.
  if (!canReply(p_document, p_parent, p_author))
    return nullptr;
  FPDF_ZU_ANNOTATION annot = createDependentText(p_document, p_pageIndex);
  if (!annot)
    return nullptr;
  setUniqueName(annot, p_uuid.toString());
  setCreationDate(annot, p_created);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createResponse(FPDF_DOCUMENT p_document,
                                                         FPDF_ZU_ANNOTATION p_parent,
                                                         int p_pageIndex,
                                                         const QUuid& p_uuid,
                                                         const QString& p_author,
                                                         const QDateTime& p_date,
                                                         const QString& p_text) {
  const ZuEngineLock lock;
  // The response gets one date for creation and modification, and the comment's own modification
  // date stays as it is, unlike with the state annotations below.
  FPDF_ZU_ANNOTATION annot = newReply(p_document, p_parent, p_pageIndex, p_uuid, p_author, p_date);
  if (!annot)
    return nullptr;
  // Makes this annotation a reply of the comment. Review and marked states use the review state
  // target instead, and the two kinds of link are followed separately in collectDependents.
  FPDFAnnotDict_SetReplyTarget(p_document, annot, p_parent);
  setContents(annot, p_text);
  setModificationDate(annot, p_date);
  setAuthor(annot, p_author);
  setSubject(annot, tr("Response"));
  setRichContents(annot, p_text);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createReviewState(FPDF_DOCUMENT p_document,
                                                            FPDF_ZU_ANNOTATION p_parent,
                                                            int p_pageIndex,
                                                            const QUuid& p_uuid,
                                                            const QString& p_author,
                                                            const QDateTime& p_date,
                                                            int p_reviewState) {
  const ZuEngineLock lock;
  // The existing states are read to find this author's current one. When the arguments are
  // unusable the page scan is skipped, and newReply then returns null for the same reason.
  ZuPDFAnnotationReplyStates states;
  if (canReply(p_document, p_parent, p_author))
    collectReplyStates(states, p_document, p_parent, p_pageIndex);
  // States of one author form a chain. The first points at the comment, a later one at that
  // author's state before it: if an author sets accepted and then completed, completed targets the
  // accepted annotation. collectStateChain follows these links to reach the latest one.
  FPDF_ZU_ANNOTATION target = states.reviewAnnotationByAuthor.value(p_author, p_parent);
  // The creation date is the current time, while p_date becomes the modification date below. The
  // sorting in collectReplyStates goes by the modification date.
  FPDF_ZU_ANNOTATION annot =
      newReply(p_document, p_parent, p_pageIndex, p_uuid, p_author, QDateTime::currentDateTime());
  if (!annot)
    return nullptr;
  // Indexed by the review state, 0 to 6, so the order must match the state numbers: 1 gives Set to
  // "accepted" by, followed by the author. A state outside the range leaves only the author's name
  // as contents.
  const char* const prefixes[] = {
      QT_TR_NOOP("Set to \"none\" by "),      QT_TR_NOOP("Set to \"accepted\" by "),
      QT_TR_NOOP("Set to \"rejected\" by "),  QT_TR_NOOP("Set to \"completed\" by "),
      QT_TR_NOOP("Set to \"cancelled\" by "), QT_TR_NOOP("Set to \"deferred\" by "),
      QT_TR_NOOP("Set to \"future\" by ")};
  const QString prefix =
      p_reviewState >= 0 && p_reviewState <= 6 ? tr(prefixes[p_reviewState]) : QString();
  setContents(annot, prefix + p_author);
  FPDFAnnotDict_SetReviewStateTarget(p_document, annot, target);
  setModificationDate(annot, p_date);
  setAuthor(annot, p_author);
  // A code outside the range from none to future is stored as none, so the annotation still gets a
  // review state.
  const int code = reviewStateToCode(p_reviewState);
  FPDFAnnotDict_SetReviewState(annot,
                               code >= FPDF_REVIEW_STATE_NONE && code <= FPDF_REVIEW_STATE_FUTURE
                                   ? code
                                   : FPDF_REVIEW_STATE_NONE);
  // Stamps the annotation that was answered, which is the author's earlier state if there is one,
  // and the comment otherwise. The earlier and the new state then carry the same date, which is
  // why collectReplyStates needs a stable sort.
  setModificationDate(target, p_date);
  return annot;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::createMarkedState(FPDF_DOCUMENT p_document,
                                                            FPDF_ZU_ANNOTATION p_parent,
                                                            int p_pageIndex,
                                                            const QUuid& p_uuid,
                                                            const QString& p_author,
                                                            const QDateTime& p_date,
                                                            bool p_marked) {
  const ZuEngineLock lock;
  // One marked state per comment.
  if (!canReply(p_document, p_parent, p_author) ||
      markedStateAnnotation(p_document, p_parent, p_pageIndex))
    return nullptr;
  FPDF_ZU_ANNOTATION annot = newReply(p_document, p_parent, p_pageIndex, p_uuid, p_author, p_date);
  if (!annot)
    return nullptr;
  // The target has to be set here, since updateMarkedState fills in author, date, contents and
  // state but no link. Marking or unmarking later goes through updateMarkedState on this same
  // annotation, as a second call of this method returns null.
  FPDFAnnotDict_SetReviewStateTarget(p_document, annot, p_parent);
  updateMarkedState(p_parent, annot, p_author, p_date, p_marked);
  return annot;
}

FPDF_ANNOTATION ZuPDFAnnotationHelper::createStamp(FPDF_PAGE p_page,
                                                   const QUuid& p_uuid,
                                                   const QString& p_author,
                                                   const QDateTime& p_date) {
  // Works on an opened page and the FPDFAnnot functions, not on a dictionary, so the setters of
  // this class do not fit and the fields are written directly. The result is a handle that the
  // caller has to close with FPDFPage_CloseAnnot.
  const ZuEngineLock lock;
  if (!p_page || p_author.isEmpty())
    return nullptr;
  FPDF_ANNOTATION annot = FPDFPage_CreateAnnot(p_page, FPDF_ANNOT_STAMP);
  if (!annot)
    return nullptr;
  // No position is chosen here: the rectangle is reset and neither a size nor an image is written.
  FPDFAnnot_ResetRect(annot);
  const Utf16 name(p_uuid.toString());
  FPDFAnnot_SetUniqueName(annot, name.data(), name.byteLength());
  const Utf16 date(formattedDate(p_date));
  FPDFAnnot_SetCreationDate(annot, date.data(), date.byteLength());
  FPDFAnnot_SetModifiedDate(annot, date.data(), date.byteLength());
  const Utf16 author(p_author);
  FPDFAnnot_SetAuthor(annot, author.data(), author.byteLength());
  const Utf16 subject(tr("Stamp"));
  FPDFAnnot_SetSubject(annot, subject.data(), subject.byteLength());
  return annot;
}

// Readers ----------------------------------------------------------------------------------

QString ZuPDFAnnotationHelper::contents(FPDF_ZU_ANNOTATION p_annotation) {
  return readText(p_annotation, FPDFAnnotDict_GetContents);
}

QString ZuPDFAnnotationHelper::richContents(FPDF_ZU_ANNOTATION p_annotation) {
  return readText(p_annotation, FPDFAnnotDict_GetRichText);
}

QString ZuPDFAnnotationHelper::subject(FPDF_ZU_ANNOTATION p_annotation) {
  return readText(p_annotation, FPDFAnnotDict_GetSubject);
}

QString ZuPDFAnnotationHelper::author(FPDF_ZU_ANNOTATION p_annotation) {
  return readText(p_annotation, FPDFAnnotDict_GetAuthor);
}

QString ZuPDFAnnotationHelper::modificationDateString(FPDF_ZU_ANNOTATION p_annotation) {
  return readText(p_annotation, FPDFAnnotDict_GetModifiedDate);
}

QString ZuPDFAnnotationHelper::creationDateString(FPDF_ZU_ANNOTATION p_annotation) {
  return readText(p_annotation, FPDFAnnotDict_GetCreationDate);
}

QDateTime ZuPDFAnnotationHelper::modificationDate(FPDF_ZU_ANNOTATION p_annotation,
                                                  const QDateTime& p_fallback) {
  // The fallback is returned both when the annotation has no date and when its date cannot be
  // parsed. Callers that must tell these apart need modificationDateString.
  QDateTime date;
  return parsePdfDate(modificationDateString(p_annotation), date) ? date : p_fallback;
}

QString ZuPDFAnnotationHelper::reviewStateText(FPDF_ZU_ANNOTATION p_annotation) {
  return readText(p_annotation, FPDFAnnotDict_GetReviewStateText);
}

int ZuPDFAnnotationHelper::iconIndex(FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_annotation)
    return iconIndexFromName(QString());
  const ZuEngineLock lock;
  // The first call asks only for the size, the second must fill exactly that many bytes. An
  // annotation without an icon name, a failed read and an unknown name all give the index of the
  // Note icon, so callers always get a usable index.
  const unsigned long needed = FPDFAnnotDict_GetIcon(p_annotation, nullptr, 0);
  QByteArray bytes(static_cast<int>(needed), '\0');
  if (needed == 0 || FPDFAnnotDict_GetIcon(p_annotation, bytes.data(), needed) != needed)
    return iconIndexFromName(QString());
  return iconIndexFromName(QString::fromUtf8(bytes.constData()));
}

bool ZuPDFAnnotationHelper::isMarkup(FPDF_ZU_ANNOTATION p_annotation) {
  const ZuEngineLock lock;
  return ZuPDFAnnotationRoles::isMarkup(p_annotation);
}

QString ZuPDFAnnotationHelper::appearanceStreamText(FPDF_ANNOTATION p_annotation, int p_mode) {
  // This overload is for handles of opened page annotations, such as createStamp returns; the
  // other one below reads through the dictionary. p_mode selects the appearance and is passed on
  // unchecked in both.
  if (!p_annotation)
    return QString();
  const ZuEngineLock lock;
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return FPDFAnnot_GetAP(p_annotation, static_cast<FPDF_ANNOT_APPEARANCEMODE>(p_mode), p_buffer,
                           p_length);
  });
}

QString ZuPDFAnnotationHelper::appearanceStreamText(FPDF_ZU_ANNOTATION p_annotation, int p_mode) {
  if (!p_annotation)
    return QString();
  const ZuEngineLock lock;
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return FPDFAnnotDict_GetAP(p_annotation, p_mode, p_buffer, p_length);
  });
}

// Writers ----------------------------------------------------------------------------------

bool ZuPDFAnnotationHelper::setContents(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text) {
  // True means only that an annotation was given; the result of the engine setter is not passed
  // on. The same holds for the rich contents, the unique name and both dates, while setSubject and
  // setAuthor return what the engine reports.
  if (!p_annotation)
    return false;
  writeText(p_annotation, p_text, FPDFAnnotDict_SetContents);
  return true;
}

bool ZuPDFAnnotationHelper::setRichContents(FPDF_ZU_ANNOTATION p_annotation,
                                            const QString& p_text) {
  if (!p_annotation)
    return false;
  writeText(p_annotation, p_text, FPDFAnnotDict_SetRichText);
  return true;
}

bool ZuPDFAnnotationHelper::setSubject(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text) {
  return writeText(p_annotation, p_text, FPDFAnnotDict_SetSubject);
}

bool ZuPDFAnnotationHelper::setAuthor(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text) {
  return writeText(p_annotation, p_text, FPDFAnnotDict_SetAuthor);
}

bool ZuPDFAnnotationHelper::setUniqueName(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text) {
  if (!p_annotation)
    return false;
  writeText(p_annotation, p_text, FPDFAnnotDict_SetUniqueName);
  return true;
}

bool ZuPDFAnnotationHelper::setModificationDate(FPDF_ZU_ANNOTATION p_annotation,
                                                const QDateTime& p_date) {
  if (!p_annotation)
    return false;
  writeText(p_annotation, formattedDate(p_date), FPDFAnnotDict_SetModifiedDate);
  return true;
}

bool ZuPDFAnnotationHelper::setCreationDate(FPDF_ZU_ANNOTATION p_annotation,
                                            const QDateTime& p_date) {
  if (!p_annotation)
    return false;
  writeText(p_annotation, formattedDate(p_date), FPDFAnnotDict_SetCreationDate);
  return true;
}

bool ZuPDFAnnotationHelper::setIconName(FPDF_ZU_ANNOTATION p_annotation, int p_index) {
  if (!p_annotation)
    return false;
  const ZuEngineLock lock;
  // Kept in a local because constData() points into it and must stay valid during the engine call.
  const QByteArray name = iconName(p_index).toUtf8();
  return FPDFAnnotDict_SetIcon(p_annotation, name.constData());
}

bool ZuPDFAnnotationHelper::setAppearanceStream(FPDF_DOCUMENT p_document,
                                                FPDF_ZU_ANNOTATION p_annotation,
                                                int p_mode,
                                                bool p_replaceStream,
                                                const QString& p_content) {
  if (!p_annotation)
    return false;
  const ZuEngineLock lock;
  const Utf16 content(p_content);
  // Replacing goes through the document and sets the appearance anew, the other way hands over
  // only the data of the stream. p_document is used just for replacing.
  if (p_replaceStream)
    return FPDFAnnotDict_SetAP(p_document, p_annotation, p_mode, content.wide());
  return FPDFAnnotDict_SetAPStreamData(p_annotation, p_mode, content.wide());
}

void ZuPDFAnnotationHelper::regenerateAppearance(FPDF_DOCUMENT p_document,
                                                 FPDF_ZU_ANNOTATION p_annotation,
                                                 bool p_force) {
  if (!p_document || !p_annotation)
    return;
  const ZuEngineLock lock;
  // The first pass may end without a generated appearance. With p_force, the appearance that is
  // there is then removed and a second pass starts from nothing, so whatever was drawn before is
  // lost; without p_force it stays.
  FPDFAnnotDict_RegenerateAP(p_document, p_annotation);
  if (p_force && !FPDFAnnotDict_HasGeneratedAP(p_document, p_annotation)) {
    FPDFAnnotDict_RemoveAP(p_annotation);
    FPDFAnnotDict_RegenerateAP(p_document, p_annotation);
  }
}

// Structure and states -------------------------------------------------------------------

void ZuPDFAnnotationHelper::collectReplyStates(ZuPDFAnnotationReplyStates& p_states,
                                               FPDF_DOCUMENT p_document,
                                               FPDF_ZU_ANNOTATION p_annotation,
                                               int p_pageIndex) {
  const ZuEngineLock lock;
  // Earlier results are dropped before the arguments are checked, so a caller never sees the
  // states of another comment. Each state number from 0 to 7 gets an empty set, which lets readers
  // look one up without testing whether it is present.
  p_states = ZuPDFAnnotationReplyStates();
  for (int state = 0; state <= 7; ++state)
    p_states.authorsByReviewState.insert(state, QSet<QString>());
  if (!p_document || !p_annotation)
    return;

  // A state annotation has no states of its own in this sense, so its chain stays empty and the
  // results keep their defaults.
  QList<FPDF_ZU_ANNOTATION> chain;
  if (!FPDFAnnotDict_IsReviewState(p_annotation))
    collectStateChain(p_document, p_pageIndex, p_annotation, chain);

  // Runs in chain order, where a state comes before the ones that answer it. Later entries
  // overwrite earlier ones, so an author's last state in the chain wins, whatever its date says.
  // Negative codes carry no state and are passed over.
  for (FPDF_ZU_ANNOTATION state : chain) {
    const int code = FPDFAnnotDict_GetReviewState(state);
    if (code < 0)
      continue;
    // Codes up to marked belong to the marking of the comment and not to a review. They are kept
    // apart with a single author and annotation, again those of the last one found.
    if (code <= FPDF_REVIEW_STATE_MARKED) {
      p_states.markedState = code == FPDF_REVIEW_STATE_MARKED ? 1 : 0;
      p_states.markedStateAuthor = author(state);
      p_states.markedStateAnnotation = state;
      continue;
    }
    // A review state without an author cannot be assigned to anybody and is left out of the
    // lookups by author, though it can still appear in the dated list below.
    const QString who = author(state);
    if (who.isEmpty())
      continue;
    p_states.reviewStateByAuthor.insert(who, reviewStateFromCode(code));
    p_states.reviewAnnotationByAuthor.insert(who, state);
  }
  // Built from the finished map and not inside the loop above. An author who set accepted and then
  // completed is thus listed under completed alone; filling the sets during the loop would leave
  // the name in both.
  for (auto it = p_states.reviewStateByAuthor.cbegin(); it != p_states.reviewStateByAuthor.cend();
       ++it)
    p_states.authorsByReviewState[it.value()].insert(it.key());

  QList<QPair<FPDF_ZU_ANNOTATION, QDateTime>> dated;
  for (FPDF_ZU_ANNOTATION state : chain)
    dated.append({state, modificationDate(state, QDateTime())});
  // Stable, because equal dates are normal: createReviewState gives the new state and the author's
  // earlier one the same modification date. Equal entries keep their chain order, so the earlier
  // state stays in front.
  std::stable_sort(dated.begin(), dated.end(),
                   [](const auto& p_a, const auto& p_b) { return p_a.second < p_b.second; });
  for (const auto& entry : dated) {
    // Annotations without a state model are left out of the dated list.
    if (FPDFAnnotDict_GetReviewStateModel(entry.first) != -1)
      p_states.states.append(entry);
  }
}

void ZuPDFAnnotationHelper::collectStateChain(FPDF_DOCUMENT p_document,
                                              int p_pageIndex,
                                              FPDF_ZU_ANNOTATION p_annotation,
                                              QList<FPDF_ZU_ANNOTATION>& p_chain) {
  // Appends the states that point at p_annotation and, right after each, the states that point at
  // that one. If a second state answers the first, the result is first, second, even when the
  // second comes earlier on the page. Each collected state costs another scan of the page's
  // annotations.
  if (!p_document || !p_annotation)
    return;
  const ZuEngineLock lock;
  const int count = FPDFDoc_GetPageAnnotCount(p_document, p_pageIndex);
  for (int i = 0; i < count; ++i) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(p_document, p_pageIndex, i);
    if (!annot || annot == p_annotation || !ZuPDFAnnotationRoles::isState(annot) ||
        FPDFAnnotDict_GetReviewStateTarget(annot) != p_annotation) {
      continue;
    }
    // States that point at each other in a ring are collected once.
    if (p_chain.contains(annot))
      continue;
    p_chain.append(annot);
    collectStateChain(p_document, p_pageIndex, annot, p_chain);
  }
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::markedStateAnnotation(FPDF_DOCUMENT p_document,
                                                                FPDF_ZU_ANNOTATION p_annotation,
                                                                int p_pageIndex) {
  // Null means that the comment has never been marked or unmarked. An annotation that says
  // unmarked is still returned, so a result does not mean that the comment is marked.
  ZuPDFAnnotationReplyStates states;
  collectReplyStates(states, p_document, p_annotation, p_pageIndex);
  return states.markedStateAnnotation;
}

void ZuPDFAnnotationHelper::updateMarkedState(FPDF_ZU_ANNOTATION p_annotation,
                                              FPDF_ZU_ANNOTATION p_stateAnnotation,
                                              const QString& p_author,
                                              const QDateTime& p_date,
                                              bool p_marked) {
  // Does nothing without a state annotation or an author, so an existing marking is not left half
  // changed.
  if (!p_annotation || !p_stateAnnotation || p_author.isEmpty())
    return;
  const ZuEngineLock lock;
  setModificationDate(p_stateAnnotation, p_date);
  setAuthor(p_stateAnnotation, p_author);
  setContents(p_stateAnnotation, (p_marked ? QStringLiteral("Marking set by ")
                                           : QStringLiteral("Marking removed by ")) +
                                     p_author);
  FPDFAnnotDict_SetReviewState(p_stateAnnotation,
                               p_marked ? FPDF_REVIEW_STATE_MARKED : FPDF_REVIEW_STATE_UNMARKED);
  // The comment's date moves along with that of its state, as when a review state is set.
  setModificationDate(p_annotation, p_date);
}

void ZuPDFAnnotationHelper::collectDependents(FPDF_DOCUMENT p_document,
                                              int p_pageIndex,
                                              FPDF_ZU_ANNOTATION p_annotation,
                                              bool p_withDependents,
                                              QSet<FPDF_ZU_ANNOTATION>& p_dependents) {
  // Collects p_annotation and what hangs on it, directly or through other annotations: a reply, a
  // state of that reply and the reply's popup all belong to the comment. The result always holds
  // p_annotation itself, unless that is null. Without p_withDependents or a document it holds
  // nothing else, and only annotations of the one page are found by the scan.
  const ZuEngineLock lock;
  p_dependents.clear();
  if (!p_annotation)
    return;
  if (!p_withDependents || !p_document) {
    p_dependents.insert(p_annotation);
    return;
  }
  QList<FPDF_ZU_ANNOTATION> work{p_annotation};
  // Can be read once, since the walk below only reads and does not add or remove annotations.
  const int count = FPDFDoc_GetPageAnnotCount(p_document, p_pageIndex);
  while (!work.isEmpty()) {
    FPDF_ZU_ANNOTATION current = work.takeFirst();
    // An annotation can be queued twice before its turn comes, by two links that lead to it. The
    // set serves as result and as a mark of what is done, which also ends the walk when links form
    // a ring.
    if (p_dependents.contains(current))
      continue;
    p_dependents.insert(current);
    // A popup that names its parent is found by the scan below. This branch is for a popup without
    // such a link, reachable only from the comment; one that names a different parent is
    // deliberately not taken from here.
    if (ZuPDFAnnotationRoles::isMarkup(current) && FPDFAnnotDict_HasPopup(current)) {
      FPDF_ZU_ANNOTATION popup = FPDFAnnotDict_GetPopup(current);
      if (!FPDFAnnotDict_HasPopupParent(popup))
        work.append(popup);
    }
    for (int i = 0; i < count; ++i) {
      FPDF_ZU_ANNOTATION other = FPDFDoc_GetPageAnnot(p_document, p_pageIndex, i);
      if (!other || p_dependents.contains(other))
        continue;
      // The four links point from the dependent to its owner, so owners cannot be asked for their
      // dependents and the page is scanned for each annotation taken from the queue. The role is
      // tested before the link is read.
      if ((ZuPDFAnnotationRoles::isReply(other) &&
           FPDFAnnotDict_GetReplyTarget(other) == current) ||
          (ZuPDFAnnotationRoles::isGroupMember(other) &&
           FPDFAnnotDict_GetGroupLeader(other) == current) ||
          (ZuPDFAnnotationRoles::isState(other) &&
           FPDFAnnotDict_GetReviewStateTarget(other) == current) ||
          (ZuPDFAnnotationRoles::isPopup(other) &&
           FPDFAnnotDict_GetPopupParent(other) == current)) {
        work.append(other);
      }
    }
  }
}

void ZuPDFAnnotationHelper::removeAnnotationWithDependents(FPDF_DOCUMENT p_document,
                                                           FPDF_ZU_ANNOTATION p_annotation,
                                                           int p_pageIndex,
                                                           bool p_withDependents) {
  if (!p_annotation)
    return;
  const ZuEngineLock lock;
  QSet<FPDF_ZU_ANNOTATION> dependents;
  // The full set is collected before anything is removed, because removal changes the page's
  // annotation list and its indices while the search still depends on them. Removal then goes by
  // dictionary, so the arbitrary order of a QSet does no harm.
  collectDependents(p_document, p_pageIndex, p_annotation, p_withDependents, dependents);
  for (FPDF_ZU_ANNOTATION annot : dependents)
    FPDFDoc_RemovePageAnnotByDict(p_document, p_pageIndex, annot);
}

void ZuPDFAnnotationHelper::popupPairs(
    FPDF_DOCUMENT p_document,
    int p_pageIndex,
    QList<QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION>>& p_pairs) {
  const ZuEngineLock lock;
  // Pairs hold the popup first and its annotation second. Pairs of an earlier call are dropped.
  p_pairs.clear();
  const int count = FPDFDoc_GetPageAnnotCount(p_document, p_pageIndex);
  // The same pair is listed once, even if it is met again during the scan. The list stays in the
  // order in which the page's annotations led to the pairs.
  auto add = [&](FPDF_ZU_ANNOTATION p_popup, FPDF_ZU_ANNOTATION p_annot) {
    const QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION> pair(p_popup, p_annot);
    if (!p_pairs.contains(pair))
      p_pairs.append(pair);
  };
  for (int i = 0; i < count; ++i) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(p_document, p_pageIndex, i);
    if (!annot)
      continue;
    // The popup's own link to its parent decides. The link from the comment is used only for a
    // popup that names no parent, so a comment that points at a popup of another one does not
    // claim it.
    if (ZuPDFAnnotationRoles::isMarkup(annot) && FPDFAnnotDict_HasPopup(annot)) {
      FPDF_ZU_ANNOTATION popup = FPDFAnnotDict_GetPopup(annot);
      if (!FPDFAnnotDict_HasPopupParent(popup))
        add(popup, annot);
    } else if (ZuPDFAnnotationRoles::isPopup(annot)) {
      add(annot, FPDFAnnotDict_GetPopupParent(annot));
    }
  }
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::popupOfAnnotation(FPDF_DOCUMENT p_document,
                                                            int p_pageIndex,
                                                            FPDF_ZU_ANNOTATION p_annotation) {
  // Goes through all pairs of the page, so that a popup linked from one side only is found too.
  // The first match wins, and null means that there is none. Each call scans the page again, so a
  // caller with many annotations does better with popupPairs.
  QList<QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION>> pairs;
  popupPairs(p_document, p_pageIndex, pairs);
  for (const auto& pair : pairs) {
    if (pair.second == p_annotation)
      return pair.first;
  }
  return nullptr;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::annotationOfPopup(FPDF_DOCUMENT p_document,
                                                            int p_pageIndex,
                                                            FPDF_ZU_ANNOTATION p_popup) {
  // The reverse of popupOfAnnotation: searches the same pairs by popup and returns the annotation
  // of the first match.
  QList<QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION>> pairs;
  popupPairs(p_document, p_pageIndex, pairs);
  for (const auto& pair : pairs) {
    if (pair.first == p_popup)
      return pair.second;
  }
  return nullptr;
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationHelper::annotationAt(FPDF_DOCUMENT p_document,
                                                       int p_pageIndex,
                                                       const QPointF& p_point,
                                                       double p_tolerance) {
  const ZuEngineLock lock;
  const int count = FPDFDoc_GetPageAnnotCount(p_document, p_pageIndex);
  // Runs backwards because later annotations of a page are drawn over earlier ones, so the first
  // hit is the topmost one at the point.
  for (int i = count - 1; i >= 0; --i) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(p_document, p_pageIndex, i);
    if (!ZuPDFAnnotationRoles::isTopLevel(annot))
      continue;
    FS_RECTF r;
    if (!FPDFAnnotDict_GetRect(annot, &r))
      continue;
    // The PDF rectangle has its larger y at the top. Passing the bottom as the first corner and
    // normalizing gives the order that rectContains and QRectF expect.
    const QRectF rect = QRectF(QPointF(r.left, r.bottom), QPointF(r.right, r.top)).normalized();
    // Without a border style or border array the border is one point wide, as its
    // appearance is drawn; other programs often leave both out.
    const double g = FPDFAnnotDict_HasKey(annot, "BS") || FPDFAnnotDict_HasKey(annot, "Border")
                         ? FPDFAnnotDict_GetBorderWidth(annot)
                         : 1.0;
    // Only the return values of the two colour queries matter, as they tell whether the entry
    // exists. The components are written to the same variables twice and not used.
    unsigned int cr, cg, cb, ca;
    const bool hasStroke =
        FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_Color, &cr, &cg, &cb, &ca);
    const bool hasInterior =
        FPDFAnnotDict_GetColor(annot, FPDFANNOT_COLORTYPE_InteriorColor, &cr, &cg, &cb, &ca);
    const bool stroked = hasStroke && g > 0;
    // Thin borders are widened to the tolerance so that they can be picked. With a border of 1 and
    // a tolerance of 6 the band is 6 wide and reaches 3 to each side of a line; a border of 10
    // keeps its own width.
    const double w = std::max(g, p_tolerance);
    bool hit = false;
    switch (FPDFAnnotDict_GetSubtype(annot)) {
      case Text:
      case Stamp:
        hit = rectContains(rect, p_point);
        break;
      case Line: {
        FS_POINTF a, b;
        // Only the line itself can be hit, between its two end points. The shapes of its endings
        // do not count.
        hit = stroked && FPDFAnnotDict_GetLine(annot, &a, &b) &&
              onSegment(p_point, QPointF(a.x, a.y), QPointF(b.x, b.y), w);
        break;
      }
      case Square:
      case Circle: {
        const bool square = FPDFAnnotDict_GetSubtype(annot) == Square;
        auto contains = [&](const QRectF& p_r) {
          return square ? rectContains(p_r, p_point) : ellipseContains(p_r, p_point);
        };
        const QRectF outer = grown(rect, (w - g) / 2);
        const QRectF inner = grown(rect, -(g + w) / 2);
        // A filled shape is hit anywhere inside, one without a fill only on its border band, so
        // that a click through an empty frame reaches the annotations below it.
        hit = (hasInterior && contains(rect)) || (stroked && outer.isValid() && inner.isValid() &&
                                                  contains(outer) && !contains(inner));
        break;
      }
      case Polygon: {
        if (!stroked && !hasInterior)
          break;
        const QList<QPointF> points = vertices(annot);
        if (points.isEmpty())
          break;
        // The winding rule also counts the middle of a self-crossing outline as inside, such as
        // the centre of a five-pointed star drawn in one go.
        hit =
            (hasInterior && QPolygonF(points.toVector()).containsPoint(p_point, Qt::WindingFill)) ||
            (stroked && onPolyline(points, p_point, w));
        break;
      }
      case PolyLine:
        // An interior colour plays no part here: the area that a polyline encloses is not hit.
        hit = stroked && onPolyline(vertices(annot), p_point, w);
        break;
      case Ink:
        hit = stroked && hitInk(annot, p_point, w);
        break;
      case Link:
      case ZuPDFAnnotationRoles::Highlight:
      case ZuPDFAnnotationRoles::Underline:
      case ZuPDFAnnotationRoles::Squiggly:
      case ZuPDFAnnotationRoles::StrikeOut: {
        bool hasQuads = false;
        hit = hitQuads(annot, p_point, &hasQuads);
        // Only a link without any quadrilaterals falls back to its rectangle. Text markup without
        // them is never hit.
        if (!hasQuads && FPDFAnnotDict_GetSubtype(annot) == Link)
          hit = rectContains(rect, p_point);
        break;
      }
      // Other subtypes, popups among them, cannot be picked on the page.
      default:
        break;
    }
    if (hit)
      return annot;
  }
  return nullptr;
}

// Defaults ---------------------------------------------------------------------------------

QColor ZuPDFAnnotationHelper::defaultColor(int p_subtype) {
  // Subtypes that are not listed, such as links and stamps, get black.
  switch (p_subtype) {
    case Text:
    case ZuPDFAnnotationRoles::Highlight:
      return QColor(255, 255, 0);
    case Line:
    case Square:
    case Circle:
    case Polygon:
    case PolyLine:
      return QColor(0, 0, 255);
    case ZuPDFAnnotationRoles::Underline:
      return QColor(255, 128, 64);
    case ZuPDFAnnotationRoles::Squiggly:
      return QColor(0, 255, 0);
    case ZuPDFAnnotationRoles::StrikeOut:
      return QColor(255, 0, 0);
    case Ink:
      return QColor(0, 255, 255);
    default:
      return QColor(0, 0, 0);
  }
}

// White for all subtypes; the argument is ignored.
QColor ZuPDFAnnotationHelper::defaultInteriorColor(int) {
  return QColor(255, 255, 255);
}

namespace {
// The position in this table is the icon index that iconName and iconIndexFromName exchange, so
// reordering the names changes the meaning of indices held elsewhere. Both methods use the fixed
// length of 16, which has to change together with the table.
const char* const kIconNames[] = {"Check",        "Circle", "Comment",   "Cross",
                                  "CrossHairs",   "Help",   "Insert",    "Key",
                                  "NewParagraph", "Note",   "Paragraph", "RightArrow",
                                  "RightPointer", "Star",   "UpArrow",   "UpLeftArrow"};
// The position of Note in the table, used wherever an index or a name is unknown. It has to move
// along if names are inserted before it.
constexpr int kNoteIcon = 9;
}  // namespace

QString ZuPDFAnnotationHelper::iconName(int p_index) {
  // Keeps the table access within 0 to 15: both -1 and 16 give Note.
  if (p_index < 0 || p_index >= 16)
    p_index = kNoteIcon;
  return QString::fromLatin1(kIconNames[p_index]);
}

int ZuPDFAnnotationHelper::iconIndexFromName(const QString& p_name) {
  // The comparison is exact, including case: Key gives 7, while key and an empty name give 9. For
  // indices from 0 to 15 this undoes iconName.
  for (int i = 0; i < 16; ++i) {
    if (p_name == QLatin1String(kIconNames[i]))
      return i;
  }
  return kNoteIcon;
}
