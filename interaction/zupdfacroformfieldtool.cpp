/*
 * Draws a new form field by dragging a rectangle on a page. A press fixes the page and the start
 * point, moves update the end point and repaint the preview, and the release creates the field
 * from both points. The field is then reported twice: as new while this tool is still active, and
 * as selected once the hand editor has taken over. Both points are kept in page coordinates, so
 * the preview is mapped to the widget again at each paint.
 */
#include "interaction/zupdfacroformfieldtool.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "interaction/zupdfcommenttools.h"
#include "model/zuchangereport.h"
#include "model/zupdfacroformfieldidmarking.h"
#include "model/zupdfdocument.h"
#include "model/zupdffieldkind.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

// The tools that draw a field, by the kind they draw.
constexpr struct {
  // Read in both directions, by toolIdOfKind and kindOfToolId, so kinds and tool ids must stay
  // unique in the table.
  ZuPDFFieldKind kind;
  int toolId;
} kFieldTools[] = {
    {ZuPDFFieldKind::PushButton, ZuPDFToolId::PushButtonField},
    {ZuPDFFieldKind::CheckBox, ZuPDFToolId::CheckBoxField},
    {ZuPDFFieldKind::RadioButton, ZuPDFToolId::RadioButtonField},
    {ZuPDFFieldKind::ComboBox, ZuPDFToolId::ComboBoxField},
    {ZuPDFFieldKind::ListBox, ZuPDFToolId::ListBoxField},
    {ZuPDFFieldKind::TextField, ZuPDFToolId::TextField},
};

// The tool id is passed in because the selection report is sent after the active tool has changed.
void sendReport(ZuPDFDocumentView* p_view,
                int p_toolId,
                int p_kind,
                FPDF_ZU_ACROFORM_FIELD p_widget,
                int p_page) {
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, p_toolId), p_kind,
                        ZuReportCategoryFormField);
  report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(p_widget, p_page));
  p_view->processChangeReport(&report);
}

}  // namespace

ZuPDFAcroFormFieldTool::ZuPDFAcroFormFieldTool(ZuPDFDocumentView* p_view, int p_kind)
    : ZuPDFTool(toolIdOfKind(p_kind), p_view) {}

// An id missing from the table comes back as the number of the unknown kind, which is tested as
// zero here and gives null.
ZuPDFTool* ZuPDFAcroFormFieldTool::create(int p_toolId, ZuPDFDocumentView* p_view) {
  const int kind = kindOfToolId(p_toolId);
  return kind ? new ZuPDFAcroFormFieldTool(p_view, kind) : nullptr;
}

int ZuPDFAcroFormFieldTool::toolIdOfKind(int p_kind) {
  for (const auto& tool : kFieldTools)
    if (tool.kind == ZuPDFFieldKinds::fromNumber(p_kind))
      return tool.toolId;
  return ZuPDFToolId::None;
}

int ZuPDFAcroFormFieldTool::kindOfToolId(int p_toolId) {
  for (const auto& tool : kFieldTools)
    if (tool.toolId == p_toolId)
      return ZuPDFFieldKinds::number(tool.kind);
  return ZuPDFFieldKinds::number(ZuPDFFieldKind::Unknown);
}

// Drops an unfinished drag. Nothing has been created in the document before the release, so there
// is nothing to undo.
void ZuPDFAcroFormFieldTool::reset() {
  m_creating = false;
  m_pageIndex = -1;
  m_start = m_end = QPointF();
}

void ZuPDFAcroFormFieldTool::activated() {
  reset();
  if (singleView())
    singleView()->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
}

// A drag belongs to the view it began in and is given up when that view changes.
void ZuPDFAcroFormFieldTool::singleViewChanged(ZuPDFDocumentSingleView*,
                                               ZuPDFDocumentSingleView* p_new) {
  reset();
  if (isActive() && p_new)
    p_new->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
}

void ZuPDFAcroFormFieldTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    p_view->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
}

void ZuPDFAcroFormFieldTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  const int page = p_view->pageIndexAt(p_event->localPos());
  // A press beside the pages is not accepted and starts nothing.
  if (page < 0)
    return;
  m_creating = true;
  m_pageIndex = page;
  // Start and end are equal at first, so a release without a move is known as a click in
  // createField.
  m_start = m_end = ZuPDFCommentTool::clampedPdfPagePoint(p_view, page, p_event->localPos());
  p_event->accept();
}

void ZuPDFAcroFormFieldTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_creating || !(p_event->buttons() & Qt::LeftButton))
    return;
  // The page of the press is used, not the one under the mouse, and the point is clamped to it: a
  // drag can't leave its page.
  m_end = ZuPDFCommentTool::clampedPdfPagePoint(p_view, m_pageIndex, p_event->localPos());
  // Shift makes a square by cutting the longer side to the shorter. With dx = -80 and dy = 50, the
  // end moves to 50 left of the start; the sign keeps the direction of the drag.
  if (p_event->modifiers() & Qt::ShiftModifier) {
    const double dx = m_end.x() - m_start.x(), dy = m_end.y() - m_start.y();
    if (std::fabs(dx) > std::fabs(dy))
      m_end.setX(m_start.x() + (dx < 0 ? -1 : 1) * std::fabs(dy));
    else if (std::fabs(dx) < std::fabs(dy))
      m_end.setY(m_start.y() + (dy < 0 ? -1 : 1) * std::fabs(dx));
  }
  p_view->updateView(false, false);
  p_event->accept();
}

void ZuPDFAcroFormFieldTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (p_view != singleView() || !m_creating || !p_painter)
    return;
  int page = m_pageIndex;
  const QPointF a = p_view->mapPoint(m_start, S::PdfPage, S::Widget, &page);
  // mapPoint may have changed the page through the pointer, so it is set again for the second
  // point.
  page = m_pageIndex;
  const QPointF b = p_view->mapPoint(m_end, S::PdfPage, S::Widget, &page);
  const QPen old = p_painter->pen();
  QPen pen(QColor(100, 150, 255), 2, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin);
  p_painter->setPen(pen);
  p_painter->fillRect(QRectF(a, b).normalized(), QColor(100, 150, 255, 100));
  p_painter->drawRect(QRectF(a, b).normalized());
  // The painter is shared with whatever is drawn next, so it gets its pen back.
  p_painter->setPen(old);
}

void ZuPDFAcroFormFieldTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_creating)
    return;
  const ZuEngineLock lock;
  // Has to come before the state is cleared, since createField reads the page and both points from
  // the members. The page is copied for the report below.
  FPDF_ZU_ACROFORM_FIELD widget = createField();
  const int page = m_pageIndex;
  m_creating = false;
  m_pageIndex = -1;
  p_view->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
  p_view->updateView(true, false);
  ZuPDFDocumentView* view = documentView();
  if (widget && view) {
    // Read before the hand editor replaces this tool; from then on the code works with local
    // values.
    const int toolId = id();
    view->setActiveTool(ZuPDFToolId::HandEditor);
    view->recreateFormFieldHandler();
    FORM_ResetFieldAppearance(ZuPDFFormEnvironment::formHandleOf(view->pdfDocument()), widget);
    sendReport(view, toolId, ZuReportChangeSelection, widget, page);
  }
  p_event->accept();
}

// Returns null, with nothing left behind in the document, for a click, an unknown kind or a page
// that can't be had.
FPDF_ZU_ACROFORM_FIELD ZuPDFAcroFormFieldTool::createField() {
  // qFuzzyCompare does not work against zero, hence the 1 added on both sides. Both coordinates
  // must match for the drag to count as a click.
  if (qFuzzyCompare(m_start.x() + 1, m_end.x() + 1) &&
      qFuzzyCompare(m_start.y() + 1, m_end.y() + 1))
    return nullptr;
  const int kind = fieldKind();
  if (!kind)
    return nullptr;
  const ZuEngineLock lock;
  const QRectF rect = QRectF(m_start, m_end).normalized();
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  FPDF_DOCUMENT handle = document ? document->handle() : nullptr;
  QSharedPointer<ZuPDFPage> page = handle ? document->page(m_pageIndex, true) : nullptr;
  if (!page)
    return nullptr;
  // The page counts its rotation in quarter turns and the field takes degrees: 3 becomes 270. The
  // field is so turned along with its page.
  const int rotation = (page->rotation() % 4) * 90;
  FPDF_ZU_ACROFORM_FIELD widget = FPDFDoc_CreateField(handle, m_pageIndex, kind);
  if (!widget)
    return nullptr;
  // After normalizing, QRectF's bottom() is the larger y, which is the top on a page where y grows
  // upwards. A drag from (100, 200) to (180, 230) gives left 100, top 230, right 180, bottom 200.
  const FS_RECTF fs{float(rect.left()), float(rect.bottom()), float(rect.right()),
                    float(rect.top())};
  FPDFField_SetRect(widget, &fs);
  FPDFField_SetRotation(widget, rotation);
  // The appearance is generated last, as it depends on the rectangle and the rotation.
  FPDFField_RegenerateAP(handle, widget, 0);
  if (ZuPDFEditRecording::isUndoRecordingEnabled()) {
    // The command holds what is needed to create the field anew: page, id, kind, rotation and
    // rectangle.
    const int fieldId = ZuPDFAcroformFieldIdMarking().ensureId(handle, m_pageIndex, widget);
    if (fieldId >= 0)
      ZuPDFEditRecording::push(
          view, new ZuPDFAcroFormFieldCreateUndoRedoCmd(m_pageIndex, fieldId, kind, rotation, fs));
  }
  sendReport(view, id(), ZuReportChangeNew, widget, m_pageIndex);
  return widget;
}
