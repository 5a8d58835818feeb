/*
 * Declares an undoable geometry change that holds a list of polymorphic records, one class per way
 * of storing geometry. The creator fills the command through the add methods, and redo and undo
 * then run the same private routine over the records with opposite flags. The page and the new
 * modification date are shared by the whole command, while the id, subtype and old date belong to
 * the single record.
 */
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>

#include "commands/undo/zuundoredocmd.h"
#include "pdf/annot/fpdf_zu_annot.h"

// A geometry change (move, resize, vertex drag) of annotations of one page, with one record
// per annotation that keeps what its kind needs to put its geometry back.
class ZuPDFAnnotationsTransformUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  using Points = QVector<FS_POINTF>;
  using Quads = QVector<FS_QUADPOINTSF>;

  // Base of the records: who the annotation is and when it was last changed. Subclasses add the
  // geometry and know how to write it in both directions.
  class AnnotData {
   public:
    AnnotData(int p_annotId, int p_subtype, const QDateTime& p_oldDate)
        : annotId(p_annotId), subtype(p_subtype), oldModificationDate(p_oldDate) {}
    // Virtual because the command owns its records through base pointers, and subclasses hold
    // vectors and strings that must be released with them.
    virtual ~AnnotData() = default;
    // Regeneration is the default; a subclass overrides this when the existing appearance stays
    // valid or when it writes the appearance itself.
    virtual bool needsAppearanceRegeneration() const { return true; }
    virtual qint64 memoryCost() const { return 16; }
    // False without document or annotation.
    virtual bool applyGeometry(bool p_useOld,
                               FPDF_DOCUMENT p_document,
                               FPDF_ZU_ANNOTATION p_annotation) = 0;

    int annotId;
    // Part of the lookup key together with the id, so it must equal the annotation's real subtype.
    int subtype;
    // Written back on undo; redo uses the command's date instead.
    QDateTime oldModificationDate;
  };

  ZuPDFAnnotationsTransformUndoRedoCmd(int p_pageIndex, const QDateTime& p_newDate);
  ~ZuPDFAnnotationsTransformUndoRedoCmd() override;

  void addInk(int p_annotId,
              const QDateTime& p_oldDate,
              const QVector<Points>& p_strokes,
              const FS_POINTF& p_offset);
  void addLine(int p_annotId,
               const QDateTime& p_oldDate,
               const FS_POINTF& p_oldStart,
               const FS_POINTF& p_oldEnd,
               const FS_POINTF& p_newStart,
               const FS_POINTF& p_newEnd);
  void addPolyAllVertices(int p_annotId,
                          bool p_isPolygon,
                          const QDateTime& p_oldDate,
                          const Points& p_vertices,
                          const FS_POINTF& p_offset);
  // Old and new point are positions, not an offset, and the index counts within the annotation's
  // vertices.
  void addPolySingleVertex(int p_annotId,
                           bool p_isPolygon,
                           const QDateTime& p_oldDate,
                           int p_vertexIndex,
                           const FS_POINTF& p_oldPoint,
                           const FS_POINTF& p_newPoint);
  void addSquareEllipse(int p_annotId,
                        bool p_isSquare,
                        const QDateTime& p_oldDate,
                        const FS_RECTF& p_oldRect,
                        const FS_RECTF& p_newRect);
  void addTextNote(int p_annotId,
                   const QDateTime& p_oldDate,
                   const FS_RECTF& p_oldRect,
                   const FS_RECTF& p_newRect);
  void addStampSimple(int p_annotId,
                      const QDateTime& p_oldDate,
                      const FS_RECTF& p_oldRect,
                      const FS_RECTF& p_newRect);
  void addStampAdvanced(int p_annotId,
                        const QDateTime& p_oldDate,
                        const QString& p_oldContent,
                        const QString& p_newContent,
                        const FS_RECTF& p_oldRect,
                        const FS_RECTF& p_newRect);
  void addLink(int p_annotId,
               const QDateTime& p_oldDate,
               const Quads& p_oldQuads,
               const Quads& p_newQuads,
               const FS_RECTF& p_oldRect,
               const FS_RECTF& p_newRect);

  int pageIndex() const { return m_pageIndex; }
  int recordCount() const { return static_cast<int>(m_records.size()); }

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  // True for the flag writes the old geometry and dates, false the new ones.
  void apply(ZuUndoRedoContext& p_context, bool p_useOld);

  int m_pageIndex;
  QDateTime m_newModificationDate;
  // Replayed front to back in both directions, so a second record for the same annotation would
  // break undo: with A to B followed by B to C, it would write A and then B, and end at B.
  std::vector<std::unique_ptr<AnnotData>> m_records;
};
