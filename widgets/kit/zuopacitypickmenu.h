#pragma once

#include "widgets/kit/zumenu.h"

class QLineEdit;
class QPushButton;
class QSlider;

// Picks an opacity between 0 and 1 with a slider, minus and plus buttons and a percent field.
class ZuOpacityPickMenu : public ZuMenu {
  Q_OBJECT

 public:
  ZuOpacityPickMenu(QWidget* p_parent, double p_opacity);

  double opacity() const { return m_opacity; }
  // Clamps to 0..1, stores and shows; no signal.
  void setOpacity(double p_opacity);

  QPushButton* minusButton() const { return m_minusButton; }
  QPushButton* plusButton() const { return m_plusButton; }
  QSlider* slider() const { return m_slider; }
  QLineEdit* percentField() const { return m_percentField; }

  // Above 1 gives 1, then anything not above 0 (also not a number) gives 0.
  static double clampOpacity(double p_opacity);

 signals:
  void sOpacityPicked(double p_opacity);

 public slots:
  void onOpacityMinusButtonClicked();
  void onOpacityPlusButtonClicked();
  void onOpacitySliderMoved(int p_value);
  void onOpacityLineEditEditingFinished();

 private:
  void updateDisplay();
  void pick(double p_opacity);

  double m_opacity;
  QPushButton* m_minusButton = nullptr;
  QPushButton* m_plusButton = nullptr;
  QSlider* m_slider = nullptr;
  QLineEdit* m_percentField = nullptr;
};
