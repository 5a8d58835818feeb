/*
 * Gives objects on a PDF page their grips, their painting and their mouse handling, and builds the
 * right handler for an annotation, form widget, text box or image. The base class turns mouse
 * events into two separate drags: a grip drag, which it runs itself through start, moved and
 * finished hooks, and a move drag, which is driven from outside and only shifts a painted offset.
 * The comment class fills those hooks: geometry is previewed in its grips and a pending box, and
 * reaches the annotation through an undo command when the drag ends. The factory chooses by
 * subtype or report entity, after asking functions that other code has registered in process-wide
 * slots.
 */
#include "interaction/zupdfinteractable.h"

#include <QMap>
#include "interaction/zupdfacroformfieldinteractable.h"
#include "model/zupdfacroformfieldidmarking.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"
#include "commands/undocmds/zupdfcommentpopupundoredocmds.h"
#include "interaction/zupdfcommentpopup.h"
#include "interaction/zupdfgeometry.h"
#include "interaction/zupdfimageinteractable.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdflinkinteractable.h"
#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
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

// Setting the state it already has is silent, and the info passed along is dropped. The new value
// is stored before the hook runs, so code called from the hook already reads the new state.
void ZuPDFInteractable::setInteractionState(int p_state, const QVariant& p_info) {
  if (p_state == m_state)
    return;
  const int old = m_state;
  m_state = p_state;
  interactionStateChanged(old, p_state, p_info);
}

// Hovering calls this on every mouse move, so an equal cursor is filtered out and the signal fires
// only on a real change.
void ZuPDFInteractable::setRequiredCursor(const ZuCursor& p_cursor) {
  if (p_cursor == m_requiredCursor)
    return;
  m_requiredCursor = p_cursor;
  emit sRequiredCursorChanged(p_cursor);
}

// Handles null on both sides: two nulls are the same. With only the first null, the second object
// is asked about null instead, since there is nothing to call the method on.
bool ZuPDFInteractable::isSame(const ZuPDFInteractable* p_a, const ZuPDFInteractable* p_b) {
  if (!p_a && !p_b)
    return true;
  if (!p_a)
    return p_b->isSameObject(nullptr);
  return p_a->isSameObject(p_b);
}

