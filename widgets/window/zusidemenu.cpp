/*
 * Builds a foldable side menu: a scrolling column of checkable buttons, a panel that shows the
 * page of the checked button, and a grip that resizes the panel. A button and its page share one
 * object name, which serves as the key for lookups. Opening, closing, switching and folding all go
 * through a button click, which ends in onTabButtonClicked; that slot alone sets check marks, page
 * visibility and the folded state together. A page can hold a factory instead of a widget, and its
 * content is then built when first needed.
 */
#include "widgets/window/zusidemenu.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>

#include "widgets/kit/zuautotextshorteninglabel.h"
#include "widgets/kit/zutoolbarscrollwidget.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {

QString mirroredSuffix(bool p_mirrored) {
  return p_mirrored ? QStringLiteral("_mirrored") : QString();
}

// A mirrored menu puts every widget at the front, so each row runs the other way.
void addInOrder(QBoxLayout* p_layout, QWidget* p_widget, bool p_mirrored) {
  if (p_mirrored)
    p_layout->insertWidget(0, p_widget);
  else
    p_layout->addWidget(p_widget);
}

void addInOrder(QBoxLayout* p_layout, QLayout* p_child, bool p_mirrored) {
  if (p_mirrored)
    p_layout->insertLayout(0, p_child);
  else
    p_layout->addLayout(p_child);
}

