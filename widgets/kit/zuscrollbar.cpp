/*
 * Measures the cursor against the slider handle on left-button presses and moves, and signals when
 * the stored fractions change.
 */
#include "widgets/kit/zuscrollbar.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

ZuScrollBar::ZuScrollBar(Qt::Orientation p_orientation, QWidget* p_parent)
    : QScrollBar(p_orientation, p_parent) {}

void ZuScrollBar::mousePressEvent(QMouseEvent* p_event) {
  if (m_tracking && (p_event->buttons() & Qt::LeftButton))
    track(p_event->pos());
  QScrollBar::mousePressEvent(p_event);
}

void ZuScrollBar::mouseMoveEvent(QMouseEvent* p_event) {
  // The base class drags the handle first, so the fractions refer to its new place.
  QScrollBar::mouseMoveEvent(p_event);
  if (m_tracking && (p_event->buttons() & Qt::LeftButton))
    track(p_event->pos());
}

void ZuScrollBar::track(const QPoint& p_pos) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
  // An empty handle would mean dividing by zero; the last fractions stay.
  if (handle.width() <= 0 || handle.height() <= 0)
    return;
  // With the handle's left at 20 and a width of 40, a cursor at x 30 gives 0.25.
  const QPointF relative(qBound(0.0, double(p_pos.x() - handle.left()) / handle.width(), 1.0),
                         qBound(0.0, double(p_pos.y() - handle.top()) / handle.height(), 1.0));
  if (relative != m_relative) {
    m_relative = relative;
    emit sMousePosRelToSliderChanged();
  }
}
