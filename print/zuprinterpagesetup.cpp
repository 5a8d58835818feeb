/*
 * Readies a QPrinter for a job that lays out pages, copies and order itself, and carries those
 * choices to and from the system's printer dialog. The offer fills the printer before the dialog;
 * the take reads it back afterwards and ends with the reset, so the print service has nothing left
 * to repeat. The page set travels in the CUPS option list, which the take reads and the reset
 * strips. The unit conversion stands apart and touches no printer.
 */
#include "print/zuprinterpagesetup.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include "model/zupdfprintcopies.h"
#include "print/zupdfprintsettings.h"
#include "services/zumeasureunit.h"

namespace {
// The print engine property that holds the options a CUPS job is sent with, as a list of
// name and value in turn; the system's printer dialog writes "page-set" into it.
const QPrintEngine::PrintEnginePropertyKey CupsOptionsKey =
    QPrintEngine::PrintEnginePropertyKey(0xfe00);
const QString PageSetOption = QStringLiteral("page-set");

// Gives an empty list for a printer without an engine. resetPrinterCopies relies on this: both its
// lists are then empty, so it never reaches the missing engine.
QStringList cupsOptions(QPrinter* p_printer) {
  return p_printer->printEngine()
             ? p_printer->printEngine()->property(CupsOptionsKey).toStringList()
             : QStringList();
}

// Source units in the numbering ZuMeasureUnit::convert takes; they must stay in step with the
// numbers callers pass as the target unit.
constexpr int Millimetre = 2;
constexpr int Inch = 3;
constexpr int Point = 4;
constexpr int Pica = 5;
}  // namespace

void prepareFullPagePrinter(QPrinter* p_printer) {
  if (!p_printer)
    return;
  QPageLayout layout = p_printer->pageLayout();
  // The mode comes before the margins: in standard mode QPageLayout refuses margins below the
  // printer's minimum, so zero might not take.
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
      // A Didot point is 0.375 mm and a cicero twelve of them, 4.5 mm, so both go through
      // millimetres: 10 Didot become 3.75 mm, 2 cicero 9 mm.
      return ZuMeasureUnit::convert(p_value * 0.375, Millimetre, p_measureUnit);
    case QPageLayout::Cicero:
      return ZuMeasureUnit::convert(p_value * 4.5, Millimetre, p_measureUnit);
    default:
      return p_value;
  }
}

void offerPrintChoicesToPrinter(QPrinter* p_printer,
                                const ZuPDFPrintSettings& p_settings,
                                const ZuPDFPrintCopies* p_copies) {
  if (!p_printer)
    return;
  p_printer->setCopyCount(p_copies ? p_copies->count() : 1);
  p_printer->setCollateCopies(!p_settings.copiesInterleaved());
  p_printer->setPageOrder(p_settings.pageOrderReversed() ? QPrinter::LastPageFirst
                                                         : QPrinter::FirstPageFirst);
}

void takePrintChoicesFromPrinter(QPrinter* p_printer,
                                 ZuPDFPrintSettings* p_settings,
                                 ZuPDFPrintCopies* p_copies) {
  if (!p_printer)
    return;
  if (p_copies)
    p_copies->setCount(p_printer->copyCount());
  if (p_settings) {
    p_settings->setPageOrderReversed(p_printer->pageOrder() == QPrinter::LastPageFirst);
    // The dialog gives the page set it shows; its "all pages" sets none.
    const QStringList options = cupsOptions(p_printer);
    // Stays in force when the list has no page set or one that is neither odd nor even; a later
    // odd or even entry replaces an earlier one.
    int subset = ZuPDFPrintSettings::EveryPage;
    for (int i = 0; i + 1 < options.size(); i += 2) {
      if (options[i] != PageSetOption)
        continue;
      // The service's odd and even count sheets from 1.
      if (options[i + 1] == QLatin1String("odd"))
        subset = ZuPDFPrintSettings::OddPages;
      else if (options[i + 1] == QLatin1String("even"))
        subset = ZuPDFPrintSettings::EvenPages;
    }
    p_settings->setPageSubset(subset);
  }
  // Comes last, since it wipes the count, order and page set read above.
  resetPrinterCopies(p_printer);
}

void resetPrinterCopies(QPrinter* p_printer) {
  if (!p_printer)
    return;
  p_printer->setCopyCount(1);
  p_printer->setCollateCopies(true);
  p_printer->setPageOrder(QPrinter::FirstPageFirst);
  const QStringList options = cupsOptions(p_printer);
  QStringList kept;
  for (int i = 0; i + 1 < options.size(); i += 2) {
    if (options[i] != PageSetOption)
      kept << options[i] << options[i + 1];
  }
  // Written back only when something was dropped: "page-set", "odd", "sides", "one-sided" shrinks
  // from four entries to two.
  if (kept.size() != options.size())
    p_printer->printEngine()->setProperty(CupsOptionsKey, kept);
}
