/*
 * Shows a list of pinned commands above a grid of tool tiles, and keeps the list in step with one
 * setting. The vertical layout m_list is the single record of what is pinned and in which order:
 * loading fills it, while adding, deleting and swapping change it and then write it back through
 * saveQuickPinFunctionsToSettings. Each row wraps a fresh action with the command id of a pinnable
 * action in the root command manager, and reports drags and delete clicks to the panel by signal.
 * The chooser dialog works the same way, handing its picks over by signal. Constructing the panel
 * builds the tiles but pins nothing; loadQuickPinFunctionsFromSettings has to be called for that.
 */
#include "panels/zupdfquickaccesssidemenu.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "mainwindow/zumainwidget.h"
#include "panels/zucachedshadoweffect.h"
#include "services/zuguiutils.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zunavigationitems.h"
#include "widgets/ribbonitems/zuopacityitems.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/window/zucustomtitlebarwindow.h"

// A row of the function list holds the command action it offers.
Q_DECLARE_METATYPE(const ZuCommandAction*)

namespace {

// Height in pixels of one pinned row. The row's button is fixed to it and the scroll area
// multiplies it by the number of rows, so both must use this same constant or the list shows a gap
// or cuts a row off.
constexpr int kEntryHeight = 28;
// The value under this key is a list of decimal command ids joined by ";", and the list order is
// the order of the rows.
const QString kSettingKey = QStringLiteral("quick_access/cmd_ids");
// An id of no command, pinned out of the box since the first lists were stored; the panel
// passes over it as over every id without a command.
constexpr int kNoCommandId = 206000;

// One tool in a tile's menu. The strings are plain literals: title and description are marked for
// translation in the table and pass through tr() when the tiles are built, so the context in the
// table must stay the class name ZuPDFQuickAccessSideMenu. A null shortcut means the tooltip shows
// no key.
struct TileEntry {
  int id;
  const char* title;
  const char* icon;
  const char* shortcut;
  const char* description;
};

// The value entries below a tile's tools.
enum ValueEntry { ColorEntry = 1, OpacityEntry = 2, StrokeWidthEntry = 4 };

// One tile of the grid, with the caption it starts with and the tools of its menu.
struct Tile {
  const char* title;
  // Must not be empty, because buildTiles reads the first entry without a check.
  QList<TileEntry> entries;
  // Sum of ValueEntry bits. Pen has 1 + 2 + 4 = 7 and gets all three value entries, Rubber has 4
  // and gets the stroke width alone, and 0 leaves out the separator too.
  int values = 0;
  // What a chosen entry hands to the tile: the markup plus popup tile keeps its caption.
  int propagation = ZuCommandAction::PropagateText | ZuCommandAction::PropagateIcon |
                    ZuCommandAction::PropagateCommandId | ZuCommandAction::PropagateToolTip |
                    ZuCommandAction::PropagateCheckAndTrigger;
};

// The tool tiles, each with the tools of its menu; the first entry is the tile's default.
const QList<Tile>& tileTable() {
  // Built once, on the first call. The order of the tiles here decides their place in the grid,
  // and the order of the entries decides the order in the menu.
  static const QList<Tile> s_tiles = {
      {QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Hand"),
       {{ZuCommandIds::activateTool(ZuPDFToolId::Hand),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Hand"), ":img/menu/tool_hand.svg", "Alt+1",
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu",
                           "Click and drag with left mouse button to move the view.\nAlso interact "
                           "with comments or links.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::HandEditor),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Hand (Editor)"),
         ":img/menu/tool_hand_editor.svg", "Alt+2",
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu",
                           "Beside the functionality of the normal hand tool you can additionally "
                           "edit contents like "
                           "text boxes, images, forms fields etc.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::TextSelect),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Select text"),
         ":img/menu/tool_text_select.svg", "Alt+3",
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu",
                           "Normal or box select text and control the text cursor.")}}},
      {QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Blacken text"),
       {{ZuCommandIds::activateTool(ZuPDFToolId::BlackenText),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Blacken text"),
         ":img/menu/blackening_text.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu",
                           "Select text to blacken it. Text contents get permanently removed.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::TextBox),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Create text area"),
         ":img/menu/edit_text_edit.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Create a rectangular text area.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::ReconstructText),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Reconstruct text"),
         ":img/menu/edit_text_reconstruct.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu",
                           "Select text to reconstruct an editable text area.")}}},
      {QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Highlight"),
       {{ZuCommandIds::activateTool(ZuPDFToolId::Highlight),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Highlight"),
         ":img/menu/comment_text_highlight.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Highlight text by selecting it.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::Underline),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Underline"),
         ":img/menu/comment_text_underline.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Underline text by selecting it.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::StrikeOut),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Strike out"),
         ":img/menu/comment_text_strike_out.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Strike out text by selecting it.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::Squiggly),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Zig-zag u."),
         ":img/menu/comment_text_squiggly.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Zig-zag underline text by selecting it.")}},
       ColorEntry | OpacityEntry},
      {QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "+ Comment"),
       {{ZuCommandIds::activateTool(ZuPDFToolId::HighlightAndComment),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Highlight + comment"),
         ":img/menu/comment_text_highlight_popup.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu",
                           "Highlight text by selecting it and additionally write a comment.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::StrikeOutAndComment),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Strike out + comment"),
         ":img/menu/comment_text_strike_out_popup.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu",
                           "Strike out text by selecting it and additionally write a comment.")},
        {ZuCommandIds::activateTool(ZuPDFToolId::TextNote),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Create note"),
         ":img/menu/comment_text_note.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Create a sticky text note.")}},
       ColorEntry | OpacityEntry,
       ZuCommandAction::PropagateIcon | ZuCommandAction::PropagateCommandId |
           ZuCommandAction::PropagateToolTip | ZuCommandAction::PropagateCheckAndTrigger},
      {QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Pen"),
       {{ZuCommandIds::activateTool(ZuPDFToolId::InkPen),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Pen"), ":img/menu/comment_ink_pen.svg",
         nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Create all kinds of freehand drawings.")}},
       ColorEntry | OpacityEntry | StrokeWidthEntry},
      {QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Rubber"),
       {{ZuCommandIds::activateTool(ZuPDFToolId::InkRubber),
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Rubber"),
         ":img/menu/comment_ink_rubber.svg", nullptr,
         QT_TRANSLATE_NOOP("ZuPDFQuickAccessSideMenu", "Remove freehand drawings.")}},
       StrokeWidthEntry},
  };
  return s_tiles;
}

