/*
 * Turns mouse and key input on a page into comment annotations: lines, shapes, ink and text notes,
 * and rubs ink out again. Input points are converted to PDF page coordinates at once and kept that
 * way, so a preview is mapped back to widget coordinates on each paint. A finished gesture takes
 * the engine lock, creates the annotation, sets its geometry, then builds its appearance, pushes
 * an undo command and reports the change, in that order. Shape and note tools hand over to the
 * Hand tool after a success, while the ink tools stay active for the next stroke.
 */
#include "interaction/zupdfcommenttools.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUuid>
#include <QtMath>

#include "commands/undocmds/zupdfannotationcreateundoredocmds.h"
#include "commands/undocmds/zupdfannotationsdeleteundoredocmd.h"
#include "interaction/zupdfcommentpopup.h"
#include "interaction/zupdfinteractionmanager.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace S = ZuPDFViewCoordSpace;

namespace {

// The formatting and the undo commands hold dash patterns as QVector, while the creating helpers
// are given a QList.
QList<float> toList(const QVector<float>& p_values) {
  return QList<float>(p_values.begin(), p_values.end());
}

// Narrows to float for the engine's point type, so a stored coordinate can differ slightly from
// the double kept in the undo command.
FS_POINTF toPoint(const QPointF& p_point) {
  return FS_POINTF{float(p_point.x()), float(p_point.y())};
}

// The width is in widget pixels and never falls below 1, so a thin line stays visible at a small
// zoom: 0.3 becomes 1, 6 stays 6. The cap is flat; the ink pen replaces it with a round one.
QPen toolPen(const QColor& p_color, double p_width, Qt::PenJoinStyle p_join) {
  QPen pen(p_color, qMax(1.0, p_width), Qt::SolidLine, Qt::FlatCap, p_join);
  return pen;
}

}  // namespace

// ---- ZuPDFCommentTool ----

namespace {
// A function-local static is built on first use, so a factory can be set even during static
// initialization elsewhere.
ZuPDFCommentTool::ExtraFactory& extraFactory() {
  static ZuPDFCommentTool::ExtraFactory s_factory;
  return s_factory;
}
}  // namespace

ZuPDFCommentTool::ZuPDFCommentTool(ZuPDFDocumentView* p_view, int p_toolId)
    : ZuPDFTool(p_toolId, p_view) {}

// Returns null for an id that neither the switch nor the extra factory knows, so the caller has to
// check. Line and arrow are one class with different end styles; the other pairs differ by a flag
// or a kind.
ZuPDFTool* ZuPDFCommentTool::create(int p_toolId, ZuPDFDocumentView* p_view) {
  switch (p_toolId) {
    case ZuPDFToolId::InkPen:
      return new ZuPDFCommentInkTool(p_view, ZuPDFCommentInkTool::Kind::Pen);
    case ZuPDFToolId::InkRubber:
      return new ZuPDFCommentInkTool(p_view, ZuPDFCommentInkTool::Kind::Rubber);
    case ZuPDFToolId::Line:
      return new ZuPDFCommentLineTool(p_view, ZuPDFToolId::Line, 0, 0);
    case ZuPDFToolId::Arrow:
      return new ZuPDFCommentLineTool(p_view, ZuPDFToolId::Arrow, 0, 4);
    case ZuPDFToolId::Rectangle:
      return new ZuPDFCommentSquareEllipseTool(p_view, true);
    case ZuPDFToolId::Ellipse:
      return new ZuPDFCommentSquareEllipseTool(p_view, false);
    case ZuPDFToolId::Polygon:
      return new ZuPDFCommentPolyTool(p_view, true);
    case ZuPDFToolId::Polyline:
      return new ZuPDFCommentPolyTool(p_view, false);
    case ZuPDFToolId::TextNote:
      return new ZuPDFCommentTextNoteTool(p_view);
    default:
      return extraFactory() ? extraFactory()(p_toolId, p_view) : nullptr;
  }
}

// Replaces the factory set before. It is asked only for ids the switch in create() doesn't handle,
// so it can't override a built-in tool; an empty function turns it off again.
void ZuPDFCommentTool::setExtraFactory(const ExtraFactory& p_factory) {
  extraFactory() = p_factory;
}

void ZuPDFCommentTool::activated() {
  resetCreation();
  updateCursor(singleView());
}

// Leaving the tool drops an unfinished shape without creating it. The rubber differs: its reset
// first closes the erasing done so far.
void ZuPDFCommentTool::deactivated() {
  resetCreation();
}

// A gesture belongs to the view it began in, because its page index and points were taken there,
// so it ends when the view changes. The cursor is set only if this tool is the active one.
void ZuPDFCommentTool::singleViewChanged(ZuPDFDocumentSingleView*, ZuPDFDocumentSingleView* p_new) {
  resetCreation();
  if (isActive())
    updateCursor(p_new);
}

void ZuPDFCommentTool::enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) {
  if (p_view && p_event)
    updateCursor(p_view);
}

void ZuPDFCommentTool::updateCursor(ZuPDFDocumentSingleView* p_view) {
  if (p_view)
    p_view->setRequiredCursor(1, ZuCursor::shaped(Qt::CrossCursor));
}

// Reads the current settings anew at every call, so a change made during a gesture shows in the
// preview and in the result. Without a document view, tool manager or formatting it returns the
// default Formatting, and callers still test whether that is visible.
ZuPDFCommentTool::Formatting ZuPDFCommentTool::readFormatting() const {
  Formatting f;
  auto* manager =
      documentView() ? qobject_cast<ZuPDFToolManager*>(documentView()->toolManager()) : nullptr;
  ZuPDFCommentToolFormatting* formatting = manager ? manager->commentToolFormatting() : nullptr;
  if (!formatting)
    return f;
  f.stroke = formatting->effectiveColor();
  f.width = formatting->strokeWidth();
  f.fill = formatting->effectiveFillColor();
  f.dashes = formatting->dashPattern();
  f.icon = formatting->icon();
  f.rubberWidth = formatting->rubberWidth();
  return f;
}

// Maps a widget point to PDF coordinates of the given page, moving a point outside to the nearest
// page edge. The clamp is done in normalized coordinates, where each page spans 0 to 1 whatever
// its size: x = -0.2 becomes 0 and y = 1.3 becomes 1. This keeps a drag on the page it began on.
QPointF ZuPDFCommentTool::clampedPdfPagePoint(ZuPDFDocumentSingleView* p_view,
                                              int p_pageIndex,
                                              const QPointF& p_widgetPoint) {
  int page = p_pageIndex;
  QPointF norm = p_view->mapPoint(p_widgetPoint, S::Widget, S::PageNormYUp, &page);
  norm.setX(qBound(0.0, norm.x(), 1.0));
  norm.setY(qBound(0.0, norm.y(), 1.0));
  return p_view->mapPoint(norm, S::PageNormYUp, S::PdfPage, &page);
}

