#pragma once

#include "widgets/window/zuresizeabletitlebarlesswindow.h"

class QTimer;
class ZuCustomTitlebar;

// Frameless window with the program's own title bar above one central widget.
class ZuCustomTitlebarWindow : public ZuResizeableTitlebarlessWindow {
  Q_OBJECT

 public:
  explicit ZuCustomTitlebarWindow(QWidget* p_parent = nullptr);
  ~ZuCustomTitlebarWindow() override;

  bool canMaximize() const override;
  bool canMinimize() const override;
  bool canFullscreen() const override;
  bool canClose() const override;
  void onCustomWindowStateChanged(ZuCustomWindowStates p_oldState,
                                  ZuCustomWindowStates p_newState) override;

  ZuCustomTitlebar* titlebar() const { return m_titlebar; }
  QWidget* centralWidget() const { return m_centralWidget; }
  void setCentralWidget(QWidget* p_widget);

  static void centerOnScreen(QWidget* p_widget);
  // A modal dialog window titled |p_title|: not resizeable, application-modal, deleted on
  // close, its title bar without maximise, icon-menu and fullscreen buttons.
  static ZuCustomTitlebarWindow* createDialog(QWidget* p_parent, const QString& p_title);

  void startBlink();
  bool isBlinking() const { return m_blinkTimer != nullptr; }
  int blinkCountdown() const { return m_blinkCountdown; }

 public slots:
  void onBlinkTimerTimeout();

 private:
  void setBlink(bool p_blink);

  ZuCustomTitlebar* m_titlebar = nullptr;
  QWidget* m_centralWidget = nullptr;
  QTimer* m_blinkTimer = nullptr;
  int m_blinkCountdown = 0;
};
