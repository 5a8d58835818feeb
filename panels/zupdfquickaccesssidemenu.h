// The "quick" tab of the right side menu: the pinned commands (kept in the setting
// "quick_access/cmd_ids", shared by every view) as buttons that run them, reordered by
// dragging and deleted from a button on hover; "Pin function" opens the chooser of pinnable
// commands; below, six tiles for groups of tools with the comment colour, opacity and stroke
// width in their menus, and the page number and zoom of the ribbon.

#pragma once

#include <QList>
#include <QScrollArea>
#include <QVector>
#include <QWidget>

#include "panels/zupdfsidemenu.h"

class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;
class QVBoxLayout;
class ZuCommandAction;
class ZuCommandManager;
class ZuPageNrCustomRibbonItem;
class ZuViewScaleCustomRibbonItem;

// One pinned command.
class ZuPDFQuickPinFunctionEntry : public QWidget {
  Q_OBJECT

 public:
  ZuPDFQuickPinFunctionEntry(QWidget* p_parent, QAction* p_action);

  QToolButton* mainButton() const { return m_mainButton; }
  QToolButton* deleteButton() const { return m_deleteButton; }
  QAction* commandAction() const { return m_action; }

 signals:
  void sDeleteRequest(ZuPDFQuickPinFunctionEntry* p_entry);
  void sSwapEntriesRequest(ZuPDFQuickPinFunctionEntry* p_entry1,
                           ZuPDFQuickPinFunctionEntry* p_entry2);

 protected:
  bool eventFilter(QObject* p_watched, QEvent* p_event) override;

 private:
  QToolButton* m_mainButton = nullptr;
  QToolButton* m_deleteButton = nullptr;
  QAction* m_action = nullptr;
  bool m_pressed = false;
  bool m_dragging = false;
  bool m_savedEnabled = true;
};

class ZuPDFQuickPinFunctionScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// Lists every pinnable command of the root command manager once, by where it lives.
class ZuPDFQuickPinFunctionChooseWidget : public QWidget {
  Q_OBJECT

 public:
  ZuPDFQuickPinFunctionChooseWidget(QWidget* p_parent, ZuCommandManager* p_rootManager);

  QTreeWidget* tree() const { return m_tree; }
  QPushButton* selectButton() const { return m_selectButton; }
  void fillTree();

 signals:
  void sQuickPinFunctionChoosen(QList<const ZuCommandAction*> p_selectedCommandActions);

 public slots:
  void onSelectButtonClicked();
  void onCancelButtonClicked();
  void onExpandAllButtonClicked();
  void onCollapseAllButtonClicked();
  void onQuickPinFunctionListItemSelectionChanged();
  void onQuickPinFunctionListItemDoubleClicked(QTreeWidgetItem* p_item);

 private:
  ZuCommandManager* m_root = nullptr;
  QPushButton* m_selectButton = nullptr;
  QTreeWidget* m_tree = nullptr;
  QList<const ZuCommandAction*> m_selectedActions;
};

class ZuPDFQuickAccessSideMenu : public QWidget, public ZuPDFSideMenu {
  Q_OBJECT

 public:
  ZuPDFQuickAccessSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFQuickAccessSideMenu() override;

  // The commands pinned out of the box, in their order.
  static QVector<int> defaultPinnedCommandIds();
  // Makes them, joined by ";", the built-in default of the pinned list's setting.
  static void installDefaultPinnedCommands();

  void loadQuickPinFunctionsFromSettings() override;
  QList<ZuPDFQuickPinFunctionEntry*> entries() const;
  QToolButton* addButton() const { return m_addButton; }
  const QList<QToolButton*>& tiles() const { return m_tiles; }
  ZuPDFQuickPinFunctionScrollArea* scrollArea() const { return m_scrollArea; }
  ZuPageNrCustomRibbonItem* pageNrItem() const { return m_pageNrItem; }
  ZuViewScaleCustomRibbonItem* zoomItem() const { return m_zoomItem; }

 public slots:
  void onAddToQuickListButtonClicked();
  void onQuickPinFunctionChoosen(QList<const ZuCommandAction*> p_prefabCommandActions);
  void onQuickPinFunctionEntryDeleteRequest(ZuPDFQuickPinFunctionEntry* p_entry);
  bool isQuickPinFunctionsInList(int p_cmdId) const;
  void clearQuickPinFunctionsList();
  void saveQuickPinFunctionsToSettings();
  void addQuickPinFunctionToList(const ZuCommandAction* p_prefabCommandAction);
  void onQuickListSwapEntriesRequest(ZuPDFQuickPinFunctionEntry* p_entry1,
                                     ZuPDFQuickPinFunctionEntry* p_entry2);

 private:
  ZuCommandManager* rootManager() const;
  void buildTiles(QVBoxLayout* p_layout);
  void updateOtherViews();

  ZuPDFQuickPinFunctionScrollArea* m_scrollArea = nullptr;
  QWidget* m_content = nullptr;
  QVBoxLayout* m_list = nullptr;
  QToolButton* m_addButton = nullptr;
  QList<QToolButton*> m_tiles;
  ZuPageNrCustomRibbonItem* m_pageNrItem = nullptr;
  ZuViewScaleCustomRibbonItem* m_zoomItem = nullptr;
};
