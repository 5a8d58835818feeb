/*
 * Lets the user select, move, resize, turn and remove a placed sign. A sign exists twice, as a
 * record in the page's private data and as objects drawn on the page, and each edit changes the
 * record first, then redraws the objects, writes the private data and reports the change. During a
 * drag only the handles or an offset move; commitTransform reads the final shape from them, so it
 * must run before the handles are rebuilt. Signs that end the same selection move share one undo
 * step through a static record. Removing a sign deletes the record, after which m_sign is null and
 * the methods must cope with that.
 */
#include "templates/zupdfsigninteractable.h"

#include <QDataStream>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QtMath>

#include <cmath>
#include <memory>

#include "commands/undo/zuundoredohistoryentry.h"
#include "fpdf_edit.h"
#include "interaction/zupdfboxgrips.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfsignundoredocmds.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"

namespace {

namespace S = ZuPDFViewCoordSpace;
using Sign = ZuPDFPagePrivateData::Sign;
using ZuPDFBoxGrips::degrees;
using ZuPDFBoxGrips::length;
using ZuPDFBoxGrips::unit;

// The eight handle points: P0, P1, P2, P3, top middle, rotation, top middle, P0.
QPolygonF signHandleFrame(const QPointF& p_origin,
                          const QPointF& p_u,
                          const QPointF& p_v,
                          double p_lengthU,
                          double p_lengthV) {
  // p_u points down the left side and p_v along the top, so minus p_u * 10 puts the rotation
  // handle ten units above the top edge. The top middle and P0 come twice so that the line runs
  // out to that handle and back and the outline closes. Other methods read 0, 1 and 3 as P0, P1
  // and P3.
  const QPointF p1 = p_origin + p_u * p_lengthU, p3 = p_origin + p_v * p_lengthV;
  const QPointF p2 = p1 + p_v * p_lengthV, top = p_origin + p_v * (p_lengthV / 2);
  return QPolygonF({p_origin, p1, p2, p3, top, top - p_u * 10, top, p_origin});
}

// The transform command of the selection move that is ending: every selected sign that ends
// the same move adds its change to it, so that the move is one undo step. It is forgotten as
// soon as control returns to the event loop, so the next move starts a step of its own.
struct OpenSelectionMove {
  // Becomes null by itself when the view is deleted, so the raw pointers below are not followed
  // after that.
  QPointer<ZuPDFDocumentView> view;
  ZuUndoRedoHistoryEntry* entry = nullptr;
  ZuPDFSignTransformUndoRedoCmd* command = nullptr;
  QPointF start, end;  // of the drag, PdfPage space
};

OpenSelectionMove& openSelectionMove() {
  static OpenSelectionMove move;
  return move;
}

// The open command when it still is the view's current step; null otherwise.
ZuPDFSignTransformUndoRedoCmd* openCommandFor(ZuPDFDocumentView* p_view,
                                              const QPointF& p_start,
                                              const QPointF& p_end) {
  OpenSelectionMove& move = openSelectionMove();
  // The entry is followed only once it is known to be the view's current one; an undo or another
  // edit in between makes the comparison fail. Signs moved together share the same start and end,
  // so other points mean a different drag.
  if (!p_view || move.view != p_view || !move.entry || p_view->currentUndoRedoCmd() != move.entry ||
      move.start != p_start || move.end != p_end)
    return nullptr;
  // The stored command is compared by address only and is used only when the entry still holds it.
  for (ZuUndoRedoCmd* command : move.entry->commands())
    if (command == move.command)
      return move.command;
  return nullptr;
}

}  // namespace

ZuPDFSignInteractable::ZuPDFSignInteractable(ZuPDFDocumentView* p_view,
                                             const QSharedPointer<ZuPDFPage>& p_page,
                                             Sign* p_sign)
    : ZuPDFInteractable(p_view, p_page ? p_page->index() : -1), m_page(p_page), m_sign(p_sign) {
  rebuildHandles();
}

