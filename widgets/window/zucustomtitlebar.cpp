/*
 * Runs a title bar on behalf of the ZuCustomTitlebarWindow that is its direct parent.
 * attachToWindow finds that window, watches its events and state changes, and runs again whenever
 * the bar gets a new parent. updateButtons derives the look of the buttons from the stored flags
 * and the window state, and the click slots test the same flags before they call the window. Mouse
 * events over the title reach handleMouseEvent through the event filter, where press, move and
 * release share the drag members.
 */
#include "widgets/window/zucustomtitlebar.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "ui_zucustomtitlebar.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

ZuCustomTitlebar::ZuCustomTitlebar(QWidget* p_parent) : QWidget(p_parent) {
  ZuWidgetServices::ensureResources();
  m_ui = new Ui::ZuCustomTitlebar;
  // setupUi also connects the on_..._clicked slots by object name. Renaming a button or a slot
  // still compiles but cuts that connection.
  m_ui->setupUi(this);
  m_ui->titleLabel->setAlignment(Qt::AlignCenter);
  setStyleSheet(ZuWidgetServices::styleSheet(QStringLiteral(":style/wnd/titlebar.qss")));
  m_ui->closeButton->setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/wnd/close_button.qss")));
  // A QWidget subclass paints a style sheet background only with this attribute.
  setAttribute(Qt::WA_StyledBackground);
  m_ui->titleLabel->installEventFilter(this);
  connect(m_ui->titleLabel, &QWidget::customContextMenuRequested, this,
          &ZuCustomTitlebar::on_iconMenuButton_clicked);
  connect(m_ui->iconMenuButton, &QWidget::customContextMenuRequested, this,
          &ZuCustomTitlebar::on_iconMenuButton_clicked);
  // Must come before updateButtons, which reads the state of the attached window.
  attachToWindow();
  updateButtons();
  m_ui->iconMenuButton->setIcon(ZuWidgetServices::applicationFileIcon());
}

ZuCustomTitlebar::~ZuCustomTitlebar() {
  // Frees only the struct of pointers; the widgets themselves are children of the bar and go with
  // it.
  delete m_ui;
}

// Shared end of the flag setters. A state change of the window takes the shorter way and calls
// updateButtons alone.
void ZuCustomTitlebar::updateButtonsAndSystemMenu() {
  updateButtons();
  if (m_window)
    m_window->updateSystemMenu();
}

void ZuCustomTitlebar::setMinimizeButtonEnabled(bool p_enabled) {
  m_minimizeEnabled = p_enabled;
  updateButtonsAndSystemMenu();
}

void ZuCustomTitlebar::setMinimizeButtonVisible(bool p_visible) {
  m_minimizeVisible = p_visible;
  updateButtonsAndSystemMenu();
}

void ZuCustomTitlebar::setMaximizeButtonEnabled(bool p_enabled) {
  m_maximizeEnabled = p_enabled;
  updateButtonsAndSystemMenu();
}

void ZuCustomTitlebar::setMaximizeButtonVisible(bool p_visible) {
  m_maximizeVisible = p_visible;
  updateButtonsAndSystemMenu();
}

void ZuCustomTitlebar::setFullscreenButtonVisible(bool p_visible) {
  m_fullscreenVisible = p_visible;
  updateButtonsAndSystemMenu();
}

void ZuCustomTitlebar::setCloseButtonEnabled(bool p_enabled) {
  m_closeEnabled = p_enabled;
  updateButtonsAndSystemMenu();
}

void ZuCustomTitlebar::setCloseButtonVisible(bool p_visible) {
  m_closeVisible = p_visible;
  updateButtonsAndSystemMenu();
}

void ZuCustomTitlebar::setIconMenuButtonVisible(bool p_visible) {
  m_iconMenuVisible = p_visible;
  updateButtonsAndSystemMenu();
}

