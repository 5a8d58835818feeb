/*
 * Builds two ribbon items, one for moving through pages and one for zooming, each a row of command
 * buttons around an editable field. The field has an action of its own, through which values pass
 * both ways: command data is written into the field, and a finished edit is converted and sent
 * with triggerWithValue. Shown and sent values differ: pages are shown from 1 and sent from 0,
 * while zoom is shown in percent and sent as a factor.
 */
#include "widgets/ribbonitems/zunavigationitems.h"
#include "widgets/window/zulineedit.h"

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "services/zuguiutils.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolButton>

namespace {
// A page or zoom button: application-wide shortcut, what's-this, rich tool tip, quick pin.
QToolButton* shortcutButton(QWidget* p_parent,
                            ZuCommandManager* p_rootManager,
                            int p_id,
                            const QString& p_iconPath,
                            const QString& p_text,
                            const QKeySequence& p_shortcut,
                            const QString& p_whatsThis,
                            const QString& p_location) {
  ZuCommandAction* action = nullptr;
  if (p_rootManager) {
    action = p_rootManager->createCommandAction(p_id, ZuWidgetServices::loadIcon(p_iconPath),
                                                p_text, false, 0);
    ZuRibbonItemSupport::setApplicationShortcut(action, p_shortcut);
    action->setWhatsThis(p_whatsThis);
    action->setRichToolTip(QString());
    action->setQuickPinInfo(true, p_location, QString());
  }
  return ZuRibbonItemSupport::makeActionButton(p_parent, action);
}

// A bare action for an editor widget, its child.
ZuCommandAction* editorAction(ZuCommandManager* p_rootManager, int p_id, QWidget* p_editor) {
  // The action becomes a child of the editor, from which the edit handlers later look it up with
  // findCommandAction, and Qt deletes it with that widget. Without a manager the constructors skip
  // the connection.
  if (!p_rootManager)
    return nullptr;
  ZuCommandAction* action = p_rootManager->createCommandAction(p_id, QIcon(), QString(), false, 0);
  action->setParent(p_editor);
  return action;
}
}  // namespace

// ---- page number ----

ZuPageNrCustomRibbonItem::ZuPageNrCustomRibbonItem(QWidget* p_parent,
                                                   ZuCommandManager* p_rootManager,
                                                   bool p_showFirstLast)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium) {
  setFixedHeight(28);
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  const QString location = tr("View -> Goto");
  QToolButton* first = shortcutButton(this, p_rootManager, ZuCommandIds::JumpToFirstPage,
                                      QStringLiteral(":img/menu/page_first.svg"), tr("First page"),
                                      QKeySequence(tr("Ctrl+Home"), QKeySequence::NativeText),
                                      tr("Show the first page of the document."), location);
  // The first and last page buttons are created in either case and only hidden here, so their
  // commands exist in both layouts when there is a manager.
  first->setVisible(p_showFirstLast);
  box->addWidget(first);
  box->addWidget(shortcutButton(this, p_rootManager, ZuCommandIds::JumpToPreviousPage,
                                QStringLiteral(":img/menu/page_prev.svg"), tr("Previous page"),
                                QKeySequence(tr("Ctrl+PgUp"), QKeySequence::NativeText),
                                tr("Step back one page."), location));
  m_pageNrLineEdit = new ZuLineEdit(this);
  m_pageNrLineEdit->setFrame(false);
  m_pageNrLineEdit->setValidator(new QIntValidator(0, 2147483647, m_pageNrLineEdit));
  // Seven characters keep a typed number at 9999999 or less, so reading it as an int cannot
  // overflow.
  m_pageNrLineEdit->setMaxLength(7);
  m_pageNrLineEdit->setFixedWidth(30);
  m_pageNrLineEdit->setAlignment(Qt::AlignCenter);
  m_pageNrLineEdit->setToolTip(tr("Page number"));
  box->addWidget(m_pageNrLineEdit);
  box->addWidget(new QLabel(QStringLiteral("/"), this));
  m_pageCountLabel = new QLabel(this);
  m_pageCountLabel->setAlignment(Qt::AlignCenter);
  m_pageCountLabel->setFixedWidth(30);
  m_pageCountLabel->setToolTip(tr("Page count"));
  box->addWidget(m_pageCountLabel);
  box->addWidget(shortcutButton(this, p_rootManager, ZuCommandIds::JumpToNextPage,
                                QStringLiteral(":img/menu/page_next.svg"), tr("Next page"),
                                QKeySequence(tr("Ctrl+PgDown"), QKeySequence::NativeText),
                                tr("Step forward one page."), location));
  QToolButton* last = shortcutButton(this, p_rootManager, ZuCommandIds::JumpToLastPage,
                                     QStringLiteral(":img/menu/page_last.svg"), tr("Last page"),
                                     QKeySequence(tr("Ctrl+End"), QKeySequence::NativeText),
                                     tr("Show the last page of the document."), location);
  last->setVisible(p_showFirstLast);
  box->addWidget(last);
  if (ZuCommandAction* action =
          editorAction(p_rootManager, ZuCommandIds::JumpToPage, m_pageNrLineEdit))
    connect(action, &ZuCommandAction::sCustomDataApplied, this,
            &ZuPageNrCustomRibbonItem::onJumpToPageXCommandActionCustomDataApplied);
  // editingFinished comes from the user's Return or from leaving the field, not from setText, so a
  // page number written by the command is not sent straight back.
  connect(m_pageNrLineEdit, &QLineEdit::editingFinished, this,
          &ZuPageNrCustomRibbonItem::onPageNrLineEditEditingFinished);
}

