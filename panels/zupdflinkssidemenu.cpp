/*
 * Fills the tree lazily: the first show event, or a selection report naming a link, triggers one
 * full scan of the document, and later change reports patch single rows. Rows hold a reference to
 * their annotation, which is looked up again before use, because a link can vanish while its row
 * is still listed. A change of current row flows out to the view and the properties page, while a
 * selection report flows in and sets the current row; m_syncing keeps the second path from setting
 * off the first. Page rows and link rows share the tree and are told apart by the selectable flag
 * alone.
 */
#include "panels/zupdflinkssidemenu.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QShowEvent>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>

#include "model/zuchangereport.h"
#include "model/zupdfaction.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfsidepanelutils.h"
#include "pdf/doc/fpdf_zu_link.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zutreewidget.h"

namespace {

ZuPDFAnnotationRef annotationRefOf(const QTreeWidgetItem* p_row) {
  return ZuSidePanelUtils::rowAnnotationRef(p_row, ZuPDFLinksSideMenu::AnnotationRole);
}

// Gives -1 only for a null row. A page row has no PageRole data and so reads as 0, the first page,
// which is why callers make sure they hold a link row first.
int pageOf(const QTreeWidgetItem* p_row) {
  return p_row ? p_row->data(0, ZuPDFLinksSideMenu::PageRole).toInt() : -1;
}

// makePageRow clears the selectable flag and addLinkItem leaves it set, so the flag is the test
// for a link row. Changing the flags of either kind of row breaks every action that relies on this
// check.
bool isLinkRow(const QTreeWidgetItem* p_row) {
  return p_row && (p_row->flags() & Qt::ItemIsSelectable);
}

// Page indexes count from 0 and labels from 1, so index 4 reads "Page 5". insertLinkItem compares
// this text to find a page's row, so all page rows must get their text from here.
QString pageLabel(int p_page) {
  return QStringLiteral("%1 %2")
      .arg(QCoreApplication::translate("ZuPDFLinksSideMenu", "Page"))
      .arg(p_page + 1);
}

// The page index is kept under AnnotationRole, the role that holds the annotation reference on
// link rows. insertLinkItem reads it back as a number to keep the pages in order.
QTreeWidgetItem* makePageRow(int p_page) {
  auto* row = new QTreeWidgetItem;
  row->setText(0, pageLabel(p_page));
  row->setData(0, ZuPDFLinksSideMenu::AnnotationRole, p_page);
  row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
  return row;
}

}  // namespace

ZuPDFLinksSideMenu::ZuPDFLinksSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view)
    : QWidget(p_parent), ZuPDFSideMenu(ZuPDFSideMenuIds::Links, p_view) {
  using namespace ZuSidePanelUtils;
  m_foldAllAction = makeAction(this, tr("Fold all"), QStringLiteral(":img/misc/fold_all.svg"),
                               tr("Collapse all groups."));
  m_unfoldAllAction = makeAction(this, tr("Unfold all"), QStringLiteral(":img/misc/unfold_all.svg"),
                                 tr("Expand all groups."));
  m_prevAction =
      makeAction(this, tr("Previous"), QStringLiteral(":img/misc/prev.svg"),
                 tr("Select previous link."), QKeySequence(QKeySequence::MoveToPreviousLine));
  m_nextAction = makeAction(this, tr("Next"), QStringLiteral(":img/misc/next.svg"),
                            tr("Select next link."), QKeySequence(QKeySequence::MoveToNextLine));
  m_deleteAction = makeAction(this, tr("Delete"), QStringLiteral(":img/misc/delete.svg"),
                              tr("Delete selected link."), QKeySequence(QKeySequence::Delete));
  // With the widget context the Delete key works only while a widget that carries the action has
  // the focus, so pressing it elsewhere in the window does not remove a link.
  m_deleteAction->setShortcutContext(Qt::WidgetShortcut);
  m_executeAction = makeAction(this, tr("Activate"), QStringLiteral(":img/misc/execute.svg"),
                               tr("Activate/execute selected link."));
  m_editAction = makeAction(this, tr("Properties"), QString(), tr("Edit link properties."));
  // No row is current yet. onCurrentItemChanged switches these five on and off from here on;
  // folding and unfolding need no current row and stay enabled.
  for (QAction* action :
       {m_prevAction, m_nextAction, m_deleteAction, m_executeAction, m_editAction})
    action->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  m_toolBar = new QToolBar(this);
  m_toolBar->setIconSize(QSize(24, 24));
  for (QAction* action : {m_executeAction, m_deleteAction, m_prevAction, m_nextAction,
                          m_unfoldAllAction, m_foldAllAction})
    m_toolBar->addAction(action);
  layout->addWidget(m_toolBar);

  m_tree = new ZuTreeWidget(this);
  setUpTree(m_tree);
  m_tree->setUniformRowHeights(true);
  // Qt builds the context menu from the actions added to the tree. The properties action is put
  // only there, not on the tool bar.
  m_tree->setContextMenuPolicy(Qt::ActionsContextMenu);
  addTreeActions(m_tree, {m_executeAction, m_deleteAction, nullptr, m_prevAction, m_nextAction,
                          nullptr, m_foldAllAction, m_unfoldAllAction, nullptr, m_editAction});
  layout->addWidget(m_tree, 1);

  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ZuPDFLinksSideMenu::onItemDoubleClicked);
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          &ZuPDFLinksSideMenu::onCurrentItemChanged);
  connect(m_foldAllAction, &QAction::triggered, this,
          &ZuPDFLinksSideMenu::onActionFoldAllTriggered);
  connect(m_unfoldAllAction, &QAction::triggered, this,
          &ZuPDFLinksSideMenu::onActionUnfoldAllTriggered);
  connect(m_nextAction, &QAction::triggered, this, &ZuPDFLinksSideMenu::onActionNextTriggered);
  connect(m_prevAction, &QAction::triggered, this, &ZuPDFLinksSideMenu::onActionPrevTriggered);
  connect(m_deleteAction, &QAction::triggered, this, &ZuPDFLinksSideMenu::onActionDeleteTriggered);
  connect(m_executeAction, &QAction::triggered, this,
          &ZuPDFLinksSideMenu::onActionExecuteTriggered);
  connect(m_editAction, &QAction::triggered, this, &ZuPDFLinksSideMenu::onActionEditTriggered);
}

