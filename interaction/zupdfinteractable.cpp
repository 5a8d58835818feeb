#include "interaction/zupdfinteractable.h"

#include "interaction/zupdfacroformfieldinteractable.h"
#include "model/zupdfacroformfieldidmarking.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>

#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"
#include "commands/undocmds/zupdfcommentpopupundoredocmds.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace S = ZuPDFViewCoordSpace;

// ---- ZuPDFInteractable ----

ZuPDFInteractable::ZuPDFInteractable(ZuPDFDocumentView* p_view, int p_pageIndex)
    : m_view(p_view), m_pageIndex(p_pageIndex) {}

ZuPDFInteractable::~ZuPDFInteractable() = default;

FPDF_DOCUMENT ZuPDFInteractable::pdfDocument() const {
  ZuPDFDocument* document = m_view ? m_view->pdfDocument() : nullptr;
  return document ? document->handle() : nullptr;
}

void ZuPDFInteractable::setInteractionState(int p_state, const QVariant& p_info) {
  if (p_state == m_state)
    return;
  const int old = m_state;
  m_state = p_state;
  interactionStateChanged(old, p_state, p_info);
}

void ZuPDFInteractable::setRequiredCursor(const ZuCursor& p_cursor) {
  if (p_cursor == m_requiredCursor)
    return;
  m_requiredCursor = p_cursor;
  emit sRequiredCursorChanged(p_cursor);
}

bool ZuPDFInteractable::isSame(const ZuPDFInteractable* p_a, const ZuPDFInteractable* p_b) {
  if (!p_a && !p_b)
    return true;
  if (!p_a)
    return p_b->isSameObject(nullptr);
  return p_a->isSameObject(p_b);
}

QVector<QPointF> ZuPDFInteractable::boxGripPoints(const QPointF& p, const QPointF& r,
                                                  const QPointF& d, double w, double h) {
  return {p,
          p + d * (h / 2),
          p + d * h,
          p + d * h + r * (w / 2),
          p + d * h + r * w,
          p + r * w + d * (h / 2),
          p + r * w,
          p + r * (w / 2),
          p + r * (w / 2) - d * 10,
          p + r * (w / 2),
          p};
}

int ZuPDFInteractable::oppositeResizeGrip(int p_grip) {
  if (p_grip == -1)
    return -1;
  return ((p_grip + 4) % 8 + 8) % 8;
}

int ZuPDFInteractable::oppositeResizeGripExtended(int p_grip) {
  if (p_grip == 8 || p_grip == -1)
    return -1;
  if (p_grip == 9)
    p_grip = 7;
  else if (p_grip == 10)
    p_grip = 0;
  return ((p_grip + 4) % 8 + 8) % 8;
}

void ZuPDFInteractable::setBoxGripPositions(const QVector<QPointF>& p_points, bool p_withAttributes) {
  while (m_grips.size() < 11)
    m_grips.append(ZuPDFInteractableHandle());
  static const Qt::CursorShape shapes[8] = {Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                            Qt::SizeBDiagCursor, Qt::SizeVerCursor,
                                            Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                            Qt::SizeBDiagCursor, Qt::SizeVerCursor};
  for (int i = 0; i < 11 && i < p_points.size(); ++i) {
    ZuPDFInteractableHandle& grip = m_grips[i];
    grip.position = p_points[i];
    if (!p_withAttributes)
      continue;
    grip.index = i;
    grip.connection = i < 8 ? 3 : 0;
    grip.visible = grip.active = i < 8;
    if (i < 8)
      grip.cursor = ZuCursor::shaped(shapes[i]);
    grip.staysOnPage = true;
  }
}

QPointF ZuPDFInteractable::gripWidgetPosition(ZuPDFDocumentSingleView* p_view,
                                              const QPointF& p_position) const {
  int page = m_pageIndex;
  return p_view->mapPoint(p_position, S::PdfPage, S::Widget, &page);
}

int ZuPDFInteractable::gripAt(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint) {
  for (int i = 0; i < m_grips.size(); ++i) {
    ZuPDFInteractableHandle& grip = m_grips[i];
    if (!grip.active)
      continue;
    grip.viewPosition = gripWidgetPosition(p_view, grip.position);
    const double half = grip.hitSize / 2;
    if (QRectF(grip.viewPosition - QPointF(half, half), QSizeF(grip.hitSize, grip.hitSize))
            .contains(p_widgetPoint))
      return i;
  }
  return -1;
}

