/*
 * Runs the settings dialog on a private copy of the application's settings. The controls are
 * filled from that copy, and a timer writes them back into it twice a second and compares the
 * result with the application's store and with the defaults, which decides whether the apply and
 * restore buttons are enabled. The store itself is written only by apply(). Loading and saving
 * share the binding tables below, so a control and its key are paired in one place. The combo
 * boxes and language buttons must exist before the first load, which selects among them.
 */
#include "shell/zusettingswidget.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "services/zuguiutils.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "ui_zusettingswidget.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// The path and the recursive flag are kept as item data, so saving never has to parse the
// displayed text.
constexpr int FontDirPathRole = Qt::UserRole + 1;
constexpr int FontDirRecursiveRole = Qt::UserRole + 2;

// Sets data and text together so that they can't drift apart: a recursive folder shows as "*
// /a/fonts", another one with two spaces in place of the star.
void setFontDirItem(QListWidgetItem* p_item, const QString& p_path, bool p_recursive) {
  p_item->setData(FontDirPathRole, p_path);
  p_item->setData(FontDirRecursiveRole, p_recursive);
  p_item->setText((p_recursive ? QStringLiteral("* ") : QStringLiteral("  ")) + p_path);
}

// The combo boxes whose current index is the value of a key, in writing order.
struct IndexBinding {
  // A pointer to a member of the form, so the table can be constant and shared; ui->*combo turns
  // it into the widget of one particular dialog.
  QComboBox* Ui::ZuSettingsWidget::*combo;
  const char* key;
};

// Pairs a check box with a key that holds a bool, resolved through the form in the same way as
// IndexBinding.
struct BoolBinding {
  QCheckBox* Ui::ZuSettingsWidget::*box;
  const char* key;
};

// The stored number is the row in the combo box, so reordering the entries of one of these boxes
// changes the meaning of values already saved.
const IndexBinding kSecurityCombos[] = {
    {&Ui::ZuSettingsWidget::secureUriActionComboBox, "security/uri_action"},
    {&Ui::ZuSettingsWidget::secureLaunchActionComboBox, "security/launch_action"},
    {&Ui::ZuSettingsWidget::secureNamedActionComboBox, "security/named_action"},
    {&Ui::ZuSettingsWidget::secureGotoActionComboBox, "security/goto_action"},
    {&Ui::ZuSettingsWidget::secureGotoRemoteActionComboBox, "security/remote_goto_action"},
    {&Ui::ZuSettingsWidget::secureResetFormActionComboBox, "security/reset_form_action"},
    {&Ui::ZuSettingsWidget::secureJavaScriptComboBox, "security/javascript"},
};

// Used by both loadFromSettings() and saveToSettings(): a new row here is enough to load and save
// another box.
const BoolBinding kNotificationBoxes[] = {
    {&Ui::ZuSettingsWidget::notifyUnsupFeaturesCheckBox,
     "msg_overlay/unsupported_feature_reporting/show"},
    {&Ui::ZuSettingsWidget::notifyXFAFormHintCheckBox,
     "msg_overlay/doc_view_msg/xfa_only_visualize/show"},
    {&Ui::ZuSettingsWidget::notifyFormFieldHighlightsHintCheckBox,
     "msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"},
};

// These are handled apart from the notification boxes only to keep the writing order of the keys.
const BoolBinding kSecurityBoxes[] = {
    {&Ui::ZuSettingsWidget::askBeforeSendFormDocMailCheckBox,
     "security/ask_before_send_form_doc_mail"},
    {&Ui::ZuSettingsWidget::askBeforeSubmitFormDataToURLCheckBox,
     "security/ask_before_submit_form_data_to_url"},
};

// A menu has two values: whether it is visible, and which tab it shows, stored as the tab's name
// and not as a row number.
struct MenuBinding {
  QCheckBox* Ui::ZuSettingsWidget::*box;
  QComboBox* Ui::ZuSettingsWidget::*combo;
  const char* visibleKey;
  const char* tabKey;
};

