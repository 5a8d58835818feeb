/*
 * Shows a PDF document's outline as an editable tree and keeps rows and outline in step in both
 * directions. Each row holds a reference to its outline entry; titles, open states, colours and
 * font styles are read from the engine under its lock. User edits arrive through actions and
 * through tree and model signals, are written to the outline first and then pushed as undo
 * commands that name bookmarks by id. Two flags, m_ignoreItemChanges and m_updatingModel, must be
 * up while code changes rows, or the signal handlers take the change for a user edit. Changes made
 * elsewhere come in through onChangeReport.
 */
#include "panels/zupdfbookmarkssidemenu.h"

#include <QAction>
#include <QApplication>
#include <QSet>
#include <QToolBar>
#include <QVBoxLayout>

#include <memory>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfbookmarkundoredocmds.h"
#include "model/zuchangereport.h"
#include "model/zupdfaction.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "panels/zuitemmodeliterators.h"
#include "panels/zupdfproperties.h"
#include "panels/zupdfsidepanelutils.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zutreeview.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {

// Stands for "there is no such bookmark", such as the parent of a top-level entry. It differs from
// -1, which recordId returns when an id could not be assigned, so callers can accept the first and
// refuse the second.
constexpr int kNoBookmark = -2;
constexpr int kOutlineProperties = 1;

// The icon is loaded on the first call and then shared by every row. A static inside the function,
// unlike one at namespace level, isn't built before the application object exists, which QIcon
// needs.
QIcon bookmarkIcon() {
  static const QIcon s_icon =
      ZuWidgetServices::loadIcon(QStringLiteral(":img/sidemenu/bookmarks/bookmark.svg"));
  return s_icon;
}

// The caller owns the returned item until it is put into the model or under another item. It has
// no text yet: fillItem sets the text itself, and onActionNewTriggered leaves it to syncItems.
QStandardItem* newItem(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark) {
  auto* item = new QStandardItem;
  item->setIcon(bookmarkIcon());
  item->setData(QVariant::fromValue(ZuPDFBookmarkRef(p_document, p_bookmark)),
                ZuPDFBookmarksItemModel::BookmarkRole);
  return item;
}

// Copies the text as UTF-16 units in the byte order of the machine, without a terminator: "ab"
// gives 4 bytes. The result is a copy, so it may outlive p_text.
QByteArray utf16(const QString& p_text) {
  return QByteArray(reinterpret_cast<const char*>(p_text.utf16()), p_text.size() * 2);
}

// The first command of a type among those of the view's last applied history entry.
template <typename T>
T* lastEntryCommand(ZuPDFDocumentView* p_view) {
  // A null view and an empty history both end in a null result, so callers need only one test.
  // Only the last applied entry is searched, so a command from an earlier step isn't found.
  ZuUndoRedoHistoryEntry* entry = p_view ? p_view->currentUndoRedoCmd() : nullptr;
  if (!entry)
    return nullptr;
  for (ZuUndoRedoCmd* command : entry->commands())
    if (auto* typed = dynamic_cast<T*>(command))
      return typed;
  return nullptr;
}

// Wraps the command in a history entry of its own, which makes it one undo step. The caller gives
// the command up here, which is why holders of a unique_ptr pass release(). p_view must not be
// null.
void push(ZuPDFDocumentView* p_view, ZuUndoRedoCmd* p_command) {
  auto* entry = new ZuUndoRedoHistoryEntry;
  entry->addCmd(p_command);
  p_view->pushUndoRedoCmd(entry);
}

}  // namespace

// ---- ZuPDFBookmarksItemModel ----

ZuPDFBookmarksItemModel::ZuPDFBookmarksItemModel(QObject* p_parent) : QStandardItemModel(p_parent) {
  // The index into m_fonts is the style value of the bookmark: 0 plain, 1 italic, 2 bold, 3 both.
  // data() relies on this order.
  m_fonts[1].setItalic(true);
  m_fonts[2].setBold(true);
  m_fonts[3].setItalic(true);
  m_fonts[3].setBold(true);
  // An item that goes may leave its address to a new one.
  connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this]() { m_drawnStyles.clear(); });
  connect(this, &QAbstractItemModel::modelAboutToBeReset, this,
          [this]() { m_drawnStyles.clear(); });
}

// Gives the handle the item holds without resolving it against a document. That suits painting and
// searching by identity; code about to navigate, rename or delete goes through liveBookmark
// instead.
FPDF_BOOKMARK ZuPDFBookmarksItemModel::bookmarkFromItem(const QStandardItem* p_item) {
  return p_item ? p_item->data(BookmarkRole).value<ZuPDFBookmarkRef>().heldHandle() : nullptr;
}

// Resolves the stored reference against p_document and so can return null for a row that is still
// in the tree. An invalid index gives null too, which lets callers pass the parent of a top-level
// row or a missing neighbour without a test.
FPDF_BOOKMARK ZuPDFBookmarksItemModel::liveBookmark(const QModelIndex& p_index,
                                                    FPDF_DOCUMENT p_document) const {
  const QStandardItem* item = p_index.isValid() ? itemFromIndex(p_index) : nullptr;
  return item ? item->data(BookmarkRole).value<ZuPDFBookmarkRef>().resolve(p_document) : nullptr;
}

FPDF_BOOKMARK ZuPDFBookmarksItemModel::bookmarkFromIndex(const QModelIndex& p_index) const {
  return p_index.isValid() ? bookmarkFromItem(itemFromIndex(p_index)) : nullptr;
}

QVariant ZuPDFBookmarksItemModel::data(const QModelIndex& p_index, int p_role) const {
  if (p_index.isValid() && (p_role == Qt::ForegroundRole || p_role == Qt::FontRole)) {
    const QStandardItem* item = itemFromIndex(p_index);
    // While a file is written the engine lock is the writer's, which a paint doesn't wait
    // for: an entry is drawn as it was drawn last (the document can't change meanwhile).
    if (ZuPDFDocument::isAnyWriting()) {
      const auto drawn = m_drawnStyles.constFind(item);
      // An item that was never drawn has no stored style, so it falls back to the model's default
      // instead of waiting for the lock.
      if (drawn == m_drawnStyles.cend())
        return QStandardItemModel::data(p_index, p_role);
      if (p_role == Qt::ForegroundRole)
        return QBrush(drawn->first);
      return m_fonts[drawn->second];
    }
    if (FPDF_BOOKMARK bookmark = bookmarkFromItem(item)) {
      const ZuEngineLock locker;
      const QColor color = ZuPDFBookmarkHelper::color(bookmark);
      // The value picks one of the four fonts, so it is clamped to 0..3 before use; a flags value
      // of 5, for example, is drawn as 3, bold italic.
      const int flags = qBound(0, FPDFBookmark_GetFlags(bookmark), 3);
      // Colour and style are stored together whichever role was asked for. If only the colour was
      // requested before a write starts, the font is still known during it.
      m_drawnStyles.insert(item, qMakePair(color, flags));
      if (p_role == Qt::ForegroundRole)
        return QBrush(color);
      return m_fonts[flags];
    }
  }
  return QStandardItemModel::data(p_index, p_role);
}