// Lays out eleven points around a box from corner p, with r along the width and d along the
// height. With p = (100, 200), r = (1, 0), d = (0, -1), w = 50 and h = 20, grip 0 is (100, 200), 2
// is (100, 180), 4 is (150, 180) and 6 is (150, 200); odd indices up to 7 are edge middles. Grip 8
// stands 10 units outside the edge of grip 7, at (125, 210), while 9 and 10 repeat 7 and 0. Other
// methods depend on this numbering.
QVector<QPointF> ZuPDFInteractable::boxGripPoints(const QPointF& p,
                                                  const QPointF& r,
                                                  const QPointF& d,
                                                  double w,
                                                  double h) {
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

// Opposite grips lie four steps apart in the ring of eight: 1 gives 5 and 6 gives 2. The added 8
// keeps the result in 0 to 7 even if the remainder is negative; -1 stands for no grip and passes
// through.
int ZuPDFInteractable::oppositeResizeGrip(int p_grip) {
  if (p_grip == -1)
    return -1;
  return ((p_grip + 4) % 8 + 8) % 8;
}

// As above for the full set of eleven: 9 and 10 are first folded onto the grips they coincide
// with, so 9 gives 3 and 10 gives 4. Grip 8 has no counterpart and gives -1.
int ZuPDFInteractable::oppositeResizeGripExtended(int p_grip) {
  if (p_grip == 8 || p_grip == -1)
    return -1;
  if (p_grip == 9)
    p_grip = 7;
  else if (p_grip == 10)
    p_grip = 0;
  return ((p_grip + 4) % 8 + 8) % 8;
}

// Without attributes only the positions change, so flags set by an earlier call, such as an
// inactive state, survive a drag. Call it once with attributes after the grip list has been
// cleared; otherwise the new entries keep their default flags.
void ZuPDFInteractable::setBoxGripPositions(const QVector<QPointF>& p_points,
                                            bool p_withAttributes) {
  while (m_grips.size() < 11)
    m_grips.append(ZuPDFInteractableHandle());
  // The shapes repeat after four entries because opposite grips resize along the same line.
  static const Qt::CursorShape shapes[8] = {
      Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
      Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor};
  for (int i = 0; i < 11 && i < p_points.size(); ++i) {
    ZuPDFInteractableHandle& grip = m_grips[i];
    grip.position = p_points[i];
    if (!p_withAttributes)
      continue;
    grip.index = i;
    // Bit 2 lets the outline leave a grip towards the next one and bit 1 lets it arrive from the
    // one before, so 3 joins grips 0 to 7 in a chain. Grips 8 to 10 have 0 and end it; they are
    // also hidden and inactive.
    grip.connection = i < 8 ? 3 : 0;
    grip.visible = grip.active = i < 8;
    if (i < 8)
      grip.cursor = ZuCursor::shaped(shapes[i]);
    grip.staysOnPage = true;
  }
}

QPointF ZuPDFInteractable::gripWidgetPosition(ZuPDFDocumentSingleView* p_view,
                                              const QPointF& p_position) const {
  // The mapping takes the page by pointer, so it gets a local copy and the stored page index can't
  // change.
  int page = m_pageIndex;
  return p_view->mapPoint(p_position, S::PdfPage, S::Widget, &page);
}

// Tests in widget coordinates, so the sensitive square keeps its size on screen at every zoom. The
// first match wins, which means that of overlapping grips the one with the lowest index is
// grabbed. Inactive grips are skipped even when they are painted. Returns -1 when nothing is hit.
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

// Paints the frame, then the outline, then the grips on top. The move offset is added while
// painting only, so during a move drag the object appears at its new place although the stored
// positions are unchanged.
void ZuPDFInteractable::paint(ZuPDFDocumentSingleView* p_view,
                              QPainter* p_painter,
                              bool p_isManagerView) {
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
  // All view positions must be fresh before the outline is drawn, because each segment joins two
  // neighbouring grips.
  for (ZuPDFInteractableHandle& grip : m_grips)
    grip.viewPosition = gripWidgetPosition(p_view, grip.position + m_offset);
  if (m_outline) {
    for (int i = 0; i + 1 < m_grips.size(); ++i)
      if ((m_grips[i].connection & 2) && (m_grips[i + 1].connection & 1))
        p_painter->drawLine(m_grips[i].viewPosition, m_grips[i + 1].viewPosition);
    // The closing segment follows the same bit rule, from the last grip back to the first. A
    // polygon asks for it; a polyline stays open.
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

// Starts a grip drag and accepts the event only when a grip was hit. A press during a running grip
// or move drag is ignored, so the two kinds never overlap.
void ZuPDFInteractable::mousePressEvent(ZuPDFDocumentSingleView* p_view,
                                        QMouseEvent* p_event,
                                        bool p_isManagerView) {
  if (!p_view || !p_event || !p_isManagerView || p_event->button() != Qt::LeftButton ||
      m_grips.isEmpty() || m_gripGrabbed || m_moveDragging)
    return;
  const int grip = gripAt(p_view, p_event->localPos());
  if (grip < 0)
    return;
  m_gripGrabbed = true;
  m_activeGrip = grip;
  // Kept in page coordinates for the whole drag; the moved hook gets it each time as the fixed
  // starting point.
  m_gripStart = m_grips[grip].position;
  gripDragStarted(p_view, grip, p_event->modifiers());
  p_event->accept();
}

void ZuPDFInteractable::mouseMoveEvent(ZuPDFDocumentSingleView* p_view,
                                       QMouseEvent* p_event,
                                       bool p_isManagerView) {
  if (!p_view || !p_event || !p_isManagerView)
    return;
  // With no button down and no drag running, moving only updates the cursor. Leaving the grips
  // sets a default cursor again, or the resize shape would stick.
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
    // Clamping happens in normalised page coordinates, where the page spans 0 to 1 on both axes
    // whatever its size: an x of 1.2 becomes 1.0, the page edge.
    if (grip.staysOnPage) {
      norm.setX(qBound(0.0, norm.x(), 1.0));
      norm.setY(qBound(0.0, norm.y(), 1.0));
    }
    const QPointF before = grip.position;
    // The grip is moved before the hook is called, so that a subclass can read the new position
    // and correct it, as the comment class does for snapped line ends. The page index from the
    // first mapping is reused, which keeps both conversions on one page.
    grip.position = p_view->mapPoint(norm, S::PageNormYUp, S::PdfPage, &page);
    gripDragMoved(p_view, m_activeGrip, m_gripStart, before, p_event->modifiers());
    p_view->updateView(false, false);
    p_event->accept();
  }
}

// The grab is cleared before the finishing hook runs, so the hook sees no drag in progress; the
// grip index is therefore saved first.
void ZuPDFInteractable::mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                          QMouseEvent* p_event,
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

// The offset is the whole distance from the start of the drag, not a step since the last call, so
// skipped or repeated calls don't add up to an error.
void ZuPDFInteractable::moveDragTo(ZuPDFDocumentSingleView*,
                                   const QPointF& p_point,
                                   const QPointF& p_start) {
  if (isMovable())
    m_offset = p_point - p_start;
}

// Only drops the preview. Nothing is written here, so whoever records the move must do so
// separately, through addMove().
void ZuPDFInteractable::endMoveDrag(ZuPDFDocumentSingleView*, const QPointF&, const QPointF&) {
  if (!isMovable())
    return;
  m_moveDragging = false;
  m_offset = QPointF();
}

// ---- ZuPDFCommentInteractable ----

namespace {

// The fields are in the order left, top, right, bottom. The sum is made in double and narrowed
// once: with left 10, top 50 and an offset of (5, -3), the result has left 15 and top 47.
FS_RECTF moved(const FS_RECTF& p_rect, double p_dx, double p_dy) {
  return FS_RECTF{float(p_rect.left + p_dx), float(p_rect.top + p_dy), float(p_rect.right + p_dx),
                  float(p_rect.bottom + p_dy)};
}

}  // namespace

// The subtype is read once and used from then on in place of the annotation's own entry. The grips
// are built here too; since this runs during construction, an override in a subclass isn't reached
// and such a class has to rebuild its grips itself.
ZuPDFCommentInteractable::ZuPDFCommentInteractable(ZuPDFDocumentView* p_view,
                                                   FPDF_ZU_ANNOTATION p_annotation,
                                                   int p_pageIndex)
    : ZuPDFInteractable(p_view, p_pageIndex),
      m_annotation(p_annotation),
      m_subtype(p_annotation ? FPDFAnnotDict_GetSubtype(p_annotation) : FPDF_ANNOT_UNKNOWN) {
  reloadHandles();
}

// Decides which annotations the factory turns into comments. A subtype not listed here, other than
// links and widgets, gets no interactable at all.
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

// Text markup stays with the text it marks. The move methods and addMove() ask this first, so for
// such a comment they do nothing.
bool ZuPDFCommentInteractable::isMovable() const {
  return !FPDFAnnot_IsTextMarkupSubtype(m_subtype);
}

bool ZuPDFCommentInteractable::keepsInsidePage() const {
  return m_subtype == FPDF_ANNOT_TEXT;
}

// Reads the rectangle from the annotation on every call, so it shows the stored state and not a
// running drag. PDF y grows upwards, so top() of the result is the lower edge on the page and
// bottom() the upper one. A missing annotation or rectangle gives a null rectangle, for which no
// frame is painted.
QRectF ZuPDFCommentInteractable::bounds() const {
  const ZuEngineLock lock;
  FS_RECTF rect{};
  if (!m_annotation || !FPDFAnnotDict_GetRect(m_annotation, &rect))
    return QRectF();
  return ZuPDFGeometry::rectOf(rect);
}

bool ZuPDFCommentInteractable::isSameObject(const ZuPDFInteractable* p_other) const {
  auto* other = qobject_cast<const ZuPDFCommentInteractable*>(p_other);
  return other && other->m_annotation == m_annotation && other->pageIndex() == pageIndex();
}

ZuReportEntity* ZuPDFCommentInteractable::reportEntity() const {
  return new ZuFPDFZuAnnotationReportEntity(m_annotation, pageIndex());
}

// The undo commands refer to an annotation by this number and not by its handle. The marking is
// asked to assign an id before it is read back, so a call may mark the document although the
// method is const. Callers must handle -1: moves and resizes are then given up.
int ZuPDFCommentInteractable::annotationId() const {
  FPDF_DOCUMENT document = pdfDocument();
  if (!document || !m_annotation)
    return -1;
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(m_subtype);
  if (!marking.assignId(document, pageIndex(), m_annotation, false, -1))
    return -1;
  return marking.idOf(m_annotation);
}

// Rebuilds the grips from the stored annotation and thereby discards whatever a drag left in them.
// It takes the engine lock and calls bounds(), which takes it again, so the lock has to nest on
// one thread.
void ZuPDFCommentInteractable::reloadHandles() {
  const ZuEngineLock lock;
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
    // The order matters: grip 0 is the line's start and grip 1 its end, and the drag methods rely
    // on that.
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
      // The grip index equals the vertex index, so a finished drag can name the vertex to change
      // directly.
      ZuPDFInteractableHandle grip(QPointF(p.x, p.y), ZuCursor::shaped(Qt::SizeAllCursor), i);
      grip.staysOnPage = true;
      grips.append(grip);
    }
    setOutline(true, m_subtype == FPDF_ANNOT_POLYGON);
  } else if (m_subtype == FPDF_ANNOT_SQUARE || m_subtype == FPDF_ANNOT_CIRCLE ||
             m_subtype == FPDF_ANNOT_STAMP || m_subtype == FPDF_ANNOT_INK) {
    // bottomLeft() has the greatest y and is the upper left corner on the page, so grip 0 sits
    // there and the height direction points down.
    setBoxGripPositions(
        boxGripPoints(box.bottomLeft(), QPointF(1, 0), QPointF(0, -1), box.width(), box.height()),
        true);
    // Inks and stamps show their box; only the shapes are resized by their grips.
    if (m_subtype == FPDF_ANNOT_INK || m_subtype == FPDF_ANNOT_STAMP)
      for (ZuPDFInteractableHandle& grip : grips)
        grip.active = false;
  } else {
    setOutline(false, false);
  }
}

