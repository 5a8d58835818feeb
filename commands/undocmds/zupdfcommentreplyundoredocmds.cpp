/*
 * Performs and reverses three kinds of reply to a comment: the marked state, a response and a
 * review state. The commands hold ids instead of annotation handles, so each run looks up its
 * annotations again. Redo finds the parent, makes or updates the reply and stamps a newly made one
 * with the stored id, by which undo later finds it. A lookup or creation that fails ends the run
 * before anything is reported. State replies are reported as a change of their parent, responses
 * as annotations that are new or deleted.
 */
#include "commands/undocmds/zupdfcommentreplyundoredocmds.h"

#include "commands/undocmds/zupdfannotationundoredoreport.h"
#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdates.h"
#include "model/zupdfidmarking.h"

namespace {
// A state reply changed its parent: the report names the parent.
void reportStateChange(const ZuPDFAnnotationUndoRedoStep& p_step,
                       int p_pageIndex,
                       FPDF_ZU_ANNOTATION p_parent) {
  // ReviewStates is set for the marked state as well as for review states, since both kinds of
  // command report through here.
  ZuPDFAnnotationUndoRedoReport report(
      ZuReportChangeChanged, p_pageIndex,
      ZuAnnotationChange::Properties | ZuAnnotationChange::ReviewStates);
  report.add(p_parent);
  report.sendTo(p_step.view());
}
}  // namespace

ZuPDFCommentReplyUndoRedoCmdBase::ZuPDFCommentReplyUndoRedoCmdBase(int p_pageIndex,
                                                                   int p_parentId,
                                                                   int p_subtype,
                                                                   bool p_parentIsResponse,
                                                                   const QUuid& p_uuid)
    : m_pageIndex(p_pageIndex),
      m_subtype(p_subtype),
      m_parentIsResponse(p_parentIsResponse),
      m_uuid(p_uuid),
      m_parentId(p_parentId) {}

// An id is looked up within one marking, so m_parentIsResponse must describe the parent that
// m_parentId was taken from. For a response the subtype plays no part. The result is null when no
// annotation on the page carries the id, and the callers then stop.
FPDF_ZU_ANNOTATION ZuPDFCommentReplyUndoRedoCmdBase::findParent(FPDF_DOCUMENT p_document) const {
  const ZuPDFAnnotationIdMarking marking = m_parentIsResponse
                                               ? ZuPDFAnnotationIdMarking::responses()
                                               : ZuPDFAnnotationIdMarking::topLevel(m_subtype);
  return marking.findById(p_document, m_pageIndex, m_parentId);
}

// ---- Marked state ----

ZuPDFCommentMarkedStateChangeUndoRedoCmd::ZuPDFCommentMarkedStateChangeUndoRedoCmd(
    int p_pageIndex,
    int p_parentId,
    int p_subtype,
    bool p_parentIsResponse,
    int p_stateId,
    const QUuid& p_uuid,
    const QString& p_oldAuthor,
    const QString& p_newAuthor,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    bool p_createOnRedo,
    bool p_oldMarked,
    bool p_newMarked)
    : ZuPDFCommentReplyUndoRedoCmdBase(p_pageIndex,
                                       p_parentId,
                                       p_subtype,
                                       p_parentIsResponse,
                                       p_uuid),
      m_oldAuthor(p_oldAuthor),
      m_newAuthor(p_newAuthor),
      m_oldModificationDate(p_oldDate),
      m_newModificationDate(p_newDate),
      m_stateId(p_stateId),
      m_createOnRedo(p_createOnRedo),
      m_oldMarked(p_oldMarked),
      m_newMarked(p_newMarked) {}

qint64 ZuPDFCommentMarkedStateChangeUndoRedoCmd::memoryCost() const {
  // A fixed part plus the lengths of both author names: names of 5 and 7 characters give 52 + 5 +
  // 7 = 64.
  return 52 + m_oldAuthor.size() + m_newAuthor.size();
}