bool ZuPDFBookmarksItemModel::dropMimeData(const QMimeData* p_data,
                                           Qt::DropAction p_action,
                                           int p_row,
                                           int p_column,
                                           const QModelIndex& p_parent) {
  // The signal goes out before the base class inserts the dropped rows. At this moment p_row,
  // p_parent and the selection still describe the old tree, which moveSelectionTo needs to work
  // out the new place. A receiver has to be connected directly, since the mime data and the index
  // are good only during the call.
  emit sPreDropMimeData(p_data, p_action, p_row, p_column, p_parent);
  const bool result = QStandardItemModel::dropMimeData(p_data, p_action, p_row, p_column, p_parent);
  emit sPostDropMimeData(p_data, p_action, p_row, p_column, p_parent);
  return result;
}

// ---- ZuPDFBookmarksSideMenu ----

ZuPDFBookmarksSideMenu::ZuPDFBookmarksSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view)
    : QWidget(p_parent), ZuPDFSideMenu(ZuPDFSideMenuIds::Bookmarks, p_view) {
  using ZuSidePanelUtils::makeAction;
  m_actionNew = makeAction(this, tr("Create new"), QStringLiteral(":img/misc/new.svg"),
                           tr("Create new bookmark from actual view."));
  m_actionDelete = makeAction(this, tr("Delete"), QStringLiteral(":img/misc/delete.svg"),
                              tr("Delete selected bookmark(s)."), QKeySequence::Delete);
  // With the widget context the key works only while the tree, to which the action is added below,
  // has the focus. Delete pressed in a text field elsewhere in the window, or in the tree's own
  // rename editor, stays with that field.
  m_actionDelete->setShortcutContext(Qt::WidgetShortcut);
  // F2, as every file manager and tree of the desktop renames.
  m_actionRename = makeAction(this, tr("Rename"), QString(), tr("Rename selected bookmark."),
                              QKeySequence(Qt::Key_F2));
  m_actionRename->setShortcutContext(Qt::WidgetShortcut);
  m_actionProperties =
      makeAction(this, tr("Properties"), QString(), tr("Edit bookmark properties."));
  m_actionFoldAll = makeAction(this, tr("Fold all"), QStringLiteral(":img/misc/fold_all.svg"),
                               tr("Collapse all bookmarks."));
  m_actionUnfoldAll = makeAction(this, tr("Unfold all"), QStringLiteral(":img/misc/unfold_all.svg"),
                                 tr("Expand all bookmarks."));
  m_actionPrev = makeAction(this, tr("Previous"), QStringLiteral(":img/misc/prev.svg"),
                            tr("Select previous bookmark."), QKeySequence::MoveToPreviousLine);
  m_actionNext = makeAction(this, tr("Next"), QStringLiteral(":img/misc/next.svg"),
                            tr("Select next bookmark."), QKeySequence::MoveToNextLine);
  // With nothing selected these have nothing to work on. updateActions switches them on as the
  // selection allows.
  for (QAction* action :
       {m_actionDelete, m_actionRename, m_actionProperties, m_actionPrev, m_actionNext})
    action->setEnabled(false);
  connect(m_actionNew, &QAction::triggered, this, &ZuPDFBookmarksSideMenu::onActionNewTriggered);
  connect(m_actionDelete, &QAction::triggered, this,
          &ZuPDFBookmarksSideMenu::onActionDeleteTriggered);
  connect(m_actionRename, &QAction::triggered, this,
          &ZuPDFBookmarksSideMenu::onActionRenameTriggered);
  connect(m_actionProperties, &QAction::triggered, this,
          &ZuPDFBookmarksSideMenu::onActionEditTriggered);
  connect(m_actionFoldAll, &QAction::triggered, this,
          &ZuPDFBookmarksSideMenu::onActionFoldAllTriggered);
  connect(m_actionUnfoldAll, &QAction::triggered, this,
          &ZuPDFBookmarksSideMenu::onActionUnfoldAllTriggered);
  connect(m_actionPrev, &QAction::triggered, this, &ZuPDFBookmarksSideMenu::onActionPrevTriggered);
  connect(m_actionNext, &QAction::triggered, this, &ZuPDFBookmarksSideMenu::onActionNextTriggered);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  auto* toolBar = new QToolBar(this);
  toolBar->setIconSize(QSize(24, 24));
  for (QAction* action : {m_actionNew, m_actionDelete, m_actionPrev, m_actionNext,
                          m_actionUnfoldAll, m_actionFoldAll})
    toolBar->addAction(action);
  layout->addWidget(toolBar);

  // One properties object serves the whole panel: showProperties refills it for each selected
  // bookmark. As a child of the panel it is deleted with it.
  m_properties = new ZuPDFBookmarkProperties;
  m_properties->setParent(this);
  m_model = new ZuPDFBookmarksItemModel(this);
  connect(m_model, &QStandardItemModel::itemChanged, this,
          &ZuPDFBookmarksSideMenu::onModelItemChanged);
  connect(m_model, &ZuPDFBookmarksItemModel::sPreDropMimeData, this,
          &ZuPDFBookmarksSideMenu::onModelPreDropMimeData);

  m_treeView = new ZuTreeView(this);
  m_treeView->setIconSize(QSize(16, 16));
  m_treeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_treeView->setDragEnabled(true);
  m_treeView->setAcceptDrops(true);
  m_treeView->setDropIndicatorShown(true);
  m_treeView->setDragDropMode(QAbstractItemView::InternalMove);
  m_treeView->setHeaderHidden(true);
  m_treeView->setStyleSheet(ZuWidgetServices::styleSheet(QStringLiteral(":style/treewidget.qss")));
  m_treeView->setIndentation(10);
  connect(m_treeView, &QTreeView::expanded, this, &ZuPDFBookmarksSideMenu::onViewItemExpanded);
  connect(m_treeView, &QTreeView::collapsed, this, &ZuPDFBookmarksSideMenu::onViewItemCollapsed);
  connect(m_treeView, &QTreeView::clicked, this, &ZuPDFBookmarksSideMenu::onViewItemClicked);
  connect(m_treeView, &QTreeView::activated, this, &ZuPDFBookmarksSideMenu::onViewItemActivated);
  connect(m_treeView, &ZuTreeView::sPostDropEvent, this,
          &ZuPDFBookmarksSideMenu::onViewPostDropEvent);
  // setModel creates the selection model, so the selectionChanged connection has to come after it.
  // A later setModel call would bring a new selection model and leave this connection on the old
  // one.
  m_treeView->setModel(m_model);
  connect(m_treeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ZuPDFBookmarksSideMenu::onViewItemSelectionChanged);
  // The context menu is made from the actions added to the tree, in the order of the list below.
  // Adding them to the tree also gives their shortcuts the widget they are bound to.
  m_treeView->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto separator = [this]() {
    auto* action = new QAction(this);
    action->setSeparator(true);
    return action;
  };
  m_treeView->addActions({m_actionNew, m_actionDelete, m_actionRename, separator(), m_actionPrev,
                          m_actionNext, separator(), m_actionFoldAll, m_actionUnfoldAll,
                          separator(), m_actionProperties});
  syncItems(QModelIndex());
  layout->addWidget(m_treeView);
}

