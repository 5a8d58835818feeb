// Lists the names of a document's named destinations for picking one. The names are read on
// a worker of the global thread pool and arrive in batches while the list is already usable;
// closing the chooser stops the worker first.

#pragma once

#include <QStringList>
#include <QWidget>

#include <atomic>

#include "fpdfview.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;

class ZuPDFNamedDestSelectionWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int BatchSize = 2000;

  ZuPDFNamedDestSelectionWidget(QWidget* p_parent, FPDF_DOCUMENT p_document);
  ~ZuPDFNamedDestSelectionWidget() override;

  QListWidget* listWidget() const { return m_list; }
  QPushButton* selectButton() const { return m_selectButton; }
  QProgressBar* progressBar() const { return m_progressBar; }
  bool isFilling() const { return m_running; }
  // Sets the abort flag and waits for the worker, serving the batch it may be handing over.
  void stopWorker();

 signals:
  void sSelectRequest(QString p_selectedNamedDest);

 public slots:
  void onStart_fillNamedDestsList(int p_countNamedDests);
  void onProgress_fillNamedDestsList(const QStringList& newNamedDestNames);
  void onEnd_fillNamedDestsList();
  void on_selectButton_clicked();
  void on_cancelButton_clicked();
  void on_namedDestsListWidget_currentItemChanged(QListWidgetItem* p_current,
                                                  QListWidgetItem* p_previous);
  void on_namedDestsListWidget_itemDoubleClicked(QListWidgetItem* p_item);
  void onCustomTitlebarWindowWindowClosing(bool& p_preventClose);

 protected:
  void closeEvent(QCloseEvent* p_event) override;

 private:
  void fillNamedDestsList();

  FPDF_DOCUMENT m_document = nullptr;
  // True from the start of the worker until it has returned.
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_abort{false};
  QLabel* m_progressHintLabel = nullptr;
  QListWidget* m_list = nullptr;
  QProgressBar* m_progressBar = nullptr;
  QPushButton* m_selectButton = nullptr;
  QPushButton* m_cancelButton = nullptr;
};
