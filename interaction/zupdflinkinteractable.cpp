/*
 * Lets a link's areas be moved, resized, rotated and followed. The grips are the working copy of
 * the shape: rebuildBoxGrips derives them from the annotation, a grip drag changes their positions
 * alone, and writeQuadPoints turns them back into quadrilaterals through an undoable command. A
 * move drag leaves the grips alone and adds its offset when painting and writing. After either
 * kind of drag the grips are rebuilt from what the annotation then holds.
 */
#include "interaction/zupdflinkinteractable.h"

#include <cmath>

#include <QLineF>
#include <QPainter>
#include <QTransform>

#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"
#include "interaction/zupdfgeometry.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfaction.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdestination.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

// Grip numbers are quadrilateral * 11 + position, so grip 25 is position 3 of the third
// quadrilateral. Dividing by this constant and taking the remainder gets both back.
constexpr int kGripsPerQuad = 11;

using ZuPDFGeometry::length;
using ZuPDFGeometry::unit;

// The eleven grip positions of the box with corner |p_corner|, |p_down| along p0 -> p1 and
// |p_right| along p0 -> p3, both with their lengths.
QVector<QPointF> quadGripPoints(const QPointF& p_corner,
                                const QPointF& p_down,
                                const QPointF& p_right) {
  return ZuPDFInteractable::boxGripPoints(p_corner, unit(p_right), unit(p_down), length(p_right),
                                          length(p_down));
}

}  // namespace

ZuPDFLinkInteractable::ZuPDFLinkInteractable(ZuPDFDocumentView* p_view,
                                             FPDF_ZU_ANNOTATION p_annotation,
                                             int p_pageIndex)
    : ZuPDFCommentInteractable(p_view, p_annotation, p_pageIndex) {
  rebuildBoxGrips();
}

QVector<QPolygonF> ZuPDFLinkInteractable::linkAreaQuads(FPDF_ZU_ANNOTATION p_annotation,
                                                        int p_index) {
  QVector<QPolygonF> quads;
  if (!p_annotation)
    return quads;
  // Held until the return, because the count and the points have to come from the same state of
  // the annotation.
  const ZuEngineLock lock;
  const int count = int(FPDFAnnotDict_CountQuadPoints(p_annotation));
  if (count > 0) {
    for (int i = 0; i < count; ++i) {
      if (p_index >= 0 && i != p_index)
        continue;
      FS_QUADPOINTSF q{};
      if (!FPDFAnnotDict_GetQuadPoints(p_annotation, i, &q)) {
        // An unreadable entry still takes its place as an empty polygon, so positions in the list
        // keep matching the QuadPoints indexes. Callers have to check for four points.
        quads.append(QPolygonF());
        continue;
      }
      // QuadPoints store upper left, upper right, lower left, lower right. Taking them as 1, 3, 4,
      // 2 walks around the outline, which drawing and the edge vectors need.
      quads.append(QPolygonF(
          {QPointF(q.x1, q.y1), QPointF(q.x3, q.y3), QPointF(q.x4, q.y4), QPointF(q.x2, q.y2)}));
    }
    return quads;
  }
  // The Rect counts as a single quadrilateral with index 0, so a higher index has nothing to
  // return.
  if (p_index > 0)
    return quads;
  FS_RECTF r{};
  if (!FPDFAnnotDict_GetRect(p_annotation, &r))
    return quads;
  const QRectF rect = ZuPDFGeometry::rectOf(r);
  // In PDF space the rectangle's "bottom" is its largest y.
  quads.append(
      QPolygonF({QPointF(rect.left(), rect.bottom()), QPointF(rect.left(), rect.top()),
                 QPointF(rect.right(), rect.top()), QPointF(rect.right(), rect.bottom())}));
  return quads;
}

