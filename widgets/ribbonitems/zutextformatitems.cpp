/*
 * Builds the ribbon items that choose font, size, style, color, opacity and alignment of text. Two
 * of them work through commands: an editor's change is put into its action and triggered, and data
 * applied to the action comes back into the editor. The third has no commands; its widgets hold
 * the state, which is read through getters and reported by signals. All three share the size box
 * and its number conversion. Editors are written only when their value differs, which keeps the
 * two directions from feeding each other endlessly.
 */
#include "widgets/ribbonitems/zutextformatitems.h"
#include "widgets/window/zulineedit.h"

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "services/zuguiutils.h"
#include "widgets/kit/zufocusreturn.h"
#include "widgets/kit/zuftfontfacechooser.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zuopacityitems.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace ZuTextFormat {

// The box is returned empty and already filled with sizes. Callers connect to currentTextChanged
// afterwards, so the setup here sends no size.
QComboBox* makeSizeBox(QWidget* p_parent) {
  auto* box = new QComboBox(p_parent);
  box->setToolTip(QCoreApplication::translate("ZuTextFormat", "Font size"));
  box->setWhatsThis(QCoreApplication::translate(
      "ZuTextFormat", "The font size in pt of the selected or to be formatted text."));
  ZuKitUtils::setWidgetToolTip(box);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setEditable(true);
  // Digits, at most one decimal separator, then digits. Both digit groups may be empty, so an
  // empty text passes as well, and code that reads the box needs a fallback value.
  const QRegularExpression pattern(
      QStringLiteral("^\\d*%1?\\d*$").arg(ZuGuiUtils::decimalSeparatorPattern()));
  box->setValidator(new QRegularExpressionValidator(pattern, box));
  // A validator set on a combo box goes to the line edit it has at that moment. This edit replaces
  // that one, so it gets a validator of its own.
  auto* edit = new ZuLineEdit(box);
  edit->setMaxLength(12);
  edit->setValidator(new QRegularExpressionValidator(pattern, edit));
  edit->setCompleter(nullptr);
  box->setLineEdit(edit);
  // An editable combo box completes typed text from its list by default. Without this, typing 1
  // could be filled up to a listed size. It has to follow setLineEdit(), which can install a
  // completer again.
  box->setCompleter(nullptr);
  for (int size : QFontDatabase::standardSizes())
    box->addItem(QString::number(size));
  // Adding items to an empty combo box selects the first one. Clearing index and text leaves the
  // box blank until a size is known.
  box->setCurrentIndex(-1);
  edit->clear();
  // A size set gives the keyboard back to the text it formats.
  ZuFocusReturn::returnAfterValue(box);
  // A size shows with up to two decimals.
  ZuKitUtils::fitComboBoxToItems(box, 50, {ZuGuiUtils::formatShownNumber(88.88, 'h', 2)});
  return box;
}

// Zero and negative sizes become an empty text, which stands for no size to show.
QString sizeText(double p_size) {
  return p_size > 0.0 ? ZuGuiUtils::formatShownNumber(p_size, 'h', 2) : QString();
}

// Setting a text emits currentTextChanged, which the items answer by sending or reporting the
// size. Skipping an equal text ends that circle and also leaves the cursor where the user is
// typing.
void showSize(QComboBox* p_box, const QString& p_text) {
  if (p_box->lineEdit()->text() != p_text)
    p_box->lineEdit()->setText(p_text);
}

}  // namespace ZuTextFormat

namespace {

// The layout has no parent yet. The caller must add it to another layout, which then owns it.
QHBoxLayout* row(int p_spacing) {
  auto* box = new QHBoxLayout;
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(p_spacing);
  return box;
}

QVBoxLayout* column(QHBoxLayout* p_outer) {
  auto* box = new QVBoxLayout;
  box->setContentsMargins(2, 0, 2, 0);
  box->setSpacing(0);
  p_outer->addLayout(box);
  return box;
}

// The row takes ownership of the spacer, which uses up the free width and so pushes its neighbours
// apart.
void addStretch(QHBoxLayout* p_row) {
  p_row->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Preferred));
}

// The id is an offset within a group of commands until withId() adds the base. The texts are only
// marked for translation and stay in the source language until they are passed to translate().
struct StyleRow {
  int id;
  const char* text;
  const char* icon;
  const char* whatsThis;
};

