/*
 * Holds the main window's content: the ribbon on top, below it a splitter with one or two document
 * groups, and a landing page that covers the splitter while no tab is open. The groups report tab
 * and focus changes by signals; the slots here record the active group and view and bring the
 * title, the commands, the ribbon and the landing page in line. All of them share one root command
 * manager, so views have to be gone before it is. Splitting and joining move views between the
 * groups without deleting them. Files from the command line open only after the first show.
 */
#include "mainwindow/zumainwidget.h"

#include "mainwindow/zumainribbonbuilder.h"

#include "mainwindow/zulandingpage.h"

#include <QMenu>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "commands/framework/zucommandids.h"
#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "mainwindow/zumainwidgetservices.h"
#include "mainwindow/zupdfdocumentviewinterface.h"
#include "model/zudocument.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace Ids = ZuCommandIds;

// Q_INIT_RESOURCE has to be used outside any namespace, hence a free function at global scope. It
// keeps the resources registered even when they are linked in from a static library, where the
// linker could drop them.
static void initMainWindowResources() {
  Q_INIT_RESOURCE(mainwindow);
}

// The order matters: the ribbon is built before the commands are registered, because the
// registration already hides the ribbon's close button, and the first group exists before it is
// made the active one.
ZuMainWidget::ZuMainWidget(QWidget* p_parent) : QWidget(p_parent) {
  initMainWindowResources();
  ZuWidgetServices::ensureResources();
  setCursor(Qt::ArrowCursor);
  setAcceptDrops(true);

  m_layout = new QVBoxLayout();
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  // The layout owns the spacer only while it is in it, so the destructor checks for that before
  // deleting.
  m_topSpacer = new QSpacerItem(3, 3, QSizePolicy::Expanding, QSizePolicy::Preferred);
  m_layout->addSpacerItem(m_topSpacer);

  // The ribbon area: the ribbon builder puts the ribbon into it.
  m_ribbonArea = new QWidget(this);
  m_ribbonArea->setObjectName(QStringLiteral("ribbonArea"));
  auto* ribbonLayout = new QVBoxLayout(m_ribbonArea);
  ribbonLayout->setContentsMargins(0, 0, 0, 0);
  ribbonLayout->setSpacing(0);
  // The builder is optional. Without it m_ribbon stays null, which is why uses of m_ribbon in this
  // class check it first.
  if (ZuMainWidgetServices::instance().buildRibbon) {
    m_ribbon.reset(ZuMainWidgetServices::instance().buildRibbon(this));
    if (m_ribbon && m_ribbon->widget())
      ribbonLayout->addWidget(m_ribbon->widget());
    if (m_ribbon && m_ribbon->rotateMenu())
      connect(m_ribbon->rotateMenu(), &QMenu::aboutToShow, this, &ZuMainWidget::updateRotateMenu);
  }
  // No document is open yet, so just the categories that work without one start enabled.
  updateRibbonCategories(false);
  m_layout->addWidget(m_ribbonArea);

  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // A group can be dragged down to width 0; onDocGroupViewSplitterMoved takes that as the wish to
  // end the split.
  m_splitter->setChildrenCollapsible(true);
  m_splitter->setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/splitter_doc.qss")));
  connect(m_splitter, &QSplitter::splitterMoved, this, &ZuMainWidget::onDocGroupViewSplitterMoved);
  // The splitter can change its size while this widget keeps its own, for instance when the ribbon
  // area changes height. The filter then moves the widgets that lie over it.
  m_splitter->installEventFilter(this);

  m_firstGroupView = createGroupView(true);
  m_firstGroupView->setJoinButtonVisible(false);
  m_firstGroupView->setSplitButtonVisible(true);
  m_splitter->addWidget(m_firstGroupView);
  m_layout->addWidget(m_splitter);
  setLayout(m_layout);

  // The unsupported-feature bar and the landing page lie over the splitter; their content
  // comes from the document view and the landing page.
  m_unsupportedFeatureBar = new QWidget(this);
  m_unsupportedFeatureBar->setObjectName(QStringLiteral("unsupportedFeatureBar"));
  m_unsupportedFeatureBar->hide();
  m_landingPage = new ZuLandingPageWidget(this);
  // The files of the command line open right after the first show: until they have been
  // tried the landing page stays hidden, rather than being drawn once and covered at once.
  if (!commandLinePaths(ZuMainWidgetServices::commandLine(), false).isEmpty())
    m_landingPage->hide();

  registerApplicationCommands();

  m_activeGroupView = m_firstGroupView;
  if (ZuDocumentView* view = m_firstGroupView->currentDocumentView())
    setActiveDocumentView(view);
}

