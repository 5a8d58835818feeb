/*
 * Provides an editable box for stroke widths in points and three users of it: a command action
 * with its own drop-down, a ribbon item bound to the same command, and a ribbon item that reports
 * by signal instead. All three build the box with the same helper and parse its text with the same
 * reader, so limits and units agree. In the two command-bound classes, data applied to the command
 * is shown in the box, and an edit or list pick goes back to the command through a send guard. The
 * third has no guard and emits its signal after each edit or pick.
 */
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/window/zulineedit.h"

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "widgets/kit/zufocusreturn.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWidgetAction>

namespace ZuStrokeWidth {

// Built once on first use and shared by all boxes. The first entry matters: it is the text the
// item without a command starts with.
const QVector<double>& presets() {
  static const QVector<double> s_widths = {0.1, 0.25, 0.5, 0.75, 1, 1.5, 2,    2.5, 3,    4,
                                           5,   6,    7,   8,    9, 10,  12.5, 15,  17.5, 20};
  return s_widths;
}

// The result goes into the same field that read() parses, so the number format and the unit must
// stay readable there.
QString text(double p_width) {
  return ZuGuiUtils::formatShownNumber(p_width, 'h', 4) + QStringLiteral(" pt");
}

// Writes the result only on success; on false the caller's variable keeps its value. A known unit
// after the number leads to a conversion, and without one the whole text is tried as a plain
// number.
bool read(const QString& p_text, double* p_width) {
  const ZuMeasureUnit::ParsedValue parsed = ZuMeasureUnit::parse(p_text);
  double width = 0.0;
  if (parsed.unit >= 0)
    width = ZuMeasureUnit::convert(parsed.value, parsed.unit, 4);
  else if (!ZuGuiUtils::readShownNumber(p_text, &width))
    return false;
  // Out-of-range input is limited, not refused: 150 becomes 100 and still counts as a valid width.
  if (width > 100.0)
    width = 100.0;
  // Written as a negated test so that a value that is not a number, which fails every comparison,
  // also ends up as 0 along with negative ones.
  if (!(width > 0.0))
    width = 0.0;
  *p_width = width;
  return true;
}

// The layout, label and box all become children of p_row, so the caller only has to keep the row
// alive. The box comes back filled but with no handlers connected.
QComboBox* buildRow(QWidget* p_row, const QString& p_whatsThis) {
  p_row->setFixedHeight(28);
  auto* box = new QHBoxLayout(p_row);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  const QString tip = QCoreApplication::translate("ZuStrokeWidth", "Stroke width");
  auto* label = new QLabel(p_row);
  label->setPixmap(ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/comment_stroke_width.svg"))
                       .pixmap(QSize(24, 24), QIcon::Normal, QIcon::Off));
  label->setToolTip(tip);
  label->setWhatsThis(p_whatsThis);
  ZuKitUtils::setWidgetToolTip(label);
  box->addWidget(label);
  auto* combo = new QComboBox(p_row);
  combo->setToolTip(tip);
  combo->setWhatsThis(p_whatsThis);
  ZuKitUtils::setWidgetToolTip(combo);
  // Return on a typed width would otherwise add it to the list as a new entry.
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->setEditable(true);
  // Allows digits, one optional decimal separator, more digits, an optional space and letters,
  // such as "12 mm". The empty text matches as well, and so do letters alone, so passing the
  // validator does not mean that read() succeeds.
  const QRegularExpression pattern(
      QStringLiteral("^\\d*%1?\\d*\\s?[a-zA-Z]*$").arg(ZuGuiUtils::decimalSeparatorPattern()));
  combo->setValidator(new QRegularExpressionValidator(pattern, combo));
  // Takes the place of the line edit that setEditable() created, and the box becomes its owner.
  // The validator is therefore set on the new field as well.
  auto* edit = new ZuLineEdit(combo);
  edit->setMaxLength(12);
  edit->setValidator(new QRegularExpressionValidator(pattern, edit));
  edit->setCompleter(nullptr);
  combo->setLineEdit(edit);
  // An editable combo box sets up a completer by itself, which would finish a typed number with a
  // list entry; it is switched off again once the new field is in place.
  combo->setCompleter(nullptr);
  for (double width : presets())
    combo->addItem(text(width), width);
  // A typed width shows as up to 100 points with four decimals.
  ZuKitUtils::fitComboBoxToItems(combo, 80, {text(88.8888)});
  // A width set gives the keyboard back to where it was (the page with the comment).
  ZuFocusReturn::returnAfterValue(combo);
  box->addWidget(combo);
  return combo;
}

}  // namespace ZuStrokeWidth