// A checkable command button with a rich tool tip.
QToolButton* commandButton(QWidget* p_parent,
                           ZuCommandManager* p_rootManager,
                           const StyleRow& p_row,
                           const char* p_context) {
  // p_context must be the context the texts were marked with. With another one the lookup finds
  // nothing and the source text is shown.
  ZuCommandAction* action = ZuRibbonItemSupport::createAction(
      p_rootManager, p_row.id, QLatin1String(p_row.icon),
      QCoreApplication::translate(p_context, p_row.text),
      QCoreApplication::translate(p_context, p_row.whatsThis), true);
  QToolButton* button = ZuRibbonItemSupport::makeActionButton(p_parent, action);
  return button;
}

// The ids 0 to 3 of these four rows are offsets into the style commands. The pop-up and the edit
// text item use the same rows with different bases, so changing an id here shifts both.
const StyleRow kBold = {
    0, QT_TRANSLATE_NOOP("ZuTextFormat", "Bold"), ":img/textformat/bold.svg",
    QT_TRANSLATE_NOOP("ZuTextFormat", "Activate to format text in bold style.")};
const StyleRow kItalic = {
    1, QT_TRANSLATE_NOOP("ZuTextFormat", "Italic"), ":img/textformat/italic.svg",
    QT_TRANSLATE_NOOP("ZuTextFormat", "Activate to format text in italic style.")};
const StyleRow kUnderline = {
    2, QT_TRANSLATE_NOOP("ZuTextFormat", "Underline"), ":img/textformat/underline.svg",
    QT_TRANSLATE_NOOP("ZuTextFormat", "Activate to underline selected text.")};
const StyleRow kStrikeOut = {
    3, QT_TRANSLATE_NOOP("ZuTextFormat", "Strike out"), ":img/textformat/strikeout.svg",
    QT_TRANSLATE_NOOP("ZuTextFormat", "Activate to strike out selected text.")};

// Works on a copy, so the shared constants keep their offsets. kUnderline with base B gives B + 2.
StyleRow withId(StyleRow p_row, int p_base) {
  p_row.id += p_base;
  return p_row;
}

// A bare, not checkable action whose parent is an editor widget.
ZuCommandAction* editorAction(ZuCommandManager* p_rootManager,
                              int p_id,
                              const QString& p_text,
                              QWidget* p_editor) {
  // Without a command manager there is no action, and callers must skip their connections.
  if (!p_rootManager)
    return nullptr;
  ZuCommandAction* action = p_rootManager->createCommandAction(p_id, QIcon(), p_text, false, 0);
  // The editor owns the action, so both go away together. No member keeps it; the slots look it up
  // again from the editor.
  action->setParent(p_editor);
  return action;
}

// Runs on each change signal of an action, not just when the enabled state changes, hence the
// comparison before the editor is touched.
void followEnabled(QWidget* p_editor) {
  ZuCommandAction* action = ZuRibbonItemSupport::findCommandAction(p_editor);
  if (action && action->isEnabled() != p_editor->isEnabled())
    p_editor->setEnabled(action->isEnabled());
}

// The caller picks the value for an unreadable text: 0 when sending to a command, 12 when
// fontSize() is asked.
double readSize(const QString& p_text, double p_unreadable) {
  double size = 0.0;
  return ZuGuiUtils::readShownNumber(p_text, &size) ? size : p_unreadable;
}

// Sends the size box's text to its action (an unreadable text gives 0).
void sendSize(QComboBox* p_box) {
  if (ZuCommandAction* action = ZuRibbonItemSupport::findCommandAction(p_box))
    ZuRibbonItemSupport::triggerWithValue(action, ZuCommandDataKey::Size,
                                          readSize(p_box->lineEdit()->text(), 0.0));
}

// The horizontal alignments: left, centre, right, justified.
const StyleRow kHAlignRows[] = {
    {0, QT_TRANSLATE_NOOP("ZuTextFormat", "Align left"), ":img/textformat/align_left.svg",
     QT_TRANSLATE_NOOP("ZuTextFormat", "Align current text line left.")},
    {1, QT_TRANSLATE_NOOP("ZuTextFormat", "Align center"), ":img/textformat/align_center.svg",
     QT_TRANSLATE_NOOP("ZuTextFormat", "Align current text line at center.")},
    {2, QT_TRANSLATE_NOOP("ZuTextFormat", "Align right"), ":img/textformat/align_right.svg",
     QT_TRANSLATE_NOOP("ZuTextFormat", "Align current text line right.")},
    {3, QT_TRANSLATE_NOOP("ZuTextFormat", "Justified"), ":img/textformat/align_justified.svg",
     QT_TRANSLATE_NOOP("ZuTextFormat", "Align current text line justified.")},
};

}  // namespace