// Child widgets are otherwise deleted by the QWidget destructor, which runs after the members,
// m_commandManager included, are gone. Deleting the views by hand here is what keeps the order
// right.
ZuMainWidget::~ZuMainWidget() {
  delete m_magnifyWindow.data();
  // The views go before the root manager that their managers hang from.
  const QList<ZuDocumentGroupView*> groups = documentGroupViews();
  for (ZuDocumentGroupView* group : groups) {
    // No focus or tab report reaches this half-destroyed widget.
    group->disconnect(this);
    for (ZuDocumentView* view : group->documentViews())
      delete view;
  }
  m_activeDocumentView = nullptr;
  // Out of the layout in full-screen mode, the spacer is ours to delete.
  if (m_layout->indexOf(m_topSpacer) < 0)
    delete m_topSpacer;
}

// Makes a group that hangs from the root manager and reports to this widget. With p_connectSplit
// false a split request from the group has no effect; the second group is made that way, so there
// are never more than two.
ZuDocumentGroupView* ZuMainWidget::createGroupView(bool p_connectSplit) {
  auto* group = new ZuDocumentGroupView(m_splitter, &m_commandManager);
  connect(group, &ZuDocumentGroupView::sActiveDocumentGroupViewTabChanged, this,
          &ZuMainWidget::onActiveDocumentGroupViewTabChanged);
  connect(group, &ZuDocumentGroupView::sCountDocumentGroupViewTabsChanged, this,
          &ZuMainWidget::onCountDocumentGroupViewTabsChanged);
  connect(group, &ZuDocumentGroupView::sDocumentGroupViewPreTabClose, this,
          &ZuMainWidget::onDocumentGroupViewPreTabClose);
  connect(group, &ZuDocumentGroupView::sDocumentGroupViewTabClosed, this,
          &ZuMainWidget::onDocumentGroupViewTabClosed);
  connect(group, &ZuDocumentGroupView::sRequestJoinDocumentGroupView, this,
          &ZuMainWidget::onJoinDocumentGroupViewRequested);
  if (p_connectSplit)
    connect(group, &ZuDocumentGroupView::sRequestSplitDocumentGroupView, this,
            &ZuMainWidget::onSplitDocumentGroupViewRequested);
  connect(group, &ZuDocumentGroupView::sDocumentGroupViewTabTransferRequest, this,
          &ZuMainWidget::onDocumentGroupViewTabTransferRequest);
  connect(group, &ZuDocumentGroupView::sThisOrChildGotFocus, this,
          &ZuMainWidget::onDocumentGroupViewOrChildGotFocus);
  return group;
}

