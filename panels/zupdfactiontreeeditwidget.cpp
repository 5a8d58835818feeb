/*
 * Edits a tree of actions on a copy of its own: setAction() clones the caller's action into
 * |m_root|, and the rows of the tree widget hold plain pointers into that clone. Selecting a row
 * loads its action into the property page of its kind, with |m_loading| set so that filling the
 * fields is not taken for an edit. An edit in a field goes straight into the selected action and
 * then through announceChange(), which gathers changes into one delayed signal. Changes to the
 * tree's shape rebuild all rows from |m_root|. Rows must be cleared before the actions they point
 * to are deleted.
 */
#include "panels/zupdfactiontreeeditwidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/zupdfaction.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocumenthelpers.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "panels/zupdfformfieldselectionwidget.h"
#include "panels/zupdfnarrowform.h"
#include "pdf/doc/fpdf_zu_action.h"
#include "widgets/kit/zustackedwidget.h"
#include "widgets/kit/zuwidgetservices.h"

// A row of the tree holds the action it shows.
Q_DECLARE_METATYPE(ZuPDFAction*)

namespace {

// The row does not own the action stored under this role; the pointer is good only as long as the
// action stays in the tree of |m_root|.
constexpr int ActionRole = Qt::UserRole + 1;
// These numbers are compared with editorKind(), handed to ZuPDFAction::createEmpty(), stored as
// the data of the "New" menu's entries and used as keys of |m_pageOfKind|, so they must agree in
// all four places.
enum Kind {
  Unsupported = 0,
  Goto = 1,
  RemoteGoto = 2,
  Uri = 3,
  Launch = 4,
  Named = 5,
  Reset = 6,
  Submit = 7,
  Js = 8
};
// The page shown with no action selected; the other pages are those of the editor kinds.
constexpr int NoAction = -1;
// The position of a name is its index in the named-action combo box, so both lists must keep the
// same order and length; the empty name belongs to "None".
const char* const kNamedActions[] = {"",         "NextPage", "PrevPage", "FirstPage",
                                     "LastPage", "Print",    "SaveAs"};

// One editor for all widgets of this class, made on first use and empty until
// setJavaScriptEditor() is called.
ZuPDFActionTreeEditWidget::JavaScriptEditor& javaScriptEditor() {
  static ZuPDFActionTreeEditWidget::JavaScriptEditor s_editor;
  return s_editor;
}

QString lineCountText(const QString& p_script) {
  // Counts line breaks plus one: "a\nb" has one break and gives 2, and a break at the very end
  // counts as opening another line, so "a\n" gives 2 as well. Only the empty script gives 0.
  const int lines = p_script.isEmpty() ? 0 : p_script.count(QLatin1Char('\n')) + 1;
  return QCoreApplication::translate("ZuPDFActionTreeEditWidget", "%n line(s)", nullptr, lines);
}

// Null for a null item, so callers can pass the tree's current item without a check.
ZuPDFAction* actionOf(const QTreeWidgetItem* p_item) {
  return p_item ? p_item->data(0, ActionRole).value<ZuPDFAction*>() : nullptr;
}

QString itemText(const ZuPDFAction* p_action) {
  int type = p_action->pdfActionType();
  // An action that has a source in the document is named by the raw type found there, which takes
  // precedence over the type the action object reports.
  if (FPDF_ACTION source = p_action->source())
    type = FPDFAction_GetRawType(source);
  return ZuPDFActionHelper::actionTypeDescription(type, true, false);
}

// Searches depth first below |p_root|. The root itself has no parent and gives null, as does an
// action that is not in the tree; the move and delete slots rely on this to tell the root apart.
ZuPDFAction* parentOf(ZuPDFAction* p_root, ZuPDFAction* p_action) {
  if (!p_root)
    return nullptr;
  for (int i = 0; i < p_root->nextActionCount(); ++i) {
    if (p_root->nextAction(i) == p_action)
      return p_root;
    if (ZuPDFAction* found = parentOf(p_root->nextAction(i), p_action))
      return found;
  }
  return nullptr;
}

// The field list of a reset or submit action and the choice of the field-selection pages
// are the same thing told two ways.
ZuPDFAcroFormFieldSelection selectionOf(const ZuPDFActionFieldList& p_list) {
  ZuPDFAcroFormFieldSelection selection;
  selection.useSelection = p_list.hasFields();
  selection.exclude = p_list.exclude();
  // Without a field list nothing is added, and the selection then means all fields.
  for (int i = 0; p_list.hasFields() && i < p_list.count(); ++i)
    selection.add(p_list.fieldAt(i), p_list.byNameAt(i));
  return selection;
}

ZuPDFActionFieldList fieldListOf(const ZuPDFAcroFormFieldSelection& p_selection) {
  ZuPDFActionFieldList list;
  list.setHasFields(p_selection.useSelection);
  // The exclude flag is kept only together with a selection: with |useSelection| false and
  // |exclude| true the list gets neither fields nor the flag.
  list.setExclude(p_selection.useSelection && p_selection.exclude);
  // A widget with no entry of its own in |byName| counts as not chosen by name.
  for (int i = 0; p_selection.useSelection && i < p_selection.widgets.size(); ++i)
    list.add(p_selection.widgets[i], p_selection.byName.value(i, false));
  return list;
}

}  // namespace

