#pragma once

#include <QPushButton>

// A push button that can be drawn turned by 90 degrees (vertical side tabs).
class ZuOrientablePushButton : public QPushButton {
  Q_OBJECT

 public:
  enum Orientation { Normal = 0, Clockwise = 1, Anticlockwise = 2 };

  ZuOrientablePushButton(int p_orientation, const QString& p_text, QWidget* p_parent = nullptr);

  int orientation() const { return m_orientation; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* p_event) override;

 private:
  int m_orientation;
};
