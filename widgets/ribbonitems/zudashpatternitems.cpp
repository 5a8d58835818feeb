/*
 * Offers dash patterns in a drop-down list of drawn samples, with a dialog for typing one, in a
 * button tied to a command and in one that keeps the pattern itself. Both build their menu with
 * ZuDashPattern and hold the chosen lengths in m_currentPattern. List entries and command data
 * carry the pattern as text, which is parsed back when it arrives. After a change selectEntry
 * moves the list's current row with signals blocked, so showing a pattern does not count as
 * picking one.
 */
#include "widgets/ribbonitems/zudashpatternitems.h"

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

// ---- delegate ----

void ZuStrokeDashPatternItemDelegate::paint(QPainter* p_painter,
                                            const QStyleOptionViewItem& p_option,
                                            const QModelIndex& p_index) const {
  QStyleOptionViewItem option = p_option;
  initStyleOption(&option, p_index);
  option.text.clear();
  QStyledItemDelegate::paint(p_painter, option, p_index);
  QVector<float> lengths;
  if (!ZuKitUtils::parseFloatList(p_index.data(Qt::UserRole).toString(), &lengths,
                                  QLatin1Char('|')))
    return;
  // Qt measures dash lengths in pen widths and the pen is 4 wide, so halving draws one point as
  // two pixels: a length of 3 becomes 1.5 pen widths, or 6 pixels.
  QVector<qreal> dashes;
  for (float length : lengths)
    dashes.append(length / 2.0);
  QPen pen(Qt::black, 4, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
  pen.setBrush(Qt::black);
  if (dashes.size() >= 2) {
    pen.setStyle(Qt::CustomDashLine);
    pen.setDashOffset(0);
    pen.setDashPattern(dashes);
  }
  p_painter->save();
  p_painter->setPen(pen);
  const QRect rect = p_option.rect;
  const int y = rect.center().y();
  p_painter->drawLine(rect.left() + 10, y, rect.right() - 10, y);
  p_painter->restore();
}

QSize ZuStrokeDashPatternItemDelegate::sizeHint(const QStyleOptionViewItem&,
                                                const QModelIndex&) const {
  return QSize(100, 20);
}

// ---- shared pattern handling ----

namespace ZuDashPattern {

const QVector<QVector<float>>& presets() {
  static const QVector<QVector<float>> s_presets = {
      {}, {3, 3}, {5, 5}, {7, 7}, {9, 9}, {5, 3, 3, 3}, {7, 3, 3, 3}, {9, 3, 3, 3}};
  return s_presets;
}

// List entries, command data and the comparison in selectEntry share this text; formatting it
// differently in one place would break the match.
QString toText(const QVector<float>& p_pattern) {
  return ZuKitUtils::joinFloats(p_pattern, QLatin1Char('|'), 6);
}

// A comma and the locale's decimal point both become a dot, so "6,2 7,2" gives {6.2, 7.2}. A comma
// therefore cannot separate lengths: "5,3" is the single number 5.3 and ends as the solid line.
// p_pattern is written only on success.
bool parseTyped(const QString& p_text, QVector<float>* p_pattern) {
  QString text = p_text.trimmed();
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  text.replace(QLocale().decimalPoint(), QLatin1Char('.'));
  text.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));
  text.replace(QLatin1String("  "), QLatin1String(" "));
  QVector<float> values;
  if (!ZuKitUtils::parseFloatList(text, &values, QLatin1Char(' ')))
    return false;
  if (values.size() == 1)
    values.clear();
  *p_pattern = values;
  return true;
}

// p_text is written only when the dialog is confirmed; checking it is left to parseTyped.
bool askPattern(QWidget* p_parent, QString* p_text) {
  const ZuMessageInputBox::InputResult answer = ZuMessageInputBox::getText(
      p_parent ? p_parent->window() : nullptr,
      QCoreApplication::translate("ZuDashPattern", "Input a style pattern"),
      QCoreApplication::translate("ZuDashPattern",
                                  "A pattern consists of alternating dashes and gaps separated by "
                                  "spaces (Unit: pt).\nExample: 5 3 or 9.0 3.0 5.0 3.0 or 6,2 7,2"),
      QString(), 0, false, -1, 100, Qt::AutoText, false);
  if (answer.cancelled)
    return false;
  *p_text = answer.text;
  return true;
}