// The shadow is blurred once per outline and kept: a tile repaints on every hover and press.
void addDropShadow(QWidget* p_widget) {
  // The widget takes ownership of the effect, and a widget holds one effect at a time, so a later
  // setGraphicsEffect on the same widget would delete this shadow.
  p_widget->setGraphicsEffect(
      new ZuCachedShadowEffect(p_widget, 6, QPointF(1, 1), QColor(0, 0, 0, 64)));
}

// The chooser both sorts by this name and shows it, so the rows appear in the order of the text
// the user reads.
QString displayedName(const ZuCommandAction* p_action) {
  return p_action->hasQuickPinName() ? p_action->quickPinName() : p_action->text();
}

}  // namespace

// ---- ZuPDFQuickPinFunctionEntry ----

ZuPDFQuickPinFunctionEntry::ZuPDFQuickPinFunctionEntry(QWidget* p_parent, QAction* p_action)
    : QWidget(p_parent), m_action(p_action) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  m_mainButton = new QToolButton(this);
  m_mainButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_mainButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // As the default action it supplies the button's text, icon and enabled state, and a click on
  // the button triggers it.
  m_mainButton->setDefaultAction(p_action);
  m_mainButton->setIconSize(QSize(24, 24));
  m_mainButton->setAutoRaise(true);
  m_mainButton->setFixedHeight(kEntryHeight);
  m_mainButton->installEventFilter(this);
  // Ties the action's life to the row: deleting the entry deletes the button and with it the
  // action. The caller must therefore pass an action that nothing else owns.
  p_action->setParent(m_mainButton);
  row->addWidget(m_mainButton);
  // A child of the main button and not its sibling. Moving the cursor from a widget onto its own
  // child sends the parent no Leave event, so the delete button stays visible while the cursor is
  // on it.
  m_deleteButton = new QToolButton(m_mainButton);
  m_deleteButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Two pixmaps in one icon give the hover look: an auto-raised tool button draws the Active one
  // while the cursor is over it and the Normal one otherwise.
  QIcon icon;
  icon.addPixmap(
      ZuWidgetServices::loadIcon(QStringLiteral(":img/quick/entry_delete.svg")).pixmap(24, 24),
      QIcon::Normal);
  icon.addPixmap(ZuWidgetServices::loadIcon(QStringLiteral(":img/quick/entry_delete_hovered.svg"))
                     .pixmap(24, 24),
                 QIcon::Active);
  m_deleteButton->setIcon(icon);
  m_deleteButton->setIconSize(QSize(24, 24));
  m_deleteButton->setAutoRaise(true);
  m_deleteButton->setFixedSize(28, 28);
  m_deleteButton->hide();
  m_deleteButton->setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/quick/entry_toolbutton.qss")));
  // Both buttons report to the same eventFilter, which tells them apart by the watched object.
  m_deleteButton->installEventFilter(this);
  // This layout sits inside the main button, and its stretch pushes the delete button to the right
  // edge, on top of the command's own button.
  auto* inner = new QHBoxLayout(m_mainButton);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(0);
  inner->addStretch(1);
  inner->addWidget(m_deleteButton);
}

