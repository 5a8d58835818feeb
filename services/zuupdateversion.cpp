/*
 * Turns version texts into four numbers and orders two versions by the first number that differs.
 */
#include "services/zuupdateversion.h"

#include <QStringList>

// parse() reads this text as 2, 10, 8 and a build of 0.
QString ZuUpdateVersion::currentText() {
  return QStringLiteral("2.10.008");
}

std::optional<ZuUpdateVersion> ZuUpdateVersion::parse(const QString& p_text) {
  ZuUpdateVersion version;
  if (p_text == QLatin1String("any")) {
    version.any = true;
    return version;
  }
  const QStringList parts = p_text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
  int* fields[4] = {&version.major, &version.minor, &version.patch, &version.build};
  for (int i = 0; i < parts.size() && i < 4; ++i) {
    QString part = parts.at(i).trimmed();
    int zeros = 0;
    while (zeros < part.size() && part.at(zeros) == QLatin1Char('0'))
      ++zeros;
    part.remove(0, zeros);
    if (part.isEmpty()) {
      *fields[i] = 0;
      continue;
    }
    bool ok = false;
    // Only plain digits pass, so a sign or a suffix such as "8b" makes the whole text invalid.
    for (const QChar c : part) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
    }
    *fields[i] = part.toInt(&ok, 10);
    // Digits alone can still exceed the range of int, which also gives nothing.
    if (!ok)
      return std::nullopt;
  }
  return version;
}

int ZuUpdateVersion::compare(const ZuUpdateVersion& p_a, const ZuUpdateVersion& p_b) {
  if (p_a.any || p_b.any)
    return 0;
  const int a[4] = {p_a.major, p_a.minor, p_a.patch, p_a.build};
  const int b[4] = {p_b.major, p_b.minor, p_b.patch, p_b.build};
  // Numbers are compared, not text, so 2.10 is newer than 2.9.
  for (int i = 0; i < 4; ++i) {
    if (a[i] != b[i])
      return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}
