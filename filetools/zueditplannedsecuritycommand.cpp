/*
 * Runs the planned-security dialog on the current view's document and writes the record back when
 * the dialog returns a different one.
 */
#include "filetools/zueditplannedsecuritycommand.h"

#include "commands/framework/zucommandids.h"
#include "filetools/zupdfeditplannedsecuritywidget.h"
#include "model/zupdfdocument.h"

ZuEditPlannedSecurityCommand::ZuEditPlannedSecurityCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::EditPlannedSecurity, p_context) {}

int ZuEditPlannedSecurityCommand::exec() {
  if (arguments())
    return ZuCommandResult::WrongArguments;
  auto* target = contextAs<ZuPlannedSecurityTarget>();
  ZuPDFDocument* document = target ? target->plannedSecurityDocument() : nullptr;
  if (!document)
    return ZuCommandResult::WrongContext;
  const ZuPDFPlannedSecurity result = ZuPDFEditPlannedSecurityWidget::execDialog(
      target->plannedSecurityWindow(), document->plannedSecurity());
  // A cancelled dialog returns the record it was given, which compares equal here, so the document
  // stays unmodified.
  if (result != document->plannedSecurity()) {
    document->setModified(true);
    document->setPlannedSecurity(result);
  }
  return ZuCommandResult::Done;
}
