/*
 * Builds a tabbed toolbar whose items change size with the window width. A click on a tab button
 * runs that tab's deferred work, hides the other tabs, shows its own and has it fitted; later size
 * changes of the scroll area around the tabs fit it again. Fitting steps the size limit of one
 * category at a time, or folds a category into a drop-down button, and measures the tab after each
 * step. The limit reaches the items in the content's relayout, which picks a size for each and
 * rebuilds the grid, so a changed limit or item list shows nothing until relayout runs.
 */
#include "widgets/ribbon/zuribbon.h"

#include "widgets/kit/zumenu.h"
#include "widgets/kit/zutoolbarscrollwidget.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbon/zuribbonmainmenu.h"

#include <QAbstractSpinBox>
#include <QActionEvent>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

// The cache is keyed by path and has no way to drop an entry: a sheet keeps the text of its first
// request for as long as the program runs. The table has no lock, so calls belong on the GUI
// thread.
QString ZuRibbonStyleSheet(const QString& p_path) {
  // Every category reads the same few sheets; they are resolved once.
  static QHash<QString, QString> s_sheets;
  auto it = s_sheets.constFind(p_path);
  if (it == s_sheets.constEnd())
    it = s_sheets.insert(p_path, ZuWidgetServices::styleSheet(p_path));
  return *it;
}

namespace ZuRibbonSize {
// Sizes are single bits, 1, 2 and 4, so they can be compared with < as well as tested against a
// mask. The step stops at Large, and relayout uses that "no change" answer to end its search. A
// combined value such as 3 comes back as it is.
int larger(int p_size) {
  if (p_size == Small)
    return Medium;
  if (p_size == Medium || p_size == Large)
    return Large;
  return p_size;
}
int smaller(int p_size) {
  if (p_size == Small || p_size == Medium)
    return Small;
  if (p_size == Large)
    return Medium;
  return p_size;
}
}  // namespace ZuRibbonSize

// ---- ZuRibbonItem ----

namespace {
// Tries the sizes from the largest down: a mask of 3 gives 2, a mask of 5 gives 4. A mask with
// none of the three bits gives Small.
int firstAllowedSize(int p_mask) {
  for (int size : {ZuRibbonSize::Large, ZuRibbonSize::Medium, ZuRibbonSize::Small}) {
    if (p_mask & size)
      return size;
  }
  return ZuRibbonSize::Small;
}
}  // namespace

// m_size is copied from m_largestAllowedSize, which works because that member is declared first
// and so is initialised first. sizeChanged is not called here, since an override in a derived
// class could not be reached yet; a derived constructor has to apply the starting size itself.
ZuRibbonItem::ZuRibbonItem(int p_allowedSizes)
    : m_largestAllowedSize(firstAllowedSize(p_allowedSizes)),
      m_allowedSizes(p_allowedSizes),
      m_size(m_largestAllowedSize) {}

void ZuRibbonItem::sizeChanged(int, int) {}

ZuRibbonItem::~ZuRibbonItem() = default;

// A refused size leaves the item as it was and gives no sign, so a caller that depends on the
// result reads size() afterwards, as relayout does. With a mask of 5, asking for 2 is refused
// because bit 2 lies outside the mask.
void ZuRibbonItem::setSize(int p_size) {
  if ((p_size & ~m_allowedSizes) != 0)
    return;
  if (p_size == 0 && m_allowedSizes != 0)
    return;
  if (p_size == m_size)
    return;
  const int old = m_size;
  // Stored before the notification: the button's override ends in fitText, which reads size() and
  // does nothing unless it is already Large.
  m_size = p_size;
  sizeChanged(old, p_size);
}

// ---- ZuRibbonToolButton ----

ZuRibbonToolButton::ZuRibbonToolButton(QWidget* p_parent, int p_allowedSizes)
    : QToolButton(p_parent), ZuRibbonItem(p_allowedSizes) {
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  setAutoRaise(true);
  // The first size has to be applied by hand because the item base sends no notification while it
  // is constructed. The qualified name picks the item's size rather than QWidget::size().
  applySize(ZuRibbonItem::size());
}

void ZuRibbonToolButton::sizeChanged(int, int p_newSize) {
  applySize(p_newSize);
}