// To be called before the widgets are built: the constructor enables the edit button by whether an
// editor is there, and nothing updates the button later.
void ZuPDFActionTreeEditWidget::setJavaScriptEditor(const JavaScriptEditor& p_editor) {
  javaScriptEditor() = p_editor;
}

// Builds the fixed parts of the widget. Object names matter here, not only for looking children
// up: connectSlotsByName() joins each on_<name>_<signal> slot to the child of that name, so
// renaming a child cuts its slot off without a compile error.
ZuPDFActionTreeEditWidget::ZuPDFActionTreeEditWidget(QWidget* p_parent, bool p_showCaption)
    : QWidget(p_parent) {
  resize(400, 310);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(tr("Actions to be executed:"), this);
  caption->setObjectName(QStringLiteral("actionTreeLabel"));
  caption->setVisible(p_showCaption);
  caption->setWordWrap(true);
  layout->addWidget(caption);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("actionsTreeWidget"));
  m_tree->setColumnCount(1);
  m_tree->setHeaderHidden(true);
  m_tree->setIndentation(10);
  m_tree->setFixedHeight(150);
  layout->addWidget(m_tree);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // Adds each button to the end of the row, so the order of the calls below is the order on
  // screen.
  auto button = [this, buttons](const QString& p_name, const QString& p_icon, const QString& p_text,
                                const QString& p_tip, bool p_textBeside) {
    auto* result = new QToolButton(this);
    result->setObjectName(p_name);
    result->setIcon(ZuWidgetServices::loadIcon(p_icon));
    result->setText(p_text);
    result->setToolTip(p_tip);
    result->setToolButtonStyle(p_textBeside ? Qt::ToolButtonTextBesideIcon
                                            : Qt::ToolButtonIconOnly);
    buttons->addWidget(result);
    return result;
  };
  m_moveUpButton =
      button(QStringLiteral("moveActionUpButton"), QStringLiteral(":/img/misc/prev.svg"),
             tr("Move up"), tr("Move action up"), false);
  m_moveDownButton =
      button(QStringLiteral("moveActionDownButton"), QStringLiteral(":/img/misc/next.svg"),
             tr("Move down"), tr("Move action down"), false);
  m_newButton = button(QStringLiteral("newActionButton"), QStringLiteral(":/img/misc/new.svg"),
                       tr("New"), tr("Create a new action"), true);
  // Only "New" shows its text: with it the row still fits a side menu at its narrowest.
  m_deleteButton =
      button(QStringLiteral("deleteActionButton"), QStringLiteral(":/img/misc/delete.svg"),
             tr("Delete"), tr("Delete the selected action and all sub actions"), false);
  // The button has no click action of its own: pressing it opens the menu, and the entry picked
  // arrives in on_newActionButton_triggered().
  m_newButton->setPopupMode(QToolButton::InstantPopup);
  m_newMenu = new QMenu(m_newButton);
  // QT_TR_NOOP only marks the texts for translation; tr() in the loop below looks them up.
  // Unsupported is left out because no such action can be created here.
  const QPair<int, const char*> kinds[] = {{Goto, QT_TR_NOOP("Goto")},
                                           {RemoteGoto, QT_TR_NOOP("Goto remote")},
                                           {Uri, QT_TR_NOOP("URI")},
                                           {Launch, QT_TR_NOOP("Launch")},
                                           {Named, QT_TR_NOOP("Named ")},
                                           {Reset, QT_TR_NOOP("Reset form")},
                                           {Submit, QT_TR_NOOP("Submit form")},
                                           {Js, QT_TR_NOOP("Javascript")}};
  for (const auto& kind : kinds)
    m_newMenu->addAction(tr(kind.second))->setData(kind.first);
  m_newButton->setMenu(m_newMenu);
  layout->addLayout(buttons);

  m_propertiesLabel = new QLabel(tr("Properties:"), this);
  m_propertiesLabel->setObjectName(QStringLiteral("actionPropertiesLabel"));
  layout->addWidget(m_propertiesLabel);
  auto* pages = new ZuStackedWidget(this);
  m_pages = pages;
  m_pages->setObjectName(QStringLiteral("actionPropertiesStackedWidget"));
  // Every page is known by the kinds it edits, never by its place in the stack: a page put
  // in or taken out must not shift another kind onto a page that is not its own.
  auto page = [this](const QString& p_name, std::initializer_list<int> p_kinds) {
    auto* widget = new QWidget(m_pages);
    widget->setObjectName(p_name);
    m_pages->addWidget(widget);
    // Several kinds may share a page: Goto and RemoteGoto both lead to the destination page, which
    // shows or hides its file row by kind.
    for (int kind : p_kinds)
      m_pageOfKind.insert(kind, widget);
    return widget;
  };
  page(QStringLiteral("emptyPage"), {NoAction});
  auto labelPage = [&](const QString& p_name, const QString& p_text, int p_kind) {
    auto* widget = page(p_name, {p_kind});
    auto* box = new QVBoxLayout(widget);
    auto* label = new QLabel(p_text, widget);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMinimumHeight(50);
    box->addWidget(label);
  };
  labelPage(QStringLiteral("unsupportedPage"), tr("This action type is not supported for editing."),
            Unsupported);
  auto linePage = [&](const QString& p_name, const QString& p_label, const QString& p_edit,
                      int p_max, int p_kind) {
    auto* widget = page(p_name, {p_kind});
    auto* edit = new QLineEdit(widget);
    edit->setObjectName(p_edit);
    edit->setMaxLength(p_max);
    ZuPDFNarrowForm::create(widget)->addRow(new QLabel(p_label, widget), edit);
    return edit;
  };
  m_uriLineEdit = linePage(QStringLiteral("uriActionPage"), tr("URL:"),
                           QStringLiteral("uriLineEdit"), 2083, Uri);
  m_fileLineEdit = linePage(QStringLiteral("launchPage"), tr("File:"),
                            QStringLiteral("fileLineEdit"), 2048, Launch);
  auto* dest = page(QStringLiteral("destEditPage"), {Goto, RemoteGoto});
  QFormLayout* destForm = ZuPDFNarrowForm::create(dest);
  m_remoteFileLabel = new QLabel(tr("File:"), dest);
  m_remoteFileLineEdit = new QLineEdit(dest);
  m_remoteFileLineEdit->setObjectName(QStringLiteral("remoteFileLineEdit"));
  destForm->addRow(m_remoteFileLabel, m_remoteFileLineEdit);
  m_destTypeComboBox = new QComboBox(dest);
  m_destTypeComboBox->setObjectName(QStringLiteral("destTypeComboBox"));
  // The index of an entry is the destination kind itself: it goes unchanged into
  // setDestinationKind() and comes back from destinationKind(), so the order must not change.
  m_destTypeComboBox->addItems({tr("None"), tr("Page destination"), tr("Named page destination")});
  ZuPDFNarrowForm::letShrink(m_destTypeComboBox);
  destForm->addRow(new QLabel(tr("Dest. type:"), dest), m_destTypeComboBox);
  m_destEditWidget = new ZuPDFDestinationEditWidget(dest);
  m_destEditWidget->setObjectName(QStringLiteral("destEditWidget"));
  destForm->addRow(m_destEditWidget);
  auto* named = page(QStringLiteral("namedActionPage"), {Named});
  m_namedActionComboBox = new QComboBox(named);
  m_namedActionComboBox->setObjectName(QStringLiteral("namedActionComboBox"));
  // Same order as |kNamedActions|: the slot turns the index into a name by position.
  m_namedActionComboBox->addItems({tr("None"), tr("Go to next page"), tr("Go to previous page"),
                                   tr("Go to first page"), tr("Go to last page"),
                                   tr("Print document"), tr("Save document as")});
  ZuPDFNarrowForm::letShrink(m_namedActionComboBox);
  ZuPDFNarrowForm::create(named)->addRow(new QLabel(tr("Named action:"), named),
                                         m_namedActionComboBox);
  // The reset and submit pages get their field choice with the document (setAction).
  m_resetPage = page(QStringLiteral("formResetPage"), {Reset});
  auto* resetBox = new QVBoxLayout(m_resetPage);
  resetBox->setContentsMargins(0, 0, 0, 0);
  m_submitPage = page(QStringLiteral("formSubmitPage"), {Submit});
  auto* submitBox = new QVBoxLayout(m_submitPage);
  submitBox->setContentsMargins(0, 0, 0, 0);
  auto* submitForm = ZuPDFNarrowForm::create();
  m_submitUrlLineEdit = new QLineEdit(m_submitPage);
  m_submitUrlLineEdit->setObjectName(QStringLiteral("formSubmitUrlFileLineEdit"));
  m_submitUrlLineEdit->setMaxLength(2083);
  submitForm->addRow(new QLabel(tr("URL:"), m_submitPage), m_submitUrlLineEdit);
  m_submitFormatComboBox = new QComboBox(m_submitPage);
  m_submitFormatComboBox->setObjectName(QStringLiteral("formSubmitFormatComboBox"));
  const QIcon warning = ZuWidgetServices::loadIcon(QStringLiteral(":/img/messagebox/warning.svg"));
  // The index is passed as the submit format in both directions, so the four entries must keep
  // their places; index 0 is the one the tool tip calls supported.
  m_submitFormatComboBox->addItem(
      ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/checkbox_tick.svg")),
      tr("FDF (Forms data format)"));
  m_submitFormatComboBox->addItem(warning, tr("Not supported format (HTML)"));
  m_submitFormatComboBox->addItem(warning, tr("Not supported format (XFDF)"));
  m_submitFormatComboBox->addItem(warning, tr("Not supported format (PDF)"));
  ZuPDFNarrowForm::letShrink(m_submitFormatComboBox);
  submitForm->addRow(new QLabel(tr("Format:"), m_submitPage), m_submitFormatComboBox);
  auto* nonEditable = new QHBoxLayout;
  const QString nonEditableTip =
      tr("This action has features which are not editable and will get lost when changing this "
         "action.");
  m_submitNonEditableIcon = new QLabel(m_submitPage);
  m_submitNonEditableIcon->setObjectName(QStringLiteral("formSubmitNonEditableIconLabel"));
  m_submitNonEditableIcon->setPixmap(warning.pixmap(16, 16));
  m_submitNonEditableIcon->setToolTip(nonEditableTip);
  m_submitNonEditableLabel = new QLabel(tr("Action has non editable features"), m_submitPage);
  m_submitNonEditableLabel->setObjectName(QStringLiteral("formSubmitNonEditableLabel"));
  m_submitNonEditableLabel->setToolTip(nonEditableTip);
  m_submitNonEditableLabel->setWordWrap(true);
  nonEditable->addWidget(m_submitNonEditableIcon);
  nonEditable->addWidget(m_submitNonEditableLabel, 1);
  submitForm->addRow(nonEditable);
  submitBox->addLayout(submitForm);
  auto* js = page(QStringLiteral("javaScriptPage"), {Js});
  m_javaScriptLineEdit = new QLineEdit(js);
  m_javaScriptLineEdit->setObjectName(QStringLiteral("javaScriptLineEdit"));
  m_javaScriptLineEdit->setReadOnly(true);
  m_javaScriptEditButton = new QToolButton(js);
  m_javaScriptEditButton->setObjectName(QStringLiteral("javaScriptEditButton"));
  m_javaScriptEditButton->setText(QStringLiteral("..."));
  m_javaScriptEditButton->setMaximumWidth(30);
  m_javaScriptEditButton->setToolTip(tr("Edit the JavaScript code"));
  // Without an editor the script can be seen only as a line count, so there is nothing for the
  // button to open.
  m_javaScriptEditButton->setEnabled(bool(javaScriptEditor()));
  auto* jsRow = new QHBoxLayout;
  jsRow->addWidget(m_javaScriptLineEdit);
  jsRow->addWidget(m_javaScriptEditButton);
  ZuPDFNarrowForm::create(js)->addRow(new QLabel(tr("Javascript:"), js), jsRow);
  // Only the page shown counts for the height.
  pages->setSizeToCurrent(false, true);
  layout->addWidget(m_pages);
  layout->addStretch(1);

  // Before the field choices exist, whose own objects have names of their own.
  QMetaObject::connectSlotsByName(this);
  // Joined by hand, as this slot's name does not have the form connectSlotsByName() looks for.
  connect(m_destEditWidget, &ZuPDFDestinationEditWidget::sDelayedChangesMade, this,
          &ZuPDFActionTreeEditWidget::onDestEditWidgetDelayedChangesMade);
  showPageOf(NoAction);
  updateButtons();
}