// The menu gets p_owner as parent and the widgets hang below the menu, so the caller deletes none
// of them. An item view does not take ownership of its delegate, which must therefore outlive its
// use by the list; both buttons pass a member.
ZuMenu* buildMenu(QWidget* p_owner,
                  QListWidget** p_list,
                  QPushButton** p_customButton,
                  QStyledItemDelegate* p_delegate) {
  auto* menu = new ZuMenu(p_owner);
  auto* action = new QWidgetAction(menu);
  auto* panel = new QWidget(menu);
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  auto* list = new QListWidget(panel);
  list->setFrameShape(QFrame::NoFrame);
  list->setItemDelegate(p_delegate);
  for (const QVector<float>& pattern : presets()) {
    auto* item = new QListWidgetItem(list);
    item->setData(Qt::UserRole, toText(pattern));
  }
  box->addWidget(list);
  auto* custom = new QPushButton(QCoreApplication::translate("ZuDashPattern", "Custom"), panel);
  box->addWidget(custom);
  // A menu holds actions, so the panel goes in as the default widget of a QWidgetAction, which
  // takes ownership of it.
  action->setDefaultWidget(panel);
  menu->addAction(action);
  *p_list = list;
  *p_customButton = custom;
  return menu;
}

// Matches by text: {5, 5} makes the third row current, while a typed {6.2, 7.2} leaves no row
// current.
void selectEntry(QListWidget* p_list, const QVector<float>& p_pattern) {
  // The buttons answer currentItemChanged by sending or emitting the pattern; unblocked, showing a
  // pattern received from the command would trigger it again.
  const QSignalBlocker blocker(p_list);
  // Cleared first, so that the row of an earlier pattern does not stay current when no entry
  // matches.
  p_list->setCurrentItem(nullptr);
  const QString text = toText(p_pattern);
  for (int i = 0; i < p_list->count(); ++i) {
    if (p_list->item(i)->data(Qt::UserRole).toString() == text) {
      p_list->setCurrentRow(i);
      break;
    }
  }
}

}  // namespace ZuDashPattern

// ---- command-bound button ----

ZuCommentStrokeDashPatternPickMenuRibbonToolButton::
    ZuCommentStrokeDashPatternPickMenuRibbonToolButton(QWidget* p_parent,
                                                       int p_commandId,
                                                       ZuCommandManager* p_rootManager,
                                                       const QString& p_iconPath,
                                                       const QString& p_text,
                                                       const QString& p_whatsThis,
                                                       const QVector<float>& p_initialPattern)
    : ZuRibbonToolButton(p_parent, ZuRibbonSize::Medium), m_currentPattern(p_initialPattern) {
  // Without a command id or an action the button gets no menu, and the menu, list and custom
  // button pointers stay null; synchronise and send check for that.
  if (p_commandId == -1)
    return;
  ZuCommandAction* action = ZuRibbonItemSupport::createAction(p_rootManager, p_commandId,
                                                              p_iconPath, p_text, p_whatsThis);
  if (!action)
    return;
  connect(action, &ZuCommandAction::sCustomDataApplied, this,
          &ZuCommentStrokeDashPatternPickMenuRibbonToolButton::onCommandActionCustomDataApplied);
  m_menu = ZuDashPattern::buildMenu(this, &m_patternList, &m_customButton, &m_delegate);
  connect(
      m_patternList, &QListWidget::currentItemChanged, this,
      &ZuCommentStrokeDashPatternPickMenuRibbonToolButton::onPatternListWidgetCurrentItemChanged);
  connect(m_customButton, &QPushButton::clicked, this,
          &ZuCommentStrokeDashPatternPickMenuRibbonToolButton::onCustomButtomClicked);
  ZuRibbonItemSupport::attachMenuAction(this, action, m_menu);
  synchronise();
}

void ZuCommentStrokeDashPatternPickMenuRibbonToolButton::synchronise() {
  if (m_patternList)
    ZuDashPattern::selectEntry(m_patternList, m_currentPattern);
}

// Reads m_currentPattern, so callers set it first. The final synchronise matters for a typed
// pattern, which may have no row or a different one from the current row.
void ZuCommentStrokeDashPatternPickMenuRibbonToolButton::send() {
  ZuRibbonItemSupport::triggerWithValue(ZuRibbonItemSupport::findCommandAction(this),
                                        ZuCommandDataKey::Pattern,
                                        ZuDashPattern::toText(m_currentPattern));
  if (m_menu)
    m_menu->close();
  synchronise();
}

// Follows the command without triggering it. Data with no pattern, or with text that does not
// parse, leaves the stored pattern as it was.
void ZuCommentStrokeDashPatternPickMenuRibbonToolButton::onCommandActionCustomDataApplied(
    QVariantHash p_data) {
  QString text;
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::Pattern, &text)) {
    QVector<float> pattern;
    if (ZuKitUtils::parseFloatList(text, &pattern, QLatin1Char('|')))
      m_currentPattern = pattern;
  }
  synchronise();
}

