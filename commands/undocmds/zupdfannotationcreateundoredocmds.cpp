/*
 * Creates annotations on redo and removes them on undo. For single annotations a base command runs
 * the whole sequence and leaves only the building of the annotation to the createAnnotation()
 * override of ink, line, polygon, square, note or link. Markup over selected text is a command of
 * its own that handles a list of entries, possibly on several pages, in one step. Both store ids
 * instead of annotation handles: redo gives the new annotation its stored id, and undo finds it by
 * that id. Deletions are reported before the annotations go, creations after they exist.
 */
#include "commands/undocmds/zupdfannotationcreateundoredocmds.h"

#include <QSharedPointer>

#include "commands/undocmds/zupdfannotationundoredoreport.h"
#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"

namespace {

// The commands store dashes in a QVector while the creation helpers are given a QList. The values
// are copied in order, and an empty pattern stays empty.
QList<float> toList(const QVector<float>& p_values) {
  return QList<float>(p_values.begin(), p_values.end());
}

// The casts are explicit because braces do not allow an implicit narrowing from double to float.
// Precision drops to about seven significant digits: 100.1 becomes roughly 100.099998.
FS_POINTF toPoint(const QPointF& p_point) {
  return FS_POINTF{static_cast<float>(p_point.x()), static_cast<float>(p_point.y())};
}

}  // namespace

// ---- One annotation ----

ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    int p_popupId,
    const QUuid& p_uuid,
    const QString& p_author,
    const QDateTime& p_creationDate)
    : m_pageIndex(p_pageIndex),
      m_subtype(p_subtype),
      m_uuid(p_uuid),
      m_author(p_author),
      m_creationDate(p_creationDate),
      m_annotId(p_annotId),
      m_popupId(p_popupId) {}

ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::~ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd() = default;

// An estimate, not an exact size: the author counts one per UTF-16 unit, so a name of 5 characters
// gives 53. Derived commands add their own data to this value.
qint64 ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::memoryCost() const {
  return 48 + m_author.size();
}

// The fixed frame around the virtual createAnnotation(). The stored uuid, author and date are
// passed in on each run, so a repeated redo does not take a new identity or the current time.
void ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  step.view()->activateHandTool();
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(m_subtype);
  // The shared pointer keeps the page alive while m_page exposes it as a raw pointer during
  // createAnnotation().
  const QSharedPointer<ZuPDFPage> page = step.pdfDocument()->page(m_pageIndex, true);
  m_page = page.data();
  const Created created =
      createAnnotation(step.document(), m_pageIndex, m_uuid, m_author, m_creationDate);
  // Cleared before any return, since the local shared pointer ends with this method and m_page
  // would otherwise dangle.
  m_page = nullptr;
  // An override signals failure with a null first handle. Then no id is assigned, nothing is
  // reported and the views are not refreshed.
  if (!created.first)
    return;
  // Must use the same marking as undo, topLevel(m_subtype), because undo searches there for
  // m_annotId.
  marking.assignId(step.document(), m_pageIndex, created.first, true, m_annotId);
  // A popup id is assigned only if a popup was really made and the command has an id for it. Ink,
  // line, polygon, square and link pass -1 as popup id and return no popup.
  if (created.second && m_popupId >= 0)
    ZuPDFAnnotationIdMarking::popups().assignId(step.document(), m_pageIndex, created.second, true,
                                                m_popupId);
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeNew, m_pageIndex);
  report.add(created.first);
  // This handle is null for kinds without a popup, so add() is also called with null.
  report.add(created.second);
  report.sendTo(step.view());
  step.view()->updateViews(true, false);
}

// Looks the annotation up by id, as redo keeps no handle. If it is not found, the method ends
// after the selection was cleared and the hand tool activated, with no report sent.
void ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  step.view()->clearHoveredAndSelection();
  step.view()->activateHandTool();
  FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationIdMarking::topLevel(m_subtype).findById(
      step.document(), m_pageIndex, m_annotId);
  if (!annotation)
    return;
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeDeleted, m_pageIndex);
  report.add(annotation);
  // Sent before the removal, because the report refers to the annotation by a handle that is of no
  // use afterwards.
  report.sendTo(step.view());
  // m_popupId is not consulted here; a note's popup is left to this helper, which takes the
  // dependents along.
  ZuPDFAnnotationHelper::removeAnnotationWithDependents(step.document(), annotation, m_pageIndex,
                                                        true);
  step.view()->updateViews(true, true);
}

