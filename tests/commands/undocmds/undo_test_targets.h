#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "commands/undo/zuundoredocontext.h"
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"

namespace undotest {

// Stand-in for the document view that owns a history: it hands out the targets a test sets
// and, as a QObject, names the view of the contexts it makes.
class Targets : public QObject, public ZuUndoRedoTargets {
 public:
  ZuUndoRedoDocumentTarget* documentTarget() override { return document; }
  std::unique_ptr<ZuPDFPageUndoRedoTarget> pageTarget() override { return page ? page() : nullptr; }
  ZuPDFAcroFormFieldUndoRedoTarget* formFieldTarget() override { return formField; }

  ZuUndoRedoContext context() { return ZuUndoRedoContext(this, this); }

  ZuUndoRedoDocumentTarget* document = nullptr;
  std::function<std::unique_ptr<ZuPDFPageUndoRedoTarget>()> page;
  ZuPDFAcroFormFieldUndoRedoTarget* formField = nullptr;
};

}  // namespace undotest
