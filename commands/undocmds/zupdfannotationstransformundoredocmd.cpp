/*
 * Replays recorded geometry changes of annotations on one page, in either direction. The add
 * methods only store records; nothing is written to the document until redo() or undo() calls
 * apply(). That method finds each record's annotation by subtype and id, lets the record write its
 * old or new geometry through the virtual applyGeometry(), and then sets the modification date
 * and, where the record asks for it, regenerates the appearance. The record classes differ in what
 * they keep: ink and whole polygons hold the old points plus one offset, the others hold both the
 * old and the new state.
 */
#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"

#include "commands/undocmds/zupdfannotationundoredoreport.h"
#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfidmarking.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"

namespace {

using Cmd = ZuPDFAnnotationsTransformUndoRedoCmd;

// Returns a new point and leaves the argument alone, so callers can shift a copy while the stored
// points stay as recorded.
FS_POINTF moved(const FS_POINTF& p_point, const FS_POINTF& p_offset) {
  return FS_POINTF{p_point.x + p_offset.x, p_point.y + p_offset.y};
}

// Keeps the strokes as they were before the move and a single offset for all of them. Both
// directions start from these stored points, not from what the annotation holds now, so repeated
// undo and redo add up no rounding error. With a point at (10, 20) and an offset of (5, -3), redo
// writes (15, 17) and undo writes (10, 20) exactly.
class InkAnnotData : public Cmd::AnnotData {
 public:
  InkAnnotData(int p_id,
               const QDateTime& p_date,
               const QVector<Cmd::Points>& p_strokes,
               const FS_POINTF& p_offset)
      : AnnotData(p_id, FPDF_ANNOT_INK, p_date), strokes(p_strokes), offset(p_offset) {}
  // Grows with the total number of points over all strokes: strokes of 3 and 5 points give 24 + 8
  // * 8 = 88.
  qint64 memoryCost() const override {
    qint64 points = 0;
    for (const Cmd::Points& stroke : strokes)
      points += stroke.size();
    return 24 + 8 * points;
  }
  bool applyGeometry(bool p_useOld,
                     FPDF_DOCUMENT p_document,
                     FPDF_ZU_ANNOTATION p_annotation) override {
    if (!p_document || !p_annotation)
      return false;
    // Remembers whether at least one stroke was accepted, so that the rectangle is updated once
    // after the loop, and not at all when no stroke changed.
    bool written = false;
    for (int i = 0; i < strokes.size(); ++i) {
      // A copy, because the redo branch shifts the points in place; shifting the stored stroke
      // would move the ink further with every redo and lose the position that undo needs.
      Cmd::Points points = strokes[i];
      if (!p_useOld) {
        for (FS_POINTF& point : points)
          point = moved(point, offset);
      }
      // The index i is the stroke's position in the annotation, so an empty stroke is skipped here
      // but still keeps its number, and the strokes after it go to their own places. No point
      // count is passed, so a recorded stroke has to match the length of the one it replaces.
      if (!points.isEmpty() &&
          FPDFAnnotDict_SetInkStrokePoints(p_annotation, i, points.constData()))
        written = true;
    }
    if (written)
      FPDFAnnotDict_UpdateInkRect(p_annotation);
    // True means that the annotation was there to work on, not that a stroke was written; apply()
    // then goes on to date and report it.
    return true;
  }
  QVector<Cmd::Points> strokes;
  FS_POINTF offset;
};

// Stores both end points for both directions, so one record can describe a moved line as well as
// one where a single end was dragged; in the latter case the other end has equal old and new
// values.
class LineAnnotData : public Cmd::AnnotData {
 public:
  LineAnnotData(int p_id,
                const QDateTime& p_date,
                const FS_POINTF& p_oldStart,
                const FS_POINTF& p_oldEnd,
                const FS_POINTF& p_newStart,
                const FS_POINTF& p_newEnd)
      : AnnotData(p_id, FPDF_ANNOT_LINE, p_date),
        oldStart(p_oldStart),
        oldEnd(p_oldEnd),
        newStart(p_newStart),
        newEnd(p_newEnd) {}
  qint64 memoryCost() const override { return 48; }
  bool applyGeometry(bool p_useOld,
                     FPDF_DOCUMENT p_document,
                     FPDF_ZU_ANNOTATION p_annotation) override {
    if (!p_document || !p_annotation)
      return false;
    // The rectangle follows from the line, so it is updated only after the new end points have
    // been accepted.
    if (FPDFAnnotDict_SetLine(p_annotation, p_useOld ? oldStart : newStart,
                              p_useOld ? oldEnd : newEnd))
      FPDFAnnotDict_UpdateLineRect(p_document, p_annotation);
    return true;
  }
  FS_POINTF oldStart, oldEnd, newStart, newEnd;
};

// A move of the whole polygon or polyline: the old vertices and one offset, from which redo
// computes the new positions. The flag passed to the constructor picks the subtype, which must be
// the annotation's real one because apply() searches by it.
class PolyAnnotAllVertexsData : public Cmd::AnnotData {
 public:
  PolyAnnotAllVertexsData(int p_id,
                          bool p_polygon,
                          const QDateTime& p_date,
                          const Cmd::Points& p_vertices,
                          const FS_POINTF& p_offset)
      : AnnotData(p_id, p_polygon ? FPDF_ANNOT_POLYGON : FPDF_ANNOT_POLYLINE, p_date),
        vertices(p_vertices),
        offset(p_offset) {}
  qint64 memoryCost() const override { return 24 + 8 * vertices.size(); }
  bool applyGeometry(bool p_useOld,
                     FPDF_DOCUMENT p_document,
                     FPDF_ZU_ANNOTATION p_annotation) override {
    if (!p_document || !p_annotation)
      return false;
    // Works on a copy so that the vertices from before the move stay available for the next undo
    // or redo.
    Cmd::Points points = vertices;
    if (!p_useOld) {
      for (FS_POINTF& point : points)
        point = moved(point, offset);
    }
    // The call gets a bare pointer without a count, so the record must hold as many vertices as
    // the annotation has. An empty list is not passed on, and the rectangle then stays as it is.
    if (!points.isEmpty() && FPDFAnnotDict_SetVertices(p_annotation, points.constData()))
      FPDFAnnotDict_UpdatePolyRect(p_document, p_annotation);
    return true;
  }
  Cmd::Points vertices;
  FS_POINTF offset;
};

// A drag of one vertex, stored as its index with the old and new position. The other vertices are
// not recorded, so the index must still mean the same vertex when the step is replayed.
class PolyAnnotSingleVertexData : public Cmd::AnnotData {
 public:
  PolyAnnotSingleVertexData(int p_id,
                            bool p_polygon,
                            const QDateTime& p_date,
                            int p_index,
                            const FS_POINTF& p_old,
                            const FS_POINTF& p_new)
      : AnnotData(p_id, p_polygon ? FPDF_ANNOT_POLYGON : FPDF_ANNOT_POLYLINE, p_date),
        oldPoint(p_old),
        newPoint(p_new),
        vertexIndex(p_index) {}
  qint64 memoryCost() const override { return 36; }
  bool applyGeometry(bool p_useOld,
                     FPDF_DOCUMENT p_document,
                     FPDF_ZU_ANNOTATION p_annotation) override {
    if (!p_document || !p_annotation)
      return false;
    // Even one moved vertex can change the extent of the whole shape, hence the rectangle update
    // after a successful write.
    if (FPDFAnnotDict_SetVertex(p_annotation, vertexIndex, p_useOld ? oldPoint : newPoint))
      FPDFAnnotDict_UpdatePolyRect(p_document, p_annotation);
    return true;
  }
  FS_POINTF oldPoint, newPoint;
  int vertexIndex;
};

// Square, ellipse, text note and plain stamp: only the rectangle.
class RectAnnotData : public Cmd::AnnotData {
 public:
  RectAnnotData(int p_id,
                int p_subtype,
                const QDateTime& p_date,
                const FS_RECTF& p_old,
                const FS_RECTF& p_new,
                bool p_regenerate)
      : AnnotData(p_id, p_subtype, p_date),
        oldRect(p_old),
        newRect(p_new),
        regenerate(p_regenerate) {}
  // Chosen per record rather than per class, since the kinds that share this class differ: shapes
  // and text notes are recorded with true, plain stamps with false.
  bool needsAppearanceRegeneration() const override { return regenerate; }
  qint64 memoryCost() const override { return 48; }
  bool applyGeometry(bool p_useOld,
                     FPDF_DOCUMENT p_document,
                     FPDF_ZU_ANNOTATION p_annotation) override {
    if (!p_document || !p_annotation)
      return false;
    FPDFAnnotDict_SetRect(p_annotation, p_useOld ? &oldRect : &newRect);
    return true;
  }
  FS_RECTF oldRect, newRect;
  bool regenerate;
};

// A stamp whose appearance content changes together with its rectangle. Both content strings are
// kept in full, so either state can be written back without computing it again.
class StampAdvancedAnnotData : public Cmd::AnnotData {
 public:
  StampAdvancedAnnotData(int p_id,
                         const QDateTime& p_date,
                         const QString& p_oldContent,
                         const QString& p_newContent,
                         const FS_RECTF& p_old,
                         const FS_RECTF& p_new)
      : AnnotData(p_id, FPDF_ANNOT_STAMP, p_date),
        oldContent(p_oldContent),
        newContent(p_newContent),
        oldRect(p_old),
        newRect(p_new) {}
  // applyGeometry() has already written the appearance content that belongs to the state, so
  // apply() must not follow it with a regeneration.
  bool needsAppearanceRegeneration() const override { return false; }
  // The content strings dominate the cost: 100 characters before and 120 after give 48 + 100 + 120
  // = 268.
  qint64 memoryCost() const override { return 48 + oldContent.size() + newContent.size(); }
  bool applyGeometry(bool p_useOld,
                     FPDF_DOCUMENT p_document,
                     FPDF_ZU_ANNOTATION p_annotation) override {
    if (!p_document || !p_annotation)
      return false;
    // The rectangle and the content are picked by the same flag, so the two written below belong
    // to the same state.
    const FS_RECTF& rect = p_useOld ? oldRect : newRect;
    ZuPDFAnnotationHelper::setAppearanceStream(p_document, p_annotation, 0, false,
                                               p_useOld ? oldContent : newContent);
    FPDFAnnotDict_SetRect(p_annotation, &rect);
    // PDF fits an appearance's bounding box onto the annotation rectangle. Setting both to the
    // same values keeps the content from being scaled or shifted, as long as the appearance's
    // matrix is the identity.
    FPDFAnnotDict_SetAPBBox(p_annotation, 0, &rect);
    return true;
  }
  QString oldContent, newContent;
  FS_RECTF oldRect, newRect;
};

// Links carry quadrilaterals besides their rectangle, and both are stored for both states. Either
// list of quadrilaterals may be empty; applyGeometry() then derives one from the rectangle.
class LinkAnnotData : public Cmd::AnnotData {
 public:
  LinkAnnotData(int p_id,
                const QDateTime& p_date,
                const Cmd::Quads& p_oldQuads,
                const Cmd::Quads& p_newQuads,
                const FS_RECTF& p_old,
                const FS_RECTF& p_new)
      : AnnotData(p_id, FPDF_ANNOT_LINK, p_date),
        oldQuads(p_oldQuads),
        newQuads(p_newQuads),
        oldRect(p_old),
        newRect(p_new) {}
  bool needsAppearanceRegeneration() const override { return false; }
  // One quadrilateral before and one after give 48 + 32 * 2 = 112; the one derived from the
  // rectangle is not stored and not counted.
  qint64 memoryCost() const override { return 48 + 32 * (oldQuads.size() + newQuads.size()); }
  bool applyGeometry(bool p_useOld,
                     FPDF_DOCUMENT p_document,
                     FPDF_ZU_ANNOTATION p_annotation) override {
    if (!p_document || !p_annotation)
      return false;
    const FS_RECTF& rect = p_useOld ? oldRect : newRect;
    // A copy, so the quadrilateral appended below for an empty list does not end up in the record.
    Cmd::Quads quads = p_useOld ? oldQuads : newQuads;
    // For a rectangle with left 10, top 50, right 40 and bottom 30 the points are (10, 50), (40,
    // 50), (10, 30), (40, 30). Because of this, undoing the move of a link that had no
    // quadrilaterals leaves it with one that covers its old rectangle.
    if (quads.isEmpty()) {
      // One quadrilateral of the rectangle's corners: top left, top right, bottom left,
      // bottom right.
      quads.append(FS_QUADPOINTSF{rect.left, rect.top, rect.right, rect.top, rect.left, rect.bottom,
                                  rect.right, rect.bottom});
    }
    FPDFAnnotDict_SetQuadPoints(p_annotation, quads.size(), quads.constData());
    FPDFAnnotDict_SetRect(p_annotation, &rect);
    return true;
  }
  Cmd::Quads oldQuads, newQuads;
  FS_RECTF oldRect, newRect;
};

}  // namespace

