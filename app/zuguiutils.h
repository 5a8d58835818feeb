#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

// Small geometry and number helpers shared by the views and panels (fitting rectangles is in
// zuguigeometry.h).
namespace ZuGuiUtils {

// True when |p_a| and |p_b| are equal after rounding both to |p_decimals| decimals.
bool fuzzyEqual(double p_a, double p_b, int p_decimals);

// 0 inside the rectangle or on its edge; else the distance to the nearest edge or corner.
double distanceToRect(const QPointF& p_point, const QRectF& p_rect);

// QString::number with that format and precision; format 'h' is fixed notation whose fraction
// is dropped when it is all zeros ("2.00" gives "2", "1.50" stays).
QString formatNumber(double p_value, char p_format, int p_precision);

}  // namespace ZuGuiUtils
