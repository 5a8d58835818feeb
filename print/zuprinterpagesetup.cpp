#include "print/zuprinterpagesetup.h"

#include <QPrinter>

#include "services/zumeasureunit.h"

namespace {
constexpr int Millimetre = 2;
constexpr int Inch = 3;
constexpr int Point = 4;
constexpr int Pica = 5;
}  // namespace

void prepareFullPagePrinter(QPrinter* p_printer) {
  if (!p_printer)
    return;
  QPageLayout layout = p_printer->pageLayout();
  layout.setMode(QPageLayout::FullPageMode);
  layout.setMargins(QMarginsF(0, 0, 0, 0));
  p_printer->setPageLayout(layout);
  p_printer->setFullPage(true);
  p_printer->setPageMargins(QMarginsF(0, 0, 0, 0), layout.units());
}

double convertPageLayoutUnit(double p_value, QPageLayout::Unit p_unit, int p_measureUnit) {
  switch (p_unit) {
    case QPageLayout::Millimeter:
      return ZuMeasureUnit::convert(p_value, Millimetre, p_measureUnit);
    case QPageLayout::Point:
      return ZuMeasureUnit::convert(p_value, Point, p_measureUnit);
    case QPageLayout::Inch:
      return ZuMeasureUnit::convert(p_value, Inch, p_measureUnit);
    case QPageLayout::Pica:
      return ZuMeasureUnit::convert(p_value, Pica, p_measureUnit);
    case QPageLayout::Didot:
      return ZuMeasureUnit::convert(p_value * 0.375, Millimetre, p_measureUnit);
    case QPageLayout::Cicero:
      return ZuMeasureUnit::convert(p_value * 4.5, Millimetre, p_measureUnit);
    default:
      return p_value;
  }
}
