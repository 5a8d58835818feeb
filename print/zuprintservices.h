#pragma once

#include <QPrinter>
#include <QSharedPointer>

class ZuSettings;

// What printing keeps for the whole run of the program: the printer of the last successful
// print, which the next print dialog starts with; and the settings store the print keys live
// in (the program's own store, ZuSettings::application()).
namespace ZuPrintServices {

ZuSettings* settings();
void setSettings(ZuSettings* p_settings);

// Null before the first successful print of this run.
QSharedPointer<QPrinter> lastPrinter();
void setLastPrinter(const QSharedPointer<QPrinter>& p_printer);

}  // namespace ZuPrintServices
