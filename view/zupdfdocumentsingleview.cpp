/*
 * Implements one view onto a document: page navigation, scrolling, zoom, fit constraints, view
 * history, input and PDF actions. Public operations clamp their request, store it through the base
 * class's field setters, mark the affected layout parts dirty, note the cause and ask for an
 * update. Reported changes come back through viewChanged, which starts the history timer, tells
 * the active tool and places the text toolbar. In the paged modes scrolling is confined to the row
 * of the visible pages, so the actual page has to be set before the scroll position. A fit
 * constraint is applied again after a change of page, mode, rotation or size, and an explicit zoom
 * ends it.
 */
#include "view/zupdfdocumentsingleview.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QToolBar>
#include <QUrl>
#include <QWheelEvent>

#include <cmath>
#include <iterator>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "services/zuguigeometry.h"
#include "services/zuguiutils.h"
#include "view/zupdfdocumentviewhost.h"
#include "view/zupdfviewactionmodel.h"
#include "view/zupdfviewcommands.h"
#include "view/zupdfviewinputhandler.h"
#include "view/zupdfviewrenderer.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {
namespace S = ZuPDFViewCoordSpace;
namespace C = ZuPDFViewChangeCause;

// Qt's fuzzy comparison of doubles, with an absolute bound when one of them is 0.
bool sameCoordinate(double p_a, double p_b) {
  // qFuzzyCompare scales its tolerance with the smaller value, so against 0 it accepts nothing but
  // 0. The fixed bound treats 0 and 1e-13 as the same position.
  if (p_a == 0 || p_b == 0)
    return std::abs(p_a - p_b) <= 1e-12;
  return qFuzzyCompare(p_a, p_b);
}

// One toolbar entry. The bit is tested against the user's button setting, while the button number
// is added to the toolbar's command base and handed to runTextSelectToolbarButton. The texts are
// only marked for translation here and translated when the toolbar is built.
struct ToolbarButton {
  int bit;
  int button;
  const char* icon;
  const char* text;
  const char* whatsThis;
};

// Table order is display order and need not follow the numbers: strike out (3) stands before the
// zig-zag underline (2).
const ToolbarButton kToolbarButtons[] = {
    {0x001, 0, ":img/menu/comment_text_highlight.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Highlight"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Highlight the selected text.")},
    {0x002, 1, ":img/menu/comment_text_underline.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Underline"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Underline the selected text.")},
    {0x008, 3, ":img/menu/comment_text_strike_out.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Strike out"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Strike out the selected text.")},
    {0x004, 2, ":img/menu/comment_text_squiggly.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Zig-zag underline"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Zig-zag underline the selected text.")},
    {0x010, 4, ":img/menu/comment_text_link.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Create text link"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Create a link at the selected text.")},
    {0x020, 5, ":img/menu/blackening_text.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Blacken text"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView",
                       "Blacken the selected text. Text contents get permanently removed.")},
    {0x040, 6, ":img/menu/edit_text_reconstruct.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Reconstruct"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView",
                       "Reconstruct an editable text area of the selected text.")},
    {0x080, 7, ":img/misc/copy.svg", QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Copy text"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Copy selected text to the clipboard.")},
    {0x100, 8, ":img/menu/start_create_bookmark.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView", "Add bookmark"),
     QT_TRANSLATE_NOOP("ZuPDFDocumentSingleView",
                       "Create a new bookmark at the position of selected text.")},
};
}  // namespace

ZuPDFDocumentSingleView::ZuPDFDocumentSingleView(QWidget* p_parent,
                                                 ZuPDFDocumentViewHost* p_documentView,
                                                 ZuCommandManager* p_parentManager)
    : ZuPDFDocumentSingleViewBase(p_parent, p_documentView), m_commandManager(p_parentManager) {
  // A setting that does not convert to a number reads as 0, which is a valid mode and, for the
  // zoom below, means 100 percent without a constraint. Modes outside the known range leave the
  // field's initial value.
  const int mode = ZuPDFViewServices::setting(QStringLiteral("view/default_view_mode")).toInt();
  if (mode >= 0 && mode < ZuPDFViewMode::Count)
    setViewModeField(mode);
  const int defaultZoom = ZuPDFViewServices::setting(QStringLiteral("view/default_zoom")).toInt();
  if (defaultZoom == 0) {
    setZoomField(1.0);
    m_viewConstraint = 0;
  } else if (defaultZoom >= 1 && defaultZoom <= 3) {
    // The values 1 to 3 are constraint numbers, as applyConstraint uses them. The zoom itself
    // follows later, once the view has a size.
    m_viewConstraint = defaultZoom;
  }
  markAllDirty();

  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setFocusPolicy(Qt::WheelFocus);
  setMinimumSize(50, 50);
  setMouseTracking(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          &ZuPDFDocumentSingleView::onCustomContextMenuRequested);
  // As a single shot restarted at each change, the timer turns a burst of scrolling or zooming
  // into one history entry, written when the view has been at rest for the delay.
  m_historyTimer.setInterval(HistoryDelayMs);
  m_historyTimer.setSingleShot(true);
  connect(&m_historyTimer, &QTimer::timeout, this,
          &ZuPDFDocumentSingleView::onViewHistoryAddTimerTimeout);

  // The refresh calls address commands by id, so registration comes first.
  registerCommands();
  refreshViewModeCommands();
  refreshPageCommands();
  refreshZoomCommands();
  refreshConstraintCommands();
  // Called directly to record the starting state, so that the first step back has an entry to
  // return to.
  onViewHistoryAddTimerTimeout();
}

// The history holds plain pointers to states owned by this view, so they are deleted here.
ZuPDFDocumentSingleView::~ZuPDFDocumentSingleView() {
  qDeleteAll(m_history);
  m_history.clear();
  deleteRenderer();
}

// Falls back to a shared handler object when there is no document view or no active tool, so
// callers can use the result without a null test. commentPopups works the same way.
ZuPDFViewInputHandler* ZuPDFDocumentSingleView::activeTool() const {
  ZuPDFViewInputHandler* tool = documentView() ? documentView()->activeToolHandler() : nullptr;
  return tool ? tool : ZuPDFViewInputHandler::nullHandler();
}

ZuPDFViewInputHandler* ZuPDFDocumentSingleView::commentPopups() const {
  ZuPDFViewInputHandler* popups = documentView() ? documentView()->commentPopupHandler() : nullptr;
  return popups ? popups : ZuPDFViewInputHandler::nullHandler();
}

void ZuPDFDocumentSingleView::registerCommands() {
  ZuCommandManager* m = &m_commandManager;
  for (int mode = 0; mode < ZuPDFViewMode::Count; ++mode)
    m->registerCommand(new ZuSwitchViewModeCommand(this, mode));
  m->registerCommand(new ZuRotateViewCommand(this, true, true, 0));
  m->registerCommand(new ZuRotateViewCommand(this, true, false, 0));
  for (int n = 0; n < 4; ++n)
    m->registerCommand(new ZuRotateViewCommand(this, false, false, n));
  for (int kind = 0; kind <= 4; ++kind)
    m->registerCommand(new ZuJumpToPageCommand(this, kind));
  for (int kind = 0; kind <= 3; ++kind)
    m->registerCommand(new ZuScaleViewCommand(this, kind));
  m->registerCommand(new ZuScrollViewCommand(this, 0));
  m->registerCommand(new ZuScrollViewCommand(this, 1));
  for (int n = 1; n <= 3; ++n)
    m->registerCommand(new ZuConstrainViewCommand(this, n));
  m->registerCommand(new ZuStepViewHistoryCommand(this, true));
  m->registerCommand(new ZuStepViewHistoryCommand(this, false));
  for (int button : {0, 2, 3, 1, 4, 5, 6, 7, 8})
    m->registerCommand(new ZuTextSelectToolbarCommand(this, button));
}

// ---- command states ----

void ZuPDFDocumentSingleView::refreshPageCommands() {
  ZuPDFDocument* document = pdfDocument();
  // Without a document the count is 0, and the tests for next and last compare with -1, so all
  // four jump commands are disabled.
  const int count = document ? layout().pageCount : 0;
  QVariantHash pageData;
  pageData.insert(QStringLiteral("page_nr"), actualPageNr());
  pageData.insert(QStringLiteral("page_count"), count);
  m_commandManager.setCommandCustomData(ZuCommandIds::JumpToPage, pageData);
  m_commandManager.setCommandEnabled(ZuCommandIds::JumpToFirstPage, actualPageNr() > 0);
  m_commandManager.setCommandEnabled(ZuCommandIds::JumpToPreviousPage, actualPageNr() > 0);
  m_commandManager.setCommandEnabled(ZuCommandIds::JumpToNextPage, actualPageNr() < count - 1);
  m_commandManager.setCommandEnabled(ZuCommandIds::JumpToLastPage, actualPageNr() < count - 1);
}