ZuPDFLinksSideMenu::~ZuPDFLinksSideMenu() = default;

QTreeWidget* ZuPDFLinksSideMenu::treeWidget() const {
  return m_tree;
}

// An unknown name gives null, the default value of a pointer in QMap::value.
QAction* ZuPDFLinksSideMenu::action(const QString& p_name) const {
  const QMap<QString, QAction*> actions{{QStringLiteral("foldAll"), m_foldAllAction},
                                        {QStringLiteral("unfoldAll"), m_unfoldAllAction},
                                        {QStringLiteral("prev"), m_prevAction},
                                        {QStringLiteral("next"), m_nextAction},
                                        {QStringLiteral("delete"), m_deleteAction},
                                        {QStringLiteral("execute"), m_executeAction},
                                        {QStringLiteral("edit"), m_editAction}};
  return actions.value(p_name);
}

FPDF_DOCUMENT ZuPDFLinksSideMenu::documentHandle() const {
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  return document ? document->handle() : nullptr;
}

// Walks the annotations of every page in page order and keeps the links, skipping null handles.
// Without a view, a document or a handle the list is empty, which gives an empty tree rather than
// an error.
QList<ZuPDFLinksSideMenu::Link> ZuPDFLinksSideMenu::collectLinks() const {
  QList<Link> links;
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return links;
  const ZuEngineLock lock;
  const int pages = document->pageCount();
  for (int page = 0; page < pages; ++page) {
    const int count = FPDFDoc_GetPageAnnotCount(document->handle(), page);
    for (int i = 0; i < count; ++i) {
      FPDF_ZU_ANNOTATION annotation = FPDFDoc_GetPageAnnot(document->handle(), page, i);
      if (annotation && FPDFAnnotDict_GetSubtype(annotation) == FPDF_ANNOT_LINK)
        links.append({annotation, page});
    }
  }
  return links;
}

// Puts links with the same page label into one group, keeping their order within the page. Links
// on pages 0, 0 and 2 give "Page 1" with two links and "Page 3" with one; a page without links
// gets no group.
QList<ZuPDFLinksSideMenu::Group> ZuPDFLinksSideMenu::groupLinksByPage(
    const QList<Link>& p_links) const {
  QList<Group> groups;
  // Maps a label to its index in groups. The indexes hold only until the sort below moves the
  // groups, so all lookups have to be finished by then.
  QMap<QString, int> byLabel;
  for (const Link& link : p_links) {
    const QString label = pageLabel(link.page);
    auto found = byLabel.constFind(label);
    if (found == byLabel.constEnd()) {
      byLabel.insert(label, groups.size());
      groups.append({label, {link}, link.page});
    } else {
      groups[found.value()].links.append(link);
    }
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.page < b.page; });
  return groups;
}

