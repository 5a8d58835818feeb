/*
 * Shows one tab per document view and turns mouse input on the tabs into requests. A tab emits
 * signals that carry itself; the bar, connected to them in addTab(), activates, swaps or closes
 * tabs and passes a transfer to another bar on as a signal about views. The order of the tabs is
 * held by the strip's layout alone, between two spacers, and the list menu is derived from it.
 * Titles and modified state come through one process-wide accessor, which must be installed before
 * a tab is created if the tab is to follow its document.
 */
#include "widgets/window/zudocumenttabbar.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "widgets/kit/zuautotextshorteninglabel.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zutoolbarscrollwidget.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {
// Shared by all tabs and not owned: nothing here deletes it. While it is null, titles are empty
// and new tabs follow no document.
ZuDocumentTabViewAccess* g_access = nullptr;

QString viewTitle(ZuDocumentView* p_view, int p_form) {
  return g_access ? g_access->titleText(p_view, p_form) : QString();
}
}  // namespace

ZuDocumentTabViewAccess::~ZuDocumentTabViewAccess() = default;

// Tabs that exist already are neither retitled nor connected to their documents by this;
// refreshTabTitles() brings their titles up to date.
void ZuDocumentTabViewAccess::install(ZuDocumentTabViewAccess* p_access) {
  g_access = p_access;
}

ZuDocumentTabViewAccess* ZuDocumentTabViewAccess::instance() {
  return g_access;
}

// ---- ZuDocumentTabButton ----

ZuDocumentTabButton::ZuDocumentTabButton(QWidget* p_parentStrip,
                                         ZuDocumentTabBar* p_bar,
                                         ZuDocumentView* p_view)
    : QWidget(p_parentStrip), m_bar(p_bar), m_view(p_view) {
  ZuWidgetServices::ensureResources();
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setFixedWidth(130);
  setAttribute(Qt::WA_StyledBackground);
  // Kept in a member because setActive() applies it again on each change.
  m_styleSheet = ZuWidgetServices::styleSheet(QStringLiteral(":style/doctabbutton.qss"));
  setStyleSheet(m_styleSheet);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 0, 5, 0);
  layout->setSpacing(3);
  m_label = new ZuAutoTextShorteningLabel(this);
  layout->addWidget(m_label);

  m_closeButton = new QPushButton(this);
  m_closeButton->setObjectName(QStringLiteral("close"));
  QIcon icon;
  icon.addPixmap(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/close.svg")).pixmap(10, 10),
                 QIcon::Normal, QIcon::Off);
  icon.addPixmap(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/close_d.svg")).pixmap(10, 10),
                 QIcon::Disabled, QIcon::Off);
  m_closeButton->setIcon(icon);
  m_closeButton->setText(QString());
  m_closeButton->setIconSize(QSize(10, 10));
  m_closeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_closeButton->hide();
  layout->addWidget(m_closeButton);
  connect(m_closeButton, &QPushButton::clicked, this, &ZuDocumentTabButton::onCloseButtonClicked);

  refreshTitle();
  if (g_access) {
    // Connected by name because the document is known here only as a QObject. Qt's normalised
    // signatures drop a const reference, so ZuDocument matches the slot's const ZuDocument&. A
    // wrong name would show up as a run-time warning, not as a compile error. The suffix is set
    // first because the signal tells of later changes alone.
    if (QObject* document = g_access->document(m_view)) {
      setModifiedSuffix(g_access->isModified(m_view));
      connect(document, SIGNAL(sModifiedChanged(ZuDocument, bool)), this,
              SLOT(onDocumentModifiedChanged(ZuDocument, bool)));
    }
  }
}

// Changes this tab only. That no second tab stays active is the work of
// ZuDocumentTabBar::activateTab().
void ZuDocumentTabButton::setActive(bool p_active) {
  m_active = p_active;
  m_closeButton->setVisible(p_active);
  // Set again so that the [active="true"] rule is applied.
  setStyleSheet(m_styleSheet);
}

QString ZuDocumentTabButton::titleWithSuffix() const {
  return m_label->text() + m_label->suffixText();
}

void ZuDocumentTabButton::refreshTitle() {
  m_label->setText(viewTitle(m_view, 0));
  setToolTip(viewTitle(m_view, 1));
}

