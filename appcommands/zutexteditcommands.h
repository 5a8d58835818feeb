#pragma once

#include <QColor>

#include "commands/framework/zucommand.h"

class ZuFTFontDBFace;

// The document-view commands that format the text of the text box being edited on a page:
// font face, size, the six styles, colour, opacity, horizontal and vertical alignment, line
// and character spacing. Each hands its value to the interaction manager's current object
// when that is a text box in editing, then repaints the document's views; the box records
// the change for undo itself. Run without arguments, a command reads its value from its
// command data (the styles and alignments from their checked state).

// 203400: only with a face.
class ZuEditTextFontCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    const ZuFTFontDBFace* face = nullptr;
  };
  explicit ZuEditTextFontCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 203500.
class ZuEditTextSizeCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    double size = 10;
  };
  explicit ZuEditTextSizeCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 203600 bold, 203601 italic, 203602 underline, 203603 strike-out, 203604 superscript,
// 203605 subscript.
class ZuEditTextStyleCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    bool on = false;
  };
  ZuEditTextStyleCommand(ZuCommandContext* p_context, int p_style);
  int style() const { return m_style; }

 protected:
  int exec() override;

 private:
  int m_style;
};

// 203700: the colour arrives opaque.
class ZuEditTextColorCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    QColor color = Qt::black;
  };
  explicit ZuEditTextColorCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 203800: 0 to 1.
class ZuEditTextOpacityCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    double opacity = 1.0;
  };
  explicit ZuEditTextOpacityCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 203900 left, 203901 centre, 203902 right, 203903 justified; only when on (the ribbon's
// exclusive buttons send only the newly checked one).
class ZuEditTextAlignCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    bool on = false;
  };
  ZuEditTextAlignCommand(ZuCommandContext* p_context, int p_alignment);

 protected:
  int exec() override;

 private:
  int m_alignment;
};

// 204000 top, 204001 centre, 204002 bottom; only when on.
class ZuEditTextVAlignCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    bool on = false;
  };
  ZuEditTextVAlignCommand(ZuCommandContext* p_context, int p_alignment);

 protected:
  int exec() override;

 private:
  int m_alignment;
};

// 204100.
class ZuEditTextLineSpacingCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    double multiplier = 1.0;
  };
  explicit ZuEditTextLineSpacingCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 204200.
class ZuEditTextCharSpacingCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    double offset = 1.0;
  };
  explicit ZuEditTextCharSpacingCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

namespace ZuTextEditCommands {
// The nine commands of a document view (the style, alignment and vertical alignment ones for
// each variant).
QList<ZuCommand*> create(ZuCommandContext* p_view);
}  // namespace ZuTextEditCommands