// Converts a width in page units to pixels by mapping a horizontal vector and taking its length,
// which stays positive even if the page is rotated. At 2 pixels per unit a width of 3 gives 6.
double ZuPDFCommentTool::widgetWidth(ZuPDFDocumentSingleView* p_view,
                                     int p_pageIndex,
                                     double p_width) {
  int page = p_pageIndex;
  return p_view->mapVector(QVector2D(float(p_width), 0), S::PdfPage, S::Widget, &page).length();
}

// Gives the annotation the id by which an undo command can find it again. Returns -1 when there is
// no document view, recording is off or the id can't be assigned; callers then push no command.
int ZuPDFCommentTool::markForUndo(int p_pageIndex, FPDF_ZU_ANNOTATION p_annotation) const {
  if (!documentView() || !ZuPDFEditRecording::isUndoRecordingEnabled())
    return -1;
  const ZuPDFAnnotationIdMarking marking =
      ZuPDFAnnotationIdMarking::topLevel(FPDFAnnotDict_GetSubtype(p_annotation));
  if (!marking.assignId(documentHandle(), p_pageIndex, p_annotation, false, -1))
    return -1;
  return marking.idOf(p_annotation);
}

// Called with a null first entry when nothing was created: the view is repainted to remove the
// preview, but the tool stays active for another try. After a success the new annotation is
// reported as the selection.
void ZuPDFCommentTool::finishCreation(ZuPDFDocumentSingleView* p_view,
                                      int p_pageIndex,
                                      const QList<FPDF_ZU_ANNOTATION>& p_created) {
  updateCursor(p_view);
  if (p_view)
    p_view->updateView(true, false);
  if (p_created.isEmpty() || !p_created.first() || !documentView())
    return;
  // The id and the view are copied before the tool switch, which ends this tool's activity;
  // nothing after the switch reads a member of this tool.
  const int id = this->id();
  ZuPDFDocumentView* view = documentView();
  view->setActiveTool(ZuPDFToolId::Hand);
  ZuPDFEditRecording::report(view, ZuChangeReportOrigin::Tool, id, ZuReportChangeSelection,
                             p_pageIndex, {p_created.first()});
}

// ---- Tools of one drag ----

ZuPDFCommentTwoPointTool::ZuPDFCommentTwoPointTool(ZuPDFDocumentView* p_view, int p_toolId)
    : ZuPDFCommentTool(p_view, p_toolId) {}

void ZuPDFCommentTwoPointTool::resetCreation() {
  m_creating = false;
  m_pageIndex = -1;
  m_first = m_second = QPointF();
}

// Remembers the page and sets both points to the press position, so a click without movement
// leaves them equal. Invisible formatting or a press outside every page starts nothing, and the
// event is then not accepted.
void ZuPDFCommentTwoPointTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  if (!canStart(readFormatting()))
    return;
  const int page = p_view->pageIndexAt(p_event->localPos());
  if (page < 0)
    return;
  m_creating = true;
  m_pageIndex = page;
  m_first = m_second = clampedPdfPagePoint(p_view, page, p_event->localPos());
  p_event->accept();
}

// The second point is clamped first and constrained after that, always measured from the fixed
// first point. Shift is read at each move, so pressing or letting go of it takes effect with the
// next one.
void ZuPDFCommentTwoPointTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_creating || !(p_event->buttons() & Qt::LeftButton))
    return;
  m_second = clampedPdfPagePoint(p_view, m_pageIndex, p_event->localPos());
  if (p_event->modifiers() & Qt::ShiftModifier)
    m_second = constrained(m_first, m_second);
  p_view->updateView(false, false);
  p_event->accept();
}

// The end point is the one from the last move; the release position isn't read. Equal points mean
// a plain click and create nothing.
void ZuPDFCommentTwoPointTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_creating)
    return;
  const int page = m_pageIndex;
  // createAnnotation() reads m_pageIndex and both points, so the state is reset only after it
  // returns.
  FPDF_ZU_ANNOTATION created = m_first == m_second ? nullptr : createAnnotation();
  m_creating = false;
  m_pageIndex = -1;
  finishCreation(p_view, page, {created});
  p_event->accept();
}

// One stamp goes to both the annotation and its undo command, so both carry the same author, date
// and UUID. Calling this twice for one annotation would give them different identities.
ZuPDFCommentTool::Stamp ZuPDFCommentTool::newStamp() {
  return Stamp{ZuSettings::application()->commentAuthor(), QDateTime::currentDateTime(),
               QUuid::createUuid()};
}

// Last step shared by the drag, polygon and pen tools. The geometry must be complete before the
// call, since the appearance is generated here from it. p_command is called at once, or not at all
// when no id could be assigned, so it may capture the caller's locals by reference. The report
// goes out in either case.
void ZuPDFCommentTool::recordCreation(int p_pageIndex,
                                      FPDF_ZU_ANNOTATION p_annotation,
                                      const std::function<ZuUndoRedoCmd*(int p_id)>& p_command) {
  FPDF_DOCUMENT document = documentHandle();
  ZuPDFAnnotationHelper::regenerateAppearance(document, p_annotation, false);
  const int id = markForUndo(p_pageIndex, p_annotation);
  if (id >= 0)
    ZuPDFEditRecording::push(documentView(), p_command(id));
  ZuPDFEditRecording::report(documentView(), ZuChangeReportOrigin::Tool, this->id(),
                             ZuReportChangeNew, p_pageIndex, {p_annotation});
}

// ---- Line and arrow ----

ZuPDFCommentLineTool::ZuPDFCommentLineTool(ZuPDFDocumentView* p_view,
                                           int p_toolId,
                                           int p_startStyle,
                                           int p_endStyle)
    : ZuPDFCommentTwoPointTool(p_view, p_toolId),
      m_startStyle(p_startStyle),
      m_endStyle(p_endStyle) {}

