/*
 * Removes annotations from a page so that undo can put the same objects back, and erases ink
 * strokes with the same means. A deletion list remembers each annotation by subtype, id and
 * position, and holds its removed object while it is off the page. Removal takes two calls:
 * prepareRemoval looks the annotations up and reports them while they are still on the page, then
 * takeOut detaches them. The delete command consists of that list alone, while the ink command
 * also swaps strokes between a before and an after state. Handles are looked up again by id on
 * each run.
 */
#include "commands/undocmds/zupdfannotationsdeleteundoredocmd.h"

#include <algorithm>

#include "commands/undocmds/zupdfannotationundoredoreport.h"
#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"

// ---- The list of deleted annotations ----

ZuPDFAnnotationDeletionList::~ZuPDFAnnotationDeletionList() {
  // Annotations that were taken out and not restored are still held here, so their objects have to
  // be released with the list.
  clear();
}

void ZuPDFAnnotationDeletionList::clear() {
  // The engine lock is taken just when there is something to release, so an empty or fully
  // restored list can be cleared without waiting for it.
  if (heldCount() > 0) {
    const ZuEngineLock lock;
    for (Entry& entry : m_entries) {
      if (entry.record)
        FPDFAnnot_ReleaseRemovedObject(&entry.record);
    }
  }
  m_entries.clear();
}

void ZuPDFAnnotationDeletionList::add(FPDF_DOCUMENT p_document,
                                      int p_pageIndex,
                                      FPDF_ZU_ANNOTATION p_annotation,
                                      bool p_reported) {
  if (!p_document || !p_annotation)
    return;
  const int subtype = FPDFAnnotDict_GetSubtype(p_annotation);
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::any(subtype);
  // No particular id is requested here, unlike in restore. The id is read back afterwards, and an
  // annotation without one is left out, because later runs could not find it again.
  marking.assignId(p_document, p_pageIndex, p_annotation, false, -1);
  const int id = marking.idOf(p_annotation);
  if (id < 0)
    return;
  // The null record means that the annotation is still on the page. A pop-up is reported even when
  // the caller did not ask for it; other dependents are removed without a report.
  m_entries.append({subtype, id, FPDFDoc_GetPageAnnotIndex(p_document, p_pageIndex, p_annotation),
                    nullptr, p_reported || subtype == FPDF_ANNOT_POPUP});
  sort();
}

// The subtype is compared too, because lookups go by subtype and id together.
bool ZuPDFAnnotationDeletionList::containsId(int p_subtype, int p_id) const {
  return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& p_entry) {
    return p_entry.subtype == p_subtype && p_entry.id == p_id;
  });
}

int ZuPDFAnnotationDeletionList::heldCount() const {
  return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
                                        [](const Entry& p_entry) { return p_entry.record; }));
}

qint64 ZuPDFAnnotationDeletionList::memoryCost(qint64 p_perEntry, qint64 p_perHeld) const {
  return p_perEntry * m_entries.size() + p_perHeld * heldCount();
}

// Ascending order lets takeOut work from the back and restore from the front. With A B C D E and
// entries at 1 and 3, removing 3 and then 1 leaves A C E; putting back 1 gives A B C E, and 3 then
// gives A B C D E.
void ZuPDFAnnotationDeletionList::sort() {
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const Entry& p_a, const Entry& p_b) { return p_a.index < p_b.index; });
}

// Other commands may have shifted the annotations since they were recorded, so positions are read
// anew by id. An entry that is not on the page keeps its last known index.
void ZuPDFAnnotationDeletionList::refreshIndices(FPDF_DOCUMENT p_document, int p_pageIndex) {
  for (Entry& entry : m_entries) {
    FPDF_ZU_ANNOTATION annotation =
        ZuPDFAnnotationIdMarking::any(entry.subtype).findById(p_document, p_pageIndex, entry.id);
    if (annotation)
      entry.index = FPDFDoc_GetPageAnnotIndex(p_document, p_pageIndex, annotation);
  }
  sort();
}

