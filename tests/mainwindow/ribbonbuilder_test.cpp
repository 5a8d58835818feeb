#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "mainwindow/zumainmenu.h"
#include "mainwindow/zumainribbonbuilder.h"
#include "tests/widgets/recordingcommand.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbon/zuribbonmainmenu.h"
#include "widgets/ribbonitems/zusearchtextitem.h"

namespace {

// Every entry the ribbon makes by the entry recipe, as the tables of the ribbon list them:
// tab, category, command id, shortcut ("" none, "@help" the platform's help key), checkable,
// pin location ("" not pinnable).
struct Row {
  const char* tab;
  const char* category;
  int id;
  const char* shortcut;
  bool checkable;
  const char* location;
};

const Row kRows[] = {
    {"start", "bookmark", 203300, "Ctrl+B", false, "Start -> Bookmark"},
    {"start", "snapshot", 200131, "", true, "Start -> Snapshot"},
    {"start", "snapshot", 200132, "", true, "Start -> Snapshot"},
    {"start", "snapshot", 200133, "", true, "Start -> Snapshot"},
    {"start", "snapshot", 203200, "", false, "Start -> Snapshot"},
    {"start", "blacken", 200117, "", true, "Start -> Blackening"},
    {"start", "forms", 203100, "", true, "Start -> Forms"},
    {"start", "security", 204800, "", false, "Start -> Security"},
    {"start", "help", 900, "@help", false, "Start -> Help"},
    {"start", "help", 1000, "", false, "Start -> Help"},
    {"start", "update", 1700, "", false, "Start -> Update"},
    {"view", "zoom", 100403, "Ctrl+1", true, "View -> Zoom"},
    {"view", "zoom", 100500, "Ctrl+2", true, "View -> Zoom"},
    {"view", "zoom", 100501, "Ctrl+3", true, "View -> Zoom"},
    {"view", "zoom", 100502, "Ctrl+4", true, "View -> Zoom"},
    {"view", "zoom", 200102, "Ctrl+5", true, "View -> Zoom"},
    {"view", "goto", 100300, "Alt+Left", false, "View -> Goto"},
    {"view", "goto", 100301, "Alt+Right", false, "View -> Goto"},
    {"view", "layout", 100000, "", true, "View -> Layout"},
    {"view", "layout", 100002, "", true, "View -> Layout"},
    {"view", "layout", 100004, "", true, "View -> Layout"},
    {"view", "layout", 100001, "", true, "View -> Layout"},
    {"view", "layout", 100003, "", true, "View -> Layout"},
    {"view", "layout", 100005, "", true, "View -> Layout"},
    {"view", "split", 200000, "", true, "View -> Splitting"},
    {"view", "split", 200001, "", true, "View -> Splitting"},
    {"view", "split", 200002, "", true, "View -> Splitting"},
    {"view", "assist", 200103, "", true, "View -> Assistance"},
    {"view", "measure", 200200, "Ctrl+R", true, "View -> Measure"},
    {"view", "measure", 200104, "", true, "View -> Measure"},
    {"view", "measure", 200105, "", true, "View -> Measure"},
    {"view", "measure", 200106, "", true, "View -> Measure"},
    {"comment", "text_markup", 200108, "", true, "Comment -> Markup text"},
    {"comment", "text_markup", 200110, "", true, "Comment -> Markup text"},
    {"comment", "text_markup", 200114, "", true, "Comment -> Markup text"},
    {"comment", "text_markup", 200112, "", true, "Comment -> Markup text"},
    {"comment", "text_markup", 200109, "", true, "Comment -> Markup text"},
    {"comment", "text_markup", 200115, "", true, "Comment -> Markup text"},
    {"comment", "pin", 200129, "", true, "Comment -> Pin"},
    {"comment", "links", 200134, "", true, "Comment -> Links"},
    {"comment", "links", 200116, "", true, "Comment -> Links"},
    {"comment", "freehand", 200121, "", true, "Comment -> Freehand"},
    {"comment", "freehand", 200122, "", true, "Comment -> Freehand"},
    {"comment", "shapes", 200123, "", true, "Comment -> Shapes"},
    {"comment", "shapes", 200125, "", true, "Comment -> Shapes"},
    {"comment", "shapes", 200127, "", true, "Comment -> Shapes"},
    {"comment", "shapes", 200124, "", true, "Comment -> Shapes"},
    {"comment", "shapes", 200126, "", true, "Comment -> Shapes"},
    {"comment", "shapes", 200128, "", true, "Comment -> Shapes"},
    {"convert", "import", 1500, "", false, ""},
    {"convert", "import", 1501, "", false, ""},
    {"convert", "import", 1502, "", false, ""},
    {"convert", "import", 10, "", false, ""},
    {"convert", "import", 11, "", false, ""},
    {"convert", "export", 1400, "", false, ""},
    {"convert", "export", 1401, "", false, ""},
    {"convert", "export", 1402, "", false, ""},
    {"convert", "export", 1403, "", false, ""},
    {"convert", "export", 1404, "", false, ""},
    {"convert", "export", 1405, "", false, ""},
    {"edit", "text", 200135, "", true, "Edit -> Text"},
    {"edit", "text", 200118, "", true, "Edit -> Text"},
    {"edit", "text", 204300, "", false, "Edit -> Text"},
    {"edit", "text", 204303, "", false, "Edit -> Text"},
    {"edit", "text", 204306, "", false, "Edit -> Text"},
    {"edit", "image", 200136, "", true, "Edit -> Image"},
    {"forms", "fields", 200137, "", true, "Forms -> Fields"},
    {"forms", "fields", 200138, "", true, "Forms -> Fields"},
    {"forms", "fields", 200139, "", true, "Forms -> Fields"},
    {"forms", "fields", 200140, "", true, "Forms -> Fields"},
    {"forms", "fields", 200141, "", true, "Forms -> Fields"},
    {"forms", "fields", 200142, "", true, "Forms -> Fields"},
    {"forms", "forms", 203100, "", true, ""},
    {"forms", "data", 203121, "", false, "Forms -> Data"},
    {"forms", "data", 203111, "", false, "Forms -> Data"},
    {"advanced", "toc", 200119, "", true, "Advanced -> Table of contents"},
    {"advanced", "toc", 200120, "", true, "Advanced -> Table of contents"},
    {"advanced", "toc", 204500, "", false, "Advanced -> Table of contents"},
    {"advanced", "extras", 1200, "", false, "Advanced -> Extras"},
    {"advanced", "extras", 1300, "", false, "Advanced -> Extras"},
};

const char* const kTabs[] = {"start", "view", "comment", "convert", "edit", "forms", "advanced"};

// The ids of the command-bound widgets, by tab and category.
struct WidgetRow {
  const char* tab;
  const char* category;
  QList<int> ids;
};
const WidgetRow kWidgetRows[] = {
    {"start", "search", {203000, 203001, 203002, 203003}},
    {"view", "zoom", {100400, 100401, 100402}},
    {"view", "goto", {100200, 100201, 100202, 100203, 100204}},
    {"view", "layout", {100100, 100101, 100102, 100103, 100104, 100105}},
    {"comment", "style", {200500, 200800, 200600, 200700, 201000, 200900, 200901, 201500}},
    {"comment", "textformat", {201100, 201200, 201300, 201301, 201302, 201303, 201400}},
    {"edit", "text", {204310, 204311, 204312}},
    {"edit", "textformat", {203400, 203500, 203600, 203605, 203700, 203800, 203903, 204002, 204100, 204200}},
    {"advanced", "toc", {204600}},
};

class RibbonBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override { builder = std::make_unique<ZuMainRibbonBuilder>(&root.manager, nullptr); }
  void TearDown() override {
    builder.reset();
  }
  ZuRibbonMenu* ribbon() const { return builder->ribbonMenu(); }
  ZuRibbonCategory* category(const char* p_tab, const char* p_category) const {
    ZuRibbonTab* tab = ribbon()->tab(QLatin1String(p_tab));
    return tab ? tab->category(QLatin1String(p_category)) : nullptr;
  }
  // The entry button of an id in a category.
  QToolButton* entry(const Row& p_row) const {
    ZuRibbonCategory* c = category(p_row.tab, p_row.category);
    if (!c)
      return nullptr;
    for (QToolButton* button : c->findChildren<QToolButton*>()) {
      auto* action = qobject_cast<ZuCommandAction*>(button->defaultAction());
      if (action && action->commandId() == p_row.id && dynamic_cast<ZuRibbonToolButton*>(button))
        return button;
    }
    return nullptr;
  }
  static QList<int> idsIn(QWidget* p_widget) {
    QList<int> ids;
    for (ZuCommandAction* action : p_widget->findChildren<ZuCommandAction*>())
      ids << action->commandId();
    return ids;
  }