void ZuMainWidget::registerApplicationCommands() {
  // The factory may be unset or return null for an id; the general ZuMainWidgetCommand then stands
  // in, so each id gets a command.
  const auto& factory = ZuMainWidgetServices::instance().createApplicationCommand;
  for (int id : zuApplicationCommandIds()) {
    ZuCommand* command = factory ? factory(id, this) : nullptr;
    m_commandManager.registerCommand(command ? command : new ZuMainWidgetCommand(id, this));
    if (id == Ids::PrintDocumentView) {
      // The document-bound commands start disabled.
      for (int disabled : {Ids::savePDFDocument(0), Ids::savePDFDocument(1),
                           Ids::savePDFDocument(2), Ids::CloseCurrentDocument}) {
        m_commandManager.setCommandEnabled(disabled, false);
      }
      if (m_ribbon)
        m_ribbon->setCloseDocumentButtonVisible(false);
      for (int disabled :
           {Ids::PrintActiveDocument, Ids::PrintDocumentView, Ids::savePDFDocument(3)}) {
        m_commandManager.setCommandEnabled(disabled, false);
      }
      // Export ids run consecutively from ExportPDFDocumentBase: format 2 has the id base + 2.
      for (int format = 0; format < Ids::ExportFormatCount; ++format)
        m_commandManager.setCommandEnabled(Ids::ExportPDFDocumentBase + format, false);
    }
  }
  // A command whose window or service is not there reports disabled rather than doing
  // nothing when pressed.
  for (int id : zuApplicationCommandIds()) {
    // A second pass after the first, so that an unavailable command ends up disabled whatever was
    // set while registering.
    if (!ZuMainWidgetServices::available(id))
      m_commandManager.setCommandEnabled(id, false);
  }
}

bool ZuMainWidget::triggerShortcut(const QKeySequence& p_sequence) {
  return m_commandManager.triggerShortcut(p_sequence);
}

// The splitter itself is the record of the groups, in order from left to right, so splitting and
// joining keep no second list. The result is a copy, which stays valid when a caller adds or
// removes a group during a loop.
QList<ZuDocumentGroupView*> ZuMainWidget::documentGroupViews() const {
  QList<ZuDocumentGroupView*> groups;
  for (int i = 0; i < m_splitter->count(); ++i) {
    if (auto* group = qobject_cast<ZuDocumentGroupView*>(m_splitter->widget(i)))
      groups.append(group);
  }
  return groups;
}

// Counts over both groups: 2 tabs in the first and 3 in the second give 5.
int ZuMainWidget::totalTabCount() const {
  int n = 0;
  for (ZuDocumentGroupView* group : documentGroupViews())
    n += group->tabCount();
  return n;
}

// Falls back to the first group as long as no group has been made active.
ZuDocumentGroupView* ZuMainWidget::targetGroupView() const {
  return m_activeGroupView ? m_activeGroupView : m_firstGroupView;
}

QWidget* ZuMainWidget::documentViewParent() const {
  ZuDocumentGroupView* group = targetGroupView();
  return group ? group->stack() : nullptr;
}

// Starts with p_widget itself, so a group is its own result. A dialog counts as inside a group
// when its parent chain leads there. Null input or no group above gives null.
ZuDocumentGroupView* ZuMainWidget::groupViewOf(QWidget* p_widget) const {
  for (QWidget* w = p_widget; w; w = w->parentWidget()) {
    if (auto* group = qobject_cast<ZuDocumentGroupView*>(w))
      return group;
  }
  return nullptr;
}

// Looks at the direct parent only; null when this widget sits in something else, so callers have
// to check.
ZuCustomTitlebarWindow* ZuMainWidget::hostWindow() const {
  return qobject_cast<ZuCustomTitlebarWindow*>(parentWidget());
}

// ---- Active view and title ----

void ZuMainWidget::setActiveDocumentView(ZuDocumentView* p_view) {
  // Also ends the repeated call that comes when a tab change makes its group active and the group
  // names the same view again.
  if (p_view == m_activeDocumentView)
    return;
  if (m_activeDocumentView)
    m_activeDocumentView->setActive(false);
  m_activeDocumentView = p_view;
  // Besides the title this marks the new view active, the counterpart of setActive(false) above. A
  // null view leaves the product title alone.
  updateWindowTitle();
  // The enabled states are set first, since the ribbon entries updated at the end read them from
  // the manager.
  updateCommandStates();
  m_commandManager.syncCommandActions(false);
  // The ribbon's entries follow the commands the new view brings or takes away.
  if (m_ribbon)
    ZuMainRibbonBuilder::updateEntryStates(&m_commandManager);
}