void ZuPDFDocumentSingleView::refreshZoomCommands() {
  m_commandManager.setCommandCustomDataValue(ZuCommandIds::ScaleViewTo, QStringLiteral("scale"),
                                             zoom());
  m_commandManager.setCommandEnabled(ZuCommandIds::ScaleViewLarger, zoom() < MaxZoom);
  m_commandManager.setCommandEnabled(ZuCommandIds::ScaleViewSmaller, zoom() > MinZoom);
  m_commandManager.setCommandChecked(ZuCommandIds::ScaleViewToOne, zoom() == 1.0);
}

void ZuPDFDocumentSingleView::refreshConstraintCommands() {
  for (int n = 1; n <= 3; ++n)
    m_commandManager.setCommandChecked(ZuCommandIds::constrainView(n), m_viewConstraint == n);
}

// The index points at the entry now shown: with three entries and index 2, back is enabled and
// forward is not.
void ZuPDFDocumentSingleView::refreshHistoryCommands() {
  m_commandManager.setCommandEnabled(ZuCommandIds::ViewHistoryBack, m_historyIndex > 0);
  m_commandManager.setCommandEnabled(ZuCommandIds::ViewHistoryForward,
                                     m_historyIndex < m_history.size() - 1);
}

void ZuPDFDocumentSingleView::refreshViewModeCommands() {
  for (int mode = 0; mode < ZuPDFViewMode::Count; ++mode)
    m_commandManager.setCommandChecked(ZuCommandIds::switchViewMode(mode), viewMode() == mode);
}

void ZuPDFDocumentSingleView::setCommandsEnabled(bool p_on) {
  m_commandManager.setEnabled(p_on);
  updateView(false, false);
}

void ZuPDFDocumentSingleView::setSplitPreviewLine(const SplitPreviewLine& p_line) {
  m_splitPreviewLine = p_line;
  updateView(false, false);
}

// ---- navigation ----

void ZuPDFDocumentSingleView::setActualPage(int p_pageNr) {
  // Any move but the restore's own ends a reading position waiting for the view's size.
  if (!m_restoring)
    m_pendingRestore.reset();
  // Out of range requests are clamped, so callers may pass actual page plus or minus one without
  // checks. An empty layout gives page 0.
  const int count = layout().pageCount;
  const int target = count <= 0 ? 0 : qBound(0, p_pageNr, count - 1);
  const int old = actualPageNr();
  setActualPageNrField(target);
  // The steps inside are only for a real change: which pages are visible and how they are centred
  // depends on the actual page.
  if (target != old) {
    markVisiblePagesDirty();
    markCentringDirty();
    noteViewChange(C::ActualPage, old, target);
    updateView(false, false);
    // A search goes on from the page the user looks at (the search command keeps its state
    // while it moves to a match itself, and a page command's change of the page order takes
    // the searches along with the pages).
    ZuPDFDocument* document = pdfDocument();
    if (document && !document->isChangingPageOrder()) {
      document->resetTextSearch();
      document->resetAnnotationSearch();
    }
  }
  // Runs even if the page stayed the same, since the page count in the command data may have
  // changed.
  refreshPageCommands();
}

void ZuPDFDocumentSingleView::setScrollPosition(const QPointF& p_position,
                                                bool* p_hitTop,
                                                bool* p_hitBottom) {
  // As in setActualPage, a scroll from outside a restore gives up the waiting reading position, so
  // that a later resize does not jump back to it.
  if (!m_restoring)
    m_pendingRestore.reset();
  // The results are cleared first, so that they are defined on the early return and in the
  // floating modes, where a page is never turned by hitting an edge.
  if (p_hitTop)
    *p_hitTop = false;
  if (p_hitBottom)
    *p_hitBottom = false;
  const ZuPDFPageGridLayout& l = layout();
  const QSizeF v(viewSize());
  const QPointF old = scrollPosition();
  const double maxX = qMax(l.size.width() - v.width(), 0.0);
  const double maxY = qMax(l.size.height() - v.height(), 0.0);
  double x;
  double y;
  if (isFloatingViewMode()) {
    x = qBound(0.0, p_position.x(), maxX);
    y = qBound(0.0, p_position.y(), maxY);
  } else {
    const QList<int>& visible = visiblePages();
    if (visible.isEmpty())
      return;
    // In the paged modes the position stays within the row of the first visible page, widened by
    // the gap. Other rows exist in the layout but are not reachable by scrolling alone.
    const double gap = pageGap();
    const QRectF r =
        l.rows[l.pages[visible.first()].row].centredRect.adjusted(-gap, -gap, gap, gap);
    // The inner minimum and maximum keep the view inside the row. For a row from 100 to 1600 and a
    // view 1000 wide, x lies between 100 and 600. A row narrower than the view is pinned to its
    // left edge, because the maximum is applied last.
    x = qBound(0.0, qMax(r.left(), qMin(r.right() - v.width(), p_position.x())), maxX);
    y = qBound(0.0, qMax(r.top(), qMin(r.bottom() - v.height(), p_position.y())), maxY);
    // An edge counts as hit only if the request wanted to go further and the position did not
    // move. The step that reaches the bottom of a page therefore stops there, and the next one
    // turns the page.
    const bool yKept = ZuGuiUtils::fuzzyEqual(y, old.y(), 2);
    const bool tall = r.height() > v.height();
    const bool atTop = !tall || ZuGuiUtils::fuzzyEqual(y, r.top(), 2);
    const bool atBottom = !tall || ZuGuiUtils::fuzzyEqual(y, r.bottom() - v.height(), 2);
    if (p_hitTop)
      *p_hitTop = yKept && p_position.y() < old.y() && actualPageNr() > 0 && atTop;
    if (p_hitBottom)
      *p_hitBottom =
          yKept && p_position.y() > old.y() && actualPageNr() < l.pageCount - 1 && atBottom;
  }
  // An unchanged position must not cause a repaint or a noted change, as that would restart the
  // history timer for nothing.
  if (!sameCoordinate(x, old.x()) || !sameCoordinate(y, old.y())) {
    setScrollPositionField(QPointF(x, y));
    markVisiblePagesDirty();
    markCentringDirty();
    noteViewChange(C::ScrollPosition);
    updateView(false, false);
  }
}

int ZuPDFDocumentSingleView::neighbourRowPage(bool p_previous) const {
  // With two columns and page 0 in the first row, the next row's first page is 2, where adding one
  // would give 1 in the same row. Beyond the first or last row the neighbouring page number is
  // returned, and setActualPage clamps it.
  const ZuPDFPageGridLayout& l = layout();
  const int actual = actualPageNr();
  const int fallback = p_previous ? actual - 1 : actual + 1;
  if (!isMultiPageViewMode() || actual < 0 || actual >= l.pageCount)
    return fallback;
  const int page = l.firstPageOfRow(l.pages[actual].row + (p_previous ? -1 : 1));
  return page >= 0 ? page : fallback;
}

void ZuPDFDocumentSingleView::scrollBy(const QPointF& p_delta, bool p_turnPages) {
  bool hitTop = false;
  bool hitBottom = false;
  // Scrolls first and turns the page only if this move hit an edge and the caller allows it.
  setScrollPosition(scrollPosition() + p_delta, &hitTop, &hitBottom);
  if (!p_turnPages || (!hitTop && !hitBottom))
    return;
  const int old = actualPageNr();
  int target;
  if (viewMode() == 0)
    target = hitTop ? old - 1 : old + 1;
  else
    target = neighbourRowPage(hitTop);
  // The page changes before the position is set again: the second call clamps the old position
  // into the new row. With rows stacked downwards, going down lands at the top of the next row and
  // going up at the bottom of the previous one.
  setActualPage(target);
  setScrollPosition(scrollPosition());
  if (actualPageNr() != old)
    applyConstraint(true);
}

// The action numbers are those of QAbstractSlider::SliderAction: 1 and 2 are single steps, 3 and 4
// page steps, 7 a slider move. The anchor, a layout coordinate, is used only for a vertical slider
// move in the paged modes.
void ZuPDFDocumentSingleView::scrollAction(bool p_horizontal,
                                           int p_action,
                                           int p_value,
                                           int,
                                           int,
                                           int p_anchor) {
  const QSizeF v(viewSize());
  auto along = [p_horizontal](double d) { return p_horizontal ? QPointF(d, 0) : QPointF(0, d); };
  switch (p_action) {
    case 1:
      scrollBy(along(ScrollStep), true);
      break;
    case 2:
      scrollBy(along(-ScrollStep), true);
      break;
    case 3:
      scrollBy(along(p_horizontal ? v.width() : v.height()), true);
      break;
    case 4:
      scrollBy(along(-(p_horizontal ? v.width() : v.height())), true);
      break;
    case 7:
      if (!p_horizontal) {
        // In the paged modes a dragged slider picks the page whose vertical centre is closest to
        // the anchor: with centres at 400 and 1200, an anchor of 900 gives the second. A tie keeps
        // the earlier page.
        if (!isFloatingViewMode()) {
          const ZuPDFPageGridLayout& l = layout();
          int best = -1;
          double bestDistance = 0;
          for (const ZuPDFPageGridLayout::PageEntry& page : l.pages) {
            const double d = std::abs(page.rect.center().y() - p_anchor);
            if (best < 0 || d < bestDistance) {
              best = page.pageNr;
              bestDistance = d;
            }
          }
          if (best >= 0)
            setActualPage(best);
        }
        // The page has to be set before this, or the value would be clamped to the row shown so
        // far.
        setScrollPosition(QPointF(scrollPosition().x(), p_value));
        applyConstraint(true);
      } else {
        setScrollPosition(QPointF(p_value, scrollPosition().y()));
      }
      break;
    default:
      // Actions not handled above, such as 5 and 6, leave before the actual page is determined
      // again.
      return;
  }
  updateActualPageNr();
}

