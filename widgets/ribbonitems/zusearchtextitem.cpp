/*
 * Builds the search box of the ribbon: a text field with its reset button in the upper row, and
 * previous, next and an options menu in the lower one. The constructor does all the wiring, and
 * searching itself happens in commands that run through the command manager. Return in the field
 * runs the same command as the next button. The four options live in the application settings:
 * they are read once when the menu is built, and each toggle writes its value straight back. The
 * typed text is not passed along with the command; the accessors let other code read, clear or
 * focus the field.
 */
#include "widgets/ribbonitems/zusearchtextitem.h"

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "services/zusettings.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumenu.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Creates the command action for one search id and gives it a shortcut, help text and quick-pin
// entry. Returns null when there is no manager, so the constructor tests the result before using
// it for the text field.
ZuCommandAction* searchAction(ZuCommandManager* p_rootManager,
                              int p_id,
                              const QString& p_iconPath,
                              const QString& p_text,
                              const QKeySequence& p_shortcut,
                              const QString& p_whatsThis,
                              const QString& p_pinName) {
  if (!p_rootManager)
    return nullptr;
  ZuCommandAction* action = p_rootManager->createCommandAction(
      p_id, ZuWidgetServices::loadIcon(p_iconPath), p_text, false, 0);
  ZuRibbonItemSupport::setApplicationShortcut(action, p_shortcut);
  action->setWhatsThis(p_whatsThis);
  action->setRichToolTip(QString());
  action->setQuickPinInfo(
      true, QCoreApplication::translate("ZuSearchTextCustomRibbonToolButton", "Start -> Search"),
      p_pinName);
  return action;
}
}  // namespace

ZuSearchTextCustomRibbonToolButton::ZuSearchTextCustomRibbonToolButton(
    QWidget* p_parent,
    ZuCommandManager* p_rootManager)
    : QWidget(p_parent), ZuRibbonItem(ZuRibbonSize::Medium), m_rootManager(p_rootManager) {
  setFixedHeight(78);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row1 = new QHBoxLayout;
  row1->setContentsMargins(0, 0, 0, 0);
  row1->setSpacing(0);
  auto* row2 = new QHBoxLayout;
  row2->setContentsMargins(0, 0, 0, 0);
  row2->setSpacing(0);

  m_searchLineEdit = new QLineEdit(this);
  // The field has no button that could carry the Find shortcut, so its action is made here and
  // hung under the line edit. It is destroyed together with the field.
  if (ZuCommandAction* action = searchAction(
          p_rootManager, ZuCommandIds::searchText(0), QStringLiteral(":img/menu/search_start.svg"),
          tr("Search"), QKeySequence(QKeySequence::Find),
          tr("Enter text to search for in the document."), QString()))
    action->setParent(m_searchLineEdit);
  row1->addWidget(m_searchLineEdit);
  row1->addWidget(ZuRibbonItemSupport::makeActionButton(
      this, searchAction(p_rootManager, ZuCommandIds::searchText(3),
                         QStringLiteral(":img/menu/search_reset.svg"), tr("Reset"), QKeySequence(),
                         tr("Clear the search text."), tr("Reset search"))));
  row2->addWidget(ZuRibbonItemSupport::makeActionButton(
      this, searchAction(p_rootManager, ZuCommandIds::searchText(2),
                         QStringLiteral(":img/menu/search_prev.svg"), tr("Search previous"),
                         QKeySequence(QKeySequence::FindPrevious),
                         tr("Find previous text location."), QString())));
  row2->addWidget(ZuRibbonItemSupport::makeActionButton(
      this, searchAction(p_rootManager, ZuCommandIds::searchText(1),
                         QStringLiteral(":img/menu/search_next.svg"), tr("Search next"),
                         QKeySequence(QKeySequence::FindNext), tr("Find next text location."),
                         QString())));

  auto* options = new QToolButton(this);
  options->setAutoRaise(true);
  options->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  options->setPopupMode(QToolButton::InstantPopup);
  options->setText(tr("Options"));
  options->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/mainmenu/settings.svg")));
  options->setIconSize(QSize(24, 24));
  options->setFixedHeight(28);
  options->setToolTip(tr("Search options"));
  options->setWhatsThis(tr("Setup options regarding the text search."));
  ZuKitUtils::setWidgetToolTip(options);
  auto* menu = new ZuMenu(options);
  ZuSettings& settings = ZuKitUtils::settings();
  // Ties one settings key to its menu text and its slot. The key here and the key written in the
  // slot have to be the same string, or a toggled option would not be found again the next time
  // the menu is built.
  struct Option {
    const char* key;
    QString text;
    void (ZuSearchTextCustomRibbonToolButton::*slot)(bool);
  };
  const Option rows[] = {
      {"search/match_whole_words", tr("Match whole words only"),
       &ZuSearchTextCustomRibbonToolButton::onOptionMatchWholeWordsToggled},
      {"search/match_case", tr("Match case"),
       &ZuSearchTextCustomRibbonToolButton::onOptionMatchCaseToggled},
      {"search/search_doc_text", tr("Search in document text"),
       &ZuSearchTextCustomRibbonToolButton::onOptionSearchDocTextToggled},
      {"search/search_annot_text", tr("Search in comments"),
       &ZuSearchTextCustomRibbonToolButton::onOptionSearchAnnotTextToggled},
  };
  for (const Option& option : rows) {
    QAction* action = menu->addAction(option.text);
    action->setCheckable(true);
    // Checked before the connect below, so restoring a stored value does not fire the slot and
    // write the setting again. A key that was never stored gives an invalid value, which reads as
    // false, and the option starts unchecked.
    action->setChecked(settings.value(QLatin1String(option.key)).toBool());
    connect(action, &QAction::toggled, this, option.slot);
  }
  // A tool button does not take ownership of its menu; the menu lives as long as the button
  // because the button was given as its parent.
  options->setMenu(menu);
  row2->addWidget(options);
  // Both rows were created without a parent and belong to nobody until they are added here. Their
  // widgets are already children of this item.
  column->addLayout(row1);
  column->addLayout(row2);
  connect(m_searchLineEdit, &QLineEdit::returnPressed, this,
          &ZuSearchTextCustomRibbonToolButton::onSearchTextLineEditReturnPressed);
}

