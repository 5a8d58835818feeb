/*
 * Arranges a document's pages at the current zoom, rotation and view mode, maps points between
 * that arrangement and the widget, and paints through a renderer made on demand. Layout, visible
 * pages and centring offset are caches computed in that order, each behind its own dirty flag, so
 * setters only mark them and the const getters do the work. Page sizes are read in stages: what
 * the view shows at once, the rest in slices from a timer. Changes are collected and reported
 * together from a zero-interval timer, while the renderer hears of them immediately.
 */
#include "view/zupdfdocumentsingleviewbase.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSharedPointer>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "services/zuguiutils.h"
#include "view/zupdfdocsingleviewtransformgraph.h"
#include "view/zupdfdocumentviewhost.h"
#include "view/zupdfviewrenderer.h"
#include "view/zupdfviewservices.h"

// The values must stay in ascending order: zoomStep() scans them from one end and takes the first
// one past the current zoom.
const QVector<double>& ZuPDFDocumentSingleViewBase::zoomSteps() {
  static const QVector<double> steps{0.01,  0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5,
                                     0.667, 0.75, 1,    1.25,   1.5,   1.75, 2,    3,
                                     4,     6,    8,    10,     20,    40,   60,   80};
  return steps;
}

ZuPDFDocumentSingleViewBase::ZuPDFDocumentSingleViewBase(QWidget* p_parent,
                                                         ZuPDFDocumentViewHost* p_documentView)
    : QWidget(p_parent), m_documentView(p_documentView), m_viewSize(size()) {
  // Every paint covers the whole view (the renderer's pixmap, or grey): nothing of the parent
  // needs painting beneath it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Queued connections and signal spies carry the causes under their own name.
  static const int causesType = qRegisterMetaType<ZuPDFViewChangeCauses>("ZuPDFViewChangeCauses");
  Q_UNUSED(causesType);
  // A single shot of 0 ms runs once control is back in the event loop, so all changes made in one
  // handler reach the listeners as one report.
  m_viewChangedTimer.setSingleShot(true);
  m_viewChangedTimer.setInterval(0);
  connect(&m_viewChangedTimer, &QTimer::timeout, this,
          &ZuPDFDocumentSingleViewBase::onViewChangedTimerTimeout);
  // Not a single shot: it ticks until the document's page sizes are complete and is stopped in its
  // own handler.
  m_pageGeometryTimer.setInterval(1);
  connect(&m_pageGeometryTimer, &QTimer::timeout, this,
          &ZuPDFDocumentSingleViewBase::onPageGeometryTimerTimeout);
  // Pages painted while a prompt held back the renders are blank: when the last prompt ends,
  // every view paints its pages afresh.
  connect(ZuPDFLibrary::instance(), &ZuPDFLibrary::sViewRenderUnblocked, this,
          &ZuPDFDocumentSingleViewBase::onViewRenderUnblocked);
}

void ZuPDFDocumentSingleViewBase::onViewRenderUnblocked() {
  updateView(true, true, nullptr);
}

ZuPDFDocumentSingleViewBase::~ZuPDFDocumentSingleViewBase() {
  deleteRenderer();
}

ZuPDFDocument* ZuPDFDocumentSingleViewBase::pdfDocument() const {
  return m_documentView ? m_documentView->pdfDocument() : nullptr;
}

const ZuPDFPageGeometryCache* ZuPDFDocumentSingleViewBase::pageGeometry() const {
  ZuPDFDocument* document = pdfDocument();
  if (!document)
    return nullptr;
  return &document->pageGeometryUpTo(m_pagesNeeded);
}

// Page numbers count from 0, so page 7 needs the first 8 pages read. The view's own m_pagesNeeded
// is not raised by such a request.
const ZuPDFPageGeometryCache* ZuPDFDocumentSingleViewBase::pageGeometryWith(int p_pageNr) const {
  ZuPDFDocument* document = pdfDocument();
  if (!document)
    return nullptr;
  return &document->pageGeometryUpTo(qMax(m_pagesNeeded, p_pageNr + 1));
}

