#pragma once

#include <QSlider>

// A slider that jumps to the clicked position, steps by pages with Page Up and Page Down and by
// a wheel step per wheel notch, and reports every change as sliderMoved.
class ZuSlider : public QSlider {
  Q_OBJECT

 public:
  explicit ZuSlider(QWidget* p_parent = nullptr);
  ZuSlider(Qt::Orientation p_orientation, QWidget* p_parent = nullptr);

  void setJumpToClick(bool p_on) { m_jumpToClick = p_on; }
  bool jumpToClick() const { return m_jumpToClick; }
  // Values below 0 become 0.
  void setWheelStep(int p_step) { m_wheelStep = qMax(0, p_step); }
  int wheelStep() const { return m_wheelStep; }
  void setInputBlocked(bool p_on) { m_inputBlocked = p_on; }
  bool isInputBlocked() const { return m_inputBlocked; }

 protected:
  void keyPressEvent(QKeyEvent* p_event) override;
  void mousePressEvent(QMouseEvent* p_event) override;
  void mouseMoveEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;
  void wheelEvent(QWheelEvent* p_event) override;

 private:
  int valueAt(const QPoint& p_pos) const;
  // Ignores the event while input is blocked; returns whether it did.
  bool ignoredWhileBlocked(QEvent* p_event) const;

  bool m_jumpToClick = true;
  int m_wheelStep = 1;
  bool m_inputBlocked = false;
};
