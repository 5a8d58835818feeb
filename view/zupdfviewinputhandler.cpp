/*
 * Supplies the do-nothing defaults for a stage of view input, so that a handler overrides just the
 * events it needs.
 */
#include "view/zupdfviewinputhandler.h"

ZuPDFViewInputHandler::~ZuPDFViewInputHandler() = default;

// The empty bodies neither accept nor ignore the event, so it keeps the state it came with and can
// go on to the next stage.
void ZuPDFViewInputHandler::enter(ZuPDFDocumentSingleView*, QEvent*) {}
void ZuPDFViewInputHandler::leave(ZuPDFDocumentSingleView*, QEvent*) {}
void ZuPDFViewInputHandler::mousePress(ZuPDFDocumentSingleView*, QMouseEvent*) {}
void ZuPDFViewInputHandler::mouseMove(ZuPDFDocumentSingleView*, QMouseEvent*) {}
void ZuPDFViewInputHandler::mouseDoubleClick(ZuPDFDocumentSingleView*, QMouseEvent*) {}
void ZuPDFViewInputHandler::mouseRelease(ZuPDFDocumentSingleView*, QMouseEvent*) {}
void ZuPDFViewInputHandler::wheel(ZuPDFDocumentSingleView*, QWheelEvent*) {}
void ZuPDFViewInputHandler::tabKeyPress(ZuPDFDocumentSingleView*, QKeyEvent*) {}
void ZuPDFViewInputHandler::keyPress(ZuPDFDocumentSingleView*, QKeyEvent*) {}
void ZuPDFViewInputHandler::keyRelease(ZuPDFDocumentSingleView*, QKeyEvent*) {}
void ZuPDFViewInputHandler::paint(ZuPDFDocumentSingleView*, QPainter*) {}
void ZuPDFViewInputHandler::viewChanged(ZuPDFDocumentSingleView*, ZuPDFViewChangeCauses) {}

// One shared object, built on first use; callers must not delete it.
ZuPDFViewInputHandler* ZuPDFViewInputHandler::nullHandler() {
  static ZuPDFViewInputHandler handler;
  return &handler;
}
