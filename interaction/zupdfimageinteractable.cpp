/*
 * Lets an image on a page be picked, moved, resized, turned, deleted and copied. An image is
 * remembered by page index and id, and its engine object is looked up again whenever its matrix is
 * needed. That matrix maps the unit square to the page, with (0, 1) as the picture's upper left
 * corner. A grip drag changes only m_dragged, starting from m_dragStart, and a move only an
 * offset; the image itself is changed at the end, when setPlacement() runs an undoable command.
 */
#include "interaction/zupdfimageinteractable.h"

#include <cmath>

#include <QKeyEvent>
#include <QPainter>

#include "commands/undocmds/zupdfimageundoredocmds.h"
#include "fpdf_edit.h"
#include "interaction/zupdfgeometry.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdfimagehelper.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

ZuPDFImageInteractable::ZuPDFImageInteractable(ZuPDFDocumentView* p_view,
                                               int p_pageIndex,
                                               int p_imageId)
    : ZuPDFInteractable(p_view, p_pageIndex), m_imageId(p_imageId) {
  if (ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr)
    m_page = document->page(p_pageIndex);
  setFrame(false, 0);
  setOutline(true, true);
  // Needs m_imageId and the page index, since the grips come from looking the image up.
  reloadHandles();
}

// Returns null when no image lies under the point or no id can be given to it. The lock is held
// from the page lookup to the end, because the hit is a raw engine pointer. The constructor takes
// the same lock again through placement().
QSharedPointer<ZuPDFInteractable> ZuPDFImageInteractable::at(ZuPDFDocumentView* p_view,
                                                             int p_pageIndex,
                                                             const QPointF& p_pdfPoint) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return {};
  const ZuEngineLock lock;
  QSharedPointer<ZuPDFPage> page = document->page(p_pageIndex);
  if (!page || !page->handle())
    return {};
  FPDF_PAGE handle = page->handle();
  // The last image drawn under the point, also inside form XObjects.
  FPDF_PAGEOBJECT hit = nullptr;
  ZuPDFWalkPageObjects(handle, [&](const ZuPDFPageObjectLocation& p_where) {
    if (p_where.type != FPDF_PAGEOBJ_IMAGE)
      return false;
    // The image's own matrix is applied first, then that of the form holding it, which leads to
    // page space.
    const QTransform t = ZuPDFImageHelper::objectMatrix(p_where.object) *
                         ZuPDFImageHelper::objectMatrix(p_where.formObject);
    if (!t.isInvertible())
      return false;
    // Testing in the unit square also works for turned and skewed images. For one 200 by 100 at
    // (50, 50), the point (150, 100) maps to (0.5, 0.5) and hits.
    const QPointF unit = t.inverted().map(p_pdfPoint);
    if (unit.x() >= 0 && unit.x() <= 1 && unit.y() >= 0 && unit.y() <= 1)
      hit = p_where.object;
    // False in every case, so the walk goes on and a later image replaces an earlier hit.
    return false;
  });
  if (!hit)
    return {};
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  // An image without a mark gets its id on the first hit, as the interactable finds it again by id
  // alone.
  if (!marking.isMarked(hit) && !marking.assignId(document->handle(), handle, hit, false, -1))
    return {};
  const int id = marking.idOf(hit);
  if (id < 0)
    return {};
  return QSharedPointer<ZuPDFInteractable>(new ZuPDFImageInteractable(p_view, p_pageIndex, id),
                                           &QObject::deleteLater);
}

// The page is handed out through |p_page| so that the caller holds it for as long as it uses the
// raw object pointers in the result. Callers take the engine lock first.
ZuPDFPageObjectLocation ZuPDFImageInteractable::locateImage(
    QSharedPointer<ZuPDFPage>* p_page) const {
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return {};
  *p_page = document->page(pageIndex());
  if (!*p_page || !(*p_page)->handle())
    return {};
  return ZuPDFImageIdMarking().findWithLocation((*p_page)->handle(), m_imageId);
}

QTransform ZuPDFImageInteractable::formMatrix() const {
  const ZuEngineLock lock;
  // Declared after the lock, so the page reference is released while the lock is still held.
  QSharedPointer<ZuPDFPage> page;
  return ZuPDFImageHelper::objectMatrix(locateImage(&page).formObject);
}

// The image's matrix as seen on the page, with the form's applied after its own. It reads the
// engine, so during a drag it still gives the old place.
QTransform ZuPDFImageInteractable::placement() const {
  const ZuEngineLock lock;
  QSharedPointer<ZuPDFPage> page;
  const ZuPDFPageObjectLocation where = locateImage(&page);
  return ZuPDFImageHelper::objectMatrix(where.object) *
         ZuPDFImageHelper::objectMatrix(where.formObject);
}

