/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "commands/undocmds/zuundoredodocumenttarget.h"

ZuUndoRedoDocumentTarget::~ZuUndoRedoDocumentTarget() = default;
