/*
 * Puts a named sign template on a document in one of two ways. With byClick set and a placing tool
 * present it only arms that tool, and the sign follows at the user's click; otherwise it hands the
 * view's current page to addSign at once. Each failed check returns early, before the document is
 * touched.
 */
#include "templates/zuaddsigntemplatetodocumentcommand.h"

#include "commands/framework/zucommandids.h"
#include "interaction/zupdftool.h"
#include "templates/zupdfsignplacement.h"
#include "templates/zupdfsignplacetool.h"
#include "templates/zupdfsigntemplate.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

ZuAddSignTemplateToDocumentCommand::ZuAddSignTemplateToDocumentCommand(
    ZuCommandContext* p_context,
    ZuPDFSignTemplateManager* (*p_managers)())
    : ZuCommand(ZuCommandIds::AddSignTemplateToDocument, p_context), m_managers(p_managers) {}

int ZuAddSignTemplateToDocumentCommand::exec() {
  auto* args = dynamic_cast<Arguments*>(arguments());
  if (!args || args->name.isEmpty())
    return ZuCommandResult::WrongArguments;
  auto* view = dynamic_cast<ZuPDFDocumentView*>(context());
  if (!view)
    return ZuCommandResult::WrongContext;
  // The sign goes onto the page the user looks at: without an active view there is none.
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  if (!single)
    return ZuCommandResult::NothingToDoOrFailed;
  ZuPDFSignTemplateManager* manager = m_managers ? m_managers() : nullptr;
  if (args->byClick) {
    auto* tools = qobject_cast<ZuPDFToolManager*>(view->toolManager());
    auto* placing =
        tools ? qobject_cast<ZuPDFSignPlaceTool*>(tools->tool(ZuPDFToolId::PlaceSign)) : nullptr;
    if (placing) {
      // Checked before arming, so that an unknown name fails here and not at the later click.
      if (!manager || !manager->templateByName(args->name))
        return ZuCommandResult::NothingToDoOrFailed;
      placing->arm(args->name, m_managers);
      return ZuCommandResult::Done;
    }
  }
  // Reached with byClick set too, when the view has no placing tool.
  const int page = single->actualPageNr();
  return ZuPDFSignPlacement::addSign(view, manager, args->name, page) >= 0
             ? ZuCommandResult::Done
             : ZuCommandResult::NothingToDoOrFailed;
}
