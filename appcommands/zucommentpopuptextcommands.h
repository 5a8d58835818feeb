#pragma once

#include <QColor>
#include <QString>

#include "commands/framework/zucommand.h"

// The document-view commands that format the text of the comment pop-up being edited: font
// family, size, the four styles and colour. Each hands its value to the view's pop-up
// manager, which merges it into the shared editor's selection or the format typed next, then
// repaints the views; the pop-up writes the text (and its rich text) when it is committed.
// Run without arguments, a command reads its value from its command data (the styles from
// their checked state).

// 201100.
class ZuCommentPopupTextFontCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    QString family = QStringLiteral("Arial");
  };
  explicit ZuCommentPopupTextFontCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 201200.
class ZuCommentPopupTextSizeCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    double size = 10;
  };
  explicit ZuCommentPopupTextSizeCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

// 201300 bold, 201301 italic, 201302 underline, 201303 strike-out.
class ZuCommentPopupTextStyleCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    bool on = false;
  };
  ZuCommentPopupTextStyleCommand(ZuCommandContext* p_context, int p_style);

 protected:
  int exec() override;

 private:
  int m_style;
};

// 201400.
class ZuCommentPopupTextColorCommand : public ZuCommand {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    QColor color = Qt::black;
  };
  explicit ZuCommentPopupTextColorCommand(ZuCommandContext* p_context);

 protected:
  int exec() override;
};

namespace ZuCommentPopupTextCommands {
QList<ZuCommand*> create(ZuCommandContext* p_view);
}  // namespace ZuCommentPopupTextCommands