// The tab names stored under the second key are the item data that the constructor gives the combo
// boxes.
const MenuBinding kMenus[] = {
    {&Ui::ZuSettingsWidget::viewMenuTopVisibleCheckBox,
     &Ui::ZuSettingsWidget::viewMenuTabTopVisibleComboBox,
     "view/menu_visibility/top_side_main_menu", "view/menu_visibility/top_side_main_menu_tab_name"},
    {&Ui::ZuSettingsWidget::viewMenuLeftVisibleCheckBox,
     &Ui::ZuSettingsWidget::viewMenuTabLeftVisibleComboBox, "view/menu_visibility/left_side_menu",
     "view/menu_visibility/left_side_menu_tab_name"},
    {&Ui::ZuSettingsWidget::viewMenuRightVisibleCheckBox,
     &Ui::ZuSettingsWidget::viewMenuTabRightVisibleComboBox, "view/menu_visibility/right_side_menu",
     "view/menu_visibility/right_side_menu_tab_name"},
};

QString key(const char* p_key) {
  return QString::fromLatin1(p_key);
}

}  // namespace

ZuSettingsWidget::ZuSettingsWidget(QWidget* p_parent)
    : QWidget(p_parent), ui(new Ui::ZuSettingsWidget) {
  // Creates the controls and also connects the slots named on_<object>_<signal>, so renaming such
  // a control or slot breaks its connection without a compile error.
  ui->setupUi(this);
  ZuApplication* app = ZuApplication::instance();
  // The dialog edits this copy, which it owns, so closing without applying leaves the
  // application's settings untouched.
  if (app && app->settings())
    m_workingSettings = new ZuSettings(*app->settings());

  if (app) {
    // The buttons are made at run time, one for each language the application knows. The language
    // code travels in the "locale_name" property, by which loading and saving recognise a button.
    for (const ZuLanguage& language : app->languages()) {
      QString name = language.nativeName;
      // Only the label changes here; the code stored in the property stays that of the language.
      if (name == QLatin1String("American English"))
        name = QStringLiteral("English");
      auto* button = new QRadioButton(name, ui->languageGroupBox);
      button->setProperty("locale_name", language.code);
      ui->languageGroupBox->layout()->addWidget(button);
    }
  }

  // Categories are recognised by their translated text, so the strings passed to tr() must match
  // the entries of the form in the language in use.
  for (int row = 0; row < ui->categoryListWidget->count(); ++row) {
    QListWidgetItem* item = ui->categoryListWidget->item(row);
    const QString text = item->text();
    if (text == tr("Fonts") || text == tr("Scanning / TWAIN") || text == tr("Side menues"))
      item->setFlags(item->flags() | Qt::ItemIsEnabled);
    else if (text == tr("OCR"))
      item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
  }
  // Must follow the loop, which still counts this row. takeItem() hands the item over to the
  // caller, so it has to be deleted here. Removing the last row leaves the numbers of the others
  // unchanged.
  delete ui->categoryListWidget->takeItem(ui->categoryListWidget->count() - 1);
  // Row 6 is the seventh button and corresponds to bit 6, value 64, of the stored button mask.
  // item() returns null when the list is shorter.
  if (QListWidgetItem* reconstruct = ui->textSelectToolbarButtonsListWidget->item(6))
    reconstruct->setFlags(reconstruct->flags() | Qt::ItemIsEnabled);

  // The first text of a pair is translated for display, the second is the fixed name written to
  // the settings, so a saved tab survives a change of language.
  const struct {
    QComboBox* combo;
    QList<QPair<QString, QString>> items;
  } tabs[] = {
      {ui->viewMenuTabTopVisibleComboBox,
       {{tr("Start"), "start"},
        {tr("View"), "view"},
        {tr("Comment"), "comment"},
        {tr("Edit"), "edit"},
        {tr("Convert"), "convert"},
        {tr("Forms"), "forms"},
        {tr("Advanced"), "advanced"}}},
      {ui->viewMenuTabLeftVisibleComboBox,
       {{tr("Pages"), "pages"},
        {tr("Bookmarks"), "bookmarks"},
        {tr("Comments"), "comments"},
        {tr("Links"), "links"},
        {tr("Form fields"), "acroform"},
        {tr("Digital signatures"), "dsignatures"}}},
      {ui->viewMenuTabRightVisibleComboBox, {{tr("Quick access"), "quick"}}},
  };
  for (const auto& tab : tabs) {
    for (const auto& item : tab.items)
      tab.combo->addItem(item.first, item.second);
  }

  // Comes after the tabs and language buttons are in place, because loading searches them for the
  // stored values.
  loadFromSettings(m_workingSettings);
  ui->categoryListWidget->setFocus();
  // Disabled categories are skipped for the initial selection; if none is enabled, row 0 is taken.
  int first = 0;
  for (int row = 0; row < ui->categoryListWidget->count(); ++row) {
    if (ui->categoryListWidget->item(row)->flags() & Qt::ItemIsEnabled) {
      first = row;
      break;
    }
  }
  ui->categoryListWidget->setCurrentRow(first);
  // Both start disabled, and the first timer tick enables them if the comparison finds a
  // difference.
  ui->applyButton->setEnabled(false);
  ui->restoreDefaultsButton->setEnabled(false);

  // Polling replaces a change signal from each control: whatever was edited is noticed within
  // about half a second. The timer repeats until closeDialog() stops it.
  m_settingsChangedTimer.setInterval(500);
  m_settingsChangedTimer.setSingleShot(false);
  m_settingsChangedTimer.setTimerType(Qt::CoarseTimer);
  connect(&m_settingsChangedTimer, &QTimer::timeout, this,
          &ZuSettingsWidget::onSettingsChangedTimerTimeout);
  m_settingsChangedTimer.start();
}

