/*
 * Converts lengths between units and reads typed lengths such as "2,5 cm". A unit is passed around
 * as its index in unitNames, and that order is shared by the rows and columns of the factor table
 * and by extendedUnitIndex, so adding or moving a unit means changing all of them together with
 * UnitCount.
 */
#include "services/zumeasureunit.h"

#include "services/zuguiutils.h"

namespace ZuMeasureUnit {

const QStringList unitNames = {QStringLiteral("m"),  QStringLiteral("cm"), QStringLiteral("mm"),
                               QStringLiteral("in"), QStringLiteral("pt"), QStringLiteral("pica")};

const QStringList extendedUnitNames = {
    QStringLiteral("km"), QStringLiteral("m"),   QStringLiteral("cm"), QStringLiteral("mm"),
    QStringLiteral("mi"), QStringLiteral("yd"),  QStringLiteral("ft"), QStringLiteral("in"),
    QStringLiteral("pt"), QStringLiteral("pica")};

// Gives the place of each basic unit in the extended list: "in" is 3 in unitNames and 7 in
// extendedUnitNames.
const int extendedUnitIndex[UnitCount] = {1, 2, 3, 7, 8, 9};

// Row: unit converted from, column: unit converted to. 1 in = 0.0254 m = 72 pt = 6 pica.
const double factors[UnitCount][UnitCount] = {
    {1.0, 100.0, 1000.0, 39.37007874015748, 2834.645669291339, 236.2204724409449},
    {0.01, 1.0, 10.0, 0.39370078740157477, 28.346456692913385, 2.3622047244094486},
    {0.001, 0.1, 1.0, 0.03937007874015748, 2.834645669291339, 0.2362204724409449},
    {0.0254, 2.54, 25.4, 1.0, 72.0, 6.0},
    {0.00035277777777777776, 0.035277777777777776, 0.35277777777777775, 0.013888888888888888, 1.0,
     0.08333333333333333},
    {0.004233333333333333, 0.42333333333333334, 4.233333333333333, 0.16666666666666666, 12.0, 1.0},
};

double convert(double p_value, int p_from, int p_to) {
  // A unit of no index converts nothing (its row would be read from outside the table).
  if (p_from < 0 || p_from >= UnitCount || p_to < 0 || p_to >= UnitCount)
    return p_value;
  // 2 in to pt takes row 3, column 4: 2 * 72 = 144.
  return p_value * factors[p_from][p_to];
}

ParsedValue parse(const QString& p_text) {
  const QString text = p_text.trimmed();
  int unit = -1;
  // The longest matching name wins, since "5 cm" ends with both "m" and "cm". Taking the first
  // match would read it as metres and leave "5 c" as the number.
  for (int i = 0; i < UnitCount; ++i) {
    const QString& unitName = unitNames.at(i);
    if (text.endsWith(unitName, Qt::CaseInsensitive) &&
        (unit < 0 || unitName.size() > unitNames.at(unit).size()))
      unit = i;
  }
  if (unit < 0)
    return {};

  double value = 0.0;
  // The space before the unit may stay, as readShownNumber trims it. A unit without a number
  // leaves an empty text, which is refused.
  if (!ZuGuiUtils::readShownNumber(text.left(text.size() - unitNames.at(unit).size()), &value))
    return {};
  return {value, unit};
}

QString name(int p_unit) {
  return p_unit >= 0 && p_unit < unitNames.size() ? unitNames.at(p_unit) : QString();
}

}  // namespace ZuMeasureUnit
