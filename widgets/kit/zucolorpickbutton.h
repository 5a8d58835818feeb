#pragma once

#include <QColor>
#include <QPushButton>

// A push button that shows its colour as a filled rectangle and asks for a new one with the
// colour dialog when clicked.
class ZuColorPickButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ZuColorPickButton(QWidget* p_parent = nullptr);

  QColor pickedColor() const { return m_pickedColor; }
  // Stores, repaints and reports a colour that differs from the current one.
  void setPickedColor(const QColor& p_color);

 signals:
  void sPickedColorChanged(QColor p_oldColor, QColor p_newColor);

 public slots:
  void onClicked();

 protected:
  void paintEvent(QPaintEvent* p_event) override;

 private:
  QColor m_pickedColor;
};