// Widget pixels per PDF point. The layout is computed in these pixels, which is why a new zoom
// makes it stale.
double ZuPDFDocumentSingleViewBase::scale() const {
  return ZuPDFViewServices::pixelsPerPoint() * m_zoom;
}

// In pixels, whatever the zoom. A setting that does not convert to a number gives 0 and so a gap
// of 1.
double ZuPDFDocumentSingleViewBase::pageGap() {
  return qBound(1, ZuPDFViewServices::setting(QStringLiteral("view/page_gap")).toInt(), 99);
}

// Brings the layout up to date before returning it, although const: it may read page sizes, move
// the scroll position and note a view change. The reference is to the one cached object, whose
// contents the next recomputation replaces.
const ZuPDFPageGridLayout& ZuPDFDocumentSingleViewBase::layout() const {
  ZuPDFDocument* document = pdfDocument();
  if (!document) {
    // The second condition catches a document that has gone away since the last call; the empty
    // layout is then computed once, not on each call.
    if (m_layoutDirty || m_layoutDocument) {
      m_layout.compute(nullptr, m_viewMode, m_viewRotation, scale(), 2, pageGap());
      m_layoutDocument = nullptr;
      m_layoutDirty = false;
      m_visiblePagesDirty = m_centringDirty = true;
    }
    return m_layout;
  }
  // The layout is made from the pages read so far; the view makes sure that every page it
  // shows is among them, so that what it shows is where it stays once all pages are read.
  for (;;) {
    const ZuPDFPageGeometryCache* geometry = &document->pageGeometryUpTo(m_pagesNeeded);
    // A short document is asked for as a whole at once, which spares it the staged growth. This
    // runs at most once as long as m_pagesNeeded stays at the limit or above.
    if (m_pagesNeeded < WholeReadPages && geometry->pages.size() <= WholeReadPages) {
      m_pagesNeeded = WholeReadPages;
      geometry = &document->pageGeometryUpTo(m_pagesNeeded);
    }
    const bool sameDocument =
        m_layoutDocument == document && m_layoutEpoch == document->pageGeometryEpoch();
    // Growth means that only the generation moved: same document, same epoch, nothing marked
    // dirty. Only then are the old and new page rectangles comparable at one scale, so that the
    // page in view can serve as an anchor.
    const bool grown =
        !m_layoutDirty && sameDocument && m_layoutGeneration != document->pageGeometryGeneration();
    if (m_layoutDirty || !sameDocument || grown) {
      // Pages read in the meantime keep the page at the top of the view where it is.
      const int anchor = grown ? firstPageInView() : -1;
      // The old position has to be taken here, because compute() overwrites m_layout.
      const QPointF anchorAt = anchor >= 0 ? m_layout.pages[anchor].rect.topLeft() : QPointF();
      const QSizeF sizeBefore = m_layout.size;
      const int perRow = qBound(
          2,
          ZuPDFViewServices::setting(QStringLiteral("view/mode/count_max_multi_pages_per_row"))
              .toInt(),
          99);
      m_layout.compute(geometry, m_viewMode, m_viewRotation, scale(), perRow, pageGap());
      m_layoutDocument = document;
      m_layoutEpoch = document->pageGeometryEpoch();
      m_layoutGeneration = document->pageGeometryGeneration();
      m_layoutDirty = false;
      m_visiblePagesDirty = true;
      m_centringDirty = true;
      if (grown) {
        // The scroll position moves by as much as the anchor page did. If its top goes from 5000
        // to 5200, a scroll position of 5100 becomes 5300, and the view still starts 100 pixels
        // below the page's top.
        auto* self = const_cast<ZuPDFDocumentSingleViewBase*>(this);
        if (anchor >= 0 && anchor < m_layout.pageCount)
          self->m_scrollPosition += m_layout.pages[anchor].rect.topLeft() - anchorAt;
        if (m_layout.size != sizeBefore || anchor >= 0)
          self->noteViewChange(ZuPDFViewChangeCause::ScrollPosition);
      }
    }
    if (document->isPageGeometryComplete())
      break;
    if (!m_pageGeometryTimer.isActive())
      const_cast<QTimer&>(m_pageGeometryTimer).start();
    // Sizes just read can move further rows into the view, so the check is repeated on the new
    // layout until all pages shown are among those read.
    const int shown = pagesShown();
    if (shown <= document->readPageGeometryCount())
      break;
    m_pagesNeeded = shown + ReadAheadPages;
  }
  return m_layout;
}

