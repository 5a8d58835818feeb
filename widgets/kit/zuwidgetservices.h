#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

#include <functional>
#include <memory>

// The few services of the application shell and the document model that the window chrome and
// the message boxes use. The application installs its own implementations at start-up; until it
// does, small built-in fallbacks keep the widgets usable (tests, the scanning helper).
class ZuWidgetServices {
 public:
  // Icon of a resource path (the shared icon loader).
  using IconLoader = std::function<QIcon(const QString& p_path)>;
  // The icon the system shows for the program's own executable file.
  using ApplicationIconProvider = std::function<QIcon()>;
  // Made before a message box waits in its nested event loop and released when it returns.
  // The document model's factory takes its render guard first and its JavaScript pump guard
  // second and releases them in reverse order. May return null.
  using NestedLoopGuardFactory = std::function<std::shared_ptr<void>()>;

  static void setIconLoader(IconLoader p_loader);
  static void setApplicationIconProvider(ApplicationIconProvider p_provider);
  static void setNestedLoopGuardFactory(NestedLoopGuardFactory p_factory);

  // Style sheet text of a resource with includes and variables resolved (the kit hooks'
  // preprocessor), after the widgets' resources are registered.
  static QString styleSheet(const QString& p_path);
  static QIcon loadIcon(const QString& p_path);
  // An icon that p_make builds when it is first drawn, measured or asked for its sizes; until
  // then nothing is drawn. p_isNull is what the icon's isNull() answers meanwhile.
  static QIcon deferredIcon(std::function<QIcon()> p_make, bool p_isNull);
  static QIcon applicationFileIcon();
  // Where the loop begins is named by the lock-and-wait check of the document model.
  static std::shared_ptr<void> makeNestedLoopGuard(const char* p_file = __builtin_FILE(),
                                                   int p_line = __builtin_LINE());

  // Registers the images and style sheets of the widgets (needed once the library is static).
  static void ensureResources();

  // From now on a widget that is still hidden when Qt's polish request for it arrives is
  // polished when it first shows (or when its parent is polished, or it is measured or grabbed)
  // instead: a window makes many widgets that wait in hidden tabs, menus and side panels, and
  // styling them all would hold up the first paint. Installed once per application object.
  static void polishHiddenWidgetsWhenShown();
};
