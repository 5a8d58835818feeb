/*
 * Undoes and redoes changes to the pop-up of a comment: its text, its creation, its open state and
 * its place. Each command finds the comment by page, subtype and id, reaches the pop-up from
 * there, writes the old or new state and reports what changed to the view. Text is held
 * compressed, the new one as a delta against the old where possible. Except for creation, a
 * command does nothing unless both comment and pop-up exist. In this code the flag handed to apply
 * is true for redo.
 */
#include "commands/undocmds/zupdfcommentpopupundoredocmds.h"

#include <functional>

#include "commands/undo/zuundoredodatacodec.h"
#include "commands/undocmds/zupdfannotationundoredoreport.h"
#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfidmarking.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "pdf/annot/fpdf_zu_annot_review.h"

namespace {

// The comment of a step and its pop-up; both null when either is missing.
struct CommentAndPopup {
  FPDF_ZU_ANNOTATION annotation = nullptr;
  FPDF_ZU_ANNOTATION popup = nullptr;
};

// Callers need to test just one of the two pointers, as a comment without a pop-up is returned as
// if neither had been found.
CommentAndPopup find(const ZuPDFAnnotationUndoRedoStep& p_step,
                     int p_subtype,
                     int p_pageIndex,
                     int p_annotId) {
  CommentAndPopup found;
  found.annotation = ZuPDFAnnotationIdMarking::topLevel(p_subtype).findById(p_step.document(),
                                                                            p_pageIndex, p_annotId);
  if (found.annotation)
    found.popup =
        ZuPDFAnnotationHelper::popupOfAnnotation(p_step.document(), p_pageIndex, found.annotation);
  // Also covers a comment that wasn't found, since the pop-up is then still null.
  if (!found.popup)
    found.annotation = nullptr;
  return found;
}

// Reports comment and pop-up in one go. The creation command passes null for the pop-up because it
// reports that one separately as new or deleted.
void reportChange(const ZuPDFAnnotationUndoRedoStep& p_step,
                  int p_pageIndex,
                  ZuAnnotationChanges p_changes,
                  FPDF_ZU_ANNOTATION p_annotation,
                  FPDF_ZU_ANNOTATION p_popup) {
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeChanged, p_pageIndex, p_changes);
  report.add(p_annotation);
  report.add(p_popup);
  report.sendTo(p_step.view());
}

// The common step of the open/close and the place commands: finds comment and pop-up, lets
// |p_write| change the pop-up, writes the comment's date and reports both.
void changePopup(ZuUndoRedoContext& p_context,
                 int p_subtype,
                 int p_pageIndex,
                 int p_annotId,
                 const QDateTime& p_date,
                 const std::function<void(FPDF_ZU_ANNOTATION p_popup)>& p_write) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  const CommentAndPopup found = find(step, p_subtype, p_pageIndex, p_annotId);
  if (!found.annotation)
    return;
  // Runs before this function returns, so the callers' lambdas can safely capture their locals by
  // reference.
  p_write(found.popup);
  // The date belongs to the comment, even though the write went to the pop-up.
  ZuPDFAnnotationHelper::setModificationDate(found.annotation, p_date);
  reportChange(step, p_pageIndex, ZuAnnotationChange::Properties, found.annotation, found.popup);
  step.view()->updateViews(false, false);
}

}  // namespace

// ---- Text ----

void ZuPDFCommentPopupContentChangeUndoRedoCmd::Text::set(bool p_changed,
                                                          const QString& p_old,
                                                          const QString& p_new) {
  changed = p_changed;
  // Unchanged text stores nothing, so value() is meaningful only when |changed| is true.
  if (!changed)
    return;
  const QByteArray oldBytes = p_old.toUtf8();
  const QByteArray newBytes = p_new.toUtf8();
  oldCompressed = qCompress(oldBytes);
  const QByteArray delta = ZuUndoRedoDataCodec::deltaEncode(oldBytes, newBytes);
  // An empty delta normally means that none could be made. If the new text is itself empty,
  // though, an empty delta is a proper result: going from "abc" to "" takes this branch and leaves
  // |newCompressed| empty.
  if (!delta.isEmpty() || newBytes.isEmpty())
    deltaCompressed = qCompress(delta);
  else
    newCompressed = qCompress(newBytes);  // no delta could be made: the new text is kept whole
}