// The focus goes back to the field so that a new text can be typed at once.
void ZuSearchTextCustomRibbonToolButton::clearSearchText() {
  m_searchLineEdit->clear();
  m_searchLineEdit->setFocus();
}

// Does nothing when the field already has the focus, which keeps the cursor and selection of
// someone who is typing. Otherwise the old text is selected, so the next key replaces it.
void ZuSearchTextCustomRibbonToolButton::focusSearchText() {
  if (m_searchLineEdit->hasFocus())
    return;
  m_searchLineEdit->setFocus();
  m_searchLineEdit->selectAll();
}

QString ZuSearchTextCustomRibbonToolButton::searchText() const {
  return m_searchLineEdit ? m_searchLineEdit->text() : QString();
}

void ZuSearchTextCustomRibbonToolButton::onOptionMatchWholeWordsToggled(bool p_checked) {
  ZuKitUtils::settings().setValue(QStringLiteral("search/match_whole_words"), p_checked);
}

void ZuSearchTextCustomRibbonToolButton::onOptionMatchCaseToggled(bool p_checked) {
  ZuKitUtils::settings().setValue(QStringLiteral("search/match_case"), p_checked);
}

void ZuSearchTextCustomRibbonToolButton::onOptionSearchDocTextToggled(bool p_checked) {
  ZuKitUtils::settings().setValue(QStringLiteral("search/search_doc_text"), p_checked);
}

void ZuSearchTextCustomRibbonToolButton::onOptionSearchAnnotTextToggled(bool p_checked) {
  ZuKitUtils::settings().setValue(QStringLiteral("search/search_annot_text"), p_checked);
}

// Uses id 1, the same as the next button, so repeated Return presses repeat that command. Without
// a manager the key has no effect.
void ZuSearchTextCustomRibbonToolButton::onSearchTextLineEditReturnPressed() {
  if (m_rootManager)
    m_rootManager->executeCommand(ZuCommandIds::searchText(1));
}
