/*
 * Builds a menu whose entries carry their command number as action data, the key by which item()
 * finds them again. Triggering an entry emits sSystemCommand with that number. Texts are set apart
 * from creation, so a language change can renew them.
 */
#include "widgets/window/zusystemmenu.h"

#include <QEvent>

ZuSystemMenu::ZuSystemMenu(QWidget* p_parent) : QMenu(p_parent) {
  for (int command : commands()) {
    if (command == Close)
      addSeparator();
    QAction* action = addAction(QString());
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command]() { emit sSystemCommand(command); });
  }
  // Comes after the loop because it needs the action of every command to exist.
  retranslate();
}

QVector<int> ZuSystemMenu::commands() {
  return {Restore, Move, Size, Minimize, Maximize, Close};
}

QAction* ZuSystemMenu::item(int p_command) const {
  for (QAction* action : actions()) {
    // A separator's empty data would read as 0, so skipping it keeps 0 from matching.
    if (!action->isSeparator() && action->data().toInt() == p_command)
      return action;
  }
  return nullptr;
}

void ZuSystemMenu::setItemEnabled(int p_command, bool p_enabled) {
  if (QAction* action = item(p_command))
    action->setEnabled(p_enabled);
}

bool ZuSystemMenu::isItemEnabled(int p_command) const {
  QAction* action = item(p_command);
  return action && action->isEnabled();
}

void ZuSystemMenu::setDefaultItem(int p_command) {
  // An unknown command, such as 0, gives null here and clears the default.
  setDefaultAction(item(p_command));
}

int ZuSystemMenu::defaultItem() const {
  return defaultAction() ? defaultAction()->data().toInt() : 0;
}

void ZuSystemMenu::changeEvent(QEvent* p_event) {
  QMenu::changeEvent(p_event);
  if (p_event->type() == QEvent::LanguageChange)
    retranslate();
}

void ZuSystemMenu::retranslate() {
  item(Restore)->setText(tr("&Restore"));
  item(Move)->setText(tr("&Move"));
  item(Size)->setText(tr("&Size"));
  item(Minimize)->setText(tr("Mi&nimize"));
  item(Maximize)->setText(tr("Ma&ximize"));
  QAction* close = item(Close);
  close->setText(tr("&Close"));
  close->setShortcut(QKeySequence(tr("Alt+F4")));
  close->setShortcutContext(Qt::WidgetShortcut);
}