void ZuPDFDocumentSingleView::scrollToPageTopLeft(int p_pageNr) {
  const ZuPDFPageGridLayout& l = layout();
  if (p_pageNr < 0 || p_pageNr >= l.pageCount)
    return;
  // The gap is included, so the page appears with its margin instead of touching the view's edge.
  const double gap = pageGap();
  setScrollPosition(l.pages[p_pageNr].rect.adjusted(-gap, -gap, gap, gap).topLeft());
}

// Sets, scrolls and fits in this order. The scroll uses the page actually reached, as
// scrollToPageTopLeft ignores numbers out of range: a request for -1 ends at the top of page 0.
void ZuPDFDocumentSingleView::turnToPage(int p_pageNr) {
  const int old = actualPageNr();
  setActualPage(p_pageNr);
  scrollToPageTopLeft(actualPageNr());
  if (actualPageNr() != old)
    applyConstraint(true);
}

void ZuPDFDocumentSingleView::goToPage(int p_kind,
                                       int p_index,
                                       bool p_scrollToPage,
                                       bool p_keepScroll,
                                       bool p_applyConstraint) {
  const int old = actualPageNr();
  const int count = layout().pageCount;
  int target = old;
  // The kinds are 0 first, 1 previous, 2 the given index, 3 next, 4 last, 5 previous row and 6
  // next row. Targets may be out of range here, for example -1 as the last page of an empty
  // layout, and setActualPage clamps them.
  switch (p_kind) {
    case 0:
      target = 0;
      break;
    case 1:
      target = old - 1;
      break;
    case 2:
      target = p_index;
      break;
    case 3:
      target = old + 1;
      break;
    case 4:
      target = count - 1;
      break;
    case 5:
      target = neighbourRowPage(true);
      break;
    case 6:
      target = neighbourRowPage(false);
      break;
    default:
      return;
  }
  setActualPage(target);
  // When the page is not scrolled to, setting the same position again clamps it into the row of
  // the new page.
  if (p_scrollToPage)
    scrollToPageTopLeft(actualPageNr());
  else if (p_keepScroll)
    setScrollPosition(scrollPosition());
  if (p_applyConstraint && actualPageNr() != old)
    applyConstraint(true);
}

void ZuPDFDocumentSingleView::updateActualPageNr() {
  // The page nearest to the middle of the view becomes the actual one. This goes through
  // setActualPage, so moving on by scrolling also resets the searches.
  const QPointF centre = mapPoint(QPointF(viewSize().width() / 2.0, viewSize().height() / 2.0),
                                  S::Widget, S::LayoutPx);
  const int page = nearestPageIndex(centre);
  if (page >= 0 && page != actualPageNr())
    setActualPage(page);
}

void ZuPDFDocumentSingleView::ensureRectVisible(const QRectF& p_layoutRect) {
  const QRectF r = p_layoutRect.normalized();
  const QRectF view(
      mapPoint(QPointF(0, 0), S::Widget, S::LayoutPx),
      mapPoint(QPointF(viewSize().width(), viewSize().height()), S::Widget, S::LayoutPx));
  // Finds the smallest shift along one axis. With the view at 0 to 500, a range of 480 to 600
  // needs +100, one of -30 to 50 needs -30, and one that is inside needs none. A range longer than
  // the view is centred, since it cannot be shown whole.
  auto delta = [](double rLo, double rHi, double vLo, double vHi) {
    if (rHi - rLo > vHi - vLo)
      return (rLo + rHi) / 2 - (vLo + vHi) / 2;
    if (rHi > vHi)
      return rHi - vHi;
    if (rLo < vLo)
      return rLo - vLo;
    return 0.0;
  };
  const double dx = delta(r.left(), r.right(), view.left(), view.right());
  const double dy = delta(r.top(), r.bottom(), view.top(), view.bottom());
  setScrollPosition(scrollPosition() + QPointF(dx, dy));
  updateActualPageNr();
}

// ---- zoom and constraints ----

void ZuPDFDocumentSingleView::keepPointAcross(const QPointF& p_widgetPoint,
                                              int p_space,
                                              const std::function<void()>& p_change) {
  // Remembers which page point lies under the widget point, runs the change and scrolls until the
  // same page point is there again. If the point was at 400 and the change moved it to 500, the
  // scroll position grows by 100. Without a page at the point the change still runs, but nothing
  // is scrolled.
  int page = -1;
  const QPointF pagePoint = mapPoint(p_widgetPoint, S::Widget, p_space, &page, true);
  p_change();
  if (page < 0)
    return;
  const QPointF moved = mapPoint(pagePoint, p_space, S::Widget, &page);
  setScrollPosition(scrollPosition() - (p_widgetPoint - moved));
}

void ZuPDFDocumentSingleView::clearConstraint() {
  if (m_viewConstraint != 0) {
    m_viewConstraint = 0;
    m_constraintZooms.clear();
  }
  // The check marks are cleared even if no constraint was set, so the commands and the field agree
  // after each call.
  for (int n = 1; n <= 3; ++n)
    m_commandManager.setCommandChecked(ZuCommandIds::constrainView(n), false);
}

// The kinds are 0 for a step of -1, 1 for the given value, 2 for a step of +1 and 3 for exactly
// 1.0. The anchor is the widget point that stays in place, the view's centre by default.
void ZuPDFDocumentSingleView::changeZoom(int p_kind,
                                         double p_value,
                                         const QPointF* p_anchor,
                                         bool p_keepConstraint) {
  const QPointF anchor =
      p_anchor ? *p_anchor : QPointF(viewSize().width() / 2.0, viewSize().height() / 2.0);
  // This probe comes before any change: without a page for the anchor, zoom, constraint and
  // command states all stay as they are.
  int page = -1;
  mapPoint(anchor, S::Widget, S::PageViewPt, &page, true);
  if (page < 0)
    return;
  keepPointAcross(anchor, S::PageViewPt, [this, p_kind, p_value]() {
    switch (p_kind) {
      case 0:
        zoomStep(-1);
        break;
      case 1:
        setZoom(p_value);
        break;
      case 2:
        zoomStep(1);
        break;
      case 3:
        setZoom(1.0);
        break;
      default:
        break;
    }
  });
  // applyConstraint sets its computed zoom through this method and asks to keep the constraint, or
  // fitting would switch itself off.
  if (!p_keepConstraint)
    clearConstraint();
  updateActualPageNr();
  refreshZoomCommands();
}

void ZuPDFDocumentSingleView::zoomToRect(const QRectF& p_widgetRect) {
  // Empty rectangles end here, which also protects the division by the height below.
  const QRectF r = p_widgetRect.normalized();
  if (r.height() <= 0 || r.width() <= 0)
    return;
  const QRectF viewRect(QPointF(0, 0), QSizeF(viewSize()));
  const double f = ZuGuiUtils::fitRectF(r, viewRect, 1, true).height() / r.height();
  if (f <= 0)
    return;
  const double newZoom = f * zoom();
  // The part of the present view that will fill it after zooming, placed around the rectangle's
  // centre. In a view of 800 by 600 with f at 4, it is 200 by 150.
  const QSizeF shown(viewSize().width() / f, viewSize().height() / f);
  const QPointF topLeft = r.center() - QPointF(shown.width() / 2, shown.height() / 2);
  int page = -1;
  // The corner is kept as a page point, because widget coordinates mean something else once the
  // zoom has changed.
  const QPointF pagePoint = mapPoint(topLeft, S::Widget, S::PageViewPt, &page, true);
  if (page < 0)
    return;
  changeZoom(1, newZoom, nullptr, false);
  // Replaces the position left by changeZoom, which had kept the view's centre in place and not
  // the rectangle's.
  setScrollPosition(mapPoint(pagePoint, S::PageViewPt, S::LayoutPx, &page));
  clearConstraint();
  updateActualPageNr();
  refreshZoomCommands();
}

// Detects a zoom that flips between two values. A new zoom can show or hide a scroll bar, this
// resizes the view, and resizeEvent applies the constraint again, possibly back to the first zoom.
// With a window of 4, the zooms 1.0, 1.2, 1.0, 1.2 count as such a loop.
bool ZuPDFDocumentSingleView::constraintOscillates() const {
  const QList<double>& z = m_constraintZooms;
  if (z.size() != m_constraintWindow || z.size() < 2)
    return false;
  const double last = z.last();
  const double secondLast = z[z.size() - 2];
  // Two equal values at the end mean that the zoom has settled.
  if (ZuGuiUtils::fuzzyEqual(last, secondLast, 5))
    return false;
  // Position counted from the end, so that the newest value stands at an odd place.
  for (int i = 0; i < z.size(); ++i) {
    const bool likeLast = (z.size() - 1 - i) % 2 == 0;
    if (!ZuGuiUtils::fuzzyEqual(z[i], likeLast ? last : secondLast, 5))
      return false;
  }
  return true;
}