QPolygonF ZuPDFSignInteractable::signPolygon(const Sign& p_sign) {
  return signPolygon(p_sign.position(), p_sign.size(), p_sign.rotation());
}

QPolygonF ZuPDFSignInteractable::signPolygon(const QPointF& p_position,
                                             const QSizeF& p_size,
                                             double p_rotation) {
  // The position is the top-left corner, and the sign turns about it, not about its centre. With y
  // up, position (100, 200), size 80 by 30 and no rotation give P1 (100, 170), P2 (180, 170) and
  // P3 (180, 200). At 90 degrees P1 is (130, 200) and P3 (100, 280).
  const double t = qDegreesToRadians(p_rotation);
  const double w = p_size.width(), h = p_size.height();
  const QPointF p0 = p_position;
  const QPointF p1 = p0 + QPointF(h * std::sin(t), -h * std::cos(t));
  const QPointF p3 = p0 + QPointF(w * std::cos(t), w * std::sin(t));
  return QPolygonF({p0, p1, p1 + (p3 - p0), p3});
}

QSharedPointer<ZuPDFInteractable> ZuPDFSignInteractable::atPoint(ZuPDFDocumentView* p_view,
                                                                 int p_pageIndex,
                                                                 const QPointF& p_point) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!document)
    return {};
  const ZuEngineLock lock;
  const QSharedPointer<ZuPDFPage> page = document->page(p_pageIndex, true);
  auto* data = page ? dynamic_cast<ZuPDFPagePrivateData*>(page->privateData()) : nullptr;
  ZuPDFPagePrivateData::SignsItem* signs = data ? data->signsItem() : nullptr;
  if (!signs)
    return {};
  // Searched from the end, so where signs overlap the one later in the list is taken. The test
  // uses the turned polygon, not its bounds. deleteLater as the deleter lets an interactable
  // finish its own event handler when the last reference goes during it, as when removeSign clears
  // the selection.
  for (int i = signs->signs().size() - 1; i >= 0; --i) {
    Sign* sign = signs->signs()[i];
    if (signPolygon(*sign).containsPoint(p_point, Qt::OddEvenFill))
      return QSharedPointer<ZuPDFInteractable>(new ZuPDFSignInteractable(p_view, page, sign),
                                               &QObject::deleteLater);
  }
  return {};
}

QSharedPointer<ZuPDFInteractable> ZuPDFSignInteractable::forReportEntity(
    ZuPDFDocumentView* p_view,
    const ZuReportEntity* p_entity) {
  // The sign in a report may be gone by now. It is only looked up by address in the page's list
  // and not followed before it is found there.
  auto* entity = dynamic_cast<const ZuPDFPagePrivateData::SignReportEntity*>(p_entity);
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!entity || !entity->sign || !document)
    return {};
  const ZuEngineLock lock;
  const QSharedPointer<ZuPDFPage> page = document->page(entity->pageIndex(), true);
  auto* data = page ? dynamic_cast<ZuPDFPagePrivateData*>(page->privateData()) : nullptr;
  ZuPDFPagePrivateData::SignsItem* signs = data ? data->signsItem() : nullptr;
  // Only a sign the page still holds.
  if (!signs || !signs->signs().contains(entity->sign))
    return {};
  return QSharedPointer<ZuPDFInteractable>(new ZuPDFSignInteractable(p_view, page, entity->sign),
                                           &QObject::deleteLater);
}