// Deletes all rows and reads the document again, so row pointers taken earlier are invalid
// afterwards. The new rows all start unfolded, whatever was folded before.
void ZuPDFLinksSideMenu::rebuildTree() {
  m_tree->clear();
  // collectLinks and updateItemText take the lock again while this one is held, so the lock has to
  // allow nesting in one thread.
  const ZuEngineLock lock;
  for (const Group& group : groupLinksByPage(collectLinks())) {
    QTreeWidgetItem* pageRow = makePageRow(group.page);
    m_tree->addTopLevelItem(pageRow);
    for (const Link& link : group.links)
      addLinkItem(link.annotation, link.page, pageRow);
  }
  m_tree->expandAll();
}

// Does its work once; after that the tree is kept current by onChangeReport. The edit signal is
// connected here too, as there are no rows to relabel before the tree exists.
void ZuPDFLinksSideMenu::ensureTreeBuilt() {
  if (m_built)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  rebuildTree();
  connect(&m_properties, &ZuPDFProperties::sEdited, this, &ZuPDFLinksSideMenu::editPropertiesEdited,
          Qt::UniqueConnection);
  m_built = true;
  QApplication::restoreOverrideCursor();
}

// Scanning all pages can take long in a big document, so it waits until the panel is really seen.
void ZuPDFLinksSideMenu::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (isVisible())
    ensureTreeBuilt();
}

// Adds the kind of target to the plain word, so a link of target type 3 reads "Link [Action]".
// Missing handles, a negative page, an annotation without link data or an unknown type leave just
// "Link".
QString ZuPDFLinksSideMenu::itemText(FPDF_DOCUMENT p_document,
                                     FPDF_ZU_ANNOTATION p_annotation,
                                     int p_page) const {
  QString text = tr("Link");
  if (!p_document || !p_annotation || p_page < 0)
    return text;
  FPDF_LINK link = FPDFAnnotDict_GetLink(p_annotation);
  if (!link)
    return text;
  switch (FPDFLink_GetTargetType(link)) {
    case 0:
      return text + QStringLiteral(" [") + tr("None") + QLatin1Char(']');
    case 1:
      return text + QStringLiteral(" [") + tr("Destination") + QLatin1Char(']');
    case 2:
      return text + QStringLiteral(" [") + tr("Named dest.") + QLatin1Char(']');
    case 3:
      return text + QStringLiteral(" [") + tr("Action") + QLatin1Char(']');
    default:
      return text;
  }
}

FPDF_ZU_ANNOTATION ZuPDFLinksSideMenu::annotationOf(const QTreeWidgetItem* p_row) const {
  return ZuSidePanelUtils::rowAnnotation(p_row, AnnotationRole, documentHandle());
}

void ZuPDFLinksSideMenu::updateItemText(QTreeWidgetItem* p_row) {
  updateItemText(p_row, annotationOf(p_row));
}

// Takes the annotation from the caller, so addLinkItem can label a new row without looking up the
// reference it has just stored. A null row or annotation leaves the text as it was.
void ZuPDFLinksSideMenu::updateItemText(QTreeWidgetItem* p_row, FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_row || !p_annotation)
    return;
  const ZuEngineLock lock;
  p_row->setText(0, itemText(documentHandle(), p_annotation, pageOf(p_row)));
}

// The page is stored before the text is made, since updateItemText reads it back through pageOf.
// The new row goes to the end of its page, and the tree owns it through the page row.
QTreeWidgetItem* ZuPDFLinksSideMenu::addLinkItem(FPDF_ZU_ANNOTATION p_annotation,
                                                 int p_page,
                                                 QTreeWidgetItem* p_pageRow) {
  auto* row = new QTreeWidgetItem;
  ZuSidePanelUtils::setRowAnnotation(row, AnnotationRole, documentHandle(), p_annotation, p_page);
  row->setData(0, PageRole, p_page);
  updateItemText(row, p_annotation);
  p_pageRow->addChild(row);
  row->setExpanded(true);
  return row;
}

