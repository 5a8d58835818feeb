#include "app/zuprogresswindowfactory.h"

#include <QCloseEvent>
#include <QDialog>
#include <QVBoxLayout>

namespace {

// A plain dialog with the window system's title bar, holding the content widget.
class ZuPlainProgressWindow : public QDialog {
 public:
  ZuPlainProgressWindow(const ZuProgressWindowSpec& p_spec)
      : QDialog(p_spec.parent), m_onCloseRequested(p_spec.onCloseRequested) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (p_spec.closeButtonVisible)
      flags |= Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setWindowTitle(p_spec.title);
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (p_spec.content)
      layout->addWidget(p_spec.content);
  }

 protected:
  void closeEvent(QCloseEvent* p_event) override {
    p_event->ignore();
    if (m_onCloseRequested)
      m_onCloseRequested();
  }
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

QWidget* createTitled(const ZuProgressWindowSpec& p_spec) {
  if (factory())
    return factory()(p_spec);
  return new ZuPlainProgressWindow(p_spec);
}

void setFactory(const ZuProgressWindowFactory& p_factory) {
  factory() = p_factory;
}

}  // namespace ZuProgressWindow