// The old text is needed for both directions: undo returns it as it is, redo uses it as the base
// of the delta.
QString ZuPDFCommentPopupContentChangeUndoRedoCmd::Text::value(bool p_new) const {
  const QByteArray oldBytes = qUncompress(oldCompressed);
  if (!p_new)
    return QString::fromUtf8(oldBytes);
  // A filled |newCompressed| is the sign that set() kept the whole text, in which case there is no
  // delta to decode.
  if (!newCompressed.isEmpty())
    return QString::fromUtf8(qUncompress(newCompressed));
  return QString::fromUtf8(
      ZuUndoRedoDataCodec::deltaDecode(oldBytes, qUncompress(deltaCompressed)));
}

ZuPDFCommentPopupContentChangeUndoRedoCmd::ZuPDFCommentPopupContentChangeUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    bool p_contentsChanged,
    const QString& p_oldContents,
    const QString& p_newContents,
    bool p_richContentsChanged,
    const QString& p_oldRichContents,
    const QString& p_newRichContents)
    : m_pageIndex(p_pageIndex),
      m_subtype(p_subtype),
      m_oldModificationDate(p_oldDate),
      m_newModificationDate(p_newDate),
      m_annotId(p_annotId) {
  // Plain and rich contents are recorded separately, as an edit may change one without the other.
  m_contents.set(p_contentsChanged, p_oldContents, p_newContents);
  m_richContents.set(p_richContentsChanged, p_oldRichContents, p_newRichContents);
}

qint64 ZuPDFCommentPopupContentChangeUndoRedoCmd::memoryCost() const {
  return 30 + m_contents.size() + m_richContents.size();
}

void ZuPDFCommentPopupContentChangeUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}

void ZuPDFCommentPopupContentChangeUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

void ZuPDFCommentPopupContentChangeUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_new) {
  // With neither text changed the command leaves even the modification date alone.
  if (!m_contents.changed && !m_richContents.changed)
    return;
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  const CommentAndPopup found = find(step, m_subtype, m_pageIndex, m_annotId);
  if (!found.annotation)
    return;
  // Decides where the text lives: in the comment itself if its subtype is a supported one,
  // otherwise in the pop-up. The date below goes to the comment in both cases.
  FPDF_ZU_ANNOTATION target =
      FPDFAnnot_IsSupportedSubtype(FPDFAnnotDict_GetSubtype(found.annotation)) ? found.annotation
                                                                               : found.popup;
  if (m_richContents.changed)
    ZuPDFAnnotationHelper::setRichContents(target, m_richContents.value(p_new));
  if (m_contents.changed)
    ZuPDFAnnotationHelper::setContents(target, m_contents.value(p_new));
  ZuPDFAnnotationHelper::setModificationDate(found.annotation,
                                             p_new ? m_newModificationDate : m_oldModificationDate);
  ZuAnnotationChanges changes = ZuAnnotationChange::Properties;
  // The report names just the kinds of text that were written, on top of the general property
  // change.
  changes.setFlag(ZuAnnotationChange::RichContents, m_richContents.changed);
  changes.setFlag(ZuAnnotationChange::Contents, m_contents.changed);
  reportChange(step, m_pageIndex, changes, found.annotation, found.popup);
  step.view()->updateViews(false, false);
}

// ---- Creation ----

ZuPDFCommentPopupCreateUndoRedoCmd::ZuPDFCommentPopupCreateUndoRedoCmd(int p_pageIndex,
                                                                       int p_annotId,
                                                                       int p_subtype,
                                                                       int p_popupId,
                                                                       const QDateTime& p_oldDate,
                                                                       const QDateTime& p_newDate)
    : m_pageIndex(p_pageIndex),
      m_subtype(p_subtype),
      m_oldModificationDate(p_oldDate),
      m_newModificationDate(p_newDate),
      m_annotId(p_annotId),
      m_popupId(p_popupId) {}

void ZuPDFCommentPopupCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationIdMarking::topLevel(m_subtype).findById(
      step.document(), m_pageIndex, m_annotId);
  // A comment that already has a pop-up is left alone, so redo can't add a second one.
  if (!annotation ||
      ZuPDFAnnotationHelper::popupOfAnnotation(step.document(), m_pageIndex, annotation))
    return;
  FPDF_ZU_ANNOTATION popup = ZuPDFAnnotationHelper::createPopup(
      step.document(), m_pageIndex, annotation, m_newModificationDate, true);
  if (!popup)
    return;
  // The new pop-up gets the id recorded in the command. Undo searches for exactly that id, so
  // without this line a redone creation couldn't be undone again.
  ZuPDFAnnotationIdMarking::popups().assignId(step.document(), m_pageIndex, popup, true, m_popupId);
  ZuPDFAnnotationUndoRedoReport created(ZuReportChangeNew, m_pageIndex);
  created.add(popup);
  created.sendTo(step.view());
  reportChange(step, m_pageIndex, ZuAnnotationChange::Properties, annotation, nullptr);
  step.view()->updateViews(true, false);
}