void ZuDocumentTabButton::setModifiedSuffix(bool p_modified) {
  m_label->setSuffixText(p_modified ? QStringLiteral("*") : QString());
}

void ZuDocumentTabButton::onCloseButtonClicked() {
  emit sTabCloseRequest(this);
}

void ZuDocumentTabButton::onDocumentModifiedChanged(const ZuDocument&, bool p_modified) {
  setModifiedSuffix(p_modified);
  // The tab's entry in the list menu carries the same suffix and would otherwise keep the old one.
  if (m_bar)
    m_bar->refreshListActions();
}

// Label and close button are direct children of the tab, so looking one parent up is enough.
// p_widget receives the widget found even where there is no tab, which mouseReleaseEvent() needs
// to find a bar under its free space.
ZuDocumentTabButton* ZuDocumentTabButton::tabAt(const QPoint& p_globalPos, QWidget** p_widget) {
  QWidget* widget = QApplication::widgetAt(p_globalPos);
  if (p_widget)
    *p_widget = widget;
  if (!widget)
    return nullptr;
  if (auto* tab = qobject_cast<ZuDocumentTabButton*>(widget))
    return tab;
  return qobject_cast<ZuDocumentTabButton*>(widget->parentWidget());
}

void ZuDocumentTabButton::mousePressEvent(QMouseEvent* p_event) {
  if (p_event->button() == Qt::LeftButton) {
    m_armed = true;
    m_dragging = false;
  }
  // The right button activates too, so the clicked tab is already the active one when the context
  // menu opens on release.
  if (p_event->button() == Qt::LeftButton || p_event->button() == Qt::RightButton)
    emit sTabActivateRequest(this);
  QWidget::mousePressEvent(p_event);
}

void ZuDocumentTabButton::mouseMoveEvent(QMouseEvent* p_event) {
  QWidget::mouseMoveEvent(p_event);
  // A move event has no button() of its own; buttons() tells which ones are held.
  if (!m_armed || !(p_event->buttons() & Qt::LeftButton))
    return;
  ZuDocumentTabButton* other = tabAt(p_event->globalPos(), nullptr);
  // Tabs are swapped during the drag within one bar only; another bar is dealt with on release.
  // Once the swap is laid out, the pointer is usually over the dragged tab itself, and other ==
  // this stops further swaps until the next neighbour is reached.
  if (!other || other == this || other->bar() != m_bar)
    return;
  // Override cursors form a stack, so one is pushed per drag, and m_dragging pairs it with the
  // single restore on release.
  if (!m_dragging) {
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
    m_dragging = true;
  }
  emit sTabSwitchRequest(this, other);
}

void ZuDocumentTabButton::mouseReleaseEvent(QMouseEvent* p_event) {
  QWidget::mouseReleaseEvent(p_event);
  if (p_event->button() == Qt::RightButton && !m_armed) {
    emit sTabOpenContextMenuRequest(this, p_event->globalPos());
    return;
  }
  if (p_event->button() != Qt::LeftButton || !m_armed)
    return;
  QWidget* under = nullptr;
  ZuDocumentTabButton* target = tabAt(p_event->globalPos(), &under);
  // A tab of this bar is no transfer target. The search below then finds this bar itself, and the
  // last test drops the request.
  if (target && (target == this || target->bar() == m_bar))
    target = nullptr;
  ZuDocumentTabBar* dstBar = target ? target->bar() : nullptr;
  // Over a bar's free space there is no tab, so the bar is looked for among the parents; the
  // request then goes out with a null target tab.
  for (QWidget* w = under; !dstBar && w; w = w->parentWidget())
    dstBar = qobject_cast<ZuDocumentTabBar*>(w);
  // The drag state and the cursor are reset before the signal, so a receiver that closes this tab
  // or opens a dialog finds no drag pending.
  m_armed = false;
  if (m_dragging) {
    m_dragging = false;
    QApplication::restoreOverrideCursor();
  }
  if (dstBar && dstBar != m_bar)
    emit sTabTransferRequest(this, target, m_bar, dstBar);
}

// ---- ZuDocumentTabBar ----