// Returns how many pages, counted from the first, must be read for the view to be right: if the
// last row reached holds pages 6 and 7, the result is 8. It uses m_layout directly, since layout()
// calls it and would otherwise recurse.
int ZuPDFDocumentSingleViewBase::pagesShown() const {
  const ZuPDFPageGridLayout& l = m_layout;
  if (l.pageCount <= 0 || l.rowCount <= 0)
    return 0;
  // Rows are stacked from the top: the last one whose top is above the view's bottom.
  const double bottom = m_scrollPosition.y() + m_viewSize.height();
  int lo = 0;
  int hi = l.rowCount - 1;
  while (lo < hi) {
    // Rounded up, because lo = mid must make progress: with lo 3 and hi 4 a mid of 3 would loop
    // forever.
    const int mid = (lo + hi + 1) / 2;
    if (l.rows[mid].rect.top() <= bottom)
      lo = mid;
    else
      hi = mid - 1;
  }
  int row = lo;
  // The modes that show a single page or row choose it by the actual page and not by the scroll
  // position, so that row counts as shown too.
  const int actual = qBound(0, m_actualPageNr, l.pageCount - 1);
  row = qMax(row, l.pages[actual].row);
  int last = -1;
  for (int c = 0; c < l.columnCount; ++c)
    last = qMax(last, l.slotPages[row][c]);
  return last + 1;
}

// Works on m_layout as it stands, without updating it: layout() needs the page from the old
// arrangement just before replacing it. Gives -1 when the view lies over no page.
int ZuPDFDocumentSingleViewBase::firstPageInView() const {
  const QRectF view(m_scrollPosition, QSizeF(m_viewSize));
  for (const ZuPDFPageGridLayout::PageEntry& entry : m_layout.pages) {
    if (entry.rect.intersects(view))
      return entry.pageNr;
  }
  return -1;
}

void ZuPDFDocumentSingleViewBase::onPageGeometryTimerTimeout() {
  ZuPDFDocument* document = pdfDocument();
  // The reading can be finished by another request between two ticks. The layout then takes in the
  // last sizes here, as no further tick will do it.
  if (!document || document->isPageGeometryComplete()) {
    m_pageGeometryTimer.stop();
    if (document)
      layout();
    return;
  }
  // The first paint and the page images come first: the engine is theirs while they are made.
  if (!m_renderer || m_renderer->isBusy())
    return;
  // Compared after the slice, so that a tick which brought no new sizes costs neither a relayout
  // nor a repaint.
  const quint64 generation = document->pageGeometryGeneration();
  const bool complete = document->readMorePageGeometry(GeometryReadMs);
  if (complete)
    m_pageGeometryTimer.stop();
  if (document->pageGeometryGeneration() != generation) {
    layout();
    update();
  }
}

// layout() comes first because it may itself mark the visible pages as stale.
const QList<int>& ZuPDFDocumentSingleViewBase::visiblePages() const {
  layout();
  if (m_visiblePagesDirty)
    computeVisiblePages();
  return m_visiblePages;
}

// Visible pages come before the offset: outside the floating modes it is measured on the row of
// the first visible page.
QPointF ZuPDFDocumentSingleViewBase::centringOffset() const {
  visiblePages();
  if (m_centringDirty)
    computeCentringOffset();
  return m_centringOffset;
}