void ZuPDFSignInteractable::paint(ZuPDFDocumentSingleView* p_view,
                                  QPainter* p_painter,
                                  bool p_isManagerView) {
  namespace S = ZuPDFViewCoordSpace;
  // The tab and the outline need the sign and its first four handles; without them only the base
  // class paints.
  if (!p_isManagerView || !p_view || !p_painter || !m_sign || grips().size() < 4) {
    ZuPDFInteractable::paint(p_view, p_painter, p_isManagerView);
    return;
  }
  const int state = interactionState();
  const QPointF offset = moveDragOffset();
  // Copies the page index for each call, because mapPoint gets it by pointer.
  const auto map = [&](const QPointF& p_point, int p_from, int p_to) {
    int page = pageIndex();
    return p_view->mapPoint(p_point, p_from, p_to, &page);
  };
  if (state == 0) {
    // Only hovered: the outline, dotted.
    QPolygonF outline;
    for (const QPointF& corner : signPolygon(*m_sign))
      outline << map(corner + offset, S::PdfPage, S::Widget);
    outline << outline.first();
    p_painter->save();
    QPen pen(QColor(48, 96, 255));
    pen.setDashPattern({1, 1});
    p_painter->setPen(pen);
    p_painter->setBrush(Qt::NoBrush);
    p_painter->drawPolyline(outline);
    p_painter->restore();
    return;
  }
  // The tab: 70 by 15 points along the top edge, above the sign, in page points (y down).
  const QPointF c = map(grips()[0].position + offset, S::PdfPage, S::PagePt);
  // Both are vectors from the top-left corner c: along the top edge and down the left side. Taking
  // them from the handles and not from the record makes the tab follow a resize or a turn under
  // way.
  const QPointF top = map(grips()[3].position + offset, S::PdfPage, S::PagePt) - c;
  const QPointF down = map(grips()[1].position + offset, S::PdfPage, S::PagePt) - c;
  const double topLength = std::hypot(top.x(), top.y()),
               downLength = std::hypot(down.x(), down.y());
  // A sign dragged down to no width or height has no direction to lay the tab along, and dividing
  // by the length would fail.
  if (topLength > 0 && downLength > 0) {
    const QPointF t = top / topLength, n = down / downLength;
    // For an upright sign with c at (100, 300), t is (1, 0) and n is (0, 1), so the tab's corners
    // are (100, 285), (100, 300), (170, 300) and (170, 285). Being measured in page points, the
    // tab grows with the zoom.
    const QPolygonF label({c - 15 * n, c, c + 70 * t, c - 15 * n + 70 * t});
    QPolygonF shown;
    for (const QPointF& corner : label)
      shown << map(corner, S::PagePt, S::Widget);
    p_painter->save();
    p_painter->setPen(Qt::NoPen);
    p_painter->setBrush(state == 2 ? QColor(192, 192, 192) : QColor(48, 96, 255).lighter(150));
    p_painter->drawPolygon(shown);
    // The text's box, corner by corner as the tab's: above the top-left corner, the corner,
    // along the top edge, above that.
    QTransform toWidget;
    const QPolygonF box({QPointF(0, 0), QPointF(0, 15), QPointF(70, 15), QPointF(70, 0)});
    // Maps the flat text box onto the tab as shown, so the text turns and scales with it. When
    // there is no such mapping the tab stays without text.
    if (QTransform::quadToQuad(box, shown, toWidget)) {
      p_painter->setTransform(toWidget, true);
      p_painter->setPen(Qt::white);
      p_painter->drawText(QRectF(0, 0, 70, 15), Qt::AlignCenter | Qt::TextSingleLine, tr("Sign"));
    }
    p_painter->restore();
  }
  // The frame and handles come last, so that they lie over the tab.
  ZuPDFInteractable::paint(p_view, p_painter, p_isManagerView);
}

QRectF ZuPDFSignInteractable::bounds() const {
  return m_sign ? signPolygon(*m_sign).boundingRect() : QRectF();
}

bool ZuPDFSignInteractable::isSameObject(const ZuPDFInteractable* p_other) const {
  // Each hit test makes a new interactable, so two of them are the same object when they wrap the
  // same sign on the same page.
  auto* other = qobject_cast<const ZuPDFSignInteractable*>(p_other);
  return other && other->m_sign == m_sign && other->pageIndex() == pageIndex();
}