// The pending timer goes first so that no signal follows, then the rows, and last the actions the
// rows point to.
ZuPDFActionTreeEditWidget::~ZuPDFActionTreeEditWidget() {
  discardPendingChanges();
  m_tree->clear();
  delete m_root;
}

// Marks the change at once but signals it later: each call replaces the waiting timer with a new
// one of 0 ms, so three edits made before control returns to the event loop give one
// sDelayedChangesMade. Calls made while a selection is being loaded are ignored.
void ZuPDFActionTreeEditWidget::announceChange() {
  if (m_loading)
    return;
  m_changes = true;
  if (m_pending) {
    m_pending->stop();
    m_pending->deleteLater();
  }
  m_pending = new QTimer(this);
  m_pending->setSingleShot(true);
  m_pending->setTimerType(Qt::PreciseTimer);
  connect(m_pending, &QTimer::timeout, this, [this]() {
    m_pending->deleteLater();
    // Cleared before the signal goes out, so a receiver that causes another change starts a fresh
    // timer and does not touch the one that has just fired. |m_changes| stays set until
    // discardPendingChanges().
    m_pending = nullptr;
    emit sDelayedChangesMade();
  });
  m_pending->start(0);
}

// Drops both the waiting signal and the mark that something changed; the edits themselves stay in
// the actions.
void ZuPDFActionTreeEditWidget::discardPendingChanges() {
  if (m_pending) {
    m_pending->stop();
    m_pending->deleteLater();
    m_pending = nullptr;
  }
  m_changes = false;
}