QBoxLayout* plainLayout(QBoxLayout::Direction p_direction, QWidget* p_parent = nullptr) {
  // With a parent the layout is installed on that widget; without one it must be added to another
  // layout, which then owns it.
  auto* layout = new QBoxLayout(p_direction, p_parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

}  // namespace

// ---- ZuSideMenuTabButton ----

ZuSideMenuTabButton::ZuSideMenuTabButton(QWidget* p_parentBar,
                                         bool p_mirrored,
                                         const QString& p_name,
                                         const QIcon& p_icon,
                                         const QString& p_toolTip)
    : QPushButton(p_parentBar) {
  setObjectName(p_name);
  setStyleSheet(ZuWidgetServices::styleSheet(
      QStringLiteral(":style/sidemenu/tabbutton%1.qss").arg(mirroredSuffix(p_mirrored))));
  setCheckable(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setIcon(p_icon);
  setIconSize(QSize(28, 28));
  setToolTip(p_toolTip);
  connect(this, &QPushButton::clicked, this, &ZuSideMenuTabButton::onClicked);
}

void ZuSideMenuTabButton::onClicked(bool p_checked) {
  emit sTabButtonClicked(this, p_checked);
}

// ---- ZuSideMenuTab ----

ZuSideMenuTab::ZuSideMenuTab(QWidget* p_parent, const QString& p_name) : QWidget(p_parent) {
  setObjectName(p_name);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // A QWidget subclass paints a style sheet background only with this attribute set.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZuWidgetServices::styleSheet(QStringLiteral(":style/sidemenu/tab.qss")));
  // setWidget() relies on this layout being there.
  plainLayout(QBoxLayout::TopToBottom, this);
}

void ZuSideMenuTab::setWidgetFactory(std::function<QWidget*(QWidget* p_parent)> p_factory) {
  // Must come before the assignment, because setWidget() also clears the factory. It removes the
  // old content too.
  setWidget(nullptr);
  m_factory = std::move(p_factory);
  // A page already on screen gets no further show event, so its content is built right away.
  if (m_factory && isVisible())
    widget();
}

QWidget* ZuSideMenuTab::widget() const {
  if (!m_widget && m_factory) {
    auto* self = const_cast<ZuSideMenuTab*>(this);
    // The factory is taken out before it runs, so it runs once at most: a nested call to widget()
    // during the build returns null instead of building again, and a factory that returned null is
    // not retried.
    const auto factory = std::move(self->m_factory);
    self->m_factory = nullptr;
    self->setWidget(factory(self));
  }
  return m_widget;
}

void ZuSideMenuTab::showEvent(QShowEvent* p_event) {
  widget();
  QWidget::showEvent(p_event);
}

// Replaces the content and drops a pending factory, so a late show can't overwrite an explicitly
// set widget. Null just empties the page.
void ZuSideMenuTab::setWidget(QWidget* p_widget) {
  m_factory = nullptr;
  if (m_widget) {
    layout()->removeWidget(m_widget);
    // Deletion waits for the event loop, so the old content may still be running one of its own
    // handlers here.
    m_widget->deleteLater();
    m_widget = nullptr;
  }
  if (p_widget) {
    m_widget = p_widget;
    if (p_widget->parentWidget() != this)  // made inside the page, it keeps its style
      p_widget->setParent(this);
    layout()->addWidget(p_widget);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    p_widget->show();
  }
}

// ---- ZuSideMenuTabPanel, ZuSideMenuTabBarWidget ----

ZuSideMenuTabPanel::ZuSideMenuTabPanel(QWidget* p_parent) : QWidget(p_parent) {}

QSize ZuSideMenuTabPanel::sizeHint() const {
  return QSize(m_widthHint, QWidget::sizeHint().height());
}

void ZuSideMenuTabPanel::setWidthHint(int p_width) {
  m_widthHint = p_width;
  // Makes the parent layout ask for the size hint again; without it the new width would not take
  // effect.
  updateGeometry();
}

ZuSideMenuTabBarWidget::ZuSideMenuTabBarWidget(QWidget* p_parent, bool p_mirrored)
    : QWidget(p_parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(ZuWidgetServices::styleSheet(
      QStringLiteral(":style/sidemenu/tabbar%1.qss").arg(mirroredSuffix(p_mirrored))));
  QBoxLayout* layout = plainLayout(QBoxLayout::TopToBottom, this);
  layout->setContentsMargins(1, 1, 1, 1);
}

// ---- ZuSideMenu ----

ZuSideMenu::ZuSideMenu(QWidget* p_parent, bool p_mirrored)
    : QWidget(p_parent), m_mirrored(p_mirrored) {
  ZuWidgetServices::ensureResources();
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

  m_buttonBar = new QWidget();
  m_buttonBar->setStyleSheet(ZuWidgetServices::styleSheet(
      QStringLiteral(":style/sidemenu/tabbuttonbar%1.qss").arg(mirroredSuffix(p_mirrored))));
  m_buttonBarLayout = new QVBoxLayout(m_buttonBar);
  m_buttonBarLayout->setContentsMargins(p_mirrored ? 0 : 3, 0, p_mirrored ? 3 : 0, 0);
  m_buttonBarLayout->setSpacing(0);
  // This stretch pushes the buttons to the top and must stay the last item, as insertTab() counts
  // on it.
  m_buttonBarLayout->addSpacerItem(
      new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::Expanding));
  m_buttonBarScrollArea =
      new ZuToolbarScrollWidget(this, 2, m_buttonBar, true, QStringLiteral("_gray"));
  m_buttonBarScrollArea->setFixedWidth(35);
  m_buttonBarScrollArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  m_panel = new ZuSideMenuTabPanel(this);
  m_panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_tabHolder = new ZuSideMenuTabBarWidget(m_panel, p_mirrored);
  plainLayout(QBoxLayout::TopToBottom, m_panel)->addWidget(m_tabHolder);
  m_panel->hide();

  m_unfoldButton = new QToolButton(this);
  m_foldButton = new QToolButton(this);
  for (QToolButton* button : {m_unfoldButton, m_foldButton}) {
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  m_unfoldButton->setArrowType(p_mirrored ? Qt::LeftArrow : Qt::RightArrow);
  m_foldButton->setArrowType(p_mirrored ? Qt::RightArrow : Qt::LeftArrow);
  m_foldButton->hide();
  connect(m_foldButton, &QToolButton::clicked, this, &ZuSideMenu::onFoldMenuButtonClicked);
  connect(m_unfoldButton, &QToolButton::clicked, this, &ZuSideMenu::onUnfoldMenuButtonClicked);

  m_titleLabel = new ZuAutoTextShorteningLabel(this);
  m_titleLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  m_titleLabel->setAlignment(Qt::AlignCenter);
  m_titleLabel->hide();

  m_resizeGrip = new QWidget(this);
  m_resizeGrip->setFixedWidth(3);
  m_resizeGrip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  m_resizeGrip->setCursor(Qt::SplitHCursor);
  m_resizeGrip->installEventFilter(this);

  // Header row: the unfold button's holder, the title, the fold button.
  auto* holder = new QWidget(this);
  // As wide as the button bar below, so the title starts level with the panel.
  holder->setFixedSize(35, 26);
  QBoxLayout* holderLayout = plainLayout(QBoxLayout::LeftToRight, holder);
  holderLayout->addWidget(m_unfoldButton, 0,
                          (p_mirrored ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  QBoxLayout* header = plainLayout(QBoxLayout::LeftToRight);
  addInOrder(header, holder, p_mirrored);
  addInOrder(header, m_titleLabel, p_mirrored);
  addInOrder(header, m_foldButton, p_mirrored);

  QBoxLayout* body = plainLayout(QBoxLayout::LeftToRight);
  addInOrder(body, m_buttonBarScrollArea, p_mirrored);
  addInOrder(body, m_panel, p_mirrored);

  QBoxLayout* column = plainLayout(QBoxLayout::TopToBottom);
  column->addLayout(header);
  column->addLayout(body);

  QBoxLayout* frame = plainLayout(QBoxLayout::LeftToRight, this);
  addInOrder(frame, column, p_mirrored);
  addInOrder(frame, m_resizeGrip, p_mirrored);

  // Stands in until a drag that starts unfolded stores the real width.
  m_rememberedWidth = m_panel->minimumWidth();
}

bool ZuSideMenu::addTab(const QString& p_name, const QIcon& p_icon, const QString& p_toolTip) {
  return insertTab(-1, p_name, p_icon, p_toolTip);
}

bool ZuSideMenu::insertTab(int p_index,
                           const QString& p_name,
                           const QIcon& p_icon,
                           const QString& p_toolTip) {
  // Names must be unique, since lookups return the first match.
  if (tabButton(p_name) || tab(p_name))
    return false;
  auto* button = new ZuSideMenuTabButton(m_buttonBar, m_mirrored, p_name, p_icon, p_toolTip);
  // Index of the trailing stretch. With two buttons the count is 3 and last is 2, so an index of
  // -1 or 5 inserts at 2, just before the stretch, and 0 inserts at the front.
  const int last = m_buttonBarLayout->count() - 1;
  m_buttonBarLayout->insertWidget(p_index < 0 ? last : qBound(0, p_index, last), button);

  auto* page = new ZuSideMenuTab(m_tabHolder, p_name);
  m_tabHolder->layout()->addWidget(page);
  page->hide();
  page->setButton(button);
  button->setTab(page);
  connect(button, &ZuSideMenuTabButton::sTabButtonClicked, this, &ZuSideMenu::onTabButtonClicked);
  button->show();
  m_buttonBar->adjustSize();
  // The first tab added is the one the unfold button opens until a button has been clicked.
  if (m_currentTabName.isEmpty())
    m_currentTabName = p_name;
  return true;
}

ZuSideMenuTab* ZuSideMenu::tab(const QString& p_name) const {
  // The search stops at direct children, so a side menu nested in a page can't supply the match.
  return m_tabHolder->findChild<ZuSideMenuTab*>(p_name, Qt::FindDirectChildrenOnly);
}

ZuSideMenuTabButton* ZuSideMenu::tabButton(const QString& p_name) const {
  return m_buttonBar->findChild<ZuSideMenuTabButton*>(p_name, Qt::FindDirectChildrenOnly);
}

QList<ZuSideMenuTabButton*> ZuSideMenu::tabButtons() const {
  // The list follows the order of creation, which differs from the order on screen after an
  // insertion in the middle.
  return m_buttonBar->findChildren<ZuSideMenuTabButton*>(QString(), Qt::FindDirectChildrenOnly);
}

ZuSideMenuTabButton* ZuSideMenu::checkedButton() const {
  for (ZuSideMenuTabButton* button : tabButtons()) {
    if (button->isChecked())
      return button;
  }
  return nullptr;
}

void ZuSideMenu::setTabOpen(const QString& p_name, bool p_open) {
  ZuSideMenuTabButton* button = tabButton(p_name);
  // click() toggles the check mark and runs the same path as a user's click. It does nothing on a
  // disabled button, so a disabled tab keeps its state.
  if (button && button->isChecked() != p_open)
    button->click();
}

void ZuSideMenu::setTabEnabled(const QString& p_name, bool p_enabled) {
  ZuSideMenuTabButton* button = tabButton(p_name);
  if (!button)
    return;
  // An open tab must be closed before it is disabled, since a disabled button ignores click().
  // With A open and B enabled, clicking B opens it and unchecks A; with no other enabled tab, A's
  // own click unchecks it and folds the menu.
  if (!p_enabled && button->isChecked()) {
    ZuSideMenuTabButton* next = nullptr;
    for (ZuSideMenuTabButton* other : tabButtons()) {
      if (other != button && other->isEnabled() && !other->isChecked()) {
        next = other;
        break;
      }
    }
    (next ? next : button)->click();
  }
  button->setEnabled(p_enabled);
}

void ZuSideMenu::setTabTitle(const QString& p_name, const QString& p_title) {
  if (ZuSideMenuTab* page = tab(p_name)) {
    page->setTitle(p_title);
    refreshTitle();
  }
}

void ZuSideMenu::refreshTitle() {
  ZuSideMenuTabButton* button = checkedButton();
  // With no tab open the label keeps its last text.
  if (!button || !button->tab())
    return;
  const QString title = button->tab()->title();
  m_titleLabel->setText(title.isEmpty() ? button->toolTip() : title);
}

void ZuSideMenu::setFolded(bool p_folded) {
  m_folded = p_folded;
  m_foldButton->setVisible(!p_folded);
  m_titleLabel->setVisible(!p_folded);
  m_panel->setVisible(!p_folded);
  m_unfoldButton->setVisible(p_folded);
}

void ZuSideMenu::onTabButtonClicked(ZuSideMenuTabButton* p_button, bool p_checked) {
  if (!p_button)
    return;
  if (p_checked) {
    for (ZuSideMenuTabButton* other : tabButtons()) {
      if (other == p_button)
        continue;
      // setChecked() doesn't emit clicked, so this slot is not entered again for the other
      // buttons.
      other->setChecked(false);
      if (other->tab())
        other->tab()->hide();
    }
  }
  if (p_button->tab())
    p_button->tab()->setVisible(p_checked);
  // Clicking the open tab's button unchecks it, and that folds the menu.
  setFolded(!p_checked);
  // Stored on closing as well, so the unfold button reopens the tab that was closed last.
  m_currentTabName = p_button->objectName();
  if (!m_folded)
    refreshTitle();
}

void ZuSideMenu::onFoldMenuButtonClicked() {
  if (ZuSideMenuTabButton* button = checkedButton())
    button->click();
}

void ZuSideMenu::onUnfoldMenuButtonClicked() {
  if (!m_folded)
    return;
  // If the remembered tab is disabled, the click is ignored and the menu stays folded.
  if (ZuSideMenuTabButton* button = tabButton(m_currentTabName))
    button->click();
}

bool ZuSideMenu::eventFilter(QObject* p_watched, QEvent* p_event) {
  if (p_watched != m_resizeGrip)
    return QWidget::eventFilter(p_watched, p_event);
  // The cast is done for any event, but the pointer is read only in the mouse cases below.
  auto* mouse = static_cast<QMouseEvent*>(p_event);
  switch (p_event->type()) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton) {
        m_dragging = true;
        // Keeps the width from before the drag, because the moves overwrite the hint.
        if (!m_folded)
          m_rememberedWidth = m_panel->widthHint();
      }
      break;
    case QEvent::MouseMove: {
      if (!m_dragging || !(mouse->buttons() & Qt::LeftButton))
        break;
      const int cursorX = mouse->globalPos().x();
      // Distance from the panel's edge at the button bar to the cursor. With the panel's left edge
      // at 135 and the cursor at 335 it is 200; mirrored, with the bar's left edge at 900 and the
      // cursor at 700, it is 200 too. A cursor past that edge gives 0.
      const int w =
          qMax(0, m_mirrored ? m_buttonBarScrollArea->mapToGlobal(QPoint(0, 0)).x() - cursorX
                             : cursorX - m_panel->mapToGlobal(QPoint(0, 0)).x());
      const int foldWidth = m_foldButton->width();
      if (!m_folded)
        m_panel->setWidthHint(qMax(foldWidth, w));
      // With a fold button 20 pixels wide, dragging to 12 folds the menu and puts back the width
      // from the press, so a later unfold opens at that width. Dragging out to 20 or more without
      // releasing unfolds it again at the cursor.
      if (w < foldWidth && !m_folded) {
        onFoldMenuButtonClicked();
        m_panel->setWidthHint(m_rememberedWidth);
      } else if (w >= foldWidth && m_folded) {
        onUnfoldMenuButtonClicked();
        m_panel->setWidthHint(qMax(foldWidth, w));
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      if (mouse->button() == Qt::LeftButton)
        m_dragging = false;
      break;
    default:
      break;
  }
  // The grip still gets the event for its own handling.
  return false;
}