  RecordingManager root;
  std::unique_ptr<ZuMainRibbonBuilder> builder;
};

TEST_F(RibbonBuilderTest, TabsAndCategoriesInOrder) {
  QStringList tabs;
  for (ZuRibbonTab* tab : ribbon()->tabs())
    tabs << tab->objectName();
  EXPECT_EQ(tabs, (QStringList{"start", "view", "comment", "convert", "edit", "forms", "advanced"}));
  auto names = [this](const char* p_tab) {
    QStringList list;
    for (ZuRibbonCategory* c : ribbon()->tab(QLatin1String(p_tab))->categories())
      list << c->objectName();
    return list;
  };
  EXPECT_EQ(names("start"), (QStringList{"tools", "bookmark", "snapshot", "blacken", "search", "forms", "security",
                                         "help", "update"}));
  EXPECT_EQ(names("view"), (QStringList{"tools", "zoom", "goto", "layout", "split", "assist", "measure"}));
  EXPECT_EQ(names("comment"), (QStringList{"tools", "text_markup", "pin", "links", "freehand", "shapes", "stamp",
                                           "style", "textformat"}));
  EXPECT_EQ(names("convert"), (QStringList{"tools", "import", "export"}));
  const QStringList edit = names("edit");
  if (edit.contains(QStringLiteral("debug")))
    EXPECT_EQ(edit, (QStringList{"tools", "text", "textformat", "debug", "image", "sign"}));
  else
    EXPECT_EQ(edit, (QStringList{"tools", "text", "textformat", "image", "sign"}));
  EXPECT_EQ(names("forms"), (QStringList{"tools", "fields", "forms", "data"}));
  EXPECT_EQ(names("advanced"), (QStringList{"tools", "toc", "extras"}));
  EXPECT_EQ(ribbon()->mainButton()->text(), QStringLiteral("File"));
  EXPECT_TRUE(ZuMainRibbonBuilder::showsDebugCategory(QStringLiteral("/build/x/tests"), QStringLiteral("/build/x")));
  EXPECT_FALSE(ZuMainRibbonBuilder::showsDebugCategory(QStringLiteral("/usr/bin"), QStringLiteral("/build/x")));
  EXPECT_FALSE(ZuMainRibbonBuilder::showsDebugCategory(QStringLiteral("/Build/x"), QStringLiteral("/build/x")));
  EXPECT_FALSE(ZuMainRibbonBuilder::showsDebugCategory(QStringLiteral("/usr/bin"), QString()));
}

