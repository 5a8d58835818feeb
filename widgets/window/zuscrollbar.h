#pragma once

#include <QScrollBar>

// A scroll bar that, while the user drags it, reports where the cursor is inside the slider
// handle, as fractions of the handle's width and height.
class ZuScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  ZuScrollBar(Qt::Orientation p_orientation, QWidget* p_parent = nullptr);

  void setMousePosTracking(bool p_on) { m_tracking = p_on; }
  bool isMousePosTracking() const { return m_tracking; }
  // x / handle width and y / handle height, each within 0..1.
  QPointF mousePosRelToSlider() const { return QPointF(m_ratioX, m_ratioY); }

 signals:
  void sMousePosRelToSliderChanged();

 protected:
  void mouseMoveEvent(QMouseEvent* p_event) override;

 private:
  bool m_tracking = false;
  double m_ratioX = 0;
  double m_ratioY = 0;
};