// ---- pop-up note text ----

ZuCommentPopupTextFormatCustomRibbonItem::ZuCommentPopupTextFormatCustomRibbonItem(
    QWidget* p_parent,
    ZuCommandManager* p_rootManager)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium) {
  setFixedHeight(84);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 0, 2, 0);
  outer->setSpacing(0);
  QHBoxLayout* first = row(2);
  m_fontChooser = new ZuFTFontFaceChooser(this, {});
  // Only the family is chosen here, as bold and italic have their own buttons and onFontChanged()
  // sends just the family name. With the style box hidden, the chooser shrinks to the width of its
  // family button.
  m_fontChooser->styleComboBox()->hide();
  m_fontChooser->setFixedWidth(m_fontChooser->familyButton()->width());
  m_fontChooser->familyButton()->setToolTip(tr("Font"));
  m_fontChooser->familyButton()->setWhatsThis(
      tr("The font of the selected or to be formatted text."));
  ZuKitUtils::setWidgetToolTip(m_fontChooser->familyButton());
  first->addWidget(m_fontChooser);
  m_sizeBox = ZuTextFormat::makeSizeBox(this);
  first->addWidget(m_sizeBox);
  outer->addLayout(first);

  QHBoxLayout* second = row(0);
  for (const StyleRow& style : {kBold, kItalic, kUnderline, kStrikeOut})
    second->addWidget(commandButton(this, p_rootManager,
                                    withId(style, ZuCommandIds::CommentPopupTextStyleBase),
                                    "ZuTextFormat"));
  second->addWidget(new ZuColorPickMenuCustomRibbonToolButton(
      this, ZuRibbonSize::Small, ZuCommandIds::CommentPopupTextColor, p_rootManager,
      QStringLiteral(":img/textformat/text_color.svg"), QString(), tr("Text color"),
      tr("Color of selected or to be formatted text."), 3, Qt::red, 5, 2));
  addStretch(second);
  outer->addLayout(second);

  // The casts give both pointers one type, which the braced list needs. Each editor gets its own
  // action, but both actions report to the same two slots.
  for (QWidget* editor : {static_cast<QWidget*>(m_fontChooser), static_cast<QWidget*>(m_sizeBox)}) {
    const bool font = editor == m_fontChooser;
    ZuCommandAction* action =
        editorAction(p_rootManager,
                     font ? ZuCommandIds::CommentPopupTextFont : ZuCommandIds::CommentPopupTextSize,
                     font ? QStringLiteral("Font") : QStringLiteral("Size"), editor);
    if (!action)
      continue;
    connect(action, &ZuCommandAction::sCustomDataApplied, this,
            &ZuCommentPopupTextFormatCustomRibbonItem::onCommandActionCustomDataApplied);
    connect(action, &QAction::changed, this,
            &ZuCommentPopupTextFormatCustomRibbonItem::onCommandActionChanged);
  }
  // The editors are connected last, so nothing done while building the item reaches the command
  // slots.
  connect(m_fontChooser, &ZuFTFontFaceChooser::sCurrentFontFaceChanged, this,
          &ZuCommentPopupTextFormatCustomRibbonItem::onFontChanged);
  connect(m_sizeBox, &QComboBox::currentTextChanged, this,
          &ZuCommentPopupTextFormatCustomRibbonItem::onSizeChanged);
}

// Serves the font action and the size action alike. Each key is read on its own, and a failed read
// leaves the editor of that key as it is.
void ZuCommentPopupTextFormatCustomRibbonItem::onCommandActionCustomDataApplied(
    QVariantHash p_data) {
  QString family;
  const ZuFontFaceEntry* shown = m_fontChooser->currentFontFace();
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::Font, &family) &&
      (!shown || family != shown->familyName)) {
    // An empty family counts as Arial from here on. If Arial is already shown, the lookup can
    // return the shown face and nothing more happens.
    if (family.isEmpty())
      family = QStringLiteral("Arial");
    // The family of the database, else the face fontconfig puts in its place; a face other
    // than the one asked for goes back to the command as the user's choice.
    if (const ZuFontFaceEntry* face = ZuFontFaceSource::instance().nearestFamilyFace(family)) {
      // Suppose family X is asked for and the nearest face belongs to Y. The chooser then shows Y
      // and Y is sent to the command. When data naming Y arrives later, it equals the shown family
      // and the exchange stops.
      if (face != shown) {
        m_fontChooser->setCurrentFontFace(face, false);
        if (face->familyName != family)
          onFontChanged(face);
      }
    } else {
      // With no face to show, the chooser is emptied and the requested name is written on its
      // button, so the user still sees which font the text asks for. The current face stays null,
      // so the next font data is looked up again.
      m_fontChooser->setCurrentFontFace(nullptr, false);
      m_fontChooser->familyButton()->setText(family);
    }
  }
  // A size of 0 or less is shown as 10 here, while the edit text item leaves its box blank for it.
  double size = 0.0;
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::Size, &size))
    ZuTextFormat::showSize(m_sizeBox,
                           size > 0.0 ? ZuTextFormat::sizeText(size) : QStringLiteral("10"));
}