TEST_F(RibbonBuilderTest, EveryEntrySitsInItsCategoryWithItsShortcutAndPin) {
  for (const Row& row : kRows) {
    QToolButton* button = entry(row);
    ASSERT_NE(button, nullptr) << row.tab << "/" << row.category << " " << row.id;
    auto* action = static_cast<ZuCommandAction*>(button->defaultAction());
    EXPECT_EQ(action->parent(), button);
    EXPECT_EQ(action->isCheckable(), row.checkable) << row.id;
    const QKeySequence expected = qstrcmp(row.shortcut, "@help") == 0
                                      ? QKeySequence(QKeySequence::HelpContents)
                                      : QKeySequence(QString::fromLatin1(row.shortcut));
    EXPECT_EQ(action->shortcut(), expected) << row.id;
    EXPECT_EQ(action->isApplicationShortcut(), !expected.isEmpty()) << row.id;
    if (!expected.isEmpty()) {
      EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut) << row.id;
    }
    EXPECT_EQ(action->isQuickPinnable(), *row.location != 0) << row.id;
    if (*row.location) {
      EXPECT_EQ(action->quickPinLocationText(), QString::fromLatin1(row.location)) << row.id;
    }
    EXPECT_FALSE(action->whatsThis().isEmpty()) << row.id;
    EXPECT_TRUE(action->toolTip().startsWith(QStringLiteral("<table>"))) << row.id;
  }
  for (const WidgetRow& row : kWidgetRows) {
    ZuRibbonCategory* c = category(row.tab, row.category);
    ASSERT_NE(c, nullptr) << row.category;
    const QList<int> ids = idsIn(c);
    for (int id : row.ids)
      EXPECT_TRUE(ids.contains(id)) << row.tab << "/" << row.category << " " << id;
  }
}

