/*
 * Gives a frameless window resizing at its border, a system menu and its own minimised, maximised
 * and full-screen states. m_customState holds these as flags that can be combined, beside the
 * geometry to go back to; the show and restore functions change geometry, Qt's state and flags
 * under a guard. Changes made by the window system arrive in changeEvent() and resizeEvent()
 * without the guard and are carried over into the flags. The mouse has two modes, dragging an edge
 * and a Move or Size begun from the menu, each offered to the window system first.
 */
#include "widgets/window/zuresizeabletitlebarlesswindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zusystemmenu.h"

namespace {

// Serves as layout margin and as grab zone alike: the margin keeps child widgets off the border,
// so that mouse events there reach the frame itself.
constexpr int kBorder = 4;

Qt::CursorShape cursorOfEdge(int p_edge) {
  switch (p_edge) {
    case ZuResizeableTitlebarlessWindow::TopLeft:
    case ZuResizeableTitlebarlessWindow::BottomRight:
      return Qt::SizeFDiagCursor;
    case ZuResizeableTitlebarlessWindow::BottomLeft:
    case ZuResizeableTitlebarlessWindow::TopRight:
      return Qt::SizeBDiagCursor;
    case ZuResizeableTitlebarlessWindow::Left:
    case ZuResizeableTitlebarlessWindow::Right:
      return Qt::SizeHorCursor;
    default:
      return Qt::SizeVerCursor;
  }
}

// These four tests depend on the numbers of the edges: 1 to 3 run down the left side, 4 is the
// top, 5 to 7 run down the right side and 8 is the bottom. A corner passes two tests, 7 for
// example right and bottom.
bool movesLeft(int p_edge) {
  return p_edge >= 1 && p_edge <= 3;
}
bool movesRight(int p_edge) {
  return p_edge >= 5 && p_edge <= 7;
}
bool movesTop(int p_edge) {
  return p_edge == 1 || p_edge == 4 || p_edge == 5;
}
bool movesBottom(int p_edge) {
  return p_edge == 3 || p_edge == 7 || p_edge == 8;
}

Qt::Edges qtEdges(int p_edge) {
  Qt::Edges edges;
  if (movesLeft(p_edge))
    edges |= Qt::LeftEdge;
  if (movesRight(p_edge))
    edges |= Qt::RightEdge;
  if (movesTop(p_edge))
    edges |= Qt::TopEdge;
  if (movesBottom(p_edge))
    edges |= Qt::BottomEdge;
  return edges;
}

// Keeps the flag set for the time of one of the window's own state changes.
class ZuFlagSetter {
 public:
  explicit ZuFlagSetter(bool& p_flag) : m_flag(p_flag), m_old(p_flag) { m_flag = true; }
  // Puts back the former value instead of false, so that a guard inside another does not end the
  // outer one early.
  ~ZuFlagSetter() { m_flag = m_old; }

 private:
  bool& m_flag;
  bool m_old;
};

}  // namespace

ZuResizeableTitlebarlessWindow::ZuResizeableTitlebarlessWindow(QWidget* p_parent)
    : QFrame(p_parent,
             Qt::Window | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::WindowFullscreenButtonHint) {
  // Lets the state type travel through queued connections; the static makes the registration run
  // once.
  static const int s_stateType = qRegisterMetaType<ZuCustomWindowStates>("ZuCustomWindowStates");
  Q_UNUSED(s_stateType);
  m_frameStyleSheet = ZuWidgetServices::styleSheet(QStringLiteral(":style/wnd/frame.qss"));
  setStyleSheet(m_frameStyleSheet);
  setAttribute(Qt::WA_StyledBackground);

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Plain);
  // Without tracking, moves are reported only while a button is held, and the cursor would not
  // change on hovering.
  setMouseTracking(true);

  m_cursorTimer.setInterval(40);
  m_cursorTimer.setSingleShot(false);
  m_cursorTimer.setTimerType(Qt::CoarseTimer);
  connect(&m_cursorTimer, &QTimer::timeout, this,
          &ZuResizeableTitlebarlessWindow::onCursorTimerTimeout);

  m_systemMenu = new ZuSystemMenu(this);
  // The chosen command arrives after the menu has closed, as a posted system command would.
  connect(m_systemMenu, &ZuSystemMenu::sSystemCommand, this,
          &ZuResizeableTitlebarlessWindow::handleSystemCommand, Qt::QueuedConnection);
  connect(m_systemMenu, &QMenu::aboutToShow, this,
          &ZuResizeableTitlebarlessWindow::updateSystemMenu);
  updateSystemMenu();
}

