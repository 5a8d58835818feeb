/*
 * Turns PDF date strings into QDateTime values and back. Parsing moves one position through the
 * text: four year digits, up to five two-digit fields, then an optional zone. The digit helpers
 * check bounds, so the text may end anywhere after the year.
 */
#include "model/zupdfdates.h"

#include <QDate>
#include <QTime>

#include <cstdlib>

namespace {

// Only ASCII digits pass, because the callers get the value by subtracting '0'.
bool isDigit(const QString& p_text, int p_pos) {
  return p_pos < p_text.size() && p_text.at(p_pos) >= QLatin1Char('0') &&
         p_text.at(p_pos) <= QLatin1Char('9');
}

bool twoDigits(const QString& p_text, int p_pos, int* p_value) {
  if (!isDigit(p_text, p_pos) || !isDigit(p_text, p_pos + 1))
    return false;
  *p_value = (p_text.at(p_pos).unicode() - '0') * 10 + (p_text.at(p_pos + 1).unicode() - '0');
  return true;
}

}  // namespace

bool parsePdfDate(const QString& p_text, QDateTime& p_output) {
  p_output = QDateTime();
  // QDate has no year 0, so this value is invalid and is what the early returns leave behind.
  p_output = QDateTime(QDate(0, 1, 1), QTime(0, 0, 0));

  int pos = p_text.startsWith(QLatin1String("D:"), Qt::CaseInsensitive) ? 2 : 0;
  if (p_text.size() < pos + 4)
    return false;
  int year = 0;
  for (int i = 0; i < 4; ++i) {
    if (!isDigit(p_text, pos + i))
      return false;
    year = year * 10 + (p_text.at(pos + i).unicode() - '0');
  }
  pos += 4;

  // Month, day, hour, minute, second: each read while two digits are there.
  int fields[5] = {1, 1, 0, 0, 0};
  static const int kMin[5] = {1, 1, 0, 0, 0};
  static const int kMax[5] = {12, 31, 23, 59, 59};
  for (int i = 0; i < 5; ++i) {
    int value = 0;
    // In "D:2024031" the month is 3 and the lone 1 ends the loop, so the day stays 1.
    if (!twoDigits(p_text, pos, &value))
      break;
    if (value < kMin[i] || value > kMax[i])
      return false;
    fields[i] = value;
    pos += 2;
  }

  bool hasZone = false;
  int offsetSeconds = 0;
  if (pos < p_text.size()) {
    const QChar c = p_text.at(pos);
    int sign = 0;
    if (c == QLatin1Char('-'))
      sign = -1;
    else if (c == QLatin1Char('+'))
      sign = 1;
    hasZone = sign != 0 || c == QLatin1Char('Z');
    if (hasZone) {
      ++pos;
      int hours = 0;
      const bool zulu = pos < p_text.size() && p_text.at(pos) == QLatin1Char('Z');
      if (!zulu && twoDigits(p_text, pos, &hours)) {
        pos += 2;
        int minutes = 0;
        if (pos < p_text.size() && p_text.at(pos) == QLatin1Char('\'') &&
            twoDigits(p_text, pos + 1, &minutes)) {
          if (minutes > 59)
            return false;
        } else {
          minutes = 0;
        }
        // +05'30' gives (5 * 60 + 30) * 60 = 19800 seconds; Z alone leaves 0.
        offsetSeconds = sign * (hours * 60 + minutes) * 60;
      }
    }
  }

  const QDate date(year, fields[0], fields[1]);
  const QTime time(fields[2], fields[3], fields[4], 0);
  if (hasZone)
    p_output = QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds);
  else
    p_output = QDateTime(date, time, Qt::LocalTime);
  // The loop checks each field alone, so 31 February gets this far and is rejected by QDate.
  return p_output.isValid();
}

QString formatPdfDate(const QDateTime& p_dateTime, bool p_alwaysZone) {
  const QString stamp = p_dateTime.toString(QStringLiteral("yyyyMMddhhmmss"));
  if (stamp.isEmpty() || stamp.startsWith(QLatin1Char('-')))
    return QString();
  QString zone;
  if (p_alwaysZone || p_dateTime.timeSpec() != Qt::LocalTime) {
    const int offset = p_dateTime.offsetFromUtc();
    const char sign = offset == 0 ? 'Z' : (offset < 0 ? '-' : '+');
    // Without abs() the parts would carry signs of their own: -19800 seconds gives 330 minutes and
    // so -05'30'.
    const int minutes = std::abs(offset) / 60;
    zone = QString::asprintf("%c%02d'%02d'", sign, minutes / 60, minutes % 60);
  }
  return QStringLiteral("D:") + stamp + zone;
}
