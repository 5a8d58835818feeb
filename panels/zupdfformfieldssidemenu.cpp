/*
 * Shows the form fields of the document as a tree and keeps its current row and the view's field
 * selection in step. The tree is filled on the first show, or earlier when a field gets selected,
 * and afterwards follows the change reports. A row chosen here goes out to the view as a selection
 * report, while a selection coming in from the view only moves the current row, with m_syncing set
 * so that it is not sent back. Deletion reports the widgets first, then removes them, then drops
 * their rows. Rows hold widget references, which are resolved against the document before a widget
 * is acted on.
 */
#include "panels/zupdfformfieldssidemenu.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "forms/zupdfdocumentformfield.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdfacroformfieldidmarking.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfobjectrefs.h"
#include "panels/zupdfsidepanelutils.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zutreewidget.h"
#include "widgets/kit/zuwidgetservices.h"

namespace H = ZuPDFAcroFormFieldHelper;

namespace {

// A null item, or a row without the data such as the form row, gives a default reference and not
// an error.
ZuPDFFieldWidgetRef widgetRefOf(const QTreeWidgetItem* p_item) {
  return p_item ? p_item->data(0, ZuPDFFormFieldsSideMenu::WidgetRole).value<ZuPDFFieldWidgetRef>()
                : ZuPDFFieldWidgetRef();
}

// The row's widget, held: safe to read and to compare; an action asks liveWidgetOf().
FPDF_ZU_ACROFORM_FIELD widgetOf(const QTreeWidgetItem* p_item) {
  return widgetRefOf(p_item).heldHandle();
}

// The form row never gets a PageRole, so it answers -1; callers take a negative page as "no widget
// to act on".
int pageOf(const QTreeWidgetItem* p_item) {
  const QVariant page = p_item ? p_item->data(0, ZuPDFFormFieldsSideMenu::PageRole) : QVariant();
  return page.isValid() ? page.toInt() : -1;
}

// Tells the levels apart by depth alone: the form row has no parent, a field row has a parent but
// no grandparent, a widget row has both.
bool isFieldItem(const QTreeWidgetItem* p_item) {
  return p_item && p_item->parent() && !p_item->parent()->parent();
}

// rebuild() and itemText() work under a lock of their own and rebuild() calls this from inside it,
// so the engine lock has to allow nesting in one thread.
ZuPDFFieldKind kindOf(FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_widget)
    return ZuPDFFieldKind::Unknown;
  const ZuEngineLock lock;
  return ZuPDFFieldKinds::fromNumber(FPDFField_GetType(p_widget));
}

// Check boxes and radio buttons list their widgets, one row for each on state.
bool isOption(ZuPDFFieldKind p_kind) {
  return ZuPDFFieldKinds::isCheckOrRadio(p_kind);
}

}  // namespace