ZuPDFBookmarksSideMenu::~ZuPDFBookmarksSideMenu() = default;

// The names are fixed keys, independent of the translated action texts. An unknown name gives
// null, so callers have to test the result.
QAction* ZuPDFBookmarksSideMenu::action(const QString& p_name) const {
  if (p_name == QLatin1String("new"))
    return m_actionNew;
  if (p_name == QLatin1String("delete"))
    return m_actionDelete;
  if (p_name == QLatin1String("rename"))
    return m_actionRename;
  if (p_name == QLatin1String("properties"))
    return m_actionProperties;
  if (p_name == QLatin1String("foldall"))
    return m_actionFoldAll;
  if (p_name == QLatin1String("unfoldall"))
    return m_actionUnfoldAll;
  if (p_name == QLatin1String("prev"))
    return m_actionPrev;
  if (p_name == QLatin1String("next"))
    return m_actionNext;
  return nullptr;
}

FPDF_DOCUMENT ZuPDFBookmarksSideMenu::documentHandle() const {
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  return document ? document->handle() : nullptr;
}

void ZuPDFBookmarksSideMenu::markModified() {
  if (documentView() && documentView()->pdfDocument())
    documentView()->pdfDocument()->setModified(true);
}

// Undo commands refer to bookmarks by id, not by handle. There are three outcomes: kNoBookmark
// (-2) for a null handle, -1 when no id could be assigned, otherwise the id. A test for "below 0"
// alone would therefore reject a top-level bookmark because it has no parent.
int ZuPDFBookmarksSideMenu::recordId(FPDF_BOOKMARK p_bookmark) const {
  if (!p_bookmark)
    return kNoBookmark;
  ZuPDFBookmarkIdMarking marking;
  if (!marking.assignId(documentHandle(), p_bookmark, false, -1))
    return -1;
  return marking.idOf(p_bookmark);
}

// ---- Items ----

void ZuPDFBookmarksSideMenu::fillItem(FPDF_DOCUMENT p_document,
                                      FPDF_BOOKMARK p_bookmark,
                                      QStandardItem* p_item) {
  if (!p_item)
    return;
  // An outline whose links run in a circle shows every item once: the walk stops at an item
  // it has met before.
  QSet<FPDF_BOOKMARK> seen;
  // Walks siblings in the loop and children by recursion. With a null p_bookmark it starts at the
  // top level of the outline. setText runs after appendRow and so emits itemChanged; callers must
  // have raised m_ignoreItemChanges.
  std::function<void(FPDF_BOOKMARK, QStandardItem*)> fill = [&](FPDF_BOOKMARK p_parent,
                                                                QStandardItem* p_parentItem) {
    for (FPDF_BOOKMARK child = FPDFBookmark_GetFirstChild(p_document, p_parent); child;
         child = FPDFBookmark_GetNextSibling(p_document, child)) {
      // The loop ends here rather than skipping the entry, because the siblings after a known
      // entry have been met as well. If A links to B and B back to A, the result is two rows.
      if (seen.contains(child))
        break;
      seen.insert(child);
      QStandardItem* item = newItem(p_document, child);
      p_parentItem->appendRow(item);
      item->setText(ZuPDFBookmarkHelper::title(child));
      item->setToolTip(item->text());
      fill(child, item);
    }
  };
  if (p_bookmark) {
    // The starting entry counts as met, so a link in its subtree that leads back to it doesn't add
    // it again below itself.
    seen.insert(p_bookmark);
    p_item->setIcon(bookmarkIcon());
    p_item->setData(QVariant::fromValue(ZuPDFBookmarkRef(p_document, p_bookmark)),
                    ZuPDFBookmarksItemModel::BookmarkRole);
    updateItem(p_item);
  }
  fill(p_bookmark, p_item);
}

void ZuPDFBookmarksSideMenu::updateItem(QStandardItem* p_item) {
  FPDF_BOOKMARK bookmark = ZuPDFBookmarksItemModel::bookmarkFromItem(p_item);
  if (!bookmark)
    return;
  // onChangeReport already holds the engine lock when it gets here, so the lock has to allow
  // nesting in one thread.
  const ZuEngineLock locker;
  // The old values are kept and put back because updateItem also runs inside loops that have
  // raised the flags themselves. Lowering them here would make the next row of such a loop look
  // like a user edit.
  const bool ignore = m_ignoreItemChanges;
  const bool updating = m_updatingModel;
  // setText would otherwise reach onModelItemChanged as a rename, and setExpanded would reach
  // setBookmarkOpen, which marks the document modified and records an undo step.
  m_ignoreItemChanges = true;
  m_updatingModel = true;
  p_item->setText(ZuPDFBookmarkHelper::title(bookmark));
  p_item->setToolTip(p_item->text());
  if (m_treeView) {
    const QModelIndex index = p_item->index();
    const bool open = FPDFBookmark_IsOpen(bookmark) != 0;
    if (m_treeView->isExpanded(index) != open)
      m_treeView->setExpanded(index, open);
  }
  m_ignoreItemChanges = ignore;
  m_updatingModel = updating;
}