// Handles hover, drag and delete for the row. A drag is a left press followed by moves that reach
// another row: each such move asks the panel to swap the two rows at once, so the list reorders
// while the button is still held.
bool ZuPDFQuickPinFunctionEntry::eventFilter(QObject* p_watched, QEvent* p_event) {
  // The cast happens before the event type is known, so the pointer may only be read where the
  // type has been found to be a mouse event, as in the cases below and after the type test in the
  // last branch.
  const auto* mouse = static_cast<QMouseEvent*>(p_event);
  if (p_watched == m_mainButton) {
    switch (p_event->type()) {
      case QEvent::Enter:
        m_deleteButton->show();
        break;
      case QEvent::Leave:
        m_deleteButton->hide();
        break;
      case QEvent::MouseButtonPress:
        // A press alone is not yet a drag. m_dragging is cleared here, and turns true only when a
        // move first reaches another row.
        if (mouse->button() == Qt::LeftButton && !m_pressed) {
          m_pressed = true;
          m_dragging = false;
        }
        break;
      case QEvent::MouseMove:
        // While the button is held, Qt keeps sending the moves to the widget that was pressed,
        // even when the cursor is over another row. The row under the cursor therefore has to be
        // looked up from the global position.
        if ((mouse->buttons() & Qt::LeftButton) && m_pressed && parentWidget()) {
          QWidget* under = QApplication::widgetAt(QCursor::pos());
          // The rows are siblings under the panel's content widget. The widget under the cursor
          // counts as a row's target when its parent is that row, which is true of the row's main
          // button but not of the delete button nested inside it.
          for (QObject* child : parentWidget()->children()) {
            auto* other = qobject_cast<ZuPDFQuickPinFunctionEntry*>(child);
            if (!other || other == this || !under || under->parentWidget() != other)
              continue;
            // Runs once per drag, at the first swap, so later swaps of the same drag neither
            // overwrite the saved state nor push a second cursor. Disabling the button also drops
            // its pressed look, so letting go after a drag does not run the command.
            if (!m_dragging) {
              m_savedEnabled = m_action->isEnabled();
              m_mainButton->setEnabled(false);
              QApplication::setOverrideCursor(Qt::DragMoveCursor);
            }
            m_dragging = true;
            // The row under the cursor goes first and the dragged row second. The loop then stops,
            // so one move event causes one swap at most.
            emit sSwapEntriesRequest(other, this);
            break;
          }
        }
        break;
      case QEvent::MouseButtonRelease:
        if (mouse->button() == Qt::LeftButton && m_pressed) {
          m_mainButton->setEnabled(
              m_savedEnabled || !m_dragging ? m_action->isEnabled() || m_savedEnabled : false);
          m_pressed = false;
          // Undoes what the start of the drag did. Override cursors form a stack, so the single
          // push at the first swap needs exactly this one restore.
          if (m_dragging) {
            m_mainButton->setEnabled(m_savedEnabled);
            QApplication::restoreOverrideCursor();
          }
        }
        break;
      default:
        break;
    }
  } else if (p_watched == m_deleteButton && p_event->type() == QEvent::MouseButtonRelease &&
             mouse->button() == Qt::LeftButton) {
    // The panel's slot may ask the user and then drop this row while this call is still running,
    // so the row has to outlive it. That is why the panel removes rows with deleteLater.
    emit sDeleteRequest(this);
  }
  // Nothing is swallowed: the buttons still get their events after the filter has looked at them,
  // and ordinary clicks run the command as usual.
  return false;
}

// ---- ZuPDFQuickPinFunctionScrollArea ----

QSize ZuPDFQuickPinFunctionScrollArea::sizeHint() const {
  // The wanted height is that of all rows, so five pinned commands ask for 5 * 28 = 140 pixels.
  // The number comes from the content's layout, so whoever adds or removes a row must call
  // updateGeometry for the new height to take effect.
  QSize size = QScrollArea::minimumSizeHint();
  const int count = widget() && widget()->layout() ? widget()->layout()->count() : 0;
  size.setHeight(kEntryHeight * count);
  return size;
}

QSize ZuPDFQuickPinFunctionScrollArea::minimumSizeHint() const {
  QSize size = QScrollArea::minimumSizeHint();
  const int count = widget() && widget()->layout() ? widget()->layout()->count() : 0;
  // One row is the least height when there are pins, and the rest is reached by scrolling. With no
  // pins the area shrinks to nothing and leaves no gap above the "Pin function" button.
  size.setHeight(count == 0 ? 0 : kEntryHeight);
  return size;
}

// ---- ZuPDFQuickPinFunctionChooseWidget ----

