/*
 * Builds the document commands for a view and hooks them into the factory that document views use.
 * install() wraps the factory already in place, so the earlier commands come first in the list,
 * followed by this folder's, the text edit and the pop-up text commands.
 */
#include "appcommands/zudocumentcommands.h"

#include "appcommands/zucommentformattingcommands.h"
#include "appcommands/zucommentpopuptextcommands.h"
#include "appcommands/zutextcommands.h"
#include "appcommands/zutexteditcommands.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

namespace ZuDocumentCommands {

QList<ZuCommand*> create(ZuPDFDocumentView* p_view) {
  return {new ZuCommentStrokeColorCommand(p_view),
          new ZuCommentOpacityCommand(p_view),
          new ZuCommentStrokeWidthCommand(p_view),
          new ZuCommentFillColorCommand(p_view),
          new ZuCommentLineEndingStyleCommand(p_view, true),
          new ZuCommentLineEndingStyleCommand(p_view, false),
          new ZuCommentStrokeDashPatternCommand(p_view),
          new ZuCommentIconCommand(p_view),
          new ZuSearchTextCommand(p_view, 0),
          new ZuSearchTextCommand(p_view, 1),
          new ZuSearchTextCommand(p_view, 2),
          new ZuSearchTextCommand(p_view, 3),
          new ZuCopySelectedTextToClipboardCommand(p_view),
          new ZuSelectDeselectAllTextCommand(p_view, true),
          new ZuSelectDeselectAllTextCommand(p_view, false)};
}

void install() {
  // A reference, since the assignment below must replace the shared factory itself.
  auto& factory = ZuPDFDocumentViewParts::instance().createDocumentCommands;
  // Has to be a copy: the new factory calls the former one, and through the reference it would
  // call itself without end. A second install() would wrap the first and add every command twice.
  const auto before = factory;
  factory = [before](ZuPDFDocumentView* p_view) {
    QList<ZuCommand*> commands = before ? before(p_view) : QList<ZuCommand*>();
    commands += create(p_view);
    commands += ZuTextEditCommands::create(p_view);
    commands += ZuCommentPopupTextCommands::create(p_view);
    return commands;
  };
}

}  // namespace ZuDocumentCommands
