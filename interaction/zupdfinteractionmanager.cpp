/*
 * Keeps the selected, current and hovered objects of one document view and turns mouse and key
 * input into hovering, selecting, moving and deleting. An event goes to the current object first
 * and then to the rest of the selection; what they leave unaccepted drives the manager's own
 * handling, and that only for the registered single view. A move runs over three events: the press
 * stores the page, start point and bounds, the first move starts the drag, and the release ends it
 * and turns the comments' part into an undo command. Selecting and deselecting only change state
 * and set a flag, so the calling method repaints, emits the signal and reports. Incoming change
 * reports work on the same selection.
 */
#include "interaction/zupdfinteractionmanager.h"
#include <QInputMethodEvent>
#include "interaction/zupdftexteditinteractable.h"

#include "model/zupdfacroformfieldhelper.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfannotationsdeleteundoredocmd.h"
#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"
#include "interaction/zupdfimageinteractable.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

// What an interactable made current by a press learns of it: where a single press (not a
// double click) went down.
QVariant pressInfo(QMouseEvent* p_event) {
  // A double click yields an empty hash, so a receiver must test for the key before it reads the
  // position.
  QVariantHash info;
  if (p_event->type() == QEvent::MouseButtonPress)
    info.insert(QStringLiteral("press_pos"), p_event->pos());
  return info;
}

}  // namespace

ZuPDFInteractionManager::ZuPDFInteractionManager(ZuPDFDocumentView* p_view)
    : ZuPDFInteractionManagerBase(p_view), m_view(p_view), m_factory(p_view) {}

ZuPDFInteractionManager::~ZuPDFInteractionManager() {
  bool changed = false;
  // Each entry still gets state 0 here, so a text box can write itself back. No signal or report
  // follows, as those come from the callers of deselectAll.
  deselectAll(QVariant(), &changed);
}

// Null is ignored: only releaseSingleView clears the pointer, and only for the view that is
// registered. After set A, set B, a late release of A therefore leaves B in place.
void ZuPDFInteractionManager::setSingleView(ZuPDFDocumentSingleView* p_view) {
  if (p_view && p_view != m_singleView)
    m_singleView = p_view;
}

void ZuPDFInteractionManager::releaseSingleView(ZuPDFDocumentSingleView* p_view) {
  if (p_view == m_singleView)
    m_singleView = nullptr;
}

bool ZuPDFInteractionManager::isEditorMode() const {
  return m_view && m_view->toolManager() &&
         m_view->toolManager()->activeToolId() == ZuPDFToolId::HandEditor;
}

// The pointers are borrowed from m_selection and stay good only while something still holds the
// entries. The order is that of selecting, oldest first.
QList<ZuPDFInteractable*> ZuPDFInteractionManager::selectedInteractables() const {
  QList<ZuPDFInteractable*> result;
  for (const auto& entry : m_selection)
    result.append(entry.data());
  return result;
}

// Matches with isSame instead of comparing pointers, so a newly made object finds the stored entry
// for the same target. Callers must go on with the returned entry, since that one carries the
// interaction state and the signal connection.
QSharedPointer<ZuPDFInteractable> ZuPDFInteractionManager::findSelected(
    const ZuPDFInteractable* p_x) const {
  if (!p_x)
    return {};
  if (m_current && ZuPDFInteractable::isSame(m_current.data(), p_x))
    return m_current;
  for (const auto& entry : m_selection)
    if (ZuPDFInteractable::isSame(entry.data(), p_x))
      return entry;
  return {};
}

bool ZuPDFInteractionManager::isSelected(const ZuPDFInteractable* p_x) const {
  return !findSelected(p_x).isNull();
}

bool ZuPDFInteractionManager::isCurrent(const ZuPDFInteractable* p_x) const {
  return m_current && p_x && ZuPDFInteractable::isSame(m_current.data(), p_x);
}

// Makes p_x current, adding it if it is new. State 1 means current, 2 selected but not current, 0
// let go; m_current is kept as one of the entries of m_selection. With A and B selected and B
// current, selecting A gives B state 2 and A state 1, and the list order stays. A null p_x changes
// nothing.
void ZuPDFInteractionManager::select(const QSharedPointer<ZuPDFInteractable>& p_x,
                                     const QVariant& p_info,
                                     bool* p_changed) {
  bool changed = false;
  if (p_x) {
    QSharedPointer<ZuPDFInteractable> stored = findSelected(p_x.data());
    if (stored) {
      if (stored != m_current) {
        if (m_current)
          m_current->setInteractionState(2, p_info);
        m_current = stored;
        stored->setInteractionState(1, p_info);
        changed = true;
      }
    } else {
      if (m_current)
        m_current->setInteractionState(2, p_info);
      // Connected only when an entry is added, never when a stored one becomes current again;
      // otherwise one cursor change would call the slot several times.
      connect(p_x.data(), &ZuPDFInteractable::sRequiredCursorChanged, this,
              &ZuPDFInteractionManager::onInteractableRequiredCursorChanged);
      // The entry is listed and current before it hears of its state, so a cursor change it
      // signals from there already finds it as m_current.
      m_selection.append(p_x);
      m_current = p_x;
      p_x->setInteractionState(1, p_info);
      changed = true;
    }
  }
  if (p_changed)
    *p_changed = changed;
}

