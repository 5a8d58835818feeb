#include "print/zuprintservices.h"

#include <QPointer>

#include "app/zusettings.h"
#include "widgets/window/zucustomtitlebarwindow.h"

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

void closeHostWindow(QWidget* p_widget) {
  auto* host = qobject_cast<ZuCustomTitlebarWindow*>(p_widget->window());
  if (host && host->centralWidget() == p_widget)
    host->close();
  else
    p_widget->close();
}

}  // namespace ZuPrintServices
