/*
 * Turns a lone comma or point into the locale's decimal separator before QDoubleSpinBox checks,
 * reads or repairs the text, so the three overrides agree on what was typed.
 */
#include "widgets/kit/zudoublespinbox.h"

ZuDoubleSpinBox::ZuDoubleSpinBox(QWidget* p_parent) : QDoubleSpinBox(p_parent) {}

QString ZuDoubleSpinBox::withLocalePoint(const QString& p_text) const {
  const QChar point = locale().decimalPoint();
  int separators = 0;
  int at = -1;
  for (int i = 0; i < p_text.size(); ++i) {
    const QChar c = p_text.at(i);
    if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == point) {
      ++separators;
      at = i;
    }
  }
  // With no separator there is nothing to turn; with several, as in "1.234,5", some may group
  // thousands, so the text stays as typed.
  if (separators != 1)
    return p_text;
  QString text = p_text;
  // One character replaces one, so the length and validate's cursor position stay right.
  text[at] = point;
  return text;
}

QValidator::State ZuDoubleSpinBox::validate(QString& p_text, int& p_position) const {
  // The field shows the separator the locale writes, whichever of the two was typed.
  p_text = withLocalePoint(p_text);
  return QDoubleSpinBox::validate(p_text, p_position);
}

double ZuDoubleSpinBox::valueFromText(const QString& p_text) const {
  return QDoubleSpinBox::valueFromText(withLocalePoint(p_text));
}

void ZuDoubleSpinBox::fixup(QString& p_input) const {
  p_input = withLocalePoint(p_input);
  QDoubleSpinBox::fixup(p_input);
}