void ZuPDFSignInteractable::setHandlePositions(const QPolygonF& p_points, bool p_describe) {
  if (p_describe)
    ZuPDFBoxGrips::describeGrips(&gripList(), true);
  ZuPDFBoxGrips::placeGrips(&gripList(), p_points);
}

void ZuPDFSignInteractable::rebuildHandles() {
  setOutline(true, false);
  setFrame(false, 0);
  // After the sign is removed, four points at the origin stand in, so the handles can still be
  // laid out.
  const QPolygonF q = m_sign ? signPolygon(*m_sign) : QPolygonF(4);
  setHandlePositions(signHandleFrame(q[0], unit(q[1] - q[0]), unit(q[3] - q[0]),
                                     length(q[1] - q[0]), length(q[3] - q[0])),
                     true);
}

void ZuPDFSignInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                          int p_grip,
                                          const QPointF&,
                                          const QPointF&,
                                          Qt::KeyboardModifiers p_modifiers) {
  if (!m_sign || p_grip < 0 || p_grip >= grips().size())
    return;
  ZuPDFBoxGrips::Frame f;
  // Worked out from the sign's stored geometry, which stays unchanged until commitTransform, so
  // the moves of a drag don't add up. When no frame results, the handles stay where they last
  // were.
  if (ZuPDFBoxGrips::draggedFrame(signPolygon(*m_sign), p_grip, grips()[p_grip].position,
                                  grips()[0].position, p_modifiers, nullptr, &f))
    setHandlePositions(signHandleFrame(f.origin, f.down, f.right, f.height, f.width), false);
}

void ZuPDFSignInteractable::commitTransform(const QPointF& p_offset,
                                            bool p_mergeIntoSelectionMove,
                                            const QPointF& p_dragStart) {
  if (!m_sign || grips().size() < 8)
    return;
  // After a resize or a turn the handles already hold the new shape and the offset is zero. After
  // a move they still stand at the old place and the offset carries them over.
  const QPointF a0 = grips()[0].position + p_offset, a1 = grips()[1].position + p_offset;
  const QPointF a3 = grips()[3].position + p_offset;
  ZuPDFSignTransformUndoRedoCmd::Record record;
  record.pageIndex = pageIndex();
  record.signId = m_sign->id();
  record.oldPosition = m_sign->position();
  record.oldSize = m_sign->size();
  record.oldRotation = m_sign->rotation();
  record.newPosition = a0;
  // Width runs from P0 to P3 and height from P0 to P1. With P0 (100, 200), P1 (100, 170) and P3
  // (180, 200) that is 80 by 30 at 0 degrees.
  record.newSize = QSizeF(length(a3 - a0), length(a1 - a0));
  record.newRotation = degrees(a3 - a0);
  // A collapsed sign is refused before the record is touched, so the sign keeps its old geometry.
  if (record.newSize.width() <= 0 || record.newSize.height() <= 0)
    return;
  // Set before the check for recording, so that the edit also holds when undo recording is off.
  m_sign->setPosition(record.newPosition);
  m_sign->setSize(record.newSize);
  m_sign->setRotation(record.newRotation);
  ZuPDFDocumentView* view = documentView();
  if (!view || !ZuPDFEditRecording::isUndoRecordingEnabled())
    return;
  if (p_mergeIntoSelectionMove) {
    // The first sign of a selection move finds no open command and pushes one below; the signs
    // that follow append to it and push nothing.
    if (ZuPDFSignTransformUndoRedoCmd* open =
            openCommandFor(view, p_dragStart, p_dragStart + p_offset)) {
      open->append(record);
      // The command has grown after it was pushed, so the entry must work out its cost again.
      openSelectionMove().entry->setCostDirty();
      return;
    }
  }
  auto* command = new ZuPDFSignTransformUndoRedoCmd();
  command->append(record);
  ZuPDFEditRecording::push(view, command);
  if (p_mergeIntoSelectionMove && view->currentUndoRedoCmd()) {
    OpenSelectionMove& move = openSelectionMove();
    // A view still set here means a reset is already queued, so no second timer is started. The
    // timer's function captures nothing and works on the static record, so it may run after this
    // object is gone.
    const bool scheduled = move.view;
    move.view = view;
    move.entry = view->currentUndoRedoCmd();
    move.command = command;
    move.start = p_dragStart;
    move.end = p_dragStart + p_offset;
    if (!scheduled)
      QTimer::singleShot(0, []() { openSelectionMove() = OpenSelectionMove(); });
  }
}

