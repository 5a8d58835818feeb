/*
 * Computes the outlines of polygon stamps and converts them between painter paths and the polygon
 * lists a template shape keeps. createStampPresetShape works out widths and insets for an optional
 * outer line, the main shape and an optional inner line, and has createStampPolygonShape build
 * each. That function takes the corners, already moved by the offset, from stampPolygonCorners,
 * rounds them if asked and closes them into a path. Coordinates have y down and corners run
 * counter-clockwise as seen on screen, which decides the direction of the offset.
 */
#include "templates/zupdfstampshape.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Qt draws a pen of width 0 as a one-pixel line, so a pen that is off also needs the transparent
// colour to stay invisible. fromPath reads both values to tell whether there is a pen.
QPen layerPen(bool p_effective, const QColor& p_color, double p_width) {
  QPen pen(p_effective ? p_color : QColor(0, 0, 0, 0));
  pen.setStyle(Qt::SolidLine);
  pen.setWidthF(p_effective ? p_width : 0.0);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

QBrush layerBrush(bool p_effective, const QColor& p_color) {
  return QBrush(p_effective ? p_color : QColor(0, 0, 0, 0), Qt::SolidPattern);
}

// p_c is the control point: the curve starts at p_a for 0, ends at p_b for 1 and passes (p_a + 2
// p_c + p_b) / 4 at 0.5.
QPointF quadraticBezierPoint(const QPointF& p_a,
                             const QPointF& p_c,
                             const QPointF& p_b,
                             double p_t) {
  const double u = 1 - p_t;
  return u * u * p_a + 2 * p_t * u * p_c + p_t * p_t * p_b;
}

}  // namespace

// Degrees that set the polygon upright: most odd counts and the hexagon get a corner at or near
// the top, as 18 + 72 = 90 for five corners, while 45 gives four corners level sides. Other counts
// start with a corner at the right.
int stampDefaultRotationPhase(int p_countPoints) {
  switch (p_countPoints) {
    case 3:
      return 90;
    case 4:
      return 45;
    case 5:
      return 18;
    case 6:
      return 30;
    case 7:
      return 38;
    case 8:
      return 22;
    case 9:
      return 10;
    default:
      return 0;
  }
}

// Corners are taken from the unit circle, then stretched so that their bounding box fills the size
// less half a pen width on each side, which keeps the stroke inside. Four corners at phase 45 in
// 100 x 50 with pen 2 give (99, 1), (1, 1), (1, 49), (99, 49). A positive offset moves the sides
// outwards, a negative one inwards. Fewer than three corners give an empty list.
QVector<QPointF> stampPolygonCorners(const QSizeF& p_size,
                                     int p_countPoints,
                                     double p_rotationPhase,
                                     double p_penWidth,
                                     double p_offset) {
  QVector<QPointF> corners;
  if (p_countPoints < 3)
    return corners;
  corners.reserve(p_countPoints);
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < p_countPoints; ++i) {
    const double a = qDegreesToRadians(i * 360.0 / p_countPoints + p_rotationPhase);
    // The sine is negated because y points down; this also sets the corner order from which the
    // normals below get their outward direction.
    const QPointF corner(std::cos(a), -std::sin(a));
    if (i == 0) {
      minX = maxX = corner.x();
      minY = maxY = corner.y();
    } else {
      minX = std::min(minX, corner.x());
      maxX = std::max(maxX, corner.x());
      minY = std::min(minY, corner.y());
      maxY = std::max(maxY, corner.y());
    }
    corners.append(corner);
  }
  const double w = p_size.width() - p_penWidth, h = p_size.height() - p_penWidth,
               m = p_penWidth / 2;
  const double spanX = maxX - minX, spanY = maxY - minY;
  for (QPointF& corner : corners)
    corner = QPointF(spanX > 0 ? (corner.x() - minX) / spanX * w + m : m,
                     spanY > 0 ? (corner.y() - minY) / spanY * h + m : m);
  // Rounding errors of the unit circle would leave -0.0000001 where the edge is meant.
  for (QPointF& corner : corners) {
    if (std::abs(corner.x() - std::round(corner.x() * 1e9) / 1e9) < 1e-9)
      corner.setX(std::round(corner.x() * 1e9) / 1e9);
    if (std::abs(corner.y() - std::round(corner.y() * 1e9) / 1e9) < 1e-9)
      corner.setY(std::round(corner.y() * 1e9) / 1e9);
  }
  if (p_offset != 0) {
    const int n = corners.size();
    QVector<QPointF> normals(n);
    for (int i = 0; i < n; ++i) {
      const QPointF& a = corners[i];
      const QPointF& b = corners[(i + 1) % n];
      const float dx = static_cast<float>(b.x() - a.x()), dy = static_cast<float>(b.y() - a.y());
      const float length = std::sqrt(dx * dx + dy * dy);
      // For the top side from (99, 1) to (1, 1) this is (0, -1), which points up and out of the
      // shape. A side of length 0 gets a null normal.
      normals[i] = length > 0 ? QPointF(-dy / length, dx / length) : QPointF();
    }
    // The results go into a second list because each corner is computed from its neighbours' old
    // positions.
    QVector<QPointF> moved(n);
    for (int v = 0; v < n; ++v) {
      const int prev = (v + n - 1) % n;
      // Edge v: corners[v] + t * d1 shifted; edge prev: corners[prev] .. corners[v] shifted.
      const QPointF p1 = corners[v] + p_offset * normals[v];
      const QPointF d1 = corners[(v + 1) % n] - corners[v];
      const QPointF p2 = corners[prev] + p_offset * normals[prev];
      const QPointF d2 = corners[v] - corners[prev];
      const double denom = d1.x() * d2.y() - d1.y() * d2.x();
      // The two sides are parallel and have no single crossing point, so the corner moves along
      // the mean of their normals, or stays where it is when they cancel out.
      if (std::abs(denom) < 1e-12) {
        QPointF mean = (normals[v] + normals[prev]) / 2;
        const double length = std::hypot(mean.x(), mean.y());
        moved[v] = length > 0 ? corners[v] + p_offset * mean / length : corners[v];
      } else {
        const QPointF diff = p2 - p1;
        // The new corner is where the two shifted sides cross. With offset -5 the corner (99, 1)
        // of the example has p1 (99, 6) and p2 (94, 49); t is 240 / 4704, and the result is (94,
        // 6).
        const double t = (diff.x() * d2.y() - diff.y() * d2.x()) / denom;
        moved[v] = p1 + t * d1;
      }
    }
    corners = moved;
  }
  return corners;
}

