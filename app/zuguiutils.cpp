#include "app/zuguiutils.h"

#include <QtMath>

#include <cmath>

namespace ZuGuiUtils {

bool fuzzyEqual(double p_a, double p_b, int p_decimals) {
  const double factor = std::pow(10.0, p_decimals);
  return std::llround(p_a * factor) == std::llround(p_b * factor);
}

double distanceToRect(const QPointF& p_point, const QRectF& p_rect) {
  const QRectF r = p_rect.normalized();
  const double dx = qMax(qMax(r.left() - p_point.x(), 0.0), p_point.x() - r.right());
  const double dy = qMax(qMax(r.top() - p_point.y(), 0.0), p_point.y() - r.bottom());
  return std::sqrt(dx * dx + dy * dy);
}

QString formatNumber(double p_value, char p_format, int p_precision) {
  if (p_format != 'h')
    return QString::number(p_value, p_format, p_precision);
  QString text = QString::number(p_value, 'f', p_precision);
  const int point = text.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    bool allZero = true;
    for (int i = point + 1; i < text.size(); ++i)
      allZero = allZero && text[i] == QLatin1Char('0');
    if (allZero)
      text.truncate(point);
  }
  return text;
}

}  // namespace ZuGuiUtils
