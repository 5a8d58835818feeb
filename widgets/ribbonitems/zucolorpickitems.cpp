/*
 * Lets the user pick a color from a menu and shows the current choice in the icon of the command
 * or button. In the two command-based classes, data applied to the command updates the pick menu
 * and then the icon, while a pick is packed into the same kind of data and triggers the command.
 * The third class works without a command: its owner sets and reads the color directly and is told
 * of picks by a signal. All three take their icon from ZuColorPickIcon, which reads the menu's
 * state, so the menu has to be updated before the icon is refreshed.
 */
#include "widgets/ribbonitems/zucolorpickitems.h"

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <cstdlib>

// ---- ZuColorPickIcon ----

ZuColorPickIcon::ZuColorPickIcon(const QString& p_iconPath,
                                 const QString& p_noneIconPath,
                                 int p_paintMode,
                                 const QColor& p_keyColor,
                                 int p_tolerance,
                                 int p_alphaMode)
    : m_baseIcon(ZuWidgetServices::loadIcon(p_iconPath)),
      m_noneIcon(ZuWidgetServices::loadIcon(p_noneIconPath)),
      m_paintMode(p_paintMode),
      m_alphaMode(p_alphaMode),
      m_keyColor(p_keyColor),
      m_tolerance(std::abs(p_tolerance)) {}

// Returns the picked color with its alpha set by the mode: 0 makes it opaque, 2 takes the alpha of
// the reference, 3 multiplies both, and any other value keeps the picked alpha. The reference is
// opaque white for swatches and strips, and the replaced pixel when recoloring.
QColor ZuColorPickIcon::paintColor(const QColor& p_picked,
                                   const QColor& p_reference,
                                   int p_alphaMode) {
  QColor color = p_picked;
  switch (p_alphaMode) {
    case 0:
      color.setAlpha(255);
      break;
    case 2:
      color.setAlpha(p_reference.alpha());
      break;
    case 3: {
      // Alpha is multiplied as a fraction and cut down to a whole number: 128 with 128 gives about
      // 0.252, times 255 is 64.25, so 64.
      const double product = qBound(0.0, p_reference.alphaF() * p_picked.alphaF(), 1.0);
      color.setAlpha(static_cast<int>(product * 255.0));
      break;
    }
    default:
      break;
  }
  return color;
}

// Chooses the icon for the menu's present state. A null result tells the callers to keep the icon
// they have, which is the case in paint mode 0 unless None is checked and has an icon. Without
// such an icon, None is drawn like a color.
QIcon ZuColorPickIcon::iconFor(const ZuColorPickMenu* p_menu) const {
  if (p_menu->isNoneChecked() && !m_noneIcon.isNull())
    return m_noneIcon;
  if (m_paintMode == 0)
    return QIcon();
  // A window holds many of these buttons, most of them on tabs that are not shown yet.
  const ZuColorPickIcon painter = *this;
  // The color and the painter are captured by value, so painting later uses the color of this
  // moment and needs neither the menu nor this object.
  const QColor picked = p_menu->currentColor();
  // The second argument is true when the mode needs a base icon and there is none; paintedIcon
  // would then return an empty icon.
  return ZuWidgetServices::deferredIcon([painter, picked]() { return painter.paintedIcon(picked); },
                                        m_paintMode != 1 && m_baseIcon.isNull());
}

