#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QPointF>
#include <QTimer>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandmanager.h"
#include "model/zupdfaction.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocumenthelpers.h"
#include "view/zupdfdocumentsingleviewbase.h"

#include <functional>

#include "fpdf_doc.h"

class QToolBar;
class ZuPDFDocumentViewHost;
class ZuPDFViewInputHandler;

// The interactive page view of one scroll view of a document tab: navigation, zoom, view
// constraints, the view history, the view commands 100000 to 100708, the overlays over the
// pages, input routing to the comment pop-ups and the active tool, cursor choice, the context
// menu, the text-select toolbar and the running of PDF actions and destinations.
class ZuPDFDocumentSingleView : public ZuPDFDocumentSingleViewBase, public ZuCommandContext {
  Q_OBJECT

 public:
  struct SplitPreviewLine {
    bool visible = false;
    bool vertical = false;
    int position = 0;
  };

  static constexpr int ScrollStep = 75;
  static constexpr int HistoryDelayMs = 500;
  static constexpr int HistoryMaxEntries = 100;
  static constexpr int ConstraintWindow = 10;

  ZuPDFDocumentSingleView(QWidget* p_parent,
                          ZuPDFDocumentViewHost* p_documentView,
                          ZuCommandManager* p_parentManager);
  ~ZuPDFDocumentSingleView() override;

  ZuCommandManager* commandManager() { return &m_commandManager; }
  int viewConstraint() const { return m_viewConstraint; }

  // Navigation.
  void goToPage(int p_kind,
                int p_index,
                bool p_scrollToPage,
                bool p_keepScroll,
                bool p_applyConstraint);
  void updateActualPageNr();
  void setScrollPosition(const QPointF& p_position,
                         bool* p_hitTop = nullptr,
                         bool* p_hitBottom = nullptr);
  void scrollBy(const QPointF& p_delta, bool p_turnPages);
  void scrollAction(bool p_horizontal,
                    int p_action,
                    int p_value = 0,
                    int p_centre = 0,
                    int p_end = 0,
                    int p_anchor = 0);
  void ensureRectVisible(const QRectF& p_layoutRect);

  // Zoom.
  void changeZoom(int p_kind, double p_value, const QPointF* p_anchor, bool p_keepConstraint);
  void zoomToRect(const QRectF& p_widgetRect);
  void setViewConstraint(int p_constraint);

  // Layout.
  void setViewMode(int p_mode);
  void setViewRotation(int p_rotation);
  void rotateView(bool p_counterClockwise);
  void relayoutKeepingCentre();
  void invalidateLayout();

  // View state and history.
  ZuPDFViewState viewState() const;
  void applyViewState(const ZuPDFViewState& p_state);
  // Applies a stored reading position. Until the view is first painted, its size is the one
  // of a widget not laid out yet: every resize until then applies the position again, so
  // that the fit rule works from the stored place at the view's real size.
  void restoreViewState(const ZuPDFViewState& p_state);
  void stepViewHistory(bool p_back);
  const QList<ZuPDFViewState*>& viewHistory() const { return m_history; }
  int viewHistoryIndex() const { return m_historyIndex; }

  void setCommandsEnabled(bool p_on);
  void setSplitPreviewLine(const SplitPreviewLine& p_line);
  SplitPreviewLine splitPreviewLine() const { return m_splitPreviewLine; }

  QRect snapshotRect(int p_mode, const QRectF& p_rect) const;
  QImage snapshotImage(int p_mode, const QRectF& p_rect);

  // Cursor wishes: 1 the active tool, 2 the interaction manager, 3 the form fields, 4 the
  // comment pop-ups; a wish of kind 0 withdraws it.
  void setRequiredCursor(int p_source, const ZuCursor& p_cursor);
  ZuCursor shownCursor() const;

  // Text-select toolbar.
  void setTextSelectToolbarRequested(bool p_on);
  void setTextSelectToolbarAnchor(int p_pageNr, const QPointF& p_pdfPagePoint);
  bool isTextSelectToolbarRequested() const { return m_toolbarRequested; }
  int textSelectToolbarPageNr() const { return m_toolbarPageNr; }
  QPointF textSelectToolbarAnchor() const { return m_toolbarAnchor; }
  // Made when first asked for or first shown.
  QToolBar* textSelectToolbar() const;
  void updateTextSelectToolbar();
  // Runs toolbar button 0 to 8 (command 100700 + button).
  void runTextSelectToolbarButton(int p_button);

