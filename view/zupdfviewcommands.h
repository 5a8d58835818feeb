#pragma once

#include "commands/framework/zucommand.h"

// The view commands that every single view registers in its own command manager; each runs
// one operation of its single view (context ZuPDFDocumentSingleView, else result 4).

// 100000 + view mode 0 to 5.
class ZuSwitchViewModeCommand : public ZuCommand {
  Q_OBJECT
 public:
  ZuSwitchViewModeCommand(ZuCommandContext* p_context, int p_mode);

 protected:
  int exec() override;

 private:
  int m_mode;
};

// 100100 relative counter-clockwise, 100101 relative clockwise, 100102 + n absolute n.
class ZuRotateViewCommand : public ZuCommand {
  Q_OBJECT
 public:
  ZuRotateViewCommand(ZuCommandContext* p_context,
                      bool p_relative,
                      bool p_counterClockwise,
                      int p_absolute);

 protected:
  int exec() override;

 private:
  bool m_relative;
  bool m_counterClockwise;
  int m_absolute;
};

// 100200 + kind 0 first, 1 previous, 2 page number, 3 next, 4 last.
class ZuJumpToPageCommand : public ZuCommand {
  Q_OBJECT
 public:
  class Arguments : public ZuCommandArguments {
   public:
    int pageIndex = -1;
    int pageCount = -1;
  };
  ZuJumpToPageCommand(ZuCommandContext* p_context, int p_kind);

 protected:
  int exec() override;

 private:
  int m_kind;
};

// 100300 back, 100301 forward.
class ZuStepViewHistoryCommand : public ZuCommand {
  Q_OBJECT
 public:
  ZuStepViewHistoryCommand(ZuCommandContext* p_context, bool p_back);

 protected:
  int exec() override;

 private:
  bool m_back;
};

// 100400 + kind 0 zoom out, 1 to "scale", 2 zoom in, 3 100 %.
class ZuScaleViewCommand : public ZuCommand {
  Q_OBJECT
 public:
  class Arguments : public ZuCommandArguments {
   public:
    double scale = -1;
  };
  ZuScaleViewCommand(ZuCommandContext* p_context, int p_kind);

 protected:
  int exec() override;

 private:
  int m_kind;
};

// 100499 + constraint 1 complete page, 2 fit to width, 3 fit to height.
class ZuConstrainViewCommand : public ZuCommand {
  Q_OBJECT
 public:
  ZuConstrainViewCommand(ZuCommandContext* p_context, int p_constraint);

 protected:
  int exec() override;

 private:
  int m_constraint;
};

// 100600 scrolls down by one step, 100601 up.
class ZuScrollViewCommand : public ZuCommand {
  Q_OBJECT
 public:
  ZuScrollViewCommand(ZuCommandContext* p_context, int p_variant);

 protected:
  int exec() override;

 private:
  int m_variant;
};

// 100700 + button 0 to 8 of the text-select toolbar.
class ZuTextSelectToolbarCommand : public ZuCommand {
  Q_OBJECT
 public:
  ZuTextSelectToolbarCommand(ZuCommandContext* p_context, int p_button);

 protected:
  int exec() override;

 private:
  int m_button;
};