// Draws one pixmap for each size of the base icon. Mode 1 fills a plain swatch and needs no base
// icon, mode 2 lays a color strip over the bottom, and mode 3 recolors the pixels close to the key
// color. Other modes add nothing.
QIcon ZuColorPickIcon::paintedIcon(const QColor& p_picked) const {
  QList<QSize> sizes = m_baseIcon.availableSizes(QIcon::Normal, QIcon::Off);
  // An icon that is null or lists no sizes would leave the loop without work, so 24 and 48 pixels
  // stand in.
  if (sizes.isEmpty())
    sizes = {QSize(24, 24), QSize(48, 48)};
  const QColor white(255, 255, 255, 255);
  QIcon icon;
  for (const QSize& size : sizes) {
    if (m_paintMode == 1) {
      QPixmap pixmap(size);
      pixmap.fill(paintColor(p_picked, white, m_alphaMode));
      icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
      continue;
    }
    if (m_baseIcon.isNull())
      continue;
    if (m_paintMode == 2) {
      QPixmap pixmap = m_baseIcon.pixmap(size, QIcon::Normal, QIcon::Off);
      QPainter painter(&pixmap);
      const int height = pixmap.height();
      // Whole-number division sets the strip: at height 24 it starts at row 19 and is 4 high,
      // leaving row 23 untouched; at height 48 it starts at 38 and is 9 high, leaving row 47.
      painter.fillRect(QRect(0, (4 * height) / 5, pixmap.width(), height / 5),
                       paintColor(p_picked, white, m_alphaMode));
      painter.end();
      icon.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    } else if (m_paintMode == 3) {
      // ARGB32 stores one 32-bit QRgb per pixel with colors not multiplied by alpha. The loop
      // below relies on this when it reads and writes scan lines directly and compares channels
      // with the key color.
      QImage image = m_baseIcon.pixmap(size, QIcon::Normal, QIcon::Off)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
          const QColor pixel = QColor::fromRgba(line[x]);
          // Fully transparent pixels still carry color values that could match the key; skipping
          // them keeps the background clear even when the alpha mode would make it opaque.
          if (pixel.alpha() == 0)
            continue;
          // Each channel must lie within the tolerance, limits included: a key value of 200 with
          // tolerance 10 matches 190 to 210. The pixel itself is the reference, so alpha mode 2
          // keeps the soft edges of the drawing.
          if (std::abs(pixel.red() - m_keyColor.red()) <= m_tolerance &&
              std::abs(pixel.green() - m_keyColor.green()) <= m_tolerance &&
              std::abs(pixel.blue() - m_keyColor.blue()) <= m_tolerance)
            line[x] = paintColor(p_picked, pixel, m_alphaMode).rgba();
        }
      }
      icon.addPixmap(QPixmap::fromImage(image), QIcon::Normal, QIcon::Off);
    }
  }
  return icon;
}

// ---- shared data handling ----

namespace ZuColorPickData {

// Copies command data into the menu. Each key is optional, and a missing one leaves that part of
// the menu as it was. The possible types are a bit mask, whereas the type is a single value
// compared for equality.
void applyToMenu(const QVariantHash& p_data, ZuColorPickMenu* p_menu) {
  int possible = 0;
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::ColorPossibleTypes, &possible)) {
    p_menu->setAutomaticEnabled(possible & ZuPDFColorTypeAutomatic);
    p_menu->setNoneEnabled(possible & ZuPDFColorTypeNone);
  }
  int type = 0;
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::ColorType, &type)) {
    p_menu->setAutomaticChecked(type == ZuPDFColorTypeAutomatic);
    p_menu->setNoneChecked(type == ZuPDFColorTypeNone);
    // For any other type both checks are also cleared on the actions themselves, so that neither
    // special entry stays checked beside a plain color.
    if (type != ZuPDFColorTypeAutomatic && type != ZuPDFColorTypeNone) {
      p_menu->automaticAction()->setChecked(false);
      p_menu->noneAction()->setChecked(false);
    }
  }
  const auto color = p_data.constFind(ZuCommandDataKey::Color);
  // The color is taken over whatever the type is, provided that the stored value converts to
  // QColor.
  if (color != p_data.constEnd() && color->isValid() && color->canConvert<QColor>())
    p_menu->setCurrentColor(color->value<QColor>());
}

// Builds the data for a pick with the same color and type keys that applyToMenu reads. The
// possible types are not included, so applying this data leaves the enabled entries alone.
QVariantHash fromPick(ZuColorPickMenuPickType p_pickType, const QColor& p_color) {
  QVariantHash data;
  data.insert(ZuCommandDataKey::Color, p_color);
  data.insert(ZuCommandDataKey::ColorType, ZuColorPickMenu::toColorType(p_pickType));
  return data;
}

}  // namespace ZuColorPickData

// ---- ZuColorPickMenuCommandAction ----