void ZuPDFDocumentSingleView::applyConstraint(bool p_clearWindow) {
  // Callers acting on a deliberate change clear the collected zooms. Only resizeEvent passes
  // false, so that a loop through repeated resizing can build up and be seen.
  if (p_clearWindow)
    m_constraintZooms.clear();
  if (m_viewConstraint == 0)
    return;
  m_constraintZooms.append(zoom());
  while (m_constraintZooms.size() > m_constraintWindow)
    m_constraintZooms.removeFirst();
  // Keeps the zoom of the moment and breaks the loop. Clearing the list lets later resizes fit the
  // view again.
  if (constraintOscillates()) {
    m_constraintZooms.clear();
    return;
  }
  const ZuPDFPageGridLayout& l = layout();
  const double g = pageGap();
  // Number of horizontal gaps: three columns have four, one on each outer side and two between
  // them, while a single page has two.
  const double e = isMultiPageViewMode() ? l.columnCount + 1 : 2;
  const QSizeF available(viewSize().width() - e * g, viewSize().height() - 2 * g);
  double w = 0;
  double h = 0;
  // Both branches compute the content size at zoom 1. Gaps do not grow with the zoom, so they are
  // taken off before dividing. Floating modes use the layout width and the height of the last row.
  if (isFloatingViewMode()) {
    if (l.pageCount <= 0)
      return;
    w = (l.size.width() - e * g) / zoom();
    h = l.lastRowHeight / zoom();
  } else {
    const QList<int>& visible = visiblePages();
    if (visible.isEmpty())
      return;
    // In the paged modes the visible pages stand side by side, so widths add up and the tallest
    // page sets the height.
    for (int page : visible) {
      w += l.pages[page].rect.width() / zoom();
      h = qMax(h, l.pages[page].rect.height() / zoom());
    }
  }
  // A view smaller than its gaps or a page without size would give a zoom of zero, a negative one
  // or a division by zero.
  if (w <= 0 || h <= 0 || available.width() <= 0 || available.height() <= 0)
    return;
  double z = zoom();
  // The constraint 1 fits the whole content, 2 its width and 3 its height. For content 600 wide at
  // zoom 1 and 900 pixels available, constraint 2 gives a zoom of 1.5.
  switch (m_viewConstraint) {
    case 1:
      z = ZuGuiUtils::fitRectF(QRectF(0, 0, w, h), QRectF(QPointF(0, 0), available), 1, true)
              .height() /
          h;
      break;
    case 2:
      z = available.width() / w;
      break;
    case 3:
      z = available.height() / h;
      break;
    default:
      return;
  }
  // Skipping an equal zoom ends the sequence of resizing and fitting once the result is stable.
  if (!ZuGuiUtils::fuzzyEqual(z, zoom(), 5))
    changeZoom(1, z, nullptr, true);
}

void ZuPDFDocumentSingleView::setViewConstraint(int p_constraint) {
  // With 0 the constraint is only dropped and the zoom remains, because applyConstraint returns
  // early for it.
  if (p_constraint != m_viewConstraint) {
    m_viewConstraint = p_constraint;
    applyConstraint(true);
  }
  refreshConstraintCommands();
}

// ---- layout ----

void ZuPDFDocumentSingleView::setViewMode(int p_mode) {
  // The switch happens inside keepPointAcross, so the page point in the middle of the view stays
  // there although the new mode arranges the pages differently.
  if (p_mode != viewMode() && p_mode >= 0 && p_mode < ZuPDFViewMode::Count) {
    const QPointF centre(viewSize().width() / 2.0, viewSize().height() / 2.0);
    keepPointAcross(centre, S::PageViewPt, [this, p_mode]() {
      setViewModeField(p_mode);
      markAllDirty();
      noteViewChange(C::ViewMode);
      updateView(false, false);
    });
    applyConstraint(true);
  }
  // Also done for a mode that was already set or is out of range, which puts the check marks back
  // to the mode in use.
  refreshViewModeCommands();
}

void ZuPDFDocumentSingleView::setViewRotation(int p_rotation) {
  // Brings any number of quarter turns into 0 to 3, negative ones too: -1 becomes 3, as the C++
  // remainder alone would be -1.
  const int rotation = ((p_rotation % 4) + 4) % 4;
  if (rotation == viewRotation())
    return;
  const QPointF centre(viewSize().width() / 2.0, viewSize().height() / 2.0);
  keepPointAcross(centre, S::PageNorm, [this, rotation]() {
    setViewRotationField(rotation);
    markAllDirty();
    noteViewChange(C::ViewRotation);
    updateView(false, false);
  });
  applyConstraint(true);
}

void ZuPDFDocumentSingleView::rotateView(bool p_counterClockwise) {
  setViewRotation(p_counterClockwise ? (viewRotation() + 3) % 4 : (viewRotation() + 1) % 4);
}

void ZuPDFDocumentSingleView::relayoutKeepingCentre() {
  // Makes the next timeout of the history timer pass without an entry, so that a relayout does not
  // become a step in the history.
  m_skipNextEntry = true;
  const QPointF centre(viewSize().width() / 2.0, viewSize().height() / 2.0);
  keepPointAcross(centre, S::PageViewPt, [this]() {
    markAllDirty();
    noteViewChange(C::ViewMode);
    updateView(false, false);
  });
  applyConstraint(true);
}

void ZuPDFDocumentSingleView::invalidateLayout() {
  // Only marks things as outdated and refreshes the page commands; it requests no repaint itself.
  markAllDirty();
  if (ZuPDFDocument* document = pdfDocument())
    document->markPageGeometryDirty();
  refreshPageCommands();
}

bool ZuPDFDocumentSingleView::shownPageLeft(double* p_left) const {
  // Gives the widget x coordinate of the first shown page. Layout coordinates become widget
  // coordinates by taking off the scroll position and the centring offset.
  const QList<int>& shown = visiblePages();
  if (shown.isEmpty())
    return false;
  *p_left = layout().pages[shown.first()].rect.left() - scrollPosition().x() - centringOffset().x();
  return true;
}

void ZuPDFDocumentSingleView::keepShownPageLeft(double p_left) {
  double left = 0;
  if (!shownPageLeft(&left))
    return;
  // The shift is increased by the missing distance: a page at 100 that should be at 120 gets 20
  // more.
  setCentringShift(centringShift() + p_left - left);
  // What the shift could not do (pages wider than the view, or a row at the view's edge):
  // scrolling does.
  if (shownPageLeft(&left) && qAbs(p_left - left) >= 0.5)
    setScrollPosition(scrollPosition() - QPointF(p_left - left, 0));
}

void ZuPDFDocumentSingleView::resizeEvent(QResizeEvent* p_event) {
  // Where the first shown page stood in the window before the new size.
  QWidget* top = window();
  // Everything about the old state has to be read before the base class handles the event. At the
  // first resize the stored window size is still invalid, so there is no earlier place to keep.
  double leftBefore = 0;
  const bool shownBefore = m_windowSizeAtResize.isValid() && shownPageLeft(&leftBefore);
  const double zoomBefore = zoom();
  const bool sameWindow = m_windowSizeAtResize == top->size();
  // The view's own offset in the window is needed too, as a panel on the left moves the whole
  // view. A page at 300 in a view starting at 0 has to be at 100 once the view starts at 200.
  const int leftInWindow = mapTo(top, QPoint(0, 0)).x();
  const int leftInWindowBefore = m_leftInWindow;
  m_windowSizeAtResize = top->size();
  m_leftInWindow = leftInWindow;
  ZuPDFDocumentSingleViewBase::resizeEvent(p_event);
  // Until the first paint, the restored state is applied afresh at each new size, since clamping
  // to an early, small size could have lost the position. The flag keeps the setters from
  // discarding the waiting state.
  if (m_pendingRestore) {
    const ZuPDFViewState state = *m_pendingRestore;
    m_restoring = true;
    applyViewState(state);
    m_restoring = false;
    return;
  }
  // Clamps the old position to the range of the new size before the constraint is applied.
  setScrollPosition(scrollPosition());
  applyConstraint(false);
  // In a window of the same size the view got narrower or wider because a side panel opened
  // or closed beside it: the page stays where it stood in the window. A new window size, or
  // a zoom that follows the width, centres the pages again.
  if (sameWindow && shownBefore && p_event->oldSize().width() != width() && zoom() == zoomBefore)
    keepShownPageLeft(leftBefore + leftInWindowBefore - leftInWindow);
  else if (!sameWindow)
    setCentringShift(0);
  updateActualPageNr();
}

// ---- view state and history ----

ZuPDFViewState ZuPDFDocumentSingleView::viewState() const {
  ZuPDFViewState state;
  state.rotation = viewRotation();
  state.viewMode = viewMode();
  state.zoom = zoom();
  state.scrollPosition = scrollPosition();
  state.actualPage = actualPageNr();
  state.viewConstraint = m_viewConstraint;
  return state;
}

