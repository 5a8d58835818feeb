/*
 * Lets the user move, resize and turn a stamp annotation with the mouse. The stamp's corners are
 * read from the annotation, the handles are laid out from them, and a drag changes only the
 * handles until it ends; then the corner handles become the target of one transform command, which
 * is run and pushed for undo. Stamps with readable stamp information get a new matrix, others only
 * a new rectangle. After the drag the handles are read back from the annotation, so the annotation
 * and not the handle list is the lasting state.
 */
#include "templates/zupdfcommentstampinteractable.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"
#include "interaction/zupdfgeometry.h"
#include "interaction/zupdftool.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "view/zupdfdocumentsingleview.h"

namespace {

using ZuPDFGeometry::degrees;
using ZuPDFGeometry::length;
using ZuPDFGeometry::unit;

}  // namespace

ZuPDFCommentStampInteractable::ZuPDFCommentStampInteractable(ZuPDFDocumentView* p_view,
                                                             FPDF_ZU_ANNOTATION p_annotation,
                                                             int p_pageIndex)
    : ZuPDFCommentInteractable(p_view, p_annotation, p_pageIndex) {
  reloadHandles();
}

QPolygonF ZuPDFCommentStampInteractable::stampHandleFrame(const QPointF& p_origin,
                                                          const QPointF& p_u,
                                                          const QPointF& p_v,
                                                          double p_lengthU,
                                                          double p_lengthV) {
  // The two directions and their lengths swap places together here. In the result, points 0, 2, 4
  // and 6 are the corners P0 to P3, which gripDragFinished relies on.
  return QPolygonF(boxGripPoints(p_origin, p_v, p_u, p_lengthV, p_lengthU));
}

bool ZuPDFCommentStampInteractable::readStampInfo(ZuPDFStampInfo* p_info) const {
  FPDF_DOCUMENT document = pdfDocument();
  if (!document || !annotation())
    return false;
  const ZuEngineLock lock;
  // Only a generated appearance is parsed for stamp information; for the rest false sends the
  // callers to the plain rectangle.
  if (!FPDFAnnotDict_HasGeneratedAP(document, annotation()))
    return false;
  return ZuPDFStampAppearance::parseInfo(
      ZuPDFAnnotationHelper::appearanceStreamText(annotation(), 0), p_info);
}

QPolygonF ZuPDFCommentStampInteractable::stampQuad(bool* p_fromStampInfo) const {
  ZuPDFStampInfo info;
  const bool fromInfo = readStampInfo(&info);
  if (p_fromStampInfo)
    *p_fromStampInfo = fromInfo;
  if (fromInfo) {
    // The stamp's own box is centred on its origin, so the matrix alone places it. A stamp of 100
    // by 40 has P0 at (-50, 20) and P2 at (50, -20) before the mapping.
    const double w = info.width / 2.0, h = info.height / 2.0;
    return QPolygonF({info.matrix.map(QPointF(-w, h)), info.matrix.map(QPointF(-w, -h)),
                      info.matrix.map(QPointF(w, -h)), info.matrix.map(QPointF(w, h))});
  }
  const QRectF r = bounds().normalized();  // y up: top() is the smaller y
  return QPolygonF({QPointF(r.left(), r.bottom()), QPointF(r.left(), r.top()),
                    QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom())});
}