void ZuPDFBookmarksSideMenu::syncItems(const QModelIndex& p_from) {
  m_updatingModel = true;
  m_ignoreItemChanges = true;
  ZuDepthFirstAbstractItemModelIterator it(m_model, p_from.isValid() ? &p_from : nullptr);
  while (it.hasNext())
    updateItem(m_model->itemFromIndex(it.next()));
  // Unlike updateItem, this sets both flags to false instead of restoring them. A caller that
  // needs them raised has to raise them again after syncItems.
  m_updatingModel = false;
  m_ignoreItemChanges = false;
}

void ZuPDFBookmarksSideMenu::refresh() {
  if (FPDF_DOCUMENT document = documentHandle()) {
    const ZuEngineLock locker;
    m_updatingModel = true;
    m_ignoreItemChanges = true;
    // Clearing resets the model: the selection goes, as do all indexes, persistent ones included.
    // Code that wants to find a row again after a refresh must remember the bookmark handle and
    // use indexOfBookmark.
    m_model->clear();
    fillItem(document, nullptr, m_model->invisibleRootItem());
    m_updatingModel = false;
    m_ignoreItemChanges = false;
  }
  // The open states come in a second pass, once all rows exist; fillItem sets only texts and
  // tooltips for the entries below its start.
  syncItems(QModelIndex());
}

// Searches the tree from the top until a row holds the same handle, so the cost grows with the
// outline. A null handle is answered at once with an invalid index, which callers also read as
// "top level" when they look up a parent.
QModelIndex ZuPDFBookmarksSideMenu::indexOfBookmark(FPDF_BOOKMARK p_bookmark) const {
  if (!p_bookmark)
    return QModelIndex();
  ZuDepthFirstAbstractItemModelIterator it(m_model, nullptr);
  while (it.hasNext()) {
    const QModelIndex index = it.next();
    if (m_model->bookmarkFromIndex(index) == p_bookmark)
      return index;
  }
  return QModelIndex();
}

// Gives the row drawn below p_index. Take A, expanded with children A1 and A2, followed by B: A
// leads to A1, and A2 has no next sibling, so the loop climbs to A and finds B. With A collapsed,
// A leads straight to B. The last visible row gives an invalid index.
QModelIndex ZuPDFBookmarksSideMenu::nextVisibleIndex(const QModelIndex& p_index) const {
  if (!p_index.isValid())
    return QModelIndex();
  if (m_treeView->isExpanded(p_index) && m_model->rowCount(p_index) > 0)
    return m_model->index(0, 0, p_index);
  for (QModelIndex index = p_index; index.isValid(); index = index.parent()) {
    const QModelIndex next = index.sibling(index.row() + 1, 0);
    if (next.isValid())
      return next;
  }
  return QModelIndex();
}

// The reverse of nextVisibleIndex. With A expanded over A1 and A2 and followed by B, B steps to A
// and then down to its last visible descendant, A2. A1, in row 0, goes to its parent A, and A
// itself has nothing above, so the result is invalid.
QModelIndex ZuPDFBookmarksSideMenu::previousVisibleIndex(const QModelIndex& p_index) const {
  if (!p_index.isValid())
    return QModelIndex();
  if (p_index.row() > 0) {
    QModelIndex index = p_index.sibling(p_index.row() - 1, 0);
    while (m_treeView->isExpanded(index) && m_model->rowCount(index) > 0)
      index = m_model->index(m_model->rowCount(index) - 1, 0, index);
    return index;
  }
  return p_index.parent();
}

QModelIndexList ZuPDFBookmarksSideMenu::selectedIndexes() const {
  return m_treeView->selectionModel() ? m_treeView->selectionModel()->selectedIndexes()
                                      : QModelIndexList();
}

// Parents come before their children in this list. onActionDeleteTriggered walks it backwards to
// delete children first, and onActionNewTriggered takes its last element as the anchor.
QModelIndexList ZuPDFBookmarksSideMenu::selectedBreadthFirst() const {
  QModelIndexList list;
  QItemSelectionModel* selection = m_treeView->selectionModel();
  if (!selection)
    return list;
  ZuBreadthFirstAbstractItemModelIterator it(m_model, nullptr);
  it.collect(list,
             [selection](const QModelIndex& p_index) { return selection->isSelected(p_index); });
  return list;
}

void ZuPDFBookmarksSideMenu::selectOnly(const QModelIndex& p_index) {
  // An open editor is ended while its row is still the selected one, before selection and current
  // item move away.
  if (ZuTreeView::isEditing(m_treeView))
    ZuTreeView::finishEditing(m_treeView, true);
  m_treeView->selectionModel()->select(p_index, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves the current item, from which keyboard navigation goes on, without touching the
  // selection made in the line above.
  m_treeView->selectionModel()->setCurrentIndex(p_index, QItemSelectionModel::NoUpdate);
  m_treeView->scrollTo(p_index, QAbstractItemView::EnsureVisible);
}

// ---- Loading and navigation ----

void ZuPDFBookmarksSideMenu::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (!isVisible() || m_loaded)
    return;
  // Shown with a document that opens, the outline's rows come after its first page: a long
  // outline would hold the page back.
  ZuPDFDocumentView* view = documentView();
  if (view && !view->isFirstPageShown()) {
    view->runAfterFirstPageShown(this, [this]() {
      // The panel may have been hidden while the page was loading. Then nothing is loaded here,
      // and the next show event tries again, since m_loaded is still false.
      if (isVisible())
        loadIfNeeded();
    });
    return;
  }
  loadIfNeeded();
}

void ZuPDFBookmarksSideMenu::loadIfNeeded() {
  if (m_loaded)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  refresh();
  m_loaded = true;
  QApplication::restoreOverrideCursor();
}

void ZuPDFBookmarksSideMenu::onActionRefreshTriggered() {
  refresh();
}

void ZuPDFBookmarksSideMenu::onViewItemClicked(const QModelIndex& p_index) {
  onViewItemActivated(p_index);
}

void ZuPDFBookmarksSideMenu::onViewItemActivated(const QModelIndex& p_index) {
  ZuPDFDocumentSingleView* single = documentView() ? documentView()->activeSingleView() : nullptr;
  FPDF_DOCUMENT document = documentHandle();
  // An item whose outline entry is gone goes nowhere.
  FPDF_BOOKMARK bookmark = m_model->liveBookmark(p_index, document);
  if (!single || !document || !bookmark)
    return;
  const ZuEngineLock locker;
  const int kind = FPDFBookmark_GetTargetType(bookmark);
  // An action is executed and a plain or named destination is scrolled to; a bookmark with any
  // other kind of target does nothing when clicked.
  if (kind == FPDF_TARGET_ACTION) {
    if (FPDF_ACTION action = FPDFBookmark_GetAction(bookmark))
      single->executeActions(action, ZuPDFActionSource::fromBookmark(bookmark));
  } else if (kind == FPDF_TARGET_DEST || kind == FPDF_TARGET_NAMEDDEST) {
    const ZuPDFDestination destination = ZuPDFBookmarkHelper::destination(document, bookmark);
    if (destination.valid)
      single->goToDestination(destination);
  }
}