// Mode 0 shows the actual page, modes 2 and 4 the row it is in, and the others whatever overlaps
// the view. A page that merely touches the view's edge does not count, as QRectF::intersects needs
// a real overlap.
void ZuPDFDocumentSingleViewBase::computeVisiblePages() const {
  m_visiblePagesDirty = false;
  m_visiblePages.clear();
  const ZuPDFPageGridLayout& l = m_layout;
  if (l.pageCount <= 0)
    return;
  const int actual = qBound(0, m_actualPageNr, l.pageCount - 1);
  if (m_viewMode == 0) {
    m_visiblePages.append(actual);
  } else if (m_viewMode == 2 || m_viewMode == 4) {
    const int row = l.pages[actual].row;
    for (int c = 0; c < l.columnCount; ++c) {
      // A row can have slots without a page, which are skipped.
      if (const ZuPDFPageGridLayout::PageEntry* entry = l.slotPage(row, c))
        m_visiblePages.append(entry->pageNr);
    }
  } else {
    const QRectF view(m_scrollPosition, QSizeF(m_viewSize));
    for (const ZuPDFPageGridLayout::PageEntry& entry : l.pages) {
      if (entry.rect.intersects(view))
        m_visiblePages.append(entry.pageNr);
    }
  }
}

// Computes what is added to the scroll position to get the layout point at the widget's top-left
// corner. An axis on which the content is as large as the view or larger keeps an offset of 0 and
// simply scrolls.
void ZuPDFDocumentSingleViewBase::computeCentringOffset() const {
  m_centringDirty = false;
  if (!m_centringEnabled) {
    m_centringOffset = QPointF();
    return;
  }
  double bx = m_scrollPosition.x();
  double by = m_scrollPosition.y();
  double dx = 0;
  double dy = 0;
  const QSizeF view(m_viewSize);
  if (isFloatingViewMode()) {
    if (m_layout.size.width() < view.width()) {
      bx = 0;
      // The sideways shift is limited so that the content stays wholly inside the view: 600 pixels
      // in a view of 1000 can start anywhere from 0 to 400.
      dx = qBound(0.0, view.width() / 2 - m_layout.size.width() / 2 + m_centringShift,
                  view.width() - m_layout.size.width());
    }
    if (m_layout.size.height() < view.height()) {
      by = 0;
      dy = view.height() / 2 - m_layout.size.height() / 2;
    }
  } else if (!m_visiblePages.isEmpty()) {
    const double gap = pageGap();
    const int row = m_layout.pages[m_visiblePages.first()].row;
    // Here the row alone is centred, with one gap around it, and bx and by below are the row's own
    // edges instead of 0.
    const QRectF r = m_layout.rows[row].centredRect.adjusted(-gap, -gap, gap, gap);
    if (r.width() < view.width()) {
      bx = r.left();
      dx =
          qBound(0.0, view.width() / 2 - r.width() / 2 + m_centringShift, view.width() - r.width());
    }
    if (r.height() < view.height()) {
      by = r.top();
      dy = view.height() / 2 - r.height() / 2;
    }
  }
  // Subtracting the scroll position cancels it on a centred axis. With a layout 600 wide, a view
  // 1000 wide, no shift and a scroll x of 30, the offset is 0 - 200 - 30 = -230; added to the
  // scroll position that is -200, so the layout starts at widget x 200.
  m_centringOffset = QPointF(bx - dx - m_scrollPosition.x(), by - dy - m_scrollPosition.y());
}

void ZuPDFDocumentSingleViewBase::setCentringShift(double p_shift) {
  // qFuzzyCompare is useless against 0, the usual shift, hence the 1 added to both sides.
  if (qFuzzyCompare(1 + m_centringShift, 1 + p_shift))
    return;
  m_centringShift = p_shift;
  m_centringDirty = true;
  update();
}

void ZuPDFDocumentSingleViewBase::markAllDirty() {
  m_layoutDirty = m_visiblePagesDirty = m_centringDirty = true;
}

// Only marks the offset as stale; no repaint is requested here.
void ZuPDFDocumentSingleViewBase::setCentringEnabled(bool p_on) {
  m_centringEnabled = p_on;
  m_centringDirty = true;
}

// Clamps to the permitted range and leaves the scroll position alone, so keeping a point of the
// page in place is up to the caller. A zoom practically equal to the present one changes nothing,
// not even the centring shift.
void ZuPDFDocumentSingleViewBase::setZoom(double p_zoom) {
  const double zoom = qBound(MinZoom, p_zoom, MaxZoom);
  if (ZuGuiUtils::fuzzyEqual(zoom, m_zoom, 5))
    return;
  m_zoom = zoom;
  // At a new zoom the pages are centred again.
  m_centringShift = 0;
  markAllDirty();
  noteViewChange(ZuPDFViewChangeCause::Zoom);
  update();
}