// Builds the actions, icons, tool bar and an empty tree. No field is read here; ensureTreeBuilt()
// does that later, so opening a document does not pay for a panel that stays hidden.
ZuPDFFormFieldsSideMenu::ZuPDFFormFieldsSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view)
    : QWidget(p_parent),
      ZuPDFSideMenu(ZuPDFSideMenuIds::AcroFormFields, p_view),
      m_tree(new ZuTreeWidget(this)) {
  using ZuSidePanelUtils::makeAction;
  setObjectName(QStringLiteral("acroformFields"));
  m_actionFoldAll = makeAction(this, tr("Fold all"), QStringLiteral(":img/misc/fold_all.svg"),
                               tr("Collapse all groups."));
  m_actionUnfoldAll = makeAction(this, tr("Unfold all"), QStringLiteral(":img/misc/unfold_all.svg"),
                                 tr("Expand all groups."));
  m_actionPrev = makeAction(this, tr("Previous"), QStringLiteral(":img/misc/prev.svg"),
                            tr("Select previous form field."), QKeySequence::MoveToPreviousLine);
  m_actionNext = makeAction(this, tr("Next"), QStringLiteral(":img/misc/next.svg"),
                            tr("Select next form field."), QKeySequence::MoveToNextLine);
  m_actionDelete = makeAction(this, tr("Delete"), QStringLiteral(":img/misc/delete.svg"),
                              tr("Delete selected form field."), QKeySequence::Delete);
  // Delete works only while a widget that carries the action has the focus itself, the tree for
  // one. With a wider context the key could remove a field while the user is typing elsewhere.
  m_actionDelete->setShortcutContext(Qt::WidgetShortcut);
  // Up and Down are the page's and every other control's too: they step through the rows
  // only where the panel has the keyboard.
  m_actionPrev->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  m_actionNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  m_actionEdit = makeAction(this, tr("Properties"), QString(), tr("Edit field properties."));
  // These four depend on the current row, and there is none yet. updateActions() turns them on;
  // folding and unfolding need no row and stay enabled.
  for (QAction* action : {m_actionPrev, m_actionNext, m_actionDelete, m_actionEdit})
    action->setEnabled(false);
  connect(m_actionFoldAll, &QAction::triggered, this,
          &ZuPDFFormFieldsSideMenu::onActionFoldAllTriggered);
  connect(m_actionUnfoldAll, &QAction::triggered, this,
          &ZuPDFFormFieldsSideMenu::onActionUnfoldAllTriggered);
  connect(m_actionPrev, &QAction::triggered, this, &ZuPDFFormFieldsSideMenu::onActionPrevTriggered);
  connect(m_actionNext, &QAction::triggered, this, &ZuPDFFormFieldsSideMenu::onActionNextTriggered);
  connect(m_actionDelete, &QAction::triggered, this,
          &ZuPDFFormFieldsSideMenu::onActionDeleteTriggered);
  connect(m_actionEdit, &QAction::triggered, this, &ZuPDFFormFieldsSideMenu::onActionEditTriggered);

  m_panelIcon = ZuWidgetServices::loadIcon(QStringLiteral(":img/sidemenu/acroform.svg"));
  // The position in this list is the number of the kind, because kindIcon() uses that number as
  // the index. Index 2 loads checkbox.svg, for example, so an entry can't be moved or inserted
  // without changing the numbers too.
  const char* const kinds[8] = {"unknown",  "pushbutton", "checkbox",  "radiobutton",
                                "combobox", "listbox",    "textfield", "signature"};
  for (int i = 0; i < 8; ++i)
    m_kindIcons[i] = ZuWidgetServices::loadIcon(
        QStringLiteral(":img/sidemenu/acroform/%1.svg").arg(QLatin1String(kinds[i])));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  m_toolBar = new QToolBar(this);
  m_toolBar->setObjectName(QStringLiteral("formFieldsToolBar"));
  m_toolBar->setIconSize(QSize(24, 24));
  for (QAction* action :
       {m_actionDelete, m_actionPrev, m_actionNext, m_actionUnfoldAll, m_actionFoldAll})
    m_toolBar->addAction(action);
  layout->addWidget(m_toolBar);
  ZuSidePanelUtils::setUpTree(m_tree);
  // Lets the view take the height of one row for all of them, which helps with long forms. It
  // holds only as long as no row becomes taller than the others.
  m_tree->setUniformRowHeights(true);
  // With this policy Qt builds the context menu from the tree's own action list, so the order of
  // the addActions() call below is the order of the menu.
  m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Makes a new action on each call, since a widget lists the same QAction only once; a shared
  // separator would show up in one place instead of three.
  auto separator = [this]() {
    auto* action = new QAction(this);
    action->setSeparator(true);
    return action;
  };
  m_tree->addActions({m_actionDelete, separator(), m_actionPrev, m_actionNext, separator(),
                      m_actionFoldAll, m_actionUnfoldAll, separator(), m_actionEdit});
  layout->addWidget(m_tree);
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          &ZuPDFFormFieldsSideMenu::onCurrentItemChanged);
}

QTreeWidget* ZuPDFFormFieldsSideMenu::treeWidget() const {
  return m_tree;
}

QAction* ZuPDFFormFieldsSideMenu::action(const QString& p_name) const {
  if (p_name == QLatin1String("next"))
    return m_actionNext;
  if (p_name == QLatin1String("prev"))
    return m_actionPrev;
  if (p_name == QLatin1String("delete"))
    return m_actionDelete;
  if (p_name == QLatin1String("properties"))
    return m_actionEdit;
  if (p_name == QLatin1String("fold"))
    return m_actionFoldAll;
  if (p_name == QLatin1String("unfold"))
    return m_actionUnfoldAll;
  return nullptr;
}

// Indexes the table directly, so the number of a kind has to lie within 0 to 7.
QIcon ZuPDFFormFieldsSideMenu::kindIcon(ZuPDFFieldKind p_kind) const {
  return m_kindIcons[ZuPDFFieldKinds::number(p_kind)];
}

