/*
 * Swaps the size hint and turns the painter by a quarter, so the style draws an ordinary
 * horizontal button sideways.
 */
#include "widgets/kit/zuorientablepushbutton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

ZuOrientablePushButton::ZuOrientablePushButton(int p_orientation,
                                               const QString& p_text,
                                               QWidget* p_parent)
    : QPushButton(p_text, p_parent), m_orientation(p_orientation) {}

QSize ZuOrientablePushButton::sizeHint() const {
  const QSize hint = QPushButton::sizeHint();
  return m_orientation == Normal ? hint : hint.transposed();
}

void ZuOrientablePushButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  if (m_orientation == Clockwise) {
    // After the turn, x runs down and y runs left, so the shift puts the origin in the top right
    // corner. A widget 30 wide and 100 high is drawn as a 100 by 30 button.
    painter.rotate(90);
    painter.translate(0, -width());
    option.rect.setSize(option.rect.size().transposed());
  } else if (m_orientation == Anticlockwise) {
    // Here the origin ends up in the bottom left corner, with x running up.
    painter.rotate(-90);
    painter.translate(-height(), 0);
    option.rect.setSize(option.rect.size().transposed());
  }
  painter.drawControl(QStyle::CE_PushButton, option);
}
