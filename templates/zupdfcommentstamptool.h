#pragma once

#include <QImage>
#include <QPointF>

#include "interaction/zupdfcommenttools.h"

class ZuPDFStampTemplateManager;

// Tool 30: shows the current stamp template under the mouse, half transparent and turned as
// it will be placed, and places it at each left click, staying active for the next stamp; a
// right click returns to the hand tool.
class ZuPDFCommentStampTool : public ZuPDFCommentTool {
  Q_OBJECT

 public:
  explicit ZuPDFCommentStampTool(ZuPDFDocumentView* p_view);

  void resetCreation() override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void leave(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

  // Places the current template on the page at the point (PdfPage space) as an undoable
  // edit; the new annotation or null.
  FPDF_ZU_ANNOTATION createStamp(int p_pageIndex, const QPointF& p_point);

  // The manager the tool takes its template from (registered at start-up).
  static void setTemplateManagerSource(ZuPDFStampTemplateManager* (*p_source)());

 private:
  QImage m_preview;
  QPointF m_mouse;
  bool m_hasMouse = false;
};
