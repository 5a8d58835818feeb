#pragma once

#include <QString>
#include <QStringList>

// The six length units lengths are shown and typed in. Unit index: 0 m, 1 cm, 2 mm, 3 in,
// 4 pt, 5 pica.
namespace ZuMeasureUnit {

constexpr int UnitCount = 6;

struct ParsedValue {
  double value = 0.0;
  int unit = -1;  // -1: the text is not a length
};

extern const QStringList unitNames;
extern const QStringList extendedUnitNames;
// Entry of extendedUnitNames for each unit index.
extern const int extendedUnitIndex[UnitCount];
extern const double factors[UnitCount][UnitCount];

double convert(double p_value, int p_from, int p_to);
// A typed length: a number (read as ZuGuiUtils::readShownNumber reads it) followed by a unit
// name, the longest that fits, in any case; unit -1 when there is none or the number is unreadable.
ParsedValue parse(const QString& p_text);
QString name(int p_unit);

}  // namespace ZuMeasureUnit