// Turns the end point around the start to the nearest multiple of 45 degrees and keeps the length.
// For an angle of 50 degrees, (50 + 180) / 45 is about 5.1, rounded to 5, and 5 * 45 - 180 gives
// 45.
QPointF ZuPDFCommentLineTool::snapped45(const QPointF& p_start, const QPointF& p_end) {
  const QPointF d = p_end - p_start;
  const double length = std::hypot(d.x(), d.y());
  const double angle = qRadiansToDegrees(std::atan2(d.y(), d.x()));
  const double snapped = qDegreesToRadians(qRound((angle + 180) / 45) * 45.0 - 180);
  return p_start + QPointF(length * std::cos(snapped), length * std::sin(snapped));
}

// A line has nothing but its stroke to show, so it needs a stroke that isn't fully transparent and
// a positive width.
bool ZuPDFCommentLineTool::canStart(const Formatting& p_f) const {
  return p_f.stroke.alpha() >= 1 && p_f.width > 0;
}

// Runs from mouseRelease() while the drag state is still set. Returns null, with nothing created,
// if the formatting has become invisible since the press or there is no document.
FPDF_ZU_ANNOTATION ZuPDFCommentLineTool::createAnnotation() {
  const Formatting f = readFormatting();
  if (!canStart(f))
    return nullptr;
  ZuEngineLock lock;
  FPDF_DOCUMENT document = documentHandle();
  if (!document)
    return nullptr;
  const Stamp stamp = newStamp();
  const QPointF start = m_first, end = m_second;
  FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationHelper::createLine(
      document, m_pageIndex, stamp.uuid, stamp.author, stamp.date, start, end, f.stroke, f.width,
      f.fill, toList(f.dashes), m_startStyle, m_endStyle);
  if (!annotation)
    return nullptr;
  // The end points come first, because the Rect is worked out from them, and both precede
  // recordCreation(), which generates the appearance.
  FPDFAnnotDict_SetLine(annotation, toPoint(start), toPoint(end));
  FPDFAnnotDict_UpdateLineRect(document, annotation);
  recordCreation(m_pageIndex, annotation, [&](int p_id) {
    return new ZuPDFCommentLineCreateUndoRedoCmd(m_pageIndex, p_id, stamp.uuid, stamp.author,
                                                 stamp.date, f.stroke, f.width, f.fill, f.dashes,
                                                 m_startStyle, m_endStyle, start, end);
  });
  return annotation;
}

// Draws only a plain segment as the preview; the end styles appear once the annotation exists.
void ZuPDFCommentLineTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (!m_creating || p_view != singleView())
    return;
  const Formatting f = readFormatting();
  int page = m_pageIndex;
  const QPointF a = p_view->mapPoint(m_first, S::PdfPage, S::Widget, &page);
  const QPointF b = p_view->mapPoint(m_second, S::PdfPage, S::Widget, &page);
  p_painter->save();
  p_painter->setPen(toolPen(f.stroke, widgetWidth(p_view, m_pageIndex, f.width), Qt::BevelJoin));
  p_painter->drawLine(a, b);
  p_painter->restore();
}

// ---- Rectangle and ellipse ----

ZuPDFCommentSquareEllipseTool::ZuPDFCommentSquareEllipseTool(ZuPDFDocumentView* p_view,
                                                             bool p_square)
    : ZuPDFCommentTwoPointTool(p_view, p_square ? ZuPDFToolId::Rectangle : ZuPDFToolId::Ellipse),
      m_square(p_square) {}

// A shape without a visible outline is still allowed if it has a visible fill.
bool ZuPDFCommentSquareEllipseTool::canStart(const Formatting& p_f) const {
  return (p_f.stroke.alpha() >= 1 && p_f.width > 0) || p_f.fill.alpha() >= 1;
}

// Shortens the longer side to the length of the shorter and keeps the drag's direction. From (0,
// 0) to (30, -10), x becomes 10 and the result is (10, -10). As no side ever grows, two points on
// the page give a result on the page too.
QPointF ZuPDFCommentSquareEllipseTool::squared(const QPointF& p_first, const QPointF& p_second) {
  const double dx = p_second.x() - p_first.x();
  const double dy = p_second.y() - p_first.y();
  QPointF result = p_second;
  if (std::abs(dx) > std::abs(dy))
    result.setX(p_first.x() + std::abs(dy) * (dx < 0 ? -1 : 1));
  else if (std::abs(dx) < std::abs(dy))
    result.setY(p_first.y() + std::abs(dx) * (dy < 0 ? -1 : 1));
  return result;
}

// The rectangle is normalized, so a drag in any direction gives the same shape. The size test
// comes before the lock and the stamp, so an empty drag never reaches the engine.
FPDF_ZU_ANNOTATION ZuPDFCommentSquareEllipseTool::createAnnotation() {
  const Formatting f = readFormatting();
  if (!canStart(f))
    return nullptr;
  // A drag straight up or across encloses nothing: no shape, and no change of the document.
  const QRectF rect = QRectF(m_first, m_second).normalized();
  if (qFuzzyIsNull(rect.width()) || qFuzzyIsNull(rect.height()))
    return nullptr;
  ZuEngineLock lock;
  FPDF_DOCUMENT document = documentHandle();
  if (!document)
    return nullptr;
  const Stamp stamp = newStamp();
  FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationHelper::createSquareOrCircle(
      document, m_pageIndex, stamp.uuid, stamp.author, stamp.date, m_square, rect, f.stroke,
      f.width, f.fill, toList(f.dashes));
  if (!annotation)
    return nullptr;
  recordCreation(m_pageIndex, annotation, [&](int p_id) {
    return new ZuPDFCommentSquareEllipseCreateUndoRedoCmd(
        m_pageIndex, p_id, stamp.uuid, stamp.author, stamp.date, f.stroke, f.width, f.fill,
        f.dashes, m_square, rect);
  });
  return annotation;
}

void ZuPDFCommentSquareEllipseTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (!m_creating || p_view != singleView())
    return;
  const Formatting f = readFormatting();
  int page = m_pageIndex;
  // Page y grows upward and widget y downward, and the drag may go either way, so the mapped
  // corners have to be normalized before use.
  const QRectF r(p_view->mapPoint(m_first, S::PdfPage, S::Widget, &page),
                 p_view->mapPoint(m_second, S::PdfPage, S::Widget, &page));
  const QRectF widget = r.normalized();
  const QRectF outline = widget.adjusted(f.width / 2, f.width / 2, -f.width / 2, -f.width / 2);
  const QRectF fill = widget.adjusted(f.width, f.width, -f.width, -f.width);
  p_painter->save();
  p_painter->setPen(toolPen(f.stroke, widgetWidth(p_view, m_pageIndex, f.width), Qt::MiterJoin));
  // The fill is painted first, so that the outline lies on top of it.
  if (f.fill.alpha() > 0) {
    if (m_square) {
      p_painter->fillRect(fill, f.fill);
    } else {
      QPainterPath path;
      path.addEllipse(fill);
      p_painter->fillPath(path, f.fill);
    }
  }
  if (f.stroke.alpha() > 0) {
    p_painter->setBrush(Qt::NoBrush);
    if (m_square)
      p_painter->drawRect(outline);
    else
      p_painter->drawEllipse(outline);
  }
  p_painter->restore();
}