void ZuPDFDocumentSingleView::viewChanged(ZuPDFViewChangeCauses p_causes) {
  // A resize or a restored state starts no timer. Otherwise stepping through the history would
  // itself add an entry and cut off the way forward.
  if (!(p_causes & (C::ViewSize | C::ViewStateRestored)))
    m_historyTimer.start();
  activeTool()->viewChanged(this, p_causes);
  updateTextSelectToolbar();
}

void ZuPDFDocumentSingleView::onViewHistoryAddTimerTimeout() {
  // Also called directly by the constructor, so it does not rely on the timer having fired.
  m_historyTimer.stop();
  if (m_skipNextEntry) {
    m_skipNextEntry = false;
    return;
  }
  // A new state after stepping back replaces the way forward: with five entries and index 2, the
  // last two are deleted before the new one is added.
  while (m_history.size() > m_historyIndex + 1)
    delete m_history.takeLast();
  m_history.append(new ZuPDFViewState(viewState()));
  // At the limit the oldest entries go first. The index is set afterwards, because removing
  // entries at the front moves all others.
  while (m_history.size() > HistoryMaxEntries)
    delete m_history.takeFirst();
  m_historyIndex = m_history.size() - 1;
  refreshHistoryCommands();
}

void ZuPDFDocumentSingleView::stepViewHistory(bool p_back) {
  if (p_back) {
    if (m_historyIndex <= 0)
      return;
    --m_historyIndex;
  } else {
    if (m_historyIndex >= m_history.size() - 1)
      return;
    ++m_historyIndex;
  }
  applyViewState(*m_history[m_historyIndex]);
  refreshHistoryCommands();
}

// Writes the fields directly instead of calling setViewMode or setViewRotation, which would each
// keep the centre in place and apply a constraint on a half restored state. All numbers are
// bounded, so a state with values out of range is usable too.
void ZuPDFDocumentSingleView::applyViewState(const ZuPDFViewState& p_state) {
  setViewModeField(qBound(0, p_state.viewMode, ZuPDFViewMode::Count - 1));
  setZoomField(qBound(MinZoom, p_state.zoom, MaxZoom));
  setScrollPositionField(p_state.scrollPosition);
  setViewRotationField(((p_state.rotation % 4) + 4) % 4);
  m_viewConstraint = qBound(0, p_state.viewConstraint, 3);
  const int count = layout().pageCount;
  setActualPageNrField(count <= 0 ? 0 : qBound(0, p_state.actualPage, count - 1));
  // This cause keeps viewChanged from starting the history timer on its own account.
  noteViewChange(C::ViewStateRestored);
  markAllDirty();
  refreshViewModeCommands();
  refreshZoomCommands();
  refreshPageCommands();
  refreshConstraintCommands();
  // The raw position was stored above. This call clamps it to the layout as it is with the
  // restored mode, zoom and rotation.
  setScrollPosition(p_state.scrollPosition);
  applyConstraint(true);
  updateActualPageNr();
  updateView(false, false);
}

// ---- overlays and snapshots ----

void ZuPDFDocumentSingleView::restoreViewState(const ZuPDFViewState& p_state) {
  // Applies the state at once, and keeps it for resizeEvent if the view has never been painted and
  // so may not have its final size.
  m_restoring = true;
  applyViewState(p_state);
  m_restoring = false;
  if (!m_painted)
    m_pendingRestore = p_state;
}

void ZuPDFDocumentSingleView::paintOverlay(QPainter* p_painter) {
  // The first paint ends the waiting of a restored state: from now on a resize keeps the present
  // position instead.
  m_painted = true;
  m_pendingRestore.reset();
  ZuPDFDocument* document = pdfDocument();
  if (document && documentView()) {
    // Widget coordinates are layout coordinates minus this origin. Pages without a visible part
    // are skipped before the document view draws their overlays.
    const QPointF origin = centringOffset() + scrollPosition();
    const ZuPDFPageGridLayout& l = layout();
    const QRectF viewRect(QPointF(0, 0), QSizeF(viewSize()));
    for (int pageNr : visiblePages()) {
      QRectF part;
      QPointF widgetPos;
      visiblePagePart(l.pages[pageNr].rect, origin, viewRect, &part, &widgetPos);
      if (part.isEmpty())
        continue;
      documentView()->paintPageOverlays(this, p_painter, pageNr, widgetPos, scale(), viewRotation(),
                                        part);
    }
  }
  // The order decides what covers what: comment popups are drawn over the tool's marks, and both
  // over the page overlays.
  activeTool()->paint(this, p_painter);
  commentPopups()->paint(this, p_painter);
  // In a split view the frame marks the pane whose commands are enabled.
  if (m_commandManager.isEnabled() && documentView() && documentView()->splitMode() != 0) {
    p_painter->save();
    p_painter->setPen(QPen(QColor(255, 176, 96), 3, Qt::SolidLine));
    p_painter->setBrush(Qt::NoBrush);
    p_painter->drawRect(QRectF(QPointF(0, 0), QSizeF(viewSize())));
    p_painter->restore();
  }
  if (m_splitPreviewLine.visible) {
    // The preview band is 10 pixels thick with the position in its middle: 300 gives 295 to 305.
    const QRectF band = m_splitPreviewLine.vertical
                            ? QRectF(m_splitPreviewLine.position - 5, 0, 10, viewSize().height())
                            : QRectF(0, m_splitPreviewLine.position - 5, viewSize().width(), 10);
    p_painter->fillRect(band, QBrush(Qt::darkGray, Qt::Dense4Pattern));
  }
}

QRect ZuPDFDocumentSingleView::snapshotRect(int p_mode, const QRectF& p_rect) const {
  const QRectF viewRect(QPointF(0, 0), QSizeF(viewSize()));
  QRectF result;
  // The mode 0 takes the whole view, 1 the given rectangle cut to the view, and 2 only the page
  // part with the largest area inside that rectangle. Other modes, or no overlap, give a null
  // rectangle.
  if (p_mode == 0) {
    result = viewRect;
  } else if (p_mode == 1 || p_mode == 2) {
    const QRectF r = p_rect.normalized().intersected(viewRect);
    if (!r.isValid())
      return QRect();
    result = r;
    if (p_mode == 2) {
      const QPointF origin = centringOffset() + scrollPosition();
      QRectF best;
      double bestArea = 0;
      for (int pageNr : visiblePages()) {
        const QRectF part = r.intersected(layout().pages[pageNr].rect.translated(-origin));
        if (!part.isValid())
          continue;
        const double area = part.width() * part.height();
        if (area > bestArea) {
          best = part;
          bestArea = area;
        }
      }
      if (!best.isValid())
        return QRect();
      result = best;
    }
  } else {
    return QRect();
  }
  // Rounds outwards, so that partly covered pixels at the border are included: 10.2 to 20.7
  // becomes 10 to 21.
  return result.toAlignedRect();
}

QImage ZuPDFDocumentSingleView::snapshotImage(int p_mode, const QRectF& p_rect) {
  if (p_mode < 0 || p_mode > 2)
    return QImage();
  // The whole view is rendered and then cut, so the rectangle can be used in widget coordinates as
  // it is.
  ZuPDFViewImmediateRenderer renderer(this);
  const QImage whole = renderer.renderToImage();
  if (p_mode == 0 || whole.isNull())
    return whole;
  const QRect r = snapshotRect(p_mode, p_rect);
  if (r.isNull() || r.isEmpty())
    return QImage();
  return whole.copy(r);
}

// ---- input ----

template <typename Event>
void ZuPDFDocumentSingleView::routeToStages(
    Event* p_event,
    void (ZuPDFViewInputHandler::*p_stage)(ZuPDFDocumentSingleView*, Event*)) {
  // Qt delivers input events as accepted, so the flag is cleared first to tell whether a stage
  // took the event. Comment popups lie on top and are asked first; the tool gets only what they
  // leave.
  p_event->setAccepted(false);
  (commentPopups()->*p_stage)(this, p_event);
  if (!p_event->isAccepted())
    (activeTool()->*p_stage)(this, p_event);
}

bool ZuPDFDocumentSingleView::event(QEvent* p_event) {
  const QEvent::Type type = p_event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
    QKeyEvent* key = static_cast<QKeyEvent*>(p_event);
    // A text box being edited keeps its keys from the window's shortcuts.
    if (type == QEvent::ShortcutOverride && documentView() &&
        documentView()->takesShortcutKey(key)) {
      key->accept();
      return true;
    }
    // The Tab key is caught here because QWidget::event uses it to move the focus before
    // keyPressEvent is reached. It goes on to the base class if neither stage accepts it.
    if (key->key() == Qt::Key_Tab) {
      routeToStages(key, &ZuPDFViewInputHandler::tabKeyPress);
      if (key->isAccepted())
        return true;
    }
  }
  return ZuPDFDocumentSingleViewBase::event(p_event);
}

void ZuPDFDocumentSingleView::inputMethodEvent(QInputMethodEvent* p_event) {
  if (documentView() && documentView()->inputMethodText(this, p_event))
    return;
  ZuPDFDocumentSingleViewBase::inputMethodEvent(p_event);
}

