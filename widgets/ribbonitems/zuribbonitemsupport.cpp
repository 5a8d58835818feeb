/*
 * Holds the steps the ribbon items share for creating, attaching, finding and triggering command
 * actions, and the guard that keeps a combo box from sending one text twice. attachMenuAction()
 * and makeActionButton() make the action a child of the button, which is how findCommandAction()
 * finds it later. The trigger functions accept null, so a failed lookup ends there.
 */
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandmanager.h"
#include "widgets/kit/zuwidgetservices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace ZuRibbonItemSupport {

ZuCommandAction* findCommandAction(const QWidget* p_widget) {
  return p_widget ? p_widget->findChild<ZuCommandAction*>() : nullptr;
}

ZuCommandAction* createAction(ZuCommandManager* p_rootManager,
                              int p_id,
                              const QString& p_iconPath,
                              const QString& p_text,
                              const QString& p_whatsThis,
                              bool p_checkable) {
  if (!p_rootManager)
    return nullptr;
  ZuCommandAction* action = p_rootManager->createCommandAction(
      p_id, ZuWidgetServices::loadIcon(p_iconPath), p_text, p_checkable, 0);
  if (!p_whatsThis.isEmpty())
    action->setWhatsThis(p_whatsThis);
  action->setRichToolTip(QString());
  return action;
}

void attachMenuAction(QToolButton* p_button, ZuCommandAction* p_action, QMenu* p_menu) {
  p_action->setMenu(p_menu);
  p_button->setDefaultAction(p_action);
  // Must follow setDefaultAction(), which can switch the button to MenuButtonPopup when the action
  // brings a menu.
  p_button->setPopupMode(QToolButton::InstantPopup);
  p_action->setParent(p_button);
}

void setApplicationShortcut(ZuCommandAction* p_action, const QKeySequence& p_shortcut) {
  p_action->setShortcut(p_shortcut);
  p_action->setShortcutContext(Qt::ApplicationShortcut);
  p_action->setApplicationShortcut(true);
}

QToolButton* makeActionButton(QWidget* p_parent, ZuCommandAction* p_action) {
  auto* button = new QToolButton(p_parent);
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setIconSize(QSize(24, 24));
  button->setFixedSize(28, 28);
  if (p_action) {
    button->setDefaultAction(p_action);
    // setDefaultAction() takes no ownership; as a child the action is deleted with the button.
    p_action->setParent(button);
  }
  return button;
}

void triggerWithData(ZuCommandAction* p_action, const QVariantHash& p_data) {
  if (!p_action)
    return;
  // The data goes in first, so that the command runs with it.
  p_action->setCustomData(p_data);
  p_action->trigger();
}

void triggerWithValue(ZuCommandAction* p_action, const QString& p_key, const QVariant& p_value) {
  if (!p_action)
    return;
  p_action->setCustomDataValue(p_key, p_value);
  p_action->trigger();
}

}  // namespace ZuRibbonItemSupport

// The box must be editable. User edits emit textEdited but setText() does not, so show() keeps its
// record. The lambda holds the guard's address, so the guard must exist as long as the connection.
void ZuComboSendGuard::watch(QComboBox* p_box) {
  QObject::connect(p_box->lineEdit(), &QLineEdit::textEdited, p_box, [this]() { forget(); });
}

void ZuComboSendGuard::show(QComboBox* p_box, const QString& p_text) {
  if (!p_box || !p_box->lineEdit())
    return;
  m_sent = p_text;
  const int index = p_box->findText(p_text);
  {
    const QSignalBlocker blocker(p_box);
    if (index >= 0 && index != p_box->currentIndex())
      p_box->setCurrentIndex(index);
  }
  // Needed for a text outside the list, where index is -1 and the current entry stays.
  p_box->lineEdit()->setText(p_text);
}

bool ZuComboSendGuard::take(const QString& p_text) {
  // Null means that nothing is recorded. Taking "50%" gives true, a repeat gives false, and after
  // forget() it gives true again.
  if (!m_sent.isNull() && p_text == m_sent)
    return false;
  m_sent = p_text;
  return true;
}
