#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "widgets/window/zuresizeabletitlebarlesswindow.h"

namespace Ui {
class ZuCustomTitlebar;
}

class ZuCustomTitlebarWindow;

// The program's own title bar: icon menu, an area for extra tool buttons, the title and the
// full-screen, minimize, maximize and close buttons. Dragging the title moves the window and
// snaps it to a half or the whole screen; a double click toggles maximization.
class ZuCustomTitlebar : public QWidget {
  Q_OBJECT

 public:
  enum SnapTarget { SnapNone = 0, SnapMaximize = 1, SnapLeftHalf = 2, SnapRightHalf = 3 };

  explicit ZuCustomTitlebar(QWidget* p_parent = nullptr);
  ~ZuCustomTitlebar() override;

  void setMinimizeButtonEnabled(bool p_enabled);
  void setMinimizeButtonVisible(bool p_visible);
  void setMaximizeButtonEnabled(bool p_enabled);
  void setMaximizeButtonVisible(bool p_visible);
  void setFullscreenButtonVisible(bool p_visible);
  void setCloseButtonEnabled(bool p_enabled);
  void setCloseButtonVisible(bool p_visible);
  void setIconMenuButtonVisible(bool p_visible);

  // Visible and enabled: the window may act on the button's behalf.
  bool isMinimizeAllowed() const { return m_minimizeVisible && m_minimizeEnabled; }
  bool isMaximizeAllowed() const { return m_maximizeVisible && m_maximizeEnabled; }
  bool isFullscreenAllowed() const { return m_fullscreenVisible && m_fullscreenEnabled; }
  bool isCloseAllowed() const { return m_closeVisible && m_closeEnabled; }
  bool isIconMenuAllowed() const { return m_iconMenuVisible && m_iconMenuEnabled; }

  void addCustomToolbarWidget(QWidget* p_widget);
  void setTitle(const QString& p_title);

  ZuCustomTitlebarWindow* titlebarWindow() const { return m_window; }
  int snapTarget() const { return m_snapTarget; }

 public slots:
  void updateButtons();

 private slots:
  void on_closeButton_clicked();
  void on_maximizeButton_clicked();
  void on_minimizeButton_clicked();
  void on_fullscreenButton_clicked();
  void on_maximizeRestoreButton_clicked();
  void on_fullscreenRestoreButton_clicked();
  void on_iconMenuButton_clicked();

 protected:
  bool event(QEvent* p_event) override;
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;

 private:
  void attachToWindow();
  void updateButtonsAndSystemMenu();
  bool handleMouseEvent(QMouseEvent* p_event);

  Ui::ZuCustomTitlebar* m_ui = nullptr;
  bool m_pressed = false;
  QPoint m_lastPosition;
  QPoint m_pressPosition;
  QPoint m_pressOffset;
  QSize m_windowSize;
  double m_horizontalRatio = 0.0;
  double m_verticalRatio = 0.0;
  int m_snapTarget = SnapNone;
  QPointer<ZuCustomTitlebarWindow> m_window;
  bool m_minimizeEnabled = true;
  bool m_minimizeVisible = true;
  bool m_maximizeEnabled = true;
  bool m_maximizeVisible = true;
  bool m_fullscreenEnabled = true;
  bool m_fullscreenVisible = true;
  bool m_closeEnabled = true;
  bool m_closeVisible = true;
  bool m_iconMenuEnabled = true;
  bool m_iconMenuVisible = true;
  // The window system took this drag over (it moves the window itself).
  bool m_systemMoveTried = false;
};