// ---- Ink ----

ZuPDFCommentInkCreateUndoRedoCmd::ZuPDFCommentInkCreateUndoRedoCmd(int p_pageIndex,
                                                                   int p_annotId,
                                                                   const QUuid& p_uuid,
                                                                   const QString& p_author,
                                                                   const QDateTime& p_date,
                                                                   const QColor& p_color,
                                                                   double p_width)
    : ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(p_pageIndex,
                                                 p_annotId,
                                                 FPDF_ANNOT_INK,
                                                 -1,
                                                 p_uuid,
                                                 p_author,
                                                 p_date),
      m_color(p_color),
      m_width(p_width) {}

// Counts 16 per point, the size of two doubles. With 100 points and an author of 5 characters the
// sum is 53 + 1600 + 24 = 1677.
qint64 ZuPDFCommentInkCreateUndoRedoCmd::memoryCost() const {
  return ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::memoryCost() + 16 * m_points.size() + 24;
}

// Builds one stroke from m_points, then the rectangle, then the appearance. The constructor does
// not fill m_points; while it is empty the result is an empty pair, and redo stops there.
ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::Created
ZuPDFCommentInkCreateUndoRedoCmd::createAnnotation(FPDF_DOCUMENT p_document,
                                                   int p_pageIndex,
                                                   const QUuid& p_uuid,
                                                   const QString& p_author,
                                                   const QDateTime& p_date) {
  if (m_points.isEmpty())
    return {};
  FPDF_ZU_ANNOTATION ink = ZuPDFAnnotationHelper::createInk(p_document, p_pageIndex, p_uuid,
                                                            p_author, p_date, m_color, m_width);
  if (!ink)
    return {};
  const FS_POINTF first = toPoint(m_points.first());
  // The stroke is started with the first point alone and must get index 0, because the append
  // calls below name stroke 0. With any other result no further points are added.
  if (FPDFAnnotDict_AddInkStroke(ink, &first, 1) == 0) {
    for (int i = 1; i < m_points.size(); ++i) {
      const FS_POINTF point = toPoint(m_points[i]);
      // A failed append ends the loop; the points added before it stay in the stroke.
      if (!FPDFAnnotDict_AppendInkStrokePoints(ink, 0, &point, 1))
        break;
    }
  }
  // The union of squares of the line width around every point.
  const double half = m_width / 2;
  // Starts from the first point, so the box never includes the origin by accident. For width 4 and
  // the points (10,20) and (30,50), half is 2 and the box ends as left 8, right 32, bottom 18, top
  // 52. A single point at (10,20) still gives a box of 4 by 4.
  double left = m_points.first().x() - half, right = m_points.first().x() + half;
  double bottom = m_points.first().y() - half, top = m_points.first().y() + half;
  // Visits the first point once more, which changes nothing, as its square is already the starting
  // box.
  for (const QPointF& point : m_points) {
    left = qMin(left, point.x() - half);
    right = qMax(right, point.x() + half);
    bottom = qMin(bottom, point.y() - half);
    top = qMax(top, point.y() + half);
  }
  // The member order is left, top, right, bottom, with top the larger y because PDF coordinates
  // grow upwards. The example above gives 8, 52, 32, 18.
  const FS_RECTF rect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                      static_cast<float>(bottom)};
  FPDFAnnotDict_SetRect(ink, &rect);
  // Comes last, after the points and the rectangle the appearance depends on are in place.
  ZuPDFAnnotationHelper::regenerateAppearance(p_document, ink, false);
  return {ink, nullptr};
}

// ---- Line ----