QVariant ZuPDFDocumentSingleView::inputMethodQuery(Qt::InputMethodQuery p_query) const {
  // An invalid answer means that the document view has nothing to say about this query, and the
  // base class answers.
  const QVariant answer = documentView() ? documentView()->inputMethodAnswer(p_query) : QVariant();
  return answer.isValid() ? answer : ZuPDFDocumentSingleViewBase::inputMethodQuery(p_query);
}

void ZuPDFDocumentSingleView::mousePressEvent(QMouseEvent* p_event) {
  // The base class runs first in the mouse handlers. Whatever it does to the accepted flag is
  // cleared again by routeToStages.
  ZuPDFDocumentSingleViewBase::mousePressEvent(p_event);
  routeToStages(p_event, &ZuPDFViewInputHandler::mousePress);
}

void ZuPDFDocumentSingleView::mouseReleaseEvent(QMouseEvent* p_event) {
  ZuPDFDocumentSingleViewBase::mouseReleaseEvent(p_event);
  routeToStages(p_event, &ZuPDFViewInputHandler::mouseRelease);
}

void ZuPDFDocumentSingleView::mouseMoveEvent(QMouseEvent* p_event) {
  ZuPDFDocumentSingleViewBase::mouseMoveEvent(p_event);
  routeToStages(p_event, &ZuPDFViewInputHandler::mouseMove);
}

void ZuPDFDocumentSingleView::mouseDoubleClickEvent(QMouseEvent* p_event) {
  // QWidget delivers a double click as a press first.
  ZuPDFDocumentSingleViewBase::mouseDoubleClickEvent(p_event);
  // Unlike other mouse events, a double click goes to both stages regardless of the flag and is
  // always accepted at the end.
  p_event->setAccepted(false);
  commentPopups()->mouseDoubleClick(this, p_event);
  activeTool()->mouseDoubleClick(this, p_event);
  p_event->accept();
}

void ZuPDFDocumentSingleView::enterEvent(QEvent* p_event) {
  ZuPDFDocumentSingleViewBase::enterEvent(p_event);
  // Enter and leave are notifications, so both stages get them and none can hold them back from
  // the other.
  commentPopups()->enter(this, p_event);
  activeTool()->enter(this, p_event);
}

void ZuPDFDocumentSingleView::leaveEvent(QEvent* p_event) {
  ZuPDFDocumentSingleViewBase::leaveEvent(p_event);
  commentPopups()->leave(this, p_event);
  activeTool()->leave(this, p_event);
}

void ZuPDFDocumentSingleView::keyReleaseEvent(QKeyEvent* p_event) {
  ZuPDFDocumentSingleViewBase::keyReleaseEvent(p_event);
  routeToStages(p_event, &ZuPDFViewInputHandler::keyRelease);
}

void ZuPDFDocumentSingleView::focusInEvent(QFocusEvent* p_event) {
  ZuPDFDocumentSingleViewBase::focusInEvent(p_event);
  emit sGotFocus();
}

void ZuPDFDocumentSingleView::keyPressEvent(QKeyEvent* p_event) {
  ZuPDFDocumentSingleViewBase::keyPressEvent(p_event);
  routeToStages(p_event, &ZuPDFViewInputHandler::keyPress);
  // The default keys below apply only to what no stage has taken, and only without modifiers.
  if (p_event->isAccepted() || p_event->modifiers() != Qt::NoModifier)
    return;
  switch (p_event->key()) {
    case Qt::Key_Up:
      scrollBy(QPointF(0, -ScrollStep), true);
      updateActualPageNr();
      break;
    case Qt::Key_Down:
      scrollBy(QPointF(0, ScrollStep), true);
      updateActualPageNr();
      break;
    case Qt::Key_Left:
    case Qt::Key_Right:
      // Left and right turn pages instead of scrolling sideways. At the first and last page the
      // request is clamped.
      turnToPage(actualPageNr() + (p_event->key() == Qt::Key_Left ? -1 : 1));
      break;
    // A screen up or down, as the scroll bar's page steps (turning pages in the paged modes).
    case Qt::Key_PageUp:
      scrollAction(false, 4, 0, 0, 0, 0);
      break;
    case Qt::Key_PageDown:
      scrollAction(false, 3, 0, 0, 0, 0);
      break;
    case Qt::Key_Home:
      turnToPage(0);
      break;
    case Qt::Key_End:
      turnToPage(layout().pageCount - 1);
      break;
    default:
      return;
  }
  p_event->accept();
}

void ZuPDFDocumentSingleView::wheelEvent(QWheelEvent* p_event) {
  ZuPDFDocumentSingleViewBase::wheelEvent(p_event);
  p_event->setAccepted(false);
  activeTool()->wheel(this, p_event);
  // A wheel turned while a mouse button is held does not scroll or zoom, and remains unaccepted.
  if (p_event->isAccepted() || p_event->buttons() != Qt::NoButton)
    return;
  // Qt reports the angle in eighths of a degree. A usual wheel notch of 120 becomes 15 degrees,
  // and the factor below makes it 75 pixels.
  int x = qRound(p_event->angleDelta().x() / 8.0);
  int y = qRound(p_event->angleDelta().y() / 8.0);
  if (p_event->modifiers() & Qt::ControlModifier) {
    const QPointF anchor = p_event->position();
    changeZoom(y > 0 ? 2 : 0, -1, &anchor, false);
  } else {
    // Shift turns a vertical wheel into horizontal scrolling and the reverse.
    if (p_event->modifiers() & Qt::ShiftModifier)
      std::swap(x, y);
    scrollBy(QPointF(-5.0 * x, -5.0 * y), true);
    updateActualPageNr();
  }
  p_event->accept();
}

// Each source keeps one wish, and a new one replaces it. A wish with NoCursor withdraws the
// source, after which the next in rank shows.
void ZuPDFDocumentSingleView::setRequiredCursor(int p_source, const ZuCursor& p_cursor) {
  m_cursorWishes.insert(p_source, p_cursor);
  const ZuCursor shown = shownCursor();
  if (shown.kind == ZuCursor::NoCursor)
    setCursor(Qt::ArrowCursor);
  else
    setCursor(shown.toCursor());
}

ZuCursor ZuPDFDocumentSingleView::shownCursor() const {
  const bool hand = documentView() && documentView()->isHandToolActive();
  // Higher numbers win. Sources 3 and 2 count only while the hand tool is active; their wishes
  // stay stored, so they are effective again when it returns.
  for (int source : {4, 3, 2, 1, 0}) {
    if ((source == 3 || source == 2) && !hand)
      continue;
    const ZuCursor wish = m_cursorWishes.value(source);
    if (wish.kind != ZuCursor::NoCursor)
      return wish;
  }
  return ZuCursor();
}

void ZuPDFDocumentSingleView::onCustomContextMenuRequested(const QPoint& p_pos) {
  QMenu menu;
  int added = 0;
  // Shows the actions attached to this widget, except those of type ZuAction that are not meant
  // for a context menu. The menu does not open if nothing is left.
  for (QAction* action : actions()) {
    ZuAction* own = qobject_cast<ZuAction*>(action);
    if (own && !own->isContextMenuAction())
      continue;
    menu.addAction(action);
    ++added;
  }
  if (added > 0)
    menu.exec(mapToGlobal(p_pos));
}

// ---- text-select toolbar ----

void ZuPDFDocumentSingleView::createTextSelectToolbar() {
  m_toolbar = new QToolBar(this);
  m_toolbar->setStyleSheet(
      QStringLiteral(".QToolBar {background: white; border: 1px solid gray; }"));
  m_toolbar->setIconSize(QSize(24, 24));
  // A bit mask of the buttons to show: 0x081 gives highlight and copy text. It is read when the
  // toolbar is built, whereas the setting that enables the toolbar is read at each update.
  const int buttons =
      ZuPDFViewServices::setting(QStringLiteral("view/text_select_toolbar/buttons")).toInt();
  for (const ToolbarButton& b : kToolbarButtons) {
    if (!(buttons & b.bit))
      continue;
    ZuCommandAction* action = m_commandManager.createCommandAction(
        ZuCommandIds::TextSelectToolbarBase + b.button,
        ZuWidgetServices::loadIcon(QString::fromLatin1(b.icon)),
        QCoreApplication::translate("ZuPDFDocumentSingleView", b.text), false);
    action->setWhatsThis(QCoreApplication::translate("ZuPDFDocumentSingleView", b.whatsThis));
    action->setRichToolTip(QString());
    // The toolbar becomes the owner of its actions, so they are deleted together with it.
    action->setParent(m_toolbar);
    m_toolbar->addAction(action);
  }
  // A hidden toolbar gets no size from a layout pass, but updateTextSelectToolbar needs the size
  // to place it.
  m_toolbar->adjustSize();
  m_toolbar->hide();
}

void ZuPDFDocumentSingleView::setTextSelectToolbarRequested(bool p_on) {
  m_toolbarRequested = p_on;
  updateTextSelectToolbar();
}

void ZuPDFDocumentSingleView::setTextSelectToolbarAnchor(int p_pageNr,
                                                         const QPointF& p_pdfPagePoint) {
  m_toolbarPageNr = p_pageNr;
  m_toolbarAnchor = p_pdfPagePoint;
  updateTextSelectToolbar();
}