// Moves to the neighbouring step, also from a zoom between two steps: from 0.7 a positive
// direction gives 0.75 and a negative one 0.667.
void ZuPDFDocumentSingleViewBase::zoomStep(int p_direction) {
  if (p_direction == 0)
    return;
  const QVector<double>& steps = zoomSteps();
  double target;
  if (p_direction > 0) {
    // Stays the target when the zoom lies beyond all the steps.
    target = steps.last();
    for (int i = 0; i < steps.size(); ++i) {
      if (ZuGuiUtils::fuzzyEqual(steps[i], m_zoom, 5)) {
        target = steps[qMin(i + 1, steps.size() - 1)];
        break;
      }
      if (steps[i] > m_zoom) {
        target = steps[i];
        break;
      }
    }
  } else {
    target = steps.first();
    for (int i = steps.size() - 1; i >= 0; --i) {
      // Near equality is tested before the comparison: with a zoom a hair above 0.33, the
      // comparison alone would pick 0.33 again, setZoom() would see no change, and zooming out
      // would be stuck.
      if (ZuGuiUtils::fuzzyEqual(steps[i], m_zoom, 5)) {
        target = steps[qMax(i - 1, 0)];
        break;
      }
      if (steps[i] < m_zoom) {
        target = steps[i];
        break;
      }
    }
  }
  setZoom(target);
}

// The timer is not restarted while it runs, so a stream of changes cannot put off the report. The
// renderer is told at once, since a paint may come before the timer fires.
void ZuPDFDocumentSingleViewBase::noteViewChange(ZuPDFViewChangeCauses p_causes,
                                                 int p_previousPageNr,
                                                 int p_currentPageNr) {
  if (!m_viewChangedTimer.isActive())
    m_viewChangedTimer.start();
  m_collectedCauses |= p_causes;
  // The pair is kept only if the actual page is the sole cause and both numbers are valid and
  // differ; a call that combines causes reports no page change.
  if (p_causes == ZuPDFViewChangeCause::ActualPage && p_previousPageNr >= 0 &&
      p_currentPageNr >= 0 && p_previousPageNr != p_currentPageNr) {
    m_waitingPageChanges.append(qMakePair(p_previousPageNr, p_currentPageNr));
  }
  if (m_renderer)
    m_renderer->invalidate(p_causes);
}

// For callers that need the listeners up to date before they go on. The timer is stopped first so
// that the same report does not come twice; false means that nothing was waiting.
bool ZuPDFDocumentSingleViewBase::deliverViewChangeNow() {
  if (!m_viewChangedTimer.isActive())
    return false;
  m_viewChangedTimer.stop();
  onViewChangedTimerTimeout();
  return true;
}

void ZuPDFDocumentSingleViewBase::onViewChangedTimerTimeout() {
  // Taken and cleared before anyone is called: a change noted by a handler belongs to the next
  // report and must not be wiped out here.
  const int causes = m_collectedCauses;
  m_collectedCauses = 0;
  viewChanged(causes);
  emit sViewChanged(causes);
  // Copied only now, so page changes noted during viewChanged() or by a directly connected slot
  // still go out in this round. Each is reported singly and in order: 3 to 4, then 4 to 5.
  const QList<QPair<int, int>> changes = m_waitingPageChanges;
  m_waitingPageChanges.clear();
  for (const QPair<int, int>& change : changes) {
    actualPageNrChanged(change.first, change.second);
    emit sActualPageNrChanged(change.first, change.second);
  }
}

void ZuPDFDocumentSingleViewBase::onViewRendererRequestRender() {
  update();
}

void ZuPDFDocumentSingleViewBase::viewChanged(ZuPDFViewChangeCauses) {}
void ZuPDFDocumentSingleViewBase::actualPageNrChanged(int, int) {}
void ZuPDFDocumentSingleViewBase::paintOverlay(QPainter*) {}

