#include "commands/undocmds/zuundoredodocumenttarget.h"

#include "commands/undo/zuundoredocmd.h"

namespace {
ZuUndoRedoDocumentTargetResolver g_resolver = nullptr;
}

ZuUndoRedoDocumentTarget::~ZuUndoRedoDocumentTarget() = default;

void ZuSetUndoRedoDocumentTargetResolver(ZuUndoRedoDocumentTargetResolver p_resolver) {
  g_resolver = p_resolver;
}

ZuUndoRedoDocumentTarget* ZuUndoRedoDocumentTargetFromContext(const QVariantHash& p_context) {
  const QVariant entry = p_context.value(ZuUndoRedoContextKey::DocView);
  if (!entry.isValid() || !g_resolver)
    return nullptr;
  bool ok = false;
  const qulonglong value = entry.toULongLong(&ok);
  if (!ok || value == 0)
    return nullptr;
  return g_resolver(value);
}