void ZuPDFBookmarksSideMenu::updateActions() {
  const QModelIndexList selected = selectedIndexes();
  const bool one = selected.size() == 1;
  m_actionDelete->setEnabled(!selected.isEmpty());
  m_actionRename->setEnabled(one);
  // Needs a single selected bookmark and also a view that has an editor for it.
  m_actionProperties->setEnabled(
      one && ZuSidePanelUtils::hasPropertiesEditor(documentView(), kOutlineProperties));
  // Next and Previous depend on which rows are expanded as well as on the selection: at the last
  // visible row Next is off, at the first row Previous is off.
  m_actionNext->setEnabled(one && nextVisibleIndex(selected.first()).isValid());
  m_actionPrev->setEnabled(one && previousVisibleIndex(selected.first()).isValid());
}

void ZuPDFBookmarksSideMenu::onViewItemSelectionChanged(const QItemSelection&,
                                                        const QItemSelection&) {
  updateActions();
  showProperties(false);
}

void ZuPDFBookmarksSideMenu::showProperties(bool p_activate) {
  ZuPDFDocumentView* view = documentView();
  if (!view)
    return;
  // The page is cleared before m_properties is refilled, so it doesn't show the object while it is
  // half changed. It also means that every return below leaves no page of an earlier selection
  // behind.
  view->showPropertiesSideMenuPage(nullptr, false);
  const QModelIndexList selected = selectedIndexes();
  ZuPDFDocument* document = view->pdfDocument();
  if (selected.size() != 1 || !document || !document->handle())
    return;
  m_properties->setDocument(document->handle());
  m_properties->setPageCount(document->pageCount());
  m_properties->setFormHandle(document->formField() ? document->formField()->formHandle()
                                                    : nullptr);
  FPDF_BOOKMARK bookmark = m_model->liveBookmark(selected.first(), document->handle());
  if (!bookmark)
    return;
  m_properties->setBookmark(bookmark);
  view->showPropertiesSideMenuPage(m_properties, p_activate);
}

void ZuPDFBookmarksSideMenu::onActionEditTriggered() {
  showProperties(true);
}

void ZuPDFBookmarksSideMenu::onActionNextTriggered() {
  const QModelIndexList selected = selectedIndexes();
  if (selected.size() != 1)
    return;
  const QModelIndex target = nextVisibleIndex(selected.first());
  if (!target.isValid())
    return;
  // The selection change refreshes the actions and the properties page; the call after it moves
  // the document to the bookmark's target.
  selectOnly(target);
  onViewItemActivated(target);
}

void ZuPDFBookmarksSideMenu::onActionPrevTriggered() {
  const QModelIndexList selected = selectedIndexes();
  if (selected.size() != 1)
    return;
  const QModelIndex target = previousVisibleIndex(selected.first());
  if (!target.isValid())
    return;
  selectOnly(target);
  onViewItemActivated(target);
}

// ---- Edits ----

void ZuPDFBookmarksSideMenu::createBookmarkFromView() {
  // The rows are loaded first even if the panel was never shown. Otherwise the first show would
  // still have to rebuild the tree, which would drop the new selection and the open rename editor.
  loadIfNeeded();
  onActionNewTriggered();
}

void ZuPDFBookmarksSideMenu::onActionNewTriggered() {
  ZuPDFDocumentSingleView* single = documentView() ? documentView()->activeSingleView() : nullptr;
  FPDF_DOCUMENT document = documentHandle();
  if (!single || !document)
    return;
  const ZuEngineLock locker;
  const ZuPDFDestination destination = single->currentPositionDestination();
  const QModelIndexList selected = selectedBreadthFirst();
  // With several bookmarks selected, the last one in breadth-first order decides the place. The
  // new bookmark becomes its next sibling, not its child.
  const QModelIndex anchor = selected.isEmpty() ? QModelIndex() : selected.last();
  const QString title = tr("Untitled");
  const QByteArray bytes = utf16(title);
  // Without a selection the anchor is invalid, so sibling and parent are both null and the row is
  // appended at the end of the top level.
  FPDF_BOOKMARK sibling = m_model->bookmarkFromIndex(anchor);
  FPDF_BOOKMARK parent = sibling ? FPDFBookmark_GetParent(document, sibling) : nullptr;
  FPDF_BOOKMARK created =
      FPDFBookmark_Create(document, reinterpret_cast<FPDF_WIDESTRING>(bytes.constData()),
                          bytes.size(), parent, sibling, 1);
  if (!created)
    return;
  ZuPDFBookmarkHelper::setDestination(document, created, destination);
  QStandardItem* item = newItem(document, created);
  m_ignoreItemChanges = true;
  if (anchor.isValid()) {
    // A top-level row has an invalid parent index, for which itemFromIndex has no item to give;
    // the invisible root takes its place.
    QStandardItem* parentItem = anchor.parent().isValid() ? m_model->itemFromIndex(anchor.parent())
                                                          : m_model->invisibleRootItem();
    parentItem->insertRow(anchor.row() + 1, item);
  } else {
    m_model->invisibleRootItem()->appendRow(item);
  }
  m_ignoreItemChanges = false;
  selectOnly(item->index());
  syncItems(item->index());
  m_treeView->scrollTo(item->index(), QAbstractItemView::EnsureVisible);
  markModified();
  if (ZuSidePanelUtils::isUndoRecordingEnabled()) {
    const int id = recordId(created);
    const int parentId = recordId(parent);
    const int siblingId = recordId(sibling);
    // The step is recorded only when all three ids are usable. No parent or no sibling is fine, a
    // failed id is not.
    if (id >= 0 && (parentId >= 0 || parentId == kNoBookmark) &&
        (siblingId >= 0 || siblingId == kNoBookmark))
      push(documentView(),
           new ZuPDFBookmarkCreateUndoRedoCmd(id, parentId, siblingId, title, destination));
  }
  // Comes after the push on purpose: onModelItemChanged looks for the create command at the end of
  // the history and puts the first typed title into it, so creating and naming are undone
  // together.
  onActionRenameTriggered();
}

