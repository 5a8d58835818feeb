/*
 * Builds the frame of one pane and keeps its scroll bars in step with the single view. A bar's
 * action or a mouse move over a bar goes through sliderAction to the view, which decides the new
 * scroll position. The view's sViewChanged then leads back to updateScrollBars, where the bars
 * take over range, value and visibility. Wheel events on the bars and drags of the split handles
 * arrive through the event filter and are handed to the view or the document view. The bars hold
 * no position of their own, so whatever they show is overwritten at the next view change.
 */
#include "view/zupdfdocumentscrollview.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

#include "view/zupdfdocumentrulerview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentviewhost.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zuscrollbar.h"

// The view's style sheets live in a static library: register them once.
static void ensureViewResources() {
  // The initialiser of a local static runs once, so further panes skip the registration.
  // Q_INIT_RESOURCE must stand in a function outside any namespace, which is why it is wrapped
  // here and not called from a namespace.
  static const bool done = [] {
    Q_INIT_RESOURCE(view);
    return true;
  }();
  Q_UNUSED(done);
}

ZuPDFDocumentScrollView::ZuPDFDocumentScrollView(QWidget* p_parent,
                                                 ZuPDFDocumentViewHost* p_documentView,
                                                 ZuCommandManager* p_parentManager)
    : QWidget(p_parent), m_documentView(p_documentView) {
  ensureViewResources();
  // The single view is created before the rulers, because each of them takes its pointer. All
  // children have this widget as parent and are deleted with it.
  m_singleView = new ZuPDFDocumentSingleView(this, p_documentView, p_parentManager);
  m_horizontalScrollBar = new ZuScrollBar(Qt::Horizontal, this);
  m_horizontalSplitHandle = new QWidget(this);
  m_verticalScrollBar = new ZuScrollBar(Qt::Vertical, this);
  m_verticalSplitHandle = new QWidget(this);
  m_cornerRuler = new ZuPDFDocumentRulerView(this, ZuPDFRulerKind::Corner, m_singleView);
  m_horizontalRuler = new ZuPDFDocumentRulerView(this, ZuPDFRulerKind::Horizontal, m_singleView);
  m_verticalRuler = new ZuPDFDocumentRulerView(this, ZuPDFRulerKind::Vertical, m_singleView);

  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout();
  auto* right = new QVBoxLayout();
  auto* grid = new QGridLayout();
  auto* bottom = new QHBoxLayout();
  // Without zero margins and spacing, the rulers and bars would stand apart from the view, and the
  // style's default gaps would show between them.
  for (QLayout* l : std::initializer_list<QLayout*>{outer, left, right, grid, bottom}) {
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
  }
  outer->addLayout(left);
  outer->addLayout(right);
  grid->addWidget(m_cornerRuler, 0, 0);
  grid->addWidget(m_horizontalRuler, 0, 1);
  grid->addWidget(m_verticalRuler, 1, 0);
  grid->addWidget(m_singleView, 1, 1);
  left->addLayout(grid);
  bottom->addWidget(m_horizontalSplitHandle);
  bottom->addWidget(m_horizontalScrollBar);
  left->addLayout(bottom);
  right->addWidget(m_verticalSplitHandle);
  right->addWidget(m_verticalScrollBar);

  connect(m_singleView, &ZuPDFDocumentSingleViewBase::sViewChanged, this,
          &ZuPDFDocumentScrollView::onSingleView_ViewChanged);
  for (ZuPDFDocumentRulerView* ruler : {m_cornerRuler, m_horizontalRuler, m_verticalRuler})
    ruler->setVisible(m_rulersVisible);

  const QString handleStyle =
      ZuWidgetServices::styleSheet(QStringLiteral(":style/scrollbar_viewsplitter_handle.qss"));
  m_horizontalSplitHandle->setFixedSize(10, 17);
  m_horizontalSplitHandle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_horizontalSplitHandle->setCursor(Qt::SplitHCursor);
  m_verticalSplitHandle->setFixedSize(17, 10);
  m_verticalSplitHandle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_verticalSplitHandle->setCursor(Qt::SplitVCursor);
  // Both handles are plain widgets with no mouse handling of their own: the event filter of this
  // class turns their presses, moves and releases into a split drag.
  for (QWidget* handle : {m_horizontalSplitHandle, m_verticalSplitHandle}) {
    handle->setStyleSheet(handleStyle);
    handle->installEventFilter(this);
  }

  m_horizontalScrollBar->setMousePosTracking(true);
  m_horizontalScrollBar->installEventFilter(this);
  m_horizontalScrollBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(m_horizontalScrollBar, &QAbstractSlider::actionTriggered, this,
          &ZuPDFDocumentScrollView::onHorizontalScrollBarSliderActionTriggered);
  connect(m_horizontalScrollBar, &ZuScrollBar::sMousePosRelToSliderChanged, this,
          &ZuPDFDocumentScrollView::onHorizontalScrollBarMousePosRelToSliderChanged);
  m_verticalScrollBar->setMousePosTracking(true);
  m_verticalScrollBar->installEventFilter(this);
  m_verticalScrollBar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  connect(m_verticalScrollBar, &QAbstractSlider::actionTriggered, this,
          &ZuPDFDocumentScrollView::onVerticalScrollBarSliderActionTriggered);
  connect(m_verticalScrollBar, &ZuScrollBar::sMousePosRelToSliderChanged, this,
          &ZuPDFDocumentScrollView::onVerticalScrollBarMousePosRelToSliderChanged);
  // No view change has been reported yet, so the bars get their first range and visibility here.
  updateScrollBars();
}