// Adds one record with the old and the new geometry to the caller's command and leaves the
// annotation's geometry alone. Inks and polygons pass their old points with the offset; the other
// subtypes pass finished new values. False means that nothing was added, because the comment can't
// move, has no id or has no case here.
bool ZuPDFCommentInteractable::addMove(ZuPDFAnnotationsTransformUndoRedoCmd* p_command,
                                       double p_dx,
                                       double p_dy) const {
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
        // The buffer gets its full size first, because the call below fills it in place.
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
      ZuPDFAnnotationsTransformUndoRedoCmd::Points vertices(
          FPDFAnnotDict_GetVertexCount(m_annotation));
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

void ZuPDFCommentInteractable::endMoveDrag(ZuPDFDocumentSingleView* p_view,
                                           const QPointF& p_point,
                                           const QPointF& p_start) {
  // The interaction manager records the moves of the whole selection in one command; a
  // move drag of this object alone goes the same way.
  ZuPDFInteractable::endMoveDrag(p_view, p_point, p_start);
}

// The pending box is emptied so that a press released without movement counts as no resize. The
// anchor has to be saved now: during the drag all box grips are laid out again, and the opposite
// one can't be read back reliably once the box has flipped.
void ZuPDFCommentInteractable::gripDragStarted(ZuPDFDocumentSingleView*,
                                               int p_grip,
                                               Qt::KeyboardModifiers) {
  m_pendingRect = QRectF();
  if (p_grip >= 0 && p_grip < 8 && grips().size() >= 8)
    m_anchor = grips()[oppositeResizeGrip(p_grip)].position;
}

// Computes the box for a dragged grip without touching any state. Shift forces equal sides and
// wins over Ctrl, which keeps the ratio of the old box. Dragging past the anchor gives negative
// sizes, which the final normalising turns round.
QRectF ZuPDFCommentInteractable::resizedBox(int p_grip,
                                            QPointF p_point,
                                            const QPointF& p_anchor,
                                            const QPointF& p_start,
                                            const QRectF& p_box,
                                            Qt::KeyboardModifiers p_modifiers) {
  const bool shift = p_modifiers & Qt::ShiftModifier;
  const bool proportional = shift || (p_modifiers & Qt::ControlModifier);
  double ratio = p_box.height() > 0 ? p_box.width() / p_box.height() : 1.0;
  // A zero width would give ratio 0 and a division by zero below; the negated test also catches a
  // value that isn't a number.
  if (shift || !(ratio > 0))
    ratio = 1.0;
  using ZuPDFGeometry::sign;
  QRectF result;
  if (p_grip % 2 == 0) {
    // A corner: the box spans it and the opposite corner.
    if (proportional) {
      // The shorter distance from the anchor rules. For a 100 by 50 box the ratio is 2: a point
      // 150 across and 60 up is pulled in to 120 by 60, and one 40 across and 60 up becomes 40 by
      // 20.
      const double dx = p_point.x() - p_anchor.x(), dy = p_point.y() - p_anchor.y();
      if (std::abs(dx) > std::abs(dy))
        p_point.setX(p_anchor.x() + sign(dx) * std::abs(dy) * ratio);
      else if (std::abs(dx) < std::abs(dy))
        p_point.setY(p_anchor.y() + sign(dy) * std::abs(dx) / ratio);
    }
    result = QRectF(p_point, p_anchor);
  } else if (p_grip == 3 || p_grip == 7) {
    // The middle of the lower or upper edge: the height changes.
    double left = p_box.left(), right = p_box.right();
    if (proportional) {
      // The width grows evenly on both sides of the grip's starting point, which is the middle of
      // the edge. With ratio 2 and a new height of 30, half is 30 and the box becomes 60 wide.
      const double half = std::abs(p_point.y() - p_anchor.y()) * ratio / 2;
      left = p_start.x() - half;
      right = p_start.x() + half;
    }
    result = QRectF(QPointF(left, p_point.y()), QPointF(right, p_anchor.y()));
  } else {
    // The middle of the left or right edge: the width changes.
    double bottom = p_box.top(), top = p_box.bottom();
    if (proportional) {
      // The same with the axes swapped, so the ratio divides: a new width of 80 at ratio 2 gives a
      // half of 20 and a height of 40.
      const double half = std::abs(p_point.x() - p_anchor.x()) / ratio / 2;
      bottom = p_start.y() - half;
      top = p_start.y() + half;
    }
    result = QRectF(QPointF(p_point.x(), bottom), QPointF(p_anchor.x(), top));
  }
  return result.normalized();
}

// Keeps the line's length and rounds its angle to the nearest multiple of 45 degrees. For an end
// at (10, 3) from the other one the angle is about 16.7; (16.7 + 180) / 45 + 0.5 is about 4.87,
// the floor 4 gives 180 - 180 = 0, and the end lands at about (10.44, 0). The shift by 180 keeps
// the value being rounded from going negative.
QPointF ZuPDFCommentInteractable::snapped45(const QPointF& p_other, const QPointF& p_end) {
  const QPointF d = p_end - p_other;
  const double length = std::hypot(d.x(), d.y());
  const double angle = qRadiansToDegrees(std::atan2(d.y(), d.x()));
  const double snapped = qDegreesToRadians(std::floor((angle + 180) / 45 + 0.5) * 45.0 - 180);
  return p_other + QPointF(length * std::cos(snapped), length * std::sin(snapped));
}

// Corrects the preview after the base class has put the dragged grip under the mouse. Polygon and
// polyline vertices need no correction and fall through. For boxes bounds() still returns the
// stored rectangle, so the ratio is taken from the original and doesn't drift from one move to the
// next.
void ZuPDFCommentInteractable::gripDragMoved(ZuPDFDocumentSingleView*,
                                             int p_grip,
                                             const QPointF& p_start,
                                             const QPointF&,
                                             Qt::KeyboardModifiers p_modifiers) {
  if (m_subtype == FPDF_ANNOT_LINE) {
    // With Shift the dragged end keeps to multiples of 45 degrees about the other end.
    QList<ZuPDFInteractableHandle>& grips = gripList();
    if ((p_modifiers & Qt::ShiftModifier) && (p_grip == 0 || p_grip == 1) && grips.size() >= 2)
      grips[p_grip].position = snapped45(grips[1 - p_grip].position, grips[p_grip].position);
    return;
  }
  if (m_subtype != FPDF_ANNOT_SQUARE && m_subtype != FPDF_ANNOT_CIRCLE)
    return;
  QList<ZuPDFInteractableHandle>& grips = gripList();
  if (p_grip < 0 || p_grip > 7 || grips.size() < 11)
    return;
  // The box follows the dragged grip; the opposite grip stays. The annotation is written
  // when the drag ends.
  m_pendingRect =
      resizedBox(p_grip, grips[p_grip].position, m_anchor, p_start, bounds(), p_modifiers);
  const QRectF& r = m_pendingRect;
  // Attributes stay as they are; only positions follow. Once the box has flipped, the dragged
  // index may lie on the other side of it, which does no harm, as the next mouse move puts the
  // mouse point into that grip before the box is computed again.
  setBoxGripPositions(
      boxGripPoints(r.bottomLeft(), QPointF(1, 0), QPointF(0, -1), r.width(), r.height()), false);
}

void ZuPDFCommentInteractable::paint(ZuPDFDocumentSingleView* p_view,
                                     QPainter* p_painter,
                                     bool p_isManagerView) {
  ZuPDFInteractable::paint(p_view, p_painter, p_isManagerView);
  if (!p_view || !p_isManagerView)
    return;
  if (m_subtype == FPDF_ANNOT_INK) {
    paintInkPreview(p_view, p_painter);
    return;
  }
  // The range test relies on the four text markup subtypes having consecutive values.
  if (m_subtype >= FPDF_ANNOT_HIGHLIGHT && m_subtype <= FPDF_ANNOT_STRIKEOUT) {
    paintInvertedQuads(p_view, p_painter);
    return;
  }
  if (m_subtype != FPDF_ANNOT_CIRCLE)
    return;
  // The ellipse a resize or move will give, dotted.
  QRectF box;
  if (isMoveDragging())
    box = bounds().translated(moveDragOffset());
  else if (m_pendingRect.isValid())
    box = m_pendingRect;
  else
    return;
  int page = pageIndex();
  const QPointF a = p_view->mapPoint(box.topLeft(), S::PdfPage, S::Widget, &page);
  // Reset because the first mapping may have written to it; both corners must be mapped from the
  // same page.
  page = pageIndex();
  const QPointF b = p_view->mapPoint(box.bottomRight(), S::PdfPage, S::Widget, &page);
  p_painter->save();
  p_painter->setBrush(Qt::NoBrush);
  p_painter->setPen(QPen(Qt::black, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
  p_painter->drawEllipse(QRectF(a, b).normalized());
  p_painter->restore();
}

// Turns the result of a grip drag into one undo command and applies it through that command's
// redo(), so the first change and a later redo run the same code. The old values are read from the
// annotation, which the drag hasn't changed. Each path ends by rebuilding the grips from what is
// stored.
void ZuPDFCommentInteractable::gripDragFinished(ZuPDFDocumentSingleView* p_view,
                                                int p_grip,
                                                Qt::KeyboardModifiers) {
  FPDF_DOCUMENT document = pdfDocument();
  if (!document || p_grip < 0 || p_grip >= grips().size())
    return;
  const ZuEngineLock lock;
  const int id = annotationId();
  // Without an id the command couldn't find its annotation, so the drag is dropped and the grips
  // return to the stored geometry.
  if (id < 0) {
    reloadHandles();
    return;
  }
  const QDateTime oldDate = ZuPDFAnnotationHelper::modificationDate(m_annotation, QDateTime());
  auto* command =
      new ZuPDFAnnotationsTransformUndoRedoCmd(pageIndex(), QDateTime::currentDateTime());
  const QPointF p = grips()[p_grip].position;
  if (m_subtype == FPDF_ANNOT_LINE) {
    FS_POINTF start{}, end{};
    FPDFAnnotDict_GetLine(m_annotation, &start, &end);
    const FS_POINTF moved{float(p.x()), float(p.y())};
    command->addLine(id, oldDate, start, end, p_grip == 0 ? moved : start,
                     p_grip == 1 ? moved : end);
  } else if (m_subtype == FPDF_ANNOT_POLYGON || m_subtype == FPDF_ANNOT_POLYLINE) {
    FS_POINTF old{};
    FPDFAnnotDict_GetVertex(m_annotation, p_grip, &old);
    command->addPolySingleVertex(id, m_subtype == FPDF_ANNOT_POLYGON, oldDate, p_grip, old,
                                 FS_POINTF{float(p.x()), float(p.y())});
  } else if (m_subtype == FPDF_ANNOT_SQUARE || m_subtype == FPDF_ANNOT_CIRCLE) {
    // Copied and cleared at once, or the dotted ellipse of a circle would still be painted after
    // the drag.
    const QRectF n = m_pendingRect;
    m_pendingRect = QRectF();
    // A box without area is no shape: nothing is written, the grips go back. The mouse gives
    // whole pixels, so an edge pulled onto the opposite one stays a fraction of a point off:
    // less than one device pixel at the current zoom counts as nothing.
    const double pixel = p_view ? 1 / (p_view->scale() * p_view->devicePixelRatioF()) : 0;
    if (!(n.width() > 0 && n.width() >= pixel) || !(n.height() > 0 && n.height() >= pixel)) {
      delete command;
      reloadHandles();
      ZuPDFEditRecording::report(documentView(), ZuChangeReportOrigin::Interaction, -1,
                                 ZuReportChangeChanged, pageIndex(), {m_annotation});
      return;
    }
    FS_RECTF rect{};
    FPDFAnnotDict_GetRect(m_annotation, &rect);
    // The top and bottom are swapped on purpose: the rectangle's larger y, bottom(), is the upper
    // edge in PDF terms.
    const FS_RECTF to{float(n.left()), float(n.bottom()), float(n.right()), float(n.top())};
    command->addSquareEllipse(id, m_subtype == FPDF_ANNOT_SQUARE, oldDate, rect, to);
  }
  // Reached with no record when no branch above applied or the command took none; an empty step
  // must not get into the history.
  if (command->recordCount() == 0) {
    delete command;
    reloadHandles();
    return;
  }
  // The change is applied first and recorded second. With undo on, the command is handed over to
  // the history; with undo off it has done its work and is deleted here.
  ZuUndoRedoContext context = ZuPDFEditRecording::context(documentView());
  command->redo(context);
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(documentView(), command);
  else
    delete command;
  reloadHandles();
}

void ZuPDFCommentInteractable::paintInkPreview(ZuPDFDocumentSingleView* p_view,
                                               QPainter* p_painter) {
  // While dragged, the strokes show dotted at the new place.
  if (!isMoveDragging())
    return;
  QList<QPolygonF> lines;
  {
    // The lock covers only the reading of the strokes. They are copied into widget polygons, so
    // the painting below needs no engine access.
    const ZuEngineLock lock;
    const QPointF offset = moveDragOffset();
    for (int i = 0; i < FPDFAnnotDict_GetInkStrokeCount(m_annotation); ++i) {
      QVector<FS_POINTF> points(FPDFAnnotDict_GetInkStrokePointCount(m_annotation, i));
      if (points.isEmpty() || !FPDFAnnotDict_GetInkStrokePoints(m_annotation, i, points.data()))
        continue;
      QPolygonF line;
      for (const FS_POINTF& point : points) {
        int page = pageIndex();
        // The offset is in page units and must be added before the mapping, which then takes care
        // of zoom and rotation.
        line.append(
            p_view->mapPoint(QPointF(point.x, point.y) + offset, S::PdfPage, S::Widget, &page));
      }
      lines.append(line);
    }
  }
  p_painter->save();
  p_painter->setBrush(Qt::NoBrush);
  p_painter->setPen(QPen(Qt::black, 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
  for (const QPolygonF& line : lines)
    p_painter->drawPolyline(line);
  p_painter->restore();
}

void ZuPDFCommentInteractable::paintInvertedQuads(ZuPDFDocumentSingleView* p_view,
                                                  QPainter* p_painter) {
  // The marked text shows inverted, so that it stands out.
  QList<QPolygonF> quads;
  {
    const ZuEngineLock lock;
    const size_t count = FPDFAnnotDict_CountQuadPoints(m_annotation);
    for (size_t i = 0; i < count; ++i) {
      FS_QUADPOINTSF q{};
      if (!FPDFAnnotDict_GetQuadPoints(m_annotation, i, &q))
        continue;
      QPolygonF quad;
      // The quad's points are stored row by row, not around the edge. Taking them as 4, 3, 1, 2
      // walks round the outline; in stored order the polygon would cross itself.
      for (const QPointF& point :
           {QPointF(q.x4, q.y4), QPointF(q.x3, q.y3), QPointF(q.x1, q.y1), QPointF(q.x2, q.y2)}) {
        int page = pageIndex();
        quad.append(p_view->mapPoint(point, S::PdfPage, S::Widget, &page));
      }
      quads.append(quad);
    }
  }
  p_painter->save();
  p_painter->setPen(Qt::NoPen);
  p_painter->setBrush(Qt::white);
  // White has all colour bits set, so XOR flips every bit beneath it: black text turns white and
  // its white ground black.
  p_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (const QPolygonF& quad : quads)
    p_painter->drawPolygon(quad);
  p_painter->restore();
}

// Every press overwrites the flag, so a left press after a right one clears it and a later right
// release opens no menu.
void ZuPDFCommentInteractable::mousePressEvent(ZuPDFDocumentSingleView* p_view,
                                               QMouseEvent* p_event,
                                               bool p_isManagerView) {
  ZuPDFInteractable::mousePressEvent(p_view, p_event, p_isManagerView);
  m_rightPressed = p_event && p_event->button() == Qt::RightButton;
}

void ZuPDFCommentInteractable::mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                                 QMouseEvent* p_event,
                                                 bool p_isManagerView) {
  ZuPDFInteractable::mouseReleaseEvent(p_view, p_event, p_isManagerView);
  // Only a right click of its own: the release of a press that went elsewhere (the right
  // click that ends a polyline) opens nothing.
  const bool clicked = m_rightPressed;
  if (p_event && p_event->button() == Qt::RightButton)
    m_rightPressed = false;
  // An event already accepted, for instance as the end of a grip drag, opens no menu. The
  // remaining tests ask for state 1 and a release on this page inside the comment's own rectangle,
  // since the press alone doesn't prove where the mouse ended up.
  if (!clicked || !p_view || !p_event || p_event->isAccepted() || !p_isManagerView ||
      interactionState() != 1 || p_event->button() != Qt::RightButton)
    return;
  if (p_view->pageIndexAt(p_event->localPos()) != pageIndex())
    return;
  int page = pageIndex();
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &page);
  if (!bounds().contains(point))
    return;
  QMenu menu(p_view);
  QAction* remove =
      menu.addAction(QCoreApplication::translate("ZuPDFAnnotationInteractable", "Remove"));
  remove->setShortcut(
      QKeySequence(QCoreApplication::translate("ZuPDFAnnotationInteractable", "Del")));
  connect(remove, &QAction::triggered, this, &ZuPDFCommentInteractable::onDeleteRequest);
  p_event->accept();
  // The menu's loop may end with this comment deleted: nothing of it is used afterwards.
  menu.exec(p_event->globalPos());
}

// Removes the manager's whole selection, not just this comment. It runs inside the menu's loop and
// may destroy this object, so nothing may be added after the call that uses a member.
void ZuPDFCommentInteractable::onDeleteRequest() {
  ZuPDFDocumentView* view = documentView();
  auto* manager =
      view ? qobject_cast<ZuPDFInteractionManager*>(view->interactionManager()) : nullptr;
  if (manager)
    manager->deleteSelection();
}

void ZuPDFCommentInteractable::keyPressEvent(ZuPDFDocumentSingleView*, QKeyEvent*, bool) {}

// Finds or creates the pop-up, marks it open, records the step and then shows it. The engine work
// sits in a locked block, while the view update and the display come after the lock is released.
void ZuPDFCommentInteractable::mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view,
                                                     QMouseEvent* p_event,
                                                     bool p_isManagerView) {
  if (!p_view || !p_isManagerView || p_event->button() != Qt::LeftButton || interactionState() != 1)
    return;
  FPDF_DOCUMENT document = pdfDocument();
  if (!document)
    return;
  // A double click opens the comment's pop-up, making one when it has none. An open pop-up
  // stays open and the document unchanged (its close button closes it).
  FPDF_ZU_ANNOTATION popup = nullptr;
  bool created = false;
  bool changed = false;
  {
    const ZuEngineLock lock;
    // Must be read before the new date is set below, or undo would restore the wrong one.
    const QDateTime oldDate = ZuPDFAnnotationHelper::modificationDate(m_annotation, QDateTime());
    const QDateTime now = QDateTime::currentDateTime();
    popup = ZuPDFAnnotationHelper::popupOfAnnotation(document, pageIndex(), m_annotation);
    if (!popup) {
      popup = ZuPDFAnnotationHelper::createPopup(document, pageIndex(), m_annotation, now, false);
      if (!popup)
        return;
      created = true;
      ZuPDFEditRecording::report(documentView(), ZuChangeReportOrigin::Interaction, -1,
                                 ZuReportChangeNew, pageIndex(), {popup});
    }
    const bool wasOpen = FPDFAnnotDict_GetPopupOpen(popup);
    // A new pop-up counts as a change whatever open state it reports. For one that was already
    // open neither the date nor the history is touched, yet it is still passed on to be shown.
    changed = created || !wasOpen;
    if (changed) {
      FPDFAnnotDict_SetPopupOpen(popup, true);
      ZuPDFAnnotationHelper::setModificationDate(m_annotation, now);
    }
    const int id = annotationId();
    if (changed && id >= 0 && ZuPDFEditRecording::isUndoRecordingEnabled()) {
      if (created) {
        const ZuPDFAnnotationIdMarking popups = ZuPDFAnnotationIdMarking::popups();
        // The pop-up needs an id of its own, because the undo step has to find it separately from
        // its comment. If none can be given, the pop-up stays but no step is recorded.
        if (popups.assignId(document, pageIndex(), popup, false, -1) && popups.idOf(popup) >= 0)
          ZuPDFEditRecording::push(
              documentView(), new ZuPDFCommentPopupCreateUndoRedoCmd(
                                  pageIndex(), id, m_subtype, popups.idOf(popup), oldDate, now));
      } else {
        ZuPDFEditRecording::push(
            documentView(), new ZuPDFCommentPopupOpenCloseUndoRedoCmd(pageIndex(), id, m_subtype,
                                                                      oldDate, now, wasOpen, true));
      }
    }
  }
  p_view->updateView(false, false);
  // With any other kind of manager, or none, the cast gives null and the pop-up is only marked
  // open in the document.
  if (auto* popups = dynamic_cast<ZuPDFCommentPopupManager*>(documentView()->commentPopupManager()))
    popups->showPopup(p_view, popup, pageIndex());
  if (changed)
    ZuPDFEditRecording::report(documentView(), ZuChangeReportOrigin::Interaction, -1,
                               ZuReportChangeChanged, pageIndex(), {m_annotation, popup});
  p_event->accept();
}

// ---- Factory ----

namespace {
// A static inside a function is created on first use, so registering works even during the
// start-up of other static objects. The slots below are built the same way and are shared by all
// factory instances.
QMap<int, ZuPDFInteractableFactory::SubtypeFactory>& subtypeFactories() {
  static QMap<int, ZuPDFInteractableFactory::SubtypeFactory> s_factories;
  return s_factories;
}
}  // namespace

static ZuPDFInteractableFactory::PageContentFactory& contentFactorySlot() {
  static ZuPDFInteractableFactory::PageContentFactory s_factory;
  return s_factory;
}

void ZuPDFInteractableFactory::setPageContentFactory(const PageContentFactory& p_factory) {
  contentFactorySlot() = p_factory;
}

const ZuPDFInteractableFactory::PageContentFactory& ZuPDFInteractableFactory::pageContentFactory() {
  return contentFactorySlot();
}

static ZuPDFInteractableFactory::ReportEntityFactory& entityFactorySlot() {
  static ZuPDFInteractableFactory::ReportEntityFactory s_factory;
  return s_factory;
}

void ZuPDFInteractableFactory::setReportEntityFactory(const ReportEntityFactory& p_factory) {
  entityFactorySlot() = p_factory;
}

// An empty function removes the entry, which brings back the default comment class for that
// subtype.
void ZuPDFInteractableFactory::setSubtypeFactory(int p_subtype, const SubtypeFactory& p_factory) {
  if (p_factory)
    subtypeFactories().insert(p_subtype, p_factory);
  else
    subtypeFactories().remove(p_subtype);
}

// Links and widgets are settled first, then everything that isn't a comment is turned away. A
// function registered for a subtype outside the comment list is therefore never asked. One that
// returns null declines, and the default comment class is used.
QSharedPointer<ZuPDFInteractable> ZuPDFInteractableFactory::forAnnotation(
    FPDF_ZU_ANNOTATION p_annotation,
    int p_pageIndex) const {
  if (!p_annotation || p_pageIndex < 0)
    return {};
  int subtype;
  {
    const ZuEngineLock lock;
    subtype = FPDFAnnotDict_GetSubtype(p_annotation);
  }
  if (subtype == FPDF_ANNOT_LINK)
    return QSharedPointer<ZuPDFInteractable>(
        new ZuPDFLinkInteractable(m_view, p_annotation, p_pageIndex), &QObject::deleteLater);
  if (subtype == FPDF_ANNOT_WIDGET)
    return forWidget(ZuPDFAcroformFieldIdMarking::toWidget(p_annotation), p_pageIndex);
  if (!ZuPDFCommentInteractable::isCommentSubtype(subtype))
    return {};
  const auto factory = subtypeFactories().constFind(subtype);
  if (factory != subtypeFactories().constEnd())
    if (ZuPDFInteractable* made = (*factory)(m_view, p_annotation, p_pageIndex))
      return QSharedPointer<ZuPDFInteractable>(made, &QObject::deleteLater);
  return QSharedPointer<ZuPDFInteractable>(
      new ZuPDFCommentInteractable(m_view, p_annotation, p_pageIndex), &QObject::deleteLater);
}

namespace {
ZuPDFInteractableFactory::TextDocumentFactory& documentWideFactorySlot() {
  static ZuPDFInteractableFactory::TextDocumentFactory s_factory;
  return s_factory;
}
ZuPDFInteractableFactory::DocumentWideTextHitTest& documentWideHitTestSlot() {
  static ZuPDFInteractableFactory::DocumentWideTextHitTest s_hitTest;
  return s_hitTest;
}
}  // namespace

void ZuPDFInteractableFactory::setDocumentWideTextFactory(const TextDocumentFactory& p_factory) {
  documentWideFactorySlot() = p_factory;
}

void ZuPDFInteractableFactory::setDocumentWideTextHitTest(
    const DocumentWideTextHitTest& p_hitTest) {
  documentWideHitTestSlot() = p_hitTest;
}

// Without a registered hit test the answer is an empty pointer, the same as for a miss.
QSharedPointer<ZuPDFInteractable> ZuPDFInteractableFactory::documentWideTextAt(
    ZuPDFDocumentView* p_view,
    int p_pageIndex,
    const QPointF& p_point) {
  const DocumentWideTextHitTest& hitTest = documentWideHitTestSlot();
  return hitTest ? hitTest(p_view, p_pageIndex, p_point) : QSharedPointer<ZuPDFInteractable>();
}

// Text boxes of a page are recognised by their type and handled here; any other text document goes
// to the registered function. The cast accepts null, but that function isn't called with it.
QSharedPointer<ZuPDFInteractable> ZuPDFInteractableFactory::forTextDocument(
    ZuPDFBasePrivateData::BaseTextDocument* p_textDocument,
    int p_pageIndex) const {
  if (auto* box = dynamic_cast<ZuPDFPagePrivateData::TextDocument*>(p_textDocument))
    return ZuPDFTextEditInteractable::create(m_view, box, p_pageIndex);
  const TextDocumentFactory& factory = documentWideFactorySlot();
  return factory && p_textDocument ? factory(m_view, p_textDocument, p_pageIndex)
                                   : QSharedPointer<ZuPDFInteractable>();
}

// The registered function is asked first and can take over any entity; an empty result passes it
// on to the built-in types. An entity that matches none of them, or a null one, ends with an empty
// pointer.
QSharedPointer<ZuPDFInteractable> ZuPDFInteractableFactory::forReportEntity(
    const ZuReportEntity* p_entity) const {
  if (entityFactorySlot())
    if (QSharedPointer<ZuPDFInteractable> made = entityFactorySlot()(m_view, p_entity))
      return made;
  if (auto* text =
          dynamic_cast<const ZuPDFBasePrivateData::BaseTextDocumentReportEntity*>(p_entity))
    return forTextDocument(text->textDocument, text->pageIndex());
  if (auto* object = dynamic_cast<const ZuFPDFPageObjectReportEntity*>(p_entity))
    return ZuPDFImageInteractable::forObject(m_view, object->pageIndex(), object->object());
  if (auto* field = dynamic_cast<const ZuFPDFZuAcroFormFieldReportEntity*>(p_entity))
    return forWidget(static_cast<FPDF_ZU_ACROFORM_FIELD>(field->widget()), field->pageIndex());
  auto* annotation = dynamic_cast<const ZuFPDFZuAnnotationReportEntity*>(p_entity);
  if (!annotation)
    return {};
  return forAnnotation(static_cast<FPDF_ZU_ANNOTATION>(annotation->annotation()),
                       annotation->pageIndex());
}

// Widgets found through their annotation and those named by a report entity both end up here, so
// the checks for a null widget and a negative page cover both ways.
QSharedPointer<ZuPDFInteractable> ZuPDFInteractableFactory::forWidget(
    FPDF_ZU_ACROFORM_FIELD p_widget,
    int p_pageIndex) const {
  if (!p_widget || p_pageIndex < 0)
    return {};
  return QSharedPointer<ZuPDFInteractable>(
      new ZuPDFAcroFormFieldInteractable(m_view, p_widget, p_pageIndex), &QObject::deleteLater);
}
