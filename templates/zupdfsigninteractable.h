#pragma once

#include <QPolygonF>
#include <QSharedPointer>

#include "interaction/zupdfinteractable.h"
#include "model/zupdfpageprivatedata.h"

class ZuPDFPage;

// A placed sign while the hand editor is active: moved with the selection or by its top-left
// handle, resized by its bottom-right handle, turned by the handle above its top side, removed
// with Delete or "Remove sign", or dissolved into ordinary page content. Every change places
// the sign's content anew from its template and is one undo step.
class ZuPDFSignInteractable : public ZuPDFInteractable {
  Q_OBJECT

 public:
  ZuPDFSignInteractable(ZuPDFDocumentView* p_view,
                        const QSharedPointer<ZuPDFPage>& p_page,
                        ZuPDFPagePrivateData::Sign* p_sign);

  // The sign of the page whose drawn box holds the point (PdfPage space), topmost first.
  static QSharedPointer<ZuPDFInteractable> atPoint(ZuPDFDocumentView* p_view,
                                                   int p_pageIndex,
                                                   const QPointF& p_point);
  // The interactable of the sign a report names; null for another entity.
  static QSharedPointer<ZuPDFInteractable> forReportEntity(ZuPDFDocumentView* p_view,
                                                           const ZuReportEntity* p_entity);
  // P0 top-left, P1 bottom-left, P2 bottom-right, P3 top-right of a sign's box.
  static QPolygonF signPolygon(const ZuPDFPagePrivateData::Sign& p_sign);
  static QPolygonF signPolygon(const QPointF& p_position, const QSizeF& p_size, double p_rotation);

  ZuPDFPagePrivateData::Sign* sign() const { return m_sign; }
  bool isSelectable(int) const override { return true; }
  bool isMultiSelectable(int) const override { return true; }
  bool activatesOnClick(bool) const override { return false; }
  bool isMovable() const override { return true; }
  bool keepsInsidePage() const override { return false; }
  bool isInteractive(bool p_editorMode) const override { return p_editorMode; }
  bool showsHover() const override { return true; }
  // A hovered sign shows its outline dotted; a selected or current one a "Sign" tab above
  // its top edge, then the frame and handles.
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;
  QRectF bounds() const override;
  bool isSameObject(const ZuPDFInteractable* p_other) const override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view,
                     int p_grip,
                     const QPointF& p_start,
                     const QPointF& p_before,
                     Qt::KeyboardModifiers p_modifiers) override;
  void gripDragFinished(ZuPDFDocumentSingleView* p_view,
                        int p_grip,
                        Qt::KeyboardModifiers p_modifiers) override;
  void endMoveDrag(ZuPDFDocumentSingleView* p_view,
                   const QPointF& p_point,
                   const QPointF& p_start) override;
  void keyPressEvent(ZuPDFDocumentSingleView* p_view,
                     QKeyEvent* p_event,
                     bool p_isManagerView) override;
  void mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                         QMouseEvent* p_event,
                         bool p_isManagerView) override;
  void changeReported(ZuReportExtraInfos*) override { rebuildHandles(); }

  void rebuildHandles();
  // Gives the sign this geometry: its record, its handles and its content on the page, with
  // the change reported (as the transform undo step asks of a selected sign).
  void setGeometry(const QPointF& p_position, const QSizeF& p_size, double p_rotation);
  // Removes the sign: its content too unless dissolving; one undo step.
  void removeSign(bool p_dissolve);

 public slots:
  void onDeleteRequest() { removeSign(false); }
  void onDissolveRequest() { removeSign(true); }

 private:
  void setHandlePositions(const QPolygonF& p_points, bool p_describe);
  // Stores the geometry the handles show (moved by the offset) and records it; the end of a
  // selection move adds to the step the other selected signs of that move made.
  void commitTransform(const QPointF& p_offset,
                       bool p_mergeIntoSelectionMove,
                       const QPointF& p_dragStart = QPointF());
  void replaceOnPage();

  QSharedPointer<ZuPDFPage> m_page;
  ZuPDFPagePrivateData::Sign* m_sign;
};
