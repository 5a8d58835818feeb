#pragma once

#include <QPointF>

#include "interaction/zupdfdragcreationtool.h"
#include "model/zupdfpageprivatedata.h"

class QMimeData;

// Tool 35: a rectangle dragged on a page becomes an empty text box of its size, pasted or
// dropped text a box fitted to the text; one undo step each, and the hand editor then selects
// the new box for editing.
class ZuPDFTextEditTool : public ZuPDFDragCreationTool {
  Q_OBJECT

 public:
  explicit ZuPDFTextEditTool(ZuPDFDocumentView* p_view);
  bool isImplemented() const override { return true; }

  // The new box from the dragged rectangle (a null text) or for a text; null for a click
  // without dragging, an empty text, or a page without data.
  ZuPDFPagePrivateData::TextDocument* createTextBox(ZuPDFDocumentSingleView* p_view,
                                                    const QString& p_text);
  bool pasteMimeData(const QMimeData* p_data,
                     ZuPDFDocumentSingleView* p_view,
                     const QPoint& p_position) override;

  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 private:
  void selectNewBox(ZuPDFPagePrivateData::TextDocument* p_box, int p_pageIndex);
};