// Returns null for an annotation that is not a link, as reports of new annotations can name other
// kinds as well. The page row is created when the page had no links until now.
QTreeWidgetItem* ZuPDFLinksSideMenu::insertLinkItem(FPDF_ZU_ANNOTATION p_annotation, int p_page) {
  const ZuEngineLock lock;
  if (FPDFAnnotDict_GetSubtype(p_annotation) != FPDF_ANNOT_LINK)
    return nullptr;
  const QString label = pageLabel(p_page);
  QTreeWidgetItem* pageRow = nullptr;
  for (int i = 0; i < m_tree->topLevelItemCount() && !pageRow; ++i)
    if (m_tree->topLevelItem(i)->text(0) == label)
      pageRow = m_tree->topLevelItem(i);
  if (!pageRow) {
    pageRow = makePageRow(p_page);
    // Starts at the end and moves to the first page row with a higher index. With rows for pages
    // 0, 2 and 5, page 3 goes in at position 2, before page 5, while page 7 keeps position 3 and
    // is appended.
    int at = m_tree->topLevelItemCount();
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
      if (m_tree->topLevelItem(i)->data(0, AnnotationRole).toInt() > p_page) {
        at = i;
        break;
      }
    m_tree->insertTopLevelItem(at, pageRow);
    // Expanding works only on an item that is already in a tree, so this has to follow the
    // insertion.
    pageRow->setExpanded(true);
  }
  return addLinkItem(p_annotation, p_page, pageRow);
}

// Looks at direct children only, which is enough because links sit right below their page row. A
// null row finds nothing.
QTreeWidgetItem* ZuPDFLinksSideMenu::findItemBelow(FPDF_ZU_ANNOTATION p_annotation,
                                                   int p_page,
                                                   QTreeWidgetItem* p_row) const {
  for (int i = 0; p_row && i < p_row->childCount(); ++i) {
    QTreeWidgetItem* child = p_row->child(i);
    if (annotationRefOf(child).refersTo(p_annotation, p_page))
      return child;
  }
  return nullptr;
}

// A start row limits the search to its children, and null searches every page. The callers here
// all pass null.
QTreeWidgetItem* ZuPDFLinksSideMenu::findItem(FPDF_ZU_ANNOTATION p_annotation,
                                              int p_page,
                                              QTreeWidgetItem* p_start) const {
  if (p_start)
    return findItemBelow(p_annotation, p_page, p_start);
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    if (QTreeWidgetItem* found = findItemBelow(p_annotation, p_page, m_tree->topLevelItem(i)))
      return found;
  return nullptr;
}

// Accepts null, so the result of findItem can be passed on unchecked. The row is taken out of the
// tree before it is deleted, which can move the current item and so run onCurrentItemChanged. A
// page row stays when its last link goes, and insertLinkItem finds it again by its label.
void ZuPDFLinksSideMenu::removeRow(QTreeWidgetItem* p_row) {
  if (!p_row)
    return;
  qDeleteAll(p_row->takeChildren());
  if (QTreeWidgetItem* parent = p_row->parent())
    parent->removeChild(p_row);
  else
    m_tree->takeTopLevelItem(m_tree->indexOfTopLevelItem(p_row));
  delete p_row;
}

// Enables the actions for the new row, then shows the link in the view, reports the selection and
// refreshes the properties page. While m_syncing is set the selection came from a report, so
// scrolling the view and reporting back are left out; the actions and the properties are still
// updated.
void ZuPDFLinksSideMenu::onCurrentItemChanged(QTreeWidgetItem* p_current, QTreeWidgetItem*) {
  const bool isLink = isLinkRow(p_current);
  m_nextAction->setEnabled(isLink && ZuSidePanelUtils::nextSelectableItem(p_current));
  m_prevAction->setEnabled(isLink && ZuSidePanelUtils::previousSelectableItem(p_current));
  for (QAction* action : {m_deleteAction, m_executeAction})
    action->setEnabled(isLink);
  // Without a link properties editor in the view there is nothing to open.
  m_editAction->setEnabled(isLink && ZuSidePanelUtils::hasPropertiesEditor(documentView(), 2));
  ZuPDFDocumentView* view = documentView();
  FPDF_ZU_ANNOTATION annotation = isLink ? annotationOf(p_current) : nullptr;
  if (!m_syncing && annotation && view)
    ZuSidePanelUtils::showAnnotationInView(view, annotation, pageOf(p_current));
  if (!m_syncing && view) {
    // The report goes out even without an annotation. For a page row, or a link that is gone, it
    // has no entity and so names nothing as selected.
    ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::SideMenu, sideMenuId()),
                          ZuReportChangeSelection, ZuReportCategoryAnnotation);
    if (annotation)
      report.addEntity(new ZuFPDFZuAnnotationReportEntity(annotation, pageOf(p_current)));
    view->processChangeReport(&report);
  }
  showCurrentItemProperties(false);
}

