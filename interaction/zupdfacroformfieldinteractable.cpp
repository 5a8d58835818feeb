/*
 * Lets a selected form field be resized, moved, deleted or opened for its properties. While a grip
 * is dragged, the code works on a pending rectangle and on the handles; the field keeps its old
 * rectangle until the drag ends. Grip drags and body moves then meet in applyRectangle, which
 * writes the rectangle, refreshes the appearance and records the undo step, and a change report
 * follows. Deleting sends its report first, because the report carries the widget handle that the
 * removal ends. Engine calls run under ZuEngineLock, which is taken again in nested calls and so
 * has to allow that.
 */
#include "interaction/zupdfacroformfieldinteractable.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "interaction/zupdfgeometry.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdfacroformfieldidmarking.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

// Reads the field's rectangle without taking the engine lock, so the caller must hold it. A null
// widget or a failed read gives an empty QRectF; p_ok lets a caller tell that from a field that
// really is empty.
QRectF rectOf(FPDF_ZU_ACROFORM_FIELD p_widget, bool* p_ok = nullptr) {
  FS_RECTF r{0, 0, 0, 0};
  const bool ok = p_widget && FPDFField_GetRect(p_widget, &r);
  if (p_ok)
    *p_ok = ok;
  return ok ? ZuPDFGeometry::rectOf(r) : QRectF();
}

}  // namespace

ZuPDFAcroFormFieldInteractable::ZuPDFAcroFormFieldInteractable(ZuPDFDocumentView* p_view,
                                                               FPDF_ZU_ACROFORM_FIELD p_widget,
                                                               int p_pageIndex)
    : ZuPDFInteractable(p_view, p_pageIndex), m_widget(p_widget) {
  setOutline(true, true);
  layoutHandles();
}

QRectF ZuPDFAcroFormFieldInteractable::bounds() const {
  const ZuEngineLock lock;
  return rectOf(m_widget);
}

// Two interactables made separately for one field count as the same when widget handle and page
// index match.
bool ZuPDFAcroFormFieldInteractable::isSameObject(const ZuPDFInteractable* p_other) const {
  auto* other = qobject_cast<const ZuPDFAcroFormFieldInteractable*>(p_other);
  return other && other->m_widget == m_widget && other->pageIndex() == pageIndex();
}

ZuReportEntity* ZuPDFAcroFormFieldInteractable::reportEntity() const {
  return new ZuFPDFZuAcroFormFieldReportEntity(m_widget, pageIndex());
}

// Infos of another type, or null, fail the cast and are ignored. The handles are laid out again
// just for a change of the rectangle.
void ZuPDFAcroFormFieldInteractable::changeReported(ZuReportExtraInfos* p_infos) {
  auto* bits = dynamic_cast<ZuFPDFZuAcroFormFieldReportExtraInfos*>(p_infos);
  if (bits && bits->changes().testFlag(ZuPDFAcroFormFieldChange::Rect))
    layoutHandles();
}

// With a rectangle given, the handles follow it and the engine is not asked, which is how a
// running drag shows its result. Without one they return to the rectangle stored in the field.
void ZuPDFAcroFormFieldInteractable::layoutHandles(const QRectF* p_rect) {
  QRectF r;
  if (p_rect) {
    r = p_rect->normalized();
  } else {
    const ZuEngineLock lock;
    r = rectOf(m_widget);
  }
  // y grows upwards: top() is the low edge.
  const double low = r.top(), high = r.bottom(), cx = r.center().x(), cy = r.center().y();
  // The order matters to the drag code: even indexes are corners, odd ones are edge middles, and
  // index i lies opposite (i + 4) % 8. For a field from (10, 20) to (110, 60), handle 0 is (10,
  // 20), handle 3 is (110, 40) and handle 4 is (110, 60).
  const QPointF points[8] = {{r.left(), low},   {cx, low},  {r.right(), low}, {r.right(), cy},
                             {r.right(), high}, {cx, high}, {r.left(), high}, {r.left(), cy}};
  QList<ZuPDFInteractableHandle>& grips = gripList();
  grips.clear();
  for (int i = 0; i < 8; ++i)
    grips.append(ZuPDFInteractableHandle(points[i], ZuCursor::named(QStringLiteral("interactMove")),
                                         i, 0, ZuPDFInteractableHandle::BothLines, 6.0, 10.0, true,
                                         true, false));
}