void ZuPDFFormFieldsSideMenu::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  ensureTreeBuilt();
}

// Fills the tree once. m_built is never set back, so from then on the tree depends on the change
// reports to stay current.
void ZuPDFFormFieldsSideMenu::ensureTreeBuilt() {
  if (m_built)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  rebuild();
  QApplication::restoreOverrideCursor();
}

QString ZuPDFFormFieldsSideMenu::itemText(FPDF_ZU_ACROFORM_FIELD p_widget,
                                          int p_pageIndex,
                                          bool p_fieldItem) const {
  // The neutral text stands in where there is nothing to ask: no open document, no widget, or the
  // page -1 of a row without one.
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  if (!document || !document->handle() || !p_widget || p_pageIndex < 0)
    return tr("Field");
  const ZuEngineLock lock;
  const ZuPDFFieldKind kind = ZuPDFFieldKinds::fromNumber(FPDFField_GetType(p_widget));
  if (p_fieldItem || !isOption(kind))
    return H::partialName(p_widget);
  // The last argument chooses between the option name (false) and the export name (true). The
  // export name is added only if the field stores such values and this one is not empty: option
  // "Yes" with export value "1" reads "Yes (1)", without one just "Yes".
  QString text = H::onStateName(document->handle(), p_widget, false);
  const QString exportValue = H::onStateName(document->handle(), p_widget, true);
  if (FPDFField_HasOptExportValues(p_widget) && !exportValue.isEmpty())
    text += QStringLiteral(" (") + exportValue + QLatin1Char(')');
  return text;
}

// The form row has no parent and is left out, so it keeps its fixed text.
void ZuPDFFormFieldsSideMenu::updateItemText(QTreeWidgetItem* p_item) {
  if (p_item && p_item->parent())
    p_item->setText(0, itemText(widgetOf(p_item), pageOf(p_item), isFieldItem(p_item)));
}

// Replaces all rows by what the document holds now. Every QTreeWidgetItem pointer taken before the
// call is invalid after it.
void ZuPDFFormFieldsSideMenu::rebuild() {
  m_built = true;
  m_rebuildPending = false;
  // The earlier value is put back at the end instead of false, so a call made while the tree is
  // already being synced does not end that state too soon.
  const bool syncing = m_syncing;
  m_syncing = true;
  // The row chosen stays chosen, or becomes the one the page selected meanwhile.
  QTreeWidgetItem* current = m_tree->currentItem();
  // What to keep has to be read before clear() destroys the items. A widget waiting in
  // m_pendingWidget wins over the current row. The handle kept here is only compared with those of
  // the new rows in findItem().
  const bool keepRoot = current && !current->parent();
  FPDF_ZU_ACROFORM_FIELD keepWidget = m_pendingWidget ? m_pendingWidget : widgetOf(current);
  const int keepPage = m_pendingWidget ? m_pendingPage : pageOf(current);
  m_pendingWidget = nullptr;
  m_tree->clear();
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  if (document && document->handle()) {
    // Held until the groups are deleted, so the widgets listed in them can't change while rows are
    // made from them.
    const ZuEngineLock lock;
    const QList<H::FieldGroup*> groups = H::fieldGroups(document->handle(), document->pageCount());
    bool hasWidgets = false;
    for (const H::FieldGroup* group : groups)
      hasWidgets = hasWidgets || !group->widgets.isEmpty();
    const auto* form = dynamic_cast<const ZuPDFDocumentFormField*>(document->formField());
    // A document with an AcroForm but no widgets still gets the form row, so that the properties
    // of the form can be reached. Without either the tree stays empty.
    if (hasWidgets || (form && form->hasAcroForm())) {
      auto* root = new QTreeWidgetItem(m_tree, {tr("Form")});
      root->setIcon(0, m_panelIcon);
      for (const H::FieldGroup* group : groups) {
        if (group->widgets.isEmpty())
          continue;
        const H::WidgetRef& first = group->widgets.first();
        const ZuPDFFieldKind kind = ZuPDFFieldKinds::fromNumber(FPDFField_GetType(first.widget));
        auto* item = new QTreeWidgetItem(root, {group->name});
        if (group->name != group->fullName)
          item->setToolTip(0, tr("Full name: ") + group->fullName);
        item->setIcon(0, kindIcon(kind));
        // A field row stands for the first widget of its group. For a field with a single widget
        // and no child rows that is the widget itself.
        item->setData(0, WidgetRole,
                      QVariant::fromValue(ZuPDFFieldWidgetRef(document->handle(), first.widget)));
        item->setData(0, PageRole, first.pageIndex);
        // A text field with one widget needs no row below it. A check box with one widget still
        // gets its child row, because only that row shows the on state; a text field with two
        // widgets gets two.
        if (group->widgets.size() == 1 && !isOption(kind))
          continue;
        for (const H::WidgetRef& ref : group->widgets) {
          auto* child = new QTreeWidgetItem(item);
          child->setText(0, itemText(ref.widget, ref.pageIndex, false));
          child->setIcon(0, kindIcon(kindOf(ref.widget)));
          child->setData(0, WidgetRole,
                         QVariant::fromValue(ZuPDFFieldWidgetRef(document->handle(), ref.widget)));
          child->setData(0, PageRole, ref.pageIndex);
        }
      }
    }
    // The list hands over its groups to the caller. The rows have their own copies of the names
    // and their own widget references, so nothing points into the groups any more.
    qDeleteAll(groups);
    m_tree->expandAll();
  }
  // The form row is chosen again only if it was current and no widget is pending. Otherwise the
  // widget is looked up, and if it is gone no row becomes current.
  if (QTreeWidgetItem* kept =
          keepRoot && !keepWidget ? m_tree->topLevelItem(0) : findItem(keepWidget, keepPage))
    m_tree->setCurrentItem(kept);
  m_syncing = syncing;
  updateActions();
}