// Works in one of two ways, fixed when the command was built: either the state reply is made anew,
// or the one that already exists is changed to the new author, date and mark.
void ZuPDFCommentMarkedStateChangeUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  FPDF_ZU_ANNOTATION parent = findParent(step.document());
  if (!parent)
    return;
  const ZuPDFAnnotationIdMarking states = ZuPDFAnnotationIdMarking::stateReplies();
  if (!m_createOnRedo) {
    // The update way needs the existing reply. If it cannot be found, the parent keeps its state
    // and no report goes out.
    FPDF_ZU_ANNOTATION state = states.findById(step.document(), m_pageIndex, m_stateId);
    if (!state)
      return;
    ZuPDFAnnotationHelper::updateMarkedState(parent, state, m_newAuthor, m_newModificationDate,
                                             m_newMarked);
  } else {
    // A parent that already has a marked state is left as it is, so repeating the redo does not
    // give it a second one.
    if (ZuPDFAnnotationHelper::markedStateAnnotation(step.document(), parent, m_pageIndex))
      return;
    FPDF_ZU_ANNOTATION state =
        ZuPDFAnnotationHelper::createMarkedState(step.document(), parent, m_pageIndex, m_uuid,
                                                 m_newAuthor, m_newModificationDate, m_newMarked);
    if (!state)
      return;
    // The stored id goes onto the new reply. Without it the next undo, and any command that refers
    // to this reply by id, would not find it.
    states.assignId(step.document(), m_pageIndex, state, true, m_stateId);
  }
  reportStateChange(step, m_pageIndex, parent);
}

// Mirrors redo: a reply that redo creates is removed, one that redo updates gets its old author,
// date and mark back.
void ZuPDFCommentMarkedStateChangeUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  FPDF_ZU_ANNOTATION parent = findParent(step.document());
  if (!parent)
    return;
  FPDF_ZU_ANNOTATION state =
      ZuPDFAnnotationIdMarking::stateReplies().findById(step.document(), m_pageIndex, m_stateId);
  if (!state)
    return;
  if (m_createOnRedo) {
    // Here the parent's old modification date is set by a call of its own; in the other branch it
    // goes in with updateMarkedState, which receives the parent too.
    ZuPDFAnnotationHelper::removeAnnotationWithDependents(step.document(), state, m_pageIndex,
                                                          false);
    ZuPDFAnnotationHelper::setModificationDate(parent, m_oldModificationDate);
  } else {
    ZuPDFAnnotationHelper::updateMarkedState(parent, state, m_oldAuthor, m_oldModificationDate,
                                             m_oldMarked);
  }
  // Sent after the change, which is possible even when the reply is gone because the report refers
  // to the parent.
  reportStateChange(step, m_pageIndex, parent);
}

// ---- Response ----

ZuPDFCommentResponseCreateUndoRedoCmd::ZuPDFCommentResponseCreateUndoRedoCmd(
    int p_pageIndex,
    int p_parentId,
    int p_subtype,
    bool p_parentIsResponse,
    int p_responseId,
    const QUuid& p_uuid,
    const QString& p_author,
    const QDateTime& p_date,
    const QString& p_text)
    : ZuPDFCommentReplyUndoRedoCmdBase(p_pageIndex,
                                       p_parentId,
                                       p_subtype,
                                       p_parentIsResponse,
                                       p_uuid),
      m_author(p_author),
      m_creationDate(p_date),
      m_responseId(p_responseId),
      m_text(p_text) {}

qint64 ZuPDFCommentResponseCreateUndoRedoCmd::memoryCost() const {
  // For example, an author of 5 characters and a text of 100 give 41 + 5 + 100 = 146.
  return 41 + m_author.size() + m_text.size();
}

// Makes the response again from the stored uuid, author, date and text. The parent must be on the
// page again by then, so a chain of responses has to be redone from the outermost one inwards.
void ZuPDFCommentResponseCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  FPDF_ZU_ANNOTATION parent = findParent(step.document());
  if (!parent)
    return;
  FPDF_ZU_ANNOTATION response = ZuPDFAnnotationHelper::createResponse(
      step.document(), parent, m_pageIndex, m_uuid, m_author, m_creationDate, m_text);
  if (!response)
    return;
  // Replies to this response find it through the same marking and id, so their commands work again
  // after it was undone and redone.
  ZuPDFAnnotationIdMarking::responses().assignId(step.document(), m_pageIndex, response, true,
                                                 m_responseId);
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeNew, m_pageIndex);
  report.add(response);
  report.sendTo(step.view());
}

