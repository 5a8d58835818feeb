/*
 * Turns dash pattern text into a list of float lengths.
 */
#include "commands/framework/zucommandids.h"

#include <QStringList>

bool ZuCommandDataKey::parseDashPattern(const QString& p_pattern, QVector<float>* p_dashes) {
  p_dashes->clear();
  // Empty parts are dropped: "3||1" gives 3 and 1, and blank text succeeds with an empty list.
  const QStringList parts = p_pattern.trimmed().split(QLatin1Char('|'), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    bool ok = false;
    const float dash = part.trimmed().toFloat(&ok);
    if (!ok) {
      p_dashes->clear();
      return false;
    }
    p_dashes->append(dash);
  }
  return true;
}
