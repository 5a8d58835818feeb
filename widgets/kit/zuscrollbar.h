#pragma once

#include <QPointF>
#include <QScrollBar>

// A scroll bar that, with relative-mouse tracking on, tells while the left button is held
// where the cursor stands on the slider handle, as fractions of the handle's width and height.
class ZuScrollBar : public QScrollBar {
  Q_OBJECT

 public:
  ZuScrollBar(Qt::Orientation p_orientation, QWidget* p_parent = nullptr);

  void setMousePosTracking(bool p_on) { m_tracking = p_on; }
  bool isMousePosTracking() const { return m_tracking; }
  // Each fraction clamped to 0..1.
  QPointF mousePosRelToSlider() const { return m_relative; }

 signals:
  void sMousePosRelToSliderChanged();

 protected:
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseMoveEvent(QMouseEvent* p_event) override;

 private:
  void track(const QPoint& p_pos);

  bool m_tracking = false;
  QPointF m_relative;
};