// Merges the reports of one turn of the event loop: ten removed fields lead to one rebuild.
void ZuPDFFormFieldsSideMenu::scheduleRebuild() {
  if (m_rebuildPending)
    return;
  m_rebuildPending = true;
  // After the change has been carried out: a removal is reported while the field exists.
  QTimer::singleShot(0, this, [this] {
    // A direct rebuild() in the meantime has cleared the flag, and the timer then has nothing left
    // to do. The timer is bound to this panel, so it does not fire after the panel is destroyed.
    if (m_rebuildPending)
      rebuild();
  });
}

QTreeWidgetItem* ZuPDFFormFieldsSideMenu::findItem(FPDF_ZU_ACROFORM_FIELD p_widget,
                                                   int p_pageIndex) const {
  QTreeWidgetItem* root = m_tree->topLevelItem(0);
  if (!root || !p_widget)
    return nullptr;
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* field = root->child(i);
    for (int j = 0; j < field->childCount(); ++j)
      if (widgetOf(field->child(j)) == p_widget && pageOf(field->child(j)) == p_pageIndex)
        return field->child(j);
    if (widgetOf(field) == p_widget && pageOf(field) == p_pageIndex)
      return field;
  }
  return nullptr;
}

// Steps in the order of the visible rows: into an open row first, then to the next sibling, then
// to the next sibling of the nearest ancestor that has one. From the last option of field A this
// leads to field B; the children of a folded row are passed over.
QTreeWidgetItem* ZuPDFFormFieldsSideMenu::nextItem(QTreeWidgetItem* p_item) const {
  if (!p_item)
    return nullptr;
  if (p_item->isExpanded() && p_item->childCount() > 0)
    return p_item->child(0);
  for (QTreeWidgetItem* item = p_item; item; item = item->parent())
    if (QTreeWidgetItem* next = ZuTreeWidget::nextSiblingItem(item))
      return next;
  return nullptr;
}

// The reverse of nextItem(): the last visible descendant of the sibling above, or the parent if
// there is no sibling above. From field B, with A open and holding three options, this leads to
// the third option of A.
QTreeWidgetItem* ZuPDFFormFieldsSideMenu::previousItem(QTreeWidgetItem* p_item) const {
  if (!p_item)
    return nullptr;
  QTreeWidgetItem* item = ZuTreeWidget::previousSiblingItem(p_item);
  if (!item)
    return p_item->parent();
  while (item->isExpanded() && item->childCount() > 0)
    item = item->child(item->childCount() - 1);
  return item;
}

// Has to run after each change of the current row and after folding, because next and previous
// depend on which rows are open. With no current row all four actions go off; on the form row
// Delete stays off.
void ZuPDFFormFieldsSideMenu::updateActions() {
  QTreeWidgetItem* current = m_tree->currentItem();
  m_actionNext->setEnabled(nextItem(current) != nullptr);
  m_actionPrev->setEnabled(previousItem(current) != nullptr);
  m_actionDelete->setEnabled(current && current->parent());
  m_actionEdit->setEnabled(current != nullptr);
}

