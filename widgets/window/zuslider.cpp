/*
 * Turns key, mouse and wheel input into a slider value within the range and then emits
 * sliderMoved, even when the value stayed the same. Each event handler first asks
 * ignoredWhileBlocked, and passes input it does not treat itself to the base class. Press, move
 * and release share the slider-down state, which marks a running drag.
 */
#include "widgets/window/zuslider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QWheelEvent>

ZuSlider::ZuSlider(QWidget* p_parent) : QSlider(Qt::Horizontal, p_parent) {}

ZuSlider::ZuSlider(Qt::Orientation p_orientation, QWidget* p_parent)
    : QSlider(p_orientation, p_parent) {}

// An ignored event goes on to the parent widget, so handlers return at once on true, without
// calling the base class.
bool ZuSlider::ignoredWhileBlocked(QEvent* p_event) const {
  if (m_inputBlocked)
    p_event->ignore();
  return m_inputBlocked;
}

// Positions beyond the widget give the nearest end of the range. Without inversion, range 0 to 100
// and width 200 turn x = 50 into 25.
int ZuSlider::valueAt(const QPoint& p_pos) const {
  const bool vertical = orientation() == Qt::Vertical;
  return QStyle::sliderValueFromPosition(minimum(), maximum(), vertical ? p_pos.y() : p_pos.x(),
                                         vertical ? height() : width(), invertedAppearance());
}

void ZuSlider::keyPressEvent(QKeyEvent* p_event) {
  if (ignoredWhileBlocked(p_event))
    return;
  if (p_event->modifiers() == Qt::NoModifier &&
      (p_event->key() == Qt::Key_PageUp || p_event->key() == Qt::Key_PageDown)) {
    const int step = p_event->key() == Qt::Key_PageUp ? pageStep() : -pageStep();
    setValue(qBound(minimum(), value() + step, maximum()));
    emit sliderMoved(sliderPosition());
    return;
  }
  QAbstractSlider::keyPressEvent(p_event);
}

void ZuSlider::mousePressEvent(QMouseEvent* p_event) {
  if (ignoredWhileBlocked(p_event))
    return;
  if (p_event->button() == Qt::LeftButton && m_jumpToClick) {
    setSliderDown(true);
    setValue(valueAt(p_event->pos()));
    p_event->accept();
    emit sliderMoved(sliderPosition());
    return;
  }
  QSlider::mousePressEvent(p_event);
}

void ZuSlider::mouseMoveEvent(QMouseEvent* p_event) {
  if (ignoredWhileBlocked(p_event))
    return;
  // A move counts as a drag only after a press has set the slider down.
  if ((p_event->buttons() & Qt::LeftButton) && m_jumpToClick && isSliderDown()) {
    setValue(valueAt(p_event->pos()));
    p_event->accept();
    emit sliderMoved(sliderPosition());
    return;
  }
  QSlider::mouseMoveEvent(p_event);
}

void ZuSlider::mouseReleaseEvent(QMouseEvent* p_event) {
  if (ignoredWhileBlocked(p_event))
    return;
  if (p_event->button() == Qt::LeftButton && m_jumpToClick) {
    setSliderDown(false);
    emit sliderMoved(sliderPosition());
    return;
  }
  QSlider::mouseReleaseEvent(p_event);
}

void ZuSlider::wheelEvent(QWheelEvent* p_event) {
  if (ignoredWhileBlocked(p_event))
    return;
  if (p_event->buttons() != Qt::NoButton) {
    QAbstractSlider::wheelEvent(p_event);
    return;
  }
  p_event->accept();
  int delta = p_event->angleDelta().x();
  if (delta == 0)
    delta = p_event->angleDelta().y();
  if (delta == 0)
    return;
  // A delta of 120 is one full step, and the sum is rounded before clamping: value 10, step 3 and
  // delta 60 give 11.5, thus 12.
  setValue(qBound(minimum(), qRound(delta / 120.0 * m_wheelStep + value()), maximum()));
  emit sliderMoved(sliderPosition());
}
