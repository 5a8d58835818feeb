/*
 * Keeps a tab bar and a widget stack in step, so that the active tab decides which document view
 * is shown. Activating and closing go to the tab bar first; its signals then reach the slots here,
 * which update the stack and the top bar before they pass the event on with this group as a
 * parameter. Adding runs the other way, stack first and tab second. Lookups by document read the
 * stack and its children, not the tab bar.
 */
#include "mainwindow/zudocumentgroupview.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/zudocumentview.h"
#include "mainwindow/zupdfdocumentviewinterface.h"
#include "model/zupdfdocument.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zudocumenttabbar.h"

namespace {
QToolButton* makeGroupButton(QWidget* p_parent, const QString& p_icon, const QString& p_toolTip) {
  auto* button = new QToolButton(p_parent);
  button->setAutoRaise(true);
  button->setIcon(ZuWidgetServices::loadIcon(p_icon));
  button->setIconSize(QSize(20, 20));
  button->setToolTip(p_toolTip);
  return button;
}

// Registers both pointer types by name during static initialization, so that signal arguments of
// these types can be stored by Qt's meta-type system. The comma expression ends in 0, which only
// gives the constant a value; the constructor mentions it to avoid an unused warning.
const int kMetaTypes = (qRegisterMetaType<ZuDocumentGroupView*>("ZuDocumentGroupView*"),
                        qRegisterMetaType<ZuDocumentView*>("ZuDocumentView*"),
                        0);
}  // namespace

ZuDocumentGroupView::ZuDocumentGroupView(QWidget* p_parent, ZuCommandManager* p_commandManager)
    : QWidget(p_parent) {
  Q_UNUSED(kMetaTypes);
  m_topBar = new QWidget(this);
  // Stays hidden until updateTopBarVisibility() finds a second tab or a forced bar.
  m_topBar->hide();
  auto* topLayout = new QHBoxLayout(m_topBar);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->setSpacing(0);
  m_tabBar = new ZuDocumentTabBar(m_topBar);
  m_tabBar->createContextMenu(p_commandManager);
  m_joinButton =
      makeGroupButton(m_topBar, QStringLiteral(":img/misc/docgroup_join.svg"), tr("Remove split"));
  m_splitButton =
      makeGroupButton(m_topBar, QStringLiteral(":img/misc/docgroup_split.svg"), tr("Split"));
  topLayout->addWidget(m_tabBar);
  topLayout->addWidget(m_joinButton);
  topLayout->addWidget(m_splitButton);
  connect(m_joinButton, &QToolButton::clicked, this,
          &ZuDocumentGroupView::sRequestJoinDocumentGroupView);
  connect(m_splitButton, &QToolButton::clicked, this,
          &ZuDocumentGroupView::sRequestSplitDocumentGroupView);

  m_stack = new QStackedWidget(this);
  m_stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_topBar);
  layout->addWidget(m_stack);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

  connect(m_tabBar, &ZuDocumentTabBar::sActiveTabChanged, this,
          &ZuDocumentGroupView::onActiveDocumentTabChanged);
  connect(m_tabBar, &ZuDocumentTabBar::sCountTabsChanged, this,
          &ZuDocumentGroupView::onCountDocumentTabsChanged);
  connect(m_tabBar, &ZuDocumentTabBar::sPreTabClose, this,
          &ZuDocumentGroupView::onDocumentPreTabClose);
  connect(m_tabBar, &ZuDocumentTabBar::sTabClosed, this, &ZuDocumentGroupView::onDocumentTabClosed);
  connect(m_tabBar, &ZuDocumentTabBar::sTabTransferRequest, this,
          &ZuDocumentGroupView::onDocumentTabTransferRequest);
  // This signal covers the whole application, so every group receives each focus change and has to
  // filter out its own.
  connect(qApp, &QApplication::focusChanged, this,
          &ZuDocumentGroupView::onApplicationFocusedWidgetChanged);
}

ZuDocumentGroupView::~ZuDocumentGroupView() = default;

// Casts across from the widget to the interface. A null widget gives null, so callers can pass the
// current widget of an empty stack unchecked.
ZuPDFDocumentViewInterface* ZuDocumentGroupView::pdfInterfaceOf(QWidget* p_view) {
  return dynamic_cast<ZuPDFDocumentViewInterface*>(p_view);
}

bool ZuDocumentGroupView::addDocumentView(ZuDocumentView* p_view) {
  if (!p_view)
    return false;
  if (p_view->parentWidget() != m_stack)
    p_view->setParent(m_stack);
  // The view has to be in the stack before its tab exists: the new tab becomes active, and
  // onActiveDocumentTabChanged() then makes the view the current widget, which QStackedWidget
  // accepts only for a widget it holds.
  m_stack->addWidget(p_view);
  p_view->setActive(false);
  m_tabBar->addTab(p_view);
  return true;
}

