#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

#include "filetools/zuqpdftoolwidget.h"
#include "services/zuasynctask.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class ZuQPDFArgumentFile;

// The output tree's editor rule: only an output's name and an entry's page range are edited.
class OutputTreeWidgetSpecialEditDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* p_parent,
                        const QStyleOptionViewItem& p_option,
                        const QModelIndex& p_index) const override;
};

// The "Split & Merge Tool": input PDFs in a list on the left, output files in a tree on the
// right with the input pages they are made of, and one qpdf run per output after the other.
class ZuPDFSplitterMergerWidget : public ZuQPDFToolWidget {
  Q_OBJECT

 public:
  enum Role {
    PathRole = Qt::UserRole + 1,
    FileNameRole = Qt::UserRole + 2,
    PageCountRole = Qt::UserRole + 3,
    StatusRole = Qt::UserRole + 3,
    HasPasswordRole = Qt::UserRole + 4,
    PasswordRole = Qt::UserRole + 5,
    PageRangeRole = Qt::UserRole + 6,
  };

  // Shows the tool in a modal window over |p_caller|'s window and returns when it closes.
  static void execDialog(QWidget* p_caller);

  explicit ZuPDFSplitterMergerWidget(QWidget* p_parent = nullptr);
  ~ZuPDFSplitterMergerWidget() override;

  QListWidget* inputList() const { return m_inputList; }
  QTreeWidget* outputTree() const { return m_outputTree; }

  // Adds input files as "Add" does after its file dialog.
  void addInputFiles(const QStringList& p_paths);
  // Adds an output as "Add" above the tree does after its save dialog; false when refused.
  bool addOutputFile(const QString& p_path);

  static bool isValidOutputFileName(const QString& p_name);
  bool isOutputPathInList(const QString& p_path, const QTreeWidgetItem* p_skip) const;

 private slots:
  void onAddInputFilesButtonClicked();
  void onRemoveSelectedInputFilesButtonClicked();
  void onInputListWidgetItemSelectionChanged();
  void onAddOutputFileButtonClicked();
  void onRemoveSelectedOutputFilesButtonClicked();
  void onOutputTreeWidgetItemSelectionChanged();
  void onChangeOutputFileDirectoryButtonClicked();
  void onFoldAllOutputFilesButtonClicked();
  void onUnfoldAllOutputFilesButtonClicked();
  void onOutputTreeWidgetItemChanged(QTreeWidgetItem* p_item, int p_column);
  void onOutputTreeWidgetRightClicked(QPoint p_pos);
  void onOutputTreeWidgetItemEntered(QTreeWidgetItem* p_item, int p_column);
  void onRefInputFilesToOutputButtonClicked();
  void onSplitInputFilesIntoGroupsOfPagesButtonClicked();
  void onStartButtonClicked();
  void onAllTasksFinished(bool p_wasStopped);
  void onCancelButtonClicked();
  void onRestartButtonClicked();

 private:
  void buildUi();
  void updateButtonStates();
  static QString outputFileToolTip(const QString& p_path);
  static QString linkedInputFileToolTip(const QString& p_path);
  static QString pageRangeToolTip();
  void showMoreInformation();

  QTreeWidgetItem* createOutputItem(const QString& p_path);
  void addContentEntry(QTreeWidgetItem* p_output,
                       const QString& p_path,
                       const QString& p_name,
                       int p_pageCount,
                       bool p_hasPassword,
                       const QString& p_password,
                       const QString& p_range);
  void deleteTreeItem(QTreeWidgetItem* p_item);
  void removeSelectedOutputs();
  void changeOutputDirectory(QTreeWidgetItem* p_output);
  void onOutputFileNameEdited(QTreeWidgetItem* p_output);
  void onPageRangeEdited(QTreeWidgetItem* p_entry);
  void showError(const QString& p_text);
  // A free output path in |p_folder|: the first of |p_first| and then |p_numbered|(k) for k
  // from 1 that is neither in the tree nor on disk; empty when none is left.
  QString freeOutputPath(const QString& p_folder,
                         const QString& p_first,
                         const std::function<QString(int)>& p_numbered) const;

  void setLocked(bool p_locked);
  void setStatus(QTreeWidgetItem* p_output,
                 int p_status,
                 double p_progress,
                 const QString& p_message);
  void updateOutputStatusDisplay(QTreeWidgetItem* p_output,
                                 double p_progress,
                                 const QString& p_message);
  void updateFinishInfo();
  QTreeWidgetItem* outputOfTask(const ZuAsyncTask* p_task) const;
  void onTaskStateChanged(const ZuAsyncTask* p_task, ZuAsyncTaskState p_state);
  void onTaskProgressMade(const ZuAsyncTask* p_task, double p_progress);
  void onTaskFinished(const ZuAsyncTask* p_task,
                      bool p_success,
                      QString p_reason,
                      bool p_wasStopped);

  QIcon m_editIcon;
  QTreeWidgetItem* m_hoverItem = nullptr;
  int m_hoverColumn = -1;
  bool m_updatingTree = false;
  ZuAsyncTaskQueue* m_taskQueue = nullptr;
  QList<ZuQPDFArgumentFile*> m_argumentFiles;

  QListWidget* m_inputList = nullptr;
  QTreeWidget* m_outputTree = nullptr;
  QWidget* m_inputButtons = nullptr;
  QWidget* m_middleButtons = nullptr;
  QWidget* m_outputButtons = nullptr;
  QToolButton* m_addInputButton = nullptr;
  QToolButton* m_removeInputButton = nullptr;
  QToolButton* m_refButton = nullptr;
  QToolButton* m_splitButton = nullptr;
  QToolButton* m_addOutputButton = nullptr;
  QToolButton* m_removeOutputButton = nullptr;
  QToolButton* m_changeDirectoryButton = nullptr;
  QToolButton* m_unfoldAllButton = nullptr;
  QToolButton* m_foldAllButton = nullptr;
  QPushButton* m_process = nullptr;
  QPushButton* m_reset = nullptr;
  QPushButton* m_cancel = nullptr;
};
