#include <gtest/gtest.h>

#include "services/zumeasureunit.h"

using namespace ZuMeasureUnit;

TEST(MeasureUnit, NamesAndExtendedNames) {
  EXPECT_EQ(unitNames, (QStringList{"m", "cm", "mm", "in", "pt", "pica"}));
  for (int unit = 0; unit < UnitCount; ++unit) {
    EXPECT_EQ(name(unit), unitNames.at(unit));
    EXPECT_EQ(extendedUnitNames.at(extendedUnitIndex[unit]), unitNames.at(unit));
  }
  EXPECT_EQ(extendedUnitNames.size(), 10);
}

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
