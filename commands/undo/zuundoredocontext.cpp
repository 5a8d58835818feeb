/*
 * Backs the context's getters and its failure state; both getters go through targets(), so they
 * return null once the view is gone.
 */
#include "commands/undo/zuundoredocontext.h"

ZuUndoRedoTargets::~ZuUndoRedoTargets() = default;

ZuUndoRedoContext::ZuUndoRedoContext(QObject* p_view, ZuUndoRedoTargets* p_targets)
    : m_view(p_view), m_targets(p_targets) {}

ZuUndoRedoDocumentTarget* ZuUndoRedoContext::documentTarget() const {
  ZuUndoRedoTargets* all = targets();
  return all ? all->documentTarget() : nullptr;
}

ZuPDFAcroFormFieldUndoRedoTarget* ZuUndoRedoContext::formFieldTarget() const {
  ZuUndoRedoTargets* all = targets();
  return all ? all->formFieldTarget() : nullptr;
}

void ZuUndoRedoContext::setFailure(const QString& p_message) {
  // The flag marks the failure, so an empty message still counts as one.
  m_hasFailure = true;
  m_failure = p_message;
}

void ZuUndoRedoContext::clearFailure() {
  m_hasFailure = false;
  m_failure.clear();
}
