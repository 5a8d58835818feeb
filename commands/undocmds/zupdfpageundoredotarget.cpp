/*
 * Keeps the insert-pages dialog function in one function-local static, built on first use, so
 * setting it again also changes references handed out earlier.
 */
#include "commands/undocmds/zupdfpageundoredotarget.h"

ZuPDFPageUndoRedoTarget::~ZuPDFPageUndoRedoTarget() = default;

namespace ZuPDFPageUndoRedoServices {

namespace {
InsertPagesDialog& dialog() {
  static InsertPagesDialog instance;
  return instance;
}
}  // namespace

void setInsertPagesDialog(const InsertPagesDialog& p_dialog) {
  dialog() = p_dialog;
}

const InsertPagesDialog& insertPagesDialog() {
  return dialog();
}

}  // namespace ZuPDFPageUndoRedoServices
