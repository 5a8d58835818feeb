// The program's locale for numbers (QLocale's default) in the tests.
#pragma once

#include <QLocale>

// The tests' mains run every test under the German locale: numbers are shown and read with a
// decimal comma, as a German user's program does. A test of another locale sets its own with
// ZuTestLocale.
inline void useTestLocale() {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// The locale set for one scope, and the one before put back after.
class ZuTestLocale {
 public:
  explicit ZuTestLocale(const QLocale& p_locale) { QLocale::setDefault(p_locale); }
  ~ZuTestLocale() { QLocale::setDefault(m_saved); }
  ZuTestLocale(const ZuTestLocale&) = delete;
  ZuTestLocale& operator=(const ZuTestLocale&) = delete;

  static QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }
  static QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }

 private:
  QLocale m_saved;
};