ZuPDFAnnotationsTransformUndoRedoCmd::ZuPDFAnnotationsTransformUndoRedoCmd(
    int p_pageIndex,
    const QDateTime& p_newDate)
    : m_pageIndex(p_pageIndex), m_newModificationDate(p_newDate) {}

ZuPDFAnnotationsTransformUndoRedoCmd::~ZuPDFAnnotationsTransformUndoRedoCmd() = default;

// Takes the strokes from before the move; redo adds the offset itself, so points that are already
// shifted would be moved twice.
void ZuPDFAnnotationsTransformUndoRedoCmd::addInk(int p_annotId,
                                                  const QDateTime& p_oldDate,
                                                  const QVector<Points>& p_strokes,
                                                  const FS_POINTF& p_offset) {
  m_records.push_back(std::make_unique<InkAnnotData>(p_annotId, p_oldDate, p_strokes, p_offset));
}

void ZuPDFAnnotationsTransformUndoRedoCmd::addLine(int p_annotId,
                                                   const QDateTime& p_oldDate,
                                                   const FS_POINTF& p_oldStart,
                                                   const FS_POINTF& p_oldEnd,
                                                   const FS_POINTF& p_newStart,
                                                   const FS_POINTF& p_newEnd) {
  m_records.push_back(std::make_unique<LineAnnotData>(p_annotId, p_oldDate, p_oldStart, p_oldEnd,
                                                      p_newStart, p_newEnd));
}

