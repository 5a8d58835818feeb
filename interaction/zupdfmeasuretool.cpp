/*
 * Measures distance, angles or area between two clicked points. The first click sets the start,
 * the end follows the mouse, the second click fixes it and a third clears everything. Both ends
 * are stored in page points with their own page index, so the measurement follows scrolling and
 * zooming and may span pages. The results are computed in paint, which also signals them, so
 * changing the scale only has to ask for a repaint.
 */
#include "interaction/zupdfmeasuretool.h"

#include <cmath>

#include <QFontMetricsF>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include "services/zumeasureunit.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

// Index, in the numbering of ZuMeasureUnit, of the unit in which the layout lengths arrive.
constexpr int kPointUnit = 4;

// A zero vector stays zero instead of being divided by its length.
QPointF unitVector(const QPointF& p_vector) {
  const double length = std::hypot(p_vector.x(), p_vector.y());
  return length > 0 ? p_vector / length : QPointF();
}

bool fuzzyAxis(double p_angle) {
  // Rounding to five decimals absorbs mapping errors. 360 is tested as well because 359.999999
  // rounds to it and not to 0.
  const double a = std::round(p_angle * 1e5) / 1e5;
  return a == 0 || a == 90 || a == 180 || a == 270 || a == 360;
}

double angleBetween(const QLineF& p_a, const QLineF& p_b) {
  // Directions of 350 and 10 degrees differ by 340, which becomes 20; the result lies between 0
  // and 180.
  double d = std::abs(p_a.angle() - p_b.angle());
  if (d > 180)
    d = 360 - d;
  return d;
}

}  // namespace

ZuPDFMeasureTool::ZuPDFMeasureTool(ZuPDFDocumentView* p_view, Type p_type)
    : ZuPDFTool(ZuPDFToolId::MeasureDistance + static_cast<int>(p_type), p_view), m_type(p_type) {
  // Lets the results travel through queued signal connections.
  qRegisterMetaType<ZuPDFMeasureResults>();
}

ZuPDFMeasureTool* ZuPDFMeasureTool::create(int p_toolId, ZuPDFDocumentView* p_view) {
  switch (p_toolId) {
    case ZuPDFToolId::MeasureDistance:
      return new ZuPDFMeasureTool(p_view, Type::Distance);
    case ZuPDFToolId::MeasureAngle:
      return new ZuPDFMeasureTool(p_view, Type::Angle);
    case ZuPDFToolId::MeasureArea:
      return new ZuPDFMeasureTool(p_view, Type::Area);
    default:
      return nullptr;
  }
}

void ZuPDFMeasureTool::repaint() {
  if (singleView())
    singleView()->updateView(false, false);
}

void ZuPDFMeasureTool::setScaleActive(bool p_on) {
  m_scaleActive = p_on;
  repaint();
}

void ZuPDFMeasureTool::setScaleFromValue(double p_value) {
  m_scaleFromValue = p_value;
  repaint();
}

void ZuPDFMeasureTool::setScaleFromUnit(int p_unit) {
  m_scaleFromUnit = p_unit;
  repaint();
}

void ZuPDFMeasureTool::setScaleToValue(double p_value) {
  m_scaleToValue = p_value;
  repaint();
}

void ZuPDFMeasureTool::setScaleToUnit(int p_unit) {
  m_scaleToUnit = p_unit;
  repaint();
}

// Emits the empty results so that listeners clear their display. It requests no repaint;
// mousePress does that afterwards.
void ZuPDFMeasureTool::resetMeasurement() {
  m_results = ZuPDFMeasureResults();
  m_started = m_finished = false;
  m_startPage = m_endPage = -1;
  m_start = m_end = QPointF();
  emit sMeasureResultsChanged(m_results);
}

void ZuPDFMeasureTool::activated() {
  if (singleView())
    singleView()->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
}

void ZuPDFMeasureTool::deactivated() {
  resetMeasurement();
}

void ZuPDFMeasureTool::singleViewChanged(ZuPDFDocumentSingleView* p_old,
                                         ZuPDFDocumentSingleView* p_new) {
  resetMeasurement();
  if (!isActive())
    return;
  // The old view is repainted to remove the drawing, since paint draws in the current view only.
  if (p_old)
    p_old->updateView(false, false);
  if (p_new) {
    p_new->updateView(false, false);
    p_new->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
  }
}

void ZuPDFMeasureTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    p_view->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
}

void ZuPDFMeasureTool::takeEnd(ZuPDFDocumentSingleView* p_view,
                               const QPointF& p_widgetPoint,
                               bool p_snap) {
  // The end gets its own page index, which may differ from that of the start.
  int page = -1;
  m_end = p_view->mapPoint(p_widgetPoint, S::Widget, S::PagePt, &page, true);
  m_endPage = page;
  if (p_snap)
    snapEndToTenDegrees(p_view);
}

void ZuPDFMeasureTool::snapEndToTenDegrees(ZuPDFDocumentSingleView* p_view) {
  int startPage = m_startPage, endPage = m_endPage;
  // Points on different pages have no common origin, so the angle is taken in layout space, where
  // the pages lie side by side.
  const QPointF a = p_view->mapPoint(m_start, S::PagePt, S::LayoutPt, &startPage);
  const QPointF b = p_view->mapPoint(m_end, S::PagePt, S::LayoutPt, &endPage);
  QLineF line(a, b);
  // Turns the end around the start and keeps the length: 47 degrees becomes 50, 44 becomes 40.
  line.setAngle(qRound(line.angle() / 10.0) * 10.0);
  // The index was passed by address above, so it is set again. The end stays expressed in the
  // coordinates of its page even if the turn moves it outside.
  endPage = m_endPage;
  m_end = p_view->mapPoint(line.p2(), S::LayoutPt, S::PagePt, &endPage);
}

void ZuPDFMeasureTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  if (!m_started) {
    m_started = true;
    int page = -1;
    m_start = m_end = p_view->mapPoint(p_event->localPos(), S::Widget, S::PagePt, &page, true);
    m_startPage = m_endPage = page;
  } else if (m_finished) {
    // This click only clears; the next one starts a new measurement.
    resetMeasurement();
  } else {
    m_finished = true;
    takeEnd(p_view, p_event->localPos(), p_event->modifiers() & Qt::ControlModifier);
  }
  p_view->updateView(false, false);
  p_view->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
  p_event->accept();
}

void ZuPDFMeasureTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_started || m_finished)
    return;
  takeEnd(p_view, p_event->localPos(), p_event->modifiers() & Qt::ControlModifier);
  p_view->updateView(false, false);
  p_event->accept();
}

ZuPDFMeasureResults ZuPDFMeasureTool::computeResults(const QPointF& p_a,
                                                     const QPointF& p_b,
                                                     const QPointF& p_c) const {
  ZuPDFMeasureResults results;
  // A setting outside the list of units falls back to index 2.
  int u = ZuPDFViewServices::setting(QStringLiteral("measure/unit")).toInt();
  if (u < 0 || u >= ZuMeasureUnit::UnitCount)
    u = 2;
  auto convert = [&](double p_points, int* p_unit) {
    double v = ZuMeasureUnit::convert(p_points, kPointUnit, u);
    if (!m_scaleActive) {
      *p_unit = ZuMeasureUnit::extendedUnitIndex[u];
      return v;
    }
    const int from = qBound(0, m_scaleFromUnit, ZuMeasureUnit::UnitCount - 1);
    // The scale's first value is given in its own unit, so the length is converted to that before
    // the ratio is applied. With 1 to 5, a length of 3 becomes 15. A first value of 0 gives 0
    // instead of a division by zero.
    v = ZuMeasureUnit::convert(v, u, from);
    v = m_scaleFromValue != 0 ? v * m_scaleToValue / m_scaleFromValue : 0;
    *p_unit = m_scaleToUnit;
    return v;
  };
  results.distance = convert(QLineF(p_a, p_b).length(), &results.distanceUnit);
  results.width = convert(std::abs(p_a.x() - p_b.x()), &results.widthUnit);
  results.height = convert(std::abs(p_a.y() - p_b.y()), &results.heightUnit);
  // Both sides are already scaled, so a scale of 1 to 5 enlarges the area 25 times.
  results.area = results.height * results.width;
  results.areaUnit = results.widthUnit;
  results.angle1 = angleBetween(QLineF(p_a, p_b), QLineF(p_a, p_c));
  results.angle2 = angleBetween(QLineF(p_b, p_a), QLineF(p_b, p_c));
  return results;
}

