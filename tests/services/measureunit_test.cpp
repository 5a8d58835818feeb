/*
 * Checks the unit table, the conversion between units, and the reading and showing of numbers
 * under different locales. Units are passed around as indexes into unitNames, from 0 for m to 5
 * for pica, and parse reports -1 when it finds no valid length. Typed text goes through parse or
 * ZuGuiUtils::readShownNumber, shown text comes from ZuGuiUtils::formatShownNumber. The locale
 * tests put a ZuTestLocale in place before they call any of these.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>

#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "tests/common/testlocale.h"

using namespace ZuMeasureUnit;

TEST(MeasureUnit, NamesAndExtendedNames) {
  EXPECT_EQ(unitNames, (QStringList{"m", "cm", "mm", "in", "pt", "pica"}));
  for (int unit = 0; unit < UnitCount; ++unit) {
    EXPECT_EQ(name(unit), unitNames.at(unit));
    // The index leads from a unit to its place in the longer list of names, where the same name
    // must stand.
    EXPECT_EQ(extendedUnitNames.at(extendedUnitIndex[unit]), unitNames.at(unit));
  }
  EXPECT_EQ(extendedUnitNames.size(), 10);
}

// Compared with ==, not within a tolerance: the result must be the value times one stored factor.
// A detour through a third unit could round differently in the last digit and fail here.
TEST(MeasureUnit, ConversionsUseTheStoredFactorsExactly) {
  struct Case {
    double value;
    int from;
    int to;
    double expected;
  };
  const Case cases[] = {
      {1.0, 4, 2, 0.35277777777777775},  // 1 pt in mm
      {3.0, 5, 4, 36.0},                 // 3 pica in pt
      {2.54, 1, 3, 2.54 * 0.39370078740157477},
      {1.0, 3, 4, 72.0},
      {72.0, 4, 3, 72.0 * 0.013888888888888888},
      {1.0, 0, 4, 2834.645669291339},
      {12.5, 2, 2, 12.5},
      {-2.0, 3, 1, -5.08},
      {0.0, 5, 0, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(convert(c.value, c.from, c.to), c.expected) << c.from << " -> " << c.to;
  for (int from = 0; from < UnitCount; ++from) {
    EXPECT_EQ(factors[from][from], 1.0);
    // Each factor is rounded on its own, so a pair of opposite factors multiplies to 1 only within
    // a tolerance. The diagonal above must be exactly 1, which leaves a value unchanged when its
    // unit stays the same.
    for (int to = 0; to < UnitCount; ++to)
      EXPECT_NEAR(factors[from][to] * factors[to][from], 1.0, 1e-12);
  }
}

TEST(MeasureUnit, ParsesTypedLengths) {
  struct Case {
    const char* text;
    double value;
    int unit;
  };
  // Case and outer spaces don't matter, but a space inside the number or the unit does. "5 c m"
  // ends in a unit, m, yet "5 c" is no number. A rejected text gives the value 0 along with unit
  // -1, so the unit is what callers have to test.
  const Case cases[] = {
      {"2,5 cm", 2.5, 1},
      {"2,54cm", 2.54, 1},
      {"10pt", 10.0, 4},
      {"10 PT", 10.0, 4},
      {"  5mm  ", 5.0, 2},  // mm, not m
      {"5 CM", 5.0, 1},
      {"3 pica", 3.0, 5},
      {"3PICA", 3.0, 5},
      {"1.5 in", 1.5, 3},
      {"-0,25 m", -0.25, 0},
      {"1e2 mm", 100.0, 2},
      {".5in", 0.5, 3},
      // rejected
      {"1.000,5 mm", 0.0, -1},  // two decimal points after the comma became one
      {"cm", 0.0, -1},
      {"12", 0.0, -1},
      {"", 0.0, -1},
      {"abc cm", 0.0, -1},
      {"5 furlong", 0.0, -1},
      {"5 c m", 0.0, -1},
      {"1 000 mm", 0.0, -1},
  };
  for (const Case& c : cases) {
    const ParsedValue parsed = parse(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.unit, c.unit) << c.text;
    EXPECT_EQ(parsed.value, c.value) << c.text;
  }
}

// A number as the user sees it carries the decimal separator of the program's locale; a typed
// one may use the locale's, a comma or a point, but never two of them (no group separators).
TEST(MeasureUnit, ShownAndTypedNumbersFollowTheProgramsLocale) {
  struct Case {
    QLocale locale;
    double value;
    int precision;
    const char* shown;
  };
  // The precision is a fixed number of decimals, so 2.5 keeps its zeros, but a whole number drops
  // them all: 3.0 shows as "3". A value that rounds to nothing loses its sign as well: -0.001 at
  // two decimals is "0". Thousands are never grouped.
  const Case shown[] = {
      {ZuTestLocale::german(), 2.5, 4, "2,5000"},
      {ZuTestLocale::english(), 2.5, 4, "2.5000"},
      {ZuTestLocale::german(), 0.5, 4, "0,5000"},
      {ZuTestLocale::german(), 126.875, 2, "126,88"},
      {ZuTestLocale::german(), 1000.5, 2, "1000,50"},
      {ZuTestLocale::english(), 1000.5, 2, "1000.50"},
      {ZuTestLocale::german(), 3.0, 2, "3"},
      {ZuTestLocale::german(), -0.001, 2, "0"},
  };
  for (const Case& c : shown) {
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // the calls below.
    const ZuTestLocale locale(c.locale);
    EXPECT_EQ(ZuGuiUtils::formatShownNumber(c.value, 'h', c.precision), QLatin1String(c.shown))
        << c.shown;
    // What is written into files keeps the point.
    EXPECT_FALSE(ZuGuiUtils::formatNumber(c.value, 'h', c.precision).contains(QLatin1Char(',')));
  }

  struct Typed {
    const char* text;
    bool read;
    double value;
  };
  const Typed typed[] = {{"12,5", true, 12.5},  {"12.5", true, 12.5},   {" 0,75 ", true, 0.75},
                         {",5", true, 0.5},     {"-2,25", true, -2.25}, {"1000", true, 1000},
                         {"1.000,5", false, 0}, {"1,000.5", false, 0},  {"1,2,3", false, 0},
                         {"", false, 0},        {"abc", false, 0},      {"inf", false, 0},
                         {"nan", false, 0}};
  for (const QLocale& l : {ZuTestLocale::german(), ZuTestLocale::english()}) {
    const ZuTestLocale locale(l);
    for (const Typed& t : typed) {
      // A value that no row expects, so the check below can tell that a failed read leaves the
      // caller's variable alone.
      double value = -7;
      EXPECT_EQ(ZuGuiUtils::readShownNumber(QLatin1String(t.text), &value), t.read)
          << t.text << " in " << l.name().toStdString();
      EXPECT_EQ(value, t.read ? t.value : -7) << t.text;
    }
    // The validators' separators take a comma and a point in every locale.
    const QRegularExpression number(
        QStringLiteral("^\\d*%1?\\d*$").arg(ZuGuiUtils::decimalSeparatorPattern()));
    // The "?" after the separator pattern covers one element, so the pattern must be a class or a
    // group for both texts with a separator to match.
    for (const char* text : {"12,5", "12.5", "12"})
      EXPECT_TRUE(number.match(QLatin1String(text)).hasMatch()) << text;
    EXPECT_FALSE(number.match(QStringLiteral("1.000,5")).hasMatch());
  }
  // A locale whose decimal separator is neither: its own is read and shown.
  const ZuTestLocale arabic(QLocale(QLocale::Arabic, QLocale::Egypt));
  const QChar point = QLocale().decimalPoint();
  // The separator comes from Qt's locale data, so the check is skipped where that data gives a
  // comma or a point.
  if (point != QLatin1Char(',') && point != QLatin1Char('.')) {
    double value = 0;
    EXPECT_TRUE(
        ZuGuiUtils::readShownNumber(QStringLiteral("2") + point + QStringLiteral("5"), &value));
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(ZuGuiUtils::formatShownNumber(2.5, 'h', 1), QStringLiteral("2") + point + "5");
  }
}

// Lengths typed in either locale read the same.
TEST(MeasureUnit, TypedLengthsReadTheSameInEveryLocale) {
  for (const QLocale& l : {ZuTestLocale::german(), ZuTestLocale::english()}) {
    const ZuTestLocale locale(l);
    EXPECT_EQ(parse(QStringLiteral("2,5 cm")).value, 2.5);
    EXPECT_EQ(parse(QStringLiteral("2.5 cm")).value, 2.5);
    // Rejected in the German locale too, where the point could be taken for a group separator.
    EXPECT_EQ(parse(QStringLiteral("1.000,5 mm")).unit, -1);
  }
}