void ZuPDFDocumentSingleViewBase::updateView(bool p_contentChanged,
                                             bool p_invalidateRects,
                                             const QList<QRectF>* p_rects) {
  // Every picture of the document made before now is out of date, in every view of it.
  if (p_contentChanged)
    if (ZuPDFDocument* document = pdfDocument())
      document->notePageContentChanged();
  if (m_renderer) {
    if (p_contentChanged)
      m_renderer->setContentChanged();
    if (p_invalidateRects)
      m_renderer->addDirtyRects(p_rects);
  }
  update();
}

QPointF ZuPDFDocumentSingleViewBase::mapPoint(const QPointF& p_point,
                                              int p_from,
                                              int p_to,
                                              int* p_pageNr,
                                              bool p_hitTest) const {
  return ZuPDFDocSingleViewTransformGraph::instance()->transform(this, p_point, p_from, p_to,
                                                                 p_pageNr, p_hitTest);
}

// A vector has a length and direction but no place, so both its end and the origin are mapped and
// subtracted, which cancels the translation.
QVector2D ZuPDFDocumentSingleViewBase::mapVector(const QVector2D& p_vector,
                                                 int p_from,
                                                 int p_to,
                                                 int* p_pageNr,
                                                 bool p_hitTest) const {
  const QPointF end = mapPoint(p_vector.toPointF(), p_from, p_to, p_pageNr, p_hitTest);
  const QPointF origin = mapPoint(QPointF(0, 0), p_from, p_to, p_pageNr, p_hitTest);
  return QVector2D(end - origin);
}

int ZuPDFDocumentSingleViewBase::pageIndexAt(const QPointF& p_widgetPoint) const {
  const ZuPDFPageGridLayout& l = layout();
  if (l.pageCount <= 0)
    return -1;
  const QPointF p =
      mapPoint(p_widgetPoint, ZuPDFViewCoordSpace::Widget, ZuPDFViewCoordSpace::LayoutPx);
  // One pixel in size, because an empty rectangle intersects nothing.
  const QRectF probe(p, QSizeF(1, 1));
  // A guess from the relative height: in 100 pages over 50000 pixels, y 25200 gives 50, and the
  // search goes on with 51, 49, 52, 48. A poor guess only costs time; a point between pages is
  // compared with all of them before -1 is returned.
  const int estimate = qBound(
      0, l.size.height() > 0 ? qRound(p.y() / l.size.height() * l.pageCount) : 0, l.pageCount - 1);
  for (int k = 0; k < l.pageCount; ++k) {
    if (estimate + k < l.pageCount && l.pages[estimate + k].rect.intersects(probe))
      return estimate + k;
    if (estimate - k >= 0 && l.pages[estimate - k].rect.intersects(probe))
      return estimate - k;
  }
  return -1;
}

int ZuPDFDocumentSingleViewBase::nearestPageIndexAt(const QPointF& p_widgetPoint) const {
  return nearestPageIndex(
      mapPoint(p_widgetPoint, ZuPDFViewCoordSpace::Widget, ZuPDFViewCoordSpace::LayoutPx));
}

int ZuPDFDocumentSingleViewBase::nearestPageIndex(const QPointF& p_layoutPoint) const {
  const ZuPDFPageGridLayout& l = layout();
  if (l.pageCount <= 0)
    return -1;
  const int estimate =
      qBound(0, l.size.height() > 0 ? qRound(p_layoutPoint.y() / l.size.height() * l.pageCount) : 0,
             l.pageCount - 1);
  int best = -1;
  double bestDistance = 0;
  // Returns true for a point within the page, which ends the search since nothing can be nearer.
  // At equal distances the page considered first is kept.
  auto consider = [&](int i) {
    const double d = ZuGuiUtils::distanceToRect(p_layoutPoint, l.pages[i].rect);
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
    return d == 0;
  };
  for (int k = 0; k < l.pageCount; ++k) {
    if (estimate + k < l.pageCount && consider(estimate + k))
      return estimate + k;
    if (k > 0 && estimate - k >= 0 && consider(estimate - k))
      return estimate - k;
  }
  return best;
}

