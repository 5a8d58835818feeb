/*
 * Builds a menu of preset values with an optional row for typing one, and keeps the chosen value
 * in m_value. Each opening runs onAboutToShow, which brings texts, check marks and the custom
 * field in line with that value. A choice comes back through onActionTriggered for a preset or the
 * OK button for typed text, and both store the value before they emit sValueChoosen. With units
 * on, values are held in m_unit and converted to the user's unit for display.
 */
#include "widgets/kit/zuvaluechoosemenu.h"
#include "widgets/window/zulineedit.h"

#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "services/zusettings.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuwidgetservices.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QWidgetAction>

ZuValueChooseMenu::ZuValueChooseMenu(QWidget* p_parent,
                                     double p_value,
                                     int p_decimals,
                                     const QVector<double>& p_presets,
                                     bool p_customEntry,
                                     bool p_limited,
                                     double p_minimum,
                                     double p_maximum,
                                     bool p_withUnit,
                                     int p_unit)
    : ZuMenu(p_parent),
      m_value(p_value),
      m_decimals(qMax(0, p_decimals)),
      m_customEntry(p_customEntry),
      m_limited(p_limited),
      m_minimum(p_minimum),
      m_maximum(p_maximum),
      m_withUnit(p_withUnit),
      m_unit(p_unit) {
  for (double preset : p_presets) {
    QAction* action = addAction(valueText(preset));
    action->setCheckable(true);
    // The exact number travels with the action, so a choice does not depend on the rounded text.
    action->setData(preset);
  }
  if (m_customEntry) {
    addSeparator();
    auto* widgetAction = new QWidgetAction(this);
    auto* row = new QWidget;
    row->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    m_customCheckButton = new QToolButton(row);
    m_customCheckButton->setAutoRaise(true);
    m_customCheckButton->setCheckable(true);
    QIcon checkIcon;
    checkIcon.addFile(QStringLiteral(":/img/ui/menu_check.png"), QSize(), QIcon::Normal, QIcon::On);
    checkIcon.addFile(QStringLiteral(":/img/ui/menu_check_off.png"), QSize(), QIcon::Normal,
                      QIcon::Off);
    m_customCheckButton->setIcon(checkIcon);
    connect(m_customCheckButton, &QToolButton::clicked, this,
            &ZuValueChooseMenu::onCustomValueCheckClicked);
    box->addWidget(m_customCheckButton);
    m_customLabel = new QLabel(tr("Custom:"), row);
    box->addWidget(m_customLabel);
    m_customField = new ZuLineEdit(row);
    m_customField->setSizePolicy(QSizePolicy::Fixed, m_customField->sizePolicy().verticalPolicy());
    m_customField->setMaxLength(10);
    m_customField->setCompleter(nullptr);
    // eventFilter must see the field gain focus to switch the row to custom entry.
    m_customField->installEventFilter(this);
    // A minus sign is refused only when the limits rule out negative values.
    const bool nonNegative = m_limited && m_minimum >= 0.0;
    QString pattern =
        (nonNegative ? QStringLiteral("^\\d*%1?\\d*") : QStringLiteral("^-?\\d*%1?\\d*"))
            .arg(ZuGuiUtils::decimalSeparatorPattern());
    // Permits a unit after the number, with at most one space between, as in "12 mm".
    if (m_withUnit)
      pattern += QStringLiteral("\\s?[a-zA-Z]*");
    m_customField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(pattern), m_customField));
    box->addWidget(m_customField);
    m_customOKButton = new QPushButton(tr("OK"), row);
    m_customOKButton->setFixedWidth(30);
    connect(m_customOKButton, &QPushButton::clicked, this,
            &ZuValueChooseMenu::onCustomValueOKButtonClicked);
    box->addWidget(m_customOKButton);
    box->addStretch(1);
    widgetAction->setDefaultWidget(row);
    addAction(widgetAction);
  }
  connect(this, &QMenu::aboutToShow, this, &ZuValueChooseMenu::onAboutToShow);
  connect(this, &QMenu::triggered, this, &ZuValueChooseMenu::onActionTriggered);
}

int ZuValueChooseMenu::userUnit() const {
  // Read anew at each call, so a changed setting takes effect at the next opening.
  return ZuKitUtils::settings().value(QStringLiteral("measure/unit")).toInt();
}

QString ZuValueChooseMenu::valueText(double p_value) const {
  if (!m_withUnit)
    return ZuGuiUtils::formatShownNumber(p_value, 'h', m_decimals);
  const int unit = userUnit();
  return ZuGuiUtils::formatShownNumber(ZuMeasureUnit::convert(p_value, m_unit, unit), 'h',
                                       m_decimals) +
         QLatin1Char(' ') + ZuMeasureUnit::name(unit);
}

