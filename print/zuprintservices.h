#pragma once

#include <QSharedPointer>

class QPrinter;
class ZuSettings;

// What printing keeps for the whole run of the program: the printer of the last successful
// print, which the next print dialog starts with; and the settings store the print keys live
// in (the program's own store, ZuSettings::application()). Both live in the program, not in the
// printing module (zuprintmodule.h): the module reads and sets the program's own.
namespace ZuPrintServices {

ZuSettings* settings();
void setSettings(ZuSettings* p_settings);

// Null before the first successful print of this run.
QSharedPointer<QPrinter> lastPrinter();
void setLastPrinter(const QSharedPointer<QPrinter>& p_printer);

}  // namespace ZuPrintServices
