#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class ZuPDFPrintProgressWidget;
}
class ZuPDFPrintJob;

// The content of the window that stands on the screen while a print job runs: the job's state
// as a text and a bar, and Cancel. Closes its window when the job ends.
class ZuPDFPrintProgressWidget : public QWidget {
  Q_OBJECT

 public:
  ZuPDFPrintProgressWidget(QWidget* p_parent, ZuPDFPrintJob* p_job);
  ~ZuPDFPrintProgressWidget() override;

  void showJobState(int p_state, int p_countPagesDone, int p_countPagesTotal);

 private slots:
  void onPrintJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void onPrintJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void onPrintJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void on_cancelButton_clicked();

 private:
  void showStartText();

  std::unique_ptr<Ui::ZuPDFPrintProgressWidget> m_ui;
  ZuPDFPrintJob* m_job;
};