void ZuPDFInteractable::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) {
  if (!p_view || !p_isManagerView)
    return;
  const QColor line = m_state == 1 ? QColor(48, 96, 255) : QColor(68, 68, 68);
  const QColor fill = m_state == 1 ? QColor(48, 96, 255) : QColor(221, 221, 221);
  p_painter->save();
  const QPen saved = p_painter->pen();
  if (m_frame) {
    QPen pen = saved;
    if (m_frameStyle == 0) {
      pen.setBrush(QBrush(Qt::gray));
      pen.setDashPattern({1, 1});
    } else {
      pen = QPen(line);
    }
    p_painter->setPen(pen);
    p_painter->setBrush(Qt::NoBrush);
    const QRectF frame = bounds().translated(m_offset);
    if (!frame.isNull() && !frame.isEmpty())
      p_painter->drawRect(QRectF(gripWidgetPosition(p_view, frame.topLeft()),
                                 gripWidgetPosition(p_view, frame.bottomRight()))
                              .normalized());
  }
  QPen pen = saved;
  pen.setColor(line);
  pen.setStyle(Qt::SolidLine);
  p_painter->setPen(pen);
  for (ZuPDFInteractableHandle& grip : m_grips)
    grip.viewPosition = gripWidgetPosition(p_view, grip.position + m_offset);
  if (m_outline) {
    for (int i = 0; i + 1 < m_grips.size(); ++i)
      if ((m_grips[i].connection & 2) && (m_grips[i + 1].connection & 1))
        p_painter->drawLine(m_grips[i].viewPosition, m_grips[i + 1].viewPosition);
    if (m_closedOutline && m_grips.size() >= 2 && (m_grips.last().connection & 2) &&
        (m_grips.first().connection & 1))
      p_painter->drawLine(m_grips.last().viewPosition, m_grips.first().viewPosition);
  }
  p_painter->setBrush(fill);
  for (const ZuPDFInteractableHandle& grip : m_grips) {
    if (!grip.visible)
      continue;
    const double half = grip.paintSize / 2;
    const QRectF r(grip.viewPosition - QPointF(half, half), QSizeF(grip.paintSize, grip.paintSize));
    if (grip.shape)
      p_painter->drawEllipse(r);
    else
      p_painter->drawRect(r);
  }
  p_painter->restore();
}

void ZuPDFInteractable::mousePressEvent(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event,
                                        bool p_isManagerView) {
  if (!p_view || !p_event || !p_isManagerView || p_event->button() != Qt::LeftButton ||
      m_grips.isEmpty() || m_gripGrabbed || m_moveDragging)
    return;
  const int grip = gripAt(p_view, p_event->localPos());
  if (grip < 0)
    return;
  m_gripGrabbed = true;
  m_activeGrip = grip;
  m_gripStart = m_grips[grip].position;
  gripDragStarted(p_view, grip, p_event->modifiers());
  p_event->accept();
}

void ZuPDFInteractable::mouseMoveEvent(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event,
                                       bool p_isManagerView) {
  if (!p_view || !p_event || !p_isManagerView)
    return;
  if (p_event->buttons() == Qt::NoButton && !m_gripGrabbed && !m_moveDragging) {
    const int grip = gripAt(p_view, p_event->localPos());
    if (grip >= 0) {
      setRequiredCursor(m_grips[grip].cursor);
      p_event->accept();
    } else {
      setRequiredCursor(ZuCursor());
    }
    return;
  }
  if ((p_event->buttons() & Qt::LeftButton) && m_gripGrabbed && !m_moveDragging &&
      m_activeGrip >= 0 && m_activeGrip < m_grips.size()) {
    int page = m_pageIndex;
    QPointF norm = p_view->mapPoint(p_event->localPos(), S::Widget, S::PageNormYUp, &page);
    ZuPDFInteractableHandle& grip = m_grips[m_activeGrip];
    if (grip.staysOnPage) {
      norm.setX(qBound(0.0, norm.x(), 1.0));
      norm.setY(qBound(0.0, norm.y(), 1.0));
    }
    const QPointF before = grip.position;
    grip.position = p_view->mapPoint(norm, S::PageNormYUp, S::PdfPage, &page);
    gripDragMoved(p_view, m_activeGrip, m_gripStart, before, p_event->modifiers());
    p_view->updateView(false, false);
    p_event->accept();
  }
}

