#pragma once

#include <QFont>
#include <QString>

class QAction;

// Shared GUI helpers that the small widgets use and the application shell provides (rich
// tool tips, text shortening, style-sheet preprocessing). The shell installs its own
// functions at start-up; until then plain built-in ones serve.
class ZuKitHooks {
 public:
  using ActionToolTipFunction = void (*)(QAction* p_action, const QString& p_title);
  using ShortenTextFunction = QString (*)(int p_width,
                                          const QFont& p_font,
                                          const QString& p_middle,
                                          const QString& p_prefix,
                                          const QString& p_suffix,
                                          int p_mode,
                                          bool* p_shortened);
  // The style sheet of a resource with includes and variables resolved.
  using StyleSheetFunction = QString (*)(const QString& p_resourcePath);

  static void setActionToolTipFunction(ActionToolTipFunction p_function);
  static void setShortenTextFunction(ShortenTextFunction p_function);
  static void setStyleSheetFunction(StyleSheetFunction p_function);

  static void setActionToolTip(QAction* p_action, const QString& p_title);
  static QString shortenTextToWidth(int p_width,
                                    const QFont& p_font,
                                    const QString& p_middle,
                                    const QString& p_prefix,
                                    const QString& p_suffix,
                                    int p_mode,
                                    bool* p_shortened);
  static QString styleSheet(const QString& p_resourcePath);
};