ZuPDFDocumentScrollView::~ZuPDFDocumentScrollView() = default;

// Returns nullptr for a kind outside ZuPDFRulerKind, so a caller with an unchecked number has to
// test the result.
ZuPDFDocumentRulerView* ZuPDFDocumentScrollView::ruler(int p_kind) const {
  switch (p_kind) {
    case ZuPDFRulerKind::Horizontal:
      return m_horizontalRuler;
    case ZuPDFRulerKind::Vertical:
      return m_verticalRuler;
    case ZuPDFRulerKind::Corner:
      return m_cornerRuler;
    default:
      return nullptr;
  }
}

void ZuPDFDocumentScrollView::setRulersVisible(bool p_on) {
  if (p_on == m_rulersVisible)
    return;
  m_rulersVisible = p_on;
  for (ZuPDFDocumentRulerView* ruler : {m_cornerRuler, m_horizontalRuler, m_verticalRuler})
    ruler->setVisible(p_on);
}

// The handles are shrunk to zero length instead of being hidden, because updateScrollBars sets
// their visibility along with the bars and would show hidden ones again at the next view change.
void ZuPDFDocumentScrollView::setSplitHandlesVisible(bool p_on) {
  if (p_on == m_splitHandlesEnabled)
    return;
  m_splitHandlesEnabled = p_on;
  m_horizontalSplitHandle->setFixedWidth(p_on ? 10 : 0);
  m_verticalSplitHandle->setFixedHeight(p_on ? 10 : 0);
}

// Copies the view's layout size, view size and scroll position into both bars. It reads only the
// view, so it can be called at any time to bring the bars back in line.
void ZuPDFDocumentScrollView::updateScrollBars() {
  const ZuPDFPageGridLayout& l = m_singleView->layout();
  const QSize v = m_singleView->viewSize();
  const QPointF scroll = m_singleView->scrollPosition();

  QScrollBar* vertical = m_verticalScrollBar;
  // Blocked signals keep the bar from announcing a new range or value as it merely mirrors the
  // view.
  vertical->blockSignals(true);
  // The range ends where the last screen begins: a layout 3000 high in a view of 800 gives 0 to
  // 2200, a page step of 800 and a single step of 26. A layout that fits gives 0 to 0, and the bar
  // is hidden below.
  vertical->setRange(0, qRound(qMax(l.size.height() - v.height(), 0.0)));
  vertical->setSingleStep(v.height() / 30);
  vertical->setPageStep(v.height());
  vertical->setValue(qRound(scroll.y()));
  vertical->blockSignals(false);
  const bool showVertical = l.size.height() > v.height();
  vertical->setVisible(showVertical);
  m_verticalSplitHandle->setVisible(showVertical);

  // In the paged modes the bar covers just the row of the first visible page plus a gap on both
  // sides, the same stretch to which setScrollPosition clamps. Floating modes, or no visible page,
  // use the whole layout width.
  double lo = 0;
  double hi = l.size.width();
  if (!m_singleView->isFloatingViewMode() && !m_singleView->visiblePages().isEmpty()) {
    const double gap = ZuPDFDocumentSingleViewBase::pageGap();
    const QRectF r = l.rows[l.pages[m_singleView->visiblePages().first()].row].centredRect.adjusted(
        -gap, -gap, gap, gap);
    lo = r.left();
    hi = r.right();
  }
  QScrollBar* horizontal = m_horizontalScrollBar;
  horizontal->blockSignals(true);
  // Rounding outwards keeps both ends reachable: with lo 100.4, hi 1300.2 and a view 1000 wide,
  // the range is 100 to 301.
  horizontal->setRange(int(std::floor(lo)), int(std::ceil(qMax(hi - v.width(), 0.0))));
  horizontal->setSingleStep(v.width() / 30);
  horizontal->setPageStep(v.width());
  horizontal->setValue(qRound(scroll.x()));
  horizontal->blockSignals(false);
  const bool showHorizontal = hi - lo > v.width();
  horizontal->setVisible(showHorizontal);
  m_horizontalSplitHandle->setVisible(showHorizontal);
}

