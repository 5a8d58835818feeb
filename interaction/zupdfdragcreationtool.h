#pragma once

#include <QPointF>

#include "interaction/zupdftool.h"

// A tool that makes something from a rectangle dragged on one page, or from a click: the
// drag's state, the cross cursor, and a fresh start whenever the tool or the view changes.
class ZuPDFDragCreationTool : public ZuPDFTool {
  Q_OBJECT

 public:
  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;

 protected:
  ZuPDFDragCreationTool(int p_id, ZuPDFDocumentView* p_view);

  void resetCreation();
  void updateCursor(ZuPDFDocumentSingleView* p_view);

  bool m_drawing = false;
  int m_pageIndex = -1;
  QPointF m_first;
  QPointF m_second;
};