// Removes the stored entry that matches p_x; null or an unselected object leaves the flag false.
// The local shared pointer keeps the entry alive after it has left the list.
void ZuPDFInteractionManager::deselect(const ZuPDFInteractable* p_x,
                                       const QVariant& p_info,
                                       bool* p_changed) {
  bool changed = false;
  QSharedPointer<ZuPDFInteractable> stored = findSelected(p_x);
  if (stored) {
    stored->setInteractionState(0, p_info);
    disconnect(stored.data(), nullptr, this, nullptr);
    for (int i = 0; i < m_selection.size(); ++i)
      if (ZuPDFInteractable::isSame(m_selection[i].data(), stored.data())) {
        m_selection.removeAt(i);
        break;
      }
    if (stored == m_current) {
      // The entry selected last takes over as current. With A, B and C selected and C current,
      // letting go of C gives B state 1; letting go of A instead leaves C current.
      m_current = m_selection.isEmpty() ? QSharedPointer<ZuPDFInteractable>() : m_selection.last();
      if (m_current)
        m_current->setInteractionState(1, p_info);
    }
    changed = true;
  }
  if (p_changed)
    *p_changed = changed;
}

void ZuPDFInteractionManager::deselectAll(const QVariant& p_info, bool* p_changed) {
  bool changed = false;
  if (!m_selection.isEmpty()) {
    // A text box writes itself back into the page when let go, which may report changes:
    // the selection is empty by then.
    const QList<QSharedPointer<ZuPDFInteractable>> selection = m_selection;
    m_selection.clear();
    m_current.reset();
    // The copied list holds the entries until each one has had its state 0 and been disconnected;
    // the members no longer keep them alive.
    for (const auto& entry : selection) {
      entry->setInteractionState(0, p_info);
      disconnect(entry.data(), nullptr, this, nullptr);
    }
    changed = true;
  }
  if (p_changed)
    *p_changed = changed;
}

void ZuPDFInteractionManager::clearSelection() {
  bool changed = false;
  deselectAll(QVariant(), &changed);
  if (changed) {
    emit sSelectionChanged();
    reportSelection();
  }
}

// Finds the object under a widget point and makes it the hovered one. On each visible page the
// order is annotation, page text (hand editor), document-wide text, page content, form field (hand
// editor); the first hit wins. Without a view or an open document the old hovered object stays.
void ZuPDFInteractionManager::updateHovered(ZuPDFDocumentSingleView* p_view,
                                            const QPointF& p_point) {
  ZuPDFDocument* document = m_view ? m_view->pdfDocument() : nullptr;
  if (!p_view || !document || !document->handle())
    return;
  // The reach is 15 widget pixels whatever the zoom: where one layout point covers 2 pixels, the
  // tolerance becomes 7.5 points.
  const double tolerance = p_view->mapVector(QVector2D(15, 0), S::Widget, S::LayoutPt).length();
  QSharedPointer<ZuPDFInteractable> candidate;
  for (int page : p_view->visiblePages()) {
    // A copy is passed by address, so the loop's own page number stays what the hit tests need.
    int pageNr = page;
    const QPointF point = p_view->mapPoint(p_point, S::Widget, S::PdfPage, &pageNr);
    FPDF_ZU_ANNOTATION hit;
    {
      const ZuEngineLock lock;
      hit = ZuPDFAnnotationHelper::annotationAt(document->handle(), page, point, tolerance);
    }
    // An annotation ends the page loop even if the factory makes no object for it, so text and
    // fields under it are not tried.
    if (hit) {
      candidate = m_factory.forAnnotation(hit, page);
      break;
    }
    if (isEditorMode())
      if ((candidate = ZuPDFTextEditInteractable::atPoint(m_view, page, point)))
        break;
    if ((candidate = ZuPDFInteractableFactory::documentWideTextAt(m_view, page, point)))
      break;
    if (const auto& content = ZuPDFInteractableFactory::pageContentFactory())
      if ((candidate = content(m_view, page, point)))
        break;
    if (isEditorMode())
      if (FPDF_ZU_ACROFORM_FIELD widget =
              ZuPDFAcroFormFieldHelper::widgetAt(document->handle(), page, point)) {
        candidate = m_factory.forWidget(widget, page);
        break;
      }
  }
  // Images of the page content take part in the hand editor only.
  if (!candidate && isEditorMode())
    for (int page : p_view->visiblePages()) {
      // This second pass runs after all pages have been tried, so an image never hides text, a
      // field or an annotation lying over it.
      int pageNr = page;
      const QPointF point = p_view->mapPoint(p_point, S::Widget, S::PdfPage, &pageNr);
      if ((candidate = ZuPDFImageInteractable::at(m_view, page, point)))
        break;
    }
  // Tested after the search, not during it: a hit that is not interactive in this mode still
  // blocks what lies behind it, and nothing is hovered.
  if (candidate && !candidate->isInteractive(isEditorMode()))
    candidate.reset();
  // For the same target the old object is kept and the new one dropped, which also avoids a
  // repaint on every mouse move.
  if (!ZuPDFInteractable::isSame(candidate.data(), m_hovered.data())) {
    // Worked out before m_hovered is replaced, because the old object's hover mark may have to
    // disappear as well as the new one's appear.
    const bool repaint =
        (m_hovered && m_hovered->showsHover()) || (candidate && candidate->showsHover());
    m_hovered = candidate;
    updateCursor(p_view);
    if (repaint)
      p_view->updateView(false, false);
  }
}