void ZuPDFLinkInteractable::rebuildBoxGrips() {
  // Runs at construction, after each drag and on reloadHandles, and replaces the whole grip list,
  // so references to old grips do not survive it.
  setOutline(true, false);
  setFrame(false, 0);
  QList<ZuPDFInteractableHandle>& grips = gripList();
  grips.clear();
  static const Qt::CursorShape shapes[8] = {
      Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
      Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor};
  const QVector<QPolygonF> quads = linkAreaQuads(annotation());
  for (int q = 0; q < quads.size(); ++q) {
    const QPolygonF& quad = quads[q];
    QVector<QPointF> points;
    if (quad.size() == 4)
      points = quadGripPoints(quad[0], quad[1] - quad[0], quad[3] - quad[0]);
    // Positions 0 to 7 run from the upper left corner down the left side and on around the box,
    // with corners at even numbers; 8 turns the box. Positions 9 and 10 stay hidden and inactive
    // but keep the numbering at eleven.
    for (int j = 0; j < kGripsPerQuad; ++j) {
      ZuPDFInteractableHandle grip;
      grip.index = q * kGripsPerQuad + j;
      grip.position = points.isEmpty() ? QPointF() : points[j];
      // A quadrilateral that cannot be read gets no usable grips.
      const bool usable = !points.isEmpty();
      grip.visible = usable && j < 9;
      grip.active = usable && j < 9;
      // The eight box grips form one chain. Its two ends connect on one side only, so no line
      // leads to the rotation grip or to another quadrilateral.
      grip.connection = j < 8 ? ZuPDFInteractableHandle::BothLines : 0;
      if (j == 7)
        grip.connection = ZuPDFInteractableHandle::LineFromPrevious;
      if (j == 0)
        grip.connection = ZuPDFInteractableHandle::LineToNext;
      grip.cursor = j < 8 ? ZuCursor::shaped(shapes[j]) : ZuCursor::named(QStringLiteral("rotate"));
      grip.shape = j == 8 ? 1 : 0;
      // The rotation grip may leave the page; otherwise a link close to the edge could not be
      // turned freely.
      grip.staysOnPage = j != 8;
      grips.append(grip);
    }
  }
}

void ZuPDFLinkInteractable::gripDragStarted(ZuPDFDocumentSingleView*,
                                            int p_grip,
                                            Qt::KeyboardModifiers) {
  const int q = p_grip / kGripsPerQuad;
  const int j = p_grip % kGripsPerQuad;
  if (p_grip >= 0 && p_grip < grips().size())
    m_dragStart = grips()[p_grip].position;
  // The grip across from the dragged one is the fixed point of the resize. Its position is saved
  // now because gripDragMoved rewrites the grips on each step.
  const int opposite = oppositeResizeGripExtended(j);
  const int index = q * kGripsPerQuad + opposite;
  if (opposite >= 0 && index < grips().size())
    m_anchorPoint = grips()[index].position;
}

void ZuPDFLinkInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                          int p_grip,
                                          const QPointF&,
                                          const QPointF&,
                                          Qt::KeyboardModifiers p_modifiers) {
  if (!pdfDocument() || p_grip < 0 || p_grip >= grips().size())
    return;
  const int q = p_grip / kGripsPerQuad;
  const int j = p_grip % kGripsPerQuad;
  // The annotation is not written during the drag, so each step starts from the original
  // quadrilateral and rounding errors do not add up.
  const QVector<QPolygonF> quads = linkAreaQuads(annotation(), q);
  if (quads.isEmpty() || quads[0].size() != 4)
    return;
  const QPolygonF& quad = quads[0];
  const QPointF p0 = quad[0], p1 = quad[1], p2 = quad[2], p3 = quad[3];
  const double t0 = QLineF(QPointF(), p3 - p0).angle();  // counter-clockwise, y up in PDF
  const double height = length(p0 - p1);
  // Width divided by height, 2 for a box of 200 by 100; a box without height counts as square to
  // avoid dividing by zero.
  double m = height > 0 ? length(p3 - p0) / height : 1.0;
  const QPointF c = (p0 + p1 + p2 + p3) / 4;
  // QLineF angles run counter-clockwise with y pointing down; in PDF space (y up) the same
  // number is a clockwise turn, so T turns by +t0 in QTransform terms to undo it.
  QTransform toBox;
  // A top edge along (1, 1) has t0 = 315, and this turn maps it to (1.41, 0), flat on the x axis.
  // The resize can then treat the box as upright.
  toBox.rotate(t0);
  const QTransform fromBox = toBox.inverted();
  QRectF r = toBox.map(quad).boundingRect();
  // The point arguments are unused: the pointer is read from the grip itself, which must already
  // have been moved there.
  const QPointF pointer = grips()[p_grip].position;
  QPointF p = toBox.map(pointer);
  const QPointF a = toBox.map(m_anchorPoint);
  const QPointF s = toBox.map(m_dragStart);
  const bool shift = p_modifiers & Qt::ShiftModifier;
  const bool proportional = shift || (p_modifiers & Qt::ControlModifier);
  // Shift forces a square, while Control alone keeps the present ratio.
  if (shift)
    m = 1.0;
  QPointF corner;
  QPointF right, down;
  // Turning keeps the centre and the size, and only the direction from the centre to the pointer
  // counts.
  if (j == 8) {
    double t = std::atan2(pointer.y() - c.y(), pointer.x() - c.x()) * 180.0 / M_PI;
    if (shift)
      t = std::floor((t + 180.0) / 22.5 + 0.5) * 22.5 - 180.0;
    // The grip sits above the box, so a pointer straight above the centre, at 90 degrees, means no
    // rotation.
    t -= 90.0;
    const double rad = t * M_PI / 180.0;
    const QPointF half(-r.width() / 2, r.height() / 2);
    corner = c + QPointF(half.x() * std::cos(rad) - half.y() * std::sin(rad),
                         half.x() * std::sin(rad) + half.y() * std::cos(rad));
    right = QPointF(std::cos(rad), std::sin(rad)) * r.width();
    down = QPointF(std::sin(rad), -std::cos(rad)) * r.height();
  } else {
    if (j == 0 || j == 2 || j == 4 || j == 6) {
      if (proportional) {
        // When the two distances differ, the shorter one decides and the longer is recomputed.
        // With m = 2 and a pointer 100 across and 30 up from the anchor, x becomes 60 and the box
        // 60 by 30. The signs keep the box on the pointer's side of the anchor.
        const double dx = p.x() - a.x(), dy = p.y() - a.y();
        const double sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
        if (std::abs(dx) > std::abs(dy))
          p.setX(a.x() + sx * std::abs(dy) * m);
        else if (std::abs(dx) < std::abs(dy))
          p.setY(a.y() + sy * std::abs(dx) / m);
      }
      r = QRectF(p, a);
    } else if (j == 3 || j == 7 || j == 9) {
      r.setTop(p.y());
      r.setBottom(a.y());
      if (proportional) {
        // Dragging the top or bottom changes the height, and the width follows around the middle
        // of the grip's start. A height of 50 with m = 2 gives 50 to either side, 100 in all.
        const double half = m * std::abs(p.y() - a.y()) / 2;
        r.setLeft(s.x() - half);
        r.setRight(s.x() + half);
      }
    } else if (j == 1 || j == 5) {
      r.setLeft(p.x());
      r.setRight(a.x());
      if (proportional) {
        // The same for the left and right sides with the ratio inverted: a width of 100 with m = 2
        // gives a height of 50.
        const double half = std::abs(p.x() - a.x()) / m / 2;
        r.setTop(s.y() - half);
        r.setBottom(s.y() + half);
      }
    } else {
      return;
    }
    // The pointer may have crossed the anchor, which leaves a negative width or height; without
    // this the corners below would swap sides.
    r = r.normalized();
    const QPointF q0 = fromBox.map(QPointF(r.left(), r.bottom()));
    const QPointF q1 = fromBox.map(QPointF(r.left(), r.top()));
    const QPointF q3 = fromBox.map(QPointF(r.right(), r.bottom()));
    corner = q0;
    down = q1 - q0;
    right = q3 - q0;
  }
  // All eleven positions are replaced, the dragged one included, so the grips show the constrained
  // shape and not the bare pointer position.
  const QVector<QPointF> points = quadGripPoints(corner, down, right);
  QList<ZuPDFInteractableHandle>& list = gripList();
  for (int i = 0; i < kGripsPerQuad && q * kGripsPerQuad + i < list.size(); ++i)
    list[q * kGripsPerQuad + i].position = points[i];
}

void ZuPDFLinkInteractable::gripDragFinished(ZuPDFDocumentSingleView*, int, Qt::KeyboardModifiers) {
  if (!pdfDocument())
    return;
  writeQuadPoints();
  // Also done when nothing was written, which returns the grips to the stored shape.
  rebuildBoxGrips();
}

