#pragma once

#include <QColor>
#include <QIcon>
#include <QVariantHash>

#include "commands/framework/zucommandaction.h"
#include "widgets/kit/zucolorpickmenu.h"
#include "widgets/ribbon/zuribbon.h"

class QMenu;
class ZuCommandManager;

// Repaints a colour item's icon in the picked colour.
//  paint modes: 0 never, 1 a plain square of the colour, 2 a bar over the bottom fifth,
//  3 the pixels near the key colour replaced;
//  alpha modes: 0 opaque, 1 the colour's own alpha, 2 the pixel's alpha, 3 both multiplied.
class ZuColorPickIcon {
 public:
  ZuColorPickIcon(const QString& p_iconPath,
                  const QString& p_noneIconPath,
                  int p_paintMode,
                  const QColor& p_keyColor,
                  int p_tolerance,
                  int p_alphaMode);

  // The icon to show: the none icon when none is picked and there is one; otherwise the base
  // icon repainted by the paint mode (null for paint mode 0: keep the current icon). The
  // repainted pictures are made when the icon is first drawn.
  QIcon iconFor(const ZuColorPickMenu* p_menu) const;
  QIcon baseIcon() const { return m_baseIcon; }

  static QColor paintColor(const QColor& p_picked, const QColor& p_reference, int p_alphaMode);

 private:
  QIcon paintedIcon(const QColor& p_picked) const;

  QIcon m_baseIcon;
  QIcon m_noneIcon;
  int m_paintMode;
  int m_alphaMode;
  QColor m_keyColor;
  int m_tolerance;
};

// Shared by the colour items: command data into the menu, a pick into command data.
namespace ZuColorPickData {
void applyToMenu(const QVariantHash& p_data, ZuColorPickMenu* p_menu);
QVariantHash fromPick(ZuColorPickMenuPickType p_pickType, const QColor& p_color);
}  // namespace ZuColorPickData

// A menu action with a colour pick menu (quick-access tile menus).
class ZuColorPickMenuCommandAction : public ZuCommandAction {
  Q_OBJECT

 public:
  ZuColorPickMenuCommandAction(QMenu* p_menu,
                               int p_commandId,
                               ZuCommandManager* p_rootManager,
                               const QString& p_iconPath,
                               const QString& p_noneIconPath,
                               const QString& p_text,
                               const QString& p_whatsThis,
                               int p_paintMode,
                               const QColor& p_keyColor,
                               int p_tolerance,
                               int p_alphaMode);

  ZuColorPickMenu* pickMenu() const { return m_pickMenu; }

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onColorPicked(ZuColorPickMenuPickType p_pickType, QColor p_color);

 private:
  void refreshIcon();

  ZuColorPickMenu* m_pickMenu = nullptr;
  ZuColorPickIcon m_icon;
};

// The stroke, fill and text colour buttons of the ribbon.
class ZuColorPickMenuCustomRibbonToolButton : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  ZuColorPickMenuCustomRibbonToolButton(QWidget* p_parent,
                                        int p_allowedSizes,
                                        int p_commandId,
                                        ZuCommandManager* p_rootManager,
                                        const QString& p_iconPath,
                                        const QString& p_noneIconPath,
                                        const QString& p_text,
                                        const QString& p_whatsThis,
                                        int p_paintMode,
                                        const QColor& p_keyColor,
                                        int p_tolerance,
                                        int p_alphaMode);

  ZuColorPickMenu* pickMenu() const { return m_pickMenu; }

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onColorPicked(ZuColorPickMenuPickType p_pickType, QColor p_color);

 private:
  void refreshIcon();

  ZuColorPickMenu* m_pickMenu = nullptr;
  ZuColorPickIcon m_icon;
};

// The same button without a command (template editors): it keeps the colour itself.
class ZuColorPickMenuWOCCustomRibbonToolButton : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  ZuColorPickMenuWOCCustomRibbonToolButton(QWidget* p_parent,
                                           int p_allowedSizes,
                                           const QString& p_iconPath,
                                           const QString& p_noneIconPath,
                                           const QString& p_text,
                                           const QString& p_whatsThis,
                                           int p_paintMode,
                                           const QColor& p_keyColor,
                                           int p_tolerance,
                                           int p_alphaMode);

  ZuColorPickMenu* pickMenu() const { return m_pickMenu; }
  // No signal.
  void setPickedColor(int p_type, const QColor& p_color);
  void setPossiblePickTypes(int p_mask);
  // The colour type (2 automatic, 1 none, 4 colour) and the menu's colour.
  QPair<int, QColor> pickedColor() const;

 signals:
  void sPickedColorChanged(int p_type, QColor p_color);

 public slots:
  void onColorPicked(ZuColorPickMenuPickType p_pickType, QColor p_color);

 private:
  void refreshIcon();

  ZuColorPickMenu* m_pickMenu = nullptr;
  ZuColorPickIcon m_icon;
};