// The two values are read independently, and a missing one leaves its field alone. Page 4 of 12 in
// the data shows as 5 / 12.
void ZuPageNrCustomRibbonItem::onJumpToPageXCommandActionCustomDataApplied(QVariantHash p_data) {
  int pageNr = 0;
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::PageNr, &pageNr))
    m_pageNrLineEdit->setText(QString::number(pageNr + 1));
  int pageCount = 0;
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::PageCount, &pageCount)) {
    m_pageCountLabel->setText(QString::number(pageCount));
    fitWidthsTo(pageCount);
  }
}

// Measures zeros in place of the number, so the width depends on the digit count alone: 12345 is
// measured as 00000, and the fields keep their width while pages change. A count below 1 is
// measured as one digit, and a shorter document narrows the fields again.
void ZuPageNrCustomRibbonItem::fitWidthsTo(int p_pageCount) {
  // 30 pixels hold three digits; a longer page count widens both fields to show every digit
  // of it (the line edit also its text margins and cursor).
  const QString digits(QString::number(qMax(p_pageCount, 1)).size(), QLatin1Char('0'));
  const int editText = m_pageNrLineEdit->fontMetrics().horizontalAdvance(digits);
  const QMargins margins = m_pageNrLineEdit->textMargins();
  m_pageNrLineEdit->setFixedWidth(qMax(30, editText + margins.left() + margins.right() + 8));
  const int labelText = m_pageCountLabel->fontMetrics().horizontalAdvance(digits);
  m_pageCountLabel->setFixedWidth(qMax(30, labelText + 4));
}

// A typed 5 is sent as 4. The number is not compared with the page count here, so one beyond the
// last page reaches the command too.
void ZuPageNrCustomRibbonItem::onPageNrLineEditEditingFinished() {
  bool ok = false;
  const int number = m_pageNrLineEdit->text().toInt(&ok, 10);
  if (!ok)
    return;
  ZuRibbonItemSupport::triggerWithValue(ZuRibbonItemSupport::findCommandAction(m_pageNrLineEdit),
                                        ZuCommandDataKey::PageNr, number - 1);
}

// ---- view scale ----

const QVector<double>& ZuViewScaleCustomRibbonItem::zoomList() {
  // Factors in rising order, not percentages: 0.0625 stands for 6.25 percent and 80 for 8000. Each
  // also becomes the data of its combo box entry.
  static const QVector<double> s_list = {0.01,  0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5,
                                         0.667, 0.75, 1,    1.25,   1.5,   1.75, 2,    3,
                                         4,     6,    8,    10,     20,    40,   60,   80};
  return s_list;
}

// List entries, the reported scale and the width measurement share this text, so they look alike.
QString ZuViewScaleCustomRibbonItem::percentText(double p_scale) {
  return ZuGuiUtils::formatShownNumber(p_scale * 100.0, 'h', 2) + QLatin1Char('%');
}

