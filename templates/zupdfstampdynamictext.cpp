/*
 * Swaps the markers in a stamp text for the current date, time, year and user name. The name goes
 * in last and is fetched only if its marker occurs, so a marker inside the name stays as it is.
 */
#include "templates/zupdfstampdynamictext.h"

#include <QDateTime>

#include "services/zusettings.h"

QString ZuPDFStampDynamicTextRealizer::userName() {
  return ZuSettings::application()->userName();
}

QString ZuPDFStampDynamicTextRealizer::realize(const QString& p_text) const {
  QString text = p_text;
  text.replace(QStringLiteral("$Date$"),
               QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  text.replace(QStringLiteral("$Time$"),
               QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
  text.replace(QStringLiteral("$Year$"),
               QDateTime::currentDateTime().toString(QStringLiteral("yyyy")));
  if (text.contains(QStringLiteral("$Username$")))
    text.replace(QStringLiteral("$Username$"), userName());
  return text;
}
