#pragma once

#include <QPageLayout>

class QPrinter;

// Puts the printer into full-page mode without margins, so that the program's own placement
// alone decides where a page lands on the sheet. Paper, orientation, resolution and colour
// mode stay as they were.
void prepareFullPagePrinter(QPrinter* p_printer);

// |p_value| in the page-layout unit |p_unit| converted into the measurement unit |p_measureUnit|
// (0 m, 1 cm, 2 mm, 3 in, 4 pt, 5 pica).
double convertPageLayoutUnit(double p_value, QPageLayout::Unit p_unit, int p_measureUnit);