// Makes a row for the action and, by recursion, one for each action below it in the same order. A
// null |p_parent| makes a top-level row, used for the root.
QTreeWidgetItem* ZuPDFActionTreeEditWidget::makeItem(ZuPDFAction* p_action,
                                                     QTreeWidgetItem* p_parent) {
  auto* item = p_parent ? new QTreeWidgetItem(p_parent) : new QTreeWidgetItem(m_tree);
  item->setText(0, itemText(p_action));
  item->setData(0, ActionRole, QVariant::fromValue(p_action));
  for (int i = 0; i < p_action->nextActionCount(); ++i)
    makeItem(p_action->nextAction(i), item);
  return item;
}

// Throws away all rows and makes them again from |m_root|, then selects the row of |p_current| by
// comparing pointers. Null matches no row, since every row holds an action. Any item pointer taken
// before the call is dangling after it.
void ZuPDFActionTreeEditWidget::rebuildTree(ZuPDFAction* p_current) {
  m_tree->clear();
  if (m_root)
    makeItem(m_root, nullptr);
  m_tree->expandAll();
  QTreeWidgetItemIterator it(m_tree);
  for (; *it; ++it)
    if (actionOf(*it) == p_current) {
      // The current item changes from none to this one, which fires the slot that loads the
      // action's properties.
      m_tree->setCurrentItem(*it);
      break;
    }
  updateButtons();
}

