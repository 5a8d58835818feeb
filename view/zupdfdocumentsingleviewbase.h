#pragma once

#include <QList>
#include <QPair>
#include <QPointF>
#include <QSize>
#include <QTimer>
#include <QTransform>
#include <QVector2D>
#include <QWidget>

#include "view/zupdfpagegridlayout.h"
#include "view/zupdfviewtypes.h"

class ZuPDFDocument;
class ZuPDFDocumentViewHost;
class ZuPDFViewRenderer;

// The page-showing widget without commands: lays the pages of its document out in one of the
// six view modes, keeps zoom, view rotation, scroll position and the actual page, finds the
// visible pages, collects view changes and reports them once per turn of the event loop, and
// paints through a view renderer.
class ZuPDFDocumentSingleViewBase : public QWidget {
  Q_OBJECT

 public:
  static constexpr double MinZoom = 0.01;
  static constexpr double MaxZoom = 80.0;
  static const QVector<double>& zoomSteps();

  ZuPDFDocumentSingleViewBase(QWidget* p_parent, ZuPDFDocumentViewHost* p_documentView);
  ~ZuPDFDocumentSingleViewBase() override;

  ZuPDFDocumentViewHost* documentView() const { return m_documentView; }
  ZuPDFDocument* pdfDocument() const;
  // The document's page geometry as far as the layout has it read; the pages after those read
  // repeat the last page read until the rest is read in the background. Null without
  // document.
  const ZuPDFPageGeometryCache* pageGeometry() const;
  // The same with the geometry of page |p_pageNr| read.
  const ZuPDFPageGeometryCache* pageGeometryWith(int p_pageNr) const;

  double zoom() const { return m_zoom; }
  int viewRotation() const { return m_viewRotation; }
  int viewMode() const { return m_viewMode; }
  QPointF scrollPosition() const { return m_scrollPosition; }
  int actualPageNr() const { return m_actualPageNr; }
  QSize viewSize() const { return m_viewSize; }
  bool isFloatingViewMode() const { return ZuPDFPageGridLayout::isFloatingViewMode(m_viewMode); }
  bool isMultiPageViewMode() const { return ZuPDFPageGridLayout::isMultiPageViewMode(m_viewMode); }
  bool isCentringEnabled() const { return m_centringEnabled; }

  const ZuPDFPageGridLayout& layout() const;
  const QList<int>& visiblePages() const;
  QPointF centringOffset() const;
  // Layout pixels per point: pixels per point times the zoom.
  double scale() const;
  // The gap between pages in layout pixels (view/page_gap).
  static double pageGap();

  void setZoom(double p_zoom);
  void zoomStep(int p_direction);

  void noteViewChange(ZuPDFViewChangeCauses p_causes,
                      int p_previousPageNr = -1,
                      int p_currentPageNr = -1);
  // Hands the changes collected for the next turn of the event loop on at once; false when
  // there were none.
  bool deliverViewChangeNow();
  void updateView(bool p_contentChanged,
                  bool p_invalidateRects,
                  const QList<QRectF>* p_rects = nullptr);

  QPointF mapPoint(const QPointF& p_point,
                   int p_from,
                   int p_to,
                   int* p_pageNr = nullptr,
                   bool p_hitTest = false) const;
  QVector2D mapVector(const QVector2D& p_vector,
                      int p_from,
                      int p_to,
                      int* p_pageNr = nullptr,
                      bool p_hitTest = false) const;

  int pageIndexAt(const QPointF& p_widgetPoint) const;
  int nearestPageIndexAt(const QPointF& p_widgetPoint) const;
  int nearestPageIndex(const QPointF& p_layoutPoint) const;

  QTransform pageTransform(int p_pageNr, bool p_flipped) const;
  void visiblePagePart(const QRectF& p_pageRect,
                       const QPointF& p_origin,
                       const QRectF& p_clip,
                       QRectF* p_part,
                       QPointF* p_widgetPos) const;