// Remembers the start of the drag before the handles are rebuilt: the opposite handle is the fixed
// point of the resize, and the grip's own start is the centre line for an edge drag that keeps the
// ratio.
void ZuPDFAcroFormFieldInteractable::gripDragStarted(ZuPDFDocumentSingleView*,
                                                     int p_grip,
                                                     Qt::KeyboardModifiers) {
  const QList<ZuPDFInteractableHandle>& grips = this->grips();
  // Grip 1 on the low edge gives 5 on the high edge; grip 6 gives (6 + 4) % 8 = 2.
  const int opposite = (p_grip + 4) % 8;
  if (p_grip >= 0 && p_grip < grips.size() && opposite < grips.size()) {
    m_oppositeHandlePos = grips[opposite].position;
    m_handleStartPos = grips[p_grip].position;
  }
}

// Works out the new rectangle from the grip's current position and the fixed opposite handle. The
// two points passed in are not used.
void ZuPDFAcroFormFieldInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                                   int p_grip,
                                                   const QPointF&,
                                                   const QPointF&,
                                                   Qt::KeyboardModifiers p_modifiers) {
  if (p_grip < 0 || p_grip >= grips().size())
    return;
  // The field is not written during the drag, so this is still the rectangle from before it and
  // the ratio does not drift from move to move.
  const QRectF current = bounds();
  // A field without height has no ratio; 1.0 avoids the division by zero.
  double ratio = current.height() > 0 ? current.width() / current.height() : 1.0;
  const bool shift = p_modifiers & Qt::ShiftModifier, ctrl = p_modifiers & Qt::ControlModifier;
  // Shift alone asks for a square. With Ctrl, also together with Shift, the field's own ratio
  // stays.
  if (shift && !ctrl)
    ratio = 1.0;
  // A field without width has the ratio 0, by which the code below would divide, so it is resized
  // freely.
  const bool keep = (shift || ctrl) && ratio > 0;
  QPointF p = grips()[p_grip].position;
  const QPointF o = m_oppositeHandlePos;
  QRectF rect;
  if (p_grip % 2 == 0) {
    // The longer span is replaced by one derived from the shorter. With ratio 1, a corner 30
    // across and 20 up from the fixed one is pulled back to 20 across; the sign keeps it on its
    // side of the fixed corner.
    if (keep) {
      const double dx = std::fabs(p.x() - o.x()), dy = std::fabs(p.y() - o.y());
      if (dx > dy)
        p.setX(o.x() + ZuPDFGeometry::sign(p.x() - o.x()) * dy * ratio);
      else if (dx < dy)
        p.setY(o.y() + ZuPDFGeometry::sign(p.y() - o.y()) * dx / ratio);
    }
    rect = QRectF(p, o);
  } else if (p_grip == 1 || p_grip == 5) {
    // The low and high edge grips change the height alone; left and right come from the field.
    rect = QRectF(QPointF(current.left(), p.y()), QPointF(current.right(), o.y()));
    if (keep) {
      // A height of 40 at ratio 2 gives a width of 80, laid out 40 to each side of the grip's
      // starting x, so the field grows evenly around its middle.
      const double width = std::fabs(p.y() - o.y()) * ratio;
      rect.setLeft(m_handleStartPos.x() - width / 2);
      rect.setRight(m_handleStartPos.x() + width / 2);
    }
  } else {
    // Grips 3 and 7 do the same for the width. With the ratio kept, a width of 90 at ratio 3 gives
    // a height of 30, 15 above and 15 below the starting y.
    rect = QRectF(QPointF(p.x(), current.top()), QPointF(o.x(), current.bottom()));
    if (keep) {
      const double height = std::fabs(p.x() - o.x()) / ratio;
      rect.setTop(m_handleStartPos.y() - height / 2);
      rect.setBottom(m_handleStartPos.y() + height / 2);
    }
  }
  // A grip pulled past the opposite handle gives a negative width or height; normalizing swaps the
  // edges before the handles are placed.
  m_pendingRect = rect.normalized();
  layoutHandles(&m_pendingRect);
}