// Takes a copy, so edits never reach the caller's action. The old tree is deleted before the clone
// is made, so |p_action| must not be part of the tree held here. Without a document or an action
// the tree stays empty. Loading is announced like an edit; a caller that does not want the signal
// calls discardPendingChanges() afterwards.
void ZuPDFActionTreeEditWidget::setAction(FPDF_DOCUMENT p_document,
                                          int p_pageCount,
                                          const ZuPDFAction* p_action) {
  m_tree->clear();
  delete m_root;
  m_root = nullptr;
  m_document = p_document;
  m_pageCount = p_pageCount;
  // After the document and page count are set, as the field choices are built from these two
  // members, and before any row is selected that would fill them.
  rebuildFieldSelections();
  if (p_document && p_action)
    m_root = ZuPDFAction::clone(p_action);
  rebuildTree(nullptr);
  announceChange();
}

// Leaves the widget without document and action. The field choices are removed too, since they
// belong to the document that is let go.
void ZuPDFActionTreeEditWidget::clearAction() {
  m_document = nullptr;
  m_pageCount = 0;
  rebuildFieldSelections();
  m_tree->clear();
  delete m_root;
  m_root = nullptr;
  updateButtons();
  announceChange();
}

// The field choices are built for one document and page count, so they are deleted and made anew
// whenever these change. Without a document or pages both pointers stay null, which is why their
// users test them first.
void ZuPDFActionTreeEditWidget::rebuildFieldSelections() {
  delete m_resetFields;
  delete m_submitFields;
  m_resetFields = m_submitFields = nullptr;
  if (!m_document || m_pageCount <= 0)
    return;
  m_resetFields = new ZuPDFAcroFormFieldSelectionWidget(
      m_resetPage, m_document, m_pageCount, tr("Reset all fields"), tr("Reset selected fields"),
      tr("Reset all but selected fields"), true, true, true, QString());
  m_resetFields->setObjectName(QStringLiteral("formResetFieldSelection"));
  m_resetPage->layout()->addWidget(m_resetFields);
  // Connected by hand on each rebuild: connectSlotsByName() ran once in the constructor, before
  // these widgets existed.
  connect(m_resetFields, &ZuPDFAcroFormFieldSelectionWidget::sChanged, this,
          &ZuPDFActionTreeEditWidget::onFormResetPageFieldSelectWidgetChanged);
  m_submitFields = new ZuPDFAcroFormFieldSelectionWidget(
      m_submitPage, m_document, m_pageCount, tr("Submit all fields"), tr("Submit selected fields"),
      tr("Submit all but selected fields"), true, true, true, QString());
  m_submitFields->setObjectName(QStringLiteral("formSubmitFieldSelection"));
  // Goes to the end of the page's layout, below the URL and format rows the constructor put there.
  m_submitPage->layout()->addWidget(m_submitFields);
  connect(m_submitFields, &ZuPDFAcroFormFieldSelectionWidget::sChanged, this,
          &ZuPDFActionTreeEditWidget::onFormSubmitPageFieldSelectWidgetChanged);
}

// Limits only what can be added: the menu hides the other entries and addAction() refuses their
// kinds, while actions of other kinds already in the tree can still be selected and edited.
void ZuPDFActionTreeEditWidget::setJavaScriptOnly(bool p_only) {
  m_javaScriptOnly = p_only;
  for (QAction* entry : m_newMenu->actions())
    entry->setVisible(!p_only || entry->data().toInt() == Js);
}

