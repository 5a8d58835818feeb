/*
 * Turns a value given as an argument record, or stored in a command's data, into a change of the
 * view's comment formatting. Each exec() only supplies two callbacks to runFormatting(): one fills
 * the command's record from its data, the other passes the finished record to a setter. The
 * records start with usable defaults, and the read helpers overwrite a field only when the data
 * holds a fitting value, so missing data still gives a complete record. The commands keep no
 * formatting state of their own; it lives in the formatting object that the view's tool manager
 * hands out.
 */
#include "appcommands/zucommentformattingcommands.h"

#include <QtMath>

#include <functional>
#include <memory>

#include "appcommands/zudocumentviewcommandrun.h"
#include "commands/framework/zucommandids.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/kit/zukitutils.h"

namespace {

constexpr int kInkRubberTool = 22;

// The value of |p_key| in the command data when it is there, valid and of |p_type|.
bool dataValue(const ZuCommand* p_command, const QString& p_key, int p_type, QVariant* p_value) {
  // The type must match exactly and nothing is converted. A stroke width stored as the int 5 is
  // therefore refused by readDouble(), and the record keeps its 2.0; it has to be stored as the
  // double 5.0. The target is written only on success.
  const QVariant value = p_command->customData().value(p_key);
  if (!value.isValid() || value.userType() != p_type)
    return false;
  *p_value = value;
  return true;
}

// Leaves the target alone when the key is missing or holds another type, so the caller must have
// set a default before.
void readInt(const ZuCommand* p_command, const QString& p_key, int* p_target) {
  QVariant value;
  if (dataValue(p_command, p_key, QMetaType::Int, &value))
    *p_target = value.toInt();
}

void readDouble(const ZuCommand* p_command, const QString& p_key, double* p_target) {
  QVariant value;
  if (dataValue(p_command, p_key, QMetaType::Double, &value))
    *p_target = value.toDouble();
}

// Two validity checks are needed here: a QVariant that holds an invalid QColor is itself valid, so
// dataValue() lets it through. Without the second check such a colour would replace the record's
// default.
void readColor(const ZuCommand* p_command, const QString& p_key, QColor* p_target) {
  QVariant value;
  if (dataValue(p_command, p_key, QMetaType::QColor, &value) && value.value<QColor>().isValid())
    *p_target = value.value<QColor>();
}

// The steps every formatting command shares: the arguments (given, or read from the command
// data by |p_fromData|) must be the command's own, the context a document view; then the
// value goes to the comment formatting, the view shows the formatting again and, while the
// hand tool is active, repaints with its content changed.
template <typename ArgumentsT>
int runFormatting(
    ZuCommand* p_command,
    const std::function<void(ArgumentsT*)>& p_fromData,
    const std::function<
        void(const ArgumentsT&, ZuPDFCommentToolFormattingBase*, ZuPDFDocumentView*)>& p_apply) {
  // The inner lambda captures by reference, p_apply included, so it may only be used while this
  // call is running.
  return zuRunDocumentViewCommand<ArgumentsT>(
      p_command, p_fromData, [&](const ArgumentsT& p_arguments, ZuPDFDocumentView* p_view) {
        ZuPDFToolManagerBase* tools = p_view->toolManager();
        // A view without a tool manager, or a manager without formatting setters, ends the command
        // as Done with nothing applied. The callbacks can thus rely on a non-null formatting and a
        // non-null tool manager.
        ZuPDFCommentToolFormattingBase* formatting =
            tools ? tools->commentFormattingSetters() : nullptr;
        if (!formatting)
          return int(ZuCommandResult::Done);
        p_apply(p_arguments, formatting, p_view);
        // Has to follow p_apply, as the values shown are read back from the formatting that was
        // just changed.
        p_view->updateCommentFormattingCommands();
        // With the hand tool the setter has changed the selected comments, so the pages look
        // different. With another tool the value only waits for the next comment, and there is
        // nothing to redraw.
        if (tools->isHandTool(tools->activeToolId()))
          p_view->updateViews(true, false);
        return int(ZuCommandResult::Done);
      });
}

// The three keys are read independently. Data with a colour type but no colour keeps the colour
// the record was built with: black for the stroke command, white for the fill command.
void readColorArguments(const ZuCommand* p_command, ZuCommentColorArguments* p_arguments) {
  readColor(p_command, ZuCommandDataKey::Color, &p_arguments->color);
  readInt(p_command, ZuCommandDataKey::ColorType, &p_arguments->colorType);
  readInt(p_command, ZuCommandDataKey::ColorPossibleTypes, &p_arguments->possibleColorTypes);
}

}  // namespace

ZuCommentStrokeColorCommand::ZuCommentStrokeColorCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentStrokeColor, p_context) {}

// Shares its reader with the fill colour command; the two differ in the record's default colour
// and in the setter called.
int ZuCommentStrokeColorCommand::exec() {
  return runFormatting<Arguments>(
      this, [this](Arguments* p_arguments) { readColorArguments(this, p_arguments); },
      [](const Arguments& p_arguments, ZuPDFCommentToolFormattingBase* p_formatting,
         ZuPDFDocumentView*) {
        p_formatting->setColor(p_arguments.colorType, p_arguments.color, true);
      });
}