ZuResizeableTitlebarlessWindow::~ZuResizeableTitlebarlessWindow() = default;

bool ZuResizeableTitlebarlessWindow::canMaximize() const {
  return m_resizeable;
}

bool ZuResizeableTitlebarlessWindow::canMinimize() const {
  return true;
}

bool ZuResizeableTitlebarlessWindow::canFullscreen() const {
  return m_resizeable;
}

bool ZuResizeableTitlebarlessWindow::canClose() const {
  return true;
}

void ZuResizeableTitlebarlessWindow::onCustomWindowStateChanged(ZuCustomWindowStates p_oldState,
                                                                ZuCustomWindowStates p_newState) {
  updateSystemMenu();
  emit sCustomWindowStateChanged(p_oldState, p_newState);
}

void ZuResizeableTitlebarlessWindow::setCustomState(ZuCustomWindowStates p_state) {
  const ZuCustomWindowStates old = m_customState;
  // Stored before the handler runs, so that updateSystemMenu() and receivers of the signal see the
  // new state. An unchanged state is not announced.
  m_customState = p_state;
  if (old != p_state)
    onCustomWindowStateChanged(old, p_state);
}

// Drops all flags at once, unlike restoreCustomState(), which takes off one.
void ZuResizeableTitlebarlessWindow::showCustomNormal() {
  ZuFlagSetter guard(m_changingState);
  setGeometry(m_savedNormalGeometry);
  if (m_customState & Minimized)
    showNormal();
  setCustomState(Normal);
}

void ZuResizeableTitlebarlessWindow::showCustomMinimized() {
  if (!canMinimize())
    return;
  ZuFlagSetter guard(m_changingState);
  // Saved only when leaving Normal; from a maximised window this would store the maximised
  // rectangle as the one to go back to.
  if (m_customState == Normal)
    m_savedNormalGeometry = geometry();
  // The other flags stay, so a maximised window comes back maximised.
  const ZuCustomWindowStates now = m_customState | Minimized;
  showMinimized();
  setCustomState(now);
}

void ZuResizeableTitlebarlessWindow::showCustomMaximized(const QRect& p_restoreGeometry) {
  if (!canMaximize())
    return;
  ZuFlagSetter guard(m_changingState);
  if (m_customState == Normal) {
    m_savedNormalGeometry = geometry();
    // A caller can name another rectangle to go back to; it counts only when starting from Normal.
    if (p_restoreGeometry.isValid())
      m_savedNormalGeometry = p_restoreGeometry;
  }
  const ZuCustomWindowStates now = (m_customState & ~(Minimized | FullScreen)) | Maximized;
  // To Qt the window stays a normal one: maximised means here that it covers the available area.
  // resizeEvent() relies on that to notice when it no longer does.
  showNormal();
  setGeometry(availableScreenGeometry());
  setCustomState(now);
}

void ZuResizeableTitlebarlessWindow::showHalfScreen(bool p_left) {
  if (!canMaximize())
    return;
  ZuFlagSetter guard(m_changingState);
  const QRect available = availableScreenGeometry();
  // A half-screen window counts as Normal, and the half itself becomes the geometry to go back to.
  // On an area 1920 wide starting at 0, the halves start at 0 and 960.
  m_savedNormalGeometry =
      QRect(available.topLeft(), QSize(available.width() / 2, available.height()));
  if (!p_left)
    m_savedNormalGeometry.moveLeft(available.left() + available.width() / 2);
  setGeometry(m_savedNormalGeometry);
  if (m_customState & Minimized)
    showNormal();
  setCustomState(Normal);
}

void ZuResizeableTitlebarlessWindow::showCustomFullScreen() {
  if (!canFullscreen())
    return;
  ZuFlagSetter guard(m_changingState);
  if (m_customState == Normal)
    m_savedNormalGeometry = geometry();
  // Maximized is kept, so that leaving full screen leads back to the maximised window.
  const ZuCustomWindowStates now = (m_customState & ~Minimized) | FullScreen;
  setGeometry(screenGeometry());
  showNormal();
  setCustomState(now);
}

