/*
 * Connects pick menus for an opacity or another double value to ribbon buttons and menu actions. A
 * pick in a menu is written into the command action's custom data and the action is triggered;
 * data applied to the action comes back through onCommandActionCustomDataApplied() and moves the
 * menu to that value. The command-bound constructors connect both directions and end by applying
 * the data the action already holds. With command id -1 they stop early and leave the menu pointer
 * null, which the slots tolerate. One button has no command and reports picks by its own signal.
 */
#include "widgets/ribbonitems/zuopacityitems.h"

#include "commands/framework/zucommandids.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuopacitypickmenu.h"
#include "widgets/kit/zuvaluechoosemenu.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QMenu>

namespace {
// Moves the menu to the opacity in the command data. Nothing changes when the menu is null, or
// when the key is missing or holds another type than double: read() compares the type exactly, so
// an int 1 is ignored while a double 1.0 is shown.
void applyOpacity(ZuOpacityPickMenu* p_menu, const QVariantHash& p_data) {
  double opacity = 0.0;
  if (p_menu && ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::Opacity, &opacity))
    p_menu->setOpacity(opacity);
}
}  // namespace

// ---- command action ----

ZuOpacityPickMenuCommandAction::ZuOpacityPickMenuCommandAction(QMenu* p_parentMenu,
                                                               int p_commandId,
                                                               ZuCommandManager* p_rootManager,
                                                               const QString& p_iconPath,
                                                               const QString& p_text,
                                                               const QString& p_whatsThis,
                                                               double p_initialOpacity)
    : ZuCommandAction(p_rootManager,
                      p_commandId,
                      ZuWidgetServices::loadIcon(p_iconPath),
                      p_text,
                      false,
                      0) {
  // The base class is already built at this point, so -1 yields an action without menu and
  // connections.
  if (p_commandId == -1)
    return;
  setWhatsThis(p_whatsThis);
  setRichToolTip(QString());
  m_pickMenu = new ZuOpacityPickMenu(p_parentMenu, p_initialOpacity);
  setMenu(m_pickMenu);
  // Ties the action's lifetime to the parent menu, which deletes it as a child.
  setParent(p_parentMenu);
  connect(this, &ZuCommandAction::sCustomDataApplied, this,
          &ZuOpacityPickMenuCommandAction::onCommandActionCustomDataApplied);
  connect(m_pickMenu, &ZuOpacityPickMenu::sOpacityPicked, this,
          &ZuOpacityPickMenuCommandAction::onOpacityPicked);
  // Runs last because it needs m_pickMenu. Data without a usable opacity leaves p_initialOpacity
  // in the menu.
  onCommandActionCustomDataApplied(customData());
}

void ZuOpacityPickMenuCommandAction::onCommandActionCustomDataApplied(QVariantHash p_data) {
  applyOpacity(m_pickMenu, p_data);
}

// Sends the pick as a double, the type applyOpacity() accepts when the data comes back. This
// object is itself the command action, so no lookup is needed.
void ZuOpacityPickMenuCommandAction::onOpacityPicked(double p_opacity) {
  ZuRibbonItemSupport::triggerWithValue(this, ZuCommandDataKey::Opacity, p_opacity);
}

// ---- ribbon button ----

ZuOpacityPickMenuCustomRibbonToolButton::ZuOpacityPickMenuCustomRibbonToolButton(
    QWidget* p_parent,
    int p_allowedSizes,
    int p_commandId,
    ZuCommandManager* p_rootManager,
    const QString& p_iconPath,
    const QString& p_text,
    const QString& p_whatsThis,
    double p_initialOpacity)
    : ZuRibbonToolButton(p_parent, p_allowedSizes) {
  if (p_commandId == -1)
    return;
  ZuCommandAction* action = ZuRibbonItemSupport::createAction(p_rootManager, p_commandId,
                                                              p_iconPath, p_text, p_whatsThis);
  // createAction() gives null without a root manager; the button then gets neither menu nor
  // connections.
  if (!action)
    return;
  m_pickMenu = new ZuOpacityPickMenu(this, p_initialOpacity);
  // Also makes the action a child of this button, which onOpacityPicked() relies on to find it
  // again.
  ZuRibbonItemSupport::attachMenuAction(this, action, m_pickMenu);
  connect(action, &ZuCommandAction::sCustomDataApplied, this,
          &ZuOpacityPickMenuCustomRibbonToolButton::onCommandActionCustomDataApplied);
  connect(m_pickMenu, &ZuOpacityPickMenu::sOpacityPicked, this,
          &ZuOpacityPickMenuCustomRibbonToolButton::onOpacityPicked);
  onCommandActionCustomDataApplied(action->customData());
}