ZuColorPickMenuCommandAction::ZuColorPickMenuCommandAction(QMenu* p_menu,
                                                           int p_commandId,
                                                           ZuCommandManager* p_rootManager,
                                                           const QString& p_iconPath,
                                                           const QString& p_noneIconPath,
                                                           const QString& p_text,
                                                           const QString& p_whatsThis,
                                                           int p_paintMode,
                                                           const QColor& p_keyColor,
                                                           int p_tolerance,
                                                           int p_alphaMode)
    : ZuCommandAction(p_rootManager, p_commandId, QIcon(), p_text, false, 0),
      m_icon(p_iconPath, p_noneIconPath, p_paintMode, p_keyColor, p_tolerance, p_alphaMode) {
  // An id of -1 leaves an action without pick menu or connections, which is why the slots check
  // m_pickMenu.
  if (p_commandId == -1)
    return;
  // The base icon goes in first, because refreshIcon sets nothing when iconFor returns a null
  // icon.
  setIcon(m_icon.baseIcon());
  setWhatsThis(p_whatsThis);
  setRichToolTip(QString());
  connect(this, &ZuCommandAction::sCustomDataApplied, this,
          &ZuColorPickMenuCommandAction::onCommandActionCustomDataApplied);
  m_pickMenu = new ZuColorPickMenu(p_menu);
  connect(m_pickMenu, &ZuColorPickMenu::sColorPicked, this,
          &ZuColorPickMenuCommandAction::onColorPicked);
  setMenu(m_pickMenu);
  // The surrounding menu becomes the owner of this action, as it already is of the pick menu.
  setParent(p_menu);
  refreshIcon();
  // Data the action already holds was applied before the connection existed, so it is passed to
  // the slot by hand.
  onCommandActionCustomDataApplied(customData());
}

// Needs m_pickMenu to be set, since iconFor reads it without a check; the callers make sure of
// that.
void ZuColorPickMenuCommandAction::refreshIcon() {
  const QIcon icon = m_icon.iconFor(m_pickMenu);
  if (!icon.isNull())
    setIcon(icon);
}

void ZuColorPickMenuCommandAction::onCommandActionCustomDataApplied(QVariantHash p_data) {
  if (!m_pickMenu)
    return;
  ZuColorPickData::applyToMenu(p_data, m_pickMenu);
  refreshIcon();
}

void ZuColorPickMenuCommandAction::onColorPicked(ZuColorPickMenuPickType p_pickType,
                                                 QColor p_color) {
  if (!m_pickMenu)
    return;
  // The pick reaches the command as data of the trigger; the icon is then redrawn from the menu's
  // state.
  ZuRibbonItemSupport::triggerWithData(this, ZuColorPickData::fromPick(p_pickType, p_color));
  refreshIcon();
}

// ---- ZuColorPickMenuCustomRibbonToolButton ----

ZuColorPickMenuCustomRibbonToolButton::ZuColorPickMenuCustomRibbonToolButton(
    QWidget* p_parent,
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
    int p_alphaMode)
    : ZuRibbonToolButton(p_parent, p_allowedSizes),
      m_icon(p_iconPath, p_noneIconPath, p_paintMode, p_keyColor, p_tolerance, p_alphaMode) {
  // With an id of -1, or when no action can be created, the button is left without a pick menu,
  // and the later calls return early.
  if (p_commandId == -1)
    return;
  ZuCommandAction* action = ZuRibbonItemSupport::createAction(p_rootManager, p_commandId,
                                                              p_iconPath, p_text, p_whatsThis);
  if (!action)
    return;
  connect(action, &ZuCommandAction::sCustomDataApplied, this,
          &ZuColorPickMenuCustomRibbonToolButton::onCommandActionCustomDataApplied);
  m_pickMenu = new ZuColorPickMenu(this);
  connect(m_pickMenu, &ZuColorPickMenu::sColorPicked, this,
          &ZuColorPickMenuCustomRibbonToolButton::onColorPicked);
  // refreshIcon finds the action through the button, so the action has to be attached before the
  // first refresh.
  ZuRibbonItemSupport::attachMenuAction(this, action, m_pickMenu);
  refreshIcon();
  onCommandActionCustomDataApplied(action->customData());
}

// The icon is set on the command action, not on the button, so the action stays the one source of
// the picture; update() then asks for a repaint.
void ZuColorPickMenuCustomRibbonToolButton::refreshIcon() {
  ZuCommandAction* action = ZuRibbonItemSupport::findCommandAction(this);
  if (!action || !m_pickMenu)
    return;
  const QIcon icon = m_icon.iconFor(m_pickMenu);
  if (!icon.isNull())
    action->setIcon(icon);
  update();
}

