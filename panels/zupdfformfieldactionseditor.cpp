/*
 * Edits the actions a form field runs on its trigger events, in a modal dialog. editActions()
 * gives the editor a copy of the caller's map and copies the result back only when the editor was
 * not cancelled. Inside, a trigger is checked exactly when its code is a key of m_actions, even if
 * no action is set for it yet. One action tree serves the triggers in turn: selecting another one
 * first stores the tree's edits in m_actions and then loads the new chain, and OK uses the same
 * path by clearing the current item.
 */
#include "panels/zupdfformfieldactionseditor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "model/zupdflibrary.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {

// The texts stay untranslated here and go through tr() at use, because the table may be built
// before a translator is installed; the context in the macros must match the class whose tr()
// looks them up. A null tip means no tooltip.
struct Trigger {
  int code;
  const char* text;
  const char* tip;
};

// In list order: the activation (-1, "A") and the additional actions in the engine's
// numbering (E, X, D, U, Fo, Bl, PO, PC, PV, PI, K, F, V, C).
const Trigger kTriggers[] = {
    {-1, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On activated"), nullptr},
    {0, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On mouse enter"), nullptr},
    {1, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On mouse leave"), nullptr},
    {2, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On mouse pressed"), nullptr},
    {3, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On mouse released"), nullptr},
    {4, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On get focus"), nullptr},
    {5, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On loose focus"), nullptr},
    {6, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On page opened"),
     QT_TRANSLATE_NOOP(
         "ZuPDFAcroFormFieldActionsEditWidget",
         "This event triggers if a page become the currently active page.\nOnly a single page "
         "can be active at all times,\neven if several pages are visible.")},
    {7, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On page closed"),
     QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget",
                       "This event triggers if a page is no longer the active page.")},
    {8, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On page become visible"),
     nullptr},
    {9, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On page become invisible"),
     nullptr},
    {12, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On key stroke (Javascript)"),
     nullptr},
    {13, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On formatted (Javascript)"),
     nullptr},
    {14, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On value changed (Javascript)"),
     nullptr},
    {15, QT_TRANSLATE_NOOP("ZuPDFAcroFormFieldActionsEditWidget", "On recalculated (Javascript)"),
     nullptr},
};

// The events that run scripts only.
bool isJavaScriptTrigger(int p_code) {
  return p_code >= 12 && p_code <= 15;
}

ZuPDFAcroFormFieldActionsEditWidget::Driver& driver() {
  static ZuPDFAcroFormFieldActionsEditWidget::Driver s_driver;
  return s_driver;
}

}  // namespace

// The codes in list order: -1, 0 to 9, then 12 to 15. Codes 10 and 11 have no row, so a code is
// not a row number: row 11, counted from 0, carries code 12.
QList<int> ZuPDFAcroFormFieldActionsEditWidget::triggers() {
  QList<int> codes;
  for (const Trigger& t : kTriggers)
    codes.append(t.code);
  return codes;
}

QString ZuPDFAcroFormFieldActionsEditWidget::triggerText(int p_trigger) {
  for (const Trigger& t : kTriggers)
    if (t.code == p_trigger)
      return tr(t.text);
  return QString::number(p_trigger);
}

void ZuPDFAcroFormFieldActionsEditWidget::setDriverForTests(Driver p_driver) {
  driver() = std::move(p_driver);
}

ZuPDFAcroFormFieldActionsEditWidget::ZuPDFAcroFormFieldActionsEditWidget(
    QWidget* p_parent,
    FPDF_DOCUMENT p_document,
    int p_pageCount,
    const ZuPDFTriggerActions& p_actions)
    : QWidget(p_parent),
      m_document(p_document),
      m_pageCount(p_pageCount),
      m_triggers(new QListWidget(this)),
      m_pages(new QStackedWidget(this)),
      m_tree(new ZuPDFActionTreeEditWidget(nullptr, true)),
      m_addLabel(new QLabel(this)),
      m_ok(new QPushButton(tr("OK"), this)) {
  setObjectName(QStringLiteral("formFieldActionsEditor"));
  // A working copy, so that cancelling leaves the caller's map as it was. The editor owns the
  // actions in it and deletes them in its destructor.
  ZuPDFAction::copyTriggerActions(&m_actions, p_actions);
  setMinimumSize(700, 550);
  m_triggers->setObjectName(QStringLiteral("triggerListWidget"));
  m_triggers->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  for (const Trigger& t : kTriggers) {
    auto* item = new QListWidgetItem(tr(t.text), m_triggers);
    if (t.tip)
      item->setToolTip(tr(t.tip));
    item->setSizeHint(QSize(m_triggers->fontMetrics().horizontalAdvance(item->text()) + 40, 30));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(m_actions.contains(t.code) ? Qt::Checked : Qt::Unchecked);
    item->setData(TriggerRole, t.code);
  }

  auto* select = new QLabel(tr("Select a trigger event to edit actions."));
  select->setWordWrap(true);
  select->setAlignment(Qt::AlignCenter);
  // The order in which the pages are added matters: the handlers address them by index, 0 for no
  // selection, 1 for an unchecked trigger, 2 for the action tree.
  m_pages->addWidget(select);
  auto* none = new QWidget;
  auto* noneBox = new QVBoxLayout(none);
  noneBox->addStretch(1);
  auto* noneLabel =
      new QLabel(tr("No actions are associated with the current trigger event."), none);
  noneLabel->setWordWrap(true);
  noneLabel->setAlignment(Qt::AlignHCenter);
  noneBox->addWidget(noneLabel);
  m_addLabel->setObjectName(QStringLiteral("addActionsLabel"));
  m_addLabel->setTextFormat(Qt::RichText);
  // The link target is the text onAddActionsLabelLinkClicked() compares with. The translation is
  // escaped, as the label shows rich text and a "<" or "&" in it would be read as markup.
  m_addLabel->setText(QStringLiteral("<a href=\"add-empty-actions\">%1</a>")
                          .arg(tr("Click to add actions.").toHtmlEscaped()));
  m_addLabel->setAlignment(Qt::AlignHCenter);
  noneBox->addWidget(m_addLabel);
  noneBox->addStretch(1);
  m_pages->addWidget(none);
  auto* chain = new QWidget;
  auto* chainBox = new QVBoxLayout(chain);
  chainBox->setContentsMargins(0, 0, 0, 0);
  m_tree->setParent(chain);
  m_tree->layout()->setContentsMargins(0, 0, 0, 0);
  chainBox->addWidget(m_tree);
  chainBox->addStretch(1);
  m_pages->addWidget(chain);
  m_pages->setCurrentIndex(0);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(8);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(tr("Trigger events") + QLatin1Char(':'), this));
  left->addWidget(m_triggers);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(tr("Actions") + QLatin1Char(':'), this));
  right->addWidget(m_pages, 1);
  row->addLayout(left);
  row->addLayout(right, 1);
  outer->addLayout(row, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(0);
  buttons->addStretch(1);
  m_ok->setObjectName(QStringLiteral("okButton"));
  m_ok->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
  m_ok->setIconSize(QSize(24, 24));
  m_ok->setEnabled(false);
  auto* cancel = new QPushButton(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/close.svg")),
                                 tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  cancel->setIconSize(QSize(24, 24));
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);

  // Connected last, since itemChanged also fires for setCheckState() and setData(). Earlier,
  // filling the list would run the handler on half-set rows, whose missing TriggerRole reads as 0,
  // the code of "On mouse enter".
  connect(m_triggers, &QListWidget::currentItemChanged, this,
          &ZuPDFAcroFormFieldActionsEditWidget::onTriggerListWidgetCurrentItemChanged);
  connect(m_triggers, &QListWidget::itemChanged, this,
          &ZuPDFAcroFormFieldActionsEditWidget::onTriggerListWidgetItemChanged);
  connect(m_addLabel, &QLabel::linkActivated, this,
          &ZuPDFAcroFormFieldActionsEditWidget::onAddActionsLabelLinkClicked);
  connect(m_tree, &ZuPDFActionTreeEditWidget::sDelayedChangesMade, this,
          &ZuPDFAcroFormFieldActionsEditWidget::onActionsEditWidgetDelayedChangesMade);
  connect(m_ok, &QPushButton::clicked, this,
          &ZuPDFAcroFormFieldActionsEditWidget::onOKButtonClicked);
  connect(cancel, &QPushButton::clicked, this,
          &ZuPDFAcroFormFieldActionsEditWidget::onCancelButtonClicked);
}

ZuPDFAcroFormFieldActionsEditWidget::~ZuPDFAcroFormFieldActionsEditWidget() {
  qDeleteAll(m_actions);
}

void ZuPDFAcroFormFieldActionsEditWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (m_shown)
    return;
  m_shown = true;
  // Runs once control is back in the event loop, after the window has been shown with the 700 by
  // 550 minimum in force; lifting it right here could let the window open smaller.
  QTimer::singleShot(0, this, &ZuPDFAcroFormFieldActionsEditWidget::onFirstShown);
}

void ZuPDFAcroFormFieldActionsEditWidget::onFirstShown() {
  // The window opens at least this large and may then be made smaller.
  setMinimumSize(0, 0);
}

QListWidgetItem* ZuPDFAcroFormFieldActionsEditWidget::triggerItem(int p_trigger) const {
  for (int row = 0; row < m_triggers->count(); ++row)
    if (m_triggers->item(row)->data(TriggerRole).toInt() == p_trigger)
      return m_triggers->item(row);
  return nullptr;
}

// Brings the stored chain of a checked trigger into the shared tree. An unchecked one has no key,
// so the tree is left as it was; a newly checked one has a null action, and the tree is given
// that.
void ZuPDFAcroFormFieldActionsEditWidget::loadTrigger(QListWidgetItem* p_item) {
  const int code = p_item->data(TriggerRole).toInt();
  if (!m_actions.contains(code))
    return;
  m_tree->setAction(m_document, m_pageCount, m_actions.value(code));
  m_tree->setJavaScriptOnly(isJavaScriptTrigger(code));
  // Loading is no edit.
  m_tree->discardPendingChanges();
}

// Order matters because the triggers share one tree: loading first would overwrite the edits of
// the trigger being left. An unchecked p_previous is skipped, since its key has been removed and
// storing would bring it back.
void ZuPDFAcroFormFieldActionsEditWidget::onTriggerListWidgetCurrentItemChanged(
    QListWidgetItem* p_current,
    QListWidgetItem* p_previous) {
  // The edits of the trigger shown so far go into the working map.
  if (p_previous && p_previous->checkState() == Qt::Checked && m_tree->hasChanges()) {
    const int code = p_previous->data(TriggerRole).toInt();
    if (m_tree->action())
      ZuPDFAction::setTriggerAction(&m_actions, code, m_tree->action());
    else
      ZuPDFAction::clearTriggerAction(&m_actions, code);
    m_tree->discardPendingChanges();
  }
  if (!p_current) {
    m_pages->setCurrentIndex(0);
    return;
  }
  const bool checked = p_current->checkState() == Qt::Checked;
  m_pages->setCurrentIndex(checked ? 2 : 1);
  if (checked)
    loadTrigger(p_current);
}

// itemChanged reports other item data too, so the check state is compared with the map and only a
// difference counts as a toggle. The map is updated before the page is switched, because
// loadTrigger() does nothing for a code that is not a key. Checking "On formatted", for example,
// inserts 13 with a null action, enables OK, shows page 2 and limits the tree to scripts.
void ZuPDFAcroFormFieldActionsEditWidget::onTriggerListWidgetItemChanged(QListWidgetItem* p_item) {
  if (!p_item)
    return;
  const int code = p_item->data(TriggerRole).toInt();
  const bool checked = p_item->checkState() == Qt::Checked;
  if (checked && !m_actions.contains(code)) {
    m_actions.insert(code, nullptr);
    m_ok->setEnabled(true);
  } else if (!checked && m_actions.contains(code)) {
    ZuPDFAction::removeTriggerAction(&m_actions, code);
    m_ok->setEnabled(true);
  }
  // For the row that is already current no currentItemChanged will come, so the page and tree are
  // set here. Unchecking also drops the tree's pending edit, which belonged to the action just
  // removed.
  if (m_triggers->currentItem() == p_item) {
    m_pages->setCurrentIndex(checked ? 2 : 1);
    if (checked)
      loadTrigger(p_item);
    else
      m_tree->discardPendingChanges();
  } else {
    m_triggers->setCurrentItem(p_item);
  }
}

void ZuPDFAcroFormFieldActionsEditWidget::onAddActionsLabelLinkClicked(const QString& p_linkUrl) {
  QListWidgetItem* current = m_triggers->currentItem();
  if (p_linkUrl == QLatin1String("add-empty-actions") && current &&
      current->checkState() != Qt::Checked)
    current->setCheckState(Qt::Checked);
}

void ZuPDFAcroFormFieldActionsEditWidget::onActionsEditWidgetDelayedChangesMade() {
  if (m_tree->hasChanges())
    m_ok->setEnabled(true);
}

void ZuPDFAcroFormFieldActionsEditWidget::onOKButtonClicked() {
  // Clearing the current item stores the pending edit of the trigger shown.
  m_triggers->setCurrentItem(nullptr);
  // Set before sDone, because editActions() reads the flag as soon as the dialog's loop ends.
  m_canceled = false;
  emit sDone();
}

// Both buttons emit sDone and so accept the dialog; m_canceled tells them apart, not the dialog's
// result. The working map is simply dropped with the editor.
void ZuPDFAcroFormFieldActionsEditWidget::onCancelButtonClicked() {
  m_canceled = true;
  emit sDone();
}

// Blocks until the dialog is closed. p_canceled may be null; it is set to true first, so a null
// p_actions counts as cancelled, and turns false only after the result has been copied into
// p_actions.
void ZuPDFAcroFormFieldActionsEditWidget::editActions(QWidget* p_parent,
                                                      FPDF_DOCUMENT p_document,
                                                      int p_pageCount,
                                                      ZuPDFTriggerActions* p_actions,
                                                      bool* p_canceled) {
  if (p_canceled)
    *p_canceled = true;
  if (!p_actions)
    return;
  // Declared before the dialog, so it covers the nested event loop of exec() and is released after
  // the dialog is destroyed.
  ZuPDFLibrary::NestedLoopGuards guards;
  QDialog dialog(p_parent ? p_parent->window() : nullptr);
  dialog.setObjectName(QStringLiteral("formFieldActionsDialog"));
  dialog.setWindowTitle(tr("Edit form field actions"));
  dialog.setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // Child of a dialog on the stack: it stays alive after exec() returns, so its working map can
  // still be read, and goes with the dialog at the end.
  auto* editor =
      new ZuPDFAcroFormFieldActionsEditWidget(&dialog, p_document, p_pageCount, *p_actions);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(editor);
  connect(editor, &ZuPDFAcroFormFieldActionsEditWidget::sDone, &dialog, &QDialog::accept);
  if (driver())
    QTimer::singleShot(0, editor, [editor] { driver()(editor); });
  dialog.exec();
  if (!editor->isCanceled()) {
    ZuPDFAction::copyTriggerActions(p_actions, editor->workingActions());
    if (p_canceled)
      *p_canceled = false;
  }
}
