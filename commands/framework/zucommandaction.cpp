/*
 * Binds a Qt action to a command by id. A trigger looks the command up from the root manager,
 * loads the action's checked state and data into it, then runs it. Afterwards the action can copy
 * parts of itself into the default action of the tool button that holds its menu, and that action
 * may run in turn. Data changes in the command come back through the manager, which calls
 * applyCustomData.
 */
#include "commands/framework/zucommandaction.h"

#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QToolButton>

#include "commands/framework/zucommand.h"
#include "commands/framework/zucommandmanager.h"

ZuCommandAction::ZuCommandAction(ZuCommandManager* p_manager,
                                 int p_id,
                                 const QIcon& p_icon,
                                 const QString& p_text,
                                 bool p_checkable,
                                 int p_propagationFlags)
    : ZuAction(p_icon, p_text, nullptr),
      m_manager(p_manager),
      m_id(p_id),
      m_propagationFlags(p_propagationFlags) {
  setCheckable(p_checkable);
  connect(this, &QAction::triggered, this, &ZuCommandAction::onTriggered);
}

ZuCommandAction::~ZuCommandAction() {
  // Sent from the destructor so that the owning manager drops its pointer before it dangles.
  emit sDestroyed(this);
}

void ZuCommandAction::applyCustomData(const QVariantHash& p_data) {
  m_customData = p_data;
  emit sCustomDataApplied(p_data);
}

void ZuCommandAction::setCustomData(const QVariantHash& p_data) {
  m_customData = p_data;
}

void ZuCommandAction::setCustomDataValue(const QString& p_key, const QVariant& p_value) {
  if (p_key.isEmpty())
    return;
  m_customData.insert(p_key, p_value);
}

void ZuCommandAction::setQuickPinInfo(bool p_pinnable,
                                      const QString& p_locationText,
                                      const QString& p_name) {
  m_quickPin = p_pinnable;
  m_quickPinLocationText = p_locationText;
  m_quickPinName = p_name;
}

void ZuCommandAction::onTriggered(bool p_checked) {
  QPointer<ZuCommandAction> action = this;
  bool checked = p_checked;
  // Each action runs at most once per trigger, even when default actions point back.
  QSet<ZuCommandAction*> visited;
  while (action && action->m_manager && !visited.contains(action)) {
    visited.insert(action);
    if (ZuCommand* command = action->m_manager->findCommandFromRoot(action->m_id)) {
      // State goes in before run, so the command can read it. The first action passes on Qt's new
      // checked state; later ones pass true, because propagation has just checked them.
      if (action->isCheckable())
        command->setChecked(checked);
      command->setCustomData(action->m_customData);
      command->run(nullptr, nullptr);
    }
    // The command may have closed what the action lived in.
    if (!action)
      return;
    action = action->propagateToDefaultAction();
    checked = true;
  }
}

ZuCommandAction* ZuCommandAction::propagateToDefaultAction() {
  if (m_propagationFlags == 0)
    return nullptr;
  // This needs the menu to be the action's QObject parent and the button the menu's:
  // QWidget::addAction and QToolButton::setMenu do not reparent.
  auto* menu = qobject_cast<QMenu*>(parent());
  if (!menu)
    return nullptr;
  auto* button = qobject_cast<QToolButton*>(menu->parent());
  if (!button)
    return nullptr;
  auto* target = qobject_cast<ZuCommandAction*>(button->defaultAction());
  if (!target)
    return nullptr;
  if (m_propagationFlags & PropagateIcon)
    target->setIcon(icon());
  if (m_propagationFlags & PropagateText)
    target->setText(text());
  if (m_propagationFlags & PropagateCommandId)
    target->m_id = m_id;
  if (m_propagationFlags & PropagateCommandData)
    target->m_customData = m_customData;
  if (m_propagationFlags & PropagateToolTip)
    target->setToolTip(toolTip());
  if ((m_propagationFlags & PropagateCheckAndTrigger) && target->isCheckable()) {
    // setChecked emits toggled but not triggered, so the target is returned for onTriggered to
    // run. Flags 3 copy text and icon and end with null; flags 32 check a checkable target and run
    // it.
    target->setChecked(true);
    return target;
  }
  return nullptr;
}
