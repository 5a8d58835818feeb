// The "acroform" tab of the left side menu: the document's fields as a tree (the form, one
// row per field, one per widget where a field has several). Choosing a row brings the field
// into view, selects it there and shows its properties; the form row shows the form's. The
// tree follows the field selected on the page. Next, Previous, Delete (one undo step per
// widget), Properties, Fold all and Unfold all from the tool bar and the context menu.

#pragma once

#include <QIcon>
#include <QWidget>

#include "model/zuchangereport.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfsidemenu.h"

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class ZuTreeWidget;

class ZuPDFFormFieldsSideMenu : public QWidget, public ZuPDFSideMenu {
  Q_OBJECT

 public:
  enum Role { WidgetRole = Qt::UserRole + 1, PageRole = Qt::UserRole + 2 };

  ZuPDFFormFieldsSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);

  void onChangeReport(const ZuChangeReport* p_report) override;
  QTreeWidget* treeWidget() const;
  QToolBar* toolBar() const { return m_toolBar; }
  // "next", "prev", "delete", "properties", "fold", "unfold"; null for another name.
  QAction* action(const QString& p_name) const;
  // Fills the tree again from the document.
  void rebuild();
  // The item of the widget on its page, a widget item before the field item that stores the
  // same first widget; null when none.
  QTreeWidgetItem* findItem(FPDF_ZU_ACROFORM_FIELD p_widget, int p_pageIndex) const;
  // The row's text for a widget: the field's name, or for a widget of a check box or radio
  // button its on-state name with the export value in parentheses.
  QString itemText(FPDF_ZU_ACROFORM_FIELD p_widget, int p_pageIndex, bool p_fieldItem) const;
  // The icon of a field kind (FPDFField_GetType), the unknown kind's beyond the table.
  QIcon kindIcon(ZuPDFFieldKind p_kind) const;

 public slots:
  void onCurrentItemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem* p_previous);
  void onActionFoldAllTriggered();
  void onActionUnfoldAllTriggered();
  void onActionNextTriggered();
  void onActionPrevTriggered();
  void onActionDeleteTriggered();
  void onActionEditTriggered();
  void onFormFieldChanged(FPDF_ZU_ACROFORM_FIELD p_widget,
                          int p_pageIndex,
                          ZuPDFAcroFormFieldChanges p_changes);

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  void ensureTreeBuilt();
  void updateActions();
  void showCurrentItemProperties(bool p_open);
  void bringIntoView(FPDF_ZU_ACROFORM_FIELD p_widget, int p_pageIndex);
  void updateItemText(QTreeWidgetItem* p_item);
  QTreeWidgetItem* previousItem(QTreeWidgetItem* p_item) const;
  QTreeWidgetItem* nextItem(QTreeWidgetItem* p_item) const;
  bool deleteFieldWidget(FPDF_DOCUMENT p_document,
                         int p_pageIndex,
                         FPDF_ZU_ACROFORM_FIELD p_widget);
  void scheduleRebuild();

  ZuTreeWidget* m_tree;
  QToolBar* m_toolBar;
  QAction* m_actionNext;
  QAction* m_actionPrev;
  QAction* m_actionDelete;
  QAction* m_actionEdit;
  QAction* m_actionFoldAll;
  QAction* m_actionUnfoldAll;
  QIcon m_panelIcon;
  QIcon m_kindIcons[8];
  ZuPDFAcroFormFieldProperties m_holder;
  bool m_built = false;
  bool m_syncing = false;
  bool m_rebuildPending = false;
  FPDF_ZU_ACROFORM_FIELD m_pendingWidget = nullptr;
  int m_pendingPage = -1;
};