// The upright box around the four mapped corners: a square of side 100 turned by 45 degrees gives
// about 141 by 141.
QRectF ZuPDFImageInteractable::bounds() const {
  return placement().map(QRectF(0, 0, 1, 1)).boundingRect();
}

// Two interactables made separately for one image compare equal, as page and id decide and not the
// pointer.
bool ZuPDFImageInteractable::isSameObject(const ZuPDFInteractable* p_other) const {
  auto* other = qobject_cast<const ZuPDFImageInteractable*>(p_other);
  return other && other->m_imageId == m_imageId && other->pageIndex() == pageIndex();
}

void ZuPDFImageInteractable::placeGrips(const QTransform& p_t) {
  // Upper left of the picture, its right edge and its downward edge.
  const QPointF corner = p_t.map(QPointF(0, 1));
  const QPointF right = p_t.map(QPointF(1, 1)) - corner;
  const QPointF down = p_t.map(QPointF(0, 0)) - corner;
  const double w = std::hypot(right.x(), right.y()), h = std::hypot(down.x(), down.y());
  // A picture without width or height has no edge directions to divide out; the grips then stay as
  // they were.
  if (w <= 0 || h <= 0)
    return;
  setBoxGripPositions(boxGripPoints(corner, right / w, down / h, w, h), gripList().size() < 11);
  QList<ZuPDFInteractableHandle>& grips = gripList();
  // Corners and edge middles size the picture, grip 8 above the top edge turns it; 9 and 10
  // only close the outline.
  for (int i = 0; i < grips.size(); ++i) {
    grips[i].active = grips[i].visible = i <= 8;
    grips[i].staysOnPage = false;
  }
  if (grips.size() > 8) {
    grips[8].shape = 1;
    grips[8].cursor = ZuCursor::named(QStringLiteral("rotate"));
    grips[8].connection = 0;
  }
}

void ZuPDFImageInteractable::reloadHandles() {
  placeGrips(placement());
}

void ZuPDFImageInteractable::paint(ZuPDFDocumentSingleView* p_view,
                                   QPainter* p_painter,
                                   bool p_isManagerView) {
  // Reloading on each paint picks up changes made elsewhere, such as an undo. During a drag it
  // would put the grips back at the old place, as the image has not changed yet.
  if (!m_gripDragging && !isMoveDragging())
    reloadHandles();
  ZuPDFInteractable::paint(p_view, p_painter, p_isManagerView);
  if (!p_isManagerView || !p_view || !p_painter)
    return;
  // The picture's area, where it is dragged to, tinted blue.
  const QTransform t = m_gripDragging ? m_dragged : placement();
  const QPointF offset = isMoveDragging() ? moveDragOffset() : QPointF();
  QPolygonF quad;
  for (const QPointF& corner : {QPointF(0, 1), QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)}) {
    // Set afresh for each corner, because mapPoint() receives it by pointer.
    int page = pageIndex();
    quad << p_view->mapPoint(t.map(corner) + offset, ZuPDFViewCoordSpace::PdfPage,
                             ZuPDFViewCoordSpace::Widget, &page);
  }
  p_painter->save();
  p_painter->setPen(Qt::NoPen);
  p_painter->setBrush(QColor(48, 96, 255, 96));
  p_painter->drawPolygon(quad);
  p_painter->restore();
}

void ZuPDFImageInteractable::gripDragStarted(ZuPDFDocumentSingleView*, int, Qt::KeyboardModifiers) {
  // Both start equal, so a grip that is pressed and released without a change makes no command in
  // gripDragFinished().
  m_dragStart = m_dragged = placement();
  m_gripDragging = true;
}