// Picks the cursor by rank: the current object's request, then the first request of another
// selected one, then the hovered object. If none applies, the default ZuCursor is set, which
// replaces whatever was shown before.
void ZuPDFInteractionManager::updateCursor(ZuPDFDocumentSingleView* p_view) {
  if (!p_view)
    return;
  ZuCursor cursor;
  if (m_current && m_current->requiredCursor().kind != ZuCursor::NoCursor) {
    cursor = m_current->requiredCursor();
  } else {
    bool found = false;
    for (const auto& entry : m_selection)
      if (entry != m_current && entry->requiredCursor().kind != ZuCursor::NoCursor) {
        cursor = entry->requiredCursor();
        found = true;
        break;
      }
    if (!found && m_hovered) {
      const bool selected = isSelected(m_hovered.data());
      // Asks for the keys held at this moment, as this also runs from calls that carry no event,
      // such as an object's cursor signal.
      const bool alt = QApplication::queryKeyboardModifiers() & Qt::AltModifier;
      // The same test as in mousePressEvent, so the hand shows exactly when a click would
      // activate: unselected without Alt, or selected with Alt. Change both together.
      if (m_hovered->activatesOnClick(isEditorMode()) && alt == selected)
        cursor = ZuCursor::shaped(Qt::PointingHandCursor);
      else if (m_hovered->isSelectable(0))
        cursor = m_hovered->hoverCursor(selected);
    }
  }
  p_view->setRequiredCursor(2, cursor);
}

void ZuPDFInteractionManager::onInteractableRequiredCursorChanged(ZuCursor) {
  // The signal does not say which view it concerns, so the registered one is used; with none
  // registered updateCursor returns at once.
  updateCursor(m_singleView);
}

// Tells the view what is selected now. An empty selection is reported too, as a report without
// entities.
void ZuPDFInteractionManager::reportSelection() {
  if (!m_view)
    return;
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1),
                        ZuReportChangeSelection,
                        ZuReportCategoryAnnotation | ZuReportCategoryPageObject |
                            ZuReportCategoryTextDocument | ZuReportCategoryFormField);
  // The current object must come first: the selection branch of processChangeReport takes the
  // first entity as the one to make current.
  if (m_current)
    report.addEntity(m_current->reportEntity());
  for (const auto& entry : m_selection)
    if (!ZuPDFInteractable::isSame(entry.data(), m_current.data()))
      report.addEntity(entry->reportEntity());
  m_view->processChangeReport(&report);
}

// Returns a copy with the current entry first: for A, B, C with B current it is B, A, C. Since the
// copy shares ownership, a handler may change the selection while a caller loops over it.
QList<QSharedPointer<ZuPDFInteractable>> ZuPDFInteractionManager::inRoutingOrder() const {
  QList<QSharedPointer<ZuPDFInteractable>> order;
  if (m_current)
    order.append(m_current);
  for (const auto& entry : m_selection)
    if (entry != m_current)
      order.append(entry);
  return order;
}

