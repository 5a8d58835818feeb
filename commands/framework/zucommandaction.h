#pragma once

#include <QVariantHash>

#include "commands/framework/zuaction.h"

class ZuCommandManager;

// An action bound to a command id. Triggering it copies its own data into the command found
// from the root manager and runs it; command state changes arrive through the manager.
class ZuCommandAction : public ZuAction {
  Q_OBJECT

 public:
  // What a triggered action copies into the default action of the tool button whose
  // drop-down menu holds it.
  enum PropagationFlag : int {
    PropagateText = 1,
    PropagateIcon = 2,
    PropagateCommandId = 4,
    PropagateCommandData = 8,
    PropagateToolTip = 16,
    PropagateCheckAndTrigger = 32,
  };

  ZuCommandAction(ZuCommandManager* p_manager,
                  int p_id,
                  const QIcon& p_icon,
                  const QString& p_text,
                  bool p_checkable = false,
                  int p_propagationFlags = 0);
  ~ZuCommandAction() override;

  ZuCommandManager* manager() const { return m_manager; }
  void setManager(ZuCommandManager* p_manager) { m_manager = p_manager; }

  int commandId() const { return m_id; }
  void setCommandId(int p_id) { m_id = p_id; }

  int propagationFlags() const { return m_propagationFlags; }
  void setPropagationFlags(int p_flags) { m_propagationFlags = p_flags; }

  const QVariantHash& customData() const { return m_customData; }
  // Stores the command's data and tells the widgets that show it.
  void applyCustomData(const QVariantHash& p_data);
  // Change the action's own copy silently; ribbon items use them before triggering.
  void setCustomData(const QVariantHash& p_data);
  void setCustomDataValue(const QString& p_key, const QVariant& p_value);

  bool isApplicationShortcut() const { return m_applicationShortcut; }
  void setApplicationShortcut(bool p_on) { m_applicationShortcut = p_on; }

  void setQuickPinInfo(bool p_pinnable, const QString& p_locationText, const QString& p_name);
  QString quickPinLocationText() const { return m_quickPinLocationText; }
  QString quickPinName() const { return m_quickPinName; }
  bool hasQuickPinName() const { return !m_quickPinName.isEmpty(); }
  bool isQuickPinnable() const { return m_quickPin; }

 signals:
  void sCustomDataApplied(QVariantHash p_data);
  void sDestroyed(ZuCommandAction* p_sender);

 public slots:
  void onTriggered(bool p_checked);

 private:
  // Step 5 of a trigger: hands the action over to its tool button's default action. Returns
  // that action when it is to run in turn.
  ZuCommandAction* propagateToDefaultAction();

  ZuCommandManager* m_manager = nullptr;
  int m_id = 0;
  int m_propagationFlags = 0;
  QVariantHash m_customData;
  bool m_applicationShortcut = false;
  QString m_quickPinLocationText;
  QString m_quickPinName;
  bool m_quickPin = false;
};