// Finds the pop-up by its own id and not through the comment, so it removes the one this command
// created and no other.
void ZuPDFCommentPopupCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationIdMarking::topLevel(m_subtype).findById(
      step.document(), m_pageIndex, m_annotId);
  FPDF_ZU_ANNOTATION popup =
      ZuPDFAnnotationIdMarking::popups().findById(step.document(), m_pageIndex, m_popupId);
  if (!annotation || !popup)
    return;
  // The deletion is reported while the pop-up still exists, because the report needs its handle.
  ZuPDFAnnotationUndoRedoReport deleted(ZuReportChangeDeleted, m_pageIndex);
  deleted.add(popup);
  deleted.sendTo(step.view());
  // Drops the comment's link to the pop-up before the pop-up goes, so that the link never points
  // to a removed annotation.
  FPDFAnnotDict_RemovePopup(annotation);
  ZuPDFAnnotationHelper::removeAnnotationWithDependents(step.document(), popup, m_pageIndex, false);
  ZuPDFAnnotationHelper::setModificationDate(annotation, m_oldModificationDate);
  // Null for the pop-up: it has been removed, and its handle must not be used any more.
  reportChange(step, m_pageIndex, ZuAnnotationChange::Properties, annotation, nullptr);
  step.view()->updateViews(true, true);
}

// ---- Open and close ----

ZuPDFCommentPopupOpenCloseUndoRedoCmd::ZuPDFCommentPopupOpenCloseUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    bool p_oldOpen,
    bool p_newOpen)
    : m_pageIndex(p_pageIndex),
      m_subtype(p_subtype),
      m_oldModificationDate(p_oldDate),
      m_newModificationDate(p_newDate),
      m_oldOpen(p_oldOpen),
      m_newOpen(p_newOpen),
      m_annotId(p_annotId) {}

void ZuPDFCommentPopupOpenCloseUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}

void ZuPDFCommentPopupOpenCloseUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

// Goes through changePopup, which does the lookup, date and report; only the open state is written
// here.
void ZuPDFCommentPopupOpenCloseUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_new) {
  changePopup(p_context, m_subtype, m_pageIndex, m_annotId,
              p_new ? m_newModificationDate : m_oldModificationDate,
              [&](FPDF_ZU_ANNOTATION p_popup) {
                // The old state is recorded and not derived by inverting the new one, so undo is
                // right even when both are equal.
                FPDFAnnotDict_SetPopupOpen(p_popup, p_new ? m_newOpen : m_oldOpen);
              });
}

// ---- Place ----

ZuPDFCommentPopupTransformUndoRedoCmd::ZuPDFCommentPopupTransformUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    const FS_RECTF& p_oldRect,
    const FS_RECTF& p_newRect)
    : m_pageIndex(p_pageIndex),
      m_subtype(p_subtype),
      m_oldModificationDate(p_oldDate),
      m_newModificationDate(p_newDate),
      m_oldRect(p_oldRect),
      m_newRect(p_newRect),
      m_annotId(p_annotId),
      m_lastUpdateTime(QDateTime::currentDateTime()) {}

// Lets a running move or resize be kept as one command. The old rectangle and date stay, so a
// pop-up moved from A to B and on to C goes straight back to A on undo.
void ZuPDFCommentPopupTransformUndoRedoCmd::update(const QDateTime& p_newDate,
                                                   const FS_RECTF& p_newRect) {
  m_newModificationDate = p_newDate;
  m_newRect = p_newRect;
  m_lastUpdateTime = QDateTime::currentDateTime();
}

void ZuPDFCommentPopupTransformUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}

void ZuPDFCommentPopupTransformUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

// Writes the whole rectangle, so a move and a change of size are handled alike.
void ZuPDFCommentPopupTransformUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_new) {
  changePopup(p_context, m_subtype, m_pageIndex, m_annotId,
              p_new ? m_newModificationDate : m_oldModificationDate,
              [&](FPDF_ZU_ANNOTATION p_popup) {
                FPDFAnnotDict_SetRect(p_popup, p_new ? &m_newRect : &m_oldRect);
              });
}
