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

class ZuPDFPrintCopies;
class ZuPDFPrintSettings;

// The system's printer dialog can set copies, their order and a page set on the printer; the
// print job lays these out itself, so the print service must not apply them a second time.
// Before the dialog: the printer shows the record's copies and order.
void offerPrintChoicesToPrinter(QPrinter* p_printer,
                                const ZuPDFPrintSettings& p_settings,
                                const ZuPDFPrintCopies* p_copies);
// After the dialog: what it set goes into the settings and the copy record (either may be
// null), the page set it shows included, and the printer is set back to one copy in page
// order over every page.
void takePrintChoicesFromPrinter(QPrinter* p_printer,
                                 ZuPDFPrintSettings* p_settings,
                                 ZuPDFPrintCopies* p_copies);
// Sets the printer to one copy in page order over every page, dropping what it had.
void resetPrinterCopies(QPrinter* p_printer);