// Takes off one layer per call, minimised first, then full screen, then maximised. A window with
// all three flags becomes full screen, then maximised, then normal; a normal one stays as it is.
void ZuResizeableTitlebarlessWindow::restoreCustomState() {
  ZuFlagSetter guard(m_changingState);
  if (m_customState & Minimized) {
    if (m_customState & FullScreen)
      setGeometry(screenGeometry());
    else if (m_customState & Maximized)
      setGeometry(availableScreenGeometry());
    else
      setGeometry(m_savedNormalGeometry);
    showNormal();
    setCustomState(m_customState & ~Minimized);
  } else if (m_customState & FullScreen) {
    setGeometry((m_customState & Maximized) ? availableScreenGeometry() : m_savedNormalGeometry);
    showNormal();
    setCustomState(m_customState & ~FullScreen);
  } else if (m_customState & Maximized) {
    setGeometry(m_savedNormalGeometry);
    showNormal();
    setCustomState(m_customState & ~Maximized);
  }
}

void ZuResizeableTitlebarlessWindow::setResizeable(bool p_resizeable) {
  m_resizeable = p_resizeable;
  updateSystemMenu();
}

void ZuResizeableTitlebarlessWindow::updateSystemMenu() {
  ZuSystemMenu* menu = m_systemMenu;
  if (!menu)
    return;
  // Everything is enabled first, and the steps below only disable, so their order does not let one
  // undo another.
  for (int command : ZuSystemMenu::commands())
    menu->setItemEnabled(command, true);
  // isMinimized() asks Qt, so that a maximised window which is now minimised gets the next branch
  // and can be restored from the menu.
  if ((m_customState & (FullScreen | Maximized)) && !isMinimized()) {
    menu->setItemEnabled(ZuSystemMenu::Size, false);
    menu->setItemEnabled(ZuSystemMenu::Move, false);
    menu->setItemEnabled(ZuSystemMenu::Maximize, false);
    menu->setDefaultItem(ZuSystemMenu::Close);
  } else if (m_customState & Minimized) {
    menu->setItemEnabled(ZuSystemMenu::Size, false);
    menu->setItemEnabled(ZuSystemMenu::Move, false);
    menu->setItemEnabled(ZuSystemMenu::Minimize, false);
    menu->setDefaultItem(ZuSystemMenu::Restore);
  } else {
    menu->setItemEnabled(ZuSystemMenu::Restore, false);
    menu->setDefaultItem(ZuSystemMenu::Close);
  }
  if (!m_resizeable || m_customState != Normal)
    menu->setItemEnabled(ZuSystemMenu::Size, false);
  // These calls are virtual, so a subclass's rules reach the menu too.
  if (!canMinimize())
    menu->setItemEnabled(ZuSystemMenu::Minimize, false);
  if (!canMaximize())
    menu->setItemEnabled(ZuSystemMenu::Maximize, false);
  if (!canClose())
    menu->setItemEnabled(ZuSystemMenu::Close, false);
}

void ZuResizeableTitlebarlessWindow::showSystemMenu(const QPoint& p_globalPos) {
  updateSystemMenu();
  m_systemMenu->popup(p_globalPos);
}

bool ZuResizeableTitlebarlessWindow::handleSystemCommand(int p_command) {
  switch (p_command) {
    case ZuSystemMenu::Maximize:
      // A command that is not allowed still counts as handled; the result is false for unknown
      // commands and for a disabled Move or Size.
      if (canMaximize())
        showCustomMaximized(QRect());
      return true;
    case ZuSystemMenu::Minimize:
      if (canMinimize())
        showCustomMinimized();
      return true;
    case ZuSystemMenu::Restore:
      restoreCustomState();
      return true;
    case ZuSystemMenu::Close:
      close();
      return true;
    case ZuSystemMenu::Move:
    case ZuSystemMenu::Size:
      // The command arrives queued, so the state may have changed since it was chosen.
      updateSystemMenu();
      if (!m_systemMenu->isItemEnabled(p_command))
        return false;
      startTracking(p_command);
      return true;
    default:
      return false;
  }
}