ZuPDFCommentLineCreateUndoRedoCmd::ZuPDFCommentLineCreateUndoRedoCmd(int p_pageIndex,
                                                                     int p_annotId,
                                                                     const QUuid& p_uuid,
                                                                     const QString& p_author,
                                                                     const QDateTime& p_date,
                                                                     const QColor& p_strokeColor,
                                                                     double p_width,
                                                                     const QColor& p_interiorColor,
                                                                     const QVector<float>& p_dashes,
                                                                     int p_startEnding,
                                                                     int p_endEnding,
                                                                     const QPointF& p_start,
                                                                     const QPointF& p_end)
    : ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(p_pageIndex,
                                                 p_annotId,
                                                 FPDF_ANNOT_LINE,
                                                 -1,
                                                 p_uuid,
                                                 p_author,
                                                 p_date),
      m_strokeColor(p_strokeColor),
      m_width(p_width),
      m_interiorColor(p_interiorColor),
      m_dashes(p_dashes),
      m_startEnding(p_startEnding),
      m_endEnding(p_endEnding),
      m_start(p_start),
      m_end(p_end) {}

// Each dash counts 4, the size of a float. Two dashes and an author of 5 characters give 53 + 8 +
// 80 = 141.
qint64 ZuPDFCommentLineCreateUndoRedoCmd::memoryCost() const {
  return ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::memoryCost() + 4 * m_dashes.size() + 80;
}

// The order matters: the end points are written first, the rectangle is updated from the line, and
// the appearance is generated last. A null line returns an empty pair before any of these calls.
ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::Created
ZuPDFCommentLineCreateUndoRedoCmd::createAnnotation(FPDF_DOCUMENT p_document,
                                                    int p_pageIndex,
                                                    const QUuid& p_uuid,
                                                    const QString& p_author,
                                                    const QDateTime& p_date) {
  FPDF_ZU_ANNOTATION line = ZuPDFAnnotationHelper::createLine(
      p_document, p_pageIndex, p_uuid, p_author, p_date, m_start, m_end, m_strokeColor, m_width,
      m_interiorColor, toList(m_dashes), m_startEnding, m_endEnding);
  if (!line)
    return {};
  // The end points were already passed to createLine() as doubles; here they are set on the
  // annotation as floats, before the rectangle update that follows.
  FPDFAnnotDict_SetLine(line, toPoint(m_start), toPoint(m_end));
  FPDFAnnotDict_UpdateLineRect(p_document, line);
  ZuPDFAnnotationHelper::regenerateAppearance(p_document, line, false);
  return {line, nullptr};
}

// ---- Polygon and polyline ----

ZuPDFCommentPolyCreateUndoRedoCmd::ZuPDFCommentPolyCreateUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    const QUuid& p_uuid,
    const QString& p_author,
    const QDateTime& p_date,
    const QColor& p_strokeColor,
    double p_width,
    const QColor& p_interiorColor,
    const QVector<float>& p_dashes,
    int p_startEnding,
    int p_endEnding,
    bool p_closed,
    const QVector<QPointF>& p_vertices)
    : ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(
          p_pageIndex,
          p_annotId,
          p_closed ? FPDF_ANNOT_POLYGON : FPDF_ANNOT_POLYLINE,
          -1,
          p_uuid,
          p_author,
          p_date),
      m_strokeColor(p_strokeColor),
      m_width(p_width),
      m_interiorColor(p_interiorColor),
      m_dashes(p_dashes),
      m_startEnding(p_startEnding),
      m_endEnding(p_endEnding),
      m_vertices(p_vertices) {}

// A vertex counts 16 and a dash 4. Four vertices, no dashes and an author of 5 characters give 53
// + 64 + 0 + 48 = 165.
qint64 ZuPDFCommentPolyCreateUndoRedoCmd::memoryCost() const {
  return ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::memoryCost() + 16 * m_vertices.size() +
         4 * m_dashes.size() + 48;
}

// Serves both shapes. The constructor turned p_closed into the subtype, so comparing m_subtype
// with FPDF_ANNOT_POLYGON gives that choice back without a separate field.
ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::Created
ZuPDFCommentPolyCreateUndoRedoCmd::createAnnotation(FPDF_DOCUMENT p_document,
                                                    int p_pageIndex,
                                                    const QUuid& p_uuid,
                                                    const QString& p_author,
                                                    const QDateTime& p_date) {
  FPDF_ZU_ANNOTATION poly = ZuPDFAnnotationHelper::createPolygonOrPolyline(
      p_document, p_pageIndex, p_uuid, p_author, p_date, m_subtype == FPDF_ANNOT_POLYGON,
      m_strokeColor, m_width, m_interiorColor, toList(m_dashes), m_startEnding, m_endEnding);
  if (!poly)
    return {};
  // Vertices are appended one by one in stored order, which fixes the outline. The rectangle
  // update has to wait until the last one is in.
  for (const QPointF& vertex : m_vertices)
    FPDFAnnotDict_AppendVertex(poly, toPoint(vertex));
  FPDFAnnotDict_UpdatePolyRect(p_document, poly);
  ZuPDFAnnotationHelper::regenerateAppearance(p_document, poly, false);
  return {poly, nullptr};
}

