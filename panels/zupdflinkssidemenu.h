// The "links" tab of the left side menu: the document's links grouped under one row per
// page. Selecting a link shows it in the view and in the link properties editor; the panel
// runs a link's target, deletes a link, and follows the change reports the view forwards.

#pragma once

#include <QList>
#include <QWidget>

#include "panels/zupdfproperties.h"
#include "panels/zupdfsidemenu.h"
#include "pdf/annot/fpdf_zu_annot.h"

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class ZuTreeWidget;

class ZuPDFLinksSideMenu : public QWidget, public ZuPDFSideMenu {
  Q_OBJECT

 public:
  enum Role { AnnotationRole = Qt::UserRole + 1, PageRole = Qt::UserRole + 2 };

  ZuPDFLinksSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFLinksSideMenu() override;

  void onChangeReport(const ZuChangeReport* p_report) override;

  QTreeWidget* treeWidget() const;
  ZuPDFLinkProperties* properties() { return &m_properties; }
  bool isBuilt() const { return m_built; }
  QAction* action(const QString& p_name) const;

 public slots:
  void onItemDoubleClicked(QTreeWidgetItem* p_item, int p_column);
  void onCurrentItemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem* p_previous);
  void onActionFoldAllTriggered();
  void onActionUnfoldAllTriggered();
  void onActionNextTriggered();
  void onActionPrevTriggered();
  void onActionDeleteTriggered();
  void onActionExecuteTriggered();
  void onActionEditTriggered();
  void editPropertiesEdited();

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  struct Link {
    FPDF_ZU_ANNOTATION annotation;
    int page;
  };
  struct Group {
    QString label;
    QList<Link> links;
    int page;
  };

  QList<Link> collectLinks() const;
  QList<Group> groupLinksByPage(const QList<Link>& p_links) const;
  void rebuildTree();
  void ensureTreeBuilt();
  QString itemText(FPDF_DOCUMENT p_document, FPDF_ZU_ANNOTATION p_annotation, int p_page) const;
  void updateItemText(QTreeWidgetItem* p_row);
  void updateItemText(QTreeWidgetItem* p_row, FPDF_ZU_ANNOTATION p_annotation);
  // The row's link while it is still in the document; null once it is gone.
  FPDF_ZU_ANNOTATION annotationOf(const QTreeWidgetItem* p_row) const;
  QTreeWidgetItem* addLinkItem(FPDF_ZU_ANNOTATION p_annotation,
                               int p_page,
                               QTreeWidgetItem* p_pageRow);
  QTreeWidgetItem* insertLinkItem(FPDF_ZU_ANNOTATION p_annotation, int p_page);
  QTreeWidgetItem* findItem(FPDF_ZU_ANNOTATION p_annotation,
                            int p_page,
                            QTreeWidgetItem* p_start) const;
  QTreeWidgetItem* findItemBelow(FPDF_ZU_ANNOTATION p_annotation,
                                 int p_page,
                                 QTreeWidgetItem* p_row) const;
  void showCurrentItemProperties(bool p_open);
  void removeRow(QTreeWidgetItem* p_row);
  FPDF_DOCUMENT documentHandle() const;

  ZuTreeWidget* m_tree = nullptr;
  QToolBar* m_toolBar = nullptr;
  QAction* m_foldAllAction = nullptr;
  QAction* m_unfoldAllAction = nullptr;
  QAction* m_prevAction = nullptr;
  QAction* m_nextAction = nullptr;
  QAction* m_deleteAction = nullptr;
  QAction* m_executeAction = nullptr;
  QAction* m_editAction = nullptr;
  ZuPDFLinkProperties m_properties;
  bool m_built = false;
  bool m_syncing = false;
};
