/*
 * Stacks a title bar and one central widget in the frameless window's box layout and lets the
 * bar's settings decide which window commands are allowed. The base class asks the overrides here
 * before minimising, maximising or going full screen, and reports the change to
 * onCustomWindowStateChanged(), which lifts the bar out of the layout for full screen and puts it
 * back afterwards. Blinking is kept in a dynamic property on window and bar, toggled by a timer
 * that exists only while a blink runs.
 */
#include "widgets/window/zucustomtitlebarwindow.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariant>

#include "widgets/window/zucustomtitlebar.h"

ZuCustomTitlebarWindow::ZuCustomTitlebarWindow(QWidget* p_parent)
    : ZuResizeableTitlebarlessWindow(p_parent) {
  m_titlebar = new ZuCustomTitlebar(this);
  m_centralWidget = new QWidget(this);
  layout()->addWidget(m_titlebar);
  layout()->addWidget(m_centralWidget);
  // The base constructor's own call could not reach the overrides below, as a virtual call made
  // during construction stays in the class being built.
  updateSystemMenu();
}

ZuCustomTitlebarWindow::~ZuCustomTitlebarWindow() {
  if (m_blinkTimer) {
    m_blinkTimer->stop();
    delete m_blinkTimer;
    m_blinkTimer = nullptr;
    setBlink(false);
  }
}

bool ZuCustomTitlebarWindow::canMaximize() const {
  return m_titlebar ? m_titlebar->isMaximizeAllowed()
                    : ZuResizeableTitlebarlessWindow::canMaximize();
}

bool ZuCustomTitlebarWindow::canMinimize() const {
  // A window that keeps the whole program waiting is never iconified: nothing would bring it
  // back, as every other window of the program is blocked.
  if (windowModality() == Qt::ApplicationModal)
    return false;
  return m_titlebar ? m_titlebar->isMinimizeAllowed()
                    : ZuResizeableTitlebarlessWindow::canMinimize();
}

bool ZuCustomTitlebarWindow::canFullscreen() const {
  return m_titlebar ? m_titlebar->isFullscreenAllowed()
                    : ZuResizeableTitlebarlessWindow::canFullscreen();
}

bool ZuCustomTitlebarWindow::canClose() const {
  return m_titlebar ? m_titlebar->isCloseAllowed() : ZuResizeableTitlebarlessWindow::canClose();
}

void ZuCustomTitlebarWindow::onCustomWindowStateChanged(ZuCustomWindowStates p_oldState,
                                                        ZuCustomWindowStates p_newState) {
  ZuResizeableTitlebarlessWindow::onCustomWindowStateChanged(p_oldState, p_newState);
  if (!m_titlebar)
    return;
  auto* box = qobject_cast<QBoxLayout*>(layout());
  // Minimising a full-screen window keeps the FullScreen bit, so just entering and leaving it
  // touch the layout.
  const bool wasFull = p_oldState & FullScreen;
  const bool isFull = p_newState & FullScreen;
  if (isFull && !wasFull) {
    // The title bar floats over the content, showing only the full-screen-restore button.
    box->removeWidget(m_titlebar);
    updateGeometry();
    box->activate();
    m_titlebar->adjustSize();
    // One bar width stays free at the right: a 60 pixel bar in a 1000 pixel window goes to x =
    // 880. adjustSize() has to come first, as it sets that width.
    m_titlebar->move(static_cast<int>(width() - 2.0 * m_titlebar->width()), 0);
    m_titlebar->raise();
  } else if (wasFull && !isFull) {
    box->insertWidget(0, m_titlebar, 0, Qt::AlignTop);
    updateGeometry();
    box->activate();
  }
}

void ZuCustomTitlebarWindow::setCentralWidget(QWidget* p_widget) {
  if (m_centralWidget) {
    layout()->removeWidget(m_centralWidget);
    // Deferred, so the old widget may be replaced from one of its own signal handlers.
    m_centralWidget->deleteLater();
    m_centralWidget = nullptr;
  }
  if (p_widget) {
    // A widget made inside the window already has it as its parent: moving it again would
    // apply every style sheet of its tree a second time.
    if (p_widget->parentWidget() != this)
      p_widget->setParent(this);
    layout()->addWidget(p_widget);
    m_centralWidget = p_widget;
  }
}

ZuCustomTitlebarWindow* ZuCustomTitlebarWindow::createDialog(QWidget* p_parent,
                                                             const QString& p_title) {
  auto* window = new ZuCustomTitlebarWindow(p_parent);
  window->setWindowTitle(p_title);
  window->titlebar()->setMaximizeButtonVisible(false);
  window->titlebar()->setMinimizeButtonVisible(false);
  window->titlebar()->setIconMenuButtonVisible(false);
  window->titlebar()->setFullscreenButtonVisible(false);
  window->setResizeable(false);
  window->setWindowModality(Qt::ApplicationModal);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setClosesOnEscape(true);
  return window;
}

void ZuCustomTitlebarWindow::centerOnScreen(QWidget* p_widget) {
  if (!p_widget)
    return;
  QScreen* screen = p_widget->screen();
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  // Uses the widget's present size, so size it first: 400 x 300 on an available area of 1920 x
  // 1040 at 0,0 has its centre at 959,519 and lands at 759,369.
  const QPoint centre = screen->availableGeometry().center();
  p_widget->move(centre.x() - p_widget->width() / 2, centre.y() - p_widget->height() / 2);
}

void ZuCustomTitlebarWindow::startBlink() {
  if (m_blinkTimer) {
    m_blinkTimer->stop();
    delete m_blinkTimer;
    m_blinkTimer = nullptr;
  }
  setBlink(false);
  // 16 ticks of 125 ms last 2 seconds; odd ticks switch the look on, even ones off, which gives
  // eight flashes.
  m_blinkCountdown = 16;
  m_blinkTimer = new QTimer(this);
  m_blinkTimer->setInterval(125);
  m_blinkTimer->setSingleShot(false);
  connect(m_blinkTimer, &QTimer::timeout, this, &ZuCustomTitlebarWindow::onBlinkTimerTimeout);
  m_blinkTimer->start();
}

void ZuCustomTitlebarWindow::onBlinkTimerTimeout() {
  if (!m_blinkTimer)
    return;
  setBlink(!property("blink").toBool());
  if (--m_blinkCountdown <= 0) {
    m_blinkCountdown = 0;
    m_blinkTimer->stop();
    // This slot runs inside the timer's own signal, so deletion waits; the null pointer makes
    // isBlinking() false at once.
    m_blinkTimer->deleteLater();
    m_blinkTimer = nullptr;
    setBlink(false);
  }
}

void ZuCustomTitlebarWindow::setBlink(bool p_blink) {
  QWidget* targets[] = {this, m_titlebar};
  for (QWidget* widget : targets) {
    if (!widget)
      continue;
    widget->setProperty("blink", p_blink);
    // Style rules that test a property are matched again on polishing, not when the property
    // changes.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
  }
}