namespace {
// Shows the command's width; nothing before the first data.
void showWidth(QComboBox* p_box, const QVariantHash& p_data, ZuComboSendGuard* p_guard) {
  double width = 0.0;
  // Data without a width leaves the box as it is; it is not emptied.
  if (!ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::StrokeWidth, &width))
    return;
  p_guard->show(p_box, ZuStrokeWidth::text(width));
}

// Common end of typing and picking: reads the box and hands the width to the command. Nothing
// happens without an action. With "3 pt" in the field, the width 3 is sent if the guard accepts
// the text.
void sendWidth(QComboBox* p_box, ZuCommandAction* p_action, ZuComboSendGuard* p_guard) {
  if (!p_action)
    return;
  double width = 0.0;
  const QString text = p_box->lineEdit()->text();
  if (!ZuStrokeWidth::read(text, &width)) {
    // Emptied first because showWidth() does nothing when the command has no width yet, and the
    // unreadable text would then stay in the field.
    p_box->lineEdit()->clear();
    showWidth(p_box, p_action->customData(), p_guard);
    return;
  }
  // One user step can raise both editingFinished and currentIndexChanged, and each ends here. The
  // guard decides by the text whether it still has to be sent.
  if (!p_guard->take(text))
    return;
  ZuRibbonItemSupport::triggerWithValue(p_action, ZuCommandDataKey::StrokeWidth, width);
}
}  // namespace

// ---- command action ----

ZuCommentStrokeWidthCommandAction::ZuCommentStrokeWidthCommandAction(
    QWidget* p_menu,
    ZuCommandManager* p_rootManager)
    : ZuCommandAction(
          p_rootManager,
          ZuCommandIds::CommentStrokeWidth,
          ZuWidgetServices::loadIcon(QStringLiteral(":img/menu/comment_stroke_width.svg")),
          tr("Stroke width"),
          false,
          0) {
  auto* row = new QWidget(p_menu);
  m_widthBox =
      ZuStrokeWidth::buildRow(row, tr("Set line width for selected or to be drawn elements."));
  auto* menu = new ZuMenu(p_menu);
  // A widget action places the whole row inside the menu. It takes over the row through
  // setDefaultWidget(), although the row was first created under p_menu.
  auto* widgetAction = new QWidgetAction(this);
  widgetAction->setDefaultWidget(row);
  menu->addAction(widgetAction);
  setMenu(menu);
  setParent(p_menu);
  connect(this, &ZuCommandAction::sCustomDataApplied, this,
          &ZuCommentStrokeWidthCommandAction::onCommandActionCustomDataApplied);
  connect(m_widthBox->lineEdit(), &QLineEdit::editingFinished, this,
          &ZuCommentStrokeWidthCommandAction::onWidthLineEditEditingFinished);
  connect(m_widthBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuCommentStrokeWidthCommandAction::onWidthComboBoxCurrentIndexChanged);
  // Filling the list selects its first entry, so the field would show the smallest preset as if
  // the command had that width. It stays empty until the command delivers data. The signals were
  // connected after the filling, so building the list sends nothing.
  m_widthBox->lineEdit()->clear();
  m_sendGuard.watch(m_widthBox);
}

void ZuCommentStrokeWidthCommandAction::onCommandActionCustomDataApplied(QVariantHash p_data) {
  showWidth(m_widthBox, p_data, &m_sendGuard);
}

void ZuCommentStrokeWidthCommandAction::onWidthLineEditEditingFinished() {
  sendWidth(m_widthBox, this, &m_sendGuard);
}

void ZuCommentStrokeWidthCommandAction::onWidthComboBoxCurrentIndexChanged(int) {
  // A pick from the list sends its value unless the command holds it already.
  sendWidth(m_widthBox, this, &m_sendGuard);
}

// ---- ribbon item ----

