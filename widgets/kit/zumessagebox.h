#pragma once

#include <QSize>
#include <QStringList>
#include <vector>

#include "widgets/window/zucustomtitlebarwindow.h"

class QCheckBox;
class QLabel;
class QPushButton;

// Called when the user activates an extra link of a message box. The caller owns the objects.
class ZuMessageBoxExtraLinkCallback {
 public:
  virtual ~ZuMessageBoxExtraLinkCallback() = default;
  virtual void onLinkActivated() = 0;
};

// Modal message box: a text with an icon, buttons chosen by flags, optional extra links and an
// optional check box.
class ZuMessageBox : public ZuCustomTitlebarWindow {
  Q_OBJECT

 public:
  enum Button {
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Allow = 0x10,
    AlwaysAllow = 0x20,
    Retry = 0x40,
    Skip = 0x80,
    SkipAll = 0x100,
    Close = 0x200,
  };
  Q_ENUM(Button)

  enum Icon { NoIcon = 0, Information = 1, Question = 2, Warning = 3, Error = 4 };
  Q_ENUM(Icon)

  using LinkCallbacks = std::vector<ZuMessageBoxExtraLinkCallback*>;

  ZuMessageBox(QWidget* p_parent,
               const QString& p_title,
               const QString& p_text,
               int p_buttons,
               int p_icon,
               const QSize& p_textSize = QSize(0, 0),
               bool p_scrollable = false,
               Qt::TextFormat p_textFormat = Qt::AutoText,
               int p_fontPointSize = -1,
               bool p_showCheckBox = false,
               const QString& p_checkBoxText = QString(),
               bool* p_checkBoxResult = nullptr,
               const QStringList* p_linkTexts = nullptr,
               const LinkCallbacks* p_linkCallbacks = nullptr);

  // Shows the box and waits; the flag of the pressed button, or 0 when closed otherwise.
  static int showMessage(QWidget* p_parent,
                         const QString& p_title,
                         const QString& p_text,
                         int p_buttons,
                         int p_icon,
                         const QSize& p_textSize = QSize(0, 0),
                         bool p_scrollable = false,
                         Qt::TextFormat p_textFormat = Qt::AutoText,
                         int p_fontPointSize = -1,
                         bool p_showCheckBox = false,
                         const QString& p_checkBoxText = QString(),
                         bool* p_checkBoxResult = nullptr,
                         const QStringList* p_linkTexts = nullptr,
                         const LinkCallbacks* p_linkCallbacks = nullptr);

  // Shows the box and returns it at once; the caller closes it and deletes it later.
  static ZuMessageBox* showMessageNonBlocking(QWidget* p_parent,
                                              const QString& p_title,
                                              const QString& p_text,
                                              int p_buttons,
                                              int p_icon,
                                              const QSize& p_textSize = QSize(0, 0),
                                              bool p_scrollable = false,
                                              Qt::TextFormat p_textFormat = Qt::AutoText,
                                              int p_fontPointSize = -1,
                                              bool p_showCheckBox = false,
                                              const QString& p_checkBoxText = QString(),
                                              bool* p_checkBoxResult = nullptr,
                                              const QStringList* p_linkTexts = nullptr,
                                              const LinkCallbacks* p_linkCallbacks = nullptr);

  // The text and icon path of a button flag (empty for an unknown flag).
  static QString buttonText(int p_button);
  static QString buttonIconPath(int p_button);

  int result() const { return m_result; }
  int answer() const { return m_result; }
  QPushButton* button(int p_button) const;
  // The button Return triggers, and the one Escape triggers; null when none.
  QPushButton* defaultButton() const;
  QPushButton* escapeButton() const;
  QLabel* textLabel() const { return m_textLabel; }
  QCheckBox* extraCheckBox() const { return m_extraCheckBox; }

 public slots:
  void onOkButtonClicked();
  void onYesButtonClicked();
  void onNoButtonClicked();
  void onCancelButtonClicked();
  void onAllowButtonClicked();
  void onAlwaysAllowButtonClicked();
  void onRetryButtonClicked();
  void onSkipButtonClicked();
  void onSkipAllButtonClicked();
  void onCloseButtonClicked();
  void onExtraLinkActivated(const QString& p_url);
  void onExtraCheckBoxStateChanged(int p_state);

 private:
  void finish(int p_button);

  int m_result = 0;
  QCheckBox* m_extraCheckBox = nullptr;
  // Where the extra check box writes its state; may be null.
  bool* m_checkBoxResult = nullptr;
  const LinkCallbacks* m_linkCallbacks = nullptr;
  QLabel* m_textLabel = nullptr;
  QPushButton* m_defaultButton = nullptr;
  QPushButton* m_escapeButton = nullptr;
};
