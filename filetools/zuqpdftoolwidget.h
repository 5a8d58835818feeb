#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QTreeWidgetItem;
class ZuAsyncTask;
class ZuAsyncTaskQueue;
class ZuOutputFile;

// The result of the password check of one chosen file.
struct InputFileCheckResult {
  QString path;
  QString password;
  bool hasPassword = false;
  bool checkFailed = false;
};

// What the qpdf tool windows (the size reducer, split and merge) have in common: qpdf found at
// construction, the status of one output with its icon and text, the check of the files a user
// adds (password and page count) and the report of a finished qpdf run.
class ZuQPDFToolWidget : public QWidget {
  Q_OBJECT

 public:
  enum OutputStatus {
    None = 0,
    Skipped = 1,
    Queued = 2,
    Analyzing = 3,
    Processing = 4,
    Canceled = 5,
    Error = 6,
    DoneWithWarnings = 7,
    Done = 8,
  };
  enum ProcessingState { Idle = 0, Running = 1, Finished = 2 };

  ProcessingState processingState() const { return m_state; }

  static QString formatFileSize(qint64 p_bytes);
  // The status column's text; Processing shows the progress (0 to 1) in whole percent.
  static QString statusText(int p_status, double p_progress = 0);
  QIcon statusIcon(int p_status) const;
  // Shows a status with its icon and text in one cell.
  void showStatus(QTreeWidgetItem* p_item, int p_column, int p_status, double p_progress = 0) const;
  // The tool tip of a finished qpdf run: on success the first 20 lines of qpdf's error output,
  // on failure the reason followed by them, with a note of the lines left out. Empty for a
  // stopped run (its row says "Task canceled"). Where qpdf names the file it wrote,
  // p_written, the report names p_output, the file the user knows.
  static QString taskReport(const ZuAsyncTask* p_task,
                            bool p_success,
                            const QString& p_reason,
                            const QString& p_written = QString(),
                            const QString& p_output = QString());

  // The folder, the base name and the suffix joined again; an empty suffix adds no point.
  static QString joinFilePath(const QString& p_folder,
                              const QString& p_base,
                              const QString& p_suffix);
  // The name with its suffix of a path.
  static QString fileNameOf(const QString& p_path);
  // The first |p_count| lines; |p_total| gets the number of all lines (a last line break adds
  // none).
  static QStringList firstLines(const QString& p_text, int p_count, int* p_total);

 protected:
  // |p_missingMessage| is shown when qpdf can't be found; the window then closes at its first
  // show.
  ZuQPDFToolWidget(const QString& p_missingMessage, QWidget* p_parent);
  ~ZuQPDFToolWidget() override;

  // Opens the widget |p_create| makes in a modal title-bar window and returns when it closes.
  // The window refuses to close while a run is going.
  static void execInWindow(QWidget* p_caller,
                           const QString& p_title,
                           const std::function<ZuQPDFToolWidget*(QWidget* p_window)>& p_create);

  void showEvent(QShowEvent* p_event) override;

  // Asks qpdf whether each file needs a password and asks the user for the passwords that are
  // needed; a file whose prompt was cancelled is left out.
  QList<InputFileCheckResult> checkPasswordProtection(const QStringList& p_paths);
  struct VerifiedFile {
    InputFileCheckResult check;
    int pageCount = 0;
  };
  // The page count of every checked file; the files qpdf can't open go to |p_unverified|.
  QList<VerifiedFile> verifyFiles(const QList<InputFileCheckResult>& p_checks,
                                  const QString& p_label,
                                  QStringList* p_unverified);
  // The summary after adding files: what was skipped and which files could not be opened.
  void reportAddedFiles(bool p_skipped,
                        const QStringList& p_unverified,
                        const QString& p_someSkippedText,
                        const QString& p_notAddedText);
  // Runs the queue's tasks in a nested loop under a modal progress dialog.
  void runChecks(ZuAsyncTaskQueue* p_queue, const QString& p_label);

  // The start of the button row: the status area (a picture and a bold text, taking the free
  // width) and the progress bar, hidden.
  void addStatusAndProgress(QHBoxLayout* p_row);
  // The status area after a run: the result picture (with warnings, or without) and "All
  // processing finished" while the state is Finished; empty in the other states.
  void showFinishInfo(bool p_warnings);

  // The file that the run p_run writes for p_target, beside it: qpdf writes it through its
  // descriptor (ZuOutputFile::path), so that no name in the folder, which another account may
  // write, is opened by name. It goes unless it is placed. Null when it can't be made.
  ZuOutputFile* makeOutputFile(int p_run, const QString& p_target);
  // The file of a finished run, taken over by the caller; null when there is none.
  std::unique_ptr<ZuOutputFile> takeOutputFile(int p_run);
  // The files of the runs not finished go.
  void dropOutputFiles();

  QString m_qpdf;
  ProcessingState m_state = Idle;
  QWidget* m_statusArea = nullptr;
  QLabel* m_statusPicture = nullptr;
  QLabel* m_statusText = nullptr;
  QProgressBar* m_progress = nullptr;

 private:
  bool m_firstShow = true;
  QIcon m_statusIcons[9];
  std::map<int, std::unique_ptr<ZuOutputFile>> m_outputFiles;
};
