#pragma once

#include <QList>
#include <QWidget>

class QStackedWidget;
class QToolButton;
class ZuCommandManager;
class ZuDocumentTabBar;
class ZuDocumentView;
class ZuPDFDocumentView;
class ZuPDFDocumentViewInterface;

// One group of document tabs: a tab bar above a stack that shows the active tab's view. It
// relays its tab bar's signals with itself as first parameter and reports when it or a widget
// inside it gains the focus.
class ZuDocumentGroupView : public QWidget {
  Q_OBJECT

 public:
  ZuDocumentGroupView(QWidget* p_parent, ZuCommandManager* p_commandManager);
  ~ZuDocumentGroupView() override;

  // Adds the view (inactive) to the stack and a tab for it, which becomes the active tab.
  bool addDocumentView(ZuDocumentView* p_view);
  // p_which 0 the active tab, 1 all tabs, 2 all but the active one. Without p_deleteViews the
  // views leave the group undeleted and unquestioned.
  void closeTab(int p_which, bool p_deleteViews);
  int tabCount() const;

  ZuDocumentView* currentDocumentView() const;
  ZuPDFDocumentView* pdfDocumentView() const;
  QList<ZuDocumentView*> documentViews() const;
  QList<ZuPDFDocumentView*> pdfDocumentViews() const;
  // The views of the stack that are PDF views, in stack order.
  QList<ZuPDFDocumentViewInterface*> pdfViewInterfaces() const;
  ZuPDFDocumentView* findPDFDocumentViewByPath(const QString& p_path) const;
  // The view (as a document view) whose PDF document refers to p_path, null when none.
  ZuDocumentView* findDocumentViewByPath(const QString& p_path) const;
  void activateDocumentView(ZuPDFDocumentView* p_view);
  void activateView(ZuDocumentView* p_view);
  void refreshTabTexts();
  void setJoinButtonVisible(bool p_visible);
  void setSplitButtonVisible(bool p_visible);
  void setTopBarForced(bool p_forced);
  void setFullScreenMode(bool p_on);
  void refreshPDFViews(bool p_contentChanged, bool p_repaint);

  ZuDocumentTabBar* tabBar() const { return m_tabBar; }
  QWidget* topBar() const { return m_topBar; }
  QToolButton* joinButton() const { return m_joinButton; }
  QToolButton* splitButton() const { return m_splitButton; }
  QStackedWidget* stack() const { return m_stack; }
  bool isTopBarForced() const { return m_topBarForced; }

  // The PDF view interface of a view, null for other views.
  static ZuPDFDocumentViewInterface* pdfInterfaceOf(QWidget* p_view);

 signals:
  void sCountDocumentGroupViewTabsChanged(ZuDocumentGroupView* p_groupView, int p_from, int p_to);
  void sActiveDocumentGroupViewTabChanged(ZuDocumentGroupView* p_groupView,
                                          ZuDocumentView* p_oldDocView,
                                          ZuDocumentView* p_newDocView);
  void sDocumentGroupViewPreTabClose(ZuDocumentGroupView* p_groupView,
                                     ZuDocumentView* p_docView,
                                     bool p_isTabViewDeleted,
                                     bool& canCloseThisTab,
                                     bool& canContinueCloseOtherTabs);
  void sDocumentGroupViewTabClosed(ZuDocumentGroupView* p_groupView,
                                   ZuDocumentView* p_docView,
                                   bool p_isTabViewDeleted);
  void sDocumentGroupViewTabTransferRequest(ZuDocumentView* p_srcDocView,
                                            ZuDocumentView* p_dstDocView,
                                            ZuDocumentGroupView* p_srcGroupView,
                                            ZuDocumentGroupView* p_dstGroupView);
  void sThisOrChildGotFocus(ZuDocumentGroupView* p_groupView);
  void sRequestSplitDocumentGroupView();
  void sRequestJoinDocumentGroupView();

 public slots:
  void onActiveDocumentTabChanged(ZuDocumentView* p_oldDocView, ZuDocumentView* p_newDocView);
  void onCountDocumentTabsChanged(int p_oldTabCount, int p_newTabCount);
  void onDocumentPreTabClose(ZuDocumentView* p_docView,
                             bool p_canDeleteTabView,
                             bool& canCloseThisTab,
                             bool& canContinueCloseOtherTabs);
  void onDocumentTabClosed(ZuDocumentView* p_docView, bool p_canDeleteTabView);
  void onDocumentTabTransferRequest(ZuDocumentView* p_srcDocView,
                                    ZuDocumentView* p_dstDocView,
                                    ZuDocumentTabBar* p_srcBar,
                                    ZuDocumentTabBar* p_dstBar);
  void onApplicationFocusedWidgetChanged(QWidget* p_old, QWidget* p_new);

 private:
  void updateTopBarVisibility();

  bool m_fullScreenMode = false;
  QWidget* m_topBar = nullptr;
  ZuDocumentTabBar* m_tabBar = nullptr;
  QStackedWidget* m_stack = nullptr;
  QToolButton* m_joinButton = nullptr;
  QToolButton* m_splitButton = nullptr;
  bool m_topBarForced = false;
};