template <typename F>
void ZuPDFInteractionManager::offerToSelected(QEvent* p_event, F p_call) {
  for (const auto& entry : inRoutingOrder()) {
    // Tested before each call, so an event that arrives accepted reaches no object. Qt creates
    // events accepted, so the caller has to pass them in ignored.
    if (p_event->isAccepted())
      break;
    p_call(entry.data());
  }
}

// Works in three stages: the selected objects may take the press, then a possible move is
// prepared, then the selection changes or the object is activated. A press in another view or with
// another button stops after the first stage.
void ZuPDFInteractionManager::mousePressEvent(ZuPDFDocumentSingleView* p_view,
                                              QMouseEvent* p_event) {
  if (!p_view || !p_event)
    return;
  const QVariant info = pressInfo(p_event);
  const bool own = p_view == m_singleView;
  const bool left = p_event->button() == Qt::LeftButton;
  // Everything after this relies on m_hovered matching the press point, and the last hover update
  // may have been made somewhere else.
  if (own && left)
    updateHovered(p_view, p_event->localPos());
  for (const auto& entry : inRoutingOrder()) {
    if (p_event->isAccepted())
      break;
    entry->mousePressEvent(p_view, p_event, own);
    if (p_event->isAccepted() && own && left) {
      // Whichever object took the press, for example on one of its grips, becomes current; the
      // selection keeps its entries and the object under the mouse is not selected.
      if (entry != m_current) {
        if (m_current)
          m_current->setInteractionState(2, info);
        m_current = entry;
        entry->setInteractionState(1, info);
        p_view->updateView(false, false);
        emit sSelectionChanged();
        reportSelection();
      }
      return;
    }
  }
  if (p_event->isAccepted() || !own || !left)
    return;
  const Qt::KeyboardModifiers modifiers = p_event->modifiers();
  const bool editor = isEditorMode();
  const bool alt = modifiers & Qt::AltModifier;
  // Read before the selection changes, so the press that selects an object does not also prepare
  // moving it.
  const bool wasSelected = m_hovered && isSelected(m_hovered.data());
  // Prepares a move, except for Alt on an object that activates on click, where the same press
  // activates it. Nothing moves yet; m_dragPage at 0 or more tells the move and release handlers
  // that a drag may follow.
  if (m_hovered && wasSelected && (!m_hovered->activatesOnClick(editor) || !alt)) {
    m_dragPage = m_hovered->pageIndex();
    if (m_dragPage >= 0) {
      int page = m_dragPage;
      m_moveDragStart = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page);
      m_moveDragPoint = m_clampedMoveDragPoint = m_moveDragStart;
      m_dragBounds = QRectF();
      for (const auto& entry : m_selection) {
        // Only objects on the pressed page join, since the start point and bounds are in that
        // page's coordinates.
        if (!entry->isMovable() || entry->pageIndex() != m_dragPage)
          continue;
        entry->prepareMoveDrag(p_view, m_moveDragStart);
        // The bounds cover just the objects that must stay inside the page. If none must, the
        // rectangle stays null and the move is not limited.
        if (entry->keepsInsidePage())
          m_dragBounds =
              m_dragBounds.isNull() ? entry->bounds() : m_dragBounds.united(entry->bounds());
      }
    }
  }
  bool changed = false;
  // Both false or both true activates, and the selection is then left alone.
  if (m_hovered && m_hovered->activatesOnClick(editor) && alt == wasSelected) {
    m_hovered->activate(p_view);
  } else {
    // Ctrl adds or removes one object, but only if it and the current one both allow multiple
    // selection; otherwise the press selects as if Ctrl were not held.
    if (m_hovered && m_hovered->isMultiSelectable(0) &&
        (!m_current || m_current->isMultiSelectable(0)) && (modifiers & Qt::ControlModifier)) {
      if (wasSelected)
        deselect(m_hovered.data(), info, &changed);
      else
        select(m_hovered, info, &changed);
    } else {
      // Pressing a member of a multiple selection keeps the group, so it can be dragged as a
      // whole; the select call then just makes that member current. A press on empty space clears
      // everything.
      if (!(m_hovered && wasSelected && m_hovered->isMultiSelectable(0)))
        deselectAll(info, &changed);
      if (m_hovered && m_hovered->isSelectable(0)) {
        // Needs its own flag, because select overwrites the one it is given and would lose a true
        // set by deselectAll.
        bool selected = false;
        select(m_hovered, info, &selected);
        changed = changed || selected;
      }
    }
    if (changed) {
      p_view->updateView(false, false);
      emit sSelectionChanged();
      reportSelection();
      updateCursor(p_view);
    }
  }
  // A press on empty space stays unaccepted, even if it cleared the selection, so the caller can
  // still use it.
  if (m_hovered)
    p_event->accept();
}