void ZuValueChooseMenu::uncheckPresets() {
  for (QAction* action : actions()) {
    if (!qobject_cast<QWidgetAction*>(action))
      action->setChecked(false);
  }
}

void ZuValueChooseMenu::onAboutToShow() {
  bool presetMatched = false;
  for (QAction* action : actions()) {
    if (qobject_cast<QWidgetAction*>(action) || action->isSeparator())
      continue;
    const double preset = action->data().toDouble();
    // The user's unit may have changed since the text was made.
    if (m_withUnit)
      action->setText(valueText(preset));
    const bool match = ZuKitUtils::fuzzyEqual(preset, m_value, m_decimals);
    action->setChecked(match);
    presetMatched = presetMatched || match;
  }
  if (!m_customEntry)
    return;
  // With presets 1, 2 and 4 and limits 0 to 10, a value of 3 appears in the custom field, while 20
  // leaves the field empty and nothing checked.
  const bool custom =
      !presetMatched && (!m_limited || (m_minimum <= m_value && m_value <= m_maximum));
  // The field takes and shows the longest text of the menu whole: its presets' and its own.
  const QString customText = custom ? valueText(m_value) : QString();
  QStringList texts = {customText};
  for (QAction* action : actions()) {
    if (!qobject_cast<QWidgetAction*>(action) && !action->isSeparator())
      texts << action->text();
  }
  // Ten characters is the least the field accepts; a preset text of 12 raises it to 12.
  int longest = 10;
  for (const QString& text : texts)
    longest = qMax(longest, text.size());
  // Must come before setText, which would cut a longer text to the old limit.
  m_customField->setMaxLength(longest);
  ZuKitUtils::fitLineEditToTexts(m_customField, texts, 60);
  m_customField->setText(customText);
  m_customCheckButton->setChecked(custom);
  // Without focus, the next click into the field raises FocusIn again, and that is what enables
  // the OK button.
  m_customField->clearFocus();
  m_customOKButton->setEnabled(false);
}

void ZuValueChooseMenu::onActionTriggered(QAction* p_action) {
  // The custom row carries no preset value; its result comes through the OK button.
  if (!p_action || qobject_cast<QWidgetAction*>(p_action))
    return;
  const double old = m_value;
  m_value = p_action->data().toDouble();
  // Also sent when the current preset is picked again, with both values equal.
  emit sValueChoosen(old, m_value);
}

bool ZuValueChooseMenu::eventFilter(QObject* p_object, QEvent* p_event) {
  if (m_customEntry && p_object == m_customField && p_event->type() == QEvent::FocusIn) {
    m_customOKButton->setEnabled(true);
    uncheckPresets();
    m_customCheckButton->setChecked(true);
  }
  // The event is only observed here, so the field still handles it.
  return ZuMenu::eventFilter(p_object, p_event);
}

void ZuValueChooseMenu::onCustomValueCheckClicked() {
  if (!m_customEntry)
    return;
  // Taking focus also enables the OK button through eventFilter.
  m_customField->setFocus(Qt::MouseFocusReason);
  uncheckPresets();
  // The click has already toggled the button, so clicking it while checked would otherwise clear
  // the mark.
  m_customCheckButton->setChecked(true);
}

void ZuValueChooseMenu::onCustomValueOKButtonClicked() {
  if (!m_customEntry)
    return;
  const QString text = m_customField->text();
  double value = 0.0;
  bool read = false;
  if (!m_withUnit) {
    read = ZuGuiUtils::readShownNumber(text, &value);
  } else {
    const ZuMeasureUnit::ParsedValue parsed = ZuMeasureUnit::parse(text);
    // A unit typed with the number wins; a bare number is taken in the user's unit. Both end up in
    // m_unit.
    if (parsed.unit >= 0) {
      value = ZuMeasureUnit::convert(parsed.value, parsed.unit, m_unit);
      read = true;
    } else if (ZuGuiUtils::readShownNumber(text, &value)) {
      value = ZuMeasureUnit::convert(value, userUnit(), m_unit);
      read = true;
    }
  }
  if (read) {
    if (m_limited) {
      if (value > m_maximum)
        value = m_maximum;
      // Written as a negation so that a value that is not a number becomes the minimum too. With
      // limits 0 to 10, 12 gives 10 and -3 gives 0.
      if (!(value > m_minimum))
        value = m_minimum;
    }
    choose(value);
  }
  // The menu closes even when the text could not be read; the value then stays and no signal is
  // sent.
  close();
}

void ZuValueChooseMenu::choose(double p_value) {
  const double old = m_value;
  // Stored before the signal, so a slot that calls value() gets the new one.
  m_value = p_value;
  emit sValueChoosen(old, m_value);
}
