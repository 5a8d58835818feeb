/*
 * Carries text formatting from commands to the pop-up manager of a document view. As with the
 * comment formatting commands, each exec() gives runPopupText() one callback that fills the record
 * and one that calls the manager, and the shared function repaints afterwards. The font and colour
 * readers check a value in a local variable before it replaces the record's default. The create()
 * function at the end builds one set of these commands for a context.
 */
#include "appcommands/zucommentpopuptextcommands.h"

#include <functional>
#include <memory>

#include "appcommands/zudocumentviewcommandrun.h"
#include "commands/framework/zucommandids.h"
#include "interaction/zupdfcommentpopup.h"
#include "view/zupdfdocumentview.h"

namespace {

// The steps the pop-up text commands share: the arguments (given, or read from the command
// data by |p_fromData|) must be the command's own, the context a document view; the value
// goes to the view's pop-up manager, then the views repaint.
template <typename ArgumentsT>
int runPopupText(ZuCommand* p_command,
                 const std::function<void(ArgumentsT*)>& p_fromData,
                 const std::function<void(const ArgumentsT&, ZuPDFCommentPopupManager*)>& p_apply) {
  return zuRunDocumentViewCommand<ArgumentsT>(
      p_command, p_fromData, [&](const ArgumentsT& p_arguments, ZuPDFDocumentView* p_view) {
        // The view hands out its manager under another type, so the cast finds out whether it is
        // the kind that can format text. If there is none, or it is of another kind, the command
        // ends as Done and changes nothing.
        auto* popups = dynamic_cast<ZuPDFCommentPopupManager*>(p_view->commentPopupManager());
        if (!popups)
          return int(ZuCommandResult::Done);
        p_apply(p_arguments, popups);
        // Comes after p_apply so that the repaint already shows the new format.
        p_view->updateViews(true, false);
        return int(ZuCommandResult::Done);
      });
}

}  // namespace

ZuCommentPopupTextFontCommand::ZuCommentPopupTextFontCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentPopupTextFont, p_context) {}

int ZuCommentPopupTextFontCommand::exec() {
  return runPopupText<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        // Read into a local first: an empty family name counts as no value, and the record keeps
        // "Arial".
        QString family;
        if (readDataValue<QString>(customData(), ZuCommandDataKey::Font, &family) &&
            !family.isEmpty())
          p_arguments->family = family;
      },
      [](const Arguments& p_arguments, ZuPDFCommentPopupManager* p_popups) {
        p_popups->setTextFontFamily(p_arguments.family);
      });
}

ZuCommentPopupTextSizeCommand::ZuCommentPopupTextSizeCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentPopupTextSize, p_context) {}

int ZuCommentPopupTextSizeCommand::exec() {
  return runPopupText<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        readDataValue<double>(customData(), ZuCommandDataKey::Size, &p_arguments->size);
      },
      [](const Arguments& p_arguments, ZuPDFCommentPopupManager* p_popups) {
        p_popups->setTextFontSize(p_arguments.size);
      });
}

// The style index does double duty: it selects the command id here and is passed to the manager in
// exec(). Index 0 is bold with id 201300, index 3 strike-out with id 201303.
ZuCommentPopupTextStyleCommand::ZuCommentPopupTextStyleCommand(ZuCommandContext* p_context,
                                                               int p_style)
    : ZuCommand(ZuCommandIds::commentPopupTextStyle(p_style), p_context), m_style(p_style) {}

int ZuCommentPopupTextStyleCommand::exec() {
  // The checked state is read when the command runs, and only if no argument record was given. A
  // caller that passes a record decides on or off regardless of the check mark.
  return runPopupText<Arguments>(
      this, [this](Arguments* p_arguments) { p_arguments->on = isChecked(); },
      [this](const Arguments& p_arguments, ZuPDFCommentPopupManager* p_popups) {
        p_popups->setTextStyle(m_style, p_arguments.on);
      });
}

ZuCommentPopupTextColorCommand::ZuCommentPopupTextColorCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentPopupTextColor, p_context) {}

int ZuCommentPopupTextColorCommand::exec() {
  return runPopupText<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        // An invalid colour is dropped here, so the record's black is applied instead.
        QColor color;
        if (readDataValue<QColor>(customData(), ZuCommandDataKey::Color, &color) && color.isValid())
          p_arguments->color = color;
      },
      [](const Arguments& p_arguments, ZuPDFCommentPopupManager* p_popups) {
        p_popups->setTextColor(p_arguments.color);
      });
}

namespace ZuCommentPopupTextCommands {

// Every call allocates a new set, so calling it twice for one view gives two commands per id. The
// list holds plain pointers and does not delete the commands.
QList<ZuCommand*> create(ZuCommandContext* p_view) {
  QList<ZuCommand*> commands;
  commands << new ZuCommentPopupTextFontCommand(p_view)
           << new ZuCommentPopupTextSizeCommand(p_view);
  // Adds one command per style, in the order of their ids.
  for (int style = 0; style < ZuCommandIds::CommentPopupTextStyleCount; ++style)
    commands << new ZuCommentPopupTextStyleCommand(p_view, style);
  commands << new ZuCommentPopupTextColorCommand(p_view);
  return commands;
}

}  // namespace ZuCommentPopupTextCommands
