// The "comments" tab of the left side menu: the document's comments grouped by page, type,
// author, date, review state or marking, with their replies nested below them. It follows
// the change reports the view forwards, mirrors the selection both ways, and lets the user
// step through, delete, answer, mark and review comments.

#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include "panels/zupdfcommentitemdelegate.h"
#include "panels/zupdfsidemenu.h"
#include "pdf/annot/fpdf_zu_annot.h"

class QAction;
class QMenu;
class QToolBar;
class QTreeWidgetItem;
class ZuMenu;
struct ZuPDFAnnotationReplyStates;

class ZuPDFCommentsSideMenu : public QWidget, public ZuPDFSideMenu {
  Q_OBJECT

 public:
  // Row roles of the tree (column 0).
  enum Role {
    KeyOrAnnotationRole = Qt::UserRole + 1,
    PageRole = Qt::UserRole + 2,
    AuthorRole = Qt::UserRole + 3,
    SubjectRole = Qt::UserRole + 4,
    TypeRole = Qt::UserRole + 5,
    ModifiedRole = Qt::UserRole + 6,
    CreatedRole = Qt::UserRole + 7,
    ContentsRole = Qt::UserRole + 8,
    MarkedRole = Qt::UserRole + 9,
    FirstStateCountRole = Qt::UserRole + 10,
    FirstStateUsersRole = Qt::UserRole + 16,
    StateHistoryRole = Qt::UserRole + 22,
    DatesTableRole = Qt::UserRole + 23,
  };
  enum GroupBy { ByPage = 0, ByType = 1, ByAuthor = 2, ByDate = 3, ByState = 4, ByMarking = 5 };

  ZuPDFCommentsSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFCommentsSideMenu() override;

  void onChangeReport(const ZuChangeReport* p_report) override;

  // What tests and the capture look at.
  QTreeWidget* treeWidget() const { return m_tree; }
  ZuPDFCommentItemDelegate* itemDelegate() { return &m_delegate; }
  bool isBuilt() const { return m_built; }
  // True while a rebuild is filling the tree in steps.
  bool isBuilding() const { return m_build != nullptr; }
  int groupBy() const;
  // Stores the criterion and rebuilds when it changed (the "Group by" menu's choice).
  void setGroupBy(int p_criterion);
  QAction* action(const QString& p_name) const;
  // The review-state menu's actions (values 0 to 6).
  QList<QAction*> reviewStateActions() const;

  static QString typeLabel(int p_subtype);
  static QString stateUsersText(const ZuPDFAnnotationReplyStates& p_states, int p_code);
  static QString stateHistoryText(const ZuPDFAnnotationReplyStates& p_states,
                                  int p_maxEntries = 20);
  static QString datesTableText(const QString& p_modified, const QString& p_created);
  static bool isListedComment(FPDF_ZU_ANNOTATION p_annotation);

 signals:
  // A rebuild finished filling the tree.
  void sTreeBuilt();

 public slots:
  void onCurrentItemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem* p_previous);
  void onItemDelegateMarkedChanged(QModelIndex p_index, bool p_marked);
  void onActionFoldAllTriggered();
  void onActionUnfoldAllTriggered();
  void onActionNextTriggered();
  void onActionPrevTriggered();
  void onActionGroupByTriggered();
  void onActionGroupBySubActionTriggered(QAction* p_action);
  void onActionMarkedStateTriggered(bool p_checked);
  void onActionReviewStateMenuAboutToShow();
  void onActionReviewStateSubActionTriggered(QAction* p_action);
  void onActionRespondTriggered();
  void onActionDeleteTriggered();
  void onTreeWidgetCustomContextMenuRequested(QPoint p_pos);

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  struct Entry {
    FPDF_ZU_ANNOTATION annotation;
    int page;
  };
  struct Build;

  void rebuildTree();
  void continueBuild();
  void finishBuild();
  void cancelBuild();
  bool groupLabel(FPDF_ZU_ANNOTATION p_annotation,
                  int p_page,
                  FPDF_DOCUMENT p_document,
                  int p_criterion,
                  const QString& p_user,
                  QString* p_label,
                  qint64* p_key) const;
  QTreeWidgetItem* makeCommentItem(FPDF_ZU_ANNOTATION p_annotation, int p_page) const;
  QTreeWidgetItem* insertCommentItem(FPDF_ZU_ANNOTATION p_annotation,
                                     int p_page,
                                     QTreeWidgetItem* p_parent);
  QTreeWidgetItem* addCommentItem(FPDF_ZU_ANNOTATION p_annotation,
                                  int p_page,
                                  QTreeWidgetItem* p_parent);
  void addReplyItems(QTreeWidgetItem* p_row);
  QTreeWidgetItem* findItem(FPDF_ZU_ANNOTATION p_annotation,
                            int p_page,
                            QTreeWidgetItem* p_start,
                            bool p_recursive) const;
  QTreeWidgetItem* findItemBelow(FPDF_ZU_ANNOTATION p_annotation,
                                 int p_page,
                                 QTreeWidgetItem* p_row,
                                 bool p_recursive) const;
  QTreeWidgetItem* nextCommentItem(QTreeWidgetItem* p_row) const;
  QTreeWidgetItem* previousCommentItem(QTreeWidgetItem* p_row) const;
  void updateItemData(QTreeWidgetItem* p_row, bool p_withStates) const;
  void updateItemData(QTreeWidgetItem* p_row,
                      FPDF_ZU_ANNOTATION p_annotation,
                      bool p_withStates) const;
  void updateActions();
  void relayoutRows();
  void removeChildItems(QTreeWidgetItem* p_row);
  void removeRow(QTreeWidgetItem* p_row);
  void sendSelectionReport(FPDF_ZU_ANNOTATION p_annotation, int p_page);
  void applyMarked(QTreeWidgetItem* p_row, bool p_marked);
  QString userName() const;
  bool undoEnabled() const;
  FPDF_DOCUMENT documentHandle() const;
  // The row's comment while it is still in the document; null once it is gone.
  FPDF_ZU_ANNOTATION annotationOf(const QTreeWidgetItem* p_row) const;
  void markModified();

  ZuPDFCommentItemDelegate m_delegate;
  ZuPDFCommentTreeWidgetWithVariableRowHeight* m_tree = nullptr;
  QToolBar* m_toolBar = nullptr;
  QAction* m_deleteAction = nullptr;
  QAction* m_prevAction = nullptr;
  QAction* m_nextAction = nullptr;
  QAction* m_unfoldAllAction = nullptr;
  QAction* m_foldAllAction = nullptr;
  QAction* m_groupByAction = nullptr;
  QAction* m_markedAction = nullptr;
  QAction* m_statusAction = nullptr;
  QAction* m_replyAction = nullptr;
  ZuMenu* m_statusMenu = nullptr;
  QList<QAction*> m_reviewStateActions;
  bool m_built = false;
  bool m_reportSuppressed = false;
  Build* m_build = nullptr;
};
