/*
 * Turns drag moves on the bar into a cursor position relative to the slider handle and signals
 * when that position changes.
 */
#include "widgets/window/zuscrollbar.h"

#include <QCursor>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {
// Qt's fuzzy comparison of doubles, with an absolute bound when either value is 0.
bool differs(double p_a, double p_b) {
  if (p_a == 0 || p_b == 0)
    return qAbs(p_a - p_b) > 1e-12;
  return qAbs(p_a - p_b) * 1e12 > qMin(qAbs(p_a), qAbs(p_b));
}
}  // namespace

ZuScrollBar::ZuScrollBar(Qt::Orientation p_orientation, QWidget* p_parent)
    : QScrollBar(p_orientation, p_parent) {}

void ZuScrollBar::mouseMoveEvent(QMouseEvent* p_event) {
  // The base class goes first, so the handle is measured where this move has put it.
  QScrollBar::mouseMoveEvent(p_event);
  if (!m_tracking || !(p_event->buttons() & Qt::LeftButton))
    return;
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle =
      style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
  if (handle.width() <= 0 || handle.height() <= 0)
    return;
  const QPoint pos = mapFromGlobal(QCursor::pos()) - handle.topLeft();
  // A cursor 10 pixels into a 40 pixel wide handle gives 0.25; one outside the handle is clamped
  // to 0 or 1, so moving further out signals nothing.
  const double x = qBound(0.0, double(pos.x()) / handle.width(), 1.0);
  const double y = qBound(0.0, double(pos.y()) / handle.height(), 1.0);
  const bool changed = differs(x, m_ratioX) || differs(y, m_ratioY);
  m_ratioX = x;
  m_ratioY = y;
  if (changed)
    emit sMousePosRelToSliderChanged();
}
