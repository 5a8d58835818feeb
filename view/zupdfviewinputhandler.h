#pragma once

#include "view/zupdfviewtypes.h"

class QEvent;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QPainter;
class QPoint;
class QWheelEvent;
class ZuPDFDocumentSingleView;

// A stage of a single view's input: the comment pop-ups and the active tool implement it.
// A handler that consumes an event accepts it; the view offers an event to the next stage
// only while it is not accepted. Every operation does nothing by default.
class ZuPDFViewInputHandler {
 public:
  virtual ~ZuPDFViewInputHandler();

  virtual void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event);
  virtual void leave(ZuPDFDocumentSingleView* p_view, QEvent* p_event);
  virtual void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  virtual void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  virtual void mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  virtual void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  virtual void wheel(ZuPDFDocumentSingleView* p_view, QWheelEvent* p_event);
  virtual void tabKeyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event);
  virtual void keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event);
  virtual void keyRelease(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event);
  virtual void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter);
  virtual void viewChanged(ZuPDFDocumentSingleView* p_view, ZuPDFViewChangeCauses p_causes);

  // The handler that does nothing: the active tool when none is active.
  static ZuPDFViewInputHandler* nullHandler();
};