ZuPDFQuickPinFunctionChooseWidget::ZuPDFQuickPinFunctionChooseWidget(
    QWidget* p_parent,
    ZuCommandManager* p_rootManager)
    : QWidget(p_parent), m_root(p_rootManager) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(5);
  m_tree = new QTreeWidget(this);
  // Several functions can be picked at once with Ctrl or Shift; the result is always passed on as
  // a list.
  m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_tree->setHeaderHidden(true);
  m_tree->setFixedSize(350, 400);
  m_tree->setIconSize(QSize(16, 16));
  connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
          &ZuPDFQuickPinFunctionChooseWidget::onQuickPinFunctionListItemSelectionChanged);
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
          &ZuPDFQuickPinFunctionChooseWidget::onQuickPinFunctionListItemDoubleClicked);
  layout->addWidget(m_tree);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  auto* expand = new QPushButton(this);
  expand->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/unfold_all.svg")));
  expand->setIconSize(QSize(16, 16));
  expand->setToolTip(tr("Expand all"));
  auto* collapse = new QPushButton(this);
  collapse->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/fold_all.svg")));
  collapse->setIconSize(QSize(16, 16));
  collapse->setToolTip(tr("Collapse all"));
  m_selectButton = new QPushButton(tr("Select"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  connect(expand, &QPushButton::clicked, this,
          &ZuPDFQuickPinFunctionChooseWidget::onExpandAllButtonClicked);
  connect(collapse, &QPushButton::clicked, this,
          &ZuPDFQuickPinFunctionChooseWidget::onCollapseAllButtonClicked);
  connect(m_selectButton, &QPushButton::clicked, this,
          &ZuPDFQuickPinFunctionChooseWidget::onSelectButtonClicked);
  connect(cancel, &QPushButton::clicked, this,
          &ZuPDFQuickPinFunctionChooseWidget::onCancelButtonClicked);
  row->addWidget(expand);
  row->addWidget(collapse);
  row->addStretch(1);
  row->addWidget(m_selectButton);
  row->addWidget(cancel);
  layout->addLayout(row);
  // Has to come last, because fillTree uses both the tree and the Select button.
  fillTree();
}

// Rebuilds the tree from the root manager's actions, grouped by their location text. Without a
// manager the tree stays empty and Select stays disabled.
void ZuPDFQuickPinFunctionChooseWidget::fillTree() {
  m_selectButton->setEnabled(false);
  m_tree->clear();
  if (!m_root)
    return;
  // Several actions can share a command id, such as a button and a menu item for the same tool.
  // The first pinnable one in the manager's order represents the command, and the others are
  // passed over.
  QSet<int> taken;
  // QMap keeps its keys sorted, so the categories come out in order of their text with no separate
  // sort.
  QMap<QString, QList<const ZuCommandAction*>> groups;
  for (const ZuCommandAction* action : m_root->actions()) {
    if (!action->isQuickPinnable() || taken.contains(action->commandId()))
      continue;
    taken.insert(action->commandId());
    groups[action->quickPinLocationText()].append(action);
  }
  const QIcon categoryIcon = ZuWidgetServices::loadIcon(QStringLiteral(":img/quick/category.svg"));
  for (auto it = groups.begin(); it != groups.end(); ++it) {
    auto* category = new QTreeWidgetItem(m_tree, {it.key()});
    category->setIcon(0, categoryIcon);
    // A category stands for no command, so it can be folded but not picked.
    category->setFlags(category->flags() & ~Qt::ItemIsSelectable);
    QList<const ZuCommandAction*> actions = it.value();
    // Names are compared by character code, so "Zoom" sorts before "about". Being stable, the sort
    // leaves equal names in the order in which the manager lists them.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ZuCommandAction* p_a, const ZuCommandAction* p_b) {
                       return displayedName(p_a) < displayedName(p_b);
                     });
    for (const ZuCommandAction* action : actions) {
      auto* item = new QTreeWidgetItem(category, {displayedName(action)});
      item->setIcon(0, action->icon());
      item->setToolTip(0, action->toolTip());
      // Stores the bare pointer, which the item does not own. It must be read back as exactly the
      // same type, const ZuCommandAction*, because a QVariant asked for another pointer type may
      // give null.
      item->setData(0, Qt::UserRole, QVariant::fromValue(action));
    }
  }
  m_tree->expandAll();
}

void ZuPDFQuickPinFunctionChooseWidget::onQuickPinFunctionListItemSelectionChanged() {
  // The list is rebuilt in full at each change, so it matches the tree's selection at any time,
  // and Select is enabled exactly when the list has something in it.
  m_selectedActions.clear();
  for (QTreeWidgetItem* item : m_tree->selectedItems()) {
    if (!item->parent())
      continue;
    if (auto* action = item->data(0, Qt::UserRole).value<const ZuCommandAction*>())
      m_selectedActions.append(action);
  }
  m_selectButton->setEnabled(!m_selectedActions.isEmpty());
}

void ZuPDFQuickPinFunctionChooseWidget::onQuickPinFunctionListItemDoubleClicked(
    QTreeWidgetItem* p_item) {
  // Confirms the whole current selection and not just the row that was hit. The click that begins
  // the double click has normally selected that row already.
  if (p_item && m_selectButton->isEnabled())
    onSelectButtonClicked();
}