// Distance is measured from half the length, and of two equally near blanks the earlier one wins.
// "Save As Copy" has 12 characters and blanks at 4 and 7; 7 is nearer to 6, so it becomes "Save
// As" over "Copy". Text without a blank, or already holding a line break, comes back unchanged,
// and the result may still be wider than p_width.
QString ZuRibbonToolButton::fittedText(const QString& p_text,
                                       const QFontMetrics& p_metrics,
                                       int p_width) {
  if (p_text.contains(QLatin1Char('\n')) || p_metrics.horizontalAdvance(p_text) <= p_width)
    return p_text;
  int best = -1;
  for (int i = 0; i < p_text.size(); ++i) {
    if (p_text.at(i) == QLatin1Char(' ') &&
        (best < 0 || qAbs(i - p_text.size() / 2) < qAbs(best - p_text.size() / 2)))
      best = i;
  }
  if (best < 0)
    return p_text;
  QString text = p_text;
  text[best] = QLatin1Char('\n');
  return text;
}

// The base class runs first because it may copy the changed action's text into the button, which
// would undo a fit made earlier.
void ZuRibbonToolButton::actionEvent(QActionEvent* p_event) {
  QToolButton::actionEvent(p_event);
  fitText();
}

void ZuRibbonToolButton::showEvent(QShowEvent* p_event) {
  // Setting a default action puts its text back after the action event; fit it again.
  fitText();
  QToolButton::showEvent(p_event);
}

void ZuRibbonToolButton::fitText() {
  if (ZuRibbonItem::size() != ZuRibbonSize::Large)
    return;
  // The shown text (mnemonic marks resolved), fitted, with "&" written as "&&" again.
  const QString original = defaultAction() ? defaultAction()->iconText()
                                           : text()
                                                 .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                                 .replace(QLatin1String("&&"), QLatin1String("&"));
  // The search starts from the parent's font, not the button's own, which an earlier fit may have
  // reduced. That way repeated fits don't shrink the text further and further, and a shorter text
  // gets its full size back.
  QFont font = parentWidget() ? parentWidget()->font() : QApplication::font();
  // 74 leaves 4 pixels of the button's fixed width of 78.
  const QString fitted = fittedText(original, QFontMetrics(font), 74);
  // A button reads a single "&" as a mnemonic mark, so "R&D" has to be set as "R&&D" to be drawn
  // as written. Measuring uses the undoubled text, which is what appears on screen.
  const QString shown = QString(fitted).replace(QLatin1Char('&'), QLatin1String("&&"));
  if (shown != text())
    setText(shown);
  // Text that is still too wide for the button, or two lines too high under the 48-pixel icon,
  // is drawn a little smaller rather than cut.
  const QStringList lines = fitted.split(QLatin1Char('\n'));
  auto fits = [&lines](const QFont& p_font) {
    const QFontMetrics metrics(p_font);
    int width = 0;
    for (const QString& line : lines)
      width = qMax(width, metrics.horizontalAdvance(line));
    // The widest line decides the width. The height limit comes from the 78-pixel button: 48 go to
    // the icon, 30 remain, and 28 of them are given to the text.
    return width <= 74 && lines.size() * metrics.height() <= 28;
  };
  // Half-point steps end at 6.5 even if the text still doesn't fit. A font sized in pixels reports
  // a point size of -1, so it is never reduced here.
  while (!fits(font) && font.pointSizeF() > 6.5)
    font.setPointSizeF(font.pointSizeF() - 0.5);
  if (font != this->font())
    setFont(font);
}

// Sets the look for a size without recording it; setSize is the way to change the size itself. A
// value other than the three sizes changes nothing.
void ZuRibbonToolButton::applySize(int p_size) {
  switch (p_size) {
    case ZuRibbonSize::Small:
      // Takes the action's plain text again, which removes the line break and doubled "&" that
      // fitText may have put in while the button was large.
      if (defaultAction())
        setText(defaultAction()->iconText());
      setToolButtonStyle(Qt::ToolButtonIconOnly);
      setIconSize(QSize(24, 24));
      setFixedWidth(28);
      setFixedHeight(28);
      break;
    case ZuRibbonSize::Medium:
      if (defaultAction())
        setText(defaultAction()->iconText());
      setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      setIconSize(QSize(24, 24));
      // The other two sizes fix the width, which sets both minimum and maximum; both must be
      // released here or a medium button would stay 28 or 78 pixels wide.
      setMinimumWidth(0);
      setMaximumWidth(QWIDGETSIZE_MAX);
      setFixedHeight(28);
      break;
    case ZuRibbonSize::Large:
      setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
      setIconSize(QSize(48, 48));
      setFixedWidth(78);
      setFixedHeight(78);
      // Runs last, and works only if the item already counts as Large, which holds on the way
      // through setSize and in the constructor.
      fitText();
      break;
    default:
      break;
  }
}

// ---- ZuRibbonSeparator ----