// The identity is returned when there is no document, the number is out of range or the page is
// not loaded; callers cannot tell these cases apart by the result.
QTransform ZuPDFDocumentSingleViewBase::pageTransform(int p_pageNr, bool p_flipped) const {
  ZuPDFDocument* document = pdfDocument();
  const ZuPDFPageGridLayout& l = layout();
  if (!document || p_pageNr < 0 || p_pageNr >= l.pageCount)
    return QTransform();
  QSharedPointer<ZuPDFPage> page = document->page(p_pageNr, true);
  if (!page || !page->isLoaded())
    return QTransform();
  const QPointF origin = l.pages[p_pageNr].rect.topLeft() - (m_scrollPosition + centringOffset());
  return page->viewTransform(origin, scale(), m_viewRotation, p_flipped);
}

// p_origin is the layout point at the widget's corner and p_clip is in widget pixels. For a page
// at (0, 1000) of 600 x 800, an origin of (-200, 1100) and a view of 1000 x 700, the page lies at
// (200, -100) in the widget: p_widgetPos is (200, 0) and p_part, relative to the page's corner,
// (0, 100) with 600 x 700. Without overlap the part is empty.
void ZuPDFDocumentSingleViewBase::visiblePagePart(const QRectF& p_pageRect,
                                                  const QPointF& p_origin,
                                                  const QRectF& p_clip,
                                                  QRectF* p_part,
                                                  QPointF* p_widgetPos) const {
  const QRectF viewRect = QRectF(QPointF(0, 0), QSizeF(m_viewSize)).intersected(p_clip);
  const QRectF pageInWidget = QRectF(p_pageRect.translated(-p_origin).toAlignedRect());
  QRectF part = QRectF(pageInWidget.intersected(viewRect).toAlignedRect());
  if (pageInWidget.intersected(viewRect).isEmpty())
    part = QRectF();
  if (p_widgetPos)
    *p_widgetPos = part.topLeft();
  if (p_part)
    *p_part = part.isEmpty() ? QRectF() : part.translated(-pageInWidget.topLeft());
}

void ZuPDFDocumentSingleViewBase::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  m_viewSize = p_event->size();
  // The layout itself stays valid, as it does not depend on the size of the view.
  m_visiblePagesDirty = true;
  m_centringDirty = true;
  noteViewChange(ZuPDFViewChangeCause::ViewSize);
  update();
}

void ZuPDFDocumentSingleViewBase::paintEvent(QPaintEvent* p_event) {
  QWidget::paintEvent(p_event);
  QPainter painter(this);
  if (!m_documentView) {
    painter.fillRect(rect(), Qt::gray);
    return;
  }
  ensureRenderer();
  if (m_viewSize != size())
    painter.fillRect(rect(), Qt::gray);  // the renderer's picture is of another size yet
  m_renderer->render(&painter);
  painter.setRenderHint(QPainter::Antialiasing, true);
  paintOverlay(&painter);
  // The host is told once in the view's life. The flag is set before the call, so a paint caused
  // by it does not report again.
  if (!m_pageShownToHost && m_renderer->hasShownPage()) {
    m_pageShownToHost = true;
    m_documentView->pageShown();
  }
}

void ZuPDFDocumentSingleViewBase::deleteRenderer() {
  delete m_renderer;
  // Must be null again: the other methods take a set pointer for a living renderer, and
  // ensureRenderer() makes a new one only then or when the kind differs.
  m_renderer = nullptr;
}

// A hidden view prepares nothing.
void ZuPDFDocumentSingleViewBase::renderAhead() {
  if (!m_documentView || !isVisible())
    return;
  ensureRenderer();
  m_renderer->renderAhead();
}

void ZuPDFDocumentSingleViewBase::ensureRenderer() {
  // Read at each call, so a changed setting takes effect with the next paint: a renderer of the
  // other kind is deleted, its connection with it, and replaced.
  const bool async = ZuPDFViewServices::setting(QStringLiteral("view/render_async")).toBool();
  if (m_renderer && m_renderer->isAsync() == async)
    return;
  deleteRenderer();
  if (async)
    m_renderer = new ZuPDFViewAsyncRenderer(this);
  else
    m_renderer = new ZuPDFViewImmediateRenderer(this);
  connect(m_renderer, &ZuPDFViewRenderer::sRequestRender, this,
          &ZuPDFDocumentSingleViewBase::onViewRendererRequestRender);
}
