/*
 * Holds the last printer in one function-local pointer, made at first use and shared by getter and
 * setter, and forwards the settings store to ZuSettings.
 */
#include "print/zuprintservices.h"

#include "services/zusettings.h"

namespace ZuPrintServices {

namespace {
QSharedPointer<QPrinter>& kept() {
  static QSharedPointer<QPrinter> printer;
  return printer;
}
}  // namespace

ZuSettings* settings() {
  return ZuSettings::application();
}

void setSettings(ZuSettings* p_settings) {
  ZuSettings::setApplication(p_settings);
}

QSharedPointer<QPrinter> lastPrinter() {
  return kept();
}

void setLastPrinter(const QSharedPointer<QPrinter>& p_printer) {
  kept() = p_printer;
}

}  // namespace ZuPrintServices
