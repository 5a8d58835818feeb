/*
 * Creates progress windows through a replaceable process-wide factory, with a plain dialog as the
 * fallback. The dialog never closes itself on a user's request: it hands the wish to the callback,
 * and the caller decides when the window goes.
 */
#include "services/zuprogresswindowfactory.h"

#include <QCloseEvent>
#include <QDialog>
#include <QVBoxLayout>

namespace {

// A plain dialog with the window system's title bar, holding the content widget.
class ZuPlainProgressWindow : public QDialog {
 public:
  ZuPlainProgressWindow(const ZuProgressWindowOptions& p_options)
      : QDialog(p_options.parent), m_onCloseRequested(p_options.onCloseRequested) {
    // CustomizeWindowHint turns off the default title bar buttons, so the close button appears
    // only when asked for.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (p_options.closeButtonVisible)
      flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(p_options.title);
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window follows its content's size hint and can't be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (p_options.content)
      layout->addWidget(p_options.content);
  }

 protected:
  void closeEvent(QCloseEvent* p_event) override {
    p_event->ignore();
    if (m_onCloseRequested)
      m_onCloseRequested();
  }
  // Escape arrives here; QDialog's own reject would hide the window.
  void reject() override {
    if (m_onCloseRequested)
      m_onCloseRequested();
  }

 private:
  std::function<void()> m_onCloseRequested;
};

ZuProgressWindowFactory& factory() {
  static ZuProgressWindowFactory s_factory;
  return s_factory;
}

}  // namespace

namespace ZuProgressWindow {

QWidget* createTitled(const ZuProgressWindowOptions& p_options) {
  if (factory())
    return factory()(p_options);
  return new ZuPlainProgressWindow(p_options);
}

void setFactory(const ZuProgressWindowFactory& p_factory) {
  factory() = p_factory;
}

}  // namespace ZuProgressWindow
