#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QVector>

#include "commands/undo/zuundoredocmd.h"
#include "pdf/annot/fpdf_zu_annot.h"

class ZuUndoRedoDocumentTarget;

// Annotations of one page taken out with a way back: each keeps its id, its place in the page's
// Annots array and the removal record that holds it while it is out.
class ZuPDFAnnotationDeletionList {
 public:
  ZuPDFAnnotationDeletionList() = default;
  ~ZuPDFAnnotationDeletionList();
  ZuPDFAnnotationDeletionList(const ZuPDFAnnotationDeletionList&) = delete;
  ZuPDFAnnotationDeletionList& operator=(const ZuPDFAnnotationDeletionList&) = delete;

  // Empties the list, purging every annotation still held.
  void clear();
  // Appends the annotation when it has or gets an id; the list is sorted again afterwards.
  // |p_reported|: the change report names it.
  void add(FPDF_DOCUMENT p_document,
           int p_pageIndex,
           FPDF_ZU_ANNOTATION p_annotation,
           bool p_reported);
  bool isEmpty() const { return m_entries.isEmpty(); }
  int size() const { return m_entries.size(); }
  bool containsId(int p_subtype, int p_id) const;
  int heldCount() const;
  qint64 memoryCost(qint64 p_perEntry, qint64 p_perHeld) const;

  // Reads every index again, sorts, finds the annotations and names the reported ones in
  // |p_report|; takeOut() then removes what was found, from the highest index down, so the
  // report can reach the view while they still exist.
  void prepareRemoval(FPDF_DOCUMENT p_document,
                      int p_pageIndex,
                      class ZuPDFAnnotationUndoRedoReport& p_report);
  void takeOut(FPDF_DOCUMENT p_document, int p_pageIndex);
  // Puts every held annotation back at its index, lowest first, with its id; a record that
  // brings nothing back is released.
  void restore(FPDF_DOCUMENT p_document,
               int p_pageIndex,
               class ZuPDFAnnotationUndoRedoReport& p_report);

 private:
  struct Entry {
    int subtype;
    int id;
    int index;
    FPDF_REMOVEDOBJECT record;
    bool reported;
  };
  void refreshIndices(FPDF_DOCUMENT p_document, int p_pageIndex);
  void sort();

  QList<Entry> m_entries;
  QVector<bool> m_found;
};

// Deletes a set of annotations of one page (an annotation with its pop-up, group members,
// replies and state replies); undo puts every one back where it stood, with its id. Its
// creator runs it once through redo with a first-time context.
class ZuPDFAnnotationsDeleteUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  explicit ZuPDFAnnotationsDeleteUndoRedoCmd(int p_pageIndex);
  ~ZuPDFAnnotationsDeleteUndoRedoCmd() override;

  // |p_primary|: the annotation the user deleted; it and every pop-up are reported.
  void addAnnotations(FPDF_DOCUMENT p_document,
                      const QSet<FPDF_ZU_ANNOTATION>& p_annotations,
                      FPDF_ZU_ANNOTATION p_primary);
  // The origin (a ZuChangeReportOrigin's kind and id) that the deletion report of the first
  // run names instead of the undo/redo command: the side menu that deletes, so that the report
  // isn't handed back to it.
  void setFirstRunReportOrigin(int p_kind, int p_id);

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  int m_pageIndex;
  ZuPDFAnnotationDeletionList m_deletions;
  bool m_hasFirstRunOrigin = false;
  int m_firstRunOriginKind = 0;
  int m_firstRunOriginId = 0;
};

// What the ink rubber did on one page: strokes taken out of inks, and inks that lost all
// their strokes and were deleted with their dependents.
class ZuPDFCommentInkEraseUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  using Stroke = QVector<FS_POINTF>;

  ZuPDFCommentInkEraseUndoRedoCmd(int p_pageIndex, const QDateTime& p_modificationDate);
  ~ZuPDFCommentInkEraseUndoRedoCmd() override;

  bool isRecorded(FPDF_DOCUMENT p_document, FPDF_ZU_ANNOTATION p_ink) const;
  void recordInk(FPDF_DOCUMENT p_document,
                 FPDF_ZU_ANNOTATION p_ink,
                 const QDateTime& p_previousDate,
                 const QDateTime& p_newDate,
                 const QVector<Stroke>& p_before,
                 const QVector<Stroke>& p_after);
  void updateInk(FPDF_DOCUMENT p_document,
                 FPDF_ZU_ANNOTATION p_ink,
                 const QDateTime& p_newDate,
                 const QVector<Stroke>& p_after);
  void markInkForDeletion(FPDF_DOCUMENT p_document,
                          FPDF_ZU_ANNOTATION p_ink,
                          const QDateTime& p_newDate);
  // The rubber's last step of its first run: the recorded deletions, without a tool change.
  void applyToView(ZuUndoRedoDocumentTarget* p_view);

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  struct ChangedInk {
    int id;
    QDateTime previousDate;
    QVector<Stroke> before;
    QVector<Stroke> after;
    bool markedForDeletion = false;
  };
  ChangedInk* entryOf(FPDF_ZU_ANNOTATION p_ink);
  void applyStrokes(ZuUndoRedoDocumentTarget* p_view, FPDF_DOCUMENT p_document, bool p_undo);
  void step(const ZuUndoRedoContext& p_context, bool p_undo);

  int m_pageIndex;
  QDateTime m_modificationDate;
  QList<ChangedInk> m_inks;
  ZuPDFAnnotationDeletionList m_deletions;
};