// Must run right before takeOut. The report needs annotations that are still on the page, so
// nothing is detached yet.
void ZuPDFAnnotationDeletionList::prepareRemoval(FPDF_DOCUMENT p_document,
                                                 int p_pageIndex,
                                                 ZuPDFAnnotationUndoRedoReport& p_report) {
  refreshIndices(p_document, p_pageIndex);
  // Matches m_entries by position, so it is filled after the sort in refreshIndices; sorting or
  // adding entries before takeOut would make the flags point at the wrong ones.
  m_found = QVector<bool>(m_entries.size(), false);
  for (int i = m_entries.size() - 1; i >= 0; --i) {
    const Entry& entry = m_entries[i];
    FPDF_ZU_ANNOTATION annotation =
        ZuPDFAnnotationIdMarking::any(entry.subtype).findById(p_document, p_pageIndex, entry.id);
    // An entry that already holds a record is not taken out again, as that would overwrite the
    // object it holds.
    m_found[i] = annotation != nullptr && !entry.record;
    if (annotation && entry.reported)
      p_report.add(annotation);
  }
}

void ZuPDFAnnotationDeletionList::takeOut(FPDF_DOCUMENT p_document, int p_pageIndex) {
  // Without a preceding prepareRemoval m_found is empty, the start value is -1 and nothing is
  // removed.
  for (int i = qMin(m_found.size(), m_entries.size()) - 1; i >= 0; --i) {
    Entry& entry = m_entries[i];
    if (!m_found[i])
      continue;
    // The index may have moved when a dependent stood in front of it; read it once more.
    FPDF_ZU_ANNOTATION annotation =
        ZuPDFAnnotationIdMarking::any(entry.subtype).findById(p_document, p_pageIndex, entry.id);
    // The index is the one valid at the moment of removal. Since restore runs through the entries
    // in the opposite order, it meets the page in the same state and the index fits again. Sorting
    // here would break that.
    if (annotation)
      entry.index = FPDFDoc_GetPageAnnotIndex(p_document, p_pageIndex, annotation);
    if (annotation && entry.index >= 0)
      FPDFDoc_RemovePageAnnotRestorable(p_document, p_pageIndex, entry.index, &entry.record);
  }
  // A second call does nothing until prepareRemoval has run again.
  m_found.clear();
}

void ZuPDFAnnotationDeletionList::restore(FPDF_DOCUMENT p_document,
                                          int p_pageIndex,
                                          ZuPDFAnnotationUndoRedoReport& p_report) {
  for (Entry& entry : m_entries) {
    // No record means that the annotation was not taken out, so there is nothing to put back.
    if (!entry.record)
      continue;
    FPDF_ZU_ANNOTATION annotation =
        FPDFDoc_RestorePageAnnot(p_document, p_pageIndex, entry.index, &entry.record);
    // An object that cannot be put back is given up, and the remaining entries are still restored.
    if (!annotation) {
      FPDFAnnot_ReleaseRemovedObject(&entry.record);
      continue;
    }
    // The recorded id is set again, because the next redo and the ink command find the annotation
    // by it.
    ZuPDFAnnotationIdMarking::any(entry.subtype)
        .assignId(p_document, p_pageIndex, annotation, true, entry.id);
    if (entry.reported)
      p_report.add(annotation);
  }
}

// ---- Delete ----

ZuPDFAnnotationsDeleteUndoRedoCmd::ZuPDFAnnotationsDeleteUndoRedoCmd(int p_pageIndex)
    : m_pageIndex(p_pageIndex) {}

// Needs no code of its own, since m_deletions releases what it still holds.
ZuPDFAnnotationsDeleteUndoRedoCmd::~ZuPDFAnnotationsDeleteUndoRedoCmd() = default;

void ZuPDFAnnotationsDeleteUndoRedoCmd::addAnnotations(
    FPDF_DOCUMENT p_document,
    const QSet<FPDF_ZU_ANNOTATION>& p_annotations,
    FPDF_ZU_ANNOTATION p_primary) {
  // Replaces an earlier selection. It comes before the document check, so a null document leaves
  // an empty command whose redo and undo return at once.
  m_deletions.clear();
  if (!p_document)
    return;
  const ZuEngineLock lock;
  // A QSet has no fixed order; the list sorts by page position itself. Just the primary annotation
  // is marked for reporting, besides the pop-ups that add() marks.
  for (FPDF_ZU_ANNOTATION annotation : p_annotations)
    m_deletions.add(p_document, m_pageIndex, annotation, annotation == p_primary);
}