// Loads the current link into m_properties, the one object shared by all rows, and shows its page.
// p_open is handed on to the view: the Properties action and an incoming selection pass true, a
// plain change of row passes false.
void ZuPDFLinksSideMenu::showCurrentItemProperties(bool p_open) {
  ZuPDFDocumentView* view = documentView();
  if (!view)
    return;
  // Takes the previous link's page away before m_properties is refilled. Every early return below
  // therefore ends with no page shown instead of one for another link.
  view->showPropertiesSideMenuPage(nullptr, false);
  QTreeWidgetItem* current = m_tree->currentItem();
  ZuPDFDocument* document = view->pdfDocument();
  if (!isLinkRow(current) || !document || !document->handle())
    return;
  FPDF_ZU_ANNOTATION annotation = annotationOf(current);
  if (!annotation)
    return;
  FPDF_LINK link = nullptr;
  {
    const ZuEngineLock lock;
    link = FPDFAnnotDict_GetLink(annotation);
  }
  if (!link)
    return;
  m_properties.setDocument(document->handle());
  m_properties.setPageCount(document->pageCount());
  m_properties.setFormHandle(document->formField() ? document->formField()->formHandle() : nullptr);
  m_properties.setAnnotation(annotation);
  m_properties.setPageIndex(pageOf(current));
  m_properties.setLink(link);
  view->showPropertiesSideMenuPage(&m_properties, p_open);
}

void ZuPDFLinksSideMenu::onActionEditTriggered() {
  showCurrentItemProperties(true);
}

// Finds the row through the link that was edited, not through the current row. An edit can change
// the kind of target, and the label with it, for example from "Link [None]" to "Link [Action]".
void ZuPDFLinksSideMenu::editPropertiesEdited() {
  updateItemText(findItem(m_properties.annotation(), m_properties.pageIndex(), nullptr));
}

void ZuPDFLinksSideMenu::onActionFoldAllTriggered() {
  m_tree->collapseAll();
}

void ZuPDFLinksSideMenu::onActionUnfoldAllTriggered() {
  m_tree->expandAll();
}

// Setting the current item runs onCurrentItemChanged, so the view and the properties page follow
// without further calls. At the last link nothing happens.
void ZuPDFLinksSideMenu::onActionNextTriggered() {
  if (QTreeWidgetItem* next = ZuSidePanelUtils::nextSelectableItem(m_tree->currentItem())) {
    m_tree->setCurrentItem(next);
    m_tree->scrollToItem(next);
  }
}

void ZuPDFLinksSideMenu::onActionPrevTriggered() {
  if (QTreeWidgetItem* previous = ZuSidePanelUtils::previousSelectableItem(m_tree->currentItem())) {
    m_tree->setCurrentItem(previous);
    m_tree->scrollToItem(previous);
  }
}

// Runs the current row, which the first press of the double click has already set to p_item. Page
// rows are left out.
void ZuPDFLinksSideMenu::onItemDoubleClicked(QTreeWidgetItem* p_item, int) {
  if (isLinkRow(p_item))
    onActionExecuteTriggered();
}

// Follows the current link by its target type: 3 runs the action, 1 and 2 go to a page, and 0 does
// nothing. A missing action or an invalid destination is ignored without a message.
void ZuPDFLinksSideMenu::onActionExecuteTriggered() {
  QTreeWidgetItem* current = m_tree->currentItem();
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocumentSingleView* single = view ? view->activeSingleView() : nullptr;
  FPDF_DOCUMENT document = documentHandle();
  // A row whose link is gone follows nothing.
  FPDF_ZU_ANNOTATION annotation = annotationOf(current);
  if (!isLinkRow(current) || !single || !document || !annotation)
    return;
  FPDF_LINK link = nullptr;
  int target = 0;
  FPDF_ACTION action = nullptr;
  {
    // The lock covers just the engine calls that read the link. It is released before the action
    // runs, since that can stop at a prompt and wait for the user.
    const ZuEngineLock lock;
    link = FPDFAnnotDict_GetLink(annotation);
    target = link ? FPDFLink_GetTargetType(link) : 0;
    if (target == 3)
      action = FPDFLink_GetAction(link);
  }
  if (!link)
    return;
  if (target == 3) {
    // The single view runs the chain with the security prompts the settings ask for.
    if (action)
      single->executeActions(action, ZuPDFActionSource::fromLink(link));
  } else if (target == 1 || target == 2) {
    const ZuPDFDestination destination = ZuPDFDestinationHelper::linkDestination(document, link);
    if (destination.valid)
      single->goToDestination(destination);
  }
}

