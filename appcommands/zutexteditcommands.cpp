/*
 * Hands text formatting values to the text box being edited in a document view. Every exec is one
 * call of runTextEdit with small functions: one fills the Arguments record from the command
 * itself, an optional one may decline the run, and one calls the matching setter on the box. A
 * declined value or a view without an edited box still gives Done, and nothing is repainted then.
 * The create function builds the whole set of commands for one view.
 */
#include "appcommands/zutexteditcommands.h"

#include <functional>
#include <memory>

#include "appcommands/zudocumentviewcommandrun.h"
#include "commands/framework/zucommandids.h"
#include "interaction/zupdfbasetexteditinteractable.h"
#include "interaction/zupdfinteractable.h"
#include "interaction/zupdfinteractionmanager.h"
#include "text/zutexteditcommandstate.h"
#include "view/zupdfdocumentview.h"

namespace {

// The type must be exactly double: a QVariant holding the int 12 is not read, and |p_target| keeps
// the default the caller's record started with.
void readDouble(const ZuCommand* p_command, const QString& p_key, double* p_target) {
  ZuCommand::readDataValue<double>(p_command->customData(), p_key, p_target);
}

// The text box being edited in the view: the interaction manager's current object when it is
// one; else null.
ZuPDFBaseTextEditInteractable* editedTextBox(ZuPDFDocumentView* p_view) {
  // Each step may give null: another kind of manager, no current object, or an object that is not
  // a text box. qobject_cast passes null through, so one test by the caller covers them all.
  auto* manager = qobject_cast<ZuPDFInteractionManager*>(p_view->interactionManager());
  const QSharedPointer<ZuPDFInteractable> current = manager ? manager->current() : nullptr;
  return qobject_cast<ZuPDFBaseTextEditInteractable*>(current.data());
}

// The steps every text-edit command shares: the arguments (given, or read from the command
// data by |p_fromData|) must be the command's own, the context a document view; |p_apply|
// answers false when it had nothing to hand on. After a value went to the box, every view of
// the document repaints with its content invalidated.
template <typename ArgumentsT>
int runTextEdit(
    ZuCommand* p_command,
    const std::function<void(ArgumentsT*)>& p_fromData,
    const std::function<bool(const ArgumentsT&)>& p_wanted,
    const std::function<void(const ArgumentsT&, ZuPDFBaseTextEditInteractable*)>& p_apply) {
  // The functions are captured by reference, so they must be called before this function returns,
  // and not be kept for later.
  return zuRunDocumentViewCommand<ArgumentsT>(
      p_command, p_fromData, [&](const ArgumentsT& p_arguments, ZuPDFDocumentView* p_view) {
        // An empty |p_wanted| accepts every record. The test comes before the box is looked up, so
        // a declined run touches neither box nor views.
        if (p_wanted && !p_wanted(p_arguments))
          return int(ZuCommandResult::Done);
        // Having no text box in editing is an ordinary state for these commands, hence Done and
        // not an error code.
        ZuPDFBaseTextEditInteractable* box = editedTextBox(p_view);
        if (!box)
          return int(ZuCommandResult::Done);
        p_apply(p_arguments, box);
        // Comes after the setter, so that the views repaint with the new value.
        p_view->updateViews(true, false);
        return int(ZuCommandResult::Done);
      });
}

}  // namespace

// ---- Font ----

ZuEditTextFontCommand::ZuEditTextFontCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::EditTextFont, p_context) {}

// The face travels in the command data as an integer reference and is turned back into a pointer
// here. A missing reference, or one that gives no face, leaves |face| null, and the second
// function then declines the run, so setTextFont never gets null.
int ZuEditTextFontCommand::exec() {
  return runTextEdit<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        quint64 reference = 0;
        if (readDataReference(customData(), ZuCommandDataKey::Font, &reference))
          p_arguments->face = ZuTextEditCommandState::faceOfReference(reference);
      },
      [](const Arguments& p_arguments) { return p_arguments.face != nullptr; },
      [](const Arguments& p_arguments, ZuPDFBaseTextEditInteractable* p_box) {
        p_box->setTextFont(p_arguments.face);
      });
}

// ---- Size ----

ZuEditTextSizeCommand::ZuEditTextSizeCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::EditTextSize, p_context) {}

// Without a double in the command data the record's default of 10 is applied; the run is not
// declined.
int ZuEditTextSizeCommand::exec() {
  return runTextEdit<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        readDouble(this, ZuCommandDataKey::Size, &p_arguments->size);
      },
      {},
      [](const Arguments& p_arguments, ZuPDFBaseTextEditInteractable* p_box) {
        p_box->setTextSize(p_arguments.size);
      });
}

// ---- Styles ----

ZuEditTextStyleCommand::ZuEditTextStyleCommand(ZuCommandContext* p_context, int p_style)
    : ZuCommand(ZuCommandIds::editTextStyle(p_style), p_context), m_style(p_style) {}

// Off is as meaningful as on, because it removes the style, so there is no function to decline the
// run. The box receives the style's index together with the state.
int ZuEditTextStyleCommand::exec() {
  return runTextEdit<Arguments>(
      this, [this](Arguments* p_arguments) { p_arguments->on = isChecked(); }, {},
      [this](const Arguments& p_arguments, ZuPDFBaseTextEditInteractable* p_box) {
        p_box->setTextStyle(m_style, p_arguments.on);
      });
}

// ---- Colour and opacity ----

ZuEditTextColorCommand::ZuEditTextColorCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::EditTextColor, p_context) {}