void ZuPDFInteractable::mouseReleaseEvent(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event,
                                          bool p_isManagerView) {
  if (!p_view || !p_event || !p_isManagerView || p_event->button() != Qt::LeftButton ||
      !m_gripGrabbed || m_moveDragging)
    return;
  const int grip = m_activeGrip;
  m_gripGrabbed = false;
  m_activeGrip = -1;
  gripDragFinished(p_view, grip, p_event->modifiers());
  p_view->updateView(true, false);
  p_event->accept();
}

void ZuPDFInteractable::prepareMoveDrag(ZuPDFDocumentSingleView*, const QPointF&) {
  if (isMovable())
    m_offset = QPointF();
}

void ZuPDFInteractable::beginMoveDrag(ZuPDFDocumentSingleView*, const QPointF&) {
  if (isMovable())
    m_moveDragging = true;
}

void ZuPDFInteractable::moveDragTo(ZuPDFDocumentSingleView*, const QPointF& p_point, const QPointF& p_start) {
  if (isMovable())
    m_offset = p_point - p_start;
}

void ZuPDFInteractable::endMoveDrag(ZuPDFDocumentSingleView*, const QPointF&, const QPointF&) {
  if (!isMovable())
    return;
  m_moveDragging = false;
  m_offset = QPointF();
}

// ---- ZuPDFCommentInteractable ----

namespace {

QRectF toRect(const FS_RECTF& p_rect) {
  return QRectF(QPointF(p_rect.left, p_rect.top), QPointF(p_rect.right, p_rect.bottom));
}

FS_RECTF moved(const FS_RECTF& p_rect, double p_dx, double p_dy) {
  return FS_RECTF{float(p_rect.left + p_dx), float(p_rect.top + p_dy), float(p_rect.right + p_dx),
                  float(p_rect.bottom + p_dy)};
}

}  // namespace

ZuPDFCommentInteractable::ZuPDFCommentInteractable(ZuPDFDocumentView* p_view,
                                                   FPDF_ZU_ANNOTATION p_annotation,
                                                   int p_pageIndex)
    : ZuPDFInteractable(p_view, p_pageIndex),
      m_annotation(p_annotation),
      m_subtype(p_annotation ? FPDFAnnotDict_GetSubtype(p_annotation) : FPDF_ANNOT_UNKNOWN) {
  reloadHandles();
}

bool ZuPDFCommentInteractable::isCommentSubtype(int p_subtype) {
  switch (p_subtype) {
    case FPDF_ANNOT_TEXT:
    case FPDF_ANNOT_LINE:
    case FPDF_ANNOT_SQUARE:
    case FPDF_ANNOT_CIRCLE:
    case FPDF_ANNOT_POLYGON:
    case FPDF_ANNOT_POLYLINE:
    case FPDF_ANNOT_INK:
    case FPDF_ANNOT_STAMP:
    case FPDF_ANNOT_HIGHLIGHT:
    case FPDF_ANNOT_UNDERLINE:
    case FPDF_ANNOT_SQUIGGLY:
    case FPDF_ANNOT_STRIKEOUT:
      return true;
    default:
      return false;
  }
}

bool ZuPDFCommentInteractable::isMovable() const {
  return !FPDFAnnot_IsTextMarkupSubtype(m_subtype);
}

bool ZuPDFCommentInteractable::keepsInsidePage() const {
  return m_subtype == FPDF_ANNOT_TEXT;
}

QRectF ZuPDFCommentInteractable::bounds() const {
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  FS_RECTF rect{};
  if (!m_annotation || !FPDFAnnotDict_GetRect(m_annotation, &rect))
    return QRectF();
  return toRect(rect).normalized();
}

bool ZuPDFCommentInteractable::isSameObject(const ZuPDFInteractable* p_other) const {
  auto* other = qobject_cast<const ZuPDFCommentInteractable*>(p_other);
  return other && other->m_annotation == m_annotation && other->pageIndex() == pageIndex();
}

ZuReportEntity* ZuPDFCommentInteractable::reportEntity() const {
  return new ZuFPDFZuAnnotationReportEntity(m_annotation, pageIndex());
}