// Needs only the response itself, not the parent, because no date of the parent is set back here.
void ZuPDFCommentResponseCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  FPDF_ZU_ANNOTATION response =
      ZuPDFAnnotationIdMarking::responses().findById(step.document(), m_pageIndex, m_responseId);
  if (!response)
    return;
  // The report takes the annotation's handle, so it has to go out while the annotation still
  // exists; the removal comes last.
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeDeleted, m_pageIndex);
  report.add(response);
  report.sendTo(step.view());
  ZuPDFAnnotationHelper::removeAnnotationWithDependents(step.document(), response, m_pageIndex,
                                                        false);
}

// ---- Review state ----

ZuPDFCommentReviewStateCreateUndoRedoCmd::ZuPDFCommentReviewStateCreateUndoRedoCmd(
    int p_pageIndex,
    int p_parentId,
    int p_subtype,
    bool p_parentIsResponse,
    int p_stateId,
    const QUuid& p_uuid,
    const QString& p_author,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    int p_reviewState)
    : ZuPDFCommentReplyUndoRedoCmdBase(p_pageIndex,
                                       p_parentId,
                                       p_subtype,
                                       p_parentIsResponse,
                                       p_uuid),
      m_author(p_author),
      m_oldModificationDate(p_oldDate),
      m_newModificationDate(p_newDate),
      m_stateId(p_stateId),
      m_reviewState(p_reviewState) {}

qint64 ZuPDFCommentReviewStateCreateUndoRedoCmd::memoryCost() const {
  // The review state is a plain number and falls under the fixed part; only the author's length
  // varies.
  return 53 + m_author.size();
}

// Creates the reply on each run; unlike the marked state it has no update way and does not look
// for an existing review state first.
void ZuPDFCommentReviewStateCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  FPDF_ZU_ANNOTATION parent = findParent(step.document());
  if (!parent)
    return;
  FPDF_ZU_ANNOTATION state = ZuPDFAnnotationHelper::createReviewState(
      step.document(), parent, m_pageIndex, m_uuid, m_author, m_newModificationDate, m_reviewState);
  if (!state)
    return;
  // The reply made again is the one undone, with its first creation date.
  if (m_creationDate.isValid())
    ZuPDFAnnotationHelper::setCreationDate(state, m_creationDate);
  // Undo looks for the reply under this id among the state replies, a marking it shares with the
  // marked state.
  ZuPDFAnnotationIdMarking::stateReplies().assignId(step.document(), m_pageIndex, state, true,
                                                    m_stateId);
  reportStateChange(step, m_pageIndex, parent);
}

// The parent is looked up first because its date is set back and the report names it. If either
// annotation is missing, nothing is changed.
void ZuPDFCommentReviewStateCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  FPDF_ZU_ANNOTATION parent = findParent(step.document());
  if (!parent)
    return;
  FPDF_ZU_ANNOTATION state =
      ZuPDFAnnotationIdMarking::stateReplies().findById(step.document(), m_pageIndex, m_stateId);
  if (!state)
    return;
  // The date must be read before the removal. Once it is valid, later undos keep it, and redo
  // writes the same date into each reply it makes again.
  if (!m_creationDate.isValid())
    parsePdfDate(ZuPDFAnnotationHelper::creationDateString(state), m_creationDate);
  ZuPDFAnnotationHelper::removeAnnotationWithDependents(step.document(), state, m_pageIndex, false);
  // The removal concerns the reply, so the parent's date from before the review state is put back
  // separately.
  ZuPDFAnnotationHelper::setModificationDate(parent, m_oldModificationDate);
  reportStateChange(step, m_pageIndex, parent);
}