ZuDocumentTabBar::ZuDocumentTabBar(QWidget* p_parent) : QWidget(p_parent) {
  ZuWidgetServices::ensureResources();
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(27);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZuWidgetServices::styleSheet(QStringLiteral(":style/doctabbar.qss")));

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  m_strip = new QWidget();
  m_stripLayout = new QHBoxLayout(m_strip);
  m_stripLayout->setContentsMargins(0, 5, 0, 0);
  m_stripLayout->setSpacing(0);
  // The first spacer indents the tabs by 5 pixels, the second takes up the remaining width and
  // keeps them to the left. addTab() relies on the stretching one staying last.
  m_stripLayout->addSpacerItem(new QSpacerItem(5, 1, QSizePolicy::Fixed, QSizePolicy::Fixed));
  m_stripLayout->addSpacerItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Fixed));
  m_scrollArea = new ZuToolbarScrollWidget(this, ZuToolbarScrollWidget::kHorizontal, m_strip, true,
                                           QStringLiteral("_gray"));
  layout->addWidget(m_scrollArea);

  m_listMenu = new ZuMenu(this);
  connect(m_listMenu, &QMenu::triggered, this, &ZuDocumentTabBar::onTabsListMenuActionTriggered);
  m_listButton = new QToolButton(this);
  m_listButton->setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/doctabbarmenubutton.qss")));
  m_listButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_listButton->setAutoRaise(true);
  m_listButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  m_listButton->setArrowType(Qt::DownArrow);
  m_listButton->setMenu(m_listMenu);
  m_listButton->setPopupMode(QToolButton::InstantPopup);
  layout->addWidget(m_listButton);
}

QList<ZuDocumentTabButton*> ZuDocumentTabBar::tabs() const {
  QList<ZuDocumentTabButton*> result;
  for (int i = 0; i < m_stripLayout->count(); ++i) {
    // The spacers have no widget, so the cast gives null for them and they are skipped.
    if (auto* tab = qobject_cast<ZuDocumentTabButton*>(m_stripLayout->itemAt(i)->widget()))
      result.append(tab);
  }
  return result;
}

ZuDocumentTabButton* ZuDocumentTabBar::tabOf(ZuDocumentView* p_view) const {
  for (ZuDocumentTabButton* tab : tabs()) {
    if (tab->view() == p_view)
      return tab;
  }
  return nullptr;
}

int ZuDocumentTabBar::tabCount() const {
  return tabs().size();
}

void ZuDocumentTabBar::addTab(ZuDocumentView* p_view) {
  auto* tab = new ZuDocumentTabButton(m_strip, this, p_view);
  // Goes in before the trailing spacer: with the two spacers alone the first tab gets index 1, the
  // second one index 2.
  m_stripLayout->insertWidget(m_stripLayout->count() - 1, tab);
  connect(tab, &ZuDocumentTabButton::sTabActivateRequest, this,
          &ZuDocumentTabBar::onTabActivateRequest);
  connect(tab, &ZuDocumentTabButton::sTabCloseRequest, this, &ZuDocumentTabBar::onTabCloseRequest);
  connect(tab, &ZuDocumentTabButton::sTabSwitchRequest, this,
          &ZuDocumentTabBar::onTabSwitchRequest);
  connect(tab, &ZuDocumentTabButton::sTabTransferRequest, this,
          &ZuDocumentTabBar::onTabTransferRequest);
  connect(tab, &ZuDocumentTabButton::sTabOpenContextMenuRequest, this,
          &ZuDocumentTabBar::onTabOpenContextMenuRequest);
  tab->show();
  rebuildListMenu();
  const int n = tabCount();
  // Receivers see the new tab in the bar but not yet active; sActiveTabChanged follows from
  // activateTab().
  emit sCountTabsChanged(n - 1, n);
  activateTab(tab);
}

void ZuDocumentTabBar::activateTab(ZuDocumentTabButton* p_tab) {
  if (!p_tab)
    return;
  // No signal for a tab that is active already, but the menu still needs a refresh: choosing its
  // checkable entry has just taken the tick away, and this puts it back.
  if (p_tab->isActive()) {
    refreshListActions();
    return;
  }
  // Stays null when no other tab was active, as for the first tab or after the active one was
  // closed. The signal goes out last, when tabs and menu agree again.
  ZuDocumentView* old = nullptr;
  for (ZuDocumentTabButton* tab : tabs()) {
    if (tab != p_tab && tab->isActive()) {
      old = tab->view();
      tab->setActive(false);
    }
  }
  p_tab->setActive(true);
  refreshListActions();
  emit sActiveTabChanged(old, p_tab->view());
}