QWidget* ZuPDFActionTreeEditWidget::pageOfKind(int p_editorKind) const {
  // A kind without a page of its own gets the page for unsupported actions, so a new editor kind
  // shows a message and not a wrong form.
  return m_pageOfKind.value(p_editorKind, m_pageOfKind.value(Unsupported));
}

void ZuPDFActionTreeEditWidget::showPageOf(int p_editorKind) {
  m_pages->setCurrentWidget(pageOfKind(p_editorKind));
}

ZuPDFAction* ZuPDFActionTreeEditWidget::currentAction() const {
  return actionOf(m_tree->currentItem());
}

// The root can be deleted but not moved, as it has no siblings. Of three siblings the middle one
// has index 1 and may go up (1 > 0) and down (1 < 2); the last has index 2 and may only go up.
void ZuPDFActionTreeEditWidget::updateButtons() {
  QTreeWidgetItem* current = m_tree->currentItem();
  m_deleteButton->setEnabled(current != nullptr);
  QTreeWidgetItem* parent = current ? current->parent() : nullptr;
  const int index = parent ? parent->indexOfChild(current) : -1;
  m_moveUpButton->setEnabled(parent && index > 0);
  m_moveDownButton->setEnabled(parent && index < parent->childCount() - 1);
  m_propertiesLabel->setVisible(current != nullptr);
}

// Puts the new action below the selected one, below the root when nothing is selected, or makes it
// the root of an empty tree. There is never a second top-level action, so an existing root is not
// replaced here.
void ZuPDFActionTreeEditWidget::addAction(int p_editorKind) {
  if (m_javaScriptOnly && p_editorKind != Js)
    return;
  ZuPDFAction* created = ZuPDFAction::createEmpty(p_editorKind);
  if (!created)
    return;
  if (ZuPDFAction* current = currentAction())
    current->addNextAction(created);
  else if (m_root)
    m_root->addNextAction(created);
  else
    m_root = created;
  // Selects the new action by its pointer, which opens its property page at once.
  rebuildTree(created);
  announceChange();
}

void ZuPDFActionTreeEditWidget::on_newActionButton_triggered(QAction* p_action) {
  // A missing entry, or one without a number as its data, gives 0, which is below every kind that
  // can be created.
  const int kind = p_action ? p_action->data().toInt() : 0;
  if (kind > 0)
    addAction(kind);
}

// Removes the selected action with everything below it. The root needs a branch of its own, as no
// parent holds it; after removing another action its parent becomes the selected one, so deleting
// can go on up the branch.
void ZuPDFActionTreeEditWidget::on_deleteActionButton_clicked() {
  ZuPDFAction* current = currentAction();
  if (!current)
    return;
  if (current == m_root) {
    m_tree->clear();
    delete m_root;
    m_root = nullptr;
    rebuildTree(nullptr);
  } else if (ZuPDFAction* parent = parentOf(m_root, current)) {
    // Rows first, so that none is left holding the pointer of the action taken out.
    m_tree->clear();
    parent->removeNextAction(current);
    rebuildTree(parent);
  }
  announceChange();
}

// Works among the children of one parent only; an action does not change its level. For the root
// or an empty selection parentOf() gives null, and a refused move neither rebuilds nor announces
// anything.
void ZuPDFActionTreeEditWidget::on_moveActionUpButton_clicked() {
  ZuPDFAction* current = currentAction();
  if (ZuPDFAction* parent = parentOf(m_root, current))
    if (parent->moveNextActionUp(current)) {
      rebuildTree(current);
      announceChange();
    }
}

void ZuPDFActionTreeEditWidget::on_moveActionDownButton_clicked() {
  ZuPDFAction* current = currentAction();
  if (ZuPDFAction* parent = parentOf(m_root, current))
    if (parent->moveNextActionDown(current)) {
      // The rows are remade in the new order and the moved action is selected again, so the button
      // can be pressed repeatedly.
      rebuildTree(current);
      announceChange();
    }
}

