#pragma once

#include "widgets/window/zucustomtitlebarwindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Modal box asking for one line or several lines of text, optionally a password.
class ZuMessageInputBox : public ZuCustomTitlebarWindow {
  Q_OBJECT

 public:
  struct InputResult {
    bool cancelled = true;
    QString text;
  };

  ZuMessageInputBox(QWidget* p_parent,
                    const QString& p_title,
                    const QString& p_text,
                    const QString& p_initialText,
                    int p_icon,
                    bool p_multiLine = false,
                    int p_lineCount = 3,
                    int p_maxLength = -1,
                    Qt::TextFormat p_textFormat = Qt::AutoText,
                    bool p_password = false,
                    bool p_passwordVisibilitySwitch = false);

  static InputResult getText(QWidget* p_parent,
                             const QString& p_title,
                             const QString& p_text,
                             const QString& p_initialText,
                             int p_icon,
                             bool p_multiLine = false,
                             int p_lineCount = 3,
                             int p_maxLength = -1,
                             Qt::TextFormat p_textFormat = Qt::AutoText,
                             bool p_password = false,
                             bool p_passwordVisibilitySwitch = false);

  InputResult answer() const { return {m_cancelled, m_text}; }
  QLineEdit* lineEdit() const { return m_lineEdit; }
  QPlainTextEdit* textEdit() const { return m_textEdit; }
  QPushButton* okButton() const { return m_okButton; }
  QPushButton* cancelButton() const { return m_cancelButton; }
  QPushButton* passwordVisibleSwitch() const { return m_passwordSwitch; }

 public slots:
  void onMessageTextEditTextChanged();
  void onOkButtonClicked();
  void onCancelButtonClicked();
  void onPasswordVisibleSwitchClicked(bool p_checked);

 private:
  bool m_cancelled = true;
  QString m_text;
  QPlainTextEdit* m_textEdit = nullptr;
  QLineEdit* m_lineEdit = nullptr;
  int m_maxLength = -1;
  QPushButton* m_okButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
  QPushButton* m_passwordSwitch = nullptr;
};