ZuViewScaleCustomRibbonItem::ZuViewScaleCustomRibbonItem(QWidget* p_parent,
                                                         ZuCommandManager* p_rootManager)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium) {
  setFixedHeight(28);
  auto* box = new QHBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  const QString location = tr("View -> Zoom");
  box->addWidget(shortcutButton(this, p_rootManager, ZuCommandIds::ScaleViewSmaller,
                                QStringLiteral(":img/menu/view_scale_minus.svg"), tr("Zoom out"),
                                QKeySequence(QKeySequence::ZoomOut), tr("Scale down the view."),
                                location));
  m_zoomComboBox = new QComboBox(this);
  m_zoomComboBox->setEditable(true);
  // With another policy, Return on a typed scale could add it to the fixed steps.
  m_zoomComboBox->setInsertPolicy(QComboBox::NoInsert);
  m_zoomComboBox->setToolTip(tr("Zoom"));
  m_zoomComboBox->setWhatsThis(tr("Scale factor of the view."));
  ZuKitUtils::setWidgetToolTip(m_zoomComboBox);
  auto* edit = new ZuLineEdit(m_zoomComboBox);
  edit->setMaxLength(8);
  edit->setAlignment(Qt::AlignCenter);
  // Digits, a decimal separator, more digits, a blank and a percent sign, each part optional. A
  // minus sign is refused, but an empty field or a lone percent sign passes, so the edit handler
  // still has to check for a number.
  const QRegularExpression pattern(
      QStringLiteral("^\\d*%1?\\d*\\s?\\%?$").arg(ZuGuiUtils::decimalSeparatorPattern()));
  edit->setValidator(new QRegularExpressionValidator(pattern, edit));
  m_zoomComboBox->setLineEdit(edit);
  // setLineEdit installs a default completer, so it is removed after that call; otherwise typing 1
  // could be completed to a list entry that begins with 1.
  edit->setCompleter(nullptr);
  m_zoomComboBox->setCompleter(nullptr);
  m_zoomComboBox->setValidator(new QRegularExpressionValidator(pattern, m_zoomComboBox));
  for (double scale : zoomList())
    m_zoomComboBox->addItem(percentText(scale), scale);
  // Adding the first entry made it current; -1 leaves the field empty until the command reports a
  // scale. The change signal is connected further down, so filling the list sends nothing.
  m_zoomComboBox->setCurrentIndex(-1);
  // Any scale between the list's entries shows with two decimals, as many characters as the
  // line edit takes.
  ZuKitUtils::fitComboBoxToItems(m_zoomComboBox, 80, {percentText(88.8888)});
  box->addWidget(m_zoomComboBox);
  box->addWidget(shortcutButton(this, p_rootManager, ZuCommandIds::ScaleViewLarger,
                                QStringLiteral(":img/menu/view_scale_plus.svg"), tr("Zoom in"),
                                QKeySequence(QKeySequence::ZoomIn), tr("Scale up the view."),
                                location));
  if (ZuCommandAction* action =
          editorAction(p_rootManager, ZuCommandIds::ScaleViewTo, m_zoomComboBox))
    connect(action, &ZuCommandAction::sCustomDataApplied, this,
            &ZuViewScaleCustomRibbonItem::onViewScaleToXCommandActionCustomDataApplied);
  connect(edit, &QLineEdit::editingFinished, this,
          &ZuViewScaleCustomRibbonItem::onZoomLineEditEditingFinished);
  connect(edit, &ZuLineEdit::sEscapePressed, this,
          &ZuViewScaleCustomRibbonItem::onZoomLineEditEscapePressed);
  m_sendGuard.watch(m_zoomComboBox);
  connect(m_zoomComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuViewScaleCustomRibbonItem::onZoomComboBoxCurrentIndexChanged);
}

void ZuViewScaleCustomRibbonItem::onViewScaleToXCommandActionCustomDataApplied(
    QVariantHash p_data) {
  double scale = 0.0;
  if (ZuRibbonItemSupport::read(p_data, ZuCommandDataKey::Scale, &scale)) {
    // Kept so that Escape can bring back the last reported scale. The text is rounded: a scale of
    // 1/3 shows as 33.33 percent and would read back as 0.3333, so the field is no exact copy of
    // the command's value.
    m_shownScale = percentText(scale);
    m_sendGuard.show(m_zoomComboBox, m_shownScale);
  }
}

void ZuViewScaleCustomRibbonItem::onZoomLineEditEscapePressed() {
  // Null until the command first reports a scale; before that there is nothing to restore.
  if (m_shownScale.isNull())
    return;
  // Comes before selectAll, because setting the text drops the selection; once selected, the next
  // typed character replaces it.
  m_sendGuard.show(m_zoomComboBox, m_shownScale);
  m_zoomComboBox->lineEdit()->selectAll();
}

void ZuViewScaleCustomRibbonItem::onZoomLineEditEditingFinished() {
  QString text = m_zoomComboBox->lineEdit()->text();
  // The guard is asked about the text as shown, percent sign included, the form it was given in
  // show.
  const QString shown = text;
  text.remove(QLatin1Char('%'));
  double value = 0.0;
  // "150%" reads as 150 and goes out as 1.5. take is called only for text that is a number, so
  // unreadable text does not reach the guard; it sends nothing and stays in the field.
  if (!ZuGuiUtils::readShownNumber(text, &value) || !m_sendGuard.take(shown))
    return;
  ZuRibbonItemSupport::triggerWithValue(ZuRibbonItemSupport::findCommandAction(m_zoomComboBox),
                                        ZuCommandDataKey::Scale, value / 100.0);
}

// The combo box copies the picked entry's text into its line edit before this signal, so the index
// is not needed and the value comes from that text, not from the entry's data.
void ZuViewScaleCustomRibbonItem::onZoomComboBoxCurrentIndexChanged(int) {
  // A pick from the list sends its value unless the command holds it already.
  onZoomLineEditEditingFinished();
}
