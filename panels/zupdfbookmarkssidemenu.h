// The "bookmarks" tab of the left side menu: the document's outline as a tree kept in step
// with the document both ways. Clicking navigates; New (also from the actual view), Delete,
// renaming in place, folding and moving items by drag and drop change the outline at once
// and are recorded as bookmark undo commands.

#pragma once

#include <QColor>
#include <QDropEvent>
#include <QFont>
#include <QHash>
#include <QItemSelection>
#include <QMimeData>
#include <QPair>
#include <QStandardItemModel>
#include <QWidget>

#include "fpdf_doc.h"
#include "panels/zupdfsidemenu.h"

class QAction;
class QDropEvent;
class QMimeData;
class ZuPDFBookmarkProperties;
class ZuTreeView;

class ZuPDFBookmarksItemModel : public QStandardItemModel {
  Q_OBJECT

 public:
  static constexpr int BookmarkRole = Qt::UserRole + 1;
  explicit ZuPDFBookmarksItemModel(QObject* p_parent = nullptr);

  QVariant data(const QModelIndex& p_index, int p_role = Qt::DisplayRole) const override;
  bool dropMimeData(const QMimeData* p_data,
                    Qt::DropAction p_action,
                    int p_row,
                    int p_column,
                    const QModelIndex& p_parent) override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  FPDF_BOOKMARK bookmarkFromIndex(const QModelIndex& p_index) const;
  // The item's outline entry, unchecked: memory-safe to read and to compare, but it may have
  // left the outline.
  static FPDF_BOOKMARK bookmarkFromItem(const QStandardItem* p_item);
  // The item's outline entry while it is still in |p_document|'s outline; null once gone.
  FPDF_BOOKMARK liveBookmark(const QModelIndex& p_index, FPDF_DOCUMENT p_document) const;

 signals:
  void sPreDropMimeData(const QMimeData* p_data,
                        Qt::DropAction p_action,
                        int p_row,
                        int p_column,
                        QModelIndex p_parent);
  void sPostDropMimeData(const QMimeData* p_data,
                         Qt::DropAction p_action,
                         int p_row,
                         int p_column,
                         QModelIndex p_parent);

 private:
  QFont m_fonts[4];
  // Each entry's colour and font flags as last read from the engine.
  mutable QHash<const QStandardItem*, QPair<QColor, int>> m_drawnStyles;
};

class ZuPDFBookmarksSideMenu : public QWidget, public ZuPDFSideMenu {
  Q_OBJECT

 public:
  ZuPDFBookmarksSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFBookmarksSideMenu() override;

  void onChangeReport(const ZuChangeReport* p_report) override;
  void createBookmarkFromView() override;

  ZuPDFBookmarksItemModel* model() const { return m_model; }
  ZuTreeView* treeView() const { return m_treeView; }
  QAction* action(const QString& p_name) const;
  bool isLoaded() const { return m_loaded; }
  ZuPDFBookmarkProperties* properties() const { return m_properties; }

  void fillItem(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark, QStandardItem* p_item);
  void updateItem(QStandardItem* p_item);
  void syncItems(const QModelIndex& p_from);
  void refresh();
  QModelIndex indexOfBookmark(FPDF_BOOKMARK p_bookmark) const;
  QModelIndex nextVisibleIndex(const QModelIndex& p_index) const;
  QModelIndex previousVisibleIndex(const QModelIndex& p_index) const;
  // Moves the selected items to the drop place as a drop there does.
  void moveSelectionTo(int p_row, const QModelIndex& p_parent);

 public slots:
  void onViewItemExpanded(const QModelIndex& p_index);
  void onViewItemCollapsed(const QModelIndex& p_index);
  void onViewItemClicked(const QModelIndex& p_index);
  void onViewItemActivated(const QModelIndex& p_index);
  void onViewItemSelectionChanged(const QItemSelection& p_selected,
                                  const QItemSelection& p_deselected);
  void onModelItemChanged(QStandardItem* p_item);
  void onModelPreDropMimeData(const QMimeData* p_data,
                              Qt::DropAction p_action,
                              int p_row,
                              int p_column,
                              QModelIndex p_parent);
  void onViewPostDropEvent(QDropEvent* p_event);
  void onActionRefreshTriggered();
  void onActionNewTriggered();
  void onActionDeleteTriggered();
  void onActionRenameTriggered();
  void onActionFoldAllTriggered();
  void onActionUnfoldAllTriggered();
  void onActionEditTriggered();
  void onActionNextTriggered();
  void onActionPrevTriggered();

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  FPDF_DOCUMENT documentHandle() const;
  void loadIfNeeded();
  QModelIndexList selectedBreadthFirst() const;
  QModelIndexList selectedIndexes() const;
  void setBookmarkOpen(FPDF_BOOKMARK p_bookmark, bool p_open);
  // The bookmark's id for an undo record, given one when it has none; -2 for null, below 0
  // other than -2 when it can't be had.
  int recordId(FPDF_BOOKMARK p_bookmark) const;
  void markModified();
  void selectOnly(const QModelIndex& p_index);
  void updateActions();
  // Hands the selected bookmark to the properties page (detaching it first).
  void showProperties(bool p_activate);

  ZuPDFBookmarksItemModel* m_model = nullptr;
  ZuTreeView* m_treeView = nullptr;
  QAction* m_actionNew = nullptr;
  QAction* m_actionDelete = nullptr;
  QAction* m_actionRename = nullptr;
  QAction* m_actionProperties = nullptr;
  QAction* m_actionFoldAll = nullptr;
  QAction* m_actionUnfoldAll = nullptr;
  QAction* m_actionPrev = nullptr;
  QAction* m_actionNext = nullptr;
  bool m_loaded = false;
  bool m_updatingModel = false;
  bool m_ignoreItemChanges = false;
  bool m_foldAllRunning = false;
  bool m_foldAllNeedsNewCmd = false;
  FPDF_BOOKMARK m_droppedBookmark = nullptr;
  ZuPDFBookmarkProperties* m_properties = nullptr;
};
