#pragma once

#include <functional>

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantHash>

class ZuCommand;
class ZuCommandAction;
class ZuCommandArguments;
class ZuCommandResults;

// Owns commands and the actions bound to them. Managers form a tree that follows the windows:
// the main widget's manager is the root, each document view's manager a child of it and each
// single view's manager a child of its document view's. By-id operations go to the root and
// search the enabled part of the tree.
class ZuCommandManager : public QObject {
  Q_OBJECT

 public:
  explicit ZuCommandManager(ZuCommandManager* p_parentManager = nullptr);
  ~ZuCommandManager() override;

  ZuCommandManager* parentManager() const { return m_parentManager; }
  const QList<ZuCommandManager*>& childManagers() const { return m_childManagers; }
  const QList<ZuCommand*>& commands() const { return m_commands; }
  const QList<ZuCommandAction*>& actions() const { return m_actions; }

  // A disabled manager hides its commands and those of its children from every by-id search.
  void setEnabled(bool p_on) { m_enabled = p_on; }
  bool isEnabled() const { return m_enabled; }

  // Takes ownership. A command whose id this manager already holds is deleted; returns
  // whether the command was added.
  bool registerCommand(ZuCommand* p_command);

  ZuCommandAction* createCommandAction(int p_id,
                                       const QIcon& p_icon,
                                       const QString& p_text,
                                       bool p_checkable = false,
                                       int p_propagationFlags = 0);
  // Adopts an action created elsewhere (takes ownership); null is ignored.
  void addCommandAction(ZuCommandAction* p_action);

  ZuCommandManager* root();
  ZuCommand* findCommand(int p_id) const;
  ZuCommand* findCommandFromRoot(int p_id);
  // Runs the command with the id found from the root; 2 when no enabled manager holds it.
  int executeCommand(int p_id,
                     ZuCommandArguments* p_arguments = nullptr,
                     ZuCommandResults* p_results = nullptr);

  // These act on this manager's own commands only, not on its children.
  void setCommandEnabled(int p_id, bool p_on);
  void setCommandChecked(int p_id, bool p_on);
  void setCommandCustomData(int p_id, const QVariantHash& p_data);
  void setCommandCustomDataValue(int p_id, const QString& p_key, const QVariant& p_value);
  bool isCommandEnabled(int p_id) const;

  // Brings every action of the tree in line with the command found for its id. With
  // p_force the enabled and checked states are first flipped, so that their change signals
  // fire even when nothing changed.
  void syncCommandActions(bool p_force);

  // Triggers the first enabled, widget-parented application-shortcut action of the root
  // manager whose shortcut is p_sequence; returns whether one fired.
  bool triggerShortcut(const QKeySequence& p_sequence);
  // Whether an application-shortcut action of the root manager has p_sequence, enabled or not.
  bool hasShortcut(const QKeySequence& p_sequence);

 public slots:
  void onCommandActionDestroyed(ZuCommandAction* p_ca);
  void onCommandEnabledChanged(ZuCommand* p_command, bool p_on);
  void onCommandCheckedChanged(ZuCommand* p_command, bool p_on);
  void onCommandCustomDataChanged(ZuCommand* p_command);

 private:
  // Own actions first, then the children's, depth first.
  void collectTreeActions(QList<ZuCommandAction*>* p_actions) const;
  // Calls p_apply for every action bound to p_id anywhere in this manager's tree.
  void forEachTreeAction(int p_id, const std::function<void(ZuCommandAction*)>& p_apply);
  void adoptAction(ZuCommandAction* p_action);

  ZuCommandManager* m_parentManager = nullptr;
  QList<ZuCommandManager*> m_childManagers;
  QList<ZuCommand*> m_commands;
  QList<ZuCommandAction*> m_actions;
  bool m_enabled = true;
};