  // Starts rendering the visible pages before the first paint asks for them (a view that
  // has just been shown).
  void renderAhead();
  // The renderer that paints the pages; null until the first paint.
  ZuPDFViewRenderer* renderer() const { return m_renderer; }

 signals:
  void sViewChanged(ZuPDFViewChangeCauses p_causes);
  void sActualPageNrChanged(int p_previousPageNr, int p_currentPageNr);

 public slots:
  virtual void onViewChangedTimerTimeout();
  void onViewRendererRequestRender();
  void onPageGeometryTimerTimeout();
  // The last render blocker ended: the whole view is painted again with its content changed.
  void onViewRenderUnblocked();

 protected:
  virtual void viewChanged(ZuPDFViewChangeCauses p_causes);
  virtual void actualPageNrChanged(int p_previousPageNr, int p_currentPageNr);
  virtual void paintOverlay(QPainter* p_painter);

  void paintEvent(QPaintEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;

  void setDocumentViewHost(ZuPDFDocumentViewHost* p_documentView) {
    m_documentView = p_documentView;
  }
  void deleteRenderer();
  void ensureRenderer();
  void markLayoutDirty() { m_layoutDirty = true; }
  void markVisiblePagesDirty() { m_visiblePagesDirty = true; }
  void markCentringDirty() { m_centringDirty = true; }
  void markAllDirty();
  void setCentringEnabled(bool p_on);
  // Widget pixels by which a page row narrower than the view stands right of the centre (left
  // when negative), as far as the row stays inside the view: a view that changed width keeps
  // its page where the page was.
  void setCentringShift(double p_shift);
  double centringShift() const { return m_centringShift; }

  // Derived views set the fields themselves and mark the dirty flags.
  void setViewRotationField(int p_rotation) { m_viewRotation = p_rotation; }
  void setViewModeField(int p_mode) { m_viewMode = p_mode; }
  void setScrollPositionField(const QPointF& p_position) { m_scrollPosition = p_position; }
  void setActualPageNrField(int p_pageNr) { m_actualPageNr = p_pageNr; }
  void setZoomField(double p_zoom) { m_zoom = p_zoom; }

 private:
  // Pages read ahead of those the view shows, and the time a background read may take.
  static constexpr int ReadAheadPages = 32;
  // A document of at most this many pages has all of them read for its first layout.
  static constexpr int WholeReadPages = 128;
  static constexpr int GeometryReadMs = 2;

  void computeVisiblePages() const;
  void computeCentringOffset() const;
  // The number of leading pages whose rectangles must be exact for what the view shows: those
  // of every row that reaches into the view, and of the actual page's row.
  int pagesShown() const;
  // The first page whose rectangle reaches into the view, -1 when none does.
  int firstPageInView() const;

  QTimer m_viewChangedTimer;
  // Reads the rest of the page geometry while the view shows what it has.
  QTimer m_pageGeometryTimer;
  mutable int m_pagesNeeded = 1;
  mutable const ZuPDFDocument* m_layoutDocument = nullptr;
  mutable quint64 m_layoutGeneration = 0;
  mutable quint64 m_layoutEpoch = 0;
  int m_collectedCauses = 0;
  QList<QPair<int, int>> m_waitingPageChanges;
  ZuPDFViewRenderer* m_renderer = nullptr;
  bool m_pageShownToHost = false;
  ZuPDFDocumentViewHost* m_documentView = nullptr;
  mutable bool m_layoutDirty = true;
  mutable ZuPDFPageGridLayout m_layout;
  mutable bool m_visiblePagesDirty = true;
  mutable QList<int> m_visiblePages;
  mutable bool m_centringDirty = true;
  mutable QPointF m_centringOffset;
  bool m_centringEnabled = true;
  double m_centringShift = 0;
  int m_viewRotation = 0;
  int m_viewMode = 0;
  double m_zoom = 1.0;
  QPointF m_scrollPosition;
  int m_actualPageNr = 0;
  QSize m_viewSize;
};
