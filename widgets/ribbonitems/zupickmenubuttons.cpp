/*
 * Builds a drop-down of checkable entries from a fixed list and ties it to a command by the index
 * of the chosen entry. The position in the list is what the command receives and what is expected
 * back, so the order of the lists is part of the command data. A pick goes through
 * onActionTriggered() to the action; applied data goes through onCommandActionCustomDataApplied()
 * to synchronise(), which updates the check marks and, if wanted, the icon. The two subclasses add
 * their list, data key, translation context and icon option.
 */
#include "widgets/ribbonitems/zupickmenubuttons.h"

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QCoreApplication>

ZuIndexPickMenuRibbonToolButton::ZuIndexPickMenuRibbonToolButton(
    QWidget* p_parent,
    int p_allowedSizes,
    int p_commandId,
    ZuCommandManager* p_rootManager,
    const QString& p_iconPath,
    const QString& p_text,
    const QString& p_whatsThis,
    int p_initialIndex,
    const QString& p_dataKey,
    const QVector<ZuPickListEntry>& p_entries,
    const char* p_translationContext,
    bool p_showChosenIcon)
    : ZuRibbonToolButton(p_parent, p_allowedSizes),
      m_currentIndex(p_initialIndex),
      m_dataKey(p_dataKey),
      m_showChosenIcon(p_showChosenIcon) {
  // m_menu stays null on this return and the next, which synchronise() checks for. m_currentIndex
  // already holds p_initialIndex.
  if (p_commandId == -1)
    return;
  ZuCommandAction* action = ZuRibbonItemSupport::createAction(p_rootManager, p_commandId,
                                                              p_iconPath, p_text, p_whatsThis);
  if (!action)
    return;
  connect(action, &ZuCommandAction::sCustomDataApplied, this,
          &ZuIndexPickMenuRibbonToolButton::onCommandActionCustomDataApplied);
  m_menu = new ZuMenu(this);
  for (int i = 0; i < p_entries.size(); ++i) {
    // The list holds untranslated literals, so the text is translated here, in the language in use
    // when the button is built.
    QAction* entry =
        m_menu->addAction(ZuWidgetServices::loadIcon(QLatin1String(p_entries[i].iconPath)),
                          QCoreApplication::translate(p_translationContext, p_entries[i].text));
    entry->setCheckable(true);
    // The loop index identifies the entry: synchronise() compares it and onActionTriggered() sends
    // it.
    entry->setData(i);
  }
  connect(m_menu, &QMenu::triggered, this, &ZuIndexPickMenuRibbonToolButton::onActionTriggered);
  ZuRibbonItemSupport::attachMenuAction(this, action, m_menu);
  // Comes after attachMenuAction(), because synchronise() must find the action as a child of the
  // button to give it the icon of the initial entry.
  synchronise();
}

// Makes the menu match m_currentIndex without sending anything: setChecked() does not emit
// triggered, so this does not lead back to onActionTriggered().
void ZuIndexPickMenuRibbonToolButton::synchronise() {
  if (!m_menu)
    return;
  // The entries are put in no exclusive group here, so the old mark has to be cleared explicitly.
  // Going from 2 to 5 unchecks entry 2 and checks entry 5. An index outside the list clears the
  // marks and leaves the menu's icon as it was.
  for (QAction* entry : m_menu->actions()) {
    // An action without data reads as 0, so anything added to this menu without its own index
    // would be marked together with entry 0.
    const bool on = entry->data().toInt() == m_currentIndex;
    entry->setChecked(on);
    if (on && m_showChosenIcon)
      m_menu->setIcon(entry->icon());
  }
  // The command action carries the menu, so the button shows the menu's icon.
  if (m_showChosenIcon) {
    if (ZuCommandAction* action = ZuRibbonItemSupport::findCommandAction(this))
      action->setIcon(m_menu->icon());
  }
}

// Records the pick before sending it, so currentIndex() already gives the new index while the
// command runs. The icon is not changed here; it follows in synchronise() when command data is
// applied.
void ZuIndexPickMenuRibbonToolButton::onActionTriggered(QAction* p_action) {
  if (!p_action)
    return;
  m_currentIndex = p_action->data().toInt();
  ZuRibbonItemSupport::triggerWithValue(ZuRibbonItemSupport::findCommandAction(this), m_dataKey,
                                        m_currentIndex);
}

// Takes the index over from the command and shows it without triggering, so button and command do
// not call each other in a loop. Data without the key, or with a value that is not exactly an int,
// leaves index and marks unchanged.
void ZuIndexPickMenuRibbonToolButton::onCommandActionCustomDataApplied(QVariantHash p_data) {
  int index = 0;
  if (!ZuRibbonItemSupport::read(p_data, m_dataKey, &index))
    return;
  m_currentIndex = index;
  synchronise();
}

