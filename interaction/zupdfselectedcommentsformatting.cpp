/*
 * Sets one formatting value on the selected annotations of a view and reads the current values
 * back from the first of them. Both paths take the selection from the interaction manager and hold
 * the engine lock while they work on annotation handles. A change runs in order: edit and build
 * the change report under the lock, release it, send the report to the view, then record, fold or
 * drop the undo commands.
 */
#include "interaction/zupdfselectedcommentsformatting.h"

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfcommentformattingundoredocmds.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"

namespace {

// Gives null for a null view, a view without a document and a document that is not in the Loaded
// state, so callers test a single pointer.
FPDF_DOCUMENT engineDocument(ZuPDFDocumentView* p_view) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  return document && document->status() == ZuPDFDocument::Loaded ? document->handle() : nullptr;
}

QList<QPair<int, FPDF_ZU_ANNOTATION>> selectionOf(ZuPDFDocumentView* p_view) {
  if (!p_view || !p_view->interactionManager())
    return {};
  return p_view->interactionManager()->selectedAnnotations();
}

}  // namespace

namespace ZuPDFSelectedCommentsFormatting {

bool apply(ZuPDFDocumentView* p_view,
           ZuPDFCommentFormattingProperty p_property,
           const ZuPDFCommentFormattingValue& p_value) {
  const QList<QPair<int, FPDF_ZU_ANNOTATION>> selection = selectionOf(p_view);
  if (selection.isEmpty())
    return false;
  QList<ZuUndoRedoCmd*> commands;
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, -1), ZuReportChangeChanged,
                        ZuReportCategoryAnnotation);
  report.setExtraInfos(new ZuAnnotationReportExtraInfos(ZuAnnotationChange::Properties));
  {
    // The lock ends with this block, before the report goes to the view and the commands to the
    // history.
    const ZuEngineLock lock;
    FPDF_DOCUMENT document = engineDocument(p_view);
    if (!document)
      return false;
    commands = ZuPDFCommentFormattingEdit::apply(document, selection, p_property, p_value,
                                                 QDateTime::currentDateTime());
    // A command names its annotation by page index, subtype and id, not by handle, so the handle
    // is looked up again for the report. An annotation that is not found is left out of the
    // report, but its command stays in the list.
    for (ZuUndoRedoCmd* command : commands) {
      auto* change = static_cast<ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd*>(command);
      FPDF_ZU_ANNOTATION annotation =
          ZuPDFAnnotationIdMarking::topLevel(change->subtype())
              .findById(document, change->pageIndex(), change->annotId());
      if (annotation)
        report.addEntity(new ZuFPDFZuAnnotationReportEntity(annotation, change->pageIndex()));
    }
  }
  if (commands.isEmpty())
    return false;
  p_view->processChangeReport(&report);
  // The annotations have changed by now, so the result is true even though nothing is recorded and
  // the commands are freed here.
  if (ZuPDFViewServices::setting(QStringLiteral("undo_redo/disabled")).toBool()) {
    qDeleteAll(commands);
    return true;
  }
  // Only the newest entry takes a quick repeat: with entries to redo the change is a new edit,
  // which drops them.
  if (!p_view->undoRedoHistory()->canRedo() &&
      ZuPDFCommentFormattingEdit::fold(p_view->currentUndoRedoCmd(), &commands))
    return true;
  auto* entry = new ZuUndoRedoHistoryEntry;
  for (ZuUndoRedoCmd* command : commands)
    entry->addCmd(command);
  p_view->pushUndoRedoCmd(entry);
  return true;
}

bool current(ZuPDFDocumentView* p_view, ZuPDFCommentFormattingRead* p_values) {
  const QList<QPair<int, FPDF_ZU_ANNOTATION>> selection = selectionOf(p_view);
  if (selection.isEmpty())
    return false;
  // The lock covers the read through the raw handle. The document is tested only for being loaded;
  // on false *p_values keeps its old content.
  const ZuEngineLock lock;
  if (!engineDocument(p_view))
    return false;
  *p_values = ZuPDFCommentFormattingEdit::read(selection.first().second);
  return true;
}

}  // namespace ZuPDFSelectedCommentsFormatting