// ---- Polygon and polyline ----

ZuPDFCommentPolyTool::ZuPDFCommentPolyTool(ZuPDFDocumentView* p_view, bool p_closed)
    : ZuPDFCommentTool(p_view, p_closed ? ZuPDFToolId::Polygon : ZuPDFToolId::Polyline),
      m_closed(p_closed) {}

// Also runs when the tool is activated or deactivated or the view changes, so vertices not yet
// turned into an annotation are lost then.
void ZuPDFCommentPolyTool::resetCreation() {
  m_creating = false;
  m_pageIndex = -1;
  m_lastFixed = QPointF();
  m_vertices.clear();
}

// A polygon may show by its fill alone. A polyline encloses no area and needs a visible stroke.
bool ZuPDFCommentPolyTool::visible(const Formatting& p_f) const {
  const bool outline = p_f.stroke.alpha() >= 1 && p_f.width > 0;
  return m_closed ? (outline || p_f.fill.alpha() >= 1) : outline;
}

// Removes only neighbouring duplicates, so a path may return to an earlier vertex: A, A, B, B, A
// becomes A, B, A. The result serves both the annotation and the undo command.
QVector<QPointF> ZuPDFCommentPolyTool::mergedVertices(const QList<QPointF>& p_vertices) {
  QVector<QPointF> merged;
  for (const QPointF& point : p_vertices)
    if (merged.isEmpty() || merged.last() != point)
      merged.append(point);
  return merged;
}

// A left click fixes a vertex and a right click ends the shape. While creating, the last entry of
// m_vertices floats under the mouse. Click A gives [A, A], moving to B gives [A, B], clicking
// there gives [A, B, B], and the next move shifts only the last entry.
void ZuPDFCommentPolyTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView())
    return;
  if (p_event->button() == Qt::RightButton && m_creating) {
    finish(p_view);
    p_event->accept();
    return;
  }
  if (p_event->button() != Qt::LeftButton)
    return;
  if (!m_creating) {
    if (!visible(readFormatting()))
      return;
    // The first click decides the page; later clicks are clamped to it even if they land on
    // another one.
    const int page = p_view->pageIndexAt(p_event->localPos());
    if (page < 0)
      return;
    m_creating = true;
    m_pageIndex = page;
    m_lastFixed = clampedPdfPagePoint(p_view, page, p_event->localPos());
    // The point is stored twice: the first entry is the fixed vertex, the second the floating one
    // that mouseMove() overwrites.
    m_vertices = {m_lastFixed, m_lastFixed};
  } else {
    const QPointF point = clampedPdfPagePoint(p_view, m_pageIndex, p_event->localPos());
    if (point != m_lastFixed) {
      m_vertices.append(point);
      m_lastFixed = point;
    }
  }
  p_event->accept();
}

// Follows the mouse only while no button is held, since vertices are fixed by clicks and not by
// dragging.
void ZuPDFCommentPolyTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_creating || p_event->buttons() != Qt::NoButton)
    return;
  const QPointF point = clampedPdfPagePoint(p_view, m_pageIndex, p_event->localPos());
  int page = m_pageIndex;
  // The floating vertex moves only when the mouse is away from the last fixed vertex as seen in
  // widget coordinates.
  if (p_view->mapPoint(point, S::PdfPage, S::Widget, &page) !=
      p_view->mapPoint(m_lastFixed, S::PdfPage, S::Widget, &page))
    m_vertices.last() = point;
  p_view->updateView(false, false);
  p_event->accept();
}

// Qt sends the first press of a double click as a normal press, so the vertex at this position has
// been added already and only the end of the shape is left to do.
void ZuPDFCommentPolyTool::mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_creating || p_event->button() != Qt::LeftButton)
    return;
  finish(p_view);
  p_event->accept();
}

// Escape ends the shape and keeps what was drawn; it doesn't discard it.
void ZuPDFCommentPolyTool::keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (p_view != singleView() || !m_creating || p_event->key() != Qt::Key_Escape)
    return;
  finish(p_view);
  p_event->accept();
}

// Shared end for right click, double click and Escape. The page is copied and the annotation
// created before the state is cleared, because createAnnotation() reads m_pageIndex and
// m_vertices. With too few vertices it creates nothing and the tool stays active.
void ZuPDFCommentPolyTool::finish(ZuPDFDocumentSingleView* p_view) {
  if (!m_creating)
    return;
  const int page = m_pageIndex;
  FPDF_ZU_ANNOTATION created = createAnnotation();
  m_creating = false;
  m_pageIndex = -1;
  finishCreation(p_view, page, {created});
}

FPDF_ZU_ANNOTATION ZuPDFCommentPolyTool::createAnnotation() {
  // The vertex under the mouse is dropped when it still sits on the last fixed one.
  QList<QPointF> points = m_vertices;
  // At least two distinct neighbouring vertices are needed, for a polygon as well. A single click
  // followed by Escape leaves [A, A], which merges to one vertex and creates nothing.
  const QVector<QPointF> vertices = mergedVertices(points);
  if (vertices.size() < 2)
    return nullptr;
  const Formatting f = readFormatting();
  if (!visible(f))
    return nullptr;
  ZuEngineLock lock;
  FPDF_DOCUMENT document = documentHandle();
  if (!document)
    return nullptr;
  const Stamp stamp = newStamp();
  FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationHelper::createPolygonOrPolyline(
      document, m_pageIndex, stamp.uuid, stamp.author, stamp.date, m_closed, f.stroke, f.width,
      f.fill, toList(f.dashes), 0, 0);
  if (!annotation)
    return nullptr;
  // The annotation is created without vertices. They are appended in click order, and the Rect is
  // updated from the full list before the appearance is generated.
  for (const QPointF& vertex : vertices)
    FPDFAnnotDict_AppendVertex(annotation, toPoint(vertex));
  FPDFAnnotDict_UpdatePolyRect(document, annotation);
  recordCreation(m_pageIndex, annotation, [&](int p_id) {
    return new ZuPDFCommentPolyCreateUndoRedoCmd(m_pageIndex, p_id, stamp.uuid, stamp.author,
                                                 stamp.date, f.stroke, f.width, f.fill, f.dashes, 0,
                                                 0, m_closed, vertices);
  });
  return annotation;
}