// Builds the toolbar on first use. The const_cast lets a const getter do so, and the pointer never
// changes what the view shows.
QToolBar* ZuPDFDocumentSingleView::textSelectToolbar() const {
  if (!m_toolbar)
    const_cast<ZuPDFDocumentSingleView*>(this)->createTextSelectToolbar();
  return m_toolbar;
}

void ZuPDFDocumentSingleView::updateTextSelectToolbar() {
  // Until it is first asked for there is nothing to place or hide.
  if (!m_toolbar && !m_toolbarRequested)
    return;
  textSelectToolbar();
  const bool enabled =
      ZuPDFViewServices::setting(QStringLiteral("view/text_select_toolbar/enabled")).toBool();
  // The toolbar needs a request, the setting, an anchor page and that page being visible. When the
  // page is scrolled out of sight the request stays, so the toolbar comes back with the page.
  if (m_toolbarRequested && enabled && m_toolbarPageNr != -1 &&
      visiblePages().contains(m_toolbarPageNr)) {
    int page = m_toolbarPageNr;
    const QPointF a = mapPoint(m_toolbarAnchor, S::PdfPage, S::Widget, &page);
    const QSize size = m_toolbar->size();
    // Places the toolbar above the anchor and inside the view: 250 wide in a view of 800, an
    // anchor at 700 gives 550. The outer maximum wins, so a toolbar larger than the view starts at
    // 0.
    const int left = qMax(qMin(double(viewSize().width() - size.width()), a.x()), 0.0);
    const int top =
        qMax(qMin(double(viewSize().height() - size.height()), a.y() - size.height()), 0.0);
    if (m_toolbar->isHidden())
      m_toolbar->show();
    m_toolbar->move(left, top);
  } else if (!m_toolbar->isHidden()) {
    m_toolbar->hide();
  }
}

void ZuPDFDocumentSingleView::runTextSelectToolbarButton(int p_button) {
  if (documentView()) {
    // The toolbar's first buttons, in their order.
    using T = ZuTextSelectType;
    // Indexed by button number, not by display order, so this array must follow the numbers in
    // kToolbarButtons.
    constexpr T types[] = {T::Highlight, T::Underline, T::Squiggly,   T::StrikeOut,
                           T::Link,      T::Blacken,   T::Reconstruct};
    if (p_button >= 0 && p_button < int(std::size(types))) {
      if (documentView()->applyTextSelectionMarkup(this, types[p_button]))
        updateView(true, false);
    } else if (p_button == 7) {
      documentView()->copySelectedText();
    } else if (p_button == 8) {
      documentView()->addBookmarkViaSideMenu();
    }
  }
  // Any button closes the toolbar, also when no document view was there to do the work.
  setTextSelectToolbarRequested(false);
}

// ---- actions and destinations ----

namespace {
// Shared by all views of the process. While it is empty, warnings appear in a message box.
ZuPDFDocumentSingleView::WarningPresenter g_warningPresenter;
}

void ZuPDFDocumentSingleView::setWarningPresenter(WarningPresenter p_presenter) {
  g_warningPresenter = std::move(p_presenter);
}

void ZuPDFDocumentSingleView::showActionWarning(const QString& p_text) {
  if (g_warningPresenter) {
    g_warningPresenter(window(), p_text);
    return;
  }
  ZuMessageBox::showMessage(window(), tr("Warning"), p_text, ZuMessageBox::Ok,
                            ZuMessageBox::Warning);
}

QList<FPDF_ACTION> ZuPDFDocumentSingleView::actionChain(FPDF_DOCUMENT p_document,
                                                        FPDF_ACTION p_action) {
  // Flattens an action and its successors into running order. Each action is taken once, so
  // actions that refer back to each other do not loop forever. If A leads to B and C, and B to D,
  // the result is A, B, D, C.
  QList<FPDF_ACTION> chain;
  if (!p_action)
    return chain;
  QSet<FPDF_ACTION> seen;
  QList<FPDF_ACTION> stack{p_action};
  while (!stack.isEmpty()) {
    FPDF_ACTION action = stack.takeLast();
    if (!action || seen.contains(action))
      continue;
    seen.insert(action);
    chain.append(action);
    const QList<FPDF_ACTION> next =
        ZuPDFViewActionModel::instance()->nextActions(p_document, action);
    // Pushed in reverse, because the stack hands out the last one first.
    for (int i = next.size() - 1; i >= 0; --i)
      stack.append(next[i]);
  }
  return chain;
}

void ZuPDFDocumentSingleView::executeActions(FPDF_ACTION p_action,
                                             const ZuPDFActionSource& p_source) {
  ZuPDFDocument* document = pdfDocument();
  if (!p_action || !documentView() || !document || !document->handle())
    return;
  ZuPDFViewActionModel* model = ZuPDFViewActionModel::instance();
  QString shared;
  // The chain is complete before its first action runs, and a failed action does not stop those
  // after it.
  for (FPDF_ACTION action : actionChain(document->handle(), p_action)) {
    QString error;
    bool ok = true;
    switch (model->kind(document->handle(), action)) {
      case ZuPDFViewActionModel::GoTo:
        ok = executeGoToAction(action, p_source, &error);
        break;
      case ZuPDFViewActionModel::RemoteGoTo:
        ok = executeRemoteGoToAction(model->filePath(action), action, p_source, &error);
        break;
      case ZuPDFViewActionModel::Uri:
        ok = executeUriAction(model->uri(document->handle(), action), p_source, &error);
        break;
      case ZuPDFViewActionModel::Launch:
        ok = executeLaunchAction(model->filePath(action), p_source, &error);
        break;
      case ZuPDFViewActionModel::Named:
        ok = executeNamedAction(model->namedActionName(action), p_source, &error);
        break;
      case ZuPDFViewActionModel::ResetForm:
        // No error text is passed, so a form that cannot be reset fails without a warning.
        ok = executeResetFormAction(action, p_source, nullptr);
        break;
      case ZuPDFViewActionModel::JavaScript: {
        const ZuPDFFormEnvironment* form = document->formField();
        FPDF_FORMHANDLE handle = form ? form->formHandle() : nullptr;
        // Scripts run only with a form handle and a source that names its link or bookmark;
        // otherwise the action is passed over silently.
        if (handle && ((p_source.kind == ZuPDFActionSource::Link && p_source.link) ||
                       (p_source.kind == ZuPDFActionSource::Bookmark && p_source.bookmark))) {
          model->runJavaScript(handle, p_source, action);
        }
        break;
      }
      default:
        // All unsupported actions of a chain share one message, shown after the loop, instead of
        // one warning each.
        shared = tr("Some actions are currently not supported and could not be executed.");
        break;
    }
    if (!ok && !error.isEmpty())
      showActionWarning(error);
  }
  if (!shared.isEmpty())
    showActionWarning(shared);
}

bool ZuPDFDocumentSingleView::executeGoToAction(FPDF_ACTION p_action,
                                                const ZuPDFActionSource&,
                                                QString* p_error) {
  ZuPDFDocument* document = pdfDocument();
  FPDF_DOCUMENT handle = document ? document->handle() : nullptr;
  FPDF_DEST dest = ZuPDFViewActionModel::instance()->destination(handle, p_action);
  if (!dest) {
    if (p_error)
      *p_error =
          tr("An action could not be executed. The location within the current document is not "
             "found.");
    return false;
  }
  ZuPDFDestination destination;
  {
    // The engine lock covers only the reading of the destination. It ends with this block, before
    // the permission question and the scrolling.
    const ZuEngineLock locker;
    destination = ZuPDFDestination::fromDest(handle, dest);
  }
  if (!destination.valid) {
    if (p_error)
      *p_error =
          tr("An action could not be executed. The location within the current document is not "
             "valid.");
    return false;
  }
  // A refused permission counts as success, here and in the other actions, as the user needs no
  // warning about an own decision.
  if (documentView()->askActionPermission(window(), ZuPDFActionPermission::GoTo, QString()))
    goToDestination(destination);
  return true;
}

QString ZuPDFDocumentSingleView::resolveActionPath(const QString& p_path) const {
  // A path that exists as given is used unchanged. Otherwise it is tried relative to the folder of
  // the document. If that fails too, the given path is returned, so that the error message shows
  // it.
  if (QFileInfo::exists(p_path) || !pdfDocument())
    return p_path;
  const QFileInfo documentFile(pdfDocument()->filePath());
  if (pdfDocument()->filePath().isEmpty())
    return p_path;
  const QString candidate =
      QDir::cleanPath(documentFile.absolutePath() + QDir::separator() + p_path);
  return QFileInfo::exists(candidate) ? candidate : p_path;
}