void ZuPDFFormFieldsSideMenu::bringIntoView(FPDF_ZU_ACROFORM_FIELD p_widget, int p_pageIndex) {
  ZuSidePanelUtils::showAnnotationInView(
      documentView(), reinterpret_cast<FPDF_ZU_ANNOTATION>(p_widget), p_pageIndex);
}

void ZuPDFFormFieldsSideMenu::onCurrentItemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem*) {
  updateActions();
  ZuPDFDocumentView* view = documentView();
  // While the tree is being synced the actions are still updated above, but nothing goes to the
  // view. Without this check a selection made on the page would come back to the view as a new
  // one.
  if (m_syncing || !view)
    return;
  // A row whose widget is gone selects nothing.
  ZuPDFDocument* document = view->pdfDocument();
  const int page = pageOf(p_current);
  FPDF_ZU_ACROFORM_FIELD widget = p_current && p_current->parent() && document
                                      ? widgetRefOf(p_current).resolve(document->handle(), page)
                                      : nullptr;
  if (widget && page >= 0)
    bringIntoView(widget, page);
  {
    // The view selects the field and its properties page shows it.
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, sideMenuId()),
                          ZuReportChangeSelection, ZuReportCategoryFormField);
    if (widget && page >= 0)
      report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(widget, page));
    // Sent even without an entity, which clears the selection in the view. It goes before the call
    // below, so that the page for the form or the group comes after the one the selection brings
    // up.
    view->processChangeReport(&report);
  }
  // The form and a whole group have pages of their own.
  if (p_current && (!p_current->parent() || (isFieldItem(p_current) && isOption(kindOf(widget)) &&
                                             p_current->childCount() > 0)))
    showCurrentItemProperties(false);
}

// Describes the current row in m_holder and passes its address to the view. The holder is a member
// because it has to outlive this call, and the next call overwrites it.
void ZuPDFFormFieldsSideMenu::showCurrentItemProperties(bool p_open) {
  ZuPDFDocumentView* view = documentView();
  QTreeWidgetItem* current = m_tree->currentItem();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!view)
    return;
  if (!current || !document) {
    view->showPropertiesSideMenuPage(nullptr, false);
    return;
  }
  FPDF_ZU_ACROFORM_FIELD widget = current->parent() ? widgetOf(current) : nullptr;
  const int page = pageOf(current);
  m_holder.document = document->handle();
  m_holder.pageCount = document->pageCount();
  m_holder.formHandle = document->formField() ? document->formField()->formHandle() : nullptr;
  if (!current->parent()) {
    m_holder.widget = nullptr;
    m_holder.pageIndex = -1;
    m_holder.groupFlag = false;
    m_holder.formFlag = true;
  } else {
    // A row without a usable widget leaves the properties page as it is.
    if (!widget || page < 0)
      return;
    m_holder.widget = widget;
    m_holder.pageIndex = page;
    // Set for the field row of a check box or radio button with rows below it: the page is then
    // about the whole group and not about the first widget stored in that row.
    m_holder.groupFlag =
        isFieldItem(current) && isOption(kindOf(widget)) && current->childCount() > 0;
    m_holder.formFlag = false;
  }
  view->showPropertiesSideMenuPage(&m_holder, p_open);
}

void ZuPDFFormFieldsSideMenu::onActionFoldAllTriggered() {
  QTreeWidgetItem* root = m_tree->topLevelItem(0);
  // collapseAll() closes the form row as well, which would hide every field. It is opened again if
  // it was open; one the user had closed stays closed.
  const bool rootOpen = root && root->isExpanded();
  m_tree->collapseAll();
  if (rootOpen)
    root->setExpanded(true);
  updateActions();
}

void ZuPDFFormFieldsSideMenu::onActionUnfoldAllTriggered() {
  m_tree->expandAll();
  updateActions();
}

void ZuPDFFormFieldsSideMenu::onActionNextTriggered() {
  if (QTreeWidgetItem* next = nextItem(m_tree->currentItem())) {
    // Making the row current runs onCurrentItemChanged(), so a step selects the field in the view
    // just as a click on the row does.
    m_tree->setCurrentItem(next);
    m_tree->scrollToItem(next);
  }
}