void ZuPDFInteractionManager::mouseMoveEvent(ZuPDFDocumentSingleView* p_view,
                                             QMouseEvent* p_event) {
  if (!p_view || !p_event)
    return;
  const bool own = p_view == m_singleView;
  offerToSelected(p_event, [&](ZuPDFInteractable* x) { x->mouseMoveEvent(p_view, p_event, own); });
  if (p_event->isAccepted() || !own)
    return;
  if ((p_event->buttons() & Qt::LeftButton) && m_dragPage >= 0 && !m_selection.isEmpty()) {
    bool any = false;
    for (const auto& entry : inRoutingOrder()) {
      if (!entry->isMovable() || entry->pageIndex() != m_dragPage)
        continue;
      // Begun on the first move rather than on the press, so a plain click starts no drag. Whether
      // an object really started is read back from isMoveDragging.
      if (!entry->isMoveDragging())
        entry->beginMoveDrag(p_view, m_moveDragStart);
      any = any || entry->isMoveDragging();
    }
    if (any) {
      int page = m_dragPage;
      m_moveDragPoint = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page);
      m_clampedMoveDragPoint = m_moveDragPoint;
      ZuPDFDocument* document = m_view->pdfDocument();
      if (document && m_dragPage < document->pageCount() && !m_dragBounds.isNull()) {
        double w = 0, h = 0;
        {
          const ZuEngineLock lock;
          FPDF_GetPageSizeByIndex(document->handle(), m_dragPage, &w, &h);
        }
        // The limits are for the pointer, not the object. With bounds from x 100 to 150, a grab at
        // 110 and a page 600 wide, left is 10 and right is 600 - 40 = 560; there the object
        // touches 0 and 600.
        const double left = m_moveDragStart.x() - m_dragBounds.left();
        // QRectF's top is the smaller y, which is the lower edge in PDF space, where y grows
        // upwards.
        const double bottom = m_moveDragStart.y() - m_dragBounds.top();
        const double right = w - (m_dragBounds.right() - m_moveDragStart.x());
        const double top = h - (m_dragBounds.bottom() - m_moveDragStart.y());
        // A selection larger than the page gives a lower limit above the upper one, which qBound
        // does not allow; the move is then unlimited in both directions.
        if (left <= right && bottom <= top) {
          m_clampedMoveDragPoint.setX(qBound(left, m_clampedMoveDragPoint.x(), right));
          m_clampedMoveDragPoint.setY(qBound(bottom, m_clampedMoveDragPoint.y(), top));
        }
      }
      QRectF dirty;
      for (const auto& entry : inRoutingOrder())
        if (entry->isMoveDragging()) {
          // Each step passes the start and the present point, not the difference from the last
          // step, so rounding cannot add up.
          entry->moveDragTo(p_view,
                            entry->keepsInsidePage() ? m_clampedMoveDragPoint : m_moveDragPoint,
                            m_moveDragStart);
        }
      // Only the overlay changes while dragging: the page images stay as they are.
      p_view->updateView(false, false);
      p_event->accept();
    }
    // Returns even if no object began to drag, so the hovered object does not change while the
    // button is held.
    return;
  }
  if (p_event->buttons() == Qt::NoButton) {
    updateHovered(p_view, p_event->localPos());
    if (m_hovered)
      p_event->accept();
  }
}