TEST_F(RibbonBuilderTest, EveryTabStartsWithTheThreeTools) {
  for (const char* tab : kTabs) {
    ZuRibbonCategory* tools = category(tab, "tools");
    ASSERT_NE(tools, nullptr) << tab;
    EXPECT_EQ(ribbon()->tab(QLatin1String(tab))->categories().first(), tools);
    QList<int> ids;
    for (ZuRibbonItem* item : tools->content()->items())
      ids << static_cast<ZuCommandAction*>(static_cast<QToolButton*>(item->widget())->defaultAction())->commandId();
    EXPECT_EQ(ids, (QList<int>{200100, 200101, 200107})) << tab;
    for (ZuRibbonItem* item : tools->content()->items()) {
      auto* action = static_cast<ZuCommandAction*>(static_cast<QToolButton*>(item->widget())->defaultAction());
      EXPECT_EQ(action->quickPinLocationText(), QStringLiteral("Standard tools"));
      EXPECT_TRUE(action->isCheckable());
    }
  }
}

TEST_F(RibbonBuilderTest, TriggeringRunsExactlyThatCommandAndStatesFollowIt) {
  QList<int> ids;
  for (const Row& row : kRows) {
    if (!ids.contains(row.id))
      ids << row.id;
  }
  for (int id : ids)
    root.add(id);
  for (const Row& row : kRows) {
    QToolButton* button = entry(row);
    ASSERT_NE(button, nullptr);
    QMap<int, int> before;
    for (int id : ids)
      before[id] = root.get(id)->runs;
    button->defaultAction()->trigger();
    for (int id : ids)
      EXPECT_EQ(root.get(id)->runs, before[id] + (id == row.id ? 1 : 0)) << "pressing " << row.id << " ran " << id;

    root.manager.setCommandEnabled(row.id, false);
    EXPECT_FALSE(button->defaultAction()->isEnabled()) << row.id;
    EXPECT_FALSE(button->isEnabled()) << row.id;
    root.manager.setCommandEnabled(row.id, true);
    EXPECT_TRUE(button->isEnabled()) << row.id;
    if (row.checkable) {
      root.manager.setCommandChecked(row.id, true);
      EXPECT_TRUE(button->isChecked()) << row.id;
      root.manager.setCommandChecked(row.id, false);
      EXPECT_FALSE(button->isChecked()) << row.id;
    }
  }
}

TEST_F(RibbonBuilderTest, EntriesWithoutACommandShowDisabled) {
  root.add(1000);
  ZuMainRibbonBuilder::updateEntryStates(&root.manager);
  const Row about = {"start", "help", 1000, "", false, ""};
  const Row help = {"start", "help", 900, "", false, ""};
  EXPECT_TRUE(entry(about)->isEnabled());
  EXPECT_FALSE(entry(help)->isEnabled());
  EXPECT_FALSE(entry(help)->isHidden());
  root.add(900);
  ZuMainRibbonBuilder::updateEntryStates(&root.manager);
  EXPECT_TRUE(entry(help)->isEnabled());
}

