#pragma once

#include <QIcon>
#include <QString>
#include <QVector>
#include <QWidget>

#include "filetools/zuqpdftoolwidget.h"
#include "qpdf/zupdffilesizereduceroptions.h"
#include "services/zuasynctask.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZuQPDFArgumentFile;

// The "File Size Reduce Tool": a list of PDF files, the reduction options with their
// profiles, where the results go, and one qpdf run per file after the other.
class ZuPDFFileSizeReducerWidget : public ZuQPDFToolWidget {
  Q_OBJECT

 public:
  enum Role {
    PathRole = Qt::UserRole + 1,
    FileNameRole = Qt::UserRole + 2,
    PageCountRole = Qt::UserRole + 3,
    HasPasswordRole = Qt::UserRole + 4,
    PasswordRole = Qt::UserRole + 5,
    SizeRole = Qt::UserRole + 6,
    StatusRole = Qt::UserRole + 7,
    OutputPathRole = Qt::UserRole + 8,
  };

  // Shows the tool in a modal window over |p_caller|'s window and returns when it closes.
  static void execDialog(QWidget* p_caller);

  explicit ZuPDFFileSizeReducerWidget(QWidget* p_parent = nullptr);
  ~ZuPDFFileSizeReducerWidget() override;

  QTreeWidget* fileList() const { return m_fileList; }

  // Adds files as the Add button does after its file dialog.
  void addFiles(const QStringList& p_paths);
  // The output path of a source with the current output settings; empty when no free name
  // exists.
  // p_taken: paths given to other files of the same run, which are not free either.
  QString outputPathFor(const QString& p_source, const QStringList& p_taken = {}) const;

  ZuPDFFileSizeReducerOptions optionsFromUi() const;
  void applyOptionsToUi(const ZuPDFFileSizeReducerOptions& p_options);

 private slots:
  void onAddFilesButtonClicked();
  void onRemoveSelectedFilesButtonClicked();
  void onFileTreeWidgetItemSelectionChanged();
  void onUseInputAsOutputDirCheckboxToggled(bool p_checked);
  void onConvertInPlaceCheckboxToggled(bool p_checked);
  void onOutputDirBrowseButtonClicked();
  void onProfileComboBoxCurrentIndexChanged(int p_index);
  void onRemoveOrphanObjectsCheckboxToggled(bool p_checked);
  void onRemoveUnreferencedPageResourcesComboBoxCurrentIndexChanged(int p_index);
  void onRemovePageLabelsCheckboxToggled(bool p_checked);
  void onCompressUncompressedStreamsCheckboxToggled(bool p_checked);
  void onRecompressStreamsCheckboxToggled(bool p_checked);
  void onCompressLevelComboBoxCurrentIndexChanged(int p_index);
  void onObjectStreamsHandlingComboBoxCurrentIndexChanged(int p_index);
  void onJpegCompressImagesCheckboxToggled(bool p_checked);
  void onJpegCompressImagesMinWidthSpinBoxValueChanged(int p_value);
  void onJpegCompressImagesMinHeightSpinBoxValueChanged(int p_value);
  void onJpegCompressImagesMinAreaSpinBoxValueChanged(int p_value);
  void onRemoveMetaDataCheckboxToggled(bool p_checked);
  void onStartButtonClicked();
  void onAllTasksFinished(bool p_wasStopped);
  void onCancelButtonClicked();
  void onRestartButtonClicked();

 private:
  void buildUi();
  void storeSettings(bool p_options);
  void updateOutputDirUi();
  void updateOutputStatusDisplay(QTreeWidgetItem* p_item, int p_status, double p_progress = 0);
  void updateFinishInfo();
  void setState(ProcessingState p_state);
  QTreeWidgetItem* itemOfTask(const ZuAsyncTask* p_task) const;
  void onTaskStateChanged(const ZuAsyncTask* p_task, ZuAsyncTaskState p_state);
  void onTaskProgressMade(const ZuAsyncTask* p_task, double p_progress);
  void onTaskFinished(const ZuAsyncTask* p_task, bool p_success, QString p_reason, bool p_stopped);

  bool m_applying = false;
  ZuAsyncTaskQueue* m_queue = nullptr;
  QList<ZuQPDFArgumentFile*> m_argumentFiles;
  bool m_inPlaceRun = false;

  QWidget* m_buttonPanel = nullptr;
  QToolButton* m_addButton = nullptr;
  QToolButton* m_removeButton = nullptr;
  QTreeWidget* m_fileList = nullptr;
  QWidget* m_settingsPanel = nullptr;
  QComboBox* m_profile = nullptr;
  QLineEdit* m_outputDir = nullptr;
  QToolButton* m_browse = nullptr;
  QCheckBox* m_useInputDir = nullptr;
  QCheckBox* m_inPlace = nullptr;
  QCheckBox* m_removeOrphans = nullptr;
  QComboBox* m_unreferenced = nullptr;
  QCheckBox* m_removePageLabels = nullptr;
  QCheckBox* m_compress = nullptr;
  QCheckBox* m_recompress = nullptr;
  QComboBox* m_level = nullptr;
  QComboBox* m_objectStreams = nullptr;
  QCheckBox* m_jpeg = nullptr;
  QCheckBox* m_minWidthOn = nullptr;
  QCheckBox* m_minHeightOn = nullptr;
  QCheckBox* m_minAreaOn = nullptr;
  QSpinBox* m_minWidth = nullptr;
  QSpinBox* m_minHeight = nullptr;
  QSpinBox* m_minArea = nullptr;
  QCheckBox* m_removeMetaData = nullptr;
  QPushButton* m_process = nullptr;
  QPushButton* m_reset = nullptr;
  QPushButton* m_cancel = nullptr;
};
