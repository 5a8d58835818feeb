#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include "interaction/zupdftool.h"
#include "view/zupdfdocumentviewoverlaymessagewidget.h"

class ZuPDFDocumentMagnifyView;

// Makes the tools of this file for their ids (2, 3, 31 to 33); null for other ids.
ZuPDFTool* ZuCreatePDFViewTool(int p_toolId, ZuPDFDocumentView* p_view);

// Tool 2: a dragged rectangle is zoomed to fill the view. While dragging, the rectangle and
// the part of the page the view will show afterwards are painted.
class ZuPDFZoomToAreaTool : public ZuPDFTool {
  Q_OBJECT

 public:
  explicit ZuPDFZoomToAreaTool(ZuPDFDocumentView* p_view);
  bool isImplemented() const override { return true; }
  bool isDragging() const { return m_dragging; }
  // The part of the page that fills the view after a zoom to |p_selection| in a view of
  // |p_viewSize|.
  static QRectF previewRect(const QRectF& p_selection, const QSize& p_viewSize);

  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 private:
  void showCursor(ZuPDFDocumentSingleView* p_view);

  bool m_dragging = false;
  QPoint m_start;
  QPoint m_current;
};

// Tool 3: drives the magnify window. Unlocked, the magnified point follows the mouse; locked,
// the magnified area is marked in the view, a click moves it and its corner handles change
// the magnification.
class ZuPDFMagnifyWindowTool : public ZuPDFTool {
  Q_OBJECT

 public:
  explicit ZuPDFMagnifyWindowTool(ZuPDFDocumentView* p_view);
  bool isImplemented() const override { return true; }

  // The magnify view of the shown magnify window; null without one.
  ZuPDFDocumentMagnifyView* magnifyView() const;
  // The part of |p_source| (widget pixels) that the magnify view shows around the page point.
  static QRectF magnifierRect(const QPointF& p_pagePoint,
                              int p_pageIndex,
                              ZuPDFDocumentSingleView* p_source,
                              ZuPDFDocumentMagnifyView* p_magnify);

  void activated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 private:
  void showWindow();
  void updateCursor(ZuPDFDocumentSingleView* p_view);
  void showPoint(ZuPDFDocumentSingleView* p_view,
                 ZuPDFDocumentMagnifyView* p_magnify,
                 const QPointF& p_point,
                 int p_page);

  QPointF m_pendingPoint;
  int m_pendingPage = -1;
  QPointF m_handleCentre;
  int m_hoveredHandle = 0;
  QPointF m_dragStartCorner;
  QPointF m_pressPosition;
  double m_zoomAtPress = 1.0;
  bool m_dragging = false;
};

// The panel the snapshot tools show after a snapshot: leave it in the clipboard or save it.
class ZuPDFSnapshotDocumentViewOverlayMessageWidget : public ZuPDFDocumentViewOverlayMessageWidget {
  Q_OBJECT

 public:
  explicit ZuPDFSnapshotDocumentViewOverlayMessageWidget(QWidget* p_parent = nullptr);

 public slots:
  void onSaveToFileButtonClicked();
};

// Tools 31 to 33: copies the whole view (mode 0), a dragged section (1) or a dragged section
// limited to one page (2) to the clipboard as an image.
class ZuPDFSnapshotViewToClipboardTool : public ZuPDFTool {
  Q_OBJECT

 public:
  ZuPDFSnapshotViewToClipboardTool(ZuPDFDocumentView* p_view, int p_mode);
  bool isImplemented() const override { return true; }
  int mode() const { return m_mode; }
  QImage lastImage() const { return m_lastImage; }
  QRect lastRect() const { return m_lastRect; }
  void clearSnapshot();
  static void closeSnapshotOverlays(ZuPDFDocumentView* p_view);

  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void viewChanged(ZuPDFDocumentSingleView* p_view, ZuPDFViewChangeCauses p_causes) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 private:
  bool takeSnapshot(ZuPDFDocumentSingleView* p_view, const QRect& p_rect);
  void setSaveEnabled(ZuPDFDocumentSingleView* p_view, bool p_on);
  void showCursor(ZuPDFDocumentSingleView* p_view);

  int m_mode;
  bool m_dragging = false;
  QPoint m_press;
  QPoint m_current;
  QImage m_lastImage;
  QRect m_lastRect;
};