// Null when no PDF view is active, so callers must check.
ZuPDFDocumentView* ZuMainWidget::activePDFDocumentView() const {
  ZuPDFDocumentViewInterface* pdf = ZuDocumentGroupView::pdfInterfaceOf(m_activeDocumentView);
  return pdf ? pdf->pdfDocumentView() : nullptr;
}

// An empty group becomes active too, but the active view then stays the previous one.
void ZuMainWidget::makeGroupActive(ZuDocumentGroupView* p_group) {
  m_activeGroupView = p_group;
  if (ZuDocumentView* view = p_group->currentDocumentView())
    setActiveDocumentView(view);
}

// Either group can send this. The view is set first, then its group if it was not the active one,
// so both always point to the same side.
void ZuMainWidget::onActiveDocumentGroupViewTabChanged(ZuDocumentGroupView* p_groupView,
                                                       ZuDocumentView*,
                                                       ZuDocumentView* p_newDocView) {
  setActiveDocumentView(p_newDocView);
  if (!p_newDocView) {
    // Joining removes a group, possibly the one still sending this signal, so it waits for the
    // event loop. The mode is checked again then, as the split may have ended meanwhile, and the
    // timer is dropped if this widget dies first.
    QTimer::singleShot(0, this, [this]() {
      if (m_splitMode == 1)
        setSplitMode(false);
    });
  } else if (p_groupView && p_groupView != m_activeGroupView) {
    makeGroupActive(p_groupView);
  }
}

void ZuMainWidget::onDocumentGroupViewOrChildGotFocus(ZuDocumentGroupView* p_groupView) {
  if (!p_groupView || p_groupView == m_activeGroupView)
    return;
  makeGroupActive(p_groupView);
}

// p_oldTabCount belongs to the reporting group, while the states follow the total over both
// groups.
void ZuMainWidget::onCountDocumentGroupViewTabsChanged(ZuDocumentGroupView*,
                                                       int p_oldTabCount,
                                                       int) {
  const int n = totalTabCount();
  updateRibbonCategories(n > 0);
  // True also for the first tab of a second group: with 3 tabs in the first, the old count is 0
  // and n is 4.
  if (p_oldTabCount == 0 && n > 0)
    m_commandManager.syncCommandActions(true);
  m_landingPage->setVisible(n <= 0);
  updateCommandStates();
  m_commandManager.setCommandEnabled(Ids::CloseCurrentDocument, n > 0);
  if (m_ribbon)
    m_ribbon->setCloseDocumentButtonVisible(n > 0);
  // With a single tab, closing all or the others adds nothing to closing the current one, so at n
  // = 1 only CloseCurrentDocument is on.
  m_commandManager.setCommandEnabled(Ids::CloseAllDocuments, n > 1);
  m_commandManager.setCommandEnabled(Ids::CloseOtherDocuments, n > 1);
  m_commandManager.setCommandEnabled(Ids::PrintActiveDocument, n > 0);
  m_commandManager.setCommandEnabled(Ids::PrintDocumentView, n > 0);
}

// Both calls read the active view, not the document passed in, so a change in a background
// document gives the same result as before.
void ZuMainWidget::onDocumentModifiedChanged(const ZuDocument&, bool) {
  updateWindowTitle();
  updateCommandStates();
}

void ZuMainWidget::onDocumentGroupViewTabClosed(ZuDocumentGroupView*, ZuDocumentView*, bool) {}

// Variant 0 of saving needs a modified active document, the others just an open tab: with one
// unmodified document, variant 0 is off and 1 to 3 are on.
void ZuMainWidget::updateCommandStates() {
  const int n = totalTabCount();
  const bool modified = m_activeDocumentView && m_activeDocumentView->document() &&
                        m_activeDocumentView->document()->isModified();
  m_commandManager.setCommandEnabled(Ids::savePDFDocument(0), n > 0 && modified);
  for (int variant : {1, 2, 3})
    m_commandManager.setCommandEnabled(Ids::savePDFDocument(variant), n > 0);
  for (int format = 0; format < Ids::ExportFormatCount; ++format) {
    const int id = Ids::ExportPDFDocumentBase + format;
    // Availability is asked again here; the tab count alone would switch an export back on that
    // the registration had turned off.
    m_commandManager.setCommandEnabled(id, n > 0 && ZuMainWidgetServices::available(id));
  }
}

