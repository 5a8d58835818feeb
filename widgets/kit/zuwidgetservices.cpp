#include "widgets/kit/zuwidgetservices.h"

#include "services/zukithooks.h"
#include "services/zuwaitwatch.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QWidget>

#include <memory>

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

// The picture of an SVG file, read when it is first drawn or measured (not when the icon is
// made: most icons of a window wait in menus and tabs that never show at start-up), and kept
// with its drawn pixmaps, one per size, mode and state. Copies of the icon share it.
struct SvgPicture {
  explicit SvgPicture(const QString& p_path) : path(p_path) {}
  QSvgRenderer* renderer() {
    if (!read) {
      read = true;
      svg.load(path);
    }
    return &svg;
  }
  QString path;
  bool read = false;
  QSvgRenderer svg;
  QHash<quint64, QPixmap> pixmaps;
};

// Draws as the SVG icons of Qt's image plugin do: the picture's own size fitted into the
// asked one keeping its proportions, the style's pixmap of the mode (disabled, selected).
class SvgFileIconEngine : public QIconEngine {
 public:
  explicit SvgFileIconEngine(std::shared_ptr<SvgPicture> p_picture)
      : m_picture(std::move(p_picture)) {}

  void paint(QPainter* p_painter,
             const QRect& p_rect,
             QIcon::Mode p_mode,
             QIcon::State p_state) override {
    QSize size = p_rect.size();
    if (p_painter->device())
      size *= p_painter->device()->devicePixelRatioF();
    p_painter->drawPixmap(p_rect, pixmap(size, p_mode, p_state));
  }

  QSize actualSize(const QSize& p_size, QIcon::Mode, QIcon::State) override {
    QSvgRenderer* renderer = m_picture->renderer();
    if (!renderer->isValid())
      return QSize();
    QSize size = renderer->defaultSize();
    if (!size.isNull())
      size.scale(p_size, Qt::KeepAspectRatio);
    return size.isEmpty() ? QSize() : size;
  }

  QPixmap pixmap(const QSize& p_size, QIcon::Mode p_mode, QIcon::State p_state) override {
    const quint64 key = (quint64(quint32(p_size.width())) << 32) |
                        (quint64(quint16(p_size.height())) << 16) | (quint64(p_mode) << 8) |
                        quint64(p_state);
    auto found = m_picture->pixmaps.constFind(key);
    if (found != m_picture->pixmaps.constEnd())
      return *found;
    const QSize size = actualSize(p_size, p_mode, p_state);
    if (size.isEmpty())
      return QPixmap();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(0x00000000);
    QPainter painter(&image);
    m_picture->renderer()->render(&painter);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(image);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QStyleOption option;
      option.palette = QApplication::palette();
      const QPixmap generated = QApplication::style()->generatedIconPixmap(p_mode, pixmap, &option);
      if (!generated.isNull())
        pixmap = generated;
    }
    m_picture->pixmaps.insert(key, pixmap);
    return pixmap;
  }

  QIconEngine* clone() const override { return new SvgFileIconEngine(m_picture); }
  QString key() const override { return QStringLiteral("svg"); }

 private:
  std::shared_ptr<SvgPicture> m_picture;
};

// Builds its icon at the first question that needs its pictures and hands every question on.
class DeferredIconEngine : public QIconEngine {
 public:
  struct Shared {
    std::function<QIcon()> make;
    bool isNull = false;
    bool made = false;
    QIcon icon;
    const QIcon& get() {
      if (!made) {
        made = true;
        icon = make();
        make = nullptr;
      }
      return icon;
    }
  };

  explicit DeferredIconEngine(std::shared_ptr<Shared> p_shared) : m_shared(std::move(p_shared)) {}

  void paint(QPainter* p_painter,
             const QRect& p_rect,
             QIcon::Mode p_mode,
             QIcon::State p_state) override {
    m_shared->get().paint(p_painter, p_rect, Qt::AlignCenter, p_mode, p_state);
  }
  QSize actualSize(const QSize& p_size, QIcon::Mode p_mode, QIcon::State p_state) override {
    return m_shared->get().actualSize(p_size, p_mode, p_state);
  }
  QPixmap pixmap(const QSize& p_size, QIcon::Mode p_mode, QIcon::State p_state) override {
    return m_shared->get().pixmap(p_size, p_mode, p_state);
  }
  QList<QSize> availableSizes(QIcon::Mode p_mode, QIcon::State p_state) const override {
    return m_shared->get().availableSizes(p_mode, p_state);
  }
  QIconEngine* clone() const override { return new DeferredIconEngine(m_shared); }
  void virtual_hook(int p_id, void* p_data) override {
    if (p_id == QIconEngine::IsNullHook) {
      *static_cast<bool*>(p_data) = m_shared->made ? m_shared->icon.isNull() : m_shared->isNull;
      return;
    }
    QIconEngine::virtual_hook(p_id, p_data);
  }

 private:
  std::shared_ptr<Shared> m_shared;
};

// Drops the polish requests of widgets that are hidden when they arrive; Qt polishes every
// widget again before it shows.
class HiddenWidgetPolishFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* p_watched, QEvent* p_event) override {
    return p_event->type() == QEvent::PolishRequest && p_watched->isWidgetType() &&
           !static_cast<QWidget*>(p_watched)->isVisible();
  }
};

bool isSvgPath(const QString& p_path) {
  return p_path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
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
  // many buttons and menus show it; an SVG is read when it is first drawn.
  // Kept to the end of the process: icons must not be destroyed after the application object.
  static auto* s_icons = new QHash<QString, QIcon>;
  auto found = s_icons->constFind(p_path);
  if (found != s_icons->constEnd())
    return *found;
  const QIcon icon = isSvgPath(p_path)
                         ? QIcon(new SvgFileIconEngine(std::make_shared<SvgPicture>(p_path)))
                         : QIcon(p_path);
  s_icons->insert(p_path, icon);
  return icon;
}

void ZuWidgetServices::polishHiddenWidgetsWhenShown() {
  QCoreApplication* application = QCoreApplication::instance();
  const QString name = QStringLiteral("zuHiddenWidgetPolishFilter");
  if (!application || application->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
    return;
  auto* filter = new HiddenWidgetPolishFilter(application);
  filter->setObjectName(name);
  application->installEventFilter(filter);
}

QIcon ZuWidgetServices::deferredIcon(std::function<QIcon()> p_make, bool p_isNull) {
  auto shared = std::make_shared<DeferredIconEngine::Shared>();
  shared->make = std::move(p_make);
  shared->isNull = p_isNull;
  return QIcon(new DeferredIconEngine(std::move(shared)));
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

std::shared_ptr<void> ZuWidgetServices::makeNestedLoopGuard(const char* p_file, int p_line) {
  ZuWaitWatch::beforeNestedLoop(p_file, p_line);
  if (services().nestedLoopGuardFactory)
    return services().nestedLoopGuardFactory();
  return nullptr;
}

void ZuWidgetServices::ensureResources() {
  static const bool s_done = (initWidgetResources(), true);
  Q_UNUSED(s_done);
}
