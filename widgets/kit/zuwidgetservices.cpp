#include "widgets/kit/zuwidgetservices.h"

#include "commands/kit/ZuKitHooks.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMap>
#include <QRegularExpression>

static void initWidgetResources() {
  Q_INIT_RESOURCE(widgets);
}

namespace {

struct Services {
  ZuWidgetServices::StyleSheetLoader styleSheetLoader;
  ZuWidgetServices::IconLoader iconLoader;
  ZuWidgetServices::ApplicationIconProvider applicationIconProvider;
  ZuWidgetServices::TextShortener textShortener;
  ZuWidgetServices::NestedLoopGuardFactory nestedLoopGuardFactory;
};

Services& services() {
  static Services s_services;
  return s_services;
}

}  // namespace

void ZuWidgetServices::setStyleSheetLoader(StyleSheetLoader p_loader) {
  services().styleSheetLoader = std::move(p_loader);
}

void ZuWidgetServices::setIconLoader(IconLoader p_loader) {
  services().iconLoader = std::move(p_loader);
}

void ZuWidgetServices::setApplicationIconProvider(ApplicationIconProvider p_provider) {
  services().applicationIconProvider = std::move(p_provider);
}

void ZuWidgetServices::setTextShortener(TextShortener p_shortener) {
  services().textShortener = std::move(p_shortener);
}

void ZuWidgetServices::setNestedLoopGuardFactory(NestedLoopGuardFactory p_factory) {
  services().nestedLoopGuardFactory = std::move(p_factory);
}

QString ZuWidgetServices::styleSheet(const QString& p_path) {
  ensureResources();
  if (services().styleSheetLoader)
    return services().styleSheetLoader(p_path);
  return ZuKitHooks::styleSheet(p_path);
}

QIcon ZuWidgetServices::loadIcon(const QString& p_path) {
  ensureResources();
  if (services().iconLoader)
    return services().iconLoader(p_path);
  return p_path.isEmpty() ? QIcon() : QIcon(p_path);
}

QIcon ZuWidgetServices::applicationFileIcon() {
  if (services().applicationIconProvider)
    return services().applicationIconProvider();
  return QFileIconProvider().icon(QFileInfo(QCoreApplication::applicationFilePath()));
}

QString ZuWidgetServices::shortenTextToWidth(int p_width,
                                             const QFont& p_font,
                                             const QString& p_middle,
                                             const QString& p_prefix,
                                             const QString& p_suffix,
                                             int p_mode,
                                             bool* p_shortened) {
  if (services().textShortener)
    return services().textShortener(p_width, p_font, p_middle, p_prefix, p_suffix, p_mode,
                                    p_shortened);
  return ZuKitHooks::shortenTextToWidth(p_width, p_font, p_middle, p_prefix, p_suffix, p_mode,
                                        p_shortened);
}

std::shared_ptr<void> ZuWidgetServices::makeNestedLoopGuard() {
  if (services().nestedLoopGuardFactory)
    return services().nestedLoopGuardFactory();
  return nullptr;
}

void ZuWidgetServices::ensureResources() {
  static const bool s_done = (initWidgetResources(), true);
  Q_UNUSED(s_done);
}