void ZuPDFActionTreeEditWidget::on_actionsTreeWidget_currentItemChanged(QTreeWidgetItem*,
                                                                        QTreeWidgetItem*) {
  // The setters below fire the same textChanged and currentIndexChanged signals as a user's edit,
  // and this flag makes their slots return early. It is reset only at the end, so each case has to
  // leave the switch by break, never by return.
  m_loading = true;
  updateButtons();
  ZuPDFAction* action = currentAction();
  // With no action the kind is -1, the value of NoAction.
  const int kind = action ? action->editorKind() : -1;
  switch (kind) {
    case -1:
      showPageOf(NoAction);
      break;
    case Uri:
      showPageOf(Uri);
      m_uriLineEdit->setText(static_cast<ZuPDFUriAction*>(action)->uri());
      break;
    case Launch:
      showPageOf(Launch);
      m_fileLineEdit->setText(static_cast<ZuPDFLaunchAction*>(action)->filePath());
      break;
    case Named: {
      showPageOf(Named);
      const QString name = static_cast<ZuPDFNamedAction*>(action)->name();
      // A name not in the list shows as "None", yet the action keeps it, because loading writes
      // nothing back. "LastPage" gives entry 4.
      int entry = 0;
      for (int i = 1; i < 7; ++i)
        if (name == QLatin1String(kNamedActions[i]))
          entry = i;
      m_namedActionComboBox->setCurrentIndex(entry);
      break;
    }
    case Js: {
      showPageOf(Js);
      // The field shows the number of lines, not the code; the code is seen only in the editor.
      m_javaScriptLineEdit->setText(
          lineCountText(static_cast<ZuPDFJavaScriptAction*>(action)->script()));
      break;
    }
    case Goto:
    case RemoteGoto: {
      showPageOf(kind);
      // Also used for remote actions, which hold their destination the same way and add a file
      // path.
      auto* go = static_cast<ZuPDFGotoAction*>(action);
      const bool remote = kind == RemoteGoto;
      const int type = go->destinationKind();
      QString name;
      ZuPDFDestination destination;
      if (type == ZuPDFGotoAction::NamedDestination) {
        name = go->namedDestination();
        // A local name is looked up in the document so the editor can show where it leads. A
        // remote name belongs to another file and stays unresolved.
        if (!remote)
          destination = ZuPDFDestinationHelper::resolveNamedDestination(m_document, name);
      } else if (type == ZuPDFGotoAction::ExplicitDestination) {
        destination = go->destination();
      }
      // The destination editor reports changes with a delay, when |m_loading| is already false
      // again, so the flag alone would not stop it. It is therefore silenced while it is filled,
      // and whatever is still waiting is dropped.
      m_destEditWidget->setChangesSilenced(true);
      m_destEditWidget->setDocument(remote ? nullptr : m_document);
      m_destEditWidget->setLinkType(type);
      m_destEditWidget->setNamedDestination(name);
      m_destEditWidget->setDestination(destination);
      m_destEditWidget->setChangesSilenced(false);
      m_destEditWidget->discardPendingChanges();
      m_remoteFileLabel->setVisible(remote);
      m_remoteFileLineEdit->setVisible(remote);
      m_remoteFileLineEdit->setText(remote ? static_cast<ZuPDFRemoteGotoAction*>(action)->filePath()
                                           : QString());
      // The slot of this combo box returns early while loading, which is why setLinkType() was
      // called directly above.
      m_destTypeComboBox->setCurrentIndex(type);
      break;
    }
    case Reset:
      showPageOf(Reset);
      if (m_resetFields)
        m_resetFields->setSelection(
            selectionOf(static_cast<ZuPDFFormResetAction*>(action)->fields()));
      break;
    case Submit: {
      showPageOf(Submit);
      auto* submit = static_cast<ZuPDFFormSubmitAction*>(action);
      m_submitUrlLineEdit->setText(submit->url());
      m_submitFormatComboBox->setCurrentIndex(submit->submitFormat());
      // Called directly because setting an index that is already current fires no signal; the tool
      // tip is then still brought up to date, while |m_loading| keeps the format from being
      // written back.
      on_formSubmitFormatComboBox_currentIndexChanged(submit->submitFormat());
      m_submitNonEditableIcon->setVisible(submit->hasOtherFlags());
      m_submitNonEditableLabel->setVisible(submit->hasOtherFlags());
      if (m_submitFields)
        m_submitFields->setSelection(selectionOf(submit->fields()));
      break;
    }
    default:
      showPageOf(Unsupported);
      break;
  }
  // From here on the fields' signals count as edits again.
  m_loading = false;
}

void ZuPDFActionTreeEditWidget::on_uriLineEdit_textChanged(const QString& p_text) {
  ZuPDFAction* action = currentAction();
  // The field exists whatever is selected, so the kind is checked before the cast: an action of
  // another kind must never be treated as a URI action. The other edit slots keep the same guard.
  if (m_loading || !action || action->editorKind() != Uri)
    return;
  static_cast<ZuPDFUriAction*>(action)->setUri(p_text);
  announceChange();
}

void ZuPDFActionTreeEditWidget::on_fileLineEdit_textChanged(const QString& p_text) {
  ZuPDFAction* action = currentAction();
  if (m_loading || !action || action->editorKind() != Launch)
    return;
  static_cast<ZuPDFLaunchAction*>(action)->setFilePath(p_text);
  announceChange();
}

void ZuPDFActionTreeEditWidget::on_remoteFileLineEdit_textChanged(const QString& p_text) {
  ZuPDFAction* action = currentAction();
  // Narrower than the guards of the destination slots: a plain Goto shares this page but has no
  // file path to set.
  if (m_loading || !action || action->editorKind() != RemoteGoto)
    return;
  static_cast<ZuPDFRemoteGotoAction*>(action)->setFilePath(p_text);
  announceChange();
}

