#include "commands/undocmds/zupdfpageundoredotarget.h"

#include "commands/undo/zuundoredocmd.h"

ZuPDFPageUndoRedoTarget::~ZuPDFPageUndoRedoTarget() = default;

namespace ZuPDFPageUndoRedoServices {

namespace {
TargetResolver& resolver() {
  static TargetResolver instance;
  return instance;
}
InsertPagesDialog& dialog() {
  static InsertPagesDialog instance;
  return instance;
}
}  // namespace

void setTargetResolver(const TargetResolver& p_resolver) {
  resolver() = p_resolver;
}

std::unique_ptr<ZuPDFPageUndoRedoTarget> targetFromContext(const QVariantHash& p_context) {
  const auto it = p_context.constFind(ZuUndoRedoContextKey::DocView);
  if (it == p_context.constEnd() || !it->isValid() || !resolver())
    return nullptr;
  bool ok = false;
  const qulonglong value = it->toULongLong(&ok);
  if (!ok || value == 0)
    return nullptr;
  return resolver()(value);
}

void setInsertPagesDialog(const InsertPagesDialog& p_dialog) {
  dialog() = p_dialog;
}

const InsertPagesDialog& insertPagesDialog() {
  return dialog();
}

}  // namespace ZuPDFPageUndoRedoServices
