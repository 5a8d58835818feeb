/*
 * Gives a form field its place in the interaction layer: small overrides say what may be done with
 * it, and event methods turn drags, keys and menu choices into changes. A grip drag runs through
 * started, moved and finished, and keeps its state in the last three members. A body move needs
 * none of that state and arrives complete in endMoveDrag.
 */
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRectF>

#include "interaction/zupdfinteractable.h"
#include "model/zuchangereport.h"
#include "pdf/annot/fpdf_zu_field.h"

class QWidget;

// A form-field widget under the hand editor: eight handles around its rectangle to resize
// it (Shift square, Ctrl keeping the ratio), a body drag to move it, Delete or the context
// menu to remove it and a way to its properties. Every change is an undo step.
class ZuPDFAcroFormFieldInteractable : public ZuPDFInteractable {
  Q_OBJECT

 public:
  ZuPDFAcroFormFieldInteractable(ZuPDFDocumentView* p_view,
                                 FPDF_ZU_ACROFORM_FIELD p_widget,
                                 int p_pageIndex);

  FPDF_ZU_ACROFORM_FIELD widget() const { return m_widget; }
  // Null except while a grip drag is under way, so it can be drawn as a preview.
  QRectF pendingRect() const { return m_pendingRect; }

  bool isSelectable(int) const override { return true; }
  bool isMultiSelectable(int) const override { return false; }
  bool activatesOnClick(bool) const override { return false; }
  bool isMovable() const override { return true; }
  bool keepsInsidePage() const override { return false; }
  // Outside the editor mode the field does not react as an object to be edited.
  bool isInteractive(bool p_editorMode) const override { return p_editorMode; }
  QRectF bounds() const override;
  bool isSameObject(const ZuPDFInteractable* p_other) const override;
  ZuReportEntity* reportEntity() const override;
  void changeReported(ZuReportExtraInfos* p_infos) override;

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
  void mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                         QMouseEvent* p_event,
                         bool p_isManagerView) override;
  void keyPressEvent(ZuPDFDocumentSingleView* p_view,
                     QKeyEvent* p_event,
                     bool p_isManagerView) override;
  void endMoveDrag(ZuPDFDocumentSingleView* p_view,
                   const QPointF& p_point,
                   const QPointF& p_start) override;

  // Null means the rectangle stored in the field; the drag passes its pending one.
  void layoutHandles(const QRectF* p_rect = nullptr);
  // Does nothing for a null document or a rectangle without area.
  void applyRectangle(FPDF_DOCUMENT p_document, const QRectF& p_rect);
  void reportFieldChange(ZuPDFAcroFormFieldChanges p_changes);
  void showContextMenu(QWidget* p_parent, const QPoint& p_globalPos);

 public slots:
  void onDeleteRequest();
  void onEditPropertiesRequest();

 private:
  // Compared and passed on as a plain handle; this class never frees it.
  FPDF_ZU_ACROFORM_FIELD m_widget;
  // Set in gripDragStarted and fixed for the whole drag, in page coordinates.
  QPointF m_oppositeHandlePos;
  QPointF m_handleStartPos;
  // Written on each grip move and emptied by gripDragFinished before the field is changed.
  QRectF m_pendingRect;
};
