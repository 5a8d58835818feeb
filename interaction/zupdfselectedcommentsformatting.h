#pragma once

#include "commands/undocmds/zupdfcommentformattingedit.h"

class ZuPDFDocumentView;

// What the comment formatting does while the hand tool is active: changes one property of the
// view's selected comments and records the change as one history entry of formatting-change
// undo commands (folding a quick run of opacity or width changes into the last entry), unless
// the setting "undo_redo/disabled" is on.
namespace ZuPDFSelectedCommentsFormatting {

// False when no selected comment changed (none selected, none takes the property, or each
// has the value already).
bool apply(ZuPDFDocumentView* p_view,
           ZuPDFCommentFormattingProperty p_property,
           const ZuPDFCommentFormattingValue& p_value);

// The first selected comment's values; false without a selected annotation.
bool current(ZuPDFDocumentView* p_view, ZuPDFCommentFormattingRead* p_values);

}  // namespace ZuPDFSelectedCommentsFormatting
