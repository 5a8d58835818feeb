#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandmanager.h"
#include "widgets/window/zuresizeabletitlebarlesswindow.h"

class QMimeData;
class QSpacerItem;
class QSplitter;
class QVBoxLayout;
class ZuCustomTitlebarWindow;
class ZuDocument;
class ZuDocumentGroupView;
class ZuDocumentView;
class ZuMainWidgetRibbon;
class ZuPDFDocument;
class ZuPDFDocumentView;
class ZuPDFDocumentViewInterface;

// The content of the main window: the ribbon above one or two groups of document tabs side by
// side in a splitter, with the landing page over the splitter while no document is open. It
// owns the root command manager, registers the application commands on it and is their
// context; it keeps exactly one document view active.
class ZuMainWidget : public QWidget, public ZuCommandContext {
  Q_OBJECT

 public:
  static constexpr const char* kProductTitle = "PDF Quillmark Plus 2";

  explicit ZuMainWidget(QWidget* p_parent = nullptr);
  ~ZuMainWidget() override;

  ZuCommandManager* commandManager() { return &m_commandManager; }
  bool triggerShortcut(const QKeySequence& p_sequence);
  bool hasShortcut(const QKeySequence& p_sequence) {
    return m_commandManager.hasShortcut(p_sequence);
  }

  // ---- Active view and title ----
  void setActiveDocumentView(ZuDocumentView* p_view);
  ZuDocumentView* activeDocumentView() const { return m_activeDocumentView; }
  ZuPDFDocumentView* activePDFDocumentView() const;
  ZuDocumentGroupView* activeDocumentGroupView() const { return m_activeGroupView; }
  ZuDocumentGroupView* firstDocumentGroupView() const { return m_firstGroupView; }
  // The groups in splitter order.
  QList<ZuDocumentGroupView*> documentGroupViews() const;
  void updateWindowTitle();
  void updateCommandStates();
  void refreshTabsAndTitle();
  void updateDocumentTab(ZuPDFDocumentView* p_view);
  void updateRibbonCategories(bool p_documentsOpen);
  // The same as updateDocumentTab for any document view.
  void activateDocumentView(ZuDocumentView* p_view);

  // ---- Split and join ----
  void setSplitMode(bool p_split);
  int splitMode() const { return m_splitMode; }
  QSplitter* splitter() const { return m_splitter; }

  // ---- Opening and closing ----
  bool addDocumentView(QWidget* p_view);
  // The widget a new document view is made in: the stack of the group addDocumentView puts
  // it into. Made there, the view's widgets take their style sheets once, not again when moved.
  QWidget* documentViewParent() const;
  ZuPDFDocumentView* findPDFDocumentView(const QString& p_path) const;
  // The view whose PDF document refers to p_path, null when none.
  ZuDocumentView* findDocumentView(const QString& p_path) const;
  bool isDocumentOpen(const QString& p_path, ZuDocument* p_except) const;
  void openCommandLine(const QStringList& p_arguments);
  // The files a command line names (its arguments after the program that are no options);
  // the skipped options are warned about when p_warn is set.
  static QStringList commandLinePaths(const QStringList& p_arguments, bool p_warn);
  void openFilesFromOtherInstance(const QStringList& p_arguments, bool p_restore);
  bool openFiles(const QMimeData* p_data, const QPoint& p_globalPos, bool p_pasteOnly);
  void closeTabOfActiveGroup(int p_which);
  // Opens the files in order into tabs: a file open already only gets its tab activated; a
  // file that fails gives one message naming it and the reason, and the others still open.
  // Returns the number of files that failed.
  int openDocumentFiles(const QStringList& p_paths);

  // ---- Closing, refreshes, landing page ----
  void quit(bool p_quitRequested);
  // The views whose PDF documents have unsaved changes, in group and tab order.
  QList<ZuDocumentView*> modifiedPDFDocumentViews() const;
  // Saves a copy of every modified document as a new file in p_folder (never over its own
  // file) and returns the copies; the documents keep their files and their modified marks.
  QStringList saveModifiedCopies(const QString& p_folder);
  // The save question for every modified document in turn; false on Cancel or a failed save.
  bool askToSaveModifiedDocuments();
  // Closes every tab and the window without a save question (the program is being ended
  // from outside, the changes were copied before).
  void closeWithoutQuestions();
  bool isQuitRequested() const { return m_quitRequested; }
  void refreshAllDocumentViews(bool p_contentChanged, bool p_repaint);
  void updateQuickAccessInOtherViews(ZuPDFDocumentView* p_except);
  void showMainMenu();
  void showRecentlyMenu();
  void placeLandingPage();
  QWidget* landingPage() const { return m_landingPage; }
  QWidget* unsupportedFeatureBar() const { return m_unsupportedFeatureBar; }