// ---- Square and ellipse ----

ZuPDFCommentSquareEllipseCreateUndoRedoCmd::ZuPDFCommentSquareEllipseCreateUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    const QUuid& p_uuid,
    const QString& p_author,
    const QDateTime& p_date,
    const QColor& p_strokeColor,
    double p_width,
    const QColor& p_interiorColor,
    const QVector<float>& p_dashes,
    bool p_square,
    const QRectF& p_rect)
    : ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(p_pageIndex,
                                                 p_annotId,
                                                 p_square ? FPDF_ANNOT_SQUARE : FPDF_ANNOT_CIRCLE,
                                                 -1,
                                                 p_uuid,
                                                 p_author,
                                                 p_date),
      m_strokeColor(p_strokeColor),
      m_width(p_width),
      m_interiorColor(p_interiorColor),
      m_dashes(p_dashes),
      m_rect(p_rect) {}

// Only the dashes and the author vary in size; the rectangle, colours and width are part of the
// constant 72.
qint64 ZuPDFCommentSquareEllipseCreateUndoRedoCmd::memoryCost() const {
  return ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::memoryCost() + 4 * m_dashes.size() + 72;
}

// Square and ellipse differ only in the flag derived from m_subtype. The rectangle goes straight
// into the creation call, so no later rectangle update is made, unlike for lines and polygons.
ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::Created
ZuPDFCommentSquareEllipseCreateUndoRedoCmd::createAnnotation(FPDF_DOCUMENT p_document,
                                                             int p_pageIndex,
                                                             const QUuid& p_uuid,
                                                             const QString& p_author,
                                                             const QDateTime& p_date) {
  FPDF_ZU_ANNOTATION shape = ZuPDFAnnotationHelper::createSquareOrCircle(
      p_document, p_pageIndex, p_uuid, p_author, p_date, m_subtype == FPDF_ANNOT_SQUARE, m_rect,
      m_strokeColor, m_width, m_interiorColor, toList(m_dashes));
  if (!shape)
    return {};
  ZuPDFAnnotationHelper::regenerateAppearance(p_document, shape, false);
  return {shape, nullptr};
}

// ---- Text note ----

ZuPDFCommentTextNoteCreateUndoRedoCmd::ZuPDFCommentTextNoteCreateUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_popupId,
    const QUuid& p_uuid,
    const QString& p_author,
    const QDateTime& p_date,
    const QColor& p_color,
    int p_icon,
    const QPointF& p_position,
    std::optional<FS_RECTF> p_popupRect)
    : ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(p_pageIndex,
                                                 p_annotId,
                                                 FPDF_ANNOT_TEXT,
                                                 p_popupId,
                                                 p_uuid,
                                                 p_author,
                                                 p_date),
      m_color(p_color),
      m_icon(p_icon),
      m_position(p_position),
      m_popupRect(p_popupRect) {}

// Apart from the author nothing here varies in length, so a constant is enough: 53 + 36 = 89 for
// an author of 5 characters.
qint64 ZuPDFCommentTextNoteCreateUndoRedoCmd::memoryCost() const {
  return ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::memoryCost() + 36;
}

// The only override here that returns a second handle. If the note cannot be made, no popup is
// tried; if only the popup fails, the note is still returned, and redo gives the note its id and
// skips the popup id.
ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::Created
ZuPDFCommentTextNoteCreateUndoRedoCmd::createAnnotation(FPDF_DOCUMENT p_document,
                                                        int p_pageIndex,
                                                        const QUuid& p_uuid,
                                                        const QString& p_author,
                                                        const QDateTime& p_date) {
  FPDF_ZU_ANNOTATION note = ZuPDFAnnotationHelper::createNote(
      p_document, p_pageIndex, p_uuid, p_author, p_date, m_position, m_color, m_icon);
  if (!note)
    return {};
  // Needs the finished note as its parent and takes the stored date too. m_popupRect is optional
  // and is passed on as it is, with or without a value.
  FPDF_ZU_ANNOTATION popup =
      ZuPDFAnnotationHelper::createPopup(p_document, p_pageIndex, note, p_date, true, m_popupRect);
  ZuPDFAnnotationHelper::regenerateAppearance(p_document, note, false);
  return {note, popup};
}