// Ends the drag and records the comments' moves. It reads the points and the page from the
// members, so it must run before mouseReleaseEvent resets them.
void ZuPDFInteractionManager::finishMoveDrag(ZuPDFDocumentSingleView* p_view,
                                             const QPointF&,
                                             const QPointF&) {
  auto* command =
      new ZuPDFAnnotationsTransformUndoRedoCmd(m_dragPage, QDateTime::currentDateTime());
  // Objects that record their own part of the move (signs) push a step while they end it;
  // the comments' part then joins that step, so the whole move is undone at once.
  ZuUndoRedoHistoryEntry* before = m_view ? m_view->currentUndoRedoCmd() : nullptr;
  {
    const ZuEngineLock lock;
    for (const auto& entry : inRoutingOrder()) {
      if (!entry->isMovable() || !entry->isMoveDragging() || entry->pageIndex() != m_dragPage)
        continue;
      const QPointF point = entry->keepsInsidePage() ? m_clampedMoveDragPoint : m_moveDragPoint;
      const QPointF d = point - m_moveDragStart;
      // Called for a zero distance as well, since the object must leave its drag state; only
      // comments that really moved are added to the command.
      entry->endMoveDrag(p_view, point, m_moveDragStart);
      auto* comment = qobject_cast<ZuPDFCommentInteractable*>(entry.data());
      if (comment && (d.x() != 0 || d.y() != 0))
        comment->addMove(command, d.x(), d.y());
    }
  }
  // Nothing was moved, or only objects that are not comments, so no empty undo step is left
  // behind.
  if (command->recordCount() == 0) {
    delete command;
    return;
  }
  // The change is applied by the command's own geometry step, then recorded unrun.
  ZuUndoRedoContext context = ZuPDFEditRecording::context(m_view);
  // Runs before the recording test: with recording off the move still takes effect and only the
  // command is dropped.
  command->redo(context);
  if (!ZuPDFEditRecording::isUndoRecordingEnabled()) {
    // A current entry other than the one noted before the loop was pushed while the objects ended
    // their drags, so the command joins it instead of making a second step.
    delete command;
  } else if (ZuUndoRedoHistoryEntry* joined = m_view ? m_view->currentUndoRedoCmd() : nullptr;
             joined && joined != before) {
    joined->addCmd(command);
    joined->setCostDirty();
  } else {
    ZuPDFEditRecording::push(m_view, command);
  }
}

void ZuPDFInteractionManager::mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                                QMouseEvent* p_event) {
  if (!p_view || !p_event)
    return;
  const bool own = p_view == m_singleView;
  offerToSelected(p_event,
                  [&](ZuPDFInteractable* x) { x->mouseReleaseEvent(p_view, p_event, own); });
  if (p_event->isAccepted() || !own || p_event->button() != Qt::LeftButton || m_dragPage < 0)
    return;
  bool any = false;
  // Asked before finishMoveDrag, which ends the drags; the repaint and the accepting afterwards
  // depend on this answer.
  for (const auto& entry : m_selection)
    any = any || (entry->isMoveDragging() && entry->pageIndex() == m_dragPage);
  if (any)
    finishMoveDrag(p_view, m_moveDragPoint, m_moveDragStart);
  // Reset after a plain click too, or the next move with the button down would take up the old
  // start point.
  m_dragPage = -1;
  m_dragBounds = QRectF();
  m_moveDragStart = QPointF();
  if (any) {
    p_view->updateView(true, false);
    p_event->accept();
  }
}

void ZuPDFInteractionManager::mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view,
                                                    QMouseEvent* p_event) {
  if (!p_view || !p_event)
    return;
  const bool own = p_view == m_singleView;
  offerToSelected(p_event,
                  [&](ZuPDFInteractable* x) { x->mouseDoubleClickEvent(p_view, p_event, own); });
}

void ZuPDFInteractionManager::keyPressEvent(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (!p_view || !p_event)
    return;
  // Done first, because pressing or releasing Alt can switch the hovered object's cursor.
  updateCursor(p_view);
  const bool own = p_view == m_singleView;
  offerToSelected(p_event, [&](ZuPDFInteractable* x) { x->keyPressEvent(p_view, p_event, own); });
  // Comes after the selected objects, so a text box that accepts Delete for its own text does not
  // lose the whole selection to it.
  if (!p_event->isAccepted() && (p_event->key() == Qt::Key_Delete) && !m_selection.isEmpty() &&
      deleteSelection())
    p_event->accept();
}

void ZuPDFInteractionManager::keyReleaseEvent(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (!p_view || !p_event)
    return;
  updateCursor(p_view);
  const bool own = p_view == m_singleView;
  offerToSelected(p_event, [&](ZuPDFInteractable* x) { x->keyReleaseEvent(p_view, p_event, own); });
}

void ZuPDFInteractionManager::tabKeyEvent(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (!p_view || !p_event)
    return;
  updateCursor(p_view);
  const bool own = p_view == m_singleView;
  offerToSelected(p_event, [&](ZuPDFInteractable* x) { x->tabKeyEvent(p_view, p_event, own); });
}

void ZuPDFInteractionManager::enterEvent(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    updateCursor(p_view);
}

// Paints from back to front: the hover mark, the other selected objects, then the current one on
// top. A hovered object that is selected is not painted twice.
void ZuPDFInteractionManager::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (!p_view || !p_painter)
    return;
  const bool own = p_view == m_singleView;
  if (m_hovered && m_hovered->showsHover() && !isSelected(m_hovered.data()))
    m_hovered->paint(p_view, p_painter, own);
  for (const auto& entry : m_selection)
    if (entry != m_current)
      entry->paint(p_view, p_painter, own);
  if (m_current)
    m_current->paint(p_view, p_painter, own);
}

