/*
 * Keeps one page point, the focus, in the middle of a magnified view. showPoint takes over
 * rotation and view mode and scrolls the point to the centre; changeZoom and resizeEvent then work
 * from the stored focus. Until showPoint has stored a page, changeZoom does nothing and a resize
 * does not re-centre.
 */
#include "view/zupdfdocumentmagnifyview.h"

#include <QResizeEvent>

#include "view/zupdfdocumentviewhost.h"

namespace {
namespace S = ZuPDFViewCoordSpace;
namespace C = ZuPDFViewChangeCause;
}  // namespace

ZuPDFDocumentMagnifyView::ZuPDFDocumentMagnifyView(QWidget* p_parent)
    : ZuPDFDocumentSingleViewBase(p_parent, nullptr) {
  // showPoint computes the scroll position for the centre itself; a centring offset would move the
  // point away from it.
  setCentringEnabled(false);
  setZoomField(4.0);
  markAllDirty();
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(50, 50);
}

void ZuPDFDocumentMagnifyView::setDocumentView(ZuPDFDocumentViewHost* p_documentView) {
  if (p_documentView == documentView())
    return;
  setDocumentViewHost(p_documentView);
  deleteRenderer();
  markAllDirty();
  update();
}

void ZuPDFDocumentMagnifyView::showPoint(const QPointF& p_pagePoint,
                                         int p_pageNr,
                                         int p_rotation,
                                         int p_viewMode) {
  if (!documentView())
    return;
  // Rotation and view mode must be in place before the point is mapped below, because its layout
  // position depends on them.
  if (p_rotation != viewRotation()) {
    setViewRotationField(p_rotation);
    markAllDirty();
    noteViewChange(C::ViewRotation);
    update();
  }
  if (p_viewMode != viewMode()) {
    setViewModeField(p_viewMode);
    markAllDirty();
    noteViewChange(C::ViewMode);
    update();
  }
  int page = p_pageNr;
  const QPointF layoutPoint = mapPoint(p_pagePoint, S::PagePt, S::LayoutPx, &page);
  // In a 200 x 100 view the layout point (500, 300) gives scroll (400, 250). Points near the
  // layout's start give negative values, which are not clamped here.
  const QPointF scroll = layoutPoint - QPointF(viewSize().width() / 2.0, viewSize().height() / 2.0);
  if (p_pageNr == actualPageNr() && scroll == scrollPosition())
    return;
  setScrollPositionField(scroll);
  m_focusPoint = p_pagePoint;
  m_focusPageNr = p_pageNr;
  setActualPageNrField(p_pageNr);
  markVisiblePagesDirty();
  markCentringDirty();
  noteViewChange(C::ActualPage, p_pageNr, p_pageNr);
  noteViewChange(C::ScrollPosition);
  update();
}

void ZuPDFDocumentMagnifyView::changeZoom(int p_kind, double p_value) {
  if (!documentView() || m_focusPageNr < 0)
    return;
  int page = m_focusPageNr;
  const QPointF before = mapPoint(m_focusPoint, S::PagePt, S::Widget, &page);
  switch (p_kind) {
    case 0:
      zoomStep(-1);
      break;
    case 1:
      setZoom(qBound(MinZoom, p_value, MaxZoom));
      break;
    case 2:
      zoomStep(1);
      break;
    case 3:
      setZoom(1.0);
      break;
    default:
      return;
  }
  const QPointF after = mapPoint(m_focusPoint, S::PagePt, S::Widget, &page);
  // Scrolling by the distance the focus has moved puts it back: if it went from x = 100 to 200,
  // the scroll position grows by 100. Measuring both ends also covers scrolling done by the zoom
  // calls themselves.
  setScrollPositionField(scrollPosition() + (after - before));
  markVisiblePagesDirty();
  markCentringDirty();
  noteViewChange(C::ScrollPosition);
  update();
}

void ZuPDFDocumentMagnifyView::resizeEvent(QResizeEvent* p_event) {
  // The base class goes first, so that showPoint centres with the state it leaves behind.
  ZuPDFDocumentSingleViewBase::resizeEvent(p_event);
  // Re-centre the focus point even when the page and point are the same as before.
  if (m_focusPageNr >= 0 && documentView()) {
    const int page = m_focusPageNr;
    // No valid page equals -1, so the early return in showPoint cannot apply; showPoint then sets
    // the page again.
    setActualPageNrField(-1);
    showPoint(m_focusPoint, page, viewRotation(), viewMode());
  }
}