void ZuResizeableTitlebarlessWindow::startTracking(int p_command) {
  QWindow* window = windowHandle();
  if (window) {
    const bool started = p_command == ZuSystemMenu::Move
                             ? window->startSystemMove()
                             : window->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
    if (started)
      return;
  }
  // Reached when there is no native window or the window system declines. The grabs send mouse and
  // keyboard here until stopTracking(), and the saved geometry is what Escape goes back to. A
  // non-zero m_trackingCommand marks the mode.
  m_trackingCommand = p_command;
  m_trackingGeometry = geometry();
  m_trackingPosition = QCursor::pos();
  setCursor(p_command == ZuSystemMenu::Move ? Qt::SizeAllCursor : Qt::SizeFDiagCursor);
  grabMouse();
  grabKeyboard();
}

// p_keep false undoes the move or resize. Does nothing when no tracking is under way, so the grabs
// are released once.
void ZuResizeableTitlebarlessWindow::stopTracking(bool p_keep) {
  if (!m_trackingCommand)
    return;
  m_trackingCommand = 0;
  releaseKeyboard();
  releaseMouse();
  unsetCursor();
  if (!p_keep)
    setGeometry(m_trackingGeometry);
}

void ZuResizeableTitlebarlessWindow::bringToFront() {
  // Raising alone would not bring a minimised window back on the screen.
  if (m_customState & Minimized)
    restoreCustomState();
  raise();
  activateWindow();
}

int ZuResizeableTitlebarlessWindow::edgeAt(const QPoint& p_pos) const {
  const int x = p_pos.x();
  const int y = p_pos.y();
  const int w = width();
  const int h = height();
  const bool left = x >= 0 && x <= kBorder;
  const bool right = x >= w - kBorder && x <= w;
  const bool top = y >= 0 && y <= kBorder;
  const bool bottom = y >= h - kBorder && y <= h;
  // Corners come first, as a point in a corner also lies on two sides. In a window 200 wide, x
  // from 0 to 4 is left and from 196 to 200 right, so 2,3 is TopLeft and 2,50 is Left.
  if (top && left)
    return TopLeft;
  if (bottom && left)
    return BottomLeft;
  if (top && right)
    return TopRight;
  if (bottom && right)
    return BottomRight;
  if (left)
    return Left;
  if (right)
    return Right;
  if (top)
    return Top;
  if (bottom)
    return Bottom;
  return NoEdge;
}

QRect ZuResizeableTitlebarlessWindow::availableScreenGeometry() const {
  QScreen* s = screen();
  if (!s)
    s = QGuiApplication::primaryScreen();
  // Without any screen the result is an empty rectangle.
  return s ? s->availableGeometry() : QRect();
}

QRect ZuResizeableTitlebarlessWindow::screenGeometry() const {
  QScreen* s = screen();
  if (!s)
    s = QGuiApplication::primaryScreen();
  return s ? s->geometry() : QRect();
}

void ZuResizeableTitlebarlessWindow::mousePressEvent(QMouseEvent* p_event) {
  QFrame::mousePressEvent(p_event);
  if (!p_event)
    return;
  // Any button ends a Move or Size begun from the menu and keeps the geometry reached.
  if (m_trackingCommand) {
    stopTracking(true);
    p_event->accept();
    return;
  }
  // The edge comes from mouseMoveEvent(), which looks for one only on a resizeable window in the
  // Normal state.
  if (p_event->button() != Qt::LeftButton || m_hoverEdge == NoEdge)
    return;
  m_cursorTimer.stop();
  m_pressedEdge = m_hoverEdge;
  m_pressGeometry = geometry();
  m_pressPosition = p_event->globalPos();
  p_event->accept();
  // Where the window system resizes windows itself, it takes the drag over.
  QWindow* window = windowHandle();
  // The release may then go to the window system instead of here, so the press is forgotten at
  // once; a leftover m_pressedEdge would keep the hover cursor from working.
  if (window && window->startSystemResize(qtEdges(m_pressedEdge))) {
    m_pressedEdge = NoEdge;
    m_hoverEdge = NoEdge;
    m_pressGeometry = QRect();
    m_pressPosition = QPoint();
    unsetCursor();
  }
}

