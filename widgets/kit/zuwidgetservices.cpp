#include "widgets/kit/zuwidgetservices.h"

#include "services/zukithooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

static void initWidgetResources() {
  Q_INIT_RESOURCE(widgets);
  Q_INIT_RESOURCE(images);
}

namespace {

struct Services {
  ZuWidgetServices::IconLoader iconLoader;
  ZuWidgetServices::ApplicationIconProvider applicationIconProvider;
  ZuWidgetServices::NestedLoopGuardFactory nestedLoopGuardFactory;
};

Services& services() {
  static Services s_services;
  return s_services;
}

}  // namespace

void ZuWidgetServices::setIconLoader(IconLoader p_loader) {
  services().iconLoader = std::move(p_loader);
}

void ZuWidgetServices::setApplicationIconProvider(ApplicationIconProvider p_provider) {
  services().applicationIconProvider = std::move(p_provider);
}

void ZuWidgetServices::setNestedLoopGuardFactory(NestedLoopGuardFactory p_factory) {
  services().nestedLoopGuardFactory = std::move(p_factory);
}

QString ZuWidgetServices::styleSheet(const QString& p_path) {
  ensureResources();
  return ZuKitHooks::styleSheet(p_path);
}

QIcon ZuWidgetServices::loadIcon(const QString& p_path) {
  ensureResources();
  if (services().iconLoader)
    return services().iconLoader(p_path);
  if (p_path.isEmpty())
    return QIcon();
  // One icon per file: copies share it, so a picture is read and drawn once per size however
  // many buttons and menus show it (an SVG is parsed when its icon is made and when it is drawn).
  // Kept to the end of the process: icons must not be destroyed after the application object.
  static auto* s_icons = new QHash<QString, QIcon>;
  auto found = s_icons->constFind(p_path);
  if (found != s_icons->constEnd())
    return *found;
  const QIcon icon(p_path);
  s_icons->insert(p_path, icon);
  return icon;
}

QIcon ZuWidgetServices::applicationFileIcon() {
  if (services().applicationIconProvider)
    return services().applicationIconProvider();
  // A Linux desktop shows a program by the icon its desktop entry names, from the icon theme;
  // the program carries its own, since the file icon of an executable is a generic one.
  ensureResources();
  if (!QApplication::windowIcon().isNull())
    return QApplication::windowIcon();
  return QIcon::fromTheme(QStringLiteral("pdfquillmark2"),
                          QIcon(QStringLiteral(":/img/app/program.svg")));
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