// Null is ignored. The widget becomes a child of the toolbar area, which then owns it. The area
// shows only if it holds at least one QToolButton, so adding just another kind of widget leaves it
// hidden.
void ZuCustomTitlebar::addCustomToolbarWidget(QWidget* p_widget) {
  if (!p_widget)
    return;
  if (!m_ui->customToolbar->layout()) {
    auto* layout = new QHBoxLayout(m_ui->customToolbar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  p_widget->setParent(m_ui->customToolbar);
  m_ui->customToolbar->layout()->addWidget(p_widget);
  updateButtons();
}

void ZuCustomTitlebar::setTitle(const QString& p_title) {
  m_ui->titleLabel->setText(p_title);
  m_ui->titleLabel->setToolTip(p_title);
}

// Without a window the state counts as 0, neither maximized nor full screen. In full screen
// everything handled here is hidden except the full-screen restore button, even if the maximized
// bit is set as well.
void ZuCustomTitlebar::updateButtons() {
  const ZuCustomWindowStates state = m_window ? m_window->customWindowState() : 0;
  const bool fs = state & ZuResizeableTitlebarlessWindow::FullScreen;
  const bool max = state & ZuResizeableTitlebarlessWindow::Maximized;

  bool hasToolButton = false;
  if (QLayout* layout = m_ui->customToolbar->layout()) {
    for (int i = 0; i < layout->count() && !hasToolButton; ++i)
      hasToolButton = qobject_cast<QToolButton*>(layout->itemAt(i)->widget()) != nullptr;
  }

  m_ui->maximizeButton->setVisible(!max && !fs && m_maximizeVisible);
  m_ui->maximizeButton->setEnabled(m_maximizeEnabled);
  // Shares its flags with the maximize button; the state decides which of the two may show.
  m_ui->maximizeRestoreButton->setVisible(max && !fs && m_maximizeVisible);
  m_ui->maximizeRestoreButton->setEnabled(m_maximizeEnabled);
  m_ui->closeButton->setVisible(!fs && m_closeVisible);
  m_ui->closeButton->setEnabled(m_closeEnabled);
  m_ui->minimizeButton->setVisible(!fs && m_minimizeVisible);
  m_ui->minimizeButton->setEnabled(m_minimizeEnabled);
  m_ui->iconMenuButton->setVisible(!fs && m_iconMenuVisible);
  m_ui->iconMenuButton->setEnabled(m_iconMenuEnabled);
  m_ui->titleLabel->setVisible(!fs);
  m_ui->customToolbar->setVisible(!fs && hasToolButton);
  m_ui->space->setVisible(!fs && m_fullscreenVisible);
  m_ui->fullscreenButton->setVisible(!fs && m_fullscreenVisible);
  m_ui->fullscreenButton->setEnabled(m_fullscreenEnabled);
  m_ui->fullscreenRestoreButton->setVisible(fs && m_fullscreenVisible);
  m_ui->fullscreenRestoreButton->setEnabled(m_fullscreenEnabled);
}

void ZuCustomTitlebar::on_closeButton_clicked() {
  if (m_window && isCloseAllowed())
    m_window->close();
}

void ZuCustomTitlebar::on_maximizeButton_clicked() {
  if (m_window && isMaximizeAllowed() &&
      !(m_window->customWindowState() & ZuResizeableTitlebarlessWindow::Maximized)) {
    m_window->showCustomMaximized(QRect());
  }
}

void ZuCustomTitlebar::on_minimizeButton_clicked() {
  if (m_window && isMinimizeAllowed() &&
      !(m_window->customWindowState() & ZuResizeableTitlebarlessWindow::Minimized)) {
    m_window->showCustomMinimized();
  }
}

void ZuCustomTitlebar::on_fullscreenButton_clicked() {
  if (m_window && isFullscreenAllowed() &&
      !(m_window->customWindowState() & ZuResizeableTitlebarlessWindow::FullScreen)) {
    m_window->showCustomFullScreen();
  }
}

void ZuCustomTitlebar::on_maximizeRestoreButton_clicked() {
  if (m_window && isMaximizeAllowed() &&
      (m_window->customWindowState() & ZuResizeableTitlebarlessWindow::Maximized)) {
    m_window->restoreCustomState();
  }
}

void ZuCustomTitlebar::on_fullscreenRestoreButton_clicked() {
  if (m_window && isFullscreenAllowed() &&
      (m_window->customWindowState() & ZuResizeableTitlebarlessWindow::FullScreen)) {
    m_window->restoreCustomState();
  }
}

// Also serves the context menu requests of the title label and the icon button, so the menu opens
// at the cursor. The flag test matters for the label, which can ask for the menu while the icon
// button is hidden.
void ZuCustomTitlebar::on_iconMenuButton_clicked() {
  if (m_window && isIconMenuAllowed())
    m_window->showSystemMenu(QCursor::pos());
}

// Lets go of the old window first, or its title and state changes would still reach this bar. With
// a parent of another type m_window ends up null and the bar has no filter on itself.
void ZuCustomTitlebar::attachToWindow() {
  if (m_window) {
    m_window->removeEventFilter(this);
    disconnect(m_window, nullptr, this, nullptr);
  }
  removeEventFilter(this);
  m_window = qobject_cast<ZuCustomTitlebarWindow*>(parentWidget());
  if (!m_window)
    return;
  // Title change events only report later changes, so the present title is fetched once here.
  setTitle(m_window->windowTitle());
  m_window->installEventFilter(this);
  installEventFilter(this);
  connect(m_window, &ZuResizeableTitlebarlessWindow::sCustomWindowStateChanged, this,
          &ZuCustomTitlebar::updateButtons);
}

bool ZuCustomTitlebar::event(QEvent* p_event) {
  // The base class handles the event first; at ParentChange parentWidget() already gives the new
  // parent.
  const bool result = QWidget::event(p_event);
  if (p_event->type() == QEvent::ParentChange) {
    attachToWindow();
    updateButtons();
  } else if (p_event->type() == QEvent::LanguageChange && m_window) {
    setTitle(m_window->windowTitle());
  }
  return result;
}

// Watches the title label, the bar itself and the window. Events from the latter two count only
// where the pointer is over the label. A title change isn't consumed and goes on to the base
// class.
bool ZuCustomTitlebar::eventFilter(QObject* p_watched, QEvent* p_event) {
  if (m_window && p_watched == m_window && p_event->type() == QEvent::WindowTitleChange)
    setTitle(m_window->windowTitle());

  const bool onLabel = p_watched == m_ui->titleLabel;
  const bool onFrame = p_watched == this || (m_window && p_watched == m_window);
  if (!onLabel && !onFrame)
    return QWidget::eventFilter(p_watched, p_event);

  // Global coordinates, because the watched widgets each report positions in their own system.
  const QRect labelRect(mapToGlobal(m_ui->titleLabel->geometry().topLeft()),
                        m_ui->titleLabel->size());
  switch (p_event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      auto* mouseEvent = static_cast<QMouseEvent*>(p_event);
      if (!onLabel && !labelRect.contains(mouseEvent->globalPos()))
        break;
      if (handleMouseEvent(mouseEvent))
        return true;
      break;
    }
    case QEvent::ToolTip: {
      auto* helpEvent = static_cast<QHelpEvent*>(p_event);
      if (!onLabel && !labelRect.contains(helpEvent->globalPos()))
        break;
      // The full title shows as tool tip only when it doesn't fit.
      if (m_ui->titleLabel->isShortened())
        break;
      // Consuming the event keeps the label from showing its tool tip.
      return true;
    }
    default:
      break;
  }
  return QWidget::eventFilter(p_watched, p_event);
}

// Returns true when the event is used up. A left press starts the drag, moves shift the window and
// pick a snap target, and the release applies that target. Moves and releases without m_pressed
// are refused.
bool ZuCustomTitlebar::handleMouseEvent(QMouseEvent* p_event) {
  switch (p_event->type()) {
    case QEvent::MouseButtonPress:
      if (p_event->button() != Qt::LeftButton || !m_window)
        return false;
      m_pressed = true;
      m_systemMoveTried = false;
      m_snapTarget = SnapNone;
      m_pressPosition = p_event->globalPos();
      // Pointer position inside the window. A press at (500, 110) on a window at (400, 100) gives
      // (100, 10); a move to (520, 130) then puts the window at (420, 120).
      m_pressOffset = m_pressPosition - m_window->mapToGlobal(QPoint(0, 0));
      m_windowSize = m_window->size();
      m_horizontalRatio =
          m_windowSize.width() > 0 ? double(m_pressOffset.x()) / m_windowSize.width() : 0.0;
      m_verticalRatio =
          m_windowSize.height() > 0 ? double(m_pressOffset.y()) / m_windowSize.height() : 0.0;
      m_lastPosition = m_pressPosition;
      return true;

    case QEvent::MouseMove: {
      if (!m_pressed || !(p_event->buttons() & Qt::LeftButton) || !m_window)
        return false;
      const QPoint global = p_event->globalPos();
      if (global == m_lastPosition)
        return true;
      m_lastPosition = global;
      if (m_window->customWindowState() & ZuResizeableTitlebarlessWindow::Maximized)
        m_window->restoreCustomState();
      // Leaving the maximized state changes the size, and the offset belonged to the old one. A
      // press at x 400 of 1600 stored the ratio 0.25, so a restored width of 800 gives 200, before
      // the label's position is added.
      if (m_window->size() != m_windowSize) {
        m_windowSize = m_window->size();
        m_pressOffset =
            m_ui->titleLabel->mapToParent(QPoint(qRound(m_windowSize.width() * m_horizontalRatio),
                                                 qRound(m_windowSize.height() * m_verticalRatio)));
      }
      m_window->move(global - m_pressOffset);
      // Where the window system moves windows itself, it takes the rest of the drag over.
      if (!m_systemMoveTried) {
        // Set before the attempt, so a refusal isn't retried on every move; the next press clears
        // it.
        m_systemMoveTried = true;
        QWindow* handle = m_window->windowHandle();
        if (handle && handle->startSystemMove()) {
          // Ends the drag on this side: later moves and the release are refused, so no snap
          // follows.
          m_pressed = false;
          m_snapTarget = SnapNone;
          return true;
        }
      }
      QScreen* s = screen();
      // QRect::right() is the last column inside: 1919 for an area 1920 wide that starts at 0.
      const QRect available = s ? s->availableGeometry() : QRect();
      // Chosen anew on each move, so leaving the edge cancels the snap. The sides are tested
      // before the top and win in a corner.
      if (global.x() == available.left())
        m_snapTarget = SnapLeftHalf;
      else if (global.x() == available.right())
        m_snapTarget = SnapRightHalf;
      else if (global.y() == 0)
        m_snapTarget = SnapMaximize;
      else
        m_snapTarget = SnapNone;
      return true;
    }

    case QEvent::MouseButtonRelease: {
      if (p_event->button() != Qt::LeftButton || !m_pressed)
        return false;
      // Cleared before the window is tested, so the drag also ends if the window has gone
      // meanwhile.
      m_pressed = false;
      if (!m_window)
        return true;
      if (m_snapTarget == SnapMaximize) {
        // Press position minus offset is the window's top left corner at the press, as long as the
        // offset wasn't rescaled on the way.
        QRect restore(m_pressPosition - m_pressOffset, m_windowSize);
        QScreen* s = screen();
        const QRect screenRect = s ? s->geometry() : QRect();
        if (!screenRect.contains(m_pressPosition)) {
          // The press was outside the bar's present screen, so the restore rectangle is centred on
          // this one. On a 1920 x 1080 screen at (0, 0) an 800 x 600 window gets its corner at
          // (559, 239).
          restore.moveTopLeft(screenRect.center() -
                              QPoint(m_windowSize.width() / 2, m_windowSize.height() / 2));
        }
        m_window->showCustomMaximized(restore);
      } else if (m_snapTarget == SnapLeftHalf) {
        m_window->showHalfScreen(true);
      } else if (m_snapTarget == SnapRightHalf) {
        m_window->showHalfScreen(false);
      }
      return true;
    }

    case QEvent::MouseButtonDblClick:
      // Qt sends the second press of a double click as this event, so no new drag starts and the
      // release after it is refused.
      if (p_event->button() != Qt::LeftButton || !m_window || !isMaximizeAllowed())
        return false;
      if (m_window->customWindowState() & ZuResizeableTitlebarlessWindow::Maximized)
        m_window->restoreCustomState();
      else
        m_window->showCustomMaximized(QRect());
      return true;

    default:
      return false;
  }
}
