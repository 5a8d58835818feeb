#include "widgets/kit/zumessageinputbox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagewindowhelpers.h"

namespace {
// The width of the input field and of the text above it.
constexpr int kFieldWidth = 300;
}  // namespace

ZuMessageInputBox::ZuMessageInputBox(QWidget* p_parent,
                                     const QString& p_title,
                                     const QString& p_text,
                                     const QString& p_initialText,
                                     int p_icon,
                                     bool p_multiLine,
                                     int p_lineCount,
                                     int p_maxLength,
                                     Qt::TextFormat p_textFormat,
                                     bool p_password,
                                     bool p_passwordVisibilitySwitch)
    : ZuCustomTitlebarWindow(p_parent), m_maxLength(p_maxLength) {
  using namespace ZuMessageWindowHelpers;
  QVBoxLayout* layout = setUpWindow(this, p_title);
  QWidget* central = centralWidget();
  m_cancelled = true;

  QHBoxLayout* firstRow = addRow(layout, 5, 10);
  if (QLabel* iconLabel = makeIconLabel(p_icon, central))
    firstRow->addWidget(iconLabel);
  auto* column = new QVBoxLayout;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  firstRow->addLayout(column);

  if (!p_text.isEmpty()) {
    auto* textLabel = new QLabel(central);
    textLabel->setObjectName(QStringLiteral("messageTextLabel"));
    textLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    textLabel->setWordWrap(true);
    textLabel->setTextFormat(p_textFormat);
    textLabel->setText(p_text);
    // The wrapped text is as wide as the field below it and as high as it needs there: left to
    // the layout, the window took the label's guessed height and cut the last lines off (the
    // red line of a wrong password).
    textLabel->setFixedWidth(kFieldWidth);
    textLabel->setMinimumHeight(textLabel->heightForWidth(kFieldWidth));
    column->addWidget(textLabel);
  }

  if (p_multiLine) {
    m_textEdit = new QPlainTextEdit(central);
    m_textEdit->setPlainText(p_initialText);
    m_textEdit->setFixedWidth(kFieldWidth);
    m_textEdit->setTextInteractionFlags(Qt::TextEditorInteraction);
    const int lines = p_lineCount < 1 ? 3 : p_lineCount;
    m_textEdit->setFixedHeight(lines * m_textEdit->fontMetrics().lineSpacing() + 10);
    if (m_maxLength >= 0)
      connect(m_textEdit, &QPlainTextEdit::textChanged, this,
              &ZuMessageInputBox::onMessageTextEditTextChanged);
    column->addWidget(m_textEdit);
  } else {
    m_lineEdit = new QLineEdit(p_initialText, central);
    m_lineEdit->setFixedWidth(kFieldWidth);
    m_lineEdit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (m_maxLength >= 0)
      m_lineEdit->setMaxLength(m_maxLength);
    if (p_password)
      m_lineEdit->setEchoMode(QLineEdit::Password);
    if (p_password && p_passwordVisibilitySwitch) {
      auto* passwordRow = new QHBoxLayout;
      passwordRow->setContentsMargins(0, 0, 0, 0);
      passwordRow->setSpacing(5);
      passwordRow->addWidget(m_lineEdit);
      m_passwordSwitch = new QPushButton(central);
      m_passwordSwitch->setCheckable(true);
      m_passwordSwitch->setChecked(false);
      m_passwordSwitch->setIcon(
          ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/password_visible.svg")));
      m_passwordSwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
      m_passwordSwitch->setToolTip(tr("Toggle password visibilty on or off."));
      connect(m_passwordSwitch, &QPushButton::clicked, this,
              &ZuMessageInputBox::onPasswordVisibleSwitchClicked);
      passwordRow->addWidget(m_passwordSwitch);
      column->addLayout(passwordRow);
    } else {
      column->addWidget(m_lineEdit);
    }
  }

  QHBoxLayout* bottomRow = addRow(layout, 5, 5);
  bottomRow->addStretch();
  m_okButton = addOkButton(bottomRow, central);
  connect(m_okButton, &QPushButton::clicked, this, &ZuMessageInputBox::onOkButtonClicked);
  m_cancelButton = addCancelButton(bottomRow, central);
  connect(m_cancelButton, &QPushButton::clicked, this, &ZuMessageInputBox::onCancelButtonClicked);

  if (m_lineEdit)
    m_lineEdit->setFocus();
  else
    m_textEdit->setFocus();
}

ZuMessageInputBox::InputResult ZuMessageInputBox::getText(QWidget* p_parent,
                                                          const QString& p_title,
                                                          const QString& p_text,
                                                          const QString& p_initialText,
                                                          int p_icon,
                                                          bool p_multiLine,
                                                          int p_lineCount,
                                                          int p_maxLength,
                                                          Qt::TextFormat p_textFormat,
                                                          bool p_password,
                                                          bool p_passwordVisibilitySwitch) {
  return ZuMessageWindowHelpers::run<ZuMessageInputBox>([&]() {
    return new ZuMessageInputBox(p_parent, p_title, p_text, p_initialText, p_icon, p_multiLine,
                                 p_lineCount, p_maxLength, p_textFormat, p_password,
                                 p_passwordVisibilitySwitch);
  });
}

void ZuMessageInputBox::onMessageTextEditTextChanged() {
  if (!m_textEdit || m_maxLength < 0)
    return;
  const QString text = m_textEdit->toPlainText();
  if (text.size() <= m_maxLength)
    return;
  m_textEdit->setPlainText(text.left(m_maxLength));
  m_textEdit->moveCursor(QTextCursor::End);
}

void ZuMessageInputBox::onOkButtonClicked() {
  m_cancelled = false;
  m_text = m_lineEdit ? m_lineEdit->text() : m_textEdit->toPlainText();
  close();
}

void ZuMessageInputBox::onCancelButtonClicked() {
  m_cancelled = true;
  close();
}

void ZuMessageInputBox::onPasswordVisibleSwitchClicked(bool p_checked) {
  if (m_lineEdit)
    m_lineEdit->setEchoMode(p_checked ? QLineEdit::Normal : QLineEdit::Password);
}