// A null face is ignored, so emptying the chooser never sends a font.
void ZuCommentPopupTextFormatCustomRibbonItem::onFontChanged(const ZuFontFaceEntry* p_face) {
  if (p_face)
    ZuRibbonItemSupport::triggerWithValue(ZuRibbonItemSupport::findCommandAction(m_fontChooser),
                                          ZuCommandDataKey::Font, p_face->familyName);
}

// The signal comes with each change of the text, not at the end of the input. Typing 12 into an
// empty box sends 1 and then 12.
void ZuCommentPopupTextFormatCustomRibbonItem::onSizeChanged(const QString&) {
  sendSize(m_sizeBox);
}

// Does not ask which action changed. Both editors are compared with their own action, and one that
// already agrees is left alone.
void ZuCommentPopupTextFormatCustomRibbonItem::onCommandActionChanged() {
  followEnabled(m_fontChooser);
  followEnabled(m_sizeBox);
}

// ---- edit text ----

ZuEditTextFormatCustomRibbonItem::ZuEditTextFormatCustomRibbonItem(QWidget* p_parent,
                                                                   ZuCommandManager* p_rootManager)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium) {
  setFixedHeight(84);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  QVBoxLayout* firstColumn = column(outer);
  QHBoxLayout* row1 = row(2);
  m_chooser = new ZuFTFontFaceChooser(this, {});
  row1->addWidget(m_chooser);
  m_sizeBox = ZuTextFormat::makeSizeBox(this);
  row1->addWidget(m_sizeBox);
  firstColumn->addLayout(row1);
  QHBoxLayout* row2 = row(0);
  // The offset, not the place in the row, selects the command: subscript is 5 and superscript is
  // 4, although subscript is shown first.
  const StyleRow subscript = {
      5, QT_TRANSLATE_NOOP("ZuTextFormat", "Subscript"), ":img/textformat/lowered.svg",
      QT_TRANSLATE_NOOP("ZuTextFormat", "Activate to display text smaller and lowered.")};
  const StyleRow superscript = {
      4, QT_TRANSLATE_NOOP("ZuTextFormat", "Superscript"), ":img/textformat/raised.svg",
      QT_TRANSLATE_NOOP("ZuTextFormat", "Activate to display text smaller and raised.")};
  for (const StyleRow& style : {kBold, kItalic, kUnderline, kStrikeOut, subscript, superscript})
    row2->addWidget(commandButton(this, p_rootManager,
                                  withId(style, ZuCommandIds::EditTextStyleBase), "ZuTextFormat"));
  addStretch(row2);
  row2->addWidget(new ZuColorPickMenuCustomRibbonToolButton(
      this, ZuRibbonSize::Small, ZuCommandIds::EditTextColor, p_rootManager,
      QStringLiteral(":img/textformat/text_color.svg"), QString(), tr("Text color"),
      tr("Color of selected or to be formatted text."), 3, Qt::red, 5, 3));
  row2->addWidget(new ZuOpacityPickMenuCustomRibbonToolButton(
      this, ZuRibbonSize::Small, ZuCommandIds::EditTextOpacity, p_rootManager,
      QStringLiteral(":img/textformat/text_opacity.svg"), tr("Text opacity"),
      tr("Opacity of selected or to be formatted text."), 1.0));
  firstColumn->addLayout(row2);

  outer->addWidget(new ZuRibbonSeparator(this));

  QVBoxLayout* secondColumn = column(outer);
  QHBoxLayout* row3 = row(2);
  row3->addWidget(new ZuValueChooserCustomRibbonItem(
      this, ZuRibbonSize::Small, ZuCommandIds::EditTextLineSpacing, p_rootManager,
      QStringLiteral(":img/textformat/line_spacing.svg"), tr("Line spacing"),
      tr("Line distance scaling of selected or to be formatted text."),
      ZuCommandDataKey::Multiplier, 1, 3, {0.5, 0.75, 1, 1.25, 1.5, 1.75, 2}, true, true, 0.25,
      1000, false, -1));
  row3->addWidget(new ZuValueChooserCustomRibbonItem(
      this, ZuRibbonSize::Small, ZuCommandIds::EditTextCharSpacing, p_rootManager,
      QStringLiteral(":img/textformat/char_spacing.svg"), tr("Character spacing"),
      tr("Character distance of selected or to be formatted text. (Relative to font size.)"),
      ZuCommandDataKey::Offset, 0, 4, {-0.5, -0.4, -0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3, 0.4, 0.5},
      true, true, -1000, 1000, false, -1));
  auto* vAlign = new QToolButton(this);
  vAlign->setAutoRaise(true);
  vAlign->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The button has no action of its own, so a click opens the menu at once.
  vAlign->setPopupMode(QToolButton::InstantPopup);
  vAlign->setFixedSize(28, 28);
  vAlign->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/textformat/align_vertical.svg")));
  vAlign->setIconSize(QSize(24, 24));
  vAlign->setToolTip(tr("Vertical alignment"));
  vAlign->setWhatsThis(tr("Set the vertical aligment of the whole text inside the text box area."));
  ZuKitUtils::setWidgetToolTip(vAlign);
  auto* vMenu = new ZuMenu(vAlign);
  const StyleRow vRows[] = {
      {0, QT_TRANSLATE_NOOP("ZuTextFormat", "Top"), ":img/textformat/align_top.svg", ""},
      {1, QT_TRANSLATE_NOOP("ZuTextFormat", "Center"), ":img/textformat/align_vcenter.svg", ""},
      {2, QT_TRANSLATE_NOOP("ZuTextFormat", "Bottom"), ":img/textformat/align_bottom.svg", ""},
  };
  for (const StyleRow& vRow : vRows) {
    ZuCommandAction* action = ZuRibbonItemSupport::createAction(
        p_rootManager, ZuCommandIds::EditTextVAlignBase + vRow.id, QLatin1String(vRow.icon),
        QCoreApplication::translate("ZuTextFormat", vRow.text), QString(), true);
    // A missing action leaves its entry out of the menu. The others get the button as parent
    // because a menu does not own an action that is added to it.
    if (!action)
      continue;
    action->setParent(vAlign);
    vMenu->addAction(action);
  }
  vAlign->setMenu(vMenu);
  row3->addWidget(vAlign);
  addStretch(row3);
  secondColumn->addLayout(row3);
  QHBoxLayout* row4 = row(2);
  // All four alignments are offered here, with the offsets 0 to 3. The item without commands uses
  // just the first three rows of the same table.
  for (const StyleRow& hRow : kHAlignRows)
    row4->addWidget(commandButton(this, p_rootManager,
                                  withId(hRow, ZuCommandIds::EditTextAlignBase), "ZuTextFormat"));
  addStretch(row4);
  secondColumn->addLayout(row4);

  for (QWidget* editor : {static_cast<QWidget*>(m_chooser), static_cast<QWidget*>(m_sizeBox)}) {
    const bool font = editor == m_chooser;
    ZuCommandAction* action =
        editorAction(p_rootManager, font ? ZuCommandIds::EditTextFont : ZuCommandIds::EditTextSize,
                     font ? QStringLiteral("Font") : QStringLiteral("Size"), editor);
    if (!action)
      continue;
    connect(action, &ZuCommandAction::sCustomDataApplied, this,
            &ZuEditTextFormatCustomRibbonItem::onCommandActionCustomDataApplied);
    connect(action, &QAction::changed, this,
            &ZuEditTextFormatCustomRibbonItem::onCommandActionChanged);
  }
  connect(m_chooser, &ZuFTFontFaceChooser::sCurrentFontFaceChanged, this,
          &ZuEditTextFormatCustomRibbonItem::onCurrentFontFaceChanged);
  connect(m_sizeBox, &QComboBox::currentTextChanged, this,
          &ZuEditTextFormatCustomRibbonItem::onSizeChanged);
}

