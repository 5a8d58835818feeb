/*
 * Computes where one rectangle lands in another and keeps opposite margins from overlapping.
 * fitRectF picks a size by mode, from fitInside, fill or the mean of both, and centred then places
 * it on the target's middle. fitRect takes the same path and rounds to whole numbers only at the
 * end.
 */
#include "services/zuguigeometry.h"

#include <QtGlobal>

namespace ZuGuiUtils {

namespace {

// Width is settled first and height follows from the ratio; if that comes out too tall, height
// decides instead. A 400 x 300 source in a 200 x 100 target first gives 200 x 150, then 133.3 x
// 100.
QSizeF fitInside(const QSizeF& p_source, const QSizeF& p_target, bool p_allowEnlarging) {
  const double w0 = p_source.width();
  const double h0 = p_source.height();
  if (w0 <= 0 || h0 <= 0)
    return p_source;
  double w = (p_allowEnlarging || p_target.width() < w0) ? p_target.width() : w0;
  double h = w / w0 * h0;
  if (p_target.height() < h) {
    h = (p_allowEnlarging || p_target.height() < h0) ? p_target.height() : h0;
    w = h / h0 * w0;
  }
  return QSizeF(w, h);
}

QSizeF fill(const QSizeF& p_source, const QSizeF& p_target) {
  const double w0 = p_source.width();
  const double h0 = p_source.height();
  if (w0 <= 0 || h0 <= 0)
    return p_source;
  // The larger of the two ratios makes both sides reach the target, so one side may stick out
  // beyond it.
  const double scale = qMax(p_target.width() / w0, p_target.height() / h0);
  return QSizeF(w0 * scale, h0 * scale);
}

QRectF centred(const QSizeF& p_size, const QRectF& p_target) {
  QRectF rect(QPointF(0, 0), p_size);
  rect.moveCenter(p_target.center());
  return rect;
}

}  // namespace

QRectF fitRectF(const QRectF& p_source, const QRectF& p_target, int p_mode, bool p_allowEnlarging) {
  switch (p_mode) {
    case 0:
      return p_target;
    case 1:
      return centred(fitInside(p_source.size(), p_target.size(), p_allowEnlarging), p_target);
    case 2:
      return centred(fill(p_source.size(), p_target.size()), p_target);
    case 3: {
      const QSizeF inside = fitInside(p_source.size(), p_target.size(), p_allowEnlarging);
      const QSizeF filled = fill(p_source.size(), p_target.size());
      return centred((inside + filled) / 2.0, p_target);
    }
    default:
      return p_source;
  }
}

QRect fitRect(const QRect& p_source, const QRect& p_target, int p_mode, bool p_allowEnlarging) {
  return fitRectF(QRectF(p_source), QRectF(p_target), p_mode, p_allowEnlarging).toRect();
}

QMarginsF clampMarginsToSize(const QMarginsF& p_margins, const QSizeF& p_size) {
  const double w = qMax(0.0, p_size.width());
  const double h = qMax(0.0, p_size.height());
  double left = qBound(0.0, p_margins.left(), w);
  double right = qBound(0.0, p_margins.right(), w);
  double top = qBound(0.0, p_margins.top(), h);
  double bottom = qBound(0.0, p_margins.bottom(), h);
  // With width 100, left 80 and right 60 the inner edges lie at 80 and 40; both move to 60, giving
  // left 60 and right 40.
  if (w - left - right < 0) {
    const double mid = (left + (w - right)) / 2.0;
    left = mid;
    right = w - mid;
  }
  if (h - top - bottom < 0) {
    const double mid = (top + (h - bottom)) / 2.0;
    top = mid;
    bottom = h - mid;
  }
  return QMarginsF(left, top, right, bottom);
}

}  // namespace ZuGuiUtils