void ZuPDFAcroFormFieldInteractable::gripDragFinished(ZuPDFDocumentSingleView*,
                                                      int,
                                                      Qt::KeyboardModifiers) {
  // The pending rectangle is cleared before it is applied, so the next drag starts without one. A
  // press without a move leaves it null and nothing is written.
  const QRectF rect = m_pendingRect;
  m_pendingRect = QRectF();
  if (!rect.isNull())
    applyRectangle(pdfDocument(), rect);
  // Sent even when no rectangle was applied: through changeReported it lays the handles out from
  // the field again, so a refused rectangle does not leave them where the drag ended.
  reportFieldChange(ZuPDFAcroFormFieldChange::Rect);
}

// Shifts the stored rectangle by the whole way of the drag. From (100, 100) to (130, 90) the field
// moves 30 right and 10 down, as y grows upwards.
void ZuPDFAcroFormFieldInteractable::endMoveDrag(ZuPDFDocumentSingleView* p_view,
                                                 const QPointF& p_point,
                                                 const QPointF& p_start) {
  ZuPDFInteractable::endMoveDrag(p_view, p_point, p_start);
  FPDF_DOCUMENT document = pdfDocument();
  if (!document)
    return;
  const ZuEngineLock lock;
  bool ok = false;
  const QRectF rect = rectOf(m_widget, &ok);
  if (!ok)
    return;
  applyRectangle(document, rect.translated(p_point - p_start));
  reportFieldChange(ZuPDFAcroFormFieldChange::Rect);
}

// Writes a rectangle into the field. One without width or height is refused here, before anything
// is changed.
void ZuPDFAcroFormFieldInteractable::applyRectangle(FPDF_DOCUMENT p_document,
                                                    const QRectF& p_rect) {
  if (!p_document || !p_rect.normalized().isValid())
    return;
  const ZuEngineLock lock;
  // The old rectangle has to be read before it is overwritten. If it can't be read, the change
  // still goes ahead but gets no undo step.
  FS_RECTF old{0, 0, 0, 0};
  const bool undoWanted = ZuPDFEditRecording::isUndoRecordingEnabled() && documentView() &&
                          FPDFField_GetRect(m_widget, &old);
  const FS_RECTF rect = ZuPDFGeometry::fsRectOf(p_rect);
  if (!FPDFField_SetRect(m_widget, &rect))
    return;
  ZuPDFAcroFormFieldHelper::refreshAppearance(p_document, m_widget);
  layoutHandles();
  // The form handle is fetched after the handler has been recreated, so the reset works with the
  // handle valid from then on.
  if (ZuPDFDocumentView* view = documentView()) {
    view->recreateFormFieldHandler();
    FORM_ResetFieldAppearance(ZuPDFFormEnvironment::formHandleOf(view->pdfDocument()), m_widget);
  }
  if (!undoWanted)
    return;
  // The undo command refers to the field by page and id, not by its handle. Without an id the
  // change stands but can't be undone.
  const int id = ZuPDFAcroformFieldIdMarking().ensureId(p_document, pageIndex(), m_widget);
  if (id >= 0)
    ZuPDFEditRecording::push(
        documentView(), new ZuPDFAcroFormFieldTransformUndoRedoCmd(pageIndex(), id, old, rect));
}

// Tells the view about the change, then passes the same infos to changeReported directly, so the
// handles follow whether or not the report comes back to this object.
void ZuPDFAcroFormFieldInteractable::reportFieldChange(ZuPDFAcroFormFieldChanges p_changes) {
  ZuPDFDocumentView* view = documentView();
  if (!view)
    return;
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1),
                        ZuReportChangeChanged, ZuReportCategoryFormField);
  report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(m_widget, pageIndex()));
  report.setExtraInfos(new ZuFPDFZuAcroFormFieldReportExtraInfos(p_changes));
  view->processChangeReport(&report);
  changeReported(report.extraInfos());
}

