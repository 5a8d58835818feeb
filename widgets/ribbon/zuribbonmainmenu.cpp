/*
 * Builds the drop-down main menu of a ribbon: a left column of large entry buttons and a right
 * pane that lists a submenu as widgets. Resting on an entry, or clicking one that has a submenu,
 * sends sHoveredAWhile, and the panel rebuilds the pane from that entry's QMenu, which is read but
 * not popped up. Choosing a plain action sends sCloseRequest, on which the main button closes the
 * drop-down. When the drop-down opens, the pane is refilled for the pending button, or from the
 * default submenu if none is pending.
 */
#include "widgets/ribbon/zuribbonmainmenu.h"

#include "widgets/kit/zumenu.h"

#include <QActionEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidgetAction>

// ---- ZuRibbonMainMenuButton ----

ZuRibbonMainMenuButton::ZuRibbonMainMenuButton(QWidget* p_parent) : QToolButton(p_parent) {
  setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
  setIconSize(QSize(48, 48));
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setPopupMode(QToolButton::InstantPopup);
  setAutoRaise(true);
  // Single shot, so one stay of the pointer reports once, 250 ms after it entered; leaving earlier
  // stops the timer and nothing is sent.
  m_hoverTimer.setSingleShot(true);
  m_hoverTimer.setInterval(kHoverDelayMs);
  m_hoverTimer.setTimerType(Qt::PreciseTimer);
  connect(&m_hoverTimer, &QTimer::timeout, this,
          &ZuRibbonMainMenuButton::onHoveredAWhileTimerTimeout);
}

void ZuRibbonMainMenuButton::onHoveredAWhileTimerTimeout() {
  emit sHoveredAWhile(this);
}

bool ZuRibbonMainMenuButton::carriesSubmenu() const {
  return defaultAction() && defaultAction()->menu();
}

void ZuRibbonMainMenuButton::enterEvent(QEvent* p_event) {
  QToolButton::enterEvent(p_event);
  if (defaultAction())
    m_hoverTimer.start();
}

void ZuRibbonMainMenuButton::leaveEvent(QEvent* p_event) {
  QToolButton::leaveEvent(p_event);
  m_hoverTimer.stop();
}

// An entry with a submenu is not triggered by a click: the click shows its submenu at once,
// as resting on it does. The events stop here: passed on, they would reach the drop-down
// menu, which takes a release on its widget as a choice and closes.
void ZuRibbonMainMenuButton::mousePressEvent(QMouseEvent* p_event) {
  if (carriesSubmenu()) {
    p_event->accept();
    return;
  }
  QToolButton::mousePressEvent(p_event);
}

void ZuRibbonMainMenuButton::mouseReleaseEvent(QMouseEvent* p_event) {
  if (carriesSubmenu()) {
    p_event->accept();
    // A release outside the button cancels, as with a normal click. The timer is stopped first,
    // since a hover still counting would rebuild the right pane a second time.
    if (p_event->button() == Qt::LeftButton && rect().contains(p_event->pos())) {
      m_hoverTimer.stop();
      emit sHoveredAWhile(this);
    }
    return;
  }
  QToolButton::mouseReleaseEvent(p_event);
}

// Reads optional settings from dynamic properties of the default action. setDefaultAction stores
// the action before adding it, so defaultAction() is already set when ActionAdded arrives. Setting
// a dynamic property does not itself cause ActionChanged, so one set later waits for the next real
// change of the action.
void ZuRibbonMainMenuButton::actionEvent(QActionEvent* p_event) {
  QToolButton::actionEvent(p_event);
  if (p_event->type() != QEvent::ActionAdded && p_event->type() != QEvent::ActionChanged)
    return;
  QAction* action = defaultAction();
  if (!action)
    return;
  const QVariant iconSize = action->property("custom_icon_size");
  if (iconSize.isValid() && iconSize.toSize().isValid())
    setIconSize(iconSize.toSize());
  // The property holds a height in pixels, not a flag: 32 fixes the button at 32 pixels, while
  // true would convert to 1.
  const QVariant fixedHeight = action->property("use_fixed_height");
  if (fixedHeight.isValid())
    setFixedHeight(fixedHeight.toInt());
}

// ---- separator and headline ----

