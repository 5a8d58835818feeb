/*
 * Checks the settings dialog against real settings stores. Values travel from a ZuSettings into
 * the controls and back, either through loadFromSettings() and saveToSettings() with stores local
 * to a test, or through the application's store, which takes the edits when Apply is pressed or
 * the question on closing gets a Yes. Apply and Restore defaults become enabled with a delay, so
 * tests poll them with waitFor() or sit out a fixed wait. Message boxes are answered by a
 * MessageBoxAnswerer, which has to exist before the click that opens the box.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zusettingswidget.h"
#include "tests/shell/shelltesthelpers.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Gives each test a new application object with its settings file in a temporary folder, so a
// value stored by one test can't reach the next.
class SettingsWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_app.loadTranslations();
    m_app.adoptSettings(new ZuSettings(m_dir.filePath("settings.json")));
  }
  ZuSettings* store() { return m_app.settings(); }
  template <typename T>
  T* child(ZuSettingsWidget& p_widget, const char* p_name) {
    // A wrong name is reported with EXPECT because gtest's ASSERT macros need a function that
    // returns void. Null is still returned, so a caller that uses the result unchecked goes on to
    // crash.
    T* found = p_widget.findChild<T*>(QString::fromLatin1(p_name));
    EXPECT_NE(found, nullptr) << p_name;
    return found;
  }

  // Declared before m_app and so destroyed after it: the folder of settings.json is still there
  // while the application object goes away.
  QTemporaryDir m_dir;
  ZuApplication m_app;
};

// Every setting the dialog shows, with a value other than its default.
const struct {
  const char* key;
  QVariant value;
} kValues[] = {
    {"app/check_for_updates_on_start", false},
    {"font/extra_font_dirs", "/usr/share/fontsA/R|/opt/fonts  "},
    {"user/username_type", 1},
    {"user/custom_username", "Jo Doe"},
    {"measure/unit", 4},
    {"msg_overlay/unsupported_feature_reporting/show", false},
    {"msg_overlay/doc_view_msg/xfa_only_visualize/show", false},
    {"msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show", false},
    {"undo_redo/disabled", true},
    {"undo_redo/global_max_mem_rel_to_ram", 63},
    {"security/uri_action", 2},
    {"security/launch_action", 1},
    {"security/named_action", 2},
    {"security/goto_action", 2},
    {"security/remote_goto_action", 2},
    {"security/reset_form_action", 1},
    {"security/javascript", 2},
    {"security/ask_before_send_form_doc_mail", false},
    {"security/ask_before_submit_form_data_to_url", false},
    {"sidemenu/pages/edit_mode_on_by_default", true},
    {"twain/use_64bit", true},
    {"warnings/show_blackening_no_undo_info", false},
    {"view/text_select_toolbar/enabled", false},
    {"view/text_select_toolbar/buttons", 0x1A5},
    {"view/menu_visibility/top_side_main_menu", false},
    {"view/menu_visibility/top_side_main_menu_tab_name", "forms"},
    {"view/menu_visibility/left_side_menu", false},
    {"view/menu_visibility/left_side_menu_tab_name", "dsignatures"},
    {"view/menu_visibility/right_side_menu", false},
    {"view/menu_visibility/right_side_menu_tab_name", "quick"},
    {"view/default_view_mode", 5},
    {"view/default_zoom", 3},
    {"view/mode/count_max_multi_pages_per_row", 7},
    {"view/page_gap", 33},
    {"view/restore_view_where_we_left_off", false},
    {"view/render_async", false},
};

}  // namespace

TEST_F(SettingsWidgetTest, CategoriesAndPages) {
  ZuSettingsWidget widget;
  auto* list = child<QListWidget>(widget, "categoryListWidget");
  ASSERT_EQ(list->count(), 13);
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) {
    texts << list->item(row)->text();
    // Row 5 is OCR, which is listed but can't be chosen.
    EXPECT_EQ(bool(list->item(row)->flags() & Qt::ItemIsEnabled), row != 5) << row;
  }
  EXPECT_EQ(texts, (QStringList{"Application", "Fonts", "Language", "Measurements", "Notifications",
                                "OCR", "Scanning / TWAIN", "Security", "Side menues",
                                "Text selection", "Undo / Redo", "User", "View"}));
  auto* stack = widget.findChild<QStackedWidget*>("stackedWidget");
  // The stack has one page more than the list has rows, so the page for a row is checked by its
  // object name and not by its index.
  EXPECT_EQ(stack->count(), 14);
  list->setCurrentRow(7);
  EXPECT_EQ(stack->currentWidget()->objectName(), QStringLiteral("securityPage"));
  EXPECT_FALSE(child<QPushButton>(widget, "applyButton")->isEnabled());
  EXPECT_FALSE(child<QPushButton>(widget, "restoreDefaultsButton")->isEnabled());
  auto* tabs = child<QComboBox>(widget, "viewMenuTabLeftVisibleComboBox");
  EXPECT_EQ(tabs->count(), 6);
  EXPECT_EQ(tabs->itemData(4).toString(), QStringLiteral("acroform"));
  EXPECT_TRUE(child<QListWidget>(widget, "textSelectToolbarButtonsListWidget")->item(6)->flags() &
              Qt::ItemIsEnabled);
  // One radio button for each language found plus six others; a radio button added to any page
  // changes this sum.
  EXPECT_EQ(widget.findChildren<QRadioButton*>(QString(), Qt::FindChildrenRecursively).size(),
            6 + m_app.languages().size());
}

// Each key goes into its control and comes out unchanged.
TEST_F(SettingsWidgetTest, EverySettingRoundTrips) {
  // A second language beside the built-in English, and the one not in use is chosen.
  // In the user's data folder: the one translations are read from beside the installed ones.
  const QByteArray previous = qgetenv("XDG_DATA_HOME");
  // Has to be set before locateFolders(), so that the data folder lies in the test's temporary
  // folder and the file made below stays out of the user's own data.
  qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
  m_app.locateFolders();
  QDir().mkpath(m_app.appDataFolder() + "/language");
  // The temporary QFile creates an empty file and closes it at the end of the statement. The file
  // needs no content for its language to be listed.
  QFile(m_app.appDataFolder() + "/language/texts_de.qm").open(QIODevice::WriteOnly);
  m_app.loadTranslations();
  // Put back before the next ASSERT, which could leave the test early. A null value means that the
  // variable was not set at all, so it is removed again and not set to an empty text.
  if (previous.isNull())
    qunsetenv("XDG_DATA_HOME");
  else
    qputenv("XDG_DATA_HOME", previous);
  ASSERT_EQ(m_app.languages().size(), 2);
  // Taking the language not in use forces the selection to move; a dialog that ignored the loaded
  // code would save the current language and fail.
  const QString other = m_app.currentLanguageCode() == "de" ? "en" : "de";

  ZuSettings source;
  for (const auto& v : kValues)
    source.setValue(v.key, v.value);
  source.setValue("language/code", other);
  ZuSettingsWidget widget;
  widget.loadFromSettings(&source);
  ZuSettings target;
  ASSERT_TRUE(widget.saveToSettings(&target));
  EXPECT_EQ(target.value("language/code").toString(), other);
  for (const auto& v : kValues) {
    SCOPED_TRACE(v.key);
    // Compared as text, so a value that comes back as another QVariant type still matches: the
    // number 63 equals the text "63".
    EXPECT_EQ(target.value(v.key).toString(), v.value.toString());
    // The right side menu has one tab only.
    if (QLatin1String(v.key) != QLatin1String("view/menu_visibility/right_side_menu_tab_name")) {
      // A new ZuSettings answers with the defaults. A test value equal to its default would pass
      // even if its control were never loaded.
      EXPECT_NE(ZuSettings().value(v.key).toString(), v.value.toString())
          << "pick a value that is no default";
    }
  }
}

TEST_F(SettingsWidgetTest, TextSelectionButtonsAndFontDirectories) {
  ZuSettings source;
  // 449 is 256 + 128 + 64 + 1, which sets bits 8, 7, 6 and 0. Bit n belongs to row n of the list,
  // so rows 0, 6, 7 and 8 are expected to be checked.
  source.setValue("view/text_select_toolbar/buttons", 449);
  // Entries are separated by "|" and the last character of each is its flag: R for a recursive
  // folder, a space for a plain one. The separator at the end adds no entry.
  source.setValue("font/extra_font_dirs", "/fonts/oneR|/fonts/two |");
  ZuSettingsWidget widget;
  widget.loadFromSettings(&source);
  auto* buttons = child<QListWidget>(widget, "textSelectToolbarButtonsListWidget");
  QList<int> checked;
  for (int i = 0; i < buttons->count(); ++i) {
    if (buttons->item(i)->checkState() == Qt::Checked)
      checked << i;
  }
  EXPECT_EQ(checked, (QList<int>{0, 6, 7, 8}));

  auto* dirs = child<QListWidget>(widget, "fontDirsListWidget");
  // One built-in folder at least, plus the two loaded ones. The number of built-in folders is left
  // open, so the loaded ones are counted from the end.
  ASSERT_GE(dirs->count(), 3);
  QListWidgetItem* one = dirs->item(dirs->count() - 2);
  QListWidgetItem* two = dirs->item(dirs->count() - 1);
  EXPECT_EQ(one->text(), QStringLiteral("* /fonts/one"));
  EXPECT_EQ(two->text(), QStringLiteral("  /fonts/two"));
  // The visible text starts with a marker, "* " for recursive or two spaces. The bare path and the
  // flag are kept apart from it in two user roles.
  EXPECT_EQ(one->data(Qt::UserRole + 1).toString(), QStringLiteral("/fonts/one"));
  EXPECT_TRUE(one->data(Qt::UserRole + 2).toBool());
  // The built-in folders come first and can't be chosen.
  EXPECT_FALSE(dirs->item(0)->flags() & Qt::ItemIsEnabled);

  // The recursive flag of the chosen entry, and its removal.
  dirs->setCurrentItem(two);
  auto* recursive = child<QCheckBox>(widget, "fontDirsRecursiveCheckBox");
  EXPECT_TRUE(recursive->isEnabled());
  EXPECT_FALSE(recursive->isChecked());
  recursive->click();
  EXPECT_EQ(two->text(), QStringLiteral("* /fonts/two"));
  // The remove button works on the current row, so the selection has to move away from the entry
  // that is to stay.
  dirs->setCurrentItem(one);
  child<QPushButton>(widget, "fontDirsRemoveButton")->click();
  ZuSettings target;
  ASSERT_TRUE(widget.saveToSettings(&target));
  // The remaining entry is saved as path plus flag, without the separator that ended the loaded
  // text.
  EXPECT_EQ(target.value("font/extra_font_dirs").toString(), QStringLiteral("/fonts/twoR"));
}

TEST_F(SettingsWidgetTest, ApplyFollowsChangesAndWritesTheStore) {
  ZuSettingsWidget widget;
  auto* apply = child<QPushButton>(widget, "applyButton");
  // Untouched, with the language left to the system, there is nothing to apply.
  ASSERT_TRUE(store()->value("language/code").toString().isEmpty());
  // Longer than the 500 ms in which Apply has to react, so a change reported by mistake would show
  // up here.
  QTest::qWait(600);
  EXPECT_FALSE(apply->isEnabled());
  auto* xfa = child<QCheckBox>(widget, "notifyXFAFormHintCheckBox");
  xfa->click();
  ASSERT_TRUE(waitFor([&]() { return apply->isEnabled(); }, 1500)) << "Apply within 500 ms";
  // Until Apply is pressed the edit lives in the dialog alone, and the store keeps its old value.
  EXPECT_TRUE(store()->value("msg_overlay/doc_view_msg/xfa_only_visualize/show").toBool());
  apply->click();
  EXPECT_FALSE(store()->value("msg_overlay/doc_view_msg/xfa_only_visualize/show").toBool());
  EXPECT_FALSE(apply->isEnabled());
  // Waits once more, so that a delayed check which still saw a difference after saving would
  // enable Apply again.
  QTest::qWait(600);
  EXPECT_FALSE(apply->isEnabled());
  // The stored value now differs from its default, so there is something to restore.
  EXPECT_TRUE(child<QPushButton>(widget, "restoreDefaultsButton")->isEnabled());
}

TEST_F(SettingsWidgetTest, EmptyCustomUserName) {
  ZuCustomTitlebarWindow window;
  auto* widget = new ZuSettingsWidget(&window);
  window.setCentralWidget(widget);
  window.show();
  // Apply is there once something changed.
  widget->findChild<QCheckBox*>("notifyXFAFormHintCheckBox")->click();
  auto* applyButton = widget->findChild<QPushButton*>("applyButton");
  ASSERT_TRUE(waitFor([&]() { return applyButton->isEnabled(); }, 1500));
  auto* type = widget->findChild<QComboBox*>("userNameTypeComboBox");
  auto* name = widget->findChild<QLineEdit*>("userNameLineEdit");
  EXPECT_TRUE(name->isReadOnly());
  type->setCurrentIndex(1);
  EXPECT_FALSE(name->isReadOnly());
  EXPECT_TRUE(name->text().isEmpty());
  {
    // The box opens and is answered inside click(), so the count can be checked right after it
    // returns.
    MessageBoxAnswerer answerer(ZuMessageBox::Ok);
    widget->findChild<QPushButton*>("applyButton")->click();
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.titles()[0], QStringLiteral("Error"));
    EXPECT_EQ(answerer.texts()[0], QStringLiteral("User name cannot be empty."));
  }
  // A refused Apply writes nothing at all: the valid checkbox change made earlier is held back
  // together with the user name.
  EXPECT_EQ(store()->value("user/username_type").toInt(), 0) << "nothing written";
  EXPECT_TRUE(store()->value("msg_overlay/doc_view_msg/xfa_only_visualize/show").toBool());
  MessageBoxAnswerer none(ZuMessageBox::Cancel);
  widget->findChild<QPushButton*>("closeButton")->click();
  EXPECT_EQ(none.count(), 0);
  EXPECT_FALSE(window.isVisible());
}

TEST_F(SettingsWidgetTest, CloseAsksAboutChanges) {
  // Answer 0 makes the answerer close the box without pressing a button, which has to count as
  // Cancel. Only Yes may write to the store.
  const struct {
    int answer;
    bool staysOpen;
    bool applied;
  } cases[] = {
      {ZuMessageBox::Cancel, true, false},
      {0, true, false},
      {ZuMessageBox::No, false, false},
      {ZuMessageBox::Yes, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // The store outlives the loop's windows, so each case starts from a known value that differs
    // from the 20 entered below.
    store()->setValue("view/page_gap", 10);
    ZuCustomTitlebarWindow window;
    auto* widget = new ZuSettingsWidget(&window);
    window.setCentralWidget(widget);
    window.show();
    // The close button is clicked without waiting for Apply to become enabled, so closing has to
    // find the change by itself.
    widget->findChild<QSpinBox*>("viewPageGapSpinBox")->setValue(20);
    MessageBoxAnswerer answerer(c.answer);
    widget->findChild<QPushButton*>("closeButton")->click();
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_TRUE(answerer.texts()[0].startsWith("You have made changes to some settings."));
    EXPECT_EQ(window.isVisible(), c.staysOpen);
    EXPECT_EQ(store()->value("view/page_gap").toInt(), c.applied ? 20 : 10);
  }
}

TEST_F(SettingsWidgetTest, RestoreDefaultsChangesOnlyTheCopy) {
  // Set before the dialog is made, because it reads the store while it is constructed. The two
  // values belong to different categories, as the reset covers all of them.
  store()->setValue("view/page_gap", 44);
  store()->setValue("undo_redo/disabled", true);
  ZuSettingsWidget widget;
  auto* gap = child<QSpinBox>(widget, "viewPageGapSpinBox");
  EXPECT_EQ(gap->value(), 44);
  auto* restore = child<QPushButton>(widget, "restoreDefaultsButton");
  ASSERT_TRUE(waitFor([&]() { return restore->isEnabled(); }, 1500));
  {
    // Kept in its own block so that it is gone before the next answerer starts; with both alive,
    // either could answer the box first.
    MessageBoxAnswerer no(ZuMessageBox::No);
    child<QPushButton>(widget, "restoreDefaultsButton")->click();
    EXPECT_EQ(no.count(), 1);
    EXPECT_EQ(gap->value(), 44);
  }
  MessageBoxAnswerer yes(ZuMessageBox::Yes);
  child<QPushButton>(widget, "restoreDefaultsButton")->click();
  ASSERT_EQ(yes.count(), 1);
  EXPECT_TRUE(yes.texts()[0].startsWith("All settings of all categories\nwill be reset"));
  EXPECT_EQ(gap->value(), 10);
  EXPECT_FALSE(child<QCheckBox>(widget, "undoRedoDisabledCheckBox")->isChecked());
  EXPECT_EQ(store()->value("view/page_gap").toInt(), 44) << "the store changes only on Apply";
  auto* apply = child<QPushButton>(widget, "applyButton");
  // After the reset the dialog differs from the store, 10 against 44, so Apply has to become
  // available just as after an edit by hand.
  ASSERT_TRUE(waitFor([&]() { return apply->isEnabled(); }, 1500));
  apply->click();
  EXPECT_EQ(store()->value("view/page_gap").toInt(), 10);
  EXPECT_FALSE(store()->value("undo_redo/disabled").toBool());
}

TEST_F(SettingsWidgetTest, RenderingOptionAsksBeforeItGoesOff) {
  ZuSettingsWidget widget;
  auto* async = child<QCheckBox>(widget, "viewRenderAsyncCheckBox");
  ASSERT_TRUE(async->isChecked());
  {
    // Refusing has to leave the box checked, although the click itself has already toggled it.
    MessageBoxAnswerer no(ZuMessageBox::No);
    async->click();
    ASSERT_EQ(no.count(), 1);
    EXPECT_TRUE(no.texts()[0].startsWith("This option is for advanced users."));
    EXPECT_TRUE(async->isChecked());
  }
  MessageBoxAnswerer yes(ZuMessageBox::Yes);
  async->click();
  EXPECT_FALSE(async->isChecked());
  // The same answerer is still counting, so a count of 1 after two clicks means that only
  // switching off asked.
  async->click();
  EXPECT_EQ(yes.count(), 1) << "turning it on asks nothing";

  // The RAM label follows the slider.
  auto* slider = child<QSlider>(widget, "undoRedoLimitRAMUsageHorizontalSlider");
  auto* ram = child<QLabel>(widget, "undoRedoLimitRAMUsageLabel");
  slider->setValue(50);
  const QString half = ram->text();
  slider->setValue(100);
  EXPECT_NE(ram->text(), half);
  // The ending fits any binary unit, such as MiB or GiB, because the amount depends on the RAM of
  // the machine.
  EXPECT_TRUE(ram->text().endsWith("iB"));
}