// The font arrives as a reference number to a single face, not as a family name as in the pop-up
// item. The style flag is read first because the chooser takes face and flag together; without a
// readable font the flag has no effect.
void ZuEditTextFormatCustomRibbonItem::onCommandActionCustomDataApplied(QVariantHash p_data) {
  bool styleDifferent = false;
  ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::FontStyleDifferent, &styleDifferent);
  quint64 reference = 0;
  if (ZuCommand::readDataReference(p_data, ZuCommandDataKey::Font, &reference)) {
    // Only a face of the listed fonts is shown; another number names nothing here.
    const ZuFontFaceEntry* face = ZuFontFaceSource::instance().listedFace(reference);
    // A change of the flag alone is enough to update the chooser, even when the face stays the
    // same. If both agree, the chooser is not touched.
    if (face != m_chooser->currentFontFace() || styleDifferent != m_chooser->isStyleDifferent())
      m_chooser->setCurrentFontFace(face, styleDifferent);
  }
  double size = 0.0;
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::Size, &size))
    ZuTextFormat::showSize(m_sizeBox, ZuTextFormat::sizeText(size));
}

// Face and flag are both stored before the one trigger(), so the command runs once with the two
// values together. A picked face is a single style, hence the flag is false.
void ZuEditTextFormatCustomRibbonItem::onCurrentFontFaceChanged(const ZuFontFaceEntry* p_dbFace) {
  ZuCommandAction* action = ZuRibbonItemSupport::findCommandAction(m_chooser);
  if (!action)
    return;
  action->setCustomDataValue(ZuCommandDataKey::Font,
                             QVariant::fromValue(ZuFontFaceSource::referenceOf(p_dbFace)));
  action->setCustomDataValue(ZuCommandDataKey::FontStyleDifferent, false);
  action->trigger();
}