void ZuPDFSignInteractable::replaceOnPage() {
  if (!m_sign || !m_page)
    return;
  const ZuEngineLock lock;
  std::unique_ptr<ZuPDFSignTemplate> stamp(ZuPDFSignTemplate::fromByteArray(m_sign->data()));
  if (stamp) {
    // Looked up before placing, because placeOnPage takes the result along with the new geometry.
    // If the sign's bytes give no template, the drawn objects stay as they are.
    const ZuPDFSignTemplate::FindResult found =
        ZuPDFSignTemplate::findPlacedSign(m_page.data(), m_sign->id());
    ZuPDFSignTemplate::placeOnPage(m_page.data(), m_sign->id(), stamp.get(), m_sign->position(),
                                   m_sign->rotation(), true, m_sign->size(), found.found,
                                   found.previous, true);
  }
  // Must follow the changes to the sign, since this is what stores its new geometry with the page.
  m_page->writePrivateData();
  if (ZuPDFDocumentView* view = documentView()) {
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1),
                          ZuReportChangeChanged, ZuReportCategorySign,
                          {new ZuPDFPagePrivateData::SignReportEntity(m_sign, pageIndex())});
    view->processChangeReport(&report);
    view->updateViews(true, false);
  }
}

void ZuPDFSignInteractable::setGeometry(const QPointF& p_position,
                                        const QSizeF& p_size,
                                        double p_rotation) {
  if (!m_sign)
    return;
  // Unlike commitTransform this takes the geometry from the caller, not from the handles, and
  // records no undo step. The handles are therefore rebuilt from the sign.
  m_sign->setPosition(p_position);
  m_sign->setSize(p_size);
  m_sign->setRotation(p_rotation);
  rebuildHandles();
  replaceOnPage();
}

void ZuPDFSignInteractable::gripDragFinished(ZuPDFDocumentSingleView*, int, Qt::KeyboardModifiers) {
  // The order matters: the handles hold the dragged shape, so it must be committed before
  // rebuildHandles sets them from the sign again.
  commitTransform(QPointF(), false);
  replaceOnPage();
  rebuildHandles();
}

void ZuPDFSignInteractable::endMoveDrag(ZuPDFDocumentSingleView* p_view,
                                        const QPointF& p_point,
                                        const QPointF& p_start) {
  const QPointF offset = p_point - p_start;
  // A press and release at the same point changes nothing and must leave no undo step.
  if (offset != QPointF()) {
    commitTransform(offset, true, p_start);
    replaceOnPage();
  }
  ZuPDFInteractable::endMoveDrag(p_view, p_point, p_start);
  // The handles stood at the old place throughout the move; now they are set from the sign's new
  // position.
  rebuildHandles();
}

