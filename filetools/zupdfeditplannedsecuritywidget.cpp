/*
 * Edits a copy of a planned-security record in a modal dialog and hands back either that copy or
 * the record it started from. The slots write changes into the copy and refresh the state icons or
 * the version hint. Both buttons only set a cancelled flag and close the window; the window's
 * closing signal then asks mayClose() and picks the record by that flag. The flag starts as
 * cancelled, so closing from the title bar counts as Cancel.
 */
#include "filetools/zupdfeditplannedsecuritywidget.h"

#include <QEventLoop>
#include <QPointer>

#include "model/zupdflibrary.h"
#include "ui_zupdfeditplannedsecuritywidget.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

// Q_INIT_RESOURCE must not stand inside a namespace, so it has a function at file scope.
static void initFiletoolsResources() {
  Q_INIT_RESOURCE(filetools);
}

ZuPDFEditPlannedSecurityWidget::ZuPDFEditPlannedSecurityWidget(QWidget* p_parent,
                                                               const ZuPDFPlannedSecurity& p_record)
    : QWidget(p_parent),
      m_ui(new Ui::ZuPDFEditPlannedSecurityWidget),
      m_initialRecord(p_record),
      m_editedRecord(p_record) {
  // Runs once, with the first widget made, and has to come before the ":img" paths below are
  // loaded.
  static const bool s_resources = (initFiletoolsResources(), true);
  Q_UNUSED(s_resources);
  m_ui->setupUi(this);
  // The order must match StateIcon, which indexes this list: success.svg at 0, empty.svg at 3.
  for (const char* path : {":img/misc/success.svg", ":img/misc/success_warning.svg",
                           ":img/misc/error.svg", ":img/misc/empty.svg"}) {
    const QIcon icon = ZuWidgetServices::loadIcon(QString::fromLatin1(path));
    m_stateIcons.append(QIcon(icon.pixmap(16, 16)));
  }
  m_ui->applyButton->setIcon(
      ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
  m_ui->cancelButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/close.svg")));

  switch (m_editedRecord.mode) {
    case ZuPDFPlannedSecurity::Remove:
      m_ui->removeRadioButton->setChecked(true);
      break;
    case ZuPDFPlannedSecurity::NewPassword:
      m_ui->newPasswordRadioButton->setChecked(true);
      break;
    default:
      m_ui->keepRadioButton->setChecked(true);
      break;
  }
  m_ui->passwordLineEdit->setText(m_editedRecord.password);
  m_ui->passwordRepeatLineEdit->setText(m_editedRecord.password);
  {
    // Showing the record is no edit of it.
    const QSignalBlocker blocker(m_ui->encryptAlgComboBox);
    // currentIndexChanged also fires for changes made by code, unlike the clicked and textEdited
    // signals behind the other slots.
    m_ui->encryptAlgComboBox->setCurrentIndex(m_editedRecord.algorithm);
  }
  m_ui->encryptMetadataCheckBox->setChecked(m_editedRecord.encryptMetadata);
  m_ui->newPasswordWidget->setEnabled(m_editedRecord.mode == ZuPDFPlannedSecurity::NewPassword);
  updateStateIcons();
  updateVersionHint();
}

ZuPDFEditPlannedSecurityWidget::~ZuPDFEditPlannedSecurityWidget() {
  delete m_ui;
}

// The password and algorithm stay in the record whatever the mode, so going back to a new password
// finds them unchanged.
void ZuPDFEditPlannedSecurityWidget::setMode(int p_mode) {
  m_editedRecord.mode = p_mode;
  m_ui->newPasswordWidget->setEnabled(p_mode == ZuPDFPlannedSecurity::NewPassword);
  updateStateIcons();
  updateVersionHint();
}

void ZuPDFEditPlannedSecurityWidget::on_newPasswordRadioButton_clicked() {
  setMode(ZuPDFPlannedSecurity::NewPassword);
}

void ZuPDFEditPlannedSecurityWidget::on_removeRadioButton_clicked() {
  setMode(ZuPDFPlannedSecurity::Remove);
}

void ZuPDFEditPlannedSecurityWidget::on_keepRadioButton_clicked() {
  setMode(ZuPDFPlannedSecurity::Keep);
}

void ZuPDFEditPlannedSecurityWidget::on_passwordLineEdit_textEdited(const QString& p_password) {
  m_editedRecord.password = p_password;
  updateStateIcons();
}

// The repeated text is not stored in the record; updateStateIcons() and checkInput() read it from
// its field.
void ZuPDFEditPlannedSecurityWidget::on_passwordRepeatLineEdit_textEdited(const QString&) {
  updateStateIcons();
}

void ZuPDFEditPlannedSecurityWidget::on_encryptAlgComboBox_currentIndexChanged(int p_index) {
  m_editedRecord.algorithm = p_index;
  updateVersionHint();
}

void ZuPDFEditPlannedSecurityWidget::on_encryptMetadataCheckBox_clicked(bool p_checked) {
  m_editedRecord.encryptMetadata = p_checked;
  updateVersionHint();
}

void ZuPDFEditPlannedSecurityWidget::on_applyButton_clicked() {
  if (!checkInput())
    return;
  // Must be set before closing: mayClose() then asks nothing and execDialog() takes the edited
  // record.
  m_cancelled = false;
  closeWindow();
}

void ZuPDFEditPlannedSecurityWidget::on_cancelButton_clicked() {
  m_cancelled = true;
  closeWindow();
}

// Closes the whole dialog window, not just this widget, because the closing signal that
// execDialog() waits for comes from the window.
void ZuPDFEditPlannedSecurityWidget::closeWindow() {
  if (auto* window = qobject_cast<ZuCustomTitlebarWindow*>(this->window()))
    window->close();
  else
    close();
}

// Six characters earn Success, one to five SuccessWarning, none Error; the repeated text must also
// match. With "abc" typed twice both labels show the warning, with "abcdef" and "abcde" the second
// shows Error. The icons only advise: checkInput() accepts a short password.
void ZuPDFEditPlannedSecurityWidget::updateStateIcons() {
  const auto show = [this](QLabel* p_label, int p_icon) {
    p_label->setPixmap(m_stateIcons.value(p_icon).pixmap(16, 16));
    p_label->setProperty("stateIcon", p_icon);
  };
  if (m_editedRecord.mode != ZuPDFPlannedSecurity::NewPassword) {
    show(m_ui->passwordOkLabel, Empty);
    show(m_ui->passwordRepeatOKLabel, Empty);
    return;
  }
  const QString password = m_ui->passwordLineEdit->text();
  const QString repeated = m_ui->passwordRepeatLineEdit->text();
  const int length = password.size();
  show(m_ui->passwordOkLabel, length >= 6 ? Success : length > 0 ? SuccessWarning : Error);
  const bool equal = password == repeated;
  const int repeatLength = repeated.size();
  int repeatIcon = Error;
  if (repeatLength >= 6)
    repeatIcon = equal ? Success : Error;
  else if (repeatLength > 0)
    repeatIcon = equal ? SuccessWarning : Error;
  show(m_ui->passwordRepeatOKLabel, repeatIcon);
}

void ZuPDFEditPlannedSecurityWidget::updateVersionHint() {
  // The version is major and minor in one number, 17 reading as 1.7; -1 means there is nothing to
  // say.
  const int version = m_editedRecord.minimumPdfVersion();
  if (version == -1) {
    m_ui->pdfVersionHintLabel->clear();
    return;
  }
  m_ui->pdfVersionHintLabel->setText(
      QStringLiteral("<p><span style=\"font-weight:600;\">%1</span> %2</p>")
          .arg(tr("Note:"), tr("Resulting PDF version will be at least %1.%2.")
                                .arg(version / 10)
                                .arg(version % 10)));
}

bool ZuPDFEditPlannedSecurityWidget::checkInput() {
  if (m_editedRecord.mode != ZuPDFPlannedSecurity::NewPassword)
    return true;
  QString problem;
  if (m_ui->passwordLineEdit->text().isEmpty())
    problem = tr("A password must be entered to apply these settings.");
  else if (m_ui->passwordLineEdit->text() != m_ui->passwordRepeatLineEdit->text())
    problem = tr("The entered password and the repeated password must match.");
  if (problem.isEmpty())
    return true;
  ZuMessageBox::showMessage(this, tr("Warning"), problem, ZuMessageBox::Ok, ZuMessageBox::Warning);
  return false;
}

// Asks only when a cancelled dialog holds changes. Yes turns the close into an apply and so must
// pass checkInput(); No leaves m_cancelled set, which makes execDialog() return the initial
// record.
bool ZuPDFEditPlannedSecurityWidget::mayClose() {
  if (m_cancelled && m_editedRecord != m_initialRecord) {
    const int answer = ZuMessageBox::showMessage(
        this, tr("Apply changes?"),
        tr("You have changed the security settings for the PDF document.\n\nDo you want to "
           "apply the changes?"),
        ZuMessageBox::Cancel | ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Question);
    if (answer == ZuMessageBox::Yes) {
      if (!checkInput())
        return false;
      m_cancelled = false;
    } else if (answer != ZuMessageBox::No) {
      return false;  // Cancel, or the box closed without an answer
    }
  }
  return true;
}

ZuPDFPlannedSecurity ZuPDFEditPlannedSecurityWidget::execDialog(
    QWidget* p_parent,
    const ZuPDFPlannedSecurity& p_record) {
  // No script runs and no view renders under the dialog.
  const ZuPDFLibrary::NestedLoopGuards guards;

  QPointer<ZuCustomTitlebarWindow> window = ZuCustomTitlebarWindow::createDialog(
      p_parent ? p_parent->window() : nullptr, tr("Edit document security settings"));
  auto* editor = new ZuPDFEditPlannedSecurityWidget(window, p_record);
  window->setCentralWidget(editor);

  // This value stands when the window is destroyed without passing through the closing signal.
  ZuPDFPlannedSecurity result = p_record;
  QEventLoop loop;
  // loop is the context object, so the connection with its references to these locals ends when
  // loop goes out of scope.
  QObject::connect(
      window, &ZuResizeableTitlebarlessWindow::sClosing, &loop, [&](bool& p_preventClose) {
        if (!editor->mayClose()) {
          p_preventClose = true;
          return;
        }
        result = editor->m_cancelled ? editor->m_initialRecord : editor->m_editedRecord;
        loop.quit();
      });
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
  return result;
}