// Works from the grip's current position and not from the two points passed in. Each step starts
// again from m_dragStart, so rounding does not add up and Shift or Ctrl can be pressed or let go
// during the drag.
void ZuPDFImageInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                           int p_grip,
                                           const QPointF&,
                                           const QPointF&,
                                           Qt::KeyboardModifiers p_modifiers) {
  if (p_grip < 0 || p_grip >= grips().size() || !m_dragStart.isInvertible())
    return;
  const QPointF topLeft = m_dragStart.map(QPointF(0, 1));
  const QPointF topRight = m_dragStart.map(QPointF(1, 1));
  const QPointF bottomLeft = m_dragStart.map(QPointF(0, 0));
  const double width = std::hypot(topRight.x() - topLeft.x(), topRight.y() - topLeft.y());
  const double height = std::hypot(topLeft.x() - bottomLeft.x(), topLeft.y() - bottomLeft.y());
  if (width <= 0 || height <= 0)
    return;
  if (p_grip == 8) {
    // Turned about the picture's centre so that the grip points from the centre to the
    // pointer; Shift turns the grip's direction to the nearest multiple of 22.5 degrees.
    const QPointF c = m_dragStart.map(QPointF(0.5, 0.5));
    const QPointF now = grips()[p_grip].position;
    double angle = std::atan2(now.y() - c.y(), now.x() - c.x()) * 180.0 / M_PI;
    // An angle of 50 gives 230 / 22.5 = 10.2, rounded to 10, which is 225 - 180 = 45 degrees.
    if (p_modifiers & Qt::ShiftModifier)
      angle = std::round((angle + 180) / 22.5) * 22.5 - 180;
    // The top edge's direction now, and the one it gets (a mirrored picture's grip lies on
    // the other side of its top edge).
    const double current =
        std::atan2(topRight.y() - topLeft.y(), topRight.x() - topLeft.x()) * 180.0 / M_PI;
    const QPointF down = bottomLeft - topLeft, right = topRight - topLeft;
    // The cross product of the right and up edges is positive for an unmirrored picture, as page
    // space has y up.
    const bool mirrored = right.x() * (-down.y()) - right.y() * (-down.x()) < 0;
    // The top edge runs 90 degrees clockwise from the grip's direction. With the grip moved
    // straight to the right of the centre the angle is 0, so the edge of an upright picture is
    // turned to -90 and points down.
    const double wanted = angle - 90 + (mirrored ? 180 : 0);
    QTransform turn;
    turn.rotate(wanted - current);
    // Moves the centre to the origin, turns there and moves it back, so the centre stays in place.
    m_dragged = m_dragStart * QTransform::fromTranslate(-c.x(), -c.y()) * turn *
                QTransform::fromTranslate(c.x(), c.y());
    placeGrips(m_dragged);
    return;
  }
  if (p_grip > 7)
    return;
  // In the picture's own square, where the grip opposite the dragged one stays. Shift alone
  // makes the picture square, Ctrl keeps its proportions; without either the grip goes where
  // the pointer is.
  static const QPointF unitGrip[8] = {{0, 1}, {0, 0.5}, {0, 0}, {0.5, 0},
                                      {1, 0}, {1, 0.5}, {1, 1}, {0.5, 1}};
  const bool ctrl = p_modifiers & Qt::ControlModifier;
  const bool constrained = ctrl || (p_modifiers & Qt::ShiftModifier);
  const double ratio = ctrl ? width / height : 1.0;  // width over height in points
  // For grip 0 at (0, 1) the anchor is (1, 0); for the left edge's grip 1 at (0, 0.5) it is (1,
  // 0.5).
  const QPointF anchor = QPointF(1, 1) - unitGrip[p_grip];
  const QPointF q = m_dragStart.inverted().map(grips()[p_grip].position);
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
  using ZuPDFGeometry::sign;
  // Even grips are corners. Their distances are taken in points, since one unit of the square
  // means different lengths across and down.
  if (p_grip % 2 == 0) {
    double dx = (q.x() - anchor.x()) * width, dy = (q.y() - anchor.y()) * height;
    if (constrained) {
      // The shorter distance decides. With a picture of 200 by 100 and Ctrl the ratio is 2, so dx
      // = 150 and dy = 50 become 100 and 50.
      if (std::abs(dx) > std::abs(dy))
        dx = sign(dx) * std::abs(dy) * ratio;
      else if (std::abs(dx) < std::abs(dy))
        dy = sign(dy) * std::abs(dx) / ratio;
    }
    // Ordering the two ends keeps the size positive: a grip pulled past its anchor puts the
    // picture on the other side without mirroring it.
    x0 = std::min(anchor.x(), anchor.x() + dx / width);
    x1 = std::max(anchor.x(), anchor.x() + dx / width);
    y0 = std::min(anchor.y(), anchor.y() + dy / height);
    y1 = std::max(anchor.y(), anchor.y() + dy / height);
  } else if (p_grip == 1 || p_grip == 5) {
    x0 = std::min(anchor.x(), q.x());
    x1 = std::max(anchor.x(), q.x());
    if (constrained) {
      // The height follows the new width, about the edge's middle.
      const double half = (x1 - x0) * width / ratio / 2 / height;
      // For 200 by 100 with Ctrl, a right edge pulled to 1.5 gives half = 0.75, so y runs from
      // -0.25 to 1.25 and the height also grows by 1.5.
      y0 = 0.5 - half;
      y1 = 0.5 + half;
    }
  } else {
    y0 = std::min(anchor.y(), q.y());
    y1 = std::max(anchor.y(), q.y());
    if (constrained) {
      const double half = (y1 - y0) * height * ratio / 2 / width;
      x0 = 0.5 - half;
      x1 = 0.5 + half;
    }
  }
  // The limits are fractions of the starting size. Below them the last usable m_dragged stays, so
  // the matrix does not collapse into one that cannot be inverted.
  if (x1 - x0 < 1e-4 || y1 - y0 < 1e-4)
    return;
  QTransform box;
  box.translate(x0, y0);
  box.scale(x1 - x0, y1 - y0);
  // The box reshapes the unit square first and the starting matrix then places it, so a turned
  // picture is sized along its own edges.
  m_dragged = box * m_dragStart;
  placeGrips(m_dragged);
}