// Deleting ui frees only the structure of pointers; the widgets are children of this widget and go
// with it.
ZuSettingsWidget::~ZuSettingsWidget() {
  delete ui;
  delete m_workingSettings;
}

// Blocks the caller until the window is gone, while events keep being processed. Closing deletes
// the window, its destroyed signal ends the local loop, and so the window pointer must not be used
// after exec().
void ZuSettingsWidget::execDialog(QWidget* p_parent) {
  auto* window = new ZuCustomTitlebarWindow(p_parent);
  window->setClosesOnEscape(true);
  window->setObjectName(QStringLiteral("settingsWindow"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::ApplicationModal);
  window->setWindowTitle(tr("Settings"));
  window->setCentralWidget(new ZuSettingsWidget(window));
  QEventLoop loop;
  // Connected before the window is shown, so that no close can be missed and leave the loop
  // running.
  connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  loop.exec();
}

// Looks the store up anew at each call, and gives null without an application object; callers have
// to allow for that.
ZuSettings* ZuSettingsWidget::applicationSettings() const {
  ZuApplication* app = ZuApplication::instance();
  return app ? app->settings() : nullptr;
}

// Message boxes attach to the top-level window around this widget rather than to the widget
// itself.
QWidget* ZuSettingsWidget::messageParent() {
  return window();
}

// Copies the settings into the controls and writes nothing back. It serves both the first fill and
// the refill after a reset, so it must also correct controls that already show something else.
void ZuSettingsWidget::loadFromSettings(ZuSettings* p_settings) {
  if (!p_settings)
    return;
  auto value = [p_settings](const char* p_key) { return p_settings->value(key(p_key)); };

  ui->appCheckForUpdatesOnStartCheckBox->setChecked(
      value("app/check_for_updates_on_start").toBool());

  // An empty code means that no language was chosen; the button of the language in use is then
  // checked, without storing its code.
  QString code = value("language/code").toString();
  if (code.isEmpty() && ZuApplication::instance())
    code = ZuApplication::instance()->currentLanguageCode();
  for (QRadioButton* button : ui->languageGroupBox->findChildren<QRadioButton*>())
    button->setChecked(button->property("locale_name").toString() == code);

  loadFontDirectories(p_settings);

  // Blocked so that the index change doesn't run the slot as well. The explicit call below also
  // covers the case where the index stays the same and no signal would come.
  ui->userNameTypeComboBox->blockSignals(true);
  ui->userNameTypeComboBox->setCurrentIndex(value("user/username_type").toInt());
  ui->userNameTypeComboBox->blockSignals(false);
  updateUserNameField(p_settings);
  // Has to follow updateUserNameField(), which clears the field for type 1 and would otherwise
  // wipe the stored name.
  if (ui->userNameTypeComboBox->currentIndex() == 1)
    ui->userNameLineEdit->setText(value("user/custom_username").toString());

  // The unit is matched against the number that ends a radio button's object name, so these names
  // in the form are part of the stored format.
  const int unit = value("measure/unit").toInt();
  for (QRadioButton* button : ui->unitGroupBox->findChildren<QRadioButton*>())
    button->setChecked(ZuGuiUtils::trailingNumber(button->objectName()) == unit);

  for (const BoolBinding& binding : kNotificationBoxes)
    (ui->*binding.box)->setChecked(value(binding.key).toBool());
  ui->undoRedoDisabledCheckBox->setChecked(value("undo_redo/disabled").toBool());
  ui->undoRedoLimitRAMUsageHorizontalSlider->setValue(
      value("undo_redo/global_max_mem_rel_to_ram").toInt());
  // The slider signals only real changes, so the label is set explicitly for a value equal to the
  // one already shown.
  updateRamLabel(ui->undoRedoLimitRAMUsageHorizontalSlider->value());
  for (const IndexBinding& binding : kSecurityCombos)
    (ui->*binding.combo)->setCurrentIndex(value(binding.key).toInt());
  for (const BoolBinding& binding : kSecurityBoxes)
    (ui->*binding.box)->setChecked(value(binding.key).toBool());
  ui->pagesSidemenuEditmodeOnByDefaultCheckBox->setChecked(
      value("sidemenu/pages/edit_mode_on_by_default").toBool());
  // A yes/no value shown as a choice of two rows: row 1 stands for true, row 0 for false.
  ui->scannerArchComboBox->setCurrentIndex(value("twain/use_64bit").toBool() ? 1 : 0);
  ui->warnTextBlackeningCheckBox->setChecked(
      value("warnings/show_blackening_no_undo_info").toBool());
  ui->textSelectToolbarEnableCheckBox->setChecked(
      value("view/text_select_toolbar/enabled").toBool());
  // One bit for each row, the lowest for row 0: a value of 5, binary 101, checks rows 0 and 2 and
  // unchecks the others.
  const int buttons = value("view/text_select_toolbar/buttons").toInt();
  for (int i = 0; i < ui->textSelectToolbarButtonsListWidget->count(); ++i)
    ui->textSelectToolbarButtonsListWidget->item(i)->setCheckState(
        (buttons >> i) & 1 ? Qt::Checked : Qt::Unchecked);
  for (const MenuBinding& menu : kMenus) {
    (ui->*menu.box)->setChecked(value(menu.visibleKey).toBool());
    (ui->*menu.combo)->setEnabled((ui->*menu.box)->isChecked());
    // A tab name the box doesn't know gives -1, and the present selection is then kept instead of
    // being emptied.
    const int index = (ui->*menu.combo)->findData(value(menu.tabKey).toString());
    if (index >= 0)
      (ui->*menu.combo)->setCurrentIndex(index);
  }
  ui->viewDefaultViewModeComboBox->setCurrentIndex(value("view/default_view_mode").toInt());
  ui->viewDefaultZoomComboBox->setCurrentIndex(value("view/default_zoom").toInt());
  ui->viewMultiPageCountPerRowSpinBox->setValue(
      value("view/mode/count_max_multi_pages_per_row").toInt());
  ui->viewPageGapSpinBox->setValue(value("view/page_gap").toInt());
  // Without the blocking, loading a false value for asynchronous rendering would run its toggled
  // slot and open the warning meant for the user's own click.
  for (const BoolBinding& binding :
       {BoolBinding{&Ui::ZuSettingsWidget::restoreViewWhereWeLeftOffCheckBox,
                    "view/restore_view_where_we_left_off"},
        BoolBinding{&Ui::ZuSettingsWidget::viewRenderAsyncCheckBox, "view/render_async"}}) {
    (ui->*binding.box)->blockSignals(true);
    (ui->*binding.box)->setChecked(value(binding.key).toBool());
    (ui->*binding.box)->blockSignals(false);
  }
}

// Writes the controls into the given settings, either the working copy or the application's store.
// It returns false before writing anything if there is no target or a custom user name is chosen
// but empty, so a refused save leaves no half-written state.
bool ZuSettingsWidget::saveToSettings(ZuSettings* p_settings) {
  if (!p_settings)
    return false;
  if (ui->userNameTypeComboBox->currentIndex() == 1 && ui->userNameLineEdit->text().isEmpty()) {
    // The timer saves to the working copy every 500 ms, so a message for that target would keep
    // reappearing while the user is still typing a name. Only a save to the store reports the
    // error.
    if (p_settings == applicationSettings())
      ZuMessageBox::showMessage(messageParent(), tr("Error"), tr("User name cannot be empty."),
                                ZuMessageBox::Ok, ZuMessageBox::Error);
    return false;
  }
  auto set = [p_settings](const char* p_key, const QVariant& p_value) {
    p_settings->setValue(key(p_key), p_value);
  };
  set("app/check_for_updates_on_start", ui->appCheckForUpdatesOnStartCheckBox->isChecked());
  for (QRadioButton* button : ui->languageGroupBox->findChildren<QRadioButton*>()) {
    if (!button->isChecked())
      continue;
    // An empty code shows as the language in use; it stays empty while that one is checked,
    // so an untouched dialog has nothing to apply.
    const QString code = button->property("locale_name").toString();
    // The test reads the target's own value, so it must run before anything is written to that
    // key.
    ZuApplication* app = ZuApplication::instance();
    if (p_settings->value(key("language/code")).toString().isEmpty() && app &&
        code == app->currentLanguageCode())
      continue;
    set("language/code", code);
  }
  QStringList dirs;
  // Built-in folders are disabled rows and are left out; loadFontDirectories() adds them afresh
  // each time.
  for (int row = 0; row < ui->fontDirsListWidget->count(); ++row) {
    const QListWidgetItem* item = ui->fontDirsListWidget->item(row);
    if (!(item->flags() & Qt::ItemIsEnabled))
      continue;
    // One character after the path carries the recursive flag, and '|' separates folders: a
    // recursive /a and a plain /b give "/aR|/b ". The space matters, as loading cuts the last
    // character off without checking it.
    dirs << item->data(FontDirPathRole).toString() + (item->data(FontDirRecursiveRole).toBool()
                                                          ? QStringLiteral("R")
                                                          : QStringLiteral(" "));
  }
  set("font/extra_font_dirs", dirs.join(QLatin1Char('|')));
  set("user/username_type", ui->userNameTypeComboBox->currentIndex());
  // With another type the field shows the account name, which must not overwrite the stored custom
  // name.
  if (ui->userNameTypeComboBox->currentIndex() == 1)
    set("user/custom_username", ui->userNameLineEdit->text());
  for (QRadioButton* button : ui->unitGroupBox->findChildren<QRadioButton*>()) {
    if (button->isChecked())
      set("measure/unit", ZuGuiUtils::trailingNumber(button->objectName()));
  }
  for (const BoolBinding& binding : kNotificationBoxes)
    set(binding.key, (ui->*binding.box)->isChecked());
  set("undo_redo/disabled", ui->undoRedoDisabledCheckBox->isChecked());
  set("undo_redo/global_max_mem_rel_to_ram", ui->undoRedoLimitRAMUsageHorizontalSlider->value());
  for (const IndexBinding& binding : kSecurityCombos)
    set(binding.key, (ui->*binding.combo)->currentIndex());
  for (const BoolBinding& binding : kSecurityBoxes)
    set(binding.key, (ui->*binding.box)->isChecked());
  set("sidemenu/pages/edit_mode_on_by_default",
      ui->pagesSidemenuEditmodeOnByDefaultCheckBox->isChecked());
  set("twain/use_64bit", ui->scannerArchComboBox->currentIndex() == 1);
  set("warnings/show_blackening_no_undo_info", ui->warnTextBlackeningCheckBox->isChecked());
  set("view/text_select_toolbar/enabled", ui->textSelectToolbarEnableCheckBox->isChecked());
  // The reverse of the loading loop: checked rows 0 and 2 give 1 | 4 = 5. The mask is an int, so
  // row numbers have to stay below 31.
  int buttons = 0;
  for (int i = 0; i < ui->textSelectToolbarButtonsListWidget->count(); ++i) {
    if (ui->textSelectToolbarButtonsListWidget->item(i)->checkState() == Qt::Checked)
      buttons |= 1 << i;
  }
  set("view/text_select_toolbar/buttons", buttons);
  for (const MenuBinding& menu : kMenus)
    set(menu.visibleKey, (ui->*menu.box)->isChecked());
  // The tab is saved even when its menu is hidden and the box disabled, so the choice is there
  // again once the menu is shown.
  for (const MenuBinding& menu : kMenus)
    set(menu.tabKey, (ui->*menu.combo)->currentData().toString());
  set("view/default_view_mode", ui->viewDefaultViewModeComboBox->currentIndex());
  set("view/default_zoom", ui->viewDefaultZoomComboBox->currentIndex());
  set("view/mode/count_max_multi_pages_per_row", ui->viewMultiPageCountPerRowSpinBox->value());
  set("view/page_gap", ui->viewPageGapSpinBox->value());
  set("view/restore_view_where_we_left_off", ui->restoreViewWhereWeLeftOffCheckBox->isChecked());
  set("view/render_async", ui->viewRenderAsyncCheckBox->isChecked());
  return true;
}

// Rebuilds the list with the built-in folders first and the user's folders after them.
void ZuSettingsWidget::loadFontDirectories(ZuSettings* p_settings) {
  if (!p_settings)
    return;
  ui->fontDirsListWidget->clear();
  // Creating the item with the list as its parent appends it and gives the list ownership.
  auto addBuiltIn = [this](const QString& p_path, bool p_recursive) {
    auto* item = new QListWidgetItem(ui->fontDirsListWidget);
    setFontDirItem(item, p_path, p_recursive);
    // Being disabled is also the mark of a built-in folder: saving, removing and the recursive box
    // all test this flag, so enabling such a row would make it a user folder.
    item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
  };
  for (const QString& path : QStandardPaths::standardLocations(QStandardPaths::FontsLocation))
    addBuiltIn(path, false);
  addBuiltIn(ZuApplication::applicationDirFilePath(QStringLiteral("font")), true);
  // Skipping empty parts makes an empty setting yield no rows, and guarantees at least one
  // character in a part for the split below.
  const QStringList parts = p_settings->value(key("font/extra_font_dirs"))
                                .toString()
                                .split(QLatin1Char('|'), Qt::SkipEmptyParts);
  // Undoes the format of saveToSettings(): "/aR" becomes /a with the flag set, "/b " becomes /b
  // without it.
  for (const QString& part : parts) {
    auto* item = new QListWidgetItem(ui->fontDirsListWidget);
    setFontDirItem(item, part.left(part.size() - 1), part.endsWith(QLatin1Char('R')));
  }
  // The rebuilt list starts without a chosen folder, so there is nothing these two could act on
  // yet.
  ui->fontDirsRemoveButton->setEnabled(false);
  ui->fontDirsRecursiveCheckBox->setEnabled(false);
}

// Type 1 offers an empty, editable field; other types show the account name read-only. The
// settings are only checked for null, so a caller that wants the stored custom name must fill it
// in afterwards.
void ZuSettingsWidget::updateUserNameField(ZuSettings* p_settings) {
  if (!p_settings)
    return;
  if (ui->userNameTypeComboBox->currentIndex() == 1) {
    ui->userNameLineEdit->clear();
    ui->userNameLineEdit->setReadOnly(false);
    return;
  }
  ui->userNameLineEdit->setText(ZuSettings::accountUserName());
  ui->userNameLineEdit->setReadOnly(true);
}

// Turns the percentage into an amount of memory: 25 on a machine with 16 GiB gives the text for 4
// GiB. If the installed memory isn't known, the label shows "25%" instead. Dividing by 100.0 keeps
// the fraction that integer division would drop.
void ZuSettingsWidget::updateRamLabel(int p_value) {
  const qint64 installed = ZuGuiUtils::installedMemoryBytes();
  if (installed > 0)
    ui->undoRedoLimitRAMUsageLabel->setText(
        ZuGuiUtils::byteSizeText(qint64(p_value / 100.0 * double(installed))));
  else
    ui->undoRedoLimitRAMUsageLabel->setText(QStringLiteral("%1%").arg(p_value));
}

// The row number is used directly as the page number, so the categories and the pages of the
// stacked widget must keep the same order. The row is -1 when nothing is current.
void ZuSettingsWidget::on_categoryListWidget_currentRowChanged(int p_currentRow) {
  if (p_currentRow >= 0)
    ui->stackedWidget->setCurrentIndex(p_currentRow);
}

// Saves the controls twice so that the copy and the store agree afterwards. An empty custom name
// is refused by both calls, but only the second one tells the user.
void ZuSettingsWidget::apply() {
  saveToSettings(m_workingSettings);
  saveToSettings(applicationSettings());
  ui->restoreDefaultsButton->setEnabled(false);
  ui->applyButton->setEnabled(false);
}

void ZuSettingsWidget::on_applyButton_clicked() {
  apply();
}

// The timer stops first, so no further tick works on the controls while the window is closing.
void ZuSettingsWidget::closeDialog() {
  m_settingsChangedTimer.stop();
  ZuGuiUtils::closeHostWindow(this);
}

void ZuSettingsWidget::on_closeButton_clicked() {
  ZuSettings* store = applicationSettings();
  // Saving to the copy first picks up edits made since the last tick, which may be up to half a
  // second old. The question appears only if the copy then differs from the store.
  if (m_workingSettings && store && saveToSettings(m_workingSettings) &&
      !store->equals(m_workingSettings, ZuSettings::DialogCategory)) {
    const int answer = ZuMessageBox::showMessage(
        messageParent(), tr("Warning"),
        tr("You have made changes to some settings.") + QStringLiteral("\n\n") +
            tr("Do you want to apply them before closing?") + QStringLiteral("\n"),
        ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Warning);
    // Yes applies and closes, No closes without applying, and any other answer, such as Cancel,
    // keeps the dialog open.
    if (answer == ZuMessageBox::Yes)
      apply();
    else if (answer != ZuMessageBox::No)
      return;
  }
  closeDialog();
}

// Runs when the user picks another type; loading blocks this signal and calls
// updateUserNameField() itself.
void ZuSettingsWidget::on_userNameTypeComboBox_currentIndexChanged(int p_index) {
  Q_UNUSED(p_index);
  updateUserNameField(m_workingSettings ? m_workingSettings : applicationSettings());
}

// Only switching the option off asks for confirmation; switching it on returns at once.
void ZuSettingsWidget::on_viewRenderAsyncCheckBox_toggled(bool p_checked) {
  if (p_checked)
    return;
  const int answer = ZuMessageBox::showMessage(
      messageParent(), tr("Warning"),
      tr("This option is for advanced users.") + QStringLiteral("\n") +
          tr("It is advisable to let this option always checked,") + QStringLiteral("\n") +
          tr("as it may otherwise affect rendering performance.") + QStringLiteral("\n\n") +
          tr("You still want to turn this option off?") + QStringLiteral("\n"),
      ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Warning);
  // Puts the check mark back silently. An answer other than No leaves the option off.
  if (answer == ZuMessageBox::No) {
    ui->viewRenderAsyncCheckBox->blockSignals(true);
    ui->viewRenderAsyncCheckBox->setChecked(true);
    ui->viewRenderAsyncCheckBox->blockSignals(false);
  }
}

// Resets only the working copy. The application keeps its settings until the user applies the
// result, so closing the dialog can still discard the reset.
void ZuSettingsWidget::on_restoreDefaultsButton_clicked() {
  if (!m_workingSettings)
    return;
  const int answer = ZuMessageBox::showMessage(
      messageParent(), tr("Warning"),
      tr("All settings of all categories") + QStringLiteral("\n") +
          tr("will be reset to their default values.") + QStringLiteral("\n\n") +
          tr("Do you want to continue?") + QStringLiteral("\n"),
      ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Warning);
  if (answer != ZuMessageBox::Yes)
    return;
  // Disabled for the moment; the next tick compares again and enables apply if the defaults differ
  // from the store.
  ui->restoreDefaultsButton->setEnabled(false);
  ui->applyButton->setEnabled(false);
  m_workingSettings->resetToDefaults(ZuSettings::RestoreCategory);
  // The controls must follow the reset copy at once, or the next tick would write their old values
  // back into it.
  loadFromSettings(m_workingSettings);
}

// Brings the copy up to date with the controls, then sets both buttons. While a custom name is
// still empty the save is refused and the buttons keep their state.
void ZuSettingsWidget::onSettingsChangedTimerTimeout() {
  ZuSettings* store = applicationSettings();
  if (!m_workingSettings || !store || !saveToSettings(m_workingSettings))
    return;
  ui->applyButton->setEnabled(!store->equals(m_workingSettings, ZuSettings::DialogCategory));
  // A newly constructed settings object serves as the reference for the defaults. It is compared
  // in RestoreCategory, the same category the reset uses, whereas the apply button goes by
  // DialogCategory.
  ZuSettings defaults;
  ui->restoreDefaultsButton->setEnabled(
      !defaults.equals(m_workingSettings, ZuSettings::RestoreCategory));
}

// The tab choice is only open while its menu is visible. Disabling the box keeps its selection;
// the left and right menus below work alike.
void ZuSettingsWidget::on_viewMenuTopVisibleCheckBox_stateChanged(int p_checkState) {
  ui->viewMenuTabTopVisibleComboBox->setEnabled(p_checkState == Qt::Checked);
}

void ZuSettingsWidget::on_viewMenuLeftVisibleCheckBox_stateChanged(int p_checkState) {
  ui->viewMenuTabLeftVisibleComboBox->setEnabled(p_checkState == Qt::Checked);
}

void ZuSettingsWidget::on_viewMenuRightVisibleCheckBox_stateChanged(int p_checkState) {
  ui->viewMenuTabRightVisibleComboBox->setEnabled(p_checkState == Qt::Checked);
}

void ZuSettingsWidget::on_fontDirsAddButton_clicked() {
  const QString folder = QFileDialog::getExistingDirectory(
      messageParent(), tr("Select font directory"), QString(), QFileDialog::ShowDirsOnly);
  // A cancelled folder dialog returns an empty string, and the list stays as it is.
  if (folder.isEmpty())
    return;
  // A new item is enabled by default, which marks it as a user folder that gets saved. It starts
  // as not recursive.
  auto* item = new QListWidgetItem(ui->fontDirsListWidget);
  // cleanPath() drops doubled and trailing separators, so "/a//fonts/" is stored as "/a/fonts".
  setFontDirItem(item, QDir::cleanPath(folder), false);
  // Making the row current runs the row slot, which enables the remove button and the recursive
  // box for it.
  ui->fontDirsListWidget->setCurrentItem(item);
}

void ZuSettingsWidget::on_fontDirsRemoveButton_clicked() {
  QListWidgetItem* item = ui->fontDirsListWidget->currentItem();
  // Deleting an item also takes it out of its list. Built-in folders are disabled and therefore
  // stay.
  if (item && (item->flags() & Qt::ItemIsEnabled))
    delete item;
}

// Fits the two controls to the chosen row. For row -1 item() gives null, and both are disabled and
// the box unchecked.
void ZuSettingsWidget::on_fontDirsListWidget_currentRowChanged(int p_currentRow) {
  QListWidgetItem* item = ui->fontDirsListWidget->item(p_currentRow);
  const bool editable = item && (item->flags() & Qt::ItemIsEnabled);
  ui->fontDirsRemoveButton->setEnabled(editable);
  ui->fontDirsRecursiveCheckBox->setEnabled(editable);
  // Setting the mark from code doesn't emit clicked, so showing a folder's flag doesn't write it
  // back to the item.
  ui->fontDirsRecursiveCheckBox->setChecked(item && item->data(FontDirRecursiveRole).toBool());
}

// Listens to clicked rather than toggled, so it reacts to the user and not to a change of row. The
// item is rewritten as a whole to renew its star along with the flag.
void ZuSettingsWidget::on_fontDirsRecursiveCheckBox_clicked(bool p_checked) {
  QListWidgetItem* item = ui->fontDirsListWidget->currentItem();
  if (item && (item->flags() & Qt::ItemIsEnabled))
    setFontDirItem(item, item->data(FontDirPathRole).toString(), p_checked);
}

// Keeps the amount in the label in step with the slider; the setting itself is written at the next
// save.
void ZuSettingsWidget::on_undoRedoLimitRAMUsageHorizontalSlider_valueChanged(int p_value) {
  updateRamLabel(p_value);
}
