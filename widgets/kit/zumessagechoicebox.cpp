#include "widgets/kit/zumessagechoicebox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagewindowhelpers.h"

ZuMessageChoiceBox::ZuMessageChoiceBox(QWidget* p_parent,
                                       const QString& p_title,
                                       const QString& p_text,
                                       const QStringList& p_choices,
                                       int p_initialIndex,
                                       int p_icon,
                                       Qt::TextFormat p_textFormat,
                                       int p_choiceStyle,
                                       bool p_showCheckBox,
                                       const QString& p_checkBoxText,
                                       bool p_checkBoxChecked)
    : ZuCustomTitlebarWindow(p_parent), m_choiceStyle(p_choiceStyle) {
  using namespace ZuMessageWindowHelpers;
  QVBoxLayout* layout = setUpWindow(this, p_title);
  QWidget* central = centralWidget();
  const bool validInitial = p_initialIndex >= 0 && p_initialIndex < p_choices.size();

  QHBoxLayout* firstRow = addRow(layout, 5, 10);
  if (QLabel* iconLabel = makeIconLabel(p_icon, central))
    firstRow->addWidget(iconLabel);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  firstRow->addLayout(column);

  auto* textLabel = new QLabel(central);
  textLabel->setObjectName(QStringLiteral("messageTextLabel"));
  textLabel->setFixedWidth(300);
  textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  textLabel->setWordWrap(true);
  textLabel->setTextFormat(p_textFormat);
  textLabel->setText(p_text);
  column->addWidget(textLabel);

  if (m_choiceStyle == RadioButtons) {
    for (int i = 0; i < p_choices.size(); ++i) {
      auto* radio = new QRadioButton(p_choices.at(i), central);
      radio->setChecked(i == p_initialIndex);
      connect(radio, &QRadioButton::toggled, this, &ZuMessageChoiceBox::onChoiceButtonToggled);
      column->addWidget(radio);
    }
  } else {
    m_list = new QListWidget(central);
    m_list->addItems(p_choices);
    if (validInitial)
      m_list->setCurrentRow(p_initialIndex);
    connect(m_list, &QListWidget::currentRowChanged, this,
            &ZuMessageChoiceBox::onChoiceListCurrentRowChanged);
    column->addWidget(m_list);
  }

  QHBoxLayout* bottomRow = addRow(layout, 5, 5);
  if (p_showCheckBox) {
    m_checkBox = new QCheckBox(p_checkBoxText, central);
    m_checkBox->setChecked(p_checkBoxChecked);
    bottomRow->addWidget(m_checkBox);
  }
  bottomRow->addStretch();
  m_okButton = addOkButton(bottomRow, central);
  m_okButton->setEnabled(validInitial);
  connect(m_okButton, &QPushButton::clicked, this, &ZuMessageChoiceBox::onOkButtonClicked);
  m_cancelButton = addCancelButton(bottomRow, central);
  connect(m_cancelButton, &QPushButton::clicked, this, &ZuMessageChoiceBox::onCancelButtonClicked);
}

ZuMessageChoiceBox::ChoiceResult ZuMessageChoiceBox::choose(QWidget* p_parent,
                                                            const QString& p_title,
                                                            const QString& p_text,
                                                            const QStringList& p_choices,
                                                            int p_initialIndex,
                                                            int p_icon,
                                                            Qt::TextFormat p_textFormat,
                                                            int p_choiceStyle,
                                                            bool p_showCheckBox,
                                                            const QString& p_checkBoxText,
                                                            bool p_checkBoxChecked) {
  return ZuMessageWindowHelpers::run<ZuMessageChoiceBox>([&]() {
    return new ZuMessageChoiceBox(p_parent, p_title, p_text, p_choices, p_initialIndex, p_icon,
                                  p_textFormat, p_choiceStyle, p_showCheckBox, p_checkBoxText,
                                  p_checkBoxChecked);
  });
}

void ZuMessageChoiceBox::onChoiceButtonToggled(bool p_checked) {
  if (p_checked)
    m_okButton->setEnabled(true);
}

void ZuMessageChoiceBox::onChoiceListCurrentRowChanged(int p_row) {
  m_okButton->setEnabled(m_list && p_row >= 0 && p_row < m_list->count());
}

void ZuMessageChoiceBox::onOkButtonClicked() {
  m_cancelled = false;
  m_index = -1;
  m_checkBoxState = m_checkBox && m_checkBox->isChecked();
  if (m_choiceStyle != RadioButtons && m_list) {
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_list->count())
      m_index = row;
  } else {
    const QList<QRadioButton*> radios =
        centralWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < radios.size(); ++i) {
      if (radios.at(i)->isChecked())
        m_index = i;
    }
  }
  close();
}

void ZuMessageChoiceBox::onCancelButtonClicked() {
  m_cancelled = true;
  m_index = -1;
  m_checkBoxState = false;
  close();
}