// Uses sliderPosition, not value, since Qt emits actionTriggered when the slider position is
// already set but the value is not. With position 200, page step 800 and the mouse at 0.5 of the
// slider, the view gets 200, 600, 1000 and 600.
void ZuPDFDocumentScrollView::sliderAction(bool p_horizontal, int p_action) {
  ZuScrollBar* bar = p_horizontal ? m_horizontalScrollBar : m_verticalScrollBar;
  const int p = bar->sliderPosition();
  const double r = p_horizontal ? bar->mousePosRelToSlider().x() : bar->mousePosRelToSlider().y();
  m_singleView->scrollAction(p_horizontal, p_action, p, p + bar->pageStep() / 2,
                             p + bar->pageStep(), qRound(p + bar->pageStep() * r));
}

void ZuPDFDocumentScrollView::onVerticalScrollBarSliderActionTriggered(int p_action) {
  sliderAction(false, p_action);
}

void ZuPDFDocumentScrollView::onHorizontalScrollBarSliderActionTriggered(int p_action) {
  sliderAction(true, p_action);
}

// A mouse move relative to the slider is sent as a slider move, so that the view gets a fresh
// anchor even if the slider itself stays.
void ZuPDFDocumentScrollView::onHorizontalScrollBarMousePosRelToSliderChanged() {
  onHorizontalScrollBarSliderActionTriggered(QAbstractSlider::SliderMove);
}

void ZuPDFDocumentScrollView::onVerticalScrollBarMousePosRelToSliderChanged() {
  onVerticalScrollBarSliderActionTriggered(QAbstractSlider::SliderMove);
}

void ZuPDFDocumentScrollView::onSingleView_ViewChanged(ZuPDFViewChangeCauses) {
  updateScrollBars();
}

// Wheel events on a bar are consumed here, so the bar never scrolls by itself and drifts from the
// view.
bool ZuPDFDocumentScrollView::eventFilter(QObject* p_watched, QEvent* p_event) {
  const bool horizontalBar = p_watched == m_horizontalScrollBar;
  if ((horizontalBar || p_watched == m_verticalScrollBar) && p_event->type() == QEvent::Wheel) {
    QWheelEvent* wheel = static_cast<QWheelEvent*>(p_event);
    QPoint angle = wheel->angleDelta();
    // Swapping the axes lets an ordinary vertical wheel scroll sideways while the mouse is over
    // the horizontal bar.
    if (horizontalBar)
      angle = QPoint(angle.y(), angle.x());
    QWheelEvent replaced(wheel->position(), wheel->globalPosition(), QPoint(0, 0), angle,
                         wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                         wheel->source());
    m_singleView->wheelEvent(&replaced);
    return true;
  }
  const bool horizontalHandle = p_watched == m_horizontalSplitHandle;
  // A press starts the drag, and the true results keep the handle from processing these events
  // further. Other buttons fall through to QWidget.
  if (m_splitHandlesEnabled && m_documentView &&
      (horizontalHandle || p_watched == m_verticalSplitHandle)) {
    const QEvent::Type type = p_event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
        type == QEvent::MouseButtonRelease) {
      QMouseEvent* mouse = static_cast<QMouseEvent*>(p_event);
      if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        m_documentView->beginSplitDrag(horizontalHandle);
        return true;
      }
      // A move event has no button of its own, so the held buttons are tested instead of button().
      if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
        m_documentView->moveSplitDrag(horizontalHandle);
        return true;
      }
      if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        m_documentView->endSplitDrag(horizontalHandle);
        return true;
      }
    }
  }
  return QWidget::eventFilter(p_watched, p_event);
}
