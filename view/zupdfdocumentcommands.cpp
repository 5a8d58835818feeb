/*
 * Runs the document view's commands: each exec() first passes its arguments and context through
 * checkRun and then makes its call on the view. A failed check returns its code before the view is
 * touched. What to do comes from the constructor's values, the checked state or, for tools,
 * optional arguments.
 */
#include "view/zupdfdocumentcommands.h"

#include "commands/framework/zucommandids.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

namespace {

// The common head of every command here: 3 for arguments of a foreign kind, 4 for a context
// that is no document view.
template <typename ArgumentsT>
int checkRun(ZuCommandArguments* p_arguments,
             ZuCommandContext* p_context,
             ZuPDFDocumentView** p_view) {
  // Missing arguments are accepted; only an object of another class is refused. This test comes
  // first, so when both are wrong the arguments are reported.
  if (p_arguments && !dynamic_cast<ArgumentsT*>(p_arguments))
    return ZuCommandResult::WrongArguments;
  *p_view = dynamic_cast<ZuPDFDocumentView*>(p_context);
  // The cast also gives null for a null context, so that ends here too.
  if (!*p_view)
    return ZuCommandResult::WrongContext;
  return ZuCommandResult::Done;
}

// Commands that take no arguments at all.
class NoArguments : public ZuCommandArguments {};

}  // namespace

// The mode is part of the command id, so each mode is a command of its own: mode 2 has the id
// 200002.
ZuSplitViewCommand::ZuSplitViewCommand(ZuCommandContext* p_context, int p_splitMode)
    : ZuCommand(ZuCommandIds::SplitViewBase + p_splitMode, p_context), m_splitMode(p_splitMode) {}

int ZuSplitViewCommand::exec() {
  ZuPDFDocumentView* view = nullptr;
  const int code = checkRun<NoArguments>(arguments(), context(), &view);
  if (code != ZuCommandResult::Done)
    return code;
  view->setSplitMode(m_splitMode, 0.5);
  return ZuCommandResult::Done;
}

ZuActivateToolCommand::ZuActivateToolCommand(ZuCommandContext* p_context,
                                             int p_toolId,
                                             int p_fallbackToolId)
    : ZuCommand(ZuCommandIds::activateTool(p_toolId), p_context),
      m_toolId(p_toolId),
      m_fallbackToolId(p_fallbackToolId) {}

int ZuActivateToolCommand::exec() {
  ZuPDFDocumentView* view = nullptr;
  const int code = checkRun<Arguments>(arguments(), context(), &view);
  if (code != ZuCommandResult::Done)
    return code;
  // After checkRun a null here can only mean that no arguments were given. Given arguments win
  // over the checked state: with activate false the fallback tool is set even if the command is
  // checked.
  auto* args = dynamic_cast<Arguments*>(arguments());
  const bool activate = args ? args->activate : isChecked();
  view->toolManager()->setActiveTool(activate ? m_toolId : m_fallbackToolId);
  return ZuCommandResult::Done;
}

ZuRulersVisibleCommand::ZuRulersVisibleCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::RulersVisible, p_context) {}

int ZuRulersVisibleCommand::exec() {
  ZuPDFDocumentView* view = nullptr;
  const int code = checkRun<NoArguments>(arguments(), context(), &view);
  if (code != ZuCommandResult::Done)
    return code;
  view->setRulersVisible(isChecked());
  return ZuCommandResult::Done;
}

ZuUndoRedoCommand::ZuUndoRedoCommand(ZuCommandContext* p_context, bool p_undo)
    : ZuCommand(p_undo ? ZuCommandIds::Undo : ZuCommandIds::Redo, p_context), m_undo(p_undo) {}

int ZuUndoRedoCommand::exec() {
  ZuPDFDocumentView* view = nullptr;
  const int code = checkRun<NoArguments>(arguments(), context(), &view);
  if (code != ZuCommandResult::Done)
    return code;
  if (m_undo) {
    view->undo();
    return ZuCommandResult::Done;
  }
  // A step there was to redo and that could not be redone is a failure.
  const bool redoable = view->undoRedoHistory()->canRedo();
  return view->redo() || !redoable ? ZuCommandResult::Done : ZuCommandResult::NothingToDoOrFailed;
}