// Deletes the selected comments with their dependents. Other selected objects are not deleted,
// only deselected; with no comment selected it returns false and leaves the selection as it was.
bool ZuPDFInteractionManager::deleteSelection() {
  ZuPDFDocument* document = m_view ? m_view->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return false;
  // One command per page, all in one history entry.
  QMap<int, QSet<FPDF_ZU_ANNOTATION>> byPage;
  QMap<int, FPDF_ZU_ANNOTATION> primary;
  {
    const ZuEngineLock lock;
    for (const auto& entry : inRoutingOrder()) {
      auto* comment = qobject_cast<ZuPDFCommentInteractable*>(entry.data());
      if (!comment)
        continue;
      QSet<FPDF_ZU_ANNOTATION> dependents;
      ZuPDFAnnotationHelper::collectDependents(document->handle(), comment->pageIndex(),
                                               comment->annotation(), true, dependents);
      dependents.insert(comment->annotation());
      // A set per page, so a dependent that is also selected itself is deleted once.
      byPage[comment->pageIndex()].unite(dependents);
      // Routing order puts the current comment first, so it is the primary one on its page; on
      // other pages it is the one selected earliest.
      if (!primary.contains(comment->pageIndex()))
        primary.insert(comment->pageIndex(), comment->annotation());
    }
  }
  if (byPage.isEmpty())
    return false;
  // Hover and selection are dropped before the commands run, so neither keeps an object for an
  // annotation that is about to go.
  clearHovered();
  bool changed = false;
  deselectAll(QVariant(), &changed);
  auto* entry = new ZuUndoRedoHistoryEntry();
  for (auto it = byPage.cbegin(); it != byPage.cend(); ++it) {
    auto* command = new ZuPDFAnnotationsDeleteUndoRedoCmd(it.key());
    {
      const ZuEngineLock lock;
      command->addAnnotations(document->handle(), it.value(), primary.value(it.key()));
    }
    command->setFirstRunReportOrigin(ZuChangeReportOrigin::Interaction, -1);
    ZuUndoRedoContext first = ZuPDFEditRecording::context(m_view);
    first.setFirstTime(true);
    // Each command runs here, before its entry is pushed, so the deletion takes effect whether or
    // not it is recorded.
    command->redo(first);
    entry->addCmd(command);
  }
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    m_view->pushUndoRedoCmd(entry);
  else
    delete entry;
  if (changed) {
    emit sSelectionChanged();
    reportSelection();
  }
  if (m_singleView)
    m_singleView->updateView(true, true);
  return true;
}

// Follows changes reported to the view. Objects made from the entities serve only to find the
// stored ones, except in a selection report, where they become the new selection.
void ZuPDFInteractionManager::processChangeReport(const ZuChangeReport* p_report) {
  if (!p_report)
    return;
  bool changed = false;
  switch (p_report->kind()) {
    case ZuReportChangeChanged:
      // Only a selected object hears of its change: with none, no object is made to look
      // (a document-wide text names every page, and each made box would hold its page).
      if (!m_current && m_selection.isEmpty())
        break;
      for (ZuReportEntity* entity : p_report->entities()) {
        QSharedPointer<ZuPDFInteractable> x = m_factory.forReportEntity(entity);
        if (QSharedPointer<ZuPDFInteractable> stored = findSelected(x.data()))
          stored->changeReported(p_report->extraInfos());
      }
      break;
    case ZuReportChangeSelection: {
      const bool editor = isEditorMode();
      deselectAll(QVariant(), &changed);
      const QList<ZuReportEntity*>& entities = p_report->entities();
      // The first entity is moved to the end, as the last one selected becomes current: A, B, C
      // are selected as B, C, A.
      QList<ZuReportEntity*> order = entities.mid(1);
      if (!entities.isEmpty())
        order.append(entities.first());
      for (ZuReportEntity* entity : order) {
        QSharedPointer<ZuPDFInteractable> x = m_factory.forReportEntity(entity);
        if (!x || !x->isSelectable(2) || !x->isInteractive(editor))
          continue;
        // An object that does not allow multiple selection ends up alone, and a later one replaces
        // it. As the first entity comes last, it wins such a conflict.
        if (!x->isMultiSelectable(2) || (m_current && !m_current->isMultiSelectable(0)))
          deselectAll(QVariant(), nullptr);
        bool selected = false;
        select(x, QVariant(), &selected);
        changed = changed || selected;
      }
      if (changed) {
        if (m_singleView)
          m_singleView->updateView(false, false);
        // No reportSelection here, unlike the deletion branch: it would answer a selection report
        // with another one.
        emit sSelectionChanged();
      }
      break;
    }
    case ZuReportChangeDeleted:
      if (!m_current && m_selection.isEmpty() && !m_hovered)
        break;
      for (ZuReportEntity* entity : p_report->entities()) {
        QSharedPointer<ZuPDFInteractable> x = m_factory.forReportEntity(entity);
        bool one = false;
        // Null, when the factory makes no object for the entity, is accepted and leaves the flag
        // false.
        deselect(x.data(), QVariant(), &one);
        changed = changed || one;
        // Checked apart from the selection, since a deleted object may be hovered without being
        // selected.
        if (m_hovered && x && ZuPDFInteractable::isSame(m_hovered.data(), x.data()))
          m_hovered.reset();
      }
      if (changed) {
        if (m_singleView)
          m_singleView->updateView(false, false);
        emit sSelectionChanged();
        reportSelection();
      }
      break;
    default:
      break;
  }
}