ZuCommentStrokeWidthCustomRibbonItem::ZuCommentStrokeWidthCustomRibbonItem(
    QWidget* p_parent,
    ZuCommandManager* p_rootManager)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium) {
  m_widthBox =
      ZuStrokeWidth::buildRow(this, tr("Set line width for selected or to be drawn elements."));
  if (p_rootManager) {
    // No member keeps this action. The handlers ask findCommandAction() for it with the box, which
    // is also its parent. Without a manager the action is not created and nothing feeds the box.
    ZuCommandAction* action = p_rootManager->createCommandAction(ZuCommandIds::CommentStrokeWidth,
                                                                 QIcon(), QString(), false, 0);
    action->setParent(m_widthBox);
    connect(action, &ZuCommandAction::sCustomDataApplied, this,
            &ZuCommentStrokeWidthCustomRibbonItem::onCommandActionCustomDataApplied);
    connect(action, &QAction::changed, this,
            &ZuCommentStrokeWidthCustomRibbonItem::onCommandActionChanged);
  }
  connect(m_widthBox->lineEdit(), &QLineEdit::editingFinished, this,
          &ZuCommentStrokeWidthCustomRibbonItem::onWidthLineEditEditingFinished);
  connect(m_widthBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuCommentStrokeWidthCustomRibbonItem::onWidthComboBoxCurrentIndexChanged);
  m_widthBox->lineEdit()->clear();
  m_sendGuard.watch(m_widthBox);
}

void ZuCommentStrokeWidthCustomRibbonItem::onCommandActionCustomDataApplied(QVariantHash p_data) {
  showWidth(m_widthBox, p_data, &m_sendGuard);
}

void ZuCommentStrokeWidthCustomRibbonItem::onCommandActionChanged() {
  ZuCommandAction* action = ZuRibbonItemSupport::findCommandAction(m_widthBox);
  // The changed signal comes for many properties of the action, such as text or icon, so the
  // enabled state is compared before it is applied to the whole item.
  if (action && action->isEnabled() != isEnabled())
    setEnabled(action->isEnabled());
}

void ZuCommentStrokeWidthCustomRibbonItem::onWidthLineEditEditingFinished() {
  sendWidth(m_widthBox, ZuRibbonItemSupport::findCommandAction(m_widthBox), &m_sendGuard);
}

void ZuCommentStrokeWidthCustomRibbonItem::onWidthComboBoxCurrentIndexChanged(int) {
  // A pick from the list sends its value unless the command holds it already.
  sendWidth(m_widthBox, ZuRibbonItemSupport::findCommandAction(m_widthBox), &m_sendGuard);
}

// ---- without command ----

ZuStrokeWidthWOCCustomRibbonItem::ZuStrokeWidthWOCCustomRibbonItem(QWidget* p_parent,
                                                                   double p_fallbackWidth)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium), m_fallbackWidth(p_fallbackWidth) {
  m_widthBox = ZuStrokeWidth::buildRow(this, tr("Set line width of strokes."));
  // Shows the first preset until setStrokeWidth() is called; the fallback width is not shown here.
  m_widthBox->lineEdit()->setText(m_widthBox->itemText(0));
  connect(m_widthBox->lineEdit(), &QLineEdit::editingFinished, this,
          &ZuStrokeWidthWOCCustomRibbonItem::onWidthLineEditEditingFinished);
  connect(m_widthBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuStrokeWidthWOCCustomRibbonItem::onWidthComboBoxCurrentIndexChanged);
}

// Setting the text from code raises neither editingFinished nor an index change, so the caller
// gets no echo of its own value.
void ZuStrokeWidthWOCCustomRibbonItem::setStrokeWidth(double p_width) {
  m_widthBox->lineEdit()->setText(ZuStrokeWidth::text(p_width));
}

void ZuStrokeWidthWOCCustomRibbonItem::onWidthLineEditEditingFinished() {
  double width = m_fallbackWidth;
  if (!ZuStrokeWidth::read(m_widthBox->lineEdit()->text(), &width)) {
    // The fallback passes the same limits as typed text: a fallback of 250 gives 100, a negative
    // one gives 0.
    width = qMin(m_fallbackWidth, 100.0);
    if (!(width > 0.0))
      width = 0.0;
  }
  // The field is rewritten in the normal form, so a typed 250 turns into the text for 100 and the
  // listener receives the same width that is shown. The signal is sent even when the width did not
  // change.
  m_widthBox->lineEdit()->setText(ZuStrokeWidth::text(width));
  emit sStrokeWidthChanged(width);
}

// The index can be ignored because the box puts the picked text into its line edit before it
// raises this signal.
void ZuStrokeWidthWOCCustomRibbonItem::onWidthComboBoxCurrentIndexChanged(int) {
  onWidthLineEditEditingFinished();
}
