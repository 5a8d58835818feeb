// PDF date strings ("D:YYYYMMDDHHmmSSOHH'mm'") to and from QDateTime. Pure functions, safe
// on any thread.

#pragma once

#include <QDateTime>
#include <QString>

// Parses a PDF date. Fields after the year may be left out from any point on; a field
// that is read must be in range. Without a zone the date is local time. Returns whether
// |p_output| holds a valid date-time; on failure it holds an invalid one.
bool parsePdfDate(const QString& p_text, QDateTime& p_output);

// "D:" and the date-time as yyyyMMddhhmmss, followed by the zone (Z00'00', +hh'mm' or
// -hh'mm') when |p_alwaysZone| is set or the date-time is not in local time. Empty for an
// invalid date-time or a negative year.
QString formatPdfDate(const QDateTime& p_dateTime, bool p_alwaysZone);