void ZuPDFMeasureTool::drawDimension(const QPointF& p_a,
                                     const QPointF& p_b,
                                     double p_side,
                                     QPainter* p_painter,
                                     const QString& p_text) {
  const QLineF segment(p_a, p_b);
  if (segment.length() == 0)
    return;
  const QPointF u = unitVector(p_b - p_a);
  const QLineF normal = segment.normalVector();
  // p_side is 1 or -1 and chooses the side of the segment on which the dimension is drawn.
  const QPointF n = unitVector(normal.p2() - normal.p1()) * p_side;
  // Extension lines are 30 pixels long and the dimension line sits at 25. The arrowheads span 22
  // to 28, which centres them on it, and are 6 long.
  p_painter->drawLine(p_a, p_a + 30 * n);
  p_painter->drawLine(p_b, p_b + 30 * n);
  const QPointF m = p_a + 25 * n, o = p_b + 25 * n;
  p_painter->drawLine(m, o);
  const QBrush oldBrush = p_painter->brush();
  p_painter->setBrush(p_painter->pen().color());
  p_painter->drawPolygon(QPolygonF({m, p_a + 22 * n + 6 * u, p_a + 28 * n + 6 * u}));
  p_painter->drawPolygon(QPolygonF({o, p_b + 22 * n - 6 * u, p_b + 28 * n - 6 * u}));
  p_painter->setBrush(oldBrush);
  const QFontMetricsF metrics(p_painter->font());
  const double width = metrics.horizontalAdvance(p_text);
  // A label wider than its segment is left out, but the lines and arrows remain.
  if (segment.length() <= width)
    return;
  // Keeps the label from standing on its head: a segment at 135 degrees gets 315, the same line
  // read from the other end.
  double angle = std::fmod(segment.angle(), 180.0);
  if (angle > 90)
    angle += 180;
  p_painter->save();
  p_painter->translate((m + o) / 2);
  p_painter->rotate(-angle);
  p_painter->drawText(QPointF(-width / 2, -0.3 * metrics.height()), p_text);
  p_painter->restore();
}

void ZuPDFMeasureTool::drawAngleArc(const QPointF& p_vertex,
                                    const QPointF& p_point,
                                    const QPointF& p_corner,
                                    QPainter* p_painter,
                                    const QString& p_text) {
  const double alpha = QLineF(p_vertex, p_point).angle();
  const double beta = QLineF(p_vertex, p_corner).angle();
  // The difference needs no wrapping, because paint puts w1 above w2: the directions from w1 to w2
  // and straight down, or from w2 to w1 and sideways, differ by less than 90 degrees.
  const double span = std::abs(alpha - beta);
  if (span == 0 || span >= 90)
    return;
  // Qt counts arcs in sixteenths of a degree, counter-clockwise. Angles of 300 and 270 give a
  // start of 4800 and a span of -480.
  p_painter->drawArc(QRectF(p_vertex - QPointF(30, 30), QSizeF(60, 60)), qRound(16 * alpha),
                     -qRound(16 * (alpha - beta)));
  const double e = (alpha + beta) / 2;
  QLineF bisector(p_vertex, p_vertex + QPointF(1, 0));
  bisector.setAngle(e);
  const QPointF b = unitVector(bisector.p2() - bisector.p1());
  // Below 45 degrees there is little room between the lines, so the label goes 20 pixels behind
  // the vertex and a short leader line joins it to the angle. Wider angles hold it inside, 40
  // pixels out.
  const double distance = span < 45 ? -20 : 40;
  const QFontMetricsF metrics(p_painter->font());
  const double width = metrics.horizontalAdvance(p_text);
  p_painter->save();
  p_painter->translate(p_vertex + distance * b);
  p_painter->rotate(90 - std::fmod(e, 180.0));
  p_painter->drawText(QPointF(-width / 2, metrics.height() / 2), p_text);
  p_painter->restore();
  if (span < 45) {
    const QPointF s1 = p_vertex - 10 * b, s2 = p_vertex + 20 * b;
    const QColor colour = p_painter->pen().color();
    p_painter->fillRect(QRectF(s1 - QPointF(2, 2), QSizeF(4, 4)), colour);
    p_painter->fillRect(QRectF(s2 - QPointF(2, 2), QSizeF(4, 4)), colour);
    p_painter->drawLine(s1, s2);
  }
}

void ZuPDFMeasureTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (p_view != singleView() || !m_started || m_startPage < 0 || m_endPage < 0)
    return;
  int startPage = m_startPage, endPage = m_endPage;
  QPointF l1 = p_view->mapPoint(m_start, S::PagePt, S::LayoutPt, &startPage);
  QPointF l2 = p_view->mapPoint(m_end, S::PagePt, S::LayoutPt, &endPage);
  if (l1 == l2)
    return;
  // Values are computed from layout points and drawing uses widget points, so zooming changes the
  // picture but not the results.
  QPointF w1 = p_view->mapPoint(l1, S::LayoutPt, S::Widget);
  QPointF w2 = p_view->mapPoint(l2, S::LayoutPt, S::Widget);
  // Both pairs are swapped together, so w1 is the upper point whichever was clicked first.
  if (w1.y() > w2.y()) {
    std::swap(w1, w2);
    std::swap(l1, l2);
  }
  // Points c and k are opposite corners of the rectangle around the line. The angle at l2 towards
  // c equals the one drawn at w1 towards k, and the same holds at the other end, so angle1 belongs
  // to w1 and angle2 to w2.
  const QPointF c(l2.x(), l1.y());
  const QPointF k(w1.x(), w2.y());
  m_results = computeResults(l2, l1, c);
  // Emitted on every repaint that shows a measurement, so a listener that repaints this view in
  // response would keep it repainting.
  emit sMeasureResultsChanged(m_results);

  p_painter->save();
  p_painter->setRenderHint(QPainter::Antialiasing, true);
  p_painter->setPen(QPen(QColor(100, 150, 255), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  p_painter->setBrush(Qt::NoBrush);
  if (m_type == Type::Distance || m_type == Type::Angle)
    p_painter->drawLine(w1, w2);
  if (m_type == Type::Angle) {
    p_painter->drawLine(w1, k);
    p_painter->drawLine(k, w2);
  }
  if (m_type == Type::Area) {
    p_painter->setBrush(QColor(100, 150, 255, 50));
    p_painter->drawRect(QRectF(w1, w2).normalized());
    p_painter->setBrush(Qt::NoBrush);
  }
  p_painter->setPen(QPen(QColor(255, 150, 50), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  // Tells on which side of the line k lies. The distance is drawn on the opposite side and the two
  // legs outward, which keeps all labels outside the triangle.
  const double s = w1.x() > w2.x() ? 1 : -1;
  if (m_type == Type::Distance || m_type == Type::Angle)
    drawDimension(w1, w2, -s, p_painter, m_results.distanceText());
  // On a horizontal or vertical line one leg has no length, and the distance alone says
  // everything.
  const bool onAxis = fuzzyAxis(QLineF(l1, l2).angle());
  if (m_type == Type::Distance || (m_type == Type::Angle && onAxis)) {
    // This early way out has to restore the painter too, to match the save above.
    p_painter->restore();
    return;
  }
  if (m_type == Type::Angle || w1.y() != w2.y())
    drawDimension(w1, k, s, p_painter, m_results.heightText());
  if (m_type == Type::Angle || w1.x() != w2.x())
    drawDimension(k, w2, s, p_painter, m_results.widthText());
  if (m_type == Type::Angle) {
    drawAngleArc(w1, w2, k, p_painter, m_results.angle1Text());
    drawAngleArc(w2, w1, k, p_painter, m_results.angle2Text());
  }
  if (m_type == Type::Area) {
    const QRectF rect = QRectF(w1, w2).normalized();
    const QString text = m_results.areaText();
    const QSizeF size = QFontMetricsF(p_painter->font()).size(Qt::TextSingleLine, text);
    // The area is printed only if it fits inside the rectangle; it is still signalled through the
    // results.
    if (size.width() < rect.width() && size.height() < rect.height())
      p_painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
  }
  p_painter->restore();
}