// Replaces a corner by points on a quadratic curve with the corner as control point. Its ends lie
// on the two sides, at most half a side away, so the curves of neighbouring corners meet but do
// not overlap. With fewer than two points or no strength the corner itself is returned.
QVector<QPointF> roundStampPolygonCorner(const QPointF& p_previous,
                                         const QPointF& p_corner,
                                         const QPointF& p_next,
                                         int p_points,
                                         double p_strength) {
  if (p_points < 2 || p_strength <= 0)
    return {p_corner};
  const double s = std::min(p_strength, 1.0);
  const QPointF m1 = (p_previous + p_corner) / 2, m2 = (p_corner + p_next) / 2;
  const QPointF d1 = m1 - p_corner, d2 = m2 - p_corner;
  const float r = std::sqrt(static_cast<float>(d1.x() * d1.x() + d1.y() * d1.y()));
  const float t = std::sqrt(static_cast<float>(d2.x() * d2.x() + d2.y() * d2.y()));
  // The longer half side sets the reach for both ends, and each end is then limited to its own
  // half. For (0, 0), (100, 0), (100, 50) the halves are 50 and 25: strength 0.5 gives ends (75,
  // 0) and (100, 25), strength 1 gives (50, 0) and (100, 25).
  const double u = std::max(r, t) * s;
  const QPointF a = r > 0 ? p_corner + std::min<double>(r, u) * d1 / r : p_corner;
  const QPointF b = t > 0 ? p_corner + std::min<double>(t, u) * d2 / t : p_corner;
  QVector<QPointF> points;
  points.reserve(p_points);
  // Both ends are included, so five points lie at 0, 0.25, 0.5, 0.75 and 1; the division needs at
  // least two points.
  for (int j = 0; j < p_points; ++j)
    points.append(quadraticBezierPoint(a, p_corner, b, double(j) / (p_points - 1)));
  return points;
}

// Returns a layer with an empty path when there are fewer than three corners or nothing would be
// visible. A pen that is off takes no room, so the fill then reaches the edge of the size.
ZuPDFStampShapePath createStampPolygonShape(const QSizeF& p_size,
                                            int p_countPoints,
                                            double p_rotationPhase,
                                            int p_cornerPoints,
                                            double p_cornerStrength,
                                            bool p_pen,
                                            double p_penWidth,
                                            const QColor& p_penColor,
                                            bool p_brush,
                                            const QColor& p_brushColor,
                                            double p_offset) {
  ZuPDFStampShapePath layer;
  if (p_countPoints < 3)
    return layer;
  const bool pen = p_pen && p_penWidth > 0 && p_penColor.alpha() > 0;
  const bool brush = p_brush && p_brushColor.alpha() > 0;
  if (!pen && !brush)
    return layer;
  QVector<QPointF> corners =
      stampPolygonCorners(p_size, p_countPoints, p_rotationPhase, pen ? p_penWidth : 0.0, p_offset);
  // Rounding follows the offset, which has to work on the straight sides of the plain polygon.
  if (p_cornerPoints >= 2 && p_cornerStrength > 0) {
    QVector<QPointF> rounded;
    const int n = corners.size();
    rounded.reserve(n * p_cornerPoints);
    for (int v = 0; v < n; ++v)
      rounded += roundStampPolygonCorner(corners[(v + n - 1) % n], corners[v], corners[(v + 1) % n],
                                         p_cornerPoints, p_cornerStrength);
    corners = rounded;
  }
  layer.path.moveTo(corners.first());
  for (int i = 1; i < corners.size(); ++i)
    layer.path.lineTo(corners[i]);
  layer.path.closeSubpath();
  layer.pen = layerPen(pen, p_penColor, p_penWidth);
  layer.brush = layerBrush(brush, p_brushColor);
  return layer;
}