// Includes the floating vertex, so the preview shows the edge that the next click would fix.
void ZuPDFCommentPolyTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (!m_creating || p_view != singleView() || m_vertices.size() < 2)
    return;
  const Formatting f = readFormatting();
  int page = m_pageIndex;
  QPolygonF polygon;
  for (const QPointF& vertex : m_vertices)
    polygon.append(p_view->mapPoint(vertex, S::PdfPage, S::Widget, &page));
  p_painter->save();
  p_painter->setPen(toolPen(f.stroke, widgetWidth(p_view, m_pageIndex, f.width), Qt::MiterJoin));
  if (m_closed) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(polygon);
    // Draws the edge from the floating vertex back to the first one; the vertex list itself
    // doesn't repeat its first point.
    path.closeSubpath();
    if (f.fill.alpha() > 0)
      p_painter->fillPath(path, f.fill);
    if (f.stroke.alpha() > 0)
      p_painter->drawPath(path);
  } else {
    p_painter->drawPolyline(polygon);
  }
  p_painter->restore();
}

// ---- Text note ----

ZuPDFCommentTextNoteTool::ZuPDFCommentTextNoteTool(ZuPDFDocumentView* p_view)
    : ZuPDFCommentTool(p_view, ZuPDFToolId::TextNote) {}

// Places a note with a single press, without a drag state. The note and its pop-up are created,
// then identified and recorded together, and at the end the focus moves to the pop-up.
void ZuPDFCommentTextNoteTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton)
    return;
  const Formatting f = readFormatting();
  if (f.stroke.alpha() <= 0 || f.width <= 0)
    return;
  ZuEngineLock lock;
  FPDF_DOCUMENT document = documentHandle();
  int page = p_view->pageIndexAt(p_event->localPos());
  if (page < 0 || !document)
    return;
  QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PagePtYUp, &page);
  double w = 0, h = 0;
  if (!FPDF_GetPageSizeByIndex(document, page, &w, &h))
    return;
  // Keeps 20 points free to the right of and below the position. On a page of 612 by 792 points a
  // click at (605, 10) becomes (592, 20). On a page narrower than 20 points the outer qMax wins
  // and x is 0.
  point.setX(qMax(0.0, qMin(point.x(), w - 20)));
  point.setY(qMax(20.0, qMin(point.y(), h)));
  // The clamp needs page points with the origin at the page's corner, while the helper and the
  // undo command take PDF page coordinates.
  point = p_view->mapPoint(point, S::PagePtYUp, S::PdfPage, &page);
  p_event->accept();
  const Stamp stamp = newStamp();
  const QString& author = stamp.author;
  const QDateTime& date = stamp.date;
  const QUuid& uuid = stamp.uuid;
  FPDF_ZU_ANNOTATION note = ZuPDFAnnotationHelper::createNote(document, page, uuid, author, date,
                                                              point, f.stroke, f.icon);
  if (!note) {
    p_view->updateView(true, false);
    return;
  }
  FPDF_ZU_ANNOTATION popup = ZuPDFAnnotationHelper::createPopup(document, page, note, date, true);
  // The pop-up opens where the user can see it and type into it: inside the view, also for a
  // note placed at the view's right or lower edge.
  const std::optional<FS_RECTF> popupRect =
      popup ? popupRectInView(p_view, page, popup) : std::nullopt;
  // The Rect is set before the command is built, and the command gets the same value, so that both
  // describe one placement. Without a value the pop-up keeps the Rect it was created with.
  if (popupRect)
    FPDFAnnotDict_SetRect(popup, &*popupRect);
  ZuPDFAnnotationHelper::regenerateAppearance(document, note, false);
  const int id = markForUndo(page, note);
  int popupId = -1;
  if (id >= 0 && popup &&
      ZuPDFAnnotationIdMarking::popups().assignId(document, page, popup, false, -1))
    popupId = ZuPDFAnnotationIdMarking::popups().idOf(popup);
  // The command refers to both annotations by id, so it is pushed only if the note and the pop-up
  // each have one.
  if (id >= 0 && popupId >= 0)
    ZuPDFEditRecording::push(documentView(), new ZuPDFCommentTextNoteCreateUndoRedoCmd(
                                                 page, id, popupId, uuid, author, date, f.stroke,
                                                 f.icon, point, popupRect));
  ZuPDFEditRecording::report(documentView(), ZuChangeReportOrigin::Tool, this->id(),
                             ZuReportChangeNew, page, {note, popup});
  p_view->updateView(true, false);
  ZuPDFDocumentView* view = documentView();
  view->setActiveTool(ZuPDFToolId::Hand);
  ZuPDFEditRecording::report(view, ZuChangeReportOrigin::Tool, ZuPDFToolId::TextNote,
                             ZuReportChangeSelection, page, {note, popup});
  // The engine lock is given up here, so it isn't held by this method while the pop-up manager
  // moves the focus.
  lock.unlock();
  // What the user types next goes into the new note's pop-up.
  if (auto* popups = dynamic_cast<ZuPDFCommentPopupManager*>(view->commentPopupManager()))
    if (popup)
      popups->focusPopup(popup, page, false);
}

