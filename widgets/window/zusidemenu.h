#pragma once

#include <QIcon>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;
class ZuAutoTextShorteningLabel;
class ZuSideMenuTab;
class ZuSideMenuTabBarWidget;
class ZuSideMenuTabPanel;
class ZuToolbarScrollWidget;

// One checkable button of a side menu's button bar; its object name is its page's name.
class ZuSideMenuTabButton : public QPushButton {
  Q_OBJECT

 public:
  ZuSideMenuTabButton(QWidget* p_parentBar,
                      bool p_mirrored,
                      const QString& p_name,
                      const QIcon& p_icon,
                      const QString& p_toolTip);

  ZuSideMenuTab* tab() const { return m_tab; }
  void setTab(ZuSideMenuTab* p_tab) { m_tab = p_tab; }

 signals:
  void sTabButtonClicked(ZuSideMenuTabButton* p_button, bool p_checked);

 public slots:
  void onClicked(bool p_checked);

 private:
  ZuSideMenuTab* m_tab = nullptr;
};

// One page of a side menu: a title and one content widget.
class ZuSideMenuTab : public QWidget {
  Q_OBJECT

 public:
  ZuSideMenuTab(QWidget* p_parent, const QString& p_name);

  // The old content widget is deleted later; a new one is reparented into the page.
  void setWidget(QWidget* p_widget);
  // Content made when it is first needed: the factory makes it, inside the page, the first
  // time the page shows or widget() is asked for. A page the user never opens costs nothing.
  void setWidgetFactory(std::function<QWidget*(QWidget* p_parent)> p_factory);
  // The content, made now when it was still waiting for its first need.
  QWidget* widget() const;
  // The content if it is made; null while it waits (and for a page without content).
  QWidget* existingWidget() const { return m_widget; }
  ZuSideMenuTabButton* button() const { return m_button; }
  void setButton(ZuSideMenuTabButton* p_button) { m_button = p_button; }
  QString title() const { return m_title; }
  void setTitle(const QString& p_title) { m_title = p_title; }

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  ZuSideMenuTabButton* m_button = nullptr;
  QWidget* m_widget = nullptr;
  std::function<QWidget*(QWidget* p_parent)> m_factory;
  QString m_title;
};

// The panel beside the button bar; its size hint has a settable width.
class ZuSideMenuTabPanel : public QWidget {
  Q_OBJECT

 public:
  explicit ZuSideMenuTabPanel(QWidget* p_parent = nullptr);
  QSize sizeHint() const override;
  int widthHint() const { return m_widthHint; }
  void setWidthHint(int p_width);

 private:
  int m_widthHint = 200;
};

// The holder of all pages of a side menu, one shown at a time.
class ZuSideMenuTabBarWidget : public QWidget {
  Q_OBJECT

 public:
  ZuSideMenuTabBarWidget(QWidget* p_parent, bool p_mirrored);
};

// The frame of the side menus of a document view: a vertical bar of checkable page buttons and
// a panel showing the checked page under a header with its title and a fold button. The panel's
// width is dragged with a grip on its inner edge. The mirrored variant serves the right side.
class ZuSideMenu : public QWidget {
  Q_OBJECT

 public:
  ZuSideMenu(QWidget* p_parent, bool p_mirrored);

  bool addTab(const QString& p_name, const QIcon& p_icon, const QString& p_toolTip);
  ZuSideMenuTab* tab(const QString& p_name) const;
  ZuSideMenuTabButton* tabButton(const QString& p_name) const;
  void setTabOpen(const QString& p_name, bool p_open);
  void setTabEnabled(const QString& p_name, bool p_enabled);
  void setTabTitle(const QString& p_name, const QString& p_title);

  bool isFolded() const { return m_folded; }
  bool isMirrored() const { return m_mirrored; }
  QString currentTabName() const { return m_currentTabName; }
  ZuSideMenuTabPanel* panel() const { return m_panel; }
  QWidget* buttonBar() const { return m_buttonBar; }
  ZuToolbarScrollWidget* buttonBarScrollArea() const { return m_buttonBarScrollArea; }
  QToolButton* foldButton() const { return m_foldButton; }
  QToolButton* unfoldButton() const { return m_unfoldButton; }
  ZuAutoTextShorteningLabel* titleLabel() const { return m_titleLabel; }
  QWidget* resizeGrip() const { return m_resizeGrip; }

 public slots:
  void onFoldMenuButtonClicked();
  void onUnfoldMenuButtonClicked();
  void onTabButtonClicked(ZuSideMenuTabButton* p_button, bool p_checked);

 protected:
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;

 private:
  bool insertTab(int p_index, const QString& p_name, const QIcon& p_icon, const QString& p_toolTip);
  QList<ZuSideMenuTabButton*> tabButtons() const;
  ZuSideMenuTabButton* checkedButton() const;
  void refreshTitle();
  void setFolded(bool p_folded);

  ZuToolbarScrollWidget* m_buttonBarScrollArea = nullptr;
  ZuSideMenuTabPanel* m_panel = nullptr;
  QWidget* m_buttonBar = nullptr;
  ZuSideMenuTabBarWidget* m_tabHolder = nullptr;
  QToolButton* m_foldButton = nullptr;
  QToolButton* m_unfoldButton = nullptr;
  ZuAutoTextShorteningLabel* m_titleLabel = nullptr;
  QWidget* m_resizeGrip = nullptr;
  bool m_dragging = false;
  int m_rememberedWidth = 200;
  bool m_folded = true;
  QString m_currentTabName;
  bool m_mirrored = false;
  QVBoxLayout* m_buttonBarLayout = nullptr;
};
