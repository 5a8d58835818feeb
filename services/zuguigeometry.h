#pragma once

#include <QMarginsF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

// Fitting rectangles into one another and keeping margins inside a size.
namespace ZuGuiUtils {

// |p_source| fitted into |p_target|, centred in it. Mode 0 gives the target; 1 fits inside
// keeping the aspect ratio (growing beyond the source only with |p_allowEnlarging|); 2 fills
// the target keeping the aspect ratio; 3 the mean of 1 and 2; other modes the source.
QRectF fitRectF(const QRectF& p_source, const QRectF& p_target, int p_mode, bool p_allowEnlarging);
QRect fitRect(const QRect& p_source, const QRect& p_target, int p_mode, bool p_allowEnlarging);

// Each margin limited to 0 .. the size; where two opposite margins would leave a negative
// extent inside, both inner edges meet at their midpoint.
QMarginsF clampMarginsToSize(const QMarginsF& p_margins, const QSizeF& p_size);

}  // namespace ZuGuiUtils