// Computes a Rect of unchanged size whose pop-up lies inside the view, at least 4 pixels from its
// edges where it fits. Returns no value when the Rect can't be read or the moved corner falls on
// another page; the caller then leaves the Rect alone.
std::optional<FS_RECTF> ZuPDFCommentTextNoteTool::popupRectInView(ZuPDFDocumentSingleView* p_view,
                                                                  int p_page,
                                                                  FPDF_ZU_ANNOTATION p_popup) {
  FS_RECTF rect{0, 0, 0, 0};
  if (!p_view || !FPDFAnnotDict_GetRect(p_popup, &rect))
    return std::nullopt;
  // The Rect's edges may be stored in either order, so the left and top edges are picked by value.
  const double left = qMin(rect.left, rect.right);
  const double top = qMax(rect.top, rect.bottom);
  const double width = std::abs(rect.right - rect.left);
  const double height = std::abs(rect.top - rect.bottom);
  // The pop-up keeps its size in screen pixels whatever the zoom; its top-left corner is the
  // Rect's (left, larger y) corner.
  const double pixelsPerPoint = p_view->zoom() > 0 ? p_view->scale() / p_view->zoom() : 1.0;
  const QSizeF pixels(width * pixelsPerPoint, height * pixelsPerPoint);
  const QRectF area = QRectF(p_view->rect()).adjusted(4, 4, -4, -4);
  int page = p_page;
  QPointF corner = p_view->mapPoint(QPointF(left, top), S::PdfPage, S::Widget, &page);
  // In a view 800 pixels wide the area runs from 4 to 796, so a 300 pixel pop-up at x = 700 moves
  // to 496. If it is larger than the area, the outer qMax wins and its left and top edges stay
  // visible.
  corner.setX(qMax(area.left(), qMin(corner.x(), area.right() - pixels.width())));
  corner.setY(qMax(area.top(), qMin(corner.y(), area.bottom() - pixels.height())));
  // The corner stays on the page, as when the pop-up is dragged.
  page = p_page;
  QPointF onPage = p_view->mapPoint(corner, S::Widget, S::PageNormYUp, &page);
  // mapPoint() can change the page it is given, so a different index means that the corner has
  // left the note's page.
  if (page != p_page)
    return std::nullopt;
  onPage = QPointF(qBound(0.0, onPage.x(), 1.0), qBound(0.0, onPage.y(), 1.0));
  const QPointF at = p_view->mapPoint(onPage, S::PageNormYUp, S::PdfPage, &page);
  // The size goes back in points as it was. Page y grows upward, so the bottom is the top minus
  // the height.
  return FS_RECTF{static_cast<float>(at.x()), static_cast<float>(at.y()),
                  static_cast<float>(at.x() + width), static_cast<float>(at.y() - height)};
}

// ---- Ink pen and rubber ----

ZuPDFCommentInkTool::ZuPDFCommentInkTool(ZuPDFDocumentView* p_view, Kind p_kind)
    : ZuPDFCommentTool(p_view, p_kind == Kind::Pen ? ZuPDFToolId::InkPen : ZuPDFToolId::InkRubber),
      m_kind(p_kind) {}

// An erasing under way is closed rather than dropped, because its command is already in the undo
// history and the inks are already changed. An unfinished pen stroke is simply forgotten. The
// view's in-progress flag has to be cleared here, or undo and redo would go on waiting.
void ZuPDFCommentInkTool::resetCreation() {
  if (m_eraseCommand)
    finishErase();
  if (m_drawing && documentView())
    documentView()->setInkStrokeInProgress(false);
  m_drawing = false;
  m_pageIndex = -1;
  m_points.clear();
}

void ZuPDFCommentInkTool::updateCursor(ZuPDFDocumentSingleView* p_view) {
  if (p_view)
    p_view->setRequiredCursor(
        1, ZuCursor::shaped(m_kind == Kind::Pen ? Qt::CrossCursor : Qt::PointingHandCursor));
}

ZuPDFToolCreationTarget ZuPDFCommentInkTool::creationTarget() const {
  return {};
}

// A second press during a stroke is ignored. The pen needs a visible stroke, while the rubber
// needs only a positive width of its own.
void ZuPDFCommentInkTool::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || p_event->button() != Qt::LeftButton || m_drawing)
    return;
  const Formatting f = readFormatting();
  if (m_kind == Kind::Pen ? (f.stroke.alpha() < 1 || f.width <= 0) : f.rubberWidth <= 0)
    return;
  const int page = p_view->pageIndexAt(p_event->localPos());
  if (page < 0)
    return;
  m_drawing = true;
  m_pageIndex = page;
  m_points = {clampedPdfPagePoint(p_view, page, p_event->localPos())};
  if (m_kind == Kind::Rubber) {
    // Both last points must be set before eraseStep(), which starts its segment at
    // m_lastRubberPoint. Here start and end are equal, so the segment is a single spot.
    m_lastRubberPoint = m_points.first();
    int mapped = page;
    m_lastRubberWidgetPoint = p_view->mapPoint(m_lastRubberPoint, S::PdfPage, S::Widget, &mapped);
    // A click rubs out what lies under the rubber, too.
    eraseStep(p_view, m_lastRubberPoint);
  } else if (documentView()) {
    // Undo and redo wait until the stroke is done.
    documentView()->setInkStrokeInProgress(true);
  }
  p_event->accept();
}

void ZuPDFCommentInkTool::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_drawing || !(p_event->buttons() & Qt::LeftButton))
    return;
  const QPointF point = clampedPdfPagePoint(p_view, m_pageIndex, p_event->localPos());
  if (m_kind == Kind::Rubber) {
    // The rubber erases as it moves, in steps of at least one pixel.
    int page = m_pageIndex;
    const QPointF widgetPoint = p_view->mapPoint(point, S::PdfPage, S::Widget, &page);
    const QPointF travel = widgetPoint - m_lastRubberWidgetPoint;
    // The distance is measured in widget pixels, so the step is the same at any zoom. Smaller
    // moves add up, because the last point stays put: three moves of 0.4 pixels in one direction
    // make 1.2 and erase at the third.
    if (std::hypot(travel.x(), travel.y()) >= 1.0) {
      eraseStep(p_view, point);
      // Updated only after the step has used the old value as its start, so successive segments
      // join without gaps.
      m_lastRubberPoint = point;
      m_lastRubberWidgetPoint = widgetPoint;
      m_points.append(point);
    }
    p_view->updateView(false, false);
    p_event->accept();
    return;
  }
  if (m_points.isEmpty() || m_points.last() != point)
    m_points.append(point);
  p_view->updateView(false, false);
  p_event->accept();
}

// The points and the page are cleared only after the stroke is finished, since finishStroke()
// reads both. The tool stays active, so several strokes can be drawn in a row.
void ZuPDFCommentInkTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_drawing || p_event->button() != Qt::LeftButton)
    return;
  if (documentView())
    documentView()->setInkStrokeInProgress(false);
  if (m_kind == Kind::Pen)
    finishStroke(p_view);
  else
    finishErase();
  m_drawing = false;
  m_pageIndex = -1;
  m_points.clear();
  p_view->updateView(true, false);
  p_event->accept();
}

