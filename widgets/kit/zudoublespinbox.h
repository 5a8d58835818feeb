#pragma once

#include <QDoubleSpinBox>

// The spin box every length, margin and factor is typed in. It shows its value in the program's
// locale, as QDoubleSpinBox does, and reads a typed number with a comma or a point as decimal
// separator in every locale, as the program's other number fields do: under German "2.5" is 2,5
// rather than 25, under English "2,5" is 2.5. A number with two separators is left to the
// locale's own reading.
class ZuDoubleSpinBox : public QDoubleSpinBox {
  Q_OBJECT

 public:
  explicit ZuDoubleSpinBox(QWidget* p_parent = nullptr);

  QValidator::State validate(QString& p_text, int& p_position) const override;
  double valueFromText(const QString& p_text) const override;
  void fixup(QString& p_input) const override;

  // The text with its only decimal separator, whichever it is, turned into the locale's.
  QString withLocalePoint(const QString& p_text) const;
};
