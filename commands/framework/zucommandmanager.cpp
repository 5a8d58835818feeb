/*
 * Keeps commands and the actions that show them in step across a tree of managers. Running by id
 * climbs to the root and searches down through enabled managers, while the setters touch only the
 * manager's own commands. A command's change signals go to its manager, which updates the actions
 * with the same id in the whole tree. Handlers of those updates may delete actions, so these loops
 * hold guarded pointers.
 */
#include "commands/framework/zucommandmanager.h"

#include <QPointer>
#include <QWidget>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandaction.h"

namespace {
// Actions guarded so that a handler that deletes an action doesn't leave a dangling entry.
QList<QPointer<ZuCommandAction>> guardedTreeActions(const QList<ZuCommandAction*>& p_actions) {
  QList<QPointer<ZuCommandAction>> guarded;
  guarded.reserve(p_actions.size());
  for (ZuCommandAction* action : p_actions)
    guarded.append(action);
  return guarded;
}
}  // namespace

ZuCommandManager::ZuCommandManager(ZuCommandManager* p_parentManager) : QObject(nullptr) {
  if (p_parentManager && p_parentManager != this) {
    m_parentManager = p_parentManager;
    // The order of construction is also the search order among siblings in findCommand. No QObject
    // parent is set, so a parent manager does not delete its children.
    m_parentManager->m_childManagers.append(this);
  }
}

ZuCommandManager::~ZuCommandManager() {
  if (m_parentManager)
    m_parentManager->m_childManagers.removeOne(this);
  // Children that outlive this manager become roots of their own trees, and their lookups then
  // stop at themselves.
  for (ZuCommandManager* child : m_childManagers)
    child->m_parentManager = nullptr;
  m_childManagers.clear();

  const QList<ZuCommand*> commands = m_commands;
  // Emptied before the deletions, so that a lookup made meanwhile can't return a command that is
  // already gone.
  m_commands.clear();
  qDeleteAll(commands);

  // Each deleted action reports sDestroyed and leaves the set itself.
  const QList<ZuCommandAction*> actions = m_actions;
  // onCommandActionDestroyed shrinks m_actions during this call, so the deletion has to walk a
  // copy.
  qDeleteAll(actions);
  m_actions.clear();
}

bool ZuCommandManager::registerCommand(ZuCommand* p_command) {
  // The same object registered twice must be caught here: the id check below would delete a
  // command that is still in the list.
  if (!p_command || m_commands.contains(p_command))
    return false;
  for (ZuCommand* command : qAsConst(m_commands)) {
    // Ids are unique within one manager only, so two document managers can both hold 204900.
    if (command->id() == p_command->id()) {
      delete p_command;
      return false;
    }
  }
  m_commands.append(p_command);
  connect(p_command, &ZuCommand::sEnabledChanged, this, &ZuCommandManager::onCommandEnabledChanged);
  connect(p_command, &ZuCommand::sCheckedChanged, this, &ZuCommandManager::onCommandCheckedChanged);
  connect(p_command, &ZuCommand::sCustomDataChanged, this,
          &ZuCommandManager::onCommandCustomDataChanged);
  return true;
}

ZuCommandAction* ZuCommandManager::createCommandAction(int p_id,
                                                       const QIcon& p_icon,
                                                       const QString& p_text,
                                                       bool p_checkable,
                                                       int p_propagationFlags) {
  auto* action = new ZuCommandAction(this, p_id, p_icon, p_text, p_checkable, p_propagationFlags);
  adoptAction(action);
  return action;
}

void ZuCommandManager::addCommandAction(ZuCommandAction* p_action) {
  if (!p_action || m_actions.contains(p_action))
    return;
  if (ZuCommandManager* previous = p_action->manager(); previous && previous != this) {
    previous->m_actions.removeOne(p_action);
    // Cuts the sDestroyed connection to the old manager, which no longer lists the action.
    // adoptAction then makes the new one, so that one manager at a time tracks the action.
    disconnect(p_action, nullptr, previous, nullptr);
  }
  p_action->setManager(this);
  adoptAction(p_action);
}

void ZuCommandManager::adoptAction(ZuCommandAction* p_action) {
  m_actions.append(p_action);
  connect(p_action, &ZuCommandAction::sDestroyed, this,
          &ZuCommandManager::onCommandActionDestroyed);
}

ZuCommandManager* ZuCommandManager::root() {
  ZuCommandManager* manager = this;
  while (manager->m_parentManager)
    manager = manager->m_parentManager;
  return manager;
}

// Own commands win over the children's, and the first child with a match ends the search. If two
// child managers both hold 204900 and the first is disabled, the second one's command is returned.
ZuCommand* ZuCommandManager::findCommand(int p_id) const {
  if (!m_enabled)
    return nullptr;
  for (ZuCommand* command : m_commands) {
    if (command->id() == p_id)
      return command;
  }
  for (const ZuCommandManager* child : m_childManagers) {
    if (ZuCommand* command = child->findCommand(p_id))
      return command;
  }
  return nullptr;
}

ZuCommand* ZuCommandManager::findCommandFromRoot(int p_id) {
  return root()->findCommand(p_id);
}

int ZuCommandManager::executeCommand(int p_id,
                                     ZuCommandArguments* p_arguments,
                                     ZuCommandResults* p_results) {
  ZuCommand* command = findCommandFromRoot(p_id);
  if (!command)
    return ZuCommandResult::NotFound;
  return command->run(p_arguments, p_results);
}