ZuPDFStampPresetShape createStampPresetShape(const QSizeF& p_size,
                                             int p_countPoints,
                                             double p_rotationPhase,
                                             int p_cornerPoints,
                                             double p_cornerStrength,
                                             bool p_stroke,
                                             double p_strokeWidth,
                                             const QColor& p_strokeColor,
                                             bool p_fill,
                                             const QColor& p_fillColor,
                                             bool p_outerLine,
                                             double p_outerLineDistance,
                                             double p_outerLineWidth,
                                             bool p_innerLine,
                                             double p_innerLineDistance,
                                             double p_innerLineWidth) {
  ZuPDFStampPresetShape result;
  const double unit = (std::min(p_size.width(), p_size.height()) - p_strokeWidth) * 0.125;
  const double outerWidth = p_outerLine ? unit * p_outerLineWidth : 0.0;
  const double innerWidth = p_innerLine ? unit * p_innerLineWidth : 0.0;
  const QColor transparent(0, 0, 0, 0);
  double offset = 0;
  if (p_outerLine) {
    result.outerLine = createStampPolygonShape(p_size, p_countPoints, p_rotationPhase,
                                               p_cornerPoints, p_cornerStrength, true, outerWidth,
                                               p_strokeColor, false, transparent, 0);
    // Each polygon is already inset by half its own pen, so the offset counts from outer edge to
    // outer edge. In the example it is -5: the outer line covers 0 to 2 and the main stroke 5 to
    // 7, which leaves the gap of 3.
    offset = -(unit * p_outerLineDistance + outerWidth);
  }
  result.mainShape = createStampPolygonShape(p_size, p_countPoints, p_rotationPhase, p_cornerPoints,
                                             p_cornerStrength, p_stroke, p_strokeWidth,
                                             p_strokeColor, p_fill, p_fillColor, offset);
  if (p_innerLine) {
    // Adds the main stroke and the inner gap: -5 - (2 + 3) = -10, so an inner line of width 2
    // covers 10 to 12.
    offset -= p_strokeWidth + unit * p_innerLineDistance;
    result.innerLine = createStampPolygonShape(p_size, p_countPoints, p_rotationPhase,
                                               p_cornerPoints, p_cornerStrength, true, innerWidth,
                                               p_strokeColor, false, transparent, offset);
  }
  return result;
}

// Scales the points and the pen width, and takes the pen and brush switches from what is visible
// in the layer. Polygons from an earlier call are dropped.
void ZuPDFStampShape::fromPath(const ZuPDFStampShapePath& p_layer, double p_scale) {
  pen = p_layer.pen.widthF() > 0 && p_layer.pen.color().alpha() > 0;
  penColor = p_layer.pen.color();
  penWidth = p_layer.pen.widthF() * p_scale;
  brush = p_layer.brush.color().alpha() > 0;
  brushColor = p_layer.brush.color();
  polygons.clear();
  for (int i = 0; i < p_layer.path.elementCount(); ++i) {
    const QPainterPath::Element e = p_layer.path.elementAt(i);
    if (e.isMoveTo()) {
      // The start point is not stored here, because closeSubpath has added a line back to it: a
      // closed path A, B, C is kept as B, C, A.
      polygons.append(QVector<QPointF>());
    } else if (e.isLineTo()) {
      if (polygons.isEmpty())
        polygons.append(QVector<QPointF>());
      polygons.last().append(QPointF(e.x * p_scale, e.y * p_scale));
    }
  }
}

// Replaces all three parts of p_out. The scale multiplies as in fromPath, so going there and back
// takes reciprocal scales.
void ZuPDFStampShape::toPath(double p_scale, ZuPDFStampShapePath& p_out) const {
  const bool effectivePen = pen && penWidth > 0 && penColor.alpha() > 0;
  p_out.pen = layerPen(effectivePen, penColor, penWidth * p_scale);
  p_out.brush = layerBrush(brush && brushColor.alpha() > 0, brushColor);
  p_out.path = QPainterPath();
  for (const QVector<QPointF>& polygon : polygons) {
    if (polygon.isEmpty())
      continue;
    p_out.path.moveTo(polygon.first() * p_scale);
    for (int i = 1; i < polygon.size(); ++i)
      p_out.path.lineTo(polygon[i] * p_scale);
    // Adds the line back to the first point, which fromPath depends on to recover that point.
    p_out.path.closeSubpath();
  }
}
