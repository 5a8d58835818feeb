/*
 * Turns measured lengths, areas and angles into display texts. A negative value means there is
 * nothing to show and gives an empty text, while zero is shown as a measurement. Number formatting
 * goes through one shared function, with four decimals asked for lengths and areas and three for
 * angles.
 */
#include "view/zupdfmeasureresults.h"

#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"

ZuPDFMeasureToolControl::~ZuPDFMeasureToolControl() = default;

namespace {

// The unit is an index into the name list; one outside it gives an empty name instead of failing.
QString unitName(int p_unit) {
  return p_unit >= 0 && p_unit < ZuMeasureUnit::extendedUnitNames.size()
             ? ZuMeasureUnit::extendedUnitNames.at(p_unit)
             : QString();
}

QString lengthText(double p_value, int p_unit) {
  if (p_value < 0)
    return QString();
  return QStringLiteral("%1 %2").arg(ZuPDFMeasureResults::formatValue(p_value, 4),
                                     unitName(p_unit));
}

QString angleText(double p_value) {
  if (p_value < 0)
    return QString();
  return QStringLiteral("%1 °").arg(ZuPDFMeasureResults::formatValue(p_value, 3));
}

}  // namespace

QString ZuPDFMeasureResults::formatValue(double p_value, int p_decimals) {
  return ZuGuiUtils::formatShownNumber(p_value, 'h', p_decimals);
}

QString ZuPDFMeasureResults::distanceText() const {
  return lengthText(distance, distanceUnit);
}

QString ZuPDFMeasureResults::widthText() const {
  return lengthText(width, widthUnit);
}

QString ZuPDFMeasureResults::heightText() const {
  return lengthText(height, heightUnit);
}

QString ZuPDFMeasureResults::areaText() const {
  // Checked here because areas bypass lengthText to add the square sign right after the unit name.
  if (area < 0)
    return QString();
  return QStringLiteral("%1 %2%3").arg(formatValue(area, 4), unitName(areaUnit),
                                       QStringLiteral("²"));
}

QString ZuPDFMeasureResults::angle1Text() const {
  return angleText(angle1);
}

QString ZuPDFMeasureResults::angle2Text() const {
  return angleText(angle2);
}