void ZuPDFAnnotationsDeleteUndoRedoCmd::setFirstRunReportOrigin(int p_kind, int p_id) {
  m_hasFirstRunOrigin = true;
  m_firstRunOriginKind = p_kind;
  m_firstRunOriginId = p_id;
}

// With three entries of which two are held, this gives 3 * 13 + 2 * 12 + 4 = 67; after an undo
// that restores both, it falls to 43.
qint64 ZuPDFAnnotationsDeleteUndoRedoCmd::memoryCost() const {
  return m_deletions.memoryCost(13, 12) + 4;
}

void ZuPDFAnnotationsDeleteUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  if (m_deletions.isEmpty())
    return;
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  // Done while the annotations are still on the page, so that the view lets go of them before they
  // are detached.
  step.view()->clearHoveredAndSelection();
  step.view()->activateHandTool();
  ZuChangeReportOrigin origin(ZuChangeReportOrigin::UndoRedo, -1);
  // The first run is the user's own deletion and can carry the origin set for it; later runs are
  // reported as undo/redo.
  if (p_context.isFirstTime() && m_hasFirstRunOrigin)
    origin = ZuChangeReportOrigin(m_firstRunOriginKind, m_firstRunOriginId);
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeDeleted, m_pageIndex, std::nullopt, origin);
  m_deletions.prepareRemoval(step.document(), m_pageIndex, report);
  // Has to stand between the two removal calls: the report refers to annotations that takeOut
  // detaches.
  report.sendTo(step.view());
  m_deletions.takeOut(step.document(), m_pageIndex);
  step.view()->updateViews(true, true);
}

void ZuPDFAnnotationsDeleteUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  if (m_deletions.isEmpty())
    return;
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  step.view()->activateHandTool();
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeNew, m_pageIndex);
  // The order is the reverse of redo: the annotations must be back on the page before they can be
  // reported.
  m_deletions.restore(step.document(), m_pageIndex, report);
  report.sendTo(step.view());
  step.view()->updateViews(true, false);
}

// ---- Ink erase ----

namespace {

qint64 pointCount(const QVector<ZuPDFCommentInkEraseUndoRedoCmd::Stroke>& p_strokes) {
  qint64 count = 0;
  for (const auto& stroke : p_strokes)
    count += stroke.size();
  return count;
}

// Compares coordinates exactly, without tolerance, and the division into strokes counts: one
// stroke of four points differs from two strokes of two.
bool sameStrokes(const QVector<ZuPDFCommentInkEraseUndoRedoCmd::Stroke>& p_a,
                 const QVector<ZuPDFCommentInkEraseUndoRedoCmd::Stroke>& p_b) {
  if (p_a.size() != p_b.size())
    return false;
  for (int i = 0; i < p_a.size(); ++i) {
    if (p_a[i].size() != p_b[i].size())
      return false;
    for (int k = 0; k < p_a[i].size(); ++k) {
      if (p_a[i][k].x != p_b[i][k].x || p_a[i][k].y != p_b[i][k].y)
        return false;
    }
  }
  return true;
}

int inkId(FPDF_DOCUMENT p_document, FPDF_ZU_ANNOTATION p_ink, bool p_assign, int p_pageIndex) {
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(FPDF_ANNOT_INK);
  if (p_assign)
    marking.assignId(p_document, p_pageIndex, p_ink, false, -1);
  return marking.idOf(p_ink);
}

}  // namespace

ZuPDFCommentInkEraseUndoRedoCmd::ZuPDFCommentInkEraseUndoRedoCmd(int p_pageIndex,
                                                                 const QDateTime& p_date)
    : m_pageIndex(p_pageIndex), m_modificationDate(p_date) {}