bool ZuPDFLinkInteractable::writeQuadPoints() {
  FPDF_DOCUMENT document = pdfDocument();
  if (!document || !annotation())
    return false;
  // Lets one method serve both drags: a move is carried by this offset, a resize or rotation by
  // the grip positions.
  const QPointF offset = moveDragOffset();
  ZuPDFAnnotationsTransformUndoRedoCmd::Quads oldQuads, newQuads;
  FS_RECTF oldRect{}, newRect{};
  QDateTime oldDate;
  int id = -1;
  {
    const ZuEngineLock lock;
    id = annotationId();
    oldDate = ZuPDFAnnotationHelper::modificationDate(annotation(), QDateTime::currentDateTime());
    const int count = int(FPDFAnnotDict_CountQuadPoints(annotation()));
    for (int i = 0; i < count; ++i) {
      FS_QUADPOINTSF quad{};
      if (FPDFAnnotDict_GetQuadPoints(annotation(), i, &quad))
        oldQuads.append(quad);
    }
    const int n = grips().size() / kGripsPerQuad;
    QRectF bounds;
    for (int q = 0; q < n; ++q) {
      // Corners 0, 6, 2 and 4 are upper left, upper right, lower left and lower right, the order
      // in which linkAreaQuads reads them. A link that had only a Rect gains QuadPoints here.
      auto at = [&](int p_j) { return grips()[q * kGripsPerQuad + p_j].position + offset; };
      const QPointF g0 = at(0), g6 = at(6), g2 = at(2), g4 = at(4);
      newQuads.append(FS_QUADPOINTSF{float(g0.x()), float(g0.y()), float(g6.x()), float(g6.y()),
                                     float(g2.x()), float(g2.y()), float(g4.x()), float(g4.y())});
      const QRectF box = QPolygonF({g0, g6, g2, g4}).boundingRect();
      bounds = bounds.isNull() ? box : bounds.united(box);
    }
    newRect = ZuPDFGeometry::fsRectOf(bounds);
    // With no readable old Rect, the new one stands in, so the command has a value for undo.
    if (!FPDFAnnotDict_GetRect(annotation(), &oldRect))
      oldRect = newRect;
  }
  // The command finds the annotation by id, so without one nothing is changed.
  if (id < 0 || newQuads.isEmpty())
    return false;
  auto* command =
      new ZuPDFAnnotationsTransformUndoRedoCmd(pageIndex(), QDateTime::currentDateTime());
  command->addLink(id, oldDate, oldQuads, newQuads, oldRect, newRect);
  ZuUndoRedoContext context = ZuPDFEditRecording::context(documentView());
  // The change reaches the annotation through the command, whether or not history is recorded. If
  // it is not pushed to the history, it has to be freed here.
  command->redo(context);
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(documentView(), command);
  else
    delete command;
  return true;
}

void ZuPDFLinkInteractable::endMoveDrag(ZuPDFDocumentSingleView* p_view,
                                        const QPointF& p_point,
                                        const QPointF& p_start) {
  // The offset has to be used before the base class ends the drag. A zero offset is skipped, so a
  // click without movement adds no history entry.
  if (pdfDocument() && isMoveDragging() && !moveDragOffset().isNull())
    writeQuadPoints();
  ZuPDFInteractable::endMoveDrag(p_view, p_point, p_start);
  rebuildBoxGrips();
}

void ZuPDFLinkInteractable::paint(ZuPDFDocumentSingleView* p_view,
                                  QPainter* p_painter,
                                  bool p_isManagerView) {
  ZuPDFInteractable::paint(p_view, p_painter, p_isManagerView);
  if (!p_view || !p_isManagerView)
    return;
  const QPointF offset = moveDragOffset();
  p_painter->save();
  p_painter->setPen(Qt::NoPen);
  p_painter->setBrush(QColor(48, 96, 255, 96));
  for (const QPolygonF& quad : linkAreaQuads(annotation())) {
    QPolygonF shown;
    // Corners are mapped one by one, so turned quadrilaterals and rotated pages come out right.
    // The stored points do not change during a move, hence the offset.
    for (const QPointF& point : quad) {
      int page = pageIndex();
      shown.append(p_view->mapPoint(point + offset, S::PdfPage, S::Widget, &page));
    }
    if (shown.size() == 4)
      p_painter->drawPolygon(shown);
  }
  p_painter->restore();
}

void ZuPDFLinkInteractable::activate(ZuPDFDocumentSingleView* p_view) {
  FPDF_DOCUMENT document = pdfDocument();
  if (!p_view || !document || !annotation())
    return;
  FPDF_LINK link = nullptr;
  FPDF_ACTION action = nullptr;
  ZuPDFDestination destination;
  {
    const ZuEngineLock lock;
    link = FPDFAnnotDict_GetLink(annotation());
    if (!link)
      return;
    action = FPDFLink_GetAction(link);
    if (!action) {
      FPDF_DEST dest = FPDFLink_GetDest(document, link);
      if (dest)
        destination = ZuPDFDestination::fromDest(document, dest);
    }
  }
  // Followed after the lock's scope has closed, so the lock taken above is not held while the view
  // runs actions or jumps. An action takes precedence; the destination is looked up only without
  // one.
  if (action) {
    p_view->executeActions(action, ZuPDFActionSource::fromLink(link));
    return;
  }
  if (destination.valid)
    p_view->goToDestination(destination);
}