void ZuPDFAcroFormFieldInteractable::mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                                       QMouseEvent* p_event,
                                                       bool p_isManagerView) {
  // The base class goes first. A release it has accepted, such as the end of a drag, must not open
  // the menu as well.
  ZuPDFInteractable::mouseReleaseEvent(p_view, p_event, p_isManagerView);
  if (!p_view || !p_event || p_event->isAccepted() || !p_isManagerView || interactionState() != 1 ||
      p_event->button() != Qt::RightButton)
    return;
  // mapPoint gets the page by pointer and may change it, so a release over another page is told
  // apart here.
  int page = pageIndex();
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page, true);
  if (page != pageIndex() || !bounds().contains(point))
    return;
  showContextMenu(p_view, p_event->globalPos());
  p_event->accept();
}

void ZuPDFAcroFormFieldInteractable::keyPressEvent(ZuPDFDocumentSingleView*,
                                                   QKeyEvent* p_event,
                                                   bool p_isManagerView) {
  // Delete counts just for the selected field in the manager's view, and is accepted so that
  // nobody else acts on it.
  if (!p_event || p_event->isAccepted() || !p_isManagerView || interactionState() != 1 ||
      p_event->key() != Qt::Key_Delete)
    return;
  p_event->accept();
  onDeleteRequest();
}

void ZuPDFAcroFormFieldInteractable::showContextMenu(QWidget* p_parent, const QPoint& p_globalPos) {
  QMenu menu(p_parent);
  QAction* remove = menu.addAction(tr("Remove"));
  remove->setShortcut(QKeySequence(tr("Del")));
  connect(remove, &QAction::triggered, this, &ZuPDFAcroFormFieldInteractable::onDeleteRequest);
  menu.addSeparator();
  QAction* properties = menu.addAction(tr("Properties"));
  connect(properties, &QAction::triggered, this,
          &ZuPDFAcroFormFieldInteractable::onEditPropertiesRequest);
  menu.exec(p_globalPos);
}

// Removes the field in a fixed order: report, id, removal, undo step, views, selection.
void ZuPDFAcroFormFieldInteractable::onDeleteRequest() {
  ZuPDFDocumentView* view = documentView();
  FPDF_DOCUMENT document = pdfDocument();
  if (!view || !document)
    return;
  // The lock is held from the report to the end, so the handle can't change hands between the
  // steps.
  const ZuEngineLock lock;
  {
    // Listeners get the report while the widget still exists, and the inner scope destroys the
    // report before the field is removed.
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1),
                          ZuReportChangeDeleted, ZuReportCategoryFormField);
    report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(m_widget, pageIndex()));
    view->processChangeReport(&report);
  }
  const int page = pageIndex();
  // The id has to be given while the field is still in the document. The value -1 stands for no
  // undo and leads to the plain removal below.
  const int id = ZuPDFEditRecording::isUndoRecordingEnabled()
                     ? ZuPDFAcroformFieldIdMarking().ensureId(document, page, m_widget)
                     : -1;
  if (id < 0) {
    FPDFDoc_RemoveField(document, page, m_widget);
  } else {
    // The record taken here goes to the undo command, which uses it with the page and id. No
    // record, no undo step.
    FPDF_REMOVEDFIELD record = nullptr;
    if (FPDFDoc_RemoveFieldRestorable(document, page, m_widget, &record) && record)
      ZuPDFEditRecording::push(view, new ZuPDFAcroFormFieldDeleteUndoRedoCmd(page, id, record));
  }
  // This object may go with the selection: nothing of it is used after this point.
  QPointer<ZuPDFDocumentView> guard(view);
  view->recreateFormFieldHandler();
  view->updateViews(true, true);
  // Updating the views can run code that closes the view; the guard is null then and the manager
  // is not touched.
  if (guard) {
    view->interactionManager()->clearHovered();
    view->interactionManager()->clearSelection();
  }
}

void ZuPDFAcroFormFieldInteractable::onEditPropertiesRequest() {
  ZuPDFDocumentView* view = documentView();
  if (!view)
    return;
  // Copied first because clearing the selection may destroy this object; after that call the code
  // uses just these copies and the view.
  FPDF_ZU_ACROFORM_FIELD widget = m_widget;
  const int page = pageIndex();
  view->interactionManager()->clearSelection();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::FormFieldEnvironment, -1),
                        ZuReportChangeSelection, ZuReportCategoryFormField);
  report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(widget, page));
  view->processChangeReport(&report);
}