void ZuPDFLinksSideMenu::onActionDeleteTriggered() {
  QTreeWidgetItem* current = m_tree->currentItem();
  if (!isLinkRow(current) || !documentView())
    return;
  // A row whose link is gone deletes nothing; the row itself goes.
  FPDF_ZU_ANNOTATION annotation = annotationOf(current);
  if (!annotation) {
    removeRow(current);
    return;
  }
  // The row is removed by the callback, so the helper decides when it goes; nothing after this
  // call may use the row.
  ZuSidePanelUtils::deleteAnnotation(documentView(), sideMenuId(), annotation, pageOf(current),
                                     [this, current]() { removeRow(current); });
}

// Applies changes reported by the view to the rows. Before the tree is built only selections
// matter, because the first build reads the whole document and picks up all other changes by
// itself.
void ZuPDFLinksSideMenu::onChangeReport(const ZuChangeReport* p_report) {
  if (!p_report)
    return;
  if (!m_built && p_report->kind() != ZuReportChangeSelection)
    return;
  if (!p_report->hasCategory(ZuReportCategoryAnnotation) &&
      !p_report->hasCategory(ZuReportCategoryPages))
    return;
  if (!documentHandle())
    return;
  QList<ZuFPDFZuAnnotationReportEntity*> entities;
  for (ZuReportEntity* entity : p_report->entities())
    if (auto* annotation = dynamic_cast<ZuFPDFZuAnnotationReportEntity*>(entity))
      entities.append(annotation);
  switch (p_report->kind()) {
    case ZuReportChangeNew: {
      QTreeWidgetItem* last = nullptr;
      for (ZuFPDFZuAnnotationReportEntity* entity : entities)
        if (QTreeWidgetItem* row = insertLinkItem(
                static_cast<FPDF_ZU_ANNOTATION>(entity->annotation()), entity->pageIndex()))
          last = row;
      // Scrolls to the last link added but leaves the current row alone, so adding links does not
      // change the selection.
      if (last)
        m_tree->scrollToItem(last);
      break;
    }
    case ZuReportChangeDeleted:
      // Annotations of other kinds have no row; findItem gives null for them and removeRow ignores
      // it.
      for (ZuFPDFZuAnnotationReportEntity* entity : entities)
        removeRow(findItem(static_cast<FPDF_ZU_ANNOTATION>(entity->annotation()),
                           entity->pageIndex(), nullptr));
      break;
    case ZuReportChangeSelection: {
      // A hidden panel builds its tree only if the selection includes a link. Selecting other
      // annotations does not cost a scan of all pages.
      if (!m_built) {
        bool namesLink = false;
        {
          const ZuEngineLock lock;
          for (ZuFPDFZuAnnotationReportEntity* entity : entities)
            namesLink = namesLink || FPDFAnnotDict_GetSubtype(static_cast<FPDF_ZU_ANNOTATION>(
                                         entity->annotation())) == FPDF_ANNOT_LINK;
        }
        if (namesLink)
          ensureTreeBuilt();
        if (!m_built)
          return;
      }
      // Has to be set before setCurrentItem, whose signal runs onCurrentItemChanged at once and
      // would otherwise send the selection back to the view. Each way out below must clear it
      // again.
      m_syncing = true;
      QTreeWidgetItem* row = nullptr;
      // Only the first entity of the report counts, as the tree has one current row. If it is not
      // an annotation with a row here, the current row is cleared.
      auto* first =
          p_report->entities().isEmpty()
              ? nullptr
              : dynamic_cast<ZuFPDFZuAnnotationReportEntity*>(p_report->entities().first());
      if (first)
        row = findItem(static_cast<FPDF_ZU_ANNOTATION>(first->annotation()), first->pageIndex(),
                       nullptr);
      // The row is already current, for instance when the selection started in this panel, so the
      // properties page is left as it is.
      if (row && row == m_tree->currentItem()) {
        m_syncing = false;
        return;
      }
      m_tree->setCurrentItem(row);
      // The change of row has already loaded the page with false; this second call passes true.
      if (row)
        showCurrentItemProperties(true);
      m_syncing = false;
      break;
    }
    case ZuReportChangePages:
      // Adding, removing or moving pages can shift the page index and label of many rows at once,
      // so the tree is read anew instead of patched.
      rebuildTree();
      break;
    default:
      break;
  }
}