TEST_F(RibbonBuilderTest, ToolShortcutsCheckTheToolInEveryTab) {
  root.add(200101);
  ribbon()->show();
  EXPECT_TRUE(root.manager.triggerShortcut(QKeySequence(QStringLiteral("Alt+2"))));
  EXPECT_EQ(root.get(200101)->runs, 1);
  root.manager.setCommandChecked(200101, true);
  for (const char* tab : kTabs) {
    const Row editor = {tab, "tools", 200101, "", true, ""};
    EXPECT_TRUE(entry(editor)->isChecked()) << tab;
  }
}

TEST_F(RibbonBuilderTest, RotateButtonTakesOverThePickedRotation) {
  root.add(100100);
  RecordingCommand* right = root.add(100101);
  RecordingCommand* ninety = root.add(100103);
  QMenu* menu = builder->rotateMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 6);
  auto* button = qobject_cast<QToolButton*>(menu->parent());
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
  auto* buttonAction = static_cast<ZuCommandAction*>(button->defaultAction());
  EXPECT_EQ(buttonAction->commandId(), 100100);
  EXPECT_FALSE(buttonAction->isQuickPinnable());
  EXPECT_TRUE(buttonAction->toolTip().contains(QStringLiteral("Rotate left")));
  auto* ninetyAction = static_cast<ZuCommandAction*>(menu->actions()[3]);
  EXPECT_EQ(ninetyAction->quickPinName(), QStringLiteral("Rotate to 90°"));
  ninetyAction->trigger();
  EXPECT_EQ(ninety->runs, 1);
  EXPECT_EQ(buttonAction->commandId(), 100100);
  menu->actions()[1]->trigger();
  EXPECT_EQ(right->runs, 1);
  EXPECT_EQ(buttonAction->commandId(), 100101);
  EXPECT_TRUE(buttonAction->toolTip().contains(QStringLiteral("Rotate right")));
  buttonAction->trigger();
  EXPECT_EQ(right->runs, 2);
}

TEST_F(RibbonBuilderTest, TextsAndToolTipTitles) {
  const Row update = {"start", "update", 1700, "", false, ""};
  EXPECT_EQ(entry(update)->text(), QStringLiteral("Check for\nupdates"));
  const Row split = {"advanced", "extras", 1200, "", false, ""};
  EXPECT_EQ(entry(split)->defaultAction()->text(), QStringLiteral("Split && Merge"));
  EXPECT_TRUE(entry(split)->toolTip().contains(QStringLiteral("<b>Split &amp; Merge</b>")));
  const Row importWord = {"convert", "import", 1500, "", false, ""};
  const Row exportWord = {"convert", "export", 1400, "", false, ""};
  EXPECT_EQ(entry(importWord)->text(), entry(exportWord)->text());
  EXPECT_TRUE(entry(importWord)->toolTip().contains(QStringLiteral("Import DOCX")));
  EXPECT_TRUE(builder->hasSearchBox());
  builder->searchBox()->searchLineEdit()->setText(QStringLiteral("needle"));
  EXPECT_EQ(builder->searchBoxText(), QStringLiteral("needle"));
}

TEST_F(RibbonBuilderTest, CategoriesSwitchOnAndOffByName) {
  const QList<QPair<QString, QString>> all = builder->categories();
  EXPECT_TRUE(all.contains(qMakePair(QStringLiteral("start"), QStringLiteral("help"))));
  EXPECT_TRUE(all.contains(qMakePair(QStringLiteral("advanced"), QStringLiteral("extras"))));
  builder->setCategoryEnabled(QStringLiteral("start"), QStringLiteral("bookmark"), false);
  EXPECT_FALSE(category("start", "bookmark")->isEnabled());
  const Row bookmark = {"start", "bookmark", 203300, "", false, ""};
  EXPECT_FALSE(entry(bookmark)->isEnabled());
  ribbon()->show();
  builder->activateTab(QStringLiteral("view"));
  EXPECT_EQ(builder->visibleTabName(), QStringLiteral("view"));
  builder->setCloseDocumentButtonVisible(false);
  EXPECT_TRUE(ribbon()->closeDocumentButton()->isHidden());
}

}  // namespace