void ZuPDFQuickPinFunctionChooseWidget::onSelectButtonClicked() {
  if (m_selectedActions.isEmpty())
    return;
  // The copy keeps the result independent of the selection while the window closes. The signal
  // goes out after closing, so a message shown by the receiver does not appear behind the chooser.
  // This widget must still exist at that point, so closeHostWindow may not delete it at once.
  const QList<const ZuCommandAction*> chosen = m_selectedActions;
  ZuGuiUtils::closeHostWindow(this);
  emit sQuickPinFunctionChoosen(chosen);
}

void ZuPDFQuickPinFunctionChooseWidget::onCancelButtonClicked() {
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFQuickPinFunctionChooseWidget::onExpandAllButtonClicked() {
  m_tree->expandAll();
}

void ZuPDFQuickPinFunctionChooseWidget::onCollapseAllButtonClicked() {
  m_tree->collapseAll();
}

// ---- ZuPDFQuickAccessSideMenu ----

ZuPDFQuickAccessSideMenu::ZuPDFQuickAccessSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view)
    : QWidget(p_parent), ZuPDFSideMenu(ZuPDFSideMenuIds::QuickAccess, p_view) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->setSpacing(5);
  m_scrollArea = new ZuPDFQuickPinFunctionScrollArea(this);
  m_scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_scrollArea->setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/quickscrollarea.qss")));
  // Lets the content follow the width of the viewport; with the horizontal scroll bar switched
  // off, the rows have no other way to fit.
  m_scrollArea->setWidgetResizable(true);
  m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_content = new QWidget(m_scrollArea);
  m_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The pinned rows live in this layout, and entries() reads them back from it. The content gets
  // its layout before it is handed to the scroll area, as QScrollArea requires.
  m_list = new QVBoxLayout(m_content);
  m_list->setContentsMargins(0, 0, 0, 0);
  m_list->setSpacing(0);
  m_scrollArea->setWidget(m_content);
  layout->addWidget(m_scrollArea);

  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addStretch(1);
  m_addButton = new QToolButton(this);
  m_addButton->setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/quick/add_quick_label.qss")));
  m_addButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_addButton->setAutoRaise(true);
  m_addButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/quick/plus.svg")));
  m_addButton->setIconSize(QSize(16, 16));
  m_addButton->setText(tr("Pin function"));
  m_addButton->setToolTip(tr("Pin function"));
  m_addButton->setWhatsThis(
      tr("Add a new entry to the above list of quickly accessable application functions."));
  ZuKitUtils::setWidgetToolTip(m_addButton);
  QFont bold = m_addButton->font();
  bold.setBold(true);
  m_addButton->setFont(bold);
  connect(m_addButton, &QToolButton::clicked, this,
          &ZuPDFQuickAccessSideMenu::onAddToQuickListButtonClicked);
  row->addWidget(m_addButton);
  layout->addLayout(row);
  // The stretch takes the spare height, which keeps the tiles and ribbon frames at the bottom
  // while the pinned list grows from the top.
  layout->addStretch(1);
  buildTiles(layout);
}

ZuPDFQuickAccessSideMenu::~ZuPDFQuickAccessSideMenu() = default;

ZuCommandManager* ZuPDFQuickAccessSideMenu::rootManager() const {
  ZuPDFDocumentView* view = documentView();
  // Null when there is no view or the view has no command manager, so callers must check the
  // result or pass it to code that accepts null.
  return view && view->commandManager() ? view->commandManager()->root() : nullptr;
}