void ZuEditTextFormatCustomRibbonItem::onSizeChanged(const QString&) {
  sendSize(m_sizeBox);
}

void ZuEditTextFormatCustomRibbonItem::onCommandActionChanged() {
  followEnabled(m_chooser);
  followEnabled(m_sizeBox);
}

// ---- without command ----

ZuTextFormatWOCCustomRibbonItem::ZuTextFormatWOCCustomRibbonItem(
    QWidget* p_parent,
    bool p_showColor,
    bool p_showOpacity,
    bool p_withAlignment,
    const QList<const ZuFontFaceEntry*>& p_faces)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium) {
  setFixedHeight(84);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QVBoxLayout* firstColumn = column(outer);
  QHBoxLayout* row1 = row(2);
  // The caller can hand in its own list of faces, whereas the items with commands pass an empty
  // list.
  m_chooser = new ZuFTFontFaceChooser(this, p_faces);
  row1->addWidget(m_chooser);
  m_sizeBox = ZuTextFormat::makeSizeBox(this);
  row1->addWidget(m_sizeBox);
  firstColumn->addLayout(row1);
  QHBoxLayout* row2 = row(0);
  // Makes a plain checkable button without an action. Only the icon and texts of the row are used,
  // so the rows need no command base here.
  auto toggle = [this](const StyleRow& p_row) {
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(28, 28);
    button->setIconSize(QSize(24, 24));
    button->setCheckable(true);
    button->setIcon(ZuWidgetServices::loadIcon(QLatin1String(p_row.icon)));
    const QString text = QCoreApplication::translate("ZuTextFormat", p_row.text);
    button->setText(text);
    button->setToolTip(text);
    button->setWhatsThis(QCoreApplication::translate("ZuTextFormat", p_row.whatsThis));
    ZuKitUtils::setWidgetToolTip(button);
    return button;
  };
  m_boldButton = toggle(kBold);
  m_italicButton = toggle(kItalic);
  row2->addWidget(m_boldButton);
  row2->addWidget(m_italicButton);
  addStretch(row2);
  // The alignment buttons exist only on request. Other methods test m_alignLeft to learn whether
  // they are there, so the three must be created together.
  if (p_withAlignment) {
    m_alignLeft = toggle(kHAlignRows[0]);
    m_alignCenter = toggle(kHAlignRows[1]);
    m_alignRight = toggle(kHAlignRows[2]);
    // Matches the 0 that horizontalAlignment() reports when there are no buttons.
    m_alignLeft->setChecked(true);
    for (QToolButton* button : {m_alignLeft, m_alignCenter, m_alignRight}) {
      row2->addWidget(button);
      connect(button, &QToolButton::clicked, this,
              &ZuTextFormatWOCCustomRibbonItem::onHAlignButtonClicked);
    }
    // Together with the stretch before the group, this one keeps the alignment buttons in the
    // middle of the free width.
    addStretch(row2);
  }
  m_colorButton = new ZuColorPickMenuWOCCustomRibbonToolButton(
      this, ZuRibbonSize::Small, QStringLiteral(":img/textformat/text_color.svg"), QString(),
      tr("Text color"), tr("Color of selected or to be formatted text."), 3, Qt::red, 5, 3);
  // The color and opacity buttons are created even when they are hidden, so their getters and
  // setters can use them without a null test.
  m_colorButton->setVisible(p_showColor);
  row2->addWidget(m_colorButton);
  m_opacityButton = new ZuOpacityPickMenuWOCCustomRibbonToolButton(
      this, ZuRibbonSize::Small, QStringLiteral(":img/textformat/text_opacity.svg"),
      tr("Text opacity"), tr("Opacity of selected or to be formatted text."), 1.0);
  m_opacityButton->setVisible(p_showOpacity);
  row2->addWidget(m_opacityButton);
  firstColumn->addLayout(row2);

  connect(m_chooser, &ZuFTFontFaceChooser::sCurrentFontFaceChanged, this,
          &ZuTextFormatWOCCustomRibbonItem::onCurrentFontFaceChanged);
  connect(m_sizeBox, &QComboBox::currentTextChanged, this,
          &ZuTextFormatWOCCustomRibbonItem::onSizeChanged);
  // clicked comes from a user's click and not from setChecked(). That is why updateStyleButtons()
  // and setHorizontalAlignment() can set the buttons without starting these slots.
  connect(m_boldButton, &QToolButton::clicked, this,
          &ZuTextFormatWOCCustomRibbonItem::onBoldButtonClicked);
  connect(m_italicButton, &QToolButton::clicked, this,
          &ZuTextFormatWOCCustomRibbonItem::onItalicButtonClicked);
  connect(m_colorButton, &ZuColorPickMenuWOCCustomRibbonToolButton::sPickedColorChanged, this,
          &ZuTextFormatWOCCustomRibbonItem::onColorPicked);
  connect(m_opacityButton, &ZuOpacityPickMenuWOCCustomRibbonToolButton::sPickedOpacityChanged, this,
          &ZuTextFormatWOCCustomRibbonItem::onOpacityPicked);
}

