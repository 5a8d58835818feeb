#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class ZuAutoTextShorteningLabel;
class ZuCommandManager;
class ZuDocument;
class ZuDocumentTabBar;
class ZuDocumentView;
class ZuMenu;
class ZuToolbarScrollWidget;

// What a tab reads of the view it shows. The document tabs' view base (main window) installs
// it; the tab bar knows views only through it.
class ZuDocumentTabViewAccess {
 public:
  virtual ~ZuDocumentTabViewAccess();
  // Form 0 is the tab's title, form 1 its tool tip (may be empty).
  virtual QString titleText(ZuDocumentView* p_view, int p_form) const = 0;
  virtual bool isModified(ZuDocumentView* p_view) const = 0;
  // The document whose sModifiedChanged(ZuDocument,bool) the tab follows; null without one.
  virtual QObject* document(ZuDocumentView* p_view) const = 0;
  virtual QWidget* widget(ZuDocumentView* p_view) const = 0;

  static void install(ZuDocumentTabViewAccess* p_access);
  static ZuDocumentTabViewAccess* instance();
};

// One tab of the document tab bar: the view's title with a "*" while its document is modified,
// and a close button shown on the active tab.
class ZuDocumentTabButton : public QWidget {
  Q_OBJECT
  Q_PROPERTY(bool active READ isActive)

 public:
  ZuDocumentTabButton(QWidget* p_parentStrip, ZuDocumentTabBar* p_bar, ZuDocumentView* p_view);

  bool isActive() const { return m_active; }
  void setActive(bool p_active);
  ZuDocumentTabBar* bar() const { return m_bar; }
  ZuDocumentView* view() const { return m_view; }
  QPushButton* closeButton() const { return m_closeButton; }
  ZuAutoTextShorteningLabel* label() const { return m_label; }
  // The label's text followed by its suffix.
  QString titleWithSuffix() const;
  // Takes the title and tool tip from the view again.
  void refreshTitle();

 signals:
  void sTabActivateRequest(ZuDocumentTabButton* p_sender);
  void sTabCloseRequest(ZuDocumentTabButton* p_sender);
  void sTabSwitchRequest(ZuDocumentTabButton* p_button1, ZuDocumentTabButton* p_button2);
  void sTabTransferRequest(ZuDocumentTabButton* p_srcButton,
                           ZuDocumentTabButton* p_dstButton,
                           ZuDocumentTabBar* p_srcBar,
                           ZuDocumentTabBar* p_dstBar);
  void sTabOpenContextMenuRequest(ZuDocumentTabButton* p_sender, QPoint p_globalPos);

 public slots:
  void onCloseButtonClicked();
  void onDocumentModifiedChanged(const ZuDocument& p_document, bool p_modified);

 protected:
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseMoveEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;

 private:
  // The tab under the global position: the widget there or its parent.
  static ZuDocumentTabButton* tabAt(const QPoint& p_globalPos, QWidget** p_widget);
  void setModifiedSuffix(bool p_modified);

  bool m_active = false;
  bool m_armed = false;
  bool m_dragging = false;
  QPushButton* m_closeButton = nullptr;
  QString m_styleSheet;
  ZuDocumentTabBar* m_bar = nullptr;
  ZuDocumentView* m_view = nullptr;
  ZuAutoTextShorteningLabel* m_label = nullptr;
};

// The row of document tabs above a document group: exactly one active tab, a list menu of all
// tabs, a context menu bound to the close commands, reordering by dragging and transfer
// requests to another bar. It never closes or moves a view by itself.
class ZuDocumentTabBar : public QWidget {
  Q_OBJECT

 public:
  explicit ZuDocumentTabBar(QWidget* p_parent = nullptr);

  void addTab(ZuDocumentView* p_view);
  void setActiveTab(ZuDocumentView* p_view);
  ZuDocumentView* activeTab() const;
  // p_which 0 the active tab, 1 all, 2 all but the active one; from the last to the first,
  // stopping when a receiver of sPreTabClose forbids going on.
  void closeTabs(int p_which, bool p_canDeleteTabView);
  int tabCount() const;
  void refreshTabTitles();
  void createContextMenu(ZuCommandManager* p_manager);

  // The tabs in layout order.
  QList<ZuDocumentTabButton*> tabs() const;
  ZuDocumentTabButton* tabOf(ZuDocumentView* p_view) const;
  ZuMenu* tabsListMenu() const { return m_listMenu; }
  ZuMenu* contextMenu() const { return m_contextMenu; }
  QToolButton* listButton() const { return m_listButton; }
  QWidget* strip() const { return m_strip; }

  // Closes one tab; returns whether closing may go on with others.
  bool closeTab(ZuDocumentTabButton* p_tab, bool p_canDeleteTabView);

 signals:
  void sCountTabsChanged(int p_from, int p_to);
  void sActiveTabChanged(ZuDocumentView* p_oldDocView, ZuDocumentView* p_newDocView);
  void sPreTabClose(ZuDocumentView* p_docView,
                    bool p_canDeleteTabView,
                    bool& canCloseThisTab,
                    bool& canContinueCloseOtherTabs);
  void sTabClosed(ZuDocumentView* p_docView, bool p_canDeleteTabView);
  void sTabTransferRequest(ZuDocumentView* p_srcDocView,
                           ZuDocumentView* p_dstDocView,
                           ZuDocumentTabBar* p_srcBar,
                           ZuDocumentTabBar* p_dstBar);

 public slots:
  void onTabActivateRequest(ZuDocumentTabButton* p_sender);
  void onTabCloseRequest(ZuDocumentTabButton* p_sender);
  void onTabSwitchRequest(ZuDocumentTabButton* p_button1, ZuDocumentTabButton* p_button2);
  void onTabTransferRequest(ZuDocumentTabButton* p_srcButton,
                            ZuDocumentTabButton* p_dstButton,
                            ZuDocumentTabBar* p_srcBar,
                            ZuDocumentTabBar* p_dstBar);
  void onTabOpenContextMenuRequest(ZuDocumentTabButton* p_sender, QPoint p_globalPos);
  void onTabsListMenuActionTriggered(QAction* p_action);

 private:
  friend class ZuDocumentTabButton;
  void activateTab(ZuDocumentTabButton* p_tab);
  void rebuildListMenu();
  void refreshListActions();

  ZuToolbarScrollWidget* m_scrollArea = nullptr;
  QWidget* m_strip = nullptr;
  QHBoxLayout* m_stripLayout = nullptr;
  ZuMenu* m_listMenu = nullptr;
  ZuMenu* m_contextMenu = nullptr;
  QToolButton* m_listButton = nullptr;
};
