#pragma once

#include <QString>
#include <QVariant>

class ZuSettings;

// What the views need of the application shell: the settings store and the screen's pixels
// per PDF point. The application registers its own at start-up; until it does, a store of
// the built-in defaults and the primary screen's resolution serve (tests, benchmarks).
class ZuPDFViewServices {
 public:
  static void setSettings(ZuSettings* p_settings);
  static ZuSettings* settings();
  static QVariant setting(const QString& p_key);

  // Device pixels per point: the primary screen's physical dots per inch, clamped to
  // 72..500, divided by 72; fixed once read unless set.
  static double pixelsPerPoint();
  static void setPixelsPerPoint(double p_pixelsPerPoint);
};