void ZuPDFSignInteractable::removeSign(bool p_dissolve) {
  ZuPDFDocumentView* view = documentView();
  auto* data = m_page ? dynamic_cast<ZuPDFPagePrivateData*>(m_page->privateData()) : nullptr;
  ZuPDFPagePrivateData::SignsItem* signs = data ? data->signsItem() : nullptr;
  if (!view || !m_sign || !signs)
    return;
  const ZuEngineLock lock;
  bool hadAnchor = false;
  int anchorIndex = -1;
  // Dissolving skips this part: the drawn objects stay on the page as ordinary content and only
  // the sign's record goes.
  if (!p_dissolve) {
    const ZuPDFSignTemplate::FindResult found =
        ZuPDFSignTemplate::findPlacedSign(m_page.data(), m_sign->id());
    // Taken before the objects are removed, while the one before the sign can still be found. The
    // index is -1 both when nothing was found and when the sign had no object before it; hadAnchor
    // tells the two apart.
    hadAnchor = found.found;
    anchorIndex = found.found && found.previous
                      ? FPDFPage_GetObjectIndex(m_page->handle(), found.previous)
                      : -1;
    ZuPDFSignTemplate::removePlacedSigns(m_page.data(), m_sign->id(), true);
  }
  {
    // Sent while the sign is still alive and in the list, since the entity points to it. The block
    // ends the report before the sign is deleted.
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1),
                          ZuReportChangeDeleted, ZuReportCategorySign,
                          {new ZuPDFPagePrivateData::SignReportEntity(m_sign, pageIndex())});
    view->processChangeReport(&report);
  }
  signs->take(m_sign);
  QByteArray bytes;
  {
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A fixed stream version keeps the bytes independent of the Qt version in use; whoever reads
    // them must set the same one.
    stream.setVersion(19);
    m_sign->write(stream, false);
  }
  // The command gets the serialised bytes and not the pointer, so an undo doesn't need the object
  // deleted below. It must be built first, because it still reads the sign's id.
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(
        view, new ZuPDFSignDeleteUndoRedoCmd(pageIndex(), m_sign->id(), bytes, hadAnchor,
                                             anchorIndex, p_dissolve));
  // take has removed the sign from the list, so it is owned here and must be deleted. The null
  // afterwards is what the other methods test for.
  delete m_sign;
  m_sign = nullptr;
  m_page->writePrivateData();
  view->updateViews(true, true);
  if (ZuPDFInteractionManagerBase* manager = view->interactionManager()) {
    // Done last, because the manager may hold the last reference to this object.
    manager->clearHovered();
    manager->clearSelection();
  }
}

void ZuPDFSignInteractable::keyPressEvent(ZuPDFDocumentSingleView*,
                                          QKeyEvent* p_event,
                                          bool p_isManagerView) {
  if (!p_event)
    return;
  // Delete works only on a selected sign, not on one that is merely hovered (state 0); other keys
  // stay unaccepted.
  if (p_isManagerView && interactionState() >= 1 && p_event->key() == Qt::Key_Delete) {
    p_event->accept();
    removeSign(false);
  }
}

void ZuPDFSignInteractable::mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                              QMouseEvent* p_event,
                                              bool p_isManagerView) {
  // The base class goes first; a release it has accepted opens no menu.
  ZuPDFInteractable::mouseReleaseEvent(p_view, p_event, p_isManagerView);
  if (!p_view || !p_event || p_event->isAccepted() || !p_isManagerView || interactionState() != 1 ||
      p_event->button() != Qt::RightButton || !m_sign)
    return;
  int page = pageIndex();
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page, true);
  // mapPoint may change the page, so a release over another page is turned away. bounds() is the
  // upright box, so for a turned sign the menu also opens in the corners beside it.
  if (page != pageIndex() || !bounds().contains(point))
    return;
  p_event->accept();
  QMenu menu;
  QAction* remove =
      menu.addAction(tr("Remove sign"), this, &ZuPDFSignInteractable::onDeleteRequest);
  remove->setShortcut(QKeySequence(tr("Del")));
  menu.addAction(tr("Dissolve sign"), this, &ZuPDFSignInteractable::onDissolveRequest);
  // exec blocks and the chosen action runs inside it, so the sign may be gone when it returns.
  // Code added after this call must check m_sign again.
  menu.exec(p_event->globalPos());
}