void ZuPDFBookmarksSideMenu::onActionDeleteTriggered() {
  FPDF_DOCUMENT document = documentHandle();
  if (!documentView() || !documentView()->activeSingleView() || !document)
    return;
  const ZuEngineLock locker;
  std::unique_ptr<ZuPDFBookmarkDeleteUndoRedoCmd> command;
  if (ZuSidePanelUtils::isUndoRecordingEnabled())
    command = std::make_unique<ZuPDFBookmarkDeleteUndoRedoCmd>();
  const QModelIndexList selected = selectedBreadthFirst();
  if (selected.isEmpty())
    return;
  // Every removed row shifts the plain indexes behind it; persistent indexes follow the shift.
  QList<QPersistentModelIndex> indexes;
  for (const QModelIndex& index : selected)
    indexes.append(index);
  bool changed = false;
  // Going backwards through the breadth-first list handles children before their parents and lower
  // siblings before upper ones. With P and its child C selected, C goes first, while P is still
  // there to be recorded as its parent. The other way round, removing P's row would take C's row
  // along and leave its index invalid.
  for (int i = indexes.size() - 1; i >= 0; --i) {
    const QModelIndex index = indexes.at(i);
    // An item whose outline entry is gone deletes nothing; its row goes.
    FPDF_BOOKMARK bookmark = m_model->liveBookmark(index, document);
    if (!bookmark) {
      m_model->removeRow(index.row(), index.parent());
      continue;
    }
    bool removed = false;
    if (command) {
      FPDF_BOOKMARK parent = m_model->liveBookmark(index.parent(), document);
      FPDF_BOOKMARK previous =
          index.row() > 0 ? m_model->liveBookmark(index.sibling(index.row() - 1, 0), document)
                          : nullptr;
      const int id = recordId(bookmark);
      const int parentId = recordId(parent);
      const int previousId = recordId(previous);
      // While undo is recorded, a bookmark whose own id or neighbours can't be named is left in
      // place, both in the outline and in the tree, because its removal could not be recorded.
      if (id < 0 || (parentId < 0 && parentId != kNoBookmark) ||
          (previousId < 0 && previousId != kNoBookmark))
        continue;
      FPDF_REMOVEDOBJECT record = nullptr;
      if (FPDFBookmark_DeleteRestorable(document, bookmark, &record)) {
        command->addEntry(id, parentId, previousId, record);
        removed = true;
      }
    } else {
      removed = FPDFBookmark_Delete(document, bookmark) != 0;
    }
    if (removed) {
      m_model->removeRow(index.row(), index.parent());
      changed = true;
    }
  }
  if (changed)
    markModified();
  // The command is pushed only if it has entries; otherwise the unique_ptr deletes it and no empty
  // undo step appears.
  if (command && command->entryCount() > 0)
    push(documentView(), command.release());
  updateActions();
}

void ZuPDFBookmarksSideMenu::onActionRenameTriggered() {
  const QModelIndexList selected = selectedIndexes();
  // Only opens the editor. The new title arrives later through itemChanged in onModelItemChanged.
  if (selected.size() == 1)
    m_treeView->edit(selected.first());
}

void ZuPDFBookmarksSideMenu::onModelItemChanged(QStandardItem* p_item) {
  if (m_ignoreItemChanges || !p_item)
    return;
  FPDF_DOCUMENT document = documentHandle();
  FPDF_BOOKMARK bookmark = m_model->liveBookmark(p_item->index(), document);
  if (!document || !bookmark)
    return;
  const ZuEngineLock locker;
  const QString oldTitle = ZuPDFBookmarkHelper::title(bookmark);
  const QString newTitle = p_item->text();
  // itemChanged also fires when other data of an item changes, such as its icon or tooltip.
  // Comparing the titles lets only a real rename pass.
  if (oldTitle == newTitle)
    return;
  // setText and setToolTip emit itemChanged again, which would call this handler from within
  // itself.
  m_ignoreItemChanges = true;
  // An empty title isn't accepted: the row gets the old text back, and neither the document nor
  // the history changes.
  if (newTitle.isEmpty()) {
    p_item->setText(oldTitle);
    p_item->setToolTip(oldTitle);
    m_ignoreItemChanges = false;
    return;
  }
  ZuPDFBookmarkHelper::setTitle(bookmark, newTitle);
  p_item->setToolTip(newTitle);
  m_ignoreItemChanges = false;
  markModified();
  if (!ZuSidePanelUtils::isUndoRecordingEnabled())
    return;
  const int id = recordId(bookmark);
  if (id < 0)
    return;
  auto* create = lastEntryCommand<ZuPDFBookmarkCreateUndoRedoCmd>(documentView());
  // The title goes into the create command only if that command is the last one applied, concerns
  // this bookmark and setTitleOnce accepts the text. Any other rename becomes a step of its own.
  if (create && create->id() == id && create->setTitleOnce(newTitle))
    return;
  push(documentView(), new ZuPDFBookmarkTitleChangeUndoRedoCmd(id, oldTitle, newTitle));
}

void ZuPDFBookmarksSideMenu::onViewItemExpanded(const QModelIndex& p_index) {
  if (!m_updatingModel && p_index.isValid())
    if (FPDF_BOOKMARK bookmark = m_model->bookmarkFromIndex(p_index))
      setBookmarkOpen(bookmark, true);
}

void ZuPDFBookmarksSideMenu::onViewItemCollapsed(const QModelIndex& p_index) {
  if (!m_updatingModel && p_index.isValid())
    if (FPDF_BOOKMARK bookmark = m_model->bookmarkFromIndex(p_index))
      setBookmarkOpen(bookmark, false);
}

void ZuPDFBookmarksSideMenu::setBookmarkOpen(FPDF_BOOKMARK p_bookmark, bool p_open) {
  FPDF_DOCUMENT document = documentHandle();
  if (!document)
    return;
  const ZuEngineLock locker;
  const bool old = FPDFBookmark_IsOpen(p_bookmark) != 0;
  // Nothing is written when the state is already right or the entry has no children, so such a
  // signal neither marks the document modified nor adds an undo step.
  if (old == p_open || !FPDFBookmark_GetFirstChild(document, p_bookmark))
    return;
  FPDFBookmark_SetOpen(document, p_bookmark, p_open ? 1 : 0);
  markModified();
  if (!ZuSidePanelUtils::isUndoRecordingEnabled())
    return;
  const int id = recordId(p_bookmark);
  if (id < 0)
    return;
  // During Fold all and Unfold all the first change pushes a command and the later ones are added
  // to it. Collapsing three open bookmarks thus gives one push, two addChange calls and a single
  // undo step.
  if (m_foldAllRunning && !m_foldAllNeedsNewCmd)
    if (auto* command = lastEntryCommand<ZuPDFBookmarkOpenCloseUndoRedoCmd>(documentView())) {
      command->addChange(id, old, p_open);
      return;
    }
  m_foldAllNeedsNewCmd = false;
  auto* command = new ZuPDFBookmarkOpenCloseUndoRedoCmd;
  command->addChange(id, old, p_open);
  push(documentView(), command);
}