void ZuResizeableTitlebarlessWindow::mouseMoveEvent(QMouseEvent* p_event) {
  if (p_event && m_trackingCommand) {
    // Measured from the start of the move, not from the last event, so that clamping and rounding
    // do not add up.
    const QPoint delta = p_event->globalPos() - m_trackingPosition;
    if (m_trackingCommand == ZuSystemMenu::Move)
      move(m_trackingGeometry.topLeft() + delta);
    else
      resize(qMax(qMax(minimumWidth(), 8), m_trackingGeometry.width() + delta.x()),
             qMax(qMax(minimumHeight(), 8), m_trackingGeometry.height() + delta.y()));
    p_event->accept();
    return;
  }
  if (m_pressedEdge != NoEdge) {
    if (!p_event || !(p_event->buttons() & Qt::LeftButton)) {
      QFrame::mouseMoveEvent(p_event);
      return;
    }
    const int dx = p_event->globalPos().x() - m_pressPosition.x();
    const int dy = p_event->globalPos().y() - m_pressPosition.y();
    if (p_event->globalPos().y() <= 0 && m_topSnap)
      m_reachedTop = true;
    const int minW = qMax(minimumWidth(), 8);
    const int minH = qMax(minimumHeight(), 8);
    // Begins at the geometry of the press each time. With left 100, width 200 and a minimum width
    // of 150, right is 299; moving the left edge by 80 asks for 180 but stops at 299 - 150 + 1 =
    // 150, so the right edge stays put.
    QRect r = m_pressGeometry;
    // QRect's right and bottom are inclusive: a width w starts at right - w + 1.
    if (movesLeft(m_pressedEdge))
      r.setLeft(qMax(r.right() - maximumWidth() + 1, qMin(r.right() - minW + 1, r.left() + dx)));
    if (movesRight(m_pressedEdge))
      r.setWidth(qMax(minW, qMin(maximumWidth(), r.width() + dx)));
    if (movesTop(m_pressedEdge))
      r.setTop(qMax(r.bottom() - maximumHeight() + 1, qMin(r.bottom() - minH + 1, r.top() + dy)));
    if (movesBottom(m_pressedEdge))
      r.setHeight(qMax(minH, qMin(maximumHeight(), r.height() + dy)));
    setGeometry(r);
    p_event->accept();
    return;
  }

  QFrame::mouseMoveEvent(p_event);
  if (!p_event || !m_resizeable || m_customState != Normal)
    return;
  const int edge = edgeAt(p_event->pos());
  if (edge != NoEdge) {
    setCursor(cursorOfEdge(edge));
    m_hoverEdge = edge;
    // Once the pointer is over a child or outside the window, no move event may come here, so the
    // timer watches for that.
    m_cursorTimer.start();
  } else {
    unsetCursor();
    m_hoverEdge = NoEdge;
    m_cursorTimer.stop();
  }
  p_event->accept();
}

void ZuResizeableTitlebarlessWindow::mouseReleaseEvent(QMouseEvent* p_event) {
  QFrame::mouseReleaseEvent(p_event);
  if (m_pressedEdge == NoEdge)
    return;
  // A drag that touched the top of the screen stretches the window from y = 0 by the available
  // height, within its size limits.
  if (m_reachedTop && m_topSnap) {
    QRect r = geometry();
    r.setTop(0);
    r.setHeight(
        qMax(qMax(minimumHeight(), 8), qMin(maximumHeight(), availableScreenGeometry().height())));
    setGeometry(r);
  }
  m_pressedEdge = NoEdge;
  m_hoverEdge = NoEdge;
  unsetCursor();
  m_pressGeometry = QRect();
  m_pressPosition = QPoint();
  m_reachedTop = false;
  if (p_event)
    p_event->accept();
}

void ZuResizeableTitlebarlessWindow::keyPressEvent(QKeyEvent* p_event) {
  if (m_trackingCommand && p_event) {
    if (p_event->key() == Qt::Key_Escape || p_event->key() == Qt::Key_Return ||
        p_event->key() == Qt::Key_Enter) {
      // Return and Enter keep the new geometry, Escape goes back. All other keys are swallowed
      // while tracking.
      stopTracking(p_event->key() != Qt::Key_Escape);
    }
    p_event->accept();
    return;
  }
  // Escape with a modifier, or in a window embedded in another, goes on to the base class.
  if (m_closesOnEscape && p_event && p_event->key() == Qt::Key_Escape &&
      p_event->modifiers() == Qt::NoModifier && isWindow()) {
    p_event->accept();
    close();
    return;
  }
  QFrame::keyPressEvent(p_event);
}