void ZuMainWidget::updateRibbonCategories(bool p_documentsOpen) {
  if (!m_ribbon)
    return;
  // Tab and category are compared as a pair, so a category of the same name in another tab does
  // not stay on. With no document open, start/help is enabled and a pair not listed here is
  // disabled.
  static const QList<QPair<QString, QString>> alwaysOn{
      {QStringLiteral("start"), QStringLiteral("help")},
      {QStringLiteral("start"), QStringLiteral("update")},
      {QStringLiteral("advanced"), QStringLiteral("extras")},
      {QStringLiteral("convert"), QStringLiteral("import")}};
  for (const auto& category : m_ribbon->categories()) {
    m_ribbon->setCategoryEnabled(category.first, category.second,
                                 p_documentsOpen || alwaysOn.contains(category));
  }
}

void ZuMainWidget::updateWindowTitle() {
  QString title = QString::fromLatin1(kProductTitle);
  if (m_activeDocumentView) {
    // Done on each title update, before the title text is asked for. setActiveDocumentView relies
    // on this call to activate the new view, so it must not be dropped as a mere title matter.
    m_activeDocumentView->setActive(true);
    title = m_activeDocumentView->titleText(false, true, true) + QStringLiteral(" - ") + title;
  }
  if (ZuCustomTitlebarWindow* window = hostWindow())
    window->setWindowTitle(title);
}

void ZuMainWidget::refreshTabsAndTitle() {
  for (ZuDocumentGroupView* group : documentGroupViews())
    group->refreshTabTexts();
  updateWindowTitle();
}

void ZuMainWidget::updateDocumentTab(ZuPDFDocumentView* p_view) {
  for (ZuDocumentGroupView* group : documentGroupViews())
    group->activateDocumentView(p_view);
}

// Only the group that holds the view is told; a view in no group is ignored.
void ZuMainWidget::activateDocumentView(ZuDocumentView* p_view) {
  for (ZuDocumentGroupView* group : documentGroupViews()) {
    if (group->documentViews().contains(p_view))
      group->activateView(p_view);
  }
}

// ---- Split and join ----

