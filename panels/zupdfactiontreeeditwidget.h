// Edits an action with the actions chained behind it ("Next") as a tree: actions are added,
// deleted and reordered, and the selected one is edited on a page that fits its type. The
// editor works on its own deep copy; the embedding form takes it back and writes it.

#pragma once

#include <QHash>
#include <QWidget>

#include <functional>

#include "fpdfview.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class ZuPDFAction;
class ZuPDFAcroFormFieldSelectionWidget;
class ZuPDFDestinationEditWidget;

class ZuPDFActionTreeEditWidget : public QWidget {
  Q_OBJECT

 public:
  // The code editor of JavaScript actions (the program sets it at start-up); it replaces the
  // code unless cancelled. Without it the code is shown, not edited.
  using JavaScriptEditor =
      std::function<void(QWidget* p_parent, QString& p_code, bool& p_cancelled)>;
  static void setJavaScriptEditor(const JavaScriptEditor& p_editor);

  ZuPDFActionTreeEditWidget(QWidget* p_parent, bool p_showCaption);
  ~ZuPDFActionTreeEditWidget() override;

  void setAction(FPDF_DOCUMENT p_document, int p_pageCount, const ZuPDFAction* p_action);
  void clearAction();
  void discardPendingChanges();
  ZuPDFAction* action() const { return m_root; }
  // JavaScript triggers of a form field take JavaScript actions only: the menu then offers
  // no other kind.
  void setJavaScriptOnly(bool p_only);
  bool isJavaScriptOnly() const { return m_javaScriptOnly; }
  // The field choice of the reset and submit pages; null without a document with pages.
  ZuPDFAcroFormFieldSelectionWidget* resetFieldSelection() const { return m_resetFields; }
  ZuPDFAcroFormFieldSelectionWidget* submitFieldSelection() const { return m_submitFields; }
  bool hasChanges() const { return m_changes; }
  QTreeWidget* tree() const { return m_tree; }
  QMenu* newActionMenu() const { return m_newMenu; }
  // Appends a new empty action of the editor kind (1 GoTo ... 8 JavaScript) to the current
  // action's chain, or makes it the root; it becomes the current item.
  void addAction(int p_editorKind);
  // The properties page that edits actions of the editor kind (-1: no action selected);
  // kinds without a page of their own get the page saying they are not editable.
  QWidget* pageOfKind(int p_editorKind) const;

 signals:
  void sDelayedChangesMade();

 public slots:
  void on_newActionButton_triggered(QAction* p_action);
  void on_deleteActionButton_clicked();
  void on_moveActionUpButton_clicked();
  void on_moveActionDownButton_clicked();
  void on_actionsTreeWidget_currentItemChanged(QTreeWidgetItem* p_current,
                                               QTreeWidgetItem* p_previous);
  void on_uriLineEdit_textChanged(const QString& p_text);
  void on_fileLineEdit_textChanged(const QString& p_text);
  void on_remoteFileLineEdit_textChanged(const QString& p_text);
  void on_destTypeComboBox_currentIndexChanged(int p_index);
  void onDestEditWidgetDelayedChangesMade();
  void on_namedActionComboBox_currentIndexChanged(int p_index);
  void on_javaScriptEditButton_clicked();
  void on_formSubmitUrlFileLineEdit_textChanged(const QString& p_text);
  void on_formSubmitFormatComboBox_currentIndexChanged(int p_index);
  void onFormResetPageFieldSelectWidgetChanged();
  void onFormSubmitPageFieldSelectWidgetChanged();

 private:
  ZuPDFAction* currentAction() const;
  QTreeWidgetItem* makeItem(ZuPDFAction* p_action, QTreeWidgetItem* p_parent);
  void rebuildTree(ZuPDFAction* p_current);
  void updateButtons();
  void announceChange();
  void rebuildFieldSelections();
  void showPageOf(int p_editorKind);

  FPDF_DOCUMENT m_document = nullptr;
  int m_pageCount = 0;
  ZuPDFAction* m_root = nullptr;
  bool m_changes = false;
  bool m_loading = false;
  QTimer* m_pending = nullptr;

  QTreeWidget* m_tree = nullptr;
  QToolButton* m_moveUpButton = nullptr;
  QToolButton* m_moveDownButton = nullptr;
  QToolButton* m_newButton = nullptr;
  QToolButton* m_deleteButton = nullptr;
  QMenu* m_newMenu = nullptr;
  QLabel* m_propertiesLabel = nullptr;
  QStackedWidget* m_pages = nullptr;
  QHash<int, QWidget*> m_pageOfKind;
  QLineEdit* m_uriLineEdit = nullptr;
  QLineEdit* m_fileLineEdit = nullptr;
  QLabel* m_remoteFileLabel = nullptr;
  QLineEdit* m_remoteFileLineEdit = nullptr;
  QComboBox* m_destTypeComboBox = nullptr;
  ZuPDFDestinationEditWidget* m_destEditWidget = nullptr;
  QComboBox* m_namedActionComboBox = nullptr;
  QLineEdit* m_javaScriptLineEdit = nullptr;
  QToolButton* m_javaScriptEditButton = nullptr;
  QWidget* m_resetPage = nullptr;
  QWidget* m_submitPage = nullptr;
  ZuPDFAcroFormFieldSelectionWidget* m_resetFields = nullptr;
  ZuPDFAcroFormFieldSelectionWidget* m_submitFields = nullptr;
  QLineEdit* m_submitUrlLineEdit = nullptr;
  QComboBox* m_submitFormatComboBox = nullptr;
  QLabel* m_submitNonEditableIcon = nullptr;
  QLabel* m_submitNonEditableLabel = nullptr;
  bool m_javaScriptOnly = false;
};