ZuPDFCommentInkEraseUndoRedoCmd::~ZuPDFCommentInkEraseUndoRedoCmd() = default;

// Matches by id and not by handle, as a handle may change between runs. Do not keep the returned
// pointer across an append to m_inks, which may move the entries.
ZuPDFCommentInkEraseUndoRedoCmd::ChangedInk* ZuPDFCommentInkEraseUndoRedoCmd::entryOf(
    FPDF_ZU_ANNOTATION p_ink) {
  if (!p_ink)
    return nullptr;
  const int id = ZuPDFAnnotationIdMarking::topLevel(FPDF_ANNOT_INK).idOf(p_ink);
  if (id < 0)
    return nullptr;
  for (ChangedInk& ink : m_inks) {
    if (ink.id == id)
      return &ink;
  }
  return nullptr;
}

bool ZuPDFCommentInkEraseUndoRedoCmd::isRecorded(FPDF_DOCUMENT p_document,
                                                 FPDF_ZU_ANNOTATION p_ink) const {
  // The cast is needed because entryOf returns a pointer for changing the entry; here it is just
  // tested for null.
  return p_document && const_cast<ZuPDFCommentInkEraseUndoRedoCmd*>(this)->entryOf(p_ink);
}

void ZuPDFCommentInkEraseUndoRedoCmd::recordInk(FPDF_DOCUMENT p_document,
                                                FPDF_ZU_ANNOTATION p_ink,
                                                const QDateTime& p_previousDate,
                                                const QDateTime& p_newDate,
                                                const QVector<Stroke>& p_before,
                                                const QVector<Stroke>& p_after) {
  if (!p_document || !p_ink)
    return;
  const ZuEngineLock lock;
  // The id must be assigned before entryOf is asked, since that search goes by id. An ink already
  // recorded is left alone, so its first before state survives; later changes go through
  // updateInk.
  const int id = inkId(p_document, p_ink, true, m_pageIndex);
  if (id < 0 || entryOf(p_ink))
    return;
  m_modificationDate = p_newDate;
  m_inks.append({id, p_previousDate, p_before, p_after});
}

void ZuPDFCommentInkEraseUndoRedoCmd::updateInk(FPDF_DOCUMENT p_document,
                                                FPDF_ZU_ANNOTATION p_ink,
                                                const QDateTime& p_newDate,
                                                const QVector<Stroke>& p_after) {
  if (!p_document)
    return;
  ChangedInk* entry = entryOf(p_ink);
  if (!entry || entry->markedForDeletion)
    return;
  // One date serves all inks of the command, so the latest change sets it, even when the strokes
  // turn out to be the same.
  m_modificationDate = p_newDate;
  if (!sameStrokes(entry->after, p_after))
    entry->after = p_after;
}

// Final for this ink: later updateInk calls skip it. Nothing leaves the page here; that happens in
// redo or applyToView.
void ZuPDFCommentInkEraseUndoRedoCmd::markInkForDeletion(FPDF_DOCUMENT p_document,
                                                         FPDF_ZU_ANNOTATION p_ink,
                                                         const QDateTime& p_newDate) {
  if (!p_document)
    return;
  ChangedInk* entry = entryOf(p_ink);
  if (!entry || entry->markedForDeletion)
    return;
  const ZuEngineLock lock;
  m_modificationDate = p_newDate;
  entry->after.clear();
  entry->markedForDeletion = true;
  QSet<FPDF_ZU_ANNOTATION> dependents;
  ZuPDFAnnotationHelper::collectDependents(p_document, m_pageIndex, p_ink, true, dependents);
  // The ink goes into the same list as its dependents, so they are removed and restored together,
  // each at its own position.
  dependents.insert(p_ink);
  for (FPDF_ZU_ANNOTATION annotation : dependents)
    m_deletions.add(p_document, m_pageIndex, annotation, annotation == p_ink);
}

qint64 ZuPDFCommentInkEraseUndoRedoCmd::memoryCost() const {
  qint64 cost = 12;
  // An ink with 10 points before and 6 after adds 12 + 80 + 48 = 140.
  for (const ChangedInk& ink : m_inks)
    cost += 12 + 8 * pointCount(ink.before) + 8 * pointCount(ink.after);
  return cost + m_deletions.memoryCost(13, 12);
}