void ZuMainWidget::setSplitMode(bool p_split) {
  if (int(p_split) == m_splitMode)
    return;
  // Set before any tab moves: the moves send signals back into this class, and a nested request
  // for the same mode then returns at the check above.
  m_splitMode = p_split ? 1 : 0;
  if (p_split) {
    if (m_splitter->count() != 1)
      return;
    m_firstGroupView->setJoinButtonVisible(true);
    m_firstGroupView->setSplitButtonVisible(false);
    m_firstGroupView->setTopBarForced(true);
    ZuDocumentGroupView* second = createGroupView(false);
    second->setJoinButtonVisible(true);
    second->setSplitButtonVisible(false);
    second->setTopBarForced(true);
    m_splitter->addWidget(second);
    // Equal values are what counts, as QSplitter scales the sizes to the room it has: a width of
    // 1001 gives 501 twice, and the groups still share the space evenly.
    const int half = qRound(m_splitter->width() / 2.0);
    m_splitter->setSizes({half, half});
    // Fetched before closeTab, because afterwards the group's current view is another one or none.
    // The view itself lives on and moves to the second group.
    ZuDocumentView* current = m_firstGroupView->currentDocumentView();
    m_firstGroupView->closeTab(0, false);
    if (current)
      second->addDocumentView(current);
    return;
  }
  if (m_splitter->count() <= 1)
    return;
  // Adding the second group's views can change the current tab, so the view shown now is
  // remembered and activated again at the end. It is null if the first group was empty.
  ZuDocumentView* remembered = m_firstGroupView->currentDocumentView();
  m_firstGroupView->setJoinButtonVisible(false);
  m_firstGroupView->setSplitButtonVisible(true);
  m_firstGroupView->setTopBarForced(false);
  auto* second = qobject_cast<ZuDocumentGroupView*>(m_splitter->widget(1));
  if (second) {
    const QList<ZuDocumentView*> views = second->documentViews();
    // Stack order is the order the views were added; the tab order is what the user sees.
    QList<ZuDocumentView*> ordered;
    for (ZuDocumentView* view : views)
      ordered.append(view);
    // The views were listed before this call, since the group no longer has its tabs afterwards;
    // they are then added to the first group one by one.
    second->closeTab(1, false);
    for (ZuDocumentView* view : ordered)
      m_firstGroupView->addDocumentView(view);
    if (m_activeGroupView == second)
      m_activeGroupView = m_firstGroupView;
    second->hide();
    // Leaving the splitter at once makes documentGroupViews and the tab counts skip the group. The
    // deletion itself waits, because the join request may come from a signal of this very group.
    second->setParent(nullptr);
    second->deleteLater();
  }
  if (remembered)
    m_firstGroupView->activateView(remembered);
  m_activeGroupView = m_firstGroupView;
  // Brings title and commands in line with the group that is left; when its current view is
  // already the active one, the call returns at once.
  setActiveDocumentView(m_firstGroupView->currentDocumentView());
}

void ZuMainWidget::onSplitDocumentGroupViewRequested() {
  setSplitMode(true);
}

void ZuMainWidget::onJoinDocumentGroupViewRequested() {
  setSplitMode(false);
}

// Sizes such as {0, 800} or {800, 0} mean that one side was dragged shut. Either way the tabs
// gather in the first group, so no view stays hidden in a collapsed one.
void ZuMainWidget::onDocGroupViewSplitterMoved(int, int) {
  for (int size : m_splitter->sizes()) {
    if (size == 0) {
      setSplitMode(false);
      return;
    }
  }
}

void ZuMainWidget::onDocumentGroupViewTabTransferRequest(ZuDocumentView* p_srcDocView,
                                                         ZuDocumentView* p_dstDocView,
                                                         ZuDocumentGroupView* p_srcGroupView,
                                                         ZuDocumentGroupView* p_dstGroupView) {
  // The source view has to be the current one of its group, because closeTab(0, false) below is
  // not told which view to take out.
  if (!p_srcDocView || p_dstDocView == p_srcDocView || !p_srcGroupView || !p_dstGroupView ||
      p_srcGroupView == p_dstGroupView || p_srcGroupView->currentDocumentView() != p_srcDocView)
    return;
  // The first group is permanent and must not be left empty. Moving its only tab therefore joins
  // the groups: 1 tab there and 2 in the second become 3 in the first.
  if (p_srcGroupView == m_firstGroupView && p_srcGroupView->tabCount() == 1) {
    setSplitMode(false);
    return;
  }
  p_srcGroupView->closeTab(0, false);
  p_dstGroupView->addDocumentView(p_srcDocView);
}

// ---- First show, geometry ----

void ZuMainWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // Show events come again, for example after hiding and showing the window, but the start-up work
  // runs once. The zero timer lets the current show finish first.
  if (m_firstShowPending) {
    m_firstShowPending = false;
    QTimer::singleShot(0, this, &ZuMainWidget::onFirstShown);
  }
}