int ZuPDFCommentInteractable::annotationId() const {
  FPDF_DOCUMENT document = pdfDocument();
  if (!document || !m_annotation)
    return -1;
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(m_subtype);
  if (!marking.assignId(document, pageIndex(), m_annotation, false, -1))
    return -1;
  return marking.idOf(m_annotation);
}

void ZuPDFCommentInteractable::reloadHandles() {
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  QList<ZuPDFInteractableHandle>& grips = gripList();
  grips.clear();
  if (!m_annotation)
    return;
  const QRectF box = bounds();
  setOutline(true, false);
  setFrame(true, 0);
  if (m_subtype == FPDF_ANNOT_LINE) {
    FS_POINTF start{}, end{};
    FPDFAnnotDict_GetLine(m_annotation, &start, &end);
    for (const FS_POINTF& p : {start, end}) {
      ZuPDFInteractableHandle grip(QPointF(p.x, p.y), ZuCursor::shaped(Qt::SizeAllCursor),
                                   grips.size());
      grip.shape = 1;
      grip.staysOnPage = true;
      grips.append(grip);
    }
    setFrame(false, 0);
  } else if (m_subtype == FPDF_ANNOT_POLYGON || m_subtype == FPDF_ANNOT_POLYLINE) {
    const int count = FPDFAnnotDict_GetVertexCount(m_annotation);
    for (int i = 0; i < count; ++i) {
      FS_POINTF p{};
      FPDFAnnotDict_GetVertex(m_annotation, i, &p);
      ZuPDFInteractableHandle grip(QPointF(p.x, p.y), ZuCursor::shaped(Qt::SizeAllCursor), i);
      grip.staysOnPage = true;
      grips.append(grip);
    }
    setOutline(true, m_subtype == FPDF_ANNOT_POLYGON);
  } else if (m_subtype == FPDF_ANNOT_SQUARE || m_subtype == FPDF_ANNOT_CIRCLE ||
             m_subtype == FPDF_ANNOT_STAMP || m_subtype == FPDF_ANNOT_INK) {
    setBoxGripPositions(boxGripPoints(box.bottomLeft(), QPointF(1, 0), QPointF(0, -1),
                                      box.width(), box.height()),
                        true);
    // Inks and stamps show their box; only the shapes are resized by their grips.
    if (m_subtype == FPDF_ANNOT_INK || m_subtype == FPDF_ANNOT_STAMP)
      for (ZuPDFInteractableHandle& grip : grips)
        grip.active = false;
  } else {
    setOutline(false, false);
  }
}

bool ZuPDFCommentInteractable::addMove(ZuPDFAnnotationsTransformUndoRedoCmd* p_command,
                                       double p_dx, double p_dy) const {
  FPDF_DOCUMENT document = pdfDocument();
  if (!document || !m_annotation || !isMovable())
    return false;
  const int id = annotationId();
  if (id < 0)
    return false;
  const QDateTime oldDate = ZuPDFAnnotationHelper::modificationDate(m_annotation, QDateTime());
  const FS_POINTF offset{float(p_dx), float(p_dy)};
  FS_RECTF rect{};
  FPDFAnnotDict_GetRect(m_annotation, &rect);
  switch (m_subtype) {
    case FPDF_ANNOT_INK: {
      QVector<ZuPDFAnnotationsTransformUndoRedoCmd::Points> strokes;
      for (int i = 0; i < FPDFAnnotDict_GetInkStrokeCount(m_annotation); ++i) {
        ZuPDFAnnotationsTransformUndoRedoCmd::Points stroke(
            FPDFAnnotDict_GetInkStrokePointCount(m_annotation, i));
        FPDFAnnotDict_GetInkStrokePoints(m_annotation, i, stroke.data());
        strokes.append(stroke);
      }
      p_command->addInk(id, oldDate, strokes, offset);
      return true;
    }
    case FPDF_ANNOT_LINE: {
      FS_POINTF start{}, end{};
      FPDFAnnotDict_GetLine(m_annotation, &start, &end);
      p_command->addLine(id, oldDate, start, end,
                         FS_POINTF{float(start.x + p_dx), float(start.y + p_dy)},
                         FS_POINTF{float(end.x + p_dx), float(end.y + p_dy)});
      return true;
    }
    case FPDF_ANNOT_POLYGON:
    case FPDF_ANNOT_POLYLINE: {
      ZuPDFAnnotationsTransformUndoRedoCmd::Points vertices(FPDFAnnotDict_GetVertexCount(m_annotation));
      for (int i = 0; i < vertices.size(); ++i)
        FPDFAnnotDict_GetVertex(m_annotation, i, &vertices[i]);
      p_command->addPolyAllVertices(id, m_subtype == FPDF_ANNOT_POLYGON, oldDate, vertices, offset);
      return true;
    }
    case FPDF_ANNOT_SQUARE:
    case FPDF_ANNOT_CIRCLE:
      p_command->addSquareEllipse(id, m_subtype == FPDF_ANNOT_SQUARE, oldDate, rect,
                                  moved(rect, p_dx, p_dy));
      return true;
    case FPDF_ANNOT_TEXT:
      p_command->addTextNote(id, oldDate, rect, moved(rect, p_dx, p_dy));
      return true;
    case FPDF_ANNOT_STAMP:
      p_command->addStampSimple(id, oldDate, rect, moved(rect, p_dx, p_dy));
      return true;
    default:
      return false;
  }
}

