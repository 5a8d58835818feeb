/*
 * Turns command ids into calls on the single view. Constructors derive the id from a base plus a
 * mode, kind or button and keep that number; exec() fetches the view from the command context and
 * passes the number on. Done means that the view was asked, not that anything changed.
 */
#include "view/zupdfviewcommands.h"

#include "commands/framework/zucommandids.h"

#include "view/zupdfdocumentsingleview.h"

// Declares the variable in the calling function and may return from it, so it has to stand as a
// statement of its own at function level, not under an unbraced if.
#define ZU_VIEW_OR_RETURN(view)                                         \
  ZuPDFDocumentSingleView* view = contextAs<ZuPDFDocumentSingleView>(); \
  if (!view)                                                            \
    return ZuCommandResult::WrongContext;

ZuSwitchViewModeCommand::ZuSwitchViewModeCommand(ZuCommandContext* p_context, int p_mode)
    : ZuCommand(ZuCommandIds::switchViewMode(p_mode), p_context), m_mode(p_mode) {}

int ZuSwitchViewModeCommand::exec() {
  ZU_VIEW_OR_RETURN(view);
  view->setViewMode(m_mode);
  return ZuCommandResult::Done;
}

// A relative turn takes its id from the direction and ignores p_absolute. An absolute one adds it
// to the base: 2 gives 100102 + 2 = 100104.
ZuRotateViewCommand::ZuRotateViewCommand(ZuCommandContext* p_context,
                                         bool p_relative,
                                         bool p_counterClockwise,
                                         int p_absolute)
    : ZuCommand(p_relative ? (p_counterClockwise ? ZuCommandIds::RotateViewLeft
                                                 : ZuCommandIds::RotateViewRight)
                           : ZuCommandIds::RotateViewTo0 + p_absolute,
                p_context),
      m_relative(p_relative),
      m_counterClockwise(p_counterClockwise),
      m_absolute(p_absolute) {}

int ZuRotateViewCommand::exec() {
  ZU_VIEW_OR_RETURN(view);
  if (m_relative)
    view->rotateView(m_counterClockwise);
  else
    view->setViewRotation(m_absolute);
  return ZuCommandResult::Done;
}

// The kind is an offset from the first id, so the ids must stay consecutive in the order of the
// kinds: 3, the next page, is 100203.
ZuJumpToPageCommand::ZuJumpToPageCommand(ZuCommandContext* p_context, int p_kind)
    : ZuCommand(ZuCommandIds::JumpToFirstPage + p_kind, p_context), m_kind(p_kind) {}

int ZuJumpToPageCommand::exec() {
  ZU_VIEW_OR_RETURN(view);
  bool ok = true;
  Arguments* arguments = argumentsAs<Arguments>(&ok);
  // A null pointer with ok still true means that no arguments were passed, which is allowed; only
  // arguments of another type end the command.
  if (!ok)
    return ZuCommandResult::WrongArguments;
  // Typed arguments win over the "page_nr" entry of the custom data. With neither, the view
  // receives -1.
  int index = -1;
  if (arguments)
    index = arguments->pageIndex;
  else
    readDataValue<int>(customData(), QStringLiteral("page_nr"), &index);
  view->goToPage(m_kind, index, true, true, true);
  return ZuCommandResult::Done;
}

ZuStepViewHistoryCommand::ZuStepViewHistoryCommand(ZuCommandContext* p_context, bool p_back)
    : ZuCommand(p_back ? ZuCommandIds::ViewHistoryBack : ZuCommandIds::ViewHistoryForward,
                p_context),
      m_back(p_back) {}

int ZuStepViewHistoryCommand::exec() {
  ZU_VIEW_OR_RETURN(view);
  view->stepViewHistory(m_back);
  return ZuCommandResult::Done;
}

ZuScaleViewCommand::ZuScaleViewCommand(ZuCommandContext* p_context, int p_kind)
    : ZuCommand(ZuCommandIds::ScaleViewSmaller + p_kind, p_context), m_kind(p_kind) {}

// Finds its value as the page jump does: arguments first, then "scale" in the custom data, else
// -1.
int ZuScaleViewCommand::exec() {
  ZU_VIEW_OR_RETURN(view);
  bool ok = true;
  Arguments* arguments = argumentsAs<Arguments>(&ok);
  if (!ok)
    return ZuCommandResult::WrongArguments;
  double scale = -1;
  if (arguments)
    scale = arguments->scale;
  else
    readDataValue<double>(customData(), QStringLiteral("scale"), &scale);
  view->changeZoom(m_kind, scale, nullptr, false);
  return ZuCommandResult::Done;
}

// Constraints count from 1, so the id comes from a helper rather than a plain sum with the first
// id.
ZuConstrainViewCommand::ZuConstrainViewCommand(ZuCommandContext* p_context, int p_constraint)
    : ZuCommand(ZuCommandIds::constrainView(p_constraint), p_context), m_constraint(p_constraint) {}

int ZuConstrainViewCommand::exec() {
  ZU_VIEW_OR_RETURN(view);
  view->setViewConstraint(m_constraint);
  return ZuCommandResult::Done;
}

ZuScrollViewCommand::ZuScrollViewCommand(ZuCommandContext* p_context, int p_variant)
    : ZuCommand(ZuCommandIds::ScrollViewDown + p_variant, p_context), m_variant(p_variant) {}

int ZuScrollViewCommand::exec() {
  ZU_VIEW_OR_RETURN(view);
  // Variant 0 is passed as direction 1 and variant 1 as 2.
  view->scrollAction(false, m_variant ? 2 : 1);
  return ZuCommandResult::Done;
}

ZuTextSelectToolbarCommand::ZuTextSelectToolbarCommand(ZuCommandContext* p_context, int p_button)
    : ZuCommand(ZuCommandIds::TextSelectToolbarBase + p_button, p_context), m_button(p_button) {}

int ZuTextSelectToolbarCommand::exec() {
  ZU_VIEW_OR_RETURN(view);
  view->runTextSelectToolbarButton(m_button);
  return ZuCommandResult::Done;
}
