#include "interaction/zupdfdragcreationtool.h"

#include "view/zupdfdocumentsingleview.h"
#include "model/zupdfdocumenthelpers.h"

ZuPDFDragCreationTool::ZuPDFDragCreationTool(int p_id, ZuPDFDocumentView* p_view)
    : ZuPDFTool(p_id, p_view) {}

void ZuPDFDragCreationTool::resetCreation() {
  m_drawing = false;
  m_pageIndex = -1;
  m_first = m_second = QPointF();
}

void ZuPDFDragCreationTool::updateCursor(ZuPDFDocumentSingleView* p_view) {
  if (p_view)
    p_view->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
}

void ZuPDFDragCreationTool::activated() {
  resetCreation();
  updateCursor(singleView());
}

void ZuPDFDragCreationTool::deactivated() {
  resetCreation();
}

void ZuPDFDragCreationTool::singleViewChanged(ZuPDFDocumentSingleView*, ZuPDFDocumentSingleView* p_new) {
  resetCreation();
  if (isActive())
    updateCursor(p_new);
}

void ZuPDFDragCreationTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    updateCursor(p_view);
}
