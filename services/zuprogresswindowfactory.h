#pragma once

#include <QString>

#include <functional>

class QWidget;

// Makes the titled window a progress window lives in. The window chrome installs its own
// factory; until then a plain dialog stands in.
struct ZuProgressWindowOptions {
  QWidget* parent = nullptr;  // the top-level window the progress belongs to
  QString title;
  QWidget* content = nullptr;  // becomes the window's central widget
  bool closeButtonVisible = false;
  // Called when the user asks the window to close; the window stays open.
  std::function<void()> onCloseRequested;
};

using ZuProgressWindowFactory = std::function<QWidget*(const ZuProgressWindowOptions&)>;

namespace ZuProgressWindow {

// Returns the window made from p_options, not yet shown, not resizeable, window-modal.
QWidget* createTitled(const ZuProgressWindowOptions& p_options);
// Replaces the factory; an empty one brings back the plain dialog.
void setFactory(const ZuProgressWindowFactory& p_factory);

}  // namespace ZuProgressWindow