void ZuDocumentTabBar::setActiveTab(ZuDocumentView* p_view) {
  // A view without a tab gives null here, and the active tab stays as it is.
  activateTab(tabOf(p_view));
}

ZuDocumentView* ZuDocumentTabBar::activeTab() const {
  for (ZuDocumentTabButton* tab : tabs()) {
    if (tab->isActive())
      return tab->view();
  }
  return nullptr;
}

bool ZuDocumentTabBar::closeTab(ZuDocumentTabButton* p_tab, bool p_canDeleteTabView) {
  if (!p_tab)
    return true;
  // A closed tab lives on until its deferred deletion but has left the layout, so closing it a
  // second time does nothing and counts as success.
  const int position = m_stripLayout->indexOf(p_tab);
  if (position < 0)
    return true;
  bool closeThis = true;
  bool continueOthers = true;
  ZuDocumentView* view = p_tab->view();
  // Receivers answer by writing to the two references, which needs a direct connection. Both start
  // as true, so without a receiver the tab closes.
  emit sPreTabClose(view, p_canDeleteTabView, closeThis, continueOthers);
  if (!closeThis)
    return continueOthers;

  const bool wasActive = p_tab->isActive();
  p_tab->hide();
  // Has to leave the layout before the menu is rebuilt and the tabs are counted, as both read the
  // layout.
  m_stripLayout->removeWidget(p_tab);
  p_tab->setActive(false);
  // Deferred because the call may come from the clicked signal of this tab's own close button.
  p_tab->deleteLater();
  rebuildListMenu();
  emit sTabClosed(view, p_canDeleteTabView);
  const int n = tabCount();
  emit sCountTabsChanged(n + 1, n);
  // Activates the tab that moved into the gap, or else the nearest one to the left. With tabs A,
  // B, C at 1, 2, 3, closing B leaves C at 2 and activates it; closing C leaves the spacer at 3,
  // which is passed over, and activates B.
  for (int i = qMin(position, m_stripLayout->count() - 1); i >= 0; --i) {
    if (auto* tab = qobject_cast<ZuDocumentTabButton*>(m_stripLayout->itemAt(i)->widget())) {
      activateTab(tab);
      break;
    }
  }
  // No tab is left for activateTab() to announce, so the loss of the active view is reported here.
  if (n == 0 && wasActive)
    emit sActiveTabChanged(view, nullptr);
  return continueOthers;
}

void ZuDocumentTabBar::closeTabs(int p_which, bool p_canDeleteTabView) {
  // Chosen before the first close, since closing can change which tab is active. QPointer turns
  // null if a receiver gets a later tab deleted meanwhile, and the loop below skips it.
  QList<QPointer<ZuDocumentTabButton>> selected;
  const QList<ZuDocumentTabButton*> all = tabs();
  for (int i = all.size() - 1; i >= 0; --i) {
    ZuDocumentTabButton* tab = all.at(i);
    if ((p_which == 0 && tab->isActive()) || p_which == 1 || (p_which == 2 && !tab->isActive()))
      selected.append(tab);
  }
  for (const QPointer<ZuDocumentTabButton>& tab : selected) {
    if (tab && !closeTab(tab, p_canDeleteTabView))
      break;
  }
}

void ZuDocumentTabBar::refreshTabTitles() {
  for (ZuDocumentTabButton* tab : tabs())
    tab->refreshTitle();
  refreshListActions();
}

void ZuDocumentTabBar::createContextMenu(ZuCommandManager* p_manager) {
  // The menu is built once; later calls have no effect, even with another manager.
  if (m_contextMenu || !p_manager)
    return;
  m_contextMenu = new ZuMenu(this);
  // QT_TR_NOOP only marks the texts for translation; tr() in the loop looks them up.
  const struct {
    int id;
    const char* text;
  } entries[] = {
      {ZuCommandIds::CloseCurrentDocument, QT_TR_NOOP("Close tab")},
      {ZuCommandIds::CloseAllDocuments, QT_TR_NOOP("Close all tabs")},
      {ZuCommandIds::CloseOtherDocuments, QT_TR_NOOP("Close other tabs")},
  };
  for (const auto& entry : entries) {
    ZuCommandAction* action = p_manager->createCommandAction(entry.id, QIcon(), tr(entry.text));
    action->setParent(m_contextMenu);
    m_contextMenu->addAction(action);
  }
}