void ZuPDFCommentStampInteractable::setHandlePositions(const QPolygonF& p_points, bool p_describe) {
  QList<ZuPDFInteractableHandle>& handles = gripList();
  // The descriptions are built once when the handles are reloaded. During a drag only the
  // positions change, so the list keeps its size and the dragged handle keeps its index.
  if (p_describe) {
    handles.clear();
    for (int i = 0; i < 11; ++i) {
      const bool corner = i == 0 || i == 2 || i == 4 || i == 6 || i == 10;
      ZuPDFInteractableHandle handle(
          QPointF(),
          ZuCursor::named(i == 8 ? QStringLiteral("rotate") : QStringLiteral("interactMove")), i, 1,
          i == 0    ? ZuPDFInteractableHandle::LineToNext
          : i == 10 ? ZuPDFInteractableHandle::LineFromPrevious
                    : ZuPDFInteractableHandle::BothLines,
          i == 8   ? 10.0
          : corner ? 8.0
                   : 6.0,
          10.0, i < 9, i < 9, i != 8);
      handles.append(handle);
    }
  }
  for (int i = 0; i < handles.size() && i < p_points.size(); ++i)
    handles[i].position = p_points[i];
}

void ZuPDFCommentStampInteractable::paint(ZuPDFDocumentSingleView* p_view,
                                          QPainter* p_painter,
                                          bool p_isManagerView) {
  ZuPDFCommentInteractable::paint(p_view, p_painter, p_isManagerView);
  if (!p_isManagerView || !p_view || !p_painter)
    return;
  bool fromStampInfo = false;
  const QPolygonF quad = stampQuad(&fromStampInfo);
  if (quad.size() < 4)
    return;
  const QPointF offset = moveDragOffset();
  QPolygonF shown;
  for (const QPointF& corner : quad) {
    // A fresh copy for each corner, because mapPoint gets the page by pointer.
    int page = pageIndex();
    shown << p_view->mapPoint(corner + offset, ZuPDFViewCoordSpace::PdfPage,
                              ZuPDFViewCoordSpace::Widget, &page);
  }
  p_painter->save();
  p_painter->setPen(Qt::NoPen);
  p_painter->setBrush(QColor(48, 96, 255, 96));
  p_painter->drawPolygon(shown);
  p_painter->restore();
}

void ZuPDFCommentStampInteractable::reloadHandles() {
  setOutline(true, false);
  setFrame(false, 0);
  const QPolygonF q = stampQuad(nullptr);
  // u runs down the left side from P0 to P1, v along the top side from P0 to P3; the frame and the
  // drag code count on this order.
  const QPointF u = unit(q[1] - q[0]), v = unit(q[3] - q[0]);
  setHandlePositions(stampHandleFrame(q[0], u, v, length(q[1] - q[0]), length(q[3] - q[0])), true);
}

void ZuPDFCommentStampInteractable::gripDragStarted(ZuPDFDocumentSingleView*,
                                                    int p_grip,
                                                    Qt::KeyboardModifiers) {
  const int opposite = oppositeResizeGripExtended(p_grip % 11);
  // Kept in page space for the whole drag, since the handles themselves move with it. With no
  // opposite handle the former anchor stays.
  if (opposite >= 0 && opposite < grips().size())
    m_anchor = grips()[opposite].position;
}

void ZuPDFCommentStampInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                                  int p_grip,
                                                  const QPointF& p_start,
                                                  const QPointF&,
                                                  Qt::KeyboardModifiers p_modifiers) {
  if (!documentView() || p_grip < 0 || p_grip >= grips().size())
    return;
  bool fromInfo = false;
  // The quad comes from the annotation, which a drag leaves alone until it ends. Each move is thus
  // worked out from the original shape, and rounding doesn't add up.
  const QPolygonF q = stampQuad(&fromInfo);
  const double side = length(q[1] - q[0]);
  // k is width over height: 2.5 for a stamp of 100 by 40. Ctrl keeps this ratio, Shift alone
  // replaces it by 1 for a square, and with both keys Ctrl wins.
  double k = side > 0 ? length(q[3] - q[0]) / side : 1;
  const QPointF centre = (q[0] + q[1] + q[2] + q[3]) / 4;
  const double alpha = degrees(q[3] - q[0]);
  QTransform toBox, fromBox;
  // Turning the page by -alpha makes the stamp's sides parallel to the axes, so that resizing is
  // plain rectangle work. Both turns are about the page origin, so fromBox exactly undoes toBox.
  toBox.rotate(-alpha);
  fromBox.rotate(alpha);
  QRectF box = toBox.map(q).boundingRect();
  const int i = p_grip % 11;
  const QPointF position = grips()[p_grip].position;
  const QPointF m0 = toBox.map(position), n = toBox.map(m_anchor), s = toBox.map(p_start);
  QPointF m = m0;
  const bool shift = p_modifiers & Qt::ShiftModifier, ctrl = p_modifiers & Qt::ControlModifier;
  const bool constrained = shift || ctrl;
  if (shift && !ctrl)
    k = 1;
  QPolygonF frame;
  if (i == 8) {
    double theta = degrees(position - centre);
    // Shift snaps the handle's direction to steps of 22.5 degrees: 50 becomes 230 / 22.5 = 10.2,
    // rounded to 10, and 225 - 180 gives 45.
    if (shift)
      theta = std::round((theta + 180) / 22.5) * 22.5 - 180;
    // The handle stands above the top side, at 90 degrees for an upright stamp, so 90 is taken off
    // to get the angle of the top side. A stamp without information has no matrix to turn; its
    // angle comes from the start of the drag and doesn't follow the mouse.
    theta = fromInfo ? theta - 90 : degrees(p_start - centre) - 90;
    box = box.normalized();
    QTransform t;
    t.rotate(theta);
    const double r = qDegreesToRadians(theta);
    frame = stampHandleFrame(centre + t.map(QPointF(-box.width() / 2, box.height() / 2)),
                             QPointF(std::sin(r), -std::cos(r)), QPointF(std::cos(r), std::sin(r)),
                             box.height(), box.width());
  } else {
    if (i == 0 || i == 2 || i == 4 || i == 6) {
      if (constrained) {
        // Of two unequal distances from the anchor the shorter is kept and the longer worked out
        // from it. With k = 2.5, dx = 200 and dy = 40 the width becomes 100. copysign keeps the
        // corner on the side of the anchor where the mouse is.
        const double dx = m.x() - n.x(), dy = m.y() - n.y();
        if (std::abs(dx) > std::abs(dy))
          m.setX(n.x() + std::copysign(std::abs(dy) * k, dx));
        else if (std::abs(dx) < std::abs(dy))
          m.setY(n.y() + std::copysign(std::abs(dx) / k, dy));
      }
      box = QRectF(m, n);
    } else if (i == 3 || i == 7) {
      // A side handle changes one dimension only. When constrained, the other follows the ratio
      // and spreads evenly about the drag's start: a new height of 60 with k = 2.5 gives half =
      // 75, so a width of 150.
      box.setTop(m.y());
      box.setBottom(n.y());
      if (constrained) {
        const double half = k * std::abs(m.y() - n.y()) / 2;
        box.setLeft(s.x() - half);
        box.setRight(s.x() + half);
      }
    } else if (i == 1 || i == 5) {
      box.setLeft(m.x());
      box.setRight(n.x());
      if (constrained) {
        // The same ratio the other way round: a new width of 150 with k = 2.5 gives half = 30, so
        // a height of 60.
        const double half = std::abs(m.x() - n.x()) / (2 * k);
        box.setTop(s.y() - half);
        box.setBottom(s.y() + half);
      }
    }
    // Dragging past the anchor leaves a negative width or height. Normalizing swaps the sides, so
    // the stamp is not mirrored; with y up, bottom() is then the upper side and (left, bottom) is
    // P0.
    box = box.normalized();
    const QPointF e0 = fromBox.map(QPointF(box.left(), box.bottom()));
    const QPointF e1 = fromBox.map(QPointF(box.left(), box.top()));
    const QPointF e3 = fromBox.map(QPointF(box.right(), box.bottom()));
    frame = stampHandleFrame(e0, unit(e1 - e0), unit(e3 - e0), length(e1 - e0), length(e3 - e0));
  }
  setHandlePositions(frame, false);
}