// Bound to the current item and not to a click, so a single arrow key step in the list also sends
// the pattern and closes the menu.
void ZuCommentStrokeDashPatternPickMenuRibbonToolButton::onPatternListWidgetCurrentItemChanged(
    QListWidgetItem* p_current,
    QListWidgetItem*) {
  if (!p_current || !ZuRibbonItemSupport::findCommandAction(this))
    return;
  QVector<float> pattern;
  if (!ZuKitUtils::parseFloatList(p_current->data(Qt::UserRole).toString(), &pattern,
                                  QLatin1Char('|')))
    return;
  m_currentPattern = pattern;
  send();
}

// Cancelling, or typing something that is not numbers, returns before send, so the command is not
// triggered.
void ZuCommentStrokeDashPatternPickMenuRibbonToolButton::onCustomButtomClicked() {
  if (!ZuRibbonItemSupport::findCommandAction(this))
    return;
  QString text;
  if (!ZuDashPattern::askPattern(this, &text))
    return;
  QVector<float> pattern;
  if (!ZuDashPattern::parseTyped(text, &pattern))
    return;
  m_currentPattern = pattern;
  send();
}

// ---- without command ----

ZuStrokeDashPatternPickMenuWOCRibbonToolButton::ZuStrokeDashPatternPickMenuWOCRibbonToolButton(
    QWidget* p_parent,
    const QString& p_iconPath,
    const QString& p_text,
    const QString& p_whatsThis,
    const QVector<float>& p_initialPattern)
    : ZuRibbonToolButton(p_parent, ZuRibbonSize::Medium) {
  setIcon(ZuWidgetServices::loadIcon(p_iconPath));
  setText(p_text);
  setToolTip(p_text);
  setWhatsThis(p_whatsThis);
  ZuKitUtils::setWidgetToolTip(this);
  m_menu = ZuDashPattern::buildMenu(this, &m_patternList, &m_customButton, &m_delegate);
  setMenu(m_menu);
  setPopupMode(QToolButton::InstantPopup);
  connect(m_customButton, &QPushButton::clicked, this,
          &ZuStrokeDashPatternPickMenuWOCRibbonToolButton::onCustomButtomClicked);
  connect(m_patternList, &QListWidget::currentItemChanged, this,
          &ZuStrokeDashPatternPickMenuWOCRibbonToolButton::onPatternListWidgetCurrentItemChanged);
  // Has to follow buildMenu, because synchronise in this class uses m_patternList without a null
  // check. The signals are already connected, but selectEntry blocks the list, so the initial
  // pattern is not announced.
  setDashPattern(p_initialPattern);
}

void ZuStrokeDashPatternPickMenuWOCRibbonToolButton::synchronise() {
  ZuDashPattern::selectEntry(m_patternList, m_currentPattern);
}

// A single length is stored as solid: {5} becomes {} and the first row is selected.
void ZuStrokeDashPatternPickMenuWOCRibbonToolButton::setDashPattern(
    const QVector<float>& p_pattern) {
  m_currentPattern = p_pattern.size() < 2 ? QVector<float>() : p_pattern;
  synchronise();
}

void ZuStrokeDashPatternPickMenuWOCRibbonToolButton::onPatternListWidgetCurrentItemChanged(
    QListWidgetItem* p_current,
    QListWidgetItem*) {
  if (!p_current)
    return;
  const QString text = p_current->data(Qt::UserRole).toString();
  QVector<float> pattern;
  // setDashPattern sets the current row while the list's signal is still being handled; the
  // blocker in selectEntry keeps this slot from being entered again.
  if (text.isEmpty()) {
    setDashPattern({});
  } else if (ZuKitUtils::parseFloatList(text, &pattern, QLatin1Char('|'))) {
    setDashPattern(pattern);
  }
  m_menu->close();
  emit sDashPatternChanged(m_currentPattern);
}

// Cancelling emits nothing. Text that does not parse keeps the old pattern, yet the menu closes
// and the signal carries that pattern, so receivers may get an unchanged value.
void ZuStrokeDashPatternPickMenuWOCRibbonToolButton::onCustomButtomClicked() {
  QString text;
  if (!ZuDashPattern::askPattern(this, &text))
    return;
  QVector<float> pattern;
  if (ZuDashPattern::parseTyped(text, &pattern))
    setDashPattern(pattern);
  m_menu->close();
  emit sDashPatternChanged(m_currentPattern);
}