  // Actions and destinations.
  void executeActions(FPDF_ACTION p_action, const ZuPDFActionSource& p_source);
  bool executeGoToAction(FPDF_ACTION p_action, const ZuPDFActionSource& p_source, QString* p_error);
  bool executeRemoteGoToAction(const QString& p_path,
                               FPDF_ACTION p_action,
                               const ZuPDFActionSource& p_source,
                               QString* p_error);
  bool executeLaunchAction(const QString& p_path,
                           const ZuPDFActionSource& p_source,
                           QString* p_error);
  bool executeUriAction(const QString& p_uri, const ZuPDFActionSource& p_source, QString* p_error);
  bool executeNamedAction(const QString& p_name,
                          const ZuPDFActionSource& p_source,
                          QString* p_error);
  bool executeResetFormAction(FPDF_ACTION p_action,
                              const ZuPDFActionSource& p_source,
                              QString* p_error);
  void goToDestination(const ZuPDFDestination& p_destination);
  ZuPDFDestination currentPositionDestination() const;

  // The action chain: the action, then depth first its Next actions, each once.
  static QList<FPDF_ACTION> actionChain(FPDF_DOCUMENT p_document, FPDF_ACTION p_action);

  // Shows the warnings of failed actions: a modal "Warning" message box over the view's window
  // unless replaced (tests).
  using WarningPresenter = std::function<void(QWidget* p_parent, const QString& p_text)>;
  static void setWarningPresenter(WarningPresenter p_presenter);

 signals:
  void sGotFocus();

 public slots:
  void onCustomContextMenuRequested(const QPoint& p_pos);
  void onViewHistoryAddTimerTimeout();

 protected:
  void viewChanged(ZuPDFViewChangeCauses p_causes) override;
  void paintOverlay(QPainter* p_painter) override;

  bool event(QEvent* p_event) override;
  void inputMethodEvent(QInputMethodEvent* p_event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery p_query) const override;
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;
  void mouseDoubleClickEvent(QMouseEvent* p_event) override;
  void mouseMoveEvent(QMouseEvent* p_event) override;
  void wheelEvent(QWheelEvent* p_event) override;
  void keyPressEvent(QKeyEvent* p_event) override;
  void keyReleaseEvent(QKeyEvent* p_event) override;
  void enterEvent(QEvent* p_event) override;
  void leaveEvent(QEvent* p_event) override;
  void focusInEvent(QFocusEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  friend class ZuPDFDocumentScrollView;

  ZuPDFViewInputHandler* activeTool() const;
  ZuPDFViewInputHandler* commentPopups() const;
  void registerCommands();
  void createTextSelectToolbar();
  // Sets the actual page (clamped) and refreshes the page commands.
  void setActualPage(int p_pageNr);
  void refreshPageCommands();
  void refreshZoomCommands();
  void refreshConstraintCommands();
  void refreshHistoryCommands();
  void refreshViewModeCommands();
  void applyConstraint(bool p_clearWindow);
  // The left edge of the first shown page in widget pixels; false when no page is shown.
  bool shownPageLeft(double* p_left) const;
  // Moves the shown pages sideways so that the first one's left edge is at |p_left| (widget
  // pixels), by the centring shift or, for pages wider than the view, by scrolling.
  void keepShownPageLeft(double p_left);
  bool constraintOscillates() const;
  void clearConstraint();
  // Keeps |p_point| (widget pixels) on the same page point after a relayout done by |p_change|.
  void keepPointAcross(const QPointF& p_widgetPoint,
                       int p_space,
                       const std::function<void()>& p_change);
  void scrollToPageTopLeft(int p_pageNr);
  // Makes |p_pageNr| the actual page, shows its top-left corner (less the gap) and applies the
  // constraint with a fresh window when the page changed.
  void turnToPage(int p_pageNr);
  // Offers the event to the comment pop-ups and, unless they accept it, to the active tool.
  template <typename Event>
  void routeToStages(Event* p_event,
                     void (ZuPDFViewInputHandler::*p_stage)(ZuPDFDocumentSingleView*, Event*));
  int neighbourRowPage(bool p_previous) const;
  QString resolveActionPath(const QString& p_path) const;
  void showActionWarning(const QString& p_text);

  ZuCommandManager m_commandManager;
  int m_viewConstraint = 1;
  // A reading position applied before the first paint, and whether that paint happened.
  std::optional<ZuPDFViewState> m_pendingRestore;
  bool m_painted = false;
  // The window's size and the view's left edge in it at the last resize.
  QSize m_windowSizeAtResize;
  int m_leftInWindow = 0;
  bool m_restoring = false;
  QTimer m_historyTimer;
  QList<ZuPDFViewState*> m_history;
  int m_historyIndex = -1;
  bool m_skipNextEntry = false;
  int m_constraintWindow = ConstraintWindow;
  QList<double> m_constraintZooms;
  SplitPreviewLine m_splitPreviewLine;
  QMap<int, ZuCursor> m_cursorWishes;
  QToolBar* m_toolbar = nullptr;
  bool m_toolbarRequested = false;
  int m_toolbarPageNr = -1;
  QPointF m_toolbarAnchor;
};