void ZuDocumentGroupView::closeTab(int p_which, bool p_deleteViews) {
  m_tabBar->closeTabs(p_which, p_deleteViews);
}

int ZuDocumentGroupView::tabCount() const {
  return m_tabBar->tabCount();
}

ZuDocumentView* ZuDocumentGroupView::currentDocumentView() const {
  return qobject_cast<ZuDocumentView*>(m_stack->currentWidget());
}

ZuPDFDocumentView* ZuDocumentGroupView::pdfDocumentView() const {
  ZuPDFDocumentViewInterface* pdf = pdfInterfaceOf(m_stack->currentWidget());
  return pdf ? pdf->pdfDocumentView() : nullptr;
}

// Searches the stack's children, so a view drops out as soon as onDocumentTabClosed() clears its
// parent, even if its deletion is still pending.
QList<ZuDocumentView*> ZuDocumentGroupView::documentViews() const {
  return m_stack->findChildren<ZuDocumentView*>();
}

QList<ZuPDFDocumentView*> ZuDocumentGroupView::pdfDocumentViews() const {
  QList<ZuPDFDocumentView*> views;
  for (ZuPDFDocumentViewInterface* pdf : pdfViewInterfaces()) {
    // An interface may have no view yet to offer; it is skipped, so this list can be shorter than
    // pdfViewInterfaces().
    if (ZuPDFDocumentView* view = pdf->pdfDocumentView())
      views.append(view);
  }
  return views;
}

QList<ZuPDFDocumentViewInterface*> ZuDocumentGroupView::pdfViewInterfaces() const {
  QList<ZuPDFDocumentViewInterface*> views;
  for (ZuDocumentView* view : documentViews()) {
    if (ZuPDFDocumentViewInterface* pdf = pdfInterfaceOf(view))
      views.append(pdf);
  }
  return views;
}

ZuDocumentView* ZuDocumentGroupView::findDocumentViewByPath(const QString& p_path) const {
  if (p_path.isEmpty())
    return nullptr;
  for (int i = 0; i < m_stack->count(); ++i) {
    QWidget* widget = m_stack->widget(i);
    ZuPDFDocumentViewInterface* pdf = pdfInterfaceOf(widget);
    ZuPDFDocument* document = pdf ? pdf->pdfDocument() : nullptr;
    // Only a loaded document is compared. If two tabs match the path, the one with the lower stack
    // index is returned.
    if (document && document->status() == ZuPDFDocument::Loaded && document->isSameFile(p_path))
      return qobject_cast<ZuDocumentView*>(widget);
  }
  return nullptr;
}

ZuPDFDocumentView* ZuDocumentGroupView::findPDFDocumentViewByPath(const QString& p_path) const {
  ZuPDFDocumentViewInterface* pdf = pdfInterfaceOf(findDocumentViewByPath(p_path));
  return pdf ? pdf->pdfDocumentView() : nullptr;
}

void ZuDocumentGroupView::activateDocumentView(ZuPDFDocumentView* p_view) {
  for (ZuDocumentView* view : documentViews()) {
    ZuPDFDocumentViewInterface* pdf = pdfInterfaceOf(view);
    if (p_view && pdf && pdf->pdfDocumentView() == p_view)
      activateView(view);
  }
}

// Goes through the tab bar instead of the stack, so that the marked tab and the shown view change
// together.
void ZuDocumentGroupView::activateView(ZuDocumentView* p_view) {
  if (p_view)
    m_tabBar->setActiveTab(p_view);
}

void ZuDocumentGroupView::refreshTabTexts() {
  m_tabBar->refreshTabTitles();
}

void ZuDocumentGroupView::setJoinButtonVisible(bool p_visible) {
  m_joinButton->setVisible(p_visible);
}

void ZuDocumentGroupView::setSplitButtonVisible(bool p_visible) {
  m_splitButton->setVisible(p_visible);
}

void ZuDocumentGroupView::setTopBarForced(bool p_forced) {
  if (m_topBarForced == p_forced)
    return;
  m_topBarForced = p_forced;
  updateTopBarVisibility();
}

void ZuDocumentGroupView::setFullScreenMode(bool p_on) {
  m_fullScreenMode = p_on;
  updateTopBarVisibility();
  for (ZuDocumentView* view : documentViews())
    view->setFullScreenMode(p_on);
}