namespace {
// The current text box while its editor is live.
ZuPDFTextEditor* liveEditor(const QSharedPointer<ZuPDFInteractable>& p_current) {
  // qobject_cast gives null for null, so having no current object needs no test of its own. The
  // editor still belongs to the box.
  auto* box = qobject_cast<ZuPDFBaseTextEditInteractable*>(p_current.data());
  return box && box->editState() == 1 ? box->editor() : nullptr;
}
}  // namespace

// Tells whether the live text editor should get a key before it is used as a shortcut. Without a
// live editor it is always false.
bool ZuPDFInteractionManager::takesShortcutKey(QKeyEvent* p_event) const {
  if (!p_event || !liveEditor(m_current))
    return false;
  // Shift and the keypad flag are masked out, so Ctrl+Shift+V counts as Ctrl+V, while Ctrl+Alt+V
  // does not.
  const Qt::KeyboardModifiers modifiers =
      p_event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  switch (p_event->key()) {
    // These keys go to the editor with any modifiers, so Ctrl+Left is taken as well.
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
      return true;
    case Qt::Key_A:
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_X:
    case Qt::Key_V:
      if (modifiers == Qt::ControlModifier)
        return true;
      break;
    default:
      break;
  }
  // Plain typing: C without Ctrl leaves the switch and is taken here, while Ctrl+S is not and
  // stays a shortcut.
  return !(p_event->modifiers() & Qt::ControlModifier) && !p_event->text().isEmpty() &&
         p_event->text().at(0).isPrint();
}

bool ZuPDFInteractionManager::inputMethodText(QWidget* p_widget, QInputMethodEvent* p_event) {
  ZuPDFTextEditor* editor = liveEditor(m_current);
  if (!editor || !p_event)
    return false;
  editor->handleInputMethodEvent(p_widget, p_event);
  return true;
}

// An invalid QVariant means there is no live editor to answer.
QVariant ZuPDFInteractionManager::inputMethodAnswer(Qt::InputMethodQuery p_query) const {
  ZuPDFTextEditor* editor = liveEditor(m_current);
  return editor ? editor->inputMethodQuery(p_query) : QVariant();
}

// Also answers for a current text box whose editor is not live, unlike the methods that go through
// liveEditor. On false the mask is left unwritten.
bool ZuPDFInteractionManager::currentTextEditPermissions(int* p_mask) const {
  auto* box = qobject_cast<ZuPDFBaseTextEditInteractable*>(m_current.data());
  if (!box)
    return false;
  if (p_mask)
    *p_mask = box->editorPermissions();
  return true;
}

// Has selected comments rebuild their grips after their annotation changed. Page and annotation
// must both match.
void ZuPDFInteractionManager::annotationChanged(int p_pageIndex, FPDF_ZU_ANNOTATION p_annotation) {
  for (ZuPDFInteractable* selected : selectedInteractables()) {
    auto* comment = qobject_cast<ZuPDFCommentInteractable*>(selected);
    if (comment && comment->annotation() == p_annotation && comment->pageIndex() == p_pageIndex)
      comment->reloadHandles();
  }
}

// Selected objects that are not comments are left out, so an empty list does not mean that nothing
// is selected.
QList<QPair<int, FPDF_ZU_ANNOTATION>> ZuPDFInteractionManager::selectedAnnotations() const {
  QList<QPair<int, FPDF_ZU_ANNOTATION>> selected;
  for (ZuPDFInteractable* interactable : selectedInteractables()) {
    if (auto* comment = qobject_cast<ZuPDFCommentInteractable*>(interactable))
      selected.append({comment->pageIndex(), comment->annotation()});
  }
  return selected;
}