void ZuPDFCommentInteractable::endMoveDrag(ZuPDFDocumentSingleView* p_view, const QPointF& p_point,
                                           const QPointF& p_start) {
  // The interaction manager records the moves of the whole selection in one command; a
  // move drag of this object alone goes the same way.
  ZuPDFInteractable::endMoveDrag(p_view, p_point, p_start);
}

void ZuPDFCommentInteractable::gripDragMoved(ZuPDFDocumentSingleView*, int p_grip, const QPointF&,
                                             const QPointF&, Qt::KeyboardModifiers) {
  if (m_subtype != FPDF_ANNOT_SQUARE && m_subtype != FPDF_ANNOT_CIRCLE)
    return;
  QList<ZuPDFInteractableHandle>& grips = gripList();
  if (p_grip < 0 || p_grip > 7 || grips.size() < 11)
    return;
  // The box follows the dragged grip; the opposite side stays.
  const QRectF box = bounds();
  double left = box.left(), right = box.right(), bottom = box.top(), top = box.bottom();
  const QPointF m = grips[p_grip].position;
  if (p_grip <= 2)
    left = m.x();
  if (p_grip >= 4 && p_grip <= 6)
    right = m.x();
  if (p_grip == 0 || p_grip == 6 || p_grip == 7)
    top = m.y();
  if (p_grip >= 2 && p_grip <= 4)
    bottom = m.y();
  const QRectF r = QRectF(QPointF(left, bottom), QPointF(right, top)).normalized();
  setBoxGripPositions(boxGripPoints(r.bottomLeft(), QPointF(1, 0), QPointF(0, -1), r.width(), r.height()), false);
}

void ZuPDFCommentInteractable::gripDragFinished(ZuPDFDocumentSingleView*, int p_grip,
                                                Qt::KeyboardModifiers) {
  FPDF_DOCUMENT document = pdfDocument();
  if (!document || p_grip < 0 || p_grip >= grips().size())
    return;
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  const int id = annotationId();
  if (id < 0) {
    reloadHandles();
    return;
  }
  const QDateTime oldDate = ZuPDFAnnotationHelper::modificationDate(m_annotation, QDateTime());
  auto* command = new ZuPDFAnnotationsTransformUndoRedoCmd(pageIndex(), QDateTime::currentDateTime());
  const QPointF p = grips()[p_grip].position;
  if (m_subtype == FPDF_ANNOT_LINE) {
    FS_POINTF start{}, end{};
    FPDFAnnotDict_GetLine(m_annotation, &start, &end);
    const FS_POINTF moved{float(p.x()), float(p.y())};
    command->addLine(id, oldDate, start, end, p_grip == 0 ? moved : start, p_grip == 1 ? moved : end);
  } else if (m_subtype == FPDF_ANNOT_POLYGON || m_subtype == FPDF_ANNOT_POLYLINE) {
    FS_POINTF old{};
    FPDFAnnotDict_GetVertex(m_annotation, p_grip, &old);
    command->addPolySingleVertex(id, m_subtype == FPDF_ANNOT_POLYGON, oldDate, p_grip, old,
                                 FS_POINTF{float(p.x()), float(p.y())});
  } else if (m_subtype == FPDF_ANNOT_SQUARE || m_subtype == FPDF_ANNOT_CIRCLE) {
    FS_RECTF rect{};
    FPDFAnnotDict_GetRect(m_annotation, &rect);
    double left = p.x(), right = p.x(), bottom = p.y(), top = p.y();
    for (int i = 0; i < 8; ++i) {
      const QPointF g = grips()[i].position;
      left = qMin(left, g.x());
      right = qMax(right, g.x());
      bottom = qMin(bottom, g.y());
      top = qMax(top, g.y());
    }
    const QRectF n(QPointF(left, bottom), QPointF(right, top));
    const FS_RECTF to{float(n.left()), float(n.bottom()), float(n.right()), float(n.top())};
    command->addSquareEllipse(id, m_subtype == FPDF_ANNOT_SQUARE, oldDate, rect, to);
  }
  if (command->recordCount() == 0) {
    delete command;
    reloadHandles();
    return;
  }
  QVariantHash context = ZuPDFEditRecording::context(documentView());
  command->redo(context);
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(documentView(), command);
  else
    delete command;
  reloadHandles();
}

