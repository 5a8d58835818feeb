#pragma once

#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>

#include "commands/framework/zucommand.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zupdfdocumentviewinterface.h"
#include "model/zupdfdocumentwidetextkind.h"
#include "view/zupdfdocumentviewhost.h"
#include "view/zupdfviewtypes.h"

class QSplitter;
class QHBoxLayout;
class ZuChangeReport;
class ZuPDFCommentPopupManagerBase;
class ZuPDFDocument;
class ZuPDFDocumentScrollView;
class ZuPDFDocumentSingleView;
class ZuPDFDocumentViewOverlayMessageWidget;
class ZuPDFInteractionManagerBase;
class ZuPDFProperties;
class ZuPDFSideMenuPanel;
class ZuPDFToolManagerBase;
class ZuPDFViewFormEnvironment;
class ZuSideMenu;
class ZuPDFDocumentViewUndoRedoTargets;
class ZuUndoRedoHistoryEntry;

// One document tab of a PDF document: side menus left and right around a splitter with one or
// two scroll views, each holding a single view, of which exactly one is active. The tab owns
// the tool, interaction and comment pop-up managers and the undo history; every edit reports
// itself here and is handed on to the panels and managers that did not make it.
class ZuPDFDocumentView : public ZuDocumentView,
                          public ZuCommandContext,
                          public ZuPDFDocumentViewInterface,
                          public ZuPDFDocumentViewHost {
  Q_OBJECT

 public:
  // Takes ownership of p_document; the view's command manager becomes a child of
  // p_parentCommandManager.
  ZuPDFDocumentView(QWidget* p_parent,
                    ZuPDFDocument* p_document,
                    ZuCommandManager* p_parentCommandManager);
  ~ZuPDFDocumentView() override;

  // Makes the main widget create a ZuPDFDocumentView for every document it opens.
  static void installAsMainWidgetDocumentView();

  ZuPDFDocument* pdfDocument() const override;
  ZuPDFToolManagerBase* toolManager() const { return m_toolManager.get(); }
  ZuPDFInteractionManagerBase* interactionManager() const { return m_interactionManager.get(); }
  ZuPDFCommentPopupManagerBase* commentPopupManager() const { return m_commentPopupManager.get(); }
  // The document's form environment when it is bound to views; null otherwise.
  ZuPDFViewFormEnvironment* formFieldHandler() const;
  ZuPDFDocumentSingleView* activeSingleView() const;
  int splitMode() const override { return m_splitMode; }
  bool isEditorHandToolActive() const;
  bool rulersVisible() const { return m_rulersVisible; }
  ZuSideMenu* leftSideMenu() const { return m_leftSideMenu; }
  ZuSideMenu* rightSideMenu() const { return m_rightSideMenu; }
  QSplitter* splitter() const { return m_splitter; }
  // The scroll views in splitter order (left or top first).
  QList<ZuPDFDocumentScrollView*> scrollViews() const;
  QList<ZuPDFDocumentSingleView*> singleViews() const;

  // ZuDocumentView
  void afterFirstShown() override;
  void finishPendingEditing() override;
  QString titleText(bool p_fullPath, bool p_modifiedMark, bool p_readOnlyMark) const override;
  void setFullScreenMode(bool p_on) override;

  void setActiveSingleView(ZuPDFDocumentSingleView* p_view);
  void deactivateSingleView(ZuPDFDocumentSingleView* p_view);
  // 0 one view, 1 side by side, 2 one above the other; p_ratio is the share of the new
  // (left or top) view.
  void setSplitMode(int p_mode, double p_ratio);
  void setRulersVisible(bool p_visible);
  void updateViews(bool p_contentChanged, bool p_invalidateAll) override;
  void relayoutViews() override;
  void loadAllPages();
  // Applies (or with |p_remove| removes) the document-wide texts of |p_kinds| (all with
  // |p_onlyKinds| unset) on the pages ZuPDFDocument::applyDocumentWideText takes, under a
  // progress window over the active single view shown after 500 ms. With |p_cancellable| the
  // window has a Cancel button, and a cancel puts every page back as it was: false then.
  bool applyDocumentWideText(bool p_remove,
                             bool p_onlyKinds,
                             const ZuPDFDocumentWideTextKindSet& p_kinds,
                             bool p_useRange,
                             int p_first,
                             int p_last,
                             bool p_usePageList,
                             const QVector<int>& p_pages,
                             int p_skipPage,
                             bool p_cancellable = false);
  // After the pages were renumbered: a header or footer with number fields is written again
  // on the pages that show it.
  void refreshDocumentWideTextNumberFields();
  void recreateFormFieldHandler();
  // Takes ownership: re-parents the panel to the view and shows it, or deletes it when its
  // settings key says not to show it.
  void showOverlayMessage(ZuPDFDocumentViewOverlayMessageWidget* p_widget);
  void addBookmarkViaSideMenu() override;
  void refreshQuickAccess() override;
  // Work the reader needs no part of to see the document (the outline's rows, the quick-access
  // tiles) waits until the view has painted its first page: p_task runs then, after that
  // paint, unless p_context is gone. At once when the page is shown already. A view that
  // shows no page (hidden, or its pages fail) runs it a little later all the same.
  void runAfterFirstPageShown(QObject* p_context, std::function<void()> p_task);
  bool isFirstPageShown() const { return m_firstPageShown; }
  // How long work waits for the first page at most.
  static constexpr int FirstPageWaitMs = 1000;
  void pageShown() override;
  int actionSecurityDecision(int p_kind) const { return m_actionDecisions.value(p_kind, 0); }
  void setActionSecurityDecision(int p_kind, int p_decision) {
    m_actionDecisions[p_kind] = p_decision;
  }
  int javaScriptSecurityDecision() const { return m_javaScriptDecision; }
  void setJavaScriptSecurityDecision(int p_decision) { m_javaScriptDecision = p_decision; }

  // Split drag from a scroll view's split handle; p_horizontalHandle: the handle beside the
  // horizontal scroll bar, which draws a vertical divider.
  void beginSplitDrag(bool p_horizontalHandle) override;
  void moveSplitDrag(bool p_horizontalHandle) override;
  void endSplitDrag(bool p_horizontalHandle) override;

  // Change reports and undo.
  void processChangeReport(const ZuChangeReport* p_report);
  void pushUndoRedoCmd(ZuUndoRedoHistoryEntry* p_entry);
  // The context undo commands run with: this view and its targets.
  ZuUndoRedoContext undoRedoContext();
  // The view that owns the history of a context; null when it is gone or none.
  static ZuPDFDocumentView* ofUndoRedoContext(const ZuUndoRedoContext& p_context);
  void undo();
  // False when there was nothing to redo or the step could not be redone; the user is told
  // why in a message box.
  bool redo();
  ZuUndoRedoHistoryEntry* currentUndoRedoCmd() const;
  void clearUndoRedoHistory() override;
  // Clears the modified mark when undo or redo brought the document back to its file's state.
  void markCleanWhereTheHistoryIs();
  ZuCmdBasedUndoRedoHistory* undoRedoHistory() { return &m_undoHistory; }
  bool isInkStrokeInProgress() const;
  void setInkStrokeInProgress(bool p_inProgress);
  void showPropertiesSideMenuPage(ZuPDFProperties* p_properties, bool p_open);
  void detachAllProperties() override;

  // Command states.
  void updateToolCommands();
  void updateSplitCommands();
  void updateCommentFormattingCommands();
  void updateHeadlineTagCommand();
  void updateFormattingCommands();
  void updateTextEditCommands();
  void updateFormFieldCommands();
  void updateUndoRedoCommands();

  // The panel of a side-menu tab (or inside its stacked widget), null when missing.
  QWidget* sidePanel(bool p_right, const QString& p_tabName) const;
  // The panel if it is made already (panels are made when their page first shows).
  QWidget* existingSidePanel(bool p_right, const QString& p_tabName) const;

  // ZuPDFDocumentViewInterface
  ZuPDFDocumentView* pdfDocumentView() override { return this; }
  int activeViewRotation() const override;
  void setActiveTool(int p_toolId) override;
  bool pasteAt(const QPoint& p_globalPos, const QMimeData* p_data, int p_toolId) override;

  // ZuPDFDocumentViewHost
  ZuPDFViewInputHandler* activeToolHandler() const override;
  bool isHandToolActive() const override;
  bool takesShortcutKey(QKeyEvent* p_event) const override;
  bool inputMethodText(QWidget* p_widget, QInputMethodEvent* p_event) override;
  QVariant inputMethodAnswer(Qt::InputMethodQuery p_query) const override;
  ZuPDFViewInputHandler* commentPopupHandler() const override;
  void paintPageOverlays(ZuPDFDocumentSingleView* p_view,
                         QPainter* p_painter,
                         int p_pageNr,
                         const QPointF& p_widgetPos,
                         double p_scale,
                         int p_viewRotation,
                         const QRectF& p_part) override;
  bool applyTextSelectionMarkup(ZuPDFDocumentSingleView* p_view, ZuTextSelectType p_type) override;
  void copySelectedText() override;
  bool askActionPermission(QWidget* p_parent,
                           ZuPDFActionPermission p_kind,
                           const QString& p_text) override;
  bool resetForm(FPDF_ACTION p_action) override;

 signals:
  void sSingleViewActivated(ZuPDFDocumentSingleView* p_singleView);
  void sSingleViewDeactivated(ZuPDFDocumentSingleView* p_singleView);
  void sSingleView_ViewChanged(ZuPDFDocumentSingleView* p_singleView,
                               bool p_isActiveSingleView,
                               ZuPDFViewChangeCauses p_causes);
  void sSingleViewActualPageNrChanged(ZuPDFDocumentSingleView* p_singleView,
                                      bool p_isActiveSingleView,
                                      int p_previousPageNr,
                                      int p_currentPageNr);

 public slots:
  void onSplitterMoved(int p_pos, int p_index);
  void onSingleViewGotFocus();
  void onSingleView_ViewChanged(ZuPDFViewChangeCauses p_causes);
  void onSingleViewActualPageNrChanged(int p_previousPageNr, int p_currentPageNr);
  void onActiveToolChanged(int p_oldToolId, int p_newToolId);
  void onToolActivated(int p_toolId);
  void onInteractionManager_SelectionChanged();

 protected:
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  void settleLayout();
  void buildLeftSideMenu(QHBoxLayout* p_layout);
  void buildRightSideMenu(QHBoxLayout* p_layout);
  ZuPDFDocumentScrollView* createScrollView();
  void registerDocumentCommands();
  // Hands the tool's shortcut actions to the single views, or takes them back to the tool.
  void moveToolActions(int p_toolId,
                       const QList<ZuPDFDocumentSingleView*>& p_views,
                       bool p_toViews);
  // The clamped divider position of a split drag in the first scroll view's single view.
  double splitDragPosition(int p_kind) const;
  QList<ZuPDFSideMenuPanel*> reportPanels(bool p_makeFormFieldProperties) const;
  // False when the document has pages and none of them can be loaded.
  bool hasLoadablePage() const;
  void runTasksAfterFirstPage();

  std::unique_ptr<ZuPDFToolManagerBase> m_toolManager;
  std::unique_ptr<ZuPDFInteractionManagerBase> m_interactionManager;
  std::unique_ptr<ZuPDFCommentPopupManagerBase> m_commentPopupManager;
  ZuSideMenu* m_leftSideMenu = nullptr;
  ZuSideMenu* m_rightSideMenu = nullptr;
  ZuPDFDocumentSingleView* m_activeSingleView = nullptr;
  QSplitter* m_splitter = nullptr;
  int m_splitMode = 0;
  int m_splitDrag = 0;
  QPointer<ZuPDFDocumentScrollView> m_splitDragView;
  bool m_rulersVisible = false;
  bool m_closing = false;
  QMap<int, int> m_actionDecisions;
  int m_javaScriptDecision = 0;
  bool m_firstPageShown = false;
  bool m_firstPageFallbackStarted = false;
  QList<QPair<QPointer<QObject>, std::function<void()>>> m_afterFirstPage;
  std::unique_ptr<ZuPDFDocumentViewUndoRedoTargets> m_undoTargets;
  ZuCmdBasedUndoRedoHistory m_undoHistory;
};
