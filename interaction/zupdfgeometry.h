// Small geometry of the objects on the page that the interactables and tools share: vectors,
// the engine's rectangles as Qt's, and the step of a proportional resize.

#pragma once

#include <QPointF>
#include <QRectF>
#include <QtMath>

#include <cmath>

#include "fpdfview.h"

namespace ZuPDFGeometry {

inline double length(const QPointF& p_vector) {
  return std::hypot(p_vector.x(), p_vector.y());
}

// The vector of length one along |p_vector|; |p_zero| for a null vector.
inline QPointF unit(const QPointF& p_vector, const QPointF& p_zero = QPointF()) {
  const double l = length(p_vector);
  return l > 0 ? p_vector / l : p_zero;
}

// The direction of |p_vector| in degrees, counter-clockwise from the x axis.
inline double degrees(const QPointF& p_vector) {
  return qRadiansToDegrees(std::atan2(p_vector.y(), p_vector.x()));
}

// -1 below zero, else 1: the direction a proportional resize keeps along an axis.
inline double sign(double p_value) {
  return p_value < 0 ? -1.0 : 1.0;
}

// An engine rectangle (page space, either corner order) as a normalized QRectF.
inline QRectF rectOf(const FS_RECTF& p_rect) {
  return QRectF(QPointF(p_rect.left, p_rect.bottom), QPointF(p_rect.right, p_rect.top))
      .normalized();
}

// A QRectF in page space as the engine's rectangle: left, bottom, right, top of its
// normalized form.
inline FS_RECTF fsRectOf(const QRectF& p_rect) {
  const QRectF r = p_rect.normalized();
  return FS_RECTF{float(r.left()), float(r.bottom()), float(r.right()), float(r.top())};
}

}  // namespace ZuPDFGeometry