void ZuPDFActionTreeEditWidget::on_destTypeComboBox_currentIndexChanged(int p_index) {
  ZuPDFAction* action = currentAction();
  if (m_loading || !action || (action->editorKind() != Goto && action->editorKind() != RemoteGoto))
    return;
  // Works for both goto kinds. The action gets the new kind first, then the destination editor
  // switches its fields to match.
  static_cast<ZuPDFGotoAction*>(action)->setDestinationKind(p_index);
  m_destEditWidget->setLinkType(p_index);
  announceChange();
}

void ZuPDFActionTreeEditWidget::onDestEditWidgetDelayedChangesMade() {
  ZuPDFAction* action = currentAction();
  if (m_loading || !action || (action->editorKind() != Goto && action->editorKind() != RemoteGoto))
    return;
  auto* go = static_cast<ZuPDFGotoAction*>(action);
  // Stores only the part that fits the action's kind: an explicit destination or a name. With kind
  // "None" neither is written.
  if (go->destinationKind() == ZuPDFGotoAction::ExplicitDestination)
    go->setDestination(m_destEditWidget->destination());
  else if (go->destinationKind() == ZuPDFGotoAction::NamedDestination)
    go->setNamedDestination(m_destEditWidget->namedDestination());
  announceChange();
}

void ZuPDFActionTreeEditWidget::on_namedActionComboBox_currentIndexChanged(int p_index) {
  ZuPDFAction* action = currentAction();
  // The index goes straight into |kNamedActions|, which has entries 0 to 6; a combo box without a
  // current entry reports -1.
  if (m_loading || !action || action->editorKind() != Named || p_index < 0 || p_index > 6)
    return;
  static_cast<ZuPDFNamedAction*>(action)->setName(QString::fromLatin1(kNamedActions[p_index]));
  announceChange();
}

void ZuPDFActionTreeEditWidget::on_javaScriptEditButton_clicked() {
  ZuPDFAction* action = currentAction();
  if (!action || action->editorKind() != Js || !javaScriptEditor())
    return;
  auto* script = static_cast<ZuPDFJavaScriptAction*>(action);
  QString code = script->script();
  // Starts as true, so an editor that returns without setting it leaves the script as it was.
  bool cancelled = true;
  javaScriptEditor()(window(), code, cancelled);
  // The editor may let events run while it is open, so the selection can be another one
  // afterwards; the code is stored only if the same action is still selected.
  if (cancelled || currentAction() != action)
    return;
  script->setScript(code);
  m_javaScriptLineEdit->setText(lineCountText(code));
  announceChange();
}

void ZuPDFActionTreeEditWidget::on_formSubmitUrlFileLineEdit_textChanged(const QString& p_text) {
  ZuPDFAction* action = currentAction();
  // As with the URI field, loading or an action of another kind leaves the stored URL alone.
  if (m_loading || !action || action->editorKind() != Submit)
    return;
  static_cast<ZuPDFFormSubmitAction*>(action)->setUrl(p_text);
  announceChange();
}

void ZuPDFActionTreeEditWidget::on_formSubmitFormatComboBox_currentIndexChanged(int p_index) {
  // Set before the guard, because the loading code calls this slot just for the tool tip. A format
  // marked as not supported is still stored: index 2 gets the warning text and goes into the
  // action as 2.
  m_submitFormatComboBox->setToolTip(
      p_index == 0 ? tr("Export format is supported")
                   : tr("Export format is NOT supported\nbut can be selected."));
  ZuPDFAction* action = currentAction();
  if (m_loading || !action || action->editorKind() != Submit || p_index < 0)
    return;
  static_cast<ZuPDFFormSubmitAction*>(action)->setSubmitFormat(p_index);
  announceChange();
}

void ZuPDFActionTreeEditWidget::onFormResetPageFieldSelectWidgetChanged() {
  ZuPDFAction* action = currentAction();
  if (m_loading || !action || action->editorKind() != Reset || !m_resetFields)
    return;
  // Replaces the action's whole field list with the present choice; choosing all fields gives a
  // list without fields.
  static_cast<ZuPDFFormResetAction*>(action)->setFields(fieldListOf(m_resetFields->selection()));
  announceChange();
}

void ZuPDFActionTreeEditWidget::onFormSubmitPageFieldSelectWidgetChanged() {
  ZuPDFAction* action = currentAction();
  // The field choice is null without a document, so it is tested along with the action's kind.
  if (m_loading || !action || action->editorKind() != Submit || !m_submitFields)
    return;
  static_cast<ZuPDFFormSubmitAction*>(action)->setFields(fieldListOf(m_submitFields->selection()));
  announceChange();
}
