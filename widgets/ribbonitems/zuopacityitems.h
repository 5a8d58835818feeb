/*
 * Declares three ribbon buttons and a menu action whose drop-down picks a double value. In the
 * command-bound classes one slot carries data from the command to the menu, and the other carries
 * the user's pick from the menu to the command. The class without a command offers a getter, a
 * setter and a signal instead. The menu pointers are filled in the constructors, and in the
 * command-bound classes they stay null when the command id is -1.
 */
#pragma once

#include <QVariantHash>
#include <QVector>

#include "commands/framework/zucommandaction.h"
#include "widgets/ribbon/zuribbon.h"

class QMenu;
class ZuCommandManager;
class ZuOpacityPickMenu;
class ZuValueChooseMenu;

// A menu action opening an opacity pick menu (quick-access tile menus, command 200600).
class ZuOpacityPickMenuCommandAction : public ZuCommandAction {
  Q_OBJECT

 public:
  // p_parentMenu becomes the parent of this action. p_initialOpacity is shown until command data
  // with an opacity arrives.
  ZuOpacityPickMenuCommandAction(QMenu* p_parentMenu,
                                 int p_commandId,
                                 ZuCommandManager* p_rootManager,
                                 const QString& p_iconPath,
                                 const QString& p_text,
                                 const QString& p_whatsThis,
                                 double p_initialOpacity);
  // Null when the action was built with command id -1.
  ZuOpacityPickMenu* pickMenu() const { return m_pickMenu; }

 public slots:
  // Ignores data without a double under the opacity key, so the menu keeps its last value.
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onOpacityPicked(double p_opacity);

 private:
  ZuOpacityPickMenu* m_pickMenu = nullptr;
};

// A ribbon button bound to an opacity command ("opacity").
class ZuOpacityPickMenuCustomRibbonToolButton : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  // With id -1 or without a root manager the button is built without action and menu.
  ZuOpacityPickMenuCustomRibbonToolButton(QWidget* p_parent,
                                          int p_allowedSizes,
                                          int p_commandId,
                                          ZuCommandManager* p_rootManager,
                                          const QString& p_iconPath,
                                          const QString& p_text,
                                          const QString& p_whatsThis,
                                          double p_initialOpacity);
  ZuOpacityPickMenu* pickMenu() const { return m_pickMenu; }

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onOpacityPicked(double p_opacity);

 private:
  ZuOpacityPickMenu* m_pickMenu = nullptr;
};

// The opacity button without a command; it keeps the opacity itself.
class ZuOpacityPickMenuWOCCustomRibbonToolButton : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  // Takes no command id and no manager, so the menu is made in any case and pickMenu() is not
  // null.
  ZuOpacityPickMenuWOCCustomRibbonToolButton(QWidget* p_parent,
                                             int p_allowedSizes,
                                             const QString& p_iconPath,
                                             const QString& p_text,
                                             const QString& p_whatsThis,
                                             double p_initialOpacity);
  ZuOpacityPickMenu* pickMenu() const { return m_pickMenu; }
  // Read from the menu; the button has no field of its own for the value.
  double pickedOpacity() const;
  // Clamped to 0..1; no signal.
  void setPickedOpacity(double p_opacity);

 signals:
  // Emitted by onOpacityPicked(), that is, for a pick in the menu.
  void sPickedOpacityChanged(double p_opacity);

 public slots:
  void onOpacityPicked(double p_opacity);

 private:
  ZuOpacityPickMenu* m_pickMenu = nullptr;
};

// A ribbon button with a value choose menu bound to one double value of a command.
class ZuValueChooserCustomRibbonItem : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  // p_dataKey names the double in the command data that this button reads and writes. The
  // arguments from p_initialValue on go unchanged to the menu.
  ZuValueChooserCustomRibbonItem(QWidget* p_parent,
                                 int p_allowedSizes,
                                 int p_commandId,
                                 ZuCommandManager* p_rootManager,
                                 const QString& p_iconPath,
                                 const QString& p_text,
                                 const QString& p_whatsThis,
                                 const QString& p_dataKey,
                                 double p_initialValue,
                                 int p_decimals,
                                 const QVector<double>& p_presets,
                                 bool p_customEntry,
                                 bool p_limited,
                                 double p_minimum,
                                 double p_maximum,
                                 bool p_withUnit,
                                 int p_unit);
  ZuValueChooseMenu* valueMenu() const { return m_menu; }

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  // p_oldValue is not used; p_newValue becomes the sole entry of the action's data.
  void onValueChoosen(double p_oldValue, double p_newValue);

 private:
  // Used in both directions, so a value sent by the button is read back under the same key.
  QString m_dataKey;
  ZuValueChooseMenu* m_menu = nullptr;
};
