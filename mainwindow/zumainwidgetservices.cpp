/*
 * Keeps one process-wide set of replaceable functions and wraps four of them in static calls that
 * test the function before using it, because calling an empty std::function throws, and that
 * otherwise take a fallback.
 */
#include "mainwindow/zumainwidgetservices.h"

#include <QApplication>

ZuMainWidgetRibbon::~ZuMainWidgetRibbon() = default;

ZuMainWidgetServices& ZuMainWidgetServices::instance() {
  static ZuMainWidgetServices services;
  return services;
}

QVariant ZuMainWidgetServices::setting(const QString& p_key) {
  const auto& services = instance();
  return services.settingsValue ? services.settingsValue(p_key) : QVariant();
}

QStringList ZuMainWidgetServices::commandLine() {
  const auto& services = instance();
  return services.rawCommandLineArguments ? services.rawCommandLineArguments()
                                          : QCoreApplication::arguments();
}

void ZuMainWidgetServices::sound(int p_index) {
  const auto& services = instance();
  if (services.playSound)
    services.playSound(p_index);
  else
    QApplication::beep();
}

bool ZuMainWidgetServices::available(int p_id) {
  // Bound by reference so that the std::function is not copied on each query.
  const auto& check = instance().isCommandAvailable;
  return !check || check(p_id);
}