void ZuPDFCommentInkEraseUndoRedoCmd::applyStrokes(ZuUndoRedoDocumentTarget* p_view,
                                                   FPDF_DOCUMENT p_document,
                                                   bool p_undo) {
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeChanged, m_pageIndex,
                                       ZuAnnotationChange::Properties);
  const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(FPDF_ANNOT_INK);
  for (const ChangedInk& entry : m_inks) {
    // On redo an ink due for deletion is removed whole, so its strokes need no rewriting. On undo
    // it is back on the page and gets its before strokes like the others.
    if (!p_undo && m_deletions.containsId(FPDF_ANNOT_INK, entry.id))
      continue;
    FPDF_ZU_ANNOTATION ink = marking.findById(p_document, m_pageIndex, entry.id);
    if (!ink)
      continue;
    // The whole stroke list is replaced, so the result does not depend on what the ink held
    // before. The rectangle and the appearance follow from the strokes and are renewed after them.
    FPDFAnnotDict_ClearInkList(ink);
    for (const Stroke& stroke : p_undo ? entry.before : entry.after) {
      if (!stroke.isEmpty())
        FPDFAnnotDict_AddInkStroke(ink, stroke.constData(), static_cast<size_t>(stroke.size()));
    }
    FPDFAnnotDict_UpdateInkRect(ink);
    p_view->annotationChanged(m_pageIndex, ink);
    // Undo gives each ink its own earlier date back, while redo sets the shared one.
    ZuPDFAnnotationHelper::setModificationDate(ink,
                                               p_undo ? entry.previousDate : m_modificationDate);
    ZuPDFAnnotationHelper::regenerateAppearance(p_document, ink, true);
    report.add(ink);
  }
  if (!report.isEmpty())
    report.sendTo(p_view);
}

void ZuPDFCommentInkEraseUndoRedoCmd::step(const ZuUndoRedoContext& p_context, bool p_undo) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  if (p_undo) {
    ZuPDFAnnotationUndoRedoReport restored(ZuReportChangeNew, m_pageIndex);
    // Restoring comes first, because applyStrokes finds inks by id on the page. The other way
    // round it would skip the deleted ones, and they would come back without their before strokes
    // being written.
    m_deletions.restore(step.document(), m_pageIndex, restored);
    if (!restored.isEmpty()) {
      step.view()->activateHandTool();
      restored.sendTo(step.view());
    }
    applyStrokes(step.view(), step.document(), true);
  } else {
    applyStrokes(step.view(), step.document(), false);
    ZuPDFAnnotationUndoRedoReport removed(ZuReportChangeDeleted, m_pageIndex);
    m_deletions.prepareRemoval(step.document(), m_pageIndex, removed);
    if (!removed.isEmpty()) {
      step.view()->clearHoveredAndSelection();
      step.view()->activateHandTool();
      removed.sendTo(step.view());
    }
    m_deletions.takeOut(step.document(), m_pageIndex);
  }
  step.view()->updateViews(true, true);
}

void ZuPDFCommentInkEraseUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  step(p_context, false);
}

void ZuPDFCommentInkEraseUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  step(p_context, true);
}

// Carries out just the pending removals, without writing strokes, clearing the selection or
// changing the tool. The removed objects are held as after a redo, so undo can restore them.
void ZuPDFCommentInkEraseUndoRedoCmd::applyToView(ZuUndoRedoDocumentTarget* p_view) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return;
  // No undo step object is involved here, so the lock is taken directly.
  const ZuEngineLock lock;
  ZuPDFAnnotationUndoRedoReport removed(ZuReportChangeDeleted, m_pageIndex);
  m_deletions.prepareRemoval(document->handle(), m_pageIndex, removed);
  if (!removed.isEmpty())
    removed.sendTo(p_view);
  m_deletions.takeOut(document->handle(), m_pageIndex);
  p_view->updateViews(true, true);
}
