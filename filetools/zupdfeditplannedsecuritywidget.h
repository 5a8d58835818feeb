#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

#include "qpdf/zupdfplannedsecurity.h"

namespace Ui {
class ZuPDFEditPlannedSecurityWidget;
}

// The editor of a document's planned security: keep the file's security, remove it, or set a
// new password with an encryption algorithm. Shown in the dialog of execDialog().
class ZuPDFEditPlannedSecurityWidget : public QWidget {
  Q_OBJECT

 public:
  ZuPDFEditPlannedSecurityWidget(QWidget* p_parent, const ZuPDFPlannedSecurity& p_record);
  ~ZuPDFEditPlannedSecurityWidget() override;

  // The modal dialog "Edit document security settings": the edited record when it was
  // applied, else the one given.
  static ZuPDFPlannedSecurity execDialog(QWidget* p_parent, const ZuPDFPlannedSecurity& p_record);

  bool isCancelled() const { return m_cancelled; }
  const ZuPDFPlannedSecurity& initialRecord() const { return m_initialRecord; }
  const ZuPDFPlannedSecurity& editedRecord() const { return m_editedRecord; }

 private slots:
  void on_newPasswordRadioButton_clicked();
  void on_removeRadioButton_clicked();
  void on_keepRadioButton_clicked();
  void on_passwordLineEdit_textEdited(const QString& p_password);
  void on_passwordRepeatLineEdit_textEdited(const QString& p_password);
  void on_encryptAlgComboBox_currentIndexChanged(int p_index);
  void on_encryptMetadataCheckBox_clicked(bool p_checked);
  void on_applyButton_clicked();
  void on_cancelButton_clicked();

 private:
  enum StateIcon { Success = 0, SuccessWarning = 1, Error = 2, Empty = 3 };

  void setMode(int p_mode);
  void updateStateIcons();
  void updateVersionHint();
  // The check before the record is applied; shows its warning and fails for a missing or a
  // mistyped new password.
  bool checkInput();
  void closeWindow();
  // The closing rule of the dialog: asks about unapplied changes. False keeps it open.
  bool mayClose();

  Ui::ZuPDFEditPlannedSecurityWidget* m_ui = nullptr;
  bool m_cancelled = true;
  ZuPDFPlannedSecurity m_initialRecord;
  ZuPDFPlannedSecurity m_editedRecord;
  QList<QIcon> m_stateIcons;
};
