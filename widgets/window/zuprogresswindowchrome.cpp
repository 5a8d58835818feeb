/*
 * Registers a factory that wraps a progress window's content in a title-bar window and turns
 * closing into a callback.
 */
#include "widgets/window/zuprogresswindowchrome.h"

#include "services/zuprogresswindowfactory.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace ZuProgressWindowChrome {

void install() {
  ZuProgressWindow::setFactory([](const ZuProgressWindowOptions& p_options) -> QWidget* {
    auto* window = new ZuCustomTitlebarWindow(p_options.parent);
    window->setCentralWidget(p_options.content);
    window->setWindowTitle(p_options.title);
    window->titlebar()->setTitle(p_options.title);
    // A progress window stays where the user can see it: minimise shows but can't be used.
    window->titlebar()->setMinimizeButtonEnabled(false);
    window->titlebar()->setIconMenuButtonVisible(false);
    window->titlebar()->setMaximizeButtonVisible(false);
    window->titlebar()->setFullscreenButtonVisible(false);
    window->titlebar()->setCloseButtonVisible(p_options.closeButtonVisible);
    window->setResizeable(false);
    window->setWindowModality(Qt::WindowModal);
    // Copied, because p_options is a reference and the handler runs long after the factory has
    // returned.
    const std::function<void()> onClose = p_options.onCloseRequested;
    QObject::connect(window, &ZuResizeableTitlebarlessWindow::sClosing, window,
                     [onClose](bool& p_preventClose) {
                       // Each attempt to close is refused and merely reported, so the window goes
                       // away when its owner hides or deletes it. The flag is a reference that
                       // closeEvent() reads right after the signal, which needs a direct
                       // connection.
                       p_preventClose = true;
                       if (onClose)
                         onClose();
                     });
    return window;
  });
}

}  // namespace ZuProgressWindowChrome