ZuRibbonMainMenuSeparator::ZuRibbonMainMenuSeparator(QWidget* p_parent, const QString& p_variant)
    : QLabel(p_parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(5);
  // The variant becomes part of the style file name, so "2" loads mainmenuseparator2.qss.
  setStyleSheet(
      ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/mainmenuseparator%1.qss").arg(p_variant)));
}

ZuRibbonMainMenuHeadline::ZuRibbonMainMenuHeadline(QWidget* p_parent, const QString& p_text)
    : QLabel(p_text, p_parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(20);
  setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  setStyleSheet(ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/mainmenuheadline.qss")));
}

// ---- ZuRibbonMainMenu ----

ZuRibbonMainMenu::ZuRibbonMainMenu(QWidget* p_parent) : QWidget(p_parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  // With entry buttons 200 wide and a gap of 5, the right pane is left with 550 - 200 - 5 = 345
  // pixels.
  setFixedWidth(550);

  m_leftColumn = new QWidget(this);
  m_leftColumn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  // The leading dot limits the rule to plain QWidget objects, so the buttons and separators in the
  // column do not take on the gradient.
  m_leftColumn->setStyleSheet(
      QStringLiteral(".QWidget{background: qlineargradient(spread:pad, x1:0, y1:0, x2:0.4, y2:1.0, "
                     "stop:0 rgba(240,240,240, 255), stop:1 rgba(220, 240, 255, 255))}"));
  m_leftBox = new QVBoxLayout(m_leftColumn);
  m_leftBox->setContentsMargins(0, 0, 0, 0);
  m_leftBox->setSpacing(0);
  // This stretching spacer pushes the entries to the top. It must stay the last item, because
  // insertLeft places widgets relative to it; the right column has the same arrangement.
  m_leftBox->addItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::MinimumExpanding));
  row->addWidget(m_leftColumn);

  auto* scroll = new QScrollArea(this);
  scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_rightContent = new QWidget;
  m_rightContent->setStyleSheet(QStringLiteral(".QWidget{background-color: white;}"));
  m_rightBox = new QVBoxLayout(m_rightContent);
  m_rightBox->setContentsMargins(5, 5, 5, 5);
  m_rightBox->setSpacing(0);
  m_rightBox->addItem(new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::MinimumExpanding));
  // The scroll area takes ownership of the content widget, which was made without a parent. Its
  // layout has to be in place before this call.
  scroll->setWidget(m_rightContent);
  row->addWidget(scroll);
}

// Inserts just before the trailing spacer: with two entries and the spacer count() is 3, so the
// new widget goes in at index 2.
void ZuRibbonMainMenu::insertLeft(QWidget* p_widget) {
  m_leftBox->insertWidget(m_leftBox->count() - 1, p_widget);
}

void ZuRibbonMainMenu::insertRight(QWidget* p_widget) {
  m_rightBox->insertWidget(m_rightBox->count() - 1, p_widget);
}

// Turns an action into an entry button, or into a separator line; null is ignored. It hides
// QWidget::addAction, which is not virtual, so a call through a QWidget pointer would not create a
// button.
void ZuRibbonMainMenu::addAction(QAction* p_action) {
  if (!p_action)
    return;
  if (p_action->isSeparator()) {
    addSeparator();
    return;
  }
  auto* button = new ZuRibbonMainMenuButton(m_leftColumn);
  button->setFixedWidth(200);
  button->setDefaultAction(p_action);
  // Ties the action's life to its button: deleting the button deletes the action too.
  p_action->setParent(button);
  button->setPopupMode(QToolButton::InstantPopup);
  connect(button, &ZuRibbonMainMenuButton::sHoveredAWhile, this,
          &ZuRibbonMainMenu::onButtonHoveredAWhile);
  // Whether choosing the entry closes the menu is settled here, so a submenu has to be attached to
  // the action before it is added.
  if (!p_action->menu())
    connect(button, &QToolButton::triggered, this, &ZuRibbonMainMenu::onButtonActionTriggered);
  insertLeft(button);
}

void ZuRibbonMainMenu::addSeparator() {
  insertLeft(new ZuRibbonMainMenuSeparator(m_leftColumn, QStringLiteral("2")));
}

QList<ZuRibbonMainMenuButton*> ZuRibbonMainMenu::entryButtons() const {
  QList<ZuRibbonMainMenuButton*> buttons;
  for (int i = 0; i < m_leftBox->count(); ++i) {
    // The spacer item has no widget and separators are of another class; the cast gives null for
    // both, which leaves them out.
    if (auto* button = qobject_cast<ZuRibbonMainMenuButton*>(m_leftBox->itemAt(i)->widget()))
      buttons.append(button);
  }
  return buttons;
}

// Marks the entry whose submenu the next opening shows first. If no button has this action, the
// earlier choice stays.
void ZuRibbonMainMenu::setPendingButton(QAction* p_action) {
  for (ZuRibbonMainMenuButton* button : entryButtons()) {
    if (button->defaultAction() == p_action) {
      m_pendingButton = button;
      return;
    }
  }
}