void ZuPDFBookmarksSideMenu::onActionFoldAllTriggered() {
  m_foldAllRunning = true;
  // Makes the first change start a new command. Without it, a Fold all right after another open or
  // close step would be added to that earlier step, and one undo would revert both.
  m_foldAllNeedsNewCmd = true;
  m_treeView->collapseAll();
  m_foldAllRunning = false;
}

void ZuPDFBookmarksSideMenu::onActionUnfoldAllTriggered() {
  m_foldAllRunning = true;
  m_foldAllNeedsNewCmd = true;
  m_treeView->expandAll();
  m_foldAllRunning = false;
}

// ---- Drag and drop ----

void ZuPDFBookmarksSideMenu::onModelPreDropMimeData(const QMimeData*,
                                                    Qt::DropAction p_action,
                                                    int p_row,
                                                    int,
                                                    QModelIndex p_parent) {
  // The outline is changed only for a move; the other drop actions leave it as it is, and the
  // refresh after the drop brings the rows back in line with it.
  if (p_action == Qt::MoveAction)
    moveSelectionTo(p_row, p_parent);
}

void ZuPDFBookmarksSideMenu::moveSelectionTo(int p_row, const QModelIndex& p_parent) {
  FPDF_DOCUMENT document = documentHandle();
  QItemSelectionModel* selection = m_treeView->selectionModel();
  if (!selection || !document || !documentView()->activeSingleView())
    return;
  const ZuEngineLock locker;
  const bool recordUndo = ZuSidePanelUtils::isUndoRecordingEnabled();
  QModelIndexList moved;
  ZuDepthFirstAbstractItemModelIterator it(m_model, nullptr);
  it.collect(moved,
             [selection](const QModelIndex& p_index) { return selection->isSelected(p_index); });
  // Drops every bookmark that has a selected ancestor, since it travels with that ancestor: P, its
  // child C and Q become P and Q. The ancestor stands earlier in the depth-first list and the loop
  // runs from the end, so it is still there to be found. Removing from the end also keeps the
  // remaining positions right.
  for (int i = moved.size() - 1; i >= 0; --i) {
    for (QModelIndex up = moved.at(i).parent(); up.isValid(); up = up.parent())
      if (moved.contains(up)) {
        moved.removeAt(i);
        break;
      }
  }
  if (moved.isEmpty())
    return;
  struct Moved {
    FPDF_BOOKMARK bookmark;
    FPDF_BOOKMARK oldParent;
    FPDF_BOOKMARK oldNeighbour;
    bool neighbourIsPrevious;
  };
  QList<Moved> list;
  QSet<FPDF_BOOKMARK> movedSet;
  for (const QModelIndex& index : moved) {
    Moved entry{m_model->bookmarkFromIndex(index), m_model->bookmarkFromIndex(index.parent()),
                nullptr, true};
    // Notes where the entry stood, for undo. Among rows X, Y, Z, Y records X as its previous
    // neighbour, while X, having none, records Y as its next one. An only child records a null
    // neighbour.
    if (index.row() > 0) {
      entry.oldNeighbour = m_model->bookmarkFromIndex(index.sibling(index.row() - 1, 0));
    } else {
      entry.neighbourIsPrevious = false;
      entry.oldNeighbour = m_model->bookmarkFromIndex(index.sibling(index.row() + 1, 0));
    }
    list.append(entry);
    movedSet.insert(entry.bookmark);
  }
  FPDF_BOOKMARK newParent = m_model->bookmarkFromIndex(p_parent);
  FPDF_BOOKMARK reference = nullptr;
  bool insertAfter = true;
  // Qt passes row -1 for a drop directly on an item, and a drop below the last child gives a row
  // past the end. Both leave atRow invalid and the reference null, with only the parent set.
  const QModelIndex atRow = p_row >= 0 ? m_model->index(p_row, 0, p_parent) : QModelIndex();
  if (atRow.isValid()) {
    FPDF_BOOKMARK rowBookmark = m_model->bookmarkFromIndex(atRow);
    // A moved bookmark can't serve as the reference, because it leaves its place itself.
    if (!movedSet.contains(rowBookmark)) {
      reference = rowBookmark;
      insertAfter = false;
    } else {
      // Dropped on its own place: beside the nearest item above that stays, else before the
      // nearest one below.
      for (int r = p_row - 1; r >= 0 && !reference; --r) {
        FPDF_BOOKMARK above = m_model->bookmarkFromIndex(m_model->index(r, 0, p_parent));
        if (!movedSet.contains(above)) {
          reference = above;
          insertAfter = true;
        }
      }
      for (int r = p_row + 1; r < m_model->rowCount(p_parent) && !reference; ++r) {
        FPDF_BOOKMARK below = m_model->bookmarkFromIndex(m_model->index(r, 0, p_parent));
        if (!movedSet.contains(below)) {
          reference = below;
          insertAfter = false;
        }
      }
    }
  }
  // Remembered for onViewPostDropEvent, which scrolls to this bookmark after the refresh has made
  // every index of the old tree useless.
  m_droppedBookmark = list.first().bookmark;
  std::unique_ptr<ZuPDFBookmarkMoveUndoRedoCmd> command;
  // The command takes reference and insertAfter as they stand now; the loop below changes both as
  // it goes.
  if (recordUndo) {
    const int parentId = recordId(newParent);
    const int referenceId = recordId(reference);
    if ((parentId >= 0 || parentId == kNoBookmark) &&
        (referenceId >= 0 || referenceId == kNoBookmark))
      command = std::make_unique<ZuPDFBookmarkMoveUndoRedoCmd>(parentId, referenceId, insertAfter);
  }
  for (const Moved& entry : list) {
    int ids[3] = {0, 0, 0};
    if (command) {
      ids[0] = recordId(entry.bookmark);
      ids[1] = recordId(entry.oldParent);
      ids[2] = recordId(entry.oldNeighbour);
      // As with deletion, an entry that can't be named for undo isn't moved while a command is
      // being recorded.
      if (ids[0] < 0 || (ids[1] < 0 && ids[1] != kNoBookmark) ||
          (ids[2] < 0 && ids[2] != kNoBookmark))
        continue;
    }
    if (!FPDFBookmark_Move(document, entry.bookmark, newParent, reference, insertAfter ? 1 : 0))
      continue;
    if (command)
      command->addMove(ids[0], ids[1], ids[2], entry.neighbourIsPrevious);
    // Each later bookmark goes right after the one just moved, which keeps their order: P and Q
    // dropped before X end as P, Q, X. An entry that fails to move is skipped and doesn't become
    // the reference.
    reference = entry.bookmark;
    insertAfter = true;
  }
  markModified();
  if (command && command->moveCount() > 0)
    push(documentView(), command.release());
}

