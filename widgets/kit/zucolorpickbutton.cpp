/*
 * Shows the picked color on the button and opens a color dialog on a click; an accepted choice
 * goes through setPickedColor like one set from code.
 */
#include "widgets/kit/zucolorpickbutton.h"

#include <QColorDialog>
#include <QPainter>

ZuColorPickButton::ZuColorPickButton(QWidget* p_parent) : QPushButton(p_parent) {
  connect(this, &QPushButton::clicked, this, &ZuColorPickButton::onClicked);
}

void ZuColorPickButton::setPickedColor(const QColor& p_color) {
  // An equal color emits nothing.
  if (p_color == m_pickedColor)
    return;
  const QColor old = m_pickedColor;
  // Stored before the signal, so slots already read the new color.
  m_pickedColor = p_color;
  update();
  emit sPickedColorChanged(old, m_pickedColor);
}

void ZuColorPickButton::onClicked() {
  QColorDialog dialog(m_pickedColor, nullptr);
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  if (dialog.exec() != QDialog::Accepted)
    return;
  setPickedColor(dialog.currentColor());
}

void ZuColorPickButton::paintEvent(QPaintEvent* p_event) {
  QPushButton::paintEvent(p_event);
  QPainter painter(this);
  QColor fill = m_pickedColor;
  if (!isEnabled())
    fill.setAlpha(128);
  painter.setBrush(fill);
  // A 100 by 30 button gets an 84 by 18 rectangle at (8, 6).
  painter.drawRect(QRect(0, 0, width(), height()).adjusted(8, 6, -8, -6));
}