void ZuOpacityPickMenuCustomRibbonToolButton::onCommandActionCustomDataApplied(
    QVariantHash p_data) {
  applyOpacity(m_pickMenu, p_data);
}

// The action is not stored in a field but looked up among the button's descendants. A lookup that
// finds nothing gives null, and triggerWithValue() then does nothing.
void ZuOpacityPickMenuCustomRibbonToolButton::onOpacityPicked(double p_opacity) {
  ZuRibbonItemSupport::triggerWithValue(ZuRibbonItemSupport::findCommandAction(this),
                                        ZuCommandDataKey::Opacity, p_opacity);
}

// ---- without command ----

ZuOpacityPickMenuWOCCustomRibbonToolButton::ZuOpacityPickMenuWOCCustomRibbonToolButton(
    QWidget* p_parent,
    int p_allowedSizes,
    const QString& p_iconPath,
    const QString& p_text,
    const QString& p_whatsThis,
    double p_initialOpacity)
    : ZuRibbonToolButton(p_parent, p_allowedSizes) {
  // No command action supplies the text, icon and tips here, so they are set on the button itself.
  setText(p_text);
  setToolTip(p_text);
  setIcon(ZuWidgetServices::loadIcon(p_iconPath));
  setWhatsThis(p_whatsThis);
  ZuKitUtils::setWidgetToolTip(this);
  m_pickMenu = new ZuOpacityPickMenu(this, p_initialOpacity);
  setMenu(m_pickMenu);
  setPopupMode(QToolButton::InstantPopup);
  connect(m_pickMenu, &ZuOpacityPickMenu::sOpacityPicked, this,
          &ZuOpacityPickMenuWOCCustomRibbonToolButton::onOpacityPicked);
}

// The constructor of this class has no early return, so m_pickMenu is set and is used without a
// null check.
double ZuOpacityPickMenuWOCCustomRibbonToolButton::pickedOpacity() const {
  return m_pickMenu->opacity();
}

void ZuOpacityPickMenuWOCCustomRibbonToolButton::setPickedOpacity(double p_opacity) {
  m_pickMenu->setOpacity(p_opacity);
}

void ZuOpacityPickMenuWOCCustomRibbonToolButton::onOpacityPicked(double p_opacity) {
  emit sPickedOpacityChanged(p_opacity);
}

// ---- value chooser ----

ZuValueChooserCustomRibbonItem::ZuValueChooserCustomRibbonItem(QWidget* p_parent,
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
                                                               int p_unit)
    : ZuRibbonToolButton(p_parent, p_allowedSizes), m_dataKey(p_dataKey) {
  if (p_commandId == -1)
    return;
  ZuCommandAction* action = ZuRibbonItemSupport::createAction(p_rootManager, p_commandId,
                                                              p_iconPath, p_text, p_whatsThis);
  if (!action)
    return;
  // Decimals, presets, limits and unit are handed to the menu; this class itself neither checks
  // nor converts a value.
  m_menu = new ZuValueChooseMenu(this, p_initialValue, p_decimals, p_presets, p_customEntry,
                                 p_limited, p_minimum, p_maximum, p_withUnit, p_unit);
  connect(action, &ZuCommandAction::sCustomDataApplied, this,
          &ZuValueChooserCustomRibbonItem::onCommandActionCustomDataApplied);
  connect(m_menu, &ZuValueChooseMenu::sValueChoosen, this,
          &ZuValueChooserCustomRibbonItem::onValueChoosen);
  ZuRibbonItemSupport::attachMenuAction(this, action, m_menu);
  // Shows the value the command holds now. If its data has no double under m_dataKey,
  // p_initialValue stays.
  onCommandActionCustomDataApplied(action->customData());
}

void ZuValueChooserCustomRibbonItem::onCommandActionCustomDataApplied(QVariantHash p_data) {
  double value = 0.0;
  if (m_menu && ZuRibbonItemSupport::read(p_data, m_dataKey, &value))
    m_menu->setValue(value);
}

// Replaces the action's whole data by a hash with the single key m_dataKey, where the opacity
// items set one key through triggerWithValue(). Choosing 2.5 sends just m_dataKey = 2.5. The old
// value is ignored, so a new value equal to it would trigger the command as well.
void ZuValueChooserCustomRibbonItem::onValueChoosen(double, double p_newValue) {
  QVariantHash values;
  values.insert(m_dataKey, p_newValue);
  ZuRibbonItemSupport::triggerWithData(ZuRibbonItemSupport::findCommandAction(this), values);
}