// Creates the tiles with their menus, then the two framed ribbon items. Without a root manager the
// tile buttons are still created, bare, so that m_tiles keeps one button per table row.
void ZuPDFQuickAccessSideMenu::buildTiles(QVBoxLayout* p_layout) {
  ZuCommandManager* root = rootManager();
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 3);
  grid->setSpacing(5);
  const QList<Tile>& table = tileTable();
  for (int t = 0; t < table.size(); ++t) {
    const Tile& tile = table.at(t);
    auto* button = new QToolButton(this);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setStyleSheet(
        ZuWidgetServices::styleSheet(QStringLiteral(":style/quick/tile_toolbutton.qss")));
    button->setFixedSize(90, 78);
    button->setIconSize(QSize(32, 32));
    addDropShadow(button);
    m_tiles.append(button);
    // Fills two columns row by row: tile 3 lands in row 1, column 1, and the six tiles make three
    // rows.
    grid->addWidget(button, t / 2, t % 2);
    if (!root)
      continue;
    const TileEntry& first = tile.entries.first();
    // The tile starts out with the id and icon of its first tool but the caption of the tile
    // itself. It is checkable, to show that its tool is active, and passes nothing on to other
    // actions.
    ZuCommandAction* action = root->createCommandAction(
        first.id, ZuWidgetServices::loadIcon(QString::fromLatin1(first.icon)), tr(tile.title), true,
        0);
    // The shortcut is only displayed in the tooltip here; no key is bound to the tile's action.
    action->setToolTip(ZuKitUtils::buildToolTipHtml(
        tr(tile.title),
        first.shortcut ? QKeySequence(QString::fromLatin1(first.shortcut)) : QKeySequence(),
        tr(first.description)));
    action->setParent(button);
    button->setDefaultAction(action);
    auto* menu = new QMenu(button);
    for (const TileEntry& entry : tile.entries) {
      // The chosen tool becomes the tile's default and is activated through it.
      ZuCommandAction* item = root->createCommandAction(
          entry.id, ZuWidgetServices::loadIcon(QString::fromLatin1(entry.icon)), tr(entry.title),
          false, tile.propagation);
      item->setParent(menu);
      item->setWhatsThis(tr(entry.description));
      ZuKitUtils::setActionToolTip(item, QString());
      menu->addAction(item);
    }
    if (tile.values != 0)
      menu->addSeparator();
    if (tile.values & ColorEntry) {
      // The value entries are constructed directly rather than through createCommandAction, so
      // each one is handed to the root manager with addCommandAction. The menu is their parent.
      auto* color =
          new ZuColorPickMenuCommandAction(menu, ZuCommandIds::CommentStrokeColor, root,
                                           QStringLiteral(":img/quick/menu_action_color.svg"),
                                           QStringLiteral(":img/quick/menu_action_color_none.svg"),
                                           tr("Color"), QString(), 3, Qt::black, 5, 2);
      root->addCommandAction(color);
      menu->addAction(color);
    }
    if (tile.values & OpacityEntry) {
      auto* opacity = new ZuOpacityPickMenuCommandAction(
          menu, ZuCommandIds::CommentOpacity, root, QStringLiteral(":img/menu/comment_opacity.svg"),
          tr("Opacity"), QString(), 1.0);
      root->addCommandAction(opacity);
      menu->addAction(opacity);
    }
    if (tile.values & StrokeWidthEntry) {
      auto* width = new ZuCommentStrokeWidthCommandAction(menu, root);
      root->addCommandAction(width);
      menu->addAction(width);
    }
    // Opening the menu also activates the tile's current tool. The default action is looked up at
    // that moment, and the check avoids triggering a checked action, which could toggle it off.
    connect(menu, &QMenu::aboutToShow, button, [button]() {
      QAction* tileAction = button->defaultAction();
      if (tileAction && !tileAction->isChecked())
        tileAction->trigger();
    });
    button->setMenu(menu);
  }
  p_layout->addLayout(grid);

  // The page number and the zoom of the ribbon, each in a frame of its own.
  auto framed = [this, p_layout](const QString& p_styleSheet, QWidget* p_item) {
    // The item is created without a parent and gets the frame as its owner here. The stretches on
    // both sides centre it.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("quickTileFrame"));
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frame->setStyleSheet(ZuWidgetServices::styleSheet(p_styleSheet));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    row->addStretch(1);
    p_item->setParent(frame);
    row->addWidget(p_item);
    row->addStretch(1);
    addDropShadow(frame);
    p_layout->addWidget(frame);
    // The ribbon's own buttons carry the keys (the same keys here would make both ambiguous)
    // and are the ones the pin chooser offers.
    for (QToolButton* button : p_item->findChildren<QToolButton*>())
      if (auto* action = qobject_cast<ZuCommandAction*>(button->defaultAction())) {
        action->setShortcut(QKeySequence());
        // Only the pinnable flag changes; the location text and the name are passed back in as
        // they were.
        action->setQuickPinInfo(false, action->quickPinLocationText(), action->quickPinName());
      }
  };
  m_pageNrItem = new ZuPageNrCustomRibbonItem(nullptr, root, true);
  framed(QStringLiteral(":style/quick/frame_tile.qss"), m_pageNrItem);
  m_zoomItem = new ZuViewScaleCustomRibbonItem(nullptr, root);
  m_zoomItem->zoomComboBox()->setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/quick/zoom_combobox.qss")));
  framed(QStringLiteral(":style/quick/frame_tile2.qss"), m_zoomItem);
  // Runs after all tile, menu and ribbon actions exist, so that one pass covers them all.
  if (root)
    root->syncCommandActions(true);
}

// Reads the rows from the layout and not from the child widgets, which gives them in visible
// order. A row taken out of the layout but not yet destroyed is no longer counted, so the list can
// be saved right after a removal.
QList<ZuPDFQuickPinFunctionEntry*> ZuPDFQuickAccessSideMenu::entries() const {
  QList<ZuPDFQuickPinFunctionEntry*> list;
  for (int i = 0; i < m_list->count(); ++i)
    if (auto* entry = qobject_cast<ZuPDFQuickPinFunctionEntry*>(m_list->itemAt(i)->widget()))
      list.append(entry);
  return list;
}