void ZuColorPickMenuCustomRibbonToolButton::onCommandActionCustomDataApplied(QVariantHash p_data) {
  if (!m_pickMenu)
    return;
  ZuColorPickData::applyToMenu(p_data, m_pickMenu);
  refreshIcon();
}

void ZuColorPickMenuCustomRibbonToolButton::onColorPicked(ZuColorPickMenuPickType p_pickType,
                                                          QColor p_color) {
  ZuCommandAction* action = ZuRibbonItemSupport::findCommandAction(this);
  if (!action)
    return;
  ZuRibbonItemSupport::triggerWithData(action, ZuColorPickData::fromPick(p_pickType, p_color));
  refreshIcon();
}

// ---- ZuColorPickMenuWOCCustomRibbonToolButton ----

ZuColorPickMenuWOCCustomRibbonToolButton::ZuColorPickMenuWOCCustomRibbonToolButton(
    QWidget* p_parent,
    int p_allowedSizes,
    const QString& p_iconPath,
    const QString& p_noneIconPath,
    const QString& p_text,
    const QString& p_whatsThis,
    int p_paintMode,
    const QColor& p_keyColor,
    int p_tolerance,
    int p_alphaMode)
    : ZuRibbonToolButton(p_parent, p_allowedSizes),
      m_icon(p_iconPath, p_noneIconPath, p_paintMode, p_keyColor, p_tolerance, p_alphaMode) {
  setText(p_text);
  setToolTip(p_text);
  setIcon(m_icon.baseIcon());
  setWhatsThis(p_whatsThis);
  ZuKitUtils::setWidgetToolTip(this);
  m_pickMenu = new ZuColorPickMenu(this);
  setMenu(m_pickMenu);
  setPopupMode(QToolButton::InstantPopup);
  connect(m_pickMenu, &ZuColorPickMenu::sColorPicked, this,
          &ZuColorPickMenuWOCCustomRibbonToolButton::onColorPicked);
  refreshIcon();
}

void ZuColorPickMenuWOCCustomRibbonToolButton::refreshIcon() {
  const QIcon icon = m_icon.iconFor(m_pickMenu);
  if (!icon.isNull())
    setIcon(icon);
  update();
}

// Sets the choice from code, and itself emits no sPickedColorChanged. The color counts just for
// the plain color type; with Automatic or None the menu keeps its current color.
void ZuColorPickMenuWOCCustomRibbonToolButton::setPickedColor(int p_type, const QColor& p_color) {
  m_pickMenu->setAutomaticChecked(p_type == ZuPDFColorTypeAutomatic);
  m_pickMenu->setNoneChecked(p_type == ZuPDFColorTypeNone);
  if (p_type == ZuPDFColorTypeColor)
    m_pickMenu->setCurrentColor(p_color);
  refreshIcon();
}

// Takes a bit mask: the Automatic and None bits switch their entries on or off, and other bits are
// ignored. The icon is not redrawn.
void ZuColorPickMenuWOCCustomRibbonToolButton::setPossiblePickTypes(int p_mask) {
  m_pickMenu->setAutomaticEnabled(p_mask & ZuPDFColorTypeAutomatic);
  m_pickMenu->setNoneEnabled(p_mask & ZuPDFColorTypeNone);
}

// Automatic is tested before None, and a plain color is the answer when neither is checked. The
// menu's current color is returned in every case, so callers should look at the type first.
QPair<int, QColor> ZuColorPickMenuWOCCustomRibbonToolButton::pickedColor() const {
  int type = ZuPDFColorTypeColor;
  if (m_pickMenu->isAutomaticChecked())
    type = ZuPDFColorTypeAutomatic;
  else if (m_pickMenu->isNoneChecked())
    type = ZuPDFColorTypeNone;
  return {type, m_pickMenu->currentColor()};
}

void ZuColorPickMenuWOCCustomRibbonToolButton::onColorPicked(ZuColorPickMenuPickType p_pickType,
                                                             QColor p_color) {
  // The icon is refreshed before the signal goes out, so if a listener answers by setting another
  // color, that later refresh is the one that stays.
  refreshIcon();
  emit sPickedColorChanged(ZuColorPickMenu::toColorType(p_pickType), p_color);
}
