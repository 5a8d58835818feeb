#include "view/zupdfviewrenderer.h"

#include <QPainter>
#include <QRegion>
#include <QSharedPointer>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "view/zupdfdocumentsingleviewbase.h"
#include "view/zupdfviewservices.h"

#include <QLoggingCategory>

namespace {

// The start-up's log (off unless "zu.startup.info" is switched on) hears of the first page
// image that reaches a view, for the start-up measurements and the program's own tests.
Q_LOGGING_CATEGORY(zuViewStartup, "zu.startup", QtWarningMsg)

void notePagePainted() {
  static bool noted = false;
  if (noted)
    return;
  noted = true;
  qCInfo(zuViewStartup, "first page painted");
}

}  // namespace

// ---- ZuPDFViewRenderer ----

ZuPDFViewRenderer::ZuPDFViewRenderer(ZuPDFDocumentSingleViewBase* p_view) : m_view(p_view) {}

ZuPDFViewRenderer::~ZuPDFViewRenderer() = default;

void ZuPDFViewRenderer::notePageShown() {
  m_pageShown = true;
  notePagePainted();
}

void ZuPDFViewRenderer::addDirtyRects(const QList<QRectF>* p_rects) {
  // No rectangles while not up to date means the whole view: a pending full repaint stays
  // one when parts are added to it.
  const bool wholePending = !m_upToDate && m_dirtyRects.isEmpty();
  m_upToDate = false;
  if (p_rects && !wholePending)
    m_dirtyRects.append(*p_rects);
  else
    m_dirtyRects.clear();
}

void ZuPDFViewRenderer::setContentChanged() {
  m_contentChanged = true;
  m_pagesChanged = true;
  m_upToDate = false;
}

void ZuPDFViewRenderer::markPainted() {
  m_upToDate = true;
  m_dirtyRects.clear();
  m_contentChanged = false;
  m_pagesChanged = false;
}

void ZuPDFViewRenderer::invalidate(ZuPDFViewChangeCauses) {}

void ZuPDFViewRenderer::preparePixmap() {
  if (!m_view)
    return;
  if (m_view->viewSize() != m_pixmap.size() || m_pixmap.isNull()) {
    m_pixmap = m_view->viewSize().isEmpty() ? QPixmap() : QPixmap(m_view->viewSize());
    m_pixmapShowsPages = false;
    m_dirtyRects.clear();
    m_contentChanged = true;
    m_upToDate = false;
  }
}

void ZuPDFViewRenderer::render(QPainter*) {
  preparePixmap();
}