// As with ink, the vertices are those from before the move, and the offset is applied on redo
// only.
void ZuPDFAnnotationsTransformUndoRedoCmd::addPolyAllVertices(int p_annotId,
                                                              bool p_isPolygon,
                                                              const QDateTime& p_oldDate,
                                                              const Points& p_vertices,
                                                              const FS_POINTF& p_offset) {
  m_records.push_back(std::make_unique<PolyAnnotAllVertexsData>(p_annotId, p_isPolygon, p_oldDate,
                                                                p_vertices, p_offset));
}

void ZuPDFAnnotationsTransformUndoRedoCmd::addPolySingleVertex(int p_annotId,
                                                               bool p_isPolygon,
                                                               const QDateTime& p_oldDate,
                                                               int p_vertexIndex,
                                                               const FS_POINTF& p_oldPoint,
                                                               const FS_POINTF& p_newPoint) {
  m_records.push_back(std::make_unique<PolyAnnotSingleVertexData>(
      p_annotId, p_isPolygon, p_oldDate, p_vertexIndex, p_oldPoint, p_newPoint));
}

void ZuPDFAnnotationsTransformUndoRedoCmd::addSquareEllipse(int p_annotId,
                                                            bool p_isSquare,
                                                            const QDateTime& p_oldDate,
                                                            const FS_RECTF& p_oldRect,
                                                            const FS_RECTF& p_newRect) {
  // PDF has no ellipse subtype of its own; Circle covers ellipses too. The last argument asks for
  // a new appearance after the rectangle has changed.
  m_records.push_back(
      std::make_unique<RectAnnotData>(p_annotId, p_isSquare ? FPDF_ANNOT_SQUARE : FPDF_ANNOT_CIRCLE,
                                      p_oldDate, p_oldRect, p_newRect, true));
}