// Refills the right pane for the given button. A null button, or one without a submenu, falls back
// to the default submenu; if that is missing too, the pane stays empty. The pending choice is used
// up here, so it counts for one opening.
void ZuRibbonMainMenu::onButtonHoveredAWhile(ZuRibbonMainMenuButton* p_button) {
  m_pendingButton = nullptr;
  // Starts at count() - 2 to spare the spacer: with three entries count() is 4 and indexes 2, 1
  // and 0 go. takeAt leaves both the item and its widget to the caller. The widgets die at once,
  // so this slot must not be run from a signal of one of them.
  for (int i = m_rightBox->count() - 2; i >= 0; --i) {
    QLayoutItem* entry = m_rightBox->takeAt(i);
    delete entry->widget();
    delete entry;
  }
  QMenu* submenu = m_defaultSubmenu;
  if (p_button && p_button->defaultAction() && p_button->defaultAction()->menu())
    submenu = p_button->defaultAction()->menu();
  if (!submenu)
    return;
  // The submenu is never popped up here, so its signal is sent by hand. It comes before actions()
  // is read, so that listeners which fill the menu on demand have done so.
  emit submenu->aboutToShow();
  for (QAction* action : submenu->actions()) {
    if (action->isSeparator()) {
      insertRight(new ZuRibbonMainMenuSeparator(m_rightContent, QString()));
      continue;
    }
    // The pane shows one level, so nested submenus are left out.
    if (action->menu())
      continue;
    const QString type = action->property("custom_type").toString();
    if (type == QLatin1String("headline")) {
      insertRight(new ZuRibbonMainMenuHeadline(m_rightContent, action->text()));
    } else if (type == QLatin1String("label")) {
      auto* label = new QLabel(action->text(), m_rightContent);
      const QVariant wrap = action->property("custom_label_word_wrap");
      if (wrap.isValid())
        label->setWordWrap(wrap.toBool());
      // When a label opens external links itself, Qt does not emit linkActivated, so the slot
      // connected below hears nothing for that label.
      const QVariant openUrl = action->property("custom_label_allow_open_url");
      if (openUrl.isValid())
        label->setOpenExternalLinks(openUrl.toBool());
      if (action->property("custom_label_allow_url_event").toBool())
        connect(label, &QLabel::linkActivated, this,
                &ZuRibbonMainMenu::onSubmenuCustomLabelLinkActivated);
      insertRight(label);
    } else {
      auto* button = new ZuRibbonMainMenuButton(m_rightContent);
      // Unlike in addAction, the action is not reparented: the button is deleted at the next
      // refill, and the action must outlive it in its submenu.
      button->setDefaultAction(action);
      button->setPopupMode(QToolButton::InstantPopup);
      button->setVisible(true);
      connect(button, &QToolButton::triggered, this, &ZuRibbonMainMenu::onButtonActionTriggered);
      insertRight(button);
    }
    m_rightContent->adjustSize();
  }
}

void ZuRibbonMainMenu::onButtonActionTriggered() {
  emit sCloseRequest();
}

// Does nothing in this class. The slot is virtual, so the connection above reaches a subclass's
// override.
void ZuRibbonMainMenu::onSubmenuCustomLabelLinkActivated(QString) {}

// ---- ZuRibbonMainButton ----

ZuRibbonMainButton::ZuRibbonMainButton(QWidget* p_parent, const QString& p_text)
    : QPushButton(p_parent) {
  // name() returns the object name, so changing this string changes the tab bar item's name as
  // well.
  setObjectName(QStringLiteral("main"));
  setStyleSheet(ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/mainbutton.qss")));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setText(p_text);
  m_menuHolder = new QWidget;
  auto* box = new QVBoxLayout(m_menuHolder);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  m_dropDown = new ZuMenu(this);
  auto* action = new QWidgetAction(m_dropDown);
  // The widget action takes ownership of the holder, which was made without a parent.
  action->setDefaultWidget(m_menuHolder);
  m_dropDown->addAction(action);
  connect(m_dropDown, &QMenu::aboutToShow, this, &ZuRibbonMainButton::onMenuAboutToShow);
  setMenu(m_dropDown);
}

// Replaces the content of the drop-down. A different earlier menu is deleted later, from the event
// loop; passing the current one again keeps it. Any widget is accepted, but just a
// ZuRibbonMainMenu can ask for the drop-down to close.
void ZuRibbonMainButton::setMainMenu(QWidget* p_menu) {
  if (!p_menu)
    return;
  QLayout* box = m_menuHolder->layout();
  for (int i = box->count() - 1; i >= 0; --i) {
    QLayoutItem* entry = box->takeAt(i);
    if (entry->widget() && entry->widget() != p_menu)
      entry->widget()->deleteLater();
    delete entry;
  }
  box->addWidget(p_menu);
  if (auto* mainMenu = qobject_cast<ZuRibbonMainMenu*>(p_menu))
    connect(mainMenu, &ZuRibbonMainMenu::sCloseRequest, this,
            &ZuRibbonMainButton::onMenuCloseRequest);
}

QWidget* ZuRibbonMainButton::mainMenu() const {
  if (!menu())
    return nullptr;
  QLayout* box = m_menuHolder->layout();
  for (int i = 0; i < box->count(); ++i) {
    if (QWidget* widget = box->itemAt(i)->widget())
      return widget;
  }
  return nullptr;
}

void ZuRibbonMainButton::onMenuCloseRequest() {
  m_dropDown->close();
}

void ZuRibbonMainButton::onMenuAboutToShow() {
  for (ZuRibbonMainMenu* menu : m_menuHolder->findChildren<ZuRibbonMainMenu*>()) {
    ZuRibbonMainMenuButton* pending = menu->pendingButton();
    // The refill waits for the event loop, so it runs after the handling of aboutToShow has ended.
    // The pending button is the one set at this moment, and the call is dropped if the menu is
    // destroyed first.
    QTimer::singleShot(0, menu, [menu, pending]() { menu->onButtonHoveredAWhile(pending); });
  }
}
