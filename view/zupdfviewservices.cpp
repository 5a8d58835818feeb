/*
 * Passes settings calls on to the application's store and keeps the screen scale in one file-wide
 * value.
 */
#include "view/zupdfviewservices.h"

#include <QGuiApplication>
#include <QScreen>

#include "services/zusettings.h"

namespace {
double g_pixelsPerPoint = 0.0;
}  // namespace

void ZuPDFViewServices::setSettings(ZuSettings* p_settings) {
  ZuSettings::setApplication(p_settings);
}

ZuSettings* ZuPDFViewServices::settings() {
  return ZuSettings::application();
}

QVariant ZuPDFViewServices::setting(const QString& p_key) {
  return settings()->value(p_key);
}

double ZuPDFViewServices::pixelsPerPoint() {
  // Zero or less means not read yet.
  if (g_pixelsPerPoint <= 0.0) {
    double dpi = 96.0;
    if (QScreen* screen = QGuiApplication::primaryScreen())
      dpi = screen->physicalDotsPerInch();
    // 96 dpi gives 96 / 72 = 1.33; 30 dpi counts as 72 and gives 1.0.
    g_pixelsPerPoint = qBound(72.0, dpi, 500.0) / 72.0;
  }
  return g_pixelsPerPoint;
}

void ZuPDFViewServices::setPixelsPerPoint(double p_pixelsPerPoint) {
  g_pixelsPerPoint = p_pixelsPerPoint;
}