// A missing or invalid colour in the command data leaves the record's black in place.
int ZuEditTextColorCommand::exec() {
  return runTextEdit<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        QColor color;
        if (readDataValue<QColor>(customData(), ZuCommandDataKey::Color, &color) && color.isValid())
          p_arguments->color = color;
      },
      {},
      [](const Arguments& p_arguments, ZuPDFBaseTextEditInteractable* p_box) {
        QColor color = p_arguments.color;
        // Done here and not while reading, so that it also covers a colour passed in a record. Red
        // with alpha 128 arrives as red with alpha 255; transparency has its own command.
        color.setAlpha(255);
        p_box->setTextColor(color);
      });
}

ZuEditTextOpacityCommand::ZuEditTextOpacityCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::EditTextOpacity, p_context) {}

int ZuEditTextOpacityCommand::exec() {
  return runTextEdit<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        double opacity = 1.0;
        // Command data is brought into range: 1.7 becomes 1.0 and -0.2 becomes 0.0. Without a
        // value the record's 1.0, fully opaque, stays.
        if (readDataValue<double>(customData(), ZuCommandDataKey::Opacity, &opacity))
          p_arguments->opacity = qBound(0.0, opacity, 1.0);
      },
      {},
      [](const Arguments& p_arguments, ZuPDFBaseTextEditInteractable* p_box) {
        p_box->setTextOpacity(p_arguments.opacity);
      });
}

// ---- Alignments ----

ZuEditTextAlignCommand::ZuEditTextAlignCommand(ZuCommandContext* p_context, int p_alignment)
    : ZuCommand(ZuCommandIds::editTextAlign(p_alignment), p_context), m_alignment(p_alignment) {}

// Alignments exclude each other, so an unchecked command has nothing to apply. Going from left to
// right unchecks one command and checks the other; if both ran, only the checked one would reach
// the box.
int ZuEditTextAlignCommand::exec() {
  return runTextEdit<Arguments>(
      this, [this](Arguments* p_arguments) { p_arguments->on = isChecked(); },
      [](const Arguments& p_arguments) { return p_arguments.on; },
      [this](const Arguments&, ZuPDFBaseTextEditInteractable* p_box) {
        p_box->setTextAlignment(m_alignment);
      });
}

ZuEditTextVAlignCommand::ZuEditTextVAlignCommand(ZuCommandContext* p_context, int p_alignment)
    : ZuCommand(ZuCommandIds::editTextVAlign(p_alignment), p_context), m_alignment(p_alignment) {}

// Follows the same rule as the horizontal alignment: only the checked state is handed on, and the
// box gets the index and not the flag.
int ZuEditTextVAlignCommand::exec() {
  return runTextEdit<Arguments>(
      this, [this](Arguments* p_arguments) { p_arguments->on = isChecked(); },
      [](const Arguments& p_arguments) { return p_arguments.on; },
      [this](const Arguments&, ZuPDFBaseTextEditInteractable* p_box) {
        p_box->setTextVerticalAlignment(m_alignment);
      });
}

// ---- Spacings ----

ZuEditTextLineSpacingCommand::ZuEditTextLineSpacingCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::EditTextLineSpacing, p_context) {}

// The multiplier stays at the record's 1.0 when the command data holds no double under its key.
int ZuEditTextLineSpacingCommand::exec() {
  return runTextEdit<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        readDouble(this, ZuCommandDataKey::Multiplier, &p_arguments->multiplier);
      },
      {},
      [](const Arguments& p_arguments, ZuPDFBaseTextEditInteractable* p_box) {
        p_box->setTextLineSpacing(p_arguments.multiplier);
      });
}

ZuEditTextCharSpacingCommand::ZuEditTextCharSpacingCommand(ZuCommandContext* p_context)
    : ZuCommand(ZuCommandIds::EditTextCharSpacing, p_context) {}

// Reads its own key, Offset, so line and character spacing do not share a value.
int ZuEditTextCharSpacingCommand::exec() {
  return runTextEdit<Arguments>(
      this,
      [this](Arguments* p_arguments) {
        readDouble(this, ZuCommandDataKey::Offset, &p_arguments->offset);
      },
      {},
      [](const Arguments& p_arguments, ZuPDFBaseTextEditInteractable* p_box) {
        p_box->setTextCharSpacing(p_arguments.offset);
      });
}

namespace ZuTextEditCommands {

// The commands have no QObject parent, so whoever receives the list must take them over or delete
// them. |p_view| is stored in each one as a plain pointer and has to outlive their runs.
QList<ZuCommand*> create(ZuCommandContext* p_view) {
  QList<ZuCommand*> commands;
  commands << new ZuEditTextFontCommand(p_view) << new ZuEditTextSizeCommand(p_view);
  // The loop index picks the command id and is also the value later given to the box, so the order
  // of the ids and the box's numbering must agree. Index 2, for example, is underline in both. The
  // alignment loops work the same way.
  for (int style = 0; style < ZuCommandIds::EditTextStyleCount; ++style)
    commands << new ZuEditTextStyleCommand(p_view, style);
  commands << new ZuEditTextColorCommand(p_view) << new ZuEditTextOpacityCommand(p_view);
  for (int alignment = 0; alignment < ZuCommandIds::EditTextAlignCount; ++alignment)
    commands << new ZuEditTextAlignCommand(p_view, alignment);
  for (int alignment = 0; alignment < ZuCommandIds::EditTextVAlignCount; ++alignment)
    commands << new ZuEditTextVAlignCommand(p_view, alignment);
  commands << new ZuEditTextLineSpacingCommand(p_view) << new ZuEditTextCharSpacingCommand(p_view);
  return commands;
}

}  // namespace ZuTextEditCommands
