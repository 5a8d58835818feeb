#pragma once

#include <QPolygonF>

#include "interaction/zupdfinteractable.h"
#include "templates/zupdfstampappearance.h"

// A Stamp annotation with eleven handles: corners and side middles resize it about the
// opposite handle, the handle above the top side turns it about its centre. Stamps the
// program made carry the stamp information in their appearance, so a change rewrites only
// the placement matrix, the Rect and the BBox; others are moved and resized by their Rect.
class ZuPDFCommentStampInteractable : public ZuPDFCommentInteractable {
  Q_OBJECT

 public:
  ZuPDFCommentStampInteractable(ZuPDFDocumentView* p_view,
                                FPDF_ZU_ANNOTATION p_annotation,
                                int p_pageIndex);

  void reloadHandles() override;
  // After the frame and handles, the stamp's area where a move under way lands, tinted blue.
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;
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
  bool addMove(ZuPDFAnnotationsTransformUndoRedoCmd* p_command,
               double p_dx,
               double p_dy) const override;

  // P0 top-left as drawn, P1 bottom-left, P2 bottom-right, P3 top-right, in PdfPage space.
  QPolygonF stampQuad(bool* p_fromStampInfo) const;
  bool readStampInfo(ZuPDFStampInfo* p_info) const;
  // Adds the change of the stamp onto the corners Q0..Q3 to the command; false when the
  // quadrilateral is degenerate or the stamp can't be changed.
  bool addTransform(ZuPDFAnnotationsTransformUndoRedoCmd* p_command,
                    const QPolygonF& p_target) const;

  // The eleven handle points of a box from its origin, the unit vectors towards P1 and P3
  // and the two side lengths.
  static QPolygonF stampHandleFrame(const QPointF& p_origin,
                                    const QPointF& p_u,
                                    const QPointF& p_v,
                                    double p_lengthU,
                                    double p_lengthV);

 private:
  void setHandlePositions(const QPolygonF& p_points, bool p_describe);

  QPointF m_anchor;
};
