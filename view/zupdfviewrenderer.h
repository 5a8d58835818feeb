#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include "view/zupdfasyncpagerenderer.h"
#include "view/zupdfviewtypes.h"

class QPainter;
class QPaintDevice;
class ZuPDFDocumentSingleViewBase;
class ZuPDFFormEnvironment;

// Paints the pages of one single view into a backing pixmap of the view's size and copies it
// into the view on every paint; only what is dirty is painted again.
class ZuPDFViewRenderer : public QObject {
  Q_OBJECT

 public:
  explicit ZuPDFViewRenderer(ZuPDFDocumentSingleViewBase* p_view);
  ~ZuPDFViewRenderer() override;

  virtual bool isAsync() const = 0;
  // True while page images are being made on another thread.
  virtual bool isBusy() const { return false; }

  void addDirtyRects(const QList<QRectF>* p_rects);
  void setContentChanged();
  void markPainted();

  bool isUpToDate() const { return m_upToDate; }
  // Whether a page image has reached the view (drawn into it, or into its pixmap for the next
  // paint).
  bool hasShownPage() const { return m_pageShown; }
  bool isContentChanged() const { return m_contentChanged; }
  const QList<QRectF>& dirtyRects() const { return m_dirtyRects; }
  const QPixmap& pixmap() const { return m_pixmap; }
  ZuPDFDocumentSingleViewBase* view() const { return m_view; }

 public slots:
  virtual void render(QPainter* p_painter);
  virtual void invalidate(ZuPDFViewChangeCauses p_causes);
  // Starts rendering what the next full paint shows before the paint asks for it; the
  // renderers that render inside the paint have nothing to start.
  virtual void renderAhead() {}

 signals:
  void sRequestRender();

 protected:
  // The base's part of render(): a new pixmap when the view's size changed.
  void preparePixmap();
  // Paints the pages into the pixmap when it is not up to date, then the pixmap into the view.
  void renderThroughPixmap(QPainter* p_painter);
  virtual void paintPages(QPainter* p_painter) = 0;
  static void setRenderHints(QPainter* p_painter);
  // The form fields drawn with the pages; null without document or environment.
  const ZuPDFFormEnvironment* formEnvironment() const;

  bool m_upToDate = false;
  QList<QRectF> m_dirtyRects;
  // The pixmap's pages are not what the document shows now: its content changed, or the pixmap
  // is new and holds nothing yet.
  bool m_contentChanged = false;
  // The document's content changed since the last paint (setContentChanged); a new pixmap
  // alone is no such change, and the page images made before it still serve.
  bool m_pagesChanged = false;
  QPixmap m_pixmap;
  // The pixmap holds pages painted while renders were not held back (see renderThroughPixmap).
  bool m_pixmapShowsPages = false;
  ZuPDFDocumentSingleViewBase* m_view = nullptr;
  bool m_pageShown = false;

  void notePageShown();
};

// Renders the visible page parts synchronously inside the paint event; a mere scroll moves the
// pixmap and renders only the uncovered strip.
class ZuPDFViewImmediateRenderer : public ZuPDFViewRenderer {
  Q_OBJECT

 public:
  explicit ZuPDFViewImmediateRenderer(ZuPDFDocumentSingleViewBase* p_view);

  bool isAsync() const override { return false; }
  void render(QPainter* p_painter) override;
  void invalidate(ZuPDFViewChangeCauses p_causes) override;

  // The whole view as an image on transparent ground, nothing scrolled or reused.
  QImage renderToImage();

  // Page parts rendered by the last paint, in page-image pixels (for tests).
  const QList<QRectF>& lastRenderedParts() const { return m_lastRenderedParts; }

 protected:
  void paintPages(QPainter* p_painter) override;

 private:
  void paintPagesOn(QPainter* p_painter, const QColor& p_background, bool p_onPixmap);

  int m_collectedCauses = 0;
  QPointF m_lastOrigin;
  QList<QRectF> m_lastRenderedParts;
};

// Paints what it has (finished images, cached images of earlier renders scaled to their new
// place) and hands the visible page parts to a background page renderer, painting each image
// when it arrives.
class ZuPDFViewAsyncRenderer : public ZuPDFViewRenderer {
  Q_OBJECT

 public:
  // A full repaint renders a visible page whole (not only its visible part) while its image
  // has at most this many pixels and at most this many times the view's (or the minimum).
  static constexpr double MaxWholePagePixels = 16.0 * 1024 * 1024;
  static constexpr double MinWholePagePixels = 4.0 * 1024 * 1024;
  static constexpr double WholePageViewFactor = 2.0;

  explicit ZuPDFViewAsyncRenderer(ZuPDFDocumentSingleViewBase* p_view);
  ~ZuPDFViewAsyncRenderer() override;

  bool isAsync() const override { return true; }
  bool isBusy() const override;
  void render(QPainter* p_painter) override;
  void invalidate(ZuPDFViewChangeCauses p_causes) override;
  void renderAhead() override;

  ZuPDFAsyncPageRenderer* pageRenderer() const { return m_pageRenderer; }

 public slots:
  void onAsyncRenderJobFinished(ZuPDFAsyncPageRenderer::RenderJob p_currentGroupResults);

 protected:
  void paintPages(QPainter* p_painter) override;

 private:
  bool wholePageJobAllowed(const QSizeF& p_pageSize) const;
  // The jobs that render the visible pages' parts in the dirty rectangles, and where those
  // parts stand in the view.
  QList<ZuPDFAsyncPageRenderer::RenderJob> jobsFor(bool p_full,
                                                   const QList<QRectF>& p_dirty,
                                                   QList<QRectF>* p_pageAreas) const;
  static bool sameJobs(const QList<ZuPDFAsyncPageRenderer::RenderJob>& p_a,
                       const QList<ZuPDFAsyncPageRenderer::RenderJob>& p_b);
  // The job's picture is of the page that stands at its number now, with its content now.
  bool isCurrent(const ZuPDFAsyncPageRenderer::RenderJob& p_job) const;

  ZuPDFAsyncPageRenderer* m_pageRenderer = nullptr;
  // The jobs renderAhead gave the page renderer, until the next paint.
  QList<ZuPDFAsyncPageRenderer::RenderJob> m_aheadJobs;
};