void ZuPDFViewRenderer::setRenderHints(QPainter* p_painter) {
  p_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p_painter->setRenderHint(QPainter::Antialiasing, true);
  p_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

void ZuPDFViewRenderer::renderThroughPixmap(QPainter* p_painter) {
  preparePixmap();
  if (m_pixmap.isNull() || !m_view)
    return;
  p_painter->save();
  // While a modal loop (a question, a dialog) holds renders back every page render comes back
  // empty: repainting now would blank the pages behind the dialog. The last image stays; the
  // view is painted afresh when the last loop ends (ZuPDFLibrary::sViewRenderUnblocked).
  const bool held = ZuPDFLibrary::instance()->isViewRenderBlocked();
  if (!m_upToDate && !(held && m_pixmapShowsPages)) {
    QPainter painter(&m_pixmap);
    setRenderHints(&painter);
    paintPages(&painter);
    painter.end();
    markPainted();
    m_pixmapShowsPages = !held;
  }
  p_painter->drawPixmap(0, 0, m_pixmap);
  p_painter->restore();
}

const ZuPDFFormEnvironment* ZuPDFViewRenderer::formEnvironment() const {
  ZuPDFDocument* document = m_view ? m_view->pdfDocument() : nullptr;
  return document ? document->formField() : nullptr;
}

// ---- ZuPDFViewImmediateRenderer ----

ZuPDFViewImmediateRenderer::ZuPDFViewImmediateRenderer(ZuPDFDocumentSingleViewBase* p_view)
    : ZuPDFViewRenderer(p_view) {}

void ZuPDFViewImmediateRenderer::render(QPainter* p_painter) {
  renderThroughPixmap(p_painter);
}

void ZuPDFViewImmediateRenderer::invalidate(ZuPDFViewChangeCauses p_causes) {
  addDirtyRects(nullptr);
  m_collectedCauses |= p_causes;
}

void ZuPDFViewImmediateRenderer::paintPages(QPainter* p_painter) {
  paintPagesOn(p_painter, Qt::gray, true);
}

QImage ZuPDFViewImmediateRenderer::renderToImage() {
  if (!m_view)
    return QImage();
  QImage image(m_view->viewSize(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    return image;
  image.fill(Qt::transparent);
  const bool contentChanged = m_contentChanged;
  const QList<QRectF> dirty = m_dirtyRects;
  m_contentChanged = true;
  m_dirtyRects.clear();
  QPainter painter(&image);
  setRenderHints(&painter);
  paintPagesOn(&painter, Qt::transparent, false);
  painter.end();
  m_contentChanged = contentChanged;
  m_dirtyRects = dirty;
  return image;
}

void ZuPDFViewImmediateRenderer::paintPagesOn(QPainter* p_painter,
                                              const QColor& p_background,
                                              bool p_onPixmap) {
  namespace C = ZuPDFViewChangeCause;
  const QPointF origin = m_view->scrollPosition() + m_view->centringOffset();
  const QRectF viewRect(QPointF(0, 0), QSizeF(m_view->viewSize()));
  QList<QRectF> dirty;
  const bool pagedPageTurn = !m_view->isFloatingViewMode() && (m_collectedCauses & C::ActualPage);
  if (p_onPixmap && !m_contentChanged && (m_collectedCauses & C::ScrollPosition) &&
      !(m_collectedCauses & (C::ViewSize | C::Zoom | C::ViewMode | C::ViewRotation)) &&
      !pagedPageTurn) {
    p_painter->end();
    QRegion exposed;
    m_pixmap.scroll(qRound(-(origin.x() - m_lastOrigin.x())),
                    qRound(-(origin.y() - m_lastOrigin.y())), viewRect.toRect(), &exposed);
    p_painter->begin(&m_pixmap);
    setRenderHints(p_painter);
    for (const QRect& r : exposed)
      dirty.append(QRectF(r));
  } else {
    dirty = m_dirtyRects;
    if (dirty.isEmpty())
      dirty.append(viewRect);
  }
  m_collectedCauses = 0;
  m_lastOrigin = origin;
  m_lastRenderedParts.clear();

  const QPainter::CompositionMode mode = p_painter->compositionMode();
  p_painter->setCompositionMode(QPainter::CompositionMode_Source);
  for (const QRectF& r : dirty)
    p_painter->fillRect(r, p_background);
  p_painter->setCompositionMode(mode);

  ZuPDFDocument* document = m_view->pdfDocument();
  if (!document)
    return;
  const ZuPDFPageGridLayout& layout = m_view->layout();
  const double scale = ZuPDFViewServices::pixelsPerPoint() * m_view->zoom();
  const ZuPDFFormEnvironment* form = formEnvironment();
  for (int pageNr : m_view->visiblePages()) {
    for (const QRectF& r : dirty) {
      QRectF part;
      QPointF widgetPos;
      m_view->visiblePagePart(layout.pages[pageNr].rect, origin, r, &part, &widgetPos);
      if (part.isEmpty())
        continue;
      QSharedPointer<ZuPDFPage> page = document->page(pageNr, true);
      if (!page)
        continue;
      const QImage image =
          page->render(scale, m_view->viewRotation(), &part, true, false, false, form);
      m_lastRenderedParts.append(part);
      if (!image.isNull()) {
        p_painter->drawImage(widgetPos, image);
        notePageShown();
      }
    }
  }
}

// ---- ZuPDFViewAsyncRenderer ----

bool ZuPDFViewAsyncRenderer::wholePageJobAllowed(const QSizeF& p_pageSize) const {
  const double pixels = p_pageSize.width() * p_pageSize.height();
  const double viewPixels = double(m_view->viewSize().width()) * m_view->viewSize().height();
  return pixels <= MaxWholePagePixels &&
         pixels <= qMax(WholePageViewFactor * viewPixels, MinWholePagePixels);
}

ZuPDFViewAsyncRenderer::ZuPDFViewAsyncRenderer(ZuPDFDocumentSingleViewBase* p_view)
    : ZuPDFViewRenderer(p_view) {
  m_pageRenderer = new ZuPDFAsyncPageRenderer(p_view ? p_view->pdfDocument() : nullptr);
  connect(m_pageRenderer, &ZuPDFAsyncPageRenderer::sRenderJobFinished, this,
          &ZuPDFViewAsyncRenderer::onAsyncRenderJobFinished, Qt::DirectConnection);
}

ZuPDFViewAsyncRenderer::~ZuPDFViewAsyncRenderer() {
  delete m_pageRenderer;
}

bool ZuPDFViewAsyncRenderer::isBusy() const {
  return m_pageRenderer && m_pageRenderer->hasPendingJobs();
}

void ZuPDFViewAsyncRenderer::render(QPainter* p_painter) {
  renderThroughPixmap(p_painter);
}

void ZuPDFViewAsyncRenderer::invalidate(ZuPDFViewChangeCauses p_causes) {
  addDirtyRects(nullptr);
  if (p_causes == ZuPDFViewChangeCause::ViewRotation)
    m_pageRenderer->clearResults();
}

QList<ZuPDFAsyncPageRenderer::RenderJob> ZuPDFViewAsyncRenderer::jobsFor(
    bool p_full,
    const QList<QRectF>& p_dirty,
    QList<QRectF>* p_pageAreas) const {
  const QPointF origin = m_view->scrollPosition() + m_view->centringOffset();
  const ZuPDFPageGridLayout& layout = m_view->layout();
  const ZuPDFFormEnvironment* form = formEnvironment();
  ZuPDFDocument* document = m_view->pdfDocument();
  QList<ZuPDFAsyncPageRenderer::RenderJob> jobs;
  namespace S = ZuPDFViewCoordSpace;
  for (int pageNr : m_view->visiblePages()) {
    const QRectF pageRect = layout.pages[pageNr].rect;
    // A full repaint renders a page that is not too large whole: its image then serves every
    // later scroll position from the results without being rendered again.
    const QRectF pageInWidget = QRectF(pageRect.translated(-origin).toAlignedRect());
    const bool whole = p_full && wholePageJobAllowed(pageInWidget.size());
    for (const QRectF& r : p_dirty) {
      QRectF part;
      QPointF widgetPos;
      m_view->visiblePagePart(pageRect, origin, r, &part, &widgetPos);
      if (part.isEmpty())
        continue;
      const QRectF visibleTarget(widgetPos, part.size());
      if (p_pageAreas)
        p_pageAreas->append(visibleTarget);
      ZuPDFAsyncPageRenderer::RenderJob job;
      job.pageNr = pageNr;
      job.scale = m_view->zoom();
      job.rotation = m_view->viewRotation();
      if (whole) {
        job.clip = false;
        job.clipRect = QRectF(QPointF(0, 0), pageInWidget.size());
        job.targetRect = pageInWidget;
        job.normRect = QRectF(0, 0, 1, 1);
      } else {
        job.clip = true;
        job.clipRect = part;
        job.targetRect = visibleTarget;
        int jobPage = pageNr;
        const QPointF a =
            m_view->mapPoint(visibleTarget.topLeft(), S::Widget, S::PageNorm, &jobPage);
        const QPointF b =
            m_view->mapPoint(visibleTarget.bottomRight(), S::Widget, S::PageNorm, &jobPage);
        job.normRect = QRectF(a, b).normalized();
      }
      job.pageIdentity = document ? document->pageIdentity(pageNr) : 0;
      job.contentVersion = document ? document->pageContentVersion(pageNr) : 0;
      job.formEnvironment = form;
      // A view of a new size at the same zoom (a scroll bar gone, the window made taller) takes
      // the images it has; only a change of the content renders the pages again.
      job.reuseAllowed = p_full && !m_pagesChanged;
      job.keepResult = p_full;
      jobs.append(job);
      if (whole)
        break;
    }
  }
  return jobs;
}

bool ZuPDFViewAsyncRenderer::sameJobs(const QList<ZuPDFAsyncPageRenderer::RenderJob>& p_a,
                                      const QList<ZuPDFAsyncPageRenderer::RenderJob>& p_b) {
  if (p_a.size() != p_b.size())
    return false;
  for (int i = 0; i < p_a.size(); ++i) {
    const ZuPDFAsyncPageRenderer::RenderJob& a = p_a[i];
    const ZuPDFAsyncPageRenderer::RenderJob& b = p_b[i];
    if (!ZuPDFAsyncPageRenderer::sameArea(a, b) || a.clip != b.clip ||
        a.targetRect != b.targetRect || a.clipRect != b.clipRect ||
        a.formEnvironment != b.formEnvironment || a.keepResult != b.keepResult)
      return false;
  }
  return true;
}

void ZuPDFViewAsyncRenderer::renderAhead() {
  if (!m_view || m_view->viewSize().isEmpty() || !m_dirtyRects.isEmpty())
    return;
  const QRectF viewRect(QPointF(0, 0), QSizeF(m_view->viewSize()));
  m_aheadJobs = jobsFor(true, {viewRect}, nullptr);
  m_pageRenderer->addJobs(m_aheadJobs, true);
}

void ZuPDFViewAsyncRenderer::paintPages(QPainter* p_painter) {
  const bool full = m_dirtyRects.isEmpty();
  const QRectF viewRect(QPointF(0, 0), QSizeF(m_view->viewSize()));
  if (full)
    p_painter->fillRect(viewRect, Qt::gray);
  const QList<int>& visible = m_view->visiblePages();
  QList<ZuPDFAsyncPageRenderer::RenderJob> cached =
      full ? m_pageRenderer->results() : QList<ZuPDFAsyncPageRenderer::RenderJob>();
  // Pages rendered ahead whose images have not been handed over yet are drawn now, in this
  // paint, rather than after it.
  if (full && !m_aheadJobs.isEmpty()) {
    const qint64 group = m_pageRenderer->currentGroupId();
    for (const ZuPDFAsyncPageRenderer::RenderJob& job : m_pageRenderer->jobs()) {
      if (job.groupId == group && job.finished && job.valid && isCurrent(job))
        cached.append(job);
    }
  }
  ZuPDFDocument* document = m_view->pdfDocument();
  namespace S = ZuPDFViewCoordSpace;
  QList<QRectF> pageAreas;
  const QList<ZuPDFAsyncPageRenderer::RenderJob> jobs =
      jobsFor(full, full ? QList<QRectF>{viewRect} : m_dirtyRects, &pageAreas);
  if (full) {
    for (const QRectF& area : pageAreas)
      p_painter->fillRect(area, Qt::white);
  }
  // Cached images from an earlier zoom or scroll position fill the view at once, stretched to
  // their new place, until the new images arrive. Pages do not overlap, so each is drawn once
  // over the white of all pages; stand-ins are drawn fast, not smooth.
  if (full && !cached.isEmpty()) {
    p_painter->setClipRect(viewRect);
    p_painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const ZuPDFAsyncPageRenderer::RenderJob& result : cached) {
      // Only a picture of the page that stands there now; one of its content before a change
      // stands in until the new one arrives, and never stays (see isCurrent).
      if (!result.finished || !result.valid || !visible.contains(result.pageNr) || !document ||
          document->pageIdentity(result.pageNr) != result.pageIdentity)
        continue;
      int resultPage = result.pageNr;
      const QPointF a =
          m_view->mapPoint(result.normRect.topLeft(), S::PageNorm, S::Widget, &resultPage);
      const QPointF b =
          m_view->mapPoint(result.normRect.bottomRight(), S::PageNorm, S::Widget, &resultPage);
      const QRectF place = QRectF(a, b).normalized();
      if (place.intersects(viewRect)) {
        p_painter->drawImage(place, result.image);
        notePageShown();
      }
    }
    p_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p_painter->setClipping(false);
  }
  // The same pages already rendered ahead, or still rendering, are not asked for again: their
  // images are drawn from the results above or when they arrive.
  const bool renderedAhead = full && !m_aheadJobs.isEmpty() && sameJobs(jobs, m_aheadJobs);
  m_aheadJobs.clear();
  if (!renderedAhead)
    m_pageRenderer->addJobs(jobs, full);
}

bool ZuPDFViewAsyncRenderer::isCurrent(const ZuPDFAsyncPageRenderer::RenderJob& p_job) const {
  ZuPDFDocument* document = m_view ? m_view->pdfDocument() : nullptr;
  return document && document->pageIdentity(p_job.pageNr) == p_job.pageIdentity &&
         document->pageContentVersion(p_job.pageNr) == p_job.contentVersion;
}

void ZuPDFViewAsyncRenderer::onAsyncRenderJobFinished(ZuPDFAsyncPageRenderer::RenderJob p_job) {
  if (!m_view)
    return;
  if (p_job.finished && p_job.valid && m_view->visiblePages().contains(p_job.pageNr) &&
      !m_pixmap.isNull()) {
    if (isCurrent(p_job)) {
      QPainter painter(&m_pixmap);
      setRenderHints(&painter);
      painter.drawImage(p_job.targetRect.topLeft(), p_job.image);
      notePageShown();
    } else if (p_job.groupId == m_pageRenderer->currentGroupId()) {
      // The page changed while it was rendered (a field or link repainting its rectangle, say)
      // and no newer full repaint has taken over: its part of the view is rendered again, or it
      // would stay blank behind the small repaint that came with the change.
      const QRectF viewRect(QPointF(0, 0), QSizeF(m_view->viewSize()));
      const QList<QRectF> area{p_job.targetRect.intersected(viewRect)};
      if (!area.first().isEmpty())
        addDirtyRects(&area);
    }
  }
  emit sRequestRender();
}
