#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QVector>

#include "interaction/zupdfinteractable.h"

// A Link annotation on a page. Each quadrilateral of its QuadPoints (or its Rect without
// them) has the eleven grips of the box layout: it can be moved, resized and rotated, and the
// result goes back into QuadPoints and Rect as an undoable edit. In the plain hand tool a
// click follows the link instead of selecting it.
//
// It shares the annotation handling of the comment interactable (dictionary, id, delete with
// the selection) but has no pop-up and no formatting.
class ZuPDFLinkInteractable : public ZuPDFCommentInteractable {
  Q_OBJECT

 public:
  ZuPDFLinkInteractable(ZuPDFDocumentView* p_view,
                        FPDF_ZU_ANNOTATION p_annotation,
                        int p_pageIndex);

  // The quadrilaterals p0 (upper left), p1 (lower left), p2 (lower right), p3 (upper right)
  // in PDF user space: one per QuadPoints entry, or the Rect's; empty when none can be read.
  // |p_index| -1 gives all, otherwise only that one. Takes the engine lock.
  static QVector<QPolygonF> linkAreaQuads(FPDF_ZU_ANNOTATION p_annotation, int p_index = -1);

  bool isSelectable(int) const override { return true; }
  bool isMultiSelectable(int) const override { return false; }
  bool activatesOnClick(bool p_editorMode) const override { return !p_editorMode; }
  bool isMovable() const override { return true; }
  bool keepsInsidePage() const override { return true; }
  bool showsHover() const override { return false; }
  bool isInteractive(bool) const override { return true; }

  void gripDragStarted(ZuPDFDocumentSingleView* p_view,
                       int p_grip,
                       Qt::KeyboardModifiers p_modifiers) override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view,
                     int p_grip,
                     const QPointF& p_start,
                     const QPointF& p_before,
                     Qt::KeyboardModifiers p_modifiers) override;
  void gripDragFinished(ZuPDFDocumentSingleView* p_view,
                        int p_grip,
                        Qt::KeyboardModifiers p_modifiers) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;
  void endMoveDrag(ZuPDFDocumentSingleView* p_view,
                   const QPointF& p_point,
                   const QPointF& p_start) override;
  void activate(ZuPDFDocumentSingleView* p_view) override;
  void mouseDoubleClickEvent(ZuPDFDocumentSingleView*, QMouseEvent*, bool) override {}
  void reloadHandles() override { rebuildBoxGrips(); }

  // Writes QuadPoints and Rect from the grips (plus the move-drag offset) and records the
  // change; false when nothing could be recorded.
  bool writeQuadPoints();

 private:
  void rebuildBoxGrips();

  QPointF m_anchorPoint;
  QPointF m_dragStart;
};