ZuCommentOpacityCommand::ZuCommentOpacityCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentOpacity, p_context) {}

int ZuCommentOpacityCommand::exec() {
  return runFormatting<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        readDouble(this, ZuCommandDataKey::Opacity, &p_arguments->opacity);
      },
      [](const Arguments& p_arguments, ZuPDFCommentToolFormattingBase* p_formatting,
         ZuPDFDocumentView*) {
        // One value drives both setters, so running this command also overwrites a fill opacity
        // that differed from the stroke's.
        p_formatting->setOpacity(p_arguments.opacity);
        p_formatting->setFillOpacity(p_arguments.opacity);
      });
}

ZuCommentStrokeWidthCommand::ZuCommentStrokeWidthCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentStrokeWidth, p_context) {}

int ZuCommentStrokeWidthCommand::exec() {
  return runFormatting<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        readDouble(this, ZuCommandDataKey::StrokeWidth, &p_arguments->width);
      },
      [](const Arguments& p_arguments, ZuPDFCommentToolFormattingBase* p_formatting,
         ZuPDFDocumentView* p_view) {
        // The active tool is looked up when the command runs, not when it is built, so the same
        // command object serves both widths. The tool manager needs no null check, since
        // runFormatting() returns earlier without one.
        if (p_view->toolManager()->activeToolId() == kInkRubberTool)
          p_formatting->setRubberWidth(p_arguments.width);
        else
          p_formatting->setStrokeWidth(p_arguments.width);
      });
}

ZuCommentFillColorCommand::ZuCommentFillColorCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentFillColor, p_context) {}

int ZuCommentFillColorCommand::exec() {
  return runFormatting<Arguments>(
      this, [this](Arguments* p_arguments) { readColorArguments(this, p_arguments); },
      [](const Arguments& p_arguments, ZuPDFCommentToolFormattingBase* p_formatting,
         ZuPDFDocumentView*) {
        p_formatting->setFillColor(p_arguments.colorType, p_arguments.color, true);
      });
}

// One class covers both ends of a line. The flag picks the command id here and the setter in
// exec(), so the two always agree.
ZuCommentLineEndingStyleCommand::ZuCommentLineEndingStyleCommand(ZuCommandContext* p_context,
                                                                 bool p_lineStart)
    : ZuCommand(
          p_lineStart ? ZuCommandIds::CommentLineStartStyle : ZuCommandIds::CommentLineEndStyle,
          p_context),
      m_lineStart(p_lineStart) {}

int ZuCommentLineEndingStyleCommand::exec() {
  const bool start = m_lineStart;
  return runFormatting<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        // Without a fitting value in the data the style stays 0, and that 0 is still applied.
        readInt(this, ZuCommandDataKey::Style, &p_arguments->style);
      },
      [start](const Arguments& p_arguments, ZuPDFCommentToolFormattingBase* p_formatting,
              ZuPDFDocumentView*) {
        if (start)
          p_formatting->setLineStartStyle(p_arguments.style);
        else
          p_formatting->setLineEndStyle(p_arguments.style);
      });
}

ZuCommentStrokeDashPatternCommand::ZuCommentStrokeDashPatternCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentStrokeDashPattern, p_context) {}

// Accepts a pattern as a whole or not at all: "3|2" gives {3, 2}, while "3|x" and "3|-2" both give
// the empty list, which means a solid line. Zero is allowed as a length. The finite test is needed
// beside the sign test because NaN compares false with 0 and would slip past it.
QVector<float> ZuCommentStrokeDashPatternCommand::parsePattern(const QString& p_text) {
  QVector<float> pattern;
  if (!ZuKitUtils::parseFloatList(p_text, &pattern, QLatin1Char('|')))
    return {};
  // A length that is no finite number of points is no dash either.
  for (float length : pattern)
    if (!qIsFinite(length) || length < 0)
      return {};
  return pattern;
}

int ZuCommentStrokeDashPatternCommand::exec() {
  return runFormatting<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        // A missing text and an unreadable one end the same way: the pattern is empty and the
        // command sets a solid line instead of keeping the former dashes.
        QVariant value;
        if (dataValue(this, ZuCommandDataKey::Pattern, QMetaType::QString, &value))
          p_arguments->pattern = parsePattern(value.toString());
      },
      [](const Arguments& p_arguments, ZuPDFCommentToolFormattingBase* p_formatting,
         ZuPDFDocumentView*) { p_formatting->setDashPattern(p_arguments.pattern); });
}

ZuCommentIconCommand::ZuCommentIconCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::CommentIcon, p_context) {}

// With neither arguments nor an int in the data, the record's default icon 9 is applied, so the
// command never leaves the choice open.
int ZuCommentIconCommand::exec() {
  return runFormatting<Arguments>(
      this,
      [this](Arguments* p_arguments) { readInt(this, ZuCommandDataKey::Icon, &p_arguments->icon); },
      [](const Arguments& p_arguments, ZuPDFCommentToolFormattingBase* p_formatting,
         ZuPDFDocumentView*) { p_formatting->setIcon(p_arguments.icon); });
}