void ZuPDFAnnotationsTransformUndoRedoCmd::addTextNote(int p_annotId,
                                                       const QDateTime& p_oldDate,
                                                       const FS_RECTF& p_oldRect,
                                                       const FS_RECTF& p_newRect) {
  m_records.push_back(std::make_unique<RectAnnotData>(p_annotId, FPDF_ANNOT_TEXT, p_oldDate,
                                                      p_oldRect, p_newRect, true));
}

void ZuPDFAnnotationsTransformUndoRedoCmd::addStampSimple(int p_annotId,
                                                          const QDateTime& p_oldDate,
                                                          const FS_RECTF& p_oldRect,
                                                          const FS_RECTF& p_newRect) {
  // Passes false for regeneration: only the rectangle changes, and the stamp keeps the appearance
  // it has.
  m_records.push_back(std::make_unique<RectAnnotData>(p_annotId, FPDF_ANNOT_STAMP, p_oldDate,
                                                      p_oldRect, p_newRect, false));
}

void ZuPDFAnnotationsTransformUndoRedoCmd::addStampAdvanced(int p_annotId,
                                                            const QDateTime& p_oldDate,
                                                            const QString& p_oldContent,
                                                            const QString& p_newContent,
                                                            const FS_RECTF& p_oldRect,
                                                            const FS_RECTF& p_newRect) {
  m_records.push_back(std::make_unique<StampAdvancedAnnotData>(p_annotId, p_oldDate, p_oldContent,
                                                               p_newContent, p_oldRect, p_newRect));
}

