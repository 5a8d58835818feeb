#pragma once

#include <QColor>
#include <QVector>

#include "commands/framework/zucommand.h"

// The document-view commands that change how comments look: stroke and fill colour, opacity,
// stroke width, dash pattern, line start and end style and note icon. Each hands its value to
// the view's comment tool formatting, which changes the selected comments while the hand tool
// is active and keeps the value for the next comment of any other tool; then the view shows
// the formatting's values again. Run without arguments, a command reads its value from its
// command data.

// The record the two colour commands share: possible colour types, colour type (1 none,
// 2 automatic, 4 colour) and colour.
class ZuCommentColorArguments : public ZuCommandArguments {
 public:
  explicit ZuCommentColorArguments(const QColor& p_color) : color(p_color) {}
  int possibleColorTypes = 4;
  int colorType = 4;
  QColor color;
};

// 200500.
class ZuCommentStrokeColorCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommentColorArguments {
   public:
    Arguments() : ZuCommentColorArguments(Qt::black) {}
  };
  explicit ZuCommentStrokeColorCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 200600: the stroke opacity, then the fill opacity, to the same value.
class ZuCommentOpacityCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    double opacity = 1.0;
  };
  explicit ZuCommentOpacityCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 200700: the stroke width, or the ink rubber's width while the rubber (tool 22) is active.
class ZuCommentStrokeWidthCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    double width = 2.0;
  };
  explicit ZuCommentStrokeWidthCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 200800.
class ZuCommentFillColorCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommentColorArguments {
   public:
    Arguments() : ZuCommentColorArguments(Qt::white) {}
  };
  explicit ZuCommentFillColorCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 200900 for the line start, 200901 for the line end.
class ZuCommentLineEndingStyleCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    int style = 0;
  };
  ZuCommentLineEndingStyleCommand(ZuCommandContext* p_context, bool p_lineStart);
  bool isLineStart() const { return m_lineStart; }

 protected:
  int exec() override;

 private:
  bool m_lineStart;
};

// 201000: dash and gap lengths; empty for a solid line.
class ZuCommentStrokeDashPatternCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    QVector<float> pattern;
  };
  explicit ZuCommentStrokeDashPatternCommand(ZuCommandContext* p_context);

  // The "pattern" text: lengths joined by "|", empty parts skipped; empty (a solid line) when
  // a part is not a number.
  static QVector<float> parsePattern(const QString& p_text);

 protected:
  int exec() override;
};

// 201500.
class ZuCommentIconCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    int icon = 9;
  };
  explicit ZuCommentIconCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};