void ZuPDFFormFieldsSideMenu::onActionPrevTriggered() {
  if (QTreeWidgetItem* previous = previousItem(m_tree->currentItem())) {
    m_tree->setCurrentItem(previous);
    m_tree->scrollToItem(previous);
  }
}

void ZuPDFFormFieldsSideMenu::onActionEditTriggered() {
  showCurrentItemProperties(true);
}

// Removes one widget, with an undo step if possible. False means that it was not removed or that
// no record came back, and then no command is pushed.
bool ZuPDFFormFieldsSideMenu::deleteFieldWidget(FPDF_DOCUMENT p_document,
                                                int p_pageIndex,
                                                FPDF_ZU_ACROFORM_FIELD p_widget) {
  ZuPDFDocumentView* view = documentView();
  const ZuEngineLock lock;
  // The id has to be set while the widget still exists, because the undo command is given the id
  // and not the handle. With recording off, without a view, or if no id can be given, the removal
  // below is final.
  const int id = ZuPDFEditRecording::isUndoRecordingEnabled() && view
                     ? ZuPDFAcroformFieldIdMarking().ensureId(p_document, p_pageIndex, p_widget)
                     : -1;
  if (id < 0)
    return FPDFDoc_RemoveField(p_document, p_pageIndex, p_widget);
  FPDF_REMOVEDFIELD record = nullptr;
  if (!FPDFDoc_RemoveFieldRestorable(p_document, p_pageIndex, p_widget, &record) || !record)
    return false;
  // Each removed widget is an undo step of its own.
  ZuPDFEditRecording::push(view, new ZuPDFAcroFormFieldDeleteUndoRedoCmd(p_pageIndex, id, record));
  return true;
}

void ZuPDFFormFieldsSideMenu::onActionDeleteTriggered() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  QTreeWidgetItem* current = m_tree->currentItem();
  if (!document || !document->handle() || !current || !current->parent())
    return;
  struct Entry {
    QTreeWidgetItem* item;
    FPDF_ZU_ACROFORM_FIELD widget;
    int page;
  };
  // A row whose widget is gone deletes nothing in the document; the row itself goes.
  FPDF_DOCUMENT handle = document->handle();
  auto liveWidgetOf = [handle](const QTreeWidgetItem* p_item) {
    return widgetRefOf(p_item).resolve(handle, pageOf(p_item));
  };
  QList<Entry> entries;
  // On the field row of a check box or radio button the whole group goes. The group row is added
  // after its children, since deleting it first would destroy the child items that the other
  // entries still point to. Three options give four entries.
  if (isFieldItem(current) && isOption(kindOf(widgetOf(current))) && current->childCount() > 0) {
    bool whole = true;
    for (int i = 0; i < current->childCount(); ++i) {
      QTreeWidgetItem* child = current->child(i);
      FPDF_ZU_ACROFORM_FIELD widget = liveWidgetOf(child);
      entries.append({child, widget, pageOf(child)});
      whole = whole && widget && pageOf(child) >= 0;
    }
    // The group row may go only if each of its widgets can be removed, so one option without a
    // live widget or page keeps it in the tree.
    if (whole)
      entries.append({current, nullptr, -1});
  } else {
    entries.append({current, liveWidgetOf(current), pageOf(current)});
  }
  {
    // Reported before anything is removed, while the handles still name existing widgets.
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, sideMenuId()),
                          ZuReportChangeDeleted, ZuReportCategoryFormField);
    for (const Entry& entry : entries)
      if (entry.widget && entry.page >= 0)
        report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(entry.widget, entry.page));
    view->processChangeReport(&report);
  }
  bool failed = false;
  {
    // The tree's own removals are no selection of the user's.
    const bool syncing = m_syncing;
    m_syncing = true;
    // A failure does not stop the loop, but it keeps the rows without a widget that follow. If the
    // second of three options can't be removed, rows one and three go, and row two stays together
    // with the group row, which comes last.
    for (const Entry& entry : entries) {
      if (entry.widget) {
        if (entry.page >= 0 && deleteFieldWidget(document->handle(), entry.page, entry.widget))
          delete entry.item;
        else
          failed = true;
      } else if (!failed) {
        delete entry.item;
      }
    }
    m_syncing = syncing;
  }
  // Recreating the handler may run code that closes the view, so the pointer is checked again
  // before it is used.
  QPointer<ZuPDFDocumentView> guard(view);
  view->recreateFormFieldHandler();
  if (guard)
    view->updateViews(true, true);
  updateActions();
}