bool ZuPDFCommentStampInteractable::addTransform(ZuPDFAnnotationsTransformUndoRedoCmd* p_command,
                                                 const QPolygonF& p_target) const {
  FPDF_DOCUMENT document = pdfDocument();
  if (!document || !annotation() || p_target.size() < 4)
    return false;
  const ZuEngineLock lock;
  const int id = annotationId();
  if (id < 0)
    return false;
  const QDateTime oldDate =
      ZuPDFAnnotationHelper::modificationDate(annotation(), QDateTime::currentDateTime());
  ZuPDFStampInfo info;
  if (readStampInfo(&info)) {
    const double w = info.width / 2.0, h = info.height / 2.0;
    // Same corner order as stampQuad, so that each local corner meets its own target corner. The
    // width and height in the header stay as they were and all scaling goes into the matrix: 100
    // by 40 drawn at 200 by 80 gets a matrix that doubles.
    const QPolygonF local({QPointF(-w, h), QPointF(-w, -h), QPointF(w, -h), QPointF(w, h)});
    QTransform matrix;
    if (!QTransform::quadToQuad(local, p_target, matrix) || !matrix.isInvertible())
      return false;
    const QString oldText = ZuPDFAnnotationHelper::appearanceStreamText(annotation(), 0);
    // Only the header is written anew. The drawing after bodyStart is kept, less one leading
    // newline if it has one.
    const QString newText =
        ZuPDFStampAppearance::header(info.width, info.height, matrix, true) +
        oldText.mid(info.bodyStart).replace(QRegExp(QStringLiteral("^\\n")), QString());
    const QRectF box(-w, -h, 2 * w, 2 * h);
    // Old and new state are both recorded. The rectangles are the upright bounds of the box after
    // each matrix, so a turned stamp gets a larger one than its own size.
    p_command->addStampAdvanced(id, oldDate, oldText, newText,
                                ZuPDFGeometry::fsRectOf(info.matrix.mapRect(box)),
                                ZuPDFGeometry::fsRectOf(matrix.mapRect(box)));
    return true;
  }
  FS_RECTF old{};
  FPDFAnnotDict_GetRect(annotation(), &old);
  // Without a matrix only the upright bounds of the target count; a turn in it can't be kept.
  const QRectF target = p_target.boundingRect();
  if (target.width() <= 0 || target.height() <= 0)
    return false;
  p_command->addStampSimple(id, oldDate, old, ZuPDFGeometry::fsRectOf(target));
  return true;
}

bool ZuPDFCommentStampInteractable::addMove(ZuPDFAnnotationsTransformUndoRedoCmd* p_command,
                                            double p_dx,
                                            double p_dy) const {
  if (!isMovable())
    return false;
  return addTransform(p_command, stampQuad(nullptr).translated(p_dx, p_dy));
}

void ZuPDFCommentStampInteractable::gripDragFinished(ZuPDFDocumentSingleView*,
                                                     int p_grip,
                                                     Qt::KeyboardModifiers) {
  if (!documentView() || p_grip < 0 || grips().size() < 11) {
    reloadHandles();
    return;
  }
  const QPolygonF target(
      {grips()[0].position, grips()[2].position, grips()[4].position, grips()[6].position});
  auto* command =
      new ZuPDFAnnotationsTransformUndoRedoCmd(pageIndex(), QDateTime::currentDateTime());
  // Nothing has changed yet at this point: addTransform only records. A refused or empty command
  // is dropped and the handles jump back to the annotation.
  if (!addTransform(command, target) || command->recordCount() == 0) {
    delete command;
    reloadHandles();
    return;
  }
  ZuUndoRedoContext context = ZuPDFEditRecording::context(documentView());
  // The command itself makes the change, so the first run and a later redo take the same path.
  // With recording off the change stays and only the command is deleted.
  command->redo(context);
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(documentView(), command);
  else
    delete command;
  reloadHandles();
}