// Appends a row that runs the same command as the prefab, through a new action made by the
// prefab's manager. It neither looks for duplicates nor saves nor syncs; the callers do that, once
// for a whole batch.
void ZuPDFQuickAccessSideMenu::addQuickPinFunctionToList(const ZuCommandAction* p_prefab) {
  if (!p_prefab || !p_prefab->manager())
    return;
  ZuCommandAction* action = p_prefab->manager()->createCommandAction(
      p_prefab->commandId(), p_prefab->icon(), p_prefab->text(), p_prefab->isCheckable(), 0);
  action->setToolTip(p_prefab->toolTip());
  action->setWhatsThis(p_prefab->whatsThis());
  // The row's action must not be pinnable itself. Otherwise it could be taken as a prefab by the
  // chooser or by the next load, although it disappears with its row.
  action->setQuickPinInfo(false, p_prefab->quickPinLocationText(), p_prefab->quickPinName());
  if (p_prefab->hasQuickPinName())
    action->setText(p_prefab->quickPinName());
  auto* entry = new ZuPDFQuickPinFunctionEntry(m_content, action);
  connect(entry, &ZuPDFQuickPinFunctionEntry::sDeleteRequest, this,
          &ZuPDFQuickAccessSideMenu::onQuickPinFunctionEntryDeleteRequest);
  connect(entry, &ZuPDFQuickPinFunctionEntry::sSwapEntriesRequest, this,
          &ZuPDFQuickAccessSideMenu::onQuickListSwapEntriesRequest);
  m_list->addWidget(entry);
}

bool ZuPDFQuickAccessSideMenu::isQuickPinFunctionsInList(int p_cmdId) const {
  for (ZuPDFQuickPinFunctionEntry* entry : entries())
    if (auto* action = qobject_cast<ZuCommandAction*>(entry->commandAction()))
      if (action->commandId() == p_cmdId)
        return true;
  return false;
}

// Empties the visible list without touching the setting, so a reload can start from the ids that
// are stored.
void ZuPDFQuickAccessSideMenu::clearQuickPinFunctionsList() {
  for (ZuPDFQuickPinFunctionEntry* entry : entries()) {
    m_list->removeWidget(entry);
    // Until the event loop deletes it, the row is still a child of the content widget and would go
    // on being painted at its old place.
    entry->hide();
    entry->deleteLater();
  }
}

QVector<int> ZuPDFQuickAccessSideMenu::defaultPinnedCommandIds() {
  // Zoom to an area, the search box, printing, and the help website.
  return {ZuCommandIds::activateTool(ZuPDFToolId::ZoomToArea), ZuCommandIds::searchText(0),
          ZuCommandIds::PrintActiveDocument, kNoCommandId, ZuCommandIds::OpenHelpWebsite};
}

void ZuPDFQuickAccessSideMenu::installDefaultPinnedCommands() {
  QStringList ids;
  for (int id : defaultPinnedCommandIds())
    ids << QString::number(id);
  // Uses the same ";" format that the load splits and the save writes; the three must change
  // together.
  ZuSetSettingsDefault(kSettingKey, ids.join(QLatin1Char(';')));
}

// Writes the ids in row order, for instance "12;7;30" for three rows. With no rows it writes an
// empty text, which the load splits into no parts.
void ZuPDFQuickAccessSideMenu::saveQuickPinFunctionsToSettings() {
  QString text;
  for (ZuPDFQuickPinFunctionEntry* entry : entries())
    if (auto* action = qobject_cast<ZuCommandAction*>(entry->commandAction())) {
      if (!text.isEmpty())
        text += QLatin1Char(';');
      text += QString::number(action->commandId());
    }
  if (ZuSettings* settings = ZuPDFViewServices::settings())
    settings->setValue(kSettingKey, text);
}

void ZuPDFQuickAccessSideMenu::loadQuickPinFunctionsFromSettings() {
  // Clearing comes before the check for manager and settings. If either is missing the panel ends
  // up empty, but the stored ids are left alone because the function returns before it saves.
  clearQuickPinFunctionsList();
  ZuCommandManager* root = rootManager();
  ZuSettings* settings = ZuPDFViewServices::settings();
  if (!root || !settings)
    return;
  const QStringList parts =
      settings->value(kSettingKey).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    bool ok = false;
    const int id = part.toInt(&ok);
    // A part that is not a whole number is skipped, and the parts after it are still read.
    if (!ok)
      continue;
    for (const ZuCommandAction* action : root->actions())
      if (action->isQuickPinnable() && action->commandId() == id) {
        // Makes one row from the first pinnable action with this id. Leaving the loop right away
        // matters as well: pinning creates an action in a manager, which may change the very list
        // being walked.
        addQuickPinFunctionToList(action);
        break;
      }
  }
  root->syncCommandActions(true);
  // The scroll area's size hint depends on the number of rows, and the surrounding layout asks for
  // it again only when told to.
  m_scrollArea->updateGeometry();
  // Writes back what was really pinned. Ids that did not parse or matched no pinnable action drop
  // out: the five default ids include kNoCommandId, so at most four remain after the first load.
  saveQuickPinFunctionsToSettings();
}