// Returns nullptr for values outside 0 to 2, so the result needs a test before use.
QToolButton* ZuTextFormatWOCCustomRibbonItem::alignButton(int p_alignment) const {
  switch (p_alignment) {
    case 0:
      return m_alignLeft;
    case 1:
      return m_alignCenter;
    case 2:
      return m_alignRight;
    default:
      return nullptr;
  }
}

const ZuFontFaceEntry* ZuTextFormatWOCCustomRibbonItem::fontFace() const {
  return m_chooser->currentFontFace();
}

// An unreadable text counts as size 12, so callers get a number while the user is still typing.
double ZuTextFormatWOCCustomRibbonItem::fontSize() const {
  return readSize(m_sizeBox->lineEdit()->text(), 12.0);
}

QPair<int, QColor> ZuTextFormatWOCCustomRibbonItem::pickedColor() const {
  return m_colorButton->pickedColor();
}

double ZuTextFormatWOCCustomRibbonItem::pickedOpacity() const {
  return m_opacityButton->pickedOpacity();
}

// Also gives 0 when no button is checked, for example after setHorizontalAlignment(3).
int ZuTextFormatWOCCustomRibbonItem::horizontalAlignment() const {
  if (!m_alignLeft || m_alignLeft->isChecked())
    return 0;
  if (m_alignCenter->isChecked())
    return 1;
  if (m_alignRight->isChecked())
    return 2;
  return 0;
}

// The chooser must be set before the style buttons, since they are derived from its current face.
void ZuTextFormatWOCCustomRibbonItem::setFontFace(const ZuFontFaceEntry* p_face,
                                                  bool p_styleDifferent) {
  if (p_face == m_chooser->currentFontFace() && p_styleDifferent == m_chooser->isStyleDifferent())
    return;
  m_chooser->setCurrentFontFace(p_face, p_styleDifferent);
  updateStyleButtons();
}

// A text that differs also runs onSizeChanged(), so setting a size from code emits
// sFontSizeChanged and sChanged. Setting the size already shown emits neither.
void ZuTextFormatWOCCustomRibbonItem::setFontSize(double p_size) {
  ZuTextFormat::showSize(m_sizeBox, ZuTextFormat::sizeText(p_size));
}

void ZuTextFormatWOCCustomRibbonItem::setPickedColor(int p_type, const QColor& p_color) {
  m_colorButton->setPickedColor(p_type, p_color);
}

