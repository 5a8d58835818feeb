/*
 * Turns a drag on one of a box's grips into the box's new frame and sets up the handles that stand
 * for those grips. draggedFrame() computes in page space, where y grows upwards, and leaves
 * storing the result to its caller. describeGrips() rebuilds the handle list without positions, so
 * placeGrips() has to run after it. A grip's index ties the three together.
 */
#include "interaction/zupdfboxgrips.h"

#include <QRectF>
#include <QTransform>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ZuPDFBoxGrips {

bool draggedFrame(const QPolygonF& p_corners,
                  int p_grip,
                  const QPointF& p_position,
                  const QPointF& p_fixed,
                  Qt::KeyboardModifiers p_modifiers,
                  const QPointF* p_centre,
                  Frame* p_frame) {
  // On false the frame is left untouched.
  if (p_corners.size() < 4 || (p_grip != 0 && p_grip != 2 && p_grip != 5))
    return false;
  const QPolygonF& q = p_corners;
  const QPointF centre = (q[0] + q[1] + q[2] + q[3]) / 4;
  const double side = length(q[0] - q[1]);
  double ratio = side > 0 ? length(q[3] - q[0]) / side : 1;
  const double angle = degrees(q[3] - q[0]);
  QTransform toBox, fromBox;
  // Turning the box upright lets QRectF do the work; since y grows upwards, its bottom() is the
  // visible top edge.
  toBox.rotate(-angle);
  fromBox.rotate(angle);
  QRectF box = toBox.map(q).boundingRect();
  const bool shift = p_modifiers & Qt::ShiftModifier, ctrl = p_modifiers & Qt::ControlModifier;
  if (p_grip == 5) {
    double theta = degrees(p_position - centre);
    // Shift snaps to steps of 22.5 degrees: a pointer at 100 becomes 90, which is an unrotated box
    // after the next subtraction.
    if (shift)
      theta = std::round((theta + 180) / 22.5) * 22.5 - 180;
    theta -= 90;
    QTransform t;
    t.rotate(theta);
    const double r = qDegreesToRadians(theta);
    p_frame->origin = centre + t.map(QPointF(-box.width() / 2, box.height() / 2));
    p_frame->right = QPointF(std::cos(r), std::sin(r));
    p_frame->down = QPointF(std::sin(r), -std::cos(r));
    p_frame->width = box.width();
    p_frame->height = box.height();
    return true;
  }
  if (p_grip == 0) {
    const QPointF m = toBox.map(p_position);
    // The pointer becomes the top-left corner, so the rectangle's smallest y lies one height below
    // it.
    box.moveTo(m.x(), m.y() - box.height());
  } else {
    QPointF g = toBox.map(p_position);
    const QPointF t = toBox.map(p_fixed);
    // Shift alone forces a square; with Ctrl held the box keeps its present width to height ratio.
    if (shift && !ctrl)
      ratio = 1;
    if (shift || ctrl) {
      const double dx = g.x() - t.x(), dy = g.y() - t.y();
      // The longer drag is recomputed from the shorter: at ratio 2, dx 100 and dy -30 give dx 60.
      if (std::abs(dx) > std::abs(dy))
        g.setX(t.x() + std::copysign(std::abs(dy) * ratio, dx));
      else if (std::abs(dx) < std::abs(dy))
        g.setY(t.y() + std::copysign(std::abs(dx) / ratio, dy));
    }
    // Keeps the dragged corner right of and below the fixed one, so neither side shrinks to zero
    // and both edges keep a direction.
    g.setX(std::max(g.x(), t.x() + 0.1));
    g.setY(std::min(g.y(), t.y() - 0.1));
    box = QRectF(QPointF(t.x(), g.y()), QPointF(g.x(), t.y())).normalized();
    if (p_centre)
      box.moveCenter(toBox.map(*p_centre));
  }
  box = box.normalized();
  // Back into page space: the top-left corner is the box's left edge at its largest y.
  const QPointF e0 = fromBox.map(QPointF(box.left(), box.bottom()));
  const QPointF e1 = fromBox.map(QPointF(box.left(), box.top()));
  const QPointF e3 = fromBox.map(QPointF(box.right(), box.bottom()));
  p_frame->origin = e0;
  p_frame->right = unit(e3 - e0);
  p_frame->down = unit(e1 - e0);
  p_frame->width = length(e3 - e0);
  p_frame->height = length(e1 - e0);
  return true;
}

void describeGrips(QList<ZuPDFInteractableHandle>* p_handles, bool p_resizable) {
  p_handles->clear();
  for (int i = 0; i < 8; ++i) {
    // These are the grips draggedFrame() accepts.
    const bool live = i == 0 || (i == 2 && p_resizable) || i == 5;
    const ZuCursor cursor = i == 0 || i == 7 ? ZuCursor::named(QStringLiteral("interactMove"))
                            : i == 2         ? ZuCursor::named(QStringLiteral("interactResize"))
                            : i == 5         ? ZuCursor::named(QStringLiteral("rotate"))
                                             : ZuCursor::shaped(Qt::ArrowCursor);
    p_handles->append(ZuPDFInteractableHandle(QPointF(), cursor, i, 1,
                                              i == 0   ? ZuPDFInteractableHandle::LineToNext
                                              : i == 7 ? ZuPDFInteractableHandle::LineFromPrevious
                                                       : ZuPDFInteractableHandle::BothLines,
                                              i == 5 ? 10.0 : 8.0, 10.0, live, live, false));
  }
}

void placeGrips(QList<ZuPDFInteractableHandle>* p_handles, const QPolygonF& p_points) {
  // Stops at the shorter list; handles beyond it keep their position.
  for (int i = 0; i < p_handles->size() && i < p_points.size(); ++i)
    (*p_handles)[i].position = p_points[i];
}

}  // namespace ZuPDFBoxGrips