void ZuMainWidget::onFirstShown() {
  updateWindowTitle();
  if (ZuCustomTitlebarWindow* window = hostWindow()) {
    // Qt::UniqueConnection refuses a second identical connection, so a state change is never
    // handled twice.
    connect(window, &ZuResizeableTitlebarlessWindow::sCustomWindowStateChanged, this,
            &ZuMainWidget::onWindowStateChanged, Qt::UniqueConnection);
  }
  if (m_ribbon &&
      ZuMainWidgetServices::setting(QStringLiteral("view/menu_visibility/top_side_main_menu"))
          .toBool()) {
    // An empty or unset tab name falls back to the start tab.
    QString tab = ZuMainWidgetServices::setting(
                      QStringLiteral("view/menu_visibility/top_side_main_menu_tab_name"))
                      .toString();
    m_ribbon->activateTab(tab.isEmpty() ? QStringLiteral("start") : tab);
  }
  placeLandingPage();
  // The command line's files open as soon as the window is up, with no pass of the event
  // loop between: the window's first paint then mostly shows them already.
  onDelayedFirstShown();
}

void ZuMainWidget::onDelayedFirstShown() {
  // A window that closed meanwhile (the program is ending) opens nothing any more.
  if (!window()->isVisible())
    return;
  // The program's own command line opens even when a box about the start stands in front;
  // only files handed over by a second start wait for modal windows.
  openCommandLine(ZuMainWidgetServices::commandLine());
  // The constructor hid the landing page when the command line named files. If none of them
  // opened, no tab count changed and nothing else would bring the page back.
  m_landingPage->setVisible(totalTabCount() <= 0);
}

void ZuMainWidget::onRibbonMenuDocumentCloseButtonClicked() {
  m_commandManager.executeCommand(Ids::CloseCurrentDocument);
}

// The page is in no layout, so it has to be placed after each change of the splitter. Both have
// this widget as parent, so the splitter's geometry can be used unconverted.
void ZuMainWidget::placeLandingPage() {
  if (auto* page = qobject_cast<ZuLandingPageWidget*>(m_landingPage))
    page->fitToRect(m_splitter->geometry());
}

void ZuMainWidget::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  if (!p_event)
    return;
  // The bar keeps 10 pixels from the left and bottom edges.
  m_unsupportedFeatureBar->move(10, height() - m_unsupportedFeatureBar->height() - 10);
  placeLandingPage();
}

// Only watches: the event goes on to the base class, and the splitter still handles its own
// resize.
bool ZuMainWidget::eventFilter(QObject* p_watched, QEvent* p_event) {
  if (p_watched == m_splitter && p_event->type() == QEvent::Resize) {
    // In a widget 800 high, a bar of height 40 gets y = 750, which leaves 10 pixels below it.
    m_unsupportedFeatureBar->move(10, height() - m_unsupportedFeatureBar->height() - 10);
    placeLandingPage();
  }
  return QWidget::eventFilter(p_watched, p_event);
}

// ---- Closing, refreshes ----

void ZuMainWidget::quit(bool p_quitRequested) {
  // Stored before close(), which handles the close event before it returns, so the flag is already
  // set for that handling. Without a host window only the flag changes.
  m_quitRequested = p_quitRequested;
  if (ZuCustomTitlebarWindow* window = hostWindow())
    window->close();
}

void ZuMainWidget::refreshAllDocumentViews(bool p_contentChanged, bool p_repaint) {
  for (ZuDocumentGroupView* group : documentGroupViews())
    group->refreshPDFViews(p_contentChanged, p_repaint);
}

// Null for p_except leaves no view out. Views without a PDF interface are not touched.
void ZuMainWidget::updateQuickAccessInOtherViews(ZuPDFDocumentView* p_except) {
  for (ZuDocumentGroupView* group : documentGroupViews()) {
    for (ZuPDFDocumentViewInterface* pdf : group->pdfViewInterfaces()) {
      if (!p_except || pdf->pdfDocumentView() != p_except)
        pdf->refreshQuickAccess();
    }
  }
}

// Does nothing without a ribbon, as the menu belongs to it; showRecentlyMenu differs only in the
// flag it passes.
void ZuMainWidget::showMainMenu() {
  if (m_ribbon)
    m_ribbon->showMainMenu(false);
}

void ZuMainWidget::showRecentlyMenu() {
  if (m_ribbon)
    m_ribbon->showMainMenu(true);
}