// A stroke needs two different points, so a click without movement leaves no ink. Each stroke
// becomes an annotation of its own.
void ZuPDFCommentInkTool::finishStroke(ZuPDFDocumentSingleView*) {
  if (m_points.size() < 2)
    return;
  const Formatting f = readFormatting();
  ZuEngineLock lock;
  FPDF_DOCUMENT document = documentHandle();
  if (!document)
    return;
  const Stamp stamp = newStamp();
  FPDF_ZU_ANNOTATION ink = ZuPDFAnnotationHelper::createInk(
      document, m_pageIndex, stamp.uuid, stamp.author, stamp.date, f.stroke, f.width);
  if (!ink)
    return;
  QVector<FS_POINTF> stroke;
  for (const QPointF& point : m_points)
    stroke.append(toPoint(point));
  // The stroke is added before the Rect is updated from it, and both come before recordCreation()
  // generates the appearance.
  FPDFAnnotDict_AddInkStroke(ink, stroke.constData(), stroke.size());
  FPDFAnnotDict_UpdateInkRect(ink);
  recordCreation(m_pageIndex, ink, [&](int p_id) {
    auto* command = new ZuPDFCommentInkCreateUndoRedoCmd(
        m_pageIndex, p_id, stamp.uuid, stamp.author, stamp.date, f.stroke, f.width);
    for (const QPointF& point : m_points)
      command->appendPoint(point);
    return command;
  });
}

namespace {

// Projects p onto the line and limits the foot to the segment. For a = (0, 0) and b = (10, 0), p =
// (3, 4) gives t = 0.3 and distance 4; p = (13, 4) gives t = 1.3, limited to 1, and distance 5. A
// segment of length zero counts as the point a, which also avoids a division by zero.
double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b) {
  const QPointF d = b - a;
  const double len2 = d.x() * d.x() + d.y() * d.y();
  double t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0;
  t = qBound(0.0, t, 1.0);
  const QPointF q = a + t * d;
  return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// The smallest distance between segments ab and cd. Unless they cross, it is reached at one of the
// four end points.
double distanceBetweenSegments(const QPointF& a,
                               const QPointF& b,
                               const QPointF& c,
                               const QPointF& d) {
  const auto cross = [](const QPointF& o, const QPointF& p, const QPointF& q) {
    return (p.x() - o.x()) * (q.y() - o.y()) - (p.y() - o.y()) * (q.x() - o.x());
  };
  const double d1 = cross(c, d, a), d2 = cross(c, d, b);
  const double d3 = cross(a, b, c), d4 = cross(a, b, d);
  // Segments cross when the ends of each lie on opposite sides of the other. Without this test (0,
  // 0)-(10, 0) and (5, -1)-(5, 1) would give 1, the nearest end point, instead of 0. Touching or
  // collinear segments fail the strict signs and are covered by the end point distances.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
    return 0;
  return std::min({distanceToSegment(a, c, d), distanceToSegment(b, c, d),
                   distanceToSegment(c, a, b), distanceToSegment(d, a, b)});
}

// Copies the ink's strokes in their order. Each vector gets its full size first, because the
// engine writes straight into its buffer. The caller holds the engine lock.
QVector<ZuPDFCommentInkTool::Stroke> strokesOf(FPDF_ZU_ANNOTATION p_ink) {
  QVector<ZuPDFCommentInkTool::Stroke> strokes;
  for (int i = 0; i < FPDFAnnotDict_GetInkStrokeCount(p_ink); ++i) {
    ZuPDFCommentInkTool::Stroke stroke(FPDFAnnotDict_GetInkStrokePointCount(p_ink, i));
    FPDFAnnotDict_GetInkStrokePoints(p_ink, i, stroke.data());
    strokes.append(stroke);
  }
  return strokes;
}

}  // namespace

// Cuts the strokes along the rubber's path from p_from to p_to. Points within reach are dropped,
// and a segment within reach is removed whole; no new points are made at the rubber's edge. An
// empty result with *p_hit true means that nothing is left of the ink. p_hit may be null.
QVector<ZuPDFCommentInkTool::Stroke> ZuPDFCommentInkTool::erased(const QVector<Stroke>& p_strokes,
                                                                 const QPointF& p_from,
                                                                 const QPointF& p_to,
                                                                 double p_radius,
                                                                 double p_pointRadius,
                                                                 bool* p_hit) {
  // Both widths count: a rubber of radius 2 on a line of half width 1 acts from a distance of 3.
  const double reach = p_radius + p_pointRadius;
  const bool pointsReachable = p_radius > 0 && p_pointRadius > 0;
  QVector<Stroke> result;
  bool anyHit = false;
  for (const Stroke& stroke : p_strokes) {
    QVector<Stroke> pieces(1);
    bool hitStroke = false;
    for (int k = 0; k < stroke.size(); ++k) {
      const QPointF p(stroke[k].x, stroke[k].y);
      bool hit = pointsReachable && distanceToSegment(p, p_from, p_to) <= reach;
      if (!hit) {
        pieces.last().append(stroke[k]);
        // A kept point may still begin a segment that the rubber crosses between two far points.
        // With points at x = 0, 10, 20, 30 and a reach of 3, a rubber at 15 touches no point but
        // cuts 10-20, leaving 0-10 and 20-30.
        if (k + 1 < stroke.size()) {
          const QPointF next(stroke[k + 1].x, stroke[k + 1].y);
          hit = distanceBetweenSegments(p, next, p_from, p_to) <= reach;
        }
      }
      if (hit) {
        // A new piece starts only if the current one has points, so consecutive hits add no empty
        // pieces. With the points above and the rubber at 10, the pieces are [0] and [20, 30], and
        // only the second is kept.
        hitStroke = true;
        if (!pieces.last().isEmpty())
          pieces.append(Stroke());
      }
    }
    if (!hitStroke) {
      // An untouched stroke stays as it is, a one-point dot included.
      result.append(stroke);
      continue;
    }
    anyHit = true;
    // What a cut leaves of one point is no stroke.
    for (const Stroke& piece : pieces)
      if (piece.size() >= 2)
        result.append(piece);
  }
  if (p_hit)
    *p_hit = anyHit;
  return result;
}

