#include "widgets/kit/zuopacitypickmenu.h"
#include "widgets/window/zulineedit.h"
#include "widgets/window/zuslider.h"

#include "services/zuguiutils.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuwidgetservices.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QWidgetAction>

#include <cmath>

ZuOpacityPickMenu::ZuOpacityPickMenu(QWidget* p_parent, double p_opacity)
    : ZuMenu(p_parent), m_opacity(p_opacity) {
  auto* widgetAction = new QWidgetAction(this);
  auto* row = new QWidget;
  auto* box = new QHBoxLayout(row);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  m_minusButton = new QPushButton(row);
  m_minusButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/minus.svg")));
  m_minusButton->setIconSize(QSize(16, 16));
  m_minusButton->setFixedSize(25, 25);
  connect(m_minusButton, &QPushButton::clicked, this,
          &ZuOpacityPickMenu::onOpacityMinusButtonClicked);
  box->addWidget(m_minusButton);
  m_slider = new ZuSlider(Qt::Horizontal, row);
  m_slider->setFixedWidth(256);
  m_slider->setMinimum(0);
  m_slider->setMaximum(1000);
  m_slider->setSingleStep(10);
  m_slider->setPageStep(100);
  connect(m_slider, &QSlider::sliderMoved, this, &ZuOpacityPickMenu::onOpacitySliderMoved);
  box->addWidget(m_slider);
  m_plusButton = new QPushButton(row);
  m_plusButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/plus.svg")));
  m_plusButton->setIconSize(QSize(16, 16));
  m_plusButton->setFixedSize(25, 25);
  connect(m_plusButton, &QPushButton::clicked, this,
          &ZuOpacityPickMenu::onOpacityPlusButtonClicked);
  box->addWidget(m_plusButton);
  m_percentField = new ZuLineEdit(row);
  m_percentField->setMaxLength(8);
  m_percentField->setValidator(new QRegularExpressionValidator(
      QRegularExpression(
          QStringLiteral("^\\d*%1?\\d*\\%?$").arg(ZuGuiUtils::decimalSeparatorPattern())),
      m_percentField));
  // Wide enough for the widest percentage it shows.
  ZuKitUtils::fitLineEditToTexts(
      m_percentField,
      {ZuGuiUtils::formatShownNumber(99.99, 'h', 2) + QLatin1Char('%'), QStringLiteral("100%")},
      50);
  connect(m_percentField, &QLineEdit::editingFinished, this,
          &ZuOpacityPickMenu::onOpacityLineEditEditingFinished);
  box->addWidget(m_percentField);
  widgetAction->setDefaultWidget(row);
  addAction(widgetAction);
  updateDisplay();
}

double ZuOpacityPickMenu::clampOpacity(double p_opacity) {
  if (p_opacity > 1.0)
    p_opacity = 1.0;
  if (!(p_opacity > 0.0))
    p_opacity = 0.0;
  return p_opacity;
}

void ZuOpacityPickMenu::setOpacity(double p_opacity) {
  m_opacity = clampOpacity(p_opacity);
  updateDisplay();
}

void ZuOpacityPickMenu::updateDisplay() {
  m_percentField->setText(ZuGuiUtils::formatShownNumber(m_opacity * 100.0, 'h', 2) +
                          QLatin1Char('%'));
  m_slider->setSliderPosition(static_cast<int>(std::lround(m_opacity * 1000.0)));
}

void ZuOpacityPickMenu::pick(double p_opacity) {
  m_opacity = clampOpacity(p_opacity);
  updateDisplay();
  emit sOpacityPicked(m_opacity);
}

void ZuOpacityPickMenu::onOpacityMinusButtonClicked() {
  pick(m_opacity - 0.05);
}

void ZuOpacityPickMenu::onOpacityPlusButtonClicked() {
  pick(m_opacity + 0.05);
}

void ZuOpacityPickMenu::onOpacitySliderMoved(int p_value) {
  pick(p_value / 1000.0);
}

void ZuOpacityPickMenu::onOpacityLineEditEditingFinished() {
  QString text = m_percentField->text();
  text.remove(QLatin1Char('%'));
  double value = 0.0;
  if (!ZuGuiUtils::readShownNumber(text, &value))
    return;
  pick(value / 100.0);
}