// ---- Link rectangle ----

ZuPDFLinkRectCreateUndoRedoCmd::ZuPDFLinkRectCreateUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    const QUuid& p_uuid,
    const QString& p_author,
    const QDateTime& p_date,
    const FS_RECTF& p_rect,
    const QVector<FS_QUADPOINTSF>& p_quads)
    : ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(p_pageIndex,
                                                 p_annotId,
                                                 FPDF_ANNOT_LINK,
                                                 -1,
                                                 p_uuid,
                                                 p_author,
                                                 p_date),
      m_rect(p_rect),
      m_quads(p_quads) {}

// A quad counts 32, the size of eight floats. Two quads and an author of 5 characters give 53 + 64
// + 16 = 133.
qint64 ZuPDFLinkRectCreateUndoRedoCmd::memoryCost() const {
  return ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::memoryCost() + 32 * m_quads.size() + 16;
}

// Does not regenerate an appearance, unlike the other overrides. It needs no null check of its
// own, because a null link in the pair is what redo tests for.
ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::Created
ZuPDFLinkRectCreateUndoRedoCmd::createAnnotation(FPDF_DOCUMENT p_document,
                                                 int p_pageIndex,
                                                 const QUuid& p_uuid,
                                                 const QString& p_author,
                                                 const QDateTime& p_date) {
  FPDF_ZU_ANNOTATION link =
      ZuPDFAnnotationHelper::createLink(p_document, p_pageIndex, p_uuid, p_author, p_date, m_rect,
                                        QList<FS_QUADPOINTSF>(m_quads.begin(), m_quads.end()));
  return {link, nullptr};
}

// ---- Markup over selected text ----

ZuPDFAnnotateSelectedTextCreateUndoRedoCmd::ZuPDFAnnotateSelectedTextCreateUndoRedoCmd(
    const QString& p_author,
    const QDateTime& p_date,
    ZuTextSelectType p_type,
    const QColor& p_color,
    bool p_withPopup)
    : m_author(p_author),
      m_creationDate(p_date),
      m_type(p_type),
      m_color(p_color),
      m_withPopup(p_withPopup) {}

namespace {

// A number that fromNumber() rejects becomes Select, whatever it may have left in the variable.
ZuTextSelectType typeOfNumber(int p_kind) {
  ZuTextSelectType type = ZuTextSelectType::Select;
  return ZuTextSelectTypes::fromNumber(p_kind, &type) ? type : ZuTextSelectType::Select;
}

}  // namespace

// The number is converted before delegating, so m_type is set in one constructor only and holds
// Select for an unknown number.
ZuPDFAnnotateSelectedTextCreateUndoRedoCmd::ZuPDFAnnotateSelectedTextCreateUndoRedoCmd(
    const QString& p_author,
    const QDateTime& p_date,
    int p_kind,
    const QColor& p_color,
    bool p_withPopup)
    : ZuPDFAnnotateSelectedTextCreateUndoRedoCmd(p_author,
                                                 p_date,
                                                 typeOfNumber(p_kind),
                                                 p_color,
                                                 p_withPopup) {}

// Returns 0 for a selection type that makes no annotation. Redo and undo test for 0 first and then
// do nothing, so annotationSubtype() is asked only for types that have a subtype.
int ZuPDFAnnotateSelectedTextCreateUndoRedoCmd::subtype() const {
  return ZuTextSelectTypes::isAnnotation(m_type) ? ZuTextSelectTypes::annotationSubtype(m_type) : 0;
}