// Climbs the parent chain to the nearest ZuMainWidget and gives it this panel's view. If the panel
// is not inside one, nothing happens.
void ZuPDFQuickAccessSideMenu::updateOtherViews() {
  for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget())
    if (auto* main = qobject_cast<ZuMainWidget*>(widget)) {
      main->updateQuickAccessInOtherViews(documentView());
      return;
    }
}

void ZuPDFQuickAccessSideMenu::onAddToQuickListButtonClicked() {
  ZuCustomTitlebarWindow* window =
      ZuCustomTitlebarWindow::createDialog(this->window(), tr("Select a function to pin"));
  auto* chooser = new ZuPDFQuickPinFunctionChooseWidget(window, rootManager());
  window->setCentralWidget(chooser);
  // The window is merely shown, so this function returns at once and the picks arrive later
  // through the signal. With the panel as receiver, Qt drops the connection if the panel is
  // destroyed first.
  connect(chooser, &ZuPDFQuickPinFunctionChooseWidget::sQuickPinFunctionChoosen, this,
          &ZuPDFQuickAccessSideMenu::onQuickPinFunctionChoosen);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
}

void ZuPDFQuickAccessSideMenu::onQuickPinFunctionChoosen(
    QList<const ZuCommandAction*> p_prefabCommandActions) {
  int added = 0;
  int duplicates = 0;
  for (const ZuCommandAction* action : p_prefabCommandActions) {
    if (!action || !action->manager())
      continue;
    // Checked against the live list after each addition, so an id that occurs twice in the
    // selection is caught too. Picking three functions of which one is already pinned gives two
    // new rows, one save and the singular message.
    if (isQuickPinFunctionsInList(action->commandId())) {
      ++duplicates;
      continue;
    }
    addQuickPinFunctionToList(action);
    ++added;
  }
  // Nothing is written and no other view is refreshed if all picks were already pinned.
  if (added > 0) {
    if (ZuCommandManager* root = rootManager())
      root->syncCommandActions(true);
    m_scrollArea->updateGeometry();
    saveQuickPinFunctionsToSettings();
    updateOtherViews();
  }
  if (duplicates > 0)
    ZuMessageBox::showMessage(
        window(), tr("Information"),
        duplicates == 1 ? tr("This function already exists in the quick access list\nand is not "
                             "added again.")
                        : tr("Some functions already exists in the quick access list\nand are "
                             "not added again."),
        ZuMessageBox::Ok, ZuMessageBox::Information);
}

void ZuPDFQuickAccessSideMenu::onQuickPinFunctionEntryDeleteRequest(
    ZuPDFQuickPinFunctionEntry* p_entry) {
  if (!p_entry)
    return;
  const int answer = ZuMessageBox::showMessage(
      window(), tr("Really delete?"),
      tr("Do you really want to delete the pinned function\nfrom the quick access list?"),
      ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Question);
  // No, Cancel and any other answer leave the row in place.
  if (answer != ZuMessageBox::Yes)
    return;
  // The row has to leave the layout before the save, because the save takes its ids from the
  // layout. It is deleted later, since this slot can run from inside the event filter of that same
  // row.
  m_list->removeWidget(p_entry);
  p_entry->hide();
  p_entry->deleteLater();
  m_scrollArea->updateGeometry();
  saveQuickPinFunctionsToSettings();
  updateOtherViews();
}

// Exchanges two rows, whichever stands higher. During a drag, p_entry1 is the row under the cursor
// and p_entry2 the dragged one.
void ZuPDFQuickAccessSideMenu::onQuickListSwapEntriesRequest(ZuPDFQuickPinFunctionEntry* p_entry1,
                                                             ZuPDFQuickPinFunctionEntry* p_entry2) {
  const int a = m_list->indexOf(p_entry1);
  const int b = m_list->indexOf(p_entry2);
  // indexOf gives -1 for a row that is no longer in the layout, in which case the order stays as
  // it is.
  if (a < 0 || b < 0)
    return;
  m_list->removeWidget(p_entry1);
  m_list->removeWidget(p_entry2);
  // Both rows are out by now, so the smaller index has to be filled first for the larger one to be
  // right again. With A B C D, a = 1 and b = 3, removal leaves A C, putting D at 1 gives A D C,
  // and putting B at 3 gives A D C B.
  if (a < b) {
    m_list->insertWidget(a, p_entry2);
    m_list->insertWidget(b, p_entry1);
  } else {
    m_list->insertWidget(b, p_entry1);
    m_list->insertWidget(a, p_entry2);
  }
  // Each swap is saved at once, so the stored order follows the drag even before the mouse button
  // is released.
  saveQuickPinFunctionsToSettings();
}