// Works on a disabled manager too, since it does not go through findCommand. Bound actions follow
// through the command's sEnabledChanged signal.
void ZuCommandManager::setCommandEnabled(int p_id, bool p_on) {
  for (ZuCommand* command : qAsConst(m_commands)) {
    if (command->id() == p_id)
      command->setEnabled(p_on);
  }
}

void ZuCommandManager::setCommandChecked(int p_id, bool p_on) {
  for (ZuCommand* command : qAsConst(m_commands)) {
    if (command->id() == p_id)
      command->setChecked(p_on);
  }
}

void ZuCommandManager::setCommandCustomData(int p_id, const QVariantHash& p_data) {
  for (ZuCommand* command : qAsConst(m_commands)) {
    if (command->id() == p_id)
      command->setCustomData(p_data);
  }
}

void ZuCommandManager::setCommandCustomDataValue(int p_id,
                                                 const QString& p_key,
                                                 const QVariant& p_value) {
  for (ZuCommand* command : qAsConst(m_commands)) {
    if (command->id() == p_id)
      command->setCustomDataValue(p_key, p_value);
  }
}

// An id this manager does not hold itself gives false, the same answer as for a disabled command.
bool ZuCommandManager::isCommandEnabled(int p_id) const {
  for (const ZuCommand* command : m_commands) {
    if (command->id() == p_id)
      return command->isEnabled();
  }
  return false;
}

void ZuCommandManager::collectTreeActions(QList<ZuCommandAction*>* p_actions) const {
  p_actions->append(m_actions);
  for (const ZuCommandManager* child : m_childManagers)
    child->collectTreeActions(p_actions);
}

void ZuCommandManager::syncCommandActions(bool p_force) {
  ZuCommandManager* top = root();
  QList<ZuCommandAction*> actions;
  top->collectTreeActions(&actions);
  for (const QPointer<ZuCommandAction>& action : guardedTreeActions(actions)) {
    if (!action)
      continue;
    // Looked up from the root and not from the action's own manager, so the command may belong to
    // another manager. An action whose id has no match among the enabled managers keeps its state.
    const ZuCommand* command = top->findCommand(action->commandId());
    if (!command)
      continue;
    // QAction emits nothing when a setter repeats the current value. With both sides enabled, the
    // action is disabled here and enabled again below, which gives a real change. Checking this
    // way emits toggled, not triggered, so onTriggered does not start.
    if (p_force) {
      if (action->isEnabled() == command->isEnabled())
        action->setEnabled(!command->isEnabled());
      if (action->isChecked() == command->isChecked())
        action->setChecked(!command->isChecked());
    }
    // Handlers of the forced flips may have deleted the action.
    if (!action)
      continue;
    action->setEnabled(command->isEnabled());
    action->setChecked(command->isChecked());
    if (action)
      action->applyCustomData(command->customData());
  }
}

bool ZuCommandManager::triggerShortcut(const QKeySequence& p_sequence) {
  if (p_sequence.isEmpty())
    return false;
  const QList<ZuCommandAction*> actions = root()->m_actions;
  for (ZuCommandAction* action : actions) {
    // A disabled match is passed over, so a later enabled action with the same sequence can still
    // fire. Actions of child managers are not looked at.
    if (action->isApplicationShortcut() && action->isEnabled() && action->parentWidget() &&
        action->shortcuts().contains(p_sequence)) {
      action->trigger();
      return true;
    }
  }
  return false;
}

// Can be true where triggerShortcut returns false, namely when the matching action is disabled.
bool ZuCommandManager::hasShortcut(const QKeySequence& p_sequence) {
  if (p_sequence.isEmpty())
    return false;
  for (ZuCommandAction* action : root()->m_actions) {
    if (action->isApplicationShortcut() && action->parentWidget() &&
        action->shortcuts().contains(p_sequence))
      return true;
  }
  return false;
}

void ZuCommandManager::onCommandActionDestroyed(ZuCommandAction* p_ca) {
  // The pointer is only compared, not followed, because the object is already in its destructor.
  m_actions.removeOne(p_ca);
}

void ZuCommandManager::forEachTreeAction(int p_id,
                                         const std::function<void(ZuCommandAction*)>& p_apply) {
  // The managers' enabled flags are not consulted: hidden managers' actions follow too.
  QList<ZuCommandAction*> actions;
  root()->collectTreeActions(&actions);
  // The list is complete before the first call, so actions that a handler creates are not visited
  // in this pass.
  for (const QPointer<ZuCommandAction>& action : guardedTreeActions(actions)) {
    if (action && action->commandId() == p_id)
      p_apply(action);
  }
}

// Actions are matched by id alone, so a change to one view's command also reaches actions with
// that id in the managers of other views.
void ZuCommandManager::onCommandEnabledChanged(ZuCommand* p_command, bool p_on) {
  forEachTreeAction(p_command->id(),
                    [p_on](ZuCommandAction* p_action) { p_action->setEnabled(p_on); });
}

void ZuCommandManager::onCommandCheckedChanged(ZuCommand* p_command, bool p_on) {
  forEachTreeAction(p_command->id(),
                    [p_on](ZuCommandAction* p_action) { p_action->setChecked(p_on); });
}

void ZuCommandManager::onCommandCustomDataChanged(ZuCommand* p_command) {
  // The data is copied first: a handler may change the command again.
  const QVariantHash data = p_command->customData();
  forEachTreeAction(p_command->id(),
                    [&data](ZuCommandAction* p_action) { p_action->applyCustomData(data); });
}
