/*
 * Shows a running print job as a status text and a page bar and passes a cancel request on to it.
 * The job's started, progress and done signals meet in showJobState; started also locks the close
 * button of the hosting window, and done unlocks it and closes that window. A cancel request
 * outranks the reported state, so a late progress signal does not bring the page count back. The
 * job is held by plain pointer and not owned, so it has to outlive the widget's use of it.
 */
#include "print/zupdfprintprogresswidget.h"

#include "print/zupdfprintjob.h"
#include "services/zuguiutils.h"
#include "ui_zupdfprintprogresswidget.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// The title-bar window the widget is the content of; null when it stands alone.
ZuCustomTitlebarWindow* hostWindow(QWidget* p_widget) {
  // A widget that is only nested somewhere inside a title-bar window gets null here, so it cannot
  // lock the close button of a window it does not fill.
  auto* window = qobject_cast<ZuCustomTitlebarWindow*>(p_widget->window());
  return window && window->centralWidget() == p_widget ? window : nullptr;
}

}  // namespace

ZuPDFPrintProgressWidget::ZuPDFPrintProgressWidget(QWidget* p_parent, ZuPDFPrintJob* p_job)
    : QWidget(p_parent), m_ui(new Ui::ZuPDFPrintProgressWidget), m_job(p_job) {
  m_ui->setupUi(this);
  if (m_job) {
    connect(m_job, &ZuPDFPrintJob::sJobStarted, this, &ZuPDFPrintProgressWidget::onPrintJobStarted);
    connect(m_job, &ZuPDFPrintJob::sJobProgress, this,
            &ZuPDFPrintProgressWidget::onPrintJobProgress);
    connect(m_job, &ZuPDFPrintJob::sJobDone, this, &ZuPDFPrintProgressWidget::onPrintJobDone);
  }
  showStartText();
}

ZuPDFPrintProgressWidget::~ZuPDFPrintProgressWidget() = default;

void ZuPDFPrintProgressWidget::showStartText() {
  if (m_job && m_job->isCanceled()) {
    m_ui->statusLabel->setText(QStringLiteral("Canceling ... "));
  } else {
    m_ui->statusLabel->setText(QStringLiteral("Initializing ... "));
    m_ui->progressBar->setValue(0);
  }
}

void ZuPDFPrintProgressWidget::showJobState(int p_state,
                                            int p_countPagesDone,
                                            int p_countPagesTotal) {
  if (m_job && m_job->isCanceled()) {
    // A progress signal sent before the job noticed the request lands in the last branch; the bar
    // then stays where it was.
    if (p_state == PrintJobCanceled)
      m_ui->statusLabel->setText(QStringLiteral("Canceled"));
    else if (p_state == PrintJobError)
      m_ui->statusLabel->setText(QStringLiteral("Error"));
    else
      m_ui->statusLabel->setText(QStringLiteral("Canceling ... "));
    return;
  }
  if (p_state == PrintJobInit) {
    m_ui->statusLabel->setText(QStringLiteral("Initializing ... "));
    m_ui->progressBar->setValue(0);
    return;
  }
  // Any state not named here counts as printing. The page in work is one past the finished ones: 4
  // of 10 done shows "5 / 10", and qMin keeps 10 of 10 from showing 11.
  if (p_state == PrintJobDone)
    m_ui->statusLabel->setText(QStringLiteral("Done"));
  else if (p_state == PrintJobCanceled)
    m_ui->statusLabel->setText(QStringLiteral("Canceled"));
  else if (p_state == PrintJobError)
    m_ui->statusLabel->setText(QStringLiteral("Error"));
  else
    m_ui->statusLabel->setText(QStringLiteral("Printing page %1 / %2 ")
                                   .arg(qMin(p_countPagesDone + 1, p_countPagesTotal))
                                   .arg(p_countPagesTotal));
  // The range goes first because QProgressBar ignores a value outside its current range: 150 of
  // 200 pages would be lost against a range of 0 to 100.
  m_ui->progressBar->setRange(0, p_countPagesTotal);
  m_ui->progressBar->setValue(p_countPagesDone);
}

void ZuPDFPrintProgressWidget::onPrintJobStarted(int p_state,
                                                 int p_countPagesDone,
                                                 int p_countPagesTotal) {
  showJobState(p_state, p_countPagesDone, p_countPagesTotal);
  if (ZuCustomTitlebarWindow* window = hostWindow(this))
    window->titlebar()->setCloseButtonEnabled(false);
}

void ZuPDFPrintProgressWidget::onPrintJobProgress(int p_state,
                                                  int p_countPagesDone,
                                                  int p_countPagesTotal) {
  showJobState(p_state, p_countPagesDone, p_countPagesTotal);
}

void ZuPDFPrintProgressWidget::onPrintJobDone(int p_state,
                                              int p_countPagesDone,
                                              int p_countPagesTotal) {
  showJobState(p_state, p_countPagesDone, p_countPagesTotal);
  if (ZuCustomTitlebarWindow* window = hostWindow(this))
    window->titlebar()->setCloseButtonEnabled(true);
  // Closing comes last: in ZuRunPrint it ends the wait for this window, after which the job is
  // destroyed.
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFPrintProgressWidget::on_cancelButton_clicked() {
  if (m_job)
    m_job->cancel();
  m_ui->cancelButton->setEnabled(false);
  showStartText();
}