void ZuTextFormatWOCCustomRibbonItem::setPickedOpacity(double p_opacity) {
  m_opacityButton->setPickedOpacity(p_opacity);
}

// The buttons are in no exclusive group; these three calls are what keeps at most one of them
// checked. A value outside 0 to 2 unchecks them all.
void ZuTextFormatWOCCustomRibbonItem::setHorizontalAlignment(int p_alignment) {
  if (!m_alignLeft)
    return;
  m_alignLeft->setChecked(p_alignment == 0);
  m_alignCenter->setChecked(p_alignment == 1);
  m_alignRight->setChecked(p_alignment == 2);
}

// Derives both buttons from the current face, so they show what the face is and not what was
// clicked last. Without a face both are off.
void ZuTextFormatWOCCustomRibbonItem::updateStyleButtons() {
  const ZuFontFaceEntry* face = m_chooser->currentFontFace();
  if (!face) {
    m_boldButton->setChecked(false);
    m_italicButton->setChecked(false);
    return;
  }
  m_italicButton->setChecked(face->italic);
  const int weight = ZuFontFaceSource::effectiveWeight(face);
  // Bold means that the weight is at least as near to 700 as to 400. Weight 500 is 200 and 100
  // away and is not bold; 550 is 150 from both and counts as bold.
  m_boldButton->setChecked(std::abs(weight - 700) <= std::abs(weight - 400));
}

// The buttons are brought in line before the signals, so a listener finds the item already
// consistent. As in the other slots, the specific signal precedes the general sChanged.
void ZuTextFormatWOCCustomRibbonItem::onCurrentFontFaceChanged(const ZuFontFaceEntry* p_dbFace) {
  updateStyleButtons();
  emit sFontFaceChanged(p_dbFace);
  emit sChanged();
}

void ZuTextFormatWOCCustomRibbonItem::onSizeChanged(const QString&) {
  emit sFontSizeChanged(fontSize());
  emit sChanged();
}

// Looks for a face related to the current one in the wanted style and makes it current. The style
// is a bit mask with 1 for bold and 2 for italic, so both together ask for 3.
void ZuTextFormatWOCCustomRibbonItem::applyStyle(bool p_bold, bool p_italic, bool p_italicClicked) {
  const ZuFontFaceEntry* current = m_chooser->currentFontFace();
  if (!current)
    return;
  const ZuFontFaceEntry* styled =
      ZuFontFaceSource::instance().styledFace(current, (p_bold ? 1 : 0) | (p_italic ? 2 : 0));
  if (!styled) {
    // No face has the wanted style, so after an italic click the buttons go back to the face that
    // is still current.
    if (p_italicClicked)
      updateStyleButtons();
    return;
  }
  // The same face is set again if the chooser is marked as having different styles, because this
  // call clears that mark.
  if (styled != current || m_chooser->isStyleDifferent())
    m_chooser->setCurrentFontFace(styled, false);
  // The buttons follow the face that was found. The signals go out even if it is the one that was
  // current before.
  updateStyleButtons();
  emit sFontFaceChanged(m_chooser->currentFontFace());
  emit sChanged();
}

// p_checked is the state after the click, and the other button adds its present state. Turning
// bold on while italic is checked asks for mask 3.
void ZuTextFormatWOCCustomRibbonItem::onBoldButtonClicked(bool p_checked) {
  applyStyle(p_checked, m_italicButton->isChecked(), false);
}

void ZuTextFormatWOCCustomRibbonItem::onItalicButtonClicked(bool p_checked) {
  applyStyle(m_boldButton->isChecked(), p_checked, true);
}

void ZuTextFormatWOCCustomRibbonItem::onColorPicked(int p_pickType, QColor p_color) {
  emit sPickedColorChanged(p_pickType, p_color);
  emit sChanged();
}

void ZuTextFormatWOCCustomRibbonItem::onOpacityPicked(double p_opacity) {
  emit sPickedOpacityChanged(p_opacity);
  emit sChanged();
}

void ZuTextFormatWOCCustomRibbonItem::onHAlignButtonClicked() {
  // Valid only while a button's signal is being handled, so this slot must not be called directly:
  // a null sender would count as right alignment.
  QObject* button = sender();
  const int alignment = button == m_alignLeft ? 0 : (button == m_alignCenter ? 1 : 2);
  // Clicking the button that is already checked unchecks it. Setting the alignment again checks it
  // once more, so one button stays on after each click.
  setHorizontalAlignment(alignment);
  emit sHorizontalTextAlignmentChanged(alignment);
  emit sChanged();
}