ZuRibbonSeparator::ZuRibbonSeparator(QWidget* p_parent)
    : QLabel(p_parent), ZuRibbonItem(ZuRibbonSize::Large) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // 78 is the height of a large button and fills the 84-pixel content area less its 3-pixel
  // margins above and below.
  setFixedSize(5, 78);
  setStyleSheet(ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/separator.qss")));
}

// ---- tab bar ----

ZuRibbonTabBarItem::~ZuRibbonTabBarItem() = default;

ZuRibbonTabButton::ZuRibbonTabButton(QWidget* p_parent,
                                     const QString& p_objectName,
                                     const QString& p_title)
    : QPushButton(p_parent) {
  // The object name is the key by which the ribbon finds the button, and the tab made for it
  // carries the same one.
  setObjectName(p_objectName);
  setStyleSheet(ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/tabbutton.qss")));
  setCheckable(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setText(p_title);
  // Listens to clicked rather than toggled: the ribbon unchecks the other buttons with setChecked,
  // which sends toggled but not clicked, so that doesn't start the tab switch over again.
  connect(this, &QPushButton::clicked, this, &ZuRibbonTabButton::onClicked);
}

void ZuRibbonTabButton::onClicked(bool p_checked) {
  emit sTabButtonClicked(this, p_checked);
}

// ---- ZuRibbonCategory ----

ZuRibbonCategory::ZuRibbonCategory(QWidget* p_parent,
                                   const QString& p_objectName,
                                   const QString& p_title,
                                   const QIcon& p_icon)
    : QWidget(p_parent), m_icon(p_icon) {
  // ZuRibbonTab::category looks categories up by this name.
  setObjectName(p_objectName);
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  // The 84 pixels of the content plus the 16 of the title label below it.
  setFixedHeight(100);
  m_grid = new QGridLayout(this);
  m_grid->setContentsMargins(0, 0, 0, 0);
  m_grid->setSpacing(0);
  m_grid->setHorizontalSpacing(0);
  m_grid->setVerticalSpacing(0);
  m_grid->setSizeConstraint(QLayout::SetMinimumSize);

  m_content = new ZuRibbonCategoryContent(this);
  m_grid->addWidget(m_content, 0, 0);

  m_titleLabel = new QLabel(p_title, this);
  m_titleLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  m_titleLabel->setFixedHeight(16);
  m_titleLabel->setStyleSheet(
      ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/categorylabel.qss")));
  m_titleLabel->setAlignment(Qt::AlignCenter);
  m_grid->addWidget(m_titleLabel, 1, 0);

  auto* separator = new QLabel(this);
  separator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  separator->setFixedSize(5, 100);
  separator->setStyleSheet(ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/separator.qss")));
  separator->setAlignment(Qt::AlignCenter);
  // Spans both rows, so the line at the right edge runs beside the title as well as the items.
  m_grid->addWidget(separator, 0, 1, 2, 1);

  m_title = p_title;
}

// Makes the button on demand, so the answer is not null even for a category that has never
// collapsed; the new button stays hidden until setCollapsed shows it.
QToolButton* ZuRibbonCategory::collapsedButton() {
  makeCollapsedParts();
  return m_collapsedButton;
}

QWidget* ZuRibbonCategory::popupHolder() {
  makeCollapsedParts();
  return m_popupHolder;
}

void ZuRibbonCategory::makeCollapsedParts() {
  // Made when the category first collapses: most never do.
  if (m_collapsedButton)
    return;
  m_collapsedButton = new QToolButton(this);
  m_collapsedButton->hide();
  m_collapsedButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_collapsedButton->setPopupMode(QToolButton::InstantPopup);
  m_collapsedButton->setIconSize(QSize(48, 48));
  m_collapsedButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  m_collapsedButton->setFixedHeight(78);
  m_collapsedButton->setText(m_title);
  m_collapsedButton->setIcon(m_icon);
  auto* menu = new ZuMenu(m_collapsedButton);
  // Made without a parent because the widget action takes ownership of it as its default widget.
  // The action belongs to the menu, so the holder goes when the menu does.
  m_popupHolder = new QWidget;
  auto* holderBox = new QVBoxLayout(m_popupHolder);
  holderBox->setContentsMargins(0, 0, 0, 0);
  holderBox->setSpacing(0);
  holderBox->setSizeConstraint(QLayout::SetMinimumSize);
  auto* holderAction = new QWidgetAction(menu);
  holderAction->setDefaultWidget(m_popupHolder);
  menu->addAction(holderAction);
  m_collapsedButton->setMenu(menu);
}

bool ZuRibbonCategory::addItem(ZuRibbonItem* p_item) {
  return m_content->addItem(p_item);
}

// The same content widget moves between the category's grid and the drop-down's holder, so the
// items keep their state and nothing is built twice. The early return matters: a second call with
// the same value would take widgets out of layouts they are not in.
void ZuRibbonCategory::setCollapsed(bool p_on) {
  if (p_on == m_collapsed)
    return;
  makeCollapsedParts();
  m_collapsed = p_on;
  m_content->hide();
  if (p_on) {
    m_grid->removeWidget(m_content);
    m_content->setParent(m_popupHolder);
    m_popupHolder->layout()->addWidget(m_content);
    m_grid->addWidget(m_collapsedButton, 0, 0);
    m_collapsedButton->show();
    // The drop-down is not bound by the ribbon's width, so the items get their largest sizes
    // there. As a side effect canShrink() is true for a collapsed category, which is why fitTab
    // tests isCollapsed() first.
    m_content->setSizeLimit(ZuRibbonSize::Large);
  } else {
    m_collapsedButton->hide();
    m_grid->removeWidget(m_collapsedButton);
    m_popupHolder->layout()->removeWidget(m_content);
    m_content->setParent(this);
    m_grid->addWidget(m_content, 0, 0);
    // Comes back at the smallest limit, the state in which fitTab collapses a category; fitTab
    // then grows it step by step while there is room.
    m_content->setSizeLimit(ZuRibbonSize::Small);
  }
  m_content->relayout();
  // Needed because the content was hidden above and setParent hides a widget too.
  m_content->show();
  updateGeometry();
  m_popupHolder->updateGeometry();
  m_popupHolder->adjustSize();
  m_titleLabel->setEnabled(!p_on);
}

// ---- ZuRibbonCategoryContent ----

ZuRibbonCategoryContent::ZuRibbonCategoryContent(QWidget* p_parent) : QWidget(p_parent) {
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  setFixedHeight(84);
  m_grid = new QGridLayout(this);
  m_grid->setContentsMargins(0, 3, 0, 3);
  m_grid->setSpacing(0);
  m_grid->setVerticalSpacing(0);
  for (int row = 0; row < 3; ++row)
    m_grid->setRowStretch(row, 1);
}

bool ZuRibbonCategoryContent::addItem(ZuRibbonItem* p_item) {
  return insertItem(m_items.size(), p_item);
}

// Clamping makes an index beyond the end append: with 3 items, 9 becomes 3, and -2 becomes 0. The
// item's widget becomes a child of the content, but it gets a place in the grid only at the next
// relayout. The list holds plain pointers, so an item must live as long as it is listed.
bool ZuRibbonCategoryContent::insertItem(int p_index, ZuRibbonItem* p_item) {
  if (!p_item)
    return false;
  if (p_item->widget()->parentWidget() != this)
    p_item->widget()->setParent(this);
  m_items.insert(qBound(0, p_index, m_items.size()), p_item);
  return true;
}

// Rebuilds the grid from nothing out of m_items and the size limit, so it can be called at any
// time and as often as needed.
void ZuRibbonCategoryContent::relayout() {
  // Runs backwards because takeAt moves the later entries down. Deleting the entry frees the
  // layout's record of the widget, not the widget. Hiding first keeps a widget that gets no place
  // this time from lingering at its old position.
  for (int i = m_grid->count() - 1; i >= 0; --i) {
    QLayoutItem* entry = m_grid->itemAt(i);
    if (entry->widget())
      entry->widget()->hide();
    delete m_grid->takeAt(i);
  }
  int row = 0;
  int column = 0;
  // A column already begun is closed first. After two medium items in column 0, row is 2, so a
  // large item goes to column 1 across all three rows and the next item starts at column 2, row 0.
  auto fullColumn = [&](QWidget* p_widget) {
    const int at = column + (row > 0 ? 1 : 0);
    m_grid->addWidget(p_widget, 0, at, 3, 1);
    column = at + 1;
    row = 0;
  };
  for (ZuRibbonItem* item : m_items) {
    if (dynamic_cast<ZuRibbonSeparator*>(item)) {
      fullColumn(item->widget());
      continue;
    }
    int size = item->largestAllowedSize();
    // The limit is a wish, not a hard bound: an item that can't be as small as the limit takes the
    // next larger size it allows. With a mask of 5 and a limit of 2, bit 2 is missing, so the
    // search moves on to 4; with a limit of 1 the item is small.
    if (m_sizeLimit < size) {
      size = m_sizeLimit;
      while (!(item->allowedSizes() & size) && size != item->largestAllowedSize()) {
        const int next = ZuRibbonSize::larger(size);
        if (next == size)
          break;
        size = next;
      }
    }
    item->setSize(size);
    // Read back because setSize may have refused the request; the column layout must follow the
    // size the item really has.
    const int shown = item->size();
    if (shown == ZuRibbonSize::Small || shown == ZuRibbonSize::Medium) {
      m_grid->addWidget(item->widget(), row, column);
      if (row == 2) {
        ++column;
        row = 0;
      } else {
        ++row;
      }
    } else if (shown == ZuRibbonSize::Large) {
      fullColumn(item->widget());
    }
  }
  // Shown only after the whole grid is filled. Every placed item is shown, so one that was hidden
  // from outside appears again with the next relayout.
  for (ZuRibbonItem* item : m_items) {
    if (m_grid->indexOf(item->widget()) >= 0)
      item->widget()->show();
  }
  updateGeometry();
  adjustSize();
}

// ---- ZuRibbonTab ----

ZuRibbonTab::ZuRibbonTab(QWidget* p_parent, const QString& p_objectName) : QWidget(p_parent) {
  setObjectName(p_objectName);
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
  m_box = new QHBoxLayout(this);
  m_box->setContentsMargins(0, 0, 0, 0);
  m_box->setSpacing(0);
}

bool ZuRibbonTab::addCategory(const QString& p_objectName, const QString& p_title) {
  return insertCategory(-1, p_objectName, p_title);
}

// A negative index appends, a larger one than the count is cut to the end. The name must be new
// among this tab's categories, otherwise nothing is made and the answer is false.
bool ZuRibbonTab::insertCategory(int p_index, const QString& p_objectName, const QString& p_title) {
  if (category(p_objectName))
    return false;
  auto* category = new ZuRibbonCategory(this, p_objectName, p_title, QIcon());
  if (p_index < 0)
    m_box->addWidget(category, 0, Qt::AlignLeft);
  else
    m_box->insertWidget(qMax(0, qMin(p_index, m_box->count())), category, 0, Qt::AlignLeft);
  return true;
}

ZuRibbonCategory* ZuRibbonTab::category(const QString& p_objectName) const {
  return findChild<ZuRibbonCategory*>(p_objectName, Qt::FindDirectChildrenOnly);
}

// Lists the categories in child order, which is the order they were made in. fitTab takes its
// sequence from this list, reducing from its end and enlarging from its start.
QList<ZuRibbonCategory*> ZuRibbonTab::categories() const {
  return findChildren<ZuRibbonCategory*>(QString(), Qt::FindDirectChildrenOnly);
}

void ZuRibbonTab::completeForShow() {
  if (!m_firstShowWork)
    return;
  // Moved out and cleared before it runs, so work that leads back here finds nothing to do, and
  // the function object stays alive until its call has finished.
  const std::function<void()> work = std::move(m_firstShowWork);
  m_firstShowWork = nullptr;
  work();
}

// ---- ZuRibbonMenu ----

namespace {
// A widget the user types into: a click there is meant to take the keyboard.
bool takesTyping(const QWidget* p_widget) {
  if (qobject_cast<const QLineEdit*>(p_widget) || qobject_cast<const QAbstractSpinBox*>(p_widget) ||
      qobject_cast<const QTextEdit*>(p_widget) || qobject_cast<const QPlainTextEdit*>(p_widget))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(p_widget);
  return combo && combo->isEditable();
}
}  // namespace

ZuRibbonMenu::ZuRibbonMenu(QWidget* p_parent) : QWidget(p_parent) {
  // A click on the ribbon (a tab, a button, a chooser, or the scroll area around them, which
  // Qt hands the focus of a button that takes none) leaves the keyboard where it was: the text
  // box being edited goes on taking the keys. A field to type in keeps the focus it was
  // clicked for; the main button's menu takes its own.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* p_old, QWidget* p_now) {
    // A null on either side means the focus came from or went to nothing in this application. With
    // no mouse button down the change came from the keyboard or from code, and is left alone.
    if (!p_old || !p_now || QApplication::mouseButtons() == Qt::NoButton)
      return;
    if (!isAncestorOf(p_now) || isAncestorOf(p_old) || p_old == this || takesTyping(p_now))
      return;
    for (const QWidget* widget = p_now; widget && widget != this; widget = widget->parentWidget())
      if (qobject_cast<const ZuRibbonMainButton*>(widget))
        return;
    // Guarded pointers, since either widget may be destroyed before the mouse button is released.
    QPointer<QWidget> back = p_old;
    QPointer<QWidget> taken = p_now;
    // Once the button is up again: a button losing the focus while held down lets go
    // without a click.
    auto* wait = new QTimer(this);
    wait->setInterval(10);
    connect(wait, &QTimer::timeout, this, [wait, back, taken]() {
      if (QApplication::mouseButtons() != Qt::NoButton)
        return;
      // Stopped at once because deleteLater acts only when control is back in the event loop.
      wait->stop();
      wait->deleteLater();
      // Unless the click moved the keyboard on by itself (a chooser's pop-up list).
      if (back && taken && QApplication::focusWidget() == taken && back->isVisible() &&
          back->isEnabled())
        back->setFocus(Qt::OtherFocusReason);
    });
    wait->start();
  });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  m_tabButtonBar = new QWidget;
  m_tabButtonBar->setStyleSheet(
      ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/tabbuttonbar.qss")));
  m_tabButtonBox = new QHBoxLayout(m_tabButtonBar);
  m_tabButtonBox->setContentsMargins(0, 0, 0, 0);
  m_tabButtonBox->setSpacing(0);
  // The stretch keeps the buttons together at the left. It must remain the last entry: insertTab
  // leaves it out of its count and puts new tabs in front of it.
  m_tabButtonBox->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Preferred));
  m_tabButtonBarScroller = new ZuToolbarScrollWidget(this, ZuToolbarScrollWidget::kHorizontal,
                                                     m_tabButtonBar, true, QStringLiteral("_gray"));
  m_tabButtonBarScroller->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_tabButtonBarScroller->setFixedHeight(22);
  top->addWidget(m_tabButtonBarScroller);
  m_closeDocumentButton = new QToolButton(this);
  m_closeDocumentButton->setAutoRaise(true);
  m_closeDocumentButton->setStyleSheet(
      ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/closedocbutton.qss")));
  m_closeDocumentButton->setIconSize(QSize(18, 18));
  m_closeDocumentButton->setIcon(
      ZuWidgetServices::loadIcon(QStringLiteral(":img/titlebar/dark/close.svg")));
  connect(m_closeDocumentButton, &QToolButton::clicked, this,
          &ZuRibbonMenu::sCloseDocumentButtonClicked);
  top->addWidget(m_closeDocumentButton);
  column->addLayout(top);

  m_tabArea = new QWidget;
  m_tabArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
  m_tabArea->setFixedHeight(100);
  m_tabArea->setStyleSheet(ZuRibbonStyleSheet(QStringLiteral(":style/ribbon/tabbar.qss")));
  m_tabAreaBox = new QHBoxLayout(m_tabArea);
  m_tabAreaBox->setSizeConstraint(QLayout::SetMinimumSize);
  m_tabAreaBox->setContentsMargins(0, 0, 0, 0);
  m_tabAreaBox->setSpacing(0);
  m_tabAreaScroller =
      new ZuToolbarScrollWidget(this, ZuToolbarScrollWidget::kHorizontal, m_tabArea, false);
  // Hidden until a tab button is clicked; currentTab reads this flag as "folded".
  m_tabAreaScroller->hide();
  m_tabAreaScroller->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  m_tabAreaScroller->setFixedHeight(100);
  connect(m_tabAreaScroller, &ZuToolbarScrollWidget::sSizeChanged, this,
          &ZuRibbonMenu::onTabAreaSizeChanged);
  column->addWidget(m_tabAreaScroller);

  m_foldButton = new QToolButton(this);
  m_foldButton->setAutoRaise(true);
  m_foldButton->setArrowType(Qt::UpArrow);
  m_foldButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  m_foldButton->setFixedSize(20, 20);
  m_foldButton->hide();
  connect(m_foldButton, &QToolButton::clicked, this, &ZuRibbonMenu::onFoldBotAreaButtonClicked);
  placeFoldButton();
}

// The button floats in the bottom right corner outside any layout, so it must be placed again
// whenever the ribbon's size changes, and raised so that the tab area doesn't cover it.
void ZuRibbonMenu::placeFoldButton() {
  m_foldButton->move(width() - m_foldButton->width(), height() - m_foldButton->height());
  m_foldButton->raise();
}

void ZuRibbonMenu::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  placeFoldButton();
}

// There can be one main button; mainButton recognises it by its type and the object name "main"
// among the bar's direct children. It goes in front of the tabs already there.
bool ZuRibbonMenu::addMainButton(const QString& p_text) {
  if (mainButton())
    return false;
  auto* button = new ZuRibbonMainButton(m_tabButtonBar, p_text);
  m_tabButtonBox->insertWidget(0, button);
  connect(button, &QPushButton::clicked, this, &ZuRibbonMenu::onMainButtonClicked);
  m_tabButtonBar->adjustSize();
  return true;
}

ZuRibbonMainButton* ZuRibbonMenu::mainButton() const {
  return m_tabButtonBar->findChild<ZuRibbonMainButton*>(QStringLiteral("main"),
                                                        Qt::FindDirectChildrenOnly);
}

bool ZuRibbonMenu::addTab(const QString& p_objectName, const QString& p_title) {
  return insertTab(-1, p_objectName, p_title);
}

bool ZuRibbonMenu::insertTab(int p_index, const QString& p_objectName, const QString& p_title) {
  // The name is compared with every tab-bar item, not just the tab buttons, so a tab can't share
  // its name with another kind of entry in the bar.
  for (QObject* child : m_tabButtonBar->children()) {
    auto* item = dynamic_cast<ZuRibbonTabBarItem*>(child);
    if (item && item->name() == p_objectName)
      return false;
  }
  if (tab(p_objectName))
    return false;
  auto* button = new ZuRibbonTabButton(m_tabButtonBar, p_objectName, p_title);
  // Leaves out the closing spacer. With a main button, two tabs and the spacer the layout holds 4
  // entries, so count is 3 and an appended tab lands at 3, just before the spacer. The index
  // counts places in the bar, where the main button takes one too.
  const int count = m_tabButtonBox->count() - 1;
  const int at = p_index < 0 ? count : qBound(0, p_index, count);
  m_tabButtonBox->insertWidget(at, button);
  auto* tab = new ZuRibbonTab(m_tabArea, p_objectName);
  // Appended whatever p_index was: the tabs share one area and are shown one at a time, and tabs()
  // takes its order from the buttons.
  m_tabAreaBox->addWidget(tab);
  tab->hide();
  tab->setTabButton(button);
  button->setTab(tab);
  connect(button, &ZuRibbonTabButton::sTabButtonClicked, this, &ZuRibbonMenu::onTabButtonClicked);
  button->show();
  m_tabButtonBar->adjustSize();
  return true;
}

ZuRibbonTab* ZuRibbonMenu::tab(const QString& p_objectName) const {
  return m_tabArea->findChild<ZuRibbonTab*>(p_objectName, Qt::FindDirectChildrenOnly);
}

// Walks the layout, so the list follows the order on screen. The spacer has no widget and the main
// button is of another type; the cast drops both.
QList<ZuRibbonTabButton*> ZuRibbonMenu::tabButtons() const {
  QList<ZuRibbonTabButton*> buttons;
  for (int i = 0; i < m_tabButtonBox->count(); ++i) {
    if (auto* button = qobject_cast<ZuRibbonTabButton*>(m_tabButtonBox->itemAt(i)->widget()))
      buttons.append(button);
  }
  return buttons;
}

QList<ZuRibbonTab*> ZuRibbonMenu::tabs() const {
  QList<ZuRibbonTab*> list;
  for (ZuRibbonTabButton* button : tabButtons()) {
    if (button->tab())
      list.append(button->tab());
  }
  return list;
}

// Uses isHidden, the widget's own flag, instead of isVisible, so the answer is right even while
// the window itself is not on screen yet.
ZuRibbonTab* ZuRibbonMenu::currentTab() const {
  if (m_tabAreaScroller->isHidden())
    return nullptr;
  for (ZuRibbonTab* tab : tabs()) {
    if (!tab->isHidden())
      return tab;
  }
  return nullptr;
}

void ZuRibbonMenu::activateTab(const QString& p_objectName) {
  for (ZuRibbonTabButton* button : tabButtons()) {
    if (button->objectName() == p_objectName) {
      // A real click, so the button toggles and the switch takes the same path as with the mouse.
      // An unknown name does nothing.
      button->click();
      return;
    }
  }
}

// Two widths give the direction: smaller than before reduces, larger enlarges, equal does nothing.
// Five pixels are kept free, so a new width of 800 aims at 795.
void ZuRibbonMenu::fitTab(ZuRibbonTab* p_tab, int p_newWidth, int p_oldWidth) {
  if (!p_tab || p_newWidth < 0 || p_oldWidth < 0)
    return;
  const int target = qMax(0, p_newWidth - 5);
  const QList<ZuRibbonCategory*> categories = p_tab->categories();
  if (target < p_tab->width() && p_newWidth < p_oldWidth) {
    while (target < p_tab->width()) {
      bool shrunk = false;
      // One step per pass, from the end of the list. With categories A, B and C at Large, C goes
      // to Medium and then Small, then B, then A; once none can shrink, C collapses, then B, then
      // A. The loop also ends when everything is collapsed and the tab is still too wide.
      for (int i = categories.size() - 1; i >= 0; --i) {
        ZuRibbonCategory* category = categories.at(i);
        if (!category->isCollapsed() && category->content()->canShrink()) {
          category->content()->shrink();
          category->content()->relayout();
          shrunk = true;
          break;
        }
      }
      if (!shrunk) {
        bool collapsed = false;
        for (int i = categories.size() - 1; i >= 0; --i) {
          if (!categories.at(i)->isCollapsed()) {
            categories.at(i)->setCollapsed(true);
            collapsed = true;
            break;
          }
        }
        if (!collapsed)
          break;
      }
      p_tab->adjustSize();
    }
  } else if (p_tab->width() < target && p_oldWidth < p_newWidth) {
    while (p_tab->width() < target) {
      // Enlarging undoes the reduction in reverse: the first collapsed category opens before any
      // limit rises, then limits rise from the start of the list. Each step is tried and measured,
      // since its width isn't known beforehand.
      ZuRibbonCategory* collapsed = nullptr;
      for (ZuRibbonCategory* category : categories) {
        if (category->isCollapsed()) {
          collapsed = category;
          break;
        }
      }
      if (collapsed) {
        collapsed->setCollapsed(false);
        p_tab->adjustSize();
        if (p_tab->width() > target) {
          collapsed->setCollapsed(true);
          p_tab->adjustSize();
          return;
        }
        continue;
      }
      ZuRibbonCategory* growing = nullptr;
      for (ZuRibbonCategory* category : categories) {
        if (category->content()->canGrow()) {
          growing = category;
          break;
        }
      }
      if (!growing)
        return;
      growing->content()->grow();
      growing->content()->relayout();
      p_tab->adjustSize();
      if (p_tab->width() > target) {
        // Takes back exactly the step just made: canGrow allowed only a limit of 1 or 2 here, so 1
        // to 2 returns to 1 and 2 to 4 returns to 2. Growing stops there, even if a later category
        // might still have fitted.
        growing->content()->shrink();
        growing->content()->relayout();
        p_tab->adjustSize();
        return;
      }
    }
  }
}

void ZuRibbonMenu::prepareTab(ZuRibbonTab* p_tab, int p_width) {
  if (!p_tab || p_tab->isHidden())
    return;
  // Items added since the last layout have no place in the grid yet, and the tab's width means
  // nothing until they do.
  for (ZuRibbonCategory* category : p_tab->categories())
    category->content()->relayout();
  p_tab->adjustSize();
  // The made-up old widths choose the direction: one less lets the tab grow into free space, one
  // more then cuts it down if it is too wide. At most one of the two has work left to do when the
  // first has filled the space.
  fitTab(p_tab, p_width, p_width - 1);
  fitTab(p_tab, p_width, p_width + 1);
}

void ZuRibbonMenu::onTabAreaSizeChanged(QSize p_old, QSize p_new) {
  ZuRibbonTab* tab = currentTab();
  if (!tab)
    return;
  int width = p_new.width();
  // While narrowing, the width also stays clear of the fold button: in a ribbon 800 wide with a
  // 20-pixel button the tab is fitted to at most 780.
  if (width < p_old.width())
    width = qMin(width, this->width() - m_foldButton->width());
  fitTab(tab, width, p_old.width());
  m_tabArea->adjustSize();
}

void ZuRibbonMenu::onTabButtonClicked(ZuRibbonTabButton* p_button, bool p_checked) {
  // Comes before the tab is shown and measured, so that the items this work adds take part in the
  // fitting below.
  if (p_checked && p_button->tab())
    p_button->tab()->completeForShow();
  if (p_checked) {
    // Exclusive choice is done by hand so that the active button can also be switched off, which
    // folds the ribbon; p_checked is then false and the other tabs need no change.
    for (ZuRibbonTabButton* button : tabButtons()) {
      if (button == p_button)
        continue;
      button->setChecked(false);
      if (button->tab())
        button->tab()->hide();
    }
  }
  if (p_button->tab())
    p_button->tab()->setVisible(p_checked);
  m_tabAreaScroller->setVisible(p_checked);
  // Must follow the two setVisible calls, because prepareTab skips a hidden tab. When the click
  // folded the ribbon, that is why it does nothing.
  if (p_button->tab())
    prepareTab(p_button->tab(), m_tabAreaScroller->width());
  m_tabArea->adjustSize();
  m_foldButton->setVisible(p_checked);
  placeFoldButton();
}

void ZuRibbonMenu::onMainButtonClicked() {}

// Folds by clicking the open tab's button, which unchecks it and runs onTabButtonClicked with
// false, so button, tab area and fold button stay in step.
void ZuRibbonMenu::onFoldBotAreaButtonClicked() {
  if (ZuRibbonTab* tab = currentTab())
    tab->tabButton()->click();
}