// Needed when tabs come, go or change places; for new texts and ticks refreshListActions() is
// enough and keeps the actions.
void ZuDocumentTabBar::rebuildListMenu() {
  m_listMenu->clear();
  for (ZuDocumentTabButton* tab : tabs()) {
    QAction* action = m_listMenu->addAction(tab->titleWithSuffix());
    action->setCheckable(true);
    action->setToolTip(tab->toolTip());
    action->setChecked(tab->isActive());
    action->setData(QVariant::fromValue(QPointer<ZuDocumentTabButton>(tab)));
  }
}

void ZuDocumentTabBar::refreshListActions() {
  const QList<ZuDocumentTabButton*> all = tabs();
  for (QAction* action : m_listMenu->actions()) {
    ZuDocumentTabButton* tab = action->data().value<QPointer<ZuDocumentTabButton>>();
    // Passes over entries whose tab is deleted, where the pointer is null, or has left the layout.
    if (!all.contains(tab))
      continue;
    action->setText(tab->titleWithSuffix());
    action->setToolTip(tab->toolTip());
    action->setChecked(tab->isActive());
  }
}

void ZuDocumentTabBar::onTabActivateRequest(ZuDocumentTabButton* p_sender) {
  activateTab(p_sender);
}

void ZuDocumentTabBar::onTabCloseRequest(ZuDocumentTabButton* p_sender) {
  closeTab(p_sender, true);
}

void ZuDocumentTabBar::onTabSwitchRequest(ZuDocumentTabButton* p_button1,
                                          ZuDocumentTabButton* p_button2) {
  int i1 = m_stripLayout->indexOf(p_button1);
  int i2 = m_stripLayout->indexOf(p_button2);
  if (!p_button1 || !p_button2 || i1 < 0 || i2 < 0 || i1 == i2)
    return;
  ZuDocumentTabButton* left = i1 < i2 ? p_button1 : p_button2;
  ZuDocumentTabButton* right = i1 < i2 ? p_button2 : p_button1;
  const int leftIndex = qMin(i1, i2);
  const int rightIndex = qMax(i1, i2);
  left->hide();
  right->hide();
  // Both are taken out before either goes back, and the lower index is filled first, so that each
  // index is exact. Swapping A at 1 with C at 3 in A, B, C leaves B; C goes in at 1, then A at 3,
  // giving C, B, A.
  m_stripLayout->removeWidget(right);
  m_stripLayout->removeWidget(left);
  m_stripLayout->insertWidget(leftIndex, right);
  m_stripLayout->insertWidget(rightIndex, left);
  left->show();
  right->show();
  updateGeometry();
  rebuildListMenu();
}

void ZuDocumentTabBar::onTabTransferRequest(ZuDocumentTabButton* p_srcButton,
                                            ZuDocumentTabButton* p_dstButton,
                                            ZuDocumentTabBar* p_srcBar,
                                            ZuDocumentTabBar* p_dstBar) {
  // Checks that tabs and bars belong together, then hands the request on in terms of views. This
  // bar moves nothing; a null target view means that no particular tab was hit.
  if (!p_srcButton || p_srcButton->bar() != p_srcBar || !p_dstBar || p_srcBar == p_dstBar)
    return;
  if (p_dstButton && (p_dstButton->bar() != p_dstBar || p_dstButton == p_srcButton))
    return;
  emit sTabTransferRequest(p_srcButton->view(), p_dstButton ? p_dstButton->view() : nullptr,
                           p_srcBar, p_dstBar);
}

void ZuDocumentTabBar::onTabOpenContextMenuRequest(ZuDocumentTabButton*, QPoint p_globalPos) {
  // Without an earlier createContextMenu() a right click just activates the tab.
  if (m_contextMenu)
    m_contextMenu->popup(p_globalPos);
}

void ZuDocumentTabBar::onTabsListMenuActionTriggered(QAction* p_action) {
  if (!p_action)
    return;
  ZuDocumentTabButton* tab = p_action->data().value<QPointer<ZuDocumentTabButton>>();
  if (tabs().contains(tab))
    activateTab(tab);
}
