#pragma once

#include <QFrame>
#include <QRect>
#include <QTimer>

class ZuSystemMenu;

// The window's own state, a bit set: 0 normal, 1 minimized, 2 maximized, 4 full screen.
using ZuCustomWindowStates = int;

// Frameless top-level window with its own 4-pixel border: resizing by the border, its own window
// states with a saved normal geometry, a window menu kept in step with them, and close vetoes.
class ZuResizeableTitlebarlessWindow : public QFrame {
  Q_OBJECT

 public:
  enum CustomWindowState { Normal = 0, Minimized = 1, Maximized = 2, FullScreen = 4 };

  // Edge codes of border resizing.
  enum Edge {
    NoEdge = 0,
    TopLeft = 1,
    Left = 2,
    BottomLeft = 3,
    Top = 4,
    TopRight = 5,
    Right = 6,
    BottomRight = 7,
    Bottom = 8,
  };

  explicit ZuResizeableTitlebarlessWindow(QWidget* p_parent = nullptr);
  ~ZuResizeableTitlebarlessWindow() override;

  virtual bool canMaximize() const;
  virtual bool canMinimize() const;
  virtual bool canFullscreen() const;
  virtual bool canClose() const;
  // A dialog or tool window goes on an Escape that nothing inside it took, as its close button
  // makes it go; off by default (the main window, boxes that only their title bar closes).
  void setClosesOnEscape(bool p_on) { m_closesOnEscape = p_on; }
  bool closesOnEscape() const { return m_closesOnEscape; }
  virtual void onCustomWindowStateChanged(ZuCustomWindowStates p_oldState,
                                          ZuCustomWindowStates p_newState);
  virtual void showCustomNormal();
  virtual void showCustomMinimized();
  virtual void showCustomMaximized(const QRect& p_restoreGeometry = QRect());
  virtual void showHalfScreen(bool p_left);
  virtual void showCustomFullScreen();
  virtual void restoreCustomState();

  void setResizeable(bool p_resizeable);
  bool isResizeable() const { return m_resizeable; }
  void setTopSnap(bool p_topSnap) { m_topSnap = p_topSnap; }
  ZuCustomWindowStates customWindowState() const { return m_customState; }
  QRect savedNormalGeometry() const { return m_savedNormalGeometry; }
  int hoverEdge() const { return m_hoverEdge; }
  int pressedEdge() const { return m_pressedEdge; }

  void updateSystemMenu();
  ZuSystemMenu* systemMenu() const { return m_systemMenu; }
  // Updates the window menu and opens it at the global position.
  void showSystemMenu(const QPoint& p_globalPos);
  // A command of the window menu (ZuSystemMenu::Command); true when the window handled it.
  bool handleSystemCommand(int p_command);

  void bringToFront();

  // The edge code of a point in window coordinates, 0 outside the border bands.
  int edgeAt(const QPoint& p_pos) const;

  // Available area and whole area of the screen that holds the window.
  QRect availableScreenGeometry() const;
  QRect screenGeometry() const;

 signals:
  void sCustomWindowStateChanged(ZuCustomWindowStates p_oldState, ZuCustomWindowStates p_newState);
  void sClosing(bool& p_preventClose);

 protected:
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;
  void mouseMoveEvent(QMouseEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;
  void closeEvent(QCloseEvent* p_event) override;
  void changeEvent(QEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  void onCursorTimerTimeout();
  void setCustomState(ZuCustomWindowStates p_state);
  // Takes over a state change that came from the window system, not from our own commands.
  void followWindowSystemState();
  void startTracking(int p_command);
  void stopTracking(bool p_keep);

  int m_pressedEdge = 0;
  int m_hoverEdge = 0;
  QRect m_pressGeometry;
  QPoint m_pressPosition;
  bool m_reachedTop = false;
  bool m_resizeable = true;
  bool m_closesOnEscape = false;
  bool m_topSnap = true;
  QTimer m_cursorTimer;
  ZuCustomWindowStates m_customState = Normal;
  QRect m_savedNormalGeometry;
  QString m_frameStyleSheet;
  ZuSystemMenu* m_systemMenu = nullptr;
  // Move or size chosen from the window menu where the window system can't do it itself: the
  // window follows the mouse until a click, Escape goes back to the geometry before.
  int m_trackingCommand = 0;
  bool m_changingState = false;
  QRect m_trackingGeometry;
  QPoint m_trackingPosition;
};