  // ---- Window hosting, dialogs, ribbon services ----
  void buildTitleBarQuickAccess();
  void setFullScreenMode(bool p_on);
  bool isFullScreenMode() const { return m_fullScreenMode; }
  void showSettingsDialog();
  void showUpdateDialog();
  void setMagnifyWindowVisible(bool p_visible);
  QWidget* magnifyWindow() const { return m_magnifyWindow; }
  QString searchBoxText() const;
  void clearSearchBox();
  void focusSearchBox();
  void updateRotateMenu();

  // The ribbon area (filled by the ribbon builder) and the ribbon's services, null when none.
  QWidget* ribbonArea() const { return m_ribbonArea; }
  ZuMainWidgetRibbon* ribbon() const { return m_ribbon.get(); }
  QSpacerItem* topSpacer() const { return m_topSpacer; }
  // The hosting title-bar window, null when the parent is none.
  ZuCustomTitlebarWindow* hostWindow() const;

 public slots:
  void onActiveDocumentGroupViewTabChanged(ZuDocumentGroupView* p_groupView,
                                           ZuDocumentView* p_oldDocView,
                                           ZuDocumentView* p_newDocView);
  void onCountDocumentGroupViewTabsChanged(ZuDocumentGroupView* p_groupView,
                                           int p_oldTabCount,
                                           int p_newTabCount);
  void onDocumentGroupViewOrChildGotFocus(ZuDocumentGroupView* p_groupView);
  void onDocumentModifiedChanged(const ZuDocument& p_document, bool p_modified);
  void onDocumentGroupViewTabClosed(ZuDocumentGroupView* p_groupView,
                                    ZuDocumentView* p_docView,
                                    bool p_isTabViewDeleted);
  void onFirstShown();
  void onDelayedFirstShown();
  void onRibbonMenuDocumentCloseButtonClicked();
  void onMagnifyWindowClosed();
  void onMagnifyWindowRequestDocumentGroupViewsRepaint();
  void onDocumentGroupViewPreTabClose(ZuDocumentGroupView* p_groupView,
                                      ZuDocumentView* p_docView,
                                      bool p_isTabViewDeleted,
                                      bool& canCloseThisTab,
                                      bool& canContinueCloseOtherTabs);
  void onDocumentGroupViewTabTransferRequest(ZuDocumentView* p_srcDocView,
                                             ZuDocumentView* p_dstDocView,
                                             ZuDocumentGroupView* p_srcGroupView,
                                             ZuDocumentGroupView* p_dstGroupView);
  void onCustomTitlebarWindowWindowClosing(bool& p_preventClose);
  void onSplitDocumentGroupViewRequested();
  void onJoinDocumentGroupViewRequested();
  void onDocGroupViewSplitterMoved(int p_pos, int p_index);
  void onWindowStateChanged(ZuCustomWindowStates p_oldState, ZuCustomWindowStates p_newState);

 protected:
  void showEvent(QShowEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;
  void dragEnterEvent(QDragEnterEvent* p_event) override;
  void dropEvent(QDropEvent* p_event) override;

 private:
  enum class SaveAnswer { Saved, NotSaved, SaveFailed, Cancelled };
  // The save question for a modified document and, on Yes, its save. A save that ends
  // without writing (its file dialog cancelled) counts as Cancel.
  SaveAnswer askToSave(ZuDocumentView* p_view, ZuPDFDocument* p_document);
  ZuDocumentGroupView* createGroupView(bool p_connectSplit);
  void registerApplicationCommands();
  int totalTabCount() const;
  ZuDocumentGroupView* targetGroupView() const;
  ZuDocumentGroupView* groupViewOf(QWidget* p_widget) const;
  void makeGroupActive(ZuDocumentGroupView* p_group);

  bool m_titleBarButtonsBuilt = false;
  bool m_quitRequested = false;
  bool m_closingWithoutQuestions = false;
  ZuCommandManager m_commandManager;
  QVBoxLayout* m_layout = nullptr;
  QSpacerItem* m_topSpacer = nullptr;
  QSplitter* m_splitter = nullptr;
  ZuDocumentGroupView* m_activeGroupView = nullptr;
  ZuDocumentGroupView* m_firstGroupView = nullptr;
  int m_splitMode = 0;
  ZuDocumentView* m_activeDocumentView = nullptr;
  QWidget* m_ribbonArea = nullptr;
  std::unique_ptr<ZuMainWidgetRibbon> m_ribbon;
  QPointer<QWidget> m_magnifyWindow;
  bool m_firstShowPending = true;
  QWidget* m_unsupportedFeatureBar = nullptr;
  QWidget* m_landingPage = nullptr;
  bool m_fullScreenMode = false;
};