bool ZuPDFDocumentSingleView::executeRemoteGoToAction(const QString& p_path,
                                                      FPDF_ACTION p_action,
                                                      const ZuPDFActionSource&,
                                                      QString* p_error) {
  if (!p_action)
    return false;
  const QString path = resolveActionPath(p_path);
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    if (p_error)
      *p_error = tr("An action could not be executed. File not found:") + "\n\n" + path;
    return false;
  }
  if (!QUrl::fromLocalFile(path).isValid()) {
    if (p_error)
      *p_error = tr("An action could not be executed. File path is not valid:") + "\n\n" + path;
    return false;
  }
  if (!documentView()->askActionPermission(window(), ZuPDFActionPermission::RemoteGoTo, path))
    return true;
  // A document that does not open gives false without a text, so executeActions shows no warning
  // for it.
  return documentView()->openRemoteDocument(path, p_action);
}

bool ZuPDFDocumentSingleView::executeLaunchAction(const QString& p_path,
                                                  const ZuPDFActionSource&,
                                                  QString* p_error) {
  const QString path = resolveActionPath(p_path);
  if (path.isEmpty() || !QFileInfo::exists(path)) {
    if (p_error)
      *p_error = tr("An action could not be executed. File not found:") + "\n\n" + path;
    return false;
  }
  const QUrl url = QUrl::fromLocalFile(path);
  if (!url.isValid()) {
    if (p_error)
      *p_error = tr("An action could not be executed. File path is not valid:") + "\n\n" + path;
    return false;
  }
  // The question is asked with the resolved path, after the checks, so the user sees the file that
  // would really be opened.
  if (!documentView()->askActionPermission(window(), ZuPDFActionPermission::Launch, path))
    return true;
  if (!QDesktopServices::openUrl(url)) {
    if (p_error)
      *p_error = tr("Failed to open/launch file:") + "\n\n" + path;
    return false;
  }
  return true;
}

bool ZuPDFDocumentSingleView::executeUriAction(const QString& p_uri,
                                               const ZuPDFActionSource& p_source,
                                               QString* p_error) {
  // The tolerant mode corrects common mistakes, such as spaces that are not encoded, which a
  // strict reading would reject.
  const QUrl url = QUrl::fromEncoded(p_uri.toUtf8(), QUrl::TolerantMode);
  if (!url.isValid() || p_uri.isEmpty()) {
    if (p_error)
      *p_error =
          tr("An action could not be executed. URI of the website is not valid:") + "\n\n" + p_uri;
    return false;
  }
  // Only a website or a mail address is what the URI setting allows: any other scheme (a local
  // file, a share, a program's own scheme) has the desktop start something, a launch.
  const QString scheme = url.scheme().toLower();
  if (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
      scheme != QLatin1String("mailto")) {
    // A file URI takes the way of a launch action, with its file check and its permission
    // question.
    if (url.isLocalFile())
      return executeLaunchAction(url.toLocalFile(), p_source, p_error);
    if (!documentView()->askActionPermission(window(), ZuPDFActionPermission::Launch,
                                             url.toString()))
      return true;
    if (!QDesktopServices::openUrl(url)) {
      if (p_error)
        *p_error = tr("Failed to open/launch file:") + "\n\n" + p_uri;
      return false;
    }
    return true;
  }
  if (!documentView()->askActionPermission(window(), ZuPDFActionPermission::Uri, url.toString()))
    return true;
  if (!QDesktopServices::openUrl(url)) {
    if (p_error)
      *p_error = tr("Failed to open website:") + "\n\n" + p_uri;
    return false;
  }
  return true;
}

bool ZuPDFDocumentSingleView::executeNamedAction(const QString& p_name,
                                                 const ZuPDFActionSource&,
                                                 QString* p_error) {
  static const QStringList names{"NextPage", "PrevPage", "FirstPage",
                                 "LastPage", "Print",    "SaveAs"};
  // The index ties this list to the descriptions and page targets below, so all three must keep
  // the same order.
  const int index = names.indexOf(p_name);
  if (index < 0) {
    if (p_error)
      *p_error =
          tr("An action could not be executed. The named application task is not supported:") +
          "\n\n" + p_name;
    return false;
  }
  const QString descriptions[] = {tr("Jump to next page."),      tr("Jump to previous page."),
                                  tr("Jump to first page."),     tr("Jump to last page."),
                                  tr("Print current document."), tr("Save current document as.")};
  if (!documentView()->askActionPermission(window(), ZuPDFActionPermission::Named,
                                           descriptions[index]))
    return true;
  if (index <= 3) {
    const int actual = actualPageNr();
    // Targets past either end are clamped by turnToPage: the next page after the last leaves the
    // view where it is.
    const int targets[] = {actual + 1, actual - 1, 0, layout().pageCount - 1};
    turnToPage(targets[index]);
  } else {
    m_commandManager.executeCommand(index == 4 ? 700 : 202);
  }
  return true;
}

bool ZuPDFDocumentSingleView::executeResetFormAction(FPDF_ACTION p_action,
                                                     const ZuPDFActionSource&,
                                                     QString*) {
  ZuPDFDocument* document = pdfDocument();
  if (!p_action || !document || !document->formField())
    return false;
  if (!documentView()->askActionPermission(window(), ZuPDFActionPermission::ResetForm, QString()))
    return true;
  return documentView()->resetForm(p_action);
}

void ZuPDFDocumentSingleView::goToDestination(const ZuPDFDestination& p_destination) {
  const ZuPDFDestination& d = p_destination;
  if (!d.valid || d.pageIndex < 0 || d.pageIndex >= layout().pageCount)
    return;
  // The page is turned first, because in the paged modes scrolling is limited to the row of the
  // visible pages.
  turnToPage(d.pageIndex);
  int page = actualPageNr();
  auto positionAsXyz = [&]() {
    QPointF p = mapPoint(QPointF(d.hasLeft ? d.left : 0, d.hasTop ? d.top : 0), S::PdfPage,
                         S::LayoutPx, &page);
    // In PDF page space y grows upwards from the bottom, so 0 for a missing top would lead to the
    // page's lower edge. The normalised origin gives the upper edge instead.
    if (!d.hasTop)
      p.setY(mapPoint(QPointF(0, 0), S::PageNorm, S::LayoutPx, &page).y());
    setScrollPosition(p);
  };
  switch (d.viewType) {
    case ZuPDFDestination::XYZ:
      // The zoom is set before the position, since layout coordinates depend on it. A zoom of 0
      // leaves the present one, as in the PDF format.
      if (d.hasZoom && d.zoom > 0)
        changeZoom(1, d.zoom, nullptr, false);
      positionAsXyz();
      break;
    case ZuPDFDestination::Fit:
    case ZuPDFDestination::FitB:
    case ZuPDFDestination::FitH:
    case ZuPDFDestination::FitBH:
    case ZuPDFDestination::FitV:
    case ZuPDFDestination::FitBV: {
      const double g = pageGap();
      const QSizeF available(viewSize().width() - 2 * g, viewSize().height() - 2 * g);
      // The page size at zoom 1, found by dividing out the present zoom. The variants for the
      // bounding box are treated like their plain forms and use the whole page.
      const QSizeF pageSize = layout().pages[page].rect.size() / zoom();
      if (pageSize.width() > 0 && pageSize.height() > 0 && available.width() > 0 &&
          available.height() > 0) {
        double z;
        if (d.viewType == ZuPDFDestination::Fit || d.viewType == ZuPDFDestination::FitB)
          z = ZuGuiUtils::fitRectF(QRectF(QPointF(0, 0), pageSize),
                                   QRectF(QPointF(0, 0), available), 1, true)
                  .height() /
              pageSize.height();
        else if (d.viewType == ZuPDFDestination::FitH || d.viewType == ZuPDFDestination::FitBH)
          z = available.width() / pageSize.width();
        else
          z = available.height() / pageSize.height();
        if (!ZuGuiUtils::fuzzyEqual(z, zoom(), 5))
          changeZoom(1, z, nullptr, false);
      }
      positionAsXyz();
      break;
    }
    case ZuPDFDestination::FitR:
      // Needs all four edges; if one is missing, the view stays at the page turned to above. The
      // corners are normalised because rotation or the upward y axis can swap them.
      if (d.hasLeft && d.hasTop && d.hasRight && d.hasBottom) {
        const QPointF a = mapPoint(QPointF(d.left, d.top), S::PdfPage, S::Widget, &page);
        const QPointF b = mapPoint(QPointF(d.right, d.bottom), S::PdfPage, S::Widget, &page);
        zoomToRect(QRectF(a, b).normalized());
      }
      break;
    default:
      break;
  }
}

// Describes the present place by page and top only. Without a left edge and a zoom,
// goToDestination returns to the height on the page and keeps the zoom in use then.
ZuPDFDestination ZuPDFDocumentSingleView::currentPositionDestination() const {
  ZuPDFDestination d;
  d.valid = true;
  d.pageIndex = actualPageNr();
  d.viewType = ZuPDFDestination::XYZ;
  int page = actualPageNr();
  const QPointF p = mapPoint(scrollPosition(), S::LayoutPx, S::PdfPage, &page);
  const ZuPDFPageGeometryCache* geometry = pageGeometryWith(page);
  if (geometry && page >= 0 && page < geometry->pages.size()) {
    d.hasTop = true;
    // At the top of a page the view starts in the gap above it, outside the page. For a page 842
    // high, a value of 850 is stored as 842.
    d.top = qBound(0.0, p.y(), geometry->pages[page].size.height());
  }
  return d;
}