void ZuPDFImageInteractable::gripDragFinished(ZuPDFDocumentSingleView*,
                                              int,
                                              Qt::KeyboardModifiers) {
  // Cleared before the grips are reloaded, so later paints use the real placement again.
  m_gripDragging = false;
  if (m_dragged != m_dragStart)
    setPlacement(m_dragStart, m_dragged);
  reloadHandles();
}

void ZuPDFImageInteractable::endMoveDrag(ZuPDFDocumentSingleView* p_view,
                                         const QPointF& p_point,
                                         const QPointF& p_start) {
  // Read before the base class ends the drag, as the offset is part of the drag's state.
  const QPointF offset = moveDragOffset();
  const bool moved = isMoveDragging() && !offset.isNull();
  ZuPDFInteractable::endMoveDrag(p_view, p_point, p_start);
  if (moved) {
    const QTransform before = placement();
    // The shift is applied last, in page space, so (10, -5) moves even a turned picture 10 to the
    // right and 5 down.
    setPlacement(before, before * QTransform::fromTranslate(offset.x(), offset.y()));
  }
  reloadHandles();
}

// Takes both matrices in page space. The command makes the change through redo() here, and is then
// handed over for undo or, when recording is off, deleted with the change left in place.
void ZuPDFImageInteractable::setPlacement(const QTransform& p_before, const QTransform& p_after) {
  // The image's own matrix lies in its holder's space: inside a form XObject, the form's.
  const QTransform form = formMatrix();
  // Page matrix = own matrix * form, so multiplying by the inverse gives the own matrix back: in a
  // form that scales by 2, a width of 200 on the page is 100 in the form.
  const QTransform toHolder = form.isInvertible() ? form.inverted() : QTransform();
  auto* command = new ZuPDFImageTransformUndoRedoCmd();
  command->addTransform(pageIndex(), m_imageId, p_before * toHolder, p_after * toHolder);
  ZuUndoRedoContext context = ZuPDFEditRecording::context(documentView());
  command->redo(context);
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(documentView(), command);
  else
    delete command;
}

// Unlike at(), this assigns no id: an image that has not been marked yet gives null, as does an
// object of another type.
QSharedPointer<ZuPDFInteractable> ZuPDFImageInteractable::forObject(ZuPDFDocumentView* p_view,
                                                                    int p_pageIndex,
                                                                    FPDF_PAGEOBJECT p_object) {
  if (!p_view || !p_object || p_pageIndex < 0)
    return {};
  int id = -1;
  {
    const ZuEngineLock lock;
    if (FPDFPageObj_GetType(p_object) != FPDF_PAGEOBJ_IMAGE)
      return {};
    id = ZuPDFImageIdMarking().idOf(p_object);
  }
  if (id < 0)
    return {};
  return QSharedPointer<ZuPDFInteractable>(new ZuPDFImageInteractable(p_view, p_pageIndex, id),
                                           &QObject::deleteLater);
}

bool ZuPDFImageInteractable::deleteImage() {
  return onDeleteRequest();
}

// Acts in the manager's view while the interaction state is 1, and leaves events that are already
// accepted alone.
void ZuPDFImageInteractable::keyPressEvent(ZuPDFDocumentSingleView* p_view,
                                           QKeyEvent* p_event,
                                           bool p_isManagerView) {
  if (!p_view || !p_event || p_event->isAccepted() || !p_isManagerView || interactionState() != 1)
    return;
  // The key is tested too, so Delete works together with modifiers that the standard sequence does
  // not match.
  if (p_event->matches(QKeySequence::Delete) || p_event->key() == Qt::Key_Delete) {
    p_event->accept();
    onDeleteRequest();
  } else if (p_event->matches(QKeySequence::Copy)) {
    p_event->accept();
    copyImage();
  }
}