void ZuPDFCommentInteractable::keyPressEvent(ZuPDFDocumentSingleView*, QKeyEvent*, bool) {}

void ZuPDFCommentInteractable::mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view,
                                                     QMouseEvent* p_event, bool p_isManagerView) {
  if (!p_view || !p_isManagerView || p_event->button() != Qt::LeftButton || interactionState() != 1)
    return;
  FPDF_DOCUMENT document = pdfDocument();
  if (!document)
    return;
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  FPDF_ZU_ANNOTATION popup = ZuPDFAnnotationHelper::popupOfAnnotation(document, pageIndex(), m_annotation);
  if (!popup || FPDFAnnotDict_GetPopupOpen(popup))
    return;
  const QDateTime oldDate = ZuPDFAnnotationHelper::modificationDate(m_annotation, QDateTime());
  const QDateTime now = QDateTime::currentDateTime();
  FPDFAnnotDict_SetPopupOpen(popup, true);
  ZuPDFAnnotationHelper::setModificationDate(m_annotation, now);
  const int id = annotationId();
  if (id >= 0 && ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(documentView(), new ZuPDFCommentPopupOpenCloseUndoRedoCmd(
        pageIndex(), id, m_subtype, oldDate, now, false, true));
  ZuPDFEditRecording::report(documentView(), ZuChangeReportOrigin::Interaction, -1,
                             ZuReportChangeChanged, pageIndex(), {m_annotation, popup});
  p_view->updateView(false, false);
  p_event->accept();
}

// ---- Factory ----

QSharedPointer<ZuPDFInteractable> ZuPDFInteractableFactory::forAnnotation(FPDF_ZU_ANNOTATION p_annotation,
                                                                          int p_pageIndex) const {
  if (!p_annotation || p_pageIndex < 0)
    return {};
  int subtype;
  {
    QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
    subtype = FPDFAnnotDict_GetSubtype(p_annotation);
  }
  if (subtype == FPDF_ANNOT_WIDGET)
    return forWidget(ZuPDFAcroformFieldIdMarking::toWidget(p_annotation), p_pageIndex);
  if (!ZuPDFCommentInteractable::isCommentSubtype(subtype))
    return {};
  return QSharedPointer<ZuPDFInteractable>(new ZuPDFCommentInteractable(m_view, p_annotation, p_pageIndex),
                                           &QObject::deleteLater);
}

QSharedPointer<ZuPDFInteractable> ZuPDFInteractableFactory::forReportEntity(const ZuReportEntity* p_entity) const {
  if (auto* field = dynamic_cast<const ZuFPDFZuAcroFormFieldReportEntity*>(p_entity))
    return forWidget(static_cast<FPDF_ZU_ACROFORM_FIELD>(field->widget()), field->pageIndex());
  auto* annotation = dynamic_cast<const ZuFPDFZuAnnotationReportEntity*>(p_entity);
  if (!annotation)
    return {};
  return forAnnotation(static_cast<FPDF_ZU_ANNOTATION>(annotation->annotation()), annotation->pageIndex());
}

QSharedPointer<ZuPDFInteractable> ZuPDFInteractableFactory::forWidget(FPDF_ZU_ACROFORM_FIELD p_widget,
                                                                      int p_pageIndex) const {
  if (!p_widget || p_pageIndex < 0)
    return {};
  return QSharedPointer<ZuPDFInteractable>(new ZuPDFAcroFormFieldInteractable(m_view, p_widget, p_pageIndex),
                                           &QObject::deleteLater);
}