void ZuPDFBookmarksSideMenu::onViewPostDropEvent(QDropEvent*) {
  // The drop itself has shuffled copied rows in the model, while the outline was changed by
  // moveSelectionTo. Rebuilding from the outline makes it decide what is shown, also when a move
  // was refused.
  refresh();
  if (m_droppedBookmark) {
    const QModelIndex index = indexOfBookmark(m_droppedBookmark);
    if (index.isValid())
      m_treeView->scrollTo(index, QAbstractItemView::EnsureVisible);
    m_droppedBookmark = nullptr;
  }
}

// ---- Change reports ----

void ZuPDFBookmarksSideMenu::onChangeReport(const ZuChangeReport* p_report) {
  if (!p_report || !p_report->hasCategory(ZuReportCategoryBookmark))
    return;
  // The handlers of this panel update the rows themselves, so a report of its own change would
  // only repeat the work.
  if (p_report->origin().kind == ZuChangeReportOrigin::SideMenu &&
      p_report->origin().id == sideMenuId())
    return;
  QList<ZuFPDFBookmarkReportEntity*> entities;
  for (ZuReportEntity* entity : p_report->entities())
    if (auto* bookmark = dynamic_cast<ZuFPDFBookmarkReportEntity*>(entity))
      entities.append(bookmark);
  switch (p_report->kind()) {
    case ZuReportChangeNew: {
      m_updatingModel = true;
      m_ignoreItemChanges = true;
      FPDF_DOCUMENT document = documentHandle();
      for (ZuFPDFBookmarkReportEntity* entity : entities) {
        // A bookmark that already has a row is passed over, so a repeated report doesn't create a
        // second one.
        if (!entity->bookmark() || indexOfBookmark(entity->bookmark()).isValid())
          continue;
        // The item goes where the outline has it now: under its parent, at its place among
        // the parent's children.
        const ZuEngineLock locker;
        FPDF_BOOKMARK parent =
            document ? FPDFBookmark_GetParent(document, entity->bookmark()) : nullptr;
        const QModelIndex parentIndex = indexOfBookmark(parent);
        // The parent exists in the outline but has no row. Without this test the item would land
        // at the top level, because an invalid index also stands for the root.
        if (parent && !parentIndex.isValid())
          continue;
        QStandardItem* parentItem = parentIndex.isValid() ? m_model->itemFromIndex(parentIndex)
                                                          : m_model->invisibleRootItem();
        int row = 0;
        QSet<FPDF_BOOKMARK> seen;
        // Counts the siblings before the new entry: among X, Y, N, Z the row for N is 2. The seen
        // set ends the count if the sibling links run in a circle.
        for (FPDF_BOOKMARK child = FPDFBookmark_GetFirstChild(document, parent);
             child && child != entity->bookmark() && !seen.contains(child);
             child = FPDFBookmark_GetNextSibling(document, child)) {
          seen.insert(child);
          ++row;
        }
        QStandardItem* item = newItem(document, entity->bookmark());
        // The tree can hold fewer rows than the outline has siblings, for instance while several
        // new entries of one report are still being added, so the row is capped at the end.
        parentItem->insertRow(qMin(row, parentItem->rowCount()), item);
        // A restored item brings its subtree along.
        if (document)
          fillItem(document, entity->bookmark(), item);
        updateItem(item);
      }
      m_updatingModel = false;
      m_ignoreItemChanges = false;
      break;
    }
    case ZuReportChangeChanged: {
      auto* infos = dynamic_cast<ZuBookmarkReportExtraInfos*>(p_report->extraInfos());
      if (!infos)
        break;
      const ZuBookmarkChanges changes = infos->changes();
      if (changes &
          (ZuBookmarkChange::OpenState | ZuBookmarkChange::Title | ZuBookmarkChange::Style))
        for (ZuFPDFBookmarkReportEntity* entity : entities) {
          const QModelIndex index = indexOfBookmark(entity->bookmark());
          if (!index.isValid())
            continue;
          updateItem(m_model->itemFromIndex(index));
          if (changes.testFlag(ZuBookmarkChange::Style) ||
              changes.testFlag(ZuBookmarkChange::Color))
            m_treeView->update(index);
        }
      break;
    }
    case ZuReportChangeSelection: {
      QItemSelectionModel* selection = m_treeView->selectionModel();
      if (!selection)
        break;
      // The changes made here run onViewItemSelectionChanged like a click on a row would, so the
      // actions and the properties page follow. The document view isn't moved.
      selection->clearSelection();
      for (ZuFPDFBookmarkReportEntity* entity : entities) {
        const QModelIndex index = indexOfBookmark(entity->bookmark());
        if (index.isValid())
          selection->select(index, QItemSelectionModel::Select);
      }
      break;
    }
    case ZuReportChangeDeleted:
      for (ZuFPDFBookmarkReportEntity* entity : entities) {
        // Looked up anew for each entity, because every removal shifts rows and takes the subtree
        // along; a child whose parent went first is no longer found and is skipped. The search
        // goes by the handle the row holds, without resolving it in the outline.
        const QModelIndex index = indexOfBookmark(entity->bookmark());
        if (index.isValid())
          m_model->removeRow(index.row(), index.parent());
      }
      break;
    case ZuReportChangeMoved:
      // Rebuilds the whole tree instead of moving single rows, at the price of the current
      // selection.
      if (!entities.isEmpty())
        refresh();
      break;
    default:
      break;
  }
  // Needed even where the selection looks untouched: added or removed rows change what Next and
  // Previous can reach, and a model reset clears the selection without emitting selectionChanged.
  updateActions();
}
