/*
 * Moves a tool button's menu to the button's edge once it is shown. showEvent defers
 * placeBesideButton to the event loop, and that takes the rectangles from the button and its
 * screen and leaves the arithmetic to placement.
 */
#include "widgets/kit/zumenu.h"

#include <QAction>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

ZuMenu::ZuMenu(QWidget* p_parent) : QMenu(p_parent) {}

// With the anchor from 900 to 999, the limit's right at 1023 and a menu 200 wide, only 123 are
// left, so the menu ends at 999 and starts at 800.
QRect ZuMenu::placement(const QRect& p_anchor, const QRect& p_limit, const QSize& p_menuSize) {
  QRect geometry(QPoint(0, 0), p_menuSize);
  // Spaces measured like the edges: from the anchor's left to the limit's right, and below.
  if (p_limit.right() - p_anchor.left() < p_menuSize.width())
    geometry.moveRight(p_anchor.right());
  else
    geometry.moveLeft(p_anchor.left());
  if (p_limit.bottom() - p_anchor.bottom() < p_menuSize.height())
    geometry.moveBottom(p_anchor.top());
  else
    geometry.moveTop(p_anchor.bottom());
  return geometry;
}

void ZuMenu::showEvent(QShowEvent* p_event) {
  QMenu::showEvent(p_event);
  // Once the menu has its final size.
  QTimer::singleShot(0, this, &ZuMenu::placeBesideButton);
}

void ZuMenu::placeBesideButton() {
  auto* button = qobject_cast<QToolButton*>(parent());
  if (!button || !button->screen() || !button->parentWidget())
    return;
  const bool ownMenu = button->menu() == this ||
                       (button->defaultAction() && button->defaultAction()->menu() == this);
  if (!ownMenu)
    return;
  const QRect frame = button->frameGeometry();
  const QRect anchor(button->parentWidget()->mapToGlobal(frame.topLeft()), frame.size());
  setGeometry(placement(anchor, button->screen()->availableGeometry(), size()));
}