void ZuResizeableTitlebarlessWindow::closeEvent(QCloseEvent* p_event) {
  QFrame::closeEvent(p_event);
  if (!canClose())
    p_event->ignore();
  bool prevent = false;
  // Receivers can forbid closing but not permit it: leaving the flag false does not lift a refusal
  // by canClose().
  emit sClosing(prevent);
  if (prevent)
    p_event->ignore();
}

void ZuResizeableTitlebarlessWindow::changeEvent(QEvent* p_event) {
  QFrame::changeEvent(p_event);
  // The functions of this class cause such events too; the guard keeps them from being taken for
  // the window system's doing.
  if (p_event->type() == QEvent::WindowStateChange && !m_changingState)
    followWindowSystemState();
}

void ZuResizeableTitlebarlessWindow::followWindowSystemState() {
  const Qt::WindowStates system = windowState();
  // The user restored the window from the task bar.
  if ((m_customState & Minimized) && !(system & Qt::WindowMinimized)) {
    restoreCustomState();
    return;
  }
  // The window system minimised, maximised or filled the screen with the window (a key of
  // the desktop, a snap to the screen's top, a pager): the state is the window system's now.
  const QRect normal = normalGeometry();
  const auto rememberNormal = [this, &normal] {
    if (m_customState == Normal && normal.isValid())
      m_savedNormalGeometry = normal;
  };
  if (system & Qt::WindowMinimized) {
    // Iconified by the window system although it may not be: shown again at once.
    if (!canMinimize()) {
      // setWindowState() leads to changeEvent() again, and without the guard this function would
      // be entered a second time.
      ZuFlagSetter guard(m_changingState);
      setWindowState(system & ~Qt::WindowMinimized);
      show();
      raise();
      activateWindow();
      return;
    }
    if (!(m_customState & Minimized)) {
      // Has to come before the state changes, as it saves only while the state is still Normal.
      rememberNormal();
      setCustomState(m_customState | Minimized);
    }
  } else if (system & Qt::WindowFullScreen) {
    if (!(m_customState & FullScreen)) {
      rememberNormal();
      setCustomState(m_customState | FullScreen);
    }
  } else if (system & Qt::WindowMaximized) {
    // Also true for a full-screen window that the window system has made maximised; it ends with
    // Maximized alone.
    if ((m_customState & (Maximized | FullScreen)) != Maximized) {
      rememberNormal();
      setCustomState(Maximized);
    }
  } else if (m_customState & (Maximized | FullScreen)) {
    // Taken out of maximised or full screen by the window system, which restores the size.
    setCustomState(Normal);
  }
}

void ZuResizeableTitlebarlessWindow::resizeEvent(QResizeEvent* p_event) {
  QFrame::resizeEvent(p_event);
  // Maximised or full screen by our own geometry, and then resized or snapped elsewhere by the
  // window system: the window is a normal one again.
  if (m_changingState || !isVisible() || (m_customState & Minimized) ||
      !(m_customState & (Maximized | FullScreen)) ||
      (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
    return;
  }
  // Compares sizes only, so a plain move goes unnoticed. A maximised window on 1920 x 1040 that is
  // snapped to 960 x 1040 becomes Normal, with that half as its saved geometry.
  const QRect target = (m_customState & FullScreen) ? screenGeometry() : availableScreenGeometry();
  if (size() != target.size()) {
    m_savedNormalGeometry = geometry();
    setCustomState(Normal);
  }
}

void ZuResizeableTitlebarlessWindow::onCursorTimerTimeout() {
  if (m_pressedEdge != NoEdge)
    return;
  // widgetAt() gives the innermost widget, so over a child the result differs from this and the
  // resize cursor is taken away as well.
  auto* under =
      qobject_cast<ZuResizeableTitlebarlessWindow*>(QApplication::widgetAt(QCursor::pos()));
  if (under != this) {
    m_cursorTimer.stop();
    unsetCursor();
    m_hoverEdge = NoEdge;
  }
}