void ZuPDFFormFieldsSideMenu::onFormFieldChanged(FPDF_ZU_ACROFORM_FIELD p_widget,
                                                 int p_pageIndex,
                                                 ZuPDFAcroFormFieldChanges p_changes) {
  QTreeWidgetItem* item = findItem(p_widget, p_pageIndex);
  if (!item)
    return;
  updateItemText(item);
  if (!p_changes)
    return;
  // Moved into another group.
  if (p_changes.testFlag(ZuPDFAcroFormFieldChange::Group)) {
    // A new text is not enough here, as the row belongs under another parent. The rebuild destroys
    // item, so the method has to return at once.
    rebuild();
    return;
  }
  // Switched between option names and export names: every button of the group shows it.
  if (p_changes.testFlag(ZuPDFAcroFormFieldChange::ExportNames) && !isFieldItem(item) &&
      isOption(kindOf(p_widget)))
    for (int i = 0; i < item->parent()->childCount(); ++i)
      updateItemText(item->parent()->child(i));
}

void ZuPDFFormFieldsSideMenu::onChangeReport(const ZuChangeReport* p_report) {
  if (!p_report || !(p_report->hasCategory(ZuReportCategoryFormField) ||
                     p_report->hasCategory(ZuReportCategoryPages)))
    return;
  const int kind = p_report->kind();
  // Before the first fill there are no rows to update, and the fill reads the current state
  // anyway. Selections pass, because they can cause that fill.
  if (!m_built && kind != ZuReportChangeSelection)
    return;
  if (!documentView() || !documentView()->pdfDocument())
    return;
  QList<ZuFPDFZuAcroFormFieldReportEntity*> fields;
  for (ZuReportEntity* entity : p_report->entities())
    if (auto* field = dynamic_cast<ZuFPDFZuAcroFormFieldReportEntity*>(entity))
      fields.append(field);
  switch (kind) {
    case ZuReportChangeNew:
    case ZuReportChangeDeleted:
      // The rebuild waits for the event loop, since the field may still be in the document, or not
      // yet in its final state, when the report arrives.
      if (!fields.isEmpty())
        scheduleRebuild();
      break;
    case ZuReportChangeChanged: {
      // Without extra infos the set of changes is empty, and onFormFieldChanged() then refreshes
      // just the text of the row.
      auto* infos = dynamic_cast<ZuFPDFZuAcroFormFieldReportExtraInfos*>(p_report->extraInfos());
      for (ZuFPDFZuAcroFormFieldReportEntity* field : fields)
        onFormFieldChanged(static_cast<FPDF_ZU_ACROFORM_FIELD>(field->widget()), field->pageIndex(),
                           infos ? infos->changes() : ZuPDFAcroFormFieldChanges());
      break;
    }
    case ZuReportChangeSelection: {
      // A report about selected pages also gets this far, but must not clear the field chosen in
      // the tree.
      if (!p_report->hasCategory(ZuReportCategoryFormField))
        break;
      // Only a selected field is worth the first fill; an empty selection leaves the tree unbuilt.
      if (!m_built && !fields.isEmpty())
        rebuild();
      if (!m_built)
        break;
      // Keeps the setCurrentItem() call below from sending the selection back to the view.
      m_syncing = true;
      // The tree has one current row, so of several selected fields only the first counts. If the
      // first entity is not a form field, or there is none, the current row is cleared.
      auto* first =
          p_report->entities().isEmpty()
              ? nullptr
              : dynamic_cast<ZuFPDFZuAcroFormFieldReportEntity*>(p_report->entities().first());
      auto* widget = first ? static_cast<FPDF_ZU_ACROFORM_FIELD>(first->widget()) : nullptr;
      QTreeWidgetItem* item = widget ? findItem(widget, first->pageIndex()) : nullptr;
      // A field the tree does not have yet is chosen once the tree is filled again.
      m_pendingWidget = !item && m_rebuildPending ? widget : nullptr;
      m_pendingPage = first ? first->pageIndex() : -1;
      if (item != m_tree->currentItem()) {
        m_tree->setCurrentItem(item);
        if (item)
          m_tree->scrollToItem(item);
      }
      m_syncing = false;
      break;
    }
    case ZuReportChangePages:
      // Rows store page indexes, and these shift when pages are added, removed or moved, so
      // lookups by widget and page would miss until the tree is filled again.
      rebuild();
      break;
    default:
      break;
  }
}
