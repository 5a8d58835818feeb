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
  // Style sheet text of a resource with includes and variables resolved.
  using StyleSheetLoader = std::function<QString(const QString& p_path)>;
  // Icon of a resource path (the shared icon loader).
  using IconLoader = std::function<QIcon(const QString& p_path)>;
  // The icon the system shows for the program's own executable file.
  using ApplicationIconProvider = std::function<QIcon()>;
  // prefix + middle + suffix fitted into p_width pixels, the middle cut with "..." when needed.
  using TextShortener = std::function<QString(int p_width,
                                              const QFont& p_font,
                                              const QString& p_middle,
                                              const QString& p_prefix,
                                              const QString& p_suffix,
                                              int p_mode,
                                              bool* p_shortened)>;
  // Made before a message box waits in its nested event loop and released when it returns.
  // The document model's factory takes its render guard first and its JavaScript pump guard
  // second and releases them in reverse order. May return null.
  using NestedLoopGuardFactory = std::function<std::shared_ptr<void>()>;

  static void setStyleSheetLoader(StyleSheetLoader p_loader);
  static void setIconLoader(IconLoader p_loader);
  static void setApplicationIconProvider(ApplicationIconProvider p_provider);
  static void setTextShortener(TextShortener p_shortener);
  static void setNestedLoopGuardFactory(NestedLoopGuardFactory p_factory);

  static QString styleSheet(const QString& p_path);
  static QIcon loadIcon(const QString& p_path);
  static QIcon applicationFileIcon();
  static QString shortenTextToWidth(int p_width,
                                    const QFont& p_font,
                                    const QString& p_middle,
                                    const QString& p_prefix,
                                    const QString& p_suffix,
                                    int p_mode,
                                    bool* p_shortened);
  static std::shared_ptr<void> makeNestedLoopGuard();

  // Registers the images and style sheets of the widgets (needed once the library is static).
  static void ensureResources();

};