// Erases along one segment, from m_lastRubberPoint to p_to, on each ink annotation of the page.
// Inks are changed under the engine lock first; the reports and removals follow after that block.
void ZuPDFCommentInkTool::eraseStep(ZuPDFDocumentSingleView* p_view, const QPointF& p_to) {
  const Formatting f = readFormatting();
  const double radius = f.rubberWidth / 2;
  if (radius <= 0 || !documentView())
    return;
  ZuPDFDocumentView* view = documentView();
  QList<FPDF_ZU_ANNOTATION> changed;
  QList<FPDF_ZU_ANNOTATION> removed;
  {
    // The lock covers only this block, so it is released before the change reports go out.
    ZuEngineLock lock;
    FPDF_DOCUMENT document = documentHandle();
    if (!document)
      return;
    const QDateTime date = QDateTime::currentDateTime();
    const int count = FPDFDoc_GetPageAnnotCount(document, m_pageIndex);
    // The inks are collected before any is changed, so the loop below doesn't depend on the page's
    // annotation indices.
    QList<FPDF_ZU_ANNOTATION> inks;
    for (int i = 0; i < count; ++i) {
      FPDF_ZU_ANNOTATION ink = FPDFDoc_GetPageAnnot(document, m_pageIndex, i);
      if (ink && FPDFAnnotDict_GetSubtype(ink) == FPDF_ANNOT_INK)
        inks.append(ink);
    }
    for (FPDF_ZU_ANNOTATION ink : inks) {
      const QVector<Stroke> before = strokesOf(ink);
      // An ink emptied by an earlier step of this rubber stroke can still be on the page; it has
      // nothing left to cut.
      if (before.isEmpty())
        continue;
      bool hit = false;
      const QVector<Stroke> after = erased(before, m_lastRubberPoint, p_to, radius,
                                           FPDFAnnotDict_GetBorderWidth(ink) / 2, &hit);
      if (!hit)
        continue;
      // Read before the ink is changed, because the undo command needs the old date. The current
      // date stands in if the ink has none.
      const QDateTime previous = ZuPDFAnnotationHelper::modificationDate(ink, date);
      auto* command = static_cast<ZuPDFCommentInkEraseUndoRedoCmd*>(m_eraseCommand);
      if (!command && ZuPDFEditRecording::isUndoRecordingEnabled()) {
        // One command covers every ink this rubber stroke touches; it is in the history from
        // its first erasing step on.
        command = new ZuPDFCommentInkEraseUndoRedoCmd(m_pageIndex, date);
        m_eraseCommand = command;
        ZuPDFEditRecording::push(view, command);
        // Undo and redo wait until the rubber is lifted.
        view->setInkStrokeInProgress(true);
      }
      bool recorded = false;
      // The first hit on an ink stores its strokes from before the erasing; later hits update only
      // the result. Thus one undo goes back to the state before the rubber was pressed and not
      // just one step. An emptied result is handled by the deletion mark below.
      if (command) {
        if (!command->isRecorded(document, ink))
          command->recordInk(document, ink, previous, date, before, after);
        else if (!after.isEmpty())
          command->updateInk(document, ink, date, after);
        recorded = command->isRecorded(document, ink);
      }
      // The ink stays on the page if strokes remain or the command knows it. An empty result gets
      // in here only when it is recorded, so a command exists for the deletion mark.
      if (!after.isEmpty() || recorded) {
        // The stroke list is replaced as a whole, and the Rect is updated before the appearance is
        // generated from the new strokes.
        FPDFAnnotDict_ClearInkList(ink);
        for (const Stroke& stroke : after)
          FPDFAnnotDict_AddInkStroke(ink, stroke.constData(), stroke.size());
        FPDFAnnotDict_UpdateInkRect(ink);
        ZuPDFAnnotationHelper::setModificationDate(ink, date);
        ZuPDFAnnotationHelper::regenerateAppearance(document, ink, true);
        // An emptied ink stays until the rubber is lifted, so that undo brings it back whole.
        if (after.isEmpty())
          command->markInkForDeletion(document, ink, date);
        else
          changed.append(ink);
      } else {
        removed.append(ink);
      }
    }
  }
  if (!changed.isEmpty()) {
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, id()),
                          ZuReportChangeChanged, ZuReportCategoryAnnotation);
    report.setExtraInfos(new ZuAnnotationReportExtraInfos(ZuAnnotationChange::Properties));
    for (FPDF_ZU_ANNOTATION ink : changed)
      report.addEntity(new ZuFPDFZuAnnotationReportEntity(ink, m_pageIndex));
    view->processChangeReport(&report);
  }
  // Without undo recording an emptied ink goes at once, with its pop-up and replies.
  for (FPDF_ZU_ANNOTATION ink : removed) {
    // The deletion is reported before the removal, while the annotation can still be looked up.
    // The lock is taken for each removal, after its report.
    ZuPDFEditRecording::report(view, ZuChangeReportOrigin::Tool, id(), ZuReportChangeDeleted,
                               m_pageIndex, {ink});
    ZuEngineLock lock;
    ZuPDFAnnotationHelper::removeAnnotationWithDependents(documentHandle(), ink, m_pageIndex, true);
  }
  if (!changed.isEmpty() || !removed.isEmpty() || m_eraseCommand)
    p_view->updateView(true, false);
}

// Closes the current rubber stroke. The pointer is cleared first, so the next stroke starts a new
// command and a second call does nothing. If nothing was hit or recording is off, there is no
// command and the method returns early.
void ZuPDFCommentInkTool::finishErase() {
  auto* command = static_cast<ZuPDFCommentInkEraseUndoRedoCmd*>(m_eraseCommand);
  m_eraseCommand = nullptr;
  if (!command || !documentView())
    return;
  if (documentView())
    documentView()->setInkStrokeInProgress(false);
  // The annotations were changed step by step already; this passes the finished command on to the
  // view.
  command->applyToView(documentView()->undoRedoContext().documentTarget());
}

// For the pen this previews the stroke to come. For the rubber it shows the path of the steps
// taken so far as a translucent white trail, which goes away when the points are cleared.
void ZuPDFCommentInkTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  if (!m_drawing || p_view != singleView() || m_points.isEmpty())
    return;
  const Formatting f = readFormatting();
  int page = m_pageIndex;
  QPolygonF line;
  for (const QPointF& point : m_points)
    line.append(p_view->mapPoint(point, S::PdfPage, S::Widget, &page));
  p_painter->save();
  if (m_kind == Kind::Pen) {
    QPen pen = toolPen(f.stroke, widgetWidth(p_view, m_pageIndex, f.width), Qt::RoundJoin);
    // Round caps replace the flat ones from toolPen(), so the ends of the stroke look round like
    // its joins.
    pen.setCapStyle(Qt::RoundCap);
    p_painter->setPen(pen);
  } else {
    QPen pen(QColor(255, 255, 255, 200), qMax(1.0, widgetWidth(p_view, m_pageIndex, f.width)),
             Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p_painter->setPen(pen);
  }
  p_painter->drawPolyline(line);
  p_painter->restore();
}