// ---- the two lists ----

const QVector<ZuPickListEntry>& ZuCommentIconPickMenuRibbonToolButton::entries() {
  // Row numbers are the values of the icon key: Check is 0, Note is 9, Up left arrow is 15.
  // Inserting or moving a row changes what the indices after it mean. QT_TRANSLATE_NOOP just marks
  // the text and leaves the literal, which lasts as long as the program, so the bare pointers stay
  // valid.
  static const QVector<ZuPickListEntry> s_entries = {
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Check"),
       ":img/text_annot/check.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Circle"),
       ":img/text_annot/circle.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Comment"),
       ":img/text_annot/comment.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Cross"),
       ":img/text_annot/cross.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Cross hairs"),
       ":img/text_annot/crosshairs.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Help"),
       ":img/text_annot/help.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Insert"),
       ":img/text_annot/insert.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Key"),
       ":img/text_annot/key.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "New paragraph"),
       ":img/text_annot/newparagraph.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Note"),
       ":img/text_annot/note.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Paragraph"),
       ":img/text_annot/paragraph.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Right arrow"),
       ":img/text_annot/rightarrow.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Right pointer"),
       ":img/text_annot/rightpointer.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Star"),
       ":img/text_annot/star.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Up arrow"),
       ":img/text_annot/uparrow.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentIconPickMenuRibbonToolButton", "Up left arrow"),
       ":img/text_annot/upleftarrow.svg"},
  };
  return s_entries;
}

const QVector<ZuPickListEntry>& ZuCommentLineEndingStylePickMenuRibbonToolButton::entries() {
  // Row numbers are the values of the style key, from 0 for None to 9 for Slash, and the icon file
  // names carry the same number: Open arrow is row 4 with comment_lineend4.svg.
  static const QVector<ZuPickListEntry> s_entries = {
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "None"),
       ":img/menu/comment_lineend0.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "Square"),
       ":img/menu/comment_lineend1.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "Circle"),
       ":img/menu/comment_lineend2.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "Diamond"),
       ":img/menu/comment_lineend3.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "Open arrow"),
       ":img/menu/comment_lineend4.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "Closed arrow"),
       ":img/menu/comment_lineend5.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "Reverse open arrow"),
       ":img/menu/comment_lineend6.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton",
                         "Reverse closed arrow"),
       ":img/menu/comment_lineend7.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "Butt"),
       ":img/menu/comment_lineend8.svg"},
      {QT_TRANSLATE_NOOP("ZuCommentLineEndingStylePickMenuRibbonToolButton", "Slash"),
       ":img/menu/comment_lineend9.svg"},
  };
  return s_entries;
}

// entries() and tr() are static and so can be called before the base class is built. The note icon
// is a start value: with the icon option on, synchronise() in the base constructor replaces it by
// the icon of p_initialIndex, for example star.svg for 13.
ZuCommentIconPickMenuRibbonToolButton::ZuCommentIconPickMenuRibbonToolButton(
    QWidget* p_parent,
    int p_allowedSizes,
    ZuCommandManager* p_rootManager,
    int p_initialIndex)
    : ZuIndexPickMenuRibbonToolButton(p_parent,
                                      p_allowedSizes,
                                      ZuCommandIds::CommentIcon,
                                      p_rootManager,
                                      QStringLiteral(":img/text_annot/note.svg"),
                                      tr("Icon"),
                                      tr("Choose an icon for text notes."),
                                      p_initialIndex,
                                      ZuCommandDataKey::Icon,
                                      entries(),
                                      "ZuCommentIconPickMenuRibbonToolButton",
                                      true) {}

// Command id, icon and texts come from the caller, so one list can serve several commands. With
// the icon option off the button keeps p_iconPath, and the choice shows as a check mark in the
// menu. The context literal must equal the one in entries(), or the translations are not found.
ZuCommentLineEndingStylePickMenuRibbonToolButton::ZuCommentLineEndingStylePickMenuRibbonToolButton(
    QWidget* p_parent,
    int p_allowedSizes,
    int p_commandId,
    ZuCommandManager* p_rootManager,
    const QString& p_iconPath,
    const QString& p_text,
    const QString& p_whatsThis,
    int p_initialIndex)
    : ZuIndexPickMenuRibbonToolButton(p_parent,
                                      p_allowedSizes,
                                      p_commandId,
                                      p_rootManager,
                                      p_iconPath,
                                      p_text,
                                      p_whatsThis,
                                      p_initialIndex,
                                      ZuCommandDataKey::Style,
                                      entries(),
                                      "ZuCommentLineEndingStylePickMenuRibbonToolButton",
                                      false) {}
