/*
 * Builds the widget that shows one document: a left side menu, a splitter with one or two scroll
 * views, and a right side menu. One single view at a time is made active, and setActiveSingleView
 * moves the tool, interaction and comment pop-up managers from the old view to the new one.
 * Signals of the single views are sent on with the view and whether it is active. Document changes
 * arrive as reports in processChangeReport, which passes them to panels and managers; undo and
 * redo run through the history kept here. The update methods copy state into the commands and must
 * run after that state changes.
 */
#include "view/zupdfdocumentview.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

#include <cmath>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zupdftoolids.h"
#include "commands/undo/zuundoredocmd.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "services/zuguiutils.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentscrollview.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentviewoverlaymessagewidget.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfdocumentviewundoredotargets.h"
#include "view/zupdfviewresources.h"
#include "view/zupdfviewservices.h"
#include "view/zupdfviewstatestore.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zustackedwidget.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zusidemenu.h"

namespace {

// Notes whether a layout request reached any widget while it watches the application.
class LayoutRequestWatch : public QObject {
 public:
  // Returning false lets the request go on to its widget, so watching changes nothing in the
  // delivery. Installed on the application object, the filter sees the events of the widgets
  // whatever their parent.
  bool eventFilter(QObject*, QEvent* p_event) override {
    if (p_event->type() == QEvent::LayoutRequest)
      delivered = true;
    return false;
  }
  // Holds for one round: deliverLayoutRequests clears it before each delivery and reads it
  // afterwards.
  bool delivered = false;
};

// Delivers layout requests until none is left. A widget whose size hint changes while its
// layout request is handled posts a request to its parent, and a request posted while posted
// events are delivered waits for the next delivery: one delivery leaves a chain of them
// (from a panel made while the view first shows, say) part way up to the window, whose layout
// is then done only after the first paint. Bounded: a layout that keeps asking ends the rounds.
void deliverLayoutRequests() {
  LayoutRequestWatch watch;
  qApp->installEventFilter(&watch);
  for (int round = 0; round < 64; ++round) {
    watch.delivered = false;
    // With a null receiver and this event type, Qt delivers the waiting layout requests of all
    // widgets and leaves other posted events in the queue, so no paint or timer work runs in
    // between.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A round that delivered nothing shows that the queue is empty. A request that climbs through
    // three nested widgets takes three rounds, and the fourth ends the loop.
    if (!watch.delivered)
      break;
  }
  qApp->removeEventFilter(&watch);
}

// Opens a tab at the view's start with its panel made now: the view lays itself out (and
// fits the first page) once, with the panel in place, instead of again when the panel comes.
void openTabWithItsPanel(ZuSideMenu* p_menu, const QString& p_name) {
  p_menu->setTabOpen(p_name, true);
  ZuSideMenuTab* tab = p_menu->tab(p_name);
  // The name can come from the settings and match no tab, or the tab can have stayed closed; then
  // no panel is made. The result of widget() isn't used: the call is there because it makes the
  // panel.
  if (tab && tab->button() && tab->button()->isChecked())
    tab->widget();
}

// One row of the tab tables below. The name is the key by which settings, panel factory and
// sidePanel find the tab; the title is only marked for translation here and goes through tr() when
// the tab is added.
struct SideMenuTab {
  const char* name;
  const char* icon;
  const char* title;
};

// The order of the rows is the order in which the tabs are added. The names are used again as
// literals in buildLeftSideMenu, addBookmarkViaSideMenu and kReportPanelTabs: a name changed in
// one place only makes the lookups in the others come back empty without any message.
const SideMenuTab kLeftTabs[] = {
    {"pages", ":img/sidemenu/pages.svg", QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Pages")},
    {"bookmarks", ":img/sidemenu/bookmarks.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Bookmarks")},
    {"comments", ":img/sidemenu/comments.svg", QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Comments")},
    {"links", ":img/sidemenu/links.svg", QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Links")},
    {"acroform", ":img/sidemenu/acroform.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Form fields")},
    {"dsignatures", ":img/sidemenu/dsignatures_locked.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Digital signatures")},
};

// Unlike the left tabs, these get their widget factories one by one in buildRightSideMenu, because
// two of them hold a stack of panels instead of one panel. A row added here therefore needs its
// own setWidgetFactory call there.
const SideMenuTab kRightTabs[] = {
    {"quick", ":img/sidemenu/hotmenu.svg", QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Quick access")},
    {"tool", ":img/sidemenu/toolmenu.svg", QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Tool menu")},
    {"props", ":img/sidemenu/propsmenu.svg",
     QT_TRANSLATE_NOOP("ZuPDFDocumentView", "Properties menu")},
};

// The panels that take change reports, in the order they get them: the left tab names, then
// the form-field properties page in the right "props" tab.
const char* const kReportPanelTabs[] = {"bookmarks", "pages", "comments", "links", "acroform"};
// The sideMenuId() by which reportPanels picks the page that gets change reports out of those
// stacked in the "props" tab.
constexpr int kFormFieldPropertiesSideMenuId = 9;

QString settingText(const char* p_key) {
  return ZuPDFViewServices::setting(QString::fromLatin1(p_key)).toString();
}

bool settingOn(const char* p_key) {
  return ZuPDFViewServices::setting(QString::fromLatin1(p_key)).toBool();
}

// Null when no factory is registered or the factory gives none for this name; createPanelStack
// takes that as a panel to leave out.
QWidget* createPanel(const QString& p_name, ZuPDFDocumentView* p_view, QWidget* p_parent) {
  const auto& factory = ZuPDFDocumentViewParts::instance().createSidePanel;
  return factory ? factory(p_name, p_view, p_parent) : nullptr;
}

// Panels the factory doesn't make are skipped, so an index in the stack need not match the index
// in p_panels. Code that looks for a page must walk the stack and ask each page, as
// showPropertiesSideMenuPage and onToolActivated do. With no panel at all the stack comes back
// empty, not null.
ZuStackedWidget* createPanelStack(const QStringList& p_panels,
                                  ZuPDFDocumentView* p_view,
                                  QWidget* p_parent) {
  auto* stack = new ZuStackedWidget(p_parent);
  stack->setSizeToCurrent(false, true);
  for (const QString& name : p_panels)
    if (QWidget* panel = createPanel(name, p_view, stack))
      stack->addWidget(panel);
  return stack;
}

// The dash lengths as command data: every number preceded by "|".
QString dashPatternText(const QVector<float>& p_dashes) {
  // An empty list gives an empty text. Two dashes a and b give "|a|b": the bar stands before the
  // first number too, so a reader of the text must expect an empty piece in front when it splits
  // at the bars.
  QString text;
  for (float dash : p_dashes)
    text += QLatin1Char('|') + ZuGuiUtils::formatNumber(dash, 'h', 6);
  return text;
}

}  // namespace

// The order of the steps matters. The managers are made first, because setActiveTool, the update
// methods and setActiveSingleView use them without a null check. The menus and the scroll view
// come next, then the commands, then the connections, and only then the first tool and the first
// active view.
ZuPDFDocumentView::ZuPDFDocumentView(QWidget* p_parent,
                                     ZuPDFDocument* p_document,
                                     ZuCommandManager* p_parentCommandManager)
    : ZuDocumentView(p_parent, p_document, p_parentCommandManager),
      m_undoTargets(std::make_unique<ZuPDFDocumentViewUndoRedoTargets>(this)),
      m_undoHistory(-1, -1, ZuPDFDocumentViewParts::instance().globalLimiter()) {
  ZuPDFViewResources::ensure();
  const ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
  // A registered factory supplies the manager. Without one an object of the base class takes its
  // place, so the calls further down have something to work on. The other two managers follow the
  // same pattern.
  m_toolManager.reset(parts.createToolManager ? parts.createToolManager(this)
                                              : new ZuPDFToolManagerBase(this));
  m_interactionManager.reset(parts.createInteractionManager
                                 ? parts.createInteractionManager(this)
                                 : new ZuPDFInteractionManagerBase(this));
  m_commentPopupManager.reset(parts.createCommentPopupManager
                                  ? parts.createCommentPopupManager(this)
                                  : new ZuPDFCommentPopupManagerBase(this));

  auto* layout = new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  buildLeftSideMenu(layout);

  m_splitter = new QSplitter(Qt::Horizontal, this);
  m_splitter->setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/splitter_view.qss")));
  ZuPDFDocumentScrollView* scrollView = createScrollView();
  m_splitter->addWidget(scrollView);
  connect(m_splitter, &QSplitter::splitterMoved, this, &ZuPDFDocumentView::onSplitterMoved);
  // The splitter alone gets a stretch factor, so it takes the width the two side menus leave.
  // Items stand from left to right in the order they are added, which is why the right menu is
  // built after this line.
  layout->addWidget(m_splitter, 1);

  buildRightSideMenu(layout);
  setLayout(layout);

  registerDocumentCommands();
  updateSplitCommands();

  connect(m_toolManager.get(), &ZuPDFToolManagerBase::sToolActivated, this,
          &ZuPDFDocumentView::onToolActivated);
  connect(m_toolManager.get(), &ZuPDFToolManagerBase::sActiveToolChanged, this,
          &ZuPDFDocumentView::onActiveToolChanged);
  connect(m_interactionManager.get(), &ZuPDFInteractionManagerBase::sSelectionChanged, this,
          &ZuPDFDocumentView::onInteractionManager_SelectionChanged);

  // Set after the connections are made, so that signals sent for this first tool reach
  // onActiveToolChanged and onToolActivated. No view is active yet, but singleViews() walks the
  // splitter and already finds the one added above, so the tool's actions can be given to it.
  m_toolManager->setActiveTool(ZuPDFToolId::Hand);
  m_commentPopupManager->updatePopupTextCommands();
  updateTextEditCommands();

  // Emits sSingleViewActivated from inside the constructor. Whoever connects to that signal later
  // misses this first one and has to ask activeSingleView() for the view.
  setActiveSingleView(scrollView->singleView());

  connect(&m_undoHistory, &ZuCmdBasedUndoRedoHistory::currentEntryMarkerChanged, this,
          &ZuPDFDocumentView::updateUndoRedoCommands);
  updateUndoRedoCommands();
  // A save (not a copy) makes the current place of the history the one that matches the file.
  if (ZuPDFDocument* saved = pdfDocument())
    connect(saved, &ZuPDFDocument::sAfterSave, this, [this, saved]() {
      if (!saved->isModified())
        m_undoHistory.setClean();
    });
}

// The order follows who needs whom: the view state is stored while the single view still exists,
// the managers let go of the view before it is deleted, and the panels go before the document. The
// managers and the history are members and outlive this body, so calls to them during the teardown
// still reach live objects.
ZuPDFDocumentView::~ZuPDFDocumentView() {
  m_closing = true;  // the reports of the last steps make no more panels
  ZuPDFDocumentSingleView* active = activeSingleView();
  ZuPDFDocument* document = pdfDocument();
  // The file path is the key under which afterFirstShown looks the state up again, so a document
  // without a path has nothing to store it under.
  if (active && document && !document->filePath().isEmpty())
    ZuPDFViewStateStore::instance().insert(document->filePath(), active->viewState());
  // Releases the view from all three managers and emits sSingleViewDeactivated while the view is
  // still there. Deleting the splitter below deletes the scroll views in it.
  setActiveSingleView(nullptr);
  m_interactionManager->clearSelection();
  if (layout())
    layout()->removeWidget(m_splitter);
  delete m_splitter;
  // scrollViews() tests this pointer, so whatever still asks for the views during the rest of the
  // teardown gets an empty list.
  m_splitter = nullptr;
  // The panels go before the document they show, which the base deletes.
  delete m_leftSideMenu;
  // sidePanel and existingSidePanel test the menu pointers, so a report that comes in after this
  // finds no panel on this side.
  m_leftSideMenu = nullptr;
  delete m_rightSideMenu;
  m_rightSideMenu = nullptr;
  qDeleteAll(
      findChildren<ZuPDFDocumentViewOverlayMessageWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Gives the main widget a way to make document views without knowing this class. The function
// takes document, manager, parent, whereas the constructor takes parent, document, manager.
void ZuPDFDocumentView::installAsMainWidgetDocumentView() {
  ZuMainWidgetServices::instance().createDocumentView =
      [](ZuPDFDocument* p_document, ZuCommandManager* p_parentManager, QWidget* p_parent) {
        return new ZuPDFDocumentView(p_parent, p_document, p_parentManager);
      };
}

// Null without a document and also when the document is of another type, so callers test the
// result.
ZuPDFDocument* ZuPDFDocumentView::pdfDocument() const {
  return qobject_cast<ZuPDFDocument*>(document());
}

// Null without a document and also when the document's form environment isn't one made for views.
// It is looked up on each call instead of being kept, so after recreateFormFieldHandler the next
// call finds the environment the document has then.
ZuPDFViewFormEnvironment* ZuPDFDocumentView::formFieldHandler() const {
  ZuPDFDocument* document = pdfDocument();
  return document ? dynamic_cast<ZuPDFViewFormEnvironment*>(document->formField()) : nullptr;
}

// Falls back to the first view in the splitter when none has been activated, so a result that
// isn't null doesn't prove that the view is active. Code that needs to know compares with
// m_activeSingleView, as the slots that pass on view signals do.
ZuPDFDocumentSingleView* ZuPDFDocumentView::activeSingleView() const {
  if (m_activeSingleView)
    return m_activeSingleView;
  const QList<ZuPDFDocumentScrollView*> views = scrollViews();
  return views.isEmpty() ? nullptr : views.first()->singleView();
}

bool ZuPDFDocumentView::isEditorHandToolActive() const {
  return m_toolManager->activeToolId() == ZuPDFToolId::HandEditor;
}

// The list is in splitter order. A split inserts its new view at index 0, so in a split view
// first() is the newer view and last() the one made by the constructor.
QList<ZuPDFDocumentScrollView*> ZuPDFDocumentView::scrollViews() const {
  QList<ZuPDFDocumentScrollView*> views;
  if (!m_splitter)
    return views;
  for (int i = 0; i < m_splitter->count(); ++i)
    if (auto* view = qobject_cast<ZuPDFDocumentScrollView*>(m_splitter->widget(i)))
      views.append(view);
  return views;
}

QList<ZuPDFDocumentSingleView*> ZuPDFDocumentView::singleViews() const {
  QList<ZuPDFDocumentSingleView*> views;
  for (ZuPDFDocumentScrollView* scrollView : scrollViews())
    views.append(scrollView->singleView());
  return views;
}

void ZuPDFDocumentView::buildLeftSideMenu(QHBoxLayout* p_layout) {
  m_leftSideMenu = new ZuSideMenu(this, false);
  for (const SideMenuTab& tab : kLeftTabs)
    m_leftSideMenu->addTab(QString::fromLatin1(tab.name),
                           ZuWidgetServices::loadIcon(QString::fromLatin1(tab.icon)),
                           tr(tab.title));
  // Each panel is made the first time its page shows or something asks for it: a document
  // opens without paying for the panels the user doesn't look at.
  for (const SideMenuTab& tab : kLeftTabs) {
    // The factory below can run long after this loop has ended, so it captures its own copy of the
    // name.
    const QString name = QString::fromLatin1(tab.name);
    if (ZuSideMenuTab* page = m_leftSideMenu->tab(name))
      page->setWidgetFactory(
          [this, name](QWidget* p_parent) { return createPanel(name, this, p_parent); });
  }
  // A document that asks to open with its outline or its thumbnails shown gets that panel.
  int pageMode = PAGEMODE_USENONE;
  if (ZuPDFDocument* document = pdfDocument()) {
    // The engine lock covers only the reading of the page mode and is released at the end of this
    // block, before a panel is made further down.
    const ZuEngineLock locker;
    if (document->handle())
      pageMode = FPDFDoc_GetPageMode(document->handle());
  }
  QString open;
  // The document's own wish comes before the settings, even when the settings keep the left menu
  // closed. Outlines open "bookmarks" and thumbnails open "pages"; with any other mode the
  // settings decide, where a menu switched on without a stored tab name opens "pages". If the name
  // stays empty no tab is opened.
  if (pageMode == PAGEMODE_USEOUTLINES || pageMode == PAGEMODE_USETHUMBS) {
    open = QLatin1String(pageMode == PAGEMODE_USEOUTLINES ? "bookmarks" : "pages");
  } else if (settingOn("view/menu_visibility/left_side_menu")) {
    open = settingText("view/menu_visibility/left_side_menu_tab_name");
    if (open.isEmpty())
      open = QStringLiteral("pages");
  }
  if (!open.isEmpty())
    openTabWithItsPanel(m_leftSideMenu, open);
  p_layout->addWidget(m_leftSideMenu);
}

void ZuPDFDocumentView::buildRightSideMenu(QHBoxLayout* p_layout) {
  m_rightSideMenu = new ZuSideMenu(this, true);
  for (const SideMenuTab& tab : kRightTabs)
    m_rightSideMenu->addTab(QString::fromLatin1(tab.name),
                            ZuWidgetServices::loadIcon(QString::fromLatin1(tab.icon)),
                            tr(tab.title));
  if (ZuSideMenuTab* page = m_rightSideMenu->tab(QStringLiteral("quick")))
    page->setWidgetFactory(
        [this](QWidget* p_parent) { return createPanel(QStringLiteral("quick"), this, p_parent); });
  if (ZuSideMenuTab* page = m_rightSideMenu->tab(QStringLiteral("tool")))
    page->setWidgetFactory([this](QWidget* p_parent) -> QWidget* {
      // Wrapped in a stack although it names one panel: onToolActivated casts the tab's widget to
      // QStackedWidget and would find no page in a bare panel.
      return createPanelStack({QStringLiteral("measure")}, this, p_parent);
    });
  if (ZuSideMenuTab* page = m_rightSideMenu->tab(QStringLiteral("props")))
    page->setWidgetFactory([this](QWidget* p_parent) -> QWidget* {
      // This order is the order of search in showPropertiesSideMenuPage, which takes the first
      // page that accepts the kind of the properties. If two pages accepted the same kind, the
      // earlier one would win.
      return createPanelStack({QStringLiteral("bookmark_props"), QStringLiteral("link_props"),
                               QStringLiteral("acroform_props")},
                              this, p_parent);
    });
  // Stays disabled until showPropertiesSideMenuPage finds a page for the properties it is given.
  m_rightSideMenu->setTabEnabled(QStringLiteral("props"), false);
  if (settingOn("view/menu_visibility/right_side_menu")) {
    QString name = settingText("view/menu_visibility/right_side_menu_tab_name");
    if (name.isEmpty())
      name = QStringLiteral("quick");
    openTabWithItsPanel(m_rightSideMenu, name);
  }
  p_layout->addWidget(m_rightSideMenu);
}

// The scroll view is made without a parent; the caller must put it into the splitter, which then
// owns it. The slots connected here find their view through sender(), so they work only when
// reached by a signal and do nothing when called directly.
ZuPDFDocumentScrollView* ZuPDFDocumentView::createScrollView() {
  auto* scrollView = new ZuPDFDocumentScrollView(nullptr, this, commandManager());
  ZuPDFDocumentSingleView* singleView = scrollView->singleView();
  connect(singleView, &ZuPDFDocumentSingleView::sViewChanged, this,
          &ZuPDFDocumentView::onSingleView_ViewChanged);
  connect(singleView, &ZuPDFDocumentSingleView::sActualPageNrChanged, this,
          &ZuPDFDocumentView::onSingleViewActualPageNrChanged);
  connect(singleView, &ZuPDFDocumentSingleView::sGotFocus, this,
          &ZuPDFDocumentView::onSingleViewGotFocus);
  return scrollView;
}

void ZuPDFDocumentView::registerDocumentCommands() {
  ZuCommandManager* manager = commandManager();
  // The modes are those of setSplitMode: 0 for no split, 1 for side by side, 2 for one above the
  // other.
  for (int mode = 0; mode <= 2; ++mode)
    manager->registerCommand(new ZuSplitViewCommand(this, mode));
  for (int tool = 0; tool < ZuPDFToolManagerBase::kToolCount; ++tool)
    manager->registerCommand(new ZuActivateToolCommand(this, tool, 0));
  manager->registerCommand(new ZuRulersVisibleCommand(this));
  const auto& factory = ZuPDFDocumentViewParts::instance().createDocumentCommands;
  if (factory)
    for (ZuCommand* command : factory(this))
      manager->registerCommand(command);
  manager->setCommandEnabled(ZuCommandIds::SaveSnapshotInClipboardToFile, false);
  manager->registerCommand(new ZuUndoRedoCommand(this, true));
  manager->registerCommand(new ZuUndoRedoCommand(this, false));
}

// ---- Lifecycle ----

void ZuPDFDocumentView::settleLayout() {
  // The first fit shows or hides the scroll bars, and the bars change the single views' size,
  // which may change the fit again. Without this the window's first paint renders the pages
  // at a zoom that is replaced a moment later, and the first page shows only after the
  // second render. A few rounds end it: bars that would come and go stay as the last left them.
  for (int round = 0; round < 3; ++round) {
    // In the loop below the call stands on the left of the "or", so a view delivers its changes
    // even when one before it already had some. The other way round, the second view of a split
    // would be skipped.
    bool changed = false;
    for (ZuPDFDocumentSingleView* view : singleViews())
      changed = view->deliverViewChangeNow() || changed;
    // Resizes the views whose scroll bars came or went in this round; the view changes this causes
    // are delivered in the next round. It also runs in a round without view changes, so requests
    // posted earlier are handled before the loop ends.
    deliverLayoutRequests();
    if (!changed)
      break;
  }
}

// The steps build on each other: the layout is settled, the open action runs, the stored view
// state is put back, and only then are pages rendered ahead, at the zoom and place that will be
// shown. Rendering earlier would spend the work on pages that are replaced.
void ZuPDFDocumentView::afterFirstShown() {
  settleLayout();
  ZuPDFDocument* document = pdfDocument();
  ZuPDFDocumentSingleView* view = activeSingleView();
  // The document's open action runs first: most typeset documents name their first page
  // there, and the place the reader left the document comes after it, not under it.
  if (ZuPDFViewFormEnvironment* environment = formFieldHandler())
    environment->setView(this, false);
  updateFormFieldCommands();
  if (settingOn("view/restore_view_where_we_left_off") && view && document &&
      !document->filePath().isEmpty()) {
    if (const ZuPDFViewState* state = ZuPDFViewStateStore::instance().find(document->filePath())) {
      // The store hands out a pointer to its own entry. The copy keeps the state intact whatever
      // happens to that entry while the view changes.
      const ZuPDFViewState restored = *state;
      view->restoreViewState(restored);
      // A restored zoom can bring scroll bars in or take them away, just as the first fit can, so
      // the layout has to settle once more before pages are rendered.
      settleLayout();
    }
  }
  // A document none of whose pages loads still opens with its empty page frames; the user is
  // told why nothing is shown.
  if (!hasLoadablePage())
    ZuPDFDocumentViewOverlayMessageWidget::showMessage(
        this, tr("Error"),
        tr("None of the pages of this document could be read. The pages are shown empty."),
        ZuOverlayError, QString());
  // The pages render while the rest of the window paints for the first time.
  for (ZuPDFDocumentSingleView* single : singleViews())
    single->renderAhead();
  // A reader's keys (Page Down, arrows, Home, End) work on a document as soon as it shows,
  // unless the user is typing into a field of the window meanwhile.
  if (view && !isHidden()) {
    // The window's own focus widget: it is the one that has the keys again when the window is
    // active again (a file handed over by a second start comes while another window is).
    const QWidget* focus = window() ? window()->focusWidget() : nullptr;
    // inherits() looks at the whole class chain, so widgets derived from these count as well. A
    // combo box counts only when it is editable. With no focus widget nobody is typing, and the
    // view gets the focus.
    const bool typing =
        focus && (focus->inherits("QLineEdit") || focus->inherits("QTextEdit") ||
                  focus->inherits("QPlainTextEdit") || focus->inherits("QAbstractSpinBox") ||
                  (focus->inherits("QComboBox") && focus->property("editable").toBool()));
    if (!typing)
      view->setFocus(Qt::OtherFocusReason);
  }
}

// Without a document, or with one of zero pages, the answer is true, so that no message about
// unreadable pages appears where there are none to read. Otherwise pages are loaded in order up to
// the first that succeeds: when pages 0 and 1 fail and page 2 loads, three are tried. Only a
// document with no readable page is gone through to its end.
bool ZuPDFDocumentView::hasLoadablePage() const {
  ZuPDFDocument* document = pdfDocument();
  if (!document)
    return true;
  const int count = document->pageCount();
  if (count == 0)
    return true;
  // A healthy document answers with its first page, which is about to be shown anyway.
  for (int i = 0; i < count; ++i) {
    QSharedPointer<ZuPDFPage> page = document->page(i);
    if (page && page->isLoaded())
      return true;
  }
  return false;
}

void ZuPDFDocumentView::finishPendingEditing() {
  if (ZuPDFViewFormEnvironment* environment = formFieldHandler())
    environment->finishEditing();
  // Text typed into a pop-up is written a moment after the last key: it is in the document
  // before the document is asked about, saved or closed.
  if (m_commentPopupManager)
    m_commentPopupManager->commitPendingText();
}

QString ZuPDFDocumentView::titleText(bool p_fullPath,
                                     bool p_modifiedMark,
                                     bool p_readOnlyMark) const {
  // The name is replaced step by step: "Unnamed", then the document's title, then the file name or
  // path, which wins over the title. The marks are collected apart from it and follow whichever
  // name remains. A changed a.pdf that is opened in place gives "a.pdf (READ ONLY)*" with both
  // marks asked for and the short form.
  QString name = tr("Unnamed");
  QString suffix;
  ZuPDFDocument* document = pdfDocument();
  if (document && !document->title().isEmpty())
    name = document->title();
  const QString path = document ? document->filePath() : QString();
  if (!path.isEmpty()) {
    // Asked only for a document that has a path, so an unsaved one never carries this mark.
    if (p_readOnlyMark && document->isOpenedInPlace())
      suffix += QStringLiteral(" (") + tr("READ ONLY") + QStringLiteral(")");
    if (p_fullPath) {
      name = path;
    } else {
      QString folder, baseName, extension;
      ZuGuiUtils::splitFilePath(path, &folder, &baseName, &extension);
      // The form of arg() with two texts fills both places in one pass, so a "%1" or "%2" inside
      // the file name is left as it is. Two calls one after the other would replace it.
      name = QStringLiteral("%1.%2").arg(baseName, extension);
    }
  }
  if (p_modifiedMark && document && document->isModified())
    suffix += QLatin1Char('*');
  return name + suffix;
}

void ZuPDFDocumentView::setFullScreenMode(bool p_on) {
  m_leftSideMenu->setVisible(!p_on);
  m_rightSideMenu->setVisible(!p_on);
}

// The overlay messages are children of this view but stand in no layout, so they have to be placed
// again whenever the size changes.
void ZuPDFDocumentView::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  for (auto* overlay :
       findChildren<ZuPDFDocumentViewOverlayMessageWidget*>(QString(), Qt::FindDirectChildrenOnly))
    overlay->updatePosition();
}

// ---- Single views and splitting ----

void ZuPDFDocumentView::setActiveSingleView(ZuPDFDocumentSingleView* p_view) {
  // Activating the active view again changes nothing and sends no signals, so a view that gets the
  // focus repeatedly causes no release and set-up of the managers.
  if (p_view == m_activeSingleView)
    return;
  if (ZuPDFDocumentSingleView* old = m_activeSingleView) {
    // Cleared before the calls below, so that code they reach no longer finds the old view marked
    // as active, and a nested call with null returns at the top instead of releasing the view
    // twice.
    m_activeSingleView = nullptr;
    old->setCommandsEnabled(false);
    old->clearFocus();
    m_toolManager->releaseSingleView(old);
    m_interactionManager->releaseSingleView(old);
    m_commentPopupManager->releaseSingleView(old);
    emit sSingleViewDeactivated(old);
  }
  if (!p_view)
    return;
  // Set before the managers and the signal, so that whoever they reach gets the new view from
  // activeSingleView().
  m_activeSingleView = p_view;
  p_view->setCommandsEnabled(true);
  commandManager()->root()->syncCommandActions(false);
  m_toolManager->setSingleView(p_view);
  m_interactionManager->setSingleView(p_view);
  m_commentPopupManager->setSingleView(p_view);
  emit sSingleViewActivated(p_view);
}

// Does nothing for null or for a view that isn't active, so it can be called for each view that is
// about to be taken away.
void ZuPDFDocumentView::deactivateSingleView(ZuPDFDocumentSingleView* p_view) {
  if (p_view && p_view == m_activeSingleView)
    setActiveSingleView(nullptr);
}

void ZuPDFDocumentView::setSplitMode(int p_mode, double p_ratio) {
  // A mode out of range or already in force changes no view, but the check marks of the split
  // commands are set again, so that they show the mode that really holds.
  if (p_mode < 0 || p_mode > 2 || p_mode == m_splitMode) {
    updateSplitCommands();
    return;
  }
  const int oldMode = m_splitMode;
  m_splitMode = p_mode;
  // Going back to one view drops all but the last in the splitter. That is the view made by the
  // constructor, since a split inserts at index 0, so its zoom and place are the ones that remain.
  if (oldMode != 0 && p_mode == 0) {
    const QList<ZuPDFDocumentScrollView*> views = scrollViews();
    for (int i = 0; i + 1 < views.size(); ++i) {
      // Must come before the view is deleted: moveToolActions made a view the parent of the tool's
      // actions, and Qt deletes children with their parent. This gives them back to the tool
      // object.
      moveToolActions(m_toolManager->activeToolId(), {views[i]->singleView()}, false);
      deactivateSingleView(views[i]->singleView());
      views[i]->hide();
      // Without its parent the view is out of the splitter at once, and scrollViews() no longer
      // lists it. The deletion waits for the event loop, because this method can be running inside
      // the splitter's own splitterMoved signal.
      views[i]->setParent(nullptr);
      views[i]->deleteLater();
    }
    if (!views.isEmpty()) {
      setActiveSingleView(views.last()->singleView());
      views.last()->setSplitHandlesVisible(true);
    }
  }
  if (p_mode != 0) {
    // Changing between modes 1 and 2 only turns the splitter and shares the space out again. A
    // second view is made just when there was no split before.
    m_splitter->setOrientation(p_mode == 1 ? Qt::Horizontal : Qt::Vertical);
    if (oldMode == 0) {
      ZuPDFDocumentScrollView* scrollView = createScrollView();
      m_splitter->insertWidget(0, scrollView);
      // A new view knows nothing of the rulers shown in the others, so it gets the state kept in
      // m_rulersVisible.
      scrollView->setRulersVisible(m_rulersVisible);
      setActiveSingleView(scrollView->singleView());
      moveToolActions(m_toolManager->activeToolId(), {scrollView->singleView()}, true);
    }
    // The ratio is the share of the first view, which after a split is the new one: an extent of
    // 1000 with ratio 0.3 gives 300 and 700. QSplitter treats the sizes as proportions of the room
    // it has, so the handle need not be taken off.
    const int extent = p_mode == 1 ? m_splitter->width() : m_splitter->height();
    m_splitter->setSizes(
        {int(std::lround(extent * p_ratio)), int(std::lround(extent * (1.0 - p_ratio)))});
    for (ZuPDFDocumentScrollView* view : scrollViews())
      view->setSplitHandlesVisible(false);
  }
  updateSplitCommands();
}

// A view pushed down to nothing ends the split. The view that stays is the last in the splitter,
// whichever of the two was collapsed. The ratio has no effect with mode 0.
void ZuPDFDocumentView::onSplitterMoved(int, int) {
  for (int size : m_splitter->sizes())
    if (size == 0) {
      setSplitMode(0, 0.5);
      return;
    }
}

// The cursor position along the axis of the drag, kept between 0 and the width or height of the
// view. A cursor beyond an edge gives exactly 0 or the full extent, which endSplitDrag takes as a
// drag that makes no split.
double ZuPDFDocumentView::splitDragPosition(int p_kind) const {
  ZuPDFDocumentSingleView* view = m_splitDragView ? m_splitDragView->singleView() : nullptr;
  if (!view)
    return 0.0;
  const QPoint cursor = m_splitDragView->mapFromGlobal(QCursor::pos());
  const double position = p_kind == 1 ? cursor.x() : cursor.y();
  const double extent = p_kind == 1 ? view->width() : view->height();
  return qBound(0.0, position, extent);
}

void ZuPDFDocumentView::beginSplitDrag(bool p_horizontalHandle) {
  const QList<ZuPDFDocumentScrollView*> views = scrollViews();
  // Drags start only from an undivided view, and a second handle can't start one while the first
  // is being dragged.
  if (m_splitDrag != 0 || m_splitMode != 0 || views.isEmpty())
    return;
  // The numbers are the same as the split modes, so endSplitDrag can hand the kind straight to
  // setSplitMode.
  m_splitDrag = p_horizontalHandle ? 1 : 2;
  m_splitDragView = views.first();
  m_splitDragView->singleView()->setSplitPreviewLine(
      {true, m_splitDrag == 1, int(splitDragPosition(m_splitDrag))});
}

void ZuPDFDocumentView::moveSplitDrag(bool p_horizontalHandle) {
  const int kind = p_horizontalHandle ? 1 : 2;
  if (m_splitDrag == 0 || m_splitDrag != kind || !m_splitDragView)
    return;
  m_splitDragView->singleView()->setSplitPreviewLine(
      {true, kind == 1, int(splitDragPosition(kind))});
}

void ZuPDFDocumentView::endSplitDrag(bool p_horizontalHandle) {
  const int kind = p_horizontalHandle ? 1 : 2;
  // An end reported by the other handle is ignored and leaves the running drag as it is.
  if (m_splitDrag == 0 || m_splitDrag != kind)
    return;
  double ratio = 0.0;
  if (m_splitDragView) {
    ZuPDFDocumentSingleView* view = m_splitDragView->singleView();
    const double extent = kind == 1 ? view->width() : view->height();
    // A release at 200 in a view 800 wide gives 0.25, so the new view gets a quarter of the
    // splitter. A view without extent gives 0, which avoids the division and makes no split.
    ratio = extent > 0 ? splitDragPosition(kind) / extent : 0.0;
    view->setSplitPreviewLine({false, false, 0});
  }
  m_splitDrag = 0;
  m_splitDragView = nullptr;
  // Both ends are left out: a release at or beyond an edge clears the preview line and the drag
  // state but leaves the document undivided.
  if (ratio > 0.0 && ratio < 1.0)
    setSplitMode(kind, ratio);
}

void ZuPDFDocumentView::setRulersVisible(bool p_visible) {
  if (p_visible == m_rulersVisible)
    return;
  // Kept besides being passed on, because setSplitMode needs it for a view that is made later.
  m_rulersVisible = p_visible;
  for (ZuPDFDocumentScrollView* view : scrollViews())
    view->setRulersVisible(p_visible);
}

void ZuPDFDocumentView::updateViews(bool p_contentChanged, bool p_invalidateAll) {
  for (ZuPDFDocumentSingleView* view : singleViews())
    view->updateView(p_contentChanged, p_invalidateAll, nullptr);
}

void ZuPDFDocumentView::relayoutViews() {
  for (ZuPDFDocumentSingleView* view : singleViews())
    view->relayoutKeepingCentre();
}

void ZuPDFDocumentView::loadAllPages() {
  const auto& loader = ZuPDFDocumentViewParts::instance().loadAllPages;
  if (loader && pdfDocument())
    loader(pdfDocument(), activeSingleView());
}

void ZuPDFDocumentView::onSingleViewGotFocus() {
  if (auto* view = qobject_cast<ZuPDFDocumentSingleView*>(sender()))
    setActiveSingleView(view);
}

// Sends the signal on with its view and whether that view is active. Listeners connect once to
// this widget and are also served by views that a later split adds.
void ZuPDFDocumentView::onSingleView_ViewChanged(ZuPDFViewChangeCauses p_causes) {
  if (auto* view = qobject_cast<ZuPDFDocumentSingleView*>(sender()))
    emit sSingleView_ViewChanged(view, view == m_activeSingleView, p_causes);
}

void ZuPDFDocumentView::onSingleViewActualPageNrChanged(int p_previousPageNr, int p_currentPageNr) {
  if (auto* view = qobject_cast<ZuPDFDocumentSingleView*>(sender()))
    emit sSingleViewActualPageNrChanged(view, view == m_activeSingleView, p_previousPageNr,
                                        p_currentPageNr);
}

// ---- Form environment, overlays, panels ----

void ZuPDFDocumentView::recreateFormFieldHandler() {
  ZuPDFDocument* document = pdfDocument();
  const auto& factory = ZuPDFDocumentViewParts::instance().recreateFormEnvironment;
  if (!document || !factory)
    return;
  bool highlight = true;
  int focusedPage = -1;
  QVariantHash focusStates;
  // The state is read before the factory runs, as the old environment must not be counted on
  // afterwards. Without an old one, highlighting starts switched on and no page is taken as
  // focused, which -1 stands for.
  if (ZuPDFViewFormEnvironment* old = formFieldHandler()) {
    highlight = old->highlightFields();
    focusedPage = old->focusedPage();
    focusStates = old->focusStates();
  }
  ZuPDFViewFormEnvironment* environment = factory(document);
  if (environment) {
    environment->setHighlightFields(highlight);
    environment->forceFocusedPage(focusedPage);
    environment->restoreFocusStates(focusStates);
    environment->setView(this, true);
  }
  // Runs even when the factory gave nothing, so that the form commands follow whatever environment
  // the document has now.
  updateFormFieldCommands();
}

// Takes the widget over: it either becomes a child of this view or, when its settings key says it
// may not be shown, is deleted at once. The caller must not use the pointer after the call.
void ZuPDFDocumentView::showOverlayMessage(ZuPDFDocumentViewOverlayMessageWidget* p_widget) {
  if (!p_widget)
    return;
  if (!ZuPDFDocumentViewOverlayMessageWidget::isAllowedToShow(p_widget->settingsKey())) {
    delete p_widget;
    return;
  }
  p_widget->setParent(this);
  p_widget->show();
  p_widget->updatePosition();
  p_widget->raise();
}

// Makes the panel if it doesn't exist yet, which can be costly; existingSidePanel is for callers
// that just want to update what is there. Null when there is no menu, no such tab or no panel for
// it.
QWidget* ZuPDFDocumentView::sidePanel(bool p_right, const QString& p_tabName) const {
  ZuSideMenu* menu = p_right ? m_rightSideMenu : m_leftSideMenu;
  ZuSideMenuTab* tab = menu ? menu->tab(p_tabName) : nullptr;
  return tab ? tab->widget() : nullptr;
}

// Null can simply mean that nobody has needed the panel so far, so callers take it as nothing to
// update and not as a failure.
QWidget* ZuPDFDocumentView::existingSidePanel(bool p_right, const QString& p_tabName) const {
  ZuSideMenu* menu = p_right ? m_rightSideMenu : m_leftSideMenu;
  ZuSideMenuTab* tab = menu ? menu->tab(p_tabName) : nullptr;
  return tab ? tab->existingWidget() : nullptr;
}

void ZuPDFDocumentView::addBookmarkViaSideMenu() {
  auto* panel = dynamic_cast<ZuPDFSideMenuPanel*>(sidePanel(false, QStringLiteral("bookmarks")));
  if (!panel)
    return;
  // Opened only once a panel is known to exist, and before the bookmark is made, so that the new
  // bookmark appears in a panel the user sees.
  m_leftSideMenu->setTabOpen(QStringLiteral("bookmarks"), true);
  panel->createBookmarkFromView();
}

void ZuPDFDocumentView::refreshQuickAccess() {
  // A panel not made yet reads the settings when it is made.
  if (auto* panel =
          dynamic_cast<ZuPDFSideMenuPanel*>(existingSidePanel(true, QStringLiteral("quick"))))
    panel->loadQuickPinFunctionsFromSettings();
}

// Runs the task at once when the first page has been shown, otherwise queues it. A queued task is
// dropped when p_context has been deleted by then. For the same reason p_context must not be null:
// a queued task with a null context would never run.
void ZuPDFDocumentView::runAfterFirstPageShown(QObject* p_context, std::function<void()> p_task) {
  if (m_firstPageShown) {
    p_task();
    return;
  }
  m_afterFirstPage.append({QPointer<QObject>(p_context), std::move(p_task)});
  // One timer serves all the tasks and starts with the first one queued. If no page is painted
  // within FirstPageWaitMs, the tasks run anyway, so they don't wait for good on a view that isn't
  // painted.
  if (!m_firstPageFallbackStarted) {
    m_firstPageFallbackStarted = true;
    QTimer::singleShot(FirstPageWaitMs, this, [this]() {
      m_firstPageShown = true;
      runTasksAfterFirstPage();
    });
  }
}

void ZuPDFDocumentView::pageShown() {
  if (m_firstPageShown)
    return;
  // Set here and not when the tasks run: a task handed in between now and the timer runs at once,
  // ahead of those still queued.
  m_firstPageShown = true;
  // Called from inside the paint: the tasks run once the painted page is on the screen.
  QTimer::singleShot(0, this, [this]() { runTasksAfterFirstPage(); });
}

void ZuPDFDocumentView::runTasksAfterFirstPage() {
  while (!m_afterFirstPage.isEmpty()) {
    // Taken off the list before it runs, so a task that brings this method about again doesn't run
    // twice. The list is empty afterwards, so when both the paint and the fallback timer lead
    // here, the later one finds nothing to do.
    const auto task = m_afterFirstPage.takeFirst();
    if (task.first)
      task.second();
  }
}

// ---- Change reports and undo ----

QList<ZuPDFSideMenuPanel*> ZuPDFDocumentView::reportPanels(bool p_makeFormFieldProperties) const {
  // The order of this list is the order in which processChangeReport serves the panels. Tabs whose
  // widget isn't made, or isn't a ZuPDFSideMenuPanel, are left out, so the list can be empty.
  QList<ZuPDFSideMenuPanel*> panels;
  // A panel not made yet reads the document as it is when it is made: a report doesn't make it.
  for (const char* name : kReportPanelTabs)
    if (auto* panel =
            dynamic_cast<ZuPDFSideMenuPanel*>(existingSidePanel(false, QString::fromLatin1(name))))
      panels.append(panel);
  // The properties pages are made when first needed: a form-field report is such a need (the
  // page shows the field it selects); others find nothing there to update yet.
  const QString props = QStringLiteral("props");
  QWidget* stackWidget = p_makeFormFieldProperties && !m_closing ? sidePanel(true, props)
                                                                 : existingSidePanel(true, props);
  if (auto* stack = qobject_cast<QStackedWidget*>(stackWidget))
    for (int i = 0; i < stack->count(); ++i) {
      auto* panel = dynamic_cast<ZuPDFSideMenuPanel*>(stack->widget(i));
      if (panel && panel->sideMenuId() == kFormFieldPropertiesSideMenuId) {
        panels.append(panel);
        break;
      }
    }
  return panels;
}

void ZuPDFDocumentView::processChangeReport(const ZuChangeReport* p_report) {
  if (!p_report)
    return;
  const int kind = p_report->kind();
  // These five kinds mean that the document's content is different now: its page pictures are out
  // of date and it counts as modified. A report of another kind skips this block and is only
  // handed on to its receivers.
  if (kind == ZuReportChangeNew || kind == ZuReportChangeChanged || kind == ZuReportChangeDeleted ||
      kind == ZuReportChangeMoved || kind == ZuReportChangePages) {
    // No picture of a page made before the change is reused or shown after it.
    if (ZuPDFDocument* document = pdfDocument())
      document->notePageContentChanged();
    if (kind == ZuReportChangePages)
      if (ZuPDFDocumentSingleView* view = activeSingleView())
        view->invalidateLayout();
    if (document())
      document()->setModified(true);
  }
  if (kind == ZuReportChangeDeleted && p_report->hasCategory(ZuReportCategoryAnnotation) &&
      pdfDocument()) {
    // Done before the panels and managers get the report, so that whatever they do in answer to
    // the deletion meets the annotation search already reset.
    const auto& reset = ZuPDFDocumentViewParts::instance().resetAnnotationSearch;
    if (reset)
      reset(pdfDocument());
  }
  // The report goes to the panels first, then to the interaction manager, then to the comment
  // pop-ups, and each is left out when isForReceiver declines it. A form-field report can make the
  // properties pages here, as reportPanels is then told to.
  for (ZuPDFSideMenuPanel* panel : reportPanels(p_report->hasCategory(ZuReportCategoryFormField)))
    if (p_report->isForReceiver(ZuChangeReportOrigin::SideMenu, panel->sideMenuId()))
      panel->processChangeReport(p_report);
  if (p_report->isForReceiver(ZuChangeReportOrigin::Interaction))
    m_interactionManager->processChangeReport(p_report);
  if (p_report->isForReceiver(ZuChangeReportOrigin::CommentPopups))
    m_commentPopupManager->processChangeReport(p_report);
  // A comment changed by an undo or redo step, or anywhere else than its Style controls:
  // the controls show what the current comment holds now.
  if (p_report->hasCategory(ZuReportCategoryAnnotation) &&
      (kind == ZuReportChangeChanged || kind == ZuReportChangeNew || kind == ZuReportChangeDeleted))
    updateCommentFormattingCommands();
}

void ZuPDFDocumentView::pushUndoRedoCmd(ZuUndoRedoHistoryEntry* p_entry) {
  // A refused entry (while a stroke holds the history) leaves its change outside it.
  const bool taken = p_entry && !m_undoHistory.isLocked();
  // The history is given the entry in either case. Whether it counts was decided on the line
  // before, and only an entry that was taken is noted at the document as recorded.
  m_undoHistory.push(p_entry);
  if (taken && document())
    document()->noteHistoryRecorded();
}

ZuUndoRedoContext ZuPDFDocumentView::undoRedoContext() {
  return ZuUndoRedoContext(this, m_undoTargets.get());
}

ZuPDFDocumentView* ZuPDFDocumentView::ofUndoRedoContext(const ZuUndoRedoContext& p_context) {
  return qobject_cast<ZuPDFDocumentView*>(p_context.view());
}

void ZuPDFDocumentView::undo() {
  if (!m_undoHistory.canUndo())
    return;
  ZuUndoRedoContext context = undoRedoContext();
  // Settling comes before the step and the note after it. In this way the changes the step makes
  // are counted as held by the history, apart from edits made outside it, which
  // markCleanWhereTheHistoryIs depends on.
  if (document())
    document()->settleChanges();
  m_undoHistory.undo(context);
  if (document())
    document()->noteHistoryRecorded();
  // Comes last because it asks whether the history, at its new place, is at the saved point.
  markCleanWhereTheHistoryIs();
}

// False both when there is nothing to redo and when the step failed; a message appears only for a
// failure that left a reason in the context. The document is noted and the saved point checked
// after a failed step too.
bool ZuPDFDocumentView::redo() {
  if (!m_undoHistory.canRedo())
    return false;
  ZuUndoRedoContext context = undoRedoContext();
  if (document())
    document()->settleChanges();
  const bool redone = m_undoHistory.redo(context);
  if (document())
    document()->noteHistoryRecorded();
  markCleanWhereTheHistoryIs();
  if (!redone && context.hasFailure())
    ZuMessageBox::showMessage(window(), tr("Redo"), context.failure(), ZuMessageBox::Ok,
                              ZuMessageBox::Warning);
  return redone;
}

void ZuPDFDocumentView::markCleanWhereTheHistoryIs() {
  // Back at the state of the file: the document is as it was opened or saved, unless it was
  // changed since by an edit that the history doesn't hold.
  if (document() && m_undoHistory.isClean())
    document()->noteHistoryAtSavedPoint();
}

ZuUndoRedoHistoryEntry* ZuPDFDocumentView::currentUndoRedoCmd() const {
  return m_undoHistory.currentEntry();
}

void ZuPDFDocumentView::clearUndoRedoHistory() {
  m_undoHistory.clear();
}

bool ZuPDFDocumentView::isInkStrokeInProgress() const {
  return m_undoHistory.isLocked();
}

// The lock on the history is itself the record of a stroke in progress; no other flag exists to
// keep in step. While it is set pushUndoRedoCmd counts entries as refused, so whoever sets it must
// take it off when the stroke ends or is given up.
void ZuPDFDocumentView::setInkStrokeInProgress(bool p_inProgress) {
  m_undoHistory.setLocked(p_inProgress);
}

void ZuPDFDocumentView::showPropertiesSideMenuPage(ZuPDFProperties* p_properties, bool p_open) {
  if (!m_rightSideMenu)
    return;
  const QString tabName = QStringLiteral("props");
  auto* stack = qobject_cast<QStackedWidget*>(sidePanel(true, tabName));
  ZuPDFPropertiesSideMenuPanel* matched = nullptr;
  if (stack)
    for (int i = 0; i < stack->count(); ++i) {
      auto* page = dynamic_cast<ZuPDFPropertiesSideMenuPanel*>(stack->widget(i));
      if (!page)
        continue;
      // The first page that accepts the kind is shown. All other pages get null, so none goes on
      // holding properties that are no longer the current ones.
      if (!matched && p_properties && page->acceptsKind(p_properties->kind())) {
        matched = page;
        page->setProperties(p_properties);
        stack->setCurrentIndex(i);
      } else {
        page->setProperties(nullptr);
      }
    }
  // Without a match, which includes null properties, the title is emptied and the tab disabled.
  // With p_open the tab is also closed then, while a match opens it; without p_open it stays open
  // or closed as it was.
  m_rightSideMenu->setTabTitle(tabName, matched ? matched->title() : QString());
  m_rightSideMenu->setTabEnabled(tabName, matched != nullptr);
  if (p_open)
    m_rightSideMenu->setTabOpen(tabName, matched != nullptr);
}

void ZuPDFDocumentView::detachAllProperties() {
  if (!m_rightSideMenu)
    return;
  // Looks only at pages that exist: those never made hold no properties, and letting go is no
  // reason to make them. The title is cleared, but whether the tab is enabled or open isn't
  // touched.
  if (auto* stack = qobject_cast<QStackedWidget*>(existingSidePanel(true, QStringLiteral("props"))))
    for (int i = 0; i < stack->count(); ++i)
      if (auto* page = dynamic_cast<ZuPDFPropertiesSideMenuPanel*>(stack->widget(i)))
        page->setProperties(nullptr);
  m_rightSideMenu->setTabTitle(QStringLiteral("props"), QString());
}

// ---- Tools ----

void ZuPDFDocumentView::moveToolActions(int p_toolId,
                                        const QList<ZuPDFDocumentSingleView*>& p_views,
                                        bool p_toViews) {
  // An action can be listed by several widgets but has one parent. When given to two views it ends
  // up as a child of the last in p_views, and taking it away makes the tool object its parent
  // again, so it isn't deleted along with a view. A tool without an object has nothing to move.
  QObject* tool = m_toolManager->toolObject(p_toolId);
  if (!tool)
    return;
  const QList<QAction*> actions = m_toolManager->toolActions(p_toolId);
  for (ZuPDFDocumentSingleView* view : p_views)
    for (QAction* action : actions) {
      if (p_toViews) {
        action->setParent(view);
        view->addAction(action);
      } else {
        view->removeAction(action);
        action->setParent(tool);
      }
    }
}

void ZuPDFDocumentView::onActiveToolChanged(int p_oldToolId, int p_newToolId) {
  // The old tool's actions leave the views before the new ones come, so a shortcut used by both
  // tools is never held by two actions of the same view, which Qt would treat as ambiguous.
  moveToolActions(p_oldToolId, singleViews(), false);
  moveToolActions(p_newToolId, singleViews(), true);
  // Whether the form reset and export commands are enabled depends on the editor hand tool, so
  // they are set again on each change of tool.
  updateFormFieldCommands();
}

void ZuPDFDocumentView::onToolActivated(int p_toolId) {
  updateToolCommands();
  updateCommentFormattingCommands();
  updateHeadlineTagCommand();
  // Asks for a repaint without calling the content changed: what paintPageOverlays draws depends
  // on the tool, as the headline marks appear with two tools only.
  updateViews(false, false);

  if (!m_rightSideMenu)
    return;
  const QString tabName = QStringLiteral("tool");
  bool matched = false;
  QString title;
  if (auto* stack = qobject_cast<QStackedWidget*>(sidePanel(true, tabName)))
    for (int i = 0; i < stack->count(); ++i) {
      auto* page = dynamic_cast<ZuPDFToolSideMenuPanel*>(stack->widget(i));
      if (page && page->acceptsTool(p_toolId)) {
        page->onToolActivated(p_toolId);
        stack->setCurrentIndex(i);
        title = page->title();
        matched = true;
        break;
      }
    }
  // If no page accepts the tool, the title is still empty and the tab is disabled and closed, so
  // the menu never shows the page of an earlier tool.
  m_rightSideMenu->setTabTitle(tabName, title);
  m_rightSideMenu->setTabEnabled(tabName, matched);
  m_rightSideMenu->setTabOpen(tabName, matched);
}

void ZuPDFDocumentView::onInteractionManager_SelectionChanged() {
  if (!m_toolManager->isHandTool(m_toolManager->activeToolId()))
    return;
  updateFormattingCommands();
  updateTextEditCommands();
}

void ZuPDFDocumentView::setActiveTool(int p_toolId) {
  m_toolManager->setActiveTool(p_toolId);
}

int ZuPDFDocumentView::activeViewRotation() const {
  ZuPDFDocumentSingleView* view = activeSingleView();
  return view ? view->viewRotation() : 0;
}

// True means that the position lies in one of the views, not that something was pasted. False
// means that no view is there, and then neither focus nor tool has been changed.
bool ZuPDFDocumentView::pasteAt(const QPoint& p_globalPos, const QMimeData* p_data, int p_toolId) {
  for (ZuPDFDocumentSingleView* view : singleViews()) {
    const QPoint local = view->mapFromGlobal(p_globalPos);
    if (!view->rect().contains(local))
      continue;
    view->setFocus();
    setActiveSingleView(view);
    m_toolManager->setActiveTool(p_toolId);
    // The tool manager can end up with another tool than the one asked for. The data is meant for
    // p_toolId, so it isn't handed to a different tool.
    if (m_toolManager->activeToolId() == p_toolId)
      m_toolManager->pasteMimeData(p_data, view, local);
    return true;
  }
  return false;
}

ZuPDFViewInputHandler* ZuPDFDocumentView::activeToolHandler() const {
  ZuPDFViewInputHandler* handler = m_toolManager->activeToolHandler();
  // Until the tools bring their own hand tool, the hand tool fills in forms.
  if (!handler && m_toolManager->activeToolId() == ZuPDFToolId::Hand)
    if (ZuPDFViewFormEnvironment* environment = formFieldHandler())
      handler = environment->inputHandler();
  return handler;
}

bool ZuPDFDocumentView::askActionPermission(QWidget* p_parent,
                                            ZuPDFActionPermission p_kind,
                                            const QString& p_text) {
  const auto& ask = ZuPDFDocumentViewParts::instance().askActionPermission;
  // Without a registered question the one of the base class is asked instead, so a permission is
  // never granted just because nothing was registered here.
  if (!ask)
    return ZuPDFDocumentViewHost::askActionPermission(p_parent, p_kind, p_text);
  return ask(p_parent, static_cast<int>(p_kind), p_text, this);
}

bool ZuPDFDocumentView::resetForm(FPDF_ACTION p_action) {
  ZuPDFViewFormEnvironment* environment = formFieldHandler();
  return environment && environment->doResetFormAction(p_action);
}

bool ZuPDFDocumentView::isHandToolActive() const {
  return m_toolManager->isHandTool(m_toolManager->activeToolId());
}

ZuPDFViewInputHandler* ZuPDFDocumentView::commentPopupHandler() const {
  return m_commentPopupManager->inputHandler();
}

// ---- Text overlays ----

namespace {

// The tools that mark and erase table-of-contents headlines.
constexpr int kMarkHeadlineTool = 19;
constexpr int kEraseHeadlineTool = 20;

QPolygonF toWidget(ZuPDFDocumentSingleView* p_view, int p_pageNr, const QPolygonF& p_polygon) {
  QPolygonF mapped;
  for (const QPointF& point : p_polygon) {
    // mapPoint takes the page number through a pointer, so each point starts from a fresh copy and
    // can't be affected by what an earlier call left there. Mapping corner by corner also keeps a
    // text run slanted or turned as it is on the page, where a bounding rectangle would not.
    int page = p_pageNr;
    mapped << p_view->mapPoint(point, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget,
                               &page);
  }
  return mapped;
}

}  // namespace

void ZuPDFDocumentView::paintPageOverlays(ZuPDFDocumentSingleView* p_view,
                                          QPainter* p_painter,
                                          int p_pageNr,
                                          const QPointF& p_widgetPos,
                                          double,
                                          int,
                                          const QRectF& p_part) {
  ZuPDFDocument* document = pdfDocument();
  if (!document || !p_view || !p_painter)
    return;
  // While the engine writes the file its lock is the writer's, which the paint doesn't wait
  // for: the overlays show again at the paint after the save.
  if (ZuPDFDocument::isAnyWriting())
    return;
  // Only pages that are loaded already: painting never loads a page.
  const QSharedPointer<ZuPDFPage> page = document->page(p_pageNr, false);
  if (!page)
    return;
  // The headline marks show while the tools that mark and erase them are in use. Their groups
  // live in the page text, which a mark or an erase drops (the content was written anew) and a
  // page opened again has not made yet: with these tools a loaded page's text is made here.
  const int tool = m_toolManager ? m_toolManager->activeToolId() : -1;
  // The marks show in the active view only; the other half of a split view keeps just its
  // selection and highlight.
  const bool headlines =
      (tool == kMarkHeadlineTool || tool == kEraseHeadlineTool) && p_view == activeSingleView();
  // pageText() makes the text when it is missing, existingPageText() doesn't. Without a headline
  // tool a paint therefore makes no page text, and a page without one has no overlays to show.
  ZuPDFPageText* text = headlines ? page->pageText() : page->existingPageText();
  if (!text)
    return;
  const QList<ZuPDFPageText::TagGroup> groups =
      headlines ? text->textTagGroups() : QList<ZuPDFPageText::TagGroup>();
  // Leaves before the painter is touched, so a page without marks costs no save, clip and restore.
  if (groups.isEmpty() && !text->hasSelection() && !text->hasHighlight())
    return;
  p_painter->save();
  // Of p_part only the size is used, placed at p_widgetPos: the visible part of this page inside
  // the widget. Without the clip a polygon that reaches past it would be drawn over the gap or a
  // neighbouring page. Intersecting keeps any clip the paint already has.
  p_painter->setClipRect(QRectF(p_widgetPos, p_part.size()), Qt::IntersectClip);
  p_painter->setRenderHint(QPainter::Antialiasing, true);
  p_painter->setPen(Qt::NoPen);
  if (!groups.isEmpty()) {
    // One colour a level; multiplied, so that the marked text stays readable.
    static const QColor levels[] = {{210, 170, 255}, {155, 163, 255}, {161, 197, 206},
                                    {129, 196, 135}, {205, 255, 112}, {239, 239, 88}};
    // The inner save and restore confine the multiply mode to the headline marks; the selection
    // and the highlight below are blended in the ordinary way by their alpha.
    p_painter->save();
    p_painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    for (const ZuPDFPageText::TagGroup& group : groups) {
      // Tag 1 takes the first colour and tag 6 the last. The test also guards the index into the
      // six colours, so a further level needs both a new colour and a new limit.
      if (group.tag < 1 || group.tag > 6)
        continue;
      p_painter->setBrush(levels[group.tag - 1]);
      for (const ZuPDFPageText::Run& run : group.runs)
        p_painter->drawPolygon(toWidget(p_view, p_pageNr, run.polygon));
    }
    p_painter->restore();
  }
  // Drawn after the headline marks and before the highlight, so a highlighted run stays visible on
  // top of a selection. The alpha of 100 out of 255 lets the text show through.
  p_painter->setBrush(QColor(100, 150, 255, 100));
  for (const ZuPDFPageText::Run* run : text->selectionPolygons())
    p_painter->drawPolygon(toWidget(p_view, p_pageNr, run->polygon));
  if (text->hasHighlight()) {
    p_painter->setBrush(QColor(255, 180, 80, 200));
    for (const ZuPDFPageText::Run* run : text->highlightRuns())
      p_painter->drawPolygon(toWidget(p_view, p_pageNr, run->polygon));
  }
  p_painter->restore();
}

bool ZuPDFDocumentView::applyTextSelectionMarkup(ZuPDFDocumentSingleView*,
                                                 ZuTextSelectType p_type) {
  return m_toolManager && m_toolManager->applyTextSelectionMarkup(p_type);
}

void ZuPDFDocumentView::copySelectedText() {
  if (ZuPDFDocument* document = pdfDocument())
    document->copySelectedText();
}

// ---- Command states ----

void ZuPDFDocumentView::updateToolCommands() {
  const int active = m_toolManager->activeToolId();
  // Goes through all the tools instead of just the old and the new one, so the check marks come
  // out right whatever state they were in before.
  for (int tool = 0; tool < ZuPDFToolManagerBase::kToolCount; ++tool)
    commandManager()->setCommandChecked(ZuCommandIds::activateTool(tool), tool == active);
}

void ZuPDFDocumentView::updateSplitCommands() {
  ZuCommandManager* manager = commandManager();
  manager->setCommandChecked(ZuCommandIds::SplitViewNone, m_splitMode == 0);
  manager->setCommandChecked(ZuCommandIds::SplitViewHorizontal, m_splitMode == 1);
  manager->setCommandChecked(ZuCommandIds::SplitViewVertical, m_splitMode == 2);
}

void ZuPDFDocumentView::updateCommentFormattingCommands() {
  ZuCommandManager* manager = commandManager();
  ZuPDFCommentFormattingState state;
  const bool available = m_toolManager->commentFormatting(&state);
  const int ids[] = {ZuCommandIds::CommentStrokeColor,       ZuCommandIds::CommentFillColor,
                     ZuCommandIds::CommentOpacity,           ZuCommandIds::CommentStrokeWidth,
                     ZuCommandIds::CommentStrokeDashPattern, ZuCommandIds::CommentLineStartStyle,
                     ZuCommandIds::CommentLineEndStyle,      ZuCommandIds::CommentIcon};
  // With nothing to format all eight commands are disabled, but the values stored in them are left
  // as they were.
  if (!available) {
    for (int id : ids)
      manager->setCommandEnabled(id, false);
    return;
  }
  // For each command the value is set before the command is enabled, so a control that becomes
  // usable already holds the current value.
  manager->setCommandCustomData(
      ZuCommandIds::CommentStrokeColor,
      {{ZuCommandDataKey::ColorType, state.strokeColorType},
       {ZuCommandDataKey::Color, state.strokeColor},
       {ZuCommandDataKey::ColorPossibleTypes, state.strokeColorPossibleTypes}});
  // No possible colour types, a value of 0, means that there is no colour to choose, so the
  // command is disabled although its data has been set.
  manager->setCommandEnabled(ZuCommandIds::CommentStrokeColor, state.strokeColorPossibleTypes != 0);
  manager->setCommandCustomData(
      ZuCommandIds::CommentFillColor,
      {{ZuCommandDataKey::ColorType, state.fillColorType},
       {ZuCommandDataKey::Color, state.fillColor},
       {ZuCommandDataKey::ColorPossibleTypes, state.fillColorPossibleTypes}});
  manager->setCommandEnabled(ZuCommandIds::CommentFillColor, state.fillColorPossibleTypes != 0);
  manager->setCommandCustomDataValue(ZuCommandIds::CommentOpacity, ZuCommandDataKey::Opacity,
                                     state.opacity);
  manager->setCommandEnabled(ZuCommandIds::CommentOpacity, state.opacityApplies);
  // One command serves two widths. With the eraser active it shows the eraser's width and is
  // enabled by the eraser's flag; with any other tool it uses the stroke's width and flag.
  const bool eraser = m_toolManager->activeToolId() == ZuPDFToolId::InkRubber;
  manager->setCommandCustomDataValue(ZuCommandIds::CommentStrokeWidth,
                                     ZuCommandDataKey::StrokeWidth,
                                     eraser ? state.eraserWidth : state.strokeWidth);
  manager->setCommandEnabled(ZuCommandIds::CommentStrokeWidth,
                             eraser ? state.eraserWidthApplies : state.strokeWidthApplies);
  manager->setCommandCustomDataValue(ZuCommandIds::CommentStrokeDashPattern,
                                     ZuCommandDataKey::Pattern, dashPatternText(state.dashPattern));
  manager->setCommandEnabled(ZuCommandIds::CommentStrokeDashPattern, state.dashPatternApplies);
  manager->setCommandCustomDataValue(ZuCommandIds::CommentLineStartStyle, ZuCommandDataKey::Style,
                                     state.lineStartStyle);
  manager->setCommandEnabled(ZuCommandIds::CommentLineStartStyle, state.lineStartApplies);
  manager->setCommandCustomDataValue(ZuCommandIds::CommentLineEndStyle, ZuCommandDataKey::Style,
                                     state.lineEndStyle);
  manager->setCommandEnabled(ZuCommandIds::CommentLineEndStyle, state.lineEndApplies);
  manager->setCommandCustomDataValue(ZuCommandIds::CommentIcon, ZuCommandDataKey::Icon, state.icon);
  manager->setCommandEnabled(ZuCommandIds::CommentIcon, state.iconApplies);
}

void ZuPDFDocumentView::updateHeadlineTagCommand() {
  int tag = 0;
  // When the tool manager has no tag to give, the command keeps the one it had.
  if (m_toolManager->headlineTag(&tag))
    commandManager()->setCommandCustomDataValue(ZuCommandIds::TOCHeadlineTag,
                                                ZuCommandDataKey::HeadlineTag, tag);
}

void ZuPDFDocumentView::updateFormattingCommands() {
  updateCommentFormattingCommands();
  updateHeadlineTagCommand();
}

// The interaction manager is asked first, and the form environment only when it declines. False
// means that neither wants the key and it stays free for the shortcuts.
bool ZuPDFDocumentView::takesShortcutKey(QKeyEvent* p_event) const {
  if (m_interactionManager && m_interactionManager->takesShortcutKey(p_event))
    return true;
  ZuPDFViewFormEnvironment* environment = formFieldHandler();
  return environment && environment->takesShortcutKey(p_event);
}

bool ZuPDFDocumentView::inputMethodText(QWidget* p_widget, QInputMethodEvent* p_event) {
  return m_interactionManager && m_interactionManager->inputMethodText(p_widget, p_event);
}

QVariant ZuPDFDocumentView::inputMethodAnswer(Qt::InputMethodQuery p_query) const {
  return m_interactionManager ? m_interactionManager->inputMethodAnswer(p_query) : QVariant();
}

void ZuPDFDocumentView::updateTextEditCommands() {
  int mask = 0;
  // A query that fails may have written to the mask, so it is set back to 0, which disables all
  // the commands below.
  if (!m_interactionManager->currentTextEditPermissions(&mask))
    mask = 0;
  ZuCommandManager* manager = commandManager();
  // Each command hangs on one bit of the mask. With 0x28, which is 0x08 and 0x20, the colour and
  // font commands are enabled and the others disabled; the commands of a group, such as the text
  // styles, share a bit and switch together.
  auto enable = [&](int p_id, int p_bit) { manager->setCommandEnabled(p_id, (mask & p_bit) != 0); };
  enable(ZuCommandIds::EditTextColor, 0x08);
  enable(ZuCommandIds::EditTextOpacity, 0x10);
  enable(ZuCommandIds::EditTextFont, 0x20);
  enable(ZuCommandIds::EditTextSize, 0x40);
  for (int style = 0; style < ZuCommandIds::EditTextStyleCount; ++style)
    enable(ZuCommandIds::editTextStyle(style), 0x80);
  for (int alignment = 0; alignment < ZuCommandIds::EditTextAlignCount; ++alignment)
    enable(ZuCommandIds::editTextAlign(alignment), 0x100);
  for (int alignment = 0; alignment < ZuCommandIds::EditTextVAlignCount; ++alignment)
    enable(ZuCommandIds::editTextVAlign(alignment), 0x200);
  enable(ZuCommandIds::EditTextCharSpacing, 0x400);
  enable(ZuCommandIds::EditTextLineSpacing, 0x800);
}

void ZuPDFDocumentView::updateFormFieldCommands() {
  ZuPDFViewFormEnvironment* environment = formFieldHandler();
  const bool acroForm = environment && environment->hasAcroForm();
  const bool editor = isEditorHandToolActive();
  ZuCommandManager* manager = commandManager();
  manager->setCommandChecked(ZuCommandIds::FormFieldsHighlightSwitch,
                             environment && environment->highlightFields());
  // The highlight switch needs only a form, also while the editor hand tool is active. Reset and
  // export below are disabled with that tool as well.
  manager->setCommandEnabled(ZuCommandIds::FormFieldsHighlightSwitch, acroForm);
  for (int id : {ZuCommandIds::formFieldsReset(0), ZuCommandIds::formFieldsReset(1),
                 ZuCommandIds::formFieldsExport(0), ZuCommandIds::formFieldsExport(1)})
    manager->setCommandEnabled(id, acroForm && !editor);
}

void ZuPDFDocumentView::updateUndoRedoCommands() {
  // Runs on each change of the history's current entry, and once from the constructor, as no
  // signal has come by then to set the starting state.
  commandManager()->setCommandEnabled(ZuCommandIds::Undo, m_undoHistory.canUndo());
  commandManager()->setCommandEnabled(ZuCommandIds::Redo, m_undoHistory.canRedo());
}
