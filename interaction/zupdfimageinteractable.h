#pragma once

#include <QTransform>

#include "interaction/zupdfinteractable.h"

// An image object of the page content, found again by its id mark. In the hand editor it is
// selected, moved and scaled by its corner grips; each change is one undo step.
class ZuPDFImageInteractable : public ZuPDFInteractable {
  Q_OBJECT

 public:
  ZuPDFImageInteractable(ZuPDFDocumentView* p_view, int p_pageIndex, int p_imageId);

  // The interactable of the topmost image object under |p_pdfPoint| on the page, giving the
  // image an id mark when it has none; null without one.
  static QSharedPointer<ZuPDFInteractable> at(ZuPDFDocumentView* p_view, int p_pageIndex, const QPointF& p_pdfPoint);

  // The interactable of a marked image object; null for another object.
  static QSharedPointer<ZuPDFInteractable> forObject(ZuPDFDocumentView* p_view, int p_pageIndex,
                                                     FPDF_PAGEOBJECT p_object);

  int imageId() const { return m_imageId; }
  // Takes the image out of the page as one undo step.
  bool deleteImage();
  // The image's placement (unit square to PDF page space); the identity when it is gone.
  QTransform placement() const;

  bool isSelectable(int) const override { return true; }
  bool isMultiSelectable(int) const override { return false; }
  bool activatesOnClick(bool) const override { return false; }
  bool isMovable() const override { return true; }
  bool keepsInsidePage() const override { return false; }
  bool isInteractive(bool p_editorMode) const override { return p_editorMode; }
  QRectF bounds() const override;
  bool isSameObject(const ZuPDFInteractable* p_other) const override;
  ZuCursor hoverCursor(bool) const override { return ZuCursor::shaped(Qt::SizeAllCursor); }

  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;
  void gripDragStarted(ZuPDFDocumentSingleView* p_view, int p_grip, Qt::KeyboardModifiers p_modifiers) override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view, int p_grip, const QPointF& p_start,
                     const QPointF& p_before, Qt::KeyboardModifiers p_modifiers) override;
  void gripDragFinished(ZuPDFDocumentSingleView* p_view, int p_grip, Qt::KeyboardModifiers p_modifiers) override;
  void endMoveDrag(ZuPDFDocumentSingleView* p_view, const QPointF& p_point, const QPointF& p_start) override;
  void changeReported(ZuReportExtraInfos*) override { reloadHandles(); }
  void keyPressEvent(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event, bool p_isManagerView) override;

  void reloadHandles();

 private:
  void setPlacement(const QTransform& p_before, const QTransform& p_after);
  void placeGrips(const QTransform& p_placement);

  int m_imageId;
  QTransform m_dragStart;
  QTransform m_dragged;
  bool m_gripDragging = false;
};