// Silently drops an entry that could not be found again by id. With popups on, both ids are
// needed: annotation id 5 with popup id -1 is dropped, but kept when m_withPopup is false.
void ZuPDFAnnotateSelectedTextCreateUndoRedoCmd::addEntry(int p_pageIndex,
                                                          int p_annotId,
                                                          int p_popupId,
                                                          const QUuid& p_uuid,
                                                          const FS_RECTF& p_rect,
                                                          const QVector<FS_QUADPOINTSF>& p_quads) {
  if (p_annotId < 0 || (m_withPopup && p_popupId < 0))
    return;
  // The braces follow the field order of Entry, not the parameter order. The two ids at the end
  // are both int, so swapping them would still compile.
  m_entries.append({p_pageIndex, p_uuid, p_rect, p_quads, p_annotId, p_popupId});
}

// Quads are summed over the entries at 32 each. Two entries with 3 quads in total and an author of
// 5 characters give 88 + 5 + 96 + 29 = 218.
qint64 ZuPDFAnnotateSelectedTextCreateUndoRedoCmd::memoryCost() const {
  qint64 quads = 0;
  for (const Entry& entry : m_entries)
    quads += entry.quads.size();
  return 44 * m_entries.size() + m_author.size() + 32 * quads + 29;
}

// Creates the annotations of all entries under one step and reports them together. An entry that
// fails is skipped and the others are still made, so a partial result is possible.
void ZuPDFAnnotateSelectedTextCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  if (subtype() == 0)
    return;
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  step.view()->activateHandTool();
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(subtype());
  // The entries may lie on different pages, so the report gets -1 here and the page is given with
  // each added annotation.
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeNew, -1);
  for (const Entry& entry : m_entries) {
    const QList<FS_QUADPOINTSF> quads(entry.quads.begin(), entry.quads.end());
    // Links go through their own helper, which takes no colour; m_color is used only for the other
    // markup types.
    FPDF_ZU_ANNOTATION annotation =
        m_type == ZuTextSelectType::Link
            ? ZuPDFAnnotationHelper::createLink(step.document(), entry.pageIndex, entry.uuid,
                                                m_author, m_creationDate, entry.rect, quads)
            : ZuPDFAnnotationHelper::createTextMarkup(step.document(), entry.pageIndex, entry.uuid,
                                                      m_author, m_creationDate, m_type, entry.rect,
                                                      quads, m_color);
    if (!annotation)
      continue;
    // Assigned under the marking for subtype(), the one undo searches. Each entry has its own id,
    // so several annotations on one page stay distinct.
    marking.assignId(step.document(), entry.pageIndex, annotation, true, entry.annotId);
    report.add(annotation, entry.pageIndex);
    if (!m_withPopup)
      continue;
    FPDF_ZU_ANNOTATION popup = ZuPDFAnnotationHelper::createPopup(step.document(), entry.pageIndex,
                                                                  annotation, m_creationDate, true);
    // The annotation is already marked and reported at this point, so a failed popup costs only
    // the popup.
    if (!popup)
      continue;
    // addEntry() already refuses a negative popup id when popups are on; the test keeps such an id
    // from being assigned in any case.
    if (entry.popupId >= 0)
      ZuPDFAnnotationIdMarking::popups().assignId(step.document(), entry.pageIndex, popup, true,
                                                  entry.popupId);
    report.add(popup, entry.pageIndex);
  }
  report.sendTo(step.view());
  step.view()->updateViews(true, false);
}

// Works in two passes: find and report the annotations, then remove them. The single report
// therefore goes out while the handles in it still refer to existing annotations.
void ZuPDFAnnotateSelectedTextCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  if (subtype() == 0)
    return;
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  step.view()->clearHoveredAndSelection();
  step.view()->activateHandTool();
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(subtype());
  QList<FPDF_ZU_ANNOTATION> found;
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeDeleted, -1);
  for (const Entry& entry : m_entries) {
    // A null result is appended as well, so that found[i] always belongs to m_entries[i] in the
    // second pass.
    found.append(marking.findById(step.document(), entry.pageIndex, entry.annotId));
    report.add(found.last(), entry.pageIndex);
  }
  report.sendTo(step.view());
  for (int i = 0; i < m_entries.size(); ++i) {
    // Entries whose annotation was not found are passed over, and the rest are still removed.
    if (found[i])
      ZuPDFAnnotationHelper::removeAnnotationWithDependents(step.document(), found[i],
                                                            m_entries[i].pageIndex, true);
  }
  step.view()->updateViews(true, true);
}