void ZuPDFAnnotationsTransformUndoRedoCmd::addLink(int p_annotId,
                                                   const QDateTime& p_oldDate,
                                                   const Quads& p_oldQuads,
                                                   const Quads& p_newQuads,
                                                   const FS_RECTF& p_oldRect,
                                                   const FS_RECTF& p_newRect) {
  m_records.push_back(std::make_unique<LinkAnnotData>(p_annotId, p_oldDate, p_oldQuads, p_newQuads,
                                                      p_oldRect, p_newRect));
}

// An estimate made of a fixed part and the records' own figures: a line (48) and an ink with 8
// points (88) give 20 + 48 + 88 = 156, and a command without records gives 20.
qint64 ZuPDFAnnotationsTransformUndoRedoCmd::memoryCost() const {
  qint64 cost = 20;
  for (const auto& record : m_records)
    cost += record->memoryCost();
  return cost;
}

void ZuPDFAnnotationsTransformUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

void ZuPDFAnnotationsTransformUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}

// The shared body of redo and undo; the flag alone sets the direction. Records run in the order
// they were added both ways, which works because no two of them concern the same annotation. A
// record whose annotation can't be found is passed over and the rest still apply.
void ZuPDFAnnotationsTransformUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_useOld) {
  // Holds the engine lock until this method returns, so the lookups, the writes and the report at
  // the end all happen under it.
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeChanged, m_pageIndex,
                                       ZuAnnotationChange::Properties);
  for (const auto& record : m_records) {
    // Looked up again on every run instead of keeping a handle: an annotation that was deleted and
    // restored in between comes back with its id, which is what the record relies on. The subtype
    // selects where the id is searched.
    FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationIdMarking::topLevel(record->subtype)
                                        .findById(step.document(), m_pageIndex, record->annotId);
    // A skipped record gets no new date and no entry in the report, so the report names only
    // annotations that were found and handled.
    if (!annotation || !record->applyGeometry(p_useOld, step.document(), annotation))
      continue;
    step.view()->annotationChanged(m_pageIndex, annotation);
    // Undo gives each annotation its own earlier date, while redo gives them all the command's one
    // date. Two annotations last changed at 9:00 and 10:00 and moved together at 11:00 go back to
    // 9:00 and 10:00.
    ZuPDFAnnotationHelper::setModificationDate(
        annotation, p_useOld ? record->oldModificationDate : m_newModificationDate);
    // Comes after applyGeometry() because the appearance has to be built from the geometry just
    // written.
    if (record->needsAppearanceRegeneration())
      ZuPDFAnnotationHelper::regenerateAppearance(step.document(), annotation, true);
    report.add(annotation);
  }
  // Sent once after the loop, so the view hears of all the changed annotations together and finds
  // their geometry, dates and appearances already in place.
  report.sendTo(step.view());
  step.view()->updateViews(true, false);
}
