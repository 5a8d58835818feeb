// The "acroform" tab of the left side menu: the document's fields as a tree (the form, one
// row per field, one per widget where a field has several). Choosing a row selects the field
// in the view and shows its properties; the form row shows the form's.

#pragma once

#include <QWidget>

#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdfsidemenu.h"

class QTreeWidget;
class QTreeWidgetItem;

class ZuPDFFormFieldsSideMenu : public QWidget, public ZuPDFSideMenu {
  Q_OBJECT

 public:
  enum Role { WidgetRole = Qt::UserRole + 1, PageRole = Qt::UserRole + 2 };

  ZuPDFFormFieldsSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);

  void onChangeReport(const ZuChangeReport* p_report) override;
  QTreeWidget* treeWidget() const { return m_tree; }
  // Fills the tree again from the document.
  void rebuild();

 public slots:
  void onCurrentItemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem* p_previous);

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  QTreeWidget* m_tree;
  ZuPDFAcroFormFieldProperties m_holder;
  bool m_dirty = true;
  bool m_filling = false;
};
