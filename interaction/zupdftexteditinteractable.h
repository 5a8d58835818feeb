#pragma once

#include <QPolygonF>
#include <QSharedPointer>

#include "interaction/zupdfbasetexteditinteractable.h"
#include "model/zupdfpageprivatedata.h"

// A free text box of a page (its record in the page's own data): moved by its top-left grip,
// resized by its bottom-right grip and turned by the grip above its top edge, edited in place;
// every geometry, tab stop, vertical alignment and content change is one undo step.
class ZuPDFTextEditInteractable : public ZuPDFBaseTextEditInteractable {
  Q_OBJECT

 public:
  ZuPDFTextEditInteractable(ZuPDFDocumentView* p_view,
                            ZuPDFPagePrivateData::TextDocument* p_record,
                            int p_pageIndex);
  ~ZuPDFTextEditInteractable() override;

  // The topmost text box of the page whose box holds the point (PDF page space); null when none.
  static QSharedPointer<ZuPDFInteractable> atPoint(ZuPDFDocumentView* p_view,
                                                   int p_pageIndex,
                                                   const QPointF& p_point);
  // The interactable of a record; made with the view's deferred deletion, as the interaction
  // manager holds them.
  static QSharedPointer<ZuPDFInteractable> create(ZuPDFDocumentView* p_view,
                                                  ZuPDFPagePrivateData::TextDocument* p_record,
                                                  int p_pageIndex);
  // The page's text-box item; null without page or data.
  static ZuPDFPagePrivateData::TextDocumentsItem* itemOf(ZuPDFPage* p_page);

  ZuPDFPagePrivateData::TextDocument* record() const { return m_record; }
  // Writes position, size and rotation into the record (undo and redo of a transform).
  void setGeometry(const QPointF& p_position, const QSizeF& p_size, double p_rotation);
  void rebuildHandles();

  void boxAxes(QPointF* p_origin, QPointF* p_xEnd, QPointF* p_yEnd) const override;
  bool isSameObject(const ZuPDFInteractable* p_other) const override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view,
                     int p_grip,
                     const QPointF& p_start,
                     const QPointF& p_before,
                     Qt::KeyboardModifiers p_modifiers) override;
  void gripDragFinished(ZuPDFDocumentSingleView* p_view,
                        int p_grip,
                        Qt::KeyboardModifiers p_modifiers) override;
  void deleteOrDissolve(bool p_dissolve) override;
  void changeReported(ZuReportExtraInfos*) override { rebuildHandles(); }

 public slots:
  void onTextEditorSizeChanged(QSizeF p_newSize) override;
  void onTextEditorOccupiedSizeChanged(QSizeF p_occupiedSize) override;
  void onTextEditorTabStopDistanceChanged(double p_newDistance) override;
  void onTextEditorVerticalTextAligmentChanged(ZuTextAlignment p_newAlign) override;
  void onTextEditorRequestRecordUndoRedoCmd(ZuPDFTextEditor::UndoRedoCmdData p_data) override;

 private:
  // Also tells the user, once, when the text needs more room below the box than the page has.
  void aboutToFinishEditing() override;
  void setHandlePositions(const QPolygonF& p_points, bool p_describe);
  void push(class ZuUndoRedoCmd* p_command);
  // Makes the box |p_height| deep where the page below it is free of other text, and notes
  // when the text needs more room than that.
  void growToHold(double p_height);
  // The depth down to which the box may reach, at most |p_wanted| and at least its own: where
  // the first text of the page below its lower edge begins.
  double freeDepthBelow(double p_wanted) const;

  ZuPDFPagePrivateData::TextDocument* m_record;
  bool m_lacksRoom = false;
  bool m_toldNoRoom = false;
};
