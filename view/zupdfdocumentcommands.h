#pragma once

#include "commands/framework/zucommand.h"

// The document commands that act on the document view itself: splitting, tool activation,
// rulers, undo and redo. Their context is a ZuPDFDocumentView.

// 200000 + split mode: 0 one view, 1 side by side, 2 one above the other, half and half.
class ZuSplitViewCommand : public ZuCommand {
  Q_OBJECT

 public:
  ZuSplitViewCommand(ZuCommandContext* p_context, int p_splitMode);
  int splitMode() const { return m_splitMode; }

 protected:
  int exec() override;

 private:
  int m_splitMode;
};

// 200100 + tool id: activates the tool, or the fallback tool (the hand tool) when asked to
// deactivate.
class ZuActivateToolCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    explicit Arguments(bool p_activate = true) : activate(p_activate) {}
    bool activate;
  };

  ZuActivateToolCommand(ZuCommandContext* p_context, int p_toolId, int p_fallbackToolId = 0);
  int toolId() const { return m_toolId; }

 protected:
  int exec() override;

 private:
  int m_toolId;
  int m_fallbackToolId;
};

// 200200: shows or hides the rulers of every scroll view by the command's checked state.
class ZuRulersVisibleCommand : public ZuCommand {
  Q_OBJECT

 public:
  explicit ZuRulersVisibleCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 204900 undo, 204901 redo of the view's history.
class ZuUndoRedoCommand : public ZuCommand {
  Q_OBJECT

 public:
  ZuUndoRedoCommand(ZuCommandContext* p_context, bool p_undo);

 protected:
  int exec() override;

 private:
  bool m_undo;
};