void ZuDocumentGroupView::refreshPDFViews(bool p_contentChanged, bool p_repaint) {
  for (ZuPDFDocumentViewInterface* pdf : pdfViewInterfaces())
    pdf->updateViews(p_contentChanged, p_repaint);
}

// Full screen wins over everything else, but the forced flag is kept and counts again afterwards.
// Outside full screen, one tab gives a hidden bar unless it is forced, and two tabs give a visible
// one.
void ZuDocumentGroupView::updateTopBarVisibility() {
  if (m_fullScreenMode)
    m_topBar->hide();
  else
    m_topBar->setVisible(m_topBarForced || m_tabBar->tabCount() > 1);
}

void ZuDocumentGroupView::onActiveDocumentTabChanged(ZuDocumentView* p_oldDocView,
                                                     ZuDocumentView* p_newDocView) {
  // The stack switches before the signal goes out, so receivers that ask for currentDocumentView()
  // already get the new view. With a null new view the stack is left as it is.
  if (p_newDocView)
    m_stack->setCurrentWidget(p_newDocView);
  emit sActiveDocumentGroupViewTabChanged(this, p_oldDocView, p_newDocView);
}

void ZuDocumentGroupView::onCountDocumentTabsChanged(int p_oldTabCount, int p_newTabCount) {
  updateTopBarVisibility();
  emit sCountDocumentGroupViewTabsChanged(this, p_oldTabCount, p_newTabCount);
}

// Both flags are handed on by reference, so a receiver's answer is in the tab bar's variables when
// the emit returns. This works only with direct connections.
void ZuDocumentGroupView::onDocumentPreTabClose(ZuDocumentView* p_docView,
                                                bool p_canDeleteTabView,
                                                bool& canCloseThisTab,
                                                bool& canContinueCloseOtherTabs) {
  emit sDocumentGroupViewPreTabClose(this, p_docView, p_canDeleteTabView, canCloseThisTab,
                                     canContinueCloseOtherTabs);
}

void ZuDocumentGroupView::onDocumentTabClosed(ZuDocumentView* p_docView, bool p_canDeleteTabView) {
  if (p_docView) {
    // removeWidget() leaves the view a child of the stack, so the parent is cleared as well. A
    // view that is not to be deleted is then without an owner, and whoever takes it over must give
    // it a new parent.
    m_stack->removeWidget(p_docView);
    p_docView->setParent(nullptr);
    if (p_canDeleteTabView) {
      p_docView->markClosed();
      // Deletion is deferred, so receivers of the signal below can still use the pointer, while
      // markClosed() has already announced the end of the view.
      p_docView->deleteLater();
    }
  }
  emit sDocumentGroupViewTabClosed(this, p_docView, p_canDeleteTabView);
}

void ZuDocumentGroupView::onDocumentTabTransferRequest(ZuDocumentView* p_srcDocView,
                                                       ZuDocumentView* p_dstDocView,
                                                       ZuDocumentTabBar* p_srcBar,
                                                       ZuDocumentTabBar* p_dstBar) {
  // A null destination view is allowed and passed on; dropping a tab on itself or within the same
  // bar is ignored.
  if (!p_srcDocView || (p_dstDocView && p_dstDocView == p_srcDocView) || !p_srcBar || !p_dstBar ||
      p_srcBar == p_dstBar)
    return;
  // A tab bar does not know its group, so the group is found by climbing the parents. Nothing is
  // moved here; the signal only asks for the transfer.
  auto groupOf = [](QWidget* p_widget) -> ZuDocumentGroupView* {
    for (QWidget* w = p_widget; w; w = w->parentWidget()) {
      if (auto* group = qobject_cast<ZuDocumentGroupView*>(w))
        return group;
    }
    return nullptr;
  };
  ZuDocumentGroupView* srcGroup = groupOf(p_srcBar);
  ZuDocumentGroupView* dstGroup = groupOf(p_dstBar);
  if (srcGroup && dstGroup && srcGroup != dstGroup)
    emit sDocumentGroupViewTabTransferRequest(p_srcDocView, p_dstDocView, srcGroup, dstGroup);
}

// Climbs from the newly focused widget to the nearest group and stops there, so a group further
// out stays silent. When the focus leaves the application the widget is null and nothing is
// emitted.
void ZuDocumentGroupView::onApplicationFocusedWidgetChanged(QWidget*, QWidget* p_new) {
  for (QWidget* w = p_new; w; w = w->parentWidget()) {
    if (auto* group = qobject_cast<ZuDocumentGroupView*>(w)) {
      if (group == this)
        emit sThisOrChildGotFocus(this);
      return;
    }
  }
}
