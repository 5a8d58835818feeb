#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "widgets/ribbon/zuribbon.h"

class QMenu;
class QVBoxLayout;
class ZuMenu;

// An entry button of the main menu; reports when the pointer has rested on it for a while.
class ZuRibbonMainMenuButton : public QToolButton {
  Q_OBJECT

 public:
  static constexpr int kHoverDelayMs = 250;

  explicit ZuRibbonMainMenuButton(QWidget* p_parent);
  QTimer* hoverTimer() { return &m_hoverTimer; }

 signals:
  void sHoveredAWhile(ZuRibbonMainMenuButton* p_button);

 public slots:
  void onHoveredAWhileTimerTimeout();

 protected:
  void enterEvent(QEvent* p_event) override;
  void leaveEvent(QEvent* p_event) override;
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;
  void actionEvent(QActionEvent* p_event) override;

 private:
  bool carriesSubmenu() const;
  QTimer m_hoverTimer;
};

class ZuRibbonMainMenuSeparator : public QLabel {
  Q_OBJECT

 public:
  ZuRibbonMainMenuSeparator(QWidget* p_parent, const QString& p_variant);
};

class ZuRibbonMainMenuHeadline : public QLabel {
  Q_OBJECT

 public:
  ZuRibbonMainMenuHeadline(QWidget* p_parent, const QString& p_text);
};

// The main menu panel: a column of large entry buttons and, beside it, the submenu of the
// entry the pointer rests on (or the default submenu).
class ZuRibbonMainMenu : public QWidget {
  Q_OBJECT

 public:
  explicit ZuRibbonMainMenu(QWidget* p_parent = nullptr);

  void addAction(QAction* p_action);
  void addSeparator();
  void setDefaultSubmenu(QMenu* p_menu) { m_defaultSubmenu = p_menu; }
  QMenu* defaultSubmenu() const { return m_defaultSubmenu; }
  void setPendingButton(QAction* p_action);
  ZuRibbonMainMenuButton* pendingButton() const { return m_pendingButton; }

  QWidget* leftColumn() const { return m_leftColumn; }
  QWidget* rightContent() const { return m_rightContent; }
  // The entry buttons of the left column, in order.
  QList<ZuRibbonMainMenuButton*> entryButtons() const;

 signals:
  void sCloseRequest();

 public slots:
  void onButtonHoveredAWhile(ZuRibbonMainMenuButton* p_button);
  void onButtonActionTriggered();
  virtual void onSubmenuCustomLabelLinkActivated(QString p_linkUrl);

 private:
  void insertLeft(QWidget* p_widget);
  void insertRight(QWidget* p_widget);

  QWidget* m_leftColumn = nullptr;
  QWidget* m_rightContent = nullptr;
  QMenu* m_defaultSubmenu = nullptr;
  ZuRibbonMainMenuButton* m_pendingButton = nullptr;
  QVBoxLayout* m_leftBox = nullptr;
  QVBoxLayout* m_rightBox = nullptr;
};

// The button heading the tab-button bar; drops down the main menu.
class ZuRibbonMainButton : public QPushButton, public ZuRibbonTabBarItem {
  Q_OBJECT

 public:
  ZuRibbonMainButton(QWidget* p_parent, const QString& p_text);
  QString name() const override { return objectName(); }

  // The main menu sits in the holder of the drop-down; made as the holder's child, it is not
  // moved in (and styled) a second time.
  void setMainMenu(QWidget* p_menu);
  QWidget* mainMenu() const;
  QWidget* menuHolder() const { return m_menuHolder; }
  ZuMenu* dropDown() const { return m_dropDown; }

 public slots:
  void onMenuCloseRequest();
  void onMenuAboutToShow();

 private:
  QWidget* m_menuHolder = nullptr;
  ZuMenu* m_dropDown = nullptr;
};
